#pragma once

// What every preview surface shares: the skin folder, the language section chosen for the run,
// and the skin images, decoded once and kept for the whole run (buttons point into them).
#include <QPixmap>
#include <QString>
#include <map>
#include <string>

#include "platform/ini_document.h"
#include "ui/widgets/png_button.h"

namespace preview {

class PreviewContext {
 public:
  PreviewContext(std::string skinFolder, bool english);

  const std::string& skinFolder() const { return skinFolder_; }
  std::string SkinFile(const char* name) const { return skinFolder_ + name; }
  bool english() const { return english_; }
  // A text of the language file in the run's language ("" when missing).
  QString Text(const char* key) const;
  // A skin image, loaded on first use; null pixmap when missing.
  const QPixmap* Image(const std::string& name);
  // The four or five looks of a window from its image files (empty names give no look).
  keyvane::ButtonLooks Looks(const char* normal, const char* over, const char* down,
                             const char* disabled, const char* checked);

 private:
  std::string skinFolder_;
  bool english_;
  keyvane::IniDocument language_;
  std::map<std::string, QPixmap> images_;
};

}  // namespace preview
