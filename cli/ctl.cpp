/*
 * Holds the ground shared by halvardctl's commands, plus its command-line entry point.
 * RunHalvardCtl checks the command word, parses with CLI11, and hands the parsed values to one
 * method of a Ctl built over the CtlSystem. The cell functions build lists of cell addresses, and
 * OrderForWriting puts such a list in write order. Ctl's helpers reach the mouse through Hid,
 * Connect and OpenMouse, report each failure on standard error with the matching exit code, and
 * draw a progress bar while cells are read. Files are read under a size cap and written through a
 * temporary file that is then renamed.
 */
#include "cli/ctl.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <system_error>

#include "cli/ctl_internal.h"
#include "device/memory_map.h"
#include "macro/bytecode.h"
#include "platform/utf8.h"
#include "store/profile_file.h"

namespace halvard::ctl {

namespace fs = std::filesystem;

// ---- cells ---------------------------------------------------------------------------------------

std::vector<std::uint16_t> GlobalCells() { return {kCellGlobalOptions, kCellActiveProfile, kCellLiftOff}; }

// Each address appears once, in the order of its first factory entry.
std::vector<std::uint16_t> ProfileCells(int p) {
  std::vector<std::uint16_t> cells;
  for (const FactoryEntry& e : FactoryProfilePart(p))
    if (std::find(cells.begin(), cells.end(), e.address) == cells.end()) cells.push_back(e.address);
  return cells;
}

// Addresses are kept as listed, duplicates included.
std::vector<std::uint16_t> HeaderCells(int p) {
  std::vector<std::uint16_t> cells;
  for (const FactoryEntry& e : FactoryHeaderPart(p)) cells.push_back(e.address);
  return cells;
}

// The callback gives a cell's current value. Each button's macro length comes from its header
// cells 0 and 3, and at most kSlotSize slot cells are listed per button.
std::vector<std::uint16_t> MacroCells(const std::function<int(int)>& cell, int p) {
  std::vector<std::uint16_t> cells;
  for (int i = 0; i < kButtonCount; ++i) {
    const int length = MacroLength(static_cast<std::uint8_t>(cell(HeaderCell(p, i, 0))),
                                   static_cast<std::uint8_t>(cell(HeaderCell(p, i, 3))));
    for (int k = 0; k < std::min(length, kSlotSize); ++k) cells.push_back(static_cast<std::uint16_t>(SlotCell(p, i, k)));
  }
  return cells;
}

// Ranks slot regions first, header blocks second, other cells third and the active-profile cell
// last. Stable sorting keeps the given order within a rank, so {active, slot, header, global}
// becomes {slot, header, global, active}.
void OrderForWriting(std::vector<std::uint16_t>& cells) {
  auto rank = [](int a) {
    for (int p = 0; p < kProfileCount; ++p) {
      if (a >= M(p) && a < M(p) + kSlotRegionSize) return 0;
      if (a >= H(p) && a < H(p) + kHeaderBlockSize) return 1;
    }
    return a == kCellActiveProfile ? 3 : 2;
  };
  std::stable_sort(cells.begin(), cells.end(), [&](int a, int b) { return rank(a) < rank(b); });
}

// ---- text and files ------------------------------------------------------------------------------

std::string Text(std::u16string_view text) { return Utf16ToUtf8Lenient(text); }
std::optional<std::u16string> Wide(std::string_view text) { return Utf8ToUtf16(text); }

// The bytes are taken as UTF-8 through char8_t, so the path does not depend on the narrow locale.
fs::path PathOf(std::string_view utf8) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// Returns the path's UTF-8 bytes unchanged in a std::string, for messages and output.
std::string Shown(const fs::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

// Returns nothing when the file cannot open, exceeds maxBytes or hits a read error; a file of
// exactly maxBytes is accepted.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  char buffer[4096];
  // The final partial read fails the stream yet sets gcount, so its bytes are still appended.
  while (f.read(buffer, sizeof buffer) || f.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + f.gcount());
    if (bytes.size() > maxBytes) return std::nullopt;
  }
  // bad() tells a real read error apart from the end of file that ends the loop.
  if (f.bad()) return std::nullopt;
  return bytes;
}

// Writes a sibling .tmp file and renames it over path, so a failed write never touches path.
bool WriteWholeFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
  fs::path tmp = path;
  tmp += ".tmp";
  std::error_code ec;
  {
    // The inner block closes the stream before the rename.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        !f.flush()) {
      // The stream is closed before removal so the remove does not meet an open file.
      f.close();
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    // Where a rename does not replace an existing file, the old one goes first.
    fs::remove(path, ec);
    fs::rename(tmp, path, ec);
  }
  // After a failed rename the temporary file is removed; the result is whether the rename
  // succeeded.
  if (ec) fs::remove(tmp, ec);
  return !ec;
}

// Moves past the bar's line when the bar is on and shown_ holds a drawn percentage.
ProgressBar::~ProgressBar() {
  if (on_ && shown_ >= 0) err_ << "\n" << std::flush;
}

// A zero total draws nothing, which avoids the division. A redraw happens only when the whole
// percentage changes, and \r returns to the line start so each bar overwrites the last. With 7 of
// 20 cells, percent is 35 and 10 of the 30 marks are filled.
void ProgressBar::Update(std::size_t done, std::size_t total) {
  if (!on_ || total == 0) return;
  const int percent = static_cast<int>(done * 100 / total);
  if (percent == shown_) return;
  shown_ = percent;
  constexpr int kWidth = 30;
  const int filled = percent * kWidth / 100;
  err_ << "\r" << label_ << " [" << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << done << "/" << total << " cells"
       << std::flush;
}

// ---- the commands' common ground -----------------------------------------------------------------

Ctl::Ctl(CtlSystem& system, Options options) : sys_(system), opt_(std::move(options)), store_(system.registry) {}
Ctl::~Ctl() = default;

// Returns the code, so callers can write return Fail(...) directly.
int Ctl::Fail(int code, const std::string& message) {
  sys_.err << "halvardctl: " << message << "\n";
  return code;
}

// Uses the same prefix as Fail, for messages that do not end the command.
void Ctl::Note(const std::string& message) { sys_.err << "halvardctl: " << message << "\n"; }

void Ctl::Print(const Json& json) { sys_.out << json.dump(2) << "\n"; }

// With --simulate, the image is read under kMouseImageSize and checked by decoding it once; the
// ImageHid is then kept in simulated_ and returned by later calls. exitCode is written only when
// null is returned.
HidSeam* Ctl::Hid(int* exitCode) {
  if (!opt_.simulate.empty()) {
    if (simulated_ == nullptr) {
      const auto bytes = ReadWholeFile(PathOf(opt_.simulate), kMouseImageSize);
      SimulatedMouse probe;
      if (!bytes || !probe.DecodeImage(*bytes)) {
        *exitCode = Fail(kExitFile, opt_.simulate + ": not a mouse image (make one with simmouse create, or halvardctl backup)");
        return nullptr;
      }
      simulated_ = std::make_unique<ImageHid>(opt_.simulate, sys_.clock);
    }
    return simulated_.get();
  }
  if (sys_.realHid == nullptr) {
    *exitCode = Fail(kExitUnsupported, "this build has no way to a real mouse; use --simulate IMAGE");
    return nullptr;
  }
  return sys_.realHid;
}

// opt_.device counts from 1 against the listed mice. Returns 0 once the mouse is open, otherwise
// the exit code after printing the message.
int Ctl::Connect(MouseLink& link) {
  const std::vector<FoundMouse> found = link.List();
  if (found.empty()) {
    if (!opt_.simulate.empty()) return Fail(kExitNoMouse, "no mouse in " + opt_.simulate + " (it is unplugged)");
    return Fail(kExitNoMouse,
                "no supported mouse found (vendor 0x2E4A, product 0x1C07, version 0x2002); is it plugged in?");
  }
  if (opt_.device < 1 || static_cast<std::size_t>(opt_.device) > found.size())
    return Fail(kExitNoMouse, "there is no mouse " + std::to_string(opt_.device) + ": " + std::to_string(found.size()) +
                                  " found (see halvardctl list)");
  const std::u16string& path = found[static_cast<std::size_t>(opt_.device - 1)].path;
  switch (link.Open(opt_.device - 1)) {
    case MouseLink::OpenResult::kOk:
      return 0;
    case MouseLink::OpenResult::kNoMouse:
      return Fail(kExitNoMouse, "the mouse went away");
    case MouseLink::OpenResult::kOpenFailed: {
      OpenFailure why;
      // describeOpenFailure is optional; without it the message gives no reason.
      if (sys_.describeOpenFailure) why = sys_.describeOpenFailure(path);
      if (why.permission) return Fail(kExitPermission, why.text);
      return Fail(kExitNoMouse, "the mouse at " + Text(path) + " could not be opened" +
                                    (why.text.empty() ? std::string() : ": " + why.text));
    }
    // Leaves the switch for the identity failure below.
    case MouseLink::OpenResult::kNotTheMouse:
      break;
  }
  return Fail(kExitTransfer, "the device at " + Text(path) + " does not answer as the supported mouse (identity " +
                                 "cells 186 and 187)");
}

std::unique_ptr<MouseLink> Ctl::OpenMouse(int* exitCode) {
  HidSeam* hid = Hid(exitCode);
  if (hid == nullptr) return nullptr;
  auto link = std::make_unique<MouseLink>(*hid, sys_.clock, sys_.registry);
  // The assignment also leaves exitCode at 0 on success.
  if ((*exitCode = Connect(*link)) != 0) return nullptr;
  return link;
}

int Ctl::TakeWriteRight(WriteRight& right) {
  // A refusal text from Take becomes kExitBusy.
  if (auto refusal = right.Take()) return Fail(kExitBusy, *refusal);
  return 0;
}

// Always returns kExitTransfer after naming the failing cell and its status.
int Ctl::TransferFailed(const TransferResult& r, std::string_view doing) {
  return Fail(kExitTransfer, std::string(doing) + " failed at " + CellName(r.failedCell) +
                                 " after the protocol's retries: " + StatusText(r.status));
}

int Ctl::ReadOrFail(MouseLink& link, std::span<const std::uint16_t> cells, const std::string& label) {
  // An empty label turns the bar off, and so does a system without progress.
  ProgressBar bar(sys_.err, sys_.progress && !label.empty(), label);
  const TransferResult r = link.Read(cells, bar.Fn());
  return r.ok ? 0 : TransferFailed(r, "reading");
}

// ---- the command line ----------------------------------------------------------------------------

namespace {

// The numbers listed match the Exit enumeration.
constexpr const char* kFooter = R"(Profiles are numbered 1-5 and buttons 1-11, as the configuration window shows them.

Exit codes:
  0  done
  1  any other failure
  2  an unknown command or option, or a missing argument
  3  no supported mouse, not the one asked for, or it went away
  4  the mouse may not be opened (permission denied; the message says what to do)
  5  a cell could not be read or written after the protocol's retries (the message names it)
  6  a file that cannot be read or written, or is not what it should be
  7  a value out of range, or a change the rules refuse
  8  another writer has the mouse (the configuration window, or another halvardctl)
  9  not available on this system)";

constexpr const char* kSetHelp = R"(Settings, any number of them, written together with one apply:
  dpi LEVEL X[:Y]         level 1-4, 50-8200 DPI (steps of 50); X:Y sets separate X and Y
  level LEVEL             the active DPI level, 1-4
  polling HZ              125, 250, 500 or 1000
  liftoff N               0-31 (one setting for all profiles)
  led ZONE COLOUR|on|off  zone 1-3 or all; red, purple, blue, cyan, white, yellow, green
  name NAME               up to 31 characters
  button B FUNCTION       click, right-button, scroll-button, backward, forward, double-click,
                          button-off, sensitivity-up, sensitivity-down, ctrl, shift, alt,
                          or default (the button's factory function)
  macro B FILE.mac [once|repeat N|held|until-next]
  launch B PROGRAM        the monitor starts PROGRAM when the button is pressed
  active                  make the profile the mouse's active one
  reset                   the profile's factory settings)";

struct ProfileArg {
  int value = 0;
};

}  // namespace

// Parses args with CLI11 into one subcommand's values, then dispatches to the matching Ctl method,
// with profiles turned from 1-5 into 0-4.
int RunHalvardCtl(const std::vector<std::string>& args, CtlSystem& system) {
  CLI::App app{"halvardctl: the Halvard gaming mouse from the command line: backups, settings, profile files and "
               "events.",
               "halvardctl"};
  app.footer(kFooter);
  app.set_version_flag("--version", "halvardctl " + system.version);
  // Exactly one command is required, and fallthrough lets the global options also follow it.
  app.require_subcommand(1);
  app.fallthrough();

  Options opt;
  app.add_option("--simulate", opt.simulate, "use the simulated mouse of this image file (simmouse, or a backup)")
      ->type_name("IMAGE");
  app.add_option("--device", opt.device, "the mouse to use, as numbered by list (default 1)")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  app.add_flag("--json", opt.json, "print JSON for scripts");

  std::optional<int> showProfile;
  int profile = 0, count = 0;
  std::string file;
  std::vector<std::string> settings;
  bool dryRun = false, force = false, keepName = false;
  // Shared by every PROFILE option, so 0 and 6 are rejected at parse time.
  auto profileRange = CLI::Range(1, kProfileCount);

  auto* list = app.add_subcommand("list", "the supported mice found: number, version, product, path");
  auto* info = app.add_subcommand("info", "version, firmware, active profile and a line for every profile");
  auto* show = app.add_subcommand("show", "everything of a profile (default: the active one)");
  show->add_option("PROFILE", showProfile, "1-5")->check(profileRange);
  auto* set = app.add_subcommand("set", "change settings of a profile");
  set->add_option("PROFILE", profile, "1-5")->required()->check(profileRange);
  set->add_option("SETTING", settings, "see below")->required()->expected(-1);
  set->footer(kSetHelp);
  auto* exportCmd = app.add_subcommand("export", "write a profile into a profile file (.PF)");
  exportCmd->add_option("PROFILE", profile, "1-5")->required()->check(profileRange);
  exportCmd->add_option("FILE", file, "the profile file")->required();
  exportCmd->add_flag("--force", force, "replace an existing file");
  auto* importCmd = app.add_subcommand("import", "load a profile file (.PF) into a profile, named after the file");
  importCmd->add_option("PROFILE", profile, "1-5")->required()->check(profileRange);
  importCmd->add_option("FILE", file, "the profile file")->required()->check(CLI::ExistingFile);
  importCmd->add_flag("--keep-name", keepName, "keep the profile's name");
  auto* backup = app.add_subcommand("backup", "save every cell the suite uses as a mouse image");
  backup->add_option("FILE", file, "the image file (usable with --simulate)")->required();
  backup->add_flag("--force", force, "replace an existing file");
  auto* restore = app.add_subcommand("restore", "write a backup back: only the cells that differ, then check them");
  restore->add_option("FILE", file, "the image file")->required()->check(CLI::ExistingFile);
  restore->add_flag("--dry-run", dryRun, "only list the cells that differ");
  auto* watch = app.add_subcommand("watch", "the mouse's own events as they come, one line each");
  watch->add_option("--count", count, "end after this many events")->check(CLI::PositiveNumber);

  // The command is the first word that is neither an option nor an option's value.
  for (std::size_t i = 0; i < args.size(); ++i) {
    // --simulate and --device take a value, which is skipped so it is not mistaken for the
    // command; --json takes none.
    if (args[i] == "--simulate" || args[i] == "--device") {
      ++i;
      continue;
    }
    if (args[i].empty() || args[i][0] == '-') continue;
    const auto commands = app.get_subcommands([](CLI::App*) { return true; });
    // An unknown first word gets this listing and kExitUsage before CLI11 reports it.
    if (std::none_of(commands.begin(), commands.end(), [&](CLI::App* c) { return c->get_name() == args[i]; })) {
      system.err << "halvardctl: " << args[i] << " is no command (list, info, show, set, export, import, backup, "
                 << "restore, watch; see --help)\n";
      return kExitUsage;
    }
    break;
  }
  // CLI11's vector overload of parse takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help, version or error; help and version count as success, anything else
    // as kExitUsage.
    const int code = app.exit(e, system.out, system.err);
    return e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success) ? kExitOk : (code == 0 ? kExitOk : kExitUsage);
  }

  // Ctl copies the parsed options, and the subcommand flags below select one command.
  Ctl ctl(system, opt);
  try {
    if (*list) return ctl.List();
    if (*info) return ctl.Info();
    // An absent PROFILE is passed as no profile.
    if (*show) return ctl.Show(showProfile ? std::optional<int>(*showProfile - 1) : std::nullopt);
    if (*set) return ctl.Set(profile - 1, settings);
    if (*exportCmd) return ctl.Export(profile - 1, file, force);
    if (*importCmd) return ctl.Import(profile - 1, file, keepName);
    if (*backup) return ctl.Backup(file, force);
    if (*restore) return ctl.Restore(file, dryRun);
    if (*watch) return ctl.Watch(count);
  } catch (const std::exception& e) {
    system.err << "halvardctl: " << e.what() << "\n";
    return kExitFailure;
  }
  // Reached only when no subcommand flag is set.
  return kExitUsage;
}

}  // namespace halvard::ctl
