#include "display/DgData_D.h"

#include "DgnElemBuilder.h"
#include "foundation/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::TDgnBytes;

TEST(DgnDecode, Header) {
    struct Case {
        uint8_t Level, Type;
        int32_t Body;
        int32_t Len;
        uint8_t Typ, Lev;
        bool Kom, Zru, NoGraf;
    };
    const Case cases[] = {
        {5, 3, 16, 52, 3, 5, false, false, false},
        {0x80 | 63, 0x80 | 4, 20, 56, 4, 63, true, true, false},
        {1, 34, 0, 36, 34, 1, false, false, true},
        {1, 66, 4, 40, 66, 1, false, false, true},
        {0x45, 255, 0, 28, 255, 0, false, false, false}, // the end marker
    };
    TGDSourceD g("Dgn");
    for (const auto& c : cases) {
        TDgnElement el;
        el.ElSelect = true;
        TDgnBytes(c.Type, c.Level, c.Body).Range(-5, 10, 20, 30).Into(el);
        g.DoElemHdr(&el);
        EXPECT_EQ(el.ElLen, c.Len) << int(c.Type);
        EXPECT_EQ(el.ElTyp, c.Typ);
        EXPECT_EQ(el.ElLev, c.Lev);
        EXPECT_EQ(el.ElKom, c.Kom);
        EXPECT_EQ(el.ElZru, c.Zru);
        EXPECT_FALSE(el.ElSelect);
        if (c.Type != 255) {
            EXPECT_EQ(el.ElNoGraf, c.NoGraf);
            EXPECT_EQ(el.ElRect.X1, -5);
            EXPECT_EQ(el.ElRect.Y2, 30);
            EXPECT_DOUBLE_EQ(el.ElLim.X1, -5) << "no converter: the range itself";
        }
    }
}

// Decodes header and body of built bytes.
TDgnElement Decode(TGDSourceD& g, const TDgnBytes& b) {
    TDgnElement el;
    b.Into(el);
    g.DoElemHdr(&el);
    g.DoElemTelo(&el);
    return el;
}

TEST(DgnDecode, FeatureRecordBySymbologyAndType) {
    TGDSourceD g("Dgn");
    struct Case {
        uint8_t Type;
        uint8_t Typ;
    };
    for (const Case& c : {Case{3, 2}, Case{4, 2}, Case{6, 2}, Case{11, 2}, Case{12, 2}, Case{14, 2},
                          Case{15, 2}, Case{16, 2}, Case{17, 1}, Case{22, 255}, Case{9, 255}}) {
        const TDgnElement el = Decode(g, TDgnBytes(c.Type, 7, 40).Symbology(12, 5, 3).U16(36, 0x0203));
        EXPECT_EQ(el.FeatRec.Vyk.Typ, c.Typ) << int(c.Type);
        EXPECT_EQ(el.FeatRec.Vyk.Lvl, 7);
        if (c.Type == 9) {
            EXPECT_EQ(el.FeatRec.Stat, 0) << "non-graphic: nothing else";
            continue;
        }
        EXPECT_EQ(el.FeatRec.Stat, 1);
        EXPECT_EQ(el.FeatRec.Vyk.Col, 12);
        EXPECT_EQ(el.FeatRec.Vyk.Sil, 5);
        EXPECT_EQ(el.FeatRec.Vyk.Styl, 3);
        if (c.Type == 17) {
            EXPECT_EQ(el.FeatRec.Vyk.Cell[0], 0x0203) << "font and justification";
        }
    }
}

TEST(DgnDecode, CellsTakeTheirLevelAndName) {
    TGDSourceD g("Dgn");
    // A cell on level 0: its level is the first of the mask; H and r bits give the cell kind.
    TDgnElement cell = Decode(
        g, TDgnBytes(2, 0, 60).U8(33, 0x80 | 0x10).U16(38, 111).U16(40, 222).U16(44, 0).U16(46, 0x0004));
    EXPECT_EQ(cell.FeatRec.Vyk.Typ, 0);
    EXPECT_EQ(cell.FeatRec.Vyk.Lvl, 19);
    EXPECT_EQ(cell.FeatRec.Vyk.Cell, (std::array<uint16_t, 2>{111, 222}));
    EXPECT_TRUE(cell.ElHole);
    EXPECT_TRUE(cell.ElDepend);
    EXPECT_EQ(cell.CellTyp, 1 + 2 + 4);
    // A cell on a level keeps it.
    cell = Decode(g, TDgnBytes(2, 9, 60).U16(44, 1));
    EXPECT_EQ(cell.FeatRec.Vyk.Lvl, 9);
    EXPECT_EQ(cell.CellTyp, 4);

    TDgnBytes shr(35, 0, 150);
    shr.U16(44, 0x0002);
    const std::string name = "BODKA";
    for (size_t i = 0; i < name.size(); ++i)
        shr.U8(164 + static_cast<int32_t>(i), static_cast<uint8_t>(name[i]));
    const TDgnElement s = Decode(g, shr);
    EXPECT_EQ(s.FeatRec.Vyk.Lvl, 2);
    EXPECT_EQ(s.FeatRec.Vyk.Cell, (std::array<uint16_t, 2>{StrToRad50("BOD"), StrToRad50("KA")}));
}

TEST(DgnDecode, Linkages) {
    TGDSourceD g("Dgn");
    // A shape in colour 4 filled in colour 4, then in colour 9.
    for (uint8_t fill : {4, 9}) {
        const TDgnElement el = Decode(g, TDgnBytes(6, 1, 20).Symbology(4, 0, 0).Linkage(
                                             {0x07, 0x10, 65, 0, 0, 0, 0, 0, fill, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(el.aAttrN, 1);
        EXPECT_EQ(el.pAttrN[0], 56);
        EXPECT_EQ(el.AttrLN[0], 16);
        EXPECT_EQ(el.ElFCol, fill);
        EXPECT_EQ(el.FeatRec.Vyk.FillCol, fill);
        EXPECT_EQ(el.ElFill, fill == 4 ? 1 : 2);
        EXPECT_EQ(el.FeatRec.Vyk.FillTyp, el.ElFill);
    }
    // A line with a fill linkage takes the colour but no fill kind.
    TDgnElement line =
        Decode(g, TDgnBytes(3, 1, 16).Linkage({0x07, 0x10, 65, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(line.ElFCol, 6);
    EXPECT_EQ(line.ElFill, 0);
    // Character spacing (flag bit 0 of byte 4) and a custom line style in an 8-byte linkage.
    TDgnBytes text(17, 1, 30);
    text.Linkage({0x04, 0x10, 0xD4, 0x80, 1, 0, 0, 0, 0x30, 0}).Linkage({0, 0, 0xF9, 0x79, 42, 0, 0, 0});
    TDgnElement t = Decode(g, text);
    ASSERT_EQ(t.aAttrN, 2);
    EXPECT_EQ(t.CharSpace, 0x30);
    EXPECT_EQ(t.AttrLN[0], 10) << "4 words + 2 bytes";
    EXPECT_EQ(t.AttrLN[1], 8);
    EXPECT_TRUE(t.ElUserStyl);
    EXPECT_EQ(t.LineStyl.Num, 42);
    EXPECT_EQ(t.FeatRec.Vyk.Styl, 42);
    // Without the flag the spacing is not taken.
    t = Decode(g, TDgnBytes(17, 1, 30).Linkage({0x04, 0x10, 0xD4, 0x80, 0, 0, 0, 0, 0x30, 0}));
    EXPECT_EQ(t.CharSpace, 0);
    // A zero-led rest that is no multiple of 8 is one linkage to the end.
    t = Decode(g, TDgnBytes(3, 1, 16).Linkage({0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(t.aAttrN, 1);
    EXPECT_EQ(t.AttrLN[0], 12);
}

TEST(DgnDecode, LinkagesThatDoNotFitAreNotTaken) {
    TGDSourceD g("Dgn");
    // The linkage says 20 words; the element ends after 16 bytes of it.
    TDgnElement el = Decode(g, TDgnBytes(6, 1, 20).Symbology(4, 0, 0).Linkage(
                                   {20, 0x10, 65, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(el.aAttrN, 0);
    EXPECT_EQ(el.ElFCol, 0);
    // An attribute index beyond the element finds nothing.
    el = Decode(g, TDgnBytes(3, 1, 16).U8(33, 0x08).U16(30, 500));
    EXPECT_EQ(el.aAttrN, 0);
    // A length beyond the record is broken: nothing of its body is read.
    TDgnElement big;
    TDgnBytes(3, 1, 16).Symbology(5, 1, 1).U16(2, 5000).Into(big);
    g.DoElemHdr(&big);
    EXPECT_EQ(big.ElLen, 10004);
    EXPECT_TRUE(TDgnRaw(big).Broken());
    g.DoElemTelo(&big);
    EXPECT_EQ(big.FeatRec.Vyk.Col, 0);
}

TEST(DgnDecode, MemoryWalk) {
    TGDSourceD g("Dgn");
    std::vector<uint8_t> block;
    for (const auto& b : {TDgnBytes(3, 1, 16).Symbology(1, 0, 0), TDgnBytes(4, 0x82, 20).Symbology(2, 0, 0)})
        block.insert(block.end(), b.B.begin(), b.B.end());
    const size_t whole = block.size();
    TDgnBytes tail(3, 1, 16);
    block.insert(block.end(), tail.B.begin(), tail.B.begin() + 30); // a header and a little more

    struct Case {
        size_t Bytes;
        int Elements;
    };
    for (const Case c : {Case{whole, 2}, Case{block.size(), 2}, Case{20, 0}, Case{52, 1}}) {
        g.MemElem = block.data();
        g.MemLen = static_cast<int32_t>(c.Bytes);
        g.MemActElem = nullptr;
        TDgnElement el;
        std::vector<uint8_t> cols;
        while (g.GetNextMemElem(el))
            cols.push_back(el.FeatRec.Vyk.Col);
        ASSERT_EQ(static_cast<int>(cols.size()), c.Elements) << c.Bytes;
        if (c.Elements == 2) {
            EXPECT_EQ(cols, (std::vector<uint8_t>{1, 2}));
        }
    }
    // The walk's record: type, length and complex bit from the header.
    g.MemElem = block.data();
    g.MemLen = static_cast<int32_t>(whole);
    g.MemActElem = nullptr;
    TDgnElement el;
    ASSERT_TRUE(g.GetNextMemElem(el));
    ASSERT_TRUE(g.GetNextMemElem(el));
    EXPECT_EQ(el.ElTyp, 4);
    EXPECT_EQ(el.ElLen, 56);
    EXPECT_TRUE(el.ElKom);
    // An element of header length ends the walk as "other".
    const TDgnBytes shortEl(3, 1, -8);
    g.MemElem = shortEl.B.data();
    g.MemLen = static_cast<int32_t>(shortEl.B.size());
    g.MemActElem = nullptr;
    EXPECT_FALSE(g.GetNextMemElem(el));
    EXPECT_EQ(el.FeatRec.Vyk.Typ, 255);
}

TEST(DgnTransformace, SixNumericLines) {
    test::TTestDir dir;
    struct Case {
        std::string Text;
        bool Accepted;
    };
    const Case cases[] = {
        {"0.5\n1\n-1,5\n2\n100\n-200\n", true}, {"0.5\r\n1\r\n-1.5\r\n2\r\n100\r\n-200", true},
        {"0.5\n1\nx\n2\n100\n-200\n", false},   {"0.5\n1\n\n2\n100\n-200\n", false},
        {"0.5\n1\n-1.5\n2\n100\n", false},
    };
    for (const auto& c : cases) {
        TGDSourceD g("Dgn");
        const T2DTransf before = g.TrKlic();
        const std::string f = dir.Write("t.trn", c.Text);
        EXPECT_EQ(g.CtiTransformace(f), c.Accepted) << c.Text;
        const T2DTransf t = g.TrKlic();
        if (c.Accepted) {
            EXPECT_DOUBLE_EQ(t.A12, 0.5);
            EXPECT_DOUBLE_EQ(t.A11, 1);
            EXPECT_DOUBLE_EQ(t.A22, -1.5);
            EXPECT_DOUBLE_EQ(t.A21, 2);
            EXPECT_DOUBLE_EQ(t.A20, -100);
            EXPECT_DOUBLE_EQ(t.A10, 200);
        } else {
            EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0) << "TrKlic unchanged";
        }
    }
    TGDSourceD g("Dgn");
    EXPECT_FALSE(g.CtiTransformace(dir.Path + "/none.trn"));
}

} // namespace
} // namespace tarvo
