/*
 * Turns a saved point into the name and text pairs that fill the macro cells of a sheet.
 * MakraSlotu makes the pairs of one slot, its numbers by way of CisloMistopisu and its 8-bit texts
 * converted to UTF-8 last; MakraHlavicky makes those of the header. The functions keep nothing
 * between calls.
 */
#include "transform/mistopis/MistopisSlot.h"

#include "foundation/DSysUtil_DateTime.h" // DateToShortStr
#include "foundation/DSysUtil_Types.h"    // ss_qy15
#include "foundation/SIGLIB_CodePage.h"   // AnsiToUtf8
#include "platform/Format.h"
#include "pointlists/SezObj0.h"
#include "transform/ListJTSK.h"
#include "transform/mistopis/MistopisExport.h" // TBodMistopRec

#include <cmath>
#include <cstdlib>

namespace tarvo {

using platform::Format;

std::vector<std::string> PracovniCisla(TXyzObj0& List) {
    std::vector<std::string> r;
    List.PrehledKuX(r);
    if (!r.empty() && r.front() == "9")
        r.erase(r.begin());
    // A text that is not a number reads as 0 here, so it goes too.
    if (List.SezTyp() == ss_qy15)
        std::erase_if(r, [](const std::string& s) { return std::atoll(s.c_str()) < 600010; });
    return r;
}

std::string ListBodu5000(const TDPoint& P) {
    const TListKrovak1 l = XYToListJTSK(P);
    // Converted to 8-bit text before the cut, so 19 counts characters and no letter is split.
    return Format("%s %d-%d",
                  {Utf8ToAnsi(JmenoListuSM5(l.iy50, l.ix50)).substr(0, 19), int32_t{l.sl5}, int32_t{l.vr5}})
        .substr(0, 25);
}

std::string CisloMistopisu(double v, int32_t Des) {
    std::string s = Format("%0.*f", {Des, std::fabs(v)});
    const size_t tecka = s.find('.');
    // Blanks go in from the right, which keeps the positions still to come valid: "1234567.89"
    // becomes "1234 567.89", then "1 234 567.89".
    for (size_t i = tecka == std::string::npos ? s.size() : tecka; i > 3; i -= 3)
        s.insert(i - 3, " ");
    // No minus when only zeros are left after rounding: -0.001 with 2 decimals gives "0.00".
    return (v < 0 && s.find_first_not_of("0. ") != std::string::npos ? "-" : "") + s;
}

namespace {

// Characters below 33 off both ends.
std::string Orez33(std::string s) {
    // Without the cast, accented letters would be negative where char is signed and would be cut
    // off as well.
    while (!s.empty() && static_cast<unsigned char>(s.back()) < 33)
        s.pop_back();
    size_t a = 0;
    while (a < s.size() && static_cast<unsigned char>(s[a]) < 33)
        ++a;
    return s.substr(a);
}

} // namespace

TMakra MakraSlotu(const TBodMistopRec* Bod, int32_t Slot, bool Ppbp, int32_t Des) {
    // A running index works too: slot 3 gets "_1" again.
    const std::string k = "_" + std::to_string(Slot % 3 + 1);
    TMakra m;
    const auto pridej = [&](const char* jmeno, std::string text) {
        m.emplace_back(jmeno + k, std::move(text));
    };
    // An empty slot returns the same names as a filled one, so a macro added below belongs in this
    // list too.
    if (!Bod) {
        for (const char* j : {"$EDCB", "$EDZRIDIL1", "$EDY", "$EDX", "$EDZ", "$EDZM", "$EDPOPIS1", "$EDPOZN1",
                              "$EDSMO", "$EDKK"})
            pridej(j, {});
        if (Ppbp) {
            pridej("$VER", {});
            pridej("$VEROD", {});
        }
        return m;
    }
    const TBodMistopRec& b = *Bod;
    pridej("$EDCB",
           !Ppbp && b.na != 0 ? Format("%d-%d", {int32_t{b.na}, int32_t{b.bo}}) : std::to_string(b.bo));
    if (Ppbp) {
        pridej("$VER", std::to_string(b.verze));
        pridej("$VEROD", b.verze > 0 ? DateToShortStr(b.platna) : std::string());
    }
    // Cut as 8-bit text, then converted.
    pridej("$EDZRIDIL1", AnsiToUtf8(((b.zridil1.Str() + ", ").substr(0, 25) + b.rok1.Str()).substr(0, 30)));
    pridej("$EDY", CisloMistopisu(b.bod.Y, Des));
    pridej("$EDX", CisloMistopisu(b.bod.X, Des));
    pridej("$EDZ", b.Z != 0 ? CisloMistopisu(b.Z, Des) : std::string());
    pridej("$EDZM", b.Z != 0 ? AnsiToUtf8(b.Urceni_Z.Str()) : std::string());
    // Trimmed first, so line breaks at the end of the description leave no blank line before the
    // stabilisation.
    std::string popis = Orez33(b.MistPopis.Str());
    if (!popis.empty())
        popis += "\r\n";
    popis += b.Stabil.Str();
    if (!b.Urceni_XY.Str().empty())
        popis += "\r\n" + b.Urceni_XY.Str();
    pridej("$EDPOPIS1", AnsiToUtf8(popis));
    pridej("$EDPOZN1", AnsiToUtf8(b.Poznam.Str()));
    pridej("$EDSMO", AnsiToUtf8(b.smo.Str()));
    pridej("$EDKK", b.kk != 0 ? std::to_string(b.kk) : std::string());
    return m;
}

TMakra MakraHlavicky(int32_t KatuzeKod, const std::string& KatUz, int32_t ObecKod, const std::string& Obec,
                     int32_t Strana) {
    TMakra m = {{"$EDKATUZ_H", Format("%d %s", {KatuzeKod, KatUz})},
                {"$EDOBEC_H", Format("%d %s", {ObecKod, Obec})}};
    if (Strana > 0)
        m.emplace_back("$EDSTR_H", std::to_string(Strana));
    return m;
}

} // namespace tarvo
