/*
 * Exports small datasets through DataSetManager() to CSV, DBF, HTML, SYLK and XLSX files and reads
 * them back, partly with outside readers: Python's csv module, openpyxl, ogrinfo and xmllint. Fill
 * makes the dataset that several tests share. The ANSI codec, the DBF context and the user's list
 * separator are global state, so a test that sets one clears or restores it at its end. The last
 * test covers how ReviseFields prepares fields for display.
 */
#include "printing/DataSetManager.h"

#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "foundation/DSysUtil_Text.h"    // TAnsiCodePageCodec
#include "foundation/DbfUtil.h"          // BindDbfCodePages
#include "foundation/tests/TestFolders.h"
#include "platform/AnsiCodec.h"
#include "platform/DataSet.h"
#include "platform/DataSetText.h"
#include "platform/Dbf.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <tuple>

#include <cstdio>

namespace tarvo {
namespace {

using platform::TFieldType;
using test::TTestDir;

// A result with a hidden column, a text holding the separator and quotes, and a null.
void Fill(platform::TDataSet& d) {
    d.FieldDefs = {{"ID", TFieldType::ftLargeint, 0},
                   {"NAZEV", TFieldType::ftString, 40},
                   {"VYMERA", TFieldType::ftFloat, 0},
                   {"RecNo_", TFieldType::ftInteger, 0}};
    d.CreateDataSet();
    // Appends a row and fills it by column index. An empty name leaves a null there, and the
    // hidden column gets the returned row number plus 1.
    const auto row = [&](int64_t id, platform::TFieldValue name, double area) {
        const int32_t r = d.Append();
        d.SetValue(r, 0, id);
        d.SetValue(r, 1, std::move(name));
        d.SetValue(r, 2, area);
        d.SetValue(r, 3, r + 1);
    };
    // Holds the separator and quotes at once, so CSV has to quote it and double its inner quotes,
    // SYLK has to double the semicolon and HTML has to escape the quotes.
    row(12345678, std::string("Louka; \"U potoka\""), 1250.5);
    row(7, {}, 0.25);
    row(8, std::string("Zahrada č. 5"), 3);
    d.SetFieldVisible(3, false);
}

TEST(DataSetManager, CsvWithHeaderReadsBackThroughPythonsCsvModule) {
    TTestDir dir;
    TAnsiCodePageCodec cp1250;
    platform::SetAnsiCodec(&cp1250);
    platform::TDataSet d;
    Fill(d);
    const std::string file = dir.Path + "/vysledek.csv";
    DataSetManager().ExportCSV(d, file, true, '"', ';');
    // newline='' hands the line ends to the csv module unchanged, and the encoding makes Python
    // read the bytes as code page 1250.
    const std::string read =
        test::RunTool("python3 -c \"import csv,sys; print(repr(list(csv.reader(open(sys.argv[1], "
                      "encoding='cp1250', newline=''), "
                      "delimiter=';'))))\" " +
                      file);
    EXPECT_EQ(read,
              "[['ID', 'NAZEV', 'VYMERA'], ['12345678', 'Louka; \"U potoka\"', '1250.5'], ['7', '', '0.25'], "
              "['8', 'Zahrada č. 5', '3']]\n");
    EXPECT_EQ(test::ReadTestFile(file).substr(0, 17), "ID;NAZEV;VYMERA\r\n") << "names without the quote";
    DataSetManager().ExportCSV(d, file, false, '"', ';');
    // Without the header the file starts with the first row: 9 characters of id and separator, 21
    // of quoted text, 1 separator, 6 of area and 2 of line end make 39.
    EXPECT_EQ(test::ReadTestFile(file).substr(0, 39), "12345678;\"Louka; \"\"U potoka\"\"\";1250.5\r\n");
    platform::SetAnsiCodec(nullptr);
}

TEST(DataSetManager, DbfAndHtmlOfTheShownColumns) {
    TTestDir dir;
    BindDbfCodePages();
    platform::TDataSet d;
    Fill(d);
    const std::string file = dir.Path + "/vysledek.dbf";
    DataSetManager().ExportDBF(d, file);
    const platform::TDbfTable t(file);
    ASSERT_EQ(t.FieldCount(), 3);
    EXPECT_EQ(t.Field(1).Name, "NAZEV");
    // The field is declared with 40 characters, but the column takes the length of the longest
    // value, here the 17 of the first row.
    EXPECT_EQ(t.Field(1).Length, 17) << "as wide as the longest text";
    EXPECT_EQ(t.RecordCount(), 3u);
    EXPECT_EQ(t.AsString(0, 0), "12345678");
    EXPECT_EQ(t.AsString(0, 1), "Louka; \"U potoka\"");
    // Compared as a number, so the count of decimals written to the column does not matter.
    EXPECT_DOUBLE_EQ(std::stod(t.AsString(1, 2)), 0.25);
    EXPECT_TRUE(t.IsNull(1, 1));
    EXPECT_EQ(t.AsString(2, 1), "Zahrada č. 5");
    EXPECT_EQ(t.Header().LangDriver, 31) << "code page 852";
    platform::DbfCtx().Reset();

    DataSetManager().ExportHTML(d, dir.Path + "/vysledek.html", true);
    const std::string html = test::ReadTestFile(dir.Path + "/vysledek.html");
    EXPECT_NE(html.find("<tr><th>ID</th><th>NAZEV</th><th>VYMERA</th></tr>"), std::string::npos);
    EXPECT_NE(html.find("<td>Louka; &quot;U potoka&quot;</td>"), std::string::npos);
    EXPECT_EQ(html.find("RecNo_"), std::string::npos);
}

TEST(DataSetManager, HtmlTakesTheHtmlExtensionAndEscapesItsValues) {
    TTestDir dir;
    platform::TDataSet d;
    Fill(d);
    // Replaces the null name of the second row with characters that HTML has to escape.
    d.SetValue(1, 1, std::string("<b>&"));
    DataSetManager().ExportHTML(d, dir.Path + "/a.xls", true);
    // The .xls of the requested name is replaced, and the new extension is in capitals, which
    // matters where file names are case-sensitive.
    const std::string file = dir.Path + "/a.HTML";
    EXPECT_NE(test::ReadTestFile(file).find("<td>&lt;b&gt;&amp;</td>"), std::string::npos);
    // The parser's messages are kept here: a warning would stand before the exit status and break
    // the match.
    EXPECT_EQ(test::RunTool("xmllint --html --noout '" + file + "' 2>&1; echo $?"), "0\n");
    DataSetManager().ExportHTML(d, dir.Path + "/b.Html", true);
    EXPECT_FALSE(test::ReadTestFile(dir.Path + "/b.Html").empty()) << "an .html name in any case is kept";
}

TEST(DataSetManager, CsvThroughTheSaveDialogTakesTheListSeparator) {
    TTestDir dir;
    platform::TDataSet d;
    Fill(d);
    // Kept to be put back at the end, because the settings outlive this test.
    const char16_t list = RecordsCtx().UserFormatSettings.ListSeparator;
    RecordsCtx().UserFormatSettings.ListSeparator = u'|';
    std::string asked;
    // Takes the place of the save dialog: it notes the title and filter and returns a name without
    // an extension, to which the export adds .CSV.
    DataSetManager().ExportCSV_D(d, true, [&](const std::string& title, const std::string& filter) {
        asked = title + filter;
        return dir.Path + "/vyber";
    });
    EXPECT_EQ(asked, "Export CSV|*.CSV|XLS|*.XLS|*.*|*.*");
    EXPECT_EQ(test::ReadTestFile(dir.Path + "/vyber.CSV").substr(0, 16), "ID|NAZEV|VYMERA\r");
    // An empty name is a cancelled dialog; the call has to return without an error.
    DataSetManager().ExportCSV_D(d, false,
                                 [](const std::string&, const std::string&) { return std::string(); });
    RecordsCtx().UserFormatSettings.ListSeparator = list;
}

TEST(DataSetManager, AnXlsNameGivesASylkSpreadsheet) {
    TTestDir dir;
    platform::TDataSet d;
    Fill(d);
    // The extension chooses SYLK, here in mixed case; the separator and quote arguments are the
    // same as for the CSV below.
    DataSetManager().ExportCSV(d, dir.Path + "/a.XlS", true, '"', ';');
    const std::string s = TTestDir::Read(dir.Path + "/a.XlS");
    ASSERT_EQ(s.substr(0, 13), "ID;PWXL;N;E\r\n");
    // Y is the row, with the header as row 1, and X the column. A semicolon separates SYLK fields,
    // so it is doubled inside a text, while the quotes stay single. A null text gives an empty
    // pair of quotes, and a number has 15 digits and a three-digit exponent.
    for (const char* part : {"C;Y1;X2;K\"NAZEV\"", "F;P1;FG0R;SM5;Y2;X1 \r\nC;Y2;X1;K1.23456780000000E+007",
                             "C;Y2;X2;K\"Louka;; \"U potoka\"\"", "C;Y2;X3;K1.25050000000000E+003",
                             "C;Y3;X2;K\"\"", "C;Y4;X2;K\"Zahrada \xE8. 5\""})
        EXPECT_NE(s.find(part), std::string::npos) << part;
    EXPECT_EQ(s.find("X4;"), std::string::npos) << "the hidden column";
    EXPECT_TRUE(s.ends_with("E\r\n"));
    DataSetManager().ExportCSV(d, dir.Path + "/a.csv", true, '"', ';');
    // Both formats begin with ID and a semicolon, so the next two letters tell them apart: NA from
    // the header here, PW in the SYLK file.
    EXPECT_EQ(TTestDir::Read(dir.Path + "/a.csv").substr(0, 5), "ID;NA");
}

TEST(DataSetManager, AWorkbookOfTheShownFieldsTakesNewSheetsAfter65535Rows) {
    TTestDir dir;
    platform::TDataSet d;
    Fill(d);
    d.FieldLook(2).DisplayLabel = "Výměra";
    // The .csv of this name becomes .xlsx, which is the path the script opens.
    DataSetManager().ExportXLS(d, dir.Path + "/a.csv", true);
    // Row 1 of the sheet is the header, so A2 belongs to the first record, B3 is the null name,
    // read as None, and B4 belongs to the third record. The area column is headed by its label
    // instead of its field name.
    const std::string script =
        "import openpyxl\n"
        "wb = openpyxl.load_workbook('" +
        dir.Path +
        "/a.xlsx')\n"
        "ws = wb['List1']\n"
        "print(wb.sheetnames, [c.value for c in ws[1]], ws['A1'].font.b, ws['A1'].font.name,\n"
        "      ws['A2'].value, ws['B4'].value, ws['C2'].value, ws['B3'].value, ws.max_column)\n";
    const std::string py = dir.Write("read.py", script);
    EXPECT_EQ(test::RunTool("/usr/bin/python3 '" + py + "'"),
              "['List1'] ['ID', 'NAZEV', 'Výměra'] True Arial 12345678 Zahrada č. 5 1250.5 None 3\n");

    platform::TDataSet big;
    big.FieldDefs = {{"N", TFieldType::ftInteger, 0}};
    big.CreateDataSet();
    // The first sheet takes the header and 65534 rows, 65535 lines in all. The remaining 70000 -
    // 65534 = 4466 rows and a second header give the 4467 lines of List2.
    for (int32_t i = 0; i < 70000; ++i)
        big.SetValue(big.Append(), 0, i);
    DataSetManager().ExportXLS(big, dir.Path + "/big.XLS", true);
    // read_only makes openpyxl stream the rows instead of building all the cells in memory.
    const std::string py2 = dir.Write(
        "big.py", "import openpyxl\n"
                  "wb = openpyxl.load_workbook('" +
                      dir.Path +
                      "/big.xlsx', read_only=True)\n"
                      "print(wb.sheetnames, [sum(1 for _ in ws.iter_rows()) for ws in wb.worksheets])\n");
    EXPECT_EQ(test::RunTool("/usr/bin/python3 '" + py2 + "'"), "['List1', 'List2'] [65535, 4467]\n")
        << "the header again on the second sheet";

    DataSetManager().ExportXLS(d, dir.Path + "/kn.xlsx", true, "KN");
    const std::string py3 = dir.Write("kn.py", "import openpyxl\nprint(openpyxl.load_workbook('" + dir.Path +
                                                   "/kn.xlsx').sheetnames)\n");
    EXPECT_EQ(test::RunTool("/usr/bin/python3 '" + py3 + "'"), "['KN']\n") << "the sheet named by the caller";

    platform::TDataSet texts;
    texts.FieldDefs = {
        {"A", TFieldType::ftString, 60}, {"B", TFieldType::ftMemo, 0}, {"C", TFieldType::ftString, 60}};
    texts.CreateDataSet();
    // The texts differ in length, so one that is cut or lands in the wrong cell changes the
    // printed list.
    texts.Append({std::string("Zahrada u potoka za humny"), std::string(40, 'm'),
                  std::string("Louka pod lesem, díl 2")});
    texts.Append({std::string("Pole u cesty na Horní Ves"), std::string("poznámka"), std::string("krátký")});
    DataSetManager().ExportXLS(texts, dir.Path + "/texts.xlsx", true);
    const std::string py4 = dir.Write(
        "texts.py",
        "import openpyxl\nws = openpyxl.load_workbook('" + dir.Path +
            "/texts.xlsx').active\nprint([[c.value for c in r] for r in ws.iter_rows(min_row=2)])\n");
    EXPECT_EQ(test::RunTool("/usr/bin/python3 '" + py4 + "'"),
              "[['Zahrada u potoka za humny', '" + std::string(40, 'm') +
                  "', 'Louka pod lesem, díl 2'], ['Pole u cesty na Horní Ves', 'poznámka', 'krátký']]\n")
        << "each row's texts, longer ones too";
}

TEST(DataSetManager, DbfColumnsAreMeasuredAndNamedAsTheTableFormatWants) {
    TTestDir dir;
    BindDbfCodePages();
    platform::TDataSet d;
    // The three VYMERA_PAR names are equal in their first ten characters, which is all a DBF name
    // holds, so the export has to make them distinct.
    d.FieldDefs = {{"KATUZE_KOD", TFieldType::ftInteger, 0},
                   {"VYMERA_PAR1", TFieldType::ftFloat, 0},
                   {"VYMERA_PAR2", TFieldType::ftMemo, 0},
                   {"VYMERA_PAR3", TFieldType::ftMemo, 0},
                   {"Příliš dlouhý název", TFieldType::ftString, 0}};
    d.CreateDataSet();
    // The two lengths lie on either side of a switch: the memo field whose longest text has 31
    // characters becomes a C column, the one with 32 an M column.
    const std::string memo31(31, 'm'), memo32(32, 'n');
    for (const auto& [k, v, m1, m2] : {std::tuple{693936, 12.5, memo31, std::string("a")},
                                       std::tuple{7, -3.25, std::string("b"), memo32}}) {
        const int32_t r = d.Append();
        d.SetValue(r, 0, k);
        d.SetValue(r, 1, v);
        d.SetValue(r, 2, m1);
        d.SetValue(r, 3, m2);
        d.SetValue(r, 4, std::string("žluťoučký kůň"));
    }
    const int32_t r = d.Append(); // nulls
    d.SetValue(r, 4, std::string("x"));
    const std::string file = dir.Path + "/d.dbf";
    DataSetManager().ExportDBF(d, file);
    const platform::TDbfTable t(file);
    ASSERT_EQ(t.FieldCount(), 5);
    struct Case {
        const char* name;
        char type;
        int length, decimals;
    };
    // 693936 needs 6 digits, and both 12.50 and -3.25 take 5 characters with 2 decimals. The first
    // long name is cut to VYMERA_PAR; the later ones are cut further to make room for _0 and _1.
    // Names and lengths count letters, not UTF-8 bytes, so žluťoučký kůň is 13 long.
    const Case cases[] = {{"KATUZE_KOD", 'N', 6, 0},
                          {"VYMERA_PAR", 'N', 5, 2},
                          {"VYMERA_P_0", 'C', 31, 0},
                          {"VYMERA_P_1", 'M', 10, 0},
                          {"Příliš dlo", 'C', 13, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t.Field(i).Name, cases[i].name) << i;
        EXPECT_EQ(t.Field(i).Type, cases[i].type) << i;
        EXPECT_EQ(t.Field(i).Length, cases[i].length) << i;
        EXPECT_EQ(t.Field(i).Decimals, cases[i].decimals) << i;
    }
    EXPECT_EQ(t.Header().LangDriver, 31);
    EXPECT_EQ(t.AsString(0, 4), "žluťoučký kůň");
    EXPECT_EQ(t.AsString(1, 1), "-3.25");
    // Unlike a null text, which the test above reads back as null, a null number comes back as 0.
    EXPECT_EQ(t.AsString(2, 0), "0") << "a null number";
    // GDAL reads the same structure and the Czech letters under code page 852.
    const std::string ogr = test::RunTool("ogrinfo -ro -al -oo ENCODING=CP852 " + file + " 2>&1");
    for (const char* s :
         {"KATUZE_KOD: Integer (6.0)", "VYMERA_PAR: Real (5.2)", "VYMERA_P_0: String (31.0)",
          "Příliš dlo: String (13.0)", "Příliš dlo (String) = žluťoučký kůň", "VYMERA_PAR (Real) = -3.25"})
        EXPECT_NE(ogr.find(s), std::string::npos) << s << "\n" << ogr;
    platform::DbfCtx().Reset();
}

TEST(DataSetManager, RevisedFieldsAreReadOnlyAndShowTheirDecimals) {
    platform::TDataSet d;
    // The two reals differ only in name and position, yet they get 2 and 5 decimals below.
    d.FieldDefs = {{"VYMERA", TFieldType::ftFloat, 0},
                   {"STANICENI", TFieldType::ftFloat, 0},
                   {"select_x", TFieldType::ftString, 10}};
    d.CreateDataSet();
    DataSetManager().ReviseFields(d);
    EXPECT_TRUE(d.Field(0).ReadOnly);
    EXPECT_FALSE(d.Field(2).ReadOnly) << "a name beginning with SELECT";
    EXPECT_EQ(d.Field(0).DisplayFormat, "0.00");
    EXPECT_EQ(d.Field(1).DisplayFormat, "0.00000");
    EXPECT_EQ(d.Field(1).Precision, 5);
    EXPECT_EQ(platform::FieldDisplayText(d.Field(0), 1250.5), "1250.50");
    EXPECT_EQ(platform::FieldDisplayText(d.Field(1), 2.0), "2.00000");
    EXPECT_EQ(platform::FieldDisplayText(d.Field(2), std::string("a")), "a");
    // 2.5 lies exactly between two whole numbers; rounding halves to even would show 2.
    d.FieldLook(0).DisplayFormat = "0";
    EXPECT_EQ(platform::FieldDisplayText(d.Field(0), 2.5), "3") << "halves away from zero";
    // With no label set, Label() falls back to the field name.
    EXPECT_EQ(d.Field(0).Label(), "VYMERA");
    d.FieldLook(0).DisplayLabel = "Výměra";
    EXPECT_EQ(d.Field(0).Label(), "Výměra");
}

} // namespace
} // namespace tarvo
