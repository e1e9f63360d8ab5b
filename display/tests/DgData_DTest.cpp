/*
 * Builds DGN elements byte by byte with TDgnBytes, feeds them to the DGN source and checks first
 * what the decoder makes of header, body, linkages and memory blocks, then what reaches the
 * canvas. TTestSourceD replaces the file with a vector of elements and notes in Asked each request
 * for symbology, which several tests use as the sign that an element got as far as drawing.
 * DgnDrawTest draws from that store, and FlushCash comes before a look at the canvas because lines
 * are held back until then. TFakeShrCells adds a library of shared cell definitions, so that
 * nesting, recursion and the drawing budget can be tested without one on disk.
 */
#include "display/DgData_D.h"

#include "DgnElemBuilder.h"
#include "DrawFixture.h"
#include "FakeFontLib.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "display/DgContext.h"
#include "foundation/DLibType.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Bitmap.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using namespace tarvo::test;
using namespace tarvo::platform;

// The decoded length is the 36 header bytes plus the body, so a body of 16 gives 52. The top bit
// of the level byte becomes ElKom and the top bit of the type byte ElZru, and both are masked off
// the values: 0x80 | 63 gives level 63. Type 255 is the exception, since it stays whole, does not
// count as ElZru and reports a length of 28.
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
        // Set beforehand so that the check below proves that decoding a header clears the
        // selection. Code that wants an element selected has to set the flag after DoElemHdr, as
        // GetCellElem does further down.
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
    // The header has to be decoded before the body: DoElemTelo works on the type and length that
    // DoElemHdr leaves in the element.
    TDgnElement el;
    b.Into(el);
    g.DoElemHdr(&el);
    g.DoElemTelo(&el);
    return el;
}

// The record's Typ groups the element types: lines, shapes, curves and arcs give 2, text gives 1,
// and a type outside the groups gives 255. Type 22 shows that 255 does not mean non-graphic,
// because its colour, weight and style are still taken and Stat is 1. For type 9 only Typ and Lvl
// are filled in.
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
    // The 1 and the 2 come with the two bits set in byte 33. The 4 is there for the next cell too,
    // which sets neither bit.
    EXPECT_EQ(cell.CellTyp, 1 + 2 + 4);
    // A cell on a level keeps it.
    cell = Decode(g, TDgnBytes(2, 9, 60).U16(44, 1));
    EXPECT_EQ(cell.FeatRec.Vyk.Lvl, 9);
    EXPECT_EQ(cell.CellTyp, 4);

    // A shared cell on level 0 finds its level in the mask the same way: bit 1 of the first word
    // is level 2. Its name is stored as plain characters from byte 164 and packed three to a word,
    // so BODKA becomes the words for BOD and KA, comparable with the two name words of an ordinary
    // cell.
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
        EXPECT_EQ(el.nAttrN, 1);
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
    // The second linkage begins with a zero word, so its length cannot come from a word count and
    // it is taken as 8 bytes. Its style number 42 goes both to LineStyl.SID and to the feature
    // record, where it replaces the style of the symbology.
    text.Linkage({0x04, 0x10, 0xD4, 0x80, 1, 0, 0, 0, 0x30, 0}).Linkage({0, 0, 0xF9, 0x79, 42, 0, 0, 0});
    TDgnElement t = Decode(g, text);
    ASSERT_EQ(t.nAttrN, 2);
    EXPECT_EQ(t.CharSpace, 0x30);
    EXPECT_EQ(t.AttrLN[0], 10) << "4 words + 2 bytes";
    EXPECT_EQ(t.AttrLN[1], 8);
    EXPECT_TRUE(t.ElUserStyl);
    EXPECT_EQ(t.LineStyl.SID, 42);
    EXPECT_EQ(t.FeatRec.Vyk.Styl, 42);
    // Without the flag the spacing is not taken.
    t = Decode(g, TDgnBytes(17, 1, 30).Linkage({0x04, 0x10, 0xD4, 0x80, 0, 0, 0, 0, 0x30, 0}));
    EXPECT_EQ(t.CharSpace, 0);
    // A zero-led rest that is no multiple of 8 is one linkage to the end.
    t = Decode(g, TDgnBytes(3, 1, 16).Linkage({0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(t.nAttrN, 1);
    EXPECT_EQ(t.AttrLN[0], 12);
}

TEST(DgnDecode, LinkagesThatDoNotFitAreNotTaken) {
    TGDSourceD g("Dgn");
    // The linkage says 20 words; the element ends after 16 bytes of it.
    TDgnElement el = Decode(g, TDgnBytes(6, 1, 20).Symbology(4, 0, 0).Linkage(
                                   {20, 0x10, 65, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(el.nAttrN, 0);
    EXPECT_EQ(el.ElFCol, 0);
    // An attribute index beyond the element finds nothing.
    el = Decode(g, TDgnBytes(3, 1, 16).U8(33, 0x08).U16(30, 500));
    EXPECT_EQ(el.nAttrN, 0);
    // A length beyond the record is broken: nothing of its body is read.
    TDgnElement big;
    // The length word counts the words after the first two, so 5000 means 5000 * 2 + 4 = 10004
    // bytes. ElLen keeps this claimed length and is not cut down to what fits, so code that reads
    // the body has to ask Broken first; the colour staying 0 instead of 5 shows that DoElemTelo
    // does.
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
    // The two whole elements take 52 + 56 = 108 bytes. With the 30 bytes of tail the walk still
    // gives two, as a third header needs 36; 20 bytes do not hold even one header, and 52 hold
    // exactly one element.
    for (const Case c : {Case{whole, 2}, Case{block.size(), 2}, Case{20, 0}, Case{52, 1}}) {
        g.MemElem = block.data();
        g.MemLen = static_cast<int32_t>(c.Bytes);
        // A null MemActElem makes the walk start at MemElem again. Without the reset the next case
        // would go on from where the last one stopped. The source keeps plain pointers into the
        // block, so the vector must not grow or go away during a walk.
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
    // The decimal sign may be a comma or a point, lines may end in CR LF, and the last one needs
    // no line end. A line that is no number, an empty line in between or fewer than six lines
    // refuses the whole file.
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
            // All bytes are compared, so a file that fails at its third line must not leave the
            // first two numbers behind in the key.
            EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0) << "TrKlic unchanged";
        }
    }
    TGDSourceD g("Dgn");
    EXPECT_FALSE(g.CtiTransformace(dir.Path + "/none.trn"));
}

// A DGN source over built elements: symbology straight from the element, elements by index from
// Store (index i at Store[i - 1]) and in file order through Next.
class TTestSourceD : public TGDSourceD {
public:
    TTestSourceD() : TGDSourceD("Dgn") {
        // Both callbacks hold this, so the source must stay where it was built: a copy would go on
        // reading the store of the first object. Next relies on El_Ind, which Fetch sets, to know
        // the element it continues from.
        GetGdsElement = [this](int32_t i, TDgnElement& e) { return Fetch(i, e); };
        GetNextElement = [this](TDgnElement& e) { return Fetch(e.El_Ind + 1, e); };
    }
    using TGDSource::ShrCelScX;
    using TGDSource::ShrCelScY;
    using TGDSourceD::SetDhdr;
    // The request is noted before the refusal, so Asked holds refused elements too. The last value
    // of Dhd is 0 only when Plosny is set and the element has a fill kind; an outline or an
    // unfilled element gets 1.
    bool SetDhdr(TDgnElement* El, bool Plosny) override {
        Asked.push_back(El->El_Ind);
        if (Refused.count(El->El_Ind))
            return false;
        const TDgnElFeatRec& f = El->FeatRec.Vyk;
        Dhd = {f.Col, f.Sil, f.Styl, 0, El->ElFCol, static_cast<uint16_t>(Plosny && El->ElFill ? 0 : 1)};
        return true;
    }
    std::string FObjGetElemText(TDgnElement*) override { return Text; }
    // Indexes start at 1. An index outside the store returns false and leaves e as it was, which
    // is also how the walk in file order ends. The element is cleared before the new bytes go in
    // because callers pass the same one again and again, and lists such as the linkages would
    // otherwise carry over.
    bool Fetch(int32_t i, TDgnElement& e) {
        if (i < 1 || i > static_cast<int32_t>(Store.size()))
            return false;
        ClearDecoded(e);
        Store[static_cast<size_t>(i) - 1].Into(e);
        DoElemHdr(&e);
        DoElemTelo(&e);
        e.El_Ind = i;
        return true;
    }
    // Element i of the store decoded.
    TDgnElement& At(int32_t i) {
        Fetch(i, El);
        return El;
    }

    std::vector<TDgnBytes> Store;
    std::set<int32_t> Refused; // element indexes whose symbology is refused
    std::vector<int32_t> Asked;
    std::string Text = "AB";
    TDgnElement El;
};

// Ten pixels per source unit, as in the line tests.
class DgnDrawTest : public TDrawTest<TTestSourceD> {
protected:
    // The vertex count is a word at byte 36 and the points follow from byte 38, 8 bytes each. Five
    // vertices thus make a body of 2 + 40 = 42 bytes and an element of 78.
    static TDgnBytes Vertices(uint8_t typ, uint8_t lev, const std::vector<TLPoint>& v) {
        TDgnBytes b(typ, lev, 2 + 8 * static_cast<int32_t>(v.size()));
        b.U16(36, static_cast<uint16_t>(v.size()));
        for (size_t i = 0; i < v.size(); ++i)
            b.Point(38 + 8 * static_cast<int32_t>(i), v[i].X, v[i].Y);
        return b;
    }
};

// The family's sources decode stored points through the base conversions; a key set in code moves their
// elements once, where they are drawn (pixels of the view's image) and where a search at the clicked
// point finds them (the search point taken into the source's coordinates, the vertices decoded and
// snapped as the sources do it).
TEST_F(DgnDrawTest, AKeyMovesTheElementsOnceWhereTheyAreDrawnAndFound) {
    platform::TBitmap image;
    image.SetSize(400, 300);
    // Drawing goes to a real bitmap here instead of the recording canvas, because the test reads
    // single pixels.
    view.WCan = &image.Canvas();
    src.SetTrKlic(T2DTransfShift(5, 3));
    src.SetView(&view);
    src.Store = {TDgnBytes(3, 1, 16).Symbology(3, 0, 0).Point(36, 2, 2).Point(44, 12, 2)};
    src.DrawDgnElement(src.At(1), 0);
    src.FlushCash();
    const platform::TColor pen = PaletteCtx().MapColors[3], background = image.Pixel(0, 0);
    ASSERT_NE(pen, background);
    // World (7, 5)..(17, 5) at ten pixels a metre; keyed twice it would lie at (12, 8)..(22, 8).
    EXPECT_EQ(image.Pixel(120, 50), pen);
    EXPECT_EQ(image.Pixel(160, 80), background);

    // For the world point (12, 5) the inverse key gives (7, 2), which lies on the stored line (2,
    // 2)-(12, 2), and the foot found must be back at Y 5. For (17, 8) the search point becomes
    // (12, 5), three units off the stored line; it would be found only if the vertices had been
    // moved by the key as well.
    auto found = [&](const TDPoint& world) {
        THledGlob& h = Disp().HledGlob;
        h.HledPar = HledPata;
        h.SetHled(TransformDP(src.TrKlicInv, world), 0.5);
        const TDgnRaw raw(src.At(1));
        const TDPoint line[2] = {src.FObjLpToWorld(raw.LP(36)), src.FObjLpToWorld(raw.LP(44))};
        THledRec x;
        TBlizObj bl;
        return src.SnapLineString(0, line, 2, x, bl) && std::fabs(x.Pata.Y - world.Y) < 1e-9;
    };
    EXPECT_TRUE(found({12, 5}));
    EXPECT_FALSE(found({17, 8}));
}

TEST_F(DgnDrawTest, AZeroLengthLineIsAShortHorizontalDash) {
    struct Case {
        double pixelQ;
        bool fallback; // the half-length comes out 0 and becomes 0.1
    };
    for (const Case c : {Case{100, false}, Case{0, true}}) {
        src.Store = {TDgnBytes(3, 1, 16).Symbology(3, 4, 0).Point(36, 10, 10).Point(44, 10, 10)};
        src.MTecky = std::make_unique<TMemRec>(static_cast<uint16_t>(sizeof(TDPoint)), 4, 4);
        src.DelatTecky = true;
        view.PixelQ = c.pixelQ;
        // With PixelQ 100 the half-length is 2 * 0.00004 * 100 * 0.25 = 0.002, divided by the
        // pixel size. With PixelQ 0 it would be 0 and the dash would vanish, so 0.1 takes its
        // place and the ends are 9.9 and 10.1.
        const double d = c.fallback ? 0.1 : 2 * 0.00004 / src.PixSize * view.PixelQ * 0.25;
        src.DrawDgnElement(src.At(1), 0);
        ASSERT_EQ(src.MTecky->Count(), 2);
        TDPoint a, b;
        src.MTecky->First();
        src.MTecky->GetData(&a);
        src.MTecky->Next();
        src.MTecky->GetData(&b);
        EXPECT_DOUBLE_EQ(a.X, 10 - d) << c.pixelQ;
        EXPECT_DOUBLE_EQ(b.X, 10 + d);
        EXPECT_DOUBLE_EQ(a.Y, 10);
        EXPECT_DOUBLE_EQ(b.Y, 10);
        EXPECT_EQ(src.Dhd.PenW, 2) << "half the weight on screen";
    }
}

TEST_F(DgnDrawTest, CurvesDropTheirEndTangents) {
    struct Case {
        int n;
        std::vector<std::vector<TPoint>> lines;
    };
    // The first two and last two vertices only steer the curve. With six vertices at X 1 to 6, the
    // vertices 3 and 4 remain and give 30 to 40, drawn to 41. Five leave a single point, which
    // makes no line.
    const Case cases[] = {
        // Open thin lines get their last pixel.
        {6, {{{30, 10}, {41, 10}}}},
        {5, {}},
        {7, {{{30, 10}, {40, 10}, {51, 10}}}},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        std::vector<TLPoint> v;
        for (int i = 1; i <= c.n; ++i)
            v.push_back({i, 1});
        src.Store = {Vertices(11, 1, v).Symbology(3, 0, 0)};
        src.DrawDgnElement(src.At(1), 0);
        src.FlushCash();
        std::vector<std::vector<TPoint>> drawn;
        for (const auto& p : Polylines())
            if (p.size() > 1)
                drawn.push_back(p);
        EXPECT_EQ(drawn, c.lines) << c.n << " vertices";
    }
}

TEST_F(DgnDrawTest, AFilledShapeWithADashedOutlineIsFilledFirst) {
    TDgnBytes shape = Vertices(6, 1, {{2, 2}, {20, 2}, {20, 20}, {2, 20}, {2, 2}}).Symbology(3, 0, 2);
    shape.Linkage({0x07, 0x10, 65, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0});
    src.Store = {shape};
    src.AFill = true;
    src.DrawDgnElement(src.At(1), 0);
    src.FlushCash();
    ASSERT_GE(canvas.Calls.size(), 2u);
    const TCanvasCall& fill = canvas.Calls[0];
    EXPECT_EQ(fill.Op, TCanvasOp::PolyPolygon);
    EXPECT_EQ(fill.Brush.Color, PaletteCtx().MapColors[9]);
    EXPECT_EQ(fill.Pen.Color, PaletteCtx().MapColors[255]) << "the fill pass has the fill pen";
    const auto outline = canvas.Of(TCanvasOp::PolyPolyline);
    ASSERT_FALSE(outline.empty());
    EXPECT_EQ(outline.back()->Pen.Color, PaletteCtx().MapColors[3]);
    // The outline has four sides, so more than four pieces can only come from dashing.
    EXPECT_GT(outline.back()->Counts.size(), 4u) << "dashes, not one line";
    EXPECT_EQ(src.Asked, (std::vector<int32_t>{1, 1})) << "the outline asks the symbology again";
}

TEST_F(DgnDrawTest, ClassesFollowThePatternAndConstructionSwitches) {
    struct Case {
        uint8_t cls;
        bool patt, construct, drawn;
    };
    // Class 0 is drawn with both switches off. Class 1 follows the pattern switch and class 5 does
    // the opposite, so an element of class 5 stands in while patterns are hidden. Class 2 follows
    // the construction switch. An element left out is not asked for its symbology, which is what
    // the check reads.
    const Case cases[] = {
        {0, false, false, true}, {1, false, false, false}, {1, true, false, true}, {5, false, false, true},
        {5, true, false, false}, {2, false, false, false}, {2, false, true, true}, {4, true, true, true},
    };
    for (const Case& c : cases) {
        src.Store = {TDgnBytes(3, 1, 16).U8(32, c.cls).Point(36, 1, 1).Point(44, 5, 1)};
        src.PltPatt = c.patt;
        src.PltConstruct = c.construct;
        src.Asked.clear();
        src.DrawDgnElement(src.At(1), 0);
        EXPECT_EQ(!src.Asked.empty(), c.drawn) << int(c.cls) << " " << c.patt << c.construct;
    }
}

TEST_F(DgnDrawTest, PointStrings) {
    struct Case {
        bool disjoint;
        size_t lineBatches;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        canvas.Clear();
        // Bit 0x80 of byte 33 marks the points as separate. Without it they form one polyline,
        // whose last point is lengthened by one pixel from 50 to 51.
        src.Store = {
            Vertices(22, 1, {{1, 1}, {5, 1}, {5, 5}}).U8(33, c.disjoint ? 0x80 : 0).Symbology(3, 0, 0)};
        src.DrawDgnElement(src.At(1), 0);
        src.FlushCash();
        const auto lines = Polylines();
        if (c.disjoint) {
            // Three symbols, none joined to another.
            EXPECT_FALSE(canvas.Calls.empty());
            for (const auto& l : lines)
                for (const TPoint& p : l)
                    EXPECT_TRUE(std::abs(p.X - 10) <= 2 || std::abs(p.X - 50) <= 2) << p.X;
        } else {
            EXPECT_EQ(lines, (std::vector<std::vector<TPoint>>{{{10, 10}, {50, 10}, {50, 51}}}));
        }
    }
}

TEST_F(DgnDrawTest, TextsGoToTheFontLibrary) {
    auto lib = std::make_unique<TFakeFontLib>();
    // The plain pointer is taken before ownership moves to the font library setter. It is good
    // only until the library is replaced at the end of the test.
    TFakeFontLib* fonts = lib.get();
    SetGdsFontLib(std::move(lib));
    // Font 3, sizes 2000 and 1000 units, 90 degrees, at (4, 6).
    const TDgnBytes text = TDgnBytes(17, 1, 30)
                               .U8(36, 3)
                               .I32(38, 2000)
                               .I32(42, 1000)
                               .I32(46, 32400000)
                               .Point(50, 4, 6)
                               .Symbology(5, 0, 0);
    struct Case {
        bool popis;
        std::string tx;
        bool drawn;
    };
    // The text switch is looked at before the symbology and the text itself after it. A text of
    // blanks therefore still asks once but does not reach the library.
    for (const Case& c : {Case{true, "AB", true}, Case{false, "AB", false}, Case{true, "  ", false}}) {
        fonts->Calls.clear();
        src.Asked.clear();
        src.Store = {text};
        src.PltPopis = c.popis;
        src.Text = c.tx;
        src.DrawDgnElement(src.At(1), 0);
        ASSERT_EQ(fonts->Calls.size(), c.drawn ? 1u : 0u) << c.popis << "'" << c.tx << "'";
        EXPECT_EQ(src.Asked.empty(), !c.popis) << "texts off ask nothing";
        if (c.drawn) {
            EXPECT_EQ(fonts->Calls[0].What, "GdsText");
            EXPECT_EQ(fonts->Calls[0].P.X, 4);
            EXPECT_EQ(fonts->Calls[0].P.Y, 6);
            EXPECT_NEAR(fonts->Calls[0].Rot, std::numbers::pi / 2, 1e-12);
        }
    }
    SetGdsFontLib(nullptr);
}

TEST_F(DgnDrawTest, ElementsThatDoNotFitAreSkipped) {
    // A line string that claims ten vertices and holds two; a line without its end point.
    for (const TDgnBytes& b :
         {Vertices(4, 1, {{1, 1}, {5, 5}}).U16(36, 10), TDgnBytes(3, 1, 8).Point(36, 1, 1)}) {
        src.Store = {b};
        src.Asked.clear();
        canvas.Clear();
        src.DrawDgnElement(src.At(1), 0);
        src.FlushCash();
        EXPECT_TRUE(src.Asked.empty());
        EXPECT_TRUE(canvas.Calls.empty());
    }
}

TEST_F(DgnDrawTest, ComplexChains) {
    // A chain of two line strings, components 2 and 3.
    src.Store = {TDgnBytes(12, 1, 8).U16(38, 2), Vertices(4, 0x81, {{1, 1}, {5, 1}}),
                 Vertices(4, 0x81, {{5, 1}, {5, 5}})};
    // 44 bytes for the header and 54 for each component make 152. KresliElem returns this sum even
    // when the header's symbology is refused; with less, a caller stepping by the returned length
    // would land on the components and meet them as separate elements.
    const int32_t whole = src.At(1).ElLen + src.At(2).ElLen + src.At(3).ElLen;
    struct Case {
        bool refused;
        std::vector<std::vector<TPoint>> lines;
    };
    // The components share the point (5, 1), which appears once in the joined polyline. That the
    // chain comes out as a single line shows that the components are gathered before drawing, not
    // drawn one by one.
    const Case cases[] = {{false, {{{10, 10}, {50, 10}, {50, 51}}}}, {true, {}}};
    for (const Case& c : cases) {
        canvas.Clear();
        src.Refused = c.refused ? std::set<int32_t>{1} : std::set<int32_t>{};
        EXPECT_EQ(src.KresliElem(src.At(1)), whole) << "the components are consumed";
        src.FlushCash();
        EXPECT_EQ(Polylines(), c.lines) << c.refused;
        EXPECT_EQ(src.KompStat, 0);
    }
}

TEST_F(DgnDrawTest, AFilledComplexShapeIsFilledThenOutlined) {
    TDgnBytes hdr = TDgnBytes(14, 1, 8).U16(38, 2).Symbology(3, 0, 2);
    hdr.Linkage({0x07, 0x10, 65, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0});
    src.Store = {hdr, Vertices(4, 0x81, {{2, 2}, {20, 2}, {20, 20}}),
                 Vertices(4, 0x81, {{20, 20}, {2, 20}, {2, 2}})};
    // The header is 36 + 8 + 16 = 60 bytes and each component 62, which makes 184. The shape is
    // both filled and outlined, yet its components count once in the returned length.
    const int32_t whole = src.At(1).ElLen + src.At(2).ElLen + src.At(3).ElLen;
    src.AFill = true;
    EXPECT_EQ(src.KresliElem(src.At(1)), whole);
    src.FlushCash();
    ASSERT_FALSE(canvas.Calls.empty());
    EXPECT_EQ(canvas.Calls[0].Op, TCanvasOp::PolyPolygon);
    EXPECT_EQ(canvas.Calls[0].Brush.Color, PaletteCtx().MapColors[9]);
    EXPECT_EQ(canvas.Calls[0].Pen.Color, PaletteCtx().MapColors[255]);
    const auto outline = canvas.Of(TCanvasOp::PolyPolyline);
    ASSERT_FALSE(outline.empty());
    EXPECT_EQ(outline.back()->Pen.Color, PaletteCtx().MapColors[3]);
    EXPECT_GT(outline.back()->Counts.size(), 4u) << "dashes";
    EXPECT_EQ(src.KompStat, 0);
    EXPECT_FALSE(src.Dvakrat);
    EXPECT_EQ(src.Asked, (std::vector<int32_t>{1})) << "the components keep the header's symbology";
}

TEST_F(DgnDrawTest, ElementsOfAMemoryBlock) {
    std::vector<uint8_t> block;
    for (const auto& b : {TDgnBytes(3, 1, 16).Point(36, 1, 1).Point(44, 5, 1),
                          TDgnBytes(3, 1, 16).Point(36, 1, 3).Point(44, 5, 3)})
        block.insert(block.end(), b.B.begin(), b.B.end());
    bool ownWalk = false;
    // The memory walk takes the place of GetNextElement while the block is drawn. This callback
    // sets the flag and returns false, so the call at the end proves that the source's own walk
    // was put back. Left out, later elements would be looked for in a block that may be gone.
    src.GetNextElement = [&](TDgnElement&) { return ownWalk = true, false; };
    TDgnElement el;
    EXPECT_EQ(src.KresliComplElMem(block.data(), el, static_cast<int32_t>(block.size())), 104);
    src.FlushCash();
    EXPECT_EQ(Polylines().size(), 2u);
    src.GetNextElement(el);
    EXPECT_TRUE(ownWalk) << "the source's walk comes back";
}

TEST_F(DgnDrawTest, CellsDrawTheirComponentsAndGiveBackTheNextElement) {
    // A cell of two lines (36 + 2 x 52 bytes: 70 words after byte 38 less the header's 36), then a
    // stand-alone line.
    const TDgnBytes line = TDgnBytes(3, 0x81, 16).Point(36, 1, 1).Point(44, 5, 1);
    src.Store = {TDgnBytes(2, 1, 70).U16(36, (52 * 2 + 36 + 70 - 38) / 2), line, line,
                 TDgnBytes(3, 1, 16).Point(36, 1, 2).Point(44, 5, 2)};
    src.PltZnb = true;
    TDgnElement& cell = src.At(1);
    const int32_t len = src.KresliCell(cell);
    EXPECT_EQ(len, 106 + 52 * 2);
    EXPECT_EQ(src.Asked, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(src.KompStat, 0);
    EXPECT_FALSE(src.CastiZnacky);
    // Without cells shown nothing of it draws, and the stand-alone element comes back.
    src.Store[2].U8(0, 1); // the second line is no component
    src.PltZnb = false;
    src.Asked.clear();
    TDgnElement& again = src.At(1);
    src.KresliCell(again);
    EXPECT_EQ(src.Asked, (std::vector<int32_t>{1}));
    // The cell's walk has to read element 3 to see that it is no component. It leaves the index at
    // 2, so that the next step, which fetches El_Ind + 1, gives element 3 to the caller instead of
    // losing it.
    EXPECT_EQ(again.El_Ind, 2) << "the element after the cell is read again";
}

// A shared-cell library of definitions held in a byte stream.
class TFakeShrCells : public TShrCellObj {
public:
    explicit TFakeShrCells(TGDSourceD& g) : G(g) {}
    bool FindDef(uint32_t Key, TShrCellMrec1& Def) override {
        const auto it = Defs.find(Key);
        if (it == Defs.end())
            return false;
        Def = it->second;
        return true;
    }
    // All definitions share one reading position. Drawing a nested cell moves it into another
    // definition, so the drawing code must take the position before and put it back after, or the
    // rest of the outer cell would be skipped.
    int64_t BodyPosition() override { return Pos; }
    void SetBodyPosition(int64_t p) override { Pos = p; }
    // Reads the element at Pos and moves past it. It is given only if both its header and its full
    // length lie inside Body; otherwise Pos stays and the result is false. The selection is set
    // last because DoElemHdr clears it.
    bool GetCellElem(TDgnElement& e) override {
        if (Pos + DgnHeaderBytes > static_cast<int64_t>(Body.size()))
            return false;
        ClearDecoded(e);
        const size_t len = static_cast<size_t>(DgnLoadU16(&Body[size_t(Pos) + 2]) * 2 + 4);
        if (Pos + int64_t(len) > static_cast<int64_t>(Body.size()))
            return false;
        std::copy_n(Body.begin() + Pos, len, e.E.begin());
        Pos += int64_t(len);
        G.DoElemHdr(&e);
        G.DoElemTelo(&e);
        e.ElSelect = ElSelect;
        return true;
    }
    // Appends the elements to Body and points the key at them. Adding a key again replaces its
    // entry but leaves the old bytes in place, so addresses of other definitions stay valid. TotL
    // is worked out from the byte count: a single line of 52 bytes gives (52 + 142) / 2 + 1 = 98.
    void Add(uint32_t key, const std::vector<TDgnBytes>& elems) {
        TShrCellMrec1 d;
        d.adr = static_cast<uint32_t>(Body.size());
        d.nEl = static_cast<uint16_t>(elems.size());
        size_t bytes = 0;
        for (const auto& e : elems) {
            Body.insert(Body.end(), e.B.begin(), e.B.end());
            bytes += e.B.size();
        }
        d.TotL = static_cast<uint16_t>((bytes + 142) / 2 + 1);
        Defs[key] = d;
    }

    TGDSourceD& G;
    std::map<uint32_t, TShrCellMrec1> Defs;
    std::vector<uint8_t> Body;
    int64_t Pos = 0;
};

TEST_F(DgnDrawTest, SharedCells) {
    TFakeShrCells lib(src);
    src.ShrCellObj = &lib;
    const uint32_t key = StrToRad50("BOD") | uint32_t{StrToRad50("")} << 16;
    lib.Add(key, {TDgnBytes(3, 1, 16).Point(36, 0, 0).Point(44, 2, 0).Symbology(4, 0, 0)});
    // An instance turned by 90 degrees and scaled 2, at (10, 10).
    auto instance = [&](uint32_t k) {
        TDgnBytes b(35, 1, 150);
        // The key is split the way it was put together: the first three characters of the name in
        // the word at 38, the next three in the word at 40. For key + 1 the library has no
        // definition, and the instance must draw nothing and still leave the placement as it was.
        b.U16(38, static_cast<uint16_t>(k)).U16(40, static_cast<uint16_t>(k >> 16));
        b.Vax(76, 0).Vax(84, -2).Vax(92, 2).Vax(100, 0).Point(148, 10, 10);
        return b;
    };
    TDataTransfObj tr({0, 0}, rt_mm, false);
    tr.ToWorld = T2DTransf();
    src.FTrObj = &tr;
    struct Case {
        uint32_t key;
        bool drawn;
    };
    for (const Case c : {Case{key, true}, Case{key + 1, false}}) {
        canvas.Clear();
        src.Asked.clear();
        src.ShrCelScX = src.ShrCelScY = 1;
        src.ShrCelRot = 0;
        src.Store = {instance(c.key)};
        src.KresliShrCell(src.At(1));
        src.FlushCash();
        EXPECT_EQ(!canvas.Calls.empty(), c.drawn) << c.key;
        EXPECT_EQ(src.ShrCelScX, 1) << "the placement comes back";
        EXPECT_EQ(src.ShrCelRot, 0);
        EXPECT_DOUBLE_EQ(tr.ToWorld.A10, 0);
        EXPECT_DOUBLE_EQ(tr.ToWorld.A11, 1);
        EXPECT_EQ(src.KompStat, 0);
    }
    // The transformation is a local of this test, so the source must let go of it before it is
    // destroyed.
    src.FTrObj = nullptr;
}

TEST_F(DgnDrawTest, SharedCellsInsideThemselvesDrawOnce) {
    TFakeShrCells lib(src);
    src.ShrCellObj = &lib;
    const uint32_t a = StrToRad50("A") | uint32_t{StrToRad50("")} << 16;
    const uint32_t b = StrToRad50("B") | uint32_t{StrToRad50("")} << 16;
    auto instance = [](uint32_t k) {
        TDgnBytes e(35, 1, 150);
        e.U16(38, static_cast<uint16_t>(k)).U16(40, static_cast<uint16_t>(k >> 16));
        e.Vax(76, 1).Vax(84, 0).Vax(92, 0).Vax(100, 1).Point(148, 0, 0);
        return e;
    };
    const TDgnBytes line = TDgnBytes(3, 1, 16).Point(36, 0, 0).Point(44, 2, 0).Symbology(4, 0, 0);
    auto drawn = [&](uint32_t k) {
        canvas.Clear();
        src.ShrCelScX = src.ShrCelScY = 1;
        src.ShrCelRot = 0;
        src.Store = {instance(k)};
        src.KresliShrCell(src.At(1));
        src.FlushCash();
        return Polylines().size();
    };
    lib.Add(a, {line});
    // The count for one plain line is measured, not assumed, and the later results are compared
    // with it. It must not be zero, or the comparisons would hold with nothing drawn.
    const size_t once = drawn(a);
    ASSERT_GT(once, 0u);
    // A contains itself; then A contains B, which contains A.
    lib.Add(a, {line, instance(a)});
    EXPECT_EQ(drawn(a), once);
    lib.Add(a, {line, instance(b)});
    lib.Add(b, {line, instance(a)});
    // A draws its line, then B draws its own, and the A inside B is left out because A is still
    // being drawn. That makes two lines and ends the recursion.
    EXPECT_EQ(drawn(a), 2 * once);
}

// A chain of definitions, each placing the next twice, the last holding the line (0, 0)-(2, 2):
// 2^(Depth - 1) lines. Every instance's range is (0, 0)-(2, 2).
TEST_F(DgnDrawTest, NestedSharedCellsDrawWithinTheBudgetAndTheRestAsRanges) {
    auto key = [](int k) { return uint32_t{StrToRad50("C" + std::to_string(k))}; };
    auto instance = [](uint32_t k) {
        TDgnBytes e(35, 1, 150);
        e.U16(38, static_cast<uint16_t>(k)).U16(40, static_cast<uint16_t>(k >> 16));
        e.Vax(76, 1).Vax(84, 0).Vax(92, 0).Vax(100, 1).Point(148, 0, 0).Range(0, 0, 2, 2);
        return e;
    };
    const TDgnBytes line = TDgnBytes(3, 1, 16).Point(36, 0, 0).Point(44, 2, 2).Symbology(4, 0, 0);
    struct Case {
        int depth;
        int64_t limit;
        size_t lines;
        bool frames;
    };
    // Depth 5 gives 2^4 = 16 lines and stays within the default limit. Depth 32 would give 2^31
    // lines, which only the limit of 1000 keeps from being drawn; its line count is not exact and
    // is checked only as a range.
    for (const Case c : {Case{5, TNestBudget::DefaultLimit, 16, false}, Case{32, 1000, 0, true}}) {
        TFakeShrCells lib(src);
        src.ShrCellObj = &lib;
        for (int k = 1; k < c.depth; ++k)
            lib.Add(key(k), {instance(key(k + 1)), instance(key(k + 1))});
        lib.Add(key(c.depth), {line});
        canvas.Clear();
        src.ShrCelScX = src.ShrCelScY = 1;
        src.ShrCelRot = 0;
        src.NestBudget.Limit = c.limit;
        // The source and its budget live on from one case to the next, so each case sets its limit
        // and starts the count anew before it draws.
        src.NestBudget.Start();
        src.Store = {instance(key(1))};
        src.KresliShrCell(src.At(1));
        src.FlushCash();
        size_t lines = 0, frames = 0;
        for (const auto& p : Polylines()) {
            // The two kinds are told apart by their points: a line has two, while a range is drawn
            // as a closed rectangle of five whose last point repeats the first.
            lines += p.size() == 2;
            frames += p.size() == 5 && p.front() == p.back();
        }
        EXPECT_LE(src.NestBudget.Taken(), c.limit) << c.depth;
        if (c.frames) {
            EXPECT_GT(lines, 0u);
            EXPECT_LE(lines, size_t(c.limit));
            EXPECT_GT(frames, 0u) << "the instances the budget did not reach";
        } else {
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(frames, 0u);
        }
        // The library belongs to this pass of the loop, so the pointer to it is cleared before it
        // goes out of scope.
        src.ShrCellObj = nullptr;
    }
}

} // namespace
} // namespace tarvo
