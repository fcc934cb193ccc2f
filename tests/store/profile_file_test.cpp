/*
 * Tests ProfileFiles, which moves one mouse profile between the CIcTessel cell image and a profile
 * file, together with the registry texts of that profile. The fixture wires a simulated device, an
 * in-memory registry, in-memory files and a message recorder. SetUp loads the factory cells into
 * the image, so every test starts from that known image. The tests create a file from one profile
 * and load it into another at that profile's own bases. They also save changes back, reset to
 * factory and compare names. Throughout, they check the exact byte layout, the list of cells to
 * write, dirty flags and each message shown on a refusal.
 */
#include "store/profile_file.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/shared/messages.h"
#include "device/simulated_hid.h"
#include "platform/registry_memory.h"
#include "store/value_names.h"

namespace halvard {
namespace {

class ProfileFileTest : public ::testing::Test {
 protected:
  // Reset clears the image, then each factory entry is marked loaded, so cells begin at factory
  // values, already confirmed.
  void SetUp() override {
    tessel->Reset();
    for (auto e : FactoryList()) tessel->MarkLoaded(e.address, e.value);
  }
  // ProfileFilePath gives an empty string for names that would leave the data folder, as a later
  // test shows.
  std::u16string Path(std::u16string_view name) { return ProfileFilePath(files, name); }
  // Dereferences the stored bytes without checking, so it is only for files the test has just
  // created or put.
  const std::vector<std::uint8_t>& File(std::u16string_view name) { return *files.Get(Path(name)); }
  // "(none)" marks a value the store can't read, which keeps a missing text apart from an empty
  // one in comparisons.
  std::u16string Text(std::u16string_view value) {
    char16_t buf[RegistryStore::kStringChars];
    return store.GetString(value, buf) ? std::u16string(buf) : u"(none)";
  }
  // Profile p with a distinct look: settings, two macros, texts and the X-Y flag.
  void Decorate(int p) {
    // (i * 7 + 3) & 0xFF gives the 71 cells distinct values, since 7 is odd and 71 < 256. For
    // example, cell 2 holds 17, so a byte copied to the wrong place shows up.
    for (int i = 0; i < 71; ++i) tessel->MarkLoaded(B(p) + i, (i * 7 + 3) & 0xFF);
    tessel->MarkLoaded(H(p) + 0, 3);  // button 0: 3 bytes, repeat mode 1
    tessel->MarkLoaded(H(p) + 3, 0x01);
    tessel->MarkLoaded(H(p) + 8, 0x00);  // button 2: 256 bytes (byte 3 = 0x15)
    tessel->MarkLoaded(H(p) + 11, 0x15);
    // Button 0's 256-cell slot cycles 0xA0..0xAF, though its header counts only three bytes. The
    // cells 512 further on, button 2's slot, count 0..255.
    for (int c = 0; c < 256; ++c) {
      tessel->MarkLoaded(M(p) + c, 0xA0 + (c % 16));
      tessel->MarkLoaded(M(p) + 512 + c, c);
    }
    // These texts and the X-Y flag travel inside the profile file as records and a trailing word.
    store.SetString(ButtonValueName(p, 0, ButtonValue::kMacroName), u"Combo");
    store.SetString(ButtonValueName(p, 4, ButtonValue::kApplication), u"C:\\Games\\run.exe");
    store.SetString(ButtonValueName(p, 4, ButtonValue::kApplicationName), u"Run");
    store.SetDword(XyFlagName(p), 1);
  }

  VirtualClock clock;
  SimulatedHid hid;
  // Members are built in declaration order, so tessel exists before profiles, which is declared
  // later and takes a reference to it.
  std::unique_ptr<CIcTessel> tessel = std::make_unique<CIcTessel>(hid, clock);
  MemoryRegistry registry;
  RegistryStore store{registry};
  MemoryFiles files;
  RecordingMessages messages;
  ProfileFiles profiles{*tessel, store, files, messages};
  // Receives the cell addresses a load or reset writes, in order. The tests read its leading
  // entries.
  std::vector<std::uint16_t> list = std::vector<std::uint16_t>(16385);
};

TEST_F(ProfileFileTest, NamesOfProfileFiles) {
  EXPECT_TRUE(IsProfileFileName(u"Sniper.PF"));
  EXPECT_TRUE(IsProfileFileName(u"a.pf"));
  EXPECT_TRUE(IsProfileFileName(u"xxPf"));  // only the last two characters count
  // ".PF" alone has no name in front of the suffix, so it is refused.
  EXPECT_FALSE(IsProfileFileName(u".PF"));
  EXPECT_FALSE(IsProfileFileName(u"Sniper.mac"));
  EXPECT_EQ(ProfileNameFromFile(u"Sniper.PF"), u"Sniper");
  EXPECT_EQ(DataFolder(files), u"C:\\Users\\gamer\\Documents\\Halvard");
  EXPECT_EQ(Path(u"Sniper"), u"C:\\Users\\gamer\\Documents\\Halvard\\Sniper.PF");
  files.Put(Path(u"One"), {});
  files.Put(DataFolder(files) + u"\\Two.pf", {});
  files.Put(DataFolder(files) + u"\\Burst.MAC", {});
  files.Put(DataFolder(files) + u"\\Sub\\Deep.PF", {});
  // Only names ending in pf, in any case and directly inside the data folder, are listed, with the
  // suffix removed. The .MAC file and the file in Sub are left out.
  EXPECT_EQ(ListProfileNames(files).value(), (std::vector<std::u16string>{u"One", u"Two"}));
}

// Layout traced by this test: after the leading bytes, 71 cells start at offset 6 and 44 header
// bytes (11 buttons of 4) at 77. Eleven 256-byte slots follow at 121, then 33 records of 520 bytes
// at 2937, and finally the X-Y word at 20097. 121 + 2816 = 2937, 2937 + 33 * 520 = 20097, and two
// more bytes give 20099.
TEST_F(ProfileFileTest, CreatedFileIsExactlyTheLayout) {
  Decorate(0);
  ASSERT_EQ(profiles.CreateFile(0, u"Sniper"), 1);
  const auto& f = File(u"Sniper");
  ASSERT_EQ(f.size(), 20099u);
  EXPECT_EQ(f[0], 0x6D);
  EXPECT_EQ(f[1], 0xA5);
  EXPECT_EQ(f[2], 0x04);
  // Bytes 3 and 4 form the little-endian length 0x0B73 = 2931, which is 2937 - 6. The block counts
  // from offset 6 up to the first record.
  EXPECT_EQ(f[3], 0x73);
  EXPECT_EQ(f[4], 0x0B);
  for (int i = 0; i < 71; ++i) EXPECT_EQ(f[6 + i], (i * 7 + 3) & 0xFF);
  EXPECT_EQ(f[77], 3);
  EXPECT_EQ(f[80], 0x01);
  EXPECT_EQ(f[121], 0xA0);
  EXPECT_EQ(f[123], 0xA2);
  // Button 0's slot starts at 121, so 123 holds 0xA2. Byte 124 stays 0 because only the three
  // bytes its header counts are copied.
  EXPECT_EQ(f[124], 0);  // past button 0's three bytes
  EXPECT_EQ(f[121 + 512 + 255], 255);  // button 2's full slot
  // Records: button 0's macro name, button 4's application name then path.
  auto record = [&](int button, int k) {
    std::u16string s;
    // Record k of button b starts at 2937 + (3b + k) * 520, with k = 0 for the macro name, 1 for
    // the application name and 2 for the path. Each record holds 260 little-endian UTF-16 units.
    std::size_t at = 2937 + (button * 3 + k) * 520;
    // Stops at the first zero unit, or after 260 units when there is none.
    for (std::size_t c = 0; c < 260 && (f[at + 2 * c] | f[at + 2 * c + 1]) != 0; ++c)
      s += static_cast<char16_t>(f[at + 2 * c] | (f[at + 2 * c + 1] << 8));
    return s;
  };
  EXPECT_EQ(record(0, 0), u"Combo");
  EXPECT_EQ(record(4, 1), u"Run");
  EXPECT_EQ(record(4, 2), u"C:\\Games\\run.exe");
  EXPECT_EQ(record(5, 0), u"");
  // The X-Y flag 1 is stored as a little-endian word in the last two bytes.
  EXPECT_EQ(f[20097], 1);
  EXPECT_EQ(f[20098], 0);
  EXPECT_TRUE(messages.shown.empty());
}

// Three refusals in order: a name whose file exists, a file that can't be created, and a write
// that fails at once. Each shows exactly one message, and no file may remain open.
TEST_F(ProfileFileTest, CreateReportsAnExistingFileAPathAndAFailedWrite) {
  files.Put(Path(u"Taken"), {1});
  EXPECT_EQ(profiles.CreateFile(0, u"Taken"), 0);
  files.failCreate = true;
  EXPECT_EQ(profiles.CreateFile(0, u"New"), 0);
  files.failCreate = false;
  files.failWritesAfter = 0;
  EXPECT_EQ(profiles.CreateFile(0, u"New2"), 0);
  ASSERT_EQ(messages.shown.size(), 3u);
  EXPECT_EQ(messages.shown[0].text, u"Macro exist!");
  EXPECT_EQ(messages.shown[1].text, u"FAILURE: Can't find the file path: " + Path(u"New"));
  EXPECT_EQ(messages.shown[2].text, u"FAILURE: 201, failed to write!?");
  EXPECT_EQ(files.OpenFiles(), 0);
}

TEST_F(ProfileFileTest, AFileFromProfileZeroLoadsIntoProfileThreeAtItsOwnBases) {
  Decorate(0);
  ASSERT_EQ(profiles.CreateFile(0, u"Sniper"), 1);
  store.SetString(ButtonValueName(3, 7, ButtonValue::kMacroName), u"Stale");
  auto n = profiles.LoadIntoProfile(3, u"Sniper", false, list);
  ASSERT_TRUE(n);
  // 71 + 44 cells, plus 3 for button 0's slot and 256 for button 2's, gives 374 entries. Empty
  // slots add nothing.
  EXPECT_EQ(*n, 71u + 44u + 3u + 256u);
  // The loaded cells land at profile 3's own addresses, 512, 900 and 9472 onward, not at the
  // places they came from.
  for (int i = 0; i < 71; ++i) EXPECT_EQ(tessel->Value(512 + i), (i * 7 + 3) & 0xFF);
  EXPECT_EQ(tessel->Value(900), 3);
  EXPECT_EQ(tessel->Value(900 + 11), 0x15);
  EXPECT_EQ(tessel->Value(9472 + 2), 0xA2);
  EXPECT_EQ(tessel->Value(9472 + 512 + 200), 200);
  // The write list in order: settings, headers, slots.
  EXPECT_EQ(list[0], 512);
  EXPECT_EQ(list[71], 900);
  // Button 0's three slot cells take list entries 115..117, so button 2's slot, 512 cells on,
  // begins at entry 118.
  EXPECT_EQ(list[115], 9472);
  EXPECT_EQ(list[118], 9472 + 512);
  // Cells whose value changed are pending; equal confirmed cells are not.
  EXPECT_TRUE(tessel->IsDirty(512));
  EXPECT_FALSE(tessel->IsDirty(900 + 4));  // header 0 of button 1 was 0 and stays 0
  // Registry texts moved with the profile; empty records deleted what was there.
  EXPECT_EQ(Text(ButtonValueName(3, 0, ButtonValue::kMacroName)), u"Combo");
  EXPECT_EQ(Text(ButtonValueName(3, 4, ButtonValue::kApplication)), u"C:\\Games\\run.exe");
  // "Stale" is gone because the file's record for button 7's macro name was empty.
  EXPECT_EQ(Text(ButtonValueName(3, 7, ButtonValue::kMacroName)), u"(none)");
  EXPECT_EQ(store.GetDword(XyFlagName(3)), 1);
  // Profile 0 is untouched.
  EXPECT_FALSE(tessel->IsDirty(B(0)));
}

// Profile 1 was never decorated, so its file carries an X-Y word of 0. Loading it deletes profile
// 2's flag instead of storing 0, and the read reports -1.
TEST_F(ProfileFileTest, AZeroXyWordDeletesTheFlag) {
  ASSERT_EQ(profiles.CreateFile(1, u"Plain"), 1);
  store.SetDword(XyFlagName(2), 1);
  ASSERT_TRUE(profiles.LoadIntoProfile(2, u"Plain", false, list));
  EXPECT_EQ(store.GetDword(XyFlagName(2)), -1);
  EXPECT_FALSE(XyFlagSet(store.GetDword(XyFlagName(2))));
}

TEST_F(ProfileFileTest, WithNameTheNameCellsJoinTheListAndABadCountBecomesZero) {
  ASSERT_EQ(profiles.CreateFile(1, u"Named"), 1);
  WriteProfileName(*tessel, 1, u"Named");
  auto n = profiles.LoadIntoProfile(1, u"Named", true, list);
  ASSERT_TRUE(n);
  // With names included, 64 cells from N(1) follow the 115 leading entries. No slot cells appear,
  // because profile 1's headers count nothing.
  EXPECT_EQ(*n, 71u + 44u + 64u);
  EXPECT_EQ(list[115], N(1));
  EXPECT_EQ(list[115 + 63], N(1) + 63);
  tessel->MarkLoaded(N(1), 40);
  ASSERT_TRUE(profiles.LoadIntoProfile(1, u"Named", true, list));
  EXPECT_EQ(tessel->Value(N(1)), 0);
  EXPECT_TRUE(tessel->IsDirty(N(1)));
}

TEST_F(ProfileFileTest, FilesThatAreNotProfileFilesChangeNothing) {
  Decorate(0);
  ASSERT_EQ(profiles.CreateFile(0, u"Good"), 1);
  auto good = File(u"Good");
  // Captures every cell's value and dirty flag, so that after all five refusals one sweep can show
  // nothing changed.
  auto snapshot = tessel->Shadow();
  auto unchanged = [&] {
    for (int a = 0; a < kEepromSize; ++a)
      if (tessel->Value(a) != snapshot[a].value || tessel->IsDirty(a) != (snapshot[a].dirty == 1)) return false;
    return Text(ButtonValueName(2, 0, ButtonValue::kMacroName)) == u"(none)";
  };
  EXPECT_FALSE(profiles.LoadIntoProfile(2, u"Missing", false, list));
  // The leading bytes match, but the file is far shorter than any block.
  files.Put(Path(u"Short"), {0x6D, 0xA5, 0x04, 0x73});
  EXPECT_FALSE(profiles.LoadIntoProfile(2, u"Short", false, list));
  auto bad = good;
  // Changing one of the fixed leading bytes makes the file foreign.
  bad[2] = 0x05;
  files.Put(Path(u"Magic"), bad);
  EXPECT_FALSE(profiles.LoadIntoProfile(2, u"Magic", false, list));
  // Only 1000 bytes, less than the block its own length field claims.
  auto truncated = std::vector<std::uint8_t>(good.begin(), good.begin() + 1000);
  files.Put(Path(u"Cut"), truncated);
  EXPECT_FALSE(profiles.LoadIntoProfile(2, u"Cut", false, list));
  auto tiny = good;
  tiny[3] = 100;  // a block too short to hold the settings and headers
  tiny[4] = 0;
  files.Put(Path(u"Tiny"), tiny);
  EXPECT_FALSE(profiles.LoadIntoProfile(2, u"Tiny", false, list));
  EXPECT_TRUE(unchanged());
  // Each refusal says why: the missing file by its path, the others as not profile files.
  ASSERT_EQ(messages.shown.size(), 5u);
  EXPECT_EQ(messages.shown[0].text, u"FAILURE: Can't find the file path: " + Path(u"Missing"));
  // The four format refusals all carry the number kMsgBadFileFormat rather than a path.
  for (int i = 1; i < 5; ++i) EXPECT_EQ(messages.shown[static_cast<std::size_t>(i)].number, kMsgBadFileFormat);
  // A name from the mouse that leads out of the folder is never opened.
  files.Put(DataFolder(files) + u"\\..\\Out.PF", good);
  // ..\Out would resolve outside the data folder, so the load fails even though that file exists.
  EXPECT_FALSE(profiles.LoadIntoProfile(2, u"..\\Out", false, list));
  // A drive-relative name gets no path at all.
  EXPECT_EQ(ProfileFilePath(files, u"C:Out"), u"");
}

TEST_F(ProfileFileTest, LyingLengthsNeverPassASlotOrTheBlockRead) {
  Decorate(0);
  ASSERT_EQ(profiles.CreateFile(0, u"Liar"), 1);
  auto f = File(u"Liar");
  // A header's first byte 0xFF and its fourth byte's high nibble F claim 0xFFF = 4095 bytes. The
  // load still takes at most 256 per button, giving 71 + 44 + 11 * 256 = 2931 entries.
  for (int b = 0; b < 11; ++b) {  // every header claims 4095 bytes
    f[77 + 4 * b] = 0xFF;
    f[77 + 4 * b + 3] = 0xF1;
  }
  files.Put(Path(u"Liar"), f);
  auto n = profiles.LoadIntoProfile(4, u"Liar", false, list);
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, 71u + 44u + 11u * 256u);
  for (std::size_t i = 0; i < *n; ++i) {
    int a = list[i];
    // Every listed address must fall inside the 71 cells from B(4), the 44 from H(4) or the 2816
    // from M(4).
    bool inside = (a >= B(4) && a <= B(4) + 70) || (a >= H(4) && a < H(4) + 44) || (a >= M(4) && a < M(4) + 2816);
    ASSERT_TRUE(inside) << a;
  }
  EXPECT_FALSE(tessel->IsDirty(N(4)));  // the slots end where the names begin

  // A block that says it is shorter: slots stop where the block stops.
  f[3] = 200;
  f[4] = 0;
  files.Put(Path(u"Short"), f);
  n = profiles.LoadIntoProfile(1, u"Short", false, list);
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, 71u + 44u + (200u - 115u));
}

// Saving rewrites the file named by the profile's name cells. The changed cells and texts go in,
// but a button's header and slot are replaced only when assigned flags it, and each flag used is
// cleared.
TEST_F(ProfileFileTest, SaveWritesSettingsTextsAndOnlyTheNewlyAssignedMacros) {
  Decorate(2);
  WriteProfileName(*tessel, 2, u"Raid");
  ASSERT_EQ(profiles.CreateFile(2, u"Raid"), 1);
  // Change settings, a macro of button 0 (assigned) and of button 2 (not assigned).
  tessel->SetCell(B(2) + 1, 99);
  tessel->SetCell(H(2) + 0, 5);
  tessel->SetCell(M(2) + 4, 0x77);
  tessel->SetCell(H(2) + 8, 9);
  tessel->SetCell(M(2) + 512, 0x66);
  store.SetString(ButtonValueName(2, 1, ButtonValue::kMacroName), u"New");
  std::array<bool, kButtonCount> assigned{};
  assigned[0] = true;
  ASSERT_EQ(profiles.SaveIntoFile(2, assigned), 1);
  EXPECT_FALSE(assigned[0]);
  const auto& f = File(u"Raid");
  ASSERT_EQ(f.size(), 20099u);
  EXPECT_EQ(f[6 + 1], 99);
  EXPECT_EQ(f[77], 5);
  EXPECT_EQ(f[121 + 4], 0x77);
  EXPECT_EQ(f[77 + 8], 0);      // button 2's header kept from the file
  EXPECT_EQ(f[121 + 512], 0);   // and its slot
  // Button 1's macro-name record takes the new registry text even though button 1 was not
  // assigned.
  std::size_t at = 2937 + (1 * 3 + 0) * 520;
  EXPECT_EQ(f[at], 'N');
}

// Nothing is written and no message appears in three cases: the name is Default, the named file is
// missing, or the file is not a profile file. Only a failed write of a real profile file reports,
// with message number 9 and no file left open.
TEST_F(ProfileFileTest, SaveSkipsDefaultMissingAndForeignFilesAndReportsAFailedWrite) {
  std::array<bool, kButtonCount> assigned{};
  assigned[3] = true;
  EXPECT_EQ(profiles.SaveIntoFile(0, assigned), 0);  // "Default": no file at all
  EXPECT_TRUE(files.files.empty());
  EXPECT_TRUE(assigned[3]);
  WriteProfileName(*tessel, 0, u"Gone");
  EXPECT_EQ(profiles.SaveIntoFile(0, assigned), 0);
  EXPECT_TRUE(files.files.empty());
  files.Put(Path(u"Gone"), {1, 2, 3, 4});
  EXPECT_EQ(profiles.SaveIntoFile(0, assigned), 0);
  EXPECT_EQ(File(u"Gone"), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_TRUE(messages.shown.empty());

  ASSERT_EQ(profiles.CreateFile(0, u"Gone2"), 1);
  WriteProfileName(*tessel, 0, u"Gone2");
  files.failWritesAfter = 0;
  EXPECT_EQ(profiles.SaveIntoFile(0, assigned), 0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].number, 9);
  EXPECT_EQ(files.OpenFiles(), 0);
}

TEST_F(ProfileFileTest, ResetDeletesTheProfilesValuesAndListsPendingFactoryCells) {
  Decorate(1);
  std::vector<std::uint16_t> out(200);
  // Without a connected device the reset refuses and shows one message.
  EXPECT_FALSE(profiles.ResetToFactory(1, false, out));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, u"No Gamer Mouse Connected!");
  Decorate(0);
  auto n = profiles.ResetToFactory(1, true, out);
  ASSERT_TRUE(n);
  EXPECT_GT(*n, 60u);
  // The list starts at profile 1's first cell. The reset also removes only profile 1's texts and
  // X-Y flag.
  EXPECT_EQ(out[0], B(1));
  EXPECT_EQ(Text(ButtonValueName(1, 0, ButtonValue::kMacroName)), u"(none)");
  EXPECT_EQ(store.GetDword(XyFlagName(1)), -1);
  EXPECT_EQ(Text(ButtonValueName(0, 0, ButtonValue::kMacroName)), u"Combo");  // another profile's
  // Factory values replace the decorated ones: 16 instead of 10 at B(1)+1, and 0 instead of 0x15
  // at H(1)+11.
  EXPECT_EQ(tessel->Value(B(1) + 1), 16);
  EXPECT_EQ(tessel->Value(H(1) + 11), 0);
}

TEST_F(ProfileFileTest, ProfilesSharingAName) {
  WriteProfileName(*tessel, 1, u"Team");
  WriteProfileName(*tessel, 3, u"Team");
  WriteProfileName(*tessel, 4, u"Teams");
  // Names are compared whole, so "Teams" does not match "Team".
  EXPECT_EQ(profiles.ProfilesSharingName(1), (std::vector<int>{3}));
  EXPECT_EQ(profiles.ProfilesSharingName(0), (std::vector<int>{2}));  // both "Default"
  // With a zero in its first name cell, profile 2 no longer matches profile 0 or any other.
  tessel->MarkLoaded(N(2), 0);
  EXPECT_EQ(profiles.ProfilesSharingName(2), (std::vector<int>{}));
}

}  // namespace
}  // namespace halvard
