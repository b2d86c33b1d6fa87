// The macro editor's rules: generated names, new numbers, recorded strokes and typed values.
#include "keyboard_data/macro_editing.h"

#include <gtest/gtest.h>

namespace keyvane {
namespace {

// Counting resumes after the counter's last value, and a candidate is skipped when any existing
// name starts with it, ignoring case. Macro1 is blocked by Macro10, and on the second call Macro3
// is blocked by macro3. The counter keeps the number used.
TEST(MacroEditing, GeneratedNamesSkipNamesThatAnExistingNameBeginsWith) {
  int counter = 0;
  EXPECT_EQ(NextMacroName({"Macro10"}, counter, "Macro"), "Macro2");
  EXPECT_EQ(counter, 2);
  EXPECT_EQ(NextMacroName({"macro3", "Macro2"}, counter, "Macro"), "Macro4");
  // An empty list starts counting again.
  EXPECT_EQ(NextMacroName({}, counter, "Macro"), "Macro1");
}

// {1, 3} leaves 2 free; {1, 2} gives 3.
TEST(MacroEditing, ANewMacroTakesTheLowestFreeNumber) {
  std::vector<MacroRecord> macros(2);
  macros[0].number = 1;
  macros[1].number = 3;
  EXPECT_EQ(LowestFreeMacroNumber(macros), 2);
  macros[1].number = 2;
  EXPECT_EQ(LowestFreeMacroNumber(macros), 3);
}

TEST(MacroEditing, RecordedStrokesKeepEachDelayAsTheWaitAfterItsOwnAction) {
  std::vector<MacroAction> actions;
  // Press A, 120 ms, release A, 80 ms, press B: delays [120, 80, 0].
  EXPECT_EQ(InsertRecordedAction(actions, -1, 0x1E, kDirectionPress, 999), 0);
  EXPECT_EQ(InsertRecordedAction(actions, 0, 0x1E, kDirectionRelease, 120), 1);
  EXPECT_EQ(InsertRecordedAction(actions, 1, 0x30, kDirectionPress, 80), 2);
  ASSERT_EQ(actions.size(), 3u);
  // Each elapsed time becomes the delay of the row the new stroke follows; the 999 given with the
  // first stroke has no earlier row and is dropped.
  EXPECT_EQ(actions[0].delayMs, 120u);
  EXPECT_EQ(actions[1].delayMs, 80u);
  EXPECT_EQ(actions[2].delayMs, 0u);
  // A stroke recorded after the first row goes between the rows and takes over its wait.
  EXPECT_EQ(InsertRecordedAction(actions, 0, 0x2E, kDirectionPress, 30), 1);
  EXPECT_EQ(actions[0].delayMs, 30u);
  EXPECT_EQ(actions[1].delayMs, 120u);
  EXPECT_EQ(actions[1].code, 0x2E);
}

TEST(MacroEditing, AFullMacroTakesNoMoreStrokes) {
  std::vector<MacroAction> actions(kMaxMacroActions, MacroAction{10, 0x1E, kDirectionPress});
  // With kMaxMacroActions rows the stroke is refused with -1 and the list is left as it was.
  EXPECT_EQ(InsertRecordedAction(actions, -1, 0x1E, kDirectionRelease, 10), -1);
  EXPECT_EQ(actions.size(), kMaxMacroActions);
}

TEST(MacroEditing, RecordedDelaysAreFixedOrHeldToWhatTheKeyboardStores) {
  // Without real timing every recorded delay is 50 ms. With it, the delay is capped at 40950 ms,
  // the largest the macro encoding stores.
  EXPECT_EQ(RecordedDelay(1234, false), 50u);
  EXPECT_EQ(RecordedDelay(1234, true), 1234u);
  EXPECT_EQ(RecordedDelay(40950, true), 40950u);
  EXPECT_EQ(RecordedDelay(100000, true), 40950u);
}

TEST(MacroEditing, TypedValuesAreHeldToTheirLimits) {
  const std::pair<const char*, int> cycles[] = {{"-5", 1}, {"300", 255}, {"0", 1}, {"7", 7},
                                                {"", 1},   {"x", 1},     {"99999999999999", 255}};
  // Cycles are held to 1–255; empty or non-numeric text gives 1, and a number too long for an int
  // still gives 255.
  for (const auto& [text, expected] : cycles) EXPECT_EQ(CyclesOfText(text), expected) << text;
  bool tooLong = false;
  // Typed delays drop to a multiple of 10 ms (1234 gives 1230); anything over the limit becomes
  // 40000 ms and sets tooLong.
  EXPECT_EQ(TypedDelay(1234, tooLong), 1230u);
  EXPECT_FALSE(tooLong);
  EXPECT_EQ(TypedDelay(50000, tooLong), 40000u);
  EXPECT_TRUE(tooLong);
}

}  // namespace
}  // namespace keyvane
