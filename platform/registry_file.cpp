/*
 * Emulates the registry key Software\Halvard under the current user with one JSON file. Each value
 * is a SettingsValue of name, type and raw bytes. Text becomes a JSON string, a four-byte DWORD a
 * number, and anything else an object of type and hex. SettingsFileRegistry caches nothing: every
 * query, change and delete reloads the whole file, and every change writes it all back through a
 * temporary file and a rename. Key handles are counter values kept in open_, only that one key
 * path opens, and value names match without regard to ASCII case.
 */
#include "platform/registry_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/text.h"
#include "platform/utf8.h"

namespace halvard {
namespace {

using Json = nlohmann::ordered_json;

// A larger file is refused as invalid data before it is read.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
constexpr std::u16string_view kKeyPath = u"Software\\Halvard";

// Only these types are converted by the narrow calls.
bool IsText(std::uint32_t type) { return type == kRegSz || type == kRegExpandSz; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Pairs are read high digit first, in either case: "0aFF" gives 0x0A, 0xFF. An odd length or any
// non-hex character gives nothing.
std::optional<std::vector<std::uint8_t>> FromHex(const std::string& hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return bytes;
}

std::u16string TextOf(const std::vector<std::uint8_t>& data) {
  std::u16string s;
  // Pairs are little-endian: {0x41, 0x00, 0x42} gives u"A", and the odd last byte is dropped.
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) s.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  return s;
}

// Two bytes per unit, low byte first, with no terminator added.
std::vector<std::uint8_t> BytesOf(std::u16string_view s) {
  std::vector<std::uint8_t> data;
  for (char16_t c : s) {
    data.push_back(static_cast<std::uint8_t>(c & 0xFF));
    data.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return data;
}

// The name must be valid, non-empty UTF-8. A non-negative integer up to 0xFFFFFFFF becomes a
// little-endian DWORD (258 gives 02 01 00 00), and a string becomes REG_SZ. An object with exactly
// "type" and "hex" keeps its raw bytes. Anything else, such as a negative number, a fraction, a
// bool, an array or null, yields nothing, and the caller skips it.
std::optional<SettingsValue> ValueOf(const std::string& key, const Json& v) {
  SettingsValue out;
  auto name = Utf8ToUtf16(key);
  if (!name || name->empty()) return std::nullopt;
  out.name = std::move(*name);
  if (v.is_number_unsigned() || v.is_number_integer()) {
    if (v.is_number_integer() && v.get<std::int64_t>() < 0) return std::nullopt;
    const auto n = v.get<std::uint64_t>();
    if (n > 0xFFFFFFFFu) return std::nullopt;
    out.type = kRegDword;
    out.data = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16),
                static_cast<std::uint8_t>(n >> 24)};
    return out;
  }
  if (v.is_string()) {
    auto text = Utf8ToUtf16(v.get_ref<const std::string&>());
    if (!text) return std::nullopt;
    out.type = kRegSz;
    out.data = BytesOf(*text);
    return out;
  }
  if (v.is_object() && v.size() == 2 && v.contains("type") && v.contains("hex") && v["type"].is_number_unsigned() &&
      v["hex"].is_string()) {
    const auto type = v["type"].get<std::uint64_t>();
    auto bytes = FromHex(v["hex"].get_ref<const std::string&>());
    if (type > 0xFFFFFFFFu || !bytes) return std::nullopt;
    out.type = static_cast<std::uint32_t>(type);
    out.data = std::move(*bytes);
    return out;
  }
  return std::nullopt;
}

// Both sides are lowercased in ASCII, so "Language" finds "LANGUAGE".
std::vector<SettingsValue>::iterator FindValue(std::vector<SettingsValue>& values, std::u16string_view name) {
  const std::u16string lower = AsciiLower(name);
  return std::find_if(values.begin(), values.end(), [&](const SettingsValue& v) { return AsciiLower(v.name) == lower; });
}

bool IsSettingsKey(RegRoot root, std::u16string_view path) {
  while (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
  while (!path.empty() && path.front() == u'\\') path.remove_prefix(1);
  // Backslashes at either end are ignored, so "\Software\Halvard\" matches in any letter case, but
  // only under the current user.
  return root == RegRoot::kCurrentUser && AsciiLower(path) == AsciiLower(kKeyPath);
}

// Copies a stored value out the way the platform does: the size asked first, too small a buffer
// refused with the size needed.
long CopyOut(std::uint32_t storedType, const std::vector<std::uint8_t>& bytes, std::uint32_t* type,
             std::uint8_t* data, std::uint32_t* size) {
  // The type is reported even when the copy is refused.
  if (type != nullptr) *type = storedType;
  if (size == nullptr) return data == nullptr ? 0 : kRegErrorInvalidParameter;
  const auto stored = static_cast<std::uint32_t>(bytes.size());
  // A null buffer is a size query: the stored size comes back with success.
  if (data == nullptr) {
    *size = stored;
    return 0;
  }
  // With 6 bytes stored and *size 4, *size becomes 6, the call reports more data, and nothing is
  // copied.
  if (*size < stored) {
    *size = stored;
    return kRegErrorMoreData;
  }
  if (stored != 0) std::memcpy(data, bytes.data(), stored);
  *size = stored;
  return 0;
}

}  // namespace

std::optional<std::vector<SettingsValue>> ParseSettingsFile(std::string_view text) {
  // Parsing without exceptions marks bad JSON as discarded. The ordered document keeps the file's
  // key order.
  const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  std::vector<SettingsValue> values;
  for (const auto& [key, v] : doc.items()) {
    auto value = ValueOf(key, v);
    if (!value) continue;
    // A later key that differs only in case replaces the earlier value's type and data, but keeps
    // the first spelling and position.
    auto same = FindValue(values, value->name);
    if (same != values.end())
      same->type = value->type, same->data = std::move(value->data);
    else
      values.push_back(std::move(*value));
  }
  return values;
}

std::string FormatSettingsFile(const std::vector<SettingsValue>& values) {
  Json doc = Json::object();
  for (const SettingsValue& v : values) {
    const std::string name = Utf16ToUtf8Lenient(v.name);
    std::optional<std::string> text;
    // Text only when the length is even and the UTF-16 converts. REG_EXPAND_SZ and bad text go to
    // the hex object, so their type survives a save and a reload.
    if (v.type == kRegSz && v.data.size() % 2 == 0) text = Utf16ToUtf8(TextOf(v.data));
    if (v.type == kRegDword && v.data.size() == 4) {
      doc[name] = static_cast<std::uint32_t>(v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) |
                                             (static_cast<std::uint32_t>(v.data[3]) << 24));
    } else if (text) {
      doc[name] = *text;
    } else {
      std::u16string hex;
      for (std::uint8_t b : v.data) AppendHex(hex, b, 2, false);
      doc[name] = Json{{"type", v.type}, {"hex", std::string(hex.begin(), hex.end())}};
    }
  }
  // Two-space indentation, ending in a newline.
  return doc.dump(2) + "\n";
}

std::filesystem::path DefaultSettingsFolder(const char* xdgConfigHome, const char* home) {
  // Each variable counts only when it is an absolute path: HOME "/home/u" without XDG_CONFIG_HOME
  // gives /home/u/.config/halvard, and neither gives an empty path.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') return std::filesystem::path(xdgConfigHome) / "halvard";
  if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".config" / "halvard";
  return {};
}

long SettingsFileRegistry::Load(std::vector<SettingsValue>* values) const {
  values->clear();
  std::error_code ec;
  // A missing file is an empty key and gives success with no values. Only an error while checking
  // is reported as access denied.
  if (!std::filesystem::exists(file_, ec)) return ec ? kRegErrorAccessDenied : 0;
  const auto bytes = std::filesystem::file_size(file_, ec);
  if (ec) return kRegErrorAccessDenied;
  if (bytes > kMaxFileBytes) return kRegErrorInvalidData;
  std::ifstream f(file_, std::ios::binary);
  if (!f) return kRegErrorAccessDenied;
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) return kRegErrorAccessDenied;
  auto parsed = ParseSettingsFile(text);
  if (!parsed) return kRegErrorInvalidData;
  *values = std::move(*parsed);
  return 0;
}

// The whole text goes to file.tmp and is flushed, then renamed over the file. A failed write
// therefore leaves the old file in place, and the temporary file is removed.
long SettingsFileRegistry::Save(const std::vector<SettingsValue>& values) const {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  if (ec) return kRegErrorAccessDenied;
  std::filesystem::path tmp = file_;
  tmp += ".tmp";
  const std::string text = FormatSettingsFile(values);
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f.write(text.data(), static_cast<std::streamsize>(text.size())) || !f.flush()) {
      f.close();
      std::filesystem::remove(tmp, ec);
      return kRegErrorAccessDenied;
    }
  }
  // std::filesystem::rename replaces an existing target.
  std::filesystem::rename(tmp, file_, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return kRegErrorAccessDenied;
  }
  return 0;
}

// A full load, so that OpenKey refuses a file that is unreadable or not valid settings JSON.
long SettingsFileRegistry::Check() const {
  std::vector<SettingsValue> values;
  return Load(&values);
}

bool SettingsFileRegistry::Known(RegKey key) const { return std::find(open_.begin(), open_.end(), key) != open_.end(); }

long SettingsFileRegistry::OpenKey(RegRoot root, std::u16string_view path, bool create, RegKey* key) {
  if (key == nullptr) return kRegErrorInvalidParameter;
  // Create makes no new key: other paths give access denied when create was asked, and not found
  // otherwise.
  if (!IsSettingsKey(root, path)) return create ? kRegErrorAccessDenied : kRegErrorFileNotFound;
  if (const long rc = Check(); rc != 0) return rc;
  *key = reinterpret_cast<RegKey>(nextKey_);
  // Handles advance by 4 and are only compared against open_, never used as pointers.
  nextKey_ += 4;
  open_.push_back(*key);
  return 0;
}

long SettingsFileRegistry::EnumSubKey(RegKey key, std::uint32_t, char16_t*, std::uint32_t) {
  // The key has no subkeys, so any known key reports no more items.
  return Known(key) ? kRegErrorNoMoreItems : kRegErrorInvalidParameter;
}

long SettingsFileRegistry::Query(RegKey key, std::u16string_view name, bool narrow, std::uint32_t* type,
                                 std::uint8_t* data, std::uint32_t* size) {
  if (!Known(key)) return kRegErrorInvalidParameter;
  std::vector<SettingsValue> values;
  if (const long rc = Load(&values); rc != 0) return rc;
  auto it = FindValue(values, name);
  if (it == values.end()) return kRegErrorFileNotFound;
  if (!narrow || !IsText(it->type)) return CopyOut(it->type, it->data, type, data, size);
  std::vector<std::uint8_t> latin1;
  // Each UTF-16 unit becomes one byte: units up to 0xFF stay and all others become '?'. The size
  // reported is that of the narrowed bytes.
  for (char16_t c : TextOf(it->data)) latin1.push_back(c <= 0xFF ? static_cast<std::uint8_t>(c) : '?');
  return CopyOut(it->type, latin1, type, data, size);
}

long SettingsFileRegistry::QueryValue(RegKey key, std::u16string_view name, std::uint32_t* type, std::uint8_t* data,
                                      std::uint32_t* size) {
  return Query(key, name, false, type, data, size);
}

long SettingsFileRegistry::QueryValueNarrow(RegKey key, std::u16string_view name, std::uint32_t* type,
                                            std::uint8_t* data, std::uint32_t* size) {
  return Query(key, name, true, type, data, size);
}

long SettingsFileRegistry::SetValue(RegKey key, std::u16string_view name, std::uint32_t type, const std::uint8_t* data,
                                    std::uint32_t size) {
  // Data may be null only with size 0, which stores an empty value.
  if (!Known(key) || name.empty() || (data == nullptr && size != 0)) return kRegErrorInvalidParameter;
  std::vector<SettingsValue> values;
  if (const long rc = Load(&values); rc != 0) return rc;
  std::vector<std::uint8_t> bytes(data, data + size);
  auto it = FindValue(values, name);
  // A replaced value keeps its stored name spelling and position; a new one goes at the end.
  if (it != values.end())
    it->type = type, it->data = std::move(bytes);
  else
    values.push_back({std::u16string(name), type, std::move(bytes)});
  return Save(values);
}

long SettingsFileRegistry::SetValueNarrow(RegKey key, std::u16string_view name, std::uint32_t type,
                                          const std::uint8_t* data, std::uint32_t size) {
  // Each byte widens to one UTF-16 unit, so 5 bytes are stored as 10. Other types pass through
  // unchanged.
  if (!IsText(type) || data == nullptr) return SetValue(key, name, type, data, size);
  std::u16string wide(data, data + size);
  const std::vector<std::uint8_t> bytes = BytesOf(wide);
  return SetValue(key, name, type, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

long SettingsFileRegistry::DeleteValue(RegKey key, std::u16string_view name) {
  if (!Known(key)) return kRegErrorInvalidParameter;
  std::vector<SettingsValue> values;
  if (const long rc = Load(&values); rc != 0) return rc;
  auto it = FindValue(values, name);
  if (it == values.end()) return kRegErrorFileNotFound;
  values.erase(it);
  return Save(values);
}

// Only the handle is forgotten; the file is not touched.
long SettingsFileRegistry::CloseKey(RegKey key) {
  auto it = std::find(open_.begin(), open_.end(), key);
  if (it == open_.end()) return kRegErrorInvalidParameter;
  open_.erase(it);
  return 0;
}

}  // namespace halvard
