// Code-page recoding: the 8-bit code pages Czech data arrive in (Windows-1250, ISO 8859-2, CP852,
// Kamenický; Windows-1252 of western DXF files), recoding of the upper half of a text through a
// 128-byte table, and UTF-8 conversion.
// These are our own fixed tables; the locale and iconv are never used for file data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

// Entry c - 128 is the byte that replaces an input byte c >= 128.
using TRecodeTable = std::array<uint8_t, 128>;

extern const TRecodeTable TabKamAscii;
extern const TRecodeTable TabKam852;
extern const TRecodeTable Tab852Ascii;
extern const TRecodeTable Tab852Kam;
extern const TRecodeTable Tab1250Kam;
extern const TRecodeTable TabKam1250;
extern const TRecodeTable TabDos1250;
// CP852 to Windows-1250, made once from the CP852 code page; what Windows-1250 lacks becomes a space.
const TRecodeTable& Tab8521250();
extern const TRecodeTable Tab1250852;
extern const TRecodeTable Tab1250Ascii;
extern const TRecodeTable TabIso1250;
// The recoding of Czech texts to Windows-1250: CP852 letters with the Kamenický ones where CP852 has no Czech
// or Slovak letter, the Kamenický letters (other positions blanks), and ISO 8859-2 with 0x80 to 0x9F and
// 0xB7 passed unchanged.
extern const TRecodeTable TabCzDosLatin2;
extern const TRecodeTable TabCzKamenicky;
const TRecodeTable& TabCzIso();
extern const TRecodeTable Tab1250Iso;
// The Unicode character of every Windows-1250 byte; the five undefined positions map to themselves.
extern const uint16_t TabCp1250Unicode[256];

// The keyboard (OEM) code page.
constexpr int32_t OemCodePage = 852;

std::string RecodeHighChars(const TRecodeTable& table, std::string_view text);
// UTF-8 to Windows-1250 bytes; characters Windows-1250 lacks and malformed sequences give
// defaultChar, one per character or bad sequence.
std::string Utf8ToCodePage(std::string_view text, char defaultChar);

// The 8-bit code pages the program reads and writes.
enum class TCodePage : uint8_t { Cp1250, Iso88592, Cp852, Kamenicky, Cp1252 };

// The program-wide legacy ("ANSI") code page of settings, protocols and 8-bit records.
// The program's legacy code page ("system ANSI code page"), Windows-1250 at start.
struct TCodePageContext {
    TCodePage AnsiCodePage = TCodePage::Cp1250;
};
TCodePageContext& CodePageCtx();
TCodePage AnsiCodePage();
void SetAnsiCodePage(TCodePage cp);

std::string CodePageToUtf8(TCodePage cp, std::string_view text);
// Characters the code page lacks give defaultChar.
std::string Utf8ToCodePageEx(TCodePage cp, std::string_view text, char defaultChar);
inline std::string AnsiToUtf8(std::string_view text) {
    return CodePageToUtf8(AnsiCodePage(), text);
}
inline std::string Utf8ToAnsi(std::string_view text, char defaultChar = '?') {
    return Utf8ToCodePageEx(AnsiCodePage(), text, defaultChar);
}

} // namespace tarvo
