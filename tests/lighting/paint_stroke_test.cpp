/*
 * Tests painting keys while the custom effect is selected. SetUp loads the lighting, picks the
 * custom effect through the entry map, sets paint colour 1,2,3 and clears the trace, so each test
 * sees only its own requests. A stroke sends the colour slots that changed in one begin/end group.
 * It records each key's colour and follows-base flag in the user colour files, including keys
 * whose colour did not change.
 */
#include <gtest/gtest.h>

#include "device/device_commands.h"
#include "lighting/custom_colours.h"
#include "lighting/lighting_controls.h"
#include "lighting/lighting_device.h"
#include "lighting/paint_stroke.h"
#include "lighting_fixture.h"

namespace keyvane {
namespace {

using test::CommandSequence;
using test::RequestsOf;

struct PaintStrokeTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(sim.Connect());
    ASSERT_EQ(LoadLighting(sim.link, session.state, folders.paths), LightingRead::kRead);
    SelectEffect(sim.link, session, files, EntryOfEffectCode(session.state.entryMap, kCustomEffect));
    SetPaintColour(session, files, MakeColour(1, 2, 3));
    sim.keyboard.ClearTrace();
  }

  test::TempFolders folders;
  test::SimulatedLink sim;
  LightingSession session;
  UserColourFiles files{folders.paths};
};

// Buttons that share a colour slot (the macro keys; right Win and Page Up) go out once per slot.
TEST_F(PaintStrokeTest, StrokeSendsEachChangedSlotOnceInOneGroup) {
  // Six keys with G1 twice give five painted keys but three slots sent: G1 and G2 share the macro
  // slot, and RWin and PageUp share slot 112.
  const auto painted = PaintKeys(sim.link, session, files,
                                 {KeyId::G1, KeyId::G2, KeyId::RWin, KeyId::PageUp, KeyId::Q, KeyId::G1});
  ASSERT_TRUE(painted.has_value());
  EXPECT_EQ(painted->painted.size(), 5u);
  EXPECT_EQ(painted->keysSent, 3);
  EXPECT_EQ(CommandSequence(sim),
            (std::vector<int>{kCmdBeginWrite, kCmdWriteKeyColours, kCmdWriteKeyColours, kCmdWriteKeyColours,
                              kCmdEndWrite}));
  const auto block = sim.keyboard.KeyColours(0);
  // Slot n starts at byte n × 3 of the block, with red first and blue at + 2.
  for (int index : {kMacroKeyColourIndex, 112, 36}) {
    EXPECT_EQ(block[index * 3], 1);
    EXPECT_EQ(block[index * 3 + 2], 3);
  }
  EXPECT_EQ(files.ReadKeyEntry(0, session.state.customMode, 112).colour, MakeColour(1, 2, 3));
  EXPECT_FALSE(files.ReadKeyEntry(0, session.state.customMode, 112).followsBase);
}

// Painting with the base tool a key that already shows the base colour sends nothing, yet the
// key follows the base colour from now on.
TEST_F(PaintStrokeTest, UnchangedColourSendsNothingButKeepsTheFlag) {
  ASSERT_TRUE(PaintKeys(sim.link, session, files, {KeyId::W}).has_value());
  // Tool 1 is the base tool, and the base colour is set to the 1,2,3 that W already shows.
  SelectTool(session, files, 1);
  SetBaseColour(sim.link, session, files, MakeColour(1, 2, 3));
  sim.keyboard.ClearTrace();
  const auto painted = PaintKeys(sim.link, session, files, {KeyId::W});
  ASSERT_TRUE(painted.has_value());
  EXPECT_EQ(painted->keysSent, 0);
  EXPECT_TRUE(sim.keyboard.Trace().empty());
  EXPECT_TRUE(session.followsBase.Get(KeyId::W, 0));
  EXPECT_TRUE(files.ReadKeyEntry(0, session.state.customMode, 37).followsBase);
}

TEST_F(PaintStrokeTest, NothingWithAnotherEffectOrWithoutLitKeys) {
  // KeyId::None paints nothing. Once effect 1 replaces the custom effect, a real key paints
  // nothing either.
  EXPECT_FALSE(PaintKeys(sim.link, session, files, {KeyId::None}).has_value());
  SelectEffect(sim.link, session, files, EntryOfEffectCode(session.state.entryMap, 1));
  sim.keyboard.ClearTrace();
  EXPECT_FALSE(PaintKeys(sim.link, session, files, {KeyId::Q}).has_value());
  EXPECT_TRUE(RequestsOf(sim, kCmdWriteKeyColours).empty());
}

}  // namespace
}  // namespace keyvane
