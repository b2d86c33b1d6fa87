#include "keyboard_data/file_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "platform/file_replace.h"

namespace keyvane {

bool FileWriter::Replace(const std::string& path, std::string_view bytes) {
  return ReplaceFileContents(path, bytes);
}

bool WriteProfileBytes(FileWriter& writer, const std::string& path, std::string_view bytes) {
  // A symbolic link is replaced like a missing file (what it points to is never written), so only
  // a real file the user may not write, or something that is no file at all, stops the save.
  struct stat existing {};
  if (lstat(path.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode) &&
      (!S_ISREG(existing.st_mode) || access(path.c_str(), W_OK) != 0)) {
    return false;
  }
  return writer.Replace(path, bytes);
}

bool JoinPieces(std::initializer_list<ByteSpan> pieces, std::string& bytes) {
  try {
    size_t total = 0;
    for (const ByteSpan& piece : pieces) total += piece.size;
    bytes.clear();
    bytes.reserve(total);
    for (const ByteSpan& piece : pieces) bytes.append(static_cast<const char*>(piece.data), piece.size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool WriteProfileFile(FileWriter& writer, const std::string& path, std::initializer_list<ByteSpan> pieces) {
  std::string bytes;
  return JoinPieces(pieces, bytes) && WriteProfileBytes(writer, path, bytes);
}

}  // namespace keyvane
