// The map picks of the jobs' windows through the program's own command table.
#include "StartupFixture.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "jobs/app/TotBodF.h"
#include "shell/MpMain_Open.h"
#include "shell/ShellLoop.h"
#include "shell/ShellMessages.h"
#include "shell/UActLst.h"
#include "store/tests/QydBuilder.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT

#include <QAction>
#include <QCloseEvent>
#include <QWindow>
#include <QKeyEvent>
#include <QListWidget>

#include <array>

namespace tarvo::test {
namespace {

class StartupPicksTest : public StartupTest {
protected:
    // Notes of straight lines, each from (x1, y1) to (x2, y2) in stored units, within 0..100000.
    std::string Notes(const std::vector<std::array<int32_t, 4>>& lines) {
        std::vector<TBuf> records{CatalogueRecord()};
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto& [x1, y1, x2, y2] = lines[i];
            TBuf l = Line115({{x1, y1, 0, 0}, {x2, y2, 0, 1}}, int32_t(i + 1));
            for (size_t k = 0; k < 4; ++k)
                PutI32(l, 8 + 4 * k, k < 2 ? 0 : 100000);
            records.push_back(l);
        }
        TBuf b = DrawingOf(records);
        for (size_t k = 0; k < 4; ++k)
            PutI32(b, 8 + 4 * k, k < 2 ? 0 : 100000);
        return Home.Write("data/cary.POG", std::string(b.begin(), b.end()));
    }
    // The notes under edit in a map window fitted to them, command 64 running and the pointer moved to the
    // middle of the notes; false when the map did not come up.
    bool VertexCommandAtMiddle(TMainForm& main, const std::string& file) {
        platform::MessageBus().Send(main.Receiver(), GDM_NEWMAPWIN);
        TGDView* v = nullptr;
        if (!main.Open().OpenFileByExt(file, false) ||
            !WaitFor([&] { return (v = MainPom().GDB->GDVA()) != nullptr; }, 5000))
            return false;
        v->FITALL();
        platform::MessageBus().processPendingMessages();
        main.Actions().Fn(TCmd::fnLyxModVert)->trigger();
        platform::MessageBus().processPendingMessages();
        const TDRect ext = MainPom().wQyd()->GetExtents();
        Middle = {(ext.X1 + ext.X2) / 2, (ext.Y1 + ext.Y2) / 2};
        Send(GDM_MOUSEMOVE, Middle);
        return true;
    }
    void End(TMainForm& main) {
        Dialogs.Answers.push_back(mrYes); // "Konec programu ?"
        CloseLater(main);
    }
    // Sends a view event at the world point p of the active view.
    static void Send(uint16_t code, const TDPoint& p) {
        TGDView* v = MainPom().GDB->GDVA();
        const TDPoint c = TransformDP(v->WorldToCan, p);
        platform::TShiftState shift;
        if (code == GDM_MOUSEDOWN)
            shift.Include(platform::ssLeft);
        MainPom().GDB->RegisterMessage(code, int32_t(std::lround(c.X)), int32_t(std::lround(c.Y)), shift,
                                       platform::mbLeft, p, v, 0);
        platform::MessageBus().processPendingMessages();
    }
    static void Key(QWidget* to, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    }
    static int64_t First() {
        const TBlizkeGds& found = *Disp().BlizkeGlob;
        return found.nBlizObj > 0 ? +found.BlizkeObj[0].o.Data.IDO4 : -1;
    }

    TDPoint Middle;
};

// Two lines on top of each other in the drawing under edit: command 64 asks which one is meant, and the
// second row chosen with Down and Enter becomes the command's object.
TEST_F(StartupPicksTest, TheVertexCommandAsksWhichOfTwoLinesOnEachOtherIsMeant) {
    const std::string file = Notes({{0, 0, 100000, 100000}, {0, 0, 100000, 100000}});
    std::vector<std::string> rows;
    int64_t second = 0, taken = -1;
    bool asked = false, registered = false;
    const int rc = Run([&](TMainForm& main) {
        registered =
            dynamic_cast<TTotBodF*>(BlizObjPorts().Choice) != nullptr && bool(BlizObjPorts().CursorTo);
        if (VertexCommandAtMiddle(main, file)) {
            TModalAnswer<TTotBodF> answer([&](TTotBodF& w) {
                for (int i = 0; i < w.Lbx->count(); ++i)
                    rows.push_back(w.Lbx->item(i)->text().toStdString());
                if (w.pBl.size() > 1)
                    second = +w.pBl[1].o.Data.IDO4;
                Key(w.Lbx, Qt::Key_Down);
                Key(w.Lbx, Qt::Key_Return);
            });
            Send(GDM_MOUSEDOWN, Middle);
            asked = answer.Seen;
            taken = First();
            main.Actions().Fn(TCmd::fnLyxModVert)->trigger();
        }
        End(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered) << "the chooser window is bound at the start";
    EXPECT_TRUE(asked);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(0, 3), "1  ");
    EXPECT_EQ(rows[1].substr(0, 3), "2  ");
    EXPECT_NE(second, 0);
    EXPECT_EQ(taken, second);
}

// A line alone under the pointer: no choice, and the press keeps exactly the highlighted line, not what a
// search at its point would find first (the other line starts at the same vertex).
TEST_F(StartupPicksTest, WithoutAChoiceThePressKeepsTheHighlightedObject) {
    const std::string file = Notes({{0, 0, 100000, 100000}, {0, 0, 100000, 0}});
    int64_t highlighted = 0, taken = -1;
    int32_t count = -1;
    bool asked = true;
    const int rc = Run([&](TMainForm& main) {
        if (VertexCommandAtMiddle(main, file)) {
            highlighted = +main.HiliteObj.Data.IDO4;
            TModalAnswer<TTotBodF> answer([](TTotBodF& w) { w.Cancel(); });
            Send(GDM_MOUSEDOWN, Middle);
            asked = answer.Seen;
            taken = First();
            count = Disp().BlizkeGlob->nBlizObj;
            main.Actions().Fn(TCmd::fnLyxModVert)->trigger();
        }
        End(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(asked);
    EXPECT_NE(highlighted, 0);
    EXPECT_EQ(taken, highlighted);
    EXPECT_EQ(count, 1);
}

// The program's end asked while "Upřesněte" is up cancels the choice, and the press reaches nobody.
TEST_F(StartupPicksTest, AnEndAskedDuringTheChoiceLeavesThePressUndelivered) {
    const std::string file = Notes({{0, 0, 100000, 100000}, {0, 0, 100000, 100000}});
    int presses = 0;
    bool asked = false, ending = false;
    const int rc = Run([&](TMainForm& main) {
        if (!VertexCommandAtMiddle(main, file))
            return End(main);
        const platform::TReceiverId form = platform::MessageBus().Register([&presses](platform::TMessage& m) {
            if (m.Msg == GDM_VIEWEVENT && std::any_cast<TEventRec*>(m.LParam)->ev == GDM_MOUSEDOWN)
                ++presses;
        });
        TModalAnswer<TTotBodF> answer([&](TTotBodF&) {
            Dialogs.Answers.push_back(mrYes); // "Konec programu ?"
            QCloseEvent e;
            QCoreApplication::sendEvent(main.windowHandle(), &e);
        });
        Send(GDM_MOUSEDOWN, Middle);
        asked = answer.Seen;
        ending = ProgramEndRequested();
        platform::MessageBus().Unregister(form);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(ending);
    EXPECT_EQ(presses, 0);
}

} // namespace
} // namespace tarvo::test
