/*
 * Builds the profile-list and update dialogs from their skin files so they can be previewed. Each
 * constructor loads its ini through CBaseDialog, calls InitSkin, creates its buttons, places each
 * one by its BUTTONINFO key with one shared set of images and captions it in Chinese or English
 * from the context. It then places a sample list or path label.
 */
#include "dialog_previews.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "ui/skin/skin_placement.h"
#include "ui/widgets/color_static.h"
#include "ui/widgets/report_ctrl.h"

namespace preview {

using keyvane::ButtonLooks;
using keyvane::CPngButton;

namespace {

// Sets the button's text and caption style: white, at 9 by default.
void Captioned(CPngButton* button, const QString& text, double size = 9) {
  button->setText(text);
  button->SetCaptionStyle(true, size, "Tahoma", Qt::white);
}

}  // namespace

ProfilePreview::ProfilePreview(PreviewContext& c)
    : CBaseDialog(nullptr, c.SkinFile("Profile.ini"), c.skinFolder()) {
  InitSkin();
  // One image set serves every button of the dialog; the down picture is passed twice and the
  // normal picture last.
  const ButtonLooks looks = c.Looks("Profile_normal.jpg", "Profile_over.jpg", "Profile_down.jpg",
                                    "Profile_down.jpg", "Profile_normal.jpg");
  const bool en = c.english();
  const char* buttons[][3] = {{"FUNC_ADD", "添加", "Add"},         {"FUNC_LOAD", "载入", "Load"},
                              {"FUNC_DELETE", "删除", "Delete"},   {"CONTROL_OK", "确定", "OK"},
                              {"CONTROL_CANCEL", "取消", "Cancel"}, {"CONTROL2_APPLY", "应用", "Apply"}};
  for (const auto& [key, zh, english] : buttons) {
    // Created with the dialog as parent, so Qt deletes each button with the dialog.
    auto* button = new CPngButton(this);
    keyvane::SkinButton(*button, skin(), "BUTTONINFO", key, looks);
    Captioned(button, QString::fromUtf8(en ? english : zh));
    // Apply is shown disabled.
    if (std::string(key) == "CONTROL2_APPLY") button->setEnabled(false);
  }
  auto* list = new keyvane::CReportCtrl(this);
  list->SetCheckboxes(true);
  list->SetSingleCheck(true);
  list->InsertColumn(0, en ? "Active" : "激活", 60);
  list->InsertColumn(1, en ? "Name" : "名称", 120);
  list->InsertColumn(2, en ? "Path" : "路径", 230);
  // Three identical sample rows; with single-check on, checking row 1 leaves only the second row
  // checked.
  for (int i = 0; i < 3; ++i) list->AppendItem({"", "Profile0", "/home/user/Documents/Vexa_Keyboard/"});
  list->SetCheck(1, true);
  keyvane::PlaceControl(*list, skin(), "BUTTONINFO", "PROGRAM_LIST");
}

UpdatePreview::UpdatePreview(PreviewContext& c)
    : CBaseDialog(nullptr, c.SkinFile("UpdateDlg.ini"), c.skinFolder()) {
  InitSkin();
  // The update dialog has no down image, so its normal picture stands in for every state except
  // over.
  const ButtonLooks looks = c.Looks("update_normal.jpg", "update_over.jpg", "update_normal.jpg",
                                    "update_normal.jpg", "update_normal.jpg");
  const bool en = c.english();
  const char* buttons[][3] = {{"CONTROL_OPENButton", "打开", "Open"}, {"CONTROL_UPButton", "更新", "Update"},
                              {"CONTROL_CUPButton", "取消更新", "Cancel"}, {"CONTROL_BACKUPButton", "备份", "Back up"}};
  for (const auto& [key, zh, english] : buttons) {
    auto* button = new CPngButton(this);
    keyvane::SkinButton(*button, skin(), "BUTTONINFO", key, looks);
    Captioned(button, QString::fromUtf8(en ? english : zh));
  }
  auto* path = new keyvane::ColorStatic(this);
  path->setMargin(8);
  path->setText("/home/user/Downloads/Package/keyboard_updater");
  keyvane::PlaceControl(*path, skin(), "BUTTONINFO", "CONTROL_UPStatic");
  // The combo box is placed so its skin rectangle is read, then hidden so it does not cover the
  // note in the same area.
  auto* unused = new QComboBox(this);
  keyvane::PlaceControl(*unused, skin(), "BUTTONINFO", "CONTROL_UPCombox");
  unused->hide();
}

}  // namespace preview
