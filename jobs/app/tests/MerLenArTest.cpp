/*
 * Checks the window that adds up lengths and areas of picked objects, by calling Pridej as the
 * picking would and reading the labels back. Showing the window starts a new sum and rereads the
 * unit and the decimal separator, so the tests call Show after changing a setting. A bus receiver
 * registered as the main window collects what hiding posts. Separators, area unit and beep handler
 * are global, and the fixture puts them back.
 */
#include "jobs/app/MerLenAr.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "shell/ShellContext.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace tarvo::test {
namespace {

using platform::MessageBus;

class MerLenArTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBus().Reset();
        // Keeps copies, so the messages can be examined after delivery.
        Main = MessageBus().Register([this](platform::TMessage& m) { Posted.push_back(m); });
        MessageBus().SetMainWindow(Main);
        platform::SetBeepHandler([this] { ++Beeps; });
        MainSettings().PlochyHa = false;
    }
    // Runs after a failed test too, so a comma separator or hectares cannot spill into the next
    // one. The beep handler captures the fixture and must be dropped with it.
    void TearDown() override {
        RecordsCtx().DecimalSepA = '.';
        RecordsCtx().DecimalSepW = u'.';
        platform::SetBeepHandler(nullptr);
        MainSettings().PlochyHa = false;
        MessageBus().Reset();
    }
    // Source and identity together tell objects apart; a test varies either one.
    static TObjSelect Obj(uint32_t source, int64_t id) {
        TObjSelect o;
        o.Source = source;
        o.Data.IDO4 = id;
        return o;
    }

    platform::TReceiverId Main = 0;
    std::vector<platform::TMessage> Posted;
    int Beeps = 0;
};

TEST_F(MerLenArTest, AnObjectPickedTwiceCountsOnceAndBeeps) {
    TFMerLenAr w;
    w.Show();
    w.Pridej(Obj(1, 5), 120, 10.5);
    w.Pridej(Obj(1, 5), 120, 10.5);
    w.Pridej(Obj(2, 5), 30, 1); // the same identity in another source is another object
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(w.LabCount->text().toStdString(), "2");
    // The first pick stays in stD0 and the latest in stDi. The refused repeat adds nothing: 10.5 +
    // 1 = 11.5 for lengths and 120 + 30 = 150 for areas.
    EXPECT_EQ(w.stD0->text().toStdString(), "10.500");
    EXPECT_EQ(w.stDi->text().toStdString(), "1.000");
    EXPECT_EQ(w.stDsum->text().toStdString(), "11.500");
    EXPECT_EQ(w.stPsum->text().toStdString(), "150.0");
    // Clearing must also forget which objects were picked, otherwise the next Pridej would beep.
    w.btnNuluj->click();
    EXPECT_EQ(w.LabCount->text().toStdString(), "0");
    EXPECT_TRUE(w.stPsum->text().isEmpty());
    w.Pridej(Obj(1, 5), 120, 10.5);
    EXPECT_EQ(Beeps, 1) << "cleared: counted again";
}

TEST_F(MerLenArTest, MinusSubtractsAndHectaresShowFourDecimals) {
    TFMerLenAr w;
    w.Show();
    EXPECT_EQ(w.LabPlo->text().toStdString(), "Plocha [m2]");
    w.Pridej(Obj(1, 1), 120, 0);
    w.rbMinus->setChecked(true);
    w.Pridej(Obj(1, 2), 50, 0);
    // 120 - 50 = 70; the second object is subtracted because rbMinus was checked before it was
    // added.
    EXPECT_EQ(w.stPsum->text().toStdString(), "70.0");
    w.sbPlochy->click();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "70.0");
    w.sbDelky->click();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "0.000");

    MainSettings().PlochyHa = true;
    // The new unit is taken up on showing, so the label is checked after this call.
    w.Show();
    EXPECT_EQ(w.LabPlo->text().toStdString(), "Plocha [ha]");
    EXPECT_TRUE(w.stPsum->text().isEmpty()) << "showing clears";
    w.Pridej(Obj(1, 1), 12345.6, 0);
    // 12345.6 m2 is 1.23456 ha, rounded to four decimals.
    EXPECT_EQ(w.stPi->text().toStdString(), "1.2346");

    RecordsCtx().DecimalSepW = u','; // the user's number format
    RecordsCtx().DecimalSepA = ',';
    w.Show();
    // The same object again: it is accepted because Show has emptied the list of picked ones.
    w.Pridej(Obj(1, 1), 12345.6, 2.5);
    EXPECT_EQ(w.stPi->text().toStdString(), "1,2346");
    w.sbDelky->click();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "2,500");

    RecordsCtx().DecimalSepW = u'\u066B'; // a separator outside ASCII: files get '.', the window the user's
    RecordsCtx().DecimalSepA = '.';
    w.Show();
    w.Pridej(Obj(1, 1), 12345.6, 2.5);
    EXPECT_EQ(w.stPi->text(), QString::fromUtf8("1\u066B2346"));
}

TEST_F(MerLenArTest, HidingEndsTheMeasuringCommand) {
    TFMerLenAr w;
    w.Show();
    w.Hide();
    // The message is posted, not sent, so it reaches the receiver during this call.
    MessageBus().processPendingMessages();
    // Exactly one message also means that Show itself posted nothing to the main window.
    ASSERT_EQ(Posted.size(), 1u);
    EXPECT_EQ(Posted[0].Msg, GDM_ENDCMD);
    EXPECT_EQ(Posted[0].WParam, 1) << "only the measuring command";
    EXPECT_EQ(std::any_cast<int64_t>(Posted[0].LParam), 129);
    EXPECT_EQ(w.windowTitle().toStdString(), "Delka a plocha objektu");
}

} // namespace
} // namespace tarvo::test
