/*
 * Holds the macro editor's state and rules, kept apart from any window: filters and parsing for
 * the two delay edits, step arithmetic for the delay buttons, and a model that owns the
 * instruction list. The model sends file commands to MacroLibrary and recording input to
 * MacroRecorder, both bound to that same list. Most command methods return at once while Busy() is
 * true; the rest change the list, the library or the shown fields, and set modified_ whenever rows
 * change, so Apply and OK know whether to save. The shown toggles and edit texts live in the model
 * and reach the library's settings only through ConfigureDelay, while ShowSettings copies the
 * committed settings back after a macro opens.
 */
#include "app/macro_editor/macro_editor.h"

#include <algorithm>

#include "ipc/messages.h"
#include "macro/bytecode.h"
#include "macro/listing.h"

namespace halvard {
namespace {

// Widens the ASCII digits from std::to_string one code unit each.
std::u16string Decimal(std::int64_t v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// Each pass reads at most the first nine characters, so the digit value fits in int64. The text is
// kept once it is empty, is exactly "0", or is all digits without a leading zero; otherwise it
// loses its last character and is checked again. Example: "012" drops to "01" (1 < 10), then to
// "0", which is kept; "12a" drops to "12"; "a5" shrinks to the empty text.
std::u16string FilterDelayText(std::u16string_view in) {
  std::u16string text(in);
  for (;;) {
    const std::u16string_view head = std::u16string_view(text).substr(0, 9);
    std::int64_t v = 0;
    std::size_t digits = 0;
    while (digits < head.size() && IsDigit(head[digits])) v = v * 10 + (head[digits++] - u'0');
    // A value over kMaxDelayMs, even with trailing characters after it, is replaced by the text
    // "5000" at once.
    if (v > kMaxDelayMs) return u"5000";
    const std::size_t n = head.size();
    if (n == 0 || head == u"0") return text;
    std::int64_t tenPower = 1;
    // tenPower is 10 to the power n−1, the smallest n-digit number. v reaches it only when all n
    // characters are digits and the first one is not zero.
    for (std::size_t k = 1; k < n; ++k) tenPower *= 10;
    if (v >= 1 && v >= tenPower) return text;
    text.pop_back();
  }
}

// Reads blanks, an optional sign, blanks again and an optional "0x", then digits of that base; the
// sign is applied last. Example: " -1,000" gives −1000, "0x1F" gives 31 and "" gives 0, while "0x"
// and "12a" give no number.
std::optional<std::int64_t> ParseEditNumber(std::u16string_view t) {
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < t.size() && (t[i] == u' ' || t[i] == u'\t')) ++i;
  };
  skipBlanks();
  bool negative = false;
  // A '+' is consumed but leaves the value positive.
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
  skipBlanks();
  int base = 10;
  if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  std::int64_t v = 0;
  bool any = false;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i];
    int d = -1;
    if (IsDigit(c)) d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    if (d >= 0) {
      // Holding the magnitude at 0x7FFFFFFF after every digit keeps the next v * 16 within int64.
      v = std::min<std::int64_t>(v * base + d, 0x7FFFFFFF);
      any = true;
      continue;
    }
    // A space or comma is accepted only after a digit, so "1 000" reads as 1000, but a leading
    // comma is no number.
    if ((c == u' ' || c == u',') && any) continue;  // between groups
    return std::nullopt;
  }
  // A bare "0x" is no number, while an empty decimal text falls through as 0.
  if (base == 16 && !any) return std::nullopt;
  return negative ? -v : v;
}

// u is at least kDelayUnitMs, and room caps v at kMaxDelayMs − u. The result rounds v up to a
// multiple of u and adds one more u. Example with u = 100: 0 gives 100, 200 gives 300 and 250
// gives 400.
int StepDelayUp(int v, int unit) {
  const int u = std::max(unit, kDelayUnitMs);
  const int room = std::min(kMaxDelayMs - u, v);
  return u * ((u + room - 1) / u + 1);
}

// Caps v at kMaxDelayMs + u, cuts it down to whole units and goes one unit lower; anything below
// one unit becomes 0. Example with u = 100: 300 gives 200, 250 gives 100, 150 gives 0, and −50
// gives 0.
int StepDelayDown(int v, int unit) {
  const int u = std::max(unit, kDelayUnitMs);
  const int r = u * (std::min(kMaxDelayMs + u, v) / u - 1);
  return r < u ? 0 : r;
}

// Clamps to the range kDelayUnitMs..kMaxDelayMs and cuts down to a whole multiple of kDelayUnitMs,
// so 0 (an empty edit) becomes one unit.
int ConfigureDefaultDelay(std::int64_t v) {
  if (v > kMaxDelayMs) return kMaxDelayMs;
  if (v < kDelayUnitMs) return kDelayUnitMs;
  return static_cast<int>(v / kDelayUnitMs * kDelayUnitMs);
}

// Members are built in declaration order, so list_ already exists when library_ and recorder_ bind
// to *list_; moving list_ below them in the class would dereference it before it is made.
MacroEditorModel::MacroEditorModel(MacroEditorDeps deps)
    : deps_(std::move(deps)),
      list_(std::make_unique<CSkinLVCmdList>(deps_.view)),
      library_(deps_.files, deps_.messages, deps_.prompts, *list_, deps_.folder),
      recorder_(*list_, deps_.view, deps_.clock, deps_.messages, deps_.hooks, deps_.store) {
  list_->SetCapacity(kMacroMaxBytes);
  list_->SetDelayUnit(kDelayUnitMs);
}

MacroEditorModel::~MacroEditorModel() {
  recorder_.StopRecording();
  // Cleared even when nothing was recording.
  deps_.store.SetDword(kMacroRecordStart, 0);
}

// Turns everything into an empty, unmodified macro with default recording settings; capacity and
// delay unit are set again right after ClearAll.
void MacroEditorModel::NewMacroState() {
  list_->ClearAll();
  list_->SetCapacity(kMacroMaxBytes);
  list_->SetDelayUnit(kDelayUnitMs);
  delayText_ = u"0";
  library_.Settings() = RecordingSettings{};
  withoutShown_ = defaultShown_ = false;
  defaultText_ = u"0";
  modified_ = false;
}

// Measured mode leaves both shown toggles off.
void MacroEditorModel::ShowSettings() {
  const RecordingSettings& s = library_.Settings();
  withoutShown_ = s.mode == RecordingSettings::Mode::kWithoutDelay;
  defaultShown_ = s.mode == RecordingSettings::Mode::kDefaultDelay;
  defaultText_ = Decimal(s.defaultDelayMs);
}

void MacroEditorModel::Open(std::uint32_t windowHandle, const RecordLayout& layout, bool extendedKeys) {
  closed_ = false;
  recorder_.SetLayout(layout);
  // Extended keys are only ever switched on here, never back off.
  if (extendedKeys) list_->SetExtendedKeys(true);
  library_.Refresh();
  command_ = -1;
  list_->Setup();
  // Runs after Setup and before the reopen below, so a reopened macro's rows and settings replace
  // this fresh state.
  NewMacroState();
  // The macro of an earlier opening is shown again, so a save never replaces it with an empty
  // list; when its file has gone, there is no current macro.
  if (!library_.CurrentName().empty()) {
    // A missing selection and a failed read both end with no current name and no selection.
    if (library_.Selected() < 0 || !library_.OpenSelected()) {
      library_.SetCurrentName(u"");
      library_.Select(-1);
    } else {
      ShowSettings();
    }
  }
  // The handle is stored as a 32-bit value; Ok and Cancel store −1 in its place.
  deps_.store.SetDword(kMacroEditHandle, windowHandle);
}

bool MacroEditorModel::SaveCurrent() {
  // Busy() is true for the length of the save, so Enabled reports the idle controls off if the
  // window is drawn meanwhile.
  fileBusy_ = true;
  const bool ok = library_.Save();
  fileBusy_ = false;
  if (!ok) deps_.messages.ShowMessage(kMsgSaveScriptFailed);
  return ok;
}

void MacroEditorModel::StopForClose() {
  // Stop() marks the macro modified, so rows recorded up to now are saved by OK.
  if (recorder_.Recording()) Stop();
  deps_.store.SetDword(kMacroRecordStart, 0);
}

bool MacroEditorModel::Ok() {
  StopForClose();
  // A failed save keeps the editor open with its rows, so the user can try again.
  if (modified_ && !SaveCurrent()) return false;
  // Also reached without a save when nothing was modified.
  modified_ = false;
  deps_.store.SetDword(kMacroEditHandle, static_cast<std::uint32_t>(-1));
  command_ = -1;
  closed_ = true;
  return true;
}

// Unlike Ok, modified_ is left as it is; the next Open resets it through NewMacroState.
void MacroEditorModel::Cancel() {
  StopForClose();
  deps_.store.SetDword(kMacroEditHandle, static_cast<std::uint32_t>(-1));
  command_ = -1;
  closed_ = true;
}

void MacroEditorModel::Apply() {
  if (Busy()) return;
  // A failed save leaves modified_ set, so Apply stays enabled for another try.
  if (modified_ && SaveCurrent()) modified_ = false;
}

// Restores the name and selects its position in Names(), or −1 when the name is no longer listed.
void MacroEditorModel::KeepPrevious(const std::u16string& name) {
  library_.SetCurrentName(name);
  const auto& names = library_.Names();
  auto it = std::find(names.begin(), names.end(), name);
  library_.Select(it == names.end() ? -1 : static_cast<int>(it - names.begin()));
}

void MacroEditorModel::ChooseMacro(int index) {
  if (Busy()) return;
  // Captured before Select and OpenSelected run, so the old name can be restored.
  const std::u16string previous = library_.CurrentName();
  library_.Select(index);
  fileBusy_ = true;
  const bool ok = library_.OpenSelected();
  fileBusy_ = false;
  // A macro that cannot be read leaves the previous one current with its rows, so a later save
  // never stores those rows under the name that failed.
  if (!ok) {
    KeepPrevious(previous);
    return;
  }
  ShowSettings();
}

void MacroEditorModel::ChooseCommand(int index) {
  if (Busy()) return;
  // Any index outside 0..kCommandCount−1, −1 included, becomes no command.
  command_ = index >= 0 && index < kCommandCount ? index : -1;
}

std::u16string MacroEditorModel::CommandCaption() const {
  // With no command chosen the caption is the name at kCommandCount, the entry after the last
  // command.
  return std::u16string(CommandName(command_ >= 0 ? command_ : kCommandCount));
}

void MacroEditorModel::CreateMacro() {
  if (Busy()) return;
  if (library_.CreateMacro()) NewMacroState();
  // Set after NewMacroState, which clears it, so the new empty macro is saved by Apply or OK.
  modified_ = true;
}

void MacroEditorModel::ImportMacro() {
  if (Busy()) return;
  const std::u16string previous = library_.CurrentName();
  if (library_.ImportMacro()) {
    ShowSettings();
  } else {
    // Nothing new was opened: the previous macro is read again as it is on the disk.
    KeepPrevious(previous);
    // Reopening from disk drops any unsaved row edits of the previous macro.
    if (library_.Selected() >= 0 && library_.OpenSelected()) ShowSettings();
  }
  modified_ = false;
}

void MacroEditorModel::SaveAs() {
  // Needs a selected macro; fileBusy_ covers the time the dialog is open.
  if (Busy() || library_.Selected() < 0) return;
  fileBusy_ = true;
  library_.SaveAs();
  fileBusy_ = false;
}

void MacroEditorModel::DeleteMacroFile() {
  if (Busy()) return;
  // The rows go with the file; nothing is left to save under an empty name.
  if (library_.DeleteMacro()) modified_ = false;
}

void MacroEditorModel::Record() {
  if (Busy() || library_.CurrentName().empty()) return;
  // The committed settings are handed over, not the shown toggles, so a toggle change not yet
  // configured does not apply to this recording.
  recorder_.SetSettings(library_.Settings());
  if (recorder_.StartRecording()) wasRecording_ = true;
}

void MacroEditorModel::AfterRecording() {
  // The recorder can end recording while handling input; this notices the change once, clears
  // wasRecording_ and marks the rows modified.
  if (wasRecording_ && !recorder_.Recording()) {
    wasRecording_ = false;
    modified_ = true;
  }
}

void MacroEditorModel::Stop() {
  recorder_.StopRecording();
  wasRecording_ = false;
  // Marked modified even when no row was recorded.
  modified_ = true;
}

bool MacroEditorModel::RecordMouse(const MouseEvent& event) {
  const bool taken = recorder_.RecordMouse(event);
  AfterRecording();
  return taken;
}

void MacroEditorModel::RecordKey(std::uint32_t vk, std::uint32_t flags) {
  recorder_.RecordKey(vk, flags);
  AfterRecording();
}

void MacroEditorModel::InformUi(std::uint32_t code, std::uint32_t word) {
  if (code == UI_RECORDED_KEY) {
    recorder_.RecordForwardedKey(word);
    AfterRecording();
  } else if (code == 0) {
    // Code 0 carries a packed DPI state word; only a changed profile below 5 is noted, and
    // notedProfile_ stays −1 until one arrives.
    const DpiStateWord w = DpiStateWord::Unpack(word);
    if (w.profileChanged && w.profile < 5) notedProfile_ = w.profile;
  }
}

void MacroEditorModel::Delete() {
  if (Busy()) return;
  if (list_->SelectedCount() > 0) {
    // Counts as an edit only when rows were actually removed; with no selection the whole list is
    // cleared after confirmation.
    if (list_->DeleteSelected() > 0) Edited();
  } else if (deps_.prompts.ConfirmClear()) {
    list_->ClearAll();
    Edited();
  }
}

void MacroEditorModel::MoveUp() {
  // The Enabled check requires exactly one selected row that is not already at the top.
  if (Busy() || !Enabled(macro_ctl::kUp)) return;
  list_->MoveRowUp();
  Edited();
}

void MacroEditorModel::MoveDown() {
  if (Busy() || !Enabled(macro_ctl::kDown)) return;
  list_->MoveRowDown();
  Edited();
}

// An unparsable text changes nothing, a value over the cap is clamped with the edit showing
// "5000", and a negative value becomes 0. A zero result from SetRowDelay is reported as no
// selected row, and nothing is marked.
void MacroEditorModel::AdjustDelay() {
  if (Busy()) return;
  auto v = ParseEditNumber(delayText_);
  if (!v) return;
  if (*v > kMaxDelayMs) {
    *v = kMaxDelayMs;
    delayText_ = u"5000";
  }
  if (*v < 0) *v = 0;  // a negative delay would make no sense to the list
  if (list_->SetRowDelay(static_cast<int>(*v)) == 0) {
    deps_.messages.ShowMessage(kMsgNoSelectedItem);
    return;
  }
  Edited();
}

void MacroEditorModel::StepUp() {
  auto v = ParseEditNumber(delayText_);
  if (!v || Busy()) return;
  // The clamp keeps the parsed value within the int range the step works on; the step uses the
  // list's own delay unit, which StepDelayUp raises to at least kDelayUnitMs.
  delayText_ = Decimal(StepDelayUp(static_cast<int>(std::clamp<std::int64_t>(*v, -kMaxDelayMs, kMaxDelayMs)),
                                   list_->DelayUnit()));
}

void MacroEditorModel::StepDown() {
  auto v = ParseEditNumber(delayText_);
  if (!v || Busy()) return;
  // StepDelayDown caps the value again at kMaxDelayMs + u.
  delayText_ = Decimal(StepDelayDown(static_cast<int>(std::clamp<std::int64_t>(*v, -kMaxDelayMs, kMaxDelayMs + 100)),
                                     list_->DelayUnit()));
}

void MacroEditorModel::InsertCommand() {
  if (command_ < 0 || command_ > kCommandCount - 1) {
    deps_.messages.ShowMessage(kMsgBadSelectedMacro);
    return;
  }
  // With exactly one selected row the command goes in at that row; otherwise it is appended as an
  // extended entry numbered kSubCommandFirst + command_.
  const int row = list_->SelectedCount() == 1 ? list_->InsertCommandAt(command_)
                                               : list_->AppendExtended(kSubCommandFirst + command_, 0, 0);
  if (row == CSkinLVCmdList::kBufferFull) {
    // A full buffer also stops a running recording before the message is shown; other negative
    // results change nothing and show nothing.
    if (recorder_.Recording()) Stop();
    deps_.messages.ShowMessage(kMsgBufferFull);
    return;
  }
  if (row < 0) return;
  deps_.view.EnsureVisible(row);
  Edited();
}

void MacroEditorModel::ToggleWithoutDelay() {
  if (Busy()) return;
  // The two toggles exclude each other: switching one on switches the other off, and both off
  // means measured delays.
  withoutShown_ = !withoutShown_;
  if (withoutShown_) defaultShown_ = false;
}

void MacroEditorModel::ToggleDefaultDelay() {
  if (Busy()) return;
  defaultShown_ = !defaultShown_;
  if (defaultShown_) withoutShown_ = false;
}

void MacroEditorModel::ConfigureDelay() {
  if (Busy()) return;
  RecordingSettings& s = library_.Settings();
  s.mode = withoutShown_   ? RecordingSettings::Mode::kWithoutDelay
           : defaultShown_ ? RecordingSettings::Mode::kDefaultDelay
                           : RecordingSettings::Mode::kMeasured;
  // Without-delay mode keeps the stored default delay as it is.
  if (s.mode == RecordingSettings::Mode::kWithoutDelay) return;
  if (s.mode == RecordingSettings::Mode::kMeasured) {
    // A stored default delay would read back as the default-delay mode.
    s.defaultDelayMs = 0;
    defaultText_ = u"0";
    return;
  }
  auto v = ParseEditNumber(defaultText_);
  // An unparsable default text keeps the previous default. The edit is then rewritten with the
  // committed value, so an empty edit ends up showing kDelayUnitMs.
  if (v) s.defaultDelayMs = ConfigureDefaultDelay(*v);
  defaultText_ = Decimal(s.defaultDelayMs);
}

std::u16string MacroEditorModel::EditChanged(int id, std::u16string_view text) {
  std::u16string kept = FilterDelayText(text);
  // Every id gets filtered text back, but only the two delay edits store it.
  if (id == macro_ctl::kDelayEdit) delayText_ = kept;
  if (id == macro_ctl::kDefaultEdit) defaultText_ = kept;
  return kept;
}

// Busy means recording or a file action. Stop is the only control on while busy, Apply also needs
// unsaved changes, and save-as, delete-file, configure and insert need a selected macro.
bool MacroEditorModel::Enabled(int id) const {
  namespace c = macro_ctl;
  const bool idle = !Busy();
  const bool chosen = idle && library_.Selected() >= 0;
  const int selected = list_->SelectedCount();
  const int rows = list_->Count();
  const int current = list_->SelectedIndex();
  switch (id) {
    case c::kRecord: return idle && !library_.CurrentName().empty();
    case c::kStop: return !idle;
    case c::kOk:
    case c::kCancel:
    case c::kCreate:
    case c::kLoad:
    case c::kStepUp:
    case c::kStepDown:
    case c::kDelayEdit:
    case c::kWithoutDelay:
    case c::kDefaultDelay:
    case c::kMacroDrop:
    case c::kCommandDrop: return idle;
    case c::kApply: return idle && modified_;
    case c::kDefaultEdit: return idle && defaultShown_;
    case c::kSaveAs:
    case c::kDeleteFile:
    case c::kConfigure: return chosen;
    case c::kInsertCommand: return chosen && command_ >= 0;
    case c::kDelete: return idle && rows > 0;  // with none selected it offers to clear all
    case c::kAdjust: return idle && selected == 1;
    // Up needs the single selected row below the first one, and Down needs it above the last one.
    case c::kUp: return idle && rows >= 2 && selected == 1 && current > 0;
    case c::kDown: return idle && rows >= 2 && selected == 1 && current < rows - 1;
    default: return idle;
  }
}

}  // namespace halvard
