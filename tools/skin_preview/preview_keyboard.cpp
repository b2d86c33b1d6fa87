/*
 * Sets up the session behind the previews' lighting panel: skin paths from the shipped folder,
 * user paths inside a temporary folder, a language choice file written there, then a simulated
 * keyboard and a session connected to it. The keyboard and session are created last because the
 * session takes references to the paths and helper members; folder_ is declared first, so it is
 * removed only after everything using it is destroyed.
 */
#include "preview_keyboard.h"

#include <QDir>
#include <QFile>

namespace preview {

PreviewKeyboard::PreviewKeyboard(const std::string& skinFolder, bool english) {
  const std::string root = folder_.path().toStdString();
  paths_.skinFolder = skinFolder;
  paths_.mainSkinFile = skinFolder + "Main.ini";
  paths_.languageFile = skinFolder + "language.ini";
  paths_.userColourPrefix = skinFolder + "UserDengColor_";
  paths_.documentsFolder = root + "/";
  paths_.userSkinFolder = root + "/Skins/";
  // The run's language, as the user's own copy of the language choice.
  QDir().mkpath(QString::fromStdString(paths_.userSkinFolder));
  QFile choice(QString::fromStdString(paths_.userSkinFolder + "language.ini"));
  // A failed open writes nothing and is not reported.
  if (choice.open(QIODevice::WriteOnly)) choice.write(english ? "[LANGUAGE]\nlanguage=1\n" : "[LANGUAGE]\nlanguage=0\n");
  choice.close();
  keyboard_ = std::make_unique<keyvane::SimulatedKeyboard>(keyvane::kAcceptedKeyboards[1]);
  session_ = std::make_unique<keyvane::KeyvaneSession>(*keyboard_, paths_, keyvane::LanguageTexts(), window_,
                                                       executor_, prompt_, writer_);
  (void)session_->ConnectOnce();  // the simulated keyboard is always there
}

}  // namespace preview
