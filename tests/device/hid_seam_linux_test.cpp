/*
 * Drives the Linux hidapi backend against a scripted fake device world. Each case builds fake
 * hidraw nodes, then runs the device table, CIcTessel byte reads and writes, or the event reader
 * over HidapiHid. It checks both the results and how often the fake nodes were opened. Machine
 * holds the state a case shares, and its constructor clears the fake world. The last test feeds
 * raw report descriptors to ParseReportDescriptor and checks the sizes it derives.
 */
#include "device/hid_seam_linux.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "device/hid_client.h"
#include "device/ic_tessel.h"
#include "device/memory_map.h"
#include "device/report_descriptor.h"
#include "fake_hidapi.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/registry_memory.h"

namespace halvard {
namespace {

namespace fake = fake_hidapi;

// The constructor clears the fake world, so nodes left by an earlier case are gone; add nodes only
// after building a Machine.
struct Machine {
  Machine() { fake::Reset(); }
  // The device table the window and the tool build: the supported mouse, version 0x2002.
  std::vector<std::string> Table() {
    // A fresh client on each call, so the table reflects whatever nodes the fake world holds at
    // that moment.
    CHidClient client(hid, box, registry);
    // Minimum and maximum version are both kSupportedVersion, so a node with release 0x2001 falls
    // outside the range.
    client.CreateDeviceTable(&kSupportedMouse, 1, kSupportedVersion, kSupportedVersion);
    std::vector<std::string> rows;
    for (int i = 0; i < client.GetRecognizedDevices(); ++i) {
      std::u16string p = client.GetDevice(i);
      // Each UTF-16 code unit is narrowed to one char; the paths here are ASCII, so rows compare
      // equal to plain strings.
      rows.emplace_back(p.begin(), p.end());
    }
    return rows;
  }
  // Declared before the mice because they take its address during member initialization.
  VirtualClock clock;
  SimulatedMouse mouse{&clock, 0x2002}, second{&clock, 0x2002};
  HidapiHid hid{fake::Functions()};
  RecordingMessageBox box;
  MemoryRegistry registry;
};

TEST(HidapiBackend, ListsTheFeatureInterfaceOfEverySupportedMouseOnly) {
  struct Case {
    const char* name;
    std::function<void(Machine&)> build;
    std::vector<std::string> rows;
  };
  // Adds a node that differs from a supported mouse in the one field the lambda changes.
  auto other = [](const char* path, auto change) {
    fake::Node n;
    n.path = path;
    change(n);
    fake::TheWorld().nodes.push_back(n);
  };
  const Case cases[] = {
      {"no mouse", [](Machine&) {}, {}},
      {"one mouse among others", [&](Machine& m) {
         other("/dev/hidraw7", [](fake::Node& n) { n.vendor = 0x046D; });         // another vendor
         other("/dev/hidraw8", [](fake::Node& n) { n.release = 0x2001; });        // another version
         other("/dev/hidraw9", [](fake::Node& n) { n.descriptor = fake::kBootMouseDescriptor; });  // wrong interface
         other("/dev/hidraw10", [](fake::Node& n) { n.usages = {{0x01, 0x06}}; n.descriptor = {}; });  // a keyboard
         // Paths follow the index given to AddMouse, not node order: this mouse comes after four
         // other nodes and still lists as /dev/hidraw0.
         fake::AddMouse(&m.mouse, 0, "/sys/devices/usb1/1-1");
       }, {"/dev/hidraw0"}},
      {"two mice", [](Machine& m) {
         fake::AddMouse(&m.mouse, 0, "/sys/devices/usb1/1-1");
         // Each mouse brings two nodes, so index 1 lists as /dev/hidraw2, with its event node
         // /dev/hidraw3 beside it.
         fake::AddMouse(&m.second, 1, "/sys/devices/usb1/1-2");
       }, {"/dev/hidraw0", "/dev/hidraw2"}},
      {"no descriptor to read: the mouse collections", [](Machine& m) {
         fake::AddMouse(&m.mouse, 0, "/sys/devices/usb1/1-1");
         // With every descriptor gone, the backend must judge by collections alone, and it still
         // lists only the feature node.
         for (auto& n : fake::TheWorld().nodes) n.descriptor.clear();
       }, {"/dev/hidraw0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Machine per case, so the nodes and the open counter start from zero.
    Machine m;
    c.build(m);
    EXPECT_EQ(m.Table(), c.rows);
    // Listing opens no node: a mouse the user may not open is still listed.
    EXPECT_EQ(fake::TheWorld().opens, 0);
  }
}

TEST(HidapiBackend, OpensTheNodeForEveryReportAndMapsEachFailure) {
  Machine m;
  fake::AddMouse(&m.mouse, 0, "/sys/devices/usb1/1-1");
  fake::AddMouse(&m.second, 1, "/sys/devices/usb1/1-2");
  // A reference into the node list; it stays valid only because no node is added after this point.
  fake::Node& node = fake::TheWorld().nodes[0];
  CIcTessel tessel(m.hid, m.clock);
  EXPECT_EQ(tessel.lastStatus(), kStatusLibrariesLoaded);
  tessel.setDeviceType(0x2002);
  ASSERT_EQ(tessel.OpenDevice(u"/dev/hidraw0"), 1);  // the identity cells answer
  // Counted from here, so the opens made by OpenDevice are left out.
  const int opens = fake::TheWorld().opens;
  std::uint8_t v = 0;
  ASSERT_EQ(tessel.ReadByte(kCellLiftOff, &v), 1);
  EXPECT_EQ(v, 0x2B);
  EXPECT_EQ(fake::TheWorld().opens - opens, 2);  // the request and the reply, each its own open
  ASSERT_EQ(tessel.WriteByte(kCellLiftOff, 0x25), 1);
  EXPECT_EQ(m.mouse.Cell(kCellLiftOff), 0x25);
  // Nothing stays open after a transfer, since each report opens and closes the node itself.
  EXPECT_EQ(fake::TheWorld().OpenNow(), 0);

  struct Failure {
    const char* name;
    std::function<void()> make;
    bool write;
    int status;
    int error;
  };
  const Failure failures[] = {
      {"the set-feature transfer fails", [&] { m.mouse.FailSetFeature(-1); }, true, kStatusSetFeatureFailed, 0},
      {"the get-feature transfer fails", [&] { m.mouse.FailGetFeature(-1); }, false, kStatusGetFeatureFailed, 0},
      {"permission denied", [&] { node.openErrno = EACCES; }, false, kStatusOpenFailed, EACCES},
      {"gone between enumeration and open", [&] { node.present = false; }, false, kStatusOpenFailed, ENOENT},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    // Each failure starts from a healthy mouse and node, so one case cannot leak into the next.
    m.mouse = SimulatedMouse(&m.clock, 0x2002);
    node.openErrno = 0;
    node.present = true;
    f.make();
    EXPECT_EQ(f.write ? tessel.WriteByte(kCellLiftOff, 1) : tessel.ReadByte(kCellLiftOff, &v), 0);
    EXPECT_EQ(tessel.lastStatus(), f.status);
    // Transfer failures follow a good open, so the recorded open error stays 0; only the open
    // failures carry an errno and the path.
    EXPECT_EQ(m.hid.LastOpenError().error, f.error);
    if (f.error != 0) {
      EXPECT_EQ(m.hid.LastOpenError().path, "/dev/hidraw0");
    }
    EXPECT_EQ(fake::TheWorld().OpenNow(), 0);
  }
}

TEST(HidapiBackend, LibraryThatWillNotStartListsNothing) {
  Machine m;
  fake::AddMouse(&m.mouse, 0, "/sys/devices/usb1/1-1");
  // Set after the mouse is added, so the nodes exist but the library refuses to start.
  fake::TheWorld().initFails = true;
  EXPECT_TRUE(m.Table().empty());
  CIcTessel tessel(m.hid, m.clock);
  // Status 0, not kStatusLibrariesLoaded, when the library fails to start.
  EXPECT_EQ(tessel.lastStatus(), 0);
}

TEST(HidapiBackend, EventsComeFromTheInterfaceOfTheSameMouse) {
  Machine m;
  fake::AddMouse(&m.mouse, 0, "/sys/devices/usb1/1-1");
  fake::AddMouse(&m.second, 1, "/sys/devices/usb1/1-2");
  // The event node is the one beside the feature node of the same mouse, never another mouse's.
  EXPECT_EQ(m.hid.EventPathBeside("/dev/hidraw2"), "/dev/hidraw3");
  EXPECT_EQ(m.hid.EventPathBeside("/dev/hidraw0"), "/dev/hidraw1");
  // Report ID 0xA4 followed by six bytes, matching the 48 input bits the event descriptor gives
  // that report below.
  fake::TheWorld().nodes[3].input.push_back({0xA4, 1, 0x10, 16, 16, 0, 0});
  auto events = m.hid.OpenEvents("/dev/hidraw3");
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->Read(100), (std::vector<std::uint8_t>{0xA4, 1, 0x10, 16, 16, 0, 0}));
  EXPECT_EQ(events->Read(100), std::vector<std::uint8_t>{});  // nothing within the wait
  fake::TheWorld().nodes[3].present = false;
  EXPECT_EQ(events->Read(100), std::nullopt);  // unplugged
}

TEST(ReportDescriptor, SizesEveryReportAndItsCollections) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool memory;
    std::uint32_t inputA4;
    bool complete;
  };
  // Raw cases use HID short items: 0x75 report size, 0x95 report count, 0x85 report ID, 0xB1
  // feature, 0xA4 and 0xB4 push and pop, 0xFE a long item. A memory report shows up as a 64-bit
  // feature report with no ID, while 8×9 = 72 bits or ID 1 is refused. Push keeps size 8 across
  // the size-1 change, so pop gives back 8×8. The long item's two data bytes are skipped. In the
  // cut case 0x96 needs two data bytes but only one is left, so the layout is incomplete.
  const Case cases[] = {
      {"the feature interface", fake::kFeatureDescriptor, true, 0, true},
      {"the event interface", fake::kEventDescriptor, false, 48, true},
      {"a boot mouse", fake::kBootMouseDescriptor, false, 0, true},
      {"feature of 9 bytes", {0x75, 0x08, 0x95, 0x09, 0xB1, 0x02}, false, 0, true},
      {"8 bytes, but with id 1", {0x85, 0x01, 0x75, 0x08, 0x95, 0x08, 0xB1, 0x02}, false, 0, true},
      {"pushed and popped sizes", {0x75, 0x08, 0xA4, 0x75, 0x01, 0xB4, 0x95, 0x08, 0xB1, 0x02}, true, 0, true},
      {"a long item skipped", {0xFE, 0x02, 0x00, 0xAA, 0xBB, 0x75, 0x08, 0x95, 0x08, 0xB1, 0x02}, true, 0, true},
      {"cut inside an item", {0x75, 0x08, 0x96, 0x08}, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReportLayout l = ParseReportDescriptor(c.bytes);
    EXPECT_EQ(CarriesMemoryReport(l), c.memory);
    EXPECT_EQ(l.Bits(ReportKind::kInput, 0xA4), c.inputA4);
    EXPECT_EQ(l.complete, c.complete);
  }
  // The event descriptor declares exactly one collection, reported as a pair of 16-bit values.
  const ReportLayout events = ParseReportDescriptor(fake::kEventDescriptor);
  ASSERT_EQ(events.collections.size(), 1u);
  EXPECT_EQ(events.collections[0], (std::pair<std::uint16_t, std::uint16_t>{0x08, 0x4B}));
}

}  // namespace
}  // namespace halvard
