// The VFK library in the running program: its ports bound to the program's settings and dialogs, and a
// VFK file named on the command line imported into a work database beside it.
#include "cadastre/vfk/VfkPorts.h"
#include "cadastre/vfk/tests/VfkTestData.h"
#include "foundation/qt/ChoiFrmJx.h"
#include "platform/Db.h"
#include "platform/Files.h"
#include "shell/DMainPom.h"
#include "shell/ShellWindows.h"
#include "shell/app/KnImport.h"
#include "shell/app/MpMain_Protokol.h"
#include "shell/app/tests/StartupFixture.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tarvo::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class StartupVfkTest : public StartupTest {
protected:
    void Settings(const std::string& ini) { Home.Write("Documents/OrvanCz/tarvo/tarvo.ini", ini); }
};

TEST_F(StartupVfkTest, PortsFollowTheSettings) {
    struct TCase {
        std::string Ini;
        std::string Account, Relay;
        bool Scramble;
    };
    const TCase cases[] = {
        {"", "", "", false},
        {"[main]\r\nWSDPAccount=UNeuveden\r\n", "", "", false},
        {"[main]\r\nWSDPAccount=novak\r\nTestovaciData=1\r\n[WSDP]\r\nRelayUrl=https://relay.example\r\n", "novak",
         "https://relay.example", true},
    };
    for (const TCase& c : cases) {
        Settings(c.Ini);
        std::vector<std::string> unbound;
        std::string account, relay;
        bool scramble = !c.Scramble, registered = false, enabled = false;
        const int rc = Run([&](TMainForm& main) {
            unbound = VfkUnboundPorts();
            account = VfkPorts().Account.WSDPUcet();
            relay = VfkPorts().RelayUrl();
            scramble = VfkPorts().TestovaciData();
            registered = ShellWindows().Registered(TWinClass::TFKn);
            const QAction* item = main.findChild<QAction*>("TBItem42");
            enabled = item && item->isEnabled();
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        });
        EXPECT_EQ(rc, 0);
        EXPECT_THAT(unbound, ::testing::IsEmpty()) << c.Ini;
        EXPECT_EQ(account, c.Account) << c.Ini;
        EXPECT_EQ(relay, c.Relay) << c.Ini;
        EXPECT_EQ(scramble, c.Scramble) << c.Ini;
        EXPECT_TRUE(registered);
        EXPECT_TRUE(enabled) << "Import VFK";
    }
    EXPECT_THAT(VfkUnboundPorts(), Contains("Ui")) << "the end puts the stand-ins back";
}

// Picks the choice of that index in the choice dialog once it shows, and confirms it.
void AnswerChoice(QObject* context, int index, bool& asked) {
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, index, &asked] {
        auto* choice = dynamic_cast<TFChoiceJx*>(QApplication::activeModalWidget());
        if (!choice)
            return;
        const QList<QRadioButton*> radios = choice->findChildren<QRadioButton*>();
        if (index < radios.size())
            radios[index]->setChecked(true);
        asked = true;
        timer->stop();
        choice->BtnOK()->click();
    });
    timer->start(20);
}

// The sample export holds pseudonymised owners: the import asks, is told not to convert, and leaves
// the work database beside the file with its block lines in the protocol.
TEST_F(StartupVfkTest, AVfkFileOnTheCommandLineIsImported) {
    const std::string vfk = UnzipExportVse(Home.Dir("data"));
    if (vfk.empty())
        GTEST_SKIP() << "no outside test data";
    const std::string db = Home.Path + "/data/Export_vse.sqlite";
    QObject context;
    bool asked = false;
    std::string protocol;
    AnswerChoice(&context, 1, asked); // "VFK nepřevádět"
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([&] {
                protocol = main.FProtokol()->PrnEdit()->toPlainText().toStdString();
                return protocol.find("HLAVICKA") != std::string::npos || protocol.find("PAR    618") != std::string::npos;
            }, 120000);
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {vfk});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(asked) << "the pseudonymised data's question";
    EXPECT_THAT(protocol, HasSubstr("Import NVF: " + vfk));
    EXPECT_THAT(protocol, HasSubstr("PAR    618"));
    ASSERT_TRUE(platform::FileExists(db));
    platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement s = c.Prepare("SELECT COUNT(*) FROM PAR");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.ColumnInt64(0), 618);
}

// "Import VFK" asks for the file and imports it into a work database beside it.
TEST_F(StartupVfkTest, ImportVfkAsksForTheFile) {
    const std::string vfk =
        Home.Write("data/maly.vfk", VfkHeader() + "&BPAR;ID N30;KATUZE_KOD N6\r\n&DPAR;1;600001\r\n&DPAR;2;600002\r\n&K\r\n");
    std::string protocol;
    const int rc = Run([&](TMainForm& main) {
        Dialogs.OpenNames = {vfk};
        if (QAction* item = main.findChild<QAction*>("TBItem42"))
            item->trigger();
        protocol = main.FProtokol()->PrnEdit()->toPlainText().toStdString();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(Dialogs.OpenNames.empty()) << "the file was asked for";
    EXPECT_THAT(protocol, HasSubstr("PAR    2"));
    platform::TDbConnection c(Home.Path + "/data/maly.sqlite", platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement s = c.Prepare("SELECT COUNT(*) FROM PAR");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.ColumnInt64(0), 2);
}

// The program's own exports are imported as control imports, by their names.
TEST(VfkImportMode, ControlImportsByName) {
    const std::pair<const char*, int32_t> cases[] = {
        {"/d/ZPMZ_00123_vfk.vfk", 1}, {"/d/a_impu.VFK", 1}, {"/d/a_IMBDP.vfk", 1}, {"/d/exportIM.vfk", 1},
        {"/d/ZPMZ_00123.vfk", 0},     {"/d/Export_vse.vfk", 0},
    };
    for (const auto& [name, mode] : cases)
        EXPECT_EQ(VfkImportMode(name), mode) << name;
}

} // namespace
} // namespace tarvo::test
