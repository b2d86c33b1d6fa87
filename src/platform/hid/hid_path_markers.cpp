/*
 * Builds and takes apart interface paths: a device node, the '#' separator, then vendor, product,
 * optional interface and collection markers in lower-case hex. ComposeHidPath writes each marker
 * into a small stack buffer with snprintf; HidPathNode and HexNumberAfterMarker read a path back,
 * the latter matching markers in any letter case.
 */
#include "platform/hid/hid_path_markers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace keyvane {

namespace {

char LowerAscii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Value of one hex digit in either case; -1 for any other character, which ends the number being
// read.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = LowerAscii(c);
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

}  // namespace

std::string ComposeHidPath(const std::string& node, const HidPathMarkers& markers) {
  char text[64];
  int n = std::snprintf(text, sizeof text, "vid_%04x&pid_%04x", markers.vendorId,
                        markers.productId);
  std::string path = node + kHidPathSeparator + std::string(text, static_cast<size_t>(n));
  if (markers.hasInterface) {
    n = std::snprintf(text, sizeof text, "&mi_%02x", markers.interfaceNumber);
    path.append(text, static_cast<size_t>(n));
  }
  // Collection 0 writes no marker; two digits is only a minimum width, so a collection above 0xFF
  // would get three.
  if (markers.collection != 0) {
    n = std::snprintf(text, sizeof text, "&col%02x", markers.collection);
    path.append(text, static_cast<size_t>(n));
  }
  return path;
}

std::string HidPathNode(const std::string& path) {
  // Without a '#', find returns npos and the whole path is the node.
  return path.substr(0, path.find(kHidPathSeparator));
}

uint32_t HexNumberAfterMarker(const std::string& path, const std::string& marker) {
  if (marker.empty()) return 0;
  auto at = std::search(path.begin(), path.end(), marker.begin(), marker.end(),
                        [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
  if (at == path.end()) return 0;
  size_t i = static_cast<size_t>(at - path.begin()) + marker.size();
  // Read like "%x": an optional "0x" before the digits; values wider than 32 bits saturate.
  if (i + 2 < path.size() && path[i] == '0' && LowerAscii(path[i + 1]) == 'x' &&
      HexDigit(path[i + 2]) >= 0) {
    // "0x1f" reads as 31, but a "0x" with no digit after it is not skipped, so its "0" reads as
    // the number 0.
    i += 2;
  }
  uint64_t value = 0;
  for (; i < path.size(); ++i) {
    const int digit = HexDigit(path[i]);
    if (digit < 0) break;
    // Clamping after each digit keeps the value below 2^32, so the next shift never overflows;
    // nine 'f' digits give UINT32_MAX.
    value = std::min<uint64_t>((value << 4) | static_cast<uint64_t>(digit), UINT32_MAX);
  }
  return static_cast<uint32_t>(value);
}

}  // namespace keyvane
