/*
 * Reads what sysfs records about hidraw nodes. ListHidrawNodes collects the class folder's entries
 * named "hidraw" plus digits, ordered by number. ReadHidrawNodeInfo follows one node's device link
 * and reads HID_ID from its uevent, the raw report descriptor, and the interface number and device
 * version from the two parent folders. Every file is read with a size cap, and each piece is
 * optional: the flags in HidrawNodeInfo say which ones were found.
 */
#include "platform/hid/hidraw_sysfs.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "platform/hid/hid_report_descriptor.h"

namespace keyvane {

namespace fs = std::filesystem;

namespace {

constexpr const char kNodePrefix[] = "hidraw";
constexpr size_t kMaxTextFileSize = 4096;

// Reads while the total is at most `limit`, so it stops at most one chunk past the cap, and then
// refuses. With `limit` 4096, a 4096-byte file passes and a 4097-byte file fails.
bool ReadFileBytes(const fs::path& path, size_t limit, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.clear();
  char chunk[512];
  while (in && bytes.size() <= limit) {
    in.read(chunk, sizeof chunk);
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
  }
  return !in.bad() && bytes.size() <= limit;
}

bool ReadText(const fs::path& path, std::string& text) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, kMaxTextFileSize, bytes)) return false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

// A whole hexadecimal number of at most `maxDigits` digits, surrounding blanks allowed.
bool ParseHex(const std::string& text, unsigned maxDigits, uint32_t& value) {
  // Only hexadecimal digits may remain after trimming, so a sign or a "0x" prefix is refused, and
  // 8 digits at most always fit in uint32_t.
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  const size_t last = text.find_last_not_of(" \t\r\n");
  const std::string digits = text.substr(first, last - first + 1);
  if (digits.empty() || digits.size() > maxDigits ||
      digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    return false;
  }
  value = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
  return true;
}

// "HID_ID=0003:00000C45:0000652F": bus, vendor and product, each in hexadecimal.
bool ParseHidId(const std::string& uevent, HidAttributes& attributes) {
  std::istringstream lines(uevent);
  std::string line;
  constexpr const char kKey[] = "HID_ID=";
  while (std::getline(lines, line)) {
    // The first HID_ID line decides the result; a malformed one returns false without looking at
    // later lines.
    if (line.compare(0, sizeof kKey - 1, kKey) != 0) continue;
    const std::string value = line.substr(sizeof kKey - 1);
    const size_t firstColon = value.find(':');
    if (firstColon == std::string::npos) return false;
    const size_t secondColon = value.find(':', firstColon + 1);
    if (secondColon == std::string::npos) return false;
    uint32_t vendor = 0;
    uint32_t product = 0;
    // The bus field before the first colon is skipped. "0003:00000C45:0000652F" gives vendor
    // 0x0C45 and product 0x652F, and a vendor or product above 0xFFFF is refused.
    if (!ParseHex(value.substr(firstColon + 1, secondColon - firstColon - 1), 8, vendor) ||
        !ParseHex(value.substr(secondColon + 1), 8, product) || vendor > 0xFFFF ||
        product > 0xFFFF) {
      return false;
    }
    attributes.vendorId = static_cast<uint16_t>(vendor);
    attributes.productId = static_cast<uint16_t>(product);
    return true;
  }
  return false;
}

bool NodeNumber(const std::string& name, unsigned long& number) {
  const size_t prefix = sizeof kNodePrefix - 1;
  // At least one character must follow the prefix, so a bare "hidraw" is refused.
  if (name.size() <= prefix || name.compare(0, prefix, kNodePrefix) != 0) return false;
  const std::string digits = name.substr(prefix);
  // Nine digits at most keep the number below 10^9, which fits any unsigned long.
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  number = std::strtoul(digits.c_str(), nullptr, 10);
  return true;
}

}  // namespace

bool ListHidrawNodes(const HidrawLocations& where, std::vector<std::string>& names) {
  names.clear();
  const fs::path folder = fs::path(where.sysfsRoot) / "class" / "hidraw";
  std::error_code error;
  fs::directory_iterator it(folder, error);
  // A missing class folder means no nodes, not a failure, and `names` stays empty.
  if (error) return error == std::errc::no_such_file_or_directory;
  std::vector<std::pair<unsigned long, std::string>> found;
  for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    unsigned long number = 0;
    if (NodeNumber(name, number)) found.emplace_back(number, name);
  }
  if (error) return false;
  // Sorting on the number puts "hidraw10" after "hidraw2", where sorting by name would put it
  // first.
  std::sort(found.begin(), found.end());
  for (auto& entry : found) names.push_back(std::move(entry.second));
  return true;
}

HidrawNodeInfo ReadHidrawNodeInfo(const HidrawLocations& where, const std::string& name) {
  HidrawNodeInfo info;
  std::error_code error;
  // The node's "device" link leads to the HID device; its parent is the USB interface and the
  // interface's parent the USB device.
  const fs::path hidDevice =
      fs::canonical(fs::path(where.sysfsRoot) / "class" / "hidraw" / name / "device", error);
  // Without the resolved device folder nothing else can be found, so every flag stays false.
  if (error) return info;

  std::string text;
  if (ReadText(hidDevice / "uevent", text)) info.hasAttributes = ParseHidId(text, info.attributes);
  info.hasDescriptor =
      ReadFileBytes(hidDevice / "report_descriptor", kMaxReportDescriptorSize, info.descriptor) &&
      !info.descriptor.empty();
  // An empty or oversized descriptor counts as absent, and bytes already read are dropped.
  if (!info.hasDescriptor) info.descriptor.clear();

  const fs::path usbInterface = hidDevice.parent_path();
  uint32_t number = 0;
  if (ReadText(usbInterface / "bInterfaceNumber", text) && ParseHex(text, 2, number)) {
    info.hasInterface = true;
    info.interfaceNumber = number;
    uint32_t version = 0;
    // The version is read only when the interface number was found.
    if (ReadText(usbInterface.parent_path() / "bcdDevice", text) && ParseHex(text, 4, version)) {
      info.attributes.versionNumber = static_cast<uint16_t>(version);
    }
  }
  return info;
}

}  // namespace keyvane
