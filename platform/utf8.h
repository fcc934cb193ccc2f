// UTF-8, the text of files and terminals outside Windows, and the suite's 16-bit text. The strict
// forms refuse a malformed sequence or a lone surrogate, so nothing changes on a round trip; the
// lenient form is for showing text and puts U+FFFD where a character cannot be told.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace halvard {

std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);
std::string Utf16ToUtf8Lenient(std::u16string_view text);
// One code point as UTF-16 (a pair of surrogates above U+FFFF); U+FFFD for what is no character.
void AppendUtf16(std::u16string& out, char32_t c);

}  // namespace halvard
