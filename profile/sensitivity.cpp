#include "profile/sensitivity.h"

#include <algorithm>

namespace halvard {

int DpiToCode(int dpi) {
  if (dpi <= 50) return kDpiCodeMin;
  if (dpi >= kDpiMax) return kDpiCodeMax;
  return dpi / 50;
}

int CodeToDpi(int code) { return std::clamp(code, kDpiCodeMin, kDpiCodeMax) * 50; }

}  // namespace halvard
