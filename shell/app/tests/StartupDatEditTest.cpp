// The data-file editor through the program's command table.
#include "StartupFixture.h"
#include "jobs/DatEditLyx.h"
#include "shell/UActLst.h"

#include <QApplication>

namespace tarvo::test {
namespace {

using StartupDatEditTest = StartupTest;

TEST_F(StartupDatEditTest, TheCommandShowsTheOneEditorWindow) {
    const int rc = Run([&](TMainForm& main) {
        TCmdAction* cmd = CmdLst().Fn(TCmd::fnDatEditor);
        ASSERT_TRUE(cmd->Built());
        cmd->Execute();
        TShellWindow* w = ShellWindows().Find(TWinClass::TFEditLyx);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->Showing());
        TFEditLyx* form = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TFEditLyx*>(t); f && f->isVisible())
                form = f;
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle().toStdString(), "BEZNAZVU  <ANSI>");
        form->close(); // an unchanged text closes without a question and the window is kept
        EXPECT_FALSE(w->Showing());
        cmd->Execute();
        EXPECT_EQ(ShellWindows().Find(TWinClass::TFEditLyx), w) << "the same window again";
        EXPECT_TRUE(w->Showing());
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
}

} // namespace
} // namespace tarvo::test
