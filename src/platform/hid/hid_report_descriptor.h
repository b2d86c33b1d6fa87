#pragma once

// NOTE: placeholder written to fix the names the rest of the core uses; the full parser (button and
// value capabilities, report positions, usage extraction) replaces it.
#include <cstdint>
#include <vector>

namespace keyvane {

// Top-level capabilities of one interface, as the HID parser reports them. Report lengths count the
// report-id byte (a report without ids still gets one leading zero byte).
struct HidCaps {
  uint16_t usagePage = 0;
  uint16_t usage = 0;
  uint16_t inputReportLength = 0;
  uint16_t outputReportLength = 0;
  uint16_t featureReportLength = 0;
};

struct HidReportDescriptor;

}  // namespace keyvane
