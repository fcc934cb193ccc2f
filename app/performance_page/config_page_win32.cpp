// CSkinCfgDlg: the performance page (template 701, picture 343). The window only shows what
// CfgPageModel holds and hands it every control's change.
#include <windows.h>

#include <commctrl.h>

#include <array>
#include <string>

#include "app/session/cfg_pointer.h"
#include "app/performance_page/config_page.h"
#include "app/shared/pages_win32.h"
#include "app/skin/controls_win32.h"

namespace halvard {
namespace {

// The dialog resource Run opens, and the background picture OnInit loads; the picture's size
// becomes the window's size and its outline becomes the window's region.
constexpr int kTemplate = 701;
constexpr int kPicture = 343;

// EnableAll walks every id from kIdOk to kIdOneScreen, so a control that must go grey during a
// reset needs an id in that span, and the unused ids in between find no window. The polling
// buttons take kIdPolling to kIdPolling + 3, which OnCommand tests as a range.
enum CfgControl : int {
  kIdOk = 1201,
  kIdApply = 1202,
  kIdReset = 1203,
  kIdXy = 1204,
  kIdLevel = 1205,
  kIdDoubleClick = 1206,
  kIdCursor = 1207,
  kIdScroll = 1208,
  kIdLiftOff = 1209,
  kIdCommonSlider = 1210,
  kIdCommonField = 1211,
  kIdXSlider = 1212,
  kIdXField = 1213,
  kIdYSlider = 1214,
  kIdYField = 1215,
  kIdPolling = 1220,  // 125, 250, 500, 1000 Hz
  kIdOneScreen = 1224,
  kIdLabelFirst = 1230,  // DPI, X AXIS, Y AXIS
};

// Pictures of the page's controls (drawn by resources/art/page-config_page.sh).
constexpr int kPicChannel = 1910, kPicChannelActive = 1911, kPicThumb = 1912;
constexpr int kPicVChannel = 2100, kPicVChannelActive = 2101, kPicVThumb = 2102;
// Button b uses four consecutive pictures from 2110 + 4 * b, so the 500 Hz button (b = 2) uses
// 2118 to 2121.
constexpr int kPicPolling = 2110;  // + 4 * button: normal, pressed, hover, disabled
// The XY box and the one-screen box share these four pictures.
constexpr int kPicCheck = 2130;    // normal, checked, hover, disabled
constexpr int kPicOk = 1900, kPicCancel = 1901, kPicApply = 2140, kPicReset = 2141;

// Where the controls sit on the page picture (the picture is drawn to the same places).
constexpr POINT kLevelAt{36, 96}, kDoubleClickAt{396, 96}, kCursorAt{396, 166}, kScrollAt{396, 236},
    kLiftOffAt{396, 336};
constexpr POINT kXyAt{36, 150}, kOneScreenAt{396, 272};
// The common slider and field sit exactly where the X slider and field sit; Show hides one set and
// shows the other, so they never appear together.
constexpr POINT kCommonSliderAt{70, 196}, kCommonFieldAt{110, 300}, kXSliderAt{70, 196}, kXFieldAt{110, 300},
    kYSliderAt{220, 196}, kYFieldAt{260, 300};
constexpr int kFieldW = 64, kFieldH = 22;
// Polling button b sits at x = 36 + 80 * b with a width of 70, which leaves a 10-pixel gap; the
// 1000 Hz button (b = 3) sits at x = 276.
constexpr int kPollingY = 444, kPollingX0 = 36, kPollingStep = 80;
constexpr POINT kResetAt{396, 384}, kApplyAt{410, 450}, kCancelAt{510, 450}, kOkAt{610, 450};
// Polling buttons left to right are 125, 250, 500 and 1000 Hz: codes 3, 2, 1, 0.
constexpr int PollingCodeOfButton(int b) { return 3 - b; }

// Each UTF-16 code unit is copied into a wchar_t, which is 16 bits on Windows, so the text passes
// through unchanged.
std::wstring W(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

// Reads at most 15 characters into a zeroed buffer, which is enough because Field limits each edit
// to kDpiFieldChars characters.
std::u16string FieldTextOf(HWND w) {
  wchar_t buf[16] = {};
  GetWindowTextW(w, buf, 16);
  return std::u16string(buf, buf + wcslen(buf));
}

// A modal dialog that owns the model and its controls: every change a control reports goes to the
// model first, and then Show sets every control again from the model.
class CSkinCfgDlg {
 public:
  // The model is only built here; it opens the profile in OnInit, once the window and its controls
  // exist.
  CSkinCfgDlg(PageContext& ctx, int profile)
      : ctx_(ctx),
        profile_(profile),
        model_(CfgPageDeps{ctx.tessel, ctx.store, ctx.system, ctx.windows, ctx.clock, ctx.messages}) {}

  // Passing `this` as the init parameter lets Proc find the object. The call returns only after
  // EndDialog, and r is kIdOk only when Finish(kIdOk) ran after a full Apply.
  PageOutcome Run() {
    const INT_PTR r = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kTemplate), ctx_.owner, Proc,
                                      reinterpret_cast<LPARAM>(this));
    // ctx_.openPage, which OnInit set to this window, is cleared once the modal loop has returned.
    ctx_.openPage = nullptr;
    // Whatever the exit, the profile keeps the pointer settings now in force.
    SaveProfilePointerSettings(ctx_.store, ctx_.system, model_.profile());
    // The second field is true only for an OK that wrote everything; CANCEL and WM_END_PAGE both
    // end with IDCANCEL.
    return {model_.profile(), r == kIdOk};
  }

 private:
  // Until WM_INITDIALOG stores the object pointer, DWLP_USER holds zero and earlier messages get
  // default handling. hwnd_ is set before Handle runs so that OnInit can use it.
  static INT_PTR CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) SetWindowLongPtrW(h, DWLP_USER, lp);
    auto* self = reinterpret_cast<CSkinCfgDlg*>(GetWindowLongPtrW(h, DWLP_USER));
    if (self == nullptr) return FALSE;
    if (msg == WM_INITDIALOG) self->hwnd_ = h;
    return self->Handle(msg, wp, lp);
  }

  INT_PTR Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
      case WM_INITDIALOG:
        OnInit();
        return TRUE;
      // Paints the whole picture as the background; a result of 1 reports that the background has
      // been erased.
      case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wp);
        SIZE s = PictureSize(picture_.get());
        DrawPicture(dc, picture_.get(), 0, 0, s.cx, s.cy, 0, 0, s.cx, s.cy);
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, 1);
        return TRUE;
      }
      // lParam holds screen coordinates as signed 16-bit values, which can be negative on a
      // monitor left of or above the primary one. A point in the top 46 client pixels answers
      // HTCAPTION, so dragging there moves the page.
      case WM_NCHITTEST: {
        // The heading strip moves the page.
        POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        ScreenToClient(hwnd_, &pt);
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, pt.y < 46 ? HTCAPTION : HTCLIENT);
        return TRUE;
      }
      // Edit fields get the lighter 43,43,43 brush and static labels the 30,30,30 ground brush;
      // the returned brushes belong to this object and live as long as it does.
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, RGB(250, 250, 250));
        const bool field = msg == WM_CTLCOLOREDIT;
        SetBkColor(dc, field ? RGB(43, 43, 43) : RGB(30, 30, 30));
        return reinterpret_cast<INT_PTR>(field ? field_.get() : ground_.get());
      }
      case WM_COMMAND:
        OnCommand(LOWORD(wp), HIWORD(wp));
        return TRUE;
      // wParam carries the slider's control id and lParam its new position.
      case WM_BITMAPSLIDER_MOVED:
        OnSlider(static_cast<int>(wp), static_cast<int>(lp));
        return TRUE;
      // The model's handled flag (1 or 0) becomes the message result after the controls have been
      // refreshed.
      case WM_INFORM_UI: {
        const INT_PTR r = model_.OnInformUi(wp, lp);
        Show();
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, r);
        return TRUE;
      }
      // The model restores its snapshot without sending anything. The IDCANCEL result makes Run
      // report the page as not confirmed, and Run still saves the pointer settings now in force.
      case WM_END_PAGE:
        model_.EndPage();
        EndDialog(hwnd_, IDCANCEL);
        return TRUE;
      // FALSE leaves default processing to run; openPage is also cleared here.
      case WM_DESTROY:
        ctx_.openPage = nullptr;
        return FALSE;
      default:
        return FALSE;
    }
  }

  // The order matters. The page is published first, the picture sets the size and the centred
  // position, the brushes exist before any control asks for colours, and Build creates the
  // controls before model_.Open and Show need them.
  void OnInit() {
    ctx_.openPage = hwnd_;
    picture_ = LoadPicture(kPicture);
    SIZE s = PictureSize(picture_.get());
    // A picture that failed to load reports zero width, so the page falls back to 720 by 500 and
    // no region is set.
    if (s.cx == 0) s = {720, 500};
    SetWindowPos(hwnd_, HWND_TOP, (GetSystemMetrics(SM_CXSCREEN) - s.cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - s.cy) / 2,
                 s.cx, s.cy, SWP_NOACTIVATE);
    if (picture_) SetWindowRgn(hwnd_, RegionFromPicture(picture_.get(), kOutlineKey), FALSE);
    SetWindowTextW(hwnd_, L"Performance");
    ground_.Reset(CreateSolidBrush(RGB(30, 30, 30)));
    field_.Reset(CreateSolidBrush(RGB(43, 43, 43)));
    Build();
    model_.Open(profile_, hwnd_);
    Show();
  }

  // Vertical sliders are 24 by 220 and horizontal ones 220 by 24; min and max become the range of
  // positions the slider reports.
  void Slider(CBitmapSlider& s, int id, POINT at, int min, int max, bool vertical) {
    s.SetVertical(vertical);
    s.Create(hwnd_, id, at.x, at.y, vertical ? 24 : 220, vertical ? 220 : 24);
    s.SetChannel(vertical ? kPicVChannel : kPicChannel, vertical ? kPicVChannelActive : kPicChannelActive);
    s.SetThumb(vertical ? kPicVThumb : kPicThumb);
    s.Model().SetRange(min, max);
    s.Model().focusOnClick = true;
  }

  // Hover buttons are 30 pixels high; the tooltip text is looked up by number in the active
  // language.
  void Hover(CHoverButtonEx& b, int id, POINT at, int w, int picture, int tooltip) {
    b.Create(hwnd_, id, at.x, at.y, w, 30);
    b.LoadPicture(picture, true);
    b.SetTooltip(std::u16string(ActiveLanguage().Tooltip(tooltip)));
  }

  // WS_VISIBLE is absent, so the field starts hidden and Show decides whether it appears for the
  // current XY mode.
  HWND Field(int id, POINT at) {
    HWND f = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP, at.x, at.y, kFieldW,
                             kFieldH, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                             nullptr);
    SendMessageW(f, EM_LIMITTEXT, kDpiFieldChars, 0);
    SendMessageW(f, WM_SETFONT, reinterpret_cast<WPARAM>(ctx_.fonts[5].get()), TRUE);
    return f;
  }

  // Created hidden like the fields; Show always shows the first label and shows the two axis
  // labels only in XY mode.
  HWND Label(int id, const wchar_t* text, int x, int y) {
    HWND l = CreateWindowExW(0, L"STATIC", text, WS_CHILD | SS_LEFT, x, y, 60, 18, hwnd_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(l, WM_SETFONT, reinterpret_cast<WPARAM>(ctx_.fonts[4].get()), TRUE);
    return l;
  }

  void Build() {
    Slider(level_, kIdLevel, kLevelAt, 1, kLevelCount, false);
    Slider(doubleClick_, kIdDoubleClick, kDoubleClickAt, 0, kPointerSliderMax, false);
    Slider(cursor_, kIdCursor, kCursorAt, 0, kPointerSliderMax, false);
    Slider(scroll_, kIdScroll, kScrollAt, 0, kPointerSliderMax, false);
    Slider(liftOff_, kIdLiftOff, kLiftOffAt, 0, kLiftOffMax, false);
    Slider(common_, kIdCommonSlider, kCommonSliderAt, 1, kDpiCodeMax, true);
    Slider(x_, kIdXSlider, kXSliderAt, 1, kDpiCodeMax, true);
    Slider(y_, kIdYSlider, kYSliderAt, 1, kDpiCodeMax, true);
    commonField_ = Field(kIdCommonField, kCommonFieldAt);
    xField_ = Field(kIdXField, kXFieldAt);
    yField_ = Field(kIdYField, kYFieldAt);
    // The DPI label starts 6 pixels right of the common field, at x = 110 + 64 + 6 = 180; Show
    // moves it when XY mode changes.
    labels_[0] = Label(kIdLabelFirst, L"DPI", kCommonFieldAt.x + kFieldW + 6, kCommonFieldAt.y + 2);
    labels_[1] = Label(kIdLabelFirst + 1, L"X AXIS", kXFieldAt.x, kXFieldAt.y - 22);
    labels_[2] = Label(kIdLabelFirst + 2, L"Y AXIS", kYFieldAt.x, kYFieldAt.y - 22);
    for (int b = 0; b < 4; ++b) {
      polling_[b].Create(hwnd_, kIdPolling + b, kPollingX0 + kPollingStep * b, kPollingY, 70, 28, WS_CHILD | WS_VISIBLE);
      const int pic = kPicPolling + 4 * b;
      polling_[b].SetSkin(pic, pic + 1, pic + 2, pic + 3, 0);
    }
    xy_.Create(hwnd_, kIdXy, kXyAt.x, kXyAt.y, 20, 20, WS_CHILD | WS_VISIBLE);
    xy_.SetSkin(kPicCheck, kPicCheck + 1, kPicCheck + 2, kPicCheck + 3, 0);
    oneScreen_.Create(hwnd_, kIdOneScreen, kOneScreenAt.x, kOneScreenAt.y, 20, 20, WS_CHILD | WS_VISIBLE);
    oneScreen_.SetSkin(kPicCheck, kPicCheck + 1, kPicCheck + 2, kPicCheck + 3, 0);
    // Only the one-screen box gets a tooltip through AddTooltip, and tips_ keeps that single
    // tooltip window.
    AddTooltip(oneScreen_.hwnd(), 26);
    Hover(reset_, kIdReset, kResetAt, 150, kPicReset, 24);
    Hover(apply_, kIdApply, kApplyAt, 90, kPicApply, 23);
    // Cancel carries IDCANCEL, so Escape and closing the window reach the same case in OnCommand.
    Hover(cancel_, IDCANCEL, kCancelAt, 90, kPicCancel, 22);
    Hover(ok_, kIdOk, kOkAt, 90, kPicOk, 25);
  }

  // With TTF_IDISHWND the tool id is the control's handle, and TTF_SUBCLASS lets the tooltip watch
  // that control's mouse messages itself.
  void AddTooltip(HWND control, int tooltip) {
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (tips_ == nullptr) return;
    std::wstring text = W(ActiveLanguage().Tooltip(tooltip));
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = hwnd_;
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    ti.lpszText = text.data();
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }

  // Skips a field that already shows the model's text, so typing is not rewritten and the caret
  // stays put. updating_ stops the EN_CHANGE that SetWindowTextW raises from being fed back
  // through OnField.
  void SetField(HWND f, DpiField which) {
    const std::wstring text = W(model_.FieldText(which));
    if (FieldTextOf(f) == model_.FieldText(which)) return;
    updating_ = true;
    SetWindowTextW(f, text.c_str());
    SendMessageW(f, EM_SETSEL, text.size(), text.size());
    updating_ = false;
  }

  // Repaints only a slider whose position actually changes.
  static void Place(CBitmapSlider& s, int pos) {
    if (s.Model().position == pos) return;
    s.Model().SetPosition(pos);
    InvalidateRect(s.hwnd(), nullptr, FALSE);
  }

  // Every control from the model.
  void Show() {
    // In XY mode the common slider and field hide and the X and Y pairs show; otherwise the
    // reverse. The DPI label moves right of the Y field (x = 330) or of the common field (x =
    // 180).
    const bool xy = model_.xy();
    const int common = xy ? SW_HIDE : SW_SHOW, pair = xy ? SW_SHOW : SW_HIDE;
    ShowWindow(common_.hwnd(), common);
    ShowWindow(commonField_, common);
    ShowWindow(labels_[0], SW_SHOW);
    for (HWND w : {x_.hwnd(), xField_, y_.hwnd(), yField_, labels_[1], labels_[2]}) ShowWindow(w, pair);
    MoveWindow(labels_[0], (xy ? kYFieldAt.x : kCommonFieldAt.x) + kFieldW + 6, kCommonFieldAt.y + 2, 40, 18, TRUE);
    xy_.SetCheck(xy);
    Place(level_, model_.LevelSlider());
    Place(common_, model_.SliderPosition(DpiField::kCommon));
    Place(x_, model_.SliderPosition(DpiField::kX));
    Place(y_, model_.SliderPosition(DpiField::kY));
    SetField(commonField_, DpiField::kCommon);
    SetField(xField_, DpiField::kX);
    SetField(yField_, DpiField::kY);
    // Button b is checked when 3 - b equals the model's polling code, so code 0 checks the
    // rightmost button, 1000 Hz.
    for (int b = 0; b < 4; ++b) polling_[b].SetCheck(PollingCodeOfButton(b) == model_.pollingShown());
    Place(doubleClick_, model_.doubleClickSlider());
    Place(cursor_, model_.cursorSlider());
    Place(scroll_, model_.scrollSlider());
    Place(liftOff_, model_.liftOff());
    oneScreen_.SetCheck(model_.oneScreen());
  }

  // IDCANCEL lies outside the id span, so it is enabled or disabled separately.
  void EnableAll(bool on) {
    for (int id = kIdOk; id <= kIdOneScreen; ++id)
      if (HWND w = GetDlgItem(hwnd_, id)) EnableWindow(w, on);
    EnableWindow(GetDlgItem(hwnd_, IDCANCEL), on);
  }

  // After the model takes the position, Show sets every control from the model, so fields and
  // other sliders that follow from this change update as well.
  void OnSlider(int id, int pos) {
    switch (id) {
      case kIdLevel: model_.SetLevel(pos); break;
      case kIdCommonSlider: model_.MoveDpiSlider(DpiField::kCommon, pos); break;
      case kIdXSlider: model_.MoveDpiSlider(DpiField::kX, pos); break;
      case kIdYSlider: model_.MoveDpiSlider(DpiField::kY, pos); break;
      case kIdDoubleClick: model_.SetDoubleClickSlider(pos); break;
      case kIdCursor: model_.SetCursorSlider(pos); break;
      case kIdScroll: model_.SetScrollSlider(pos); break;
      case kIdLiftOff: model_.SetLiftOff(pos); break;
      default: return;
    }
    Show();
  }

  // When the model's text differs from what was typed, for example "9000" shown back as "8200",
  // the field is rewritten with the caret at the end, guarded by updating_.
  void OnField(HWND f, DpiField which) {
    if (updating_) return;
    const std::u16string typed = FieldTextOf(f);
    const std::u16string shown = model_.EditDpiField(which, typed);
    if (shown != typed) {
      updating_ = true;
      SetWindowTextW(f, W(shown).c_str());
      SendMessageW(f, EM_SETSEL, shown.size(), shown.size());
      updating_ = false;
    }
    Show();
  }

  void Finish(INT_PTR result) { EndDialog(hwnd_, result); }

  // The polling buttons are matched by id range before the switch, and each maps to its code
  // through PollingCodeOfButton.
  void OnCommand(int id, int code) {
    if (id >= kIdPolling && id < kIdPolling + 4) {
      model_.SetPolling(PollingCodeOfButton(id - kIdPolling));
      Show();
      return;
    }
    switch (id) {
      case kIdCommonField:
      case kIdXField:
      case kIdYField:
        // Only EN_CHANGE counts; other notifications from a field, such as focus changes, do
        // nothing. OnField calls Show itself.
        if (code == EN_CHANGE)
          OnField(GetDlgItem(hwnd_, id), id == kIdCommonField ? DpiField::kCommon : id == kIdXField ? DpiField::kX : DpiField::kY);
        return;
      // The new state is the inverse of the model's state, not the button's check; Show then sets
      // the check.
      case kIdXy:
        model_.SetXy(!model_.xy());
        break;
      case kIdOneScreen:
        model_.ToggleOneScreen();
        break;
      // The result is not used here: the model reports a failed write, and that cell stays pending
      // for the next APPLY or OK.
      case kIdApply:
        model_.Apply(false);
        break;
      // The page ends only when every pending cell reached the mouse; otherwise it stays open and
      // is redrawn.
      case kIdOk:
        if (model_.Apply(true)) return Finish(kIdOk);
        break;
      case IDCANCEL:  // CANCEL, Escape and the window's close
        model_.Cancel();
        return Finish(IDCANCEL);
      // The controls are disabled while ResetToDefault runs and enabled again afterwards, before
      // Show.
      case kIdReset:
        EnableAll(false);
        model_.ResetToDefault();
        EnableAll(true);
        break;
      default:
        return;  // Enter (IDOK) in a field does not end the page
    }
    Show();
  }

  PageContext& ctx_;
  int profile_;
  CfgPageModel model_;
  HWND hwnd_ = nullptr;
  Bitmap picture_;
  Brush ground_, field_;
  CBitmapSlider level_, doubleClick_, cursor_, scroll_, liftOff_, common_, x_, y_;
  HWND commonField_ = nullptr, xField_ = nullptr, yField_ = nullptr;
  std::array<HWND, 3> labels_{};
  std::array<CxSkinButton, 4> polling_;
  CxSkinButton xy_, oneScreen_;
  CHoverButtonEx reset_, apply_, cancel_, ok_;
  HWND tips_ = nullptr;
  // True while the page writes a field itself, so the resulting EN_CHANGE is ignored.
  bool updating_ = false;
};

}  // namespace

// The page object lives on the stack for the whole modal run.
PageOutcome RunConfigPage(PageContext& ctx, int profile) {
  CSkinCfgDlg page(ctx, profile);
  return page.Run();
}

}  // namespace halvard
