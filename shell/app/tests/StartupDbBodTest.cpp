// The point-database definitions as the main window's commands open them: each window shows modally and
// goes when it is closed.
#include "StartupFixture.h"

#include "dgn/tools/qt/DbBoCre.h"
#include "shell/UActLst.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

namespace tarvo::test {
namespace {

class StartupDbBodTest : public StartupTest {};

TEST_F(StartupDbBodTest, TheCommandsOpenThePointDatabaseWindows) {
    std::vector<std::string> shown;
    const int rc = Run([&](TMainForm& main) {
        // Closes each window as it shows.
        auto* close = new QTimer(&main);
        QObject::connect(close, &QTimer::timeout, [&] {
            if (auto* w = dynamic_cast<TFDbBodCreBase*>(QApplication::activeModalWidget())) {
                shown.push_back(w->windowTitle().toStdString());
                w->reject();
            }
        });
        close->start(20);
        for (const TCmd cmd : {TCmd::fnImortBodDb, TCmd::fnImortBodDbAdo}) {
            EXPECT_TRUE(CmdLst().Fn(cmd)->Enabled()) << CmdNo(cmd);
            CmdLst().StartFn(CmdNo(cmd));
        }
        EXPECT_TRUE(WaitFor([&] { return shown.size() == 2; }));
        close->stop();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"Bodová databáze", "Bodová databáze ADO"}));
}

} // namespace
} // namespace tarvo::test
