#pragma once

// The in-memory profile image: what every key does in each profile. Its bytes are also the first
// 32832 bytes of every profile file, so the records are laid out exactly as stored (little-endian,
// no padding) and are read and written as whole buffers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "device/device_info.h"
#include "keyboard_data/device_key_entry.h"

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "profile records are stored as little-endian memory images"
#endif

namespace keyvane {

struct MacroRecord;

constexpr int kBankCount = 4;         // banks of the image: the fourth is carried along
constexpr int kRecordsPerBank = 512;
constexpr int kRecordCount = kBankCount * kRecordsPerBank;
constexpr int kExtraButtonRecord = 256;  // records 256–273 of a bank: the view's extra buttons
constexpr uint16_t kImageMagic = 0x4446;
constexpr uint16_t kImageVersion = 1;
constexpr uint16_t kImageHeaderSize = 32;
constexpr uint16_t kImageHeaderThree = 3;  // bytes 4–5 of every header; meaning unknown, kept
constexpr size_t kMaxMacros = 100;

enum class AssignmentKind : uint16_t {
  kDefault = 0,
  kDisabled = 1,
  kSingleKey = 2,
  kProgramLaunch = 3,
  kMacro = 4,
  kMacroStop = 5,
  kTextBlock = 6,
  kMedia = 7,
  kKeyboardFunction = 8,
};

struct ProfileImageHeader {
  uint16_t magic;
  uint16_t headerSize;
  uint16_t three;
  uint16_t version;
  uint32_t totalSize;  // image + macro area + string area
  uint16_t recordCount;
  uint16_t macroCount;
  uint32_t stringBytes;
  uint32_t reserved1;
  uint32_t reserved2;
  uint16_t reserved3;
  uint8_t flag;
  uint8_t checksum;  // 8-bit sum of bytes 0–30
};

struct KeyAssignment {
  uint16_t kind;
  uint16_t extra;       // extra-button code (records 256–273) or a macro's cycle count; never sent
  uint32_t value;       // key code, macro id, media or function index, or string-area offset
  uint32_t colourFlag;  // colour-keys mode of the keyboard view; never sent
  uint32_t reserved;
};

struct ProfileImage {
  ProfileImageHeader header;
  uint8_t deviceBlock[32];
  KeyAssignment records[kRecordCount];
};

static_assert(sizeof(ProfileImageHeader) == 32, "header is 32 bytes");
static_assert(offsetof(ProfileImageHeader, totalSize) == 8 && offsetof(ProfileImageHeader, flag) == 30,
              "header fields at their stored offsets");
static_assert(sizeof(KeyAssignment) == 16, "key assignment is 16 bytes");
static_assert(sizeof(ProfileImage) == 32832, "profile image is 32832 bytes");
static_assert(offsetof(ProfileImage, records) == 64, "records follow the device block");

constexpr size_t kImageSize = sizeof(ProfileImage);

constexpr int RecordIndex(int profile, int keyIndex) { return profile * kRecordsPerBank + keyIndex; }

// The keyboard's factory key table: 3-byte entries in the keyboard's key order, then zeros.
struct DefaultKeyTable {
  DefaultKeyTable();  // the built-in table of the first model
  std::array<uint8_t, 512> bytes{};
  DeviceKeyEntry EntryAt(int position) const;
};

uint8_t HeaderChecksum(const ProfileImageHeader& header);
// Rewrites every header field from the counts, with a fresh checksum.
void WriteImageHeader(ProfileImage& image, size_t macroCount, uint32_t stringBytes, uint8_t flag);
// Clears the bank's records and sets its extra-button codes.
void ResetBank(ProfileImage& image, int bank);
// A fresh image: header with no macros and no texts, the device block, every record zero and the
// extra-button codes of bank 0. Null only when memory runs out.
std::unique_ptr<ProfileImage> CreateDefaultImage(uint8_t flag = 0);

// The keyboard entry a record becomes in the download. `macros` is the macro area whose positions
// the keyboard knows.
DeviceKeyEntry EncodeEntry(const KeyAssignment& record, const DeviceKeyEntry& factory,
                           const std::vector<MacroRecord>& macros);
// Kind and value of a keyboard entry read back, measured against the key's factory entry.
std::pair<AssignmentKind, uint32_t> DecodeEntry(const DeviceKeyEntry& keyboard,
                                                const DeviceKeyEntry& factory);

// Key index of key position j: its factory entry decoded to a key code; -1 when the position
// cannot be assigned.
int KeyIndexOfPosition(const DefaultKeyTable& factory, int position);

// One profile's key table for the keyboard, `tableSize` bytes (at most 512) in `out`.
void EncodeKeyTable(const ProfileImage& image, int profile, const DefaultKeyTable& factory,
                    int keyCount, int tableSize, const std::vector<MacroRecord>& macros,
                    uint8_t out[512]);
// A keyboard key table decoded into one bank (cleared first, extra-button codes set).
void DecodeKeyTable(const uint8_t* table, int tableSize, const DefaultKeyTable& factory, int keyCount,
                    ProfileImage& image, int bank);

}  // namespace keyvane
