/*
 * Exercises the dialog that loads a picture, metafile or SVG, sizes it for the printer and shows
 * it in a view with zoom and panning. The first tests check the plain rules for file names, scales
 * and offsets; the rest drive a real dialog through a fixture with a fake printer and scripted
 * file dialogs. A load takes its file name from the script, then the tests read the sizes, the
 * result line and the buttons. Timer ticks are mostly triggered by hand, so no test waits for
 * them. The printer, dialogs and device settings are global and are reset after each test.
 */
#include "printing/qt/OLEEd.h"

#include "foundation/DSysUtil_Records.h"
#include "foundation/JxDevInf.h"
#include "platform/Print.h"
#include "platform/Format.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/testsupport/FakePrinter.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "printing/OLEEd.h"
#include "printing/tests/WidgetTestApp.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace tarvo {
namespace {

using namespace tarvo::test;

// The extension decides, whatever its case, and a name without one is no picture. SVG is not
// counted here; it has its own check.
TEST(OleRules, PicturesAreKnownByTheFiltersExtensions) {
    const std::pair<const char*, bool> cases[] = {
        {"plan.p", true},      {"a.PNG", true},        {"b.jpeg", true}, {"c.emf", true}, {"d.svg", false},
        {"zprava.doc", false}, {"bez_pripony", false}, {"e.xyz", false}, {"e.s", false},  {"f.sv", false},
    };
    for (const auto& [name, picture] : cases)
        EXPECT_EQ(IsPictureFile(name), picture) << name;
    EXPECT_TRUE(IsSvgFile("vykres.SVG"));
    EXPECT_FALSE(IsSvgFile("vykres.sv"));
}

TEST(OleRules, ScaleTextsAndLimits) {
    EXPECT_EQ(PrintScaleText(1.5), "1.5");
    EXPECT_EQ(PrintScaleText(2), "2");
    // 100 / 25.4 is 3.937007..., cut to six significant digits.
    EXPECT_EQ(PrintScaleText(100 / 25.4), "3.93701");
    EXPECT_EQ(KeyScaleText(2), "2");
    EXPECT_EQ(KeyScaleText(0.25), "0.25");
    // The text shown while dragging keeps at least one decimal, unlike the other two scale texts.
    EXPECT_EQ(DragScaleText(1), "1.0");
    EXPECT_EQ(DragScaleText(1.0816), "1.0816");
    // The unit and blanks are dropped and a decimal comma becomes a point, so the rest can be read
    // as a number.
    EXPECT_EQ(CleanSizeText(" 12,5 mm"), "12.5");
    // No value comes back for text that is not a number, which differs from a scale of zero.
    EXPECT_FALSE(ReadScale("x"));
    EXPECT_EQ(ReadScale("0,5"), 0.5);
    // One step is a factor of 1.04 and the sign of the move gives the direction: 99.5 * 1.04 =
    // 103.48 passes the limit, so there is no new scale.
    EXPECT_FALSE(DragZoom(99.5, 3)) << "not above 100";
    EXPECT_NEAR(*DragZoom(99.5, -3), 99.5 / 1.04, 1e-9);
    // A move of zero counts as shrinking: 0.0102 / 1.04 is about 0.0098, under the limit.
    EXPECT_FALSE(DragZoom(0.0102, 0)) << "not below 0.01";
    // Panning: never right of or below the corner; an object moved in keeps its far edge at the view's.
    EXPECT_EQ(PanOffset(0, 30, 500, 200), 0);
    // The arguments are the offset, the move, the object's size and the view's size.
    EXPECT_EQ(PanOffset(0, -30, 500, 200), -30);
    // -250 - 100 would be -350, but the far edge of a 500 object in a 200 view meets the view's
    // edge at 200 - 500 = -300.
    EXPECT_EQ(PanOffset(-250, -100, 500, 200), -300);
    EXPECT_EQ(PanOffset(0, -400, 500, 200), -400) << "not yet moved: no edge rule";
    EXPECT_EQ(MetafileViewSize({5080, 2540}, {600, 300}), (platform::TPoint{5080, 2540}));
    // Sizes are in hundredths of a millimetre: 200 pixels give 200 / 95.85 * 2540 = 5300, and 100
    // give 2650.
    EXPECT_EQ(MetafileViewSize({5080, 2540}, {200, 100}), (platform::TPoint{5300, 2650})) << "95.85 per inch";
}

// EMF bytes made apart from the reader: a header of w x h pixels at 100 dpi, one polyline, the end.
std::string HandMadeEmf() {
    std::string b;
    // Writes the low byte first, the byte order of EMF, whatever the machine's own order.
    const auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(char(v >> (8 * i)));
    };
    const uint32_t w = 200, h = 100;
    // The header is 22 words, 88 bytes as its second word says. The frame is in hundredths of a
    // millimetre: 200 pixels at 100 dpi give 5080. The reference device of 1000 pixels on 254 mm
    // states the same 100 dpi. The two zeros after the version are the file's size and record
    // count, filled in at the end.
    for (uint32_t v :
         {1u,       88u, 0u, 0u, w - 1, h - 1, 0u, 0u,    w * 2540 / 100, h * 2540 / 100, 0x464D4520u,
          0x10000u, 0u,  0u, 2u, 0u,    0u,    0u, 1000u, 1000u,          254u,           254u})
        u32(v);
    // Each record starts with its type and its size in bytes, so a changed field count needs a
    // changed size: here 7 words, 28 bytes.
    u32(0x26); // a pen 3 pixels wide, black
    u32(28);
    u32(1);
    u32(0);
    u32(3);
    u32(0);
    u32(0);
    // The last word of this record is the handle 1 given to the pen above; the two must agree.
    u32(37); // selected
    u32(12);
    u32(1);
    u32(87); // a polyline of two points across the middle
    u32(36);
    for (uint32_t v : {10u, 48u, 190u, 52u})
        u32(v);
    u32(2);
    // Points are packed as two 16-bit halves, x in the low one and y in the high one: this is (10,
    // 50), the next (190, 50).
    u32(10 | 50u << 16);
    u32(190 | 50u << 16);
    // The end record repeats its own size, 20, as its last word.
    u32(14);
    u32(20);
    u32(0);
    u32(16);
    u32(20);
    // The five records are the header, the pen, its selection, the polyline and the end. Adding a
    // record means raising this count.
    const uint32_t n = uint32_t(b.size()), records = 5;
    // The size is known only now, so it is written over the zero at byte 48, the thirteenth word
    // of the header; the count follows at 52.
    std::memcpy(b.data() + 48, &n, 4);
    std::memcpy(b.data() + 52, &records, 4);
    return b;
}

// The members are built in the order declared, so App comes before the dialog's widgets and goes
// after them. The dialog already exists when SetUp installs the printer and the scripted dialogs.
class OLEEdTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetPrinter(&Printer);
        SetShellDialogs(&Dialogs);
        // At 96 pixels an inch, an object one inch wide is 96 pixels on the screen, the base of
        // the view sizes expected below.
        DevInfCtx().ScreenPPIX = DevInfCtx().ScreenPPIY = 96;
    }
    // Runs before the members are destroyed, so the global pointers are cleared while Printer and
    // Dialogs still exist. The context resets keep a changed decimal separator or resolution out
    // of the next test.
    void TearDown() override {
        SetShellDialogs(nullptr);
        platform::SetPrinter(nullptr);
        RecordsCtx().Reset();
        DevInfCtx() = {};
    }
    std::string Path(const char* name) const { return Dir.filePath(name).toStdString(); }
    std::string Write(const char* name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed on.
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    // The name must be queued first, because LoadFromFile asks the scripted open dialog for it.
    void Load(const std::string& file) {
        Dialogs.OpenNames.push_back(file);
        Dialog.LoadFromFile();
    }
    TWidgetTestApp App;
    // The 600 is the resolution in dots an inch that the expected sizes rest on: 600 pixels make
    // 25.40 mm.
    TFakePrinter Printer{4960, 7016, 600};
    TScriptedDialogs Dialogs;
    QTemporaryDir Dir;
    TFLoadOLE Dialog;
};

TEST_F(OLEEdTest, ABitmapIsOnePrinterDotAPixel) {
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(Path("a.png"))));
    EXPECT_FALSE(Dialog.BtnOK->isEnabled());
    Load(Path("a.png"));
    // 600 pixels at 600 dpi are one inch, and 300 are half of one.
    EXPECT_EQ(Dialog.LabWmm->text(), "   25.40 mm");
    EXPECT_EQ(Dialog.LabHmm->text(), "   12.70 mm");
    EXPECT_EQ(Dialog.LabWpx->text(), "     600 px");
    EXPECT_EQ(Dialog.LabHpx->text(), "     300 px");
    EXPECT_EQ(Dialog.Result->text().toStdString(), "(0) Soubor uspesne zaveden: " + Path("a.png"));
    EXPECT_TRUE(Dialog.BtnOK->isEnabled());
    EXPECT_TRUE(Dialog.BtnSave->isEnabled());
    Dialog.PrintScale = 2;
    Dialog.SetPrintScale();
    // ViewSize stays in unscaled hundredths of a millimetre, so the print scale is applied on top:
    // 2540 / 100 * 2 = 50.8.
    EXPECT_DOUBLE_EQ(Dialog.ViewSize.X / 100.0 * Dialog.PrintScale, 50.8) << "the item's width";
    EXPECT_DOUBLE_EQ(Dialog.ViewSize.Y / 100.0 * Dialog.PrintScale, 25.4);
    EXPECT_EQ(Dialog.EdWidth->text(), "50.80 mm");
    // A printed width typed in gives the print scale, with the user's separator in the sizes.
    RecordsCtx().DecimalSepA = ',';
    Dialog.EdWidth->setText("100");
    // Setting the text from code does not emit this signal, so it is raised by hand as if the user
    // had left the field.
    Dialog.EdWidth->editingFinished();
    // 100 mm over the unscaled 25.4 mm. The height follows with the same scale, 12.7 * 3.937 = 50,
    // and only the sizes take the comma.
    EXPECT_EQ(Dialog.EdPrintScale->text(), "3.93701");
    EXPECT_EQ(Dialog.EdHeight->text(), "50,00 mm");
    EXPECT_EQ(Dialog.EdWidth->text(), "100,00 mm");
}

// A printer finer across than down: the picture still fills its page, one printer dot a pixel each way.
TEST_F(OLEEdTest, ABitmapFillsItsPageOnAPrinterOfTwoResolutions) {
    Printer.Values[platform::LOGPIXELSX] = 1200;
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(Path("a.png"))));
    Load(Path("a.png"));
    // 600 / 1200 and 300 / 600 are both half an inch, so a 2:1 image becomes a square page of
    // 12.70 mm.
    EXPECT_EQ(Dialog.ViewSize, (platform::TPoint{1270, 1270})) << "600 px at 1200 dpi, 300 px at 600 dpi";
    ASSERT_NE(Dialog.MF, nullptr);
    const QImage page = QImage::fromData(QByteArray::fromStdString(Dialog.MF->PngBytes(100, 100)));
    ASSERT_EQ(page.size(), QSize(100, 100));
    // The points lie near the edges: an image kept at 2:1 would cover only half the height of this
    // square and miss some of them.
    for (const QPoint at : {QPoint(50, 2), QPoint(98, 50), QPoint(50, 97), QPoint(2, 97)}) {
        // Packs the point into one number for the message, so (98, 50) shows as 98050.
        SCOPED_TRACE(at.x() * 1000 + at.y());
        EXPECT_EQ(page.pixelColor(at), QColor(Qt::red));
    }
}

TEST_F(OLEEdTest, FilesThatAreNoPictureFail) {
    struct Case {
        const char* name;
        const char* bytes;
        const char* line;
    };
    // Code -1 comes with a reason, for a known extension whose content cannot be read; -2 has no
    // reason, for an extension that is not handled.
    const Case cases[] = {
        {"plan.p", "not a picture", "(-1 Soubor není obrázek, který lze přečíst) Soubor nezaveden: "},
        {"zprava.doc", "text", "(-2 ) Soubor nezaveden: "},
        {"bez_pripony", "text", "(-2 ) Soubor nezaveden: "},
        {"vadny.emf", "EMF?", "(-1 Soubor není metafile, který lze přečíst) Soubor nezaveden: "},
    };
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(Path("good.png"))));
    for (const Case& c : cases) {
        // A good picture is loaded before each bad file, so the disabled OK button proves that the
        // failed load dropped it.
        Load(Path("good.png"));
        ASSERT_TRUE(Dialog.BtnOK->isEnabled());
        Load(Write(c.name, c.bytes));
        EXPECT_EQ(Dialog.Result->text().toStdString(), c.line + Path(c.name));
        EXPECT_FALSE(Dialog.BtnOK->isEnabled()) << c.name;
    }
    Dialogs.OpenNames.push_back(Path("missing.png"));
    Dialog.LoadFromFile();
    // The line of the last failed case must still stand, as a missing file does not even replace
    // the message.
    EXPECT_EQ(Dialog.Result->text().toStdString(), std::string(cases[3].line) + Path("vadny.emf"))
        << "a file not there changes nothing";
}

TEST_F(OLEEdTest, AnotherProgramsEmfShowsItsLine) {
    Dialog.resize(600, 400);
    Dialog.show();
    Load(Write("cara.emf", HandMadeEmf()));
    ASSERT_TRUE(Dialog.BtnOK->isEnabled()) << Dialog.Result->text().toStdString();
    // 50.80 x 25.40 mm whatever the reference device's resolution: the screen's pixels of the frame.
    EXPECT_EQ(Dialog.AdjustedSizeScr, (platform::TPoint{192, 96}));
    EXPECT_NEAR(Dialog.ViewSize.X, 5080, 10);
    // With no repaints counted as pending, the grab draws the full picture instead of the quick
    // preview.
    Dialog.nreq = 0;
    const QImage view = Dialog.View->grab().toImage();
    // The line at y = 50 of 100 falls on y = 48 of 96, and x = 96 is its middle.
    EXPECT_LT(qGray(view.pixel(96, 48)), 128) << "the line";
    EXPECT_GT(qGray(view.pixel(96, 20)), 200) << "above it";
}

TEST_F(OLEEdTest, TheSavedMetafileIsSvgAndLoadsBackAtItsSize) {
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QString::fromStdString(Path("b.png"))));
    Load(Path("b.png"));
    Dialogs.SaveNames.push_back(Path("b.svg"));
    Dialog.SaveMetafile();
    ASSERT_EQ(Dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(Dialogs.SaveSpecs[0].Title, "Jméno ukládaného metafajlu");
    // The name offered for saving is the loaded file's, with its extension replaced.
    EXPECT_EQ(Dialogs.SaveSpecs[0].FileName, "b.SVG");
    // xmllint prints nothing for well-formed XML, so any other output is an error message and
    // fails the comparison.
    EXPECT_EQ(RunTool("xmllint --noout '" + Path("b.svg") + "' 2>&1 && echo valid"), "valid\n");
    // Copied here because the next load overwrites ViewSize.
    const platform::TPoint size = Dialog.ViewSize;
    Load(Path("b.svg"));
    EXPECT_EQ(Dialog.Result->text().toStdString(), "(0) Soubor uspesne zaveden: " + Path("b.svg"));
    // The tolerance of 0.2 percent covers the gap between 96 and 95.85 pixels an inch: 2540 * 96 /
    // 95.85 is about 2544, within 5 of 2540.
    EXPECT_NEAR(Dialog.ViewSize.X, size.X, size.X * 0.002) << "a metafile is taken at 95.85 per inch";
    EXPECT_NEAR(Dialog.ViewSize.Y, size.Y, size.Y * 0.002);
}

// Sizes past the largest paper, or no number, are refused before anything is drawn.
TEST_F(OLEEdTest, SvgSizesAreChecked) {
    // An empty third text means that only the code is compared, not the reason. The sizes come
    // from the width and height or, where these are absent, from the viewBox.
    const char* const cases[][3] = {
        {"inf.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='inf' height='10mm'/>", ""},
        {"obri.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='1e12mm' height='10mm'/>", ""},
        {"viewbox.svg",
         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1e12 1e12'><rect width='5' height='5'/></svg>",
         ""},
        {"dlouhy.svg",
         "<svg xmlns='http://www.w3.org/2000/svg' width='200000mm' height='10mm' viewBox='0 0 100 10'>"
         "<rect width='5' height='5'/></svg>",
         "(-1 Výkres SVG nemá přípustnou velikost) Soubor nezaveden: "},
    };
    for (const auto& [name, text, line] : cases) {
        SCOPED_TRACE(name);
        Load(Write(name, text));
        const std::string shown = Dialog.Result->text().toStdString();
        EXPECT_EQ(shown.substr(0, 4), "(-1 ");
        // Tests the first character, so the full line is compared only where one is given.
        if (*line) {
            EXPECT_EQ(shown, line + Path(name));
        }
        EXPECT_FALSE(Dialog.BtnOK->isEnabled());
    }
}

// A new object: 250 ms after showing, the clipboard's picture is offered first, else the file dialog opens.
TEST_F(OLEEdTest, ANewObjectStartsWithTheClipboardOrAFile) {
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    std::vector<std::string> asked;
    // Records the question with its two choices and answers 0, which takes the first, the
    // clipboard.
    Dialog.Choose = [&](const std::string& text, const std::vector<std::string>& items) {
        asked.push_back(text + " " + items.at(0) + " / " + items.at(1));
        return 0;
    };
    // The order matters: the second pass starts with the object loaded by the first, so it can
    // show that a new start drops it.
    for (const bool picture : {true, false}) {
        SCOPED_TRACE(picture);
        if (picture)
            QApplication::clipboard()->setImage(image);
        else
            QApplication::clipboard()->clear();
        // The queued cancel doubles as a probe: the queue is empty afterwards only if the file
        // dialog was opened.
        Dialogs.OpenNames = {std::nullopt}; // the file dialog, cancelled
        Dialog.DoOpen = true;
        Dialog.show();
        // Showing the dialog uses up DoOpen, so it has to be set again before each new start.
        EXPECT_FALSE(Dialog.DoOpen);
        EXPECT_FALSE(Dialog.BtnFile->isEnabled());
        EXPECT_FALSE(Dialog.BtnClipboard->isEnabled());
        EXPECT_FALSE(Dialog.BtnOK->isEnabled()) << "the last object is dropped";
        EXPECT_TRUE(Dialog.Timer->isActive());
        EXPECT_EQ(Dialog.Timer->interval(), 250);
        // The second pass still holds the question recorded in the first, hence 1.
        EXPECT_EQ(asked.size(), picture ? 0u : 1u) << "nothing before the tick";
        // Raises the timer's signal directly instead of waiting out the 250 ms.
        QMetaObject::invokeMethod(Dialog.Timer, "timeout");
        ASSERT_TRUE(Dialog.BtnFile->isEnabled());
        if (picture) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0],
                      "Ve schránce je grafický objekt. Vložit objekt ze schránky / Načíst objekt ze souboru");
            EXPECT_EQ(Dialog.Result->text().toStdString(), "(0) Objekt ze schránky úspěšně zaveden: Bitmap");
            EXPECT_EQ(Dialog.AdjustedSize, (platform::TPoint{60, 30}));
            EXPECT_TRUE(Dialog.BtnOK->isEnabled());
            EXPECT_EQ(Dialogs.OpenNames.size(), 1u) << "no file asked";
        } else {
            EXPECT_EQ(asked.size(), 1u) << "nothing offered";
            EXPECT_TRUE(Dialogs.OpenNames.empty()) << "the file dialog was opened";
        }
        EXPECT_TRUE(Dialog.BtnClipboard->isEnabled());
        Dialog.hide();
    }
    QApplication::clipboard()->clear();
    Dialog.LoadFromClipboard();
    EXPECT_EQ(Dialog.Result->text().toStdString(),
              "(-3) Obsah schránky nezaveden: (Nepodporovaný formát schránky)");
}

TEST_F(OLEEdTest, TheStartUpChoiceIsLeftOrGoneWhenTheDialogIs) {
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    QApplication::clipboard()->setImage(image);
    // Captured by reference, so the loop below changes the answer without replacing Choose.
    int32_t answer = -1;
    int asked = 0;
    Dialog.Choose = [&](const std::string&, const std::vector<std::string>&) {
        ++asked;
        return answer;
    };
    // Closed at once: no choice and no file dialog afterwards.
    Dialog.DoOpen = true;
    Dialog.show();
    Dialog.reject();
    EXPECT_FALSE(Dialog.Timer->isActive());
    EXPECT_TRUE(Dialog.BtnFile->isEnabled());
    // A tick that comes after closing must do nothing by itself, so the signal is raised although
    // the timer is stopped.
    QMetaObject::invokeMethod(Dialog.Timer, "timeout");
    EXPECT_EQ(asked, 0);
    // Cancel leaves the choice to the buttons; answer 1 asks for a file.
    for (const int32_t a : {-1, 1}) {
        answer = a;
        Dialogs.OpenNames = {std::nullopt};
        Dialog.DoOpen = true;
        Dialog.show();
        QMetaObject::invokeMethod(Dialog.Timer, "timeout");
        EXPECT_TRUE(Dialog.BtnFile->isEnabled() && Dialog.BtnClipboard->isEnabled()) << a;
        // Answer 1 uses up the queued name, while -1 leaves it there.
        EXPECT_EQ(Dialogs.OpenNames.empty(), a == 1) << a;
        EXPECT_FALSE(Dialog.BtnOK->isEnabled()) << a;
        Dialog.hide();
    }
    EXPECT_EQ(asked, 2);
    // A clipboard image that does not decode is refused.
    auto* broken = new QMimeData;
    // This is the format under which Qt offers images, so the clipboard seems to hold one until
    // its bytes are decoded.
    broken->setData("application/x-qt-image", "not an image");
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(broken);
    Dialog.LoadFromClipboard();
    EXPECT_EQ(Dialog.Result->text().toStdString(),
              "(-3) Obsah schránky nezaveden: (Nepodporovaný formát schránky)");
    QApplication::clipboard()->clear();
}

// While two repaints or more are pending the quick preview is drawn, and the full picture 250 ms later.
TEST_F(OLEEdTest, TheViewDrawsTheQuickPreviewWhileItMoves) {
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(Path("a.png"))));
    Dialog.resize(600, 400);
    Dialog.show();
    Load(Path("a.png"));
    Dialog.InternalBMP.fill(Qt::blue); // tells the preview from the picture
    // Set above the limit of two, so that the next paint chooses the preview.
    Dialog.nreq = 3;
    // Stopped first, so that an active timer after the grab can only have been started by the
    // painting.
    Dialog.Timer->stop();
    QImage shown = Dialog.View->grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::blue)) << "the preview";
    EXPECT_TRUE(Dialog.Timer->isActive());
    // The tick ends the preview: it stops the timer, and the next paint shows the picture again.
    QMetaObject::invokeMethod(Dialog.Timer, "timeout");
    EXPECT_FALSE(Dialog.Timer->isActive());
    shown = Dialog.View->grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::red)) << "the picture";
    EXPECT_EQ(Dialog.nreq, 0);
}

TEST_F(OLEEdTest, TheViewZoomsAndPans) {
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(Path("a.png"))));
    Dialog.resize(600, 400);
    Dialog.show();
    Load(Path("a.png"));
    // 600 x 300 pixels at 600 dpi are 1 x 0.5 inch, at 96 pixels an inch.
    EXPECT_EQ(Dialog.AdjustedSizeScr, (platform::TPoint{96, 48}));
    // The keypad's plus and minus, whichever control has the focus.
    Dialog.EdWidth->setFocus();
    QTest::keyClick(Dialog.EdWidth, Qt::Key_Plus, Qt::KeypadModifier);
    // Each press doubles or halves the scale: 1 to 2, then with two minus presses to 0.5.
    EXPECT_EQ(Dialog.Scale, 2);
    EXPECT_EQ(Dialog.EdScale->text(), "2");
    EXPECT_EQ(Dialog.EdWidth->text(), "25.40 mm") << "the key did not reach the box";
    QTest::keyClick(Dialog.EdWidth, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(Dialog.EdWidth, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(Dialog.EdScale->text(), "0.5");
    // A right drag grows the scale by 1.04 a move, never to 100 or beyond.
    Dialog.Scale = 99.5;
    QWidget& view = *Dialog.View;
    QTest::mousePress(&view, Qt::RightButton, {}, QPoint(10, 10));
    // Built by hand to state the held button: a move changes no button but carries the right one
    // as pressed.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), view.mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                     Qt::RightButton, {});
    QApplication::sendEvent(&view, &move);
    // 99.5 * 1.04 would pass 100, so the move leaves the scale as it was.
    EXPECT_EQ(Dialog.Scale, 99.5);
    Dialog.Scale = 1;
    QMouseEvent grow(QEvent::MouseMove, QPointF(30, 30), view.mapToGlobal(QPointF(30, 30)), Qt::NoButton,
                     Qt::RightButton, {});
    QApplication::sendEvent(&view, &grow);
    EXPECT_DOUBLE_EQ(Dialog.Scale, 1.04);
    EXPECT_EQ(Dialog.EdScale->text(), "1.04");
    QTest::mouseRelease(&view, Qt::RightButton, {}, QPoint(30, 30));
    // A left drag pans, never past the corner, and an object moved in keeps its far edge at the view's.
    Dialog.Scale = 10; // 960 x 480 pixels
    // Presses, moves once and releases, so each call pans by the difference of its two points.
    const auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        QMouseEvent m(QEvent::MouseMove, QPointF(to), view.mapToGlobal(QPointF(to)), Qt::NoButton,
                      Qt::LeftButton, {});
        QApplication::sendEvent(&view, &m);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    };
    drag({50, 50}, {20, 30});
    EXPECT_EQ(Dialog.XOfset, -30);
    EXPECT_EQ(Dialog.YOfset, -20);
    // The offsets -30 and -20 plus 30 each would give 0 and 10; both stop at 0.
    drag({50, 50}, {80, 80});
    EXPECT_EQ(Dialog.XOfset, 0) << "not right of the corner";
    // The first drag only moves the object off the corner, since the edge rule does not hold at
    // offset 0. The second would reach -100 - 1400 = -1500 and is held at the edge.
    drag({500, 300}, {400, 300});
    drag({500, 300}, {-900, 300});
    EXPECT_EQ(Dialog.XOfset, view.width() - 960) << "the right edge at the view's";
    // A double click fits the object into the view.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
    // The object is 96 x 48 at scale 1, and the smaller ratio is the one at which both sides fit.
    const double fit = std::min(double(view.height()) / 48, double(view.width()) / 96);
    EXPECT_DOUBLE_EQ(Dialog.Scale, fit);
    EXPECT_EQ(Dialog.XOfset, 0);
    EXPECT_EQ(Dialog.YOfset, 0);
    EXPECT_EQ(Dialog.EdScale->text().toStdString(), platform::FloatToFixed(fit, 4));
}

// Enter alone moves on from a size field; with Ctrl it stays there.
TEST_F(OLEEdTest, EnterMovesOnFromASizeFieldOnlyWithoutModifiers) {
    Dialog.show();
    Dialog.EdWidth->setFocus();
    // The Ctrl case comes first, because the plain Enter takes the focus away from the field.
    QTest::keyClick(Dialog.EdWidth, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Dialog.focusWidget(), Dialog.EdWidth) << "Ctrl+Enter";
    QTest::keyClick(Dialog.EdWidth, Qt::Key_Return);
    EXPECT_NE(Dialog.focusWidget(), Dialog.EdWidth);
}

} // namespace
} // namespace tarvo
