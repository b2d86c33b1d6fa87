/*
 * Tests custom-colour lighting against a simulated keyboard: painting keys, changing the base
 * colour, choosing and renaming modes, and handling a keyboard reset. Session state and key
 * colours are held in a LightingSession, and each profile's colours are read from and written to a
 * per-profile INI copy through UserColourFiles. The fixture connects the simulated link and loads
 * lighting first. Tests then clear the keyboard's trace, act, and check both the commands the
 * keyboard received and the file contents.
 */
#include <gtest/gtest.h>

#include "device/device_commands.h"
#include "lighting/custom_colours.h"
#include "lighting/lighting_controls.h"
#include "lighting/lighting_device.h"
#include "lighting_fixture.h"

namespace keyvane {
namespace {

using test::CommandSequence;
using test::ReadText;
using test::RequestsOf;
using test::WriteText;

// A key with no colour in any file reads as this red.
constexpr Colour kRed = MakeColour(255, 0, 0);

struct CustomColoursTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(sim.Connect());
    ASSERT_EQ(LoadLighting(sim.link, session.state, folders.paths), LightingRead::kRead);
    // Every test depends on the custom effect being in the keyboard's effect list.
    ASSERT_TRUE(SupportsCustomEffect(session.state.effectList));
  }
  std::string UserFile(int p) const { return files.UserFile(p); }
  // Choose the custom effect in the list.
  void ChooseCustomEffect() {
    // The list entry is looked up from the effect code, so the test does not depend on where the
    // effect sits in the list.
    SelectEffect(sim.link, session, files, EntryOfEffectCode(session.state.entryMap, kCustomEffect));
  }

  test::TempFolders folders;
  test::SimulatedLink sim;
  LightingSession session;
  UserColourFiles files{folders.paths};
};

TEST_F(CustomColoursTest, MissingFileGivesRedKeysFollowingABlackBase) {
  // With profile 1 active, the colours go to block 1 of the keyboard.
  session.state.activeProfile = 1;
  sim.keyboard.ClearTrace();
  ChooseCustomEffect();
  EXPECT_EQ(session.state.customMode, 0);
  EXPECT_EQ(session.state.tool, 0);
  EXPECT_EQ(session.state.baseColour, 0u);
  EXPECT_EQ(session.state.paintColour, 0u);
  for (const auto& row : kColourKeyIndexTable) {
    EXPECT_EQ(session.keyColours.Get(1, row.index), kRed);
    // With no file, every key follows the base colour by default.
    EXPECT_TRUE(session.followsBase.Get(row.key, 1));
  }
  EXPECT_EQ(session.keyColours.Get(1, kFnColourIndex), kRed);
  // Red was sent for every key of the block.
  const auto block = sim.keyboard.KeyColours(1);
  for (const auto& row : kColourKeyIndexTable) {
    EXPECT_EQ(block[row.index * 3], 255);
    EXPECT_EQ(block[row.index * 3 + 1], 0);
  }
  // The whole key block is sent as seven key-colour writes.
  EXPECT_EQ(RequestsOf(sim, kCmdWriteKeyColours).size(), 7u);
  // A mode with no stored name lists as "0".
  EXPECT_EQ(FillModeList(files, session.state)[9], "0");
}

TEST_F(CustomColoursTest, PaintingOneKeyWritesItsEntryAndSendsThreeBytes) {
  ChooseCustomEffect();
  session.state.paintColour = MakeColour(10, 20, 30);
  sim.keyboard.ClearTrace();
  const auto painted = PaintKey(sim.link, session, files, KeyId::Q);
  ASSERT_TRUE(painted.has_value());
  EXPECT_EQ(*painted, MakeColour(10, 20, 30));
  const auto sends = RequestsOf(sim, kCmdWriteKeyColours);
  ASSERT_EQ(sends.size(), 1u);
  EXPECT_EQ(sends[0].Length(), 3);
  // Q is colour index 36, and each key takes three bytes, so its write starts at 108 and is 3
  // bytes long.
  EXPECT_EQ(sends[0].Offset(), 36 * 3);
  EXPECT_FALSE(session.followsBase.Get(KeyId::Q, 0));
  const IniDocument file = IniDocument::Load(UserFile(0));
  // An entry holds red, green, blue, then a flag that is 0 for a key painted by hand and 1 for one
  // that follows the base.
  EXPECT_EQ(file.Get("Mode0", "36"), std::optional<std::string>("10,20,30,0"));
  // The base tool paints the base colour and makes the key follow it again.
  SelectTool(session, files, 1);
  PaintKey(sim.link, session, files, KeyId::Q);
  EXPECT_EQ(IniDocument::Load(UserFile(0)).Get("Mode0", "36"), std::optional<std::string>("0,0,0,1"));
  EXPECT_EQ(IniDocument::Load(UserFile(0)).Get("Mode0", "tool"), std::optional<std::string>("1"));
}

TEST_F(CustomColoursTest, ClicksDoNothingWhileAnotherEffectIsSelected) {
  SelectEffect(sim.link, session, files, EntryOfEffectCode(session.state.entryMap, 4));
  sim.keyboard.ClearTrace();
  EXPECT_FALSE(PaintKey(sim.link, session, files, KeyId::Q).has_value());
  // With another effect selected a click sends nothing and creates no colour file.
  EXPECT_TRUE(sim.Requests().empty());
  EXPECT_FALSE(std::filesystem::exists(UserFile(0)));
}

TEST_F(CustomColoursTest, BaseColourRepaintsOnlyFollowingKeysThenWritesTheRecord) {
  ChooseCustomEffect();
  session.state.paintColour = MakeColour(0, 0, 255);
  PaintKey(sim.link, session, files, KeyId::W);  // painted by hand: keeps its colour
  sim.keyboard.ClearTrace();
  const Colour green = MakeColour(0, 200, 0);
  const std::vector<KeyId> repainted = SetBaseColour(sim.link, session, files, green);
  // Only keys that follow the base are repainted, so the hand-painted W is left out and Q is
  // included.
  EXPECT_EQ(std::count(repainted.begin(), repainted.end(), KeyId::W), 0);
  EXPECT_EQ(std::count(repainted.begin(), repainted.end(), KeyId::Q), 1);
  EXPECT_EQ(session.keyColours.Get(0, 37), MakeColour(0, 0, 255));
  EXPECT_EQ(session.keyColours.Get(0, 36), green);
  // The macro key colour index stays 0: it never followed the base, so the change skips it.
  EXPECT_EQ(session.keyColours.Get(0, kMacroKeyColourIndex), 0u);  // the macro keys never followed

  const IniDocument file = IniDocument::Load(UserFile(0));
  EXPECT_EQ(file.Get("Mode0", "36"), std::optional<std::string>("0,200,0,1"));
  EXPECT_EQ(file.Get("Mode0", "37"), std::optional<std::string>("0,0,255,0"));
  // The base colour is stored under jcolor in red,green,blue form.
  EXPECT_EQ(file.Get("Mode0", "jcolor"), std::optional<std::string>("0,200,0"));

  // The whole block in one group, then record offsets 9–11 in another.
  std::vector<int> expected{kCmdBeginWrite};
  expected.insert(expected.end(), 7, kCmdWriteKeyColours);
  // The seven key writes come in one begin/end group, and the three base colour bytes of the
  // record in a second group.
  expected.insert(expected.end(), {kCmdEndWrite, kCmdBeginWrite, kCmdWriteBlock, kCmdEndWrite});
  EXPECT_EQ(CommandSequence(sim), expected);
  const auto writes = RequestsOf(sim, kCmdWriteBlock);
  EXPECT_EQ(writes[0].Offset(), 9);
  EXPECT_EQ(writes[0].Length(), 3);
  // Offset 9 holds red and offset 10 green, so the green 200 lands at index 10 of the record.
  EXPECT_EQ(sim.keyboard.LightingRecord(0)[10], 200);

  sim.keyboard.ClearTrace();
  // Setting the same base colour again repaints no key and sends nothing.
  EXPECT_TRUE(SetBaseColour(sim.link, session, files, green).empty());
  EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(CustomColoursTest, ChoosingAModeMakesItPresentAndSendsIt) {
  // In Mode4, key 1 (Esc) is painted 1,2,3 by hand, with base 9,9,9 and tool 1.
  WriteText(UserFile(0), "[Mode4]\r\n1=1,2,3,0\r\njcolor=9,9,9\r\ntool=1\r\n");
  ChooseCustomEffect();
  sim.keyboard.ClearTrace();
  ChooseCustomMode(sim.link, session, files, 4);
  EXPECT_EQ(files.ReadPresentMode(0), 4);
  EXPECT_EQ(session.state.tool, 1);
  EXPECT_EQ(session.state.baseColour, MakeColour(9, 9, 9));
  EXPECT_EQ(session.keyColours.Get(0, 1), MakeColour(1, 2, 3));
  EXPECT_FALSE(session.followsBase.Get(KeyId::Esc, 0));
  // Index 1 times three bytes puts Esc's red byte at offset 3.
  EXPECT_EQ(sim.keyboard.KeyColours(0)[3], 1);
  EXPECT_EQ(RequestsOf(sim, kCmdWriteKeyColours).size(), 7u);
  EXPECT_TRUE(RenameCustomMode(session.state, files, "Night"));
  EXPECT_EQ(FillModeList(files, session.state)[4], "Night");
  EXPECT_EQ(FillModeList(files, session.state)[3], "0");
  // A name with a line break is rejected and the earlier name stays.
  EXPECT_FALSE(RenameCustomMode(session.state, files, "two\nlines"));
  EXPECT_EQ(FillModeList(files, session.state)[4], "Night");
  EXPECT_TRUE(RenameCustomMode(session.state, files, std::string(400, 'x')));
  // A long name is kept but cut to kModeNameMaxChars characters.
  EXPECT_EQ(FillModeList(files, session.state)[4].size(), kModeNameMaxChars);
}

TEST_F(CustomColoursTest, KeyboardResetRewritesAllThreeFilesFromTheTemplate) {
  folders.ShipTemplate();
  const std::string templateBytes = ReadText(files.ShippedFile(kColourTemplateIndex));
  for (int p = 0; p < 3; ++p) WriteText(UserFile(p), "[PRESENTMODE]\r\nmode=5\r\n[Mode5]\r\n1=0,0,9,0\r\n");
  session.state.panelEnabled = true;
  SimMemory memory = sim.keyboard.Memory();
  // The keyboard's info memory is changed so that, after the reset, it reports profile 2 as
  // active, which the callback is expected to see.
  memory.info[10] = 2;
  ASSERT_TRUE(sim.keyboard.SetMemory(memory));
  sim.keyboard.ClearTrace();
  std::vector<int> switched;
  const KeyboardResetOutcome outcome = HandleKeyboardReset(
      sim.link, session, files, folders.paths, [&](int p) { switched.push_back(p); return true; });
  EXPECT_TRUE(outcome.deviceAnswered);
  EXPECT_TRUE(outcome.panelSwitchedOff);
  EXPECT_TRUE(outcome.coloursReset);
  EXPECT_EQ(switched, std::vector<int>{2});
  EXPECT_EQ(session.state.activeProfile, 2);
  EXPECT_FALSE(session.state.panelEnabled);
  EXPECT_FALSE(ReadPanelEnabled(folders.paths));
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(ReadText(UserFile(p)), templateBytes) << p;
    EXPECT_EQ(session.keyColours.Get(p, 1), kRed);
  }
  // The reset rewrites files and memory only; key colours go to the keyboard later, when the
  // custom effect is chosen.
  EXPECT_TRUE(RequestsOf(sim, kCmdWriteKeyColours).empty());  // sent when the custom effect is chosen
  // The shipped template itself stays unchanged.
  EXPECT_EQ(ReadText(files.ShippedFile(kColourTemplateIndex)), templateBytes);
}

TEST_F(CustomColoursTest, ResetWithAnOpenEditorOnlyFollowsTheProfile) {
  WriteText(UserFile(0), "[PRESENTMODE]\r\nmode=5\r\n");
  const KeyboardResetOutcome outcome =
      HandleKeyboardReset(sim.link, session, files, folders.paths, [](int) { return false; });
  EXPECT_TRUE(outcome.deviceAnswered);
  EXPECT_FALSE(outcome.coloursReset);
  EXPECT_EQ(files.ReadPresentMode(0), 5);
}

TEST_F(CustomColoursTest, ResetWithoutTemplateLeavesEmptyFilesThatReadAsDefaults) {
  WriteText(UserFile(1), "[PRESENTMODE]\r\nmode=5\r\n");
  EXPECT_TRUE(ResetUserColourFiles(files, {1}));
  EXPECT_EQ(ReadText(UserFile(1)), "");
  // An empty file reads as mode 0, the same as a missing one.
  EXPECT_EQ(files.ReadPresentMode(1), 0);
}

TEST_F(CustomColoursTest, ResetWhileTheKeyboardIsSilentChangesNothing) {
  WriteText(UserFile(0), "[PRESENTMODE]\r\nmode=5\r\n");
  session.state.activeProfile = 1;
  sim.link.present = 0;
  // A null callback is passed; with no device answering, the reset stops before it would be
  // needed.
  const KeyboardResetOutcome outcome = HandleKeyboardReset(sim.link, session, files, folders.paths, nullptr);
  EXPECT_FALSE(outcome.deviceAnswered);
  EXPECT_EQ(session.state.activeProfile, 1);
  EXPECT_EQ(files.ReadPresentMode(0), 5);
}

TEST_F(CustomColoursTest, FollowsBaseIsRecomputedFromTheRecordsBaseColour) {
  // Record bytes 9–11 hold the base colour, here 1,2,3.
  session.state.recordCache[1][9] = 1;
  session.state.recordCache[1][10] = 2;
  session.state.recordCache[1][11] = 3;
  session.keyColours.Set(1, 60, MakeColour(1, 2, 3));
  session.keyColours.Set(1, kFnColourIndex, MakeColour(1, 2, 3));
  session.followsBase.Set(KeyId::A, 1, true);
  // A key follows the base exactly when its colour equals that base: index 60 and Fn match, while
  // A's earlier true flag is dropped because its colour does not.
  RecomputeFollowsBase(session);
  EXPECT_TRUE(session.followsBase.Get(KeyId::K, 1));
  EXPECT_TRUE(session.followsBase.Get(KeyId::Fn, 1));
  EXPECT_FALSE(session.followsBase.Get(KeyId::A, 1));
}

TEST_F(CustomColoursTest, ArrivalLoadsTheModeAndSendsItOnlyForTheCustomEffect) {
  for (int effect : {1, 20}) {
    SimMemory memory = sim.keyboard.Memory();
    memory.lighting[0] = static_cast<uint8_t>(effect);
    ASSERT_TRUE(sim.keyboard.SetMemory(memory));
    sim.keyboard.ClearTrace();
    ASSERT_EQ(LoadLightingOnArrival(sim.link, session, files, folders.paths), LightingRead::kRead);
    // Of the two codes tried, key colours are expected to be sent only for 20; the mode is loaded
    // in both cases.
    EXPECT_EQ(RequestsOf(sim, kCmdWriteKeyColours).empty(), effect != 20) << effect;
    EXPECT_EQ(session.keyColours.Get(0, 1), kRed);
  }
}

TEST_F(CustomColoursTest, AfterArrivalABaseChangeRepaintsOnlyKeysShowingTheKeyboardsBaseColour) {
  // Profile 1 active with the custom effect and a white base. The colour file paints Esc white by
  // hand (flag 0); every other key is red and, by the file's default, follows the base.
  SimMemory memory = sim.keyboard.Memory();
  memory.info[kInfoActiveProfilePos] = 1;
  // Offsetting by one record size addresses profile 1's lighting record.
  memory.lighting[kSimLightingRecordSize + record::kEffect] = kCustomEffect;
  for (int i = 0; i < 3; ++i) memory.lighting[kSimLightingRecordSize + record::kBaseColour + i] = 0xFF;
  ASSERT_TRUE(sim.keyboard.SetMemory(memory));
  WriteText(UserFile(1), "[Mode0]\r\n1=255,255,255,0\r\n");
  session.state.activeProfile = 1;
  ASSERT_EQ(LoadLightingOnArrival(sim.link, session, files, folders.paths), LightingRead::kRead);

  SetBaseColour(sim.link, session, files, MakeColour(0, 0xFF, 0));
  const std::vector<uint8_t> block = sim.keyboard.KeyColours(1);
  for (const auto& row : kColourKeyIndexTable) {
    const std::vector<uint8_t> sent(block.begin() + row.index * 3, block.begin() + row.index * 3 + 3);
    // After arrival, following the base is worked out from each key's colour: Esc's white equals
    // the keyboard's white base, so it turns green despite its file flag of 0; the red keys do not
    // match and stay red.
    const std::vector<uint8_t> expected = row.key == KeyId::Esc ? std::vector<uint8_t>{0, 0xFF, 0}
                                                                : std::vector<uint8_t>{0xFF, 0, 0};
    EXPECT_EQ(sent, expected) << "colour index " << row.index;
  }
}

// Hostile colour files: every value that is not exactly what the format says reads as its default.
struct HostileCase {
  const char* content;
  int mode;
  Colour escColour;
  bool escFollows;
  Colour base;
  int tool;
};

class HostileColourFile : public CustomColoursTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileColourFile, ReadsAsDefaults) {
  WriteText(UserFile(0), GetParam().content);
  LoadCustomMode(sim.link, session, files, false);
  EXPECT_EQ(session.state.customMode, GetParam().mode);
  EXPECT_EQ(session.keyColours.Get(0, 1), GetParam().escColour);
  EXPECT_EQ(session.followsBase.Get(KeyId::Esc, 0), GetParam().escFollows);
  EXPECT_EQ(session.state.baseColour, GetParam().base);
  EXPECT_EQ(session.state.tool, GetParam().tool);
  // The mode list is built from each hostile file too; the test only needs this call to complete.
  FillModeList(files, session.state);
}

const HostileCase kHostileCases[] = {
    {"[Mode0]\n1=1,2,3,5\njcolor=4,5,6\ntool=1\n", 0, MakeColour(1, 2, 3), true, MakeColour(4, 5, 6), 1},
    {"[Mode0]\n1= 1 , 2 , 3 , 0 \n", 0, MakeColour(1, 2, 3), false, 0, 0},
    {"[Mode0]\n1=255,0\njcolor=1,2\ntool=7\n", 0, kRed, true, 0, 0},
    {"[Mode0]\n1=abc\njcolor=x,y,z\ntool=-1\n", 0, kRed, true, 0, 0},
    {"[Mode0]\n1=999999999999999999999999,0,0,1\njcolor=300,0,0\n", 0, kRed, true, 0, 0},
    {"[Mode0]\n1=-1,0,0,1\n", 0, kRed, true, 0, 0},
    {"[Mode0]\n1=1,2,3,4,5\n", 0, kRed, true, 0, 0},
    {"[Mode0]\n1=1,2,3,99999999999999999999\n", 0, kRed, true, 0, 0},
    {"[PRESENTMODE]\nmode=57\n[Mode0]\n1=1,2,3,0\n", 0, MakeColour(1, 2, 3), false, 0, 0},
    {"[PRESENTMODE]\nmode=-3\n", 0, kRed, true, 0, 0},
    {"[PRESENTMODE]\nmode=2x\n", 0, kRed, true, 0, 0},
    {"[PRESENTMODE]\nmode=9\n[Mode9]\n1=0,0,0,0\n", 9, 0, false, 0, 0},
    {"\xff\xfe\x00garbage\x01\x02[[[\n=\n[", 0, kRed, true, 0, 0},
    {"", 0, kRed, true, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, HostileColourFile, ::testing::ValuesIn(kHostileCases));

TEST_F(CustomColoursTest, WritesGoToTheUserCopyStartingFromTheShippedFile) {
  WriteText(files.ShippedFile(0), "[MODENAME]\r\n0=Shipped\r\n1=Second\r\n");
  const std::string shipped = ReadText(files.ShippedFile(0));
  EXPECT_EQ(files.ReadModeName(0, 1), "Second");
  // A write starts from the shipped file's contents but goes to the user copy, so the untouched
  // name "Second" is still there.
  ASSERT_TRUE(files.WriteModeName(0, 0, "Mine"));
  EXPECT_EQ(ReadText(files.ShippedFile(0)), shipped);
  EXPECT_EQ(files.ReadModeName(0, 0), "Mine");
  EXPECT_EQ(files.ReadModeName(0, 1), "Second");
  // The template is never written, and neither is a profile index outside 0–2.
  EXPECT_FALSE(files.WritePresentMode(kColourTemplateIndex, 1));
  EXPECT_FALSE(files.WritePresentMode(-1, 1));
  EXPECT_FALSE(files.WritePresentMode(0, 10));
  EXPECT_FALSE(std::filesystem::exists(files.UserFile(kColourTemplateIndex)));
}

TEST_F(CustomColoursTest, AUserCopyThatCannotBeReadIsNotReplaced) {
  // Something that exists but is no readable file stands where the user's copy belongs.
  std::filesystem::create_directories(UserFile(0) + "/inside");
  EXPECT_FALSE(files.WriteModeName(0, 1, "x"));
  EXPECT_TRUE(std::filesystem::exists(UserFile(0) + "/inside"));
  // The folder is neither read nor replaced, so the name reads as the default "0".
  EXPECT_EQ(files.ReadModeName(0, 1), "0");
  // Either the reset reports failure or no regular file takes the folder's place.
  EXPECT_FALSE(ResetUserColourFiles(files, {0}) && std::filesystem::is_regular_file(UserFile(0)));
}

}  // namespace
}  // namespace keyvane
