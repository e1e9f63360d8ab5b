// Headless set-up of the shell's tests: scripted dialogs that fail on anything unexpected, a main
// window on the bus, a program folder and settings file of their own, and the shell's objects.
#pragma once

#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h"
#include "display/GdsResFont.h"
#include "display/tests/TestShell.h"
#include "foundation/DContexts.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Startup.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Messages.h"
#include "platform/Secrets.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/UActLst.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

class TScriptedDialogs : public TShellDialogs {
public:
    std::deque<TModalResult> Answers; // for MessageDlg, in order
    std::vector<std::string> Shown;   // every text shown or asked
    std::deque<bool> PrinterAnswers;
    TPrinterSetup PrinterChoice;

    void ShowMessage(const std::string& text) override { Shown.push_back(text); }
    TModalResult MessageDlg(QWidget*, const std::string&, const std::string& text, TMsgDlgType,
                            TMsgDlgButtons) override {
        Shown.push_back(text);
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return mrCancel;
        }
        TModalResult r = Answers.front();
        Answers.pop_front();
        return r;
    }
    bool InputQuery(const std::string& caption, const std::string&, std::string&) override {
        ADD_FAILURE() << "unexpected input box: " << caption;
        return false;
    }
    std::optional<std::string> OpenFileName(const TFileDialogSpec& spec) override {
        ADD_FAILURE() << "unexpected open dialog: " << spec.Title;
        return std::nullopt;
    }
    std::optional<std::string> SaveFileName(const TFileDialogSpec& spec) override {
        ADD_FAILURE() << "unexpected save dialog: " << spec.Title;
        return std::nullopt;
    }
    bool PrinterSetup(TPrinterSetup& setup) override {
        if (PrinterAnswers.empty()) {
            ADD_FAILURE() << "unexpected printer set-up";
            return false;
        }
        const bool ok = PrinterAnswers.front();
        PrinterAnswers.pop_front();
        if (ok)
            setup = PrinterChoice;
        return ok;
    }
};

// The shell's objects over a fresh program folder; the main window is created first unless a test
// asks for the helper without one.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShell();
        platform::MessageBus().Reset();
        ResetHledGlob();
        ResetDLibType();
        DGBrokerStartup();
        StartupCtx().ProgramFileName = Root.Path + "/tarvo";
        // The program folder holds the program's font library, as the build writes it.
        std::filesystem::copy_file(TARVO_GDSFONT, Root.Path + "/gdsfont.drs");
        FilesCtx().CachedIniName = Root.Path + "/tarvo.ini";
        platform::SetSecretsFolder(Root.Path + "/secrets");
        SetShellDialogs(&Dialogs);
    }
    void TearDown() override {
        Main.reset();
        ResetShell();
        ResetProgramState();
        SetGdsFontLib(nullptr);
        EXPECT_TRUE(Dialogs.Answers.empty()) << "questions scripted but not asked";
    }

    // The table, the helper, and a main window recording on the bus over the helper's broker.
    void CreateShell(bool withMainWindow = true) {
        CreateCmdLst();
        CreateMainPom();
        if (withMainWindow)
            Main = std::make_unique<TTestMainWindow>(*MainPom().GDB);
        platform::MessageBus().processPendingMessages();
    }
    void Drain() { platform::MessageBus().processPendingMessages(); }
    TCmdAction& Fn(TCmd c) { return *CmdLst().Fn(c); }

    TTestDir Root;
    TScriptedDialogs Dialogs;
    std::unique_ptr<TTestMainWindow> Main;
};

} // namespace tarvo::test
