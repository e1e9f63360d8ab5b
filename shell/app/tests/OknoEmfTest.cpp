// The location sketch window over the program's map: its frame moved in the map views, the scale field's
// steps, the picture it cuts out, and what it tells the window that opened it when it closes.
#include "tools/tests/ToolFixture.h"

#include "display/GdsPm.h"
#include "display/tests/DisplayFakes.h" // TFakeBitmapSource
#include "platform/qtprint/PictureDevice.h"
#include "printing/qt/OLEEd.h" // PrintQtCtx
#include "printing/qt/OknoEmf.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <numbers>

namespace tarvo::test {
namespace {

class OknoEmfTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        Owner = platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg != GDM_SKETCHDONE)
                return;
            const auto* w = std::any_cast<TFOknoEmf*>(&m.LParam);
            Done.push_back({m.WParam, w && *w ? (*w)->FMfR.stat : uint16_t(0xFFFF)});
        });
    }
    // The program with a map window over a drawing with a line from (5, 5) to (25, 25), and the window opened
    // over it as an opener does: made, its record filled, the program-wide reference set, shown.
    TFOknoEmf& Open(const std::optional<TMfBodMistopRec>& rec = std::nullopt) {
        if (!Map) {
            Start();
            DrawLine({5, 5}, {25, 25});
        }
        auto* w = new TFOknoEmf(Owner);
        if (rec)
            w->FMfR = *rec;
        PrintQtCtx().OknoEmf = w;
        w->show();
        Drain();
        return *w;
    }
    // The program's map window over the line and a second map window showing all of it; the first is active.
    TMpChildF& TwoMapWindows() {
        Start();
        DrawLine({5, 5}, {25, 25});
        TMpChildF& other = NewWindow();
        other.GDV()->SubView({-5, -5, 35, 35});
        Drain();
        Broker().SetGDVA(Map->GDV());
        return other;
    }
    void Closed(QWidget& w) {
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Drain();
    }
    // The view event at the canvas pixel of the view, as that view's map window reports it.
    void AtPixel(TGDView& v, uint16_t code, const TDPoint& pixel, platform::TShiftState shift = {}) {
        const TDPoint p = TransformDP(v.CanToWorld, pixel);
        Broker().RegisterMessage(code, int32_t(std::lround(pixel.X)), int32_t(std::lround(pixel.Y)), shift,
                                 platform::mbLeft, p, &v, 0);
        Drain();
    }
    static TDRect FrameOnView(const TFOknoEmf& w, const TGDView& v) {
        return TransformDRect(ComposeTransf(v.WorldToCan, w.SubView), {-1, -1, 1, 1});
    }
    // The frame (right, bottom) of the picture's EMF form, hundredths of a millimetre.
    static std::pair<int32_t, int32_t> EmfFrame(const TFOknoEmf& w) {
        const std::string emf = w.Picture().EmfBytes();
        int32_t r = 0, b = 0;
        std::memcpy(&r, emf.data() + 32, 4);
        std::memcpy(&b, emf.data() + 36, 4);
        return {r, b};
    }

    platform::TReceiverId Owner = 0;
    std::vector<std::pair<int64_t, uint16_t>> Done; // wParam and the record's stat, read while it lives
};

TEST_F(OknoEmfTest, ShownItCutsTheSketchOutOfTheMapWithAnEmptyLeftStrip) {
    TMfBodMistopRec rec; // 20 x 52 mm at 1 : 100 about the line's middle: the line crosses the left edge
    rec.FVScale = 100;
    rec.Centr = {15, 15};
    rec.XWidth = 20;
    rec.YHeight = 52;
    TFOknoEmf& w = Open(rec);
    EXPECT_EQ(w.windowTitle().toStdString(), "Mísropisný náčrt");
    EXPECT_TRUE(w.windowFlags() & Qt::Tool);
    ExpectShown(w, {"Měřítko 1:", "Rastry", "Uložit"});
    EXPECT_EQ(w.OvcSimpleField1->text(), "100");
    EXPECT_EQ(Disp().HledGlob.HledPar, HledVolny) << "snapping is off while it is shown";
    EXPECT_EQ(w.spGDVA, &View());
    ASSERT_NE(w.PrnWin, nullptr);
    EXPECT_NEAR(w.FrameCentre().X, 15, 1e-9);

    EXPECT_EQ(EmfFrame(w), (std::pair<int32_t, int32_t>{2000, 5200}));
    const platform::TPictureDevice& mf = w.Picture();
    QImage page(mf.PageWidth(), mf.PageHeight(), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        mf.Play(p, QRectF(0, 0, page.width(), page.height()));
    }
    const auto inked = [&](int x0, int x1) {
        int n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += qGray(page.pixel(x, y)) < 160;
        return n;
    };
    EXPECT_EQ(inked(0, 10), 0) << "the left 10 device pixels stay empty";
    EXPECT_GT(inked(10, 40), 0) << "the line reaches the strip";
    EXPECT_GT(inked(0, page.width()), 100) << "the drawing's line is in the picture";
    EXPECT_FALSE(w.Image1->pixmap().isNull()) << "and in the preview";

    // Another size gives a picture of that size in whole hundredths of a millimetre, halves to even.
    for (const auto& [mm, hundredths] :
         {std::pair{62.004, 6200}, std::pair{62.006, 6201}, std::pair{62.125, 6212}}) {
        w.FMfR.XWidth = mm;
        w.VykresliNacrt();
        EXPECT_EQ(EmfFrame(w).first, hundredths) << mm;
    }

    // A rendering that runs keeps another from starting; "Rastry" renders again.
    const std::string before = w.Picture().EmfBytes();
    w.PlaceFrame({16, 15});
    w.matlam = true;
    w.VykresliNacrt();
    EXPECT_EQ(w.Picture().EmfBytes(), before) << "no nested rendering";
    w.matlam = false;
    w.ChBxRastry->click();
    EXPECT_NE(w.Picture().EmfBytes(), before) << "the frame's new place is rendered";
    Closed(w);
    EXPECT_EQ(PrintQtCtx().OknoEmf, nullptr) << "the program-wide reference goes with the window";
}

TEST_F(OknoEmfTest, RastersAreInThePictureOnlyWithRastry) {
    Start();
    TFakeBitmapSource raster(0x0000FF, {13, 13, 17, 17}); // red in the program's colour order
    Broker().AddGDS(&raster);
    Drain();
    TMfBodMistopRec rec;
    rec.FVScale = 100;
    rec.Centr = {15, 15};
    TFOknoEmf& w = Open(rec);
    const auto red = [&] {
        const platform::TPictureDevice& mf = w.Picture();
        QImage page(mf.PageWidth(), mf.PageHeight(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        mf.Play(p, QRectF(0, 0, page.width(), page.height()));
        int n = 0;
        for (int y = 0; y < page.height(); y += 4)
            for (int x = 0; x < page.width(); x += 4) {
                const QRgb c = page.pixel(x, y);
                n += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
            }
        return n;
    };
    EXPECT_EQ(red(), 0) << "vectors only";
    w.ChBxRastry->click();
    EXPECT_GT(red(), 100) << "rasters and vectors";
    Closed(w);
    Broker().DelGDS(&raster, false);
}

TEST_F(OknoEmfTest, TheScaleFieldStepsByFiveHundredAndNeverBelow) {
    TFOknoEmf& w = Open();
    EXPECT_EQ(w.FMfR.FVScale, 1000);
    EXPECT_DOUBLE_EQ(w.FMfR.XWidth, 62);
    EXPECT_DOUBLE_EQ(w.FMfR.YHeight, 52);
    struct Case {
        QString typed;
        Qt::Key key; // Key_unknown: the field is left
        int32_t scale;
    };
    const Case cases[] = {
        {"700", Qt::Key_Down, 500},   {"500", Qt::Key_Down, 500},  {"1000", Qt::Key_Up, 1500},
        {"0", Qt::Key_unknown, 1500}, {"", Qt::Key_unknown, 1500}, {"2500", Qt::Key_unknown, 2500},
    };
    for (const Case& c : cases) {
        if (c.key == Qt::Key_unknown) { // typed and left
            w.OvcSimpleField1->selectAll();
            if (c.typed.isEmpty())
                QTest::keyClick(w.OvcSimpleField1, Qt::Key_Backspace);
            QTest::keyClicks(w.OvcSimpleField1, c.typed);
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(w.OvcSimpleField1, &out);
        } else {
            w.OvcSimpleField1->setText(c.typed);
            QTest::keyClick(w.OvcSimpleField1, c.key);
        }
        Drain();
        EXPECT_EQ(w.FMfR.FVScale, c.scale) << c.typed.toStdString();
        EXPECT_EQ(w.OvcSimpleField1->text(), QString::number(c.scale));
        EXPECT_DOUBLE_EQ(w.VScale, 1.0 / c.scale);
    }
    platform::MessageBus().Post(w.Receiver(), GDM_SKETCHSCALE, 0, int64_t(-5));
    Drain();
    EXPECT_EQ(w.FMfR.FVScale, 500) << "a negative scale counts 500";
    const TDRect r = FrameOnView(w, View());
    EXPECT_NEAR((r.X2 - r.X1) * View().PixelQ, 31, 0.01) << "62 mm at 1 : 500";
    QTest::keyClick(w.OvcSimpleField1, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.Button1) << "Enter goes on to the button";
}

TEST_F(OknoEmfTest, ClosingTellsTheOwnerWhetherItWasSaved) {
    Start();
    MainPom().SetSnap(2);
    TFOknoEmf& w = Open();
    EXPECT_TRUE(CmdLst().Snap(HledVolny)->Checked()) << "snapping off as the snap actions show it";
    const uint16_t snap = w.OldHledPar;
    EXPECT_EQ(snap, 2);
    const TDRect r = FrameOnView(w, View());
    AtPixel(View(), GDM_MOUSEMOVE, {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2});
    ASSERT_EQ(Broker().GDBCursor, GripCursor(GripInside));
    Closed(w);
    ASSERT_EQ(Done.size(), 1u);
    EXPECT_EQ(Done[0], (std::pair<int64_t, uint16_t>{0, 0})) << "the close box";
    EXPECT_EQ(Disp().HledGlob.HledPar, snap);
    EXPECT_TRUE(CmdLst().Snap(2)->Checked()) << "and back";
    EXPECT_EQ(Broker().GDBCursor, platform::crDefault);

    TFOknoEmf& saved = Open();
    saved.Button1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Drain();
    ASSERT_EQ(Done.size(), 2u);
    EXPECT_EQ(Done[1], (std::pair<int64_t, uint16_t>{1, 1})) << "\"Uložit\": saved, stat bit 0";
}

TEST_F(OknoEmfTest, ASavedRecordOpensAtItsScaleSizeAndCentre) {
    TMfBodMistopRec rec;
    rec.stat = 1 | 4;
    rec.FVScale = 2500;
    rec.Centr = {12.345678901, 17.25};
    rec.XWidth = 40.5;
    rec.YHeight = 30.25;
    TFOknoEmf& w = Open(rec);
    EXPECT_EQ(w.FMfR.FVScale, 2500);
    EXPECT_EQ(w.OvcSimpleField1->text(), "2500");
    EXPECT_EQ(w.FMfR.Centr.X, rec.Centr.X);
    EXPECT_EQ(w.FMfR.Centr.Y, rec.Centr.Y);
    EXPECT_EQ(w.FMfR.XWidth, rec.XWidth);
    EXPECT_EQ(w.FMfR.YHeight, rec.YHeight);
    EXPECT_EQ(w.FMfR.stat, rec.stat);
    EXPECT_EQ(EmfFrame(w), (std::pair<int32_t, int32_t>{4050, 3025}));
}

TEST_F(OknoEmfTest, TheFrameJumpsAndDragsInAnyMapViewButSizesOnlyInItsOwn) {
    TMpChildF& other = TwoMapWindows();
    TMfBodMistopRec rec;
    rec.FVScale = 100; // 6.2 x 5.2 m
    rec.Centr = {15, 15};
    TFOknoEmf& w = Open(rec);
    ASSERT_EQ(w.spGDVA, Map->GDV());

    // The top edge's middle: a sizing cursor in the sketch's own view, none in the other.
    for (TGDView* v : {Map->GDV(), other.GDV()}) {
        const TDRect r = FrameOnView(w, *v);
        AtPixel(*v, GDM_MOUSEMOVE, {(r.X1 + r.X2) / 2, r.Y1});
        if (v == Map->GDV()) {
            EXPECT_EQ(Broker().GDBCursor, GripCursor(GripTop));
        } else {
            EXPECT_EQ(w.CurT, 0);
            EXPECT_EQ(Broker().GDBCursor, GripCursor(0)) << "another view never shows the sizing cursors";
        }
        AtPixel(*v, GDM_MOUSEMOVE, {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2});
        EXPECT_EQ(Broker().GDBCursor, GripCursor(GripInside));
    }

    // A press outside the frame in the other view jumps it there, and the drag carries it on.
    TGDView& v = *other.GDV();
    const TDPoint to = TransformDP(v.WorldToCan, {25, 25});
    AtPixel(v, GDM_MOUSEMOVE, to);
    AtPixel(v, GDM_MOUSEDOWN, to, platform::TShiftState{platform::ssLeft});
    EXPECT_NEAR(w.FrameCentre().X, 25, 1e-6);
    EXPECT_NEAR(w.FrameCentre().Y, 25, 1e-6);
    const TDPoint further = TransformDP(v.WorldToCan, {26, 27});
    AtPixel(v, GDM_MOUSEMOVE, further, platform::TShiftState{platform::ssLeft});
    AtPixel(v, GDM_MOUSEUP, further);
    EXPECT_NEAR(w.FMfR.Centr.X, 26, 1e-6) << "the release places the frame and keeps its centre";
    EXPECT_NEAR(w.FMfR.Centr.Y, 27, 1e-6);
    Closed(w);
}

TEST_F(OknoEmfTest, ATurnedViewMeasuresTheFrameInItsOwnAxes) {
    TMpChildF& other = TwoMapWindows();
    TMfBodMistopRec rec;
    rec.FVScale = 100;
    rec.Centr = {15, 15};
    TFOknoEmf& w = Open(rec);
    // The other view turned so far that the frame's width runs down its screen (90°, 120°) or not (30°).
    for (const double degrees : {30.0, 90.0, 120.0}) {
        other.GDV()->SetRotation(degrees * std::numbers::pi / 180);
        Drain();
        TGDView& v = *other.GDV();
        // Just inside the corner of the turned frame's box on the other view's screen: outside the frame.
        const TDRect box = FrameOnView(w, v);
        const TDPoint centre{(box.X1 + box.X2) / 2, (box.Y1 + box.Y2) / 2};
        if (degrees != 90.0) {
            AtPixel(v, GDM_MOUSEMOVE, {box.X1 + 4, box.Y1 + 4});
            EXPECT_EQ(w.CurT, 0) << degrees;
        }
        AtPixel(v, GDM_MOUSEMOVE, centre);
        EXPECT_EQ(w.CurT, GripInside) << degrees;
        // Just inside and beyond an edge's middle, along each of the frame's axes.
        for (const TDPoint& in :
             {TDPoint{0.9, 0}, TDPoint{0, 0.9}}) { // both axes, inside and beyond the edge
            AtPixel(v, GDM_MOUSEMOVE, TransformDP(v.WorldToCan, TransformDP(w.SubView, in)));
            EXPECT_EQ(w.CurT, GripInside) << degrees << " " << in.X << " " << in.Y;
            const TDPoint out{in.X * 1.3 / 0.9, in.Y * 1.3 / 0.9};
            AtPixel(v, GDM_MOUSEMOVE, TransformDP(v.WorldToCan, TransformDP(w.SubView, out)));
            EXPECT_EQ(w.CurT, 0) << degrees << " " << out.X << " " << out.Y << ": beyond the edge";
        }
    }
    Closed(w);
}

TEST_F(OknoEmfTest, TheSketchOutlivesTheMapWindowItWasCutFrom) {
    TMpChildF& other = TwoMapWindows();
    TFOknoEmf& w = Open();
    ASSERT_EQ(w.spGDVA, Map->GDV());
    CloseWindow(*Map);
    Map = nullptr;
    EXPECT_EQ(w.spGDVA, nullptr) << "forgotten when the active view changed";
    platform::MessageBus().Post(w.Receiver(), GDM_SKETCHSCALE, 0, int64_t(2000));
    Drain();
    EXPECT_EQ(w.FMfR.FVScale, 2000);
    TGDView& v = *other.GDV();
    const TDRect r = FrameOnView(w, v);
    const TDPoint inside{(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2};
    AtPixel(v, GDM_MOUSEMOVE, inside);
    AtPixel(v, GDM_MOUSEDOWN, inside, platform::TShiftState{platform::ssLeft});
    AtPixel(v, GDM_MOUSEMOVE, {inside.X + 10, inside.Y}, platform::TShiftState{platform::ssLeft});
    AtPixel(v, GDM_MOUSEUP, {inside.X + 10, inside.Y});
    EXPECT_EQ(w.spGDVA, &v) << "the picture is cut from the view that is left";
    Closed(w);
}

} // namespace
} // namespace tarvo::test
