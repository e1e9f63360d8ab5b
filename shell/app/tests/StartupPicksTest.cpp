// The map picks of the jobs' windows through the program's own command table.
#include "StartupFixture.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "jobs/app/TotBodF.h"
#include "shell/MpMain_Open.h"
#include "shell/ShellMessages.h"
#include "shell/UActLst.h"
#include "store/tests/QydBuilder.h"
#include "workdrawing/DWorkGds.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>

namespace tarvo::test {
namespace {

class StartupPicksTest : public StartupTest {
protected:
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
};

// Two lines on top of each other in the drawing under edit: command 64 asks which one is meant, and the
// second row chosen with Down and Enter becomes the command's object.
TEST_F(StartupPicksTest, TheVertexCommandAsksWhichOfTwoLinesOnEachOtherIsMeant) {
    auto line = [](int32_t oid) {
        TBuf l = Line115({{0, 0, 0, 0}, {100000, 100000, 0, 1}}, oid);
        for (size_t k = 0; k < 4; ++k)
            PutI32(l, 8 + 4 * k, k < 2 ? 0 : 100000);
        return l;
    };
    TBuf b = DrawingOf({CatalogueRecord(), line(1), line(2)});
    for (size_t k = 0; k < 4; ++k)
        PutI32(b, 8 + 4 * k, k < 2 ? 0 : 100000);
    const std::string file = Home.Write("data/dve.POG", std::string(b.begin(), b.end()));
    std::vector<std::string> rows;
    int64_t second = 0, taken = -1;
    bool asked = false, registered = false;
    const int rc = Run([&](TMainForm& main) {
        registered =
            dynamic_cast<TTotBodF*>(BlizObjPorts().Choice) != nullptr && bool(BlizObjPorts().CursorTo);
        platform::MessageBus().Send(main.Receiver(), GDM_NEWMAPWIN);
        const bool opened = main.Open().OpenFileByExt(file, false);
        TGDView* v = nullptr;
        if (!opened || !WaitFor([&] { return (v = MainPom().GDB->GDVA()) != nullptr; }, 5000)) {
            Dialogs.Answers.push_back(mrYes); // "Konec programu ?"
            return CloseLater(main);
        }
        v->FITALL();
        platform::MessageBus().processPendingMessages();
        main.Actions().Fn(TCmd::fnLyxModVert)->trigger();
        platform::MessageBus().processPendingMessages();
        const TDRect ext = MainPom().wQyd()->GetExtents();
        const TDPoint middle{(ext.X1 + ext.X2) / 2, (ext.Y1 + ext.Y2) / 2};
        Send(GDM_MOUSEMOVE, middle);
        {
            TModalAnswer<TTotBodF> answer([&](TTotBodF& w) {
                for (int i = 0; i < w.Lbx->count(); ++i)
                    rows.push_back(w.Lbx->item(i)->text().toStdString());
                if (w.pBl.size() > 1)
                    second = +w.pBl[1].o.Data.IDO4;
                Key(w.Lbx, Qt::Key_Down);
                Key(w.Lbx, Qt::Key_Return);
            });
            Send(GDM_MOUSEDOWN, middle);
            asked = answer.Seen;
        }
        const TBlizkeGds& found = *Disp().BlizkeGlob;
        taken = found.nBlizObj > 0 ? +found.BlizkeObj[0].o.Data.IDO4 : -1;
        main.Actions().Fn(TCmd::fnLyxModVert)->trigger();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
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

} // namespace
} // namespace tarvo::test
