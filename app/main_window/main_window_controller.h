// The main window's decisions: every control command, key, timer, device notice and posted word
// of the window goes here, and the controller drives the session, the button assignment, the
// pages and the prompt, and tells the view what to show. The window (main_frame_win32.cpp) only
// translates messages into these calls and paints.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window/button_assign.h"
#include "app/main_window/main_page.h"
#include "app/main_window/main_window_view.h"
#include "app/session/session.h"
#include "platform/system_settings.h"

namespace halvard {

inline constexpr int kPictureNoDevice = 121;
inline constexpr int kPictureFullPage = 124;
// The title strip of the full page, by which the window is dragged; the warning plate drags
// anywhere.
inline constexpr int kTitleStripHeight = 144;
// The platform's application-exit command.
inline constexpr int kIdAppExit = 57665;

// Tab pictures by shown profile: rows are the tabs I to V, columns the shown profile.
inline constexpr int kTabPictures[kProfileCount][kProfileCount] = {
    {612, 614, 614, 614, 614}, {620, 616, 618, 618, 618}, {626, 626, 622, 624, 624},
    {632, 632, 632, 628, 630}, {636, 636, 636, 636, 634},
};

// How the program was started, as the window needs it.
struct MainWindowOptions {
  bool automation = false;  // "/Automation": hidden until asked to show, no indicator commands
  // The help document of the language in use.
  std::u16string helpDocument;
  // The language file replaced the English texts: the left-button warning comes as a message,
  // since the picture's English would not match.
  bool leftButtonAsMessage = false;
};

struct MainWindowDeps {
  CHidClient& hid;
  CIcTessel& tessel;
  RegistryStore& store;
  ProfileFiles& profiles;
  WindowServices& windows;
  Clock& clock;
  MessageService& messages;
  FileSeam& files;
  ShellSeam& shell;
  SystemSettings& system;
  MainWindowView& view;
  Hwnd window;
  // After a mouse was connected by the start or a show request (the device description fix-up).
  std::function<void()> connected;
};

class MainWindowController : private SessionEvents, private AssignView {
 public:
  MainWindowController(MainWindowDeps deps, MainWindowOptions options);

  // The window's controls exist: their first states, the profile list, then the session.
  void Start();

  // Window input.
  void OnCommand(int id);
  // The profile list's selection changed to `position`, or it closed up.
  void OnProfileListChoice(int position);
  void OnProfileListClosed();
  void OnTimer(std::uint32_t id);
  void OnDeviceChange(std::uint32_t event);
  std::intptr_t OnInformUi(std::uintptr_t code, std::intptr_t lParam);
  // The plate reached another hot spot.
  void OnKeyStatus(int button);
  // The show command of another instance or the monitor.
  void OnShowRequest();
  // Escape, WM_CLOSE (also from the monitor's Exit).
  void OnClose();
  // The pointer moved over the window's own ground (off the hot spots).
  void OnPointerOverGround();
  // Whether a point of the window (client coordinates) drags it.
  bool DragsWindow(int x, int y) const;
  // A hidden start stays hidden until its first show request, whatever shows the window.
  bool MayShow() const { return !session_.hiddenStart; }

  DeviceSession& Session() { return session_; }
  ButtonAssignment& Assignment() { return assign_; }
  int shownScreen() const { return shownScreen_; }
  bool battleShown() const { return battleShown_; }
  const std::vector<std::u16string>& profileEntries() const { return profileEntries_; }

 private:
  // SessionEvents
  void ScreenChanged() override;
  void WindowShown(bool shown) override;
  void ProfileChanged(unsigned parts) override;
  void LockChanged(bool locked) override;
  void ModifiedChanged(bool on) override;
  void PopupChanged(bool shown) override;
  void ProfileFilesChanged() override;
  int AskDevice(const std::vector<std::u16string>& entries, DeviceSelectionEvents& events) override;
  bool AskApplyBeforeSwitch() override;
  void EndPages() override;
  void EndProgram() override;

  // AssignView
  void RefuseNoLeftButton() override;
  std::optional<int> AskSingleFunction(int currentRow) override;
  std::optional<MacroAnswer> AskMacro(std::u16string_view path, int choice, int count) override;
  std::optional<std::u16string> AskApplication(std::u16string_view storedPath) override;
  void SetButtonLabel(int button, int category, std::u16string_view text, bool select) override;
  void ShowSelectedButton(int previous, int button) override;
  void EnableCategoryButtons(bool assign, bool factory, bool videos) override;

  PromptAnswer Ask(int kind, int value = 0, int choice = -1, std::u16string macroPath = {});
  void ShowPageControls(bool shown);
  void EnablePageControls(bool enabled, bool applyAndOk);
  void EnableApplyAndOk(bool enabled);
  void ShowTabs(int profile);
  void ShowModePictures();
  void FillProfileList(std::vector<std::u16string> entries);
  void AfterConnect();
  void OnPageButton(int id);
  void OnLedMode(bool battle);
  void OnReset();
  void OnHelp();
  void OnHideCommand(bool ok);

  MainWindowDeps d_;
  MainWindowOptions options_;
  DeviceSession session_;
  ButtonAssignment assign_;
  int shownScreen_ = kScreenNone;
  std::array<int, kProfileCount> tabPicture_{-1, -1, -1, -1, -1};
  bool battleShown_ = false;
  std::vector<std::u16string> profileEntries_;
};

}  // namespace halvard
