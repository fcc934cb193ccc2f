/*
 * Keeps macros as files with a nine-byte header and a body of bytecode in a folder under the
 * user's documents. Paths are built only from names that pass FileNameUsable and stay within
 * kMacroPathChars. ReadMacroFile checks the header and returns the body with the recording
 * settings taken from it. EncodeMacroFile and WriteMacroFile go the other way, replacing the old
 * file in one move. MacroLibrary keeps a sorted name list, a selected index and the current name,
 * and keeps the editor list and settings in step with the file it opens, creates, imports or
 * deletes.
 */
#include "macro/macro_file.h"

#include <algorithm>

#include "platform/text.h"

namespace halvard {
namespace {

// Takes the part after the last slash or backslash. A path with neither is returned whole.
std::u16string FileNameOf(std::u16string_view path) {
  std::size_t slash = path.find_last_of(u"\\/");
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

// The extension check ignores case, so ".MAC" also counts.
bool EndsWithMac(std::u16string_view name) {
  return name.size() >= 4 && AsciiLower(name.substr(name.size() - 4)) == u".mac";
}

}  // namespace

std::u16string MacroFolder(FileSeam& files) {
  std::u16string docs = files.DocumentsFolder();
  // With no documents folder, macros are kept in the working directory.
  return docs.empty() ? std::u16string(u".") : docs + u"\\Halvard";
}

std::u16string MacroPath(std::u16string_view folder, std::u16string_view name) {
  // Names come from the user, the registry and shared profile files: none may lead out of the folder.
  if (folder.empty() || !FileNameUsable(name, kMacroPathChars)) return {};
  // An empty result, here or on the next line, means no usable path. Callers treat it as a
  // failure.
  std::u16string path = std::u16string(folder) + u"\\" + std::u16string(name) + std::u16string(kMacroExtension);
  return path.size() <= kMacroPathChars ? path : std::u16string();
}

std::vector<std::u16string> ListMacros(FileSeam& files, std::u16string_view folder) {
  std::vector<std::u16string> names;
  // A listing that fails counts as an empty folder. At most kMacroListMax names are kept, in
  // listing order.
  for (const auto& f : files.ListFiles(folder).value_or(std::vector<std::u16string>{})) {
    if (names.size() >= kMacroListMax) break;
    // A file named only ".mac" is skipped, because it would leave an empty macro name.
    if (f.size() > 4 && EndsWithMac(f)) names.push_back(f.substr(0, f.size() - 4));
  }
  return names;
}

std::optional<MacroData> ReadMacroFile(FileSeam& files, MessageService& messages, std::u16string_view path,
                                       std::u16string_view name) {
  if (path.empty()) {
    messages.ShowMessage(kMsgCantFindPath, name);
    return std::nullopt;
  }
  FileHandle f = files.Open(path, FileMode::kRead);
  if (f == kNoFile) {
    messages.ShowMessage(kMsgCantFindPath, name);
    return std::nullopt;
  }
  auto readFully = [&](std::uint8_t* p, std::size_t n) { return files.ReadFully(f, p, n); };
  std::uint8_t h[kMacroHeaderSize] = {};
  auto bad = [&] {
    files.Close(f);
    messages.ShowMessage(kMsgBadFileFormat);
    return std::nullopt;
  };
  // A short file is refused before any header byte is looked at.
  if (readFully(h, kMacroHeaderSize) < kMacroHeaderSize) return bad();
  // Header layout: bytes 0 and 1 hold the magic, byte 2 the format, bytes 3 and 4 the body length
  // (little-endian), byte 5 the delay unit, byte 6 the delay flag, and bytes 7 and 8 the default
  // delay.
  const int length = h[3] | (h[4] << 8);
  // The length is checked against kMacroMaxBytes before the body is read, which bounds the read
  // into data.bytes.
  if (h[0] != kMacroMagic0 || h[1] != kMacroMagic1 || (h[2] != kMacroFormat && h[2] != kMacroFormatOld) ||
      length > kMacroMaxBytes)
    return bad();
  MacroData data;
  const int defaultDelay = h[7] | (h[8] << 8);
  data.settings.defaultDelayMs = defaultDelay;
  // Flag 0 means no delays. Otherwise a non-zero default delay means default-delay mode and zero
  // means measured mode. Flag 1 with bytes 7 and 8 both zero reads back as measured.
  data.settings.mode = h[6] == 0             ? RecordingSettings::Mode::kWithoutDelay
                       : defaultDelay != 0   ? RecordingSettings::Mode::kDefaultDelay
                                             : RecordingSettings::Mode::kMeasured;
  // A body shorter than the header promises gets a load failure message rather than the bad-format
  // one.
  if (length > 0 && readFully(data.bytes.data(), static_cast<std::size_t>(length)) < static_cast<std::size_t>(length)) {
    files.Close(f);
    messages.ShowMessage(kMsgLoadEepromFailed);
    return std::nullopt;
  }
  files.Close(f);
  data.length = length;
  return data;
}

std::vector<std::uint8_t> EncodeMacroFile(const CSkinLVCmdList& list, const RecordingSettings& settings) {
  std::vector<std::uint8_t> out(kMacroHeaderSize, 0);
  out[0] = kMacroMagic0;
  out[1] = kMacroMagic1;
  out[2] = kMacroFormat;
  out[5] = static_cast<std::uint8_t>(list.DelayUnit());
  // The two modes that record delays both write 1 here. ReadMacroFile tells them apart only by the
  // default delay in bytes 7 and 8.
  out[6] = settings.mode == RecordingSettings::Mode::kWithoutDelay ? 0 : 1;
  out[7] = static_cast<std::uint8_t>(settings.defaultDelayMs & 0xFF);
  out[8] = static_cast<std::uint8_t>((settings.defaultDelayMs >> 8) & 0xFF);
  std::uint8_t row[kMacroMaxBytes + 8];
  int length = 0;
  for (int r = 0; r < list.Count(); ++r) {
    int n = list.RowBytes(r, row);
    // Rows are added whole until the next one would pass kMacroMaxBytes. Bytes 3 and 4 then hold
    // only what was written.
    if (length + n > kMacroMaxBytes) break;  // this row and all later ones stay out
    out.insert(out.end(), row, row + n);
    length += n;
  }
  out[3] = static_cast<std::uint8_t>(length & 0xFF);
  out[4] = static_cast<std::uint8_t>(length >> 8);
  return out;
}

bool WriteMacroFile(FileSeam& files, MessageService& messages, std::u16string_view path, const CSkinLVCmdList& list,
                    const RecordingSettings& settings) {
  if (path.empty()) {
    messages.ShowMessage(kMsgCantFindPath, path);
    return false;
  }
  // The new file is written whole beside the old one, which it replaces in one step: a failure
  // leaves the old macro as it was. The name ends in ".part", so no list takes it for a macro.
  const std::u16string part = std::u16string(path) + u".part";
  // Any leftover ".part" file is removed first so the create starts from an empty file.
  files.RemoveFile(part);
  FileHandle f = files.Open(part, FileMode::kCreate);
  if (f == kNoFile) {
    messages.ShowMessage(kMsgCantFindPath, path);
    return false;
  }
  std::vector<std::uint8_t> bytes = EncodeMacroFile(list, settings);
  bool ok = files.Write(f, bytes.data(), bytes.size());
  files.Close(f);
  // The move is tried only after a full write. On any failure the partial file is removed.
  ok = ok && files.MoveReplacing(part, path);
  if (!ok) {
    files.RemoveFile(part);
    messages.ShowMessage(kMsgWriteFailed);
  }
  return ok;
}

int LoadForDevice(FileSeam& files, MessageService& messages, std::u16string_view folder, std::u16string_view name,
                  std::array<std::uint8_t, kMacroMaxBytes>& buffer) {
  auto data = ReadMacroFile(files, messages, MacroPath(folder, name), name);
  if (!data) return 0;
  buffer = data->bytes;
  // Commands are expanded in place in the copied buffer. A return of 0 means either a failure or
  // an empty macro.
  if (data->length > 0 && !ExpandCommands(buffer, data->length)) return 0;
  return data->length;
}

// Rereads the folder, sorts the names and selects the current macro again by name. The selection
// is -1 when the current name is absent.
void MacroLibrary::Refresh() {
  names_ = ListMacros(files_, folder_);
  std::sort(names_.begin(), names_.end());
  selected_ = -1;
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == current_) selected_ = static_cast<int>(i);
}

void MacroLibrary::AddAndSelect(const std::u16string& name) {
  // A new name is added only while under kMacroListMax, and the list is sorted again. When the
  // list is full and the name is absent, the selection becomes -1.
  if (std::find(names_.begin(), names_.end(), name) == names_.end() && names_.size() < kMacroListMax) {
    names_.push_back(name);
    std::sort(names_.begin(), names_.end());
  }
  auto it = std::find(names_.begin(), names_.end(), name);
  selected_ = it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

bool MacroLibrary::CreateMacro() {
  auto name = prompts_.AskNewMacroName();
  if (!name || name->empty()) return false;
  // Over-long names are cut to the limit before the usability check.
  if (name->size() > kMacroNameMaxChars) name->resize(kMacroNameMaxChars);
  if (!FileNameUsable(*name, kMacroNameMaxChars)) {
    messages_.ShowMessage(kMsgCantFindPath, *name);
    return false;
  }
  const std::u16string path = MacroPath(folder_, *name);
  // An existing file is refused rather than overwritten.
  if (!path.empty() && files_.CanOpenForReading(path)) {
    messages_.ShowMessage(kMsgMacroExists, *name);
    return false;
  }
  FileHandle f = path.empty() ? kNoFile : files_.Open(path, FileMode::kCreate);
  if (f == kNoFile) {
    messages_.ShowMessage(kMsgCantFindPath, path);
    return false;
  }
  // An empty body with delay flag 1 and default delay 0, which ReadMacroFile reads back as
  // measured mode.
  const std::uint8_t header[kMacroHeaderSize] = {kMacroMagic0, kMacroMagic1, kMacroFormat, 0, 0,
                                                 static_cast<std::uint8_t>(list_.DelayUnit()), 1, 0, 0};
  bool ok = files_.Write(f, header, sizeof header);
  files_.Close(f);
  if (!ok) {
    messages_.ShowMessage(kMsgWriteFailed);
    return false;
  }
  current_ = *name;
  // The editor list is cleared to match the new empty file.
  list_.ClearAll();
  AddAndSelect(*name);
  return true;
}

bool MacroLibrary::ImportMacro() {
  auto source = prompts_.AskOpenPath();
  if (!source) return false;
  std::u16string name = FileNameOf(*source);
  // A ".mac" extension on the source is dropped so the stored name gets exactly one extension from
  // MacroPath.
  if (EndsWithMac(name)) name.resize(name.size() - 4);
  current_ = name;
  const std::u16string target = MacroPath(folder_, name);
  // CopyNew failing for any reason is reported as an existing macro.
  if (target.empty() || !files_.CopyNew(*source, target)) {
    messages_.ShowMessage(kMsgMacroExists, name);
    return false;
  }
  AddAndSelect(name);
  return OpenSelected();
}

bool MacroLibrary::OpenSelected() {
  if (selected_ < 0 || selected_ >= static_cast<int>(names_.size())) return false;
  const std::u16string& name = names_[static_cast<std::size_t>(selected_)];
  auto data = ReadMacroFile(files_, messages_, MacroPath(folder_, name), name);
  if (!data) return false;
  current_ = name;
  settings_ = data->settings;
  // The current name, settings and list change only after a successful read. A failed open leaves
  // them as they were.
  list_.LoadBytes(data->bytes.data(), data->length);
  return true;
}

bool MacroLibrary::Save() {
  return WriteMacroFile(files_, messages_, MacroPath(folder_, current_), list_, settings_);
}

bool MacroLibrary::SaveAs() {
  auto path = prompts_.AskSavePath(current_);
  if (!path) return false;
  // The current name stays unchanged. On failure this message follows the one WriteMacroFile
  // already showed.
  if (!WriteMacroFile(files_, messages_, *path, list_, settings_)) {
    messages_.ShowMessage(kMsgSaveScriptFailed);
    return false;
  }
  return true;
}

bool MacroLibrary::DeleteMacro() {
  // Deletion needs the selected entry to be the open macro, so a stale selection cannot delete
  // another file.
  if (current_.empty() || selected_ < 0 || selected_ >= static_cast<int>(names_.size()) ||
      names_[static_cast<std::size_t>(selected_)] != current_) {
    messages_.ShowMessage(kMsgNoSelectedItem);
    return false;
  }
  files_.RemoveFile(MacroPath(folder_, current_));
  names_.erase(names_.begin() + selected_);
  current_.clear();
  selected_ = -1;
  list_.ClearAll();
  return true;
}

}  // namespace halvard
