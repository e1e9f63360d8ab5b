#include "ToolFixture.h"

#include "display/GdsPm.h"
#include "display/PixHled_Lists.h"
#include "platform/Messages.h"
#include "tools/VybCisBodF.h"
#include "tools/VybPrus2Line.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace tarvo::test {
namespace {

// Three crossings of two lines, two of them outside the fixture's map window, which a crossing shown
// is panned into; the user's part is the script that runs
// while the picker waits.
class VybPrus2LineTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        Start();
        for (int32_t i = 0; i < 3; ++i) {
            TIntersectRecX x{};
            x.e1.Data.IDO4 = 7;
            x.e1.Data.SetIVert(i);
            x.e1.Data.P[0] = Points[i];
            x.e2 = x.e1;
            x.IdBod = -1;
            List.AppendRecord(&x);
        }
        platform::EventLoop().WaitUntil = [this](const std::function<bool()>&) {
            ASSERT_NE(VybPrus2LineWindow(), nullptr);
            User(*VybPrus2LineWindow());
            Drain();
        };
    }
    void TearDown() override {
        platform::EventLoop().WaitUntil = {};
        ToolTest::TearDown();
    }
    // The point that the centre of the map window shows.
    TDPoint Centre() {
        const QSize s = Map->Control().size();
        return TransformDP(View().CanToWorld, TDPoint{s.width() / 2.0, s.height() / 2.0});
    }

    const TDPoint Points[3] = {{110.25, 120.5}, {-80, 4}, {25.125, 1.75}}; // the first two off the map
    TIntersectObj List{0.005};
    std::function<void(TVybPrus2Line&)> User;
};

TEST_F(VybPrus2LineTest, TheHighlightedCrossingIsTakenAndAnotherChoiceIsRefusedMeanwhile) {
    User = [this](TVybPrus2Line& w) {
        EXPECT_EQ(VyberPrusecik(List), -1) << "a second choice while the window is open";
        ASSERT_EQ(w.List->count(), 3);
        const QImage shot = w.List->viewport()->grab().toImage();
        for (int32_t i = 0; i < 3; ++i) {
            const TDPoint& p = Points[i];
            EXPECT_EQ(w.List->item(i)->text().toStdString(), platform::Format("%0.2f %0.2f", {p.Y, p.X}));
            const QRect r = w.List->visualItemRect(w.List->item(i));
            int ink = 0;
            for (int x = r.left(); x < r.left() + r.width() / 2; ++x)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    ink += shot.pixel(x, y) != QColor(0xEF, 0xEF, 0xEF).rgb();
            EXPECT_GT(ink, 10) << "line " << i << " is painted on the light grey list";
        }
        EXPECT_EQ(w.List->currentRow(), 0);
        EXPECT_NEAR(Centre().X, Points[0].X, 0.1) << "the map shows the first crossing";
        ASSERT_NE(Disp().SpomGlob->PomVdkEl, nullptr);
        emit w.List->itemEntered(w.List->item(2));
        emit w.List->itemEntered(w.List->item(1));
        Drain();
        EXPECT_EQ(w.List->currentRow(), 1);
        EXPECT_NEAR(Centre().X, Points[1].X, 0.1);
        EXPECT_NEAR(Centre().Y, Points[1].Y, 0.1);
        EXPECT_EQ(w.BtnOk->geometry().center().y(), w.List->visualItemRect(w.List->item(1)).center().y())
            << "\"ok\" beside the highlighted line";
        QTest::keyClick(w.List, Qt::Key_Return);
    };
    EXPECT_EQ(VyberPrusecik(List), 1);
    EXPECT_EQ(VybPrus2LineWindow(), nullptr);
    EXPECT_EQ(List.wint.e1.Data.iVert(), 1) << "the chosen record is the current one";
}

TEST_F(VybPrus2LineTest, EscapeAndTheCloseBoxChooseNothing) {
    User = [](TVybPrus2Line& w) { QTest::keyClick(w.List, Qt::Key_Escape); };
    EXPECT_EQ(VyberPrusecik(List), -1);
    User = [](TVybPrus2Line& w) {
        QTest::keyClick(w.List, Qt::Key_Down);
        w.close();
    };
    EXPECT_EQ(VyberPrusecik(List), -1);
    User = [](TVybPrus2Line& w) {
        QTest::keyClick(w.List, Qt::Key_Down);
        QTest::keyClick(w.List, Qt::Key_Space);
    };
    EXPECT_EQ(VyberPrusecik(List), 1) << "Space accepts as Enter does";
}

// The extension's question: what it shows, and what each way out answers.
TEST(VybCisBodF, OffersThreeWaysAndStornoAnswersMinusOne) {
    struct TCase {
        double Pol;
        const char* PolText;
        int Option; // the option chosen, -1 "Storno"
        int Expected;
    };
    for (const TCase& c : {TCase{-1, "Poloha nespočítána !", 0, 0}, TCase{0.0456, "Dotažení POL=0.046", 2, 2},
                           TCase{0.5, "Dotažení POL=0.500", -1, -1}}) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<TVybCisBodF*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            seen = true;
            EXPECT_EQ(d->LabObr->text().toStdString(), "Dotažení OBR=0.125");
            EXPECT_EQ(d->LabPol->text().toStdString(), c.PolText);
            EXPECT_EQ(d->RG1->buttons().size(), 3) << "all three options also without a position";
            EXPECT_EQ(d->RG1->checkedId(), 0) << "the first is the default";
            EXPECT_EQ(d->RG1->button(2)->text().toStdString(), "Zaměnit koncový bod za  bod s novým číslem");
            if (c.Option < 0) {
                d->BtnStorno->click();
                return;
            }
            d->RG1->button(c.Option)->click();
            d->BtnOk->click();
        });
        EXPECT_EQ(VyberDotazeni(c.Pol, 0.125), c.Expected) << c.PolText;
        EXPECT_TRUE(seen);
    }
}

} // namespace
} // namespace tarvo::test
