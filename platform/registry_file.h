// The per-user key "Software\Halvard" kept in a settings file, for systems without a registry. The
// file is a JSON object from value name to value: a number for a DWORD, text for a string, and
// {"type": N, "hex": "..."} for anything else (or text that is not whole UTF-16). Every access
// reads the file; every change writes it anew through "<file>.tmp" in one step, so a reader never
// sees half a file. Names compare without regard to ASCII case and keep the case they were
// first stored with. A missing file is an empty key; a damaged one is refused, never overwritten.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_seam.h"

namespace halvard {

// A file that exists but is no settings file.
constexpr long kRegErrorInvalidData = 13;

struct SettingsValue {
  std::u16string name;
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  friend bool operator==(const SettingsValue&, const SettingsValue&) = default;
};

// The values of a settings file's text; nothing when it is not a JSON object. Members that are
// no value (a negative or too large number, an array, a malformed object) are left out.
std::optional<std::vector<SettingsValue>> ParseSettingsFile(std::string_view text);
std::string FormatSettingsFile(const std::vector<SettingsValue>& values);

// $XDG_CONFIG_HOME/halvard, else $HOME/.config/halvard (each only when absolute); empty when
// neither is set.
std::filesystem::path DefaultSettingsFolder(const char* xdgConfigHome, const char* home);
inline constexpr std::string_view kSettingsFileName = "settings.json";

class SettingsFileRegistry : public RegistrySeam {
 public:
  explicit SettingsFileRegistry(std::filesystem::path file) : file_(std::move(file)) {}

  const std::filesystem::path& File() const { return file_; }
  // 0 when the file is missing or readable as a settings file; kRegErrorInvalidData or
  // kRegErrorAccessDenied otherwise.
  long Check() const;

  long OpenKey(RegRoot root, std::u16string_view path, bool create, RegKey* key) override;
  long EnumSubKey(RegKey key, std::uint32_t index, char16_t* name, std::uint32_t cap) override;
  long QueryValue(RegKey key, std::u16string_view name, std::uint32_t* type, std::uint8_t* data,
                  std::uint32_t* size) override;
  long SetValue(RegKey key, std::u16string_view name, std::uint32_t type, const std::uint8_t* data,
                std::uint32_t size) override;
  // The 8-bit forms read and write text as Latin-1, one byte per character.
  long QueryValueNarrow(RegKey key, std::u16string_view name, std::uint32_t* type, std::uint8_t* data,
                        std::uint32_t* size) override;
  long SetValueNarrow(RegKey key, std::u16string_view name, std::uint32_t type, const std::uint8_t* data,
                      std::uint32_t size) override;
  long DeleteValue(RegKey key, std::u16string_view name) override;
  long CloseKey(RegKey key) override;

 private:
  long Load(std::vector<SettingsValue>* values) const;
  long Save(const std::vector<SettingsValue>& values) const;
  bool Known(RegKey key) const;
  long Query(RegKey key, std::u16string_view name, bool narrow, std::uint32_t* type, std::uint8_t* data,
             std::uint32_t* size);

  std::filesystem::path file_;
  std::vector<RegKey> open_;
  std::uintptr_t nextKey_ = 0x100;
};

}  // namespace halvard
