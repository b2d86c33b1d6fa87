#pragma once

// Usages the keyboard sends on its consumer interface about itself.
#include <cstdint>

namespace keyvane {

constexpr uint16_t kEventLightingChanged = 0x0401;  // the keyboard changed its lighting by itself
constexpr uint16_t kEventFactoryReset = 0x0402;     // it went back to its factory settings
constexpr uint16_t kEventIdle = 0x1810;
constexpr uint16_t kEventBusy = 0x1811;

}  // namespace keyvane
