// The whole program without Win32: the main window's controller with its session, button
// assignment, pages and prompt, on the virtual clock, the simulated mouse and the in-memory seams,
// driven by the commands the window sends. A user story runs here in milliseconds.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window/main_window_controller.h"
#include "device/simulated_mouse.h"
#include "platform/system_settings.h"
#include "tests/app/session/session_world.h"

namespace halvard {

// The prompt answering from a script, oldest answer first; Cancel when the script is empty.
class ScriptedPrompt : public PromptSeam {
 public:
  // Records every request, even unanswered ones, then hands out the oldest queued answer. An empty
  // queue yields a default-constructed PromptAnswer.
  PromptAnswer Ask(const PromptRequest& request) override {
    asked.push_back(request);
    if (answers.empty()) return {};
    PromptAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  // Field order is result, text, value, choice; the default choice of -1 sits at the end of the
  // call.
  void Ok(int value = 0, std::u16string text = {}, int choice = -1) {
    answers.push_back({kPromptResultOk, std::move(text), value, choice});
  }
  // Returns 0 when nothing has been asked yet.
  int LastKind() const { return asked.empty() ? 0 : asked.back().kind; }

  std::deque<PromptAnswer> answers;
  std::vector<PromptRequest> asked;
};

// What the window shows, kept for the test to read.
class WorldView : public MainWindowView {
 public:
  void ShowScreenPicture(int p) override { picture = p; }
  // The comma operator sets both fields. Showing clears offScreen; RestoreAndShow does not.
  void ShowWindow() override { shown = true, offScreen = false; }
  void HideWindow() override { shown = false; }
  void RestoreAndShow() override { shown = true, raised = true; }
  void MoveOffScreen() override { offScreen = true; }
  void ShowControl(int id, bool on) override { visible[id] = on; }
  void EnableControl(int id, bool on) override { enabled[id] = on; }
  void RedrawControl(int) override {}
  void SetButtonPicture(int id, int p) override { pictures[id] = p; }
  void SetTabPicture(int tab, int p, bool) override { tabs[tab] = p; }
  void RaiseTab(int tab) override { topTab = tab; }
  void SetProfileCaption(std::u16string_view name) override { caption = std::u16string(name); }
  void LightHotSpot(int i, bool on) override { lit[i] = on; }
  CUiKeyStatus& Plate() override { return plate; }
  void ShowPlate() override {}
  void FillProfileList(const std::vector<std::u16string>& e) override { list = e; }
  void DropProfileList() override { listDropped = true; }
  void CloseProfileList() override { listDropped = false; }
  // popups keeps counting across HidePopup, so a test can tell one popup from two.
  void ShowPopup() override { popup = true, ++popups; }
  void HidePopup() override { popup = false; }
  PromptSeam& Prompt() override { return prompt; }
  // Fires the opened and closed events back to back without a real dialog. It returns -1 for an
  // empty list, otherwise deviceAnswer, which starts at 0, the first entry.
  int RunDeviceSelection(const std::vector<std::u16string>& entries, DeviceSelectionEvents& events) override {
    events.OnSelectionOpened();
    events.OnSelectionClosed();
    return entries.empty() ? -1 : deviceAnswer;
  }
  // Every page code is recorded. With no page handler set, a page returns its profile unchanged
  // with false.
  PageOutcome RunPage(int code, int profile, bool defaultName) override {
    pagesRun.push_back(code);
    return page ? page(code, profile, defaultName) : PageOutcome{profile, false};
  }
  void EndPages() override { ++pagesEnded; }
  void EndProgram() override { ended = true; }
  std::u16string ProgramFilesFolder() override { return u"C:\\Program Files"; }

  // An id never passed to ShowControl or EnableControl reads as hidden or disabled.
  bool Visible(int id) const { return visible.count(id) != 0 && visible.at(id); }
  bool Enabled(int id) const { return enabled.count(id) != 0 && enabled.at(id); }

  int picture = 0;
  bool shown = false, offScreen = false, raised = false, popup = false, listDropped = false, ended = false;
  int popups = 0, pagesEnded = 0, topTab = -1, deviceAnswer = 0;
  std::map<int, bool> visible, enabled, lit;
  std::map<int, int> pictures, tabs;
  std::u16string caption;
  std::vector<std::u16string> list;
  CUiKeyStatus plate;
  ScriptedPrompt prompt;
  std::vector<int> pagesRun;
  // What a page does while it runs (the pages' own controllers, or a stand-in).
  std::function<PageOutcome(int code, int profile, bool defaultName)> page;
};

struct World : SessionWorld {
  // Each mouse gets its own SimulatedMouse on the shared clock. The first interface has an empty
  // path, later ones a path ending in the digit '1' + i, so mouse 1 ends in "2" and mouse 2 in
  // "3". The controller is built last, from the already prepared seams, and every connect call
  // bumps connects.
  explicit World(int mice = 1, MainWindowOptions options = {}) {
    files.documents = u"C:\\Docs";
    for (int i = 0; i < mice; ++i) {
      mouse.push_back(std::make_unique<SimulatedMouse>(&clock, 0x2002));
      hid.AddInterface(SimulatedHid::MouseInterface(
          mouse.back().get(), i == 0 ? u"" : u"\\\\?\\hid#vid_2e4a&pid_1c07#" + std::u16string(1, u'1' + i)));
    }
    view.plate.InitialiseEntries();
    view.plate.SetPictures(kPlatePictureIds.data(), kPlatePictures);
    controller = std::make_unique<MainWindowController>(
        MainWindowDeps{*client, *tessel, store, profiles, windows, clock, messages, files, shell, system, view, kWindow,
                       [this] { ++connects; }},
        std::move(options));
  }

  // Every due window timer to the controller, as the window hands them on.
  void Run(int maxTicks = 200000) {
    // The loop stops when no timer is due, when the view reports the program ended, or when
    // maxTicks runs out. The budget keeps a timer that keeps rearming from hanging a test.
    Hwnd w;
    std::uint32_t id;
    while (maxTicks-- > 0 && !view.ended && windows.NextDue(&w, &id)) controller->OnTimer(id);
  }
  void Start() {
    controller->Start();
    Run();
  }
  // The command is handled first, then every timer it started runs to quiescence.
  void Click(int id) {
    controller->OnCommand(id);
    Run();
  }
  // The simulated device and both class flags of its interface change before the removal notice,
  // so the controller already finds the mouse gone when it reacts. Plug mirrors this for arrival.
  void Unplug(int i = 0) {
    mouse[static_cast<std::size_t>(i)]->Unplug();
    hid.At(i).hidClass = hid.At(i).mouseClass = false;
    controller->OnDeviceChange(kDeviceRemoveComplete);
  }
  void Plug(int i = 0) {
    mouse[static_cast<std::size_t>(i)]->Plug();
    hid.At(i).hidClass = hid.At(i).mouseClass = true;
    controller->OnDeviceChange(kDeviceArrival);
  }
  // Searches every message shown since the world was built, not just the latest.
  bool Said(int number) const {
    for (const auto& m : messages.shown)
      if (m.number == number) return true;
    return false;
  }
  DeviceSession& session() { return controller->Session(); }
  // Reads mouse i's memory directly, bypassing the controller.
  int Cell(int address, int i = 0) const { return mouse[static_cast<std::size_t>(i)]->Cell(address); }

  // An invented window handle, only compared and passed along, never dereferenced here.
  static inline const Hwnd kWindow = reinterpret_cast<Hwnd>(0x1230);
  MemorySystemSettings system;
  WorldView view;
  std::vector<std::unique_ptr<SimulatedMouse>> mouse;
  std::unique_ptr<MainWindowController> controller;
  int connects = 0;
};

}  // namespace halvard
