#include "keyboard_data/profile_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "device/device_commands.h"
#include "keyboard_data/file_writer.h"
#include "keyboard_data/macro_area.h"
#include "keyboard_data/profile_set.h"
#include "platform/file_replace.h"
#include "shell/app_paths.h"
#include "shell/language_texts.h"
#include "shell/prompt.h"
#include "shell/safe_format.h"

namespace keyvane {
namespace {

constexpr const char* kFolderName = "Vexa_Keyboard";
constexpr const char* kWorkingFileName = "$Profile0";

// A read-only descriptor closed on every path out.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~ReadOnlyFile() {
    if (fd_ >= 0) close(fd_);  // read-only: nothing to lose on close
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Size of a regular file, or -1.
  long long Size() const {
    struct stat info {};
    if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<long long>(info.st_size);
  }
  // Reads exactly `size` bytes; false at the end of the file or on an error.
  bool ReadExactly(void* buffer, size_t size) {
    auto* at = static_cast<uint8_t*>(buffer);
    while (size > 0) {
      const ssize_t got = read(fd_, at, size);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      at += got;
      size -= static_cast<size_t>(got);
    }
    return true;
  }

 private:
  int fd_;
};

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Every rule a profile file header must meet, in the order they are checked.
bool HeaderIsValid(const ProfileImageHeader& header, long long fileSize) {
  const unsigned long long expectedTotal =
      static_cast<unsigned long long>(header.macroCount) * sizeof(MacroRecord) + header.stringBytes + kImageSize;
  return header.magic == kImageMagic && header.headerSize == kImageHeaderSize &&
         header.three == kImageHeaderThree && header.version == kImageVersion &&
         header.totalSize >= kImageSize && header.recordCount == kRecordCount &&
         header.macroCount <= kMaxMacros && header.flag < 2 && header.totalSize == expectedTotal &&
         header.checksum == HeaderChecksum(header) &&
         // A file cut short of its own total would load with missing macros or texts.
         static_cast<unsigned long long>(fileSize) >= expectedTotal;
}

bool SaveSet(ProfileSet& working, const std::string& path, FileWriter& writer) {
  std::string bytes;
  return ProfileFileBytes(working, bytes) && WriteProfileBytes(writer, path, bytes);
}

// The keyboard's macro area, or an empty list when it holds none. False when a read fails.
bool ReadKeyboardMacros(DeviceLink& link, uint32_t capacity, const LanguageTexts& texts,
                        std::vector<MacroRecord>& macros) {
  macros.clear();
  uint8_t header[kMacroAreaHeaderSize] = {};
  if (ReadMacroArea(link, header, sizeof(header)) != DeviceResult::kOk) return false;
  const size_t magic = header[0] | (header[1] << 8);
  const size_t size = header[2] | (header[3] << 8);
  if (magic != kMacroAreaMagic) return true;  // an empty or never-written area
  // A size the keyboard cannot hold is corruption: read nothing rather than past its area.
  if (size < kMacroAreaHeaderSize || (capacity != 0 && size > capacity)) return true;
  std::vector<uint8_t> area(size);
  if (ReadMacroArea(link, area.data(), area.size()) != DeviceResult::kOk) return false;
  DecodeMacroArea(area.data(), area.size(), macros, texts);
  return true;
}

}  // namespace

std::string ProfileFolder(const AppPaths& paths) {
  std::string folder = paths.documentsFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  folder += kFolderName;
  // A folder that cannot be made shows up as a failed save or load of the files in it.
  (void)CreateFolders(folder);
  return folder;
}

std::string WorkingFilePath(const AppPaths& paths, int /*profile: one file serves every profile*/) {
  return ProfileFolder(paths) + "/" + kWorkingFileName;
}

bool CreateDefaultFile(const std::string& path, uint8_t flag, FileWriter& writer) {
  const std::unique_ptr<ProfileImage> image = CreateDefaultImage(flag);
  if (!image) return false;
  return WriteProfileFile(writer, path, {{image.get(), kImageSize}});
}

bool CreateDefaultWorking(ProfileSet& working) {
  std::lock_guard<std::recursive_mutex> hold(working.lock);
  FreeWorking(working);
  working.image = CreateDefaultImage();
  return working.image != nullptr;
}

FileCheck ValidateFile(const std::string& path, Prompt& prompt, const LanguageTexts& texts) {
  if (!FileExists(path)) return FileCheck::kInvalid;
  ReadOnlyFile file(path);
  if (!file.IsOpen()) return FileCheck::kUnreadable;
  const long long size = file.Size();
  if (size < static_cast<long long>(kImageSize) || size > 0xFFFFFFFFLL) return FileCheck::kInvalid;
  ProfileImageHeader header{};
  if (!file.ReadExactly(&header, sizeof(header))) return FileCheck::kUnreadable;
  if (HeaderIsValid(header, size)) return FileCheck::kValid;
  prompt.Message(FormatWithText(texts.Get("PROFILE_FORMAT_ERROR"), path));
  return FileCheck::kInvalid;
}

bool LoadFile(const std::string& path, ProfileSet& target) {
  ReadOnlyFile file(path);
  if (!file.IsOpen()) return false;
  const long long size = file.Size();
  if (size < static_cast<long long>(kImageSize)) return false;

  ProfileSet loaded;
  try {
    loaded.image = std::make_unique<ProfileImage>();
    if (!file.ReadExactly(loaded.image.get(), kImageSize)) return false;
    const ProfileImageHeader& header = loaded.image->header;
    // The working file is trusted to be ours, but its counts still decide how much is read.
    const unsigned long long needed =
        kImageSize + static_cast<unsigned long long>(header.macroCount) * sizeof(MacroRecord) + header.stringBytes;
    if (header.macroCount > kMaxMacros || static_cast<unsigned long long>(size) < needed) return false;

    loaded.macros.resize(header.macroCount);
    if (!file.ReadExactly(loaded.macros.data(), loaded.macros.size() * sizeof(MacroRecord))) return false;
    for (MacroRecord& macro : loaded.macros) {
      if (macro.actionCount > kMaxMacroActions) return false;
      macro.name[kMacroNameUnits - 1] = u'\0';
    }

    std::vector<uint8_t> strings(header.stringBytes);
    if (!file.ReadExactly(strings.data(), strings.size())) return false;
    LoadStringArea(loaded, strings.data(), strings.size());
  } catch (const std::bad_alloc&) {
    return false;
  }
  target.SwapContents(loaded);
  return true;
}

bool ProfileFileBytes(ProfileSet& set, std::string& bytes) {
  if (!set.image) return false;
  std::vector<uint8_t> strings;
  try {
    strings = BuildStringArea(set);
  } catch (const std::bad_alloc&) {
    return false;
  }
  WriteImageHeader(*set.image, set.MacroCount(), set.stringBytes, 0);
  return JoinPieces({{set.image.get(), kImageSize},
                     {set.macros.data(), set.macros.size() * sizeof(MacroRecord)},
                     {strings.data(), strings.size()}},
                    bytes);
}

bool WorkingFileExists(const AppPaths& paths) { return FileExists(WorkingFilePath(paths)); }

bool SaveWorking(ProfileSet& working, bool takeLock, const AppPaths& paths, FileWriter& writer) {
  std::unique_lock<std::recursive_mutex> hold(working.lock, std::defer_lock);
  if (takeLock) hold.lock();
  const std::string path = WorkingFilePath(paths);
  if (!FileExists(path)) return false;  // the working file is made only from the keyboard
  return SaveSet(working, path, writer);
}

bool SaveWorkingAs(ProfileSet& working, bool takeLock, const std::string& path, FileWriter& writer) {
  std::unique_lock<std::recursive_mutex> hold(working.lock, std::defer_lock);
  if (takeLock) hold.lock();
  return SaveSet(working, path, writer);
}

KeyboardCopy ReadKeyboardIntoFile(const std::string& path, DeviceLink& link, const DefaultKeyTable& factory,
                                  const KeyboardFacts& facts, const LanguageTexts& texts, FileWriter& writer) {
  constexpr KeyboardCopy kNotRead = KeyboardCopy::kKeyboardNotReadable;
  if (facts.activeProfile < 0 || facts.activeProfile > 3) return kNotRead;
  const KeyboardGeometry geometry = link.Geometry();
  const int tableSize = geometry.keyTableSize;
  const int keyCount = geometry.keyCount;
  if (tableSize < 0 || tableSize > 512) return kNotRead;  // no keyboard has a larger key table

  uint8_t tables[kProfileCount][512] = {};
  for (int profile = 0; profile < kProfileCount; ++profile) {
    if (ReadKeyTable(link, profile, tables[profile]) != DeviceResult::kOk) return kNotRead;
  }
  std::vector<MacroRecord> macros;
  try {
    if (!ReadKeyboardMacros(link, facts.macroCapacity, texts, macros)) return kNotRead;
  } catch (const std::bad_alloc&) {
    return kNotRead;
  }

  std::unique_ptr<ProfileImage> image = CreateDefaultImage();
  if (!image) return KeyboardCopy::kFileNotWritten;
  WriteImageHeader(*image, macros.size(), 0, 0);
  for (int profile = 0; profile < kProfileCount; ++profile) {
    DecodeKeyTable(tables[profile], tableSize, factory, keyCount, *image, profile);
  }
  const bool written = WriteProfileFile(
      writer, path, {{image.get(), kImageSize}, {macros.data(), macros.size() * sizeof(MacroRecord)}});
  return written ? KeyboardCopy::kWritten : KeyboardCopy::kFileNotWritten;
}

}  // namespace keyvane
