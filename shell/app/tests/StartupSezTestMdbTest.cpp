// "Test bodů s databází" of "&Poznámky" in the running program on the drawing of the outside sample linked to
// its work database: every point found and none differing; a point moved in its position's X the one row,
// which a double click marks in the map.
#include "areas/qt/QydTestSezMdb.h"
#include "areas/tests/SezBody.h"

#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb
#include "platform/Messages.h"
#include "pointlists/SezObj0.h" // SezBodKZobrazeni, GDM_MARKPOINT
#include "pointlists/SezXYZ0.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/tests/StartupFixture.h"
#include "shell/app/tests/StartupSample.h"
#include "store/DWorkObj_Repos.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QAction>
#include <QTableWidget>

#include <filesystem>

namespace tarvo::test {

TEST_F(StartupTest, ThePointsOfTheSampleAgreeWithItsWorkDatabase) {
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    const std::string db = Home.Dir("kn") + "/Export_vse.sqlite";
    std::filesystem::copy_file(ExportVseDb(), db);
    std::string caption, captionMoved, mark, shownNumber, movedNumber;
    int rows = -1, marked = 0;
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = SampleDrawing(db);
        MainPom().FAGds = &g; // the drawing of the active map window, whose work database the program uses
        QAction* item = main.Actions().Fn(TCmd::fnLyxSezTestMdb);
        const auto run = [&] {
            main.UpdateMenuItems();
            item->trigger();
            // Shown once compared: the caption gives the counts.
            WaitFor([] {
                const auto* w = ShellWindows().Find<TFQydTestSezMdb>(TWinClass::TFQydTestSezMdb);
                return w && w->Showing() && w->windowTitle().front().isDigit();
            });
            return ShellWindows().Find<TFQydTestSezMdb>(TWinClass::TFQydTestSezMdb);
        };
        if (TFQydTestSezMdb* w = run()) {
            caption = w->windowTitle().toStdString();
            rows = w->SMDBGrid1->rowCount();
            w->close();
            WaitFor([] { return !ShellWindows().Find(TWinClass::TFQydTestSezMdb); }, 5000);
        }
        // The first point with a position, moved by 7 cm in X.
        TAbstractRepos& r = *g.Repos();
        const TDSezRec_2 b = PosunPolohuPrvnihoBodu(*r.XSezObj, 0.07);
        movedNumber = r.XSezObj->TiskCisBod(b.CbN);
        const platform::TReceiverId listener = platform::MessageBus().Register(
            [&](platform::TMessage& m) { marked += m.Msg == GDM_MARKPOINT && m.WParam == 1; });
        if (TFQydTestSezMdb* w = run()) {
            captionMoved = w->windowTitle().toStdString();
            if (w->SMDBGrid1->rowCount() == 1) {
                mark = w->SMDBGrid1->item(0, 7)->text().toStdString();
                w->OznacRadek(0);
                WaitFor([&] { return marked > 0; }, 5000);
                shownNumber = r.XSezObj->TiskCisBod(SezBodKZobrazeni().Data.cbN());
            }
            w->close();
        }
        platform::MessageBus().Unregister(listener);
        MainPom().FAGds = nullptr;
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(caption, "5438/5438 Seznam/Mdb bodů  5438 nalezeno v MDB 0 neshoda");
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(captionMoved, "5438/5438 Seznam/Mdb bodů  5438 nalezeno v MDB 1 neshoda");
    EXPECT_EQ(mark, "----5-");
    EXPECT_GE(marked, 1) << "the point mark asked for";
    EXPECT_EQ(shownNumber, movedNumber);
}

} // namespace tarvo::test
