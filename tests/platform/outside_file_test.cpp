/*
 * Checks ReadOutsideFile, which reads a whole file only when it is a regular file no larger than a
 * limit, and ReadStreamUpTo, which reads a descriptor until end of stream or until the limit is
 * passed. Both return a ReadOutcome, which DescribeReadOutcome turns into text that includes the
 * limit.
 */
#include "platform/outside_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace keyvane {
namespace {

using testing::TempFolder;

TEST(ReadOutsideFile, OnlyRegularFilesWithinTheLimitAreRead) {
  TempFolder folder;
  folder.Write("small", "0123456789");
  ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(folder.File("folder"));
  // Truncating to 1 << 32 makes a sparse file that is too large for the limit without filling the
  // disk.
  ASSERT_EQ(truncate(folder.Write("sparse", "x").c_str(), 1LL << 32), 0);
  const struct {
    std::string path;
    std::size_t limit;
    ReadOutcome outcome;
    const char* said;
  } cases[] = {
      {folder.File("small"), 10, ReadOutcome::kRead, "read"},
      {folder.File("small"), 9, ReadOutcome::kTooLarge, "larger than 9 bytes"},
      {folder.File("sparse"), 1 << 20, ReadOutcome::kTooLarge, "larger than 1048576 bytes"},
      {folder.File("missing"), 10, ReadOutcome::kMissing, "no such file"},
      {folder.File("small/below"), 10, ReadOutcome::kMissing, "no such file"},
      {folder.File("fifo"), 10, ReadOutcome::kNotRegular, "not a regular file"},  // opened without waiting
      {folder.File("folder"), 10, ReadOutcome::kNotRegular, "not a regular file"},
      {"/dev/zero", 10, ReadOutcome::kNotRegular, "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string bytes = "untouched";
    EXPECT_EQ(ReadOutsideFile(c.path, c.limit, bytes), c.outcome);
    EXPECT_EQ(DescribeReadOutcome(c.outcome, c.limit), c.said);
    // The limit is inclusive: ten bytes against a limit of 10 are read. The output string changes
    // only on kRead.
    EXPECT_EQ(bytes, c.outcome == ReadOutcome::kRead ? "0123456789" : "untouched");
  }
}

TEST(ReadStreamUpTo, StopsOneByteBeyondTheLimitWithoutWaitingForTheEnd) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string sent(1000, 'j');
  ASSERT_EQ(write(ends[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
  std::string bytes;
  // The writing end stays open: a reader that waited for the end would never return.
  EXPECT_EQ(ReadStreamUpTo(ends[0], 999, bytes), ReadOutcome::kTooLarge);
  close(ends[1]);
  // The refused call consumed all 1000 bytes, the 999 allowed plus the one that showed the limit
  // was passed, so this read meets end of stream at once.
  EXPECT_EQ(ReadStreamUpTo(ends[0], 1000, bytes), ReadOutcome::kRead);
  EXPECT_EQ(bytes, "");  // what was left after the refused read: nothing
  close(ends[0]);

  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
  close(ends[1]);
  // Exactly the limit followed by end of stream is accepted.
  EXPECT_EQ(ReadStreamUpTo(ends[0], 1000, bytes), ReadOutcome::kRead);
  EXPECT_EQ(bytes, sent);
  close(ends[0]);
}

}  // namespace
}  // namespace keyvane
