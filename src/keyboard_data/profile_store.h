#pragma once

// Profile files: the image, the macro area and the string area one after the other. The working
// file ("$Profile0" in the "Vexa_Keyboard" folder of the documents folder) holds the working set
// between runs; ".fwc" files in the same folder are the user's exported profiles.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace keyvane {

struct AppPaths;
struct DefaultKeyTable;
struct DeviceLink;
struct ProfileSet;
class FileWriter;
class LanguageTexts;
class Prompt;
struct MacroRecord;

// What checking a profile file found; the values are the profile store's own codes.
enum class [[nodiscard]] FileCheck : int {
  kValid = 1,
  kInvalid = 0,  // missing, too short or a bad header
  kUnreadable = -2,
  kNoMemory = -3,
};

// The "Vexa_Keyboard" folder (no trailing '/'), created when missing.
std::string ProfileFolder(const AppPaths& paths);
// The one working file, whatever the profile.
std::string WorkingFilePath(const AppPaths& paths, int profile = 0);

bool CreateDefaultFile(const std::string& path, uint8_t flag, FileWriter& writer);
// A fresh image becomes the working image; no file is written. False when memory runs out.
bool CreateDefaultWorking(ProfileSet& working);
// An invalid header also shows the format message.
FileCheck ValidateFile(const std::string& path, Prompt& prompt, const LanguageTexts& texts);
// The same checks on a whole file's bytes held in memory; `name` goes into the message.
FileCheck ValidateProfileBytes(std::string_view bytes, const std::string& name, Prompt& prompt,
                               const LanguageTexts& texts);
// Reads image, macros and texts into a fresh set and swaps it into `target` only when every part
// was read and every count and offset proved sound; on failure `target` is unchanged. The caller
// holds the target's lock. Only a regular file is read, and only as much of it as its header
// describes.
bool LoadFile(const std::string& path, ProfileSet& target);
// What LoadFile reads: the bytes the file's header describes (image, macros and texts); false when
// the file is no regular file, cannot be read, or is shorter than its header says.
bool ReadProfileFile(const std::string& path, std::string& bytes);
// The same from a file's bytes held in memory.
bool LoadProfileBytes(std::string_view bytes, ProfileSet& target);
// What a save of `set` writes: the image with its header rewritten from the counts, the macro area
// and the string area (whose offsets go into the records). The caller holds the set's lock.
bool ProfileFileBytes(ProfileSet& set, std::string& bytes);
// The working file is made only from the keyboard; saves replace it but never create it.
bool WorkingFileExists(const AppPaths& paths);
// Writes the working set to the working file; a missing working file is not created here.
bool SaveWorking(ProfileSet& working, bool takeLock, const AppPaths& paths, FileWriter& writer);
bool SaveWorkingAs(ProfileSet& working, bool takeLock, const std::string& path, FileWriter& writer);

// What copying the keyboard into a file needs to know of it besides the link.
struct KeyboardFacts {
  int activeProfile = -1;      // 0–2, -1 when unknown
  uint32_t macroCapacity = 0;  // bytes of the keyboard's macro area, 0 when unknown
};

// What copying the keyboard into a file came to.
enum class [[nodiscard]] KeyboardCopy {
  kWritten,
  kKeyboardNotReadable,  // no active profile known, or a key table or the macro area did not come
  kFileNotWritten,       // the keyboard was read, but the file could not be written
};

// The keyboard's three key tables and its macro area, decoded into a profile file's bytes; false
// when the keyboard could not be read (or memory ran out).
bool ReadKeyboardProfile(DeviceLink& link, const DefaultKeyTable& factory, const KeyboardFacts& facts,
                         const LanguageTexts& texts, std::string& bytes);
// The same, written as a profile file.
KeyboardCopy ReadKeyboardIntoFile(const std::string& path, DeviceLink& link, const DefaultKeyTable& factory,
                          const KeyboardFacts& facts, const LanguageTexts& texts, FileWriter& writer);

// How much of the keyboard's macro area to read after its 16-byte header: the size the header
// states, or 0 when the area holds no macros (no magic) or states a size it cannot hold.
size_t MacroAreaBytesToRead(const uint8_t header[16], uint32_t capacity);
// The profile file a copy of the keyboard makes from what was read of it: the three key tables
// (each `tableSize` bytes, 512 at most) decoded against the factory table, and the macros.
bool KeyboardProfileBytes(const uint8_t tables[3][512], int tableSize, int keyCount, const DefaultKeyTable& factory,
                          const std::vector<MacroRecord>& macros, std::string& bytes);

}  // namespace keyvane
