/*
 * Fills a FileStamp from the lstat data of a path, or keeps the all-zero default when lstat fails.
 * Modification time becomes nanoseconds: 2 s plus 5 ns gives 2000000005.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

namespace keyvane {

FileStamp StampOf(const std::string& path) {
  FileStamp stamp;
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(info.st_dev);
  stamp.inode = static_cast<uint64_t>(info.st_ino);
  stamp.size = static_cast<int64_t>(info.st_size);
  stamp.modifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace keyvane
