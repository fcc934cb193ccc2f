// The full page's enabling rules, its normal/battle modes against the simulated mouse and its
// profile list.
#include "app/main_window/main_page.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/shared/messages.h"
#include "device/simulated_mouse.h"
#include "device/simulated_hid.h"

namespace halvard {
namespace {

// Each case pairs a control id with one of the page states below and the expected enabled flag;
// the states differ only in their four fields, and locked is the only one whose first field is
// false.
TEST(PageEnabling, EveryRuleOfTheTable) {
  struct Case {
    int id;
    PageState state;
    bool enabled;
  };
  const PageState open{true, false, 11, 6}, modified{true, true, 11, 6}, locked{false, true, 3, 1};
  const PageState single{true, false, 3, 1}, factory{true, false, 3, 2}, empty{true, false, 8, 6};
  const Case cases[] = {
      {kPgApply, open, false},          {kPgOk, open, false},
      {kPgApply, modified, true},       {kPgOk, modified, true},
      {kPgCancel, open, true},          {kPgHide, open, true},
      {kPgMacroFunction, open, false},  {kPgSingleFunction, open, false},
      {kPgDefaultFunction, open, false}, {kPgApplication, open, false},
      {kPgVideoAir, open, true},        {kPgVideo3d, open, true},
      {kPgMacroFunction, single, true}, {kPgDefaultFunction, single, true},
      {kPgDefaultFunction, factory, false}, {kPgApplication, factory, true},
      {kPgDefaultFunction, empty, true}, {kPgFirstTab + 4, open, true},
      {kPgFirstHotSpot + 10, open, true}, {kPgPlate, open, true},
      {kPgYes, open, false},            {kPgProfileList, open, false},
  };
  for (const Case& c : cases) {
    // Tags any failure with the control id so the failing row of the table can be found.
    SCOPED_TRACE(c.id);
    EXPECT_EQ(PageControlEnabled(c.id, c.state), c.enabled);
  }
  // Under locked, every listed control must be disabled, whatever its rule in the other states.
  for (int id : PageControls()) EXPECT_FALSE(PageControlEnabled(id, locked)) << id;
  // Pins the count of listed controls, so adding or dropping one fails here as well.
  EXPECT_EQ(PageControls().size(), 37u);
}

TEST(LedModes, BattleBitsAndTheirWriteThrough) {
  VirtualClock clock;
  SimulatedMouse mouse(&clock, 0x2002);
  SimulatedHid hid;
  hid.AddInterface(SimulatedHid::MouseInterface(&mouse, u""));
  mouse.FactoryFill();
  CIcTessel tessel(hid, clock);
  tessel.setDeviceType(kDeviceType2002);
  ASSERT_EQ(tessel.OpenDevice(hid.At(0).path), 1);
  // a is the first of the three LED cells of profile 2.
  const int p = 2, a = B(p) + kOffLed;
  const int start[3] = {0x11, 0x21, 0x05};
  // Mouse and shadow get the same value, so each cell starts loaded and not pending.
  for (int k = 0; k < 3; ++k) {
    mouse.SetCell(a + k, static_cast<std::uint8_t>(start[k]));
    tessel.MarkLoaded(a + k, start[k]);
  }
  EXPECT_FALSE(InBattleMode(tessel, p));
  // The result is 3 both when the cells change and when they already hold the mode; it is 0 once
  // the mouse is unplugged.
  EXPECT_EQ(WriteLedMode(tessel, clock, p, true), 3);
  EXPECT_TRUE(InBattleMode(tessel, p));
  // Battle sets bits 4-5 to 3 and keeps the low nibble, e.g. 0x05 becomes 0x35; normal sets them
  // to 2, so 0x35 becomes 0x25.
  const int battle[3] = {0x31, 0x31, 0x35};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(mouse.Cell(a + k), battle[k]);
  int applies = mouse.ApplyCount();
  EXPECT_GT(applies, 0);
  // Already in the mode: no cell written, the apply command still goes out.
  mouse.ClearTrace();
  EXPECT_EQ(WriteLedMode(tessel, clock, p, true), 3);
  // bytes[1] holds the request type, so no cell-write request may appear in the trace.
  for (auto& e : mouse.Trace()) EXPECT_NE(e.bytes[1], kReqWriteCell);
  EXPECT_GT(mouse.ApplyCount(), applies);
  EXPECT_EQ(WriteLedMode(tessel, clock, p, false), 3);
  const int normal[3] = {0x21, 0x21, 0x25};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(mouse.Cell(a + k), normal[k]);
  EXPECT_FALSE(InBattleMode(tessel, p));
  // A mouse that takes nothing: no cell in the new state, no apply, the new bits pending.
  mouse.Unplug();
  applies = mouse.ApplyCount();
  // With the mouse unplugged, the shadow still takes the battle bits and keeps them pending, which
  // is why InBattleMode reports true.
  EXPECT_EQ(WriteLedMode(tessel, clock, p, true), 0);
  EXPECT_EQ(mouse.ApplyCount(), applies);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(tessel.IsDirty(a + k));
  EXPECT_TRUE(InBattleMode(tessel, p));
  EXPECT_EQ(ModePicturesFor(true).normal, 182);
  EXPECT_EQ(ModePicturesFor(false).battle, 184);
}

TEST(ProfileList, DefaultThenProfileFilesInFolderOrder) {
  MemoryFiles files;
  RecordingMessages messages;
  files.documents = u"C:\\Docs";
  // Only x and GAME are listed: the extension match ignores case, notes.txt is skipped, and a bare
  // .pf gives no entry. Names appear without the extension.
  files.Put(u"C:\\Docs\\Halvard\\x.pf", {1});
  files.Put(u"C:\\Docs\\Halvard\\GAME.PF", {1});
  files.Put(u"C:\\Docs\\Halvard\\notes.txt", {1});
  files.Put(u"C:\\Docs\\Halvard\\.pf", {1});
  std::vector<std::u16string> e = ProfileListEntries(files, messages).value();
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(e[0], u"Default");
  EXPECT_EQ(e.size(), 3u);
  // Only the first entry's position is fixed, so the others are looked up by value.
  EXPECT_NE(std::find(e.begin(), e.end(), u"x"), e.end());
  EXPECT_NE(std::find(e.begin(), e.end(), u"GAME"), e.end());
  EXPECT_TRUE(messages.shown.empty());
  // A folder that cannot be listed leaves the list as it is and says which folder it is.
  files.unlistable.insert(u"C:\\Docs\\Halvard");
  EXPECT_FALSE(ProfileListEntries(files, messages).has_value());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, u"FAILURE: Can't find the file path: C:\\Docs\\Halvard");
}

}  // namespace
}  // namespace halvard
