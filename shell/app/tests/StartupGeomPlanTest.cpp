// "Plochy GP" of "&Poznámky" in the running program: the area-statement window over the drawing under edit,
// also on the drawing of the outside VFK sample with a plan dividing one of its parcels.
#include "geomplan/qt/TvorGP1.h"
#include "geomplan/qt/GpHdr.h"
#include "geomplan/qt/SelMLForm.h"

#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb
#include "display/DGBroker.h"           // TEventRec, GDVA
#include "display/DGBroker_View.h"      // ReferLimitsIn
#include "geomplan/UGpDataObj.h"
#include "geomplan/tests/GpSample1444.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellWindows.h"
#include "shell/app/UActLst_Qt.h"
#include "shell/app/tests/StartupFixture.h"
#include "store/tests/CatalogueBuilder.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/tests/QydBuilder.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace tarvo::test {
namespace {

// A new drawing of boundaries in the area 693936 under edit; fill draws on it before the program takes it.
void NewPlanDrawing(TTestDir& home, const std::function<void(TGdsPoly&)>& fill) {
    const TBuf cat = CatalogueBodyOf({Feature(1, 2, "Hranice", 1, 0x0001)});
    const std::string catalogue = home.Write("inst/LyxFeat.bin", std::string(cat.begin(), cat.end()));
    TDataLoadPar dlp;
    auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), home.Dir("plan") + "/GP.QYD", catalogue, otNew, ss_qyd,
                                 true, dlp, true);
    TGdsPoly& g = *d;
    g.SetAKatuze_Kod(693936);
    fill(g);
    MainPom().GDB->InsertComponent(std::move(d));
    MainPom().SetwQyd(&g);
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_QYDOPENED);
}

TEST_F(StartupTest, PlochyGpOpensTheStatementWindowOverTheDrawingUnderEdit) {
    bool registered = false, kindsOfTheGraphicMap = false;
    TNotesCommand chosen;
    std::string caption;
    int candidates = -1;
    const int rc = Run([&](TMainForm& main) {
        registered = ShellWindows().Registered(TWinClass::TFTvorGP1);
        NewPlanDrawing(Home, [](TGdsPoly& g) {
            for (const auto& [x0, pc] : {std::pair{1000.0, 15}, {1020.0, 16}}) {
                AddSquare(*g.Repos(), {x0, 2000}, 10, 1);
                AddCentroid(*g.Repos(), MakeNParCis(0, 693936, 0, 0, 0, 0, pc, 2), {x0 + 5, 2005});
            }
        });
        chosen = ChooseNotesCommand(main, TCmd::fnLyxPlochyGP, TWinClass::TFTvorGP1);
        if (auto* w = dynamic_cast<TFTvorGP1*>(ShellWindows().Find(TWinClass::TFTvorGP1))) {
            caption = w->windowTitle().toStdString();
            kindsOfTheGraphicMap = !w->BtnTyp[0]->isEnabled() && w->BtnTyp[1]->isEnabled();
            w->BtnTyp[1]->click();
            w->BtnDalsi->click();
            candidates = w->CheckListKN->count();
            w->close();
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(chosen.Enabled);
    EXPECT_TRUE(chosen.InMenu);
    EXPECT_TRUE(chosen.Shown);
    EXPECT_EQ(caption, "Plochování geometrického plánu KU=693936  ");
    EXPECT_TRUE(kindsOfTheGraphicMap);
    EXPECT_EQ(candidates, 2);
}

// The item triggered and the modal window of type T it opens (now or from the event loop) answered by act:
// false when none opened.
template <class T> bool AnswerModal(QAction& item, const std::function<void(T&)>& act) {
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* w = dynamic_cast<T*>(QApplication::activeModalWidget()); w && !seen) {
            seen = true;
            act(*w);
        }
    });
    poll.start(10);
    item.trigger();
    QElapsedTimer t;
    t.start();
    while (!(seen && !QApplication::activeModalWidget()) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return seen;
}

TEST_F(StartupTest, PopiskaGpEditsTheHeaderOfThePlanOfTheDrawingUnderEdit) {
    std::string caption;
    std::vector<std::string> pages;
    std::string again, sheet, pickerTitle, panel, picked;
    bool okAtFirst = true;
    int pictureWidth = 0;
    TDPoint centre{-1, -1}, asked, proposedAt;
    int types = 0;
    bool seen = false;
    TNotesCommand chosen;
    const int rc = Run([&](TMainForm& main) {
        NewPlanDrawing(Home, [](TGdsPoly& g) { g.SetModEditVFK(true); });
        QAction* item = main.Actions().Fn(TCmd::fnLyxPopisGP);
        main.UpdateMenuItems();
        chosen.Enabled = item->isEnabled();
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
            chosen.InMenu = menu->actions().contains(item);
        seen = AnswerModal<TFGpHdr>(*item, [&](TFGpHdr& w) {
            caption = w.windowTitle().toStdString();
            for (int i = 0; i < w.Pages->count(); ++i)
                pages.push_back(w.Pages->tabText(i).toStdString());
            w.EdCisloGP->setText("5/2027");
            emit w.EdCisloGP->editingFinished();
            types = w.CbTypGP->count();
            w.CbTypGP->setCurrentIndex(1);
            emit w.CbTypGP->activated(1);
            w.EdMapList->clear();
            emit w.EdMapList->editingFinished();
            w.BtnOK->click();
        });
        // The sheet of a point as the map-sheet subsystem names it, here one sheet for every point.
        auto& nazev = WorkGdsPorts().MapSheets.NazevListuBodu;
        const auto real = nazev;
        nazev = [&](const TDPoint& p) {
            asked = p;
            return std::string("PRAHA 5-3/24");
        };
        if (const TGDView* v = MainPom().GDB->GDVA())
            centre = {(v->ReferLimitsIn.X1 + v->ReferLimitsIn.X2) / 2,
                      (v->ReferLimitsIn.Y1 + v->ReferLimitsIn.Y2) / 2};
        // Opened again, the window shows the header the plan took.
        AnswerModal<TFGpHdr>(*item, [&](TFGpHdr& w) {
            again = w.EdCisloGP->text().toStdString();
            sheet = w.EdMapList->text().toStdString();
            proposedAt = asked;
            // The sheet button: the sheet pressed in the view's picture.
            w.EdMapList->clear();
            emit w.EdMapList->editingFinished();
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* f = dynamic_cast<TSelMLForm*>(QApplication::activeModalWidget());
                if (!f)
                    return;
                poll.stop();
                pickerTitle = f->windowTitle().toStdString();
                okAtFirst = f->btnOK->isEnabled();
                pictureWidth = f->PaintBox1->width();
                const QPoint mid(f->PaintBox1->width() / 2, f->PaintBox1->height() / 2);
                QMouseEvent move(QEvent::MouseMove, QPointF(mid), f->PaintBox1->mapToGlobal(QPointF(mid)),
                                 Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(f->PaintBox1, &move);
                panel = f->Panel1->text().toStdString();
                QTest::mousePress(f->PaintBox1, Qt::LeftButton, {}, mid);
                QTest::mouseRelease(f->PaintBox1, Qt::LeftButton, {}, mid);
                f->btnOK->click();
            });
            poll.start(10);
            w.BtnMapList->click();
            picked = w.EdMapList->text().toStdString();
            w.close();
        });
        nazev = real;
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(chosen.Enabled);
    EXPECT_TRUE(chosen.InMenu);
    EXPECT_TRUE(seen);
    EXPECT_EQ(caption, "Nastavení pro GP a ZPMZ");
    EXPECT_EQ(pages, (std::vector<std::string>{"Společné", "GP", "ZPMZ"}));
    EXPECT_EQ(again, "5/2027");
    EXPECT_EQ(types, 4) << "the map types of a drawing edited as VFK data";
    EXPECT_EQ(sheet, "DKM,PRAHA 5-3/24") << "an empty sheet of a DKM plan: the sheet of the view's centre";
    EXPECT_EQ(proposedAt.X, centre.X);
    EXPECT_EQ(proposedAt.Y, centre.Y);
    EXPECT_EQ(pickerTitle, "Výběr mapového listu pro popisku GP");
    EXPECT_FALSE(okAtFirst) << "OK waits for a sheet";
    EXPECT_GE(pictureWidth, 480);
    EXPECT_TRUE(panel.starts_with("Y=") && panel.ends_with(" (PRAHA 5-3/24)")) << panel;
    EXPECT_EQ(picked, "DKM,PRAHA 5-3/24");
}

// The drawing the program makes of the sample's work database with its own catalogue, linked to it, under
// edit, and the plan dividing 1444 drawn on it.
TGdsPoly& SampleDrawing(const std::string& db) {
    // The new drawing's dialog is answered as the test support's drawings are.
    TScriptedWorkDialogs scripted;
    TWorkGdsDialogs* const real = WorkGdsPorts().Dialogs;
    WorkGdsPorts().Dialogs = &scripted;
    struct TRestore {
        TWorkGdsDialogs* Real;
        ~TRestore() { WorkGdsPorts().Dialogs = Real; }
    } restore{real};
    TDataLoadPar dlp;
    const std::string catalogue = TARVO_PROGRAM_DIR "/LyxFeat.bin";
    std::string file;
    {
        std::unique_ptr<TGdsPoly> made =
            TGdsPoly::CreateObj(MainPom().GDB.get(), db, catalogue, 11, ss_qyd, false, dlp, true);
        file = made->SourceName();
        made->CreateAdoDgx(db, file, 693936, made->Repos()->Hdr0.hdrM.En_KU);
    }
    auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), file, {}, otEdit, ss_qyd, false, dlp, true);
    TGdsPoly& g = *d;
    g.SetAKatuze_Kod(693936);
    Divide1444(g);
    MainPom().GDB->InsertComponent(std::move(d));
    MainPom().SetwQyd(&g);
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_QYDOPENED);
    return g;
}

TEST_F(StartupTest, PlochyGpOnTheSampleDividesParcel1444IntoTwoPartsOfTheExactAreas) {
    const std::string db = ExportVseDb();
    if (db.empty())
        GTEST_SKIP() << "no outside test data";
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    std::string caption, selected, oldKn, count;
    bool vfkKinds = true;
    int newParcels = -1, findings = -1;
    std::vector<std::string> shown, parts;
    std::vector<TOracleDil> oracle;
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = SampleDrawing(db);
        if (::testing::Test::HasFatalFailure())
            return CloseLater(main);
        ChooseNotesCommand(main, TCmd::fnLyxPlochyGP, TWinClass::TFTvorGP1);
        auto* w = dynamic_cast<TFTvorGP1*>(ShellWindows().Find(TWinClass::TFTvorGP1));
        if (!w)
            return CloseLater(main);
        w->Message = [&shown](const std::string& t) { shown.push_back(t); };
        caption = w->windowTitle().toStdString();
        vfkKinds = w->BtnTyp[0]->isEnabled() || !w->BtnTyp[1]->isEnabled();
        w->BtnTyp[1]->click();
        w->BtnDalsi->click();
        // A click in the map on the area of 1444 finds its candidate; the surveyor ticks it.
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evP = g.Repos()->TrObj->LP_DP(GpSample1444::North);
        platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
        if (QListWidgetItem* item = w->CheckListKN->currentItem()) {
            selected = item->text().toStdString();
            item->setCheckState(Qt::Checked);
        }
        count = w->LabVybranoKN->text().toStdString();
        w->BtnDalsi->click();
        oldKn = w->LabOldKN->text().toStdString();
        newParcels = w->Tab[size_t(TGpTab::NovKn)]->model()->rowCount();
        QAbstractItemModel& dily = *w->Tab[size_t(TGpTab::Dil)]->model();
        for (int r = 0; r < dily.rowCount(); ++r)
            parts.push_back(dily.index(r, 6).data().toString().toStdString());
        findings = w->ListChyby->count();
        if (auto* d = dynamic_cast<TUGpDataObj*>(WorkGdsCtx().UGpData.get()))
            oracle = OracleDily(*d, 1545, Home.Dir("oracle"));
        w->close();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(caption, "Plochování geometrického plánu KU=693936  Jáma");
    EXPECT_FALSE(vfkKinds) << "a drawing not edited as VFK data offers the graphic kinds";
    EXPECT_EQ(selected, "  1444.000 *");
    EXPECT_EQ(count, "Vybráno: 1");
    EXPECT_EQ(oldKn, " Dosavadní stav KN=1545 (1545) m2");
    EXPECT_EQ(newParcels, 2);
    ASSERT_EQ(oracle.size(), 2u) << "python's answer";
    EXPECT_EQ(parts, (std::vector{oracle[0].Dil, oracle[1].Dil})) << "the parts' Vým.gra";
    EXPECT_EQ(findings, 0);
    EXPECT_TRUE(shown.empty()) << shown.front();
}

} // namespace
} // namespace tarvo::test
