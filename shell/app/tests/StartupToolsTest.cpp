// The small tools of the drawing under edit as the program runs them: a temporary transformation locks the
// command table until it ends or the drawing goes, and a project drawing named by its message becomes
// the drawing's project.
#include "StartupFixture.h"

#include "display/qt/SelFont.h"
#include "shell/MpMain_Open.h"
#include "shell/UActLst.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"

#include <optional>

namespace tarvo::test {
namespace {

class StartupToolsTest : public StartupTest {};

TEST_F(StartupToolsTest, ATemporaryTransformationLocksTheCommandTableUntilItEndsOrTheDrawingGoes) {
    const TBuf a = OneLineDrawing(0, 0, 100000, 100000);
    const std::string notes = Home.Write("data/a.POG", std::string(a.begin(), a.end()));
    const std::string project = Home.Write("data/projekt.kru", "");
    struct TState {
        bool Open, NewWindow, Magnifier;
    };
    std::vector<TState> states;
    std::string projectTaken;
    const int rc = Run([&](TMainForm& main) {
        EXPECT_TRUE(main.Open().OpenFileByExt(notes, false));
        TGdsPoly* q = MainPom().wQyd;
        if (q) {
            auto state = [&] {
                states.push_back({CmdLst().Fn(TCmd::fnOtevrit)->Enabled(),
                                  CmdLst().Fn(TCmd::fnNoveOkno)->Enabled(),
                                  CmdLst().Fn(TCmd::fnLupa1)->Enabled()});
            };
            state();
            q->SetFnLockTr(true);
            state();
            q->SetFnLockTr(false);
            state();
            platform::MessageBus().Post(MainPom().Receiver(), GDM_PROJFEAT, 0, project);
            platform::MessageBus().processPendingMessages();
            projectTaken = q->Repos()->ProjKresName();
            q->SetFnLockTr(true);
            MainPom().GDB->DelGDS(q, true);
            state();
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(states.size(), 4u);
    EXPECT_TRUE(states[0].Open && states[0].NewWindow && states[0].Magnifier);
    EXPECT_FALSE(states[1].Open) << "locked while the transformation is on";
    EXPECT_TRUE(states[1].NewWindow && states[1].Magnifier) << "two of the seven that stay";
    EXPECT_TRUE(states[2].Open);
    EXPECT_TRUE(states[3].Open) << "freeing the drawing releases the lock";
    EXPECT_EQ(projectTaken, project);
}

TEST_F(StartupToolsTest, NotesOpenedForEditingGiveTheFontWindowTheirTextParameters) {
    const TBuf a = OneLineDrawing(0, 0, 100000, 100000);
    const std::string notes = Home.Write("data/a.POG", std::string(a.begin(), a.end()));
    std::optional<TGdsTxParam> own, shown;
    bool visible = true;
    const int rc = Run([&](TMainForm& main) {
        EXPECT_EQ(SelFontWindow(), nullptr) << "made on first use";
        EXPECT_TRUE(main.Open().OpenFileByExt(notes, false));
        if (TGdsPoly* q = MainPom().wQyd; q && SelFontWindow()) {
            own = q->Repos()->DefLyxParMX.aTxtPar;
            shown = SelFontWindow()->TxtPar();
            visible = SelFontWindow()->isVisible();
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(own && shown) << "the window exists and holds the notes' parameters";
    EXPECT_EQ(shown->fn, own->fn);
    EXPECT_EQ(shown->fc, own->fc);
    EXPECT_EQ(shown->mx, own->mx);
    EXPECT_EQ(shown->my, own->my);
    EXPECT_EQ(shown->dhdr.PenC, 15) << "the preview's colour";
    EXPECT_FALSE(visible) << "it shows when a tool asks";
}

} // namespace
} // namespace tarvo::test
