#pragma once

// What tells one version of a file from the next without reading it: its inode (a save that
// replaces the file makes a new one), size and modification time. Used to notice that another
// program rewrote a file this one last loaded or saved.
#include <cstdint>
#include <string>

namespace keyvane {

struct FileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;

  bool operator==(const FileStamp& other) const {
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs;
  }
  bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The stamp of `path` as it is now (links not followed); `exists` false when there is nothing.
FileStamp StampOf(const std::string& path);

}  // namespace keyvane
