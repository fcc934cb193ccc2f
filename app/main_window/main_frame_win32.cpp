/*
 * Runs the main window as a modal dialog and serves as the controller's view. Proc ties the dialog
 * to its CMainFrameDlg, and Handle turns window messages into MainWindowController calls. The view
 * methods carry the controller's requests back to the skinned child controls. OnInitDialog builds
 * everything in dependency order: fonts, prompt, messages, profile files, controller, page
 * context, then the controls, and only then starts the controller. Controls are reached by
 * identifier through Control, which mirrors the way BuildControls fills the arrays. A second small
 * dialog lets the user pick one device from a list.
 */
#include "app/main_window/main_frame_win32.h"

#include <mmsystem.h>
#include <shlobj.h>

#include "device/image_hid.h"
#include "ipc/messages.h"

namespace halvard {

namespace {

// Widens each UTF-16 code unit into a wchar_t one by one, giving the wide string the Win32 calls
// take.
std::wstring W(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

}  // namespace

CMainFrameDlg::CMainFrameDlg(MainFrameDeps deps) : d_(std::move(deps)) {
  // The sizes of the two screen pictures, measured once.
  noDeviceSize_ = PictureSize(LoadPicture(kPictureNoDevice).get());
  fullPageSize_ = PictureSize(LoadPicture(kPictureFullPage).get());
}

CMainFrameDlg::~CMainFrameDlg() {
  // Balances a timeBeginPeriod(1) from ShowPopup that HidePopup did not undo, so the finer system
  // timer does not outlive the window.
  if (popupTimerResolution_) timeEndPeriod(1);
}

INT_PTR CMainFrameDlg::Run() {
  // Blocks in the dialog's modal loop until EndDialog; the object's address rides in as the init
  // parameter so Proc can find it.
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kMainTemplate), nullptr, Proc,
                         reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CMainFrameDlg::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // WM_INITDIALOG carries this object's pointer, and storing it in DWLP_USER lets every later
  // message find it; messages that arrive earlier see no pointer and get FALSE.
  if (msg == WM_INITDIALOG) {
    auto* self = reinterpret_cast<CMainFrameDlg*>(lp);
    SetWindowLongPtrW(hwnd, DWLP_USER, lp);
    self->hwnd_ = hwnd;
    self->OnInitDialog();
    // Returning FALSE tells the system not to set the default keyboard focus.
    return FALSE;
  }
  auto* self = reinterpret_cast<CMainFrameDlg*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  // Until OnInitDialog has created the controller, messages go unhandled, since Handle
  // dereferences controller_ unconditionally.
  return self != nullptr && self->controller_ != nullptr ? self->Handle(msg, wp, lp) : FALSE;
}

INT_PTR CMainFrameDlg::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  MainWindowController& c = *controller_;
  switch (msg) {
    case WM_COMMAND:
      // Escape arrives as IDCANCEL and is routed like WM_CLOSE, so it does not end the dialog by
      // itself.
      if (LOWORD(wp) == IDCANCEL) {
        c.OnClose();  // Escape, and WM_CLOSE from the monitor
      } else if (LOWORD(wp) == ID_SHOW_MAIN) {
        c.OnShowRequest();
      } else if (LOWORD(wp) == kPgProfileList) {
        // The list index can be CB_ERR (-1) when nothing is chosen; ChooseProfileEntry rejects
        // negative positions.
        if (HIWORD(wp) == CBN_SELCHANGE)
          c.OnProfileListChoice(static_cast<int>(SendMessageW(profileList_.hwnd(), CB_GETCURSEL, 0, 0)));
        if (HIWORD(wp) == CBN_CLOSEUP) c.OnProfileListClosed();
      } else if (HIWORD(wp) == BN_CLICKED) {
        c.OnCommand(LOWORD(wp));
      }
      return TRUE;
    case WM_CLOSE:
      c.OnClose();
      return TRUE;
    case WM_TIMER:
      // The simulation timer is answered here and never reaches the controller's timers; each
      // polled notice becomes the same device-change event that a real plug or unplug sends.
      if (wp == kTimerSimulatedNotices) {
        if (d_.simulated != nullptr)
          for (const DeviceNotice& n : d_.simulated->PollNotices())
            c.OnDeviceChange(n.arrival ? kDeviceArrival : kDeviceRemoveComplete);
        return TRUE;
      }
      c.OnTimer(static_cast<std::uint32_t>(wp));
      return TRUE;
    case WM_DEVICECHANGE:
      c.OnDeviceChange(static_cast<std::uint32_t>(wp));
      return TRUE;
    case WM_INFORM_UI:
      // A dialog procedure's reply to the sender goes through DWLP_MSGRESULT; the TRUE return only
      // says the message was handled.
      SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, c.OnInformUi(wp, lp));
      return TRUE;
    case WM_KEY_STATUS:
      c.OnKeyStatus(static_cast<int>(lp));
      return TRUE;
    case WM_WINDOWPOSCHANGING:
      // Clearing SWP_SHOWWINDOW keeps the window hidden, whatever asked to show it, while the
      // controller forbids showing; FALSE lets default processing continue with the altered flags.
      if (!c.MayShow()) reinterpret_cast<WINDOWPOS*>(lp)->flags &= ~SWP_SHOWWINDOW;
      return FALSE;
    case WM_ERASEBKGND: {
      // Before the first screen picture is loaded, default erasing runs.
      if (!screenPicture_) return FALSE;
      const SIZE s = PictureSize(screenPicture_.get());
      DrawPicture(reinterpret_cast<HDC>(wp), screenPicture_.get(), 0, 0, s.cx, s.cy, 0, 0, s.cx, s.cy);
      // A nonzero result tells the system the background is already erased.
      SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, 1);
      return TRUE;
    }
    case WM_NCHITTEST: {
      // Coordinates go through short so that points left of or above the primary monitor stay
      // negative.
      POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      ScreenToClient(hwnd_, &pt);
      // HTCAPTION makes the system drag the window when the pointer is pressed there, so the
      // borderless picture can be moved by its ground.
      SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, c.DragsWindow(pt.x, pt.y) ? HTCAPTION : HTCLIENT);
      return TRUE;
    }
    case WM_MOUSEMOVE:
      c.OnPointerOverGround();
      return FALSE;
    case WM_MEASUREITEM:
      if (wp == kPgProfileList) {
        // Only the owner-drawn profile list is measured and drawn here; other owner-drawn ids fall
        // to default handling.
        CColorCombox::MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      return FALSE;
    case WM_DRAWITEM:
      if (wp == kPgProfileList) {
        profileList_.DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      return FALSE;
    case WM_CTLCOLORLISTBOX:
      // For colour messages a dialog procedure returns the brush itself instead of using
      // DWLP_MSGRESULT.
      return reinterpret_cast<INT_PTR>(profileList_.Background());
    case WM_QUERYDRAGICON:
      return reinterpret_cast<INT_PTR>(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(800)));
    default:
      return FALSE;
  }
}

void CMainFrameDlg::OnInitDialog() {
  // The window title is tooltip text 0 of the active language.
  SetWindowTextW(hwnd_, W(ActiveLanguage().Tooltip(0)).c_str());
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(800));
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  // Fonts come first because the prompt and the controls are given fonts_ entries by index below.
  for (int i = 0; i < kFontCount; ++i) {
    FontRequest f = FontRequestFor(ActiveLanguage().Font(i));
    fonts_[static_cast<std::size_t>(i)].Reset(CreateFontW(f.height, f.width, 0, 0, f.weight, f.italic, f.underline, 0,
                                                          f.charset, f.outPrecision, f.clipPrecision, f.quality,
                                                          f.pitchAndFamily, W(f.face).c_str()));
  }
  prompt_.Prepare(fonts_[5].get(), fonts_[4].get());
  // Each object below takes references to the ones made before it, so this order cannot change:
  // messages use the prompt, profile files use messages, the controller uses both, and the page
  // context needs the controller's session.
  messages_ = std::make_unique<PromptMessages>(prompt_, d_.box, hwnd_);
  profiles_ = std::make_unique<ProfileFiles>(d_.tessel, d_.store, d_.files, *messages_);
  popup_.Create(ProgressFrames());
  controller_ = std::make_unique<MainWindowController>(
      MainWindowDeps{d_.client, d_.tessel, d_.store, *profiles_, d_.windows, d_.clock, *messages_, d_.files, d_.shell,
                     d_.system, *this, hwnd_, d_.connected},
      d_.options);
  pages_ctx_.reset(new PageContext{hwnd_, d_.tessel, d_.clock, d_.store, d_.files, *profiles_, d_.windows, *messages_,
                                   d_.shell, prompt_, controller_->Session(), fonts_, d_.language, d_.system});
  // Controls are built after controller_ exists, so any messages they cause already reach Handle.
  BuildControls();
  if (d_.simulated != nullptr) {
    d_.simulated->PollNotices();  // the machine as it is now; later changes become notices
    d_.windows.SetTimer(hwnd_, kTimerSimulatedNotices, kSimulatedNoticeMs);
  }
  // Start runs last because it drives view methods that need the controls in place.
  controller_->Start();
}

void CMainFrameDlg::BuildControls() {
  const auto& lang = ActiveLanguage();
  // A control whose id has no place entry is left uncreated.
  auto place = [&](SkinWindow& w, int id) {
    const ControlPlace* p = PlaceOf(id);
    if (p != nullptr) w.Create(hwnd_, id, p->x, p->y, p->w, p->h, WS_CHILD);
  };
  std::size_t next = 0;
  for (const ControlSpec& spec : HoverButtonSpecs()) {
    // The profile button takes its own member; every other spec takes the next hover_ slot in spec
    // order, the same count that Control keeps.
    CHoverButtonEx& b = spec.id == kPgProfileButton ? profileButton_ : hover_[next++];
    place(b, spec.id);
    b.LoadPicture(spec.picture, true);  // the four frames lie side by side
    // A negative tooltip index means the button has none.
    if (spec.tooltip >= 0) b.SetTooltip(std::u16string(lang.Tooltip(spec.tooltip)));
  }
  // Set after the spec loop, so these LED mode tips replace any spec tooltip of NORMAL and BATTLE.
  static_cast<CHoverButtonEx*>(Control(kPgNormal))->SetTooltip(std::u16string(lang.LedModeTip(0)));
  static_cast<CHoverButtonEx*>(Control(kPgBattle))->SetTooltip(std::u16string(lang.LedModeTip(1)));
  for (std::size_t b = 0; b < pages_.size(); ++b) {
    const ControlSpec& spec = PageButtonSpecs()[b];
    place(pages_[b], spec.id);
    // Each page button's pictures are the three consecutive ids starting at spec.picture.
    pages_[b].SetSkin(spec.picture, spec.picture, spec.picture + 1, spec.picture, spec.picture + 2);
    pages_[b].SetTooltip(std::u16string(lang.Tooltip(spec.tooltip)));
  }
  for (int t = 0; t < kProfileCount; ++t) {
    place(tabs_[static_cast<std::size_t>(t)], kPgFirstTab + t);
    tabs_[static_cast<std::size_t>(t)].SetTooltip(std::u16string(lang.Tooltip(kFirstTabTooltip + t)));
  }
  // The profile list drops down under the profile button; the list itself is never shown.
  if (const ControlPlace* p = PlaceOf(kPgProfileButton)) {
    // Placed at the profile button's spot so the drop-down opens beneath it; the 240-pixel height
    // leaves room for the dropped list.
    profileList_.Create(hwnd_, kPgProfileList, p->x, p->y, p->w, 240);
    ::ShowWindow(profileList_.hwnd(), SW_HIDE);
    EnableWindow(profileList_.hwnd(), FALSE);  // never takes the keyboard: Escape stays the window's
    SendMessageW(profileList_.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[3].get()), FALSE);
  }
  profileList_.SetColours(RGB(240, 240, 240), RGB(75, 75, 75), RGB(255, 255, 255), RGB(150, 15, 15));
  // The plate and the hot spots over the mouse picture.
  place(plate_, kPgPlate);
  // The plate's caption box is 102 pixels: the small face keeps the longest function names whole.
  plate_.SetCaptionFont(fonts_[4].get());
  // The plate is filled and given its pictures before any hot spot links to it, and notify points
  // it at this window.
  plate_.Model().InitialiseEntries();
  plate_.Model().SetPictures(kPlatePictureIds.data(), kPlatePictures);
  plate_.Model().notify = hwnd_;
  for (int i = 0; i < kButtonCount; ++i) {
    auto& spot = hotSpots_[static_cast<std::size_t>(i)];
    place(spot, kHotSpotFirstId + i);
    spot.SetSkin(HotSpotNormalPicture(i), HotSpotNormalPicture(i), HotSpotHoverPicture(i), HotSpotNormalPicture(i),
                 HotSpotMaskPicture(i));
    // Each hot spot is tied to its button index and to the plate; no relay window is given.
    spot.Link(i, &plate_, nullptr);
  }
}

SkinWindow* CMainFrameDlg::Control(int id) {
  if (id == kPgProfileButton) return &profileButton_;
  if (id == kPgPlate) return &plate_;
  std::size_t next = 0;
  for (const ControlSpec& spec : HoverButtonSpecs()) {
    // Skipped without advancing next, matching how BuildControls fills hover_.
    if (spec.id == kPgProfileButton) continue;
    if (spec.id == id) return &hover_[next];
    ++next;
  }
  for (std::size_t b = 0; b < pages_.size(); ++b)
    if (PageButtonSpecs()[b].id == id) return &pages_[b];
  if (id >= kPgFirstTab && id < kPgFirstTab + kProfileCount) return &tabs_[static_cast<std::size_t>(id - kPgFirstTab)];
  if (id >= kPgFirstHotSpot && id < kPgFirstHotSpot + kButtonCount)
    return &hotSpots_[static_cast<std::size_t>(id - kPgFirstHotSpot)];
  // An unknown id gives nullptr, and ControlWindow then gives a null handle.
  return nullptr;
}

HWND CMainFrameDlg::ControlWindow(int id) {
  SkinWindow* w = Control(id);
  return w != nullptr ? w->hwnd() : nullptr;
}

// ---- MainWindowView ----------------------------------------------------------------------------

void CMainFrameDlg::ShowScreenPicture(int picture) {
  // Centres on the primary screen: with a 1920-pixel-wide screen and an 800-pixel picture, the
  // window goes to x = 560.
  const SIZE s = picture == kPictureFullPage ? fullPageSize_ : noDeviceSize_;
  MoveWindow(hwnd_, (GetSystemMetrics(SM_CXSCREEN) - s.cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - s.cy) / 2, s.cx, s.cy,
             TRUE);
  Bitmap bitmap = LoadPicture(picture);
  HRGN outline = RegionFromPicture(bitmap.get(), kOutlineKey);
  // Without an outline region nothing changes, and the old picture, region and shadow stay.
  if (outline == nullptr) return;
  SetWindowRgn(hwnd_, outline, TRUE);  // the window owns the region from here on
  screenPicture_ = std::move(bitmap);
  if (!shadowAttached_) {
    // The shadow is created once, and later pictures only update it to the new shape; if Create
    // fails, the next picture tries again.
    shadowAttached_ = shadow_.Create(hwnd_, ShadowParams{180, 10, 5});
  } else {
    shadow_.Update();
  }
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void CMainFrameDlg::ShowWindow() { ::ShowWindow(hwnd_, SW_SHOW); }

void CMainFrameDlg::HideWindow() { ::ShowWindow(hwnd_, SW_HIDE); }

void CMainFrameDlg::RestoreAndShow() {
  ::ShowWindow(hwnd_, SW_RESTORE);
  ::ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
}

// A 1-pixel window just off the screen's corner stays out of sight without being hidden.
void CMainFrameDlg::MoveOffScreen() { MoveWindow(hwnd_, -100, -100, 1, 1, TRUE); }

void CMainFrameDlg::ShowControl(int id, bool shown) { ::ShowWindow(ControlWindow(id), shown ? SW_SHOW : SW_HIDE); }

void CMainFrameDlg::EnableControl(int id, bool enabled) {
  HWND w = ControlWindow(id);
  EnableWindow(w, enabled);
  InvalidateRect(w, nullptr, FALSE);
}

void CMainFrameDlg::RedrawControl(int id) { InvalidateRect(ControlWindow(id), nullptr, FALSE); }

void CMainFrameDlg::SetButtonPicture(int id, int picture) {
  // Only hover buttons take a picture this way, with the frames side by side as in BuildControls;
  // any other control id is ignored.
  if (auto* b = dynamic_cast<CHoverButtonEx*>(Control(id))) b->LoadPicture(picture, true);
}

void CMainFrameDlg::SetTabPicture(int tab, int picture, bool top) {
  auto& t = tabs_[static_cast<std::size_t>(tab)];
  // The tab's last skin picture is the one after picture.
  t.SetSkin(picture, picture, picture, picture, picture + 1);
  if (top) RaiseTab(tab);
}

void CMainFrameDlg::RaiseTab(int tab) {
  SetWindowPos(tabs_[static_cast<std::size_t>(tab)].hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CMainFrameDlg::SetProfileCaption(std::u16string_view name) {
  profileButton_.SetCaption(name, RECT{0, 2, 137, 17}, fonts_[3].get(), Rgb{250, 250, 250});
}

void CMainFrameDlg::LightHotSpot(int i, bool lit) {
  // A lit spot uses its hover picture as the normal one, so it stays lit after the pointer leaves.
  const int normal = lit ? HotSpotHoverPicture(i) : HotSpotNormalPicture(i);
  auto& spot = hotSpots_[static_cast<std::size_t>(i)];
  spot.SetSkin(normal, normal, HotSpotHoverPicture(i), HotSpotNormalPicture(i), HotSpotMaskPicture(i));
  InvalidateRect(spot.hwnd(), nullptr, FALSE);
}

void CMainFrameDlg::FillProfileList(const std::vector<std::u16string>& entries) {
  // The list is cleared first, so it holds exactly the given entries in their order.
  SendMessageW(profileList_.hwnd(), CB_RESETCONTENT, 0, 0);
  for (const auto& e : entries)
    SendMessageW(profileList_.hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(e).c_str()));
}

void CMainFrameDlg::DropProfileList() {
  // Enabled only while dropped; CloseProfileList disables it again so that Escape goes back to the
  // window.
  EnableWindow(profileList_.hwnd(), TRUE);
  SendMessageW(profileList_.hwnd(), CB_SHOWDROPDOWN, TRUE, 0);
}

void CMainFrameDlg::CloseProfileList() {
  EnableWindow(profileList_.hwnd(), FALSE);
  // Focus returns to the window because the disabled list cannot keep it.
  SetFocus(hwnd_);
}

void CMainFrameDlg::ShowPopup() {
  // Window timers tick every 15.6 ms unless the system timer is made finer; one cell per 10 ms
  // needs it while a transfer runs.
  if (!popupTimerResolution_) popupTimerResolution_ = timeBeginPeriod(1) == TIMERR_NOERROR;
  popup_.Show();
}

void CMainFrameDlg::HidePopup() {
  popup_.Hide();
  // The period is ended only if ShowPopup obtained it.
  if (popupTimerResolution_) {
    timeEndPeriod(1);
    popupTimerResolution_ = false;
  }
}

PageOutcome CMainFrameDlg::RunPage(int code, int profile, bool defaultName) {
  PageContext& ctx = *pages_ctx_;
  // An unknown route runs no page and returns the profile unchanged, with ok false.
  PageOutcome out{profile, false};
  switch (code) {
    case kRouteConfigure: out = RunConfigPage(ctx, profile); break;
    case kRouteLedPage: out = RunLedPage(ctx, profile); break;
    case kRouteMacroEditor: out = RunMacroEditor(ctx, profile); break;
    case kRouteProfileManager: out = RunProfileManager(ctx, profile, defaultName); break;
    default: break;
  }
  // The page is over, so EndPages must no longer reach it.
  ctx.openPage = nullptr;
  return out;
}

void CMainFrameDlg::EndPages() {
  // The prompt is closed with a cancel result, and the open page is sent WM_END_PAGE
  // synchronously, so both messages are handled before this returns.
  if (prompt_.Window() != nullptr) prompt_.Close(kPromptResultCancel);
  if (pages_ctx_ != nullptr && pages_ctx_->openPage != nullptr) SendMessageW(pages_ctx_->openPage, WM_END_PAGE, 0, 0);
}

void CMainFrameDlg::EndProgram() {
  // Here the prompt and the page are only posted WM_CLOSE; EndDialog then ends the modal loop in
  // Run.
  if (prompt_.Window() != nullptr) PostMessageW(prompt_.Window(), WM_CLOSE, 0, 0);
  if (pages_ctx_ != nullptr && pages_ctx_->openPage != nullptr) PostMessageW(pages_ctx_->openPage, WM_CLOSE, 0, 0);
  popup_.Hide();
  EndDialog(hwnd_, 0);
}

std::u16string CMainFrameDlg::ProgramFilesFolder() {
  // The copy stops at the first null, so the zeroed buffer yields an empty string if nothing is
  // written into it.
  wchar_t programs[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, programs);
  return std::u16string(programs, programs + wcslen(programs));
}

// ---- device selection dialog (template 742) ----------------------------------------------------

namespace {

// Dialog state that lives on RunDeviceSelection's stack for the length of the modal dialog.
struct Selection {
  const std::vector<std::u16string>* entries;
  DeviceSelectionEvents* events;
  int shown = 0;
};

INT_PTR CALLBACK SelectionProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  // Read before the switch; WM_INITDIALOG replaces it with the init parameter and stores that.
  auto* s = reinterpret_cast<Selection*>(GetWindowLongPtrW(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      s = reinterpret_cast<Selection*>(lp);
      SetWindowLongPtrW(dlg, DWLP_USER, lp);
      for (const auto& e : *s->entries)
        SendDlgItemMessageW(dlg, kSelectList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(e).c_str()));
      // The first entry starts selected.
      SendDlgItemMessageW(dlg, kSelectList, CB_SETCURSEL, 0, 0);
      s->events->OnSelectionOpened();
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == kSelectList && HIWORD(wp) == CBN_SELCHANGE) {
        const int i = static_cast<int>(SendDlgItemMessageW(dlg, kSelectList, CB_GETCURSEL, 0, 0));
        s->events->OnSelectionChanged(i);
      } else if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        const int i = static_cast<int>(SendDlgItemMessageW(dlg, kSelectList, CB_GETCURSEL, 0, 0));
        s->events->OnSelectionClosed();
        // OK returns the selected index and Cancel returns -1; OnSelectionClosed runs before the
        // dialog ends either way.
        EndDialog(dlg, LOWORD(wp) == IDOK ? i : -1);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int CMainFrameDlg::RunDeviceSelection(const std::vector<std::u16string>& entries, DeviceSelectionEvents& events) {
  // Selection lives on this stack, which outlasts the modal dialog, so its pointers stay valid
  // while SelectionProc uses them.
  Selection s{&entries, &events};
  return static_cast<int>(DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kSelectTemplate), hwnd_,
                                          SelectionProc, reinterpret_cast<LPARAM>(&s)));
}

}  // namespace halvard
