// The project window headless: its captions, a new project, a dropped drawing, the direction box and the save
// when it goes.
#include "landtake/qt/FProjZabor.h"

#include "landtake/project/tests/ZaborVykresy.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // CreateMainPom, ResetShell
#include "store/DWorkObj_Hooks.h"
#include "workdrawing/tests/QydBuilder.h"

#include "foundation/qt/KGrid.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h"
#include "shell/tests/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

#include <cstring>

namespace tarvo::test {
namespace {

// A file dropped on the box as the desktop drops it.
void Drop(QWidget& box, const std::string& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    // Both events go straight to the box, without the desktop's drag loop. sendEvent returns after
    // the handler has run, so data may live on the stack. As the drop is sent whatever became of
    // the entry, dropEvent's own checks are tried too.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &drop);
}

// Gives each test its own folder and scripted dialogs, so no real dialog waits for a user. The
// pointer is taken back in TearDown because Dialogs dies with the fixture.
class FProjZaborTest : public ::testing::Test {
protected:
    void SetUp() override { SetShellDialogs(&Dialogs); }
    void TearDown() override { SetShellDialogs(nullptr); }
    std::string Jm(const std::string& f) const { return Dir.Path + "/" + f; }
    TTestDir Dir;
    TScriptedDialogs Dialogs;
};

TEST_F(FProjZaborTest, ANewProjectShowsTheWindowWithItsCzechCaptions) {
    TFProjZabor w;
    // -2 is the result for a project whose file does not exist yet; its folder is missing too and
    // gets made.
    EXPECT_EQ(w.ProjOpen(Jm("nova/p.PRJZ")), -2);
    EXPECT_TRUE(w.Showing());
    EXPECT_EQ(w.windowTitle().toStdString(), "Projekt zábor");
    EXPECT_EQ(w.Stranky->tabText(0).toStdString(), "Soubory");
    EXPECT_EQ(w.Stranky->tabText(1).toStdString(), "Zábory");
    EXPECT_EQ(w.BtnObjZabory->text().toStdString(), "Vytvoř zábory");
    EXPECT_FALSE(w.BtnObjZabory->isEnabled());
    EXPECT_EQ(w.BtnClose->text().toStdString(), "Uzavřít projekt");
    EXPECT_EQ(w.CbxRSD->text().toStdString(), "Dle směrnice ŘSD");
    EXPECT_EQ(w.LabDotcene->text().toStdString(), "Dotčené parcely nezadány");
    // A new project opens only the parcel box. The take box and the test button are still shut, as
    // no drawing has been chosen.
    EXPECT_TRUE(w.JvFnParcely->isEnabled());
    EXPECT_FALSE(w.JvFnZabory->isEnabled());
    EXPECT_FALSE(w.BtnTestParc->isEnabled());
    EXPECT_FALSE(w.butDuplicity->isEnabled());
    EXPECT_FALSE(w.BtnVystup->isEnabled());
    // Asks the drawing callback directly: column 5 of row 0 is the last heading.
    EXPECT_EQ(w.LstB->OnDrawCell(5, 0).Text.toStdString(), "Bez LV");
    EXPECT_TRUE(platform::DirectoryExists(Jm("nova"))) << "the project folder made";
    // The window as the user sees it: drawn, not only its background.
    const QImage grab = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(grab.isNull());
    // Samples every second pixel in both directions and counts those unlike the top left corner.
    // At 560 by 460 pixels that makes 280 * 230 = 64,400 samples, of which more than 100 must
    // differ.
    int other = 0;
    for (int y = 0; y < grab.height(); y += 2)
        for (int x = 0; x < grab.width(); x += 2)
            other += grab.pixel(x, y) != grab.pixel(0, 0);
    EXPECT_GT(other, 100);
}

TEST_F(FProjZaborTest, ADroppedDrawingIsChosenAsInTheDialogAndAChangedProjectIsSavedWhenTheWindowGoes) {
    // One byte is enough, because the drawing is only chosen here and its test is not run.
    platform::WriteFileAtomic(Jm("zab.QY15"), "x");
    {
        TFProjZabor w;
        w.ProjOpen(Jm("p.PRJZ"));
        // The take box takes files once the parcels passed their test.
        w.Projekt().Box[1].Povolen = true;
        // Carries the flag to the control; without it the box would still be disabled and would
        // ignore the drop.
        w.Obnov();
        Drop(*w.JvFnZabory, Jm("zab.QY15"));
        EXPECT_EQ(w.Projekt().Hdr().HSoubStat & hsZabory, hsZabory);
        EXPECT_EQ(w.JvFnZabory->text().toStdString(), Jm("zab.QY15"));
        EXPECT_TRUE(w.BtnTestZabor->isEnabled());
        EXPECT_EQ(w.BtnTestZabor->text().toStdString(), "Test");
        // The box's dialog cancelled clears the choice.
        Dialogs.OpenNames.push_back(std::nullopt);
        w.JvFnParcelyAfterDialog(*w.JvFnParcely);
        EXPECT_EQ(Dialogs.Shown.back(), "Výkres katastru nemovitosti");
        EXPECT_EQ(w.Projekt().Hdr().HSoubStat & hsParcely, 0u);
        // The changes live in memory only so far. The window is not closed in this block, so the
        // file found after it must come from the destructor.
        EXPECT_FALSE(platform::FileExists(Jm("p.PRJZ")));
    }
    EXPECT_TRUE(platform::FileExists(Jm("p.PRJZ"))) << "saved when the window went";
    // A second window reads the file back, which shows that the chosen name was stored and not
    // just the file created.
    TFProjZabor w;
    w.ProjOpen(Jm("p.PRJZ"));
    EXPECT_EQ(w.JvFnZabory->text().toStdString(), Jm("zab.QY15"));
}

TEST_F(FProjZaborTest, AnotherProjectOpenedInTheWindowSavesTheChangedOneFirst) {
    platform::WriteFileAtomic(Jm("par.QY15"), "x");
    TFProjZabor w;
    w.ProjOpen(Jm("a.PRJZ"));
    // The box starts checked, so one click turns it off; this and the dropped name are what a.PRJZ
    // has to keep.
    w.CbxRSD->click();
    Drop(*w.JvFnParcely, Jm("par.QY15"));
    // Opening b must write a first and then start from defaults: the checkbox on again and the
    // parcel box empty. Reopening a below brings both of its changes back.
    w.ProjOpen(Jm("b.PRJZ"));
    EXPECT_TRUE(platform::FileExists(Jm("a.PRJZ")));
    EXPECT_TRUE(w.CbxRSD->isChecked()) << "a new project's box";
    EXPECT_EQ(w.JvFnParcely->text().toStdString(), "");
    w.ProjOpen(Jm("a.PRJZ"));
    EXPECT_EQ(w.JvFnParcely->text().toStdString(), Jm("par.QY15"));
    EXPECT_FALSE(w.CbxRSD->isChecked());
}

TEST_F(FProjZaborTest, ADirectionThatIsNoNumberIsRefusedAndKeepsTheHeader) {
    TFProjZabor w;
    w.ProjOpen(Jm("p.PRJZ"));
    // setEditText emits the same signal as typing, so ComboBox1Change runs as it would for the
    // user.
    w.ComboBox1->setEditText("sever");
    EXPECT_EQ(Dialogs.Shown.back(), "Směr číslování záborů je chybný");
    // The starting item is 300 grads, that is 3 * pi / 2. The refused text leaves it alone and
    // does not count as a change of the project either.
    EXPECT_DOUBLE_EQ(w.Projekt().Hdr().SmerCisel, 3 * M_PI / 2);
    EXPECT_FALSE(w.Projekt().FModify);
    // The item starting with 100 is a quarter of the circle, pi / 2.
    w.ComboBox1->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(w.Projekt().Hdr().SmerCisel, M_PI / 2);
    EXPECT_TRUE(w.Projekt().FModify) << "saved when the window goes";
}

TEST_F(FProjZaborTest, UzavritProjektSavesTheChangedProjectAndClosesTheWindow) {
    TFProjZabor w;
    w.ProjOpen(Jm("p.PRJZ"));
    w.ComboBox1->setCurrentIndex(1);
    w.BtnClose->click();
    EXPECT_FALSE(w.Showing());
    // The direction stands after the signature, the version and the state bits.
    const std::string bytes = ReadTestFile(Jm("p.PRJZ"));
    // 10 bytes in front of the direction and 8 for the double make 18; a shorter file would make
    // the copy below read past its end.
    ASSERT_GE(bytes.size(), 18u);
    double smer = 0;
    // Copied by bytes, since offset 10 is not aligned for a double.
    std::memcpy(&smer, bytes.data() + 10, sizeof smer);
    EXPECT_DOUBLE_EQ(smer, M_PI / 2);
    // Cleared by the save on closing, so the destructor of w has nothing left to write.
    EXPECT_FALSE(w.Projekt().FModify);
}

// The window over drawings built in code in the program's broker, its buttons pressed as the user presses
// them, with a fake take overlay.
class FProjZaborVytvor : public WorkGdsTest {
protected:
    // The order is needed: the main window owns the broker in which both drawings are built, and
    // the project window comes last because its constructor takes the broker from the main window.
    void SetUp() override {
        WorkGdsTest::SetUp();
        TMainPom& pom = CreateMainPom();
        SetShellDialogs(&Dialogs);
        Root.Dir("proj");
        Par = ParcelyZaboru(*pom.GDB, Path("proj/par.QYD2"), Path("par.bin"));
        pom.SetwQyd(Par.get());
        // Categories 1, 4, 9 and a linked building (8).
        Z = ZaboryVykres(*pom.GDB, Path("proj/zab.QYD2"), Path("zab.bin"),
                         {{1, false}, {5, false}, {3, true}, {2, false}}, {});
        W = std::make_unique<TFProjZabor>();
    }
    // Takes things down in reverse. The project window goes first, as it may still save; the main
    // window lets go of Par before Par is freed; the drawings go before the shell whose broker
    // they were built in.
    void TearDown() override {
        W.reset();
        MainPom().SetwQyd(nullptr);
        Z.reset();
        Par.reset();
        ResetShell();
        WorkGdsTest::TearDown();
    }
    // Reads a cell through the drawing callback, so the text can be checked without painting the
    // grid.
    std::string Bunka(int col, int row) const { return W->LstB->OnDrawCell(col, row).Text.toStdString(); }
    TScriptedDialogs Dialogs;
    TFakeZaborOverlay Fake;
    std::unique_ptr<TGdsPoly> Par, Z;
    std::unique_ptr<TFProjZabor> W;
};

TEST_F(FProjZaborVytvor, VytvorZaboryFillsTheCategoriesAndTheirGrid) {
    // The steps depend on one another: the parcels' test opens the take box for a drop, and the
    // takes' test enables "Vytvoř zábory". The ASSERT lines stop early and print the first message
    // shown, since later steps would fail without them.
    EXPECT_EQ(W->ProjOpen(Path("proj/p.PRJZ")), -2);
    Drop(*W->JvFnParcely, Path("proj/par.QYD2"));
    W->BtnTestParc->click();
    ASSERT_EQ(W->BtnTestParc->text().toStdString(), "OK") << (Dialogs.Shown.empty() ? "" : Dialogs.Shown[0]);
    Drop(*W->JvFnZabory, Path("proj/zab.QYD2"));
    W->BtnTestZabor->click();
    ASSERT_TRUE(W->BtnObjZabory->isEnabled()) << (Dialogs.Shown.empty() ? "" : Dialogs.Shown[0]);
    EXPECT_EQ(W->Stranky->currentIndex(), 0);

    W->BtnObjZabory->click();
    EXPECT_TRUE(Dialogs.Shown.empty()) << Dialogs.Shown[0];
    // Three overlay calls for four grid rows: "stavby" has none, so its values stay zero in the
    // table below.
    EXPECT_EQ(Fake.Volani, (std::vector<std::string>{"1+", "4", "9"}));
    EXPECT_EQ(W->Stranky->currentIndex(), 1) << "the page \"Zábory\"";
    // N, name, count, area, without a number, without a sheet: the slots as the overlay left them.
    const std::vector<std::vector<std::string>> radky = {{"1", "trvaly", "11", "100", "0", "0"},
                                                         {"2", "docasny", "14", "400", "0", "0"},
                                                         {"3", "bremeno0", "19", "900", "0", "0"},
                                                         {"4", "stavby", "0", "0", "0", "0"}};
    // Four categories and the heading. The values let each row be told apart: for category 4 the
    // count is 10 + 4 = 14 and the area 4 * 100 = 400.
    ASSERT_EQ(W->LstB->RowCount(), 5);
    for (int row = 1; row <= 4; ++row)
        for (int col = 0; col < 6; ++col)
            EXPECT_EQ(Bunka(col, row), radky[size_t(row - 1)][size_t(col)]) << row << ", " << col;
    for (const char* f : {"trvaly.QYD2", "docasny.QYD2", "bremeno0.QYD2", "bremeno0.dbf"})
        EXPECT_TRUE(platform::FileExists(Path(std::string("proj/") + f))) << f;
    ASSERT_GE(W->ListBox1->count(), 2);
    EXPECT_TRUE(W->ListBox1->item(W->ListBox1->count() - 1)->text().startsWith("-------------- "));
    // The flag is shared by the program and not held by the window, so it must not stay set after
    // the run.
    EXPECT_FALSE(ReposPorts().beziZpracZaboru);
    EXPECT_FALSE(W->BtnVystup->isEnabled()) << "its run is not part of the window";

    // Pressed again, the categories are made anew from empty slots.
    W->BtnObjZabory->click();
    // Two runs of three calls make 6. Row 2 still counts 14 and not 28, so the second run did not
    // add to the first.
    EXPECT_EQ(Fake.Volani.size(), 6u);
    EXPECT_EQ(Bunka(2, 2), "14");
}

} // namespace
} // namespace tarvo::test
