// The statement of the plan dividing parcel 1444 on the outside VFK sample's drawing, previewed and
// printed through the window into a PDF file, read back by pdfinfo, pdftotext and pdftoppm.
#include "geomplan/qt/TvorGP1.h"
#include "geomplan/qt/TvorGP1Vykaz.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/JxDevInf.h" // DevInfCtx
#include "geomplan/DBgrType.h"
#include "geomplan/DGridAtr.h"
#include "geomplan/UGpDataObj.h"
#include "geomplan/tests/GpPrintedRows.h"
#include "geomplan/tests/GpSampleDrawing.h"
#include "platform/Bitmap.h"
#include "platform/Canvas_Qt.h" // ToQFont
#include "platform/qtprint/PictureDevice.h"
#include "platform/qtprint/QtPrinter.h"
#include "platform/testsupport/CanvasRecording.h"
#include "platform/testsupport/TestFiles.h" // RunTool

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QScrollBar>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <regex>

namespace tarvo::test {
namespace {

// The gray pixels of a binary PGM (pdftoppm -gray); empty when it cannot be read.
struct TPgm {
    int W = 0, H = 0;
    std::string Px;
    // A position off the page reads as 255, white, so a probe near the edge finds no ink. The cast
    // matters where char is signed: a light pixel of 200 would come out as -56 and pass for dark.
    int At(int x, int y) const {
        return x >= 0 && y >= 0 && x < W && y < H ? uint8_t(Px[size_t(y * W + x)]) : 255;
    }
};
// Returns an empty TPgm, with W at 0, when the header does not parse, the magic is not P5 or the
// pixels run short. Callers tell failure by W.
TPgm ReadPgm(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxv = 0;
    TPgm p;
    if (!(in >> magic >> p.W >> p.H >> maxv) || magic != "P5")
        return {};
    // Exactly one whitespace byte stands between the maximum value and the pixels. Skipping all
    // whitespace here would also swallow leading pixels whose gray happens to be 10 or 32.
    in.get();
    p.Px.resize(size_t(p.W) * size_t(p.H));
    in.read(p.Px.data(), std::streamsize(p.Px.size()));
    return in ? p : TPgm{};
}

// Logs each call and measures texts in the fonts the program has.
class TMeasuringCanvas : public platform::TRecordingCanvas {
public:
    // Nothing is drawn on this bitmap. It lends its canvas for measuring, so one pixel is enough.
    TMeasuringCanvas() { FBmp.SetSize(1, 1); }
    // The font is copied over on each call, so a text is measured in whatever Font was set last on
    // this canvas. Set Font first, then measure.
    platform::TPoint TextExtent(std::string_view text) override {
        FBmp.Canvas().Font = Font;
        return FBmp.Canvas().TextExtent(text);
    }

private:
    platform::TBitmap FBmp;
};

class TvorGP1TiskTest : public GpSampleTest {
protected:
    // A skip or a fatal failure in a called function ends that function alone, hence the checks
    // after the base SetUp and after Divide1444. NewGpData is set before the window is made and
    // given the drawing. Messages go into Shown, where a test can look at them.
    void SetUp() override {
        GpSampleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Divide1444();
        if (HasFatalFailure())
            return;
        WorkGdsPorts().NewGpData = &NewUGpData;
        W = std::make_unique<TFTvorGP1>();
        W->Message = [this](const std::string& t) { Shown.push_back(t); };
        W->SetGDS(G.get());
    }
    // The window was handed the drawing as a bare pointer, so it is destroyed before the base
    // fixture cleans up.
    void TearDown() override {
        W.reset();
        GpSampleTest::TearDown();
    }
    // Valid once UGpData holds a TUGpDataObj: for any other type the cast yields null, and the
    // result is dereferenced at once. The tests call it after NaVykaz.
    TGpDataObj& Plan() { return *dynamic_cast<TUGpDataObj*>(WorkGdsCtx().UGpData.get())->FAgp; }
    // The graphic map's plan of 1444 walked to its statement page.
    void NaVykaz() {
        // Picks the plan type, then ticks the parcel in the list of the next page. The item is
        // matched by its whole text, with the two leading spaces and the trailing star. The
        // asserts leave this helper but not the test, so each caller checks HasFatalFailure
        // afterwards.
        W->BtnTyp[1]->click();
        W->BtnDalsi->click();
        const QList<QListWidgetItem*> items = W->CheckListKN->findItems("  1444.000 *", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        items[0]->setCheckState(Qt::Checked);
        W->BtnDalsi->click();
        W->BtnDalsi->click();
        ASSERT_EQ(W->Pages->currentIndex(), 3);
    }

    // 100 mm in the screen's pixels.
    static int32_t Fit100Mm() { return int32_t(std::lround(100 * DevInfCtx().ScreenPPIX / 25.4)); }

    std::unique_ptr<TFTvorGP1> W;
    std::vector<std::string> Shown;
};

TEST_F(TvorGP1TiskTest, TheSampleStatementPrintsToAnA4PdfWithItsTextsAndGridLines) {
    // "command -v" prints the tool's path, so empty output means that it is not installed and the
    // test is skipped, not failed.
    for (const char* tool : {"pdftotext", "pdfinfo", "pdftoppm"})
        if (RunTool(std::string("command -v ") + tool).empty())
            GTEST_SKIP() << "no " << tool;
    NaVykaz();
    if (HasFatalFailure())
        return;
    TGpDataObj& gp = Plan();
    ASSERT_EQ(gp.Vykaz.Count(), 4) << "1444 ceasing, 1444/1, 1444/2, the totals";
    // The last row's kind of a taller template row than the first's: its row keeps the first's pitch.
    const int32_t last = gp.Vykaz.Count() - 1;
    // VykazDruh gives the template row that a statement row is drawn from, counted from the first
    // row below the heading. It must not be 0 here: raising template row 0 would change the pitch
    // itself and the check at the end would prove nothing.
    const int32_t kind = gp.VykazDruh(last);
    ASSERT_GT(kind, 0);
    {
        TBunkyGridu& l = *gp.VykazBun;
        TVyskaBunkyRec v = l.GetVyskaBunky(l.HdrRowCount() + kind);
        v.Vyska = uint16_t(v.Vyska + 300);
        l.SetVyskaBunky(l.HdrRowCount() + kind, v);
    }

    const std::string pdf = Root.Path + "/vykaz.pdf";
    auto q = std::make_unique<QPrinter>(QPrinter::HighResolution);
    q->setOutputFormat(QPrinter::PdfFormat);
    q->setOutputFileName(QString::fromStdString(pdf));
    q->setPageSize(QPageSize(QPageSize::A4));
    // The device takes over the QPrinter. The 300 matches the resolution pdftoppm renders at
    // below, so positions computed for the printer can be looked up directly as pixels of the
    // rendered page.
    platform::TQtPrinterDevice prn(std::move(q), 300);
    // The callback returns the address of a local, so prn has to stay alive for as long as the
    // window may print, which here means through the click on BtnTisk.
    W->Tiskarna = [&prn] { return &prn; };

    // The window is not shown in this test, so isVisible would be false for every control.
    // isHidden reports whether the control itself was hidden, which is what switching the tabs
    // changes.
    EXPECT_TRUE(W->BtnTisk->isHidden()) << "the page controls only on the preview";
    EXPECT_EQ(W->ListyVykazu->tabText(0).toStdString(), "Data");
    EXPECT_EQ(W->ListyVykazu->tabText(1).toStdString(), "Náhled");
    W->ListyVykazu->setCurrentIndex(1);
    std::vector<std::string> captions;
    // Gathers the texts of all buttons and labels in the panel around BtnTisk, check boxes
    // included, as they are buttons too. Controls that are hidden themselves are left out, so a
    // caption found below belongs to a control offered on the preview.
    for (const QWidget* c : W->BtnTisk->parentWidget()->findChildren<QWidget*>()) {
        if (c->isHidden())
            continue;
        if (const auto* b = qobject_cast<const QAbstractButton*>(c))
            captions.push_back(b->text().toStdString());
        else if (const auto* l = qobject_cast<const QLabel*>(c))
            captions.push_back(l->text().toStdString());
    }
    for (const char* caption : {"Výkaz", "Popiska", "Stránka", "z 1", "&Tisk"})
        EXPECT_NE(std::find(captions.begin(), captions.end(), caption), captions.end()) << caption;
    EXPECT_FALSE(W->BtnTisk->isHidden());
    EXPECT_TRUE(W->BtnTextyVyhl->isHidden());
    EXPECT_EQ(gp.NumPages, 1);
    EXPECT_EQ(W->LabStranek->text().toStdString(), "z 1");
    EXPECT_EQ(W->SeStranka->maximum(), 1);
    ASSERT_TRUE(gp.MF && !gp.MF->Empty()) << "the preview's page";
    const QImage shown = W->Nahled->grab().toImage();
    // Every second pixel in each direction is sampled, a quarter of the picture, so 200 dark
    // samples stand for roughly 800 dark pixels.
    int dark = 0;
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2)
            dark += qGray(shown.pixel(x, y)) < 100;
    EXPECT_GT(dark, 200) << "the preview shows the page";

    // Remembered before printing, because the same layout tables serve the screen and the printer.
    // A pixel size left at the printer's would show up in the width after the click.
    const int gridColumn = W->GridVykaz->columnWidth(0);
    W->BtnTisk->click();
    EXPECT_TRUE(Shown.empty()) << (Shown.empty() ? "" : Shown[0]);
    EXPECT_EQ(gp.VykazBun->MmToPixW(100), Fit100Mm()) << "the tables are back at the screen's pixels";
    EXPECT_EQ(W->GridVykaz->columnWidth(0), gridColumn);
    const std::string info = RunTool("pdfinfo '" + pdf + "'");
    // The newline in the pattern keeps a count such as 10 or 12 from matching as 1.
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+1\\n"))) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;

    // Every row with all its cells (the part areas after the new areas they repeat), the totals last: the
    // sample's own cells first, so that cells the plan lost cannot pass as printed.
    EXPECT_EQ(StatementRows(gp), Sample1444Rows);
    const std::string text = RunTool("pdftotext -layout '" + pdf + "' -");
    // One entry comes back for each statement row, negative where its cells were not found in the
    // PDF's text.
    const std::vector<int> rows = PrintedRows(TextLines(text), gp);
    for (size_t r = 0; r < rows.size(); ++r)
        EXPECT_GE(rows[r], 0) << "row " << r << " printed with its cells\n" << text;
    EXPECT_NE(text.find("GEOMETRICKÝ PLÁN"), std::string::npos) << "the description block";

    // The grid's column lines at the layout's positions, in the first data row.
    const std::string base = Root.Path + "/strana";
    RunTool("pdftoppm -r 300 -gray -f 1 -l 1 '" + pdf + "' '" + base + "'");
    TPgm page = ReadPgm(base + "-1.pgm");
    ASSERT_GT(page.W, 0) << "pdftoppm's page";
    TBunkyGridu& l = *gp.VykazBun;
    // From here the layout answers in the printer's pixels. This has to come before the margins
    // and cell rectangles are read, or they would be in the screen's pixels and miss the lines on
    // the rendered page.
    gp.SetPixSize(gp.OutPar.XPixelsPerInchNom, gp.OutPar.YPixelsPerInchNom);
    const int32_t x0 = gp.OutPar.OLeft + l.MmToPixW(gp.LeftA4);
    const int32_t y0 = gp.OutPar.OTop + l.MmToPixH(gp.TopA4);
    // Looks at the left edge of a few columns, at half the row's height, where the horizontal
    // lines above and below cannot be mistaken for the column line.
    for (int32_t c : {0, 5, 12, 15, 18}) {
        TCellAtr ca;
        l.GetCellAtr(c, l.HdrRowCount(), ca);
        const int32_t x = x0 + ca.rect.Left;
        const int32_t y = y0 + (ca.rect.Top + ca.rect.Bottom) / 2;
        int32_t ink = 255;
        // The darkest of seven neighbouring pixels counts, so a thin line still passes when
        // rounding puts it up to three pixels aside.
        for (int32_t dx = -3; dx <= 3; ++dx)
            ink = std::min(ink, page.At(x + dx, y));
        EXPECT_LT(ink, 128) << "column " << c << " at " << x << "," << y;
    }
    // The bottom line the last row's kind draws, at the row's place below the first template row.
    TCellAtr first;
    l.GetCellAtr(0, l.HdrRowCount(), first);
    // The distance between two statement rows: the first template row's height plus the thickness
    // of its bottom line.
    const int32_t pitch = first.Linky.Bottom + first.rect.Bottom - first.rect.Top;
    int32_t drawn = 0;
    // Columns whose template cell has no visible bottom line are passed over. The count in drawn
    // makes sure that at least one line was really looked for.
    for (int32_t c = 0; c < 19; ++c) {
        TCellAtr ca;
        l.GetCellAtr(c, l.HdrRowCount() + kind, ca);
        if (!ca.ram.Bottom.Videt || ca.ram.Bottom.Sila == 0)
            continue;
        ++drawn;
        const int32_t x = x0 + (ca.rect.Left + ca.rect.Right) / 2;
        // Rows start at multiples of the first row's pitch, while the line lies below the row's
        // own, raised height. With a first row at 100, a pitch of 20 and last = 3, the row starts
        // at 160 and its line follows one raised height further down.
        const int32_t y =
            y0 + first.rect.Top + last * pitch + (ca.rect.Bottom - ca.rect.Top) + ca.Linky.Bottom;
        int32_t ink = 255;
        for (int32_t dy = -3; dy <= 3; ++dy)
            ink = std::min(ink, page.At(x, y + dy));
        EXPECT_LT(ink, 128) << "kind " << kind << " column " << c << " at " << x << "," << y;
    }
    EXPECT_GT(drawn, 0) << "the last row's kind " << kind << " draws a bottom line";
}

TEST_F(TvorGP1TiskTest, TheGridAndItsHeadingFollowTheLayoutAndTheZoom) {
    NaVykaz();
    if (HasFatalFailure())
        return;
    TBunkyGridu& l = *Plan().VykazBun;
    // Compares the window with the layout at the current zoom. The heading must end where the
    // first data row begins, and a grid row must take in its bottom line as well as its height.
    const auto fits = [&](const char* zoom) {
        TCellAtr first;
        l.GetCellAtr(0, l.HdrRowCount(), first);
        EXPECT_EQ(W->Hlavicka->height(), first.rect.Top) << zoom;
        EXPECT_EQ(W->GridVykaz->rowHeight(0), first.rect.Bottom - first.rect.Top + first.Linky.Bottom)
            << zoom;
        // Each column ends where the layout's next one starts.
        int32_t x = 0;
        for (int32_t c = 0; c < 19; ++c) {
            TCellAtr ca;
            l.GetCellAtr(c, l.HdrRowCount(), ca);
            EXPECT_EQ(x, ca.rect.Left) << zoom << " column " << c;
            // Summing the widths instead of comparing them one by one catches rounding errors that
            // pile up: after column c, x must equal the next column's Left. The last column has no
            // successor, so it is checked against its own right edge plus the line there.
            x += W->GridVykaz->columnWidth(c);
            if (c == 18) {
                EXPECT_EQ(x, ca.rect.Right + ca.Linky.Right) << zoom;
            }
        }
    };
    ASSERT_EQ(W->CbZoom->currentText().toStdString(), "100 %");
    EXPECT_DOUBLE_EQ(Plan().Scale(), 1.0);
    fits("100 %");
    const int width100 = W->GridVykaz->columnWidth(0);
    W->ListyVykazu->setCurrentIndex(1);
    const int sheet100 = W->Nahled->minimumWidth();
    W->CbZoom->setCurrentText("200 %");
    EXPECT_DOUBLE_EQ(Plan().Scale(), 2.0);
    fits("200 %");
    EXPECT_NEAR(W->GridVykaz->columnWidth(0), 2 * width100, 1);
    // Of the minimum width 20 pixels stay the same at every zoom and the rest scales. A width of
    // 620 at 100 % thus becomes 2 * 600 + 20 = 1220 at 200 %.
    EXPECT_NEAR(W->Nahled->minimumWidth() - 20, 2 * (sheet100 - 20), 2) << "the preview's sheet grows";
    // The leading space is part of the item's text. In a combo box that is not editable,
    // setCurrentText changes nothing unless an item matches exactly.
    W->CbZoom->setCurrentText(" 50 %");
    fits(" 50 %");
    W->CbZoom->setCurrentText("100 %");
    W->ListyVykazu->setCurrentIndex(0);

    // The heading carries the layout's captions, and moves with the grid.
    W->resize(500, 600);
    // The window is made narrow, shown and laid out so that the horizontal scroll bar gets a
    // range. Without one, setValue(100) would be clamped back.
    W->show();
    QApplication::processEvents();
    const QImage before = W->Hlavicka->grab().toImage();
    W->GridVykaz->horizontalScrollBar()->setValue(100);
    EXPECT_EQ(W->Hlavicka->HdrPosX, 100);
    const QImage after = W->Hlavicka->grab().toImage();
    int dark = 0, moved = 0;
    // A dark pixel at x = 250 before the scroll should be dark at x = 150 after it. The first 100
    // columns are left out because they have moved off the left edge. A tenth may differ.
    for (int y = 0; y < before.height(); ++y)
        for (int x = 100; x < before.width(); ++x)
            if (qGray(before.pixel(x, y)) < 100) {
                ++dark;
                moved += qGray(after.pixel(x - 100, y)) < 100;
            }
    EXPECT_GT(dark, 300) << "the heading's lines and texts";
    EXPECT_GT(moved, dark * 9 / 10) << "the heading moved left with the grid";
}

// "Dosazuj čísla LV" of the start page puts the old parcel's title deed into its row when the statement is
// built again.
TEST_F(TvorGP1TiskTest, TheTitleDeedsOptionOfTheStartPageReachesTheStatement) {
    NaVykaz();
    if (HasFatalFailure())
        return;
    // VykazBunka takes the column first and the row second, the reverse of the model's index(row,
    // column) used on the grid.
    ASSERT_EQ(Plan().VykazBunka(5, 0), "zaniká");
    EXPECT_EQ(Plan().VykazBunka(14, 0), "");
    W->CbxSpecLV->setChecked(true);
    // The option is set while the statement page is open. Going one page back and forward again is
    // what builds the statement anew with it.
    W->BtnZpet->click();
    W->BtnDalsi->click();
    ASSERT_EQ(W->Pages->currentIndex(), 3);
    EXPECT_EQ(Plan().VykazBunka(14, 0), "319") << "1444's title deed";
}

// The grid's cells are drawn as the layout's template cells: a land kind of two parts as a fraction, digits
// at the right edge, parcel numbers at the left.
TEST_F(TvorGP1TiskTest, TheGridsCellsTakeTheLayoutsPlacement) {
    NaVykaz();
    if (HasFatalFailure())
        return;
    QAbstractItemModel& m = *W->GridVykaz->model();
    ASSERT_TRUE(m.setData(m.index(1, 4), QString::fromUtf8("orná\\půda")));
    // Paints one cell through the grid's own delegate into an image of the cell's size. The result
    // thus does not depend on scrolling, on the selection or on the window being shown.
    const auto cell = [&](int row, int col) {
        QStyleOptionViewItem o;
        o.initFrom(W->GridVykaz);
        o.rect = QRect(0, 0, W->GridVykaz->columnWidth(col), W->GridVykaz->rowHeight(row));
        o.palette.setColor(QPalette::Button, Qt::white); // the column borders out of the way
        QImage img(o.rect.size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        W->GridVykaz->itemDelegate()->paint(&p, o, m.index(row, col));
        return img;
    };
    // The smallest rectangle around all dark pixels, null for a blank cell, since uniting a null
    // rectangle with another gives the other.
    const auto ink = [](const QImage& img) {
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QImage kind = cell(1, 4);
    const QRect k = ink(kind);
    ASSERT_FALSE(k.isNull());
    int longest = 0; // the fraction's line across the cell's middle
    // Finds the longest unbroken horizontal run of dark pixels. Dark, dark, light, dark counts 1,
    // 2, 0, 1 and leaves 2. Strokes of letters are short, so a run over a third of the cell has to
    // be the fraction's line.
    for (int y = k.top(); y <= k.bottom(); ++y) {
        int run = 0;
        for (int x = 0; x < kind.width(); ++x)
            longest = std::max(longest, run = qGray(kind.pixel(x, y)) < 128 ? run + 1 : 0);
    }
    EXPECT_GT(longest, kind.width() / 3) << "a fraction line";
    EXPECT_LT(k.top(), kind.height() / 2 - 2) << "a part above the middle";
    EXPECT_GT(k.bottom(), kind.height() / 2 + 2) << "a part below it";
    const QRect digits = ink(cell(1, 17)), number = ink(cell(1, 5));
    const int w17 = W->GridVykaz->columnWidth(17), w5 = W->GridVykaz->columnWidth(5);
    EXPECT_GT(digits.right(), w17 - 8) << "digits at the right edge";
    EXPECT_LT(number.left(), 6) << "a parcel number at the left";
    EXPECT_LT(number.right(), w5 - 6);

    // The digits in the font of the layout's template cell at the zoom: as high as its glyphs, twice so at
    // "200 %", where the grid's own font would keep its size. The new area's column has no line below it.
    TBunkyGridu& l = *Plan().VykazBun;
    const TDataBunky* d = l.MemCell().Data(l.MemCell().Cell(8, l.HdrRowCount() + Plan().VykazDruh(1)));
    ASSERT_TRUE(d);
    const QString text = m.index(1, 8).data().toString();
    const auto glyphs = [&] {
        // Pixels per point, as 25.4 / 72 is a point in millimetres. At 3.78 pixels per millimetre,
        // k is about 1.33. The height is corrected by the ratio of the layout's vertical and
        // horizontal coefficients.
        const double k = l.PixPerMw() * 25.4 / 72;
        const QFont f =
            platform::ToQFont(l.CreateMujFont(l.AF, d->F.Dsc, k, k * l.GetVKoefH() / l.GetVKoefW()));
        return QFontMetrics(f).tightBoundingRect(text).height();
    };
    // Kept as a number, because glyphs reads the layout's scale anew on each call and returns the
    // larger height once the zoom has changed.
    const int at100 = glyphs();
    EXPECT_NEAR(ink(cell(1, 8)).height(), at100, 1) << text.toStdString();
    W->CbZoom->setCurrentText("200 %");
    EXPECT_GT(glyphs(), at100 * 3 / 2);
    EXPECT_NEAR(ink(cell(1, 8)).height(), glyphs(), 1);
    EXPECT_NEAR(glyphs(), 2 * at100, 2);
}

// A text wider than its cell runs into its neighbours' digits or is cut, on the page and in its preview.
TEST_F(TvorGP1TiskTest, EveryTextOfThePageFitsTheCellItIsClippedTo) {
    NaVykaz();
    if (HasFatalFailure())
        return;
    TGpDataObj& gp = Plan();
    // Fills the description block with texts of realistic length, so that its cells are put to the
    // test and not left empty.
    gp.GP.cGP.Assign("1234-567/2026");
    gp.GP.okres.Assign("Jihlava");
    gp.GP.KU.Assign("Jáma");
    gp.GP.DatOver.Assign("31.12.2026");
    gp.GP.CjOver.Assign("1234/2026");
    // Both a screen's and a printer's resolution are tried, because fonts and cells round to whole
    // pixels differently and a text may fit at one and not at the other.
    for (const double ppi : {96.0, 300.0}) {
        gp.SetPixSize(ppi, ppi);
        TMeasuringCanvas c;
        gp.TiskVykaz0(0, 0, 0, gp.Vykaz.Count(), c);
        gp.DrawPopis(0, 0, c);
        int32_t cells = 0;
        for (const platform::TCanvasCall* t : c.Of(platform::TCanvasOp::TextOut)) {
            if (!t->Clip || t->Text.empty())
                continue; // the free lines run across the page
            ++cells;
            // After the drawing, the canvas still holds the last font used. Each text has to be
            // measured in the font it was recorded with.
            c.Font = t->Font;
            const platform::TPoint e = c.TextExtent(t->Text);
            const platform::TRect& clip = *t->Clip;
            EXPECT_TRUE(t->Rect.Left >= clip.Left && t->Rect.Left + e.X <= clip.Right &&
                        t->Rect.Top >= clip.Top && t->Rect.Top + e.Y <= clip.Bottom)
                << "'" << t->Text << "' at " << ppi << " ppi: " << t->Rect.Left << ".." << t->Rect.Left + e.X
                << " x " << t->Rect.Top << ".." << t->Rect.Top + e.Y << " in " << clip.Left << ".."
                << clip.Right << " x " << clip.Top << ".." << clip.Bottom;
        }
        EXPECT_GT(cells, 40) << "the headings, the rows' digits and the description block";
    }
}

TEST_F(TvorGP1TiskTest, OnlyTheDescriptionBlockGivesOnePageWithTheBlockAtItsFoot) {
    NaVykaz();
    if (HasFatalFailure())
        return;
    W->ListyVykazu->setCurrentIndex(1);
    W->CbxVykaz->setChecked(false);
    TGpDataObj& gp = Plan();
    EXPECT_FALSE(gp.TiskVykaz);
    EXPECT_EQ(gp.NumPages, 1);
    ASSERT_TRUE(gp.MF && !gp.MF->Empty());
    // The size has A4's proportions, 210 by 297 mm at two pixels per millimetre.
    const QImage img = QImage::fromData(QByteArray::fromStdString(gp.MF->PngBytes(420, 594)));
    ASSERT_FALSE(img.isNull());
    // The image height stands for "nothing found yet". The outer loop runs until the first row
    // with any painted pixel, and an unpainted one is told by its zero alpha, not by its colour.
    int top = img.height();
    for (int y = 0; y < img.height() && top == img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0) {
                top = y;
                break;
            }
    // Scales the block's top from page units to image rows. A block taking a quarter of the page
    // would begin at 0.75 * 594, about row 445.
    const double blockTop = (gp.OutPar.Vsize - gp.PopisHeight()) / gp.OutPar.Vsize * img.height();
    EXPECT_NEAR(top, blockTop, 4) << "nothing above the block at the page's foot";

    // With the statement and the description block both switched off, no page is left and the
    // print button must go dead.
    W->CbxPopiska->setChecked(false);
    EXPECT_EQ(gp.NumPages, 0);
    EXPECT_FALSE(W->BtnTisk->isEnabled()) << "nothing to print";
}

} // namespace
} // namespace tarvo::test
