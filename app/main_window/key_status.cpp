/*
 * Keeps the state of the key-status plate and of the hot spots that drive it. A hot spot posts a
 * hover message whose parameter carries its index. The plate maps that to one of 11 labelled
 * entries and shows the picture of the entry's category. The plate passes the first hover and the
 * leave on to its notify and relay windows. Call InitialiseEntries and SetPictures before
 * SetEntry, since SetEntry checks against both counts.
 */
#include "app/main_window/key_status.h"

#include <algorithm>

#include "ipc/messages.h"
#include "platform/text.h"

namespace halvard {

void HotSpotModel::MouseMove(WindowServices& windows) const {
  // Once the hover-reported flag is set, moves post nothing. The wParam is 288 plus the index, so
  // hot spot 3 posts 291.
  if (hoverReported) return;
  if (plate != nullptr && plateWindow != nullptr)
    windows.Post(plateWindow, kWmMouseHover, kHotSpotHoverBase + static_cast<std::uintptr_t>(index), 0);
  if (relay != nullptr) windows.Post(relay, kWmMouseHover, 0, 0);
}

void HotSpotModel::MouseLeave(WindowServices& windows) {
  // A leave is passed on only when a hover was reported; the flag is cleared either way.
  if (hoverReported) {
    if (plate != nullptr && plateWindow != nullptr) windows.Post(plateWindow, kWmMouseLeave, 0, 0);
    if (relay != nullptr) windows.Post(relay, kWmMouseLeave, 0, 0);
  }
  hoverReported = false;
}

int CUiKeyStatus::InitialiseEntries() {
  for (auto& l : labels_) l.fill(u'\0');
  categories_.fill(0);
  entryCount_ = kKeyEntries;
  return 1;
}

int CUiKeyStatus::SetPictures(const int* ids, int count) {
  if (ids == nullptr) return 0;
  // More than seven ids are cut to seven, and a negative count leaves no pictures.
  pictureCount_ = std::min(count, kPlatePictures);
  for (int i = 0; i < pictureCount_; ++i) pictures_[static_cast<std::size_t>(i)] = ids[i];
  return 1;
}

int CUiKeyStatus::SetEntry(int category, const char16_t* label, int entry, bool select) {
  // The category must index a picture that is already set, and the entry must fall below the count
  // that InitialiseEntries sets.
  if (entry < 0 || entry >= entryCount_ || category < 0 || category >= pictureCount_) return 0;
  categories_[static_cast<std::size_t>(entry)] = category;
  auto& slot = labels_[static_cast<std::size_t>(entry)];
  CopyText<char16_t>(slot.data(), slot.size(),
                     label != nullptr ? std::u16string_view(label) : std::u16string_view());
  if (select) {
    current_ = entry;
    Refresh();
  }
  return 1;
}

void CUiKeyStatus::Refresh() {
  if (current_ >= 0 && current_ < entryCount_) {
    caption_ = labels_[static_cast<std::size_t>(current_)].data();
    int category = categories_[static_cast<std::size_t>(current_)];
    // The picture changes only with the category, so moving between entries of one category keeps
    // it.
    if (category != displayed_ && category >= 0 && category < pictureCount_) {
      picture_ = pictures_[static_cast<std::size_t>(category)];
      displayed_ = category;
    }
    return;
  }
  // With no current entry the caption empties and the last picture stands; with kPlatePictureIds
  // that is 439.
  caption_.clear();
  if (pictureCount_ > 0) {
    picture_ = pictures_[static_cast<std::size_t>(pictureCount_ - 1)];
    displayed_ = pictureCount_ - 1;
  }
}

void CUiKeyStatus::MouseHover(std::uintptr_t wParam, WindowServices& windows) {
  const bool wasHovering = hovering_;
  // Any other wParam, such as 0, leaves the entry unchanged but still counts as hovering.
  const long long k = static_cast<long long>(wParam) - kHotSpotHoverBase;
  if (k >= 0 && k < entryCount_ && k != current_) {
    current_ = static_cast<int>(k);
    Refresh();
  }
  hovering_ = true;
  // The notify window hears only the first hover, with the displayed category as wParam and the
  // entry as lParam.
  if (!wasHovering) {
    if (notify != nullptr)
      windows.Post(notify, WM_KEY_STATUS, static_cast<std::uintptr_t>(displayed_), current_);
    if (relay != nullptr) windows.Post(relay, kWmMouseHover, 0, 0);
  }
}

void CUiKeyStatus::MouseLeave(WindowServices& windows) {
  const bool wasHovering = hovering_;
  hovering_ = false;
  if (!wasHovering) return;
  if (notify != nullptr) windows.Post(notify, kWmMouseLeave, 0, 0);
  if (relay != nullptr) windows.Post(relay, kWmMouseLeave, 0, 0);
  // Setting -1 sends Refresh down its no-entry path.
  current_ = -1;
  Refresh();
}

}  // namespace halvard
