#include "platform/qtprint/QtPrinter.h"

#include "platform/Bitmap.h"
#include "platform/Canvas.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarvo::platform {
namespace {

class QtPrinter : public ::testing::Test {
protected:
    // The printer's PDF output into the file, A4.
    static std::unique_ptr<QPrinter> PdfPrinter(const std::string& f) {
        auto q = std::make_unique<QPrinter>();
        q->setOutputFormat(QPrinter::PdfFormat);
        q->setOutputFileName(QString::fromStdString(f));
        q->setPageSize(QPageSize(QPageSize::A4));
        return q;
    }
    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    QGuiApplication app{argc, argv};
};

// A choice of the printer set-up reconfigures the same device: its page is measured again, the PDF file kept.
TEST_F(QtPrinter, AChoiceReconfiguresTheSameDevice) {
    const std::string f = ::testing::TempDir() + "choice.pdf";
    TQtPrinterDevice d(PdfPrinter(f), 100);
    const int32_t width = d.Caps().GetDeviceCaps(HORZRES), height = d.Caps().GetDeviceCaps(VERTRES);
    d.Choose({"", 2, true, ""});
    EXPECT_EQ(d.Caps().GetDeviceCaps(HORZRES), height) << "landscape";
    EXPECT_EQ(d.Caps().GetDeviceCaps(VERTRES), width);
    EXPECT_EQ(d.Caps().GetDeviceCaps(LOGPIXELSY), 100);
    EXPECT_EQ(d.QtPrinter().copyCount(), 2);
    EXPECT_EQ(d.QtPrinter().outputFileName().toStdString(), f);
    d.Choose({"", 1, false, "A3"});
    EXPECT_NEAR(d.Caps().GetDeviceCaps(PHYSICALWIDTH), 297 / 25.4 * 100, 2);

    // A system printer that is gone: refused, and the printer stays one of the system (never a PDF without a
    // file).
    QPrinter system;
    system.setOutputFormat(QPrinter::NativeFormat);
    EXPECT_FALSE(SetUpPrinter(system, {"Gone printer", 1, false, ""}, true));
    EXPECT_NE(system.printerName(), QString("Gone printer"));
    EXPECT_TRUE(SetUpPrinter(system, {"", 1, true, ""}, true)) << "the default one";
}

// The printer's PDF output stands in for a printer: the page is measured and printed like one.
TEST_F(QtPrinter, APageOfThePrinterIsMeasuredAndPrinted) {
    const std::string f = ::testing::TempDir() + "qtprinter.pdf";
    auto q = PdfPrinter(f);
    q->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    TQtPrinterDevice d(std::move(q), 100);
    const TDeviceCaps& c = d.Caps();
    EXPECT_EQ(c.GetDeviceCaps(LOGPIXELSX), 100);
    EXPECT_NEAR(c.GetDeviceCaps(HORZRES), 190 / 25.4 * 100, 2);
    EXPECT_NEAR(c.GetDeviceCaps(PHYSICALWIDTH), 210 / 25.4 * 100, 2);
    EXPECT_NEAR(c.GetDeviceCaps(PHYSICALOFFSETX), 10 / 25.4 * 100, 2);
    EXPECT_EQ(c.GetDeviceCaps(NUMCOLORS), -1);
    ASSERT_TRUE(d.BeginDoc());
    ASSERT_TRUE(d.Printing());
    d.Canvas()->Brush = {0x0000FF, bsSolid};
    d.Canvas()->FillRect({10, 10, 100, 100});
    d.EndDoc();
    EXPECT_FALSE(d.Printing());
    std::ifstream in(f, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "%PDF");
    std::remove(f.c_str());
}

// Pages painted as vectors: one job, a page each, the text kept as text.
TEST_F(QtPrinter, PagesPaintedAsVectorsMakeOneDocument) {
    const std::string f = ::testing::TempDir() + "qtprinter_pages.pdf";
    auto q = PdfPrinter(f);
    TQtPrinterDevice d(std::move(q), 100);
    std::vector<int32_t> painted;
    ASSERT_TRUE(d.PaintPages(2, [&](int32_t i, QPainter& p) {
        painted.push_back(i);
        p.drawText(100, 100, QString("page %1").arg(i));
    }));
    EXPECT_EQ(painted, (std::vector<int32_t>{0, 1}));
    std::ifstream in(f, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos) << "no page image";
    std::remove(f.c_str());
}

// A page that fails aborts the job: nothing of it is printed.
TEST_F(QtPrinter, AJobWhosePageFailsIsAborted) {
    const std::string f = ::testing::TempDir() + "qtprinter_aborted.pdf";
    std::remove(f.c_str());
    auto q = PdfPrinter(f);
    TQtPrinterDevice d(std::move(q), 100);
    EXPECT_THROW(d.PaintPages(3,
                              [](int32_t i, QPainter& p) {
                                  if (i == 1)
                                      throw EPrintError("page 2");
                                  p.drawText(100, 100, "page 1");
                              }),
                 EPrintError);
    EXPECT_FALSE(std::ifstream(f).good()) << "no document of the first page";
}

} // namespace
} // namespace tarvo::platform
