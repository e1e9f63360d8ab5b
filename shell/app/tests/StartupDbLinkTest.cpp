/*
 * Starts the program with a work drawing that has a link file beside it, and checks which link the
 * drawing gets and which windows that link brings. The tables, the drawing and the link file are
 * written first, because the drawing is opened from the start arguments. The body then waits for
 * the drawing's layer, casts its link and windows to the expected classes and copies what it sees
 * into locals for the checks after the end. Three tests finish by queuing a yes and a close; the
 * menu test ends through a close event sent while the menu is open.
 */
#include "cadastre/register/EnLinks.h"
#include "cadastre/parcel/qt/FEnParc.h"
#include "cadastre/register/qt/DbParc1.h"
#include "cadastre/register/qt/EnHled1.h"
#include "cadastre/register/tests/EnFolderFixture.h"
#include "dgn/dblink/DgnDbLnk.h"
#include "dgn/dblink/DmDbDat1.h"
#include "dgn/dblink/qt/DbDgnF0.h"
#include "dgn/dblink/qt/DbHled1.h"
#include "dgn/dblink/tests/DbLinkFixture.h"
#include "shell/ShellContext.h"
#include "shell/ShellLoop.h"
#include "shell/app/tests/StartupFixture.h"
#include "store/tests/QydBuilder.h"
#include "workdrawing/DWorkGds.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

namespace tarvo::test {
namespace {

// A work drawing whose link file names a table of a dBASE folder links its elements to it through the
// table link, whose record window and search window are the program's.
TEST_F(StartupTest, AWorkDrawingsLinkFileLinksItToTheTablesOfAFolder) {
    const std::string dir = Home.Dir("data/db");
    BindDbfCodePages();
    WriteDbLinkFolder(dir);
    const TBuf b = OneLineDrawing(0, 0, 100000, 100000);
    const std::string qyd = Home.Write("data/linked.QYD2", std::string(b.begin(), b.end()));
    // The link file has the drawing's folder and base name, linked.DGX beside linked.QYD2; nothing
    // else in the test ties the two together.
    Home.Write("data/linked.DGX",
               "[START]\r\nDb_TYP=TABLE\r\nDATABASE=" + dir + "\r\nTableName=vse\r\nDGN_Entity=1\r\n");
    bool record = false, search = false, shown = false;
    std::string caption, query;
    const int rc = Run(
        [&](TMainForm& main) {
            // The layer is absent until the drawing has been loaded. The wait may run out, so the
            // result is tested for null again in the next line; the flags then stay false and the
            // checks report it.
            WaitFor([&] { return Layer(qyd) != nullptr; });
            if (auto* link = dynamic_cast<TDgnDbLink*>(Layer(qyd) ? Layer(qyd)->DbLink() : nullptr)) {
                auto* form = dynamic_cast<TFDbDgn0*>(link->DbForm());
                auto* hled = dynamic_cast<TFDbHled1*>(link->DbSearch());
                record = form != nullptr;
                search = hled != nullptr;
                // The record window is shown only after the link has found the record of the
                // element. A failed search leaves shown false and the caption empty.
                if (form && link->GotoDgnMsl({1, 5}, 0, 0)) {
                    link->DbInfoShow();
                    shown = form->isVisible();
                    caption = form->windowTitle().toStdString();
                }
                if (hled) {
                    hled->show();
                    // Read without typing anything: the window offers a query over the linked
                    // table by itself. The name vse from the link file stands in it quoted and in
                    // capitals, while the record window's title keeps it as written.
                    query = hled->SqlEdit->toPlainText().toStdString();
                    hled->hide();
                }
            }
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {qyd});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(record);
    EXPECT_TRUE(search);
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, "vse");
    EXPECT_EQ(query, "SELECT * FROM \"VSE\"");
}

// A work drawing whose link file names a folder of NYSPA parcel tables links its parcels to the set's table;
// a centroid's parcel shows on the first page of the program's parcel database window.
class StartupNyspaTest : public StartupTest {
protected:
    // A work drawing whose link file names a folder with the NYSPA table of set 7 (parcels 15 and 16).
    std::string NyspaDrawing() {
        const std::string dir = Home.Dir("data/nyspa");
        BindDbfCodePages();
        // The order of the fields matters, since SetInteger below addresses them by position: 0 is
        // KATUZE, 1 PARSKUP, 2 PARCIS, 3 PARPOD and 4 VYMERA.
        platform::TDbfWriter w({{"KATUZE", 'N', 6, 0},
                                {"PARSKUP", 'N', 1, 0},
                                {"PARCIS", 'N', 5, 0},
                                {"PARPOD", 'N', 3, 0},
                                {"VYMERA", 'N', 9, 0}},
                               0xC8);
        for (int pc : {15, 16}) {
            w.Append();
            w.SetInteger(0, 700001);
            w.SetInteger(1, 2);
            w.SetInteger(2, pc);
            w.SetInteger(3, 0);
            // Gives each parcel its own value, 150 for parcel 15 and 160 for parcel 16.
            w.SetInteger(4, pc * 10);
        }
        // The 007 in the file name belongs to KU_PorCis=7 in the link file below; change the two
        // together, along with the window title expected by the test.
        w.SaveToFile(dir + "/NYSPA007.dbf");
        const TBuf b = OneLineDrawing(0, 0, 100000, 100000);
        const std::string qyd = Home.Write("data/parc.QYD2", std::string(b.begin(), b.end()));
        Home.Write("data/parc.DGX",
                   "[START]\r\nDb_TYP=EN_CUZAK\r\nDATABASE=" + dir + "/\r\nKU_PorCis=7\r\nDGN_Entity=1\r\n");
        return qyd;
    }
    // Waits for the drawing's layer and returns the record window of its link. The result is
    // nullptr when the layer does not come, when its link is not a TNyspaLink or when the window
    // is of another class, so the caller has to test it.
    TFDbParc1* NyspaWindow(const std::string& qyd) {
        WaitFor([&] { return Layer(qyd) != nullptr; });
        auto* link = dynamic_cast<TNyspaLink*>(Layer(qyd) ? Layer(qyd)->DbLink() : nullptr);
        return link ? dynamic_cast<TFDbParc1*>(link->DbForm()) : nullptr;
    }
};

TEST_F(StartupNyspaTest, AWorkDrawingsLinkFileLinksItsParcelsToANyspaTable) {
    const std::string qyd = NyspaDrawing();
    bool nyspa = false, shown = false;
    int page = -1;
    std::string caption, parcel;
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([&] { return Layer(qyd) != nullptr; });
            auto* link = dynamic_cast<TNyspaLink*>(Layer(qyd) ? Layer(qyd)->DbLink() : nullptr);
            nyspa = link != nullptr;
            if (auto* form = link ? dynamic_cast<TFDbParc1*>(link->DbForm()) : nullptr) {
                // The key of the second record written: 700001, 16 and 2 are its KATUZE, PARCIS
                // and PARSKUP. Parcel 15 stands first in the table, so a window that merely showed
                // the first record would fail the check.
                const TNParCisRec cc = VfkAToNParCis(MakeParCisVfkA(0, 700001, 0, 0, 0, 0, 16, 2));
                if (link->GotoCentrCislo(cc, false)) {
                    link->DbInfoShow();
                    shown = form->isVisible();
                    page = form->PageControl1->currentIndex();
                    caption = form->windowTitle().toStdString();
                    const platform::TDbQuery& q = form->Data.Query1;
                    // Exactly one row is required. A query that is closed, or that returns both
                    // parcels, leaves the string empty and fails the comparison with 16.
                    parcel = q.Active() && q.RecordCount() == 1 ? q.Fld("PARCIS").AsString() : "";
                }
            }
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {qyd});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(nyspa);
    EXPECT_TRUE(shown);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(caption, "NYSPA007.dbf");
    EXPECT_EQ(parcel, "16");
}

// A link file naming a register folder (with its catalogue) links the drawing to the register: the parcel
// information and the search window "Hledej v databázi" are the program's.
// The main window's close while the context menu of the window's query editor is open: the menu closes,
// and the end follows once its loop has returned, with the window and the program still there then.
TEST_F(StartupNyspaTest, AnEndDuringAContextMenuFollowsWhenTheMenuHasReturned) {
    const std::string qyd = NyspaDrawing();
    bool menuOpen = false, returned = false, deferred = false;
    const int rc = Run(
        [&](TMainForm& main) {
            TFDbParc1* form = NyspaWindow(qyd);
            ASSERT_NE(form, nullptr);
            form->show();
            form->PageControl1->setCurrentIndex(1);
            // Queued before the menu opens, yet run only by the menu's own event loop, because the
            // emit below does not return until the menu has closed.
            QTimer::singleShot(0, &main, [&] {
                menuOpen = QApplication::activePopupWidget() != nullptr;
                Dialogs.Answers.push_back(mrYes);
                QCloseEvent e;
                // Sent to the QWindow behind the main window, which is where a close from the
                // window system arrives, and not by calling close() on the widget.
                QCoreApplication::sendEvent(main.windowHandle(), &e);
            });
            // A watchdog: a menu left open would keep the program running.
            QTimer::singleShot(30000, &main, [] {
                ADD_FAILURE() << "the menu stayed";
                if (QWidget* m = QApplication::activePopupWidget())
                    m->close();
            });
            // A QPointer becomes null when its object is deleted, so the test can ask whether the
            // window survived the menu without touching a dead pointer.
            const QPointer<TFDbParc1> alive(form);
            // The signal is emitted by hand in place of a right click. The menu runs inside this
            // call, so the lines after it see the state just after the menu has returned.
            emit form->SqlEdit->customContextMenuRequested(QPoint(5, 5));
            returned = alive && MainPomPtr() != nullptr;
            // Taken together with the line above: the end has been asked for, but the program's
            // objects are still there. No close is queued here, as the event sent from the timer
            // has to bring the end by itself.
            deferred = ProgramEndRequested();
        },
        {qyd});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(menuOpen) << "the close came while the menu was open";
    EXPECT_TRUE(returned) << "the window and the program were there when the menu returned";
    EXPECT_TRUE(deferred) << "the end waited for the menu";
    // Exactly one question in the whole run, so the end that was put off must not ask a second
    // time.
    EXPECT_THAT(Dialogs.Shown, ::testing::ElementsAre("Konec programu ?"));
}

// The link file has the same Db_TYP and KU_PorCis as the one for the NYSPA table. Only the content
// of the folder differs, and it decides that the link is a TDgnEnLink here and a TNyspaLink there.
TEST_F(StartupTest, AWorkDrawingsLinkFileLinksItToARegisterFolder) {
    const std::string dir = Home.Dir("data/okres");
    BindDbfCodePages();
    WriteEnFolder(dir);
    const TBuf b = OneLineDrawing(0, 0, 100000, 100000);
    const std::string qyd = Home.Write("data/reg.QYD2", std::string(b.begin(), b.end()));
    Home.Write("data/reg.DGX", "[START]\r\nDb_TYP=EN_CUZAK\r\nDATABASE=" + dir + "/\r\nKU_PorCis=7\r\nDGN_Entity=1\r\n");
    bool info = false, search = false;
    std::string caption;
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([&] { return Layer(qyd) != nullptr; });
            auto* link = dynamic_cast<TDgnEnLink*>(Layer(qyd) ? Layer(qyd)->DbLink() : nullptr);
            if (link) {
                // Only the class of the parcel window is checked; it is not shown in this test.
                info = dynamic_cast<TFEnParc*>(link->DbForm()) != nullptr;
                if (auto* w = dynamic_cast<TFEnHled1*>(link->DbSearch())) {
                    // The search window is shown and hidden through the layer, not directly, so
                    // the layer's own way to it is tested as well. Its visibility and title are
                    // read in between.
                    Layer(qyd)->ShowSearchDbf();
                    search = w->isVisible();
                    caption = w->windowTitle().toStdString();
                    Layer(qyd)->HideSearchDbf();
                }
            }
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {qyd});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(info);
    EXPECT_TRUE(search);
    // The title joins the link and the drawing: 007 goes with KU_PorCis=7 and reg.QYD2 is the
    // drawing's file name without its folder.
    EXPECT_EQ(caption, "Hledej parcelu KU=Záhoří u Chrobol  (007) - reg.QYD2");
}

} // namespace
} // namespace tarvo::test
