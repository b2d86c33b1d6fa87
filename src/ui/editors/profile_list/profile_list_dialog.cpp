#include "ui/editors/profile_list/profile_list_dialog.h"

#include <QKeyEvent>
#include <QTreeWidgetItem>

#include "shell/language_file.h"
#include "ui/editors/skinned_dialog_parts.h"
#include "ui/skin/skin_placement.h"
#include "ui/widgets/color_static.h"
#include "ui/widgets/report_ctrl.h"

namespace keyvane {

namespace {

const QColor kMissingColour(0xff, 0xb0, 0x20);  // the skin's warning colour
const QColor kFolderColour(0x9a, 0xa0, 0xab);   // secondary text

}  // namespace

CKeyvane_DlgProfile::CKeyvane_DlgProfile(ProfileEditing& profiles, KeyboardConnection& connection,
                                         const AppPaths& paths, const LanguageTexts& texts, Prompt& prompt,
                                         EditorRegistry& registry, QWidget* parent)
    : CBaseDialog(parent, paths.profileSkinFile, paths.profileSkinFolder),
      profiles_(profiles),
      paths_(paths),
      registry_(registry),
      list_(profiles, connection, paths, texts, prompt, writer_) {
  setObjectName(QStringLiteral("ProfileListDialog"));
  InitSkin();
  images_ = LoadButtonImages(paths.profileSkinFolder, {"Profile_normal.jpg", "Profile_over.jpg", "Profile_down.jpg"});
  const ButtonLooks looks{&images_[0], &images_[1], &images_[2], &images_[2], nullptr};

  title_ = AddDialogTitle(*this);
  table_ = new CReportCtrl(this);
  table_->setObjectName(QStringLiteral("PROGRAM_LIST"));
  table_->SetCheckboxes(true);
  table_->SetSingleCheck(true);
  table_->setAlternatingRowColors(true);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setTextElideMode(Qt::ElideMiddle);  // the end of a folder is the part that tells it apart
  PlaceControl(*table_, skin(), "BUTTONINFO", "PROGRAM_LIST");

  addButton_ = AddSkinnedButton(*this, "FUNC_ADD", looks);
  loadButton_ = AddSkinnedButton(*this, "FUNC_LOAD", looks);
  deleteButton_ = AddSkinnedButton(*this, "FUNC_DELETE", looks);
  okButton_ = AddSkinnedButton(*this, "CONTROL_OK", looks);
  cancelButton_ = AddSkinnedButton(*this, "CONTROL_CANCEL", looks);
  applyButton_ = AddSkinnedButton(*this, "CONTROL2_APPLY", looks);

  connect(addButton_, &CPngButton::clicked, this, &CKeyvane_DlgProfile::OnAdd);
  connect(loadButton_, &CPngButton::clicked, this, &CKeyvane_DlgProfile::OnLoad);
  connect(deleteButton_, &CPngButton::clicked, this, &CKeyvane_DlgProfile::OnDelete);
  connect(applyButton_, &CPngButton::clicked, this, [this] { (void)OnApply(); });
  connect(okButton_, &CPngButton::clicked, this, &CKeyvane_DlgProfile::OnOk);
  connect(cancelButton_, &CPngButton::clicked, this, &QDialog::reject);
  connect(table_, &CReportCtrl::checkChanged, this, [this] { applyButton_->setEnabled(true); });
}

int CKeyvane_DlgProfile::Open() {
  InitSkin();  // every ending releases the background
  Fill();
  registry_.Opened(Editor::ProfileList, this, [this] { return HasUnappliedChanges(); });
  const int result = exec();
  registry_.Closed(Editor::ProfileList);
  return result;
}

bool CKeyvane_DlgProfile::HasUnappliedChanges() const { return applyButton_->isEnabled(); }

void CKeyvane_DlgProfile::SelectProfile(int profile) {
  // The menu's default entry changes nothing in the keyboard: its active profile stays checked.
  if (profile < 0) profile = list_.ActiveRow();
  if (profile >= 0 && profile < table_->GetItemCount()) {
    table_->SetCheck(profile, true);
  } else if (const int checked = table_->GetFirstChecked(); checked >= 0) {
    table_->SetCheck(checked, false);
  }
  applyButton_->setEnabled(false);
}

void CKeyvane_DlgProfile::Fill() {
  // The texts are read each time the list opens, so a language switch shows at the next opening.
  const LanguageFile language = LanguageFile::Open(paths_);
  const auto text = [&](const char* key) { return LanguageText(language.Read(key)); };
  title_->setText(text("PROFILE_LIST_TITLE"));
  SetButtonCaption(*addButton_, text("PROFILE_LIST_ADD"));
  SetButtonCaption(*loadButton_, text("PROFILE_LIST_LOAD"));
  SetButtonCaption(*deleteButton_, text("PROFILE_LIST_DELETE"));
  SetButtonCaption(*okButton_, text("PROFILE_OK"));
  SetButtonCaption(*cancelButton_, text("PROFILE_CANCLE"));
  SetButtonCaption(*applyButton_, text("PROFILE_APPLY"));
  table_->clear();
  table_->setColumnCount(0);
  table_->InsertColumn(0, text("PROFILE_LIST_ACTIVE"), 72);
  table_->InsertColumn(1, text("PROFILE_LIST_NAME"), 150);
  table_->InsertColumn(2, text("PROFILE_LIST_PATH"), 230);
  table_->SetColumnTextColor(2, kFolderColour);
  keyboardNames_ = {text("PROFILE_1"), text("PROFILE_2"), text("PROFILE_3")};
  missingMark_ = text("PROFILE_LIST_MISSING");

  rows_.clear();
  for (const ProfileRow& row : list_.ReadRows()) AppendRow(row);
  const int active = list_.ActiveRow();
  if (active >= 0) table_->SetCheck(active, true);
  table_->setCurrentItem(nullptr);
  applyButton_->setEnabled(false);
}

void CKeyvane_DlgProfile::AppendRow(const ProfileRow& row) {
  const int index = static_cast<int>(rows_.size());
  // The keyboard's profiles all show the working file; their names tell them apart.
  QString name = index < kKeyboardProfileRows && !keyboardNames_[index].isEmpty()
                     ? keyboardNames_[index]
                     : QString::fromStdString(row.Name());
  if (row.missing) name += QLatin1Char(' ') + missingMark_;
  rows_.push_back(row);
  table_->AppendItem({QString(), name, QString::fromStdString(row.Folder())});
  QTreeWidgetItem* item = table_->topLevelItem(index);
  item->setToolTip(1, QString::fromStdString(row.path));
  item->setToolTip(2, QString::fromStdString(row.path));
  if (row.missing) {
    item->setForeground(1, kMissingColour);
    item->setForeground(2, kMissingColour);
  }
}


void CKeyvane_DlgProfile::OnAdd() {
  if (const std::optional<ProfileRow> row = list_.AddNew()) {
    AppendRow(*row);
    applyButton_->setEnabled(true);
  }
}

void CKeyvane_DlgProfile::OnLoad() {
  if (const std::optional<ProfileRow> row = list_.LoadExisting()) {
    AppendRow(*row);
    applyButton_->setEnabled(true);
  }
}

void CKeyvane_DlgProfile::OnDelete() {
  // Nothing selected, or one of the keyboard's own profiles, which stay listed: nothing happens.
  const int row = table_->GetFirstSelected();
  if (!ProfileList::CanDelete(row)) return;
  table_->DeleteItem(row);
  rows_.erase(rows_.begin() + row);
  applyButton_->setEnabled(true);
}

bool CKeyvane_DlgProfile::OnApply() {
  UserLockHold hold;
  if (holdKeyboard_) {
    hold = holdKeyboard_();
    if (!hold.Held()) return false;  // the list keeps its changes for a later Apply
  }
  const ProfileListApply outcome = list_.Apply(rows_, table_->GetFirstChecked());
  // Rows that could not be stored stay to be applied again; anything else has been told.
  if (outcome != ProfileListApply::kSettingsNotSaved) {
    applyButton_->setEnabled(false);
    emit applied();
  }
  return outcome == ProfileListApply::kApplied;
}

void CKeyvane_DlgProfile::OnOk() {
  // Nothing to apply: the working set (and any unapplied edit in it) is not read again for nothing.
  if (HasUnappliedChanges() && !OnApply() && HasUnappliedChanges()) return;
  accept();
}

void CKeyvane_DlgProfile::keyPressEvent(QKeyEvent* event) {
  // F1 is the help key in every window of the program.
  if (event->key() == Qt::Key_F1) {
    emit helpRequested();
    return;
  }
  CBaseDialog::keyPressEvent(event);
}

}  // namespace keyvane
