// The area finder on small drawings built in code: two closed areas side by side, parcel centroids and
// soil-valuation texts, and a database link whose search window knows some areas.
#include "cadastre/area/PomPloska.h"

#include "workdrawing/tests/QydBuilder.h"

#include "display/DgData_DbList.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Atr.h"

namespace tarvo::test {
namespace {

// The search window of the drawing's link: the database areas by parcel number.
struct TAreaWindow : TGdsDbForm {
    void Show() override {}
    void Hide() override {}
    void RemoveFromOwner() override {}
    void Free() override {}
    int32_t GetDbArea(const TCentrIndex2* pc) override {
        // Integer division drops the last four decimal digits of the packed number, so Areas is
        // keyed by the parcel number alone: 50000 to 59999 all give 5.
        const auto it = Areas.find(TParCisVfk0Of(pc));
        // A parcel without an entry answers 0, the same as one stored with area 0.
        return it == Areas.end() ? 0 : it->second;
    }
    static int32_t TParCisVfk0Of(const TCentrIndex2* pc) { return pc->ccN.ParPodDil / 10000; }
    std::map<int32_t, int32_t> Areas; // parcel number → m2
};

struct TAreaLink : TGdsDbLink {
    // Link number 2 with database type 3, the pair NewAdoEnLink uses too. The window is only
    // borrowed: the link keeps its address, so it has to live longer than the link.
    TAreaLink(TGDSource* g, TAreaWindow& w) : TGdsDbLink(g, 2, 3) {
        FDbSearch = &w;
        ExtDbSearch = true;
    }
    void SetEntNum(int32_t) override {}
};

// A: the quadrilateral (0,0) (10,0) (10,10) (0,8); B: the square right of it.
const std::vector<TDPoint> OutlineA = {{0, 0}, {10, 0}, {10, 10}, {0, 8}};

class PomPloskaTest : public WorkGdsDrawingTest {
protected:
    // Each test calls this first, since the drawing and the finder exist only afterwards. With
    // bpej false the drawing has no soil-valuation feature at all, which is a different case from
    // having the feature but no texts.
    void Open(bool bpej) {
        std::vector<TFeatureRec> feats = {Feature(1, 2, "Hranice")};
        if (bpej)
            feats.push_back(Feature(2, 4, "Kód BPEJ"));
        OpenNew(bpej ? "P.QYD" : "N.QYD", feats);
        // The outline goes in as four separate lines, so the finder has to join them into one
        // boundary. The modulo closes the ring: for i = 3 the line runs from (0,8) back to (0,0).
        for (size_t i = 0; i < OutlineA.size(); ++i)
            AddLine({OutlineA[i], OutlineA[(i + 1) % OutlineA.size()]});
        // Only three sides of B are drawn. Its left side is A's line from (10,0) to (10,10), so
        // that one line bounds both areas.
        AddLine({{10, 0}, {20, 0}, {20, 10}, {10, 10}});
        Finder = std::make_unique<TPomPloska>(*G);
        Finder->StartPlosky();
    }
    void TearDown() override {
        Finder.reset(); // it holds the drawing
        WorkGdsDrawingTest::TearDown();
    }
    void AddLine(const std::vector<TDPoint>& pts) {
        TElemObj el(&R(), Full(115));
        MakeLine(el, pts);
        el.SetLvlEl(10);
        el.SetIdfEl(1);
        // The limits follow from the points, so they are computed after the last change and before
        // the element is added to the drawing.
        el.ComputeLimits();
        R().AddObj(el);
    }
    void AddCentroid(int32_t pc, TDPoint at) {
        TBuf b = Head(122, 3, 1, 0, EmptyLim, 44, 0x0800, 0, 7);
        b.resize(40 + 44);
        auto c = TElemObj::CreateFromPel(&R(), b);
        c->SetXYD(at);
        c->SetNParCisVfk(MakeParCisVfkA(0, 693936, 0, 0, 0, 0, pc, 2));
        c->ComputeLimits();
        R().AddObj(*c);
    }
    void AddText(const std::string& text, TDPoint at) {
        TElemObj el(&R(), Full(17));
        el.LoadFromPel(TextRecordABC());
        el.SetElTxt(text);
        // Identifier 2 ties the text to the feature "Kód BPEJ" that Open adds; the boundary lines
        // carry 1, the identifier of "Hranice".
        el.SetIdfEl(2);
        el.SetXYD(at);
        el.ComputeLimits();
        R().AddObj(el);
    }
    // BodPlosky at the point with a left press; its answer and the area.
    int32_t Click(TDPoint p, int32_t cisl, double& plocha) {
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evShift = {platform::ssLeft};
        e.evP = p;
        bool jePol = false;
        double plochaPol = 0;
        return Finder->BodPlosky(e, false, jePol, plochaPol, plocha, cisl);
    }
    TAreaWindow W; // outlives the drawing and its link
    std::unique_ptr<TPomPloska> Finder;
};

// The centroid lies inside A, so an empty result shows that the labels depend on the area clicked
// and not on what the drawing holds.
TEST_F(PomPloskaTest, AClickOutsideFindsNothing) {
    Open(true);
    AddCentroid(5, {3, 3});
    double plocha = -1;
    EXPECT_EQ(Click({30, 30}, 1, plocha), 0);
    EXPECT_TRUE(Finder->mec.empty());
    EXPECT_EQ(Finder->Count1, 0);
    EXPECT_TRUE(Finder->SetComboAreaPC(false).Items.empty());
}

TEST_F(PomPloskaTest, TwoCentroidsOfOneParcelAreOneEntryWithTheAreaOfThePolygon) {
    Open(true);
    AddCentroid(5, {3, 3});
    AddCentroid(5, {6, 6});
    AddCentroid(7, {15, 5}); // in the other area
    double plocha = 0;
    ASSERT_EQ(Click({5, 4}, 1, plocha), 1);
    double shoelace = 0;
    // Shoelace sum over the ring: the four terms are 0, 100, 80 and 0, together 180, so A measures
    // 90.
    for (size_t i = 0; i < OutlineA.size(); ++i) {
        const TDPoint& a = OutlineA[i];
        const TDPoint& b = OutlineA[(i + 1) % OutlineA.size()];
        shoelace += a.X * b.Y - b.X * a.Y;
    }
    EXPECT_NEAR(plocha, std::abs(shoelace) / 2, 1e-6);
    EXPECT_DOUBLE_EQ(Finder->Plocha(), plocha);
    // The centroid of parcel 7 lies in B and is left out. Both centroids of parcel 5 stay in the
    // list, the later one marked as a duplicate, and Count1 leaves the duplicate out.
    ASSERT_EQ(Finder->mec.size(), 2u);
    EXPECT_FALSE(Finder->mec[0].jeDupl);
    EXPECT_TRUE(Finder->mec[1].jeDupl);
    EXPECT_EQ(Finder->Count1, 1);
    const TComboAreaPC combo = Finder->SetComboAreaPC(false);
    ASSERT_EQ(combo.Items.size(), 1u);
    // The second value of an entry is the index of its item in mec, here the first of the two
    // centroids.
    EXPECT_EQ(combo.Items[0].second, 0);
    EXPECT_EQ(combo.ItemIndex, 0);
    EXPECT_FALSE(combo.DropDownList);
    EXPECT_TRUE(Finder->SetComboAreaPC(true).Items.empty()) << "asked to stay empty";
}

TEST_F(PomPloskaTest, TheDatabaseAreaIsAddedOnlyWhenAboveZero) {
    Open(true);
    // Parcel 7 is known to the window but with area 0, so its entry must read like that of a
    // parcel the window does not know.
    W.Areas = {{5, 250}, {7, 0}};
    G->SetDbLink(std::make_shared<TAreaLink>(G.get(), W));
    AddCentroid(5, {3, 3});
    AddCentroid(7, {15, 5});
    double plocha = 0;
    ASSERT_EQ(Click({5, 4}, 1, plocha), 1);
    ASSERT_EQ(Finder->mec.size(), 1u);
    EXPECT_EQ(Finder->mec[0].PlDb, 250);
    const std::string five = NParCisToStr(Finder->mec[0].ci.ccN);
    EXPECT_EQ(Finder->SetComboAreaPC(false).Items[0].first, five + " (250 m2)");
    ASSERT_EQ(Click({15, 5}, 1, plocha), 1);
    ASSERT_EQ(Finder->mec.size(), 1u);
    EXPECT_EQ(Finder->SetComboAreaPC(false).Items[0].first, NParCisToStr(Finder->mec[0].ci.ccN));
}

TEST_F(PomPloskaTest, SoilValuationCodesAreTheTextsOfTheirFeatureInsideTheArea) {
    Open(true);
    AddText("53201", {15, 5});
    // A text of blanks lies inside B as well; the size of 1 below shows that it is skipped.
    AddText("  ", {16, 5});
    AddText("53811", {5, 4}); // in the other area
    double plocha = 0;
    ASSERT_EQ(Click({14, 3}, 2, plocha), 1);
    ASSERT_EQ(Finder->mec.size(), 1u);
    EXPECT_EQ(Finder->mec[0].Caption31, "53201");
    // The item keeps the position of its text, (15,5), and not the clicked point (14,3).
    EXPECT_EQ(Finder->mec[0].cp, (TDPoint{15, 5}));
    EXPECT_NEAR(plocha, 100, 1e-6);
}

TEST_F(PomPloskaTest, WithoutTheFeatureTheValuationListingIsEmptyButTheAreaIsFound) {
    Open(false);
    double plocha = 0;
    // The answer tells whether an area was found, not whether anything was listed in it: B is
    // still 10 × 10 = 100.
    ASSERT_EQ(Click({14, 3}, 2, plocha), 1);
    EXPECT_NEAR(plocha, 100, 1e-6);
    EXPECT_TRUE(Finder->mec.empty());
}

TEST_F(PomPloskaTest, CancelEndsThePickingAndAMoveAsksForAPoint) {
    Open(true);
    TEventRec e;
    // A move picks nothing and answers 0, but it writes the prompt. The finish event answers -1
    // and has to clear that prompt again.
    e.ev = GDM_MOUSEMOVE;
    bool jePol = false;
    double a = 0, b = 0;
    EXPECT_EQ(Finder->BodPlosky(e, false, jePol, a, b, 1), 0);
    EXPECT_EQ(Pom->Status.back(), " Klikněte uvnitř plochy nebo Storno");
    e.ev = GDM_FINISH;
    EXPECT_EQ(Finder->BodPlosky(e, false, jePol, a, b, 1), -1);
    EXPECT_EQ(Pom->Status.back(), "");
}

} // namespace
} // namespace tarvo::test
