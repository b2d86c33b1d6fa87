/*
 * Finds the user's documents and skin folders and chooses between a per-user copy and a shipped
 * file. DocumentsFolder reads user-dirs.dirs through ReadOutsideFile and passes its text to
 * DocumentsFolderFromUserDirs, which checks each line with ParseDocumentsLine; when anything
 * fails, it falls back to home plus "/Documents". PathToRead and PrepareUserCopy work as a pair:
 * before a write, the copy gets its folders and is seeded from the shipped file, and reads prefer
 * the copy once it is a regular file.
 */
#include "platform/user_folders.h"

#include <sys/stat.h>

#include "platform/file_replace.h"
#include "platform/ini_document.h"
#include "platform/outside_file.h"

namespace keyvane {
namespace {

constexpr std::string_view kBlanks = " \t";
// user-dirs.dirs names a handful of folders; a larger one is not that file.
constexpr std::size_t kUserDirsLimit = 64 * 1024;

bool Exists(const std::string& path) {
  struct stat info {};
  // Anything but a folder counts, a FIFO or device included, so PrepareUserCopy leaves such a path
  // as it is instead of seeding it.
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string WithTrailingSlash(std::string folder) {
  // "/home/a/Docs" becomes "/home/a/Docs/"; an empty folder becomes "/".
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// One "XDG_DOCUMENTS_DIR=..." line; empty when the line is something else or malformed.
std::string ParseDocumentsLine(std::string_view line, std::string_view home) {
  constexpr std::string_view kName = "XDG_DOCUMENTS_DIR";
  // Trims the view in place, so blanks are allowed before the name, around '=' and before the
  // opening quote.
  auto skipBlanks = [&line] {
    const auto first = line.find_first_not_of(kBlanks);
    line.remove_prefix(first == std::string_view::npos ? line.size() : first);
  };
  skipBlanks();
  // A longer name such as "XDG_DOCUMENTS_DIRX" passes this prefix test but fails at the '=' check.
  if (line.substr(0, kName.size()) != kName) return {};
  line.remove_prefix(kName.size());
  skipBlanks();
  if (line.empty() || line.front() != '=') return {};
  line.remove_prefix(1);
  skipBlanks();
  if (line.empty() || line.front() != '"') return {};
  line.remove_prefix(1);

  std::string path;
  constexpr std::string_view kHome = "$HOME";
  // $HOME counts only as a whole word: "$HOMEX/a" takes the else branch and is refused because it
  // does not start with '/'.
  if (line.substr(0, kHome.size()) == kHome &&
      (line.size() == kHome.size() || line[kHome.size()] == '/' || line[kHome.size()] == '"')) {
    // With home "/home/a", the value "$HOME/Documents" gives "/home/a/Documents".
    path = std::string(home);
    line.remove_prefix(kHome.size());
  } else if (line.empty() || line.front() != '/') {
    return {};  // only home-relative and absolute paths are valid
  }
  // Up to the closing quote; a backslash takes the next character literally.
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Anything after the closing quote is ignored.
    if (line[i] == '"') return path;
    // A backslash as the last character is kept as itself, and the line then fails for lack of a
    // closing quote.
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    path += line[i];
  }
  return {};  // no closing quote
}

}  // namespace

std::string DocumentsFolderFromUserDirs(std::string_view userDirsText, std::string_view home) {
  std::string found;
  while (!userDirsText.empty()) {
    const auto end = userDirsText.find('\n');
    const std::string_view line = userDirsText.substr(0, end);
    // A last line without a newline is still parsed.
    userDirsText.remove_prefix(end == std::string_view::npos ? userDirsText.size() : end + 1);
    std::string path = ParseDocumentsLine(line, home);
    // A later valid line replaces an earlier one; invalid lines never clear a value already found.
    if (!path.empty()) found = std::move(path);
  }
  return found;
}

std::string DocumentsFolder(const Environment& env) {
  std::string text;
  std::string home = env.home;
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  // A missing, oversized or unreadable file falls through to the default.
  if (ReadOutsideFile(env.ConfigHome() + "/user-dirs.dirs", kUserDirsLimit, text) == ReadOutcome::kRead) {
    std::string folder = DocumentsFolderFromUserDirs(text, home);
    if (!folder.empty()) return WithTrailingSlash(std::move(folder));
  }
  return WithTrailingSlash(home + "/Documents");
}

std::string UserSkinFolder(const Environment& env) { return env.ConfigHome() + "/keyvane/Skins/"; }

std::string PathToRead(const std::string& userCopy, const std::string& shippedFile) {
  // A user copy that is no regular file (a FIFO, a device) could never be read: the shipped file is.
  return IsRegularFile(userCopy) ? userCopy : shippedFile;
}

bool PrepareUserCopy(const std::string& userCopy, const std::string& shippedFile,
                     std::string* error) {
  if (!CreateFolders(FolderOf(userCopy), error)) return false;
  // An existing copy is never overwritten; when there is no shipped file, only the folders are
  // made.
  if (Exists(userCopy) || !Exists(shippedFile)) return true;
  std::string bytes;
  // A shipped file larger than kIniFileLimit fails here, and no copy is written.
  if (ReadOutsideFile(shippedFile, kIniFileLimit, bytes) != ReadOutcome::kRead) {
    if (error) *error = "cannot read '" + shippedFile + "'";
    return false;
  }
  return ReplaceFileContents(userCopy, bytes, error);
}

}  // namespace keyvane
