/*
 * Returns the fixed version string that the CLI and About box show.
 */
#include "core_version.h"

namespace keyvane {

const char* CoreVersion() { return "0.1.0"; }

}  // namespace keyvane
