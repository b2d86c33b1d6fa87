/*
 * Links the core library and checks that CoreVersion returns a non-empty string.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core_version.h"

TEST(Smoke, CoreLinksAndReportsItsVersion) {
  EXPECT_GT(std::strlen(keyvane::CoreVersion()), 0u);
}
