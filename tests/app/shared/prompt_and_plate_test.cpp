/*
 * Tests the models behind the prompt dialogs, the progress animation and the key-status plate.
 * Prompt kinds are looked up by number for their OK-only flag and input kind, and the count and
 * name fields are filtered key by key. The function and macro lists are checked for row mapping
 * and for how the macro folder is listed. For the plate, the fixture links eleven HotSpotModel
 * objects to one CUiKeyStatus. Hovering a spot posts a message that the plate decodes into an
 * entry, and the plate then reports enter and leave to the main window through
 * RecordingWindowServices.
 */
#include <gtest/gtest.h>

#include "app/main_window/key_status.h"
#include "app/shared/language.h"
#include "app/shared/progress_model.h"
#include "app/shared/prompt_model.h"
#include "ipc/messages.h"

namespace halvard {
namespace {

TEST(Prompt, KindsButtonsAndInputs) {
  // There are twelve kinds. A number that is not a kind, such as 114, gives an empty result.
  ASSERT_EQ(PromptKinds().size(), 12u);
  for (int k : {251, 447, 448}) EXPECT_TRUE(PromptKindOf(k)->okOnly);
  for (int k : {113, 115, 125, 248, 287, 353, 469, 470, 474}) EXPECT_FALSE(PromptKindOf(k)->okOnly);
  EXPECT_EQ(PromptKindOf(113)->input, PromptInput::kName);
  EXPECT_EQ(PromptKindOf(125)->input, PromptInput::kName);
  EXPECT_EQ(PromptKindOf(474)->input, PromptInput::kCount);
  EXPECT_EQ(PromptKindOf(469)->input, PromptInput::kFunctionList);
  EXPECT_EQ(PromptKindOf(470)->input, PromptInput::kMacroList);
  EXPECT_FALSE(PromptKindOf(114));
}

TEST(Prompt, RepeatRadiosTakeTheirTooltipsTopToBottom) {
  const LanguageTables& lang = LanguageTables::Defaults();
  const std::u16string_view want[4] = {u"ONE-TIME", u"Multiple Loops", u"REPEAT when press and hold",
                                       u"Repeat until next key is pressed"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lang.Tooltip(kRepeatChoiceTooltips[i]), want[i]) << i;
}

TEST(Prompt, CountFieldKeepsZeroTo255) {
  auto type = [](std::u16string keys) {
    std::u16string field;
    // Typing is simulated by appending each key and filtering the whole field. "300" goes "3",
    // "30", "300"→"255". "07" goes "0", "07"→"0". "2559" goes "255", "2559"→"255".
    for (char16_t k : keys) field = FilterCount(field + k);
    return field;
  };
  EXPECT_EQ(type(u"300"), u"255");
  EXPECT_EQ(type(u"07"), u"0");
  EXPECT_EQ(type(u"12a"), u"12");
  EXPECT_EQ(type(u"2559"), u"255");
  EXPECT_EQ(type(u"x"), u"");
  EXPECT_EQ(CountValue(u""), 0);
  EXPECT_EQ(CountValue(u"255"), 255);
  EXPECT_EQ(CountSeed(300), u"255");
  EXPECT_EQ(CountSeed(-4), u"0");
  // A name keeps at most 20 characters, so 25 become 20.
  EXPECT_EQ(FilterName(std::u16string(25, u'n')).size(), 20u);
}

TEST(Prompt, FunctionListSkipsRowSeven) {
  // Rows 1 to 6 map to positions 0 to 5, and rows after 7 move down by two. Rows 7 and 0 have no
  // position. Going back, position 6 is row 8 and position 11 is past the list.
  EXPECT_EQ(FunctionListPosition(1), 0);
  EXPECT_EQ(FunctionListPosition(6), 5);
  EXPECT_EQ(FunctionListPosition(8), 6);
  EXPECT_EQ(FunctionListPosition(12), 10);
  EXPECT_EQ(FunctionListPosition(7), -1);
  EXPECT_EQ(FunctionListPosition(0), -1);
  EXPECT_EQ(FunctionListRow(6), 8);
  EXPECT_EQ(FunctionListRow(11), -1);
}

TEST(Prompt, MacroListFromTheFolder) {
  MemoryFiles files;
  const std::u16string dir = u"C:\\Users\\gamer\\Documents\\Halvard";
  for (auto n : {u"Burst.MAC", u"Combo.mac", u"Notes.txt"}) files.Put(dir + u"\\" + n, {});
  // Only files ending in .MAC, in any case, are listed, without the extension, so Notes.txt is
  // left out. selected is the index of the current file's name.
  MacroChoiceList l = OpenMacroChoice(files, dir + u"\\Burst.MAC");
  EXPECT_EQ(l.names, (std::vector<std::u16string>{u"Burst", u"Combo"}));
  EXPECT_EQ(l.selected, 0);  // the first file found keeps its selection and text
  EXPECT_EQ(l.text, u"Burst");
  l = OpenMacroChoice(files, dir + u"\\Gone.Mac");
  EXPECT_EQ(l.selected, -1);
  EXPECT_EQ(l.text, u"");
  // A folder path with no file name still lists both macros but selects nothing.
  l = OpenMacroChoice(files, dir + u"\\");
  EXPECT_EQ(l.names.size(), 2u);
  EXPECT_TRUE(ChoiceAsksForCount(kChoiceMultiple));
  EXPECT_FALSE(ChoiceAsksForCount(kChoiceOnce));
}

TEST(Progress, SeventeenFramesOnOneTimer) {
  // Seventeen frames. Frames 11 and 12 share one picture.
  auto frames = ProgressFrames();
  ASSERT_EQ(frames.size(), 17u);
  EXPECT_EQ(frames[11], 416);
  EXPECT_EQ(frames[12], 416);
  EXPECT_EQ(frames[16], 420);
  ProgressAnimation a(frames);
  EXPECT_TRUE(a.Show());
  // After five ticks, Show returns false instead of true and resets the index to 0.
  for (int i = 0; i < 5; ++i) a.Tick(kProgressTimer);
  EXPECT_FALSE(a.Show());  // restarts at frame 0, keeps the one timer
  EXPECT_EQ(a.Index(), 0);
  // A tick from any other timer id is ignored and returns -1.
  EXPECT_EQ(a.Tick(0x1234), -1);
  for (int i = 0; i < 16; ++i) a.Tick(kProgressTimer);
  EXPECT_EQ(a.Index(), 16);
  // At index 16 the next tick wraps the index to 0 and returns 405.
  EXPECT_EQ(a.Tick(kProgressTimer), 405);
  EXPECT_EQ(a.Index(), 0);
}

// Every test starts with the plate's entries initialised, seven pictures taken from
// kPlatePictureIds, notifications sent to main, and hot spots 0 to 10 linked to the plate and its
// window.
class PlateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(plate.InitialiseEntries(), 1);
    ASSERT_EQ(plate.SetPictures(kPlatePictureIds.data(), 7), 1);
    plate.notify = main;
    plate.Refresh();
    for (int i = 0; i < 11; ++i) {
      spots[i].index = i;
      spots[i].plate = &plate;
      spots[i].plateWindow = plateWindow;
    }
  }
  RecordingWindowServices windows;
  Hwnd main = HandleFromValue(0x100), plateWindow = HandleFromValue(0x200);
  CUiKeyStatus plate;
  HotSpotModel spots[11];
};

TEST_F(PlateTest, EmptyPlateShowsTheLastPicture) {
  // With nothing hovered the plate shows 439. SetEntry takes a category, a label and an entry. It
  // refuses category 7 and entry 11 with 0, and accepts a null label, which is stored as empty.
  EXPECT_EQ(plate.DisplayedPicture(), 439);
  EXPECT_EQ(plate.Caption(), u"");
  EXPECT_EQ(plate.SetEntry(7, u"x", 0, false), 0);  // category outside the table
  EXPECT_EQ(plate.SetEntry(0, u"x", 11, false), 0);
  EXPECT_EQ(plate.SetEntry(0, nullptr, 2, false), 1);
  EXPECT_EQ(plate.Label(2), u"");
}

TEST_F(PlateTest, LabelAndCategoryOutsideTheEntriesAreNothing) {
  plate.SetEntry(3, u"Combo", 0, false);
  plate.SetEntry(2, u"CLICK", 10, false);
  EXPECT_EQ(plate.Label(10), u"CLICK");
  EXPECT_EQ(plate.Category(10), 2);
  for (int entry : {-1, 11, 12, 1000}) {
    EXPECT_EQ(plate.Label(entry), u"") << entry;
    EXPECT_EQ(plate.Category(entry), -1) << entry;
  }
}

TEST_F(PlateTest, HoverReportsOnceAndFollowsTheHotSpots) {
  plate.SetEntry(1, u"DOUBLE CLICK", 3, false);
  plate.SetEntry(0, u"Combo", 5, false);
  // A hot spot posts a hover to the plate window with wParam 288 plus its index: spot 3 gives 291
  // and spot 5 gives 293.
  spots[3].MouseMove(windows);
  ASSERT_EQ(windows.posted.size(), 1u);
  EXPECT_EQ(windows.posted[0].window, plateWindow);
  EXPECT_EQ(windows.posted[0].message, kWmMouseHover);
  EXPECT_EQ(windows.posted[0].wParam, 291u);
  // The plate turns 291 back into entry 3 and shows its label. The picture depends on category:
  // 441 for category 1 here, 440 for category 0 below.
  plate.MouseHover(291, windows);
  EXPECT_EQ(plate.CurrentEntry(), 3);
  EXPECT_EQ(plate.Caption(), u"DOUBLE CLICK");
  EXPECT_EQ(plate.DisplayedPicture(), 441);
  ASSERT_EQ(windows.posted.size(), 2u);
  // Entering from no entry posts WM_KEY_STATUS to the main window, with wParam 1 and lParam set to
  // the entry.
  EXPECT_EQ(windows.posted[1].message, WM_KEY_STATUS);
  EXPECT_EQ(windows.posted[1].wParam, 1u);
  EXPECT_EQ(windows.posted[1].lParam, 3);
  // On to hot spot 5 without leaving: the plate switches but tells the main window nothing.
  plate.MouseHover(293, windows);
  EXPECT_EQ(plate.CurrentEntry(), 5);
  EXPECT_EQ(plate.DisplayedPicture(), 440);
  EXPECT_EQ(windows.posted.size(), 2u);
  // Leaving sets the entry to -1, brings back picture 439, and posts kWmMouseLeave to the main
  // window.
  plate.MouseLeave(windows);
  EXPECT_EQ(plate.CurrentEntry(), -1);
  EXPECT_EQ(plate.DisplayedPicture(), 439);
  EXPECT_EQ(windows.posted.back().message, kWmMouseLeave);
  EXPECT_EQ(windows.posted.back().window, main);
}

TEST_F(PlateTest, AnUnlinkedHotSpotPostsNothing) {
  // This spot has no plate or window linked, so its moves and leaves post nothing.
  HotSpotModel lone;
  lone.index = 2;
  lone.MouseMove(windows);
  lone.MouseLeave(windows);
  EXPECT_TRUE(windows.posted.empty());
  // Hot spot picture ids: normal picture for spot 10 is 650, hover picture for spot 0 is 651, mask
  // for spot 10 is 672.
  EXPECT_EQ(HotSpotNormalPicture(10), 650);
  EXPECT_EQ(HotSpotHoverPicture(0), 651);
  EXPECT_EQ(HotSpotMaskPicture(10), 672);
}

}  // namespace
}  // namespace halvard
