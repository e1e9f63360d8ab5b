/*
 * Checks which changes of the active feature are announced to the main window, and the results of
 * some small helper functions. The fixture registers a handler on the message bus as main window
 * and counts matching messages; Count then compares the number before and after one change. The
 * setters work on the one ActFeat of the repository, so a table row depends on the rows before it.
 */
#include "store/DWorkObj_ActFeat.h"

#include "display/DGBroker_Blizke.h"
#include "platform/Messages.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_WorkSour.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// A main window that counts the announcements of the active feature.
class ActFeatTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MessageBus().Reset();
        // Only message 1244 with both parameters zero counts. LParam must hold exactly an int64_t,
        // as any_cast throws for another type.
        const auto id = platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == 1244 && m.WParam == 0 && std::any_cast<int64_t>(m.LParam) == 0)
                ++Announced;
        });
        platform::MessageBus().SetMainWindow(id);
    }
    // The handler captures this, so it has to leave the bus before the fixture is destroyed.
    void TearDown() override { platform::MessageBus().Reset(); }

    // How many announcements the change made before it returned.
    int Count(const std::function<void(TActFeature&)>& change) {
        const int before = Announced;
        change(*repos.ActFeat);
        return Announced - before;
    }

    TTestRepos repos;
    int Announced = 0;
};

} // namespace

TEST_F(ActFeatTest, StartValues) {
    const TActFeature& a = *repos.ActFeat;
    EXPECT_EQ(a.FOwn, &repos);
    EXPECT_EQ(a.ELVL(), 1);
    EXPECT_EQ(a.EPenC(), 15);
    EXPECT_EQ(a.EBruS(), 1);
    EXPECT_EQ(a.Fea.KrAtr, 1);
    EXPECT_EQ(a.EIDF(), 0);
    EXPECT_EQ(a.LAtr().G(), 0u);
    EXPECT_EQ(a.ActScale(), 1.0);
    EXPECT_EQ(a.FActScaleX, 1.0);
    EXPECT_EQ(a.LineColor(), 15);
    EXPECT_EQ(a.TextColor(), 15);
}

TEST_F(ActFeatTest, Announcements) {
    TDispHdr dh;
    dh.PenC = 15;
    dh.BruS = 1;
    TLineAtr atr;
    // The high byte is LPenW and the low byte LPenS, so this sets 3 and 2. Setting LPenW to 3
    // afterwards is no change, and LPenS 9 leaves LPenW at 3.
    atr.stc = 0x0302;
    struct Case {
        const char* name;
        std::function<void(TActFeature&)> change;
        int expected;
    };
    // Most single-value setters announce only a real change, but SetDhdr and SetActFea announce
    // equal values too, and SetELVL and the two colour setters stay silent. NaN differs from
    // itself, so setting it again counts as a change.
    const Case cases[] = {
        {"EIDF unchanged", [](TActFeature& a) { a.SetEIDF(0); }, 0},
        {"EIDF", [](TActFeature& a) { a.SetEIDF(5); }, 1},
        {"Dhdr unchanged", [&](TActFeature& a) { a.SetDhdr(dh); }, 1},
        {"ActFea unchanged", [](TActFeature& a) { a.SetActFea(a.ActFea()); }, 1},
        {"ELVL", [](TActFeature& a) { a.SetELVL(7); }, 0},
        {"EPenS", [](TActFeature& a) { a.SetEPenS(2); }, 1},
        {"EPenS unchanged", [](TActFeature& a) { a.SetEPenS(2); }, 0},
        {"LAtr", [&](TActFeature& a) { a.SetLAtr(atr); }, 1},
        {"LPenW unchanged", [](TActFeature& a) { a.SetLPenW(3); }, 0},
        {"LPenS", [](TActFeature& a) { a.SetLPenS(9); }, 1},
        {"ActUhel unchanged", [](TActFeature& a) { a.SetActUhel(0); }, 0},
        {"ActUhel NaN", [](TActFeature& a) { a.SetActUhel(std::nan("")); }, 1},
        {"ActUhel NaN again", [](TActFeature& a) { a.SetActUhel(std::nan("")); }, 1},
        {"LineColor", [](TActFeature& a) { a.SetLineColor(3); }, 0},
        {"TextColor", [](TActFeature& a) { a.SetTextColor(3); }, 0},
        {"JenNacrt", [](TActFeature& a) { a.SetJenNacrt(true); }, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Count(c.change), c.expected) << c.name;
    EXPECT_EQ(repos.ActFeat->LPenS(), 9);
    EXPECT_EQ(repos.ActFeat->LPenW(), 3);
    EXPECT_EQ(repos.ActFeat->ELVL(), 7);
}

TEST_F(ActFeatTest, ScaleAndStopUpdate) {
    TActFeature& a = *repos.ActFeat;
    // Y already has the new value while X is still 1, so SetActScale must look at both before it
    // treats the call as no change.
    a.FActScaleY = 2;
    EXPECT_EQ(Count([](TActFeature& f) { f.SetActScale(2); }), 1);
    EXPECT_EQ(a.FActScaleX, 2.0);
    EXPECT_EQ(a.FActScaleY, 2.0);
    EXPECT_EQ(Count([](TActFeature& f) { f.SetActScale(2); }), 0);

    // While StopUpdate is set the values are still taken but not announced, and nothing is made up
    // for later.
    a.StopUpdate = true;
    EXPECT_EQ(Count([](TActFeature& f) {
                  f.SetEIDF(9);
                  f.SetDhdr(TDispHdr{});
                  f.SetActScale(3);
                  f.SetJenNacrt(true);
              }),
              0);
    EXPECT_EQ(a.EIDF(), 9);
    EXPECT_EQ(Count([](TActFeature& f) { f.StopUpdate = false; }), 0) << "clearing it announces nothing";
}

TEST(DWorkObjHelpers, SmallOperations) {
    EXPECT_EQ(ToTypElem(2, 115), 0x0273);
    // X decides first and Y counts only when X agrees within the tolerance: 0 against 0.01 gives
    // -1 although Y is larger. With NaN neither side is smaller, which gives 0.
    EXPECT_EQ(CompDPointTol({0, 0}, {0.003, 0}, 0.005), 0);
    EXPECT_EQ(CompDPointTol({0, 1}, {0.01, 0}, 0.005), -1);
    EXPECT_EQ(CompDPointTol({0.01, 0}, {0, 1}, 0.005), 1);
    EXPECT_EQ(CompDPointTol({0, 1}, {0, 0}, 0.005), 1);
    EXPECT_EQ(CompDPointTol({std::nan(""), 0}, {0, 0}, 0.005), 0);
    for (uint32_t s : {101u, 102u, 107u, 110u, 1101u, 2006u, 2101u})
        EXPECT_TRUE(JeZnackaBodPole(s)) << s;
    EXPECT_FALSE(JeZnackaBodPole(103));
    EXPECT_EQ(ZnKultToDruhPoz(309), 0);
    EXPECT_EQ(ZnKultToDruhPoz(316), 14);

    struct Case {
        int8_t ko;
        int8_t expected;
    };
    // -2 and -5 become 8 and 5, ten more; 3 becomes 8 and 6 stays. The call also clears the two
    // top bits of StatV.
    for (const Case c : {Case{-2, 8}, Case{-5, 5}, Case{3, 8}, Case{6, 6}}) {
        TSelObjVert_2 v;
        v.StatV = 0xFFFF;
        v.exN.KK = {c.ko, 3};
        v.XYpol = {1, 2};
        v.Zpol = 5;
        ClearSelVertPol(v);
        EXPECT_EQ(v.exN.KK.K_O, c.expected) << int(c.ko);
        EXPECT_EQ(v.exN.KK.K_P, 0);
        EXPECT_EQ(v.StatV, 0x3FFF);
        EXPECT_TRUE(IsUndefDPoint(v.XYpol));
        EXPECT_EQ(v.Zpol, UndefCoord);
    }

    TWorkSourRec2 a, b;
    // 10012 and 12 are equal modulo 10000, so points 7 and 8 decide. The differing first
    // arguments, 1 and 2, have no influence, as the second comparison gives 0.
    a.exN.cbN.SetC12(MakeCisloBoduM2(1, 10012, 5, 7, 0));
    b.exN.cbN.SetC12(MakeCisloBoduM2(2, 12, 5, 8, 0));
    EXPECT_EQ(CompCb3Rec(&a, &b), -1) << "territory parts compared modulo 10000, then the point";
    b.exN.cbN.SetC12(MakeCisloBoduM2(2, 12, 5, 7, 0));
    EXPECT_EQ(CompCb3Rec(&a, &b), 0);
}
