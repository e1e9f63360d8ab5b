// The plan's tables into the sheets of a loaded workbook template: the statement of areas page by page and
// the soil-quality parts of the new parcels.
#include "geomplan/DBgrType.h"

#include "foundation/DSysUtil_Text.h"   // TrimA
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "geomplan/GpDataN.h"
#include "geomplan/UGpDataObj.h" // GpParcText
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/xlsx/XlsxFormat.h"
#include "printing/XlsJxMacro.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TXlsFiller
#include "workdrawing/DWorkGds_Ports.h"   // NewXlsFiller

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace tarvo {

namespace {

using platform::TXlsxBook;
using platform::TXlsxFormat;
using platform::TXlsxRange;

// How a value goes into its cell: text, a whole number, two digits at least, a five-digit code, a real
// number.
enum class TBunka : uint8_t { Text, Cislo, Dve, Kod, Realne };

// A value of a number cell: none for an empty text; a text that is no number stops the export, as the
// spreadsheet's own conversion does.
std::optional<double> CisloBunky(const std::string& text, TBunka typ) {
    std::string t = TrimA(text);
    if (t.empty())
        return std::nullopt;
    if (typ == TBunka::Realne)
        std::replace(t.begin(), t.end(), ',', '.');
    double v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || (typ != TBunka::Realne && v != std::floor(v)))
        throw platform::Exception(platform::Format(typ == TBunka::Realne
                                                       ? "'%s' is not a valid floating point value"
                                                       : "'%s' is not a valid integer value",
                                                   {text}));
    return v;
}

// A value into a cell by its type, the number formats "00" and "00000" for two digits and codes.
void Hodnota(TXlsxBook& b, int32_t s, int32_t r, int32_t c, TBunka typ, const std::string& text) {
    if (typ == TBunka::Text) {
        if (!text.empty())
            b.SetText(s, r, c, text);
        return;
    }
    const std::optional<double> v = CisloBunky(text, typ);
    if (!v)
        return;
    b.SetNumber(s, r, c, *v);
    if (typ == TBunka::Dve || typ == TBunka::Kod) {
        TXlsxFormat f = b.CellFormat(s, r, c);
        platform::SetNumberFormat(f, typ == TBunka::Dve ? "00" : "00000");
        b.SetCellFormat(s, r, c, f);
    }
}

// A thin continuous bottom border on the cell, or on the bottom row of its merged area.
void DolniCara(TXlsxBook& b, int32_t s, int32_t r, int32_t c) {
    TXlsxRange area{r, c, 1, 1};
    b.MergedArea(s, r, c, area);
    const int32_t dole = area.Row + area.Rows - 1;
    for (int32_t k = area.Col; k < area.Col + area.Cols; ++k) {
        TXlsxFormat f = b.CellFormat(s, dole, k);
        platform::SetBorderLine(f, platform::TXlsxEdge::Bottom,
                                {platform::XlsxContinuous, platform::XlsxThin, {}});
        b.SetCellFormat(s, dole, k, f);
    }
}

// The template's page (rows 1 to R, columns 1 to C) copied below itself for each further page, with the
// row heights and the merged areas; with breaks, a page break after each copy.
void KopirujStranu(TXlsxBook& b, int32_t s, int32_t R, int32_t C, int32_t stran, bool zlomy) {
    const std::vector<TXlsxRange> spojene = b.MergedAreas(s);
    for (int32_t p = 1; p < stran; ++p) {
        const int32_t o = p * R;
        for (int32_t r = 1; r <= R; ++r) {
            for (int32_t c = 1; c <= C; ++c) {
                b.CopyValue(b, s, r, c, s, o + r, c);
                b.SetCellFormat(s, o + r, c, b.CellFormat(s, r, c));
            }
            b.SetRowHeight(s, o + r, b.RowHeight(s, r));
        }
        for (const TXlsxRange& m : spojene)
            if (m.Row + m.Rows - 1 <= R)
                b.Merge(s, {m.Row + o, m.Col, m.Rows, m.Cols});
        if (zlomy)
            b.AddRowBreak(s, o + R + 1);
    }
}

// The print area from A1 down to the last row written; the rows below it deleted.
void KonecListu(TXlsxBook& b, int32_t s, int32_t posledni, int32_t C) {
    b.SetPrintArea(s, {1, 1, posledni, C});
    b.DeleteRowsFrom(s, posledni + 1);
}

// The last row and column of the template's page: every cell it stores, with a value or a format only.
void KonecStrany(const TXlsxBook& b, int32_t s, int32_t& R, int32_t& C) {
    const TXlsxRange u = b.StoredRange(s);
    R = u.Row + u.Rows - 1;
    C = u.Col + u.Cols - 1;
}

// The width of a text in pixels in the cell's font, as the spreadsheet measures it; 0 without fonts.
int32_t SirkaTextu(const TXlsxFormat& f, const std::string& text) {
    platform::TBitmap bmp;
    bmp.SetSize(1, 1);
    platform::TCanvas& c = bmp.Canvas();
    c.Font.Face = platform::FontName(f);
    c.Font.Height = -int32_t(std::lround(platform::FontSize(f) * 96 / 72));
    return c.TextExtent(text).X;
}

// The statement's sheet: a page is the template's used range, its data lines from the first row of the
// column macros F down, a statement row L lines.
class TVykazList {
public:
    TVykazList(TFXlsJxMacro& xlm, int32_t sheet) : B(xlm.Book()), S(sheet) {
        KonecStrany(B, S, R, C);
        int32_t prvni = INT_MAX, posledni = 0;
        const auto makro = [&](const std::string& id) {
            TJxXlsMacroRec m;
            if (xlm.FindMacro(id, m) < 0 || m.List != S)
                return TJxXlsMacroRec{};
            prvni = std::min(prvni, m.Row);
            posledni = std::max(posledni, m.Row);
            return m;
        };
        for (int32_t c = 0; c < 19; ++c) {
            Sloupec[size_t(c)] = makro(platform::Format("$_%d", {c}));
            Horni[size_t(c)] = makro(platform::Format("$_%d_1", {c}));
            Dolni[size_t(c)] = makro(platform::Format("$_%d_2", {c}));
        }
        F = prvni == INT_MAX ? 1 : prvni;
        L = std::max(1, posledni - F + 1);
        P = std::max(1, R - F);
        TJxXlsMacroRec m;
        if (xlm.FindMacro("$LIST_H", m) >= 0 && m.List == S)
            ListH = m;
    }

    // The pages the lines take (the statement's rows, then the lines below it), walked as they are written;
    // lines that reach the page's last line count one page more, which stays empty.
    int32_t Stran(int32_t radku) const {
        int32_t stran = 0, citac = P + 1;
        for (int32_t i = 0; i < radku; ++i)
            if ((citac += L) + L - 1 > P) {
                ++stran;
                citac = 0;
            }
        return std::max(stran, 1) + (radku > 0 && citac + L >= P ? 1 : 0);
    }

    void Zacni(int32_t stran) {
        B.AddRowBreak(S, R + 1);
        KopirujStranu(B, S, R, C, stran, true);
        Citac = P + 1; // the first row starts the first page
    }

    void DataRadek(const uint8_t* rec, int64_t plochaDilu) {
        const int32_t r = DalsiRadek();
        const int32_t druh = DruhRadku(rec);
        std::array<std::string, 19> t;
        for (size_t c = 0; c < t.size(); ++c)
            t[c] = AnsiToUtf8(ShortStrAt(rec, VykazCols[c]));
        const auto dve = [&](size_t predchozi) { return t[predchozi].empty() ? TBunka::Cislo : TBunka::Dve; };
        const std::pair<int32_t, TBunka> typy[] = {
            {0, TBunka::Text},   {1, TBunka::Cislo}, {2, dve(1)},        {3, dve(2)},
            {5, TBunka::Text},   {6, TBunka::Cislo}, {7, dve(6)},        {8, dve(7)},
            {11, TBunka::Cislo}, {12, TBunka::Text}, {13, TBunka::Text}, {14, TBunka::Cislo},
            {15, TBunka::Cislo}, {16, dve(15)},      {18, TBunka::Text}};
        for (const auto& [c, typ] : typy)
            Bunka(r, c, druh, typ, t[size_t(c)]);
        if (plochaDilu != 0)
            Bunka(r, 17, druh, TBunka::Realne, platform::Format("%2.2f", {double(plochaDilu) / 100}));
        else
            Bunka(r, 17, druh, dve(16), t[17]);
        for (const int32_t c : {4, 9, 10})
            Dvouradkova(r, c, druh, t[size_t(c)]);
    }

    // A text in its column's cell, merged rightwards over the columns it needs.
    void TextRadek(int32_t sloupec, const std::string& text) {
        const int32_t r = DalsiRadek();
        const TJxXlsMacroRec& m = Sloupec[size_t(std::clamp(sloupec, 0, 18))];
        if (m.Row == 0)
            return;
        const std::string t = TrimA(text);
        for (int32_t k = 0; k < L; ++k)
            for (int32_t c = 1; c <= C; ++c) {
                B.Unmerge(S, r + k, c);
                TXlsxFormat f = B.CellFormat(S, r + k, c);
                platform::SetWrapText(f, false);
                platform::SetShrinkToFit(f, false);
                platform::SetHorizontalAlignment(f, "left");
                platform::SetVerticalAlignment(f, "center");
                B.SetCellFormat(S, r + k, c, f);
            }
        const double w = SirkaTextu(B.CellFormat(S, r, m.Col), t);
        const double u = 0.57108836 + 0.11298381 * w + 3.3670197e-5 * w * w - 3.045589e-8 * w * w * w;
        int32_t konec = m.Col;
        for (double sirka = B.ColumnWidth(S, m.Col); sirka < u && konec < C;)
            sirka += B.ColumnWidth(S, ++konec);
        if (L > 1) {
            double ubylo = 0;
            for (int32_t k = 1; k < L; ++k) {
                ubylo += B.RowHeight(S, r + k) - 1;
                B.SetRowHeight(S, r + k, 1);
            }
            B.SetRowHeight(S, r, B.RowHeight(S, r) + ubylo);
        }
        if (konec > m.Col)
            for (int32_t k = 0; k < L; ++k)
                B.Merge(S, {r + k, m.Col, 1, konec - m.Col + 1});
        Hodnota(B, S, r, m.Col, TBunka::Text, t);
    }

    void Dokonci() { KonecListu(B, S, std::max(Posledni, F - 1), C); }

private:
    // The sheet row of the next statement line: past the page's lines the next page begins, numbered.
    int32_t DalsiRadek() {
        Citac += L;
        if (Citac + L - 1 > P) { // the row's last line would fall on the next page's heading
            ++Strana;
            Zaklad = F + (Strana - 1) * R;
            if (ListH.Row > 0)
                B.SetNumber(S, ListH.Row + (Strana - 1) * R, ListH.Col, Strana);
            Citac = 0;
        }
        Posledni = std::max(Posledni, Zaklad + Citac + L - 1);
        return Zaklad + Citac;
    }

    // The kinds of rows close their columns with a line: 1 the used areas, 2 from column 12 on, 3 all of
    // them, 4 those before 12.
    static bool MaCaru(int32_t druh, int32_t c) {
        switch (druh) {
        case 1:
            return c >= 15 && c <= 17;
        case 2:
            return c >= 12;
        case 3:
            return true;
        case 4:
            return c < 12;
        default:
            return false;
        }
    }

    void Bunka(int32_t r, int32_t c, int32_t druh, TBunka typ, const std::string& text) {
        const TJxXlsMacroRec& m = Sloupec[size_t(c)];
        if (m.Row == 0)
            return;
        const int32_t radek = r + m.Row - F;
        Hodnota(B, S, radek, m.Col, typ, text);
        if (MaCaru(druh, c))
            DolniCara(B, S, radek, m.Col);
    }

    // Upper and lower line at the first backslash; an upper line alone takes both rows merged.
    void Dvouradkova(int32_t r, int32_t c, int32_t druh, const std::string& text) {
        const TJxXlsMacroRec &h = Horni[size_t(c)], &d = Dolni[size_t(c)];
        if (h.Row == 0)
            return;
        const size_t lomitko = text.find('\\');
        const std::string horni = text.substr(0, lomitko);
        const bool maDolni = lomitko != std::string::npos;
        const int32_t rh = r + h.Row - F;
        if (horni.empty() || maDolni) {
            Hodnota(B, S, rh, h.Col, TBunka::Text, horni);
            if (maDolni) {
                TXlsxFormat f = B.CellFormat(S, rh, h.Col);
                platform::SetFontUnderline(f, "singleAccounting");
                B.SetCellFormat(S, rh, h.Col, f);
            }
            if (d.Row > 0) {
                const int32_t rd = r + d.Row - F;
                Hodnota(B, S, rd, d.Col, TBunka::Text, maDolni ? text.substr(lomitko + 1) : std::string());
                if (MaCaru(druh, c))
                    DolniCara(B, S, rd, d.Col);
            }
            return;
        }
        B.Merge(S, {rh, h.Col, 2, 1});
        Hodnota(B, S, rh, h.Col, TBunka::Text, horni);
        if (MaCaru(druh, c))
            DolniCara(B, S, rh, h.Col);
    }

    TXlsxBook& B;
    const int32_t S;
    int32_t R = 0, C = 0, F = 1, L = 1, P = 1;
    std::array<TJxXlsMacroRec, 19> Sloupec, Horni, Dolni; // Row 0: the macro is missing
    TJxXlsMacroRec ListH;
    int32_t Citac = 0, Strana = 0, Zaklad = 0, Posledni = 0;
};

// The sheet of the soil-quality parts: a page is the template's used range, with two column blocks of A lines
// from the first macro row F down.
class TBpejList {
public:
    TBpejList(TFXlsJxMacro& xlm, int32_t sheet) : B(xlm.Book()), S(sheet) {
        KonecStrany(B, S, R, C);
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

    void KopirujStrany(int32_t stran) { KopirujStranu(B, S, R, C, stran, false); }
    void Dokonci() { KonecListu(B, S, std::max(Posledni, F - 1), C); }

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
        Hodnota(B, S, r, c, typ, hodnota);
        if (cara)
            DolniCara(B, S, r, c);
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

void TGpDataObj::SaveToXLS(const std::string& AFileName, bool Razitka) {
    TGpDataObjN hdr(FGds);
    const std::string sablona =
        std::string("GPVYKAZ") + (Razitka ? "_R" : "") + (hdr.GpVzhled2014() ? "_14" : "");
    const auto& make = WorkGdsPorts().NewXlsFiller;
    const std::unique_ptr<TXlsFiller> xls = make ? make() : nullptr;
    TFXlsJxMacro* xlm = xls ? xls->Sablona() : nullptr;
    if (!xlm || xls->LoadXls(sablona) < 0)
        throw platform::Exception(sablona + " ??");
    VykazToXLS(*xlm);
    BPEJToXLS(*xlm);
    SaveToGpDataObjN(&hdr, true);
    hdr.GPA4ToXLS(*xls);
    hdr.ZpmzA4ToXLS(*xls);
    hdr.VNpoleToXLS(*xls);
    xls->SaveAs(AFileName);
}

void TGpDataObj::VykazToXLS(TFXlsJxMacro& xlm) {
    platform::TXlsxBook& b = xlm.Book();
    const int32_t sheet = std::max(1, b.FindSheet("VYKAZ"));
    TVykazList list(xlm, sheet);
    const int32_t pod = int32_t(PodVykaz.size());
    list.Zacni(list.Stran(Vykaz.Count() + (pod > 0 ? pod + 1 : 0)));
    for (int32_t i = 0; i < Vykaz.Count(); ++i) {
        const auto* rec = static_cast<const uint8_t*>(Vykaz.GetRecPtr(i));
        if (DruhRadku(rec) == VykazTextRow)
            list.TextRadek(TextOdRadku(rec), AnsiToUtf8(ShortStrAt(rec, VykazText)));
        else
            list.DataRadek(rec, PlochaRadku(rec, i));
    }
    if (pod > 0) {
        list.TextRadek(0, " ");
        for (const TShortString<149>& l : PodVykaz)
            list.TextRadek(0, AnsiToUtf8(l.Str()));
    }
    list.Dokonci();
}

void TGpDataObj::BPEJToXLS(TFXlsJxMacro& xlm) {
    const int32_t sheet = xlm.Book().FindSheet("BPEJ");
    if (sheet < 1)
        return;
    TBpejList list(xlm, sheet);
    const int32_t stran = list.Projdi(BKnND, BPkND, false);
    list.KopirujStrany(stran);
    list.Projdi(BKnND, BPkND, true);
    list.Dokonci();
}

} // namespace tarvo
