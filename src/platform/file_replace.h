#pragma once

// Saving a file so that a failure never loses the previous contents: the new bytes go to a
// temporary file in the same folder, are flushed to disk, and only then renamed over the target.
#include <string>
#include <string_view>

namespace keyvane {

// Replaces (or creates) the file at path with bytes. On failure returns false, leaves any
// previous file untouched, removes the temporary file and, when error is given, says why.
// A replaced file keeps its permission bits; a symbolic link is followed, not replaced.
bool ReplaceFileContents(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

// Reads a whole file. Returns false when it cannot be opened or read; missing tells whether it
// simply does not exist.
bool ReadWholeFile(const std::string& path, std::string& bytes, bool* missing = nullptr);

// Creates the folder and all missing parents (permissions from the umask).
bool CreateFolders(const std::string& folder, std::string* error = nullptr);

}  // namespace keyvane
