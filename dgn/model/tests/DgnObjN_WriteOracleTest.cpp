// Files written by the model from the outside seeds, read back by an outside DGN reader (gdal-bin) and by
// the model itself.
#include "dgn/model/DgnObjN.h"

#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/model/tests/OgrInfo.h"
#include "foundation/DStream.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo {
namespace {

constexpr uint32_t OpenForEdit = fmOpenReadWrite | fmShareExclusive;

// A copy of an outside seed opened for writing; empty unless the outside checks run.
std::string SeedCopy(const test::TTempFolder& t, const std::string& seed) {
    const std::string s = test::OutsideDgn(seed);
    // The variable need only exist, its value is not looked at. The shell is asked for ogrinfo
    // last, once the cheaper conditions hold.
    if (!std::getenv("TARVO_ORACLE") || s.empty() || std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        return {};
    const std::string f = t.Dir + "/w_" + seed;
    // The tests append to this copy, so the seed itself keeps its contents for the next run.
    CopyDgnSeed(s, f);
    return f;
}

// The outside reader's coordinates of a world point: master units from the global origin, x = -Y, y = -X.
void ExpectAt(const TOgrFeature& f, size_t i, const TDPoint3D& w, bool is3D, double tol) {
    // C is a flat list with dim numbers to a vertex: in 2D, vertex 2 needs 6 values and is read
    // from C[4] and C[5]. A failed ASSERT_GE leaves this helper only; the calling test goes on.
    const size_t dim = is3D ? 3 : 2;
    ASSERT_GE(f.C.size(), dim * (i + 1)) << f.Geom;
    EXPECT_NEAR(f.C[dim * i], -w.Y, tol) << f.F.at("Type") << " vertex " << i;
    EXPECT_NEAR(f.C[dim * i + 1], -w.X, tol) << f.F.at("Type") << " vertex " << i;
    if (is3D) {
        EXPECT_NEAR(f.C[dim * i + 2], w.Z, tol) << f.F.at("Type") << " vertex " << i;
    }
}

// Writes one element of each kind, closes the model, then compares what ogrinfo reports with the
// world coordinates that went in. The order of the writes fixes the index of each feature and of
// each record checked below.
TEST(DgnWriteOracle, EveryTwoDimensionalWriterIsReadByAnOutsideReader) {
    test::TTempFolder t;
    const std::string file = SeedCopy(t, "seed_2d.dgn");
    if (file.empty())
        GTEST_SKIP() << "outside checks off, or no gdal-bin or seed";
    // Held by pointer so that reset() can close the file, which is open exclusively, before the
    // outside reader starts.
    auto d = std::make_unique<TDgnObj>(file, OpenForEdit, nullptr);
    ASSERT_FALSE(d->Is3D());
    // Vertices are rounded to whole units, so a coordinate may be off by part of one unit, 1 / U;
    // the small term absorbs floating point error.
    const double tol = 1 / d->U + 1e-9;
    auto xy = [&](double X, double Y) { return d->WorldToXY({X, Y}); };
    auto sym = [](uint8_t col) { return TDgnObj::WriteSymbology(col, 1, 0); };
    // A line of weight 40: the weight is cut, the colour stays.
    d->Line2dAtr(0, 1, 0, 0, TDgnObj::WriteSymbology(3, 40, 0), xy(-10, -20), xy(-30, -40));
    const std::vector<TLPoint> ls = {xy(-10, -10), xy(-12, -15), xy(-20, -11)};
    d->LineStr2dAtr(0, 2, 0, 0, sym(2), 3, ls.data(), false);
    const std::vector<TLPoint> sh = {xy(0, 0), xy(-5, 0), xy(-5, -5), xy(0, -5), xy(0, 0)};
    // A pending linkage goes to each element written after it. Without the reset of nDb_AtrN
    // behind the shape, the chain would carry the fill too.
    d->AddDB_Link(65, 0, 4);
    d->LineStr2dAtr(0, 3, 0, 0, sym(5), 5, sh.data(), true);
    d->nDb_AtrN = 0;
    // A complex chain of two line strings, and a complex shape of a line string, an arc and a line string.
    TDgnComplexHdr h{};
    // The header goes out first with its final values unknown. The components follow with bcomplex
    // set, their word counts are summed, and Complex_End completes the header at adr with range,
    // count and words.
    int32_t adr = d->Complex_Ini(h, 0, 4, 12, 0, 0, sym(4));
    d->bcomplex = true;
    const std::vector<TLPoint> c1 = {xy(-40, -40), xy(-41, -45)}, c2 = {xy(-41, -45), xy(-45, -46)};
    int32_t words = d->LineStr2dAtr(0, 4, 0, 0, sym(4), 2, c1.data(), false);
    words += d->LineStr2dAtr(0, 4, 0, 0, sym(4), 2, c2.data(), false);
    d->bcomplex = false;
    TLRect lim;
    InitLRectEmpty(lim);
    // c2[0] is left out because it equals c1[1], the vertex the two strings share.
    for (const TLPoint& p : {c1[0], c1[1], c2[1]})
        LRectIncludePt(p, lim);
    d->Complex_End(h, adr, lim, 2, words);
    adr = d->Complex_Ini(h, 0, 5, 14, 0, 0, sym(6));
    d->bcomplex = true;
    const TLPoint o = xy(-60, -60);
    const int32_t r = static_cast<int32_t>(5 * d->U);
    // The outline closes: s1 runs from o to the arc's start at 0 degrees, the arc turns to 90
    // degrees, and s2 leads from there back to o.
    const std::vector<TLPoint> s1 = {{o.X, o.Y}, {o.X + r, o.Y}}, s2 = {{o.X, o.Y + r}, {o.X, o.Y}};
    words = d->LineStr2dAtr(0, 5, 0, 0, sym(6), 2, s1.data(), false);
    words += d->Arc2dAtr(0, 5, 0, 0, sym(6), 0, 90, r, r, 0, {double(o.X), double(o.Y)});
    words += d->LineStr2dAtr(0, 5, 0, 0, sym(6), 2, s2.data(), false);
    d->bcomplex = false;
    d->Complex_End(h, adr, {o.X, o.Y, o.X + r, o.Y + r}, 3, words);
    // A quarter arc swept backwards from 90 degrees, an ellipse, a text with two linkages.
    const TLPoint ac = xy(-80, -80);
    d->Arc2dAtr(0, 6, 0, 0, sym(7), 90, -90, r, r, 0, {double(ac.X), double(ac.Y)});
    const TLPoint ec = xy(-90, -90);
    d->Elip2dAtr(0, 7, 0, 0, sym(8), 2 * r, r, 30, {double(ec.X), double(ec.Y)});
    d->AddDB_Link(6513, 7, 42);
    d->AddDB_Link(65, 0, 9);
    const TLPoint tp = xy(-100, -100);
    d->OutText(0, 8, 0, 0, sym(9), 2, 1, 0, false, d->U, d->U, 0, {double(tp.X), double(tp.Y)}, "Tarvo 7", false);
    d->nDb_AtrN = 0;
    ASSERT_FALSE(d->ErrWriteDgn);
    d.reset();

    const std::vector<TOgrFeature> f = OgrFeatures(file);
    // Thirteen elements were written but 8 features come back, since the five components are
    // reported within their complex elements.
    ASSERT_EQ(f.size(), 8u);
    const std::vector<std::array<int32_t, 3>> want = {{3, 1, 3},  {4, 2, 2},  {6, 3, 5},  {12, 4, 4},
                                                      {14, 5, 6}, {16, 6, 7}, {15, 7, 8}, {17, 8, 9}};
    for (size_t i = 0; i < f.size(); ++i)
        EXPECT_EQ((std::array<int32_t, 3>{f[i].Int("Type"), f[i].Int("Level"), f[i].Int("ColorIndex")}), want[i]);
    // The weight of 40 comes back as 31, the largest that its five bits hold.
    EXPECT_EQ(f[0].Int("Weight"), 31);
    ExpectAt(f[0], 0, {-10, -20, 0}, false, tol);
    ExpectAt(f[0], 1, {-30, -40, 0}, false, tol);
    ExpectAt(f[1], 2, {-20, -11, 0}, false, tol);
    EXPECT_EQ(f[2].Geom, "POLYGON");
    ExpectAt(f[2], 2, {-5, -5, 0}, false, tol);
    EXPECT_NE(f[2].F.at("OGR_STYLE").find("BRUSH"), std::string::npos) << "the fill linkage";
    // Four vertices of two numbers: the shared one is listed twice, so index 3 is the end of the
    // second string.
    EXPECT_EQ(f[3].C.size(), 2u * 4) << "the chain's two components";
    ExpectAt(f[3], 3, {-45, -46, 0}, false, tol);
    EXPECT_EQ(f[4].Geom, "POLYGON");
    // The backward quarter: its ends at 0 and 90 degrees, every point on the circle between them.
    const TOgrFeature& arc = f[5];
    ASSERT_GE(arc.C.size(), 4u);
    const TDPoint cg{80, 80}; // -Y, -X of the centre
    const double rg = 5;
    // Between 0 and 90 degrees neither dx nor dy is negative, so the signs show that the arc lies
    // in the right quadrant and the distance that it keeps its radius.
    for (size_t i = 0; i + 1 < arc.C.size(); i += 2) {
        const double dx = arc.C[i] - cg.X, dy = arc.C[i + 1] - cg.Y;
        EXPECT_NEAR(std::hypot(dx, dy), rg, 1e-3);
        EXPECT_GE(dx, -tol);
        EXPECT_GE(dy, -tol);
    }
    const size_t last = arc.C.size() - 2;
    // One end has dx = 5 and the other dx = 0, so the sum is 5 whichever end the reader lists
    // first. Two ends at 0 degrees would give 10.
    EXPECT_NEAR(std::fabs(arc.C[0] - cg.X) + std::fabs(arc.C[last] - cg.X), rg, 1e-3) << "one end at 0 degrees";
    EXPECT_EQ(f[7].F.at("Text"), "Tarvo 7");
    EXPECT_EQ(f[7].Int("MSLink"), 42);
    EXPECT_EQ(f[7].Int("EntityNum"), 7);
    ExpectAt(f[7], 0, {-100, -100, 0}, false, tol);

    // The model reads the same elements back behind the seed's, components with their headers.
    TDgnObj rd(file, fmOpenRead | fmShareDenyNone, nullptr);
    std::vector<std::array<int32_t, 2>> got;
    // Records count from 1 up to and including CountRec(), so starting at CountRec() - 12 covers
    // the last 13: eight elements and five components.
    for (int32_t n = rd.CountRec() - 12; n <= rd.CountRec(); ++n) {
        TDgnElement el;
        ASSERT_TRUE(rd.GetElement(n, el));
        got.push_back({el.ElTyp, el.ElLev});
    }
    EXPECT_EQ(got, (std::vector<std::array<int32_t, 2>>{{3, 1},  {4, 2},  {6, 3}, {12, 4}, {4, 4},  {4, 4},
                                                        {14, 5}, {4, 5},  {16, 5}, {4, 5},  {16, 6}, {15, 7},
                                                        {17, 8}}));
    TDgnElement txt;
    ASSERT_TRUE(rd.GetElement(rd.CountRec(), txt));
    EXPECT_EQ(rd.GetTxtText(txt), "Tarvo 7");
    // The arguments are the linkage's id, the word stored behind it and the entity number given to
    // AddDB_Link.
    EXPECT_TRUE(rd.FindElemAtr(txt, 6513, 3969, 7));
}

TEST(DgnWriteOracle, TheThreeDimensionalWritersAreReadByAnOutsideReader) {
    test::TTempFolder t;
    const std::string file = SeedCopy(t, "seed_3d.dgn");
    if (file.empty())
        GTEST_SKIP() << "outside checks off, or no gdal-bin or seed";
    auto d = std::make_unique<TDgnObj>(file, OpenForEdit, nullptr);
    ASSERT_TRUE(d->Is3D());
    const double tol = 1 / d->U + 1e-9;
    auto xyz = [&](double X, double Y, double Z) { return d->WorldToXYZ({X, Y, Z}); };
    d->Line3dAtr(0, 1, 0, 0, TDgnObj::WriteSymbology(1, 0, 0), xyz(-1, -2, 3), xyz(-4, -5, 6));
    // The first vertex is repeated as the last to close the shape, so three corners take 4
    // vertices.
    const std::vector<TLPoint3D> sh = {xyz(0, 0, 1), xyz(-5, 0, 2), xyz(-5, -5, 3), xyz(0, 0, 1)};
    d->LineStr3dAtr(0, 2, 0, 0, TDgnObj::WriteSymbology(2, 0, 0), 4, sh.data(), true);
    const TLPoint3D ec = xyz(-20, -20, 5);
    d->Elip3Datr(0, 3, 0, 0, TDgnObj::WriteSymbology(3, 0, 0), 2 * d->U, d->U, 0,
                 {double(ec.X), double(ec.Y), double(ec.Z)});
    const TLPoint3D tp = xyz(-30, -30, 7);
    d->OutText3D(0, 4, 0, 0, TDgnObj::WriteSymbology(4, 0, 0), 2, 1, 0, false, d->U, d->U, 0,
                 {double(tp.X), double(tp.Y), double(tp.Z)}, "Vyska", false);
    ASSERT_FALSE(d->ErrWriteDgn);
    d.reset();

    const std::vector<TOgrFeature> f = OgrFeatures(file);
    ASSERT_EQ(f.size(), 4u);
    const std::vector<std::array<int32_t, 3>> want = {{3, 1, 1}, {6, 2, 2}, {15, 3, 3}, {17, 4, 4}};
    for (size_t i = 0; i < f.size(); ++i)
        EXPECT_EQ((std::array<int32_t, 3>{f[i].Int("Type"), f[i].Int("Level"), f[i].Int("ColorIndex")}), want[i]);
    // World (-1, -2, 3) is expected as (2, 1, 3): x and y are exchanged and negated, the height is
    // kept.
    ExpectAt(f[0], 0, {-1, -2, 3}, true, tol);
    ExpectAt(f[0], 1, {-4, -5, 6}, true, tol);
    ExpectAt(f[1], 2, {-5, -5, 3}, true, tol);
    EXPECT_EQ(f[3].F.at("Text"), "Vyska");
    ExpectAt(f[3], 0, {-30, -30, 7}, true, tol);

    TDgnObj rd(file, fmOpenRead | fmShareDenyNone, nullptr);
    TDgnElement el;
    // Four elements were appended, so the line is the fourth record from the end and the text the
    // last one.
    ASSERT_TRUE(rd.GetElement(rd.CountRec() - 3, el));
    EXPECT_EQ(el.ElTyp, 103) << "the model counts 3D types from 100";
    ASSERT_TRUE(rd.GetElement(rd.CountRec(), el));
    EXPECT_EQ(el.ElTyp, 117);
    EXPECT_EQ(rd.GetTxtText(el), "Vyska");
}

// Starts from the seed built into the program, so it needs ogrinfo but no outside drawing.
TEST(DgnWriteOracle, TheOwnSeedsDrawingIsReadByAnOutsideReader) {
    if (!std::getenv("TARVO_ORACLE") || std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "outside checks off, or no gdal-bin";
    test::TTempFolder t;
    const std::string file = t.Dir + "/own.dgn";
    platform::WriteFileAtomic(file, DgnSeed2D());
    {
        // The inner scope closes the model before the outside reader opens the file.
        TDgnObj d(file, OpenForEdit, nullptr);
        // Line i runs at world x = -i from y = 0 to -500, and the levels cycle through 1 to 60.
        // The last line, i = 999, has 999 % 60 = 39 and so level 40.
        for (int32_t i = 0; i < 1000; ++i)
            d.Line2dAtr(0, 1 + i % 60, 0, 0, TDgnObj::WriteSymbology(3, 0, 0), d.WorldToXY({-1.0 * i, 0}),
                        d.WorldToXY({-1.0 * i, -500}));
        ASSERT_FALSE(d.ErrWriteDgn);
    }
    const std::vector<TOgrFeature> f = OgrFeatures(file);
    ASSERT_EQ(f.size(), 1000u);
    EXPECT_EQ(f[0].Int("Type"), 3);
    EXPECT_EQ(f[999].Int("Level"), 1 + 999 % 60);
    ExpectAt(f[1], 1, {-1, -500, 0}, false, 0.002);
}

} // namespace
} // namespace tarvo
