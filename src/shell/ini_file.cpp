#include "shell/ini_file.h"

#include <sys/stat.h>

#include "platform/ini.h"

namespace keyvane {

void CIniFile::SetPath(std::string path) {
  path_ = std::move(path);
  loadedIdentity_.reset();
}

CIniFile::FileIdentity CIniFile::IdentityOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return {};
  return {true, info.st_dev, info.st_ino, info.st_size,
          static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

const IniDocument& CIniFile::Document() const {
  // Saves replace the file by renaming a new one over it, so any change gives a new inode as well
  // as a new time stamp; an edit in place shows in the time stamp or the size.
  const FileIdentity now = IdentityOf(path_);
  if (!loadedIdentity_ || !(*loadedIdentity_ == now)) {
    document_ = IniDocument::Load(path_);
    loadedIdentity_ = now;
  }
  return document_;
}

std::optional<std::string> CIniFile::GetString(std::string_view section, std::string_view key,
                                               std::string_view defaultValue) const {
  std::string value = Document().GetString(section, key, defaultValue, kIniFileValueCapacity);
  if (value.empty()) return std::nullopt;
  return value;
}

bool CIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value,
                           std::string* error) {
  loadedIdentity_.reset();
  return WritePrivateProfileString(section, key, value, path_, error);
}

}  // namespace keyvane
