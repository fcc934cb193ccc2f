// watch: the mouse's own events (profile, DPI level, lock, polling rate, launch), one line each.
#include <ostream>

#include "cli/ctl_internal.h"
#include "ipc/messages.h"
#include "ipc/vendor_report.h"
#include "profile/button_functions.h"
#include "profile/sensitivity.h"
#include "store/value_names.h"

namespace halvard::ctl {
namespace {

// Watch gives its source at most kWaitMs per pass, so a stop request is checked between passes.
// ImageEvents polls the events file every kPollMs within that wait.
constexpr std::uint32_t kWaitMs = 200;
constexpr std::uint32_t kPollMs = 25;

// A simulated mouse's events, as simmouse appends them to "<image>.events".
class ImageEvents : public EventSource {
 public:
  // Reads once with offset_ starting at kEventsFromNow, so Next reports only events appended after
  // construction.
  ImageEvents(ImageHid& hid, int n, Clock& clock) : hid_(hid), n_(n), clock_(clock) {
    ReadNewImageEvents(hid_.ImagePath(n_), &offset_, kVendorReportSize);  // from now on
  }
  // Polls until new bytes arrive or the wait is used up. With 200 ms and 25 ms steps that is up to
  // nine reads and eight sleeps. Returns false only when the simulated mouse is gone, and appends
  // whole reports only.
  bool Next(std::vector<std::array<std::uint8_t, 7>>& reports, std::uint32_t waitMs) override {
    for (std::uint32_t waited = 0;; waited += kPollMs) {
      if (!hid_.Present(n_)) return false;
      const std::vector<std::uint8_t> bytes = ReadNewImageEvents(hid_.ImagePath(n_), &offset_, kVendorReportSize);
      for (std::size_t at = 0; at + kVendorReportSize <= bytes.size(); at += kVendorReportSize) {
        std::array<std::uint8_t, 7> r{};
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kVendorReportSize, r.begin());
        reports.push_back(r);
      }
      if (!bytes.empty() || waited >= waitMs) return true;
      clock_.Sleep(kPollMs);
    }
  }

 private:
  ImageHid& hid_;
  int n_;
  Clock& clock_;
  std::uint64_t offset_ = kEventsFromNow;
};

// Prints one number when both axes match and X:Y otherwise, e.g. 800, 800 gives "800 DPI" and 800,
// 1600 gives "800:1600 DPI".
std::string DpiText(int x, int y) { return std::to_string(x) + (x == y ? "" : ":" + std::to_string(y)) + " DPI"; }

}  // namespace

// A count of 0 or less watches until a stop request or until the mouse goes away. A positive count
// ends after that many decoded events.
int Ctl::Watch(int count) {
  int code = 0;
  HidSeam* hid = Hid(&code);
  if (hid == nullptr) return code;
  std::unique_ptr<EventSource> source;
  // A simulated mouse is read from its image's events. A real mouse needs the system's realEvents
  // hook and the path of the chosen mouse from List.
  if (simulated_ != nullptr) {
    // opt_.device is 1-based, while the simulation is indexed from 0.
    if (!simulated_->Present(opt_.device - 1))
      return Fail(kExitNoMouse, "no mouse " + std::to_string(opt_.device) + " in the simulation of " + opt_.simulate);
    source = std::make_unique<ImageEvents>(*simulated_, opt_.device - 1, sys_.clock);
  } else {
    auto link = std::make_unique<MouseLink>(*hid, sys_.clock, sys_.registry);
    const std::vector<FoundMouse> found = link->List();
    if (opt_.device < 1 || static_cast<std::size_t>(opt_.device) > found.size())
      return Fail(kExitNoMouse, found.empty() ? "no supported mouse found" : "there is no mouse " + std::to_string(opt_.device));
    if (!sys_.realEvents)
      return Fail(kExitUnsupported, "this system hands the mouse's events to the background monitor only");
    const std::u16string& path = found[static_cast<std::size_t>(opt_.device - 1)].path;
    source = sys_.realEvents(path);
    // A source that cannot be opened is described by describeOpenFailure when the system has one.
    // A permission problem gets its own exit code.
    if (source == nullptr) {
      OpenFailure why;
      if (sys_.describeOpenFailure) why = sys_.describeOpenFailure(path);
      if (why.permission) return Fail(kExitPermission, why.text);
      return Fail(kExitNoMouse, "the interface that sends the mouse's events cannot be opened" +
                                    (why.text.empty() ? std::string() : ": " + why.text));
    }
  }
  if (!opt_.json) Note("watching mouse " + std::to_string(opt_.device) + "; Ctrl+C ends");

  int seen = 0;
  std::vector<std::array<std::uint8_t, 7>> reports;
  // The stop hook is checked once per pass, after the source has returned.
  while (!(sys_.stopRequested && sys_.stopRequested())) {
    reports.clear();
    const bool present = source->Next(reports, kWaitMs);
    for (const auto& r : reports) {
      const auto event = DecodeVendorReport(r);
      // Reports that DecodeVendorReport does not recognise are skipped and do not count toward
      // count.
      if (!event) continue;
      Json j;
      std::string line;
      switch (event->type) {
        case kEventLaunch: {
          // The launch code packs profile and button as profile * kButtonCount + button, both
          // 0-based. For example, 2 * kButtonCount + 3 is profile 3, button 4.
          const int p = static_cast<int>(event->launchCode) / kButtonCount;
          const int b = static_cast<int>(event->launchCode) % kButtonCount;
          // The program is looked up in the stored values when the event arrives. When none is
          // stored, the JSON field is null.
          const std::u16string program = ReadButtonValue(store_, p, b, ButtonValue::kApplication);
          j = {{"event", "launch"}, {"profile", p + 1}, {"button", b + 1},
               {"program", program.empty() ? Json(nullptr) : Json(Text(program))}};
          line = "launch: profile " + std::to_string(p + 1) + " button " + std::to_string(b + 1) +
                 (program.empty() ? std::string(", no program stored") : ": " + Text(program));
          break;
        }
        case kEventProfile:
        case kEventDpiLevel: {
          // Profile and DPI-level events share one state word. The level and DPI are printed only
          // when the word carries a level.
          const DpiStateWord w = DpiStateWord::Unpack(event->word);
          const bool profile = event->type == kEventProfile;
          j = {{"event", profile ? "profile" : "dpi"}, {"profile", w.profile + 1}};
          line = profile ? "profile " + std::to_string(w.profile + 1) : "DPI level";
          if (w.HasLevel()) {
            const int x = CodeToDpi(w.xCode), y = CodeToDpi(w.yCode);
            j["level"] = w.level + 1;
            j["dpi"] = x;
            j["dpiY"] = y;
            line += (profile ? ", DPI level " : " ") + std::to_string(w.level + 1) +
                    (profile ? "" : " of profile " + std::to_string(w.profile + 1)) + ": " + DpiText(x, y);
          }
          break;
        }
        case kEventLock:
          // Only word 1 means locked; every other value reads as lock off.
          j = {{"event", "lock"}, {"locked", event->word == 1}};
          line = event->word == 1 ? "lock on" : "lock off";
          break;
        case kEventPollingRate:
          j = {{"event", "polling"}, {"hz", PollingHz(static_cast<int>(event->word))}};
          line = "polling rate " + std::to_string(PollingHz(static_cast<int>(event->word))) + " Hz";
          break;
      }
      // Each line is flushed at once, so a reader on a pipe sees each event as it arrives.
      sys_.out << (opt_.json ? j.dump() : line) << "\n" << std::flush;
      if (count > 0 && ++seen >= count) return kExitOk;
    }
    // Reports from the last read are printed before a vanished mouse ends the watch.
    if (!present) return Fail(kExitNoMouse, "the mouse went away");
  }
  return kExitOk;
}

}  // namespace halvard::ctl
