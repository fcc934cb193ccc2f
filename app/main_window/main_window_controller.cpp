/*
 * Turns window input into session and assignment actions, and turns session events into view
 * updates. It owns the DeviceSession and the button assignment, hands itself to both as their
 * view, and draws only through MainWindowView. For drawing it keeps the shown screen, the shown
 * LED mode, the tab pictures and the profile list entries. Start must run after the view's
 * controls exist: it gives every control the no-device look, then lets the session connect.
 */
#include "app/main_window/main_window_controller.h"

#include <utility>

#include "app/session/cfg_pointer.h"
#include "ipc/inform.h"
#include "ipc/messages.h"
#include "store/document_lookup.h"

namespace halvard {

MainWindowController::MainWindowController(MainWindowDeps deps, MainWindowOptions options)
    : d_(std::move(deps)),
      options_(std::move(options)),
      session_(SessionDeps{d_.hid, d_.tessel, d_.store, d_.profiles, d_.windows, d_.clock, d_.messages, d_.files,
                           d_.shell, *this, d_.window}),
      assign_(AssignDeps{d_.tessel, session_, d_.store, d_.files, d_.messages, d_.shell, d_.windows, d_.clock, *this,
                         d_.window}) {
  // Automation both marks the session as automated and starts it hidden.
  session_.automationMode = options_.automation;
  session_.hiddenStart = options_.automation;
}

void MainWindowController::Start() {
  // -1 matches no tab picture, so ShowTabs(0) draws every tab once.
  for (int t = 0; t < kProfileCount; ++t) tabPicture_[static_cast<std::size_t>(t)] = -1;
  ShowTabs(0);
  d_.view.SetProfileCaption(u"");
  // The data folder is made right after the controls (and its failure said then).
  QuietMessages quiet;
  // The fallback list holds only Default, so a choice from it still resolves to a reset.
  FillProfileList(ProfileListEntries(d_.files, quiet).value_or(std::vector<std::u16string>{u"Default"}));
  CUiKeyStatus& plate = d_.view.Plate();
  // The plate starts blank, with no current entry.
  plate.SetCurrentEntry(-1);
  plate.Refresh();
  d_.view.ShowPlate();
  ShowPageControls(false);
  d_.view.ShowControl(kPgYes, false);
  EnableApplyAndOk(false);
  // The connected callback runs only when the session reports a connection, here or on a show
  // request.
  if (session_.Initialise()) AfterConnect();
}

void MainWindowController::AfterConnect() {
  if (d_.connected) d_.connected();
}

// ---- window input ------------------------------------------------------------------------------

void MainWindowController::OnCommand(int id) {
  // Tab and hot spot ranges are checked before the switch because their ids are not single cases.
  if (id >= kPgFirstTab && id < kPgFirstTab + kProfileCount) {
    session_.OnProfileTab(id - kPgFirstTab);
    return;
  }
  if (id >= kPgFirstHotSpot && id < kPgFirstHotSpot + kButtonCount) {
    assign_.Select(id - kPgFirstHotSpot);
    return;
  }
  switch (id) {
    case kPgYes:
    case kIdAppExit:
      session_.ExitSequence();
      break;
    case kPgApply:
      session_.ApplyChanges();
      assign_.ClearSelection();
      break;
    case kPgReset:
      OnReset();
      break;
    case kPgRegistration:
      // When the shell cannot open the registration page, the message names it.
      if (!d_.shell.OpenDocument(kRegistrationAddress)) d_.messages.ShowMessage(kMsgCantConnect, kRegistrationAddress);
      break;
    case kPgHelp:
      OnHelp();
      break;
    case kPgAdvanced:
    case kPgLed:
    case kPgMacroEditor:
    case kPgProfiles:
      OnPageButton(id);
      break;
    case kPgNormal:
    case kPgBattle:
      OnLedMode(id == kPgBattle);
      break;
    case kPgProfileButton:
      d_.view.DropProfileList();
      break;
    case kPgMacroFunction:
      assign_.AssignMacro();
      break;
    case kPgSingleFunction:
      assign_.AssignSingle();
      break;
    case kPgDefaultFunction:
      assign_.ResetToFactory();
      break;
    case kPgApplication:
      assign_.AssignApplication();
      break;
    case kPgVideoAir:
      assign_.ShowVideo(kVideoAirThrough);
      break;
    case kPgVideo3d:
      assign_.ShowVideo(kVideo3dSteering);
      break;
    case kPgOk:
      session_.ApplyChanges();
      // OK applies first, then hides the same way HIDE does.
      OnHideCommand(true);
      break;
    case kPgHide:
    case kPgCancel:
      OnHideCommand(false);
      break;
    default:
      break;
  }
}

// OK, HIDE and CANCEL only hide: the session, its timers and the reports go on; nothing is undone.
void MainWindowController::OnHideCommand(bool) {
  // Without a mouse the window stays and says so; while busy, the request is dropped silently.
  if (!session_.connected()) {
    d_.messages.ShowMessage(kMsgNoMouse);
  } else if (!session_.busy()) {
    d_.view.HideWindow();
  }
}

void MainWindowController::OnProfileListChoice(int position) {
  // The stored entries are the ones last shown, so the index lines up with the list.
  ChooseProfileEntry(session_, profileEntries_, position);
}

void MainWindowController::OnProfileListClosed() { d_.view.CloseProfileList(); }

void MainWindowController::OnTimer(std::uint32_t id) { session_.OnTimer(id); }

void MainWindowController::OnDeviceChange(std::uint32_t event) { session_.OnDeviceChange(event); }

std::intptr_t MainWindowController::OnInformUi(std::uintptr_t code, std::intptr_t lParam) {
  return session_.OnInformUi(code, lParam);
}

void MainWindowController::OnKeyStatus(int button) {
  // Not while a page, prompt or transfer has the category buttons switched off.
  if (session_.sessionReady() && !session_.busy()) assign_.Select(button);
}

void MainWindowController::OnShowRequest() {
  if (session_.OnShowRequest()) AfterConnect();
}

void MainWindowController::OnClose() { session_.OnCancel(); }

void MainWindowController::OnPointerOverGround() {
  // Off the hot spots the plate goes blank.
  CUiKeyStatus& plate = d_.view.Plate();
  // Nothing is done unless the full page shows and an entry is on the plate, so plain mouse moves
  // do not redraw it.
  if (shownScreen_ != kScreenFullPage || plate.CurrentEntry() == -1) return;
  plate.SetCurrentEntry(-1);
  plate.Refresh();
  d_.view.ShowPlate();
}

bool MainWindowController::DragsWindow(int, int y) const {
  // Every screen but the full page drags from any point; on the full page only the title strip
  // does, and x plays no part.
  return shownScreen_ != kScreenFullPage || y <= kTitleStripHeight;
}

// ---- commands of the page ----------------------------------------------------------------------

PromptAnswer MainWindowController::Ask(int kind, int value, int choice, std::u16string macroPath) {
  return d_.view.Prompt().Ask(PromptRequest{kind, {}, value, choice, std::move(macroPath), d_.window});
}

void MainWindowController::OnReset() {
  // A busy session ignores RESET; otherwise the prompt must be confirmed first.
  if (session_.busy()) return;
  if (Ask(kPromptReset).ok()) session_.ResetProfile(session_.currentProfile(), 1);
}

void MainWindowController::OnHelp() {
  char16_t path[kDocumentPathChars] = {};
  // Finding the document must return 1 and opening it must succeed; either failure gives the same
  // message.
  if (FindDocument(d_.store, d_.files, options_.helpDocument, kHelpFolder, path) != 1 || !d_.shell.OpenDocument(path))
    d_.messages.ShowMessage(kMsgCantFindDocument, options_.helpDocument);
}

void MainWindowController::OnPageButton(int id) {
  // Checks run in order: no mouse gives a message, a busy session drops the click, and an id
  // outside the four routes returns.
  if (!session_.connected()) {
    d_.messages.ShowMessage(kMsgNoMouse);
    return;
  }
  if (session_.busy()) return;
  int code = kRouteMainWindow;
  switch (id) {
    case kPgAdvanced: code = kRouteConfigure; break;
    case kPgLed: code = kRouteLedPage; break;
    case kPgMacroEditor: code = kRouteMacroEditor; break;
    case kPgProfiles: code = kRouteProfileManager; break;
    default: return;
  }
  const int profile = session_.currentProfile();
  // The session stays locked for the whole modal page and is unlocked before the outcome is used.
  session_.LockForWindow(code);
  const bool defaultName = std::u16string_view(session_.shownName()) == kFactoryProfileName;
  const PageOutcome out = d_.view.RunPage(code, profile, defaultName);
  session_.Unlock();
  // The performance page has already stored its pointer settings; the rest follows the profile.
  if (session_.connected()) session_.AfterPage(code, out.profile, out.ok);
}

void MainWindowController::OnLedMode(bool battle) {
  // Only a change of mode writes anything, but the OSD is told the mode every time.
  if (battleShown_ != battle) {
    if (battle) {
      // Entering battle mode first shows a prompt under a prompt lock; its answer does not stop
      // the change.
      session_.LockForWindow(kRoutePrompt);
      Ask(kPromptBattleMode);
      session_.Unlock();
    }
    const ModePictures m = ModePicturesFor(battle);
    d_.view.SetButtonPicture(kPgNormal, m.normal);
    d_.view.SetButtonPicture(kPgBattle, m.battle);
    // The pictures switch before the write, so they show the chosen mode even when some cells were
    // refused.
    if (WriteLedMode(d_.tessel, d_.clock, session_.currentProfile(), battle) < kLedModeCells) {
      // The cells left are pending: APPLY writes them.
      session_.SetModified(true);
      d_.messages.ShowMessage(kMsgSaveConfigFailed);
    }
    battleShown_ = battle;
  }
  InformSender(d_.store, d_.windows).m_InformOSD(OSD_MODE, battleShown_ ? 1 : 0);
}

// ---- what the window shows ---------------------------------------------------------------------

void MainWindowController::ShowPageControls(bool shown) {
  for (int id : PageControls()) d_.view.ShowControl(id, shown);
  if (shown) {
    for (int t = 0; t < kProfileCount; ++t) d_.view.EnableControl(kPgFirstTab + t, true);
    // The current profile's tab is redrawn, and the modulo keeps the id in the tab range.
    d_.view.RedrawControl(kPgFirstTab + session_.currentProfile() % kProfileCount);
  }
}

void MainWindowController::EnablePageControls(bool enabled, bool applyAndOk) {
  // The state carries the assignment's selection, so the category buttons follow it.
  const PageState state{enabled, applyAndOk, assign_.selected(), assign_.selectedCategory()};
  for (int id : PageControls()) d_.view.EnableControl(id, PageControlEnabled(id, state));
}

void MainWindowController::EnableApplyAndOk(bool enabled) {
  d_.view.EnableControl(kPgApply, enabled);
  d_.view.EnableControl(kPgOk, enabled);
}

void MainWindowController::ShowTabs(int profile) {
  // An out-of-range profile leaves the tabs unchanged.
  if (profile < 0 || profile >= kProfileCount) return;
  for (int t = 0; t < kProfileCount; ++t) {
    const int picture = kTabPictures[t][profile];
    auto& shown = tabPicture_[static_cast<std::size_t>(t)];
    if (shown == picture) continue;  // only the tabs whose picture changes
    // The selected tab is drawn over its neighbours.
    d_.view.SetTabPicture(t, picture, t == profile);
    shown = picture;
  }
  // The selected tab is raised even when no picture changed.
  d_.view.RaiseTab(profile);
}

void MainWindowController::ShowModePictures() {
  // The mode is read back from the tessel for the current profile.
  battleShown_ = InBattleMode(d_.tessel, session_.currentProfile());
  const ModePictures m = ModePicturesFor(battleShown_);
  d_.view.SetButtonPicture(kPgNormal, m.normal);
  d_.view.SetButtonPicture(kPgBattle, m.battle);
}

void MainWindowController::FillProfileList(std::vector<std::u16string> entries) {
  profileEntries_ = std::move(entries);
  d_.view.FillProfileList(profileEntries_);
}

// ---- session events ----------------------------------------------------------------------------

void MainWindowController::ScreenChanged() {
  const int mode = session_.screenMode();
  // The previous screen is kept so that leaving the full page can hide its controls.
  const int from = shownScreen_;
  shownScreen_ = mode;
  switch (mode) {
    case kScreenLoading:
      // While loading, the window is only moved off screen, not hidden.
      d_.view.MoveOffScreen();
      break;
    case kScreenNoDevice:
      if (from == kScreenFullPage) ShowPageControls(false);
      d_.view.ShowScreenPicture(kPictureNoDevice);
      d_.view.ShowControl(kPgYes, true);
      // MayShow also gates WM_WINDOWPOSCHANGING in the frame, so a hidden start stays hidden.
      if (MayShow()) d_.view.ShowWindow();
      break;
    case kScreenFullPage:
      d_.view.ShowControl(kPgYes, false);
      d_.view.ShowScreenPicture(kPictureFullPage);
      ShowPageControls(true);
      if (MayShow()) d_.view.ShowWindow();
      break;
    default:
      break;
  }
}

void MainWindowController::WindowShown(bool shown) {
  if (shown) {
    d_.view.RestoreAndShow();
  } else {
    d_.view.HideWindow();
  }
}

void MainWindowController::ProfileChanged(unsigned parts) {
  const int p = session_.currentProfile();
  // Each part bit redraws one area, and several bits can come together.
  if (parts & kPartTabs) ShowTabs(p);
  if (parts & kPartButtons) {
    assign_.ClearSelection();
    assign_.RefreshLabels(p);
    d_.view.Plate().Refresh();
    d_.view.ShowPlate();
  }
  if (parts & kPartMode) ShowModePictures();
  if (parts & kPartName) d_.view.SetProfileCaption(session_.shownName());
  // The profile's pointer settings are applied to the system only when the pointer part changes.
  if (parts & kPartPointer) ApplyProfilePointerSettings(d_.store, d_.system, p);
}

// Locking turns everything off; unlocking restores APPLY and OK from the session's modified flag.
void MainWindowController::LockChanged(bool locked) { EnablePageControls(!locked, locked ? false : session_.modified()); }

void MainWindowController::ModifiedChanged(bool on) { EnableApplyAndOk(on); }

void MainWindowController::PopupChanged(bool shown) {
  if (shown) {
    d_.view.ShowPopup();
  } else {
    d_.view.HidePopup();
  }
}

void MainWindowController::ProfileFilesChanged() {
  // On failure the old list stays, and ProfileListEntries has already shown the message.
  if (auto entries = ProfileListEntries(d_.files, d_.messages)) FillProfileList(std::move(*entries));
}

int MainWindowController::AskDevice(const std::vector<std::u16string>& entries, DeviceSelectionEvents& events) {
  return d_.view.RunDeviceSelection(entries, events);
}

bool MainWindowController::AskApplyBeforeSwitch() { return Ask(kPromptSavePerGame).ok(); }

void MainWindowController::EndPages() { d_.view.EndPages(); }

void MainWindowController::EndProgram() { d_.view.EndProgram(); }

// ---- the button assignment ---------------------------------------------------------------------

void MainWindowController::RefuseNoLeftButton() {
  // An option chooses between a message box and the prompt for the refusal.
  if (options_.leftButtonAsMessage) {
    d_.messages.ShowMessage(kMsgNoLeftButton);
    return;
  }
  Ask(kPromptLeftButton);
}

std::optional<int> MainWindowController::AskSingleFunction(int currentRow) {
  const PromptAnswer a = Ask(kPromptSingleKey, currentRow);
  // Cancel, or a value with no place in the function list, counts as no answer.
  if (!a.ok() || FunctionListPosition(a.value) < 0) return std::nullopt;
  return a.value;
}

std::optional<AssignView::MacroAnswer> MainWindowController::AskMacro(std::u16string_view path, int choice, int count) {
  const PromptAnswer a = Ask(kPromptMacro, count, choice, std::u16string(path));
  if (!a.ok()) return std::nullopt;
  // Text, choice and value map to the macro answer's fields in that order.
  return MacroAnswer{a.text, a.choice, a.value};
}

std::optional<std::u16string> MainWindowController::AskApplication(std::u16string_view storedPath) {
  FileDialogRequest request{d_.window, std::u16string(kApplicationFilter), {}, std::u16string(kApplicationExtension),
                            {}};
  const auto slash = storedPath.find_last_of(u'\\');
  // C:\Games\a.exe becomes folder C:\Games and name a.exe; an empty path, or one without a
  // backslash, starts in the Program Files folder.
  if (!storedPath.empty() && slash != std::u16string_view::npos) {
    request.folder = storedPath.substr(0, slash);
    request.fileName = storedPath.substr(slash + 1);
  } else {
    request.folder = d_.view.ProgramFilesFolder();
  }
  // The shell's dialog takes a path of any length; the assignment decides what it accepts.
  return d_.shell.ChooseFileToOpen(request);
}

void MainWindowController::SetButtonLabel(int button, int category, std::u16string_view text, bool select) {
  // Copied so that c_str gives a null-terminated string, which a string_view need not end in.
  const std::u16string label(text);
  CUiKeyStatus& plate = d_.view.Plate();
  plate.SetEntry(category, label.c_str(), button, select);
  plate.Refresh();  // the shown entry may be the one just relabelled
  d_.view.ShowPlate();
}

void MainWindowController::ShowSelectedButton(int previous, int button) {
  // Indices outside the button range, such as none, are skipped.
  if (previous >= 0 && previous < kButtonCount) d_.view.LightHotSpot(previous, false);
  if (button >= 0 && button < kButtonCount) d_.view.LightHotSpot(button, true);
}

void MainWindowController::EnableCategoryButtons(bool assign, bool factory, bool videos) {
  if (session_.busy()) return;  // a locked page turns them on again with the rest
  d_.view.EnableControl(kPgMacroFunction, assign);
  d_.view.EnableControl(kPgSingleFunction, assign);
  // The factory reset button needs both an assignable button and the factory flag.
  d_.view.EnableControl(kPgDefaultFunction, assign && factory);
  d_.view.EnableControl(kPgApplication, assign);
  d_.view.EnableControl(kPgVideoAir, videos);
  d_.view.EnableControl(kPgVideo3d, videos);
}

}  // namespace halvard
