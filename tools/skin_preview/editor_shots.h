#pragma once

// The profile list and the firmware update dialog themselves, run on a simulated keyboard with
// their files in a temporary folder, saved while they are open.
#include <QString>

#include "preview_context.h"

namespace preview {

// Saves profile_list.png, profile_list_added.png, update.png and update_chosen.png into `folder`;
// false when one could not be written.
bool SaveProfileAndUpdateShots(const PreviewContext& context, const QString& folder);

}  // namespace preview
