// What the commands of halvardctl share: the options of the command line, the way to the mouse,
// the cells a command reads, the messages and the progress bar.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ctl.h"
#include "cli/mouse_link.h"
#include "device/image_hid.h"
#include "store/registry_store.h"

namespace halvard::ctl {

using Json = nlohmann::ordered_json;

struct Options {
  std::string simulate;  // an image file; empty: the real mouse
  int device = 1;        // 1-based, as listed
  bool json = false;
};

// The cells of the memory map a command reads.
std::vector<std::uint16_t> GlobalCells();
// Profile p's cells as the window loads them: its settings (without offsets 5 and 10), its name
// and cell 0, each once.
std::vector<std::uint16_t> ProfileCells(int p);
std::vector<std::uint16_t> HeaderCells(int p);
// The macro bytes of p's eleven slots, as far as the headers in `cell` say (at most a slot each).
std::vector<std::uint16_t> MacroCells(const std::function<int(int)>& cell, int p);
// Macro bytes before headers before everything else, the active profile last: the mouse never
// sees a header that names bytes not yet written, nor a profile made active before it is there.
void OrderForWriting(std::vector<std::uint16_t>& cells);

// Text of the suite (UTF-16) for the terminal and JSON, and back.
std::string Text(std::u16string_view text);
std::optional<std::u16string> Wide(std::string_view text);
// A file named on the command line (UTF-8).
std::filesystem::path PathOf(std::string_view utf8);
std::string Shown(const std::filesystem::path& path);

// Whole small files. Read: nothing when the file cannot be read or holds more than `maxBytes`.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);
// Written through "<file>.tmp" and renamed in one step; false when that fails (nothing changed).
bool WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

class ProgressBar {
 public:
  ProgressBar(std::ostream& err, bool on, std::string label) : err_(err), on_(on), label_(std::move(label)) {}
  ~ProgressBar();
  void Update(std::size_t done, std::size_t total);
  ProgressFn Fn() {
    return [this](std::size_t done, std::size_t total) { Update(done, total); };
  }

 private:
  std::ostream& err_;
  bool on_;
  std::string label_;
  int shown_ = -1;
};

// Holds the writer's right for the length of a command.
class WriteRight {
 public:
  explicit WriteRight(WriterGuard& guard) : guard_(guard) {}
  ~WriteRight() {
    if (held_) guard_.Release();
  }
  std::optional<std::string> Take() {
    auto refusal = guard_.Acquire();
    held_ = !refusal.has_value();
    return refusal;
  }

 private:
  WriterGuard& guard_;
  bool held_ = false;
};

class Ctl {
 public:
  Ctl(CtlSystem& system, Options options);
  ~Ctl();

  int List();
  int Info();
  int Show(std::optional<int> profile);
  int Set(int profile, const std::vector<std::string>& settings);
  int Export(int profile, const std::string& file, bool force);
  int Import(int profile, const std::string& file, bool keepName);
  int Backup(const std::string& file, bool force);
  int Restore(const std::string& file, bool dryRun);
  int Watch(int count);

 private:
  friend struct SetCommand;
  // The HID seam of the command: the simulated mice or the real one; null with a message.
  HidSeam* Hid(int* exitCode);
  // Opens the chosen mouse; 0, or the exit code after a message.
  int Connect(MouseLink& link);
  // The way to the chosen mouse, opened; null with the exit code after a message.
  std::unique_ptr<MouseLink> OpenMouse(int* exitCode);
  // Whether the values beside the mouse can be read (a damaged settings file cannot).
  bool SettingsReadable() const { return !sys_.checkSettings || sys_.checkSettings() == 0; }
  // Takes the writer's right; 0, or kExitBusy after a message.
  int TakeWriteRight(WriteRight& right);
  int ReadOrFail(MouseLink& link, std::span<const std::uint16_t> cells, const std::string& label);
  int TransferFailed(const TransferResult& r, std::string_view doing);
  // A write or the apply after it failed: what reached the mouse, as text or JSON.
  int WriteFailed(const TransferResult& written, std::size_t pending);
  int ApplyFailed(std::size_t written);
  int Fail(int code, const std::string& message);
  void Note(const std::string& message);
  void Print(const Json& json);

  Json ProfileJson(CIcTessel& tessel, int p);
  void PrintProfile(const Json& profile);

  CtlSystem& sys_;
  Options opt_;
  RegistryStore store_;
  std::unique_ptr<ImageHid> simulated_;
};

}  // namespace halvard::ctl
