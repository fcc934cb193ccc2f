// The pointer settings Halvard keeps per profile beside the mouse ("PF1 Motion Speed" and its two
// siblings): their defaults and ranges, and what a profile's stored values ask for.
#pragma once

#include "platform/system_settings.h"
#include "store/registry_store.h"

namespace halvard {

inline constexpr int kDefaultCursorSpeed = 10;
inline constexpr int kDefaultDoubleClickMs = 500;
inline constexpr int kDefaultWheelLines = 3;
inline constexpr int kMinCursorSpeed = 1, kMaxCursorSpeed = 20;
inline constexpr int kMinDoubleClickMs = 100, kMaxDoubleClickMs = 5000;
inline constexpr int kMaxWheelLines = 10;

struct PointerValues {
  int cursor;
  int doubleClick;
  int wheel;  // kWheelOnePage for one page
};

// What the profile's three values ask for, defaults for missing ones. Stored values outside what
// the system takes are brought into range: speed 1-20, double-click 100-5000 ms, lines above 10
// (or negative) as one page.
PointerValues StoredPointerValues(RegistryStore& store, int profile);

}  // namespace halvard
