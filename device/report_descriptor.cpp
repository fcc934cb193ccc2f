/*
 * Walks a HID report descriptor one item at a time and sums the data bits that each kind of report
 * declares for each report id. Global items set the usage page, report size, report count and
 * report id, and Push and Pop save and restore them on a bounded stack. A Usage local item is held
 * until the next main item. Each Input, Output or Feature main item adds size × count bits to its
 * (kind, id) entry. Each top-level Collection records its page and usage. An item cut off by the
 * end of the bytes stops the walk and clears complete.
 */
#include "device/report_descriptor.h"

#include <algorithm>
#include <vector>

namespace halvard {
namespace {

// Item types and the tags this reader follows.
constexpr int kTypeMain = 0, kTypeGlobal = 1, kTypeLocal = 2;
constexpr int kMainInput = 8, kMainOutput = 9, kMainCollection = 10, kMainFeature = 11, kMainEndCollection = 12;
constexpr int kGlobalUsagePage = 0, kGlobalReportSize = 7, kGlobalReportId = 8, kGlobalReportCount = 9,
              kGlobalPush = 10, kGlobalPop = 11;
constexpr int kLocalUsage = 0;
// A long item is this prefix, a data-length byte, a tag byte and the data, which is why it is
// skipped as 3 + length bytes.
constexpr std::uint8_t kLongItem = 0xFE;
// Nothing real nests this deep; a deeper stack is a malformed descriptor, not a reason to grow.
constexpr std::size_t kMaxPush = 16;

// The global state that Push copies and Pop restores. The report id stays 0 until a Report ID item
// sets it.
struct Globals {
  std::uint32_t usagePage = 0, reportSize = 0, reportCount = 0;
  std::uint8_t reportId = 0;
};

}  // namespace

ReportLayout ParseReportDescriptor(std::span<const std::uint8_t> bytes) {
  ReportLayout layout;
  Globals g;
  std::vector<Globals> stack;
  std::uint32_t usage = 0;
  int depth = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::uint8_t prefix = bytes[at];
    if (prefix == kLongItem) {
      if (at + 1 >= bytes.size()) {
        layout.complete = false;
        break;
      }
      at += 3 + static_cast<std::size_t>(bytes[at + 1]);
      continue;
    }
    // The low two prefix bits give the data size, and code 3 means four bytes. For example, prefix
    // 0x75 gives size 1, type (0x75>>2)&3 = 1 (global) and tag 0x75>>4 = 7 (Report Size).
    const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
    // A short item that would run past the end is not read: the layout is marked incomplete and
    // the walk stops.
    if (at + 1 + size > bytes.size()) {
      layout.complete = false;
      break;
    }
    std::uint32_t data = 0;
    // Data bytes are little-endian and zero-extended, so the bytes 0x34 0x12 give 0x1234.
    for (std::size_t k = 0; k < size; ++k) data |= static_cast<std::uint32_t>(bytes[at + 1 + k]) << (8 * k);
    at += 1 + size;
    const int type = (prefix >> 2) & 3, tag = prefix >> 4;
    if (type == kTypeGlobal) {
      switch (tag) {
        case kGlobalUsagePage: g.usagePage = data; break;
        case kGlobalReportSize: g.reportSize = data; break;
        case kGlobalReportId: g.reportId = static_cast<std::uint8_t>(data); break;
        case kGlobalReportCount: g.reportCount = data; break;
        case kGlobalPush:
          // Pushes beyond kMaxPush are dropped, so the stack holds at most 16 saved states.
          if (stack.size() < kMaxPush) stack.push_back(g);
          break;
        case kGlobalPop:
          // A Pop on an empty stack leaves the current globals unchanged.
          if (!stack.empty()) g = stack.back(), stack.pop_back();
          break;
        default: break;
      }
    } else if (type == kTypeLocal) {
      if (tag == kLocalUsage) usage = data;
    } else if (type == kTypeMain) {
      // The product is taken in 64 bits so that size × count cannot wrap. For example, size 8 ×
      // count 8 gives 64.
      const std::uint64_t bits = static_cast<std::uint64_t>(g.reportSize) * g.reportCount;
      auto add = [&](ReportKind kind) {
        std::uint32_t& total = layout.bits[{kind, g.reportId}];
        // operator[] creates the entry at 0 on first use, and the running total saturates at
        // 0xFFFFFFFF instead of wrapping.
        total = static_cast<std::uint32_t>(std::min<std::uint64_t>(total + bits, 0xFFFFFFFFu));
      };
      switch (tag) {
        case kMainInput: add(ReportKind::kInput); break;
        case kMainOutput: add(ReportKind::kOutput); break;
        case kMainFeature: add(ReportKind::kFeature); break;
        case kMainCollection:
          // A usage of 4 bytes carries its own page.
          if (depth++ == 0)
            layout.collections.push_back({static_cast<std::uint16_t>(usage > 0xFFFF ? usage >> 16 : g.usagePage),
                                          static_cast<std::uint16_t>(usage & 0xFFFF)});
          break;
        case kMainEndCollection:
          // An End Collection with no open collection is ignored, so depth never goes negative and
          // later top-level collections are still recorded.
          if (depth > 0) --depth;
          break;
        default: break;
      }
      // The usage is cleared after every main item, so a Usage never carries over to the next
      // collection. For example, usage 0xFF000001 gives page 0xFF00 and usage 1.
      usage = 0;
    }
  }
  return layout;
}

// Matches only when feature reports with id 0 total exactly 64 bits, the 8 data bytes of the
// memory report.
bool CarriesMemoryReport(const ReportLayout& layout) { return layout.Bits(ReportKind::kFeature, 0) == 64; }

}  // namespace halvard
