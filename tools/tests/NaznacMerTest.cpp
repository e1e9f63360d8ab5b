/*
 * Drives the measurement tool with clicks, typed numbers and grid edits over a drawing whose list
 * holds known points, then checks the element being built and what gets stored. Started fills the
 * list and runs the command; the first point hit becomes the station and the following ones become
 * targets. The element under construction is the repository's EdObj, so Nve counts the station
 * together with its targets. Storing or cancelling empties EdObj, after which ForStored and LastOf
 * look at what the repository kept.
 */
#include "ToolFixture.h"

#include "platform/Sound.h"
#include "pointlists/SezObj0.h"
#include "pointlists/qt/SkcEditQt.h"
#include "pointlists/tests/SezTestKit.h" // Bod
#include "store/FeatQyd.h"
#include "tools/NaznacMer.h"

#include <QPushButton>
#include <QTableWidget>

namespace tarvo::test {
namespace {

using platform::MessageBus;

// A drawing with the feature "Naznač měření" and a list whose points 1 to 4 of group 6930-12 lie at the
// corners of a 10 m square.
class NaznacMerTest : public ToolTest {
protected:
    // A refused input shows itself by a beep, so the tests count them. The handler captures this,
    // and TearDown has to take it off before the fixture is destroyed.
    void SetUp() override {
        ToolTest::SetUp();
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    void TearDown() override {
        platform::SetBeepHandler(nullptr);
        ToolTest::TearDown();
    }
    TFNaznacMer& Started(TCmd cmd = TCmd::fnLyxNaznacMer) {
        Start(true, {Feature(1, Fea_Line, "Linie"), Feature(9, Fea_NaznacMer, "Naznač měření")});
        TXyzObj0* list = Q->Repos()->XSezObj.get();
        EXPECT_NE(list, nullptr);
        if (list) {
            // The current group is given by the number of point 0, which is not among the points
            // put below.
            list->SetCb4Skup(Cb(0).c12());
            for (uint16_t bo = 1; bo <= 4; ++bo)
                Put(bo, Corner[bo - 1]);
        }
        Run(cmd);
        TFNaznacMer* w = Win<TFNaznacMer>(TWinClass::TFNaznacMer);
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // ToCislo gives the number in the list's own form, so the same value works as the key in Put
    // and as the source of the text in Number.
    TCisloBoduKM Cb(uint16_t bo) const {
        return Q->Repos()->XSezObj->ToCislo(MakeCisloBoduM2(-1, 6930, 12, bo, 0));
    }
    // The assertion leaves just this helper: when a point is not taken the test is marked failed,
    // but Started carries on with the next one.
    void Put(uint16_t bo, const TDPoint& p) {
        TDSezRec_2 b = Bod(6930, 12, bo, p.X, p.Y);
        b.CbN = Cb(bo);
        ASSERT_GE(Q->Repos()->XSezObj->PutBod(b), 0);
    }
    std::string Number(uint16_t bo) const { return Q->Repos()->XSezObj->TiskCisBod(Cb(bo)); }
    const TElemObj* Ed() const { return Q->Repos()->EdObj.get(); }
    // Gives 0 without an edited element as well, so tests that must tell that state from an empty
    // element look at Ed() too.
    int32_t Nve() const { return Ed() ? Ed()->NaznacNve() : 0; }
    // Rows count from 1 as on the screen, columns from 0: Cell(w, 2, 3) reads item(1, 3). A cell
    // without an item gives an empty text.
    std::string Cell(TFNaznacMer& w, int row, int col) const {
        const QTableWidgetItem* it = w.LstH->item(row - 1, col);
        return it ? it->text().toStdString() : std::string();
    }
    // The station 1 and the targets of the list, clicked.
    void Measured(std::initializer_list<int> targets) {
        // The station has to be clicked before the targets, because the tool takes its first
        // vertex as the station.
        Click(Corner[0]);
        for (int bo : targets)
            Click(Corner[bo - 1]);
    }

    int Beeps = 0;
    // Indexed by point number less one: point 3 lies at Corner[2], which is (20, 20).
    const TDPoint Corner[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
};

TEST_F(NaznacMerTest, ThreeTargetsAreStoredWithTheDefaultMarks) {
    TFNaznacMer& w = Started();
    ASSERT_TRUE(w.isVisible());
    EXPECT_FALSE(w.PanBod->isVisible());
    EXPECT_FALSE(w.BtnUlozit->isEnabled());
    Click(Corner[0]);
    EXPECT_EQ(MainPom().aC.Stat, 1);
    EXPECT_EQ(w.edStan->text().toStdString(), Number(1));
    EXPECT_EQ(Nve(), 1);
    EXPECT_TRUE(w.PanBod->isVisible()) << "from the first vertex";
    // One vertex is not enough to store; the button waits for the first target.
    EXPECT_FALSE(w.BtnUlozit->isEnabled());
    EXPECT_EQ(Kr(), 1u);

    Click(Corner[0]);
    EXPECT_EQ(Beeps, 1) << "the station is no target";
    EXPECT_EQ(Nve(), 1);
    for (int bo : {2, 3, 4})
        Click(Corner[bo - 1]);
    ASSERT_EQ(Nve(), 4);
    EXPECT_TRUE(w.BtnUlozit->isEnabled());
    // The station has no row of its own, so four vertices give three rows and row 2 belongs to
    // point 3.
    ASSERT_EQ(w.LstH->rowCount(), 3);
    EXPECT_EQ(Cell(w, 2, 0), "2");
    EXPECT_EQ(Cell(w, 2, 1), Number(3));
    EXPECT_EQ(Cell(w, 2, 2), "1.00");
    EXPECT_EQ(Cell(w, 2, 3), "10.00");

    // Point 2 is the first target, hence row index 0 in the selection check below.
    Click(Corner[1]);
    EXPECT_EQ(Beeps, 2) << "a target measured again";
    EXPECT_EQ(Nve(), 4);
    EXPECT_EQ(w.LstH->currentRow(), 0) << "its row is selected";

    w.BtnUlozit->click();
    Drain();
    EXPECT_EQ(Ed(), nullptr);
    EXPECT_EQ(MainPom().aC.Stat, 0);
    EXPECT_TRUE(w.edStan->text().isEmpty());
    // The emptied grid keeps one row, so a row count of 1 does not mean that a target is left.
    EXPECT_EQ(w.LstH->rowCount(), 1);
    int stored = 0;
    // The stored element may have either type code, so both are collected and must add up to one
    // element.
    ForStored(ElemTypes({'u', 'n'}), [&](const TElemObj& el) {
        ++stored;
        ASSERT_EQ(el.NaznacNve(), 4);
        EXPECT_EQ(el.IdfEl(), 9) << "the feature of its name";
        // Vertex 0 is the station; the marks are read at the targets, vertices 1 to 3.
        for (int32_t i = 1; i < 4; ++i) {
            const TWRect a = el.GetNaznaAtr(i);
            // Marks are kept as whole numbers, twenty to the unit shown in the grid: 1.00 is 20
            // and 10.00 is 200.
            EXPECT_EQ((std::array<int, 4>{a.X1, a.Y1, a.X2, a.Y2}), (std::array<int, 4>{20, 200, 20, 200}));
        }
    });
    EXPECT_EQ(stored, 1);
}

TEST_F(NaznacMerTest, TheGridEditsTheMarksAndRemovesATarget) {
    TFNaznacMer& w = Started();
    Measured({2, 3});
    ASSERT_EQ(Nve(), 3);
    // Column 5 of row 0 goes to Y2 of vertex 1: 2.5 × 20 = 50. The cell is then rewritten with two
    // decimals.
    w.LstH->item(0, 5)->setText("2.5"); // "Délka 2" of the first target, as the editor commits it
    EXPECT_EQ(Ed()->GetNaznaAtr(1).Y2, 50);
    EXPECT_EQ(Cell(w, 1, 5), "2.50");
    // A refused value must leave the stored 20 alone and put the old text back in the cell.
    w.LstH->item(0, 2)->setText("3201");
    EXPECT_EQ(Beeps, 1) << "beyond the editor's range";
    EXPECT_EQ(Ed()->GetNaznaAtr(1).X1, 20);
    EXPECT_EQ(Cell(w, 1, 2), "1.00");

    // The answer is queued first because the question is asked inside OdstranitSmer.
    Dialogs.Answers.push_back(mrYes);
    w.OdstranitSmer(1);
    EXPECT_EQ(Dialogs.Shown.back(), "Odstranit směr na bod " + Number(2) + " ?");
    ASSERT_EQ(Nve(), 2);
    EXPECT_EQ(Cell(w, 1, 1), Number(3));

    int arrows = 0;
    TObjSelect shown;
    const platform::TReceiverId main = MessageBus().MainWindow();
    // The spy takes the main window's place to catch the message that ShowPoint sends there. The
    // real window is put back before the spy is unregistered, as the spy refers to locals of this
    // test.
    const platform::TReceiverId spy = MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_POINTAT && m.LParam.has_value()) {
            ++arrows;
            shown = std::any_cast<TObjSelect>(m.LParam);
        }
    });
    MessageBus().SetMainWindow(spy);
    w.ShowPoint(1);
    MessageBus().SetMainWindow(main);
    MessageBus().Unregister(spy);
    EXPECT_EQ(arrows, 1);
    // With point 2 removed, target 1 is now point 3, whose place is Corner[2].
    EXPECT_EQ(shown.Data.P[0], Corner[2]);
}

TEST_F(NaznacMerTest, TypedNumbersAndStoringWithOnlyTheStation) {
    TFNaznacMer& w = Started();
    w.edStan->setText(QString::fromStdString(Number(1)));
    // Setting the text does not confirm it; this message does, and its parameter tells which field
    // was entered. The cast matters where the parameter is read with any_cast, which matches the
    // exact pointer type.
    MessageBus().Send(w.Receiver(), GDM_SEZCBENTER, 0, static_cast<TCisBodField*>(w.edStan));
    Drain();
    ASSERT_EQ(Nve(), 1);
    w.edBod->setText(QString::fromStdString(Number(4)));
    MessageBus().Send(w.Receiver(), GDM_SEZCBENTER, 0, static_cast<TCisBodField*>(w.edBod));
    Drain();
    ASSERT_EQ(Nve(), 2);
    Dialogs.Answers.push_back(mrYes);
    w.OdstranitSmer(1);
    ASSERT_EQ(Nve(), 1);
    EXPECT_FALSE(w.BtnUlozit->isEnabled());
    Fed(GDM_ACCEPT);
    EXPECT_EQ(Ed(), nullptr) << "fewer than two vertices are cancelled";
    EXPECT_EQ(LastOf('u') + LastOf('n'), 0);
}

TEST_F(NaznacMerTest, EditingPicksAnElementAndClosesAfterStoring) {
    TFNaznacMer& w = Started();
    Measured({2});
    Fed(GDM_ACCEPT);
    // LastOf gives 0 for a type with nothing stored, so the sum is the id of the one element,
    // whichever type it got.
    const int64_t el = LastOf('u') + LastOf('n');
    ASSERT_GT(el, 0);
    Run(TCmd::fnLyxNaznacMer); // ends the command
    Run(TCmd::fnLyxNaznacMerEd);
    EXPECT_TRUE(w.JeEditMod);
    EXPECT_FALSE(w.isVisible()) << "hidden until an element is picked";
    Other = &w;
    Found(Q->GdsHandle(), 1, {0, 0}); // the drawing's own line
    Send(GDM_MOUSEDOWN, {0, 0});
    EXPECT_FALSE(w.isVisible()) << "no sighting lines under the pointer";
    EXPECT_EQ(Ed(), nullptr);
    Found(Q->GdsHandle(), el, Corner[0]);
    Send(GDM_MOUSEDOWN, Corner[0]);
    ASSERT_TRUE(w.isVisible());
    ASSERT_NE(Ed(), nullptr);
    EXPECT_EQ(w.edStan->text().toStdString(), Number(1));
    EXPECT_EQ(Cell(w, 1, 1), Number(2));
    // The picked element continues in the same state as after a station click, so the next click
    // adds a target.
    EXPECT_EQ(MainPom().aC.Stat, 1);
    Click(Corner[2]);
    EXPECT_EQ(Nve(), 3);
    w.BtnUlozit->click();
    Drain();
    EXPECT_FALSE(w.isVisible()) << "the edit mode closes after storing";
}

} // namespace
} // namespace tarvo::test
