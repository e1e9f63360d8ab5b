/*
 * Presents the old and new parcel tables and the parts of TUGpDataObj as grids of text and colour,
 * takes edits back into them, and fills in land kinds, quality codes and areas from the old state
 * and the drawing. TGpTabulka holds a reference to the data and the kind of table, not a copy of
 * the rows, so a cell read after an edit shows the new value. NovyStav and PlochyZMdb start from
 * parts that are already built and find the parcels of a part through FindCislo.
 */
#include "geomplan/TvorGP1Tabulky.h"

#include "cadastre/register/LyxDm.h"
#include "foundation/DMath.h" // RoundInt
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/SIGLIB_CodePage.h"
#include "geomplan/UGpDataObj.h"
#include "platform/Format.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "workdrawing/DWorkGds.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace tarvo {

namespace {

// With red in the low byte, 0x0000FF is pure red and 0xFFFF00 is blue with green.
constexpr uint32_t clRed = 0x0000FF, clAqua = 0xFFFF00, clSilver = 0xC0C0C0;
constexpr uint32_t clZrusena = 0xCCCCFF, clKremova = 0xF0FBFF, clKolo = 0x006099;
// Marks a land kind or use that is not given. ZvolDruh and PustDruh store it, and NovyStav derives
// a kind just for rows that still hold it.
constexpr uint8_t Nezadano = 255;

// A table cell's parcel: its text and part, "" for an empty key.
std::string Cislo(const TNParCisRec& cc, size_t max = std::string::npos) {
    return GpParcText(cc).substr(0, max);
}

std::string Cislo(const TCentrIndex2& c, size_t max = std::string::npos) {
    // A negative ind means there is no parcel, so the cell stays empty whatever ccN holds.
    return c.ind < 0 ? std::string() : Cislo(c.ccN, max);
}

std::string Text(const TShortString<29>& s) {
    return AnsiToUtf8(s.Str());
}

std::string Num(int64_t v) {
    return std::to_string(v);
}

struct TSloupce {
    const char* const* Names;
    int32_t Count;
};

// The place of a name in its array is the column number that Cell, EditOf and PkColumn test, so a
// column inserted here shifts their numbers too. The array lengths are repeated by hand in
// Sloupce.
constexpr const char* OldKnCols[] = {"N",    "KN číslo",     "Vým.gra", "Vým.DB",
                                     "Kval", "Druh pozemku", "Budova",  "LV"};
constexpr const char* OldPkCols[] = {"N", "PK číslo", "Vým.gra", "Vým.DB", "LV"};
constexpr const char* NovKnCols[] = {"N",    "Neidentifikovat", "KnN číslo", "Vým.obr", "Vým.GPU", "Vým.uži",
                                     "Kval", "Druh pozemku",    "Budova"};
constexpr const char* NovPkCols[] = {"N", "PkN číslo", "Vým.gra", "Vým.uži"};
constexpr const char* DilCols[] = {"N",         "Díl",       "Kn číslo", "Pk číslo",
                                   "KnN číslo", "PkN číslo", "Vým.gra",  "Vým.uži"};

TSloupce Sloupce(TGpTab t) {
    switch (t) {
    case TGpTab::OldKn:
        return {OldKnCols, 8};
    case TGpTab::OldPk:
        return {OldPkCols, 5};
    case TGpTab::NovKn:
        return {NovKnCols, 9};
    case TGpTab::NovPk:
        return {NovPkCols, 4};
    case TGpTab::Dil:
        break;
    }
    return {DilCols, 8};
}

// The row's parcel lies in another cadastral area than the drawing's.
bool JineKu(const TUGpDataObj& d, const TGpPloMemRecN& p) {
    // Without a drawing there is no cadastral area to compare with, and no row counts as foreign.
    return d.fGds && NParCisToVfkA(p.ci2.ccN).KU != d.fGds->AKatuze_Kod();
}

// A user area changed from old to value: the difference its table's sum follows, which stays within its
// range however large the areas typed in.
int32_t NovaPlocha(int32_t old, int32_t& suma, int64_t value) {
    // The sum moves by the difference, worked out in 64 bits so that it cannot overflow: a sum of
    // 1000 with an area changed from 100 to 250 becomes 1150. The value itself fits the cast
    // because Set has refused anything outside 0..2147483647.
    const int64_t s = int64_t(suma) + value - old;
    suma = int32_t(
        std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return int32_t(value);
}

} // namespace

TGpPloMem* TGpTabulka::Table() const {
    switch (T) {
    case TGpTab::OldKn:
        return D.GplKn.get();
    case TGpTab::OldPk:
        return D.GplPk.get();
    case TGpTab::NovKn:
        return D.GplKnN.get();
    case TGpTab::NovPk:
        return D.GplPkN.get();
    case TGpTab::Dil:
        break;
    }
    return nullptr;
}

int32_t TGpTabulka::Rows() const {
    TGpPloMem* t = Table();
    return t ? t->Count() : D.dily.Count();
}

int32_t TGpTabulka::Cols() const {
    return Sloupce(T).Count;
}

std::string TGpTabulka::Header(int32_t col) const {
    const TSloupce s = Sloupce(T);
    return col >= 0 && col < s.Count ? s.Names[col] : "";
}

// The numbers follow the header arrays: 3 in OldPk is "Vým.DB", while 1, 5 and 6 in NovKn are
// "Neidentifikovat", "Vým.uži" and "Kval". NovPk and Dil take edits in their last column, 3 and 7.
TGpTabulka::TEdit TGpTabulka::EditOf(TGpTab t, int32_t col) {
    switch (t) {
    case TGpTab::OldPk:
        return col == 3 ? TEdit::Integer : TEdit::None;
    case TGpTab::NovKn:
        return col == 1 ? TEdit::Check : col == 5 ? TEdit::Integer : col == 6 ? TEdit::Kval : TEdit::None;
    case TGpTab::NovPk:
    case TGpTab::Dil:
        return col == Sloupce(t).Count - 1 ? TEdit::Integer : TEdit::None;
    case TGpTab::OldKn:
        break;
    }
    return TEdit::None;
}

TGpBunka TGpTabulka::Cell(int32_t row, int32_t col) const {
    if (row < 0 || row >= Rows())
        return {};
    TGpBunka b;
    // The row number is set first because the text arrays below take b.Text as their entry for
    // column 0; in other columns it is still empty there.
    if (col == 0)
        b.Text = Num(row + 1);
    if (T == TGpTab::Dil) {
        const TDilPlochGPN p = PartAt(D.dily, row);
        const std::string texts[] = {b.Text,
                                     Cislo(p.ciDil.ccN),
                                     Cislo(p.ciKn),
                                     Cislo(p.ciPk),
                                     Cislo(p.ciKnN),
                                     Cislo(p.ciPkN),
                                     platform::Format("%0.2f", {p.pDil}),
                                     Num(p.pDilUz)};
        b.Text = col >= 0 && col < 8 ? texts[col] : "";
        // This is the flag KontrolyStavu sets for an old parcel without title deed, so the colours
        // reflect its last run. Such a part is silver in the KN column, and red in the PK column
        // as well when it has no PK parcel.
        const bool lv0 = p.DstatX & 0x8;
        if (col == 2 && p.ciKn.ind < 0)
            b.Color = clRed;
        else if (col == 2 && lv0)
            b.Color = clSilver;
        else if (col == 3 && p.ciKn.ind >= 0 && lv0 && p.ciPk.ind < 0)
            b.Color = clRed;
        return b;
    }
    const TGpPloMemRecN& p = Table()->Rec(row);
    const bool zrusena = p.Stat_PlN & 0x2;
    switch (T) {
    case TGpTab::OldKn: {
        const std::string texts[] = {b.Text,      Cislo(p.ci2.ccN), Num(RoundInt(p.area)), Num(p.PloUz),
                                     Num(p.kval), Text(p.kult),     Text(p.budo),          Num(p.LvN)};
        b.Text = col >= 0 && col < 8 ? texts[col] : "";
        // A cancelled row's colour wins over those of the title deed, but the tests below override
        // both in single columns. A cancelled row with LvN 0 is clZrusena in columns 3 to 6 and
        // silver in column 7.
        b.Color = zrusena ? clZrusena : p.LvN < 0 ? clAqua : p.LvN == 0 ? clSilver : NoColour;
        if (col <= 2 && JineKu(D, p))
            b.Color = clRed;
        else if (col == 7 && p.LvN == 0)
            b.Color = clSilver;
        break;
    }
    case TGpTab::OldPk: {
        const std::string texts[] = {b.Text, Cislo(p.ci2.ccN, 15), Num(RoundInt(p.area)), Num(p.PloUz),
                                     Num(p.LvN)};
        b.Text = col >= 0 && col < 5 ? texts[col] : "";
        // Here a negative LvN colours just its own column, not the whole row as in the old KN
        // table.
        b.Color = zrusena ? clKremova : NoColour;
        if (col <= 2 && JineKu(D, p))
            b.Color = clRed;
        else if (col == 4 && p.LvN < 0)
            b.Color = clAqua;
        break;
    }
    case TGpTab::NovKn: {
        // Column 1 has no text, because it is a check box whose state comes from Value.
        const std::string texts[] = {
            b.Text,       "",          Cislo(p.ci2.ccN), Num(RoundInt(p.area)), Num(RoundInt(p.areaGP)),
            Num(p.PloUz), Num(p.kval), Text(p.kult),     Text(p.budo)};
        b.Text = col >= 0 && col < 9 ? texts[col] : "";
        if (col == 2 && (p.ci2.ccN.Cflag4 & cfKolo))
            b.Color = clKolo;
        break;
    }
    case TGpTab::NovPk: {
        const std::string texts[] = {b.Text, Cislo(p.ci2.ccN, 15), Num(RoundInt(p.area)), Num(p.PloUz)};
        b.Text = col >= 0 && col < 4 ? texts[col] : "";
        break;
    }
    case TGpTab::Dil:
        break;
    }
    return b;
}

int64_t TGpTabulka::Value(int32_t row, int32_t col) const {
    if (row < 0 || row >= Rows())
        return 0;
    // Parts answer with their user area whatever the column; the other tables go by the column's
    // edit kind and give 0 for a read-only one.
    if (T == TGpTab::Dil)
        return PartAt(D.dily, row).pDilUz;
    const TGpPloMemRecN& p = Table()->Rec(row);
    switch (Edit(col)) {
    case TEdit::Check:
        return p.NeIdent != 0;
    case TEdit::Kval:
        return p.kval;
    case TEdit::Integer:
        return p.PloUz;
    case TEdit::None:
        break;
    }
    return 0;
}

bool TGpTabulka::Set(int32_t row, int32_t col, int64_t value) {
    const TEdit e = Edit(col);
    const int64_t max = e == TEdit::Kval ? 2 : e == TEdit::Check ? 1 : std::numeric_limits<int32_t>::max();
    // Every refusal comes before the first write, so a rejected value leaves both the row and the
    // sum as they were. The upper limits also keep the byte casts below from cutting a value: 3 is
    // refused for an area code.
    if (e == TEdit::None || row < 0 || row >= Rows() || value < 0 || value > max)
        return false;
    if (T == TGpTab::Dil) {
        TDilPlochGPN p = PartAt(D.dily, row);
        // NovaPlocha receives the old area by value and corrects SumDilu before the new area is
        // assigned. The part is a copy and has to be stored again.
        p.pDilUz = NovaPlocha(p.pDilUz, D.SumDilu, value);
        SetPartAt(D.dily, row, p);
        return true;
    }
    TGpPloMem& t = *Table();
    // Rec gives a reference, so unlike a part the row is changed in place.
    TGpPloMemRecN& p = t.Rec(row);
    if (e == TEdit::Check)
        p.NeIdent = uint8_t(value);
    else if (e == TEdit::Kval)
        p.kval = uint8_t(value);
    else
        p.PloUz = NovaPlocha(p.PloUz, t.SumPlUz, value);
    return true;
}

TGpRadkyDilu RadkyDilu(TUGpDataObj& d, int32_t part) {
    TGpRadkyDilu r;
    if (part < 0 || part >= d.dily.Count())
        return r;
    const TDilPlochGPN p = PartAt(d.dily, part);
    const auto row = [](TGpPloMem& t, const TCentrIndex2& c) { return c.ind < 0 ? -1 : t.FindCislo(c.ccN); };
    r.Kn = row(*d.GplKn, p.ciKn);
    r.KnN = row(*d.GplKnN, p.ciKnN);
    // Without the older land register the PK tables are not touched and both rows stay -1.
    if (d.PkStav) {
        r.Pk = row(*d.GplPk, p.ciPk);
        r.PkN = row(*d.GplPkN, p.ciPkN);
    }
    return r;
}

void ZvolDruh(TGpPloMemRecN& p, int32_t tag, const std::string& caption, bool budova) {
    TShortString<29>& text = budova ? p.budo : p.kult;
    uint8_t& druh = budova ? p.DruhBud : p.ci2.DRUPOZ;
    uint8_t& vyuziti = budova ? p.ZpVyBud : p.ci2.ZPVYPA;
    if (tag == -1) {
        text.Assign("");
        druh = vyuziti = Nezadano;
        return;
    }
    text.Assign(Utf8ToAnsi(caption));
    // A tag of 14005 gives kind 14 and use 5, 14000 gives kind 14 with the use not given, and 7
    // gives use 7 with the kind not given.
    druh = tag / 1000 == 0 ? Nezadano : uint8_t(tag / 1000);
    vyuziti = tag % 1000 == 0 ? Nezadano : uint8_t(tag % 1000);
}

bool PustDruh(TGpPloMemRecN& p, const std::string& text, bool budova) {
    int32_t druh = 0, vyuziti = 0;
    const bool found = budova ? DmLyx().Kec_BUDOVA_VYUZITI(text, druh, vyuziti)
                              : DmLyx().Kec_POZEMEK_VYUZITI(text, druh, vyuziti);
    // The code lists are asked first, so an empty text clears the row only when they do not know
    // it. An unknown text returns false with the row untouched.
    if (!found) {
        if (!text.empty())
            return false;
        ZvolDruh(p, -1, {}, budova);
        return true;
    }
    if (budova) {
        p.budo.Assign(Utf8ToAnsi(text));
        p.DruhBud = uint8_t(druh);
        p.ZpVyBud = uint8_t(vyuziti);
    } else {
        p.kult.Assign(Utf8ToAnsi(text));
        // A zero code is stored as Nezadano, so NovyStav still sees the kind as missing and may
        // derive it.
        p.ci2.DRUPOZ = druh == 0 ? Nezadano : uint8_t(druh);
        p.ci2.ZPVYPA = vyuziti == 0 ? Nezadano : uint8_t(vyuziti);
    }
    return true;
}

void NovyStav(TUGpDataObj& d) {
    TGpPloMem& nove = *d.GplKnN;
    for (int32_t i = 0; i < nove.Count(); ++i) {
        TGpPloMemRecN& p = nove.Rec(i);
        // The quality of the points of a circled parcel: the plan's own coordinates, or the drawing's.
        if ((p.ci2.ccN.Cflag4 & cfKolo) && d.PloKnN && d.PloKnN->NactiPlochu(p.ind_) &&
            d.PloKnN->PloR.Pom1_.ccN == p.ci2.ccN) {
            TElemObj& el = *d.PloKnN->wObj;
            el.ComputeArea();
            // K_O is taken without its sign: -3 counts as 3 and gives the area code 2, while 4
            // gives 0.
            const int32_t kod = el.JeAreaPol() == IsGpu ? el.ElMaxKK().K_P : std::abs(el.ElMaxKK().K_O);
            p.kval = kod <= 3 ? 2 : 0;
        }
        // A kind already present is kept, so a choice made by hand survives another run. The area
        // code above has no such test and is set again for a circled parcel.
        if (p.ci2.DRUPOZ != Nezadano)
            continue;
        struct TDruh {
            uint8_t Druh, Vyuziti;
            int32_t Plocha;
        };
        std::vector<TDruh> druhy;
        for (int32_t k = 0; k < d.dily.Count(); ++k) {
            const TDilPlochGPN dil = PartAt(d.dily, k);
            // A part counts when it belongs to this new parcel and also has an old parcel to take
            // the kind from.
            if (dil.ciKnN.ind < 0 || !(dil.ciKnN.ccN == p.ci2.ccN) || dil.ciKn.ind < 0)
                continue;
            if (const int32_t o = d.GplKn->FindCislo(dil.ciKn.ccN); o >= 0) {
                const TGpPloMemRecN& old = d.GplKn->Rec(o);
                druhy.push_back({old.ci2.DRUPOZ, old.ci2.ZPVYPA, RoundInt(dil.pDil)});
            }
        }
        if (druhy.empty())
            continue;
        // The largest part's kind, of equal parts the smaller kind.
        const TDruh& z = *std::min_element(druhy.begin(), druhy.end(), [](const TDruh& a, const TDruh& b) {
            // The areas were rounded before, so 120.3 and 119.8 tie. Of parts 120 with kind 7, 120
            // with kind 5 and 80 with kind 2, the one with kind 5 is chosen.
            return a.Plocha != b.Plocha ? a.Plocha > b.Plocha : a.Druh < b.Druh;
        });
        // A pair of codes without a text leaves the row as it was, its kind still not given.
        const std::string text = DmLyx().POZEMEK_VYUZITI_Kec(z.Druh, z.Vyuziti);
        if (text.empty())
            continue;
        p.ci2.DRUPOZ = z.Druh;
        p.kult.Assign(Utf8ToAnsi(text));
    }
}

bool PlochyZMdb(TUGpDataObj& d) {
    bool changed = false;
    const int32_t n = d.dily.Count();
    for (int32_t i = 0; i < n;) {
        const TDilPlochGPN first = PartAt(d.dily, i);
        // j stops one past the last part that shares the first one's new parcel, and i then jumps
        // there. This relies on the parts of one new parcel standing together; scattered ones
        // would each look like a parcel with a single part.
        int32_t j = i + 1;
        while (j < n && SameParcelOrParent(first.ciKnN.ccN, PartAt(d.dily, j).ciKnN.ccN))
            ++j;
        if (j == i + 1 && first.ciKn.ind >= 0 && first.ciKnN.ind >= 0) {
            const int32_t o = d.GplKn->FindCislo(first.ciKn.ccN), k = d.GplKnN->FindCislo(first.ciKnN.ccN);
            // Equal areas are skipped, so the result reports real changes. With 512 registered and
            // 509 in the new parcel, both the parcel and its part become 512, and running it again
            // finds nothing to change here.
            if (o >= 0 && k >= 0 && d.GplKnN->Rec(k).PloUz != d.GplKn->Rec(o).PloUz) {
                const int32_t registered = d.GplKn->Rec(o).PloUz;
                d.GplKnN->Rec(k).PloUz = registered;
                TDilPlochGPN p = first;
                p.pDilUz = registered;
                SetPartAt(d.dily, i, p);
                changed = true;
            }
        }
        i = j;
    }
    return changed;
}

} // namespace tarvo
