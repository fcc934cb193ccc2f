// The world a device session lives in, for tests and benchmarks: every seam in memory, the
// simulated HID (mice are added by the user), and a view that shows nothing.
#pragma once

#include <memory>
#include <string>

#include "app/main_window/button_assign.h"
#include "app/shared/messages.h"
#include "app/session/session.h"
#include "device/simulated_hid.h"
#include "platform/registry_memory.h"

namespace halvard {

class NullSessionView : public SessionEvents {
 public:
  explicit NullSessionView(const DeviceSession* session = nullptr) : session_(session) {}
  void Attach(const DeviceSession& session) { session_ = &session; }
  void ScreenChanged() override {}
  void WindowShown(bool) override {}
  void ProfileChanged(unsigned parts) override {
    if ((parts & kPartName) != 0 && session_ != nullptr) name = session_->shownName();
  }
  void LockChanged(bool locked) override {
    if (!locked && session_ != nullptr) applyEnabled = session_->modified();
  }
  void ModifiedChanged(bool on) override { applyEnabled = on; }
  void PopupChanged(bool shown) override { popup = shown; }
  void ProfileFilesChanged() override {}
  int AskDevice(const std::vector<std::u16string>&, DeviceSelectionEvents&) override { return 0; }
  bool AskApplyBeforeSwitch() override { return false; }
  void EndPages() override {}
  void EndProgram() override {}
  std::u16string name;
  bool applyEnabled = false;
  bool popup = false;

 private:
  const DeviceSession* session_ = nullptr;
};

// The button assignment's view answering the macro prompt with `macro`, every other prompt with
// nothing, and showing nothing.
class MacroPromptAnswers : public AssignView {
 public:
  void RefuseNoLeftButton() override {}
  std::optional<int> AskSingleFunction(int) override { return std::nullopt; }
  std::optional<MacroAnswer> AskMacro(std::u16string_view, int, int) override { return macro; }
  std::optional<std::u16string> AskApplication(std::u16string_view) override { return std::nullopt; }
  void SetButtonLabel(int, int, std::u16string_view, bool) override {}
  void ShowSelectedButton(int, int) override {}
  void EnableCategoryButtons(bool, bool, bool) override {}
  std::optional<MacroAnswer> macro;
};

struct SessionWorld {
  SessionDeps Deps(SessionEvents& view, Hwnd self) {
    return SessionDeps{*client, *tessel, store, profiles, windows, clock, messages, files, shell, view, self};
  }

  VirtualClock clock;
  SimulatedHid hid;
  RecordingMessageBox box;
  MemoryRegistry registry;
  RegistryStore store{registry};
  MemoryFiles files;
  RecordingMessages messages;
  RecordingShell shell;
  VirtualWindowServices windows{clock};
  std::unique_ptr<CHidClient> client = std::make_unique<CHidClient>(hid, box, registry);
  std::unique_ptr<CIcTessel> tessel = std::make_unique<CIcTessel>(hid, clock);
  ProfileFiles profiles{*tessel, store, files, messages};
};

}  // namespace halvard
