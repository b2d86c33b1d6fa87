#pragma once

// The skinned key dialog on each of its pages, with its controls placed from its skin file and
// captioned in the run's language.
#include <map>
#include <string>

#include "preview_context.h"
#include "ui/skin/base_dialog.h"
#include "ui/widgets/png_button.h"

namespace preview {

class CompositePreview : public keyvane::CBaseDialog {
 public:
  enum class Page { Key, Macro, Media, Function };
  CompositePreview(PreviewContext& context, Page page, bool macroOnly);

 private:
  keyvane::CPngButton* Button(const char* key, const keyvane::ButtonLooks& looks);
  QWidget* Place(QWidget* widget, const char* key);
  PreviewContext& context_;
};

}  // namespace preview
