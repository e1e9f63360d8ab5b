// The point-database definitions as the main window's commands open them: each window shows modally and
// goes when it is closed.
#include "StartupFixture.h"

#include "dgn/tools/qt/DbBoCre.h"
#include "dgn/tools/qt/DbToDgn.h"
#include "display/DgData_DbList.h"
#include "platform/DataSet.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"

#include <QApplication>
#include <QLineEdit>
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

// The export of a point table to DGN as the window of a database layer reaches it: through the window
// registry under its class name, with the layer's link and its open table; a closed table shows nothing.
TEST_F(StartupDbBodTest, TheRegistryOpensThePointTableExportOverALinkAndItsTable) {
    std::vector<std::string> shown;
    bool found = false;
    const int rc = Run([&](TMainForm& main) {
        auto* close = new QTimer(&main);
        QObject::connect(close, &QTimer::timeout, [&] {
            if (auto* w = dynamic_cast<TFDbToDGN*>(QApplication::activeModalWidget())) {
                shown.push_back(w->windowTitle().toStdString() + " " + w->JmPolX->text().toStdString());
                w->reject();
            }
        });
        close->start(20);
        auto* port = ShellWindows().Get<TDbToDgnWindow>(TWinClass::TFDbToDGN);
        found = port != nullptr;
        if (port) {
            TGdsDbLink link(nullptr, 0, 12);
            platform::TDataSet closed;
            port->Run(link, closed);
            platform::TDataSet table;
            table.FieldDefs = {{"X", platform::TFieldType::ftFloat, 0}, {"Y", platform::TFieldType::ftFloat, 0}};
            table.CreateDataSet();
            port->Run(link, table);
        }
        close->stop();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(shown, (std::vector<std::string>{"Export bodové databáze do DGN X"}));
}

} // namespace
} // namespace tarvo::test
