// Any bytes as the settings file that holds the per-user values outside Windows: parsing never
// fails loudly, and whatever it keeps comes back unchanged through a written file.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/registry_file.h"
#include "platform/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvard;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto values = ParseSettingsFile(text)) {
    if (ParseSettingsFile(FormatSettingsFile(*values)) != values) std::abort();
  }
  if (auto wide = Utf8ToUtf16(text)) {
    if (Utf16ToUtf8(*wide) != text) std::abort();
  }
  return 0;
}
