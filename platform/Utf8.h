// UTF-8 text at the code-point level: decoding with the byte length of each character, encoding,
// counting, and the simple upper-casing and case-insensitive comparison that names and keys need.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo::platform {

// One decoded character. A malformed byte decodes alone as U+FFFD with Size 1, so that copying
// characters by their byte spans keeps the text exactly as it was.
struct TUtf8Char {
    char32_t Code = 0;
    uint8_t Size = 0;
};

// The character starting at byte pos (pos < s.size()).
TUtf8Char DecodeUtf8(std::string_view s, size_t pos);
void AppendUtf8(std::string& s, char32_t c);
std::string Utf8Char(char32_t c);
size_t Utf8Length(std::string_view s);
// The first n characters.
std::string Utf8Left(std::string_view s, size_t n);

// Upper case for ASCII, Latin-1 and Latin Extended-A (all Czech and Slovak letters); other
// characters are kept.
char32_t UpperChar(char32_t c);
std::string UpperCaseUtf8(std::string_view s);
bool SameTextUtf8(std::string_view a, std::string_view b);

// The text as XML or HTML character data appended: & < > " as entities, the control characters neither can
// hold (all below 0x20 but tab, line feed and carriage return) left out.
void AppendXmlText(std::string& out, std::string_view s);
// The same as an attribute value: tab, line feed and carriage return as character references, which a
// reader keeps (a raw one it turns into a blank).
void AppendXmlAttr(std::string& out, std::string_view s);

} // namespace tarvo::platform
