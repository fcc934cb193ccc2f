// The sensitivity cells of a profile: DPI codes (DPI / 50) of the four levels, the active level
// and the polling rate in the first settings cell, and the lift-off distance.
#pragma once

namespace halvard {

inline constexpr int kDpiCodeMin = 1;
inline constexpr int kDpiCodeMax = 164;
inline constexpr int kDpiMax = 8200;
inline constexpr int kLevelCount = 4;
inline constexpr int kLiftOffMax = 31;
inline constexpr int kLiftOffShownWhenInvalid = 16;
// Polling-rate codes of bits 3-4 of B(p)+0.
enum PollingCode : int { kPoll1000 = 0, kPoll500 = 1, kPoll250 = 2, kPoll125 = 3 };

// Typed DPI to a code: 50 or less 1, 8200 or more 164, otherwise DPI / 50.
int DpiToCode(int dpi);
// A code to the DPI shown: 50 for 1 or less, 8200 for 164 or more.
int CodeToDpi(int code);
// B(p)+0 with bits 5-7 made 1, 0, 0.
constexpr int NormaliseLevelCell(int v) { return (v & 0xE0) == 0x80 ? v : ((v & 0x1F) | 0x80); }

}  // namespace halvard
