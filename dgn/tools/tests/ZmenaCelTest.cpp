/*
 * Checks the steps of the replacement one by one, mostly on elements built byte by byte in memory.
 * Texts are turned into keys and gathered in rows, rows are given cells and go through a template
 * file and back, and a library cell is turned, scaled and moved into the bytes of a placed cell.
 * Expected values are small enough to be worked out by hand from the sizes, angles and factors
 * passed in.
 */
#include "dgn/tools/ZmenaCel.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "dgn/v7/DgnObjN_Element.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace tarvo {
namespace {

using namespace tarvo::test;

// A 2D text element.
TDgnBytes TextBytes(uint8_t level, uint8_t colour, uint8_t weight, uint8_t style, const std::string& chars) {
    // The characters start at byte 60; an odd count gets one pad byte, since an element's length
    // is counted in 16-bit words, so "A" takes two bytes just as "Bc" does.
    TDgnBytes t(17, level, 24 + static_cast<int32_t>(chars.size() + chars.size() % 2));
    t.Symbology(colour, weight, style).U8(58, static_cast<uint8_t>(chars.size()));
    for (size_t i = 0; i < chars.size(); ++i)
        t.U8(60 + static_cast<int32_t>(i), static_cast<uint8_t>(chars[i]));
    return t;
}

// The same decoded as far as the key needs it.
TDgnElement Text(uint8_t level, uint8_t colour, uint8_t weight, uint8_t style, const std::string& chars) {
    const TDgnBytes t = TextBytes(level, colour, weight, style, chars);
    TDgnElement el;
    t.Into(el);
    // Length, type and level are set by hand here instead of being decoded by DgnDecodeHeader.
    el.ElLen = static_cast<int32_t>(t.B.size());
    el.ElTyp = 17;
    el.ElLev = level;
    return el;
}

TEST(ZmenaCel, TextsShareARowByLevelSymbologyAndLetters) {
    // The key puts style before weight, the reverse of the argument order: weight 2 and style 1
    // read "1  2".
    EXPECT_EQ(TextCellKey(Text(5, 3, 2, 1, "A")), " 5   3 1  2 A");
    TZmenaRows rows;
    for (const TDgnElement& t : {Text(5, 3, 0, 0, "A"), Text(5, 3, 0, 0, "A"), Text(6, 3, 0, 0, "A"),
                                 Text(5, 3, 0, 0, "a"), Text(5, 3, 0, 0, "Bc")})
        rows.Add(TextCellKey(t));
    ASSERT_EQ(rows.Count(), 3);
    EXPECT_EQ(rows.Row(0).Key, " 5   3 0  0 A") << "the first spelling stays";
    // "Bc" was added last yet has index 1, ahead of the level 6 row: rows stand in key order, not
    // in the order of adding.
    EXPECT_EQ(rows.Find("5   3 0  0 bC "), 1) << "blanks at the ends and letter case aside";
    EXPECT_EQ(rows.Find(" 7   3 0  0 A"), -1);
    EXPECT_FALSE(rows.Row(2).Assigned());
    // An unassigned row holds six blanks, the width of a cell name, not an empty string.
    EXPECT_EQ(rows.Row(2).Cell, "      ");
}

TEST(ZmenaCel, TheDrawingsTextsAreListedOncePerKey) {
    TTempDirGuard temp; // the model's element index lives in the temporary folder
    TDgnFileBytes f;
    TDgnBytes deleted = TextBytes(5, 3, 0, 0, "Z");
    // Bit 7 of the type byte marks an element as deleted, so "Z" must not get a row; neither must
    // the line of type 3 added last.
    deleted.B[1] |= 0x80;
    f.Add(TextBytes(5, 3, 0, 0, "A")).Add(TextBytes(5, 3, 0, 0, "A")).Add(TextBytes(6, 3, 0, 0, "A"));
    f.Add(TextBytes(5, 3, 0, 0, "a")).Add(deleted).Add(TDgnBytes(3, 5, 16));
    TTempFolder folder;
    TDgnObj dgn(folder.Write("t.dgn", f.Bytes()), platform::fmOpenRead, nullptr);
    TZmenaRows rows;
    // This row must be gone afterwards, which shows that ListTexts starts from an empty list.
    rows.Add("stale");
    ListTexts(dgn, rows);
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.Row(0).Key, " 5   3 0  0 A");
    EXPECT_EQ(rows.Row(1).Key, " 6   3 0  0 A");
}

TEST(ZmenaCel, TheCellGoesToTheJustificationPointTurnedWithTheText) {
    // w = 10 and h = 2 design units.
    const double lm = 10 * 166.6666667, hm = 2 * 166.6666667;
    struct Case {
        uint8_t just;
        double angle;
        TLPoint at;
    };
    // The offset from the text's origin is turned before it is added: justification 7 gives (5,
    // 1), which at 90 degrees becomes (-1, 5) and leads to (99, 205); justification 12 gives (10,
    // 2), which at 180 degrees leads to (90, 198).
    const Case cases[] = {{7, 0, {105, 201}}, {7, 90, {99, 205}},  {2, 0, {100, 200}},
                          {0, 0, {100, 202}}, {14, 0, {110, 200}}, {13, 0, {110, 201}},
                          {8, 0, {105, 200}}, {3, 30, {100, 200}}, {12, 180, {90, 198}}};
    for (const Case& c : cases)
        EXPECT_EQ(TextCellPoint({100, 200}, c.just, lm, hm, c.angle), c.at) << int(c.just) << " " << c.angle;
}

TEST(ZmenaCel, ATemplateSavedLoadsBackOntoTheSameRows) {
    TZmenaRows rows;
    for (int level = 1; level <= 9; ++level)
        rows.Add(TextCellKey(Text(static_cast<uint8_t>(level), 1, 0, 0, "T")));
    const std::vector<std::string> cells = {"KRIZ", "PT1", "STROM"};
    // Rows 0, 2, 4, 6 and 8 get KRIZ, STROM, PT1, KRIZ and STROM, and the odd rows stay
    // unassigned; hence the 5 that ReadCet returns below.
    for (int i = 0; i < rows.Count(); i += 2)
        rows.Assign(i, cells[size_t(i % 3)], i % 3);
    TTempFolder folder;
    const std::string f = folder.Dir + "/vzor.cet";
    WriteCet(f, "/l/znacky.cel", rows);
    const std::vector<uint8_t> bytes = ReadBytes(f);
    const std::string text(bytes.begin(), bytes.end());
    // The 21 characters are 6 of ";Cell=", 13 of the path and the two of the line end.
    EXPECT_EQ(text.substr(0, 21), ";Cell=/l/znacky.cel\r\n");
    EXPECT_NE(text.find(" 1   1 0  0 T=KRIZ\r\n"), std::string::npos);

    // The second list gets the keys alone, so any cell found in it later has come from the file.
    TZmenaRows back;
    for (int i = 0; i < rows.Count(); ++i)
        back.Add(rows.Row(i).Key);
    EXPECT_EQ(ReadCet(f, back, cells), 5);
    for (int i = 0; i < rows.Count(); ++i) {
        EXPECT_EQ(back.Row(i).Cell, rows.Row(i).Cell) << i;
        EXPECT_EQ(back.Row(i).Index, rows.Row(i).Index) << i;
    }
    // Keys and cells in other letter case and with blanks; lines that match nothing are left.
    TZmenaRows other;
    other.Add(rows.Row(1).Key);
    // Only the third line counts. "nic" matches no row, and the last line names a cell that is not
    // in the list, so it must leave the PT1 assigned before it in place.
    EXPECT_EQ(
        ApplyCet(";Cell=x\n\n  " + rows.Row(1).Key + " = pt1 \nnic=KRIZ\n" + rows.Row(1).Key + "=CHYBI\n",
                 other, cells),
        1);
    EXPECT_EQ(other.Row(0).Cell, "PT1");
    EXPECT_EQ(other.Row(0).Index, 1);
    other.Unassign(0);
    EXPECT_FALSE(other.Row(0).Assigned());
    EXPECT_EQ(other.Row(0).Index, -1);
    EXPECT_ANY_THROW(ReadCet(folder.Dir + "/none.cet", other, cells));
}

int32_t IntAt(const std::vector<uint8_t>& b, size_t o) {
    return DgnStoredInt(DgnLoadU32(&b[o]));
}

TEST(ZmenaCel, TheReplacementCellIsPlacedTurnedAndScaledOnLevelSeven) {
    TDgnBytes line(3, 0x81, 16);
    line.Point(36, 0, 0).Point(44, 1000, 0).Symbology(4, 1, 2);
    TDgnBytes graf = CellHeader("ABC", 2, static_cast<int32_t>(line.B.size()));
    graf.Range(0, 0, 1000, 0).U16(44, 0x0003);
    TDgnBytes pt = CellHeader("PT1", 1, static_cast<int32_t>(line.B.size()));
    // The high byte of the properties word takes the value of DgnPointCellProps, which makes PT1 a
    // point cell.
    pt.U16(38, 18 << 8);
    // A text and an ellipse beside the line.
    TDgnBytes text(17, 0x81, 28);
    text.I32(38, 1000).I32(42, 2000).I32(46, static_cast<int32_t>(DgnStoredInt(DegToDgnAngle(10))));
    text.Point(50, 100, 0).U8(58, 2).U8(60, 'A').U8(61, 'B');
    TDgnBytes ellipse(15, 0x81, 36);
    ellipse.Vax(36, 300)
        .Vax(44, 100)
        .I32(52, static_cast<int32_t>(DgnStoredInt(DegToDgnAngle(5))))
        .Vax(56, 0)
        .Vax(64, 500);
    TDgnBytes both = CellHeader("TXT", 2, static_cast<int32_t>(text.B.size() + ellipse.B.size()));
    TTempFolder folder;
    TDgnCells lib(folder.Write("lib.cel", Library({graf, line, pt, line, both, text, ellipse}, true)));
    // BuildReplacementCell works on lib.ActCel, so each cell has to be looked up before it is
    // built.
    ASSERT_TRUE(lib.GetCelName("ABC", lib.ActCel));
    const std::vector<uint8_t> b = BuildReplacementCell(lib, {5000, 6000}, 90, 2, 2);
    ASSERT_EQ(b.size(), 92u + line.B.size());
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 2);
    // 44 words after the first four bytes make the 92 bytes of the header, 44 * 2 + 4; the
    // components follow directly.
    EXPECT_EQ(DgnLoadU16(&b[2]), 44);
    // The index counts words from byte 32, so 32 + 30 * 2 = 92 points at the end of the header.
    EXPECT_EQ(DgnLoadU16(&b[30]), 30) << "attribute index";
    // This word counts from byte 38 on: a library header of 70 bytes has 16 words there, the
    // placed one of 92 bytes has 27, hence 11 more.
    EXPECT_EQ(DgnLoadU16(&b[36]), DgnLoadU16(&graf.B[36]) + 11);
    EXPECT_EQ(DgnLoadU16(&b[38]), StrToRad50("ABC"));
    EXPECT_EQ(DgnLoadU16(&b[42]), 1) << "class";
    EXPECT_EQ(DgnLoadU16(&b[44]), 3) << "the library's level mask";
    EXPECT_EQ((std::array<int32_t, 4>{IntAt(b, 68), IntAt(b, 72), IntAt(b, 76), IntAt(b, 80)}),
              (std::array<int32_t, 4>{0, -429496, 429496, 0}));
    EXPECT_EQ(IntAt(b, 84), 5000);
    EXPECT_EQ(IntAt(b, 88), 6000);
    // The line turned a quarter and doubled about the origin, on level 7 as a component.
    EXPECT_EQ(b[92], 0x87);
    // The end point (1000, 0) is doubled to (2000, 0), turned to (0, 2000) and moved to (5000,
    // 8000).
    EXPECT_EQ(
        (std::array<int32_t, 4>{IntAt(b, 92 + 36), IntAt(b, 92 + 40), IntAt(b, 92 + 44), IntAt(b, 92 + 48)}),
        (std::array<int32_t, 4>{5000, 6000, 5000, 8000}));
    EXPECT_EQ(b[92 + 35], 4) << "a graphic cell keeps its colours";
    TLRect range;
    std::array<uint32_t, 6> words;
    std::memcpy(words.data(), &b[4], 24);
    DgnRangeToInt(words, range);
    EXPECT_EQ((std::array<int32_t, 4>{range.X1, range.Y1, range.X2, range.Y2}),
              (std::array<int32_t, 4>{5000, 6000, 5000, 8000}));
    // Bytes 12 and 24 hold the z limits of the range, which span nearly all 32-bit values.
    EXPECT_EQ(DgnSwapWordsOfs(DgnLoadU32(&b[12])), -2147483647);
    EXPECT_EQ(DgnSwapWordsOfs(DgnLoadU32(&b[24])), 2147483647);
    // A point cell: level 7 alone in the mask, its components in colour 0, style and weight kept.
    ASSERT_TRUE(lib.GetCelName("PT1", lib.ActCel));
    const std::vector<uint8_t> p = BuildReplacementCell(lib, {0, 0}, 0, 1, 1);
    ASSERT_EQ(p.size(), 92u + line.B.size());
    EXPECT_EQ(p[33], 18);
    // Level n is bit n - 1 of the mask, so level 7 alone is 64.
    EXPECT_EQ(DgnLoadU16(&p[44]), 64);
    EXPECT_EQ(p[92 + 35], 0);
    EXPECT_EQ(p[92 + 34], line.B[34]);
    // A text turned, moved and scaled; an ellipse's axes scaled, its rotation turned, its centre moved.
    ASSERT_TRUE(lib.GetCelName("TXT", lib.ActCel));
    // Different factors for x and y show up any mix of the two axes.
    const std::vector<uint8_t> t = BuildReplacementCell(lib, {5000, 6000}, 90, 2, 3);
    ASSERT_EQ(t.size(), 92u + text.B.size() + ellipse.B.size());
    const size_t tx = 92, el = 92 + text.B.size();
    // Width 1000 * 2 and height 2000 * 3; the origin (100, 0) is scaled to (200, 0), turned to (0,
    // 200) and moved to (5000, 6200).
    EXPECT_EQ(IntAt(t, tx + 38), 2000);
    EXPECT_EQ(IntAt(t, tx + 42), 6000);
    EXPECT_NEAR(DgnAngleToDeg(DgnLoadU32(&t[tx + 46])), 100, 1e-6);
    EXPECT_EQ(IntAt(t, tx + 50), 5000);
    EXPECT_EQ(IntAt(t, tx + 54), 6200);
    EXPECT_EQ(t[el], 0x87);
    EXPECT_DOUBLE_EQ(VaxDToDouble(&t[el + 36]), 600);
    EXPECT_DOUBLE_EQ(VaxDToDouble(&t[el + 44]), 300);
    EXPECT_NEAR(DgnAngleToDeg(DgnLoadU32(&t[el + 52])), 95, 1e-6);
    // The centre (0, 500) is scaled by the y factor to (0, 1500), and the quarter turn makes that
    // (-1500, 0).
    EXPECT_DOUBLE_EQ(VaxDToDouble(&t[el + 56]), 5000 - 3 * 500);
    EXPECT_DOUBLE_EQ(VaxDToDouble(&t[el + 64]), 6000);
    // Without a current cell the result is empty.
    lib.ActCel.celi = -1;
    EXPECT_TRUE(BuildReplacementCell(lib, {0, 0}, 0, 1, 1).empty());
}

} // namespace
} // namespace tarvo
