// "Elementy pro export GP" of command 143: a drawing whose plan has no map kind, and the map kinds and scales.
#include "geomplan/qt/LyxCastiGP.h"

#include "geomplan/UGpDataObj.h"
#include "geomplan/DBgrType.h" // TGpDataObj
#include "geomplan/tests/GpDrawingTest.h"
#include "platform/Messages.h"
#include "store/DWorkObj_Repos.h"
#include "shell/ShellContext.h" // ResetShell
#include "store/tests/CatalogueBuilder.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/tests/QydBuilder.h"

#include <QCoreApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tarvo::test {

class LyxCastiGPWindow : public GpDrawingTest {
protected:
    void TearDown() override {
        ResetShell();
        GpDrawingTest::TearDown();
    }
};

TEST_F(LyxCastiGPWindow, WithoutAMapKindTheWindowTellsItAndClosesOnItsFirstShowing) {
    OpenNew("casti.qyd", {Feature(1, Fea_Line, "Nova", 1, 0x200001)});
    ShellWindows().Register(TWinClass::TFLyxCastiGP, [] { return std::make_unique<TFLyxCastiGP>(); });
    WorkGdsPorts().Windows = &ShellWindows();
    std::vector<int64_t> ended;
    const platform::TReceiverId hlavni = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_ENDCMD)
            ended.push_back(std::any_cast<int64_t>(m.LParam));
    });
    platform::MessageBus().SetMainWindow(hlavni);
    TFLyxCastiGP& w = *ShellWindows().Get<TFLyxCastiGP>(TWinClass::TFLyxCastiGP);
    w.SetGDS(G.get());
    EXPECT_EQ(Dialogs.Messages,
              (std::vector<std::string>{"Není připojena databáze ISKN", "Nastavte v plochování GP typ mapy !"}));
    w.Show();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        platform::MessageBus().processPendingMessages();
    }
    EXPECT_FALSE(ShellWindows().Find(TWinClass::TFLyxCastiGP));
    EXPECT_EQ(ended, std::vector<int64_t>{143});
    platform::MessageBus().SetMainWindow(0);
    platform::MessageBus().Unregister(hlavni);
}

// The map kinds and the scale as command 143's window takes them: the refusal of a scale other than 1:1000,
// "SVF" hidden for the kinds 1 and 5 whose "OK" needs a selection, and the caption counting the selection (none here).
TEST_F(LyxCastiGPWindow, TheMapKindsButtonsAndTheScale) {
    OpenNew("casti.qyd", {Feature(1, Fea_Line, "Nova", 1, 0x200001)});
    ShellWindows().Register(TWinClass::TFLyxCastiGP, [] { return std::make_unique<TFLyxCastiGP>(); });
    WorkGdsPorts().Windows = &ShellWindows();
    WorkGdsPorts().NewGpData = [] { return std::unique_ptr<TGpDataPort>(std::make_unique<TUGpDataObj>()); };
    G->InitGP();
    auto* plan = dynamic_cast<TUGpDataObj*>(G->aGP);
    ASSERT_TRUE(plan && plan->FAgp);
    struct TCase {
        uint8_t TypGP;
        int32_t Meritko;
        bool Zavreno, Svf, Ok;
    };
    const TCase cases[] = {{1, 2000, true, false, false}, {1, 1000, false, false, false},
                           {5, 1000, false, false, false}, {2, 1000, false, true, true}, {4, 1000, false, true, true}};
    for (const TCase& c : cases) {
        plan->FAgp->TypGP = c.TypGP;
        R().Hdr0.hdrM.MerVyk = c.Meritko;
        Dialogs.Messages.clear();
        TFLyxCastiGP& w = *ShellWindows().Get<TFLyxCastiGP>(TWinClass::TFLyxCastiGP);
        w.SetGDS(G.get());
        w.Show();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            platform::MessageBus().processPendingMessages();
        }
        const std::string kde = std::to_string(c.TypGP) + "/" + std::to_string(c.Meritko);
        EXPECT_EQ(!ShellWindows().Find(TWinClass::TFLyxCastiGP), c.Zavreno) << kde;
        if (c.Zavreno) {
            EXPECT_EQ(Dialogs.Messages.back(), "Nastavte měřítko kresby 1:1000\ra zkontrolujte vzhled mapy !!") << kde;
            continue;
        }
        EXPECT_EQ(w.BtnLYX->isVisibleTo(&w), c.Svf) << kde;
        EXPECT_EQ(w.BtnOK->isEnabled(), c.Ok) << kde;
        EXPECT_FALSE(w.BtnExp->isEnabled()) << "no cadastral database and no VFK export in the program";
        EXPECT_EQ(w.windowTitle().toStdString(), "Elementy pro export GP (0)") << kde;
        w.close();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            platform::MessageBus().processPendingMessages();
        }
    }
}

} // namespace tarvo::test
