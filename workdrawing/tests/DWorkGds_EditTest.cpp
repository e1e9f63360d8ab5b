/*
 * Exercises interactive editing of a drawing through the work object G and checks the outcome in
 * its store R(). The usual path stores an element with AddLine, sets a hit and a mode with
 * OpenEdit, changes or inspects the copy in R().EdObj, and ends with Post or Cancel. Deletion
 * instead goes through mouse events and the shell's list of nearest objects, with the status text,
 * cursor and beeps as the visible results. Linked database rows are replaced by an in-memory
 * table, so both the statements and the remaining rows can be compared.
 */
#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/tests/RenderFixture.h"

#include "display/DGBroker_View.h"
#include "platform/Bitmap.h"

#include "display/DgData_DbList.h"
#include "foundation/DLibType.h"
#include "platform/Sound.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"

#include <regex>

namespace tarvo::test {
namespace {

// A new drawing under edit whose boundary feature has topology class 1.
class WorkGdsEditTest : public WorkGdsDrawingTest {
protected:
    // The beep handler is global to the platform layer, so the test installs a counter in place of
    // a sound. It is set after the drawing is open, so Beeps counts from a ready drawing.
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("E.QYD", {Feature(1, 2, "Hranice", 1), Feature(2, 2, "Plot")});
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    // The handler captures this fixture, so it is removed before the base class takes the drawing
    // down and the fixture dies.
    void TearDown() override {
        platform::SetBeepHandler(nullptr);
        WorkGdsDrawingTest::TearDown();
    }
    // A line through the points with the geometry codes given (else 0 then 1); its element number.
    int32_t AddLine(const std::vector<TDPoint>& pts, const std::vector<uint8_t>& geo = {}, uint16_t idf = 2,
                    uint16_t eflag = 0) {
        // The codes are applied vertex by vertex after MakeLine; a code list shorter than the
        // points leaves the remaining vertices as MakeLine set them. Limits are computed last,
        // once all points are in place and before the store takes the element.
        TElemObj el(&R(), Full(115));
        MakeLine(el, pts, geo);
        for (size_t i = 0; i < geo.size() && i < pts.size(); ++i)
            el.SetGeom(int32_t(i), geo[i]);
        el.SetIdfEl(idf);
        el.SetLvlEl(10);
        el.eh().EFlag = eflag;
        el.dh().PenC = 7;
        el.ComputeLimits();
        return R().AddObj(el);
    }
    TObjSelect Pick(int32_t n) {
        TObjSelect o;
        o.Source = G->GdsHandle();
        o.Data.IDO4 = n;
        return o;
    }
    // Opens element n in the edit mode with the hit.
    bool OpenEdit(int32_t n, uint8_t mode, int32_t iHrany, uint16_t ia = 0, bool onVertex = false) {
        // The hit record is reset first, so nothing from an earlier opening in the same test leaks
        // in. The mode travels in PosAtr1, which must be set before StartEditElem; that call may
        // change it, as mode 0 becoming 2 on an edge or 0 after a refusal.
        THledRec& h = Disp().HledGlob.HledRecG;
        h = THledRec{};
        h.iHrany = iHrany;
        h.ia = ia;
        h.BlizVrch = onVertex;
        G->PosAtr1 = mode;
        return G->StartEditElem(Pick(n));
    }
    std::vector<uint8_t> Codes(const TElemObj& el) {
        std::vector<uint8_t> v;
        for (int32_t i = 0; i < el.nVertex(); ++i)
            v.push_back(el.GetGeom(i));
        return v;
    }
    std::vector<TDPoint> Points(const TElemObj& el) {
        std::vector<TDPoint> v;
        for (int32_t i = 0; i < el.nVertex(); ++i)
            v.push_back(el.GetXY(i));
        return v;
    }
    // The nearest pick of the shell.
    void Nearest(int32_t n) {
        TBlizkeGds& b = *Disp().BlizkeGlob;
        // Emptying the list makes n the only candidate, whatever was near before.
        b.Clear();
        TBlizObj bl;
        bl.o = Pick(n);
        b.AddBlizObj(bl, THledRec{});
    }
    TEventRec Click() {
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evButton = platform::mbLeft;
        return e;
    }

    int32_t Beeps = 0;
};

// An arc from (0, 0) through (5, 5) to (10, 0), then a straight segment to (20, 0).
const std::vector<TDPoint> ArcLine = {{0, 0}, {5, 5}, {10, 0}, {20, 0}};
// One code per vertex: the 2s mark the arc's middle and end points, and the 1 marks the straight
// segment that ends in vertex 3.
const std::vector<uint8_t> ArcCodes = {0, 2, 2, 1};

TEST_F(WorkGdsEditTest, OpeningsAroundArcs) {
    const int32_t n = AddLine(ArcLine, ArcCodes);
    // Insertion on the edge that ends in the arc's middle point divides the arc in two.
    ASSERT_TRUE(OpenEdit(n, 0, 0));
    EXPECT_EQ(G->PosAtr1, 2);
    EXPECT_EQ(G->IndInsArc, 1);
    ASSERT_NE(R().EdObj, nullptr);
    // The three arc points plus two inserted ones give five vertices. The old middle (5, 5) moves
    // from index 1 to 2, and the new points lie on the circle around (5, 0) with radius 5; p[3]
    // sits at 45 degrees, so its X is 5 + 3.54 = 8.54.
    EXPECT_EQ(Codes(*R().EdObj), (std::vector<uint8_t>{0, 0x12, 2, 2, 2}));
    const std::vector<TDPoint> p = Points(*R().EdObj);
    EXPECT_NEAR(DistDP(p[1], {5, 0}), 5, 1e-2) << "on the circle";
    EXPECT_NEAR(p[2].X, 5, 1e-2);
    EXPECT_NEAR(p[3].X, 5 + 5 / std::sqrt(2.0), 1e-2);
    ASSERT_NE(R().SuccObj, nullptr);
    EXPECT_EQ(R().SuccObj->nVertex(), 2) << "vertices 2 and 3";
    // The arc begins at vertex 0, so no part of the line precedes it.
    EXPECT_EQ(R().PrecObj, nullptr);
    // Cancel drops the divided arc: the next opening finds the stored line with its three arc
    // points again.
    G->Cancel();

    // A move of vertex 0 takes the whole arc.
    ASSERT_TRUE(OpenEdit(n, 7, 0, 0, true));
    // Vertices 0 to 2 are under edit and 2 to 3 follow, so the end of the arc at (10, 0) belongs
    // to both parts.
    EXPECT_EQ(R().EdObj->nVertex(), 3);
    ASSERT_NE(R().SuccObj, nullptr);
    EXPECT_EQ(R().SuccObj->nVertex(), 2);
    G->Cancel();

    // A split at the arc's middle point divides it there.
    ASSERT_TRUE(OpenEdit(n, 4, 0, 1, true));
    EXPECT_EQ(G->IndInsArc, 5);
    // The hit was vertex 1. A point inserted before it shifts the middle to index 2, and the hit
    // follows; four stored vertices plus two inserted ones make the six codes below.
    EXPECT_EQ(G->HledR.ia, 2);
    EXPECT_EQ(Codes(*R().EdObj), (std::vector<uint8_t>{0, 0x12, 2, 0x12, 2, 1}));
    G->Cancel();

    // Index 3 is the last of the four vertices. A refused opening must leave no trace: the mode
    // returns to 0, no edit copy remains and the store's edit flag is clear.
    EXPECT_FALSE(OpenEdit(n, 4, 0, 3, true)) << "a split at an end";
    EXPECT_EQ(G->PosAtr1, 0);
    EXPECT_EQ(R().EdObj, nullptr);
    EXPECT_FALSE(R().RepStat() & rsEdit) << "the store's edit is closed";
    EXPECT_FALSE(G->StartEditElem(Pick(-3))) << "a list point";

    // A single point with geometry code 4 has no second vertex to split at or join from, so each
    // of these modes refuses it.
    const int32_t circle = AddLine({{50, 50}}, {4});
    for (uint8_t mode : {4, 5, 255})
        EXPECT_FALSE(OpenEdit(circle, mode, 0, 0, true)) << int(mode);
    EXPECT_FALSE(R().RepStat() & rsEdit);
}

TEST_F(WorkGdsEditTest, PostingNewElementsAndJoins) {
    G->Post();
    EXPECT_EQ(G->LastSaveEdObj, -1) << "nothing under edit";

    // A new line: its rubber-band vertex goes, vertex 0 starts it.
    TFeatureRec f = Feature(2, 2, "Plot");
    // Level 12 differs from the 10 that AddLine uses, so the check after posting shows that the
    // level came from the active feature.
    f.Lvl = 12;
    R().ActFeat->SetActFea(f);
    G->New_ElTyp = 115;
    G->PosAtr1 = 6;
    // With mode 6 and New_ElTyp set, the picked number 0 names no stored element; the edit starts
    // with a new object.
    ASSERT_TRUE(G->StartEditElem(Pick(0)));
    TElemObj& ed = *R().EdObj;
    EXPECT_EQ(ed.dh().PenC, 7);
    EXPECT_EQ(ed.dh().BruS, 1);
    ed.AddDPoint(TDPoint{0, 0}, 1);
    // Vertex 0 is deliberately given the code of a continued line. Post must turn its low four
    // bits to 0 and drop the third point, which leaves two vertices.
    ed.SetGeom(0, 1);
    ed.AddDPoint(TDPoint{10, 0}, 1);
    ed.AddDPoint(TDPoint{10, 10}, 1);
    const int32_t before = R().Count();
    G->Post();
    EXPECT_EQ(R().EdObj, nullptr);
    EXPECT_EQ(G->PosAtr1, 0);
    ASSERT_EQ(R().Count(), before + 1);
    // A new element is appended, so the count after posting is also its number.
    ASSERT_TRUE(R().GotoObj_(R().i_St, R().Count()));
    TElemObj& made = *R().i_St.ActObj;
    EXPECT_EQ(made.nVertex(), 2);
    EXPECT_EQ(made.GetGeom(0) & 0x0F, 0);
    EXPECT_EQ(made.LvlEl(), 12) << "the active feature's level";
    EXPECT_EQ(made.dh().PenC, 7);

    // Joining: the end of A is nearest to the end of B, so B is reversed behind A; ends within the
    // search distance become one vertex, farther ones get a connecting segment.
    Disp().HledGlob.HledDist = 0.05;
    // With a search distance of 0.05, the gap of 0.01 merges two ends: 2 + 2 - 1 = 3 vertices. The
    // gap of 1.0 keeps all 4, and the segment between vertices 1 and 2 is the connection.
    for (const auto& [gap, count] : std::vector<std::pair<double, size_t>>{{0.01, 3}, {1.0, 4}}) {
        const int32_t a = AddLine({{0, 20}, {10, 20}});
        const int32_t b = AddLine({{20, 20}, {10 + gap, 20}});
        ASSERT_TRUE(OpenEdit(a, 5, 0));
        ASSERT_TRUE(R().GotoObj_(R().i_St, b));
        // The second line is handed over as a copy, so the store's cursor object i_St can move on
        // without affecting the join.
        R().SuccObj = R().i_St.ActObj->CopyToNew();
        G->Post();
        ASSERT_TRUE(R().GotoObj_(R().i_St, R().Count()));
        const std::vector<TDPoint> j = Points(*R().i_St.ActObj);
        ASSERT_EQ(j.size(), count) << gap;
        EXPECT_NEAR(j.front().X, 0, 1e-9);
        EXPECT_NEAR(j.back().X, 20, 1e-9);
    }
}

TEST_F(WorkGdsEditTest, PostingAVertexMoveRewritesTheElement) {
    const int32_t n = AddLine({{0, 0}, {10, 0}, {20, 0}});
    ASSERT_TRUE(OpenEdit(n, 7, 0, 1, true));
    ASSERT_EQ(R().EdObj->nVertex(), 3);
    // Only the edit copy changes here; the stored element takes the new position when Post writes
    // it under the same number n.
    R().EdObj->SetXY(1, {10, 5});
    G->Post();
    ASSERT_TRUE(R().GotoObj_(R().i_St, n));
    const std::vector<TDPoint> p = Points(*R().i_St.ActObj);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[1].Y, 5, 1e-9);
    EXPECT_FALSE(R().i_St.ActObj->ElIdx.eStat & eStatEdit);
    EXPECT_EQ(R().i_St.ActObj->IdfEl(), 2);
}

// The element is drawn again into the back buffer of the view that shows the drawing when its edit
// is cancelled; numbers the store has not are drawn nowhere.
TEST_F(WorkGdsEditTest, CancellingDrawsTheStoredElementBack) {
    BindCashOutputs();
    R().SetDrawScale(1000);
    TTwoViews views(Broker);
    platform::TBitmap& bmp = *views.White.BMP;
    bmp.SetSize(400, 300);
    // Counts the pixels that are not white, with the top byte masked out so that only the colour
    // decides.
    auto inked = [&] {
        int32_t n = 0;
        for (int32_t y = 0; y < bmp.Height(); ++y)
            for (int32_t x = 0; x < bmp.Width(); ++x)
                n += (bmp.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    auto wipe = [&] { bmp.FillRect({0, 0, 400, 300}, 0xFFFFFF); };
    const int32_t n = AddLine({{1, 1}, {20, 1}});
    wipe();
    G->RedrawElemMode_ID(n + 5, 0, true);
    EXPECT_EQ(inked(), 0);
    G->RedrawElemMode_ID(n, 0, true);
    EXPECT_GT(inked(), 20);

    ASSERT_TRUE(OpenEdit(n, 7, 0, 1, true));
    wipe();
    // The buffer was wiped after the edit was opened, so any ink counted now was drawn by Cancel
    // itself.
    G->Cancel();
    EXPECT_GT(inked(), 20);
    EXPECT_EQ(R().EdObj, nullptr);
    G.reset();
    UnbindCashOutputs();
}

TEST_F(WorkGdsEditTest, PickingForAnEdit) {
    const int32_t n = AddLine({{0, 0}, {10, 0}});
    TElem_Set lines;
    lines.set(115);
    EXPECT_FALSE(G->VybranEdObj(lines)) << "nothing near";
    Nearest(n);
    // The last pick is cleared so that the number checked below can only come from this call.
    Pom->aC.Obj = {};
    EXPECT_TRUE(G->VybranEdObj(lines));
    EXPECT_EQ(int64_t{Pom->aC.Obj.Data.IDO4}, n);
    TElem_Set texts;
    texts.set(17);
    EXPECT_FALSE(G->VybranEdObj(texts));
}

TEST_F(WorkGdsEditTest, DeletingByTwoClicks) {
    const int32_t n = AddLine({{0, 0}, {10, 0}});
    Nearest(n);
    TEventRec e = Click();
    // The first click only picks: state 1 and cursor 9. The second one deletes and returns to
    // state 0 and cursor 5, although the nearest list still names the removed element.
    G->DeleteEnt(&e);
    EXPECT_EQ(Pom->aC.Stat, 1);
    EXPECT_EQ(Pom->Cursor, 9);
    G->DeleteEnt(&e);
    EXPECT_FALSE(R().GotoObj_(R().i_St, n)) << "deleted";
    EXPECT_EQ(Pom->aC.Stat, 0) << "and not picked again";
    EXPECT_EQ(Pom->Cursor, 5);

    e.ev = GDM_MOUSEMOVE;
    G->DeleteEnt(&e);
    EXPECT_EQ(Pom->Status.back(), "Vyberte element pro zrušení");

    // In the DKM mode a VFK boundary stays.
    const int32_t hr = AddLine({{0, 5}, {10, 5}}, {}, 1, EFlagVfk);
    R().SetModEditVFK_tmp(true);
    Nearest(hr);
    e = Click();
    G->DeleteEnt(&e);
    EXPECT_EQ(Pom->aC.Stat, 0);
    EXPECT_EQ(Pom->Status.back(), "Hranice z VFK nelze v DKM módu zrušit,použijte Změnu typu linie!");
    EXPECT_EQ(Beeps, 1);
    EXPECT_TRUE(R().GotoObj_(R().i_St, hr));
}

// Linked tables in memory: rows of (key, entity); the statements are recorded.
class TFakeLinkTables : public TWorkLinkTables {
public:
    std::string EntityTable(TGdsDbLink&, int32_t entity) override { return entity == 3 ? "TRVALY" : ""; }
    std::string KeyColumn(TGdsDbLink&) override { return Key; }
    int64_t Count(TGdsDbLink&, const std::string& sql, int64_t v1, int64_t v2) override {
        Sql.push_back(sql);
        int64_t n = 0;
        for (const auto& r : Rows)
            n += r.first == v1 && r.second == v2;
        return n;
    }
    void Execute(TGdsDbLink&, const std::string& sql, int64_t v1, int64_t v2) override {
        Sql.push_back(sql);
        // Both columns must match: deleting (7, 3) removes its two equal rows and keeps (8, 3) and
        // (7, 4), which each differ in one column.
        std::erase_if(Rows, [&](const auto& r) { return r.first == v1 && r.second == v2; });
    }
    void ReopenTable(TGdsDbLink&, const std::string& t) override { Sql.push_back("reopen " + t); }

    std::string Key = "MSLINK";
    std::vector<std::pair<int64_t, int64_t>> Rows = {{7, 3}, {7, 3}, {8, 3}, {7, 4}};
    std::vector<std::string> Sql;
};

// A link whose every entity number is a table of the database.
class TEveryEntityLink : public TGdsDbLink {
public:
    using TGdsDbLink::TGdsDbLink;
    bool TestEntNum(int32_t) override { return true; }
};

TEST_F(WorkGdsEditTest, DeletingCleansTheLinkedRows) {
    TFakeLinkTables tables;
    WorkGdsPorts().LinkTables = &tables;
    G->SetDbLink(std::make_shared<TEveryEntityLink>(G.get(), 5, 0));
    auto add = [&] {
        const int32_t n = AddLine({{0, 0}, {10, 0}});
        // The cursor St must stand on the new element before the link attribute is added; Post
        // then stores the element with it.
        R().GotoObj_(R().St, n);
        const uint8_t link[10] = {10, 0, 0x01, 0x40, 3, 0, 7, 0, 0, 0}; // entity 3, link 7
        R().St.ActObj->AddElAtr(link);
        R().St.ActObj->Post();
        return n;
    };
    const int32_t n = add();
    Nearest(n);
    TEventRec e = Click();
    G->DeleteEnt(&e);
    G->DeleteEnt(&e);
    EXPECT_EQ(tables.Rows, (std::vector<std::pair<int64_t, int64_t>>{{8, 3}, {7, 4}}));
    ASSERT_EQ(Pom->Prn.size(), 1u);
    EXPECT_EQ(Pom->Prn[0], "Smazán záznam v \"TRVALY.DBF\":2x, MSLINK = 7 a ENTITY = 3");
    // The key and the entity arrive as separate values for the two placeholders, in that order, so
    // the recorded text contains neither 7 nor 3.
    EXPECT_EQ(tables.Sql[1], "delete from \"TRVALY\" where \"MSLINK\" = ? and \"ENTITY\" = ?");

    tables.Key = "X;DROP";
    // Clearing the record limits the emptiness check below to the second deletion, which must not
    // even count rows.
    tables.Sql.clear();
    tables.Rows = {{7, 3}};
    const int32_t m = add();
    Nearest(m);
    G->DeleteEnt(&e);
    G->DeleteEnt(&e);
    EXPECT_TRUE(tables.Sql.empty()) << "a key column that is no plain name is never used";
    EXPECT_FALSE(R().GotoObj_(R().i_St, m)) << "the element goes all the same";
    WorkGdsPorts().LinkTables = nullptr;
}

TEST_F(WorkGdsEditTest, TheLabelWalkTakesSelectedCentroidsAboveLevelZero) {
    auto centroid = [&](uint8_t lvl, double pc) {
        TBuf r = Head(122, lvl, 2, 0, EmptyLim, 44, 0, 0, 7);
        // The buffer is extended to 84 bytes, 40 + 44, before the object is created from it.
        r.resize(40 + 44);
        auto c = TElemObj::CreateFromPel(&R(), r);
        c->SetXYD({pc, 0});
        c->SetCentrCisA(2, 1, false, 0, pc);
        c->ComputeLimits();
        const int32_t n = R().AddObj(*c);
        G->SetSelectionInd(n, elSelect);
        return n;
    };
    centroid(0, 5);
    const int32_t b = centroid(3, 6);
    centroid(4, 7);
    // Numbers are consecutive, so b + 1 is the level 4 centroid. That leaves the level 0 one and b
    // selected, and only b may be reported.
    G->SetSelectionInd(b + 1, elUnSelect);
    THlParCisRec_2 rec;
    void* p = &rec;
    ASSERT_TRUE(G->FirstSelectCentr(p));
    EXPECT_EQ(rec.ElInd1, b);
    EXPECT_FALSE(G->NextSelectCentr(p)) << "level 0 and the unselected one are never reported";
}

} // namespace
} // namespace tarvo::test
