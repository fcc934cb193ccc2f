// The tool's way to the mouse: the device table of the supported mouse, the device controller
// on the chosen one, reads back to back (no window waits on them) and writes paced as the
// protocol asks, each failure kept with the cell it happened at.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "device/hid_client.h"
#include "device/ic_tessel.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/registry_seam.h"

namespace halvard::ctl {

struct FoundMouse {
  std::u16string path;
  std::u16string product;
  std::uint16_t version = 0;
};

// Called after every cell: cells done, cells in all.
using ProgressFn = std::function<void(std::size_t done, std::size_t total)>;

struct TransferResult {
  bool ok = true;
  std::size_t done = 0;  // cells read, or cells written (pending ones; others are passed over)
  int failedCell = -1;
  int status = 0;  // the controller's lastStatus at the failure
};

class MouseLink {
 public:
  MouseLink(HidSeam& hid, Clock& clock, RegistrySeam& registry);

  std::vector<FoundMouse> List();

  enum class OpenResult { kOk, kNoMouse, kOpenFailed, kNotTheMouse };
  // Mouse n (0-based) of the list.
  OpenResult Open(int n);
  const FoundMouse& Opened() const { return opened_; }

  CIcTessel& tessel() { return tessel_; }
  HidSeam& hid() { return hid_; }

  // Reads the cells into the shadow as known values, one after another; a cell already known is
  // read again. Bulk reads start with the begin command and its pause.
  TransferResult Read(std::span<const std::uint16_t> cells, const ProgressFn& progress = {});
  // Writes the pending cells among `cells` in their order, 10 ms apart; stops at the first that
  // the mouse does not take (it stays pending). Bulk writes start with the begin command.
  TransferResult Write(std::span<const std::uint16_t> cells, const ProgressFn& progress = {});
  bool Apply() { return tessel_.Apply() == 1; }
  bool SelectProfile(int p);
  // The firmware revision; -1 when the mouse gives none.
  int Revision();

 private:
  void BeginBulk(std::size_t cells);

  HidSeam& hid_;
  Clock& clock_;
  RecordingMessageBox box_;
  CHidClient client_;
  CIcTessel tessel_;
  FoundMouse opened_;
};

// A cell as a person reads it: "cell 350 (profile 2, button 1 function)".
std::string CellName(int address);
// What a failed transfer's status says.
std::string StatusText(int status);

}  // namespace halvard::ctl
