/*
 * Checks the fixed tables the lighting preview draws from: the 104-key draw order, the twinkle
 * order and ring groups, the key matrix, the 192-entry rainbow palette, three intensity curves and
 * the colour key index lookups. Several tests compare a table against the set built from
 * kPreviewKeyOrder, so a key added to one table but not to the others fails here. The palette is
 * checked twice: at the joins between its runs, and entry by entry against both ramps typed in
 * again.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "lighting/lighting_keys.h"
#include "lighting/preview_tables.h"

namespace keyvane {
namespace {

using namespace preview;

// Building a set drops duplicates, so a key listed twice in kPreviewKeyOrder leaves fewer than 104
// and fails the first check.
std::set<K> PreviewKeys() { return {kPreviewKeyOrder.begin(), kPreviewKeyOrder.end()}; }

TEST(PreviewTables, PreviewOrderHoldsEachDrawnKeyOnceWithFnAndWithoutRightWin) {
  EXPECT_EQ(PreviewKeys().size(), 104u);
  // A slot of -1 means the key is not in the draw order at all.
  EXPECT_EQ(PreviewSlotOf(K::Fn), 25);
  EXPECT_EQ(PreviewSlotOf(K::RWin), -1);
  // The drawn keys are the keys of the colour index table with Fn in place of right Win.
  std::set<K> tableKeys;
  for (const auto& row : kColourKeyIndexTable) tableKeys.insert(row.key);
  tableKeys.erase(K::RWin);
  tableKeys.insert(K::Fn);
  EXPECT_EQ(tableKeys, PreviewKeys());
}

TEST(PreviewTables, TwinkleOrderAndRingsCoverEveryDrawnKeyExactlyOnce) {
  std::map<K, int> twinkle, rings;
  // Counting in maps makes a key listed twice show as 2 rather than vanish as it would in a set.
  for (K key : kTwinkleOrder) ++twinkle[key];
  for (const auto& group : kRingGroups)
    for (K key : group)
      if (key != K::None) ++rings[key];
  for (K key : kPreviewKeyOrder) {
    EXPECT_EQ(twinkle[key], 1) << static_cast<int>(key);
    EXPECT_EQ(rings[key], 1) << static_cast<int>(key);
  }
  // The loop above inserts every drawn key through operator[], so a size of exactly 104 also
  // proves that neither table holds a key outside the draw order.
  EXPECT_EQ(twinkle.size(), 104u);
  EXPECT_EQ(rings.size(), 104u);
}

TEST(PreviewTables, KeyMatrixPlacesEveryDrawnKey) {
  std::set<K> inMatrix;
  // The outer index is the column, as the loop names it, so kKeyMatrix[9][2] below is column 9,
  // row 2.
  for (const auto& column : kKeyMatrix)
    for (K key : column)
      if (key != K::None) inMatrix.insert(key);
  EXPECT_EQ(inMatrix, PreviewKeys());
  EXPECT_EQ(kKeyMatrix[9][2], K::I);
  EXPECT_EQ(kKeyMatrix[0][5], K::LCtrl);
  EXPECT_EQ(kKeyMatrix[1][0], K::None);
}

TEST(PreviewTables, PaletteRunsJoinTheRampsInOrder) {
  struct Case { int index; int r, g, b; };
  // Index 0 starts the first run, with red full and green at the bottom of the rising ramp. Index
  // 31 ends it at full yellow. Index 32 starts the second run with red at the top of the falling
  // ramp. Index 191 is the last of 6 × 32 entries.
  const Case cases[] = {
      {0, 255, 1, 0},   {31, 255, 255, 0}, {32, 248, 255, 0}, {63, 0, 255, 0},
      {64, 0, 255, 1},  {96, 0, 248, 255}, {128, 1, 0, 255},  {160, 255, 0, 248}, {191, 255, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kRainbowPalette[c.index], MakeColour(c.r, c.g, c.b)) << c.index;
  }
}

// Every entry of the palette against the runs it is made of, with the two ramps typed in again
// here from their definition, so a changed value in either copy shows.
TEST(PreviewTables, EveryPaletteEntryComesFromItsRunAndRamp) {
  // Both ramps have 32 steps: up goes from 1 to 255 and down from 248 to 0.
  const int up[32] = {1,  3,  5,  7,   10,  14,  18,  22,  26,  32,  38,  44,  50,  57,  65,  73,
                      81, 89, 99, 109, 119, 129, 140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
  const int down[32] = {248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124,
                        114, 104, 94,  85,  77,  69,  61,  53,  47,  41,  35,
                        29,  24,  20,  16,  12,  8,   6,   4,   2,   0};
  // Each ramp must be strictly monotonic, so a mistyped value that would still pass the palette
  // comparison is caught here.
  for (int i = 1; i < 32; ++i) {
    ASSERT_LT(up[i - 1], up[i]) << i;
    ASSERT_GT(down[i - 1], down[i]) << i;
  }
  for (int i = 0; i < 32; ++i) {
    const int u = up[i], d = down[i];
    // Each run holds one channel at 255 and another at 0, and moves the third along a ramp. Entry
    // 40, for example, is run 1 at step 8: down[8] is 146, so the entry is (146, 255, 0).
    const Colour runs[6] = {MakeColour(255, u, 0), MakeColour(d, 255, 0), MakeColour(0, 255, u),
                            MakeColour(0, d, 255), MakeColour(u, 0, 255), MakeColour(255, 0, d)};
    for (int run = 0; run < 6; ++run) {
      EXPECT_EQ(kRainbowPalette[run * 32 + i], runs[run]) << "run " << run << ", entry " << i;
    }
  }
}

// A rises from 22 to 255 at index 47, holds 255 at 48, and is back at 22 at 95.
TEST(PreviewTables, IntensityTablesHaveTheirShapes) {
  EXPECT_EQ(kIntensityA[0], 22);
  EXPECT_EQ(kIntensityA[47], 255);
  EXPECT_EQ(kIntensityA[48], 255);
  EXPECT_EQ(kIntensityA[95], 22);
  // B: 17 rising, 47 falling from 248, 17 of tail, then dark.
  EXPECT_EQ(kIntensityB[16], 255);
  EXPECT_EQ(kIntensityB[17], 248);
  EXPECT_EQ(kIntensityB[63], 22);
  EXPECT_EQ(kIntensityB[64], 20);
  EXPECT_EQ(kIntensityB[80], 0);
  // Every entry from 81 to 127 is dark, so the table is at least 128 entries long.
  for (size_t i = 81; i < 128; ++i) EXPECT_EQ(kIntensityB[i], 0) << i;
  // C: 18 slow values, A from 27 up to 255 (64 so far), then mirrored.
  EXPECT_EQ(kIntensityC[17], 24);
  EXPECT_EQ(kIntensityC[18], 27);
  EXPECT_EQ(kIntensityC[63], 255);
  EXPECT_EQ(kIntensityC[64], 255);
  EXPECT_EQ(kIntensityC[127], 3);
}

TEST(PreviewTables, ColourKeyIndexLookups) {
  // RWin and PageUp share index 112. A key value outside the enumerated keys, 1150 here, gives 0.
  EXPECT_EQ(ColourKeyIndex(K::Esc), 1);
  EXPECT_EQ(ColourKeyIndex(K::RWin), 112);
  EXPECT_EQ(ColourKeyIndex(K::PageUp), 112);
  EXPECT_EQ(ColourKeyIndex(K::Fn), 91);
  EXPECT_EQ(ColourKeyIndex(K::G7), 125);
  EXPECT_EQ(ColourKeyIndex(static_cast<K>(1150)), 0);
  EXPECT_EQ(CustomKeySlot(K::Fn), kCustomKeyCount - 1);
  EXPECT_EQ(CustomKeyAt(104), K::G1);
}

}  // namespace
}  // namespace keyvane
