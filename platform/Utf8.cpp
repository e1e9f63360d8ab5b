/*
 * Decodes, encodes, measures and compares UTF-8 text and escapes it for XML. The walking functions
 * step by the Size that DecodeUtf8 returns, which is at least 1, so they also get through invalid
 * text. Upper-casing and comparison share the table in UpperChar.
 */
#include "platform/Utf8.h"
#include <algorithm>

namespace tarvo::platform {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

} // namespace

// Needs pos < s.size(). Every error gives Replacement with Size 1, so the caller goes on at the
// next byte and loses no valid character behind a bad one.
TUtf8Char DecodeUtf8(std::string_view s, size_t pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80)
        return {b0, 1};
    int extra;
    char32_t code;
    char32_t minimum;
    if ((b0 & 0xE0) == 0xC0)
        extra = 1, code = b0 & 0x1F, minimum = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        extra = 2, code = b0 & 0x0F, minimum = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        extra = 3, code = b0 & 0x07, minimum = 0x10000;
    else
        return {Replacement, 1};
    // The last byte needed is at pos + extra: a three-byte lead at 0 in a string of 2 bytes gives
    // 2 >= 2 and is cut short.
    if (pos + extra >= s.size())
        return {Replacement, 1};
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if (!IsContinuation(b))
            return {Replacement, 1};
        // C4 8D: the lead leaves 4, shifted by 6 it is 0x100, and with 0x0D the code is U+010D.
        code = (code << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, such as C0 80 for 0, as well as surrogates and codes beyond Unicode.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {Replacement, 1};
    return {code, static_cast<uint8_t>(extra + 1)};
}

// The reverse of DecodeUtf8: U+010D becomes C0 | 4 and 80 | 0D, that is C4 8D. A code that UTF-8
// cannot hold is written as Replacement.
void AppendUtf8(std::string& s, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = Replacement;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8Char(char32_t c) {
    std::string s;
    AppendUtf8(s, c);
    return s;
}

// Counts code points; an invalid byte counts as one.
size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += DecodeUtf8(s, i).Size)
        ++n;
    return n;
}

// Cuts between characters, never inside one; a shorter string comes back whole.
std::string Utf8Left(std::string_view s, size_t n) {
    size_t pos = 0;
    for (size_t k = 0; k < n && pos < s.size(); ++k)
        pos += DecodeUtf8(s, pos).Size;
    return std::string(s.substr(0, std::min(pos, s.size())));
}

// Maps one code to one code, so the sharp s (U+00DF) stays as it is. Letters beyond Latin
// Extended-A are not changed.
char32_t UpperChar(char32_t c) {
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    if (c < 0xE0)
        return c;
    // U+00E0..U+00FE lie 0x20 above their capitals, except the division sign U+00F7, which is no
    // letter.
    if (c <= 0xFE)
        return c == 0xF7 ? c : c - 0x20;
    if (c == 0xFF)
        return 0x178;
    // Latin Extended-A pairs an upper-case letter with the lower-case one after it; the runs
    // U+0139..U+0148 and U+0179..U+017E start with the odd code.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c & ~char32_t(1);
    // Here the capital is the odd code: U+017E gives U+017D, while U+017D stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : c - 1;
    return c;
}

std::string UpperCaseUtf8(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        TUtf8Char ch = DecodeUtf8(s, i);
        // An invalid byte is copied as it is. A real U+FFFD in the text has Size 3 and takes the
        // other branch.
        if (ch.Code == Replacement && ch.Size == 1)
            r += s[i];
        else
            AppendUtf8(r, UpperChar(ch.Code));
        i += ch.Size;
    }
    return r;
}

bool SameTextUtf8(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        TUtf8Char ca = DecodeUtf8(a, i), cb = DecodeUtf8(b, j);
        if (UpperChar(ca.Code) != UpperChar(cb.Code))
            return false;
        // Different invalid bytes all decode to Replacement, so the raw bytes decide: FF and FE
        // are not the same.
        if (ca.Code == Replacement && cb.Code == Replacement && a[i] != b[j])
            return false;
        i += ca.Size;
        j += cb.Size;
    }
    // Both must be used up, or a prefix would equal the longer text.
    return i == a.size() && j == b.size();
}

// An XML parser turns a literal tab or line break in an attribute into a space; a character
// reference keeps it.
void AppendXmlAttr(std::string& out, std::string_view s) {
    for (const char c : s) {
        if (c == '\t')
            out += "&#9;";
        else if (c == '\n')
            out += "&#10;";
        else if (c == '\r')
            out += "&#13;";
        else
            AppendXmlText(out, std::string_view(&c, 1));
    }
}

void AppendXmlText(std::string& out, std::string_view s) {
    for (const char c : s)
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Other control characters are dropped, as XML 1.0 does not allow them. Without the
            // cast, bytes from 0x80 on would be negative where char is signed and would be lost
            // too.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                out += c;
        }
}

} // namespace tarvo::platform
