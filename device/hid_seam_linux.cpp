/*
 * Implements the HID seam over hidapi's hidraw backend, with every library call going through a
 * HidapiFunctions table. Enumeration fills nodes_ with one Node per path, merging every top-level
 * usage of that path. GetClassDevs stores the matching paths in sets_ under a token, and Open
 * hands out handles into open_. Attribute and string queries turn a handle back into its path and
 * look the Node up, enumerating again when the path is not cached. LoadModule must come first:
 * while loaded_ is zero, GetClassDevs and Open refuse.
 */
#include "device/hid_seam_linux.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "device/report_descriptor.h"
#include "platform/text.h"
#include "platform/utf8.h"

namespace halvard {
namespace {

// Generic Desktop page, Mouse usage: the HID mouse collection.
constexpr std::uint16_t kMousePage = 0x01, kMouseUsage = 0x02;
// Caps the sysfs read so a descriptor file never grows the buffer past this many bytes.
constexpr std::size_t kMaxDescriptorBytes = 4096;

// The node's name ("hidraw3") of its path ("/dev/hidraw3").
std::string NodeName(const char* path) {
  std::string p(path);
  const auto slash = p.rfind('/');
  // A path without a slash is returned whole.
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::vector<std::uint8_t> SysfsDescriptor(const char* path) {
  // A node that is missing or unreadable leaves the stream failed and the vector empty;
  // GetClassDevs then falls back to the usage check.
  std::ifstream f("/sys/class/hidraw/" + NodeName(path) + "/device/report_descriptor", std::ios::binary);
  std::vector<std::uint8_t> bytes;
  char c;
  while (bytes.size() < kMaxDescriptorBytes && f.get(c)) bytes.push_back(static_cast<std::uint8_t>(c));
  return bytes;
}

// The USB device of a node: two levels above the HID device in sysfs (the interface, then the
// device), so every interface of one mouse names the same folder.
std::string SysfsUsbDevice(const char* path) {
  char resolved[PATH_MAX];
  const std::string link = "/sys/class/hidraw/" + NodeName(path) + "/device";
  // realpath follows the sysfs link into the device tree; an empty result means the USB device is
  // not known.
  if (realpath(link.c_str(), resolved) == nullptr) return {};
  std::string p(resolved);
  // Each pass cuts one trailing component, from the HID device up to the interface and then to the
  // USB device.
  for (int up = 0; up < 2; ++up) {
    const auto slash = p.rfind('/');
    // Running out of slashes, or reaching the root, gives empty rather than a folder too high up.
    if (slash == std::string::npos || slash == 0) return {};
    p.resize(slash);
  }
  return p;
}

int Access(const char* path, int mode) { return ::access(path, mode); }

// hidapi's strings are wchar_t (32 bits here); the seam's are UTF-16.
std::u16string FromWide(const wchar_t* s) {
  std::u16string out;
  if (s == nullptr) return out;
  // Each wchar_t is taken as one code point, so one above U+FFFF becomes a surrogate pair.
  for (; *s != 0; ++s) AppendUtf16(out, static_cast<char32_t>(*s));
  return out;
}

// Into the caller's buffer of `bytes` bytes, terminated, as HidD_GetProductString fills it.
bool CopyString(const std::u16string& s, char16_t* buffer, std::uint32_t bytes) {
  // There must be room for at least the terminator; CopyText gets the capacity in characters, so
  // 10 bytes give 5 units.
  if (buffer == nullptr || bytes < sizeof(char16_t)) return false;
  CopyText<char16_t>(buffer, bytes / sizeof(char16_t), s);
  return true;
}

std::string Narrow(const char16_t* path) {
  std::string s;
  // Any unit at 0x80 or above becomes '?', so such a path will not equal the path it came from.
  for (; path != nullptr && *path != 0; ++path) s.push_back(*path < 0x80 ? static_cast<char>(*path) : '?');
  return s;
}

}  // namespace

const HidapiFunctions& HidapiFunctions::System() {
  // A function-local static: built once on first use and shared by every HidapiHid that takes the
  // default.
  static const HidapiFunctions system{hid_init,
                                      hid_exit,
                                      hid_enumerate,
                                      hid_free_enumeration,
                                      hid_open_path,
                                      hid_close,
                                      hid_send_feature_report,
                                      hid_get_feature_report,
                                      hid_read_timeout,
                                      Access,
                                      SysfsDescriptor,
                                      SysfsUsbDevice};
  return system;
}

HidapiHid::~HidapiHid() {
  // Closes each device still open, then ends the library once if any load is still outstanding,
  // however many.
  for (auto& [handle, o] : open_)
    if (o.device != nullptr) api_.close(o.device);
  if (loaded_ > 0) api_.exit();
}

ModuleHandle HidapiHid::LoadModule(HidModule which) {
  // One library serves both roles; it is set up with the first and let go with the last.
  if (loaded_ == 0 && api_.init() != 0) return nullptr;
  ++loaded_;
  // The handle is a small non-null token that differs between the two modules and is never
  // dereferenced.
  return reinterpret_cast<ModuleHandle>(static_cast<std::uintptr_t>(which == HidModule::kHid ? 0x10 : 0x11));
}

void HidapiHid::UnloadModule(ModuleHandle module) {
  // A null module, or an unload with nothing loaded, is ignored, so the count never goes below
  // zero.
  if (module == nullptr || loaded_ == 0) return;
  if (--loaded_ == 0) api_.exit();
}

std::vector<HidapiHid::Node> HidapiHid::Enumerate() {
  std::vector<Node> nodes;
  // Vendor and product 0 ask hidapi for every device.
  hid_device_info* list = api_.enumerate(0, 0);
  for (hid_device_info* d = list; d != nullptr; d = d->next) {
    if (d->path == nullptr) continue;
    // hidapi lists one entry per top-level collection, so one path can come several times: the
    // first entry supplies attributes and strings, and each adds its usage pair.
    auto it = std::find_if(nodes.begin(), nodes.end(), [&](const Node& n) { return n.path == d->path; });
    if (it == nodes.end()) {
      Node n;
      n.path = d->path;
      n.attributes = {d->vendor_id, d->product_id, d->release_number};
      n.product = FromWide(d->product_string);
      n.manufacturer = FromWide(d->manufacturer_string);
      nodes.push_back(std::move(n));
      it = nodes.end() - 1;
    }
    it->usages.push_back({d->usage_page, d->usage});
  }
  // The Nodes hold their own copies of the strings, so the list can be freed before returning.
  if (list != nullptr) api_.free_enumeration(list);
  return nodes;
}

const HidapiHid::Node* HidapiHid::Find(const std::string& path) {
  auto find = [&]() -> const Node* {
    for (const Node& n : nodes_)
      if (n.path == path) return &n;
    return nullptr;
  };
  // A path missing from the cache causes one fresh enumeration, as for a mouse plugged in since;
  // replacing nodes_ leaves pointers from earlier Find calls dangling.
  if (const Node* n = find()) return n;
  nodes_ = Enumerate();
  return find();
}

DeviceSet HidapiHid::GetClassDevs(const Guid& interfaceClass) {
  if (loaded_ == 0) return nullptr;
  // Every call enumerates again, so a set holds the devices present now.
  nodes_ = Enumerate();
  std::vector<std::string> listed;
  for (const Node& n : nodes_) {
    if (interfaceClass == kHidInterfaceClass) {
      listed.push_back(n.path);
    } else if (interfaceClass == kMouseInterfaceClass) {
      const std::vector<std::uint8_t> descriptor = api_.report_descriptor(n.path.c_str());
      const bool mouse = std::any_of(n.usages.begin(), n.usages.end(), [](const auto& u) {
        return u.first == kMousePage && u.second == kMouseUsage;
      });
      // A readable descriptor decides alone, even against the usages; only an empty one falls back
      // to the mouse collection. Any other interface class gives an empty set.
      if (descriptor.empty() ? mouse : CarriesMemoryReport(ParseReportDescriptor(descriptor))) listed.push_back(n.path);
    }
  }
  // Tokens start at 0x1000 and step by 8, so each set gets a distinct non-null value; sets_ keeps
  // its paths until DestroyDeviceSet.
  auto set = reinterpret_cast<DeviceSet>(nextToken_);
  nextToken_ += 8;
  sets_[set] = std::move(listed);
  return set;
}

bool HidapiHid::GetInterfacePath(DeviceSet set, const Guid&, std::uint32_t index, char* path, std::size_t cap) {
  auto it = sets_.find(set);
  if (it == sets_.end() || index >= it->second.size() || path == nullptr) return false;
  const std::string& p = it->second[index];
  // cap counts the terminator, so a path of 12 characters needs a cap of 13.
  if (p.size() + 1 > cap) return false;
  CopyText<char>(path, cap, p);
  return true;
}

bool HidapiHid::GetInterfacePath(DeviceSet set, const Guid& interfaceClass, std::uint32_t index, char16_t* path,
                                 std::size_t cap) {
  auto it = sets_.find(set);
  if (it == sets_.end() || index >= it->second.size() || path == nullptr) return false;
  // The stored path is narrow and is widened here; the class argument is unused because the set
  // already fixed the class.
  const std::u16string wide = Widen(it->second[index]);
  if (wide.size() + 1 > cap) return false;
  CopyText<char16_t>(path, cap, wide);
  (void)interfaceClass;
  return true;
}

void HidapiHid::DestroyDeviceSet(DeviceSet set) { sets_.erase(set); }

DeviceHandle HidapiHid::Open(const char* path, DeviceAccess access) {
  if (path == nullptr || loaded_ == 0) return kInvalidDevice;
  Open_ o;
  o.path = path;
  if (access == DeviceAccess::kNone) {
    // Attributes and strings only: they come from the enumeration, no node is opened.
    if (Find(o.path) == nullptr) return kInvalidDevice;
  } else {
    o.device = api_.open_path(path);
    if (o.device == nullptr) {
      // errno is cleared so that a successful access leaves 0; a failing one sets it, as EACCES
      // for a node the user may not read or write.
      errno = 0;
      lastOpenError_ = {o.path, api_.access(path, R_OK | W_OK) == 0 ? 0 : errno};
      return kInvalidDevice;
    }
  }
  // Handles start at 0x40 and step by 4 and are never reused, so a closed handle stays unknown.
  const DeviceHandle h = nextHandle_;
  nextHandle_ += 4;
  open_[h] = std::move(o);
  return h;
}

DeviceHandle HidapiHid::Open(const char16_t* path, DeviceAccess access) {
  if (path == nullptr) return kInvalidDevice;
  const std::string narrow = Narrow(path);
  return Open(narrow.c_str(), access);
}

HidapiHid::Open_* HidapiHid::Opened(DeviceHandle device) {
  auto it = open_.find(device);
  return it == open_.end() ? nullptr : &it->second;
}

bool HidapiHid::Close(DeviceHandle device) {
  auto it = open_.find(device);
  if (it == open_.end()) return false;
  // A null device was an attribute-only open, with no hidapi handle to close.
  if (it->second.device != nullptr) api_.close(it->second.device);
  open_.erase(it);
  return true;
}

bool HidapiHid::GetAttributes(DeviceHandle device, HidAttributes* attributes) {
  const Open_* o = Opened(device);
  // The lookup goes by path, so attributes work on a handle opened with kNone too.
  const Node* n = o != nullptr ? Find(o->path) : nullptr;
  if (n == nullptr || attributes == nullptr) return false;
  *attributes = n->attributes;
  return true;
}

bool HidapiHid::GetProductString(DeviceHandle device, char16_t* buffer, std::uint32_t bytes) {
  const Open_* o = Opened(device);
  const Node* n = o != nullptr ? Find(o->path) : nullptr;
  return n != nullptr && CopyString(n->product, buffer, bytes);
}

bool HidapiHid::GetManufacturerString(DeviceHandle device, char16_t* buffer, std::uint32_t bytes) {
  const Open_* o = Opened(device);
  const Node* n = o != nullptr ? Find(o->path) : nullptr;
  return n != nullptr && CopyString(n->manufacturer, buffer, bytes);
}

bool HidapiHid::SetFeature(DeviceHandle device, const std::uint8_t* report, std::uint32_t length) {
  const Open_* o = Opened(device);
  if (o == nullptr || o->device == nullptr || report == nullptr) return false;
  // Success only when hidapi reports the full length sent; report[0] carries the report ID.
  return api_.send_feature_report(o->device, report, length) == static_cast<int>(length);
}

bool HidapiHid::GetFeature(DeviceHandle device, std::uint8_t* report, std::uint32_t length) {
  const Open_* o = Opened(device);
  if (o == nullptr || o->device == nullptr || report == nullptr || length == 0) return false;
  // Byte 0 names the report asked for; it comes back in place, the data behind it.
  return api_.get_feature_report(o->device, report, length) > 0;
}

bool HidapiHid::ReadInput(DeviceHandle device, std::uint8_t* buffer, std::uint32_t length, std::uint32_t* read) {
  const Open_* o = Opened(device);
  if (o == nullptr || o->device == nullptr || buffer == nullptr || read == nullptr) return false;
  // A timeout of -1 blocks until a report arrives or the read fails.
  const int n = api_.read_timeout(o->device, buffer, length, -1);
  if (n < 0) return false;
  *read = static_cast<std::uint32_t>(n);
  return true;
}

// Always null; UnregisterNotify always reports failure.
NotifyHandle HidapiHid::RegisterNotify(WindowHandle, const Guid&) { return nullptr; }
bool HidapiHid::UnregisterNotify(NotifyHandle) { return false; }

std::optional<std::string> HidapiHid::EventPathBeside(const std::string& path) {
  // Find may enumerate again, so nodes_ below includes the mouse's path.
  const Node* mouse = Find(path);
  if (mouse == nullptr) return std::nullopt;
  const HidAttributes want = mouse->attributes;
  const std::string usb = api_.usb_device(path.c_str());
  std::vector<std::string> candidates;
  for (const Node& n : nodes_) {
    const bool events = std::any_of(n.usages.begin(), n.usages.end(), [](const auto& u) {
      return u.first == kEventUsagePage && u.second == kEventUsage;
    });
    // Only event interfaces with the same vendor, product and release number qualify.
    if (!events || n.attributes.vendorId != want.vendorId || n.attributes.productId != want.productId ||
        n.attributes.versionNumber != want.versionNumber)
      continue;
    // The same USB device folder settles it at once.
    if (!usb.empty() && api_.usb_device(n.path.c_str()) == usb) return n.path;
    candidates.push_back(n.path);
  }
  // Without sysfs to tell the mice apart, only a single mouse is certain.
  if (candidates.size() == 1 && usb.empty()) return candidates.front();
  // When sysfs names the mouse's USB device but no candidate shares it, nothing is returned,
  // however many candidates there are.
  return std::nullopt;
}

std::unique_ptr<HidapiHid::Events> HidapiHid::OpenEvents(const std::string& path) {
  hid_device* device = api_.open_path(path.c_str());
  if (device == nullptr) {
    errno = 0;
    // Only read access is checked, since the event node is only read.
    lastOpenError_ = {path, api_.access(path.c_str(), R_OK) == 0 ? 0 : errno};
    return nullptr;
  }
  return std::make_unique<Events>(api_, device);
}

std::optional<std::vector<std::uint8_t>> HidapiHid::Events::Read(int waitMs) {
  // At most 64 bytes of a report are returned.
  std::vector<std::uint8_t> buffer(64);
  const int n = api_.read_timeout(device_, buffer.data(), buffer.size(), waitMs);
  // hidapi gives 0 on a timeout, which leaves an empty vector, and -1 on an error.
  if (n < 0) return std::nullopt;
  buffer.resize(static_cast<std::size_t>(n));
  return buffer;
}

}  // namespace halvard
