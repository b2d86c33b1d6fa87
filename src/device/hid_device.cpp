/*
 * Wraps one HID interface from the backend: Enumerate fills a path list that NextPath walks, Open
 * connects to one path and parses its report descriptor into capabilities and per-usage items, and
 * Read and Write run through one guarded transfer path. The transfer mutex guards the connection,
 * the closing flag and the two pending flags, so Close can refuse new transfers and signal the
 * shared cancel event until running ones have left before it drops the connection.
 * ParseInputReport fills the input items from a raw report, using the collection that Open parsed.
 * FreePathList and Close release the path list and the connection independently.
 */
#include "device/hid_device.h"

#include <algorithm>
#include <chrono>

#include "platform/hid/hid_path_markers.h"
#include "platform/hid/hid_report_reading.h"

namespace keyvane {

namespace {

constexpr size_t kInitialPathCapacity = 8;
// How often Close repeats its cancel signal while a transfer has not yet left: the event is
// auto-reset, so a read and a write waiting together each need a signal of their own.
constexpr std::chrono::milliseconds kCancelRepeat{10};

// Each non-constant button capability becomes one item covering its whole usage range, with a
// usage list as long as the page's longest list. Each non-constant value capability becomes one
// item per usage, so a value range 0x30–0x32 yields three items.
std::vector<HidReportItem> BuildItems(const HidCollection& collection, HidReportType type) {
  const HidReportTypeCaps& caps = collection.Of(type);
  std::vector<HidReportItem> items;
  // Constant capabilities hold no state, so they make no items: reading one would tell nothing,
  // and a value item that cannot be read would fail every report.
  for (const HidButtonCaps& button : caps.buttons) {
    if (button.isConstant) continue;
    HidReportItem item;
    item.kind = 1;
    item.usagePage = button.usagePage;
    item.reportId = button.field.reportId;
    item.usageMin = button.usageMin;
    item.usageMax = button.isRange ? button.usageMax : button.usageMin;
    item.usageCapacity = MaxUsageListLength(collection, type, button.usagePage);
    item.usages.assign(item.usageCapacity, 0);
    items.push_back(std::move(item));
  }
  for (const HidValueCaps& value : caps.values) {
    if (value.isConstant) continue;
    const uint32_t last = value.isRange ? value.usageMax : value.usageMin;
    for (uint32_t usage = value.usageMin; usage <= last; ++usage) {
      HidReportItem item;
      item.kind = 0;
      item.usagePage = value.usagePage;
      item.reportId = value.field.reportId;
      item.usageMin = item.usageMax = static_cast<uint16_t>(usage);
      items.push_back(std::move(item));
    }
  }
  return items;
}

}  // namespace

CHidDevice::CHidDevice(HidBackend& backend) : backend_(backend) {}

CHidDevice::~CHidDevice() {
  Close();
  FreePathList();
}

// The list starts empty, so a failed backend enumeration leaves no paths behind. Capacity doubles
// as paths arrive: 20 paths reserve 8, then 16, then 32.
bool CHidDevice::Enumerate() {
  FreePathList();
  std::vector<std::string> found;
  if (!backend_.EnumeratePaths(found)) return false;
  pathCapacity_ = kInitialPathCapacity;
  paths_.reserve(pathCapacity_);
  for (std::string& path : found) {
    if (paths_.size() == pathCapacity_) {
      pathCapacity_ *= 2;
      paths_.reserve(pathCapacity_);
    }
    paths_.push_back(std::move(path));
  }
  pathCursor_ = 0;
  return true;
}

// Each path is handed out once, in order. The pointer stays valid until the next Enumerate or
// FreePathList.
const std::string* CHidDevice::NextPath() {
  if (pathCursor_ >= paths_.size()) return nullptr;
  return &paths_[pathCursor_++];
}

void CHidDevice::FreePathList() {
  paths_.clear();
  paths_.shrink_to_fit();
  pathCapacity_ = 0;
  pathCursor_ = 0;
}

// The path and flags are stored before Close, which keeps devicePath_, because ParseCapabilities
// reads the interface and collection markers from devicePath_.
bool CHidDevice::Open(const std::string& path, bool wantRead, bool wantWrite, bool wantOverlapped,
                      bool exclusive) {
  wantRead_ = wantRead;
  wantWrite_ = wantWrite;
  // Every transfer is bounded by its time-out and the cancel event, so the overlapped choice
  // changes nothing here; it is kept for callers that ask.
  wantOverlapped_ = wantOverlapped;
  exclusive_ = exclusive;
  devicePath_ = path;
  Close();

  // On any failure below, the new connection is dropped on return and the object is left with no
  // connection.
  std::unique_ptr<HidConnection> connection = backend_.Open(path, wantRead, wantWrite, exclusive);
  if (!connection) return false;
  if (!ParseCapabilities(*connection)) {
    FreeCapabilities();
    return false;
  }
  // The connection is published only after its capabilities are parsed, so BeginTransfer sees
  // either no connection or a fully parsed one.
  std::lock_guard<std::mutex> lock(transferMutex_);
  connection_ = std::move(connection);
  return true;
}

bool CHidDevice::ParseCapabilities(HidConnection& connection) {
  attributes_ = connection.Attributes();
  const std::vector<uint8_t> bytes = connection.ReportDescriptor();
  if (!ParseReportDescriptor(bytes.data(), bytes.size(), descriptor_)) return false;
  // The connection hands out its own top-level collection only.
  if (descriptor_.collections.empty() || descriptor_.collections.front().Refused()) return false;
  const HidCollection& collection = descriptor_.collections.front();
  caps_ = collection.caps;
  inputReport_.assign(caps_.inputReportLength, 0);
  outputReport_.assign(caps_.outputReportLength, 0);
  featureReport_.assign(caps_.featureReportLength, 0);
  inputItems_ = BuildItems(collection, HidReportType::Input);
  outputItems_ = BuildItems(collection, HidReportType::Output);
  featureItems_ = BuildItems(collection, HidReportType::Feature);
  // Both numbers are taken from the hex digits after their marker in the path.
  interfaceNumber_ = HexNumberAfterMarker(devicePath_, "&mi_");
  collectionNumber_ = HexNumberAfterMarker(devicePath_, "&col");
  return true;
}

void CHidDevice::FreeCapabilities() {
  descriptor_ = HidReportDescriptor{};
  caps_ = HidCaps{};
  attributes_ = HidAttributes{};
  inputReport_.clear();
  outputReport_.clear();
  featureReport_.clear();
  inputItems_.clear();
  outputItems_.clear();
  featureItems_.clear();
  interfaceNumber_ = 0;
  collectionNumber_ = 0;
}

// closing_ makes BeginTransfer refuse new transfers while the loop waits. The cancel signal is
// repeated every 10 ms until both the read and the write have ended. The connection is moved out
// under the lock but destroyed only when the function returns. Close returns true only when a
// connection was open.
bool CHidDevice::Close() {
  std::unique_ptr<HidConnection> closing;
  {
    std::unique_lock<std::mutex> lock(transferMutex_);
    closing_ = true;
    bool signalled = false;
    while (readPending_ || writePending_) {
      cancel_.Signal();
      signalled = true;
      transfersIdle_.wait_for(lock, kCancelRepeat);
    }
    // A signal of ours that no transfer took must not end the next one.
    if (signalled) cancel_.Consume();
    closing_ = false;
    closing = std::move(connection_);
  }
  FreeCapabilities();
  return closing != nullptr;
}

const HidCollection* CHidDevice::Collection() const {
  std::lock_guard<std::mutex> lock(transferMutex_);
  if (!connection_ || descriptor_.collections.empty()) return nullptr;
  return &descriptor_.collections.front();
}

// At most one read and one write run at a time: a second read while one is pending gets null and
// fails as Failed.
HidConnection* CHidDevice::BeginTransfer(std::atomic<bool>& pending) {
  std::lock_guard<std::mutex> lock(transferMutex_);
  if (!connection_ || closing_ || pending) return nullptr;
  pending = true;
  return connection_.get();
}

void CHidDevice::EndTransfer(std::atomic<bool>& pending) {
  {
    std::lock_guard<std::mutex> lock(transferMutex_);
    pending = false;
  }
  transfersIdle_.notify_all();
}

// lastStatus records every outcome, including Failed when no transfer could start. The byte count
// is reported only for Done.
bool CHidDevice::Transfer(std::atomic<bool>& pending, std::atomic<HidIoStatus>& lastStatus,
                          size_t* transferred, const TransferFunction& move) {
  if (transferred) *transferred = 0;
  HidConnection* connection = BeginTransfer(pending);
  if (connection == nullptr) {
    lastStatus = HidIoStatus::Failed;
    return false;
  }
  size_t done = 0;
  const HidIoStatus status = move(*connection, &done);
  lastStatus = status;
  if (transferred && status == HidIoStatus::Done) *transferred = done;
  EndTransfer(pending);
  return status == HidIoStatus::Done;
}

bool CHidDevice::Read(uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs) {
  return Transfer(readPending_, lastReadStatus_, transferred,
                  [&](HidConnection& connection, size_t* done) {
                    return connection.Read(buffer, length, done, timeoutMs, cancel_);
                  });
}

bool CHidDevice::Write(const uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs) {
  return Transfer(writePending_, lastWriteStatus_, transferred,
                  [&](HidConnection& connection, size_t* done) {
                    return connection.Write(buffer, length, done, timeoutMs, cancel_);
                  });
}

void CHidDevice::Cancel() { cancel_.Signal(); }

// The connection pointer is taken under the lock, but the wait runs outside it, so Close and
// transfers are not blocked meanwhile.
HidIoStatus CHidDevice::WaitWhilePresent(int timeoutMs, CancelEvent& stop) {
  HidConnection* connection = nullptr;
  {
    std::lock_guard<std::mutex> lock(transferMutex_);
    connection = connection_.get();
  }
  if (connection == nullptr) return HidIoStatus::Gone;
  return connection->WaitWhilePresent(timeoutMs, stop);
}

// The first byte is taken as the report ID, and only items with that ID are updated. A value that
// fails returns false at once, while items earlier in the list keep their new contents.
bool CHidDevice::ParseInputReport(const uint8_t* report, size_t length) {
  if (report == nullptr || length == 0 || descriptor_.collections.empty()) return false;
  const HidCollection& collection = descriptor_.collections.front();
  const uint8_t reportId = report[0];
  for (HidReportItem& item : inputItems_) {
    if (item.reportId != reportId) continue;
    if (item.kind == 1) {
      // count starts at the item's capacity; the kept usages are bounded by both count and the
      // list's size.
      uint32_t count = item.usageCapacity;
      const HidStatus status = GetUsages(collection, HidReportType::Input, item.usagePage, report,
                                         length, item.usages.data(), count);
      item.lastStatus = static_cast<int32_t>(status);
      // The list holds every pressed button of the page; this item keeps only its own range, in
      // order, and the rest of the list is cleared so a 0 ends it.
      size_t kept = 0;
      for (size_t i = 0; i < count && i < item.usages.size(); ++i) {
        const uint16_t usage = item.usages[i];
        if (usage >= item.usageMin && usage <= item.usageMax) item.usages[kept++] = usage;
      }
      std::fill(item.usages.begin() + static_cast<std::ptrdiff_t>(kept), item.usages.end(), 0);
    } else {
      int32_t value = 0;
      const HidStatus status = GetUsageValue(collection, HidReportType::Input, item.usagePage,
                                             item.usageMin, report, length, value);
      item.lastStatus = static_cast<int32_t>(status);
      if (status != HidStatus::Success) return false;
      item.lastValue = value;
      int32_t scaled = 0;
      // A value without a usable physical range keeps its previous scaled value; callers read
      // the logical value.
      if (GetScaledUsageValue(collection, HidReportType::Input, item.usagePage, item.usageMin,
                              report, length, scaled) == HidStatus::Success) {
        item.lastScaledValue = scaled;
      }
    }
    item.valid = true;
  }
  return true;
}

}  // namespace keyvane
