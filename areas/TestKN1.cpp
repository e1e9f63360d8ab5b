/*
 * Matches the parcel-number centroids of a drawing with the parcels of a work database or of a
 * dBASE table. Either reader passes its rows through Pridej into one TTestKnDatabaze, which
 * TTestKnVysledek::Nacti turns into a sorted row table and the two lists of unmatched and repeated
 * numbers. Nacti has to run first, because AppendPC and DeletePC then correct that state one
 * centroid at a time, and the views and TestKnProtokol read it. The Kul13 functions form a
 * separate check that shares only the dBASE reader: they load parcels into flat records and
 * compare them with the centroids in one pass over two sorted lists.
 */
#include "areas/TestKN1.h"

#include "areas/UNyspComp.h"              // NyspaDbfTable
#include "foundation/DSysUtil_Catalog.h" // TMapJmDbPar
#include "foundation/DSysUtil_Compare.h" // CompareObjOrStock
#include "foundation/DSysUtil_Text.h"    // TrimBlanks
#include "foundation/DbfUtil.h"          // TestPolozekDbf
#include "platform/Db.h"
#include "platform/Dbf.h"
#include "platform/Format.h"
#include "platform/Utf8.h" // SameTextUtf8

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <tuple>

namespace tarvo {

namespace {

constexpr int32_t Sk1Druh13 = 0x1000; // a land parcel of land kind 13 held in the building series

// The search key of Najdi. Part and former territory are left out so that one search returns every
// row of a number, whatever its part. It must stay a prefix of the sort order set in Nacti, or the
// binary search fails.
auto Klic(const TTestKnRadek& r) {
    return std::make_tuple(r.Katuze, r.ZDP, r.sk12, r.parcis, r.parpod);
}

// A database row: every row is a parcel to match centroids with, a row of a checked group also a row of
// the result table. VlastniKlic: the row's parcel is keyed with its part and former territory (a work
// database), else with neither (a dBASE table).
void Pridej(TTestKnDatabaze& out, TTestKnRadek r, uint8_t kod, const TParcSkupiny& PSS, bool VlastniKlic) {
    // Only the previous territory is compared, so the list is free of repeats only if rows arrive
    // grouped by territory. The ORDER BY of TestKnDotaz and the sort in TestKnNactiDbf both see to
    // that. Territories of unchecked groups are collected too.
    if (out.Katuze.empty() || out.Katuze.back() != r.Katuze)
        out.Katuze.push_back(r.Katuze);
    TCentrIndex2 p;
    p.ind = -1;
    p.ccN = MakeNParCis(0, r.Katuze, uint8_t(r.ZDP), VlastniKlic ? r.KuPuv : 0,
                        VlastniKlic ? uint8_t(r.pardil) : uint8_t(0), r.parpod, int32_t(r.parcis), uint8_t(r.sk12));
    out.Parcely.push_back(p);
    // The size test comes first because bitset::test throws for a position of 16 or more. A row
    // that fails here has already been added to Parcely, so its centroid still finds a parcel and
    // is not listed as being without link.
    if (kod < PSS.size() && PSS.test(kod)) {
        out.Nalezene.set(kod);
        out.Radky.push_back(std::move(r));
    }
}

// A strict "comes before". Two centroids count as the same number when neither precedes the other,
// which is how Nacti tests equality.
bool Pred(const TCentrIndex2& a, const TCentrIndex2& b) {
    return CompareObjOrStock().CompCentrIndex2_PC(&a, &b) < 0;
}

template <class P> std::vector<TTestKnPolozka>::iterator Hledej(std::vector<TTestKnPolozka>& l, P p) {
    return std::find_if(l.begin(), l.end(), p);
}

} // namespace

// Builds the text only; TestKnNacti reads the result by position, 0 to 10, so the order of the
// columns here and the reads there must change together.
std::string TestKnDotaz(bool JeTel, bool JeMaplis, size_t PocetKatuze) {
    std::string s = "SELECT PAR.KATUZE_KOD as Katuze,PAR.ZDPAZE_KOD as ZDP,PAR.DRUH_CISLOVANI_PAR as SK12,"
                    "PAR.KMENOVE_CISLO_PAR as PARCIS,IFNULL(PAR.PODDELENI_CISLA_PAR,0) as PARPOD,"
                    "PAR.DIL_PARCELY,PAR.DRUPOZ_KOD as DRUHPOZ,PAR.VYMERA_PARCELY as VYMERA,"
                    "PAR.KATUZE_KOD_PUV as KUP,";
    // A constant takes the place of the column when its table is absent, so the positions of the
    // later columns do not shift.
    s += JeTel ? "TEL.CISLO_TEL as LVCIS," : "0 as LVCIS,";
    s += JeMaplis ? "MAPLIS.OZNACENI_MAPOVEHO_L as MAPA " : "'' as MAPA ";
    // Outer joins keep a parcel that has no ownership sheet or map sheet; an inner join would drop
    // it, and its centroid would then look unmatched.
    if (JeTel && JeMaplis)
        s += "FROM ( PAR LEFT OUTER JOIN TEL ON (PAR.STAV_DAT=TEL.STAV_DAT) AND (PAR.TEL_ID=TEL.ID) )"
             " LEFT OUTER JOIN MAPLIS ON (PAR.MAPLIS_KOD=MAPLIS.ID) ";
    else if (JeTel)
        s += "FROM PAR LEFT OUTER JOIN TEL ON (PAR.STAV_DAT=TEL.STAV_DAT) AND (PAR.TEL_ID=TEL.ID) ";
    else if (JeMaplis)
        s += "FROM PAR LEFT OUTER JOIN MAPLIS ON (PAR.MAPLIS_KOD=MAPLIS.ID) ";
    else
        s += "FROM PAR ";
    s += "Where PAR.STAV_DAT=0 ";
    // One placeholder for each territory: a count of 3 gives "in(?,?,?)". With 0 the condition is
    // left out altogether, since the caller then wants every territory.
    if (PocetKatuze > 0) {
        s += "and PAR.KATUZE_KOD in(";
        for (size_t i = 0; i < PocetKatuze; ++i)
            s += i ? ",?" : "?";
        s += ") ";
    }
    // Territory has to come first in this order, because Pridej recognises a repeated territory
    // only in neighbouring rows.
    s += "ORDER BY PAR.KATUZE_KOD,PAR.ZDPAZE_KOD,PAR.DRUH_CISLOVANI_PAR,"
         "PAR.KMENOVE_CISLO_PAR,PAR.PODDELENI_CISLA_PAR,PAR.DIL_PARCELY,PAR.KATUZE_KOD_PUV";
    return s;
}

TTestKnDatabaze TestKnNacti(platform::TDbConnection& Db, bool JeTel, bool JeMaplis,
                            const std::vector<int32_t>& Katuze, const TParcSkupiny& PSS) {
    TTestKnDatabaze out;
    platform::TDbStatement q = Db.Prepare(TestKnDotaz(JeTel, JeMaplis, Katuze.size()));
    // Parameters are numbered from 1, the vector from 0. The statement was built with the same
    // count, so each placeholder gets a value.
    for (size_t i = 0; i < Katuze.size(); ++i)
        q.BindInt64(int(i) + 1, Katuze[i]);
    while (q.Step()) {
        TTestKnRadek r;
        r.Katuze = int32_t(q.ColumnInt64(0));
        r.ZDP = int16_t(q.ColumnInt64(1));
        r.sk12 = int16_t(q.ColumnInt64(2));
        r.parcis = q.ColumnDouble(3);
        r.parpod = int16_t(q.ColumnInt64(4));
        r.pardil = int32_t(q.ColumnInt64(5));
        r.druhpoz = int16_t(q.ColumnInt64(6));
        r.vymera = q.ColumnDouble(7);
        r.KuPuv = int32_t(q.ColumnInt64(8));
        r.LVCIS = int32_t(q.ColumnInt64(9));
        r.mapa = q.ColumnText(10);
        // The group decides only whether the parcel becomes a row of the result table; Pridej
        // takes it for matching in either case.
        const uint8_t kod = ParcTypeCode(uint8_t(r.ZDP), uint8_t(r.sk12), r.KuPuv, true);
        Pridej(out, std::move(r), kod, PSS, true);
    }
    return out;
}

TTestKnDbf::TTestKnDbf(const std::string& Folder, const std::string& Jmeno) {
    const std::string file = NyspaDbfTable(Folder, Jmeno);
    TMapJmDbPolObj map;
    if (!TestPolozekDbf(map, file))
        throw platform::Exception("Databaze " + Jmeno + " ma chybnou strukturu!");
    FTab = std::make_unique<platform::TDbfTable>(file);
    // Each known column starts as absent; only those that the structure test mapped to a field
    // name get an index, and Ma relies on the -1 of the others.
    FPole.assign(MapJmDbParCount, -1);
    for (size_t c = 0; c < MapJmDbParCount; ++c)
        if (const int32_t i = map.iPol[c]; i >= 0 && size_t(i) < map.names.size())
            FPole[c] = FTab->FieldIndex(map.names[size_t(i)]);
}

TTestKnDbf::~TTestKnDbf() = default;

// Indexes FPole without a bounds check, so Sloupec must be one of the known columns below
// MapJmDbParCount.
bool TTestKnDbf::Ma(TMapJmDbPar Sloupec) const {
    return FPole[Sloupec] >= 0;
}

// The limit keeps the callers' narrowing casts from wrapping: with Mez INT16_MAX a stored 40000
// gives 0 rather than a negative number. A caller cannot tell such a 0 from a stored 0 or a
// missing column.
int64_t TTestKnDbf::Cislo(uint32_t Radek, TMapJmDbPar Sloupec, int64_t Mez) const {
    const int64_t v = Ma(Sloupec) ? FTab->AsInteger(Radek, FPole[Sloupec]) : 0;
    return v >= -Mez && v <= Mez ? v : 0;
}

double TTestKnDbf::Realne(uint32_t Radek, TMapJmDbPar Sloupec) const {
    double v = 0;
    return Ma(Sloupec) && FTab->AsNumber(Radek, FPole[Sloupec], v) ? v : 0;
}

std::string TTestKnDbf::Text(uint32_t Radek, TMapJmDbPar Sloupec) const {
    return Ma(Sloupec) ? TrimBlanks(FTab->AsString(Radek, FPole[Sloupec])) : std::string();
}

// Gives physical record numbers counted from 0, which the value readers take as Radek; they have
// gaps where records are deleted.
std::vector<uint32_t> TTestKnDbf::Radky() const {
    std::vector<uint32_t> out;
    for (uint32_t r = 0; r < FTab->RecordCount(); ++r)
        if (!FTab->Deleted(r))
            out.push_back(r);
    return out;
}

// The row's territory; the drawing's for a table without the column or a row that leaves it blank.
int32_t RadekKatuze(const TTestKnDbf& T, uint32_t Radek, int32_t AKatuze) {
    // Cislo also gives 0 for a territory beyond the 32-bit limit, so such a row falls back to the
    // drawing's territory as well.
    const int32_t ku = int32_t(T.Cislo(Radek, mp_KATUZE));
    return ku != 0 ? ku : AKatuze;
}

std::vector<int32_t> TestKnKatuzeDbf(const TTestKnDbf& T, int32_t AKatuze) {
    if (!T.Ma(mp_KATUZE))
        return {AKatuze};
    std::vector<int32_t> ku;
    for (uint32_t r : T.Radky())
        ku.push_back(RadekKatuze(T, r, AKatuze));
    // unique removes only neighbouring repeats, hence the sort before it. Rows holding 9, blank
    // and 9 in a drawing of territory 7 give 7, 9.
    std::sort(ku.begin(), ku.end());
    ku.erase(std::unique(ku.begin(), ku.end()), ku.end());
    return ku;
}

// Rows are collected with their group code first and passed to Pridej only after sorting, since
// the file order need not be grouped by territory.
TTestKnDatabaze TestKnNactiDbf(const TTestKnDbf& T, int32_t AKatuze, int32_t CetntrTyp, const TParcSkupiny& PSS) {
    std::vector<std::pair<TTestKnRadek, uint8_t>> rows;
    const bool evidence = T.Ma(mp_ZDPAZE);
    for (uint32_t i : T.Radky()) {
        TTestKnRadek r;
        r.Katuze = RadekKatuze(T, i, AKatuze);
        r.KuPuv = int32_t(T.Cislo(i, mp_KATUZE_PUV));
        uint8_t kod = 0;
        if (evidence) {
            r.ZDP = int16_t(T.Cislo(i, mp_ZDPAZE, INT16_MAX));
            r.sk12 = int16_t(T.Cislo(i, mp_SK12, INT16_MAX));
            kod = ParcTypeCode(uint8_t(r.ZDP), uint8_t(r.sk12), r.KuPuv, true);
        } else {
            // A value outside the twelve groups is no group.
            const int64_t skup = T.Cislo(i, mp_PARSKU9);
            // A value of 15 becomes group 0. The row still goes to Pridej, so it takes part in the
            // matching even though it belongs to none of the codes 1 to 12.
            kod = skup >= 0 && skup <= 12 ? uint8_t(skup) : 0;
            int32_t zdp = 0, sk12 = 0;
            ParcTypeToZdpSkI(kod, zdp, sk12);
            r.ZDP = int16_t(zdp);
            r.sk12 = int16_t(sk12);
        }
        r.parcis = double(T.Cislo(i, mp_PARCIS));
        r.parpod = int16_t(T.Cislo(i, mp_PARPOD, INT16_MAX));
        r.pardil = int32_t(T.Cislo(i, mp_PARDIL));
        r.vymera = T.Realne(i, mp_VYMERA);
        r.druhpoz = int16_t(T.Cislo(i, mp_DRUHPOZ, INT16_MAX));
        r.mapa = T.Text(i, mp_MAPA);
        r.LVCIS = int32_t(T.Cislo(i, mp_LVCIS));
        rows.emplace_back(std::move(r), kod);
    }
    // In the order of the table's territory, group, number, sub-number and part.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        // The group code is compared here, not evidence and series, and it is not kept in the row;
        // Nacti therefore sorts the rows again into the order its searches need.
        return std::tie(a.first.Katuze, a.second, a.first.parcis, a.first.parpod, a.first.pardil) <
               std::tie(b.first.Katuze, b.second, b.first.parcis, b.first.parpod, b.first.pardil);
    });
    TTestKnDatabaze out;
    for (auto& [r, kod] : rows)
        Pridej(out, std::move(r), kod, PSS, false);
    out.Rada1000 = CetntrTyp == 0;
    out.JenKatuze = AKatuze;
    return out;
}

// Adding 1 to the packed key moves the number from the building series to the land series. The
// flag stays set, so a second call on the result would shift it once more: apply this exactly once
// to a centroid as it comes from the index. The argument is a copy and the caller's centroid is
// unchanged.
TCentrIndex2 TTestKnVysledek::VRadeDb(TCentrIndex2 c) const {
    if (FRada1000 && (c.ccN.Cflag4 & Sk1Druh13))
        c.ccN.KuZdpSk += 1;
    return c;
}

// Narrows the table by binary search to the rows of one number, then checks former territory and,
// with sDilem, the part one by one. The first fitting row wins. Tab must be in the order of Nacti,
// and the pointer is good only until Tab is replaced.
TTestKnRadek* TTestKnVysledek::Najdi(const TParCisVFKA& v, bool sDilem) {
    TTestKnRadek key;
    key.Katuze = v.KU, key.ZDP = v.ZDP, key.sk12 = v.SK12, key.parcis = v.PC, key.parpod = int16_t(v.POD);
    const auto [from, to] = std::equal_range(Tab.begin(), Tab.end(), key,
                                             [](const auto& a, const auto& b) { return Klic(a) < Klic(b); });
    for (auto it = from; it != to; ++it)
        if ((!sDilem || it->pardil == v.DIL) && it->KuPuv == v.KU_P)
            return &*it;
    return nullptr;
}

// Works in two passes. The first gives rows their centroids through Najdi; the second compares all
// parcels with all centroids to fill the two lists. The passes are independent, because the
// parcels include groups that have no row in Tab.
void TTestKnVysledek::Nacti(TTestKnDatabaze Db, std::vector<TCentrIndex2> Centroidy) {
    Tab = std::move(Db.Radky);
    Nalezene = Db.Nalezene;
    Katuze = std::move(Db.Katuze);
    FRada1000 = Db.Rada1000;
    FJenKatuze = Db.JenKatuze;
    BezVazby.clear();
    Duplicity.clear();
    // Najdi, NejblizsiRadek and the views depend on this order. Nothing later may change the key
    // fields of a row or insert rows out of place.
    std::stable_sort(Tab.begin(), Tab.end(), [](const TTestKnRadek& a, const TTestKnRadek& b) {
        return std::tie(a.Katuze, a.ZDP, a.sk12, a.parcis, a.parpod, a.pardil, a.KuPuv) <
               std::tie(b.Katuze, b.ZDP, b.sk12, b.parcis, b.parpod, b.pardil, b.KuPuv);
    });
    // Runs before the centroids are sorted, so when several fit the same row, the last one in
    // index order stays in it. The shifted number is written back, because the second pass must
    // compare the same form.
    for (TCentrIndex2& c : Centroidy) {
        c = VRadeDb(c);
        const TParCisVFKA v = NParCisToVfkA(c.ccN);
        // Skips only the assignment to a row; a centroid of another territory still goes through
        // the list matching below.
        if (FJenKatuze != 0 && v.KU != FJenKatuze)
            continue;
        if (TTestKnRadek* r = Najdi(v, true))
            r->ind = c.ind;
    }
    std::vector<TCentrIndex2>& db = Db.Parcely;
    std::stable_sort(db.begin(), db.end(), Pred);
    std::stable_sort(Centroidy.begin(), Centroidy.end(), Pred);
    // Each matched centroid uses up one parcel. With parcels A, B and centroids A, A, C: the first
    // A takes parcel A, the second finds B next and goes to Duplicity, and C runs past the end
    // into BezVazby. Of two centroids C, the second would go to Duplicity.
    size_t j = 0;
    for (size_t i = 0; i < Centroidy.size(); ++i) {
        const TCentrIndex2& c = Centroidy[i];
        // The list is sorted, so a predecessor that does not come before c has the same number.
        const bool opakovani = i > 0 && !Pred(Centroidy[i - 1], c);
        while (j < db.size() && Pred(db[j], c))
            ++j;
        if (j == db.size() || Pred(c, db[j]))
            (opakovani ? Duplicity : BezVazby).push_back({CentrIndexToStr(c), c.ind});
        else
            ++j;
    }
}

// Keeps the result current without a new match: a free row takes the centroid, an occupied one
// makes it a duplicate. Without a row, the first centroid of a number goes to BezVazby and further
// ones to Duplicity, as in Nacti.
void TTestKnVysledek::AppendPC(const TCentrIndex2& c, int32_t NaCisle) {
    if (NaCisle < 1)
        return;
    const TCentrIndex2 pp = VRadeDb(c);
    const TTestKnPolozka item{CentrIndexToStr(pp), pp.ind};
    // The part is ignored here, unlike in Nacti, so the centroid may meet the first row of its
    // number whatever that row's part is.
    if (TTestKnRadek* r = Najdi(NParCisToVfkA(pp.ccN), false)) {
        if (r->ind == -1)
            r->ind = pp.ind;
        else
            Duplicity.push_back(item);
        return;
    }
    // The lists hold no key, so the number is recognised by its display text.
    const bool uzBezVazby = Hledej(BezVazby, [&](const TTestKnPolozka& p) {
                                return platform::SameTextUtf8(p.Text, item.Text);
                            }) != BezVazby.end();
    (uzBezVazby ? Duplicity : BezVazby).push_back(item);
}

void TTestKnVysledek::DeletePC(const TCentrIndex2& c, int32_t NaCisle) {
    const TCentrIndex2 pp = VRadeDb(c);
    const std::string t = CentrIndexToStr(pp);
    const auto sTextem = [&](const TTestKnPolozka& p) { return platform::SameTextUtf8(p.Text, t); };
    const auto sPrvkem = [&](const TTestKnPolozka& p) { return p.ElInd == pp.ind; };
    TTestKnRadek* r = Najdi(NParCisToVfkA(pp.ccN), false);
    // No row for the number, so the centroid can only be in one of the lists. BezVazby holds the
    // first of a number and Duplicity the rest.
    if (!r) {
        if (const auto b = Hledej(BezVazby, sPrvkem); b != BezVazby.end()) {
            BezVazby.erase(b);
            // Other centroids of the number remain, so one duplicate moves up to stand for it in
            // BezVazby. It is copied before the erase, which invalidates the iterator.
            if (NaCisle > 0)
                if (const auto d = Hledej(Duplicity, sTextem); d != Duplicity.end()) {
                    BezVazby.push_back(*d);
                    Duplicity.erase(d);
                }
        } else if (const auto d = Hledej(Duplicity, sPrvkem); d != Duplicity.end()) {
            Duplicity.erase(d);
        }
    } else if (NaCisle > 0) {
        auto d = Hledej(Duplicity, sPrvkem);
        if (d == Duplicity.end())
            d = Hledej(Duplicity, sTextem);
        if (d != Duplicity.end())
            Duplicity.erase(d);
    } else {
        // No centroid of the number is left, so the row becomes free and Volna returns it again.
        r->ind = -1;
    }
}

// Pohled holds indexes into V.Tab and is not checked, so it must come from the same result, for
// example from Volna or NaLV.
std::vector<std::string> TestKnProtokol(const TTestKnVysledek& V, const std::vector<size_t>& Pohled,
                                        const std::string& Cas, const std::string& Qyd,
                                        const std::string& Spi,
                                        const std::function<std::optional<TDPoint>(int32_t ElInd)>& Poloha) {
    std::vector<std::string> out = {"Kontrola vazeb parcelních čísel   " + Cas, "Soubor QYD: " + Qyd,
                                    "Soubor SPI: " + Spi, " "};
    const auto seznam = [&](const char* nadpis, const std::vector<TTestKnPolozka>& l) {
        out.push_back(nadpis);
        for (const TTestKnPolozka& p : l)
            if (const std::optional<TDPoint> xy = Poloha(p.ElInd))
                out.push_back(platform::Format("%s %11.2f %11.2f", {p.Text, xy->Y, xy->X}));
        // Counts the whole list, including items whose position Poloha could not give: three items
        // with one unreachable print two lines and "3 parcel".
        out.push_back(platform::Format("%d parcel", {int32_t(l.size())}));
    };
    seznam("Parcelní čísla bez vazby na SPI", V.BezVazby);
    out.push_back(" ");
    seznam("Duplicitní čísla parcel", V.Duplicity);
    out.push_back(" ");
    out.push_back("Parcely SPI bez grafické prezentace");
    int32_t volnych = 0; // the view of ownership sheets holds rows with a centroid too
    for (size_t i : Pohled) {
        const TTestKnRadek& r = V.Tab[i];
        if (r.ind != -1)
            continue;
        ++volnych;
        // The part is passed as 0, so parcels that differ only in part are printed with the same
        // number.
        const TNParCisRec id = MakeNParCis(0, r.Katuze, uint8_t(r.ZDP), r.KuPuv, 0, r.parpod,
                                           int32_t(r.parcis), uint8_t(r.sk12));
        out.push_back(ParCisToStr(id) +
                      platform::Format(" %2d %5s %s",
                                       {int32_t(r.druhpoz), r.mapa, platform::Format("%g", {r.vymera})}));
    }
    out.push_back(platform::Format("%d parcel", {volnych}));
    return out;
}

// Former territory is not compared; the stable sorts in Kul13Porovnej leave such records in the
// order in which they were read.
bool CompKul13Rec(const TKul13Rec& a, const TKul13Rec& b) {
    return std::tie(a.KU, a.ZDP, a.PC, a.POD, a.DIL, a.SK12) <
           std::tie(b.KU, b.ZDP, b.PC, b.POD, b.DIL, b.SK12);
}

// Compares the leading fields of CompKul13Rec in the same sequence. That lets Kul13Porovnej walk
// both sorted lists forward, while a centroid of series 1 still meets a parcel of series 2.
int32_t CompKul13Key(const TKul13Rec& a, const TKul13Rec& b) {
    const auto ka = std::tie(a.KU, a.ZDP, a.PC, a.POD, a.DIL), kb = std::tie(b.KU, b.ZDP, b.PC, b.POD, b.DIL);
    return ka < kb ? -1 : kb < ka ? 1 : 0;
}

std::vector<TKul13Rec> Kul13Databaze(platform::TDbConnection& Db) {
    platform::TDbStatement q = Db.Prepare(
        "select KATUZE_KOD,KMENOVE_CISLO_PAR,PODDELENI_CISLA_PAR,DIL_PARCELY,"
        "DRUH_CISLOVANI_PAR,DRUPOZ_KOD,ZDPAZE_KOD,KATUZE_KOD_PUV from PAR "
        "Where STAV_DAT=0 "
        "Order By KATUZE_KOD,ZDPAZE_KOD,KMENOVE_CISLO_PAR,PODDELENI_CISLA_PAR,DIL_PARCELY,DRUH_CISLOVANI_PAR,"
        "KATUZE_KOD_PUV");
    std::vector<TKul13Rec> out;
    while (q.Step()) {
        TKul13Rec r;
        r.KU = int32_t(q.ColumnInt64(0));
        r.PC = int32_t(q.ColumnInt64(1));
        r.POD = uint16_t(q.ColumnInt64(2));
        r.DIL = uint16_t(q.ColumnInt64(3));
        r.SK12 = int32_t(q.ColumnInt64(4));
        r.DRUPOZ = int32_t(q.ColumnInt64(5));
        r.ZDP = int32_t(q.ColumnInt64(6));
        r.KuPuv = int32_t(q.ColumnInt64(7));
        out.push_back(r);
    }
    return out;
}

std::vector<TKul13Rec> Kul13DatabazeDbf(const TTestKnDbf& T, int32_t AKatuze) {
    std::vector<TKul13Rec> out;
    for (uint32_t i : T.Radky()) {
        // A table without this column gives 0, so all its rows are kept, with series 0. Evidence
        // and part are not read and stay 0.
        const int64_t skup = T.Cislo(i, mp_PARSKU9);
        if (skup >= 3)
            continue;
        TKul13Rec r;
        r.KU = RadekKatuze(T, i, AKatuze);
        r.PC = int32_t(T.Cislo(i, mp_PARCIS));
        const std::string pod = T.Text(i, mp_PARPOD);
        int32_t p = 0;
        // Reads the leading digits and stops at the first other character: "12a" gives 12. An
        // empty text, a negative number or one above 65535 gives 0.
        const auto [end, ec] = std::from_chars(pod.data(), pod.data() + pod.size(), p);
        r.POD = ec == std::errc() && p >= 0 && p <= UINT16_MAX ? uint16_t(p) : 0;
        r.DRUPOZ = int32_t(T.Cislo(i, mp_DRUHPOZ));
        r.SK12 = skup == 1 || skup == 2 ? int32_t(skup) : 0;
        out.push_back(r);
    }
    return out;
}

// Moves through both lists once, forward only. Several centroids of one number are paired in turn
// with the several records of that number in the database.
std::vector<TKul13Nalez> Kul13Porovnej(std::vector<TKul13Rec> Db, std::vector<TKul13Rec> Vykres,
                                       bool Pozem213) {
    std::vector<TKul13Nalez> out;
    // The loop reads Db[mark] at once, so it needs at least one record. An empty database
    // therefore gives no findings at all, not a "D" for every centroid.
    if (Db.empty())
        return out;
    std::stable_sort(Db.begin(), Db.end(), CompKul13Rec);
    std::stable_sort(Vykres.begin(), Vykres.end(), CompKul13Rec);
    // A database group: the records of one territory, number, sub-number and part.
    const auto konecSkupiny = [&Db](size_t g) {
        // Returns the index of the last record of the group, not one past it; a group of one
        // returns g itself.
        size_t k = g;
        while (k + 1 < Db.size() && Db[k + 1].KU == Db[g].KU && Db[k + 1].PC == Db[g].PC &&
               Db[k + 1].POD == Db[g].POD && Db[k + 1].DIL == Db[g].DIL)
            ++k;
        return k;
    };
    // g is the first record of the current group and mark the record in it that the next centroid
    // is compared with. When the group changes, both move together.
    size_t g = 0, mark = 0;
    for (const TKul13Rec& d : Vykres) {
        int32_t c = CompKul13Key(d, Db[mark]);
        while (c > 0) {
            // Skips the whole group, even if mark was already inside it.
            g = konecSkupiny(g) + 1;
            // The centroids are sorted, so every later one lies past the last parcel too and the
            // run can end here.
            if (g >= Db.size())
                return out;
            mark = g;
            c = CompKul13Key(d, Db[mark]);
        }
        if (c < 0) {
            out.push_back({'D', d.ElInd});
            continue;
        }
        const TKul13Rec& p = Db[mark];
        const size_t posledni = konecSkupiny(g);
        if (d.ZDP == 0) {
            // For evidence 0 the land kind decides: kind 13 outside series 1 gives "1", another
            // kind in series 1 gives "2". Pozem213 turns off both.
            if (!Pozem213 && p.DRUPOZ == 13 && d.SK12 != 1)
                out.push_back({'1', d.ElInd});
            else if (!Pozem213 && p.DRUPOZ != 13 && d.SK12 == 1)
                out.push_back({'2', d.ElInd});
        } else if (d.ZDP == 4 || d.ZDP == 6) {
            if (d.SK12 != p.SK12 && mark != posledni && d.SK12 != Db[mark + 1].SK12)
                out.push_back({d.SK12 == 1 ? '2' : '1', d.ElInd});
        }
        // The next centroid of the same number gets the next record, and the last record serves
        // all that follow: with two records, three centroids meet records 1, 2 and 2.
        if (mark != posledni)
            ++mark;
    }
    return out;
}

// AppendPC and DeletePC do not move rows, so the indexes keep pointing to the same parcels, but a
// listed row may have gained a centroid since. After Nacti they are void.
std::vector<size_t> TTestKnVysledek::Volna() const {
    std::vector<size_t> out;
    for (size_t i = 0; i < Tab.size(); ++i)
        if (Tab[i].ind == -1)
            out.push_back(i);
    return out;
}

size_t TTestKnVysledek::NejblizsiRadek(int32_t Katuze, int32_t ZDP, int32_t Sk12, double ParCis) const {
    // This 0 is not a valid index, so the caller has to check for an empty table before using the
    // result.
    if (Tab.empty())
        return 0;
    const auto key = std::make_tuple(Katuze, ZDP, Sk12, ParCis);
    // Finds the first row after the key and steps back one. For numbers 5, 5, 8 in one series, 5
    // and 6 give index 1, 9 gives 2 and 3 gives 0. Sub-numbers are not in the key, so the last row
    // of a number is chosen.
    const auto after =
        std::upper_bound(Tab.begin(), Tab.end(), key, [](const auto& k, const TTestKnRadek& r) {
            return k < std::make_tuple(r.Katuze, int32_t(r.ZDP), int32_t(r.sk12), r.parcis);
        });
    return after == Tab.begin() ? 0 : size_t(after - Tab.begin()) - 1;
}

std::vector<std::string> TTestKnVysledek::ZdpNalezene() const {
    std::vector<std::string> out;
    // The group codes that belong to each evidence code. With groups 5 and 12 found, the result is
    // "3", "4", in the order of this table.
    const std::pair<const char*, std::vector<int>> evidence[] = {
        {"0", {1, 2}}, {"3", {3, 12}}, {"4", {4, 5, 8, 9}}, {"6", {6, 7, 10, 11}}};
    for (const auto& [zdp, kody] : evidence)
        if (std::any_of(kody.begin(), kody.end(), [this](int k) { return Nalezene.test(size_t(k)); }))
            out.push_back(zdp);
    return out;
}

std::vector<std::string> TTestKnVysledek::Sk12Nalezene() const {
    // The groups of the building series; every other group counts as land, so groups 5 and 12
    // alone give just "2".
    TParcSkupiny stavebni;
    for (int k : {1, 4, 6, 8, 10})
        stavebni.set(size_t(k));
    std::vector<std::string> out;
    if ((Nalezene & stavebni).any())
        out.push_back("1");
    if ((Nalezene & ~stavebni).any())
        out.push_back("2");
    return out;
}

// Unlike Volna, this also returns rows that have a centroid, which is why TestKnProtokol tests ind
// again. A work database read without the ownership sheets has 0 in every row, so Lv 0 then
// selects them all.
std::vector<size_t> TTestKnVysledek::NaLV(int32_t Lv) const {
    std::vector<size_t> out;
    for (size_t i = 0; i < Tab.size(); ++i)
        if (Tab[i].LVCIS == Lv)
            out.push_back(i);
    return out;
}

} // namespace tarvo
