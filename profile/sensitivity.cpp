/*
 * Converts typed DPI to device codes in steps of 50, and finds each level's X and Y code cells,
 * whose groups swap when the axis bit is set.
 */
#include "profile/sensitivity.h"

#include <algorithm>

#include "device/memory_map.h"

namespace halvard {

int DpiToCode(int dpi) {
  if (dpi <= 50) return kDpiCodeMin;
  if (dpi >= kDpiMax) return kDpiCodeMax;
  // The division truncates: 1234 DPI gives code 24, shown back as 1200.
  return dpi / 50;
}

int CodeToDpi(int code) { return std::clamp(code, kDpiCodeMin, kDpiCodeMax) * 50; }

int XCodeCell(int p, int level, bool axisSwapped) { return B(p) + (axisSwapped ? kOffGroup2 : kOffGroup1) + level; }
int YCodeCell(int p, int level, bool axisSwapped) { return B(p) + (axisSwapped ? kOffGroup1 : kOffGroup2) + level; }

}  // namespace halvard
