#include "printing/MalRam_Klad.h"

#include "display/tests/DrawFixture.h"
#include "display/tests/FakeFontLib.h"
#include "platform/Bitmap.h"
#include "printing/MalRam.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace tarvo::test {
namespace {

// The default grid (10 columns of 380 m, 11 rows of 260 m) from the world origin, shown at a tenth of
// a pixel per metre with north up: canvas x = -Y / 10, y = X / 10.
class KladDraw : public ::testing::Test {
protected:
    void SetUp() override {
        StartDrawing();
        frame.SetXY0({0, 0});
        view.SetClipRect({0, 0, 400, 300});
        view.WorldToCan = {0, 0, -0.1, 0, 0.1, 0};
        view.FQScale = 0.001;
        bmp.SetSize(400, 300);
        bmp.FillRect({0, 0, 400, 300}, platform::clWhite);
        view.WCan = &bmp.Canvas();
        auto lib = std::make_unique<TFakeFontLib>();
        fonts = lib.get();
        SetGdsFontLib(std::move(lib));
        src.SetKlad(&frame);
        src.SetView(&view);
    }
    void TearDown() override {
        SetGdsFontLib(nullptr);
        StopDrawing();
    }

    TMalRamNacrt frame;
    TFakeControl control{true, 400, 300};
    TFakeView view{&control};
    platform::TBitmap bmp;
    TFakeFontLib* fonts = nullptr;
    TSpecKladGds src;
};

TEST_F(KladDraw, TheGridDrawnTwiceInXorLeavesThePictureAsItWas) {
    EXPECT_TRUE(src.XorMod);
    EXPECT_EQ(src.DSFlag & 3, 3);
    bmp.FillRect({100, 100, 200, 150}, platform::clBlack); // something under the grid
    const std::vector<platform::TColor> before = Pixels(bmp);
    src.DrawKlad(0);
    EXPECT_NE(Pixels(bmp), before) << "the grid shows";
    EXPECT_EQ(src.Dhd.PenC, 7);
    EXPECT_EQ(src.Dhd.PenW, 1);
    EXPECT_DOUBLE_EQ(src.MerFaktor, 1);
    EXPECT_TRUE(src.Start);
    src.DrawKlad(0);
    EXPECT_EQ(Pixels(bmp), before);

    src.SetDrawParam(1);
    EXPECT_EQ(src.Dhd.PenC, 255);
}

TEST_F(KladDraw, TheLinesRunAlongEveryCellEdgeToTheGridsEnd) {
    src.DrawKlad(0);
    // Off the image nothing is ink (the bitmap answers black there).
    const auto ink = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < bmp.Width() && y < bmp.Height() &&
               (bmp.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    };
    const auto inkNear = [&](int32_t x, int32_t y, bool across) {
        return ink(x, y) || (across ? ink(x - 1, y) || ink(x + 1, y) : ink(x, y - 1) || ink(x, y + 1));
    };
    // Column lines every 380 m (canvas x = 38 per column), row lines every 260 m (y = 26 per row), the
    // last of each closing the grid at x = 380 and y = 286.
    for (const int32_t x : {0, 38, 76, 342, 380})
        for (const int32_t y : {3, 13 + 26 * 5, 283}) // its start, middle and far end
            EXPECT_TRUE(inkNear(x, y, true)) << "column line at x " << x << ", y " << y;
    for (const int32_t y : {0, 26, 52, 260, 286})
        for (const int32_t x : {5, 19 + 38 * 4, 377})
            EXPECT_TRUE(inkNear(x, y, false)) << "row line at y " << y << ", x " << x;
    EXPECT_FALSE(ink(19 + 38 * 4, 13 + 26 * 5)) << "inside a cell";
    EXPECT_FALSE(ink(390, 13 + 26 * 5)) << "beyond the last column";
    EXPECT_FALSE(ink(19 + 38 * 4, 295)) << "beyond the last row";
}

TEST_F(KladDraw, EveryCellShownGetsItsNumberSixMetresInsideItsCorner) {
    view.FRotation = 0.25;
    src.DrawKlad(0);
    ASSERT_EQ(fonts->Calls.size(), 110u);
    EXPECT_EQ(fonts->Calls[0].Tx, "1");
    EXPECT_EQ(fonts->Calls[12].Tx, "13");
    EXPECT_DOUBLE_EQ(fonts->Calls[12].P.X, 260 + 6);
    EXPECT_DOUBLE_EQ(fonts->Calls[12].P.Y, -760 - 6);
    EXPECT_DOUBLE_EQ(fonts->Calls[12].Rot, -0.25) << "against the view's turn, so that it stays upright";

    // Only the cells the view shows are numbered.
    fonts->Calls.clear();
    view.SetClipRect({0, 0, 50, 30}); // world X 0..300, Y -500..0: two columns, two rows
    src.SetView(&view);
    src.DrawKlad(0);
    std::set<std::string> numbers;
    for (const auto& c : fonts->Calls)
        numbers.insert(c.Tx);
    EXPECT_EQ(numbers, (std::set<std::string>{"1", "2", "11", "12"}));

    fonts->Calls.clear();
    src.SetKlad(nullptr);
    src.DrawKlad(0);
    EXPECT_TRUE(fonts->Calls.empty()) << "no grid, nothing drawn";
}

TEST_F(KladDraw, APointInACellIsFoundAndOneOutsideIsNot) {
    const TShiftState none;
    EXPECT_EQ(src.FindNearest({300, -800}, 0, 0, none), 0);
    EXPECT_EQ(src.FindNearest({-1, -800}, 0, 0, none), -1);
    EXPECT_EQ(src.FindNearest({300, 1}, 0, 0, none), -1);
    src.SetKlad(nullptr);
    EXPECT_EQ(src.FindNearest({300, -800}, 0, 0, none), -1);
}

// A work drawing with or without the sketch frame feature.
class KladExport : public WorkGdsDrawingTest {
protected:
    // A drawing of the old kind unless another is asked for, with or without the sketch frame's feature.
    void Make(bool withSketchFeature, TSezTyp kind = ss_qyd) {
        std::vector<TFeatureRec> feats = {Feature(1, Fea_Line, "Krovak rám1"),
                                          Feature(3, Fea_Line, "Hranice")};
        if (withSketchFeature)
            feats.push_back(Feature(2, Fea_Line, "Rám náčrt"));
        const std::string name =
            std::string(withSketchFeature ? "N" : "K") + (kind == ss_qyd ? ".QYD" : ".QYD2");
        if (kind == ss_qyd)
            OpenNew(name, feats);
        else
            G = Open(Path(name), otNew, Catalogue(feats), kind);
        frame.SetColRow({3, 4});
        frame.SetXY0({1100000, 601000});
        src.SetKlad(&frame);
    }
    // The lines written: their feature and their two ends.
    struct TLine {
        uint16_t idf;
        uint8_t typ;
        TDPoint a, b;
        int32_t oid;
    };
    std::vector<TLine> Lines() {
        std::vector<TLine> out;
        R().StartObjekty(NoLimits(), true, R().x_St);
        while (R().NextObjekt(R().x_St)) {
            TElemObj& el = *R().x_St.ActObj;
            if (el.eh().IDF != 0 && el.nVertex() == 2)
                out.push_back({el.eh().IDF, TypeCode(el.eh().Typ), el.GetXY(0), el.GetXY(1), el.eh().OID});
        }
        return out;
    }

    TMalRamNacrt frame;
    TSpecKladGds src;
};

TEST_F(KladExport, EveryCellEdgeBecomesOneLineOfTheSketchFrameFeature) {
    for (const bool withSketchFeature : {true, false}) {
        Make(withSketchFeature);
        EXPECT_EQ(src.ExportToQYD(G.get()), 31);
        const std::vector<TLine> lines = Lines();
        ASSERT_EQ(lines.size(), 31u);
        std::set<std::pair<double, double>> mids;
        std::set<int32_t> oids;
        for (const TLine& l : lines) {
            oids.insert(l.oid);
            EXPECT_EQ(l.idf, withSketchFeature ? 2 : 1);
            EXPECT_EQ(l.typ, 121);
            const double length = std::hypot(l.b.X - l.a.X, l.b.Y - l.a.Y);
            EXPECT_TRUE(std::abs(length - 260) < 1e-6 || std::abs(length - 380) < 1e-6) << length;
            mids.insert({(l.a.X + l.b.X) / 2, (l.a.Y + l.b.Y) / 2});
        }
        EXPECT_EQ(mids.size(), 31u) << "each edge once";
        EXPECT_EQ(oids.size(), 31u) << "each line an element of its own";
        // The first column line runs south from the origin.
        EXPECT_DOUBLE_EQ(lines[0].a.X, 1100000);
        EXPECT_DOUBLE_EQ(lines[0].a.Y, 601000);
        EXPECT_DOUBLE_EQ(lines[0].b.X, 1100260);
        EXPECT_DOUBLE_EQ(lines[0].b.Y, 601000);
        G.reset();
    }
}

TEST_F(KladExport, ANewerDrawingTakesLinesOfItsOwnKind) {
    Make(true, ss_qyd2);
    EXPECT_EQ(src.ExportToQYD(G.get()), 31);
    const std::vector<TLine> lines = Lines();
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[0].typ, 115);
    EXPECT_EQ(lines[0].idf, 2);
}

TEST_F(KladExport, OnlyAWorkDrawingWithAGridTakesTheLines) {
    Make(true);
    TSpecKladGds other;
    EXPECT_EQ(src.ExportToQYD(&other), 0);
    EXPECT_EQ(src.ExportToQYD(nullptr), 0);
    src.SetKlad(nullptr);
    EXPECT_EQ(src.ExportToQYD(G.get()), 0);
    EXPECT_TRUE(Lines().empty());
}

} // namespace
} // namespace tarvo::test
