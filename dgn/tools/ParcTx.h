// The readings of a parcel-number text ("25/3", "( 25 )", ".25"), as each tool over parcel texts reads
// it, and the MSLINK of a parcel: register group x 100000000 + number x 1000 + sub-number.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvo {

// A signed decimal integer (an optional sign, digits only), the whole text.
bool ParcTxInt(std::string_view s, int32_t& v);

// The register check: trimmed, one leading "." dropped, split at the first "/" into a signed number and
// a sub-number (0 when empty); true for 1 to 99999 with a sub-number up to 999.
bool ParcTxKontrola(std::string_view Text, int32_t& Cis, int32_t& Pod);
// The link pass of the cadastral MSLINK tool: blanks, "(" and ")" removed, split at the first "/"
// into signed integers; V = |number| x 1000 + sub-number, true when it is not 0.
bool ParcTxLink(std::string_view Text, int64_t& V);
// The town-hall tool: trimmed, split at the first "/" into signed integers; the number not 0 and the
// sub-number 0 to 65535 (its record holds 16 bits).
bool ParcTxRadni(std::string_view Text, int32_t& Cis, int32_t& Pod);
// The parcel-number export: trimmed, the number part digits only, the rest a signed integer; the
// number not 0.
bool ParcTxExport(std::string_view Text, int32_t& Cis, int32_t& Pod);

// The MSLINK of a parcel of register group Skup with the value V (number x 1000 + sub-number); -1 when
// it is not a positive signed 32-bit MSLINK (the parcel then gets none).
int64_t ParcMsLink(int32_t Skup, int64_t V);

} // namespace tarvo
