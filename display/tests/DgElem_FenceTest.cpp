/*
 * Saves fences as text, WKT and VFK files in a temporary directory, compares the raw lines, then
 * loads the text and VFK files into a second fence and compares its geometry and type. The second
 * fence starts with the number 1, so a number that matches must have come from the file. All three
 * formats put Y before X. The decimal separator is state shared by the tests, so the fixture puts
 * the point back after each one.
 */
#include "display/DgElem.h"
#include "display/tests/DgElemFixtures.h"

#include "foundation/DSysUtil_Records.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Exception.h"
#include "platform/Path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarvo;
using tarvo::test::TTestDir;

namespace {

class DgElemFence : public ::testing::Test {
protected:
    void TearDown() override { RecordsCtx().DecimalSepA = '.'; }
    std::string Path(const std::string& name) const { return Dir.Path + "/" + name; }
    std::string Write(const std::string& name, const std::string& text) const { return Dir.Write(name, text); }
    // The lines of a written file without their CR LF ends.
    std::vector<std::string> Lines(const std::string& name) const {
        const std::string s = TTestDir::Read(Path(name));
        std::vector<std::string> v;
        for (size_t p = 0; p < s.size();) {
            const size_t e = s.find("\r\n", p);
            EXPECT_NE(e, std::string::npos) << "every line ends in CR LF";
            // Without this break, npos + 2 would wrap to 1 and the loop would start again near the
            // front of the text, without end.
            if (e == std::string::npos)
                break;
            v.push_back(s.substr(p, e - p));
            p = e + 2;
        }
        return v;
    }
    TTestDir Dir;
};

// Clear drops what the fence held and InitElFence makes the part that ED returns. fs_Complete is
// ORed in so that the type bits stay.
void Rect(TGdsComplexElem& f, TDPoint a, TDPoint b) {
    f.Clear();
    f.InitElFence(fs_Rect);
    f.ED()->Change2Vert(0, a, b);
    f.SetStat(f.Stat() | fs_Complete);
}

// Both ends of the range are included. Plain polygons count vertices from 1 and general fences
// from 0, so the caller has to pick the range by type.
std::vector<TDPoint> Points(const TGdsComplexElem& f, int32_t part, int32_t from, int32_t to) {
    std::vector<TDPoint> v;
    for (int32_t i = from; i <= to; ++i)
        v.push_back(f.GetElItem(part)->GetVertex(i));
    return v;
}

void ExpectPoints(const std::vector<TDPoint>& got, const std::vector<TDPoint>& want, double tol) {
    // On a mismatch ASSERT_EQ leaves only this helper, which keeps the loop inside the shorter
    // list; the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].X, want[i].X, tol) << i;
        EXPECT_NEAR(got[i].Y, want[i].Y, tol) << i;
    }
}

TEST_F(DgElemFence, RectangleRoundTrip) {
    TGdsComplexElem f(65535);
    Rect(f, {1000.5, 2000.25}, {1100, 2100.75});
    f.SaveToTxt(Path("r.ohr"));
    const std::vector<std::string> l = Lines("r.ohr");
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], "$F RECT 65535");
    // The corner (1000.5, 2000.25) comes out as 2000.25, then 1000.50.
    EXPECT_EQ(l[1], "$R   2000.25    1000.50   2100.75    1100.00");
    // Only the prefix and the length of this line are pinned: eight characters follow "$D ".
    EXPECT_EQ(l[2].size(), 11u);
    EXPECT_TRUE(l[2].starts_with("$D "));
    EXPECT_EQ(l[3], "&K");

    TGdsComplexElem g(1);
    ASSERT_TRUE(g.LoadFromTxt(Path("r.ohr")));
    EXPECT_EQ(g.Stat() & fs_TypeMask, fs_Rect);
    EXPECT_EQ(g.ID(), 65535);
    const TDRect r = g.GetLimD();
    EXPECT_NEAR(r.X1, 1000.5, 1e-9);
    EXPECT_NEAR(r.Y1, 2000.25, 1e-9);
    EXPECT_NEAR(r.X2, 1100, 1e-9);
    EXPECT_NEAR(r.Y2, 2100.75, 1e-9);

    f.SaveToWKT(Path("r.wkt"));
    // Both coordinates are negated and have three decimals. The ring has five points because the
    // first corner is repeated to close it.
    EXPECT_EQ(Lines("r.wkt"), (std::vector<std::string>{"POLYGON ((", "-2000.250 -1000.500,", "-2100.750 -1000.500,",
                                                          "-2100.750 -1100.000,", "-2000.250 -1100.000,",
                                                          "-2000.250 -1000.500))"}));
}

TEST_F(DgElemFence, PolygonFilesInEveryForm) {
    // Bare "Y X" lines after the number, with decimal commas, blanks and tabs.
    const std::string bare =
        Write("p.txt", "# comment\r\n7\r\n1000,5 500,25\r\n\r\n1100\t500\r\n1100;600,126\r\n; end\r\n");
    TGdsComplexElem f(1);
    ASSERT_TRUE(f.LoadFromTxt(bare));
    EXPECT_EQ(f.Stat() & fs_TypeMask, fs_Polygon);
    EXPECT_EQ(f.ID(), 7);
    // "1000,5 500,25" gives X 500.25 and Y 1000.5. The file holds three points; the fourth is the
    // first one, added to close the polygon.
    ExpectPoints(Points(f, 0, 1, 4), {{500.25, 1000.5}, {500, 1100}, {600.126, 1100}, {500.25, 1000.5}}, 1e-9);

    // Written with the user's decimal comma, read back.
    RecordsCtx().DecimalSepA = ',';
    f.SaveToTxt(Path("p.ohr"));
    const std::vector<std::string> l = Lines("p.ohr");
    // The number and four vertices: the closing point is written too.
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0], "7");
    EXPECT_EQ(l[1], "1000,500 500,250");
    TGdsComplexElem g(1);
    ASSERT_TRUE(g.LoadFromTxt(Path("p.ohr")));
    ExpectPoints(Points(g, 0, 1, 4), Points(f, 0, 1, 4), 1e-9);

    // The VFK polygon reads back as a polygon.
    f.SaveToVFK(Path("p.vfk"));
    // The decimal separator is still a comma here, yet VFK has points. Two decimals are kept, so
    // 600.126 becomes 600.13.
    EXPECT_EQ(Lines("p.vfk"), (std::vector<std::string>{"&HPOLYG;1", "&HPOLYGDATA;1000.50;500.25",
                                                          "&HPOLYGDATA;1100.00;500.00", "&HPOLYGDATA;1100.00;600.13",
                                                          "&HPOLYGDATA;1000.50;500.25"}));
    TGdsComplexElem v(1);
    ASSERT_TRUE(v.LoadFromTxt(Path("p.vfk")));
    EXPECT_EQ(v.Stat() & fs_TypeMask, fs_Polygon);
    // The file already repeats its first point, so loading adds no fifth vertex.
    EXPECT_EQ(v.ED()->nVert(), 4);
}

TEST_F(DgElemFence, GeneralFencesWithHolesAndCircles) {
    TGdsComplexElem f(12);
    test::AddSquare(f, 0, 0, 100, 50);
    test::AddSquare(f, 40, 20, 60, 30);
    f.SetStat(f.Stat() | fs_Complete);
    f.SaveToTxt(Path("g.ohr"));
    const std::vector<std::string> l = Lines("g.ohr");
    // Three head lines, two parts of one "$E" line and five vertices each, and "$K" make 16.
    ASSERT_GE(l.size(), 16u);
    EXPECT_EQ(l[0], "$F FENCEG 12");
    EXPECT_EQ(l[3], "$E0");
    EXPECT_EQ(l[4], "$L P 0.00 0.00 ");
    // The second vertex is (100, 0), again with Y first.
    EXPECT_EQ(l[5], "   L 0.00 100.00 ");
    EXPECT_EQ(l[9], "$E1");
    EXPECT_EQ(l.back(), "$K");
    TGdsComplexElem g(1);
    ASSERT_TRUE(g.LoadFromTxt(Path("g.ohr")));
    EXPECT_EQ(g.Stat() & fs_TypeMask, fs_General);
    ASSERT_EQ(g.ElCount(), 2);
    ExpectPoints(Points(g, 1, 0, 4), Points(f, 1, 0, 4), 1e-9);
    int32_t typ = 0;
    // (50, 25) lies inside both squares and so in the hole; (10, 10) lies in the outer one alone.
    EXPECT_FALSE(g.In_Fence({50, 25}, typ)) << "the hole came back";
    EXPECT_TRUE(g.In_Fence({10, 10}, typ));

    // A circle by centre and radius.
    TGdsComplexElem c(3);
    ASSERT_TRUE(c.InitFenceKrSR({1000, 2000}, 25.5));
    c.SaveToTxt(Path("c.ohr"));
    EXPECT_EQ(Lines("c.ohr")[4], "$L R 2000.00 1000.00 25.50 ");
    TGdsComplexElem d(1);
    ASSERT_TRUE(d.LoadFromTxt(Path("c.ohr")));
    // Centre and radius become two vertices. The radius is stored as the X of the second one.
    ASSERT_EQ(d.ED()->nVert(), 2);
    EXPECT_EQ(d.ED()->E()->GPoint()[1].atr.geo, geo_Radius);
    EXPECT_NEAR(d.ED()->E()->GPoint()[1].XY.X, 25.5, 1e-9);
    EXPECT_NEAR(d.ED()->E()->GPoint()[0].XY.Y, 2000, 1e-9);
    c.SaveToWKT(Path("c.wkt"));
    EXPECT_EQ(Lines("c.wkt"), (std::vector<std::string>{"POLYGON ((", "))"})) << "a circle writes no points";
}

TEST_F(DgElemFence, RefusalsAndTokens) {
    TGdsComplexElem f(1);
    f.InitElFence(fs_Polygon);
    // This replaces the type that InitElFence set with a value that none of the three writers
    // accepts.
    f.SetStat(3);
    for (const auto& save : {&TGdsComplexElem::SaveToTxt, &TGdsComplexElem::SaveToWKT, &TGdsComplexElem::SaveToVFK}) {
        try {
            (f.*save)(Path("x.ohr"));
            // ADD_FAILURE does not leave the test, so the remaining writers are still tried.
            ADD_FAILURE() << "no error";
        } catch (const platform::Exception& e) {
            EXPECT_STREQ(e.what(), "Fence Type = ???");
        }
    }
    TGdsComplexElem empty(1);
    // The type is set without InitElFence, so the fence has a valid type but no part.
    empty.SetStat(fs_Polygon);
    empty.SaveToTxt(Path("e.ohr"));
    EXPECT_FALSE(platform::FileExists(Path("e.ohr"))) << "a fence without parts writes nothing";

    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"another $F word", "$F KRUH 1\r\n$R 1 2 3 4\r\n"},
        {"an unknown & line", "&XY\r\n"},
        {"two points", "5\r\n1 2\r\n3 4\r\n"},
        {"nothing", "# only a comment\r\n"},
    };
    for (const Case& c : cases) {
        TGdsComplexElem g(1);
        // Bad content is reported by the return value, not by an exception. Every case gets a new
        // fence, so nothing carries over.
        EXPECT_FALSE(g.LoadFromTxt(Write("bad.txt", c.text))) << c.what;
    }

    std::string line;
    for (int i = 1; i <= 18; ++i)
        line += std::to_string(i) + (i % 2 ? " " : ";");
    const std::vector<std::string> t = FenceLineTokens(line + "\t1,5");
    // The line holds 19 tokens, 18 numbers and "1,5". The list stops at 17 and the rest is
    // dropped.
    ASSERT_EQ(t.size(), 17u);
    EXPECT_EQ(t.back(), "17");
    // A comma is a decimal sign, not a separator: it turns into a point inside its token, while a
    // run of blanks separates only once.
    EXPECT_EQ(FenceLineTokens("a,b  c")[0], "a.b");
}

} // namespace
