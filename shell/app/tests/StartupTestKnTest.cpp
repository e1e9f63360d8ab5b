// "Test parcel" of "&Poznámky" in the running program on the drawing of the outside sample linked to its
// work database: the numbers without a database parcel, the duplicates, the free numbers following a
// centroid deleted and restored, and the protocol's counts.
#include "areas/qt/TestKN1Qt.h"

#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/SIGLIB_CodePage.h" // CodePageToUtf8
#include "foundation/DStream_TxFile.h" // WriteTextLines
#include "platform/Dbf.h"
#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h" // ReadTestFile
#include "shell/DMainPom.h"
#include "shell/ShellWindows.h"
#include "shell/app/tests/StartupFixture.h"
#include "shell/app/tests/StartupSample.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "display/SezElem.h" // SezElemList
#include "shell/UActLst.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <filesystem>
#include <map>

namespace tarvo::test {
namespace {

// The element of the drawing's centroid of the land parcel, -1 when it has none.
int32_t CentroidParcely(TAbstractRepos& r, int32_t ku, int32_t pc) {
    for (int32_t i = 0, n = r.CentrId ? r.CentrId->Count() : 0; i < n; ++i) {
        TCentrIndex2 c;
        if (!r.CentrId->ReadRec(c, i))
            continue;
        const TParCisVFKA v = NParCisToVfkA(c.ccN);
        if (v.KU == ku && v.PC == pc && v.ZDP == 0 && v.SK12 == 2 && v.POD == 0)
            return c.ind;
    }
    return -1;
}

// "Test parcel" of "&Poznámky" chosen; its window, none when it did not open.
TFTestKN1* TestParcel(TMainForm& main) {
    if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
        emit menu->aboutToShow();
    if (QAction* item = main.findChild<QAction*>("mnTestKN"))
        item->trigger();
    return ShellWindows().Find<TFTestKN1>(TWinClass::TFTestKN1);
}

// n of "Nepoužitá parcelní čísla (n)", -1 when the label says something else.
int PocetVolnych(const QLabel& l) {
    const QString t = l.text();
    bool ok = false;
    const int n = t.section('(', 1).section(')', 0, 0).toInt(&ok);
    return ok && t.startsWith(QString::fromUtf8("Nepoužitá parcelní čísla (")) ? n : -1;
}

// The sample's PAR holds 580 parcels of data state 0 (577 of 693936, 3 of 654205) and 38 more of 693936
// whose numbers only an older state has. The drawing holds centroids of these 38 and 8 more marked "+" of
// parcels arising in a change, which PAR holds in no state: the check (reading data state 0) lists the 46
// without a database link. Every parcel of 693936 has its centroid; the 3 of 654205 are the free numbers.
TEST_F(StartupTest, TestParcelOnTheSampleMatchesItsWorkDatabase) {
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    const std::string db = Home.Dir("kn") + "/Export_vse.sqlite";
    std::filesystem::copy_file(ExportVseDb(), db);
    bool opened = false;
    int territories = 0, withoutLink = 0, arising = 0, duplicates = -1, rows = -1, withCentroid = 0,
        free = -1;
    int freeDeleted = -1, freeRestored = -1, rowsDeleted = -1;
    bool freed = false;
    std::string protokol;
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = SampleDrawing(db);
        TFTestKN1* w = TestParcel(main);
        opened = w && w->isVisible();
        if (w) {
            territories = w->Ku_List->count();
            for (int i = 0; i < w->Ku_List->count(); ++i)
                w->Ku_List->item(i)->setCheckState(Qt::Checked);
            w->Skupiny[0]->setChecked(true); // "1 KN stavební"
            w->Skupiny[1]->setChecked(true); // "2 KN pozemkové"
            w->BtnPokracuj->click();
            for (int i = 0; i < w->ListBox2->count(); ++i)
                ++(w->ListBox2->item(i)->text().startsWith('+') ? arising : withoutLink);
            duplicates = w->ListBox1->count();
            rows = int(w->V.Tab.size());
            for (const TTestKnRadek& t : w->V.Tab)
                withCentroid += t.ind != -1;
            free = PocetVolnych(*w->LabVolnych);
            w->Protokol();
            protokol = CodePageToUtf8(TCodePage::Cp1250,
                                      ReadTestFile(platform::ChangeFileExt(g.SourceName(), "_KN.TXT")));
            // The centroid of 1444 deleted frees its number without a reload; restored, it takes it again.
            TAbstractRepos& r = *g.Repos();
            const int32_t el = CentroidParcely(r, 693936, 1444);
            if (el >= 0 && r.GotoObj_(r.wSt, el) && r.DeleteElement(r.wSt)) {
                // The lists and the grid follow once the change is done.
                WaitFor([&] { return PocetVolnych(*w->LabVolnych) != free; }, 5000);
                freeDeleted = PocetVolnych(*w->LabVolnych);
                rowsDeleted = w->Grid->rowCount();
                for (int i = 0; i < w->Grid->rowCount(); ++i)
                    freed = freed || w->Grid->item(i, 3)->text() == "1444";
                if (r.GotoObj(r.wSt, el))
                    r.UnDeleteElement(r.wSt);
                WaitFor([&] { return PocetVolnych(*w->LabVolnych) != freeDeleted; }, 5000);
                freeRestored = PocetVolnych(*w->LabVolnych);
            }
            w->close();
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(opened);
    EXPECT_EQ(territories, 2);
    EXPECT_EQ(withoutLink, 38);
    EXPECT_EQ(arising, 8) << "centroids of parcels arising in a change, which PAR does not hold";
    EXPECT_EQ(duplicates, 0);
    EXPECT_EQ(rows, 580);
    EXPECT_EQ(withCentroid + free, 580);
    EXPECT_EQ(free, 3);
    EXPECT_EQ(freeDeleted, free + 1);
    EXPECT_EQ(rowsDeleted, free + 1);
    EXPECT_TRUE(freed) << "1444 among the free numbers";
    EXPECT_EQ(freeRestored, free);
    for (const char* block :
         {"Parcelní čísla bez vazby na SPI\r\n", "Duplicitní čísla parcel\r\n0 parcel\r\n",
          "Parcely SPI bez grafické prezentace\r\n"})
        EXPECT_NE(protokol.find(block), std::string::npos) << block;
    EXPECT_NE(protokol.find("\r\n46 parcel\r\n \r\nDuplicitní"), std::string::npos);
    EXPECT_NE(protokol.find("\r\n" + std::to_string(free) + " parcel\r\n"), std::string::npos);
}

// The sample's drawing linked instead to a dBASE parcel table of its folder (the link file's kind EN_CUZAK,
// as the program connects it): "Test parcel" names the table, checks the drawing's territory and finds the
// two numbers of the table that the drawing lacks; 1444, which it holds, has its centroid; "Plochy" runs the
// drawing's area input. The building-parcel check reads the table too.
TEST_F(StartupTest, TestParcelOnTheSampleAgainstADbaseTable) {
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    const std::string dir = Home.Dir("kn");
    const std::string db = dir + "/Export_vse.sqlite";
    std::filesystem::copy_file(ExportVseDb(), db);
    platform::TDbfWriter t({{"PARSKUP", 'N', 2, 0}, {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0}}, 0xC8);
    for (const char* pc : {"1444", "99998", "99999"}) {
        t.Append();
        t.SetString(0, "2");
        t.SetString(1, pc);
        t.SetString(2, "0");
    }
    t.SaveToFile(dir + "/Nyspa007.dbf");
    bool opened = false, linked = false, hidden = false, kul13 = false, measuring = false;
    std::string title;
    std::vector<std::string> territories;
    int free = -1, withCentroid = -1;
    const int rc = Run([&](TMainForm& main) {
        // The drawing's header names its territory, as a drawing of one territory does.
        TGdsPoly& g = SampleDrawing(db, [](TGdsPoly& q) { q.Repos()->Hdr0.KATUZE_KOD = 693936; });
        WriteTextLines(platform::ChangeFileExt(g.SourceName(), ".DGX"),
                       {"[START]", "DATABASE=" + dir, "Db_TYP=EN_CUZAK", "KU_PorCis=7", "DGN_Entity=1"});
        g.ReloadDgx();
        g.TestDbf();
        linked = g.Repos()->KnDbTyp() == 1;
        TFTestKN1* w = TestParcel(main);
        opened = w && w->isVisible();
        if (w) {
            title = w->windowTitle().toStdString();
            hidden = w->BtnDoplnKU->isHidden();
            for (int i = 0; i < w->Ku_List->count(); ++i)
                territories.push_back(w->Ku_List->item(i)->text().toStdString());
            w->Skupiny[1]->setChecked(true); // "2 KN pozemkové"
            w->BtnPokracuj->click();
            free = PocetVolnych(*w->LabVolnych);
            withCentroid = int(std::count_if(w->V.Tab.begin(), w->V.Tab.end(),
                                             [](const TTestKnRadek& r) { return r.ind != -1; }));
            // "Plochy" runs the drawing's area input, on the boundaries the feature chooser offers, until it
            // is released.
            QTimer prijmi;
            QObject::connect(&prijmi, &QTimer::timeout, [] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    d->accept();
            });
            prijmi.start(50);
            w->TbPlochy->click();
            prijmi.stop();
            measuring = w->TbPlochy->isChecked() && MainPom().HasVnorena_Fn() && MainPom().FAGds == &g;
            w->TbPlochy->click();
            measuring = measuring && !MainPom().HasVnorena_Fn();
            w->close();
        }
        SezElemList().Clear();
        main.Actions().Fn(TCmd::fnLyxTestCentrKul13)->trigger();
        kul13 = WaitFor([] { return !SezElemList().Heading.empty(); }, 20000);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(linked) << "the drawing's parcels in its dBASE table";
    ASSERT_TRUE(opened);
    EXPECT_EQ(title, "Parcelní čísla  KU=Nyspa007.dbf");
    EXPECT_TRUE(hidden) << "no other territories to fill in from a work database";
    EXPECT_EQ(territories, std::vector<std::string>{"693936"});
    EXPECT_EQ(free, 2);
    EXPECT_EQ(withCentroid, 1) << "1444";
    EXPECT_TRUE(kul13) << "the building-parcel check listed its findings";
    EXPECT_TRUE(measuring);
}

// The building-parcel check, command 243, on the sample: every building-series parcel of data state 0 has
// land kind 13, so no "1" or "2"; a "D" for each of the 38 centroids whose parcel only an older data state
// holds. The sample keeps no former territory: the centroid of 1444 is given one, which the check clears
// in the drawing file.
TEST_F(StartupTest, TheBuildingParcelCheckOnTheSample) {
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    const std::string db = Home.Dir("kn") + "/Export_vse.sqlite";
    std::filesystem::copy_file(ExportVseDb(), db);
    std::map<char, int> codes;
    int32_t el1444 = -1, formerBefore = -1, formerAfter = -1;
    bool ran = false;
    const int rc = Run([&](TMainForm& main) {
        TGdsPoly& g = SampleDrawing(db, [&](TGdsPoly& q) {
            TAbstractRepos& r = *q.Repos();
            r.CreateCentrIdx();
            el1444 = CentroidParcely(r, 693936, 1444);
            if (el1444 >= 0 && r.GotoObj_(r.St, el1444)) {
                r.St.ActObj->SetKu_Puvod(654205);
                const TStatBits inPlace(r.FStat, 0x24);
                r.ReWriteElement_1(*r.St.ActObj, false);
            }
            if (r.GotoObj_(r.St, el1444))
                formerBefore = r.St.ActObj->GetKu_Puvod();
        });
        SezElemList().Clear();
        main.Actions().Fn(TCmd::fnLyxTestCentrKul13)->trigger();
        ran = WaitFor([] { return !SezElemList().Heading.empty(); }, 20000);
        for (const std::string& l : SezElemList().Lines)
            ++codes[l.empty() ? '?' : l[0]];
        // Read back from the record the check rewrote where it stands.
        TAbstractRepos& r = *g.Repos();
        if (r.GotoObj_(r.St, el1444))
            formerAfter = r.St.ActObj->GetKu_Puvod();
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    ASSERT_GE(el1444, 0);
    EXPECT_EQ(formerBefore, 654205);
    EXPECT_TRUE(ran);
    EXPECT_EQ(codes, (std::map<char, int>{{'D', 38}}));
    EXPECT_EQ(formerAfter, 0) << "cleared in the drawing file";
}

} // namespace
} // namespace tarvo::test
