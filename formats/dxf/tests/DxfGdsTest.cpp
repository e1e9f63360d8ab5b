#include "formats/dxf/DxfGds.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

namespace fs = std::filesystem;

std::string DxfFile(const char* name) {
    const std::string p = std::string(TARVO_TESTDATA) + "/ezdxf-dxf-hpgl-shx/" + name;
    return fs::exists(p) ? p : std::string();
}

constexpr TColor Blue = 0xFF0000; // red in the low byte

// A DXF source in one or two headless 640 x 480 views of a broker.
class DxfGdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartBroker();
        InitDrawingPalette();
        broker = std::make_unique<TGDBroker>();
    }
    void TearDown() override {
        gds.reset();
        views.clear();
        broker.reset();
        MessageBus().Reset();
    }
    TGDView& AddView() {
        controls.push_back(std::make_unique<TFakeControl>(true, 640, 480));
        views.push_back(std::make_unique<TGDView>(controls.back().get()));
        broker->AddGDV(views.back().get());
        return *views.back();
    }
    bool Open(const char* name) {
        const std::string f = DxfFile(name);
        if (f.empty())
            return false;
        gds = TGdsDxf::CreateObj(broker.get(), 64, f);
        return true;
    }
    // The world point of a drawing point.
    TDPoint World(const TDPoint& p) const {
        return TransformDP(gds->TrKlic(), TransformDP(gds->Obj().TrObj->ToWorld, p));
    }
    TColor PixelAt(TGDView& v, const TDPoint& world) const {
        const TDPoint c = TransformDP(v.WorldToCan, world);
        return v.CBMP()->Pixel(int32_t(std::lround(c.X)), int32_t(std::lround(c.Y))) & 0xFFFFFF;
    }
    // The colour within a pixel of the point: Want there, or what is found.
    TColor Near(TGDView& v, const TDPoint& world, TColor want) const {
        const TDPoint c = TransformDP(v.WorldToCan, world);
        TColor seen = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                seen = v.CBMP()->Pixel(int32_t(std::lround(c.X)) + dx, int32_t(std::lround(c.Y)) + dy) & 0xFFFFFF;
                if (seen == want)
                    return seen;
            }
        return seen;
    }
    std::vector<std::pair<TDPoint, TDPoint>> Lines() {
        std::vector<std::pair<TDPoint, TDPoint>> out;
        gds->Obj().StartElemList();
        while (gds->Obj().NextObjekt())
            if (gds->Obj().WElem->Eh.Typ == LINE_) {
                const auto l = gds->Obj().WElem->Body<TDxfLineBody>();
                out.push_back({l.A.XY(), l.B.XY()});
            }
        return out;
    }

    std::unique_ptr<TGDBroker> broker;
    std::vector<std::unique_ptr<TFakeControl>> controls;
    std::vector<std::unique_ptr<TGDView>> views;
    std::unique_ptr<TGdsDxf> gds;
};

TEST_F(DxfGdsTest, TheSourceOfAFile) {
    if (!Open("Leica_Disto_S910.dxf"))
        GTEST_SKIP() << "no outside test data";
    EXPECT_EQ(gds->SourceType(), "Dxf");
    EXPECT_EQ(gds->GdsType(), gds_Dxf);
    EXPECT_EQ(gds->GdsScale(), 1000);
    EXPECT_EQ(gds->SourceName(), DxfFile("Leica_Disto_S910.dxf"));
    EXPECT_EQ(gds->SName(), "Leica_Disto_S910");
    EXPECT_EQ(gds->CountEnt(), 32);
    EXPECT_EQ(broker->IndexOf(gds.get()), 1) << "after the animated source";
}

TEST_F(DxfGdsTest, ExtentsInWorldCoordinates) {
    struct Case {
        const char* file;
        TDRect want;
    };
    const Case cases[] = {
        {"Leica_Disto_S910.dxf", {-0.066894, -1.080163, 0.827625, 0.116359}},
        {"AC1003_LINE_Example.dxf", {-1.625, -3.625, 0, 0}},
    };
    for (const Case& c : cases) {
        if (!Open(c.file))
            GTEST_SKIP() << "no outside test data";
        const TDRect e = gds->GetExtents();
        EXPECT_NEAR(e.X1, c.want.X1, 1e-6) << c.file;
        EXPECT_NEAR(e.Y1, c.want.Y1, 1e-6) << c.file;
        EXPECT_NEAR(e.X2, c.want.X2, 1e-6) << c.file;
        EXPECT_NEAR(e.Y2, c.want.Y2, 1e-6) << c.file;
        gds->SetTrKlic(T2DTransfShift(10, 20));
        const TDRect s = gds->GetExtents();
        EXPECT_NEAR(s.X1, c.want.X1 + 10, 1e-6) << c.file;
        EXPECT_NEAR(s.Y2, c.want.Y2 + 20, 1e-6) << c.file;
    }
    if (!Open("Minimal_DXF_AC1009.dxf"))
        GTEST_SKIP() << "no outside test data";
    const TDRect e = gds->GetExtents();
    EXPECT_GT(e.X1, e.X2) << "empty";
}

TEST_F(DxfGdsTest, LinesDrawInTheirLayersColour) {
    TGDView& v = AddView();
    if (!Open("Leica_Disto_S910.dxf"))
        GTEST_SKIP() << "no outside test data";
    v.FITALL();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 10u);
    for (const auto& [a, b] : lines) {
        const TDPoint m = World({(a.X + b.X) / 2, (a.Y + b.Y) / 2});
        EXPECT_EQ(Near(v, m, Blue), Blue) << m.X << " " << m.Y;
    }
    // x runs right and y up on the screen.
    const TDPoint o = TransformDP(v.WorldToCan, World({0, 0}));
    const TDPoint q = TransformDP(v.WorldToCan, World({1.080163, -0.827625}));
    EXPECT_GT(q.X, o.X);
    EXPECT_GT(q.Y, o.Y);
}

TEST_F(DxfGdsTest, AnArcOfTheFirstQuadrantBelow) {
    TGDView& v = AddView();
    if (!Open("AC1003_LINE_Example.dxf"))
        GTEST_SKIP() << "no outside test data";
    v.FITALL();
    EXPECT_EQ(Near(v, World({2.3536, 0.1464}), Blue), Blue);
    EXPECT_NE(Near(v, World({1.6464, 0.8536}), Blue), Blue);
}

TEST_F(DxfGdsTest, LayerSwitchesPerViewAndSnapping) {
    TGDView& a = AddView();
    TGDView& b = AddView();
    if (!Open("Leica_Disto_S910.dxf"))
        GTEST_SKIP() << "no outside test data";
    TGdsVParam* pa = nullptr;
    for (auto& p : a.GDSV)
        if (p->GDS == gds.get())
            pa = p.get();
    ASSERT_TRUE(pa);
    EXPECT_EQ(pa->LvlLen, 512);
    const TDxfParLvl* lvl = gds->ParLvl(pa);
    ASSERT_TRUE(lvl);
    const uint8_t want[][2] = {{1, 5}, {1, 1}, {1, 6}, {0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lvl->Layers[i].zap, want[i][0]) << i;
        EXPECT_EQ(lvl->Layers[i].col, want[i][1]) << i;
    }
    const_cast<TDxfParLvl*>(lvl)->Layers[0].zap = 0; // LEICA_DISTO_3D off in A
    a.FITALL();
    b.FITALL();
    const auto lines = Lines();
    const TDPoint m = World({(lines[0].first.X + lines[0].second.X) / 2, (lines[0].first.Y + lines[0].second.Y) / 2});
    EXPECT_EQ(PixelAt(a, m), TColor(0xFFFFFF)) << "background in A";
    EXPECT_EQ(Near(b, m, Blue), Blue) << "blue in B";

    const TDPoint line15{0.1050815, -0.1143855}; // the midpoint of LINE 15
    gds->SetView(&a);
    EXPECT_EQ(gds->FindNearest(line15, 1, 0.01, {}), 0) << "nothing bound to A";
    gds->SetView(&b);
    ASSERT_EQ(gds->FindNearest(line15, 1, 0.01, {}), 1);
    EXPECT_EQ(int64_t(gds->BlObj->BlizkeObj[0].o.Data.IDO4), 15);
}

TEST_F(DxfGdsTest, InformationTexts) {
    if (!Open("Leica_Disto_S910.dxf"))
        GTEST_SKIP() << "no outside test data";
    TObjSelect oi;
    oi.Data.IDO4 = 15;
    EXPECT_EQ(gds->SelObjInfo(oi), "Leica_Disto_S910.dxf-LINE L(0):LEICA_DISTO_3D Ind:15");
    std::vector<std::string> lines;
    gds->SelObjList(oi, lines);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Typ=LINE Layer(0)=LEICA_DISTO_3D");
    EXPECT_EQ(lines[1], "  Color=5 Styl(2)=Continuous El_Index=15");
    EXPECT_EQ(lines[2], "  Y.min=      -0.277 X.min=      -0.116");
    oi.Data.IDO4 = 22;
    lines.clear();
    gds->SelObjList(oi, lines);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], "  Výška=0.10 Faktor šířky=1.000 Stočení=0.0000 [0:1]");
}

TEST_F(DxfGdsTest, FreeingTheSourceWithTwoViewsIsClean) {
    AddView();
    AddView();
    if (!Open("Leica_Disto_S910.dxf"))
        GTEST_SKIP() << "no outside test data";
    views[0]->FITALL();
    gds.reset();
    EXPECT_EQ(broker->GDS_L.size(), 1u);
    for (auto& v : views)
        for (auto& p : v->GDSV)
            EXPECT_NE(p->GDS->SourceType(), "Dxf");
}

} // namespace
