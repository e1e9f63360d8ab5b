#include "areas/QydTestSez.h"
#include "areas/tests/AreaDrawing.h"
#include "foundation/DStream_TxFile.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/tests/ReposFixture.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr double U = UndefCoord;

class QydTestSez : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        const std::vector<TFeatureRec> fea = {Feature(1, Fea_Line, "Hranice", 1, 0x0001)};
        Catalogue(fea);
        G = Open(WriteBytes("d/p.QYD2", TwoSquaresDrawingOf(fea)), otEdit);
        ASSERT_TRUE(G && G->Repos() && G->Repos()->XSezObj);
        R = G->Repos();
        ASSERT_GT(R->RepXY_2(), ss_qyd);
    }
    void TearDown() override {
        G.reset();
        WorkGdsTest::TearDown();
    }
    static TCisloBoduK Cb(uint16_t bo) { return MakeCisloBoduM2(-1, 1230, 5, bo, 0); }
    void Bod(uint16_t bo, TDPoint xy, TDPoint pol, TKK2Rec kk, double z = 0, double zpol = U,
             uint16_t s1 = 0) {
        TDSezRec_2 b;
        InitBodrs(b);
        b.CbN = R->ToCislo(Cb(bo));
        b.XY = xy;
        b.Z = z;
        b.XYpol = pol;
        b.Zpol = zpol;
        b.KK = kk;
        b.BStatS = 6;
        b.BStatS1 = s1;
        ASSERT_GE(R->XSezObj->AddBod(b), 0);
    }
    TDSezRec_2 Nacti(uint16_t bo) {
        EXPECT_TRUE(R->XSezObj->GetBod(R->ToCislo(Cb(bo)))) << bo;
        return R->XSezObj->XYZData()->ActBod->FBod();
    }

    std::unique_ptr<TGdsPoly> G;
    TAbstractRepos* R = nullptr;
};

} // namespace

// Quality codes and positions made consistent, each rule on its own point.
TEST_F(QydTestSez, TheListNormalisationMakesCodesAndPositionsConsistent) {
    R->XSezObj->SetiTpObr(3); // an accurate default gives way to 8
    const TDPoint a{1000, 650000}, b{1000, 2000};
    struct Case {
        uint16_t bo;
        TDPoint xy, pol;
        TKK2Rec kk;
        double z, zpol;
        uint16_t s1;
        TKK2Rec kkPo;
        bool polDef;
        double zpolPo;
        uint16_t s1Po;
    } cases[] = {
        // A zero instead of the position of a point far from the axis.
        {1, a, {1000, 0}, {3, 3}, 0, 0, 0xC000, {8, 0}, false, U, 0},
        {2, a, {1000, 0}, {-5, 3}, 0, 0, 0x8000, {5, 0}, false, U, 0},
        // An accurate image without position becomes the position.
        {3, b, {U, U}, {3, 0}, 0, U, 0, {-8, 3}, true, U, 0x8000},
        {4, b, {U, U}, {-2, 0}, 12.5, U, 0, {-8, 2}, true, 12.5, 0x8000},
        // An accurate image with a position of its own.
        {5, b, {1001, 2001}, {3, 0}, 0, 0, 0x8000, {8, -3}, true, U, 0x8000},
        {6, b, {1001, 2001}, {-3, 0}, 0, 0, 0x8000, {-8, 3}, true, U, 0x8000},
        {7, b, {1001, 2001}, {2, 5}, 7, 3, 0x8000, {-8, 3}, true, 7, 0x8000},
        {8, b, {1001, 2001}, {2, -2}, 7, 3, 0x8000, {-8, -2}, true, 7, 0x8000},
        // An inaccurate image without position, and with one.
        {9, b, {U, U}, {-6, 2}, 0, 3, 0xC000, {6, 0}, false, U, 0},
        {10, b, {1001, 2001}, {5, 0}, 4, 0, 0, {5, -3}, true, 4, 0x8000},
    };
    for (const Case& c : cases)
        Bod(c.bo, c.xy, c.pol, c.kk, c.z, c.zpol, c.s1);
    EXPECT_TRUE(NormalizujSeznam(*R->XSezObj).empty());
    for (const Case& c : cases) {
        const TDSezRec_2 p = Nacti(c.bo);
        EXPECT_EQ(int(p.KK.K_O), c.kkPo.K_O) << c.bo;
        EXPECT_EQ(int(p.KK.K_P), c.kkPo.K_P) << c.bo;
        EXPECT_EQ(JeDefBod(p.XYpol), c.polDef) << c.bo;
        if (c.polDef && c.pol.Y == U) {
            EXPECT_TRUE(EqualDPoint(p.XYpol, c.xy)) << c.bo;
        }
        EXPECT_EQ(double(p.Zpol), c.zpolPo) << c.bo;
        EXPECT_EQ(uint16_t(p.BStatS1), c.s1Po) << c.bo;
    }
    EXPECT_TRUE(R->XSezObj->EnableCtrl()) << "change notification back on";
}

// Points whose image and position lie more than 15 m apart go into the file beside the drawing.
TEST_F(QydTestSez, PointsMoreThan15mApartAreWrittenBesideTheDrawing) {
    const TDPoint b{1000, 2000};
    const std::string file = Path("d/p_ErrObrPol.txt");
    // 15.00 m apart is not reported: no file written, no message.
    Bod(2, b, {1015, 2000}, {5, -3});
    NormalizujSeznamKresby(*R);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(Dialogs.Messages.empty());

    Bod(1, b, {1015.01, 2000}, {5, -3});
    Bod(3, b, {1000, 2020}, {5, -3});
    NormalizujSeznamKresby(*R);
    const std::string expected = R->XSezObj->TiskCisBod(R->ToCislo(Cb(1))) + " obraz_poloha=15.01 m\r\n" +
                                 R->XSezObj->TiskCisBod(R->ToCislo(Cb(3))) + " obraz_poloha=20.00 m\r\n";
    EXPECT_EQ(TTestDir::Read(file), expected);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0],
              "Body s rozdílem obraz_poloha větším než 15 m\nbyly zapsány do souboru\n" + file);
}
