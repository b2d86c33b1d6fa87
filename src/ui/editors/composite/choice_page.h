#pragma once

// A page of the key dialog that offers a fixed list to choose from: the Multimedia page (the 18
// media functions, stored by position) and the Function key page (the 11 keyboard functions).
#include <QComboBox>
#include <QObject>

#include "ui/widgets/color_static.h"

namespace keyvane {

class CIniFile;
class DialogTexts;

class ChoicePage : public QObject {
  Q_OBJECT

 public:
  void Place(const CIniFile& skin);
  void SetShown(bool shown);
  // Fills the list from the language texts and selects entry 0.
  void Fill();
  // Selects `position` when the list has it.
  void Select(uint32_t position);
  int Selected() const { return list_->currentIndex(); }
  QComboBox& List() { return *list_; }

 signals:
  void chosen();

 protected:
  ChoicePage(QWidget* dialog, const DialogTexts& texts, const char* promptKey, const char* promptText,
             const char* listKey);
  virtual QStringList Entries() const = 0;
  const DialogTexts& texts_;

 private:
  const char* promptKey_;
  const char* promptText_;
  const char* listKey_;
  ColorStatic* prompt_;
  QComboBox* list_;
};

class MediaPage : public ChoicePage {
 public:
  MediaPage(QWidget* dialog, const DialogTexts& texts);

 protected:
  QStringList Entries() const override;
};

class FunctionPage : public ChoicePage {
 public:
  FunctionPage(QWidget* dialog, const DialogTexts& texts);

 protected:
  QStringList Entries() const override;
};

}  // namespace keyvane
