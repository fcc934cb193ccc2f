#include "app/main_window/button_assign.h"

#include <algorithm>

#include "app/shared/language.h"
#include "ipc/messages.h"
#include "macro/macro_file.h"
#include "store/document_lookup.h"
#include "store/value_names.h"

namespace halvard {

namespace {

std::u16string RowName(int row) { return std::u16string(ActiveLanguage().FunctionName(row)); }

}  // namespace

ButtonLabel DescribeButton(const CIcTessel& tessel, RegistryStore& store, int p, int i) {
  FunctionNames names{};
  for (int r = 0; r < kFunctionRowCount; ++r) names[static_cast<std::size_t>(r)] = ActiveLanguage().FunctionName(r);
  return DescribeButton(tessel, store, p, i, names);
}

// ---- the commands ------------------------------------------------------------------------------

bool ButtonAssignment::Ready() const {
  const int p = d_.session.currentProfile();
  return selected_ >= 0 && selected_ < kButtonCount && p >= 0 && p < kProfileCount && !seriesRunning();
}

void ButtonAssignment::Select(int i) {
  if (i < 0 || i >= kButtonCount) return;
  const int previous = selected_ < kButtonCount ? selected_ : -1;
  selected_ = i;
  d_.view.ShowSelectedButton(previous, i);
  selectedCategory_ = MatchButton(d_.tessel, d_.session.currentProfile(), i).category;
  EnableForSelection();
}

void ButtonAssignment::ClearSelection() {
  const int previous = selected_ < kButtonCount ? selected_ : -1;
  selected_ = kNoButton;
  selectedCategory_ = kLabelNone;
  d_.view.ShowSelectedButton(previous, -1);
  // The videos need no button.
  d_.view.EnableCategoryButtons(false, false, true);
}

void ButtonAssignment::EnableForSelection() {
  const bool any = selected_ < kButtonCount;
  d_.view.EnableCategoryButtons(any, any && selectedCategory_ != kLabelFactory, any);
}

bool ButtonAssignment::WriteRow(int p, int i, int row, bool commit) {
  if (row < 0 || row >= kFunctionRowCount || !ButtonInRange(p, i)) return false;  // refused without a message
  if (!LeftRuleAllows(d_.tessel, p, i, row)) {
    d_.view.RefuseNoLeftButton();
    return false;
  }
  if (!commit) return true;
  const FunctionRow& r = kFunctionRows[static_cast<std::size_t>(row)];
  d_.tessel.SetCell(TypeCell(p, i), r.type);
  for (int k = 0; k < 4; ++k) d_.tessel.SetCell(ParameterCell(p, i, k), r.params[static_cast<std::size_t>(k)]);
  return true;
}

void ButtonAssignment::UpdateModified(int p) {
  // Apply writes the profile part and the pending slots: the mark follows whether any is left.
  std::array<std::uint16_t, kProfilePartSize + kSlotRegionSize> list{};
  d_.session.SetModified(BuildProfileSaveList(d_.tessel, p, list) > 0);
}

void ButtonAssignment::Relabel(int p, int i, int category, std::u16string_view text) {
  if (p != d_.session.currentProfile()) return;
  d_.view.SetButtonLabel(i, category, text, false);
  if (i == selected_) {
    selectedCategory_ = category;
    EnableForSelection();
  }
}

void ButtonAssignment::RefreshLabels(int p) {
  for (int i = 0; i < kButtonCount; ++i) {
    ButtonLabel l = DescribeButton(d_.tessel, d_.store, p, i);
    d_.view.SetButtonLabel(i, l.category, l.text, false);
  }
}

void ButtonAssignment::AssignSingle() {
  if (!Ready()) return;
  const int p = d_.session.currentProfile(), i = selected_;
  if (!WriteRow(p, i, kRowOff, false)) return;
  d_.session.LockForWindow(kRoutePrompt);
  std::optional<int> row = d_.view.AskSingleFunction(MatchButton(d_.tessel, p, i).row);
  d_.session.Unlock();
  if (!row || !WriteRow(p, i, *row, true)) return;
  UpdateModified(p);
  Relabel(p, i, kLabelSingle, RowName(*row));
}

void ButtonAssignment::ResetToFactory() {
  if (!Ready()) return;
  const int p = d_.session.currentProfile(), i = selected_;
  const int row = FactoryRow(i);
  if (row < 0) {
    d_.view.RefuseNoLeftButton();
    return;
  }
  if (!WriteRow(p, i, row, true)) return;
  for (int k = 0; k < kHeaderCellsPerButton; ++k) {
    const int a = HeaderCell(p, i, k);
    if (d_.tessel.Value(a) != 0 || d_.tessel.IsDirty(a) || !d_.tessel.IsValid(a)) WriteThrough(a, 0);
  }
  d_.store.DeleteValue(ButtonValueName(p, i, ButtonValue::kMacroName));
  d_.session.macroAssigned()[static_cast<std::size_t>(i)] = false;
  UpdateModified(p);
  Relabel(p, i, kLabelFactory, RowName(row));
}

void ButtonAssignment::AssignApplication() {
  if (!Ready()) return;
  const int p = d_.session.currentProfile(), i = selected_;
  if (!WriteRow(p, i, kRowLaunch, false)) return;
  const std::u16string stored = ReadButtonValue(d_.store, p, i, ButtonValue::kApplication);
  d_.session.LockForWindow(kRoutePrompt);
  std::optional<std::u16string> path = d_.view.AskApplication(stored);
  d_.session.Unlock();
  if (!path || path->empty()) return;
  // The profile file and the hook library keep 260 characters of it: a longer path would be cut.
  if (path->size() > kApplicationPathMaxChars) {
    d_.messages.ShowMessage(kMsgBufferFull);
    return;
  }
  const std::u16string name = ApplicationName(*path);
  d_.store.SetString(ButtonValueName(p, i, ButtonValue::kApplication), *path);
  d_.store.SetString(ButtonValueName(p, i, ButtonValue::kApplicationName), name);
  if (!WriteRow(p, i, kRowLaunch, true)) return;
  UpdateModified(p);
  Relabel(p, i, kLabelApplication, name.empty() ? RowName(kRowLaunch) : name);
}

void ButtonAssignment::ShowVideo(std::u16string_view file) {
  char16_t path[kDocumentPathChars] = {};
  if (FindDocument(d_.store, d_.files, file, kMediaFolder, path) != 1 || !d_.shell.OpenDocument(path))
    d_.messages.ShowMessage(kMsgCantFindDocument, file);
}

bool ButtonAssignment::WriteThrough(int address, int value) {
  const bool ok = d_.tessel.WriteCell(address, value) == 1;
  d_.clock.Sleep(kCellPauseMs);
  return ok;
}

void ButtonAssignment::AssignMacro() {
  if (!Ready()) return;
  const int p = d_.session.currentProfile(), i = selected_;
  if (!WriteRow(p, i, kRowMacro, false)) return;

  // The repeat setting the prompt starts with, from the shadow or else from the mouse.
  auto header = [&](int k, int* value) {
    const int a = HeaderCell(p, i, k);
    if (!d_.tessel.IsValid(a) && !d_.tessel.IsDirty(a) && d_.tessel.LoadCell(a) != 1) return false;
    *value = d_.tessel.Value(a);
    return true;
  };
  int cell3 = 0, count = 0;
  if (!header(3, &cell3)) return;
  const int oldMode = cell3 & 0x0F;
  if (ModeHasCount(oldMode) && !header(2, &count)) return;

  const std::u16string folder = MacroFolder(d_.files);
  std::u16string path = folder + u"\\";
  const std::u16string current = ReadButtonValue(d_.store, p, i, ButtonValue::kMacroName);
  if (FileNameUsable(current, kMacroPathChars)) path += current + u".MAC";
  if (path.size() >= 2048) {
    d_.messages.ShowMessage(kMsgBufferFull);
    return;
  }
  d_.session.LockForWindow(kRoutePrompt);
  std::optional<AssignView::MacroAnswer> answer = d_.view.AskMacro(path, ChoiceOfRepeatMode(oldMode), count);
  d_.session.Unlock();
  if (!answer || answer->name.empty()) return;

  // Nothing of the button changes until its macro is on the mouse: a failure keeps the old one.
  if (!d_.session.connected()) {
    d_.messages.ShowMessage(kMsgNoMouse);
    return;
  }
  std::array<std::uint8_t, kMacroMaxBytes> bytes{};
  const int length = LoadForDevice(d_.files, d_.messages, folder, answer->name, bytes);
  if (length <= 0) return;  // the load said why

  series_ = MacroSeries{};
  series_.profile = p;
  series_.button = i;
  series_.mode = RepeatModeOfChoice(answer->choice);
  series_.count = series_.mode == 12 ? std::clamp(answer->count, 0, 255) : 0;
  series_.length = std::min(length, kSlotSize);
  series_.name = answer->name;
  // The cells the shadow set rule would make pending; each enters the shadow only once it is on
  // the mouse, so a failed series leaves the shadow as it was for the cells not reached.
  for (int k = 0; k < series_.length; ++k) {
    const int a = SlotCell(p, i, k);
    const int v = bytes[static_cast<std::size_t>(k)];
    if (d_.tessel.Value(a) != v || !d_.tessel.IsValid(a) || d_.tessel.IsDirty(a)) {
      const auto n = static_cast<std::size_t>(series_.cellCount++);
      series_.cells[n] = static_cast<std::uint16_t>(a);
      series_.values[n] = static_cast<std::uint8_t>(v);
      const bool known = d_.tessel.IsValid(a) && !d_.tessel.IsDirty(a);
      series_.before[n] = static_cast<std::int16_t>(known ? d_.tessel.Value(a) : -1);
    }
  }
  TransferEngine& engine = d_.session.Engine();
  engine.Begin();
  if (static_cast<std::size_t>(series_.cellCount) < kTimedSeriesThreshold) {
    bool ok = true;
    int k = 0;
    for (; k < series_.cellCount && ok; ++k) ok = WriteThrough(series_.cells[static_cast<std::size_t>(k)], series_.values[static_cast<std::size_t>(k)]);
    if (!ok) RestoreSlot(k - 1);
    FinishMacro(ok);
    return;
  }
  // The cells go out in list order; each is written with its new byte, as on the mouse.
  auto list = engine.List();
  for (int k = 0; k < series_.cellCount; ++k) list[static_cast<std::size_t>(k)] = series_.cells[static_cast<std::size_t>(k)];
  CellSeries write;
  write.timer = kTimerMacroWrite;
  write.cell = [this](std::size_t k, int address) { return d_.tessel.WriteCell(address, series_.values[k]) == 1; };
  write.failed = [this] { RestoreSlot(static_cast<int>(d_.session.Engine().Cursor())); };
  write.done = [this](bool ok) { FinishMacro(ok); };
  engine.Start(std::move(write), static_cast<std::size_t>(series_.cellCount));
}

bool ButtonAssignment::seriesRunning() const {
  return d_.session.Engine().RunningTimer() == kTimerMacroWrite;
}

void ButtonAssignment::RestoreSlot(int written) {
  // The header still names the old macro: put back the bytes the failed series already changed,
  // newest first, as far as the mouse still answers and the old bytes are known.
  for (int k = written - 1; k >= 0; --k) {
    const auto n = static_cast<std::size_t>(k);
    if (series_.before[n] < 0) continue;
    if (d_.tessel.WriteCell(series_.cells[n], series_.before[n]) != 1) return;
  }
}

void ButtonAssignment::FinishMacro(bool ok) {
  const int p = series_.profile, i = series_.button;
  // The header goes last: the mouse never sees a length that covers bytes not yet written.
  if (ok) {
    std::array<std::pair<int, int>, 4> written{};
    int n = 0;
    for (const int k : MacroHeaderWriteOrder(series_.mode)) {
      if (k < 0) continue;
      const int a = HeaderCell(p, i, k);
      const int before = d_.tessel.IsValid(a) && !d_.tessel.IsDirty(a) ? d_.tessel.Value(a) : -1;
      if (!WriteThrough(a, MacroHeaderValue(k, series_.length, series_.mode, series_.count))) {
        ok = false;
        break;
      }
      written[static_cast<std::size_t>(n++)] = {a, before};
    }
    // A header half written would describe neither macro: back to the old one, header first.
    if (!ok) {
      bool restored = true;
      for (int k = n - 1; k >= 0 && restored; --k) {
        const auto [a, before] = written[static_cast<std::size_t>(k)];
        if (before >= 0) restored = d_.tessel.WriteCell(a, before) == 1;
      }
      if (restored) RestoreSlot(series_.cellCount);
    }
  }
  if (!ok) {
    // Reported on both paths; the button keeps its function, name and header.
    d_.messages.ShowMessage(kMsgLoadScriptFailed);
    return;
  }
  d_.store.SetString(ButtonValueName(p, i, ButtonValue::kMacroName), series_.name);
  WriteRow(p, i, kRowMacro, true);
  d_.session.macroAssigned()[static_cast<std::size_t>(i)] = true;
  UpdateModified(p);
  Relabel(p, i, kLabelMacro, series_.name);
}

}  // namespace halvard
