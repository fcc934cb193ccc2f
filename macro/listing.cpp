/*
 * Turns macro bytecode into the text the editor's list shows, including key names, delays, loops,
 * consumer keys, motions and the extended IF, GOTO, SET and CALL rows. NameOf finds a name in this
 * order: the layout's key-mode list, then fixed key-mode names, then the layout's own names, then
 * BaseName's English tables. Codes from 0x80 up that have no name of their own are folded onto the
 * code 0x80 lower. All text goes through FixedText, which writes into a caller's fixed buffer and
 * quietly stops at its end. The active keyboard language and the command texts are two
 * function-local statics, replaced whole through SetKeyboardLanguage and SetMacroTexts.
 */
#include "macro/listing.h"

#include <array>

#include "macro/bytecode.h"

namespace halvard {
namespace {

using Name = std::u16string_view;

// One override: a code and the name shown for it instead of the English one.
struct VariantEntry {
  int code;
  Name name;
};
// A layout picked by language id. `names` covers codes below 0x80 in both naming modes.
// `keyModeNames` is checked first, and only in key mode.
struct Variant {
  int primary;
  int subLanguage;  // -1: any
  std::span<const VariantEntry> names;
  std::span<const VariantEntry> keyModeNames;  // key mode only
};

constexpr VariantEntry kEnglishUk[] = {{0x31, u"#"}, {0x32, u"#"}, {0x64, u"\\"}};
constexpr VariantEntry kCzech[] = {{0x1C, u"Z"}, {0x1D, u"Y"}, {0x1E, u"+"}, {0x1F, u"ě"}, {0x20, u"š"}, {0x21, u"č"},
                                   {0x22, u"ř"}, {0x23, u"ž"}, {0x24, u"ý"}, {0x25, u"á"}, {0x26, u"í"}, {0x27, u"é"},
                                   {0x2D, u"="}, {0x2E, u"´"}, {0x2F, u"ú"}, {0x30, u")"}, {0x31, u"¨"}, {0x33, u"ů"},
                                   {0x34, u"§"}, {0x35, u";"}, {0x38, u"-"}};
constexpr VariantEntry kDanish[] = {{0x2D, u"+"}, {0x2E, u"´"}, {0x2F, u"å"}, {0x30, u"¨"},
                                    {0x31, u"'"}, {0x33, u"æ"}, {0x35, u"½"}, {0x38, u"-"}};
constexpr VariantEntry kGerman[] = {{0x1C, u"Z"}, {0x1D, u"Y"}, {0x2D, u"ß"}, {0x2E, u"`"}, {0x2F, u"ü"}, {0x30, u"+"},
                                    {0x31, u"#"}, {0x33, u"ö"}, {0x34, u"ä"}, {0x35, u"^"}, {0x38, u"-"}};
constexpr VariantEntry kGreek[] = {
    {0x04, u"α"}, {0x05, u"β"}, {0x06, u"ψ"}, {0x07, u"δ"}, {0x08, u"ε"}, {0x09, u"φ"}, {0x0A, u"γ"}, {0x0B, u"η"},
    {0x0C, u"ι"}, {0x0D, u"ξ"}, {0x0E, u"κ"}, {0x0F, u"λ"}, {0x10, u"μ"}, {0x11, u"ν"}, {0x12, u"ο"}, {0x13, u"π"},
    {0x14, u";"}, {0x15, u"ρ"}, {0x16, u"σ"}, {0x17, u"τ"}, {0x18, u"θ"}, {0x19, u"ω"}, {0x1A, u"ς"}, {0x1B, u"χ"},
    {0x1C, u"υ"}, {0x1D, u"ζ"}, {0x2E, u"="}, {0x33, u"΄"}};
constexpr VariantEntry kSpanish[] = {{0x2D, u"'"}, {0x2E, u"¡"}, {0x2F, u"`"}, {0x30, u"+"}, {0x31, u"ç"},
                                     {0x33, u"ñ"}, {0x34, u"´"}, {0x35, u"º"}, {0x38, u"-"}};
constexpr VariantEntry kFinnish[] = {{0x2D, u"+"}, {0x2E, u"´"}, {0x2F, u"å"}, {0x30, u"¨"},
                                     {0x31, u"'"}, {0x33, u"ö"}, {0x35, u"§"}, {0x38, u"-"}};
constexpr VariantEntry kFrench[] = {{0x04, u"Q"}, {0x10, u","}, {0x14, u"A"}, {0x1A, u"Z"}, {0x1D, u"W"}, {0x1E, u"&"},
                                    {0x1F, u"é"}, {0x20, u"\""}, {0x21, u"'"}, {0x22, u"("}, {0x23, u"-"}, {0x24, u"è"},
                                    {0x25, u"_"}, {0x26, u"ç"}, {0x27, u"à"}, {0x2D, u")"}, {0x2F, u"^"}, {0x30, u"$"},
                                    {0x31, u"*"}, {0x33, u"M"}, {0x34, u"ù"}, {0x35, u"²"}, {0x36, u";"}, {0x37, u":"},
                                    {0x38, u"!"}};
constexpr VariantEntry kItalian[] = {{0x2D, u"'"}, {0x2E, u"ì"}, {0x2F, u"è"}, {0x30, u"+"},
                                     {0x31, u"ù"}, {0x33, u"ò"}, {0x34, u"à"}, {0x35, u"\\"}};
constexpr VariantEntry kJapanese[] = {{0x2E, u"^"}, {0x2F, u"@"}, {0x30, u"["}, {0x32, u"]"},
                                      {0x33, u"；"}, {0x34, u":"}, {0x35, u"半角/全角"}};
constexpr VariantEntry kJapaneseKeys[] = {
    {0x87, u"￥"}, {0x89, u"￥"}, {0x88, u"ローマ字"}, {0x8A, u"変換"}, {0x8B, u"无変換"}};
constexpr VariantEntry kKoreanKeys[] = {{0x90, u"한자"}, {0x91, u"한/영"}};
constexpr VariantEntry kBrazil[] = {{0x2E, u"="}, {0x2F, u"´"}, {0x30, u"["}, {0x31, u"]"},
                                    {0x33, u"ç"}, {0x34, u"~"}, {0x35, u"'"}, {0x38, u";"}};
constexpr VariantEntry kPortugal[] = {{0x2D, u"'"}, {0x2E, u"«"}, {0x2F, u"+"}, {0x30, u"´"}, {0x31, u"~"},
                                      {0x33, u"ç"}, {0x34, u"º"}, {0x35, u"\\"}, {0x38, u"-"}};
constexpr VariantEntry kRussian[] = {
    {0x04, u"ф"}, {0x05, u"и"}, {0x06, u"с"}, {0x07, u"в"}, {0x08, u"у"}, {0x09, u"а"}, {0x0A, u"п"}, {0x0B, u"р"},
    {0x0C, u"ш"}, {0x0D, u"о"}, {0x0E, u"л"}, {0x0F, u"д"}, {0x10, u"ь"}, {0x11, u"т"}, {0x12, u"щ"}, {0x13, u"з"},
    {0x14, u"й"}, {0x15, u"к"}, {0x16, u"ы"}, {0x17, u"е"}, {0x18, u"г"}, {0x19, u"м"}, {0x1A, u"ц"}, {0x1B, u"ч"},
    {0x1C, u"н"}, {0x1D, u"и"}, {0x2E, u"="}, {0x2F, u"х"}, {0x30, u"Ъ"}, {0x33, u"Ж"}, {0x34, u"э"}, {0x35, u"ё"},
    {0x36, u"Б"}, {0x37, u"Ю"}, {0x38, u"."}};
constexpr VariantEntry kSwedish[] = {{0x2D, u"+"}, {0x2E, u"´"}, {0x2F, u"å"}, {0x30, u"¨"},
                                     {0x31, u"'"}, {0x33, u"ö"}, {0x35, u"§"}, {0x38, u"-"}};
constexpr VariantEntry kTurkish[] = {{0x2D, u"*"}, {0x2E, u"-"}, {0x2F, u"ğ"}, {0x30, u"ü"}, {0x31, u","},
                                     {0x33, u"ş"}, {0x34, u"i"}, {0x36, u"ö"}, {0x37, u"ç"}, {0x38, u"."}};

// Order matters, because VariantFor takes the first match. Primary 22 with sub-language 1 gives
// kBrazil, sub-language 2 gives kPortugal, and sub-language 3 gives no variant, so the English
// names are used.
constexpr Variant kVariants[] = {
    {9, 2, kEnglishUk, {}},  {5, -1, kCzech, {}},    {6, -1, kDanish, {}},   {7, -1, kGerman, {}},
    {8, -1, kGreek, {}},     {10, -1, kSpanish, {}}, {11, -1, kFinnish, {}}, {12, -1, kFrench, {}},
    {16, -1, kItalian, {}},  {17, -1, kJapanese, kJapaneseKeys},             {18, -1, {}, kKoreanKeys},
    {22, 1, kBrazil, {}},    {22, 2, kPortugal, {}}, {25, -1, kRussian, {}}, {29, -1, kSwedish, {}},
    {31, -1, kTurkish, {}}};

// Null when no entry matches. A sub-language of -1 in the table accepts any sub-language of that
// primary.
const Variant* VariantFor(const KeyboardLanguage& l) {
  for (const Variant& v : kVariants)
    if (v.primary == l.primary && (v.subLanguage < 0 || v.subLanguage == l.subLanguage)) return &v;
  return nullptr;
}

// Linear scan where the first matching entry wins. `found` tells a miss apart from a hit, because
// both return a view and a miss returns an empty one.
Name Lookup(std::span<const VariantEntry> entries, int code, bool* found) {
  for (const auto& e : entries)
    if (e.code == code) {
      *found = true;
      return e.name;
    }
  *found = false;
  return {};
}

constexpr Name kLetters[26] = {u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I", u"J", u"K", u"L", u"M",
                               u"N", u"O", u"P", u"Q", u"R", u"S", u"T", u"U", u"V", u"W", u"X", u"Y", u"Z"};
constexpr Name kDigits[10] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"0"};
constexpr Name kF[20] = {u"F1",  u"F2",  u"F3",  u"F4",  u"F5",  u"F6",  u"F7",  u"F8",  u"F9",  u"F10",
                         u"F11", u"F12", u"F13", u"F14", u"F15", u"F16", u"F17", u"F18", u"F19", u"F20"};
// Covers codes 0x28 to 0x39 in order, 18 entries, so BaseName indexes it with code - 0x28.
constexpr Name k28To39[] = {u"Reture", u"Escape", u"Backspace", u"Tab", u"Space", u"-", u"+", u"[", u"]",
                            u"\\",     u"`",      u";",         u"'",   u"`",     u",", u".", u"/", u"Caps Lock"};
constexpr Name k46To58[] = {u"Print Screen", u"Scroll Lock", u"Pause", u"Insert", u"Home", u"Prior", u"Delete",
                            u"End", u"Next", u"Right", u"Left", u"Down", u"Up", u"Num lock", u"/", u"*", u"-",
                            u"+", u"Enter"};
constexpr Name kKeypad[10] = {u"Keypad-1", u"Keypad-2", u"Keypad-3", u"Keypad-4", u"Keypad-5",
                              u"Keypad-6", u"Keypad-7", u"Keypad-8", u"Keypad-9", u"Keypad-0"};
constexpr Name kModifiers[8] = {u"Left Control",  u"Left Shift",  u"Left Alt",  u"Left WindowKey",
                                u"Right Control", u"Right Shift", u"Right Alt", u"Right WindowKey"};
constexpr Name kButtons[8] = {u"L-Button",    u"R-Button",     u"M-Button", u"XButton 1",
                              u"XButton 5",   u"L-R Buttons",  u"Wheel Scroll", u"NOP"};
// Indexed by code - 0x100 in NameOf, so it covers codes 0x100 to 0x106.
constexpr Name kSubNames[7] = {u"Absoluted Move: ", u"IF ", u"GOTO ", u"IF ", u"SET ", u"CALL ", u"Return"};

// The English instruction-mode name of a code below 0x80.
Name BaseName(int code, bool altGr) {
  // Each range below indexes its table from the range's first code. For example, 0x04 gives
  // kLetters[0] and 0x1D gives kLetters[25].
  if (code == 0x00) return u"<All-Keys-Up>";
  if (code == 0x01) return u"... Delay: ";
  if (code == 0x02) return u"<Loop>: ";
  if (code == 0x03) return u"";
  if (code <= 0x1D) return kLetters[code - 0x04];
  if (code <= 0x27) return kDigits[code - 0x1E];
  if (code <= 0x39) return k28To39[code - 0x28];
  if (code <= 0x45) return kF[code - 0x3A];
  if (code <= 0x58) return k46To58[code - 0x46];
  if (code <= 0x62) return kKeypad[code - 0x59];
  if (code == 0x63) return u"Decimal";
  if (code == 0x64) return u"<";
  if (code == 0x65) return u"Apps";
  if (code <= 0x67) return u"";
  // The second block of function keys continues the same table. Code 0x68 gives kF[12 + 0], which
  // is "F13", and 0x6F gives "F20".
  if (code <= 0x6F) return kF[12 + code - 0x68];
  // The AltGr name replaces the usual 0x76 modifier name only when the language reports an AltGr
  // key.
  if (code == 0x76 && altGr) return u"AltGr";
  if (code <= 0x77) return kModifiers[code - 0x70];
  // Reached for codes 0x78 and up. kButtons has eight entries, so a caller must stay below 0x80,
  // as NameOf does.
  return kButtons[code - 0x78];
}

// Each '#' in a pattern stands for the row's constant value. Index 8 with value 5 gives "A > 5".
constexpr const char16_t* kConditions[36] = {
    u"A == B", u"A == C", u"A == #", u"B == C", u"B == #", u"C == #", u"A > B",  u"A > C",  u"A > #",
    u"A >= B", u"A >= C", u"A >= #", u"A < B",  u"A < C",  u"A < #",  u"A <= B", u"A <= C", u"A <= #",
    u"B > C",  u"B > #",  u"B >= C", u"B >= #", u"B < C",  u"B < #",  u"B <= C", u"B <= #", u"C > #",
    u"C >= #", u"C < #",  u"C <= #", u"A != B", u"A != C", u"A != #", u"B != C", u"B != #", u"C != #"};

// Forms 24 and 25 have no blank after "+".
constexpr const char16_t* kSetForms[63] = {
    u"A = #",     u"B = #",     u"C = #",     u"A = B",     u"A = C",     u"B = A",     u"B = C",
    u"C = A",     u"C = B",     u"A = A + B", u"A = A + C", u"A = B + C", u"A = A + #", u"A = B + #",
    u"A = C + #", u"B = A + B", u"B = A + C", u"B = B + C", u"B = A + #", u"B = B + #", u"B = C + #",
    u"C = A + B", u"C = A + C", u"C = B + C", u"C = A +#",  u"C = B +#",  u"C = C + #", u"A = # - A",
    u"A = # - B", u"A = # - C", u"A = A - #", u"A = B - #", u"A = C - #", u"A = A - B", u"A = B - A",
    u"A = A - C", u"A = C - A", u"A = B - C", u"A = C - B", u"B = # - A", u"B = # - B", u"B = # - C",
    u"B = A - #", u"B = B - #", u"B = C - #", u"B = A - B", u"B = B - A", u"B = A - C", u"B = C - A",
    u"B = B - C", u"B = C - B", u"C = # - A", u"C = # - B", u"C = # - C", u"C = A - #", u"C = B - #",
    u"C = C - #", u"C = A - B", u"C = B - A", u"C = A - C", u"C = C - A", u"C = B - C", u"C = C - B"};

// Copies the pattern one character at a time and writes the value in decimal wherever '#' appears.
// Form 12 with value 3 gives "A = A + 3".
void Pattern(const char16_t* pattern, int value, FixedText& out) {
  for (const char16_t* p = pattern; *p != u'\0'; ++p) {
    if (*p == u'#')
      out << static_cast<long long>(value);
    else
      out << std::u16string_view(p, 1);
  }
}

struct ConsumerName {
  int usage;
  Name name;
};
// Usage codes that RenderRow names. Any usage not found here is shown as "Code=" followed by the
// decimal usage.
constexpr ConsumerName kConsumer[] = {{0x00B5, u"Next Track"},  {0x00B6, u"Prev Track"},  {0x00B7, u"Stop"},
                                      {0x00CD, u"Play/Pause"},  {0x00E2, u"Mute"},        {0x00E9, u"Volume Up"},
                                      {0x00EA, u"Volume Down"}, {0x0183, u"Media Player"}, {0x018A, u"E-Mail"},
                                      {0x0192, u"Calculator"},  {0x0194, u"My Computer"}, {0x0223, u"Web Browser"}};

// Indexed by bits 0 to 2 of the IfLocks state byte.
constexpr const char16_t* kLockNames[3] = {u"'NumLock'", u"'CapsLock'", u"'ScrollLock'"};
// Indexed by bits 0 to 7 of the IfLocks button byte.
constexpr const char16_t* kButtonNames[8] = {u"L-BUTTON", u"R-BUTTON", u"M-BUTTON", u"IE BACK",
                                             u"IE FORWARD", u"Button-6", u"Button-7", u"Button-8"};

// A single process-wide instance, built on first use. Every reader sees the last value
// SetKeyboardLanguage stored.
KeyboardLanguage& ActiveKeyboard() {
  static KeyboardLanguage language;
  return language;
}

MacroTexts& ActiveTexts() {
  static MacroTexts texts;
  return texts;
}

// Little-endian 16-bit value from two row bytes. Word(0x34, 0x12) is 0x1234.
int Word(std::uint8_t lo, std::uint8_t hi) { return lo | (hi << 8); }
// The same word read as signed 16-bit, so bytes 0xFF, 0xFF give -1. Motion and absolute-move
// coordinates use this.
int Signed(std::uint8_t lo, std::uint8_t hi) { return static_cast<std::int16_t>(Word(lo, hi)); }

void Target(int line, FixedText& out) {
  if (line > 0)
    out << static_cast<long long>(line);
  else
    out << u"??";
}

// "IF (" condition ")  GOTO " target; a condition too long for the row gives way to the target.
void IfText(std::u16string_view condition, int targetLine, FixedText& out) {
  // The tail is built first so its length is known before the condition is written.
  char16_t buf[24];
  FixedText tail(buf);
  tail << u")  GOTO ";
  Target(targetLine, tail);
  out << u"IF (";
  // The condition is cut to whatever room remains after the tail, so the GOTO target always shows.
  // If the output has 20 slots left and the tail needs 10, at most 10 condition characters are
  // written.
  const std::size_t room = out.Room() > tail.View().size() ? out.Room() - tail.View().size() : 0;
  out << condition.substr(0, room) << tail.View();
}

}  // namespace

// Splits a standard language id into its low 10 bits (primary) and upper 6 bits (sub-language). Id
// 0x0807 gives primary 7 and sub-language 2.
KeyboardLanguage KeyboardLanguage::FromLanguageId(std::uint16_t id) {
  KeyboardLanguage l;
  l.primary = id & 0x3FF;
  l.subLanguage = id >> 10;
  switch (l.primary) {
    case 5: case 7: case 8: case 10: case 12: case 16: case 21: case 22: case 31: l.altGr = true; break;
    // For primary 9, only sub-language 2 has AltGr. Every other sub-language of it does not.
    case 9: l.altGr = l.subLanguage == 2; break;
    default: l.altGr = false;
  }
  return l;
}

// These four functions are the only access to the two statics. A setter replaces the whole value.
const KeyboardLanguage& ActiveKeyboardLanguage() { return ActiveKeyboard(); }
void SetKeyboardLanguage(const KeyboardLanguage& language) { ActiveKeyboard() = language; }
const MacroTexts& ActiveMacroTexts() { return ActiveTexts(); }
void SetMacroTexts(const MacroTexts& texts) { ActiveTexts() = texts; }

namespace {

// `variant` null: the English names. In key mode the upper codes are a table of their own, so
// a layout's names reach them only through that language's key-mode list.
Name NameOf(KeyNameMode mode, int code, const KeyboardLanguage& language, const Variant* variant) {
  // Codes above 0x106 or below zero get an empty name.
  if (code < 0 || code > 0x106) return {};
  // Codes 0x100 to 0x106 name the extended sub-instructions the same way in both modes.
  if (code >= 0x100) return kSubNames[code - 0x100];
  bool found = false;
  // In key mode the layout's own key-mode list wins over everything else, then the fixed key-mode
  // cases below.
  if (mode == KeyNameMode::kKey) {
    if (const Variant* own = VariantFor(language); own != nullptr) {
      Name n = Lookup(own->keyModeNames, code, &found);
      if (found) return n;
    }
    // In key mode these codes have no name, so an empty view comes back.
    switch (code) {
      case 0x00: case 0x01: case 0x02: case 0x7F: case 0x81: case 0x82: case 0x83: case 0xFF:
      case 0x88: case 0x89: case 0x8A: case 0x90: case 0x91:
        return {};
      case 0x87: return u"<";
      case 0x8B: return u"No Switch JP-IME";
      case 0xE6: return u"Right Alt";
      default: break;
    }
    // Key mode puts the eight modifiers at 0xE0 to 0xE7, above the 0x70 block that instruction
    // mode uses. 0xE6 is caught earlier as "Right Alt", so AltGr never applies here.
    if (code >= 0xE0 && code <= 0xE7) return kModifiers[code - 0xE0];
  }
  // Below 0x80, the layout override comes first, then the English name.
  if (code < 0x80) {
    if (variant != nullptr) {
      Name n = Lookup(variant->names, code, &found);
      if (found) return n;
    }
    return BaseName(code, language.altGr);
  }
  switch (code) {
    case 0x80: return {};
    case 0x81: return u"<Pause>";
    case 0x82: return u"<Loop> End";
    case 0x83: return u"Absoluted Move: ";
    case 0xFF: return u"Script Stop";
    // Any other code from 0x80 up is named as the code 0x80 lower. In instruction mode 0x84 is
    // named as 0x04, with layout names. In key mode the variant is dropped, so 0x84 falls back to
    // the English name unless the key-mode list has 0x04.
    default: return NameOf(mode, code - 0x80, language, mode == KeyNameMode::kKey ? nullptr : variant);
  }
}

}  // namespace

// The variant comes from the given language, so a layout's names apply only when VariantFor finds
// that language.
std::u16string_view KeyName(KeyNameMode mode, int code, const KeyboardLanguage& language) {
  return NameOf(mode, code, language, VariantFor(language));
}

// A non-empty command text from the active language replaces the built-in table name. An empty
// text falls back to the table.
std::u16string_view CommandName(int number) {
  if (number < 0 || number > kCommandCount) return {};
  const std::u16string& fromLanguage = ActiveMacroTexts().commandNames[number];
  return fromLanguage.empty() ? CommandTable()[static_cast<std::size_t>(number)].name : fromLanguage;
}

// One slot is always kept for the terminator, so a buffer of N characters holds at most N - 1.
// Extra characters are dropped, and an empty buffer is left untouched.
FixedText& FixedText::operator<<(std::u16string_view s) {
  if (buf_.empty()) return *this;
  for (char16_t c : s) {
    if (len_ + 1 >= buf_.size()) break;
    buf_[len_++] = c;
  }
  Terminate();
  return *this;
}

// Negation is done on the unsigned value, so the most negative long long also prints. For -42 the
// digits are collected as "24", then "-" is written, then the reversed digits "42".
FixedText& FixedText::operator<<(long long n) {
  char16_t tmp[24];
  int k = 0;
  // Digits are collected least significant first in tmp and reversed into `digits` before writing.
  unsigned long long v = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  do {
    tmp[k++] = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (n < 0) *this << u"-";
  char16_t digits[24];
  for (int i = 0; i < k; ++i) digits[i] = tmp[k - 1 - i];
  return *this << std::u16string_view(digits, static_cast<std::size_t>(k));
}

// Indexes outside 0 to 35 write nothing.
void ConditionText(int index, int value, FixedText& out) {
  if (index >= 0 && index < 36) Pattern(kConditions[index], value, out);
}

// Indexes outside 0 to 62 write nothing.
void SetFormText(int index, int value, FixedText& out) {
  if (index >= 0 && index < 63) Pattern(kSetForms[index], value, out);
}

// The first switch names ordinary opcodes. Only kOpExtended breaks out to the second switch, which
// reads the sub-code in c[1] and the operands after it.
void RenderRow(const std::uint8_t (&c)[6], int targetLine, bool extendedKeys, FixedText& out) {
  switch (c[0]) {
    case kOpDelay:
      out << KeyName(KeyNameMode::kInstruction, kOpDelay) << static_cast<long long>(c[1]);
      return;
    case kOpLoopStart:
      // The stored count is one less than the count shown, so c[1] = 4 prints "<Loop>: 5 Times".
      out << u"<Loop>: " << static_cast<long long>(c[1] + 1) << u" Times";
      return;
    case kOpConsumer: {
      // The 16-bit usage comes from bytes 1 and 2, low byte first.
      int usage = Word(c[1], c[2]);
      for (const auto& n : kConsumer)
        if (n.usage == usage) {
          out << n.name;
          return;
        }
      out << u"Code=" << static_cast<long long>(usage);
      return;
    }
    case kOpKeyPressExt:
    case kOpKeyReleaseExt:
      // With extended-key naming, the operand key in c[1] is shown by its key-mode name. Otherwise
      // the row is named by its opcode.
      if (extendedKeys)
        out << KeyName(KeyNameMode::kKey, c[1]);
      else
        out << KeyName(KeyNameMode::kInstruction, c[0]);
      return;
    case kOpMotion:
      // Two signed 16-bit deltas: bytes 1 and 2, then bytes 3 and 4.
      out << u"(" << static_cast<long long>(Signed(c[1], c[2])) << u", " << static_cast<long long>(Signed(c[3], c[4]))
          << u")";
      return;
    case kOpLoopEnd:
      out << u"<Loop> End";
      return;
    case kOpExtended:
      break;
    default:
      out << KeyName(KeyNameMode::kInstruction, c[0]);
      return;
  }
  switch (c[1]) {
    case kSubAbsoluteMove:
      out << u"Absoluted Move: (" << static_cast<long long>(Signed(c[2], c[3])) << u", "
          << static_cast<long long>(Signed(c[4], c[5])) << u")";
      return;
    case kSubIfLocks: {
      // State bits 0 to 2 select locks, bit 6 switches to the released wording, and bit 7 joins
      // items with AND instead of OR. Each set bit of `buttons` adds a button item. State 0x82
      // with buttons 0x01 gives "IF (('CapsLock' lock) AND (L-BUTTON press))  GOTO n".
      const std::uint8_t state = c[2], buttons = c[3];
      const bool released = (state & 0x40) != 0;
      const char16_t* joint = (state & 0x80) != 0 ? u" AND " : u" OR ";
      bool first = true;
      // The condition is built whole in its own buffer so that IfText can shorten it to fit in
      // front of the GOTO target.
      char16_t buf[512];
      FixedText condition(buf);
      auto item = [&](const char16_t* name, const char16_t* on, const char16_t* off) {
        if (!first) condition << joint;
        first = false;
        condition << u"(" << name << (released ? off : on) << u")";
      };
      for (int i = 0; i < 3; ++i)
        if (state & (1 << i)) item(kLockNames[i], u" lock", u" unlock");
      for (int i = 0; i < 8; ++i)
        if (buttons & (1 << i)) item(kButtonNames[i], u" press", u" release");
      IfText(condition.View(), targetLine, out);
      return;
    }
    case kSubGoto:
      out << u"GOTO ";
      Target(targetLine, out);
      return;
    case kSubIfVariables: {
      char16_t buf[32];
      FixedText condition(buf);
      ConditionText(c[2], c[3], condition);
      IfText(condition.View(), targetLine, out);
      return;
    }
    case kSubSet:
      out << u"SET ";
      SetFormText(c[2], c[3], out);
      return;
    case kSubCall:
      out << u"CALL ";
      Target(targetLine, out);
      return;
    case kSubReturn:
      out << u"Return";
      return;
    default:
      // Sub-codes in the command range are named through CommandName, counted from
      // kSubCommandFirst. Any other unknown sub-code writes nothing.
      if (IsCommandSub(c[1])) out << CommandName(c[1] - kSubCommandFirst);
      return;
  }
}

// The text is cut to the 256-character buffer, less its terminator.
std::u16string RenderRow(const std::uint8_t (&code)[6], int targetLine, bool extendedKeys) {
  char16_t buf[256];
  FixedText t(buf);
  RenderRow(code, targetLine, extendedKeys, t);
  return std::u16string(t.View());
}

// Up to 1000 ms the value is shown in milliseconds. Above that, it is rounded to tenths of a
// second.
void DelayText(int ms, FixedText& out) {
  const MacroTexts& w = ActiveMacroTexts();
  if (ms <= 1000) {
    out << static_cast<long long>(ms) << w.millisecondWord;
    return;
  }
  // Adding 50 rounds to the nearest tenth. 1234 ms gives t = 12, shown as "1.2", and 1250 ms gives
  // t = 13, shown as "1.3".
  int t = (ms + 50) / 100;
  out << static_cast<long long>(t / 10) << u"." << static_cast<long long>(t % 10) << w.secondWord;
}

std::u16string DelayText(int ms) {
  char16_t buf[64];
  FixedText t(buf);
  DelayText(ms, t);
  return std::u16string(t.View());
}

// Sorts a row into one of the numeric kinds 1 to 15 by its opcode and, for extended rows, by its
// sub-code.
int KindOf(const std::uint8_t (&c)[6]) {
  const std::uint8_t op = c[0];
  switch (op) {
    case kOpDelay: return 7;
    case kOpConsumer: return 8;
    case kOpMotion: return 9;
    case kOpWheelBack: return 5;
    case kOpWheelForward: return 6;
    case kOpAllKeysUp: case kOpNop: case kOpPause: case kOpScriptStop: case kOpLoopStart: case kOpLoopEnd: return 13;
    case kOpKeyPressExt: return 1;
    case kOpKeyReleaseExt: return 2;
    case kOpExtended:
      switch (c[1]) {
        case kSubAbsoluteMove: return 9;
        case kSubIfLocks: case kSubIfVariables: return 10;
        case kSubGoto: return 11;
        case kSubSet: return 12;
        case kSubCall: return 14;
        case kSubReturn: return 15;
        default: return 13;
      }
    default: break;
  }
  // Codes 0x78 to 0x7D give kind 3, and the same codes plus 0x80 give kind 4. Any other code below
  // 0x80 gives kind 1, and anything else gives kind 2.
  if (op >= 0x78 && op <= 0x7D) return 3;
  if (op >= 0xF8 && op <= 0xFD) return 4;
  if (op < 0x80) return 1;
  return 2;
}

}  // namespace halvard
