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
// The active level (0-3) and the polling-rate code of B(p)+0, and the cell with either changed.
constexpr int LevelOf(int cell) { return (cell & 7) > kLevelCount - 1 ? kLevelCount - 1 : (cell & 7); }
constexpr int PollingOf(int cell) { return (cell >> 3) & 3; }
constexpr int WithLevel(int cell, int level) { return NormaliseLevelCell((cell & ~7) | level); }
constexpr int WithPolling(int cell, int code) { return (NormaliseLevelCell(cell) & ~0x18) | (code << 3); }
// Reports per second of a polling-rate code, and the code of a rate (-1 for none).
constexpr int PollingHz(int code) { return 1000 >> (code & 3); }
constexpr int PollingCodeOfHz(int hz) {
  for (int c = kPoll1000; c <= kPoll125; ++c)
    if (PollingHz(c) == hz) return c;
  return -1;
}

// Cell 129, bit 6: the first group holds Y and the second X.
inline constexpr int kAxisBit = 0x40;
constexpr bool AxisSwapped(int globalOptions) { return (globalOptions & kAxisBit) != 0; }
// The cells of level `level`'s X and Y codes in profile p.
int XCodeCell(int p, int level, bool axisSwapped);
int YCodeCell(int p, int level, bool axisSwapped);

// Cell 142: the lift-off setting in bits 0-4, valid while bit 5 is set; bits 6-7 are kept.
inline constexpr int kLiftOffValid = 0x20;
inline constexpr int kLiftOffKept = 0xC0;
constexpr int LiftOffOf(int cell) { return (cell & kLiftOffValid) != 0 ? (cell & 0x1F) : kLiftOffShownWhenInvalid; }
constexpr int WithLiftOff(int cell, int value) { return value | (cell & kLiftOffKept) | kLiftOffValid; }

}  // namespace halvard
