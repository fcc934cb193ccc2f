// The one base of the skinned dialogs (the pages and the main window): the dialog procedure that
// finds the object, the picture that is the dialog's ground and outline, centring on the screen,
// the title strip that drags it, and one tooltip control for all its controls.
#pragma once

#include <windows.h>

#include <string_view>

#include "app/skin/gdi_win32.h"

namespace halvard {

class SkinnedDialog {
 public:
  virtual ~SkinnedDialog() = default;
  SkinnedDialog() = default;
  SkinnedDialog(const SkinnedDialog&) = delete;
  SkinnedDialog& operator=(const SkinnedDialog&) = delete;

  HWND hwnd() const { return hwnd_; }

 protected:
  // Runs template `id` modally over `owner`; the code the dialog ended with.
  INT_PTR RunModal(HWND owner, int templateId);
  // The picture as ground and outline (its key colour cut away), centred on the screen; a
  // missing picture gives a plain `fallback`-sized window.
  void SetGround(int picture, SIZE fallback, bool activate = true);
  // Above this height (client pixels) the dialog is dragged by its ground; 0 for never.
  void SetTitleStrip(int height) { strip_ = height; }
  void AddTooltip(HWND control, std::u16string_view text);

  // WM_INITDIALOG, after hwnd() is known; true to let the system set the focus.
  virtual BOOL OnInitDialog() = 0;
  // Every other message; the base has already answered erase and hit test. FALSE when not handled.
  virtual INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp) = 0;
  // Drawn over the ground when the window is erased.
  virtual void PaintOverGround(HDC) {}
  // A result for the dialog procedure's caller.
  void SetResult(LRESULT result) { SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result); }

  HWND hwnd_ = nullptr;
  Bitmap ground_;

 private:
  static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  int strip_ = 0;
  HWND tips_ = nullptr;  // owned by the dialog, destroyed with it
};

}  // namespace halvard
