#pragma once

// The per-user folders that stand in for the Windows ones: the documents folder, and the
// per-user copies of files that the utility changes next to its executable. The shipped files are
// never written, so an installed copy under /usr works; a user's changes live in a copy under the
// configuration folder that is read in preference to the shipped file.
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace keyvane {

// The user's documents folder, ending in '/': XDG_DOCUMENTS_DIR from
// $XDG_CONFIG_HOME/user-dirs.dirs ("$HOME/..." or an absolute path in double quotes, the last
// such line counting), else $HOME/Documents/.
std::string DocumentsFolder(const Environment& env);

// The value of the documents line of a user-dirs.dirs text, resolved against home; empty when the
// text holds no valid documents line.
std::string DocumentsFolderFromUserDirs(std::string_view userDirsText, std::string_view home);

// $XDG_CONFIG_HOME/keyvane/Skins/: per-user copies of the files of the shipped Skins folder.
std::string UserSkinFolder(const Environment& env);

// The file to read: the per-user copy when it is a regular file, else the shipped file.
std::string PathToRead(const std::string& userCopy, const std::string& shippedFile);

// Makes the per-user copy ready to be written and returns true: creates its folders and, when the
// copy does not exist yet, starts it as a copy of the shipped file (when there is one), so that
// writing one key keeps every other key of the shipped file. False (with a reason) on failure.
bool PrepareUserCopy(const std::string& userCopy, const std::string& shippedFile,
                     std::string* error = nullptr);

}  // namespace keyvane
