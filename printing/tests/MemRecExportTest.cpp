// The exports of tables held only in memory: lines through the providers to text, SYLK and a workbook.
#include "printing/DataSetManager.h"

#include "foundation/DMemRec.h"
#include "foundation/tests/TestFolders.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo {

namespace {

// A table of three records; the second gives three lines (its owners), the others one.
struct TTabulka {
    TTabulka() {
        // The records differ only in their number, so every exported line can be traced back to
        // the record it came from.
        for (int32_t v : {10, 20, 30})
            T.AppendRecord(&v);
    }
    // The record size has to match the int32_t that is appended and later filled by GetData, since
    // both work through a bare pointer.
    TMemRec T{uint16_t(sizeof(int32_t)), 0, 16};
    TGetVarArray Hlavicka = [](void*) { return TVarArray{{std::string("Parcela"), std::string("Vlastník")}}; };
    // The table itself arrives as the void pointer, and the number of rows returned is the number
    // of lines the record gives. For 20 the loop runs with i = 0, 1 and 2, for 10 and 30 with i =
    // 0 only. The second value brings its own double quotes and a semicolon inside them.
    TGetVarArray Radky = [this](void* o) {
        int32_t v = 0;
        static_cast<TMemRec*>(o)->GetData(&v); // the current record
        TVarArray r;
        for (int32_t i = 0; i < (v == 20 ? 3 : 1); ++i)
            r.push_back({std::to_string(v), std::string("\"Novák; " + std::to_string(i) + "\"")});
        return r;
    };
};

} // namespace

TEST(MemRecExport, TextLinesFollowTheRecordsAndTheirRows) {
    test::TTestDir dir;
    TTabulka t;
    const std::string f = dir.Path + "/a.csv";
    DataSetManager().ExportMemRecCSV(&t.T, f, ';', t.Hlavicka, t.Radky, true);
    // The accented letters are expected as single bytes, not UTF-8, and the lines end in CR LF.
    // The provider's quotes go out as they are, which keeps the inner semicolon from splitting the
    // column.
    EXPECT_EQ(test::TTestDir::Read(f), "Parcela;Vlastn\xEDk\r\n10;\"Nov\xE1k; 0\"\r\n20;\"Nov\xE1k; 0\"\r\n"
                                       "20;\"Nov\xE1k; 1\"\r\n20;\"Nov\xE1k; 2\"\r\n30;\"Nov\xE1k; 0\"\r\n");
    DataSetManager().ExportMemRecCSV(&t.T, dir.Path + "/b.csv", ';', nullptr, t.Radky, true);
    EXPECT_EQ(test::TTestDir::Read(dir.Path + "/b.csv").substr(0, 3), "10;") << "no header provider";
    // With no records not even the header is written: neither export may create its file, although
    // a header provider is given.
    TMemRec prazdna(uint16_t(4), 0, 16);
    DataSetManager().ExportMemRecCSV(&prazdna, dir.Path + "/c.csv", ';', t.Hlavicka, t.Radky, true);
    DataSetManager().ExportMemRecXLS(&prazdna, dir.Path + "/c.xlsx", t.Hlavicka, t.Radky, true);
    // A null table is accepted and leaves no file behind either.
    DataSetManager().ExportMemRecCSV(nullptr, dir.Path + "/d.csv", ';', t.Hlavicka, t.Radky, true);
    for (const char* n : {"/c.csv", "/c.xlsx", "/d.csv"})
        EXPECT_FALSE(std::filesystem::exists(dir.Path + n)) << n;
}

// Each value its own cell: a value holding the separator stays in its column, an empty one keeps the others'.
TEST(MemRecExport, SylkCellsKeepAValueWithTheSeparatorInOneColumn) {
    test::TTestDir dir;
    TTabulka t;
    // The record is ignored, so all three records give this same row.
    t.Radky = [](void*) { return TVarArray{{std::string(), std::string("b;c"), std::string("d")}}; };
    // The extension, here in capitals, turns the text export into SYLK.
    const std::string f = dir.Path + "/a.XLS";
    DataSetManager().ExportMemRecCSV(&t.T, f, ';', nullptr, t.Radky, true);
    const std::string s = test::TTestDir::Read(f);
    EXPECT_NE(s.find("C;Y1;X1;K\"\""), std::string::npos);
    // SYLK uses the semicolon between fields, so one inside a value is doubled.
    EXPECT_NE(s.find("C;Y1;X2;K\"b;;c\""), std::string::npos) << s;
    EXPECT_NE(s.find("C;Y3;X3;K\"d\""), std::string::npos);
    // Three records without a header fill Y1 to Y3, so a fourth row would be one too many.
    EXPECT_EQ(s.find("Y4;"), std::string::npos);
}

// Only a plain integer becomes a number; leading zeros, decimals and other words stay the texts they are.
TEST(MemRecExport, AWorkbookStoresOnlyPlainIntegersAsNumbers) {
    test::TTestDir dir;
    TTabulka t;
    t.Radky = [](void*) {
        // The words inf and nan are here because common floating-point parsers accept them as
        // numbers.
        return TVarArray{{std::string("0012"), std::string("12,75"), std::string("inf"), std::string("-7"),
                          std::string("nan")}};
    };
    const std::string f = dir.Path + "/c.xlsx";
    DataSetManager().ExportMemRecXLS(&t.T, f, nullptr, t.Radky, false);
    // The file is read back with openpyxl, so the check does not depend on the exporter's own
    // code.
    const std::string py = dir.Write("c.py", "import openpyxl\nws = openpyxl.load_workbook('" + f +
                                                 "').active\nprint([c.value for c in ws[1]], ws.max_row)\n");
    // Python prints texts in quotes and numbers bare, so only -7 was stored as a number. The final
    // 3 is the row count, one row a record.
    EXPECT_EQ(test::RunTool("/usr/bin/python3 '" + py + "'"), "['0012', '12,75', 'inf', -7, 'nan'] 3\n");
}

TEST(MemRecExport, AWorkbookTakesTextColumnsByTheFirstValuesQuotes) {
    test::TTestDir dir;
    TTabulka t;
    const std::string f = dir.Path + "/a.csv"; // a workbook whatever the name
    DataSetManager().ExportMemRecXLS(&t.T, f, t.Hlavicka, t.Radky, true);
    // openpyxl refuses a file by its extension, so the workbook named .csv is copied to .xlsx
    // before it is opened.
    const std::string py = dir.Write("read.py",
                                     "import openpyxl, shutil\nshutil.copy('" + f + "', '" + f +
                                         ".xlsx')\nwb = openpyxl.load_workbook('" + f +
                                         ".xlsx')\nws = wb['List1']\n"
                                         "print(wb.sheetnames, [[c.value for c in r] for r in ws.iter_rows()],\n"
                                         "      ws['A1'].alignment.horizontal, ws['A2'].alignment.horizontal,\n"
                                         "      ws['A2'].number_format, ws['B2'].alignment.horizontal)\n");
    // The quotes around the second column's values are gone in the cells and the column is aligned
    // left, while the unquoted first column holds numbers, aligned right with format 0. Headings
    // are centred.
    EXPECT_EQ(test::RunTool("/usr/bin/python3 '" + py + "'"),
              "['List1'] [['Parcela', 'Vlastník'], [10, 'Novák; 0'], [20, 'Novák; 0'], [20, 'Novák; 1'], "
              "[20, 'Novák; 2'], [30, 'Novák; 0']] center right 0 left\n");
}

} // namespace tarvo
