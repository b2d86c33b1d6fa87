#pragma once

// Report descriptors as real keyboards carry them, typed in byte for byte.

#include <cstdint>
#include <vector>

namespace keyvane::hid_fixtures {

// Boot keyboard with report id 1: eight modifier bits, a reserved byte, six key slots; five LED
// bits going out.
inline const std::vector<uint8_t> kBootKeyboard = {
    0x05, 0x01,        // Usage Page (Generic Desktop)
    0x09, 0x06,        // Usage (Keyboard)
    0xA1, 0x01,        // Collection (Application)
    0x85, 0x01,        //   Report ID (1)
    0x05, 0x07,        //   Usage Page (Keyboard/Keypad)
    0x19, 0xE0,        //   Usage Minimum (Left Control)
    0x29, 0xE7,        //   Usage Maximum (Right GUI)
    0x15, 0x00,        //   Logical Minimum (0)
    0x25, 0x01,        //   Logical Maximum (1)
    0x75, 0x01,        //   Report Size (1)
    0x95, 0x08,        //   Report Count (8)
    0x81, 0x02,        //   Input (Data, Variable, Absolute)
    0x95, 0x01,        //   Report Count (1)
    0x75, 0x08,        //   Report Size (8)
    0x81, 0x01,        //   Input (Constant)
    0x95, 0x05,        //   Report Count (5)
    0x75, 0x01,        //   Report Size (1)
    0x05, 0x08,        //   Usage Page (LEDs)
    0x19, 0x01,        //   Usage Minimum (Num Lock)
    0x29, 0x05,        //   Usage Maximum (Kana)
    0x91, 0x02,        //   Output (Data, Variable, Absolute)
    0x95, 0x01,        //   Report Count (1)
    0x75, 0x03,        //   Report Size (3)
    0x91, 0x01,        //   Output (Constant)
    0x95, 0x06,        //   Report Count (6)
    0x75, 0x08,        //   Report Size (8)
    0x15, 0x00,        //   Logical Minimum (0)
    0x25, 0x65,        //   Logical Maximum (101)
    0x05, 0x07,        //   Usage Page (Keyboard/Keypad)
    0x19, 0x00,        //   Usage Minimum (0)
    0x29, 0x65,        //   Usage Maximum (101)
    0x81, 0x00,        //   Input (Data, Array)
    0xC0,              // End Collection
};

// Consumer control with report id 3: two 16-bit slots, each holding a pressed consumer usage.
inline const std::vector<uint8_t> kConsumerControl = {
    0x05, 0x0C,        // Usage Page (Consumer)
    0x09, 0x01,        // Usage (Consumer Control)
    0xA1, 0x01,        // Collection (Application)
    0x85, 0x03,        //   Report ID (3)
    0x15, 0x00,        //   Logical Minimum (0)
    0x26, 0xFF, 0x03,  //   Logical Maximum (1023)
    0x19, 0x00,        //   Usage Minimum (0)
    0x2A, 0xFF, 0x03,  //   Usage Maximum (1023)
    0x75, 0x10,        //   Report Size (16)
    0x95, 0x02,        //   Report Count (2)
    0x81, 0x00,        //   Input (Data, Array)
    0xC0,              // End Collection
};

// The keyboard's vendor interface: page 0xFF1C, usage 0x92, 64-byte reports with report id 4
// both ways.
inline const std::vector<uint8_t> kVendorCommands = {
    0x06, 0x1C, 0xFF,  // Usage Page (0xFF1C)
    0x09, 0x92,        // Usage (0x92)
    0xA1, 0x01,        // Collection (Application)
    0x85, 0x04,        //   Report ID (4)
    0x09, 0x01,        //   Usage (1)
    0x15, 0x00,        //   Logical Minimum (0)
    0x26, 0xFF, 0x00,  //   Logical Maximum (255)
    0x75, 0x08,        //   Report Size (8)
    0x95, 0x3F,        //   Report Count (63)
    0x81, 0x02,        //   Input (Data, Variable, Absolute)
    0x09, 0x02,        //   Usage (2)
    0x91, 0x02,        //   Output (Data, Variable, Absolute)
    0xC0,              // End Collection
};

// System control with report id 2: three buttons and padding.
inline const std::vector<uint8_t> kSystemControl = {
    0x05, 0x01,        // Usage Page (Generic Desktop)
    0x09, 0x80,        // Usage (System Control)
    0xA1, 0x01,        // Collection (Application)
    0x85, 0x02,        //   Report ID (2)
    0x19, 0x81,        //   Usage Minimum (System Power Down)
    0x29, 0x83,        //   Usage Maximum (System Wake Up)
    0x15, 0x00,        //   Logical Minimum (0)
    0x25, 0x01,        //   Logical Maximum (1)
    0x75, 0x01,        //   Report Size (1)
    0x95, 0x03,        //   Report Count (3)
    0x81, 0x02,        //   Input (Data, Variable, Absolute)
    0x95, 0x05,        //   Report Count (5)
    0x81, 0x01,        //   Input (Constant)
    0xC0,              // End Collection
};

// A multimedia interface with two top-level collections on one node: system control, then
// consumer control.
inline const std::vector<uint8_t> kSystemAndConsumer = [] {
  std::vector<uint8_t> bytes = kSystemControl;
  bytes.insert(bytes.end(), kConsumerControl.begin(), kConsumerControl.end());
  return bytes;
}();

// Values with report id 5: relative X and Y from -127 to 127, and Z from 0 to 255 standing for
// 0 to 1000 physical units.
inline const std::vector<uint8_t> kSignedAndScaledValues = {
    0x05, 0x01,        // Usage Page (Generic Desktop)
    0x09, 0x02,        // Usage (Mouse)
    0xA1, 0x01,        // Collection (Application)
    0x85, 0x05,        //   Report ID (5)
    0x09, 0x30,        //   Usage (X)
    0x09, 0x31,        //   Usage (Y)
    0x15, 0x81,        //   Logical Minimum (-127)
    0x25, 0x7F,        //   Logical Maximum (127)
    0x75, 0x08,        //   Report Size (8)
    0x95, 0x02,        //   Report Count (2)
    0x81, 0x06,        //   Input (Data, Variable, Relative)
    0x09, 0x32,        //   Usage (Z)
    0x15, 0x00,        //   Logical Minimum (0)
    0x26, 0xFF, 0x00,  //   Logical Maximum (255)
    0x35, 0x00,        //   Physical Minimum (0)
    0x46, 0xE8, 0x03,  //   Physical Maximum (1000)
    0x95, 0x01,        //   Report Count (1)
    0x81, 0x02,        //   Input (Data, Variable, Absolute)
    0xC0,              // End Collection
};

// A touch panel's node as such panels lay it out: a mouse collection (id 1), a touch-screen
// collection with two fingers and its contact-count feature (ids 2 and 3), and a vendor
// configuration collection of nine feature reports of 1039 data bytes each (ids 0x10-0x18),
// about 9,350 fields in all. The configuration collection is built by a loop rather than typed in.
inline const std::vector<uint8_t> kTouchPanel = [] {
  std::vector<uint8_t> bytes = {
      0x05, 0x01,        // Usage Page (Generic Desktop)
      0x09, 0x02,        // Usage (Mouse)
      0xA1, 0x01,        // Collection (Application)
      0x85, 0x01,        //   Report ID (1)
      0x09, 0x01,        //   Usage (Pointer)
      0xA1, 0x00,        //   Collection (Physical)
      0x05, 0x09,        //     Usage Page (Button)
      0x19, 0x01,        //     Usage Minimum (1)
      0x29, 0x03,        //     Usage Maximum (3)
      0x15, 0x00,        //     Logical Minimum (0)
      0x25, 0x01,        //     Logical Maximum (1)
      0x75, 0x01,        //     Report Size (1)
      0x95, 0x03,        //     Report Count (3)
      0x81, 0x02,        //     Input (Data, Variable, Absolute)
      0x95, 0x05,        //     Report Count (5)
      0x81, 0x01,        //     Input (Constant)
      0x05, 0x01,        //     Usage Page (Generic Desktop)
      0x09, 0x30,        //     Usage (X)
      0x09, 0x31,        //     Usage (Y)
      0x16, 0x00, 0x00,  //     Logical Minimum (0)
      0x26, 0xFF, 0x7F,  //     Logical Maximum (32767)
      0x75, 0x10,        //     Report Size (16)
      0x95, 0x02,        //     Report Count (2)
      0x81, 0x02,        //     Input (Data, Variable, Absolute)
      0xC0,              //   End Collection
      0xC0,              // End Collection
      0x05, 0x0D,        // Usage Page (Digitizer)
      0x09, 0x04,        // Usage (Touch Screen)
      0xA1, 0x01,        // Collection (Application)
      0x85, 0x02,        //   Report ID (2)
  };
  const std::vector<uint8_t> finger = {
      0x09, 0x22,        //   Usage (Finger)
      0xA1, 0x02,        //   Collection (Logical)
      0x05, 0x0D,        //     Usage Page (Digitizer)
      0x09, 0x42,        //     Usage (Tip Switch)
      0x15, 0x00,        //     Logical Minimum (0)
      0x25, 0x01,        //     Logical Maximum (1)
      0x75, 0x01,        //     Report Size (1)
      0x95, 0x01,        //     Report Count (1)
      0x81, 0x02,        //     Input (Data, Variable, Absolute)
      0x95, 0x07,        //     Report Count (7)
      0x81, 0x03,        //     Input (Constant, Variable)
      0x09, 0x51,        //     Usage (Contact Identifier)
      0x25, 0x0A,        //     Logical Maximum (10)
      0x75, 0x08,        //     Report Size (8)
      0x95, 0x01,        //     Report Count (1)
      0x81, 0x02,        //     Input (Data, Variable, Absolute)
      0x05, 0x01,        //     Usage Page (Generic Desktop)
      0x26, 0xFF, 0x0F,  //     Logical Maximum (4095)
      0x75, 0x10,        //     Report Size (16)
      0x55, 0x0E,        //     Unit Exponent (-2)
      0x65, 0x11,        //     Unit (cm)
      0x09, 0x30,        //     Usage (X)
      0x35, 0x00,        //     Physical Minimum (0)
      0x46, 0x8C, 0x0A,  //     Physical Maximum (2700)
      0x81, 0x02,        //     Input (Data, Variable, Absolute)
      0x09, 0x31,        //     Usage (Y)
      0x46, 0x2C, 0x06,  //     Physical Maximum (1580)
      0x81, 0x02,        //     Input (Data, Variable, Absolute)
      0x45, 0x00,        //     Physical Maximum (0)
      0x55, 0x00,        //     Unit Exponent (0)
      0x65, 0x00,        //     Unit (none)
      0xC0,              //   End Collection
  };
  for (int i = 0; i < 2; ++i) bytes.insert(bytes.end(), finger.begin(), finger.end());
  const std::vector<uint8_t> rest = {
      0x05, 0x0D,        //   Usage Page (Digitizer)
      0x09, 0x54,        //   Usage (Contact Count)
      0x25, 0x7F,        //   Logical Maximum (127)
      0x75, 0x08,        //   Report Size (8)
      0x95, 0x01,        //   Report Count (1)
      0x81, 0x02,        //   Input (Data, Variable, Absolute)
      0x85, 0x03,        //   Report ID (3)
      0x09, 0x55,        //   Usage (Contact Count Maximum)
      0x25, 0x0A,        //   Logical Maximum (10)
      0xB1, 0x02,        //   Feature (Data, Variable, Absolute)
      0xC0,              // End Collection
      0x06, 0x00, 0xFF,  // Usage Page (Vendor 0xFF00)
      0x09, 0x01,        // Usage (Configuration)
      0xA1, 0x01,        // Collection (Application)
      0x15, 0x00,        //   Logical Minimum (0)
      0x26, 0xFF, 0x00,  //   Logical Maximum (255)
      0x75, 0x08,        //   Report Size (8)
      0x96, 0x0F, 0x04,  //   Report Count (1039)
  };
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  for (uint8_t i = 0; i < 9; ++i) {
    bytes.insert(bytes.end(), {
        0x85, static_cast<uint8_t>(0x10 + i),  // Report ID (0x10 + i)
        0x09, static_cast<uint8_t>(0x10 + i),  // Usage (0x10 + i)
        0xB1, 0x02,                            // Feature (Data, Variable, Absolute)
    });
  }
  bytes.push_back(0xC0);  // End Collection
  return bytes;
}();

}  // namespace keyvane::hid_fixtures
