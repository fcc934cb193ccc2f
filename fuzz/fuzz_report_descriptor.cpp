// Any bytes as a hidraw node's report descriptor: the reader never reads past them, never loops,
// and sizes no report beyond what the items can declare.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "device/report_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvard;
  const ReportLayout layout = ParseReportDescriptor(std::span<const std::uint8_t>(data, size));
  // Every main item is at least one byte and declares at most 2^32-1 bits: the sizes stay bounded.
  if (layout.collections.size() > size) std::abort();
  if (CarriesMemoryReport(layout) != (layout.Bits(ReportKind::kFeature, 0) == 64)) std::abort();
  return 0;
}
