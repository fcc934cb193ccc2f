/*
 * Converts between the mouse's numeric codes and the words the command line prints and accepts,
 * and parses the numbers typed for DPI. Every lookup by word goes through Folded, so input matches
 * whatever its case and whether it uses spaces, underscores or dashes. FunctionOfWord compares
 * against FunctionWord's own output, so printing and parsing share one spelling. Unknown input
 * gives -1 or an empty optional rather than an error.
 */
#include "cli/wording.h"

#include <array>
#include <charconv>

#include "platform/utf8.h"
#include "profile/button_functions.h"
#include "profile/led_zones.h"

namespace halvard::ctl {
namespace {

// Indexed by the colour button number that ColourButtonOf returns.
constexpr std::array<std::string_view, kColourCount> kColourNames = {"red",   "purple", "blue", "cyan",
                                                                      "white", "yellow", "green"};

// Lower-cases ASCII letters only and turns spaces and underscores into dashes, so "Right_Button"
// and "right button" both become "right-button"; every other byte passes through unchanged.
std::string Folded(std::string_view word) {
  std::string out;
  for (char c : word) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c == ' ' || c == '_') c = '-';
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::string ColourName(int code) {
  const int button = ColourButtonOf(code);
  return button == kNoColour ? "none" : std::string(kColourNames[static_cast<std::size_t>(button)]);
}

int ColourOfName(std::string_view name) {
  const std::string f = Folded(name);
  // Checked before the table so that this spelling also gives button 3, the index of "cyan".
  if (f == "cygon") return 3;
  for (int b = 0; b < kColourCount; ++b)
    if (f == kColourNames[static_cast<std::size_t>(b)]) return b;
  return -1;
}

std::string FunctionWord(int row) {
  if (row < 0 || row >= kFunctionRowCount) return {};
  // An out-of-range row gives the empty string, which no folded word of a real row equals.
  return Folded(Utf16ToUtf8Lenient(kDefaultFunctionNames[row]));
}

int FunctionOfWord(std::string_view word) {
  const std::string f = Folded(word);
  // A linear search that rebuilds each row's word on every comparison; if two names fold alike,
  // the first row wins.
  for (int r = 0; r < kFunctionRowCount; ++r)
    if (f == FunctionWord(r)) return r;
  return -1;
}

std::string CategoryWord(int category) {
  switch (category) {
    case kLabelMacro: return "macro";
    case kLabelSingle: return "single";
    case kLabelFactory: return "factory";
    case kLabelApplication: return "application";
    default: return "none";
  }
}

std::string ZoneModeWord(int zone, int cell) {
  if (ZoneLit(zone, cell)) return "on";
  constexpr std::array<const char*, 4> kWords = {"off", "on", "normal", "battle"};
  // Bits 4 and 5 of the cell pick the word: 0x25 gives (0x25 >> 4) & 3 = 2, "normal". A lit zone
  // reads "on" whatever those bits hold.
  return kWords[static_cast<std::size_t>((cell >> 4) & 3)];
}

std::string RepeatWord(int mode, int count) {
  switch (ChoiceOfRepeatMode(mode)) {
    case 0: return "once";
    case 1: return "repeat " + std::to_string(count);
    case 2: return "held";
    case 3: return "until-next";
    default: return "mode " + std::to_string(mode);
  }
}

std::optional<int> WholeNumber(std::string_view text) {
  int v = 0;
  // Empty text and a leading plus are turned away; a leading minus passes, so "-3" gives -3.
  if (text.empty() || text.front() == '+') return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Trailing characters leave end short and an out-of-range value sets ec, so "12x" and
  // "99999999999" both give nothing.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<DpiPair> ParseDpi(std::string_view text) {
  const auto colon = text.find(':');
  // Without a colon, substr(0, npos) is the whole text: "800" gives {800, 800, false}, "800:1600"
  // gives {800, 1600, true}, and "800:" fails on its empty Y part.
  const auto x = WholeNumber(text.substr(0, colon));
  if (!x) return std::nullopt;
  if (colon == std::string_view::npos) return DpiPair{*x, *x, false};
  const auto y = WholeNumber(text.substr(colon + 1));
  if (!y) return std::nullopt;
  return DpiPair{*x, *y, true};
}

}  // namespace halvard::ctl
