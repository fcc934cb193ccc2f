/*
 * Maps colour codes to colour buttons and zones to profile cells, and reads the battle-mode bits.
 */
#include "profile/led_zones.h"

#include "device/memory_map.h"

namespace halvard {
namespace {

constexpr int kZoneOffsets[kZoneCount] = {13, 11, 12};

}  // namespace

int ColourButtonOf(int code) {
  for (int b = 0; b < kColourCount; ++b)
    if (kColourCodes[static_cast<std::size_t>(b)] == (code & 7)) return b;
  return kNoColour;
}

// An out-of-range zone falls back to zone 0's offset, so zone 5 gives B(p)+13.
int ZoneCell(int p, int zone) { return B(p) + kZoneOffsets[zone < 0 || zone >= kZoneCount ? 0 : zone]; }

bool InBattleMode(const CIcTessel& tessel, int p) { return (tessel.Value(B(p) + kOffLed + 1) & kLedModeBits) == kLedModeBits; }

}  // namespace halvard
