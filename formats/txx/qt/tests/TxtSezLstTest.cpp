/*
 * Checks the list window of a text point list against a real layer opened from a descriptor.
 * Opening the layer creates the window, and processing the posted messages shows it. From there
 * the tests click rows, type numbers and send selection messages, then look at the current row,
 * the clipboard, the beeps and the marks that reach the main window. The last two follow the
 * window through closing, reopening, hiding and the end of its layer.
 */
#include "formats/txx/qt/TxtSezLst.h"

#include "display/DGBroker.h"
#include "display/DisplayMsg.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "formats/txx/GdsTxtSez.h"
#include "formats/txx/qt/TxtSezSet.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "pointlists/SezObj0.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTest>

namespace tarvo::test {
namespace {

// Three points under CB Y X {Z} {KK}; the third with quality code 5.
class TxtSezLstTest : public ::testing::Test {
protected:
    // The descriptor and the window binding must be in place before CreateObj, because opening the
    // layer reads the one and uses the other to create the list.
    void SetUp() override {
        StartBroker();
        main = std::make_unique<TTestMainWindow>(broker);
        dir.Write("body.txt", "1001 10 20 1.5 3\r\n1002 11 21\r\n3 100 200 0 5\r\n");
        TTxxSezDsc d;
        // The leading 5 counts the column codes after it: name, Y, X, then the optional Z and KK.
        d.PolDsc = {5, 1, 3, 2, -4, -5, 0, 0};
        WriteTxxDescriptor(dir.Path + "/body.txx", "body.txt", d, TTxtSezParLvl{});
        platform::SetBeepHandler([this] { ++beeps; });
        BindTxtSezLstWindow();
        gds = TGdsTxtSez::CreateObj(&broker, dir.Path + "/body.txx", 0);
        platform::MessageBus().processPendingMessages();
    }
    // The layer goes first, and the deferred deletes it leaves are sent by hand since no event
    // loop runs here. The beep handler refers to this fixture and has to be removed before the
    // fixture ends.
    void TearDown() override {
        gds.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetCreateTxtSezLst({});
        platform::SetBeepHandler({});
        SezBodKZobrazeni() = {};
        main.reset();
        platform::MessageBus().Reset();
    }
    // Usable only while the layer has its list window; the cast result is dereferenced without a
    // check.
    TFTxtSezLst& List() const { return *dynamic_cast<TFTxtSezLst*>(gds->GridObj()); }
    QString Cell(int row, int col) const {
        return List().Lst1->model()->index(row, col).data().toString();
    }

    TTestDir dir;
    TGDBroker broker;
    std::unique_ptr<TTestMainWindow> main;
    std::unique_ptr<TGdsTxtSez> gds;
    int beeps = 0;
};

TEST_F(TxtSezLstTest, OpeningShowsTheListWithItsColumns) {
    // Asserted before List() is called, which needs the window to exist.
    ASSERT_NE(dynamic_cast<TFTxtSezLst*>(gds->GridObj()), nullptr) << "opening creates the window";
    TFTxtSezLst& w = List();
    EXPECT_TRUE(w.isVisible()) << "shown on 1386";
    EXPECT_EQ(w.windowTitle().toStdString(), "body.txt");
    const QAbstractItemModel& m = *w.Lst1->model();
    ASSERT_EQ(m.rowCount(), 3);
    const char* headers[] = {"N", "Číslo", "Y", "X", "Z", "KK"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(m.headerData(c, Qt::Horizontal).toString().toStdString(), headers[c]);
        EXPECT_EQ(m.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    }
    const char* row0[] = {"1", "1001", "10.000", "20.000", "1.500", "3"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(Cell(0, c).toStdString(), row0[c]) << c;
    EXPECT_EQ(Cell(1, 5).toStdString(), "") << "no quality code";
    EXPECT_EQ(w.CBxNajizdej->text().toStdString(), "Najížděj v grafice ");
    EXPECT_EQ(w.edCisBod->maxLength(), 15);
    ASSERT_EQ(w.Popup->actions().size(), 2);
    EXPECT_EQ(w.Popup->actions()[0]->text().toStdString(), "Číslo do schránky");
    EXPECT_EQ(w.Popup->actions()[0]->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(w.Popup->actions()[1]->text().toStdString(), "Bod do schránky");
    EXPECT_EQ(w.Popup->actions()[1]->shortcut(), QKeySequence("Ctrl+C"));

    // A window that belongs to no list has question marks for a title.
    TFTxtSezLst none;
    EXPECT_EQ(none.windowTitle().toStdString(), "???");
}

TEST_F(TxtSezLstTest, AClickedRowIsMarkedInTheMapAndCopied) {
    TFTxtSezLst& w = List();
    w.CBxNajizdej->setChecked(true);
    QTableView& t = *w.Lst1;
    const QRect cell = t.visualRect(t.model()->index(2, 1));
    // A table view takes mouse events through its viewport, so the click goes there, in viewport
    // coordinates.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(w.ActRow(), 2);
    ASSERT_EQ(main->WParams(GDM_MARKPOINT), std::vector<int64_t>{1});
    const TObjSelect& o = SezBodKZobrazeni();
    EXPECT_EQ(o.Source, gds->GdsHandle());
    // The object number counts from 0: the third point is 2, the same as its row.
    EXPECT_EQ(int64_t{o.Data.IDO4}, 2);
    const TDPoint p0 = o.Data.P[0], p1 = o.Data.P[1];
    // The line is "3 100 200 0 5" with Y before X, so 200 is X and 100 is Y.
    EXPECT_EQ(p0.X, 200);
    EXPECT_EQ(p0.Y, 100);
    EXPECT_TRUE(IsUndefDPoint(p1));
    EXPECT_EQ(int{o.Data.KK.K_O}, 8);
    EXPECT_EQ(o.Data.cbN().c12().Kat, -1);
    EXPECT_EQ(o.Data.cbN().c12().c3.bo, 3) << "the number as a key";

    w.BodDoSchranky();
    // The fields are copied in the order number, Y, X, Z, KK, parted by blanks, with three
    // decimals on the coordinates.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "3 100.000 200.000 0.000 5");
    w.CisloDoSchranky();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "3");

    w.CBxNajizdej->setChecked(false);
    w.SelectRow(0);
    // The count is still the 1 left by the earlier click.
    EXPECT_EQ(main->Count(GDM_MARKPOINT), 1u) << "not ticked: no mark";
}

TEST_F(TxtSezLstTest, TheNumberBoxFindsThePointOrBeeps) {
    TFTxtSezLst& w = List();
    // Ordered by number the points are 3, 1001, 1002. Typing 4 finds no equal, so the next one,
    // 1001, is taken, which is row 0 of the file. Nothing follows 99999, so that case beeps.
    const std::pair<const char*, int32_t> cases[] = {{"1002", 1}, {"1001", 0}, {"4", 0}, {"99999", -1}};
    for (const auto& [typed, row] : cases) {
        // Each case starts from row 2, which none of them expects as a hit, so a right answer
        // proves that the selection moved.
        w.SelectRow(2);
        const int before = beeps;
        w.edCisBod->setText(typed);
        QTest::keyClick(w.edCisBod, Qt::Key_Return);
        platform::MessageBus().processPendingMessages();
        if (row < 0) {
            EXPECT_EQ(beeps, before + 1) << typed;
            EXPECT_EQ(w.ActRow(), 2) << typed;
        } else {
            EXPECT_EQ(w.ActRow(), row) << typed << ": the equal number or the next one in the index";
        }
    }
}

TEST_F(TxtSezLstTest, TheSelectionAndTheClose) {
    // A QPointer turns null when its widget is destroyed, which lets the test see the deletion.
    QPointer<TFTxtSezLst> w = &List();
    TObjSelect o;
    o.Source = gds->GdsHandle();
    o.Data.IDO4 = 1;
    const TObjSelect* p = &o;
    platform::MessageBus().Send(w->Receiver(), 1346, 0, p);
    EXPECT_EQ(w->ActRow(), 1);
    o.Data.IDO4 = -1;
    platform::MessageBus().Send(w->Receiver(), 1346, 0, p);
    EXPECT_EQ(w->ActRow(), 1) << "a negative object number selects nothing";
    o.Source = 0;
    // Row 2 exists, so only the foreign source can keep the selection at row 1.
    o.Data.IDO4 = 2;
    platform::MessageBus().Send(w->Receiver(), 1346, 0, p);
    EXPECT_EQ(w->ActRow(), 1) << "another source";

    w->close();
    // Closing merely queues the deletion; sending the deferred deletes carries it out.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::MessageBus().processPendingMessages();
    EXPECT_TRUE(w.isNull()) << "closing frees it";
    EXPECT_EQ(gds->GridObj(), nullptr);
    // The one mark message of this test comes from closing and carries 0, where a clicked row
    // sends 1.
    EXPECT_EQ(main->WParams(GDM_MARKPOINT), std::vector<int64_t>{0});
    EXPECT_EQ(main->Count(1330), 1u);

    // The settings dialog brings it back.
    ShowList(*gds, true);
    ASSERT_NE(gds->GridObj(), nullptr);
    // The new window becomes visible once the posted messages are processed.
    platform::MessageBus().processPendingMessages();
    EXPECT_TRUE(List().isVisible());
    ShowList(*gds, false);
    EXPECT_FALSE(List().isVisible());
    // The hidden window still exists, so this shows that the dialog's box follows visibility and
    // not mere existence.
    TFTxtSezSet set(*gds, gds->Vlvl0);
    EXPECT_FALSE(set.CBxDbf->isChecked()) << "hidden";
}

TEST_F(TxtSezLstTest, TheListGoesWithItsLayer) {
    QPointer<TFTxtSezLst> w = &List();
    // Destroying the layer queues the deletion of its window, which the next line carries out.
    gds.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

} // namespace
} // namespace tarvo::test
