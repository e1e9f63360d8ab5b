/*
 * Drives a real view, broker and window shell against fake controls and sources, and checks what a
 * redraw does by the call log, the canvases used and the pixels left behind. A request enters
 * through Invalidate; the source passes draw into the off-screen bitmap CBMP, Paint brings that
 * picture to the window image WinBMP, and the sources under edit are drawn on the window on top.
 * The sources write into one log owned by the fixture, so the order of its entries is the order of
 * the calls. Tests add sources first, then clear the log or call Settle, so that what the adding
 * itself caused is not counted.
 */
#include "display/DGBroker_View.h"
#include "display/DGBroker_Export.h"

#include "DisplayFakes.h"
#include "TestShell.h"
#include "display/DGBroker.h"
#include "display/DgCash.h"
#include "display/DgData.h"
#include "foundation/DContexts.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Bitmap.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

constexpr TColor Green = MakeColor(0, 160, 0);
constexpr TColor Red = MakeColor(220, 0, 0);

// A source that logs its drawing and can draw one line through the cache.
class TDrawSource : public TFakeSource {
public:
    // Log is kept by reference, so the fixture's vector has to outlive every source built on it.
    TDrawSource(std::string type, std::string name, std::vector<std::string>& log)
        : TFakeSource(std::move(type)), Name(std::move(name)), Log(log) {}
    void ReDraw(bool canInterrupt) override {
        Log.push_back(Name);
        // The canvas is read at the moment of drawing, because the view switches WCan between its
        // bitmap and the window within one redraw.
        Canvases.push_back(CurrentView ? CurrentView->WCan : nullptr);
        Interruptible.push_back(canInterrupt);
        if (DrawLine) {
            TDispHdr h;
            // Pen 3 is looked up in the colour table, where SetUp has put a colour the tests can
            // recognise in the pixels.
            h.PenC = 3;
            h.BruS = 1;
            SetCashProperties(h, 0);
            MoveTo_(ToScr(LineFrom));
            LineTo_(ToScr(LineTo));
            FlushCash();
        }
        // The hook runs after the line has been flushed, so a hook that aborts the redraw still
        // leaves this source's line in the picture.
        if (OnDraw)
            OnDraw();
    }
    // XorMod is logged as it stands during the call; a check after the pass would see the restored
    // value.
    void ReDrawXorCurrView(bool) override { Log.push_back(Name + (XorMod ? ":xor on" : ":xor off")); }
    int32_t VahaCatID() override {
        // The exception lets a test reach the path where a source's sorting key cannot be
        // computed.
        if (CatFails)
            throw std::runtime_error("no category");
        return Cat;
    }
    int32_t VarDrawTyp(TGDView*, int32_t co) override {
        Log.push_back(Name + ":vardraw" + std::to_string(co));
        return co;
    }
    void SetVarDraw(TGDView*) override { Log.push_back(Name + ":setvardraw"); }

    std::string Name;
    std::vector<std::string>& Log;
    std::vector<TCanvas*> Canvases;
    std::vector<bool> Interruptible;
    bool DrawLine = false;
    TDPoint LineFrom, LineTo;
    std::function<void()> OnDraw;
    int32_t Cat = 0;
    bool CatFails = false;
};

// A real view that remembers the draw state each paint found.
class TRedrawView : public TGDView {
public:
    using TGDView::TGDView;
    // The state is noted before the inherited paint runs, so whatever that does to DrawState
    // cannot hide what the paint found.
    void Paint(TViewControl* Sender) override {
        StatesAtPaint.push_back(DrawState);
        TGDView::Paint(Sender);
    }
    std::vector<uint8_t> StatesAtPaint;
};

class RedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBus().Reset();
        // Each reading of the clock moves it on by 7, so any time span between two readings is a
        // multiple of 7 and above zero, without real waiting.
        SetTickSource([this] { return tick += 7; });
        ResetDLibType();
        PaletteCtx().MapColors[3] = MakeColor(10, 20, 200); // the pen of the test lines
        DGBrokerStartup();
        broker = std::make_unique<TGDBroker>();
        main = std::make_unique<TTestMainWindow>(*broker);
        // At 200 by 100 pixels the centre is (100, 50), which is the origin written into
        // WorldToCan below.
        control = std::make_unique<TFakeControl>(true, 200, 100);
        view = std::make_unique<TRedrawView>(control.get());
        broker->AddGDV(view.get());
        // One metre per pixel, world (0, 0) at the clip's centre: world X runs down, Y to the left.
        view->WorldToCan = {100, 0, -1, 50, 1, 0};
        // WorldToCan is assigned directly, so the limits that depend on it have to be computed
        // afterwards.
        view->ComputeReferLimits();
        Settle();
    }
    // The view and the sources go before the broker they were registered with, as does the main
    // window, which was built on a reference to it. The program-wide state is reset last, when
    // none of them is left to use it.
    void TearDown() override {
        view.reset();
        sources.clear();
        main.reset();
        broker.reset();
        ResetProgramState();
    }
    // The returned reference points to the heap object, so it survives growth of the vector but
    // not sources.clear().
    TDrawSource& Add(const std::string& type, const std::string& name) {
        sources.push_back(CreateDS<TDrawSource>(broker.get(), type, name, log));
        return static_cast<TDrawSource&>(*sources.back());
    }
    TFakeBitmapSource& AddRaster(TColor colour, const TDRect& extent) {
        sources.push_back(CreateDS<TFakeBitmapSource>(broker.get(), colour, extent));
        return static_cast<TFakeBitmapSource&>(*sources.back());
    }
    // Looks the source up by address, since sorting changes the positions in GDSV. A source the
    // view does not know raises an exception, which fails the test instead of handing out a bad
    // reference.
    TGdsVParam& Param(const TGDSource& g) {
        for (auto& p : view->GDSV)
            if (p->GDS == &g)
                return *p;
        throw std::out_of_range("no parameter");
    }
    void Settle() {
        // Pending messages are delivered first, because handling them may itself add to the main
        // window's messages or to the log; clearing before that would leave those entries in.
        MessageBus().processPendingMessages();
        main->Messages.clear();
        log.clear();
    }

    uint32_t tick = 1000;
    std::vector<std::string> log;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TTestMainWindow> main;
    std::unique_ptr<TFakeControl> control;
    std::unique_ptr<TRedrawView> view;
    std::vector<std::unique_ptr<TGDSource>> sources;
};

// The log leaves out the raster, which counts its own draws, and must not contain the hidden or
// the excluded source. Each of the two is switched off by its own bit in Stat, so both bits are
// tried.
TEST_F(RedrawTest, RastersFirstThenVectorsThenTheEditOverlaysOnTheWindow) {
    TDrawSource& vec = Add("Qyd", "vector");
    vec.SetVahaTypu1(1); // sorts before every raster
    TFakeBitmapSource& ras = AddRaster(Green, {-10, -10, 10, 10});
    TDrawSource& edit = Add("Pom Edit", "edit");
    TDrawSource& hidden = Add("Qyd", "hidden");
    TDrawSource& excluded = Add("Qyd", "excluded");
    TDrawSource& var = Add("Qyd", "var");
    var.DSFlag |= DsfVarDraw;
    Param(hidden).Stat |= GdsvHidden;
    Param(excluded).Stat |= GdsvExcluded;
    log.clear();

    view->Invalidate();
    EXPECT_EQ(ras.Draws, 1);
    // The start of the redraw asks the variable source; each pass tells it, and draws nothing of it.
    EXPECT_EQ(log, (std::vector<std::string>{"var:setvardraw", "var:vardraw0", "var:vardraw1", "vector",
                                             "var:vardraw2", "edit"}));
    ASSERT_EQ(vec.Canvases.size(), 1u);
    EXPECT_EQ(vec.Canvases[0], &view->CBMP()->Canvas()) << "vectors go into the off-screen bitmap";
    EXPECT_TRUE(vec.Interruptible[0]);
    ASSERT_EQ(edit.Canvases.size(), 1u);
    EXPECT_EQ(edit.Canvases[0], view->Can) << "sources under edit are drawn on the window only";
    EXPECT_FALSE(edit.Interruptible[0]);
    EXPECT_TRUE(view->GDSSorted);
    EXPECT_EQ(view->DrawState, DsPainted);
    // The raster's world square from -10 to 10 covers about x 90 to 110 and y 40 to 60 on the
    // canvas, so the centre pixel must be green.
    EXPECT_EQ(view->WinBMP->Pixel(100, 50), Green) << "the picture reached the window image";
    EXPECT_GE(control->Updates, 1);
}

// Keys sort in ascending order. The animated source is 1 in the order of addition, so a is 2, b 3,
// child 4, failing 5 and ten 6, each counting 100. The child takes its owner's 2 and adds its own
// category 7: 200 + 7 = 207, which puts it between a at 200 and b at 300. A source whose category
// fails gets the highest 32-bit value and goes last.
TEST_F(RedrawTest, DrawingOrderKeys) {
    TDrawSource& a = Add("Qyd", "a");
    TDrawSource& b = Add("Qyd", "b");
    TDrawSource& child = Add("Qyd", "child");
    TDrawSource& failing = Add("Qyd", "failing");
    TDrawSource& ten = Add("Qyd", "ten");
    child.SetOwnGds(&a);
    child.Cat = 7;
    failing.CatFails = true;
    Param(ten).Vaha_1 = 10;
    // The animated source of the broker comes first in the list.
    const uint16_t w = 100 * 256;
    view->SeradGdsV();
    struct Key {
        const TGDSource* g;
        uint32_t key;
    };
    const Key expected[] = {
        {&ten, 6553500u + 100 * 6},
        {&a, w * 65536u + 100 * 2},
        {&child, w * 65536u + 7 + 100 * 2}, // the owner's order of addition
        {&b, w * 65536u + 100 * 3},
        {broker->GDSAnim.get(), 255u * 256 * 65536 + 100 * 1},
        {&failing, 0xFFFFFFFFu},
    };
    // A wrong size ends the test here, since the loop below would otherwise index past the end of
    // GDSV.
    ASSERT_EQ(view->GDSV.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(view->GDSV[i]->GDS, expected[i].g) << i;
        EXPECT_EQ(view->GDSV[i]->Vaha_, expected[i].key) << i;
    }
    EXPECT_TRUE(view->GDSSorted);
}

TEST_F(RedrawTest, TheBackgroundIsFilledUnlessARasterPaintedIt) {
    for (bool black : {false, true}) {
        // Each round starts without sources, or the raster of the first round would paint the
        // background in the second one too.
        sources.clear();
        view->SetCerneOkno(black);
        const TColor background = black ? clBlack : clWhite;
        Add("Qyd", "vector");
        // Red is neither background nor raster colour, so a pixel that no pass touched would show
        // up as red.
        view->CBMP()->FillRect({0, 0, 300, 300}, Red);
        view->Invalidate();
        EXPECT_EQ(view->CBMP()->Pixel(10, 10), background) << black;
        EXPECT_TRUE(view->BylPodklad);

        AddRaster(Green, {-10, -10, 10, 10});
        view->CBMP()->FillRect({0, 0, 300, 300}, Red);
        view->Invalidate();
        EXPECT_EQ(view->CBMP()->Pixel(100, 50), Green) << "the vector pass left the raster alone";
        EXPECT_EQ(view->CBMP()->Pixel(10, 10), background) << "painted by the raster source";
    }
}

// Tries the three conditions one at a time and lifts each before setting the next, so a request
// can be refused for one reason alone. The last request, with none of them set, must draw the
// source exactly once.
TEST_F(RedrawTest, RequestsAreDroppedWhileAnotherViewDrawsOrRedrawIsBlocked) {
    Add("Qyd", "vector");
    log.clear();
    view->DrawState = DsPainted;
    broker->Drawing = true;
    view->Invalidate();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(view->DrawState, DsPainted) << "served later by the cyclic redraw";
    broker->Drawing = false;
    // Blocking is switched by a pair of calls, so the matching DecRedrawBlocked must follow or the
    // later requests would be refused for this reason.
    broker->IncRedrawBlocked();
    view->Invalidate();
    EXPECT_TRUE(log.empty());
    broker->DecRedrawBlocked();
    view->CTRIsPrinter = true;
    view->Invalidate();
    EXPECT_TRUE(log.empty()) << "print targets draw by printing";
    view->CTRIsPrinter = false;
    view->Invalidate();
    EXPECT_EQ(log, (std::vector<std::string>{"vector"}));
    EXPECT_EQ(view->invalid, 0);
}

TEST_F(RedrawTest, EscapeStopsBeforeTheNextSourceAndShowsThePartialPicture) {
    TDrawSource& first = Add("Qyd", "first");
    Add("Qyd", "second");
    first.DrawLine = true;
    // With X fixed at 0 the line is the row y = 50, running from x = 100 + 40 = 140 to x = 100 -
    // 40 = 60, so it passes through the pixel (100, 50) tested below.
    first.LineFrom = {0, -40};
    first.LineTo = {0, 40};
    first.OnDraw = [this] { view->KeyAbort = true; }; // what the broker does on Esc
    log.clear();
    // An abort left over from earlier is simulated. If the request did not clear it, not even the
    // first source would be drawn and the log would be empty.
    view->KeyAbort = true;
    view->Invalidate();
    EXPECT_EQ(log, (std::vector<std::string>{"first"})) << "a new request clears an old abort first";
    ASSERT_FALSE(view->StatesAtPaint.empty());
    EXPECT_EQ(view->StatesAtPaint.back(), DsAborted) << "the redraw ended aborted";
    const TColor pen = PaletteCtx().MapColors[3];
    EXPECT_EQ(view->CBMP()->Pixel(100, 50), pen) << "the first source's line";
    EXPECT_EQ(view->WinBMP->Pixel(100, 50), pen) << "the partly drawn picture is shown";
}

TEST_F(RedrawTest, ProgressIsReportedAfterEachSourceAndAtTheEnd) {
    Add("Qyd", "a");
    Add("Qyd", "b");
    // Messages that adding the sources may have caused are dropped here, so the count below
    // belongs to one redraw.
    Settle();
    view->Invalidate();
    const auto n = main->Count(GDM_DRAWPROGRESS);
    EXPECT_EQ(n, 3u) << "two sources and the end";
    // any_cast needs the exact type the message was sent with; a different integer type would
    // throw.
    const uint32_t ms = std::any_cast<uint32_t>(main->Last(GDM_DRAWPROGRESS).LParam);
    EXPECT_GT(ms, 0u);
    EXPECT_EQ(ms % 7, 0u) << "milliseconds since the redraw began";
}

TEST_F(RedrawTest, TheHourGlassShowsWhileDrawing) {
    control->Cursor = 12;
    TDrawSource& a = Add("Qyd", "a");
    TCursor during = 0;
    // The cursor has to be read from inside the drawing, since it is back to its old value by the
    // time Invalidate returns. Starting from 12 shows that the previous cursor is restored and not
    // some default.
    a.OnDraw = [&] { during = control->Cursor; };
    view->Invalidate();
    EXPECT_EQ(during, -11);
    EXPECT_EQ(control->Cursor, 12);
}

TEST_F(RedrawTest, PaintShowsThePictureAndTheGpsSymbol) {
    view->CBMP()->FillRect({0, 0, 300, 300}, Green);
    TBitmap gps;
    gps.SetSize(3, 3);
    gps.FillRect({0, 0, 3, 3}, Red);
    // Right and bottom edges are exclusive, so this fills the single pixel (1, 1), which lands on
    // canvas (80, 60).
    gps.FillRect({1, 1, 2, 2}, clWhite); // transparent
    broker->SymGPS = {&gps, {10, 20}, -1, -1, clWhite};
    view->Paint(nullptr);
    // World (10, 20) is at canvas (80, 60); the symbol's corner one pixel up and left.
    EXPECT_EQ(view->FSymGpsP, (TPoint{79, 59}));
    EXPECT_EQ(view->WinBMP->Pixel(79, 59), Red);
    EXPECT_EQ(view->WinBMP->Pixel(80, 60), Green) << "transparent centre";
    EXPECT_EQ(view->WinBMP->Pixel(5, 5), Green);
    // A paint without a sender has to update the control itself. A paint event from the control
    // must leave the counter as it is.
    const int updates = control->Updates;
    view->Paint(control.get());
    EXPECT_EQ(control->Updates, updates) << "a paint event shows the image itself";

    // Such a point lies far outside the integer range, so it cannot be turned into pixels; the
    // symbol goes to a fixed position off the canvas instead.
    broker->SymGPS.XY = {1e300, 1e300};
    view->Paint(nullptr);
    EXPECT_EQ(view->FSymGpsP, (TPoint{-10000, -10000}));

    // The window image is blackened first, because the green picture in CBMP would show at once if
    // anything were painted.
    view->WinBMP->FillRect({0, 0, 300, 300}, clBlack);
    view->WorldToCan = {0, 0, 0, 0, 0, 0};
    view->Paint(nullptr);
    EXPECT_EQ(view->WinBMP->Pixel(5, 5), clBlack) << "a degenerate transform paints nothing";
}

TEST_F(RedrawTest, EditOverlaysForceXorAndKeepTheColourTable) {
    TDrawSource& xorSrc = Add("Qyd", "xor");
    xorSrc.DSFlag |= DsfXorOverlay;
    TDrawSource& edit = Add("Edit", "edit");
    const TColor saved = PaletteCtx().MapColors[5];
    // Spoils the shared colour table during the overlay pass; EditPaint has to put the old entry
    // back, or later drawing would use the changed colour.
    edit.OnDraw = [] { PaletteCtx().MapColors[5] = 0x123456; };
    log.clear();
    view->EditPaint();
    EXPECT_EQ(log, (std::vector<std::string>{"xor:xor on", "edit"}));
    EXPECT_FALSE(xorSrc.XorMod) << "restored";
    EXPECT_EQ(PaletteCtx().MapColors[5], saved);

    log.clear();
    view->PrintXor();
    EXPECT_EQ(log, (std::vector<std::string>{"xor:xor on"}));
    log.clear();
    // Unlike Invalidate, EditPaint does not clear an abort: it draws nothing and records the
    // aborted state.
    view->KeyAbort = true;
    view->EditPaint();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(view->DrawState, DsAborted);
}

TEST_F(RedrawTest, ColourTableEntriesThatWouldVanishDrawInTheContrastColour) {
    // Entry 0 is black and 255 white in the saved table (before the view's background is applied).
    struct Case { bool black; TColor entry, expected; };
    const Case cases[] = {
        {false, clBlack, clBlack},              // the former 255 stays what it is on white
        {false, clWhite, clBlack},              // the background turns into its contrast
        {false, MakeColor(9, 1, 2), MakeColor(9, 1, 2)},
        {true, clBlack, clWhite},               // black on black shows white
        {true, clWhite, clWhite},
        {true, MakeColor(9, 1, 2), MakeColor(9, 1, 2)},
    };
    for (const auto& c : cases) {
        // The ramp gives each entry its own colour, none of them black or white, so a change in an
        // entry such as 8 would be noticed.
        TColorTable256 t{};
        for (size_t i = 0; i < 256; ++i)
            t[i] = MakeColor(static_cast<uint8_t>(i), 1, 2);
        t[0] = clBlack;
        t[255] = clWhite;
        t[9] = c.entry;
        // The background is set before the table is loaded, because the contrast replacement
        // depends on it.
        view->SetCerneOkno(c.black);
        view->SetMapColor(&t);
        const TColor background = c.black ? clBlack : clWhite;
        EXPECT_EQ(view->FVColTab[255], background) << "255 erases";
        EXPECT_EQ(view->FVColTab[9], c.expected) << c.black << " " << c.entry;
        EXPECT_NE(view->FVColTab[0], background) << "colour 0 never vanishes";
        EXPECT_EQ(view->FVColTab[8], t[8]);
        EXPECT_EQ(PaletteCtx().MapColors, view->FVColTab) << "the view's table is the current one";
    }

    view->SetCerneOkno(false);
    for (size_t i = 0; i < 256; ++i)
        PaletteCtx().MapColorsSaved[i] = MakeColor(3, static_cast<uint8_t>(i), 4);
    // Null selects the saved table. Entry 17 is checked as it was stored, while 255 again takes
    // the background colour, white here.
    view->SetMapColor(nullptr);
    EXPECT_EQ(view->FVColTab[255], clWhite);
    EXPECT_EQ(view->FVColTab[17], MakeColor(3, 17, 4)) << "the default table";
}

TEST_F(RedrawTest, VertexDotsAreSwitchedAndTheFormIsTold) {
    std::vector<int64_t> told;
    control->Receiver = MessageBus().Register([&](TMessage& m) {
        if (m.Msg == GDM_VERTEXDOTS)
            told.push_back(m.WParam);
    });
    // The flag is inverted against the message: switching the dots off sets VfNoVertexDots and
    // sends 0, switching them on clears it and sends 1. The list is read without pumping, so the
    // message has to arrive during the call.
    view->SetMalujtectky(false);
    EXPECT_TRUE(view->VFlag & VfNoVertexDots);
    view->SetMalujtectky(true);
    EXPECT_FALSE(view->VFlag & VfNoVertexDots);
    EXPECT_EQ(told, (std::vector<int64_t>{0, 1}));
}

TEST_F(RedrawTest, DraggingShowsTheShiftedPictureWithBackgroundBands) {
    TDrawSource& edit = Add("Edit", "edit");
    view->CBMP()->FillRect({0, 0, 300, 300}, Green);
    view->Paint(nullptr);
    // Canvases noted during the paint are dropped, so the count below belongs to the drag alone.
    edit.Canvases.clear();
    broker->Status = StatDragging;
    // The picture moves 20 pixels right and 10 up, which uncovers x 0 to 19 at the left and y 90
    // to 99 at the bottom of the 100-pixel-high window.
    view->PanDrawTemp(20, -10);
    ASSERT_EQ(edit.Canvases.size(), 1u);
    EXPECT_EQ(edit.Canvases[0], &view->BMP1->Canvas()) << "the overlays go into the dragged copy";
    EXPECT_EQ(view->WinBMP->Pixel(10, 50), clWhite) << "band uncovered at the left";
    EXPECT_EQ(view->WinBMP->Pixel(100, 95), clWhite) << "band uncovered at the bottom";
    EXPECT_EQ(view->WinBMP->Pixel(100, 50), Green);
    EXPECT_EQ(view->DrawState, DsMustRedraw);
    view->PanDrawTemp(25, -10);
    EXPECT_EQ(edit.Canvases.size(), 1u) << "the copy is made once per drag";

    broker->Status = StatIdle;
    view->WinBMP->FillRect({0, 0, 300, 300}, Red);
    // During a drag, a shift by (5, 5) would leave (2, 2) in an uncovered band, so the red pixel
    // proves that nothing was drawn.
    view->PanDrawTemp(5, 5);
    EXPECT_EQ(view->WinBMP->Pixel(2, 2), Red) << "only while dragging";
}

TEST_F(RedrawTest, VariableSourcesOutOfTheViewAreToldSo) {
    TDrawSource& shown = Add("Qyd", "shown");
    TDrawSource& hidden = Add("Qyd", "hidden");
    shown.DSFlag |= DsfVarDraw;
    hidden.DSFlag |= DsfVarDraw;
    Param(hidden).Stat |= GdsvHidden;
    // Marking the list unsorted checks that StartVarDraw sorts it itself before walking it.
    view->GDSSorted = false;
    log.clear();
    view->StartVarDraw();
    EXPECT_EQ(log, (std::vector<std::string>{"hidden:setvardraw"}));
    EXPECT_TRUE(view->GDSSorted);
}

TEST_F(RedrawTest, ASourceDrawsThroughTheCacheIntoTheView) {
    TDrawSource& a = Add("Qyd", "a");
    a.DrawLine = true;
    a.LineFrom = {-20, 0};
    a.LineTo = {20, 0};
    view->Invalidate();
    // World X runs down the screen: the line is the column x = 100 from y = 30 to 70.
    const TColor pen = PaletteCtx().MapColors[3];
    EXPECT_EQ(view->CBMP()->Pixel(100, 30), pen);
    EXPECT_EQ(view->CBMP()->Pixel(100, 70), pen) << "the open line's last pixel";
    EXPECT_EQ(view->CBMP()->Pixel(101, 50), clWhite);
    // A batch left open in the shared cache would reach into the drawing that follows, so the pass
    // must close what it opened.
    EXPECT_EQ(DrawCash().OpenBatches(), 0);
}

TEST_F(RedrawTest, PrintTargetsDrawRastersIntoThePrinterRasterBitmap) {
    TFakeBitmapSource& ras = AddRaster(Green, {-10, -10, 10, 10});
    Add("Qyd", "vector");
    Add("Pom", "not printed");
    log.clear();
    view->CTRIsPrinter = true;
    view->CBMP()->FillRect({0, 0, 200, 100}, clWhite);
    // DataRePaint is called directly here, without the request that would choose a target, so the
    // canvas is set by hand.
    view->WCan = &view->CBMP()->Canvas();
    view->DataRePaint();
    EXPECT_EQ(ras.Draws, 1) << "one strip without a print target's strip height";
    // The mask drops the top byte of the pixel value, so just the three colour components are
    // compared.
    EXPECT_EQ(view->CBMP()->Pixel(100, 50) & 0xFFFFFF, Green) << "the printer raster bitmap went onto the page";
    EXPECT_EQ(view->CBMP()->Pixel(10, 10) & 0xFFFFFF, clWhite);
    EXPECT_EQ(PrnRasterBitmap(), nullptr) << "freed after the pass";
    EXPECT_EQ(log, (std::vector<std::string>{"vector"})) << "sources marked not printed stay out";
    EXPECT_EQ(view->VClipRect(), (TRect{0, 0, 200, 100})) << "the clip comes back";
    EXPECT_TRUE(view->BylPodklad);
    view->CTRIsPrinter = false;
}

} // namespace
