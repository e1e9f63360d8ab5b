/*
 * Checks the table report on its way from a dataset to pages and files. frxReport1BeforePrint
 * turns the dataset set in DSetPrin() into captions and rows of text, and SaveTableReport writes
 * such a report in the format its file extension names. The files are read back, partly with
 * outside tools such as pdftotext and xmllint. DSetPrin() and DataSetManager() are shared objects,
 * so the dataset, heading and form have to be set before a print. The last test answers the modal
 * preview from a callback.
 */
#include "printing/qt/DSetPrin.h"

#include "foundation/DSysUtil_Text.h" // TAnsiCodePageCodec
#include "foundation/qt/tests/ModalAnswer.h"
#include "printing/tests/WidgetTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "platform/AnsiCodec.h"
#include "platform/DataSet.h"
#include "platform/Format.h"
#include "platform/Print.h"
#include "printing/DataSetManager.h"
#include "printing/qt/ReportPreview.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace tarvo {
namespace {

using platform::TFieldType;
using test::RunTool;
using test::TTestDir;

// Parcels with a caption, a real shown with two decimals and a hidden column.
void Parcels(platform::TDataSet& d, int32_t rows) {
    // The position here is the field index that SetValue and SetFieldVisible take below. Only the
    // second field gets a label, so the other captions fall back to the field names.
    d.FieldDefs = {{"KMENOVE_CISLO_PAR", TFieldType::ftInteger, 0},
                   {"VYMERA", TFieldType::ftFloat, 0},
                   {"DRUH", TFieldType::ftString, 20},
                   {"ID", TFieldType::ftLargeint, 0}};
    d.FieldDefs[1].DisplayLabel = "Výměra";
    d.FieldDefs[1].DisplayFormat = "0.00";
    d.CreateDataSet();
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t r = d.Append();
        d.SetValue(r, 0, 100 + i);
        // Row i holds 12.5 * (i + 1): row 1 gives 25.00 and the last of 120 rows 1500.00, which
        // the tests look for.
        d.SetValue(r, 1, 12.5 * (i + 1));
        d.SetValue(r, 2, std::string(i % 2 ? "zahrada" : "orná půda"));
        // No shown value contains 9000, so finding it in the output would mean that the hidden
        // column was printed.
        d.SetValue(r, 3, int64_t(9000 + i));
    }
    d.SetFieldVisible(3, false);
}

TEST(TableReport, FillsShownFieldsUnderTheirCaptionsAsTheGridShowsThem) {
    platform::TDataSet d;
    Parcels(d, 2);
    DSetPrin().fDataSet = &d;
    // The heading stays in the shared object, so it is cleared here; an empty one hides the title.
    DSetPrin().SetReportHeader("");
    const TTableReport r = DSetPrin().frxReport1BeforePrint();
    EXPECT_EQ(r.Captions, (std::vector<std::string>{"KMENOVE_CISLO_PAR", "Výměra", "DRUH"}));
    ASSERT_EQ(r.Rows.size(), 2u);
    EXPECT_EQ(r.Rows[1], (std::vector<std::string>{"101", "25.00", "zahrada"}));
    EXPECT_FALSE(DSetPrin().TitleVisible());
    EXPECT_FALSE(DSetPrin().Terminated);
}

TEST(TableReport, PdfIsA4WithTheHeadingCaptionsAndValues) {
    test::TWidgetTestApp app;
    TTestDir dir;
    platform::TDataSet d;
    Parcels(d, 120); // more rows than one page holds
    DSetPrin().fDataSet = &d;
    DSetPrin().SetReportHeader("Parcely obce");
    const TTableReport r = DSetPrin().frxReport1BeforePrint();
    const std::string pdf = dir.Path + "/tisk.pdf";
    SaveTableReport(r, pdf);
    const std::string info = RunTool("pdfinfo " + pdf);
    EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;
    const int32_t pages = TableReportPages(r);
    EXPECT_GE(pages, 2);
    // pdfinfo pads the number to a fixed column, hence the width of 12; the file must have as many
    // pages as TableReportPages counts.
    EXPECT_NE(info.find(platform::Format("Pages:%12d", {pages})), std::string::npos) << info;
    const std::string text = RunTool("pdftotext -layout " + pdf + " -");
    for (const char* s : {"Parcely obce", "KMENOVE_CISLO_PAR", "Výměra", "orná půda", "100", "1500.00"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    EXPECT_EQ(text.find("9000"), std::string::npos) << "hidden column";
    // The heading is on the first page only; captions on every page.
    const std::string second = RunTool("pdftotext -f 2 -l 2 " + pdf + " -");
    EXPECT_EQ(second.find("Parcely obce"), std::string::npos);
    EXPECT_NE(second.find("KMENOVE_CISLO_PAR"), std::string::npos);
}

TEST(TableReport, ColumnsBeyondThePageWidthGoOnFurtherPages) {
    test::TWidgetTestApp app;
    TTableReport wide;
    for (int32_t c = 0; c < 30; ++c)
        wide.Captions.push_back("SLOUPEC_" + std::to_string(c));
    // Three rows cannot fill a page, so more than one page can only come from the width of the 30
    // columns.
    wide.Rows.assign(3, std::vector<std::string>(30, "hodnota"));
    EXPECT_GT(TableReportPages(wide), 1);
    TTableReport empty{"", {"A", "B"}, {}};
    EXPECT_EQ(TableReportPages(empty), 1) << "an empty table still shows its captions";
}

TEST(TableReport, ExportsCsvInTheAnsiCodePageHtmlAndPngPages) {
    test::TWidgetTestApp app;
    TTestDir dir;
    TAnsiCodePageCodec cp1250;
    // The codec is a local object, so the global pointer to it is cleared before the test ends.
    platform::SetAnsiCodec(&cp1250);
    const TTableReport r{"Přehled", {"Název", "Výměra"}, {{"a;b", "1"}, {"Černá", "2"}}};
    SaveTableReport(r, dir.Path + "/t.CSV");
    // Only the value that contains the separator is quoted, and the heading is not written.
    EXPECT_EQ(test::ReadTestFile(dir.Path + "/t.CSV"),
              cp1250.FromUtf8("Název;Výměra\r\n\"a;b\";1\r\nČerná;2\r\n"));
    SaveTableReport(r, dir.Path + "/t.html");
    EXPECT_EQ(RunTool("xmllint --html --noout " + dir.Path + "/t.html >/dev/null 2>&1; echo $?"), "0\n");
    EXPECT_NE(test::ReadTestFile(dir.Path + "/t.html").find("<td align=\"center\">Černá</td>"),
              std::string::npos);
    SaveTableReport(r, dir.Path + "/t.png");
    // A PNG file begins with one non-text byte and then these three letters.
    EXPECT_EQ(test::ReadTestFile(dir.Path + "/t.png").substr(1, 3), "PNG");
    TTableReport two = r;
    two.Rows.assign(200, {"x", "y"});
    SaveTableReport(two, dir.Path + "/s.png");
    // A report of several pages gives one file per page, numbered from 1 before the extension.
    EXPECT_FALSE(test::ReadTestFile(dir.Path + "/s_1.png").empty());
    EXPECT_FALSE(test::ReadTestFile(dir.Path + "/s_2.png").empty());
    EXPECT_THROW(SaveTableReport(r, dir.Path + "/t.doc"), platform::EPrintError);
    platform::SetAnsiCodec(nullptr);
}

// The print hides the calling window and disables the dataset's controls while the preview is open; both
// come back afterwards, the record position kept. The print with a summary leaves the window shown.
TEST(PrintCurrentTable, HidesTheCallingWindowWhileThePreviewIsOpen) {
    test::TWidgetTestApp app;
    TTestDir dir;
    platform::TDataSet d;
    Parcels(d, 5);
    d.SetRecNo(3);
    QWidget form;
    form.show();
    bool hidden = false, disabled = false;
    {
        // The callback runs while the preview is open, so it notes the states there; reject()
        // closes the preview and lets PrintCurrentTable return.
        test::TModalAnswer<TReportPreview> answer([&](TReportPreview& p) {
            hidden = !form.isVisible();
            disabled = d.ControlsDisabled();
            p.Export(dir.Path + "/n.pdf");
            p.reject();
        });
        DataSetManager().Form = &form;
        DataSetManager().PrintCurrentTable(d, "Hlavička");
        EXPECT_TRUE(answer.Seen);
    }
    EXPECT_TRUE(hidden && disabled);
    EXPECT_TRUE(form.isVisible() && form.isEnabled());
    EXPECT_FALSE(d.ControlsDisabled());
    EXPECT_EQ(d.RecNo(), 3);
    EXPECT_NE(RunTool("pdftotext " + dir.Path + "/n.pdf -").find("Hlavička"), std::string::npos);

    bool shown = false;
    {
        test::TModalAnswer<TReportPreview> answer([&](TReportPreview& p) {
            shown = form.isVisible();
            p.reject();
        });
        PrintResultTable(&form, d, "VYMERA:Expr=SUM(VYMERA)");
        EXPECT_TRUE(answer.Seen);
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(DataSetManager().Sumary(), "VYMERA:Expr=SUM(VYMERA)");
    // form dies with this test, so the shared manager must not keep its address.
    DataSetManager().Form = nullptr;
}

} // namespace
} // namespace tarvo
