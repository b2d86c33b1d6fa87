#pragma once

// A DeviceLink connected to a simulated keyboard's vendor interface, as the device watcher leaves
// it after an arrival.

#include <vector>

#include "device/accepted_keyboards.h"
#include "device/device_command.h"
#include "device/device_link.h"
#include "simulator/simulated_keyboard.h"

namespace keyvane::test {

inline const KeyboardModel& ModelA() { return kAcceptedKeyboards[0]; }  // 0C45:652F
inline const KeyboardModel& ModelB() { return kAcceptedKeyboards[1]; }  // 320F:5064

struct SimulatedLink {
  explicit SimulatedLink(const KeyboardModel& model = ModelA(), int instance = 0)
      : keyboard(model, instance), link(keyboard) {}

  bool Connect() {
    if (!link.device.Open(keyboard.PathOf(SimInterface::Vendor), true, true, true, false)) {
      return false;
    }
    const KeyboardModel& model = keyboard.Model();
    link.SetGeometry({model.keyTableSize, model.profileStride, model.keyCount, model.lightingParamPosition});
    link.present = true;
    return true;
  }

  // The request reports the keyboard received, oldest first.
  std::vector<DeviceCommand> Requests() const {
    std::vector<DeviceCommand> requests;
    for (const SimTraceEntry& entry : keyboard.Trace()) {
      if (entry.interface != SimInterface::Vendor || entry.direction != SimDirection::ToKeyboard) {
        continue;
      }
      DeviceCommand request;
      request.bytes = entry.report;
      requests.push_back(request);
    }
    return requests;
  }

  SimulatedKeyboard keyboard;
  DeviceLink link;
};

}  // namespace keyvane::test
