// Key tables read back from a keyboard, measured against a factory table that may be just as odd:
// the first byte picks the model and the bank, then come the keyboard's table and, when the input
// is long enough, the factory table (otherwise the built-in one).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "device/accepted_keyboards.h"
#include "fuzz_support.h"
#include "keyboard_data/macro_record.h"
#include "keyboard_data/profile_image.h"

using namespace keyvane;
using keyvane::fuzz::InputReader;
using keyvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputReader input(data, size);
  const uint8_t choice = input.Byte();
  const KeyboardModel& model = kAcceptedKeyboards[choice % 2];
  const int bank = (choice >> 1) % kBankCount;

  uint8_t table[512] = {};
  const std::string_view tableBytes = input.Bytes(sizeof(table));
  std::copy(tableBytes.begin(), tableBytes.end(), table);
  DefaultKeyTable factory;
  const std::string_view factoryBytes = input.Bytes(factory.bytes.size());
  if (!factoryBytes.empty()) {
    factory.bytes.fill(0);
    std::copy(factoryBytes.begin(), factoryBytes.end(), factory.bytes.begin());
  }

  for (int position = 0; position < model.keyCount; ++position) {
    DeviceKeyEntry entry;
    std::memcpy(entry.bytes, table + position * 3, 3);
    (void)DecodeEntry(entry, factory.EntryAt(position));
    (void)KeyIndexOfPosition(factory, position);
  }

  std::unique_ptr<ProfileImage> image = CreateDefaultImage();
  Require(image != nullptr);
  DecodeKeyTable(table, model.keyTableSize, factory, model.keyCount, *image, bank);
  // Banks the keyboard table was not decoded into keep their fresh content.
  const std::unique_ptr<ProfileImage> fresh = CreateDefaultImage();
  for (int other = 0; other < kBankCount; ++other) {
    if (other == bank) continue;
    Require(std::memcmp(image->records + RecordIndex(other, 0), fresh->records + RecordIndex(other, 0),
                        sizeof(KeyAssignment) * kRecordsPerBank) == 0);
  }

  // What was decoded goes back out as a table the keyboard would be sent.
  if (bank < kProfileCount) {
    uint8_t out[512];
    const std::vector<MacroRecord> noMacros;
    EncodeKeyTable(*image, bank, factory, model.keyCount, model.keyTableSize, noMacros, out);
  }
  return 0;
}
