#include "keyboard_data/profile_store.h"

#include <sys/stat.h>

#include <cstring>
#include <new>
#include <vector>

#include "device/device_commands.h"
#include "keyboard_data/file_writer.h"
#include "keyboard_data/macro_area.h"
#include "keyboard_data/profile_set.h"
#include "platform/file_replace.h"
#include "platform/outside_file.h"
#include "shell/app_paths.h"
#include "shell/language_texts.h"
#include "shell/prompt.h"
#include "shell/safe_format.h"

namespace keyvane {
namespace {

constexpr const char* kFolderName = "Vexa_Keyboard";
constexpr const char* kWorkingFileName = "$Profile0";

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The bytes a file must hold for what its header describes: image, macro area and string area.
unsigned long long DescribedSize(const ProfileImageHeader& header) {
  return kImageSize + static_cast<unsigned long long>(header.macroCount) * sizeof(MacroRecord) + header.stringBytes;
}

// Every rule a profile file header must meet, in the order they are checked.
bool HeaderIsValid(const ProfileImageHeader& header, unsigned long long fileSize) {
  const unsigned long long expectedTotal = DescribedSize(header);
  return header.magic == kImageMagic && header.headerSize == kImageHeaderSize &&
         header.three == kImageHeaderThree && header.version == kImageVersion &&
         header.totalSize >= kImageSize && header.recordCount == kRecordCount &&
         header.macroCount <= kMaxMacros && header.flag < 2 && header.totalSize == expectedTotal &&
         header.checksum == HeaderChecksum(header) &&
         // A file cut short of its own total would load with missing macros or texts.
         fileSize >= expectedTotal;
}

bool SizeCanBeValid(unsigned long long fileSize) { return fileSize >= kImageSize && fileSize <= 0xFFFFFFFFull; }

FileCheck JudgeHeader(const ProfileImageHeader& header, unsigned long long fileSize, const std::string& name,
                      Prompt& prompt, const LanguageTexts& texts) {
  if (HeaderIsValid(header, fileSize)) return FileCheck::kValid;
  prompt.Message(FormatWithText(texts.Get("PROFILE_FORMAT_ERROR"), name));
  return FileCheck::kInvalid;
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
  const size_t size = MacroAreaBytesToRead(header, capacity);
  if (size == 0) return true;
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
  // Only the header is read: the checks never need more, whatever size the file claims or has.
  const OutsideFile file(path);
  if (file.state() == ReadOutcome::kMissing || file.state() == ReadOutcome::kNotRegular) return FileCheck::kInvalid;
  if (file.state() != ReadOutcome::kRead) return FileCheck::kUnreadable;
  if (!SizeCanBeValid(file.size())) return FileCheck::kInvalid;
  ProfileImageHeader header{};
  if (!file.ReadAt(0, &header, sizeof(header))) return FileCheck::kUnreadable;
  return JudgeHeader(header, file.size(), path, prompt, texts);
}

FileCheck ValidateProfileBytes(std::string_view bytes, const std::string& name, Prompt& prompt,
                         const LanguageTexts& texts) {
  if (!SizeCanBeValid(bytes.size())) return FileCheck::kInvalid;
  ProfileImageHeader header{};
  std::memcpy(&header, bytes.data(), sizeof(header));
  return JudgeHeader(header, bytes.size(), name, prompt, texts);
}

bool ReadProfileFile(const std::string& path, std::string& bytes) {
  const OutsideFile file(path);
  if (file.state() != ReadOutcome::kRead || file.size() < kImageSize) return false;
  ProfileImageHeader header{};
  if (!file.ReadAt(0, &header, sizeof(header))) return false;
  // The working file is trusted to be ours, but its counts still decide how much is read: never
  // more than the file holds, nor more than a profile file can describe.
  const unsigned long long needed = DescribedSize(header);
  if (header.macroCount > kMaxMacros || needed > file.size() || needed > 0xFFFFFFFFull) return false;
  try {
    bytes.resize(static_cast<size_t>(needed));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return file.ReadAt(0, bytes.data(), bytes.size());
}

bool LoadFile(const std::string& path, ProfileSet& target) {
  std::string bytes;
  return ReadProfileFile(path, bytes) && LoadProfileBytes(bytes, target);
}

bool LoadProfileBytes(std::string_view bytes, ProfileSet& target) {
  if (bytes.size() < kImageSize) return false;
  // Everything that can fail (a check, an allocation) is done aside; the target then takes the
  // pieces by swaps and moves, so a failed load leaves it as it was.
  std::unique_ptr<ProfileImage> image;
  std::vector<MacroRecord> macros;
  std::vector<AreaText> texts;
  try {
    image = std::make_unique<ProfileImage>();
    std::memcpy(image.get(), bytes.data(), kImageSize);
    const ProfileImageHeader& header = image->header;
    if (header.macroCount > kMaxMacros || bytes.size() < DescribedSize(header)) return false;

    macros.resize(header.macroCount);
    const size_t macroBytes = macros.size() * sizeof(MacroRecord);
    if (macroBytes != 0) std::memcpy(macros.data(), bytes.data() + kImageSize, macroBytes);
    for (MacroRecord& macro : macros) {
      if (macro.actionCount > kMaxMacroActions) return false;
      macro.name[kMacroNameUnits - 1] = u'\0';
    }
    const auto* strings = reinterpret_cast<const uint8_t*>(bytes.data()) + kImageSize + macroBytes;
    texts = ReadStringArea(*image, strings, header.stringBytes);
    if (target.strings.size() != kStringSlotCount) target.strings.resize(kStringSlotCount);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::swap(target.image, image);
  std::swap(target.macros, macros);
  ReplaceTexts(target, texts);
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

bool ReadKeyboardProfile(DeviceLink& link, const DefaultKeyTable& factory, const KeyboardFacts& facts,
                         const LanguageTexts& texts, std::string& bytes) {
  if (facts.activeProfile < 0 || facts.activeProfile > 3) return false;
  const KeyboardGeometry geometry = link.Geometry();
  const int tableSize = geometry.keyTableSize;
  const int keyCount = geometry.keyCount;
  if (tableSize < 0 || tableSize > 512) return false;  // no keyboard has a larger key table

  uint8_t tables[kProfileCount][512] = {};
  for (int profile = 0; profile < kProfileCount; ++profile) {
    if (ReadKeyTable(link, profile, tables[profile]) != DeviceResult::kOk) return false;
  }
  std::vector<MacroRecord> macros;
  try {
    if (!ReadKeyboardMacros(link, facts.macroCapacity, texts, macros)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return KeyboardProfileBytes(tables, tableSize, keyCount, factory, macros, bytes);
}

KeyboardCopy ReadKeyboardIntoFile(const std::string& path, DeviceLink& link, const DefaultKeyTable& factory,
                                  const KeyboardFacts& facts, const LanguageTexts& texts, FileWriter& writer) {
  std::string bytes;
  if (!ReadKeyboardProfile(link, factory, facts, texts, bytes)) return KeyboardCopy::kKeyboardNotReadable;
  return WriteProfileBytes(writer, path, bytes) ? KeyboardCopy::kWritten : KeyboardCopy::kFileNotWritten;
}

size_t MacroAreaBytesToRead(const uint8_t header[kMacroAreaHeaderSize], uint32_t capacity) {
  const size_t magic = header[0] | (header[1] << 8);
  const size_t size = header[2] | (header[3] << 8);
  if (magic != kMacroAreaMagic) return 0;  // an empty or never-written area
  // A size the keyboard cannot hold is corruption: read nothing rather than past its area.
  if (size < kMacroAreaHeaderSize || (capacity != 0 && size > capacity)) return 0;
  return size;
}

bool KeyboardProfileBytes(const uint8_t tables[kProfileCount][512], int tableSize, int keyCount,
                          const DefaultKeyTable& factory, const std::vector<MacroRecord>& macros, std::string& bytes) {
  std::unique_ptr<ProfileImage> image = CreateDefaultImage();
  if (!image) return false;
  WriteImageHeader(*image, macros.size(), 0, 0);
  for (int profile = 0; profile < kProfileCount; ++profile) {
    DecodeKeyTable(tables[profile], tableSize, factory, keyCount, *image, profile);
  }
  return JoinPieces({{image.get(), kImageSize}, {macros.data(), macros.size() * sizeof(MacroRecord)}}, bytes);
}

}  // namespace keyvane
