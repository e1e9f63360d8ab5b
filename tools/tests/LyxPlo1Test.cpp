/*
 * Checks the area-measuring window TFLyxPlo1, along with the caption texts and the list box beside
 * it. The window tests put four separate lines into the drawing, so an area has to be found from
 * sides that merely meet at their corners. A measurement comes from a click inside the sides or
 * from points taken one by one round them; either way aC.Stat goes to 10 and the caption shows the
 * area. From there the tests follow the uses of the result: storing the perimeter, writing the
 * protocol, or sending the area to a master window.
 */
#include "ToolFixture.h"

#include "cadastre/area/PomPloska.h"
#include "store/DWorkObj_Hooks.h"
#include "tools/LyxPlo1.h"
#include "tools/VLBox.h"

#include <QListWidget>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>

namespace tarvo::test {
namespace {

using platform::MessageBus;

TEST(LyxPlo1Caption, RoundsAreasAndShowsLimitsAndHoles) {
    const auto kk = [](int8_t ko) {
        TKK2Rec k;
        k.K_O = ko;
        return k;
    };
    const auto plain = [](double pl) {
        TPlochaTitulek t;
        t.Plocha = pl;
        return t;
    };
    const auto edited = [&](double pl, int8_t ko, int32_t holes = 0) {
        TPlochaTitulek t;
        t.Plocha = pl;
        t.Edituje = true;
        t.MaxKK = kk(ko);
        t.StaraData = true;
        t.Otvory = holes;
        return TitulekPlochy(t);
    };
    // Areas are rounded to two decimals and keep their sign. Holes are appended only when there
    // are some, with the Czech plural: 1 otvor, 2 otvory, 5 otvorů. The limit for code 3 is 2 m2
    // at an area of 10 as at 5000.
    const struct {
        std::string caption, expect;
    } cases[] = {
        {TitulekPlochy(plain(1234.567)), "Plocha=1234.57 m2) kv=0"},
        {TitulekPlochy(plain(-3.456)), "Plocha=-3.46 m2) kv=0"},
        {edited(5000, 3), "Plocha=5000.00 m2  [KK.max=3 O14.9=2 m2] kv=0"},
        {edited(100, 8), "Plocha=100.00 m2  [KK.max=8 O14.9=40 m2] kv=0"},
        {edited(400, 4), "Plocha=400.00 m2  [KK.max=4 O14.9=12 m2] kv=0"},
        {edited(10, 3, 1), "Plocha=10.00 m2  [KK.max=3 O14.9=2 m2] kv=0  1 otvor"},
        {edited(10, 3, 2), "Plocha=10.00 m2  [KK.max=3 O14.9=2 m2] kv=0  2 otvory"},
        {edited(10, 3, 5), "Plocha=10.00 m2  [KK.max=3 O14.9=2 m2] kv=0  5 otvorů"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.caption, c.expect);
    // MaxKK stays at 8, yet with PlochaPol set the caption gives AreaPol and code 3. Once the flag
    // is cleared, Plocha and the code from MaxKK are shown, and with them the limit of 40 m2.
    TPlochaTitulek pol;
    pol.Plocha = 99;
    pol.Edituje = true;
    pol.MaxKK = kk(8);
    pol.PlochaPol = true;
    pol.AreaPol = 120.45;
    pol.Kv2 = true;
    EXPECT_EQ(TitulekPlochy(pol), "Plocha.pol =120.45 m2  [KK.max=3 O14.9=2 m2] kv=2");
    pol.PlochaPol = false;
    EXPECT_EQ(TitulekPlochy(pol), "Plocha.obr=99.00 m2  [KK.max=8 O14.9=40 m2] kv=2");
}

TEST(LyxPlo1Caption, ParcelNumbersCarryTheirPart) {
    TCentrIndex2 ci;
    ci.ccN.KuZdpSk = 693936 * 100 + 2 * 10;
    // Three numbers are packed into one: the root times 10000, the middle number times 10, and a
    // last digit. 125/10/2 is thus 1250102. A middle number of 0 keeps both slashes, or the 2
    // would read as the middle one.
    ci.ccN.ParPodDil = 125 * 10000 + 10 * 10 + 2;
    EXPECT_EQ(TextParcely(ci), "125/10/2");
    ci.ccN.ParPodDil = 125 * 10000 + 2;
    EXPECT_EQ(TextParcely(ci), "125//2");
    ci.ccN.ParPodDil = 125 * 10000;
    EXPECT_EQ(TextParcely(ci), "125");
    // The number is padded to twelve characters so that the coordinates line up; these are rounded
    // to one decimal, 20.06 to 20.1. An area of 0 is left out.
    EXPECT_EQ(RadekVyberu("125//2", {10.04, 20.06}, 412), "125//2      10.0 20.1 412 m2");
    EXPECT_EQ(RadekVyberu("125", {1, 2}, 0), "125         1.0 2.0");
}

// The label chooser: at most eight lines high, the first line under the header selected, a fixed-pitch font.
TEST(VLBox, ShowsAtMostEightLinesWithTheFirstSelected) {
    const auto item = [](int32_t i) { return "item " + std::to_string(i); };
    // The header takes a line of its own, so 12 items give 13 lines and item 0 stands at index 1.
    // An empty header adds no line, which leaves index 0 for the first item.
    TFVLBox many("Vyberte číslo objektu", 12, item);
    TFVLBox few("", 2, item);
    EXPECT_EQ(many.List->count(), 13);
    EXPECT_EQ(many.List->currentRow(), 1);
    EXPECT_EQ(few.List->currentRow(), 0);
    EXPECT_TRUE(QFontInfo(many.List->font()).fixedPitch());
    const int line = QFontMetrics(many.List->font()).height();
    EXPECT_EQ(many.height(), 8 * line + 10);
    EXPECT_EQ(few.height(), 2 * line + 10);
    EXPECT_TRUE(many.windowFlags() & Qt::FramelessWindowHint);
}

// A drawing of the tools' fixture with a closed square of lines at 15..25 × 0..10 beside its diagonal, and
// the area chooser answering OK.
class LyxPlo1Test : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        // The lambda captures the fixture, so TearDown has to remove it from the ports again.
        // Answer is read when the question comes, which lets a test refuse once and accept the
        // next time.
        ReposPorts().VybFeat = [this](TFeatureQYD&, TDefTopoRec&, TFeatChooserAnswer&) {
            ++Asked;
            return Answer;
        };
    }
    void TearDown() override {
        ReposPorts().VybFeat = nullptr;
        ToolTest::TearDown();
    }
    void Square(double w = 10) {
        TAbstractRepos& r = *Q->Repos();
        const TDPoint c[4] = {{15, 0}, {15 + w, 0}, {15 + w, 10}, {15, 10}};
        for (int i = 0; i < 4; ++i) {
            TElemObj el(&r, ToTypElem(r.TypVykr(), 121));
            el.AddDPoint(c[i], 0);
            // Modulo 4 leads the last side back to the first corner, from (15, 10) to (15, 0).
            // Each side is an element of two points; nothing but equal coordinates joins it to its
            // neighbours.
            el.AddDPoint(c[(i + 1) % 4], 1);
            el.SetLvlEl(10);
            el.eh().IDF = 1;
            el.dh().PenC = 3; // drawn: the drawing leaves lines of colour 0 out
            el.ComputeLimits();
            r.AddObj(el);
        }
    }
    TFLyxPlo1* Win() const { return ToolTest::Win<TFLyxPlo1>(TWinClass::TFLyxPlo1); }
    TCmdEventWindow* Target() const override { return Win(); }
    TFLyxPlo1& Started() {
        Start(true);
        Square();
        Run(TCmd::fnLyxMerPloch);
        EXPECT_NE(Win(), nullptr);
        return *Win();
    }
    std::string Caption() const { return Win()->windowTitle().toStdString(); }
    int32_t Asked = 0;
    bool Answer = true;
};

// The road: command 99 opens the window on the drawing, a click inside the square through the broker finds
// it, the next paint highlights it, and its perimeter is inserted and kept in the file.
TEST_F(LyxPlo1Test, AClickInsideASquareMeasuresItAndItsPerimeterIsStored) {
    TFLyxPlo1& w = Started();
    EXPECT_TRUE(w.Showing());
    EXPECT_EQ(w.HelpContext(), 741);
    EXPECT_EQ(Asked, 1) << "the area types are asked for first";
    ASSERT_NE(Q->PomPloska, nullptr);
    // Taken before the click, so that later differences come from the highlighting.
    const QImage before = Painted();
    Click({20, 5});
    EXPECT_NE(Caption().find("=100.00 m2"), std::string::npos) << Caption();
    const QImage after = Painted();
    for (const TDPoint& p : {TDPoint{20, 0}, TDPoint{25, 5}, TDPoint{20, 10}, TDPoint{15, 5}}) {
        const platform::TPoint c = Canvas(p);
        EXPECT_NE(after.pixel(c.X, c.Y), before.pixel(c.X, c.Y))
            << "the outline highlighted at " << p.X << "," << p.Y;
    }
    const platform::TPoint inside = Canvas({20, 5});
    EXPECT_EQ(after.pixel(inside.X, inside.Y), before.pixel(inside.X, inside.Y)) << "not filled";
    EXPECT_EQ(MainPom().aC.Stat, 10);
    EXPECT_EQ(w.Lst1->rowCount(), Vertices());
    EXPECT_TRUE(w.OkBtn->isEnabled());
    ASSERT_NE(Q->Repos()->EdObj, nullptr);
    EXPECT_EQ(Q->Repos()->EdObj->ColEl(), WorkGdsCtx().BarvaPlochy) << "shown in the area colour";

    // VyberFeature picks feature 1, which the question then names Hranice; Dotaz records that
    // question and answers yes.
    w.VyberFeature = [](uint16_t) -> uint16_t { return 1; };
    std::string asked;
    w.Dotaz = [&](const std::string& t) {
        asked = t;
        return true;
    };
    w.BtnObvod->click();
    EXPECT_EQ(asked, "Vložit do výkresu obvod plochy jako:\nHranice\n() ?");
    EXPECT_FALSE(w.BtnObvod->isEnabled());
    w.close();
    Drain();
    std::vector<std::vector<TDPoint>> outlines;
    ForStored(ElemTypes({115, 121}), [&](const TElemObj& el) {
        // A side has two points, the perimeter at least four, so the count tells them apart.
        if (el.nVertex() >= 4) {
            std::vector<TDPoint> v;
            for (int32_t i = 0; i < el.nVertex(); ++i)
                v.push_back(el.GetXY(i));
            outlines.push_back(v);
        }
    });
    ASSERT_EQ(outlines.size(), 1u) << "the perimeter, beside the four sides";
    EXPECT_EQ(outlines[0].front(), outlines[0].back());
    double minX = 1e9, maxX = -1e9;
    for (const TDPoint& p : outlines[0]) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
    }
    EXPECT_NEAR(minX, 15, 0.01);
    EXPECT_NEAR(maxX, 25, 0.01);
}

TEST_F(LyxPlo1Test, RefusedAreaTypesCloseTheWindowAndOutsideClicksFindNothing) {
    Answer = false;
    Started();
    EXPECT_FALSE(Win()->Showing()) << "cancelled: the window closes itself";
    Answer = true;
    Run(TCmd::fnLyxMerPloch);
    ASSERT_TRUE(Win()->Showing());
    // Left of and below the square, which starts at X 15: no area encloses the point, so Stat
    // stays 0 and mec is empty.
    Click({-3, -3});
    EXPECT_EQ(MainPom().aC.Stat, 0);
    EXPECT_EQ(Caption(), "Plocha=0.00 m2) kv=0");
    ASSERT_TRUE(Win()->Showing());
    auto* f = dynamic_cast<TPomPloska*>(Q->PomPloska.get());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->mec.empty());
}

// "Body obvodu": a point of a text is taken only with "Uchyt za všechno"; four corners closed by 1131 make
// the square, a double click confirms, and the protocol block starts with the parcel line.
TEST_F(LyxPlo1Test, APerimeterOfFourPointsIsMeasuredAndConfirmed) {
    TFLyxPlo1& w = Started();
    w.Tabs->setCurrentIndex(1);
    ASSERT_FALSE(w.JeCentroid);
    // ElTyp is the type of the element whose point is offered to the tool: 17 for a text, 115
    // below for one accepted without the box.
    Points->ElTyp = 17;
    DirectClick({15, 0});
    EXPECT_EQ(MainPom().aC.Stat, 0) << "a text's point is not a perimeter point";
    w.CbxUchyt->setChecked(true);
    DirectClick({15, 0});
    EXPECT_EQ(MainPom().aC.Stat, 1);
    w.CbxUchyt->setChecked(false);
    Points->ElTyp = 115;
    for (const TDPoint& p : {TDPoint{25, 0}, TDPoint{25, 10}, TDPoint{15, 10}})
        DirectClick(p);
    DirectFed(GDM_CLOSEPOLY);
    EXPECT_EQ(MainPom().aC.Stat, 10);
    EXPECT_NE(Caption().find("=100.00 m2"), std::string::npos) << Caption();
    // Four corners and the closing point, which repeats the first.
    EXPECT_EQ(w.Lst1->rowCount(), 5);
    std::vector<std::string> prn;
    MainPom().DoPrnStart = [&](const std::string&) { prn.push_back("<start>"); };
    MainPom().DoAddPrn = [&](bool, const std::string& t) { prn.push_back(t); };
    w.edParcela->setText("125/3");
    Direct(GDM_MOUSEDOWN, {20, 5}, {platform::ssDouble});
    ASSERT_GE(prn.size(), 3u);
    EXPECT_EQ(prn[0], "<start>");
    EXPECT_EQ(prn[1], "Parcela: 125/3");
    EXPECT_EQ(MainPom().aC.Stat, 0) << "confirmed and reset";
}

// A click on the first point again closes the perimeter at once, asked "Uzavřít objekt" (the corners
// carry no height); a double click then confirms.
TEST_F(LyxPlo1Test, ClickingTheFirstPointAgainClosesThePerimeter) {
    TFLyxPlo1& w = Started();
    w.Tabs->setCurrentIndex(1);
    Points->ElTyp = 115;
    for (const TDPoint& p : {TDPoint{15, 0}, TDPoint{25, 0}, TDPoint{25, 10}, TDPoint{15, 10}})
        DirectClick(p);
    // The fourth corner alone closes nothing: the perimeter remains open until its first point is
    // clicked again.
    ASSERT_EQ(MainPom().aC.Stat, 1);
    Dialogs.Answers = {mrYes};
    DirectClick({15, 0});
    EXPECT_EQ(Dialogs.Shown, std::vector<std::string>{"Uzavřít objekt"});
    EXPECT_EQ(MainPom().aC.Stat, 10) << "finished without a close command";
    EXPECT_NE(Caption().find("=100.00 m2"), std::string::npos) << Caption();
    EXPECT_EQ(w.Lst1->rowCount(), 5);
    ASSERT_NE(Q->Repos()->EdObj, nullptr);
    EXPECT_EQ(Q->Repos()->EdObj->GetXY(4), (TDPoint{15, 0}));
    std::vector<std::string> prn;
    MainPom().DoPrnStart = [&](const std::string&) { prn.push_back("<start>"); };
    MainPom().DoAddPrn = [&](bool, const std::string& t) { prn.push_back(t); };
    Direct(GDM_MOUSEDOWN, {20, 5}, {platform::ssDouble});
    ASSERT_GE(prn.size(), 2u);
    // No parcel was entered, so the line ends after its label.
    EXPECT_EQ(prn[1], "Parcela: ");
    EXPECT_EQ(MainPom().aC.Stat, 0) << "confirmed and reset";
}

// The master use: the position area of 120.45 m² rounded to whole metres goes to the master window; Storno
// sends none.
TEST_F(LyxPlo1Test, TheMasterGetsTheRoundedPositionArea) {
    Start(true);
    // 12.045 by 10 gives 120.45 m2, which reaches the master as 120.
    Square(12.045);
    std::vector<int64_t> got;
    const platform::TReceiverId master = MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_PLOCHAMASTER)
            got.push_back(m.WParam);
    });
    // No command has opened the window in this test, so it is fetched before Win is used.
    ASSERT_NE(ShellWindows().Get(TWinClass::TFLyxPlo1), nullptr);
    TFLyxPlo1& w = *Win();
    w.StartMaster(*Q, master);
    Click({20, 5});
    ASSERT_EQ(MainPom().aC.Stat, 10);
    w.OkClick();
    Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], 120);
    // A second round with the first result discarded, so that got stays empty only if Storno sends
    // nothing.
    got.clear();
    w.StartMaster(*Q, master);
    w.StornoClick();
    Drain();
    EXPECT_TRUE(got.empty());
    // The handler refers to got, a local, so it must be gone before the test returns.
    MessageBus().Unregister(master);
}

} // namespace
} // namespace tarvo::test
