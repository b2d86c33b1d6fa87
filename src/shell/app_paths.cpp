#include "shell/app_paths.h"

#include <unistd.h>

#include <vector>

#include "platform/settings_store.h"
#include "platform/user_folders.h"

namespace keyvane {

AppPaths BuildAppPaths(std::string_view programFile, const Environment& env) {
  AppPaths p;
  p.programFile = std::string(programFile);
  const auto slash = programFile.rfind('/');
  p.programName =
      std::string(slash == std::string_view::npos ? programFile : programFile.substr(slash + 1));
  p.appFolder =
      slash == std::string_view::npos ? "./" : std::string(programFile.substr(0, slash + 1));
  p.helpFolder = p.appFolder + "Help/";
  p.mainSkinFile = p.appFolder + "Skins/Main.ini";
  p.skinFolder = p.appFolder + "Skins/";
  p.userColourPrefix = p.appFolder + "Skins/UserDengColor_";
  p.profileSkinFile = p.appFolder + "Skins/Profile.ini";
  p.profileSkinFolder = p.skinFolder;
  p.updateSkinFile = p.appFolder + "Skins/UpdateDlg.ini";
  p.updateSkinFolder = p.skinFolder;
  p.packageFolder = p.appFolder + "Package";
  p.compositeSkinFile = p.appFolder + "Skins/Composite.ini";
  p.compositeSkinFolder = p.skinFolder;
  p.daemonExecutable = p.appFolder + "Kelvard.exe";
  p.languageFile = p.appFolder + "Skins/language.ini";

  p.documentsFolder = DocumentsFolder(env);
  p.userSkinFolder = UserSkinFolder(env);
  p.settingsFile = SettingsFilePath(env, p.programName);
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
