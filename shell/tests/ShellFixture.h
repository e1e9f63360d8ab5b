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
#include "shell/tests/ScriptedDialogs.h"
#include "shell/UActLst.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

// The shell's objects over a fresh program folder; the main window is created first unless a test
// asks for the helper without one.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShell();
        ResetProgramState();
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
