// Saving files: what a save does to whatever the path holds (links, FIFOs, long names), what it
// leaves behind, and where a user-named output goes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <future>
#include <set>

#include "platform/file_descriptor.h"
#include "platform/file_replace.h"
#include "support/temp_folder.h"

namespace keyvane {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

std::set<std::string> EntriesOf(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Reads a FIFO on another thread while the code under test writes it.
std::future<std::string> ReadFifoLater(const std::string& path) {
  return std::async(std::launch::async, [path] { return TempFolder::Read(path); });
}

TEST(FileReplace, ReplacesWhateverThePathHoldsAndNeverFollowsALink) {
  const std::string name255(255, 'n');
  const std::string name243(243, 'n');
  // A 3-byte character where the name is cut for its temporary name.
  const std::string name254 = std::string(241, 'n') + "\xE2\x82\xAC" + std::string(10, 'n');
  const struct {
    const char* what;
    std::string name;
    std::function<void(TempFolder&, const std::string&)> before;
    fs::perms mode;  // of the saved file
  } cases[] = {
      {"nothing", "p.ini", [](TempFolder&, const std::string&) {}, fs::perms::unknown},
      {"a file with its own permissions", "p.ini",
       [](TempFolder& folder, const std::string& path) {
         folder.Write("p.ini", "old");
         fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
       },
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
      {"a link to a file elsewhere", "p.ini",
       [](TempFolder& folder, const std::string& path) { fs::create_symlink(folder.File("elsewhere/target"), path); },
       fs::perms::unknown},
      {"a link to nowhere", "p.ini",
       [](TempFolder& folder, const std::string& path) { fs::create_symlink(folder.File("elsewhere/missing"), path); },
       fs::perms::unknown},
      {"a FIFO", "p.ini", [](TempFolder&, const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       fs::perms::unknown},
      {"a file with a name of 255 bytes", name255,
       [](TempFolder& folder, const std::string&) { folder.Write(std::string(255, 'n'), "old"); }, fs::perms::unknown},
      {"nothing, under a name of 243 bytes", name243, [](TempFolder&, const std::string&) {}, fs::perms::unknown},
      {"nothing, under a name of 254 bytes with a character at the cut", name254, [](TempFolder&, const std::string&) {}, fs::perms::unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.Write("elsewhere/target", "not to be touched");
    const std::string path = folder.File(c.name);
    c.before(folder, path);

    std::string error;
    ASSERT_TRUE(ReplaceFileContents(path, "new", &error)) << error;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    EXPECT_EQ(TempFolder::Read(path), "new");
    if (c.mode != fs::perms::unknown) {
      EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, c.mode);
    }
    EXPECT_EQ(TempFolder::Read(folder.File("elsewhere/target")), "not to be touched");
    EXPECT_EQ(EntriesOf(folder.File("elsewhere")), std::set<std::string>{"target"});
    EXPECT_EQ(EntriesOf(folder.path()), (std::set<std::string>{c.name, "elsewhere"}));  // no temporary file left
  }
}

TEST(FileReplace, RemovesTheTemporaryFilesOfSavesCutShort) {
  // Temporary names are the target's name, cut to leave room for the suffix, plus ".tmp-" and eight
  // hex digits. One that a live save holds locked is that save's, and stays.
  for (const std::string& name : {std::string("p.ini"), std::string(255, 'n')}) {
    SCOPED_TRACE(name.size());
    TempFolder folder;
    const std::string prefix = name.substr(0, std::min<size_t>(name.size(), 255 - 13)) + ".tmp-";
    folder.Write(name, "old");
    const std::set<std::string> leftovers = {prefix + "0123abcd", prefix + "ffffffff"};
    const std::set<std::string> kept = {
        prefix + "00000001",             // held by a save in progress
        "other.ini.tmp-0123abcd",        // another file's
        prefix + "0123abc",              // not a temporary name
        prefix + "0123abcg",             // not a temporary name
    };
    for (const std::string& entry : leftovers) folder.Write(entry, "half a save");
    for (const std::string& entry : kept) folder.Write(entry, "keep");
    FileDescriptor held(open(folder.File(prefix + "00000001").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(flock(held.Get(), LOCK_EX), 0);

    ASSERT_TRUE(ReplaceFileContents(folder.File(name), "new"));
    std::set<std::string> expected = kept;
    expected.insert(name);
    EXPECT_EQ(EntriesOf(folder.path()), expected);
    EXPECT_EQ(TempFolder::Read(folder.File(name)), "new");
  }
}

TEST(FileReplace, AUserNamedOutputThatIsNoRegularFileIsWrittenInPlace) {
  TempFolder folder;
  const std::string fifo = folder.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::future<std::string> fromFifo = ReadFifoLater(fifo);
  std::string error;
  ASSERT_TRUE(WriteOutputFile(fifo, "through the pipe", &error)) << error;
  EXPECT_EQ(fromFifo.get(), "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));

  ASSERT_TRUE(WriteOutputFile("/dev/null", "gone", &error)) << error;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // A link the user named is the user's way of saying where the output goes.
  const std::string target = folder.Write("target.json", "old");
  fs::create_symlink(target, folder.File("link.json"));
  ASSERT_TRUE(WriteOutputFile(folder.File("link.json"), "new", &error)) << error;
  EXPECT_TRUE(fs::is_symlink(folder.File("link.json")));
  EXPECT_EQ(TempFolder::Read(target), "new");

  ASSERT_TRUE(WriteOutputFile(folder.File("fresh.json"), "fresh", &error)) << error;
  EXPECT_EQ(TempFolder::Read(folder.File("fresh.json")), "fresh");

  fs::create_directory(folder.File("folder"));
  EXPECT_FALSE(WriteOutputFile(folder.File("folder"), "x", &error));
  EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace keyvane
