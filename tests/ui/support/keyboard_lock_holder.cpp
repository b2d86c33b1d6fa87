// Another program of the keyboard, as far as the keyboard lock goes: takes the per-user lock at
// argv[1] under the name argv[2] (as keyvanectl does for its command), says "held" on standard
// output, and keeps it until its standard input ends.
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "platform/user_lock.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: keyboard_lock_holder LOCK_FILE PROGRAM_NAME\n");
    return 2;
  }
  keyvane::UserLock lock(argv[1], argv[2]);
  keyvane::LockHolder holder;
  if (!lock.Acquire(std::chrono::milliseconds(5000), &holder)) {
    std::printf("refused\n");
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  char byte;
  while (read(STDIN_FILENO, &byte, 1) > 0) {
  }
  lock.Release();
  return 0;
}
