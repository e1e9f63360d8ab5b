/*
 * Pins the exact bytes of the files that TFreeExcelS writes, comparing them with text built here
 * apart from the writer's own helpers. Cells go first into a ".$$$" file beside the target;
 * closing or destroying the writer joins header, fonts, fixed records, widths, cells and end
 * record into the target and removes that file. Further tests cover refused arguments and a target
 * that cannot be replaced.
 */
#include "printing/xlsSylk.h"

#include "foundation/tests/TestFolders.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::TTestDir;

// The expected file written apart from the writer: lines joined with CR LF, ESC as "^".
std::string Lines(const std::vector<std::string>& lines) {
    // Since each "^" turns into ESC, an expected line cannot contain a real caret.
    std::string out;
    for (std::string l : lines) {
        for (char& c : l)
            if (c == '^')
                c = '\x1B';
        out += l + "\r\n";
    }
    return out;
}

std::string HeaderLines() {
    return Lines({"ID;PWXL;N;E",
                  "P;PGeneral",
                  "P;P0",
                  "P;P0.00",
                  "P;P#,##0",
                  "P;P#,##0.00",
                  "P;P#,##0\\ _K_^NAe;;\\-#,##0\\ _K_^NAe",
                  "P;P#,##0\\ _K_^NAe;;[Red]\\-#,##0\\ _K_^NAe",
                  "P;P#,##0.00\\ _K_^NAe;;\\-#,##0.00\\ _K_^NAe",
                  "P;P#,##0.00\\ _K_^NAe;;[Red]\\-#,##0.00\\ _K_^NAe",
                  "P;P#,##0\\ \"$\";;\\-#,##0\\ \"$\"",
                  "P;P#,##0\\ \"$\";;[Red]\\-#,##0\\ \"$\"",
                  "P;P#,##0.00\\ \"$\";;\\-#,##0.00\\ \"$\"",
                  "P;P#,##0.00\\ \"$\";;[Red]\\-#,##0.00\\ \"$\"",
                  "P;P0%",
                  "P;P0.00%",
                  "P;P0.00E+00",
                  "P;P##0.0E+0",
                  "P;P#\" \"?/?",
                  "P;P#\" \"?"
                  "?/??", // split: no trigraph
                  "P;Pd/m/yyyy",
                  "P;Pd/mmm/yy",
                  "P;Pd/mmm",
                  "P;Pmmm/yy",
                  "P;Ph:mm\\ dop./odp.",
                  "P;Ph:mm:ss\\ dop./odp.",
                  "P;Ph:mm",
                  "P;Ph:mm:ss",
                  "P;Pd/m/yyyy\\ h:mm",
                  "P;Pmm:ss",
                  "P;Pmm:ss.0",
                  "P;P@",
                  "P;P[h]:mm:ss",
                  "P;P_-* #,##0\\ \"$\"_-;;\\-* #,##0\\ \"$\"_-;;_-* \"-\"\\ \"$\"_-;;_-@_-",
                  "P;P_-* #,##0\\ _K_^NAe_-;;\\-* #,##0\\ _K_^NAe_-;;_-* \"-\"\\ _K_^NAe_-;;_-@_-",
                  "P;P_-* #,##0.00\\ \"$\"_-;;\\-* #,##0.00\\ \"$\"_-;;_-* \"-\"??\\ \"$\"_-;;_-@_-",
                  "P;P_-* #,##0.00\\ _K_^NAe_-;;\\-* #,##0.00\\ _K_^NAe_-;;_-* \"-\"??\\ _K_^NAe_-;;_-@_-",
                  "P;FArial CE;M200",
                  "P;FArial CE;M200",
                  "P;FArial CE;M200",
                  "P;FArial CE;M200"});
}

const std::vector<std::string> Fixed = {"F;P0;DG0G8;M255", "B;Y1;X1;D0 0 0 0", "O;D;V0;K47;G100 0.001"};

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Sylk, AnEmptyWriterGivesTheHeaderTheDefaultFontAndTheEnd) {
    TTestDir dir;
    const std::string f = dir.Path + "/a.xls";
    {
        TFreeExcelS w(f);
        // The cell file exists from construction on; leaving the block destroys the writer, which
        // assembles the target.
        EXPECT_TRUE(std::filesystem::exists(dir.Path + "/a.$$$"));
    }
    const std::string header = HeaderLines();
    // Close reads exactly this many bytes back as the header, so a header of another length would
    // shift the copied cells.
    EXPECT_EQ(header.size(), size_t(SylkHeaderBytes));
    EXPECT_EQ(TTestDir::Read(f), header + Lines(With(With({"P;ECourier New CE;M200;L9"}, Fixed), {"E"})));
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/a.$$$")) << "the cell file goes";
}

TEST(Sylk, CellsStylesWidthsAndFormulasAsTheFormatHasThem) {
    std::setlocale(LC_ALL, "cs_CZ.UTF-8"); // a decimal comma that the numbers must not take
    TTestDir dir;
    const std::string f = dir.Path + "/b.xls";
    TFreeExcelS w(f);
    w.Float(1, 1, 1.5);
    // Trace of the font numbers, which start at 5: the default is 5, Arial bold black 6, the same
    // in red 7, Courier red 8. Back in black Courier finds 5 again, and the border makes 9. Cells
    // refer to 5, 7 and 9, but all five records are written.
    w.SetFont(TFonts::ArialNewCE, 10, {TFormatFont::B});
    w.SetFontColor(TFontColor::FcRed);
    // Trailing line breaks are cut from the note, so "x" remains, followed by the closing " ESC :"
    // that every note gets.
    w.Float(2, 1, 0, "x\r\n\r\n");
    w.SetFont(TFonts::CourierNewCE, 10, {});
    w.SetFontColor(TFontColor::FcBlack);
    w.SetBorder({TColumnsBorder::BoLeft, TColumnsBorder::BoBottom});
    w.TextPosition(TTextPosition::TP_Left);
    w.Retezec(3, 2, "a;b");
    w.SetBorder({});
    w.TextPosition(TTextPosition::TP_Center);
    // The inner line break becomes ESC, space and colon, while the blanks and the break at the end
    // vanish. The letters arrive as single bytes of the ANSI code page.
    w.Retezec(4, 1, "Příliš\r\nžluťoučký  \r\n");
    // References are written relative to the formula cell: from row 5, rows 2 and 4 become -3 and
    // -1. Two pairs make a range, one pair stands alone, and three are listed with commas.
    w.Soucet(5, 1, {2, 1, 4, 1});
    w.Soucin(6, 1, {2, 1});
    w.Prumer(7, 1, {1, 1, 2, 1, 3, 1});
    w.Date(8, 1, 45000.25);
    // Widths are set out of order on purpose: the file lists them by column, and the later 0 takes
    // back the 5 of column 2.
    w.SirkaSloupce(3, 12);
    w.SirkaSloupce(1, 8);
    w.SirkaSloupce(2, 5);
    w.SirkaSloupce(2, 0);
    w.Close();
    // Other tests in this process must not inherit the Czech locale.
    std::setlocale(LC_ALL, "C");
    const std::string expected =
        HeaderLines() +
        Lines(
            // Every setter makes the font of its moment: Arial bold still black, then red, Courier red.
            With(With({"P;ECourier New CE;M200;L9", "P;EArial CE;M200;SB;L9", "P;EArial CE;M200;SB;L11",
                       "P;ECourier New CE;M200;L11", "P;ECourier New CE;M200;S;L9"},
                      Fixed),
                 {"F;W1 1 8", "F;W3 3 12", "F;P0;FG0R;SM5;Y1;X1 ", "C;Y1;X1;K1.50000000000000E+000",
                  "F;P0;FG0R;SM7;Y2;X1 ", "C;Y2;X1;K0.00000000000000E+000;Ax ^ :", "F;P0;SLBM9;Y3;X2 ",
                  "C;Y3;X2;K\"a;;b\"", "F;P0;FG0C;SM5;Y4;X1 ",
                  "C;Y4;X1;K\"P\xF8\xEDli\x9A^ :\x9Elu\x9Dou\xE8k\xFD\"", "F;P0;FG0C;SM5;Y5;X1 ",
                  "C;Y5;X1;ESUM(R[-3]C[0]:R[-1]C[0])", "F;P0;FG0C;SM5;Y6;X1 ", "C;Y6;X1;EPRODUCT(R[-4]C[0])",
                  "F;P0;FG0C;SM5;Y7;X1 ", "C;Y7;X1;EAVERAGE(R[-6]C[0],R[-5]C[0],R[-4]C[0])",
                  "F;P19;FG0C;SM5;Y8;X1 ", "C;Y8;X1;K4.50002500000000E+004", "E"}));
    EXPECT_EQ(TTestDir::Read(f), expected);
}

TEST(Sylk, BadCellsPairsAndColumnsAreRefused) {
    TTestDir dir;
    TFreeExcelS w(dir.Path + "/c.xls");
    // Turns a call into its error text, or into "accepted" when nothing is thrown, so refusals and
    // the accepted case compare alike.
    const auto message = [](auto&& f) {
        try {
            f();
        } catch (const platform::Exception& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    EXPECT_EQ(message([&] {
                  w.Funkce(1, 1, {1, 2, 3}, "ESUM(%s)");
              }),
              "Hodnoty (X,Y) se nepárují, číslo 3 je liché");
    EXPECT_EQ(message([&] { w.SirkaSloupce(257, 3); }), "Index sloupce musí být mezi 1 a 256");
    EXPECT_EQ(message([&] { w.SirkaSloupce(0, 3); }), "Index sloupce musí být mezi 1 a 256");
    EXPECT_EQ(message([&] { w.Float(0, 1, 1); }), "Hodnoty (X,Y) nesmějí dosáhnout hodnotu 0");
    EXPECT_EQ(message([&] { w.Retezec(1, 0, "x"); }), "Hodnoty (X,Y) nesmějí dosáhnout hodnotu 0");
    // The limit of 256 belongs to column widths; cell positions are only checked from below.
    EXPECT_EQ(message([&] { w.Float(100000, 100000, 1); }), "accepted") << "no upper limit";
}

// A target that cannot be replaced (here a folder of that name) is reported and stays; the cell file goes.
TEST(Sylk, AFailedAssemblyIsReportedAndRemovesTheCellFile) {
    TTestDir dir;
    const std::string f = dir.Path + "/d.xls";
    // The folder is not empty, so a file cannot be moved over it and the last step of the assembly
    // fails.
    std::filesystem::create_directories(f + "/inside");
    TFreeExcelS w(f);
    w.Float(1, 1, 1);
    try {
        w.Close();
        ADD_FAILURE();
    } catch (const platform::Exception& e) {
        // Only the beginning is compared, because the rest is the cause reported from below.
        EXPECT_TRUE(std::string(e.what()).starts_with("Soubor \"" + f + "\" nelze uzavřít - chyba:\r\n"))
            << e.what();
    }
    EXPECT_TRUE(std::filesystem::exists(f + "/inside"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/d.$$$"));
    // The failed call already counts as closed, so this one returns at once, and so does the
    // destructor.
    w.Close(); // again: nothing
}

} // namespace
} // namespace tarvo
