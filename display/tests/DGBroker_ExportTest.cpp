/*
 * Checks output that leaves the screen: print targets, pages printed through a target view,
 * overlays, and pictures written to BMP and PDF files. A TGDExport reads its page size, resolution
 * and colours from a device, either the one set with SetPrinter or one handed to its constructor,
 * and a TGDView built on it draws for that page. The order is therefore fixed: first the printer,
 * then the target, then the view. Fake printers keep their page as a bitmap, so the tests can read
 * back single pixels.
 */
#include "display/DGBroker_Export.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/GdsPm.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "foundation/DContexts.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/Print.h"
#include "platform/testsupport/FakePrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using namespace platform;
using test::TFakeBitmapSource;
using test::TFakePrinter;
using test::TFakeSource;

// Colours hold red in the low byte and blue in the high one, so these two share no bits, which
// matters where pictures are combined with AND.
constexpr TColor clRed = 0x0000FF, clBlue = 0xFF0000;

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override { test::StartBroker(); }
    void TearDown() override {
        // Printers made inside a test body are already destroyed here, so the global printer must
        // be unset before anything else can reach it.
        SetPrinter(nullptr);
        MessageBus().Reset();
    }
};

// A strip holds as many rows as fit a byte budget, which is smaller with banding, rounded down to
// a multiple of 8, so 281 becomes 280. One row of 4961 pixels at 24 bits takes 4961 x 3 = 14883
// bytes. The page height is the upper limit, so a 100-row page gets 100 although that is no
// multiple of 8. The colour count picks the depth: 2 gives 1 bit, 256 gives 8, and -1 or 65537
// gives 24.
TEST_F(ExportTest, PrinterParametersAndTheStripHeight) {
    struct Case {
        int32_t w, h, dpi;
        bool banding;
        int32_t colours;
        int32_t strip, bits;
    };
    const Case cases[] = {
        {4961, 7016, 600, false, -1, 1056, 24}, // 15728640 div 14883, a multiple of 8 already
        {4961, 7016, 600, true, -1, 280, 24},   // 4194304 div 14883 = 281
        {200, 100, 96, false, 256, 100, 8},     // the page fits one strip
        {200, 100, 96, false, 65537, 100, 24},  {200, 100, 96, false, 2, 100, 1},
    };
    for (const auto& c : cases) {
        TFakePrinter printer(c.w, c.h, c.dpi, c.banding, c.colours);
        SetPrinter(&printer);
        TGDExport e;
        EXPECT_EQ(e.StripHeight, c.strip) << c.w << " " << c.banding;
        EXPECT_EQ(e.BitsPerPix, c.bits) << c.colours;
        EXPECT_EQ(e.NColors, c.colours);
        EXPECT_EQ(e.PageWidth, c.w);
        EXPECT_EQ(std::make_tuple(e.OLeft, e.OTop, e.ORight, e.OBottom), std::make_tuple(40, 60, 60, 90));
        EXPECT_EQ(e.XCorrection, 1.0);
    }
}

TEST_F(ExportTest, WithoutAPrinterThereIsNoTarget) {
    SetPrinter(nullptr);
    try {
        TGDExport e;
        FAIL() << "made without a printer";
    } catch (const Exception& x) {
        EXPECT_STREQ(x.what(), "Printer=???");
    }
}

// An export surface is the target's device for good: the printer neither stands in for it nor replaces it.
TEST_F(ExportTest, ATargetOnAGivenDeviceReadsThatDevice) {
    SetPrinter(nullptr);
    TFakePrinter surface(2000, 1000, 200);
    TGDExport e(surface);
    EXPECT_EQ(e.Device(), &surface);
    EXPECT_EQ(e.PageWidth, 2000);
    // Changing the device alone does nothing to the target: PageWidth follows at the next
    // GetPrinterParameters, which must ask the surface and not the printer set meanwhile.
    surface.Values[HORZRES] = 1500; // a new paper
    TFakePrinter printer(4961, 7016, 600);
    SetPrinter(&printer);
    EXPECT_TRUE(e.GetPrinterParameters());
    EXPECT_EQ(e.Device(), &surface);
    EXPECT_EQ(e.PageWidth, 1500);
    // A device that reports a page of no size is refused by the constructor, just like a missing
    // printer.
    TFakePrinter blank(0, 0, 0);
    EXPECT_THROW(TGDExport{blank}, Exception);
}

TEST_F(ExportTest, ClipRectangleAndSubViews) {
    TFakePrinter printer(4961, 7016, 600);
    SetPrinter(&printer);
    TGDExport e;
    EXPECT_EQ(e.GetClipRect(), (TRect{0, 0, 4961, 7016}));
    EXPECT_TRUE(e.SubViewDefined);
    // 4961 pixels at 600 dpi are 4961 / 600 x 25.4 = 210.016 mm.
    EXPECT_NEAR(e.DPageWidth(), 210.016, 1e-3);
    EXPECT_EQ(e.XMMToPixels(25.4), 600);
    EXPECT_DOUBLE_EQ(e.YPixelsToMM(600), 25.4);
    const T2DTransf t = e.GetDeviceTran();
    EXPECT_DOUBLE_EQ(t.A11, 600 / 0.0254);
    EXPECT_DOUBLE_EQ(t.A22, 600 / 0.0254);

    // Sub-view values are millimetres. The left edge is 10 / 25.4 x 600 = 236.2, so 236. The far
    // edges are rounded from the sum of offset and size: (20 + 50) mm is 1653.5 pixels, so 1654,
    // whereas rounding both parts first would give 472 + 1181 = 1653.
    e.SubViewOfsetX = 10;
    e.SubViewOfsetY = 20;
    e.SubViewSizeX = 100;
    e.SubViewSizeY = 50;
    EXPECT_EQ(e.GetClipRect(), (TRect{236, 472, 2598, 1654}));
    // The sub-view ends at pixel 2598, beyond the new width of 2000. Reading the parameters again
    // then drops it, and the clip is the whole page.
    printer.Values[HORZRES] = 2000; // a smaller page: the sub-view no longer fits
    EXPECT_TRUE(e.GetPrinterParameters());
    EXPECT_FALSE(e.SubViewDefined);
    EXPECT_EQ(e.GetClipRect(), (TRect{0, 0, 2000, 7016}));
}

// A print target at 100 dpi on a page of 200 x 100 pixels.
class PrintTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        // The printer must be set before the target is built, because the constructor without a
        // device throws when there is none.
        SetPrinter(&printer);
        broker = std::make_unique<TGDBroker>();
        target = std::make_unique<TGDExport>();
        view = std::make_unique<TGDView>(target.get());
        broker->AddGDV(view.get());
        // 1 metre per pixel at 100 dpi is a scale of 1 : 3937.
        view->WorldToCan = {0, 0, 1, 0, 1, 0};
    }
    void TearDown() override {
        // Users go before what they use: the sources were created with a pointer to the broker and
        // the view with a pointer to the target.
        sources.clear();
        view.reset();
        target.reset();
        broker.reset();
        ResetProgramState();
        ExportTest::TearDown();
    }
    // Creates a source in the broker and keeps it in the fixture. The returned reference stays
    // valid when the vector grows, because the vector moves the owning pointers and not the
    // sources.
    template <class T, class... A> T& Add(A&&... a) {
        sources.push_back(CreateDS<T>(broker.get(), std::forward<A>(a)...));
        return static_cast<T&>(*sources.back());
    }

    TFakePrinter printer{200, 100, 100};
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDExport> target;
    std::unique_ptr<TGDView> view;
    std::vector<std::unique_ptr<TGDSource>> sources;
};

TEST_F(PrintTest, ATargetViewTakesItsResolutionAndClipFromTheTarget) {
    EXPECT_TRUE(view->CTRIsPrinter);
    EXPECT_EQ(view->CTRP, target.get());
    EXPECT_EQ(view->VClipRect(), (TRect{0, 0, 200, 100}));
    EXPECT_DOUBLE_EQ(view->TranUnits.A11, 100 / 0.0254);
    // One pixel at 100 dpi is 25.4 / 100 = 0.254 mm.
    EXPECT_DOUBLE_EQ(view->PixMM, 0.254);
    EXPECT_FALSE(view->pomSipka || view->pomcur) << "no cursors on a page";
    EXPECT_EQ(view->Can, nullptr) << "the printer is not printing";
    EXPECT_THROW(TGDView(static_cast<TGDExport*>(nullptr)), Exception);
}

// A target placed over a world point shows it in the middle of its clip at any rotation.
TEST_F(PrintTest, ATargetShowsItsCentreInTheMiddle) {
    view->SetClipRect({0, 0, 200, 100});
    for (double rotation : {0.0, 0.5}) {
        view->ShowAt({1000, 2000}, rotation, 1 / 3937.0);
        const TDPoint c = TransformDP(view->WorldToCan, {1000, 2000});
        EXPECT_NEAR(c.X, 100, 1e-6) << rotation;
        EXPECT_NEAR(c.Y, 50, 1e-6);
        EXPECT_NEAR(view->PixelQ, 1, 1e-3) << "a metre per pixel at 100 dpi";
        EXPECT_DOUBLE_EQ(view->FRotation, rotation);
    }
    const TDPoint east = TransformDP(view->WorldToCan, {1000, 2010}); // Y grows to the left
    // The view still has the rotation of the last pass, 0.5 radians. Ten metres at one pixel per
    // metre shift the point 10 x cos 0.5 = 8.8 pixels to the left of the centre at x = 100.
    EXPECT_NEAR(east.X, 100 - 10 * std::cos(0.5), 1e-3);
}

TEST_F(PrintTest, RastersAreComposedOnThePageThenVectorsAndGrids) {
    TFakeBitmapSource& ras = Add<TFakeBitmapSource>(clRed, TDRect{10, 20, 50, 60}); // canvas x 20..60
    // The document is begun first, since the printer offers its canvas while it is printing.
    ASSERT_TRUE(printer.BeginDoc());
    TCanvas& page = *printer.Canvas();
    // What the page held before: white areas of the raster leave it (SRCAND).
    printer.Page->FillRect({0, 0, 200, 100}, clWhite);
    printer.Page->FillRect({0, 0, 5, 5}, clBlue);
    view->Print(&page);
    EXPECT_EQ(ras.Draws, 1);
    EXPECT_EQ(printer.Page->Pixel(30, 30) & 0xFFFFFF, clRed & 0xFFFFFF);
    // The raster is joined to the page with AND: white over blue leaves blue, and red over the
    // white page gives red. A plain copy would turn this corner white.
    EXPECT_EQ(printer.Page->Pixel(2, 2) & 0xFFFFFF, clBlue & 0xFFFFFF) << "kept under white raster areas";
    EXPECT_EQ(PrnRasterBitmap(), nullptr) << "freed after the pass";
    EXPECT_EQ(view->DrawState, DsPainted);
    EXPECT_EQ(view->WCan, nullptr) << "the canvas comes back";
}

TEST_F(PrintTest, PrintOverlaysPrintTheGridsOfTheScreenView) {
    test::TFakeControl control(true, 100, 100);
    TGDView screen(&control);
    broker->AddGDV(&screen);
    TGDSpom* spom = CreateSpomGlob(*broker);
    // Redrawing is held back while the two grids are added, and both pointers are in place before
    // it is allowed again.
    broker->IncRedrawBlocked();
    screen.KrokKrizku = spom->AddGrid({0, 0}, {10, 10}, &screen, 1);
    screen.KrokKladu = spom->AddGrid({0, 0}, {50, 50}, &screen, 0);
    broker->DecRedrawBlocked();
    target->v0 = &screen;
    struct Case {
        uint16_t flags;
        uint8_t crosses, sheets; // pen colour afterwards: 7 once printed
    };
    const Case cases[] = {{0, 0, 0}, {Vf1PrintCrosses, 7, 0}, {Vf1PrintSheets, 0, 7}};
    for (const auto& c : cases) {
        screen.VFlag1 = c.flags;
        // The pen colour serves as a marker: it is cleared before each pass, and printing a grid
        // leaves 7 in it. BylPodklad turns true in the first row as well, where no grid is
        // printed.
        for (TGDSpomEl* g : {screen.KrokKrizku, screen.KrokKladu})
            g->EList()->ED()->E()->dhdr.PenC = 0;
        TBitmap page;
        page.SetSize(200, 100);
        view->BylPodklad = false;
        view->WCan = &page.Canvas();
        view->S_DataRePaint();
        EXPECT_TRUE(view->BylPodklad);
        EXPECT_EQ(screen.KrokKrizku->EList()->ED()->E()->dhdr.PenC, c.crosses) << c.flags;
        EXPECT_EQ(screen.KrokKladu->EList()->ED()->E()->dhdr.PenC, c.sheets) << c.flags;
    }
    // The last page bitmap died with the loop, so the view must let go of its canvas. The grid
    // pointers are cleared below for the same reason, once their source is deleted.
    view->WCan = nullptr;
    broker->DelGDS(spom, true);
    screen.KrokKrizku = screen.KrokKladu = nullptr;
}

TEST_F(PrintTest, XorOverlaysFollowTheSwitches) {
    // Counts the calls that would draw the overlay on the current view and draws nothing itself.
    struct TXor : public TFakeSource {
        TXor() : TFakeSource("Qyd") { DSFlag |= DsfXorOverlay; }
        void ReDraw(bool) override {}
        void ReDrawXorCurrView(bool) override { ++Drawn; }
        int Drawn = 0;
    };
    TXor& x = Add<TXor>();
    TBitmap page;
    page.SetSize(200, 100);
    struct Case {
        bool notPrintXor;
        uint16_t prnState;
        bool abort;
        int drawn;
    };
    // The overlay is drawn in the first row alone. Each other row changes one thing: NotPrintXor
    // set, a print state of 1 instead of 3, or an abort that was already requested when Print
    // starts.
    const Case cases[] = {
        {false, 3, false, 1}, {true, 3, false, 0}, {false, 1, false, 0}, {false, 3, true, 0}};
    for (const auto& c : cases) {
        x.Drawn = 0;
        broker->NotPrintXor = c.notPrintXor;
        view->PrnState = c.prnState;
        view->KeyAbort = c.abort;
        view->Print(&page.Canvas());
        EXPECT_EQ(x.Drawn, c.drawn) << c.notPrintXor << c.prnState << c.abort;
    }
    view->KeyAbort = true;
    view->DrawState = DsDrawn;
    // Called directly, an aborted overlay pass must also replace the finished state with
    // DsAborted, so that the caller can tell the page is incomplete.
    view->PrintXor();
    EXPECT_EQ(view->DrawState, DsAborted);
}

TEST_F(PrintTest, TheScreenPictureGoesToThePrinterInBandsAndToFiles) {
    test::TFakeControl control(true, 100, 70);
    TGDView screen(&control);
    screen.CBMP()->FillRect({0, 0, 100, 70}, clBlue);
    screen.CBMP()->FillRect({0, 40, 100, 70}, clRed);
    screen.PrintBMP();
    EXPECT_EQ(printer.Docs, 1);
    ASSERT_TRUE(printer.Done);
    EXPECT_EQ(printer.Done->Pixel(50, 10) & 0xFFFFFF, clBlue & 0xFFFFFF);
    EXPECT_EQ(printer.Done->Pixel(50, 65) & 0xFFFFFF, clRed & 0xFFFFFF) << "the last band";
    // The picture is 100 pixels wide and the page 200, so x = 150 is bare paper. Stretching the
    // picture to the page width would make it blue.
    EXPECT_EQ(printer.Done->Pixel(150, 10) & 0xFFFFFF, clWhite & 0xFFFFFF);

    const std::string f = ::testing::TempDir() + "export_view.bmp";
    EXPECT_TRUE(screen.ExportBMP(f));
    std::ifstream in(f, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
    std::remove(f.c_str());
    EXPECT_FALSE(screen.ExportBMP("/no/such/folder/x.bmp"));
}

TEST_F(PrintTest, APdfFileIsAlwaysAPrinter) {
    const std::string f = ::testing::TempDir() + "export_view.pdf";
    TPdfPrintDevice pdf(f, 50, 30, 100);
    // 50 mm at 100 dpi is 50 / 25.4 x 100 = 196.85, rounded to 197 pixels.
    EXPECT_EQ(pdf.Caps().GetDeviceCaps(HORZRES), 197);
    EXPECT_EQ(pdf.Caps().GetDeviceCaps(NUMCOLORS), -1);
    SetPrinter(&pdf);
    TGDExport e;
    EXPECT_EQ(e.PageWidth, 197);
    EXPECT_EQ(e.BitsPerPix, 24);
    ASSERT_TRUE(pdf.BeginDoc());
    // Built after BeginDoc, so the view finds a canvas, unlike the fixture's view, whose Can is
    // null because its printer was idle. The view and the target are declared after the PDF device
    // and so are destroyed before it.
    TGDView v(&e);
    broker->AddGDV(&v);
    EXPECT_EQ(v.Can, pdf.Canvas()) << "the printer's canvas while it prints";
    v.WorldToCan = {0, 0, 1, 0, 1, 0};
    // The repaint may change the view's transformation for the factor 2 but has to restore it, so
    // A12 is 1 again afterwards.
    v.RePaintToMFC(pdf.Canvas(), 2);
    EXPECT_EQ(v.WorldToCan.A12, 1) << "the scale comes back";
    pdf.EndDoc();
    EXPECT_TRUE(pdf.Written());
    std::ifstream in(f, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "%PDF");
    std::remove(f.c_str());
}

} // namespace
} // namespace tarvo
