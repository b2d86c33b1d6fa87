#pragma once

// The macro memory meter: a bar and "used / capacity" bytes of the keyboard's macro area, as the
// download will write it. Amber when the names have to be left out, red when the macros do not fit.
#include <QWidget>

#include "keyboard_data/macro_memory.h"

namespace keyvane {

class LanguageTexts;

class MacroMeter : public QWidget {
  Q_OBJECT

 public:
  MacroMeter(const LanguageTexts& texts, QWidget* parent);

  void SetUse(const MacroMemoryUse& use);
  const MacroMemoryUse& Use() const { return use_; }
  QString Text() const;
  // The bar's colour for the current use.
  QColor BarColour() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const LanguageTexts& texts_;
  MacroMemoryUse use_;
};

}  // namespace keyvane
