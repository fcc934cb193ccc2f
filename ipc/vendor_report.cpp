/*
 * Decodes the vendor event report. Byte 1 picks the event, and byte 2 packs the level (bits 0–2)
 * and profile (bits 4–6). Bytes 3–4 travel with profile and level events, byte 5 holds the launch
 * code, and byte 6 the lock and rate flags. A launch yields a launch code, every other known event
 * a display code and word, and anything unknown or out of range yields nullopt.
 */
#include "ipc/vendor_report.h"

#include "ipc/messages.h"

namespace halvard {

namespace {
constexpr int kProfiles = 5;
// 5 profiles × 11 entries give 55 launch codes, valid from 0 to 54.
constexpr int kLaunchEntries = kProfiles * 11;
constexpr std::uint8_t kLockBit = 0x10;
constexpr std::uint8_t kRateMask = 0x03;
}  // namespace

std::optional<VendorEvent> DecodeVendorReport(std::span<const std::uint8_t> report) {
  if (report.size() < kVendorReportSize || report[0] != kVendorReportId) return std::nullopt;
  VendorEvent e;
  const std::uint8_t state = report[2] & 0x77;  // bits 3 and 7 carry nothing
  const int level = state & 0x07;
  const int profile = state >> 4;
  switch (report[1]) {
    case kEventLaunch: {
      // The high bit is masked off, so 0x85 gives code 5.
      const std::uint32_t code = report[5] & 0x7F;
      if (code >= kLaunchEntries) return std::nullopt;
      e.type = kEventLaunch;
      e.launchCode = code;
      return e;
    }
    case kEventProfile:
    case kEventDpiLevel: {
      if (profile >= kProfiles) return std::nullopt;
      // A level change has to name a level; a profile change may come without one.
      const bool profileChanged = report[1] == kEventProfile;
      // Levels 4 to 7 are rejected only for a level change.
      if (!profileChanged && level >= 4) return std::nullopt;
      e.type = static_cast<VendorEventType>(report[1]);
      e.code = OSD_DPI_STATE;
      // The word keeps state in its low byte, with the profile-changed flag, report[3] in bits
      // 8–15 and report[4] in bits 16–23. For example, report[2]=0x21 gives level 1 and profile 2.
      e.word = state | (profileChanged ? DpiStateWord::kProfileChangedBit : 0u) |
               (static_cast<std::uint32_t>(report[3]) << 8) | (static_cast<std::uint32_t>(report[4]) << 16);
      return e;
    }
    case kEventLock:
      e.type = kEventLock;
      e.code = OSD_LOCK;
      e.word = (report[6] & kLockBit) != 0 ? 1u : 0u;
      return e;
    case kEventPollingRate:
      e.type = kEventPollingRate;
      e.code = OSD_POLLING_RATE;
      // Only the two low bits of byte 6 become the polling-rate word, giving 0 to 3.
      e.word = report[6] & kRateMask;
      return e;
    default:
      return std::nullopt;
  }
}

}  // namespace halvard
