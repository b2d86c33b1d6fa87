#pragma once

// Runs the built keyvanectl in a temporary home, with one simulated keyboard kept in a state file
// between runs, and reads its memory back through "sim dump".
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace keyvane::testing {

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class CliFixture : public ::testing::Test {
 protected:
  // Runs keyvanectl with `args` (each passed as one argument) in the temporary home, stdin empty.
  CliResult Run(const std::vector<std::string>& args, const std::string& stdinText = "") {
    return RunReading(args, home.Write("stdin.txt", stdinText));
  }

  // The same with standard input read from `input` (a file or a device). A run that hangs is ended
  // after a minute (exit code 124) instead of stalling the suite.
  CliResult RunReading(const std::vector<std::string>& args, const std::string& input) {
    const std::string command = "cd " + Quote(home.path()) + " && " + shellSetup + CommandLine(args) + " <" +
                                Quote(input) + " >" + Quote(home.File("stdout.txt")) + " 2>" +
                                Quote(home.File("stderr.txt"));
    const int status = std::system(command.c_str());
    CliResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = Read(home.File("stdout.txt"));
    result.err = Read(home.File("stderr.txt"));
    return result;
  }

  // keyvanectl with `args` in the temporary home as a shell command (without redirections). The
  // runtime folder, which holds the keyboard lock, is the home's own too.
  std::string CommandLine(const std::vector<std::string>& args) {
    std::string command = " HOME=" + Quote(home.path()) + " XDG_CONFIG_HOME=" + Quote(home.File(".config")) +
                          " XDG_RUNTIME_DIR=" + Quote(home.File("run")) + " timeout 60 " + Quote(KEYVANE_CLI);
    for (const std::string& arg : args) command += " " + Quote(arg);
    return command;
  }

  // The same on the fixture's simulated keyboard (model a unless `model` says otherwise).
  CliResult Sim(std::vector<std::string> args, const std::string& model = "--simulate") {
    args.insert(args.begin(), {model, "--sim-state", home.File("keyboard.state")});
    return Run(args);
  }

  // A command that must fail with `exitCode` and say `said` on stderr.
  struct Refusal {
    std::vector<std::string> args;
    const char* said;
  };
  // Runs each on the fixture's simulated keyboard (or without one, `simulated` false).
  void ExpectRefusals(const std::vector<Refusal>& refusals, int exitCode, bool simulated = true) {
    for (const Refusal& refusal : refusals) {
      SCOPED_TRACE(refusal.said);
      const CliResult result = simulated ? Sim(refusal.args) : Run(refusal.args);
      EXPECT_EQ(result.exitCode, exitCode);
      EXPECT_NE(result.err.find(refusal.said), std::string::npos) << result.err;
    }
  }

  // One line of "sim dump" ("keytable0", "macros", "lighting1", …) as hex.
  std::string Dump(const std::string& name) {
    const CliResult result = Sim({"sim", "dump"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind(name + " ", 0) == 0) return line.substr(name.size() + 1);
    }
    ADD_FAILURE() << "no " << name << " in the dump";
    return {};
  }

  // The 3-byte entry (6 hex digits) at key position `position` of a key table's hex.
  static std::string EntryAt(const std::string& tableHex, size_t position) { return tableHex.substr(position * 6, 6); }
  // The position of the first entry equal to `entry` in a key table's hex.
  static size_t PositionOf(const std::string& tableHex, const std::string& entry) {
    for (size_t p = 0; p + 6 <= tableHex.size(); p += 6) {
      if (tableHex.compare(p, 6, entry) == 0) return p / 6;
    }
    ADD_FAILURE() << "no entry " << entry;
    return 0;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }

  TempFolder home;
  // Shell commands run before each keyvanectl, ending in "&&" (e.g. a resource limit).
  std::string shellSetup;
};

}  // namespace keyvane::testing
