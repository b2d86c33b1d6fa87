#include "platform/shared_mapping.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace keyvane {

bool IsSharedMapping(const void* address) {
  if (address == nullptr) return false;
  std::FILE* maps = std::fopen("/proc/self/maps", "re");
  if (maps == nullptr) return false;
  const auto at = static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address));
  bool shared = false;
  // Each line starts "from-to perms …"; a path may follow. Only the start of a line is read as a
  // range: the rest of a line longer than the buffer is skipped.
  char line[512];
  bool atLineStart = true;
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    const bool lineStart = atLineStart;
    atLineStart = std::strchr(line, '\n') != nullptr;
    if (!lineStart) continue;
    unsigned long long from = 0;
    unsigned long long to = 0;
    char permissions[5] = {};
    if (std::sscanf(line, "%llx-%llx %4s", &from, &to, permissions) != 3) continue;
    if (at >= from && at < to) {
      shared = permissions[3] == 's';
      break;
    }
  }
  std::fclose(maps);
  return shared;
}

}  // namespace keyvane
