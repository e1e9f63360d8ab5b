/*
 * Reads parcel-number texts such as "25/3" under four sets of rules and packs a parcel into one
 * MSLINK. Each reader prepares the text in its own way and hands it to Split, which reads both
 * halves through ParcTxInt; the reader then applies its own range test. The outputs may be
 * overwritten even when a reader returns false, so they count only on true.
 */
#include "dgn/tools/ParcTx.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

namespace tarvo {

namespace {

// Control characters go too; without the unsigned cast, bytes from 128 up could compare as
// negative and be cut.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) < 33)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) < 33)
        s.remove_suffix(1);
    return s;
}

// The number and the sub-number (0 when the rest is empty) at the first "/".
bool Split(std::string_view t, int32_t& Cis, int32_t& Pod) {
    const size_t slash = t.find('/');
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : Trimmed(t.substr(slash + 1));
    Cis = Pod = 0;
    // The lowest int32 is refused because std::abs, which readers apply to the number, has no
    // result for it.
    return ParcTxInt(t.substr(0, slash), Cis) && (rest.empty() || ParcTxInt(rest, Pod)) &&
           Cis != std::numeric_limits<int32_t>::min();
}

} // namespace

bool ParcTxInt(std::string_view s, int32_t& v) {
    // from_chars accepts a minus but no plus; "+-5" keeps its plus and so fails.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-')
        s.remove_prefix(1);
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

bool ParcTxKontrola(std::string_view Text, int32_t& Cis, int32_t& Pod) {
    std::string_view t = Trimmed(Text);
    if (!t.empty() && t[0] == '.')
        t.remove_prefix(1);
    if (!Split(t, Cis, Pod))
        return false;
    Cis = std::abs(Cis);
    return Cis >= 1 && Cis <= 99999 && Pod <= 999;
}

bool ParcTxLink(std::string_view Text, int64_t& V) {
    std::string t;
    for (char c : Text)
        if (c != ' ' && c != '(' && c != ')')
            t += c;
    int32_t cis = 0, pod = 0;
    if (!Split(t, cis, pod))
        return false;
    V = int64_t{std::abs(cis)} * 1000 + pod;
    return V != 0;
}

bool ParcTxRadni(std::string_view Text, int32_t& Cis, int32_t& Pod) {
    if (!Split(Trimmed(Text), Cis, Pod))
        return false;
    Cis = std::abs(Cis);
    return Cis != 0 && Pod >= 0 && Pod <= 65535;
}

bool ParcTxExport(std::string_view Text, int32_t& Cis, int32_t& Pod) {
    const std::string_view t = Trimmed(Text);
    const std::string_view num = t.substr(0, t.find('/'));
    if (num.empty() || num.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    return Split(t, Cis, Pod) && Cis != 0;
}

int64_t ParcMsLink(int32_t Skup, int64_t V) {
    // Group 2 with V = 25003 (parcel 25/3) gives 200025003.
    const int64_t m = int64_t{Skup} * 100000000 + V;
    return m > 0 && m <= std::numeric_limits<int32_t>::max() ? m : -1;
}

} // namespace tarvo
