/*
 * Tests the lighting device layer against a simulated keyboard. It covers decoding a profile's
 * 42-byte lighting record and the device's effect list, and writing single fields back at profile
 * × 42 + field in begin/write/end groups. It also checks that unchanged slider values are skipped,
 * that key colours go out in 54-byte chunks, and that the panel switch is kept in a settings file
 * in the documents folder. Fixture tests connect in SetUp, and most call LoadLighting before any
 * setter so the state holds the keyboard's current values.
 */
#include <gtest/gtest.h>

#include "device/device_commands.h"
#include "lighting/lighting_controls.h"
#include "lighting/lighting_device.h"
#include "lighting_fixture.h"

namespace keyvane {
namespace {

using test::CommandSequence;
using test::RequestsOf;
using test::SimulatedLink;

// Zero bytes are skipped, so the list 3,0,0,7,20 maps entry 0→3, 1→7 and 2→20. Asking for an entry
// at or past the count, or for a code that is absent, gives -1.
TEST(EffectList, NonZeroBytesBecomeEntriesInOrder) {
  EffectList list{};
  list[0] = 3;
  list[3] = 7;
  list[4] = 20;
  const EffectEntryMap map = BuildEffectEntryMap(list);
  ASSERT_EQ(map.count, 3);
  EXPECT_EQ(EffectCodeOfEntry(map, 0), 3);
  EXPECT_EQ(EffectCodeOfEntry(map, 1), 7);
  EXPECT_EQ(EffectCodeOfEntry(map, 2), 20);
  EXPECT_EQ(EffectCodeOfEntry(map, 3), -1);
  EXPECT_EQ(EntryOfEffectCode(map, 7), 1);
  EXPECT_EQ(EntryOfEffectCode(map, 5), -1);
  // Clearing byte 4, which held code 20, turns custom-effect support off.
  EXPECT_TRUE(SupportsCustomEffect(list));
  list[4] = 0;
  EXPECT_FALSE(SupportsCustomEffect(list));
}

struct LightingDeviceTest : ::testing::Test {
  // KeyColourChunks does not use this fixture; it builds its own link for each model.
  explicit LightingDeviceTest(const KeyboardModel& model = test::ModelA()) : sim(model) {}
  void SetUp() override { ASSERT_TRUE(sim.Connect()); }

  // Puts `record` into the keyboard's profile `profile` and sets its effect list.
  void SetKeyboard(int profile, const std::array<uint8_t, 42>& record, std::vector<uint8_t> effects) {
    // The memory is edited in a local SimMemory and written back whole through SetMemory.
    SimMemory memory = sim.keyboard.Memory();
    // Each profile's record is 42 bytes long, so profile 1 starts at byte 42.
    std::copy(record.begin(), record.end(), memory.lighting.begin() + profile * 42);
    // The effect list takes 32 bytes from info offset 12. Zeroing it first stops bytes from an
    // earlier, longer list from surviving a shorter one.
    std::fill_n(memory.info.begin() + 12, 32, 0);
    std::copy(effects.begin(), effects.end(), memory.info.begin() + 12);
    ASSERT_TRUE(sim.keyboard.SetMemory(memory));
  }

  // Members are built in declaration order, so folders.paths exists before files is built from it.
  test::TempFolders folders;
  SimulatedLink sim;
  LightingSession session;
  UserColourFiles files{folders.paths};
};

TEST_F(LightingDeviceTest, LoadDecodesTheActiveProfilesRecord) {
  std::array<uint8_t, 42> r{};
  r[0] = 7;  r[1] = 3;  r[2] = 9;  r[3] = 255;  r[4] = 2;
  // The 9 at byte 15 loads as reportRateIndex 3, so a rate above the range is held at 3.
  r[5] = 10; r[6] = 20; r[7] = 30; r[8] = 2;    r[15] = 9;  // report rate above 3
  r[18] = 1; r[19] = 1; r[25] = 1; r[26] = 2;   r[27] = 3;  r[28] = 0; r[30] = 4; r[33] = 5;
  // The list 1,0,7,20 has three non-zero codes, so entryMap.count becomes 3.
  SetKeyboard(1, r, {1, 0, 7, 20});
  // Load reads the active profile's record, here the one written at bytes 42–83.
  session.state.activeProfile = 1;
  ASSERT_EQ(LoadLighting(sim.link, session.state, folders.paths), LightingRead::kRead);
  const LightingState& s = session.state;
  EXPECT_EQ(s.effect, 7);
  EXPECT_EQ(s.brightness, 3);
  EXPECT_EQ(s.speed, 9);
  EXPECT_EQ(s.direction, 255);
  EXPECT_TRUE(s.multicolour);
  EXPECT_EQ(s.effectColour, MakeColour(10, 20, 30));
  EXPECT_EQ(s.presetColour, 2);
  EXPECT_EQ(s.reportRateIndex, 3);
  EXPECT_EQ(s.effect7Option, 1);
  EXPECT_TRUE(s.gridTrigger);
  EXPECT_FALSE(s.singleKeyTrigger);
  EXPECT_EQ(s.secondColour, MakeColour(1, 2, 3));
  EXPECT_FALSE(s.secondMulticolour);
  EXPECT_TRUE(s.thirdMulticolour);
  EXPECT_EQ(s.entryMap.count, 3);
  EXPECT_EQ(s.recordCache[1], r);
  // There is no settings file in the temporary documents folder, so the panel switch reads as off.
  EXPECT_FALSE(s.panelEnabled);
}

TEST_F(LightingDeviceTest, LoadWithoutKeyboardEmptiesTheListAndKeepsTheFields) {
  ASSERT_EQ(LoadLighting(sim.link, session.state, folders.paths), LightingRead::kRead);
  const int effect = session.state.effect;
  // With present at 0 the link has no keyboard. Load then returns kNoDeviceInfo and empties the
  // list and the map, but keeps fields from the earlier load, such as effect.
  sim.link.present = 0;
  EXPECT_EQ(LoadLighting(sim.link, session.state, folders.paths), LightingRead::kNoDeviceInfo);
  EXPECT_EQ(session.state.entryMap.count, 0);
  EXPECT_EQ(session.state.effectList, EffectList{});
  EXPECT_EQ(session.state.effect, effect);
}

TEST_F(LightingDeviceTest, PanelSwitchIsReadFromTheDocumentsSettings) {
  // The switch is DengCheck in the KEYCOLOR section of wskb.ini; 1 means on.
  test::WriteText(folders.paths.documentsFolder + "wskb.ini", "[KEYCOLOR]\r\nDengCheck=1\r\n");
  ASSERT_EQ(LoadLighting(sim.link, session.state, folders.paths), LightingRead::kRead);
  EXPECT_TRUE(session.state.panelEnabled);
  // SetPanelEnabled returns the resulting state. Turning it on needs the callback to return true.
  // Turning it off works with a null callback and stores off in the file.
  EXPECT_TRUE(SetPanelEnabled(session, folders.paths, true, [] { return true; }));
  EXPECT_FALSE(SetPanelEnabled(session, folders.paths, false, nullptr));
  EXPECT_FALSE(ReadPanelEnabled(folders.paths));
  // The key-assignment dialog is open: the profile cannot switch, the panel stays off.
  EXPECT_FALSE(SetPanelEnabled(session, folders.paths, true, [] { return false; }));
  EXPECT_FALSE(ReadPanelEnabled(folders.paths));
}

TEST_F(LightingDeviceTest, SecondProfileWritesLandAtItsRecord) {
  ASSERT_EQ(LoadLighting(sim.link, session.state, folders.paths), LightingRead::kRead);
  session.state.activeProfile = 1;
  sim.keyboard.ClearTrace();
  // Brightness is field 1, so in profile 1 it is one byte at 42 + 1 = 43.
  ASSERT_TRUE(SetBrightness(sim.link, session.state, 2));
  // Multicolour is field 4 (byte 46) and the colour is fields 5–7 (bytes 47–49). Both writes share
  // one group.
  SetEffectColour(sim.link, session.state, MakeColour(1, 2, 3));
  const std::vector<DeviceCommand> writes = RequestsOf(sim, kCmdWriteBlock);
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].Offset(), 43);
  EXPECT_EQ(writes[0].Length(), 1);
  EXPECT_EQ(writes[1].Offset(), 46);  // multicolour off, in the colour's group
  EXPECT_EQ(writes[2].Offset(), 47);
  EXPECT_EQ(writes[2].Length(), 3);
  const auto record = sim.keyboard.LightingRecord(1);
  EXPECT_EQ(record[1], 2);
  EXPECT_EQ(record[4], 0);
  EXPECT_EQ(record[5], 1);
  EXPECT_EQ(record[7], 3);
  // brightness group, then one group holding both colour writes
  const std::vector<int> expected{kCmdBeginWrite, kCmdWriteBlock, kCmdEndWrite,
                                  kCmdBeginWrite, kCmdWriteBlock, kCmdWriteBlock, kCmdEndWrite};
  EXPECT_EQ(CommandSequence(sim), expected);
}

TEST_F(LightingDeviceTest, UnchangedSliderValuesWriteNothing) {
  ASSERT_EQ(LoadLighting(sim.link, session.state, folders.paths), LightingRead::kRead);
  sim.keyboard.ClearTrace();
  // Position 0 becomes speed 4, written at field 2 of profile 0. The same position again returns
  // false and sends nothing.
  EXPECT_TRUE(SetSpeedPosition(sim.link, session.state, 0));  // leftmost: 4
  EXPECT_FALSE(SetSpeedPosition(sim.link, session.state, 0));
  EXPECT_FALSE(SetBrightness(sim.link, session.state, session.state.brightness));
  EXPECT_FALSE(SetBrightness(sim.link, session.state, 5));
  // Of the four calls above, only the first speed change reached the keyboard.
  const auto writes = RequestsOf(sim, kCmdWriteBlock);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].Offset(), 2);
  EXPECT_EQ(writes[0].Data()[0], 4);
  // The direction is written even when it does not change.
  SetDirection(sim.link, session.state, 0);
  SetDirection(sim.link, session.state, 0);
  EXPECT_EQ(RequestsOf(sim, kCmdWriteBlock).size(), 3u);
}

TEST_F(LightingDeviceTest, ReportRateAndPresetColourGoToTheirFields) {
  ASSERT_EQ(LoadLighting(sim.link, session.state, folders.paths), LightingRead::kRead);
  session.state.activeProfile = 2;
  ASSERT_TRUE(SetReportRate(sim.link, session.state, 3));
  ASSERT_TRUE(SetPresetColour(sim.link, session.state, 2));
  // Rate 4 returns false and leaves field 15 at 3.
  EXPECT_FALSE(SetReportRate(sim.link, session.state, 4));
  EXPECT_EQ(sim.keyboard.LightingRecord(2)[15], 3);
  EXPECT_EQ(sim.keyboard.LightingRecord(2)[8], 2);  // this keyboard keeps the preset at 8
}

TEST_F(LightingDeviceTest, FnColourOfTheThirdProfileGoesTo1297) {
  session.state.activeProfile = 2;
  // The Fn colour lands at byte 273 of profile 2's 512-byte block. Its address is 2 × 512 + 273 =
  // 1297 = 0x0511, sent low byte first as 0x11, 0x05.
  ASSERT_EQ(WriteKeyColour(sim.link, session.state, kFnColourIndex, MakeColour(7, 8, 9)), DeviceResult::kOk);
  const auto writes = RequestsOf(sim, kCmdWriteKeyColours);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].bytes[5], 0x11);
  EXPECT_EQ(writes[0].bytes[6], 0x05);
  EXPECT_EQ(writes[0].Length(), 3);
  const auto block = sim.keyboard.KeyColours(2);
  EXPECT_EQ(block[273], 7);
  EXPECT_EQ(block[275], 9);
}

TEST_F(LightingDeviceTest, EffectNineteenWritesNothingAndTwelveWritesItsMulticolour) {
  // Entry 1 of this list is code 12 and entry 2 is code 19.
  SetKeyboard(0, sim.keyboard.LightingRecord(0), {1, 12, 19, 20});
  ASSERT_EQ(LoadLighting(sim.link, session.state, folders.paths), LightingRead::kRead);
  session.state.multicolour = false;
  sim.keyboard.ClearTrace();
  // Code 19 has no row, so the state records the effect but no request is sent.
  const EffectChoice unknown = SelectEffect(sim.link, session, files, 2);
  EXPECT_EQ(unknown.code, 19);
  EXPECT_EQ(unknown.row, nullptr);
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_EQ(session.state.effect, 19);

  // Code 12 sends three one-byte writes: 12 at field 0, then 1 at field 4, then the state's
  // multicolour, which was set false above. Byte 4 ends as 0.
  const EffectChoice twelve = SelectEffect(sim.link, session, files, 1);
  ASSERT_NE(twelve.row, nullptr);
  EXPECT_EQ(twelve.row->direction, DirectionPictures::UpDown);
  const auto writes = RequestsOf(sim, kCmdWriteBlock);
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].Offset(), 0);
  EXPECT_EQ(writes[0].Data()[0], 12);
  EXPECT_EQ(writes[1].Offset(), 4);
  EXPECT_EQ(writes[1].Data()[0], 1);
  EXPECT_EQ(writes[2].Offset(), 4);
  EXPECT_EQ(writes[2].Data()[0], 0);  // then the panel's own flag
  EXPECT_EQ(sim.keyboard.LightingRecord(0)[4], 0);
}

TEST_F(LightingDeviceTest, RestoreDefaultWritesTheDefaultRecord) {
  ASSERT_EQ(LoadLighting(sim.link, session.state, folders.paths), LightingRead::kRead);
  session.state.activeProfile = 1;
  // The default record goes to profile 1, and its effect 1, brightness 4 and multicolour on are
  // copied into the state.
  RestoreDefaultLighting(sim.link, session, files);
  const auto record = sim.keyboard.LightingRecord(1);
  for (int i = 0; i < kDefaultRecordSize; ++i) EXPECT_EQ(record[i], kDefaultLightingRecord[i]) << i;
  EXPECT_EQ(session.state.effect, 1);
  EXPECT_EQ(session.state.brightness, 4);
  EXPECT_TRUE(session.state.multicolour);
  // The default record leaves 8 in this keyboard's preset field: shown as red, kept as 0, not written.
  ASSERT_EQ(LoadLighting(sim.link, session.state, folders.paths), LightingRead::kRead);
  EXPECT_EQ(session.state.presetColour, 8);
  sim.keyboard.ClearTrace();
  // The 8 becomes 0 in the state only; no request reaches the keyboard.
  EXPECT_EQ(NormalisePresetColour(session.state), 0);
  EXPECT_EQ(session.state.presetColour, 0);
  EXPECT_TRUE(sim.Requests().empty());
}

struct ChunkCase {
  const KeyboardModel* model;
  size_t chunks;
  int lastKey;
};

class KeyColourChunks : public ::testing::TestWithParam<ChunkCase> {};

// Profile 1's colours are bytes 512–1023 of the table. Chunk c carries 18 keys × 3 bytes = 54 and
// starts at 512 + 54c.
TEST_P(KeyColourChunks, CoverTheKeyboardsKeysIn54ByteChunks) {
  SimulatedLink sim(*GetParam().model);
  ASSERT_TRUE(sim.Connect());
  LightingState state;
  state.activeProfile = 1;
  KeyColourTable colours;
  // Bytes i × 7, cut to 8 bits, differ between neighbours, so a misplaced chunk shows up in the
  // comparison.
  for (int i = 0; i < 512; ++i) colours.bytes[512 + i] = static_cast<uint8_t>(i * 7);
  ASSERT_EQ(WriteAllKeyColours(sim.link, state, colours), DeviceResult::kOk);
  const auto writes = RequestsOf(sim, kCmdWriteKeyColours);
  ASSERT_EQ(writes.size(), GetParam().chunks);
  for (size_t c = 0; c < writes.size(); ++c) {
    EXPECT_EQ(writes[c].Length(), 54);
    EXPECT_EQ(writes[c].Offset(), 18 * c * 3 + 512);
  }
  // The last chunk starts at key (chunks − 1) × 18, for example 6 × 18 = 108 for seven chunks.
  EXPECT_EQ(writes.back().Offset(), GetParam().lastKey * 3 + 512);
  const auto block = sim.keyboard.KeyColours(1);
  const size_t covered = GetParam().chunks * 54;
  for (size_t i = 0; i < covered; ++i) ASSERT_EQ(block[i], colours.bytes[512 + i]) << i;
  const std::vector<int> seq = CommandSequence(sim);
  // Every chunk sits inside one write group that opens with begin and closes with end.
  EXPECT_EQ(seq.front(), kCmdBeginWrite);
  EXPECT_EQ(seq.back(), kCmdEndWrite);
}

// The chunk count is keys / 18 rounded up: 119 keys need 7 chunks and 128 keys need 8.
const ChunkCase kChunkCases[] = {
    {&kAcceptedKeyboards[0], 7, 108},  // 119 keys
    {&kAcceptedKeyboards[1], 8, 126},  // 128 keys
};
INSTANTIATE_TEST_SUITE_P(BothModels, KeyColourChunks, ::testing::ValuesIn(kChunkCases));

}  // namespace
}  // namespace keyvane
