#pragma once

// A lighting session on a simulated keyboard, with its own temporary documents, shipped Skins and
// per-user folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/sim_link_fixture.h"
#include "lighting/colour_files.h"
#include "lighting/lighting_session.h"
#include "shell/app_paths.h"
#include "support/temp_folder.h"

namespace keyvane::test {

inline std::string ReadText(const std::string& path) { return testing::TempFolder::Read(path); }

inline void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

struct TempFolders {
  TempFolders() : root(folder.path()) {
    paths.appFolder = root + "/app/";
    paths.skinFolder = paths.appFolder + "Skins/";
    paths.userColourPrefix = paths.skinFolder + "UserDengColor_";
    paths.documentsFolder = root + "/Documents/";
    paths.userSkinFolder = root + "/config/keyvane/Skins/";
    std::filesystem::create_directories(paths.skinFolder);
    std::filesystem::create_directories(paths.documentsFolder);
  }

  // Ships the project's template as the installed one.
  void ShipTemplate() {
    std::filesystem::copy_file(std::string(KEYVANE_SOURCE_DIR) + "/resources/Skins/UserDengColor_3.userd",
                               paths.skinFolder + "UserDengColor_3.userd");
  }

  testing::TempFolder folder;
  std::string root;
  AppPaths paths;
};

// Requests of one command number, oldest first.
inline std::vector<DeviceCommand> RequestsOf(const SimulatedLink& sim, uint8_t command) {
  std::vector<DeviceCommand> out;
  for (const DeviceCommand& r : sim.Requests())
    if (r.Command() == command) out.push_back(r);
  return out;
}

// The commands of the requests, in order, for checking the shape of a write group.
inline std::vector<int> CommandSequence(const SimulatedLink& sim) {
  std::vector<int> out;
  for (const DeviceCommand& r : sim.Requests()) out.push_back(r.Command());
  return out;
}

}  // namespace keyvane::test
