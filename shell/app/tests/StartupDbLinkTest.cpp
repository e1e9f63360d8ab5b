#include "dgn/dblink/DgnDbLnk.h"
#include "dgn/dblink/DmDbDat1.h"
#include "dgn/dblink/qt/DbDgnF0.h"
#include "dgn/dblink/qt/DbHled1.h"
#include "dgn/dblink/tests/DbLinkFixture.h"
#include "shell/app/tests/StartupFixture.h"
#include "store/tests/QydBuilder.h"
#include "workdrawing/DWorkGds.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QPlainTextEdit>

namespace tarvo::test {
namespace {

// A work drawing whose link file names a table of a dBASE folder links its elements to it through the
// table link, whose record window and search window are the program's.
TEST_F(StartupTest, AWorkDrawingsLinkFileLinksItToTheTablesOfAFolder) {
    const std::string dir = Home.Dir("data/db");
    BindDbfCodePages();
    WriteDbLinkFolder(dir);
    const TBuf b = OneLineDrawing(0, 0, 100000, 100000);
    const std::string qyd = Home.Write("data/linked.QYD2", std::string(b.begin(), b.end()));
    Home.Write("data/linked.DGX",
               "[START]\r\nDb_TYP=TABLE\r\nDATABASE=" + dir + "\r\nTableName=vse\r\nDGN_Entity=1\r\n");
    bool record = false, search = false, shown = false;
    std::string caption, query;
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([&] { return Layer(qyd) != nullptr; });
            if (auto* link = dynamic_cast<TDgnDbLink*>(Layer(qyd) ? Layer(qyd)->DbLink() : nullptr)) {
                auto* form = dynamic_cast<TFDbDgn0*>(link->DbForm());
                auto* hled = dynamic_cast<TFDbHled1*>(link->DbSearch());
                record = form != nullptr;
                search = hled != nullptr;
                if (form && link->GotoDgnMsl({1, 5}, 0, 0)) {
                    link->DbInfoShow();
                    shown = form->isVisible();
                    caption = form->windowTitle().toStdString();
                }
                if (hled) {
                    hled->show();
                    query = hled->SqlEdit->toPlainText().toStdString();
                    hled->hide();
                }
            }
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {qyd});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(record);
    EXPECT_TRUE(search);
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, "vse");
    EXPECT_EQ(query, "SELECT * FROM \"VSE\"");
}

} // namespace
} // namespace tarvo::test
