#include "workdrawing/tests/QydBuilder.h"

#include "store/DWorkObj.h"
#include "store/DWorkObj_Dim.h"
#include "workdrawing/DWorkGds_Msg.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo::test {
namespace {

// A 15-digit drawing at 1:1000 with a boundary feature that carries loops (mask bit 7), one that does
// not, the loop "2.18", a symbol feature and the soil-quality texts "Kód BPEJ".
class WorkGdsHromadTest : public WorkGdsQy15Test {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        TFeatureRec dim = Feature(6, 2, "Oměrka", 0, 2), landUse = Feature(4, 1, "3.01", 0, 301);
        landUse.KrAtr = 0x8001; // sketch only, without point numbers
        dim.MskK.M = 200 | (300u << 16);
        dim.StatX = 0x80; // no sketch-only bit: that is the catalogue's flags word

        OpenQy15("H.QY15", {Feature(1, 2, "Mez", 1, 0x80), Feature(2, 2, "Hranice", 1), Feature(3, 1, "2.18", 0, 218),
                            landUse, Feature(5, 3, "Kód BPEJ"), dim});
        R().SetDrawScale(1000);
    }
    // The symbols of the feature as their points, sorted.
    std::vector<TDPoint> Symbols(uint16_t idf) {
        std::vector<TDPoint> out;
        R().StartObjInKatTyp(NoLimits(), true, R().wSt, ElemTypes({113, 120}), Levels1To127());
        while (R().NextObjektRO(R().wSt))
            if (R().wSt.ActObj->IdfEl() == idf) {
                const TDPoint p = R().wSt.ActObj->XYD();
                out.push_back({std::round(p.X * 100) / 100, std::round(p.Y * 100) / 100});
            }
        std::sort(out.begin(), out.end(),
                  [](const TDPoint& a, const TDPoint& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
        return out;
    }
    // A parcel-number label turned by rot, with an arrow when asked.
    int32_t AddCentroid(const TDPoint& at, double rot, bool arrow = false) {
        TBuf b = Head(122, 3, 1, 0, EmptyLim, 44, 0, 0, 7);
        b.resize(40 + 44);
        auto c = TElemObj::CreateFromPel(&R(), b);
        c->SetXYD(at);
        c->SetRotat(rot);
        TParCisVFKA v = MakeParCisVfkA(0, 700001, 0, 0, 0, 0, 10, 2);
        v.Cflag4 |= arrow ? 0x20 : 0;
        c->SetNParCisVfk(v);
        c->ComputeLimits();
        return R().AddObj(*c);
    }
    void Select(int32_t n) { ASSERT_TRUE(G->SetSelectionInd(n, elSelect)); }
};

TEST_F(WorkGdsHromadTest, LoopsFollowTheLengthsOfTheBoundarySegments) {
    // 1:1000: a loop on every segment over 100 m, and on one over 5 m once more than 200 m went by.
    AddLine({{0, 0}, {150, 0}, {240, 0}, {330, 0}, {360, 0}, {363, 0}}, 1);
    AddLine({{0, 100}, {3, 100}, {3, 104}, {3, 105}}, 1); // short segments: one loop on the longest
    AddLine({{0, 200}, {0.5, 200}, {1, 200}}, 1);         // none over 1 m: no loop
    AddLine({{0, 300}, {150, 300}}, 2);                   // a boundary without loops
    G->GenerujSlucky();
    EXPECT_EQ(Symbols(3), (std::vector<TDPoint>{{3, 102}, {75, 0}, {345, 0}}));
    EXPECT_EQ(Pom->Status.back(), "Vloženo 3 sluček");

    // Existing loops are counted and the user is asked; No keeps the drawing as it is.
    Dialogs.Answers = {TDlgAnswer::No};
    G->GenerujSlucky();
    EXPECT_EQ(Dialogs.Asked.back(), "Dotaz: Nalezeno 3 sluček.\rChcete pokračovat?");
    EXPECT_EQ(Symbols(3).size(), 3u);
}

TEST_F(WorkGdsHromadTest, AnArcDrawnEitherWayGetsItsSymbolAtTheSamePoint) {
    // The circle of radius 10 about the origin, a short and a long half.
    const TDPoint a{10, 0}, m{std::cos(0.4) * 10, std::sin(0.4) * 10},
        e{std::cos(2.0) * 10, std::sin(2.0) * 10};
    Select(AddLine({a, m, e}, 2, {0, 2, 2}));
    Select(AddLine({e, m, a}, 2, {0, 2, 2}));
    Select(AddLine({{0, 50}, {1, 50}, {2, 50}}, 2)); // no segment over 1 m
    EXPECT_EQ(G->NaVybraneVlozZns("3.01"), 2);
    const std::vector<TDPoint> s = Symbols(4);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], s[1]);
    EXPECT_NEAR(std::hypot(s[0].X, s[0].Y), 10, 0.01) << "on the circle";
    EXPECT_EQ(G->NaVybraneVlozZns("Neni"), 0);
}

TEST_F(WorkGdsHromadTest, LandUseSymbolsGoBesideTheSelectedCentroidsOnly) {
    WorkGdsCtx().FnZnan = 203;
    Select(AddCentroid({100, 100}, 0));
    Select(AddCentroid({200, 100}, std::numbers::pi / 2));
    Select(AddCentroid({300, 100}, 0, true));
    AddCentroid({400, 100}, 0);
    Select(AddLine({{0, 0}, {10, 0}}, 2));
    EXPECT_EQ(G->NaVybraneCentrZnKult("3.01"), 3);
    EXPECT_EQ(Symbols(4), (std::vector<TDPoint>{{98, 100}, {200, 102}, {299.5, 100}}));
    EXPECT_EQ(Pom->Status.back(), "Vloženo 3 značek");

    // The long symbol body of a 15-digit drawing: the feature's symbol in the map-symbol font, size 50,
    // quality code 8, no point number and no second position.
    R().StartObjInKatTyp(NoLimits(), true, R().wSt, ElemTypes({113}), Levels1To127());
    ASSERT_TRUE(R().NextObjektRO(R().wSt));
    const TElemObj& s = *R().wSt.ActObj;
    EXPECT_EQ(s.IdfEl(), 4);
    EXPECT_EQ(s.LvlEl(), 14);
    EXPECT_EQ(s.Symb(), 301);
    EXPECT_EQ(s.SymbFont(), 203);
    EXPECT_NEAR(s.Height(), 1.0, 1e-9);
    EXPECT_EQ(+s.SymbKK().K_O, 8);
    EXPECT_EQ(s.XYLpol(), UndefLPoint);
    EXPECT_EQ(s.SymbZpol(), UndefCoordL);
    EXPECT_EQ(s.SymbZ(), 0);
    EXPECT_EQ(s.SymbCBNK().Kat, -1) << "no point number";
    EXPECT_TRUE(s.JenNacrt()) << "the feature's sketch-only bit";
    EXPECT_EQ(G->NaVybraneCentrZnKult("Neni"), 0);
}

TEST_F(WorkGdsHromadTest, CheckMeasurementsGoAlongTheStraightSegmentsOfTheSelectedLines) {
    const TDPoint a{10, 0}, m{std::cos(0.4) * 10, std::sin(0.4) * 10};
    Select(AddLine({{0, 0}, {10, 0}, {10, 10}}, 2));
    Select(AddLine({a, m, {0, 10}}, 2, {0, 2, 2})); // an arc: none
    AddLine({{0, 50}, {10, 50}}, 2);                // not selected
    TDimElemHdr h;
    h.ktyp = 1;
    const size_t shown = Pom->Status.size();
    G->NaVybraneVlozOmer(0, h);
    EXPECT_EQ(Pom->Status.size(), shown) << "nothing without a feature";
    G->NaVybraneVlozOmer(6, h);
    EXPECT_EQ(Pom->Status.back(), "Vloženo 2 oměrek");
    std::vector<int32_t> lengths;
    R().StartObjInKatTyp(NoLimits(), true, R().wSt, ElemTypes({112}), Levels1To127());
    while (R().NextObjektRO(R().wSt)) {
        const TElemObj& d = *R().wSt.ActObj;
        const TDimElemHdr dh = d.DimHdr();
        EXPECT_EQ(d.IdfEl(), 6);
        EXPECT_EQ(+dh.fnt, 1) << "the text font of the feature's mask";
        EXPECT_EQ(dh.Hmul, 100);
        EXPECT_EQ(dh.Wmul, 150);
        EXPECT_EQ(dh.TxSymb, 6 << 8) << "the feature's colour";
        EXPECT_EQ(dh.TeSymb, 3840);
        EXPECT_EQ(dh.TeDel, 50);
        EXPECT_FALSE(d.JenNacrt()) << "StatX bit 7 is no sketch-only mark";
        lengths.push_back(d.GetDimStan(1));
    }
    EXPECT_EQ(lengths, (std::vector<int32_t>{1000, 1000}));
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(Main->Count(GDM_REDRAWALL), 1u);
}

TEST_F(WorkGdsHromadTest, SoilQualityNumbersLoseTheirDotsAndBlanks) {
    auto text = [&](const std::string& t, uint16_t idf) {
        TElemObj el(&R(), Full(17));
        el.LoadFromPel(TextRecordABC());
        el.SetElTxt(t);
        el.SetIdfEl(idf);
        el.ComputeLimits();
        return R().AddObj(el);
    };
    const int32_t dotted = text(" 5.01.10 ", 5), dots = text("...", 5), other = text("5.01", 4);
    G->OpravCislaBonit();
    EXPECT_EQ(Pom->Status.back(), "Opraveno 1 bonitních čísel");
    auto textOf = [&](int32_t n) {
        TElemObj el(&R(), Full(17));
        return R().ReadElInd(n, el) ? el.ElTxt() : "?";
    };
    EXPECT_EQ(textOf(dotted), "50110");
    EXPECT_EQ(textOf(dots), "...");
    EXPECT_EQ(textOf(other), "5.01");
}

} // namespace
} // namespace tarvo::test
