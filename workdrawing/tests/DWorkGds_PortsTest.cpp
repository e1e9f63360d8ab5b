/*
 * Checks the ports through which the work drawing reaches its surroundings: which of them are
 * reported as still unbound, and that an object bound in place of the silent one receives the
 * calls. The single test resets, binds some ports and resets again. The order matters, because the
 * ports are reached through global accessors, so a binding left in place would reach the next
 * test.
 */
#include "shell/commands/AppWindows.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_Windows.h" // TAppWindows
#include "workdrawing/MainPomPort.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

class TRecordingMainPom : public TSilentMainPom {
public:
    void PisStatus(const std::string& t) override { Lines.push_back("status " + t); }
    void TmpStatus(const std::string& t) override { Lines.push_back("tmp " + t); }
    void AddPrn(int32_t, const std::string& t) override { Lines.push_back("prn " + t); }
    // Differs from the 0 that the port answers when nothing is bound, so the two can be told
    // apart.
    platform::TReceiverId Receiver() const override { return 7; }
    std::vector<std::string> Lines;
};

TEST(WorkGdsPorts, StandInsAreNamedUntilBound) {
    ResetWorkGdsPorts();
    BindMainPomPort(nullptr);
    const std::vector<std::string> imports = {"LinkTables",
                                              "BremenoTyp",
                                              "FeaActions",
                                              "NewJvfDb",
                                              "NewEsriObj",
                                              "NewVfzeA",
                                              "JvfAttrWindow",
                                              "NewGpData",
                                              "NewGpDataN",
                                              "NewXlsFiller",
                                              "NewDbLink",
                                              "MapSheets.NazevListuBodu",
                                              "SetClipboardText",
                                              "Import.NewLoader",
                                              "Import.LoadMapping",
                                              "Import.NewCadastralDb",
                                              "Import.SetKATUZE",
                                              "Import.KatuzeTexty"};
    // The report is compared as an ordered list: these four names first, then the imports as
    // listed above.
    std::vector<std::string> unbound = {"TMainPom", "Dialogs", "Windows", "TYPPPD_LIST"};
    unbound.insert(unbound.end(), imports.begin(), imports.end());
    EXPECT_EQ(WorkGdsUnboundPorts(), unbound);
    EXPECT_TRUE(WorkGdsPorts().TYPPPD_LIST().empty());
    EXPECT_EQ(WorkGdsPorts().Windows->AppWindow(TWinClass::TFLyxFeaZb, true), nullptr);

    // The port refers to this local object, so it is unbound below before the object goes out of
    // scope.
    TRecordingMainPom shell;
    BindMainPomPort(&shell);
    WorkGdsPorts().TYPPPD_LIST = [] { return std::vector<std::string>{"301"}; };
    unbound = {"Dialogs", "Windows"};
    unbound.insert(unbound.end(), imports.begin(), imports.end());
    EXPECT_EQ(WorkGdsUnboundPorts(), unbound);
    MainPomPort().PisStatus("A");
    // Written through the port and read back from shell, which shows that the port hands out the
    // object itself.
    MainPomPort().Cmd = 62;
    EXPECT_EQ(shell.Lines, std::vector<std::string>{"status A"});
    EXPECT_EQ(shell.Cmd, 62);

    BindMainPomPort(nullptr);
    ResetWorkGdsPorts();
    EXPECT_EQ(MainPomPort().Cmd, 0);
    EXPECT_EQ(MainPomPort().Receiver(), 0u);
}

} // namespace
} // namespace tarvo
