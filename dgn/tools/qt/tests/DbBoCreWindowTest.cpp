/*
 * Opens the two point database windows, TFDbBodCre over a dBASE table and TFDbBodCreA over an
 * SQLite work database, on files made in a temporary folder, and checks what they offer and what
 * they write. A table is opened first, then the missing columns or tables are added, and OK writes
 * the .dbp description under a name queued in the scripted dialogs. Results are mostly read from
 * outside the windows, with python3, sqlite3 or the plain file text, so both tools must be there
 * to run.
 */
#include "dgn/tools/qt/DbBoCre.h"
#include "dgn/tools/qt/MdbCreat.h"
#include "appearance/pickers/Jxbutt.h"

#include "dgn/model/tests/DgnFileBuilder.h" // TTempFolder
#include "foundation/DSysUtil_Palette.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Dbf.h"
#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo {
namespace {

using namespace tarvo::test;

// A table of three points with the given fields among TEXT, X, Y and MSLINK.
std::string PointTable(const std::string& file, bool mslink) {
    // Name, type, length and decimals. X and Y carry decimals, so the values below can be told
    // from whole numbers when the window shows them.
    std::vector<platform::TDbfField> fields = {
        {"TEXT", 'C', 10, 0, 0}, {"X", 'N', 10, 2, 0}, {"Y", 'N', 10, 2, 0}};
    // The column is only added, without values: the tests that ask for it look at its presence and
    // its name.
    if (mslink)
        fields.push_back({"MSLINK", 'N', 7, 0, 0});
    platform::TDbfWriter w(fields, 0x1F);
    for (int i = 0; i < 3; ++i) {
        // Append starts the record that the three setters then fill, giving b0 with 1000.5 and
        // 2000.25, b1 with 1001.5 and 2001.25, and so on.
        w.Append();
        w.SetString(0, "b" + std::to_string(i));
        w.SetFloat(1, 1000.5 + i);
        w.SetFloat(2, 2000.25 + i);
    }
    w.SaveToFile(file);
    return file;
}

// The windows are made in the test bodies, after SetUp, so the palette and the scripted dialogs
// are there when their constructors run.
class DbBodCreWindow : public ::testing::Test {
protected:
    void SetUp() override {
        InitDrawingPalette();
        SetShellDialogs(&dialogs);
    }
    void TearDown() override { SetShellDialogs(nullptr); }
    // The change handler is called outright after the name is set, so a test does not depend on
    // how the entry reports its edits.
    static void Open(TFDbBodCreBase& w, const std::string& file) {
        w.show();
        w.FilenameEdit1->setText(QString::fromStdString(file));
        w.FilenameEdit1Change();
    }
    // The statement stands between double quotes of a shell command: single quotes can be used
    // freely in it, but a double quote needs a backslash of its own.
    std::string Sql(const std::string& db, const std::string& sql) {
        return RunTool("sqlite3 '" + db + "' \"" + sql + "\"");
    }

    TScriptedDialogs dialogs;
    TTempFolder dir;
};

TEST_F(DbBodCreWindow, ADbaseTableWithItsLinkColumnGivesTheDescriptor) {
    TFDbBodCre w;
    Open(w, PointTable(dir.Dir + "/body.dbf", true));
    EXPECT_TRUE(w.BtnOK->isEnabled()) << "X, Y and MSLINK found";
    EXPECT_EQ(w.JmPolX->text().toStdString(), "X");
    EXPECT_EQ(w.JmMsl->text().toStdString(), "MSLINK");
    EXPECT_EQ(w.ComboBox1->currentText().toStdString(), "TEXT") << "the label column";
    EXPECT_TRUE(w.GbLink->isEnabled());
    // One row for each of the four columns, with the name in column 0 and the current record's
    // value in column 1; row 1 is X. Next moves from 1000.5 to the second record's 1001.5.
    ASSERT_EQ(w.Lst1->rowCount(), 4);
    EXPECT_EQ(w.Lst1->item(1, 1)->text().toStdString(), "1000.5");
    w.BtnNext->click();
    EXPECT_EQ(w.Lst1->item(1, 1)->text().toStdString(), "1001.5");

    // The entry is a divisor but the file keeps its reciprocal: 100 comes out as DIVISOR_XY=0.01.
    w.DivXY->setText("100");
    // The file's number is not the button's index plus one: button 4 is written as 5, button 8 in
    // the second window as 3.
    w.RbCentr[4]->setChecked(true);
    dialogs.SaveNames.push_back(dir.Dir + "/body.dbp");
    w.BtnOK->click();
    EXPECT_EQ(dialogs.SaveSpecs.back().Title, "Bodová databáze");
    EXPECT_EQ(dialogs.SaveSpecs.back().FileName, "body.DBP");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const std::string py = dir.Dir + "/read.py";
    // A parser that knows nothing of the window reads the file. Interpolation is off so that a %
    // would stay as it is, and optionxform is replaced because the default would turn the keys to
    // small letters and hide a wrong spelling. The last line printed shows that a dBASE table gets
    // no DbTyp key.
    std::ofstream(py)
        << "import configparser,sys\n"
           "c=configparser.ConfigParser(interpolation=None)\nc.optionxform=str\n"
           "c.read(sys.argv[1],encoding='cp1250')\ns=c['START']\n"
           "print('|'.join(k+'='+s[k] for k in ['DATABASE','TABLE','FILE.X','FILE.Y','FILE.LINK',"
           "'DIVISOR_XY','TEXT.CENTR','FILE.TEXT','TEXT.FONT','TxtField']))\n"
           "print('DbTyp' in s)\n";
    // DATABASE is empty because the description lies in the table's own folder; the second window
    // saves one folder deeper and has to name it.
    EXPECT_EQ(RunTool("python3 " + py + " " + dir.Dir + "/body.dbp"),
              "DATABASE=|TABLE=body.dbf|FILE.X=X|FILE.Y=Y|FILE.LINK=MSLINK|DIVISOR_XY=0.01|TEXT.CENTR=5|"
              "FILE.TEXT=TEXT|TEXT.FONT=Times New Roman|TxtField=TEXT\nFalse\n");

    TFDbBodCre other;
    Open(other, dir.Dir + "/body.dbf");
    other.RbCentr[8]->setChecked(true);
    other.DivXY->setText("0");
    EXPECT_FALSE(other.BtnOK->isEnabled()) << "a divisor of 0";
    // A disabled button ignores click(), so the divisor must be valid again before OK is used
    // below.
    other.DivXY->setText("1");
    ::mkdir((dir.Dir + "/sub").c_str(), 0700);
    dialogs.SaveNames.push_back(dir.Dir + "/sub/b.dbp");
    other.BtnOK->click();
    const std::string text = ReadTestFile(dir.Dir + "/sub/b.dbp");
    EXPECT_NE(text.find("TEXT.CENTR=3"), std::string::npos) << "bottom right";
    EXPECT_NE(text.find("DATABASE=" + dir.Dir + "/\n"), std::string::npos)
        << "another folder names the table's";
}

TEST_F(DbBodCreWindow, OkWaitsForTheLinkColumnWhichIsAddedAndNumbered) {
    TFDbBodCre w;
    const std::string table = PointTable(dir.Dir + "/xy.dbf", false);
    Open(w, table);
    EXPECT_FALSE(w.BtnOK->isEnabled()) << "no MSLINK column";
    EXPECT_FALSE(w.BtnMsl->isEnabled());
    // The button for adding the column needs a name, and one the table does not have yet.
    w.JmMsl->setText("MSLINK");
    EXPECT_TRUE(w.BtnMsl->isEnabled()) << "a name the table does not have";
    w.BtnMsl->click();
    EXPECT_TRUE(w.BtnOK->isEnabled());
    // The table is read from the disk again, not from the window. The new column stands last, and
    // the records are numbered from 1: record 0 gets 1, record 2 gets 3.
    const platform::TDbfTable t(table);
    ASSERT_EQ(t.FieldCount(), 4);
    EXPECT_EQ(t.Field(3).Length, 7);
    for (uint32_t r = 0; r < 3; ++r) {
        EXPECT_EQ(t.AsInteger(r, 3), r + 1);
        EXPECT_EQ(t.AsString(r, 0), "b" + std::to_string(r)) << "the records kept";
    }

    // A dragged column name replaces the entry's text.
    QMimeData mime;
    mime.setText("TEXT");
    // The drag is made of two events sent straight to the entry; the enter event goes first, as it
    // would in a real drag. Y is replaced by TEXT, not joined with it.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(w.JmPolY, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(w.JmPolY, &drop);
    EXPECT_EQ(w.JmPolY->text().toStdString(), "TEXT");
}

TEST_F(DbBodCreWindow, AWorkDatabaseGetsItsTableWithIndexesAndNumbers) {
    TFDbBodCreA w;
    const std::string db = dir.Dir + "/body.sqlite";
    Open(w, db);
    EXPECT_TRUE(platform::FileExists(db)) << "a new work database made at once";
    EXPECT_TRUE(w.BtnZaloz->isEnabled());
    // The steps are queued before the click because the table dialog is modal and the click
    // returns only after it closes. The name is put in the queue of inputs just before BtnSave
    // asks for it.
    auto create = [&](const std::string& name) {
        QTimer::singleShot(0, [&, name] {
            auto* e = dynamic_cast<TFSqlTableCreate*>(QApplication::activeModalWidget());
            ASSERT_NE(e, nullptr);
            // TEXT, X, Y and MSLINK make four, the empty row is the fifth.
            EXPECT_EQ(e->Db.nDef(), 5) << "the proposal and a row to type into";
            dialogs.Inputs.push_back(name);
            e->BtnSave->click();
        });
        w.BtnZaloz->click();
    };
    create("BODY");
    EXPECT_EQ(Sql(db, "SELECT name FROM sqlite_master WHERE type='index' ORDER BY name"),
              "mslink\ntext\nx\ny\n");
    // The answer reads as place in the index, column number and name: MSLINK is the index's first
    // column and the table's column 3, counted from 0.
    EXPECT_EQ(Sql(db, "PRAGMA index_info(mslink)"), "0|3|MSLINK\n");
    EXPECT_EQ(Sql(db, "SELECT \\\"unique\\\" FROM pragma_index_list('BODY') WHERE name='mslink'"), "1\n");
    EXPECT_EQ(w.Bod.Table, "BODY");
    EXPECT_TRUE(w.BtnOK->isEnabled());

    const std::string before = ReadTestFile(db);
    // The same name a second time must be refused, and the file is compared byte for byte to show
    // that the attempt left no trace.
    create("BODY");
    EXPECT_EQ(dialogs.Shown.back(), "Tabulka BODY již existuje");
    EXPECT_EQ(ReadTestFile(db), before) << "nothing written";

    // Made outside the window and without MSLINK, so that the column has to be added to records
    // that exist already.
    Sql(db, "CREATE TABLE T3 (TEXT TEXT, X DOUBLE, Y DOUBLE); INSERT INTO T3 VALUES "
            "('a',1,2),('b',3,4),('c',5,6)");
    TFDbBodCreA again;
    Open(again, db);
    EXPECT_TRUE(again.BtnPripoj->isVisibleTo(&again)) << "two tables wait for Připoj";
    // With more than one table the window does not attach one by itself; entry 1 is T3, after
    // BODY.
    again.ComboBoxTable->setCurrentIndex(1);
    again.BtnPripoj->click();
    EXPECT_EQ(again.Bod.Table, "T3");
    again.JmMsl->setText("MSLINK");
    again.BtnMsl->click();
    EXPECT_EQ(Sql(db, "SELECT MSLINK FROM T3 ORDER BY rowid"), "1\n2\n3\n");
    EXPECT_TRUE(again.BtnOK->isEnabled());
    dialogs.SaveNames.push_back(dir.Dir + "/t3.dbp");
    again.BtnOK->click();
    const std::string dbp = ReadTestFile(dir.Dir + "/t3.dbp");
    // Unlike the dBASE description above, the one for a work database carries a DbTyp.
    EXPECT_NE(dbp.find("DbTyp=3\n"), std::string::npos);
    EXPECT_NE(dbp.find("DATABASE=body.sqlite\n"), std::string::npos) << "the bare name in its folder";
    EXPECT_NE(dbp.find("TABLE=T3\n"), std::string::npos);
}

TEST_F(DbBodCreWindow, TheWindowsShowTheirControls) {
    TFDbBodCre w;
    TFDbBodCreA a;
    EXPECT_EQ(w.windowTitle().toStdString(), "Bodová databáze");
    EXPECT_EQ(a.windowTitle().toStdString(), "Bodová databáze ADO");
    EXPECT_EQ(w.FilenameEdit1->text().toStdString(), "*.dbf");
    // A dBASE field name has at most 10 characters, hence the shorter limit here than in the other
    // window.
    EXPECT_EQ(w.JmPolX->maxLength(), 10);
    EXPECT_EQ(a.JmPolX->maxLength(), 31);
    EXPECT_EQ(w.DivXY->text().toStdString(), "1.0000");
    EXPECT_EQ(w.TxHeight->text().toStdString(), "1.70");
    EXPECT_EQ(w.TxScale->text().toStdString(), "1000");
    EXPECT_EQ(w.JeDgnXY->toolTip().toStdString(), "S-JTSK pro zobrazení v DGN");
    EXPECT_EQ(w.CenColBtn->toolTip().toStdString(), "Barva okraje");
    EXPECT_EQ(w.CenColBtn->ColorIndex(), 1);
    EXPECT_EQ(w.CenFilBtn->ColorIndex(), 14);
    EXPECT_EQ(w.TxColBtn->toolTip().toStdString(), "Barva textu");
    EXPECT_TRUE(w.CBxTestLink->isChecked());
    EXPECT_EQ(w.CBxTestLink->text().toStdString(), "Pouze >0");
    EXPECT_EQ(w.BtnZaloz->text().toStdString(), "Založit tabulku");
    EXPECT_EQ(a.BtnZaloz->text().toStdString(), "Založit &tabulku");
    EXPECT_EQ(w.RgTxCentr->title().toStdString(), " Centr ");
    EXPECT_TRUE(w.RbCentr[0]->isChecked()) << "top left";
    EXPECT_EQ(w.GbLink->title().toStdString(), " Link ");
    EXPECT_FALSE(w.GbPopis->isEnabled()) << "no table open";
    EXPECT_FALSE(w.BtnOK->isEnabled());
    EXPECT_EQ(a.ActMdb97->text().toStdString(), "Z&alož MDB V97");
    EXPECT_EQ(a.BtnMdb->defaultAction(), a.ActMdb2000);
    EXPECT_EQ(w.Lst1->horizontalHeaderItem(0)->text().toStdString(), "Položka");
    QStringList special;
    for (int i = 0; i < w.ComboBox1->count(); ++i)
        special << w.ComboBox1->itemText(i);
    // Joined with bars, the list reads as two names with a dollar sign and an empty entry at the
    // end; they are offered before a table is open.
    EXPECT_EQ(special.join("|").toStdString(), "$EN_PARC|$RADNI_PARC |");
}

} // namespace
} // namespace tarvo
