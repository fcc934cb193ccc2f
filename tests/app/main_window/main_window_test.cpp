// The main window's controller in the whole-program world: user stories from the first load to
// an unplug in the middle of a transfer, and the guards of its commands.
#include "app/main_window/main_window_controller.h"

#include <gtest/gtest.h>

#include "ipc/messages.h"
#include "profile/button_functions.h"
#include "store/value_names.h"
#include "tests/app/world.h"

namespace halvard {
namespace {

TEST(MainWindow, ConnectAssignApplyOpenAPageAndHide) {
  World w;
  w.Start();
  EXPECT_EQ(w.view.picture, kPictureFullPage);
  EXPECT_TRUE(w.view.shown);
  EXPECT_FALSE(w.view.Visible(kPgYes));
  EXPECT_TRUE(w.view.Visible(kPgApply));
  EXPECT_EQ(w.view.caption, u"Default");
  EXPECT_EQ(w.view.tabs[0], 612);
  EXPECT_EQ(w.view.topTab, 0);
  EXPECT_EQ(w.view.list, std::vector<std::u16string>{u"Default"});
  EXPECT_FALSE(w.view.Enabled(kPgApply));
  EXPECT_EQ(w.connects, 1);

  // Button 5 becomes CTRL: selected, asked with its current row, labelled, pending until APPLY.
  w.Click(kPgFirstHotSpot + 4);
  EXPECT_TRUE(w.view.lit[4]);
  EXPECT_TRUE(w.view.Enabled(kPgSingleFunction));
  w.view.prompt.Ok(kRowCtrl);
  w.Click(kPgSingleFunction);
  EXPECT_EQ(w.view.prompt.LastKind(), kPromptSingleKey);
  EXPECT_EQ(w.view.prompt.asked.back().value, kRowForward);
  EXPECT_EQ(w.view.plate.Label(4), u"CTRL");
  EXPECT_TRUE(w.view.Enabled(kPgApply));
  EXPECT_NE(w.Cell(TypeCell(0, 4)), kFnModifier);
  w.Click(kPgApply);
  EXPECT_EQ(w.Cell(TypeCell(0, 4)), kFnModifier);
  EXPECT_FALSE(w.view.Enabled(kPgApply));
  EXPECT_FALSE(w.view.lit[4]);

  // A page runs locked, routed by "Current Dialog", and the window follows its profile after.
  w.view.page = [&](int code, int profile, bool defaultName) {
    EXPECT_EQ(code, kRouteConfigure);
    EXPECT_EQ(profile, 0);
    EXPECT_TRUE(defaultName);
    EXPECT_EQ(w.store.GetDword(kCurrentDialog), kRouteConfigure);
    EXPECT_FALSE(w.view.Enabled(kPgLed));
    return PageOutcome{0, true};
  };
  w.Click(kPgAdvanced);
  EXPECT_EQ(w.view.pagesRun, std::vector<int>{kRouteConfigure});
  EXPECT_EQ(w.store.GetDword(kCurrentDialog), kRouteMainWindow);
  EXPECT_TRUE(w.view.Enabled(kPgLed));

  // Another tab: the mouse switches, the tabs and name follow.
  w.Click(kPgFirstTab + 2);
  EXPECT_EQ(w.session().currentProfile(), 2);
  EXPECT_EQ(w.view.topTab, 2);
  EXPECT_EQ(w.view.tabs[2], 622);

  // OK applies and hides; the session goes on.
  w.Click(kPgOk);
  EXPECT_FALSE(w.view.shown);
  w.controller->OnShowRequest();
  EXPECT_TRUE(w.view.shown);
  EXPECT_EQ(w.connects, 1);
}

TEST(MainWindow, UnplugDuringAResetAndReplug) {
  World w;
  w.Start();
  w.view.prompt.Ok();
  w.controller->OnCommand(kPgReset);  // the whole profile: a timed series
  EXPECT_EQ(w.view.prompt.LastKind(), kPromptReset);
  ASSERT_TRUE(w.session().transferRunning());
  EXPECT_TRUE(w.view.popup);
  Hwnd h;
  std::uint32_t id;
  for (int k = 0; k < 5 && w.windows.NextDue(&h, &id); ++k) w.controller->OnTimer(id);
  w.Unplug();
  EXPECT_FALSE(w.session().transferRunning());
  EXPECT_FALSE(w.view.popup);
  EXPECT_EQ(w.view.picture, kPictureNoDevice);
  EXPECT_TRUE(w.view.Visible(kPgYes));
  EXPECT_FALSE(w.view.Visible(kPgApply));
  EXPECT_EQ(w.view.pagesEnded, 1);
  // Nothing asks for the mouse now.
  w.Click(kPgLed);
  EXPECT_TRUE(w.Said(kMsgNoMouse));
  EXPECT_TRUE(w.view.pagesRun.empty());
  w.Plug();
  w.Run();
  EXPECT_EQ(w.view.picture, kPictureFullPage);
  EXPECT_FALSE(w.view.Visible(kPgYes));
  EXPECT_TRUE(w.session().sessionReady());
}

TEST(MainWindow, CommandGuards) {
  // Without a mouse: the warning plate, and the commands that need one say so.
  World w;
  w.Unplug();
  w.Start();
  EXPECT_EQ(w.view.picture, kPictureNoDevice);
  for (int id : {kPgOk, kPgHide, kPgCancel, kPgAdvanced, kPgProfiles}) {
    w.messages.shown.clear();
    w.Click(id);
    EXPECT_TRUE(w.Said(kMsgNoMouse)) << id;
    EXPECT_TRUE(w.view.shown) << id;
  }
  // The plate drags anywhere, the full page by its title strip only.
  EXPECT_TRUE(w.controller->DragsWindow(10, 500));
  w.Click(kPgYes);
  EXPECT_TRUE(w.view.ended);

  World full;
  full.Start();
  EXPECT_TRUE(full.controller->DragsWindow(10, kTitleStripHeight));
  EXPECT_FALSE(full.controller->DragsWindow(10, kTitleStripHeight + 1));
  // While a transfer runs: no hiding, no page, no plate selection.
  full.view.prompt.Ok();
  full.controller->OnCommand(kPgReset);
  ASSERT_TRUE(full.session().busy());
  full.controller->OnCommand(kPgHide);
  full.controller->OnCommand(kPgLed);
  full.controller->OnKeyStatus(3);
  EXPECT_TRUE(full.view.shown);
  EXPECT_TRUE(full.view.pagesRun.empty());
  EXPECT_FALSE(full.view.lit[3]);
  full.Run();
  full.controller->OnKeyStatus(3);
  EXPECT_TRUE(full.view.lit[3]);
}

TEST(MainWindow, HiddenStartWaitsForItsFirstShowRequest) {
  MainWindowOptions options;
  options.automation = true;
  World w(1, options);
  w.Start();
  EXPECT_FALSE(w.controller->MayShow());
  EXPECT_EQ(w.mouse[0]->ReportCount(), 0);
  w.controller->OnShowRequest();
  EXPECT_TRUE(w.controller->MayShow());
  w.Run();
  EXPECT_TRUE(w.session().sessionReady());
  EXPECT_EQ(w.view.picture, kPictureFullPage);
  EXPECT_EQ(w.connects, 1);
}

TEST(MainWindow, BattleModeAsksWritesAndTellsTheDisplay) {
  World w;
  w.store.SetDword(kOsdHandle, 0x4560);
  w.Start();
  EXPECT_EQ(w.view.pictures[kPgNormal], 183);
  w.Click(kPgBattle);
  EXPECT_EQ(w.view.prompt.LastKind(), kPromptBattleMode);
  EXPECT_EQ(w.view.pictures[kPgNormal], 182);
  EXPECT_EQ(w.view.pictures[kPgBattle], 185);
  EXPECT_TRUE(InBattleMode(*w.tessel, 0));
  EXPECT_EQ(w.Cell(B(0) + kOffLed) & 0x30, 0x30);
  ASSERT_FALSE(w.windows.posted.empty());
  EXPECT_EQ(w.windows.posted.back().message, WM_INFORM_OSD);
  EXPECT_EQ(w.windows.posted.back().wParam, static_cast<std::uintptr_t>(OSD_MODE));
  EXPECT_EQ(w.windows.posted.back().lParam, 1);
  // The list's choice of Default resets the current profile.
  w.controller->OnProfileListChoice(0);
  w.Run();
  EXPECT_FALSE(InBattleMode(*w.tessel, 0));
}

}  // namespace
}  // namespace halvard
