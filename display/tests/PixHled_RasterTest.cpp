/*
 * Checks the cell raster used to find objects near a point, and the box tree that offers the same
 * interface. Extents come first, as they fix the cell size and origin; geometry is then turned
 * into cells that pass through DoPutPixel; SortPix orders them, drops repeats and indexes the
 * rows; queries finally pick candidate objects from the index and ask a subclass for the exact
 * hit. Two small subclasses supply those hooks over fixture data and log which objects were asked.
 * Cell coverage is compared with an independent dense sampling of the same curve.
 */
#include "display/PixHled_Raster.h"

#include "foundation/DMath.h"
#include "foundation/DMemRec.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Files.h" // TempDir
#include "foundation/tests/RecordBytes.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

using namespace tarvo;
using tarvo::test::TBytes;

namespace {

using TCell = std::pair<int, int>; // (X, Y)

struct TSeg {
    int32_t IDO;
    TDPoint A, B;
};

// A raster over fixture segments: crossings with the horizontal line through P (S = the crossing's X,
// each object once), and ends within the query radius (S = the distance).
class TTestRaster : public THledRaster_ {
public:
    // The common box is collected before the first segment is emitted. Emitters raise without
    // extents, and enlarging the extents later would move the origin under cells already stored.
    // Sorting comes last, since the queries read the row index.
    int32_t DrawAbstrRepos(TGDSource*) override {
        TDRect box;
        InitDRectEmpty(box);
        for (const TSeg& s : Segs) {
            DRectIncludePt(s.A, box);
            DRectIncludePt(s.B, box);
        }
        SetExtrems(box);
        for (const TSeg& s : Segs)
            LineOci(s.A, s.B, s.IDO);
        SortPix(RasterStream, *YInd);
        return static_cast<int32_t>(Segs.size());
    }
    void NajdiPrusRovnoOsaX(const TDPoint& P, int32_t Ido, TPrusRovOsXObj& pr, int32_t& Ind) override {
        // Logged before the early return, so Asked shows the objects the raster offered, including
        // those that gave no hit.
        Asked.push_back(Ido);
        const TSeg& s = Seg(Ido);
        // An object already in pr is not entered twice. A horizontal segment has no single
        // crossing with a horizontal line, and would divide by zero below.
        if (pr.FindIDO(Ido) || s.A.Y == s.B.Y)
            return;
        // The line of the segment, so that a fixture can cross a row it does not reach.
        Add(pr, Ido, static_cast<float>(s.A.X + (P.Y - s.A.Y) / (s.B.Y - s.A.Y) * (s.B.X - s.A.X)));
        ++Ind;
    }
    // Tests both ends, so one object can contribute two records. FOkoli is the query radius that
    // BlizObjPix stores before asking.
    void NajdiBlizKonec(const TDPoint& P, int32_t IDO, TPrusRovOsXObj& pr, double tol) override {
        Asked.push_back(IDO);
        const TSeg& s = Seg(IDO);
        for (const TDPoint& e : {s.A, s.B})
            if (DistDP(e, P) <= FOkoli + tol)
                Add(pr, IDO, static_cast<float>(DistDP(e, P)));
    }

    std::vector<TSeg> Segs;
    std::vector<int32_t> Asked;

private:
    // The identifier must belong to a fixture segment, because the search result is dereferenced
    // directly.
    const TSeg& Seg(int32_t ido) const {
        return *std::find_if(Segs.begin(), Segs.end(), [ido](const TSeg& s) { return s.IDO == ido; });
    }
    static void Add(TPrusRovOsXObj& pr, int32_t ido, float s) {
        // Starts from the list's template record, so fields preset there carry over into the hit.
        TObjSelect o = pr.wint.e1;
        o.Data.IDO4 = ido;
        SetSelS(o, s);
        pr.AppendRecord(&o);
        pr.Post();
    }
};

// A tree over fixture boxes; the area object is a box, and an object lies inside when its box does.
class TTestTree : public THledRtree_ {
public:
    int32_t DrawAbstrRepos(TGDSource*) override {
        // Unlike the raster, the tree merely widens its extents with each box, so they can grow
        // while objects are being added.
        for (const auto& [id, box] : Boxes) {
            AddGdsObj(id, box);
            SetExtrems(box);
        }
        // The filled flag is raised only when there was something to add.
        if (!Boxes.empty())
            HlStat |= hs_Filled;
        return static_cast<int32_t>(Boxes.size());
    }
    void StartEnklav(void*) override {}
    void ZpracEnklav(TObjSelectMem& Obvod, void* O, TMemRec& mm) override {
        // Set before the first record, so the table stays sorted and holds an identifier once even
        // if the search and the border list both supply it. Comparing instead of subtracting
        // cannot overflow.
        mm.SetComp([](const void* a, const void* b) -> CompareType {
            const int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
            return x < y ? -1 : x > y ? 1 : 0;
        });
        // O is untyped, so the caller has to pass the address of a TDRect.
        const TDRect area = *static_cast<const TDRect*>(O);
        // The tree works on boxes rounded to whole centimetres and returns those that touch the
        // area. The exact test on the unrounded boxes then keeps the ones lying inside.
        Tr.RTreeSearchRect(Tr.Root, ToLimL(area), [&](int32_t id, const TLRect&) {
            if (DRectWithin(Box(id), area)) {
                mm.AppendRecord(&id);
                mm.Post();
            }
        });
        // Objects forming the border are added without the inside test, which they could fail.
        for (int32_t i = 0; i < Obvod.Count(); ++i) {
            TObjSelect o;
            Obvod.ReadRec(&o, i);
            const auto id = static_cast<int32_t>(o.Data.IDO4);
            mm.AppendRecord(&id);
            mm.Post();
        }
    }

    std::vector<std::pair<int32_t, TDRect>> Boxes;

private:
    TDRect Box(int32_t id) const {
        return std::find_if(Boxes.begin(), Boxes.end(), [id](const auto& b) { return b.first == id; })
            ->second;
    }
};

class PixHledRaster : public ::testing::Test {
protected:
    // Reset on both sides, so a test neither inherits rounding settings nor passes them on.
    void SetUp() override { ResetRoundState(); }
    void TearDown() override { ResetRoundState(); }

    // Cells of 64 m with column and row 0 from (832, 832); 1000 lies in cell 2, 1024 starts cell 3.
    static void SetStdExtents(THledRaster_& r) { r.SetExtrems({1000, 1000, 2000, 2000}); }

    // Every cell handed to DoPutPixel, in order.
    static std::vector<TWorkRasterRec>& Capture(THledRaster_& r, std::vector<TWorkRasterRec>& cells) {
        // The lambda holds a reference, so the vector must outlive the last emission. Calling this
        // again on the same raster redirects its cells to another vector.
        r.DoPutPixel = [&cells](const TWorkRasterRec& p) { cells.push_back(p); };
        return cells;
    }

    static std::set<TCell> Distinct(const std::vector<TWorkRasterRec>& cells) {
        std::set<TCell> s;
        for (const TWorkRasterRec& c : cells)
            s.insert({+c.X, +c.Y});
        return s;
    }

    // The cells of n + 1 points along a curve given by f(t), t from 0 to 1.
    template <class F> static std::set<TCell> Sampled(const THledRaster_& r, F f, int n = 200000) {
        std::set<TCell> s;
        // Uses nothing but the point conversion, so it is independent of the emitters' walk over
        // grid lines. The longest straight case is about 1283 m, or 6 mm per step; a cell crossed
        // over a shorter stretch could be missed.
        for (int i = 0; i <= n; ++i) {
            const TWPoint w = r.DpToWp(f(double(i) / n));
            s.insert({+w.X, +w.Y});
        }
        return s;
    }

    static bool NoRepeats(const std::vector<TWorkRasterRec>& cells) {
        // Looks at neighbours only. A cell may return later in the sequence, as the end cells of a
        // segment do.
        for (size_t i = 1; i < cells.size(); ++i)
            if (cells[i].OKO() == cells[i - 1].OKO())
                return false;
        return true;
    }

    static std::vector<TWorkRasterRec> SortedRecords(const THledRaster_& r) {
        const TWorkRasterRec* m = r.RasterMemory();
        // Copied out, because the next SortPix may put the records elsewhere.
        return std::vector<TWorkRasterRec>(m, m + r.RasterStream->NumRec());
    }

    test::TTempDirGuard FTemp;
};

TWorkRasterRec Rec(uint16_t x, uint16_t y, int32_t ido) {
    TWorkRasterRec r;
    r.X = x;
    r.Y = y;
    r.IDO = ido;
    return r;
}

} // namespace

TEST_F(PixHledRaster, RecordLayouts) {
    const auto cell = TBytes().U16(0x0201).U16(0x0403).I32(0x08070605).As<TWorkRasterRec>();
    EXPECT_EQ(+cell.X, 0x0201);
    EXPECT_EQ(+cell.Y, 0x0403);
    EXPECT_EQ(+cell.IDO, 0x08070605);
    // OKO has the row in its high half and the column in its low half, so ordering by this one
    // number sorts by row and then by column.
    EXPECT_EQ(cell.OKO(), 0x04030201u);
    TWorkRasterRec r;
    r.SetOKO(0x00070009);
    EXPECT_EQ(+r.X, 9);
    EXPECT_EQ(+r.Y, 7);
    const auto row = TBytes().U16(5).U16(1).U16(9).U16(0).I32(11).I32(20).As<TWorkRastIndRec>();
    EXPECT_EQ(+row.Y, 5);
    EXPECT_EQ(+row.X1, 1);
    EXPECT_EQ(+row.X2, 9);
    EXPECT_EQ(+row.A1, 11);
    EXPECT_EQ(+row.A2, 20);
}

TEST_F(PixHledRaster, SetExtremsTable) {
    struct Case {
        TDRect T;
        double krok, x1, y1, x2, y2;
    };
    // In the first row 900 / 64 is 14.06, cut to 14 and lowered by one; 13 × 64 gives 832. Only
    // the lower sides are moved to the grid this way, while the upper sides keep their grown
    // values.
    const Case cases[] = {
        // Grown by 10 %: 900..2100 and 950..2050; cells of the minimum 64; origin one cell below the grid.
        {{1000, 1000, 2000, 2000}, 64, 832, 832, 2100, 2100},
        {{1000, 1000, 2000, 1500}, 64, 832, 832, 2100, 1550},
        // Negative corner: Int truncates towards zero, then one cell down.
        {{-1000, 0, 0, 100}, 64, -1152, -64, 100, 110},
        // 12,000,000 m grown: 65536 cells of 183.10546875 m.
        {{0, 0, 10000000, 1000}, 183.10546875, -1000122.0703125, -183.10546875, 11000000, 1100},
    };
    for (const Case& c : cases) {
        THledRaster_ r;
        r.SetExtrems(c.T);
        EXPECT_DOUBLE_EQ(r.Krok(), c.krok);
        EXPECT_DOUBLE_EQ(r.DKrok, 1 / c.krok);
        EXPECT_DOUBLE_EQ(+r.Extrems.X1, c.x1);
        EXPECT_DOUBLE_EQ(+r.Extrems.Y1, c.y1);
        EXPECT_DOUBLE_EQ(+r.Extrems.X2, c.x2);
        EXPECT_DOUBLE_EQ(+r.Extrems.Y2, c.y2);
        EXPECT_EQ(r.HlStat, uint32_t{hs_Extrems});
        const TDPoint o = r.WpToDp({0, 0});
        EXPECT_DOUBLE_EQ(+o.X, c.x1);
        EXPECT_DOUBLE_EQ(+o.Y, c.y1);
        const TDPoint one = r.WpToDp({1, 2});
        EXPECT_NEAR(+one.X, c.x1 + c.krok, 1e-6);
        EXPECT_NEAR(+one.Y, c.y1 + 2 * c.krok, 1e-6);
    }
}

TEST_F(PixHledRaster, SetExtremsKeepsTheRasterForAnAreaInside) {
    THledRaster_ r;
    SetStdExtents(r);
    const TDRect before = r.Extrems;
    const T2DTransf to = r.ToRaster;
    r.SetExtrems({1200, 1200, 1900, 2050}); // inside the grown extents
    EXPECT_DOUBLE_EQ(r.Krok(), 64);
    EXPECT_DOUBLE_EQ(+r.Extrems.X1, +before.X1);
    EXPECT_DOUBLE_EQ(+r.Extrems.Y2, +before.Y2);
    EXPECT_DOUBLE_EQ(+r.ToRaster.A10, +to.A10);
    EXPECT_DOUBLE_EQ(+r.ToRaster.A20, +to.A20);

    // The new lower side is -200, or -3.1 cells, cut to -3 and lowered to -4, which gives -256.
    // The stored cell still says (3, 3), now a different place, so extents should be final before
    // anything is emitted.
    r.PutPixel(Rec(3, 3, 1));
    r.SetExtrems({0, 0, 2000, 2000}); // larger: rebuilt, the cells already emitted stay as they are
    EXPECT_DOUBLE_EQ(+r.Extrems.X1, -256);
    ASSERT_EQ(r.RasterStream->NumRec(), 1);
    EXPECT_EQ(r.RasterMemory()[0].OKO(), Rec(3, 3, 0).OKO());

    THledRaster_ kept;
    SetStdExtents(kept);
    // With this flag even a far larger area leaves the origin and cell size alone.
    kept.HlStat |= hs_KeepTransf;
    kept.SetExtrems({0, 0, 20000000, 20000000});
    EXPECT_DOUBLE_EQ(kept.Krok(), 64);
    EXPECT_DOUBLE_EQ(+kept.Extrems.X1, 832);
    EXPECT_DOUBLE_EQ(+kept.ToRaster.A11, 1.0 / 64);
}

TEST_F(PixHledRaster, DpToWpTable) {
    THledRaster_ r;
    SetStdExtents(r);
    struct Case {
        TDPoint P;
        uint16_t x, y;
    };
    // Coordinates are cut, not rounded: 1087.999 is 3.99998 cells from the origin and stays in row
    // 3. Values off the raster are held to 0 or 65535, so a conversion alone does not tell whether
    // a point is inside.
    const Case cases[] = {
        {{832, 832}, 0, 0},  {{1000, 1000}, 2, 2},         {{1024, 1087.999}, 3, 3}, {{500, 900}, 0, 1},
        {{-1e12, -5}, 0, 0}, {{1e12, 1e12}, 65535, 65535}, {{2100, 2099}, 19, 19},
    };
    for (const Case& c : cases) {
        const TWPoint w = r.DpToWp(c.P);
        EXPECT_EQ(+w.X, c.x) << c.P.X;
        EXPECT_EQ(+w.Y, c.y) << c.P.Y;
    }
}

TEST_F(PixHledRaster, FarEdgeLandsInTheLastCell) {
    // 100 m cells: the raster coordinate of the grown area's far corner is about 65536.7.
    THledRaster_ r;
    const double w = 65536 * 100 / 1.2;
    r.SetExtrems({0, 0, w, w});
    ASSERT_DOUBLE_EQ(r.Krok(), 100);
    // Lowering the origin to a grid line and by one more cell pushes the far corner past the last
    // index. 65536 does not fit 16 bits, so without the limit the far edge would wrap round to
    // column 0.
    ASSERT_GE(TransformDP(r.ToRaster, r.Extrems.P2()).X, 65536);
    const TWPoint edge = r.DpToWp(r.Extrems.P2());
    EXPECT_EQ(+edge.X, 65535);
    EXPECT_EQ(+edge.Y, 65535);
    EXPECT_TRUE(r.PointInExtrems(r.Extrems.P2()));
}

TEST_F(PixHledRaster, PointInExtrems) {
    THledRaster_ r;
    EXPECT_FALSE(r.PointInExtrems({0, 0})); // no extents yet
    SetStdExtents(r);
    // The border is widened by a small tolerance: a billionth of a metre outside still counts, a
    // millionth does not.
    EXPECT_TRUE(r.PointInExtrems({832 - 1e-9, 1500}));
    EXPECT_FALSE(r.PointInExtrems({832 - 1e-6, 1500}));
    EXPECT_TRUE(r.PointInExtrems({2100, 2100}));
}

TEST_F(PixHledRaster, SegmentCells) {
    THledRaster_ r;
    SetStdExtents(r);
    std::vector<TWorkRasterRec> cells;
    Capture(r, cells);

    // Start and end share a cell, so it is handed over once and no walk follows.
    r.LineOci({1030, 1030}, {1080, 1080}, 7); // inside cell (3, 3)
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].OKO(), Rec(3, 3, 0).OKO());
    EXPECT_EQ(+cells[0].IDO, 7);

    cells.clear();
    // Five cells are handed over for three distinct ones: rows 3 and 5 for the ends, then 3, 4 and
    // 5 for the walk.
    r.LineOci({1050, 1030}, {1050, 1200}, 8); // rows 3, 4 and 5 of column 3
    EXPECT_EQ(Distinct(cells), (std::set<TCell>{{3, 3}, {3, 4}, {3, 5}}));
    EXPECT_EQ(cells[0].OKO(), Rec(3, 3, 0).OKO()); // the ends come first
    EXPECT_EQ(cells[1].OKO(), Rec(3, 5, 0).OKO());
    EXPECT_TRUE(NoRepeats(cells));
}

TEST_F(PixHledRaster, SegmentsEmitTheCellsTheyPassThrough) {
    struct Case {
        const char* what;
        TDPoint a, b;
    };
    // X = 1024 is exactly three cells from the origin, so the segment on that grid line belongs to
    // column 3 alone and must not spill into column 2.
    const Case cases[] = {
        {"diagonal", {1001.5, 1003.25}, {1997.75, 1811.5}},
        {"backwards", {1950.3, 1900.1}, {1010.7, 1020.9}},
        {"steep", {1500.2, 1001.1}, {1530.6, 1999.4}},
        {"flat, downwards", {1001.1, 1600.3}, {1999.2, 1590.7}},
        {"on a vertical grid line", {1024, 1010.5}, {1024, 1500.5}},
        {"horizontal", {1010.5, 1333.3}, {1700.25, 1333.3}},
    };
    for (const Case& c : cases) {
        THledRaster_ r;
        SetStdExtents(r);
        std::vector<TWorkRasterRec> cells;
        Capture(r, cells);
        r.LineOci(c.a, c.b, 1);
        const auto line = [&](double t) {
            return TDPoint{c.a.X + t * (c.b.X - c.a.X), c.a.Y + t * (c.b.Y - c.a.Y)};
        };
        EXPECT_EQ(Distinct(cells), Sampled(r, line)) << c.what;
        EXPECT_TRUE(NoRepeats(cells)) << c.what;
    }
}

TEST_F(PixHledRaster, SegmentOverMoreThan65536GridLinesIsComplete) {
    THledRaster_ r;
    const double w = 65536 * 100 / 1.2;
    r.SetExtrems({0, 0, w, w});
    std::vector<TWorkRasterRec> cells;
    Capture(r, cells);
    const TDPoint a{1.5, 3.25}, b{w - 7.75, w - 123.5};
    r.LineOci(a, b, 3);
    // Two ends, then one cell per piece between crossings: every step goes to a neighbouring cell.
    const TWPoint wa = r.DpToWp(a), wb = r.DpToWp(b);
    // The area spans about 54,600 cells each way, so the walk crosses roughly 109,000 grid lines,
    // more than a 16-bit count could hold.
    ASSERT_GT(cells.size(), 65536u * 3 / 2);
    EXPECT_EQ(cells[0].OKO(), Rec(+wa.X, +wa.Y, 0).OKO());
    EXPECT_EQ(cells[1].OKO(), Rec(+wb.X, +wb.Y, 0).OKO());
    EXPECT_EQ(cells[2].OKO(), cells[0].OKO());
    EXPECT_EQ(cells.back().OKO(), cells[1].OKO());
    // The walk begins at index 2, so the first step to check is the one into index 3. A sum of
    // exactly 1 rules out both gaps and diagonal jumps.
    for (size_t i = 3; i < cells.size(); ++i)
        ASSERT_EQ(std::abs(cells[i].X - cells[i - 1].X) + std::abs(cells[i].Y - cells[i - 1].Y), 1) << i;
    // Without the two leading ends there is one cell to start from, plus one for each column and
    // each row changed.
    EXPECT_EQ(cells.size() - 2, size_t(wb.X - wa.X) + (wb.Y - wa.Y) + 1);
}

TEST_F(PixHledRaster, SegmentFarBeyondTheRasterEndsInItsEdgeCells) {
    THledRaster_ r;
    SetStdExtents(r);
    std::vector<TWorkRasterRec> cells;
    Capture(r, cells);
    r.LineOci({1000, 1000}, {1e15, 1000}, 1); // damaged data: no endless walk over grid lines
    // The far end is held to column 65535, so the work is bounded by the raster's width and not by
    // the coordinate.
    std::set<TCell> want;
    for (int x = 2; x <= 65535; ++x)
        want.insert({x, 2});
    EXPECT_EQ(Distinct(cells), want);
}

TEST_F(PixHledRaster, PointCells) {
    THledRaster_ r;
    std::vector<TWorkRasterRec> cells;
    Capture(r, cells);
    // A point without extents, or outside them, is dropped silently; segments and circles raise in
    // the first case.
    r.DPointOci({1000, 1000}, 1); // no extents yet
    SetStdExtents(r);
    r.DPointOci({500, 1000}, 2); // outside
    r.DPointOci({1000, 1100}, 3);
    // Suppressing repeats works within one call only. Copies from separate calls are left for
    // SortPix to remove.
    r.DPointOci({1000, 1100}, 3); // a new operation: handed over again
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].OKO(), Rec(2, 4, 0).OKO());
    EXPECT_EQ(+cells[1].IDO, 3);
}

TEST_F(PixHledRaster, CircleCells) {
    THledRaster_ r;
    SetStdExtents(r);
    std::vector<TWorkRasterRec> cells;
    Capture(r, cells);
    // The cell covers 1024 to 1088 and the circle 1036 to 1076, so no grid line is crossed and the
    // cell must come from the circle as a whole.
    r.CircleOci({1056, 1056}, 20, 4); // smaller than its cell
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].OKO(), Rec(3, 3, 0).OKO());

    struct Case {
        TDPoint C;
        double R;
    };
    // The second circle is small too, but reaches from 1010 to 1050 and so crosses X = 1024. The
    // third shows that the sign of the radius is ignored.
    const Case cases[] = {{{1500.3, 1400.7}, 300.1}, {{1030, 1056}, 20}, {{1600.5, 1600.5}, -97.3}};
    for (const Case& c : cases) {
        cells.clear();
        r.CircleOci(c.C, c.R, 5);
        const double rr = std::fabs(c.R);
        const auto circle = [&](double t) {
            return TDPoint{c.C.X + rr * std::cos(Pi2 * t), c.C.Y + rr * std::sin(Pi2 * t)};
        };
        EXPECT_EQ(Distinct(cells), Sampled(r, circle)) << c.R;
        EXPECT_TRUE(NoRepeats(cells)) << c.R;
    }
}

TEST_F(PixHledRaster, ArcsEmitTheCellsTheyPassThrough) {
    struct Case {
        const char* what;
        TDPoint C;
        double R, start, sweep; // radians; a negative sweep runs clockwise
    };
    // In the last row the circle's lowest point is 1188.5 - 103.5 = 1085. It is below y = 1088 for
    // X between about 1475.5 and 1524.9, all within the column from 1472 to 1536, so looking only
    // at changes of column would miss the lower cell.
    const Case cases[] = {
        {"counter-clockwise", {1500.3, 1500.7}, 310.2, 0.3, 2.1},
        {"clockwise", {1500.3, 1500.7}, 310.2, 2.9, -2.0},
        {"across east, counter-clockwise", {1400.2, 1500.1}, 350.3, -1.2, 2.3},
        {"across east, clockwise", {1400.2, 1500.1}, 350.3, 1.0, -2.2},
        {"almost a circle", {1500.5, 1500.5}, 200.7, 0.1, 6.0},
        // Dips 3 m below the grid line y = 1088 inside one cell, between two crossings of that line.
        {"bulging into a row", {1500.2, 1188.5}, 103.5, 3.5, 2.4},
    };
    for (const Case& c : cases) {
        THledRaster_ r;
        SetStdExtents(r);
        std::vector<TWorkRasterRec> cells;
        Capture(r, cells);
        const auto arc = [&](double t) {
            const double a = c.start + t * c.sweep;
            return TDPoint{c.C.X + c.R * std::cos(a), c.C.Y + c.R * std::sin(a)};
        };
        // The middle point settles which way round the arc runs; start and end alone would fit two
        // arcs.
        r.Arc3BOci(arc(0), arc(0.5), arc(1), 6);
        EXPECT_EQ(Distinct(cells), Sampled(r, arc)) << c.what;
        EXPECT_TRUE(NoRepeats(cells)) << c.what;
        // An arc hands over its end cell first, whereas a segment begins with its start.
        EXPECT_EQ(cells[0].OKO(), Rec(r.DpToWp(arc(1)).X, r.DpToWp(arc(1)).Y, 0).OKO()) << c.what;
    }
}

TEST_F(PixHledRaster, FlatArcIsTwoSegmentsAndAClosedOneEndsAfterTheMiddle) {
    THledRaster_ r;
    SetStdExtents(r);
    std::vector<TWorkRasterRec> cells, lines;
    Capture(r, cells);
    // The middle point lies 0.015 m off the chord: below 4 × CurRTol = 0.02.
    const TDPoint a{1001, 1001}, m{1500, 1300.015}, b{1999, 1599};
    r.Arc3BOci(a, m, b, 1);
    Capture(r, lines);
    // The expected cells come from two ordinary segments through the middle point, and are
    // compared in sequence, not just as a set.
    r.LineOci(a, m, 1);
    r.LineOci(m, b, 1);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.size(), lines.size());
    EXPECT_TRUE(
        std::equal(cells.begin(), cells.end(), lines.begin(),
                   [](const TWorkRasterRec& p, const TWorkRasterRec& q) { return p.OKO() == q.OKO(); }));

    // Start and end coincide: no circle, so the end's cell, then the middle point's.
    cells.clear();
    // The raster still writes to the other vector at this point, so it has to be redirected back.
    Capture(r, cells);
    r.Arc3BOci({1030, 1030}, {1500, 1500}, {1030, 1030}, 2);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].OKO(), Rec(3, 3, 0).OKO());
    EXPECT_EQ(cells[1].OKO(), r.DpToWp({1500, 1500}).X | uint32_t{r.DpToWp({1500, 1500}).Y} << 16);
}

TEST_F(PixHledRaster, EmittersNeedExtents) {
    THledRaster_ r;
    EXPECT_THROW(r.LineOci({0, 0}, {100, 100}, 1), platform::Exception);
    EXPECT_THROW(r.CircleOci({0, 0}, 10, 1), platform::Exception);
}

TEST_F(PixHledRaster, SortPixDropsRepeatsAndIndexesRows) {
    THledRaster_ r;
    SetStdExtents(r);
    // Two things vary here: object 9 and object 7 share cell (5, 2) and both must stay, while
    // object 4 is given twice in cell (3, 1) and must appear once.
    const TWorkRasterRec in[] = {Rec(5, 2, 9), Rec(3, 1, 4), Rec(5, 2, 7), Rec(3, 1, 4),
                                 Rec(1, 2, 9), Rec(3, 1, 2), Rec(8, 6, 1)};
    for (const TWorkRasterRec& p : in)
        r.PutPixel(p);
    r.SortPix(r.RasterStream, *r.YInd);
    const std::vector<TWorkRasterRec> got = SortedRecords(r);
    const std::vector<TWorkRasterRec> want = {Rec(3, 1, 2), Rec(3, 1, 4), Rec(1, 2, 9),
                                              Rec(5, 2, 7), Rec(5, 2, 9), Rec(8, 6, 1)};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].OKO(), want[i].OKO()) << i;
        EXPECT_EQ(+got[i].IDO, +want[i].IDO) << i;
    }
    struct Row {
        uint16_t y, x1, x2;
        int32_t a1, a2;
    };
    // A1 and A2 are the first and last record of the row, counted from 1: row 2 has records 3 to
    // 5, which are indexes 2 to 4 in memory. Rows 3 to 5 have no cells and therefore no entry.
    const Row rows[] = {{1, 3, 3, 1, 2}, {2, 1, 5, 3, 5}, {6, 8, 8, 6, 6}};
    ASSERT_EQ(r.YInd->Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        TWorkRastIndRec e;
        r.YInd->ReadRec(&e, i);
        EXPECT_EQ(+e.Y, rows[i].y);
        EXPECT_EQ(+e.X1, rows[i].x1);
        EXPECT_EQ(+e.X2, rows[i].x2);
        EXPECT_EQ(+e.Flag, 0);
        EXPECT_EQ(+e.A1, rows[i].a1);
        EXPECT_EQ(+e.A2, rows[i].a2);
    }
    TWorkRastIndRec key;
    // Only the row is filled in, since the index compares nothing else.
    key.Y = 6;
    EXPECT_TRUE(r.YInd->BinSearch(&key)); // the index sorts by row
}

TEST_F(PixHledRaster, SortPixOfTwoObjectsInOneCell) {
    THledRaster_ r;
    SetStdExtents(r);
    r.LineOci({1030, 1030}, {1040, 1040}, 1);
    r.LineOci({1050, 1030}, {1060, 1040}, 2);
    r.LineOci({1030, 1050}, {1040, 1060}, 1); // object 1 again in the same cell
    r.SortPix(r.RasterStream, *r.YInd);
    const std::vector<TWorkRasterRec> got = SortedRecords(r);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(+got[0].IDO, 1);
    EXPECT_EQ(+got[1].IDO, 2);

    // More cells can be added after a sort, but they count only once SortPix has run again. One of
    // the three falls into the cell of objects 1 and 2 and stays, because its identifier differs.
    r.LineOci({1050, 1030}, {1050, 1200}, 5); // three cells, five hand-overs
    r.SortPix(r.RasterStream, *r.YInd);
    EXPECT_EQ(r.RasterStream->NumRec(), 2 + 3);
}

TEST_F(PixHledRaster, SortPixWithEIndKeepsOnlyTheIndex) {
    THledRaster_ r;
    SetStdExtents(r);
    r.PutPixel(Rec(1, 1, 1));
    std::unique_ptr<TFile_Rec> area = THledRaster_::NewCellFile();
    for (const TWorkRasterRec& p : {Rec(4, 3, 8), Rec(2, 3, 8), Rec(7, 5, 8)})
        area->AddRec(&p);
    // Kept for comparing addresses only; the file behind it is gone after the sort.
    TFile_Rec* old = area.get();
    r.SortPix(area, *r.EInd);
    EXPECT_NE(area.get(), old);
    // With EInd as target the sorted cells are discarded and an empty file takes their place, so
    // just the row ranges of the area remain.
    EXPECT_EQ(area->NumRec(), 0);
    ASSERT_EQ(r.EInd->Count(), 2);
    TWorkRastIndRec e;
    r.EInd->ReadRec(&e, 0);
    EXPECT_EQ(+e.Y, 3);
    EXPECT_EQ(+e.X1, 2);
    EXPECT_EQ(+e.X2, 4);
    EXPECT_EQ(r.RasterStream->NumRec(), 1); // the raster itself is untouched
    EXPECT_EQ(r.RasterMemory()[0].OKO(), Rec(1, 1, 0).OKO());

    std::unique_ptr<TFile_Rec> empty = THledRaster_::NewCellFile();
    old = empty.get();
    // An empty file leaves the index as it was, so EInd still holds the rows of the previous area.
    r.SortPix(empty, *r.EInd); // nothing to sort: nothing changes
    EXPECT_EQ(empty.get(), old);
    EXPECT_EQ(r.EInd->Count(), 2);
}

TEST_F(PixHledRaster, CellFilesAreTemporary) {
    {
        TTestRaster r;
        r.Segs = {{1, {1000, 1000}, {2000, 1500}}};
        r.DrawAbstrRepos(nullptr);
        std::unique_ptr<TFile_Rec> area = THledRaster_::NewCellFile();
        EXPECT_GE(test::FileCount(FilesCtx().TempDir), 2u);
    }
    // The inner scope has ended the raster and the area file, and their files must have gone with
    // them.
    EXPECT_EQ(test::FileCount(FilesCtx().TempDir), 0u);
}

TEST_F(PixHledRaster, BlizObjPixStartUsesTheRowOfP) {
    TTestRaster r;
    r.Segs = {
        {10, {1100, 1100}, {1300, 1500}},
        {11, {1900, 1100}, {1250, 1500}},
        {12, {1600, 1600}, {1700, 1700}}, // above the scan line
        {13, {1000, 1000}, {2000, 1000}},
    };
    ASSERT_EQ(r.DrawAbstrRepos(nullptr), 4);
    // Y 1300 is 7.3 cells above the origin, so row 7 is read. Segments 10 and 11 pass through it.
    // At half their height, X is 1100 + 100 = 1200 and 1900 - 325 = 1575.
    ASSERT_TRUE(r.BlizObjPixStart({1500, 1300}));
    EXPECT_DOUBLE_EQ(+r.P_0.X, 1500);
    std::set<int32_t> asked(r.Asked.begin(), r.Asked.end());
    EXPECT_EQ(asked, (std::set<int32_t>{10, 11}));
    ASSERT_EQ(r.prus0->Count(), 2);
    TObjSelect a, b;
    r.prus0->ReadRec(&a, 0);
    r.prus0->ReadRec(&b, 1);
    EXPECT_EQ(+a.Data.IDO4, 10);
    EXPECT_FLOAT_EQ(SelS(a), 1200);
    EXPECT_EQ(+b.Data.IDO4, 11);
    EXPECT_FLOAT_EQ(SelS(b), 1575);
    // The list has to be left in order of S, so that neighbours along the scan line are neighbours
    // in the table.
    EXPECT_TRUE(SameComp(r.prus0->Comp(), r.prus0->CompXSMethod()));

    EXPECT_FALSE(r.BlizObjPixStart({500, 1300})); // outside the extents
}

TEST_F(PixHledRaster, BlizObjPixStartTakesTheNearestRowAbove) {
    TTestRaster r;
    // Rows 2 and 14 to 17 (y 1728..1983) hold cells.
    r.Segs = {
        {21, {1800, 1750}, {1800, 1950}},
        {22, {1300, 1740}, {1300, 1960}},
        {23, {1000, 1000}, {1001, 1001}},
    };
    r.DrawAbstrRepos(nullptr);
    // The search goes upwards only: segment 23 in row 2 is not considered. Both objects found are
    // vertical, so their S is their X even though they do not reach the queried height.
    ASSERT_TRUE(r.BlizObjPixStart({1500, 1500})); // row 10 is empty: row 14 is asked
    std::set<int32_t> asked(r.Asked.begin(), r.Asked.end());
    EXPECT_EQ(asked, (std::set<int32_t>{21, 22}));
    ASSERT_EQ(r.prus0->Count(), 2);
    TObjSelect first;
    r.prus0->ReadRec(&first, 0);
    EXPECT_EQ(+first.Data.IDO4, 22);               // sorted by S: x 1300 before 1800
    EXPECT_FALSE(r.BlizObjPixStart({1500, 2050})); // above every row
}

TEST_F(PixHledRaster, BlizObjPixAsksTheObjectsOfTheNearCells) {
    TTestRaster r;
    r.Segs = {
        {31, {1500, 1500}, {1900, 1900}},
        {32, {1505, 1100}, {1505, 1505}},
        {33, {1000, 1000}, {1200, 1000}}, // far away
        {34, {2000, 2000}, {1400, 1400}}, // passes by, ends far away
    };
    r.DrawAbstrRepos(nullptr);
    // The square around the point, 1492 to 1512, lies within cell (10, 10). Segments 31, 32 and 34
    // pass through that cell and are asked. The ends of 31 and 32 are 2.83 and 4.24 away, while
    // those of 34 are over 100 away, so it leaves no record.
    r.BlizObjPix({1502, 1502}, 10);
    EXPECT_DOUBLE_EQ(r.FOkoli, 10);
    EXPECT_EQ(std::count(r.Asked.begin(), r.Asked.end(), 33), 0);
    EXPECT_GT(std::count(r.Asked.begin(), r.Asked.end(), 34), 0);
    ASSERT_EQ(r.prus1->Count(), 2); // each found end once, nearest first
    TObjSelect a, b;
    r.prus1->ReadRec(&a, 0);
    r.prus1->ReadRec(&b, 1);
    EXPECT_EQ(+a.Data.IDO4, 31);
    EXPECT_FLOAT_EQ(SelS(a), static_cast<float>(std::sqrt(8.0)));
    EXPECT_EQ(+b.Data.IDO4, 32);

    // A query outside the extents must not leave the previous hits behind.
    r.BlizObjPix({100, 100}, 10); // outside: emptied
    EXPECT_EQ(r.prus1->Count(), 0);
}

TEST_F(PixHledRaster, BlizObjPix1ListsTheCellObjectsByIdentifier) {
    TTestRaster r;
    // Segment 41 has its ends in the neighbouring cells (9, 10) and (10, 9) and merely cuts a
    // corner of cell (10, 10). It is listed because cells decide here, without a distance test.
    r.Segs = {
        {44, {1500, 1500}, {1510, 1510}},
        {41, {1450, 1505}, {1505, 1450}},
        {43, {1000, 1000}, {1200, 1000}},
    };
    r.DrawAbstrRepos(nullptr);
    // Leftovers in the template must not reach the result: the records carry the objects'
    // identifiers and S 0.
    r.prus1->wint.e1.Data.IDO4 = 99;
    SetSelS(r.prus1->wint.e1, 5);
    r.BlizObjPix1({1502, 1502}, 1);
    EXPECT_TRUE(r.Asked.empty());
    ASSERT_GE(r.prus1->Count(), 2);
    std::vector<int64_t> ids;
    for (int32_t i = 0; i < r.prus1->Count(); ++i) {
        TObjSelect o;
        r.prus1->ReadRec(&o, i);
        ids.push_back(+o.Data.IDO4);
        EXPECT_EQ(SelS(o), 0.0f);
    }
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::set<int64_t>(ids.begin(), ids.end()), (std::set<int64_t>{41, 44}));
    // The order changes to identifiers, unlike the order by distance after BlizObjPix, so code
    // that shares prus1 cannot assume one fixed order.
    EXPECT_TRUE(SameComp(r.prus1->Comp(), r.prus1->CompIDOMethod()));
}

TEST_F(PixHledRaster, AbstractOperationsRaise) {
    THledRaster_ raster;
    THledRtree_ tree;
    TObjSelectMem obvod;
    TMemRec mm(4, 0, 16);
    int32_t ind = 0;
    EXPECT_THROW(raster.NajdiPrusRovnoOsaX({}, 1, *raster.prus0, ind), platform::EAbstractError);
    EXPECT_THROW(raster.NajdiBlizKonec({}, 1, *raster.prus1, 0), platform::EAbstractError);
    EXPECT_THROW(raster.StartEnklav(nullptr), platform::EAbstractError);
    EXPECT_THROW(raster.ZpracEnklav(obvod, nullptr, mm), platform::EAbstractError);
    EXPECT_THROW(raster.DrawAbstrRepos(nullptr), platform::EAbstractError);
    // The tree has no cells, so the two cell queries raise on it.
    EXPECT_THROW(tree.BlizObjPixStart({}), platform::EAbstractError);
    EXPECT_THROW(tree.BlizObjPix({}, 1), platform::EAbstractError);
}

TEST_F(PixHledRaster, TreeExtentsAndClear) {
    THledRtree_ t;
    // The tree takes the box as it is, without growing it or moving it to a grid; later boxes
    // extend it to the union.
    t.SetExtrems({10, 10, 20, 20});
    EXPECT_EQ(t.HlStat, uint32_t{hs_Extrems});
    EXPECT_DOUBLE_EQ(+t.Extrems.X1, 10);
    t.SetExtrems({0, 15, 12, 30});
    EXPECT_DOUBLE_EQ(+t.Extrems.X1, 0);
    EXPECT_DOUBLE_EQ(+t.Extrems.Y1, 10);
    EXPECT_DOUBLE_EQ(+t.Extrems.X2, 20);
    EXPECT_DOUBLE_EQ(+t.Extrems.Y2, 30);
    EXPECT_TRUE(t.PointInExtrems({5, 25}));

    const TLRect l = t.ToLimL({1.125, -2.5, 3.004, 4.006});
    EXPECT_EQ(+l.X1, 112); // centimetres, halves to even
    EXPECT_EQ(+l.Y1, -250);
    EXPECT_EQ(+l.X2, 300);
    EXPECT_EQ(+l.Y2, 401);

    t.AddGdsObj(5, {1, 1, 2, 2});
    t.AddGdsObj(6, {10, 10, 12, 12});
    std::vector<int32_t> found;
    t.Tr.RTreeSearch(t.Tr.Root, t.ToLimL({0, 0, 5, 5}), [&](int32_t id) {
        found.push_back(id);
        return true;
    });
    EXPECT_EQ(found, std::vector<int32_t>{5});
    // Gives prus1 something to lose, so that the count after Clear is a real check.
    TObjSelect o;
    t.prus1->AppendRecord(&o);
    t.prus1->Post();

    t.Clear();
    EXPECT_EQ(t.HlStat, 0u);
    EXPECT_TRUE(IsDRectEmpty(t.Extrems));
    EXPECT_EQ(t.prus1->Count(), 0);
    EXPECT_EQ(t.Tr.RTreeSearch(t.Tr.Root, t.ToLimL({0, 0, 50, 50})), 0);
    // This point was inside before; with the extents flag cleared the answer is false again.
    EXPECT_FALSE(t.PointInExtrems({5, 25}));
}

TEST_F(PixHledRaster, TreeSubclassFindsTheObjectsInsideAnArea) {
    TTestTree t;
    t.Boxes = {{1, {0, 0, 10, 10}}, {2, {2, 2, 4, 4}}, {3, {8, 8, 30, 30}}, {4, {50, 50, 60, 60}}};
    ASSERT_EQ(t.DrawAbstrRepos(nullptr), 4);
    EXPECT_EQ(t.HlStat, uint32_t{hs_Filled | hs_Extrems});
    EXPECT_DOUBLE_EQ(+t.Extrems.X2, 60);
    TObjSelectMem obvod;
    TObjSelect o;
    o.Data.IDO4 = 1;
    obvod.AppendRecord(&o);
    obvod.Post();
    // The record size of 4 matches the int32_t identifiers that ZpracEnklav appends.
    TMemRec mm(4, 0, 16);
    TDRect area{1, 1, 9, 9};
    t.StartEnklav(&area);
    t.ZpracEnklav(obvod, &area, mm);
    std::vector<int32_t> ids(static_cast<size_t>(mm.Count()));
    for (int32_t i = 0; i < mm.Count(); ++i)
        mm.ReadRec(&ids[static_cast<size_t>(i)], i);
    // Object 2 lies inside the area. Object 3 touches it but reaches out to 30, and object 4 is
    // far away. Object 1 surrounds the area and is present solely through the border list; it was
    // added last, yet the comparer puts it first.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2}));
}
