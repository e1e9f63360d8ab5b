// The parcel lists by number and by LV over a drawing linked to a parcel table (NYSPA) written in the test:
// the listed parcels in the table's order or by LV, a sheet per area named by the overview of territories,
// and a failure while the rows are written told in the protocol with what was written saved.
#include "consolidation/qt/PozuXlsF.h"

#include "cadastre/register/EnLinks.h"
#include "cadastre/register/qt/tests/ParcelListFixture.h"
#include "cadastre/register/tests/EnFolderFixture.h" // WriteEnTable
#include "consolidation/qt/tests/RegisterSample.h"   // ReadBack
#include "foundation/PrehledKU.h"
#include "platform/Exception.h"
#include "shell/DMainPom.h"

#include <QApplication>
#include <QPushButton>

#include <filesystem>

namespace tarvo::test {
namespace {

// An overview that knows area 700001 and fails on 700003.
class TOverview : public TPrehledKUPort {
public:
    bool SetKATUZE(int32_t kat) override {
        if (kat == 700003)
            throw platform::Exception("přehled nedostupný");
        FKod = kat;
        return kat == 700001;
    }
    int32_t BlKOD() const override { return FKod; }
    int32_t PorCis() const override { return 0; }
    int32_t BlizkeKATUZEN(const TDPoint&, int32_t) override { return 0; }
    std::string BlNazev() const override { return "Horní Lhota"; }
    std::string BlOkres() const override { return "Prachatice"; }
    std::string BlObec() const override { return "Lhota"; }

private:
    int32_t FKod = 0;
};

class PozuXlsFTableTest : public ParcelListTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        BindDbfCodePages();
        const std::string dir = Root.Dir("prog/TemplateXLS");
        for (const auto& f : std::filesystem::directory_iterator(TARVO_PROGRAM_DIR "/TemplateXLS"))
            std::filesystem::copy_file(f.path(), dir + "/" + f.path().filename().string());
        SetPrehledKU(&Overview);
    }
    void TearDown() override {
        QCoreApplication::processEvents(); // the shell's jobs after a run: its hold on the drawing goes
        SetPrehledKU(nullptr);
        Link.reset();
        Drain();
        platform::SetDbfCodecFinder({});
        ToolTest::TearDown();
    }
    // The drawing linked to the table of set 7, its parcels listed, the list of the kind started.
    TWorkbook Run(int32_t kind, const std::string& listed) {
        if (!Link) {
            Start(true, {});
            MainPom().DoAddPrn = [this](bool, const std::string& s) { Protocol.push_back(s); };
            ShellWindows().Register(TWinClass::TFVybParCis, CreateVybParCis);
            RegisterConsolidationWindows(ShellWindows());
            const std::string dir = Root.Dir("nyspa");
            WriteEnTable(dir + "/NYSPA007.dbf",
                         {{"KATUZE", 'N', 6, 0},
                          {"ZDP", 'N', 1, 0},
                          {"SK12", 'N', 1, 0},
                          {"PARCIS", 'N', 5, 0},
                          {"PARPOD", 'N', 3, 0},
                          {"PARDIL", 'N', 1, 0},
                          {"KATUZE_PUV", 'N', 6, 0},
                          {"VYMERA", 'N', 9, 0},
                          {"LVCIS", 'N', 5, 0},
                          {"DRUHPOZ", 'N', 2, 0},
                          {"NEMVYUZ", 'N', 3, 0}},
                         {{"700002", "0", "2", "17", "0", "0", "0", "900", "12", "2", "0"},
                          {"700003", "0", "2", "18", "0", "0", "0", "70", "12", "2", "0"},
                          {"700001", "0", "2", "15", "0", "0", "0", "100", "12", "2", "1"},
                          {"700001", "0", "1", "16", "0", "0", "0", "40", "3", "13", "0"},
                          {"700001", "0", "2", "15", "2", "0", "0", "60", "4", "7", "0"},
                          {"700001", "0", "2", "50", "0", "0", "0", "5", "4", "2", "0"}});
            Link = std::make_shared<TNyspaLink>(Q, 0, 1);
            Link->SetDbPath(dir);
            Link->SetPorCis(7);
            Q->SetDbLink(Link);
        }
        LoadParcelList(listed);
        Q->SeznamNeceho(kind - 10);
        TFPozUprXls* w = DocumentsWindow(kind);
        EXPECT_NE(w, nullptr);
        if (!w)
            return {};
        Out = Root.Path + "/list" + std::to_string(kind) + ".xlsx";
        Dialogs.SaveNames.push_back(Out);
        w->SpeedButton1Click();
        EXPECT_TRUE(w->BtnUloz11->isEnabled()) << "a parcel table is a list's database";
        w->BtnUloz11->click();
        Drain();
        EXPECT_FALSE(w->isVisible());
        return std::filesystem::exists(Out) ? ReadBack(TARVO_TEST_FIXTURES "/pu_rows.py", Out) : TWorkbook{};
    }
    // The parcel rows of a sheet: number, sub-number, area and LV.
    static std::vector<std::string> Parcels(const std::vector<TRow>& rows) {
        std::vector<std::string> p;
        for (const TRow& r : rows)
            if (r['C'] == "KN")
                p.push_back(r['B'] + " " + r['D'] + (r['F'].empty() ? "" : "/" + r['F']) + " " + r['I'] +
                            " lv" + r['K']);
        return p;
    }

    std::shared_ptr<TNyspaLink> Link;
    TOverview Overview;
    std::vector<std::string> Protocol;
    std::string Out;
};

constexpr const char* Listed = "700002;2;17;;;;\r\n700001;2;15;;;;\r\n700001;1;16;;;;\r\n700001;2;15;2;;;\r\n"
                               "700001;2;15;;;;\r\n700009;2;99;;;;\r\n";

TEST_F(PozuXlsFTableTest, TheListsReadTheParcelTableAndNameTheAreasByTheOverview) {
    const TWorkbook b = Run(17, Listed);
    EXPECT_EQ(b.Sheets, (std::vector<std::string>{"700001", "700002"})) << "in the table's order of areas";
    EXPECT_EQ(Parcels(b.Of("700001")),
              (std::vector<std::string>{"1 16 40 lv3", "2 15 100 lv12", "2 15/2 60 lv4"}));
    EXPECT_EQ(Parcels(b.Of("700002")), std::vector<std::string>{"2 17 900 lv12"});
    const std::vector<TRow> head = b.Of("700001");
    ASSERT_GE(head.size(), 5u);
    EXPECT_EQ(head[2]['D'], "Prachatice");
    EXPECT_EQ(head[3]['D'], "Lhota");
    EXPECT_EQ(head[4]['D'], "Horní Lhota");
    EXPECT_EQ(b.Of("700002")[4]['D'], "") << "an area the overview does not know";
    EXPECT_TRUE(Protocol.empty());

    const TWorkbook lv = Run(18, Listed);
    EXPECT_EQ(Parcels(lv.Of("700001")),
              (std::vector<std::string>{"1 16 40 lv3", "2 15/2 60 lv4", "2 15 100 lv12"}));
}

// The area that fails ends the rows: the protocol tells it, what was written is saved.
TEST_F(PozuXlsFTableTest, AFailureWhileTheRowsAreWrittenIsToldAndTheRestSaved) {
    const TWorkbook b = Run(17, std::string(Listed) + "700003;2;18;;;;\r\n");
    EXPECT_EQ(b.Sheets, (std::vector<std::string>{"700001", "700002"}));
    EXPECT_EQ(Parcels(b.Of("700002")), std::vector<std::string>{"2 17 900 lv12"});
    EXPECT_EQ(Protocol, std::vector<std::string>{"DotcenePis exception přehled nedostupný"});
    EXPECT_EQ(b.PrintAreas.count("700002"), 1u) << "the last sheet written";
}

} // namespace
} // namespace tarvo::test
