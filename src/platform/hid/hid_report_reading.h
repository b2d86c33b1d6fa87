#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/hid/hid_report_descriptor.h"

namespace keyvane {

// Outcome of reading usages or values out of a report.
enum class HidStatus : int32_t {
  Success = 0,
  UsageNotFound,          // no capability of this type has the usage (or page)
  IncompatibleReportId,   // the usage lives in reports with another id
  InvalidReportLength,    // the report is too short for the field
  BufferTooSmall,         // more usages are on than the list holds
  ValueTooLarge,          // the field is wider than 32 bits
  ValueOutOfRange,        // the value lies outside the logical range (a null value)
  BadLogicalPhysical,     // the ranges do not allow scaling
};

// Constant capabilities hold no state: every function here passes them over.

// Most usages of `usagePage` (0 = every page) that one report of `type` can hold on at a time.
uint32_t MaxUsageListLength(const HidCollection& collection, HidReportType type,
                            uint16_t usagePage);

// The buttons of `usagePage` that are on in `report` (whose first byte is its id), in the order of
// their capabilities. `count` holds the list's room on entry and the number filled on return.
HidStatus GetUsages(const HidCollection& collection, HidReportType type, uint16_t usagePage,
                    const uint8_t* report, size_t length, uint16_t* usages, uint32_t& count);

// The value of one usage: sign-extended when its logical minimum is negative.
HidStatus GetUsageValue(const HidCollection& collection, HidReportType type, uint16_t usagePage,
                        uint16_t usage, const uint8_t* report, size_t length, int32_t& value);

// The value of one usage mapped from its logical range onto its physical range (the logical
// range itself when no physical range is given).
HidStatus GetScaledUsageValue(const HidCollection& collection, HidReportType type,
                              uint16_t usagePage, uint16_t usage, const uint8_t* report,
                              size_t length, int32_t& value);

}  // namespace keyvane
