/*
 * Reads resources/70-keyvane.rules from the source tree. Every line that is neither blank nor a
 * comment must match one fixed rule form: it tags hidraw nodes of one vendor:product pair, written
 * as lowercase four-digit hex, with uaccess. The set of pairs must be exactly the two accepted
 * keyboards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace keyvane {
namespace {

// The shipped udev rule opens exactly the two accepted keyboards to the logged-in user.
TEST(UdevRule, GrantsSeatAccessToExactlyTheAcceptedKeyboards) {
  std::ifstream in(std::string(KEYVANE_SOURCE_DIR) + "/resources/70-keyvane.rules");
  ASSERT_TRUE(in) << "rule file missing";
  const std::regex rule(
      R"re(^ACTION!="remove", SUBSYSTEM=="hidraw", KERNEL=="hidraw\*", ATTRS\{idVendor\}=="([0-9a-f]{4})", ATTRS\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess"$)re");
  std::set<std::string> matched;
  std::string line;
  while (std::getline(in, line)) {
    // Any other line must be a complete rule, so a stray or malformed line fails the ASSERT and
    // ends the test.
    if (line.empty() || line[0] == '#') continue;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, rule)) << line;
    matched.insert(m[1].str() + ":" + m[2].str());
  }
  EXPECT_EQ(matched, (std::set<std::string>{"0c45:652f", "320f:5064"}));
}

}  // namespace
}  // namespace keyvane
