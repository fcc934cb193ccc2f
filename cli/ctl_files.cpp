// export and import (profile files, byte for byte the window's), backup and restore (mouse images).
#include <algorithm>
#include <ostream>
#include <system_error>

#include "cli/ctl_internal.h"
#include "device/memory_map.h"
#include "device/simulated_mouse.h"
#include "platform/file_seam.h"
#include "platform/message_service.h"
#include "profile/active_profile.h"
#include "store/profile_file.h"

namespace halvard::ctl {

namespace fs = std::filesystem;

namespace {

// The profile file code works on the data folder of a file seam; the one file a command reads or
// writes is staged there under a fixed name.
constexpr std::u16string_view kStagedProfile = u"staged";
// A profile file's header can name a device block of up to 65535 bytes; anything after its texts
// and flag is never read.
constexpr std::size_t kMaxProfileFileBytes = kProfileHeaderSize + 0xFFFF + kFileFlagOffset - kFileRecordsOffset + 2;

// Keeps the text of the last message ProfileFiles shows instead of displaying it, so Export and
// Import can append it to their own failure message. Each shown message replaces the one before. A
// number outside the message table is ignored and leaves the earlier text as it was.
class QuietMessages : public MessageService {
 public:
  void ShowMessage(int number, std::u16string_view extra = {}) override {
    if (number >= 0 && number < kMessageCount) text = Text(kDefaultMessageTexts[number]) + Text(extra);
  }
  std::string text;
};

// Joins the parts in the order given and keeps duplicates; callers that need each cell once sort
// and deduplicate afterwards, as UsedCells does.
std::vector<std::uint16_t> Concat(std::initializer_list<std::vector<std::uint16_t>> parts) {
  std::vector<std::uint16_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The macro cells depend on header values that `cell` returns, so the caller must already hold
// every profile's header cells. The sort and unique steps leave each address once, in ascending
// order, even where the global, profile, header and macro lists overlap.
std::vector<std::uint16_t> UsedCells(const std::function<int(int)>& cell) {
  std::vector<std::uint16_t> all = GlobalCells();
  for (int p = 0; p < kProfileCount; ++p) all = Concat({all, ProfileCells(p), HeaderCells(p)});
  for (int p = 0; p < kProfileCount; ++p) all = Concat({all, MacroCells(cell, p)});
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

// Shows only the low eight bits as two uppercase hex digits. For example, 171 gives "0xAB", and
// 0x1AB also gives "0xAB" because the higher bits are masked away.
std::string Byte(int v) {
  static const char* digits = "0123456789ABCDEF";
  return std::string("0x") + digits[(v >> 4) & 15] + digits[v & 15];
}

// The error_code overload does not throw. When the check itself fails, it returns false, so the
// path counts as absent and the caller goes on to write.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace

// Prints the JSON result before TransferFailed reports the error and before the note. The return
// code is the one TransferFailed chooses.
int Ctl::WriteFailed(const TransferResult& written, std::size_t pending) {
  if (opt_.json) Print({{"cellsWritten", written.done}, {"failedCell", written.failedCell}, {"applied", false}});
  const int rc = TransferFailed(written, "writing");
  Note(std::to_string(written.done) + " of " + std::to_string(pending) +
       " cells were written, nothing applied; run the same command again to finish");
  return rc;
}

int Ctl::ApplyFailed(std::size_t written) {
  if (opt_.json) Print({{"cellsWritten", written}, {"applied", false}});
  return Fail(kExitTransfer, std::to_string(written) + " cells were written, but the mouse did not take the apply " +
                                 "command; run the same command again");
}

// The file is checked before the mouse is opened, so a refused overwrite never touches the mouse.
// The profile file is built completely in memory and only then copied to disk.
int Ctl::Export(int p, const std::string& file, bool force) {
  const fs::path path = PathOf(file);
  if (Exists(path) && !force) return Fail(kExitFile, file + " exists; --force replaces it");
  if (!SettingsReadable()) return Fail(kExitFile, sys_.settingsPlace + " cannot be read");
  int code = 0;
  auto link = OpenMouse(&code);
  if (link == nullptr) return code;
  CIcTessel& t = link->tessel();
  // The profile and header cells are read first because MacroCells takes the macro lengths from
  // header values that are now in the tessel.
  if ((code = ReadOrFail(*link, Concat({ProfileCells(p), HeaderCells(p)}), "export")) != 0) return code;
  if ((code = ReadOrFail(*link, MacroCells([&](int a) { return t.Value(a); }, p), "export macros")) != 0) return code;

  MemoryFiles stage;
  QuietMessages messages;
  ProfileFiles profiles(t, store_, stage, messages);
  // CreateFile builds the file only inside the in-memory stage, under the fixed staged name. Any
  // result other than 1 leaves `bytes` null, and the failure message carries whatever text
  // ProfileFiles showed.
  const std::vector<std::uint8_t>* bytes =
      profiles.CreateFile(p, kStagedProfile) == 1 ? stage.Get(ProfileFilePath(stage, kStagedProfile)) : nullptr;
  if (bytes == nullptr) return Fail(kExitFailure, "the profile file could not be made: " + messages.text);
  // WriteWholeFile writes through a temporary file and renames it, so a failed write leaves an
  // existing file at `path` unchanged.
  if (!WriteWholeFile(path, *bytes)) return Fail(kExitFile, file + " cannot be written");
  const std::string name = Text(profiles.ProfileName(p));
  if (opt_.json)
    Print({{"profile", p + 1}, {"name", name}, {"file", file}, {"bytes", bytes->size()}});
  else
    sys_.out << "profile " << p + 1 << " \"" << name << "\" written to " << file << " (" << bytes->size()
             << " bytes)\n";
  return kExitOk;
}

// The file is read, capped at the largest possible profile file, and its format is checked before
// anything on the mouse is touched. A file that fails this check leaves the mouse alone.
int Ctl::Import(int p, const std::string& file, bool keepName) {
  const fs::path path = PathOf(file);
  const auto bytes = ReadWholeFile(path, kMaxProfileFileBytes);
  if (!bytes) return Fail(kExitFile, file + " cannot be read");
  MemoryFiles stage;
  stage.Put(ProfileFilePath(stage, kStagedProfile), *bytes);
  if (!IsLoadableProfileFile(stage, ProfileFilePath(stage, kStagedProfile)))
    return Fail(kExitFile, file + ": " + Text(kDefaultMessageTexts[kMsgBadFileFormat]) + " (not a profile file)");
  // The profile name is taken from the file's stem. A stem that is not valid UTF-8 gives an empty
  // name, and a stem longer than kNameMaxChars UTF-16 units keeps only its first kNameMaxChars.
  std::u16string name = Wide(Shown(path.stem())).value_or(u"");
  if (name.size() > static_cast<std::size_t>(kNameMaxChars)) name.resize(kNameMaxChars);
  if (!keepName && name.empty()) return Fail(kExitValue, file + ": no profile name in the file's name; use --keep-name");
  if (!SettingsReadable()) return Fail(kExitFile, sys_.settingsPlace + " cannot be read; nothing was changed");

  int code = 0;
  auto link = OpenMouse(&code);
  if (link == nullptr) return code;
  // The writer's right is taken only after the file has passed its checks and the mouse is open.
  // WriteRight's destructor releases it on every return from here on.
  WriteRight right(sys_.guard);
  if ((code = TakeWriteRight(right)) != 0) return code;
  CIcTessel& t = link->tessel();
  if ((code = ReadOrFail(*link, Concat({ProfileCells(p), HeaderCells(p)}), "import")) != 0) return code;

  // As the profile list does: the profile takes the file's name, then the file.
  if (!keepName) WriteProfileName(t, p, name);
  QuietMessages messages;
  ProfileFiles profiles(t, store_, stage, messages);
  // LoadIntoProfile fills `list` with the cells it touched and returns how many there are. An
  // empty result means failure, and its message is then in `messages.text`.
  std::vector<std::uint16_t> list(kLoadListMax);
  auto n = profiles.LoadIntoProfile(p, kStagedProfile, !keepName, list);
  if (!n) return Fail(kExitFile, file + ": " + messages.text);
  // Macro bytes the mouse already holds need no write: read them, then load the file again.
  std::vector<std::uint16_t> unread;
  for (std::size_t k = 0; k < *n; ++k)
    if (!t.IsValid(list[k])) unread.push_back(list[k]);
  if (!unread.empty()) {
    if ((code = ReadOrFail(*link, unread, "import")) != 0) return code;
    n = profiles.LoadIntoProfile(p, kStagedProfile, !keepName, list);
    if (!n) return Fail(kExitFile, file + ": " + messages.text);
  }
  std::vector<std::uint16_t> pending;
  // Only cells the load changed are collected, each once and in the order first seen.
  // OrderForWriting then rearranges them so that macro bytes go first and the active profile goes
  // last.
  for (std::size_t k = 0; k < *n; ++k)
    if (t.IsDirty(list[k]) && std::find(pending.begin(), pending.end(), list[k]) == pending.end())
      pending.push_back(list[k]);
  OrderForWriting(pending);
  ProgressBar bar(sys_.err, sys_.progress, "import");
  const TransferResult written = link->Write(pending, bar.Fn());
  if (!written.ok) return WriteFailed(written, pending.size());
  if (!link->Apply()) return ApplyFailed(written.done);
  const std::string shownName = Text(profiles.ProfileName(p));
  if (opt_.json)
    Print({{"profile", p + 1}, {"name", shownName}, {"file", file}, {"cellsWritten", written.done}, {"applied", true}});
  else
    sys_.out << file << " loaded into profile " << p + 1 << " \"" << shownName << "\": " << written.done
             << (written.done == 1 ? " cell" : " cells") << " written, applied\n";
  return kExitOk;
}

// The headers of all profiles are read before UsedCells, because UsedCells derives each profile's
// macro cells from those header values.
int Ctl::Backup(const std::string& file, bool force) {
  const fs::path path = PathOf(file);
  if (Exists(path) && !force) return Fail(kExitFile, file + " exists; --force replaces it");
  int code = 0;
  auto link = OpenMouse(&code);
  if (link == nullptr) return code;
  CIcTessel& t = link->tessel();
  std::vector<std::uint16_t> headers;
  for (int p = 0; p < kProfileCount; ++p) headers = Concat({headers, HeaderCells(p)});
  if ((code = ReadOrFail(*link, headers, "")) != 0) return code;
  std::vector<std::uint16_t> rest = UsedCells([&](int a) { return t.Value(a); });
  // Cells that are already valid, such as the headers just read, are dropped so they are not read
  // a second time. The two identity cells are then put at the front of the list.
  rest.erase(std::remove_if(rest.begin(), rest.end(), [&](std::uint16_t a) { return t.IsValid(a); }), rest.end());
  rest = Concat({{kCellIdentity1, kCellIdentity2}, rest});
  if ((code = ReadOrFail(*link, rest, "backup")) != 0) return code;
  const int revision = link->Revision();

  SimulatedMouse image(nullptr, static_cast<std::uint16_t>(t.deviceType()));
  std::size_t cells = 0;
  // The image covers every EEPROM address. Cells that were never read are stored as 0, and `cells`
  // counts only the ones actually read from the mouse.
  for (int a = 0; a < kEepromSize; ++a) {
    image.SetCell(a, static_cast<std::uint8_t>(t.IsValid(a) ? t.Value(a) : 0));
    cells += t.IsValid(a) ? 1 : 0;
  }
  // A negative revision is stored as 0, because the image keeps a single unsigned byte.
  image.SetRevision(static_cast<std::uint8_t>(std::max(revision, 0)));
  const std::vector<std::uint8_t> bytes = image.EncodeImage();
  if (!WriteWholeFile(path, bytes)) return Fail(kExitFile, file + " cannot be written");
  if (opt_.json)
    Print({{"device", opt_.device}, {"file", file}, {"cells", cells}});
  else
    sys_.out << "mouse " << opt_.device << ": " << cells << " cells saved in " << file << "\n";
  return kExitOk;
}

// The image must decode, carry the identity bytes in its identity cells, and match the open
// mouse's device type before the writer's right is taken or any cell is read.
int Ctl::Restore(const std::string& file, bool dryRun) {
  const auto bytes = ReadWholeFile(PathOf(file), kMouseImageSize);
  SimulatedMouse image;
  if (!bytes || !image.DecodeImage(*bytes)) return Fail(kExitFile, file + " is not a mouse image");
  // The expected second identity byte depends on the image's version. An image whose version is
  // kDeviceType2002 needs kIdentityByte2Type2002, and any other version needs
  // kIdentityByte2Type2001.
  const int identity = image.Version() == kDeviceType2002 ? kIdentityByte2Type2002 : kIdentityByte2Type2001;
  if (image.Cell(kCellIdentity1) != kIdentityByte1 || image.Cell(kCellIdentity2) != identity)
    return Fail(kExitFile, file + " holds no identity of the mouse (cells 186 and 187)");

  int code = 0;
  auto link = OpenMouse(&code);
  if (link == nullptr) return code;
  CIcTessel& t = link->tessel();
  if (image.Version() != t.deviceType()) {
    char text[64];
    std::snprintf(text, sizeof text, "of device type 0x%04X; this mouse is 0x%04X", image.Version(),
                  static_cast<unsigned>(t.deviceType()));
    return Fail(kExitFile, file + " is an image " + text + "; nothing was written");
  }
  WriteRight right(sys_.guard);
  // A dry run writes nothing and so never takes the right. The WriteRight destructor releases only
  // a right it actually holds.
  if (!dryRun && (code = TakeWriteRight(right)) != 0) return code;
  // The cell list follows the image's own headers, so its macro cells are the ones the backup
  // recorded. Those same cells are then read from the mouse and compared.
  const std::vector<std::uint16_t> used = UsedCells([&](int a) { return image.Cell(a); });
  if ((code = ReadOrFail(*link, used, "restore")) != 0) return code;

  std::vector<std::uint16_t> differ;
  for (auto a : used)
    if (t.Value(a) != image.Cell(a)) differ.push_back(a);
  Json list = Json::array();
  for (auto a : differ)
    list.push_back({{"cell", a}, {"what", CellName(a)}, {"mouse", t.Value(a)}, {"image", image.Cell(a)}});
  if (dryRun) {
    if (opt_.json) {
      Print({{"differences", list}});
    } else {
      for (auto a : differ)
        sys_.out << CellName(a) << ": mouse " << Byte(t.Value(a)) << ", backup " << Byte(image.Cell(a)) << "\n";
      // A dry run exits with kExitOk whether or not any cells differ.
      sys_.out << differ.size() << " of " << used.size() << " cells differ" << (differ.empty() ? "" : "; nothing written")
               << "\n";
    }
    return kExitOk;
  }

  // Only the cells that differ are put into the tessel and written, in the same order Import uses.
  for (auto a : differ) t.SetCell(a, image.Cell(a));
  std::vector<std::uint16_t> pending = differ;
  OrderForWriting(pending);
  ProgressBar bar(sys_.err, sys_.progress, "restore");
  const TransferResult written = link->Write(pending, bar.Fn());
  if (!written.ok) return WriteFailed(written, pending.size());
  if (!link->Apply()) return ApplyFailed(written.done);
  // The profile is selected only when the active-profile cell was among the cells written and
  // SelectProfileCell does not return a negative value.
  if (std::find(differ.begin(), differ.end(), kCellActiveProfile) != differ.end()) {
    const int active = image.Cell(kCellActiveProfile);
    if (SelectProfileCell(active, ActiveProfileOf(active)) >= 0) link->SelectProfile(ActiveProfileOf(active));
  }
  // Every written cell read back.
  std::vector<std::uint16_t> mismatched;
  // The read-back replaces the tessel's values with what the mouse now holds, so the loop below
  // compares the mouse against the image. When `pending` is empty, nothing is read and the text
  // output omits "read back".
  const TransferResult check = link->Read(pending);
  if (!check.ok) {
    if (opt_.json) Print({{"cellsWritten", written.done}, {"applied", true}, {"readBack", false}});
    const int rc = TransferFailed(check, "reading back");
    Note(std::to_string(written.done) + " cells were written and applied, but not read back");
    return rc;
  }
  for (auto a : pending)
    if (t.Value(a) != image.Cell(a)) mismatched.push_back(a);
  if (opt_.json) {
    Json bad = Json::array();
    for (auto a : mismatched) bad.push_back({{"cell", a}, {"what", CellName(a)}, {"mouse", t.Value(a)}, {"image", image.Cell(a)}});
    Print({{"cellsWritten", written.done}, {"applied", true}, {"differences", list}, {"readBackDiffers", bad}});
  } else {
    sys_.out << differ.size() << " of " << used.size() << " cells differed; " << written.done << " written"
             << ", applied" << (pending.empty() ? "" : ", read back") << "\n";
  }
  for (auto a : mismatched)
    Note("after the restore " + CellName(a) + " reads " + Byte(t.Value(a)) + ", the backup holds " + Byte(image.Cell(a)));
  // Any cell that still disagrees after the read-back makes the command exit with kExitTransfer,
  // even though the write and the apply both succeeded.
  return mismatched.empty() ? kExitOk : kExitTransfer;
}

}  // namespace halvard::ctl
