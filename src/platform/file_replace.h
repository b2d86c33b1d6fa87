#pragma once

// Saving a file so that a failure never loses the previous contents: the new bytes go to a
// temporary file in the same folder, are flushed to disk, and only then renamed over the target.
// Temporary files are named after their target plus ".tmp-" and eight hex digits; those that
// saves cut short left behind are removed by the next save of the same file.
#include <string>
#include <string_view>

namespace keyvane {

// Replaces (or creates) the file at path with bytes. On failure returns false, leaves any
// previous file untouched, removes the temporary file and, when error is given, says why.
// A replaced file keeps its permission bits and, where the process may set it, its owner. For the
// files the system keeps itself: a symbolic link at path is replaced by the file, never followed,
// so a planted link cannot make a save (perhaps run as root) overwrite the file it points to.
bool ReplaceFileContents(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

// Writes a file the user named as an output. An existing path that is not a regular file (a
// FIFO, a terminal, /dev/null, /dev/stdout) is written in place, as a shell redirection would;
// anything else is replaced as above, through any symbolic links the user's path holds.
bool WriteOutputFile(const std::string& path, std::string_view bytes,
                     std::string* error = nullptr);

// Creates the folder and all missing parents (permissions from the umask).
bool CreateFolders(const std::string& folder, std::string* error = nullptr);

}  // namespace keyvane
