/*
 * Checks how a drawing source finds and selects elements: by nearness to a point, by the shared
 * selection definition, by name or text, and by a fence. Most tests build a small drawing whose
 * file header is element 1, so the first element added is number 2. Find runs a search and reads
 * the candidates the source leaves in its own list, which the next search replaces. Search
 * settings and the selection definition are shared across the program, so SetUp resets both before
 * each test.
 */
#include "dgn/source/DgnGds.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/tests/DgnSourceFixture.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgData_SelDef.h"
#include "display/DgElem.h"
#include "display/tests/DgElemFixtures.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "foundation/DSysUtil_Numbers.h"
#include "foundation/SIGLIB_Transf.h"
#include "foundation/DLibType.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

namespace tarvo {
namespace {

using namespace tarvo::test;

// Drawings of one UOR a metre: world X is -y and world Y is -x of the design.
TDgnBytes DLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t lvl = 1) {
    // The range is stored low to high whichever way the line is drawn, while the two points keep
    // their order and so the line's direction.
    TDgnBytes b(3, lvl, 16);
    b.Range(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))
        .Point(36, x1, y1)
        .Point(44, x2, y2);
    return b;
}
TDgnBytes DString(uint8_t typ, const std::vector<TLPoint>& p, uint8_t lvl = 1) {
    TDgnBytes b(typ, lvl, 2 + 8 * static_cast<int32_t>(p.size()));
    b.U16(36, static_cast<uint16_t>(p.size()));
    // The range starts inverted, so the first vertex sets both ends. At least one vertex is needed
    // for a valid range.
    TLRect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (size_t i = 0; i < p.size(); ++i) {
        b.Point(38 + 8 * static_cast<int32_t>(i), p[i].X, p[i].Y);
        r = {std::min(r.X1, p[i].X), std::min(r.Y1, p[i].Y), std::max(r.X2, p[i].X), std::max(r.Y2, p[i].Y)};
    }
    return b.Range(r.X1, r.Y1, r.X2, r.Y2);
}
// A 2D cell header at the origin with the level mask; point cells have the H bit.
TDgnBytes DCell(const std::string& name, int32_t x, int32_t y, std::initializer_list<int> levels, bool point,
                const TLRect& range) {
    TDgnBytes b(2, 1, 92 - 36);
    b.U16(38, StrToRad50(name)).U16(40, StrToRad50(name.size() > 3 ? name.substr(3) : ""));
    // Level l sets bit (l - 1) % 16 of mask word (l - 1) / 16: level 5 is bit 4 of the word at 44,
    // level 17 bit 0 of the word at 46. The old word is merged in, since U16 would otherwise drop
    // the levels set before.
    for (int l : levels)
        b.U16(44 + 2 * ((l - 1) / 16),
              static_cast<uint16_t>(b.B[44 + 2 * ((l - 1) / 16)] | b.B[45 + 2 * ((l - 1) / 16)] << 8 |
                                    1 << ((l - 1) % 16)));
    b.I32(68, 214748).I32(80, 214748).Point(84, x, y).Range(range.X1, range.Y1, range.X2, range.Y2);
    if (point)
        b.U8(33, 0x80);
    return b;
}
TDgnBytes Component(TDgnBytes b) {
    // The top bit of the first byte marks a part of a complex element; the other bits keep the
    // level. The element is taken by value, so the caller's copy stays as it was.
    b.B[0] |= 0x80;
    return b;
}
TDgnBytes DText(const std::string& s, int32_t x, int32_t y) {
    // The characters begin at byte 60, after 24 fixed bytes, and are padded to an even count:
    // "12A" takes four bytes while the length at 58 stays 3.
    TDgnBytes b(17, 1, 24 + static_cast<int32_t>(s.size() + 1) / 2 * 2);
    b.U8(36, 1).U8(37, 7).I32(38, 1000).I32(42, 1000).Point(50, x, y).U8(58, static_cast<uint8_t>(s.size()));
    for (size_t i = 0; i < s.size(); ++i)
        b.U8(60 + static_cast<int32_t>(i), static_cast<uint8_t>(s[i]));
    return b.Range(x, y, x + 10, y + 2);
}
// A shared-cell definition "SC" holding one line, and an instance of it at (x, y).
void AddSharedCell(TDgnFileBytes& f, int32_t x, int32_t y) {
    // Adds three elements, so the instance has the number of the definition plus 2. Both records
    // carry the name "SC" at byte 164, and tests that count elements rely on this order.
    TDgnBytes def(34, 0, 180 - 36);
    def.U16(36, 200).U8(164, 'S').U8(165, 'C');
    TDgnBytes line = Component(DLine(0, 0, 10, 0, 0));
    TDgnBytes inst(35, 1, 150);
    inst.Range(x, y - 5, x + 10, y + 5).Vax(76, 1).Vax(84, 0).Vax(92, 0).Vax(100, 1).Point(148, x, y);
    inst.U8(164, 'S').U8(165, 'C');
    f.Add(def).Add(line).Add(inst);
}

class DgnGdsFind : public DgnSourceTest {
protected:
    // Without these resets a filter or search mode left by one test would decide what the next one
    // finds.
    void SetUp() override {
        DgnSourceTest::SetUp();
        ResetHledGlob();
        SharedDefD()->Clear();
    }
    void TearDown() override {
        DgnSourceTest::TearDown();
        SharedDefD()->Clear();
    }
    void Open(const TDgnFileBytes& b, const std::string& name = "f.dgn") {
        src = TGdsDgn::CreateObj(broker.get(), t.Write(name, b.Bytes()), 64, 0);
    }
    TGDView& AddView() { return DgnSourceTest::AddView(64); }
    // The candidates of a search at the world point as (element, component).
    std::vector<std::pair<int64_t, int32_t>> Find(const TDPoint& w, uint16_t kind, double dist) {
        // The returned count bounds the reading of the list. The order is kept, because tests take
        // the first entry as the best hit.
        const int32_t n = src->FindNearest(w, kind, dist, {});
        std::vector<std::pair<int64_t, int32_t>> r;
        // The second number is the element actually hit: for a part of a complex element it
        // differs from the first, for an element standing alone the two are equal.
        for (int32_t i = 0; i < n; ++i)
            r.emplace_back(int64_t{src->BlObj->BlizkeObj[static_cast<size_t>(i)].o.Data.IDO4},
                           src->BlObj->BlizkeObj[static_cast<size_t>(i)].o.Data.iPoz());
        return r;
    }

    TTempDirGuard temp;
    TTempFolder t;
};

TEST_F(DgnGdsFind, ComplexShapesReportTheirHeaderAndComponent) {
    TDgnFileBytes b(1, 1);
    TDgnBytes hdr(14, 1, 12);
    hdr.U16(36, 2 * 26).U16(38, 2).Range(0, 0, 10, 10);
    b.Add(hdr)
        .Add(Component(DString(4, {{0, 0}, {10, 0}, {10, 10}})))
        .Add(Component(DString(4, {{10, 10}, {0, 10}, {0, 0}})))
        .Add(DLine(20, 0, 30, 0));
    Open(b);
    // Near design (5, 0) the first component, near (5, 10) the second; the line is an element alone.
    EXPECT_EQ(Find({-0.5, -5}, HledPata, 2).at(0), std::make_pair(int64_t{2}, 3));
    // World (-9.5, -5) is design (5, 9.5), half a unit from the side at y = 10. That side belongs
    // to element 4, the second component.
    EXPECT_EQ(Find({-9.5, -5}, HledPata, 2).at(0), std::make_pair(int64_t{2}, 4));
    EXPECT_EQ(Find({-0.5, -25}, HledPata, 2), (std::vector<std::pair<int64_t, int32_t>>{{5, 5}}));
    EXPECT_TRUE(Find({-50, -50}, HledPata, 2).empty());
    // The hit lies on the element, in reference coordinates.
    Find({-0.5, -25}, HledPata, 2);
    // Design (25, 0) is the foot of the search point on the line, world (0, -25), and not the
    // search point itself.
    EXPECT_NEAR(double{src->BlObj->BlizkeObj[0].o.Data.P[0].X}, 0, 1e-9);
    EXPECT_NEAR(double{src->BlObj->BlizkeObj[0].o.Data.P[0].Y}, -25, 1e-9);
    // The search point goes through the source's key first.
    src->SetTrKlic(T2DTransfShift(100, 0));
    // With the key shifting X by 100, the point 99.5 leads back to -0.5, where the line was found
    // before.
    EXPECT_EQ(Find({99.5, -25}, HledPata, 2).size(), 1u);
    // InPolyl_ID offers the one element.
    TBlizkeGds finder;
    THledRec x;
    TBlizObj bl;
    // InPolyl_ID is given no point, so the shared settings have to hold the point and the distance
    // before the call.
    Disp().HledGlob.SetHled({-0.5, -25}, 2);
    src->InPolyl_ID(5, x, bl, &finder, {});
    EXPECT_EQ(finder.nBlizObj, 1);
}

TEST_F(DgnGdsFind, CellsSharedCellsAndTheirLevels) {
    TDgnFileBytes b(1, 1);
    // The elements come out as 2 for the cell, 3 for its line, 4 for the shared definition, 5 for
    // its line and 6 for the instance.
    b.Add(DCell("AB", 100, 100, {5, 9}, false, {100, 100, 110, 100}))
        .Add(Component(DLine(100, 100, 110, 100, 5)));
    AddSharedCell(b, 10000, 20000);
    Open(b);
    // A component reports the cell; its origin ranks first as a vertex.
    EXPECT_EQ(Find({-100.5, -105}, HledPata, 2), (std::vector<std::pair<int64_t, int32_t>>{{2, 3}}));
    Find({-100, -100.5}, HledVrchol, 2);
    ASSERT_GE(src->BlObj->nBlizObj, 1);
    // The origin really lies 0.5 from the search point; the tiny distance is assigned so that it
    // ranks before other vertices.
    EXPECT_FLOAT_EQ(float{src->BlObj->BlizkeObj[0].d_o}, 0.0001f);
    // The origin belongs to the header, so the component number is the cell's own.
    EXPECT_EQ(src->BlObj->BlizkeObj[0].o.Data.iPoz(), 2);
    // A reference-point search gives the cell once, at its origin.
    Find({-100.5, -105}, HledVztazny, 2);
    ASSERT_EQ(src->BlObj->nBlizObj, 1);
    // The origin is about 5 units from the search point, beyond the distance of 2. The cell is hit
    // through its line, and the origin is then reported in place of the hit.
    EXPECT_EQ(double{src->BlObj->BlizkeObj[0].o.Data.P[0].X}, -100);
    EXPECT_EQ(double{src->BlObj->BlizkeObj[0].o.Data.P[0].Y}, -100);
    // Shared cells: found within three times the distance, by their origin only.
    EXPECT_EQ(Find({-20000, -10002.5}, HledPata, 1), (std::vector<std::pair<int64_t, int32_t>>{{6, 6}}));
    // The instance's origin is world (-20000, -10000). A distance of 1 reaches 3 units, so 2.5
    // away is found and 3.5 away is not.
    EXPECT_TRUE(Find({-20000, -10003.5}, HledPata, 1).empty());
    EXPECT_EQ(Disp().HledGlob.HledDist, 1) << "the distance is restored";

    // With symbols not plotted a cell that is not a point cell gives nothing at all.
    TGDView& v = AddView();
    v.VFlag &= static_cast<uint16_t>(~VfPointSymbols);
    src->SetView(&v);
    EXPECT_TRUE(Find({-100.5, -105}, HledPata, 2).empty());
    EXPECT_TRUE(Find({-100, -100.5}, HledVrchol, 2).empty());
    // The source reads the flags through the view it was given, so setting the bit back is enough
    // for the searches below.
    v.VFlag |= VfPointSymbols;

    // The level of a cell is the lowest of its mask.
    TSelDefParam& def = *SharedDefD();
    TDgnElement el;
    ASSERT_TRUE(src->DgnF().GetElement(2, el));
    // 0x2 switches the level test on. Bit 4 is level 5, the lowest of the mask {5, 9}, and passes;
    // bit 8 is level 9, which fails although the mask holds it.
    def.SelStat = 0x2;
    def.LvlD.set(4);
    EXPECT_TRUE(src->InSelDef_(el));
    def.LvlD.reset().set(8);
    EXPECT_FALSE(src->InSelDef_(el));
    // A search with the definition on takes only what passes it.
    src->DgnF().JeSelDef = true;
    EXPECT_TRUE(Find({-100.5, -105}, HledPata, 2).empty());
    def.Clear();
    // The definition is still switched on for searches, but once cleared it excludes nothing.
    EXPECT_EQ(Find({-100.5, -105}, HledPata, 2).size(), 1u);
}

TEST_F(DgnGdsFind, PointCellsAreSnappedWithoutSymbols) {
    TDgnFileBytes b(1, 1);
    b.Add(DCell("P", 100, 100, {1}, true, {100, 100, 110, 100})).Add(Component(DLine(100, 100, 110, 100, 1)));
    Open(b);
    TGDView& v = AddView();
    v.VFlag &= static_cast<uint16_t>(~VfPointSymbols);
    src->SetView(&v);
    // The same search on a cell without the point bit gives nothing in this view.
    EXPECT_EQ(Find({-100.5, -105}, HledPata, 2), (std::vector<std::pair<int64_t, int32_t>>{{2, 3}}));
}

TEST_F(DgnGdsFind, TextsOnlyAndDirections) {
    TDgnFileBytes b(1, 1);
    b.Add(DLine(0, 0, 10, 0)).Add(DString(6, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}));
    Open(b);
    // The modes are shared settings, so each is switched off again before the next check.
    Disp().HledGlob.JenTexty = true;
    EXPECT_TRUE(Find({-0.5, -5}, HledPata, 2).empty());
    Disp().HledGlob.JenTexty = false;
    Disp().HledGlob.JenDbLink = true;
    EXPECT_TRUE(Find({-0.5, -5}, HledPata, 2).empty()) << "no element is linked";
    Disp().HledGlob.JenDbLink = false;
    // Directions: the line runs along world -Y; the shape's segment after the hit's edge.
    TObjSelect oi;
    oi.Data.IDO4 = 2;
    TDPoint p;
    // The start value shows whether the call wrote a direction at all.
    double sm = -1;
    ASSERT_TRUE(src->SmerBlizkyBod(oi, p, sm));
    // The line runs from design (0, 0) to (10, 0), which is world (0, 0) to (0, -10).
    EXPECT_NEAR(sm, NormAngle(AzimuthDP({0, 0}, {0, -10})), 1e-9);
    // There is no element 99, so the call must return false and leave the direction alone.
    oi.Data.IDO4 = 99;
    sm = -1;
    EXPECT_FALSE(src->SmerBlizkyBod(oi, p, sm));
    EXPECT_EQ(sm, -1) << "unchanged";
    // Origins of the current element.
    ASSERT_TRUE(src->DgnF().GetElement(3, src->DgnF().Elem));
    // GetElemOrigin works on the source's current element, so an element has to be read into
    // DgnF().Elem first.
    EXPECT_EQ(src->GetElemOrigin().X, 0);
    EXPECT_EQ(src->GetElemOrigin().Y, 0);
    src->DgnF().GetElement(1, src->DgnF().Elem);
    EXPECT_TRUE(IsUndefDPoint(src->GetElemOrigin())) << "the design-file header has none";
}

TEST_F(DgnGdsFind, UserFindByNameAndText) {
    TDgnFileBytes b(1, 1);
    b.Add(DCell("AB", 100, 100, {1}, false, {100, 100, 110, 100})).Add(Component(DLine(100, 100, 110, 100)));
    b.Add(DText("12A", 200, 200)).Add(DText("X12", 300, 300)).Add(DLine(0, 0, 5, 5));
    AddSharedCell(b, 1000, 1000);
    Open(b);
    TSelDefParam& def = *SharedDefD();
    def.SelStat = 0x2000 | 0x10;
    def.LvlD.set();
    // Lines are allowed by type, yet element 6 is not listed by "*", because it has neither a name
    // nor a text.
    for (int typ : {2, 3, 17, 35})
        def.TypD.set(static_cast<size_t>(typ));
    TObjSelectFile found(t.Dir + "/sel.tmp", fmCreate, 1, false);
    // Each search appends to the same file, so its own results are the last n records. After four
    // from the first call and one from the second, record 5 - 1 + 1 = 5 is read.
    const auto listed = [&](const std::string& pat) {
        const int32_t n = src->UserFind(&found, nullptr, pat);
        std::vector<int64_t> ids;
        TObjSelect o;
        for (int32_t i = 1; i <= n; ++i)
            if (found.ReadRecNum(o, found.NumRec() - n + i))
                ids.push_back(int64_t{o.Data.IDO4});
        return ids;
    };
    // Cell header, both texts and the shared cell; not the line, the components or the definition.
    EXPECT_EQ(listed("*"), (std::vector<int64_t>{2, 4, 5, 9}));
    EXPECT_EQ(found.oi.Data.KK.K_O, 8);
    // The pattern has to match from the start, so "X12" is not listed for "12*".
    EXPECT_EQ(listed("12*"), (std::vector<int64_t>{4})) << "cell names are compared whole";
    // A semicolon separates patterns, and case does not matter: "ab" finds AB and "sc" finds SC.
    EXPECT_EQ(listed("ab;sc"), (std::vector<int64_t>{2, 9}));
    EXPECT_TRUE(listed("").empty());
    // The text's origin in reference coordinates.
    listed("12A");
    EXPECT_EQ(double{found.oi.Data.P[0].X}, -200);
    // Without the name bit every element that passes is taken, at the largest point.
    def.SelStat = 0x10;
    // Eight elements were added, counting the components and the shared definition. The pattern
    // "x" matches none of them whole, so it no longer plays a part.
    EXPECT_GE(src->UserFind(&found, nullptr, "x"), 8);
    // The largest double stands in for a position, so such an entry must not be taken for a place
    // in the drawing.
    EXPECT_EQ(double{found.oi.Data.P[0].X}, std::numeric_limits<double>::max());
    EXPECT_FALSE(src->DgnF().Cti_Bez_Limit) << "the limit is on again";
}

TEST_F(DgnGdsFind, FenceOverHalfOfAThousandShapes) {
    const std::string s = DgnSeed2D();
    const std::string f = t.Write("many.dgn", std::vector<uint8_t>(s.begin(), s.end()));
    {
        TDgnObj d(f, fmOpenReadWrite | fmShareExclusive, nullptr);
        for (int32_t i = 0; i < 1000; ++i) {
            // Squares of 1000 units stand 2000 apart, 40 to a row in 25 rows, so a gap as wide as
            // a square separates neighbours.
            const int32_t x = (i % 40) * 2000, y = (i / 40) * 2000;
            const std::vector<TLPoint> v = {
                {x, y}, {x + 1000, y}, {x + 1000, y + 1000}, {x, y + 1000}, {x, y}};
            d.LineStr2dAtr(0, 1, 0, 0, 0, 5, v.data(), true);
        }
    }
    src = TGdsDgn::CreateObj(broker.get(), f, 64, 0);
    const TDRect e = src->GetExtentsData();
    // The fence cuts through a column of shapes half way.
    TGdsComplexElem fence(0);
    // The edge is moved slightly off the exact middle. The other three sides lie one unit outside
    // the extents, so this edge alone decides.
    const double mid = (e.Y1 + e.Y2) / 2 + 0.25;
    SquareFence(fence, e.X1 - 1, mid, e.X2 + 1, e.Y2 + 1);
    std::set<int32_t> expected;
    TDgnElement el;
    for (int32_t i = 1; i <= src->DgnF().CountRec(); ++i)
        if (src->DgnF().GetElement(i, el) && el.ElTyp == 6 && el.ElLim.Y2 >= mid)
            expected.insert(i);
    // Bounds on the expected set keep the comparison below from passing on two empty or two
    // complete sets.
    ASSERT_GT(expected.size(), 450u);
    ASSERT_LT(expected.size(), 550u);
    // The selection definition is switched off so that the fence alone chooses.
    SharedDefD()->SelStat = 0;
    platform::MessageBus().processPendingMessages();
    // Messages from opening the drawing are drained and dropped first. The count then covers the
    // fence, which must announce the whole selection once and not once per element.
    main->Messages.clear();
    EXPECT_TRUE(src->FenceSelectObject(&fence, elSelect));
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(main->Count(1345), 1u);
    std::set<int32_t> selected;
    for (int32_t i = 1; i <= src->DgnF().CountRec(); ++i)
        if (src->DgnF().GetElement(i, el) && el.ElSelect)
            selected.insert(i);
    EXPECT_EQ(selected, expected);
    EXPECT_EQ(src->CountSelection(), static_cast<int32_t>(expected.size()));
}

TEST_F(DgnGdsFind, OracleParcelsFencedAndFound) {
    const std::string par = MakeParDgn(t);
    if (par.empty())
        GTEST_SKIP() << "outside checks off, or no gdal-bin";
    src = TGdsDgn::CreateObj(broker.get(), par, 64, 0);
    TDgnObj& d = src->DgnF();
    // The west half: world Y grows westwards.
    const TDRect e = src->GetExtentsData();
    const double mid = (e.Y1 + e.Y2) / 2;
    TGdsComplexElem fence(0);
    SquareFence(fence, e.X1 - 1, mid, e.X2 + 1, e.Y2 + 1);
    std::set<int32_t> expected, selected;
    int32_t firstShape = 0;
    TDgnElement el;
    // The loop reads into the captured el and the callbacks look at it there, so a callback must
    // not read another element into it. Components are left out: a complex shape counts once, by
    // its header.
    const auto shapes = [&](const std::function<void(int32_t)>& f) {
        for (int32_t i = 1; i <= d.CountRec(); ++i)
            if (d.GetElement(i, el) && !el.ElKom && (el.ElTyp == 6 || el.ElTyp == 14))
                f(i);
    };
    shapes([&](int32_t i) {
        if (el.ElLim.Y2 >= mid)
            expected.insert(i);
        // A simple shape is needed for the vertex check below, because a complex header holds no
        // vertices of its own.
        if (el.ElTyp == 6 && firstShape == 0)
            firstShape = i;
    });
    SharedDefD()->SelStat = 0;
    EXPECT_TRUE(src->FenceSelectObject(&fence, elSelect));
    shapes([&](int32_t i) {
        if (el.ElSelect)
            selected.insert(i);
    });
    // Without this bound two empty sets would pass as equal.
    EXPECT_GT(expected.size(), 100u);
    EXPECT_EQ(selected, expected);
    // A vertex of a shape finds that shape among the parcels meeting there.
    ASSERT_TRUE(d.GetElement(firstShape, el));
    // The vertices follow the 2-byte count at 36, so the first has X at 38 and Y at 42. It is
    // turned into world coordinates because FindNearest takes a world point.
    const TDPoint v = d.XYToWorld({DgnStoredInt(DgnLoadU32(&el.E[38])), DgnStoredInt(DgnLoadU32(&el.E[42]))});
    const int32_t n = src->FindNearest(v, HledVrchol, 0.5, {});
    bool found = false;
    for (int32_t i = 0; i < n; ++i)
        found = found || int64_t{src->BlObj->BlizkeObj[static_cast<size_t>(i)].o.Data.IDO4} == firstShape;
    EXPECT_TRUE(found) << firstShape;
}

} // namespace
} // namespace tarvo
