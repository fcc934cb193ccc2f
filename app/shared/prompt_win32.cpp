/*
 * Runs one skinned, topmost prompt with its own message loop. Ask copies a request into the public
 * fields, Run opens the window and pumps messages until Close sets done_, and the answer is read
 * back from those same fields. Open sizes and centres the window on its picture, then Layout
 * builds the buttons and the one input the kind asks for. PromptMessages sends short numbered
 * messages through the prompt and the rest to the message box.
 */
#include "app/shared/prompt_win32.h"

#include <commctrl.h>

#include <algorithm>

#include "app/shared/language.h"

namespace halvard {
namespace {

constexpr int kIdOk = IDOK;
constexpr int kIdCancel = IDCANCEL;
// OnCommand tells the controls apart by these ids; the radio ids are consecutive, so a click maps
// to choice id - kIdRadio.
constexpr int kIdName = 1001;
constexpr int kIdCount = 1002;
constexpr int kIdList = 1003;
constexpr int kIdRadio = 1010;  // 1010-1013
constexpr COLORREF kTextColour = RGB(250, 250, 250);

std::wstring W(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

// Reads at most 159 characters plus the terminator, the same limit Open and TakeResults keep for
// the text.
std::u16string TextOf(HWND w) {
  wchar_t buf[kPromptTextChars] = {};
  GetWindowTextW(w, buf, static_cast<int>(kPromptTextChars));
  return std::u16string(buf, buf + wcslen(buf));
}

}  // namespace

CSkinDlg::~CSkinDlg() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

// The fonts and the two brushes serve every later Open. prepared_ is what PromptMessages checks
// before it uses this prompt.
void CSkinDlg::Prepare(HFONT textFont, HFONT listFont) {
  textFont_ = textFont;
  listFont_ = listFont;
  icon_ = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(800));
  ground_.Reset(CreateSolidBrush(RGB(30, 30, 30)));
  field_.Reset(CreateSolidBrush(RGB(43, 43, 43)));
  prepared_ = true;
}

bool CSkinDlg::Open(HWND owner) {
  HINSTANCE inst = GetModuleHandleW(nullptr);
  EnsureWindowClass(L"HalvardPrompt", Proc);
  owner_ = owner;
  done_ = false;
  result_ = kPromptResultCancel;
  // Cut to 159 characters so the text fits TextOf's 160-character buffer with its terminator.
  if (text.size() >= kPromptTextChars) text.resize(kPromptTextChars - 1);
  picture_ = LoadPicture(kind);
  SIZE s = PictureSize(picture_.get());
  if (s.cx == 0) s = {420, 230};  // a missing picture: no outline, nothing reported
  // Centred on the screen: on a 1920-by-1080 screen the fallback 420-by-230 window sits at (750,
  // 425). Passing this as the creation parameter lets Proc bind the window at WM_NCCREATE.
  hwnd_ = CreateWindowExW(WS_EX_TOPMOST, L"HalvardPrompt", L"", WS_POPUP, (GetSystemMetrics(SM_CXSCREEN) - s.cx) / 2,
                          (GetSystemMetrics(SM_CYSCREEN) - s.cy) / 2, s.cx, s.cy, owner, nullptr, inst, this);
  if (hwnd_ == nullptr) return false;
  if (icon_ != nullptr) SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  // The picture's key colour is cut away to give the window its outline.
  if (picture_) SetWindowRgn(hwnd_, RegionFromPicture(picture_.get(), kOutlineKey), FALSE);
  Layout();
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  return true;
}

void CSkinDlg::Layout() {
  HINSTANCE inst = GetModuleHandleW(nullptr);
  SIZE s = PictureSize(picture_.get());
  if (s.cx == 0) s = {420, 230};
  // A kind missing from the table gets one YES button and no input, the same as a plain message.
  const auto info = PromptKindOf(kind).value_or(PromptKindInfo{kind, true, PromptInput::kNone});
  const LanguageTables& lang = ActiveLanguage();

  ok_ = std::make_unique<CHoverButtonEx2>();
  cancel_ = std::make_unique<CHoverButtonEx2>();
  // The buttons sit 48 pixels above the bottom, at 182 for the 230-pixel fallback. With two
  // buttons on a 420-wide prompt, OK spans 100-190 and Cancel 230-320, 20 pixels either side of
  // the centre; a lone YES starts at 165.
  const int y = s.cy - 48;
  if (info.okOnly) {
    ok_->Create(hwnd_, kIdOk, (s.cx - 90) / 2, y, 90, 30);
    ok_->LoadPicture(kPictureYes, true);
  } else {
    ok_->Create(hwnd_, kIdOk, s.cx / 2 - 110, y, 90, 30);
    ok_->LoadPicture(kPictureOk, true);
    cancel_->Create(hwnd_, kIdCancel, s.cx / 2 + 20, y, 90, 30);
    cancel_->LoadPicture(kPictureCancel, true);
    cancel_->SetTooltip(std::u16string(lang.Tooltip(40)));
  }
  ok_->SetTooltip(std::u16string(lang.Tooltip(39)));

  const DWORD edit = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
  switch (info.input) {
    case PromptInput::kName:
      name_ = CreateWindowExW(0, L"EDIT", W(text).c_str(), edit, 102, 84, 276, 22, hwnd_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdName)), inst, nullptr);
      SendMessageW(name_, EM_LIMITTEXT, kPromptNameChars, 0);
      MakeEditEx(name_);
      SetFocus(name_);
      break;
    case PromptInput::kCount:
      count_ = CreateWindowExW(0, L"EDIT", W(CountSeed(value)).c_str(), edit | ES_CENTER, 162, 87, 96, 22, hwnd_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdCount)), inst, nullptr);
      SendMessageW(count_, EM_LIMITTEXT, kPromptCountChars, 0);
      MakeEditEx(count_);
      SetFocus(count_);
      break;
    case PromptInput::kFunctionList:
    case PromptInput::kMacroList:
      combo_ = std::make_unique<CColorCombox>();
      combo_->Create(hwnd_, kIdList, 31, 89, 358, 300);
      combo_->SetColours(kTextColour, RGB(43, 43, 43), RGB(255, 255, 255), RGB(150, 15, 15));
      list_ = combo_->hwnd();
      break;
    default:
      break;
  }
  // The font is set only when a text font was prepared, and the list font is used in its place
  // whenever there is one.
  for (HWND w : {name_, count_, list_})
    if (w != nullptr && textFont_ != nullptr) SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(listFont_ ? listFont_ : textFont_), TRUE);

  if (info.input == PromptInput::kFunctionList) {
    for (int row : kFunctionListRows) {
      std::wstring name = W(lang.FunctionName(row));
      SendMessageW(list_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    // A row not in the list gives position -1, which leaves the list with no selection; row 8
    // selects position 6.
    SendMessageW(list_, CB_SETCURSEL, static_cast<WPARAM>(FunctionListPosition(value)), 0);
  }
  if (info.input == PromptInput::kMacroList) {
    macros_ = OpenMacroChoice(files_, macroPath);
    // The text becomes the current macro's name, or empty when the folder's macros do not include
    // it.
    text = macros_.text;
    for (const auto& n : macros_.names) {
      std::wstring name = W(n);
      SendMessageW(list_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessageW(list_, CB_SETCURSEL, static_cast<WPARAM>(macros_.selected), 0);
    for (int i = 0; i < 4; ++i) {
      radios_[i] = std::make_unique<CxSkinButton>();
      // The radios stand 26 pixels apart: 162, 188, 214 and 240. Only the one matching choice is
      // checked, so a choice of -1 leaves all four clear.
      radios_[i]->Create(hwnd_, kIdRadio + i, 30, 162 + 26 * i, 18, 18);
      radios_[i]->SetSkin(kPictureRadioOff, kPictureRadioOn, kPictureRadioOff, 0, 0);
      radios_[i]->SetCheck(i == choice);
    }
    AddRadioTooltips(lang);
  }
}

void CSkinDlg::AddRadioTooltips(const LanguageTables& lang) {
  radioTips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
  if (radioTips_ == nullptr) return;
  for (int i = 0; i < 4; ++i) {
    if (!radios_[i]) continue;
    std::wstring tip = W(lang.Tooltip(kRepeatChoiceTooltips[i]));
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    // With TTF_IDISHWND, uId is the radio's window, and TTF_SUBCLASS lets the tooltip watch that
    // window's mouse messages itself.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = hwnd_;
    ti.uId = reinterpret_cast<UINT_PTR>(radios_[i]->hwnd());
    ti.lpszText = tip.data();
    SendMessageW(radioTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  SendMessageW(radioTips_, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 2000);
}

HWND CSkinDlg::OpenModeless(HWND owner) { return Open(owner) ? hwnd_ : nullptr; }

void CSkinDlg::TakeResults() {
  // Runs only from Close on OK, while the fields still exist; a field that was never made leaves
  // its value as it was.
  if (name_ != nullptr) text = TextOf(name_).substr(0, kPromptTextChars - 1);
  if (count_ != nullptr) value = CountValue(TextOf(count_));
}

// Results are taken before anything is torn down, and done_ ends Run's loop once the current
// message returns. The handles are cleared afterwards, so a later Open starts fresh and the
// destructor finds nothing left to destroy.
void CSkinDlg::Close(int result) {
  if (result == kPromptResultOk) TakeResults();
  result_ = result;
  done_ = true;
  ok_.reset();
  cancel_.reset();
  for (auto& r : radios_) r.reset();
  combo_.reset();
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  hwnd_ = name_ = count_ = list_ = radioTips_ = nullptr;
}

PromptAnswer CSkinDlg::Ask(const PromptRequest& request) {
  kind = request.kind;
  text = request.text;
  value = request.value;
  choice = request.choice;
  macroPath = request.macroPath;
  // List and radio choices are stored as they are made, while typed fields are read only on OK, so
  // the result is what tells whether the answer was accepted.
  const int result = Run(static_cast<HWND>(request.owner));
  return PromptAnswer{result, text, value, choice};
}

int CSkinDlg::Run(HWND owner) {
  if (!Open(owner)) return kPromptResultCancel;
  // Disabling the owner is what makes the prompt modal. After the loop the owner is enabled and
  // activated again so that focus returns to it; a failed Open returns before it is ever disabled.
  if (owner != nullptr) EnableWindow(owner, FALSE);
  MSG msg;
  // GetMessageW returns 0 on WM_QUIT and -1 on error, and either one also ends the loop.
  while (!done_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (hwnd_ != nullptr && IsDialogMessageW(hwnd_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (owner != nullptr) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
  return result_;
}

void CSkinDlg::OnCommand(int id, int code) {
  if (id == kIdOk && code == BN_CLICKED) {
    Close(kPromptResultOk);
  } else if (id == kIdCancel && code == BN_CLICKED) {
    Close(kPromptResultCancel);
  } else if (id == kIdCount && code == EN_CHANGE) {
    // Each change passes through FilterCount; when that alters the text, the field is rewritten
    // and the caret goes to its end.
    std::u16string now = TextOf(count_);
    std::u16string kept = FilterCount(now);
    if (kept != now) {
      SetWindowTextW(count_, W(kept).c_str());
      SendMessageW(count_, EM_SETSEL, kept.size(), kept.size());
    }
  } else if (id == kIdList && code == CBN_SELCHANGE) {
    const int pos = static_cast<int>(SendMessageW(list_, CB_GETCURSEL, 0, 0));
    // For the single-function kind the position becomes a function row again (position 6 gives row
    // 8). For the macro kind the chosen name becomes the text, and a position of -1 is ignored.
    if (kind == kPromptSingleKey) {
      value = FunctionListRow(pos);
    } else if (pos >= 0 && pos < static_cast<int>(macros_.names.size())) {
      text = macros_.names[static_cast<std::size_t>(pos)];
    }
  } else if (id >= kIdRadio && id < kIdRadio + 4 && code == BN_CLICKED) {
    choice = id - kIdRadio;
    for (int i = 0; i < 4; ++i)
      if (radios_[i]) radios_[i]->SetCheck(i == choice);
    // Multiple Times opens a nested count prompt, modal over this one, starting from the current
    // count. CANCEL there keeps the old count while the radio stays on Multiple Times.
    if (ChoiceAsksForCount(choice)) {
      CSkinDlg count(files_);
      count.Prepare(textFont_, listFont_);
      count.kind = kPromptRepeatCount;
      count.value = value;
      if (count.Run(hwnd_) == kPromptResultOk) value = count.value;
    }
  }
}

LRESULT CALLBACK CSkinDlg::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    // The this pointer from CreateWindowExW is kept in GWLP_USERDATA; messages that come before
    // WM_NCCREATE find no object and go to DefWindowProcW.
    auto* self = static_cast<CSkinDlg*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<CSkinDlg*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr || msg == WM_NCDESTROY) {
    // Clearing the pointer stops any message after the window's end from reaching the object.
    if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  return self->Handle(msg, wp, lp);
}

LRESULT CSkinDlg::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT rc;
      GetClientRect(hwnd_, &rc);
      HDC dc = reinterpret_cast<HDC>(wp);
      FillRect(dc, &rc, ground_ ? ground_.get() : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      SIZE s = PictureSize(picture_.get());
      DrawPicture(dc, picture_.get(), 0, 0, s.cx, s.cy, 0, 0, s.cx, s.cy);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      // The text line, only when there is a text; name and macro kinds show it in their fields.
      const auto info = PromptKindOf(kind);
      const bool own = info && (info->input == PromptInput::kName || info->input == PromptInput::kMacroList);
      if (!text.empty() && !own) {
        RECT rc;
        GetClientRect(hwnd_, &rc);
        // The text runs 30 pixels in from each side and from y 120 to 60 above the bottom: 30-390
        // by 120-170 in a 420-by-230 prompt, wrapped and centred.
        RECT line{30, 120, rc.right - 30, rc.bottom - 60};
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kTextColour);
        HGDIOBJ old = textFont_ != nullptr ? SelectObject(dc, textFont_) : nullptr;
        std::wstring t = W(text);
        DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &line, DT_CENTER | DT_WORDBREAK);
        if (old != nullptr) SelectObject(dc, old);
      }
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: {
      Handle(WM_ERASEBKGND, wp, 0);
      return 0;
    }
    case WM_NCHITTEST:
      return HTCAPTION;  // a press anywhere drags the prompt
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(wp);
      SetTextColor(dc, kTextColour);
      SetBkColor(dc, RGB(43, 43, 43));
      // The returned brush has to match the grey set just above; Prepare made field_ in that grey,
      // and the combo's drop-down uses the combo's own background.
      return reinterpret_cast<LRESULT>(msg == WM_CTLCOLORLISTBOX && combo_ ? combo_->Background() : field_.get());
    }
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_MEASUREITEM:
      CColorCombox::MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
      return TRUE;
    case WM_DRAWITEM:
      return combo_ && combo_->DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lp)) ? TRUE : FALSE;
    case WM_KEYUP:  // the fields' Enter
      // Only a key-up with both parameters zero closes the prompt, and it closes as OK, so
      // TakeResults reads the fields.
      if (wp == 0 && lp == 0) Close(kPromptResultOk);
      return 0;
    case WM_CLOSE:
      Close(kPromptResultCancel);
      return 0;
    default:
      return DefWindowProcW(hwnd_, msg, wp, lp);
  }
}

void PromptMessages::ShowMessage(int number, std::u16string_view extra) {
  if (number < 0 || number >= kMessageCount) return;
  std::u16string text = MessageText(number, extra);
  // The prompt is used only when it was prepared and MessageFitsPrompt accepts the length;
  // otherwise the same text goes to the system box with the language's caption.
  if (MessageFitsPrompt(prompt_.Prepared(), text.size())) {
    prompt_.Ask({kPromptMessage, std::move(text), 0, -1, {}, owner_});
    return;
  }
  box_.ShowStop(text, ActiveLanguage().Caption());
}

}  // namespace halvard
