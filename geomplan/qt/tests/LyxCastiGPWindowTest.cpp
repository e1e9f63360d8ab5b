// "Elementy pro export GP" over a drawing whose plan has no map kind: both refusals told, the window closed
// on its first showing and the command ended.
#include "geomplan/qt/LyxCastiGP.h"

#include "platform/Messages.h"
#include "shell/ShellContext.h" // ResetShell
#include "store/tests/CatalogueBuilder.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/tests/QydBuilder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace tarvo::test {

class LyxCastiGPWindow : public WorkGdsDrawingTest {
protected:
    void TearDown() override {
        ResetShell();
        WorkGdsDrawingTest::TearDown();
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

} // namespace tarvo::test
