/*
 * Ties the LED page's controls to LedPageModel and mirrors the model back to the view. OnCommand
 * maps a control id to one model call, and after each handled command or inform message Show
 * pushes the zone selection, colour-button states and ON/OFF switch to the view and asks for a
 * redraw. The file also builds the control places from the layout table and turns a colour button
 * into the RGB light drawn on the mouse picture.
 */
#include "app/led_page/led_page_controller.h"

namespace halvard {

std::vector<ControlPlace> LedPagePlaces() {
  namespace c = led_ctl;
  std::vector<ControlPlace> places;
  for (int z = 0; z < kZoneCount; ++z) {
    const LedPoint at = kLedZoneCentre[static_cast<std::size_t>(z)];
    // Zones are squares centred on the table's points, e.g. zone 0 at (160,132) with size 30 gets
    // left 145, top 117.
    places.push_back({c::kZone + z, at.x - kLedZoneSize / 2, at.y - kLedZoneSize / 2, kLedZoneSize, kLedZoneSize});
  }
  for (int b = 0; b < kColourCount; ++b)
    places.push_back({c::kColour + b, kLedColourX, kLedColourY0 + kLedColourStep * b, kLedColourW, kLedColourH});
  places.push_back({c::kOn, kLedOnAt.x, kLedOnAt.y, kLedSwitchW, kLedSwitchH});
  places.push_back({c::kOff, kLedOffAt.x, kLedOffAt.y, kLedSwitchW, kLedSwitchH});
  places.push_back({c::kApply, kLedApplyAt.x, kLedApplyAt.y, kLedButtonW, kLedButtonH});
  places.push_back({c::kCancel, kLedCancelAt.x, kLedCancelAt.y, kLedButtonW, kLedButtonH});
  places.push_back({c::kOk, kLedOkAt.x, kLedOkAt.y, kLedButtonW, kLedButtonH});
  return places;
}

Rgb LedColourOf(int button) {
  // Any number outside the colour buttons draws as dark grey.
  if (button < 0 || button >= kColourCount) return Rgb{60, 60, 60};
  const int code = kColourCodes[static_cast<std::size_t>(button)];
  // Bits 1, 2 and 4 of the colour code switch full red, green and blue on, e.g. code 3 gives
  // yellow (255, 255, 0).
  return Rgb{static_cast<std::uint8_t>((code & 1) ? 255 : 0), static_cast<std::uint8_t>((code & 2) ? 255 : 0),
             static_cast<std::uint8_t>((code & 4) ? 255 : 0)};
}

void LedPageController::Open(int profile, Hwnd page) {
  model_.Open(profile, page);
  Show();
}

int LedPageController::LineToColour() const {
  const int z = model_.selectedZone();
  // No line while no zone is chosen or the chosen zone is unlit.
  if (z == kNoZone || model_.Shown(z) == kNoColour) return -1;
  return model_.Shown(z);
}

void LedPageController::OnCommand(int id) {
  namespace c = led_ctl;
  if (id >= c::kZone && id < c::kZone + kZoneCount) {
    model_.SelectZone(id - c::kZone);
  } else if (id >= c::kColour && id < c::kColour + kColourCount) {
    model_.ChooseColour(id - c::kColour);
  } else {
    switch (id) {
      case c::kOn: model_.On(); break;
      case c::kOff: model_.Off(); break;
      case c::kApply: model_.Apply(false); break;
      case c::kOk:
        // OK closes only when every pending write succeeded; after a failure it falls through to
        // Show and the page stays.
        if (model_.Apply(true)) return view_.Close(true);
        break;
      case c::kCancel:
        model_.Cancel();
        // Cancel always closes, and returns before Show since the page is going away.
        return view_.Close(false);
      // Unknown ids neither change nor redraw the page.
      default: return;
    }
  }
  Show();
}

std::intptr_t LedPageController::OnInformUi(std::uintptr_t code, std::intptr_t lParam) {
  const std::intptr_t r = model_.OnInformUi(code, lParam);
  Show();
  return r;
}

void LedPageController::OnEndPage() {
  model_.EndPage();
  view_.Close(false);
}

void LedPageController::Show() {
  for (int z = 0; z < kZoneCount; ++z) view_.ShowZone(z, model_.selectedZone() == z);
  // A colour button is marked chosen only for a selected zone, so with all zones chosen none is
  // marked.
  const int chosen = model_.selectedZone() == kNoZone ? kNoColour : model_.Shown(model_.selectedZone());
  // The colour buttons are disabled while the LEDs are off.
  for (int b = 0; b < kColourCount; ++b) view_.ShowColourButton(b, model_.ledsOn(), b == chosen);
  view_.ShowSwitch(model_.ledsOn());
  view_.Redraw();
}

}  // namespace halvard
