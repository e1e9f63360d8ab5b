// "Test parcel" over a drawing linked to a work database: the territories, the groups, the lists and the
// free numbers, kept current as centroids are deleted and restored.
#include "areas/qt/TestKN1Qt.h"

#include "areas/tests/AreaDrawing.h"       // NumberAt
#include "platform/Files.h"                // ReadWholeFile
#include "foundation/DSysUtil_Files.h"     // FilesCtx
#include "foundation/DSysUtil_HourGlass.h" // HourGlassCount
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/SIGLIB_CodePage.h" // CodePageToUtf8
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Db.h"
#include "platform/Dbf.h"
#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h" // ReadTestFile
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"             // CreateMainPom, ResetShell
#include "display/DGBroker.h"               // TEventRec, GDM_MOUSEDOWN
#include "shell/ShellDialogs.h"
#include "shell/tests/ScriptedDialogs.h"
#include "display/SezElem.h" // SezElemList
#include "store/DWorkObj.h"
#include "store/DWorkLyx_Repos.h" // TLyxRepos
#include "store/DWorkObj_Atr.h"   // atKuPuvod
#include "store/DWorkObj_Hooks.h"
#include "store/DWorkObj_Repos.h" // TStatBits
#include "workdrawing/MainPomPort.h"
#include "workdrawing/tests/SqliteLink.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace tarvo::test {
namespace {

class TestKN1Window : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        G = Open(WriteBytes("p.QYD2", TwoSquaresDrawing()), otEdit);
        ASSERT_TRUE(G && G->Repos());
        Link = std::make_unique<TSqliteLink>(Path("w.sqlite"), platform::TDbConnection::TOpen::Create);
        platform::TDbConnection& db = Link->Db;
        db.Exec("CREATE TABLE PAR (STAV_DAT INTEGER, KATUZE_KOD INTEGER, ZDPAZE_KOD INTEGER,"
                " DRUH_CISLOVANI_PAR INTEGER, KMENOVE_CISLO_PAR INTEGER, PODDELENI_CISLA_PAR INTEGER,"
                " DIL_PARCELY INTEGER, DRUPOZ_KOD INTEGER, VYMERA_PARCELY REAL, KATUZE_KOD_PUV INTEGER)");
        // Land parcels 12, 13 and 14 of 693936 and 99 of 654205; 16 only of an old data state.
        db.Exec(
            "INSERT INTO PAR VALUES (0, 693936, 0, 2, 12, NULL, NULL, 2, 3, NULL),"
            " (0, 693936, 0, 2, 13, NULL, NULL, 2, 3, NULL), (0, 693936, 0, 2, 14, NULL, NULL, 2, 3, NULL),"
            " (0, 654205, 0, 2, 99, NULL, NULL, 2, 3, NULL), (-1, 693936, 0, 2, 16, NULL, NULL, 2, 3, NULL)");
        TAbstractRepos& r = *G->Repos();
        r.FKnDbTyp = 3;
        r.Hdr0.KATUZE_KOD = 693936;
        r.AdoLnk = Link.get();
        const auto at = [&r](double x) { return r.TrObj->LP_DP({int32_t(x), 50}); };
        El12 = NumberAt(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 12, 2), at(50));
        El16 = NumberAt(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 16, 2), at(150));
        El16b = NumberAt(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 16, 2), at(160));
    }
    void TearDown() override {
        W.reset();
        if (G)
            G->Repos()->AdoLnk = nullptr;
        G.reset();
        ResetShell();
        WorkGdsTest::TearDown();
    }
    // The refresh that waits for a burst of centroid changes to end.
    static void Obnoveni() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    static std::vector<std::string> Items(QListWidget& l) {
        std::vector<std::string> out;
        for (int i = 0; i < l.count(); ++i)
            out.push_back(l.item(i)->text().toStdString());
        return out;
    }
    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TSqliteLink> Link;
    std::unique_ptr<TFTestKN1> W = std::make_unique<TFTestKN1>();
    int32_t El12 = 0, El16 = 0, El16b = 0;
};

TEST_F(TestKN1Window, TheDrawingsNumbersAreMatchedAndKeptCurrent) {
    ASSERT_TRUE(W->Testuj(G.get()));
    ASSERT_EQ(W->Ku_List->count(), 2);
    EXPECT_EQ(W->Ku_List->item(0)->text(), "654205");
    EXPECT_EQ(W->Ku_List->item(1)->checkState(), Qt::Checked) << "the drawing's territory";
    EXPECT_FALSE(W->BtnPokracuj->isEnabled()) << "no group checked";
    W->Skupiny[1]->setChecked(true); // "2 KN pozemkové"
    ASSERT_TRUE(W->BtnPokracuj->isEnabled());
    W->BtnPokracuj->click();
    // 16 of an old data state only: the first centroid has no link, the second is a duplicate.
    EXPECT_EQ(W->ListBox2->count(), 1);
    EXPECT_EQ(W->ListBox1->count(), 1);
    EXPECT_EQ(W->Grid->rowCount(), 2) << "13 and 14 of the drawing's territory have no centroid";
    EXPECT_EQ(W->LabVolnych->text(), QString::fromUtf8("Nepoužitá parcelní čísla (2)"));
    const std::vector<std::string> bez = Items(*W->ListBox2);
    // The quick search of 14 takes the grid to its row; of 15 to the last row before it.
    EXPECT_EQ(W->CbxKU->currentText(), "693936");
    EXPECT_EQ(W->CbxZdp->currentText(), "0");
    EXPECT_EQ(W->CbxSk12->currentText(), "2");
    for (const auto& [cislo, row] : {std::pair{"14", 1}, {"15", 1}, {"13", 0}}) {
        W->edParc->setText(cislo);
        W->FindNearestRow();
        EXPECT_EQ(W->Grid->currentRow(), row) << cislo;
    }
    W->Protokol();
    const std::string protokol =
        CodePageToUtf8(TCodePage::Cp1250, ReadTestFile(platform::ChangeFileExt(G->SourceName(), "_KN.TXT")));
    EXPECT_NE(protokol.find("Soubor SPI: " + Path("w.sqlite") + "\r\n"), std::string::npos) << protokol;
    for (const char* line :
         {"Parcelní čísla bez vazby na SPI\r\n", "\r\n1 parcel\r\n \r\nDuplicitní čísla parcel",
          "Parcely SPI bez grafické prezentace\r\n", "\r\n2 parcel"})
        EXPECT_NE(protokol.find(line), std::string::npos) << line << "\n" << protokol;

    // The deleted centroid of 12 frees its number without a reload; restored, it takes it again. The
    // lists and the grid follow once the burst of changes is over, the grid staying at its parcel.
    TAbstractRepos& r = *G->Repos();
    W->Grid->setCurrentCell(1, 0); // 14
    ASSERT_TRUE(r.GotoObj_(r.wSt, El12));
    ASSERT_TRUE(r.DeleteElement(r.wSt));
    EXPECT_EQ(W->Grid->rowCount(), 2) << "not before the burst is over";
    Obnoveni();
    EXPECT_EQ(W->LabVolnych->text(), QString::fromUtf8("Nepoužitá parcelní čísla (3)"));
    EXPECT_EQ(W->Grid->currentRow(), 2) << "still at 14, after the freed 12";
    // Restored and deleted again in one burst: one refresh shows where they end.
    ASSERT_TRUE(r.GotoObj(r.wSt, El12));
    r.UnDeleteElement(r.wSt);
    ASSERT_TRUE(r.GotoObj_(r.wSt, El16));
    ASSERT_TRUE(r.DeleteElement(r.wSt));
    EXPECT_EQ(W->ListBox1->count(), 1) << "not before the burst is over";
    Obnoveni();
    EXPECT_EQ(W->LabVolnych->text(), QString::fromUtf8("Nepoužitá parcelní čísla (2)"));
    EXPECT_EQ(W->Grid->currentRow(), 1) << "still at 14";
    // Deleting the first centroid of 16 moved the second into the list without link.
    EXPECT_EQ(W->ListBox1->count(), 0);
    EXPECT_EQ(Items(*W->ListBox2), bez);

    // With "Jeden klik" a click on a free number asks the main window to insert its centroid; "Zakázáno"
    // ends the insertion.
    std::vector<std::pair<uint32_t, std::any>> main;
    auto& bus = platform::MessageBus();
    const platform::TReceiverId old = bus.MainWindow();
    const platform::TReceiverId rec =
        bus.Register([&](platform::TMessage& m) { main.emplace_back(m.Msg, m.LParam); });
    bus.SetMainWindow(rec);
    // Another drawing under edit takes no number of this one.
    W->KlikGridu(0, 1);
    W->KlikGridu(0, 2);
    MainPomPort().SetwQyd(G.get());
    W->KlikGridu(0, 1);
    W->RgVklad->button(1)->click();
    W->KlikGridu(0, 2);
    W->KlikGridu(0, 1);
    W->RgVklad->button(0)->click();
    bus.processPendingMessages();
    bus.SetMainWindow(old);
    bus.Unregister(rec);
    MainPomPort().SetwQyd(nullptr);
    // The end is sent at once, the insertion posted.
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0].first, 1332u);
    ASSERT_EQ(main[1].first, 1388u);
    const TParCisVFKA v = NParCisToVfkA(std::any_cast<TCentrIndex2>(main[1].second).ccN);
    const int32_t pc = v.PC, ku = v.KU;
    EXPECT_EQ(pc, 13);
    EXPECT_EQ(ku, 693936);

    // The ownership-sheet view of a table without sheets shows the parcels of sheet 0.
    W->PrepniPohled();
    EXPECT_EQ(W->BtnPohled->text(), QString::fromUtf8("Volná čísla"));
    EXPECT_EQ(W->LabVolnych->text(), "LV obsahuje 3 parcel");
    // Its protocol counts only the parcels without a centroid it lists.
    W->Protokol();
    const std::string lv =
        CodePageToUtf8(TCodePage::Cp1250, ReadTestFile(platform::ChangeFileExt(G->SourceName(), "_KN.TXT")));
    const size_t block = lv.find("Parcely SPI bez grafické prezentace");
    ASSERT_NE(block, std::string::npos);
    EXPECT_NE(lv.find("\r\n2 parcel", block), std::string::npos) << lv;
    EXPECT_EQ(lv.find("\r\n3 parcel", block), std::string::npos) << lv;
    W->close();
    EXPECT_TRUE(ReposPorts().ParcelChecks.empty()) << "no live updates after closing";
}

// The building-parcel check: 13 drawn as a building parcel against land kind 2 gives "2", 11 missing "D"; a
// KN centroid's
// former territory is cleared in the drawing without a finding; a new-state centroid is left alone.
TEST_F(TestKN1Window, TheBuildingParcelCheckListsItsFindingsAndClearsFormerTerritories) {
    TAbstractRepos& r = *G->Repos();
    const auto at = [&r](double x) { return r.TrObj->LP_DP({int32_t(x), 60}); };
    const int32_t st = NumberAt(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 13, 1), at(70));
    const int32_t puv = NumberAt(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 14, 2), at(80));
    const int32_t novy = NumberAt(r, MakeNParCis(0x40, 693936, 0, 0, 0, 0, 14, 2), at(90));
    const int32_t chybi = NumberAt(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 11, 2), at(100));
    // A KN centroid of type 122 holds its former territory in an attribute.
    const int32_t puv122 = NumberAt(r, MakeNParCis(0, 654205, 0, 0, 0, 0, 99, 2), at(110), 0, 122,
                                    [](TElemObj& el) { el.AddElAtrI32(atKuPuvod, 693936); });
    for (int32_t n : {puv, novy}) {
        ASSERT_TRUE(r.GotoObj_(r.St, n));
        r.St.ActObj->SetKu_Puvod(654205);
        const TStatBits inPlace(r.FStat, 0x24);
        r.ReWriteElement_1(*r.St.ActObj, false);
    }
    const auto puvodni = [&r](int32_t n) {
        EXPECT_TRUE(r.GotoObj_(r.St, n));
        TCentrIndex2 c;
        r.St.ActObj->ToCentrIndex2(c);
        return c.ccN.KuPuv;
    };
    ASSERT_EQ(puvodni(puv), 654205);
    ASSERT_TRUE(r.GotoObj_(r.St, puv122));
    ASSERT_EQ(r.St.ActObj->GetKu_Puvod(), 693936);
    W->TestCentrKul13(G.get(), false);
    const TSezElemList& list = SezElemList();
    EXPECT_EQ(list.Heading, "Typ el.   Index el.");
    // 16 lies past every parcel of data state 0: not reported.
    ASSERT_EQ(list.ElInds, (std::vector<int32_t>{st, chybi}));
    EXPECT_EQ(list.Lines[0].substr(0, 2), "2 ");
    EXPECT_EQ(list.Lines[1].substr(0, 2), "D ");
    EXPECT_EQ(puvodni(puv), 0);
    EXPECT_EQ(puvodni(novy), 654205) << "new-state centroids are not checked";
    ASSERT_TRUE(r.GotoObj_(r.St, puv122));
    EXPECT_EQ(r.St.ActObj->GetKu_Puvod(), 0) << "cleared in the file";
    EXPECT_EQ(r.PloA, nullptr);
    SezElemList().Clear();
}

// A rewrite that fails (here the drawing file refuses writes) ends the check with its error as a message, shown
// once the wait cursor is gone: the findings are not listed, the status word is put back and no areas are
// left behind.
TEST_F(TestKN1Window, AFailedRewriteEndsTheBuildingParcelCheckWithAMessage) {
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    TAbstractRepos& r = *G->Repos();
    auto* lyx = dynamic_cast<TLyxRepos*>(&r);
    ASSERT_NE(lyx, nullptr);
    NumberAt(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 14, 2), r.TrObj->LP_DP({80, 60}), 0, 116,
             [](TElemObj& el) { el.SetKu_Puvod(654205); });
    NumberAt(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 11, 2), r.TrObj->LP_DP({100, 60})); // would be a "D"
    const auto stat = r.FStat;
    lyx->DatF()->SetReadOnly(true);
    int32_t cekani = -1;
    dialogs.WhileShowing = [&cekani](const std::string&) { cekani = HourGlassCount(); };
    W->TestCentrKul13(G.get(), false);
    EXPECT_EQ(cekani, 0) << "the message shows once the wait cursor is gone";
    EXPECT_EQ(HourGlassCount(), 0);
    lyx->DatF()->SetReadOnly(false);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_FALSE(dialogs.Shown[0].empty());
    EXPECT_TRUE(SezElemList().Lines.empty());
    EXPECT_EQ(r.FStat, stat);
    EXPECT_EQ(r.PloA, nullptr);
    SetShellDialogs(nullptr);
}

// "Doplň jiná KU z MDB" on the start page runs the store's fill-in of other territories from the work
// database (its rules are the store's tests'); the window stays where it was.
TEST_F(TestKN1Window, TheOtherTerritoriesAreFilledInFromTheWorkDatabase) {
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    ASSERT_TRUE(W->Testuj(G.get()));
    ASSERT_NE(G->Repos()->AdoLnk, nullptr) << "the store reaches the work database";
    EXPECT_FALSE(W->BtnDoplnKU->isHidden());
    W->BtnDoplnKU->click();
    EXPECT_TRUE(dialogs.Shown.empty()) << dialogs.Shown.front();
    EXPECT_EQ(W->Ku_List->count(), 2);
    SetShellDialogs(nullptr);
}

// A free number dragged from the grid is the record the centroid tool takes while the drag runs, and only
// then, and only into the drawing under edit; a row with a centroid, the ownership-sheet view or a drawing not
// under edit drags nothing, and the grid then keeps its own moves (the selection follows the mouse).
TEST_F(TestKN1Window, AFreeNumberIsDraggedToTheCentroidTool) {
    ASSERT_TRUE(W->Testuj(G.get()));
    W->Skupiny[1]->setChecked(true);
    W->BtnPokracuj->click();
    ASSERT_EQ(W->Grid->rowCount(), 2);
    bool tazeno = false;
    EXPECT_FALSE(W->Tahni(1, [&](QDrag&) { tazeno = true; })) << "not the drawing under edit";
    EXPECT_FALSE(tazeno);
    MainPomPort().SetwQyd(G.get());
    TCentrIndex2 behem{};
    bool videt = false;
    bool poZmene = true;
    EXPECT_TRUE(W->Tahni(1, [&](QDrag&) { // 14, the drop asking while it runs
        videt = W->TazenyRadek(behem);
        MainPomPort().SetwQyd(nullptr); // another drawing taken under edit meanwhile
        TCentrIndex2 jiny{};
        poZmene = W->TazenyRadek(jiny);
        MainPomPort().SetwQyd(G.get());
    }));
    TCentrIndex2 po{};
    EXPECT_TRUE(videt);
    EXPECT_FALSE(poZmene) << "the number goes into no other drawing";
    EXPECT_EQ(behem.ccN, W->RadekCC(1).ccN);
    EXPECT_EQ(behem.ind, -1);
    EXPECT_FALSE(W->TazenyRadek(po)) << "the drag is over";
    W->BtnPohled->click(); // the ownership-sheet view
    ASSERT_GE(W->Grid->rowCount(), 2);
    EXPECT_FALSE(W->Tahni(0, [&](QDrag&) { tazeno = true; }));
    EXPECT_FALSE(tazeno);
    // A press moved over the grid: with nothing to drag the grid's selection follows it.
    W->Grid->clearSelection();
    QWidget* vp = W->Grid->viewport();
    const QPoint a = W->Grid->visualRect(W->Grid->model()->index(0, 0)).center();
    const QPoint b = W->Grid->visualRect(W->Grid->model()->index(1, 0)).center();
    QMouseEvent stisk(QEvent::MouseButtonPress, a, vp->mapToGlobal(a), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &stisk);
    QMouseEvent pohyb(QEvent::MouseMove, b, vp->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &pohyb);
    QMouseEvent pusteni(QEvent::MouseButtonRelease, b, vp->mapToGlobal(b), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &pusteni);
    EXPECT_TRUE(W->Grid->selectionModel()->isRowSelected(1, {}));
    MainPomPort().SetwQyd(nullptr);
}

// The window keeps its size and place under "TestKn1\" of the settings file.
TEST_F(TestKN1Window, ThePlacementIsKept) {
    const std::string ini = FilesCtx().CachedIniName;
    FilesCtx().CachedIniName = Path("tarvo.ini");
    {
        TFTestKN1 w;
        w.resize(711, 533);
        w.show();
        w.close();
    }
    const std::string text = platform::ReadWholeFile(Path("tarvo.ini"));
    TFTestKN1 znovu;
    FilesCtx().CachedIniName = ini;
    EXPECT_NE(text.find("TestKn1"), std::string::npos) << text;
    EXPECT_EQ(znovu.size(), QSize(711, 533));
}

// "Plochy" on the page "Test": pressed, a click of the drawing's area input inside 12 shows its area;
// the area builder at work releases and disables the button, its end makes it usable again.
TEST_F(TestKN1Window, PlochyMeasuresTheAreaAroundAClick) {
    CreateMainPom();
    TMainPom& pom = MainPom();
    ReposPorts().VybFeat = [](auto&, auto&, auto&) { return true; }; // the boundaries as they are
    ASSERT_TRUE(W->Testuj(G.get()));
    W->Skupiny[1]->setChecked(true);
    W->BtnPokracuj->click();
    W->show();
    EXPECT_EQ(W->TbPlochy->toolTip(), QString::fromUtf8("Měření ploch "));
    QTest::mouseClick(W->TbPlochy, Qt::LeftButton);
    ASSERT_TRUE(W->TbPlochy->isChecked());
    ASSERT_TRUE(pom.HasVnorena_Fn());
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    e.evShift = {platform::ssLeft};
    e.evP = G->Repos()->TrObj->LP_DP({50, 50});
    EXPECT_TRUE(pom.CallVnorena_Fn(e));
    EXPECT_EQ(W->LabArea->text(), "1.0");
    W->SetPlosky(false);
    EXPECT_FALSE(W->TbPlochy->isChecked());
    EXPECT_FALSE(W->TbPlochy->isEnabled());
    EXPECT_TRUE(W->LabArea->text().isEmpty());
    EXPECT_FALSE(pom.HasVnorena_Fn()) << "the input ended with the button";
    W->SetPlosky(true);
    EXPECT_TRUE(W->TbPlochy->isEnabled());
    G->PomPloska.reset();
}

// Without any database neither check runs and the drawing says so in the status line; a drawing linked to
// a dBASE table (kinds 1 and 2) that is not there is told.
TEST_F(TestKN1Window, WithoutADatabaseNothingIsShown) {
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    for (const int32_t typ : {0, 1, 2}) {
        dialogs.Shown.clear();
        G->Repos()->FKnDbTyp = typ;
        G->Repos()->DbParc1R.jmtb = "chybi.dbf";
        EXPECT_FALSE(W->Testuj(G.get())) << typ;
        EXPECT_TRUE(ReposPorts().ParcelChecks.empty()) << typ;
        W->TestCentrKul13(G.get(), true);
        EXPECT_TRUE(SezElemList().Lines.empty()) << typ;
        if (typ == 0) {
            EXPECT_TRUE(dialogs.Shown.empty());
            continue;
        }
        ASSERT_EQ(dialogs.Shown.size(), 2u) << typ;
        EXPECT_EQ(dialogs.Shown[0], dialogs.Shown[1]);
        EXPECT_EQ(dialogs.Shown[0], "Neplatná tabulka parcel: chybi.dbf");
    }
    SetShellDialogs(nullptr);
}

// A drawing linked to a dBASE parcel table: the caption names the table, the territory is the drawing's
// (the table has no territory column), the other territories' button is hidden; the numbers are matched
// as with a work database, and the building-parcel check reads the table too.
TEST_F(TestKN1Window, TheDbaseTableOfTheLinkIsChecked) {
    platform::TDbfWriter w({{"PARSKUP", 'N', 2, 0}, {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0},
                            {"DRUHPOZ", 'N', 2, 0}},
                           0xC8);
    for (const char* pc : {"12", "13", "14"}) {
        w.Append();
        w.SetString(0, "2");
        w.SetString(1, pc);
        w.SetString(2, "0");
        w.SetString(3, "2");
    }
    w.SaveToFile(Path("nyspa007.dbf"));
    TAbstractRepos& r = *G->Repos();
    r.FKnDbTyp = 1;
    r.DbParc1R.jmdb = platform::ExtractFileDir(Path("nyspa007.dbf"));
    r.DbParc1R.jmtb = "nyspa007.dbf";
    const int32_t chybi = NumberAt(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 11, 2), r.TrObj->LP_DP({100, 60}));
    ASSERT_TRUE(W->Testuj(G.get()));
    EXPECT_EQ(W->windowTitle(), "Parcelní čísla  KU=nyspa007.dbf");
    ASSERT_EQ(W->Ku_List->count(), 1);
    EXPECT_EQ(W->Ku_List->item(0)->text(), "693936");
    EXPECT_EQ(W->Ku_List->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(W->BtnDoplnKU->isHidden());
    W->Skupiny[1]->setChecked(true);
    W->BtnPokracuj->click();
    EXPECT_EQ(Items(*W->ListBox2).size(), 2u) << "11 and the first 16 without link";
    EXPECT_EQ(W->ListBox1->count(), 1) << "the second 16";
    EXPECT_EQ(W->Grid->rowCount(), 2) << "13 and 14 have no centroid";
    W->TestCentrKul13(G.get(), false);
    EXPECT_EQ(SezElemList().ElInds, (std::vector<int32_t>{chybi}));
    SezElemList().Clear();
}

} // namespace
} // namespace tarvo::test
