/*
 * Runs the SQL query window over a real design file and the dBASE folder. The fixture builds the
 * drawing, the link to entity 1 and the window on top of each other. Run puts a query into the
 * editor and executes it, its rows land in the link's TbHl data set, and the tests then filter,
 * export, search, select or show them. Dialogs, error display and result output are replaced by
 * callbacks, and state that a query sets, such as enabled buttons, is checked after a fresh Run.
 */
#include "dgn/dblink/qt/DbHled1.h"

#include "dgn/dblink/DmDbDat1.h"
#include "dgn/dblink/tests/DbLinkFixture.h"
#include "dgn/model/DgnObjN.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/DgnGds.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/DataSetText.h"
#include "platform/Dbf.h"
#include "platform/mdb/Mdb.h"
#include "platform/testsupport/TestFiles.h"
#include "platform/testsupport/UserSqlBypass.h"
#include "printing/DataSetManager.h" // ResultOutputPort, ExportResultXLS
#include "display/DisplayMsg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include <filesystem>
#include <map>

namespace tarvo {
namespace {

// A DGN drawing of three lines, linked to the records 101, 102 and 103 of entity 1: the link index of the
// drawing source is stood in for here, so that the window's work runs on a real design file.
class TLinkedDgn : public TGdsDgn {
public:
    using TGdsDgn::TGdsDgn;
    std::map<int64_t, std::pair<int32_t, TDPoint>> Links; // link value -> element and its point
    // Link values are found for entity 1 only, and the selection is emptied first, so a miss
    // leaves it empty.
    bool GetMsLink(const TDbLinkRec& ID, int32_t, int32_t, TDbSelRec1A& sel, int32_t) override {
        sel.clear();
        const int64_t key = ID.DbLink4;
        const auto it = Links.find(key);
        if (ID.Entity != 1 || it == Links.end())
            return false;
        TDbSelRec1 r;
        r.ObjID = it->second.first;
        r.Centr = it->second.second;
        // The window reaches one unit to each side of the point: for 102 at (10, 0) it runs from
        // (9, -1) to (11, 1).
        r.Okno = {r.Centr.X - 1, r.Centr.Y - 1, r.Centr.X + 1, r.Centr.Y + 1};
        sel.push_back(r);
        return true;
    }
    // Par must point to a rectangle, as it is read before Typ is looked at. Only Typ 1 yields
    // records, and a point on the edge counts as inside.
    void VyberDbLinky(int32_t Typ, int32_t Entity, void* Par, TObjSelectFile* sf) override {
        const TDRect lim = *static_cast<const TDRect*>(Par);
        for (const auto& [link, el] : Links) {
            const TDPoint p = el.second;
            if (Typ != 1 || p.X < lim.X1 || p.X > lim.X2 || p.Y < lim.Y1 || p.Y > lim.Y2)
                continue;
            TNParCisRec c;
            // A link travels in the record as the entity in Cflag4 and the link value in
            // ParPodDil.
            c.Cflag4 = Entity;
            c.ParPodDil = static_cast<int32_t>(link);
            // The shared record is cleared for each link, so nothing of the previous one stays in
            // it.
            sf->oi = TObjSelect{};
            sf->oi.Data.SetCcN(c);
            sf->AddRec(&sf->oi);
        }
    }
};

class DbHled1Test : public test::DbLinkTest {
protected:
    void SetUp() override {
        test::DbLinkTest::SetUp();
        test::TDgnFileBytes b(1, 1);
        // The three lines cover X from 0 to 5, 10 to 15 and 20 to 25.
        for (int i = 0; i < 3; ++i)
            b.Add(test::TDgnBytes(3, 1, 16).Range(10 * i, 0, 10 * i + 5, 5));
        Drawing = std::make_unique<TLinkedDgn>(Folder.Write("d.dgn", b.Bytes()), 34, 1);
        for (int i = 0; i < 3; ++i)
            Drawing->Links[101 + i] = {i + 2, TDPoint{double(10 * i), 0}}; // after the header's two elements
        Link = std::make_unique<TDgnDbLink>(Drawing.get(), 0, 0);
        Link->DM1->SetSubTyp(1);
        Link->SetDbPath(Dir);
        Link->SetEntNum(1);
        W = std::make_unique<TFDbHled1>(*Link);
        W->SetOwn(Drawing.get());
        // An error fails the test by default; tests that expect one put their own handler here.
        W->ShowError = [](const std::string& e) { ADD_FAILURE() << e; };
        // The entity was chosen before the window existed, so the window is told of it by hand.
        W->ChangeEntNum(*Link->DM1);
        // Counts the messages by number; tests clear the counts before the step they measure.
        Seen = platform::MessageBus().Register([this](platform::TMessage& m) { ++Count[m.Msg]; });
    }
    // The output port is global and may hold callbacks that refer to a finished test's locals. The
    // rest goes in the reverse order of building, since the window refers to the link and the link
    // to the drawing.
    void TearDown() override {
        ResultOutputPort() = {};
        W.reset();
        Link.reset();
        Drawing.reset();
        test::DbLinkTest::TearDown();
    }
    // Gives a result column as text, row by row. The name must be a column of the last query.
    std::vector<std::string> Column(const char* name) {
        std::vector<std::string> v;
        const platform::TDataSet& d = Link->DM1->TbHl;
        for (int32_t r = 0; r < d.RecordCount(); ++r)
            v.push_back(platform::FieldText(d.Value(r, d.FieldByName(name))));
        return v;
    }
    void Run(const std::string& sql) {
        W->SqlEdit->setPlainText(QString::fromStdString(sql));
        W->SpustitSql();
    }
    test::TTempFolder Folder;
    std::unique_ptr<TLinkedDgn> Drawing;
    std::unique_ptr<TDgnDbLink> Link;
    std::unique_ptr<TFDbHled1> W;
    platform::TReceiverId Seen = 0;
    std::map<uint32_t, int> Count;
};

TEST_F(DbHled1Test, TheTableQueryAndItsParametersRunAgainstTheCaptionsTable) {
    EXPECT_EQ(W->windowTitle(), "parcely");
    EXPECT_EQ(W->SqlEdit->toPlainText(), "SELECT * FROM \"PARCELY\"");
    EXPECT_EQ(W->fnVyberVeQYD->text(), "Vyber v DGN");
    // One query holds the editor's special parts together: a model block before the statement, a
    // "%skryj" comment naming a column to hide, a doubled colon inside a string and the table
    // parameter. The condition leaves 102 and 103.
    Run("/*_FQBMODEL model _FQBEND*/SELECT MSLINK, 'a::b' AS P -- %skryj ID\nFROM :$TABLENAME WHERE MSLINK > "
        "101");
    EXPECT_EQ(Column("MSLINK"), (std::vector<std::string>{"102", "103"}));
    EXPECT_EQ(Column("P"), (std::vector<std::string>{"a:b", "a:b"})) << "\"::\" reaches the query as \":\"";
    EXPECT_EQ(Link->HideColN, std::vector<std::string>{"ID"});
    // The lower panel shows the number of rows.
    EXPECT_EQ(W->PanDole->text(), "2");

    std::string error;
    // The next statement must fail, so the handler that would fail the test is replaced.
    W->ShowError = [&](const std::string& e) { error = e; };
    Run("DELETE FROM :$TABLENAME");
    EXPECT_EQ(W->Hled.RowCount(), 0) << "user SQL only reads";
    EXPECT_FALSE(error.empty());
    // The file is opened anew, so the count comes from the disk and not from the window.
    EXPECT_EQ(platform::TDbfTable(Dir + "/parcely.dbf").RecordCount(), 3u);
}

TEST_F(DbHled1Test, TheResultIsExportedAsTheOtherDatabaseWindowsExportIt) {
    Run("SELECT MSLINK FROM :$TABLENAME");
    std::string file;
    // The name is captured by reference, so setting file before each trigger answers the next save
    // dialog.
    W->SaveDialog = [&](const char*, const char*) { return file; };
    file = Dir + "/vysledek.XLS";
    // The same action writes two formats, chosen by the extension of the name, whatever its case.
    W->acCsvHead->trigger();
    EXPECT_EQ(test::ReadTestFile(file).substr(0, 13), "ID;PWXL;N;E\r\n") << "an .XLS name gives SYLK";
    file = Dir + "/vysledek.csv";
    W->acCsvHead->trigger();
    EXPECT_EQ(test::ReadTestFile(file), "MSLINK\r\n101\r\n102\r\n103\r\n");
    file = Dir + "/vysledek.xls";
    // The HTML export puts its own extension in place of the given one: "vysledek.xls" becomes
    // "vysledek.HTML".
    W->acHtml->trigger();
    EXPECT_NE(test::ReadTestFile(Dir + "/vysledek.HTML").find("<th>MSLINK</th>"), std::string::npos);
    file = Dir + "/vysledek.dbf";
    W->acDbf->trigger();
    const platform::TDbfTable t(file);
    ASSERT_EQ(t.FieldCount(), 1);
    EXPECT_EQ(t.Field(0).Length, 3) << "as wide as the widest value";
    EXPECT_EQ(t.RecordCount(), 3u);
}

TEST_F(DbHled1Test, TheResultGoesToAWorkbookThroughTheResultOutput) {
    Run("SELECT * FROM :$TABLENAME");
    EXPECT_FALSE(W->acExcel->isEnabled()) << "no workbook export bound";
    ResultOutputPort().Excel = ExportResultXLS;
    // The query is run again so that the actions are enabled according to the output now bound.
    // Only Excel is bound, so printing stays disabled.
    Run("SELECT * FROM :$TABLENAME");
    EXPECT_TRUE(W->acExcel->isEnabled());
    EXPECT_FALSE(W->acTisk->isEnabled());
    W->SaveDialog = [this](const char*, const char*) { return Dir + "/vysledek.xls"; };
    W->acExcel->trigger();
    // The given ".xls" name is saved as ".xlsx".
    EXPECT_NE(test::ReadZipEntry(Dir + "/vysledek.xlsx", "xl/workbook.xml").find("List1"), std::string::npos);
    // Print and look go through the result output too, the print with the window.
    std::vector<std::string> asked;
    ResultOutputPort().Print = [&](QWidget* form, platform::TDataSet& d, const std::string&) {
        // Addresses are compared, so the print must get the window itself and the very data set of
        // the result, not a copy.
        asked.push_back(form == W->window() && &d == &Link->DM1->TbHl ? "print" : "?");
    };
    ResultOutputPort().Look = [&](platform::TDataSet& d) { asked.push_back(&d == &Link->DM1->TbHl ? "look" : "?"); };
    Run("SELECT * FROM :$TABLENAME");
    ASSERT_TRUE(W->acTisk->isEnabled() && W->acVzhled->isEnabled());
    W->acTisk->trigger();
    W->acVzhled->trigger();
    EXPECT_EQ(asked, (std::vector<std::string>{"print", "look"}));
}

// The window's query over the dBASE folder and over a copy of an Access file: only reading passes.
TEST_F(DbHled1Test, EveryWayOutOfReadingIsRefused) {
    std::string error;
    W->ShowError = [&](const std::string& e) { error = e; };
    // Runs one text and returns its error, empty if it passed. A text that was refused must leave
    // no rows in the window.
    const auto run = [&](const std::string& text) {
        error.clear();
        Run(text);
        EXPECT_TRUE(error.empty() || W->Hled.RowCount() == 0) << text;
        return error;
    };
    const std::string dbf = Dir + "/parcely.dbf", dbfBytes = test::ReadTestFile(dbf);
    // The row count is read from the file at each call, independently of the window's data set.
    test::ExpectUserSqlBypassesRefused(
        "PARCELY", Dir, run, [&] { return static_cast<int64_t>(platform::TDbfTable(dbf).RecordCount()); });
    EXPECT_EQ(test::ReadTestFile(dbf), dbfBytes);

    const std::string mdb = Dir + "/k.mdb";
    std::filesystem::copy_file(std::string(TARVO_TESTDATA) + "/jackcess-mdb/testV1997.mdb", mdb);
    const std::string mdbBytes = test::ReadTestFile(mdb);
    // With type 2 the path itself names the tables: "k.mdb;1=Table1" gives entity 1 the table
    // Table1, with no catalogue.
    Link->DM1->SetSubTyp(2);
    Link->SetDbPath(mdb + ";1=Table1");
    Link->SetEntNum(1);
    W->ChangeEntNum(*Link->DM1);
    error.clear();
    // A plain query must work first; otherwise the refusals below could come from a database that
    // did not open.
    Run("SELECT * FROM Table1");
    ASSERT_EQ(error, "");
    ASSERT_EQ(Link->DM1->TbHl.RecordCount(), 2);
    test::ExpectUserSqlBypassesRefused("Table1", Dir, run, [&] {
        platform::TDataSet rows;
        platform::TMdbFile(mdb).ReadTable("Table1", rows);
        return static_cast<int64_t>(rows.RecordCount());
    });
    EXPECT_EQ(test::ReadTestFile(mdb), mdbBytes);
}

TEST_F(DbHled1Test, TheWindowFilterKeepsTheRowsInsideOrOutside) {
    // X runs from -1 to 11 and Y from -1 to 6, so the points of 101 at (0, 0) and 102 at (10, 0)
    // are inside and 103 at (20, 0) is outside.
    const TDRect window{-1, -1, 11, 6};
    W->Hled.Okno.FenceSet(0, &window, nullptr);
    W->CbxOkno->setEnabled(true);
    W->CbxOkno->setChecked(true);
    Run("SELECT * FROM PARCELY");
    EXPECT_EQ(Column("MSLINK"), (std::vector<std::string>{"101", "102"}));
    // Switches the filter to "-"; the rows change only with the next Run.
    W->TBvyberOkno->click();
    Run("SELECT * FROM PARCELY");
    EXPECT_EQ(Column("MSLINK"), std::vector<std::string>{"103"})
        << "\"-\": exactly the rows not in the window";
}

TEST_F(DbHled1Test, AResultWithoutLinkColumnsCannotBeShownOrSelected) {
    Run("SELECT TEXT FROM PARCELY");
    EXPECT_EQ(W->Hled.RowCount(), 3);
    // isHidden tells whether the button itself was hidden. The window is never shown here, so
    // isVisible would be false in either case.
    EXPECT_TRUE(W->BtnZobraz1->isHidden());
    EXPECT_FALSE(W->fnVyberVeQYD->isEnabled());
    Run("SELECT * FROM PARCELY");
    EXPECT_FALSE(W->BtnZobraz1->isHidden());
    EXPECT_TRUE(W->fnVyberVeQYD->isEnabled());
}

TEST_F(DbHled1Test, F3WithoutAFindOpensTheDialogAndThenGoesOn) {
    int asked = 0;
    W->FindDialog = [&](TFDbHled1&) -> std::optional<std::pair<std::string, std::string>> {
        // The text to look for and the column to look in.
        ++asked;
        return std::make_pair(std::string("t"), std::string("TEXT"));
    };
    Run("SELECT * FROM PARCELY");
    ASSERT_EQ(W->DBGrid3->model()->rowCount(), 3);
    W->FindNext();
    EXPECT_EQ(asked, 1);
    // Rows count from 0; "první" and "druhý" contain no "t", so the search passes them and stops
    // on the third row.
    EXPECT_EQ(W->DBGrid3->currentIndex().row(), 2) << "třetí";
    EXPECT_EQ(W->LabHled->text(), "V TEXT hledám \"t\"");
    W->FindNext();
    EXPECT_EQ(asked, 1) << "a found record arms the next F3";
    EXPECT_FALSE(W->Search.Next) << "nothing after the last";
}

TEST_F(DbHled1Test, SelectingTheResultInTheDrawingIsOneBatch) {
    Run("SELECT * FROM PARCELY WHERE MSLINK <> 102");
    // Messages still queued from the query are delivered before the counts are cleared, so only
    // those of the selection are counted.
    platform::MessageBus().processPendingMessages();
    Count.clear();
    W->VyberVeQyd();
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(Drawing->DgnF().SelObjCount(), 2);
    EXPECT_EQ(Count[1345], 1) << "one notice for the batch";
    TDgnElAdr a;
    // Element 2 belongs to 101 and element 3 to 102. Bit 0x40 of eLev is set on the selected one
    // only.
    ASSERT_TRUE(Drawing->DgnF().ReadAdr(2, a));
    EXPECT_TRUE(a.eLev & 0x40);
    ASSERT_TRUE(Drawing->DgnF().ReadAdr(3, a));
    EXPECT_FALSE(a.eLev & 0x40) << "102 was not in the result";

    // The sign is read when selecting, so the same result now takes its two elements out of the
    // selection without a new query.
    W->TBVyberTyp->click();
    W->VyberVeQyd();
    EXPECT_EQ(Drawing->DgnF().SelObjCount(), 0) << "\"-\" unselects";
}

TEST_F(DbHled1Test, ZobrazPostsTheElementsPlace) {
    Run("SELECT * FROM PARCELY");
    // Row 2 is record 103, whose point was set at X = 20.
    W->DBGrid3->setCurrentIndex(W->DBGrid3->model()->index(2, 0));
    std::optional<TObjSelect> shown;
    platform::TMessageBus& bus = platform::MessageBus();
    bus.SetMainWindow(bus.Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_POINTAT)
            shown = std::any_cast<TObjSelect>(&m.LParam) ? std::optional(std::any_cast<TObjSelect>(m.LParam))
                                                         : std::nullopt;
    }));
    W->Zobraz();
    // The message is posted, not sent, so it reaches the handler only when the queue is processed.
    bus.processPendingMessages();
    ASSERT_TRUE(shown);
    const TDPoint p = shown->Data.P[0];
    EXPECT_EQ(p.X, 20);
}

} // namespace
} // namespace tarvo
