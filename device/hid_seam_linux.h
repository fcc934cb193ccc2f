// The HID seam on Linux, on hidapi's hidraw library: enumeration with vendor, product, release
// number and usage of each interface, one hidraw node opened per report, feature reports in and
// out, input reports. Every call into the library goes through a table, so a test can stand in
// for it; a failure is a value, and a node that may not be opened keeps its errno.
//
// The interfaces of the mouse interface class are the hidraw nodes whose report descriptor
// carries the nine-byte feature report 0 of the memory protocol (where the descriptor cannot be
// read: the nodes with a mouse collection). The HID interface class lists every node once.
// Attributes and strings come from the enumeration, so a node that may not be opened is still
// listed; the open for a report is where permission shows.
#pragma once

#include <hidapi/hidapi.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_seam.h"

namespace halvard {

// The hidapi calls the backend makes, and the two things it reads beside them: a node's report
// descriptor and the USB device a node belongs to (both from sysfs in the real table).
struct HidapiFunctions {
  int (*init)();
  int (*exit)();
  hid_device_info* (*enumerate)(unsigned short vendor, unsigned short product);
  void (*free_enumeration)(hid_device_info* list);
  hid_device* (*open_path)(const char* path);
  void (*close)(hid_device* device);
  int (*send_feature_report)(hid_device* device, const unsigned char* data, size_t length);
  int (*get_feature_report)(hid_device* device, unsigned char* data, size_t length);
  int (*read_timeout)(hid_device* device, unsigned char* data, size_t length, int milliseconds);
  // access(2) of a node, for the reason an open failed: 0, or -1 with errno set.
  int (*access)(const char* path, int mode);
  std::vector<std::uint8_t> (*report_descriptor)(const char* path);
  std::string (*usb_device)(const char* path);

  // hidapi-hidraw itself, and sysfs.
  static const HidapiFunctions& System();
};

// Usage page and usage of the collection that sends the mouse's vendor event reports.
inline constexpr std::uint16_t kEventUsagePage = 0x08;
inline constexpr std::uint16_t kEventUsage = 0x4B;

class HidapiHid : public HidSeam {
 public:
  explicit HidapiHid(const HidapiFunctions& api = HidapiFunctions::System()) : api_(api) {}
  ~HidapiHid() override;
  HidapiHid(const HidapiHid&) = delete;
  HidapiHid& operator=(const HidapiHid&) = delete;

  // Why the last open of a node for a report failed: the node and errno (0: not known).
  struct OpenError {
    std::string path;
    int error = 0;
  };
  const OpenError& LastOpenError() const { return lastOpenError_; }

  // The node of the interface that sends the vendor event reports of the same mouse as `path`;
  // nothing when there is none.
  std::optional<std::string> EventPathBeside(const std::string& path);

  // Reads one input report from `path`, opened for the purpose and kept open (see Events).
  class Events {
   public:
    Events(const HidapiFunctions& api, hid_device* device) : api_(api), device_(device) {}
    ~Events() { api_.close(device_); }
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;
    // The bytes of one report, an empty vector when none came within `waitMs`; nothing when the
    // node is gone.
    std::optional<std::vector<std::uint8_t>> Read(int waitMs);

   private:
    const HidapiFunctions& api_;
    hid_device* device_;
  };
  std::unique_ptr<Events> OpenEvents(const std::string& path);

  ModuleHandle LoadModule(HidModule which) override;
  void UnloadModule(ModuleHandle module) override;
  Guid GetHidGuid() override { return kHidInterfaceClass; }
  DeviceSet GetClassDevs(const Guid& interfaceClass) override;
  bool GetInterfacePath(DeviceSet set, const Guid& interfaceClass, std::uint32_t index, char16_t* path,
                        std::size_t cap) override;
  bool GetInterfacePath(DeviceSet set, const Guid& interfaceClass, std::uint32_t index, char* path,
                        std::size_t cap) override;
  void DestroyDeviceSet(DeviceSet set) override;
  DeviceHandle Open(const char16_t* path, DeviceAccess access) override;
  DeviceHandle Open(const char* path, DeviceAccess access) override;
  bool Close(DeviceHandle device) override;
  bool GetAttributes(DeviceHandle device, HidAttributes* attributes) override;
  bool GetProductString(DeviceHandle device, char16_t* buffer, std::uint32_t bytes) override;
  bool GetManufacturerString(DeviceHandle device, char16_t* buffer, std::uint32_t bytes) override;
  bool SetFeature(DeviceHandle device, const std::uint8_t* report, std::uint32_t length) override;
  bool GetFeature(DeviceHandle device, std::uint8_t* report, std::uint32_t length) override;
  bool ReadInput(DeviceHandle device, std::uint8_t* buffer, std::uint32_t length, std::uint32_t* read) override;
  // There are no window notifications here; arrival and removal show in the next enumeration.
  NotifyHandle RegisterNotify(WindowHandle window, const Guid& interfaceClass) override;
  bool UnregisterNotify(NotifyHandle registration) override;

 private:
  struct Node {
    std::string path;
    HidAttributes attributes;
    std::u16string product, manufacturer;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> usages;  // one per top-level collection
  };
  struct Open_ {
    std::string path;
    hid_device* device = nullptr;  // null: opened for its attributes only
  };

  std::vector<Node> Enumerate();
  const Node* Find(const std::string& path);
  Open_* Opened(DeviceHandle device);

  const HidapiFunctions& api_;
  int loaded_ = 0;
  std::vector<Node> nodes_;  // the last enumeration
  std::map<DeviceSet, std::vector<std::string>> sets_;
  std::map<DeviceHandle, Open_> open_;
  OpenError lastOpenError_;
  DeviceHandle nextHandle_ = 0x40;
  std::uintptr_t nextToken_ = 0x1000;
};

}  // namespace halvard
