/*
 * Writes short HP-GL programs to a file, has THpglGds decode them, replays the result through a
 * broker and a view, and checks the canvas calls and the drawing state left behind. The path is
 * Open, then Draw, then Polylines or canvas.Of to read back what was recorded. A second group
 * loads real plots and looks at the view's bitmap instead; those tests are skipped when
 * OutsidePlot returns an empty name. Expected points are computed in plotter units and turned into
 * pixels by Can, which has to agree with the transform that Draw sets.
 */
#include "formats/hpgl/HpglGds.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "formats/GdsResF_Layout.h" // GdsSigFn
#include "formats/GdsResF_Lib.h"
#include "formats/hpgl/tests/HpglTestFiles.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Bitmap.h"
#include "platform/Messages.h"
#include "platform/testsupport/CanvasRecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

// Colours are compared after masking with 0xFFFFFF, so whatever the top byte of a TColor holds
// does not matter.
constexpr TColor Red = 0x0000FF; // red in the low byte

// A plot in a 400 x 300 view of a broker whose canvas records the calls: plotter (x, y) lies at canvas
// (50 + x / 10, 250 - y / 10).
class HpglGdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartBroker();
        InitDrawingPalette();
        broker = std::make_unique<TGDBroker>();
        view = std::make_unique<TGDView>(&control);
        broker->AddGDV(view.get());
        view->SetClipRect({0, 0, 400, 300});
    }
    // The source and the view go before the broker they were given to, and the font library,
    // palette and message bus are process-wide, so what a test changes there could reach the next
    // one.
    void TearDown() override {
        SetGdsFontLib(nullptr);
        gds.reset();
        view.reset();
        broker.reset();
        MessageBus().Reset();
    }
    // The old source is destroyed before the new one is made. With the assignment alone, the right
    // side would run first and two sources would exist on the broker at once.
    void Open(const std::string& plot) {
        gds.reset();
        gds = THpglGds::CreateObj(broker.get(), inputs.Write("t.plt", plot));
        gds->CorrectEndLine = false;
    }
    // The transform gives canvas x = 50 - 4000 * map Y and canvas y = 250 + 4000 * map X, because
    // ToMap swaps and negates the axes. Plotter (1000, 2000) is map (-0.05, -0.025), which lands
    // on pixel (150, 50), the same as Can(1000, 2000). Clearing the canvas first leaves only this
    // redraw's calls in the recording.
    void Draw() {
        view->WorldToCan = {50, 0, -4000, 250, 4000, 0};
        view->ComputeReferLimits();
        canvas.Clear();
        view->WCan = &canvas;
        gds->SetView(view.get());
        gds->ReDraw(false);
    }
    // Rounds to the nearest pixel; a change to the transform in Draw needs the same change here.
    static TPoint Can(double x, double y) {
        return {int32_t(std::lround(50 + x / 10)), int32_t(std::lround(250 - y / 10))};
    }
    // One recorded call can hold several polylines: Counts gives their lengths and Points all
    // their points end to end. Counts {2, 3} yields points 0 to 1 and then 2 to 4, with the
    // running offset starting again at 0 for the next call.
    std::vector<std::vector<TPoint>> Polylines(TCanvasOp op = TCanvasOp::PolyPolyline) const {
        std::vector<std::vector<TPoint>> out;
        for (const TCanvasCall* c : canvas.Of(op)) {
            size_t at = 0;
            for (int32_t n : c->Counts) {
                out.emplace_back(c->Points.begin() + long(at), c->Points.begin() + long(at) + n);
                at += size_t(n);
            }
        }
        return out;
    }
    // The points of the polylines without repeats of the point before.
    static std::vector<TPoint> Distinct(const std::vector<TPoint>& p) {
        // Only neighbouring repeats go, so a closed outline keeps its last point although it
        // equals the first.
        std::vector<TPoint> out;
        for (const TPoint& q : p)
            if (out.empty() || !(out.back() == q))
                out.push_back(q);
        return out;
    }

    // The control and the canvas are declared before the view that is given pointers to them;
    // members are destroyed in reverse order, so they outlive it.
    TTestDir inputs;
    TFakeControl control{true, 400, 300};
    TRecordingCanvas canvas;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDView> view;
    std::unique_ptr<THpglGds> gds;
};

TEST_F(HpglGdsTest, TheSourceOfAPlot) {
    const std::string f = OutsidePlot("BF_ISO.plt");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    gds = THpglGds::CreateObj(broker.get(), f);
    EXPECT_EQ(gds->SourceType(), "HPGL");
    EXPECT_EQ(gds->GdsType(), gds_Hpgl);
    EXPECT_EQ(gds->VahaTypu1(), 110);
    EXPECT_EQ(gds->GdsScale(), 1);
    EXPECT_EQ(gds->SName(), "BF_ISO");
    EXPECT_EQ(gds->CountEnt(), 405);
    EXPECT_GE(broker->IndexOf(gds.get()), 0);
    // The extents are negative because ToMap negates both axes, and swapped: at 0.000025 a plotter
    // unit, Y1 stands for plotter x 33633 and X1 for plotter y 23754.
    const TDRect e = gds->GetExtents();
    EXPECT_NEAR(e.X1, -0.59385, 1e-9);
    EXPECT_NEAR(e.X2, 0, 1e-9);
    EXPECT_NEAR(e.Y1, -0.840825, 1e-9);
    EXPECT_NEAR(e.Y2, 0, 1e-9);
    EXPECT_EQ(gds->FindNearest({}, 0, 1, {}), -1);
    EXPECT_EQ(gds->SelObjInfo({}), "BF_ISO.plt");

    // The program's colour-button table is the one in force before a redraw.
    const TColorTable256* before = PaletteCtx().ActiveTable;
    view->FITALL();
    // Without a replay the table would trivially be unchanged, so a selected pen is checked first
    // to give the next comparison its meaning.
    EXPECT_NE(gds->Pen, 0) << "the plot was replayed";
    EXPECT_EQ(PaletteCtx().ActiveTable, before);
}

TEST_F(HpglGdsTest, AFileThatCannotBeReadMakesNoLayer) {
    // CreateObj puts the new source on the broker, so a failed decode must not leave an entry
    // behind in the list.
    const size_t sources = broker->GDS_L.size();
    EXPECT_ANY_THROW(THpglGds::CreateObj(broker.get(), inputs.Path + "/none.plt"));
    EXPECT_EQ(broker->GDS_L.size(), sources);
}

TEST_F(HpglGdsTest, StoredPairsInMapCoordinates) {
    // Stored coordinates are thousandths of a plotter unit. Stored y 200000 is 200 units, 200 *
    // 0.000025 = 0.005, and becomes map X -0.005; stored x 100000 becomes map Y -0.0025.
    const TDPoint p = THpglGds::ToMap(100000, 200000);
    EXPECT_DOUBLE_EQ(p.X, -0.005);
    EXPECT_DOUBLE_EQ(p.Y, -0.0025);
    Open("IN;SP1;PA0,0;PD1000,2000;PU3000,0;PD3000,1000;");
    Draw();
    const auto lines = Polylines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Distinct(lines[0]), (std::vector<TPoint>{Can(0, 0), Can(1000, 2000)}));
    EXPECT_EQ(Distinct(lines[1]), (std::vector<TPoint>{Can(3000, 0), Can(3000, 1000)})) << "PU moves";
}

TEST_F(HpglGdsTest, PenWeightsStylesAndColours) {
    const std::pair<const char*, int> weights[] = {{"PT0.5;", 1}, {"PT1;", 2}, {"PT0.3;", 0}, {"PW0.7;", 2}};
    for (const auto& [plot, w] : weights) {
        Open(std::string("SP1;") + plot);
        Draw();
        EXPECT_EQ(gds->Dhd.PenW, w) << plot;
    }
    Open("SP2;LT-4;");
    Draw();
    EXPECT_EQ(gds->Dhd.PenS, gds->Obj().PenStyle(-4));
    EXPECT_NE(gds->Dhd.PenS, 0);
    EXPECT_EQ(gds->Dhd.PenC, 1) << "pen 2 draws in colour 1";
    EXPECT_EQ(gds->Pen, 2);
    Open("NP1000;SP3;LT12;SP300;");
    Draw();
    EXPECT_EQ(gds->Dhd.PenS, 0) << "an unknown line type draws solid";
    EXPECT_EQ(gds->Pen, 0) << "a pen outside 1 to 256 selects none";

    // The plot's colours, and nothing while no pen is selected.
    Open("PC1,255,0,0;PA0,0;PD1000,0;SP1;PD1000,1000;");
    // The first PD comes before any SP and must leave no polyline; only the line drawn after SP1
    // is recorded.
    Draw();
    const auto lines = Polylines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Distinct(lines[0]).back(), Can(1000, 1000));
    EXPECT_EQ(canvas.Of(TCanvasOp::PolyPolyline)[0]->Pen.Color & 0xFFFFFF, Red);
}

TEST_F(HpglGdsTest, CirclesAndArcsByChords) {
    Open("SP1;PA1000,1000;CI500,10;");
    Draw();
    auto lines = Polylines();
    ASSERT_EQ(lines.size(), 1u);
    // 360 / 10 = 36 chords have 37 points, the closing one included, since Distinct keeps it.
    EXPECT_EQ(Distinct(lines[0]).size(), 37u) << "36 chords";
    EXPECT_EQ(Distinct(lines[0]).front(), Can(1500, 1000)) << "from the plotter's X axis";

    Open("SP1;PA1000,1000;CI500,5;");
    Draw();
    lines = Polylines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(Distinct(lines[0]).size(), 37u);
    EXPECT_EQ(lines[0].front(), lines[0].back()) << "one whole circle";
    // The centre (1000, 1000) is pixel (150, 150) and the radius 500 is 50 pixels; the tolerance
    // covers rounding to whole pixels.
    for (const TPoint& q : lines[0])
        EXPECT_NEAR(std::hypot(q.X - 150, q.Y - 150), 50, 1.5);

    Open("SP1;PA1000,0;PD;AA0,0,100,30;");
    Draw();
    lines = Polylines();
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<TPoint> arc = Distinct(lines[0]);
    // 100 / 30 is not whole, so the sweep takes four chords, and the arc must still end at exactly
    // 100 degrees, not at 90 or 120.
    ASSERT_EQ(arc.size(), 5u) << "four chords";
    const double a = 100 * std::numbers::pi / 180;
    EXPECT_EQ(arc.back(), Can(1000 * std::cos(a), 1000 * std::sin(a)));
    // The radius of 1000 plotter units is 1000000 in stored units. CurXY is held to 1e-12 because
    // later relative moves would carry on any rounding to pixels.
    const TDPoint end = THpglGds::ToMap(1000000 * std::cos(a), 1000000 * std::sin(a));
    EXPECT_NEAR(gds->CurXY.X, end.X, 1e-12);
    EXPECT_NEAR(gds->CurXY.Y, end.Y, 1e-12);
}

TEST_F(HpglGdsTest, PolygonFills) {
    const std::string square = "PC1,255,0,0;SP1;PA0,0;PM0;PD1000,0,1000,1000,0,1000,0,0;PM2;";
    Open(square + "FP;");
    Draw();
    const auto fills = canvas.Of(TCanvasOp::PolyPolygon);
    ASSERT_EQ(fills.size(), 1u) << "solid without FT";
    EXPECT_EQ(fills[0]->Brush.Color & 0xFFFFFF, Red);
    EXPECT_TRUE(Polylines().empty());

    Open(square + "FT3,100,45;FP;");
    Draw();
    EXPECT_TRUE(canvas.Of(TCanvasOp::PolyPolygon).empty());
    const auto hatch = Polylines();
    ASSERT_GE(hatch.size(), 10u);
    // Lines 100 plotter units (10 pixels) apart across their direction.
    std::vector<double> offsets;
    for (const auto& l : hatch) {
        const std::vector<TPoint> d = Distinct(l);
        ASSERT_GE(d.size(), 2u);
        const TPoint& p = d.front();
        const TPoint& q = d.back();
        // Canvas y runs downwards, so a line rising at 45 degrees gains in x what it loses in y.
        EXPECT_NEAR(double(q.X - p.X), double(p.Y - q.Y), 2.0) << "at 45 degrees";
        // x + y is constant along such a line: (50, 250) and (60, 240) both give 300. Divided by
        // the root of 2 it is the distance across the hatch, so neighbours differ by the spacing.
        offsets.push_back((p.X + p.Y) / std::numbers::sqrt2);
    }
    // Sorting makes the spacing check independent of the order and direction in which the lines
    // were drawn.
    std::sort(offsets.begin(), offsets.end());
    for (size_t i = 1; i < offsets.size(); ++i)
        EXPECT_NEAR(offsets[i] - offsets[i - 1], 10, 1.5) << i;
}

TEST_F(HpglGdsTest, FillsInPenZeroTakeTheColourPcGaveIt) {
    constexpr TColor Green = 0x00FF00;
    // SP0 is in force while FP fills; the SP1 and PD at the end show that pen 0's colour does not
    // stick to the next pen.
    const std::string square = "SP1;SP0;PA0,0;PM0;PD1000,0,1000,1000,0,1000,0,0;PM2;FP;PU;SP1;PD2000,0;";
    Open("PC1,255,0,0;" + square);
    Draw();
    EXPECT_TRUE(canvas.Of(TCanvasOp::PolyPolygon).empty()) << "without a colour pen 0 fills nothing";
    Open("PC1,255,0,0;PC0,0,255,0;" + square);
    Draw();
    const auto fills = canvas.Of(TCanvasOp::PolyPolygon);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->Brush.Color & 0xFFFFFF, Green);
    ASSERT_FALSE(canvas.Of(TCanvasOp::PolyPolyline).empty());
    EXPECT_EQ(canvas.Of(TCanvasOp::PolyPolyline).back()->Pen.Color & 0xFFFFFF, Red) << "pen 1 again after it";
    // Entry 255 belongs to pen 256 and is the one that pen 0 would hit if 0 - 1 wrapped in a byte.
    EXPECT_EQ(gds->Obj().MapColor[255], MakeColor(255, 255, 255)) << "pen 256 keeps its own entry";
}

// PLOTFILE.plt sets pen 0 to magenta (PC0,255,0,255) and fills its "SOLID FILL" box in pen 0.
TEST_F(HpglGdsTest, ThePenZeroBoxOfPlotfileIsFilled) {
    const std::string f = OutsidePlot("PLOTFILE.plt");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    gds = THpglGds::CreateObj(broker.get(), f);
    view->FITALL();
    const TBitmap& b = *view->CBMP();
    // The bounds start inside out, so the first magenta pixel sets all four of them.
    int x0 = b.Width(), y0 = b.Height(), x1 = -1, y1 = -1, n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if ((b.Pixel(x, y) & 0xFFFFFF) == 0xFF00FF) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                ++n;
            }
    ASSERT_GT(n, 50) << "magenta shows";
    const int box = (x1 - x0 + 1) * (y1 - y0 + 1);
    std::printf("  magenta %d pixels in %d,%d .. %d,%d\n", n, x0, y0, x1, y1);
    // At least nine tenths of the bounding box must be magenta. A one-pixel outline of a 20 x 20
    // box has 76 of 400 pixels and fails, a fill has all 400.
    EXPECT_GE(n * 10, box * 9) << "its box is filled, not outlined";
}

// The outside plots drawn whole and zoomed into a 1200 x 840 view, labels with the program's font. The
// digests were taken when the stream still held every PE triple as three whole words: its compact coding
// draws the same pixels (and a plot decoded in pieces writes the whole decoding's stream byte for byte).
TEST_F(HpglGdsTest, OutsidePlotsDrawThePixelsOfTheWholeWordStream) {
    struct TCase {
        const char* Name;
        uint64_t Whole, Zoomed;
    };
    const TCase cases[] = {
        {"BF_ISO.plt", 0x14595051498293c4, 0x6cfa680c45b9462d},
        {"HSG_ISO.plt", 0xcdab1a06fbe937c6, 0xf3e759164f583cd1},
        {"PLOTFILE.plt", 0x1c2a41b748bbe497, 0x49a9fe3e3c514ea5},
    };
    // FNV-1a over the colours of the pixels.
    auto digest = [](const TBitmap& b) {
        // Rows from the top of the index range, pixels along the row, low colour byte first: the
        // stored digests hold only for this order.
        uint64_t h = 14695981039346656037ull;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                const TColor c = b.Pixel(x, y) & 0xFFFFFF;
                for (int k = 0; k < 3; ++k)
                    h = (h ^ ((c >> (8 * k)) & 0xFF)) * 1099511628211ull;
            }
        return h;
    };
    SetGdsFontLib(std::make_unique<TGdsFontLib>(TARVO_GDSFONT, GdsSigFn));
    // The old view is dropped before the control changes size, and a new one is made for 1200 x
    // 840; the digests depend on that size.
    view.reset();
    control.Width = 1200;
    control.Height = 840;
    view = std::make_unique<TGDView>(&control);
    broker->AddGDV(view.get());
    for (const TCase& c : cases) {
        const std::string f = OutsidePlot(c.Name);
        if (f.empty())
            GTEST_SKIP() << "no outside test data";
        gds.reset();
        gds = THpglGds::CreateObj(broker.get(), f);
        view->FITALL();
        const uint64_t whole = digest(*view->CBMP());
        // A window an eighth of the plot's size about its middle.
        const TDRect e = gds->GetExtents();
        const double cx = (e.X1 + e.X2) / 2, cy = (e.Y1 + e.Y2) / 2;
        // These are half sizes: a sixteenth to either side of the middle makes a window of an
        // eighth.
        const double w = (e.X2 - e.X1) / 16, h = (e.Y2 - e.Y1) / 16;
        view->SubView({cx - w, cy - h, cx + w, cy + h});
        const uint64_t zoomed = digest(*view->CBMP());
        EXPECT_EQ(whole, c.Whole) << c.Name << std::hex << " whole " << whole;
        EXPECT_EQ(zoomed, c.Zoomed) << c.Name << std::hex << " zoomed " << zoomed;
    }
}

TEST_F(HpglGdsTest, WedgesLeavePolygonModeAsItWas) {
    Open("SP1;PA500,500;WG100,0,90;PD900,500;");
    Draw();
    // If the wedge left polygon mode on, the following PD would be collected as an outline and not
    // drawn.
    ASSERT_EQ(canvas.Of(TCanvasOp::PolyPolygon).size(), 1u) << "the wedge filled";
    const auto lines = Polylines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Distinct(lines.back()).back(), Can(900, 500)) << "the PD line drawn";
}

TEST_F(HpglGdsTest, LabelDirection) {
    SetGdsFontLib(std::make_unique<TGdsFontLib>(TARVO_GDSFONT, GdsSigFn));
    auto box = [this](const std::string& plot) {
        Open(plot);
        Draw();
        // The limits start inverted so that the first point replaces them.
        int32_t x1 = 1 << 30, x2 = -x1, y1 = x1, y2 = -x1;
        for (const auto& l : Polylines())
            for (const TPoint& p : l)
                x1 = std::min(x1, p.X), x2 = std::max(x2, p.X), y1 = std::min(y1, p.Y), y2 = std::max(y2, p.Y);
        return std::pair{x2 - x1, y2 - y1};
    };
    // Byte 3 ends the label, the default terminator. Six letters in a row make the box clearly
    // longer along the writing direction, so comparing its sides shows the direction without
    // relying on glyph shapes.
    const auto [w0, h0] = box("SP1;SI1,1;PA1000,1000;LBHHHHHH\x03;");
    EXPECT_GT(w0, 2 * h0) << "along the plotter's X axis";
    const auto [w1, h1] = box("SP1;SI1,1;PA1000,1000;DI0,1;LBHHHHHH\x03;");
    EXPECT_GT(h1, 2 * w1) << "along the plotter's Y axis";
}

} // namespace
