/*
 * Checks the names given to the program's named semaphores, and that NamedEvents creates them
 * where another process can open them and removes them again on Close.
 */
#include "platform/named_events.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace keyvane {
namespace {

// The process id keeps separate test runs from sharing semaphores.
std::string TestPrefix() { return "/Keyvane_Test_" + std::to_string(getpid()) + "_"; }

bool EventExists(int number) {
  // Flags of 0 never create, so this fails once the name has been removed.
  sem_t* event = sem_open(NamedEventName(number, TestPrefix()).c_str(), 0);
  if (event == SEM_FAILED) return false;
  sem_close(event);
  return true;
}

TEST(NamedEvents, NamesCountFromOneWithTwoOrThreeDigits) {
  EXPECT_EQ(NamedEventName(1), "/Keyvane_Event_Main_01");
  EXPECT_EQ(NamedEventName(99), "/Keyvane_Event_Main_99");
  EXPECT_EQ(NamedEventName(100), "/Keyvane_Event_Main_100");
  EXPECT_EQ(NamedEventName(208), "/Keyvane_Event_Main_208");
}

TEST(NamedEvents, AnotherProgramCanOpenThemUntilTheyAreClosed) {
  NamedEvents events(TestPrefix());
  ASSERT_EQ(events.Create(), kNamedEventCount);
  EXPECT_TRUE(EventExists(1));
  EXPECT_TRUE(EventExists(208));
  events.Close();
  EXPECT_FALSE(EventExists(1));
  EXPECT_FALSE(EventExists(208));
}

}  // namespace
}  // namespace keyvane
