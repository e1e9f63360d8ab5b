// The comparison window offscreen: its captions on both pages, a comparison run from the button, the
// ticks and the points of a pair shown through the main window.
#include "pointlists/qt/SezSrov.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "pointlists/tests/SezTestKit.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace tarvo::test {
namespace {

class SrovSezOkno : public SezFixture {
protected:
    // Three points, 10 apart in the first coordinate and all shifted by dx: 1010, 1020 and 1030,
    // or 1010.02 and so on. A shift of 0.02 lies within the preset radius of 0.14, while a
    // neighbour lies far outside it, so each point has exactly one partner by position.
    std::unique_ptr<TXyzObj0> Seznam(const std::string& jm, double dx) {
        std::string lok = "Praha";
        uint8_t orez = 0;
        auto l = CreateSezObj(Path(jm), fmCreate, lok, orez, 7, 0, {});
        for (uint16_t i = 1; i <= 3; ++i) {
            TDSezRec_2 b = Bod(6930, 84, i, 1000 + 10 * i + dx, 2000);
            EXPECT_EQ(l->PutBod(b), 0);
        }
        return l;
    }
};

TEST_F(SrovSezOkno, CaptionsComparisonTicksAndPoints) {
    auto a = Seznam("a.XYZ2", 0);
    auto b = Seznam("b.XYZ2", 0.02);
    std::vector<TObjSelect> shown;
    platform::TMessageBus& bus = platform::MessageBus();
    // The test takes the main window's place on the bus, so the points the window asks to have
    // shown land in this vector.
    bus.SetMainWindow(bus.Register([&shown](platform::TMessage& m) {
        // The message number is tested first, because any_cast throws on a payload of another
        // type.
        if (m.Msg == 1346)
            shown.push_back(std::any_cast<TObjSelect>(m.LParam));
    }));
    TFSrovSez w(*a, *b, nullptr, nullptr);
    w.show();
    EXPECT_EQ(w.windowTitle().toStdString(), "Porovnání seznamů souřadnic");
    EXPECT_EQ(w.Lab1->text().toStdString(), "1=" + b->FileName()) << "equal counts: the second list first";
    EXPECT_EQ(w.Tabs->currentIndex(), 2);
    std::vector<std::string> tabs;
    for (int i = 0; i < w.Tabs->count(); ++i)
        tabs.push_back(w.Tabs->tabText(i).toStdString());
    EXPECT_EQ(tabs, (std::vector<std::string>{"Podle čísel bodů", "Podle polohy", "Pro GAD DTM"}));
    EXPECT_DOUBLE_EQ(w.edRadius->value(), 0.14);
    EXPECT_DOUBLE_EQ(w.edGadRadius->value(), 0.23);
    EXPECT_DOUBLE_EQ(w.edGadOdchylkaZ->value(), 0.33);
    EXPECT_EQ(w.Button1->text().toStdString(), "&Porovnej seznamy >");
    EXPECT_FALSE(w.grab().isNull());

    // Tab 1 compares by position, so the pairs rest on the radius and not on the equal point
    // numbers.
    w.Tabs->setCurrentIndex(1);
    // One button serves both ways: it runs the comparison and turns to the result page, and from
    // there, as at the end of the test, it goes back to the conditions. Its caption tells which
    // comes next.
    w.Button1Click();
    EXPECT_EQ(w.Pages->currentIndex(), 1);
    EXPECT_EQ(w.Button1->text().toStdString(), "< &Změna podmínek");
    EXPECT_EQ(w.LabStatus->text().toStdString(), "Nalezeno 3");
    EXPECT_EQ(w.vlb->model()->rowCount(), 3);
    EXPECT_EQ(w.LabHlavicka->text().toStdString(),
              "Uložit        1                            2                       dY     dX    Sxy");
    EXPECT_EQ(w.butVyber->text().toStdString(), "Výběr do ss");
    EXPECT_FALSE(w.grab().isNull());

    // Rows count from 0 and pairs from 1, so row 0 is Pair(1). The x position decides what a click
    // does: 5 toggles the tick, 50 shows the point of column 1 and 200 that of column 2.
    w.Klik(0, 5);
    EXPECT_FALSE(w.Srov.Pair(1).ok) << "the tick column";
    w.Klik(0, 50);
    w.Klik(0, 200);
    ASSERT_EQ(shown.size(), 2u);
    const TSezSrovRec r = w.Srov.Pair(1);
    // Copied out of the packed records before they are compared.
    const double x1 = shown[0].Data.P[0].X, x2 = shown[1].Data.P[0].X;
    const double r1 = r.S1.S.Data.P[0].X, r2 = r.S2.S.Data.P[0].X;
    EXPECT_EQ(x1, r1) << "column 1";
    EXPECT_EQ(x2, r2) << "column 2";
    EXPECT_NE(x1, x2);
    w.Button1Click();
    EXPECT_EQ(w.Pages->currentIndex(), 0);
    EXPECT_EQ(w.Srov.Count(), 3) << "the pairs stay until the next comparison";
}

} // namespace
} // namespace tarvo::test
