#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/accepted_keyboards.h"
#include "platform/hid/hid_backend.h"
#include "simulator/sim_memory.h"
#include "simulator/sim_protocol.h"

namespace keyvane {

// The keyboard's three HID interfaces, in interface-number order.
enum class SimInterface { Keyboard = 0, Consumer = 1, Vendor = 2 };

enum class SimDirection { ToKeyboard, FromKeyboard };

// One report that crossed an interface. Vendor reports are 64 bytes; consumer events are 3.
struct SimTraceEntry {
  SimDirection direction = SimDirection::ToKeyboard;
  SimInterface interface = SimInterface::Vendor;
  // Number of the request this report belongs to (1 for the first request); 0 for events.
  uint64_t request = 0;
  size_t length = 0;
  std::array<uint8_t, 64> report{};
};

using SimTraceCallback = std::function<void(const SimTraceEntry&)>;

struct SimCore;

// A complete simulated keyboard of one accepted model, reached through the same HID interfaces as
// the real one: a boot keyboard interface, a consumer-control interface that carries the keyboard's
// events and the vendor interface that answers the command protocol. It is its own HidBackend, so a
// DeviceLink or a CHidDevice built on it finds and opens it like hardware. Every member may be used
// from any thread; two simulated keyboards share nothing.
class SimulatedKeyboard : public HidBackend {
 public:
  // `instance` numbers the keyboard in its paths ("sim:<instance>#vid_…"), so that keyboards shown
  // side by side keep distinct paths.
  explicit SimulatedKeyboard(const KeyboardModel& model, int instance = 0);
  ~SimulatedKeyboard() override;
  SimulatedKeyboard(const SimulatedKeyboard&) = delete;
  SimulatedKeyboard& operator=(const SimulatedKeyboard&) = delete;

  // A keyboard of the model and with the memory saved in a state file; null (and `error` says why)
  // when the file cannot be read or is not a valid state file.
  static std::unique_ptr<SimulatedKeyboard> FromStateFile(const std::string& path, int instance,
                                                          std::string* error);

  // HidBackend.
  bool EnumeratePaths(std::vector<std::string>& paths) override;
  std::unique_ptr<HidConnection> Open(const std::string& path, bool wantRead, bool wantWrite,
                                      bool exclusive) override;
  bool Exists(const std::string& path) override;

  std::string PathOf(SimInterface which) const;
  const KeyboardModel& Model() const;

  // Unplugging makes every path vanish; open interfaces fail their waiting and later transfers
  // with Gone. Plugging in again brings the paths back (the keyboard leaves its firmware loader);
  // interfaces must be opened anew.
  void Unplug();
  void Plug();
  bool IsPlugged() const;
  // Whether the keyboard was sent to its firmware loader; it answers nothing until re-plugged.
  bool InBootMode() const;
  // Makes the next enumerations fail.
  void FailEnumeration(bool fail);

  // Fault injection. Requests are numbered from 1 in arrival order (see RequestCount). A dropped
  // answer is still applied by the keyboard: only the answer is lost.
  void DropNextAnswers(int count);
  void DropAnswer(uint64_t request);
  // Answers request `request` with `status` (255 or 254) instead of applying it.
  void RefuseRequest(uint64_t request, uint8_t status);
  // While set, request reports are never taken: each write waits until its time-out.
  void StallWrites(bool stall);
  // Delay between a request and its answer becoming readable.
  void SetLatencyMs(int milliseconds);
  void ClearFaults();
  uint64_t RequestCount() const;

  // Sends one of the keyboard's events (0x0401, 0x0402, 0x1810, 0x1811, …) as a consumer-control
  // input report; with `release`, the report of no usage follows. False when unplugged.
  bool SendConsumerEvent(uint16_t usage, bool release = false);

  // Every report exchanged, oldest first (the oldest are dropped beyond `SetTraceLimit`).
  std::vector<SimTraceEntry> Trace() const;
  void ClearTrace();
  void SetTraceLimit(size_t entries);
  // Called for every report as it crosses, on the thread that moved it, outside the keyboard's lock
  // (the callback may call back into the keyboard, for example to unplug it).
  void SetTraceCallback(SimTraceCallback callback);

  // The keyboard's memory, for tests and tools.
  SimMemory Memory() const;
  // Replaces the memory; false when it belongs to another model or is inconsistent.
  bool SetMemory(const SimMemory& memory);
  std::array<uint8_t, kSimDeviceInfoSize> DeviceInfo() const;
  int ActiveProfile() const;
  // Key-table-size bytes of profile `profile` (0-2); empty for another profile.
  std::vector<uint8_t> KeyTable(int profile) const;
  std::vector<uint8_t> FactoryKeyTable() const;
  std::vector<uint8_t> MacroArea() const;
  std::array<uint8_t, kSimLightingRecordSize> LightingRecord(int profile) const;
  // The 512-byte colour block of profile `profile`; empty for another profile.
  std::vector<uint8_t> KeyColours(int profile) const;
  SimWriteGroups WriteGroups() const;

  // Saves the memory (replacing the file only once the new one is complete) or loads it; a file of
  // another model, a damaged or truncated file fails and leaves the keyboard as it was.
  bool SaveState(const std::string& path, std::string* error) const;
  bool LoadState(const std::string& path, std::string* error);

 private:
  std::shared_ptr<SimCore> core_;
  std::vector<std::string> interfacePaths_;  // in kInterfaces order
};

}  // namespace keyvane
