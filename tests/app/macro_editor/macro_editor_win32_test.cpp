// The instruction list on a real list view under Wine: a full 256-byte macro read into it, the
// rows' texts and icons as the list view holds them, and the time to fill and repaint it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/macro_editor/macro_edit_list_win32.h"
#include "macro/instruction_list.h"
#include "macro/listing.h"

namespace halvard {
namespace {

TEST(MacroEditorList, AFullMacroFillsAndRepaintsTheListView) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&icc);
  SetKeyboardLanguage(KeyboardLanguage::FromLanguageId(0x0409));
  HWND top = CreateWindowExW(0, L"STATIC", L"list", WS_POPUP | WS_VISIBLE, 50, 50, 360, 340, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(top, nullptr);
  HWND lv = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 10, 10, 304,
                            300, top, reinterpret_cast<HMENU>(1089), GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(lv, nullptr);
  Win32ListView view;
  view.Attach(lv, nullptr);
  auto list = std::make_unique<CSkinLVCmdList>(view);
  list->SetCapacity(256);
  list->SetDelayUnit(25);
  list->SetExtendedKeys(true);
  list->Setup();
  EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(lv)), 3);

  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 128; ++i) {
    bytes.push_back(0x04);
    bytes.push_back(0x84);
  }
  double fillMs = 0, paintMs = 0;
  const int rounds = 3;
  for (int r = 0; r < rounds; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    // As the editor does around its commands: a list view repainting at every row under Wine
    // takes seconds for a full macro.
    SendMessageW(lv, WM_SETREDRAW, FALSE, 0);
    ASSERT_TRUE(list->LoadBytes(bytes.data(), static_cast<int>(bytes.size())));
    SendMessageW(lv, WM_SETREDRAW, TRUE, 0);
    auto t1 = std::chrono::steady_clock::now();
    RedrawWindow(lv, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    auto t2 = std::chrono::steady_clock::now();
    fillMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    paintMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  std::printf("figure: 256-row macro into the list view %.1f ms, repaint %.1f ms (mean of %d)\n", fillMs / rounds,
              paintMs / rounds, rounds);

  ASSERT_EQ(ListView_GetItemCount(lv), 256);
  wchar_t text[64] = {};
  ListView_GetItemText(lv, 255, 0, text, 64);
  EXPECT_STREQ(text, L"256");
  ListView_GetItemText(lv, 255, 1, text, 64);
  EXPECT_STREQ(text, L"A");
  ListView_GetItemText(lv, 0, 2, text, 64);
  EXPECT_STREQ(text, L"0ms");
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = 1;
  item.iSubItem = 1;
  ListView_GetItem(lv, &item);
  EXPECT_EQ(item.iImage, 2);  // a key release

  // The selection the list makes goes to the list view and comes back from it.
  list->SelectRow(10);
  EXPECT_EQ(view.SelectedCount(), 1);
  EXPECT_EQ(view.NextSelected(-1), 10);
  view.SetSelected(10, false);
  EXPECT_EQ(view.SelectedCount(), 0);
  DestroyWindow(top);
}

}  // namespace
}  // namespace halvard
