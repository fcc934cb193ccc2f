// Where the main window's controls sit and what they show: ids, pictures, tooltips and places,
// read by the window when it builds them. The places come from main-layout.txt, from which the
// pictures are drawn too and which the scenarios read to click.
#pragma once

#include <span>

#include "app/shared/layout.h"

namespace halvard {
// nullptr for an id the layout does not place.
const ControlPlace* PlaceOf(int id);
std::span<const ControlPlace> MainWindowPlaces();

// Hover buttons show four frames side by side; a page button's three frames follow its number.
std::span<const ControlSpec> HoverButtonSpecs();
std::span<const ControlSpec> PageButtonSpecs();
// The tabs' tooltips are 15 to 19; the LED mode buttons take theirs from the mode tooltips.
inline constexpr int kFirstTabTooltip = 15;

}  // namespace halvard
