// The statement of the plan dividing parcel 1444 on the outside VFK sample's drawing, previewed and
// printed through the window into a PDF file, read back by pdfinfo, pdftotext and pdftoppm.
#include "geomplan/qt/TvorGP1.h"
#include "geomplan/qt/TvorGP1Vykaz.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "geomplan/DBgrType.h"
#include "geomplan/DGridAtr.h"
#include "geomplan/UGpDataObj.h"
#include "geomplan/tests/GpSampleDrawing.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/qtprint/QtPrinter.h"
#include "platform/testsupport/TestFiles.h" // RunTool

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace tarvo::test {
namespace {

// The gray pixels of a binary PGM (pdftoppm -gray); empty when it cannot be read.
struct TPgm {
    int W = 0, H = 0;
    std::string Px;
    int At(int x, int y) const {
        return x >= 0 && y >= 0 && x < W && y < H ? uint8_t(Px[size_t(y * W + x)]) : 255;
    }
};
TPgm ReadPgm(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxv = 0;
    TPgm p;
    if (!(in >> magic >> p.W >> p.H >> maxv) || magic != "P5")
        return {};
    in.get();
    p.Px.resize(size_t(p.W) * size_t(p.H));
    in.read(p.Px.data(), std::streamsize(p.Px.size()));
    return in ? p : TPgm{};
}

class TvorGP1TiskTest : public GpSampleTest {
protected:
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
    void TearDown() override {
        W.reset();
        GpSampleTest::TearDown();
    }
    TGpDataObj& Plan() { return *dynamic_cast<TUGpDataObj*>(WorkGdsCtx().UGpData.get())->FAgp; }
    // The graphic map's plan of 1444 walked to its statement page.
    void NaVykaz() {
        W->BtnTyp[1]->click();
        W->BtnDalsi->click();
        const QList<QListWidgetItem*> items = W->CheckListKN->findItems("  1444.000 *", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        items[0]->setCheckState(Qt::Checked);
        W->BtnDalsi->click();
        W->BtnDalsi->click();
        ASSERT_EQ(W->Pages->currentIndex(), 3);
    }

    std::unique_ptr<TFTvorGP1> W;
    std::vector<std::string> Shown;
};

TEST_F(TvorGP1TiskTest, TheSampleStatementPrintsToAnA4PdfWithItsTextsAndGridLines) {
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
    platform::TQtPrinterDevice prn(std::move(q), 300);
    W->Tiskarna = [&prn] { return &prn; };

    EXPECT_TRUE(W->BtnTisk->isHidden()) << "the page controls only on the preview";
    W->ListyVykazu->setCurrentIndex(1);
    EXPECT_FALSE(W->BtnTisk->isHidden());
    EXPECT_TRUE(W->BtnTextyVyhl->isHidden());
    EXPECT_EQ(gp.NumPages, 1);
    EXPECT_EQ(W->LabStranek->text().toStdString(), "z 1");
    EXPECT_EQ(W->SeStranka->maximum(), 1);
    ASSERT_TRUE(gp.MF && !gp.MF->Empty()) << "the preview's page";
    const QImage shown = W->Nahled->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2)
            dark += qGray(shown.pixel(x, y)) < 100;
    EXPECT_GT(dark, 200) << "the preview shows the page";

    W->BtnTisk->click();
    EXPECT_TRUE(Shown.empty()) << (Shown.empty() ? "" : Shown[0]);
    const std::string info = RunTool("pdfinfo '" + pdf + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+1\\n"))) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;

    const std::string text = RunTool("pdftotext -layout '" + pdf + "' -");
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
    }
    const auto lineWith = [&](const std::string& what) {
        for (const std::string& l : lines)
            if (l.find(what) != std::string::npos)
                return l;
        return std::string();
    };
    const std::string zanika = lineWith("zaniká");
    EXPECT_NE(zanika.find("1444"), std::string::npos) << text;
    for (const auto& [row, number] : {std::pair<int32_t, std::string>{1, "1444/1"}, {2, "1444/2"}}) {
        const std::string l = lineWith(number);
        ASSERT_FALSE(l.empty()) << number << "\n" << text;
        size_t at = l.find(number);
        for (int32_t c : {15, 16, 17}) {
            const std::string cell = gp.VykazBunka(c, row);
            if (cell.empty())
                continue;
            const size_t f = l.find(cell, at);
            EXPECT_NE(f, std::string::npos) << number << " column " << c << " '" << cell << "' in " << l;
            at = f == std::string::npos ? at : f + cell.size();
        }
    }
    EXPECT_NE(text.find("GEOMETRICKÝ PLÁN"), std::string::npos) << "the description block";

    // The grid's column lines at the layout's positions, in the first data row.
    const std::string base = Root.Path + "/strana";
    RunTool("pdftoppm -r 300 -gray -f 1 -l 1 '" + pdf + "' '" + base + "'");
    TPgm page = ReadPgm(base + "-1.pgm");
    ASSERT_GT(page.W, 0) << "pdftoppm's page";
    TBunkyGridu& l = *gp.VykazBun;
    const int32_t x0 = gp.OutPar.OLeft + l.MmToPixW(gp.LeftA4);
    const int32_t y0 = gp.OutPar.OTop + l.MmToPixH(gp.TopA4);
    for (int32_t c : {0, 5, 12, 15, 18}) {
        TCellAtr ca;
        l.GetCellAtr(c, l.HdrRowCount(), ca);
        const int32_t x = x0 + ca.rect.Left;
        const int32_t y = y0 + (ca.rect.Top + ca.rect.Bottom) / 2;
        int32_t ink = 255;
        for (int32_t dx = -3; dx <= 3; ++dx)
            ink = std::min(ink, page.At(x + dx, y));
        EXPECT_LT(ink, 128) << "column " << c << " at " << x << "," << y;
    }
    // The bottom line the last row's kind draws, at the row's place below the first template row.
    TCellAtr first;
    l.GetCellAtr(0, l.HdrRowCount(), first);
    const int32_t pitch = first.Linky.Bottom + first.rect.Bottom - first.rect.Top;
    int32_t drawn = 0;
    for (int32_t c = 0; c < 19; ++c) {
        TCellAtr ca;
        l.GetCellAtr(c, l.HdrRowCount() + kind, ca);
        if (!ca.ram.Bottom.Videt || ca.ram.Bottom.Sila == 0)
            continue;
        ++drawn;
        const int32_t x = x0 + (ca.rect.Left + ca.rect.Right) / 2;
        const int32_t y =
            y0 + first.rect.Top + last * pitch + (ca.rect.Bottom - ca.rect.Top) + ca.Linky.Bottom;
        int32_t ink = 255;
        for (int32_t dy = -3; dy <= 3; ++dy)
            ink = std::min(ink, page.At(x, y + dy));
        EXPECT_LT(ink, 128) << "kind " << kind << " column " << c << " at " << x << "," << y;
    }
    EXPECT_GT(drawn, 0) << "the last row's kind " << kind << " draws a bottom line";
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
    const QImage img = QImage::fromData(QByteArray::fromStdString(gp.MF->PngBytes(420, 594)));
    ASSERT_FALSE(img.isNull());
    int top = img.height();
    for (int y = 0; y < img.height() && top == img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0) {
                top = y;
                break;
            }
    const double blockTop = (gp.OutPar.Vsize - gp.PopisHeight()) / gp.OutPar.Vsize * img.height();
    EXPECT_NEAR(top, blockTop, 4) << "nothing above the block at the page's foot";

    W->CbxPopiska->setChecked(false);
    EXPECT_EQ(gp.NumPages, 0);
    EXPECT_FALSE(W->BtnTisk->isEnabled()) << "nothing to print";
}

} // namespace
} // namespace tarvo::test
