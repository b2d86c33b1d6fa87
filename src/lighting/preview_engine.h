#pragma once

// The animated imitation of the chosen lighting effect on the keyboard picture. Pure logic: each step
// yields, for every key button the preview draws, either a colour (the button shows a frame of it) or
// the button's normal look; the window paints the result.
#include <array>
#include <cstdint>
#include <memory>
#include <random>

#include "lighting/colour.h"
#include "lighting/lighting_state.h"
#include "lighting/preview_tables.h"

namespace keyvane {

// Source of the random colour indices of the twinkle, ripple and rain effects: 0–254.
class PreviewRandom {
 public:
  virtual ~PreviewRandom() = default;
  virtual int NextColourIndex() = 0;
};

// One generator seeded once. (Seeding from the clock at every use repeats the same number for a
// whole second, which made every key of a tick take the same colour.)
class SeededPreviewRandom : public PreviewRandom {
 public:
  SeededPreviewRandom();  // seeded from the system's entropy source
  explicit SeededPreviewRandom(uint32_t seed) : generator_(seed) {}
  int NextColourIndex() override;

 private:
  std::mt19937 generator_;
};

struct KeyLook {
  bool normal = true;  // the button's own look, no colour frame
  Colour colour = 0;
};
// Indexed like preview::kPreviewKeyOrder.
using PreviewFrame = std::array<KeyLook, preview::kPreviewKeyCount>;

enum class PreviewStepResult {
  Drawn,     // the frame holds the new look of every key
  PanelOff,  // every key back to normal; the caller stops the preview timer
  Busy,      // the routine of this effect is already running; the frame is untouched
};

class PreviewEngine {
 public:
  explicit PreviewEngine(std::unique_ptr<PreviewRandom> random = nullptr);

  // Choosing an effect clears the restart flag; the next timer tick then restarts the animations.
  void ClearRestartFlag() { restartDone_ = false; }
  // The preview timer: restart when the flag is clear, then one step.
  PreviewStepResult TimerTick(const LightingState& state, const KeyColourTable& colours, PreviewFrame& frame);
  // One step of the current effect (also run directly by the panel's controls).
  PreviewStepResult Step(const LightingState& state, const KeyColourTable& colours, PreviewFrame& frame);
  void Restart();

  // Diagnostics for tests of the effect-14 script.
  int Effect14Stage() const { return stage14_; }

  // The cells of one ripple family's set: per column a bit per row 1–8 (bit r-1).
  struct CellSet {
    std::array<uint8_t, preview::kMatrixColumns> columns{};
    void Add(int column, int row);
    void Clear() { columns.fill(0); }
  };
  // Four sets moving up-left, up-right, down-left and down-right.
  struct RippleFamily {
    std::array<CellSet, 4> sets;
    void AddStart(int column, int row);
    void Clear();
    uint8_t ColumnCells(int column) const;
    void MoveDiagonally();
    void MoveStraight();
  };
  // Per key button an intensity and an 8-bit colour index.
  struct GlowFamily {
    std::array<uint8_t, preview::kPreviewKeyCount> intensity{};
    std::array<uint8_t, preview::kPreviewKeyCount> colourIndex{};
    void Clear();
  };

 private:
  void Wave1(const LightingState& s, PreviewFrame& f);
  void Wave2(const LightingState& s, PreviewFrame& f);
  void PerKeyWave3(const LightingState& s, PreviewFrame& f);
  void WholeKeyboard4(const LightingState& s, PreviewFrame& f);
  void Breathing5(const LightingState& s, PreviewFrame& f);
  void Static6(const LightingState& s, PreviewFrame& f);
  void Twinkle10(const LightingState& s, PreviewFrame& f);
  void Flow11(const LightingState& s, PreviewFrame& f);
  void VerticalWave12(const LightingState& s, PreviewFrame& f);
  void Bounce13(const LightingState& s, PreviewFrame& f);
  void Script14(const LightingState& s, PreviewFrame& f);
  void Rain15(const LightingState& s, PreviewFrame& f);
  void Diagonal16(const LightingState& s, PreviewFrame& f);
  void Rings18(const LightingState& s, PreviewFrame& f);
  void StoredColours20(const LightingState& s, const KeyColourTable& colours, PreviewFrame& f);

  void LightHeldKeys(const RippleFamily& ripple, GlowFamily& glow, bool multicolour);
  void FadeAndDraw(GlowFamily& glow, const LightingState& s, bool strongFade, PreviewFrame& f);
  void Light(GlowFamily& glow, int slot, bool multicolour);

  std::unique_ptr<PreviewRandom> random_;
  bool restartDone_ = false;
  std::array<bool, 21> running_{};  // re-entry guard per effect routine

  // Wave phases of effects 1–5 and 12.
  std::array<int, 13> phase_{};
  // Phase of effect 18, also the step of effect 14 and the column pointer of effect 15.
  int sharedStep_ = 0;
  int stage14_ = 0;
  uint8_t colourCounter14_ = 0;
  int twinklePosition_ = 0;
  std::array<int, preview::kPreviewKeyCount> flowValue11_{};
  std::array<bool, preview::kPreviewKeyCount> flowFalling11_{};
  bool started13_ = false;

  GlowFamily glow10and15_, glow13_, glow14_, glow16_;
  RippleFamily ripple13_, ripple14_, ripple15_, ripple16_;
};

}  // namespace keyvane
