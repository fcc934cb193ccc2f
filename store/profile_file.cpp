/*
 * Moves one profile between the device shadow, the registry store and a .PF file in the data
 * folder. DeviceBlock, TextRecords and XyFlag lay out the bytes. CreateFile writes them whole, and
 * SaveIntoFile writes them in part over an existing file. LoadIntoProfile checks the header and
 * device block with ReadDeviceBlock before it changes anything. It then replaces the registry
 * texts and flag, sets the shadow cells and lists their addresses for the caller to write.
 * OpenFile wraps each handle so that every early return closes it.
 */
#include "store/profile_file.h"

#include <algorithm>

#include "platform/text.h"
#include "store/value_names.h"

namespace halvard {
// Closes a file on every way out.
class OpenFile {
 public:
  // A failed open leaves h_ at kNoFile, so callers check ok() before any read or write.
  OpenFile(FileSeam& files, std::u16string_view path, FileMode mode) : files_(files), h_(files.Open(path, mode)) {}
  ~OpenFile() {
    if (h_ != kNoFile) files_.Close(h_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  bool ok() const { return h_ != kNoFile; }
  // False when either the seek or the write fails.
  bool WriteAt(std::size_t offset, const void* data, std::size_t n) {
    return files_.Seek(h_, offset) && files_.Write(h_, data, n);
  }
  // Returns 0 when the seek fails; otherwise it returns the count ReadFully gives, which may be
  // short near the end of the file.
  std::size_t ReadAt(std::size_t offset, void* data, std::size_t n) {
    return files_.Seek(h_, offset) ? ReadFully(data, n) : 0;
  }
  std::size_t ReadFully(void* data, std::size_t n) { return files_.ReadFully(h_, data, n); }

 private:
  FileSeam& files_;
  FileHandle h_;
};

namespace {

// TextRecords writes and LoadIntoProfile reads each button's three records in this order, so
// reordering it moves every record in existing files.
constexpr ButtonValue kRecordOrder[kRecordsPerButton] = {ButtonValue::kMacroName, ButtonValue::kApplicationName,
                                                          ButtonValue::kApplication};

bool ValidProfile(int p) { return p >= 0 && p < kProfileCount; }

// The header and the device block behind it, or nothing when the file is not a profile file: a
// wrong magic, or a block too short for the settings and headers or cut off before its length.
std::optional<std::vector<std::uint8_t>> ReadDeviceBlock(OpenFile& f) {
  std::uint8_t header[kProfileHeaderSize];
  if (f.ReadFully(header, kProfileHeaderSize) != kProfileHeaderSize || !std::equal(header, header + 3, kProfileMagic))
    return std::nullopt;
  // The length is little-endian in bytes 3 and 4: 0x73 and 0x0B give 2931, the full block. At
  // least 115 bytes are needed, the settings and headers. Slots may be cut short, and up to 65535
  // bytes can be asked for.
  const std::size_t length = header[3] | (header[4] << 8);
  if (length < kFileSlotsOffset - kProfileHeaderSize) return std::nullopt;
  std::vector<std::uint8_t> block(length);
  // On success the file position sits right after the block, which is where LoadIntoProfile reads
  // the records next.
  if (f.ReadFully(block.data(), length) != length) return std::nullopt;
  return block;
}

}  // namespace

std::u16string DataFolder(FileSeam& files) { return files.DocumentsFolder() + u"\\" + std::u16string(kDataFolderName); }

// Only the last two characters are compared, so "Good.PF" and "a.pf" qualify, while ".pf" is too
// short.
bool IsProfileFileName(std::u16string_view fileName) {
  if (fileName.size() <= 3) return false;
  return AsciiLower(fileName.substr(fileName.size() - 2)) == u"pf";
}

std::u16string ProfileNameFromFile(std::u16string_view fileName) {
  // Drops the three characters of the extension: "Good.PF" gives "Good".
  return std::u16string(fileName.substr(0, fileName.size() >= 3 ? fileName.size() - 3 : 0));
}

std::u16string ProfileFilePath(FileSeam& files, std::u16string_view profileName) {
  // Names come from the mouse's name cells too: none may lead out of the data folder.
  if (profileName.find_first_of(u"\\/:") != std::u16string_view::npos) return {};
  return DataFolder(files) + u"\\" + std::u16string(profileName) + std::u16string(kProfileExtension);
}

bool IsLoadableProfileFile(FileSeam& files, std::u16string_view path) {
  OpenFile f(files, path, FileMode::kRead);
  // A block shorter than its stated length fails here too.
  return f.ok() && ReadDeviceBlock(f).has_value();
}

std::optional<std::vector<std::u16string>> ListProfileNames(FileSeam& files) {
  auto listed = files.ListFiles(DataFolder(files));
  // Nothing when the folder cannot be listed, as opposed to an empty list for an empty folder.
  if (!listed) return std::nullopt;
  std::vector<std::u16string> names;
  for (const auto& f : *listed)
    if (IsProfileFileName(f)) names.push_back(ProfileNameFromFile(f));
  return names;
}

std::u16string ProfileFiles::ProfileName(int p) const {
  char16_t name[kNameMaxChars + 1];
  // Empty whenever ReadProfileName reports no name.
  return ReadProfileName(tessel_, p, name) ? std::u16string(name) : std::u16string();
}

// Slot bytes past the macro's length are zero; a length above a slot is cut to the slot.
std::array<std::uint8_t, kSlotSize> ProfileFiles::Slot(int p, int button) const {
  // Zero-filled first, so the bytes past the macro's length are 0 in the file.
  std::array<std::uint8_t, kSlotSize> slot{};
  int header = H(p) + kHeaderCellsPerButton * button;
  // Byte 3's high nibble is the length's high part: bytes 0x10 and 0x20 give 16 + 2 * 256 = 528,
  // which is then cut to kSlotSize.
  int n = std::min(MacroLength(static_cast<std::uint8_t>(tessel_.Value(header)),
                               static_cast<std::uint8_t>(tessel_.Value(header + 3))),
                   kSlotSize);
  for (int c = 0; c < n; ++c) slot[c] = static_cast<std::uint8_t>(tessel_.Value(M(p) + kSlotSize * button + c));
  return slot;
}

// Header (reserved byte 0) and the device block of p: 71 settings cells, 44 header cells, slots.
std::vector<std::uint8_t> ProfileFiles::DeviceBlock(int p) const {
  // 6 header bytes plus 2931 block bytes make 2937 in all; byte 5 stays 0.
  std::vector<std::uint8_t> out(kProfileHeaderSize + kDeviceBlockLength, 0);
  out[0] = kProfileMagic[0];
  out[1] = kProfileMagic[1];
  out[2] = kProfileMagic[2];
  out[3] = kDeviceBlockLength & 0xFF;
  out[4] = kDeviceBlockLength >> 8;
  // Settings cells B(p)+0 to +70 go to file offsets 6 to 76 and headers go to 77 to 120. The
  // eleven slots start at 121, each kSlotSize bytes long.
  for (std::size_t i = 0; i < kFileSettingsCells; ++i)
    out[kFileSettingsOffset + i] = static_cast<std::uint8_t>(tessel_.Value(B(p) + static_cast<int>(i)));
  for (int i = 0; i < kHeaderBlockSize; ++i)
    out[kFileHeadersOffset + i] = static_cast<std::uint8_t>(tessel_.Value(H(p) + i));
  for (int b = 0; b < kButtonCount; ++b) {
    auto slot = Slot(p, b);
    std::copy(slot.begin(), slot.end(), out.begin() + kFileSlotsOffset + kSlotSize * b);
  }
  return out;
}

// The 33 records in button order: macro name, application name, application path.
std::vector<std::uint8_t> ProfileFiles::TextRecords(int p) {
  // Eleven buttons times three records of 520 bytes make 17160 bytes, ending at the flag offset
  // 20097.
  std::vector<std::uint8_t> out(kButtonCount * kRecordsPerButton * kRecordBytes, 0);
  char16_t text[RegistryStore::kStringChars];
  std::size_t at = 0;
  for (int b = 0; b < kButtonCount; ++b) {
    for (ButtonValue which : kRecordOrder) {
      // A value the store does not return leaves its record all zero, which LoadIntoProfile reads
      // as empty and deletes.
      if (store_.GetString(ButtonValueName(p, b, which), text)) {
        // A record keeps its terminator.
        std::size_t n = std::min(BoundedLength(text, RegistryStore::kStringChars), kRecordChars - 1);
        for (std::size_t c = 0; c < n; ++c) {
          // UTF-16 units are stored low byte first.
          out[at + 2 * c] = static_cast<std::uint8_t>(text[c] & 0xFF);
          out[at + 2 * c + 1] = static_cast<std::uint8_t>(text[c] >> 8);
        }
      }
      at += kRecordBytes;
    }
  }
  return out;
}

std::array<std::uint8_t, 2> ProfileFiles::XyFlag(int p) {
  // Byte 0 is 1 when the stored flag counts as set; byte 1 is always 0.
  return {static_cast<std::uint8_t>(XyFlagSet(store_.GetDword(XyFlagName(p))) ? 1 : 0), 0};
}

// The 33 text records and the X-Y flag at the end of the file.
bool ProfileFiles::WriteTexts(OpenFile& f, int p) {
  std::vector<std::uint8_t> records = TextRecords(p);
  auto flag = XyFlag(p);
  // Records go to 2937 and the flag to 20097 at fixed offsets, so the file ends at 20099 bytes.
  if (f.WriteAt(kFileRecordsOffset, records.data(), records.size()) && f.WriteAt(kFileFlagOffset, flag.data(), 2))
    return true;
  messages_.ShowMessage(kMsgWriteFailed);
  return false;
}

int ProfileFiles::CreateFile(int p, std::u16string_view name) {
  // Returns 1 or 0; an out-of-range profile fails without a message.
  if (!ValidProfile(p)) return 0;
  std::u16string path = ProfileFilePath(files_, name);
  // An existing file is never overwritten here, since saving into it is SaveIntoFile's work.
  if (files_.CanOpenForReading(path)) {
    messages_.ShowMessage(kMsgMacroExists);
    return 0;
  }
  OpenFile f(files_, path, FileMode::kCreate);
  if (!f.ok()) {
    messages_.ShowMessage(kMsgCantFindPath, path);
    return 0;
  }
  // The header and the whole device block are written at once, then the texts and flag.
  std::vector<std::uint8_t> block = DeviceBlock(p);
  if (!f.WriteAt(0, block.data(), block.size())) {
    messages_.ShowMessage(kMsgWriteFailed);
    return 0;
  }
  return WriteTexts(f, p) ? 1 : 0;
}

int ProfileFiles::SaveIntoFile(int p, std::array<bool, kButtonCount>& macroAssigned) {
  if (!ValidProfile(p)) return 0;
  std::u16string name = ProfileName(p);
  // The factory profile and an unnamed one are skipped without a message.
  if (name.empty() || name == kFactoryProfileName) return 0;
  OpenFile f(files_, ProfileFilePath(files_, name), FileMode::kReadWrite);
  if (!f.ok()) return 0;
  std::uint8_t magic[3] = {};
  // Only the magic is checked, not the length, and each part is then written at its fixed offset.
  if (f.ReadAt(0, magic, 3) != 3 || !std::equal(magic, magic + 3, kProfileMagic)) return 0;

  std::vector<std::uint8_t> block = DeviceBlock(p);
  // The settings cells are always rewritten; headers and slots are rewritten only for flagged
  // buttons.
  if (!f.WriteAt(kFileSettingsOffset, block.data() + kFileSettingsOffset, kFileSettingsCells)) {
    messages_.ShowMessage(kMsgWriteFailed);
    return 0;
  }

  if (std::find(macroAssigned.begin(), macroAssigned.end(), true) != macroAssigned.end()) {
    std::uint8_t headers[kHeaderBlockSize];
    // A file too short for its headers cannot take the new ones without losing the others.
    if (f.ReadAt(kFileHeadersOffset, headers, kHeaderBlockSize) != kHeaderBlockSize) {
      messages_.ShowMessage(kMsgWriteFailed);
      return 0;
    }
    // Only the flagged buttons' header groups are replaced in the headers read back, so other
    // buttons keep the headers already in the file.
    for (int b = 0; b < kButtonCount; ++b)
      if (macroAssigned[b])
        std::copy_n(block.begin() + kFileHeadersOffset + kHeaderCellsPerButton * b, kHeaderCellsPerButton,
                    headers + kHeaderCellsPerButton * b);
    bool ok = f.WriteAt(kFileHeadersOffset, headers, kHeaderBlockSize);
    // Each flagged button's slot is written in full, including its zeros past the macro's length.
    for (int b = 0; ok && b < kButtonCount; ++b)
      if (macroAssigned[b])
        ok = f.WriteAt(kFileSlotsOffset + kSlotSize * b, block.data() + kFileSlotsOffset + kSlotSize * b, kSlotSize);
    if (!ok) {
      messages_.ShowMessage(kMsgWriteFailed);
      return 0;
    }
  }

  if (!WriteTexts(f, p)) return 0;
  // Cleared only after every write succeeded, so a failed save keeps the flags for the next one.
  macroAssigned.fill(false);
  return 1;
}

std::optional<std::size_t> ProfileFiles::LoadIntoProfile(int p, std::u16string_view name, bool withName,
                                                         std::span<std::uint16_t> writeList) {
  if (!ValidProfile(p)) return std::nullopt;
  // A name with a separator gives an empty path, so the message below shows the name itself.
  const std::u16string path = ProfileFilePath(files_, name);
  OpenFile f(files_, path, FileMode::kRead);
  if (!f.ok()) {
    messages_.ShowMessage(kMsgCantFindPath, path.empty() ? name : std::u16string_view(path));
    return std::nullopt;
  }
  // The header and block are checked before anything changes, so a refused file leaves the shadow
  // and registry as they were.
  const auto read = ReadDeviceBlock(f);
  if (!read) {
    messages_.ShowMessage(kMsgBadFileFormat);
    return std::nullopt;
  }
  const std::vector<std::uint8_t>& block = *read;
  const std::size_t length = block.size();
  // The settings and the headers lie inside the block; slots are taken only as far as it goes.
  constexpr std::size_t kSlotsInBlock = kFileSlotsOffset - kProfileHeaderSize;

  // Texts and flag follow the block.
  std::uint8_t record[kRecordBytes];
  // Records are read straight after the block, as its length places it. A missing or short record
  // counts as empty and deletes the registry value, so a file cut before its texts clears them.
  for (int b = 0; b < kButtonCount; ++b) {
    for (ButtonValue which : kRecordOrder) {
      std::u16string text;
      if (f.ReadFully(record, kRecordBytes) == kRecordBytes) {
        for (std::size_t c = 0; c < kRecordChars; ++c) {
          // Low byte first; a record ends at its first 0 unit or after 260 units.
          char16_t ch = static_cast<char16_t>(record[2 * c] | (record[2 * c + 1] << 8));
          if (ch == u'\0') break;
          text += ch;
        }
      }
      std::u16string value = ButtonValueName(p, b, which);
      if (!text.empty())
        store_.SetString(value, text);
      else
        store_.DeleteValue(value);
    }
  }
  std::uint8_t flag[2] = {};
  // Either flag byte being nonzero sets the flag to 1; zero bytes or a missing flag delete it.
  if (f.ReadFully(flag, 2) == 2 && (flag[0] | flag[1]) != 0)
    store_.SetDword(XyFlagName(p), 1);
  else
    store_.DeleteValue(XyFlagName(p));

  std::size_t n = 0;
  // Every visited cell is set in the shadow, but its address is listed only while writeList has
  // room, and n counts only the listed ones.
  auto visit = [&](int address, std::uint8_t value) {
    tessel_.SetCell(address, value);
    if (n < writeList.size()) writeList[n++] = static_cast<std::uint16_t>(address);
  };
  for (std::size_t i = 0; i < kFileSettingsCells; ++i) visit(B(p) + static_cast<int>(i), block[i]);
  // Headers start 71 bytes into the block and slots 115 bytes in.
  const std::size_t headers = kFileHeadersOffset - kProfileHeaderSize;
  for (int i = 0; i < kHeaderBlockSize; ++i) visit(H(p) + i, block[headers + i]);
  for (int b = 0; b < kButtonCount; ++b) {
    const std::uint8_t* h = &block[headers + kHeaderCellsPerButton * b];
    std::size_t start = kSlotsInBlock + static_cast<std::size_t>(kSlotSize) * b;
    // A cut block limits the slots: with length 200, button 0 starts at 115 and gets at most 85
    // bytes, while button 1 starts at 371 and gets none.
    std::size_t available = start < length ? length - start : 0;
    std::size_t count = std::min<std::size_t>({static_cast<std::size_t>(MacroLength(h[0], h[3])),
                                               static_cast<std::size_t>(kSlotSize), available});
    // Slot cells past the count are neither changed nor listed.
    for (std::size_t c = 0; c < count; ++c) visit(M(p) + kSlotSize * b + static_cast<int>(c), block[start + c]);
  }
  if (withName) {
    // A value above kNameMaxChars in cell N(p) is reset to 0, and then every name cell is listed
    // for writing.
    if (tessel_.Value(N(p)) > kNameMaxChars) tessel_.SetCell(N(p), 0);
    for (int c = 0; c < kNameSize; ++c)
      if (n < writeList.size()) writeList[n++] = static_cast<std::uint16_t>(N(p) + c);
  }
  return n;
}

// The connection is checked first, so without a mouse no value is deleted. After that the 33
// button values and the flag are deleted before the shadow is reset.
std::optional<std::size_t> ProfileFiles::ResetToFactory(int p, bool connected, std::span<std::uint16_t> writeList) {
  if (!connected) {
    messages_.ShowMessage(kMsgNoMouse);
    return std::nullopt;
  }
  if (!ValidProfile(p)) return std::nullopt;
  for (int b = 0; b < kButtonCount; ++b)
    for (ButtonValue which : kRecordOrder) store_.DeleteValue(ButtonValueName(p, b, which));
  store_.DeleteValue(XyFlagName(p));
  return ResetProfileToFactory(tessel_, p, writeList);
}

// Compares full stored names; an unnamed profile shares its name with none.
std::vector<int> ProfileFiles::ProfilesSharingName(int p) const {
  std::vector<int> others;
  std::u16string name = ProfileName(p);
  if (name.empty()) return others;
  for (int q = 0; q < kProfileCount; ++q)
    if (q != p && ProfileName(q) == name) others.push_back(q);
  return others;
}

}  // namespace halvard
