/*
 * Runs the animated preview of the chosen lighting effect, one frame per tick. Step picks a
 * routine by effect code, and each routine writes a colour into the frame for the drawn key slots,
 * keeping its own phase in members between ticks. Twinkle, bounce, script, rain and diagonal
 * effects share two pieces of machinery: glow families hold a per-key intensity that is set to 255
 * when lit and fades every tick, and ripple families hold bit masks of matrix cells that move
 * every tick and light the keys they cover. TimerTick runs Restart once after each
 * ClearRestartFlag, then Step.
 */
#include "lighting/preview_engine.h"

#include <chrono>

namespace keyvane {

using namespace preview;

namespace {

// Built at compile time from kKeyMatrix. A cell gets -1 when it is empty, and also when
// PreviewSlotOf finds no drawn key for it. Every slot is below 104, so int8_t holds it.
constexpr std::array<std::array<int8_t, kMatrixRows>, kMatrixColumns> MakeCellSlots() {
  std::array<std::array<int8_t, kMatrixRows>, kMatrixColumns> slots{};
  for (int c = 0; c < kMatrixColumns; ++c) {
    for (int r = 0; r < kMatrixRows; ++r) {
      slots[c][r] = static_cast<int8_t>(kKeyMatrix[c][r] == K::None ? -1 : PreviewSlotOf(kKeyMatrix[c][r]));
    }
  }
  return slots;
}
// Which drawn key stands in each cell of rows 1–6 (-1: none).
constexpr auto kCellSlots = MakeCellSlots();

// Fn is mapped directly to kFnColourIndex. Every other key is looked up in kColourKeyIndexTable,
// and a key the table lacks falls back to colour index 0.
constexpr int ColourIndexOfDrawnKey(K key) {
  if (key == K::Fn) return kFnColourIndex;
  for (const ColourKeyIndexRow& row : kColourKeyIndexTable) {
    if (row.key == key) return row.index;
  }
  return 0;
}
constexpr std::array<int16_t, kPreviewKeyCount> MakeColourIndices() {
  std::array<int16_t, kPreviewKeyCount> indices{};
  for (int k = 0; k < kPreviewKeyCount; ++k) indices[k] = static_cast<int16_t>(ColourIndexOfDrawnKey(kPreviewKeyOrder[k]));
  return indices;
}
// The colour key index of each drawn key, in drawing order.
constexpr auto kDrawnColourIndices = MakeColourIndices();

// Each key listed in a ring group takes that group's number; with duplicates, the later group
// wins. A drawn key that is in no group keeps the zero-initialised value, so it is drawn as ring
// 0.
constexpr std::array<int8_t, kPreviewKeyCount> MakeRingOfSlot() {
  std::array<int8_t, kPreviewKeyCount> ring{};
  for (int g = 0; g < kRingGroupCount; ++g) {
    for (K key : kRingGroups[g]) {
      if (key != K::None) ring[PreviewSlotOf(key)] = static_cast<int8_t>(g);
    }
  }
  return ring;
}
// The ring of effect 18 each drawn key belongs to.
constexpr auto kRingOfSlot = MakeRingOfSlot();

// These indices follow the order of RippleFamily::sets: up-left, up-right, down-left, down-right.
// Bit r-1 holds row r, so kRowBit1 is a column holding row 1 alone and kRowBit7 one holding row 7
// alone.
constexpr int kSetUpLeft = 0, kSetUpRight = 1, kSetDownLeft = 2, kSetDownRight = 3;
constexpr uint8_t kRowBit1 = 1u << 0;
constexpr uint8_t kRowBit7 = 1u << 6;

constexpr int kBounceColumn = 9;     // effect 13 bounces up and down this column
constexpr int kIKeyColumn = 9, kIKeyRow = 3;
constexpr int kLeftCtrlSlot = PreviewSlotOf(K::LCtrl);
constexpr int kLKeySlot = PreviewSlotOf(K::L);

// Advance a wave phase by its step, upward for direction 255 and downward for 0, wrapping at the
// table length.
int Advance(int phase, int step, bool upward, int length) {
  // C++ % keeps the sign of the dividend, so a negative result is lifted back into range. For
  // example, phase 190, step 9, upward, length 192 gives 199 % 192 = 7. Phase 3, step 9, downward
  // gives -6, which becomes 186.
  int next = upward ? phase + step : phase - step;
  next %= length;
  if (next < 0) next += length;
  return next;
}

// The double modulo accepts any int, including negatives and values past 191. For example, -5 maps
// to 187 and 247 maps to 55.
Colour PaletteAt(int index) { return kRainbowPalette[static_cast<size_t>(((index % kPaletteSize) + kPaletteSize) % kPaletteSize)]; }

// The drawn intensity falls a little each tick, faster while it is bright.
int Fade(int intensity, bool strong) {
  // A key lit at 255 falls to 235 with a weak fade or 225 with a strong one. No value goes below
  // 0: the smallest value that loses more than 1 is 17, which drops to 12, and from 16 down each
  // step takes 1.
  if (intensity >= 128) return intensity - (strong ? 30 : 20);
  if (intensity >= 64) return intensity - (strong ? 20 : 16);
  if (intensity >= 32) return intensity - 10;
  if (intensity > 16) return intensity - 5;
  if (intensity > 0) return intensity - 1;
  return 0;
}

// A negative slot, meaning an empty cell or an undrawn key, leaves the frame as it was.
void Paint(PreviewFrame& frame, int slot, Colour colour) {
  if (slot < 0) return;
  frame[static_cast<size_t>(slot)] = KeyLook{false, colour};
}

// Colour every drawn key by the column it stands in. A key spanning two columns shows the colour of
// the right one (the columns are drawn left to right).
template <typename ColumnColour>
void PaintByColumn(PreviewFrame& frame, ColumnColour colourOf) {
  for (int c = 0; c < kMatrixColumns; ++c) {
    const Colour colour = colourOf(c);
    for (int r = 0; r < kMatrixRows; ++r) Paint(frame, kCellSlots[c][r], colour);
  }
}

template <typename RowColour>
void PaintByRow(PreviewFrame& frame, RowColour colourOf) {
  for (int r = 0; r < kMatrixRows; ++r) {
    // colourOf receives 1-based row numbers, while kCellSlots is indexed by row minus 1. A key
    // spanning two columns of one row gets that row's colour from either cell.
    const Colour colour = colourOf(r + 1);
    for (int c = 0; c < kMatrixColumns; ++c) Paint(frame, kCellSlots[c][r], colour);
  }
}

// Static multicolour: palette index 0 at column 0, 14 more per column while that stays within 120,
// then 11 less per column. The index is an 8-bit value, as every colour index is.
constexpr std::array<uint8_t, kMatrixColumns> MakeStaticGradient() {
  // Traced: columns 0–8 get 0, 14, …, 112. At 112, adding 14 would give 126, which is past 120, so
  // the index then falls by 11: 101, 90, … 13, 2. Below zero it wraps through & 0xFF, so 2 − 11
  // gives 247, then 236, 225, 214. PaletteAt later reduces 247 to 55.
  std::array<uint8_t, kMatrixColumns> gradient{};
  int index = 0;
  bool rising = true;
  for (int c = 0; c < kMatrixColumns; ++c) {
    gradient[static_cast<size_t>(c)] = static_cast<uint8_t>(index);
    if (rising && index + 14 <= 120) {
      index += 14;
    } else {
      rising = false;
      index = (index - 11) & 0xFF;
    }
  }
  return gradient;
}

constexpr std::array<uint8_t, kMatrixColumns> kStaticGradient = MakeStaticGradient();

// Sets the bound flag for the guard's lifetime and clears it in the destructor, so every return
// path out of Step releases the effect. Copying is deleted so that no second object clears the
// flag early.
class RecursionGuard {
 public:
  explicit RecursionGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~RecursionGuard() { flag_ = false; }
  RecursionGuard(const RecursionGuard&) = delete;
  RecursionGuard& operator=(const RecursionGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

SeededPreviewRandom::SeededPreviewRandom() {
  std::random_device device;
  // Two values from the system entropy source and the steady clock count are mixed by seed_seq
  // into the Mersenne Twister's state.
  std::seed_seq seed{device(), device(),
                     static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
  generator_.seed(seed);
}

int SeededPreviewRandom::NextColourIndex() {
  // Both bounds are inclusive, so 255 is never returned.
  return std::uniform_int_distribution<int>(0, 254)(generator_);
}

void PreviewEngine::CellSet::Add(int column, int row) {
  // Rows 7 and 8 are accepted even though they hold no keys. Cells outside columns 0–22 or rows
  // 1–8 are silently dropped. For example, row 7 sets bit 6, which is kRowBit7.
  if (column < 0 || column >= kMatrixColumns || row < 1 || row > kRippleRows) return;
  columns[static_cast<size_t>(column)] |= static_cast<uint8_t>(1u << (row - 1));
}

void PreviewEngine::RippleFamily::AddStart(int column, int row) {
  // The start cell goes into all four sets, so it spreads in all four diagonal directions from
  // there.
  for (CellSet& set : sets) set.Add(column, row);
}

void PreviewEngine::RippleFamily::Clear() {
  for (CellSet& set : sets) set.Clear();
}

uint8_t PreviewEngine::RippleFamily::ColumnCells(int column) const {
  uint8_t cells = 0;
  // Gives the rows that any of the four sets occupies in this column.
  for (const CellSet& set : sets) cells |= set.columns[static_cast<size_t>(column)];
  return cells;
}

// Each cell is replaced by its neighbour above or below and its neighbour to the side; cells leaving
// columns 0–22 or rows 1–8 are dropped. Bit r-1 holds row r, so "up" is a right shift.
void PreviewEngine::RippleFamily::MoveDiagonally() {
  // Each new column is computed from the previous tick's copy. Updating in place would let the
  // right-moving sets read a column already moved this pass. Example for up-left: a cell at column
  // 9, row 7 yields row 6 in column 9 (its own column shifted) and row 7 in column 8 (from column
  // 9 unshifted). The lambda returns 0 past either edge, so cells leave at columns 0 and 22.
  const std::array<CellSet, 4> old = sets;
  for (int c = 0; c < kMatrixColumns; ++c) {
    const auto at = [&](int set, int column) -> unsigned {
      return column >= 0 && column < kMatrixColumns ? old[set].columns[static_cast<size_t>(column)] : 0u;
    };
    const size_t i = static_cast<size_t>(c);
    sets[kSetUpLeft].columns[i] = static_cast<uint8_t>((at(kSetUpLeft, c) >> 1) | at(kSetUpLeft, c + 1));
    sets[kSetUpRight].columns[i] = static_cast<uint8_t>((at(kSetUpRight, c) >> 1) | at(kSetUpRight, c - 1));
    sets[kSetDownLeft].columns[i] = static_cast<uint8_t>(((at(kSetDownLeft, c) << 1) & 0xFF) | at(kSetDownLeft, c + 1));
    sets[kSetDownRight].columns[i] = static_cast<uint8_t>(((at(kSetDownRight, c) << 1) & 0xFF) | at(kSetDownRight, c - 1));
  }
}

// Rain: the up sets move one row up, the down sets one row down, nothing spreads sideways.
void PreviewEngine::RippleFamily::MoveStraight() {
  // Each column depends only on itself, so this can update in place. The up sets lose row 1 as it
  // shifts out, and the down sets lose row 8 through the & 0xFF mask.
  for (auto& column : sets[kSetUpLeft].columns) column = static_cast<uint8_t>(column >> 1);
  for (auto& column : sets[kSetUpRight].columns) column = static_cast<uint8_t>(column >> 1);
  for (auto& column : sets[kSetDownLeft].columns) column = static_cast<uint8_t>((column << 1) & 0xFF);
  for (auto& column : sets[kSetDownRight].columns) column = static_cast<uint8_t>((column << 1) & 0xFF);
}

void PreviewEngine::GlowFamily::Clear() {
  intensity.fill(0);
  colourIndex.fill(0);
}

PreviewEngine::PreviewEngine(std::unique_ptr<PreviewRandom> random) : random_(std::move(random)) {
  // A null source falls back to a generator seeded from entropy.
  if (!random_) random_ = std::make_unique<SeededPreviewRandom>();
  for (int k = 0; k < kPreviewKeyCount; ++k) {
    // 33 × (k + 1), brought into 0–192 so that no key starts past the top of its ramp.
    int v = 33 * (k + 1);
    while (v > 192) v -= 192;
    flowValue11_[static_cast<size_t>(k)] = v;
  }
}

void PreviewEngine::Restart() {
  // Resets only the shared step, the effect-14 script counters, and the effect-15 and effect-16
  // glows and ripples. Wave phases, the twinkle position, the flow values and the effect-13 state
  // carry on.
  sharedStep_ = 0;
  stage14_ = 0;
  colourCounter14_ = 0;
  glow10and15_.Clear();
  glow16_.Clear();
  ripple15_.Clear();
  ripple16_.Clear();
  // Effect 16's check for column 1 holding only row 1 matches this start cell, so the check can
  // reseed it later.
  ripple15_.AddStart(9, 7);
  ripple16_.AddStart(1, 1);
}

PreviewStepResult PreviewEngine::TimerTick(const LightingState& state, const KeyColourTable& colours,
                                           PreviewFrame& frame) {
  // The restart happens only on the first tick after ClearRestartFlag; calling Step directly never
  // restarts.
  if (!restartDone_) {
    Restart();
    restartDone_ = true;
  }
  return Step(state, colours, frame);
}

PreviewStepResult PreviewEngine::Step(const LightingState& state, const KeyColourTable& colours,
                                      PreviewFrame& frame) {
  if (!state.panelEnabled) {
    // Every key goes back to its normal look, because KeyLook{} has normal set to true.
    frame.fill(KeyLook{});
    return PreviewStepResult::PanelOff;
  }
  const int effect = state.effect;
  // running_ has 21 entries, covering codes 0–20. A nested Step for an effect whose routine is
  // still running returns Busy and leaves the frame unchanged.
  const bool animated = effect >= 0 && effect < static_cast<int>(running_.size());
  if (animated && running_[static_cast<size_t>(effect)]) return PreviewStepResult::Busy;
  bool unguarded = false;
  // Codes outside 0–20 have no slot in running_, so the guard is bound to a local flag instead.
  RecursionGuard guard(animated ? running_[static_cast<size_t>(effect)] : unguarded);

  switch (effect) {
    case 1: Wave1(state, frame); break;
    case 2: Wave2(state, frame); break;
    case 3: PerKeyWave3(state, frame); break;
    case 4: WholeKeyboard4(state, frame); break;
    case 5: Breathing5(state, frame); break;
    case 6: Static6(state, frame); break;
    case 10: Twinkle10(state, frame); break;
    case 11: Flow11(state, frame); break;
    case 12: VerticalWave12(state, frame); break;
    case 13: Bounce13(state, frame); break;
    case 14: Script14(state, frame); break;
    case 15: Rain15(state, frame); break;
    case 16: Diagonal16(state, frame); break;
    case 18: Rings18(state, frame); break;
    case 20: StoredColours20(state, colours, frame); break;
    default: frame.fill(KeyLook{}); break;  // 7, 8, 9, 17 and unknown codes are not animated
  }
  return PreviewStepResult::Drawn;
}

void PreviewEngine::Wave1(const LightingState& s, PreviewFrame& f) {
  int& phase = phase_[1];
  // Any non-zero direction counts as upward; only 0 runs downward.
  const bool upward = s.direction != 0;
  if (s.multicolour) {
    PaintByColumn(f, [&](int c) { return PaletteAt(phase + 9 * c); });
    phase = Advance(phase, 9, upward, kPaletteSize);
  } else {
    // The phase stays in 0–95, so the sum is never negative. For example, phase 90 at column 2
    // reads entry 104 % 96 = 8 of table A.
    PaintByColumn(f, [&](int c) { return ScaleColour(s.effectColour, kIntensityA[static_cast<size_t>((phase + 7 * c) % 96)]); });
    phase = Advance(phase, 7, upward, 96);
  }
}

void PreviewEngine::Wave2(const LightingState& s, PreviewFrame& f) {
  int& phase = phase_[2];
  const bool upward = s.direction != 0;
  if (s.multicolour) {
    PaintByColumn(f, [&](int c) { return PaletteAt(phase + 5 * c); });
    phase = Advance(phase, 4, upward, kPaletteSize);
  } else {
    // In single colour, the phase always advances upward, and direction instead flips the
    // per-column offset. For example, phase 0 downward at column 3 gives -15, which reads entry
    // 113.
    const int perColumn = upward ? 5 : -5;
    PaintByColumn(f, [&](int c) {
      const int at = ((phase + perColumn * c) % 128 + 128) % 128;
      return ScaleColour(s.effectColour, kIntensityB[static_cast<size_t>(at)]);
    });
    phase = Advance(phase, 4, true, 128);
  }
}

void PreviewEngine::PerKeyWave3(const LightingState& s, PreviewFrame& f) {
  int& phase = phase_[3];
  const bool upward = s.direction != 0;
  // Runs over slots in drawing order rather than matrix columns: each drawn key is 5 entries
  // further along the palette or table A than the one before it.
  for (int k = 0; k < kPreviewKeyCount; ++k) {
    const Colour colour = s.multicolour
                              ? PaletteAt(phase + 5 * k)
                              : ScaleColour(s.effectColour, kIntensityA[static_cast<size_t>((phase + 5 * k) % 96)]);
    Paint(f, k, colour);
  }
  phase = Advance(phase, 4, upward, s.multicolour ? kPaletteSize : 96);
}

void PreviewEngine::WholeKeyboard4(const LightingState& s, PreviewFrame& f) {
  int& phase = phase_[4];
  // Every drawn key shows the same palette colour, including keys that no matrix cell covers.
  f.fill(KeyLook{false, PaletteAt(phase)});
  phase = Advance(phase, 2, s.direction != 0, kPaletteSize);
}

void PreviewEngine::Breathing5(const LightingState& s, PreviewFrame& f) {
  int& phase = phase_[5];
  // A single intensity is used for the whole keyboard. The phase moves 2 of 128 entries per tick
  // regardless of direction, so one breath lasts 64 ticks.
  const int intensity = kIntensityC[static_cast<size_t>(phase)];
  PaintByColumn(f, [&](int c) { return ScaleColour(s.multicolour ? PaletteAt(7 * c) : s.effectColour, intensity); });
  phase = Advance(phase, 2, true, 128);
}

void PreviewEngine::Static6(const LightingState& s, PreviewFrame& f) {
  // No phase is kept, so each tick draws the same frame.
  if (!s.multicolour) {
    f.fill(KeyLook{false, s.effectColour});
    return;
  }
  PaintByColumn(f, [&](int c) { return PaletteAt(kStaticGradient[static_cast<size_t>(c)]); });
}

void PreviewEngine::Light(GlowFamily& glow, int slot, bool multicolour) {
  if (slot < 0) return;
  glow.intensity[static_cast<size_t>(slot)] = 255;
  // The colour index changes only in multicolour. Single colour uses effectColour in FadeAndDraw,
  // so an index left over from earlier is ignored.
  if (multicolour) glow.colourIndex[static_cast<size_t>(slot)] = static_cast<uint8_t>(random_->NextColourIndex());
}

void PreviewEngine::FadeAndDraw(GlowFamily& glow, const LightingState& s, bool strongFade, PreviewFrame& f) {
  for (int k = 0; k < kPreviewKeyCount; ++k) {
    const size_t i = static_cast<size_t>(k);
    // The fade comes before drawing, so a key lit this tick is drawn at 235, or 225 with the
    // strong fade. Every slot is painted each tick, and dark keys get the colour scaled to 0.
    glow.intensity[i] = static_cast<uint8_t>(Fade(glow.intensity[i], strongFade));
    const Colour base = s.multicolour ? PaletteAt(glow.colourIndex[i]) : s.effectColour;
    Paint(f, k, ScaleColour(base, glow.intensity[i]));
  }
}

void PreviewEngine::LightHeldKeys(const RippleFamily& ripple, GlowFamily& glow, bool multicolour) {
  for (int c = 0; c < kMatrixColumns; ++c) {
    const uint8_t cells = ripple.ColumnCells(c);
    for (int r = 0; r < kMatrixRows; ++r) {
      // Only bits 0–5 (rows 1–6) are tested, so cells in rows 7 and 8 light nothing. A key in two
      // cells is lit when either cell is held.
      if (cells & (1u << r)) Light(glow, kCellSlots[c][r], multicolour);
    }
  }
}

void PreviewEngine::Twinkle10(const LightingState& s, PreviewFrame& f) {
  for (int n = 0; n < 3; ++n) {
    // Three keys a tick step through kTwinkleOrder, wrapping after 104. The glow is shared with
    // effect 15, so keys lit by one effect keep fading after switching to the other.
    Light(glow10and15_, PreviewSlotOf(kTwinkleOrder[static_cast<size_t>(twinklePosition_)]), s.multicolour);
    twinklePosition_ = (twinklePosition_ + 1) % kPreviewKeyCount;
  }
  FadeAndDraw(glow10and15_, s, false, f);
}

void PreviewEngine::Flow11(const LightingState& s, PreviewFrame& f) {
  for (int k = 0; k < kPreviewKeyCount; ++k) {
    int& v = flowValue11_[static_cast<size_t>(k)];
    if (s.multicolour) {
      // In multicolour the value runs 0, 3, … 189, then wraps to 0 at 192.
      v += 3;
      if (v >= 192) v = 0;
      Paint(f, k, PaletteAt(v));
      continue;
    }
    bool& falling = flowFalling11_[static_cast<size_t>(k)];
    if (!falling) {
      v += 3;
      // In single colour each key rises to 192, then falls back to 0. For example, 189 + 3 reaches
      // 192, which sets falling; 3 − 3 reaches 0, which clears it.
      if (v >= 192) {
        v = 192;
        falling = true;
      }
    } else {
      v -= 3;
      if (v <= 0) {
        v = 0;
        falling = false;
      }
    }
    Paint(f, k, ScaleColour(s.effectColour, v));
  }
}

void PreviewEngine::VerticalWave12(const LightingState& s, PreviewFrame& f) {
  // Rows are 32 palette entries apart; the wave runs the way the up/down pictures say.
  int& phase = phase_[12];
  PaintByRow(f, [&](int row) { return PaletteAt(phase + 32 * (row - 1)); });
  phase = Advance(phase, 3, s.direction != 0, kPaletteSize);
}

void PreviewEngine::Bounce13(const LightingState& s, PreviewFrame& f) {
  // The first call places a cell at column 9, row 7, below the keys. Restart does not reset
  // started13_, so this seeding happens once per engine.
  if (!started13_) {
    ripple13_.AddStart(kBounceColumn, 7);
    started13_ = true;
  }
  const uint8_t column = ripple13_.ColumnCells(kBounceColumn);
  // When the column holds only row 1 or only row 7, a fresh start is added at that cell, so the
  // pattern keeps bouncing between the top and the bottom.
  if (column == kRowBit1) ripple13_.AddStart(kBounceColumn, 1);
  if (column == kRowBit7) ripple13_.AddStart(kBounceColumn, 7);
  LightHeldKeys(ripple13_, glow13_, s.multicolour);
  ripple13_.MoveDiagonally();
  FadeAndDraw(glow13_, s, false, f);
}

void PreviewEngine::Script14(const LightingState& s, PreviewFrame& f) {
  // This counter advances every tick. In multicolour it also advances by 11 for each key lit by a
  // sweep and by 1 for each key lit from the pair list, and that count becomes the key's colour
  // index.
  ++colourCounter14_;
  switch (stage14_) {
    case 0:  // the six sweep paths, one key each per step
      for (const auto& path : kSweepPaths) {
        const int slot = PreviewSlotOf(path[static_cast<size_t>(sharedStep_ % kSweepSteps)]);
        // Path steps marked __ resolve to slot -1 and light nothing.
        if (slot < 0) continue;
        Light(glow14_, slot, false);
        if (!s.multicolour) continue;
        colourCounter14_ = static_cast<uint8_t>(colourCounter14_ + 11);
        glow14_.colourIndex[static_cast<size_t>(slot)] = colourCounter14_;
      }
      // The stage lasts 20 ticks, covering steps 0–19.
      if (++sharedStep_ > 19) {
        stage14_ = 1;
        sharedStep_ = 0;
      }
      break;
    case 1:  // the pair list, then wait for the L key to go dark
      // Steps 0–30 make 31 ticks, which walk the 16 pairs about twice. After that the stage waits
      // until the L key has fully faded.
      if (sharedStep_ <= 30) {
        const KeyPair& pair = kPairList[static_cast<size_t>(sharedStep_ % 16)];
        for (K key : {pair.first, pair.second}) {
          const int slot = PreviewSlotOf(key);
          Light(glow14_, slot, false);
          if (!s.multicolour) continue;
          ++colourCounter14_;
          glow14_.colourIndex[static_cast<size_t>(slot)] = colourCounter14_;
        }
        ++sharedStep_;
      } else if (glow14_.intensity[kLKeySlot] == 0) {
        stage14_ = 2;
      }
      break;
    case 2:
      ripple14_.AddStart(kIKeyColumn, kIKeyRow);
      stage14_ = 3;
      break;
    case 3: {
      // Drawn intensities are at most 225 after their fade, so 255 means lit in this tick.
      LightHeldKeys(ripple14_, glow14_, s.multicolour);
      const bool leftCtrlLit = glow14_.intensity[kLeftCtrlSlot] == 255;
      ripple14_.MoveDiagonally();
      if (leftCtrlLit) stage14_ = 4;
      break;
    }
    default:  // stage 4: wait for the left Ctrl key to go dark
      if (glow14_.intensity[kLeftCtrlSlot] == 0) {
        stage14_ = 0;
        sharedStep_ = 0;
      }
      break;
  }
  FadeAndDraw(glow14_, s, true, f);
}

void PreviewEngine::Rain15(const LightingState& s, PreviewFrame& f) {
  // The jump of 7 plus three jumps of 3 drop three raindrops per tick. Traced from 0: 7, then
  // drops at columns 10, 13 and 16. The next tick gives 0, then drops at 3, 6 and 9. The column
  // pointer is sharedStep_, which effects 14 and 18 also use.
  sharedStep_ = (sharedStep_ + 7) % kMatrixColumns;
  for (int n = 0; n < 3; ++n) {
    sharedStep_ = (sharedStep_ + 3) % kMatrixColumns;
    // A start in row 1 goes into all four sets, but MoveStraight shifts it out of the up sets at
    // once, so only the down sets carry the drop.
    ripple15_.AddStart(sharedStep_, 1);
  }
  LightHeldKeys(ripple15_, glow10and15_, s.multicolour);
  ripple15_.MoveStraight();
  FadeAndDraw(glow10and15_, s, false, f);
}

void PreviewEngine::Diagonal16(const LightingState& s, PreviewFrame& f) {
  // Reseeds at top-left and bottom-right when the corner column holds only that start row, so the
  // diagonals keep coming.
  if (ripple16_.ColumnCells(1) == kRowBit1) ripple16_.AddStart(1, 1);
  if (ripple16_.ColumnCells(22) == kRowBit7) ripple16_.AddStart(22, 7);
  LightHeldKeys(ripple16_, glow16_, s.multicolour);
  ripple16_.MoveDiagonally();
  FadeAndDraw(glow16_, s, false, f);
}

void PreviewEngine::Rings18(const LightingState& s, PreviewFrame& f) {
  // Ring g is offset by 21 × (g + 1) palette entries. For example, step 10 and ring 2 give index
  // 73; PaletteAt wraps sums past 191.
  for (int k = 0; k < kPreviewKeyCount; ++k) Paint(f, k, PaletteAt(sharedStep_ + 21 * (kRingOfSlot[k] + 1)));
  // 192 and 0 show the same colours; the falling phase passes through 192 on its way down.
  if (s.direction != 0) {
    sharedStep_ += 2;
    if (sharedStep_ >= 192) sharedStep_ = 0;
  } else {
    sharedStep_ -= 2;
    if (sharedStep_ < 0) sharedStep_ = 192;
  }
}

void PreviewEngine::StoredColours20(const LightingState& s, const KeyColourTable& colours, PreviewFrame& f) {
  for (int k = 0; k < kPreviewKeyCount; ++k) {
    // The frame repeats each tick and changes only when the stored colour table or the active
    // profile does.
    Paint(f, k, colours.Get(s.activeProfile, kDrawnColourIndices[static_cast<size_t>(k)]));
  }
}

}  // namespace keyvane
