#include "platform/shared_mapping.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace keyvane {
namespace {

constexpr size_t kPage = 4096;

// A mapping that is unmapped again at the end of the test.
struct Mapping {
  Mapping(int flags, int fd) : address(mmap(nullptr, 4 * kPage, PROT_READ | PROT_WRITE, flags, fd, 0)) {}
  ~Mapping() {
    if (address != MAP_FAILED) munmap(address, 4 * kPage);
  }
  const char* At(size_t offset) const { return static_cast<const char*>(address) + offset; }
  void* address;
};

TEST(IsSharedMapping, TellsSharedMemoryFromPrivateMemory) {
  const Mapping shared(MAP_SHARED | MAP_ANONYMOUS, -1);
  const Mapping mapped(MAP_PRIVATE | MAP_ANONYMOUS, -1);
  ASSERT_NE(shared.address, MAP_FAILED);
  ASSERT_NE(mapped.address, MAP_FAILED);
  const int memfd = memfd_create("picture", MFD_CLOEXEC);
  ASSERT_GE(memfd, 0);
  ASSERT_EQ(ftruncate(memfd, 4 * kPage), 0);
  const Mapping segment(MAP_SHARED, memfd);
  close(memfd);
  ASSERT_NE(segment.address, MAP_FAILED);
  const std::vector<char> heap(64 * 1024);
  const int onStack = 0;

  EXPECT_TRUE(IsSharedMapping(shared.At(0)));
  EXPECT_TRUE(IsSharedMapping(shared.At(4 * kPage - 1)));  // its last byte
  EXPECT_TRUE(IsSharedMapping(segment.At(2 * kPage + 17)));
  EXPECT_FALSE(IsSharedMapping(mapped.At(kPage)));
  EXPECT_FALSE(IsSharedMapping(heap.data()));
  EXPECT_FALSE(IsSharedMapping(&onStack));
  EXPECT_FALSE(IsSharedMapping(nullptr));
}

TEST(IsSharedMapping, AnAddressPastAMappingIsNotInIt) {
  // Map four pages shared, then give the last two back: the first byte after the two kept pages
  // belongs to no mapping of ours any more.
  Mapping shared(MAP_SHARED | MAP_ANONYMOUS, -1);
  ASSERT_NE(shared.address, MAP_FAILED);
  ASSERT_EQ(munmap(const_cast<char*>(shared.At(2 * kPage)), 2 * kPage), 0);
  EXPECT_TRUE(IsSharedMapping(shared.At(2 * kPage - 1)));
  EXPECT_FALSE(IsSharedMapping(shared.At(2 * kPage)));
  munmap(shared.address, 2 * kPage);
  shared.address = MAP_FAILED;
}

}  // namespace
}  // namespace keyvane
