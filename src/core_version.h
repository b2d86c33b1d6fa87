#pragma once

namespace keyvane {

// Version of the utility, shown by the CLI and the About box.
const char* CoreVersion();

}  // namespace keyvane
