#pragma once

// CIniFile: access to one ini file (a skin file, the main skin's captions). Reads come from a
// parsed copy of the file that is read again only when the file on disk changes, so a window that
// places hundreds of controls reads its skin file once.
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/ini_document.h"

namespace keyvane {

// Values read through CIniFile are cut to 2046 UTF-16 code units (a 2047-unit buffer).
inline constexpr std::size_t kIniFileValueCapacity = 2047;

class CIniFile {
 public:
  CIniFile() = default;
  explicit CIniFile(std::string path) : path_(std::move(path)) {}

  void SetPath(std::string path);
  const std::string& path() const { return path_; }

  // The value of key in section, or defaultValue when missing; nothing when that is empty.
  std::optional<std::string> GetString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue = {}) const;
  // Changes one line of the file (see WritePrivateProfileString); false when it cannot be saved.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                   std::string* error = nullptr);

  // The parsed file as it is on disk now. Not for use from several threads at once.
  const IniDocument& Document() const;

 private:
  struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    bool operator==(const FileIdentity& o) const {
      return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
             modifiedNs == o.modifiedNs;
    }
  };
  static FileIdentity IdentityOf(const std::string& path);

  std::string path_;
  mutable IniDocument document_;
  mutable std::optional<FileIdentity> loadedIdentity_;  // nothing: not read yet
};

}  // namespace keyvane
