// Prints every window's control places, "window id x y w h" a line, from the tables the windows
// are built from: the scenarios click by these, never by numbers of their own.
#include <cstdio>

#include "app/led_page/led_page_controller.h"
#include "app/main_window/main_window_layout.h"

int main() {
  using namespace halvard;
  const WindowPlaces windows[] = {
      {"main", std::vector<ControlPlace>(MainWindowPlaces().begin(), MainWindowPlaces().end())},
      {"led", LedPagePlaces()},
  };
  for (const WindowPlaces& w : windows)
    for (const ControlPlace& p : w.places)
      std::printf("%.*s %d %d %d %d %d\n", static_cast<int>(w.window.size()), w.window.data(), p.id, p.x, p.y, p.w, p.h);
  return 0;
}
