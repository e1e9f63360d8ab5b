// The database comparison window over the outside VFK sample's drawing and its work database: the workbook
// of the grid, read back by an outside reader (python3-openpyxl).
#include "areas/qt/UNyspComp.h"

#include "areas/tests/ExportVseDrawing.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h" // RunTool

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>

#include <cmath>
#include <sstream>

namespace tarvo::test {
namespace {

using ExportVseNyspaWindow = ExportVseDrawingTest;

// Cuts a tool's output into rows and tab-separated cells. Empty cells are kept, so "a", tab, tab,
// "b" gives three cells and an empty line gives one empty cell; the column counts checked later
// depend on that.
std::vector<std::vector<std::string>> Lines(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        size_t from = 0;
        for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            cells.push_back(line.substr(from, tab - from));
        // The loop ends with from just past the last tab, so this adds the remainder, even an
        // empty one.
        cells.push_back(line.substr(from));
        rows.push_back(cells);
    }
    return rows;
}

// The same value: a number as the grid rounds it to its decimals, else the same text.
bool Same(const std::string& grid, const std::string& book) {
    char* end = nullptr;
    const double g = std::strtod(grid.c_str(), &end);
    // An empty text also stops at its terminator, so it needs its own test to be compared as text
    // and not as 0.
    if (grid.empty() || *end != '\0')
        return grid == book;
    const size_t dot = grid.find('.');
    const int decimals = dot == std::string::npos ? 0 : int(grid.size() - dot - 1);
    const double b = std::strtod(book.c_str(), &end);
    // The tolerance is half a unit of the grid's last decimal, plus a little for binary rounding:
    // "1.50" has two decimals and accepts a book value from 1.495 to 1.505.
    return !book.empty() && *end == '\0' && std::fabs(g - b) <= 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

TEST_F(ExportVseNyspaWindow, TheWorkbookHoldsTheGridRowByRow) {
    if (!platform::FileExists("/usr/bin/python3") ||
        RunTool("/usr/bin/python3 -c \"import openpyxl; print('ok')\" 2>/dev/null") != "ok\n")
        GTEST_SKIP() << "no python3-openpyxl";
    G->SetBodyNaPrimce(false); // the exact polygons
    TFNyspaComp w;
    std::vector<std::string> messages;
    w.Message = [&](const std::string& m) { messages.push_back(m); };
    std::string proposed;
    const std::string file = Path("dif.xlsx");
    // Answers in place of a save dialog: it keeps the proposed name for the check below and
    // returns the path the script later opens.
    w.SaveFile = [&](const std::string&, const std::string& name, const std::string&) {
        proposed = name;
        return file;
    };
    w.Testuj(G.get(), 2);
    ASSERT_TRUE(messages.empty()) << messages.front();
    ASSERT_EQ(w.Grid->rowCount(), 615);
    w.TBItem2Click();
    ASSERT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(proposed, platform::ChangeFileExt(platform::ExtractFileName(G->SourceName()), "") + "_Nyspa_Dif.xlsx");

    // The script prints the sheet names, then a line per row with each cell as type|value. An
    // empty cell comes out as "NoneType|", so it differs from an empty string.
    const std::string out = RunTool(
        "/usr/bin/python3 -c \"import openpyxl,sys; b=openpyxl.load_workbook(sys.argv[1]); print(b.sheetnames); "
        "[print('\\t'.join(type(c).__name__ + '|' + ('' if c is None else str(c)) for c in r)) "
        "for r in b['KN'].iter_rows(values_only=True)]\" " +
        file);
    std::vector<std::vector<std::string>> book = Lines(out);
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(book.front(), std::vector<std::string>{"['KN']"});
    // Without the sheet line, book[0] is the headers and grid row r is book[r + 1].
    book.erase(book.begin());
    // The size checks are fatal because the loops below index book by the grid's rows and columns.
    ASSERT_EQ(book.size(), size_t(w.Grid->rowCount()) + 1) << "the headers and a row per grid row";
    const size_t columns = size_t(w.Grid->columnCount());
    for (const auto& row : book)
        ASSERT_EQ(row.size(), columns) << "as many cells as the grid has columns";
    for (size_t c = 0; c < columns; ++c)
        EXPECT_EQ(book[0][c], "str|" + w.Grid->horizontalHeaderItem(int(c))->text().toStdString()) << c;
    // Each cell: the grid's value, a number as a number, an empty cell as none.
    int32_t differ = 0;
    for (int r = 0; r < w.Grid->rowCount(); ++r)
        for (size_t c = 0; c < columns; ++c) {
            const std::string g = w.Grid->item(r, int(c))->text().toStdString();
            const std::string& cell = book[size_t(r) + 1][c];
            const std::string type = cell.substr(0, cell.find('|')), b = cell.substr(cell.find('|') + 1);
            char* end = nullptr;
            std::strtod(g.c_str(), &end);
            const bool number = !g.empty() && *end == '\0';
            // The type is checked apart from the value, since Same would also accept a number
            // stored as text.
            const bool typed = g.empty() ? type == "NoneType" : number ? type == "int" || type == "float" : type == "str";
            // Each mismatch raises differ, but only the first four are printed.
            if ((!typed || !Same(g, b)) && ++differ < 5)
                ADD_FAILURE() << "row " << r << " column " << c << ": " << g << " / " << cell;
        }
    EXPECT_EQ(differ, 0);
}

} // namespace
} // namespace tarvo::test
