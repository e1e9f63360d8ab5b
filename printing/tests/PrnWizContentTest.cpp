#include "printing/qt/PrnWizContent.h"

#include "foundation/DStream.h"
#include "foundation/JxDevInf.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "platform/Print.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/testsupport/FakePrinter.h"
#include "printing/PrnWiz_.h"
#include "printing/qt/OLEEd.h"
#include "printing/tests/WidgetTestApp.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cstring>

namespace tarvo {
namespace {

using namespace tarvo::test;

std::string StreamBytes(TEMemoryStream& m) {
    return std::string(reinterpret_cast<const char*>(m.Memory()), size_t(m.BufSize()));
}

void FillStream(TEMemoryStream& m, const std::string& text) {
    m.Clear();
    m.WriteBuffer(text.data(), int32_t(text.size()));
}

// The dark pixels of a picture played at its own size.
int InkOf(const platform::TPictureDevice& p) {
    QImage image(p.PageWidth(), p.PageHeight(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    p.Play(painter, QRectF(0, 0, image.width(), image.height()));
    painter.end();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

class PrnWizContent : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetPrinter(&Printer);
        DevInfCtx().ScreenPPIX = DevInfCtx().ScreenPPIY = 96;
        Wiz = std::make_unique<TPrnWizObj>(nullptr);
        TDeviceParam1 p{};
        p.HSize = 200;
        p.Vsize = 280;
        p.XPixelsPerInchNom = p.YPixelsPerInchNom = 600;
        p.PageWidth = 4724;
        p.PageHeight = 6614;
        Wiz->PrnPa = p;
        Wiz->SetOutPa(p);
        Wiz->SetAvailSpace();
    }
    void TearDown() override {
        Wiz.reset();
        PrintQtCtx().Reset();
        platform::SetPrinter(nullptr);
        DevInfCtx() = {};
    }
    TWidgetTestApp App;
    TFakePrinter Printer{4724, 6614, 600};
    std::unique_ptr<TPrnWizObj> Wiz;
    int Repaints = 0;
    std::function<void()> Repaint = [this] { ++Repaints; };
};

TEST_F(PrnWizContent, AnEmptyTextFieldGetsTheSmallestPicture) {
    TTextPg* field = Wiz->CreateNewTxPage();
    ASSERT_TRUE(field);
    field->ofs = 2;
    RichToPrintCanv(*Wiz, 0, false, Repaint);
    ASSERT_TRUE(field->MFtext);
    EXPECT_EQ(field->MFtext->PageWidth(), 43) << "7 screen pixels at 600 / 96";
    EXPECT_EQ(field->MFtext->PageHeight(), 43);
    EXPECT_DOUBLE_EQ(field->YHeight, 7 * 25.4 / 96 + 4);
    EXPECT_DOUBLE_EQ(field->XWidth, 7 * 25.4 / 96 + 4);
    EXPECT_EQ(Repaints, 1);
}

TEST_F(PrnWizContent, ATextFieldIsSizedToItsText) {
    TTextPg* field = Wiz->CreateNewTxPage();
    FillStream(*field->TextStream, "{\\rtf1\\ansi {\\fs48 Hranice parcely}\\par}");
    RichToPrintCanv(*Wiz, 0, false, {});
    ASSERT_TRUE(field->MFtext);
    EXPECT_GT(field->XWidth, 30) << "24 pt text, 15 letters";
    EXPECT_LT(field->XWidth, 120);
    EXPECT_GT(field->YHeight, 8);
    EXPECT_LT(field->YHeight, 20) << "one line";
    EXPECT_GT(InkOf(*field->MFtext), 500);
    EXPECT_EQ(StreamBytes(*field->TextStream).substr(0, 5), "{\\rtf") << "the stream keeps the text";
}

// A table heading is dropped for a text of its own; a heading with text is rendered over the page's width.
TEST_F(PrnWizContent, HeadingsAreRenderedOverThePage) {
    TLogPg* page = Wiz->CreateNewPage();
    ASSERT_TRUE(page);
    page->SetIsHeading(true);
    page->SetHeadIsTable(true);
    FillStream(*page->Zahlavi, "{\\rtf1 tabulka\\par}");
    RichToPrintCanv(*Wiz, 1, false, Repaint);
    EXPECT_FALSE(page->HeadIsTable());
    EXPECT_EQ(StreamBytes(*page->Zahlavi), "");
    EXPECT_EQ(page->HeadingHeight, 0) << "nothing to measure";

    FillStream(*page->Zapati, "{\\rtf1\\ansi Strana 1\\par}");
    RichToPrintCanv(*Wiz, 2, false, Repaint);
    EXPECT_GT(page->FootingHeight, 2);
    EXPECT_LT(page->FootingHeight, 10);
    ASSERT_TRUE(page->MFzap);
    EXPECT_EQ(page->MFzap->PageWidth(), static_cast<int>(600 * page->XWidth / 25.4));
    EXPECT_GT(InkOf(*page->MFzap), 100);
    EXPECT_DOUBLE_EQ(Wiz->AvailHeight, 6614 * 25.4 / 600 - page->HeadingHeight - page->FootingHeight)
        << "on the paper page";
    EXPECT_EQ(Repaints, 2);
}

TEST_F(PrnWizContent, TheRenderedTextStartsAtTheRectangle) {
    QTextDocument doc;
    doc.setPlainText("Ab");
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderActText(doc, painter, QRect(100, 50, 200, 100), {192, 192});
    painter.end();
    int left = image.width(), top = image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    EXPECT_GE(left, 100);
    EXPECT_LT(left, 106);
    EXPECT_GE(top, 50);
    EXPECT_LT(top, 70);
}

TEST_F(PrnWizContent, APictureGoesIntoTheTextFieldThroughTheObjectDialog) {
    TFLoadOLE dialog;
    PrintQtCtx().LoadOle = &dialog;
    TTextPg* field = Wiz->CreateNewTxPage();
    const platform::TPictureDevice* picture = field->MFtext.get();
    const double width = field->XWidth;
    AddTab(*Wiz, 3, Repaint);
    EXPECT_EQ(field->MFtext.get(), picture) << "other kinds do nothing";
    EXPECT_EQ(field->XWidth, width);
    EXPECT_EQ(StreamBytes(*field->TextStream), "");
    EXPECT_EQ(Repaints, 0);

    // The field's picture, 25.4 x 12.7 mm at 600 dpi, shown twice its size.
    field->MFtext = platform::TPictureDevice::Record(25.4, 12.7, 600, [](platform::TCanvas& c) {
        c.Brush.Color = 0;
        c.FillRect({0, 0, 300, 150});
    });
    field->YHeight = 25.4;
    const TModalAnswer<TFLoadOLE> ok([](TFLoadOLE& d) { d.BtnOK->click(); });
    AddTab(*Wiz, 255, Repaint);
    EXPECT_TRUE(ok.Seen);
    // A metafile's natural size is taken at 95.85 pixels per inch: a scale near 2 gives the height back.
    EXPECT_NEAR(dialog.PrintScale, 2, 0.005);
    EXPECT_NEAR(field->XWidth, 50.8, 0.01);
    EXPECT_NEAR(field->YHeight, 25.4, 0.001);
    EXPECT_EQ(StreamBytes(*field->TextStream), dialog.MF->EmfBytes()) << "the stream holds the picture";
    EXPECT_GT(InkOf(*field->MFtext), 1000);
    EXPECT_EQ(Repaints, 1);
}

} // namespace
} // namespace tarvo
