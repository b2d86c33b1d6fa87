#pragma once

// The few environment values the utility's per-user places are built from. Taken once from the
// process and passed down, so tests can point everything at a temporary home.
#include <string>

namespace keyvane {

struct Environment {
  std::string home;           // $HOME (or the password database's home when unset)
  std::string xdgConfigHome;  // $XDG_CONFIG_HOME as given; empty when unset
  std::string xdgRuntimeDir;  // $XDG_RUNTIME_DIR as given; empty when unset

  static Environment FromProcess();

  // The per-user configuration folder without a trailing '/': $XDG_CONFIG_HOME when it is an
  // absolute path (relative values are invalid and ignored), else $HOME/.config.
  std::string ConfigHome() const;
};

}  // namespace keyvane
