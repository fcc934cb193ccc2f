// A window's controls as the window builds them and the scenarios click them: ids, places,
// pictures and tooltips, in portable tables each window keeps beside its controller.
#pragma once

#include <string_view>
#include <vector>

namespace halvard {

struct ControlPlace {
  int id, x, y, w, h;
};

// A skinned button: its picture and its tooltip in the language tables (-1: none).
struct ControlSpec {
  int id, picture, tooltip;
};

// Every window's places, by the window's name, for the layout file the scenarios read.
struct WindowPlaces {
  std::string_view window;
  std::vector<ControlPlace> places;
};

}  // namespace halvard
