/*
 * Turns a button's shadow cells into a function-table row and a label category, and then a label
 * text. MatchButton reads one button's type cell and four parameter cells and takes the first row
 * that fits. DescribeButton adds the registry's macro or application name where the row calls for
 * one. The file also holds the rule that keeps a left click in each profile, and the mapping
 * between repeat modes and radio choices.
 */
#include "profile/button_functions.h"

namespace halvard {

namespace {

// The button a single-bit mask stands for; -1 for anything else.
int MaskButton(int mask) {
  // Only a mask with exactly one of the low eight bits set names a button: 8 gives 3, while 3 and
  // 0 give -1.
  for (int b = 0; b < 8; ++b)
    if (mask == (1 << b)) return b;
  return -1;
}

int FirstRow(int type, auto&& matches) {
  for (int r = 0; r < kFunctionRowCount; ++r)
    if (kFunctionRows[static_cast<std::size_t>(r)].type == type && matches(kFunctionRows[static_cast<std::size_t>(r)]))
      return r;
  return -1;
}

}  // namespace

std::u16string ReadButtonValue(RegistryStore& store, int p, int i, ButtonValue which, std::size_t chars) {
  std::u16string buffer(chars + 1, u'\0');
  if (store.GetString(ButtonValueName(p, i, which), std::span<char16_t>(buffer.data(), buffer.size())) != 1) return {};
  buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
  return buffer;
}

ButtonMatch MatchButton(const CIcTessel& tessel, int p, int i) {
  // Outside the profiles and buttons the cell helpers would name another profile's or an LED cell.
  if (!ButtonInRange(p, i)) return {};
  const int t = tessel.Value(TypeCell(p, i));
  int d[4];
  for (int k = 0; k < 4; ++k) d[k] = tessel.Value(ParameterCell(p, i, k));
  ButtonMatch m;
  switch (t) {
    case kFnMouseButton:
      m.row = FirstRow(t, [&](const FunctionRow& r) { return r.params[0] == d[0]; });
      // A button is factory when its mask is its own bit: button 1 with mask 2 (right button) is
      // factory, while button 0 with mask 2 is single.
      m.category = MaskButton(d[0]) == i ? kLabelFactory : kLabelSingle;
      break;
    case kFnModifier:
      m.row = FirstRow(t, [&](const FunctionRow& r) {
        const int hi = r.params[0] >> 4, lo = r.params[0] & 0x0F;
        // Matches the row's whole byte, or its high nibble when the low nibble is zero or equal.
        // With the table's bytes 1, 2 and 4, only an exact match fits, so 2 gives SHIFT.
        return r.params[0] == d[0] || (hi == d[0] && (lo == 0 || lo == d[0]));
      });
      m.category = kLabelSingle;
      break;
    case kFnDoubleClick:
      m.row = FirstRow(t, [&](const FunctionRow& r) {
        return r.params[0] == d[0] && r.params[1] == d[1] && r.params[2] == d[2] && r.params[3] == d[3];
      });
      m.category = kLabelSingle;
      break;
    case kFnMacro:
      m = {kRowMacro, kLabelMacro};
      break;
    case kFnDpiUp:
      m = {kRowDpiUp, i == 6 ? kLabelFactory : kLabelSingle};
      break;
    case kFnDpiDown:
      m = {kRowDpiDown, i == 5 ? kLabelFactory : kLabelSingle};
      break;
    case kFnLaunch:
      m = {kRowLaunch, kLabelApplication};
      break;
    case kFnOff:
      m = {kRowOff, i == 7 ? kLabelFactory : kLabelSingle};
      break;
    default:
      break;
  }
  // An unknown type, or parameters no row fits, leave row -1 and give no label.
  if (m.row < 0) m.category = kLabelNone;
  return m;
}

ButtonLabel DescribeButton(const CIcTessel& tessel, RegistryStore& store, int p, int i, const FunctionNames& names) {
  const ButtonMatch m = MatchButton(tessel, p, i);
  if (m.row < 0) return {u"", kLabelNone};
  std::u16string text;
  if (m.row == kRowMacro) text = ReadButtonValue(store, p, i, ButtonValue::kMacroName);
  if (m.row == kRowLaunch) text = ReadButtonValue(store, p, i, ButtonValue::kApplicationName);
  // An empty registry value falls back to the row's name.
  if (text.empty()) text = names[static_cast<std::size_t>(m.row)];
  if (text.size() >= 40) text.resize(39);  // the plate's label buffers hold 40 characters
  return {text, m.category};
}

bool IsLeftClick(const CIcTessel& tessel, int p, int i) {
  return ButtonInRange(p, i) && tessel.Value(TypeCell(p, i)) == kFnMouseButton && tessel.Value(ParameterCell(p, i, 0)) == 1;
}

bool LeftRuleAllows(const CIcTessel& tessel, int p, int i, int row) {
  if (row < 0 || row >= kFunctionRowCount || !ButtonInRange(p, i)) return false;
  // A button that is not a left click, or one that stays a left click, can take any row; otherwise
  // another button must hold the left click. Example: when only button 0 clicks, writing RIGHT
  // BUTTON to it is refused.
  if (!IsLeftClick(tessel, p, i) || row == kRowClick) return true;
  for (int j = 0; j < kButtonCount; ++j)
    if (j != i && IsLeftClick(tessel, p, j)) return true;
  return false;
}

int RepeatModeOfChoice(int choice) {
  constexpr int kModes[4] = {5, 12, 7, 4};
  return choice >= 0 && choice < 4 ? kModes[choice] : 1;
}

int ChoiceOfRepeatMode(int mode) {
  switch (mode) {
    case 5: return 0;
    case 12: return 1;
    case 7: return 2;
    case 4: return 3;
    // Mode 8, which ModeHasCount accepts, and mode 1 both give -1.
    default: return -1;
  }
}

std::u16string ApplicationName(std::u16string_view path) {
  const auto slash = path.find_last_of(u"\\/");
  std::u16string_view file = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  // Only the last dot is cut: "C:\\Games\\run.exe" gives "run", "pack.tar.gz" gives "pack.tar",
  // and a name without a dot is kept whole.
  const auto dot = file.rfind(u'.');
  return std::u16string(dot == std::u16string_view::npos ? file : file.substr(0, dot));
}

}  // namespace halvard
