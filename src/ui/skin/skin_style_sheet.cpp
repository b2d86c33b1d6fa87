/*
 * Builds the application-wide dark look from two parts: a palette for widgets that draw from it,
 * and a Qt style sheet. The sheet covers combo boxes, edit fields, lists, tree views, headers,
 * check boxes, buttons, menus, tooltips, scroll bars and the colour palette popup frame.
 * ApplySkinStyle sets the palette, then the font, then the sheet. The sheet repeats the palette's
 * base and text colours (#12141a and #e6e8ee) so styled and unstyled controls match.
 */
#include "ui/skin/skin_style_sheet.h"

#include <QApplication>
#include <QPalette>

#include "ui/widgets/skin_font.h"

namespace keyvane {

QString SkinStyleSheet(const std::string& skinFolder) {
  // @SKINS@ marks where the skin folder goes in the two url() images; the raw string keeps the
  // quotes and braces literal.
  QString sheet = QStringLiteral(R"(
QComboBox, QLineEdit {
  background: #12141a; color: #e6e8ee; border: 1px solid #2f343e; border-radius: 6px;
  padding: 2px 10px; selection-background-color: #1199dd; selection-color: #ffffff;
}
QComboBox:hover, QLineEdit:hover { border-color: #3d4350; }
QComboBox:focus, QLineEdit:focus { border-color: #19b8ff; }
QComboBox::drop-down { border: none; width: 24px; }
QComboBox::down-arrow { image: url(@SKINS@combo_arrow.png); width: 12px; height: 8px; margin-right: 8px; }
QComboBox QAbstractItemView {
  background: #1d2027; color: #e6e8ee; border: 1px solid #2a2e37; outline: none;
  selection-background-color: #1199dd; selection-color: #ffffff; padding: 4px;
}
QTreeWidget, QTreeView, QListView {
  background: #12141a; alternate-background-color: #171a20; color: #e6e8ee;
  border: 1px solid #2a2e37; border-radius: 6px; outline: none;
  selection-background-color: #1199dd; selection-color: #ffffff;
}
QTreeView::item { height: 24px; border-bottom: 1px solid #1f2329; }
QTreeView::item:selected { background: #1199dd; color: #ffffff; }
QHeaderView::section {
  background: #1d2027; color: #9aa0ab; border: none; border-bottom: 1px solid #2a2e37;
  border-right: 1px solid #2a2e37; padding: 4px 8px;
}
QCheckBox { color: #e6e8ee; spacing: 6px; }
QCheckBox::indicator, QTreeView::indicator {
  width: 14px; height: 14px; border: 1px solid #4a4f5a; border-radius: 3px; background: #12141a;
}
QCheckBox::indicator:checked, QTreeView::indicator:checked {
  background: #19b8ff; border-color: #19b8ff; image: url(@SKINS@check_mark.png);
}
QPushButton {
  background: #2a2e37; color: #e6e8ee; border: 1px solid #363b46; border-radius: 6px;
  padding: 4px 14px;
}
QPushButton:hover { background: #343944; border-color: #19b8ff; }
QPushButton:pressed { background: #20232a; }
QPushButton:disabled { color: #5a606b; background: #1f2228; border-color: #282c33; }
QMenu { background: #1d2027; color: #e6e8ee; border: 1px solid #2a2e37; padding: 4px; }
QMenu::item { padding: 6px 20px; border-radius: 4px; }
QMenu::item:selected { background: #1199dd; color: #ffffff; }
QToolTip { background: #1d2027; color: #e6e8ee; border: 1px solid #2a2e37; padding: 4px 6px; }
QFrame#colorPalettePopup { background: #1d2027; border: 1px solid #2a2e37; border-radius: 8px; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: #363b46; border-radius: 4px; min-height: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; }
)");
  // Every occurrence is replaced with the folder as given, so it needs its trailing separator:
  // "skins/" yields url(skins/combo_arrow.png).
  return sheet.replace(QStringLiteral("@SKINS@"), QString::fromStdString(skinFolder));
}

void ApplySkinStyle(QApplication& app, const std::string& skinFolder) {
  // Starts from a default-constructed palette; any role not set here keeps its default.
  QPalette colours;
  colours.setColor(QPalette::Window, QColor(0x15, 0x17, 0x1c));
  colours.setColor(QPalette::WindowText, QColor(0xe6, 0xe8, 0xee));
  colours.setColor(QPalette::Base, QColor(0x12, 0x14, 0x1a));
  colours.setColor(QPalette::AlternateBase, QColor(0x17, 0x1a, 0x20));
  colours.setColor(QPalette::Text, QColor(0xe6, 0xe8, 0xee));
  colours.setColor(QPalette::Button, QColor(0x2a, 0x2e, 0x37));
  colours.setColor(QPalette::ButtonText, QColor(0xe6, 0xe8, 0xee));
  // The palette's highlight is #19b8ff, while the sheet's selection backgrounds use the darker
  // #1199dd, so the two differ where both apply.
  colours.setColor(QPalette::Highlight, QColor(0x19, 0xb8, 0xff));
  colours.setColor(QPalette::HighlightedText, Qt::white);
  colours.setColor(QPalette::ToolTipBase, QColor(0x1d, 0x20, 0x27));
  colours.setColor(QPalette::ToolTipText, QColor(0xe6, 0xe8, 0xee));
  colours.setColor(QPalette::PlaceholderText, QColor(0x9a, 0xa0, 0xab));
  app.setPalette(colours);
  // The sheet names no font family or size, so every styled control keeps this application font.
  app.setFont(SkinFont(QStringLiteral("Noto Sans"), 9.75));
  // Set last, so the sheet's rules take precedence over the palette for the controls it names.
  app.setStyleSheet(SkinStyleSheet(skinFolder));
}

}  // namespace keyvane
