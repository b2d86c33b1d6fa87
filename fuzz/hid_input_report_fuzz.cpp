// CHidDevice opened on an interface whose report descriptor and input report both come from the
// input: the first two bytes give the descriptor's length, the descriptor follows, the report is the
// rest. ParseInputReport must fill the items from any report without reading past it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/hid_device.h"
#include "fuzz_support.h"
#include "platform/hid/hid_backend.h"

using namespace keyvane;
using keyvane::fuzz::InputReader;
using keyvane::fuzz::Require;

namespace {

// One interface that hands out the descriptor it was given and moves no reports.
class DescriptorConnection : public HidConnection {
 public:
  explicit DescriptorConnection(std::vector<uint8_t> descriptor) : descriptor_(std::move(descriptor)) {}
  HidAttributes Attributes() const override { return {0x0C45, 0x652F, 0x0105}; }
  std::vector<uint8_t> ReportDescriptor() const override { return descriptor_; }
  HidIoStatus Read(uint8_t*, size_t, size_t* transferred, int, CancelEvent&) override {
    if (transferred) *transferred = 0;
    return HidIoStatus::Failed;
  }
  HidIoStatus Write(const uint8_t*, size_t, size_t* transferred, int, CancelEvent&) override {
    if (transferred) *transferred = 0;
    return HidIoStatus::Failed;
  }
  // Nothing behind it can be unplugged, so it cannot tell.
  HidIoStatus WaitWhilePresent(int, CancelEvent&) override { return HidIoStatus::Failed; }

 private:
  std::vector<uint8_t> descriptor_;
};

class DescriptorBackend : public HidBackend {
 public:
  explicit DescriptorBackend(std::vector<uint8_t> descriptor) : descriptor_(std::move(descriptor)) {}
  bool EnumeratePaths(std::vector<std::string>& paths) override {
    paths = {kPath};
    return true;
  }
  std::unique_ptr<HidConnection> Open(const std::string&, bool, bool, bool) override {
    return std::make_unique<DescriptorConnection>(descriptor_);
  }
  bool Exists(const std::string&) override { return true; }

  static constexpr const char* kPath = "fuzz:0#vid_0c45&pid_652f&mi_01&col01";

 private:
  std::vector<uint8_t> descriptor_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputReader input(data, size);
  const size_t descriptorLength = input.Word();
  const std::string_view descriptor = input.Bytes(descriptorLength);
  const std::string_view report = input.Rest();

  DescriptorBackend backend(std::vector<uint8_t>(descriptor.begin(), descriptor.end()));
  CHidDevice device(backend);
  if (!device.Open(DescriptorBackend::kPath, true, false, true, false)) return 0;

  const std::vector<uint8_t> bytes(report.begin(), report.end());
  (void)device.ParseInputReport(bytes.data(), bytes.size());
  // The same report at the length the interface declares, as a read hands it over.
  std::vector<uint8_t> declared(device.Capabilities().inputReportLength, 0);
  std::copy_n(bytes.begin(), std::min(bytes.size(), declared.size()), declared.begin());
  (void)device.ParseInputReport(declared.data(), declared.size());
  for (const HidReportItem& item : device.InputItems()) {
    Require(item.kind != 1 || item.usages.size() == item.usageCapacity);
  }
  Require(device.Close());
  return 0;
}
