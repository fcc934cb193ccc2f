// The words of the command line for the mouse's values: colour and function names, repeat modes,
// label categories, and the numbers typed for DPI and polling rates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace halvard::ctl {

// "red" ... "green" for the colour buttons 0-6; "none" for a zone without colour.
std::string ColourName(int code);
// The colour button of a name (the window's "Cygon" is taken for cyan too); -1 for none.
int ColourOfName(std::string_view name);

// The word of a function table row: its name in lower case with dashes ("right-button").
std::string FunctionWord(int row);
// The row of a word; case, spaces, dashes and underscores do not matter. -1 for none.
int FunctionOfWord(std::string_view word);

std::string CategoryWord(int category);
// A zone as the LED page and the main window see it: "on" (lit), "off", or the window's "normal"
// or "battle" mode.
std::string ZoneModeWord(int zone, int cell);
// "once", "repeat N", "held", "until-next", or "mode N" for a mode no choice gives.
std::string RepeatWord(int mode, int count);

// A whole decimal number, nothing else; nothing for anything else or one out of `int`.
std::optional<int> WholeNumber(std::string_view text);
// "800" or "800:1600" (X and Y).
struct DpiPair {
  int x = 0, y = 0;
  bool separate = false;
};
std::optional<DpiPair> ParseDpi(std::string_view text);

}  // namespace halvard::ctl
