#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "lighting/preview_engine.h"

namespace keyvane {
namespace {

using namespace preview;

// Colour indices in a fixed sequence, and a hook that runs inside the step (to re-enter it).
class ScriptedRandom : public PreviewRandom {
 public:
  int NextColourIndex() override {
    if (hook) hook();
    return next++ % 255;
  }
  int next = 0;
  std::function<void()> hook;
};

struct PreviewFixture : ::testing::Test {
  PreviewFixture() {
    auto owned = std::make_unique<ScriptedRandom>();
    random = owned.get();
    engine = std::make_unique<PreviewEngine>(std::move(owned));
    state.panelEnabled = true;
    state.effectColour = MakeColour(255, 255, 255);
  }

  PreviewFrame Tick() {
    PreviewFrame frame;
    EXPECT_EQ(engine->TimerTick(state, colours, frame), PreviewStepResult::Drawn);
    return frame;
  }
  void Select(int effect) {
    state.effect = effect;
    engine->ClearRestartFlag();
  }
  static Colour At(const PreviewFrame& f, K key) { return f[PreviewSlotOf(key)].colour; }
  // Keys drawn at full brightness this tick (white effect colour; lit keys fade to 235 when drawn).
  static std::vector<K> LitKeys(const PreviewFrame& f, int level = 235) {
    std::vector<K> lit;
    for (int k = 0; k < kPreviewKeyCount; ++k) {
      if (!f[k].normal && f[k].colour == MakeColour(level, level, level)) lit.push_back(kPreviewKeyOrder[k]);
    }
    return lit;
  }
  static int PaletteIndexOf(Colour c) {
    for (int i = 0; i < kPaletteSize; ++i)
      if (kRainbowPalette[i] == c) return i;
    return -1;
  }

  ScriptedRandom* random = nullptr;
  std::unique_ptr<PreviewEngine> engine;
  LightingState state;
  KeyColourTable colours;
};

TEST_F(PreviewFixture, Effect1WaveFollowsTheDirectionAndWrapsAt192) {
  Select(1);
  state.multicolour = true;
  for (int direction : {255, 0}) {
    state.direction = direction;
    int previous = PaletteIndexOf(At(Tick(), K::LCtrl));  // column 0
    for (int t = 0; t < 60; ++t) {  // 60 × 9 passes 192 several times
      const PreviewFrame f = Tick();
      const int now = PaletteIndexOf(At(f, K::LCtrl));
      const int expected = direction != 0 ? (previous + 9) % 192 : (previous - 9 + 192) % 192;
      ASSERT_EQ(now, expected) << "direction " << direction << " tick " << t;
      // each next column 9 entries further
      EXPECT_EQ(PaletteIndexOf(At(f, K::Grave)), (now + 9) % 192);
      previous = now;
    }
  }
}

TEST_F(PreviewFixture, Effect1SingleColourScalesByTableAAndBlackStaysBlack) {
  Select(1);
  state.direction = 255;
  state.effectColour = MakeColour(200, 100, 0);
  const PreviewFrame f = Tick();  // phase 0: column c at table A entry 7c
  EXPECT_EQ(At(f, K::LCtrl), ScaleColour(state.effectColour, kIntensityA[0]));
  EXPECT_EQ(At(f, K::Esc), ScaleColour(state.effectColour, kIntensityA[14]));
  state.effectColour = 0;
  const PreviewFrame black = Tick();
  for (const KeyLook& look : black) {
    EXPECT_FALSE(look.normal);
    EXPECT_EQ(look.colour, 0u);
  }
}

TEST_F(PreviewFixture, Effect13FrontRisesUpColumn9ThenFalls) {
  Select(13);
  const std::vector<K> column9{K::RAlt, K::Comma, K::K, K::I, K::D8, K::F6};
  std::vector<K> seen;
  for (int t = 0; t < 30 && seen.size() < 11; ++t) {
    for (K key : LitKeys(Tick())) {
      // Right Alt also stands in column 10, which a front reaches one tick later: count it once.
      const bool repeat = !seen.empty() && seen.back() == key;
      if (!repeat && std::find(column9.begin(), column9.end(), key) != column9.end()) seen.push_back(key);
    }
  }
  // The falling front starts at F6, which the rising one has just lit.
  const std::vector<K> expected{K::RAlt, K::Comma, K::K, K::I, K::D8, K::F6,
                                K::D8,   K::I,     K::K, K::Comma, K::RAlt};
  EXPECT_EQ(seen, expected);
}

TEST_F(PreviewFixture, Effect15DropsStartInColumns10_13_16ThenIn3_6_9) {
  Select(15);
  const PreviewFrame first = Tick();
  // Row 1: F7 (10), F10 (13), Print (16); the restart's cell (column 9, row 7) lights nothing.
  const std::vector<K> expectedFirst{K::Print, K::F10, K::F7};
  EXPECT_EQ(LitKeys(first), expectedFirst);
  const PreviewFrame second = Tick();
  std::vector<K> lit = LitKeys(second);
  // New drops at F1 (3), F4 (6), F6 (9); the first ones fell to row 2: 9, Equals, Insert; the
  // restart's cell below column 9 rose into row 6: right Alt.
  for (K key : {K::F1, K::F4, K::F6, K::D9, K::Equals, K::Insert, K::RAlt}) {
    EXPECT_NE(std::find(lit.begin(), lit.end(), key), lit.end()) << static_cast<int>(key);
  }
  EXPECT_EQ(lit.size(), 7u);
}

TEST_F(PreviewFixture, Effect16FirstSecondAnd28thTicks) {
  Select(16);
  EXPECT_TRUE(LitKeys(Tick()).empty());  // (column 1, row 1) holds no key
  const std::vector<K> second{K::Esc, K::Grave};
  std::vector<K> lit = LitKeys(Tick());
  std::sort(lit.begin(), lit.end());
  EXPECT_EQ(lit, second);
  for (int t = 3; t <= 29; ++t) {
    const std::vector<K> keys = LitKeys(Tick());
    if (t >= 28) {
      EXPECT_TRUE(keys.empty()) << t;  // both fronts are outside the keys
    }
  }
  // The returning front started at (22, 7) on tick 28, so two cells on it reaches keypad . and Enter.
  std::vector<K> back = LitKeys(Tick());
  std::sort(back.begin(), back.end());
  const std::vector<K> expectedBack{K::KpEnter, K::KpDot};
  EXPECT_EQ(back, expectedBack);
}

TEST_F(PreviewFixture, Effect18PhaseRunsDownwardThrough192WithDirection0) {
  Select(18);
  state.direction = 0;
  // The O key (group 0) shows entry phase + 21.
  std::vector<int> phases;
  for (int t = 0; t < 100; ++t) phases.push_back((PaletteIndexOf(At(Tick(), K::O)) - 21 + 192) % 192);
  // From the restart's 0: 192 (same colours as 0), then 190, 188, …
  EXPECT_EQ(phases[0], 0);
  EXPECT_EQ(phases[1], 0);
  EXPECT_EQ(phases[2], 190);
  EXPECT_EQ(phases[3], 188);
  for (size_t i = 3; i < phases.size(); ++i) {
    if (phases[i - 1] != 0) {
      EXPECT_EQ(phases[i], phases[i - 1] - 2) << i;
    }
  }
  // Group g is 21 entries further per ring.
  const PreviewFrame f = Tick();
  EXPECT_EQ((PaletteIndexOf(At(f, K::Esc)) - PaletteIndexOf(At(f, K::O)) + 192) % 192, 210 % 192);
}

TEST_F(PreviewFixture, Effect14ReachesLeftCtrlAtThe13thTickOfStage3) {
  Select(14);
  int ticksInStage3 = 0;
  int guard = 0;
  while (engine->Effect14Stage() != 3 && ++guard < 1000) Tick();
  ASSERT_EQ(engine->Effect14Stage(), 3);
  bool leftCtrlLit = false;
  while (!leftCtrlLit && ticksInStage3 < 40) {
    const PreviewFrame f = Tick();
    ++ticksInStage3;
    leftCtrlLit = At(f, K::LCtrl) == MakeColour(225, 225, 225);  // 255 less the strong first fade
  }
  EXPECT_EQ(ticksInStage3, 13);
  EXPECT_EQ(engine->Effect14Stage(), 4);
}

TEST_F(PreviewFixture, Effect20ShowsStoredColoursUnchangedBetweenTicks) {
  Select(20);
  state.activeProfile = 2;
  colours.Set(2, kFnColourIndex, MakeColour(1, 2, 3));
  colours.Set(2, 1, MakeColour(9, 8, 7));
  const PreviewFrame first = Tick();
  EXPECT_EQ(At(first, K::Fn), MakeColour(1, 2, 3));
  EXPECT_EQ(At(first, K::Esc), MakeColour(9, 8, 7));
  for (int t = 0; t < 5; ++t) {
    const PreviewFrame next = Tick();
    for (int k = 0; k < kPreviewKeyCount; ++k) {
      EXPECT_EQ(next[k].colour, first[k].colour);
      EXPECT_FALSE(next[k].normal);
    }
  }
}

TEST_F(PreviewFixture, StillEffectsAndUnknownCodesShowTheNormalLook) {
  for (int effect : {7, 8, 9, 17, 0, 19, 21, 255}) {
    Select(effect);
    for (const KeyLook& look : Tick()) EXPECT_TRUE(look.normal) << effect;
  }
}

TEST_F(PreviewFixture, PanelOffReturnsEveryKeyToNormalAndAsksToStop) {
  Select(4);
  Tick();
  state.panelEnabled = false;
  PreviewFrame frame;
  EXPECT_EQ(engine->TimerTick(state, colours, frame), PreviewStepResult::PanelOff);
  for (const KeyLook& look : frame) EXPECT_TRUE(look.normal);
}

TEST_F(PreviewFixture, Effect11SingleColourRisesTo192ThenFalls) {
  Select(11);
  // The first key starts at 33, rises by 3 to 192 and falls back by 3.
  std::vector<int> levels;
  for (int t = 0; t < 120; ++t) levels.push_back(RedOf(At(Tick(), kPreviewKeyOrder[0])));
  EXPECT_EQ(levels[0], 36 * 255 / 255);
  int peak = *std::max_element(levels.begin(), levels.end());
  EXPECT_EQ(peak, 192);
  for (size_t i = 1; i < levels.size(); ++i) EXPECT_EQ(std::abs(levels[i] - levels[i - 1]), 3) << i;
  // Every key keeps a value within the ramp, also the last ones (33 × 104 is far above 192).
  const PreviewFrame f = Tick();
  for (const KeyLook& look : f) EXPECT_LE(RedOf(look.colour), 192);
}

TEST_F(PreviewFixture, TwinkleLightsThreeKeysPerTickWithDistinctRandomColours) {
  Select(10);
  state.multicolour = true;
  const PreviewFrame f = Tick();
  int lit = 0;
  for (const KeyLook& look : f) lit += look.colour != 0 ? 1 : 0;
  EXPECT_EQ(lit, 3);
  // One generator, not reseeded per use: three keys of one tick take different indices.
  EXPECT_NE(At(f, K::R), At(f, K::RAlt));
  EXPECT_NE(At(f, K::RAlt), At(f, K::Enter));
}

TEST_F(PreviewFixture, ARoutineAlreadyRunningIsNotReentered) {
  Select(10);
  state.multicolour = true;
  PreviewStepResult inner = PreviewStepResult::Drawn;
  random->hook = [&] {
    random->hook = nullptr;
    PreviewFrame nested;
    inner = engine->Step(state, colours, nested);
  };
  Tick();
  EXPECT_EQ(inner, PreviewStepResult::Busy);
}

TEST(SeededPreviewRandom, StaysInRangeAndVaries) {
  SeededPreviewRandom random(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = random.NextColourIndex();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 254);
    seen.insert(v);
  }
  EXPECT_GT(seen.size(), 200u);
}

}  // namespace
}  // namespace keyvane
