#include "areas/NahrBlizke.h"
#include "areas/tests/SezBody.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Repos.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// The drawing of a boundary and a text feature, and a second drawing whose list is the second list.
class NahrBlizke : public ListDrawingTest {
protected:
    void SetUp() override {
        ListDrawingTest::SetUp();
        const std::vector<TFeatureRec> fea = {Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                              Feature(2, Fea_Text, "Popis", 1, 0)};
        G = OpenListDrawing("d/p.QYD2", fea);
        Druhy = OpenListDrawing("d/druhy.QYD2", fea);
        ASSERT_TRUE(G && Druhy);
        R = G->Repos();
    }
    void TearDown() override {
        G.reset();
        Druhy.reset();
        ListDrawingTest::TearDown();
    }
    // A line of the feature from a to a point 50 m away; its element number.
    int32_t Linie(TDPoint a, uint16_t idf = 1) {
        const TStatBits noSez(R->FStat, rsNoSez);
        TElemObj el(R, ToTypElem(2, 115));
        el.LoadFromPel(Line115({{0, 0, 0, 0}}));
        el.SetnVertex(0);
        el.AddDPoint(a, 1);
        el.AddDPoint(TDPoint{a.X + 50, a.Y}, 1);
        el.SetIdfEl(idf);
        el.ComputeLimits();
        return R->AddObj(el);
    }
    TDPoint Zacatek(int32_t line) {
        EXPECT_TRUE(R->GotoObj_(R->x_St, line));
        return R->x_St.ActObj->GetXY(0);
    }
    bool MaBod(uint16_t bo, TDPoint* xy = nullptr) {
        if (!R->XSezObj->GetBod(R->ToCislo(CisloBodu(bo))))
            return false;
        if (xy)
            *xy = R->XSezObj->XYZData()->ActBod->FBod().XY;
        return true;
    }
    std::unique_ptr<TGdsPoly> G, Druhy;
    TAbstractRepos* R = nullptr;
};

} // namespace

// Each case at a place of its own: what the vertex at the place becomes and what the own list gets.
TEST_F(NahrBlizke, AVertexMovesOntoTheOnlyNearPointOfTheSecondList) {
    TAbstractRepos& d = *Druhy->Repos();
    // Two points of the second list near: the vertex stays.
    const TDPoint dva{100, 100};
    PridejBod(d, 11, {dva.X + 0.1, dva.Y});
    PridejBod(d, 12, {dva.X, dva.Y + 0.2});
    const int32_t lDva = Linie(dva);
    // The own list's point of the number at the vertex (within 5 mm; drawing and list keep centimetres): the
    // vertex stays on it, the list as it was.
    const TDPoint blizko{200, 100};
    PridejBod(*R, 21, blizko);
    PridejBod(d, 21, {blizko.X + 0.2, blizko.Y});
    const int32_t lBlizko = Linie(blizko);
    // The number is used 5 m away in the own list: a copy under a new substitute number.
    const TDPoint jinde{300, 100};
    PridejBod(*R, 31, {jinde.X + 5, jinde.Y});
    PridejBod(d, 31, {jinde.X + 0.1, jinde.Y});
    const int32_t lJinde = Linie(jinde);
    // A number the own list lacks: the point taken under it.
    const TDPoint novy{400, 100};
    PridejBod(d, 41, {novy.X, novy.Y + 0.25});
    const int32_t lNovy = Linie(novy);
    // A line of the text feature is not touched.
    const TDPoint text{500, 100};
    PridejBod(d, 51, {text.X + 0.1, text.Y});
    const int32_t lText = Linie(text, 2);
    const int32_t pred = R->XSezObj->GetCount();

    EXPECT_EQ(NahradBlizke(*R, *d.XSezObj), 2) << "the vertex already on its own point does not move";
    EXPECT_TRUE(EqualDPoint(Zacatek(lDva), dva));
    EXPECT_LT(DistDP(Zacatek(lBlizko), blizko), 1e-6);
    EXPECT_LT(DistDP(Zacatek(lJinde), {jinde.X + 0.1, jinde.Y}), 1e-6);
    EXPECT_LT(DistDP(Zacatek(lNovy), {novy.X, novy.Y + 0.25}), 1e-6);
    EXPECT_TRUE(EqualDPoint(Zacatek(lText), text));
    EXPECT_EQ(R->XSezObj->GetCount(), pred + 2) << "the copy and the new number";
    TDPoint xy;
    ASSERT_TRUE(MaBod(31, &xy));
    EXPECT_TRUE(EqualDPoint(xy, {jinde.X + 5, jinde.Y})) << "the own point of the number stays";
    ASSERT_TRUE(MaBod(41, &xy));
    EXPECT_TRUE(EqualDPoint(xy, {novy.X, novy.Y + 0.25}));
    EXPECT_FALSE(MaBod(11));
    ASSERT_TRUE(MaBod(21, &xy));
    EXPECT_LT(DistDP(xy, blizko), 1e-6) << "the own point stays";
}

// A closed line: its first and last vertex take the one found point, which the own list gets once.
TEST_F(NahrBlizke, AClosedLineTakesTheFoundPointOnce) {
    TAbstractRepos& d = *Druhy->Repos();
    const TDPoint a{100, 100};
    PridejBod(d, 61, {a.X + 0.1, a.Y});
    {
        const TStatBits noSez(R->FStat, rsNoSez);
        TElemObj el(R, ToTypElem(2, 115));
        el.LoadFromPel(Line115({{0, 0, 0, 0}}));
        el.SetnVertex(0);
        for (const TDPoint p : {a, TDPoint{a.X + 20, a.Y}, TDPoint{a.X + 20, a.Y + 20}, a})
            el.AddDPoint(p, 1);
        el.SetIdfEl(1);
        el.ComputeLimits();
        ASSERT_GT(R->AddObj(el), 0);
    }
    const int32_t pred = R->XSezObj->GetCount();
    EXPECT_EQ(NahradBlizke(*R, *d.XSezObj), 2);
    EXPECT_EQ(R->XSezObj->GetCount(), pred + 1);
    EXPECT_TRUE(MaBod(61));
}
