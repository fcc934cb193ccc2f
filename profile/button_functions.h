// The button function table, how a button's cells match it, the label categories and the rule
// that keeps a left click on every profile: shared by the main window and the command-line tool.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "device/ic_tessel.h"
#include "device/memory_map.h"
#include "store/registry_store.h"
#include "store/value_names.h"

namespace halvard {

// The byte the mouse interprets.
enum FunctionType : std::uint8_t {
  kFnMouseButton = 1,
  kFnModifier = 2,
  kFnDoubleClick = 4,
  kFnMacro = 6,
  kFnDpiUp = 9,
  kFnDpiDown = 10,
  kFnLaunch = 15,
  kFnOff = 73,
};

struct FunctionRow {
  std::uint8_t type;
  std::array<std::uint8_t, 4> params;
};

enum FunctionRowIndex : int {
  kRowMacro = 0,
  kRowClick = 1,
  kRowOff = 2,
  kRowRight = 3,
  kRowDoubleClick = 4,
  kRowBackward = 5,
  kRowForward = 6,
  kRowScroll = 7,
  kRowDpiUp = 8,
  kRowDpiDown = 9,
  kRowCtrl = 10,
  kRowShift = 11,
  kRowAlt = 12,
  kRowLaunch = 13,
};
inline constexpr int kFunctionRowCount = 14;
inline constexpr std::array<FunctionRow, kFunctionRowCount> kFunctionRows = {{
    {kFnMacro, {0, 0, 0, 0}},
    {kFnMouseButton, {1, 0, 0, 0}},
    {kFnOff, {0, 0, 0, 0}},
    {kFnMouseButton, {2, 0, 0, 0}},
    {kFnDoubleClick, {1, 2, 6, 2}},
    {kFnMouseButton, {8, 0, 0, 0}},
    {kFnMouseButton, {16, 0, 0, 0}},
    {kFnMouseButton, {4, 0, 0, 0}},
    {kFnDpiUp, {0, 0, 0, 0}},
    {kFnDpiDown, {0, 0, 0, 0}},
    {kFnModifier, {1, 0, 0, 0}},
    {kFnModifier, {2, 0, 0, 0}},
    {kFnModifier, {4, 0, 0, 0}},
    {kFnLaunch, {0, 0, 0, 0}},
}};

// The English names of the rows, the language table's defaults.
inline constexpr const char16_t* kDefaultFunctionNames[kFunctionRowCount] = {
    u"MACRO KEY", u"CLICK",  u"BUTTON OFF",     u"RIGHT BUTTON",     u"DOUBLE CLICK", u"BACKWARD", u"FORWARD",
    u"SCROLL BUTTON", u"SENSITIVITY-UP", u"SENSITIVITY-DOWN", u"CTRL", u"SHIFT", u"ALT", u"LAUNCH"};

// The factory row of each button; -1 for buttons 8 to 10, which have none.
inline constexpr std::array<int, kButtonCount> kFactoryRows = {1, 3, 7, 5, 6, 9, 8, 0, -1, -1, -1};
constexpr int FactoryRow(int button) {
  return button >= 0 && button < kButtonCount ? kFactoryRows[static_cast<std::size_t>(button)] : -1;
}

// Label categories: the plate picture of a button's label.
enum LabelCategory : int {
  kLabelMacro = 0,
  kLabelSingle = 1,
  kLabelFactory = 2,
  kLabelApplication = 3,
  kLabelNone = 6,
};

inline constexpr int kNoButton = 11;

// Cells of button i of profile p.
inline int TypeCell(int p, int i) { return B(p) + kOffFunctionType + i; }
inline int ParameterCell(int p, int i, int k) { return B(p) + kOffParameters + 4 * i + k; }

// Profiles 0-4 and buttons 0-10; anything else names no button's cells.
constexpr bool ButtonInRange(int p, int i) { return p >= 0 && p < kProfileCount && i >= 0 && i < kButtonCount; }

struct ButtonMatch {
  int row = -1;
  int category = kLabelNone;
};
// The button's row in the table and its label category, from the shadow.
ButtonMatch MatchButton(const CIcTessel& tessel, int p, int i);

struct ButtonLabel {
  std::u16string text;
  int category = kLabelNone;
};
// The names the labels show, by row: the language table's, or the English ones.
using FunctionNames = std::array<std::u16string_view, kFunctionRowCount>;
constexpr FunctionNames DefaultFunctionNames() {
  FunctionNames names{};
  for (int r = 0; r < kFunctionRowCount; ++r) names[static_cast<std::size_t>(r)] = kDefaultFunctionNames[r];
  return names;
}
// The row name, or the registry's macro or application name for those two kinds.
ButtonLabel DescribeButton(const CIcTessel& tessel, RegistryStore& store, int p, int i, const FunctionNames& names);
// A button's text value ("PF0T1 Macro Name" and its siblings); empty when it cannot be read.
std::u16string ReadButtonValue(RegistryStore& store, int p, int i, ButtonValue which, std::size_t chars = 260);

bool IsLeftClick(const CIcTessel& tessel, int p, int i);
// False when writing `row` to button i would leave p without a left click, and for rows outside
// the table.
bool LeftRuleAllows(const CIcTessel& tessel, int p, int i, int row);

// Repeat modes of the macro header by the prompt's radio index; 1 for none chosen.
int RepeatModeOfChoice(int choice);
// -1 (no choice) for a mode that no radio button gives.
int ChoiceOfRepeatMode(int mode);
constexpr bool ModeHasCount(int mode) { return mode == 12 || mode == 8; }
// The header cells an assignment writes, in order (-1: none): the repeat count only for the mode
// that repeats a number of times, then the length and the mode last.
constexpr std::array<int, 4> MacroHeaderWriteOrder(int mode) { return {mode == 12 ? 2 : -1, 0, 1, 3}; }
// Header cell k (0-3) of a button whose macro has `length` bytes: the length's low byte, the
// constant 2, the repeat count, and the repeat mode with the length's high bits.
constexpr int MacroHeaderValue(int k, int length, int mode, int count) {
  switch (k) {
    case 0: return length & 0xFF;
    case 1: return 2;
    case 2: return count;
    default: return ((length >> 8) << 4) | mode;
  }
}


// The file name of a path cut at its last ".".
std::u16string ApplicationName(std::u16string_view path);

}  // namespace halvard
