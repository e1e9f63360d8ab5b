// The levels of a DGN drawing reached in the running program from an empty start: the drawing opened, its map
// window's "Výkresy", the drawing's properties there open "Vrstvy" on it; the used page shows the levels the
// drawing's elements lie on, and OK on it makes them the levels shown.
#include "appearance/DgnLvl.h"
#include "appearance/qt/DgnLvl.h"
#include "appearance/qt/SelVGds.h"          // TDgnLvlGrid
#include "dgn/model/tests/DgnFileBuilder.h" // OutsideDgn
#include "display/DGBroker_View.h"
#include "shell/app/MpChild.h"
#include "shell/app/tests/SourceList.h"
#include "shell/app/tests/StartupFixture.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/qt/tests/WhenShown.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::test {
namespace {

TEST_F(StartupTest, TheLevelsOfADgnDrawingFromItsMapWindow) {
    const std::string outside = OutsideDgn("smalltest.dgn");
    if (outside.empty())
        GTEST_SKIP() << "no outside test data";
    const std::string dgn = Home.Dir("data") + "/smalltest.dgn";
    std::filesystem::copy_file(outside, dgn);
    QString title;
    std::bitset<64> used, shownAfter;
    bool opened = false, itemEnabled = false;
    const int rc = Run(
        [&](TMainForm& main) {
            Dialogs.Answers.push_back(mrYes); // "Konec programu ?"
            QImage image;
            auto* map = dynamic_cast<TMpChildF*>(ShownMapWindow(main, image));
            TGDSource* g = Layer(dgn);
            if (!map || !g)
                return CloseLater(main);
            const QAction* item = map->Item("mnVykresy");
            itemEnabled = item && item->isEnabled();
            TFActGds* s = SourceListAt(*map, g);
            if (!s)
                return CloseLater(main);
            {
                const TWhenShown<TFDgnLvl> shown([&](TFDgnLvl& d) {
                    title = d.windowTitle();
                    used = d.GridPouz->Levels();
                    d.Pages->setCurrentWidget(d.PgPouzite);
                    d.BtnOK->click();
                });
                s->BtnVlastnosti->click();
                opened = shown.Done();
            }
            for (const auto& p : map->GDV()->ParView()->GDSV)
                if (p->GDS == g && p->LvlD)
                    shownAfter = DgnLvlBity(*reinterpret_cast<const TDgnParLvl*>(p->LvlD));
            s->BtnOK->click();
            CloseLater(main);
        },
        {dgn});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(itemEnabled);
    ASSERT_TRUE(opened) << "the levels window";
    EXPECT_EQ(title, "Vrstvy-smalltest.dgn");
    EXPECT_EQ(used, std::bitset<64>(0b11)) << "levels 1 and 2";
    EXPECT_EQ(shownAfter, std::bitset<64>(0b11));
}

} // namespace
} // namespace tarvo::test
