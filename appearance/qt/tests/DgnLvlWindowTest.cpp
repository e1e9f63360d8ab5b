// "Vrstvy": OK without a change is no change and leaves the caller's values, the one colour of mode 4 alone
// is a change, the used page active makes the used levels the set, a Shift press dragged paints a rectangle
// of the grid, and "&Nastavit" replaces only the ticked part of the selected levels' symbology.
#include "appearance/qt/DgnLvl.h"

#include "appearance/pickers/Jxbutt.h"
#include "appearance/qt/SelVGds.h" // TDgnLvlGrid
#include "tools/tests/ToolFixture.h"

#include "foundation/qt/tests/WhenShown.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tarvo::test {
namespace {

class DgnLvlWindowTest : public ToolTest {
protected:
    // The window over Par, handled by act once it shows; the call's answer.
    bool Run(const std::function<void(TFDgnLvl&)>& act) {
        const TWhenShown<TFDgnLvl> shown(act);
        return EditDgnLvl(nullptr, Par, Scale, "/data/mapa.dgn", Counts, PaletteCtx().MapColors);
    }
    TDgnParLvl Par;
    double Scale = 1000;
    std::array<int32_t, 64> Counts{};
};

TEST_F(DgnLvlWindowTest, OkWithoutAChangeLeavesTheValues) {
    Par.FeatMode = 2;
    Par.OneColor = 4;
    Par.Sym[0] = 0x0512;
    DgnLvlNastav(Par, 3, true);
    const TDgnParLvl before = Par;
    EXPECT_FALSE(Run([](TFDgnLvl& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Vrstvy-mapa.dgn"));
        EXPECT_EQ(d.Pages->currentIndex(), 0);
        EXPECT_EQ(d.RgFeatMode->checkedId(), 2);
        EXPECT_FALSE(d.EdOne1->isHidden());
        EXPECT_FALSE(d.Pages->isTabVisible(d.Pages->indexOf(d.PgVzhled))) << "level appearance off";
        d.BtnOK->click();
    }));
    EXPECT_EQ(std::memcmp(&Par, &before, sizeof Par), 0);
    EXPECT_EQ(Scale, 1000);
    // The close box is no OK, whatever changed.
    EXPECT_FALSE(Run([](TFDgnLvl& d) {
        d.EdScale->setValue(500);
        d.close();
    }));
    EXPECT_EQ(Scale, 1000);
}

// A scale the box cannot show as it is: no change while the box keeps what it showed, and the caller's scale
// stays when something else changed.
TEST_F(DgnLvlWindowTest, AScaleTheBoxCannotShowIsNoChange) {
    Par.FeatMode = 2;
    for (const double start : {2500.7, 0.0, 3e7}) {
        Scale = start;
        EXPECT_FALSE(Run([](TFDgnLvl& d) { d.BtnOK->click(); })) << start;
        EXPECT_TRUE(Run([](TFDgnLvl& d) {
            d.EdOne1->setValue(d.EdOne1->value() + 1);
            d.BtnOK->click();
        })) << start;
        EXPECT_EQ(Scale, start);
    }
    EXPECT_TRUE(Run([](TFDgnLvl& d) {
        d.EdScale->setValue(d.EdScale->value() - 1);
        d.BtnOK->click();
    }));
    EXPECT_EQ(Scale, 1e7 - 1);
}

TEST_F(DgnLvlWindowTest, TheOneColourOfModeFourAloneIsAChange) {
    Par.FeatMode = 4;
    Par.OneColor = 4;
    EXPECT_TRUE(Run([](TFDgnLvl& d) {
        EXPECT_FALSE(d.EdOne2->isHidden());
        EXPECT_TRUE(d.EdOne1->isHidden());
        d.EdOne2->setValue(9);
        EXPECT_EQ(d.BtnOne2->ColorIndex(), 9) << "the button follows the edit";
        d.BtnOK->click();
    }));
    EXPECT_EQ(Par.OneColor, 9);
    EXPECT_EQ(Par.FeatMode, 4);
}

TEST_F(DgnLvlWindowTest, TheUsedPageMakesTheUsedLevelsTheSet) {
    DgnLvlNastav(Par, 5, true);
    Counts[1] = 3;
    Counts[2] = 1;
    EXPECT_TRUE(Run([](TFDgnLvl& d) {
        d.Pages->setCurrentWidget(d.PgPouzite);
        d.BtnOK->click();
    }));
    for (int32_t lvl = 1; lvl <= DgnLvlVrstvy; ++lvl)
        EXPECT_EQ(DgnLvlZapnuta(Par, lvl), lvl == 1 || lvl == 2) << lvl;
}

// A Shift press on level 1 dragged to level 20 with the mouse: levels 1..4, 9..12 and 17..20 shown.
TEST_F(DgnLvlWindowTest, AShiftDragPaintsARectangle) {
    EXPECT_TRUE(Run([](TFDgnLvl& d) {
        TDgnLvlGrid& g = *d.GridZap;
        QTest::mousePress(&g, Qt::LeftButton, Qt::ShiftModifier, g.CellRect(0).center());
        QMouseEvent move(QEvent::MouseMove, g.CellRect(19).center(), g.mapToGlobal(g.CellRect(19).center()),
                         Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(&g, &move);
        QTest::mouseRelease(&g, Qt::LeftButton, Qt::ShiftModifier, g.CellRect(19).center());
        d.BtnOK->click();
    }));
    std::vector<int32_t> shown;
    for (int32_t lvl = 1; lvl <= DgnLvlVrstvy; ++lvl)
        if (DgnLvlZapnuta(Par, lvl))
            shown.push_back(lvl);
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3, 4, 9, 10, 11, 12, 17, 18, 19, 20}));
}

// A Shift rectangle dragged off the grid over each edge paints no level beyond the press: a point outside is
// no cell, and no row or column wraps into another.
TEST_F(DgnLvlWindowTest, AShiftDragOffTheGridWrapsNowhere) {
    TDgnLvlGrid g(nullptr);
    g.resize(8 * 18, 8 * 18);
    const int w = g.width(), h = g.height();
    const struct {
        const char* edge;
        int cell;
        QPoint off;
    } cases[] = {{"left", 16, {-4, 45}},
                 {"right", 23, {w + 4, 45}},
                 {"top", 3, {30, -4}},
                 {"bottom", 59, {30, h + 4}},
                 {"past the last", 62, {w + 4, h - 2}}};
    for (const auto& c : cases) {
        g.SetLevels({});
        QTest::mousePress(&g, Qt::LeftButton, Qt::ShiftModifier, g.CellRect(c.cell).center());
        QMouseEvent move(QEvent::MouseMove, c.off, g.mapToGlobal(c.off), Qt::NoButton, Qt::LeftButton,
                         Qt::ShiftModifier);
        QApplication::sendEvent(&g, &move);
        QTest::mouseRelease(&g, Qt::LeftButton, Qt::ShiftModifier, c.off);
        std::bitset<64> only;
        only.set(size_t(c.cell));
        EXPECT_EQ(g.Levels(), only) << c.edge;
    }
}

// "&Nastavit" with only "&Síla" ticked and weight 2 on a level of colour 5, weight 3, type 1.
TEST_F(DgnLvlWindowTest, SetChangesOnlyTheTickedWeight) {
    Par.FeatMode = 1;
    Par.Stat = DgnStatVzhledVrstev;
    Par.Sym[6] = uint16_t(5 << 8 | 3 << 3 | 1);
    EXPECT_TRUE(Run([](TFDgnLvl& d) {
        ASSERT_TRUE(d.Pages->isTabVisible(d.Pages->indexOf(d.PgVzhled)));
        EXPECT_TRUE(d.CbVzhledVrstev->isChecked());
        d.Symb->selectRow(6);
        d.BtnNastavit->click();
        EXPECT_EQ(d.Symb->item(6, 3)->text(), "3") << "nothing ticked";
        d.CbSila->setChecked(true);
        d.EdSila->setValue(2);
        d.BtnNastavit->click();
        EXPECT_EQ(d.Symb->item(6, 3)->text(), "2");
        d.BtnOK->click();
    }));
    EXPECT_EQ(Par.Sym[6], uint16_t(5 << 8 | 2 << 3 | 1));
    EXPECT_EQ(Par.Sym[5], 0);
}

} // namespace
} // namespace tarvo::test
