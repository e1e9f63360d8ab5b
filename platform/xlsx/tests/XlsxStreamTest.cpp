/*
 * Checks the streaming writer by reading its workbooks back, once with TXlsxBook and once with
 * openpyxl, and by counting the sheet files in the temporary folder before, during and after a
 * writer's life. The fixture redirects TMPDIR for each test, and SheetFilesLeft looks into the
 * folder that results.
 */
#include "platform/xlsx/XlsxStream.h"

#include "foundation/tests/TestFolders.h"
#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h"
#include "platform/xlsx/XlsxFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tarvo::platform {
namespace {

using test::TTestDir;
using TKind = TXlsxCell::TKind;

// The writer's work files go to a temporary folder of the test's own, so that other tests running
// meanwhile do not change the count.
class XlsxSheetWriter : public ::testing::Test {
protected:
    // Has to run before a writer adds its first sheet, as that is when the writer picks its
    // folder.
    void SetUp() override {
        const char* old = std::getenv("TMPDIR");
        FOldTmp = old ? old : "";
        setenv("TMPDIR", FTmp.Path.c_str(), 1);
    }
    void TearDown() override {
        // A TMPDIR that was unset or empty before ends up unset.
        if (FOldTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", FOldTmp.c_str(), 1);
    }

private:
    TTestDir FTmp;
    std::string FOldTmp;
};

// The writer's sheet files left in the private temporary folder.
size_t SheetFilesLeft() {
    size_t n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(MakePrivateTempDir(""), ec))
        n += e.path().filename().string().starts_with("list");
    return n;
}

TEST_F(XlsxSheetWriter, RowsOfTwoSheetsReadBackWithTheirFormatsAndWidths) {
    TTestDir dir;
    const size_t before = SheetFilesLeft();
    const std::string file = dir.Path + "/kniha.xlsx";
    {
        // The inner scope destroys the writer before the files are counted again, since the sheet
        // files go away in its destructor and not in Close.
        TXlsxSheetWriter w(file);
        TXlsxFormat bold;
        bold.Font = R"(<font><b/><sz val="10"/><name val="Arial"/></font>)";
        TXlsxFormat date;
        date.NumFmtId = 14;
        TXlsxFormat own;
        own.NumFmtCode = "0.000";
        // The three formats get 1, 2 and 3 in the order of declaration.
        const int32_t b = w.AddFormat(bold), d = w.AddFormat(date), o = w.AddFormat(own);
        EXPECT_EQ(w.AddFormat(bold), b) << "an equal format is one style";
        w.AddSheet("List1", {12, 30});
        w.AddRow({{TKind::Text, "Výměra", 0, b}, {TKind::Text, "Poznámka", 0, b}});
        // The second text holds characters that XML must escape and the control character 1, which
        // XML 1.0 cannot carry; it is expected to be missing when read back.
        w.AddRow({{TKind::Number, {}, 1250.5, o}, {TKind::Text, "a < b & \"c\"\x01", 0, 0}});
        // The skipped second cell makes the third carry a reference, and the outer spaces test
        // that white space is preserved.
        w.AddRow({{TKind::Number, {}, 45000, d}, {}, {TKind::Text, "  okraje  "}});
        EXPECT_EQ(w.Rows(), 3);
        EXPECT_THROW(w.AddSheet("list1", {}), EXlsxError);
        EXPECT_THROW(w.AddFormat(bold), EXlsxError) << "formats come before the sheets";
        w.AddSheet("List2", {});
        w.AddRow({{TKind::Text, "další"}});
        EXPECT_GT(SheetFilesLeft(), before);
        w.Close();
    }
    EXPECT_EQ(SheetFilesLeft(), before);

    TXlsxBook book;
    book.Open(file);
    ASSERT_EQ(book.SheetCount(), 2);
    EXPECT_EQ(book.SheetName(2), "List2");
    EXPECT_EQ(book.CellText(1, 1, 1), "Výměra");
    EXPECT_EQ(book.CellText(1, 2, 1), "1250.5");
    EXPECT_EQ(book.CellText(1, 2, 2), "a < b & \"c\"");
    EXPECT_EQ(book.CellText(1, 3, 3), "  okraje  ");
    EXPECT_FALSE(book.HasValue(1, 3, 2));
    EXPECT_EQ(book.CellText(2, 1, 1), "další");
    EXPECT_DOUBLE_EQ(book.ColumnWidth(1, 2), 30);
    EXPECT_TRUE(FontFlag(book.CellFormat(1, 1, 1), TXlsxFontFlag::Bold));
    EXPECT_EQ(NumberFormat(book.CellFormat(1, 2, 1)), "0.000");
    EXPECT_EQ(book.CellFormat(1, 3, 1).NumFmtId, 14);

    // An outside reader takes it too, cells after a skipped one in their columns.
    const std::string read = test::RunTool(
        "/usr/bin/python3 -c \"import openpyxl,sys; b=openpyxl.load_workbook(sys.argv[1]); s=b['List1']; "
        "print(b.sheetnames, s['A1'].value, s['B1'].value, s['A1'].font.b, s['A2'].value, s['A3'].is_date, "
        "s['B3'].value, repr(s['C3'].value))\" " +
        file);
    EXPECT_EQ(read, "['List1', 'List2'] Výměra Poznámka True 1250.5 True None '  okraje  '\n");
}

TEST_F(XlsxSheetWriter, WithoutCloseNothingIsWrittenAndNothingLeft) {
    TTestDir dir;
    const size_t before = SheetFilesLeft();
    {
        // Leaving the scope without Close stands for an abandoned export.
        TXlsxSheetWriter w(dir.Path + "/nic.xlsx");
        w.AddSheet("List1", {});
        w.AddRow({{TKind::Text, "x"}});
    }
    EXPECT_FALSE(FileExists(dir.Path + "/nic.xlsx"));
    EXPECT_EQ(SheetFilesLeft(), before);
    TXlsxSheetWriter none(dir.Path + "/prazdny.xlsx");
    // The refused row does not spoil the writer: the Close after it still produces a workbook with
    // the one empty sheet.
    EXPECT_THROW(none.AddRow({}), EXlsxError);
    none.Close();
    TXlsxBook book;
    book.Open(dir.Path + "/prazdny.xlsx");
    EXPECT_EQ(book.SheetName(1), "List1");
    EXPECT_EQ(book.UsedRange(1).Rows, 0);
}

} // namespace
} // namespace tarvo::platform
