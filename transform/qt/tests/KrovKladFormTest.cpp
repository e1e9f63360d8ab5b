// The sheet-corners window offscreen: the base sheet's name and the designation of the default point,
// the keys the designation takes, a press in the picture, the zoom buttons' message and the insert
// buttons' state.
#include "transform/qt/KrovKlad.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "shell/ShellMessages.h" // GDM_ZOOMRECT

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
    // A press of the map follows.
    w.ListMapy({1100000, 600000}, 1000);
    EXPECT_EQ(w.lbMer->text().toStdString(), "1 : 1000");
    EXPECT_EQ(w.CbxJm50->currentText().toStdString(), JmenoListuSM5(w.K.list.iy50, w.K.list.ix50));
}

// In the quarter positions only 1 to 4 are taken, each after a valid one; the rest beeps.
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

} // namespace
} // namespace tarvo::test
