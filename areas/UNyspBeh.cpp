#include "areas/UNyspBeh.h"

#include "areas/Plochy1.h"
#include "foundation/DMath.h" // RoundInt
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Text.h" // TrimBlanks
#include "platform/DataSet.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Plochy.h"
#include "store/DWorkObj_Records.h" // TypeCode
#include "transform/ListJTSK.h"     // NazevListuBodu

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tarvo {

using platform::Format;

TNyspaBeh::TNyspaBeh(TAbstractRepos& repos, int32_t ku)
    : FRepos(repos), FKu(ku), FPlochy(std::make_unique<TPlochy1>(repos)) {}

TNyspaBeh::~TNyspaBeh() = default;

namespace {

// An integer cell, -1 when null.
int32_t Cele(const platform::TDataSet& t, int32_t row, int32_t col) {
    const platform::TFieldValue& v = t.Value(row, col);
    return std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : -1;
}

// The digits of the 1:1000 map sheet of the point, at most five, after a length byte.
void MapaBodu(const TDPoint& p, uint8_t (&mapa)[6]) {
    std::string digits;
    for (const char c : NazevListuBodu({std::fabs(p.X), std::fabs(p.Y)}))
        if (std::isdigit(static_cast<unsigned char>(c)) && digits.size() < 5)
            digits += c;
    mapa[0] = uint8_t(digits.size());
    std::copy(digits.begin(), digits.end(), mapa + 1);
}

// The placeholders of a list of n bound values.
std::string Otazniky(size_t n) {
    std::string q;
    for (size_t i = 0; i < n; ++i)
        q += i == 0 ? "?" : ",?";
    return q;
}

// How many parcels the territories hold, and the whole table.
std::pair<int64_t, int64_t> PoctyParcel(platform::TDbConnection& db, const std::vector<int32_t>& kuList) {
    platform::TDbStatement asked =
        db.Prepare("SELECT count(*) FROM PAR WHERE KATUZE_KOD IN (" + Otazniky(kuList.size()) + ")");
    BindKu(asked, kuList);
    platform::TDbStatement all = db.Prepare("SELECT count(*) FROM PAR");
    asked.Step(), all.Step();
    return {asked.ColumnInt64(0), all.ColumnInt64(0)};
}

// The type of the areas of a line kind's pass, as the closed-area builder makes them (old state 2, new state
// 1, parts 3): KN areas for the current state, PK areas for the former one, which the store numbers by
// numbers of their own register first (a second number or one outside every area is noted only there).
uint8_t TypPlochPasu(int32_t typPloch, bool predchozi) {
    switch (typPloch) {
    case 1:
        return predchozi ? 4 : 3;
    case 3:
        return predchozi ? 7 : 6;
    default:
        return predchozi ? 2 : 1;
    }
}

bool BezCisla(const TPlochaRec2& r) {
    uint8_t typ = 0;
    int32_t pc = 0, pod = 0, dil = 0;
    return r.nCent == 0 || !ParcRecNumParts(r.Pom1_, typ, pc, pod, dil);
}

} // namespace

void TNyspaBeh::Zaznamy(TArealObj& P) {
    const bool updated = FRepos.RepXY_2() >= ss_qyd2;
    P.SortCislo();
    for (int32_t i = 0; i < P.Count(); ++i) {
        const TPlochaRec2& a = *P.Rec(i);
        uint8_t typ = 0;
        int32_t pc = 0, pod = 0, dil = 0;
        if (a.nCent == 0 || !ParcRecNumParts(a.Pom1_, typ, pc, pod, dil) || !P.NactiPlochu(i))
            continue;
        const TNParCisRec& c = a.Pom1_.ccN;
        TNyspaRec_ r = NyspaKlic(c);
        r.Typ = u'G';
        // The updated polygon's area differs from the original one's; the original quality code is kept
        // negative by the store (its single code is the absolute value).
        const bool gp = updated && a.P_GP > 0.01 && std::fabs(a.P_GP - a.PG) > 0.001;
        const TKK2Rec kk = P.wObj->ElMaxKK(); // over the boundary points, read with the area
        r.kkMax = uint8_t(gp ? std::max<int8_t>(kk.K_P, 0) : std::abs(int32_t(kk.K_O)));
        r.VymeraD = gp ? a.P_GP : a.PG;
        r.VymeraI = RoundInt(r.VymeraD);
        r.ParSkup0 = typ;
        const uint8_t shown = r.zdp == 0 && (c.Cflag4 & cf_Sk1To2) ? 2 : typ;
        r.DbSk = NyspaDbSk(shown);
        if (a.nKult > 0) {
            P.GetPlorKult(a, 0);
            r.NEMVYUZ = P.KRec.KIDF;
            r.DRUHPOZ = uint8_t(TAbstractRepos::KultListIDFtoKult(FPlochy->CentrKutl, P.KRec.KIDF));
        }
        r.ElInd = a.CentrElInd;
        r.MsLink = shown * 100000000 + pc * 1000 + pod;
        r.DefB = a.DefB;
        MapaBodu(P.DefPoint(a), r.Mapa);
        if (PloVypln->AddAreal(a, *P.wObj, false, 1)) {
            r.VyplnInd = PloVypln->Count() - 1;
            TPlochaRec2& kopie = *PloVypln->Rec(r.VyplnInd);
            kopie.dh.BruS = 1;
            kopie.P_GP = 0; // the deviation, set only for parcels on both sides
            kopie.FillColor = 0;
        }
        G.push_back(r);
    }
}

void TNyspaBeh::Vykres(int32_t typPloch, bool predchozi) {
    G.clear();
    Nalezy.clear();
    PloVypln = std::make_unique<TArealObj>(&FRepos, 30, 9, 0, TTypPlochy(typPloch));
    Centroidy();
    TPlochy1& p = *FPlochy;
    p.BezPlochy->Clear();
    p.NekorCentr->Clear();
    // Each state takes the numbers of its own register only: a PK number over a KN area (or a KN number in a
    // former-state area) never takes the area, also when the database knows its parcel.
    std::unique_ptr<TArealObj> kn = p.SadaDilku(TypPlochPasu(typPloch, false), 0x3F, false, typPloch, true);
    FRepos.DoplnNecentr(*kn);
    kn->COListDokonci();
    BezCentr = VicCentr = 0;
    std::vector<std::string> vice;
    for (int32_t i = 0; i < kn->Count(); ++i) {
        const TPlochaRec2& r = *kn->Rec(i);
        if (BezCisla(r) && r.nTxtID == 0)
            ++BezCentr;
        if (r.nCent > 1 || r.nTxtID > 1) {
            ++VicCentr;
            std::string line;
            for (int32_t d = 0; r.CO && d < r.CO->Count(); ++d)
                line += (d > 0 ? "; " : "") + TrimBlanks(r.CO->Cia[size_t(d)].Caption31);
            vice.push_back(line);
        }
    }
    const std::vector<std::string> mimo = p.BezPlochyTexty();
    Nalezy.push_back(Format("Plochy bez parcelního čísla    : %d", {BezCentr}));
    Nalezy.push_back(Format("Plochy s více parcelními čísly : %d", {VicCentr}));
    Nalezy.insert(Nalezy.end(), vice.begin(), vice.end());
    Nalezy.push_back(Format("Parcelní čísla mimo parcely    : %d", {int32_t(mimo.size())}));
    Nalezy.insert(Nalezy.end(), mimo.begin(), mimo.end());
    Zaznamy(*kn);
    if (predchozi) {
        std::unique_ptr<TArealObj> pk = p.SadaDilku(TypPlochPasu(typPloch, true), 0x40, true, typPloch, true);
        Zaznamy(*pk);
    }
    SortNyspaKey(G);
}

void BindKu(platform::TDbStatement& stmt, const std::vector<int32_t>& kuList) {
    for (size_t i = 0; i < kuList.size(); ++i)
        stmt.BindInt64(int(i + 1), kuList[i]);
}

TNyspaDotaz NyspaDatabazeDotaz(platform::TDbConnection& db, const std::vector<int32_t>& kuList) {
    platform::TDbStatement tel =
        db.Prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND upper(name)='TEL'");
    const bool sTel = tel.Step();
    // The parcels asked for (sorted by the key afterwards) are read by one pass over the table when they
    // hold a quarter of it or more: through the key index each costs a lookup in the table, several times
    // a step of the pass. "+" keeps the territory test off the index.
    const auto [asked, all] = PoctyParcel(db, kuList);
    const char* const ku = 4 * asked >= all ? "+PAR.KATUZE_KOD" : "PAR.KATUZE_KOD";
    // The deeds are looked up by NyspaDatabaze.
    return {
        std::string("SELECT PAR.KATUZE_KOD, PAR.ZDPAZE_KOD, PAR.DRUH_CISLOVANI_PAR, PAR.KMENOVE_CISLO_PAR, "
                    "PAR.PODDELENI_CISLA_PAR, PAR.DIL_PARCELY, PAR.DRUPOZ_KOD, PAR.VYMERA_PARCELY, "
                    "PAR.ZPURVY_KOD, PAR.KATUZE_KOD_PUV, PAR.ZPVYPA_KOD, "
                    "PAR.TEL_ID, PAR.rowid FROM PAR "
                    "WHERE PAR.STAV_DAT < 1 AND PAR.PRIZNAK_KONTEXTU > 1 AND ") +
            ku + " IN (" + Otazniky(kuList.size()) + ")",
        asked, sTel};
}

namespace {

// The sheet of a parcel without its deed's row, as the data module's title-deed lookup answers: no deed 0,
// a deed id without its row -1. As SQLite compares "TEL_ID > 0": a text is above every number.
int32_t BezTelesa(const platform::TDbStatement& s, int c) {
    using TStorage = platform::TDbStatement::TStorage;
    switch (s.ColumnStorage(c)) {
    case TStorage::Null:
        return 0;
    case TStorage::Integer:
        return s.ColumnInt64(c) > 0 ? -1 : 0;
    case TStorage::Real:
        return s.ColumnDouble(c) > 0 ? -1 : 0;
    default:
        return -1;
    }
}

// A title deed: its id and its sheet number (null: none).
struct TNyspaTel {
    int64_t Id;
    int32_t Cislo;
    bool BezCisla;

    friend bool operator<(const TNyspaTel& a, const TNyspaTel& b) { return a.Id < b.Id; }
};

// The title deeds by id, equal ids in the table's order. The ids are whole numbers in BIGINT columns (of
// the deeds and of the parcels), so they are matched as integers; an id of another kind finds no deed.
// The import's unique index on TEL.ID gives way to a plain one when an export repeats an id, so an id can
// have several deeds: the parcel is then read once with each, as a join reads it.
std::vector<TNyspaTel> NyspaTelesa(platform::TDbConnection& db) {
    std::vector<TNyspaTel> out;
    platform::TDbStatement s = db.Prepare("SELECT ID, CISLO_TEL FROM TEL WHERE typeof(ID) = 'integer'");
    while (s.Step())
        out.push_back({s.ColumnInt64(0), int32_t(s.ColumnInt64(1)), s.ColumnNull(1)});
    std::stable_sort(out.begin(), out.end());
    return out;
}

} // namespace

std::vector<TNyspaRec_> NyspaDatabaze(platform::TDbConnection& db, const std::vector<int32_t>& kuList) {
    std::vector<TNyspaRec_> N;
    const TNyspaDotaz q = NyspaDatabazeDotaz(db, kuList);
    N.reserve(size_t(q.Parcel));
    std::vector<int64_t> rows;
    rows.reserve(size_t(q.Parcel));
    const std::vector<TNyspaTel> telesa = q.Tel ? NyspaTelesa(db) : std::vector<TNyspaTel>{};
    platform::TDbStatement s = db.Prepare(q.Sql);
    BindKu(s, kuList);
    const auto i32 = [&s](int c) { return int32_t(s.ColumnInt64(c)); }; // null reads 0
    while (s.Step()) {
        TNyspaRec_ r;
        r.Typ = u'N';
        r.Katuze_Kod = i32(0);
        r.zdp = uint8_t(i32(1));
        r.sk12 = uint8_t(i32(2));
        r.ParCis = i32(3);
        r.ParPod = uint16_t(i32(4));
        r.ParDil = uint8_t(i32(5));
        r.DRUHPOZ = uint8_t(i32(6));
        r.VymeraI = i32(7);
        r.VymeraD = r.VymeraI;
        r.KVALITA = uint8_t(i32(8));
        r.Katuze_Kod_PUV = i32(9);
        r.NEMVYUZ = uint16_t(i32(10));
        r.LVCIS = BezTelesa(s, 11);
        r.ParSkup0 = ParcTypeCode(r.zdp, r.sk12, r.Katuze_Kod_PUV, false);
        r.DbSk = NyspaDbSk(r.ParSkup0);
        const int64_t row = s.ColumnInt64(12);
        const auto [first, last] =
            s.ColumnStorage(11) == platform::TDbStatement::TStorage::Integer
                ? std::equal_range(telesa.begin(), telesa.end(), TNyspaTel{s.ColumnInt64(11), 0, false})
                : std::pair{telesa.end(), telesa.end()};
        if (first == last) {
            N.push_back(r);
            rows.push_back(row);
        }
        const int32_t bezRadku = r.LVCIS;
        for (auto t = first; t != last; ++t) {
            r.LVCIS = t->BezCisla ? bezRadku : t->Cislo;
            N.push_back(r);
            rows.push_back(row);
        }
    }
    // Records equal in key and part (a null reads as 0) keep the table's order, whichever plan was taken.
    SortNyspa(N, &rows);
    return N;
}

void TNyspaBeh::Porovnej(platform::TDataSet& table, const TNyspaFiltr& keep) {
    Merged = NyspaMerge(G, N, Sums);
    Tabulka(table, keep);
}

void TNyspaBeh::Tabulka(platform::TDataSet& table, const TNyspaFiltr& keep) {
    NyspaTable(Merged, table, keep);
    if (!PloVypln)
        return;
    const int32_t ind = table.FieldByName("AREALIND"), odch = table.FieldByName("VymOdch");
    for (int32_t row = 0; row < table.RecordCount(); ++row) {
        const int32_t a = Cele(table, row, ind);
        const platform::TFieldValue& d = table.Value(row, odch);
        if (a >= 0 && a < PloVypln->Count() && std::holds_alternative<double>(d))
            PloVypln->Rec(a)->P_GP = std::get<double>(d);
    }
}

int32_t TNyspaBeh::Obarvi(const platform::TDataSet& table, const std::vector<int32_t>& rows,
                          const TNyspaErrFill& f) {
    if (!PloVypln)
        return 0;
    for (int32_t a = 0; a < PloVypln->Count(); ++a)
        PloVypln->Rec(a)->dh.BruS = 1;
    int32_t shown = 0;
    const int32_t ind = table.FieldByName("AREALIND");
    for (const int32_t row : rows) {
        const int32_t a = row >= 0 && row < table.RecordCount() ? Cele(table, row, ind) : -1;
        if (a < 0 || a >= PloVypln->Count())
            continue;
        TPlochaRec2& r = *PloVypln->Rec(a);
        if (!NyspaColoured(f, r.P_GP))
            continue;
        r.dh.BruS = 0;
        r.FillColor = RoundInt(r.P_GP) < 0 ? f.CoMinus : f.CoPlus;
        ++shown;
    }
    return shown;
}

} // namespace tarvo
