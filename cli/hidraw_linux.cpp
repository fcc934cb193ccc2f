/*
 * Wires the Linux hidapi backend into CtlSystem. realHid points at it, and describeOpenFailure
 * turns the errno of its last failed open into advice. realEvents finds the event node beside a
 * mouse's path and wraps it in HidrawEvents for watch, which keeps only vendor reports.
 */
#include "cli/hidraw_linux.h"

#include <cerrno>
#include <cstring>

#include "ipc/vendor_report.h"

namespace halvard::ctl {
namespace {

class HidrawEvents : public EventSource {
 public:
  explicit HidrawEvents(std::unique_ptr<HidapiHid::Events> events) : events_(std::move(events)) {}
  // An empty result from Read ends the source. A short or foreign report still returns true, with
  // nothing added.
  bool Next(std::vector<std::array<std::uint8_t, 7>>& reports, std::uint32_t waitMs) override {
    const auto r = events_->Read(static_cast<int>(waitMs));
    if (!r) return false;
    if (r->size() >= kVendorReportSize && (*r)[0] == kVendorReportId) {
      std::array<std::uint8_t, 7> report{};
      std::copy_n(r->begin(), kVendorReportSize, report.begin());
      reports.push_back(report);
    }
    return true;
  }

 private:
  std::unique_ptr<HidapiHid::Events> events_;
};

// Each UTF-16 unit becomes one char, so an ASCII path comes through unchanged.
std::string Narrow(std::u16string_view path) { return std::string(path.begin(), path.end()); }

}  // namespace

void UseHidraw(CtlSystem& system, HidapiHid& hid) {
  system.realHid = &hid;
  system.describeOpenFailure = [&hid](std::u16string_view) {
    const HidapiHid::OpenError& e = hid.LastOpenError();
    OpenFailure f;
    // EACCES and EPERM count as permission problems, and a missing node gets its own wording.
    // Error 0 leaves the text empty.
    if (e.error == EACCES || e.error == EPERM) {
      f.permission = true;
      f.text = "permission denied on " + e.path +
               ": install the udev rule 70-halvard.rules (see the README, On Linux), then unplug and replug the mouse";
    } else if (e.error == ENOENT || e.error == ENODEV) {
      f.text = e.path + " is gone (the mouse was unplugged?)";
    } else if (e.error != 0) {
      f.text = e.path + ": " + std::strerror(e.error);
    }
    return f;
  };
  system.realEvents = [&hid](std::u16string_view path) -> std::unique_ptr<EventSource> {
    const auto events = hid.EventPathBeside(Narrow(path));
    if (!events) return nullptr;
    auto opened = hid.OpenEvents(*events);
    if (opened == nullptr) return nullptr;
    return std::make_unique<HidrawEvents>(std::move(opened));
  };
}

}  // namespace halvard::ctl
