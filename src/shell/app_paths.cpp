#include "shell/app_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/settings_store.h"
#include "platform/user_folders.h"

namespace keyvane {
namespace {

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder holding the shipped data folder `name`: the executable's own folder when the data is
// there (a build tree, or a copy unpacked anywhere), else <prefix>/share/keyvane/ when an install
// put it there, else the executable's folder again so that messages name the expected place. The
// installed data is only ever read: per-user changes go to the configuration folder.
std::string DataFolderOf(const std::string& appFolder, const std::string& name) {
  if (IsFolder(appFolder + name)) return appFolder;
  const auto parentEnd = appFolder.rfind('/', appFolder.size() >= 2 ? appFolder.size() - 2 : 0);
  if (parentEnd == std::string::npos) return appFolder;
  const std::string installed = appFolder.substr(0, parentEnd + 1) + "share/keyvane/";
  return IsFolder(installed + name) ? installed : appFolder;
}

// The runtime folder is the user's own and emptied at logout; without one, the configuration folder
// is the next place only this user writes to.
std::string KeyboardLockFile(const Environment& env, const std::string& userSkinFolder) {
  if (!env.xdgRuntimeDir.empty() && env.xdgRuntimeDir.front() == '/') {
    std::string folder = env.xdgRuntimeDir;
    if (folder.back() != '/') folder += '/';
    return folder + "keyvane/keyboard.lock";
  }
  // userSkinFolder is <config>/keyvane/Skins/.
  const size_t skins = userSkinFolder.rfind("Skins/");
  return userSkinFolder.substr(0, skins == std::string::npos ? userSkinFolder.size() : skins) + "keyboard.lock";
}

}  // namespace

AppPaths BuildAppPaths(std::string_view programFile, const Environment& env) {
  AppPaths p;
  p.programFile = std::string(programFile);
  const auto slash = programFile.rfind('/');
  p.programName =
      std::string(slash == std::string_view::npos ? programFile : programFile.substr(slash + 1));
  p.appFolder =
      slash == std::string_view::npos ? "./" : std::string(programFile.substr(0, slash + 1));
  p.helpFolder = DataFolderOf(p.appFolder, "Help") + "Help/";
  p.skinFolder = DataFolderOf(p.appFolder, "Skins") + "Skins/";
  p.mainSkinFile = p.skinFolder + "Main.ini";
  p.userColourPrefix = p.skinFolder + "UserDengColor_";
  p.profileSkinFile = p.skinFolder + "Profile.ini";
  p.profileSkinFolder = p.skinFolder;
  p.updateSkinFile = p.skinFolder + "UpdateDlg.ini";
  p.updateSkinFolder = p.skinFolder;
  p.packageFolder = DataFolderOf(p.appFolder, "Package") + "Package";
  p.compositeSkinFile = p.skinFolder + "Composite.ini";
  p.compositeSkinFolder = p.skinFolder;
  p.daemonExecutable = p.appFolder + "Kelvard.exe";
  p.languageFile = p.skinFolder + "language.ini";

  p.documentsFolder = DocumentsFolder(env);
  p.userSkinFolder = UserSkinFolder(env);
  p.settingsFile = SettingsFilePath(env, p.programName);
  p.keyboardLockFile = KeyboardLockFile(env, p.userSkinFolder);
  return p;
}

std::optional<AppPaths> BuildAppPathsForThisProgram(const Environment& env) {
  // The link's length is not known in advance: grow the buffer until the whole path fits.
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < buffer.size()) {
      std::string path(buffer.data(), static_cast<std::size_t>(length));
      // An executable replaced while running (an update) still names its own folder.
      constexpr std::string_view kDeleted = " (deleted)";
      if (path.size() > kDeleted.size() &&
          path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0) {
        path.resize(path.size() - kDeleted.size());
      }
      return BuildAppPaths(path, env);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string UserCopyOf(const AppPaths& paths, std::string_view shippedFile) {
  const auto slash = shippedFile.rfind('/');
  return paths.userSkinFolder +
         std::string(slash == std::string_view::npos ? shippedFile : shippedFile.substr(slash + 1));
}

}  // namespace keyvane
