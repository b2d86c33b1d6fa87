// The keyboard picture of the main window: 104 keys, the nine G keys and Fn, each showing whether
// its key was set to something else and, in colour-keys mode, its colour flag.
#include <QCursor>

#include <cstdio>

#include "keyboard_data/key_codes.h"
#include "ui/main/key_button_table.h"
#include "ui/main/key_tooltip.h"
#include "ui/main/keyvane_dlg.h"
#include "ui/skin/skin_placement.h"

namespace keyvane {

namespace {

std::string KeySkinName(int scanCode) {
  char name[16];
  // Names the rectangle after the key index that IndexOfCode gives for the scan code, not the scan
  // code itself, zero-padded to three hex digits.
  std::snprintf(name, sizeof name, "KEY_%03X", static_cast<unsigned>(IndexOfCode(scanCode)));
  return name;
}

}  // namespace

void CKeyvaneDlg::BuildKeyboard() {
  // Pointers into images_ are taken before the pictures are decoded; std::map keeps element
  // addresses stable, so the buttons see the pictures once MakeImageSets has loaded them.
  const ButtonLooks looks{&images_["main_normal.jpg"], &images_["main_over.jpg"], &images_["main_down.jpg"],
                          &images_["main_normal.jpg"], &images_["main_disable.jpg"]};
  const LanguageTexts& texts = session_.Texts();
  for (size_t position = 0; position < kKeyButtonTable.size(); ++position) {
    const KeyButtonEntry& entry = kKeyButtonTable[position];
    AddButton(entry.controlId, KeySkinName(entry.scanCode).c_str(), looks);
    // The record is the key index within the bank; the position is also the record whose colour
    // flag this key shows.
    keys_[entry.controlId] = {IndexOfCode(entry.scanCode), static_cast<int>(position),
                              KeyButtonName(entry.scanCode, texts)};
  }
  for (size_t position = 0; position < kGKeyTable.size(); ++position) {
    const GKeyEntry& entry = kGKeyTable[position];
    // G keys count from 1: position 0 becomes skin key FUNC_G1 and name "G1".
    const std::string key = "FUNC_G" + std::to_string(position + 1);
    AddButton(entry.controlId, key.c_str(), looks);
    keys_[entry.controlId] = {entry.record, static_cast<int>(position), "G" + std::to_string(position + 1)};
  }
  // Fn gets a button but no keys_ entry, so refreshing and colour looks skip it and it needs its
  // own connection.
  AddButton(kFnControlId, "KEY_FN", looks);
  for (const auto& [id, entry] : keys_) {
    // The binding is copied into the lambda by name, because structured bindings cannot be
    // captured directly before C++20.
    Connect(id, [this, id = id] { OnKeyButton(id); });
  }
  Connect(kFnControlId, [this] { OnKeyButton(kFnControlId); });
}

CPngButton* CKeyvaneDlg::KeyButton(int controlId) const {
  // Returns null for any control that is not a key button; Fn counts as one although it has no
  // keys_ entry.
  if (controlId != kFnControlId && keys_.count(controlId) == 0) return nullptr;
  return Control(controlId);
}

int CKeyvaneDlg::ShownProfile() const {
  // A profile chosen for the view wins; otherwise the keyboard's cached active profile, and
  // profile 0 while that is unknown (negative).
  if (shownProfile_ >= 0) return shownProfile_;
  const int cached = session_.Connection().CachedActiveProfile();
  return cached >= 0 ? cached : 0;
}

void CKeyvaneDlg::RefreshKeyButton(int controlId) {
  const auto found = keys_.find(controlId);
  CPngButton* button = Control(controlId);
  if (found == keys_.end() || button == nullptr) return;
  const KeyEntry& entry = found->second;
  const int profile = ShownProfile();
  // The tooltip is built under the working-set lock because KeyTooltip reads macro names from that
  // set.
  session_.Profiles().WithWorkingSet([&](const ProfileSet& working) {
    const KeyAssignment* record = RecordOf(working, profile, entry.record);
    // With no record the button keeps its old look and tooltip, but its colour look is still
    // refreshed below.
    if (record == nullptr) return;
    // Any non-zero kind shows the checked look.
    button->SetChecked(record->kind != 0, true);
    button->SetTooltip(QString::fromStdString(KeyTooltip(entry.name, *record, working, session_.Texts())), true);
  });
  ShowColourLook(controlId);
}

void CKeyvaneDlg::RefreshKeyboardView() {
  for (const auto& [id, entry] : keys_) RefreshKeyButton(id);
  ApplyFlipState();
}

void CKeyvaneDlg::ShowColourLook(int controlId) {
  const auto found = keys_.find(controlId);
  CPngButton* button = Control(controlId);
  if (found == keys_.end() || button == nullptr) return;
  if (!colourKeysMode_) {
    // Outside colour-keys mode the alternate looks are cleared, so the button shows its normal
    // looks again.
    button->SetAlternateLooks(nullptr, nullptr, nullptr, 0);
    return;
  }
  // G1–G9 share the flags of the first nine keys of the table.
  bool on = false;
  session_.Profiles().WithWorkingSet([&](const ProfileSet& working) {
    // Reads record `position`, not the key's record: G3 sits at position 2 and so shows the flag
    // of record 2, the C key's.
    const KeyAssignment* record = RecordOf(working, ShownProfile(), found->second.position);
    on = record != nullptr && record->colourFlag != 0;
  });
  button->SetAlternateLooks(&images_["main_color0.jpg"], &images_["main_color1.jpg"], this, on ? 1 : 0);
}

void CKeyvaneDlg::ToggleColourKeysMode() {
  colourKeysMode_ = !colourKeysMode_;
  // The colour pictures are added on demand, so they are asked for only when this mode is turned
  // on.
  if (colourKeysMode_) {
    SkinImages().Need(&images_["main_color0.jpg"]);
    SkinImages().Need(&images_["main_color1.jpg"]);
  }
  if (CPngButton* toggle = Control(control::kSwitch)) {
    toggle->setText(QString::fromStdString(
        Text(colourKeysMode_ ? "MAIN_SWITCH_COLOR_TEXT" : "MAIN_SWITCH_FUNCTION_TEXT")));
    toggle->update();
  }
  for (const auto& [id, entry] : keys_) ShowColourLook(id);
}

void CKeyvaneDlg::OnKeyButton(int controlId) {
  // The handler sees every click first, Fn included, so the lighting panel can paint Fn before it
  // is ignored here.
  if (keyClickHandler_ && keyClickHandler_(controlId)) return;
  if (controlId == kFnControlId) return;  // Fn has no assignment: it only takes lighting paint
  (void)SelectKey(controlId);
}

int CKeyvaneDlg::SelectKey(int controlId) {
  const auto found = keys_.find(controlId);
  if (found == keys_.end()) return -1;
  const KeyEntry& entry = found->second;
  CPngButton* button = Control(controlId);
  if (colourKeysMode_) {
    // In colour-keys mode a click toggles the flag instead of opening the editor; the Apply is
    // marked pending only when the toggle reports a change.
    if (session_.Profiles().ToggleColourFlag(ShownProfile(), entry.position)) {
      // The G key and the key sharing its flag both change.
      for (const auto& [id, other] : keys_) {
        if (other.position == entry.position) ShowColourLook(id);
      }
      SetApplyPending(true);
    }
    return 0;
  }
  KeyContext context;
  context.record = entry.record;
  context.controlId = controlId;
  // 1143 is G9's control id in kGKeyTable.
  context.macroOnly = controlId == 1143;
  QRect rect;
  if (button != nullptr) {
    // The rectangle is in screen coordinates so the editor can place itself by the key; without a
    // button it stays empty.
    rect = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    // The selected look while its editor is open.
    const ButtonLooks normal = button->Looks();
    // Slots on a direct connection run inside emit, so the selected look lasts while they run and
    // the normal looks come back as soon as emit returns.
    button->SetLooksOnly({normal.over, normal.over, normal.down, normal.normal, normal.over});
    emit editKeyRequested(context, rect);
    button->SetLooksOnly(normal);
    // Shows what the editor may have changed in the key's assignment.
    RefreshKeyButton(controlId);
  } else {
    emit editKeyRequested(context, rect);
  }
  return 0;
}

}  // namespace keyvane
