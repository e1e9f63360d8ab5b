#include "printing/qt/MapRam.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/GdsPm.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DContexts.h"
#include "foundation/DStream_TxFile.h" // WriteTextLines
#include "foundation/DMath.h"          // NiceStep
#include "foundation/DSysUtil_Files.h" // FilesCtx: the settings file
#include "foundation/qt/QtViewControl.h"
#include "foundation/tests/TestFolders.h"
#include "jobs/FrDatEdi.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "printing/MalRam.h"
#include "printing/MalRam_Klad.h"
#include "printing/MapRam.h"
#include "transform/ListJTSK.h"
#include "printing/tests/WidgetTestApp.h"
#include "shell/tests/ScriptedDialogs.h"
#include "store/tests/CatalogueBuilder.h"
#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT

#include <QCheckBox>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace tarvo {
namespace {

using platform::MessageBus;

// Counts the close requests a widget gets.
struct TCloseSpy : QObject {
    int Closes = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        Closes += e->type() == QEvent::Close;
        return false;
    }
};

// The map-sheet window over a settings file in a fresh folder, with a receiver as its owner.
class MapRamWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::StartBroker();
        SetShellDialogs(&dialogs);
        FilesCtx().CachedIniName = dir.Path + "/tarvo.ini";
        Owner = MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == GDM_MAPFRAME)
                Notices.emplace_back(m.WParam, std::any_cast<int64_t>(m.LParam));
        });
        w = std::make_unique<TFMapListy>();
        w->SetTyp(MapFrameSheet);
    }
    void TearDown() override {
        w.reset();
        MessageBus().processPendingMessages();
        SetShellDialogs(nullptr);
        ResetProgramState();
    }
    void Settings(const std::vector<std::pair<const char*, const char*>>& keys) {
        platform::TMemIniFile s(FilesCtx().CachedIniName);
        for (const auto& [k, v] : keys)
            s.WriteString("FMapListy", k, v);
        s.UpdateFile();
    }
    void Show() {
        w->OwnHandle = Owner;
        w->show();
    }
    std::vector<std::pair<int64_t, int64_t>> Drain() {
        Notices.clear();
        MessageBus().processPendingMessages();
        return std::exchange(Notices, {});
    }
    void Scale(const char* s) { w->CbMeritko->setCurrentIndex(w->CbMeritko->findText(s)); }
    void Retype(const char* keys) {
        w->EdList->setFocus();
        w->EdList->selectAll();
        QTest::keyClick(w->EdList, Qt::Key_Delete);
        w->EdList->setCursorPosition(0);
        QTest::keyClicks(w->EdList, keys);
    }

    test::TWidgetTestApp app;
    test::TScriptedDialogs dialogs;
    test::TTestDir dir;
    platform::TReceiverId Owner = 0;
    std::vector<std::pair<int64_t, int64_t>> Notices;
    std::unique_ptr<TFMapListy> w;
};

TEST_F(MapRamWindow, DesignationTypedChoosesTheSheet) {
    Show();
    Scale("1000");
    Retype("3-5\\2");
    EXPECT_EQ(w->EdList->text(), "3-5\\2");
    QTest::keyClicks(w->EdList, "5");
    EXPECT_EQ(w->EdList->text(), "3-5\\2") << "no quarter 5";
    QTest::keyClicks(w->EdList, "1");
    EXPECT_EQ(w->EdList->text(), "3-5\\21");
    EXPECT_EQ(w->Scale(), 1000);
    EXPECT_DOUBLE_EQ(w->dYl, 625);
    EXPECT_DOUBLE_EQ(w->dXl, 500);
    EXPECT_EQ(w->LbRozmer->text(), "(625 x 500 mm : 625 x 500 m)");
    const TDPoint c = w->CentrMapy();
    EXPECT_DOUBLE_EQ(c.X, w->LHX + 250);
    EXPECT_DOUBLE_EQ(c.Y, w->LHY + 312.5);
    const auto notices = Drain();
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(notices[notices.size() - 2], std::make_pair(int64_t(2), int64_t(1000)));
    EXPECT_EQ(notices.back(), std::make_pair(int64_t(3), int64_t(0)));

    // The quarter digits cleared: the 1:5000 sheet.
    w->EdList->setCursorPosition(7);
    QTest::keyClick(w->EdList, Qt::Key_Backspace);
    QTest::keyClick(w->EdList, Qt::Key_Backspace);
    EXPECT_EQ(w->Scale(), 5000);
    EXPECT_DOUBLE_EQ(w->dYl, 2500);
    EXPECT_DOUBLE_EQ(w->dXl, 2000);

    // A column that does not read: the base sheet.
    w->EdList->setSelection(0, 1);
    QTest::keyClick(w->EdList, Qt::Key_Delete);
    EXPECT_EQ(w->EdList->displayText(), "_-5\\__");
    EXPECT_EQ(w->Scale(), 50000);
    EXPECT_DOUBLE_EQ(w->dYl, 25000);
    EXPECT_DOUBLE_EQ(w->dXl, 20000);
    EXPECT_DOUBLE_EQ(w->CentrMapy().X, w->x50 + 10000);
}

TEST_F(MapRamWindow, StoredCentreAndScaleAreRestored) {
    Settings({{"Stred", "1154875,5;596100"}, {"Scale", "3000"}});
    Show();
    EXPECT_EQ(w->CbMeritko->currentText(), "1000");
    EXPECT_EQ(w->Scale(), 1000);
    const TListKrovak1 l = XYToListJTSK({1154875.5, 596100});
    EXPECT_EQ(w->CbList50->currentText().toStdString(), JmenoListuSM5(l.iy50, l.ix50));
    EXPECT_EQ(w->EdList->text().toStdString(), platform::Format("%d-%d\\%d%d", {l.sl5, l.vr5, l.l2, l.l1}));
    // The centre is that of the 1:1000 sheet holding the point.
    const TDPoint c = w->CentrMapy();
    EXPECT_LE(std::abs(c.X - 1154875.5), 250);
    EXPECT_LE(std::abs(c.Y - 596100), 312.5);
    EXPECT_DOUBLE_EQ(c.X, w->LHX + 250);

    // Choosing another base sheet keeps the designation in it.
    const int other = w->CbList50->currentIndex() == 0 ? 1 : 0;
    w->CbList50->setCurrentIndex(other);
    emit w->CbList50->activated(other);
    const TListSM5Rec r = ListJTSKParam(w->CbList50->currentData().toInt());
    EXPECT_EQ(w->list.iy50, r.iy50);
    EXPECT_DOUBLE_EQ(w->x50, r.ix50 * 20000.0 + 920000);
    TListKrovak1 moved = l;
    moved.iy50 = r.iy50;
    moved.ix50 = r.ix50;
    const auto corners = RohyListuSM5(moved, 1000);
    EXPECT_DOUBLE_EQ(w->CentrMapy().X, (corners[1].X + corners[2].X) / 2);
    EXPECT_DOUBLE_EQ(w->CentrMapy().Y, (corners[0].Y + corners[1].Y) / 2);

    // Hiding writes the centre back with a decimal point and leaves the scale as it was stored.
    w->hide();
    const platform::TMemIniFile s(FilesCtx().CachedIniName);
    EXPECT_EQ(s.ReadString("FMapListy", "Stred", ""), WriteStred(w->CentrMapy()));
    EXPECT_EQ(s.ReadString("FMapListy", "Scale", ""), "3000");
    EXPECT_EQ(s.ReadFloat("FMapListy", "LevyKraj", 0), 100);
    EXPECT_EQ(s.ReadFloat("FMapListy", "HorniKraj", 0), 50);
}

// The same sheet again at 1:5000: the field's text does not change, the sheet is evaluated all the same.
TEST_F(MapRamWindow, ARestoredCentreAt5000ShowsItsSheet) {
    Settings({{"Stred", "1154000;597000"}, {"Scale", "5000"}});
    Show();
    EXPECT_EQ(w->Scale(), 5000);
    const auto corners = RohyListuSM5(XYToListJTSK({1154000, 597000}), 5000);
    EXPECT_DOUBLE_EQ(w->LHX, corners[1].X);
    EXPECT_DOUBLE_EQ(w->LHY, corners[1].Y);
    EXPECT_EQ(w->LbRozmer->text(), "(500 x 400 mm : 2500 x 2000 m)");
}

// A new scale rewrites the designation for the centre without choosing that sheet yet.
TEST_F(MapRamWindow, TheScaleListRewritesTheDesignationOnly) {
    Show();
    Scale("1000");
    Retype("3-5\\21");
    const double lhx = w->LHX, lhy = w->LHY;
    const QString size = w->LbRozmer->text();
    Scale("2000");
    EXPECT_EQ(w->EdList->text(), "3-5\\2");
    EXPECT_EQ(w->Scale(), 2000);
    EXPECT_DOUBLE_EQ(w->LHX, lhx);
    EXPECT_DOUBLE_EQ(w->LHY, lhy);
    EXPECT_DOUBLE_EQ(w->dXl, 500);
    EXPECT_EQ(w->LbRozmer->text(), size);
    Scale("50000");
    EXPECT_TRUE(w->EdList->isHidden());
    EXPECT_EQ(w->EdList->text(), "");
}

// The key rule judges the place the character goes, on the field as it is shown.
TEST_F(MapRamWindow, QuarterKeysWhereTheyGo) {
    Show();
    Scale("500");
    Retype("3-5");
    EXPECT_EQ(w->EdList->displayText(), "3-5\\___");
    // Qt keeps the caret off the mask's "-" and "\": the row typed, it waits at the first quarter.
    EXPECT_EQ(w->EdList->cursorPosition(), 4);
    QTest::keyClicks(w->EdList, "6");
    EXPECT_EQ(w->EdList->text(), "3-5\\") << "no quarter 6";
    QTest::keyClicks(w->EdList, "21");
    EXPECT_EQ(w->EdList->text(), "3-5\\21");
    // The first quarter blanked: the second takes nothing.
    w->EdList->setSelection(4, 1);
    QTest::keyClick(w->EdList, Qt::Key_Delete);
    EXPECT_EQ(w->EdList->displayText(), "3-5\\_1_");
    w->EdList->setCursorPosition(5);
    QTest::keyClicks(w->EdList, "2");
    EXPECT_EQ(w->EdList->displayText(), "3-5\\_1_");
    // A selection over the quarters is replaced from its start.
    w->EdList->setSelection(4, 3);
    QTest::keyClicks(w->EdList, "3");
    EXPECT_EQ(w->EdList->displayText(), "3-5\\3__");
}

TEST_F(MapRamWindow, OkAndStornoTellTheOwner) {
    Show();
    EXPECT_FALSE(w->MnOk->isEnabled()) << "empty description";
    w->FrDatEdit->DatEdit->SetText("RAM");
    EXPECT_TRUE(w->MnOk->isEnabled());
    Drain();
    w->MnOk->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->OwnHandle, 0u);
    EXPECT_EQ(Drain(), (std::vector<std::pair<int64_t, int64_t>>{{1, 1}}));
    EXPECT_GT(w->GetExtents().X2, w->GetExtents().X1) << "the frame painted";
    Show();
    Drain();
    w->MnStorno->trigger();
    EXPECT_EQ(Drain(), (std::vector<std::pair<int64_t, int64_t>>{{1, 0}}));
    // Shown again after "OK !" and closed by its close box: not confirmed.
    w->MnOk->trigger();
    Show();
    Drain();
    w->close();
    EXPECT_EQ(Drain(), (std::vector<std::pair<int64_t, int64_t>>{{1, 0}}));
    w->FrDatEdit->DatEdit->SetText("");
    EXPECT_FALSE(w->MnOk->isEnabled());
}

TEST_F(MapRamWindow, HidingWithoutOwnerCloses) {
    TCloseSpy spy;
    w->installEventFilter(&spy);
    w->show();
    w->MnStorno->trigger();
    EXPECT_EQ(spy.Closes, 1);
    EXPECT_TRUE(Drain().empty());
    w->removeEventFilter(&spy);
}

TEST_F(MapRamWindow, DescriptionFilesAndPages) {
    Show();
    w->FrDatEdit->DatEdit->SetText("TEXT=B10,B10,Čtvrť\nRAM");
    const std::string file = dir.Path + "/ram.mpr";
    dialogs.SaveNames.push_back(file);
    w->UlozitRamClick();
    EXPECT_EQ(platform::ReadWholeFile(file), "TEXT=B10,B10,\xC8tvr\x9D\r\nRAM\r\n") << "ANSI";

    w->FrDatEdit->DatEdit->SetText("");
    dialogs.OpenNames.push_back(file);
    w->NacistRamClick();
    EXPECT_EQ(w->PageControl1->currentIndex(), 1);
    EXPECT_EQ(w->windowTitle(), "Mapový rám - zdrojový text");
    EXPECT_EQ(w->FrDatEdit->DatEdit->Text(), "TEXT=B10,B10,Čtvrť\nRAM\n");
    EXPECT_EQ(w->Ml()->RamPath, dir.Path + "/");
    EXPECT_TRUE(w->MnOk->isEnabled());
    EXPECT_FALSE(w->CbGrafika->isChecked()) << "cleared away from the first page";

    // The remembered description is loaded at the next showing.
    w->hide();
    w->FrDatEdit->DatEdit->SetText("");
    Show();
    EXPECT_EQ(w->FrDatEdit->DatEdit->Text(), "TEXT=B10,B10,Čtvrť\nRAM\n");

    w->PageControl1->setCurrentIndex(3);
    EXPECT_EQ(w->windowTitle(), "Mapový rám - nápověda");
    const QStringList help = w->MemoHelp->toPlainText().split('\n');
    ASSERT_EQ(help.size(), 24);
    EXPECT_EQ(help[0], "Počátek souřadnic je levý horní roh listu,osa X směřuje doprava, osa Y dolů.");
    EXPECT_EQ(help[1], "Souřadnice lze zadávat absolutně, nebo relativně k počátku \"B+-ofset\",");
    EXPECT_EQ(help[23], " $DATE,$TIME,$DATETIME - aktuální datum,čas, datum+čas");
}

TEST_F(MapRamWindow, PressInTheMapChoosesTheSheetUnderIt) {
    Show();
    Scale("1000");
    TGDBroker map;
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    e.evBroker = &map;
    e.evP = {1042310.4, 742077.7};
    MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    const TListKrovak1 l = XYToListJTSK(e.evP);
    EXPECT_EQ(w->CbList50->currentText().toStdString(), JmenoListuSM5(l.iy50, l.ix50));
    EXPECT_EQ(w->EdList->text().toStdString(), DesignationText(l, 1000));
    EXPECT_EQ(w->Scale(), 1000);
    const TDPoint c = w->CentrMapy();
    EXPECT_LE(std::abs(c.X - e.evP.X), 250);
    EXPECT_LE(std::abs(c.Y - e.evP.Y), 312.5);

    // Not while the box is cleared, nor from the preview's own broker.
    w->CbGrafika->setChecked(false);
    e.evP = {1154875, 596100};
    MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    EXPECT_EQ(w->CentrMapy().X, c.X);
    w->CbGrafika->setChecked(true);
    e.evBroker = w->Broker();
    MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    EXPECT_EQ(w->CentrMapy().X, c.X);
}

TEST_F(MapRamWindow, PreviewCaptionPanAndZoom) {
    w->FrDatEdit->DatEdit->SetText("RAM");
    Show();
    TEventRec e;
    e.evBroker = w->Broker();
    e.ev = GDM_MOUSEMOVE;
    e.evP = {30, -20.5}; // 30 mm below the top edge, 20.5 mm right of the left one
    const auto send = [&e] { MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e); };
    send();
    EXPECT_EQ(w->windowTitle(), "Mapový rám - parametry") << "only on the preview's page";
    w->PageControl1->setCurrentIndex(2);
    send();
    EXPECT_EQ(w->windowTitle(), "X=30.0, Y=20.5 [mm]");

    // An arrow's release pans nothing: the main window pans every view on the key's press.
    TGDView& v = *w->Gdv();
    e.ev = GDM_KEYUP;
    for (const int32_t key : {37, 38, 39, 40}) {
        const double a10 = v.WorldToCan.A10, a20 = v.WorldToCan.A20;
        e.Key = key;
        send();
        EXPECT_EQ(v.WorldToCan.A10, a10) << key;
        EXPECT_EQ(v.WorldToCan.A20, a20) << key;
    }

    // The pop-up's zoom: halved or doubled, and rounded to a nice step when the view rounds.
    const auto action = [this](const char* text) {
        for (QAction* a : w->PaintBox1->actions())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << text;
        return w->PaintBox1->actions().front();
    };
    v.SetScale(0.2);
    v.FRoundScale = false;
    action("Zoom -")->trigger();
    EXPECT_DOUBLE_EQ(1 / v.FQScale, 10);
    action("Zoom +")->trigger();
    EXPECT_DOUBLE_EQ(1 / v.FQScale, 5);
    // Zooming paints what was compiled: a new text counts only when the frame is compiled again.
    const TDRect painted = w->GetExtents();
    ASSERT_GT(painted.X2, painted.X1);
    w->FrDatEdit->DatEdit->SetText("LINE=0,0,10,10");
    action("Zoom -")->trigger();
    EXPECT_EQ(w->GetExtents().X1, painted.X1);
    EXPECT_EQ(w->GetExtents().X2, painted.X2);
    EXPECT_EQ(w->GetExtents().Y1, painted.Y1);
    action("Zoom +")->trigger();
    v.FRoundScale = true;
    v.SetScale(1 / 250.0);
    action("Zoom +")->trigger();
    double u = 125;
    uint8_t dec = 0;
    NiceStep(u, dec);
    ASSERT_NE(u, 125);
    EXPECT_DOUBLE_EQ(1 / v.FQScale, u);
    // The numeric pad does the same.
    v.SetScale(1 / 7.0);
    e.Key = 109;
    send();
    u = 7 * 1.1;
    NiceStep(u, dec);
    EXPECT_DOUBLE_EQ(1 / v.FQScale, u);
    e.Key = 107;
    send();
    double half = u / 2;
    NiceStep(half, dec);
    EXPECT_DOUBLE_EQ(1 / v.FQScale, half);
    action("Vidět vše")->trigger();
    EXPECT_TRUE(v.FFitAll);
}

// The sketch index over a drawing of 1000 x 1000 m in a map of its own broker.
class MapRamSketch : public MapRamWindow {
protected:
    void SetUp() override {
        MapRamWindow::SetUp();
        map = std::make_unique<TGDBroker>();
        view = std::make_unique<TGDView>(&control);
        map->AddGDV(view.get());
        view->ShowAt({1101000, 600500}, 0, 0.001);
        drawing = CreateDS<TGDSpom0>(map.get(), "Kresba");
        drawing->DataLim = {1100000, 600000, 1101000, 601000};
    }
    void TearDown() override {
        w.reset();
        MessageBus().processPendingMessages();
        drawing.reset();
        FreeGdv(std::move(view));
        map.reset();
        MapRamWindow::TearDown();
    }
    int Count(int64_t what, int64_t value) const {
        return int(std::count(Seen.begin(), Seen.end(), std::make_pair(what, value)));
    }
    void Open() {
        Show();
        w->SetKladGDS(drawing.get());
        Seen = Drain();
    }

    test::TFakeControl control{true, 400, 300};
    std::unique_ptr<TGDBroker> map;
    std::unique_ptr<TGDView> view;
    std::unique_ptr<TGDSpom0> drawing;
    std::vector<std::pair<int64_t, int64_t>> Seen;
};

TEST_F(MapRamSketch, TheGridCoversTheDrawingAndItsFieldsFollowIt) {
    Open();
    EXPECT_EQ(w->Typ(), MapFrameSketch);
    EXPECT_EQ(w->PageControl1->tabText(0), "Klad náčtů");
    EXPECT_TRUE(w->MnNacistKlad->isVisible());
    EXPECT_EQ(Count(110, 0), 1) << "the limits set";
    ASSERT_NE(w->Kln(), nullptr);
    EXPECT_NE(std::find(map->GDS_L.begin(), map->GDS_L.end(), w->Kln()), map->GDS_L.end()) << "in the map";
    // Default cells of 380 x 260 mm at 1:1000 over 1000 x 1000 m: 3 columns and 4 rows.
    EXPECT_EQ(w->EdSloupcu->value(), 3);
    EXPECT_EQ(w->EdRadku->value(), 4);
    EXPECT_DOUBLE_EQ(w->EdSirka->value(), 380);
    EXPECT_EQ(w->CbMeritko->currentText(), "1000");

    // An edit of a field changes the grid once; the refresh of the fields is no edit of its own.
    Seen.clear();
    Notices.clear();
    w->EdSloupcu->setValue(5);
    Seen = Notices;
    for (const auto& n : Drain())
        Seen.push_back(n);
    EXPECT_EQ(w->Nacrt()->ColRow().X, 5);
    EXPECT_EQ(Count(111, 1), 1);
    EXPECT_EQ(Count(111, 2), 1);
    EXPECT_EQ(w->EdSloupcu->value(), 5);

    // Narrower cells refit columns and rows at once; the fields follow without editing the grid between.
    Notices.clear();
    w->EdSirka->setValue(200);
    Seen = Notices;
    for (const auto& n : Drain())
        Seen.push_back(n);
    TMalRamNacrt fit;
    fit.InitToDrect(drawing->DataLim);
    fit.SetWidth(200);
    const platform::TPoint narrow = w->Nacrt()->ColRow();
    EXPECT_EQ(narrow.X, fit.ColRow().X);
    EXPECT_EQ(narrow.Y, fit.ColRow().Y);
    EXPECT_EQ(w->EdSloupcu->value(), narrow.X);
    EXPECT_EQ(w->EdRadku->value(), narrow.Y);
    EXPECT_EQ(Count(111, 1), 1);

    // Saved and read back through the menu (the grid read is fitted to the drawing again).
    const std::string file = dir.Path + "/klad.kln";
    dialogs.SaveNames.push_back(file);
    w->MnUlozitKlad->trigger();
    w->EdSirka->setValue(380);
    Drain();
    ASSERT_NE(w->Nacrt()->ColRow().X, narrow.X);
    dialogs.OpenNames.push_back(file);
    w->MnNacistKlad->trigger();
    Drain();
    EXPECT_DOUBLE_EQ(w->Nacrt()->Width(), 200);
    EXPECT_DOUBLE_EQ(w->EdSirka->value(), 200);
    EXPECT_EQ(w->Nacrt()->ColRow().X, narrow.X);
    EXPECT_EQ(w->FKlnName, file);
    // A file without a sketch index leaves the grid.
    const std::string bad = dir.Path + "/bad.kln";
    WriteTextLines(bad, {"[start]", "Scale=1000"});
    dialogs.OpenNames.push_back(bad);
    w->MnNacistKlad->trigger();
    EXPECT_DOUBLE_EQ(w->Nacrt()->Width(), 200);
    EXPECT_EQ(dialogs.Shown.back(), "Soubor " + bad + " neobsahuje klad náčrtů");

    // The scale list sets the grid's scale and refits it.
    w->CbMeritko->setCurrentIndex(w->CbMeritko->findText("500"));
    Drain();
    EXPECT_EQ(w->Nacrt()->Scale(), 500);
    EXPECT_GT(w->Nacrt()->ColRow().X, narrow.X);
    EXPECT_FALSE(w->BtnVlozit->isVisible()) << "no work drawing to take the frames";

    // Hidden, the grid leaves the map; opened again, it keeps its cells (the showing restores the stored
    // scale, as for every kind).
    w->hide();
    Drain();
    EXPECT_EQ(w->Kln(), nullptr);
    Show();
    w->SetKladGDS(drawing.get());
    Drain();
    EXPECT_EQ(w->Nacrt()->Scale(), 1000);
    EXPECT_DOUBLE_EQ(w->Nacrt()->Width(), 200);
    ASSERT_NE(w->Kln(), nullptr);

    // Back to map sheets: the grid leaves the map.
    const TGDSource* grid = w->Kln();
    w->SetTyp(MapFrameSheet);
    EXPECT_EQ(w->Kln(), nullptr);
    EXPECT_EQ(std::find(map->GDS_L.begin(), map->GDS_L.end(), grid), map->GDS_L.end());
    EXPECT_EQ(w->PageControl1->tabText(0), "List mapy");
}

TEST_F(MapRamSketch, TheGridFollowsThePointerUntilAPress) {
    Open();
    w->CbPosouvat->setChecked(true);
    TEventRec e;
    e.evBroker = map.get();
    e.ev = GDM_MOUSEMOVE;
    e.evP = {1100200, 600900};
    MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    EXPECT_DOUBLE_EQ(w->Nacrt()->XY0().X, 1100200);
    EXPECT_DOUBLE_EQ(w->EdX0->value(), 1100200);
    e.ev = GDM_MOUSEDOWN;
    e.evP = {1100300, 600800};
    MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    EXPECT_DOUBLE_EQ(w->Nacrt()->XY0().Y, 600800);
    EXPECT_FALSE(w->CbPosouvat->isChecked()) << "the grid stays where it was pressed";
    e.ev = GDM_MOUSEMOVE;
    e.evP = {1100500, 600500};
    MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    EXPECT_DOUBLE_EQ(w->Nacrt()->XY0().X, 1100300);
    // Another map's events do not move it.
    TGDBroker other;
    w->CbPosouvat->setChecked(true);
    e.evBroker = &other;
    MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    EXPECT_DOUBLE_EQ(w->Nacrt()->XY0().X, 1100300);
    w->CbPosouvat->setChecked(false);
    e.evBroker = map.get();
    // A press with "Výběr listu z grafiky" places the frame on the cell under it.
    w->CbGrafika->setChecked(true);
    e.ev = GDM_MOUSEDOWN;
    e.evP = {1100310, 600790};
    MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    TListKrovak1 l;
    EXPECT_EQ(w->Nacrt()->MapList(w->CentrMapy(), l), "1");
}

// The sketch settings are kept in tenths of a millimetre; the editor's status shows the caret.
TEST_F(MapRamSketch, TheSketchSettingsAndTheEditorStatus) {
    Settings({{"LevyNac", "125"}, {"HorniNac", "40"}, {"KlnName", "/tmp/x.kln"}});
    Open();
    EXPECT_DOUBLE_EQ(w->EdLevyNac->value(), 12.5);
    EXPECT_DOUBLE_EQ(w->EdHorniNac->value(), 4);
    EXPECT_DOUBLE_EQ(w->Ml()->LeftTop().X, 12.5) << "the sketch frame's margins";
    EXPECT_EQ(w->FKlnName, "/tmp/x.kln");
    w->EdLevyNac->setValue(15.26);
    w->hide();
    const platform::TMemIniFile s(FilesCtx().CachedIniName);
    EXPECT_EQ(s.ReadInteger("FMapListy", "LevyNac", 0), 153);
    EXPECT_EQ(s.ReadInteger("FMapListy", "HorniNac", 0), 40);
    EXPECT_EQ(s.ReadString("FMapListy", "KlnName", ""), "/tmp/x.kln");

    w->FrDatEdit->DatEdit->SetText("RAM\nLINE=0,0,1,1");
    w->FrDatEdit->DatEdit->SetCaretXY({3, 2});
    EXPECT_EQ(w->StatusPanel->text(), "      2:  3");
}

// The sketch index over a work drawing: "Vložit rámy náčrtů do výkresu" writes its cell edges into it.
class MapRamSketchExport : public test::WorkGdsDrawingTest {
protected:
    void TearDown() override {
        w.reset();
        platform::MessageBus().processPendingMessages();
        SetShellDialogs(nullptr);
        test::WorkGdsDrawingTest::TearDown();
    }
    int32_t Lines() {
        int32_t n = 0;
        R().StartObjekty(NoLimits(), true, R().x_St);
        while (R().NextObjekt(R().x_St))
            n += R().x_St.ActObj->nVertex() == 2;
        return n;
    }

    test::TWidgetTestApp app;
    test::TScriptedDialogs dialogs;
    std::unique_ptr<TFMapListy> w;
};

TEST_F(MapRamSketchExport, TheButtonWritesEveryCellEdgeIntoTheDrawing) {
    OpenNew("K.QYD", {test::Feature(1, Fea_Line, "Krovak rám1")});
    SetShellDialogs(&dialogs);
    w = std::make_unique<TFMapListy>();
    w->show();
    w->SetKladGDS(G.get());
    ASSERT_EQ(w->Typ(), MapFrameSketch);
    ASSERT_TRUE(w->BtnVlozit->isVisible()) << "a work drawing takes the frames";
    w->EdSloupcu->setValue(3);
    w->EdRadku->setValue(4);
    w->EdX0->setValue(1100000);
    w->EdY0->setValue(601000);
    ASSERT_EQ(w->Nacrt()->ColRow().X, 3);
    ASSERT_EQ(w->Nacrt()->ColRow().Y, 4);
    const int32_t before = Lines();
    w->BtnVlozit->click();
    EXPECT_EQ(Lines() - before, 31) << "3 x 4 cells have 31 edges";
}

} // namespace
} // namespace tarvo
