/*
 * Puts a skinned face on the firmware update held by the FirmwareUpdate member, which keeps the
 * rules and the chosen updater. The constructor loads the two button images, places the title,
 * path label, note and buttons from the skin file, and wires each button to that member. Open
 * fills every caption from the language file each time it runs, shows the updater path, and
 * registers the dialog as the open firmware-update editor for the length of the modal loop.
 * Choosing, updating and cancelling go through the member, and the first two redraw the path
 * afterwards.
 */
#include "ui/editors/update/update_dialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QProcess>

#include "shell/language_file.h"
#include "ui/editors/skinned_dialog_parts.h"
#include "ui/skin/skin_placement.h"
#include "ui/widgets/color_static.h"

namespace keyvane {

namespace {

const QColor kPathColour(0xe6, 0xe8, 0xee);
const QColor kHintColour(0x9a, 0xa0, 0xab);

}  // namespace

bool StartDetachedProgram(const std::string& program, const std::string& workingFolder) {
  // The program gets no arguments and runs in the given working folder; the result tells whether
  // it started.
  return QProcess::startDetached(QString::fromStdString(program), {}, QString::fromStdString(workingFolder));
}

CKeyvane_DlgUpdate::CKeyvane_DlgUpdate(KeyboardConnection& connection, ProfileEditing& profiles,
                                       const AppPaths& paths, const LanguageTexts& texts, Prompt& prompt,
                                       EditorRegistry& registry, QWidget* parent, ProgramStarter starter)
    : CBaseDialog(parent, paths.updateSkinFile, paths.updateSkinFolder),
      paths_(paths),
      registry_(registry),
      update_(connection, profiles, paths, texts, prompt, std::move(starter)) {
  setObjectName(QStringLiteral("UpdateDialog"));
  InitSkin();
  // A missing image ends the process inside LoadButtonImages, so past this line images_ holds both
  // pictures in the order given: normal at 0, over at 1.
  images_ = LoadButtonImages(paths.updateSkinFolder, {"update_normal.jpg", "update_over.jpg"});
  // The dialog has no pressed or disabled picture: those looks fall back to the normal one.
  const ButtonLooks looks{&images_[0], &images_[1], &images_[0], &images_[0], nullptr};

  title_ = AddDialogTitle(*this);
  path_ = new ColorStatic(this);
  path_->setObjectName(QStringLiteral("CONTROL_UPStatic"));
  path_->SetTextFont(QStringLiteral("Noto Sans"), 9.75);
  path_->setMargin(8);
  path_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  path_->setTextInteractionFlags(Qt::NoTextInteraction);
  // Placed from the skin's BUTTONINFO section under its own name; ShowUpdaterPath later measures
  // the text against the width this gives.
  PlaceControl(*path_, skin(), "BUTTONINFO", "CONTROL_UPStatic");
  note_ = new ColorStatic(this);
  note_->setObjectName(QStringLiteral("CONTROL_NOTE"));
  note_->SetTextFont(QStringLiteral("Noto Sans"), 9);
  note_->SetTextColor(kHintColour);
  note_->setWordWrap(true);
  note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PlaceControl(*note_, skin(), "BUTTONINFO", "CONTROL_NOTE");
  unused_ = new QComboBox(this);
  unused_->setObjectName(QStringLiteral("CONTROL_UPCombox"));
  PlaceControl(*unused_, skin(), "BUTTONINFO", "CONTROL_UPCombox");
  unused_->hide();

  openButton_ = AddSkinnedButton(*this, "CONTROL_OPENButton", looks);
  updateButton_ = AddSkinnedButton(*this, "CONTROL_UPButton", looks);
  cancelButton_ = AddSkinnedButton(*this, "CONTROL_CUPButton", looks);
  backupButton_ = AddSkinnedButton(*this, "CONTROL_BACKUPButton", looks);

  connect(openButton_, &CPngButton::clicked, this, &CKeyvane_DlgUpdate::OnOpen);
  connect(updateButton_, &CPngButton::clicked, this, &CKeyvane_DlgUpdate::OnUpdate);
  connect(cancelButton_, &CPngButton::clicked, this, &CKeyvane_DlgUpdate::OnCancel);
  // The backup's result is dropped: nothing in the dialog changes with it.
  connect(backupButton_, &CPngButton::clicked, this, [this] { (void)update_.Backup(); });
}

int CKeyvane_DlgUpdate::Open() {
  InitSkin();  // every ending releases the background
  // The language file is opened again on every Open, so captions follow the language as it is now.
  const LanguageFile language = LanguageFile::Open(paths_);
  const auto text = [&](const char* key) { return LanguageText(language.Read(key)); };
  title_->setText(text("UPDATE_TITLE"));
  SetButtonCaption(*openButton_, text("UPDATE_OPEN"));
  SetButtonCaption(*updateButton_, text("UPDATE_START"));
  SetButtonCaption(*cancelButton_, text("UPDATE_CANCEL"));
  SetButtonCaption(*backupButton_, text("UPDATE_BACKUP"));
  noFileHint_ = text("UPDATE_NO_FILE");
  note_->setText(text("UPDATE_NOTE"));
  ShowUpdaterPath();
  // The registry knows the dialog as open only between these two calls, around the modal loop.
  registry_.Opened(Editor::FirmwareUpdate, this);
  const int result = exec();
  registry_.Closed(Editor::FirmwareUpdate);
  return result;
}

void CKeyvane_DlgUpdate::ShowUpdaterPath() {
  const QString path = QString::fromStdString(update_.UpdaterPath());
  // Long paths keep their end, where the program's name is.
  const QFontMetrics metrics(path_->font());
  // The room is the label's width less the margin on both sides; e.g. a 300-pixel label with
  // margin 8 leaves 284 pixels for the elided text.
  const int room = path_->width() - 2 * path_->margin();
  path_->setText(path.isEmpty() ? noFileHint_ : metrics.elidedText(path, Qt::ElideMiddle, room));
  // An empty path shows the hint in the grey hint colour. A chosen one shows in the light path
  // colour, with its full text in the tooltip.
  path_->SetTextColor(path.isEmpty() ? kHintColour : kPathColour);
  path_->setToolTip(path);
  update();
}

void CKeyvane_DlgUpdate::OnOpen() {
  update_.ChooseUpdater();
  ShowUpdaterPath();
}

void CKeyvane_DlgUpdate::OnUpdate() {
  const UpdateOutcome outcome = update_.Update();
  ShowUpdaterPath();
  // The dialog closes only once the updater has started; any other outcome leaves it open with the
  // path redrawn.
  if (outcome == UpdateOutcome::kStarted) accept();
}

void CKeyvane_DlgUpdate::OnCancel() {
  // Cancel forgets the chosen updater before closing. Escape closes through the base dialog
  // without calling this, so a choice survives it.
  update_.ForgetUpdater();
  reject();
}

void CKeyvane_DlgUpdate::keyPressEvent(QKeyEvent* event) {
  // F1 is the help key in every window of the program.
  if (event->key() == Qt::Key_F1) {
    emit helpRequested();
    return;
  }
  // Every other key, Escape included, goes to the base dialog.
  CBaseDialog::keyPressEvent(event);
}

}  // namespace keyvane
