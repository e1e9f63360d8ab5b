// The VFK library in the running program: its ports bound to the program's settings and dialogs, and a
// VFK file named on the command line imported into a work database beside it.
#include "cadastre/db/AdoEnLnk.h"
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "cadastre/db/DmKnA.h"
#include "cadastre/db/tests/KnTestDb.h"
#include "cadastre/vfk/VfkPorts.h"
#include "cadastre/vfk/tests/VfkTestData.h"
#include "foundation/qt/ChoiFrmJx.h"
#include "platform/Db.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "shell/DMainPom.h"
#include "shell/ShellWindows.h"
#include "cadastre/parcel/qt/FEnParcAdo.h"
#include "cadastre/window/qt/FEnHledAdo.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "printing/qt/FrRichEd.h"
#include "foundation/qt/DataSetModel.h"
#include "shell/app/UActLst_Qt.h"
#include "shell/app/tests/StartupFixture.h"
#include "store/tests/QydBuilder.h"
#include "import/tests/VfkCatalogue.h"
#include "store/DWorkObj.h"
#include "tools/NovyQyd.h"
#include "store/DWorkObj_Repos.h"
#include "shell/MpMain_Open.h" // GDM_OPENLYXDB, TOpenLyxDbRequest
#include "workdrawing/DWorkGds.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <map>
#include <typeinfo>

namespace tarvo::test {
namespace {

using ::testing::Contains;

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

// What a test saw of the cadastral window: the status lines of its import, and after "Otevřít novou
// databázi" the area shown and its parcels.
struct TKnSeen {
    QStringList Stav;
    QString Ku;
    int Rows = -1;
};

// Once the cadastral window shows modally: start runs once, then when its import has finished the new
// database is opened, what the window shows is kept and finish ends the window (by default it closes).
void WatchKnWindow(QObject* context, TKnSeen& seen, std::function<void(TFEnHledAdo&)> start = {},
                   std::function<void(TFEnHledAdo&)> finish = {}) {
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, &seen, start = std::move(start), finish = std::move(finish)]() mutable {
        auto* kn = dynamic_cast<TFEnHledAdo*>(QApplication::activeModalWidget());
        if (!kn)
            return;
        if (start) {
            auto once = std::move(start);
            start = nullptr;
            once(*kn);
            return;
        }
        if (!kn->BtnOpeN->isVisible())
            return;
        timer->stop();
        for (int i = 0; i < kn->Stav->count(); ++i)
            seen.Stav << kn->Stav->item(i)->text();
        kn->BtnOpeN->click();
        seen.Ku = kn->LbxKuKod->currentText();
        seen.Rows = kn->ParModel->rowCount();
        if (finish)
            finish(*kn);
        else
            kn->close();
    });
    timer->start(50);
}

// The sample export holds pseudonymised owners: the import asks, is told not to convert, and the
// cadastral window shows its lines and then the new work database beside the file. Its sheet tab
// writes the first sheet's extract into the rich-text editor, which saves it as rich text.
TEST_F(StartupVfkTest, AVfkFileOnTheCommandLineIsImported) {
    const std::string vfk = UnzipExportVse(Home.Dir("data"));
    if (vfk.empty())
        GTEST_SKIP() << "no outside test data";
    const std::string db = Home.Dir("data") + "/Export_vse.sqlite";
    QObject context;
    bool asked = false;
    TKnSeen seen;
    AnswerChoice(&context, 1, asked); // "VFK nepřevádět"
    bool editorShown = false;
    QString extract;
    const std::string saved = Home.Dir("data") + "/lv";
    WatchKnWindow(&context, seen, {}, [&](TFEnHledAdo& kn) {
        kn.OvcNotebook1->setCurrentIndex(1);
        const TFrRichEdit& frame = *kn.FrEd;
        editorShown = frame.isVisible() && frame.MenuBar->isVisible() && frame.StandardToolBar->isVisible() &&
                      frame.FormatToolBar->isVisible() && frame.Ruler->isVisible();
        kn.VypisLV();
        extract = frame.Editor->toPlainText();
        Dialogs.SaveChoices.push_back(TSaveChoice{saved, 0});
        frame.Action("FileSaveAs1")->trigger();
        kn.close();
    });
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([&] { return seen.Rows >= 0; }, 120000);
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {vfk});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(asked) << "the pseudonymised data's question";
    EXPECT_FALSE(seen.Stav.filter(QString::fromStdString("Import NVF: " + vfk)).isEmpty()) << seen.Stav.join("\n").toStdString();
    EXPECT_FALSE(seen.Stav.filter("PAR    618").isEmpty());
    EXPECT_EQ(seen.Ku, "693936");
    EXPECT_EQ(seen.Rows, 615);
    EXPECT_TRUE(editorShown) << "the frame with its menus, toolbars and ruler";
    const QString firstLine = extract.section('\n', 0, 0).trimmed();
    EXPECT_TRUE(firstLine.startsWith(QString::fromUtf8("VÝPIS Z KATASTRU"))) << extract.left(200).toStdString();
    const std::string html = RunTool("unrtf --html '" + saved + ".rtf' 2>/dev/null");
    QTextDocument shown;
    shown.setHtml(QString::fromStdString(html));
    EXPECT_TRUE(shown.toPlainText().contains(firstLine)) << html.substr(0, 400);
    ASSERT_TRUE(platform::FileExists(db));
    platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement s = c.Prepare("SELECT COUNT(*) FROM PAR");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.ColumnInt64(0), 618);
}

// "Import VFK" opens the cadastral window, whose import asks for the file and builds a work database
// beside it.
std::string SmallVfk() {
    const std::string par =
        "&BPAR;ID N30;STAV_DAT N2;PRIZNAK_KONTEXTU N1;PKN_ID N30;PAR_TYPE T10;KATUZE_KOD N6;KATUZE_KOD_PUV N6;"
        "ZDPAZE_KOD N1;DRUH_CISLOVANI_PAR N1;KMENOVE_CISLO_PAR N5;PODDELENI_CISLA_PAR N3;DIL_PARCELY N1;"
        "ZPURVY_KOD N1;DRUPOZ_KOD N2;ZPVYPA_KOD N4;VYMERA_PARCELY N9;TEL_ID N30;PAR_ID N30;BUD_ID N30;"
        "IDENT_BUD T1;TYP_PARCELY N1;MAPLIS_KOD N30\r\n";
    const std::string row = ";0;2;;\"PKN\";600001;;;2;%d;;;;2;;100;;;;;;\r\n";
    std::string rows;
    for (int n : {1, 2})
        rows += "&DPAR;" + std::to_string(n) + QString::asprintf(row.c_str(), n).toStdString();
    return VfkHeader() + "&BKATUZE;KOD N6;OBCE_KOD N6;NAZEV T48\r\n&DKATUZE;600001;500001;\"Alfa\"\r\n" + par + rows +
           "&K\r\n";
}

TEST_F(StartupVfkTest, ImportVfkOpensTheCadastralWindow) {
    const std::string vfk = Home.Write("data/maly.vfk", SmallVfk());
    QObject context;
    TKnSeen seen;
    bool tarvo = false;
    WatchKnWindow(&context, seen, [&](TFEnHledAdo& kn) {
        tarvo = kn.JeTarvo;
        Dialogs.OpenNames = {vfk};
        kn.fnImportVFK->trigger();
    });
    const int rc = Run([&](TMainForm& main) {
        if (QAction* item = main.findChild<QAction*>("TBItem42"))
            item->trigger();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(tarvo) << "opened by the command";
    EXPECT_TRUE(Dialogs.OpenNames.empty()) << "the file was asked for";
    EXPECT_FALSE(seen.Stav.filter("PAR    2").isEmpty());
    EXPECT_EQ(seen.Ku, "600001");
    EXPECT_EQ(seen.Rows, 2) << ::testing::PrintToString(Dialogs.Shown);
}

// The query page's bar shows the main window's own fence and cancel-selection commands.
TEST_F(StartupVfkTest, TheQueryBarShowsTheMainWindowsSelectionCommands) {
    QObject context;
    TKnSeen seen;
    std::vector<QAction*> shown;
    WatchKnWindow(&context, seen, [&](TFEnHledAdo& kn) {
        for (QAction* a : kn.TBOhrada->menu()->actions())
            shown.push_back(a);
        shown.push_back(kn.TBUserUnSel->defaultAction());
        kn.close();
    });
    std::vector<QAction*> own;
    const int rc = Run([&](TMainForm& main) {
        for (TCmd c : {TCmd::fnSelRect, TCmd::fnSelFence, TCmd::fnSelFenEx, TCmd::fnSelCtiFence,
                       TCmd::fnSelSetFocus, TCmd::fnUserUnSel})
            own.push_back(main.Actions().Fn(c));
        if (QAction* item = main.findChild<QAction*>("TBItem42"))
            item->trigger();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(shown, own);
}

// "Výkres QYD z aktuálního  KU" closes the window and the main window takes up the new database with
// the area.
TEST_F(StartupVfkTest, TheDrawingOfTheAreaReachesTheMainWindow) {
    const std::string vfk = Home.Write("data/maly.vfk", SmallVfk());
    QObject context;
    TKnSeen seen;
    bool closed = false;
    WatchKnWindow(
        &context, seen,
        [&](TFEnHledAdo& kn) {
            Dialogs.OpenNames = {vfk};
            kn.fnImportVFK->trigger();
        },
        [&](TFEnHledAdo& kn) {
            kn.fnExportQyd_1->trigger();
            closed = !kn.isVisible();
        });
    int32_t work = 0;
    const int rc = Run([&](TMainForm& main) {
        // Without a catalogue the drawing is not made: the window closes at once.
        const std::string program = StartupCtx().ProgramFileName;
        StartupCtx().ProgramFileName = Home.Path + "/nic/tarvo";
        if (QAction* item = main.findChild<QAction*>("TBItem42"))
            item->trigger();
        WaitFor([&] { return MainPom().GDB->WorkInt == 600001; });
        StartupCtx().ProgramFileName = program;
        work = MainPom().GDB->WorkInt;
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(closed);
    EXPECT_EQ(work, 600001) << "the area reached the main window's handler";
}

// A work drawing given a work database links it through the cadastral database link, whose search
// window is the cadastral window showing that database for the drawing.
TEST_F(StartupVfkTest, AWorkDrawingGivenAWorkDatabaseLinksIt) {
    const std::string db = ExportVseDb();
    if (db.empty())
        GTEST_SKIP() << "no outside test data";
    const TBuf b = OneLineDrawing(0, 0, 100000, 100000);
    const std::string qyd = Home.Write("data/kn.QYD2", std::string(b.begin(), b.end()));
    const std::string notes = Home.Write("data/n.POG", std::string(b.begin(), b.end()));
    bool linked = false, sameModule = false, sameDrawing = false, infoModule = false;
    std::string infoCaption;
    int32_t territory = 0;
    std::string file, shown;
    std::vector<bool> reimport; // "Kontrolní import VFK" offered at each showing
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([&] { return Layer(qyd) != nullptr; });
            if (auto* poly = dynamic_cast<TGdsPoly*>(Layer(qyd))) {
                poly->SetVfkMdb(db, 693936);
                if (auto* link = dynamic_cast<TAdoEnLink*>(poly->DbLink())) {
                    linked = true;
                    territory = link->PorCis();
                    file = link->GetDbPath();
                    if (auto* kn = dynamic_cast<TFEnHledAdo*>(link->DbSearch())) {
                        sameModule = kn->Dm1() == link->DM1.get();
                        sameDrawing = kn->Own() == poly;
                        shown = kn->LbxKuKod->currentText().toStdString();
                        // The window, made before, follows the notes put under edit and closed.
                        const auto showing = [&] {
                            kn->show();
                            reimport.push_back(kn->fnReimportVfk->isVisible());
                            kn->hide();
                        };
                        showing();
                        if (main.Open().OpenFileByExt(notes, false)) {
                            showing();
                            MainPom().GDB->DelGDS(Layer(notes), true);
                            showing();
                        }
                    }
                    // The parcel information window follows the link's current parcel, also hidden.
                    if (auto* info = dynamic_cast<TFEnParcAdo*>(link->DbForm())) {
                        infoModule = info->DM1() == link->DM1.get();
                        link->DM1->QParT.First();
                        infoCaption = info->windowTitle().toStdString();
                    }
                }
            }
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {qyd});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(linked);
    EXPECT_EQ(territory, 693936);
    EXPECT_EQ(file, db);
    EXPECT_TRUE(sameModule);
    EXPECT_TRUE(sameDrawing);
    EXPECT_EQ(shown, "693936");
    EXPECT_EQ(reimport, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(infoModule);
    EXPECT_EQ(infoCaption.rfind("Informace o parcele  KU=", 0), 0u) << infoCaption;
    EXPECT_NE(infoCaption.find("[693936]"), std::string::npos) << infoCaption;
}

// The cadastral window's request (1382) for the work database of the sample export and its area
// 693936 opens the drawing made from it, with the catalogue of the sample's codes beside the database.
TEST_F(StartupVfkTest, TheWorkDatabaseRequestOpensItsDrawing) {
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    const std::string db = Home.Dir("data") + "/Export_vse.sqlite";
    std::filesystem::copy_file(ExportVseDb(), db);
    const TBuf cat = CatalogueBodyOf(VfkFeatures());
    Home.Write("data/LyxFeat.bin", std::string(cat.begin(), cat.end()));
    std::map<uint16_t, int32_t> counts;
    std::vector<std::string> modal;
    const int rc = Run([&](TMainForm& main) {
        // The new drawing's dialog is answered with a locality; any other window that waits for an answer
        // is named and closed, so that it shows instead of hanging.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* d = dynamic_cast<TFNovyQyd*>(QApplication::activeModalWidget())) {
                d->meLokalita->setText("TEST");
                d->BtnOK->click();
            } else if (QWidget* w = QApplication::activeModalWidget()) {
                modal.push_back(typeid(*w).name() + std::string(" ") + w->windowTitle().toStdString());
                w->close();
            }
        });
        watch.start(500);
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_OPENLYXDB, 693936,
                                    TOpenLyxDbRequest{db, 693936});
        TGdsPoly* drawing = nullptr;
        WaitFor([&] {
            for (TGDSource* g : MainPom().GDB->GDS_L)
                if (auto* p = dynamic_cast<TGdsPoly*>(g); p && p->Repos() && p->CountEnt() > 1000)
                    drawing = p;
            // The map window comes once the drawing is whole.
            return drawing && !main.MdiArea()->subWindowList().isEmpty();
        }, 120000);
        if (drawing) {
            TAbstractRepos& r = *drawing->Repos();
            r.StartObjekty(NoLimits(), true, r.wSt);
            while (r.NextObjektRO(r.wSt))
                ++counts[r.wSt.ActObj->IdfEl()];
        }
        watch.stop();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_THAT(modal, ::testing::IsEmpty());
    // Of the whole export's 58 building symbols, 4 have no parcel of their state in the area, and 4 of
    // the 21 control points have no area.
    EXPECT_EQ(counts[20], 54) << "building symbols";
    EXPECT_EQ(counts[21], 21) << "Značky budov +";
    EXPECT_EQ(counts[22], 275) << "marks";
    EXPECT_EQ(counts[23] + counts[24] + counts[25], 40) << "point symbols";
    EXPECT_EQ(counts[26], 17) << "ZB";
    EXPECT_EQ(counts[28], 72) << "BPEJ descriptions";
    EXPECT_EQ(counts[29] + counts[30] + counts[31], 13) << "Popis";
    EXPECT_EQ(counts[32] + counts[33], 615 + 8) << "parcel numbers";
}

} // namespace
} // namespace tarvo::test
