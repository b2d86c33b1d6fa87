/*
 * Implements a row-and-column list over a QTreeWidget, with rows addressed by index, optional
 * check boxes, text sorting and per-column editors. A delegate reads the list's editor table and
 * builds either a digits-only line edit or a combo box, recording the live editor in editing_ and
 * editor_; EndEdit uses these to commit and close it. Check changes reach OnItemChanged through
 * itemChanged. updatingChecks_ silences that handler while the list sets items itself, and a role
 * stored on each row tells a box change from a text edit.
 */
#include "ui/widgets/report_ctrl.h"

#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <vector>

namespace keyvane {

namespace {
// Where a row keeps the state of its box, so a text edit is not taken for a check change.
constexpr int kCheckedRole = Qt::UserRole + 1;
}  // namespace

CEditBox::CEditBox(QWidget* parent, int maxDigits) : QLineEdit(parent) {
  // The pattern allows from zero up to maxDigits decimal digits, and at least one digit is always
  // allowed: a maxDigits of 0 or less gives [0-9]{0,1}. The validator is parented to the box, so
  // it is destroyed with it.
  setValidator(new QRegularExpressionValidator(
      QRegularExpression(QString("[0-9]{0,%1}").arg(std::max(1, maxDigits))), this));
}

CComboBox4ListCtrl::CComboBox4ListCtrl(const QStringList& choices, QWidget* parent)
    : QComboBox(parent) {
  addItems(choices);
}

// Gives each editable column its editor and reports every finished edit.
class ReportEditDelegate : public QStyledItemDelegate {
 public:
  explicit ReportEditDelegate(CReportCtrl& list) : QStyledItemDelegate(&list), list_(list) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    const auto found = list_.editors_.find(index.column());
    // Returning null leaves the cell uneditable and changes no edit state.
    if (found == list_.editors_.end() || found->second.editor == CReportCtrl::Editor::None) {
      return nullptr;
    }
    // The edit is marked before the editor exists, so EndEdit and EditItem both see an edit in
    // progress.
    list_.editing_ = true;
    QWidget* editor = nullptr;
    if (found->second.editor == CReportCtrl::Editor::Digits) {
      editor = new CEditBox(parent, found->second.maxDigits);
    } else {
      editor = new CComboBox4ListCtrl(found->second.choices, parent);
    }
    list_.editor_ = editor;
    emit list_.editStarted(index.row(), index.column());
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // Text that is not among the choices selects the first choice, because findText then gives
      // -1.
      combo->setCurrentIndex(std::max(0, combo->findText(text)));
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      edit->setText(text);
      edit->selectAll();
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      text = combo->currentText();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      text = edit->text();
    }
    // The value is written as display text, so sorting and GetItemText see the edited value.
    // itemEdited is emitted only after the model has been updated.
    model->setData(index, text, Qt::DisplayRole);
    emit list_.itemEdited(index.row(), index.column(), text);
  }

  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    list_.editing_ = false;
    list_.editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
  }

 private:
  CReportCtrl& list_;
};

CReportCtrl::CReportCtrl(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAlternatingRowColors(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  setColumnCount(0);
  header()->setStretchLastSection(true);
  header()->setSectionsMovable(false);
  setItemDelegate(new ReportEditDelegate(*this));
  connect(this, &QTreeWidget::itemChanged, this, &CReportCtrl::OnItemChanged);
}

int CReportCtrl::InsertColumn(int column, const QString& heading, int width,
                              Qt::Alignment alignment) {
  QStringList headings;
  // The existing headings are collected so the new one can be inserted among them and all columns
  // relabelled in one call.
  for (int i = 0; i < columnCount(); ++i) {
    headings << headerItem()->text(i);
  }
  // Out-of-range positions are clamped. With 3 columns, -1 becomes 0 and 9 becomes 3, which
  // appends.
  column = std::clamp(column, 0, static_cast<int>(headings.size()));
  headings.insert(column, heading);
  setColumnCount(static_cast<int>(headings.size()));
  setHeaderLabels(headings);
  headerItem()->setTextAlignment(column, alignment | Qt::AlignVCenter);
  setColumnWidth(column, width);
  return column;
}

void CReportCtrl::SetSortable(bool on) {
  // Qt's own sorting stays off. Header clicks call SortItems, which reorders the items itself.
  setSortingEnabled(false);
  header()->setSectionsClickable(on);
  header()->setSortIndicatorShown(on);
  if (on) {
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
      // The indicator order is read at the moment of the click. UniqueConnection keeps repeated
      // calls from connecting a second handler.
      SortItems(column, header()->sortIndicatorOrder() == Qt::AscendingOrder);
    }, Qt::UniqueConnection);
  }
}

void CReportCtrl::SetColumnTextColor(int column, QColor colour) {
  columnColours_[column] = colour;
  for (int row = 0; row < topLevelItemCount(); ++row) {
    topLevelItem(row)->setForeground(column, colour);
  }
}

void CReportCtrl::SetColumnEditor(int column, Editor editor, const QStringList& choices,
                                  int maxDigits) {
  // This replaces any earlier editor for the column, and Editor::None turns editing off there.
  editors_[column] = ColumnEditor{editor, choices, maxDigits};
}

int CReportCtrl::InsertItem(int row, const QStringList& texts) {
  // The row is clamped the same way as in InsertColumn, and the returned row is where the item
  // actually went.
  row = std::clamp(row, 0, topLevelItemCount());
  auto* item = new QTreeWidgetItem(texts);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  // The flag is set around the whole setup so that nothing in it counts as a check change.
  updatingChecks_ = true;
  if (checkboxes_) {
    flags |= Qt::ItemIsUserCheckable;
    item->setCheckState(0, Qt::Unchecked);
  }
  item->setFlags(flags);
  for (const auto& [column, colour] : columnColours_) {
    item->setForeground(column, colour);
  }
  insertTopLevelItem(row, item);
  updatingChecks_ = false;
  return row;
}

bool CReportCtrl::DeleteItem(int row) {
  if (row < 0 || row >= topLevelItemCount()) {
    return false;
  }
  // takeTopLevelItem detaches the item from the list, so it must be deleted here.
  delete takeTopLevelItem(row);
  return true;
}

void CReportCtrl::DeleteAllItems() {
  EndEdit();
  clear();
}

QString CReportCtrl::GetItemText(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item != nullptr ? item->text(column) : QString();
}

bool CReportCtrl::SetItemText(int row, int column, const QString& text) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr || column < 0 || column >= columnCount()) {
    return false;
  }
  // A text change in column 0 fires itemChanged, and this flag keeps that change out of check
  // handling.
  updatingChecks_ = true;
  item->setText(column, text);
  updatingChecks_ = false;
  return true;
}

void CReportCtrl::SetItemData(int row, const QVariant& data) {
  if (QTreeWidgetItem* item = topLevelItem(row)) {
    item->setData(0, Qt::UserRole, data);
  }
}

QVariant CReportCtrl::GetItemData(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item != nullptr ? item->data(0, Qt::UserRole) : QVariant();
}

bool CReportCtrl::SetCheck(int row, bool checked) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr || !checkboxes_) {
    return false;
  }
  // This call is not guarded, so it goes through OnItemChanged. It emits checkChanged and, when
  // only one check is allowed, unchecks the other rows.
  item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  return true;
}

bool CReportCtrl::GetCheck(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  // Returns false for a missing row, and also when the list has no boxes, whatever the item
  // stores.
  return item != nullptr && checkboxes_ && item->checkState(0) == Qt::Checked;
}

int CReportCtrl::GetFirstChecked() const {
  for (int row = 0; row < topLevelItemCount(); ++row) {
    if (GetCheck(row)) {
      return row;
    }
  }
  return -1;
}

bool CReportCtrl::SelectItem(int row, bool selected) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) {
    return false;
  }
  item->setSelected(selected);
  if (selected) {
    setCurrentItem(item);
  }
  return true;
}

bool CReportCtrl::IsItemSelected(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item != nullptr && item->isSelected();
}

int CReportCtrl::GetFirstSelected() const {
  for (int row = 0; row < topLevelItemCount(); ++row) {
    if (IsItemSelected(row)) {
      return row;
    }
  }
  return -1;
}

void CReportCtrl::SortItems(int column, bool ascending) {
  EndEdit();
  std::vector<QTreeWidgetItem*> items;
  while (topLevelItemCount() > 0) {
    items.push_back(takeTopLevelItem(0));
  }
  const auto less = [column](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    // Cells that both parse as numbers compare numerically, so 9 sorts before 10. All other pairs,
    // mixed pairs included, compare as locale-aware text.
    bool aNumber = false;
    bool bNumber = false;
    const double aValue = a->text(column).toDouble(&aNumber);
    const double bValue = b->text(column).toDouble(&bNumber);
    if (aNumber && bNumber) {
      return aValue < bValue;
    }
    return a->text(column).localeAwareCompare(b->text(column)) < 0;
  };
  // The sort is stable, so equal cells keep their previous relative order. Descending order swaps
  // the arguments rather than reversing the result, which keeps ties in order too.
  std::stable_sort(items.begin(), items.end(), [&](auto* a, auto* b) {
    return ascending ? less(a, b) : less(b, a);
  });
  for (QTreeWidgetItem* item : items) {
    addTopLevelItem(item);
  }
  header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

bool CReportCtrl::EditItem(int row, int column) {
  QTreeWidgetItem* item = topLevelItem(row);
  const auto found = editors_.find(column);
  if (item == nullptr || found == editors_.end() || found->second.editor == Editor::None) {
    return false;
  }
  editItem(item, column);
  // editItem opens nothing when the delegate returns null, so editing_ tells whether an editor
  // actually opened.
  return editing_;
}

void CReportCtrl::EndEdit() {
  if (!editing_) {
    return;
  }
  // If editor_ yields no widget, only the flags are reset.
  if (QWidget* editor = editor_.data()) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  editing_ = false;
  editor_ = nullptr;
}

void CReportCtrl::OnItemChanged(QTreeWidgetItem* item, int column) {
  // Ignores changes the list makes itself, lists without boxes, and any column other than 0, where
  // the box lives.
  if (updatingChecks_ || !checkboxes_ || column != 0) {
    return;
  }
  const int row = indexOfTopLevelItem(item);
  const bool checked = item->checkState(0) == Qt::Checked;
  // Text edits of the first column arrive here too; only a change of the box counts.
  if (item->data(0, kCheckedRole).toBool() == checked) {
    return;
  }
  item->setData(0, kCheckedRole, checked);
  if (checked && singleCheck_) {
    // The flag stops the other rows' unchecking from re-entering this handler, so their stored
    // role is updated here by hand to match.
    updatingChecks_ = true;
    for (int other = 0; other < topLevelItemCount(); ++other) {
      if (other != row && topLevelItem(other)->checkState(0) != Qt::Unchecked) {
        topLevelItem(other)->setCheckState(0, Qt::Unchecked);
        topLevelItem(other)->setData(0, kCheckedRole, false);
        emit checkChanged(other, false);
      }
    }
    updatingChecks_ = false;
  }
  emit checkChanged(row, checked);
}

}  // namespace keyvane
