// The main window built headless over a program folder and settings file of its own: the program file
// "tarvo" beside the program's font library, "tarvo.ini" in a folder of its own, a private secret store
// and scripted dialogs.
#pragma once

#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h"
#include "display/GdsResFont.h"
#include "foundation/DContexts.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Startup.h"
#include "foundation/tests/TestFolders.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Secrets.h"
#include "shell/ShellContext.h"
#include "shell/app/MpMain.h"
#include "shell/tests/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShell();
        platform::MessageBus().Reset();
        ResetHledGlob();
        ResetDLibType();
        DGBrokerStartup();
        ProgramDir = Root.Dir("prog");
        StartupCtx().ProgramFileName = ProgramDir + "/tarvo";
        std::filesystem::copy_file(TARVO_PROGRAM_DIR "/gdsfont.drs", ProgramDir + "/gdsfont.drs");
        IniName = Root.Dir("settings") + "/tarvo.ini";
        FilesCtx().CachedIniName = IniName;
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

    TMainForm& Create(std::vector<std::string> params = {}) {
        Main = std::make_unique<TMainForm>(std::move(params));
        return *Main;
    }
    // Ends the window as the program's end does: the placement and settings are written.
    void Close() { Main.reset(); }
    void Drain() { platform::MessageBus().processPendingMessages(); }
    std::string Ini(const std::string& section, const std::string& key) const {
        return platform::TMemIniFile(IniName).ReadString(section, key, "<none>");
    }

    TTestDir Root;
    std::string ProgramDir;
    std::string IniName;
    TScriptedDialogs Dialogs;
    std::unique_ptr<TMainForm> Main;
};

} // namespace tarvo::test
