/*
 * Feeds clicks, keys and messages to the running line tool and checks when a line is refused,
 * dropped, stored or carried on. The line under edit ends in a vertex that follows the pointer, so
 * n accepted clicks give n + 1 vertices, and the count falls to 0 when the line is stored or
 * abandoned. Answers to questions are queued before the step that asks, and the texts shown are
 * recorded. What the user would have set by hand, such as direction locks or the active feature,
 * is written straight into the shared state before the next event.
 */
#include "ToolFixture.h"

#include "pointlists/SezXYZ0.h" // bsPole, bsBudoucnost
#include "shell/ShellMessages.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds_Msg.h"

#include <QCheckBox>
#include <QComboBox>

#include <numbers>

namespace tarvo::test {
namespace {

using platform::MessageBus;

class VlozLineInputTest : public ToolTest {
protected:
    // The line command running on a drawing of the catalogue (by default its one line feature).
    TFVlozLine& Started(bool catalogue = true, const std::vector<TFeatureRec>& feats = {}) {
        Start(catalogue, feats);
        Run(TCmd::fnLyxPline);
        return *Tool();
    }
    std::string Status() const { return MainPom().MujHint(); }
};

TEST_F(VlozLineInputTest, RefusedPointsStartNoLine) {
    TFVlozLine& w = Started();
    TAbstractRepos& r = *Q->Repos();
    // The bit belongs to the active feature and turns the point test on for it. PisCaption follows
    // each change of the bit, so that the tool works with the new setting.
    r.BLineTets.SetBit(r.ActFeat->EIDF(), true);
    w.PisCaption();
    DirectClick({10, 10}, {}, bsPole);
    EXPECT_EQ(Status(), "Bod bodového pole !!");
    EXPECT_EQ(Vertices(), 0);
    DirectClick({10, 10}, {}, bsBudoucnost);
    EXPECT_EQ(Status(), "Nepovolený bod z budoucnosti !!");
    EXPECT_EQ(Vertices(), 0);

    r.BLineTets.SetBit(r.ActFeat->EIDF(), false);
    w.PisCaption();
    r.FBodyBudoucnost = true;
    // The point carries both marks, so it passes only because both hurdles are gone: the cleared
    // bit for the one and FBodyBudoucnost for the other.
    DirectClick({10, 10}, {}, bsPole | bsBudoucnost);
    EXPECT_EQ(Vertices(), 2) << "an untested feature takes control points, the store future ones";
}

TEST_F(VlozLineInputTest, EndingsOfAShortLine) {
    Started();
    // One way to end the line, and how many lines it should add to the store.
    struct Case {
        const char* name;
        std::function<void()> end;
        size_t stored;
    };
    const Case cases[] = {
        {"1132 on the first point", [&] { DirectFed(GDM_FINISH); }, 0},
        {"Q below three vertices", [&] { DirectKey('Q'); }, 0},
        {"Y with two vertices", [&] { DirectKey('Y'); }, 0},
        {"1360 on one real segment", [&] { DirectFed(GDM_ACCEPT); }, 1},
    };
    size_t stored = 0;
    for (const Case& c : cases) {
        // Each case starts alike: one clicked vertex and the pointer's, two in all. An ending that
        // left input behind would make the count wrong for the next case.
        DirectClick({10, 10});
        Direct(GDM_MOUSEMOVE, {20, 10});
        ASSERT_EQ(Vertices(), 2) << c.name;
        c.end();
        EXPECT_EQ(Vertices(), 0) << c.name;
        EXPECT_EQ(MainPom().aC.Stat, 0) << c.name;
        stored += c.stored;
        EXPECT_EQ(Dialogs.Shown.size(), 0u) << c.name << " asks nothing";
    }
    const auto lines = StoredLines();
    // The store is counted once, after all the cases, against the sum of their expected lines,
    // which is 1. The ASSERT also keeps lines[0] from being read when nothing was stored.
    ASSERT_EQ(lines.size(), stored);
    EXPECT_EQ(lines[0].size(), 2u);
}

TEST_F(VlozLineInputTest, QAsksBeforeItAbandonsALongerLine) {
    Started();
    for (const TDPoint& p : {TDPoint{10, 10}, TDPoint{20, 10}})
        DirectClick(p);
    // Answers are used in order: the first Q gets Cancel, the second OK. Two clicks make three
    // vertices, the count from which Q asks; with two it drops the line silently, as the test
    // above shows.
    Dialogs.Answers = {mrCancel, mrOk};
    DirectKey('Q');
    EXPECT_EQ(Vertices(), 3) << "Cancel keeps the line";
    DirectKey('Q');
    EXPECT_EQ(Vertices(), 0);
    EXPECT_EQ(Dialogs.Shown, (std::vector<std::string>{"Přerušit ?", "Přerušit ?"}));
    EXPECT_TRUE(StoredLines().empty());
}

// Under the direction lock a click off the locked direction is pulled onto it, unless Ctrl is held.
TEST_F(VlozLineInputTest, ACtrlClickTakesThePointerWithoutTheFixes) {
    Started(false);
    // An angle of 45 degrees points the same way whether it is measured from the X or the Y axis,
    // so the test does not depend on that convention.
    MainPom().SetFix_Smer(std::numbers::pi / 4);
    MainPom().SetFixEdLineStat(0x01);
    DirectClick({0, 0});
    DirectClick({10, 3}, {platform::ssCtrl});
    DirectClick({20, 9});
    const TElemObj& ed = *Q->Repos()->EdObj;
    EXPECT_EQ(ed.GetXY(1).X, 10);
    EXPECT_EQ(ed.GetXY(1).Y, 3) << "Ctrl: the pointer as it is";
    // From (10, 3) the nearest point on the 45 degree line is (18, 11), about 2.8 from the click.
    // Only more than 0.1 is asked, which leaves open how the tool moves the point.
    EXPECT_GT(DistDP(ed.GetXY(2), {20, 9}), 0.1) << "without Ctrl the lock moves the point";
}

TEST_F(VlozLineInputTest, TheAutomaticFixLocksTheDirectionOfTheLastSegment) {
    TFVlozLine& w = Started(false);
    for (const TDPoint& p : {TDPoint{0, 0}, TDPoint{10, 0}, TDPoint{10, 10}})
        DirectClick(p);
    MainPom().SetFixEdLineStat(0x02);
    // Messages left over from the first three clicks are delivered before the listener exists, so
    // it counts only what the next click causes.
    Drain();
    std::vector<double> sent;
    const platform::TReceiverId form = MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_FIXSMER)
            if (const auto* d = std::any_cast<double*>(&m.LParam))
                sent.push_back(**d);
    });
    DirectClick({20, 10});
    // Removed before the checks, since a failing ASSERT leaves the test at once and the listener
    // would go on pointing to the destroyed vector.
    MessageBus().Unregister(form);
    // The fourth click makes five vertices with the pointer's. Three before the end is index 2,
    // (10, 10), and the segment runs from there to the click at (20, 10).
    const double along = AzimuthDP({10, 10}, {20, 10});
    EXPECT_NEAR(Broker().Fix_Smer, along, 1e-9) << "from the vertex three before the end";
    // Bit 0x02, the automatic fix, stays set, and the click adds 0x01, the lock itself.
    EXPECT_EQ(MainPom().FixEdLineStat() & 0x03, 0x03) << "the lock is on";
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0], along, 1e-9);
    EXPECT_TRUE(w.ChBoxSm->autoFillBackground());
    EXPECT_EQ(w.ChBoxSm->palette().color(QPalette::Window), QColor(Qt::red)) << "S is red";
}

// An outline that misses its start by 1.5 m: C offers the closing choice as the main window's nested
// input, and a click half-way along the gap closes the line with both ends moved to the middle.
TEST_F(VlozLineInputTest, TheClosingChoiceClosesByTheVariantPicked) {
    Started(false);
    Q->Ortog_VyberClose = true;
    Q->Ortog_maxedVyberClose = 2;
    // The outline starts at X = 40 and its last click is at X = 41.5; that difference is the gap
    // to be closed.
    for (const TDPoint& p : {TDPoint{40, 0}, TDPoint{50, 0}, TDPoint{50, 8}, TDPoint{41.5, 8}})
        Click(p);
    At(GDM_MOUSEMOVE, {40, 4});
    ASSERT_EQ(Vertices(), 5);
    MainPom().SetFixEdLineStat(0x01);
    Fed(GDM_KEYDOWN, 'C');
    ASSERT_TRUE(MainPom().HasVnorena_Fn()) << "the choice waits for a click";
    EXPECT_TRUE(Broker().KrStat.Contains(kr_LzeUzavrit2));
    // This click answers the nested choice and does not become a vertex of the line.
    Click({40.2, 4});
    EXPECT_FALSE(MainPom().HasVnorena_Fn());
    EXPECT_EQ(Vertices(), 0) << "closed and stored";
    const auto lines = StoredLines();
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<TDPoint>& l = lines[0];
    ASSERT_GE(l.size(), 5u);
    // Half-way between 40 and 41.5 is 40.75, so both ends move by 0.75 instead of one end taking
    // the whole gap.
    EXPECT_NEAR(l.front().X, 40.75, 1e-6);
    EXPECT_NEAR(l.front().Y, 0, 1e-6);
    EXPECT_NEAR(DistDP(l.front(), l.back()), 0, 1e-6) << "it ends on its start";
}

TEST_F(VlozLineInputTest, AnArcLeftWithTwoPointsIsStoredOnlyWhenTheUserAgrees) {
    TFVlozLine& w = Started();
    w.CbxGeom->setCurrentIndex(1);
    DirectClick({0, 0});
    Dialogs.Answers = {mrNo};
    Direct(GDM_MOUSEMOVE, {10, 5});
    // The flag is set by hand after the move and right before the press, because the drawing holds
    // no other line that the point could lie on. The second press needs it set again.
    Q->JeEndLine = true; // the point lies on a line of the same feature
    Direct(GDM_MOUSEDOWN, {10, 5});
    EXPECT_EQ(Vertices(), 3) << "No: the line stays open with the new vertex";
    EXPECT_EQ(Dialogs.Shown.back(), "Poslední oblouk má pouze 2 body !\rChcete ho uložit jako úsečku ?");
    // (20, 0) is the third point of the arc that runs from (0, 0) through (10, 5). The arc is then
    // complete, so the line is stored with no question.
    Direct(GDM_MOUSEMOVE, {20, 0});
    Q->JeEndLine = true;
    Direct(GDM_MOUSEDOWN, {20, 0});
    EXPECT_EQ(Vertices(), 0) << "an even run agrees without a question";
    ASSERT_EQ(StoredLines().size(), 1u);
}

TEST_F(VlozLineInputTest, AnotherFeatureStoresTheLineAndGoesOnFromItsLastVertex) {
    Started(true, {Feature(1, Fea_Line, "Hranice"), Feature(2, Fea_Line, "Plot")});
    TAbstractRepos& r = *Q->Repos();
    TFeatureRec plot;
    ASSERT_TRUE(r.LFeaM->GetFeat(2, plot));
    TFeatureRec hranice;
    ASSERT_TRUE(r.LFeaM->GetFeat(1, hranice));
    r.ActFeat->SetActFea(hranice);
    DirectClick({0, 0});
    Direct(GDM_MOUSEMOVE, {5, 0});
    // GDM_FEATCHANGE names no feature, so the store's active feature has to be switched before the
    // message is sent.
    r.ActFeat->SetActFea(plot);
    DirectFed(GDM_FEATCHANGE);
    EXPECT_EQ(r.EdObj->IdfEl(), 2) << "two vertices take the feature in place";

    // Switched back first, so that the line grows as the first feature and the next change meets
    // three clicked points instead of one.
    r.ActFeat->SetActFea(hranice);
    DirectFed(GDM_FEATCHANGE);
    DirectClick({10, 0});
    DirectClick({10, 10});
    r.ActFeat->SetActFea(plot);
    DirectFed(GDM_FEATCHANGE);
    // The old line is stored with its three clicked points, and the new one starts at (10, 10)
    // with the pointer's vertex after it, so the input goes on without a break.
    ASSERT_EQ(Vertices(), 2) << "a new line from the last vertex";
    EXPECT_EQ(r.EdObj->IdfEl(), 2);
    EXPECT_EQ(r.EdObj->GetXY(0).X, 10);
    EXPECT_EQ(r.EdObj->GetXY(0).Y, 10);
    EXPECT_EQ(MainPom().aC.Stat, 1);
    const auto lines = StoredLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 3u);
}

} // namespace
} // namespace tarvo::test
