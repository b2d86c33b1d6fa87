/*
 * Routes the lighting panel's reads and factory-reset handling to the lighting functions, passing
 * each the connection's device link, the shared lighting session, the colour files and the app
 * paths.
 */
#include "session/lighting_operations.h"

namespace keyvane {

LightingOperations::LightingOperations(KeyboardConnection& connection, const AppPaths& paths)
    : connection_(connection), paths_(paths), colourFiles_(paths) {}

LightingRead LightingOperations::Reload() { return LoadLighting(Link(), lighting_.state, paths_); }

LightingRead LightingOperations::LoadOnArrival() {
  return LoadLightingOnArrival(Link(), lighting_, colourFiles_, paths_);
}

KeyboardResetOutcome LightingOperations::HandleFactoryReset(const SwitchProfileFn& switchProfile) {
  return HandleKeyboardReset(Link(), lighting_, colourFiles_, paths_, switchProfile);
}

}  // namespace keyvane
