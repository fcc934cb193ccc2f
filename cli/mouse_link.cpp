/*
 * Drives one mouse through two parts: client_ builds the table of supported devices and lists
 * them, and tessel_ holds the cell shadow that opens the chosen device and loads or flushes cells.
 * Open resets tessel_ and points it at the chosen mouse, which the transfers and commands then
 * use. Read and Write move cells one at a time, stop at the first failure, and report how many
 * went through and which cell failed. CellName and StatusText turn cell numbers and statuses into
 * words.
 */
#include "cli/mouse_link.h"

#include "device/memory_map.h"
#include "macro/bytecode.h"

namespace halvard::ctl {
namespace {

// The protocol's pause between two cell writes, and after the begin command.
constexpr std::uint32_t kCellPauseMs = 10;
constexpr std::uint32_t kBeginPauseMs = 40;
// Transfers of fewer cells than this go without the begin command, as the window's do.
constexpr std::size_t kBulkCells = 20;

std::string Decimal(int v) { return std::to_string(v); }

}  // namespace

MouseLink::MouseLink(HidSeam& hid, Clock& clock, RegistrySeam& registry)
    : hid_(hid), clock_(clock), client_(hid, box_, registry), tessel_(hid, clock) {}

// Rebuilds the device table on every call. A missing path or product string becomes empty.
std::vector<FoundMouse> MouseLink::List() {
  client_.CreateDeviceTable(&kSupportedMouse, 1, kSupportedVersion, kSupportedVersion);
  std::vector<FoundMouse> found;
  for (int i = 0; i < client_.GetRecognizedDevices(); ++i) {
    const char16_t* path = client_.GetDevice(i);
    const char16_t* product = client_.GetDeviceName(i);
    found.push_back({path != nullptr ? path : u"", product != nullptr ? product : u"", client_.GetDeviceVer(i)});
  }
  return found;
}

// n is 0-based and indexes a fresh List. Open and empty-path statuses mean the device could not be
// opened; any other failure means it is not the expected mouse.
MouseLink::OpenResult MouseLink::Open(int n) {
  const std::vector<FoundMouse> found = List();
  if (n < 0 || static_cast<std::size_t>(n) >= found.size()) return OpenResult::kNoMouse;
  opened_ = found[static_cast<std::size_t>(n)];
  tessel_.Reset();
  tessel_.setDeviceType(opened_.version);
  if (tessel_.OpenDevice(opened_.path) == 1) return OpenResult::kOk;
  return tessel_.lastStatus() == kStatusOpenFailed || tessel_.lastStatus() == kStatusEmptyPath
             ? OpenResult::kOpenFailed
             : OpenResult::kNotTheMouse;
}

// With the 20-cell threshold, 19 cells go without the begin command, while 20 get it plus a 40 ms
// pause.
void MouseLink::BeginBulk(std::size_t cells) {
  if (cells < kBulkCells) return;
  tessel_.SendCommand(kCmdBegin, 0x00, 0x00);
  clock_.Sleep(kBeginPauseMs);
}

TransferResult MouseLink::Read(std::span<const std::uint16_t> cells, const ProgressFn& progress) {
  TransferResult r;
  BeginBulk(cells.size());
  for (const std::uint16_t a : cells) {
    // Stops at the first cell that fails to load, keeping the count loaded so far, the failed cell
    // and the status.
    if (tessel_.LoadCell(a) != 1) {
      r.ok = false;
      r.failedCell = a;
      r.status = tessel_.lastStatus();
      return r;
    }
    ++r.done;
    if (progress) progress(r.done, cells.size());
  }
  return r;
}

TransferResult MouseLink::Write(std::span<const std::uint16_t> cells, const ProgressFn& progress) {
  TransferResult r;
  std::size_t pending = 0;
  // The begin threshold counts only dirty cells, since clean cells are skipped below.
  for (const std::uint16_t a : cells) pending += tessel_.IsDirty(a) ? 1 : 0;
  BeginBulk(pending);
  std::size_t seen = 0;
  for (const std::uint16_t a : cells) {
    ++seen;
    if (!tessel_.IsDirty(a)) continue;
    if (tessel_.FlushCell(a) != 1) {
      r.ok = false;
      r.failedCell = a;
      r.status = tessel_.lastStatus();
      return r;
    }
    ++r.done;
    // Each written cell is followed by the protocol pause.
    clock_.Sleep(kCellPauseMs);
    // Progress is the position in the list, so skipped clean cells still advance it.
    if (progress) progress(seen, cells.size());
  }
  return r;
}

bool MouseLink::SelectProfile(int p) {
  return tessel_.SendCommand(kCmdSelectProfile, static_cast<std::uint8_t>(p), 0x00) == 1;
}

int MouseLink::Revision() {
  int present = 0, revision = 0;
  // Gives -1 when the query fails or reports no revision present.
  return tessel_.QueryRevision(&present, &revision) == 1 && present == 1 ? revision : -1;
}

std::string CellName(int a) {
  std::string what;
  // Profiles are tried in turn until one names the cell. For each, the settings block, header
  // block, macro slots and name are checked.
  for (int p = 0; p < kProfileCount && what.empty(); ++p) {
    const std::string prof = "profile " + Decimal(p + 1);
    const int b = a - B(p);
    if (b >= 0 && b < kSettingsBlockSize) {
      if (b == kOffLevelAndRate)
        what = prof + ", DPI level and polling rate";
      else if (b >= kOffGroup1 && b < kOffGroup1 + 4)
        what = prof + ", DPI level " + Decimal(b - kOffGroup1 + 1) + " first group";
      else if (b >= kOffGroup2 && b < kOffGroup2 + 4)
        what = prof + ", DPI level " + Decimal(b - kOffGroup2 + 1) + " second group";
      else if (b >= kOffLed && b < kOffFunctionType)
        what = prof + ", LED zone " + Decimal(b == 13 ? 1 : b - kOffLed + 2);
      else if (b >= kOffFunctionType && b < kOffParameters)
        what = prof + ", button " + Decimal(b - kOffFunctionType + 1) + " function";
      else if (b >= kOffParameters)
        what = prof + ", button " + Decimal((b - kOffParameters) / 4 + 1) + " parameter " +
               Decimal((b - kOffParameters) % 4 + 1);
      else
        what = prof + ", settings +" + Decimal(b);
    } else if (a >= HeaderCell(p, 0, 0) && a < HeaderCell(p, 0, 0) + kHeaderBlockSize) {
      // Four header cells per button: offset 9 gives button 3, header 1, with headers counted from
      // 0.
      const int h = a - HeaderCell(p, 0, 0);
      what = prof + ", button " + Decimal(h / 4 + 1) + " macro header " + Decimal(h % 4);
    } else if (a >= M(p) && a < M(p) + kSlotRegionSize) {
      // Offset m splits into button m / kSlotSize + 1 and byte m % kSlotSize.
      const int m = a - M(p);
      what = prof + ", button " + Decimal(m / kSlotSize + 1) + " macro byte " + Decimal(m % kSlotSize);
    } else if (a >= N(p) && a < N(p) + kNameSize) {
      what = prof + ", name";
    }
  }
  // Cells outside every profile fall back to the global names. An unknown cell is shown by its
  // number only.
  if (what.empty()) {
    switch (a) {
      case kCellGlobalOptions: what = "options of all profiles"; break;
      case kCellActiveProfile: what = "active profile"; break;
      case kCellLiftOff: what = "lift-off"; break;
      case kCellIdentity1:
      case kCellIdentity2: what = "identity"; break;
      default: break;
    }
  }
  return "cell " + Decimal(a) + (what.empty() ? "" : " (" + what + ")");
}

std::string StatusText(int status) {
  switch (status) {
    case kStatusOpenFailed: return "the mouse could not be opened (unplugged?)";
    case kStatusNoPath: return "no mouse was chosen";
    case kStatusGetFeatureFailed: return "the mouse gave no reply";
    case kStatusSetFeatureFailed: return "the mouse did not take the report";
    // Any other status, known or not, is worded as a mismatched reply.
    default: return "the mouse's replies did not match the request";
  }
}

}  // namespace halvard::ctl
