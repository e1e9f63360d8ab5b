/*
 * Checks the numbering of parcel areas by the centroids that lie in them: which centroid gives an
 * area its number, how repeats, conflicts and centroids outside are reported, and what a parcel
 * database adds. A test adds its centroids to a fresh drawing and then builds square areas, a step
 * that ends by indexing the centroids, so they have to be there first. Numbering changes the area
 * records in place and may reorder the list, which is why areas are looked up by id. Further tests
 * cover the parcel table, selection, culture symbols and the release of the database controls
 * after an exception.
 */
#include "store/DWorkObj_Cisla.h"

#include "foundation/DMemRec.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/tests/FakeParcelDb.h"
#include "store/tests/ReposFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t CislaKu = 727181;

// A land parcel (KN) or a parcel of the land register (PK).
TNParCisRec KnNum(int32_t pc, int32_t pod = 0, int32_t flags = 0) {
    // The sub-number goes before the parcel number, and the last argument is 2 for KN and 1 for
    // PK. Of the flags used below, 0x80 strikes a number through and 0x40 frames it.
    return MakeNParCis(flags, CislaKu, 0, 0, 0, pod, pc, 2);
}
TNParCisRec PkNum(int32_t pc, int32_t flags = 0) {
    return MakeNParCis(flags, CislaKu, 3, 0, 0, 0, pc, 1);
}

class CislaTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        NewDrawing();
    }
    void NewDrawing() {
        // R keeps the previous drawing open until the new one has been created, so each needs a
        // file name of its own.
        R = TLyxRepos::Create(Write("c" + std::to_string(++Files) + ".QYD2", DrawingOf({CatalogueRecord()})),
                              omExcl);
    }
    // A centroid of the number, or of a text number, at p (metres); its element number.
    int32_t Centroid(const TNParCisRec& cc, const TDPoint& p) {
        return AddCentroid(p, [&](TElemObj& el) { el.SetNParCis(cc); });
    }
    int32_t TextCentroid(const std::string& text, const TDPoint& p) {
        return AddCentroid(p, [&](TElemObj& el) { el.SetCentrCisA(text, CislaKu); });
    }
    int32_t AddCentroid(const TDPoint& p, const std::function<void(TElemObj&)>& number) {
        TBuf rec = Head(116, 40, 0, 0, PointLim, 52, 0, 0);
        // The record is brought to a 40-byte head and a 52-byte body; number and position are
        // filled in through the element afterwards.
        rec.resize(40 + 52);
        TElemObj el(R.get(), Full(116));
        el.LoadFromPel(rec);
        // The number is set once the record is loaded, so that loading cannot overwrite it.
        number(el);
        el.SetXYD(p);
        el.SetXYCTxD(p);
        return R->AddObj(el);
    }
    // The areal list of the kind with squares of side a at (x, y), numbered by PLID_ from 1.
    std::unique_ptr<TArealObj> Areals(TTypPlochy kind, const std::vector<std::array<double, 3>>& squares) {
        auto list = std::make_unique<TArealObj>(R.get(), 30, 9, 0, kind);
        for (const auto& [x, y, a] : squares) {
            TElemObj line(R.get(), Full(115));
            // The single vertex serves to load a type 115 record; it is dropped again before the
            // corners are added.
            line.LoadFromPel(Line115({{0, 0, 0, 0}}));
            line.SetnVertex(0);
            // The first corner comes again as the fifth point to close the ring.
            for (const TDPoint& p : {TDPoint{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}, {x, y}})
                line.AddDPoint(p, 1);
            TElemObj areal(R.get(), Full(114));
            areal.AreaAddPl(line);
            areal.ComputeLimits();
            TPlochaRec2 t = NewPlochaRec();
            // The id follows the order of the squares and stays with the record when numbering
            // reorders the list.
            t.PLID_ = list->Count() + 1;
            EXPECT_TRUE(list->AddAreal(t, areal, true, 0));
        }
        R->CreateCentrIdx();
        return list;
    }
    // The record of the areal with the id.
    static TPlochaRec2 Area(TArealObj& P, int32_t id) {
        // The record is returned as a copy, so it shows the area as it was at the call and has to
        // be fetched again after another numbering.
        for (int32_t i = 0; i < P.Count(); ++i)
            if (P.Rec(i)->PLID_ == id)
                return *P.Rec(i);
        ADD_FAILURE() << "no areal " << id;
        return NewPlochaRec();
    }
    // ParPodDil holds the parcel number times 10000 plus the sub-number times 10: 45/2 is 450020,
    // and 450020 / 10000 gives 45.
    static int32_t Pc(const TNParCisRec& cc) { return cc.ParPodDil / 10000; }
    int32_t Number(TArealObj& P, int32_t typCis = 0, TMemRec* konfl = nullptr, TMemRec* mimo = nullptr) {
        bool sel = false;
        return R->CislaPlochN(P, typCis, konfl, mimo, false, sel);
    }
    // Expected positions go through the repository's own conversion, so they carry the same
    // rounding as the stored ones.
    TLPoint Stored(const TDPoint& p) const { return R->TrObj->DP_LP(p); }

    std::unique_ptr<TLyxRepos> R;
    int32_t Files = 0;
};

} // namespace

TEST_F(CislaTest, EqualKnCentroidsInOneArea) {
    Centroid(KnNum(15), {3, 3});
    const int32_t second = Centroid(KnNum(15), {6, 6});
    auto P = Areals(1, {{0, 0, 10}});
    // The result counts centroids, not areas: both lie in the one square.
    EXPECT_EQ(Number(*P), 2);
    const TPlochaRec2 a = Area(*P, 1);
    EXPECT_EQ(+a.nCent, 2);
    EXPECT_EQ(+a.nDupl, 1);
    EXPECT_EQ(+a.CentrElInd, second) << "the last counted centroid wins";
    const TLPoint def = a.DefB, want = Stored({6, 6});
    EXPECT_EQ(def.X, want.X);
    EXPECT_EQ(def.Y, want.Y);
    EXPECT_EQ(Pc(a.Pom1_.ccN), 15);
    ASSERT_NE(static_cast<TPlochyCentrList*>(a.CO), nullptr);
    EXPECT_EQ(a.CO->Count(), 2);
}

TEST_F(CislaTest, ForeignCentroidsOfTheSecondaryPass) {
    Centroid(PkNum(20), {3, 3});  // alone in areal 1
    Centroid(KnNum(21), {23, 3}); // areal 2 has its own number
    const int32_t pk22 = Centroid(PkNum(22), {26, 6});
    auto P = Areals(1, {{0, 0, 10}, {20, 0, 10}});
    // KN centroids come first. A PK number then fills an area that got none, which marks the area
    // with JinCentr; where a KN number is present it only joins the entries, and nCent stays 1.
    Number(*P);
    const TPlochaRec2 alone = Area(*P, 1);
    EXPECT_EQ(+alone.nCent, 1);
    EXPECT_TRUE(bool(alone.JinCentr)) << "the area had no KN centroid";
    EXPECT_EQ(Pc(alone.Pom1_.ccN), 20);
    ASSERT_NE(static_cast<TPlochyCentrList*>(alone.CO), nullptr);
    EXPECT_TRUE(alone.CO->Cia[0].JinCentr);

    const TPlochaRec2 own = Area(*P, 2);
    EXPECT_EQ(+own.nCent, 1);
    EXPECT_FALSE(bool(own.JinCentr));
    EXPECT_EQ(Pc(own.Pom1_.ccN), 21) << "the KN number stays";
    ASSERT_NE(static_cast<TPlochyCentrList*>(own.CO), nullptr);
    ASSERT_EQ(own.CO->Count(), 2);
    for (const TErrCentrDsc& e : own.CO->Cia)
        EXPECT_EQ(bool(e.JinCentr), e.ci.ind == pk22) << "the PK entry is marked foreign";
}

TEST_F(CislaTest, DuplicateTotalsAndMarkerEntries) {
    Centroid(KnNum(123), {5, 5});
    Centroid(KnNum(123), {22, 2});
    Centroid(KnNum(124), {32, 2});
    auto P = Areals(1, {{0, 0, 10}, {20, 0, 5}, {30, 0, 4}, {50, 0, 3}});
    Number(*P);
    // Parcel 123 lies in squares of side 10 and 5, and both get the total 100 + 25 = 125. Parcel
    // 124 has one square of side 4, hence 16.
    EXPECT_NEAR(+Area(*P, 1).P_Dulp, 125, 1e-6);
    EXPECT_NEAR(+Area(*P, 2).P_Dulp, 125, 1e-6);
    EXPECT_NEAR(+Area(*P, 3).P_Dulp, 16, 1e-6) << "a number of one area keeps its own";
    const TPlochaRec2 none = Area(*P, 4);
    EXPECT_EQ(+none.nCent, 0);
    ASSERT_NE(static_cast<TPlochyCentrList*>(none.CO), nullptr);
    ASSERT_EQ(none.CO->Count(), 1);
    // The one entry of an area without a centroid carries this marker in place of an element
    // number.
    EXPECT_EQ(none.CO->Cia[0].ci.ind, -2147483645);
}

TEST_F(CislaTest, ConflictsAndCentroidsOutside) {
    for (const bool struck : {false, true}) {
        NewDrawing();
        const int32_t whole = Centroid(KnNum(45, 0, struck ? 0x80 : 0), {3, 3});
        const int32_t part = Centroid(KnNum(45, 2), {100, 100});
        TextCentroid("ZAHR", {200, 200});
        Centroid(KnNum(46, 0, 0x40), {300, 300});
        auto P = Areals(1, {{0, 0, 10}});
        // A record of konfl holds two positions side by side, the whole number first and its part
        // second, hence the double size.
        TMemRec konfl(2 * sizeof(TCentrPolohaRec), 0, 16), mimo(sizeof(TCentrPolohaRec), 0, 16);
        Number(*P, 0, &konfl, &mimo);
        if (struck) {
            EXPECT_EQ(konfl.Count(), 0) << "a struck-through whole number makes no conflict";
        } else {
            // Parcel 45 beside 45/2 is a conflict, found although 45/2 lies outside the square.
            ASSERT_EQ(konfl.Count(), 1);
            TCentrPolohaRec pair[2];
            std::memcpy(pair, konfl.GetRecPtr(0), sizeof pair);
            EXPECT_EQ(pair[0].ind, whole);
            EXPECT_EQ(pair[1].ind, part);
            EXPECT_EQ(pair[1].ccN.ParPodDil, 450020);
            EXPECT_NEAR(pair[1].XY.X, 100, 1e-6);
        }
        // 45/2 and 46 lie outside; the text-form centroid is not collected.
        ASSERT_EQ(mimo.Count(), 2) << struck;
        std::vector<int32_t> pcs;
        for (int32_t i = 0; i < mimo.Count(); ++i)
            pcs.push_back(Pc(static_cast<TCentrPolohaRec*>(mimo.GetRecPtr(i))->ccN));
        EXPECT_EQ(pcs, (std::vector<int32_t>{45, 46}));
    }
    // Numbering types 1 and 2 collect only in the primary pass and of the flag's kind.
    NewDrawing();
    Centroid(PkNum(47), {300, 300});
    auto P = Areals(1, {{0, 0, 10}});
    TMemRec mimo(sizeof(TCentrPolohaRec), 0, 16);
    Number(*P, 1, nullptr, &mimo);
    EXPECT_EQ(mimo.Count(), 0);
}

TEST_F(CislaTest, NumberingTypes) {
    // Type 1 leaves struck-through numbers uncounted, type 2 framed ones; type 3 restarts the count at a
    // framed centroid on an area with a plain number.
    struct Case {
        int32_t typCis;
        int32_t flags1, flags2;
        int32_t nCent;
        int32_t winner; // 1 or 2: whose number the area keeps
    };
    // Type 0 counts both, and the later one wins. With type 3 a framed second centroid replaces
    // the plain first and the count starts again at 1; a framed first one holds its place against
    // a plain second, and of two plain ones the first stays.
    const Case cases[] = {
        {0, 0, 0x80, 2, 2}, {1, 0, 0x80, 1, 1}, {2, 0, 0x40, 1, 1}, {2, 0x40, 0, 1, 2},
        {3, 0, 0x40, 1, 2}, {3, 0x40, 0, 1, 1}, {3, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // Each case needs an empty drawing, or centroids of earlier cases would lie in the same
        // square.
        NewDrawing();
        const int32_t e1 = Centroid(KnNum(10, 0, c.flags1), {3, 3});
        const int32_t e2 = Centroid(KnNum(10, 0, c.flags2), {6, 6});
        auto P = Areals(5, {{0, 0, 10}});
        Number(*P, c.typCis);
        const TPlochaRec2 a = Area(*P, 1);
        EXPECT_EQ(+a.nCent, c.nCent) << "type " << c.typCis << " flags " << c.flags1 << "/" << c.flags2;
        EXPECT_EQ(+a.CentrElInd, c.winner == 1 ? e1 : e2) << "type " << c.typCis;
    }
}

TEST_F(CislaTest, ParcelDataOfTheDatabase) {
    Centroid(KnNum(30), {3, 3});  // unknown to the database
    Centroid(KnNum(31), {23, 3}); // known, with an ownership sheet
    auto P = Areals(1, {{0, 0, 10}, {20, 0, 10}});
    TFakeParcelDb db;
    // 31 stands between two other parcels: a lookup that took the first or last row would give 290
    // or 400, not 777.
    db.Parcels = {{KnNum(29), 290, 10, 1, 1}, {KnNum(31), 777, 500, 12, 99}, {KnNum(40), 400, 1, 1, 1}};
    R->FKnDbTyp = 3;
    // db is local while R belongs to the fixture and outlives it, so the link is cleared at the
    // end of the test.
    R->AdoLnk = &db;
    Number(*P);
    const TPlochaRec2 unknown = Area(*P, 1);
    EXPECT_EQ(+unknown.nCent, 0);
    EXPECT_EQ(Pc(unknown.Pom1_.ccN), 30) << "the number is stored without counting";
    // -1 marks a value the database did not supply, the same as in the test without a database.
    EXPECT_EQ(+unknown.Pl_Db, -1);
    EXPECT_EQ(+unknown.LvCis, -1);
    const TPlochaRec2 known = Area(*P, 2);
    EXPECT_EQ(+known.nCent, 1);
    EXPECT_EQ(+known.ID_PARx, 777);
    EXPECT_EQ(+known.Pl_Db, 500);
    EXPECT_EQ(+known.LvCis, 12);
    ASSERT_NE(static_cast<TPlochyCentrList*>(known.CO), nullptr);
    EXPECT_EQ(known.CO->Cia[0].PlDb, 500);
    EXPECT_EQ(known.CO->Cia[0].LV, 12);
    EXPECT_GT(db.Disabled, 0);
    EXPECT_EQ(db.Disabled, db.Enabled) << "the controls are enabled again";

    // 5 is neither outcome, so the checks prove that stav is written: 0 for a parcel found, -1 for
    // one that is not.
    int32_t stav = 5;
    EXPECT_EQ(R->GetPar_IDFromMdb(KnNum(31), stav), 777);
    EXPECT_EQ(stav, 0);
    EXPECT_EQ(R->GetPar_IDFromMdb(KnNum(30), stav), 0);
    EXPECT_EQ(stav, -1);
    R->AdoLnk = nullptr;
}

TEST_F(CislaTest, WithoutDatabase) {
    Centroid(KnNum(30), {3, 3});
    auto P = Areals(1, {{0, 0, 10}});
    EXPECT_FALSE(R->Init_eIndPC());
    // Without a database nothing can be unknown, so parcel 30 counts here, unlike in the test
    // above.
    EXPECT_EQ(Number(*P), 1);
    EXPECT_EQ(+Area(*P, 1).nCent, 1);
    EXPECT_EQ(+Area(*P, 1).Pl_Db, -1);
    int32_t stav = 5;
    EXPECT_EQ(R->GetPar_IDFromMdb(KnNum(30), stav), 0);
    EXPECT_EQ(stav, -1);
    TCentrCisloX x;
    // Set again because the call before left -1, which would pass the next check even if stav were
    // not written.
    stav = 5;
    EXPECT_EQ(R->GetPar_IDFromMdb(x, CislaKu, stav), 0);
    EXPECT_EQ(stav, -1);
}

TEST_F(CislaTest, ParcelTableOfTheCentroids) {
    const int32_t a = Centroid(KnNum(31), {3, 3});
    TextCentroid("ZAHR", {5, 5});
    const int32_t b = Centroid(KnNum(12, 0, 0x1000), {6, 6});
    R->CreateCentrIdx();
    EXPECT_FALSE(R->Elt_CentrToMemParQyd()) << "no database kind";
    R->FKnDbTyp = 1;
    ASSERT_TRUE(R->Elt_CentrToMemParQyd());
    ASSERT_EQ(R->MemParQyd->Count(), 2) << "text-form centroids are left out";
    std::map<int32_t, TMemParQydRec> byEl;
    for (int32_t i = 0; i < R->MemParQyd->Count(); ++i) {
        TMemParQydRec q;
        std::memcpy(&q, R->MemParQyd->GetRecPtr(i), sizeof q);
        const int32_t el = q.El_Ind;
        byEl[el] = q;
    }
    // The subscripts below would add an empty record for a missing element, so both are checked to
    // be there first.
    ASSERT_EQ(byEl.count(a) + byEl.count(b), 2u);
    // Rows are numbered from 1 in the order the centroids were added, not by parcel: 31 comes
    // before 12, and the text centroid between them uses up no number.
    EXPECT_EQ(+byEl[a].QYD_ID, 1);
    EXPECT_EQ(+byEl[b].QYD_ID, 2);
    EXPECT_EQ(+byEl[b].ccV.SK12, 2);
    EXPECT_EQ(+byEl[a].LV, -1);
    EXPECT_EQ(+byEl[a].TEL_ID, -1);
    EXPECT_EQ(+Load(*R, a).ElIdx.eInd, 1) << "the entry is numbered by the table";
    EXPECT_EQ(+Load(*R, b).ElIdx.eInd, 2);
}

TEST_F(CislaTest, GeometricPlanNumberingOrdersTheAreas) {
    Centroid(KnNum(7), {3, 3});
    Centroid(KnNum(3, 0, 0x80), {24, 4}); // struck through: not taken by type 1
    Centroid(KnNum(3), {26, 6});
    auto P = Areals(1, {{0, 0, 10}, {20, 0, 10}, {40, 0, 10}});
    TFakeParcelDb db;
    R->AdoLnk = &db;
    // Parcel 7 and the plain 3 are taken, the struck-through 3 is not. The list is then sorted by
    // parcel number, with the area that has no centroid last.
    EXPECT_EQ(R->CislaPlochGP(*P, 1, false), 2);
    EXPECT_EQ(db.Disabled, 1);
    EXPECT_EQ(db.Enabled, 1);
    ASSERT_EQ(P->Count(), 3);
    EXPECT_EQ(Pc(P->Rec(0)->Pom1_.ccN), 3) << "ordered by number";
    EXPECT_EQ(+P->Rec(0)->nCent, 1);
    EXPECT_EQ(Pc(P->Rec(1)->Pom1_.ccN), 7);
    EXPECT_EQ(+P->Rec(2)->nCent, 0);
    R->AdoLnk = nullptr;

    auto Q = Areals(1, {{0, 0, 10}, {20, 0, 10}});
    // Parcel 7 and both centroids of 3 make up the result. CislaPloch stores the number but leaves
    // nCent at 0, whereas the areas numbered by CislaPlochGP above have a count.
    EXPECT_EQ(R->CislaPloch(*Q, 9, false, false), 3) << "any other type takes every centroid";
    EXPECT_EQ(Area(*Q, 2).nCent, 0);
    EXPECT_EQ(Pc(Area(*Q, 2).Pom1_.ccN), 3);
}

TEST_F(CislaTest, SelectionByParcelNumber) {
    Centroid(KnNum(15), {3, 3});
    Centroid(KnNum(15), {6, 6});
    Centroid(KnNum(16), {9, 9});
    // No areas are built in this test, so the index has to be made by hand.
    R->CreateCentrIdx();
    TCentrIndex2 key;
    key.ccN = KnNum(15);
    // The result counts centroids whose state changes, so selecting again gives 0 and unselecting
    // gives 2.
    EXPECT_EQ(R->SelParCis(key, elSelect), 2);
    EXPECT_EQ(R->SelObjCount(), 2);
    EXPECT_EQ(R->SelParCis(key, elSelect), 0) << "already selected";
    EXPECT_EQ(R->SelParCis(key, elUnSelect), 2);
    key.ccN = KnNum(99);
    EXPECT_EQ(R->SelParCis(key, elSelect), 0);
}

TEST_F(CislaTest, CentroidFlagsAndTerritories) {
    Centroid(KnNum(15), {3, 3});
    // The second argument, the territory, is 0 here and not CislaKu; bezKu counts such centroids.
    Centroid(MakeNParCis(0, 0, 0, 0, 0, 0, 16, 2), {6, 6});
    int32_t bezKu = -1;
    R->TestCentrFlag(bezKu);
    EXPECT_EQ(bezKu, 1);
    EXPECT_EQ(R->CentrId->Count(), 2) << "the index is rebuilt";
}

TEST_F(CislaTest, CultureSymbolsOfNumberedAreas) {
    // Replaces the drawing from SetUp, because the symbols need features 5 and 6 in the catalogue.
    R = TLyxRepos::Create(
        Write("k.QYD2",
              DrawingOf({CatalogueRecordOf({Feature(5, Fea_Point, "Orná"), Feature(6, Fea_Point, "Les")})})),
        omExcl);
    auto symbol = [&](uint16_t idf, const TDPoint& p, bool cancelled) {
        TElemObj sym(R.get(), Full(113));
        sym.LoadFromPel(SymbolRecord113());
        sym.SetIdfEl(idf);
        sym.SetXYD(p);
        sym.SetElZrusVFK(cancelled);
        // The limits follow from the position, so they are computed after it is set.
        sym.ComputeLimits();
        return R->AddObj(sym);
    };
    Centroid(KnNum(15), {5, 5});
    const int32_t s1 = symbol(5, {2, 2}, false);
    symbol(6, {3, 3}, false);  // not a feature of the table
    symbol(5, {23, 3}, false); // in an area without centroid
    symbol(5, {7, 7}, true);   // to be cancelled in the exchange file
    // With 99 the cancelled symbol is left out and only s1 remains; with -1 both symbols of
    // feature 5 in the first area count.
    for (const int32_t selTyp : {-1, 99}) {
        auto P = Areals(1, {{0, 0, 10}, {20, 0, 10}});
        // Numbering has to come first: a symbol counts only in an area with a centroid, hence the
        // 0 for the second area.
        Number(*P);
        std::vector<TCentrKutlRec0> table(1);
        table[0].IDF = 5;
        // A count left in the table is not added to: the result is 1 or 2, not 8 or 9.
        table[0].Count = 7;
        R->KulturyGP(table, *P, selTyp);
        const int32_t want = selTyp == 99 ? 1 : 2;
        EXPECT_EQ(+Area(*P, 1).nKult, want) << selTyp;
        EXPECT_EQ(+Area(*P, 2).nKult, 0) << selTyp;
        EXPECT_EQ(+table[0].Count, want) << "the table's count starts again";
        ASSERT_EQ(P->Kultury->Count(), want);
        // GetPlorKult puts its answer into P->KRec, here the first culture of area 1.
        P->GetPlorKult(Area(*P, 1), 0);
        EXPECT_EQ(+P->KRec.PLID_, 1);
        if (selTyp == 99) {
            EXPECT_EQ(+P->KRec.ElInd, s1);
        }
    }
}

TEST_F(CislaTest, ControlsComeBackAfterAFailure) {
    class TFailingDb : public TFakeParcelDb {
    public:
        // The throw comes in the middle of numbering, at a point where the controls are already
        // disabled.
        bool GetSelWorkPar(TMemParQydRec&) override { throw std::runtime_error("spojení přerušeno"); }
    } db;
    Centroid(KnNum(31), {3, 3});
    auto P = Areals(1, {{0, 0, 10}});
    R->FKnDbTyp = 3;
    R->AdoLnk = &db;
    // The exception leaves the numbering with its text unchanged, and the one disabling is still
    // matched by one enabling.
    EXPECT_EQ(ErrorText([&] { Number(*P); }), "spojení přerušeno");
    EXPECT_EQ(db.Disabled, 1);
    EXPECT_EQ(db.Enabled, 1);
    R->AdoLnk = nullptr;
    // Starts as true to show that the call sets it to false even when it has nothing to number.
    bool sel = true;
    EXPECT_EQ(R->CislaPlochProj(*P, nullptr, nullptr, nullptr, false, sel), 0) << "no project given";
    EXPECT_FALSE(sel);
}
