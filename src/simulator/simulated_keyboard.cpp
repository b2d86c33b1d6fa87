/*
 * Implements a simulated keyboard that acts as its own HID backend: every public call takes the
 * lock of a shared SimCore that holds the model, memory, plug state, fault settings, open
 * endpoints and trace. Each connection opened here holds a shared pointer to the same core, so the
 * core can outlive this object; the destructor marks it unplugged and drops the endpoints. The
 * memory accessors copy slices out under the lock. State files are read with a size cap and
 * decoded into a local SimMemory, and the core's memory is replaced only once that has succeeded.
 */
#include "simulator/simulated_keyboard.h"

#include <algorithm>
#include <cstdio>

#include "platform/file_replace.h"
#include "platform/outside_file.h"
#include "simulator/sim_core.h"
#include "simulator/sim_report_descriptors.h"
#include "simulator/sim_state_file.h"

namespace keyvane {

namespace {

// Listed in interface-number order; PathOf puts the enum's number in the mi_ field, so these give
// mi_00, mi_01 and mi_02.
constexpr SimInterface kInterfaces[] = {SimInterface::Keyboard, SimInterface::Consumer,
                                        SimInterface::Vendor};

bool ValidProfile(int profile) { return profile >= 0 && profile < kSimProfileCount; }

bool SameModel(const KeyboardModel& a, const KeyboardModel& b) {
  return a.vendorId == b.vendorId && a.productId == b.productId;
}

// Clamps the model's key-table size to the range 0 to kSimProfileStride, so a negative size yields
// 0 bytes and an oversized one cannot reach past its profile's slot.
size_t KeyTableBytes(const SimMemory& memory) {
  return std::min(static_cast<size_t>(std::max(memory.model.keyTableSize, 0)), kSimProfileStride);
}

// Reads at most kSimStateMaxSize bytes; any outcome other than kRead becomes the error text.
// DecodeSimState writes `memory` only on success.
bool ReadStateFile(const std::string& path, SimMemory& memory, std::string* error) {
  std::string bytes;
  const ReadOutcome outcome = ReadOutsideFile(path, kSimStateMaxSize, bytes);
  if (outcome != ReadOutcome::kRead) {
    if (error != nullptr) *error = DescribeReadOutcome(outcome, kSimStateMaxSize);
    return false;
  }
  return DecodeSimState(bytes, memory, error);
}

}  // namespace

// core_ is built before the loop runs because PathOf reads its instance and model.
SimulatedKeyboard::SimulatedKeyboard(const KeyboardModel& model, int instance)
    : core_(std::make_shared<SimCore>(model, instance)) {
  // The paths never change; the device watcher's presence check asks for them every second.
  for (const SimInterface which : kInterfaces) interfacePaths_.push_back(PathOf(which));
}

SimulatedKeyboard::~SimulatedKeyboard() {
  // Interfaces still open elsewhere keep the inner state alive but can never move a report again.
  std::lock_guard<std::mutex> hold(core_->lock);
  core_->plugged = false;
  core_->traceCallback = nullptr;
  core_->DropEndpoints();
}

std::unique_ptr<SimulatedKeyboard> SimulatedKeyboard::FromStateFile(const std::string& path,
                                                                    int instance,
                                                                    std::string* error) {
  // The model comes from the file, so the keyboard is built for whichever accepted model the file
  // names.
  SimMemory memory;
  if (!ReadStateFile(path, memory, error)) return nullptr;
  auto keyboard = std::make_unique<SimulatedKeyboard>(memory.model, instance);
  // Replaces the memory the core was constructed with; the new keyboard is not yet reachable from
  // any other thread, so the lock is not taken.
  keyboard->core_->memory = std::move(memory);
  return keyboard;
}

bool SimulatedKeyboard::EnumeratePaths(std::vector<std::string>& paths) {
  // Cleared first, so a failed enumeration leaves an empty list. An unplugged keyboard returns
  // true with no paths, which differs from a failure.
  paths.clear();
  std::lock_guard<std::mutex> hold(core_->lock);
  if (core_->failEnumeration) return false;
  if (!core_->plugged) return true;
  for (const SimInterface which : kInterfaces) paths.push_back(PathOf(which));
  return true;
}

// The lock is taken only after a path matches, so a foreign path returns null without locking.
std::unique_ptr<HidConnection> SimulatedKeyboard::Open(const std::string& path, bool wantRead,
                                                       bool wantWrite, bool /*exclusive*/) {
  // Sharing modes do not apply: the simulated interfaces may be opened any number of times.
  for (const SimInterface which : kInterfaces) {
    if (path != PathOf(which)) continue;
    std::lock_guard<std::mutex> hold(core_->lock);
    if (!core_->plugged) return nullptr;
    auto endpoint = std::make_shared<SimEndpoint>(which, wantRead, wantWrite);
    // A negative descriptor means the endpoint could not be set up; it is then never registered.
    if (endpoint->notifyFd < 0 || endpoint->goneFd < 0) return nullptr;
    // Registered in the core, so Unplug and the destructor reach it through DropEndpoints.
    core_->endpoints.push_back(endpoint);
    return MakeSimConnection(core_, std::move(endpoint));
  }
  return nullptr;
}

bool SimulatedKeyboard::Exists(const std::string& path) {
  // Uses the cached paths, so the once-a-second presence check does no formatting.
  if (!IsPlugged()) return false;
  return std::find(interfacePaths_.begin(), interfacePaths_.end(), path) != interfacePaths_.end();
}

std::string SimulatedKeyboard::PathOf(SimInterface which) const {
  // The markers are those of a hidraw path, so the path parsing of the device layer applies.
  char path[64];
  // For example, instance 2, vendor 0x1a2b, product 0x3c4d and the Vendor interface give
  // "sim:2#vid_1a2b&pid_3c4d&mi_02".
  std::snprintf(path, sizeof path, "sim:%d#vid_%04x&pid_%04x&mi_%02x", core_->instance,
                core_->model.vendorId, core_->model.productId,
                static_cast<unsigned>(which));
  return path;
}

const KeyboardModel& SimulatedKeyboard::Model() const { return core_->model; }

void SimulatedKeyboard::Unplug() {
  std::lock_guard<std::mutex> hold(core_->lock);
  core_->plugged = false;
  // A write group that was open when the cable went is closed and does not carry over to the next
  // plug.
  core_->groups.open = false;
  core_->DropEndpoints();
}

void SimulatedKeyboard::Plug() {
  std::lock_guard<std::mutex> hold(core_->lock);
  core_->plugged = true;
  // Plugging again clears boot mode. Endpoints dropped by Unplug are not restored.
  core_->bootMode = false;
}

bool SimulatedKeyboard::IsPlugged() const {
  std::lock_guard<std::mutex> hold(core_->lock);
  return core_->plugged;
}

bool SimulatedKeyboard::InBootMode() const {
  std::lock_guard<std::mutex> hold(core_->lock);
  return core_->bootMode;
}

void SimulatedKeyboard::FailEnumeration(bool fail) {
  std::lock_guard<std::mutex> hold(core_->lock);
  core_->failEnumeration = fail;
}

void SimulatedKeyboard::DropNextAnswers(int count) {
  std::lock_guard<std::mutex> hold(core_->lock);
  // Negative counts are clamped to 0.
  core_->faults.dropNext = std::max(count, 0);
}

void SimulatedKeyboard::DropAnswer(uint64_t request) {
  std::lock_guard<std::mutex> hold(core_->lock);
  core_->faults.dropRequests.insert(request);
}

void SimulatedKeyboard::RefuseRequest(uint64_t request, uint8_t status) {
  std::lock_guard<std::mutex> hold(core_->lock);
  core_->faults.refusals[request] = status;
}

void SimulatedKeyboard::StallWrites(bool stall) {
  std::lock_guard<std::mutex> hold(core_->lock);
  core_->faults.stallWrites = stall;
}

void SimulatedKeyboard::SetLatencyMs(int milliseconds) {
  std::lock_guard<std::mutex> hold(core_->lock);
  core_->faults.latencyMs = std::max(milliseconds, 0);
}

void SimulatedKeyboard::ClearFaults() {
  std::lock_guard<std::mutex> hold(core_->lock);
  // Resets only the fault settings; FailEnumeration is stored outside `faults` and keeps its
  // value.
  core_->faults = SimFaults{};
}

uint64_t SimulatedKeyboard::RequestCount() const {
  std::lock_guard<std::mutex> hold(core_->lock);
  return core_->requestCount;
}

// Collects trace entries under the lock and reports them after the lock is released, so a trace
// callback may call back into the keyboard.
bool SimulatedKeyboard::SendConsumerEvent(uint16_t usage, bool release) {
  std::vector<SimTraceEntry> toReport;
  {
    std::lock_guard<std::mutex> hold(core_->lock);
    if (!core_->plugged) return false;
    const auto now = SimClock::now();
    // The first pass sends `usage` and the second sends the empty report, only with `release`.
    // Usage 0x0401 gives {kSimConsumerReportId, 0x01, 0x04}. With usage 0 and no release, the
    // first pass breaks at once: nothing is sent, yet the call returns true.
    for (const uint16_t sent : {usage, uint16_t{0}}) {
      if (sent == 0 && !release) break;
      const uint8_t report[3] = {kSimConsumerReportId, static_cast<uint8_t>(sent & 0xFF),
                                 static_cast<uint8_t>(sent >> 8)};
      core_->DeliverInput(SimInterface::Consumer, report, sizeof report, now);
      SimTraceEntry entry;
      entry.direction = SimDirection::FromKeyboard;
      entry.interface = SimInterface::Consumer;
      entry.length = sizeof report;
      std::copy(std::begin(report), std::end(report), entry.report.begin());
      core_->Record(entry, toReport);
    }
  }
  core_->Report(toReport);
  return true;
}

std::vector<SimTraceEntry> SimulatedKeyboard::Trace() const {
  std::lock_guard<std::mutex> hold(core_->lock);
  return {core_->trace.begin(), core_->trace.end()};
}

void SimulatedKeyboard::ClearTrace() {
  std::lock_guard<std::mutex> hold(core_->lock);
  core_->trace.clear();
}

void SimulatedKeyboard::SetTraceLimit(size_t entries) {
  std::lock_guard<std::mutex> hold(core_->lock);
  // The oldest entries are trimmed at once; a limit of 0 empties the trace.
  core_->traceLimit = entries;
  while (core_->trace.size() > entries) core_->trace.pop_front();
}

void SimulatedKeyboard::SetTraceCallback(SimTraceCallback callback) {
  std::lock_guard<std::mutex> hold(core_->lock);
  core_->traceCallback = std::move(callback);
}

SimMemory SimulatedKeyboard::Memory() const {
  std::lock_guard<std::mutex> hold(core_->lock);
  return core_->memory;
}

bool SimulatedKeyboard::SetMemory(const SimMemory& memory) {
  std::lock_guard<std::mutex> hold(core_->lock);
  // Accepts only the same vendor and product, a macro area of exactly MacroCapacity() bytes and an
  // active profile below kSimProfileCount.
  if (!SameModel(memory.model, core_->model) ||
      memory.macroArea.size() != memory.MacroCapacity() ||
      memory.ActiveProfile() >= kSimProfileCount) {
    return false;
  }
  core_->memory = memory;
  return true;
}

std::array<uint8_t, kSimDeviceInfoSize> SimulatedKeyboard::DeviceInfo() const {
  std::lock_guard<std::mutex> hold(core_->lock);
  return core_->memory.info;
}

int SimulatedKeyboard::ActiveProfile() const {
  std::lock_guard<std::mutex> hold(core_->lock);
  return core_->memory.ActiveProfile();
}

std::vector<uint8_t> SimulatedKeyboard::KeyTable(int profile) const {
  std::lock_guard<std::mutex> hold(core_->lock);
  if (!ValidProfile(profile)) return {};
  // Profile p starts at p × kSimProfileStride; for example, profile 2 starts at 2 ×
  // kSimProfileStride.
  const auto start = core_->memory.keyTables.begin() + profile * kSimProfileStride;
  return {start, start + KeyTableBytes(core_->memory)};
}

std::vector<uint8_t> SimulatedKeyboard::FactoryKeyTable() const {
  std::lock_guard<std::mutex> hold(core_->lock);
  const auto& table = core_->memory.factoryTable;
  return {table.begin(), table.begin() + KeyTableBytes(core_->memory)};
}

std::vector<uint8_t> SimulatedKeyboard::MacroArea() const {
  std::lock_guard<std::mutex> hold(core_->lock);
  return core_->memory.macroArea;
}

std::array<uint8_t, kSimLightingRecordSize> SimulatedKeyboard::LightingRecord(int profile) const {
  std::array<uint8_t, kSimLightingRecordSize> record{};
  std::lock_guard<std::mutex> hold(core_->lock);
  // An invalid profile yields an all-zero record rather than an empty one.
  if (!ValidProfile(profile)) return record;
  std::copy_n(core_->memory.lighting.begin() + profile * kSimLightingRecordSize, record.size(),
              record.begin());
  return record;
}

std::vector<uint8_t> SimulatedKeyboard::KeyColours(int profile) const {
  std::lock_guard<std::mutex> hold(core_->lock);
  if (!ValidProfile(profile)) return {};
  // Each profile owns a fixed 512-byte block, so the three blocks fill the 1536-byte colour space.
  const auto start = core_->memory.colours.begin() + profile * 512;
  return {start, start + 512};
}

SimWriteGroups SimulatedKeyboard::WriteGroups() const {
  std::lock_guard<std::mutex> hold(core_->lock);
  return core_->groups;
}

bool SimulatedKeyboard::SaveState(const std::string& path, std::string* error) const {
  // Memory() copies the memory under the lock, so encoding and writing the file happen without
  // holding it.
  const std::string bytes = EncodeSimState(Memory());
  return ReplaceFileContents(path, bytes, error);
}

bool SimulatedKeyboard::LoadState(const std::string& path, std::string* error) {
  SimMemory memory;
  // The file is read and decoded before locking; the model check and the swap then happen under
  // the lock, so a failure leaves the memory unchanged.
  if (!ReadStateFile(path, memory, error)) return false;
  std::lock_guard<std::mutex> hold(core_->lock);
  if (!SameModel(memory.model, core_->model)) {
    if (error != nullptr) *error = "the state file holds another keyboard model";
    return false;
  }
  core_->memory = std::move(memory);
  return true;
}

}  // namespace keyvane
