// The graphic-notes export's window over a graphic-notes drawing built in the test: its grid, the cells the
// user edits within their ranges, the table saved and read through the menu, and OK writing the file.
#include "export/qt/PogDgn.h"

#include "dgn/model/DgnObjN_Seed.h"
#include "export/drawing/tests/PogFixture.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <vector>

namespace tarvo::test {
namespace {

// Drives the graphic-notes export window from the drawn elements to the written design file. Each
// test draws its elements first and then opens the window, whose grid gathers them into rows by
// appearance. Edits typed into the grid reach the rows of the window's model, and the menu saves
// and reads these rows through scripted file dialogs. A window that closes itself is freed by a
// deferred delete, so the tests send that event themselves and then ask the QPointer, not the
// reference they hold, whether the window is gone.
class FPogDgnTest : public PogDrawingTest {
protected:
    void SetUp() override {
        PogDrawingTest::SetUp();
        SetShellDialogs(&Shell);
    }
    void TearDown() override {
        // W is already null when the test's window closed and was freed by itself, and deleting
        // null does nothing.
        delete W.data();
        SetShellDialogs(nullptr);
        PogDrawingTest::TearDown();
    }
    TFPogDgn& Okno() {
        W = new TFPogDgn;
        W->SetGds(G.get());
        W->Show();
        return *W;
    }
    std::string Text(int row, int col) const { return W->DBGrid1->item(row, col)->text().toStdString(); }
    // Setting the item's data signals a change as a finished edit does, but it passes by the
    // item's editable flag, so the flags are checked separately.
    void Zadej(int row, int col, const QVariant& v) { W->DBGrid1->item(row, col)->setData(Qt::EditRole, v); }
    TScriptedDialogs Shell;
    QPointer<TFPogDgn> W;
};

TEST_F(FPogDgnTest, TheGridShowsEveryAppearanceAndTakesTheDgnHalfWithinItsRanges) {
    Linie(5, 3, 2, 1);
    Linie(5, 3, 2, 1, 20);
    // The base class is named because this fixture's own Text(row, col) hides the one that draws.
    PogDrawingTest::Text(7, 3, "Poznámka");
    TFPogDgn& w = Okno();
    EXPECT_EQ(w.windowTitle().toStdString(), "FPogDgn");
    EXPECT_EQ(w.Uloit1->text().toStdString(), "Uložit do souboru");
    EXPECT_EQ(w.Nastzesouboru1->text().toStdString(), "Načíst ze souboru");
    ASSERT_EQ(w.DBGrid1->rowCount(), 2) << "equal lines are one row";
    std::vector<std::string> titles;
    for (int c = 0; c < w.DBGrid1->columnCount(); ++c)
        titles.push_back(w.DBGrid1->horizontalHeaderItem(c)->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"Zap", "Typ", "Lvl", "Col", "Styl", "Tlou", "Fnt", "LvlD",
                                                "ColD", "StylD", "TlD", "FntDgn"}));
    EXPECT_EQ(Text(0, TFPogDgn::cZapnuto), "Ano");
    EXPECT_EQ(Text(0, TFPogDgn::cLvl), "5");
    EXPECT_EQ(Text(1, TFPogDgn::cFnt), "3");
    EXPECT_FALSE(w.DBGrid1->item(0, TFPogDgn::cLvl)->flags() & Qt::ItemIsEditable) << "the drawing's half";
    EXPECT_FALSE(w.DBGrid1->item(0, TFPogDgn::cFntDgn)->flags() & Qt::ItemIsEditable) << "a line has no font";
    EXPECT_TRUE(w.DBGrid1->item(1, TFPogDgn::cFntDgn)->flags() & Qt::ItemIsEditable) << "a text has";

    struct Case {
        int col;
        QVariant typed;
        std::string shown;
    };
    // Numbers out of range are pulled to the nearest limit, not refused: level 0 becomes 1 and 70
    // becomes 63, colour 255 becomes 254, style 9 becomes 7 and thickness 40 becomes 31. A word
    // that is not understood, such as "x", switches the row off.
    for (const Case& c : {Case{TFPogDgn::cZapnuto, "ne", "Ne"}, Case{TFPogDgn::cZapnuto, "true", "Ano"},
                          Case{TFPogDgn::cZapnuto, "x", "Ne"}, Case{TFPogDgn::cLvlDgn, 0, "1"},
                          Case{TFPogDgn::cLvlDgn, 70, "63"}, Case{TFPogDgn::cColDgn, 255, "254"},
                          Case{TFPogDgn::cStylDgn, 9, "7"}, Case{TFPogDgn::cTlDgn, 40, "31"}}) {
        Zadej(0, c.col, c.typed);
        EXPECT_EQ(Text(0, c.col), c.shown) << c.typed.toString().toStdString();
    }
    // The cases all ran on row 0, so the model holds the last result for each column: off after
    // "x", and level 63 from the 70, not 1 from the 0.
    const TPogDgnRow& r = w.F.Mrizka[0];
    EXPECT_EQ((std::vector<int32_t>{r.Zapnuto, r.LvlDgn, r.ColDgn, r.StylDgn, r.TlDgn}),
              (std::vector<int32_t>{0, 63, 254, 7, 31}));
}

TEST_F(FPogDgnTest, TheTableIsSavedAndReadThroughTheMenuAndEveryRowShowsOnAgain) {
    Linie(5, 3, 2, 1);
    TFPogDgn& w = Okno();
    Zadej(0, TFPogDgn::cLvlDgn, 20);
    Shell.SaveNames = {Path("t.pof")};
    w.Uloit1->trigger();
    EXPECT_EQ(TTestDir::Read(Path("t.pof")), "T;0;2;5;3;2;1;0;0;20;3;1;2;0;\r\n");
    EXPECT_EQ(Shell.SaveSpecs.back().DefaultExt, "pof");
    // Both cells are moved away from what is expected after the reading, so the checks below
    // cannot pass on values left over.
    Zadej(0, TFPogDgn::cZapnuto, "Ne");
    Zadej(0, TFPogDgn::cLvlDgn, 9);
    // This line differs from the one saved above in its tenth field alone, 33 in place of 20,
    // which is the DGN level.
    Write("u.pof", "T;0;2;5;3;2;1;0;0;33;3;1;2;0;\r\n");
    Shell.OpenNames = {Path("u.pof")};
    w.Nastzesouboru1->trigger();
    EXPECT_EQ(Text(0, TFPogDgn::cLvlDgn), "33");
    EXPECT_EQ(Text(0, TFPogDgn::cZapnuto), "Ano");
}

TEST_F(FPogDgnTest, OkWritesTheDesignFileAndTheWindowGoes) {
    Linie(5, 3, 2, 1);
    TFPogDgn& w = Okno();
    w.F.SeedName = Write("seed.dgn", DgnSeed2D());
    Dialogs.SaveAs = Path("out.dgn");
    // The wait cursor shown once for the writing, and gone after it.
    const std::function<void(bool)> kept = HourGlassCtx().Show;
    std::vector<bool> kurzor;
    SetHourGlassShow([&](bool on) { kurzor.push_back(on); });
    w.BtnOK->click();
    // The hook set above refers to the local vector, so the former one is put back before the
    // vector goes out of scope.
    SetHourGlassShow(kept);
    EXPECT_EQ(kurzor, (std::vector<bool>{true, false}));
    EXPECT_EQ(HourGlassCount(), 0);
    // No event loop runs in the test, so the deferred delete has to be sent by hand. From here on
    // w refers to a freed window and must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(W.isNull()) << "closed and freed";
    EXPECT_TRUE(platform::FileExists(Path("out.dgn")));
    // A file larger than its seed shows that something was written besides the seed's own content.
    EXPECT_GT(platform::ReadWholeFile(Path("out.dgn")).size(), DgnSeed2D().size());
}

// A chosen file the model cannot take: the window closes, giving back the commands, and the error is shown.
TEST_F(FPogDgnTest, AFailedExportIsShownOnceTheWindowHasGone) {
    Linie(5, 3, 2, 1);
    TFPogDgn& w = Okno();
    w.F.SeedName = Write("bad.dgn", "not a design file");
    Dialogs.SaveAs = Path("out.dgn");
    w.BtnOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(W.isNull());
    // The count is an assertion because the next line reads the first message.
    ASSERT_EQ(Shell.Shown.size(), 1u);
    EXPECT_FALSE(Shell.Shown[0].empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
}

// The drawing goes while the window shows: the window closes and gives the commands back.
TEST_F(FPogDgnTest, TheWindowClosesWhenItsDrawingGoes) {
    Linie(5, 3, 2, 1);
    TFPogDgn& w = Okno();
    // Without this the check that the commands were given back would also pass for a window that
    // never held them.
    ASSERT_TRUE(w.DrziPrikazy());
    w.SetGds(nullptr);
    // The window can still be asked here, since it is closed but its delete is pending until the
    // events are sent.
    EXPECT_FALSE(w.Showing());
    EXPECT_FALSE(w.DrziPrikazy());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(W.isNull()) << "freed once the loop runs again";
}

TEST_F(FPogDgnTest, ADrawingOfDeletedElementsLeavesTheWindowInert) {
    Smaz(Linie(5, 3, 2, 1));
    TFPogDgn& w = Okno();
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    EXPECT_FALSE(w.DrziPrikazy());
    // The save dialog would give a name, so a missing file comes from the window not exporting and
    // not from a cancelled dialog.
    Dialogs.SaveAs = Path("out.dgn");
    w.BtnOK->click();
    EXPECT_FALSE(platform::FileExists(Path("out.dgn")));
    EXPECT_FALSE(W.isNull());
}

} // namespace
} // namespace tarvo::test
