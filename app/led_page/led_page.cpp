/*
 * Keeps one profile's LED page over the shadow held by CIcTessel. Load snapshots the three zone
 * cells; the colour and switch commands edit only the shadow; Apply flushes each dirty zone cell
 * to the mouse with a 10 ms pause after each. Cancel brings the snapshot back, in the shadow alone
 * while nothing was applied, otherwise by writing it through to the mouse, while EndPage restores
 * the shadow only. Open must come first, since it publishes the page handle and loads the profile;
 * Apply(true), Cancel and EndPage publish 0xFFFFFFFF instead and mark the page closed.
 */
#include "app/led_page/led_page.h"

#include "app/session/cfg_pointer.h"
#include "device/memory_map.h"
#include "ipc/messages.h"

namespace halvard {
namespace {

// Highest profile index the page accepts; Load falls back to profile 0 above it, and OnInformUi
// ignores such a profile.
constexpr int kLastProfile = kProfileCount - 1;

}  // namespace

LedPageModel::LedPageModel(LedPageDeps deps)
    : tessel_(deps.tessel), store_(deps.store), clock_(deps.clock), messages_(deps.messages) {}

void LedPageModel::Open(int p, Hwnd page) {
  store_.SetDword(kLedEditHandle, ValueFromHandle(page));
  closed_ = false;
  Load(p);
}

void LedPageModel::Load(int p) {
  // An out-of-range profile does not fail: Load(-1) edits profile 0.
  profile_ = (p >= 0 && p <= kLastProfile) ? p : 0;
  // The snapshot keeps the whole MemoryCell of each zone, which Cancel and EndPage put back.
  for (int z = 0; z < kZoneCount; ++z)
    snapshot_[static_cast<std::size_t>(z)] = tessel_.Shadow()[static_cast<std::size_t>(ZoneCell(profile_, z))];
  // A fresh load forgets earlier applies and the chosen zone, and the switch starts on when any
  // zone is lit.
  applied_ = false;
  selected_ = kNoZone;
  ledsOn_ = AnyLit();
}

bool LedPageModel::AnyLit() const {
  for (int z = 0; z < kZoneCount; ++z)
    if (ZoneLit(z, Cell(z))) return true;
  return false;
}

// A zone shows its colour only while its mode lights it, so the page never shows a colour the
// mouse does not.
int LedPageModel::Shown(int zone) const {
  if (zone < 0 || zone >= kZoneCount) return kNoColour;
  const int cell = Cell(zone);
  return ZoneLit(zone, cell) ? ColourButtonOf(cell & 7) : kNoColour;
}

void LedPageModel::SetZoneColour(int zone, int button) {
  const int cell = Cell(zone);
  // Only the shadow is edited; nothing goes to the mouse until Apply.
  tessel_.SetCell(ZoneCell(profile_, zone), ColouredZoneCell(cell, button));
}

void LedPageModel::ChooseColour(int button) {
  // The buttons are off while the LEDs are; a button number the page does not have changes nothing.
  if (button < 0 || button >= kColourCount || !ledsOn_) return;
  if (selected_ == kNoZone) {
    // With no zone chosen, the colour goes to all three zones.
    for (int z = 0; z < kZoneCount; ++z) SetZoneColour(z, button);
  } else {
    // Choosing the colour the selected zone already shows changes nothing.
    if (Shown(selected_) == button) return;
    SetZoneColour(selected_, button);
  }
  ledsOn_ = true;
}

void LedPageModel::SelectZone(int zone) {
  // There is no way back to kNoZone here; only Apply(false) or a reload returns the page to acting
  // on all zones.
  if (zone < 0 || zone >= kZoneCount || zone == selected_) return;
  selected_ = zone;
}

void LedPageModel::LightZone(int zone) {
  tessel_.SetCell(ZoneCell(profile_, zone), LitZoneCell(zone, Cell(zone)));
}

void LedPageModel::On() {
  if (selected_ != kNoZone) {
    // A selected zone is relit only while it shows no colour; with no selection every zone is lit.
    if (Shown(selected_) == kNoColour) LightZone(selected_);
  } else {
    for (int z = 0; z < kZoneCount; ++z) LightZone(z);
  }
  ledsOn_ = true;
}

void LedPageModel::Off() {
  if (!ledsOn_) return;
  for (int z = 0; z < kZoneCount; ++z) {
    // With a zone chosen, only that zone is switched off.
    if (selected_ != kNoZone && z != selected_) continue;
    if (ZoneLit(z, Cell(z))) tessel_.SetCell(ZoneCell(profile_, z), UnlitZoneCell(Cell(z)));
  }
  // The switch stays on while any other zone is still lit.
  if (!AnyLit()) ledsOn_ = false;
}

bool LedPageModel::Apply(bool ok) {
  bool attempted = false, failed = false;
  for (int z = 0; z < kZoneCount; ++z) {
    const int a = ZoneCell(profile_, z);
    if (!tessel_.IsDirty(a)) continue;
    attempted = true;
    // A failed flush does not stop the loop: the other dirty zones are still tried.
    if (!tessel_.FlushCell(a)) failed = true;
    clock_.Sleep(10);
  }
  // The mouse's Apply runs once, and only when at least one zone was written; applied_ then tells
  // Cancel that the mouse may hold the new values.
  if (attempted) {
    tessel_.Apply();
    applied_ = true;
  }
  // On failure the page stays open even for OK, and the chosen zone is kept.
  if (failed) {
    messages_.ShowMessage(kMsgSaveConfigFailed);
    return false;
  }
  if (ok) {
    store_.SetDword(kLedEditHandle, 0xFFFFFFFFu);
    closed_ = true;
  } else {
    selected_ = kNoZone;
  }
  return true;
}

void LedPageModel::Cancel() {
  // Nothing was applied, so restoring the shadow is enough.
  if (!applied_) {
    for (int z = 0; z < kZoneCount; ++z)
      RestoreShadowCell(tessel_, ZoneCell(profile_, z), snapshot_[static_cast<std::size_t>(z)]);
  } else {
    bool sent = false;
    for (int z = 0; z < kZoneCount; ++z) {
      const int a = ZoneCell(profile_, z);
      const MemoryCell& snap = snapshot_[static_cast<std::size_t>(z)];
      // Zones that still hold the snapshot value and have nothing pending are skipped; every other
      // zone gets its snapshot value written back.
      if (tessel_.Value(a) == snap.value && !tessel_.IsDirty(a)) continue;
      WriteThrough(tessel_, a, snap.value);
      sent = true;
      clock_.Sleep(10);
    }
    if (sent) tessel_.Apply();
  }
  store_.SetDword(kLedEditHandle, 0xFFFFFFFFu);
  closed_ = true;
}

void LedPageModel::EndPage() {
  for (int z = 0; z < kZoneCount; ++z)
    RestoreShadowCell(tessel_, ZoneCell(profile_, z), snapshot_[static_cast<std::size_t>(z)]);
  store_.SetDword(kLedEditHandle, 0xFFFFFFFFu);
  closed_ = true;
}

std::intptr_t LedPageModel::OnInformUi(std::uintptr_t code, std::intptr_t lParam) {
  if (code != UI_DPI_STATE) return 0;
  const auto word = static_cast<std::uint32_t>(lParam);
  // Only UI_DPI_STATE with bit 0x80 set reloads; bits 4-6 carry the profile, e.g. lParam 0x93
  // gives profile 1. The reload takes a new snapshot, so a later Cancel returns to the cells as
  // they are now.
  const int q = static_cast<int>((word >> 4) & 7);
  if ((word & 0x80) == 0 || q > kLastProfile) return 0;
  Load(q);
  return 1;
}

}  // namespace halvard
