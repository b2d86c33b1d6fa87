#pragma once

// CReportCtrl: the report-style list of the editors — columns with headings, optional check boxes
// (optionally at most one checked), item states, sorting by a click on a heading, and in-place
// editing of chosen columns through a drop-down (CComboBox4ListCtrl) or a digits-only field
// (CEditBox).
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <map>

namespace keyvane {

// The digits-only field of in-place editing.
class CEditBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit CEditBox(QWidget* parent = nullptr, int maxDigits = 9);
};

// The drop-down of in-place editing.
class CComboBox4ListCtrl : public QComboBox {
  Q_OBJECT
 public:
  explicit CComboBox4ListCtrl(const QStringList& choices, QWidget* parent = nullptr);
};

class CReportCtrl : public QTreeWidget {
  Q_OBJECT

 public:
  enum class Editor { None, Digits, DropDown };

  explicit CReportCtrl(QWidget* parent = nullptr);

  int InsertColumn(int column, const QString& heading, int width,
                   Qt::Alignment alignment = Qt::AlignLeft);
  void SetCheckboxes(bool on) { checkboxes_ = on; }
  // At most one row checked: checking a row unchecks the others.
  void SetSingleCheck(bool on) { singleCheck_ = on; }
  void SetSortable(bool on);
  void SetColumnTextColor(int column, QColor colour);
  void SetColumnEditor(int column, Editor editor, const QStringList& choices = {},
                       int maxDigits = 9);

  int InsertItem(int row, const QStringList& texts);
  int AppendItem(const QStringList& texts) { return InsertItem(GetItemCount(), texts); }
  bool DeleteItem(int row);
  void DeleteAllItems();
  int GetItemCount() const { return topLevelItemCount(); }
  QString GetItemText(int row, int column) const;
  bool SetItemText(int row, int column, const QString& text);
  void SetItemData(int row, const QVariant& data);
  QVariant GetItemData(int row) const;

  bool SetCheck(int row, bool checked);
  bool GetCheck(int row) const;
  int GetFirstChecked() const;
  bool SelectItem(int row, bool selected);
  bool IsItemSelected(int row) const;
  int GetFirstSelected() const;

  // Sorts by a column: numbers by value, other texts alphabetically.
  void SortItems(int column, bool ascending);

  // Starts and ends in-place editing (the window ends an open edit before storing).
  bool EditItem(int row, int column);
  void EndEdit();
  bool IsEditing() const { return editing_; }

 signals:
  void checkChanged(int row, bool checked);
  void itemEdited(int row, int column, const QString& text);
  // An in-place editor opened over the cell.
  void editStarted(int row, int column);

 private:
  friend class ReportEditDelegate;
  struct ColumnEditor {
    Editor editor = Editor::None;
    QStringList choices;
    int maxDigits = 9;
  };
  void OnItemChanged(QTreeWidgetItem* item, int column);

  bool checkboxes_ = false;
  bool singleCheck_ = false;
  bool updatingChecks_ = false;
  bool editing_ = false;
  QPointer<QWidget> editor_;  // the open in-place editor
  std::map<int, ColumnEditor> editors_;
  std::map<int, QColor> columnColours_;
};

}  // namespace keyvane
