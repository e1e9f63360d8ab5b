/*
 * Runs the store's conversions on small drawings and checks what they leave behind: lines split at
 * their vertices, arcs broken into chords, areals turned into polygons or lines, and a catalogue
 * exchanged under existing elements. A geometry conversion appends its results behind the last
 * element and marks the source as deleted, so these tests note Count() + 1 before the call and
 * gather the live elements from there. A catalogue exchange instead keeps the elements' numbers
 * and changes their feature, level and colour. Tests that need another old catalogue replace the
 * prepared store by one of their own.
 */
#include "store/tests/ReposFixture.h"

#include "foundation/DSysUtil_Compare.h" // CreateCompareObj
#include "store/DWorkObj_ActFeat.h"      // ToTypElem
#include "store/tests/TestRepos.h"

#include <cmath>
#include <cstring>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Opens a drawing that holds just its header and a catalogue of two line features, 1 "Hranice" and
// 2 "x_1", so the first element a test adds gets number 3.
class ConvertTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        CreateCompareObj();
        R = TLyxRepos::Create(Write("c.QYD2", DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice"),
                                                                            Feature(2, Fea_Line, "x_1")})})),
                              omExcl);
        R->FGds = &Source;
        // The ground position of a stored integer point. Offsets of whole centimetres from it fall
        // on stored points again, which keeps the comparisons of coordinates tight.
        P0 = R->TrObj->LP_DP({100000, 200000});
    }
    // A line of points in metres from P0 with the geometry codes (1 when not given).
    std::unique_ptr<TElemObj> Line(const std::vector<TDPoint>& pts, const std::vector<uint8_t>& geo = {}) {
        auto el = std::make_unique<TElemObj>(R.get(), Full(115));
        // The one-vertex record gives the element its line header; its vertex is dropped at once,
        // so the points come from pts alone.
        el->LoadFromPel(Line115({{0, 0, 0, 0}}));
        el->SetnVertex(0);
        for (size_t i = 0; i < pts.size(); ++i)
            el->AddDPoint({P0.X + pts[i].X, P0.Y + pts[i].Y}, i < geo.size() ? geo[i] : 1);
        // Runs over geo alone, so geo must not be longer than pts. Vertex 0 keeps the code that
        // AddDPoint gave it.
        for (size_t i = 1; i < geo.size(); ++i)
            el->SetGeom(int32_t(i), geo[i]);
        // A recognisable identity: the splitting test expects 77 again in each piece.
        el->eh().OID = 77;
        el->ComputeLimits();
        return el;
    }
    int32_t Add(const std::vector<TDPoint>& pts, const std::vector<uint8_t>& geo = {}) {
        return R->AddObj(*Line(pts, geo));
    }
    // The live elements from number first on.
    std::vector<int32_t> LiveFrom(int32_t first) {
        std::vector<int32_t> v;
        TElemObj el(R.get(), Full(115));
        // Numbers run up to and including Count(). A deleted element keeps its number and its type
        // with bit 0x80 set, so it has to be filtered out here.
        for (int32_t n = first; n <= R->Count(); ++n)
            if (R->ReadElInd(n, el) && !(el.eh().Typ & 0x80))
                v.push_back(n);
        return v;
    }
    // False both for a deleted element and for a number that cannot be read.
    bool Live(int32_t n) {
        TElemObj el(R.get(), Full(115));
        return R->ReadElInd(n, el) && !(el.eh().Typ & 0x80);
    }
    // Load makes n the current element of the store, so a returned reference is used before the
    // next Read.
    TElemObj& Read(int32_t n) { return Load(*R, n); }

    // Declared before R and therefore destroyed after it, so the store's pointer to it stays valid
    // to the end.
    TRedrawCounter Source;
    std::unique_ptr<TLyxRepos> R;
    TDPoint P0;
};

} // namespace

TEST_F(ConvertTest, SplittingLinesAtTheirVertices) {
    // Four vertices make three segments, hence one line in and three pieces out: (0,0)-(10,0),
    // (10,0)-(10,10) and (10,10)-(0,10).
    const int32_t line = Add({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const int32_t arc = Add({{0, 0}, {5, 5}, {10, 0}}, {0, 2, 2});
    const int32_t circle = Add({{20, 0}, {25, 5}, {30, 0}}, {0, 3, 1});
    const int32_t first = R->Count() + 1;

    // Starts at -1 so that the 0 below proves the call sets the counter even when it does no work.
    int32_t in = -1, out = -1;
    uint32_t ms = 1;
    R->FGds = nullptr;
    R->SplitPolyline(in, out, 0, ms);
    EXPECT_EQ(in, 0) << "without a drawing source nothing happens";
    EXPECT_EQ(R->Count(), first - 1);

    R->FGds = &Source;
    // Feature 0 does not narrow the choice: the line, which is of feature 1, is split.
    R->SplitPolyline(in, out, 0, ms);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 3);
    EXPECT_FALSE(Live(line));
    EXPECT_TRUE(Live(arc)) << "a lone arc stays";
    EXPECT_TRUE(Live(circle)) << "a circle stays";
    const auto pieces = LiveFrom(first);
    ASSERT_EQ(pieces.size(), 3u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        TElemObj& p = Read(pieces[i]);
        SCOPED_TRACE(i);
        EXPECT_EQ(p.nVertex(), 2);
        EXPECT_EQ(p.eh().OID, 77);
        EXPECT_EQ(+p.eh().IDF, 1);
        EXPECT_EQ(p.GetGeom(0) & 0x0F, 0);
    }
    // The second piece ends at the third vertex of the line, 10 m above P0.
    EXPECT_NEAR(Read(pieces[1]).GetXY(1).Y, P0.Y + 10, 1e-3);

    // Of a feature that the line does not have: nothing.
    Add({{0, 0}, {1, 0}, {2, 0}});
    // The lines in the drawing are of feature 1, so asking for feature 2 finds none and resets the
    // 1 left in the counter.
    R->SplitPolyline(in, out, 2, ms);
    EXPECT_EQ(in, 0);
}

TEST_F(ConvertTest, BreakingArcs) {
    // Half circles around P0 + (0, 0): two pieces whose inner vertices lie on the circle, as many as a full
    // circle of that radius gets (N = max(8, round(sqrt(90 r)))).
    const struct {
        double r;
        // Vertices of one quarter circle: N / 4 in whole numbers plus 2. For r = 10 N is 30, so 7
        // + 2 = 9; for 1000 it is 300, so 75 + 2 = 77; for 0.5 the root rounds to 7, the minimum
        // of 8 applies and 2 + 2 = 4.
        int32_t vertices;
    } halves[] = {{10, 9}, {1000, 77}, {0.5, 4}};
    for (const auto& h : halves) {
        SCOPED_TRACE(h.r);
        const int32_t n = Add({{h.r, 0}, {0, h.r}, {-h.r, 0}}, {0, 2, 2});
        const int32_t first = R->Count() + 1;
        int32_t count = 0;
        // The pieces of the earlier radii are still live in the drawing. They are straight lines
        // by now and are not taken again, or the count would be more than 2.
        R->TestArc1(true, 0.001, count);
        EXPECT_EQ(count, 2);
        EXPECT_FALSE(Live(n));
        const auto pieces = LiveFrom(first);
        ASSERT_EQ(pieces.size(), 2u);
        for (int32_t p : pieces) {
            TElemObj& el = Read(p);
            ASSERT_EQ(el.nVertex(), h.vertices);
            // Stored in centimetres: within half a unit on each axis.
            for (int32_t i = 0; i < el.nVertex(); ++i)
                EXPECT_NEAR(DistDP(el.GetXY(i), P0), h.r, 0.0075) << i;
            EXPECT_EQ(el.GetGeom(0) & 0x0F, 0);
            EXPECT_EQ(el.GetGeom(1) & 0x0F, 1);
        }
        // The three points are the right, top and left of the circle, so the last vertex of the
        // first piece is the top, r above P0.
        EXPECT_NEAR(Read(pieces[0]).GetXY(h.vertices - 1).Y, P0.Y + h.r, 0.0075)
            << "the first half ends at the middle";
    }

    // A flat arc is a straight piece and counts twice; a lone arc without breaking stays.
    const int32_t flat = Add({{0, 0}, {5, 0.001}, {10, 0}}, {0, 2, 2});
    const int32_t lone = Add({{0, 0}, {5, 5}, {10, 0}}, {0, 2, 2});
    const int32_t first = R->Count() + 1;
    int32_t count = 0;
    R->TestArc1(false, 0.01, count);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(Live(flat));
    EXPECT_TRUE(Live(lone));
    const auto pieces = LiveFrom(first);
    // The flat arc gives one element although it counts as two; its three vertices stay and their
    // codes become straight ones.
    ASSERT_EQ(pieces.size(), 1u);
    TElemObj& straight = Read(pieces[0]);
    ASSERT_EQ(straight.nVertex(), 3);
    EXPECT_EQ(straight.GetGeom(1) & 0x0F, 1);
    EXPECT_EQ(straight.GetGeom(2) & 0x0F, 1);

    // Straight runs around an arc: run, arc and run, the arc start shared.
    const int32_t mixed = Add({{0, 0}, {10, 0}, {15, 5}, {20, 0}, {30, 0}}, {0, 1, 2, 2, 1});
    const int32_t from = R->Count() + 1;
    // The counter still holds 2 from the call before; 3 afterwards shows that the call sets it and
    // does not add to it.
    R->TestArc1(false, 0.01, count);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(Live(mixed));
    const auto parts = LiveFrom(from);
    ASSERT_EQ(parts.size(), 3u);
    // The pieces have 2 + 3 + 2 = 7 vertices from a line of 5, because the start and the end of
    // the arc each belong to two pieces.
    EXPECT_EQ(Read(parts[0]).nVertex(), 2);
    TElemObj& arcPiece = Read(parts[1]);
    ASSERT_EQ(arcPiece.nVertex(), 3);
    EXPECT_EQ(arcPiece.GetGeom(1) & 0x0F, 2);
    EXPECT_EQ(Read(parts[2]).nVertex(), 2);
}

TEST_F(ConvertTest, ArealsIntoPolygonsAndLines) {
    auto outer = Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    auto inner = Line({{2, 2}, {4, 2}, {4, 4}, {2, 2}});
    // Stores an areal of feature 1 made of the given rings, in their order, and returns its
    // number.
    const auto areal = [&](const std::vector<TElemObj*>& rings) {
        TElemObj a(R.get(), ToTypElem(2, 114));
        for (TElemObj* ring : rings)
            a.AreaAddPl(*ring);
        a.eh().IDF = 1;
        a.ComputeLimits();
        return R->AddObj(a);
    };
    const int32_t two = areal({outer.get(), inner.get()});
    // Two rings do not fit into one polygon: the call answers -1 and leaves the areal alive, which
    // the line conversion below then uses.
    EXPECT_EQ(R->ArealToShapeNovyInd(two, false), -1);
    EXPECT_TRUE(Live(two));

    // Each ring becomes a line of its own and the number of the last one is returned, so the outer
    // ring is lines - 1 and the inner one lines.
    const int32_t lines = R->ArealToLineNovyInd(two, false);
    EXPECT_EQ(lines, R->Count());
    EXPECT_FALSE(Live(two));
    EXPECT_EQ(Read(lines - 1).nVertex(), 5);
    EXPECT_EQ(Read(lines).nVertex(), 4);
    // The lines do not inherit the areal's feature 1. They get the feature named x_1, which the
    // catalogue of SetUp has as number 2.
    EXPECT_EQ(+Read(lines).eh().IDF, 2) << "the feature x_1";

    const int32_t one = areal({outer.get()});
    // With true only selected elements are converted, and this one was never selected.
    EXPECT_EQ(R->ArealToShapeNovyInd(one, true), -1) << "not selected";
    const int32_t poly = R->ArealToShapeNovyInd(one, false);
    ASSERT_GT(poly, 0);
    EXPECT_FALSE(Live(one));
    // TypeCode is compared instead of the raw type byte, which can carry flags such as the deleted
    // bit.
    EXPECT_EQ(+TypeCode(Read(poly).eh().Typ), 111);
    EXPECT_EQ(Read(poly).nVertex(), 5);
    EXPECT_EQ(+Read(poly).eh().IDF, 1);
}

TEST_F(ConvertTest, FeaturesInUse) {
    for (uint16_t idf : {5, 9, 9, 40}) {
        auto l = Line({{0, 0}, {1, 0}});
        l->eh().IDF = idf;
        R->AddObj(*l);
    }
    std::vector<uint16_t> table;
    // The table is indexed by feature number minus 1 and holds the rank of each feature in use,
    // counted from 1 in ascending order: 5 gives 1, 9 gives 2 however many elements have it, 40
    // gives 3. Features not in use hold 0.
    EXPECT_EQ(R->AnalOldFeat(table), 3);
    ASSERT_EQ(table.size(), 131071u);
    EXPECT_EQ(table[4], 1);
    EXPECT_EQ(table[8], 2);
    EXPECT_EQ(table[39], 3);
    EXPECT_EQ(table[0], 0);
}

TEST_F(ConvertTest, ExchangingTheCatalogue) {
    auto a = Line({{0, 0}, {1, 0}});
    a->eh().IDF = 1;
    a->dh().PenC = 1; // the feature's colour
    const int32_t ownColour = R->AddObj(*a);
    // The same object is changed and added again; what was stored before keeps its own values.
    a->dh().PenC = 9;
    const int32_t otherColour = R->AddObj(*a);
    a->eh().IDF = 2;
    const int32_t kept = R->AddObj(*a);
    const int32_t count = R->Count();
    std::vector<uint16_t> table;

    // The same catalogue: nothing renumbered, only the catalogue record is new.
    const std::string same =
        Write("same.bin", CatalogueBodyOf({Feature(1, Fea_Line, "Hranice"), Feature(2, Fea_Line, "x_1")}));
    // Taken at the element's address: its 40 bytes of head and the first 8 of its body.
    const TBuf keptBytes = DatBytes(*R, Entry(*R, kept).eAdr, 48);
    EXPECT_EQ(R->ChangeLyxFeat(same, table), 0);
    // The catalogue is itself a record of the drawing, and the exchanged one is appended as a new
    // element.
    EXPECT_EQ(R->Count(), count + 1);
    EXPECT_EQ(table[0], 1);
    EXPECT_EQ(table[1], 2);
    EXPECT_EQ(DatBytes(*R, Entry(*R, kept).eAdr, 48), keptBytes);

    // Hranice becomes feature 3 on level 40 in colour 7; the file lacks x_1, the drawing's own feature,
    // which is appended as feature 4 with its level and appearance.
    TFeatureRec moved = Feature(3, Fea_Line, "Hranice");
    moved.Lvl = 40;
    moved.dh.PenC = 7;
    const std::string other = Write(
        "other.bin", CatalogueBodyOf({Feature(1, Fea_Line, "Nová"), Feature(2, Fea_Line, "Jiná"), moved}, 3, 0));
    const uint8_t keptLvl = Read(kept).eh().Lvl;
    EXPECT_EQ(R->ChangeLyxFeat(other, table), 2) << "one renumbered, one appended";
    // The table maps old number minus 1 to the new number. The file's largest number is 3, so the
    // appended x_1 becomes 4.
    EXPECT_EQ(table[0], 3);
    EXPECT_EQ(table[1], 4);
    TElemObj& own = Read(ownColour);
    EXPECT_EQ(+own.eh().IDF, 3);
    EXPECT_EQ(+own.eh().Lvl, 40);
    EXPECT_EQ(+own.dh().PenC, 7) << "it had the old feature's colour";
    // Colour 9 differs from the old feature's 1, so it counts as the element's own and survives
    // the exchange.
    EXPECT_EQ(+Read(otherColour).dh().PenC, 9);
    EXPECT_EQ(+Read(kept).eh().IDF, 4);
    EXPECT_EQ(+Read(kept).eh().Lvl, +keptLvl) << "its own level stays";
    EXPECT_EQ(+Read(kept).dh().PenC, 9);
    ASSERT_TRUE(R->LFeaM->GotoName("Nová"));
    EXPECT_EQ(R->LFeaM->aFeat().IDF, 1) << "the new catalogue is the drawing's";

    // The name is kept because the store must be closed first: its exclusive lock would refuse the
    // second opening.
    const std::string file = R->GetFileName();
    R.reset();
    auto reopened = TLyxRepos::Create(file, omRead);
    EXPECT_EQ(reopened->LFeaM->Verze(), 3);
    ASSERT_TRUE(reopened->LFeaM->GotoName("Hranice"));
    EXPECT_EQ(reopened->LFeaM->aFeat().IDF, 3);
    const TFeatureRec x1 = Feature(2, Fea_Line, "x_1");
    ASSERT_TRUE(reopened->LFeaM->GotoName("x_1")) << "the drawing's own feature survives";
    const TFeatureRec& kept1 = reopened->LFeaM->aFeat();
    EXPECT_EQ(kept1.IDF, 4);
    EXPECT_EQ(+kept1.Typ, +x1.Typ);
    EXPECT_EQ(+kept1.Lvl, +x1.Lvl);
    EXPECT_EQ(std::memcmp(&kept1.dh, &x1.dh, sizeof x1.dh), 0) << "with its display";
    TFeatureRec byNumber;
    ASSERT_TRUE(reopened->LFeaM->GetFeat(4, byNumber)) << "numbered densely as the file";
    EXPECT_EQ(AnsiToUtf8(byNumber.Name.Str()), "x_1");

    EXPECT_THROW(reopened->ChangeLyxFeat(Path("none.bin"), table), std::exception) << "read only";
}

// The drawing's own features that the new catalogue lacks: which are appended, with what number and line
// style, and what their elements keep.
TEST_F(ConvertTest, TheDrawingsOwnFeaturesAreAppendedToTheNewCatalogue) {
    const auto style = [](uint8_t ils, const char* name) {
        TLineSymbRec l;
        l.ILS = ils;
        l.Typ = 1;
        l.Name.Assign(name);
        return l;
    };
    TFeatureRec styled = Feature(2, Fea_Line, "Plot vlastní");
    // The low byte is the style's position in the catalogue's list counted from 1, as the check at
    // the end of the loop reads it.
    styled.MskK.M = 0x0100 | 2; // the old catalogue's second style
    // Holds the largest number below 0xFFFF, so no number is left after it.
    const TFeatureRec last = Feature(0xFFFE, Fea_Line, "Poslední");
    TFeatureRec foreign = Feature(6, Fea_Line, "Cizí styl");
    foreign.MskK.M = 9; // a style the old catalogue does not have
    const struct {
        const char* name;
        std::vector<TFeatureRec> fresh;
        std::vector<TLineSymbRec> freshStyles;
        uint16_t elementIdf; // the element's feature in the old catalogue
        // Old features 2, 3, 4 and 6 are absent from the files; 5 is of no kind and does not
        // count. In the first case 3 becomes 8, which counts once, and 2, 4 and 6 are missing: 4.
        // In the second, feature 2 is appended as 2 again, so just the missing 3, 4 and 6 count:
        // 3.
        int32_t result; // the features the file lacks that no element uses count as missing too
        uint16_t idf; // the element's feature afterwards
        const char* styleName; // the style of its feature in the new catalogue; "" none
        bool told;
    } cases[] = {
        {"appended after the largest number", {Feature(1, Fea_Line, "Hranice"), Feature(7, Fea_Line, "Jiná")},
         {}, 3, 4, 8, "", false},
        {"its line style copied", {Feature(1, Fea_Line, "Hranice")}, {style(1, "A")}, 2, 3, 2, "B", false},
        {"a style the old catalogue lacks cleared", {Feature(1, Fea_Line, "Hranice")}, {style(1, "A")}, 6, 4, 2, "",
         false},
        {"its line style found by name", {Feature(1, Fea_Line, "Hranice")}, {style(1, "B"), style(2, "A")}, 2, 3, 2,
         "B", false},
        {"no number left below 0xFFFF", {Feature(1, Fea_Line, "Hranice"), last}, {}, 3, 4, 0, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TBuf oldBody = CatalogueBodyOf({Feature(1, Fea_Line, "Hranice"), styled, Feature(3, Fea_Line, "Moje"),
                                              Feature(4, Fea_Line, "Nepoužitá"), Feature(5, Fea_None, "Bez druhu"),
                                              foreign},
                                             3, 1, {style(1, "A"), style(2, "B")});
        TBuf rec = Head(126, 1, 0, 0, EmptyLim, int32_t(oldBody.size()), 0x8000, 0);
        Append(rec, oldBody);
        // R still has the previous case's file open while the new store is being created, so each
        // case needs a file name of its own; the case's index supplies it.
        R = TLyxRepos::Create(Write("own" + std::to_string(&c - cases) + ".QYD2", DrawingOf({rec})), omExcl);
        auto a = Line({{0, 0}, {1, 0}});
        a->eh().IDF = c.elementIdf;
        a->SetLvlEl(33); // a level and a colour of the element's own
        a->dh().PenC = 9;
        const int32_t el = R->AddObj(*a);
        // An element of feature 5 shows that even a feature in use is not appended when it is of
        // no kind.
        a->eh().IDF = 5;
        R->AddObj(*a);
        std::vector<std::string> shown;
        ReposPorts().ShowMessage = [&](const std::string& m) { shown.push_back(m); };
        std::vector<uint16_t> table;
        EXPECT_EQ(R->ChangeLyxFeat(Write("new.bin", CatalogueBodyOf(c.fresh, 3, 1, c.freshStyles)), table), c.result);
        // The port outlives this round of the loop, while the lambda above refers to its local
        // list, so it is replaced before the list is gone.
        ReposPorts().ShowMessage = [](const std::string&) {};
        EXPECT_EQ(+Read(el).eh().IDF, +c.idf);
        EXPECT_EQ(+Read(el).eh().Lvl, 33);
        EXPECT_EQ(+Read(el).dh().PenC, 9);
        EXPECT_FALSE(R->LFeaM->GotoName("Nepoužitá")) << "a feature no element uses stays out";
        EXPECT_FALSE(R->LFeaM->GotoName("Bez druhu")) << "and one of no kind";
        EXPECT_EQ(shown.size(), c.told ? 1u : 0u);
        TFeatureRec f;
        // Feature 0 means the element lost its feature, so there is no catalogue entry to look at.
        if (c.idf == 0)
            continue;
        ASSERT_TRUE(R->LFeaM->GetFeat(c.idf, f));
        const uint32_t k = f.MskK.M & 0xFF;
        EXPECT_EQ(k == 0 ? std::string() : R->LFeaM->PLS.at(k - 1).Name.Str(), c.styleName);
        EXPECT_TRUE(R->LFeaM->GotoName(AnsiToUtf8(f.Name.Str()))) << "found by its name";
    }
}

// Several own features are numbered one after another; a later one of a name already appended takes that
// feature, as the new catalogue's name lookup finds it.
TEST_F(ConvertTest, SeveralOwnFeaturesAreNumberedInTurnAndANameAppendedOnceIsFound) {
    // "Moje" occurs twice, as 3 and as 6, and the new file goes up to 7.
    const TBuf oldBody = CatalogueBodyOf({Feature(1, Fea_Line, "Hranice"), Feature(3, Fea_Line, "Moje"),
                                          Feature(4, Fea_Line, "Tvoje"), Feature(6, Fea_Line, "Moje")},
                                         3, 1);
    TBuf rec = Head(126, 1, 0, 0, EmptyLim, int32_t(oldBody.size()), 0x8000, 0);
    Append(rec, oldBody);
    R = TLyxRepos::Create(Write("several.QYD2", DrawingOf({rec})), omExcl);
    std::vector<int32_t> elements;
    for (const uint16_t idf : {3, 4, 6}) {
        auto a = Line({{0, 0}, {1, 0}});
        a->eh().IDF = idf;
        elements.push_back(R->AddObj(*a));
    }
    std::vector<uint16_t> table;
    EXPECT_EQ(R->ChangeLyxFeat(Write("several.bin", CatalogueBodyOf({Feature(1, Fea_Line, "Hranice"),
                                                                     Feature(7, Fea_Line, "Jiná")})),
                               table),
              3);
    // Entries for the old features 3 to 6: the first "Moje" takes 8, "Tvoje" 9, the unused number
    // 5 stays 0 and the second "Moje" takes 8 again.
    EXPECT_EQ(std::vector<uint16_t>(table.begin() + 2, table.begin() + 6),
              (std::vector<uint16_t>{8, 9, 0, 8}));
    EXPECT_EQ(+Read(elements[0]).eh().IDF, 8);
    EXPECT_EQ(+Read(elements[1]).eh().IDF, 9);
    EXPECT_EQ(+Read(elements[2]).eh().IDF, 8);
    // Two features of the file and two appended ones; the repeated name adds none.
    EXPECT_EQ(R->LFeaM->Count(), 4);
    ASSERT_TRUE(R->LFeaM->GotoName("Tvoje")) << "the appended features are found by name";
    EXPECT_EQ(R->LFeaM->aFeat().IDF, 9);
    TFeatureRec f;
    ASSERT_TRUE(R->LFeaM->GetFeat(8, f));
    EXPECT_EQ(AnsiToUtf8(f.Name.Str()), "Moje");
}

TEST_F(ConvertTest, ANewColourOfAFeatureAloneReachesTheElementsOfItsOldColour) {
    auto a = Line({{0, 0}, {1, 0}});
    a->eh().IDF = 1;
    a->dh().PenC = 1; // the feature's colour
    const int32_t own = R->AddObj(*a);
    a->dh().PenC = 9;
    const int32_t other = R->AddObj(*a);
    TFeatureRec recoloured = Feature(1, Fea_Line, "Hranice");
    recoloured.dh.PenC = 4;
    std::vector<uint16_t> table;
    // Counts the feature as changed although its number stays 1.
    EXPECT_EQ(R->ChangeLyxFeat(
                  Write("colour.bin", CatalogueBodyOf({recoloured, Feature(2, Fea_Line, "x_1")})), table),
              1);
    EXPECT_EQ(+Read(own).dh().PenC, 4);
    EXPECT_EQ(+Read(own).eh().IDF, 1);
    EXPECT_EQ(+Read(other).dh().PenC, 9) << "a colour of its own stays";
}

TEST_F(ConvertTest, ANewLevelOfAFeatureAloneReachesItsElements) {
    auto a = Line({{0, 0}, {1, 0}});
    a->eh().IDF = 1;
    const int32_t el = R->AddObj(*a);
    TFeatureRec moved = Feature(1, Fea_Line, "Hranice");
    // Derived from the level the element has now, so the new one differs from it whatever the
    // fixture stored.
    moved.Lvl = uint8_t(Read(el).eh().Lvl + 7);
    std::vector<uint16_t> table;
    EXPECT_EQ(R->ChangeLyxFeat(Write("level.bin", CatalogueBodyOf({moved, Feature(2, Fea_Line, "x_1")})), table), 1);
    EXPECT_EQ(+Read(el).eh().Lvl, +moved.Lvl);
}

TEST_F(ConvertTest, AMissingCatalogueFileChangesNothing) {
    std::vector<uint16_t> table;
    const int32_t count = R->Count();
    // Begins with the right mark, so the mark alone does not make a file acceptable; the other
    // name is never written. Both end in the same message.
    WriteBytes(Path("bad.bin"), "FEAT but not a catalogue");
    for (const char* name : {"none.bin", "bad.bin"})
        EXPECT_EQ(ErrorText([&] { R->ChangeLyxFeat(Path(name), table); }),
                  "Soubor " + Path(name) + " nelze otevřít!");
    EXPECT_EQ(R->Count(), count);
}
