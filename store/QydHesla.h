// The drawing-password record: 40 bytes of which the password part is XOR-scrambled with a random
// key kept in the record itself. Other programs read this layout, so it stays as it is; the scramble
// hides the text from a casual look and protects nothing. Texts are 8-bit, in the ANSI code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvo {

#pragma pack(push, 1)

struct THesloVyk {
    uint8_t Nanic1[4] = {};
    uint8_t LenA = 0;
    uint8_t XorKod[16] = {};
    uint8_t Zapnuto = 0; // at or above HesloPrah: a password is set
    uint8_t Heslo[16] = {};
    uint8_t Len = 0; // password length = Len + LenA - LenB (mod 256)
    uint8_t LenB = 0;
};

#pragma pack(pop)

static_assert(sizeof(THesloVyk) == 40 && offsetof(THesloVyk, LenA) == 4 && offsetof(THesloVyk, XorKod) == 5 &&
              offsetof(THesloVyk, Zapnuto) == 21 && offsetof(THesloVyk, Heslo) == 22 &&
              offsetof(THesloVyk, Len) == 38 && offsetof(THesloVyk, LenB) == 39);

// The value ranges of the random bytes; every writer and reader of the records uses these.
constexpr uint8_t HesloPrah = 0x80;       // marker threshold
constexpr uint8_t HesloZapnutoMin = 0x80; // "set": HesloZapnutoMin..0xFF
constexpr uint8_t HesloVypnutoMax = 0x7F; // "not set": 0..HesloVypnutoMax
constexpr uint8_t HesloKlicMin = 0x20;    // LenA and the first key bytes
constexpr uint8_t HesloKlicMax = 0xDF;
constexpr uint8_t HesloDelkaMin = 0x40; // Len and LenB
constexpr uint8_t HesloDelkaMax = 0xBF;
constexpr size_t HesloMaxLen = 16;

// The text as it is kept: without leading and trailing characters below 33, at most 16 characters.
std::string_view HesloNormuj(std::string_view text);

// Fills the record with a new random scramble of the text; an empty text gives a record that says
// no password is set. True when a password was stored. The same text gives a different record
// every time.
bool CreateHeslo(std::string_view text, THesloVyk& rec);
// The record with its password part unscrambled (the same operation scrambles it again).
THesloVyk RestoreHeslo(const THesloVyk& rec);
// Whether a stored (scrambled) record carries a password; a zero record carries none.
bool JeHeslo(const THesloVyk& rec);
// Whether the entered text, kept as when it was set, equals the stored password exactly. A record
// without a password, or with a damaged length, matches nothing.
bool HesloShoda(const THesloVyk& rec, std::string_view entered);
// Overwrites memory that held a password or its record with zeros, in a way the compiler keeps.
void SmazHeslo(void* data, size_t size);

} // namespace tarvo
