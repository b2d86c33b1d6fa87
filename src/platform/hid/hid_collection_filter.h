#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace keyvane {

// Number of top-level collections of a descriptor (0 when it is malformed).
size_t CountTopLevelCollections(const uint8_t* bytes, size_t size);

// The descriptor as one of its top-level collections (0-based `index`) sees it: every global item
// is kept, so usage pages, report ids and sizes stay in force, but the main and local items of the
// other collections are left out. Empty when the descriptor is malformed or has no such collection.
std::vector<uint8_t> LimitToCollection(const uint8_t* bytes, size_t size, size_t index);

}  // namespace keyvane
