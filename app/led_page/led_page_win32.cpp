// CSkinLedDlg: the LED page's window (template 700, picture 335). It turns the page's messages
// into LedPageController calls and shows what the controller says: the zones' colours on the
// mouse picture, the chosen zone joined to its colour button, the ON/OFF state.
#include <windows.h>

#include <array>
#include <string>

#include "app/led_page/led_page_controller.h"
#include "app/shared/pages_win32.h"
#include "app/skin/controls_win32.h"
#include "app/skin/skinned_dialog_win32.h"

namespace halvard {
namespace {

namespace c = led_ctl;

// The modal LED dialog, which is also the LedPageView its controller draws through; the controller
// holds a reference to this object, so both live and die together.
class CSkinLedDlg : public SkinnedDialog, private LedPageView {
 public:
  CSkinLedDlg(PageContext& ctx, int profile)
      : ctx_(ctx), profile_(profile), controller_(LedPageDeps{ctx.tessel, ctx.store, ctx.clock, ctx.messages}, *this) {}

  // RunModal blocks until Close ends the dialog; the outcome carries the profile the model ended
  // on, which an inform message may have changed, and whether OK closed it.
  PageOutcome Run() {
    const INT_PTR r = RunModal(ctx_.owner, kLedTemplate);
    ctx_.openPage = nullptr;
    return {controller_.Model().profile(), r == c::kOk};
  }

 private:
  BOOL OnInitDialog() override {
    // openPage names this window only while it is open; it is cleared on WM_DESTROY and again
    // after RunModal returns.
    ctx_.openPage = hwnd_;
    SetGround(kLedPicture, SIZE{600, 420}, false);
    SetTitleStrip(kLedTitleStrip);
    SetWindowTextW(hwnd_, L"Light Option");
    const auto& lang = ActiveLanguage();
    for (int z = 0; z < kZoneCount; ++z) {
      const LedPoint at = kLedZoneCentre[static_cast<std::size_t>(z)];
      auto& zone = zones_[static_cast<std::size_t>(z)];
      // Zone controls take the same squares that LedPagePlaces gives.
      zone.Create(hwnd_, c::kZone + z, at.x - kLedZoneSize / 2, at.y - kLedZoneSize / 2, kLedZoneSize, kLedZoneSize,
                  WS_CHILD | WS_VISIBLE);
      // Zone pictures: normal, selected and hover, no disabled picture (0), then the mask.
      zone.SetSkin(kLedPicZone, kLedPicZone + 1, kLedPicZone + 2, 0, kLedPicZone + 3);
    }
    for (int b = 0; b < kColourCount; ++b) {
      auto& button = colours_[static_cast<std::size_t>(b)];
      button.Create(hwnd_, c::kColour + b, kLedColourX, kLedColourY0 + kLedColourStep * b, kLedColourW, kLedColourH,
                    WS_CHILD | WS_VISIBLE);
      const int pic = kLedPicColour + 4 * b;
      // Each colour button has four consecutive pictures, and its tooltip follows the first colour
      // tip in button order.
      button.SetSkin(pic, pic + 1, pic + 2, pic + 3, 0);
      AddTooltip(button.hwnd(), lang.Tooltip(kLedFirstColourTip + b));
    }
    auto toggle = [&](CxSkinButton& b, int id, LedPoint at, int pic, int tip) {
      b.Create(hwnd_, id, at.x, at.y, kLedSwitchW, kLedSwitchH, WS_CHILD | WS_VISIBLE);
      b.SetSkin(pic, pic + 1, pic + 2, pic + 3, 0);
      AddTooltip(b.hwnd(), lang.Tooltip(tip));
    };
    toggle(on_, c::kOn, kLedOnAt, kLedPicOn, kLedOnTip);
    toggle(off_, c::kOff, kLedOffAt, kLedPicOff, kLedOffTip);
    auto hover = [&](CHoverButtonEx& b, int id, LedPoint at, int pic, int tip) {
      b.Create(hwnd_, id, at.x, at.y, kLedButtonW, kLedButtonH);
      b.LoadPicture(pic, true);
      b.SetTooltip(std::u16string(lang.Tooltip(tip)));
    };
    hover(apply_, c::kApply, kLedApplyAt, kLedPicApply, kLedApplyTip);
    hover(cancel_, c::kCancel, kLedCancelAt, kLedPicCancel, kLedCancelTip);
    hover(ok_, c::kOk, kLedOkAt, kLedPicOk, kLedOkTip);
    // The controller opens last, after every control exists, because Open ends in Show, which
    // touches all of them.
    controller_.Open(profile_, hwnd_);
    return TRUE;
  }

  INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_COMMAND:
        controller_.OnCommand(LOWORD(wp));
        return TRUE;
      case WM_INFORM_UI:
        // The inform reply goes out through SetResult, since the message return itself only says
        // the message was handled.
        SetResult(controller_.OnInformUi(wp, lp));
        return TRUE;
      case WM_END_PAGE:
        controller_.OnEndPage();
        return TRUE;
      case WM_DESTROY:
        // Returning FALSE leaves the rest of destruction to the default handling.
        ctx_.openPage = nullptr;
        return FALSE;
      default:
        return FALSE;
    }
  }

  // Each zone's light and the line from the chosen zone to its colour, over the picture.
  void PaintOverGround(HDC dc) override {
    // Each zone's light is a filled circle of about 21 pixels around its centre, with no outline.
    for (int z = 0; z < kZoneCount; ++z) {
      const LedPoint at = kLedZoneCentre[static_cast<std::size_t>(z)];
      const Rgb light = controller_.ZoneLight(z);
      Brush brush(CreateSolidBrush(RGB(light.r, light.g, light.b)));
      SelectGuard b(dc, brush.get());
      SelectGuard p(dc, GetStockObject(NULL_PEN));
      Ellipse(dc, at.x - 10, at.y - 10, at.x + 11, at.y + 11);
    }
    const int colour = controller_.LineToColour();
    // No line unless the chosen zone shows a colour.
    if (colour < 0) return;
    const LedPoint at = kLedZoneCentre[static_cast<std::size_t>(controller_.Model().selectedZone())];
    // The line ends at the vertical middle of the colour button, e.g. colour 1 at 76 + 36 + 14 =
    // 126, two pixels left of the buttons.
    const int by = kLedColourY0 + kLedColourStep * colour + kLedColourH / 2;
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, RGB(220, 30, 30)));
    SelectGuard g(dc, pen.get());
    // The line starts at the chosen zone's right edge.
    MoveToEx(dc, at.x + kLedZoneSize / 2, at.y, nullptr);
    LineTo(dc, kLedColourX - 2, by);
  }

  // LedPageView
  void ShowZone(int zone, bool selected) override { zones_[static_cast<std::size_t>(zone)].SetCheck(selected); }
  void ShowColourButton(int button, bool enabled, bool chosen) override {
    auto& b = colours_[static_cast<std::size_t>(button)];
    EnableWindow(b.hwnd(), enabled);
    b.SetCheck(chosen);
  }
  void ShowSwitch(bool on) override {
    on_.SetCheck(on);
    off_.SetCheck(!on);
  }
  void Redraw() override { RedrawWindow(hwnd_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN); }
  // Run counts only kOk as OK; every other close reports IDCANCEL.
  void Close(bool ok) override { EndDialog(hwnd_, ok ? c::kOk : IDCANCEL); }

  PageContext& ctx_;
  int profile_;
  LedPageController controller_;
  std::array<CxSkinButton, kZoneCount> zones_;
  std::array<CxSkinButton, kColourCount> colours_;
  CxSkinButton on_, off_;
  CHoverButtonEx apply_, cancel_, ok_;
};

}  // namespace

// Runs the LED page modally on `profile` and returns once it has closed.
PageOutcome RunLedPage(PageContext& ctx, int profile) {
  CSkinLedDlg page(ctx, profile);
  return page.Run();
}

}  // namespace halvard
