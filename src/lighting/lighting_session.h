#pragma once

// Everything the lighting keeps for one keyboard: the application's session object owns one and
// hands it to the lighting operations by reference.
#include "lighting/lighting_state.h"
#include "lighting/preview_engine.h"

namespace keyvane {

struct LightingSession {
  LightingState state;
  KeyColourTable keyColours;
  FollowsBaseFlags followsBase;
  PreviewEngine preview;
};

}  // namespace keyvane
