/*
 * Types, clicks and drags in a shown TFDb4Create window and checks the field rows, hints, index
 * tags and saved table that come of it. The fixture points the shell dialogs at its own
 * TScriptedDialogs, so file names are queued there before the button that asks for them is
 * clicked, and titles and messages are read back afterwards. The index dialog is modal: its steps
 * are put on a zero timer before the click that opens it. The last test also grabs the window and
 * looks at the drawn pixels.
 */
#include "dgn/tools/qt/Db4Creat.h"
#include "dgn/tools/qt/DbfIndex.h"
#include "dgn/tools/qt/StructGrid.h"

#include "dgn/model/tests/DgnFileBuilder.h" // TTempFolder
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Dbf.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo {
namespace {

using namespace tarvo::test;

class Db4CreateWindow : public ::testing::Test {
protected:
    // The window member is already built when this runs, but it is shown only after the scripted
    // dialogs are in place.
    void SetUp() override {
        SetShellDialogs(&dialogs);
        w.show();
    }
    // Runs before the fixture's members are destroyed, so the shell does not keep a pointer to
    // dialogs that are gone.
    void TearDown() override { SetShellDialogs(nullptr); }

    TStructGrid& Grid() { return *w.StringGrid1; }
    // Keys go to the open cell editor, else to the grid.
    void Key(int key, Qt::KeyboardModifiers mods = {}) {
        // Asked for at the time of the key, because a key can open or close the cell editor and
        // the next one must reach the widget that is there then.
        QWidget* editor = Grid().Editor();
        QTest::keyClick(editor ? editor : &Grid(), Qt::Key(key), mods);
        // The cell editor commits Enter after the event.
        QCoreApplication::processEvents();
    }
    // The editor is looked up again for each letter: the first may still go to the grid, the rest
    // to the editor it opened.
    void Type(const std::string& text) {
        for (const char c : text) {
            QWidget* editor = Grid().Editor();
            QTest::keyClick(editor ? editor : &Grid(), c);
        }
    }
    // Model column 0 holds the row number, so the sc constants lie one to the left of the model's
    // columns; hence col + 1. The row has no such shift.
    std::string Shown(int row, int col) {
        return Grid().model()->index(row, col + 1).data().toString().toStdString();
    }
    TCellPos At() { return {Grid().CurRow(), Grid().CurCol()}; }

    TScriptedDialogs dialogs;
    TTempFolder dir;
    TFDb4Create w;
};

TEST_F(Db4CreateWindow, TypedRowsFollowTheTypesWidthRules) {
    EXPECT_EQ(w.Db.RowCount(), 1) << "an empty row to type into";
    Type("datum");
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(0, scName), "DATUM") << "letters upper-cased";
    EXPECT_EQ(At(), (TCellPos{0, scType}));
    // The letter d and Enter fill in the width and, as there is none to type, carry the cursor
    // past it to the name cell of row 1, which is appended on the way: 1 row becomes 2.
    Type("d");
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(0, scWidth), "8") << "a D row shows width 8 at once";
    EXPECT_EQ(At(), (TCellPos{1, scName})) << "D has no width to type";
    EXPECT_EQ(w.Db.RowCount(), 2);

    Grid().GoTo(0, scType);
    Type("c");
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(0, scWidth), "") << "switching to C clears the width";
    EXPECT_EQ(At(), (TCellPos{0, scWidth}));
    EXPECT_EQ(w.LabHint->text().toStdString(), "Zadejte šířku pole 1 až 254");
    // Of the five characters the leading 0 and the x are refused, which leaves 255. That is one
    // above the limit of 254: typing lets it through, and the check comes with the save below.
    Type("0x255");
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(0, scWidth), "255") << "no leading 0, no letters";
    // The same letter typed again must not count as a change of type, else the width just entered
    // would be lost.
    Grid().GoTo(0, scType);
    Type("c");
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(0, scWidth), "255") << "C to C keeps it";

    // The save stops at the faulty field: the hint turns from the request into the error and the
    // cursor stands on the cell to correct. The empty SaveSpecs shows that the check comes before
    // the file dialog.
    w.BtnSave->click();
    EXPECT_EQ(w.LabHint->text().toStdString(), "Chybná šířka pole 1 až 254");
    EXPECT_EQ(At(), (TCellPos{0, scWidth}));
    EXPECT_TRUE(dialogs.SaveSpecs.empty()) << "no save dialog before the fields are right";
}

TEST_F(Db4CreateWindow, TheTypeMenuAndTheRowKeys) {
    // Enter after the name leaves the cursor on the type cell, which is where the space key opens
    // the menu.
    Type("a");
    Key(Qt::Key_Return);
    Key(Qt::Key_Space);
    ASSERT_TRUE(Grid().TypeMnu->isVisible()) << "the space key on a type cell";
    QStringList captions;
    for (QAction* a : Grid().TypeMnu->actions())
        captions << a->text();
    // The order matters to the steps below, which pick entries by number: 5 is the memo type M and
    // 2 is N.
    EXPECT_EQ(captions.join("|").toStdString(), "&C  text|&F číslo|&N číslo|&D datum|&L ano\\ne|&M memo");
    Grid().TypeMnu->actions()[5]->trigger();
    // An action triggered from code does not close the popup, so it is hidden by hand before the
    // next keys are sent.
    Grid().TypeMnu->hide();
    EXPECT_EQ(Shown(0, scType), "M");
    EXPECT_EQ(Shown(0, scWidth), "10");
    EXPECT_EQ(At(), (TCellPos{1, scName})) << "and moved on as Enter does";
    Type("b");
    Key(Qt::Key_Return);
    // visualRect answers in viewport coordinates, so the click has to be sent to the viewport and
    // not to the grid itself.
    const QRect typeCell = Grid().visualRect(Grid().model()->index(1, 1 + scType));
    QTest::mouseClick(Grid().viewport(), Qt::RightButton, {}, typeCell.center());
    EXPECT_TRUE(Grid().TypeMnu->isVisible()) << "the right button on a type cell";
    Grid().TypeMnu->actions()[2]->trigger();
    Grid().TypeMnu->hide();
    EXPECT_EQ(Shown(1, scType), "N");

    // The row number dragged onto another row exchanges the two.
    const QRect from = Grid().visualRect(Grid().model()->index(0, 0));
    const QRect to = Grid().visualRect(Grid().model()->index(1, 0));
    // Press and release on two different rows make the whole drag; no mouse move is sent between
    // them. Row 0 held A and row 1 held B.
    QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, from.center());
    QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, to.center());
    EXPECT_EQ(Shown(0, scName), "B");
    EXPECT_EQ(Shown(1, scName), "A");

    Grid().GoTo(0, scName);
    // The empty row goes in above the current one, which makes 3 rows, and Ctrl+Delete takes it
    // out again, so the arrow keys below start from 2.
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(w.Db.RowCount(), 3);
    EXPECT_EQ(Shown(0, scName), "");
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Shown(0, scName), "B");
    Grid().GoTo(1, scName);
    Key(Qt::Key_Down);
    EXPECT_EQ(w.Db.RowCount(), 3) << "Arrow Down on the last named row appends one";
    Key(Qt::Key_Up);
    EXPECT_EQ(w.Db.RowCount(), 2) << "Arrow Up on the empty last row removes it";
}

TEST_F(Db4CreateWindow, ImportsAndTheSavedTable) {
    const std::string crt = dir.Dir + "/t.crt";
    // The first field has no width on purpose and comes back as N with 10. The names are in small
    // letters to show that they are upper-cased, and the index line gives the tag CIS over CISLO.
    std::ofstream(crt) << "[Table]\ncislo n\nnazev c 20\n[Mdx]\n[Index]\nCIS;CISLO;\n";
    dialogs.OpenNames.push_back(crt);
    w.BtnFromCrt->click();
    EXPECT_EQ(dialogs.Shown.back(), "Popis tabulky dBASE IV");
    ASSERT_EQ(w.Db.RowCount(), 3) << "two rows and one to type into";
    EXPECT_EQ(Shown(0, scName), "CISLO");
    EXPECT_EQ(Shown(0, scWidth), "10");
    ASSERT_EQ(w.ListBox1->count(), 1);
    EXPECT_EQ(w.ListBox1->item(0)->text().toStdString(), "CIS");

    // The third language button ends up as driver byte 0x57 in the table's header, and the second
    // window below picks the same button from it.
    w.RbJazyk[2]->setChecked(true);
    const std::string table = dir.Dir + "/t.dbf";
    dialogs.SaveNames.push_back(table);
    w.BtnSave->click();
    ASSERT_EQ(dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(dialogs.SaveSpecs[0].Title, "Založení tabulky dBASE IV");
    EXPECT_EQ(dialogs.SaveSpecs[0].Filter, "DBF (*.DBF)");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.FileName, table);
    const platform::TDbfTable t(table);
    EXPECT_EQ(t.Header().LangDriver, 0x57);
    // The empty third row is not a field: 3 rows in the grid give 2 in the table.
    EXPECT_EQ(t.FieldCount(), 2);

    TFDb4Create other;
    TScriptedDialogs more;
    SetShellDialogs(&more);
    other.show();
    more.OpenNames.push_back(table);
    other.BtnFromDbf->click();
    EXPECT_EQ(more.Shown.back(), "Vzorová tabulka dBASE IV");
    EXPECT_TRUE(other.RbJazyk[2]->isChecked());
    // Two fields read from the table and the empty row after them.
    EXPECT_EQ(other.Db.nDef(), 3);
    EXPECT_EQ(other.ListBox1->count(), 0) << "tags are not taken over";
}

TEST_F(Db4CreateWindow, TheIndexDialogDefinesATag) {
    w.Db.Clear();
    w.Db.AddDef("A", 'C', "3", "");
    w.Db.AddDef("B", 'N', "5", "");
    w.Db.AddDef("M", 'M', "10", "");
    w.Refresh();
    bool checked = false;
    // The click below does not return while the dialog is open, so these steps must be queued
    // first; they run inside the dialog's own event loop. An ASSERT here leaves only the lambda,
    // which is why checked is set at its very end.
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFDbfIndex*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle().toStdString(), "Definice indexu");
        EXPECT_EQ(d->ListBox1->count(), 2) << "no memo field";
        EXPECT_FALSE(d->BtnOK->isEnabled());
        // The list leaves out the memo field but keeps the order of the others, so 1 is B.
        d->FieldClick(1);
        EXPECT_EQ(d->EdPole->text().toStdString(), "B");
        d->SetExpressionMode(true);
        EXPECT_FALSE(d->EdPole->isEnabled());
        // With nothing selected, a clicked field is added behind the expression; in field mode
        // above it was put into the other entry.
        d->EdVyraz->setText("A+");
        d->EdVyraz->setSelection(0, 0);
        d->FieldClick(1);
        EXPECT_EQ(d->EdVyraz->text().toStdString(), "A+B");
        d->SetExpressionMode(false);
        // The first OK does not close the dialog but brings up the tag group; BtnTagOK is what
        // ends it.
        d->BtnOK->click();
        EXPECT_TRUE(d->PnTag->isVisibleTo(d));
        EXPECT_EQ(d->PnTag->title().toStdString(), " Zadejte jméno indexu");
        EXPECT_EQ(d->EdTag->text().toStdString(), "B") << "the field proposed as tag";
        d->BtnTagOK->click();
        checked = true;
    });
    w.BtnNewIdx->click();
    ASSERT_TRUE(checked);
    ASSERT_EQ(w.ListBox1->count(), 1);
    // The field mode was on at the end, so the stored expression is the field B and not the A+B
    // typed before.
    EXPECT_EQ(w.Db.md[0].Expr(), "B");

    w.ListBox1->setCurrentRow(0);
    EXPECT_TRUE(w.BtnEditIdx->isEnabled());
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFDbfIndex*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->BtnOK->click();
        d->EdTag->setText("x");
        // A second tag is put straight into the definitions while the dialog is open. The typed x
        // collides with X, so letter case does not tell two tags apart.
        w.Db.md.push_back(w.Db.md[0]);
        w.Db.md.back().SetTag("X");
        d->BtnTagOK->click();
        EXPECT_EQ(dialogs.Shown.back(), "Duplicitní jméno indexu");
        // Storno in the tag group only goes back to the choice of field; the dialog itself is left
        // by BtnStorno.
        d->BtnTagStornoClick();
        EXPECT_TRUE(d->BtnOK->isEnabled());
        d->BtnStorno->click();
    });
    w.BtnEditIdx->click();
    EXPECT_EQ(w.Db.md[0].Tag(), "B") << "Storno changes nothing";
    // The definitions held B and the X pushed in above, so one is left after the delete.
    w.BtnDelIdx->click();
    EXPECT_EQ(w.ListBox1->count(), 1);
}

TEST_F(Db4CreateWindow, TheWindowShowsItsColumnsAndHints) {
    EXPECT_EQ(w.windowTitle().toStdString(), "Vytvoření tabulky dBASE IV");
    const char* headers[] = {"Název pole", "Typ", "Šířka", "Des."};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(Grid().model()->headerData(c + 1, Qt::Horizontal).toString().toStdString(), headers[c]);
    EXPECT_EQ(w.PageControl1->tabText(1).toStdString(), "Jazyk");
    EXPECT_EQ(w.RbJazyk[3]->text().toStdString(), "WEurope ANSI");
    EXPECT_TRUE(w.RbJazyk[0]->isChecked()) << "dBASE cp 852 by default";
    EXPECT_EQ(w.LabHint->text().toStdString(),
              "Název pole má maximálně 10 znaků a začíná pismenem. Používejte pouze A-Z,0-9,nebo _.");
    // The hint follows the current cell. For a width it depends on the type too: none here, while
    // the C row further down gives the range 1 to 254.
    Grid().GoTo(0, scType);
    EXPECT_EQ(w.LabHint->text().toStdString(), "Pravé tlačítko myši nebo mezerník vyvolá nabídku typu pole.");
    Grid().GoTo(0, scWidth);
    EXPECT_EQ(w.LabHint->text().toStdString(), "Chybí typ pole");
    for (const char* b : {"Uložit", "Převzít z DBF", "Vytvořit z CRT", "Vytvořit...", "Upravit...", "Zrušit"}) {
        bool found = false;
        for (QPushButton* p : w.findChildren<QPushButton*>())
            found = found || p->text().toStdString() == b;
        EXPECT_TRUE(found) << b;
    }
    EXPECT_FALSE(w.BtnSave->isEnabled()) << "one row without a type";

    // Three rows on the screen with the hint line under the grid.
    w.Db.Clear();
    // Definitions written straight into Db reach the grid only through Refresh.
    w.Db.AddDef("CISLO", 'N', "10", "");
    w.Db.AddDef("NAZEV", 'C', "30", "");
    w.Db.AddDef("DATUM", 'D', "8", "");
    w.Refresh();
    Grid().GoTo(1, scWidth);
    w.resize(620, 420);
    // Lets the new size take effect before the window is grabbed.
    QCoreApplication::processEvents();
    const QImage shot = w.grab().toImage();
    shot.save(QString::fromStdString(dir.Dir + "/db4create.png"));
    // The copy in the temporary folder is for the test itself; this one goes where the environment
    // variable says.
    if (const char* keep = std::getenv("TARVO_SHOTS"))
        shot.save(QString::fromUtf8(keep) + "/db4create.png");
    EXPECT_EQ(w.LabHint->text().toStdString(), "Zadejte šířku pole 1 až 254");
    // The label's rectangle is moved to window coordinates, because the picture is of the whole
    // window.
    const QRect hint(w.LabHint->mapTo(&w, QPoint(0, 0)), w.LabHint->size());
    // Counts pixels with a grey value below 96. The text of a label can be right while nothing of
    // it is painted, covered or squeezed out by the layout; more than 30 dark pixels rule that
    // out.
    int dark = 0;
    for (int y = hint.top(); y <= hint.bottom(); ++y)
        for (int x = hint.left(); x <= hint.right(); ++x)
            dark += qGray(shot.pixel(x, y)) < 96;
    EXPECT_GT(dark, 30) << "the hint line's text is drawn";
    const QRect header(Grid().horizontalHeader()->mapTo(&w, QPoint(0, 0)), Grid().horizontalHeader()->size());
    EXPECT_TRUE(shot.rect().contains(header)) << "the grid's columns are on the screen";
    // The third row is measured against the viewport, so a row that could be seen only after
    // scrolling would fail here.
    const QRect thirdRow = Grid().visualRect(Grid().model()->index(2, 1));
    EXPECT_TRUE(Grid().viewport()->rect().contains(thirdRow)) << "all three rows are shown";
}

} // namespace
} // namespace tarvo
