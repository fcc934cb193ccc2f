/*
 * Tests the command-line tool end to end against simulated hardware. CtlRig runs each command on a
 * realistic simulated mouse, and the steps compare exit codes with text or parsed JSON output.
 * Other tests check that profile files match what a window DeviceSession writes, and inject a
 * vanishing mouse or failing transfers at every report, requiring honest partial reports and a
 * clean second run. The lock-file writer guard is tested, and the Linux hidraw backend is driven
 * through the fake_hidapi function table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "app/session/session.h"
#include "cli/mouse_link.h"
#include "cli/hidraw_linux.h"
#include "cli/writer_guard_linux.h"
#include "device/fake_hidapi.h"
#include "ctl_rig.h"
#include "ipc/vendor_report.h"
#include "store/profile_file.h"
#include "tests/app/session/session_world.h"

namespace halvard::ctl {
namespace {

using Json = nlohmann::json;

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // The temporary stream truncates any existing file and closes at the end of the statement.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A macro file of the editor's format holding `bytes`.
std::vector<std::uint8_t> MacroFile(const std::vector<std::uint8_t>& bytes) {
  // The fourth head byte holds the macro length, so the length must fit in one byte.
  const std::uint8_t head[9] = {0x6D, 0xA5, 0xA1, static_cast<std::uint8_t>(bytes.size()), 0, 25, 1, 0, 0};
  std::vector<std::uint8_t> f(sizeof head + bytes.size());
  std::copy(std::begin(head), std::end(head), f.begin());
  std::copy(bytes.begin(), bytes.end(), f.begin() + sizeof head);
  return f;
}

// Events handed out as a test scripts them; gone once they are out.
class ScriptedEvents : public EventSource {
 public:
  // The reports are kept until the first Next call.
  explicit ScriptedEvents(std::vector<std::array<std::uint8_t, 7>> r) : reports_(std::move(r)) {}
  // The first call hands out every scripted report at once and returns true; every later call
  // returns false.
  bool Next(std::vector<std::array<std::uint8_t, 7>>& reports, std::uint32_t) override {
    if (given_) return false;
    reports = reports_;
    given_ = true;
    return true;
  }

 private:
  std::vector<std::array<std::uint8_t, 7>> reports_;
  bool given_ = false;
};

// Every command once on the realistic mouse, one after another as a user would run them; every
// reading command also as JSON, parsed back.
TEST(Halvardctl, EachCommandOnARealisticMouse) {
  CtlRig r;
  // The first Path call creates the rig's folder; every file below lives there.
  const std::string pf = r.Path("Game.PF"), img = r.Path("backup.img"), mac = r.Path("Burst.mac");
  WriteFile(mac, MacroFile(MacroBytes(12, 0x1E)));
  WriteFile(r.Path("junk.PF"), {1, 2, 3});
  // An image from a mouse of another device type, used for the restore refusal.
  WriteFile(r.Path("older.img"), SimulatedMouse(nullptr, 0x2001).EncodeImage());
  // The factory builds a fresh source on each call, so both watch steps start from the same four
  // reports.
  r.events = [](std::u16string_view) {
    return std::make_unique<ScriptedEvents>(std::vector<std::array<std::uint8_t, 7>>{
        {0xA4, 1, 0x22, 32, 32, 0, 0}, {0xA4, 3, 0, 0, 0, 0, 0x10}, {0xA4, 4, 0, 0, 0, 0, 2}, {0xA4, 0, 0, 0, 0, 19, 0}});
  };
  // says are substrings looked for in standard output when exit is 0, otherwise in standard error;
  // json runs only when set.
  struct Step {
    std::vector<std::string> args;
    int exit;
    std::vector<std::string> says;  // in standard output, or standard error for a failure
    std::function<void(const Json&)> json = nullptr;
  };
  const Step steps[] = {
      {{"list"}, 0, {"1  0x2002  Halvard Gaming Mouse  \\\\?\\hid#vid_2e4a"}},
      {{"--json", "list"}, 0, {}, [](const Json& j) { EXPECT_EQ(j[0]["version"], "0x2002"); }},
      {{"info"}, 0, {"active profile 2 of 5", "2* \"Game\"", "1600 DPI (level 2)", "500 Hz", "LEDs purple/purple/off",
                     "5  \"Default\"", "1 macro"}},
      {{"--json", "info"}, 0, {}, [](const Json& j) { EXPECT_EQ(j["profiles"][4]["macros"], 1); EXPECT_EQ(j["revision"], 1); }},
      {{"show"}, 0, {"Profile 2 \"Game\" (active)", "1: 800:1600", "2: 1600:1600*", "500 Hz", "zone 3 purple off",
                     "cursor speed 14", "2  SHIFT", "8  Attack              macro       macro \"Attack\", 40 bytes, once",
                     "9  launcher            application C:\\Games\\launcher.exe"}},
      {{"show", "5", "--json"}, 0, {}, [](const Json& j) {
         EXPECT_EQ(j["buttons"][10]["macro"], (Json{{"name", "Combo"}, {"bytes", 256}, {"repeat", "repeat 3"}}));
         EXPECT_EQ(j["led"]["zones"][0]["colour"], "white");
       }},
      {{"set", "3", "dpi", "2", "2449", "polling", "125", "led", "all", "blue", "name", "Work", "button", "3", "forward",
        "macro", "9", mac, "repeat", "4", "active"},
       0, {"profile 3: dpi 2 2449 (taken as 2400)", "profile 3: macro 9 " + mac + " repeat 4", "written, applied"}},
      {{"--json", "set", "3", "liftoff", "9", "level", "4"}, 0, {}, [](const Json& j) {
         EXPECT_EQ(j["changes"][1], (Json{{"setting", "level 4"}, {"changed", true}, {"onMouse", true}}));
       }},
      {{"export", "2", pf}, 0, {"profile 2 \"Game\" written to", "(20099 bytes)"}},
      {{"export", "2", pf}, 6, {"exists; --force replaces it"}},
      {{"import", "4", pf}, 0, {"loaded into profile 4 \"Game\"", "written, applied"}},
      {{"backup", img}, 0, {"cells saved in"}},
      {{"set", "4", "reset"}, 0, {"profile 4: reset"}},
      {{"--json", "restore", img, "--dry-run"}, 0, {}, [](const Json& j) { EXPECT_GT(j["differences"].size(), 10u); }},
      {{"restore", img}, 0, {"written, applied, read back"}},
      {{"restore", img, "--dry-run"}, 0, {"0 of"}},
      {{"watch", "--count", "3"}, 0, {"profile 3, DPI level 3: 1600 DPI", "lock on", "polling rate 250 Hz"}},
      {{"--json", "watch"}, 3, {}, nullptr},  // the script runs out: the mouse went away
      // Failures, one for each exit code.
      {{"frobnicate"}, 2, {"frobnicate is no command"}},
      {{"set", "1", "dpi", "1", "9000"}, 7, {"out of range (50-8200"}},
      {{"set", "1", "button", "1", "right-button"}, 7, {"button 1 is the only left click of profile 1"}},
      {{"import", "1", r.Path("junk.PF")}, 6, {"Bad File format"}},
      {{"restore", r.Path("older.img")}, 6, {"of device type 0x2001; this mouse is 0x2002; nothing was written"}},
      {{"--device", "2", "info"}, 3, {"there is no mouse 2: 1 found"}},
  };
  // Steps run in order on one rig, so state carries over. The second export fails with 6 because
  // the first made the file. The dry run after restore reports 0 differences because the real
  // restore already matched the image.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.args[0] + (s.args.size() > 1 ? " " + s.args[1] : ""));
    EXPECT_EQ(r.Run(s.args), s.exit) << r.err.str();
    const std::string text = s.exit == 0 ? r.out.str() : r.err.str();
    for (const std::string& say : s.says) EXPECT_NE(text.find(say), std::string::npos) << say << "\n---\n" << text;
    // Json parses all of standard output, so a JSON step must print nothing else.
    if (s.json) s.json(r.Json());
  }
  // What set wrote is what the pages would have written.
  EXPECT_EQ(r.mouse.Cell(B(2) + 2), 48);                       // level 2 of both groups: 2400 DPI
  EXPECT_EQ(r.mouse.Cell(B(2) + 7), 48);
  // Polling sits at bits 3 and 4 and the level minus one in the low bits: 0x80 | (3 << 3) | 3 =
  // 0x9B. By the same layout, MakeRealistic's 0x88 | 1 means 500 Hz, level 2.
  EXPECT_EQ(r.mouse.Cell(B(2) + 0), 0x80 | (3 << 3) | 3);      // 125 Hz, level 4
  EXPECT_EQ(r.mouse.Cell(B(2) + 11) & 0x37, 0x24);             // blue, lit
  EXPECT_EQ(r.mouse.Cell(B(2) + 16), 1);                       // button 3: FORWARD
  EXPECT_EQ(r.mouse.Cell(B(2) + 25 + 8), 16);
  // Header byte 3 holds the macro's 12 bytes from Burst.mac and byte 2 the repeat count of 4.
  EXPECT_EQ(r.mouse.Cell(HeaderCell(2, 8, 3)), 12);            // repeat mode, 12 bytes
  EXPECT_EQ(r.mouse.Cell(HeaderCell(2, 8, 2)), 4);
  EXPECT_EQ(r.mouse.Cell(kCellLiftOff), 0x20 | 9);
  // MakeRealistic set 0x51 with profile 2 active; "active" on profile 3 gives 0x52.
  EXPECT_EQ(r.mouse.Cell(kCellActiveProfile), 0x52);
  char16_t name[64];
  // The macro name comes from the file name without its extension.
  ASSERT_EQ(r.store.GetString(ButtonValueName(2, 8, ButtonValue::kMacroName), name), 1);
  EXPECT_EQ(std::u16string(name), u"Burst");
  // A writer elsewhere: refused, nothing written.
  r.guard.refuse = true;
  EXPECT_EQ(r.Run({"set", "1", "polling", "250"}), kExitBusy);
  // With the guard refusing, profile 1's polling bits (mask 0x18) stay at their factory 0.
  EXPECT_EQ(r.mouse.Cell(B(0)) & 0x18, 0);
}

// The tool's profile files are the window's, byte for byte, both ways.
TEST(Halvardctl, ProfileFilesAreTheWindowsOwn) {
  // The window side gets its own world and its own simulated mouse, filled exactly like the rig's,
  // so both sides start from identical cells and values.
  SessionWorld w;
  NullSessionView view;
  SimulatedMouse windowMouse(&w.clock, 0x2002);
  MakeRealistic(windowMouse, w.store);
  w.hid.AddInterface(SimulatedHid::MouseInterface(&windowMouse));
  DeviceSession session(w.Deps(view, reinterpret_cast<Hwnd>(0x100)));
  // Set before Initialise, so it is in force when the session starts.
  session.automationMode = true;
  auto run = [&] {
    Hwnd h;
    std::uint32_t id;
    // Pumps the session's timers until none is due, capped at 100000.
    for (int n = 0; n < 100000 && w.windows.NextDue(&h, &id); ++n) session.OnTimer(id);
  };
  session.Initialise();
  run();
  CtlRig r;
  // p is the session's index from 0; the tool gets p + 1, so the files of profiles 2 and 5 are
  // compared byte for byte.
  for (int p : {1, 4}) {
    // The profile manager's export: the macros read back, then the file made from the shadow.
    ASSERT_EQ(session.ReadBackProfile(p), 1);
    run();
    const std::u16string name = u"P" + std::u16string(1, static_cast<char16_t>(u'0' + p));
    ASSERT_EQ(w.profiles.CreateFile(p, name), 1);
    const std::string file = r.Path("p" + std::to_string(p) + ".PF");
    ASSERT_EQ(r.Run({"export", std::to_string(p + 1), file}), 0) << r.err.str();
    EXPECT_EQ(ReadFile(file), *w.files.Get(ProfileFilePath(w.files, name))) << "profile " << p + 1;
  }
  // The tool's file of profile 5 loaded by both into profile 4.
  w.files.Put(ProfileFilePath(w.files, u"Combo"), ReadFile(r.Path("p4.PF")));
  ASSERT_EQ(session.LoadNamedProfileFile(3, u"Combo"), 1);
  run();
  const std::string combo = r.Path("Combo.PF");
  std::filesystem::copy_file(r.Path("p4.PF"), combo);
  ASSERT_EQ(r.Run({"import", "4", combo}), 0) << r.err.str();
  // Every cell of both mice must agree, so the two loaders wrote identical contents.
  for (int a = 0; a < kEepromSize; ++a) ASSERT_EQ(r.mouse.Cell(a), windowMouse.Cell(a)) << CellName(a);
  for (int b = 0; b < kButtonCount; ++b)
    for (ButtonValue v : {ButtonValue::kMacroName, ButtonValue::kApplication, ButtonValue::kApplicationName}) {
      char16_t mine[512] = {}, theirs[512] = {};
      // Return codes are compared too, so a value present on one side and missing on the other
      // fails even when both texts read empty.
      EXPECT_EQ(r.store.GetString(ButtonValueName(3, b, v), mine), w.store.GetString(ButtonValueName(3, b, v), theirs));
      EXPECT_EQ(std::u16string(mine), std::u16string(theirs));
    }
  EXPECT_EQ(r.store.GetDword(XyFlagName(3)), w.store.GetDword(XyFlagName(3)));
}

// restore, import and set with the mouse vanishing, or a transfer failing after its retries, at
// every report: a failure exits non-zero and names the cell, the cells it says it wrote are the
// ones that changed, and a second run finishes the job exactly as an undisturbed run does.
TEST(Halvardctl, FaultAtEveryReport) {
#if defined(__SANITIZE_ADDRESS__)
  // Under AddressSanitizer only every seventh report count is tried, to keep run time down.
  constexpr int kStride = 7;
#else
  constexpr int kStride = 1;
#endif
  struct Job {
    const char* name;
    std::function<std::vector<std::string>(CtlRig&)> args;
  };
  // Each job builds its arguments once against the clean rig. The files they name stay in that
  // rig's folder and serve every faulted run.
  const Job jobs[] = {
      {"set", [](CtlRig& r) {
         WriteFile(r.Path("Fault.mac"), MacroFile(MacroBytes(30, 0x04)));
         return std::vector<std::string>{"set", "1", "dpi", "1", "1000:2000", "led", "all", "green", "name", "Fault",
                                         "macro", "9", r.Path("Fault.mac"), "held", "button", "2", "shift", "active"};
       }},
      {"import", [](CtlRig& r) {
         // A separate rig exports profile 5 so that the import has a valid profile file.
         CtlRig source;
         EXPECT_EQ(source.Run({"export", "5", r.Path("Five.PF")}), 0);
         return std::vector<std::string>{"import", "1", r.Path("Five.PF")};
       }},
      {"restore", [](CtlRig& r) {
         SimulatedMouse factory;
         WriteFile(r.Path("factory.img"), factory.EncodeImage());
         return std::vector<std::string>{"restore", r.Path("factory.img")};
       }},
  };
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.name);
    CtlRig clean;
    std::vector<std::string> args = job.args(clean);  // its files serve every run
    // --json goes first so that cellsWritten can be read from a failed run's output.
    args.insert(args.begin(), "--json");
    // The undisturbed run's report count bounds k. k goes up to reports inclusive, so the last
    // case faults only after the job has finished.
    const int start = clean.mouse.ReportCount();
    ASSERT_EQ(clean.Run(args), 0) << clean.err.str();
    const int reports = clean.mouse.ReportCount() - start;
    int failures = 0;
    for (int kind = 0; kind < 2; ++kind) {
      for (int k = 0; k <= reports; k += kStride) {
        SCOPED_TRACE((kind == 0 ? "vanish after " : "a transfer failing after ") + std::to_string(k));
        CtlRig r;
        // A copy of the untouched mouse, used to count the cells the faulted run changed.
        SimulatedMouse before = r.mouse;
        if (kind == 0)
          r.mouse.VanishAfter(k);
        else
          r.mouse.FailSetFeatureAfter(k, 20);  // every attempt of one transfer
        const int code = r.Run(args);
        if (code != 0) {
          ++failures;
          // A fault may only end in the transfer or no-mouse exit code, and the message must say
          // where it stopped.
          ASSERT_TRUE(code == kExitTransfer || code == kExitNoMouse) << code << r.err.str();
          const std::string err = r.err.str();
          const bool named = err.find(" at cell ") != std::string::npos || err.find("no supported mouse") != std::string::npos ||
                             err.find("did not take the apply") != std::string::npos ||
                             err.find("could not be opened") != std::string::npos ||
                             err.find("identity") != std::string::npos;
          EXPECT_TRUE(named) << err;
          int changed = 0;
          for (int a = 0; a < kEepromSize; ++a) changed += r.mouse.Cell(a) != before.Cell(a) ? 1 : 0;
          // Empty output claims nothing written. Otherwise the reported cellsWritten must equal
          // the number of cells that differ from before.
          const int claimed = r.out.str().empty() ? 0 : r.Json()["cellsWritten"].get<int>();
          EXPECT_EQ(changed, claimed) << err;
        }
        // The fault is cleared (-1, 0 disables the failing), and the rerun must leave exactly the
        // cells of the clean run.
        r.mouse.Plug();
        r.mouse.FailSetFeatureAfter(-1, 0);
        ASSERT_EQ(r.Run(args), 0) << r.err.str();
        for (int a = 0; a < kEepromSize; ++a) ASSERT_EQ(r.mouse.Cell(a), clean.mouse.Cell(a)) << CellName(a);
      }
    }
    // Each kind runs reports / kStride + 1 cases. For 100 reports and stride 1 that is 202 runs,
    // of which at least 101 must fail.
    EXPECT_GT(failures, reports / kStride);
  }
}

// One writer at a time: a second halvardctl finds the lock taken until the first lets it go.
TEST(Halvardctl, LockFileKeepsASecondWriterOut) {
  CtlRig r;
  const std::filesystem::path lock = std::filesystem::path(r.Path("run")) / "halvardctl.lock";
  LockFileGuard first(lock), second(lock);
  // Acquire returns no message on success and an explanation when refused.
  EXPECT_FALSE(first.Acquire().has_value());
  const auto refused = second.Acquire();
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find("another halvardctl is writing"), std::string::npos);
  first.Release();
  // The second guard succeeds once the first releases the same lock path.
  EXPECT_FALSE(second.Acquire().has_value());
  // The runtime folder is used when given; with nullptr the lock falls back into the configuration
  // folder.
  EXPECT_EQ(DefaultLockFile("/run/user/1000", "/home/u/.config/halvard"), "/run/user/1000/halvardctl.lock");
  EXPECT_EQ(DefaultLockFile(nullptr, "/home/u/.config/halvard"), "/home/u/.config/halvard/halvardctl.lock");
}

// On Linux, through the hidraw backend: the mouse is listed, a node the user may not open says
// what to do, and the events come from the mouse's event interface.
TEST(Halvardctl, OnLinuxTheRealMouseOverHidraw) {
  namespace fake = fake_hidapi;
  // TheWorld is a process-wide static, so earlier tests' nodes and counters must be cleared.
  fake::Reset();
  CtlRig r;
  // Mouse 0 becomes /dev/hidraw0, its feature node, and /dev/hidraw1, its event node.
  fake::AddMouse(&r.mouse, 0, "/sys/devices/usb1/1-4");
  HidapiHid hid(fake::Functions());
  auto run = [&](std::vector<std::string> args) {
    r.out.str({});
    r.err.str({});
    CtlSystem system(r.out, r.err, r.clock, r.registry, r.guard);
    UseHidraw(system, hid);
    return RunHalvardCtl(args, system);
  };
  EXPECT_EQ(run({"info"}), 0) << r.err.str();
  EXPECT_NE(r.out.str().find("at /dev/hidraw0"), std::string::npos);
  // Three reports wait on the event node, but watch --count 2 prints exactly two lines, so the
  // 0x01 report produced none.
  fake::TheWorld().nodes[1].input = {{0xA4, 4, 0, 0, 0, 0, 1}, {0x01, 0, 0}, {0xA4, 3, 0, 0, 0, 0, 0}};
  EXPECT_EQ(run({"watch", "--count", "2"}), 0) << r.err.str();
  EXPECT_EQ(r.out.str(), "polling rate 500 Hz\nlock off\n");
  fake::TheWorld().nodes[0].openErrno = EACCES;
  fake::TheWorld().nodes[1].openErrno = EACCES;
  // list still succeeds with both nodes refusing, while show and watch end with kExitPermission.
  EXPECT_EQ(run({"list"}), 0);
  EXPECT_EQ(run({"show"}), kExitPermission);
  EXPECT_NE(r.err.str().find("permission denied on /dev/hidraw0: install the udev rule 70-halvard.rules"),
            std::string::npos) << r.err.str();
  EXPECT_EQ(run({"watch"}), kExitPermission);
  // Every successful open in this test was matched by a close.
  EXPECT_EQ(fake::TheWorld().OpenNow(), 0);
}

}  // namespace
}  // namespace halvard::ctl
