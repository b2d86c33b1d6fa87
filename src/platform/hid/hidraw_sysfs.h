#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hid/hid_backend.h"

namespace keyvane {

// Where hidraw nodes and their sysfs records are found; tests point both at a fake tree.
struct HidrawLocations {
  std::string sysfsRoot = "/sys";
  std::string deviceRoot = "/dev";
};

// What sysfs tells of one hidraw node ("hidraw3").
struct HidrawNodeInfo {
  HidAttributes attributes;
  bool hasAttributes = false;  // HID_ID found in the device's uevent
  bool hasInterface = false;   // the node belongs to a USB interface
  uint32_t interfaceNumber = 0;
  std::vector<uint8_t> descriptor;
  bool hasDescriptor = false;
};

// The names of the hidraw nodes ("hidraw0", "hidraw1", ...) in number order. False when the
// class folder exists but cannot be read; a missing folder means no nodes.
bool ListHidrawNodes(const HidrawLocations& where, std::vector<std::string>& names);

// Reads the node's uevent (HID_ID=bus:vendor:product), report_descriptor, and the
// bInterfaceNumber and bcdDevice of the USB interface and device it hangs under. Missing pieces
// are left unset.
HidrawNodeInfo ReadHidrawNodeInfo(const HidrawLocations& where, const std::string& name);

}  // namespace keyvane
