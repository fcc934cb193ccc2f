// What the main window's controller asks of the window: pictures, controls and the popup shown,
// the modal dialogs it runs. Every decision is the controller's; the view only shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/main_window/key_status.h"
#include "app/session/session.h"
#include "app/shared/page.h"
#include "app/shared/prompt_model.h"

namespace halvard {

class MainWindowView {
 public:
  virtual ~MainWindowView() = default;

  // The window: the screen's picture as its ground and outline, centred with its size.
  virtual void ShowScreenPicture(int picture) = 0;
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  virtual void RestoreAndShow() = 0;
  // (-100, -100), one pixel: out of sight while the mouse loads.
  virtual void MoveOffScreen() = 0;

  // Controls by id: shown, enabled (redrawn), and the pictures they show.
  virtual void ShowControl(int id, bool shown) = 0;
  virtual void EnableControl(int id, bool enabled) = 0;
  virtual void RedrawControl(int id) = 0;
  // A four-frame hover button's picture.
  virtual void SetButtonPicture(int id, int picture) = 0;
  // A tab's picture; `top` puts it over its neighbours.
  virtual void SetTabPicture(int tab, int picture, bool top) = 0;
  virtual void RaiseTab(int tab) = 0;
  virtual void SetProfileCaption(std::u16string_view name) = 0;
  // Hot spot i lit (selected) or not.
  virtual void LightHotSpot(int i, bool lit) = 0;
  // The key-status plate: its model, and drawing it again after a change.
  virtual CUiKeyStatus& Plate() = 0;
  virtual void ShowPlate() = 0;

  // The profile list (drops down under the profile button).
  virtual void FillProfileList(const std::vector<std::u16string>& entries) = 0;
  virtual void DropProfileList() = 0;
  virtual void CloseProfileList() = 0;

  virtual void ShowPopup() = 0;
  virtual void HidePopup() = 0;

  // Modal dialogs over the window: the prompt, the device choice, the pages.
  virtual PromptSeam& Prompt() = 0;
  virtual int RunDeviceSelection(const std::vector<std::u16string>& entries, DeviceSelectionEvents& events) = 0;
  // `code` is the page's routing code; `defaultName`: the shown profile is named "Default".
  virtual PageOutcome RunPage(int code, int profile, bool defaultName) = 0;
  // Ends the open page as by Cancel and closes the prompt; closes both and the window.
  virtual void EndPages() = 0;
  virtual void EndProgram() = 0;

  // The platform's own folder of programs, where the application chooser starts.
  virtual std::u16string ProgramFilesFolder() = 0;
};

}  // namespace halvard
