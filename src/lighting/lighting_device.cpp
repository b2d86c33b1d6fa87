/*
 * Moves lighting data between the keyboard and LightingState. LoadLighting comes first: it reads
 * the device info, rebuilds the effect list and entry map, reads each profile's record into
 * recordCache and decodes the active profile's record into the state's fields. The write helpers
 * check the active profile, address the block as profile × 42 + offset or the key colour block,
 * frame the write in BeginWrite/EndWrite and return only the data write's result. The panel switch
 * is kept in an INI file in the documents folder.
 */
#include "lighting/lighting_device.h"

#include <algorithm>

#include "device/device_commands.h"
#include "platform/ini.h"

namespace keyvane {

namespace {

constexpr char kPanelSection[] = "KEYCOLOR";
constexpr char kPanelKey[] = "DengCheck";
// Each record read asks for a whole command's data; only the first kLightingRecordSize bytes are
// kept.
constexpr int kReadBufferSize = static_cast<int>(kCommandDataSize);
// 18 keys × 3 bytes gives 54 bytes per chunk write.
constexpr int kKeysPerChunk = 18;

// Guards every write helper, so an out-of-range activeProfile writes nothing and returns
// kBadProfile.
bool ValidProfile(int profile) { return profile >= 0 && profile < kProfileCount; }

// documentsFolder is joined without adding a separator, so it must already end in one.
std::string PanelSettingsFile(const AppPaths& paths) { return paths.documentsFolder + "wskb.ini"; }

}  // namespace

LightingRead LoadLighting(DeviceLink& link, LightingState& state, const AppPaths& paths) {
  // Cleared first: on kNoDeviceInfo the map's count is 0, so EffectCodeOfEntry returns -1 for
  // every entry.
  state.effectList.fill(0);
  state.entryMap = EffectEntryMap{};

  uint8_t info[kDeviceInfoSize] = {};
  if (ReadDeviceInfo(link, info) != DeviceResult::kOk) return LightingRead::kNoDeviceInfo;
  std::copy_n(info + kInfoEffectList, kEffectListSize, state.effectList.begin());
  state.entryMap = BuildEffectEntryMap(state.effectList);

  // The three records are read inside one write group, as the keyboard's own tool does. A record
  // whose read fails keeps its previous copy rather than taking another profile's bytes.
  (void)BeginWrite(link);  // result not acted on: the reads below tell whether the keyboard answers
  for (int p = 0; p < kProfileCount; ++p) {
    uint8_t buffer[kReadBufferSize] = {};
    // Profile p's record starts at p × 42, e.g. profile 2 at 84.
    if (ReadBlock(link, kReadBufferSize, p * kLightingRecordSize, buffer) == DeviceResult::kOk) {
      std::copy_n(buffer, kLightingRecordSize, state.recordCache[p].begin());
    }
  }
  (void)EndWrite(link);  // closes the group; nothing was written

  // Only the active profile is decoded; the other cached records stay raw until DecodeActiveRecord
  // runs with another activeProfile.
  DecodeActiveRecord(state, link.Geometry().lightingParamPosition);
  state.panelEnabled = ReadPanelEnabled(paths);
  // kRead is returned even when some record reads failed.
  return LightingRead::kRead;
}

void DecodeActiveRecord(LightingState& state, int lightingParamPosition) {
  if (!ValidProfile(state.activeProfile)) return;
  const LightingRecord& r = state.recordCache[state.activeProfile];
  state.brightness = r[record::kBrightness];
  state.speed = r[record::kSpeed];
  state.direction = r[record::kDirection];
  if (lightingParamPosition >= 0 && lightingParamPosition < kLightingRecordSize) {
    state.presetColour = r[lightingParamPosition];
  }
  state.effectColour = RecordColour(r, record::kEffectColour);
  // Clamped so a larger byte still selects the last report-rate button, e.g. 7 becomes 3.
  state.reportRateIndex = std::min<int>(r[record::kReportRate], 3);
  state.effect = r[record::kEffect];
  // The option is taken only for effect 7 and values 0 or 1; otherwise the previous value stays.
  if (state.effect == 7 && r[record::kEffect7Option] <= 1) state.effect7Option = r[record::kEffect7Option];
  // Trigger bytes 0 and 1 set the two flags as opposites; any other byte leaves both as they were.
  if (r[record::kTrigger] == 0) {
    state.singleKeyTrigger = true;
    state.gridTrigger = false;
  } else if (r[record::kTrigger] == 1) {
    state.singleKeyTrigger = false;
    state.gridTrigger = true;
  }
  // Any non-zero byte counts as on, so the default record's 255 reads as true.
  state.multicolour = r[record::kMulticolour] != 0;
  state.secondColour = RecordColour(r, record::kSecondColour);
  state.secondMulticolour = r[record::kSecondMulticolour] != 0;
  state.thirdColour = RecordColour(r, record::kThirdColour);
  state.thirdMulticolour = r[record::kThirdMulticolour] != 0;
}

// Example: profile 1 and offset kSpeed (2) give block offset 44.
DeviceResult WriteLightingBytes(DeviceLink& link, const LightingState& state, int offset, const uint8_t* bytes, int n) {
  if (!ValidProfile(state.activeProfile)) return DeviceResult::kBadProfile;
  (void)BeginWrite(link);  // results of the group's framing are not acted on, like the write's own
  const DeviceResult result = WriteBlock(link, n, state.activeProfile * kLightingRecordSize + offset, bytes);
  (void)EndWrite(link);
  return result;
}

DeviceResult WriteLightingByte(DeviceLink& link, const LightingState& state, int offset, int value) {
  // Only the low byte is kept, e.g. 256 becomes 0.
  const uint8_t byte = static_cast<uint8_t>(value);
  return WriteLightingBytes(link, state, offset, &byte, 1);
}

DeviceResult WriteKeyColour(DeviceLink& link, const LightingState& state, int keyIndex, Colour colour) {
  if (!ValidProfile(state.activeProfile)) return DeviceResult::kBadProfile;
  const auto rgb = RgbBytes(colour);
  (void)BeginWrite(link);  // framing results not acted on, see WriteLightingBytes
  const DeviceResult result = WriteKeyColours(link, state.activeProfile, keyIndex, rgb.data(), 3);
  (void)EndWrite(link);
  return result;
}

DeviceResult WriteAllKeyColours(DeviceLink& link, const LightingState& state, const KeyColourTable& colours) {
  if (!ValidProfile(state.activeProfile)) return DeviceResult::kBadProfile;
  // Chunks 0 … keyCount ÷ 18: 7 chunks (bytes 0–377) for 119 keys, 8 (0–431) for 128.
  const int chunks = std::max(0, link.Geometry().keyCount) / kKeysPerChunk + 1;
  // Chunk c starts at key 18c and byte 54c of the profile's 512-byte block.
  const int chunkBytes = kKeysPerChunk * 3;
  DeviceResult result = DeviceResult::kOk;
  (void)BeginWrite(link);  // framing results not acted on, see WriteLightingBytes
  for (int c = 0; c < chunks; ++c) {
    const int start = c * chunkBytes;
    if (start + chunkBytes > kKeyColourBlockSize) break;  // never past the profile's block
    const DeviceResult r = WriteKeyColours(link, state.activeProfile, kKeysPerChunk * c,
                                           colours.bytes.data() + state.activeProfile * kKeyColourBlockSize + start,
                                           chunkBytes);
    // A failed chunk does not stop the rest; the first failure is the result returned.
    if (r != DeviceResult::kOk && result == DeviceResult::kOk) result = r;
  }
  (void)EndWrite(link);
  return result;
}

bool ReadPanelEnabled(const AppPaths& paths) {
  // Anything other than exactly "1" reads as off.
  return GetPrivateProfileString(kPanelSection, kPanelKey, "0", 16, PanelSettingsFile(paths)) == "1";
}

bool WritePanelEnabled(const AppPaths& paths, bool on) {
  // Returns the INI write's success; SetPanelEnabled ignores it.
  return WritePrivateProfileString(kPanelSection, kPanelKey, on ? "1" : "0", PanelSettingsFile(paths));
}

}  // namespace keyvane
