// Cell 140: the active profile in bits 0-2 and the number of profiles the mouse offers in bits 4-7.
#pragma once

#include "device/memory_map.h"

namespace halvard {

constexpr int OfferedProfiles(int cell) { return cell >> 4; }
constexpr int ActiveProfileOf(int cell) { return cell & 7; }
// The cell that makes profile p active, the upper bits kept; -1 for a profile the mouse does not
// offer.
constexpr int SelectProfileCell(int cell, int p) {
  return p < 0 || p >= OfferedProfiles(cell) || p > kProfileCount - 1 ? -1 : (cell & 0xF0) | p;
}

}  // namespace halvard
