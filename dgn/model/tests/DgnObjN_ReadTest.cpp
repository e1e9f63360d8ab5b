/*
 * Checks the reading side of the model: walking all elements, fetching one by number, area walks,
 * coordinate conversion, decoding, lengths and areas, and writing an element back. Expected values
 * come from an outside drawing, from drawings built here element by element, and from parcel data
 * prepared by an outside tool. Tests that need outside data skip themselves without it. Most tests
 * read into d.Elem, often through a reference e, so every GetElement changes what e shows. The
 * header is element 1, so the first element added to a built drawing is number 2.
 */
#include "dgn/model/DgnObjN.h"

#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgData_D.h"
#include "foundation/DStream.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/SIGLIB_Transf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <tuple>

namespace tarvo {
namespace {

using test::OutsideDgn;
using test::TDgnBytes;
using test::TDgnFileBytes;
using test::TTempFolder;

// Coordinates of this kind are stored as VAX D numbers and cannot be read as a double directly.
double Real(const TDgnElement& El, int32_t ofs) {
    return VaxDToDouble(&El.E[static_cast<size_t>(ofs)]);
}

TEST(DgnRead, SmallTestWalkAndElements) {
    const std::string f = OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    TDgnObj d(f, fmOpenRead | fmShareDenyNone, nullptr);
    d.StartElemList();
    int32_t headers = 0;
    // NextElemHdr reads only the header. GetElemTelo must follow before the body of the same
    // element is used.
    while (d.NextElemHdr()) {
        ++headers;
        const bool graphic = d.GetElemTelo();
        // The first 11 elements hold settings and tables, so they have no graphic type and show
        // 255. Elements 12 to 15 are the drawing itself.
        if (headers <= 11) {
            EXPECT_TRUE(d.Elem.ElNoGraf) << headers;
            EXPECT_EQ(d.Elem.FeatRec.Vyk.Typ, 255) << headers;
        } else {
            EXPECT_TRUE(graphic) << headers;
        }
    }
    EXPECT_EQ(headers, 15);

    TDgnElement& e = d.Elem;
    ASSERT_TRUE(d.GetElement(12, e));
    EXPECT_EQ(d.GetTxtText(e), "Demo Text");
    EXPECT_EQ(e.FeatRec.Vyk.Typ, 1);
    EXPECT_EQ(e.FeatRec.Vyk.Cell[0], 1795);
    EXPECT_EQ(e.ElLev, 1);
    EXPECT_EQ(DgnStoredInt(DgnLoadU32(&e.E[50])), 7365);
    EXPECT_EQ(DgnStoredInt(DgnLoadU32(&e.E[54])), 42198);
    EXPECT_EQ(DgnStoredInt(DgnLoadU32(&e.E[38])), 1666667);
    EXPECT_EQ(DgnStoredInt(DgnLoadU32(&e.E[42])), 1666667);

    ASSERT_TRUE(d.GetElement(13, e));
    EXPECT_EQ(e.ElTyp, 15);
    // Stored values are in the file's units, and dividing by U gives world units.
    EXPECT_NEAR(Real(e, 56) / d.U, 5.0082, 1e-4);
    EXPECT_NEAR(Real(e, 64) / d.U, 4.5835, 1e-4);
    EXPECT_NEAR(Real(e, 36) / d.U, 4.6796, 1e-4);
    EXPECT_NEAR(Real(e, 44) / d.U, 4.6796, 1e-4);
    // Both axes are 4.6796, so the ellipse is a circle with a length of 2 * pi * 4.6796 = 29.4028.
    EXPECT_NEAR(d.DelkaElem(e), 29.4028, 0.01);

    ASSERT_TRUE(d.GetElement(14, e));
    EXPECT_EQ(e.ElTyp, 6);
    EXPECT_EQ(DgnLoadU16(&e.E[36]), 5);
    EXPECT_EQ(e.FeatRec.Vyk.Col, 83);
    EXPECT_EQ(e.nAttrN, 1);
    // Five points of 8 bytes from byte 38 end at 38 + 40 = 78, where the linkage begins.
    EXPECT_EQ(e.pAttrN[0], 78);
    EXPECT_EQ(e.AttrLN[0], 16);
    EXPECT_TRUE(e.ElJeFill);
    EXPECT_EQ(e.ElFCol, 83);
    EXPECT_EQ(e.ElFill, 1);
    EXPECT_EQ(e.FeatRec.Vyk.FillTyp, 1);
    // The area has a sign, so a caller who wants the plain size must take the absolute value.
    EXPECT_NEAR(d.PlochaElem(e), -0.31727, 1e-5);

    ASSERT_TRUE(d.GetElement(15, e));
    EXPECT_EQ(e.ElTyp, 3);
    EXPECT_NEAR(d.DelkaElem(e), 0.35056, 1e-5);
    EXPECT_NEAR(e.ElLim.X1, -6.0709, 1e-9);
    EXPECT_NEAR(e.ElLim.X2, -5.7218, 1e-9);
    EXPECT_NEAR(e.ElLim.Y1, -2.5562, 1e-9);
    EXPECT_NEAR(e.ElLim.Y2, -2.5242, 1e-9);
    // The raw stored words are passed on purpose. DgnToWorld puts them in order itself, so they
    // must not go through DgnStoredInt first.
    const TDPoint p = d.DgnToWorld({static_cast<int32_t>(DgnLoadU32(&e.E[36])), static_cast<int32_t>(DgnLoadU32(&e.E[40]))});
    EXPECT_NEAR(p.Y, -2.5562, 1e-9);
    // The line's first point has the X of the right edge and the Y of the lower edge of the limits
    // above.
    EXPECT_NEAR(p.X, -5.7218, 1e-9);
}

TEST(DgnRead, AreaWalk) {
    const std::string f = OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    TDgnObj d(f, fmOpenRead | fmShareDenyNone, nullptr);
    TDgnLvl all;
    all.set();
    struct Case {
        TDRect window;
        TDgnLvl levels;
        std::vector<int32_t> found;
    };
    TDgnLvl level2;
    // Level numbers start at 1 and bits at 0, so bit 1 stands for level 2. The text, element 12,
    // lies on level 1 and falls out in the second case.
    level2.set(1);
    const Case cases[] = {
        {MakeDRect(-10, -10, 0, 0), all, {12, 13, 14, 15}},
        {MakeDRect(-10, -10, 0, 0), level2, {13, 14, 15}},
        // Around the line, which the text's range reaches too.
        {MakeDRect(-6.1, -2.6, -5.7, -2.5), all, {12, 13, 15}},
        {MakeDRect(10, 10, 20, 20), all, {}},
    };
    for (const Case& c : cases) {
        d.StartObjekty(c.window, c.levels);
        std::vector<int32_t> found;
        while (d.NextObjekt())
            found.push_back(d.Elem.El_Ind);
        EXPECT_EQ(found, c.found) << c.window.X1 << " " << c.levels.count();
        EXPECT_FALSE(d.NextObjekt()) << "stays on the last";
    }
    // Without the limit every element passes: no source asks for types.
    d.Cti_Bez_Limit = true;
    d.StartObjekty(MakeDRect(10, 10, 20, 20), all);
    int32_t n = 0;
    while (d.NextObjekt())
        ++n;
    EXPECT_EQ(n, 15);
}

TEST(DgnRead, CoordinatesAndJustification) {
    TTempFolder t;
    // 10 times 1000 gives U = 10000 units to one world unit. The origins are then set to 500 in X,
    // -300 in Y and 20000 in Z.
    TDgnFileBytes b(10, 1000);
    b.Header.Vax(test::PosGOXUOR, 500).Vax(test::PosGOYUOR, -300).Vax(28 + 1228, 20000);
    TDgnObj d(t.Write("c.dgn", b.Bytes()), fmOpenRead, nullptr);
    TDPoint bo;
    d.WorldToDgn({2, 3}, bo);
    // World axes are swapped and reversed against the file: the file's X comes from world Y, -3 *
    // 10000 + 500 = -29500, and its Y from world X, -20300.
    EXPECT_DOUBLE_EQ(bo.X, -3 * 10000.0 + 500);
    EXPECT_DOUBLE_EQ(bo.Y, -2 * 10000.0 - 300);
    const TDPoint w = d.XYToWorld({static_cast<int32_t>(bo.X), static_cast<int32_t>(bo.Y)});
    EXPECT_NEAR(w.X, 2, 1e-12);
    EXPECT_NEAR(w.Y, 3, 1e-12);
    EXPECT_EQ(d.WorldToXY({2, 3}), (TLPoint{-29500, -20300}));
    // Results out of range are held at plus or minus 2147483647. The lower bound is not
    // -2147483648, so a value can still be negated.
    EXPECT_EQ(d.WorldToXY({-1e9, 1e9}), (TLPoint{-2147483647, 2147483647}));
    TLPoint l;
    d.XYToDgnL(-1e12, 1e12, l);
    EXPECT_EQ(l, (TLPoint{-2147483647, 2147483647}));
    // A 3D real point at height U + GOZUOR is 1 above.
    TDPoint3D raw;
    std::array<uint8_t, 8> v;
    DoubleToVaxD(false, v, 10000 + 20000);
    std::memcpy(&raw.Z, v.data(), 8);
    DoubleToVaxD(false, v, 500);
    std::memcpy(&raw.X, v.data(), 8);
    DoubleToVaxD(false, v, -300);
    std::memcpy(&raw.Y, v.data(), 8);
    const TDPoint3D w3 = d.DgnDToWorld(raw);
    // (30000 - 20000) / 10000 = 1, while X and Y equal their origins and give 0.
    EXPECT_NEAR(w3.Z, 1, 1e-12);
    EXPECT_NEAR(w3.X, 0, 1e-12);
    struct Just {
        int32_t kt2;
        uint8_t code;
    };
    // Each step of 16 adds 6 to the code and each step of 64 takes 1 off. 48 is not in this scheme
    // and gives the same code as 0.
    for (const Just j : {Just{0, 2}, Just{16, 8}, Just{32, 14}, Just{64, 1}, Just{80, 7}, Just{96, 13},
                         Just{128, 0}, Just{144, 6}, Just{160, 12}, Just{48, 2}})
        EXPECT_EQ(TDgnObj::Kt2ToDgnCentr(j.kt2), j.code) << j.kt2;
}

// Code-built elements for decoding and measures.
TDgnBytes LineString(uint8_t typ, const std::vector<TLPoint>& pts, uint8_t level = 1) {
    // The body needs 2 bytes for the count and 8 for each point. A level with 0x80 added, such as
    // 0x81, marks a component on level 1.
    TDgnBytes e(typ, level, 2 + 8 * static_cast<int32_t>(pts.size()));
    e.U16(36, static_cast<uint16_t>(pts.size()));
    TLRect r;
    InitLRectEmpty(r);
    for (size_t i = 0; i < pts.size(); ++i) {
        e.Point(38 + 8 * static_cast<int32_t>(i), pts[i].X, pts[i].Y);
        // The range is gathered from the points because area walks and limits rely on it, not on
        // the points themselves.
        LRectIncludePt(pts[i], r);
    }
    e.Range(r.X1, r.Y1, r.X2, r.Y2);
    return e;
}

TDgnBytes Complex(uint8_t typ, uint16_t components, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    TDgnBytes e(typ, 1, 8);
    // The length word at 36 stays 0 and only the component count at 38 is filled, so the length
    // word cannot tell a reader where the chain ends.
    e.U16(36, 0).U16(38, components).Range(x1, y1, x2, y2);
    return e;
}

// Builds one linkage of 16 bytes: 7 words follow the first, the three identifying words come low
// byte first, and the number v fills bytes 8 to 11. For id 6513 the bytes are 0x71 and 0x19.
std::vector<uint8_t> Linkage16(uint16_t id, uint16_t w2, uint16_t w3, int32_t v) {
    std::vector<uint8_t> b = {7, 0x10, static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                              static_cast<uint8_t>(w2), static_cast<uint8_t>(w2 >> 8), static_cast<uint8_t>(w3),
                              static_cast<uint8_t>(w3 >> 8)};
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    b.resize(16, 0);
    return b;
}

TEST(DgnRead, MeasuresOfCodeBuiltElements) {
    TTempFolder t;
    // U = 1: UOR are world units (X = -y, Y = -x).
    const std::vector<TLPoint> square = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    TDgnFileBytes b(1, 1);
    b.Add(LineString(6, square));                             // 2
    b.Add(LineString(4, {{0, 0}, {0, 1}, {1, 1}}));           // 3 open
    b.Add(Complex(14, 4, 0, 0, 1, 1));                        // 4
    b.Add(LineString(4, {{0, 0}, {0, 1}}, 0x81));             // 5
    b.Add(LineString(4, {{0, 1}, {1, 1}}, 0x81));
    b.Add(LineString(4, {{1, 1}, {1, 0}}, 0x81));
    b.Add(LineString(4, {{1, 0}, {0, 0}}, 0x81));             // 8
    TDgnBytes ell(15, 1, 36);
    ell.Vax(36, 1).Vax(44, 1).Range(-1, -1, 1, 1);
    b.Add(ell);                                               // 9
    auto arc = [](double start, double sweep) {
        TDgnBytes a(16, 1, 44);
        // Angles are stored as 32-bit numbers with their two words exchanged.
        a.I32(36, static_cast<int32_t>(DgnSwapWords(DegToDgnAngle(start))))
            .I32(40, static_cast<int32_t>(DgnSwapWords(DegToDgnAngle(sweep))))
            .Vax(44, 3)
            .Vax(52, 1)
            .Range(-3, -3, 3, 3);
        return a;
    };
    // The first arc runs from 10 to 80 degrees and the second from 80 back to 10. They cover the
    // same piece of the ellipse, so their lengths must agree and stay positive.
    b.Add(arc(10, 70)).Add(arc(80, -70));                     // 10, 11
    TDgnObj d(t.Write("m.dgn", b.Bytes()), fmOpenRead, nullptr);
    TDgnElement& e = d.Elem;
    ASSERT_TRUE(d.GetElement(2, e));
    // Kept with its sign, so that the complex shape below is compared for direction as well as for
    // size.
    const double sq = d.PlochaElem(e);
    EXPECT_NEAR(std::fabs(sq), 1, 1e-12);
    EXPECT_NEAR(d.DelkaElem(e), 4, 1e-12);
    ASSERT_TRUE(d.GetElement(3, e));
    EXPECT_EQ(d.PlochaElem(e), 0) << "an open line string";
    ASSERT_TRUE(d.GetElement(4, e));
    // The chain of four line strings encloses the same square. Its components are read one after
    // the other for this, and e is d.Elem itself, so the header must be back in place afterwards.
    EXPECT_NEAR(d.PlochaElem(e), sq, 1e-12);
    EXPECT_EQ(e.El_Ind, 4) << "the complex header again";
    EXPECT_EQ(e.ElTyp, 14);
    EXPECT_NEAR(d.DelkaElem(e), 4, 1e-12);
    EXPECT_EQ(d.Elem.El_Ind, 4);
    ASSERT_TRUE(d.GetElement(9, e));
    EXPECT_NEAR(d.DelkaElem(e), 2 * std::numbers::pi, 0.01);
    ASSERT_TRUE(d.GetElement(10, e));
    const double a1 = d.DelkaElem(e);
    ASSERT_TRUE(d.GetElement(11, e));
    EXPECT_NEAR(d.DelkaElem(e), a1, 1e-9);
    EXPECT_GT(a1, 0);
}

TEST(DgnRead, DecodingOfCodeBuiltElements) {
    TTempFolder t;
    const std::string z = "\xA6lu\x9Cou\x9F" "k\xEC"; // "Žluťoučký" in code page 852
    // Elements consist of 16-bit words. The nine characters therefore get one more byte, and the
    // count at byte 58 tells the reader where the text ends.
    TDgnBytes text(17, 1, 24 + static_cast<int32_t>(z.size()) + 1); // an even length
    text.U8(58, static_cast<uint8_t>(z.size()));
    for (size_t i = 0; i < z.size(); ++i)
        text.U8(60 + static_cast<int32_t>(i), static_cast<uint8_t>(z[i]));
    TDgnBytes cell(2, 0, 60);
    // The name words at 38 and 40 are zero, which reads as NONAME. In the level mask at 44 the
    // value 0x0020 sets bit 5, that is level 6.
    cell.U16(38, 0).U16(40, 0).U16(44, 0x0020);
    TDgnBytes emptyCell(2, 0, 60);
    TDgnBytes fillLine = LineString(4, {{0, 0}, {5, 5}});
    fillLine.Symbology(3, 0, 0).Linkage(Linkage16(65, 2050, 2050, 3));
    TDgnBytes many = LineString(3, {{0, 0}, {5, 5}});
    // One linkage more than the 24 an element can keep, so the last has to be dropped without harm
    // to the others.
    for (int i = 0; i < 25; ++i)
        many.Linkage({3, 0, static_cast<uint8_t>(i), 0, 1, 0, 0, 0});
    TDgnBytes parcel = LineString(3, {{0, 0}, {5, 5}});
    // The number is 200057003: the hundred millions give Sk 2, the thousands Par 57 and the last
    // three digits Pod 3.
    parcel.Linkage(Linkage16(4096, 1234, 0, 2 * 100000000 + 57 * 1000 + 3));
    TDgnBytes two = LineString(3, {{0, 0}, {5, 5}});
    two.Linkage(Linkage16(6513, 3969, 15, 1)).Linkage(Linkage16(6513, 3969, 15, 2)).Linkage(Linkage16(6513, 3969, 16, 3));
    TDgnBytes cutShort = LineString(3, {{0, 0}, {5, 5}});
    // The second linkage claims 27 further words, 56 bytes in all, but only 16 are there.
    cutShort.Linkage({3, 0, 1, 0, 1, 0, 0, 0}).Linkage({27, 0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    TDgnFileBytes b(1, 1);
    TDgnBytes longText(17, 1, 24 + 2);
    longText.U8(58, 50).U8(60, 'A').U8(61, 'B'); // claims more characters than it holds
    b.Add(text).Add(cell).Add(emptyCell).Add(fillLine).Add(many).Add(parcel).Add(two).Add(cutShort).Add(longText);
    TDgnObj d(t.Write("dec.dgn", b.Bytes()), fmOpenRead, nullptr);
    TDgnElement& e = d.Elem;
    ASSERT_TRUE(d.GetElement(2, e));
    // Without the CP852 switch the bytes come back as stored. With it they are converted to the
    // ANSI code page.
    EXPECT_EQ(d.GetTxtText(e), z);
    d.CP852 = true;
    EXPECT_EQ(AnsiToUtf8(d.GetTxtText(e)), "Žluťoučký");
    ASSERT_TRUE(d.GetElement(3, e));
    EXPECT_EQ(e.FeatRec.Vyk.Lvl, 6);
    EXPECT_EQ(d.ElemCellName(e), "NONAME");
    EXPECT_EQ(d.GetFeatTstRec().Lvl, 6);
    EXPECT_EQ(d.GetFeatTstRec().Atr, 15);
    ASSERT_TRUE(d.GetElement(4, e));
    EXPECT_EQ(e.FeatRec.Vyk.Lvl, 0) << "an empty mask";
    ASSERT_TRUE(d.GetElement(5, e));
    EXPECT_TRUE(e.ElJeFill);
    // The linkage is recognised and its colour read, but ElFill stays 0 on a line string of type
    // 4. The shape of type 6 in the outside drawing gets 1 from the same kind of linkage.
    EXPECT_EQ(e.ElFill, 0);
    EXPECT_EQ(e.ElFCol, 3);
    ASSERT_TRUE(d.GetElement(6, e));
    EXPECT_EQ(e.nAttrN, 24);
    ASSERT_TRUE(d.GetElement(7, e));
    EXPECT_EQ(std::make_tuple(e.KN.KU, e.KN.zdp, e.KN.Sk, e.KN.Par, e.KN.Pod, e.KN.Dil, e.KN.KU_P),
              std::make_tuple(1234, -1, 2, 57, 3, 0, 0));
    ASSERT_TRUE(d.GetElement(8, e));
    EXPECT_TRUE(d.FindElemAtr(e, 6513, 3969, 15));
    EXPECT_EQ(e.aAttrN, 1) << "the last of two";
    // Entity 0 matches any entity, so the last of all three linkages is found. A search without a
    // match resets aAttrN to -1.
    EXPECT_TRUE(d.FindElemAtr(e, 6513, 3969, 0));
    EXPECT_EQ(e.aAttrN, 2);
    EXPECT_FALSE(d.FindElemAtr(e, 6513, 3969, 99));
    EXPECT_EQ(e.aAttrN, -1);
    ASSERT_TRUE(d.GetElement(9, e));
    EXPECT_EQ(e.nAttrN, 1) << "a linkage claiming more than remains ends the walk";
    ASSERT_TRUE(d.GetElement(10, e));
    EXPECT_EQ(d.GetTxtText(e), "AB") << "cut to the characters present";
}

TEST(DgnRead, ThreeDLineAndFeatureRecords) {
    TTempFolder t;
    TDgnFileBytes b(1, 1, 200, 9);
    // Two points of three 4-byte coordinates make the 24 bytes of the body.
    TDgnBytes line3(3, 4, 24);
    line3.Range(0, 0, 5, 5).Symbology(7, 2, 1);
    b.Add(line3);
    TDgnObj d(t.Write("l3.dgn", b.Bytes()), fmOpenRead, nullptr);
    ASSERT_TRUE(d.Is3D());
    ASSERT_TRUE(d.GetElement(2, d.Elem));
    // Types of a 3D drawing are raised by 100, so a line reads as 103. The feature record turns it
    // into its own type 2, and the other record keeps 103.
    EXPECT_EQ(d.Elem.ElTyp, 103);
    EXPECT_EQ(d.GetDgnFeatRec().Typ, 2);
    EXPECT_EQ(d.GetDgnFeatRec().COL, 7);
    EXPECT_EQ(d.GetDgnFeatRec().SIL, 2);
    EXPECT_EQ(d.GetDgnFeatRec().LVL, 4);
    EXPECT_EQ(d.GetFeatRec().TYP, 103);
    EXPECT_EQ(d.GetFeatRec().Symb, DgnSymbology(7, 2, 1));
}

TEST(DgnRead, RewriteAndSelection) {
    TTempFolder t;
    TDgnFileBytes b(1, 1);
    b.Add(LineString(3, {{0, 0}, {5, 5}}));
    const std::string f = t.Write("rw.dgn", b.Bytes());
    {
        TDgnObj d(f, fmOpenReadWrite | fmShareExclusive, nullptr);
        ASSERT_TRUE(d.GetElement(2, d.Elem));
        // Changes only the element in memory; the file gets the colour when RewriteElem is called.
        d.SetElColor(9);
        EXPECT_TRUE(d.RewriteElem(d.Elem));
        // The drawing has no element 7, so the call must be refused rather than write somewhere
        // else.
        d.Elem.El_Ind = 7;
        EXPECT_FALSE(d.RewriteElem(d.Elem));
    }
    // Element 2 starts behind the 1536 bytes of the header, and its colour is byte 35.
    EXPECT_EQ(test::ReadBytes(f)[1536 + 35], 9);
    TDgnObj r(f, fmOpenRead, nullptr);
    ASSERT_TRUE(r.GetElement(2, r.Elem));
    EXPECT_EQ(r.GetElColor(), 9);
    EXPECT_FALSE(r.RewriteElem(r.Elem)) << "read only";
}

TEST(DgnReadOracle, ParcelAreas) {
    TTempFolder t;
    const std::string par = test::MakeParDgn(t);
    if (par.empty())
        GTEST_SKIP() << "outside checks off, or no gdal-bin";
    TDgnObj d(par, fmOpenRead | fmShareDenyNone, nullptr);
    double shapes = 0, complexes = 0;
    int32_t nShapes = 0, nComplex = 0;
    d.StartElemList();
    const int32_t n = d.CountRec();
    for (int32_t i = 1; i <= n; ++i) {
        ASSERT_TRUE(d.GetElemHdr(i));
        // A missing body is accepted only for elements of at most 28 bytes and for those without
        // graphics.
        ASSERT_TRUE(d.GetElemTelo() || d.Elem.ElLen <= 28 || d.Elem.ElNoGraf) << i;
        // Shapes inside cells count too.
        if (d.Elem.ElTyp == 6) {
            // The sign follows the direction in which an outline was drawn, so without fabs the
            // parcels would partly cancel out.
            shapes += std::fabs(d.PlochaElem(d.Elem));
            ++nShapes;
        } else if (d.Elem.ElTyp == 14) {
            complexes += std::fabs(d.PlochaElem(d.Elem));
            // Measuring a complex shape reads its components into d.Elem, and the header must be
            // restored when it returns.
            EXPECT_EQ(d.Elem.El_Ind, i);
            EXPECT_EQ(d.Elem.ElTyp, 14);
            ++nComplex;
        }
    }
    EXPECT_EQ(nShapes, 601);
    EXPECT_EQ(nComplex, 33);
    EXPECT_NEAR(shapes, 2035776.93, 0.01);
    EXPECT_NEAR(complexes, 1625989.17, 0.01);
}

// What an area walk yields: each element with the complex element it belongs to.
std::vector<std::tuple<int32_t, int32_t, bool>> Walked(TDgnObj& d, const TDRect& w, const TDgnLvl& levels) {
    // The order of the elements is kept, so a comparison of two walks also catches one that yields
    // the same elements in another order.
    std::vector<std::tuple<int32_t, int32_t, bool>> out;
    d.StartObjekty(w, levels);
    while (d.NextObjekt())
        out.emplace_back(d.Elem.El_Ind, d.Elem.El_Start, d.Elem.ElNoGraf);
    return out;
}

TEST(DgnRead, AreaWalksThroughTheCellsYieldWhatTheWholeWalkDoes) {
    // Lines over 60 x 30 cells of the model's grid, some across many, and complex chains whose parts
    // lie apart from their header; then a real file.
    TTempFolder t;
    TDgnFileBytes b;
    // A fixed seed gives the same drawing on every run with the same library.
    std::mt19937 rnd(5);
    std::uniform_int_distribution<int32_t> at(0, 6000000), len(-150000, 150000);
    for (int32_t i = 0; i < 5000; ++i) {
        // Ordinary ends lie up to 150000 units apart on each axis. Every 200th gets 20 times that,
        // and as 200 is a multiple of 50, these are all chains.
        const int32_t x = at(rnd), y = at(rnd) / 2, k = i % 200 == 0 ? 20 : 1;
        const int32_t x2 = x + k * len(rnd), y2 = y + k * len(rnd);
        if (i % 50 == 0) {
            TDgnBytes chain(12, 1, 8);
            // The components are points at the two ends, while the header's range spans everything
            // between. A window in the middle touches the header's range and neither component.
            chain.Range(std::min(x, x2), std::min(y, y2), std::max(x, x2), std::max(y, y2)).U16(36, 4).U16(38, 2);
            b.Add(chain).Add(LineString(4, {{x, y}, {x, y}}, 0x81)).Add(LineString(4, {{x2, y2}, {x2, y2}}, 0x81));
            continue;
        }
        b.Add(LineString(4, {{x, y}, {x2, y2}}, uint8_t(1 + i % 3)));
    }
    std::vector<std::string> files{t.Write("many.dgn", b.Bytes())};
    if (const std::string f = OutsideDgn("smalltest.dgn"); !f.empty())
        files.push_back(f);
    TDgnLvl all, level2;
    all.set();
    level2.set(1);
    for (const std::string& f : files) {
        TDgnObj d(f, fmOpenRead | fmShareDenyNone, nullptr);
        // The windows are placed in world coordinates, where the drawing's axes are swapped, so
        // the limits are transformed first.
        const TDRect e = TransformDRect(d.TrObj->ToWorld, LRectToDRect(d.DgnLim()));
        std::vector<std::pair<TDRect, TDgnLvl>> windows;
        const double w = e.X2 - e.X1, h = e.Y2 - e.Y1;
        for (double s : {0.01, 0.05, 0.3})
            for (int i = 0; i <= 5; ++i)
                for (int j = 0; j <= 5; ++j) {
                    const double x = e.X1 + w * i / 5, y = e.Y1 + h * j / 5;
                    // Three sizes at 6 by 6 places make 108 windows. Those in the last row or
                    // column begin on the far edge and reach beyond the drawing, and about every
                    // fourth takes level 2 alone.
                    windows.push_back({MakeDRect(x, y, x + w * s, y + h * s), (i + j) % 4 ? all : level2});
                }
        windows.push_back({MakeDRect(e.X1 - 1, e.Y1 - 1, e.X2 + 1, e.Y2 + 1), all});
        std::vector<std::vector<std::tuple<int32_t, int32_t, bool>>> indexed;
        // All windows have to be walked before the cells are cleared, since both ways use the same
        // object.
        for (const auto& [win, lvl] : windows)
            indexed.push_back(Walked(d, win, lvl));
        d.AdrCells.Clear(); // every element read again
        size_t nonEmpty = 0;
        for (size_t i = 0; i < windows.size(); ++i) {
            ASSERT_EQ(indexed[i], Walked(d, windows[i].first, windows[i].second)) << f << " window " << i;
            nonEmpty += !indexed[i].empty();
        }
        // Equal results prove little if they are empty, so more than 36 of the 109 windows must
        // have found something.
        EXPECT_GT(nonEmpty, windows.size() / 3) << f;
    }
}

} // namespace
} // namespace tarvo
