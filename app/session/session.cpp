/*
 * Runs the connection to the mouse and everything the main window asks of it. Connect builds the
 * device table, opens the chosen row and starts LoadAll, whose timed series ends in FinishLoad;
 * only after that does OnInformUi answer reports. Saves, resets, file loads and read-backs all
 * fill engine_.List() and hand a CellSeries to engine_, which owns that list while it runs, so
 * each checks engine_.Running() first and either returns or enqueues itself. connected_, busy_ and
 * currentProfile_ are shared by all these paths, and EndSession puts them back when the mouse goes
 * away.
 */
#include "app/session/session.h"

#include <algorithm>

#include "app/session/cfg_pointer.h"
#include "platform/text.h"

namespace halvard {

namespace {

constexpr int kMaxProfileIndex = kProfileCount - 1;
// Highest cell address CellAddressUsable allows, whatever memorySize() reports.
constexpr int kLastCell = 0x3FFF;
constexpr std::size_t kLaunchPathChars = 1024;
// Bound on the characters read from the address carried by UI_SET_PROFILE_NAME.
constexpr std::size_t kNameTextMaxChars = 260;

bool InProfileRange(int p) { return p >= 0 && p <= kMaxProfileIndex; }

// "2002: <product name>": the version in lower-case hexadecimal without leading zeros.
std::u16string SelectionEntry(std::uint16_t version, const char16_t* product) {
  std::u16string entry;
  AppendHex(entry, version, 1, false);
  entry += u": ";
  if (product != nullptr) entry += product;
  return entry;
}

}  // namespace

DeviceSession::DeviceSession(SessionDeps d)
    : hid_(d.hid),
      tessel_(d.tessel),
      store_(d.store),
      profiles_(d.profiles),
      windows_(d.windows),
      clock_(d.clock),
      messages_(d.messages),
      files_(d.files),
      shell_(d.shell),
      events_(d.events),
      window_(d.window),
      inform_(d.store, d.windows),
      engine_(d.tessel, d.windows, d.clock, *this, d.window) {}

// ---- window life -------------------------------------------------------------------------------

bool DeviceSession::Initialise() {
  routingCode_ = kRouteMainWindow;
  // The main window's handle goes into the store so a page (the profile manager's SetActive) can
  // find it and send it UI_SET_PROFILE_NAME.
  store_.SetDword(kProcessHandle, ValueFromHandle(window_));
  store_.SetDword(kCurrentDialog, kRouteMainWindow);
  // The pages keep their files in the data folder; without it the program still configures the
  // mouse, so say which folder is missing and go on.
  std::u16string folder = DataFolder(files_);
  if (!files_.CreateFolder(folder)) messages_.ShowMessage(kMsgCantFindPath, folder);
  SetModified(false);
  // A hidden start leaves the connection to the first OnShowRequest.
  if (hiddenStart) return false;
  Connect();
  return connected_;
}

bool DeviceSession::OnShowRequest() {
  bool fresh = false;
  if (hiddenStart) {
    // Cleared at the first show, so later shows only announce the window; only that first show can
    // return true, and only when its connection succeeded.
    hiddenStart = false;
    Connect();
    fresh = connected_;
  }
  events_.WindowShown(true);
  return fresh;
}

void DeviceSession::OnCancel() {
  // Only a transfer under way needs its timers stopped and the indicator ended before the exit.
  if (connected_ && busy_) {
    StopSessionTimers();
    clock_.Sleep(kCellPauseMs);
    engine_.IndicatorEnd(true);
  }
  ExitSequence();
}

void DeviceSession::ExitSequence() {
  StopSessionTimers();
  events_.EndProgram();
}

void DeviceSession::OnDeviceChange(std::uint32_t event) {
  if (event == kDeviceArrival) {
    // A hidden start connects on its first show request, not before.
    if (connected_ || hiddenStart) return;
    // With no connection, an arrival rebuilds the table; the same non-zero count as the last
    // connect means nothing new to open, any other count ends the session and tries again after
    // kReconnectDelayMs.
    int rows = BuildTable();
    if (rows >= 1 && rows == foundCount_) return;
    connected_ = false;
    EndSession();
    StartTimer(kTimerReconnect, kReconnectDelayMs);
  } else if (event == kDeviceRemoveComplete) {
    if (!connected_) return;
    int rows = BuildTable();
    std::u16string_view path = tessel_.devicePath();
    // Looks for the open device's path among the remaining rows, from the last; finding it means
    // the device is still there, possibly at a new row.
    for (int row = rows - 1; row >= 0; --row) {
      const char16_t* p = hid_.GetDevice(row);
      if (p != nullptr && path == p) {
        selectedRow_ = row;  // another device went away
        return;
      }
    }
    connected_ = false;
    EndSession();
    StartTimer(kTimerReconnect, kReconnectDelayMs);
  }
}

void DeviceSession::OnTimer(std::uint32_t id) {
  switch (id) {
    // Each transfer's timer ticks drive engine_'s running series.
    case kTimerLoad:
    case kTimerSave:
    case kTimerReset:
    case kTimerMacroWrite:
    case kTimerReadHeaders:
    case kTimerReadBodies:
    case kTimerFileLoad:
    case kTimerLinkedReload:
      engine_.OnTimer(id);
      break;
    case kTimerIndicator:
      tessel_.SendCommand(kCmdIndicator, kIndicatorState, kIndicatorTick);
      break;
    case kTimerReconnect:
      // The reconnect timer is killed before use, so it fires once per StartTimer.
      windows_.KillTimer(window_, kTimerReconnect);
      if (!hiddenStart) Connect();
      break;
    default:
      break;
  }
}

// ---- connection --------------------------------------------------------------------------------

int DeviceSession::BuildTable() {
  // Only the one kSupportedMouse entry is matched, with kSupportedVersion passed for both version
  // arguments.
  hid_.CreateDeviceTable(&kSupportedMouse, 1, kSupportedVersion, kSupportedVersion);
  return hid_.GetRecognizedDevices();
}

void DeviceSession::Connect() {
  int rows = BuildTable();
  hid_.RegisterNotify(window_);
  tessel_.Reset();
  selectedRow_ = 0;
  if (rows > 0) {
    foundCount_ = rows;
    if (rows > 1) {
      std::vector<std::u16string> entries;
      for (int i = 0; i < rows; ++i) entries.push_back(SelectionEntry(hid_.GetDeviceVer(i), hid_.GetDeviceName(i)));
      // Several matching mice: the user picks one, and the answer is checked below against
      // foundCount_.
      selectedRow_ = events_.AskDevice(entries, *this);
    }
    // A negative or too large row gives up: the counts are cleared and OnCancel runs the exit
    // sequence.
    if (selectedRow_ < 0 || selectedRow_ >= foundCount_) {
      selectedRow_ = 0;
      foundCount_ = 0;
      OnCancel();
      return;
    }
    std::uint16_t version = hid_.GetDeviceVer(selectedRow_);
    // Only the two known type versions change the tessel's device type; any other version keeps
    // the type it had.
    if (version == kDeviceType2001 || version == kDeviceType2002) tessel_.setDeviceType(version);
    const char16_t* path = hid_.GetDevice(selectedRow_);
    // Connected only when the path opens and the row's VID and PID are the supported mouse's;
    // otherwise the no-device screen follows below.
    if (path != nullptr && tessel_.OpenDevice(path) == 1 && hid_.GetDeviceVID(selectedRow_) == kSupportedMouse.vid &&
        hid_.GetDevicePID(selectedRow_) == kSupportedMouse.pid) {
      screenMode_ = kScreenLoading;
      PostOsd(OSD_DEVICE_FOUND, static_cast<std::intptr_t>(tessel_.deviceType()));
      connected_ = true;
      sessionReady_ = false;
      LoadAll();
      return;
    }
  } else {
    foundCount_ = 0;
  }
  connected_ = false;
  // ShowNoDevice is skipped when that screen is already shown, so ScreenChanged is not sent twice.
  if (screenMode_ != kScreenNoDevice) ShowNoDevice();
}

void DeviceSession::ShowNoDevice() {
  screenMode_ = kScreenNoDevice;
  events_.ScreenChanged();
}

void DeviceSession::OnSelectionOpened() {
  shownEntry_ = 0;
  // Row 0 is the first one shown; an empty path is set when row 0 has none.
  tessel_.SetDevicePath(hid_.GetDevice(0) ? hid_.GetDevice(0) : u"");
  engine_.Begin();
  // The indicator start here and the kTimerIndicator ticks in OnTimer keep sending indicator
  // commands to the shown mouse until OnSelectionClosed ends them.
  tessel_.SendCommand(kCmdIndicator, kIndicatorState, kIndicatorStart);
  windows_.SetTimer(window_, kTimerIndicator, kIndicatorTickMs);
}

void DeviceSession::OnSelectionChanged(int entry) {
  // The same, a negative or an out-of-table entry is ignored; otherwise the old mouse's indicator
  // is ended before the path moves to the new one.
  if (entry == shownEntry_ || entry < 0 || entry >= hid_.GetRecognizedDevices()) return;
  tessel_.SendCommand(kCmdIndicator, kIndicatorState, kIndicatorEnd);
  tessel_.SetDevicePath(hid_.GetDevice(entry));
  engine_.Begin();
  tessel_.SendCommand(kCmdIndicator, kIndicatorState, kIndicatorStart);
  shownEntry_ = entry;
}

void DeviceSession::OnSelectionClosed() {
  windows_.KillTimer(window_, kTimerIndicator);
  tessel_.SendCommand(kCmdIndicator, kIndicatorState, kIndicatorEnd);
}

void DeviceSession::EndSession() {
  busy_ = false;
  SetModified(false);
  StopSessionTimers();
  // Whatever runs or waits belonged to the mouse that went away; its unwritten cells stay pending.
  linkedQueue_.fill(-1);
  engine_.Abort();
  store_.SetDword(kConfigureHandle, 0xFFFFFFFFu);
  events_.EndPages();
  Unlock();
  if (screenMode_ == kScreenNoDevice) return;
  ShowNoDevice();
}

void DeviceSession::StopSessionTimers() {
  for (std::uint32_t id = kFirstSessionTimer; id <= kLastSessionTimer; ++id) windows_.KillTimer(window_, id);
}

void DeviceSession::StartTimer(std::uint32_t id, std::uint32_t ms) { windows_.SetTimer(window_, id, ms); }

void DeviceSession::PostOsd(std::uint32_t code, std::intptr_t value) { inform_.m_InformOSD(code, value); }

// ---- locking -----------------------------------------------------------------------------------

void DeviceSession::LockForWindow(int code) {
  // The routing code is kept on every screen, but the controls lock and the stored kCurrentDialog
  // change only on the full page; Unlock undoes both the same way.
  routingCode_ = code;
  busy_ = true;
  if (screenMode_ == kScreenFullPage) {
    controlsLocked_ = true;
    events_.LockChanged(true);
    store_.SetDword(kCurrentDialog, static_cast<std::uint32_t>(code));
  }
}

void DeviceSession::Unlock() {
  routingCode_ = kRouteMainWindow;
  busy_ = false;
  if (screenMode_ == kScreenFullPage) {
    controlsLocked_ = false;
    events_.LockChanged(false);
    store_.SetDword(kCurrentDialog, kRouteMainWindow);
  }
}

void DeviceSession::LockForSeries(bool controls) {
  if (controls) {
    LockForWindow(kRouteMainWindow);
  } else {
    // With controls false only busy_ is set: the routing code and the controls stay as they are.
    busy_ = true;
  }
}

void DeviceSession::UnlockAfterSeries(bool controls) {
  if (controls) {
    Unlock();
  } else {
    busy_ = false;
  }
}

void DeviceSession::SetModified(bool on) {
  modified_ = on;
  // While controls are locked the flag still changes but no ModifiedChanged is sent.
  if (!controlsLocked_) events_.ModifiedChanged(on);
}

// ---- full load ---------------------------------------------------------------------------------

int DeviceSession::LoadAll() {
  if (!connected_) {
    messages_.ShowMessage(kMsgNoMouse);
    return 0;
  }
  events_.ScreenChanged();  // the loading screen
  const auto& list = FullLoadList();
  // The whole load list is copied into the engine's list, which must hold at least as many
  // entries.
  std::copy(list.begin(), list.end(), engine_.List().begin());
  engine_.Begin();
  engine_.IndicatorStart();
  const int first = engine_.List()[0];
  std::uint8_t v = 0;
  // The first cell is read at once, so a mouse that does not answer fails here before any timed
  // series starts.
  if (tessel_.ReadByte(first, &v) == 1) {
    tessel_.MarkLoaded(first, v);
    CellSeries load;
    load.timer = kTimerLoad;
    load.lockControls = false;
    // Each cell read records its value as loaded; a failed read returns false to the engine.
    load.cell = [this](std::size_t, int address) {
      std::uint8_t value = 0;
      if (tessel_.ReadByte(address, &value) != 1) return false;
      tessel_.MarkLoaded(address, value);
      return true;
    };
    load.done = [this](bool ok) {
      if (ok) {
        FinishLoad();
        return;
      }
      // A failed load hides the window, drops queued work and ends the program.
      events_.WindowShown(false);
      messages_.ShowMessage(kMsgLoadConfigFailed);
      engine_.DropQueued();
      ExitSequence();
    };
    engine_.Start(std::move(load), list.size(), 1);
    return 1;
  }
  messages_.ShowMessage(kMsgLoadConfigFailed);
  engine_.IndicatorEnd();
  busy_ = false;
  // Not left invisible off the screen: back to the warning plate, and a new attempt in 5 s.
  connected_ = false;
  ShowNoDevice();
  StartTimer(kTimerReconnect, kReconnectDelayMs);
  return 0;
}

void DeviceSession::FinishLoad() {
  int present = 0, revision = 0;
  // imeFlag_ holds only when the revision query succeeds with a revision of 19 or more.
  imeFlag_ = tessel_.QueryRevision(&present, &revision) == 1 && revision >= 19;
  // The low three bits of the active-profile cell name the profile: 0x0D gives 5, and a number
  // above kMaxProfileIndex shows profile 0.
  int p = ActiveProfileCell() & 7;
  if (p > kMaxProfileIndex) p = 0;  // the cell stays as the mouse has it
  currentProfile_ = p;
  events_.ProfileChanged(kPartTabs | kPartButtons | kPartMode);
  ShowProfileName(p);
  PostOsd(OSD_SET_PROFILE, currentProfile_);
  sessionReady_ = true;
  SetModified(false);
  macroAssigned_.fill(false);
  // The full page replaces the loading screen only once; a reload already on it sends no
  // ScreenChanged.
  if (screenMode_ != kScreenFullPage) {
    screenMode_ = kScreenFullPage;
    events_.ScreenChanged();
  }
  events_.ProfileChanged(kPartPointer);
  // Work queued during the load, such as file loads and read-backs, runs only now.
  engine_.RunQueued();
}

// ---- profiles ----------------------------------------------------------------------------------

int DeviceSession::SelectProfile(int p) {
  const int v = SelectProfileCell(ActiveProfileCell(), p);
  // A negative value from SelectProfileCell ends the call with 0 and nothing sent.
  if (v < 0) return 0;
  // The write is skipped only when the cell is valid, clean and already holds v.
  if (!(tessel_.IsValid(kCellActiveProfile) && !tessel_.IsDirty(kCellActiveProfile) && ActiveProfileCell() == v)) {
    if (tessel_.WriteByte(kCellActiveProfile, static_cast<std::uint8_t>(v)) == 1)
      tessel_.MarkLoaded(kCellActiveProfile, v);
    else
      tessel_.SetCell(kCellActiveProfile, v);  // pending: the old value may no longer be the mouse's
  }
  // The select command goes out whether or not the cell needed writing.
  tessel_.SendCommand(kCmdSelectProfile, static_cast<std::uint8_t>(p), 0x00);
  return 1;
}

int DeviceSession::ShowProfile(int p, bool force) {
  if (!InProfileRange(p)) return 0;
  // Showing the current profile again does nothing unless forced.
  if (p == currentProfile_ && !force) return 0;
  currentProfile_ = p;
  events_.ProfileChanged(kPartTabs | kPartButtons | kPartMode);
  return 1;
}

int DeviceSession::ShowProfileName(int p) {
  if (!InProfileRange(p)) return 0;
  char16_t name[kNameMaxChars + 1] = {};
  // A name that cannot be read shows as kFactoryProfileName.
  if (!ReadProfileName(tessel_, p, name)) CopyText<char16_t>(name, kNameMaxChars + 1, kFactoryProfileName);
  CopyText<char16_t>(shownName_, kNameMaxChars + 1, name);
  events_.ProfileChanged(kPartName);
  return 1;
}

int DeviceSession::SetProfileName(int p, std::u16string_view text) {
  if (!InProfileRange(p) || text.empty()) return 0;
  WriteProfileName(tessel_, p, text);
  return 1;
}

void DeviceSession::FollowProfile(int p) {
  if (p < 0 || p >= OfferedProfiles() || p > kMaxProfileIndex || p == currentProfile_) return;
  // Only the shadow's cell changes, keeping its upper five bits: 0xA3 with p = 2 becomes 0xA2;
  // nothing is written to the mouse here.
  tessel_.SetCell(kCellActiveProfile, (ActiveProfileCell() & 0xF8) | p);
  ShowProfile(p, false);
  ShowProfileName(p);
  events_.ProfileChanged(kPartPointer);
}

void DeviceSession::OnProfileTab(int p) {
  if (modified_) {
    // Unapplied edits need the user's consent: declined, the tab does not switch; accepted, they
    // are applied first.
    if (!events_.AskApplyBeforeSwitch()) return;
    ApplyChanges();
  }
  SelectProfile(p);
  ShowProfile(p, false);
  PostOsd(OSD_DPI_STATE, static_cast<std::intptr_t>(ProfileChangeWord(currentProfile_)));
  ShowProfileName(currentProfile_);
  events_.ProfileChanged(kPartPointer);
}

void DeviceSession::AfterPage(int code, int pageProfile, bool ok) {
  // These pages may end on another profile; the main window follows it, and the LED page's OK also
  // redraws the mode part.
  switch (code) {
    case kRouteConfigure:
    case kRouteMacroEditor:
      FollowProfile(pageProfile);
      break;
    case kRouteLedPage:
      if (ok) events_.ProfileChanged(kPartMode);
      FollowProfile(pageProfile);
      break;
    default:
      break;
  }
}

// ---- reports of the other processes ------------------------------------------------------------

void DeviceSession::RecordOnMouse(int address, int value) {
  // An edit not yet applied wins over what the mouse reports: it is written with the next save.
  if (tessel_.IsDirty(address)) return;
  tessel_.MarkLoaded(address, value);
}

std::intptr_t DeviceSession::OnInformUi(std::uintptr_t code, std::intptr_t lParam) {
  // Reports before FinishLoad has run are refused with 0.
  if (!sessionReady_) return 0;
  const auto word = static_cast<std::uint32_t>(lParam);
  switch (code) {
    case UI_DPI_STATE: {
      if (busy_) return 1;
      // Bits 4-6 carry the profile and bits 0-1 the level; bit 2 set skips the report. Word 0x23
      // gives profile 2, level 3, and a cell of 0x5A becomes 0x5B.
      const int q = static_cast<int>((word >> 4) & 7);
      if (q > kMaxProfileIndex || (word & 4) != 0) return 1;
      if (q == currentProfile_) {
        const int cell = B(q) + kOffLevelAndRate;
        const int level = static_cast<int>(word & 7);
        if ((tessel_.Value(cell) & 7) != level) RecordOnMouse(cell, (tessel_.Value(cell) & 0xF8) | level);
      } else if (routingCode_ == kRouteMainWindow) {
        FollowProfile(q);
      }
      ShowProfileName(currentProfile_);
      return 1;
    }
    case UI_LAUNCH_APP:
      LaunchApp(lParam);
      return 1;
    case UI_LOCK:
    case UI_MODE:
      return 1;
    case UI_POLLING_RATE:
      if (!busy_) {
        const int cell = B(currentProfile_) + kOffLevelAndRate;
        // Word bits 0-1 go to cell bits 3-4 after clearing 0x18: word 2 sets 0x10.
        RecordOnMouse(cell, (tessel_.Value(cell) & ~0x18) | static_cast<int>((word & 3) << 3));
      }
      return 1;
    case UI_PROFILE_FILES_CHANGED:
      events_.ProfileFilesChanged();
      return 1;
    case UI_READ_PROFILE:
      // The handle in the word is where ReplyReadBack posts the result.
      replyWindow_ = HandleFromValue(static_cast<std::int32_t>(word));
      ReadBackProfile(currentProfile_);
      return 1;
    case UI_SET_PROFILE_NAME:
      if (InProfileRange(currentProfile_) && lParam != 0) {
        const auto* text = reinterpret_cast<const char16_t*>(lParam);
        // The text is read through the address in lParam, at most kNameTextMaxChars characters.
        LoadNamedProfileFile(currentProfile_, std::u16string_view(text, BoundedLength(text, kNameTextMaxChars)));
      }
      return 1;
    default:
      return 0;
  }
}

void DeviceSession::LaunchApp(std::intptr_t lParam) {
  // The low seven bits are profile * kButtonCount + button; the store's value is named
  // PF<profile>T<button + 1> AP.
  const int b = static_cast<int>(lParam & 0x7F);
  const int profile = b / kButtonCount, button = b % kButtonCount;
  if (profile > kMaxProfileIndex) return;
  std::u16string name = u"PF" + Ascii<char16_t>(std::to_string(profile)) + u"T" +
                        Ascii<char16_t>(std::to_string(button + 1)) + u" AP";
  char16_t path[kLaunchPathChars] = {};
  // No stored path, or an empty one, launches nothing.
  if (store_.GetString(name, path) != 1 || path[0] == u'\0') return;
  std::u16string_view program(path, BoundedLength(path, kLaunchPathChars));
  // A path that fills the whole buffer may have been cut: never start a shorter one.
  if (program.size() >= kLaunchPathChars - 1 || !files_.CanOpenForReading(program)) return;
  shell_.StartProcess(program);
}

// ---- write-back --------------------------------------------------------------------------------

bool DeviceSession::ProfilePending(int p) const {
  // A non-empty save list means the profile still has cells to save.
  std::array<std::uint16_t, kProfilePartSize + kSlotRegionSize> scratch{};
  return BuildProfileSaveList(tessel_, p, scratch) != 0;
}

void DeviceSession::ApplyChanges() {
  // Ignored while busy_ is set.
  if (busy_) return;
  if (!connected_) {
    // Nothing may reach a missing mouse: the apply command alone would stall for seconds.
    messages_.ShowMessage(kMsgNoMouse);
    return;
  }
  // SaveProfile returns 1 only for a started timed series, whose done applies; a small list
  // written at once, an empty list or a failure leave the apply to this call.
  const bool timed = SaveProfile() == 1;
  if (!timed) {
    PostOsd(OSD_SET_PROFILE, currentProfile_);
    tessel_.Apply();
  }
  // A profile file saved with result 1 starts reloading the profiles that share its name.
  if (profiles_.SaveIntoFile(currentProfile_, macroAssigned_) == 1) StartLinkedChain();
  // A timed save decides at its end; a write that failed leaves the edits to apply again.
  SetModified(timed ? false : ProfilePending(currentProfile_));
}

int DeviceSession::SaveProfile() {
  if (!connected_) {
    messages_.ShowMessage(kMsgNoMouse);
    return 0;
  }
  // No save while a series owns the list; ApplyChanges then applies at once.
  if (engine_.Running()) return 0;
  const std::size_t count = BuildProfileSaveList(tessel_, currentProfile_, engine_.List());
  if (count == 0) return 0;
  // Below kTimedSeriesThreshold cells the list is written here, with a pause of kCellPauseMs after
  // each cell.
  if (count < kTimedSeriesThreshold) {
    if (!WriteListAtOnce(count)) messages_.ShowMessage(kMsgSaveConfigFailed);
    return 0;
  }
  engine_.Begin();
  engine_.IndicatorStart();
  // The first cell is flushed at once, so a failing mouse stops before the timer series.
  if (tessel_.FlushCell(engine_.List()[0]) == 1) {
    CellSeries save = WriteSeries(kTimerSave);
    save.failed = [this] {
      messages_.ShowMessage(kMsgSaveConfigFailed);
      // modified_ is set directly here, without the ModifiedChanged event SetModified would send.
      modified_ = ProfilePending(currentProfile_);
    };
    save.done = [this](bool) {
      PostOsd(OSD_SET_PROFILE, currentProfile_);
      tessel_.Apply();
    };
    engine_.Start(std::move(save), count, 1);
    return 1;
  }
  engine_.IndicatorEnd();
  messages_.ShowMessage(kMsgSaveConfigFailed);
  Unlock();
  return 0;
}

bool DeviceSession::CellAddressUsable(int address) const {
  // An address is usable only inside both the device's memory size and kLastCell.
  return address >= 0 && static_cast<std::uint32_t>(address) < tessel_.memorySize() && address <= kLastCell;
}

bool DeviceSession::WriteListAtOnce(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!WritePendingCell(engine_.List()[i])) return false;
    clock_.Sleep(kCellPauseMs);
  }
  return true;
}

bool DeviceSession::WritePendingCell(int address) {
  if (!CellAddressUsable(address)) return false;
  // A cell with nothing pending counts as written without a transfer.
  if (!tessel_.IsDirty(address)) return true;
  if (tessel_.WriteByte(address, static_cast<std::uint8_t>(tessel_.Value(address))) != 1) return false;
  // Marked written only after the mouse took the byte, so a failed write leaves it pending.
  tessel_.MarkWritten(address);
  return true;
}

CellSeries DeviceSession::WriteSeries(std::uint32_t timer) {
  CellSeries series;
  series.timer = timer;
  series.cell = [this](std::size_t, int address) { return WritePendingCell(address); };
  series.failed = [this] { messages_.ShowMessage(kMsgSaveConfigFailed); };
  return series;
}

int DeviceSession::PopLinked() {
  // The queue shifts left and fills its end with -1, the empty mark: [3, 5, -1] returns 3 and
  // leaves [5, -1, -1].
  const int q = linkedQueue_[0];
  std::copy(linkedQueue_.begin() + 1, linkedQueue_.end(), linkedQueue_.begin());
  linkedQueue_.back() = -1;
  return q;
}

void DeviceSession::StartLinkedChain() {
  linkedQueue_.fill(-1);
  // A profile with the factory name is never chained.
  if (std::u16string_view(shownName_) == kFactoryProfileName) return;
  std::size_t n = 0;
  // Profiles beyond the queue's size are dropped.
  for (int q : profiles_.ProfilesSharingName(currentProfile_))
    if (n < linkedQueue_.size()) linkedQueue_[n++] = q;
  if (n == 0) return;
  // The save series owns the transfer list until it ends; the reload follows it.
  if (engine_.Running()) {
    engine_.Enqueue([this] {
      if (linkedQueue_[0] != -1) LoadProfileFile(PopLinked(), false);
    });
    return;
  }
  LoadProfileFile(PopLinked(), false);
}

int DeviceSession::ResetProfile(int p, int kind) {
  if (!connected_) {
    messages_.ShowMessage(kMsgNoMouse);
    return 0;
  }
  if (engine_.Running()) return 0;  // the running transfer owns the list
  resetKind_ = kind;
  // No count from ResetToFactory is treated as nothing to write.
  const std::size_t count = profiles_.ResetToFactory(p, connected_, engine_.List()).value_or(0);
  if (count == 0) return 0;
  if (count < kTimedSeriesThreshold) {
    // FinishReset runs whether or not every cell was written.
    WriteListAtOnce(count);
    FinishReset();
    return 0;
  }
  engine_.Begin();
  engine_.IndicatorStart();
  // The first cell is written at once; if that fails the indicator ends and no series starts.
  if (!WritePendingCell(engine_.List()[0])) {
    engine_.IndicatorEnd();
    messages_.ShowMessage(kMsgSaveConfigFailed);
    return 0;
  }
  CellSeries reset = WriteSeries(kTimerReset);
  reset.done = [this](bool) { FinishReset(); };
  engine_.Start(std::move(reset), count, 1);
  return 1;
}

void DeviceSession::FinishReset() {
  // resetKind_ 1 redraws buttons and mode; any other kind reshows the whole profile.
  if (resetKind_ == 1) {
    PostOsd(OSD_SET_PROFILE, currentProfile_);
    events_.ProfileChanged(kPartButtons | kPartMode);
    ShowProfileName(currentProfile_);
  } else {
    ShowProfile(currentProfile_, true);
    ShowProfileName(currentProfile_);
  }
  tessel_.Apply();
}

int DeviceSession::LoadProfileFile(int p, bool withName) {
  if (!connected_) {
    messages_.ShowMessage(kMsgNoMouse);
    return 0;
  }
  if (!InProfileRange(p)) return 0;
  // While a series runs, the load is queued to run later with the same arguments; 1 means it was
  // queued.
  if (engine_.Running()) return engine_.Enqueue([this, p, withName] { LoadProfileFile(p, withName); }) ? 1 : 0;
  std::u16string name = profiles_.ProfileName(p);
  // A profile with no file name has nothing to load.
  if (name.empty()) return 0;
  auto count = profiles_.LoadIntoProfile(p, name, withName, engine_.List());
  if (!count || *count == 0) return 0;
  engine_.Begin();
  engine_.IndicatorStart();
  // With the name it is a file load that reshows the profile at its end; without it, a linked
  // reload that pops the next queued profile or, at the last, applies.
  CellSeries load = WriteSeries(withName ? kTimerFileLoad : kTimerLinkedReload);
  if (withName) {
    load.done = [this](bool) {
      ShowProfile(currentProfile_, true);
      ShowProfileName(currentProfile_);
      tessel_.Apply();
    };
  } else {
    load.done = [this](bool) {
      // -1 at the head means the chain has run out: the last reload applies.
      if (linkedQueue_[0] == -1) {
        tessel_.Apply();
      } else {
        LoadProfileFile(PopLinked(), false);
      }
    };
  }
  engine_.Start(std::move(load), *count);
  return 1;
}

int DeviceSession::LoadNamedProfileFile(int p, std::u16string_view name) {
  if (!InProfileRange(p)) return 0;
  std::array<MemoryCell, kNameSize> before{};
  // The name cells are copied before the rename so a load that starts nothing can put them back.
  for (int c = 0; c < kNameSize; ++c) before[static_cast<std::size_t>(c)] = tessel_.Shadow()[static_cast<std::size_t>(N(p) + c)];
  if (SetProfileName(p, name) == 0) return 0;
  if (LoadProfileFile(p, true) == 1) return 1;
  // Nothing was loaded (the load said why): the profile keeps its old name.
  for (int c = 0; c < kNameSize; ++c) RestoreShadowCell(tessel_, N(p) + c, before[static_cast<std::size_t>(c)]);
  return 0;
}

// ---- read-back ---------------------------------------------------------------------------------

int DeviceSession::ReadBackProfile(int p) {
  if (!connected_ || !InProfileRange(p)) {
    messages_.ShowMessage(kMsgNoMouse);
    ReplyReadBack(0);
    return 0;
  }
  if (engine_.Running()) return engine_.Enqueue([this, p] { ReadBackProfile(p); }) ? 1 : 0;
  // The header block of profile p fills the start of the list.
  for (int i = 0; i < kHeaderBlockSize; ++i) engine_.List()[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(H(p) + i);
  // readBackProfile_ lets next find the profile once the headers are read.
  readBackProfile_ = p;
  engine_.Begin();
  engine_.IndicatorStart();
  CellSeries read;
  read.timer = kTimerReadHeaders;
  read.lockControls = false;
  read.cell = [this](std::size_t, int address) {
    std::uint8_t v = 0;
    if (tessel_.ReadByte(address, &v) != 1) return false;
    RecordOnMouse(address, v);
    return true;
  };
  read.failed = [this] { messages_.ShowMessage(kMsgLoadConfigFailed); };
  read.next = [this] {
    // Only the header series goes on to the bodies, so the bodies series ends without another
    // step.
    if (engine_.RunningTimer() != kTimerReadHeaders) return false;
    // The macro bodies, as long as the headers just read say; a slot holds 256 cells at most.
    const int h = H(readBackProfile_);
    std::size_t count = 0;
    for (int i = 0; i < kButtonCount; ++i) {
      // Each button's four-cell header gives its macro length from its first and fourth cells.
      int n = MacroLength(static_cast<std::uint8_t>(tessel_.Value(h + 4 * i)),
                          static_cast<std::uint8_t>(tessel_.Value(h + 4 * i + 3)));
      n = std::min(n, kSlotSize);
      const int slot = M(readBackProfile_) + kSlotSize * i;
      for (int c = 0; c < n; ++c) engine_.List()[count++] = static_cast<std::uint16_t>(slot + c);
    }
    // No macro bodies: the read-back ends after the headers.
    if (count == 0) return false;
    engine_.GoOn(kTimerReadBodies, count);
    return true;
  };
  read.done = [this](bool ok) { ReplyReadBack(ok ? 1 : 0); };
  engine_.Start(std::move(read), kHeaderBlockSize);
  return 1;
}

void DeviceSession::ReplyReadBack(int result) {
  const std::int32_t value = static_cast<std::int32_t>(ValueFromHandle(replyWindow_));
  // Posted only to a handle HandleUsable accepts; the early failure in ReadBackProfile replies the
  // same way, with 0.
  if (!HandleUsable(value)) return;
  windows_.Post(replyWindow_, WM_INFORM_UI, UI_READ_PROFILE, result);
}

}  // namespace halvard
