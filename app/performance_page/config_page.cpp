/*
 * Model behind the pointer configuration page for one profile: DPI per level (one shared value or
 * separate X and Y), the level itself, polling rate, lift-off, and the system's cursor,
 * double-click and wheel settings. Level and polling changes are written to the mouse at once. DPI
 * and lift-off edits stay pending in the cell store until Apply flushes them. System settings
 * change live and are saved only on OK. Open loads a profile and then snapshots its twelve cells
 * and the three system settings; Cancel and EndPage restore from that snapshot, and every way out
 * clears the stored page handle.
 */
#include "app/performance_page/config_page.h"

#include <algorithm>

#include "app/session/cfg_pointer.h"
#include "device/memory_map.h"
#include "ipc/messages.h"
#include "platform/text.h"
#include "store/value_names.h"

namespace halvard {
namespace {

constexpr std::size_t kFactoryCellsReset = 11;
constexpr int kLastProfile = kProfileCount - 1;

// Reads the leading digits and stops at the first non-digit, so "1600dpi" gives 1600 and empty or
// "abc" gives 0. No digit is added once the value passes 100000, which keeps the int from
// overflowing.
int LeadingNumber(std::u16string_view t) {
  int v = 0;
  for (char16_t c : t) {
    if (c < u'0' || c > u'9' || v > 100000) break;
    v = v * 10 + (c - u'0');
  }
  return v;
}

std::u16string Decimal(int v) {
  std::u16string s;
  AppendDecimal(s, v);
  return s;
}

}  // namespace

std::u16string FilterDpiText(std::u16string_view text) {
  return FilterNumberText(text, kDpiFieldChars, kDpiMax);
}

// Rounds down to a multiple of 50: "1630" gives 1630 / 50 * 50 = 1600. Anything up to 50 shows as
// 50, and anything past the top value or the top code shows as kDpiMax.
std::u16string RoundDpiText(std::u16string_view text) {
  const int value = LeadingNumber(text);
  if (value <= 50) return u"50";
  if (value > kDpiMax - 1 || value / 50 > kDpiCodeMax - 1) return Decimal(kDpiMax);
  return Decimal(value / 50 * 50);
}

CfgPageModel::CfgPageModel(CfgPageDeps deps)
    : tessel_(deps.tessel),
      store_(deps.store),
      system_(deps.system),
      clock_(deps.clock),
      messages_(deps.messages),
      inform_(deps.store, deps.windows) {}

// The profile's eleven consecutive cells from its base, plus the lift-off cell shared by all
// profiles. These are exactly the cells Apply flushes and Cancel and EndPage put back.
std::array<int, 12> CfgPageModel::SnapshotCells(int p) {
  std::array<int, 12> cells{};
  for (int i = 0; i < 11; ++i) cells[static_cast<std::size_t>(i)] = B(p) + i;
  cells[11] = kCellLiftOff;
  return cells;
}

int CfgPageModel::Base() const { return B(profile_); }
int CfgPageModel::XCell() const { return XCodeCell(profile_, level_, axis_); }
int CfgPageModel::YCell() const { return YCodeCell(profile_, level_, axis_); }
int CfgPageModel::XCode() const { return tessel_.Value(XCell()); }
int CfgPageModel::YCode() const { return tessel_.Value(YCell()); }

// The slider runs upside down: position = kDpiSliderTop minus the clamped code, so a larger code
// gives a smaller position. MoveDpiSlider undoes this the same way.
int CfgPageModel::SliderPosition(DpiField field) const {
  const int code = field == DpiField::kY ? YCode() : XCode();
  return kDpiSliderTop - std::clamp(code, kDpiCodeMin, kDpiCodeMax);
}

// Packs level from bit 0, profile from bit 4, group-1 code from bit 8 and group-2 code from bit
// 16. Without separate X and Y both halves carry group 1: level 2, profile 1, code 31 gives
// 0x1F1F12.
std::uint32_t CfgPageModel::DpiWord() const {
  const int first = tessel_.Value(Base() + kOffGroup1 + level_);
  const int second = xy_ ? tessel_.Value(Base() + kOffGroup2 + level_) : first;
  return static_cast<std::uint32_t>(level_ | (profile_ << 4) | (first << 8) | (second << 16));
}

// Load must come before TakeSnapshot, because the snapshot's cells depend on the profile Load
// settles on.
void CfgPageModel::Open(int p, Hwnd page) {
  store_.SetDword(kConfigureHandle, ValueFromHandle(page));
  closed_ = false;
  Load(p);
  TakeSnapshot();
}

void CfgPageModel::Load(int p) {
  // Only the profiles the mouse has; anything else would name another profile's cells.
  profile_ = (p >= 0 && p <= kLastProfile) ? p : 0;
  // A level cell that normalises differently is corrected only as a pending edit, so it reaches
  // the mouse with the next flush.
  const int cell = tessel_.Value(Base());
  if (NormaliseLevelCell(cell) != cell) tessel_.SetCell(Base(), NormaliseLevelCell(cell));
  const int v = tessel_.Value(Base());
  polling_ = PollingOf(v);
  xy_ = XyFlagSet(store_.GetDword(XyFlagName(profile_)));
  axis_ = AxisSwapped(tessel_.Value(kCellGlobalOptions));
  level_ = LevelOf(v);
  ShowDpi();
  ReadPointerSliders();
  liftOff_ = LiftOffOf(tessel_.Value(kCellLiftOff));
  cursorChanged_ = scrollChanged_ = false;
}

void CfgPageModel::ShowDpi() {
  text_[0] = Decimal(CodeToDpi(XCode()));
  text_[1] = text_[0];
  text_[2] = Decimal(CodeToDpi(YCode()));
}

// Double-click milliseconds / 100 and cursor speed / 2 become slider steps, clamped from 1 to the
// maximum: 500 ms gives step 5. The one-page wheel setting puts the scroll slider at its maximum.
void CfgPageModel::ReadPointerSliders() {
  doubleClickSlider_ = std::clamp(system_.DoubleClickTime() / 100, 1, kPointerSliderMax);
  cursorSlider_ = std::clamp(system_.CursorSpeed() / 2, 1, kPointerSliderMax);
  const int lines = system_.WheelLines();
  oneScreen_ = lines == kWheelOnePage;
  scrollSlider_ = oneScreen_ ? kPointerSliderMax : std::clamp(lines, 1, kPointerSliderMax);
}

void CfgPageModel::TakeSnapshot() {
  const auto cells = SnapshotCells(profile_);
  for (std::size_t i = 0; i < cells.size(); ++i) snapshot_[i] = tessel_.Shadow()[static_cast<std::size_t>(cells[i])];
  snapCursor_ = system_.CursorSpeed();
  snapDoubleClick_ = system_.DoubleClickTime();
  snapWheel_ = system_.WheelLines();
}

// Reading fresh from the mouse keeps a level or rate change made on the device itself from being
// overwritten. If the read fails, the stored value is used.
int CfgPageModel::ReadLevelCell() {
  // A level or rate whose write failed is still pending: it wins over the mouse, as with reports.
  if (tessel_.IsDirty(Base())) return tessel_.Value(Base());
  std::uint8_t v = 0;
  if (tessel_.ReadByte(Base(), &v)) return v;
  return tessel_.Value(Base());
}

// The slider is 1-based and the level 0-based. Unlike DPI edits, this change is written through
// and applied at once, then announced with the new DPI word.
void CfgPageModel::SetLevel(int slider) {
  if (slider < 1 || slider > kLevelCount) return;  // no such level: nothing reaches the cell
  const int n = WithLevel(ReadLevelCell(), slider - 1);
  WriteThrough(tessel_, Base(), n);
  tessel_.Apply();
  level_ = slider - 1;
  ShowDpi();
  inform_.m_InformOSD(OSD_DPI_STATE, static_cast<std::intptr_t>(DpiWord()));
}

// Common mode writes the same code into both groups at the current level. An unchanged code is not
// written again.
void CfgPageModel::SetCode(DpiField field, int code) {
  code = std::clamp(code, kDpiCodeMin, kDpiCodeMax);
  switch (field) {
    case DpiField::kCommon:
      if (code != tessel_.Value(Base() + kOffGroup1 + level_)) {
        tessel_.SetCell(Base() + kOffGroup1 + level_, code);
        tessel_.SetCell(Base() + kOffGroup2 + level_, code);
      }
      break;
    case DpiField::kX:
      if (code != XCode()) tessel_.SetCell(XCell(), code);
      break;
    case DpiField::kY:
      if (code != YCode()) tessel_.SetCell(YCell(), code);
      break;
  }
}

void CfgPageModel::MoveDpiSlider(DpiField field, int position) {
  SetCode(field, kDpiSliderTop - std::clamp(position, 1, kDpiCodeMax));
  ShowDpi();
}

// ShowDpi refreshes all three texts first; then the edited field gets the filtered text back, so
// the user's partial typing is not replaced by the computed value.
std::u16string CfgPageModel::EditDpiField(DpiField field, std::u16string_view text) {
  std::u16string shown = FilterDpiText(text);
  // An empty field is a number still being typed, not 50 DPI.
  if (!shown.empty()) SetCode(field, DpiToCode(LeadingNumber(shown)));
  ShowDpi();
  text_[static_cast<int>(field)] = shown;
  return shown;
}

// Switching separate X and Y on keeps both groups as they are. Switching it off copies the X code
// into both.
void CfgPageModel::SetXy(bool on) {
  if (on == xy_) return;
  if (!on) {
    // One sensitivity for both: what the common slider shows goes into both groups.
    const int code = std::clamp(XCode(), kDpiCodeMin, kDpiCodeMax);
    tessel_.SetCell(Base() + kOffGroup1 + level_, code);
    tessel_.SetCell(Base() + kOffGroup2 + level_, code);
  }
  xy_ = on;
  ShowDpi();
}

// A code outside the range, or equal to the shown rate, is ignored. The mouse's own cell is
// consulted, so no write is sent when it already holds the rate.
void CfgPageModel::SetPolling(int code) {
  if (code < kPoll1000 || code > kPoll125 || code == polling_) return;
  const int v = ReadLevelCell();
  if (PollingOf(v) != code) {
    WriteThrough(tessel_, Base(), WithPolling(v, code));
    tessel_.Apply();
    inform_.m_InformOSD(OSD_POLLING_RATE, code);
  }
  polling_ = code;
}

void CfgPageModel::SetLiftOff(int value) {
  if (value < 0 || value > kLiftOffMax) value = kLiftOffShownWhenInvalid;
  tessel_.SetCell(kCellLiftOff, WithLiftOff(tessel_.Value(kCellLiftOff), value));
  liftOff_ = value;
}

// Slider 0 sets speed 1, and any other step sets twice its value. The live change passes false
// here; only Apply on OK passes true for the same speed.
void CfgPageModel::SetCursorSlider(int v) {
  cursorSlider_ = std::clamp(v, 0, kPointerSliderMax);
  system_.SetCursorSpeed(cursorSlider_ == 0 ? 1 : cursorSlider_ * 2, false);
  cursorChanged_ = true;
}

// A floor of 100 ms, with no changed flag: Cancel and EndPage restore the snapshot value
// regardless.
void CfgPageModel::SetDoubleClickSlider(int v) {
  doubleClickSlider_ = std::clamp(v, 0, kPointerSliderMax);
  system_.SetDoubleClickTime(std::max(doubleClickSlider_ * 100, 100));
}

// Moving the scroll slider leaves one-screen mode and sets a line count clamped from 1 to
// kMaxWheelLines.
void CfgPageModel::SetScrollSlider(int v) {
  scrollSlider_ = std::clamp(v, 0, kPointerSliderMax);
  oneScreen_ = false;
  system_.SetWheelLines(std::clamp(scrollSlider_, 1, kMaxWheelLines), false);
  scrollChanged_ = true;
}

void CfgPageModel::ToggleOneScreen() {
  oneScreen_ = !oneScreen_;
  system_.SetWheelLines(oneScreen_ ? kWheelOnePage : std::clamp(scrollSlider_, 1, kMaxWheelLines), false);
}

// Each dirty snapshot cell is flushed on its own with a pause after it, and a failed cell does not
// stop the rest. Pointer settings are committed only on OK, and the mouse's Apply runs only if
// something was written.
bool CfgPageModel::Apply(bool ok) {
  store_.SetDword(XyFlagName(profile_), xy_ ? 1u : 0u);
  int written = 0;
  bool failed = false;
  for (int a : SnapshotCells(profile_)) {
    if (!tessel_.IsDirty(a)) continue;
    if (tessel_.FlushCell(a))
      ++written;
    else
      failed = true;
    Pause();
  }
  if (ok) {
    if (cursorChanged_) system_.SetCursorSpeed(system_.CursorSpeed(), true);
    if (scrollChanged_)
      system_.SetWheelLines(oneScreen_ ? kWheelOnePage : std::clamp(scrollSlider_, 1, kMaxWheelLines), true);
    cursorChanged_ = scrollChanged_ = false;
  }
  if (written > 0) tessel_.Apply();
  // Without OK the page stays open, so the common text is shown rounded: "1630" becomes "1600".
  if (!ok) text_[0] = RoundDpiText(text_[0]);
  inform_.m_InformOSD(OSD_DPI_STATE, static_cast<std::intptr_t>(DpiWord()));
  // Even on failure the DPI word was already announced above.
  if (failed) {
    // The cells stay pending; the page stays open so the user can try again or cancel.
    messages_.ShowMessage(kMsgSaveConfigFailed);
    return false;
  }
  if (ok) {
    store_.SetDword(kConfigureHandle, 0xFFFFFFFFu);
    closed_ = true;
  }
  return true;
}

// Cells that differ from the snapshot are written back to the mouse, each followed by a pause.
// Equal cells only get their snapshot state back in the store. The mouse's Apply runs once, and
// only if anything was sent.
void CfgPageModel::Cancel() {
  const auto cells = SnapshotCells(profile_);
  bool sent = false;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const MemoryCell& snap = snapshot_[i];
    if (tessel_.Value(cells[i]) != snap.value) {
      WriteThrough(tessel_, cells[i], snap.value);
      sent = true;
      Pause();
    } else {
      RestoreShadowCell(tessel_, cells[i], snap);
    }
  }
  if (sent) tessel_.Apply();
  RestoreSystemSettings();
  store_.SetDword(kConfigureHandle, 0xFFFFFFFFu);
  closed_ = true;
}

// Double-click time is always reset; cursor speed and wheel lines are set, and saved, only when
// they differ from the snapshot.
void CfgPageModel::RestoreSystemSettings() {
  system_.SetDoubleClickTime(snapDoubleClick_);
  if (system_.CursorSpeed() != snapCursor_) system_.SetCursorSpeed(snapCursor_, true);
  if (system_.WheelLines() != snapWheel_) system_.SetWheelLines(snapWheel_, true);
}

// Unlike Cancel, nothing is sent to the mouse; only the store's cells and the system settings go
// back.
void CfgPageModel::EndPage() {
  const auto cells = SnapshotCells(profile_);
  for (std::size_t i = 0; i < cells.size(); ++i) RestoreShadowCell(tessel_, cells[i], snapshot_[i]);
  RestoreSystemSettings();
  store_.SetDword(kConfigureHandle, 0xFFFFFFFFu);
  closed_ = true;
}

// Sets up to eleven factory entries of the profile and flushes each one that ends up dirty. Level
// and polling are then read back from the base cell, and the system settings and sliders return to
// their defaults.
void CfgPageModel::ResetToDefault() {
  const auto part = FactoryProfilePart(profile_);
  int written = 0;
  for (std::size_t i = 0; i < kFactoryCellsReset && i < part.size(); ++i) {
    tessel_.SetCell(part[i].address, part[i].value);
    if (!tessel_.IsDirty(part[i].address)) continue;
    if (tessel_.FlushCell(part[i].address)) ++written;
    Pause();
  }
  if (written > 0) {
    tessel_.Apply();
    Pause();
  }
  const int v = tessel_.Value(Base());
  polling_ = PollingOf(v);
  level_ = LevelOf(v);
  ShowDpi();
  system_.SetDoubleClickTime(kDefaultDoubleClickMs);
  system_.SetCursorSpeed(kDefaultCursorSpeed, true);
  system_.SetWheelLines(kDefaultWheelLines, true);
  doubleClickSlider_ = 5;
  cursorSlider_ = 5;
  scrollSlider_ = 3;
  oneScreen_ = cursorChanged_ = scrollChanged_ = false;
  liftOff_ = LiftOffOf(tessel_.Value(kCellLiftOff));
  inform_.m_InformOSD(OSD_DPI_STATE, static_cast<std::intptr_t>(DpiWord()));
}

// Returns 1 for the two notices it handles and 0 otherwise. For a DPI notice, bits 4 to 6 name the
// profile. With bit 7 set the page switches profile: 0x93 loads profile 1.
std::intptr_t CfgPageModel::OnInformUi(std::uintptr_t code, std::intptr_t lParam) {
  const auto word = static_cast<std::uint32_t>(lParam);
  switch (code) {
    case UI_DPI_STATE: {
      const int q = static_cast<int>((word >> 4) & 7);
      if ((word & 0x80) != 0) {
        if (q > kLastProfile) return 1;
        // The page starts over on the new profile, with a snapshot of its own. The old
        // profile's stored pointer settings stay as they were: moves not confirmed by OK are
        // not kept.
        Load(q);
        ApplyProfilePointerSettings(store_, system_, q);
        ReadPointerSliders();
        TakeSnapshot();
        return 1;
      }
      // Notices about another profile, or with bit 2 set, change nothing. Otherwise bits 0 to 2
      // replace the cell's low bits and bits 0 to 1 give the level: 0x01 on profile 0 selects
      // level 1.
      if (q != profile_ || (word & 4) != 0) return 1;
      const int v = (tessel_.Value(Base()) & ~7) | static_cast<int>(word & 7);
      // An edit not yet written stays pending; otherwise the cell is what the mouse holds.
      if (tessel_.IsDirty(Base()))
        tessel_.SetCell(Base(), v);
      else
        tessel_.MarkLoaded(Base(), v);
      level_ = static_cast<int>(word & 3);
      ShowDpi();
      return 1;
    }
    case UI_POLLING_RATE: {
      // The rate goes into cell bits 3 to 4: rate 2 gives 0x10 under the mask 0x18. The cell is
      // updated only if it differs.
      const int rate = static_cast<int>(word & 3);
      const int v = tessel_.Value(Base());
      if (PollingOf(v) != rate) tessel_.SetCell(Base(), (v & ~0x18) | (rate << 3));
      polling_ = rate;
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace halvard
