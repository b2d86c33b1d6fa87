#include "platform/named_events.h"

#include <fcntl.h>

#include <cstdio>

namespace keyvane {

std::string NamedEventName(int number, const std::string& prefix) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", number);
  return prefix + "Main_" + digits;
}

int NamedEvents::Create() {
  Close();
  for (int number = 1; number <= kNamedEventCount; ++number) {
    std::string name = NamedEventName(number, prefix_);
    sem_t* event = sem_open(name.c_str(), O_CREAT, 0600, 0);
    if (event != SEM_FAILED) open_.emplace_back(event, std::move(name));
  }
  return static_cast<int>(open_.size());
}

void NamedEvents::Close() {
  // Results are not examined: a semaphore that another program already removed is simply gone.
  for (auto& [event, name] : open_) {
    sem_close(event);
    sem_unlink(name.c_str());
  }
  open_.clear();
}

}  // namespace keyvane
