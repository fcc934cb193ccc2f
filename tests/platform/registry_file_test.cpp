/*
 * Tests the JSON settings file that stands in for a registry key, together with the text helpers
 * it needs. SettingsFileRegistry is driven through RegistryStore and RegistryStoreA, so reads,
 * writes, case-blind names, deletion, refusal of a damaged file and the one-key restriction are
 * all seen through a real file. ParseSettingsFile and FormatSettingsFile are checked directly, and
 * each parsed case is also run through a format-then-parse round trip. DefaultSettingsFolder and
 * the UTF-8 conversions get table checks of their own.
 */
#include "platform/registry_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/utf8.h"
#include "store/registry_store.h"

namespace halvard {
namespace {

namespace fs = std::filesystem;

// Names the folder after the run's random seed and the current test's name, so neither tests nor
// reruns share files. The folder is removed both on construction and on destruction, so every test
// starts and ends without it.
struct TempFolder {
  TempFolder() {
    path = fs::temp_directory_path() / ("halvard-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
  }
  ~TempFolder() { fs::remove_all(path); }
  fs::path path;
};

// Reads the file as raw bytes, so the UTF-8 in it can be matched byte for byte.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(SettingsFile, KeepsTheValuesOfTheKeyAsAReadableFile) {
  TempFolder t;
  SettingsFileRegistry registry(t.path / "halvard" / "settings.json");
  RegistryStore store(registry);
  // Reading from a machine without the file creates nothing: the key is there, empty.
  EXPECT_EQ(store.GetDword(u"PF0 X-Y DPI Enabled"), -1);
  // A read of a value that is missing reports -1 and must not create the settings file.
  EXPECT_FALSE(fs::exists(registry.File()));

  // U+1F5B1 lies above U+FFFF, so it takes a surrogate pair in UTF-16 and four bytes in UTF-8.
  const std::u16string name = u"Spr\u00fcnge \U0001F5B1";  // a pair of surrogates too
  // A lone high surrogate has no UTF-8 form. The file check below shows it is kept as a hex object
  // instead of a JSON string.
  const std::u16string lone = std::u16string(u"a") + char16_t(0xD800);
  ASSERT_EQ(store.SetDword(u"PF0 X-Y DPI Enabled", 1), 1);
  ASSERT_EQ(store.SetString(u"PF0T8 Macro Name", name), 1);
  ASSERT_EQ(store.SetString(u"PF0T9 AP", lone), 1);
  // Because names match regardless of case, this overwrites the value set two lines above. The
  // file still shows the name as first written.
  ASSERT_EQ(store.SetDword(u"pf0 x-y dpi enabled", 0xFFFFFFFFu), 1);  // the same value, any case

  // 0xFFFFFFFF reads back through GetDword as -1, the same result a missing value gives.
  EXPECT_EQ(store.GetDword(u"PF0 X-Y DPI ENABLED"), -1);
  char16_t text[RegistryStore::kStringChars];
  ASSERT_EQ(store.GetString(u"PF0T8 Macro Name", text), 1);
  EXPECT_EQ(std::u16string(text), name);
  ASSERT_EQ(store.GetString(u"PF0T9 AP", text), 1);
  EXPECT_EQ(std::u16string(text), lone);
  char narrow[RegistryStoreA::kStringChars];
  RegistryStoreA store8(registry);
  ASSERT_EQ(store8.GetString(u"PF0T8 Macro Name", narrow), 1);
  // The narrow store gives ü as byte 0xFC, and U+1F5B1 comes out as two question marks.
  EXPECT_EQ(std::string(narrow), "Spr\xfcnge ??");

  const std::string file = ReadAll(registry.File());
  EXPECT_NE(file.find("\"PF0 X-Y DPI Enabled\": 4294967295"), std::string::npos) << file;
  EXPECT_NE(file.find("\"PF0T8 Macro Name\": \"Spr\xc3\xbcnge \xf0\x9f\x96\xb1\""), std::string::npos) << file;
  EXPECT_NE(file.find("\"hex\": \"610000d8\""), std::string::npos) << file;
  // No temporary file next to the settings file may be left behind once the writes finish.
  EXPECT_FALSE(fs::exists(registry.File().string() + ".tmp"));

  EXPECT_EQ(store.DeleteValue(u"PF0T9 AP"), 1);
  EXPECT_EQ(store.GetString(u"PF0T9 AP", text), 0);
  // Only the one key lives here.
  RegKey k = nullptr;
  // Only the current user's Software\Halvard key is served. The same path under the local machine
  // is not found, and another path under the current user is refused even with the flag set.
  EXPECT_EQ(registry.OpenKey(RegRoot::kLocalMachine, u"Software\\Halvard", false, &k), kRegErrorFileNotFound);
  EXPECT_EQ(registry.OpenKey(RegRoot::kCurrentUser, u"Software\\Other", true, &k), kRegErrorAccessDenied);
}

// A file cut off mid-object fails Check with invalid data. After that, writes report 0, reads see
// no value, and the bytes on disk stay exactly as they were.
TEST(SettingsFile, ADamagedFileIsRefusedAndNeverOverwritten) {
  TempFolder t;
  fs::create_directories(t.path);
  const fs::path file = t.path / "settings.json";
  std::ofstream(file) << "{\"PF0T1 AP\": \"/usr/bin/x\",";  // cut off
  SettingsFileRegistry registry(file);
  RegistryStore store(registry);
  EXPECT_EQ(registry.Check(), kRegErrorInvalidData);
  EXPECT_EQ(store.SetDword(u"PF0 X-Y DPI Enabled", 1), 0);
  EXPECT_EQ(store.GetDword(u"PF0 X-Y DPI Enabled"), -1);
  EXPECT_EQ(ReadAll(file), "{\"PF0T1 AP\": \"/usr/bin/x\",");
}

TEST(SettingsFile, ParsesOnlyWhatIsAValue) {
  struct Case {
    const char* text;
    bool object;
    std::vector<SettingsValue> values;
  };
  // The four little-endian bytes of the DWORD 1.
  const std::vector<std::uint8_t> one = {1, 0, 0, 0};
  // Only a whole JSON object parses. Inside it, the parser keeps three kinds of value: numbers
  // that are whole and in 0..4294967295, strings, and objects with exactly a numeric type and a
  // hex string of whole byte pairs. An empty name is dropped, so "D": 1.5, "C": 4294967296 and
  // "hex": "0" all vanish.
  const Case cases[] = {
      {"[]", false, {}},
      {"not json", false, {}},
      {"{}", true, {}},
      {R"({"A": 1, "B": -1, "C": 4294967296, "D": 1.5, "E": [1], "F": null})", true, {{u"A", kRegDword, one}}},
      {R"({"A": "x", "a": 1})", true, {{u"A", kRegDword, one}}},  // the later one of a name wins
      {R"({"A": {"type": 3, "hex": "0aFF"}, "B": {"type": 3, "hex": "0"}, "C": {"type": 3, "hex": "zz"},
           "D": {"type": -3, "hex": ""}, "E": {"type": 3, "hex": "", "more": 1}})",
       true, {{u"A", kRegBinary, {0x0A, 0xFF}}}},
      {"{\"A\": \"\xff\"}", false, {}},  // not UTF-8: not JSON at all
      {R"({"": 1, "Text": ""})", true, {{u"Text", kRegSz, {}}}},
  };
  for (const Case& c : cases) {
    auto parsed = ParseSettingsFile(c.text);
    ASSERT_EQ(parsed.has_value(), c.object) << c.text;
    if (!parsed) continue;
    EXPECT_EQ(*parsed, c.values) << c.text;
    // Formatting the parsed list and parsing it again must give the same list, so every kind the
    // parser keeps can also be written.
    EXPECT_EQ(ParseSettingsFile(FormatSettingsFile(*parsed)), parsed) << c.text;
  }
}

// An absolute configuration folder gets halvard appended. A relative or null one falls back to
// .config/halvard under the home folder, and with neither there is only an empty path.
TEST(SettingsFile, FolderFollowsTheUsersConfigurationFolder) {
  EXPECT_EQ(DefaultSettingsFolder("/x/conf", "/home/u"), fs::path("/x/conf/halvard"));
  EXPECT_EQ(DefaultSettingsFolder("relative", "/home/u"), fs::path("/home/u/.config/halvard"));
  EXPECT_EQ(DefaultSettingsFolder(nullptr, "/home/u"), fs::path("/home/u/.config/halvard"));
  EXPECT_EQ(DefaultSettingsFolder(nullptr, nullptr), fs::path());
}

TEST(Utf8, RoundTripsWholeTextAndRefusesTheRest) {
  const std::u16string good[] = {u"", u"Default", u"\u00e9\u4e2d", u"\U0001F5B1x"};
  for (const auto& s : good) {
    auto u8 = Utf16ToUtf8(s);
    ASSERT_TRUE(u8.has_value());
    EXPECT_EQ(Utf8ToUtf16(*u8), s);
  }
  EXPECT_FALSE(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))).has_value());
  // A lone low surrogate makes the strict conversion fail, but the lenient one writes U+FFFD, the
  // bytes EF BF BD.
  EXPECT_EQ(Utf16ToUtf8Lenient(std::u16string(1, char16_t(0xDC00))), "\xef\xbf\xbd");
  // Bad UTF-8: an invalid byte, two overlong forms, an encoded surrogate, a code point above
  // U+10FFFF, a cut-off sequence and a lone continuation byte.
  const char* bad[] = {"\xff", "\xc0\xaf", "\xe0\x80\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\x80"};
  for (const char* s : bad) EXPECT_FALSE(Utf8ToUtf16(s).has_value()) << s;
}

}  // namespace
}  // namespace halvard
