// A stand-in for hidapi's hidraw library and the sysfs files beside it, answering from simulated
// mice: the nodes of a machine with their ids, collections, report descriptors, USB devices and
// permissions, and counts of what was opened.
#pragma once

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>
#include <vector>

#include "device/hid_seam_linux.h"
#include "device/simulated_mouse.h"

namespace halvard::fake_hidapi {

// The mouse's feature interface: a mouse collection with the 8-byte feature report 0.
inline const std::vector<std::uint8_t> kFeatureDescriptor = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,                    // mouse collection
    0x06, 0x00, 0xFF, 0x09, 0x01, 0x75, 0x08, 0x95, 0x08,  // vendor page, 8 bytes
    0xB1, 0x02, 0xC0};                                     // feature, end
// Its event interface: the vendor collection sending report 0xA4 of 6 bytes.
inline const std::vector<std::uint8_t> kEventDescriptor = {0x05, 0x08, 0x09, 0x4B, 0xA1, 0x01, 0x85, 0xA4, 0x75,
                                                            0x08, 0x95, 0x06, 0x81, 0x02, 0xC0};
// A plain boot mouse interface: buttons and motion, no feature report.
inline const std::vector<std::uint8_t> kBootMouseDescriptor = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x75, 0x08,
                                                                0x95, 0x03, 0x81, 0x02, 0xC0};

// The defaults describe a supported mouse's feature interface. Each (page, usage) pair in usages
// becomes one enumeration entry.
struct Node {
  std::string path;
  unsigned short vendor = 0x2E4A, product = 0x1C07, release = 0x2002;
  std::vector<std::pair<unsigned short, unsigned short>> usages = {{0x01, 0x02}};
  std::vector<std::uint8_t> descriptor = kFeatureDescriptor;
  std::string usb = "/sys/devices/usb1/1-1";
  // present false drops the node from enumeration, fails opens with ENOENT and makes calls on its
  // handle fail.
  int openErrno = 0;  // EACCES: the user may not open it
  bool present = true;
  // Null for nodes with no device behind them; feature transfers on such a node return -1.
  SimulatedMouse* mouse = nullptr;
  // Reports waiting to be read; ReadTimeout takes them from the front, oldest first.
  std::deque<std::vector<std::uint8_t>> input;  // reports waiting on the node
};

struct World {
  std::vector<Node> nodes;
  bool initFails = false;
  int inits = 0, exits = 0, opens = 0, closes = 0, enumerations = 0;
  // Handles opened and not yet closed; Close is counted whatever handle it gets.
  int OpenNow() const { return opens - closes; }
};

// A function-local static shared by every test in the process; Reset replaces it.
inline World& TheWorld() {
  static World w;
  return w;
}

// Linear search that returns the first node with the exact path, or null.
inline Node* ByPath(const char* path) {
  for (Node& n : TheWorld().nodes)
    if (n.path == path) return &n;
  return nullptr;
}

// A handle is the node's index plus one, so a null handle never names a node: handle 3 means
// nodes[2]. Out-of-range and absent nodes give null.
inline Node* ByDevice(hid_device* d) {
  const auto i = reinterpret_cast<std::uintptr_t>(d);
  auto& nodes = TheWorld().nodes;
  return i >= 1 && i <= nodes.size() && nodes[i - 1].present ? &nodes[i - 1] : nullptr;
}

// Allocated with new[], and released with delete[] in FreeEnumeration.
inline wchar_t* WideCopy(const wchar_t* s) {
  auto* out = new wchar_t[std::wcslen(s) + 1];
  std::wcscpy(out, s);
  return out;
}

// Counts every call and fails with -1 while initFails is set.
inline int Init() {
  ++TheWorld().inits;
  return TheWorld().initFails ? -1 : 0;
}
inline int Exit() {
  ++TheWorld().exits;
  return 0;
}
// The vendor and product filters are ignored. Every present node yields one entry per usage,
// appended through the tail pointer so the list keeps node order. The caller frees it with
// FreeEnumeration.
inline hid_device_info* Enumerate(unsigned short, unsigned short) {
  ++TheWorld().enumerations;
  hid_device_info* head = nullptr;
  hid_device_info** tail = &head;
  for (const Node& n : TheWorld().nodes) {
    if (!n.present) continue;
    for (auto [page, usage] : n.usages) {
      auto* d = new hid_device_info{};
      d->path = strdup(n.path.c_str());
      d->vendor_id = n.vendor;
      d->product_id = n.product;
      d->release_number = n.release;
      d->product_string = WideCopy(L"Halvard Gaming Mouse");
      d->manufacturer_string = WideCopy(L"Vornex");
      d->usage_page = page;
      d->usage = usage;
      *tail = d;
      tail = &d->next;
    }
  }
  return head;
}
// Frees each part the way it was made: free for the strdup'd path, delete[] for the wide strings.
inline void FreeEnumeration(hid_device_info* d) {
  while (d != nullptr) {
    hid_device_info* next = d->next;
    std::free(d->path);
    delete[] d->product_string;
    delete[] d->manufacturer_string;
    delete d;
    d = next;
  }
}
// A missing or absent node sets ENOENT. A forbidden node reports its openErrno, and a mouse
// refusing AcceptOpen reports EIO. Only a successful open counts and returns the index-plus-one
// handle.
inline hid_device* OpenPath(const char* path) {
  Node* n = ByPath(path);
  if (n == nullptr || !n->present) {
    errno = ENOENT;
    return nullptr;
  }
  if (n->openErrno != 0 || (n->mouse != nullptr && !n->mouse->AcceptOpen())) {
    errno = n->openErrno != 0 ? n->openErrno : EIO;
    return nullptr;
  }
  ++TheWorld().opens;
  return reinterpret_cast<hid_device*>(static_cast<std::uintptr_t>(n - TheWorld().nodes.data() + 1));
}
inline void Close(hid_device*) { ++TheWorld().closes; }
// Returns the full length on success and -1 if there is no node, no mouse, or the mouse rejects
// the report.
inline int SendFeature(hid_device* d, const unsigned char* data, size_t length) {
  Node* n = ByDevice(d);
  return n != nullptr && n->mouse != nullptr && n->mouse->SetFeature(data, static_cast<std::uint32_t>(length))
             ? static_cast<int>(length)
             : -1;
}
inline int GetFeature(hid_device* d, unsigned char* data, size_t length) {
  Node* n = ByDevice(d);
  return n != nullptr && n->mouse != nullptr && n->mouse->GetFeature(data, static_cast<std::uint32_t>(length))
             ? static_cast<int>(length)
             : -1;
}
// The timeout is ignored. An empty queue returns 0 at once, and a report longer than the buffer is
// cut to its length.
inline int ReadTimeout(hid_device* d, unsigned char* data, size_t length, int) {
  Node* n = ByDevice(d);
  if (n == nullptr) return -1;
  if (n->input.empty()) return 0;
  const std::vector<std::uint8_t> r = n->input.front();
  n->input.pop_front();
  const std::size_t k = std::min(r.size(), length);
  std::memcpy(data, r.data(), k);
  return static_cast<int>(k);
}
// Reports the same errors as OpenPath without opening anything, so a node's permission can be
// checked without touching the open counts.
inline int Access(const char* path, int) {
  Node* n = ByPath(path);
  if (n == nullptr || !n->present) {
    errno = ENOENT;
    return -1;
  }
  if (n->openErrno != 0) {
    errno = n->openErrno;
    return -1;
  }
  return 0;
}
// An unknown path gives an empty descriptor, and UsbDevice likewise an empty path.
inline std::vector<std::uint8_t> Descriptor(const char* path) {
  Node* n = ByPath(path);
  return n != nullptr ? n->descriptor : std::vector<std::uint8_t>{};
}
inline std::string UsbDevice(const char* path) {
  Node* n = ByPath(path);
  return n != nullptr ? n->usb : std::string();
}

// Built once, so every caller gets the same table. Its order must match HidapiFunctions' members.
inline const HidapiFunctions& Functions() {
  static const HidapiFunctions f{Init,     Exit,       Enumerate, FreeEnumeration, OpenPath,   Close,    SendFeature,
                                 GetFeature, ReadTimeout, Access,  Descriptor,      UsbDevice};
  return f;
}

// A fresh machine for each test.
inline World& Reset() {
  // Replaces nodes, flags and every counter.
  TheWorld() = World{};
  return TheWorld();
}

// One supported mouse as hidraw shows it: its feature interface and its event interface.
inline void AddMouse(SimulatedMouse* mouse, int n, const std::string& usb) {
  // Mouse n takes nodes 2n and 2n + 1, so n = 1 gives /dev/hidraw2 and /dev/hidraw3, both with the
  // same USB device path.
  Node feature;
  feature.path = "/dev/hidraw" + std::to_string(2 * n);
  feature.mouse = mouse;
  feature.usb = usb;
  TheWorld().nodes.push_back(feature);
  // The event node has no mouse, so feature transfers on it fail; it only answers ReadTimeout from
  // its input queue.
  Node events;
  events.path = "/dev/hidraw" + std::to_string(2 * n + 1);
  events.usages = {{0x08, 0x4B}};
  events.descriptor = kEventDescriptor;
  events.usb = usb;
  TheWorld().nodes.push_back(events);
}

}  // namespace halvard::fake_hidapi
