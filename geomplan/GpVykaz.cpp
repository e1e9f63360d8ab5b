/*
 * Turns the plan's parts into the fixed-length records of Gp.Vykaz. TStavitel::Stav drives the
 * run: an optional heading for the older register, the rows of each group of parts, the totals,
 * the decree texts, and last the copy of the working tables into the plan. Rows are composed in
 * the shared buffer R and appended by Pridej, which keeps VykazDil parallel to the records.
 * PridejTexty can also be called alone, as it replaces the text rows at the end of the table.
 */
#include "geomplan/GpVykaz.h"

#include "foundation/DSysUtil_Parcels.h"
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "geomplan/DBgrType.h"
#include "geomplan/UGpDataObj.h"
#include "platform/Format.h"
#include "platform/Utf8.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace tarvo {

namespace {

// Row kinds.
constexpr uint16_t rkPlain = 0, rkLastPart = 1, rkGroupEnd = 2, rkTableEnd = 3, rkTotals = 4;
// Upper bound of the rows one decree line can give; further segments are dropped.
constexpr int32_t MaxSegmentu = 51;

// A text row starting at column col, cut to its capacity.
void PridejTextovy(TGpDataObj& gp, int32_t col, const std::string& ansi) {
    // Zeroed so that fields not set here read as empty. The kind is at byte 0, as in TRadek, and
    // the column number at byte 8.
    uint8_t row[VykazRecLen] = {};
    std::memcpy(row, &VykazTextRow, 2);
    std::memcpy(row + 8, &col, 4);
    SetShortStrAt(row, VykazText, ansi); // cut to the field
    // An entry is added only while both lists are in step; in a VykazDil that is already shorter
    // it would land at an earlier row's index.
    if (gp.VykazDil.size() == size_t(gp.Vykaz.Count()))
        gp.VykazDil.push_back(0);
    gp.Vykaz.AppendRecord(row);
}

// One record in the making: kind at byte 0, a word at 2, the ordinal at 4 and text fields where
// VykazCols puts them. Set replaces a single field, so whatever is not cleared carries over into
// the next row.
class TRadek {
public:
    void Clear() { std::memset(B, 0, sizeof B); }
    void Set(int32_t col, std::string_view ansi) { SetShortStrAt(B, VykazCols[size_t(col)], ansi); }
    void SetU8(int32_t col, const std::string& utf8) { Set(col, Utf8ToAnsi(utf8)); }
    // The first byte of a short string is its length, so 0 means an empty field.
    bool Filled(int32_t col) const { return B[VykazCols[size_t(col)].Ofs] != 0; }
    // The three fields of an area from column col.
    void Area(int32_t col, int32_t A) {
        const std::array<std::string, 3> f = VymeraHaAM(A);
        for (int32_t i = 0; i < 3; ++i)
            Set(col + i, f[size_t(i)]);
    }
    void Kind(uint16_t k) { std::memcpy(B, &k, 2); }
    void Word(uint16_t w) { std::memcpy(B + 2, &w, 2); }
    void Ordinal(int32_t n) { std::memcpy(B + 4, &n, 4); }
    uint8_t B[VykazRecLen] = {};
};

// Builds the table for one run. The ordinal and both sums start at 0 with the object and Stav does
// not reset them, so an instance is good for one Stav call. The plan data and options are held by
// reference and must outlive it.
class TStavitel {
public:
    TStavitel(TUGpDataObj& d, const TVykazVolby& v) : D(d), V(v), Gp(*d.FAgp) {
        TAbstractRepos* r = d.fGds ? d.fGds->Repos() : nullptr;
        Repos = r;
        // Without a drawing the KN evidence form of the numbers is assumed.
        EvidenceKn = !r || r->TypParCis() != 1;
    }

    void Stav() {
        Gp.Vykaz.Clear();
        Gp.VykazDil.clear();
        // No block of the older register without its parcels: its heading would end the table.
        PkBlok = D.PkStav && D.nPK != 0 && D.GplPk->Count() > 0;
        if (PkBlok) {
            R.Clear();
            R.SetU8(13, V.OznPK);
            Pridej(rkPlain, 0);
        }
        const int32_t n = D.dily.Count();
        for (int32_t first = 0; first < n;) {
            const int32_t last = DalsiSkupina(first);
            // The stop answer first - 1 would set first to its own value again, and the loop would
            // never end.
            if (last < first)
                break;
            if (D.GpSpecial())
                Bremeno(first, last, last == n - 1);
            else
                Skupina(first, last, last == n - 1);
            first = last + 1;
        }
        if (!D.GpSpecial())
            Souhrn();
        PridejTexty(Gp);
        Gp.Vykaz.Post();
        KopirujDoPlanu();
    }

private:
    // The last part of the group from first on; first - 1 ends the walk (a new PK parcel without an old
    // KN one).
    int32_t DalsiSkupina(int32_t first) {
        const TDilPlochGPN a = PartAt(D.dily, first);
        if (a.ciPkN.ind >= 0 && a.ciKn.ind < 0)
            return first - 1;
        int32_t last = first;
        const int32_t n = D.dily.Count();
        // Only neighbours are compared, so the parts must already be ordered by new parcel, or by
        // old parcel in an easement plan. With ciKnN.ind 3, 3, 5 the group starting at 0 ends at
        // 1.
        while (last + 1 < n) {
            const TDilPlochGPN b = PartAt(D.dily, last + 1);
            if (D.GpSpecial() ? b.IndKn != a.IndKn : b.ciKnN.ind != a.ciKnN.ind)
                break;
            ++last;
        }
        return last;
    }

    std::string KnText(const TNParCisRec& cc) const { return Text(cc, EvidenceKn); }
    static std::string Text(const TNParCisRec& cc, bool evidence) {
        uint8_t typ = 0, dil = 0;
        int32_t ku = 0;
        return NParCisToStrSt(cc, evidence ? 1 : 0, typ, dil, ku);
    }

    // The old parcel's columns: its number, area, land kind and (on request) title deed.
    void StaraParcela(const TGpPloMemRecN& p) {
        R.SetU8(0, KnText(p.ci2.ccN));
        R.Area(1, p.PloUz);
        R.Set(4, p.kult.Str());
        if (V.SpecLV && p.LvN != 0)
            R.Set(14, platform::Format("%d", {p.LvN}));
        // Grows with each call, so a parcel is counted as often as its row is written.
        SumOld += p.PloUz;
    }

    // The part's old KN parcel row, if it carries one.
    const TGpPloMemRecN* Stara(const TDilPlochGPN& p) const {
        return p.IndKn >= 0 && p.IndKn < D.GplKn->Count() ? &D.GplKn->Rec(p.IndKn) : nullptr;
    }
    static bool Zanika(const TGpPloMemRecN* p) { return p && (p->Stat_PlN & 0x2); }

    // The drawing's own comparison decides when there is one; otherwise index and number must both
    // match.
    bool StejnyCentroid(const TCentrIndex2& a, const TCentrIndex2& b) const {
        if (Repos)
            return Repos->CompCentr(&a, &b) == 0;
        return a.ind == b.ind && a.ccN == b.ccN;
    }

    std::string Popis(const TDilPlochGPN& p, double zdroj) const {
        // The part is the whole source parcel when the areas differ by less than 0.1 m²: 250.00
        // against 250.04 gives "celá", against 260.00 it does not.
        const bool cela = std::fabs(p.pDil - zdroj) < 0.1;
        if (StejnyCentroid(p.ciDil, p.ciKnN))
            return cela ? "celá" : "";
        // Reached only when the part's centroid differs from the new parcel's; such a part needs a
        // part number of its own.
        if (p.ciDil.ccN.ParPodDil == 0)
            return "chyba";
        if (JeTextovyKlic(p.ciDil.ccN))
            return KnText(p.ciDil.ccN);
        return cela ? "celá" : "";
    }

    void Skupina(int32_t first, int32_t last, bool posledni) {
        const uint16_t konec = posledni ? rkTableEnd : rkGroupEnd;
        const TDilPlochGPN a = PartAt(D.dily, first);
        const int32_t k = D.GplKnN->FindCislo(a.ciKnN.ccN);
        const bool neIdent = k >= 0 && D.GplKnN->Rec(k).NeIdent;
        // Old parcels that cease to exist get their rows ahead of the group; the second loop
        // leaves them out, so they are not summed twice.
        for (int32_t j = first; j <= last; ++j) {
            const TDilPlochGPN p = PartAt(D.dily, j);
            if (Zanika(Stara(p))) {
                R.Clear();
                StaraParcela(*Stara(p));
                R.SetU8(5, "zaniká");
                Pridej(rkPlain, 0);
            }
        }
        int32_t sumDilu = 0;
        // For a NeIdent parcel R is cleared once for the whole group. Its parts write into one
        // common row, which is appended at the last part, with no part columns and no sum row.
        if (neIdent)
            R.Clear();
        for (int32_t j = first; j <= last; ++j) {
            const TDilPlochGPN p = PartAt(D.dily, j);
            if (!neIdent)
                R.Clear();
            if (Stara(p) && !Zanika(Stara(p)))
                StaraParcela(*Stara(p));
            if (p.IndKnN >= 0 && p.IndKnN < D.GplKnN->Count()) {
                const TGpPloMemRecN& q = D.GplKnN->Rec(p.IndKnN);
                R.SetU8(5, KnText(q.ci2.ccN));
                R.Area(6, q.PloUz);
                SumNew += q.PloUz;
                R.Set(9, q.kult.Str());
                R.Set(10, q.budo.Str());
                R.Set(11, platform::Format("%d", {int32_t(q.kval)}));
            } else if (R.Filled(0) && !neIdent && D.GplKnN->FindCislo(p.ciKn.ccN) < 0) {
                // Column 0 is filled only if this part carries its old parcel's row; that parcel's
                // number is missing among the new ones.
                R.SetU8(5, "zaniká");
            }
            if (neIdent) {
                if (j == last)
                    Pridej(konec, 0);
                continue;
            }
            // Zdroj rewrites column 14, so it must run after StaraParcela. The deed number written
            // there survives only in rows that do not call Zdroj.
            const double zdroj = Zdroj(p);
            R.Area(15, p.pDilUz);
            sumDilu += p.pDilUz;
            R.SetU8(18, platform::Utf8Left(Popis(p, zdroj), VykazPopisCap));
            // A part whose used area is 0 whole m² keeps its size in hundredths: pDil 0.37 gives
            // 37 in the row's word and in VykazDil. With a used area of 1 or more both are 0, and
            // a value beyond 16 bits leaves the word at 0.
            const int64_t setiny = p.pDilUz == 0 ? int64_t(std::llround(p.pDil * 100)) : 0;
            R.Word(setiny > 0 && setiny < 65536 ? uint16_t(setiny) : 0);
            // A single part closes its group itself. With more parts the last one gets rkLastPart,
            // and the sum row below closes the group.
            const uint16_t kind = first == last ? konec : j == last ? rkLastPart : rkPlain;
            Pridej(kind, setiny);
        }
        if (!neIdent && last > first) {
            R.Clear();
            // Parts of 120 and 80 m² give a row with 200 in columns 15 to 17.
            R.Area(15, sumDilu);
            Pridej(konec, 0);
        }
    }

    // The part's source parcel: of the older register in column 13, else the old KN parcel in column 12,
    // with that parcel's ownership sheet in column 14 (empty for none); the source's area.
    double Zdroj(const TDilPlochGPN& p) {
        const bool pk = p.ciPk.ind >= 0;
        const auto& cc = pk ? p.ciPk.ccN : p.ciKn.ccN;
        R.SetU8(pk ? 13 : 12, pk ? Text(cc, false) : KnText(cc));
        const int32_t lv = Lv(pk ? *D.GplPk : *D.GplKn, cc);
        R.Set(14, lv != 0 ? platform::Format("%d", {lv}) : std::string());
        return pk ? p.pPk : p.pKn;
    }

    // An easement plan: a row per part with its parcels only.
    void Bremeno(int32_t first, int32_t last, bool posledni) {
        const TDilPlochGPN a = PartAt(D.dily, first);
        R.Clear();
        for (int32_t j = first; j <= last; ++j) {
            const TDilPlochGPN p = PartAt(D.dily, j);
            // R is not cleared between the rows, so the old number has to be blanked from the
            // second row on.
            if (const TGpPloMemRecN* o = Stara(a))
                R.SetU8(0, j == first ? KnText(o->ci2.ccN) : std::string());
            Zdroj(p);
            Pridej(j < last ? rkPlain : posledni ? rkTableEnd : rkGroupEnd, 0);
        }
    }

    // The totals and the block of the older register's parcels.
    void Souhrn() {
        R.Clear();
        // Both sums were gathered while the group rows were written, so this row can only follow
        // them.
        R.Area(1, SumOld);
        R.Area(6, SumNew);
        Pridej(rkTotals, 0);
        if (!PkBlok)
            return;
        R.Clear();
        Pridej(rkPlain, 0);
        PridejTextovy(Gp, 5, Utf8ToAnsi("  Parcely zjednodušené evidence.  "));
        int64_t predchozi = 0;
        for (int32_t i = 0; i < D.GplPk->Count(); ++i) {
            const TGpPloMemRecN p = D.GplPk->Rec(i);
            // Drops only repeats that follow each other: the IDs 7, 7, 9, 7 give rows for 7, 9, 7.
            // The i > 0 test keeps a first parcel with ID 0 from matching the initial value.
            if (V.JenVDb && i > 0 && p.ci2.ID_PAR == predchozi)
                continue;
            predchozi = p.ci2.ID_PAR;
            int32_t ku = 0;
            uint8_t dil = 0, typ = 0;
            const std::string text = NParCisToStrParts(p.ci2.ccN, ku, dil, typ);
            R.Clear();
            R.SetU8(0, text);
            R.Area(1, p.PloUz);
            const int32_t k = D.GplPkN->FindCislo(p.ci2.ccN);
            // A new PK parcel with a used area of 0 is treated like a missing one. The title deed
            // is written only for parcels that continue.
            if (k >= 0 && D.GplPkN->Rec(k).PloUz >= 1) {
                R.SetU8(5, text);
                R.Area(6, D.GplPkN->Rec(k).PloUz);
                if (p.LvN != 0)
                    R.Set(14, platform::Format("%d", {p.LvN}));
            } else {
                R.SetU8(5, "zaniká");
            }
            Pridej(rkPlain, 0);
        }
        // Which parcel is last is known only after the loop, as repeats may be skipped. PkBlok
        // requires at least one PK parcel and the first is never skipped, so row n - 1 is a parcel
        // row.
        const int32_t n = Gp.Vykaz.Count();
        uint16_t k = rkTableEnd;
        std::memcpy(Gp.Vykaz.GetRecPtr(n - 1), &k, 2);
    }

    static int32_t Lv(TGpPloMem& t, const TNParCisRec& cc) {
        const int32_t i = t.FindCislo(cc);
        return i >= 0 ? t.Rec(i).LvN : 0;
    }

    // Rows composed in R all pass through here, so their ordinals run from 0 without gaps. Text
    // rows bypass it and have ordinal 0.
    void Pridej(uint16_t kind, int64_t setiny) {
        R.Kind(kind);
        R.Ordinal(Poradi++);
        Gp.Vykaz.AppendRecord(R.B);
        Gp.VykazDil.push_back(setiny);
    }

    void KopirujDoPlanu() {
        // Each header count is taken from the copy just made, so it matches its array.
        const auto kopie = [](TGpPloMem& t, TPloArrayN& a, int32_t& count) {
            a.clear();
            for (int32_t i = 0; i < t.Count(); ++i)
                a.push_back(t.Rec(i));
            count = int32_t(a.size());
        };
        kopie(*D.GplKn, Gp.GPloKn, Gp.Hdr.KnCount);
        kopie(*D.GplPk, Gp.GPloPk, Gp.Hdr.PkCount);
        kopie(*D.GplKnN, Gp.GPloKnN, Gp.Hdr.KnNCount);
        kopie(*D.GplPkN, Gp.GPloPkN, Gp.Hdr.PkNCount);
        Gp.DilPlochN.AsignFrom(D.dily);
    }

    TUGpDataObj& D;
    const TVykazVolby& V;
    TGpDataObj& Gp;
    TAbstractRepos* Repos = nullptr;
    bool EvidenceKn = true, PkBlok = false;
    TRadek R;
    int32_t Poradi = 0, SumOld = 0, SumNew = 0;
};

} // namespace

// Splits m² into hectares, ares and m², leaving leading zero units empty and padding those after a
// filled one. 12345 gives "1", "23", "45"; 10005 gives "1", "00", "05"; 305 gives "", "3", "05"; 7
// gives "", "", " 7".
std::array<std::string, 3> VymeraHaAM(int32_t A) {
    const int32_t H = A / 10000, C = A % 10000 / 100, U = A % 100;
    std::array<std::string, 3> f;
    if (H != 0)
        f[0] = platform::Format("%d", {H});
    if (H != 0)
        f[1] = platform::Format("%.2d", {C});
    else if (C != 0)
        f[1] = platform::Format("%d", {C});
    f[2] = platform::Format(H != 0 || C != 0 ? "%.2d" : "%2d", {U});
    return f;
}

void TvorVykaz(TUGpDataObj& d, const TVykazVolby& v) {
    if (!d.FAgp || !d.GplKn)
        return;
    TStavitel(d, v).Stav();
}

void PridejTexty(TGpDataObj& gp) {
    int32_t n = gp.Vykaz.Count();
    // Removes the text rows of an earlier call, so repeated calls do not pile them up. The older
    // register's heading is a text row too, but the parcel rows after it stop the loop before it
    // is reached.
    while (n > 0 && gp.VykazDruh(n - 1) == VykazTextRow)
        --n;
    gp.Vykaz.SetCount(n);
    if (gp.VykazDil.size() > size_t(n))
        gp.VykazDil.resize(size_t(n));
    for (const std::string& line : gp.TxtVyhlasky) {
        std::string_view rest = line;
        for (int32_t s = 0; s < MaxSegmentu; ++s) {
            // The character ~ separates rows within a line, and an empty segment ends the line:
            // "a~b~~c" gives rows for a and b only, and an empty line gives none.
            const size_t cut = rest.find('~');
            const std::string_view seg = rest.substr(0, cut);
            if (seg.empty())
                break;
            PridejTextovy(gp, 0, "  " + std::string(seg));
            if (cut == std::string_view::npos)
                break;
            rest.remove_prefix(cut + 1);
        }
    }
    gp.Vykaz.Post();
}

} // namespace tarvo
