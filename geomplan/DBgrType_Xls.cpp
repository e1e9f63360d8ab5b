// The plan's tables into the sheets of a loaded workbook template: the soil-quality parts of the new parcels.
#include "geomplan/DBgrType.h"

#include "geomplan/UGpDataObj.h" // GpParcText
#include "platform/Format.h"
#include "platform/xlsx/XlsxFormat.h"
#include "printing/XlsJxMacro.h"

#include <algorithm>
#include <array>
#include <climits>

namespace tarvo {

namespace {

using platform::TXlsxBook;
using platform::TXlsxFormat;
using platform::TXlsxRange;

// How a value goes into its cell: text, a whole number, two digits at least, a five-digit code.
enum class TBunka : uint8_t { Text, Cislo, Dve, Kod };

// The sheet of the soil-quality parts: a page is the template's used range, with two column blocks of A lines
// from the first macro row F down.
class TBpejList {
public:
    TBpejList(TFXlsJxMacro& xlm, int32_t sheet) : B(xlm.Book()), S(sheet) {
        const TXlsxRange u = B.StoredRange(S);
        R = u.Row + u.Rows - 1;
        C = u.Col + u.Cols - 1;
        F = INT_MAX;
        for (int32_t d = 1; d <= 7; ++d)
            for (int32_t k = 1; k <= 2; ++k) {
                TJxXlsMacroRec m;
                if (xlm.FindMacro(platform::Format("$_B%d_%d", {d, k}), m) >= 0 && m.List == S) {
                    Sloupec[size_t(d)][size_t(k - 1)] = m.Col;
                    F = std::min(F, m.Row);
                }
            }
        if (F == INT_MAX)
            F = 1;
        A = std::max(1, R - F + 1);
        TJxXlsMacroRec m;
        if (xlm.FindMacro("$LISTB_H", m) >= 0 && m.List == S)
            ListH = m;
    }

    // The parts' lines laid out: counted (psat false) or written. The pages used.
    int32_t Projdi(const std::vector<TGpBdpMemRecN>& kn, const std::vector<TGpBdpMemRecN>& pk, bool psat) {
        Psat = psat;
        Radek = 2 * A - 1; // the first line starts the first page
        Stran = 0;
        Posledni = 0;
        Skupiny(kn, false);
        if (!kn.empty() && !pk.empty())
            ++Radek; // one line between the two registers
        Skupiny(pk, true);
        return std::max(Stran, 1);
    }

    // The template's page copied below it for every page after the first, with its row heights and merges.
    void KopirujStrany(int32_t stran) {
        const std::vector<TXlsxRange> spojene = B.MergedAreas(S);
        for (int32_t p = 1; p < stran; ++p) {
            const int32_t o = p * R;
            for (int32_t r = 1; r <= R; ++r) {
                for (int32_t c = 1; c <= C; ++c) {
                    B.CopyValue(B, S, r, c, S, o + r, c);
                    B.SetCellFormat(S, o + r, c, B.CellFormat(S, r, c));
                }
                B.SetRowHeight(S, o + r, B.RowHeight(S, r));
            }
            for (const TXlsxRange& m : spojene)
                if (m.Row + m.Rows - 1 <= R)
                    B.Merge(S, {m.Row + o, m.Col, m.Rows, m.Cols});
        }
    }

    // The print area down to the last line written; the rows below it back to the standard height.
    void Dokonci(int32_t stran) {
        const int32_t posledni = std::max(Posledni, F - 1);
        B.SetPrintArea(S, {1, 1, posledni, C});
        for (int32_t r = posledni + 1; r <= stran * R; ++r) {
            B.SetRowHeight(S, r, B.StandardHeight(S));
            for (int32_t c = 1; c <= C; ++c)
                B.Unmerge(S, r, c);
        }
    }

private:
    static bool StejnaParcela(const TNParCisRec& a, const TNParCisRec& b) {
        return a.ParPodDil == b.ParPodDil && a.KuZdpSk == b.KuZdpSk && a.KuPuv == b.KuPuv;
    }

    void Skupiny(const std::vector<TGpBdpMemRecN>& dily, bool pk) {
        for (size_t i = 0; i < dily.size();) {
            size_t j = i + 1;
            while (j < dily.size() && StejnaParcela(dily[j].ccN, dily[i].ccN))
                ++j;
            Umisti(int32_t(j - i));
            for (size_t k = i; k < j; ++k)
                Radka(dily[k], pk, k == i, k + 1 == j);
            i = j;
        }
    }

    // A group that does not fit into the rest of its block moves to the right block, or to a new page.
    void Umisti(int32_t n) {
        const int32_t dalsi = Radek + 1;
        if (dalsi > 2 * A - 1)
            return; // the group starts a page
        const int32_t blok = dalsi / A, zbyva = A - dalsi % A;
        if (n <= zbyva || dalsi % A == 0)
            return;
        Radek = blok == 0 ? A - 1 : 2 * A - 1;
    }

    void Radka(const TGpBdpMemRecN& d, bool pk, bool prvni, bool posledni) {
        if (++Radek > 2 * A - 1) {
            ++Stran;
            Zaklad = F + (Stran - 1) * R;
            Radek = 0;
            if (Psat && ListH.Row > 0)
                B.SetNumber(S, ListH.Row + (Stran - 1) * R, ListH.Col, Stran);
        }
        if (!Psat)
            return;
        const int32_t blok = Radek / A, r = Zaklad + Radek % A;
        Posledni = std::max(Posledni, r);
        const int32_t ha = d.Plo / 10000, a = d.Plo % 10000 / 100, m2 = d.Plo % 100;
        if (prvni)
            Pole(r, pk ? 2 : 1, blok, TBunka::Text, GpParcText(d.ccN, true), false);
        Pole(r, 3, blok, TBunka::Kod, std::to_string(d.Kod), true);
        Pole(r, 4, blok, TBunka::Cislo, ha ? std::to_string(ha) : std::string(), true);
        Pole(r, 5, blok, ha ? TBunka::Dve : TBunka::Cislo, a || ha ? std::to_string(a) : std::string(), true);
        Pole(r, 6, blok, a || ha ? TBunka::Dve : TBunka::Cislo, std::to_string(m2), true);
        Pole(r, 7, blok, TBunka::Text, {}, true);
        if (posledni) {
            Pole(r, 2, blok, TBunka::Text, {}, true);
            if (!pk)
                Pole(r, 1, blok, TBunka::Text, {}, true);
        }
    }

    // Field d of the block's line; an empty value only takes the border.
    void Pole(int32_t r, int32_t d, int32_t blok, TBunka typ, const std::string& hodnota, bool cara) {
        const int32_t c = Sloupec[size_t(d)][size_t(blok)];
        if (c == 0)
            return;
        if (!hodnota.empty()) {
            if (typ == TBunka::Text)
                B.SetText(S, r, c, hodnota);
            else
                B.SetNumber(S, r, c, std::stod(hodnota));
        }
        TXlsxFormat f = B.CellFormat(S, r, c);
        if (typ == TBunka::Dve && !hodnota.empty())
            platform::SetNumberFormat(f, "00");
        else if (typ == TBunka::Kod)
            platform::SetNumberFormat(f, "00000");
        if (cara)
            platform::SetBorderLine(f, platform::TXlsxEdge::Bottom,
                                    {platform::XlsxContinuous, platform::XlsxThin, {}});
        B.SetCellFormat(S, r, c, f);
    }

    TXlsxBook& B;
    const int32_t S;
    int32_t R = 0, C = 0, F = 1, A = 1;
    std::array<std::array<int32_t, 2>, 8> Sloupec{}; // the column of field d in block k, 0 none
    TJxXlsMacroRec ListH;                            // Row 0: none
    bool Psat = false;
    int32_t Radek = 0, Stran = 0, Zaklad = 0, Posledni = 0;
};

} // namespace

void TGpDataObj::BPEJToXLS(TFXlsJxMacro& xlm) {
    const int32_t sheet = xlm.Book().FindSheet("BPEJ");
    if (sheet < 1)
        return;
    TBpejList list(xlm, sheet);
    const int32_t stran = list.Projdi(BKnND, BPkND, false);
    list.KopirujStrany(stran);
    list.Projdi(BKnND, BPkND, true);
    list.Dokonci(stran);
}

} // namespace tarvo
