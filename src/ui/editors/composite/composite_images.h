#pragma once

// The key dialog's five image sets (key, macro, macro2, media, function), each of normal, over,
// pressed and disabled pictures, decoded on the first opening and kept for the rest of the run.
// A picture that cannot be read stays empty; the dialog works without it.
#include <QPixmap>
#include <map>
#include <string>

#include "ui/widgets/png_button.h"

namespace keyvane {

enum class CompositeSet { Key, Macro, Macro2, Media, Function };

class CompositeImages {
 public:
  void LoadOnce(const std::string& skinFolder);
  bool Loaded() const { return loaded_; }
  // The set's looks; the checked look is the pressed picture, so the current tab shows pressed.
  ButtonLooks Looks(CompositeSet set) const;

 private:
  const QPixmap* Picture(const std::string& name) const;
  bool loaded_ = false;
  std::map<std::string, QPixmap> pictures_;
};

}  // namespace keyvane
