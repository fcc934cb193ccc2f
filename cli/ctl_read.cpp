// list, info and show: reading commands, back to back, writing nothing.
#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "cli/ctl_internal.h"
#include "cli/wording.h"
#include "device/memory_map.h"
#include "macro/bytecode.h"
#include "profile/active_profile.h"
#include "profile/button_functions.h"
#include "profile/led_zones.h"
#include "profile/pointer_values.h"
#include "profile/sensitivity.h"
#include "store/profile_file.h"
#include "store/value_names.h"

namespace halvard::ctl {
namespace {

// Gives at least four uppercase hex digits with zero padding, for example 0x1A2 as "0x01A2". setw
// affects only `v`, and wider values are not cut short.
std::string Hex4(int v) {
  std::ostringstream s;
  s << "0x" << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << v;
  return s.str();
}

// Pads a string to `width` columns. A string at or beyond the width gets one trailing space
// instead, so columns stay apart. For example, "2: 800*" (7 characters) padded to 12 gains 5
// spaces.
std::string Padded(const std::string& s, std::size_t width) {
  return s.size() >= width ? s + " " : s + std::string(width - s.size(), ' ');
}

// Returns the 1-based active DPI level stored by ProfileJson.
int Level(const Json& profile) { return profile["dpi"]["activeLevel"].get<int>(); }

}  // namespace

// Builds the profile from values already in the tessel and in store_, without reading the mouse.
// Callers must first read GlobalCells, ProfileCells(p) and HeaderCells(p), as Show and Info do.
// Profile, level, zone and button numbers in the result are 1-based.
Json Ctl::ProfileJson(CIcTessel& tessel, int p) {
  Json j;
  j["profile"] = p + 1;
  char16_t name[kNameMaxChars + 1];
  // When ReadProfileName fails, the name is an empty string rather than a missing key.
  j["name"] = ReadProfileName(tessel, p, name) ? Text(name) : std::string();
  j["active"] = ActiveProfileOf(tessel.Value(kCellActiveProfile)) == p;

  // One cell holds both the level and the polling rate, so both are decoded from `levelCell`.
  const int levelCell = tessel.Value(B(p) + kOffLevelAndRate);
  // The global axis-swap flag decides which cells hold the X codes and which hold the Y codes.
  const bool axis = AxisSwapped(tessel.Value(kCellGlobalOptions));
  Json dpi;
  dpi["activeLevel"] = LevelOf(levelCell) + 1;
  dpi["xy"] = XyFlagSet(store_.GetDword(XyFlagName(p)));
  dpi["levels"] = Json::array();
  for (int k = 0; k < kLevelCount; ++k)
    dpi["levels"].push_back({{"level", k + 1},
                             {"x", CodeToDpi(tessel.Value(XCodeCell(p, k, axis)))},
                             {"y", CodeToDpi(tessel.Value(YCodeCell(p, k, axis)))}});
  j["dpi"] = dpi;
  j["pollingHz"] = PollingHz(PollingOf(levelCell));
  j["liftOff"] = LiftOffOf(tessel.Value(kCellLiftOff));

  Json led;
  led["mode"] = InBattleMode(tessel, p) ? "battle" : "normal";
  led["zones"] = Json::array();
  for (int z = 0; z < kZoneCount; ++z) {
    const int cell = tessel.Value(ZoneCell(p, z));
    led["zones"].push_back(
        {{"zone", z + 1}, {"colour", ColourName(cell & 7)}, {"mode", ZoneModeWord(z, cell)}, {"lit", ZoneLit(z, cell)}});
  }
  j["led"] = led;

  const PointerValues pointer = StoredPointerValues(store_, p);
  j["pointer"] = {{"cursorSpeed", pointer.cursor},
                  {"doubleClickMs", pointer.doubleClick},
                  {"wheelLines", pointer.wheel == kWheelOnePage ? Json("page") : Json(pointer.wheel)}};

  j["buttons"] = Json::array();
  for (int i = 0; i < kButtonCount; ++i) {
    const ButtonMatch match = MatchButton(tessel, p, i);
    const ButtonLabel label = DescribeButton(tessel, store_, p, i, DefaultFunctionNames());
    Json b;
    b["button"] = i + 1;
    b["function"] = match.row < 0 ? Json(nullptr) : Json(FunctionWord(match.row));
    // A button whose function matches no known row gets a null function and the raw type cell
    // value. PrintProfile then shows "unknown function type N".
    if (match.row < 0) b["type"] = tessel.Value(TypeCell(p, i));
    b["label"] = Text(label.text);
    b["category"] = CategoryWord(label.category);
    const int h3 = tessel.Value(HeaderCell(p, i, 3));
    const int length = MacroLength(static_cast<std::uint8_t>(tessel.Value(HeaderCell(p, i, 0))),
                                   static_cast<std::uint8_t>(h3));
    // A button assigned the macro row gets a macro entry even when its headers give zero bytes. A
    // button with macro bytes gets one whatever its function.
    if (length > 0 || match.row == kRowMacro) {
      // The repeat mode is the low nibble of header byte 3. Header byte 2 is read as the count
      // only when ModeHasCount says the mode uses one; otherwise the count is 0.
      const int mode = h3 & 0x0F;
      const std::u16string macro = ReadButtonValue(store_, p, i, ButtonValue::kMacroName);
      b["macro"] = {{"name", macro.empty() ? Json(nullptr) : Json(Text(macro))},
                    {"bytes", length},
                    {"repeat", RepeatWord(mode, ModeHasCount(mode) ? tessel.Value(HeaderCell(p, i, 2)) : 0)}};
    }
    if (match.row == kRowLaunch) {
      const std::u16string path = ReadButtonValue(store_, p, i, ButtonValue::kApplication);
      b["application"] = path.empty() ? Json(nullptr) : Json(Text(path));
    }
    j["buttons"].push_back(b);
  }
  return j;
}

// Prints text built only from ProfileJson's output, so text and --json show the same values.
void Ctl::PrintProfile(const Json& j) {
  std::ostream& o = sys_.out;
  o << "Profile " << j["profile"].get<int>() << " \"" << j["name"].get<std::string>() << "\""
    << (j["active"].get<bool>() ? " (active)" : "") << "\n";
  o << "  DPI            ";
  for (const Json& l : j["dpi"]["levels"]) {
    const int x = l["x"].get<int>(), y = l["y"].get<int>();
    std::string v = std::to_string(l["level"].get<int>()) + ": " + std::to_string(x);
    // The Y value is shown only when separate X and Y are set or the two differ. For example,
    // level 2 at 800 by 800 with XY off prints "2: 800", plus "*" if it is the active level.
    if (j["dpi"]["xy"].get<bool>() || x != y) v += ":" + std::to_string(y);
    if (l["level"].get<int>() == Level(j)) v += "*";
    o << Padded(v, 12);
  }
  o << (j["dpi"]["xy"].get<bool>() ? "(X:Y, " : "(") << "* active level)\n";
  o << "  Polling rate   " << j["pollingHz"].get<int>() << " Hz\n";
  o << "  Lift-off       " << j["liftOff"].get<int>() << " (all profiles)\n";
  o << "  LEDs           " << j["led"]["mode"].get<std::string>() << " mode";
  for (const Json& z : j["led"]["zones"])
    o << (z["zone"].get<int>() == 1 ? ": " : ", ") << "zone " << z["zone"].get<int>() << " "
      << z["colour"].get<std::string>() << " " << z["mode"].get<std::string>();
  o << "\n";
  const Json& ptr = j["pointer"];
  o << "  Pointer        cursor speed " << ptr["cursorSpeed"].get<int>() << ", double-click "
    << ptr["doubleClickMs"].get<int>() << " ms, wheel "
    << (ptr["wheelLines"].is_string() ? std::string("one page") : std::to_string(ptr["wheelLines"].get<int>()) + " lines")
    << "\n";
  o << "  Buttons\n";
  for (const Json& b : j["buttons"]) {
    std::string line = "    " + Padded(std::to_string(b["button"].get<int>()), 3) +
                       Padded(b["label"].get<std::string>().empty() ? "?" : b["label"].get<std::string>(), 20) +
                       Padded(b["category"].get<std::string>(), 12);
    if (b["function"].is_null()) line += "unknown function type " + std::to_string(b["type"].get<int>()) + "  ";
    if (b.contains("macro")) {
      const Json& m = b["macro"];
      line += "macro " + (m["name"].is_null() ? std::string("(no name)") : "\"" + m["name"].get<std::string>() + "\"") +
              ", " + std::to_string(m["bytes"].get<int>()) + " bytes, " + m["repeat"].get<std::string>() + "  ";
    }
    if (b.contains("application"))
      line += b["application"].is_null() ? std::string("no program stored") : b["application"].get<std::string>();
    while (!line.empty() && line.back() == ' ') line.pop_back();
    o << line << "\n";
  }
}

// Uses the HID seam directly instead of OpenMouse, because it enumerates every mouse rather than
// opening one. The 1-based numbers match the device option. With no mouse found, the empty list
// (an empty JSON array) is printed before the failure.
int Ctl::List() {
  int code = 0;
  HidSeam* hid = Hid(&code);
  if (hid == nullptr) return code;
  auto link = std::make_unique<MouseLink>(*hid, sys_.clock, sys_.registry);
  const std::vector<FoundMouse> found = link->List();
  Json j = Json::array();
  for (std::size_t n = 0; n < found.size(); ++n)
    j.push_back({{"device", n + 1},
                 {"version", Hex4(found[n].version)},
                 {"product", Text(found[n].product)},
                 {"path", Text(found[n].path)}});
  if (opt_.json) {
    Print(j);
  } else {
    for (const Json& m : j)
      sys_.out << m["device"].get<int>() << "  " << m["version"].get<std::string>() << "  "
               << m["product"].get<std::string>() << "  " << m["path"].get<std::string>() << "\n";
  }
  if (found.empty()) return Fail(kExitNoMouse, "no supported mouse found");
  return kExitOk;
}

int Ctl::Info() {
  int code = 0;
  auto link = OpenMouse(&code);
  if (link == nullptr) return code;
  // Reads the global cells and every profile's settings and headers, but no macro bytes. Macro
  // sizes come from the headers alone.
  std::vector<std::uint16_t> cells = GlobalCells();
  for (int p = 0; p < kProfileCount; ++p) {
    for (auto a : ProfileCells(p)) cells.push_back(a);
    for (auto a : HeaderCells(p)) cells.push_back(a);
  }
  if ((code = ReadOrFail(*link, cells, "info")) != 0) return code;
  const int revision = link->Revision();
  CIcTessel& t = link->tessel();
  const int active = t.Value(kCellActiveProfile);

  Json j;
  j["device"] = opt_.device;
  j["product"] = Text(link->Opened().product);
  j["path"] = Text(link->Opened().path);
  j["version"] = Hex4(static_cast<int>(t.deviceType()));
  j["revision"] = revision < 0 ? Json(nullptr) : Json(revision);
  j["activeProfile"] = ActiveProfileOf(active) + 1;
  j["profilesOffered"] = OfferedProfiles(active);
  j["profiles"] = Json::array();
  for (int p = 0; p < kProfileCount; ++p) {
    const Json full = ProfileJson(t, p);
    const Json& level = full["dpi"]["levels"][static_cast<std::size_t>(Level(full) - 1)];
    int macros = 0;
    // Counts only buttons whose macro has more than zero bytes, so a macro button with an empty
    // macro does not count.
    for (const Json& b : full["buttons"]) macros += b.contains("macro") && b["macro"]["bytes"].get<int>() > 0 ? 1 : 0;
    Json leds = Json::array();
    // Zones that are not lit are shown as "off" instead of their colour.
    for (const Json& z : full["led"]["zones"]) leds.push_back(z["lit"].get<bool>() ? z["colour"] : Json("off"));
    j["profiles"].push_back({{"profile", p + 1},
                             {"name", full["name"]},
                             {"active", full["active"]},
                             {"dpi", level["x"]},
                             {"dpiY", level["y"]},
                             {"activeLevel", Level(full)},
                             {"pollingHz", full["pollingHz"]},
                             {"leds", leds},
                             {"ledMode", full["led"]["mode"]},
                             {"macros", macros}});
  }
  if (opt_.json) {
    Print(j);
    return kExitOk;
  }
  std::ostream& o = sys_.out;
  o << "Mouse " << opt_.device << ": " << j["product"].get<std::string>() << " at " << j["path"].get<std::string>()
    << "\n";
  o << "  version " << j["version"].get<std::string>() << ", firmware revision "
    << (revision < 0 ? std::string("unknown") : std::to_string(revision)) << ", active profile "
    << j["activeProfile"].get<int>() << " of " << j["profilesOffered"].get<int>() << "\n";
  struct Row {
    std::string head, name, dpi, level, rate, leds, macros;
  };
  std::vector<Row> rows;
  std::size_t nameWidth = 0, dpiWidth = 0, ledWidth = 0;
  // Rows are built first so the name, DPI and LED columns can each be padded to their widest entry
  // plus one space.
  for (const Json& p : j["profiles"]) {
    Row r;
    r.head = std::to_string(p["profile"].get<int>()) + (p["active"].get<bool>() ? "*" : " ");
    r.name = "\"" + p["name"].get<std::string>() + "\"";
    r.dpi = std::to_string(p["dpi"].get<int>());
    if (p["dpiY"] != p["dpi"]) r.dpi += ":" + std::to_string(p["dpiY"].get<int>());
    r.dpi += " DPI";
    r.level = "(level " + std::to_string(p["activeLevel"].get<int>()) + ")";
    r.rate = std::to_string(p["pollingHz"].get<int>()) + " Hz";
    const Json& z = p["leds"];
    r.leds = "LEDs " + z[0].get<std::string>();
    // Shows one word when the first three zones agree, and otherwise all three joined by slashes.
    // For example, red, red, red gives "LEDs red", and red, off, red gives "LEDs red/off/red".
    if (z[1] != z[0] || z[2] != z[0]) r.leds += "/" + z[1].get<std::string>() + "/" + z[2].get<std::string>();
    const int macros = p["macros"].get<int>();
    r.macros = macros == 0 ? std::string("no macros") : std::to_string(macros) + (macros == 1 ? " macro" : " macros");
    nameWidth = std::max(nameWidth, r.name.size());
    dpiWidth = std::max(dpiWidth, r.dpi.size());
    ledWidth = std::max(ledWidth, r.leds.size());
    rows.push_back(r);
  }
  for (const Row& r : rows)
    o << "  " << r.head << " " << Padded(r.name, nameWidth + 1) << Padded(r.dpi, dpiWidth + 1) << Padded(r.level, 10)
      << Padded(r.rate, 9) << Padded(r.leds, ledWidth + 1) << r.macros << "\n";
  return kExitOk;
}

// Reads the global cells first so that, when no profile is given, the active one can be found. The
// result of ActiveProfileOf is clamped to the last profile index. Only then are that profile's
// settings and headers read.
int Ctl::Show(std::optional<int> profile) {
  int code = 0;
  auto link = OpenMouse(&code);
  if (link == nullptr) return code;
  if ((code = ReadOrFail(*link, GlobalCells(), "")) != 0) return code;
  const int p = profile.value_or(std::min(ActiveProfileOf(link->tessel().Value(kCellActiveProfile)), kProfileCount - 1));
  std::vector<std::uint16_t> cells = ProfileCells(p);
  for (auto a : HeaderCells(p)) cells.push_back(a);
  if ((code = ReadOrFail(*link, cells, "show")) != 0) return code;
  const Json j = ProfileJson(link->tessel(), p);
  if (opt_.json)
    Print(j);
  else
    PrintProfile(j);
  return kExitOk;
}

}  // namespace halvard::ctl
