// Button assignment: the function table, how a button's cells match it, the rule that keeps a
// left click on every profile, and the category commands acting on the selected button.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/session/session.h"
#include "device/ic_tessel.h"
#include "device/memory_map.h"
#include "macro/bytecode.h"
#include "platform/clock.h"
#include "platform/file_seam.h"
#include "platform/message_service.h"
#include "platform/shell.h"
#include "platform/window_services.h"
#include "profile/button_functions.h"
#include "store/registry_store.h"

namespace halvard {

// The row name, or the registry's macro or application name for those two kinds.
ButtonLabel DescribeButton(const CIcTessel& tessel, RegistryStore& store, int p, int i);

inline constexpr std::u16string_view kApplicationFilter =
    u"Application Files (*.exe)|*.exe|Application Files (*.com)|*.com|Application Files (*.bat)|*.bat|All Files "
    u"(*.*)|*.*||";
inline constexpr std::u16string_view kApplicationExtension = u"EXE";
inline constexpr std::size_t kApplicationPathMaxChars = 260;

// The demonstration videos, by category button.
inline constexpr std::u16string_view kVideoAirThrough = u"M_mouse_Air_through.MP4";
inline constexpr std::u16string_view kVideo3dSteering = u"M_mouse_3D_steering.MP4";

// What the window does for the assignment.
class AssignView {
 public:
  virtual ~AssignView() = default;
  // Prompt kind 448, or message 10 where the language file replaced the English texts.
  virtual void RefuseNoLeftButton() = 0;
  // Prompt kind 469 seeded with the current row; the chosen row, nothing on Cancel.
  virtual std::optional<int> AskSingleFunction(int currentRow) = 0;
  struct MacroAnswer {
    std::u16string name;
    int choice = -1;
    int count = 0;
  };
  // Prompt kind 470.
  virtual std::optional<MacroAnswer> AskMacro(std::u16string_view path, int choice, int count) = 0;
  // The file-open dialog for programs, starting at the stored path.
  virtual std::optional<std::u16string> AskApplication(std::u16string_view storedPath) = 0;
  virtual void SetButtonLabel(int button, int category, std::u16string_view text, bool select) = 0;
  // The selected hot spot's look; -1 for none.
  virtual void ShowSelectedButton(int previous, int button) = 0;
  // The six category buttons: 1115-1118 with `assign`, 1117 also needs `factory`, the videos
  // with `videos`.
  virtual void EnableCategoryButtons(bool assign, bool factory, bool videos) = 0;
};

struct AssignDeps {
  CIcTessel& tessel;
  DeviceSession& session;
  RegistryStore& store;
  FileSeam& files;
  MessageService& messages;
  ShellSeam& shell;
  WindowServices& windows;
  Clock& clock;
  AssignView& view;
  Hwnd window;
};

class ButtonAssignment {
 public:
  explicit ButtonAssignment(AssignDeps deps) : d_(deps) {}

  void Select(int i);
  void ClearSelection();
  int selected() const { return selected_; }
  // Category of the selected button's label; kLabelNone when none is selected.
  int selectedCategory() const { return selectedCategory_; }

  // Applies the left-button rule (refusing with the view); with `commit`, puts the row into the
  // shadow. True when allowed.
  bool WriteRow(int p, int i, int row, bool commit);
  void RefreshLabels(int p);

  // The category commands on the selected button of the current profile.
  void AssignMacro();
  void AssignSingle();
  void ResetToFactory();
  void AssignApplication();
  void ShowVideo(std::u16string_view file);

  // The macro write runs on the session's transfer engine (timer 2310).
  bool seriesRunning() const;

 private:
  struct MacroSeries {
    int profile = 0, button = 0, mode = 0, count = 0, length = 0;
    std::u16string name;
    std::array<std::uint16_t, kSlotSize> cells{};
    std::array<std::uint8_t, kSlotSize> values{};
    // What the mouse held before, where the shadow knew it, to put back after a failure.
    std::array<std::int16_t, kSlotSize> before{};
    int cellCount = 0, cursor = 0;
  };

  bool Ready() const;
  void Relabel(int p, int i, int category, std::u16string_view text);
  void UpdateModified(int p);
  void EnableForSelection();
  bool WriteThrough(int address, int value);
  void FinishMacro(bool ok);
  void RestoreSlot(int written);

  AssignDeps d_;
  int selected_ = kNoButton;
  int selectedCategory_ = kLabelNone;
  MacroSeries series_;
};

}  // namespace halvard
