// The store's parcel data of a VFK work database: the work database of the outside sample Export_vse is
// made by the VFK import, a few of its parcels are changed to show the rules (an ended parcel, parcels of
// other territories, a parcel without title deed, a built-up land parcel), and every result is checked
// against queries of the same database.
#include "store/tests/ReposFixture.h"
#include "store/tests/TestRepos.h"

#include "cadastre/vfk/CtiVKF.h"
#include "cadastre/vfk/tests/VfkTestData.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Compare.h"
#include "platform/Db.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Atr.h"
#include "store/DWorkObj_Cisla.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using platform::TDbConnection;
using platform::TDbStatement;

namespace {

constexpr int32_t Jama = 693936;    // the territory of nearly all parcels
constexpr int32_t Zahori = 654205;  // three land parcels only
constexpr int32_t OtherKu = 600001; // a territory of origin the database does not know

// Integers of the first row of a query with bound int64 values.
std::vector<int64_t> Row(TDbConnection& db, const std::string& sql,
                         std::initializer_list<int64_t> args = {}) {
    // Parameters are bound by position starting at 1. A query without a row gives an empty vector,
    // which callers have to check before indexing.
    TDbStatement s = db.Prepare(sql);
    int i = 1;
    for (int64_t a : args)
        s.BindInt64(i++, a);
    std::vector<int64_t> r;
    if (s.Step())
        for (int c = 0; c < s.ColumnCount(); ++c)
            r.push_back(s.ColumnInt64(c));
    return r;
}

// A query without a row gives -1, which can't be mistaken for a count of 0.
int64_t One(TDbConnection& db, const std::string& sql, std::initializer_list<int64_t> args = {}) {
    const std::vector<int64_t> r = Row(db, sql, args);
    return r.empty() ? -1 : r[0];
}

// A parcel of the database as the tests need it.
struct TParcel {
    int64_t ID = 0;
    // For ZDP, POD, DIL and KU_P zero stands for NULL in the database; ParcelOf does the
    // conversion in its query.
    int32_t KU = 0, ZDP = 0, SK = 0, PC = 0, POD = 0, DIL = 0, KU_P = 0;
};

TParcel ParcelOf(TDbConnection& db, int64_t id) {
    // The column order is the field order of TParcel, because the row is passed on by position.
    const std::vector<int64_t> r = Row(
        db,
        "SELECT ID, KATUZE_KOD, IFNULL(ZDPAZE_KOD,0), DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR,"
        " IFNULL(PODDELENI_CISLA_PAR,0), IFNULL(DIL_PARCELY,0), IFNULL(KATUZE_KOD_PUV,0) FROM PAR WHERE ID=?",
        {id});
    // EXPECT reports the missing parcel but doesn't stop, so the size is tested again before the
    // row is indexed.
    EXPECT_EQ(r.size(), 8u) << id;
    if (r.size() != 8)
        return {};
    return {r[0],          int32_t(r[1]), int32_t(r[2]), int32_t(r[3]),
            int32_t(r[4]), int32_t(r[5]), int32_t(r[6]), int32_t(r[7])};
}

// The former evidence and the territory of origin come from the caller, not from the parcel, so a
// test can build a number that departs from the database: NumberOf(low, 3, Zahori) for a parcel
// stored with 4.
TNParCisRec NumberOf(const TParcel& p, int32_t zdp, int32_t kuP) {
    return MakeNParCis(0, p.KU, uint8_t(zdp), kuP, uint8_t(p.DIL), p.POD, p.PC, uint8_t(p.SK));
}

// The cadastral data module's parcel queries over a work database, as the store asks them.
class TWorkDbParcels : public TReposParcelDb {
public:
    // Opened for reading only: the expected values are queried from the same database, so no test
    // may change it.
    explicit TWorkDbParcels(const std::string& file) : Db(file, TDbConnection::TOpen::ReadOnly) {}

    bool SelTestParCis() override { return Open(""); }
    bool SelTestParCisJineKU() override {
        // Keeps parcels with both a former evidence and a territory of origin; of the parcels
        // changed for the tests these are OtherLow and OtherHigh.
        return Open(" AND P.ZDPAZE_KOD IS NOT NULL AND P.KATUZE_KOD_PUV IS NOT NULL");
    }
    // Reads the row the query stands on without moving it; NextTestParCis does the moving. The
    // result is false once the rows have run out.
    bool GetSelTestParCis(TCentrIndexVfk& rec) override {
        if (!Have)
            return false;
        auto col = [&](int i) { return int32_t(Q.ColumnInt64(i)); };
        rec = TCentrIndexVfk{};
        rec.ccN = MakeParCisVfkA(0, col(1), uint8_t(col(5)), col(7), uint8_t(col(4)), col(3), col(2),
                                 uint8_t(col(6)));
        rec.DRUPOZ = uint8_t(col(8));
        rec.ZPVYPA = uint8_t(col(9));
        // The id is read as 64 bits, past the helper above, which would cut it to 32.
        rec.ID_PAR = Q.ColumnInt64(0);
        rec.ind = rec.indA = -1;
        if (Q.ColumnNull(10))
            rec.ccN.Cflag4 |= 0x2000;
        // The columns are the former evidence, the numbering series and the land kind. Bit 0x1000
        // thus marks a built-up land parcel: no former evidence, series 2, kind 13.
        if (col(5) == 0 && col(6) == 2 && col(8) == 13)
            rec.ccN.Cflag4 |= 0x1000;
        if (col(12) == 3)
            rec.ccN.Cflag4 |= 0x40;
        return true;
    }
    // Once the rows have ended Have stays false, and the short circuit keeps a finished query from
    // being stepped again.
    bool NextTestParCis() override { return Have = Have && Q.Step(); }
    // Dropping the statement ends the query, and the counter lets a test check that every opened
    // query was closed.
    void CloseTestParCis() override {
        Q = {};
        Have = false;
        ++Closed;
    }
    bool IdToParCisVFKA(int64_t id, TMdbParcRec& rec) override {
        // The record is cleared and given the id before the lookup, so a parcel that isn't found
        // still leaves the id and otherwise empty fields.
        rec = TMdbParcRec{};
        rec.ID = id;
        // Unlike the list queries this one doesn't leave out ended parcels, so a parcel with a
        // closing proceeding is found here too.
        TDbStatement s =
            Db.Prepare("SELECT KATUZE_KOD, IFNULL(ZDPAZE_KOD,0), DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR,"
                       " IFNULL(PODDELENI_CISLA_PAR,0), IFNULL(DIL_PARCELY,0), IFNULL(KATUZE_KOD_PUV,0),"
                       " IFNULL(DRUPOZ_KOD,0), IFNULL(ZPVYPA_KOD,0), IFNULL(ZPURVY_KOD,0),"
                       " VYMERA_PARCELY, IFNULL(TEL_ID,0) FROM PAR WHERE ID=?");
        s.BindInt64(1, id);
        if (!s.Step())
            return false;
        auto col = [&](int i) { return int32_t(s.ColumnInt64(i)); };
        rec.ciV = MakeParCisVfkA(0, col(0), uint8_t(col(1)), col(6), uint8_t(col(5)), col(4), col(3),
                                 uint8_t(col(2)));
        rec.DRUPOZ = col(7);
        rec.ZPVYPA = col(8);
        rec.ZPURVY = col(9);
        rec.VYMERA = col(10);
        rec.TEL_ID = s.ColumnInt64(11);
        return true;
    }
    // Both series when the territory has a building parcel; a built-up land parcel means one series.
    bool JeDvojiCis(int32_t ku, int32_t defKu, bool defValue) override {
        // This test must come first. The changed database has both building parcels and a built-up
        // land parcel (BuiltUp) in territory 693936, and it has to answer true; with the two tests
        // swapped it would answer false.
        if (One(Db,
                "SELECT COUNT(*) FROM PAR WHERE KATUZE_KOD=? AND ZDPAZE_KOD IS NULL AND DRUH_CISLOVANI_PAR=1",
                {ku}) > 0)
            return true;
        if (One(Db, "SELECT COUNT(*) FROM PAR WHERE KATUZE_KOD=? AND DRUH_CISLOVANI_PAR=2 AND DRUPOZ_KOD=13",
                {ku}) > 0)
            return false;
        // Without evidence either way the caller's default counts, but only for the territory it
        // was given for.
        return ku == defKu && defValue;
    }
    void DisableControls() override { ++Disabled; }
    void EnableControls() override { ++Enabled; }

    // Public so that the tests can run their own queries on the connection the store is using.
    TDbConnection Db;
    int32_t Disabled = 0, Enabled = 0, Closed = 0;

private:
    bool Open(const std::string& restriction) {
        // GetSelTestParCis reads these columns by number, so a column added or moved here has to
        // be followed there. Ended parcels are left out for both kinds of query.
        Q = Db.Prepare("SELECT DISTINCT P.ID, P.KATUZE_KOD, P.KMENOVE_CISLO_PAR, P.PODDELENI_CISLA_PAR,"
                       " P.DIL_PARCELY, P.ZDPAZE_KOD, P.DRUH_CISLOVANI_PAR, P.KATUZE_KOD_PUV, P.DRUPOZ_KOD,"
                       " P.ZPVYPA_KOD, P.TEL_ID, P.STAV_DAT, P.PRIZNAK_KONTEXTU FROM PAR P"
                       " WHERE P.RIZENI_ID_ZANIKU IS NULL" +
                       restriction +
                       " ORDER BY P.KATUZE_KOD, P.KMENOVE_CISLO_PAR, P.PODDELENI_CISLA_PAR, P.DIL_PARCELY,"
                       " P.ZDPAZE_KOD, P.DRUH_CISLOVANI_PAR, P.KATUZE_KOD_PUV, P.PRIZNAK_KONTEXTU");
        // Steps to the first row at once, so that it can be read before the first call of
        // NextTestParCis. An empty result is no failure: the answer is still true and Have is
        // false.
        Have = Q.Step();
        return true;
    }
    // Declared after Db and so destroyed before it: the statement goes before its connection.
    TDbStatement Q;
    bool Have = false;
};

class VfkParExportVse : public ReposTest {
protected:
    // Runs once for the whole suite, so the tests share one imported database and must not rely on
    // changing it.
    static void SetUpTestSuite() {
        Dir = new TTestDir;
        const std::string vfk = UnzipExportVse(Dir->Path);
        // Without the sample DbFile stays empty, which SetUp takes as the sign to skip the test.
        if (vfk.empty())
            return;
        TFVfkImport imp;
        imp.FileName = vfk;
        imp.Makej("");
        DbFile = imp.JmMdb;
        // This writing connection is local and is closed when the set-up ends, before a test opens
        // the file for reading.
        TDbConnection db(DbFile, TDbConnection::TOpen::ReadWrite);
        const std::string land = "KATUZE_KOD=693936 AND DRUH_CISLOVANI_PAR=2";
        // Two land parcels far apart in number order become parcels of the land register from another
        // territory.
        OtherLow =
            One(db, "SELECT ID FROM PAR WHERE " + land + " ORDER BY KMENOVE_CISLO_PAR, ID LIMIT 1 OFFSET 3");
        // The offset of 3 from either end keeps the two parcels away from the very first and last
        // numbers while leaving a wide gap between them.
        OtherHigh = One(db, "SELECT ID FROM PAR WHERE " + land +
                                " ORDER BY KMENOVE_CISLO_PAR DESC, ID LIMIT 1 OFFSET 3");
        // Leaving out the two chosen parcels makes sure that the three picked below are different
        // ones, so each row shows a single rule.
        const std::string rest =
            land + " AND ID NOT IN (" + std::to_string(OtherLow) + "," + std::to_string(OtherHigh) + ")";
        auto nth = [&](int offset) {
            return One(db, "SELECT ID FROM PAR WHERE " + rest + " ORDER BY ID LIMIT 1 OFFSET ?", {offset});
        };
        Ended = nth(0);
        NoTitle = nth(1);
        BuiltUp = nth(2);
        auto update = [&](const std::string& set, int64_t id) {
            TDbStatement s = db.Prepare("UPDATE PAR SET " + set + " WHERE ID=?");
            s.BindInt64(1, id);
            s.Step();
        };
        // What each change is for: a closing proceeding takes Ended out of the list queries, a
        // missing title deed asks for flag 0x2000, land kind 13 asks for flag 0x1000, and evidence
        // 4 with origin 654205 (Zahori) brings a parcel into the restricted query.
        update("RIZENI_ID_ZANIKU=1", Ended);
        update("TEL_ID=NULL", NoTitle);
        update("DRUPOZ_KOD=13", BuiltUp);
        update("ZDPAZE_KOD=4, KATUZE_KOD_PUV=654205", OtherLow);
        update("ZDPAZE_KOD=4, KATUZE_KOD_PUV=654205", OtherHigh);
    }
    static void TearDownTestSuite() {
        delete Dir;
        Dir = nullptr;
    }
    // Skipping returns from here but TearDown still runs, so the base class is set up before the
    // check, and resetting the empty pointers there does no harm.
    void SetUp() override {
        ReposTest::SetUp();
        if (DbFile.empty())
            GTEST_SKIP() << "no outside test data";
        CreateCompareObj();
        Link = std::make_unique<TWorkDbParcels>(DbFile);
        std::vector<TFeatureRec> feats = {Feature(1, Fea_Line, "3.01")};
        // Type code n belongs to feature 20 + n, from 21 to 35. The checks of IdfEl rely on this:
        // type 9 must give feature 29.
        for (uint16_t i = 1; i <= 15; ++i)
            feats.push_back(Feature(uint16_t(20 + i), Fea_Centr, ("Centr " + std::to_string(i)).c_str()));
        R = TLyxRepos::Create(Write("p.QYD2", DrawingOf({CatalogueRecordOf(feats)})), omExcl);
        R->FGds = &Redraws;
        // Kind 3 is the VFK work database, the one kind for which the store asks the link.
        R->FKnDbTyp = 3;
        R->AdoLnk = Link.get();
    }
    void TearDown() override {
        // The repository holds a bare pointer to the link, so it has to go first.
        R.reset();
        Link.reset();
        ReposTest::TearDown();
    }

    // A centroid of the packed number; its element number.
    int32_t Centroid116(const TNParCisRec& cc, int64_t parId, uint8_t druPoz = 0, uint8_t zpVyPa = 0,
                        uint32_t flags = 0, uint16_t eflag = 0) {
        // The body of 52 bytes is appended as zeros and then filled through the setters, so what a
        // test doesn't give is zero.
        TBuf rec = Head(116, 40, 0, 0, PointLim, 52, eflag, 0);
        rec.resize(40 + 52);
        TElemObj el(R.get(), Full(116));
        el.LoadFromPel(rec);
        el.SetNParCis(cc);
        el.SetPC_CFlag(flags);
        el.SetXYD({1000, 2000});
        el.SetXYCTxD({1000, 2000});
        el.SetDruPoz(druPoz);
        el.SetZpVyPa(zpVyPa);
        // Id 0 writes no attribute at all, which makes a centroid that can't be matched by id.
        if (parId)
            el.AddElAtrI64(atParId, parId);
        return R->AddObj(el);
    }
    // A 12-digit centroid of parcel p with the type code and territory of origin.
    int32_t Centroid122(const TParcel& p, int32_t typ, int32_t kuP) {
        TBuf rec = Head(122, 40, 0, 0, PointLim, 44, 0, 0);
        rec.resize(40 + 44);
        TElemObj el(R.get(), Full(122));
        el.LoadFromPel(rec);
        // The number is passed as a decimal with the subdivision in three places and the part in a
        // fourth: parcel 125/30, part 2, becomes 125 + 302 / 10000 = 125.0302.
        el.SetCentrCisA(typ, p.KU, false, kuP, p.PC + (p.POD * 10 + p.DIL) / 10000.0);
        el.SetXYD({1000, 2000});
        return R->AddObj(el);
    }
    TElemObj& Read(int32_t n) { return Load(*R, n); }
    TNParCisRec Number(int32_t n) {
        TNParCisRec cc;
        Read(n).ToNParCisRec(cc);
        return cc;
    }

    // Shared by the tests of the suite and filled once by SetUpTestSuite. Link and Redraws below
    // are made anew for each test.
    static inline TTestDir* Dir = nullptr;
    static inline std::string DbFile;
    static inline int64_t Ended = 0, NoTitle = 0, BuiltUp = 0, OtherLow = 0, OtherHigh = 0;
    std::unique_ptr<TWorkDbParcels> Link;
    std::unique_ptr<TLyxRepos> R;
    TRedrawCounter Redraws;
};

TEST_F(VfkParExportVse, TestTablesOfTheDatabase) {
    struct TCase {
        int32_t Typ;
        int32_t KnDbTyp;
        const char* Sql;
    };
    // Kind 0 expects every parcel that hasn't ended, kind 1 those with former evidence and
    // territory of origin. The expected count comes from a query of its own and not from the
    // link's select.
    const TCase cases[] = {
        {0, 3, "SELECT COUNT(*) FROM PAR WHERE RIZENI_ID_ZANIKU IS NULL"},
        {1, 3,
         "SELECT COUNT(*) FROM PAR WHERE RIZENI_ID_ZANIKU IS NULL AND ZDPAZE_KOD IS NOT NULL"
         " AND KATUZE_KOD_PUV IS NOT NULL"},
        {0, 1, "SELECT 0"}, // another kind of database link reads nothing
        {0, 2, "SELECT 0"},
    };
    for (const TCase& c : cases) {
        R->FKnDbTyp = c.KnDbTyp;
        // The counter runs on through the cases, so the difference is compared: one close for kind
        // 3, and none where no query is opened.
        const int32_t closed = Link->Closed;
        const std::unique_ptr<TMemRec> t = R->VfkParToTestMem(c.Typ);
        ASSERT_EQ(t->Count(), One(Link->Db, c.Sql)) << c.Typ << " " << c.KnDbTyp;
        EXPECT_EQ(Link->Closed, closed + (c.KnDbTyp == 3 ? 1 : 0)) << "the query is closed";
        // The counters match when each blocking of the controls has been released again.
        EXPECT_EQ(Link->Disabled, Link->Enabled);
        // Strictly less, so this shows both that the table is sorted and that no two neighbours
        // compare equal.
        for (int32_t i = 1; i < t->Count(); ++i)
            EXPECT_LT(CompareObjOrStock().CentrIndexVfk_PC(t->GetRecPtr(i - 1), t->GetRecPtr(i)), 0) << i;
        // Keyed search works: the table keeps the comparator.
        if (t->Count() > 0) {
            // The key is copied so that the search has to find it by value. The last record is the
            // one farthest from the start of the table.
            const auto key = *static_cast<TCentrIndexVfk*>(t->GetRecPtr(t->Count() - 1));
            EXPECT_TRUE(t->GotoKey(&key));
        }
    }
    EXPECT_EQ(One(Link->Db, "SELECT COUNT(*) FROM PAR"), 618) << "the sample as the import wrote it";

    R->AdoLnk = nullptr;
    // The loop ended with kind 2, which gives an empty table by itself. Kind 3 has to be set again
    // for the missing link to be the reason.
    R->FKnDbTyp = 3;
    EXPECT_EQ(R->VfkParToTestMem(0)->Count(), 0) << "no link";
}

TEST_F(VfkParExportVse, LandKindUseAndFlagsFilledFromTheDatabase) {
    // A centroid of every parcel with its id, its codes cleared, its database flags set the wrong way.
    std::map<int32_t, int64_t> byElement;
    TDbStatement all = Link->Db.Prepare("SELECT ID FROM PAR ORDER BY ID");
    int32_t k = 0;
    while (all.Step()) {
        const TParcel p = ParcelOf(Link->Db, all.ColumnInt64(0));
        // Every third centroid starts with both database flags set and the others with none, so
        // flags have to be cleared as well as set. Bit 0x40 is on everywhere to show that other
        // flags survive.
        const uint32_t wrong = (k++ % 3 == 0) ? 0x3000 : 0;
        byElement[Centroid116(NumberOf(p, p.ZDP, p.KU_P), p.ID, 0, 0, wrong | 0x40)] = p.ID;
    }
    // The query has no limit, but One takes the first row, so this is the building parcel with the
    // lowest id.
    const TParcel building = ParcelOf(
        Link->Db,
        One(Link->Db, "SELECT ID FROM PAR WHERE KATUZE_KOD=693936 AND DRUH_CISLOVANI_PAR=1 ORDER BY ID"));
    const TParcel land = ParcelOf(Link->Db, NoTitle);
    // Not matched by id: a new building parcel of a drawing numbered in one series gets 0x1000, the others
    // keep everything.
    const int32_t newBuilding = Centroid116(NumberOf(building, 0, 0), building.ID + 1000, 7, 7, 0x40);
    const int32_t oldBuilding = Centroid116(NumberOf(building, 0, 0), 0, 7, 7, 0);
    const int32_t newLand = Centroid116(NumberOf(land, 0, 0), 0, 7, 7, 0x40);
    // Left alone: a centroid of a confirmed geometric plan and a text number.
    const int32_t plan = Centroid116(NumberOf(land, 0, 0), land.ID, 7, 7, 0x40, 0x0008);
    // The text number carries the id of a real parcel, so it is the kind of number and not a
    // missing match that keeps it unchanged.
    const int32_t text = Centroid116(TextToNParCis("12a", Jama), land.ID, 7, 7, 0x40);
    const TNParCisRec textBefore = Number(text);
    const int32_t count = R->Count();

    R->Dopln_PCzDB();

    EXPECT_EQ(R->Count(), count) << "rewritten in place";
    EXPECT_EQ(Redraws.Blocked, 0);
    EXPECT_EQ(R->RepStat() & (rsInPlace | rsNoSez), 0) << "the state bits come back";
    for (const auto& [n, id] : byElement) {
        TElemObj& el = Read(n);
        TCentrIndex2 ci;
        el.ToCentrIndex2(ci);
        // The expected flags are worked out in SQL: no title deed for 0x2000, and a land parcel of
        // kind 13 without former evidence for 0x1000. An ended parcel returns no row.
        const std::vector<int64_t> db =
            Row(Link->Db,
                "SELECT IFNULL(DRUPOZ_KOD,0), IFNULL(ZPVYPA_KOD,0), TEL_ID IS NULL,"
                " IFNULL(ZDPAZE_KOD,0)=0 AND DRUH_CISLOVANI_PAR=2 AND DRUPOZ_KOD=13 FROM PAR"
                " WHERE ID=? AND RIZENI_ID_ZANIKU IS NULL",
                {id});
        if (db.empty()) {
            // The parcel ended by a proceeding is not in the test table: nothing is taken.
            EXPECT_EQ(id, Ended);
            EXPECT_EQ(ci.DRUPOZ, 0);
            continue;
        }
        EXPECT_EQ(ci.DRUPOZ, db[0]) << id;
        EXPECT_EQ(ci.ZPVYPA, db[1]) << id;
        EXPECT_EQ(el.GetPC_CFlag(0x2000) != 0, db[2] != 0) << id;
        EXPECT_EQ(el.GetPC_CFlag(0x1000) != 0, db[3] != 0) << id;
        EXPECT_TRUE(el.GetPC_CFlag(0x40)) << "other flags stay";
    }
    // Guards against a loop that checked nothing: the sample has 618 parcels, each with one
    // centroid.
    EXPECT_TRUE(byElement.size() > 600);
    // The mask 0x3040 takes in both database flags and 0x40: the new building parcel gains 0x1000
    // beside the 0x40 it had, and the other three stay as they were made.
    EXPECT_EQ(Read(newBuilding).GetPC_CFlag(0x3040), 0x1040u);
    EXPECT_EQ(Read(oldBuilding).GetPC_CFlag(0x3040), 0u);
    EXPECT_EQ(Read(newLand).GetPC_CFlag(0x3040), 0x40u);
    EXPECT_EQ(Read(plan).GetPC_CFlag(0x3040), 0x40u);
    for (int32_t n : {newBuilding, oldBuilding, newLand, plan}) {
        TCentrIndex2 ci;
        Read(n).ToCentrIndex2(ci);
        EXPECT_EQ(ci.DRUPOZ, 7) << n;
        EXPECT_EQ(ci.ZPVYPA, 7) << n;
    }
    EXPECT_EQ(Number(text), textBefore);

    // The file holds the result.
    R.reset();
    R = TLyxRepos::Create(Path("p.QYD2"), omRead);
    TCentrIndex2 ci;
    Read(byElement.rbegin()->first).ToCentrIndex2(ci);
    EXPECT_EQ(ci.DRUPOZ,
              One(Link->Db, "SELECT IFNULL(DRUPOZ_KOD,0) FROM PAR WHERE ID=?", {byElement.rbegin()->second}));
}

TEST_F(VfkParExportVse, FormerEvidenceAndTerritoryOfOriginFromOtherTerritories) {
    const TParcel low = ParcelOf(Link->Db, OtherLow), high = ParcelOf(Link->Db, OtherHigh);
    ASSERT_EQ(low.ZDP, 4);
    ASSERT_EQ(high.KU_P, Zahori);
    // Makes sure that the number after low still lies before high; otherwise the parcel built next
    // wouldn't fall between the two records.
    ASSERT_LT(low.PC + 1, high.PC);
    TParcel between = low;
    between.PC = low.PC + 1;
    // Cleared so that the invented parcel is the plain number low.PC + 1, with no subdivision or
    // part taken over from low.
    between.POD = between.DIL = 0;
    TParcel after = high;
    // Sorts behind high, the last record of the restricted query, so the search ends without a
    // record to compare.
    after.PC = high.PC + 1;

    // c1: the land register's number kept as the evidence of simplified parcels (3): it takes 4.
    const int32_t c1 = Centroid116(NumberOf(low, 3, Zahori), 0);
    // c2: another territory of origin: it takes the database's.
    const int32_t c2 = Centroid116(NumberOf(high, 4, OtherKu), 0);
    // c3: between the two records: no such parcel, the territory of origin goes.
    const int32_t c3 = Centroid116(NumberOf(between, 4, OtherKu), 0);
    // c4: behind the last record: nothing to compare with, it stays.
    const int32_t c4 = Centroid116(NumberOf(after, 4, OtherKu), 0);
    // c5: without former evidence, and c6 without territory of origin: never changed.
    const int32_t c5 = Centroid116(NumberOf(low, 0, 0), 0);
    const int32_t c6 = Centroid116(NumberOf(low, 4, 0), 0);
    // c7, c8: the same as c1 and c2 in the 12-digit form (type codes 12, simplified parcel of another
    // territory, and 9, a land-register land parcel of another territory).
    const int32_t c7 = Centroid122(low, 12, Zahori);
    const int32_t c8 = Centroid122(high, 9, OtherKu);
    const TNParCisRec before4 = Number(c4), before5 = Number(c5), before6 = Number(c6);

    R->Dopln_JineKUzDB();

    const std::vector<int64_t> lowDb =
        Row(Link->Db,
            "SELECT KATUZE_KOD*100 + ZDPAZE_KOD*10 + DRUH_CISLOVANI_PAR, KATUZE_KOD_PUV"
            " FROM PAR WHERE ID=?",
            {OtherLow});
    const std::vector<int64_t> highDb =
        Row(Link->Db, "SELECT KATUZE_KOD_PUV FROM PAR WHERE ID=?", {OtherHigh});
    ASSERT_EQ(lowDb.size(), 2u);
    EXPECT_EQ(Number(c1).KuZdpSk, lowDb[0]);
    EXPECT_EQ(Number(c1).KuPuv, lowDb[1]);
    // Evidence and series were right already, so only the territory of origin changes, from 600001
    // to 654205.
    EXPECT_EQ(Number(c2).KuZdpSk, NumberOf(high, 4, 0).KuZdpSk);
    EXPECT_EQ(Number(c2).KuPuv, highDb.at(0));
    EXPECT_EQ(Number(c3).KuPuv, 0);
    // Losing the territory of origin must not touch the parcel number itself.
    EXPECT_EQ(Number(c3).ParPodDil, NumberOf(between, 0, 0).ParPodDil);
    EXPECT_EQ(Number(c4), before4);
    EXPECT_EQ(Number(c5), before5);
    EXPECT_EQ(Number(c6), before6);

    // The 12-digit centroids take the type code of the new number and its centroid feature.
    const uint8_t lowTyp = NParCisTypeCode(NumberOf(low, 4, Zahori), true);
    EXPECT_EQ(lowTyp, 9);
    // The code goes from 12 to 9 because the evidence changed from 3 to 4, and the feature has to
    // follow it: 20 + 9 = 29.
    EXPECT_EQ(Read(c7).GetParcSkup(), lowTyp);
    EXPECT_EQ(Read(c7).IdfEl(), 20 + lowTyp);
    EXPECT_EQ(Read(c7).GetKu_Puvod(), Zahori);
    EXPECT_EQ(Number(c7).KuZdpSk, lowDb[0]);
    // Here the code was 9 from the start and stays; the difference is in the territory of origin,
    // which a 122 centroid keeps as an attribute.
    EXPECT_EQ(Read(c8).GetParcSkup(), 9);
    EXPECT_EQ(Read(c8).IdfEl(), 29);
    EXPECT_EQ(Read(c8).GetKu_Puvod(), highDb.at(0)) << "attribute 4197 rewritten";
    EXPECT_EQ(Redraws.Blocked, 0);
    EXPECT_EQ(R->RepStat() & (rsInPlace | rsNoSez), 0);

    // A second pass finds everything in line.
    const int32_t count = R->Count();
    // One centroid for each kind of change: evidence, removed origin and rewritten attribute. A
    // second run must neither alter them nor add elements.
    const TNParCisRec after1 = Number(c1), after3 = Number(c3), after8 = Number(c8);
    R->Dopln_JineKUzDB();
    EXPECT_EQ(R->Count(), count);
    EXPECT_EQ(Number(c1), after1);
    EXPECT_EQ(Number(c3), after3);
    EXPECT_EQ(Number(c8), after8);
}

TEST_F(VfkParExportVse, ParcelById) {
    TMdbParcRec rec;
    ASSERT_TRUE(R->IdToParCisVFKA(rec, NoTitle));
    const TParcel p = ParcelOf(Link->Db, NoTitle);
    EXPECT_EQ(rec.ID, NoTitle);
    // EXPECT_EQ takes its arguments by reference, which packed fields don't allow, so they are
    // copied first.
    const int32_t ku = rec.ciV.KU, pc = rec.ciV.PC, sk = rec.ciV.SK12; // a packed record
    EXPECT_EQ(ku, p.KU);
    EXPECT_EQ(pc, p.PC);
    EXPECT_EQ(sk, p.SK);
    EXPECT_EQ(rec.VYMERA, One(Link->Db, "SELECT VYMERA_PARCELY FROM PAR WHERE ID=?", {NoTitle}));
    EXPECT_EQ(rec.TEL_ID, 0) << "no title deed";

    // No parcel has the id 42. The record keeps the id asked for, and its zero number shows that
    // the parcel found before was cleared away.
    EXPECT_FALSE(R->IdToParCisVFKA(rec, 42));
    EXPECT_EQ(rec.ID, 42);
    EXPECT_EQ(int32_t{rec.ciV.PC}, 0);
    R->FKnDbTyp = 1;
    // Reset so that the next check means something: with another kind of database the call leaves
    // the record alone and the id stays 0, whereas a failed lookup writes it.
    rec = TMdbParcRec{};
    EXPECT_FALSE(R->IdToParCisVFKA(rec, NoTitle)) << "only a VFK work database answers";
    EXPECT_EQ(rec.ID, 0);
}

TEST_F(VfkParExportVse, BuildingParcelsOfASingleSeriesTerritory) {
    struct TCase {
        int32_t Ku;
        bool Link;
        uint8_t TypParCis;
        uint8_t PSkN;
        uint8_t Result;
    };
    // PSkN 1 is a building parcel and 2 a land parcel. Where one series covers both, 1 has to
    // become 2, while 2 and 4 pass unchanged. Without a link, numbering kind 1 means a single
    // series and kind 2 means two.
    const TCase cases[] = {
        {Jama, true, 1, 1, 1},                            // Jáma numbers building parcels apart
        {Zahori, true, 1, 1, 2},                          // Záhoří has land parcels only
        {Zahori, true, 1, 2, 2}, {Zahori, true, 1, 4, 4}, // only building parcels of the cadastre change
        {Jama, false, 1, 1, 2},                           // without a link the drawing's numbering decides
        {Jama, false, 2, 1, 1},
    };
    for (const TCase& c : cases) {
        // Taking the link away leaves the decision to the drawing's own numbering, which is set on
        // the next line.
        R->AdoLnk = c.Link ? Link.get() : nullptr;
        R->SetTypParCis(c.TypParCis);
        TCentrCisloX x;
        x.PSkN = c.PSkN;
        x.PCi = 125;
        x.PPo = 30;
        TCentrCisloX out;
        R->CentrCisloToDbCislo(c.Ku, x, out);
        EXPECT_EQ(out.PSkN, c.Result)
            << c.Ku << " " << c.Link << " " << int(c.TypParCis) << " " << int(c.PSkN);
        EXPECT_EQ(out.PCi, 125);
        EXPECT_EQ(out.PPo, 30);
    }
    TCentrCisloX text;
    text.CflagX = cf_Text;
    text.SetACis(TString5::Of("1a"));
    TCentrCisloX out;
    R->CentrCisloToDbCislo(Zahori, text, out);
    // The whole record is compared, so neither the text nor its flags may change, even in the
    // territory where a building parcel would be renumbered.
    EXPECT_EQ(out, text) << "a text number stays";
}

// These tests need no sample database, so they also run where the suite above is skipped.
class VfkParCodes : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        CreateCompareObj();
    }
    TTestRepos R;
};

TEST_F(VfkParCodes, NumberingKindFromDatabaseCodes) {
    struct TCase {
        int32_t Zdp, Sk, DruPoz;
        bool Pozem213;
        int32_t Result;
    };
    // Land kind 13 in the land series counts as a building parcel, {0, 2, 13} giving 1, unless the
    // drawing keeps such parcels as land, which gives 2. Evidence 3 gives 3 for both series, 4
    // gives 4 or 5, and 6 gives 6 or 7. The other evidences tried, 9 and 5, give the same as none.
    const TCase cases[] = {
        {0, 2, 13, false, 1}, {0, 2, 13, true, 2}, {0, 2, 14, false, 2}, {0, 1, 13, true, 1},
        {3, 2, 0, false, 3},  {3, 1, 0, false, 3}, {4, 2, 0, false, 5},  {4, 1, 2, false, 4},
        {6, 1, 0, false, 6},  {6, 2, 0, false, 7}, {9, 2, 0, false, 2},  {5, 1, 13, false, 1},
        {0, 0, 13, false, 1},
    };
    for (const TCase& c : cases) {
        R.Hdr0.JePOZEM_2_13 = c.Pozem213;
        EXPECT_EQ(R.DbZdpSkToQydSK(c.Zdp, c.Sk, c.DruPoz), c.Result)
            << c.Zdp << " " << c.Sk << " " << c.DruPoz;
    }
}

TEST_F(VfkParCodes, CultureCodeOfAFeature) {
    // The code is the slot index plus 2, as in slot 5 giving 7. Clearing the table also fills the
    // unused slots with 0, so feature 0 matches an entry and must still answer 0.
    R.ZnKultIDF.fill(0);
    R.ZnKultIDF[0] = 40;  // code 2
    R.ZnKultIDF[5] = 45;  // code 7
    R.ZnKultIDF[12] = 52; // code 14
    for (const auto& [idf, code] :
         std::vector<std::pair<uint16_t, int32_t>>{{40, 2}, {45, 7}, {52, 14}, {41, 0}, {0, 0}, {1, 0}})
        EXPECT_EQ(R.IdfToKnKultura(idf), code) << idf;
}

TEST_F(VfkParCodes, CentroidAndAssociationOrders) {
    auto centroid = [](int32_t pc, int32_t ind, int32_t flags) {
        TCentrIndex2 c = MakeCentrIndex2(Jama, 2, 0, 0, 0, 0, pc);
        c.ind = ind;
        c.ccN.Cflag4 = flags;
        return c;
    };
    struct TCase {
        TCentrIndex2 a, b;
        bool duplicates;
        CompareType result;
    };
    // The order is parcel number, element, flags. When duplicates are wanted the element is left
    // out: equal numbers with flags 0x10 both compare as 0 although the elements are 2 and 1, and
    // flags 0x50 sort after 0x10.
    const TCase cases[] = {
        {centroid(5, 1, 0), centroid(6, 1, 0), false, -1},       // by parcel number first
        {centroid(5, 2, 0x10), centroid(5, 1, 0x10), false, 1},  // then by element
        {centroid(5, 1, 0x10), centroid(5, 1, 0x50), false, -1}, // then by flags
        {centroid(5, 2, 0x50), centroid(5, 1, 0x10), true, 1},   // duplicates: flags decide
        {centroid(5, 2, 0x10), centroid(5, 1, 0x10), true, 0},
        {centroid(5, 1, 0x1010), centroid(5, 1, 0x10), false, 1},
    };
    for (const TCase& c : cases) {
        R.VcetneDuplicit = c.duplicates;
        EXPECT_EQ(R.CompCentrFlag(&c.a, &c.b), c.result)
            << c.a.ccN.ParPodDil << " " << c.a.ind << " " << c.b.ind;
        // Swapping the arguments has to turn the sign, which a sort needs in order to give a
        // steady result.
        EXPECT_EQ(R.CompCentrFlag(&c.b, &c.a), -c.result);
    }
    R.VcetneDuplicit = false;

    struct TAsoc {
        int32_t a, b;
        int64_t rest;
    };
    struct TAsocCase {
        TAsoc x, y;
        CompareType result;
    };
    // Pairs are ordered by the first number and then the second. The third field doesn't count, so
    // 5 and 7 there compare as equal, and the numbers are signed: -1 comes before 1.
    for (const TAsocCase& c : {TAsocCase{{1, 9, 0}, {2, 0, 0}, -1},
                               {{3, 1, 0}, {3, 2, 0}, -1},
                               {{3, 2, 5}, {3, 2, 7}, 0},
                               {{-1, 0, 0}, {1, 0, 0}, -1}})
        EXPECT_EQ(R.CompAsocEl(&c.x, &c.y), c.result) << c.x.a << " " << c.x.b;
}

} // namespace
