// set: several settings of one profile, checked against the pages' ranges and rules, written
// together with one apply. Nothing reaches the mouse before every setting has passed.
#include <algorithm>
#include <array>
#include <ostream>
#include <set>
#include <system_error>

#include "cli/ctl_internal.h"
#include "cli/wording.h"
#include "device/memory_map.h"
#include "macro/bytecode.h"
#include "macro/macro_file.h"
#include "platform/file_seam.h"
#include "platform/message_service.h"
#include "platform/registry_memory.h"
#include "profile/active_profile.h"
#include "profile/button_functions.h"
#include "profile/led_zones.h"
#include "profile/sensitivity.h"
#include "store/profile_file.h"
#include "store/value_names.h"

namespace halvard::ctl {

namespace fs = std::filesystem;

// The numbered messages of the shared file code, kept as text for the tool's own messages.
class CollectedMessages : public MessageService {
 public:
  // Numbers outside the message table are dropped. A kept message is the table's default text
  // followed by the extra text, both converted with Text.
  void ShowMessage(int number, std::u16string_view extra = {}) override {
    if (number >= 0 && number < kMessageCount) texts.push_back(Text(kDefaultMessageTexts[number]) + Text(extra));
  }
  // Puts "; " between the collected texts, so messages "A" and "B" give "A; B" and no messages
  // give an empty string.
  std::string Joined() const {
    std::string s;
    for (const auto& t : texts) s += (s.empty() ? "" : "; ") + t;
    return s;
  }
  std::vector<std::string> texts;
};

namespace {

// These negative markers live in Change's int fields. Parsed zones and rows are 0 or more. kLedOn
// shares -1 with a failed ColourOfName, and ParseOne tells the two apart by the typed word.
constexpr int kAllZones = -1;
constexpr int kFactoryFunction = -2;
constexpr int kLedOn = -1, kLedOff = -2;
// Used only as a folder inside an in-memory file set, so the macro loader can read a typed file as
// if it sat in a macro folder.
constexpr std::u16string_view kStageFolder = u"C:\\stage";

// One parsed setting. ParseOne fills it, ApplyToShadow checks and applies it, and StoreBesideMouse
// finishes it after the apply. Which fields matter depends on kind.
struct Change {
  enum Kind { kDpi, kLevel, kPolling, kLiftOff, kLed, kName, kButton, kMacro, kLaunch, kActive, kReset } kind;
  // Grows as ParseOne takes each value word, and may gain a "(taken as ...)" note. The report
  // prints this text for the setting.
  std::string text;  // as typed
  int target = 0;    // level, zone or button (0-based), or kAllZones
  int value = 0;     // level, polling code, lift-off, colour button / kLedOn / kLedOff, row / kFactoryFunction
  DpiPair dpi;
  std::u16string name;  // profile name, macro name or program path
  int mode = 0, count = 0, length = 0;
  std::array<std::uint8_t, kMacroMaxBytes> bytes{};
  // Filled in Ctl::Set while applying to the real shadow. An empty list makes the report call the
  // setting unchanged.
  std::vector<std::uint16_t> cells;  // the cells this change left pending
};

struct Refusal {
  int code;
  std::string message;
};

// Turns a 0-based index into the 1-based wording users type, e.g. 0 gives "button 1".
std::string ButtonText(int i) { return "button " + std::to_string(i + 1); }

// One setting from `args` at `at`; `at` moves past it.
std::optional<Refusal> ParseOne(const std::vector<std::string>& args, std::size_t& at, Change& c) {
  // The key is consumed before any value. A missing value gives kExitUsage, while a present but
  // bad value gives kExitValue.
  const std::string key = args[at++];
  // Hands out the next word and echoes it into c.text, so the printed setting matches what was
  // typed. At the end of args it yields nothing and leaves at where it is.
  auto take = [&]() -> std::optional<std::string> {
    if (at >= args.size()) return std::nullopt;
    c.text += " " + args[at];
    return args[at++];
  };
  auto missing = [&](const char* what) { return Refusal{kExitUsage, key + ": " + what + " is missing"}; };
  // Checks an inclusive range. A word that is no number and an out-of-range number get the same
  // refusal, e.g. level 9 against a range of 1-5 gives "level 9 is out of range (1-5)".
  auto number = [&](const char* what, int lo, int hi, int* out) -> std::optional<Refusal> {
    auto t = take();
    if (!t) return missing(what);
    auto v = WholeNumber(*t);
    if (!v || *v < lo || *v > hi)
      return Refusal{kExitValue, key + ": " + what + " " + *t + " is out of range (" + std::to_string(lo) + "-" +
                                     std::to_string(hi) + ")"};
    *out = *v;
    return std::nullopt;
  };
  c.text = key;
  if (key == "dpi") {
    c.kind = Change::kDpi;
    if (auto r = number("level", 1, kLevelCount, &c.target)) return r;
    // Levels are typed 1-based and kept 0-based, so "dpi 3 800" keeps target 2.
    --c.target;
    auto t = take();
    if (!t) return missing("DPI");
    auto d = ParseDpi(*t);
    // The lowest accepted DPI is the lowest code times 50. Both axes must lie between it and
    // kDpiMax, or the whole value is refused.
    const int lo = kDpiCodeMin * 50;
    if (!d || d->x < lo || d->x > kDpiMax || d->y < lo || d->y > kDpiMax)
      return Refusal{kExitValue, "dpi: " + *t + " is out of range (" + std::to_string(lo) + "-" +
                                     std::to_string(kDpiMax) + ", or X:Y)"};
    c.dpi = *d;
    // The page's field keeps multiples of 50; say what the mouse gets.
    if (d->x % 50 != 0 || d->y % 50 != 0)
      c.text += " (taken as " + std::to_string(CodeToDpi(DpiToCode(d->x))) +
                (d->separate ? ":" + std::to_string(CodeToDpi(DpiToCode(d->y))) : std::string()) + ")";
  } else if (key == "level") {
    c.kind = Change::kLevel;
    if (auto r = number("level", 1, kLevelCount, &c.value)) return r;
    --c.value;
  } else if (key == "polling") {
    c.kind = Change::kPolling;
    auto t = take();
    if (!t) return missing("rate");
    auto hz = WholeNumber(*t);
    // A word that is no number and a number with no polling code both end as -1. So "polling 300"
    // and "polling fast" get the same refusal.
    c.value = hz ? PollingCodeOfHz(*hz) : -1;
    if (c.value < 0) return Refusal{kExitValue, "polling: " + *t + " Hz is not a rate of the mouse (125, 250, 500, 1000)"};
  } else if (key == "liftoff") {
    c.kind = Change::kLiftOff;
    if (auto r = number("distance", 0, kLiftOffMax, &c.value)) return r;
  } else if (key == "led") {
    c.kind = Change::kLed;
    auto zone = take();
    if (!zone) return missing("zone");
    // "all" selects every zone through kAllZones. A zone number from 1 to kZoneCount is kept
    // 0-based.
    if (*zone == "all") {
      c.target = kAllZones;
    } else {
      auto z = WholeNumber(*zone);
      if (!z || *z < 1 || *z > kZoneCount) return Refusal{kExitValue, "led: zone " + *zone + " is not 1-3 or all"};
      c.target = *z - 1;
    }
    auto colour = take();
    if (!colour) return missing("colour");
    // "on" and "off" map to markers, and any other word goes to ColourOfName. Since kLedOn is also
    // -1, the check below refuses -1 only when the typed word was not "on".
    c.value = *colour == "on" ? kLedOn : *colour == "off" ? kLedOff : ColourOfName(*colour);
    if (c.value == -1 && *colour != "on")
      return Refusal{kExitValue, "led: " + *colour + " is no colour (red, purple, blue, cyan, white, yellow, green, on, off)"};
  } else if (key == "name") {
    c.kind = Change::kName;
    auto t = take();
    if (!t) return missing("name");
    auto wide = Wide(*t);
    // The length counts UTF-16 units after conversion. Text that fails to convert is refused the
    // same way as an empty name.
    if (!wide || wide->empty() || wide->size() > static_cast<std::size_t>(kNameMaxChars))
      return Refusal{kExitValue, "name: a profile name has 1-31 characters"};
    if (wide->find_first_of(u"\\/:") != std::u16string::npos ||
        std::any_of(wide->begin(), wide->end(), [](char16_t ch) { return ch < 0x20; }))
      return Refusal{kExitValue, "name: a profile name names its file, so it holds no \\ / : or control characters"};
    c.name = *wide;
  } else if (key == "button" || key == "macro" || key == "launch") {
    // button, macro and launch all begin with a 1-based button number, stored 0-based in target.
    if (auto r = number("button", 1, kButtonCount, &c.target)) return r;
    --c.target;
    if (key == "button") {
      c.kind = Change::kButton;
      auto f = take();
      if (!f) return missing("function");
      // "default" and "factory" both pick the button's factory row. The setting is refused when
      // FactoryRow reports none for that button.
      if (*f == "default" || *f == "factory") {
        c.value = kFactoryFunction;
        if (FactoryRow(c.target) < 0)
          return Refusal{kExitValue, "button: " + ButtonText(c.target) + " has no factory function"};
      } else {
        c.value = FunctionOfWord(*f);
        // The macro and launch rows need a file or a path, so they can only be reached through
        // their own keys.
        if (c.value == kRowMacro) return Refusal{kExitValue, "button: a macro comes with its file: macro B FILE.mac"};
        if (c.value == kRowLaunch) return Refusal{kExitValue, "button: a program comes with its path: launch B PROGRAM"};
        if (c.value < 0) {
          std::string words;
          // The word list in the refusal is built from the row table, leaving out the macro and
          // launch rows.
          for (int r = 0; r < kFunctionRowCount; ++r)
            if (r != kRowMacro && r != kRowLaunch) words += (words.empty() ? "" : ", ") + FunctionWord(r);
          return Refusal{kExitValue, "button: " + *f + " is no function (" + words + ", default)"};
        }
      }
    } else if (key == "launch") {
      c.kind = Change::kLaunch;
      auto t = take();
      if (!t) return missing("program");
      std::error_code ec;
      // The path is made absolute before the check, so the stored program does not depend on this
      // command's working folder.
      const fs::path program = fs::absolute(PathOf(*t), ec);
      if (ec || !fs::is_regular_file(program, ec))
        return Refusal{kExitFile, "launch: " + *t + " is not a program file"};
      auto wide = Wide(Shown(program));
      // The shown path must stay below kRecordChars UTF-16 units.
      if (!wide || wide->size() >= kRecordChars) return Refusal{kExitValue, "launch: the program's path is too long"};
      c.name = *wide;
    } else {
      c.kind = Change::kMacro;
      auto t = take();
      if (!t) return missing("macro file");
      // The repeat mode defaults to choice 0. The word after the file is consumed only when it
      // names a mode; otherwise it stays as the key of the next setting.
      c.mode = RepeatModeOfChoice(0);
      if (at < args.size()) {
        const std::string& m = args[at];
        if (m == "once" || m == "held" || m == "until-next") {
          // Choice numbers: once 0, repeat 1, held 2, until-next 3.
          c.mode = RepeatModeOfChoice(m == "once" ? 0 : m == "held" ? 2 : 3);
          take();
        } else if (m == "repeat") {
          take();
          c.mode = RepeatModeOfChoice(1);
          // "repeat" always needs a count from 0 to 255 after it.
          if (auto r = number("count", 0, 255, &c.count)) return r;
        }
      }
      const fs::path file = PathOf(*t);
      // ReadWholeFile is given a limit of 1 << 16, that is 65536 bytes. A failed read, or a stem
      // that is empty or does not convert, refuses the setting.
      const auto bytes = ReadWholeFile(file, 1 << 16);
      auto stem = Wide(Shown(file.stem()));
      if (!bytes || !stem || stem->empty()) return Refusal{kExitFile, "macro: " + *t + " cannot be read"};
      // The bytes go into an in-memory file set under the stage folder. LoadForDevice can then
      // build them through its path-based loader, with its numbered messages collected rather than
      // shown.
      MemoryFiles stage;
      stage.Put(MacroPath(kStageFolder, *stem), *bytes);
      CollectedMessages messages;
      c.length = LoadForDevice(stage, messages, kStageFolder, *stem, c.bytes);
      // A length of 0 or less refuses. The refusal carries the loader's messages, or a generic
      // text when the loader gave none.
      if (c.length <= 0)
        return Refusal{kExitFile, "macro: " + *t + ": " +
                                      (messages.texts.empty() ? std::string("no macro the mouse can take (empty?)")
                                                              : messages.Joined())};
      // At most kSlotSize bytes are kept, the size of one button's macro slot.
      c.length = std::min(c.length, kSlotSize);
      // The file's stem becomes the macro name stored beside the mouse.
      c.name = *stem;
    }
  } else if (key == "active") {
    // active and reset take no value words.
    c.kind = Change::kActive;
  } else if (key == "reset") {
    c.kind = Change::kReset;
  } else {
    return Refusal{kExitUsage, "set: " + key + " is no setting (see halvardctl set --help)"};
  }
  return std::nullopt;
}

// Copies a function row from kFunctionRows into the button's type cell and its four parameter
// cells.
void SetRow(CIcTessel& t, int p, int i, int row) {
  const FunctionRow& r = kFunctionRows[static_cast<std::size_t>(row)];
  t.SetCell(TypeCell(p, i), r.type);
  for (int k = 0; k < 4; ++k) t.SetCell(ParameterCell(p, i, k), r.params[static_cast<std::size_t>(k)]);
}

// Refuses when LeftRuleAllows rejects giving this row to button i. The message words this as
// removing the profile's only left click.
std::optional<Refusal> LeftRule(const CIcTessel& t, int p, int i, int row) {
  if (LeftRuleAllows(t, p, i, row)) return std::nullopt;
  return Refusal{kExitValue, ButtonText(i) + " is the only left click of profile " + std::to_string(p + 1) +
                                 "; give another button click first (earlier in the same command)"};
}

// One change on the shadow. The registry is touched only by a reset (as the window's reset
// does); every other value beside the mouse follows once the cells are on it.
std::optional<Refusal> ApplyToShadow(CIcTessel& t, ProfileFiles& files, int p, const Change& c) {
  // B(p) is the start of profile p's settings block. Level, polling and both DPI groups sit at
  // fixed offsets from it.
  const int base = B(p);
  switch (c.kind) {
    case Change::kDpi: {
      // With separate X and Y, the axis-swap bit of the global options decides which cell gets
      // which axis.
      const bool axis = AxisSwapped(t.Value(kCellGlobalOptions));
      const int x = DpiToCode(c.dpi.x), y = DpiToCode(c.dpi.y);
      if (c.dpi.separate) {
        t.SetCell(XCodeCell(p, c.target, axis), x);
        t.SetCell(YCodeCell(p, c.target, axis), y);
      } else {
        // One sensitivity for both, as the page's common slider writes it.
        t.SetCell(base + kOffGroup1 + c.target, x);
        t.SetCell(base + kOffGroup2 + c.target, x);
      }
      break;
    }
    case Change::kLevel:
      // Level and polling rate share one cell. WithLevel and WithPolling each replace only their
      // own part, so "level 2 polling 500" in one command keeps both.
      t.SetCell(base + kOffLevelAndRate, WithLevel(t.Value(base + kOffLevelAndRate), c.value));
      break;
    case Change::kPolling:
      t.SetCell(base + kOffLevelAndRate, WithPolling(t.Value(base + kOffLevelAndRate), c.value));
      break;
    case Change::kLiftOff:
      // Lift-off sits in a global cell rather than in profile p's block.
      t.SetCell(kCellLiftOff, WithLiftOff(t.Value(kCellLiftOff), c.value));
      break;
    case Change::kLed:
      // With kAllZones every zone passes this filter; otherwise only c.target does.
      for (int z = 0; z < kZoneCount; ++z) {
        if (c.target != kAllZones && z != c.target) continue;
        const int a = ZoneCell(p, z);
        int v = t.Value(a);
        // off only clears a lit zone. on keeps the zone's colour and lights it. A colour first
        // recolours the zone, then lights it if it is unlit.
        if (c.value == kLedOff) {
          if (ZoneLit(z, v)) v = UnlitZoneCell(v);
        } else {
          if (c.value >= 0) v = ColouredZoneCell(v, c.value);
          if (!ZoneLit(z, v)) v = LitZoneCell(z, v);
        }
        t.SetCell(a, v);
      }
      break;
    case Change::kName:
      WriteProfileName(t, p, c.name);
      break;
    case Change::kButton: {
      // The factory marker resolves to the button's own factory row, which can differ from button
      // to button.
      const int row = c.value == kFactoryFunction ? FactoryRow(c.target) : c.value;
      // The left-click rule is checked against the shadow as changed so far. A click given to
      // another button earlier in the same command can therefore make this change allowed.
      if (auto r = LeftRule(t, p, c.target, row)) return r;
      SetRow(t, p, c.target, row);
      // Back to the factory function: no macro header is left behind.
      if (c.value == kFactoryFunction)
        for (int k = 0; k < kHeaderCellsPerButton; ++k) t.SetCell(HeaderCell(p, c.target, k), 0);
      break;
    }
    case Change::kMacro:
      if (auto r = LeftRule(t, p, c.target, kRowMacro)) return r;
      // Slot bytes go in first, then the header cells in MacroHeaderWriteOrder with negative
      // entries skipped, and the function row last.
      for (int k = 0; k < c.length; ++k) t.SetCell(SlotCell(p, c.target, k), c.bytes[static_cast<std::size_t>(k)]);
      for (const int k : MacroHeaderWriteOrder(c.mode))
        if (k >= 0) t.SetCell(HeaderCell(p, c.target, k), MacroHeaderValue(k, c.length, c.mode, c.count));
      SetRow(t, p, c.target, kRowMacro);
      break;
    case Change::kLaunch:
      if (auto r = LeftRule(t, p, c.target, kRowLaunch)) return r;
      SetRow(t, p, c.target, kRowLaunch);
      break;
    case Change::kActive: {
      // SelectProfileCell gives a negative value when p is beyond the profiles the mouse offers.
      // The refusal then quotes OfferedProfiles.
      const int v = SelectProfileCell(t.Value(kCellActiveProfile), p);
      if (v < 0)
        return Refusal{kExitValue, "active: the mouse offers " + std::to_string(OfferedProfiles(t.Value(kCellActiveProfile))) +
                                       " profiles"};
      t.SetCell(kCellActiveProfile, v);
      break;
    }
    case Change::kReset: {
      std::array<std::uint16_t, kResetListSize> list{};
      // The reset goes through ProfileFiles, which also works on the registry store it was built
      // with. In the scratch run that store is a memory registry.
      files.ResetToFactory(p, true, list);
      break;
    }
  }
  return std::nullopt;
}

// The values beside the mouse, once its cells are there.
void StoreBesideMouse(RegistryStore& store, int p, const Change& c) {
  // Only the DPI X:Y flag, the macro name and the launch values are written here. Every other kind
  // stores nothing.
  switch (c.kind) {
    case Change::kDpi:
      // Only a separate X:Y pair sets the flag. A single DPI leaves whatever was stored.
      if (c.dpi.separate) store.SetDword(XyFlagName(p), 1);
      break;
    case Change::kButton:
      // Going back to the factory function deletes the stored macro name, matching the header
      // cells ApplyToShadow cleared.
      if (c.value == kFactoryFunction) store.DeleteValue(ButtonValueName(p, c.target, ButtonValue::kMacroName));
      break;
    case Change::kMacro:
      store.SetString(ButtonValueName(p, c.target, ButtonValue::kMacroName), c.name);
      break;
    case Change::kLaunch:
      store.SetString(ButtonValueName(p, c.target, ButtonValue::kApplication), c.name);
      // Both the program's path and the name ApplicationName derives from it are stored.
      store.SetString(ButtonValueName(p, c.target, ButtonValue::kApplicationName), ApplicationName(c.name));
      break;
    default:
      break;
  }
}

}  // namespace

int Ctl::Set(int p, const std::vector<std::string>& args) {
  std::vector<Change> changes;
  // Every setting is parsed before anything is opened, so a mistyped setting ends the command
  // before the mouse is touched.
  for (std::size_t at = 0; at < args.size();) {
    Change c{};
    if (auto r = ParseOne(args, at, c)) return Fail(r->code, r->message);
    changes.push_back(std::move(c));
  }
  // The settings must be readable before the mouse is opened.
  if (!SettingsReadable()) return Fail(kExitFile, sys_.settingsPlace + " cannot be read; nothing was changed");

  int code = 0;
  auto link = OpenMouse(&code);
  // When OpenMouse returns no link, it has already put the exit code in code.
  if (link == nullptr) return code;
  // The write right is built on the system's guard and taken before any cell is read.
  WriteRight right(sys_.guard);
  if ((code = TakeWriteRight(right)) != 0) return code;

  // The cells read are the global ones, profile p's settings and header cells, and the slot bytes
  // each macro will fill. Two macros for one button list the same slots, which sort and unique
  // merge.
  std::vector<std::uint16_t> cells = GlobalCells();
  for (auto a : ProfileCells(p)) cells.push_back(a);
  for (auto a : HeaderCells(p)) cells.push_back(a);
  for (const Change& c : changes)
    if (c.kind == Change::kMacro)
      for (int k = 0; k < c.length; ++k) cells.push_back(static_cast<std::uint16_t>(SlotCell(p, c.target, k)));
  std::sort(cells.begin(), cells.end());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  // ReadOrFail reads every listed cell into the link's shadow, so the changes below start from the
  // mouse's current values.
  if ((code = ReadOrFail(*link, cells, "")) != 0) return code;
  CIcTessel& t = link->tessel();

  // Every rule first on a scratch shadow, so a refused setting leaves the mouse and the values
  // beside it as they were.
  {
    // A second shadow on the same hid and clock, given each value just read, so it starts equal to
    // the real shadow.
    auto scratchTessel = std::make_unique<CIcTessel>(link->hid(), sys_.clock);
    CIcTessel& scratch = *scratchTessel;
    for (auto a : cells) scratch.MarkLoaded(a, t.Value(a));
    // The scratch ProfileFiles works on a memory registry and an empty file set, so a reset
    // checked here leaves store_ as it was.
    MemoryRegistry scratchRegistry;
    RegistryStore scratchStore(scratchRegistry);
    MemoryFiles noFiles;
    CollectedMessages quiet;
    ProfileFiles scratchFiles(scratch, scratchStore, noFiles, quiet);
    // The first refusal returns at once, before any cell is written.
    for (const Change& c : changes)
      if (auto r = ApplyToShadow(scratch, scratchFiles, p, c)) return Fail(r->code, r->message);
  }
  MemoryFiles noFiles;
  CollectedMessages quiet;
  ProfileFiles files(t, store_, noFiles, quiet);
  // The same changes now go onto the real shadow in the same order. The scratch run has already
  // applied them to the same cell values, so the result is not checked again.
  for (Change& c : changes) {
    // Cells already pending before a change are left out, so a cell is credited only to the first
    // change that made it dirty.
    std::set<std::uint16_t> before;
    for (auto a : cells)
      if (t.IsDirty(a)) before.insert(a);
    ApplyToShadow(t, files, p, c);
    for (auto a : cells)
      if (t.IsDirty(a) && !before.count(a)) c.cells.push_back(a);
  }

  std::vector<std::uint16_t> pending;
  // Only cells still marked dirty are sent, in the order OrderForWriting gives them.
  for (auto a : cells)
    if (t.IsDirty(a)) pending.push_back(a);
  OrderForWriting(pending);
  ProgressBar bar(sys_.err, sys_.progress, "set");
  // onMouse and the failure note below tell written cells from the rest by their dirty mark after
  // this write.
  const TransferResult written = link->Write(pending, bar.Fn());
  // The apply goes out even when no cell changed: a run before may have written them all and
  // failed at its apply.
  const bool applied = written.ok && link->Apply();
  if (applied) {
    // Values beside the mouse are stored only after the apply was taken. The profile is switched
    // only when an active setting was given.
    for (const Change& c : changes) StoreBesideMouse(store_, p, c);
    if (std::any_of(changes.begin(), changes.end(), [](const Change& c) { return c.kind == Change::kActive; }))
      link->SelectProfile(p);
  }

  // A setting counts as on the mouse when the apply went through and none of its cells is still
  // dirty. A setting with no cells counts as on the mouse whenever applied is true.
  auto onMouse = [&](const Change& c) {
    return applied && std::none_of(c.cells.begin(), c.cells.end(), [&](std::uint16_t a) { return t.IsDirty(a); });
  };
  // The JSON report is built every time but printed only with opt_.json. The text lines are
  // printed only after a successful apply.
  Json j;
  j["profile"] = p + 1;
  j["changes"] = Json::array();
  for (const Change& c : changes)
    j["changes"].push_back({{"setting", c.text}, {"changed", !c.cells.empty()}, {"onMouse", onMouse(c)}});
  j["cellsWritten"] = written.done;
  j["applied"] = applied;
  // failedCell appears only when the write stopped partway.
  if (!written.ok) j["failedCell"] = written.failedCell;
  if (opt_.json) {
    Print(j);
  } else if (applied) {
    for (const Change& c : changes)
      sys_.out << "profile " << p + 1 << ": " << c.text << (c.cells.empty() ? " (unchanged)" : "") << "\n";
    sys_.out << written.done << (written.done == 1 ? " cell" : " cells") << " written, applied\n";
  }
  // After a failed write, each setting is sorted into done or not done by whether all its cells
  // have left the dirty state. A rerun of the same command then finishes the job.
  if (!written.ok) {
    const int rc = TransferFailed(written, "writing");
    std::string done, notDone;
    for (const Change& c : changes)
      (std::none_of(c.cells.begin(), c.cells.end(), [&](std::uint16_t a) { return t.IsDirty(a); }) ? done : notDone) +=
          (c.text + "; ");
    Note("on the mouse (not applied yet): " + (done.empty() ? std::string("nothing; ") : done) +
         "not on the mouse: " + notDone + "run the same command again to finish");
    return rc;
  }
  // Every cell went out but the apply was refused. A rerun sends the apply again even when nothing
  // is left to write.
  if (!applied) return Fail(kExitTransfer, "the mouse did not take the apply command; run the same command again");
  return kExitOk;
}

}  // namespace halvard::ctl
