// halvardctl: the mouse from the command line. Everything here is portable; the program's own
// start (halvardctl_win32.cpp, halvardctl_linux.cpp) hands in the platform's pieces.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_seam.h"
#include "platform/clock.h"
#include "platform/registry_seam.h"

namespace halvard::ctl {

// Exit codes, as --help and the README list them.
enum Exit : int {
  kExitOk = 0,
  kExitFailure = 1,      // anything not listed below
  kExitUsage = 2,        // an unknown command or option, a missing argument
  kExitNoMouse = 3,      // no supported mouse (or not the one asked for), or it went away
  kExitPermission = 4,   // the mouse is there but may not be opened
  kExitTransfer = 5,     // a cell could not be read or written after the protocol's retries
  kExitFile = 6,         // a file that cannot be read or written, or is not what it should be
  kExitValue = 7,        // a value out of range, or a change the rules refuse
  kExitBusy = 8,         // another writer has the mouse
  kExitUnsupported = 9,  // not available on this system
};

// Only one writer at a time: the configuration window or another halvardctl.
class WriterGuard {
 public:
  virtual ~WriterGuard() = default;
  // Nothing when this process may write now (and keeps that right until Release), else why not.
  virtual std::optional<std::string> Acquire() = 0;
  virtual void Release() = 0;
};

// Why a path of a listed mouse would not open, where the platform can tell.
struct OpenFailure {
  bool permission = false;
  std::string text;  // empty: nothing more is known
};

// The mouse's own event reports (7 bytes, id 0xA4) as they come.
class EventSource {
 public:
  virtual ~EventSource() = default;
  // Waits up to `waitMs` for reports and appends the whole ones that arrived; false once the
  // mouse is gone.
  virtual bool Next(std::vector<std::array<std::uint8_t, 7>>& reports, std::uint32_t waitMs) = 0;
};

struct CtlSystem {
  CtlSystem(std::ostream& o, std::ostream& e, Clock& c, RegistrySeam& r, WriterGuard& g)
      : out(o), err(e), clock(c), registry(r), guard(g) {}

  std::ostream& out;
  std::ostream& err;
  Clock& clock;
  // The per-user values kept beside the mouse.
  RegistrySeam& registry;
  WriterGuard& guard;
  // Where those values live (for messages), and non-zero when they cannot be read (a damaged
  // settings file).
  std::string settingsPlace;
  std::function<long()> checkSettings;
  std::string version;
  // A progress bar on standard error (only when it is a terminal).
  bool progress = false;
  // The real mouse; null where this build has no way to it.
  HidSeam* realHid = nullptr;
  std::function<OpenFailure(std::u16string_view path)> describeOpenFailure;
  // The real mouse's events; none where the platform does not hand them out.
  std::function<std::unique_ptr<EventSource>(std::u16string_view path)> realEvents;
  // Asked between waits of `watch`; true ends it (Ctrl+C).
  std::function<bool()> stopRequested;
};

// Runs one command line (without the program's name); the exit code.
int RunHalvardCtl(const std::vector<std::string>& args, CtlSystem& system);

}  // namespace halvard::ctl
