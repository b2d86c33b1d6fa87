/*
 * Builds a throwaway user environment under a temporary folder, connects a session to a simulated
 * keyboard, and saves pictures of the profile list and firmware update dialogs while each is open.
 * EditorStage fills the paths and language texts, then creates the session, and sets the active
 * profile; the dialogs are built afterwards from the session's profile and connection objects.
 * SaveWhileOpen queues a zero-delay timer on the dialog and then opens it: the timer runs the
 * preparation, grabs the picture and rejects the dialog. Its result is only set inside that timer,
 * so Open must keep the dialog running until reject closes it. QueuedPrompt gives file names to
 * the dialogs' choosers in the order the caller pushed them.
 */
#include "editor_shots.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>

#include "device/accepted_keyboards.h"
#include "keyboard_data/profile_store.h"
#include "platform/file_replace.h"
#include "platform/ini.h"
#include "session/keyvane_session.h"
#include "shell/language_file.h"
#include "simulator/simulated_keyboard.h"
#include "ui/app/editor_registry.h"
#include "ui/editors/profile_list/profile_list_dialog.h"
#include "ui/editors/update/update_dialog.h"
#include "ui/widgets/report_ctrl.h"

namespace preview {

namespace {

using namespace keyvane;

// Answers the dialogs' file choosers from a queue and keeps quiet otherwise.
class QueuedPrompt : public Prompt {
 public:
  void Message(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
  // Both choosers hand out the next queued name whatever the title, filter or default; once the
  // queue is empty they return an empty optional.
  std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&, const std::string&) override {
    return Next();
  }
  std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&, const std::string&) override {
    return Next();
  }
  // Filled by the caller just before an action that opens a chooser; names are used front first,
  // one per chooser call.
  std::deque<std::string> files;

 private:
  std::optional<std::string> Next() {
    if (files.empty()) return std::nullopt;
    std::string file = files.front();
    files.pop_front();
    return file;
  }
};

struct EditorStage {
  // Skin paths point into the shipped skin folder, and user paths go under root, laid out as a
  // home, config and opt tree, so the user files these dialogs write stay inside the temporary
  // folder.
  EditorStage(const PreviewContext& context, const std::string& root) {
    paths.skinFolder = context.skinFolder();
    paths.languageFile = context.skinFolder() + "language.ini";
    paths.profileSkinFile = context.SkinFile("Profile.ini");
    paths.profileSkinFolder = context.skinFolder();
    paths.updateSkinFile = context.SkinFile("UpdateDlg.ini");
    paths.updateSkinFolder = context.skinFolder();
    paths.userColourPrefix = context.skinFolder() + "UserDengColor_";
    paths.documentsFolder = root + "/home/user/Documents/";
    paths.userSkinFolder = root + "/config/keyvane/Skins/";
    paths.settingsFile = root + "/config/Keyvane_Tarsil/keyvane.ini";
    paths.packageFolder = root + "/opt/keyvane/Package";
    (void)CreateFolders(paths.documentsFolder);
    (void)CreateFolders(paths.packageFolder);
    // The run's language, as the user's choice in their copy of the language file.
    (void)SwitchLanguage(context.english() ? 1 : 0, paths, texts);
    // Created only after paths and texts are filled, since the session is given references to them
    // and to the members declared above; session is declared last, so it is destroyed before any
    // of them.
    session = std::make_unique<KeyvaneSession>(keyboard, paths, texts, window, executor, prompt, writer);
    (void)session->ConnectOnce();
    // Profile 1 is made active so both dialogs start from the same active profile.
    session->Connection().SetActiveProfile(1);
  }

  AppPaths paths;
  LanguageTexts texts;
  SimulatedKeyboard keyboard{kAcceptedKeyboards[0]};
  NoWindow window;
  DirectExecutor executor;
  QueuedPrompt prompt;
  FileWriter writer;
  EditorRegistry registry;
  std::unique_ptr<KeyvaneSession> session;
};

template <typename Dialog>
bool SaveWhileOpen(Dialog& dialog, const QString& folder, const QString& name, const std::function<void()>& prepare) {
  bool ok = false;
  QTimer::singleShot(0, &dialog, [&] {
    prepare();
    // Five passes let the layout and repaint requests raised by prepare take effect before the
    // grab.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ok = dialog.grab().save(folder + "/" + name + ".png", "PNG");
    std::printf("%s %s.png\n", ok ? "wrote" : "FAILED", qPrintable(name));
    // Closing from inside the timer is what lets Open return.
    dialog.reject();
  });
  (void)dialog.Open();
  return ok;
}

}  // namespace

bool SaveProfileAndUpdateShots(const PreviewContext& context, const QString& folder) {
  QTemporaryDir root;
  EditorStage stage(context, root.path().toStdString());
  // Profile folder derived from the stage paths, with a trailing slash so that file names can be
  // appended.
  const std::string profiles = ProfileFolder(stage.paths) + "/";
  (void)CreateDefaultFile(profiles + "Tournament FPS.fwc", 0, stage.writer);
  (void)CreateFolders(root.path().toStdString() + "/config/Keyvane_Tarsil");
  // Listed earlier, since deleted: shown as missing.
  (void)WritePrivateProfileString("PROFILES", "PROFILE00", "5", stage.paths.settingsFile);
  (void)WritePrivateProfileString("PROFILES", "PROFILE04", profiles + "Tournament FPS.fwc", stage.paths.settingsFile);
  (void)WritePrivateProfileString("PROFILES", "PROFILE05", profiles + "Office.fwc", stage.paths.settingsFile);

  bool ok = true;
  CKeyvane_DlgProfile list(stage.session->Profiles(), stage.session->Connection(), stage.paths, stage.texts,
                           stage.prompt, stage.registry, nullptr);
  // The call comes before && ok, so every shot is still attempted after a failure, while ok stays
  // false once any shot fails.
  ok = SaveWhileOpen(list, folder, "profile_list", [] {}) && ok;
  // Queued before the dialog opens, so the chooser opened by the add button receives this name.
  stage.prompt.files.push_back(profiles + "Racing");
  ok = SaveWhileOpen(list, folder, "profile_list_added", [&] {
    QMetaObject::invokeMethod(list.findChild<QAbstractButton*>("FUNC_ADD"), "click");
    auto* table = list.findChild<CReportCtrl*>("PROGRAM_LIST");
    // Checks the newly appended last row and selects row 3, so the picture shows both a checked
    // row and a selected row.
    table->SetCheck(table->GetItemCount() - 1, true);
    table->SelectItem(3, true);
  }) && ok;

  CKeyvane_DlgUpdate update(stage.session->Connection(), stage.session->Profiles(), stage.paths, stage.texts,
                            stage.prompt, stage.registry, nullptr);
  ok = SaveWhileOpen(update, folder, "update", [] {}) && ok;
  // Queued for the chooser of the open button in the next shot; the file itself is not created
  // here.
  stage.prompt.files.push_back(stage.paths.packageFolder + "/keyvane-rx40-firmware-updater-v2.17");
  ok = SaveWhileOpen(update, folder, "update_chosen", [&] {
    QMetaObject::invokeMethod(update.findChild<QAbstractButton*>("CONTROL_OPENButton"), "click");
  }) && ok;
  // True only if all four pictures were written.
  return ok;
}

}  // namespace preview
