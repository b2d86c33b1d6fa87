#pragma once

// Where profile files are written. The default writer replaces a file atomically (temporary file
// in the same folder, flushed, renamed over the old one), so a failed save never leaves a
// half-written or empty profile behind; tests substitute writers that fail.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace keyvane {

class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Replaces (or creates) `path` with `bytes`; false leaves any previous file as it was.
  virtual bool Replace(const std::string& path, std::string_view bytes);
};

struct ByteSpan {
  const void* data;
  size_t size;
};

// The pieces, one after the other, as the new content of `path`. A file the user cannot write is
// not replaced, as an in-place write would have failed on it, nor is anything that is no file; a
// symbolic link to a file is replaced by the file.
bool WriteProfileFile(FileWriter& writer, const std::string& path, std::initializer_list<ByteSpan> pieces);
// The same for content already joined; safe to call from another thread than the one that built it.
bool WriteProfileBytes(FileWriter& writer, const std::string& path, std::string_view bytes);
// The pieces joined into `bytes`; false when memory runs out.
bool JoinPieces(std::initializer_list<ByteSpan> pieces, std::string& bytes);

}  // namespace keyvane
