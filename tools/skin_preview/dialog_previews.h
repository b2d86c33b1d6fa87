#pragma once

// The skinned dialogs: the profile list and the update dialog, with their controls placed from
// their skin files and captioned in the run's language.
#include <map>
#include <string>

#include "preview_context.h"
#include "ui/skin/base_dialog.h"
#include "ui/widgets/png_button.h"

namespace preview {

class ProfilePreview : public keyvane::CBaseDialog {
 public:
  explicit ProfilePreview(PreviewContext& context);
};

class UpdatePreview : public keyvane::CBaseDialog {
 public:
  explicit UpdatePreview(PreviewContext& context);
};

}  // namespace preview
