/*
 * Carries a profile's three pointer values between the store and the system-settings seam, and
 * rebuilds shadow cells. WriteThrough tries the mouse first and on failure only sets the shadow;
 * RestoreShadowCell puts a snapshot back as loaded, or as pending over a different loaded value.
 */
#include "app/session/cfg_pointer.h"

#include <algorithm>

#include "store/value_names.h"

namespace halvard {

void ApplyProfilePointerSettings(RegistryStore& store, SystemSettings& system, int profile) {
  const PointerValues v = StoredPointerValues(store, profile);
  system.SetCursorSpeed(v.cursor, false);
  system.SetDoubleClickTime(v.doubleClick);
  system.SetWheelLines(v.wheel, false);
}

void SaveProfilePointerSettings(RegistryStore& store, SystemSettings& system, int profile) {
  const int wheel = system.WheelLines();
  store.SetDword(PointerSettingName(profile, PointerSetting::kMotionSpeed), static_cast<std::uint32_t>(system.CursorSpeed()));
  store.SetDword(PointerSettingName(profile, PointerSetting::kDoubleClickSpeed),
                 static_cast<std::uint32_t>(system.DoubleClickTime()));
  store.SetDword(PointerSettingName(profile, PointerSetting::kWheelScrollLines),
                 static_cast<std::uint32_t>(wheel == kWheelOnePage ? kMaxWheelLines : wheel));
}

bool WriteThrough(CIcTessel& tessel, int address, int value) {
  if (tessel.WriteCell(address, value)) return true;
  tessel.SetCell(address, value);
  return false;
}

void RestoreShadowCell(CIcTessel& tessel, int address, const MemoryCell& snapshot) {
  if (snapshot.dirty == 0) {
    if (snapshot.valid == 1) tessel.MarkLoaded(address, snapshot.value);
    // A cell never read stays as it was: the pages never change such a cell.
    return;
  }
  // Pending before: pending again with its value.
  if (tessel.Value(address) == snapshot.value && tessel.IsDirty(address)) return;
  // Marking 0x13 as loaded for a snapshot value of 0x12 (lowest bit flipped) means the SetCell
  // that follows always changes the cell's value, so value and loaded value differ afterwards.
  tessel.MarkLoaded(address, snapshot.value ^ 1);
  tessel.SetCell(address, snapshot.value);
}

}  // namespace halvard
