/*
 * Checks the print grid from its template to the drawn picture. A TProfGrid is stored as a
 * settings text, deflated behind a fixed header in a ZXL file, or is imported from a workbook
 * sheet. TFPrintProGrid loads either kind, collects the cells whose text begins with !$ as macros
 * and fills them by key. PrintToEMF then records a range of cells as a picture, which the tests
 * play onto a white image to count its dark pixels. The helpers build ZXL bytes by hand, so
 * headers and data can be made wrong on purpose.
 */
#include "printing/EmfProGrid.h"

#include "foundation/DStream.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Bitmap.h"
#include "platform/ImageFile.h"
#include "platform/Print.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/testsupport/FakePrinter.h"
#include "platform/xlsx/Xlsx.h"
#include "platform/xlsx/XlsxFormat.h"
#include "platform/testsupport/TestFiles.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <zlib.h>

#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::TTestDir;

// Compresses the text with zlib. compressBound gives the largest size the result can have,
// compress2 sets len to the real one, and the resize cuts off the unused rest. Level 1 is the
// fastest, which counts for the texts near MaxZxlText.
std::string Deflated(const std::string& text) {
    uLongf len = compressBound(uLong(text.size()));
    std::string z(len, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(text.data()),
              uLong(text.size()), 1);
    z.resize(len);
    return z;
}

// A ZXL file of a signature field, the compressed length written in its header and the data.
std::string Zxl(const std::string& signature, int32_t n, const std::string& data) {
    // The header starts as zeros; the signature goes to offset 0, cut to 12 bytes, and the length
    // to offset 16 as four bytes. n is passed apart from data so that a test can write a length
    // that does not match.
    std::string h(ZxlHeaderSize, '\0');
    std::memcpy(h.data(), signature.data(), std::min<size_t>(signature.size(), 12));
    std::memcpy(h.data() + 16, &n, 4);
    return h + data;
}

// A ZXL file of a settings text.
std::string Packed(const std::string& text) {
    const std::string z = Deflated(text);
    return Zxl("PRGRID_JX", int32_t(z.size()), z);
}

// Saves the grid to a stream in memory and copies the bytes out, because the stream and its buffer
// end with this function.
std::string ZxlOf(const TProfGrid& g) {
    TEMemoryStream m("", fmCreate);
    SaveGridToZxlStream(g, m);
    return std::string(reinterpret_cast<const char*>(m.Memory()), size_t(m.Size()));
}

// Writing leaves the position at the end, so the stream is rewound before the load; without that
// the loader would find nothing to read.
bool LoadBytes(TProfGrid& g, const std::string& bytes) {
    TEMemoryStream m("", fmCreate);
    m.WriteBuffer(bytes.data(), int32_t(bytes.size()));
    m.SetPosition(0);
    return LoadGridFromZxlStream(g, m);
}

// A template: a framed bold cell, a macro at the first template cell, a macro merged over two columns
// and three rows, a text merged away under it and a macro for a picture.
TProfGrid Template(bool headers) {
    TProfGrid g;
    g.Headers = headers;
    g.SetSize(6, 7);
    // With headers, column 0 and row 0 are taken by them and the template begins at cell 1;1,
    // otherwise at 0;0. h shifts the cells below to match.
    const int32_t h = headers ? 1 : 0;
    // The uneven sizes make the sums easy to recognise: the merged block is 100 + 37 = 137 pixels
    // wide and 11 + 12 + 13 = 36 high.
    g.SetColWidth(h + 1, 100);
    g.SetColWidth(h + 2, 37);
    g.SetRowHeight(h + 2, 11);
    g.SetRowHeight(h + 3, 12);
    g.SetRowHeight(h + 4, 13);
    g.CellAt(h, h).Value = "!$Pro1";
    TGridCell& framed = g.CellAt(h + 1, h);
    // A line break and a backslash would spoil a line-based settings text if they were written as
    // they are.
    framed.Value = "pevný\ntext\\";
    framed.Bold = true;
    framed.Fill = 0xFFFF00;
    framed.Align = TGridAlign::Right;
    framed.Left = framed.Bottom = {2, 0x0000FF};
    // The area is first column, first row, columns and rows, so this one covers columns h + 1 to h
    // + 2 and rows h + 2 to h + 4.
    g.Merge({h + 1, h + 2, 2, 3});
    g.CellAt(h + 1, h + 2).Value = "!$blok_1";
    // This cell lies under the merged block, so a load must not count its macro.
    g.CellAt(h + 2, h + 3).Value = "!$skryty";
    g.CellAt(h, h + 5).Value = "!$obr";
    g.PrintMargins = {0.25, 0.5, 0.75, 1};
    return g;
}

// Gives each test its own temporary folder and the Qt application that fonts and painting need.
class EmfProGridTest : public ::testing::Test {
protected:
    // Fake printers are local to a test, so the global pointer is cleared even when an assertion
    // ends the test early.
    void TearDown() override { platform::SetPrinter(nullptr); }
    // QGuiApplication keeps using argc and argv, so they are declared before app: members are
    // built in this order and destroyed in reverse.
    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    QGuiApplication app{argc, argv};
    TTestDir Dir;
};

TEST_F(EmfProGridTest, TheSettingsTextKeepsTheTemplateThroughAZxlFile) {
    TProfGrid g = Template(true);
    // The name holds a real line break and also a backslash followed by the letter n; the two must
    // not be confused on the way back.
    g.FontName = "Arial\r\nX\\n";
    g.CellAt(2, 1).FontName = "Times\nNew";
    TProfGrid back;
    // Set to the opposite of the saved grid, so the true checked below can only come from the
    // file.
    back.Headers = false;
    ASSERT_TRUE(LoadBytes(back, ZxlOf(g)));
    EXPECT_EQ(back.SaveToIniStrings(), g.SaveToIniStrings());
    EXPECT_TRUE(back.Headers);
    // Asked for a cell inside the block, Span answers with the whole area: column 2, row 3, 2
    // columns and 3 rows.
    EXPECT_EQ(back.Span(3, 4), (TGridArea{2, 3, 2, 3}));
    EXPECT_EQ(back.Cell(2, 1)->Value, "pevný\ntext\\");
    EXPECT_EQ(back.Cell(2, 1)->Left, (TGridLine{2, 0x0000FF}));
    EXPECT_EQ(back.Cell(2, 1)->Fill, 0xFFFF00);
    EXPECT_EQ(back.PrintMargins.Left, 0.25);
    EXPECT_EQ(back.PrintMargins.Bottom, 1);
    EXPECT_EQ(back.FontName, "Arial\r\nX\\n") << "line breaks in font names";
    EXPECT_EQ(back.Cell(2, 1)->FontName, "Times\nNew");
}

// A workbook's "nan" size or margin takes the default and a font name with a line break stays one line,
// so that the settings text made of the sheet reads back.
TEST_F(EmfProGridTest, AWorkbookSheetOfOddNumbersAndNamesGivesASettingsTextThatReadsBack) {
    platform::TXlsxBook book;
    platform::TXlsxFormat f = book.CellFormat(1, 1, 1);
    platform::SetFontSize(f, std::numeric_limits<double>::quiet_NaN());
    platform::SetFontName(f, "Ari\r\nal");
    book.SetCellFormat(1, 1, 1, f);
    book.SetText(1, 1, 1, "x");
    platform::TXlsxPageSetup page = book.PageSetup(1);
    page.Left = std::numeric_limits<double>::quiet_NaN();
    book.SetPageSetup(1, page);
    TProfGrid g;
    g.ImportFromExcel(book, 1);
    ASSERT_NE(g.Cell(1, 1), nullptr);
    EXPECT_EQ(g.Cell(1, 1)->FontSize, 0);
    EXPECT_EQ(g.Cell(1, 1)->FontName, "Ari\r\nal");
    EXPECT_EQ(g.PrintMargins.Left, 0);
    // Only the unusable margin is replaced; the right one keeps the value of the workbook's page
    // setup.
    EXPECT_EQ(g.PrintMargins.Right, 0.7);
    TProfGrid back;
    ASSERT_TRUE(back.LoadFromIniStrings(g.SaveToIniStrings()));
    EXPECT_EQ(back.SaveToIniStrings(), g.SaveToIniStrings());
}

// A text past the grid's limits, also one that is short once compressed.
std::string Repeated(const std::string& head, const std::string& line, size_t n) {
    std::string t = head;
    for (size_t i = 0; i < n; ++i)
        t += line;
    return t;
}

// What the reader refuses leaves the grid as it was.
TEST_F(EmfProGridTest, RefusedHeadersAndTextsLeaveTheGridUnchanged) {
    // A valid compressed text, so in the cases that use it only the header can be the reason for
    // the refusal.
    const std::string good = Deflated("[Grid]\r\nSize=2;2\r\n");
    // Indexes are 0-based, so with Size=2;2 a cell in column 2 is already outside, and the merge
    // 1;0;2;1 would reach columns 1 and 2. One width for two columns is refused too, as is a width
    // list whose sum is too large.
    const std::pair<std::string, std::string> cases[] = {
        {"N = 0", Zxl("PRGRID_JX", 0, good)},
        {"a character before the signature", Zxl("XPRGRID_JX", int32_t(good.size()), good)},
        {"N past the file", Zxl("PRGRID_JX", int32_t(good.size()) + 1, good)},
        {"N negative", Zxl("PRGRID_JX", -1, good)},
        {"a short header", std::string("PRGRID_JX", 9)},
        {"an empty text", Packed("")},
        {"no grid size", Packed("[Grid]\nSize=0;2")},
        {"a cell outside", Packed("[Grid]\nSize=2;2\n[Cell 2;0]\nValue=x")},
        {"a merge outside", Packed("[Grid]\nSize=2;2\n[Merge]\nArea=1;0;2;1")},
        {"widths short", Packed("[Grid]\nSize=2;2\nColWidths=5")},
        {"an unknown key", Packed("[Grid]\nSize=2;2\n[Cell 1;1]\nValu=x")},
        {"a cell before the size", Packed("[Grid]\n[Cell 0;0]\nValue=x\n")},
        {"wider than the limit", Packed("[Grid]\nSize=11;1\nColWidths=" + Repeated("10000", ";10000", 10))},
        {"more merge lines than areas kept",
         Packed(Repeated("[Grid]\nSize=4;4\n[Merge]\n", "Area=0;0;2;1\n", TProfGrid::MaxMerges + 1))},
        // Near the limit: walked without a string per line or per field.
        {"millions of empty lines",
         Packed("[Grid]\nSize=2;2\n" + std::string(MaxZxlText - 100, '\n') + "ColWidths=5")},
        {"widths of millions of fields",
         Packed("[Grid]\nSize=2;2\nColWidths=" + std::string(MaxZxlText - 100, ';'))},
    };
    // The starting grid has content, so a reader that changed it before refusing the input would
    // show in the settings text.
    const TProfGrid tpl = Template(false);
    for (const auto& [what, bytes] : cases) {
        TProfGrid g = tpl;
        EXPECT_FALSE(LoadBytes(g, bytes)) << what;
        EXPECT_EQ(g.SaveToIniStrings(), tpl.SaveToIniStrings()) << what;
    }
    // The signature field only has to begin with PRGRID_JX, so a longer one is accepted.
    TProfGrid g;
    EXPECT_TRUE(LoadBytes(g, Zxl("PRGRID_JX2", int32_t(good.size()), good)))
        << "the signature begins the field";
    EXPECT_EQ(g.ColCount(), 2);

    TFPrintProGrid f;
    f.PrGrid = tpl;
    // LoadZxl reports refused data and a missing file alike with -1; a successful load returns the
    // number of macros.
    EXPECT_EQ(f.LoadZxl(Dir.Write("nula.zxl", cases[0].second)), -1);
    EXPECT_EQ(f.PrGrid.SaveToIniStrings(), tpl.SaveToIniStrings());
    EXPECT_EQ(f.LoadZxl(Dir.Path + "/chybi.zxl"), -1);
}

TEST_F(EmfProGridTest, ATextPastTheLimitIsRefusedAndADamagedStreamRaisesAfterTheLoad) {
    // The run of semicolons packs into a small file, so the limit has to apply to the unpacked
    // text and not to the file size.
    const std::string big = Deflated("[Grid]\r\nSize=1;1\r\n" + std::string(MaxZxlText, ';'));
    TProfGrid g;
    EXPECT_FALSE(LoadBytes(g, Zxl("PRGRID_JX", int32_t(big.size()), big)));

    std::string bad = Deflated("[Grid]\r\nSize=3;3\r\n");
    // The header stays valid and only the compressed data is changed, so the error has to come
    // from zlib and is thrown instead of returned as a refusal.
    bad[bad.size() / 2] ^= 0x55;
    bad[bad.size() / 2 + 1] ^= 0x55;
    TFPrintProGrid f;
    const std::string damaged = Dir.Write("vadny.zxl", Zxl("PRGRID_JX", int32_t(bad.size()), bad));
    // The written length matches these 6 bytes, so the header passes and the stream then ends too
    // early.
    const std::string cut = Deflated("[Grid]\r\nSize=3;3\r\n").substr(0, 6);
    for (const std::string& file :
         {damaged, Dir.Write("kratky.zxl", Zxl("PRGRID_JX", int32_t(cut.size()), cut))}) {
        EXPECT_THROW(f.LoadZxl(file), EZlibError) << file;
        EXPECT_FALSE(f.LoadedData());
    }
    // The same object is used as for the failed loads, which shows that they leave it fit for
    // another one.
    EXPECT_EQ(f.LoadZxl(Dir.Write("t.zxl", ZxlOf(Template(true)))), 3) << "a load after the error";
}

TEST_F(EmfProGridTest, MacrosAreCollectedFromTheFirstTemplateCellAndMeasuredInPrinterPixels) {
    test::TFakePrinter printer(4800, 6800, 600);
    platform::SetPrinter(&printer);
    for (const bool headers : {true, false}) {
        TFPrintProGrid f;
        ASSERT_EQ(f.LoadZxl(Dir.Write("t.zxl", ZxlOf(Template(headers)))), 3)
            << "the merged-away one is skipped";
        const int32_t h = headers ? 1 : 0;
        int32_t c = -1, r = -1;
        // Lookup ignores case. A macro without an underscore part, such as $Pro1, is found with _H
        // added, while $blok_1 keeps its own ending.
        ASSERT_TRUE(f.FindMacro("$pro1_h", c, r));
        EXPECT_EQ(c, h);
        EXPECT_EQ(r, h);
        EXPECT_EQ(f.PrGrid.Cell(h, h)->Value, "") << "a macro cell is emptied";
        EXPECT_EQ(f.PrGrid.Cell(h + 1, h)->Value, "pevný\ntext\\") << "other cells keep their text";
        EXPECT_EQ(f.PrGrid.Cell(h + 2, h + 3)->Value, "!$skryty");
        // A failed lookup returns false and does not touch c and r, so they still hold the
        // position found before.
        EXPECT_FALSE(f.FindMacro("$SKRYTY_H", c, r));
        EXPECT_EQ(c, h) << "unchanged";
        ASSERT_TRUE(f.FindMacro("$BLOK_1", c, r));
        EXPECT_EQ(c, h + 1);
        EXPECT_EQ(r, h + 2);
        EXPECT_TRUE(f.PrGrid.StretchPictures);

        int32_t w = 0, ht = 0;
        f.GetPrintCellSize(c, r, w, ht);
        // Multiplying first matters in integers: 137 * 600 / 96 is 856, while 600 / 96 alone would
        // already be cut to 6.
        EXPECT_EQ(w, (100 + 37) * 600 / 96);
        EXPECT_EQ(ht, (11 + 12 + 13) * 600 / 96);
        // The end column and row are part of the range, so c + 1 and r + 2 are the last cells of
        // the block.
        const auto block = f.PrGrid.PrintToEMF(c, r, c + 1, r + 2, 600);
        EXPECT_EQ(block->PageWidth(), w) << "the picture's cells have the measured size";
        EXPECT_EQ(block->PageHeight(), ht);
        f.GetPrintCellSize(h + 1, h, w, ht);
        EXPECT_EQ(w, 625) << "100 screen pixels at 600 / 96";
    }
}

TEST_F(EmfProGridTest, FillingTextsAndPictures) {
    TFPrintProGrid f;
    ASSERT_EQ(f.LoadZxl(Dir.Write("t.zxl", ZxlOf(Template(true)))), 3);
    // The name and the ending are joined to the key, here $Pro1_H; a key that the template lacks
    // is ignored without an error.
    f.AddStr("$Pro1", "_H", "Praha");
    // The lines of a list go into one cell, joined by line breaks.
    f.AddStringList("$blok", "_1", {"a", "b"});
    f.AddStr("$nic", "_H", "x");
    EXPECT_EQ(f.PrGrid.Cell(1, 1)->Value, "Praha");
    EXPECT_EQ(f.PrGrid.Cell(2, 3)->Value, "a\nb");

    auto mf = platform::TPictureDevice::Record(10, 10, 96, [](platform::TCanvas&) {});
    f.AddGra1("$obr", "_H", mf, false);
    ASSERT_TRUE(mf) << "kept without the free flag";
    EXPECT_TRUE(f.PrGrid.Cell(1, 6)->Picture);
    f.AddGra("$obr", "_H", "");
    EXPECT_FALSE(f.PrGrid.Cell(1, 6)->Picture) << "an empty name removes the picture";
    // With the flag set the caller's pointer is emptied, so the next call passes no picture at all
    // and thereby clears the cell.
    f.AddGra1("$obr", "_H", mf, true);
    EXPECT_FALSE(mf);
    EXPECT_TRUE(f.PrGrid.Cell(1, 6)->Picture);
    f.AddGra1("$obr", "_H", mf, true);
    EXPECT_FALSE(f.PrGrid.Cell(1, 6)->Picture) << "no picture removes it";
    auto other = platform::TPictureDevice::Record(10, 10, 96, [](platform::TCanvas&) {});
    f.AddGra1("$nic", "_H", other, true);
    EXPECT_FALSE(other) << "freed also for a key the template lacks";

    // The file exists but is not an image, which raises, unlike the empty name above.
    EXPECT_THROW(f.AddGra("$obr", "_H", Dir.Write("x.png", "no picture")), platform::EInvalidGraphic);
    platform::TBitmap bmp;
    bmp.SetSize(96, 48);
    ASSERT_TRUE(platform::SavePngFile(bmp, Dir.Path + "/obr.png"));
    f.AddGra("$obr", "_H", Dir.Path + "/obr.png");
    const auto* pic = f.PrGrid.Cell(1, 6)->Picture.get();
    ASSERT_TRUE(pic);
    EXPECT_NEAR(pic->WidthMM(), 25.4, 1e-9) << "96 pixels at 96 an inch";
}

// Dark pixels of the picture played onto white, in a rectangle.
int DarkPixels(const QImage& img, const QRect& r) {
    // Counts pixels with a grey value below 96, so faint antialiased edges are left out. QRect's
    // right and bottom are the last pixels inside, so a fully dark rectangle gives exactly width *
    // height.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(img.pixel(x, y)) < 96;
    return n;
}

// Draws the picture at its own size, one pixel to one, over white, so pixels it does not paint
// never count as dark.
QImage Played(const platform::TPictureDevice& pic) {
    QImage img(pic.PageWidth(), pic.PageHeight(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    pic.Play(p, QRectF(0, 0, img.width(), img.height()));
    return img;
}

// A range that begins inside a merged block shows the block's first cell over the part it covers.
TEST_F(EmfProGridTest, ARangeFromInsideAMergedBlockDrawsTheBlock) {
    TProfGrid g;
    g.Headers = false;
    g.SetSize(4, 4);
    g.Merge({0, 0, 2, 2});
    g.CellAt(0, 0).Fill = 0x000000;
    // Cell 1;1 is the last cell of the merged block, so the block's visible part lies at the left
    // top corner of the picture. The black fill of cell 0;0 must cover it completely, and column 2
    // must stay white.
    const QImage img = Played(*g.PrintToEMF(1, 1, 2, 2, 96));
    const QRect tail(0, 0, g.ColWidth(1), g.RowHeight(1));
    EXPECT_EQ(DarkPixels(img, tail), tail.width() * tail.height());
    EXPECT_EQ(DarkPixels(img, QRect(tail.width(), 0, g.ColWidth(2), img.height())), 0) << "only the block";
}

// openpyxl's sheet: column A 10 characters (75 pixels), B 20 (145); row 1 the standard 15 points (20
// pixels), row 2 30 points (40); B2 framed by thick lines around its text.
TEST_F(EmfProGridTest, AWorkbookSheetIsImportedAndRenderedWithItsTextAndBorders) {
    if (!test::HasOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl";
    const std::string book = Dir.Path + "/g.xlsx";
    test::RunTool("/usr/bin/python3 '" TARVO_TEST_FIXTURES "/xlsx_outside.py' grid '" + book + "'");
    TFPrintProGrid f;
    ASSERT_EQ(f.LoadXls(book), 2) << "sheet 1 only";
    EXPECT_TRUE(f.PrGrid.RichText);
    int32_t c = 0, r = 0;
    ASSERT_TRUE(f.FindMacro("$OBR_H", c, r));
    EXPECT_EQ(f.PrGrid.Span(c, r), (TGridArea{3, 3, 2, 2}));
    // A column of n characters is 7 * n + 5 pixels wide here: 10 give 75 and 20 give 145.
    EXPECT_EQ(f.PrGrid.ColWidth(1), 75);
    EXPECT_EQ(f.PrGrid.ColWidth(2), 145);
    // 30 points at 96 pixels an inch are 30 * 96 / 72 = 40 pixels.
    EXPECT_EQ(f.PrGrid.RowHeight(2), 40);
    EXPECT_EQ(f.PrGrid.Cell(2, 2)->Top.Width, 3);
    EXPECT_EQ(f.PrGrid.PrintMargins.Left, 0.25) << "the sheet's page margins";

    // Starts at 1;1 to leave out the header column and row.
    const auto pic = f.PrGrid.PrintToEMF(1, 1, f.PrGrid.ColCount() - 1, f.PrGrid.RowCount() - 1, 96);
    const QImage img = Played(*pic);
    ASSERT_EQ(img.width(), 75 + 145 + f.PrGrid.ColWidth(3) + f.PrGrid.ColWidth(4));
    // B2 begins after column A, 75 pixels, and row 1, 20 pixels.
    const QRect b2(75, 20, 145, 40);
    // Each strip is 3 pixels thick, as a thick line is, and stops 5 pixels short of the corners,
    // so how the lines join there does not matter.
    for (const QRect& edge :
         {QRect(b2.left(), b2.top() + 5, 3, 30), QRect(b2.right() - 2, b2.top() + 5, 3, 30),
          QRect(b2.left() + 5, b2.top(), 135, 3), QRect(b2.left() + 5, b2.bottom() - 2, 135, 3)})
        EXPECT_EQ(DarkPixels(img, edge), edge.width() * edge.height()) << edge.x() << "," << edge.y();
    EXPECT_EQ(DarkPixels(img, QRect(b2.left() - 4, b2.top() + 5, 3, 30)), 0) << "nothing outside the frame";
    // Moved in by 4 pixels, past the 3 of the frame, so only the text is counted.
    EXPECT_GT(DarkPixels(img, b2.adjusted(4, 4, -4, -4)), 100) << "the text";
    EXPECT_EQ(DarkPixels(img, QRect(0, 0, 75, 20)), 0) << "the emptied macro cell";
    // The merged block C3:D4 framed on all four sides, its right and bottom lines from its edge cells.
    const QRect block(75 + 145, 20 + 40, f.PrGrid.ColWidth(3) + f.PrGrid.ColWidth(4),
                      f.PrGrid.RowHeight(3) + f.PrGrid.RowHeight(4));
    for (const QRect& edge : {QRect(block.left(), block.top() + 4, 3, block.height() - 8),
                              QRect(block.right() - 2, block.top() + 4, 3, block.height() - 8),
                              QRect(block.left() + 4, block.top(), block.width() - 8, 3),
                              QRect(block.left() + 4, block.bottom() - 2, block.width() - 8, 3)})
        EXPECT_EQ(DarkPixels(img, edge), edge.width() * edge.height()) << edge.x() << "," << edge.y();
    // The 6-pixel strip lies across the border between the two merged columns, where a cell's own
    // line would show.
    EXPECT_EQ(DarkPixels(img, QRect(block.left() + f.PrGrid.ColWidth(3) - 3, block.top() + 4, 6, 10)), 0)
        << "no line inside the block";

    const std::string overlap = Dir.Path + "/prekryv.xlsx";
    test::RunTool("/usr/bin/python3 '" TARVO_TEST_FIXTURES "/xlsx_outside.py' overlap '" + overlap + "'");
    // Loading into the same object replaces the earlier sheet; 0 means a loaded sheet without
    // macros, unlike the -1 of a failed load.
    ASSERT_EQ(f.LoadXls(overlap), 0) << "no macros";
    EXPECT_EQ(f.PrGrid.Span(1, 1), (TGridArea{1, 1, 2, 1})) << "the first of overlapping merges";
    EXPECT_EQ(f.PrGrid.Span(3, 2), (TGridArea{3, 2, 1, 1}));

    const std::string none = Dir.Path + "/bez.xlsx";
    test::RunTool("/usr/bin/python3 '" TARVO_TEST_FIXTURES "/xlsx_outside.py' nosheets '" + none + "'");
    EXPECT_EQ(f.LoadXls(none), -1) << "a workbook without sheets";
}

// The same text in two cells, bold where the RTF says so.
TEST_F(EmfProGridTest, AnRtfCellIsRenderedBoldWhereItSaysSo) {
    TProfGrid g;
    g.Headers = false;
    g.SetSize(2, 1);
    g.SetColWidth(0, 200);
    g.SetColWidth(1, 200);
    g.SetRowHeight(0, 40);
    g.CellAt(0, 0).Value = "!$tucny";
    g.CellAt(1, 0).Value = "!$tenky";
    TFPrintProGrid f;
    ASSERT_EQ(f.LoadZxl(Dir.Write("rtf.zxl", ZxlOf(g))), 2);
    // The two texts differ only in the bold mark; \fs32 counts half-points, so both are 16 points
    // high.
    const std::string bold = "{\\rtf1\\ansi {\\b\\fs32 WWWW}}", thin = "{\\rtf1\\ansi {\\fs32 WWWW}}";
    f.AddRtf("$tucny", "_H", &bold);
    f.AddRtf("$tenky", "_H", &thin);
    EXPECT_TRUE(f.PrGrid.RichText);
    // At 192 an inch the picture has twice the screen pixels, so each cell of 200 by 40 becomes
    // 400 by 80 and the second one starts at 400.
    const QImage img = Played(*f.PrGrid.PrintToEMF(0, 0, 1, 0, 192));
    const int b = DarkPixels(img, QRect(0, 0, 400, 80)), t = DarkPixels(img, QRect(400, 0, 400, 80));
    EXPECT_GT(t, 200) << "the text is drawn";
    // Bold has to give over a quarter more dark pixels, so small differences in drawing do not
    // pass for it.
    EXPECT_GT(b, t * 5 / 4) << "bold strokes are wider";
}

} // namespace
} // namespace tarvo
