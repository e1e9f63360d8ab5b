// The workspace over two runs of the program: what the first run showed comes back in the second, and
// a workspace that cannot be saved at the end is reported.
#include "display/DgData.h"
#include "platform/Path.h"
#include "shell/DMainPom.h"
#include "shell/UActLst.h"
#include "shell/app/tests/StartupFixture.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QMenuBar>

#include <filesystem>

namespace tarvo::test {
namespace {

class StartupWorkspaceTest : public StartupTest {
protected:
    void SetUp() override { Home.Write("Documents/OrvanCz/tarvo/tarvo.ini", "[main]\r\nTbAutoSave.Checked=1\r\n"); }
    std::string Rst() const { return Home.Path + "/Documents/OrvanCz/tarvo/tarvo.RST"; }
    // The captions of the menus the main window's menu bar shows.
    static std::vector<std::string> Menus(TMainForm& main) {
        std::vector<std::string> names;
        for (const QAction* a : main.menuBar()->actions())
            if (a->isVisible())
                names.push_back(a->text().toStdString());
        return names;
    }
};

// A DGN drawing opened for editing (command 5) comes back for editing, with the menus it had.
TEST_F(StartupWorkspaceTest, RestoreBringsBackTheMenusAndTheDrawingUnderEdit) {
    const std::string source = TARVO_TESTDATA "/gdal-dgn/smalltest.dgn";
    if (!platform::FileExists(source))
        GTEST_SKIP() << "no outside test data";
    const std::string dgn = Home.Path + "/data/smalltest.dgn";
    Home.Dir("data");
    std::filesystem::copy_file(source, dgn);
    std::filesystem::permissions(dgn, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    struct TSeen {
        std::vector<std::string> Menus;
        bool Edited = false;
    } before, after;
    auto look = [&](TMainForm& main, TSeen& seen) {
        QImage image;
        ShownMapWindow(main, image);
        main.UpdateMenuItems();
        seen.Menus = Menus(main);
        seen.Edited = main.wDgn && main.wDgn == Layer(dgn) && !main.wDgn->Gds_RO();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    };
    int rc = Run([&](TMainForm& main) {
        Dialogs.OpenNames = {dgn};
        CmdLst().StartFn(CmdNo(TCmd::fnOtevrit));
        look(main, before);
    });
    EXPECT_EQ(rc, 0);
    rc = Run([&](TMainForm& main) { look(main, after); }, {"-r"});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(before.Edited);
    EXPECT_TRUE(after.Edited) << "open for editing again";
    EXPECT_THAT(before.Menus, ::testing::Contains("Pohled"));
    EXPECT_EQ(after.Menus, before.Menus);
}

// A workspace that cannot be written at the end (a folder stands in its place) is reported.
TEST_F(StartupWorkspaceTest, AFailedSaveAtTheEndIsReported) {
    std::filesystem::create_directories(Rst());
    const int rc = Run([&](TMainForm& main) {
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_THAT(Dialogs.Shown.back(), ::testing::HasSubstr("Pracovní prostředí nebylo uloženo"));
    EXPECT_TRUE(std::filesystem::is_directory(Rst()));
}

} // namespace
} // namespace tarvo::test
