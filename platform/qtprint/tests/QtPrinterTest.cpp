#include "platform/qtprint/QtPrinter.h"

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Stream.h"
#include "platform/qtprint/PainterCanvas.h" // KeyOut
#include "platform/testsupport/TestFiles.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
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
    // The names of the files in the folder.
    static std::vector<std::string> FileNames(const std::filesystem::path& dir) {
        std::vector<std::string> names;
        for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        return names;
    }
    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    QGuiApplication app{argc, argv};
    // Spools go to a folder of the tests, never into the user's own cache.
    const test::TEnvironmentScope Cache{"XDG_CACHE_HOME", ::testing::TempDir() + "qtprinter_cache"};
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

// The fields of pdfinfo's report ("Pages", "Page size", "Title", ...), their values without blanks around.
std::map<std::string, std::string> PdfInfo(const std::string& pdf) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(test::RunTool("pdfinfo '" + pdf + "'"));
    for (std::string line; std::getline(lines, line);)
        if (const size_t colon = line.find(':'); colon != std::string::npos) {
            const size_t value = line.find_first_not_of(' ', colon + 1);
            fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
        }
    return fields;
}

// A job of vector pages at 600 dpi on an A4 sheet without margins: the pages, the paper and the title as the
// PDF reports them, and a box drawn 10 mm from the printable corner 236 pixels in on each page rendered at
// 600 dpi, on the second page with the painter's brush of the first. A job over takes no page.
TEST_F(QtPrinter, AJobPrintsItsPagesInTheDevicesPixels) {
    for (const char* tool : {"pdfinfo", "pdftoppm"})
        if (test::RunTool(std::string("command -v ") + tool).empty())
            GTEST_SKIP() << "no " << tool;
    const std::string f = ::testing::TempDir() + "qtprinter_job.pdf",
                      page = ::testing::TempDir() + "qtprinter_job";
    auto q = PdfPrinter(f);
    q->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    TQtPrinterDevice d(std::move(q), 600);
    const std::unique_ptr<TPrintJob> job = d.BeginJob("Kartol");
    ASSERT_TRUE(job);
    job->Canvas().Brush = {0x000000, bsSolid};
    job->Canvas().FillRect({236, 236, 472, 472});
    job->Painter().setBrush(Qt::black);
    job->Painter().setPen(Qt::NoPen);
    ASSERT_TRUE(job->NewPage());
    job->Painter().drawRect(236, 236, 236, 236);
    job->Painter().drawText(236, 236, "2");
    ASSERT_TRUE(job->End());
    EXPECT_FALSE(job->NewPage());
    EXPECT_FALSE(job->End());
    const std::map<std::string, std::string> info = PdfInfo(f);
    EXPECT_EQ(info.count("Pages") ? info.at("Pages") : "", "2");
    EXPECT_EQ(info.count("Page size") ? info.at("Page size").substr(0, 13) : "", "595 x 842 pts");
    EXPECT_EQ(info.count("Title") ? info.at("Title") : "", "Kartol");
    for (const char* n : {"1", "2"}) {
        test::RunTool(std::string("pdftoppm -r 600 -gray -singlefile -f ") + n + " -l " + n +
                      " -x 0 -y 0 -W 400 -H 400 '" + f + "' '" + page + "'");
        const QImage image(QString::fromStdString(page + ".pgm"));
        ASSERT_FALSE(image.isNull()) << n;
        const auto firstDark = [&](bool across) {
            for (int i = 0; i < 400; ++i)
                if (qGray(across ? image.pixel(i, 300) : image.pixel(300, i)) < 128)
                    return i;
            return -1;
        };
        EXPECT_NEAR(firstDark(true), 236, 1) << "from the left, page " << n;
        EXPECT_NEAR(firstDark(false), 236, 1) << "from the top, page " << n;
    }
    std::remove(f.c_str());
    std::remove((page + ".pgm").c_str());
}

// A picture the size of an A4 page at 600 dpi (over the image reader's own allocation limit) prints as drawn,
// and the limit is the caller's again after the job.
TEST_F(QtPrinter, APageSizedPicturePrints) {
    if (test::RunTool("command -v pdftoppm").empty())
        GTEST_SKIP() << "no pdftoppm";
    const std::string f = ::testing::TempDir() + "qtprinter_picture.pdf",
                      page = ::testing::TempDir() + "qtprinter_picture";
    auto q = PdfPrinter(f);
    q->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    TQtPrinterDevice d(std::move(q), 600);
    const int limit = QImageReader::allocationLimit();
    const std::unique_ptr<TPrintJob> job = d.BeginJob("Snimek");
    ASSERT_TRUE(job);
    const QSize size(job->Painter().device()->width(), job->Painter().device()->height());
    ASSERT_GT(qint64(size.width()) * size.height() * 4, qint64(limit) * 1024 * 1024);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    job->Painter().drawImage(0, 0, picture);
    ASSERT_TRUE(job->End());
    EXPECT_EQ(QImageReader::allocationLimit(), limit);
    test::RunTool("pdftoppm -r 10 -gray -singlefile '" + f + "' '" + page + "'");
    const QImage image(QString::fromStdString(page + ".pgm"));
    ASSERT_FALSE(image.isNull());
    EXPECT_LT(qGray(image.pixel(image.width() / 2, image.height() / 2)), 64) << "the middle of the page";
    std::remove(f.c_str());
    std::remove((page + ".pgm").c_str());
}

// Nothing of a job reaches the printer before the job ends (a queue of the system would print it even when
// told to abort): its file is not begun while the pages are drawn, and a job aborted or destroyed without
// its end leaves none. A device of page images gives no job.
TEST_F(QtPrinter, AJobLeftUnendedLeavesNoFile) {
    const std::string f = ::testing::TempDir() + "qtprinter_unended.pdf";
    std::remove(f.c_str());
    TQtPrinterDevice d(PdfPrinter(f), 100);
    for (const bool aborted : {true, false}) {
        const std::unique_ptr<TPrintJob> job = d.BeginJob("Kartol");
        ASSERT_TRUE(job);
        job->Painter().drawText(100, 100, "page 1");
        ASSERT_TRUE(job->NewPage());
        EXPECT_FALSE(std::ifstream(f).good()) << "begun before the end";
        if (aborted) {
            job->Abort();
            EXPECT_FALSE(job->NewPage());
            EXPECT_FALSE(job->End());
        }
    }
    EXPECT_FALSE(std::ifstream(f).good());
    TPdfPrintDevice pages(::testing::TempDir() + "qtprinter_pages_only.pdf");
    EXPECT_EQ(pages.BeginJob("Kartol"), nullptr);
}

// A job puts its finished pages and spooled parts aside in a file of the user's cache folder, which is gone
// when the job is over: aborted, it prints nothing; ended, its pages come in their order, a spooled part
// drawn over its page with the painter as it was. The spool grows with each part put aside.
TEST_F(QtPrinter, AJobPutsItsPagesAsideUntilItIsOver) {
    for (const char* tool : {"pdfinfo", "pdftoppm"})
        if (test::RunTool(std::string("command -v ") + tool).empty())
            GTEST_SKIP() << "no " << tool;
    namespace fs = std::filesystem;
    const std::string f = ::testing::TempDir() + "qtprinter_spooled.pdf", page = f + "-page";
    const fs::path cache = fs::path(::testing::TempDir()) / "qtprinter_spool";
    fs::remove_all(cache);
    fs::create_directories(cache);
    std::optional<test::TEnvironmentScope> folder(std::in_place, "XDG_CACHE_HOME", cache.string());
    const auto spooled = [&] {
        const std::vector<int64_t> sizes = test::FilesUnder(cache.string());
        return sizes.empty() ? int64_t(-1) : sizes.front();
    };
    std::remove(f.c_str());
    auto q = PdfPrinter(f);
    q->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    TQtPrinterDevice d(std::move(q), 100);
    for (const bool aborted : {true, false}) {
        const std::unique_ptr<TPrintJob> job = d.BeginJob("Kartol");
        ASSERT_TRUE(job);
        EXPECT_EQ(spooled(), -1) << "nothing put aside yet";
        job->Painter().setBrush(Qt::black);
        job->Painter().setPen(Qt::NoPen);
        job->Painter().drawRect(100, 100, 100, 100);
        ASSERT_TRUE(job->Spool());
        const int64_t first = spooled();
        EXPECT_GT(first, 0) << aborted;
        EXPECT_EQ(test::FilesUnder((cache / "tarvo").string()).size(), 1u) << "the program's cache folder";
        EXPECT_EQ(fs::status(cache / "tarvo").permissions() & fs::perms::all, fs::perms::owner_all);
        job->Painter().drawRect(300, 100, 100, 100); // with the brush set before the spool
        ASSERT_TRUE(job->NewPage());
        EXPECT_GT(spooled(), first) << "the second part put aside";
        job->Painter().drawRect(100, 300, 100, 100);
        if (aborted) {
            job->Abort();
            EXPECT_FALSE(job->Spool());
            EXPECT_FALSE(std::ifstream(f).good()) << "nothing printed";
        } else {
            ASSERT_TRUE(job->End());
        }
        EXPECT_EQ(spooled(), -1) << aborted;
    }
    folder.reset();
    // Dark at the boxes' middles: page 1 the two boxes of its parts, page 2 its own.
    const std::vector<std::vector<bool>> dark = {{true, true, false}, {false, false, true}};
    const QPoint middles[] = {{150, 150}, {350, 150}, {150, 350}};
    for (size_t n = 0; n < dark.size(); ++n) {
        const std::string number = std::to_string(n + 1);
        test::RunTool("pdftoppm -r 100 -gray -singlefile -f " + number + " -l " + number + " '" + f + "' '" +
                      page + "'");
        const QImage image(QString::fromStdString(page + ".pgm"));
        ASSERT_FALSE(image.isNull()) << number;
        for (size_t i = 0; i < dark[n].size(); ++i)
            EXPECT_EQ(qGray(image.pixel(middles[i])) < 128, dark[n][i]) << "page " << number << ", box " << i;
    }
    EXPECT_NE(test::RunTool("pdfinfo '" + f + "'").find("Pages:           2"), std::string::npos);
    std::remove(f.c_str());
    std::remove((page + ".pgm").c_str());
    fs::remove_all(cache);
}

// A bitmap given to a printer's job is put aside as its pixels (the spool grows by all of them, however plain
// they are), one given to the PDF file printer's job drawn at once; either prints 1:1 where the painter stood
// then, inside its clip, its transparent colour leaving the page under it; the drawing goes on with the
// painter as it was.
TEST_F(QtPrinter, ABitmapOfAJobPrintsItsPixelsWhereThePainterStood) {
    if (test::RunTool("command -v pdftoppm").empty())
        GTEST_SKIP() << "no pdftoppm";
    namespace fs = std::filesystem;
    const std::string f = ::testing::TempDir() + "qtprinter_bitmap.pdf", page = f + "-page";
    const fs::path cache = fs::path(::testing::TempDir()) / "qtprinter_bitmap_spool";
    fs::remove_all(cache);
    fs::create_directories(cache);
    const test::TEnvironmentScope folder("XDG_CACHE_HOME", cache.string());
    const auto spooled = [&] {
        const std::vector<int64_t> sizes = test::FilesUnder(cache.string());
        return sizes.empty() ? int64_t(0) : sizes.front();
    };
    // Red, white and blue thirds of 100 pixels each.
    TBitmap bitmap;
    bitmap.SetSize(300, 100);
    bitmap.FillRect({0, 0, 100, 100}, 0x0000FF);
    bitmap.FillRect({200, 0, 300, 100}, 0xFF0000);
    for (const bool spools : {true, false}) {
        SCOPED_TRACE(spools ? "a printer's job" : "the PDF file printer's");
        std::remove(f.c_str());
        auto q = PdfPrinter(f);
        q->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        std::unique_ptr<TQtPrinterDevice> d =
            spools ? std::make_unique<TQtPrinterDevice>(std::move(q), 100)
                   : PdfFilePrinterDevice([&f]() -> std::optional<std::string> { return f; }, 100);
        if (!spools)
            d->QtPrinter().setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        {
            const std::unique_ptr<TPrintJob> job = d->BeginJob("Kartol");
            ASSERT_TRUE(job);
            QPainter& p = job->Painter();
            p.fillRect(0, 0, 400, 400, Qt::black);
            p.translate(10, 20);
            p.setClipRect(0, 0, 250, 1000);
            const int64_t before = spooled();
            ASSERT_TRUE(job->DrawBitmap(50, 50, bitmap, clWhite));
            if (spools) {
                EXPECT_GE(spooled() - before, 300 * 100 * 4) << "its pixels as they are";
            } else {
                EXPECT_EQ(spooled(), 0) << "nothing put aside";
            }
            p.fillRect(0, 200, 50, 50, Qt::green);
            p.fillRect(200, 300, 100, 20, Qt::green); // across the clip's right edge
            ASSERT_TRUE(job->End());
            EXPECT_FALSE(job->DrawBitmap(0, 0, bitmap, std::nullopt)) << "the job is over";
        }
        test::RunTool("pdftoppm -r 100 -singlefile -f 1 -l 1 -x 0 -y 0 -W 400 -H 400 '" + f + "' '" + page +
                      "'");
        const QImage image(QString::fromStdString(page + ".ppm"));
        ASSERT_FALSE(image.isNull());
        struct Case {
            QPoint at;
            QRgb colour;
            const char* what;
        };
        for (const Case& c : {Case{{110, 120}, qRgb(255, 0, 0), "red third at the painter's place"},
                              Case{{65, 75}, qRgb(255, 0, 0), "its first pixels"},
                              Case{{55, 120}, qRgb(0, 0, 0), "left of the painter's place"},
                              Case{{110, 65}, qRgb(0, 0, 0), "above it"},
                              Case{{210, 120}, qRgb(0, 0, 0), "the white third leaves the page under it"},
                              Case{{310, 120}, qRgb(0, 0, 0), "the blue third outside the clip"},
                              Case{{110, 175}, qRgb(0, 0, 0), "below the bitmap"},
                              Case{{55, 265}, qRgb(0, 255, 0), "the painter as it was"},
                              Case{{5, 205}, qRgb(0, 0, 0), "not where an untranslated painter draws"},
                              Case{{240, 330}, qRgb(0, 255, 0), "inside the clip as it was"},
                              Case{{280, 330}, qRgb(0, 0, 0), "the clip as it was"}}) {
            const QRgb px = image.pixel(c.at);
            EXPECT_TRUE(std::abs(qRed(px) - qRed(c.colour)) < 40 &&
                        std::abs(qGreen(px) - qGreen(c.colour)) < 40 &&
                        std::abs(qBlue(px) - qBlue(c.colour)) < 40)
                << c.what << ": " << std::hex << px;
        }
    }
    std::remove(f.c_str());
    std::remove((page + ".ppm").c_str());
    fs::remove_all(cache);
}

// A bitmap's pixels read back short or changed from the spool of a printer's job fail the job, which tells
// the printer to abort.
TEST_F(QtPrinter, ABitmapDamagedInTheSpoolFailsTheJob) {
    namespace fs = std::filesystem;
    const std::string f = ::testing::TempDir() + "qtprinter_damaged.pdf";
    const fs::path cache = fs::path(::testing::TempDir()) / "qtprinter_damaged_spool";
    const test::TEnvironmentScope folder("XDG_CACHE_HOME", cache.string());
    TBitmap bitmap;
    bitmap.SetSize(200, 100);
    bitmap.FillRect({0, 0, 100, 100}, clBlack);
    for (const bool truncated : {true, false}) {
        SCOPED_TRACE(truncated);
        fs::remove_all(cache);
        fs::create_directories(cache);
        std::remove(f.c_str());
        TQtPrinterDevice d(PdfPrinter(f), 100);
        const std::unique_ptr<TPrintJob> job = d.BeginJob("Kartol");
        ASSERT_TRUE(job);
        ASSERT_TRUE(job->DrawBitmap(10, 10, bitmap, std::nullopt));
        // The spool may have no name: it is reached through its descriptor.
        std::vector<fs::path> spool;
        for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
            std::error_code gone;
            if (fs::read_symlink(e.path(), gone).string().rfind(cache.string() + "/", 0) == 0)
                spool.push_back(e.path());
        }
        ASSERT_EQ(spool.size(), 1u);
        const auto size = fs::file_size(spool[0]);
        if (truncated) {
            fs::resize_file(spool[0], size - 4);
        } else {
            std::fstream file(spool[0], std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(std::streamoff(size - 4));
            file.write("\x01\x02\x03\x04", 4);
        }
        EXPECT_FALSE(job->End());
    }
    std::remove(f.c_str());
    fs::remove_all(cache);
}

// The PDF file printer's job draws straight into the file beside the name and puts nothing aside: the cache
// gets no spool while its pages, a spooled part and a bitmap are drawn, and the folder holds just the
// stand-in; the file takes the name when the job ends, and an aborted job leaves nothing. (What it prints:
// ABitmapOfAJobPrintsItsPixelsWhereThePainterStood.)
TEST_F(QtPrinter, APdfFileJobPutsNothingAside) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "qtprinter_direct";
    const fs::path cache = fs::path(::testing::TempDir()) / "qtprinter_direct_cache";
    const std::string f = (dir / "qtprinter_direct.pdf").string();
    const test::TEnvironmentScope folder("XDG_CACHE_HOME", cache.string());
    const auto files = [&dir] { return FileNames(dir); };
    TBitmap bitmap;
    bitmap.SetSize(200, 100);
    for (const bool aborted : {true, false}) {
        SCOPED_TRACE(aborted);
        fs::remove_all(dir);
        fs::remove_all(cache);
        fs::create_directories(dir);
        fs::create_directories(cache);
        const std::unique_ptr<TQtPrinterDevice> d =
            PdfFilePrinterDevice([&f]() -> std::optional<std::string> { return f; }, 100);
        const std::unique_ptr<TPrintJob> job = d->BeginJob("Kartol");
        ASSERT_TRUE(job);
        job->Painter().drawText(100, 100, "page 1");
        ASSERT_TRUE(job->Spool());
        ASSERT_TRUE(job->DrawBitmap(0, 0, bitmap, clWhite));
        ASSERT_TRUE(job->NewPage());
        EXPECT_TRUE(test::FilesUnder(cache.string()).empty()) << "nothing put aside";
        const std::vector<std::string> during = files();
        ASSERT_EQ(during.size(), 1u) << "the stand-in alone";
        EXPECT_NE(during[0], "qtprinter_direct.pdf") << "the name is taken only at the end";
        if (aborted) {
            job->Abort();
            EXPECT_FALSE(job->Spool());
            EXPECT_FALSE(job->End());
            EXPECT_TRUE(files().empty());
        } else {
            ASSERT_TRUE(job->End());
            EXPECT_EQ(files(), std::vector<std::string>{"qtprinter_direct.pdf"});
        }
    }
    fs::remove_all(dir);
    fs::remove_all(cache);
}

// A PDF file cut short as it is written (the file size limit stands for a full disk: the PDF writer does
// not check its writes) fails the job with the file's name; an older file of that name stays byte for byte,
// and nothing is left beside it.
TEST_F(QtPrinter, APdfFileWrittenShortLeavesTheOlderFile) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "qtprinter_short";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string f = (dir / "short.pdf").string();
    std::ofstream(f, std::ios::binary) << "the older file";
    // Pixels that do not compress.
    TBitmap bitmap;
    bitmap.SetSize(400, 400);
    uint32_t x = 12345;
    for (int32_t r = 0; r < 400; ++r) {
        auto* row = reinterpret_cast<uint32_t*>(bitmap.ScanLine(r));
        for (int32_t c = 0; c < 400; ++c)
            row[c] = (x = x * 1103515245u + 12345u) >> 8 | 0xFF000000u;
    }
    const std::unique_ptr<TQtPrinterDevice> d =
        PdfFilePrinterDevice([&f]() -> std::optional<std::string> { return f; }, 100);
    const std::unique_ptr<TPrintJob> job = d->BeginJob("Kartol");
    ASSERT_TRUE(job);
    bool failed = false;
    {
        // The size limit and the ignored signal for the job's end only, also when it raises anything else.
        struct TMalySoubor {
            rlimit Limit{};
            void (*Kept)(int) = std::signal(SIGXFSZ, SIG_IGN);
            bool Set = ::getrlimit(RLIMIT_FSIZE, &Limit) == 0 && [this] {
                const rlimit small{32 * 1024, Limit.rlim_max};
                return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
            }();
            ~TMalySoubor() {
                if (Set)
                    ::setrlimit(RLIMIT_FSIZE, &Limit);
                std::signal(SIGXFSZ, Kept);
            }
        } maly;
        ASSERT_TRUE(maly.Set);
        try {
            job->DrawBitmap(0, 0, bitmap, std::nullopt);
            job->End();
        } catch (const EFCreateError& e) {
            failed = std::string(e.what()).find(f) != std::string::npos;
        } catch (...) {
            ADD_FAILURE() << "another failure";
        }
    }
    EXPECT_TRUE(failed) << "the job fails with the file's name";
    std::ifstream in(f, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the older file");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "nothing beside it";
    fs::remove_all(dir);
}

// KeyOut is the image converted to ARGB32 and then keyed, pixel for pixel: keyed pixels in the first and
// last rows and columns, an RGB32 pixel of another alpha byte, the other formats, and a read-only wrap
// over a padded buffer, whose pixels stay as they were.
TEST_F(QtPrinter, KeyOutIsTheConvertedImageKeyed) {
    const QRgb key = qRgb(255, 255, 255);
    const auto reference = [key](const QImage& source) {
        QImage r = source.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                if ((r.pixel(x, y) & 0xFFFFFFu) == (key & 0xFFFFFFu))
                    r.setPixel(x, y, 0);
        return r;
    };
    QImage rgb(5, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            rgb.setPixel(x, y,
                         ((x == 0 || x == 4) && (y == 0 || y == 3)) || (x == 2 && y == 1)
                             ? key
                             : qRgb(40 * x, 60 * y, 30));
    reinterpret_cast<QRgb*>(rgb.scanLine(2))[1] = 0x12345678; // an alpha byte of its own
    const int stride = 5 * 4 + 12;
    std::vector<uchar> padded(size_t(stride) * 4, 0xAB);
    for (int y = 0; y < 4; ++y)
        std::memcpy(padded.data() + y * stride, rgb.constScanLine(y), 5 * 4);
    const std::vector<uchar> before = padded;
    const QImage wrap(static_cast<const uchar*>(padded.data()), 5, 4, stride, QImage::Format_RGB32);
    const std::pair<const char*, QImage> cases[] = {
        {"RGB32", rgb},
        {"BGR888", rgb.convertToFormat(QImage::Format_BGR888)},
        {"Indexed8", rgb.convertToFormat(QImage::Format_Indexed8)},
        {"premultiplied", rgb.convertToFormat(QImage::Format_ARGB32_Premultiplied)},
        {"a read-only wrap", wrap},
    };
    for (const auto& [name, source] : cases) {
        QImage keyed = source;
        KeyOut(keyed, key);
        EXPECT_EQ(keyed.format(), QImage::Format_ARGB32) << name;
        EXPECT_EQ(keyed, reference(source)) << name;
    }
    EXPECT_EQ(padded, before) << "the wrapped pixels as they were";
}

// A cache folder that cannot be made (a file lies where it would be): the spool goes to the device's
// temporary folder (the program's private one). When that cannot take it either, or there is none, the first
// part to be put aside, by a spool, a new page or the end, raises the reason folder by folder; the job is
// over and nothing is printed.
TEST_F(QtPrinter, AJobThatCannotPutItsPagesAsideSaysWhy) {
    namespace fs = std::filesystem;
    const fs::path file = fs::path(::testing::TempDir()) / "qtprinter_not_a_folder";
    std::ofstream(file) << "x";
    const test::TEnvironmentScope cache("XDG_CACHE_HOME", (file / "cache").string());
    {
        const fs::path tmp = fs::path(::testing::TempDir()) / "qtprinter_spool_tmp";
        fs::create_directories(tmp);
        TQtPrinterDevice d(PdfPrinter(::testing::TempDir() + "qtprinter_fallback.pdf"), 100);
        d.SetTempFolder(tmp.string());
        const std::unique_ptr<TPrintJob> job = d.BeginJob("Kartol");
        ASSERT_TRUE(job);
        job->Painter().drawText(100, 100, "page 1");
        ASSERT_TRUE(job->Spool());
        EXPECT_EQ(test::FilesUnder(tmp.string()).size(), 1u) << "in the temporary folder";
        EXPECT_TRUE(job->End());
        fs::remove_all(tmp);
        std::remove((::testing::TempDir() + "qtprinter_fallback.pdf").c_str());
    }
    const std::string f = ::testing::TempDir() + "qtprinter_unspooled.pdf";
    std::remove(f.c_str());
    struct Case {
        std::string temp; // "" none
        std::string second;
    };
    const std::string unmade = (file / "cache/tarvo").string() + ": ", notFolder = (file / "tmp").string();
    for (const Case& c : {Case{notFolder, notFolder + ": "}, Case{"", "dočasná složka není určena"}}) {
        SCOPED_TRACE(c.second);
        TQtPrinterDevice d(PdfPrinter(f), 100);
        d.SetTempFolder(c.temp);
        const std::vector<std::function<bool(TPrintJob&)>> calls = {[](TPrintJob& j) { return j.Spool(); },
                                                                    [](TPrintJob& j) { return j.NewPage(); },
                                                                    [](TPrintJob& j) { return j.End(); }};
        for (size_t i = 0; i < calls.size(); ++i) {
            SCOPED_TRACE(i);
            const std::unique_ptr<TPrintJob> job = d.BeginJob("Kartol");
            ASSERT_TRUE(job);
            job->Painter().drawText(100, 100, "page 1");
            try {
                calls[i](*job);
                ADD_FAILURE() << "put aside";
            } catch (const EPrintError& e) {
                const std::string why = e.what(), lead = "Dočasný soubor tisku nelze vytvořit: ";
                EXPECT_EQ(why.rfind(lead + unmade, 0), 0u) << why;
                EXPECT_NE(why.find("; " + c.second), std::string::npos) << why;
            }
            EXPECT_FALSE(job->NewPage()) << "the job is over";
            EXPECT_FALSE(job->End());
            EXPECT_FALSE(std::ifstream(f).good());
            EXPECT_TRUE(d.Free());
        }
    }
    fs::remove(file);
}

// A device without a cache folder for its pages (the user has none) nor a temporary folder: the first part
// put aside names both folders as not known, and nothing is printed.
TEST_F(QtPrinter, AJobWithoutAnyFolderForItsPagesSaysNeitherIsKnown) {
    const std::string f = ::testing::TempDir() + "qtprinter_nowhere.pdf";
    std::remove(f.c_str());
    TQtPrinterDevice d(PdfPrinter(f), 100);
    d.SetCacheFolder("");
    const std::unique_ptr<TPrintJob> job = d.BeginJob("Kartol");
    ASSERT_TRUE(job);
    job->Painter().drawText(100, 100, "page 1");
    try {
        job->Spool();
        ADD_FAILURE() << "put aside";
    } catch (const EPrintError& e) {
        EXPECT_STREQ(e.what(), "Dočasný soubor tisku nelze vytvořit: složka mezipaměti není určena; "
                               "dočasná složka není určena");
    }
    EXPECT_FALSE(job->End());
    EXPECT_FALSE(std::ifstream(f).good());
}

// While a job holds the printer, the printer takes no other job nor a document of page images, and a choice
// waits until the job is over; a document of page images holds it too. A job outliving its device is over.
TEST_F(QtPrinter, AJobHoldsThePrinterUntilItIsOver) {
    const std::string f = ::testing::TempDir() + "qtprinter_held.pdf";
    std::remove(f.c_str());
    auto d = std::make_unique<TQtPrinterDevice>(PdfPrinter(f), 100);
    const int32_t width = d->Caps().GetDeviceCaps(HORZRES);
    {
        const std::unique_ptr<TPrintJob> job = d->BeginJob("Kartol");
        ASSERT_TRUE(job);
        EXPECT_EQ(d->BeginJob("Druhý"), nullptr);
        EXPECT_FALSE(d->BeginDoc());
        EXPECT_FALSE(d->Printing());
        EXPECT_FALSE(d->PaintPages(1, [](int32_t, QPainter&) { ADD_FAILURE() << "painted meanwhile"; }));
        EXPECT_TRUE(d->Choose({"", 1, true, ""}));
        EXPECT_EQ(d->Caps().GetDeviceCaps(HORZRES), width) << "not during the job";
        job->Painter().drawText(100, 100, "page 1");
        ASSERT_TRUE(job->End());
    }
    EXPECT_GT(d->Caps().GetDeviceCaps(HORZRES), width) << "landscape once the job is over";
    ASSERT_TRUE(d->BeginDoc());
    EXPECT_EQ(d->BeginJob("Kartol"), nullptr) << "during a document of page images";
    d->EndDoc();
    std::remove(f.c_str());

    const std::unique_ptr<TPrintJob> job = d->BeginJob("Kartol");
    ASSERT_TRUE(job);
    job->Painter().drawText(100, 100, "page 1");
    d.reset();
    job->Painter().drawText(100, 200, "after the device");
    EXPECT_FALSE(job->NewPage());
    EXPECT_FALSE(job->End());
    EXPECT_FALSE(std::ifstream(f).good());

    // The PDF file printer's job outliving its device: over with it, its stand-in gone.
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "qtprinter_held";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string g = (dir / "held.pdf").string();
    auto pdf = PdfFilePrinterDevice([&g]() -> std::optional<std::string> { return g; }, 100);
    const std::unique_ptr<TPrintJob> direct = pdf->BeginJob("Kartol");
    ASSERT_TRUE(direct);
    EXPECT_EQ(pdf->BeginJob("Druhý"), nullptr);
    direct->Painter().drawText(100, 100, "page 1");
    pdf.reset();
    EXPECT_FALSE(direct->NewPage());
    EXPECT_FALSE(direct->End());
    EXPECT_TRUE(fs::is_empty(dir)) << "no file, no stand-in";
    fs::remove_all(dir);
}

// The PDF printer asks for its file at each job and each document of page images: given none, nothing is
// printed and no file made; a name given gets the whole document when the job ends, keeps what it held
// when a job does not end, and no other file is left beside it.
TEST_F(QtPrinter, APdfPrinterAsksForItsFileAtEachJob) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "pdfprinter";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string f = (dir / "plan.pdf").string();
    const auto files = [&dir] { return FileNames(dir); };
    const auto bytes = [&] {
        std::ifstream in(f, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::optional<std::string> answer;
    int asked = 0;
    const std::unique_ptr<TQtPrinterDevice> d = PdfFilePrinterDevice([&] { return ++asked, answer; }, 100);
    EXPECT_EQ(d->BeginJob("Kartol"), nullptr);
    EXPECT_FALSE(d->BeginDoc());
    EXPECT_FALSE(d->Printing());
    EXPECT_FALSE(d->PaintPages(1, [](int32_t, QPainter&) { ADD_FAILURE() << "drawn without a file"; }));
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(files().empty());

    std::ofstream(f, std::ios::binary) << "older file";
    answer = f;
    {
        const std::unique_ptr<TPrintJob> job = d->BeginJob("Kartol");
        ASSERT_TRUE(job);
        job->Painter().drawText(100, 100, "page 1");
    }
    EXPECT_EQ(bytes(), "older file") << "a job not ended";
    EXPECT_EQ(files(), std::vector<std::string>{"plan.pdf"});
    EXPECT_TRUE(d->QtPrinter().outputFileName().isEmpty()) << "no file held after a job not ended";
    {
        const std::unique_ptr<TPrintJob> job = d->BeginJob("Kartol");
        ASSERT_TRUE(job);
        job->Painter().drawText(100, 100, "page 1");
        EXPECT_EQ(d->BeginJob("Druhý"), nullptr) << "asked for no file while a job holds the printer";
        ASSERT_TRUE(job->NewPage());
        ASSERT_TRUE(job->End());
    }
    EXPECT_EQ(bytes().substr(0, 4), "%PDF");
    EXPECT_NE(bytes().find("/Count 2"), std::string::npos);
    EXPECT_EQ(files(), std::vector<std::string>{"plan.pdf"});
    EXPECT_TRUE(d->QtPrinter().outputFileName().isEmpty()) << "no file held after a job";
    ASSERT_TRUE(d->BeginDoc());
    d->Canvas()->Brush = {0x0000FF, bsSolid};
    d->Canvas()->FillRect({10, 10, 100, 100});
    d->EndDoc();
    EXPECT_NE(bytes().find("/Subtype /Image"), std::string::npos) << "the page image";
    EXPECT_EQ(files(), std::vector<std::string>{"plan.pdf"});
    EXPECT_EQ(asked, 6);
    EXPECT_TRUE(d->QtPrinter().outputFileName().isEmpty()) << "no file held after a document of page images";
    EXPECT_EQ(d->QtPrinter().outputFormat(), QPrinter::PdfFormat) << "still no printer of the system";
    fs::remove_all(dir);
}

// A PDF file that cannot be made (its folder missing) or put in place (a folder of its name) raises the
// error with the file's name, for a job and for a document of page images; nothing is left beside it and
// the printer holds no file.
TEST_F(QtPrinter, APdfFileThatCannotBeWrittenSaysWhy) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "pdfprinter_refused";
    fs::remove_all(dir);
    fs::create_directories(dir / "plan.pdf");
    std::string answer;
    const std::unique_ptr<TQtPrinterDevice> d =
        PdfFilePrinterDevice([&] { return std::optional(answer); }, 100);
    const auto refused = [&](const std::function<void()>& print) -> std::string {
        try {
            print();
        } catch (const EFCreateError& e) {
            return e.what();
        }
        return "not refused";
    };
    const auto job = [&] {
        const std::unique_ptr<TPrintJob> j = d->BeginJob("Kartol");
        ASSERT_TRUE(j);
        j->Painter().drawText(100, 100, "page 1");
        j->End();
    };
    const auto pages = [&] {
        ASSERT_TRUE(d->BeginDoc());
        d->EndDoc();
    };
    for (const fs::path& f : {dir / "missing" / "plan.pdf", dir / "plan.pdf"})
        for (const auto& print : {std::function<void()>(job), std::function<void()>(pages)}) {
            answer = f.string();
            const std::string why = refused(print);
            const std::string prefix = "Cannot create file \"" + answer + "\". ";
            EXPECT_EQ(why.rfind(prefix, 0), 0u) << why;
            EXPECT_GT(why.size(), prefix.size()) << "the reason: " << why;
            EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << why;
            EXPECT_TRUE(d->QtPrinter().outputFileName().isEmpty()) << why;
            EXPECT_FALSE(d->Printing());
        }
    fs::remove_all(dir);
}

} // namespace
} // namespace tarvo::platform
