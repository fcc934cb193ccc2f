// CMainFrameDlg: the main program's one window (template 741), the view of the main window's
// controller. Handed the system seams and the device link by the program's start, it owns the
// prompt, the popup and the controller, turns window messages into controller calls and shows
// what the controller asks.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "app/main_window/key_status_win32.h"
#include "app/main_window/main_window_controller.h"
#include "app/main_window/main_window_layout.h"
#include "app/shared/pages_win32.h"
#include "app/shared/messages.h"
#include "app/shared/progress_win32.h"
#include "app/shared/prompt_win32.h"
#include "app/skin/controls_win32.h"
#include "app/skin/more_controls_win32.h"
#include "device/hid_client.h"
#include "device/ic_tessel.h"
#include "platform/clock_win32.h"
#include "platform/file_seam_win32.h"
#include "platform/message_box_win32.h"
#include "platform/registry_seam_win32.h"
#include "platform/shell_win32.h"
#include "platform/system_settings_win32.h"
#include "platform/window_services_win32.h"
#include "store/profile_file.h"
#include "store/registry_store.h"

namespace halvard {

class ImageHid;

inline constexpr int kMainTemplate = 741;
// Simulation only: how often the image files are looked at for plugged and unplugged mice.
inline constexpr UINT kTimerSimulatedNotices = 2400;
inline constexpr UINT kSimulatedNoticeMs = 250;
inline constexpr int kSelectTemplate = 742;
inline constexpr int kSelectList = 1000;

// What the program's start hands the window.
struct MainFrameDeps {
  RegistryStore& store;
  FileSeam& files;
  Clock& clock;
  WindowServices& windows;
  MessageBoxSeam& box;
  ShellSeam& shell;
  SystemSettings& system;
  CHidClient& client;
  CIcTessel& tessel;
  // Simulation mode's mice, whose plugging is looked at on a timer; nullptr for the real mouse.
  ImageHid* simulated;
  const LanguageSelection& language;
  MainWindowOptions options;
  // After a mouse was connected (the device description fix-up).
  std::function<void()> connected;
};

class CMainFrameDlg : private MainWindowView {
 public:
  explicit CMainFrameDlg(MainFrameDeps deps);
  ~CMainFrameDlg() override;

  // The modal loop; returns when the program ends.
  INT_PTR Run();

  HWND hwnd() const { return hwnd_; }

 private:
  static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  INT_PTR Handle(UINT msg, WPARAM wp, LPARAM lp);
  void OnInitDialog();
  void BuildControls();
  // Every control by identifier.
  HWND ControlWindow(int id);
  SkinWindow* Control(int id);

  // MainWindowView
  void ShowScreenPicture(int picture) override;
  void ShowWindow() override;
  void HideWindow() override;
  void RestoreAndShow() override;
  void MoveOffScreen() override;
  void ShowControl(int id, bool shown) override;
  void EnableControl(int id, bool enabled) override;
  void RedrawControl(int id) override;
  void SetButtonPicture(int id, int picture) override;
  void SetTabPicture(int tab, int picture, bool top) override;
  void RaiseTab(int tab) override;
  void SetProfileCaption(std::u16string_view name) override;
  void LightHotSpot(int i, bool lit) override;
  CUiKeyStatus& Plate() override { return plate_.Model(); }
  void ShowPlate() override { plate_.Show(); }
  void FillProfileList(const std::vector<std::u16string>& entries) override;
  void DropProfileList() override;
  void CloseProfileList() override;
  void ShowPopup() override;
  void HidePopup() override;
  PromptSeam& Prompt() override { return prompt_; }
  int RunDeviceSelection(const std::vector<std::u16string>& entries, DeviceSelectionEvents& events) override;
  PageOutcome RunPage(int code, int profile, bool defaultName) override;
  void EndPages() override;
  void EndProgram() override;
  std::u16string ProgramFilesFolder() override;

  MainFrameDeps d_;
  CSkinDlg prompt_{d_.files};
  std::unique_ptr<PromptMessages> messages_;
  std::unique_ptr<ProfileFiles> profiles_;
  std::unique_ptr<MainWindowController> controller_;
  COsdProgress popup_;
  bool popupTimerResolution_ = false;

  HWND hwnd_ = nullptr;
  Bitmap screenPicture_;
  SIZE noDeviceSize_{}, fullPageSize_{};
  CWndShadow shadow_;
  bool shadowAttached_ = false;
  std::array<Font, kFontCount> fonts_;
  // Every hover button by its place in HoverButtonSpecs().
  std::array<CHoverButtonEx, 16> hover_;
  CHoverButtonEx2 profileButton_;
  std::array<CxSkinButton, kProfileCount> tabs_;
  // 1009, 1012, 1011, 1010.
  std::array<CxSkinButton, 4> pages_;
  CUiKeyStatusWnd plate_;
  std::array<CUiKeyIndexWnd, kButtonCount> hotSpots_;
  CColorCombox profileList_;
  std::unique_ptr<PageContext> pages_ctx_;
};

}  // namespace halvard
