/*
 * Runs the command line on stdout and stderr, returning its code.
 */
#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) {
  // The guard skips the program name only when argc says one exists.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return keyvane::cli::RunCommandLine(args, std::cout, std::cerr);
}
