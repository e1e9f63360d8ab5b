/*
 * Opens DXF drawings as display sources and checks their extents, colours, layer switches,
 * information texts, searches and clean-up. The fixtures on real bitmaps read pixels back from
 * headless views, chiefly of outside sample files, and skip a test whose file is absent. The
 * recording fixture writes small DXF files in code and compares the exact points sent to a canvas.
 * Where a test uses views, they join the broker before the source is opened, and drawing precedes
 * the reading of pixels or calls. Tear-down frees the source before the views and the views before
 * the broker.
 */
#include "formats/dxf/DxfGds.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/FakeFontLib.h"
#include "formats/GdsResF_Layout.h" // GdsSigFn
#include "formats/dxf/tests/DxfChainFile.h"
#include "formats/GdsResF_Lib.h"
#include "foundation/DMemRec_Strings.h" // TMemPAnsiCharArray
#include "foundation/DPomUtil.h"        // ProgressList
#include "foundation/DSysUtil_Files.h"  // TempDir
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/StreamTestFiles.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/ImageFile.h" // SavePngFile
#include "platform/testsupport/CanvasRecording.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <unistd.h>
#include <set>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

namespace fs = std::filesystem;

// Gives the full path of a sample file, or an empty string when it is not there. Callers take the
// empty string as the signal to skip, so a machine without the samples reports skips, not
// failures.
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
    // The source goes first because the views hold parameter records that point at it; then the
    // views, then the broker they were added to. The font library and the message bus are global
    // and are reset so that nothing carries over into the next test.
    void TearDown() override {
        gds.reset();
        views.clear();
        broker.reset();
        SetGdsFontLib(nullptr);
        MessageBus().Reset();
    }
    // The view keeps a plain pointer to its control, so both are held by unique_ptr: their
    // addresses stay put when the vectors grow, and a reference returned here survives further
    // calls.
    TGDView& AddView() {
        controls.push_back(std::make_unique<TFakeControl>(true, 640, 480));
        views.push_back(std::make_unique<TGDView>(controls.back().get()));
        broker->AddGDV(views.back().get());
        return *views.back();
    }
    // False means only that the sample is missing; a file that cannot be read throws out of
    // CreateObj instead. On a second call the new source is created first, and the old one is
    // freed by the assignment after it.
    bool Open(const char* name) {
        const std::string f = DxfFile(name);
        if (f.empty())
            return false;
        gds = TGdsDxf::CreateObj(broker.get(), 64, f);
        return true;
    }
    // The world point of a drawing point.
    TDPoint World(const TDPoint& p) const {
        // The order matters: ToWorld takes the drawing point to the source's world, and TrKlic,
        // which SetTrKlic can change, is applied to that result.
        return TransformDP(gds->TrKlic(), TransformDP(gds->Obj().TrObj->ToWorld, p));
    }
    // Reads the single pixel nearest the point. The mask drops the top byte, so the result
    // compares directly with the 24-bit colour constants.
    TColor PixelAt(TGDView& v, const TDPoint& world) const {
        const TDPoint c = TransformDP(v.WorldToCan, world);
        return v.CBMP()->Pixel(int32_t(std::lround(c.X)), int32_t(std::lround(c.Y))) & 0xFFFFFF;
    }
    // The colour within a pixel of the point: Want there, or what is found.
    TColor Near(TGDView& v, const TDPoint& world, TColor want) const {
        // Rounding may put a thin line one pixel beside the computed point, so the 3 x 3 block
        // around it is searched and the first match ends the search.
        const TDPoint c = TransformDP(v.WorldToCan, world);
        TColor seen = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                seen = v.CBMP()->Pixel(int32_t(std::lround(c.X)) + dx, int32_t(std::lround(c.Y)) + dy) &
                       0xFFFFFF;
                if (seen == want)
                    return seen;
            }
        // Reached when none of the nine pixels matched. The value is the last one read, at (+1,
        // +1), which differs from the wanted colour, so both EXPECT_EQ and EXPECT_NE on the result
        // are conclusive.
        return seen;
    }
    // Any ink within a pixel of the point on a white view.
    bool Inked(TGDView& v, const TDPoint& world) const {
        const TDPoint c = TransformDP(v.WorldToCan, world);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((v.CBMP()->Pixel(int32_t(std::lround(c.X)) + dx, int32_t(std::lround(c.Y)) + dy) &
                     0xFFFFFF) != 0xFFFFFF)
                    return true;
        return false;
    }
    // A view lists a parameter record for each source it shows, so the record is matched by the
    // source's address and not by its position.
    TGdsVParam& Param(TGDView& v) const {
        for (auto& p : v.GDSV)
            if (p->GDS == gds.get())
                return *p;
        // Throwing fails the calling test with a clear message and spares each caller a null
        // check.
        throw std::runtime_error("the view does not show the source");
    }
    // Walks the element list from its start and collects the end points of its LINE elements in
    // drawing coordinates; callers pass them through World. It moves the list's current element,
    // so it must not be called inside another walk over the same list.
    std::vector<std::pair<TDPoint, TDPoint>> Lines() {
        std::vector<std::pair<TDPoint, TDPoint>> out;
        gds->Obj().StartElemList();
        while (gds->Obj().NextObjekt())
            if (gds->Obj().WElem->Eh.Typ == LINE_) {
                // Taken by value, because WElem stands for another element after the next
                // NextObjekt.
                const auto l = gds->Obj().WElem->Body<TDxfLineBody>();
                out.push_back({l.A.XY(), l.B.XY()});
            }
        return out;
    }

    // Members are destroyed in reverse order, so even without TearDown the source would go before
    // the views, the views before their controls, and the broker last.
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
    // SourceName keeps the full path, while SName is the bare file name without folder and
    // extension.
    EXPECT_EQ(gds->SName(), "Leica_Disto_S910");
    EXPECT_EQ(gds->CountEnt(), 32);
    EXPECT_EQ(broker->IndexOf(gds.get()), 1) << "after the animated source";
}

TEST_F(DxfGdsTest, ABinaryFileIsRefusedAndLeavesNothingBehind) {
    const std::string f = DxfFile("bin_dxf_r12.dxf");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    // Counts the temporary files, with a folder that does not exist counting as zero, so the
    // numbers before and after compare even on a first run.
    auto temps = [] {
        const std::string& temp = FilesCtx().TempDir;
        return fs::exists(temp) ? FileCount(temp) : size_t(0);
    };
    // Both counts are taken before the attempt, because the checks below compare against them
    // rather than against fixed numbers.
    const size_t sources = broker->GDS_L.size(), before = temps();
    try {
        TGdsDxf::CreateObj(broker.get(), 64, f);
        // ADD_FAILURE does not end the test, so the checks for leftovers below still run when the
        // file was opened against expectation.
        ADD_FAILURE() << "opened";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Binární DXF není podporováno: " + f);
    }
    EXPECT_EQ(broker->GDS_L.size(), sources) << "no layer";
    EXPECT_FALSE(ProgressList().Aktivni) << "the progress run stopped";
    EXPECT_EQ(temps(), before);
}

TEST_F(DxfGdsTest, ExtentsInWorldCoordinates) {
    struct Case {
        const char* file;
        TDRect want;
    };
    // The wanted boxes are in world axes, where drawing (x, y) lies at (-y, -x). A drawing
    // reaching from (0, 0) to (3.625, 1.625) therefore has the extents -1.625..0 in X and
    // -3.625..0 in Y.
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
        // The shift moves the extents by 10 in X and 20 in Y without reopening the file; one edge
        // of each axis is enough to show it. The next case opens a new source, so the shift does
        // not carry over.
        gds->SetTrKlic(T2DTransfShift(10, 20));
        const TDRect s = gds->GetExtents();
        EXPECT_NEAR(s.X1, c.want.X1 + 10, 1e-6) << c.file;
        EXPECT_NEAR(s.Y2, c.want.Y2 + 20, 1e-6) << c.file;
    }
    if (!Open("Minimal_DXF_AC1009.dxf"))
        GTEST_SKIP() << "no outside test data";
    const TDRect e = gds->GetExtents();
    // A drawing without elements answers with an inverted rectangle, left greater than right. Code
    // that uses the extents as a box has to test for this first.
    EXPECT_GT(e.X1, e.X2) << "empty";
}

TEST_F(DxfGdsTest, LinesDrawInTheirLayersColour) {
    TGDView& v = AddView();
    if (!Open("Leica_Disto_S910.dxf"))
        GTEST_SKIP() << "no outside test data";
    // Fitting also draws into the view's bitmap, which is what Near reads, so it has to come after
    // Open and before any pixel check.
    v.FITALL();
    const auto lines = Lines();
    // Without this count the loop would pass on an empty list.
    ASSERT_EQ(lines.size(), 10u);
    for (const auto& [a, b] : lines) {
        const TDPoint m = World({(a.X + b.X) / 2, (a.Y + b.Y) / 2});
        EXPECT_EQ(Near(v, m, Blue), Blue) << m.X << " " << m.Y;
    }
    // x runs right and y up on the screen.
    const TDPoint o = TransformDP(v.WorldToCan, World({0, 0}));
    // This is the lower right corner of the drawing, taken from its world extents: X2 = 0.827625
    // is drawing y = -0.827625 and Y1 = -1.080163 is drawing x = 1.080163. Canvas y grows
    // downwards, so the corner must have the larger value on both canvas axes.
    const TDPoint q = TransformDP(v.WorldToCan, World({1.080163, -0.827625}));
    EXPECT_GT(q.X, o.X);
    EXPECT_GT(q.Y, o.Y);
}

TEST_F(DxfGdsTest, AnArcOfTheFirstQuadrantBelow) {
    TGDView& v = AddView();
    if (!Open("AC1003_LINE_Example.dxf"))
        GTEST_SKIP() << "no outside test data";
    v.FITALL();
    // The two points are opposite each other on the circle of radius 0.5 about (2, 0.5): 0.5 x
    // 0.7071 = 0.3536, giving (2.3536, 0.1464) and (1.6464, 0.8536). Ink at the first and none at
    // the second tells an arc in its proper quarter from a mirrored one or a full circle.
    EXPECT_EQ(Near(v, World({2.3536, 0.1464}), Blue), Blue);
    EXPECT_NE(Near(v, World({1.6464, 0.8536}), Blue), Blue);
}

TEST_F(DxfGdsTest, LayerSwitchesPerViewAndSnapping) {
    TGDView& a = AddView();
    TGDView& b = AddView();
    if (!Open("Leica_Disto_S910.dxf"))
        GTEST_SKIP() << "no outside test data";
    TGdsVParam* pa = &Param(a);
    EXPECT_EQ(pa->LvlLen, 512);
    const TDxfParLvl* lvl = gds->ParLvl(pa);
    ASSERT_TRUE(lvl);
    // Each row is the expected zap and col of one layer entry, where a zap of 1 means shown. The
    // fourth entry is expected to be zero.
    const uint8_t want[][2] = {{1, 5}, {1, 1}, {1, 6}, {0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lvl->Layers[i].zap, want[i][0]) << i;
        EXPECT_EQ(lvl->Layers[i].col, want[i][1]) << i;
    }
    // ParLvl gives a read-only pointer into the view's own block, so writing through the cast
    // changes A's switches in place and leaves B's alone. It must happen before FITALL, which
    // draws with the switches as they then stand.
    const_cast<TDxfParLvl*>(lvl)->Layers[0].zap = 0; // LEICA_DISTO_3D off in A
    a.FITALL();
    b.FITALL();
    const auto lines = Lines();
    const TDPoint m =
        World({(lines[0].first.X + lines[0].second.X) / 2, (lines[0].first.Y + lines[0].second.Y) / 2});
    // A is read at the exact pixel, since Near could find a background pixel beside a line that
    // was wrongly drawn. B only has to show the line close by.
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
    // Only the element index is filled in; the texts are looked up from the drawing by that
    // number.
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
    // The list is emptied so that the positions checked below count from the first line about
    // element 22, a text, whose fourth line gives height, width factor and rotation.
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
    // Only the first view has drawn when the source is freed, so both a view that used the source
    // and one that never did must let go of it.
    views[0]->FITALL();
    gds.reset();
    // One source remains, the broker's own that stood before the DXF source in its list. The loops
    // then check that no view still has a record of the freed one.
    EXPECT_EQ(broker->GDS_L.size(), 1u);
    for (auto& v : views)
        for (auto& p : v->GDSV)
            EXPECT_NE(p->GDS->SourceType(), "Dxf");
}

// A view fits its drawing once, so every file gets views of its own.
TEST_F(DxfGdsTest, ColoursOfLinesAndInsertedBlocks) {
    constexpr TColor Black = 0, White = 0xFFFFFF, Magenta = 0xFF00FF;
    TGDView& w = AddView();
    TGDView& k = AddView();
    // The black background is set before the file is opened and drawn, since colour 7 depends on
    // it: black on the white view, white on this one.
    k.SetCerneOkno(true);
    if (!Open("text_alignments.dxf"))
        GTEST_SKIP() << "no outside test data";
    w.FITALL();
    k.FITALL();
    EXPECT_EQ(Near(w, World({25, 2.5}), Black), Black) << "colour 7 on a white view";
    EXPECT_EQ(Near(k, World({25, 2.5}), White), White) << "and on a black one";
    EXPECT_EQ(k.CBMP()->Pixel(0, 0) & 0xFFFFFF, Black);

    TGDView& c = AddView();
    // From here a missing file is a failure and not a skip, as the first sample has shown that the
    // folder is there.
    ASSERT_TRUE(Open("colors.dxf"));
    c.FITALL();
    EXPECT_EQ(Near(c, World({66.120917, 78.395095}), Magenta), Magenta) << "the block's circle";
    EXPECT_EQ(Near(c, World({69.276216, 78.395095}), Black), Black) << "the block's frame";

    TGDView& e = AddView();
    ASSERT_TRUE(Open("Minimal_DXF_AC1009.dxf"));
    e.FITALL();
    // Every pixel is looked at because an empty drawing has no point where ink would be expected.
    // FITALL above must also cope with the inverted extents of such a drawing.
    const TBitmap& b = *e.CBMP();
    int32_t ink = 0;
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            ink += (b.Pixel(x, y) & 0xFFFFFF) != White;
    EXPECT_EQ(ink, 0) << "an empty drawing draws nothing";
}

TEST_F(DxfGdsTest, InformationLinesOfInsertionsAndPolylines) {
    struct Case {
        const char* file;
        int32_t element;
        const char* line;
    };
    // The rotation is printed in degrees and, in brackets, in a circle of 400 parts: 195 x 400 /
    // 360 = 216.6667.
    const Case cases[] = {
        {"multi_insert_with_attribs.dxf", 1, "  ScaleX=1.0000 ScaleY=1.0000 Rotace=195.0000 (216.6667)"},
        {"cc_dxflib.dxf", 1, "  5 vrcholů  Typ=8 Closed=0"},
    };
    for (const Case& c : cases) {
        if (!Open(c.file))
            GTEST_SKIP() << "no outside test data";
        TObjSelect oi;
        oi.Data.IDO4 = c.element;
        std::vector<std::string> lines;
        gds->SelObjList(oi, lines);
        // The whole line must match, spaces included, but its place in the list is left open.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.file;
    }
}

TEST_F(DxfGdsTest, CopiedSwitchesAndTheViewTree) {
    TGDView& a = AddView();
    TGDView& b = AddView();
    if (!Open("Leica_Disto_S910.dxf"))
        GTEST_SKIP() << "no outside test data";
    TGdsVParam& pa = Param(a);
    const_cast<TDxfParLvl*>(gds->ParLvl(&pa))->Layers[0].zap = 0;
    {
        // The copy lives only inside this block. A layer is switched off in it while it exists,
        // and A is checked both then and after the copy is freed, so a shared block would show up
        // either as a changed switch or as freed memory.
        const auto copy = TGdsVParam::CopyFrom(pa);
        ASSERT_TRUE(copy->LvlD);
        EXPECT_NE(copy->LvlD, pa.LvlD) << "a block of its own";
        EXPECT_EQ(copy->LvlLen, 512);
        EXPECT_EQ(std::memcmp(copy->LvlD, pa.LvlD, 512), 0);
        const_cast<TDxfParLvl*>(gds->ParLvl(copy.get()))->Layers[1].zap = 0;
        EXPECT_EQ(gds->ParLvl(&pa)->Layers[1].zap, 1);
    }
    EXPECT_EQ(gds->ParLvl(&pa)->Layers[1].zap, 1) << "freeing the copy leaves A's";

    // B's view tree holds what B drew and finds LINE 15 through the source.
    b.ViewTree = b.NewViewTree();
    b.FITALL();
    a.FITALL(); // the source drew last in A, where the layer is off
    // BlizkaHrana takes no search kind as an argument, so the kind is set in the global display
    // state beforehand.
    Disp().HledGlob.HledPar = HledPata;
    const TDPoint line15{0.1050815, -0.1143855};
    // Zero is the successful result here, unlike FindNearest, whose zero means that nothing was
    // found. The tree must search with B's switches, though the source was last drawn for A.
    ASSERT_EQ(b.ViewTree->BlizkaHrana(line15, 0.01, {}), 0);
    EXPECT_EQ(int64_t(b.ViewTree->Bl_O.BlizkeObj[0].o.Data.IDO4), 15);
}

// Pictures with the program's own font library, written for a reviewer.
class DxfGdsPicture : public DxfGdsTest {
protected:
    // The base set-up comes first, then the font library is bound. The base TearDown unbinds it
    // again after the source is gone.
    void SetUp() override {
        DxfGdsTest::SetUp();
        SetGdsFontLib(std::make_unique<TGdsFontLib>(TARVO_GDSFONT, GdsSigFn));
    }
    // The pixels of the view's bitmap over a box in drawing coordinates.
    TRect CanvasBox(TGDView& v, const TDRect& box) const {
        const TDRect c = TransformDRect(
            v.WorldToCan, TransformDRect(gds->TrKlic(), TransformDRect(gds->Obj().TrObj->ToWorld, box)));
        const TBitmap& b = *v.CBMP();
        // The box is rounded outwards to whole pixels and cut to the bitmap, with right and bottom
        // inclusive. A box wholly outside ends up with left beyond right or top beyond bottom, and
        // PixelsIn then returns an empty list.
        return {std::max(0, int32_t(std::floor(c.X1))), std::max(0, int32_t(std::floor(c.Y1))),
                std::min(b.Width() - 1, int32_t(std::ceil(c.X2))),
                std::min(b.Height() - 1, int32_t(std::ceil(c.Y2)))};
    }
    // Pixels come row by row in a fixed order, so two readings of one box can be compared as whole
    // vectors to see whether anything changed.
    std::vector<TColor> PixelsIn(TGDView& v, const TRect& r) const {
        std::vector<TColor> out;
        for (int32_t y = r.Top; y <= r.Bottom; ++y)
            for (int32_t x = r.Left; x <= r.Right; ++x)
                out.push_back(v.CBMP()->Pixel(x, y) & 0xFFFFFF);
        return out;
    }
    void Save(TGDView& v, const std::string& name) const {
        fs::create_directories(TARVO_TEST_OUTPUT);
        EXPECT_TRUE(SavePngFile(*v.CBMP(), std::string(TARVO_TEST_OUTPUT) + "/" + name));
    }
};

TEST_F(DxfGdsPicture, EachLeicaTextInksRedInItsFrame) {
    TGDView& v = AddView();
    if (!Open("Leica_Disto_S910.dxf"))
        GTEST_SKIP() << "no outside test data";
    v.FITALL();
    constexpr TColor Red = 0x0000FF;
    int texts = 0;
    TDxfObj& d = gds->Obj();
    d.StartElemList();
    while (d.NextObjekt()) {
        if (d.WElem->Eh.Typ != TEXT_)
            continue;
        ++texts;
        // Eh.Lim is the element's frame in drawing coordinates; only pixels inside it are counted,
        // so red ink elsewhere does not help a text that failed to draw.
        const auto px = PixelsIn(v, CanvasBox(v, d.WElem->Eh.Lim));
        EXPECT_GT(std::count(px.begin(), px.end(), Red), 0) << "text " << d.ElInd();
    }
    // Makes sure that the loop met the texts at all, since the check inside it says nothing when
    // it never runs.
    EXPECT_EQ(texts, 11);
    Save(v, "dxf-Leica_Disto_S910.png");
}

// Views zoomed onto part of an inserted block whose insertion point lies outside: the insert's box
// is its block's, so the part in view is drawn.
TEST_F(DxfGdsPicture, ABlockInViewIsDrawnWhereverItsInsertionPointLies) {
    struct Case {
        const char* file;
        TDRect view;   // drawing coordinates
        TDPoint inked; // a drawing point of the block inside the view
        const char* picture;
    };
    // The count of inked pixels is checked for both files. A single point is checked as well when
    // one is given; the empty braces leave it at (0, 0), which the loop takes as none.
    const Case cases[] = {
        // BLOCK2 inserted at (64.836, 78.395): the top side of its frame and its first circle.
        {"colors.dxf", {60, 84, 70, 91}, {64.836, 90.197}, "dxf-colors-zoomed.png"},
        // The block *U1 inserted at (0, 0) holds one text at (9.970, 11.745).
        {"ASCII_R12.dxf", {9.8, 11.5, 10.8, 12.2}, {}, "dxf-ASCII_R12-zoomed.png"},
    };
    for (const Case& c : cases) {
        TGDView& v = AddView();
        if (!Open(c.file))
            GTEST_SKIP() << "no outside test data";
        v.FITALL();
        // The corners go through World one at a time, and the axes swap and change sign on the
        // way: drawing (60, 84) and (70, 91) become world (-84, -60) and (-91, -70). The first
        // corner so has the larger values, and SubView gets them in that order.
        v.SubView({World(c.view.P1()).X, World(c.view.P1()).Y, World(c.view.P2()).X, World(c.view.P2()).Y});
        const auto px = PixelsIn(v, CanvasBox(v, c.view));
        const size_t ink =
            size_t(std::count_if(px.begin(), px.end(), [](TColor p) { return p != 0xFFFFFF; }));
        EXPECT_GT(ink, 20u) << c.file;
        if (c.inked.X != 0) {
            EXPECT_TRUE(Inked(v, World(c.inked))) << c.file;
        }
        Save(v, c.picture);
    }
}

// The signs of the control codes are drawn by the font's own glyphs: "45%%d" is "45" and a degree mark
// after it, "%%c8" a diameter sign, not the "?" of a character the font lacks. Every text is drawn
// into the same part of the drawing.
TEST_F(DxfGdsPicture, TextCodesDrawTheirSigns) {
    TGDView& v = AddView();
    TTestDir dir;
    // Draws one text of height 1 at (0, 0) from a freshly written file and returns the set of
    // pixels that are not white. Since the window below is the same for every text, the sets of
    // two calls can be compared pixel by pixel.
    auto ink = [&](const std::string& text) {
        // The old source is freed before its file is overwritten and before the new one joins the
        // view, so the picture holds one text only.
        gds.reset();
        gds = TGdsDxf::CreateObj(broker.get(), 64,
                                 dir.Write("t.dxf", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n" + text +
                                                        "\n10\n0\n20\n0\n40\n1\n0\nENDSEC\n0\nEOF\n"));
        v.FITALL();
        const TDPoint a = World({-1, -1}), b = World({4, 2});
        v.SubView({a.X, a.Y, b.X, b.Y});
        std::set<std::pair<int32_t, int32_t>> px;
        const TBitmap& bmp = *v.CBMP();
        for (int32_t y = 0; y < bmp.Height(); ++y)
            for (int32_t x = 0; x < bmp.Width(); ++x)
                if ((bmp.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    px.insert({x, y});
        return px;
    };
    // The two calls run in the order written, so the view still shows the degree text when it is
    // saved on the next line.
    const auto plain = ink("45"), degree = ink("45%%d");
    Save(v, "dxf-text-degree.png");
    ASSERT_GT(plain.size(), 20u);
    // The rightmost inked column of the plain "45" marks where the text ends.
    int32_t end = 0;
    for (const auto& p : plain)
        end = std::max(end, p.first);
    size_t beyond = 0, kept = 0;
    for (const auto& p : degree) {
        // Pixels count as the sign only from the second column past the end of "45". Every pixel
        // of the plain text must also be found again, so the code adds the sign without moving or
        // reshaping the digits.
        beyond += p.first > end + 1;
        kept += plain.count(p);
    }
    EXPECT_GT(beyond, 10u) << "the degree glyph at the text's end";
    EXPECT_EQ(kept, plain.size()) << "45 drawn as before";
    // The same sign by its decimal character code, 176; the two spellings must give identical
    // pixels.
    EXPECT_EQ(ink("45%%176"), degree);
    const auto diameter = ink("%%c8");
    // Saved now, because the next call of ink replaces the drawing in the view.
    Save(v, "dxf-text-diameter.png");
    EXPECT_NE(diameter, ink("?8"));
    EXPECT_NE(diameter, ink("8"));
}

// The reader's records drawn: lines and circles by the source, each text by the font library with
// the parameters of its frame, and each text's box as a thin green frame.
TEST_F(DxfGdsPicture, TheTextAlignmentsFromTheStoredRecords) {
    TGDView& v = AddView();
    if (!Open("text_alignments.dxf"))
        GTEST_SKIP() << "no outside test data";
    v.FITALL();
    TBitmap& bmp = *v.CBMP();
    // Wipes what FITALL drew but keeps the transform it worked out. The elements are then drawn
    // one by one below, so that each can be checked by itself.
    bmp.FillRect({0, 0, bmp.Width(), bmp.Height()}, clWhite);
    TKeepWCan keep(v);
    v.WCan = &bmp.Canvas();
    // The source is bound to the view after WCan has been redirected and before any element is
    // drawn, so the output goes straight to the bitmap.
    gds->SetView(&v);
    gds->SetDrawParam(0);
    TGdsResFont& lib = *GdsFontLib();
    TDxfObj& d = gds->Obj();
    std::vector<TDPoint> inked;
    std::vector<TRect> boxes;
    d.StartElemList();
    while (d.NextObjekt()) {
        TDxfElemObj& el = *d.WElem;
        switch (el.Eh.Typ) {
        case LINE_: {
            const auto l = el.Body<TDxfLineBody>();
            inked.push_back({(l.A.X + l.B.X) / 2, (l.A.Y + l.B.Y) / 2});
            gds->DrawElement(el, 0);
            break;
        }
        case CIRCLE_: {
            const auto c = el.Body<TDxfCircleBody>();
            // The point of the circle at angle zero, on its rim; the centre would carry no ink.
            inked.push_back({c.S.X + c.R, c.S.Y});
            gds->DrawElement(el, 0);
            break;
        }
        case TEXT_: {
            const auto t = el.Body<TAcadTx1Rec_>();
            TGdsTxParam par;
            par.fn = 1;
            par.fc = DxfJustCode(t.HJust, t.VJust);
            // A height of zero is replaced by a tiny one, so the font library never gets a size of
            // zero. The width is the height times the text's own width factor.
            par.my = t.St.Vel != 0 ? double(t.St.Vel) : 1e-7;
            par.mx = par.my * double(t.St.Merx);
            par.dhdr.BruS = 1;
            // By the DXF rule a text with any justification stands at its second alignment point,
            // and a plain left and baseline text at its first.
            const TDPoint at =
                TransformDP(d.TrObj->ToWorld, (t.HJust != 0 || t.VJust != 0 ? t.B1 : t.B).XY());
            const TRect r = CanvasBox(v, el.Eh.Lim);
            // The box is read before and after the text is drawn, because lines and circles may
            // already have left ink in it; only a change proves that the text itself was drawn.
            const auto before = PixelsIn(v, r);
            lib.GdsTextMP(gds.get(), par, at, d.GetElText(el.PElem(), el.Eh.Len),
                          t.St.Stoc * 1e-4 * std::numbers::pi / 180);
            gds->FlushCash();
            EXPECT_NE(PixelsIn(v, r), before) << "text " << d.ElInd() << " puts ink in its box";
            boxes.push_back(r);
            break;
        }
        default:
            break;
        }
    }
    // Flushed once more before the collected points are checked, as drawing may still be held
    // back. The green frames follow after these checks, so they cannot pass for ink of the
    // drawing.
    gds->FlushCash();
    ASSERT_EQ(inked.size(), 42u);
    for (const TDPoint& p : inked)
        EXPECT_TRUE(Inked(v, World(p))) << p.X << " " << p.Y;
    ASSERT_EQ(boxes.size(), 16u);
    TCanvas& c = bmp.Canvas();
    c.Pen.Color = 0x00A000;
    for (const TRect& r : boxes) {
        c.MoveTo(r.Left, r.Top);
        c.LineTo(r.Right, r.Top);
        c.LineTo(r.Right, r.Bottom);
        c.LineTo(r.Left, r.Bottom);
        c.LineTo(r.Left, r.Top);
    }
    Save(v, "dxf-text_alignments.png");
}

// The ALIGNED and FITTED texts of text_alignments.dxf run from their first alignment point (15, 0) and
// (15, 10) to the second (35, 5); the fitted one keeps its height, the aligned one its proportions.
TEST_F(DxfGdsPicture, AlignedAndFittedTextsRunBetweenTheirTwoPoints) {
    TGDView& v = AddView();
    if (!Open("text_alignments.dxf"))
        GTEST_SKIP() << "no outside test data";
    v.FITALL();
    gds->SetView(&v);
    gds->SetDrawParam(0);
    TDxfObj& d = gds->Obj();
    int found = 0;
    d.StartElemList();
    while (d.NextObjekt()) {
        TDxfElemObj& el = *d.WElem;
        if (el.Eh.Typ != TEXT_)
            continue;
        const auto t = el.Body<TAcadTx1Rec_>();
        // In DXF, horizontal justification 3 is aligned and 5 is fitted; the other texts do not
        // depend on the distance of two points.
        if (t.HJust != 3 && t.HJust != 5)
            continue;
        ++found;
        TGdsTxParam par;
        TDPoint p;
        std::string text;
        double a = 0;
        TRectRam frame;
        // TextFrame fills all the arguments after the element: the font parameters, the position,
        // the decoded text, the angle and the corners of the frame.
        ASSERT_TRUE(gds->TextFrame(el, par, p, text, a, frame)) << text;
        const TDPoint b = World(t.B.XY()), b1 = World(t.B1.XY());
        // Both texts span 20 across and 5 up or down, so the length is about 20.62 and the one per
        // cent tolerance about 0.21.
        const double length = DistDP(b, b1);
        EXPECT_LT(DistDP(frame[0], b), 0.01 * length) << text << " starts at its first point";
        // The angle follows the direction between the points, atan2(5, 20) = 0.245 radians for one
        // text and its negative for the other, less the element's own RotTr.
        EXPECT_NEAR(a, std::atan2(t.B1.Y - t.B.Y, t.B1.X - t.B.X) - el.RotTr, 1e-9) << "along them";
        if (t.HJust == 5) {
            EXPECT_NEAR(par.my, 2.5, 1e-9) << "a fitted text keeps its height";
            EXPECT_LT(par.mx, 2.5 * double(t.St.Merx)) << "and is narrowed to their distance";
        } else {
            // The corners 0 and 6 of the frame are the two ends of the text along its run.
            EXPECT_NEAR(DistDP(frame[0], frame[6]), length, 0.01 * length)
                << text << " as long as between them";
            EXPECT_NEAR(par.mx / par.my, double(t.St.Merx), 1e-9) << "an aligned text keeps its proportions";
        }
    }
    // Guards against a loop that skipped every text and so checked nothing.
    EXPECT_EQ(found, 2);
}

} // namespace

namespace {

// Fixtures written in code, drawn through one headless view into a recording canvas; the view shows
// drawing coordinates at ten pixels a unit from Origin (drawing) at canvas (0, 0).
class DxfGdsRules : public ::testing::Test {
protected:
    void SetUp() override {
        StartBroker();
        InitDrawingPalette();
        // The process number in the name keeps test processes that run at the same time out of
        // each other's files.
        dir = fs::temp_directory_path() / ("tarvo_dxfgds_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        broker = std::make_unique<TGDBroker>();
        view = std::make_unique<TGDView>(&control);
        broker->AddGDV(view.get());
        view->SetClipRect({0, 0, 400, 300});
    }
    void TearDown() override {
        SetGdsFontLib(nullptr);
        // Tests bind a protocol function that holds references to their local variables. Those are
        // gone by now, so it is unbound before the source and the view are destroyed.
        Disp().Protocol = nullptr;
        gds.reset();
        view.reset();
        broker.reset();
        fs::remove_all(dir);
        MessageBus().Reset();
    }
    void Open(const std::vector<std::pair<int, std::string>>& pairs) {
        std::string text;
        // A DXF text file is a run of pairs, the group code on one line and its value on the next.
        for (const auto& [code, value] : pairs)
            text += std::to_string(code) + "\n" + value + "\n";
        Open(text);
    }
    void Open(const std::string& text) {
        const std::string path = (dir / "t.dxf").string();
        // Binary mode keeps the line ends as written. The stream is a temporary that closes at the
        // end of the statement, so the file is complete before CreateObj reads it.
        std::ofstream(path, std::ios::binary) << text;
        // The previous source is freed before the next is created, so the view never shows two of
        // these drawings together.
        gds.reset();
        gds = TGdsDxf::CreateObj(broker.get(), 64, path);
        gds->CorrectEndLine = false; // lines end on their last point, without the device's last pixel
    }
    // Drawing x, y at canvas 10 (x - Origin.X), 10 (y - Origin.Y): world (X, Y) is drawing (-Y, -X).
    void Draw(const TDPoint& Origin) {
        // Each triple is a constant, a factor for world X and one for world Y. With Origin (10,
        // 10), drawing (12, 15) is world (-15, -12) and gives x = -100 + 120 = 20 and y = -100 +
        // 150 = 50.
        view->WorldToCan = {-10 * Origin.X, 0, -10, -10 * Origin.Y, -10, 0};
        // The transform was written directly into the view, so the limits that depend on it are
        // worked out again before drawing.
        view->ComputeReferLimits();
        // Drops the calls of an earlier pass; otherwise Polylines would return the lines of both.
        canvas.Clear();
        view->WCan = &canvas;
        gds->SetView(view.get());
        gds->ReDraw(false);
    }
    // One recorded call holds several polylines in a single point array, with their lengths in
    // Counts. Counts of 2 and 5 give points 0 to 1 as the first polyline and 2 to 6 as the second.
    std::vector<std::vector<TPoint>> Polylines() const {
        std::vector<std::vector<TPoint>> out;
        for (const TCanvasCall* c : canvas.Of(TCanvasOp::PolyPolyline)) {
            size_t at = 0;
            for (int32_t n : c->Counts) {
                out.emplace_back(c->Points.begin() + long(at), c->Points.begin() + long(at) + n);
                at += size_t(n);
            }
        }
        return out;
    }
    // Wraps the given blocks and entities in their sections and closes the file, so that a test
    // lists only the records it is about.
    static std::vector<std::pair<int, std::string>> File(std::vector<std::pair<int, std::string>> blocks,
                                                         std::vector<std::pair<int, std::string>> entities) {
        std::vector<std::pair<int, std::string>> p{{0, "SECTION"}, {2, "BLOCKS"}};
        p.insert(p.end(), blocks.begin(), blocks.end());
        p.insert(p.end(), {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
        p.insert(p.end(), entities.begin(), entities.end());
        p.insert(p.end(), {{0, "ENDSEC"}, {0, "EOF"}});
        return p;
    }

    fs::path dir;
    // The control and the canvas are declared before the view that points to them, so they outlive
    // it.
    TFakeControl control{true, 400, 300};
    TRecordingCanvas canvas;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDView> view;
    std::unique_ptr<TGdsDxf> gds;
};

TEST_F(DxfGdsRules, DisplayHeadersAndDashes) {
    // Holds a simple line type of dash, gap, dot and gap, a complex one marked by group 74, a
    // layer of colour 3 and two lines: the first with its own colour 1, the second taking the
    // layer's.
    Open({{0, "SECTION"}, {2, "TABLES"},   {0, "TABLE"},  {2, "LTYPE"}, {0, "LTYPE"},  {2, "DASH"},
          {73, "4"},      {49, "0.5"},     {49, "-0.25"}, {49, "0"},    {49, "-0.25"}, {0, "LTYPE"},
          {2, "CPLX"},    {73, "1"},       {74, "1"},     {49, "1"},    {0, "ENDTAB"}, {0, "TABLE"},
          {2, "LAYER"},   {0, "LAYER"},    {2, "L"},      {62, "3"},    {0, "ENDTAB"}, {0, "ENDSEC"},
          {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"},   {8, "L"},     {62, "1"},     {0, "LINE"},
          {8, "L"},       {0, "ENDSEC"},   {0, "EOF"}});
    TDxfElemObj* el = gds->GotoDxfElem(1);
    ASSERT_TRUE(el);
    gds->ActMode = 0;
    gds->SetDhdr(*el);
    // The unary plus makes a plain value of the field, so the macro takes no reference to the
    // field itself and prints a number.
    EXPECT_EQ(+gds->Dhd.PenC, 0) << "colour 1 is entry 0";
    el = gds->GotoDxfElem(2);
    gds->SetDhdr(*el);
    EXPECT_EQ(+gds->Dhd.PenC, 2) << "the layer's colour 3";
    // With estat set, the pen is entry 9 instead of the layer's colour, whether or not areas are
    // filled; only the brush depends on AFill.
    el->Eh.estat = 1;
    for (bool fill : {false, true}) {
        gds->AFill = fill;
        gds->SetDhdr(*el);
        EXPECT_EQ(+gds->Dhd.PenC, 9);
        EXPECT_EQ(+gds->Dhd.BruC, fill ? 87 : 9);
    }
    el->Eh.dh.Ltype = 2;
    gds->SetDhdr(*el);
    EXPECT_EQ(+gds->Dhd.PenS, 3) << "style 3 from 2";
    el->Eh.dh.Ltype = 5;
    gds->SetDhdr(*el);
    EXPECT_EQ(+gds->Dhd.PenS, 4);

    // The derived type exists only to make PrVzor, the table that GetUserVzor fills, readable from
    // the test.
    struct TDashes : TGdsDxf {
        using TGdsDxf::TGdsDxf;
        using TGDSource::PrVzor;
    };
    auto dashes = CreateDS<TDashes>(nullptr, gds->SourceName());
    TDashes& d = *dashes;
    d.PltStyl = true;
    int32_t dash = -1, complex = -1;
    // The positions are looked up by name, so the test does not depend on how many line types the
    // reader adds or in what order.
    for (int32_t i = 0; i < gds->Obj().LTypeCount(); ++i) {
        const std::string n = gds->Obj().GetLTypeName(i);
        dash = n == "DASH" ? i : dash;
        complex = n == "CPLX" ? i : complex;
    }
    d.PrCisloVzoru = uint16_t(dash);
    ASSERT_EQ(d.GetUserVzor(), 4);
    // The entries are running end positions in units of 2.54, with the sign of the gaps dropped:
    // 0.5 gives 1.27, the gap of 0.25 adds 0.635, the dot of length 0 counts as 0.01 and adds
    // 0.0254, and the last gap adds 0.635 again.
    const float want[] = {1.27f, 1.905f, 1.9304f, 2.5654f};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(d.PrVzor[size_t(k)], want[k], 1e-5) << k;
    d.PrCisloVzoru = uint16_t(complex);
    EXPECT_EQ(d.GetUserVzor(), 0) << "a complex line type is drawn solid";
}

TEST_F(DxfGdsRules, BlockInsertions) {
    // The block's base point is subtracted first, then scale, rotation and insertion point follow.
    // The end (11, 10) less (10, 10) is (1, 0), scaled (2, 0), turned by 90 degrees (0, 2), and
    // placed at (100, 102).
    Open(File({{0, "BLOCK"},
               {2, "B"},
               {10, "10"},
               {20, "10"},
               {0, "LINE"},
               {10, "10"},
               {20, "10"},
               {11, "11"},
               {21, "10"},
               {0, "ENDBLK"}},
              {{0, "INSERT"}, {2, "B"}, {10, "100"}, {20, "100"}, {41, "2"}, {42, "2"}, {50, "90"}}));
    Draw({90, 90});
    const auto p = Polylines();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].front(), (TPoint{100, 100}));
    EXPECT_EQ(p[0].back(), (TPoint{100, 120})) << "(11, 10) of the block at (100, 102)";
}

TEST_F(DxfGdsRules, NestedScalesAndMirroredArcs) {
    Open(File({{0, "BLOCK"},
               {2, "INNER"},
               {0, "CIRCLE"},
               {40, "1"},
               {0, "ENDBLK"},
               {0, "BLOCK"},
               {2, "OUTER"},
               {0, "INSERT"},
               {2, "INNER"},
               {41, "2"},
               {42, "2"},
               {0, "ENDBLK"},
               {0, "BLOCK"},
               {2, "ARC"},
               {0, "ARC"},
               {40, "1"},
               {50, "0"},
               {51, "90"},
               {0, "ENDBLK"}},
              {{0, "INSERT"}, {2, "OUTER"}, {10, "10"}, {20, "10"}, {41, "3"}, {42, "3"}}));
    Draw({0, 0});
    auto p = Polylines();
    ASSERT_FALSE(p.empty());
    // The circle may arrive in more than one polyline, so its width is measured over all points.
    // Radius 6 is 12 units across, or 120 pixels, with 2 pixels allowed for rounding.
    int32_t x1 = INT32_MAX, x2 = INT32_MIN;
    for (const auto& l : p)
        for (const TPoint& q : l) {
            x1 = std::min(x1, q.X);
            x2 = std::max(x2, q.X);
        }
    EXPECT_NEAR(x2 - x1, 120, 2) << "radius 1 at 2 x 3 is 6";

    // The factor -1 mirrors the quarter arc in x about its centre at (10, 10). Its point at 45
    // degrees, (0.7071, 0.7071), goes to (9.2929, 10.7071), which is canvas (93, 107).
    Open(File({{0, "BLOCK"}, {2, "ARC"}, {0, "ARC"}, {40, "1"}, {50, "0"}, {51, "90"}, {0, "ENDBLK"}},
              {{0, "INSERT"}, {2, "ARC"}, {10, "10"}, {20, "10"}, {41, "-1"}, {42, "1"}}));
    Draw({0, 0});
    p = Polylines();
    ASSERT_EQ(p.size(), 1u);
    bool middle = false;
    for (const TPoint& q : p[0])
        middle = middle || (std::abs(q.X - 93) <= 1 && std::abs(q.Y - 107) <= 1);
    EXPECT_TRUE(middle) << "the mirrored arc passes (9.2929, 10.7071)";
    EXPECT_LE(p[0].front().X, 91) << "it starts at (9, 10), not (11, 10)";
}

TEST_F(DxfGdsRules, GuardsOfBlocksAndMeshes) {
    // SELF inserts itself after drawing a line, and BIG has a very long text before its line. The
    // one polyline expected is the line of SELF: its inner insertion is not followed, and the line
    // after the long text is not reached.
    Open(File({{0, "BLOCK"},
               {2, "SELF"},
               {0, "LINE"},
               {10, "1"},
               {11, "2"},
               {0, "INSERT"},
               {2, "SELF"},
               {0, "ENDBLK"},
               {0, "BLOCK"},
               {2, "BIG"},
               {0, "TEXT"},
               {1, std::string(9928, 'x')},
               {0, "LINE"},
               {10, "1"},
               {11, "2"},
               {0, "ENDBLK"}},
              {{0, "INSERT"}, {2, "SELF"}, {0, "INSERT"}, {2, "BIG"}}));
    Draw({0, 0});
    EXPECT_EQ(Polylines().size(), 1u) << "the self-inserting block once; the big body ends its block";

    // The header announces 3 x 3 vertices but only six follow, two rows of three. Cells are drawn
    // just where all four corners exist, (2 - 1) x (3 - 1) = 2, and nothing is read past the last
    // record.
    std::vector<std::pair<int, std::string>> mesh{{0, "POLYLINE"}, {70, "16"}, {71, "3"}, {72, "3"}};
    for (int i = 0; i < 6; ++i)
        mesh.insert(mesh.end(),
                    {{0, "VERTEX"}, {10, std::to_string(i % 3 + 1)}, {20, std::to_string(i / 3 + 1)}});
    mesh.push_back({0, "SEQEND"});
    Open(File({}, mesh));
    Draw({0, 0});
    EXPECT_EQ(Polylines().size(), 2u) << "a 3 x 3 mesh of 6 records: 2 cells";
}

// The bulges of both polyline kinds, in the drawing and in an inserted block. The vertex records
// keep their bulge at an offset that is no multiple of 4, read out of the packed body.
TEST_F(DxfGdsRules, BulgedSegmentsDrawAsArcsAlsoInsideBlocks) {
    // A bulge of 1 is a half circle. The first polyline runs along y = 0 and the second along y =
    // 4, and both are used twice, directly and through a block inserted 10 units to the right.
    const std::vector<std::pair<int, std::string>> polylines{
        {0, "LWPOLYLINE"}, {90, "2"},       {10, "0"}, {20, "0"},     {42, "1"},    {10, "2"},
        {20, "0"},         {0, "POLYLINE"}, {66, "1"}, {0, "VERTEX"}, {10, "0"},    {20, "4"},
        {42, "1"},         {0, "VERTEX"},   {10, "2"}, {20, "4"},     {0, "SEQEND"}};
    auto blocks = std::vector<std::pair<int, std::string>>{{0, "BLOCK"}, {2, "B"}};
    blocks.insert(blocks.end(), polylines.begin(), polylines.end());
    blocks.push_back({0, "ENDBLK"});
    auto entities = polylines;
    entities.insert(entities.end(), {{0, "INSERT"}, {2, "B"}, {10, "10"}});
    Open(File(blocks, entities));
    Draw({-5, -5});
    const auto lines = Polylines();
    ASSERT_EQ(lines.size(), 4u);
    // Gives the distance from a point to the nearest segment of all drawn polylines: the point is
    // projected on each segment and held between its ends. The lower bound of 1.0 on the squared
    // length avoids a division by zero where two points coincide.
    auto reach = [&](const TPoint& q) {
        double best = 1e9;
        for (const auto& l : lines)
            for (size_t i = 1; i < l.size(); ++i) {
                const double ax = l[i - 1].X, ay = l[i - 1].Y, bx = l[i].X - ax, by = l[i].Y - ay;
                const double t = std::clamp(
                    ((q.X - ax) * bx + (q.Y - ay) * by) / std::max(bx * bx + by * by, 1.0), 0.0, 1.0);
                best = std::min(best, std::hypot(ax + t * bx - q.X, ay + t * by - q.Y));
            }
        return best;
    };
    // Each half circle from (0, y) to (2, y) passes (1, y - 1).
    for (const TPoint q : {TPoint{60, 40}, TPoint{60, 80}, TPoint{160, 40}, TPoint{160, 80}})
        EXPECT_LE(reach(q), 1.5) << q.X << " " << q.Y;
}

// A distinct value in every group each body keeps, read back through the source's record access. The
// extrusions of TRACE and SOLID are all but (0, 0, 1), so their corners stay where they were given.
TEST_F(DxfGdsRules, EveryGroupLandsInItsMember) {
    Open(File({{0, "BLOCK"}, {2, "BLK"}, {0, "POINT"}, {0, "ENDBLK"}},
              {{0, "POINT"}, {10, "1.5"},   {20, "2.5"},   {30, "3.5"}, {0, "LINE"},   {10, "4"},  {20, "5"},
               {30, "6"},    {11, "7"},     {21, "8"},     {31, "9"},   {0, "CIRCLE"}, {10, "11"}, {20, "12"},
               {30, "13"},   {40, "14"},    {0, "ARC"},    {10, "15"},  {20, "16"},    {30, "17"}, {40, "18"},
               {50, "19"},   {51, "20"},    {0, "SHAPE"},  {2, "SYM"},  {10, "21"},    {20, "22"}, {30, "23"},
               {40, "24"},   {41, "25"},    {50, "26"},    {51, "27"},  {0, "TRACE"},  {10, "31"}, {20, "32"},
               {30, "33"},   {11, "34"},    {21, "35"},    {12, "36"},  {22, "37"},    {13, "38"}, {23, "39"},
               {39, "40"},   {210, "1e-9"}, {220, "2e-9"}, {230, "5"},  {0, "SOLID"},  {10, "51"}, {20, "52"},
               {30, "53"},   {11, "54"},    {21, "55"},    {12, "56"},  {22, "57"},    {13, "58"}, {23, "59"},
               {39, "60"},   {210, "3e-9"}, {220, "4e-9"}, {230, "6"},  {0, "3DFACE"}, {70, "13"}, {10, "61"},
               {20, "62"},   {30, "63"},    {11, "64"},    {21, "65"},  {12, "66"},    {22, "67"}, {13, "68"},
               {23, "69"},   {39, "70"},    {0, "INSERT"}, {2, "BLK"},  {10, "71"},    {20, "72"}, {30, "73"},
               {41, "74"},   {42, "75"},    {43, "76"},    {44, "77"},  {45, "78"},    {50, "79"}, {66, "1"},
               {70, "3"},    {71, "4"}}));
    // Elements are numbered from 1 in file order, with those of the block left out; the kind is
    // checked before the body is read as that record.
    auto el = [&](int32_t n, uint8_t kind) -> TDxfElemObj& {
        TDxfElemObj* e = gds->GotoDxfElem(n);
        EXPECT_TRUE(e && e->Eh.Typ == kind) << n;
        return *e;
    };
    // With the default tolerance of 0 the values must match exactly, as all of them are small
    // numbers a double holds without rounding.
    auto point = [](const TDPRec3D& p, double x, double y, double z, double tol = 0) {
        EXPECT_NEAR(p.X, x, tol);
        EXPECT_NEAR(p.Y, y, tol);
        EXPECT_NEAR(p.Z, z, tol);
    };
    point(el(1, POINT_).Body<TDPRec3D>(), 1.5, 2.5, 3.5);
    const auto l = el(2, LINE_).Body<TDxfLineBody>();
    point(l.A, 4, 5, 6);
    point(l.B, 7, 8, 9);
    const auto c = el(3, CIRCLE_).Body<TDxfCircleBody>();
    point(c.S, 11, 12, 13);
    // The braces copy the member into a plain double, since the body is packed and the macro would
    // otherwise bind a reference to the field.
    EXPECT_EQ(double{c.R}, 14);
    const auto a = el(4, ARC_).Body<TDxfArcBody>();
    point(a.S, 15, 16, 17);
    EXPECT_EQ(double{a.R}, 18);
    EXPECT_EQ(double{a.Start}, 19);
    EXPECT_EQ(double{a.End}, 20);
    const auto s = el(5, SHAPE_).Body<TDxfShapeBody>();
    point(s.B, 21, 22, 23);
    // The record holds only a number; the name itself is kept in the drawing's table of shape
    // names.
    EXPECT_EQ(gds->Obj().ShapeName().GetString(s.iName), "SYM");
    EXPECT_EQ(float{s.Size}, 24);
    EXPECT_EQ(float{s.WidthF}, 25);
    // Angles of shapes are kept as whole ten-thousandths of a degree, so 26 becomes 260000. Arcs
    // and insertions keep theirs in degrees.
    EXPECT_EQ(int32_t{s.Rot}, 260000);
    EXPECT_EQ(int32_t{s.Skos}, 270000);
    for (int32_t n : {6, 7}) {
        const auto t = el(n, n == 6 ? TRACE_ : SOLID_).Body<TDxfTraceBody>();
        // The groups of each record count up from its first value, so one base checks both kinds.
        // Corners 2 to 4 were given no z and must read 0.
        const double o = n == 6 ? 31 : 51;
        point(t.C[0], o, o + 1, o + 2, 1e-6);
        point(t.C[1], o + 3, o + 4, 0, 1e-6);
        point(t.C[2], o + 5, o + 6, 0, 1e-6);
        point(t.C[3], o + 7, o + 8, 0, 1e-6);
        EXPECT_EQ(double{t.Thick}, o + 9);
        EXPECT_EQ(double{t.Ext[0]}, n == 6 ? 1e-9 : 3e-9);
        EXPECT_EQ(double{t.Ext[1]}, n == 6 ? 2e-9 : 4e-9);
        // The extrusion is stored as given and not brought to length 1.
        EXPECT_EQ(double{t.Ext[2]}, n == 6 ? 5 : 6);
    }
    const auto f = el(8, A3FACE_).Body<TDxf3DFaceBody>();
    EXPECT_EQ(uint16_t{f.Edges}, 13);
    point(f.C[0], 61, 62, 63);
    point(f.C[1], 64, 65, 0);
    point(f.C[2], 66, 67, 0);
    point(f.C[3], 68, 69, 0);
    EXPECT_EQ(double{f.Thick}, 70);
    const auto i = el(9, INSERT_).Body<TDxfInsertBody>();
    point(i.B, 71, 72, 73);
    EXPECT_EQ(gds->Obj().BlockName().GetString(i.iName), "BLK");
    EXPECT_EQ(double{i.ScaleX}, 74);
    EXPECT_EQ(double{i.ScaleY}, 75);
    EXPECT_EQ(double{i.ScaleZ}, 76);
    EXPECT_EQ(double{i.ColSp}, 77);
    EXPECT_EQ(double{i.RowSp}, 78);
    EXPECT_EQ(double{i.Rot}, 79);
    EXPECT_EQ(int32_t{i.AttFollow}, 1);
    EXPECT_EQ(uint16_t{i.Cols}, 3);
    EXPECT_EQ(uint16_t{i.Rows}, 4);
}

// The lines and the frames (closed rectangles) of the recording.
std::pair<size_t, size_t> LinesAndFrames(const std::vector<std::vector<TPoint>>& Drawn) {
    // A recorded polyline of two points is a line, and one of five points that ends where it began
    // is a frame; other shapes are counted as neither.
    size_t lines = 0, frames = 0;
    for (const auto& l : Drawn) {
        lines += l.size() == 2;
        frames += l.size() == 5 && l.front() == l.back();
    }
    return {lines, frames};
}

TEST_F(DxfGdsRules, NestedBlocksDrawWithinTheBudgetAndTheRestAsFrames) {
    std::vector<std::string> protocol;
    Disp().Protocol = [&](bool, const std::string& line) { protocol.push_back(line); };
    // Each link of the chain doubles the number of lines, as the chain of 10 below with its 1024
    // lines shows. A chain of 32 would come to over four thousand million, so only the budget lets
    // the drawing end.
    Open(DxfBlockChain(32));
    // The second pass must draw as much as the first, so the budget starts anew with each drawing,
    // while the message is given once per source.
    for (int pass = 0; pass < 2; ++pass) {
        Draw({-1, -1});
        const auto [lines, frames] = LinesAndFrames(Polylines());
        EXPECT_LE(lines, size_t(TNestBudget::DefaultLimit)) << pass;
        EXPECT_GT(lines, size_t(TNestBudget::DefaultLimit) / 4) << pass; // inserts take their share
        EXPECT_GT(frames, 0u) << "the inserts the budget did not reach";
        EXPECT_LE(gds->NestBudget.Taken(), TNestBudget::DefaultLimit);
    }
    ASSERT_EQ(protocol.size(), 1u) << "once for the drawing";
    EXPECT_EQ(protocol[0], "Výkres t.dxf: vnořené bloky přesahují 250000 prvků, zbytek kreslen rámečky");

    // On the frames' lower side, where no line passes.
    gds->SetView(view.get());
    const TDPoint side = TransformDP(gds->Obj().TrObj->ToWorld, {0.5, 0});
    // The search goes down into nested blocks as well and is held to the same budget. Where that
    // is used up, an insertion offers its frame, and the hit names the insertion in the drawing
    // and not an element inside a block.
    ASSERT_GE(gds->FindNearest(side, HledPata, 0.05, {}), 1);
    EXPECT_LE(gds->NestBudget.Taken(), TNestBudget::DefaultLimit);
    const TBlizObj& found = gds->BlObj->BlizkeObj[0];
    EXPECT_LT(float{found.d_o}, 1e-6f);
    EXPECT_LE(int64_t{found.o.Data.IDO4}, 2) << "an insert of the drawing";

    Open(DxfBlockChain(10));
    Draw({-1, -1});
    // The short chain stays within the budget: 2 to the power of 10 lines, no frame and no further
    // message.
    EXPECT_EQ(LinesAndFrames(Polylines()), (std::pair<size_t, size_t>{1024, 0}));
    EXPECT_EQ(protocol.size(), 1u);
}

TEST_F(DxfGdsRules, PolyfaceEdgesFromInvisibleCorners) {
    // Flag 64 marks a polyface mesh. Vertices with flags 192 are its corners, the record with 128
    // alone is a face listing corner numbers from 1, and a negative number hides the edge that
    // starts at that corner.
    std::vector<std::pair<int, std::string>> p{{0, "POLYLINE"}, {70, "64"}, {71, "4"}, {72, "1"}};
    const char* xy[4][2] = {{"1", "1"}, {"5", "1"}, {"5", "5"}, {"1", "5"}};
    for (auto& v : xy)
        p.insert(p.end(), {{0, "VERTEX"}, {10, v[0]}, {20, v[1]}, {70, "192"}});
    p.insert(p.end(), {{0, "VERTEX"},
                       {10, "0"},
                       {20, "0"},
                       {70, "128"},
                       {71, "-1"},
                       {72, "2"},
                       {73, "3"},
                       {74, "4"},
                       {0, "SEQEND"}});
    Open(File({}, p));
    Draw({0, 0});
    const auto lines = Polylines();
    ASSERT_EQ(lines.size(), 1u);
    // Corners 2, 3, 4 and back to 1: the edge from corner 1 to corner 2 is missing.
    EXPECT_EQ(lines[0].size(), 4u);
    EXPECT_EQ(lines[0].front(), (TPoint{50, 10}));
    EXPECT_EQ(lines[0].back(), (TPoint{10, 10}));
}

TEST_F(DxfGdsRules, AJustifiedTextDrawsFromItsFramesFirstCorner) {
    struct TFrameLib : TFakeFontLib {
        bool TextRamMP(const TGdsTxParam& p, const TDPoint& P, const std::string& Tx, double Rot,
                       TRectRam& ram) override {
            const bool ok = TFakeFontLib::TextRamMP(p, P, Tx, Rot, ram);
            // Kept after the base class has worked the frame out, so that GdsText below can pair
            // each drawn text with the frame asked for last before it.
            LastFrame = ram;
            return ok;
        }
        void GdsText(TGDSource* gds, const TGdsTxParam& p, const TDPoint& P, const std::string& Tx,
                     double Rot) override {
            Codes.push_back(p.fc);
            Frames.push_back(LastFrame);
            TFakeFontLib::GdsText(gds, p, P, Tx, Rot);
        }
        TRectRam LastFrame{};
        std::vector<uint8_t> Codes;
        std::vector<TRectRam> Frames;
    };
    auto owned = std::make_unique<TFrameLib>();
    // The reference is taken before ownership moves to the global library slot; it stays valid
    // until TearDown clears the slot.
    TFrameLib& lib = *owned;
    SetGdsFontLib(std::move(owned));
    Open(File({}, {{0, "TEXT"},
                   {1, "AB"},
                   {10, "5"},
                   {20, "6"},
                   {11, "7"},
                   {21, "8"},
                   {40, "2"},
                   {72, "1"},
                   {73, "2"}}));
    Draw({0, 0});
    ASSERT_EQ(lib.Codes.size(), 1u);
    EXPECT_EQ(lib.Codes[0], 80);
    // The text is drawn from corner 0 of its frame, neither from its first point (5, 6) nor from
    // its alignment point (7, 8).
    EXPECT_EQ(lib.Calls.back().P, lib.Frames[0][0]);
}

// An open square of four vertices (0, 0), (10, 0), (10, 10), (0, 10): three segments.
TEST_F(DxfGdsRules, TheSegmentRuleBySearchKind) {
    Open(File({}, {{0, "LWPOLYLINE"},
                   {90, "4"},
                   {70, "0"},
                   {10, "0"},
                   {20, "0"},
                   {10, "10"},
                   {20, "0"},
                   {10, "10"},
                   {20, "10"},
                   {10, "0"},
                   {20, "10"}}));
    // Searching needs the source bound to a view but no drawing beforehand.
    gds->SetView(view.get());
    auto world = [&](double x, double y) { return TransformDP(gds->Obj().TrObj->ToWorld, {x, y}); };
    const TBlizkeGds& found = *gds->BlObj;

    // Centroid and reference point: the element once, by its first point.
    for (uint16_t kind : {HledTeziste, HledVztazny}) {
        // The point lies 0.2 beside the second segment, yet both kinds report distance 0, vertex 0
        // and no second point: the element is offered as a whole and not by its nearest segment.
        ASSERT_EQ(gds->FindNearest(world(10.2, 3), kind, 20, {}), 1) << kind;
        const TBlizObj& c = found.BlizkeObj[0];
        EXPECT_EQ(c.d_o, 0.0f);
        EXPECT_EQ(c.o.Data.iVert(), 0);
        EXPECT_EQ(c.o.Data.P[0], gds->DPToRef(world(0, 0)));
        EXPECT_TRUE(IsUndefDPoint(c.o.Data.P[1]));
        EXPECT_EQ(c.o.Data.KK.K_O, 8);
    }
    // A foot on segment 2, nearer its start: vertex 1.
    ASSERT_EQ(gds->FindNearest(world(10.2, 3), HledPata, 1, {}), 1);
    EXPECT_EQ(found.BlizkeObj[0].o.Data.iVert(), 1);
    // A vertex: both segments that meet there offer it at once.
    ASSERT_GE(gds->FindNearest(world(10.05, 0.05), HledVrchol, 1, {}), 1);
    for (int32_t i = 0; i < found.nBlizObj; ++i)
        EXPECT_EQ(found.BlizkeObj[size_t(i)].o.Data.iVert(), 1) << i;
}

TEST_F(DxfGdsRules, TheLayerFoldReachesTheProtocol) {
    std::vector<std::string> lines;
    // Bound before the file is opened, because the message comes while the drawing is read.
    Disp().Protocol = [&](bool, const std::string& line) { lines.push_back(line); };
    std::vector<std::pair<int, std::string>> points;
    // Three hundred points, each on a layer of its own name, so the limit of 256 layers is passed
    // by 44.
    for (int i = 0; i < 300; ++i)
        points.insert(points.end(), {{0, "POINT"}, {8, "L" + std::to_string(1000 + i)}});
    Open(File({}, points));
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests the beginning
    // of the message and leaves the rest open.
    EXPECT_EQ(lines[0].rfind("Více než 256 vrstev (300)", 0), 0u) << lines[0];
}

TEST_F(DxfGdsRules, TheHooksTheStartUpBinds) {
    EXPECT_EQ(UnboundDxfHooks(), (std::vector<std::string>{"DxfLvlEditor"}));
    SetDxfLvlEditor([](TGdsDxf&, TDxfParLvl&) { return false; });
    EXPECT_TRUE(UnboundDxfHooks().empty());
    // The hook is global, so it is cleared again; otherwise a later run of the first check would
    // find nothing unbound.
    SetDxfLvlEditor(nullptr);
}

} // namespace
