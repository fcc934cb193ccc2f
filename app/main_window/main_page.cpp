/*
 * Decides the full page's control states and carries out its LED-mode and profile-list choices.
 * The control table lists every page control once, with the two videos appended at compile time.
 * PageControls exposes that table, and PageControlEnabled uses it as its default rule.
 * WriteLedMode writes through the tessel cell by cell, pausing after each write. The two
 * profile-list functions build the list and act on a choice from it.
 */
#include "app/main_window/main_page.h"

#include <algorithm>
#include <array>

#include "device/memory_map.h"
#include "store/profile_file.h"

namespace halvard {

namespace {

constexpr std::array<int, 35> kPageControls = {
    kPgHide, kPgReset, kPgRegistration, kPgHelp, kPgAdvanced, kPgProfiles, kPgMacroEditor, kPgLed, kPgApply,
    kPgCancel, kPgOk, kPgMacroFunction, kPgSingleFunction, kPgDefaultFunction, kPgApplication, kPgNormal, kPgBattle,
    kPgPlate, kPgFirstTab, kPgFirstTab + 1, kPgFirstTab + 2, kPgFirstTab + 3, kPgFirstTab + 4, kPgFirstHotSpot,
    kPgFirstHotSpot + 1, kPgFirstHotSpot + 2, kPgFirstHotSpot + 3, kPgFirstHotSpot + 4, kPgFirstHotSpot + 5,
    kPgFirstHotSpot + 6, kPgFirstHotSpot + 7, kPgFirstHotSpot + 8, kPgFirstHotSpot + 9, kPgFirstHotSpot + 10,
    kPgProfileButton,
};
// The videos are page controls too; kept apart so the table above stays in the order of the
// enabling rule.
constexpr std::array<int, 2> kVideos = {kPgVideoAir, kPgVideo3d};
// Built at compile time: the 35 page controls first, then the videos at positions 35 and 36.
constexpr std::array<int, 37> AllControls() {
  std::array<int, 37> all{};
  for (std::size_t i = 0; i < kPageControls.size(); ++i) all[i] = kPageControls[i];
  all[35] = kVideos[0];
  all[36] = kVideos[1];
  return all;
}
constexpr std::array<int, 37> kAllControls = AllControls();

}  // namespace

std::span<const int> PageControls() { return kAllControls; }

bool PageControlEnabled(int id, const PageState& s) {
  // A locked page turns every control off.
  if (!s.unlocked) return false;
  // A button index outside 0 to kButtonCount-1, such as the default 11, means nothing is selected.
  const bool selected = s.selectedButton >= 0 && s.selectedButton < kButtonCount;
  switch (id) {
    case kPgApply:
    case kPgOk:
      return s.modified;
    case kPgMacroFunction:
    case kPgSingleFunction:
    case kPgApplication:
      return selected;
    case kPgDefaultFunction:
      return selected && s.selectedCategory != 2;
    default:
      // Every other id in the table is on once unlocked; ids outside it, such as YES or the list,
      // are off.
      return std::find(kAllControls.begin(), kAllControls.end(), id) != kAllControls.end();
  }
}

ModePictures ModePicturesFor(bool battle) { return battle ? ModePictures{182, 185} : ModePictures{183, 184}; }

int WriteLedMode(CIcTessel& tessel, Clock& clock, int p, bool battle) {
  int inNewState = 0;
  for (int k = 0; k < kLedModeCells; ++k) {
    const int a = B(p) + kOffLed + k;
    const int v = LedModeCell(tessel.Value(a), battle);
    // A cell is written only when its value must change, a write is still pending, or the cell is
    // not yet valid.
    if (tessel.Value(a) != v || tessel.IsDirty(a) || !tessel.IsValid(a)) {
      // A cell the mouse did not take stays pending for the next apply.
      if (tessel.WriteCell(a, v) != 1) tessel.SetCell(a, v);
      clock.Sleep(kCellPauseMs);
    }
    // Counts the cells now holding the new value and clean. With three cells and one refused write
    // the result is 2, and the apply still goes out.
    if (tessel.Value(a) == v && !tessel.IsDirty(a)) ++inNewState;
  }
  if (inNewState > 0) tessel.Apply();
  return inNewState;
}

std::optional<std::vector<std::u16string>> ProfileListEntries(FileSeam& files, MessageService& messages) {
  auto names = ListProfileNames(files);
  if (!names) {
    messages.ShowMessage(kMsgCantFindPath, DataFolder(files));
    return std::nullopt;
  }
  // Default always comes first, so position 0 means a reset rather than loading a file.
  std::vector<std::u16string> entries{u"Default"};
  for (std::u16string& name : *names) entries.push_back(std::move(name));
  return entries;
}

bool ChooseProfileEntry(DeviceSession& session, const std::vector<std::u16string>& entries, int position) {
  // Negative or too-large positions are ignored.
  if (position < 0 || static_cast<std::size_t>(position) >= entries.size()) return false;
  const std::u16string& text = entries[static_cast<std::size_t>(position)];
  const int p = session.currentProfile();
  // An empty entry, or a current profile out of range, is also ignored.
  if (text.empty() || p < 0 || p >= kProfileCount) return false;
  if (position == 0) {
    session.SetProfileName(p, text);
    session.ResetProfile(p, 2);
  } else {
    session.LoadNamedProfileFile(p, text);
  }
  return true;
}

}  // namespace halvard
