#include "foundation/SIGLIB_CodePage.h"

#include "platform/Utf8.h" // AppendUtf8

#include <algorithm>

namespace tarvo {

extern const uint16_t UnicodeOfIso88592[128];
extern const uint16_t UnicodeOfCp852[128];
extern const uint16_t UnicodeOfKamenicky[128];
extern const uint16_t UnicodeOfCp1252[128];

namespace {

const uint16_t* UnicodeOf(TCodePage cp) {
    switch (cp) {
    case TCodePage::Iso88592:
        return UnicodeOfIso88592;
    case TCodePage::Cp852:
        return UnicodeOfCp852;
    case TCodePage::Kamenicky:
        return UnicodeOfKamenicky;
    case TCodePage::Cp1252:
        return UnicodeOfCp1252;
    case TCodePage::Cp1250:
        break;
    }
    return TabCp1250Unicode + 128;
}

bool IsContinuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

// Decodes the character at text[i] and advances i past it. A sequence is as long as its lead
// byte's leading one bits say, but ends early at a byte that is not a continuation byte, so the
// next character is read intact. Returns -1 for a bad sequence and for characters beyond three
// bytes (no 8-bit code page has them); a stray continuation byte, 0xFE and 0xFF are one bad byte.
int32_t NextCodePoint(std::string_view text, size_t& i) {
    uint8_t lead = text[i++];
    if (lead < 0x80)
        return lead;
    int length = 0;
    while (length < 8 && (lead & (0x80 >> length)))
        ++length;
    if (length < 2 || length > 6)
        return -1;
    int32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if (i >= text.size() || !IsContinuation(text[i]))
            return -1;
        cp = (cp << 6) | (text[i++] & 0x3F);
    }
    return length > 3 ? -1 : cp;
}

} // namespace

TCodePage AnsiCodePage() {
    return CodePageCtx().AnsiCodePage;
}
void SetAnsiCodePage(TCodePage cp) {
    CodePageCtx().AnsiCodePage = cp;
}

std::string RecodeHighChars(const TRecodeTable& table, std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        uint8_t b = static_cast<uint8_t>(c);
        if (b >= 128)
            c = static_cast<char>(table[b - 128]);
    }
    return out;
}

std::string Utf8ToCodePage(std::string_view text, char defaultChar) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        int32_t cp = NextCodePoint(text, i);
        if (cp < 0x80) {
            out += cp < 0 ? defaultChar : static_cast<char>(cp);
            continue;
        }
        const uint16_t* end = TabCp1250Unicode + 256;
        const uint16_t* hit = std::find(TabCp1250Unicode + 128, end, static_cast<uint16_t>(cp));
        out += hit == end ? defaultChar : static_cast<char>(hit - TabCp1250Unicode);
    }
    return out;
}

const TRecodeTable& Tab8521250() {
    static const TRecodeTable table = [] {
        TRecodeTable t{};
        for (size_t i = 0; i < t.size(); ++i) {
            const std::string letter = CodePageToUtf8(TCodePage::Cp852, std::string(1, char(128 + i)));
            t[i] = static_cast<uint8_t>(Utf8ToCodePage(letter, ' ')[0]);
        }
        return t;
    }();
    return table;
}

std::string CodePageToUtf8(TCodePage cp, std::string_view text) {
    const uint16_t* table = UnicodeOf(cp);
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        uint8_t b = static_cast<uint8_t>(c);
        platform::AppendUtf8(out, b < 128 ? b : table[b - 128]);
    }
    return out;
}

std::string Utf8ToCodePageEx(TCodePage cp, std::string_view text, char defaultChar) {
    if (cp == TCodePage::Cp1250)
        return Utf8ToCodePage(text, defaultChar);
    const uint16_t* table = UnicodeOf(cp);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        int32_t code = NextCodePoint(text, i);
        if (code >= 0 && code < 0x80) {
            out += static_cast<char>(code);
            continue;
        }
        const uint16_t* hit =
            code < 0 ? table + 128 : std::find(table, table + 128, static_cast<uint16_t>(code));
        out += hit == table + 128 ? defaultChar : static_cast<char>(128 + (hit - table));
    }
    return out;
}

} // namespace tarvo
