/*
 * Converts between UTF-8 and UTF-16 by hand, one code point at a time. Decoding checks each lead
 * byte, its continuation bytes and the decoded value, and gives nothing at the first fault.
 * Encoding joins surrogate pairs; on a lone surrogate the strict form stops, while the lenient
 * form writes U+FFFD. The decoder writes each code point through AppendUtf16.
 */
#include "platform/utf8.h"

namespace halvard {
namespace {

// Writes one to four bytes by the size of c; for example U+00E9 gives C3 A9.
void Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The UTF-8 text of `text`; a lone surrogate becomes `replacement`, or ends the conversion when
// there is none.
std::optional<std::string> Encode(std::u16string_view text, std::optional<char32_t> replacement) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high surrogate followed by a low one is one code point: D83D DE00 gives 0x1F600, and the
    // low unit is skipped.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      if (!replacement) return std::nullopt;
      c = *replacement;
    }
    Append(out, c);
  }
  return out;
}

}  // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    // least is the smallest value each length may carry, so an overlong form such as C0 80 (zero
    // in two bytes) is refused below.
    char32_t c = 0, least = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, c = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, c = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, c = b & 0x07, least = 0x10000;
    } else {
      return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused before any continuation byte is read.
    if (i + static_cast<std::size_t>(extra) >= text.size() && extra > 0) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not UTF-8.
    if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
    AppendUtf16(out, c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  // Above U+FFFF the value less 0x10000 splits into ten high and ten low bits: 0x1F600 gives D83D
  // DE00.
  if (c >= 0x10000) {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(c));
  }
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text) { return Encode(text, std::nullopt); }

// The dereference holds because Encode returns nothing only when no replacement is given.
std::string Utf16ToUtf8Lenient(std::u16string_view text) { return *Encode(text, U'\uFFFD'); }

}  // namespace halvard
