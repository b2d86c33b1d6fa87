#pragma once

#include <string>
#include <vector>

namespace keyvane {

// The profile menu the main window shows at the cursor, as data: "<Default Profile>", a separator,
// then one entry per profile. The GUI turns it into a popup menu.
struct ProfileMenuItem {
  int id = 0;  // 9000 default, 9001 + profile; 0 for the separator
  std::string text;
  bool separator = false;
  bool checked = false;
};

struct ProfileMenu {
  bool created = false;
  std::vector<ProfileMenuItem> items;
  // The main window's profile caption and its tooltip.
  std::string caption;
  std::string tooltip;
};

constexpr int kProfileMenuDefaultItem = 9000;
constexpr int kProfileMenuFirstProfileItem = 9001;

}  // namespace keyvane
