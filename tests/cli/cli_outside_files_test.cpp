// Files from outside that are not what their names promise: a FIFO or a device where a configuration,
// colour or state file is expected, a huge sparse profile file, an endless standard input. None of
// them may hang the tool or make it read more than the file it expects could hold.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "cli/cli_fixture.h"

namespace keyvane::testing {
namespace {

// Under AddressSanitizer the address space cannot be limited; the cases still run, unlimited.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceCanBeLimited = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSpaceCanBeLimited = false;
#else
constexpr bool kAddressSpaceCanBeLimited = true;
#endif
#else
constexpr bool kAddressSpaceCanBeLimited = true;
#endif

class CliOutsideFiles : public CliFixture {
 protected:
  void SetUp() override {
    // Reading any of these files whole would need far more than 1 GiB.
    if (kAddressSpaceCanBeLimited) shellSetup = "ulimit -v 1048576 &&";
  }

  void MakeFifo(const std::string& name) {
    const std::string path = home.File(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::remove(path);  // the state file an earlier run saved
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
  }

  // A sparse file of `size` bytes starting with `head`.
  void MakeSparse(const std::string& name, const std::string& head, off_t size) {
    const std::string path = home.Write(name, head);
    ASSERT_EQ(truncate(path.c_str(), size), 0) << path;
  }
};

TEST_F(CliOutsideFiles, AFifoWhereAFileIsReadNeverHangsTheTool) {
  const struct {
    const char* fifo;
    int exitCode;
    const char* said;  // on stderr; empty when nothing needs saying
  } cases[] = {
      {".config/user-dirs.dirs", 0, ""},
      {".config/keyvane/Skins/language.ini", 0, ""},
      {".config/keyvane/Skins/UserDengColor_0.userd", 0, ""},
      {"Documents/wskb.ini", 0, ""},
      {"keyboard.state", 3, "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fifo);
    MakeFifo(c.fifo);
    const CliResult result = Sim({"lighting"});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    std::filesystem::remove(home.File(c.fifo));
  }
}

TEST_F(CliOutsideFiles, FilesThatCouldHoldAnythingAreReadOnlyAsFarAsNeeded) {
  std::string wrongMagic(32832, '\0');
  wrongMagic[0] = 'X';
  MakeSparse("huge.fwc", wrongMagic, 0xFFFFFFFFLL);
  MakeSparse("beyond.fwc", wrongMagic, 0x100000001LL);
  MakeSparse("state", std::string("KVSIMKB\0", 8), 0x100000000LL);
  const struct {
    std::vector<std::string> args;
    std::string input;  // standard input
    const char* said;
  } cases[] = {
      {{"validate", "huge.fwc"}, "/dev/null", "wrong magic"},
      {{"show", "huge.fwc"}, "/dev/null", "wrong magic"},
      {{"validate", "beyond.fwc"}, "/dev/null", "larger than 4 GiB"},
      {{"to-json", "huge.fwc"}, "/dev/null", "not a regular file of at most 16 MiB"},
      {{"from-json", "-", "out.fwc"}, "/dev/zero", "larger than 134217728 bytes"},
      {{"--sim-state", "/dev/zero", "info"}, "/dev/null", "not a regular file"},
      {{"--sim-state", "state", "info"}, "/dev/null", "larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    const CliResult result = RunReading(c.args, c.input);
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
  }
  EXPECT_FALSE(std::filesystem::exists(home.File("out.fwc")));
}

}  // namespace
}  // namespace keyvane::testing
