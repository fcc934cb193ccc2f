/*
 * Routes a resource dialog's messages to a SkinnedDialog object. The dialog procedure binds the
 * object at WM_INITDIALOG, answers erase and drag hit tests itself and hands every other message
 * to OnMessage. SetGround and AddTooltip use hwnd_, so they need the binding first.
 */
#include "app/skin/skinned_dialog_win32.h"

#include <commctrl.h>

#include <string>

namespace halvard {

INT_PTR SkinnedDialog::RunModal(HWND owner, int templateId) {
  // Returns the code the dialog ended with, or -1 when it could not be created.
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, Proc,
                         reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK SkinnedDialog::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    // DWLP_USER links the window to the object; messages before WM_INITDIALOG find no object and
    // return FALSE, so the system's defaults apply.
    SetWindowLongPtrW(hwnd, DWLP_USER, lp);
    auto* self = reinterpret_cast<SkinnedDialog*>(lp);
    self->hwnd_ = hwnd;
    return self->OnInitDialog();
  }
  auto* self = reinterpret_cast<SkinnedDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  if (self == nullptr) return FALSE;
  switch (msg) {
    case WM_ERASEBKGND: {
      if (!self->ground_) break;
      const HDC dc = reinterpret_cast<HDC>(wp);
      const SIZE s = PictureSize(self->ground_.get());
      DrawPicture(dc, self->ground_.get(), 0, 0, s.cx, s.cy, 0, 0, s.cx, s.cy);
      self->PaintOverGround(dc);
      // A dialog procedure's result goes out through DWLP_MSGRESULT, with TRUE saying the message
      // was handled.
      self->SetResult(1);
      return TRUE;
    }
    case WM_NCHITTEST: {
      if (self->strip_ <= 0) break;
      // The point arrives in screen coordinates and is signed, so monitors left of or above the
      // primary one work. With a strip of 30, client y 12 drags the dialog and y 40 stays client.
      POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      ScreenToClient(hwnd, &pt);
      self->SetResult(pt.y < self->strip_ ? HTCAPTION : HTCLIENT);
      return TRUE;
    }
    default:
      break;
  }
  return self->OnMessage(msg, wp, lp);
}

void SkinnedDialog::SetGround(int picture, SIZE fallback, bool activate) {
  ground_ = LoadPicture(picture);
  SIZE s = PictureSize(ground_.get());
  if (s.cx == 0) s = fallback;
  SetWindowPos(hwnd_, HWND_TOP, (GetSystemMetrics(SM_CXSCREEN) - s.cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - s.cy) / 2,
               s.cx, s.cy, activate ? 0 : SWP_NOACTIVATE);
  if (ground_) SetWindowRgn(hwnd_, RegionFromPicture(ground_.get(), kOutlineKey), FALSE);
}

void SkinnedDialog::AddTooltip(HWND control, std::u16string_view text) {
  if (tips_ == nullptr) {
    // The tooltip control is made on first use and then shared; if it cannot be made, this tooltip
    // is skipped and the next call tries again.
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
    if (tips_ == nullptr) return;
  }
  std::wstring w(text.begin(), text.end());
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = hwnd_;
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  ti.lpszText = w.data();
  SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

}  // namespace halvard
