/*
 * Gathers the per-user environment values once from the process. HOME falls back to the password
 * database entry for the real user id when it is unset or empty. The two XDG variables are kept as
 * given. ConfigHome then builds the configuration folder from these values.
 */
#include "platform/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace keyvane {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeFromPasswordDatabase() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // When sysconf reports no limit (-1), 16384 bytes are used. An entry too large for the buffer
  // makes getpwuid_r fail, which yields an empty home.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir) {
    return "";
  }
  return found->pw_dir;
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

Environment Environment::FromProcess() {
  Environment env;
  env.home = Variable("HOME");
  if (env.home.empty()) env.home = HomeFromPasswordDatabase();
  env.xdgConfigHome = Variable("XDG_CONFIG_HOME");
  env.xdgRuntimeDir = Variable("XDG_RUNTIME_DIR");
  return env;
}

std::string Environment::ConfigHome() const {
  if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/') {
    return WithoutTrailingSlashes(xdgConfigHome);
  }
  return WithoutTrailingSlashes(home) + "/.config";
}

}  // namespace keyvane
