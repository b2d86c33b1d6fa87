/*
 * Builds, under a TempFolder, the sys and dev trees that HidrawBackend reads through
 * HidrawLocations. Each Add writes the HID device's uevent and report_descriptor. For a USB node
 * it also writes the interface's bInterfaceNumber and the device's bcdDevice above them. It then
 * links class/hidraw/hidrawN/device to the HID device and creates an empty dev/hidrawN. Every name
 * is derived from the node's number, so each node added to one tree needs its own number.
 */
#pragma once

// A fake sysfs and /dev in a temporary folder, laid out like the kernel's: class/hidraw/hidrawN
// with a "device" link to the HID device, whose parent is the USB interface (bInterfaceNumber)
// under the USB device (bcdDevice).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/hid/hidraw_sysfs.h"
#include "support/temp_folder.h"

namespace keyvane::testing {

struct FakeHidrawNode {
  unsigned number = 0;
  uint16_t vendorId = 0x0C45;
  uint16_t productId = 0x652F;
  int interfaceNumber = 1;  // -1: not under a USB interface (e.g. a Bluetooth keyboard)
  uint16_t version = 0x0105;
  std::vector<uint8_t> descriptor;
};

class FakeHidrawTree {
 public:
  HidrawLocations Locations() const { return {folder_.File("sys"), folder_.File("dev")}; }

  void Add(const FakeHidrawNode& node) {
    char hidName[64];
    // The bus is 3 under a USB interface and 5 otherwise. The instance number is the node number
    // plus 1, so node 0 with the default ids gives "0003:0C45:652F.0001".
    std::snprintf(hidName, sizeof hidName, "%04X:%04X:%04X.%04X", node.interfaceNumber < 0 ? 5 : 3,
                  node.vendorId, node.productId, node.number + 1);
    // The USB device folder is written only in the interface branch below, so a node with a
    // negative interface number has no bcdDevice or bInterfaceNumber anywhere above it.
    std::string usbDevice = "sys/devices/usb1/1-" + std::to_string(node.number + 1);
    std::string hidDevice;
    if (node.interfaceNumber < 0) {
      hidDevice = "sys/devices/virtual/misc/uhid/" + std::string(hidName);
    } else {
      const std::string usbInterface = usbDevice + "/1-" + std::to_string(node.number + 1) +
                                       ":1." + std::to_string(node.interfaceNumber);
      char text[16];
      // The interface number is written as two hex digits and a newline, as in "02\n", and the
      // version as four, as in "0105\n".
      std::snprintf(text, sizeof text, "%02x\n", node.interfaceNumber);
      folder_.Write(usbInterface + "/bInterfaceNumber", text);
      std::snprintf(text, sizeof text, "%04x\n", node.version);
      folder_.Write(usbDevice + "/bcdDevice", text);
      hidDevice = usbInterface + "/" + hidName;
    }
    char uevent[128];
    // HID_ID pads the bus to four hex digits and each id to eight, as in "0003:00000C45:0000652F".
    std::snprintf(uevent, sizeof uevent,
                  "DRIVER=hid-generic\nHID_ID=%04X:%08X:%08X\nHID_NAME=Keyboard\n",
                  node.interfaceNumber < 0 ? 5 : 3, node.vendorId, node.productId);
    folder_.Write(hidDevice + "/uevent", uevent);
    folder_.Write(hidDevice + "/report_descriptor",
                  std::string(node.descriptor.begin(), node.descriptor.end()));
    const std::string name = "hidraw" + std::to_string(node.number);
    std::filesystem::create_directories(folder_.File("sys/class/hidraw/" + name));
    // The device link points at the HID device folder, whose parent folders are the interface and
    // then the USB device, so a reader can find both by walking up from the link.
    std::filesystem::create_directory_symlink(folder_.File(hidDevice),
                                              folder_.File("sys/class/hidraw/" + name + "/device"));
    // The dev entry is an empty regular file, not a device node. RemoveNode deletes only this file
    // and leaves the sys entries in place.
    folder_.Write("dev/" + name, "");
  }

  std::string Node(unsigned number) const {
    return folder_.File("dev/hidraw" + std::to_string(number));
  }
  void RemoveNode(unsigned number) const { std::filesystem::remove(Node(number)); }

 private:
  TempFolder folder_;
};

}  // namespace keyvane::testing
