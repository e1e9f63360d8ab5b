// The data-file editor through the program's command table.
#include "StartupFixture.h"
#include "jobs/DatEditLyx.h"
#include "jobs/EdDialogs.h"
#include "jobs/TextEditor.h"
#include "shell/UActLst.h"

#include <QAction>
#include <QApplication>

#include <string>
#include <vector>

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
        // The registry hands out only the TShellWindow side, so the form itself is looked up among
        // the application's top-level widgets. The visibility test passes over a form that exists
        // but is hidden.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TFEditLyx*>(t); f && f->isVisible())
                form = f;
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle().toStdString(), "BEZNAZVU  <ANSI>");
        EXPECT_TRUE(form->PrintSetup->isEnabled()) << "the program's printer set-up is bound";
        EXPECT_TRUE(form->Print->isEnabled());
        form->close(); // an unchanged text closes without a question and the window is kept
        EXPECT_FALSE(w->Showing());
        cmd->Execute();
        EXPECT_EQ(ShellWindows().Find(TWinClass::TFEditLyx), w) << "the same window again";
        EXPECT_TRUE(w->Showing());
        // Set beforehand, so the end goes through without its own question and no answer is queued
        // for it.
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(StartupDatEditTest, TheProgramsEndAsksAboutTheUnsavedText) {
    // Hands out the prepared answers in order. Once they are used up it gives Cancel, which keeps
    // the text, and Asked no longer grows, so it counts the answers given out.
    struct TAnswers : TQtEdDialogs {
        std::vector<TEdAnswer> Answers;
        int Asked = 0;
        TEdAnswer YesNoCancel(const std::string&, const std::string&) override {
            return size_t(Asked) < Answers.size() ? Answers[size_t(Asked++)] : TEdAnswer::Cancel;
        }
    } boxes;
    // Cancel goes to the first attempt to end the program and No to the second, so both attempts
    // have to ask.
    boxes.Answers = {TEdAnswer::Cancel, TEdAnswer::No};
    // The editor gets a pointer to a local object, so it is taken back after Run, before boxes
    // goes out of scope.
    SetEdDialogs(&boxes);
    bool kept = false;
    const int rc = Run([&](TMainForm& main) {
        CmdLst().Fn(TCmd::fnDatEditor)->Execute();
        TFEditLyx* form = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TFEditLyx*>(t); f && f->isVisible())
                form = f;
        ASSERT_NE(form, nullptr);
        form->Editor1->SetText("rozepsano");
        // The mark of a changed text is set explicitly, as an unchanged one closes without a
        // question and neither answer would be used.
        form->Editor1->SetModified(true);
        MainPom().Koncim = true; // the end's own question answered
        main.close();
        // Besides the windows and the text, the cancelled close must have put Koncim back to
        // false. That is why it is set once more before the second attempt.
        kept = main.isVisible() && !MainPom().Koncim && form->isVisible() && form->Editor1->Text() == "rozepsano";
        MainPom().Koncim = true;
        CloseLater(main); // No: the text is let go and the program ends
    });
    SetEdDialogs(nullptr);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(kept) << "Storno keeps the program and the text";
    EXPECT_EQ(boxes.Asked, 2);
}

} // namespace
} // namespace tarvo::test
