// The three LED zones of a profile: their cells, colour codes and modes, and the main window's
// normal and battle modes over the same cells.
#pragma once

#include <array>

#include "device/ic_tessel.h"

namespace halvard {

inline constexpr int kZoneCount = 3;
inline constexpr int kColourCount = 7;
inline constexpr int kNoColour = 7;  // a zone that shows no colour
// Colour codes (bit 0 red, bit 1 green, bit 2 blue) of the colour buttons, top to bottom.
inline constexpr std::array<int, kColourCount> kColourCodes = {1, 5, 4, 6, 7, 3, 2};

// The colour button of a code; kNoColour for 0.
int ColourButtonOf(int code);
// The zone's cell of profile p: zone 0 is B(p)+13, zone 1 B(p)+11, zone 2 B(p)+12.
int ZoneCell(int p, int zone);
// The mode that lights a zone: 0x20 for zone 1, 0x10 for the others.
constexpr int LitMode(int zone) { return zone == 1 ? 0x20 : 0x10; }
// Whether a zone cell's mode lights it on this page.
constexpr bool ZoneLit(int zone, int cell) {
  const int mode = (cell >> 4) & 3;
  return mode == 1 || (zone == 1 && mode == 2);
}

// Bits 4-5 of a zone cell: its mode.
inline constexpr int kLedModeBits = 0x30;
// A zone cell given colour button `button`, its mode kept.
constexpr int ColouredZoneCell(int cell, int button) {
  return (cell & ~7) | kColourCodes[static_cast<std::size_t>(button)];
}
// Switched on: its own colour with the mode that lights the zone, bits 3 and 6-7 cleared.
constexpr int LitZoneCell(int zone, int cell) { return (cell & 7) + LitMode(zone); }
// Switched off: mode 0, everything else kept.
constexpr int UnlitZoneCell(int cell) { return cell & ~kLedModeBits; }
// The main window's normal (2) or battle (3) mode in bits 4-5.
constexpr int LedModeCell(int cell, bool battle) { return (cell & ~kLedModeBits & 0xFF) | (battle ? 0x30 : 0x20); }

// Bits 4-5 of the profile's middle LED cell both set.
bool InBattleMode(const CIcTessel& tessel, int p);

inline constexpr int kLedModeCells = 3;  // B(p)+11 to +13

}  // namespace halvard
