/*
 * Checks the Qt side of the shell: the QActions that mirror the command list, and the real dialogs
 * shown to the user. Triggered commands travel as posted messages, so a test calls Drain() before
 * it looks at what the main window received. A modal dialog blocks its caller in an event loop of
 * its own, so a timer is armed before the call and plays the user from inside that loop. Where
 * dialogs follow one another, the timer repeats and acts on whichever is on top.
 */
#include "shell/tests/ShellFixture.h"

#include "foundation/tests/TestFolders.h"

#include "display/DgContext.h"
#include "jobs/PrepsatU.h"
#include "shell/app/QtShellDialogs.h"
#include "shell/ShellMessages.h"
#include "shell/app/UActLst_Qt.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include "foundation/qt/tests/QtTestApp.h"

#include <gmock/gmock.h>

#include <fstream>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

TEST_F(ShellTest, OneQActionPerActionFollowingItsState) {
    CreateShell();
    TCmdQActions actions(CmdLst());
    QAction* pline = actions.Fn(TCmd::fnLyxPline);
    ASSERT_NE(pline, nullptr);
    // The action's data is the number that arrives as the message's parameter after the trigger
    // below.
    EXPECT_EQ(pline->data().toInt(), 62);
    EXPECT_EQ(pline->text().toStdString(), "Vlož linii");
    EXPECT_EQ(actions.Fn(TCmd::fnDigitalizace)->shortcut().toString(QKeySequence::PortableText), "F8");
    EXPECT_EQ(actions.Action(*CmdLst().ActionListOkna.FindTag(4))->shortcuts().size(), 2);
    EXPECT_FALSE(actions.Fn(TCmd::fnInfoObj)->isEnabled());
    EXPECT_FALSE(actions.Fn(TCmd::fn_F9)->isVisible());

    pline->trigger();
    Drain();
    EXPECT_THAT(Main->WParams(GDM_CMD_LYXEDIT), ElementsAre(62));

    // Triggers pass the filter: during an input a second press only ends it.
    MainPom().GDB->Status = 3;
    pline->trigger();
    Drain();
    // WParams holds everything gathered so far, so a single 62 means the second press sent
    // nothing.
    EXPECT_THAT(Main->WParams(GDM_CMD_LYXEDIT), ElementsAre(62));

    // Ends the pretended input; otherwise the filter would hold back the next trigger too.
    MainPom().GDB->Status = 0;
    actions.Fn(TCmd::fnKrovPrehled)->trigger();
    EXPECT_TRUE(actions.Fn(TCmd::fnKrovPrehled)->isChecked()) << "the plain action's toggle shows";
    // Nothing is refreshed by hand: the QActions have to follow by themselves. Some functions stay
    // enabled through this call, such as the one checked last.
    CmdLst().DisabledAllFn();
    EXPECT_FALSE(pline->isEnabled());
    EXPECT_TRUE(actions.Fn(TCmd::fnLyxShowQyd2)->isEnabled());
}

TEST_F(ShellTest, SnapQActionsAreOneExclusiveGroup) {
    CreateShell();
    TCmdQActions actions(CmdLst());
    const TFCmdLst& t = CmdLst();
    EXPECT_EQ(actions.SnapGroup()->actions().size(), 10);
    EXPECT_TRUE(actions.Action(*t.Snap(0))->isChecked());
    // Set from the main window's side, without a trigger: the check must move from 0 to 4 and
    // leave one action checked.
    MainPom().SetSnap(4);
    EXPECT_TRUE(actions.Action(*t.Snap(4))->isChecked());
    EXPECT_FALSE(actions.Action(*t.Snap(0))->isChecked());
    EXPECT_EQ(actions.LpisGroup()->actions().size(), 4);

    // A trigger posts the mode; the main window's answer changes the check.
    actions.Action(*t.Snap(2))->trigger();
    Drain();
    EXPECT_THAT(Main->WParams(GDM_CMD_SNAP), ElementsAre(2));
    // Qt checks a checkable action itself when it is triggered. That must not remain: no SetSnap
    // answers the message here, so 4 stays checked although 2 was pressed.
    EXPECT_TRUE(actions.Action(*t.Snap(4))->isChecked());
    EXPECT_FALSE(actions.Action(*t.Snap(2))->isChecked());
}

// Presses the button of that text in the next message box, recording every button's text.
void PressInNextBox(const QString& press, QStringList& seen) {
    // Call this before the code that opens the box: the zero timer fires once an event loop runs,
    // which is the box's own. It fires once only, and seen must live until then.
    QTimer::singleShot(0, [press, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // All texts are taken before any click, since a click closes the box.
        for (QAbstractButton* b : box->buttons())
            seen << b->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == press)
                b->click();
    });
}

// The notes' open dialog takes a new name once its creation is confirmed: "Ne" shows the dialog again.
TEST_F(ShellTest, AnOpenDialogWithTheCreatePromptTakesANewNameWhenConfirmed) {
    TTestDir dir;
    TQtShellDialogs qt;
    TFileDialogSpec spec;
    spec.Title = "Otevření souboru grafických poznámek";
    spec.Filter = "Grafické poznámky (*.POG)";
    spec.DefaultExt = "POG";
    spec.InitialDir = dir.Path;
    spec.CreatePrompt = true;
    QStringList questions;
    int dialogs = 0, ticks = 0;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (++ticks > 250) { // five seconds: never wait without end
            // Closes one dialog per tick, so a message box above a file dialog goes first and the
            // file dialog on a later tick.
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            return;
        }
        // The visibility test keeps a tick from counting a dialog that is not on screen.
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
            ++dialogs;
            // The dialog leaves a name typed into a focused name box as it is: the box gives up focus first.
            if (QWidget* f = d->focusWidget())
                f->clearFocus();
            // Given without an extension: DefaultExt has to make it nove.POG.
            d->selectFile("nove");
            // QFileDialog::accept() is protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(d, "accept");
        } else if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            // Recorded before the button is chosen, as the choice depends on the count: size 1 is
            // the first question and gets "Ne", the next one "Ano".
            questions << box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == (questions.size() == 1 ? "Ne" : "Ano"))
                    b->click();
        }
    });
    step.start(20);
    const std::optional<TOpenChoice> c = qt.OpenFiles(spec, false);
    step.stop();
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->Files, std::vector<std::string>{dir.Path + "/nove.POG"});
    // One showing ended in the refused question, the other in the confirmed one.
    EXPECT_EQ(dialogs, 2);
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[0].contains("Soubor neexistuje.")) << questions[0].toStdString();
}

// The file-exists prompt speaks the language the program is switched to.
TEST_F(ShellTest, TheFileExistsPromptFollowsTheEnglishSwitch) {
    TTestDir dir;
    const std::string file = dir.Path + "/a.dgn";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // prompt.
    std::ofstream(file) << "x";
    TQtShellDialogs qt;
    // Puts the program-wide language back however the test ends, so later tests don't inherit it.
    struct TEnglishKept {
        bool Was = Disp().ShellSettings.English;
        ~TEnglishKept() { Disp().ShellSettings.English = Was; }
    } kept;
    for (const bool english : {true, false}) {
        Disp().ShellSettings.English = english;
        QString text;
        int ticks = 0;
        QTimer step;
        QObject::connect(&step, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* d = dynamic_cast<TPrepsatF*>(w); d && d->isVisible()) {
                // Read before the click below, which ends the dialog.
                text = d->Button1->text();
                d->BtnNewName->click();
            } else if (auto* other = qobject_cast<QDialog*>(w); other && ++ticks > 250) {
                // Only ticks that find some other dialog are counted here; 250 of them at 20 ms
                // make the five seconds.
                other->reject(); // five seconds: never wait without end
            }
        });
        step.start(20);
        EXPECT_EQ(qt.DotazPrepsat(file), prNewName);
        step.stop();
        // The ampersand marks the Czech caption's shortcut letter; text() returns it as part of
        // the string.
        EXPECT_EQ(text.toStdString(), english ? "Overwrite" : "&Přepsat soubor");
    }
}

// The set-up keeps printers only: a file output is refused with a message and the dialog shows again.
TEST_F(ShellTest, ThePrinterSetUpRefusesPrintingToAFile) {
    TTestDir dir;
    TQtShellDialogs qt;
    TPrinterSetup setup;
    // A known starting value, to show at the end that neither the refusal nor the cancel wrote to
    // the set-up.
    setup.PrinterName = "Plotter";
    QStringList messages;
    int dialogs = 0;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            messages << box->text();
            box->accept();
        } else if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
            // The offscreen test machine has no printer, so the dialog's output is a PDF file.
            d->printer()->setOutputFileName(QString::fromStdString(dir.Path + "/a.pdf"));
            // The first showing is accepted to provoke the refusal; the second is cancelled, which
            // ends the loop and makes PrinterSetup return false.
            if (++dialogs == 1)
                QMetaObject::invokeMethod(d, "accept");
            else
                d->reject();
        }
    });
    step.start(20);
    EXPECT_FALSE(qt.PrinterSetup(setup));
    step.stop();
    EXPECT_EQ(dialogs, 2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("Tisk do souboru zde nelze nastavit.")) << messages[0].toStdString();
    EXPECT_EQ(setup.PrinterName, "Plotter") << "a refused choice changes nothing";
}

TEST_F(ShellTest, AnUnexpectedFailureIsCaptionedChyba) {
    TQtShellDialogs qt;
    QString caption, ok;
    // Caption and button text are copied while the box is open, as it is gone once ShowError
    // returns.
    QTimer::singleShot(0, [&caption, &ok] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            ok = box->button(QMessageBox::Ok)->text();
            box->accept();
        }
    });
    qt.ShowError("Abstract Error");
    EXPECT_EQ(caption.toStdString(), "Chyba");
    EXPECT_EQ(ok.toStdString(), "OK");
}

TEST_F(ShellTest, MessageDialogsSayAnoAndNe) {
    TQtShellDialogs qt;
    // Replaces the fixture's scripted dialogs for the whole program, so the shell now opens real
    // message boxes.
    SetShellDialogs(&qt);
    CreateShell();
    QStringList seen;
    PressInNextBox("Ano", seen);
    EXPECT_EQ(MainPom().mujDialog(nullptr, "Dotaz", mbYes | mbNo, TMsgDlgType::mtConfirmation, "Pokračovat?"),
              mrYes);
    EXPECT_THAT(seen, ElementsAre("Ano", "Ne"));

    // PressInNextBox appends, so the first box's texts are dropped.
    seen.clear();
    PressInNextBox("Ne", seen);
    MainPom().CloseMain = true;
    // "Ne" in the closing question refuses the close, and Koncim must stay unset.
    EXPECT_FALSE(MainPom().Can_Close());
    EXPECT_FALSE(MainPom().Koncim);
    // Has to run before qt goes out of scope, or the shell would keep a pointer to a dead object.
    // An ASSERT above would return early and skip it, so the checks are EXPECTs.
    SetShellDialogs(&Dialogs);
}

} // namespace
} // namespace tarvo::test
