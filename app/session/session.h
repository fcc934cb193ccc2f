// The main window's device session: finding and loading the mouse, following what the mouse
// changes by itself, writing edits back, resetting, loading profile files and reading a profile
// back. Every decision lives here; the window only shows what the session asks through its view
// and hands it window messages and timer ticks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/session/transfer_engine.h"
#include "device/hid_client.h"
#include "device/ic_tessel.h"
#include "device/memory_map.h"
#include "ipc/inform.h"
#include "platform/clock.h"
#include "platform/file_seam.h"
#include "platform/message_service.h"
#include "platform/shell.h"
#include "platform/window_services.h"
#include "profile/active_profile.h"
#include "store/profile_file.h"
#include "store/registry_store.h"

namespace halvard {

// Window timers of the session; the session end and the exit stop 2304-2319 at once.
enum SessionTimer : std::uint32_t {
  kTimerLoad = 2304,
  kTimerSave = 2305,
  kTimerIndicator = 2306,
  kTimerReset = 2309,
  kTimerMacroWrite = 2310,
  kTimerReconnect = 2314,
  kTimerReadHeaders = 2316,
  kTimerReadBodies = 2317,
  kTimerFileLoad = 2318,
  kTimerLinkedReload = 2319,
};
inline constexpr std::uint32_t kFirstSessionTimer = 2304;
inline constexpr std::uint32_t kLastSessionTimer = 2319;
inline constexpr std::uint32_t kIndicatorTickMs = 300;
inline constexpr std::uint32_t kReconnectDelayMs = 5000;

// Picture shown, by the window's screen mode.
enum ScreenMode : std::int32_t {
  kScreenLoading = -1,
  kScreenNoDevice = 0,
  kScreenFullPage = 3,
  kScreenNone = 4,
};

// Device notices of the platform.
inline constexpr std::uint32_t kDeviceArrival = 0x8000;
inline constexpr std::uint32_t kDeviceRemoveComplete = 0x8004;

// What the device selection dialog tells the session while it runs.
class DeviceSelectionEvents {
 public:
  virtual ~DeviceSelectionEvents() = default;
  virtual void OnSelectionOpened() = 0;
  virtual void OnSelectionChanged(int entry) = 0;
  virtual void OnSelectionClosed() = 0;
};

// Parts of the current profile the window shows again.
enum ProfilePart : unsigned {
  kPartTabs = 1,     // the tabs, with the current one on top
  kPartButtons = 2,  // no button selected, every label read again
  kPartMode = 4,     // the LED mode buttons
  kPartName = 8,     // the profile's name (shownName)
  kPartPointer = 16  // the profile's pointer settings put in force
};

// What the session tells the window it runs in; the window reads the rest from the session.
class SessionEvents {
 public:
  virtual ~SessionEvents() = default;
  // screenMode() changed: the loading screen keeps the window out of sight, the warning plate and
  // the full page show it (a hidden start not before its first show request).
  virtual void ScreenChanged() = 0;
  // A failed load hides the window; a show request restores it and brings it to the front.
  virtual void WindowShown(bool shown) = 0;
  // Parts of currentProfile() to show again (ProfilePart bits).
  virtual void ProfileChanged(unsigned parts) = 0;
  // On the full page only: a lock switched the page controls off, or its end on again (APPLY and
  // OK only when modified).
  virtual void LockChanged(bool locked) = 0;
  // The modified mark, while the controls are not locked: APPLY and OK follow it.
  virtual void ModifiedChanged(bool on) = 0;
  virtual void PopupChanged(bool shown) = 0;
  // The set of profile files changed (the profile list is filled again).
  virtual void ProfileFilesChanged() = 0;
  // Modal; the chosen entry, or -1 when cancelled.
  virtual int AskDevice(const std::vector<std::u16string>& entries, DeviceSelectionEvents& events) = 0;
  // The save offered before another profile is shown (prompt kind 353); true for OK.
  virtual bool AskApplyBeforeSwitch() = 0;
  // Ends the configuration and LED pages, cancels the macro editor and the prompt.
  virtual void EndPages() = 0;
  // Closes every page and the prompt, and ends the window's modal loop.
  virtual void EndProgram() = 0;
};

struct SessionDeps {
  CHidClient& hid;
  CIcTessel& tessel;
  RegistryStore& store;
  ProfileFiles& profiles;
  WindowServices& windows;
  Clock& clock;
  MessageService& messages;
  FileSeam& files;
  ShellSeam& shell;
  SessionEvents& events;
  Hwnd window;  // the main window: timers, notifications
};

class DeviceSession : private DeviceSelectionEvents, private SeriesHost {
 public:
  explicit DeviceSession(SessionDeps deps);

  // Start-up flags.
  bool automationMode = false;
  bool hiddenStart = false;

  // Window life.
  // After the window's own set-up; true when a mouse was connected (the device description
  // fix-up follows then).
  bool Initialise();
  void OnDeviceChange(std::uint32_t event);
  void OnTimer(std::uint32_t id);
  std::intptr_t OnInformUi(std::uintptr_t code, std::intptr_t lParam);
  // True when the request connected a hidden start's first mouse.
  bool OnShowRequest();
  void OnCancel();
  void ExitSequence();

  // Session operations.
  void Connect();
  void EndSession();
  int LoadAll();
  void FinishLoad();
  int SelectProfile(int p);
  int ShowProfile(int p, bool force);
  void FollowProfile(int p);
  int ShowProfileName(int p);
  int SetProfileName(int p, std::u16string_view text);
  void LockForWindow(int code);
  void Unlock();
  void SetModified(bool on);
  void OnProfileTab(int p);
  // After a page closed on `pageProfile` (the pages' own endings are theirs).
  void AfterPage(int code, int pageProfile, bool ok);

  // Write-back and read-back.
  void ApplyChanges();
  int SaveProfile();
  int ResetProfile(int p, int kind);
  void FinishReset();
  int LoadProfileFile(int p, bool withName);
  // The profile list's and the profile manager's load: p takes the name, then the file of that
  // name; when the load cannot start, p keeps its old name.
  int LoadNamedProfileFile(int p, std::u16string_view name);
  int ReadBackProfile(int p);

  // State, read by the window and the pages.
  bool connected() const { return connected_; }
  bool busy() const { return busy_; }
  bool sessionReady() const { return sessionReady_; }
  bool modified() const { return modified_; }
  int foundCount() const { return foundCount_; }
  int selectedRow() const { return selectedRow_; }
  int currentProfile() const { return currentProfile_; }
  int routingCode() const { return routingCode_; }
  int screenMode() const { return screenMode_; }
  const char16_t* shownName() const { return shownName_; }
  // From the revision query after a load: the firmware knows the IME key.
  bool imeFlag() const { return imeFlag_; }
  bool controlsLocked() const { return controlsLocked_; }
  bool transferRunning() const { return engine_.Running(); }
  std::array<bool, kButtonCount>& macroAssigned() { return macroAssigned_; }
  const std::array<int, kProfileCount>& linkedQueue() const { return linkedQueue_; }
  // Jobs waiting for the running transfer to end.
  std::size_t QueuedJobs() const { return engine_.Queued(); }
  // The timed transfers of the session and of the button assignment.
  TransferEngine& Engine() { return engine_; }

 private:
  void OnSelectionOpened() override;
  void OnSelectionChanged(int entry) override;
  void OnSelectionClosed() override;

  // SeriesHost
  void ShowPopup() override { events_.PopupChanged(true); }
  void HidePopup() override { events_.PopupChanged(false); }
  void LockForSeries(bool controls) override;
  void UnlockAfterSeries(bool controls) override;
  bool AutomationMode() const override { return automationMode; }
  bool MayStartJobs() const override { return connected_; }

  int BuildTable();
  void StopSessionTimers();
  void StartTimer(std::uint32_t id, std::uint32_t ms = kCellTickMs);
  void PostOsd(std::uint32_t code, std::intptr_t value);
  void ShowNoDevice();
  void RecordOnMouse(int address, int value);
  // The first `count` cells of the list, at once, 10 ms apart.
  bool WriteListAtOnce(std::size_t count);
  // A pending cell to the mouse (a cell not pending is already there).
  bool WritePendingCell(int address);
  // A series writing the list's pending cells on `timer`, with message 6 on a failure.
  CellSeries WriteSeries(std::uint32_t timer);
  bool CellAddressUsable(int address) const;
  bool ProfilePending(int p) const;
  int PopLinked();
  void ReplyReadBack(int result);
  void StartLinkedChain();
  void LaunchApp(std::intptr_t lParam);
  int ActiveProfileCell() const { return tessel_.Value(kCellActiveProfile); }
  int OfferedProfiles() const { return halvard::OfferedProfiles(ActiveProfileCell()); }

  CHidClient& hid_;
  CIcTessel& tessel_;
  RegistryStore& store_;
  ProfileFiles& profiles_;
  WindowServices& windows_;
  Clock& clock_;
  MessageService& messages_;
  FileSeam& files_;
  ShellSeam& shell_;
  SessionEvents& events_;
  Hwnd window_;
  InformSender inform_;
  TransferEngine engine_;

  bool connected_ = false;
  bool busy_ = false;
  bool sessionReady_ = false;
  bool modified_ = false;
  bool controlsLocked_ = false;
  bool imeFlag_ = false;
  std::int32_t foundCount_ = 0;
  std::int32_t selectedRow_ = 0;
  std::int32_t currentProfile_ = 0;
  char16_t shownName_[kNameMaxChars + 1] = {};
  std::int32_t routingCode_ = 0;
  std::int32_t screenMode_ = kScreenNone;
  std::int32_t readBackProfile_ = 0;
  Hwnd replyWindow_ = nullptr;
  std::int32_t resetKind_ = 1;
  std::array<int, kProfileCount> linkedQueue_{-1, -1, -1, -1, -1};
  std::array<bool, kButtonCount> macroAssigned_{};
  int shownEntry_ = 0;  // device selection dialog
};

}  // namespace halvard
