/*
 * Drives the table-creation window with key presses and clicks while scripted answers stand in for
 * the shell's message and input dialogs. The fixture fills the window's data object with a
 * proposal before showing the window, and the tests read their results back from that same object:
 * table name and field list after saving, index definitions after the index editor closes. An
 * answer must be queued before the click that asks for it, since the click runs the whole exchange
 * before it returns. The index editor is modal, so its checks are scheduled first and the editor
 * is opened afterwards.
 */
#include "dgn/tools/qt/MdbCreat.h"
#include "dgn/tools/qt/MdbIndex.h"
#include "dgn/tools/qt/StructGrid.h"

#include "dgn/tools/DbBoCre.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using namespace tarvo::test;

class SqlTableCreateWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetShellDialogs(&dialogs);
        // The proposal is the four fields TEXT, X, Y and MSLINK, so a typed field lands in row 4
        // and MSLINK is row 3 of the index editor. The expected counts depend on this.
        TDbBodCre::PrefillSql(w.Db);
        w.show();
    }
    // The dialogs object is a member and dies after this, so the shell must let go of it here.
    void TearDown() override { SetShellDialogs(nullptr); }
    TStructGrid& Grid() { return *w.StringGrid1; }
    // Sends the key to the open cell editor, or to the grid if there is none, then runs pending
    // events so that their effect is visible to the next check.
    void Key(int key) {
        QWidget* editor = Grid().Editor();
        QTest::keyClick(editor ? editor : &Grid(), Qt::Key(key));
        QCoreApplication::processEvents();
    }
    // The editor is looked up again for every character, because the first key may open one that
    // has to receive the rest.
    void Type(const std::string& text) {
        for (const char c : text) {
            QWidget* editor = Grid().Editor();
            QTest::keyClick(editor ? editor : &Grid(), c);
        }
    }

    TScriptedDialogs dialogs;
    TFSqlTableCreate w;
};

TEST_F(SqlTableCreateWindow, TypedFieldsGoIntoTheFieldList) {
    EXPECT_EQ(w.windowTitle().toStdString(), "Vytvoření tabulky ");
    EXPECT_EQ(w.ListBox1->count(), 4);
    ASSERT_EQ(w.Db.RowCount(), 5) << "the proposal and a row to type into";
    EXPECT_EQ(Grid().CurRow(), 4);
    Type("parc cislo");
    Key(Qt::Key_Return);
    Type("text");
    Key(Qt::Key_Return);
    EXPECT_EQ(w.Db.Cell(4, scType), "TEXT");
    EXPECT_EQ(w.LabHint->text().toStdString(), "Zadejte šířku pole 1 až 255");
    Type("12");
    Key(Qt::Key_Return);
    EXPECT_EQ(Grid().CurRow(), 5) << "a complete row moves on";

    // The name column's menu and the type column's.
    QStringList names;
    for (QAction* a : Grid().NameMnu->actions())
        names << a->text();
    EXPECT_EQ(names.join("|").toStdString(), "Vložit řá&dek|&Odstranit řádek");
    EXPECT_EQ(Grid().TypeMnu->actions()[8]->text().toStdString(), "&AUTOINCREMET");
    EXPECT_EQ(Grid().TypeMnu->actions()[8]->toolTip().toStdString(), "Autoinkrement");

    dialogs.Inputs.push_back("BODY");
    w.BtnSave->click();
    EXPECT_EQ(dialogs.Prefilled.back(), "");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.Db.jmtab, "BODY");
    // "parc cislo" is bracketed for its space and TEXT because it matches a type word, while X, Y
    // and MSLINK stay bare. The empty row 5 adds nothing to the list.
    EXPECT_EQ(w.Db.SqlStr, " ([TEXT] TEXT(30),X DOUBLE,Y DOUBLE,MSLINK INTEGER,[parc cislo] TEXT(12))");
}

TEST_F(SqlTableCreateWindow, ATableNameThatIsNoNameIsRefused) {
    dialogs.Inputs.push_back("x]; DROP TABLE y");
    w.BtnSave->click();
    EXPECT_EQ(dialogs.Shown.back(), "Chybné jméno tabulky x]; DROP TABLE y");
    EXPECT_NE(w.result(), QDialog::Accepted);
    // A queued nullopt gives no answer at all, as opposed to an empty string, and must not accept
    // the window either.
    dialogs.Inputs.push_back(std::nullopt);
    w.BtnSave->click();
    EXPECT_NE(w.result(), QDialog::Accepted) << "no name, no table";
}

TEST_F(SqlTableCreateWindow, TheIndexEditorShowsOneRowPerField) {
    bool checked = false;
    // The click on the index button blocks until the editor closes, so the checks run from a timer
    // inside the editor's event loop. A failed ASSERT leaves just the lambda, which is why checked
    // is set last and tested after the click.
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFMdbIndex*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle().toStdString(), "Indexy");
        const char* headers[] = {"N", "Jméno indexu", "Jméno pole", "Typ řazení"};
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(d->Grid->horizontalHeaderItem(c)->text().toStdString(), headers[c]);
        ASSERT_EQ(d->Grid->rowCount(), 4);
        auto* order = dynamic_cast<QComboBox*>(d->Grid->cellWidget(3, 3));
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->itemText(1).toStdString(), "Sestupně");
        // The check boxes show the options of the current row, so the row has to be selected
        // before they are read or clicked.
        d->Grid->setCurrentCell(3, 1);
        EXPECT_TRUE(d->CBxUnique->isChecked()) << "MSLINK is unique";
        EXPECT_EQ(d->CBxIgnoreNull->text().toStdString(), "Ignorovat hodnoty Null");
        d->CBxPrimary->click();
        EXPECT_TRUE(d->CBxUnique->isChecked());
        d->Grid->setCurrentCell(0, 1);
        EXPECT_FALSE(d->CBxPrimary->isEnabled()) << "one primary index";
        // The combo box was taken from row 3, so Def(3) becomes descending although row 0 is
        // current by now.
        order->setCurrentIndex(1);
        // A first row without a name stores nothing.
        auto* name = dynamic_cast<QLineEdit*>(d->Grid->cellWidget(0, 1));
        ASSERT_NE(name, nullptr);
        name->setText("");
        d->R.Rows[0].Caption.Assign("");
        d->BtnOKClick();
        EXPECT_EQ(dialogs.Shown.back(), "Chybné jméno indexu");
        // The second OK goes by the stored caption: the line edit is still empty, yet the indexes
        // are accepted.
        d->R.Rows[0].Caption.Assign("TEXT");
        d->BtnOKClick();
        checked = true;
    });
    w.BtnNewIdx->click();
    ASSERT_TRUE(checked);
    ASSERT_EQ(w.Db.md.Defs(), 4);
    EXPECT_EQ(w.Db.md.Def(3).Flags, sifPrimary | sifUnique);
    EXPECT_TRUE(w.Db.md.Def(3).Items[0].Desc) << "the order chosen";
    EXPECT_TRUE(w.Db.md.FIsPrimaryKey);
}

} // namespace
} // namespace tarvo
