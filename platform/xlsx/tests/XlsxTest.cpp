/*
 * Drives TXlsxBook through whole round trips: a package is written from raw parts or built through
 * the class's own calls, opened or edited, saved into a temporary folder, then checked. Results
 * are read back through a second TXlsxBook and also searched for in the raw XML of the saved
 * parts, since a book could agree with its own mistakes. One test goes further and has a Python
 * script using openpyxl print what it finds in the saved file. ForeignBook supplies the starting
 * package, and several tests replace or extend its parts by position. Sheets, rows and columns are
 * counted from 1 throughout, and ranges are given as first row, first column, number of rows,
 * number of columns.
 */
#include "platform/xlsx/Xlsx.h"
#include "platform/xlsx/XlsxFormat.h"

#include "foundation/tests/TestFolders.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::platform {
namespace {

using test::TTestDir;

// A package of the parts as a file.
void WriteZip(const std::string& file, const std::vector<std::pair<std::string, std::string>>& parts) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // The ASSERT macros return from the function they stand in, which is why this helper returns
    // void. A failure here ends the helper and is recorded, but the calling test runs on.
    ASSERT_NE(z, nullptr);
    // The last argument of 0 means libzip neither copies nor frees the bytes, and it reads them
    // when zip_close writes the archive. The loop therefore binds by reference: a copy made for
    // each round would be gone by then.
    for (const auto& [name, bytes] : parts)
        zip_file_add(z, name.c_str(), zip_source_buffer(z, bytes.data(), bytes.size(), 0), ZIP_FL_ENC_UTF_8);
    ASSERT_EQ(zip_close(z), 0);
}

using test::ReadZipEntry;

// A workbook as another program writes it: shared strings, a rich text run, a style on a cell, and a
// part this layer does not know.
std::vector<std::pair<std::string, std::string>> ForeignBook(const std::string& sheetTarget) {
    const std::string ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    const std::string rel = R"(xmlns="http://schemas.openxmlformats.org/package/2006/relationships")";
    // The common start of the relationship types. The pieces below add officeDocument, worksheet
    // or sharedStrings to it.
    const std::string t = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // Tests reach into this list by index, 3 being the workbook's relationships and 5 the sheet,
    // so a new part belongs at the end. The sheet holds B3 (shared string 0), D3 (2.5), C5 (shared
    // string 1) and E5, which has a style and no value. Relationship targets are relative to the
    // folder of the part they belong to, so worksheets/sheet1.xml means xl/worksheets/sheet1.xml,
    // while the leading slash in _rels/.rels starts at the package root.
    return {
        {"[Content_Types].xml",
         R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {"_rels/.rels", "<Relationships " + rel + R"(><Relationship Id="r1" Type=")" + t +
                            R"(officeDocument" Target="/xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml",
         "<workbook " + ns +
             R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
             R"(<sheets><sheet name="VYKAZ" sheetId="1" r:id="rId7"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", "<Relationships " + rel + R"(><Relationship Id="rId7" Type=")" + t +
                                           R"(worksheet" Target=")" + sheetTarget +
                                           R"("/><Relationship Id="rId8" Type=")" + t +
                                           R"(sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
        {"xl/sharedStrings.xml", "<sst " + ns +
                                     R"(><si><t>!$Pro1</t></si><si><r><t>Žlu</t></r><r><t>ťoučký</t></r>)"
                                     R"(<rPh><t>x</t></rPh></si></sst>)"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet " + ns +
             R"(><sheetData><row r="3"><c r="B3" t="s" s="4"><v>0</v></c>)"
             R"(<c r="D3"><v>2.5</v></c></row><row r="5"><c r="C5" t="s"><v>1</v></c>)"
             R"(<c r="E5" s="2"/></row></sheetData><mergeCells count="1">)"
             R"(<mergeCell ref="B3:C3"/></mergeCells></worksheet>)"},
        {"xl/media/logo.bin", std::string("\x00\x01\x02", 3)},
    };
}

TEST(Xlsx, AForeignWorkbookReadsItsSharedStringsAndKeepsWhatItDoesNotKnowWhenSaved) {
    TTestDir dir;
    const std::string in = dir.Path + "/in.xlsx", out = dir.Path + "/out.xlsx";
    WriteZip(in, ForeignBook("worksheets/sheet1.xml"));
    TXlsxBook b;
    b.Open(in);
    ASSERT_EQ(b.SheetCount(), 1);
    // The sheet is stored as VYKAZ, so the lookup ignores case. A name that is not there gives -1
    // and does not throw.
    EXPECT_EQ(b.FindSheet("vykaz"), 1);
    EXPECT_EQ(b.FindSheet("jiny"), -1);
    // Arguments are sheet, row, column: 3, 2 is B3. Its stored value is 0, an index into the
    // shared strings, and the text found there is what comes back.
    EXPECT_EQ(b.CellText(1, 3, 2), "!$Pro1");
    EXPECT_EQ(b.CellText(1, 5, 3), "Žluťoučký") << "runs joined, the phonetic run left out";
    EXPECT_EQ(b.CellText(1, 3, 4), "2.5");
    EXPECT_FALSE(b.HasValue(1, 5, 5)) << "a styled cell without a value";
    // Only cells with a value count: rows 3 to 5 and columns B to D give 3 by 3. E5 would widen it
    // to four columns if its style were enough.
    const TXlsxRange r = b.UsedRange(1);
    EXPECT_EQ(r.Row, 3);
    EXPECT_EQ(r.Col, 2);
    EXPECT_EQ(r.Rows, 3);
    EXPECT_EQ(r.Cols, 3);
    // The last row is Row + Rows - 1 and the last column Col + Cols - 1. Here E5 counts, so the
    // last column is 5 where UsedRange ends at 4.
    const TXlsxRange stored = b.StoredRange(1);
    EXPECT_EQ(stored.Row + stored.Rows - 1, 5) << "the styled cell counts where the cells are stored";
    EXPECT_EQ(stored.Col + stored.Cols - 1, 5);

    // B3 pointed at a shared string and now gets a text of its own. The & and < must be escaped in
    // the part and come back as typed.
    b.SetText(1, 3, 2, "Kříž & <syn>");
    // Row 4 is not in the sheet yet and has to be created between rows 3 and 5.
    b.SetNumber(1, 4, 1, 12.25);
    b.SetText(1, 5, 4, "mezi");  // between two cells of a row
    b.SetText(1, 1, 1, "první"); // a row before every other
    b.Save(out);

    // A second book sees only what reached the file, nothing left in the memory of the first.
    TXlsxBook c;
    c.Open(out);
    EXPECT_EQ(c.CellText(1, 3, 2), "Kříž & <syn>");
    EXPECT_EQ(c.CellText(1, 4, 1), "12.25");
    EXPECT_EQ(c.CellText(1, 5, 4), "mezi");
    EXPECT_EQ(c.CellText(1, 1, 1), "první");
    // C5 was not edited, so its index must still lead to the same shared string after the save.
    EXPECT_EQ(c.CellText(1, 5, 3), "Žluťoučký");
    const std::string sheet = ReadZipEntry(out, "xl/worksheets/sheet1.xml");
    // The style number 4 is kept while the cell's type changes from s, a shared string, to
    // inlineStr. The search also fixes the order of the attributes.
    EXPECT_NE(sheet.find(R"(<c r="B3" s="4" t="inlineStr">)"), std::string::npos)
        << "the style stays: " << sheet;
    EXPECT_NE(sheet.find(R"(<mergeCell ref="B3:C3"/>)"), std::string::npos);
    // Rows must stand in ascending order, and so must the cells within a row, whatever the order
    // of the edits. A left-hand text that is absent gives npos, the largest size_t, and so fails
    // the check as well.
    EXPECT_LT(sheet.find(R"(r="A1")"), sheet.find(R"(r="B3")"));
    EXPECT_LT(sheet.find(R"(r="C5")"), sheet.find(R"(r="D5")"));
    EXPECT_LT(sheet.find(R"(r="D5")"), sheet.find(R"(r="E5")"));
    // The length is given because the first byte is zero: a string made from the bare literal
    // would end there and be empty.
    EXPECT_EQ(ReadZipEntry(out, "xl/media/logo.bin"), std::string("\x00\x01\x02", 3));
}

TEST(Xlsx, ANewWorkbookHasOneEmptySheetAndReadsBackWhatWasWritten) {
    TTestDir dir;
    TXlsxBook b;
    // A constructed book is ready for use without Open.
    ASSERT_EQ(b.SheetCount(), 1);
    EXPECT_EQ(b.SheetName(1), "List1");
    // With no values the used range has zero rows, which is how an empty sheet is told from one
    // whose only value is in A1.
    EXPECT_EQ(b.UsedRange(1).Rows, 0);
    // Column letters count in base 26 without a zero: 28 is 26 + 2, hence AB. This also writes a
    // cell far to the right in a sheet without rows.
    b.SetText(1, 2, 28, "AB2");
    EXPECT_EQ(TXlsxBook::CellRef(2, 28), "AB2");
    b.Save(dir.Path + "/n.xlsx");
    TXlsxBook c;
    c.Open(dir.Path + "/n.xlsx");
    EXPECT_EQ(c.CellText(1, 2, 28), "AB2");
    // The book has one sheet, so number 2 is out of range. That is ERangeError, a different type
    // from the EXlsxError thrown for files that are refused.
    EXPECT_THROW(c.CellText(2, 1, 1), ERangeError);
}

TEST(Xlsx, WhatIsNoWorkbookIsRefusedAndLeavesNoSheet) {
    TTestDir dir;
    const std::string text = dir.Write("a.xlsx", "not a zip");
    const std::string escape = dir.Path + "/b.xlsx";
    auto parts = ForeignBook("worksheets/sheet1.xml");
    // The rest of this package is a complete workbook; one entry whose name climbs out of the
    // package is enough to have the whole file refused.
    parts.emplace_back("../outside.xml", "<x/>");
    WriteZip(escape, parts);
    const std::string broken = dir.Path + "/c.xlsx";
    auto bad = ForeignBook("worksheets/sheet1.xml");
    // Index 5 is the sheet part. Its row number is not a number, and Open itself has to refuse it,
    // not a later read of a cell.
    bad[5].second = "<worksheet><sheetData><row r=\"x\"/></sheetData></worksheet>";
    WriteZip(broken, bad);
    const std::string missing = dir.Path + "/d.xlsx";
    // The workbook's relationship now points at xl/worksheets/none.xml, and the package has no
    // such part.
    WriteZip(missing, ForeignBook("worksheets/none.xml"));
    for (const std::string& f : {text, escape, broken, missing, dir.Path + "/nothing.xlsx"}) {
        // A fresh book for each file, because a new one starts with one sheet. The count of 0
        // after the throw therefore shows that a failed Open also drops that first sheet.
        TXlsxBook b;
        EXPECT_THROW(b.Open(f), EXlsxError) << f;
        EXPECT_EQ(b.SheetCount(), 0) << f;
    }
}

TEST(Xlsx, AnOldBinaryWorkbookIsNamedAsSuch) {
    TTestDir dir;
    // The length 12 is the eight leading bytes plus the four letters of "rest".
    const std::string f = dir.Write("old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1rest", 12));
    TXlsxBook b;
    try {
        b.Open(f);
        // Reached only when Open did not throw.
        ADD_FAILURE();
    } catch (const EXlsxError& e) {
        // The whole message is compared, path included, so a change of wording has to be made here
        // too.
        EXPECT_EQ(e.what(), "Soubor " + f + " je ve formátu XLS; program pracuje se sešity XLSX");
    }
}

TEST(Xlsx, SheetsAreAddedRenamedAndDeletedInThePackage) {
    TTestDir dir;
    const std::string f = dir.Path + "/s.xlsx";
    TXlsxBook b;
    // Seven characters are replaced, each by its own underscore, and runs are not merged: "]:"
    // becomes two.
    EXPECT_EQ(TXlsxBook::SafeSheetName("a[b]:c*d?e/f\\g"), "a_b__c_d_e_f_g");
    // Sheet names are cut to 31 characters, the longest Excel accepts.
    EXPECT_EQ(TXlsxBook::SafeSheetName(std::string(40, 'x')), std::string(31, 'x'));
    // AddSheet returns the number of the new sheet; the book's first sheet already has number 1.
    EXPECT_EQ(b.AddSheet("Druhý"), 2);
    EXPECT_EQ(b.AddSheet("Třetí"), 3);
    EXPECT_THROW(b.AddSheet("druhý"), EXlsxError) << "names differ in more than case";
    b.SetText(2, 1, 1, "v druhém");
    b.SetText(3, 2, 2, "ve třetím");
    b.RenameSheet(1, "První");
    // Later sheets move up: the third sheet becomes number 2, and its text is looked for there
    // after reopening.
    b.DeleteSheet(2);
    b.Save(f);
    TXlsxBook c;
    c.Open(f);
    ASSERT_EQ(c.SheetCount(), 2);
    EXPECT_EQ(c.SheetName(1), "První");
    EXPECT_EQ(c.SheetName(2), "Třetí");
    EXPECT_EQ(c.CellText(2, 2, 2), "ve třetím");
    const std::string types = ReadZipEntry(f, "[Content_Types].xml");
    // Deleting a sheet changes the numbers callers use but not the names of the parts. The sheet
    // now numbered 2 still lives in sheet3.xml, and its content type must go on naming that part.
    EXPECT_NE(types.find("/xl/worksheets/sheet3.xml"), std::string::npos) << types;
    EXPECT_EQ(types.find("/xl/worksheets/sheet2.xml"), std::string::npos)
        << "the deleted sheet's type went too";
    EXPECT_TRUE(ReadZipEntry(f, "xl/worksheets/sheet2.xml").empty());
    // Two sheets are left, so the first deletion succeeds; the next would leave the workbook
    // without a sheet and throws.
    c.DeleteSheet(1);
    EXPECT_THROW(c.DeleteSheet(1), EXlsxError) << "the last sheet stays";
}

TEST(Xlsx, MergesWidthsAndHeightsWithTheSheetsStandards) {
    TTestDir dir;
    const std::string in = dir.Path + "/in.xlsx", out = dir.Path + "/out.xlsx";
    auto parts = ForeignBook("worksheets/sheet1.xml");
    // Columns B to D share one <col> element with width 10 and style 3, row 3 has a height of its
    // own, and the sheet's standards are width 9 and height 12.75. The <pageMargins> after the
    // merges serves the check on element order at the end.
    parts[5].second =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<sheetFormatPr defaultRowHeight="12.75" defaultColWidth="9"/>)"
        R"(<cols><col min="2" max="4" width="10" customWidth="1" style="3"/></cols>)"
        R"(<sheetData><row r="3" ht="20" customHeight="1"><c r="B3"><v>1</v></c></row></sheetData>)"
        R"(<mergeCells count="1"><mergeCell ref="B3:C4"/></mergeCells><pageMargins left="1"/>)"
        R"(</worksheet>)";
    WriteZip(in, parts);
    TXlsxBook b;
    b.Open(in);
    TXlsxRange a;
    // Row 4, column 3 is C4, the last corner of B3:C4: asking about any cell of a merge has to
    // give the whole area.
    EXPECT_TRUE(b.MergedArea(1, 4, 3, a));
    EXPECT_EQ(a.Row, 3);
    EXPECT_EQ(a.Col, 2);
    EXPECT_EQ(a.Rows, 2);
    EXPECT_EQ(a.Cols, 2);
    EXPECT_FALSE(b.MergedArea(1, 5, 5, a));
    // The area is written even when the answer is false: one row, not the 2 left over from the
    // call before.
    EXPECT_EQ(a.Rows, 1);
    EXPECT_DOUBLE_EQ(b.ColumnWidth(1, 3), 10);
    EXPECT_DOUBLE_EQ(b.ColumnWidth(1, 1), 9) << "the sheet's standard";
    EXPECT_DOUBLE_EQ(b.RowHeight(1, 3), 20);
    EXPECT_DOUBLE_EQ(b.RowHeight(1, 4), 12.75);
    // A new workbook states no standards of its own, so the fallbacks 8.43 and 15 apply.
    EXPECT_DOUBLE_EQ(TXlsxBook().ColumnWidth(1, 1), 8.43);
    EXPECT_DOUBLE_EQ(TXlsxBook().RowHeight(1, 1), 15);

    // Column 3 lies in the middle of the stored range 2 to 4, which must be split so that 2 and 4
    // keep their width. Columns 7 and 1 then need entries after and before the existing ones.
    b.SetColumnWidth(1, 3, 20);
    b.SetColumnWidth(1, 7, 5);
    b.SetColumnWidth(1, 1, 2.5);
    b.SetRowHeight(1, 8, 30);
    // Four rows down, three columns in, two rows by three columns: C4:E5. It shares C4 with the
    // old merge, and merges may not overlap.
    b.Merge(1, {4, 3, 2, 3}); // overlaps B3:C4, which goes
    b.Merge(1, {10, 1, 1, 2});
    // B10 is the second cell of A10:B10; naming a cell inside the merge is enough to undo it.
    b.Unmerge(1, 10, 2);
    b.Save(out);
    TXlsxBook c;
    c.Open(out);
    EXPECT_DOUBLE_EQ(c.ColumnWidth(1, 2), 10);
    EXPECT_DOUBLE_EQ(c.ColumnWidth(1, 3), 20);
    EXPECT_DOUBLE_EQ(c.ColumnWidth(1, 4), 10);
    EXPECT_DOUBLE_EQ(c.ColumnWidth(1, 7), 5);
    EXPECT_DOUBLE_EQ(c.ColumnWidth(1, 1), 2.5);
    EXPECT_DOUBLE_EQ(c.RowHeight(1, 8), 30);
    // E5 is the far corner of C4:E5.
    EXPECT_TRUE(c.MergedArea(1, 5, 5, a));
    EXPECT_EQ(a.Row, 4);
    EXPECT_EQ(a.Cols, 3);
    // B3 lies outside the new merge, so this shows that the old one was removed as a whole and not
    // trimmed.
    EXPECT_FALSE(c.MergedArea(1, 3, 2, a));
    EXPECT_FALSE(c.MergedArea(1, 10, 1, a));
    const std::string sheet = ReadZipEntry(out, "xl/worksheets/sheet1.xml");
    // Column 4 was split off from the range 2 to 4 and must carry over its attributes, style 3
    // included, not just its width.
    EXPECT_NE(sheet.find(R"(<col min="4" max="4" width="10" customWidth="1" style="3"/>)"), std::string::npos)
        << "the rest of a range keeps its look: " << sheet;
    // The worksheet schema fixes the order of these elements, so each has to be inserted at its
    // place and not appended.
    EXPECT_LT(sheet.find("<cols>"), sheet.find("<sheetData>"));
    EXPECT_LT(sheet.find("<mergeCells"), sheet.find("<pageMargins"));
}

TEST(Xlsx, APictureIsAnchoredAtItsCellWithItsSize) {
    TTestDir dir;
    const std::string f = dir.Path + "/p.xlsx";
    TXlsxBook b;
    // No type is passed to AddPicture, so the leading bytes alone decide between .png and .jpeg.
    // What follows them is filler, which shows that the image is not decoded.
    const std::string png("\x89PNG\r\n\x1A\nrest", 12), jpeg("\xFF\xD8\xFF\xE0rest", 8);
    b.AddPicture(1, 5, 4, png, 164, 30);
    b.AddPicture(1, 1, 1, jpeg, 10, 10);
    EXPECT_THROW(b.AddPicture(1, 1, 1, "GIF89a", 1, 1), EXlsxError);
    b.Save(f);
    const std::string drawing = ReadZipEntry(f, "xl/drawings/drawing1.xml");
    // Anchors count from 0 while the calls count from 1: row 5, column 4 is written as row 4,
    // column 3.
    EXPECT_NE(drawing.find("<xdr:from><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>4</xdr:row>"),
              std::string::npos)
        << drawing;
    // Sizes are given in points and stored in EMU, 12700 to the point: 164 gives 2082800 and 30
    // gives 381000.
    EXPECT_NE(drawing.find(R"(<xdr:ext cx="2082800" cy="381000"/>)"), std::string::npos);
    EXPECT_EQ(ReadZipEntry(f, "xl/media/image1.png"), png);
    EXPECT_EQ(ReadZipEntry(f, "xl/media/image1.jpeg"), jpeg);
    // A picture is reached in steps: the sheet's <drawing> names a relationship to the drawing
    // part, whose own relationships name the images. A missing link anywhere would leave the
    // picture out.
    EXPECT_NE(ReadZipEntry(f, "xl/worksheets/_rels/sheet1.xml.rels").find("../drawings/drawing1.xml"),
              std::string::npos);
    EXPECT_NE(ReadZipEntry(f, "xl/drawings/_rels/drawing1.xml.rels").find("../media/image1.jpeg"),
              std::string::npos);
    EXPECT_NE(ReadZipEntry(f, "xl/worksheets/sheet1.xml").find("<drawing r:id="), std::string::npos);
    const std::string types = ReadZipEntry(f, "[Content_Types].xml");
    // Images are declared by extension, the drawing by its part name.
    EXPECT_NE(types.find(R"(Extension="png")"), std::string::npos);
    EXPECT_NE(types.find("/xl/drawings/drawing1.xml"), std::string::npos);
}

TEST(Xlsx, FormatsRowsAndPageSetupCopyBetweenWorkbooks) {
    TTestDir dir;
    auto parts = ForeignBook("worksheets/sheet1.xml");
    const std::string ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    // The styles part is found through the workbook's relationships, so adding the part alone
    // would not be enough.
    parts[3].second.insert(
        parts[3].second.find("</Relationships>"),
        R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)");
    // Format 1 combines number format 164, font 1, fill 2 and border 1, none of them the first
    // entry. A copy that carried over bare indexes would point at nothing in the new workbook.
    parts.emplace_back(
        "xl/styles.xml",
        "<styleSheet " + ns +
            R"(><numFmts count="1"><numFmt numFmtId="164" formatCode="0.000"/></numFmts>)"
            R"(<fonts count="2"><font><sz val="11"/></font><font><b/><sz val="14"/><name val="Arial"/></font></fonts>)"
            R"(<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>)"
            R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/></patternFill></fill></fills>)"
            R"(<borders count="2"><border/><border><left style="thin"/><bottom style="double"/></border></borders>)"
            R"(<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
            R"(<xf numFmtId="164" fontId="1" fillId="2" borderId="1"><alignment horizontal="center" wrapText="1"/></xf>)"
            R"(</cellXfs></styleSheet>)");
    // B3 and D3 both use format 1, one with a number and one with an inline text. The r:id on
    // <pageSetup> refers to a relationship of this sheet, which the copy must not take along.
    parts[5].second =
        "<worksheet " + ns +
        R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>)"
        R"(<sheetData><row r="3" ht="20" customHeight="1"><c r="B3" s="1"><v>2.5</v></c><c r="D3" s="1" t="inlineStr"><is><t>x &amp; y</t></is></c></row></sheetData>)"
        R"(<mergeCells count="1"><mergeCell ref="B3:C3"/></mergeCells><printOptions gridLines="1"/>)"
        R"(<pageMargins left="0.4" right="0.4" top="1" bottom="1" header="0.3" footer="0.3"/>)"
        R"(<pageSetup paperSize="9" orientation="landscape" fitToHeight="1" r:id="rId1"/>)"
        R"(<headerFooter><oddHeader>&amp;CHlava</oddHeader></headerFooter></worksheet>)";
    WriteZip(dir.Path + "/src.xlsx", parts);
    TXlsxBook src;
    src.Open(dir.Path + "/src.xlsx");
    // The format carries its contents, the number format as its code and the font as its XML, not
    // indexes into this workbook's tables. That is what lets it be applied in another workbook.
    const TXlsxFormat f = src.CellFormat(1, 3, 2);
    EXPECT_EQ(f.NumFmtCode, "0.000");
    EXPECT_NE(f.Font.find("Arial"), std::string::npos);
    EXPECT_NE(f.Alignment.find("center"), std::string::npos);
    EXPECT_EQ(src.CellFormat(1, 9, 9).Font, "<font><sz val=\"11\"/></font>")
        << "a missing cell: the first format";
    EXPECT_EQ(TXlsxBook().CellFormat(1, 1, 1), TXlsxFormat{}) << "a workbook without styles";

    TXlsxBook dst; // a new workbook has no styles yet
    // Row 3 onto row 7: its height, its merge, its two cells' formats and values.
    dst.SetRowHeight(1, 7, src.RowHeight(1, 3));
    TXlsxRange merged;
    ASSERT_TRUE(src.MergedArea(1, 3, 2, merged));
    // The merge keeps its columns and size and only its first row changes: B3:C3 becomes B7:C7.
    dst.Merge(1, {7, merged.Col, merged.Rows, merged.Cols});
    for (const int32_t c : {2, 4}) {
        dst.SetCellFormat(1, 7, c, src.CellFormat(1, 3, c));
        dst.CopyValue(src, 1, 3, c, 1, 7, c);
    }
    dst.CopyPageSetup(src, 1, 1);
    // A third cell with the same format, so that the count of <xf> entries below shows whether
    // equal formats share one.
    dst.SetCellFormat(1, 8, 1, f);
    dst.Save(dir.Path + "/dst.xlsx");
    TXlsxBook c;
    c.Open(dir.Path + "/dst.xlsx");
    EXPECT_EQ(c.CellFormat(1, 7, 2), f);
    EXPECT_EQ(c.CellFormat(1, 7, 4), f);
    EXPECT_EQ(c.CellText(1, 7, 2), "2.5");
    EXPECT_EQ(c.CellText(1, 7, 4), "x & y");
    EXPECT_DOUBLE_EQ(c.RowHeight(1, 7), 20);
    TXlsxRange a;
    EXPECT_TRUE(c.MergedArea(1, 7, 3, a));
    EXPECT_EQ(a.Col, 2);
    const std::string styles = ReadZipEntry(dir.Path + "/dst.xlsx", "xl/styles.xml");
    size_t xfs = 0;
    // The search starts at <cellXfs> because the schema puts <cellStyleXfs>, which also holds <xf>
    // entries, before it.
    for (size_t at = styles.find("<cellXfs"); (at = styles.find("<xf ", at + 1)) != std::string::npos;)
        ++xfs;
    EXPECT_EQ(xfs, 2u) << "the default and the one copied format, shared by three cells: " << styles;
    const std::string sheet = ReadZipEntry(dir.Path + "/dst.xlsx", "xl/worksheets/sheet1.xml");
    // The r:id is gone: it would name a relationship that belongs to the source sheet.
    EXPECT_NE(sheet.find(R"(<pageSetup paperSize="9" orientation="landscape" fitToHeight="1"/>)"),
              std::string::npos)
        << "without the printer's settings part: " << sheet;
    EXPECT_NE(sheet.find("<oddHeader>&amp;CHlava</oddHeader>"), std::string::npos);
    EXPECT_NE(sheet.find(R"(<pageSetUpPr fitToPage="1"/>)"), std::string::npos);
    EXPECT_LT(sheet.find("<printOptions"), sheet.find("<pageMargins"));
    // The new workbook began without styles, so the part created for the copied format must also
    // be declared here.
    EXPECT_NE(ReadZipEntry(dir.Path + "/dst.xlsx", "[Content_Types].xml").find("/xl/styles.xml"),
              std::string::npos);
}

TEST(Xlsx, APageSetupIsWrittenAndReadBack) {
    TTestDir dir;
    TXlsxBook b;
    EXPECT_EQ(b.PageSetup(1), TXlsxPageSetup{}) << "the defaults of a sheet without one";
    TXlsxPageSetup p;
    p.PaperSize = 8;
    p.Landscape = true;
    p.Gridlines = true;
    p.Left = 0.4;
    p.Footer = 0.2;
    // The file keeps the left, centre and right sections in one string marked by &L, &C and &R.
    // The lone & and the code &P must both come through that joining and splitting unchanged.
    p.CenterHeader = "Pošta & spol";
    p.RightHeader = "&P";
    p.LeftFooter = "pata";
    // Zoom 0 gives way to fitting: one page wide, with FitTall 0 leaving the number of pages down
    // open.
    p.Zoom = 0;
    p.FitTall = 0;
    p.FitWide = 1;
    b.SetPageSetup(1, p);
    b.SetText(1, 1, 1, "x");
    b.Save(dir.Path + "/p.xlsx");
    TXlsxBook c;
    c.Open(dir.Path + "/p.xlsx");
    EXPECT_EQ(c.PageSetup(1), p);
    // The sheet already has a page setup here, so this one has to replace it. The change is not
    // saved, and the part read below is still the one from the first save.
    p.Zoom = 75;
    c.SetPageSetup(1, p);
    EXPECT_EQ(c.PageSetup(1).Zoom, 75);
    const std::string sheet = ReadZipEntry(dir.Path + "/p.xlsx", "xl/worksheets/sheet1.xml");
    EXPECT_LT(sheet.find("<sheetPr>"), sheet.find("<sheetData"));
    EXPECT_LT(sheet.find("<pageSetup "), sheet.find("<headerFooter>"));
}

// One attribute changed on a cell's format, what the outside reader sees of it, and that it reads back.
struct TAttrCase {
    const char* Python; // an expression over the cell c
    // The text Python prints for the expression: a single string appears bare, while strings
    // inside a tuple are quoted.
    const char* Seen;
    // Applied to the format of a cell that has none yet, so each case starts from the defaults.
    std::function<void(TXlsxFormat&)> Set;
    std::function<bool(const TXlsxFormat&)> ReadsBack;
};

TEST(Xlsx, FormatAttributesAreWrittenOneByOneAndReadByAnOutsideReader) {
    // A colour is a palette index or an RGB value, with -1 for the half not used. The file numbers
    // the palette seven higher, so 3 is seen as 10 and 6 as 13, and an RGB value gains the alpha
    // FF.
    const TXlsxBorderLine thickRed{XlsxContinuous, XlsxThick, {3, -1}};
    const TXlsxBorderLine dashed{XlsxDash, XlsxMedium, {-1, 0x112233}};
    // A number format that is built in must use its fixed id, as 0.00% does with 10, and still
    // read back as its code.
    const std::vector<TAttrCase> cases = {
        {"c.number_format", "0.000", [](auto& f) { SetNumberFormat(f, "0.000"); },
         [](auto& f) { return NumberFormat(f) == "0.000"; }},
        {"c.number_format", "0.00%", [](auto& f) { SetNumberFormat(f, "0.00%"); },
         [](auto& f) { return f.NumFmtId == 10 && NumberFormat(f) == "0.00%"; }},
        {"c.font.name", "Arial", [](auto& f) { SetFontName(f, "Arial"); },
         [](auto& f) { return FontName(f) == "Arial" && FontSize(f) == 11; }},
        {"c.font.sz", "14.5", [](auto& f) { SetFontSize(f, 14.5); },
         [](auto& f) { return FontSize(f) == 14.5; }},
        {"c.font.color.indexed", "10",
         [](auto& f) {
             SetFontColor(f, {3, -1});
         },
         [](auto& f) {
             return FontColor(f) == TXlsxColor{3, -1};
         }},
        {"c.font.color.rgb", "FF123456",
         [](auto& f) {
             SetFontColor(f, {-1, 0x123456});
         },
         [](auto& f) {
             return FontColor(f) == TXlsxColor{-1, 0x123456};
         }},
        {"(c.font.b, c.font.i)", "(True, False)", [](auto& f) { SetFontFlag(f, TXlsxFontFlag::Bold, true); },
         [](auto& f) { return FontFlag(f, TXlsxFontFlag::Bold) && !FontFlag(f, TXlsxFontFlag::Italic); }},
        {"(c.font.i, c.font.strike, c.font.outline, c.font.shadow)", "(True, True, True, True)",
         [](auto& f) {
             // The flags are set one after another, and none may undo those before it.
             for (auto flag : {TXlsxFontFlag::Italic, TXlsxFontFlag::Strike, TXlsxFontFlag::Outline,
                               TXlsxFontFlag::Shadow})
                 SetFontFlag(f, flag, true);
         },
         [](auto& f) { return FontFlag(f, TXlsxFontFlag::Shadow) && FontFlag(f, TXlsxFontFlag::Strike); }},
        {"c.font.u", "double", [](auto& f) { SetFontUnderline(f, "double"); },
         [](auto& f) { return FontUnderline(f) == "double"; }},
        {"c.font.vertAlign", "superscript", [](auto& f) { SetFontVertAlign(f, "superscript"); },
         [](auto& f) { return FontVertAlign(f) == "superscript"; }},
        {"(c.font.charset, int(c.font.family))", "(238, 2)", [](auto& f) { SetFontCharset(f, 238); },
         [](auto& f) { return FontCharset(f) == 238 && FontFamily(f) == 2; }},
        {"(c.fill.fill_type, c.fill.fgColor.indexed, c.fill.bgColor.rgb)", "('darkGrid', 13, 'FFABCDEF')",
         [](auto& f) {
             SetFillPattern(f, "darkGrid");
             SetFillColor(f, {6, -1});
             SetFillPatternColor(f, {-1, 0xABCDEF});
         },
         [](auto& f) {
             return FillPattern(f) == "darkGrid" && FillColor(f) == TXlsxColor{6, -1};
         }},
        {"(c.border.left.style, c.border.left.color.indexed, c.border.bottom.style, "
         "c.border.bottom.color.rgb)",
         "('thick', 10, 'mediumDashed', 'FF112233')",
         [&](auto& f) {
             SetBorderLine(f, TXlsxEdge::Left, thickRed);
             SetBorderLine(f, TXlsxEdge::Bottom, dashed);
             // An inside edge belongs to a range and has no place in a single cell's border: it
             // reads back as no line, and the left edge stays as set.
             SetBorderLine(f, TXlsxEdge::InsideVertical, thickRed);
         },
         [&](auto& f) {
             return BorderLine(f, TXlsxEdge::Left) == thickRed &&
                    BorderLine(f, TXlsxEdge::Bottom) == dashed &&
                    BorderLine(f, TXlsxEdge::Top) == TXlsxBorderLine{} &&
                    BorderLine(f, TXlsxEdge::InsideVertical) == TXlsxBorderLine{};
         }},
        {"(c.border.top.style, c.border.right.style)", "('hair', 'dotted')",
         [](auto& f) {
             SetBorderLine(f, TXlsxEdge::Top, {XlsxContinuous, XlsxHairline, {}});
             SetBorderLine(f, TXlsxEdge::Right, {XlsxDot, XlsxThin, {}});
         },
         [](auto& f) { return BorderLine(f, TXlsxEdge::Right).LineStyle == XlsxDot; }},
        {"(c.border.diagonalDown, c.border.diagonalUp, c.border.diagonal.style)", "(True, False, 'double')",
         [](auto& f) {
             // Both diagonals share one line element and differ only in two flags. Clearing the
             // upward one must drop its flag and leave the double line to the downward one.
             SetBorderLine(f, TXlsxEdge::DiagonalUp, {XlsxContinuous, XlsxThin, {}});
             SetBorderLine(f, TXlsxEdge::DiagonalDown, {XlsxDouble, XlsxThick, {}});
             SetBorderLine(f, TXlsxEdge::DiagonalUp, {});
         },
         [](auto& f) {
             return BorderLine(f, TXlsxEdge::DiagonalDown).LineStyle == XlsxDouble &&
                    BorderLine(f, TXlsxEdge::DiagonalUp) == TXlsxBorderLine{};
         }},
        {"(c.alignment.horizontal, c.alignment.vertical, c.alignment.wrap_text, c.alignment.shrink_to_fit, "
         "c.alignment.text_rotation)",
         "('center', 'top', True, True, 90)",
         [](auto& f) {
             SetHorizontalAlignment(f, "center");
             SetVerticalAlignment(f, "top");
             SetWrapText(f, true);
             SetShrinkToFit(f, true);
             SetOrientation(f, 90);
         },
         [](auto& f) { return WrapText(f) && ShrinkToFit(f) && Orientation(f) == 90; }},
    };
    TTestDir dir;
    TXlsxBook b;
    std::string script = "import openpyxl\nws = openpyxl.load_workbook('" + dir.Path + "/f.xlsx').active\n";
    std::string seen;
    // Case i takes row i + 1: column A holds the cell that is inspected and column B the same
    // format again.
    for (size_t i = 0; i < cases.size(); ++i) {
        const int32_t row = int32_t(i) + 1;
        TXlsxFormat f = b.CellFormat(1, row, 1);
        cases[i].Set(f);
        b.SetCellFormat(1, row, 1, f);
        b.SetCellFormat(1, row, 2, f); // an equal format shares the style
        // Each case prints one line, its value followed by whether A and B have the same style id,
        // so the expected line ends in True.
        script += "c = ws['A" + std::to_string(row) + "']\nprint(" + cases[i].Python +
                  ", c.style_id == ws['B" + std::to_string(row) + "'].style_id)\n";
        seen += std::string(cases[i].Seen) + " True\n";
    }
    // 19 rows from row 2 and 3 columns from column 1 end at row 20, column C: $A$2:$C$20.
    b.SetPrintArea(1, {2, 1, 19, 3});
    // Added out of order and with 21 twice; the result must be sorted and without the repeat. A
    // break is named here by the row that starts the new page and in the file by the row above it,
    // so 11 and 21 are seen as 10 and 20.
    b.AddRowBreak(1, 21);
    b.AddRowBreak(1, 11);
    b.AddRowBreak(1, 21);
    // Set after the breaks, yet its elements have to land before <rowBreaks> in the sheet.
    b.SetPageSetup(1, {});
    b.Save(dir.Path + "/f.xlsx");
    script += "print(ws.print_area, [x.id for x in ws.row_breaks.brk])\n";
    seen += "['$A$2:$C$20'] [10, 20]\n";
    // The script runs once for the whole table and its output is compared as one text. It needs
    // /usr/bin/python3 with openpyxl installed.
    EXPECT_EQ(test::RunTool("/usr/bin/python3 '" + dir.Write("read.py", script) + "'"), seen);

    TXlsxBook c;
    c.Open(dir.Path + "/f.xlsx");
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(cases[i].ReadsBack(c.CellFormat(1, int32_t(i) + 1, 1))) << cases[i].Python;
    TXlsxRange area;
    ASSERT_TRUE(c.PrintArea(1, area));
    EXPECT_EQ(area.Row, 2);
    EXPECT_EQ(area.Rows, 19);
    EXPECT_EQ(area.Cols, 3);
    EXPECT_EQ(c.RowBreaks(1), (std::vector<int32_t>{11, 21}));
    const std::string sheet = ReadZipEntry(dir.Path + "/f.xlsx", "xl/worksheets/sheet1.xml");
    EXPECT_LT(sheet.find("<headerFooter"), sheet.find("<rowBreaks")) << "schema order";
    // An empty range removes the print area, after which PrintArea answers false.
    c.SetPrintArea(1, {});
    EXPECT_FALSE(c.PrintArea(1, area));
}

TEST(Xlsx, ThePaletteIsTheWorkbooksOwnWhereItHasOne) {
    TXlsxBook b;
    // The palette is numbered from 1, with 56 the highest used here; 0 is no entry and gives -1.
    EXPECT_EQ(b.PaletteRgb(3), 0xFF0000);
    EXPECT_EQ(b.PaletteRgb(56), 0x333333);
    EXPECT_EQ(b.PaletteRgb(0), -1);
    // A colour without an exact entry gets the index of the nearest one.
    EXPECT_EQ(b.PaletteIndex(0x33CCCD), 42);
    TTestDir dir;
    auto parts = ForeignBook("worksheets/sheet1.xml");
    std::string colors = "<colors><indexedColors>";
    // The file lists 64 entries from 0, and palette index 3 is entry 10, the same shift by seven
    // as in cell colours. Leaving the others black makes that entry easy to tell apart.
    for (int i = 0; i < 64; ++i)
        colors += i == 10 ? R"(<rgbColor rgb="FF0A0B0C"/>)" : R"(<rgbColor rgb="FF000000"/>)";
    parts.emplace_back("xl/styles.xml",
                       R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
                           colors + "</indexedColors></colors></styleSheet>");
    // Taken after emplace_back, which may move the vector's elements and would leave an earlier
    // reference dangling.
    std::string& rels = parts[3].second;
    rels.insert(
        rels.find("</Relationships>"),
        R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)");
    WriteZip(dir.Path + "/own.xlsx", parts);
    // The same book has already answered from the standard palette, so Open must also replace what
    // it knew of colours.
    b.Open(dir.Path + "/own.xlsx");
    EXPECT_EQ(b.PaletteRgb(3), 0x0A0B0C);
    // One step of blue away from entry 3 and far from black, so 3 is the nearest.
    EXPECT_EQ(b.PaletteIndex(0x0A0B0D), 3);
}

} // namespace
} // namespace tarvo::platform
