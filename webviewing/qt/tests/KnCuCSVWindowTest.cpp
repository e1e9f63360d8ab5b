// "Nahlížení do KN", the parcel list window: the parcels the browser read come in as rows in the order
// read, its state goes out and back through the menu, the parcel list and the exports write their files
// through the report output, and a row pick without a drawing hides the map's arrow.
#include "webviewing/qt/FKnCuCSV.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/window/qt/FEnHledAdo.h"
#include "display/DisplayMsg.h" // GDM_POINTAT
#include "foundation/PrehledKU.h"
#include "foundation/qt/DataSetModel.h" // FieldValueText
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Db.h"
#include "platform/Files.h"
#include "platform/testsupport/TestFiles.h" // OpenpyxlRows
#include "shell/ShellContext.h"             // CreateCmdLst, CreateMainPom
#include "shell/ShellDialogs.h"
#include "shell/ShellLoop.h"
#include "shell/tests/ScriptedDialogs.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_INSERTCENTR
#include "webviewing/qt/WebBrow08.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace tarvo::test {
namespace {

class KnCuCSVWindow : public ::testing::Test {
protected:
    void SetUp() override {
        BindShellLoop();
        CreateCmdLst();
        if (!MainPomPtr())
            CreateMainPom(); // the protocol of the database exports
        SetShellDialogs(&Dialogs);
        SetWebBrow08Factory([] { return std::make_unique<TWebBrow08>(); });
        FMain = platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == GDM_POINTAT)
                ++Sipky;
            if (m.Msg == GDM_INSERTCENTR)
                Vlozeni.push_back(m);
        });
        platform::MessageBus().SetMainWindow(FMain);
    }
    void TearDown() override {
        platform::MessageBus().SetMainWindow(0);
        platform::MessageBus().Unregister(FMain);
        SetWebBrow08Factory(nullptr);
        SetShellDialogs(nullptr);
    }
    // The browser read a parcel, and the list takes it.
    void Precteno(int32_t cis, const std::string& vlast, const std::string& podil = "1/1") {
        TNahlizeniDoKnCuzk& n = dynamic_cast<TWebBrow08&>(*WebBrow08()).L.NahlizeniDoKnCuzk;
        n.Clear();
        n.Res = "Parcelní číslo=" + std::to_string(cis);
        n.txt_ku = "600001";
        n.txt_Skup = "2";
        n.txt_parcis = std::to_string(cis);
        n.I_SK12 = 2;
        n.CisLV = "12";
        n.Vymera = 100 + cis;
        n.nVlast = 1;
        n.Vlast = vlast;
        n.Adres = "Brno";
        n.Podil = podil;
        W.AddRec();
    }
    std::string Bunka(int r, int c) { return W.Lst1->model()->index(r, c).data().toString().toStdString(); }

    TScriptedDialogs Dialogs;
    TTestDir Dir;
    platform::TReceiverId FMain = 0;
    int Sipky = 0;
    std::vector<platform::TMessage> Vlozeni; // the main window's centroid insertions
    TKnCuCSVWindow W;
};

} // namespace

TEST_F(KnCuCSVWindow, ParcelsReadComeInAsRowsInTheOrderRead) {
    EXPECT_EQ(W.Lst1->model()->rowCount(), 1); // an empty list shows one empty row
    EXPECT_FALSE(W.ExportNyspa->isEnabled()) << "only with a drawing";
    EXPECT_EQ(W.Lst1->model()->headerData(8, Qt::Horizontal).toString().toStdString(), "Poč.vl");
    for (int32_t cis : {30, 10, 20})
        Precteno(cis, "Vlastník " + std::to_string(cis));
    EXPECT_TRUE(W.isVisible());
    ASSERT_EQ(W.Lst1->model()->rowCount(), 3);
    const char* const poradi[] = {"2", "3", "1"}; // rows by parcel number, order numbers as read
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Bunka(r, 0), std::to_string(r + 1));
        EXPECT_EQ(Bunka(r, 1), poradi[r]);
        EXPECT_EQ(Bunka(r, 4), std::to_string(10 * (r + 1)));
    }
    EXPECT_EQ(Bunka(0, 9), "Vlastník 10");

    // A pick with "Najeď v grafice" and no drawing finds no centroid: the arrow is hidden.
    W.CbxNajed->setChecked(true);
    W.VyberRadek(0);
    EXPECT_EQ(Sipky, 1);

    Dialogs.Answers = {mrNo, mrYes};
    W.SmazatVse->trigger();
    EXPECT_EQ(W.D.Count(), 3);
    W.SmazatVse->trigger();
    EXPECT_EQ(W.D.Count(), 0);
    EXPECT_EQ(W.Lst1->model()->rowCount(), 1);
}

// A pick is a move to another row, by the keyboard or the mouse, or a click on the row selected already,
// also right after a keyboard move; a click that moves to a row picks it once.
TEST_F(KnCuCSVWindow, ClicksAndKeyboardMovesPickARowOnceEach) {
    for (int32_t cis : {10, 20, 30})
        Precteno(cis, "Vlastník");
    W.CbxNajed->setChecked(true);
    W.show();
    const auto klik = [this](int r) {
        QTest::mouseClick(W.Lst1->viewport(), Qt::LeftButton, {},
                          W.Lst1->visualRect(W.Lst1->model()->index(r, 4)).center());
    };
    W.Lst1->setFocus();
    QTest::keyClick(W.Lst1, Qt::Key_Down); // from no row to the first
    const int poKlavese = Sipky;
    EXPECT_GE(poKlavese, 1);
    klik(W.Lst1->currentIndex().row());
    EXPECT_EQ(Sipky, poKlavese + 1) << "a click on the row the keyboard selected";
    klik(2);
    EXPECT_EQ(Sipky, poKlavese + 2) << "a click on another row picks it once";
    klik(2);
    EXPECT_EQ(Sipky, poKlavese + 3);
}

// "Vlož centroid" inserts into the drawing under edit: without one nothing is handed to the main window.
TEST_F(KnCuCSVWindow, WithoutADrawingUnderEditNoCentroidIsHandedForInsertion) {
    W.CbxCentroid->setChecked(true);
    Precteno(123, "Novák Jan");
    W.VyberRadek(0);
    platform::MessageBus().processPendingMessages();
    EXPECT_TRUE(Vlozeni.empty());
}

TEST_F(KnCuCSVWindow, StateAndExportsGoThroughTheMenu) {
    Precteno(123, "Novák Jan", "1/2");
    Precteno(7, "Svoboda Petr");
    const std::string kni = Dir.Path + "/stav.KNI", csv = Dir.Path + "/a.csv", xlsx = Dir.Path + "/a.xlsx",
                      seznam = Dir.Path + "/seznam.csv";
    Dialogs.SaveNames = {kni, csv, xlsx, seznam, std::nullopt};
    W.UlozStav->trigger();
    W.ExportCsv->trigger();
    W.ExportExcel->trigger();
    W.UlozSeznam->trigger();
    W.ExportExcel3->trigger(); // cancelled
    EXPECT_EQ(Dialogs.SaveSpecs[0].Title, "Uložení stavu informací z KN");

    const std::string text = platform::ReadWholeFile(csv);
    EXPECT_EQ(text.substr(0, 50), "Poradi;KuCis;ParSku;ParCis;ParPod;TypParc;Vymera;U");
    EXPECT_NE(text.find(";MapList;LV;Vlastnik;Pod"), std::string::npos);
    EXPECT_NE(text.find(";\"Nov\xe1k Jan\";\"1|2\";\"Nov\xe1k Jan,Brno\";"), std::string::npos);
    EXPECT_EQ(platform::ReadWholeFile(seznam), "600001;2;7;;;;\r\n600001;2;123;;;;\r\n");
    if (HasOpenpyxl()) {
        const std::vector<std::string> rows = OpenpyxlRows(xlsx, 1, 16);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0], "List1");
        EXPECT_EQ(rows[2], "2|600001|2|7|||107|||||||12|Svoboda Petr|1|1");
        EXPECT_EQ(rows[3], "1|600001|2|123|||223|||||||12|Novák Jan|1|2");
    }

    // Loaded back in place of what the list holds now.
    Dialogs.Answers = {mrYes};
    W.SmazatVse->trigger();
    Precteno(55, "Jiný");
    Dialogs.OpenNames = {kni};
    W.NactiStav->trigger();
    ASSERT_EQ(W.D.Count(), 2);
    EXPECT_EQ(Bunka(1, 9), "Novák Jan");
    EXPECT_EQ(Bunka(1, 1), "1");
    // Appended: the rows it lacks.
    Precteno(55, "Jiný");
    Dialogs.OpenNames = {kni};
    W.PripojStav->trigger();
    EXPECT_EQ(W.D.Count(), 3);
    EXPECT_EQ(Bunka(1, 9), "Jiný");
}

// The text cells of a SYLK file, row by row ("|" between the cells of a row).
std::vector<std::string> SylkRadky(const std::string& file) {
    std::vector<std::vector<std::string>> bunky;
    std::istringstream in(platform::ReadWholeFile(file));
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        int y = 0, x = 0;
        const size_t k = l.find(";K\"");
        if (l.rfind("C;", 0) != 0 || k == std::string::npos || std::sscanf(l.c_str(), "C;Y%d;X%d", &y, &x) != 2)
            continue;
        std::string v = l.substr(k + 3, l.size() - k - 4);
        for (size_t i = v.find(";;"); i != std::string::npos; i = v.find(";;", i + 1))
            v.erase(i, 1);
        bunky.resize(std::max<size_t>(bunky.size(), size_t(y)));
        bunky[size_t(y - 1)].resize(std::max<size_t>(bunky[size_t(y - 1)].size(), size_t(x)));
        bunky[size_t(y - 1)][size_t(x - 1)] = v;
    }
    std::vector<std::string> radky;
    for (const std::vector<std::string>& r : bunky) {
        std::string t;
        for (size_t c = 0; c < r.size(); ++c)
            t += (c ? "|" : "") + r[c];
        radky.push_back(t);
    }
    return radky;
}

// "Export do CSV" to a ".XLS" name: a SYLK sheet whose cells are the list's, a value with ";" in one cell.
TEST_F(KnCuCSVWindow, ExportToAnXlsNameGivesTheListAsSylkCells) {
    Precteno(123, "Novák; Jan", "1/2");
    Precteno(7, "Svoboda Petr");
    const std::string xls = Dir.Path + "/a.XLS";
    Dialogs.SaveNames = {xls};
    W.ExportCsv->trigger();
    const std::vector<std::string> radky = SylkRadky(xls);
    ASSERT_EQ(radky.size(), 3u);
    EXPECT_EQ(radky[0].substr(0, 49), "Poradi|KuCis|ParSku|ParCis|ParPod|TypParc|Vymera|");
    EXPECT_EQ(radky[0].substr(radky[0].size() - 41), "|BpjKod|BpjVym|OmezVla|JineZap|InfoRizeni");
    EXPECT_EQ(std::count(radky[0].begin(), radky[0].end(), '|'), 22);
    const std::string prazdne = "|\"\"|\"\"|\"\"|\"\"|\"\"|\"\"|12|";
    EXPECT_EQ(radky[1], "2|600001|2|7||\"\"|107" + prazdne +
                            "\"Svoboda Petr\"|\"1|1\"|\"Svoboda Petr,Brno\"|\"\"|||\"\"|\"\"|\"\"");
    EXPECT_EQ(radky[2], "1|600001|2|123||\"\"|223" + prazdne +
                            "\"Nov\xe1k; Jan\"|\"1|2\"|\"Nov\xe1k; Jan,Brno\"|\"\"|||\"\"|\"\"|\"\"");
}

TEST_F(KnCuCSVWindow, ANewDatabaseFromTheInstalledEmptyOne) {
    const std::string dirs = FilesCtx().DefaultInstallDirs;
    FilesCtx().DefaultInstallDirs = TARVO_PROGRAM_DIR;
    Precteno(123, "Novák Jan");
    Dialogs.SaveNames = {Dir.Path + "/Nahlizeni.MDB"};
    W.NovaMdb->trigger();
    FilesCtx().DefaultInstallDirs = dirs;
    EXPECT_EQ(Dialogs.SaveSpecs[0].FileName, "Nahlizeni.sqlite");
    platform::TDbConnection db(Dir.Path + "/Nahlizeni.sqlite", platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement s = db.Prepare("SELECT KMENOVE_CISLO_PAR FROM PAR");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.ColumnInt64(0), 123);
    EXPECT_FALSE(W.LvDoMdb->isVisible()); // no drawing with a registry database
}

// The new database opens in the cadastral window as a VFK import's does: its area from KATUZE, the area's
// parcels in the parcel grid.
TEST_F(KnCuCSVWindow, TheNewDatabaseOpensInTheCadastralWindow) {
    struct TOverview : TPrehledKUPort {
        TOverview() { SetPrehledKU(this); }
        ~TOverview() override { SetPrehledKU(nullptr); }
        bool SetKATUZE(int32_t) override { return false; }
        int32_t BlKOD() const override { return 0; }
        int32_t PorCis() const override { return 0; }
        int32_t BlizkeKATUZEN(const TDPoint&, int32_t) override { return 0; }
        bool Connected() const override { return true; }
        bool NajdiKATUZE(int32_t Kod, TPrehledKURadek& r) const override {
            r.NAZEV = "Bystřice";
            r.OBEC_KOD = 500001;
            return Kod == 600001;
        }
    } prehled;
    const std::string dirs = FilesCtx().DefaultInstallDirs;
    FilesCtx().DefaultInstallDirs = TARVO_PROGRAM_DIR;
    for (int32_t cis : {30, 10, 20})
        Precteno(cis, "Vlastník " + std::to_string(cis));
    const std::string db = Dir.Path + "/Nahlizeni.sqlite";
    Dialogs.SaveNames = {db};
    W.NovaMdb->trigger();
    FilesCtx().DefaultInstallDirs = dirs;

    TFEnHledAdo w(TKnWindowHost{});
    w.ZalozDm1();
    w.OpenDatabase(db);
    ASSERT_TRUE(w.Dm1()->IsOpened());
    ASSERT_EQ(w.LbxKuKod->count(), 1);
    EXPECT_EQ(w.LbxKuKod->currentText(), "600001");
    EXPECT_EQ(w.LbxKU->currentText().toStdString(), "Bystřice");
    ASSERT_EQ(w.ParModel->rowCount(), 3);
    const platform::TDataSet& par = w.Dm1()->QParT;
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(FieldValueText(par.Value(r, par.FieldByName("KMENOVE_CISLO_PAR"))).toStdString(),
                  std::to_string(10 * (r + 1)));
}

} // namespace tarvo::test
