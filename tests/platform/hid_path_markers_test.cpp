/*
 * Tests the helpers that read hex numbers after markers in a device path and build and strip the
 * "#vid_..&pid_.." suffix that follows the node path.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/hid/hid_path_markers.h"

namespace keyvane {
namespace {

TEST(HidPathMarkers, NumbersAfterMarkersReadAsHexInAnyCase) {
  struct Case {
    const char* path;
    const char* marker;
    uint32_t number;
  };
  // A missing marker, empty digits and non-hex digits all give 0. Nine digits saturate at
  // 0xFFFFFFFF. Markers match in any case, and "vid_" matches without a leading &.
  const Case cases[] = {
      {"/dev/hidraw3#vid_0c45&pid_652f&mi_01&col02", "&mi_",  0x01},
      {"/dev/hidraw3#vid_0c45&pid_652f&mi_01&col02", "&col",  0x02},
      {"/dev/hidraw3#VID_0C45&PID_652F&MI_02",       "&mi_",  0x02},
      {"/dev/hidraw3#vid_0c45&pid_652f&mi_0A&Col1f", "&col",  0x1F},
      {"/dev/hidraw3#vid_0c45&pid_652f",             "&mi_",  0},
      {"/dev/hidraw3#vid_0c45&pid_652f&mi_",         "&mi_",  0},
      {"/dev/hidraw3#vid_0c45&pid_652f&mi_zz",       "&mi_",  0},
      {"/dev/hidraw3#vid_0c45&pid_652f&col0x1f",     "&col",  0x1F},  // "%x" takes a 0x prefix
      {"/dev/hidraw3#vid_0c45&pid_652f&mi_123456789", "&mi_", 0xFFFFFFFF},
      {"/dev/hidraw3#vid_0c45&pid_652f",             "vid_",  0x0C45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.marker);
    EXPECT_EQ(HexNumberAfterMarker(c.path, c.marker), c.number);
  }
}

TEST(HidPathMarkers, ComposedPathsCarryLowerCaseMarkersAndStripBackToTheNode) {
  struct Case {
    HidPathMarkers markers;
    const char* path;
  };
  // Each number is written as at least two lower-case hex digits. false drops the &mi_ marker, and
  // collection 0 drops the &col marker.
  const Case cases[] = {
      {{0x0C45, 0x652F, true, 1, 2},  "/dev/hidraw3#vid_0c45&pid_652f&mi_01&col02"},
      {{0x320F, 0x5064, true, 0, 0},  "/dev/hidraw3#vid_320f&pid_5064&mi_00"},
      {{0x320F, 0x5064, false, 0, 0}, "/dev/hidraw3#vid_320f&pid_5064"},
  };
  for (const Case& c : cases) {
    const std::string path = ComposeHidPath("/dev/hidraw3", c.markers);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(HidPathNode(path), "/dev/hidraw3");
  }
  // A path without a '#' suffix is returned unchanged.
  EXPECT_EQ(HidPathNode("/dev/hidraw3"), "/dev/hidraw3");
}

}  // namespace
}  // namespace keyvane
