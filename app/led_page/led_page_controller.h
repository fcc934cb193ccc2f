// The LED page's controller: every press of the page goes here, and the page's window shows what
// it says. The page's controls, pictures, places and tooltips are the tables below, which the
// window reads.
#pragma once

#include <array>
#include <cstdint>

#include "app/led_page/led_page.h"
#include "app/shared/layout.h"
#include "app/skin/skin_model.h"
#include "platform/window_services.h"

namespace halvard {

// Template 700 and its ground picture.
inline constexpr int kLedTemplate = 700;
inline constexpr int kLedPicture = 335;
inline constexpr int kLedTitleStrip = 46;

namespace led_ctl {
inline constexpr int kCancel = 2;  // CANCEL, Escape and the window's close
inline constexpr int kOk = 1727, kApply = 1728, kOn = 1729, kOff = 1730;
inline constexpr int kZone = 1731;    // 1731-1733
inline constexpr int kColour = 1799;  // 1799-1805
}  // namespace led_ctl

// Pictures (drawn by the page's script; APPLY by the performance page's).
inline constexpr int kLedPicColour = 2150;  // + 4 * button: normal, pressed, hover, disabled
inline constexpr int kLedPicOn = 2180, kLedPicOff = 2184;
inline constexpr int kLedPicZone = 2190;  // normal, selected, hover, mask
inline constexpr int kLedPicOk = 1900, kLedPicCancel = 1901, kLedPicApply = 2140;

// Places on the page picture.
struct LedPoint {
  int x, y;
};
inline constexpr std::array<LedPoint, kZoneCount> kLedZoneCentre = {{{160, 132}, {160, 250}, {96, 318}}};
inline constexpr int kLedZoneSize = 30;
inline constexpr int kLedColourX = 330, kLedColourY0 = 76, kLedColourStep = 36, kLedColourW = 120, kLedColourH = 28;
inline constexpr LedPoint kLedOnAt{474, 100}, kLedOffAt{474, 140};
inline constexpr LedPoint kLedApplyAt{300, 370}, kLedCancelAt{400, 370}, kLedOkAt{500, 370};
inline constexpr int kLedSwitchW = 90, kLedSwitchH = 28, kLedButtonW = 90, kLedButtonH = 30;
// Tooltips in the language tables.
inline constexpr int kLedFirstColourTip = 49, kLedOnTip = 47, kLedOffTip = 48;
inline constexpr int kLedApplyTip = 23, kLedCancelTip = 22, kLedOkTip = 21;

// Every control's place on the page picture, from the table above.
std::vector<ControlPlace> LedPagePlaces();

// The light a colour button stands for, as the page draws it on the mouse picture.
Rgb LedColourOf(int button);

class LedPageView {
 public:
  virtual ~LedPageView() = default;
  virtual void ShowZone(int zone, bool selected) = 0;
  virtual void ShowColourButton(int button, bool enabled, bool chosen) = 0;
  virtual void ShowSwitch(bool on) = 0;
  // The page again, with the zones' lights and the line from the chosen zone to its colour.
  virtual void Redraw() = 0;
  virtual void Close(bool ok) = 0;
};

class LedPageController {
 public:
  LedPageController(LedPageDeps deps, LedPageView& view) : model_(deps), view_(view) {}

  void Open(int profile, Hwnd page);
  void OnCommand(int id);
  std::intptr_t OnInformUi(std::uintptr_t code, std::intptr_t lParam);
  // The session ended under the page: it ends as by Cancel, writing nothing.
  void OnEndPage();

  // What the page draws over its picture.
  Rgb ZoneLight(int zone) const { return LedColourOf(model_.Shown(zone)); }
  // The colour button the chosen zone's line goes to; -1 for none.
  int LineToColour() const;

  const LedPageModel& Model() const { return model_; }
  LedPageModel& Model() { return model_; }

 private:
  void Show();

  LedPageModel model_;
  LedPageView& view_;
};

}  // namespace halvard
