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
  // Something that is no file (a folder, a device, a FIFO, also when reached through a link) is
  // refused, as is a file the user may not write. A link to a file, or to nothing, is replaced by
  // the new file: what it points to is never written.
  struct stat existing {}, named {};
  const bool exists = stat(path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return false;
  const bool link = lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode);
  if (exists && !link && access(path.c_str(), W_OK) != 0) return false;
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
