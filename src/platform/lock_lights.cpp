#include "platform/lock_lights.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/file_descriptor.h"

namespace keyvane {
namespace {

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A light's "brightness": a decimal number, 0 when off. Anything unreadable counts as off.
bool Lit(const std::string& lightFolder) {
  // Non-blocking and only a regular file: the folder may be anything a test or a user points at.
  FileDescriptor file(open((lightFolder + "/brightness").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  char text[16] = {};
  const ssize_t length = read(file.Get(), text, sizeof(text) - 1);
  return length > 0 && std::strtol(text, nullptr, 10) > 0;
}

}  // namespace

LockLights ReadLockLights(const std::string& ledFolder) {
  LockLights lights;
  DIR* folder = opendir(ledFolder.c_str());
  if (folder == nullptr) return lights;
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name = entry->d_name;
    bool* lock = EndsWith(name, "::capslock")     ? &lights.caps
                 : EndsWith(name, "::numlock")    ? &lights.num
                 : EndsWith(name, "::scrolllock") ? &lights.scroll
                                                  : nullptr;
    if (lock != nullptr && !*lock) *lock = Lit(ledFolder + "/" + std::string(name));
  }
  closedir(folder);
  return lights;
}

}  // namespace keyvane
