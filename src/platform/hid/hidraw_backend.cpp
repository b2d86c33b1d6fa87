#include "platform/hid/hidraw_backend.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/file_descriptor.h"
#include "platform/hid/hid_collection_filter.h"
#include "platform/hid/hid_path_markers.h"
#include "platform/hid/hid_report_descriptor.h"
#include "platform/hid/hidraw_connection.h"

namespace keyvane {

namespace {


int OpenNode(const std::string& node, bool wantRead, bool wantWrite) {
  int access = O_RDONLY;
  if (wantRead && wantWrite) access = O_RDWR;
  else if (wantWrite) access = O_WRONLY;
  return open(node.c_str(), access | O_NONBLOCK | O_CLOEXEC);
}

// Asks the driver itself, for nodes whose sysfs records cannot be read.
bool DescriptorFromNode(int fd, std::vector<uint8_t>& descriptor) {
  int size = 0;
  if (ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE) {
    return false;
  }
  hidraw_report_descriptor raw{};
  raw.size = static_cast<uint32_t>(size);
  if (ioctl(fd, HIDIOCGRDESC, &raw) < 0) return false;
  descriptor.assign(raw.value, raw.value + size);
  return true;
}

bool AttributesFromNode(int fd, HidAttributes& attributes) {
  hidraw_devinfo info{};
  if (ioctl(fd, HIDIOCGRAWINFO, &info) < 0) return false;
  attributes.vendorId = static_cast<uint16_t>(info.vendor);
  attributes.productId = static_cast<uint16_t>(info.product);
  return true;
}

std::string NodeName(const std::string& node) {
  const size_t slash = node.find_last_of('/');
  return slash == std::string::npos ? node : node.substr(slash + 1);
}

// Fills in from the node what sysfs did not tell. False when the descriptor stays unknown.
bool CompleteFromNode(const std::string& node, int openFd, HidrawNodeInfo& info) {
  if (info.hasDescriptor && info.hasAttributes) return true;
  FileDescriptor own(openFd >= 0 ? -1 : OpenNode(node, true, false));
  const int fd = openFd >= 0 ? openFd : own.Get();
  if (fd < 0) return info.hasDescriptor;
  if (!info.hasDescriptor) info.hasDescriptor = DescriptorFromNode(fd, info.descriptor);
  if (!info.hasAttributes) info.hasAttributes = AttributesFromNode(fd, info.attributes);
  return info.hasDescriptor;
}

}  // namespace

HidrawBackend::HidrawBackend(HidrawLocations where) : where_(std::move(where)) {}

bool HidrawBackend::EnumeratePaths(std::vector<std::string>& paths) {
  paths.clear();
  std::vector<std::string> names;
  if (!ListHidrawNodes(where_, names)) return false;
  for (const std::string& name : names) {
    const std::string node = where_.deviceRoot + "/" + name;
    HidrawNodeInfo info = ReadHidrawNodeInfo(where_, name);
    // A node whose descriptor cannot be had or is refused by the parser could never be opened;
    // it is left out. A collection refused on its own leaves out only its own path.
    HidReportDescriptor parsed;
    if (!CompleteFromNode(node, -1, info) ||
        !ParseReportDescriptor(info.descriptor.data(), info.descriptor.size(), parsed)) {
      continue;
    }
    const size_t collections = parsed.collections.size();
    HidPathMarkers markers;
    markers.vendorId = info.attributes.vendorId;
    markers.productId = info.attributes.productId;
    markers.hasInterface = info.hasInterface;
    markers.interfaceNumber = info.interfaceNumber;
    if (collections == 1) {
      if (!parsed.collections.front().Refused()) paths.push_back(ComposeHidPath(node, markers));
      continue;
    }
    for (size_t c = 1; c <= collections; ++c) {
      if (parsed.collections[c - 1].Refused()) continue;
      markers.collection = static_cast<uint32_t>(c);
      paths.push_back(ComposeHidPath(node, markers));
    }
  }
  return true;
}

std::unique_ptr<HidConnection> HidrawBackend::Open(const std::string& path, bool wantRead,
                                                   bool wantWrite, bool /*exclusive*/) {
  // hidraw nodes have no share modes: who else may open one is the node's permissions' business.
  const std::string node = HidPathNode(path);
  const uint32_t collection = HexNumberAfterMarker(path, "&col");
  struct stat status;
  if (stat(node.c_str(), &status) != 0) return nullptr;

  // Neither read nor write wanted: the interface is opened for its attributes and capabilities
  // only, which sysfs gives without touching the node.
  FileDescriptor fd(wantRead || wantWrite ? OpenNode(node, wantRead, wantWrite) : -1);
  if ((wantRead || wantWrite) && fd.Get() < 0) return nullptr;

  HidrawNodeInfo info = ReadHidrawNodeInfo(where_, NodeName(node));
  if (!CompleteFromNode(node, fd.Get(), info)) return nullptr;

  HidrawInterface iface;
  iface.attributes = info.attributes;
  const size_t collections = CountTopLevelCollections(info.descriptor.data(),
                                                        info.descriptor.size());
  if (collection == 0 && collections == 1) {
    iface.descriptor = std::move(info.descriptor);
  } else {
    if (collection == 0 || collection > collections) return nullptr;
    iface.descriptor =
        LimitToCollection(info.descriptor.data(), info.descriptor.size(), collection - 1);
  }
  HidReportDescriptor parsed;
  if (!ParseReportDescriptor(iface.descriptor.data(), iface.descriptor.size(), parsed) ||
      parsed.collections.empty() || parsed.collections.front().Refused()) {
    return nullptr;
  }
  iface.numberedReports = parsed.usesReportIds;
  iface.filterInputReports = collections > 1;
  iface.inputReportIds = parsed.collections.front().Of(HidReportType::Input).reportIds;
  return std::make_unique<HidrawConnection>(fd.Release(), std::move(iface));
}

bool HidrawBackend::Exists(const std::string& path) {
  struct stat status;
  return stat(HidPathNode(path).c_str(), &status) == 0;
}

}  // namespace keyvane
