// "Plochy GP" of "&Poznámky" in the running program: the area-statement window over the drawing under edit.
#include "geomplan/qt/TvorGP1.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellWindows.h"
#include "shell/app/UActLst_Qt.h"
#include "shell/app/tests/StartupFixture.h"
#include "store/tests/CatalogueBuilder.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/tests/QydBuilder.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace tarvo::test {
namespace {

TEST_F(StartupTest, PlochyGpOpensTheStatementWindowOverTheDrawingUnderEdit) {
    bool registered = false, kindsOfTheGraphicMap = false;
    TNotesCommand chosen;
    std::string caption;
    int candidates = -1;
    const int rc = Run([&](TMainForm& main) {
        registered = ShellWindows().Registered(TWinClass::TFTvorGP1);
        const TBuf cat = CatalogueBodyOf({Feature(1, 2, "Hranice", 1, 0x0001)});
        const std::string catalogue = Home.Write("inst/LyxFeat.bin", std::string(cat.begin(), cat.end()));
        TDataLoadPar dlp;
        auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), Home.Dir("plan") + "/GP.QYD", catalogue, otNew,
                                     ss_qyd, true, dlp, true);
        TGdsPoly& g = *d;
        g.SetAKatuze_Kod(693936);
        for (const auto& [x0, pc] : {std::pair{1000.0, 15}, {1020.0, 16}}) {
            AddSquare(*g.Repos(), {x0, 2000}, 10, 1);
            AddCentroid(*g.Repos(), MakeNParCis(0, 693936, 0, 0, 0, 0, pc, 2), {x0 + 5, 2005});
        }
        MainPom().GDB->InsertComponent(std::move(d));
        MainPom().wQyd = &g;
        platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_QYDOPENED);
        chosen = ChooseNotesCommand(main, TCmd::fnLyxPlochyGP, TWinClass::TFTvorGP1);
        if (auto* w = dynamic_cast<TFTvorGP1*>(ShellWindows().Find(TWinClass::TFTvorGP1))) {
            caption = w->windowTitle().toStdString();
            kindsOfTheGraphicMap = !w->BtnTyp[0]->isEnabled() && w->BtnTyp[1]->isEnabled();
            w->BtnTyp[1]->click();
            w->BtnDalsi->click();
            candidates = w->CheckListKN->count();
            w->close();
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(chosen.Enabled);
    EXPECT_TRUE(chosen.InMenu);
    EXPECT_TRUE(chosen.Shown);
    EXPECT_EQ(caption, "Plochování geometrického plánu KU=693936  ");
    EXPECT_TRUE(kindsOfTheGraphicMap);
    EXPECT_EQ(candidates, 2);
}

} // namespace
} // namespace tarvo::test
