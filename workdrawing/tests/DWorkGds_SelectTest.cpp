#include "workdrawing/tests/QydBuilder.h"

#include "display/DgData_SelDef.h"
#include "display/DgElem.h"
#include "store/DWorkObj.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Param.h"

namespace tarvo::test {
namespace {

// A new drawing with lines added to its store; the selection definition cleared.
class WorkGdsSelectTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        SelDefStartup();
        G = Open(Path("V.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice")}));
        Main->Messages.clear();
    }
    void TearDown() override {
        G.reset();
        Views.reset();
        SelDefStartup();
        WorkGdsTest::TearDown();
    }
    // A line of the points with the flag word; its element number.
    int32_t AddLine(const std::vector<TDPoint>& pts, uint16_t eflag = 0, uint8_t lvl = 10, uint16_t idf = 0) {
        TAbstractRepos& r = *G->Repos();
        TElemObj el(&r, Full(115));
        MakeLine(el, pts);
        el.eh().EFlag = eflag;
        el.SetLvlEl(lvl);
        el.SetIdfEl(idf);
        el.ComputeLimits();
        return r.AddObj(el);
    }
    TSelDefParam& Def() { return *SharedDefM(); }
    bool Selected(int32_t n) {
        TAbstractRepos& r = *G->Repos();
        if (r.wSt.ActObj)
            r.wSt.ActObj->Post();
        return r.GotoObj(r.i_St, n) && (r.i_St.ActObj->ElIdx.eStat & 0x2);
    }
    TObjSelect Pick(int32_t n) {
        TObjSelect o;
        o.Source = G->GdsHandle();
        o.Data.IDO4 = n;
        return o;
    }
    // A rectangular fence.
    std::unique_ptr<TGdsComplexElem> Fence(const TDPoint& a, const TDPoint& b) {
        auto f = std::make_unique<TGdsComplexElem>(0);
        f->InitElFence(fs_General);
        for (const TDPoint& p : {a, TDPoint{b.X, a.Y}, b, TDPoint{a.X, b.Y}})
            f->ED()->AddDVert(p, geo_Line);
        f->ED()->ClosePolyg();
        f->SetStat(f->Stat() | fs_Complete);
        f->ComputeRootLim();
        return f;
    }
    int32_t Count1345() {
        platform::MessageBus().processPendingMessages();
        int32_t n = 0;
        for (const auto& m : Main->Messages)
            n += m.Msg == 1345;
        return n;
    }

    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TTwoViews> Views;
};

TEST_F(WorkGdsSelectTest, SelectTogglesAndFilters) {
    const int32_t a = AddLine({{0, 0}, {10, 0}});
    EXPECT_TRUE(G->SetSelectionInd(a, elSwapSelect));
    EXPECT_TRUE(Selected(a));
    EXPECT_EQ(G->CountSelection(), 1);
    EXPECT_FALSE(G->SetSelectionInd(a, elSelect)) << "already selected";
    EXPECT_TRUE(G->SetSelectionInd(a, elSwapSelect));
    EXPECT_FALSE(Selected(a)) << "toggled twice";
    EXPECT_EQ(G->CountSelection(), 0);
    EXPECT_FALSE(G->SetSelectionInd(a + 100, elSelect)) << "no such element";
    EXPECT_FALSE(G->SelectObject(Pick(a + 100), elSelect));

    const int32_t vfk = AddLine({{0, 5}, {10, 5}}, EFlagVfk);
    const int32_t zrus = AddLine({{0, 6}, {10, 6}}, EFlagVfkZrus);
    const struct {
        const char* name;
        int32_t selStat;
        int32_t vfkElem;
        int32_t el;
        bool taken;
    } cases[] = {
        {"VFK elements only", 0, 1, vfk, true},
        {"VFK elements only, a drawn one", 0, 1, a, false},
        {"elements not from VFK", 0, 2, vfk, false},
        {"elements not from VFK, a drawn one", 0, 2, a, true},
        {"cancelled in VFK only", 0, 3, zrus, true},
        {"cancelled in VFK only, another", 0, 3, vfk, false},
        {"by types without the line type", 0x2000, 0, a, false},
        {"by levels, level 10 among them", 0x0002, 0, a, true},
    };
    TAbstractRepos& r = *G->Repos();
    for (const auto& c : cases) {
        Def().Clear();
        Def().SelStat = c.selStat;
        Def().VfkElem = c.vfkElem;
        ASSERT_TRUE(r.GotoObj_(r.i_St, c.el));
        EXPECT_EQ(G->SelDefPrijme(*r.i_St.ActObj), c.taken) << c.name;
    }
    Def().LvlM.reset(10);
    EXPECT_FALSE(G->SelDefPrijme(*r.i_St.ActObj)) << "by levels without level 10";
    Def().Clear();
    Def().SelStat = 0x2000;
    Def().TypM.set();
    ASSERT_TRUE(r.GotoObj_(r.i_St, a));
    r.i_St.ActObj->eh().Typ = 0x80 | 115;
    EXPECT_FALSE(G->SelDefPrijme(*r.i_St.ActObj)) << "a type of 128 or more never passes";
}

TEST_F(WorkGdsSelectTest, FenceTakesWhatReachesIntoItInOneBatch) {
    const int32_t in = AddLine({{1, 1}, {4, 4}});
    const int32_t across = AddLine({{4, 2}, {20, 2}});
    const int32_t out = AddLine({{30, 30}, {40, 40}});
    const int32_t hidden = AddLine({{2, 2}, {3, 3}}, 0x8000);
    Def().TypM.set(115);
    auto f = Fence({0, 0}, {5, 5});
    EXPECT_TRUE(G->FenceSelectObject(f.get(), elSelect));
    EXPECT_TRUE(Selected(in));
    EXPECT_TRUE(Selected(across));
    EXPECT_FALSE(Selected(out));
    EXPECT_FALSE(Selected(hidden)) << "an element not drawn never passes a fence";
    EXPECT_EQ(Count1345(), 1) << "one end-of-batch message";
    EXPECT_NEAR(G->LengthSelectObj(), std::sqrt(18.0) + 16, 1e-6);

    EXPECT_FALSE(G->FenceSelectObject(f.get(), elSelect)) << "nothing changed";
    EXPECT_TRUE(G->FenceSelectObject(nullptr, elUnSelect)) << "the whole drawing";
    EXPECT_EQ(G->CountSelection(), 0);

    Def().SelStat = 0x1000;
    EXPECT_FALSE(G->FenceSelectObject(nullptr, elSelect)) << "no element has a selected list point";
}

TEST_F(WorkGdsSelectTest, TheViewsVisibilityTakesWhatItsFeatureFilterShows) {
    const int32_t shown = AddLine({{0, 0}, {10, 0}}, 0, 10, 1);
    const int32_t bare = AddLine({{0, 5}, {10, 5}}, 0, 20);
    Views = std::make_unique<TTwoViews>(Broker);
    G->SetView(&Views->Black);
    G->SetDrawParam(0);
    ASSERT_NE(G->Vlvl(), nullptr);
    TGdsPolyParLvl2& lvl = *G->Vlvl();
    Def().TypM.set(115);
    Def().LvlM.reset(20);
    const struct {
        const char* name;
        int32_t typVyber;
        bool filter, featureShown;
        bool shownTaken, bareTaken;
    } cases[] = {
        {"the filter shows the feature", 1, true, true, true, false},
        {"the filter hides the feature", 1, true, false, false, false},
        {"no filter: everything the view draws", 1, false, false, true, true},
        {"this setting's levels", 0, true, false, true, false},
    };
    for (const auto& c : cases) {
        Def().TypVyber = c.typVyber;
        lvl.wBits.reset();
        if (c.filter) {
            lvl.wBits = G->Repos()->LFeaM->CreateFBits();
            lvl.wBits->SetBit(1, c.featureShown);
        }
        lvl.JeTopoF = c.filter;
        G->FenceSelectObject(nullptr, elSelect);
        EXPECT_EQ(Selected(shown), c.shownTaken) << c.name;
        EXPECT_EQ(Selected(bare), c.bareTaken) << c.name;
        G->ClearSelection();
    }
}

TEST_F(WorkGdsSelectTest, DeletingTheSelectionAsksFirst) {
    const int32_t a = AddLine({{0, 0}, {10, 0}});
    const int32_t b = AddLine({{0, 5}, {10, 5}});
    EXPECT_EQ(G->DeleteSelection(), 0);
    EXPECT_TRUE(Dialogs.Asked.empty()) << "nothing selected: nothing asked";

    G->SetSelectionInd(a, elSelect);
    Dialogs.Answers = {TDlgAnswer::No};
    EXPECT_EQ(G->DeleteSelection(), 0);
    ASSERT_EQ(Dialogs.Asked.size(), 1u);
    EXPECT_EQ(Dialogs.Asked[0], "Dotaz: Zrušit vybrané objekty ?");

    Main->Messages.clear();
    Dialogs.Answers = {TDlgAnswer::Yes};
    EXPECT_EQ(G->DeleteSelection(), 1);
    EXPECT_FALSE(G->Repos()->GotoObj_(G->Repos()->i_St, a));
    EXPECT_TRUE(G->Repos()->GotoObj_(G->Repos()->i_St, b));
    platform::MessageBus().processPendingMessages();
    bool redrawn = false;
    for (const auto& m : Main->Messages)
        redrawn = redrawn || m.Msg == GDM_REDRAWALL;
    EXPECT_TRUE(redrawn);

    Disp().ShellSettings.English = true;
    G->SetSelectionInd(b, elSelect);
    Dialogs.Answers = {TDlgAnswer::No};
    G->DeleteSelection();
    Disp().ShellSettings.English = false;
    EXPECT_EQ(Dialogs.Asked.back(), "Confirmation: Delete all selected ?");
}

TEST_F(WorkGdsSelectTest, ClearingTheCancelledMarkAsksTwice) {
    const int32_t a = AddLine({{0, 0}, {10, 0}}, EFlagVfk | EFlagVfkZrus);
    EXPECT_EQ(G->UnDeleteVfkSelection(), 0);
    G->SetSelectionInd(a, elSelect);
    Dialogs.Answers = {TDlgAnswer::Yes, TDlgAnswer::No};
    EXPECT_EQ(G->UnDeleteVfkSelection(), 0);
    EXPECT_EQ(Dialogs.Asked.size(), 2u);
    ASSERT_TRUE(G->Repos()->GotoObj_(G->Repos()->i_St, a));
    EXPECT_TRUE(G->Repos()->i_St.ActObj->ElZrusVFK()) << "Yes then No changes nothing";
}

} // namespace
} // namespace tarvo::test
