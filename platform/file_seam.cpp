/*
 * Provides the FileSeam helpers that are built only on its virtual Open, Read and Close, the user
 * file-name check, ASCII-case-free path ordering, and MemoryFiles, which keeps every file as a
 * byte vector in a PathLess map and each open handle as a path plus position. Handles refer to
 * files by path, so writes through one handle are seen by reads through another. The public
 * switches failCreate, failMoveReplacing, failWritesAfter and unlistable make the chosen
 * operations fail on demand.
 */
#include "platform/file_seam.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/text.h"

namespace halvard {

// Read may return fewer bytes than asked, so this loops and stops at the first 0, whether that is
// the end of the file or a failure. Asking 10 bytes with 6 left gives 6, then 0, and returns 6.
std::size_t FileSeam::ReadFully(FileHandle file, void* buffer, std::size_t bytes) {
  auto* p = static_cast<std::uint8_t*>(buffer);
  std::size_t got = 0;
  while (got < bytes) {
    std::size_t r = Read(file, p + got, bytes - got);
    if (r == 0) break;
    got += r;
  }
  return got;
}

// The vector is cleared first, so a failed open leaves it empty. Each chunk is capped by the
// remaining allowance: with maxBytes 10000 on a 20000-byte file it reads 8192, then 1808, then
// stops. The result is true once the file opened, however many bytes followed.
bool FileSeam::ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
  bytes.clear();
  FileHandle f = Open(path, FileMode::kRead);
  if (f == kNoFile) return false;
  std::uint8_t chunk[8192];
  while (bytes.size() < maxBytes) {
    std::size_t n = Read(f, chunk, std::min(sizeof chunk, maxBytes - bytes.size()));
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  Close(f);
  return true;
}

bool FileNameUsable(std::u16string_view name, std::size_t maxChars) {
  if (name.empty() || name.size() > maxChars) return false;
  // Any "..", even inside "a..b", is refused.
  if (name.find(u"..") != std::u16string_view::npos) return false;
  for (char16_t c : name)
    if (c < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) return false;
  if (name.back() == u'.' || name.back() == u' ') return false;
  // Device names open a device rather than a file, with any extension.
  std::u16string stem = AsciiLower(name.substr(0, name.find(u'.')));
  while (!stem.empty() && stem.back() == u' ') stem.pop_back();
  static constexpr std::array<std::u16string_view, 4> kDevices = {u"con", u"prn", u"aux", u"nul"};
  // The stem is the text before the first dot, lowercased, with trailing spaces dropped, so "Con
  // .txt" becomes "con" and is refused like "nul.log".
  if (std::find(kDevices.begin(), kDevices.end(), stem) != kDevices.end()) return false;
  // Only a four-character stem with a digit 1-9 matches, so "com1.cfg" is refused while "com0" and
  // "lpt10" pass.
  if (stem.size() == 4 && (stem.starts_with(u"com") || stem.starts_with(u"lpt")) && stem[3] >= u'1' && stem[3] <= u'9')
    return false;
  return true;
}

// Only ASCII letters are folded, and a prefix sorts before the longer name, so "A.TXT" and "a.txt"
// are one key in files and unlistable.
bool PathLess::operator()(const std::u16string& a, const std::u16string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return AsciiLower(x) < AsciiLower(y); });
}

// The case-free map makes a target that differs only in case count as existing. The source stays.
bool MemoryFiles::CopyNew(std::u16string_view from, std::u16string_view to) {
  auto src = files.find(std::u16string(from));
  if (src == files.end() || files.count(std::u16string(to)) != 0) return false;
  files[std::u16string(to)] = src->second;
  return true;
}

// With failMoveReplacing set both entries stay unchanged; otherwise the bytes move out before the
// source is erased and any target is overwritten.
bool MemoryFiles::MoveReplacing(std::u16string_view from, std::u16string_view to) {
  auto src = files.find(std::u16string(from));
  if (failMoveReplacing || src == files.end()) return false;
  std::vector<std::uint8_t> bytes = std::move(src->second);
  files.erase(src);
  files[std::u16string(to)] = std::move(bytes);
  return true;
}

bool MemoryFiles::CanOpenForReading(std::u16string_view path) { return files.count(std::u16string(path)) != 0; }

// Always succeeds; the recorded folders are never consulted by ListFiles.
bool MemoryFiles::CreateFolder(std::u16string_view path) {
  folders.insert(std::u16string(path));
  return true;
}

// Only folders in unlistable give nothing; a folder that never existed lists empty. The prefix is
// matched exactly, and a remainder holding another backslash belongs to a deeper folder and is
// skipped.
std::optional<std::vector<std::u16string>> MemoryFiles::ListFiles(std::u16string_view folder) {
  if (unlistable.count(std::u16string(folder)) != 0) return std::nullopt;
  std::u16string prefix = std::u16string(folder) + u"\\";
  std::vector<std::u16string> names;
  for (const auto& [path, bytes] : files) {
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
    std::u16string rest = path.substr(prefix.size());
    if (rest.find(u'\\') == std::u16string::npos) names.push_back(rest);
  }
  return names;
}

const std::vector<std::uint8_t>* MemoryFiles::Get(std::u16string_view path) const {
  auto it = files.find(std::u16string(path));
  return it == files.end() ? nullptr : &it->second;
}

// kCreate empties or creates the entry; the other modes need an existing one. Handles come from a
// counter starting at 1 and are never reused, each starting at position 0.
FileHandle MemoryFiles::Open(std::u16string_view path, FileMode mode) {
  std::u16string p(path);
  if (mode == FileMode::kCreate) {
    if (failCreate) return kNoFile;
    files[p].clear();
  } else if (files.count(p) == 0) {
    return kNoFile;
  }
  FileHandle h = next_++;
  open_[h] = {p, 0};
  return h;
}

// Any offset is accepted, even past the end: Read then returns 0 and Write fills the gap with
// zeros.
bool MemoryFiles::Seek(FileHandle file, std::uint64_t offset) {
  auto it = open_.find(file);
  if (it == open_.end()) return false;
  it->second.pos = offset;
  return true;
}

std::size_t MemoryFiles::Read(FileHandle file, void* buffer, std::size_t bytes) {
  auto it = open_.find(file);
  if (it == open_.end()) return 0;
  const auto& data = files[it->second.path];
  if (it->second.pos >= data.size()) return 0;
  std::size_t n = std::min<std::size_t>(bytes, data.size() - it->second.pos);
  std::memcpy(buffer, data.data() + it->second.pos, n);
  it->second.pos += n;
  return n;
}

// failWritesAfter counts the writes that still succeed: with 2, the first two succeed and every
// later one fails; with -1 none fails.
bool MemoryFiles::Write(FileHandle file, const void* buffer, std::size_t bytes) {
  auto it = open_.find(file);
  if (it == open_.end()) return false;
  if (failWritesAfter == 0) return false;
  if (failWritesAfter > 0) --failWritesAfter;
  auto& data = files[it->second.path];
  if (data.size() < it->second.pos + bytes) data.resize(it->second.pos + bytes);
  std::memcpy(data.data() + it->second.pos, buffer, bytes);
  it->second.pos += bytes;
  return true;
}

}  // namespace halvard
