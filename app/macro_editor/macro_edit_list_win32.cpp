/*
 * Adapts a Win32 report-style list view to ListViewSeam for the macro editor. Attach sets the
 * list's colours and styles and loads the kind-icon strip into an image list; Setup rebuilds the
 * columns and hands the header and scroll bar to the skinned controls. Every seam method sends
 * list-view messages and does nothing, or returns 0, -1 or false, while no list is attached.
 * Detach, also run by Attach and the destructor, releases the image list; the owner forwards
 * custom-draw notifications and the wheel to CustomDraw and Wheel.
 */
#include "app/macro_editor/macro_edit_list_win32.h"

#include <algorithm>
#include <string>

#include "app/skin/gdi_win32.h"

namespace halvard {
namespace {

constexpr COLORREF kListGround = RGB(75, 75, 75);
constexpr COLORREF kListText = RGB(250, 250, 250);
constexpr COLORREF kSelected = RGB(150, 15, 15);
// Colour key: strip pixels of this colour become transparent in the icons.
constexpr Rgb kIconKey{0, 64, 0};

// Widens each UTF-16 unit one for one into a wchar_t, which is also UTF-16 on Windows.
std::wstring W(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

}  // namespace

void Win32ListView::Attach(HWND list, HFONT font) {
  // Attaching again first releases the previous list's image list.
  Detach();
  list_ = list;
  if (list_ == nullptr) return;
  if (font != nullptr) SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_DOUBLEBUFFER);
  ListView_SetBkColor(list_, kListGround);
  ListView_SetTextBkColor(list_, kListGround);
  ListView_SetTextColor(list_, kListText);
  images_ = ImageList_Create(kKindIconWidth, kKindIconHeight, ILC_COLOR24 | ILC_MASK, kKindIconCount, 0);
  Bitmap strip = LoadPicture(kPictureKindIcons);
  // Icons are added only when both the image list and the strip exist.
  if (images_ != nullptr && strip)
    ImageList_AddMasked(images_, strip.get(), RGB(kIconKey.r, kIconKey.g, kIconKey.b));
  ListView_SetImageList(list_, images_, LVSIL_SMALL);
}

void Win32ListView::Detach() {
  // The list lets go of the image list before it is destroyed, so the control never keeps a
  // destroyed list.
  if (list_ != nullptr && IsWindow(list_)) ListView_SetImageList(list_, nullptr, LVSIL_SMALL);
  if (images_ != nullptr) ImageList_Destroy(images_);
  images_ = nullptr;
  list_ = nullptr;
}

void Win32ListView::Setup(std::span<const ListColumn> columns) {
  if (list_ == nullptr) return;
  // Old columns are deleted from the last down, so the remaining indices stay valid.
  for (int n = Header_GetItemCount(ListView_GetHeader(list_)); n > 0; --n) ListView_DeleteColumn(list_, n - 1);
  // The last column ends at the list's edge, less its scroll bar: no sideways scrolling.
  RECT client{};
  GetClientRect(list_, &client);
  int room = client.right - GetSystemMetrics(SM_CXVSCROLL);
  int c = 0;
  for (const ListColumn& col : columns) {
    std::wstring title = W(col.title);
    LVCOLUMNW lc{};
    lc.mask = LVCF_TEXT | LVCF_WIDTH;
    lc.pszText = title.data();
    const bool last = c + 1 == static_cast<int>(columns.size());
    // Only the last column is capped, e.g. client 300 and scroll bar 17 give room 283; columns of
    // 40 and 300 become 40 and min(300, 243) = 243. With no room left, the last column keeps its
    // own width.
    lc.cx = last && room > 0 ? std::min(col.width, room) : col.width;
    room -= lc.cx;
    SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c++), reinterpret_cast<LPARAM>(&lc));
  }
  // The header is reattached only when none is held or the list's header has changed.
  if (header_.hwnd() == nullptr || header_.hwnd() != ListView_GetHeader(list_))
    header_.Attach(ListView_GetHeader(list_), reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0)));
  // The scroll bar is reattached when none is held or the list now sits under another parent.
  if (scrollbar_.hwnd() == nullptr || GetParent(scrollbar_.hwnd()) != GetParent(list_)) scrollbar_.Attach(list_);
}

bool Win32ListView::InsertItem(int index) {
  if (list_ == nullptr) return false;
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<wchar_t*>(L"");
  // LVM_INSERTITEMW returns the index of the new item, so an index past the end, which the list
  // view puts at the end instead, counts as a failure.
  return SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) == index;
}

bool Win32ListView::DeleteItem(int index) { return list_ != nullptr && ListView_DeleteItem(list_, index); }

void Win32ListView::DeleteAllItems() {
  if (list_ != nullptr) ListView_DeleteAllItems(list_);
}

void Win32ListView::SetItemText(int index, int column, std::u16string_view text) {
  if (list_ == nullptr) return;
  std::wstring t = W(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = t.data();
  SendMessageW(list_, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void Win32ListView::SetItemIcon(int index, int image) {
  if (list_ == nullptr) return;
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = index;
  item.iSubItem = 1;  // the icon stands before the instruction; the number column is hidden
  item.iImage = image;
  SendMessageW(list_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

int Win32ListView::SelectedCount() const { return list_ == nullptr ? 0 : ListView_GetSelectedCount(list_); }

int Win32ListView::NextSelected(int after) const {
  // An `after` of -1 searches from the first item.
  return list_ == nullptr ? -1 : ListView_GetNextItem(list_, after, LVNI_SELECTED);
}

void Win32ListView::SetSelected(int index, bool selected) {
  // The state mask limits the change to the selection bit, leaving focus alone.
  if (list_ != nullptr) ListView_SetItemState(list_, index, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void Win32ListView::SetFocused(int index) {
  if (list_ != nullptr) ListView_SetItemState(list_, index, LVIS_FOCUSED, LVIS_FOCUSED);
}

void Win32ListView::EnsureVisible(int index) {
  if (list_ != nullptr) ListView_EnsureVisible(list_, index, FALSE);
}

void Win32ListView::Wheel(short delta) {
  if (list_ == nullptr) return;
  const int count = ListView_GetItemCount(list_);
  const int page = ListView_GetCountPerPage(list_);
  const int top = ListView_GetTopIndex(list_);
  RECT r{};
  ListView_GetItemRect(list_, 0, &r, LVIR_BOUNDS);
  // The row height is measured from item 0, with 17 pixels used when the list has no rows.
  const int rowHeight = r.bottom - r.top > 0 ? r.bottom - r.top : 17;
  // E.g. top 10, 12 rows per page, 30 items: wheel toward the user targets row 22 (12 rows down),
  // away from the user row 9; the target is clamped to the last item and to 0.
  const int target = delta < 0 ? std::min(top + page, std::max(0, count - 1)) : std::max(0, top - 1);
  // In report view the vertical amount is in pixels, hence rows times row height.
  ListView_Scroll(list_, 0, (target - top) * rowHeight);
}

LRESULT Win32ListView::CustomDraw(NMLVCUSTOMDRAW& draw) const {
  switch (draw.nmcd.dwDrawStage) {
    // Asks for a notification per item so each row's colours can be set.
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const int item = static_cast<int>(draw.nmcd.dwItemSpec);
      const bool selected = ListView_GetItemState(list_, item, LVIS_SELECTED) != 0;
      draw.clrText = kListText;
      draw.clrTextBk = selected ? kSelected : kListGround;
      // The list view would paint its own highlight over ours.
      if (selected) draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS);
      // CDRF_NEWFONT makes the list view use the colours set here.
      return CDRF_NEWFONT;
    }
    default: return CDRF_DODEFAULT;
  }
}

}  // namespace halvard
