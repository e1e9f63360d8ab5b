// What the object drawings (Fyt and OBR) share: the land-use symbols of their objects and the 78-byte
// feature keys through which the feature tables of these formats collect the objects' features.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

class TMemRec;

constexpr int32_t FeatKeyLen = 78;

// The feature key kinds.
constexpr uint8_t fkZnacka = 1; // a symbol, by name
constexpr uint8_t fkLinie = 2;  // a line style, by value
constexpr uint8_t fkPopis = 4;  // an object label

// A length-prefixed 8-bit text of a field of room bytes.
std::string PascalStr(const uint8_t* s, size_t room);

// The symbol name of a land-use code (3 to 17), empty where the code has none.
std::string_view ZnackaKultury(int32_t okul);

// Appends a zero-filled key: byte 4 the kind, byte 5 the negated category, bytes 6 and 7 the value (its
// low three bits, then the rest), and for a symbol its name (length byte and up to 6 characters) from
// byte 31. An empty name adds nothing to a symbol key.
void AddFeatKey(TMemRec& fe, uint8_t kind, int8_t okat, int32_t value, std::string_view name = {});

} // namespace tarvo
