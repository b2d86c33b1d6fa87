#pragma once

// The Macro page of the key dialog: the macro list (an editable drop-down whose text renames the
// selected macro), the action list of the selected macro with in-place editing, the recorder, the
// cycle field, the record-delay setting and the memory meter. It edits private copies of the
// working set's macros; CommitMacros hands them to the working set, anything else is dropped when
// the dialog closes.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <vector>

#include "keyboard_data/macro_record.h"
#include "ui/editors/macro/macro_meter.h"
#include "ui/editors/macro/macro_recorder.h"
#include "ui/widgets/color_static.h"
#include "ui/widgets/png_button.h"
#include "ui/widgets/report_ctrl.h"

namespace keyvane {

class CIniFile;
class DialogTexts;
class Prompt;
class ProfileEditing;
class SettingsStore;

class MacroPage : public QObject {
  Q_OBJECT

 public:
  MacroPage(QWidget* dialog, ProfileEditing& profiles, SettingsStore& settings, const DialogTexts& texts,
            Prompt& prompt);

  void Place(const CIniFile& skin, const ButtonLooks& looks);
  void SetTexts();
  void SetShown(bool shown);
  // The record-delay setting read at each opening; values other than 0 and 1 are stored back as 0.
  void ReadRecordDelaySetting();

  // Copies of the working set's macros, none selected, the cycle field at "1".
  void Fill();
  // Drops the copies and the rows (edits not committed are lost).
  void Empty();
  // Selects the macro with `number`, else the first, and loads its actions.
  void SelectNumber(uint16_t number);
  int SelectedPosition() const { return selected_; }
  bool HasEntries() const { return !macros_.empty(); }
  // The cycle field as a number held to 1–255.
  int Cycles() const;

  // The working set's macro area becomes the list; true when keys had to be repaired.
  bool Commit();
  void StopRecording();
  bool Recording() const { return recorder_.Recording(); }
  void EndEdit() { actions_->EndEdit(); }

  // The controls, for the dialog's tests.
  QComboBox& MacroList() { return *macroList_; }
  CReportCtrl& ActionList() { return *actions_; }
  QLineEdit& CyclesField() { return *cycles_; }
  QCheckBox& RecordDelayBox() { return *recordDelay_; }
  MacroMeter& Meter() { return *meter_; }
  CPngButton& Button(int controlId);
  const std::vector<MacroRecord>& Macros() const { return macros_; }

 signals:
  void modified();

 private:
  void Add();
  void DeleteMacro();
  void Select(int position);
  void OnNameTyped(const QString& text);
  std::string NextName();
  std::vector<std::string> Names() const;
  void InsertNewMacro(int position, const std::string& name);
  void SaveActions();
  void LoadActions();
  QStringList RowTexts(const MacroAction& action) const;
  void ShowRows(int selectRow);
  void InsertRecorded(uint16_t code, uint16_t direction, uint32_t delayMs);
  void ToggleRecording();
  void DeleteAction();
  void ClearActions();
  void MoveAction(int to);
  void OnCellEdited(int row, int column, const QString& text);
  void OnCyclesTyped(const QString& text);
  void UpdateEnabled();
  void UpdateMeter();
  void MarkModified();

  ProfileEditing& profiles_;
  SettingsStore& settings_;
  const DialogTexts& texts_;
  Prompt& prompt_;
  QWidget* dialog_;

  std::vector<MacroRecord> macros_;  // the list's copies, in list order
  std::vector<MacroAction> rows_;    // the action list of the selected macro
  int selected_ = -1;
  int nameCounter_ = 0;
  bool recordDelays_ = false;

  ColorStatic* nameLabel_;
  QComboBox* macroList_;
  CReportCtrl* actions_;
  std::vector<std::pair<int, CPngButton*>> buttons_;
  QCheckBox* recordDelay_;
  ColorStatic* recordDelayLabel_;
  ColorStatic* cyclesLabel_;
  QLineEdit* cycles_;
  MacroMeter* meter_;
  MacroRecorder recorder_;
};

}  // namespace keyvane
