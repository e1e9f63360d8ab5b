/*
 * Follows an xlsx template through its life: loading collects the cells whose text starts with
 * "!$", empties them and files them under an upper-case key, and the Add calls then look a key up
 * and fill its cell in the workbook that Book() hands out. A load has to come before the lookups.
 * XlsJxMacroTest gives its tests a temporary folder, and PostalTest adds generated templates and a
 * Qt application for PodaniPosta, which builds address sheets from a template. Tests that set
 * ProgramFileName change shared state and call ResetProgramState at their end.
 */
#include "printing/XlsJxMacro.h"

#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Startup.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/testsupport/TestFiles.h"

#include <QGuiApplication>

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::TTestDir;

TEST(XlsJxMacro, KeysOfMacroCells) {
    // The pairs show the key rule case by case: "!" goes, letters turn upper case (Czech ones
    // too), and "_H" is added to a name without a suffix, even to the bare "!$". A long name is
    // cut to 23 characters with the "$" counted, and then carries no "_H".
    const std::pair<const char*, const char*> cases[] = {
        {"!$Pro1", "$PRO1_H"},   {"!$PRO1_H", "$PRO1_H"},
        {"!$pro1_h", "$PRO1_H"}, {"!$_VOL_HT", "$_VOL_HT"},
        {"!$EDCB_2", "$EDCB_2"}, {"!$", "$_H"},
        {"!$žluť", "$ŽLUŤ_H"},   {"!$abcdefghijklmnopqrstuvwxyz1234", "$ABCDEFGHIJKLMNOPQRSTUV"},
    };
    for (const auto& [text, key] : cases)
        EXPECT_EQ(MacroKey(text), key) << text;
    // Callers pass name and suffix apart, and both parts are upper-cased, so the result equals the
    // key of the cell text "!$Pro1".
    EXPECT_EQ(MacroCallKey("$pro1", "_h"), "$PRO1_H");
    EXPECT_FALSE(IsMacroText("$Pro1"));
    EXPECT_FALSE(IsMacroText("x!$Pro1"));
}

class XlsJxMacroTest : public ::testing::Test {
protected:
    // A template of one sheet: single macros, cells that are no macros, and two table macros.
    std::string Template() {
        // Four of the six texts are macros, the number LoadXls has to return. SetText takes sheet,
        // row and column, counted from 1. Rows 5 and 6 hold the two table macros, whose names
        // begin with "$_".
        platform::TXlsxBook b;
        b.SetText(1, 1, 1, "!$Pro1");
        b.SetText(1, 1, 2, "$Pro1");
        b.SetText(1, 2, 1, "x!$Pro1");
        b.SetText(1, 5, 1, "!$_A_1");
        b.SetText(1, 6, 2, "!$_B_2");
        b.SetText(1, 7, 1, "!$okres_H");
        b.Save(Dir.Path + "/t.xlsx");
        return Dir.Path + "/t.xlsx";
    }
    TTestDir Dir;
};

TEST_F(XlsJxMacroTest, LoadingClearsTheMacroCellsAndFindsThemByKey) {
    TFXlsJxMacro x;
    EXPECT_EQ(x.GetFirstMacroRow(1), -1) << "nothing loaded";
    ASSERT_EQ(x.LoadXls(Template()), 4);
    platform::TXlsxBook& b = x.Book();
    EXPECT_EQ(b.CellText(1, 1, 1), "");
    EXPECT_EQ(b.CellText(1, 1, 2), "$Pro1") << "not a macro cell";
    EXPECT_EQ(b.CellText(1, 2, 1), "x!$Pro1");
    // The lookup ignores case. On a miss the result is -1, yet the record still receives the
    // upper-cased key in TxID, so the return value and not the record tells whether a macro was
    // found.
    TJxXlsMacroRec r;
    ASSERT_GE(x.FindMacro("$_b_2", r), 0);
    EXPECT_EQ(r.List, 1);
    EXPECT_EQ(r.Row, 6);
    EXPECT_EQ(r.Col, 2);
    EXPECT_EQ(x.FindMacro("$nic_H", r), -1);
    EXPECT_EQ(r.TxID, "$NIC_H");
    // Only table macros count here: "!$Pro1" stands in row 1, but the first table macro is in row
    // 5, and rows 5 and 6 make the 2 in FLinesInRow. Sheet 0 gives 0, while a sheet beyond the
    // last gives -1.
    EXPECT_EQ(x.GetFirstMacroRow(1), 5);
    EXPECT_EQ(x.FLinesInRow[1], 2);
    EXPECT_EQ(x.GetFirstMacroRow(0), 0);
    EXPECT_EQ(x.GetFirstMacroRow(2), -1);

    // Keys are joined from two arguments in either case. "$chybi" matches no cell and is passed
    // over without an exception, so a filler may offer values that a template does not use. A list
    // lands in one cell, its items parted by line breaks.
    x.AddStr("$pro1", "_h", "Praha");
    x.AddStringList("$OKRES", "_H", {"a", "b"});
    x.AddStr("$chybi", "_H", "nic");
    EXPECT_EQ(b.CellText(1, 1, 1), "Praha");
    EXPECT_EQ(b.CellText(1, 7, 1), "a\nb");
    b.Save(Dir.Path + "/out.xlsx");
    // A second workbook object reads the saved file, which proves the value reached the disk and
    // not only the memory of the first one.
    platform::TXlsxBook c;
    c.Open(Dir.Path + "/out.xlsx");
    EXPECT_EQ(c.CellText(1, 1, 1), "Praha");
}

// Both failures give -1 and leave a workbook of no sheets. They must also leave no entry in
// SourceList: after two failed loads and one good one its size is 1.
TEST_F(XlsJxMacroTest, AMissingOrUnreadableTemplateLoadsNothing) {
    TFXlsJxMacro x;
    EXPECT_EQ(x.LoadXls(Dir.Path + "/nothing.xlsx"), -1);
    EXPECT_EQ(x.LoadXls(Dir.Write("bad.xlsx", "text")), -1);
    EXPECT_EQ(x.Book().SheetCount(), 0) << "an empty workbook";
    EXPECT_FALSE(x.LoadedData());
    ASSERT_EQ(x.LoadXls(Template()), 4) << "a later load works";
    EXPECT_EQ(x.SourceList().size(), 1u);
}

// The filler with its load flag in the test's hand.
struct TLoadingFiller : TFXlsJxMacro {
    // While the flag is true, FindMacro answers -1 and AddStr leaves the cell alone, as the end of
    // the next test checks.
    void SetLoading(bool v) { FLoadedData = v; }
};

TEST_F(XlsJxMacroTest, CellSizesPicturesAndTheOperationsAFillerLacks) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    // Painting into a picture device and encoding it needs a running Qt application, so this
    // stands before any of that work.
    QGuiApplication app{argc, argv};
    {
        platform::TXlsxBook b;
        b.SetText(1, 5, 4, "!$logo");
        // The merged area starts at row 5, column 4 and spans 2 rows and 3 columns, so the cell
        // size has to come from three widths and two heights.
        b.Merge(1, {5, 4, 2, 3});
        for (int32_t c = 4; c <= 6; ++c)
            b.SetColumnWidth(1, c, 10);
        b.SetRowHeight(1, 5, 15);
        b.SetRowHeight(1, 6, 15);
        b.SetText(1, 1, 1, "!$pozn");
        b.Save(Dir.Path + "/g.xlsx");
    }
    TLoadingFiller x;
    ASSERT_EQ(x.LoadXls(Dir.Path + "/g.xlsx"), 2);
    float w = 0, h = 0;
    // Column comes before row in this call, the reverse of SetText. The width is 219 x 0.75 =
    // 164.25, rounded to 164, and the height is 15 + 15 = 30 points.
    x.GetPrintCellSize(1, 4, 5, w, h);
    EXPECT_FLOAT_EQ(w, 164) << "Round(73 x 3 x 0.75)";
    EXPECT_FLOAT_EQ(h, 30);

    int32_t col = 0, row = 0, iw = 0, ih = 0;
    // These overloads differ from the ones above only in their parameters; on this class they
    // throw instead of returning a result.
    EXPECT_THROW(x.FindMacro("$LOGO_H", col, row), platform::EAbstractError) << "the grid form";
    EXPECT_THROW(x.GetPrintCellSize(1, 1, iw, ih), platform::EAbstractError);

    auto mf = std::make_unique<platform::TPictureDevice>(20, 10, 100);
    ASSERT_TRUE(mf->BeginDoc());
    mf->Canvas()->Brush.Color = 0;
    mf->Canvas()->FillRect({0, 0, 40, 20});
    mf->EndDoc();
    // AddGra1 takes the owning pointer by reference. With false the caller keeps the picture and
    // can pass it again; with true the pointer is empty afterwards, whether or not the key was
    // found.
    x.AddGra1("$chybi", "_H", mf, false);
    EXPECT_TRUE(mf) << "kept without uvolni";
    x.AddGra1("$chybi", "_H", mf, true);
    EXPECT_FALSE(mf) << "freed though the key is missing";
    mf = std::make_unique<platform::TPictureDevice>(20, 10, 100);
    ASSERT_TRUE(mf->BeginDoc());
    mf->EndDoc();
    x.AddGra1("$logo", "_H", mf, true);
    EXPECT_FALSE(mf);

    // A null text is accepted, and the macro can still be filled by the next call.
    x.AddRtf("$pozn", "_H", nullptr);
    // The escapes are read in code page 1250, so \'f8, \'ed and \'9a become ř, í and š. Both \par
    // and \line break the line, the last \par leaves no empty line behind, and neither the font
    // table nor the bold group adds text of its own.
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\f0 P\\'f8\\'edli\\'9a\\par "
                            "{\\b tu\\'e8n\\'e9}\\line konec\\par}";
    x.AddRtf("$pozn", "_H", &rtf);
    EXPECT_EQ(x.Book().CellText(1, 1, 1), "Příliš\ntučné\nkonec");

    x.SetLoading(true);
    TJxXlsMacroRec r;
    EXPECT_EQ(x.FindMacro("$LOGO_H", r), -1) << "during a load";
    x.AddStr("$pozn", "_H", "nic");
    EXPECT_EQ(x.Book().CellText(1, 1, 1), "Příliš\ntučné\nkonec");
    x.SetLoading(false);

    x.Book().Save(Dir.Path + "/out.xlsx");
    const std::string drawing = test::ReadZipEntry(Dir.Path + "/out.xlsx", "xl/drawings/drawing1.xml");
    // Drawing anchors count from 0, so column 4 and row 5 appear as 3 and 4. The extent is in
    // units of 12700 to the point: 164 x 12700 = 2082800 and 30 x 12700 = 381000, the size
    // measured above.
    EXPECT_NE(drawing.find("<xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>4</xdr:row>"),
              std::string::npos)
        << drawing;
    EXPECT_NE(drawing.find(R"(<xdr:ext cx="2082800" cy="381000"/>)"), std::string::npos);
    // The first byte of a PNG signature is not a letter, so the comparison starts at the second.
    EXPECT_EQ(test::ReadZipEntry(Dir.Path + "/out.xlsx", "xl/media/image1.png").substr(1, 3), "PNG");
}

TEST_F(XlsJxMacroTest, TemplatesAreFoundUnderTheProgramFolderAndOldWorkbooksRefused) {
    StartupCtx().ProgramFileName = Dir.Path + "/prog/tarvo";
    {
        platform::TXlsxBook b;
        b.SetText(1, 3, 3, "!$_RADEK_1");
        b.SetText(1, 4, 5, "!$nazev");
        // Dir.Write is used for the path it returns; Save then replaces the empty file.
        b.Save(Dir.Write("prog/TemplateXLS/GPVYKAZ.xlsx", ""));
    }
    TFXlsJxMacro x;
    // A bare name is completed to the folder TemplateXLS beside the program file, with ".xlsx"
    // added.
    ASSERT_EQ(x.LoadXls("GPVYKAZ"), 2);
    EXPECT_EQ(x.SourceList()[0].first, Dir.Path + "/prog/TemplateXLS/GPVYKAZ.xlsx");
    TJxXlsMacroRec r;
    ASSERT_GE(x.FindMacro("$_RADEK_1", r), 0);
    EXPECT_EQ(r.Row, 3);
    EXPECT_EQ(r.Col, 3);
    // The macro is in sheet row 3 and the used range starts there too, so 3 - 3 + 1 gives 1, while
    // the macro record keeps the sheet row 3.
    EXPECT_EQ(x.GetFirstMacroRow(1), 1) << "counted from the used range's first row";

    // The refusal is the same -1 that a missing file gives, so the result alone does not tell the
    // two apart.
    const std::string old = Dir.Write("old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    EXPECT_EQ(x.LoadXls(old), -1);
    ResetProgramState();
}

TEST_F(XlsJxMacroTest, AnOutsideReaderFindsTheTemplateUnchangedBesideTheFilledCells) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    QGuiApplication app{argc, argv};
    const std::string script = "/usr/bin/python3 '" TARVO_TEST_FIXTURES "/xlsx_outside.py' ";
    const std::string tpl = Dir.Path + "/tpl.xlsx", out = Dir.Path + "/out.xlsx";
    test::RunTool(script + "make '" + tpl + "' '" + Dir.Path + "/logo.png'");
    TFXlsJxMacro x;
    ASSERT_EQ(x.LoadXls(tpl), 3);
    x.AddStr("$nazev", "_H", "Praha");
    x.AddStringList("$pozn", "_H", {"a", "b"});
    auto mf = std::make_unique<platform::TPictureDevice>(20, 10, 100);
    ASSERT_TRUE(mf->BeginDoc());
    mf->Canvas()->Brush.Color = 0;
    mf->Canvas()->FillRect({0, 0, 40, 20});
    mf->EndDoc();
    x.AddGra1("$logo", "_H", mf, true);
    x.Book().Save(out);
    // The expected text holds a real line break, which the quotes keep inside one argument. A1 and
    // A4 are the cells of "$nazev" and "$pozn".
    EXPECT_EQ(test::RunTool(script + "check '" + tpl + "' '" + out + "' A1=Praha 'A4=a\nb'"), "OK\n");
}

class PostalTest : public XlsJxMacroTest {
protected:
    void SetUp() override {
        // PodaniPosta finds its template through the program folder, so the path is set and the
        // template generated before a test body runs.
        StartupCtx().ProgramFileName = Dir.Path + "/prog/tarvo";
        test::RunTool(Script() + "postal '" + Dir.Path + "/prog/TemplateXLS'");
    }
    void TearDown() override { ResetProgramState(); }
    static std::string Script() { return "/usr/bin/python3 '" TARVO_TEST_FIXTURES "/xlsx_outside.py' "; }
    std::string Describe(const std::string& out) {
        return test::RunTool(Script() + "describe '" + Dir.Path + "/prog/TemplateXLS/VzorPostaN.xlsx' '" +
                             out + "'");
    }
    // Qt keeps references to argc and argv for as long as the application lives. Members are built
    // in this order and destroyed in reverse, so app must stay last.
    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    QGuiApplication app{argc, argv};
};

// Column B of rows 1 to 21 of a sheet: heading (the sender in row 2), ten address rows, the footer.
std::string SheetRows(const std::string& sheet, const std::vector<std::string>& addresses) {
    // The bars separate rows: this prefix covers rows 1 to 5, the loop adds rows 6 to 15, and the
    // six bars at the end open rows 16 to 21. A sheet with fewer addresses still gets ten address
    // rows, the spare ones empty.
    std::string s = sheet + ": |Odesílatel|||";
    for (size_t i = 0; i < 10; ++i)
        s += "|" + (i < addresses.size() ? addresses[i] : std::string());
    return s + "||||||\nsame\n";
}

TEST_F(PostalTest, TenAddresseesASheetBetweenTheTemplatesHeadingAndFooter) {
    std::string text = "\xEF\xBB\xBF"
                       "A;;C;D;e;f\r\nx;y;z\r\n";
    // The byte order mark must not stick to the first name. Of "A;;C;D;e;f" the first four fields
    // count and the empty one is left out, which gives A/C/D; "x;y;z" has only three fields and
    // yields no address. With numbers 2 to 25 that makes 25 addresses, spread 10, 10 and 5 over
    // three sheets.
    std::vector<std::string> expected{"A/C/D"};
    for (int i = 2; i <= 25; ++i) {
        text += "Jméno " + std::to_string(i) + ";Ulice;Město;PSČ\r\n";
        expected.push_back("Jméno " + std::to_string(i) + "/Ulice/Město/PSČ");
    }
    const std::string in = Dir.Write("adresy.txt", text), out = Dir.Path + "/out_Posta.xlsx";
    TVytvorUzivXLS v;
    v.PodaniPosta(in, out, "Odesílatel");
    EXPECT_EQ(Describe(out), SheetRows("List1", {expected.begin(), expected.begin() + 10}) +
                                 SheetRows("List2", {expected.begin() + 10, expected.begin() + 20}) +
                                 SheetRows("List3", {expected.begin() + 20, expected.end()}));
}

TEST_F(PostalTest, AnEmptyListSavesOneEmptySheetAndAMissingTemplateNothing) {
    const std::string out = Dir.Path + "/empty.xlsx";
    TVytvorUzivXLS v;
    // The type is spelled out because PodaniPosta also takes a file name in this place. With no
    // addresses not even the sender is written, so the used range has no rows.
    v.PodaniPosta(std::vector<std::string>{}, out, "Kdo");
    platform::TXlsxBook b;
    b.Open(out);
    EXPECT_EQ(b.SheetCount(), 1);
    EXPECT_EQ(b.UsedRange(1).Rows, 0);

    std::filesystem::remove(Dir.Path + "/prog/TemplateXLS/VzorPostaN.xlsx");
    try {
        // One complete address gives the call a sheet to build, for which it needs the template.
        // The failure must leave no output file.
        v.PodaniPosta(std::vector<std::string>{"a;b;c;d"}, Dir.Path + "/none.xlsx", "Kdo");
        ADD_FAILURE();
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "VzorPosta.xlsx ??");
    }
    EXPECT_FALSE(std::filesystem::exists(Dir.Path + "/none.xlsx"));
}

TEST_F(XlsJxMacroTest, AppendedSheetsComeAfterTheTemplateWithTheirMacros) {
    platform::TXlsxBook t;
    t.SetText(1, 1, 1, "!$hlava");
    t.Save(Dir.Path + "/t1.xlsx");
    platform::TXlsxBook a;
    a.SetText(1, 5, 3, "!$prvni");
    a.SetColumnWidth(1, 3, 17);
    a.SetText(1, 6, 4, "text");
    a.AddSheet("Druhý");
    a.SetText(2, 2, 2, "!$druhy");
    a.Save(Dir.Path + "/a.xlsx");
    TFXlsJxMacro x;
    ASSERT_EQ(x.LoadXls(Dir.Path + "/t1.xlsx"), 1);
    // A failed append returns -1 and leaves the loaded book as it was, so the next append gives 1
    // + 2 sheets and SourceList has two entries.
    EXPECT_EQ(x.AppendXls(Dir.Path + "/none.xlsx"), -1);
    // The result counts the macros of the appended file alone, not the three now in the book.
    ASSERT_EQ(x.AppendXls(Dir.Path + "/a.xlsx"), 2);
    ASSERT_EQ(x.Book().SheetCount(), 3);
    TJxXlsMacroRec r;
    ASSERT_GE(x.FindMacro("$PRVNI_H", r), 0);
    EXPECT_EQ(r.List, 2);
    EXPECT_EQ(r.Row, 1) << "the used range from C5 lands at A1";
    EXPECT_EQ(r.Col, 1);
    // The whole used range moves by the same step: with C5 going to A1, the text from D6 arrives
    // at row 2, column 2, and the width of column C goes to column A.
    EXPECT_EQ(x.Book().CellText(2, 2, 2), "text");
    EXPECT_DOUBLE_EQ(x.Book().ColumnWidth(2, 1), 17);
    ASSERT_GE(x.FindMacro("$DRUHY_H", r), 0);
    EXPECT_EQ(r.List, 3);
    EXPECT_EQ(x.SourceList().size(), 2u);
    EXPECT_EQ(x.SourceList()[1].second, 2);
}

TEST_F(XlsJxMacroTest, TheShippedTemplatesOpenOutsideAndMakeAPostalSheet) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    QGuiApplication app{argc, argv};
    const std::string dir = TARVO_XLS_TEMPLATES;
    EXPECT_EQ(test::RunTool("/usr/bin/python3 '" TARVO_TEST_FIXTURES "/xlsx_outside.py' open '" + dir +
                            "/VzorPostaN.xlsx' '" + dir + "/VzorPosta.xlsx' '" + dir + "/VzorPosta.bmp'"),
              "['Podání']\n['List1']\n(96, 32)\n");
    // The program folder becomes the parent of dir, and templates are sought in its TemplateXLS
    // subfolder, so dir itself has to bear that name.
    StartupCtx().ProgramFileName = dir + "/../tarvo";
    TVytvorUzivXLS v;
    v.PodaniPosta(std::vector<std::string>{"Jan Novák;Dlouhá 1;Praha;110 00", "krátká;řádka"},
                  Dir.Path + "/p.xlsx", "Úřad");
    platform::TXlsxBook b;
    b.Open(Dir.Path + "/p.xlsx");
    EXPECT_EQ(b.SheetName(1), "List1");
    EXPECT_EQ(b.CellText(1, 2, 2), "Úřad");
    // Addresses begin in row 6 and take ten rows whether filled or not, which keeps the footer at
    // row 17 even for this short list.
    EXPECT_EQ(b.CellText(1, 6, 2), "Jan Novák\nDlouhá 1\nPraha\n110 00");
    EXPECT_EQ(b.CellText(1, 17, 1), "Podací pošta:") << "the footer after ten address rows";
    ResetProgramState();
}

} // namespace
} // namespace tarvo
