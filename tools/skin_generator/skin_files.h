#pragma once

// Writes the skin ini files from the layout description.
#include <QString>

namespace skin_gen {

// UTF-8 with a byte-order mark, one "key=value" line per entry.
bool WriteSkinFiles(const QString& folder);

}  // namespace skin_gen
