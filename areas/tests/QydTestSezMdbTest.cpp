#include "areas/QydTestSezMdb.h"
#include "areas/tests/SezBody.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tarvo;
using namespace tarvo::test;

namespace {

class QydTestSezMdb : public ListDrawingTest {
protected:
    void SetUp() override {
        ListDrawingTest::SetUp();
        G = OpenListDrawing("d/p.QYD2");
        ASSERT_TRUE(G && G->Repos() && G->Repos()->XSezObj);
        R = G->Repos();
        R->FKnDbTyp = 3;
        R->AdoLnk = &Mdb;
    }
    void TearDown() override {
        if (R)
            R->AdoLnk = nullptr;
        G.reset();
        WorkGdsTest::TearDown();
    }
    // A list point, and the database's point of its number, of the same values unless changed by the caller.
    TVfkSezRecN& Bod(uint16_t bo, TDPoint xy, TDPoint pol, uint16_t stat = 6) {
        PridejBod(*R, bo, xy, pol, {3, 3});
        if (stat != 6) {
            EXPECT_TRUE(R->XSezObj->GetBod(R->ToCislo(CisloBodu(bo))));
            TDSezRec_2 b = R->XSezObj->XYZData()->ActBod->FBod();
            b.BStatS = stat;
            R->XSezObj->RewriteBod(b, nullptr);
        }
        TVfkSezRecN& m = Mdb.Body.emplace_back();
        m.cbN = R->ToCislo(CisloBodu(bo));
        m.XYL = R->TrObj->DP_LP(xy);
        m.XYLpol = JeDefBod(pol) ? R->TrObj->DP_LP(pol) : UndefLPoint;
        m.KK = {3, 3};
        return m;
    }
    uint16_t Stav(uint16_t bo) {
        EXPECT_TRUE(R->XSezObj->GetBod(R->ToCislo(CisloBodu(bo))));
        return R->XSezObj->XYZData()->ActBod->FBod().BStatS;
    }

    std::unique_ptr<TGdsPoly> G;
    TAbstractRepos* R = nullptr;
    TMdbBody Mdb;
};

} // namespace

// The points of the new data state that the drawing's own database gives are marked so in its list (0x0200)
// when the drawing is opened for editing; the others stay as they are.
TEST_F(QydTestSezMdb, TheNewStatePointsOfTheDrawingsOwnDatabaseAreMarked) {
    constexpr uint16_t stav1 = 0x0200;
    Bod(1, {100, 200}, UndefDPoint).StatS |= stav1;
    Bod(2, {110, 200}, UndefDPoint);
    R->DoplnXYStavDat();
    EXPECT_EQ(Stav(1) & stav1, stav1);
    EXPECT_EQ(Stav(2) & stav1, 0);
}

// Each list point against the database's point of its number: only differing ones are rows, with the
// database's values and the mark of what differs.
TEST_F(QydTestSezMdb, PointsThatDifferAreRowsWithTheMarkOfWhatDiffers) {
    Bod(1, {100, 200}, {100.5, 200.5});                      // all six agree
    Bod(2, {110, 200}, {110.5, 200.5}).XYLpol.X += 7;        // the position's X
    Bod(3, {120, 200}, {120.5, 200.5}).XYLpol = UndefLPoint; // the database has no position
    Bod(4, {130, 200}, UndefDPoint).KK = {-1, 0};            // both codes
    TQydTestSezMdb t(*R);
    t.TestMdb();
    ASSERT_EQ(t.Radky().size(), 3u);
    // The marks compare the stored coordinates by name; the values are the database's, in the world.
    struct {
        const char* rozdil;
        bool pol;
        const char* kkO;
    } const cases[] = {{"----5-", true, "3"}, {"---45-", false, "3"}, {"--3--6", false, "-"}};
    for (size_t i = 0; i < 3; ++i) {
        const TSezMdbRadek& r = t.Radky()[i];
        EXPECT_EQ(r.ROZDIL, cases[i].rozdil) << i;
        EXPECT_EQ(r.Y_POL.empty(), !cases[i].pol) << i;
        EXPECT_EQ(r.Y_POL.empty(), r.X_POL.empty()) << i;
        EXPECT_EQ(r.KK_O, cases[i].kkO) << i;
        EXPECT_EQ(r.CISLO_BODU, R->XSezObj->TiskCisBod(R->ToCislo(CisloBodu(uint16_t(i + 2))))) << i;
    }
    EXPECT_EQ(t.Radky()[0].Y_OBR, "200.00");
    EXPECT_EQ(t.Radky()[0].X_OBR, "110.00");
    EXPECT_EQ(t.Caption(), "4/4 Seznam/Mdb bodů  4 nalezeno v MDB 3 neshoda");
}

// A list point the database lacks loses its marks of a VFK point and of the future state; one without them
// is not touched. A second run changes nothing.
TEST_F(QydTestSezMdb, PointsTheDatabaseLacksLoseTheirVfkMarks) {
    Bod(1, {100, 200}, UndefDPoint);
    Bod(2, {110, 200}, UndefDPoint, 6 | StatZVfk | StatBudouci);
    Bod(3, {120, 200}, UndefDPoint, 6);
    Mdb.Body.resize(1);
    TQydTestSezMdb t(*R);
    t.TestMdb();
    EXPECT_EQ(Stav(2), 6);
    EXPECT_EQ(Stav(3), 6);
    EXPECT_TRUE(t.Radky().empty());
    EXPECT_EQ(t.Caption(), "3/1 Seznam/Mdb bodů  1 nalezeno v MDB 0 neshoda");
    Mdb.Body.clear();
    t.TestMdb();
    EXPECT_EQ(t.nSez, 1) << "shown again only";
}

// A number the database holds in the future state too is compared with its present point, whichever comes
// first.
TEST_F(QydTestSezMdb, ANumberInTwoDataStatesIsTakenInThePresentOne) {
    const TVfkSezRecN pritomny = Bod(1, {100, 200}, UndefDPoint);
    for (const bool budouciPrvni : {true, false}) {
        TVfkSezRecN budouci = pritomny;
        budouci.StatS |= StatBudouci;
        budouci.XYL.X += 50;
        Mdb.Body = budouciPrvni ? std::vector<TVfkSezRecN>{budouci, pritomny}
                                : std::vector<TVfkSezRecN>{pritomny, budouci};
        TQydTestSezMdb t(*R);
        t.TestMdb();
        EXPECT_TRUE(t.Radky().empty()) << budouciPrvni;
        EXPECT_EQ(t.nSez, 1) << budouciPrvni;
    }
}

TEST_F(QydTestSezMdb, WithoutTheDatabaseOrItsPointsNothingIsCompared) {
    const auto chyba = [&] {
        try {
            TQydTestSezMdb(*R).TestMdb();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(chyba(), "Připojena databáze MDB neobsahuje žádné body");
    R->FKnDbTyp = 0;
    EXPECT_EQ(chyba(), "Není připojena databáze MDB");
}
