// A HID report descriptor read far enough to tell which reports an interface carries: for each
// kind (input, output, feature) and report id, the size of its data in bits. Items are read as
// the HID class definition lays them out (short items with 0, 1, 2 or 4 data bytes, long items
// skipped); global items and their push/pop stack are followed, local items are not needed.
#pragma once

#include <cstdint>
#include <map>
#include <vector>
#include <span>
#include <utility>

namespace halvard {

enum class ReportKind { kInput, kOutput, kFeature };

struct ReportLayout {
  // Bits of data per (kind, report id); id 0 where the descriptor declares no ids.
  std::map<std::pair<ReportKind, std::uint8_t>, std::uint32_t> bits;
  // Usage pages and usages of the top-level collections, in order.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> collections;
  bool complete = true;  // false when the bytes ended inside an item

  std::uint32_t Bits(ReportKind kind, std::uint8_t id) const {
    auto it = bits.find({kind, id});
    return it == bits.end() ? 0 : it->second;
  }
};

ReportLayout ParseReportDescriptor(std::span<const std::uint8_t> bytes);

// The mouse's memory protocol: a 9-byte feature report, id 0 and 8 bytes of data.
bool CarriesMemoryReport(const ReportLayout& layout);

}  // namespace halvard
