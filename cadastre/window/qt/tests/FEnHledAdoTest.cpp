// The cadastral window headless: the import of a VFK file given at its start, the work database it
// opens afterwards with its areas and parcels, the import commands' dialogs and the drawing request.
#include "cadastre/window/qt/FEnHledAdo.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/db/tests/KnTestDb.h"
#include "cadastre/register/LyxDm.h"
#include "cadastre/vfk/VFKOBJ.h"
#include "foundation/DSysUtil_Files.h"
#include "platform/Messages.h"
#include "pointlists/DGdsSez1.h"
#include "display/DgElem.h"
#include "foundation/qt/DataSetModel.h"
#include "printing/qt/FrRichEd.h"
#include "foundation/qt/tests/QtTestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QSignalBlocker>
#include <QTableView>
#include <QTextEdit>

namespace tarvo::test {
namespace {

// The host of a test: the file dialogs answered from a list, their titles kept.
struct TTestHost {
    // Filled for cancelled dialogs too, so its size tells how many dialogs were opened.
    std::vector<std::string> Titles;
    // Used up from the front, one for each dialog. An empty list or a nullopt entry acts as a
    // cancel.
    std::vector<std::optional<std::string>> Answers;
    // The number and the request of each GDM_OPENVFKDB message; other messages are dropped.
    std::vector<std::pair<int64_t, TOpenVfkDbRequest>> Posted;
    // The callbacks hold this object's address, so the TTestHost has to be declared before the
    // window that uses them. For the same reason Answers may still be filled after the window is
    // built.
    TKnWindowHost Host() {
        TKnWindowHost h;
        h.OpenFile = [this](const TKnFileDialog& d) -> std::optional<std::string> {
            Titles.push_back(d.Title);
            if (Answers.empty())
                return std::nullopt;
            std::optional<std::string> a = Answers.front();
            Answers.erase(Answers.begin());
            return a;
        };
        h.PostMain = [this](uint32_t msg, int64_t w, TOpenVfkDbRequest r) {
            if (msg == GDM_OPENVFKDB)
                Posted.emplace_back(w, std::move(r));
        };
        return h;
    }
};

// Returns the first column of the first row, so it also serves for an ID or a MIN, and gives -1
// when the query has no row. Each call opens its own read-only connection beside the one the
// window may hold.
int64_t Count(const std::string& db, const std::string& sql) {
    platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement s = c.Prepare(sql);
    return s.Step() ? s.ColumnInt64(0) : -1;
}

// Puts its own Ui into the global VFK ports for the length of a scope. Before is initialised ahead
// of the constructor body, so it still reads the former pointer, which the destructor puts back.
struct TKeepPseudonymsScope {
    TKeepPseudonyms Ui;
    IVfkUi* Before = VfkPorts().Ui;
    TKeepPseudonymsScope() { VfkPorts().Ui = &Ui; }
    ~TKeepPseudonymsScope() { VfkPorts().Ui = Before; }
};

// Runs the event loop until the condition holds or 2000 rounds have passed. It gives up silently,
// so the caller has to check the result itself. processEvents returns early when nothing is
// pending, so the rounds are no fixed time.
void WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// One window goes through a whole session, and the steps build on each other: import, opening,
// parcel search, sheet search, change of area. A step moved elsewhere would start from another
// current parcel or tab.
TEST(FEnHledAdo, ImportsTheStartFileAndOpensItsDatabase) {
    TTestDir dir;
    const std::string vfk = UnzipExportVse(dir.Path);
    if (vfk.empty())
        GTEST_SKIP() << "no outside test data";
    // Declared before the window, so the former port comes back only after the window is gone.
    const TKeepPseudonymsScope keep;
    TTestHost host;
    TFEnHledAdo w(host.Host());
    w.ZalozDm1();
    // Nothing here calls the import: showing the window with StartParam set leads to it while
    // WaitFor runs the event loop.
    w.StartParam = vfk;
    w.resize(1000, 640);
    w.show();
    // LastMode is -1 until something is imported, so both conditions together mark the end of the
    // import.
    WaitFor([&] { return w.LastMode() >= 0 && w.BtnOpeN->isVisibleTo(&w); });
    EXPECT_EQ(w.LastMode(), 0);
    ASSERT_TRUE(w.BtnOpeN->isVisibleTo(&w)) << "the import finished";
    ASSERT_GT(w.Stav->count(), 2);
    // The line is searched for in the whole list, as its position among the status lines is not
    // fixed here.
    bool parLine = false;
    for (int i = 0; i < w.Stav->count(); ++i)
        parLine = parLine || w.Stav->item(i)->text().contains("PAR    618");
    EXPECT_TRUE(parLine) << "the import's status lines";

    w.BtnOpeN->click();
    const std::string db = dir.Path + "/Export_vse.sqlite";
    ASSERT_TRUE(w.Dm1()->IsOpened());
    EXPECT_EQ(w.LbxKU->count(), 5);
    EXPECT_EQ(w.LbxKuKod->count(), 5);
    EXPECT_EQ(w.LbxKuKod->currentText(), "693936") << "the area with the most parcel-number labels";
    // The row count is compared with the database and then with the known 615, so a loss of rows
    // in the import itself would show too.
    EXPECT_EQ(w.ParModel->rowCount(), Count(db, "SELECT COUNT(*) FROM PAR WHERE KATUZE_KOD = 693936"));
    EXPECT_EQ(w.ParModel->rowCount(), 615);
    EXPECT_EQ(w.LabCount->text().toLongLong(), Count(db, "SELECT COUNT(*) FROM PAR"));
    EXPECT_EQ(w.CbxSK->count(), 2);
    EXPECT_EQ(w.CbxSK->currentIndex(), 1);

    // The grid shows the area in the parcel order, stands on the first parcel of the chosen parcel group,
    // and is drawn.
    const QImage shot = w.grab().toImage();
    // The grid's place is mapped into window coordinates because the picture is of the whole
    // window.
    const QRect grid(w.SMDBGrid1->mapTo(&w, QPoint(0, 0)), w.SMDBGrid1->size());
    EXPECT_TRUE(w.findChild<QWidget*>("Panel3")->isVisible());
    EXPECT_EQ(w.OvcNotebook1->tabText(0), "Parcely");
    // Eleven titled columns of their widths.
    ASSERT_EQ(w.ParModel->columnCount(), 11);
    EXPECT_EQ(w.ParModel->headerData(0, Qt::Horizontal).toString(), "STAV");
    EXPECT_EQ(w.ParModel->headerData(3, Qt::Horizontal).toString(), QString::fromUtf8("Číslo"));
    EXPECT_EQ(w.ParModel->headerData(10, Qt::Horizontal).toString(), "Budova");
    EXPECT_EQ(w.SMDBGrid1->columnWidth(6), 62);
    const platform::TDataSet& parT = w.Dm1()->QParT;
    EXPECT_EQ(w.ParModel->data(w.ParModel->index(0, 3)).toString(),
              FieldValueText(parT.Value(0, parT.FieldByName("KMENOVE_CISLO_PAR"))));
    // The query spells out the expected parcel order on its own; its first ID must be that of row
    // 0.
    EXPECT_EQ(FieldValueText(parT.Value(0, parT.FieldByName("ID"))).toLongLong(),
              Count(db, "SELECT ID FROM PAR WHERE KATUZE_KOD = 693936 ORDER BY ZDPAZE_KOD, DRUH_CISLOVANI_PAR, "
                        "KMENOVE_CISLO_PAR, PODDELENI_CISLA_PAR, DIL_PARCELY, KATUZE_KOD_PUV, STAV_DAT LIMIT 1"));
    // The item data of CbxSK is an index into MiMaParC. It need not equal the position in the
    // list, so it is read from the item.
    const TMinMaxParCRec& group = w.Dm1()->MiMaParC[size_t(w.CbxSK->currentData().toInt())];
    EXPECT_EQ(w.Dm1()->QParT.Fld("KMENOVE_CISLO_PAR").AsInteger(), group.cmin);
    EXPECT_EQ(w.Dm1()->QParT.Fld("DRUH_CISLOVANI_PAR").AsInteger(), group.sk);
    // RecNo counts from 0 like the view's rows, so the two compare directly.
    EXPECT_EQ(w.SMDBGrid1->currentIndex().row(), w.Dm1()->QParT.RecNo());
    // The margins cut off the header cells and the frame, and every third pixel is enough.
    // Background and grid lines alone give few colours; a third one comes from text.
    const QImage cells = shot.copy(grid.adjusted(30, 30, -4, -4));
    std::set<QRgb> colours;
    for (int y = 0; y < cells.height(); y += 3)
        for (int x = 0; x < cells.width(); x += 3)
            colours.insert(cells.pixel(x, y));
    EXPECT_GT(colours.size(), 2u) << "the grid shows text";

    // The building series: a number beyond it becomes its largest, 37-126, and the index's parcel is current.
    const int ze = w.CbxZE->findText("0");
    ASSERT_GE(ze, 0);
    w.CbxZE->setCurrentIndex(ze);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it to run the window's handler.
    emit w.CbxZE->activated(ze);
    // Finds the list position whose group has sk 1, going through the item data again. It stays -1
    // if there is none, which the assertion below catches.
    int building = -1;
    for (int i = 0; i < w.CbxSK->count(); ++i)
        if (w.Dm1()->MiMaParC[size_t(w.CbxSK->itemData(i).toInt())].sk == 1)
            building = i;
    ASSERT_GE(building, 0);
    w.CbxSK->setCurrentIndex(building);
    emit w.CbxSK->activated(building);
    EXPECT_EQ(w.edParc1->text(), "37");
    w.edParc1->setText("9999");
    // 9999 lies above the group's largest number 126, so the field is rewritten to 126 and that
    // parcel is looked up.
    w.HledejParcelu();
    EXPECT_EQ(w.edParc1->text(), "126");
    // ParcelNumberRow counts rows from 1 and RecNo from 0, hence the added 1.
    EXPECT_EQ(w.Dm1()->QParT.RecNo() + 1, w.Dm1()->ParcelNumberRow(0, 1, 126));
    EXPECT_EQ(w.SMDBGrid1->currentIndex().row(), w.Dm1()->QParT.RecNo());
    EXPECT_TRUE(
        w.SMDBGrid1->viewport()->rect().contains(w.SMDBGrid1->visualRect(w.SMDBGrid1->currentIndex())))
        << "the found parcel's row is in sight";
    EXPECT_TRUE(w.SMDBGrid1->selectionModel()->isRowSelected(w.SMDBGrid1->currentIndex().row()));

    // A sheet number below an existing sheet: the first sheet at or above it.
    const std::string sheets = "SELECT CISLO_TEL FROM TEL WHERE KATUZE_KOD = 693936 AND STAV_DAT < 1";
    // Finds a sheet whose predecessor is missing. With sheets 1, 2 and 5, sheet 2 drops out
    // because 1 exists, and 5 is taken because 4 does not; searching for 4 must then show 5.
    const int64_t sheet = Count(db, "SELECT MIN(CISLO_TEL) FROM (" + sheets + ") WHERE CISLO_TEL > 1 AND "
                                    "CISLO_TEL - 1 NOT IN (" + sheets + ")");
    ASSERT_GT(sheet, 1);
    w.OvcNotebook1->setCurrentIndex(1);
    w.edLV->setText(QString::number(sheet - 1));
    w.NajedlV->click();
    EXPECT_TRUE(w.FrEd->Editor->toPlainText().contains(QString("List vlastnictví: %1\n").arg(sheet)));
    // Back to the parcel tab before the area is changed.
    w.OvcNotebook1->setCurrentIndex(0);

    // Opening the database may already have counted changes, so only the difference is tested.
    const int changes = w.AreaChanges();
    const int i = w.LbxKuKod->findText("654205");
    ASSERT_GE(i, 0);
    w.LbxKuKod->setCurrentIndex(i);
    emit w.LbxKuKod->activated(i);
    EXPECT_EQ(w.LbxKU->currentText(), QString::fromUtf8("Záhoří u Chrobol"));
    // Choosing a code also moves the list of names. If that move ran the area change again, the
    // difference would be 2.
    EXPECT_EQ(w.AreaChanges(), changes + 1) << "the area change runs once";
    EXPECT_EQ(w.ParModel->rowCount(), 3);
}

// The content is the same in all three cases, so only the name can decide: the endings _IMPU and
// _VFK give mode 1, while ZPMZ12 without an ending gives 0.
TEST(FEnHledAdo, TheStartFileNameTellsTheMode) {
    TTestDir dir;
    const std::pair<const char*, int32_t> cases[] = {{"x_IMPU.VFK", 1}, {"ZPMZ12_VFK.VFK", 1}, {"ZPMZ12.VFK", 0}};
    for (const auto& [name, mode] : cases) {
        // A minimal VFK: &B declares the columns of PAR, &D carries its single row and &K ends the
        // file.
        const std::string file = dir.Write(name, VfkHeader() + "&BPAR;ID N30;KATUZE_KOD N6\r\n&DPAR;1;600001\r\n&K\r\n");
        TTestHost host;
        TFEnHledAdo w(host.Host());
        w.ZalozDm1();
        w.StartParam = file;
        // Called directly, so the window need not be shown and no waiting is needed before
        // LastMode is read.
        w.ImportStartParam();
        EXPECT_EQ(w.LastMode(), mode) << name;
    }
}

// Answers is empty, so the first dialog is cancelled. A second dialog, for the file itself, would
// leave a second title.
TEST(FEnHledAdo, CancellingTheDatabaseOfASupplementAsksForNoFile) {
    TTestHost host;
    TFEnHledAdo w(host.Host());
    w.ZalozDm1();
    w.FnImportAddVfk->trigger();
    ASSERT_EQ(host.Titles.size(), 1u);
    EXPECT_EQ(host.Titles[0], "Datbaze KN k doplnění");
    EXPECT_EQ(w.LastMode(), -1) << "nothing imported";
}

// The two commands differ in the sign of the area code: fnExportQyd_1 posts 712345 and fnExportQYD
// posts -712345, both as the message number and as Ku in the request.
TEST(FEnHledAdo, DrawingCommandsAskTheMainWindowWithTheArea) {
    const TBuiltDb db(std::string(KnKatuze) + KnPar +
                      "INSERT INTO KATUZE (KOD, NAZEV) VALUES (712345, 'Bor');"
                      "INSERT INTO PAR (ID, KATUZE_KOD, DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR) VALUES (1, 712345, 2, 5);");
    for (const bool all : {false, true}) {
        // A new host for each pass, so Posted holds just the request of this pass.
        TTestHost host;
        TFEnHledAdo w(host.Host());
        w.ZalozDm1();
        host.Answers = {db.File};
        w.fnOpenMDB->trigger();
        ASSERT_EQ(w.LbxKuKod->currentText(), "712345");
        EXPECT_EQ(w.ParModel->rowCount(), 1);
        // With a single series the list stands on index 0, unlike the sample export, where two
        // series leave it on index 1.
        EXPECT_EQ(w.CbxSK->currentIndex(), 0) << "one series";
        ASSERT_TRUE(w.fnExportQyd_1->isEnabled());
        (all ? w.fnExportQYD : w.fnExportQyd_1)->trigger();
        ASSERT_EQ(host.Posted.size(), 1u);
        EXPECT_EQ(host.Posted[0].first, all ? -712345 : 712345);
        EXPECT_EQ(host.Posted[0].second.Ku, all ? -712345 : 712345);
        EXPECT_EQ(host.Posted[0].second.Database, db.File);
    }
}

// The database has only the KATUZE table. Opening it still succeeds: the count label carries a
// message instead of a number, and the parcel tab is hidden.
TEST(FEnHledAdo, WithoutAParcelTableTheCountSaysSo) {
    const TBuiltDb db(std::string(KnKatuze) + "INSERT INTO KATUZE (KOD, NAZEV) VALUES (712345, 'Bor');");
    TTestHost host;
    TFEnHledAdo w(host.Host());
    w.ZalozDm1();
    w.OpenDatabase(db.File);
    EXPECT_EQ(w.LabCount->text(), "Tabulka parcel nenalezena");
    EXPECT_FALSE(w.OvcNotebook1->isTabVisible(0));
}

// The user's data folder of a test.
struct TDataFolder {
    TTestDir Dir;
    // Both are initialised before the constructor body redirects the folders, so they hold the
    // former values.
    std::string Before = FilesCtx().DataDir, TempBefore = FilesCtx().TempDir;
    TDataFolder() {
        FilesCtx().DataDir = Dir.Path + "/";
        FilesCtx().TempDir = Dir.Dir("tmp") + "/";
    }
    // The body runs before the members are destroyed, so the global paths leave Dir while it still
    // exists.
    ~TDataFolder() {
        FilesCtx().DataDir = Before;
        FilesCtx().TempDir = TempBefore;
    }
};

TEST(FEnHledAdo, ImportTYPPPDWritesTheElementTypesInCodeOrder) {
    const std::string& db = ExportVseDb();
    if (db.empty())
        GTEST_SKIP() << "no outside test data";
    // Declared before the window, so the redirected folders last for the window's whole life.
    const TDataFolder data;
    TTestHost host;
    TFEnHledAdo w(host.Host());
    w.ZalozDm1();
    host.Answers = {db};
    w.TBImpTYPPPD->trigger();
    ASSERT_EQ(host.Titles, std::vector<std::string>{"Import obsahu číselníku TYPPPD"});
    // The written file is read back with the program's own reader, then compared with the table it
    // came from.
    TTYPPPDMem file;
    file.LoadFromFile(data.Dir.Path + "/Vfk/VfkTYPPPD.bin");
    ASSERT_EQ(file.Count(), 254);
    // Starting at -1 lets a first code of 0 pass. The comparison in the loop is strict, so a
    // repeated code fails as well as a wrong order.
    int32_t last = -1, invalid = 0, drawn = 0;
    for (int32_t i = 0; i < file.Count(); ++i) {
        TVfkTYPPPDrecN r;
        file.ReadRec(&r, i);
        EXPECT_LT(last, r.kod);
        last = r.kod;
        invalid += !r.Platny;
        drawn += r.Polohopis;
    }
    // A type counts as invalid as soon as it has an end date, whatever the date is.
    EXPECT_EQ(invalid, Count(db, "SELECT COUNT(*) FROM TYPPPD WHERE PLATNOST_DO IS NOT NULL"));
    // UPPER makes the expected count take 'a' and 'A' alike.
    EXPECT_EQ(drawn, Count(db, "SELECT COUNT(*) FROM TYPPPD WHERE UPPER(POLOHOPIS) = 'A'"));
    EXPECT_GT(drawn, 0);
    EXPECT_FALSE(w.Dm1()->IsOpened()) << "the connection is closed afterwards";
}

// The chosen database lacks TYPPPD. The command must report it once with one beep and leave no
// file in the data folder.
TEST(FEnHledAdo, ImportTYPPPDWithoutTheTableWritesNothing) {
    const TDataFolder data;
    const TBuiltDb db(std::string(KnKatuze) + "INSERT INTO KATUZE (KOD, NAZEV) VALUES (712345, 'Bor');");
    TTestHost host;
    std::vector<std::string> shown;
    int beeps = 0;
    // Message and Beep are added to the copy before it moves into the window; the dialogs still go
    // through the TTestHost.
    TKnWindowHost h = host.Host();
    h.Message = [&](const std::string& m) { shown.push_back(m); };
    h.Beep = [&] { ++beeps; };
    TFEnHledAdo w(std::move(h));
    w.ZalozDm1();
    host.Answers = {db.File};
    w.TBImpTYPPPD->trigger();
    // The message breaks its line with a lone \r.
    EXPECT_EQ(shown, std::vector<std::string>{"Databáze " + db.File + "\rneobsahuje tabulku TYPPPD !"});
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(std::filesystem::exists(data.Dir.Path + "/Vfk/VfkTYPPPD.bin"));
}

TEST(FEnHledAdo, ImportOfTheStructureWritesTheStructureFile) {
    TTestDir dir;
    const std::string vfk = UnzipExportVse(dir.Path);
    if (vfk.empty())
        GTEST_SKIP() << "no outside test data";
    const TDataFolder data;
    TTestHost host;
    TFEnHledAdo w(host.Host());
    w.ZalozDm1();
    host.Answers = {vfk};
    w.TBImpStructVfk->trigger();
    ASSERT_EQ(host.Titles, std::vector<std::string>{"Import struktury NVF"});
    // The content is checked only by reading it back: the test passes if ReadVfkStruct accepts the
    // file without an exception.
    EXPECT_NO_THROW(ReadVfkStruct(data.Dir.Path + "/Vfk/VfkStruct6.bin"));
}

TEST(FEnHledAdo, TheFenceSetsTheWindowFilterWhileShown) {
    TTestHost host;
    TFEnHledAdo w(host.Host());
    w.ZalozDm1();
    // Sent to the hidden window with another rectangle than the later one. If it were taken over
    // after all, X2 would be 10 and not 3.
    platform::MessageBus().SendToAllForms(GDM_FENCESET, 1, TDRect{0, 0, 10, 10});
    EXPECT_EQ(w.Filter.OknoTyp, 0) << "ignored while hidden";
    w.show();
    platform::MessageBus().SendToAllForms(GDM_FENCESET, 1, TDRect{1, 2, 3, 4});
    EXPECT_EQ(w.Filter.OknoTyp, 1);
    // The unary plus gives the check a plain value instead of a reference to the field.
    EXPECT_EQ(+w.Filter.Lim.X2, 3.0);
    // isEnabledTo the parent tells the state of the box itself, even if something above the parent
    // is disabled.
    EXPECT_TRUE(w.ChBxOkno->isEnabledTo(w.ChBxOkno->parentWidget()));
    // A null element means that no fence is left. The cast gives the payload its pointer type,
    // which a bare nullptr would not have.
    platform::MessageBus().SendToAllForms(GDM_FENCECHANGED, 0, static_cast<TGdsComplexElem*>(nullptr));
    EXPECT_EQ(w.Filter.OknoTyp, 0);
    EXPECT_FALSE(w.ChBxOkno->isEnabledTo(w.ChBxOkno->parentWidget())) << "the fence removed switches the window filter off";
}

// The window outlives changes of the main drawing: each showing asks again.
TEST(FEnHledAdo, TheControlImportFollowsTheMainDrawingAtEachShowing) {
    const TDataFolder data; // hiding keeps the placement in the settings file of the test
    // exchange sets the test's file and returns the former name in one step, for restoring at the
    // end.
    const std::string ini = std::exchange(FilesCtx().CachedIniName, data.Dir.Path + "/tarvo.ini");
    {
        TTestHost host;
        // Captured by reference, so changing it in the loop changes what the window hears at its
        // next question.
        bool workDrawing = false;
        TKnWindowHost h = host.Host();
        h.JeQYDMain = [&] { return workDrawing; };
        TFEnHledAdo w(std::move(h));
        w.ZalozDm1();
        // The last false matters: it shows that the command is hidden again and not merely
        // switched on once.
        for (bool main : {false, true, false}) {
            workDrawing = main;
            w.show();
            EXPECT_EQ(w.fnReimportVfk->isVisible(), main);
            w.hide();
        }
    }
    FilesCtx().CachedIniName = ini;
}

// Here the window gets its drawing list and data module from outside, through SetOwn and SetDm1,
// in place of ZalozDm1. The code lists stay on offer, while the imports and both drawing menus do
// not.
TEST(FEnHledAdo, BoundToAnotherDrawingTheDrawingOperationsStayOff) {
    const TDataFolder data;
    TTestDir dir;
    std::string lokali = "Bor";
    uint8_t orez = 0;
    TGdsSez0 list(dir.Path + "/none.xyz", 0, lokali, orez, 0);
    TTestHost host;
    TFEnHledAdo w(host.Host());
    TDmKnAdo dm;
    w.SetOwn(&list);
    w.SetDm1(&dm);
    EXPECT_TRUE(w.NeniQYD());
    w.show();
    EXPECT_FALSE(w.VyberVeQYD->isEnabled());
    EXPECT_FALSE(w.PopisyQYD->isEnabled());
    EXPECT_TRUE(w.CiselnikyVfk->menuAction()->isVisible());
    EXPECT_FALSE(w.DatabazeKN1->menuAction()->isVisible()) << "a bound window offers no imports";
    // The title ends with the file name of the bound drawing and a closing bracket.
    EXPECT_TRUE(w.windowTitle().endsWith("none.xyz]")) << w.windowTitle().toStdString();
}

TEST(FEnHledAdo, TheLandKindFilterListsTheCodeList) {
    const std::string& db = ExportVseDb();
    if (db.empty())
        GTEST_SKIP() << "no outside test data";
    TTestHost host;
    TFEnHledAdo w(host.Host());
    w.ZalozDm1();
    w.OpenDatabase(db);
    const QList<QAction*> items = w.Filtr->actions();
    // Two fixed entries come before the code list, so the item at index 2 belongs to its first
    // row.
    ASSERT_EQ(items.size(), 2 + Count(db, "SELECT COUNT(*) FROM DRUPOZ"));
    EXPECT_EQ(items[0]->text(), QString::fromUtf8("Žádný filtr"));
    EXPECT_EQ(items[1]->text(), QString::fromUtf8("Nestavební"));
    platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadOnly);
    // There is no ORDER BY: the menu is expected to follow the order in which the table yields its
    // rows.
    platform::TDbStatement s = c.Prepare("SELECT KOD, NAZEV FROM DRUPOZ");
    ASSERT_TRUE(s.Step());
    // The code is left-aligned to two places, so 2 gives "2", two spaces and the name, while 10
    // gives "10", one space and the name. asprintf reads %s as UTF-8, hence toUtf8.
    EXPECT_EQ(items[2]->text(), QString::asprintf("%-2d %s", int(s.ColumnInt64(0)),
                                                  QString::fromStdString(s.ColumnText(1)).trimmed().toUtf8().constData()));
    items[2]->trigger();
    // The statement still stands on its first row, so the filter is compared with the same code.
    EXPECT_EQ(w.stFiltr, s.ColumnInt64(0));
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_FALSE(items[0]->isChecked()) << "one group";
}

// After an import the drawing is asked for at once: by the program's request, or by Ctrl+K in the
// status list for the current area.
TEST(FEnHledAdo, TheDrawingFollowsTheImportWhenAsked) {
    TTestDir dir;
    const std::string vfk = UnzipExportVse(dir.Path);
    if (vfk.empty())
        GTEST_SKIP() << "no outside test data";
    const TKeepPseudonymsScope keep;
    for (const bool request : {true, false}) {
        TTestHost host;
        TKnWindowHost h = host.Host();
        int asked = 0;
        // Answers true once, and only in the pass with a request. Without one the && stops early
        // and asked stays 0.
        h.TakeAutoExpoVFKtoQYD = [&] { return request && ++asked == 1; };
        TFEnHledAdo w(std::move(h));
        w.ZalozDm1();
        w.StartParam = vfk;
        w.ImportStartParam();
        // The shortcut's signal is emitted directly, so the test needs neither keyboard focus nor
        // a shown window. It can follow at once because the import is done when ImportStartParam
        // returns.
        if (!request)
            emit w.Stav->findChild<QShortcut*>("CtrlK")->activated();
        ASSERT_EQ(host.Posted.size(), 1u) << request;
        // The program's request gives the negative area code, Ctrl+K the positive one.
        EXPECT_EQ(host.Posted[0].first, request ? -693936 : 693936);
        EXPECT_EQ(host.Posted[0].second.Database, dir.Path + "/Export_vse.sqlite");
    }
}

// Shown again, the window keeps the parcel it stood on, though the area lists' change has read the
// parcel query of the area anew (it was closed meanwhile) and stands on its first parcel.
TEST(FEnHledAdo, ShownAgainTheWindowKeepsItsParcel) {
    const std::string& db = ExportVseDb();
    if (db.empty())
        GTEST_SKIP() << "no outside test data";
    // Hiding keeps the placement in the settings file of the test.
    const TDataFolder data;
    const std::string ini = std::exchange(FilesCtx().CachedIniName, data.Dir.Path + "/tarvo.ini");
    // The data module follows the parcel query with its table once a main window is there.
    platform::TMessageBus& bus = platform::MessageBus();
    // An empty handler is enough: the bus only needs a registered receiver to name as main window.
    const platform::TReceiverId main = bus.Register([](platform::TMessage&) {});
    bus.SetMainWindow(main);
    {
        TTestHost host;
        TFEnHledAdo w(host.Host());
        w.ZalozDm1();
        w.OpenDatabase(db);
        TDmKnAdo& dm = *w.Dm1();
        // Neither row is 0, so standing on the first parcel cannot pass by chance. The second
        // round starts from a window already shown and hidden.
        for (const int row : {7, 12}) {
            dm.QParT.MoveTo(row);
            const int64_t id = dm.QParT.Fld("ID").AsLargeInt();
            // Closing the query makes the next showing read it again, which puts it on its first
            // parcel.
            dm.QParT.Close();
            w.show();
            // The row may be restored only while events run. If it never is, WaitFor gives up and
            // the checks below fail.
            WaitFor([&] { return w.ParModel->CurrentRow() == row; });
            EXPECT_EQ(dm.QParT.RecNo(), row);
            // The ID shows that it is the same parcel and not just the same row number in a query
            // read differently.
            EXPECT_EQ(dm.QParT.Fld("ID").AsLargeInt(), id);
            EXPECT_EQ(w.SMDBGrid1->currentIndex().row(), row);
            EXPECT_EQ(w.LbxKuKod->currentText(), "693936");
            w.hide();
        }
    }
    // The main window is taken off the bus before its receiver is unregistered, and after the
    // block above has destroyed the window under test.
    bus.SetMainWindow(0);
    bus.Unregister(main);
    FilesCtx().CachedIniName = ini;
}

// Tab 0 over a built database: rows of context 1 cream and of 3 money green, a number beyond the group
// clamped and found, and the neighbours of the parcel saved.
TEST(FEnHledAdo, TheParcelTabColoursRowsFindsNumbersAndSavesNeighbours) {
    // Parcel 1 is 5 in context 1, parcel 2 is 7/2 in context 3, parcel 3 is 9 in context 2. The HP
    // rows name parcel 1 on either side and its neighbour 2 twice.
    const TBuiltDb db(std::string(KnKatuze) + KnPar +
                      "CREATE TABLE HP (ID BIGINT, STAV_DAT SMALLINT, PAR_ID_1 BIGINT, PAR_ID_2 BIGINT);"
                      "INSERT INTO KATUZE (KOD, NAZEV) VALUES (712345, 'Bor');"
                      "INSERT INTO PAR (ID, STAV_DAT, PRIZNAK_KONTEXTU, KATUZE_KOD, DRUH_CISLOVANI_PAR, "
                      "KMENOVE_CISLO_PAR, PODDELENI_CISLA_PAR) VALUES (1, 0, 1, 712345, 2, 5, NULL), "
                      "(2, 0, 3, 712345, 2, 7, 2), (3, 0, 2, 712345, 2, 9, NULL);"
                      "INSERT INTO HP VALUES (10, 0, 1, 2), (11, 0, 3, 1), (12, 0, 2, 1);");
    TTestHost host;
    TFEnHledAdo w(host.Host());
    w.ZalozDm1();
    w.resize(900, 600);
    w.show();
    QApplication::processEvents();
    w.OpenDatabase(db.File); // the group's choice runs while the number field shows
    QApplication::processEvents();
    ASSERT_EQ(w.ParModel->rowCount(), 3);
    {
        // With the signals blocked, clearing the selection does not reach the window's handlers,
        // so the current parcel stays as it was.
        const QSignalBlocker quiet(w.SMDBGrid1->selectionModel());
        w.SMDBGrid1->selectionModel()->clear(); // the current row shows the highlight
    }
    const QImage grid = w.SMDBGrid1->viewport()->grab().toImage();
    // One pixel near the cell's right edge at mid height stands for the whole row. visualRect is
    // in viewport coordinates, which fit a picture of the viewport.
    const auto rowColour = [&](int row) {
        const QRect r = w.SMDBGrid1->visualRect(w.ParModel->index(row, 0));
        return grid.pixelColor(r.right() - 2, r.center().y());
    };
    EXPECT_EQ(rowColour(0), QColor(255, 251, 240)) << "context 1";
    EXPECT_EQ(rowColour(1), QColor(192, 220, 192)) << "context 3";
    // Context 2 must have neither of the two colours; which one it has instead is left open.
    EXPECT_NE(rowColour(2), QColor(255, 251, 240));
    EXPECT_NE(rowColour(2), QColor(192, 220, 192));

    EXPECT_EQ(w.edParc1->text(), "5") << "the group's smallest number";
    w.edParc1->setText("99");
    w.HledejParcelu();
    EXPECT_EQ(w.edParc1->text(), "9") << "clamped to the largest";
    EXPECT_EQ(w.Dm1()->QParT.Fld("ID").AsLargeInt(), 3);

    // Back to parcel 1, since the neighbours listed are those of the current parcel.
    w.edParc1->setText("5");
    w.HledejParcelu();
    w.CBxSousedi->setChecked(true);
    // Parcel 2 is named second in row 10 and first in row 12, parcel 3 first in row 11. Both
    // columns have to be read, and the repeated 2 dropped.
    ASSERT_EQ(w.ListSousedi->count(), 2) << "2 and 3, each once";
    // Series 2, number 7, subdivision 2. The next parcel has no subdivision, and blanks fill its
    // place.
    EXPECT_EQ(w.ListSousedi->item(0)->text().toStdString(), "2 7/2");
    EXPECT_EQ(w.ListSousedi->item(1)->text().toStdString(), "2 9     ");
    TTestDir dir;
    std::string proposed;
    // Stands in for the save dialog: it keeps the proposed name and answers with a path in the
    // test folder.
    w.SaveCsv = [&](const std::string& name) -> std::optional<std::string> {
        proposed = name;
        return dir.Path + "/" + name;
    };
    w.BtnUlozSousedy->click();
    // Series 2, number 5, and 0 for the missing subdivision.
    EXPECT_EQ(proposed, "2_5_0.csv");
    // Opened as binary, so that the \r\n line ends are compared as written.
    std::ifstream in(dir.Path + "/2_5_0.csv", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "2;7;2;0\r\n2;9;0;0\r\n");
}

} // namespace
} // namespace tarvo::test
