/*
 * Runs the repository's cursors over small drawings whose entries are known by number. A Start
 * call puts a filter into a TRepStatRec, each step call moves on and leaves the current element in
 * ActObj, and Pass collects the entry numbers to compare with a list. The cursor records used here
 * belong to the repository, so a new start on one replaces the pass it held. Further tests cover
 * the element under edit, direct positioning, saving a pass, writing a changed head, and the
 * limits that rectangle walks rely on.
 */
#include "store/tests/ReposFixture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace tarvo;
using namespace tarvo::test;

namespace {

using TNums = std::vector<int32_t>;

// A copy of a record with another type, level, feature and limits.
TBuf Recast(TBuf r, uint8_t typ, uint8_t lvl, uint16_t idf, const int32_t (&lim)[4]) {
    // The head has the type at byte 0, the level at 1, the feature at 2 and four 32-bit limits at
    // 8, 12, 16 and 20. The body stays as it was, so the new limits may disagree with the
    // geometry; the Limits test uses this.
    PutU8(r, 0, typ);
    PutU8(r, 1, lvl);
    PutU16(r, 2, idf);
    for (int i = 0; i < 4; ++i)
        PutI32(r, 8 + 4 * size_t(i), lim[i]);
    return r;
}

// All four values are equal, so this box is a single point.
constexpr int32_t FarLim[4] = {900000, 900000, 900000, 900000};
constexpr int32_t TouchLim[4] = {100500, 200000, 100600, 200100}; // shares a corner with the line

// The head claims PointLim while the body is all zeros, which gives RecalcLimits something to
// correct.
TBuf Hatch118() {
    TBuf r = Head(118, 10, 0, 8, PointLim, 36, 0x0102, 0);
    Append(r, TBuf(36, 0));
    return r;
}

// 1 header, 2 catalogue, 3 line (level 10, feature 1), 4 text on level 0, 5 symbol (level 30,
// feature 2), 6 a deleted line, 7 a text far away (level 20, feature 3), 8 a hatch.
TBuf CursorDrawing() {
    // Entry numbers follow the order of this list, with the header as entry 1. Inserting a record
    // shifts the numbers expected throughout the tests.
    const std::vector<TFeatureRec> feats = {Feature(1, Fea_Line, "Hranice", 1), Feature(2, Fea_Point, "Znak"),
                                            Feature(3, Fea_Text, "Popis")};
    // The bit 0x80 in the type byte is what marks entry 6 as deleted.
    return DrawingOf({CatalogueRecordOf(feats), LineRecord115(), Recast(TextRecordABC(), 17, 0, 0, PointLim),
                      Recast(SymbolRecord113(), 113, 30, 2, PointLim),
                      Recast(LineRecord115(), 115 | 0x80, 10, 1, LineLim),
                      Recast(TextRecordABC(), 17, 20, 3, FarLim), Hatch118()});
}

// Converts with the conversion the store has at the moment of the call, so a box taken before
// TrObj is replaced does not match one taken after.
TDRect Box(const TAbstractRepos& r, const int32_t (&l)[4]) {
    return r.ToLimD(TLRect{l[0], l[1], l[2], l[3]});
}

// Needs a started cursor. The step is a member pointer, so one loop serves each kind of walk. It
// runs until the step returns false, which leaves the cursor where the walk ended, not on the last
// entry collected.
TNums Pass(TAbstractRepos& r, TRepStatRec& c, bool (TAbstractRepos::*step)(TRepStatRec&)) {
    TNums n;
    while ((r.*step)(c))
        n.push_back(c.ActObj->ElInd);
    return n;
}

class CursorTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        R = TLyxRepos::Create(Write("c.QYD2", CursorDrawing()), omExcl);
        // The empty rectangle goes with true in the Start calls and then nothing is filtered by
        // position; real boxes are passed with false.
        InitDRectEmpty(None);
    }
    std::unique_ptr<TLyxRepos> R;
    TDRect None;
};

} // namespace

TEST_F(CursorTest, PassesByFilter) {
    TLyxRepos& r = *R;
    TEBits one, empty;
    one.SetBit(1, true);
    TEBits two;
    two.SetBit(2, true);
    TLvl_Set level0;
    level0.set(0);
    TElem_Set texts;
    texts.set(17);
    TLvl_Set all;
    all.set();
    TMProjSelObj proj("Projekt"), nothing("Nic");
    proj.AddLine(0); // every entry has project index 0 here
    using TStep = bool (TAbstractRepos::*)(TRepStatRec&);
    const TStep next = &TAbstractRepos::NextObjekt, ro = &TAbstractRepos::NextObjektRO;
    struct Case {
        const char* name;
        std::function<void(TRepStatRec&)> start;
        TStep step;
        TNums found;
    };
    // In the first case entry 4 is missing because it is on level 0 and entry 6 because it is
    // deleted. The line's box also drops the far text 7 and the records 1 and 2, while the symbol
    // and the hatch have limits inside it.
    const Case cases[] = {
        {"all types on levels 1 to 127",
         [&](TRepStatRec& c) { r.StartObjekty(None, true, c); },
         next,
         {1, 2, 3, 5, 7, 8}},
        {"the line's box, touching counts",
         [&](TRepStatRec& c) { r.StartObjekty(Box(r, LineLim), false, c); },
         next,
         {3, 5, 8}},
        {"a box that only touches the line",
         [&](TRepStatRec& c) { r.StartObjekty(Box(r, TouchLim), false, c); },
         next,
         {3}},
        {"level 0 by its own set",
         [&](TRepStatRec& c) { r.StartObjInKat(None, true, c, level0); },
         next,
         {4}},
        {"texts on every level",
         [&](TRepStatRec& c) { r.StartObjInKatTyp(None, true, c, texts, all); },
         next,
         {4, 7}},
        {"features", [&](TRepStatRec& c) { r.StartObjektyF(None, true, c, 0, &one); }, next, {3}},
        {"an empty feature set",
         [&](TRepStatRec& c) { r.StartObjektyF(None, true, c, 0, &empty); },
         next,
         {}},
        {"a missing feature set",
         [&](TRepStatRec& c) { r.StartObjektyF(None, true, c, 0, nullptr); },
         next,
         {}},
        {"read only: an empty set is dropped",
         [&](TRepStatRec& c) {
             // The result equals that of the plain start: for NextObjektRO an empty feature set
             // filters nothing, while for NextObjekt the same set lets nothing through.
             r.StartObjekty(None, true, c);
             r.StartObjektyF(None, true, c, 0, &empty);
         },
         ro,
         {1, 2, 3, 5, 7, 8}},
        {"read only: elements without feature pass",
         [&](TRepStatRec& c) { r.StartObjektyF(None, true, c, 0, &two); },
         ro,
         {1, 2, 4, 5, 8}},
        {"only with a feature",
         [&](TRepStatRec& c) {
             // The flag is added to the filter that the start has set up. Entries 1, 2 and 8 then
             // drop out because they have no feature.
             r.StartObjekty(None, true, c);
             c.TPR.StatF |= sfWithFeat;
         },
         next,
         {3, 5, 7}},
        {"lines of the project", [&](TRepStatRec& c) { r.StartObjektyP(None, true, c, &proj); }, next, {3}},
        {"an empty project selection",
         [&](TRepStatRec& c) { r.StartObjektyP(None, true, c, &nothing); },
         next,
         {}},
        {"every entry",
         [&](TRepStatRec& c) { r.StartAll(c); },
         &TAbstractRepos::NextObjektAll,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"live ones in order",
         [&](TRepStatRec& c) { r.StartAll(c); },
         &TAbstractRepos::NextObjektSeq,
         {1, 2, 3, 4, 5, 7, 8}},
    };
    for (const auto& c : cases) {
        TRepStatRec& cur = r.x_St;
        c.start(cur);
        // A start stands before the first entry; the first step is what loads an element.
        EXPECT_EQ(cur.ActObj->ElInd, 0) << c.name;
        EXPECT_EQ(Pass(r, cur, c.step), c.found) << c.name;
        EXPECT_EQ(cur.ActObj->ElInd, 8) << c.name << ": the position stays on the last entry";
        // Another step after the end has to fail again, not begin a new round.
        EXPECT_FALSE((r.*c.step)(cur)) << c.name;
    }

    // Three steps pass the header and the catalogue and land on the line.
    r.StartObjekty(None, true, r.i_St);
    ASSERT_TRUE(r.NextObjekt(r.i_St));
    ASSERT_TRUE(r.NextObjekt(r.i_St));
    ASSERT_TRUE(r.NextObjekt(r.i_St));
    const TElemObj& el = *r.i_St.ActObj;
    EXPECT_EQ(el.ElInd, 3);
    EXPECT_EQ(el.ElFeat.Name.Str(), "Hranice") << "from the catalogue";
    EXPECT_EQ(r.aIDF(), 1) << "the entry's feature is the active one";
    EXPECT_EQ(el.eh().DLen, 104) << "the body is read";

    // The far text's cell meets a box beside it, its limits do not: the walk ends on an entry it took
    // but did not load, which leaves the element that entry's active feature.
    constexpr int32_t BesideFar[4] = {899990, 899990, 899995, 899995};
    r.StartObjekty(Box(r, BesideFar), false, r.i_St);
    EXPECT_EQ(Pass(r, r.i_St, next), TNums{});
    EXPECT_EQ(r.aIDF(), 3);
    EXPECT_EQ(el.ElFeat.Name.Str(), "Popis");

    // The read-only walk lets entries without a feature through, so its first step stops on the
    // header.
    r.StartObjektyF(None, true, r.i_St, 0, &two);
    ASSERT_TRUE(r.NextObjektRO(r.i_St));
    EXPECT_EQ(r.i_St.ActObj->ElFeat.Name.Str(), "????") << "the active feature of no feature";
}

TEST_F(CursorTest, ElementUnderEdit) {
    TLyxRepos& r = *R;
    TObjIdent2 id;
    id.IDO4 = 5;
    ASSERT_TRUE(r.StartEditElem(id));
    EXPECT_EQ(r.EdIndex, 5);
    id.IDO4 = 8;
    // A refused start also ends the edit already under way: entry 5 is given up, EdIndex returns
    // to 0 and rsEdit is cleared. The edit is therefore started again below.
    EXPECT_FALSE(r.StartEditElem(id)) << "a hatch is not edited";
    EXPECT_EQ(r.EdIndex, 0);
    EXPECT_FALSE(r.RepStat() & rsEdit);
    id.IDO4 = 5;
    ASSERT_TRUE(r.StartEditElem(id));
    EXPECT_TRUE(r.RepStat() & rsEdit);

    TEBits two;
    two.SetBit(2, true);
    // Against the lists in PassesByFilter, entry 5 is now missing from the type and level pass and
    // from the read-only one. The feature pass with NextObjekt, the sequential walk and GotoElInd
    // still reach it.
    r.StartObjekty(None, true, r.x_St);
    EXPECT_EQ(Pass(r, r.x_St, &TAbstractRepos::NextObjekt), (TNums{1, 2, 3, 7, 8})) << "type and level pass";
    r.StartObjektyF(None, true, r.x_St, 0, &two);
    EXPECT_EQ(Pass(r, r.x_St, &TAbstractRepos::NextObjekt), (TNums{5})) << "feature pass";
    r.StartObjektyF(None, true, r.x_St, 0, &two);
    EXPECT_EQ(Pass(r, r.x_St, &TAbstractRepos::NextObjektRO), (TNums{1, 2, 4, 8})) << "read only";
    r.StartAll(r.x_St);
    EXPECT_EQ(Pass(r, r.x_St, &TAbstractRepos::NextObjektSeq), (TNums{1, 2, 3, 4, 5, 7, 8}));
    EXPECT_TRUE(r.GotoElInd(5, r.x_St));
}

TEST_F(CursorTest, Positioning) {
    TLyxRepos& r = *R;
    struct Case {
        const char* name;
        std::function<bool(TRepStatRec&)> go;
        bool found;
        // A value of -1 means that the position is not checked.
        int32_t pos;
        // With nullptr the name is not checked, whereas an empty string demands an empty name.
        const char* feat;
    };
    // GotoElInd past the end stops one below the index asked for, so 12 gives 11 although there
    // are eight entries. On the deleted entry 6 GotoElInd and GotoObj succeed, while GotoObj_
    // fails and moves on to 7.
    const Case cases[] = {
        {"GotoElInd 0", [&](TRepStatRec& c) { return r.GotoElInd(0, c); }, false, 0, nullptr},
        {"GotoElInd -1", [&](TRepStatRec& c) { return r.GotoElInd(-1, c); }, false, 0, nullptr},
        {"GotoElInd past the end", [&](TRepStatRec& c) { return r.GotoElInd(12, c); }, false, 11, nullptr},
        {"GotoElInd of a deleted one", [&](TRepStatRec& c) { return r.GotoElInd(6, c); }, true, 6, "Hranice"},
        {"GotoElInd 3", [&](TRepStatRec& c) { return r.GotoElInd(3, c); }, true, 3, "Hranice"},
        {"GotoObj of a deleted one", [&](TRepStatRec& c) { return r.GotoObj(c, 6); }, true, 6, "Hranice"},
        {"GotoObj by absolute value", [&](TRepStatRec& c) { return r.GotoObj(c, -5); }, true, 5, "Znak"},
        {"GotoObj past the end", [&](TRepStatRec& c) { return r.GotoObj(c, 9); }, false, -1, ""},
        {"GotoObj_ of a deleted one", [&](TRepStatRec& c) { return r.GotoObj_(c, 6); }, false, 7, nullptr},
        {"GotoObj_ 7", [&](TRepStatRec& c) { return r.GotoObj_(c, 7); }, true, 7, "Popis"},
    };
    for (const auto& c : cases) {
        TRepStatRec& cur = r.i_St;
        EXPECT_EQ(c.go(cur), c.found) << c.name;
        if (c.pos >= 0) {
            EXPECT_EQ(cur.ActObj->ElInd, c.pos) << c.name;
        }
        if (c.feat) {
            EXPECT_EQ(cur.ActObj->ElFeat.Name.Str(), c.feat) << c.name;
        }
    }
    ASSERT_FALSE(r.GotoElInd(12, r.i_St));
    EXPECT_FALSE(r.NextObjekt(r.i_St)) << "nothing after a position past the end";
    EXPECT_FALSE(r.NextObjektAll(r.i_St));

    const TLRect lim = r.GetObjLim(3);
    EXPECT_TRUE(EqualLRect(lim, TLRect{LineLim[0], LineLim[1], LineLim[2], LineLim[3]}));
    // Indexes outside the entries, 0 as well as 99, give the empty rectangle.
    TLRect empty;
    InitLRectEmpty(empty);
    EXPECT_TRUE(EqualLRect(r.GetObjLim(99), empty));
    EXPECT_TRUE(EqualLRect(r.GetObjLim(0), empty));
}

TEST_F(CursorTest, SavedPassResumes) {
    TLyxRepos& r = *R;
    r.StartObjekty(None, true, r.St);
    ASSERT_TRUE(r.NextObjekt(r.St));
    ASSERT_TRUE(r.NextObjekt(r.St));
    EXPECT_EQ(r.St.ActObj->ElInd, 2);
    // SaveStat has to keep the filter as well as the position. After the level 0 pass the first
    // one resumes behind entry 2 and still leaves out entry 4, which shows that its levels came
    // back too.
    r.SaveStat();
    r.StartObjInKat(None, true, r.St, TLvl_Set().set(0));
    EXPECT_EQ(Pass(r, r.St, &TAbstractRepos::NextObjekt), (TNums{4}));
    r.RestoreStat();
    EXPECT_EQ(r.St.ActObj->ElInd, 2);
    EXPECT_EQ(Pass(r, r.St, &TAbstractRepos::NextObjekt), (TNums{3, 5, 7, 8})) << "the first pass goes on";

    TNums seen;
    // ForEach_ walks with the cursor wSt and skips the deleted entry 6, giving the same list as
    // NextObjektSeq.
    r.ForEach_([&](TAbstractRepos& s, TRepStatRec& c) {
        EXPECT_EQ(&s, &r);
        EXPECT_EQ(&c, &r.wSt);
        seen.push_back(c.ActObj->ElInd);
    });
    EXPECT_EQ(seen, (TNums{1, 2, 3, 4, 5, 7, 8}));
    // A call without a function has to return quietly.
    r.ForEach_({});
}

TEST_F(CursorTest, PostingBeforeTheNextStep) {
    TLyxRepos& r = *R;
    r.StartObjekty(None, true, r.St);
    while (r.NextObjekt(r.St) && r.St.ActObj->ElInd != 7) {
    }
    r.St.ActObj->dh().PenC = 9; // a head change
    // The flag tells the next step that the head in memory differs from the stored one and has to
    // be written.
    r.St.ActObj->ElStat |= esHead;
    // The address is taken before the step. Had the record been written elsewhere, the byte at the
    // old place would still hold the old pen.
    const int32_t at = Entry(r, 7).eAdr;
    EXPECT_TRUE(r.NextObjekt(r.St));
    EXPECT_EQ(r.St.ActObj->ElInd, 8);
    EXPECT_EQ(+DatBytes(r, at + 32, 1)[0], 9) << "written in place before the step";
}

TEST_F(CursorTest, Limits) {
    TLyxRepos& r = *R;
    TRedrawCounter src;
    r.FGds = &src;
    const uint16_t stat = r.RepStat();
    // The far text stands at the sample point, the hatch's four points are all at the origin; the line
    // and the symbol (no frame without a font library, no size) keep what they hold.
    EXPECT_EQ(r.RecalcLimits(), 2);
    EXPECT_EQ(r.RepStat() & (rsInPlace | rsNoSez), stat & (rsInPlace | rsNoSez));
    EXPECT_EQ(src.Blocked, 0);
    EXPECT_EQ(I32At(DatBytes(r, Entry(r, 7).eAdr + 16, 4)), PointLim[2]) << "rewritten in place";
    EXPECT_EQ(I32At(DatBytes(r, Entry(r, 8).eAdr + 8, 4)), 0);
    // The index keeps the cell of the limits apart from the record, so it has to follow the new
    // box too.
    EXPECT_EQ(Entry(r, 7).eLimO.P2.x, OkoLimOfDRect(Box(r, PointLim)).P2.x);
    constexpr int32_t Origin[4] = {0, 0, 0, 0};
    // The text and the symbol lie inside the line's box, so the line and the hatch at the origin
    // alone fix the total.
    TDRect expect = Box(r, LineLim);
    DRectUnion(Box(r, Origin), expect);
    EXPECT_EQ(r.Limits().X1, expect.X1);
    EXPECT_EQ(r.Limits().X2, expect.X2);
    EXPECT_EQ(r.Limits().Y1, expect.Y1);
    EXPECT_EQ(r.Limits().Y2, expect.Y2);
    EXPECT_EQ(r.Count(), 8) << "nothing appended";
    EXPECT_EQ(r.RecalcLimits(), 0) << "nothing left to change";

    // The selected line's box.
    constexpr int32_t NewLim[4] = {100000, 200000, 100500, 200000};
    // Entry returns a copy, so the changed status has to be written back to the index before
    // ComputeSelLimits can see it. The bit 0x2 marks the entry as selected.
    TObjIndex e = Entry(r, 3);
    e.eStat |= 0x2;
    r.AdrF->WriteRecNum(&e, 3);
    const TDRect sel = r.ComputeSelLimits();
    const TDRect line = Box(r, NewLim);
    EXPECT_EQ(sel.X1, line.X1);
    EXPECT_EQ(sel.Y2, line.Y2);

    r.SetLimits(Box(r, LineLim));
    // Cleared first, so that finding the flag set afterwards proves LpToLimits set it.
    r.FStat &= uint16_t(~rsHdr);
    r.LpToLimits({FarLim[0], FarLim[1]});
    EXPECT_TRUE(r.RepStat() & rsHdr);
    const TDRect far = Box(r, FarLim);
    EXPECT_TRUE(r.Limits().X1 <= far.X1 && far.X2 <= r.Limits().X2 && r.Limits().Y1 <= far.Y1 &&
                far.Y2 <= r.Limits().Y2);
    // src is a local of this test while the store lives on in the fixture, so the pointer is
    // reset.
    r.FGds = nullptr;
}

// A walk by a rectangle tests the stored limits against the rectangle's stored ranges: it must take
// exactly the elements whose converted limits meet the rectangle, for every conversion of the store,
// at the converted edges themselves and one step of a double either side of them.
TEST_F(CursorTest, RectangleTakesWhatTheConvertedLimitsMeet) {
    // Besides plain boxes there is one with negative values, one that shares a corner with the
    // first, one whose X limits are reversed, one with an undefined coordinate and one at the top
    // of the 32-bit range.
    const int32_t lims[][4] = {{100000, 200000, 100500, 200000},
                               {100001, 199999, 100001, 199999},
                               {-300, -7, 9, 5},
                               {100500, 200000, 100600, 200100},
                               {100600, 200000, 100400, 200100},
                               {100000, UndefCoordL, 100200, 200000},
                               {2147483647, 2147483646, 2147483647, 2147483647}};
    std::vector<TBuf> recs = {CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1)})};
    for (const auto& l : lims)
        recs.push_back(Recast(LineRecord115(), 115, 10, 1, l));
    R = TLyxRepos::Create(Write("lim.QYD2", DrawingOf(recs)), omExcl);
    // Bound only after R has been replaced, because the store opened in SetUp is gone by then.
    TLyxRepos& r = *R;
    const TDPoint origin = r.Hdr0.hdrM.RedXY;
    // Copied from the store's first conversion. The small cross terms make it more than a scale
    // and a shift for each axis.
    T2DTransf turned = r.TrObj->ToWorld;
    turned.A12 = turned.A21 = 1e-6;
    // These run in order on the same store, so the last one changes the matrix inside the object
    // that the third one created.
    const std::function<void()> conversions[] = {
        [] {},
        [&] { r.TrObj = std::make_unique<TDataTransfObj>(origin, 3.0, 3, false); },
        [&] {
            r.TrObj = std::make_unique<TDataTransfObj>(TDPoint{-0.1, 700.3}, 1000.0 / 7, 3, true);
        },
        [&] { r.TrObj->ToWorld = turned; },
    };
    auto meets = [](const TDRect& a, const TDRect& b) {
        // The comparisons include equality, so touching counts. The last two terms reject limits
        // that are reversed after conversion, which then meet nothing.
        return a.X1 <= b.X2 && b.X1 <= a.X2 && a.Y1 <= b.Y2 && b.Y1 <= a.Y2 && a.X1 <= a.X2 && a.Y1 <= a.Y2;
    };
    int k = 0;
    for (const auto& convert : conversions) {
        convert();
        ++k;
        // Each edge of a rectangle open to the other three sides at each edge of each box.
        std::vector<TDRect> queries;
        // Seven boxes with four edges, three values at each edge and four sides give 336
        // rectangles for each conversion.
        for (const auto& l : lims) {
            const TDRect b = Box(r, l);
            for (const double edge : {b.X1, b.X2, b.Y1, b.Y2})
                for (const double e : {std::nextafter(edge, -1e300), edge, std::nextafter(edge, 1e300)})
                    for (int side = 0; side < 4; ++side) {
                        TDRect q = {-1e300, -1e300, 1e300, 1e300};
                        (side == 0 ? q.X1 : side == 1 ? q.X2 : side == 2 ? q.Y1 : q.Y2) = e;
                        queries.push_back(q);
                    }
        }
        for (const TDRect& q : queries) {
            TNums expect;
            // The header is entry 1 and the catalogue entry 2, so box i belongs to entry i + 3.
            for (int32_t i = 0; i < int32_t(std::size(lims)); ++i)
                if (meets(Box(r, lims[i]), q))
                    expect.push_back(i + 3);
            for (const auto step : {&TAbstractRepos::NextObjekt, &TAbstractRepos::NextObjektRO}) {
                TRepStatRec& c = r.x_St;
                // The cell range is widened only after this call, since the start sets it from the
                // rectangle. With the full range no entry is dropped by its cell and the limits
                // alone decide.
                r.StartObjekty(q, false, c);
                // The entries' cells were placed by the first conversion.
                c.SLimO1 = {TOkoID::Of(0, 0), TOkoID::Of(0xFFFF, 0xFFFF)};
                EXPECT_EQ(Pass(r, c, step), expect) << "conversion " << k << ", rectangle " << q.X1 << " "
                                                    << q.Y1 << " " << q.X2 << " " << q.Y2;
            }
        }
    }

    // A conversion that replaces the store's after the start is the one the steps use.
    auto meeting = [&](const TDRect& q) {
        // The boxes are converted anew on each call, so the same rectangle can give another list
        // once TrObj has changed.
        TNums n;
        for (int32_t i = 0; i < int32_t(std::size(lims)); ++i)
            if (meets(Box(r, lims[i]), q))
                n.push_back(i + 3);
        return n;
    };
    const TDRect q = Box(r, lims[1]);
    const TNums before = meeting(q);
    r.StartObjekty(q, false, r.x_St);
    r.x_St.SLimO1 = {TOkoID::Of(0, 0), TOkoID::Of(0xFFFF, 0xFFFF)};
    r.TrObj = std::make_unique<TDataTransfObj>(origin, r.RoundType(), false);
    // If both conversions gave the same list, the check below could not tell which of them the
    // steps had used.
    ASSERT_NE(meeting(q), before);
    EXPECT_EQ(Pass(r, r.x_St, &TAbstractRepos::NextObjektRO), meeting(q));
}
