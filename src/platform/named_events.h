#pragma once

// The 208 named events the main window holds open for other programs (the companion daemon may
// use them; this program never signals or waits on them). They are POSIX named semaphores
// "/Keyvane_Event_Main_01" … "/Keyvane_Event_Main_208", created with count 0 (not signalled).
#include <semaphore.h>

#include <string>
#include <utility>
#include <vector>

namespace keyvane {

inline constexpr int kNamedEventCount = 208;

inline constexpr const char* kNamedEventPrefix = "/Keyvane_Event_";

// The name of event `number` (1 to 208): two digits below 100, three from 100 on.
std::string NamedEventName(int number, const std::string& prefix = kNamedEventPrefix);

class NamedEvents {
 public:
  // Tests give a prefix of their own, so that test programs running at once do not share events.
  explicit NamedEvents(std::string prefix = kNamedEventPrefix) : prefix_(std::move(prefix)) {}
  ~NamedEvents() { Close(); }
  NamedEvents(const NamedEvents&) = delete;
  NamedEvents& operator=(const NamedEvents&) = delete;

  // Creates (or opens, when another copy left them behind) all 208 events. An event that cannot be
  // created is skipped: nothing of this program depends on them. Returns how many are open.
  int Create();
  // Closes and removes every event, so that none outlives the program.
  void Close();

 private:
  std::string prefix_;
  std::vector<std::pair<sem_t*, std::string>> open_;
};

}  // namespace keyvane
