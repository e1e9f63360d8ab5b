/*
 * Works out, as plain data without drawing, which header lines and text lines go on which printed
 * sheet. RozvrhTisku feeds the selected line numbers one by one to TRozvrh, which starts a new
 * sheet when the current one is full and ends the walk at the first sheet past the range. The
 * functions before it do the arithmetic for headers and page counts.
 */
#include "printing/CtiTxtPages.h"

#include "foundation/SIGLIB.h" // DoubleToLClip

#include <algorithm>

namespace tarvo {

int32_t PocetRadkuZahlavi(int32_t memoLines, int32_t seRadku) {
    int32_t n = std::min(memoLines, 15);
    // With 15 memo lines and 10 text lines a page n drops to 8; with 2 or fewer it drops to 0.
    while (n > 0 && n >= seRadku - 1)
        --n;
    return n;
}

int32_t PocetStranek(int32_t r, int32_t lines) {
    r = std::max(r, 1);
    // The sum is taken in 64 bits so that it cannot overflow; 101 lines at 50 a sheet give 150 /
    // 50 = 3.
    return static_cast<int32_t>((int64_t{r} + lines - 1) / r);
}

int32_t PosledniStranka(int32_t r, int32_t lines) {
    return std::max(PocetStranek(r, lines), 1);
}

int32_t SpocitejMaxRad(int32_t prnRy, double seHor, double seDol, double pixSizeY, int32_t vyskaRad,
                       int32_t zahlavi) {
    const int32_t vyska = DoubleToLClip(prnRy - seHor / pixSizeY - seDol / pixSizeY);
    return std::max(vyska / std::max(vyskaRad, 1) - 1 - zahlavi, 1);
}

std::string RadekZahlavi(std::string_view line, int32_t pgNum) {
    if (line.empty())
        return " ";
    std::string s(line);
    if (const auto at = s.find('#'); at != std::string::npos)
        s.replace(at, 1, std::to_string(pgNum));
    return s;
}

namespace {

// Steps through the sheets as the lines come: counts every sheet, keeps the printed ones.
class TRozvrh {
public:
    explicit TRozvrh(const TTxtTiskVolby& v)
        : V(v), R(std::max(v.Radku, 1)), C(PocetRadkuZahlavi(static_cast<int32_t>(v.Zahlavi.size()), R)),
          PgNum(v.PocCis) {}

    // False once a sheet past the range is started.
    bool ZacniList() {
        ++Citac;
        if (V.Rozsah && Citac > V.Rozsah->Do)
            return false;
        Tiskne = !V.Rozsah || Citac >= V.Rozsah->Od;
        NaListu = C;
        if (Tiskne) {
            TTxtList& l = Listy.emplace_back();
            for (int32_t i = 0; i < C; ++i)
                l.Zahlavi.push_back(RadekZahlavi(V.Zahlavi[static_cast<size_t>(i)], PgNum));
            if (C > 0)
                ++PgNum;
        }
        return true;
    }

    bool Radek(int32_t line) {
        // NaListu starts at C, so a sheet with 50 text and 3 header lines is full at 53.
        if (NaListu >= R + C && !ZacniList())
            return false;
        if (Tiskne)
            Listy.back().Radky.push_back(line);
        ++NaListu;
        return true;
    }

    std::vector<TTxtList> Listy;

private:
    const TTxtTiskVolby& V;
    const int32_t R; // text lines per sheet, at least 1
    const int32_t C; // header lines on each sheet
    int32_t PgNum;
    int32_t Citac = 0;   // sheets started
    int32_t NaListu = 0; // header and text lines on the current sheet
    bool Tiskne = false;
};

} // namespace

std::vector<TTxtList> RozvrhTisku(const TTxtTiskVolby& v) {
    TRozvrh r(v);
    // The first sheet is started before any line, so an empty selection still gives a sheet with
    // its header.
    if (r.ZacniList())
        for (int32_t line = 1; line <= v.PocetRadku; ++line)
            if ((!v.Vybrano || v.Vybrano(line)) && !r.Radek(line))
                break;
    return std::move(r.Listy);
}

} // namespace tarvo
