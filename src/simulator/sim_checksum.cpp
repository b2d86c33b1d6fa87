/*
 * Both functions use ChecksumOf, so storing and checking always agree. Byte 0 and the two checksum
 * bytes never enter the sum.
 */
#include "simulator/sim_checksum.h"

#include <cstddef>
#include <numeric>

namespace keyvane {

namespace {

constexpr size_t kChecksumLowByte = 1;
constexpr size_t kChecksumHighByte = 2;
constexpr size_t kFirstSummedByte = 3;

uint16_t ChecksumOf(const SimReport& report) {
  // The total stays small: 61 bytes of at most 255 each add up to at most 15555.
  const uint32_t total = std::accumulate(report.begin() + kFirstSummedByte, report.end(), 0u);
  return static_cast<uint16_t>(total % 0x10000u);
}

}  // namespace

bool SimChecksumMatches(const SimReport& report) {
  const uint16_t checksum = ChecksumOf(report);
  return report[kChecksumLowByte] == (checksum & 0xFFu) &&
         report[kChecksumHighByte] == (checksum >> 8);
}

void SimStoreChecksum(SimReport& report) {
  const uint16_t checksum = ChecksumOf(report);
  report[kChecksumLowByte] = static_cast<uint8_t>(checksum & 0xFFu);
  report[kChecksumHighByte] = static_cast<uint8_t>(checksum >> 8);
}

}  // namespace keyvane
