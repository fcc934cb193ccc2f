/*
 * Reads a profile's three pointer settings from the registry store. Each one starts at its default
 * and is replaced only by a stored value that PointerSettingSet accepts, brought into its range.
 */
#include "profile/pointer_values.h"

#include <algorithm>

#include "store/value_names.h"

namespace halvard {

PointerValues StoredPointerValues(RegistryStore& store, int profile) {
  PointerValues v{kDefaultCursorSpeed, kDefaultDoubleClickMs, kDefaultWheelLines};
  const std::int32_t speed = store.GetDword(PointerSettingName(profile, PointerSetting::kMotionSpeed));
  // A stored speed of 25 becomes 20.
  if (PointerSettingSet(speed)) v.cursor = std::clamp<std::int32_t>(speed, kMinCursorSpeed, kMaxCursorSpeed);
  const std::int32_t click = store.GetDword(PointerSettingName(profile, PointerSetting::kDoubleClickSpeed));
  if (PointerSettingSet(click)) v.doubleClick = std::clamp<std::int32_t>(click, kMinDoubleClickMs, kMaxDoubleClickMs);
  const std::int32_t lines = store.GetDword(PointerSettingName(profile, PointerSetting::kWheelScrollLines));
  // Wheel lines are not clamped: 15 or -1 becomes kWheelOnePage, while 0 to 10 are kept.
  if (PointerSettingSet(lines)) v.wheel = (lines > kMaxWheelLines || lines < 0) ? kWheelOnePage : lines;
  return v;
}

}  // namespace halvard
