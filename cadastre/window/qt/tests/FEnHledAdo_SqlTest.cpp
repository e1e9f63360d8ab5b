// The cadastral window's extract and SQL pages headless over the outside sample Export_vse.
#include "cadastre/window/qt/FEnHledAdo.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/db/tests/KnTestDb.h"
#include "cadastre/window/SqlVfk.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "foundation/qt/DataSetModel.h"
#include "foundation/qt/DbGridFoot.h"
#include "foundation/qt/KGrid.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/DataSetText.h"
#include "platform/Messages.h"
#include "platform/testsupport/TestFiles.h"
#include "printing/qt/FrRichEd.h"
#include "printing/DataSetManager.h" // ResultOutputPort, ExportResultXLS
#include "printing/qt/DSetPrin.h"    // PrintResultTable
#include "printing/qt/ReportPreview.h"
#include "printing/qt/SetDtSet.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <set>

namespace tarvo::test {
namespace {

// Drives the cadastral window through its own widgets and actions, then compares its labels, grids
// and written files with numbers that Rows reads from the same database over a separate read-only
// connection. KnPages replaces the window's message, save and prompt dialogs with recorders, so a
// run never waits for a user and the tests can check what was asked. Export, print and look
// functions reach the window through the global ResultOutputPort, which a test fills before it
// runs its query and TearDown empties. Rows gives the first column of the first row, or -1 when
// the query returns none.
int64_t Rows(const std::string& db, const std::string& sql) {
    platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement s = c.Prepare(sql);
    return s.Step() ? s.ColumnInt64(0) : -1;
}

// The query page's bar: after "Spustit SQL" a drop-down of the main window's fence commands whose last
// chosen one becomes its own, after "Seznam parcel" the cancel-selection command; without a main window
// they are there, disabled.
TEST(KnSqlBar, FenceCommandsAndCancelSelectionOfTheMainWindow) {
    // Declared before the window, so the actions it owns outlive the buttons that use them.
    QObject owner;
    std::map<uint16_t, QAction*> actions;
    std::vector<uint16_t> run;
    TKnWindowHost h;
    // The stub keeps each action under its command number and logs its triggers, so the checks
    // below can compare pointers: the window has to use the host's own action, not one that merely
    // looks like it.
    h.CmdAction = [&](uint16_t n) {
        auto* a = new QAction(QString::number(n), &owner);
        QObject::connect(a, &QAction::triggered, [&run, n] { run.push_back(n); });
        return actions[n] = a;
    };
    TFEnHledAdo w(h);
    std::vector<std::string> bar;
    QLayout* l = w.PanVyber->layout();
    // Layout items that hold no tool button are skipped. A button goes by its object name, or by
    // the text of its default action with the mnemonic "&" removed.
    for (int i = 0; i < l->count(); ++i)
        if (auto* b = qobject_cast<QToolButton*>(l->itemAt(i)->widget()))
            bar.push_back(!b->objectName().isEmpty() ? b->objectName().toStdString()
                                                     : b->defaultAction()->text().remove('&').toStdString());
    // A missing name yields bar.size(). The comparisons below then fail, because no position in
    // the bar equals size + 1 and two missing names give size against size + 1.
    const auto at = [&](const std::string& name) {
        return std::find(bar.begin(), bar.end(), name) - bar.begin();
    };
    EXPECT_EQ(at("TBOhrada"), at("Spustit SQL") + 1) << ::testing::PrintToString(bar);
    EXPECT_EQ(at("TBUserUnSel"), at("Seznam parcel") + 1) << ::testing::PrintToString(bar);
    EXPECT_EQ(w.TBUserUnSel->defaultAction(), actions[128]);
    const QList<QAction*> fences = w.TBOhrada->menu()->actions();
    // Fatal on a mismatch, because the loops below index the list up to 4.
    ASSERT_EQ(fences.size(), 5);
    // The menu's order, not the numeric one: 177 stands before 176.
    const uint16_t numbers[] = {31, 32, 175, 177, 176};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(fences[k], actions[numbers[k]]) << numbers[k];
    EXPECT_EQ(w.TBOhrada->defaultAction(), actions[31]);
    // Positions 2, 4 and 3 are the commands 175, 176 and 177, which is the order the log has to
    // show.
    for (int k : {2, 4, 3}) {
        fences[k]->trigger();
        EXPECT_EQ(w.TBOhrada->defaultAction(), fences[k]) << "the last chosen one is the button's own";
    }
    EXPECT_EQ(run, (std::vector<uint16_t>{175, 176, 177}));
    w.TBOhrada->click();
    EXPECT_EQ(run.back(), 177);

    // However long the bar, the window's width stays that of its other pages.
    EXPECT_LT(w.minimumSizeHint().width(), w.PanVyber->minimumSizeHint().width());

    TFEnHledAdo alone(TKnWindowHost{});
    // The default action is dereferenced, so the window has to supply one even when the host has
    // no CmdAction.
    EXPECT_FALSE(alone.TBOhrada->defaultAction()->isEnabled());
    EXPECT_FALSE(alone.TBUserUnSel->defaultAction()->isEnabled());
}

class KnPages : public ::testing::Test {
protected:
    // After GTEST_SKIP the test body does not run but TearDown still does, so TearDown has to cope
    // with a window that was never created.
    void SetUp() override {
        if (ExportVseDb().empty())
            GTEST_SKIP() << "no outside test data";
        // The bus is shared by the whole process. Resetting it here and in TearDown keeps one
        // test's registrations out of the next.
        platform::MessageBus().Reset();
        platform::TMessageBus& bus = platform::MessageBus();
        // The main window's handler drops what it gets; these tests look only at the window
        // itself.
        bus.SetMainWindow(bus.Register([](platform::TMessage&) {}));
        TKnWindowHost h;
        h.Message = [this](const std::string& text) { Messages.push_back(text); };
        // The title is logged even while SaveAs is empty, in which case the answer is the same as
        // a cancelled dialog.
        h.SaveFile = [this](const TKnFileDialog& d) -> std::optional<std::string> {
            Titles.push_back(d.Title);
            return SaveAs;
        };
        // Leaves value as it came and returns true, so the default offered by the window is
        // accepted. The log entry joins caption, prompt and that default, with "|" before the
        // default.
        h.InputQuery = [this](const std::string& caption, const std::string& prompt, std::string& value) {
            Prompts.push_back(caption + prompt + "|" + value);
            return true;
        };
        w = std::make_unique<TFEnHledAdo>(h);
        w->ZalozDm1();
        w->OpenDatabase(ExportVseDb());
        w->resize(1100, 700);
        // The window has to be shown and its events handled, because isVisible() on a child is
        // true only when its ancestors are shown, and the grab needs a finished layout.
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window goes first, while the port and the bus it may still use are in place.
        w.reset();
        // A function left bound here would enable an export or print command in a later test that
        // expects it disabled.
        ResultOutputPort() = {};
        platform::MessageBus().Reset();
    }
    std::unique_ptr<TFEnHledAdo> w;
    std::vector<std::string> Messages, Titles, Prompts;
    std::optional<std::string> SaveAs;
    TTestDir dir;
};

TEST_F(KnPages, TheSqlPageShowsTheResultInItsGrid) {
    w->OvcNotebook1->setCurrentIndex(5);
    EXPECT_TRUE(w->TBsql->menuAction()->isVisible());
    EXPECT_EQ(w->LabCount->text(), "SQL=???");
    EXPECT_FALSE(w->fnSqlExec->isEnabled()) << "an empty editor runs nothing";
    // KU declared in a comment and written as :KU in the query: one parameter, asked once.
    w->SqlEdit->setPlainText(
        "SELECT KMENOVE_CISLO_PAR AS PARCIS, VYMERA_PARCELY AS VYMERA FROM PAR -- $KU\nWHERE KATUZE_KOD = :KU "
        "ORDER BY KMENOVE_CISLO_PAR, PODDELENI_CISLA_PAR");
    EXPECT_TRUE(w->fnSqlExec->isEnabled());
    // Only the Excel export is bound. That is why fnExpXls is expected enabled further down and
    // fnGridTisk disabled.
    ResultOutputPort().Excel = ExportResultXLS;
    w->ChBxAutoWidth->setChecked(true);
    w->fnSqlExec->trigger();
    QApplication::processEvents();
    // The part after "|" is the offered area 693936, accepted unchanged, so the counts below
    // filter by the same number.
    EXPECT_EQ(Prompts, std::vector<std::string>{"Zadejte KU|693936"});
    const int64_t rows = Rows(ExportVseDb(), "SELECT COUNT(*) FROM PAR WHERE KATUZE_KOD = 693936");
    EXPECT_EQ(w->LabCount->text().toLongLong(), rows);
    ASSERT_EQ(w->DBGrid6->Model()->rowCount(), rows);
    // The query sorts by parcel number, so its first row has to hold the smallest one.
    EXPECT_EQ(w->DBGrid6->Model()->data(w->DBGrid6->Model()->index(0, 0)).toLongLong(),
              Rows(ExportVseDb(), "SELECT MIN(KMENOVE_CISLO_PAR) FROM PAR WHERE KATUZE_KOD = 693936"));
    EXPECT_TRUE(w->fnExpCsvH->isEnabled());
    EXPECT_TRUE(w->SpButHledDB->isVisible());

    // The grab: the grid's first rows hold text, LabCount the count.
    const QImage shot = w->grab().toImage();
    QTableView* grid = w->DBGrid6->View();
    // The picture is of the whole window, so the viewport's corner is mapped into window
    // coordinates first. The rectangle covers both columns and three rows.
    const QRect first(grid->viewport()->mapTo(w.get(), QPoint(0, 0)),
                      QSize(grid->columnWidth(0) + grid->columnWidth(1), grid->rowHeight(0) * 3));
    // An empty area would show little more than the background and the grid lines; a third colour
    // means that something else, the text, was painted.
    std::set<QRgb> colours;
    for (int y = first.top(); y < first.bottom(); ++y)
        for (int x = first.left(); x < first.right(); ++x)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 2u) << "the first rows are drawn";
    const QRect count(w->LabCount->mapTo(w.get(), QPoint(0, 0)), w->LabCount->size());
    // One pixel with a grey value under 100 is enough, so both loops stop at the first.
    bool dark = false;
    for (int y = count.top(); y < count.bottom() && !dark; ++y)
        for (int x = count.left(); x < count.right() && !dark; ++x)
            dark = qGray(shot.pixel(x, y)) < 100;
    EXPECT_TRUE(dark) << "LabCount shows its text";
    shot.save(QString::fromStdString(dir.Path + "/sql.png"));

    // Find, filter bar and export.
    ASSERT_TRUE(w->Najdi("VYMERA", "25", false));
    EXPECT_EQ(w->LabHled->text(), QString::fromUtf8("V VYMERA hledám \"25\""));
    EXPECT_TRUE(
        QString::fromStdString(platform::FieldText(w->Dm1()->TbHl.Value(grid->currentIndex().row(), 1)))
            .startsWith("25"));
    w->ChBxFiltr->setChecked(true);
    // Column 0 is filtered by the beginning of its text: 12, 120 and 1250 stay, 312 goes. The LIKE
    // '12%' in the check counts the same rows.
    w->SetFiltr(0, "12");
    EXPECT_EQ(w->LabCount->text().toLongLong(),
              Rows(ExportVseDb(),
                   "SELECT COUNT(*) FROM PAR WHERE KATUZE_KOD = 693936 AND KMENOVE_CISLO_PAR LIKE '12%'"));
    SaveAs = dir.Path + "/vysledek.csv";
    w->fnExpCsvH->trigger();
    EXPECT_EQ(Titles, std::vector<std::string>{"Export CSV"});
    // The header line is 15 characters long: 6 for PARCIS, the semicolon, 6 for VYMERA and the two
    // of the line end.
    EXPECT_EQ(ReadTestFile(*SaveAs).substr(0, 15), "PARCIS;VYMERA\r\n") << "names without the quote";
    EXPECT_TRUE(w->fnExpXls->isEnabled());
    EXPECT_FALSE(w->fnGridTisk->isEnabled()) << "no table printer bound";
    // The name is given with .XLS, yet the workbook is read back as .xlsx: the export replaces the
    // extension.
    SaveAs = dir.Path + "/vysledek.XLS";
    w->fnExpXls->trigger();
    EXPECT_EQ(Titles.back(), "Export Excel XLS");
    EXPECT_NE(ReadZipEntry(dir.Path + "/vysledek.xlsx", "xl/workbook.xml").find("List1"), std::string::npos);
    const QString all = QString::number(w->Dm1()->TbHl.RecordCount());
    // Makes sure the filter really leaves rows out; otherwise the check after switching it off
    // would prove nothing.
    ASSERT_NE(w->LabCount->text(), all);
    w->ChBxFiltr->setChecked(false);
    EXPECT_EQ(w->LabCount->text(), all) << "filtering off counts every row again";
    // The count alone would not reveal a row still hidden in the view, so the view is asked about
    // each one.
    for (int r = 0; r < w->Dm1()->TbHl.RecordCount(); ++r)
        ASSERT_FALSE(grid->isRowHidden(r)) << r;

    w->fnSqlClear->trigger();
    EXPECT_EQ(w->LabCount->text(), "SQL=???");
    EXPECT_EQ(w->DBGrid6->Model()->rowCount(), 0);
}

// Every parcel of a cadastral area into a workbook: the header row and one row per parcel.
TEST_F(KnPages, TheWholeResultOfAnAreaGoesToTheWorkbook) {
    ResultOutputPort().Excel = ExportResultXLS;
    w->OvcNotebook1->setCurrentIndex(5);
    w->SqlEdit->setPlainText("SELECT * FROM PAR WHERE KATUZE_KOD = 693936");
    ASSERT_TRUE(w->SpustitSql());
    // Fixes the size of the result first: 615 parcels, so the sheet has to hold 615 + 1 rows with
    // its header.
    ASSERT_EQ(w->LabCount->text().toLongLong(), 615);
    ASSERT_TRUE(w->fnExpXls->isEnabled());
    SaveAs = dir.Path + "/par.xls";
    w->fnExpXls->trigger();
    const std::string sheet = ReadZipEntry(dir.Path + "/par.xlsx", "xl/worksheets/sheet1.xml");
    size_t rows = 0;
    // The space in "<row " keeps longer tag names starting with "row" out of the count. Searching
    // on from at + 1 finds each row once.
    for (size_t at = sheet.find("<row "); at != std::string::npos; at = sheet.find("<row ", at + 1))
        ++rows;
    EXPECT_EQ(rows, 616u);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Messages.empty()) << Messages.front();
}

// "Tisk výsledku" of every parcel of an area: the report's preview, while the window is hidden, exports it to
// an A4 PDF that holds the captions and the first parcel's number; the window is back afterwards.
TEST_F(KnPages, ThePrintOfTheResultGoesToPdfWhileTheWindowIsHidden) {
    FilesCtx().CachedIniName = dir.Path + "/tarvo.ini"; // hiding keeps the window's placement there
    ResultOutputPort().Print = PrintResultTable;
    w->OvcNotebook1->setCurrentIndex(5);
    w->SqlEdit->setPlainText("SELECT * FROM PAR WHERE KATUZE_KOD = 693936 ORDER BY KMENOVE_CISLO_PAR");
    ASSERT_TRUE(w->SpustitSql());
    ASSERT_EQ(w->LabCount->text().toLongLong(), 615);
    ASSERT_TRUE(w->fnGridTisk->isEnabled());
    const std::string pdf = dir.Path + "/tisk.pdf";
    bool hidden = false;
    {
        // Has to be set up before the trigger: the preview is modal and trigger() returns only
        // once it is closed. The callback runs while it is open, so that is the moment to look at
        // the window's visibility, and reject() ends the wait.
        test::TModalAnswer<TReportPreview> answer([&](TReportPreview& p) {
            hidden = !w->isVisible();
            p.Export(pdf);
            p.reject();
        });
        w->fnGridTisk->trigger();
        // Without this a preview that never opened would show up only as a missing PDF.
        EXPECT_TRUE(answer.Seen);
    }
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(w->isVisible() && w->isEnabled());
    EXPECT_NE(RunTool("pdfinfo " + pdf).find("595 x 842 pts (A4)"), std::string::npos);
    const std::string text = RunTool("pdftotext " + pdf + " -");
    // The expected number is read from the database; the query's order puts that parcel at the top
    // of the report.
    const std::string first = std::to_string(
        Rows(ExportVseDb(), "SELECT MIN(KMENOVE_CISLO_PAR) FROM PAR WHERE KATUZE_KOD = 693936"));
    for (const std::string& s : {std::string("KATUZE_KOD"), first})
        EXPECT_NE(text.find(s), std::string::npos) << s;
}

// "Vzhled výsledku": a field unticked in the dialog leaves the window's grid.
TEST_F(KnPages, TheResultLookHidesAnUntickedField) {
    ResultOutputPort().Look = ShowResultLookDialog;
    w->OvcNotebook1->setCurrentIndex(5);
    w->SqlEdit->setPlainText(
        "SELECT KMENOVE_CISLO_PAR AS PARCIS, VYMERA_PARCELY AS VYMERA FROM PAR WHERE KATUZE_KOD = 693936");
    ASSERT_TRUE(w->SpustitSql());
    ASSERT_TRUE(w->fnGridVzhled->isEnabled());
    ASSERT_EQ(w->DBGrid6->Model()->columnCount(), 2);
    {
        test::TModalAnswer<TFSetDataSet> answer([](TFSetDataSet& d) {
            // FocusCell takes the column, then the row. Row 1 is the first field, so row 2 is
            // VYMERA, and the focused cell's editor is its check box.
            d.LstH->FocusCell(1, 2);
            // If the editor is no check box nothing is changed here, and the column count after
            // the dialog gives it away.
            if (auto* box = qobject_cast<QCheckBox*>(d.LstH->Editor()))
                box->setChecked(false);
            d.LstH->FocusCell(5, 1); // "Šířka" of the first field
            if (auto* width = qobject_cast<QLineEdit*>(d.LstH->Editor()))
                width->setText("30");
            d.BitBtn1->click();
        });
        w->fnGridVzhled->trigger();
        EXPECT_TRUE(answer.Seen);
    }
    EXPECT_EQ(w->DBGrid6->Model()->columnCount(), 1);
    EXPECT_EQ(w->DBGrid6->Model()->headerData(0, Qt::Horizontal).toString(), "PARCIS");
    QTableView* grid = w->DBGrid6->View();
    // The width entered as 30 characters becomes pixels by the font's average width plus a margin
    // of 8: with an average of 7 that is 218.
    EXPECT_EQ(grid->columnWidth(0), 30 * grid->fontMetrics().averageCharWidth() + 8)
        << "its width in characters";
}

TEST_F(KnPages, ErrorsAndRefusalsShowTheirTexts) {
    w->OvcNotebook1->setCurrentIndex(5);
    // The first statement fails on an unknown table, the second is refused because it would write.
    // Both leave the page without a result, and each reports exactly one text, in this order.
    for (const char* text : {"SELECT * FROM NENI", "DELETE FROM PAR"}) {
        w->SqlEdit->setPlainText(text);
        EXPECT_FALSE(w->SpustitSql());
        EXPECT_EQ(w->LabCount->text(), "SQL=???");
    }
    EXPECT_EQ(Messages, (std::vector<std::string>{"no such table: NENI", "not authorized"}));
    // All 618 parcels of the sample, the 615 of area 693936 among them, are still there after the
    // refused DELETE.
    EXPECT_EQ(Rows(ExportVseDb(), "SELECT COUNT(*) FROM PAR"), 618);
}

TEST_F(KnPages, TheOwnersQueryFollowsItsFilterAndOrder) {
    w->OvcNotebook1->setCurrentIndex(5);
    EXPECT_FALSE(w->Filtr->isEnabled());
    w->fnVlastnici->setChecked(true);
    EXPECT_TRUE(w->Filtr->isEnabled());
    // Reads the editor anew on each call, because every choice in the menus below rewrites the
    // query.
    const auto text = [&] { return w->SqlEdit->toPlainText().toStdString(); };
    EXPECT_EQ(text().substr(0, 7), "SELECT\n");
    EXPECT_NE(text().find("o8.nazev, t.cislo_tel as LV"), std::string::npos);
    // The second order puts the sheet number before the name; the first had them the other way
    // round.
    w->Razeni->actions()[1]->trigger();
    EXPECT_NE(text().find("t.cislo_tel as LV,o8.nazev"), std::string::npos);
    w->Filtr->actions()[1]->trigger();
    EXPECT_NE(text().find(" AND p.drupoz_kod<>13"), std::string::npos);
    // stFiltr and stSort hold the index of the chosen menu entry, here 1 for both.
    EXPECT_EQ(w->stFiltr, 1);
    EXPECT_EQ(w->stSort, 1);
}

TEST_F(KnPages, TheSheetTabWritesTheExtractOfTheClickedSheet) {
    w->OvcNotebook1->setCurrentIndex(1);
    ASSERT_GT(w->TelModel->rowCount(), 0);
    EXPECT_EQ(w->TelModel->headerData(0, Qt::Horizontal).toString(), "LV");
    EXPECT_EQ(w->TelModel->columnCount(), 1);
    // The sheet is typed in and fetched by the button, so the result does not depend on the list's
    // current row.
    w->edLV->setText("32");
    w->NajedlV->click();
    const QString text = w->FrEd->Editor->toPlainText();
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("                    VÝPIS Z KATASTRU NEMOVITOSTI\n")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("List vlastnictví: 32\n")));
    EXPECT_TRUE(text.contains("SJM = ")) << text.toStdString();
    QTextCursor c(w->FrEd->Editor->document());
    // charFormat() describes the character before the cursor, so the cursor has to step over the
    // first one to read the title's format.
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(c.charFormat().font().family(), "Courier New");
    EXPECT_TRUE(c.charFormat().font().bold()) << "the title";
    // Filling the editor with an extract must not count as an edit by the user.
    EXPECT_FALSE(w->FrEd->Editor->document()->isModified());
    EXPECT_TRUE(w->FrEd->Action("FilePageLook1")->isVisible()) << "the page look is offered here";
    EXPECT_TRUE(w->FrEd->FVzhledStr.JeVzhled);
    EXPECT_EQ(w->FrEd->FVzhledStr.OL, 5);
    EXPECT_EQ(w->FrEd->FVzhledStr.OH, 5);
    EXPECT_EQ(w->FrEd->Editor->document()->defaultFont().pointSize(), 8);
    w->FrEd->Action("FileNew1")->trigger();
    EXPECT_EQ(w->FrEd->Editor->currentCharFormat().font().pointSize(), 8) << "a new text too";
    // A font set on the window is passed down to its children; the extract's 8 points have to
    // survive that.
    QFont larger = w->font();
    larger.setPointSize(14);
    w->setFont(larger);
    EXPECT_EQ(w->FrEd->Editor->document()->defaultFont().pointSize(), 8) << "and after a font change";
    EXPECT_EQ(w->FrEd->EditDelete1->shortcut(), QKeySequence(QKeySequence::Delete)) << "Del is the frame's here";
    // On the query page the Del key has to reach the SQL editor, so the frame gives its shortcut
    // up when the tab changes.
    w->OvcNotebook1->setCurrentIndex(5);
    EXPECT_TRUE(w->FrEd->EditDelete1->shortcut().isEmpty()) << "and nowhere else";
}

} // namespace
} // namespace tarvo::test
