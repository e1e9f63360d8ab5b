// The map window's export to SVG and PDF: its window from "Do metafile", the scale and paper fields, the
// frame in the map under the mouse, the preview, and the files it saves, read back with Python.
#include "tools/tests/ToolFixture.h"

#include "display/GdsPm.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "shell/app/ExportEmf.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace tarvo::test {
namespace {

// Opens the export window the way a user does and sends mouse messages in world coordinates. Sizes
// are measured from the frame as the view shows it, so they check the window's transformation and
// not merely its fields.
class ExportEmfTest : public ToolTest {
protected:
    // The export window of the map window over a drawing with a line from (5, 5) to (25, 25), opened from
    // its item.
    TFExportEmf& Open() {
        Begin();
        QAction* item = Map->Item("TBImetafile");
        EXPECT_TRUE(item && item->isEnabled());
        item->trigger();
        Drain();
        EXPECT_NE(Map->FExpEmf, nullptr);
        return *Map->FExpEmf;
    }
    void Begin() {
        Start();
        DrawLine({5, 5}, {25, 25}); // the sample's own line keeps limits of another origin
    }
    void Type(QLineEdit* field, const QString& text) {
        // setText does not emit editingFinished, so leaving the field is simulated by emitting it.
        field->setText(text);
        emit field->editingFinished();
        Drain();
    }
    void Key(QLineEdit* field, Qt::Key key) {
        QTest::keyClick(field, key);
        Drain();
    }
    // The frame's extent across and down the map view, in metres, and its centre.
    static TDRect FrameOnView(const TFExportEmf& w, const TGDView& v) {
        // The frame is the square from -1 to 1 carried by SubView into the world and by the view
        // onto the canvas. The result is in pixels; Across and Down multiply it by PixelQ to get
        // metres.
        return TransformDRect(ComposeTransf(v.WorldToCan, w.SubView), {-1, -1, 1, 1});
    }
    double Across(const TFExportEmf& w) {
        return (FrameOnView(w, View()).X2 - FrameOnView(w, View()).X1) * View().PixelQ;
    }
    double Down(const TFExportEmf& w) {
        return (FrameOnView(w, View()).Y2 - FrameOnView(w, View()).Y1) * View().PixelQ;
    }
    // The world point of the canvas pixel.
    TDPoint World(double x, double y) { return TransformDP(View().CanToWorld, {x, y}); }
    // The window is deleted later, not inside close, so the deferred delete is sent before a test
    // asks whether the map window has forgotten it.
    void Closed(TFExportEmf& w) {
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Drain();
    }
};

TEST_F(ExportEmfTest, TheItemOpensOneWindowPerMapWindowWithItsCaptions) {
    TFExportEmf& w = Open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle().toStdString(), "Export SVG/PDF");
    EXPECT_FALSE(w.ChkxCernoBile->isChecked()) << "the map window switches black and white off";
    EXPECT_EQ(Disp().HledGlob.HledPar, HledVolny) << "snapping is off while it is shown";
    Map->Item("TBImetafile")->trigger();
    Drain();
    EXPECT_EQ(Map->FExpEmf, &w) << "one export window per map window";
    EXPECT_EQ(w.OvcSimpleField1->text(), "1000");
    EXPECT_EQ(w.edSirka->text(), "100.0");
    ExpectShown(w, {"Rastry", "Černobíle", "Měřítko 1:", "Šířka [mm]:", "Výška[mm]:", "Ulož"});
    // The preview shows the line inside the frame of 100 m about (0, 0).
    const QImage preview = w.Image1->pixmap().toImage();
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.width(), preview.height()) << "the page's aspect";
    // Counts dark pixels instead of comparing an image, so the exact drawing of the line does not
    // matter.
    int inked = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x)
            inked += qGray(preview.pixel(x, y)) < 160;
    EXPECT_GT(inked, 10) << "the line is in the preview";
    EXPECT_EQ(w.Panel1->palette().color(QPalette::Window), QColor(0xF0, 0xCA, 0xA6));
    // The window keeps the snapping mode it found on opening. It is read before closing, because
    // the window no longer exists when the comparison is made.
    const uint16_t snapBefore = w.OldHledPar;
    Closed(w);
    EXPECT_EQ(Map->FExpEmf, nullptr) << "the map window forgets it";
    EXPECT_EQ(Disp().HledGlob.HledPar, snapBefore);

    TMpChildF& second = NewWindow();
    second.Item("TBImetafile")->trigger();
    Drain();
    ASSERT_NE(second.FExpEmf, nullptr);
    // The count is taken while the export is open and must fall by exactly one: the frame's mark
    // may not stay behind in the shared list when the map window closes first.
    const size_t marks = Disp().SpomGlob->ElColl().size();
    CloseWindow(second);
    EXPECT_EQ(Disp().SpomGlob->ElColl().size(), marks - 1)
        << "a map window's export goes with it, and its frame";
}

// The arrow keys step by 500 and stop at 500: 1200 goes down to 700 or up to 1700, while 700 stays
// at the limit with 500. A typed zero restores the last scale, but a negative number becomes the
// smallest one.
TEST_F(ExportEmfTest, ScaleFieldStepsAndRefusesZero) {
    TFExportEmf& w = Open();
    struct Case {
        QString typed;
        Qt::Key key; // Key_unknown: the field is left
        int32_t scale;
    };
    // The rows share one window, so their order matters: the row with zero expects the 1700 left
    // by the row before it.
    const Case cases[] = {
        {"500", Qt::Key_Down, 500},      {"700", Qt::Key_Down, 500},   {"1200", Qt::Key_Down, 700},
        {"1200", Qt::Key_Up, 1700},      {"0", Qt::Key_unknown, 1700}, {"-5", Qt::Key_unknown, 500},
        {"2500", Qt::Key_unknown, 2500},
    };
    for (const Case& c : cases) {
        if (c.key == Qt::Key_unknown) {
            Type(w.OvcSimpleField1, c.typed);
        } else {
            w.OvcSimpleField1->setText(c.typed);
            Key(w.OvcSimpleField1, c.key);
        }
        EXPECT_EQ(w.FMfR.FVScale, c.scale) << c.typed.toStdString();
        EXPECT_EQ(w.OvcSimpleField1->text(), QString::number(c.scale)) << "the field shows the scale";
        EXPECT_DOUBLE_EQ(w.VScale, 1.0 / c.scale);
    }
}

TEST_F(ExportEmfTest, PaperSizeAndScaleGiveTheFrame) {
    TFExportEmf& w = Open();
    Type(w.edSirka, "297");
    Type(w.edVyska, "210,0");
    EXPECT_DOUBLE_EQ(w.FMfR.XWidth, 297);
    EXPECT_DOUBLE_EQ(w.FMfR.YHeight, 210);
    EXPECT_NEAR(Across(w), 297, 0.01) << "1 : 1000: a millimetre of paper is a metre";
    EXPECT_NEAR(Down(w), 210, 0.01);
    // 297 / 25.4 * 600 is 7015.7, rounded to 7016 pixels.
    EXPECT_EQ(w.Picture().PageWidth(), 7016) << "297 mm at 600 dpi";
    // A zero width is refused and the field is written back from the stored value, with one
    // decimal.
    Type(w.edSirka, "0");
    EXPECT_DOUBLE_EQ(w.FMfR.XWidth, 297) << "no page without a width";
    EXPECT_EQ(w.edSirka->text(), "297.0");
    w.edVyska->clear();
    // The text goes in key by key, because the comma is replaced while typing; setText would
    // bypass the keys.
    QTest::keyClicks(w.edVyska, "2,5");
    EXPECT_EQ(w.edVyska->text(), "2.5") << "the program's separator is typed";
}

TEST_F(ExportEmfTest, AClickJumpsTheFrameAndOnlyItsInsideDrags) {
    TFExportEmf& w = Open();
    // The default paper is 100 mm wide, which at 1 : 100 covers 10 m, so the frame reaches from -5
    // to 5 and the click at (20, 20) lies outside.
    Type(w.OvcSimpleField1, "100"); // a frame of 10 m about (0, 0)
    EXPECT_NEAR(Across(w), 10, 0.01);

    // The move comes first so that the window knows what lies under the pointer before the button
    // goes down, as with a real mouse.
    auto press = [&](const TDPoint& p) {
        At(GDM_MOUSEMOVE, p);
        At(GDM_MOUSEDOWN, p, platform::TShiftState{platform::ssLeft});
    };
    auto release = [&](const TDPoint& p) { At(GDM_MOUSEUP, p); };
    press({20, 20});
    EXPECT_NEAR(w.FMfR.Centr.X, 20, 1e-9) << "outside the frame: it jumps to the click";
    EXPECT_NEAR(w.FMfR.Centr.Y, 20, 1e-9);
    // The same press goes on as a drag: from (20, 20) the pointer moves by (2, 3) and takes the
    // centre to (22, 23).
    At(GDM_MOUSEMOVE, {22, 23}, platform::TShiftState{platform::ssLeft});
    release({22, 23});
    EXPECT_NEAR(w.FMfR.Centr.X, 22, 1e-9) << "the jump drags on";
    EXPECT_NEAR(w.FMfR.Centr.Y, 23, 1e-9);

    const TDRect r = FrameOnView(w, View());
    struct Case {
        double x, y;
        int32_t grip;
    };
    // Grips are bits, so a corner reports two edges at once. The last point lies 20 pixels to the
    // right of the frame and grips nothing.
    const Case grips[] = {{(r.X1 + r.X2) / 2, r.Y1, GripTop},
                          {r.X1, (r.Y1 + r.Y2) / 2, GripLeft},
                          {r.X2, r.Y2, GripBottom | GripRight},
                          {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2, GripInside},
                          {r.X2 + 20, (r.Y1 + r.Y2) / 2, 0}};
    for (const Case& c : grips)
        EXPECT_EQ(w.GripAt(View(), int32_t(std::lround(c.x)), int32_t(std::lround(c.y))), c.grip)
            << c.x << " " << c.y;
    // The band is 3 pixels either side of the frame's rounded left edge; past it the pointer is inside or
    // away.
    const int32_t left = int32_t(std::lround(r.X1)), mid = int32_t(std::lround((r.Y1 + r.Y2) / 2));
    struct Band {
        int32_t dx, grip;
    };
    // The band is half open: offsets -3 to 2 grip the edge, while 3 already counts as inside and
    // -4 as away.
    for (const Band& b :
         {Band{-4, 0}, Band{-3, GripLeft}, Band{2, GripLeft}, Band{3, GripInside}, Band{4, GripInside}})
        EXPECT_EQ(w.GripAt(View(), left + b.dx, mid), b.grip) << b.dx;

    // The edge is recognised as a grip, yet dragging it by (5, 5) must change nothing. The
    // transformation is compared byte for byte, so even a rounding change would be found.
    const TDPoint edge = World((r.X1 + r.X2) / 2, r.Y1);
    const T2DTransf before = w.SubView;
    press(edge);
    EXPECT_EQ(w.CurT, GripTop);
    At(GDM_MOUSEMOVE, AddDP(edge, {5, 5}), platform::TShiftState{platform::ssLeft});
    release(AddDP(edge, {5, 5}));
    EXPECT_EQ(std::memcmp(&before, &w.SubView, sizeof before), 0) << "an edge neither moves nor resizes it";

    const TDPoint inside = World((r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2);
    // The drag starts at the frame's centre, now (22, 23), and moves by (-2, 1) to (20, 24). The
    // tolerance is wider than before because the start point was converted from canvas pixels.
    press(inside);
    At(GDM_MOUSEMOVE, AddDP(inside, {-2, 1}), platform::TShiftState{platform::ssLeft});
    release(AddDP(inside, {-2, 1}));
    EXPECT_NEAR(w.FMfR.Centr.X, 20, 1e-6) << "the inside drags it";
    EXPECT_NEAR(w.FMfR.Centr.Y, 24, 1e-6);
    EXPECT_NEAR(Across(w), 10, 0.01);
}

// The saved files are read by an independent reader, so the test checks the page size and, for
// SVG, the line's length in the file itself. The SVG check accepts a polyline or a path, as long
// as its box is within 4 pixels of 472 both ways.
TEST_F(ExportEmfTest, SavesTheDrawingAsVectorsOnThePapersSize) {
    const std::string svg = Root.Path + "/mapa.svg", pdf = Root.Path + "/mapa.pdf";
    struct Case {
        std::string file;
        std::string check; // Python reading the file; prints what the test expects
        std::string expected;
    };
    // The line (5, 5)-(25, 25) at 1 : 1000 on a page of 600 dpi runs 20 mm (472 pixels) across and down.
    const std::string svgCheck =
        "python3 -c \"import sys,re,xml.etree.ElementTree as E; r=E.parse(sys.argv[1]).getroot(); "
        "mm=lambda a: float(r.get(a)[:-2]); print(abs(mm('width')-297)<0.1, abs(mm('height')-210)<0.1); "
        "ps=[[float(v) for v in re.findall(r'-?[0-9.]+', e.get('points') or e.get('d'))] for e in r.iter() "
        "if e.tag.split('}')[-1] in ('polyline','path')]; "
        "box=lambda v: (max(v[0::2])-min(v[0::2]), max(v[1::2])-min(v[1::2])); "
        "print(any(len(p)>=4 and all(abs(d-472)<4 for d in box(p)) for p in ps))\" ";
    // A PDF gives its page in points of 1/72 inch: 297 / 25.4 * 72 is 841.89 and 210 / 25.4 * 72
    // is 595.28.
    const std::string pdfCheck =
        "python3 -c \"import sys,re; b=open(sys.argv[1],'rb').read(); "
        "m=re.search(rb'/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]', b); "
        "print(abs(float(m.group(1))-841.89)<0.5, abs(float(m.group(2))-595.28)<0.5)\" ";
    const Case cases[] = {{svg, svgCheck, "True True\nTrue\n"}, {pdf, pdfCheck, "True True\n"}};
    Begin();
    // Saving closes the window, so each file needs a window opened anew and its paper set again.
    for (const Case& c : cases) {
        Map->Item("TBImetafile")->trigger();
        Drain();
        TFExportEmf& w = *Map->FExpEmf;
        Type(w.edSirka, "297");
        Type(w.edVyska, "210");
        w.ChkxCernoBile->setChecked(true);
        // The scripted answer has to be waiting before the click, because the save dialog is asked
        // for within it.
        Dialogs.SaveNames.push_back(c.file);
        w.Button1->click();
        EXPECT_TRUE(w.JeUloz);
        EXPECT_EQ(Dialogs.SaveSpecs.back().DefaultExt, "svg");
        EXPECT_EQ(Dialogs.SaveSpecs.back().FileName, "") << "no name proposed";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Drain();
        EXPECT_EQ(Map->FExpEmf, nullptr) << "the window closed";
        // The file name is appended to the command, which is why both checks end with a space.
        EXPECT_EQ(RunTool(c.check + c.file), c.expected) << c.file;
    }
}

// A cancelled dialog closes the window without a message, while a file that cannot be written
// gives exactly one. Neither may report a saved file.
TEST_F(ExportEmfTest, ACancelledOrFailedSaveLeavesNoFile) {
    const std::string missing = Root.Path + "/none/mapa.svg";
    struct Case {
        std::optional<std::string> answer;
        std::vector<std::string> messages;
    };
    // The second path lies in a folder that does not exist, which makes the writing fail without
    // any change of access rights.
    const Case cases[] = {{std::nullopt, {}}, {missing, {"Soubor " + missing + " nelze uložit."}}};
    Start();
    for (const Case& c : cases) {
        Map->Item("TBImetafile")->trigger();
        Drain();
        TFExportEmf& w = *Map->FExpEmf;
        Dialogs.SaveNames.push_back(c.answer);
        // Messages of the previous round are dropped, so the comparison below sees only this
        // click.
        Dialogs.Shown.clear();
        w.Button1->click();
        EXPECT_FALSE(w.JeUloz) << "1330 tells the map window 0";
        EXPECT_EQ(w.FMfR.stat & 1, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Drain();
        EXPECT_EQ(Map->FExpEmf, nullptr) << "closed either way";
        Dialogs.Shown.erase(Dialogs.Shown.begin()); // the save dialog's title
        EXPECT_EQ(Dialogs.Shown, c.messages);
    }
    // The failed export must not have created the missing folder either.
    EXPECT_FALSE(std::filesystem::exists(Root.Path + "/none"));
}

} // namespace
} // namespace tarvo::test
