// The sheet-corners window offscreen: the base sheet's name and the designation of the default point,
// the keys the designation takes, a press in the picture and in the map, the zoom buttons' message and
// the insert buttons' state.
#include "transform/qt/KrovKlad.h"

#include "display/DGBroker.h" // TEventRec
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "shell/ShellMessages.h" // GDM_ZOOMRECT
#include "transform/ListJTSK.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class FKrovKladTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    void TearDown() override { platform::SetBeepHandler(nullptr); }
    int Beeps = 0;
};

TEST_F(FKrovKladTest, TheDefaultPointsSheetWithItsNameAndScale) {
    TFKrovKlad w;
    w.Show();
    EXPECT_EQ(w.windowTitle().toStdString(), "Rohy listů  Křovák");
    EXPECT_EQ(w.CbxJm50->currentText().toStdString(), JmenoListuSM5(13, 12));
    EXPECT_EQ(w.meList->text().toStdString(), w.K.Text);
    EXPECT_EQ(w.lbMer->text().toStdString(), "1 : 500");
    EXPECT_FALSE(w.BtnDoQYD->isEnabled()) << "no drawing under edit";
    w.SetJeQYD(true);
    EXPECT_TRUE(w.BtnDoQYD->isEnabled() && w.BtnDoQYDR->isEnabled() && w.BtnDoQYDP->isEnabled());
    // Another point at another scale.
    w.ListMapy({1100000, 600000}, 1000);
    EXPECT_EQ(w.lbMer->text().toStdString(), "1 : 1000");
    EXPECT_EQ(w.CbxJm50->currentText().toStdString(), JmenoListuSM5(w.K.list.iy50, w.K.list.ix50));
}

// In the quarter positions only 1 to 4 are taken, each after a valid one, typed or set; the rest beeps.
TEST_F(FKrovKladTest, TheQuarterDigitsTakeOneToFourOnly) {
    TFKrovKlad w;
    w.Show();
    w.meList->setText("3-5\\");
    w.meList->setCursorPosition(4);
    QTest::keyClicks(w.meList, "5021");
    EXPECT_EQ(Beeps, 2);
    QTest::keyClicks(w.meList, "34");
    EXPECT_EQ(Beeps, 3) << "a fourth digit";
    EXPECT_EQ(w.K.FMer, 500);
    EXPECT_EQ(w.K.Text.substr(4, 3), "213");
    // Text set or pasted past the key filter obeys the same rule and gives way to the last designation.
    for (const char* set : {"3-5\\59", "3-5\\15"}) {
        w.meList->setText(set);
        EXPECT_EQ(w.meList->text().toStdString(), "3-5\\213") << set;
    }
    EXPECT_EQ(Beeps, 5);
    EXPECT_EQ(w.K.FMer, 500);
}

// At 1:5000 a press in the picture does nothing; at 1:500 it picks the cell under it.
TEST_F(FKrovKladTest, APressInThePicture) {
    TFKrovKlad w;
    w.Show();
    w.meList->setText("3-5\\");
    const std::string pred = w.K.Text;
    QTest::mouseClick(w.PaintBox1, Qt::LeftButton, {}, QPoint(170, 120));
    EXPECT_EQ(w.K.Text, pred);
    w.meList->setText("3-5\\111");
    QTest::mouseClick(w.PaintBox1, Qt::LeftButton, {}, QPoint(170, 120));
    EXPECT_EQ(w.K.Bunka(), (std::pair<int32_t, int32_t>{7, 7}));
    EXPECT_EQ(w.meList->text().toStdString(), w.K.Text);
}

// The zoom buttons send the sheet and its base sheet to every form.
TEST_F(FKrovKladTest, TheZoomButtonsSendTheRectangles) {
    TFKrovKlad w;
    std::vector<TDRect> rects;
    const platform::TReceiverId r = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_ZOOMRECT)
            if (const auto* d = std::any_cast<TDRect>(&m.LParam))
                rects.push_back(*d);
    });
    w.SbtnOkno->click();
    w.SpeedButton1->click();
    platform::MessageBus().Unregister(r);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].X1, w.K.LimList.X1);
    EXPECT_EQ(rects[0].Y2, w.K.LimList.Y2);
    EXPECT_EQ(rects[1].X2 - rects[1].X1, 20000);
    EXPECT_EQ(rects[1].Y2 - rects[1].Y1, 25000);
}

// A press in a view, as the main window hands it to every form, moves a shown window to the sheet of the
// pressed point at its scale; a hidden one stays.
TEST_F(FKrovKladTest, AMapPressIsFollowedWhileTheWindowShows) {
    const auto press = [](const TDPoint& p) {
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evShift = TShiftState{platform::ssLeft};
        e.evP = p;
        platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    };
    TFKrovKlad w;
    w.Show();
    const TDPoint p{1046600, 737900};
    press(p);
    EXPECT_EQ(w.K.list, XYToListJTSK(p));
    EXPECT_EQ(w.K.FMer, 500);
    EXPECT_EQ(w.CbxJm50->currentText().toStdString(), "PRAHA");
    w.Hide();
    press({1100000, 600000});
    EXPECT_EQ(w.K.list, XYToListJTSK(p)) << "hidden";
}

} // namespace
} // namespace tarvo::test
