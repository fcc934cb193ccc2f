// COsdProgress: the layered, topmost, shaped loading popup.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "app/shared/progress_model.h"
#include "app/skin/gdi_win32.h"

namespace halvard {

// Wraps the loading popup's window handle, the animation it plays and the picture on show.
class COsdProgress {
 public:
  // The destructor calls Destroy, so dropping the object has the same effect as calling Destroy
  // first.
  ~COsdProgress() { Destroy(); }
  bool Create(const std::vector<int>& frames);
  void Show();
  void Hide();
  void Destroy();
  HWND hwnd() const { return hwnd_; }
  // Dereferences animation_ unchecked, so call it only once animation_ has been set.
  const ProgressAnimation& Animation() const { return *animation_; }
  HBITMAP CurrentPicture() const { return picture_.get(); }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void ShowFrame(int picture);

  HWND hwnd_ = nullptr;
  std::unique_ptr<ProgressAnimation> animation_;
  Bitmap picture_;
};

}  // namespace halvard
