// Code-page conversions and the hex and Radix-50 text helpers, over the same bytes.
#include "fuzz/FuzzTarget.h"

#include "foundation/DSysUtil_Text.h"
#include "foundation/SIGLIB_CodePage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace tarvo::fuzz {
namespace {

// Drives the code-page, recoding, hexadecimal and Radix-50 helpers one after another on the same
// input. Results are dropped, except where one conversion feeds the next to make a round trip.
void ConvertTexts(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (TCodePage cp : {TCodePage::Cp1250, TCodePage::Iso88592, TCodePage::Cp852, TCodePage::Kamenicky,
                         TCodePage::Cp1252}) {
        const std::string utf8 = CodePageToUtf8(cp, text);
        Utf8ToCodePageEx(cp, utf8, '?');
        Utf8ToCodePageEx(cp, text, '?'); // the bytes taken as UTF-8, valid or not
    }
    for (const TRecodeTable* t : {&TabKamAscii, &TabKam852, &Tab852Ascii, &Tab852Kam, &Tab1250Kam})
        RecodeHighChars(*t, text);
    std::array<uint8_t, 300> buf{};
    // Always 0 to 299, so it fits the buffer: 650 input bytes give 50. It is not matched to the
    // number of hex digits, so the text may be too short or too long for it.
    const auto n = static_cast<uint16_t>(size % buf.size());
    HexToBuf(text, buf.data(), n);
    HexToBufW(text, buf.data(), n);
    BufToHex(buf.data(), n);
    Rad50WordsToStr(StrToRad50Words(text, static_cast<uint16_t>(size % 64)));
    std::array<uint16_t, 64> words{};
    // Copies at most 128 bytes; words beyond a shorter input stay zero.
    std::memcpy(words.data(), data, std::min(size, sizeof words));
    // Only whole words are passed on: five bytes give two words.
    StrToRad50Words(Rad50WordsToStr(std::span<const uint16_t>(words.data(), std::min<size_t>(size / 2, 64))), 8);
}

std::vector<std::string> TextSeeds() {
    return {"Příliš žluťoučký kůň úpěl ďábelské ódy", "\xC8\xE1\x9A\xED", "0A1B2C3D4E5F", "BOD KU 123"};
}

TARVO_FUZZ_TARGET("Texts", ConvertTexts, TextSeeds);

} // namespace
} // namespace tarvo::fuzz
