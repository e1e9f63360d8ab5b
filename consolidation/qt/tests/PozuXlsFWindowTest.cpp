// The documents window opened by the work drawing's launchers over a drawing under edit in the main
// window: the kinds' captions and pages, one register window and a new window per list, the output and
// folder choices, the measured area, the committee grid and what the window keeps in the settings.
#include "consolidation/qt/PozuXlsF.h"

#include "cadastre/register/qt/VybParCisN.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/IniFile.h"
#include "platform/testsupport/TestFiles.h"
#include "platform/xlsx/Xlsx.h"
#include "workdrawing/DWorkGds_Windows.h" // TVybParCisWindow
#include "tools/tests/ToolFixture.h"
#include "workdrawing/DWorkGds.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace tarvo::test {
namespace {

// Fixture for the documents windows. A dialog's answer is queued in Dialogs before the call that
// opens it, and the tests then read back labels, button states and the settings file. The register
// window is looked up through the shell, a list window by comparing the windows before and after
// the command.
class PozuXlsFWindowTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        // The program's templates, and an empty one for each list kind.
        const std::string dir = Root.Dir("prog/TemplateXLS");
        for (const char* name : {"SoupisNemA3.xlsx", "SoupisNemA3_H.xlsx"})
            std::filesystem::copy_file(std::string(TARVO_PROGRAM_DIR "/TemplateXLS/") + name,
                                       dir + "/" + name);
        // No test of this class writes a list's rows out, so a blank workbook under the template's
        // name is enough here.
        for (const char* name : {"SeznamLV", "RejstrikVlast", "Naroky_Zjed", "OmezVlastN", "SrovNeres",
                                 "DotceneN", "Ochrana", "NereseneN", "RejstrikVlastKU"})
            platform::TXlsxBook().Save(dir + "/" + name + ".xlsx");
        Start();
        ShellWindows().Register(TWinClass::TFVybParCis, CreateVybParCis);
        RegisterConsolidationWindows(ShellWindows());
    }
    // Null when no register window is open. List windows don't answer this lookup: one test
    // expects null while two of them are still open.
    TFPozUprXls* Register() { return ShellWindows().Find<TFPozUprXls>(TWinClass::TFPozUprXls); }
    // The documents windows there are, the register's included.
    static std::vector<TFPozUprXls*> Windows() {
        // Qt reports hidden top-level widgets too, so a closed window is counted until its
        // deferred deletion has run.
        std::vector<TFPozUprXls*> all;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* x = dynamic_cast<TFPozUprXls*>(w))
                all.push_back(x);
        return all;
    }
    // The window the list command made.
    TFPozUprXls& List(int32_t typ) {
        // The snapshot has to be taken before the command, because the new window is recognised by
        // its pointer being absent from it. With two lists of the same kind open, nothing else
        // tells them apart.
        const std::vector<TFPozUprXls*> before = Windows();
        Q->SeznamNeceho(typ);
        for (TFPozUprXls* w : Windows())
            if (std::find(before.begin(), before.end(), w) == before.end())
                return *w;
        // Thrown instead of returning null, so a command that opens nothing fails the test here
        // and callers can use the reference unchecked.
        throw std::runtime_error("no new window");
    }
    // Compares pages by object name, so reordering the pages of a stack doesn't disturb the
    // expectations.
    static std::string Page(QStackedWidget* s) { return s->currentWidget()->objectName().toStdString(); }
};

TEST_F(PozuXlsFWindowTest, EachKindShowsItsCaptionPagesAndAddressBox) {
    struct Case {
        int32_t typ; // SeznamNeceho's; 0: SoupisNemovitosti(1)
        const char* caption;
        const char* upper;
        const char* page;
        bool adresy;
    };
    // The register comes first because it has its own command and its own lookup. The lists after
    // it leave their windows open, so the later rows also run with earlier windows present.
    const Case cases[] = {
        {0, "Soupis nemovitostí", "Default", "Default", false},
        {1, "Seznam čísel LV", "Default", "senamlv", false},
        {2, "Rejstřík vlastníků", "Default", "senamlv", true},
        {3, "Naroky LV", "Default", "LvNaroky", false},
        {5, "Srovnávací sestavení neřešených parcel", "Default", "SrovSestNeres", false},
        {8, "Seznam parcel dle LV", "Default", "senamlv", false},
        {11, "Rejstřík vlastníků nedrozděleno dle KU", "Default", "senamlv", true},
        {12, "Řazení protokolů POZEM", "ProtPuH", "ProtPu", false},
    };
    for (const Case& c : cases) {
        if (c.typ == 0)
            Q->SoupisNemovitosti(1);
        TFPozUprXls& w = c.typ == 0 ? *Register() : List(c.typ);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(Page(w.NotebookHor), c.upper) << c.caption;
        EXPECT_EQ(Page(w.Notebook1), c.page) << c.caption;
        // isVisible is true in Qt only when the parents are shown as well, so a box on a page that
        // is not current also counts as hidden.
        EXPECT_EQ(w.ChkBxAdresy->isVisible(), c.adresy) << c.caption;
        // No output has been chosen yet, so the save buttons of the other kinds' pages must be
        // disabled too, not just the one of the page shown.
        for (QPushButton* b : {w.BtnUloz, w.BtnUloz11, w.BtnUloz13, w.BtnUloz15, w.BtnUloz16, w.ButtonPu})
            EXPECT_FALSE(b->isEnabled()) << c.caption << " " << b->objectName().toStdString();
    }
    auto* sel = dynamic_cast<TFVybParCis*>(Q->VybParCis(false));
    ASSERT_NE(sel, nullptr);
    EXPECT_TRUE(sel->isVisible()) << "the register and the lists show the drawing's parcel selection";
    EXPECT_EQ(sel->objectName().toStdString(), "FVybParCis");
}

TEST_F(PozuXlsFWindowTest, OneRegisterWindowAndANewWindowPerListAndNoWindowOfAnUnknownKind) {
    Q->SoupisNemovitosti(1);
    TFPozUprXls* first = Register();
    ASSERT_NE(first, nullptr);
    Q->SoupisNemovitosti(2);
    EXPECT_EQ(Register(), first);
    EXPECT_EQ(first->Xls().FXlsTyp, 1) << "the open register is left as it is";
    TFPozUprXls& a = List(3);
    TFPozUprXls& b = List(3);
    EXPECT_NE(&a, &b);
    // A list's FXlsTyp is the command's number plus ten: SeznamNeceho(3) gives 13. The register
    // keeps its number as passed, 1 above.
    EXPECT_EQ(a.Xls().FXlsTyp, 13);
    EXPECT_EQ(b.Xls().FXlsTyp, 13);
    EXPECT_EQ(Windows().size(), 3u);

    first->close();
    // Qt holds back a deleteLater until control returns to the event loop, so the deletion is
    // forced here. From this point the pointer first must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Drain();
    EXPECT_EQ(Register(), nullptr) << "closing frees the register window";
    try {
        // An unknown kind is refused by an exception. The checks after it make sure that no
        // half-made window stays registered, which would block the next valid call from opening
        // one.
        Q->SoupisNemovitosti(5);
        ADD_FAILURE();
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "FXlsTyp=???");
    }
    Drain();
    EXPECT_EQ(Register(), nullptr);
    Q->SoupisNemovitosti(1);
    EXPECT_NE(Register(), nullptr) << "a register window opens again";
}

TEST_F(PozuXlsFWindowTest, TheBatchAsksForItsFilesAtOnceAndTakesAFolderForItsOutput) {
    // Queued before the window is made, since opening this kind already asks for the input files.
    // The empty answer stands for a cancelled dialog, and the window opens all the same.
    Dialogs.OpenChoices.push_back(std::nullopt);
    TFPozUprXls& w = List(6);
    EXPECT_EQ(Dialogs.Shown.back(), "Seznamy dotčených parcel");
    EXPECT_TRUE(w.JvDirEd->isVisible());
    EXPECT_FALSE(w.SpeedButton1->isVisible());
    Dialogs.Folders.push_back(std::nullopt);
    // The handler is called directly because the button is hidden for this kind. It asks for a
    // folder here, as JvDirEdClick does below.
    w.SpeedButton1Click();
    EXPECT_EQ(w.StXlsName->text().toStdString(), " Nezadán !");
    // isOpen tells the state of the output: -999999 when none is taken, 999998 once a folder is,
    // and 999999 once a list's file is, as the next test shows.
    EXPECT_EQ(w.Xls().isOpen, -999999);
    Dialogs.Folders.push_back(Root.Dir("out"));
    w.JvDirEdClick();
    EXPECT_EQ(w.StXlsName->text().toStdString(), Root.Dir("out"));
    EXPECT_EQ(w.Xls().isOpen, 999998);
    EXPECT_EQ(Dialogs.Shown.back(), "Adresář pro výstupní XLS");
}

TEST_F(PozuXlsFWindowTest, AnExistingListOutputIsDeletedAtTheChoiceOrTold) {
    TFPozUprXls& w = List(1);
    const std::string old = Root.Write("out/old.xlsx", "old");
    Dialogs.SaveNames.push_back(old);
    w.SpeedButton1Click();
    // The old file goes as soon as it is chosen, before anything is saved.
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_EQ(w.Xls().isOpen, 999999);
    EXPECT_EQ(w.StXlsName->text().toStdString(), old);
    EXPECT_EQ(Dialogs.SaveSpecs.back().DefaultExt, "xlsx");

    const std::string kept = Root.Write("out/kept.xlsx", "kept");
    // Keeps the file from being deleted while it is in scope. Where that can't be arranged the
    // rest is skipped, with the first half of the test already checked.
    TUndeletableFile lock(kept);
    if (!lock.Made())
        GTEST_SKIP() << "the file system cannot keep a file from deletion";
    Dialogs.SaveNames.push_back(kept);
    w.SpeedButton1Click();
    EXPECT_EQ(w.StXlsName->text().toStdString(), "Nelze zrušit " + kept);
    EXPECT_EQ(w.Xls().isOpen, -999999);
}

TEST_F(PozuXlsFWindowTest, AMeasuredAreaThatIsNoPositiveNumberLeavesTheCoefficient) {
    TFPozUprXls& w = List(3);
    w.edPlochaMer->setText("150");
    EXPECT_EQ(w.LabKoef->text().toStdString(), "Koef. ploch") << "no registered area yet";
    // Set directly on the object, so the label follows at the next change of the text: 15 / 100
    // gives 0.150000.
    w.Xls().VymeraSPI = 100;
    w.edPlochaMer->setText("15");
    EXPECT_EQ(w.LabKoef->text().toStdString(), "Koef. ploch=0.150000");
    // Zero, text that is no number and an empty box must each keep the last good coefficient, so
    // both the label and KoefPloch stay at 0.15.
    for (const char* text : {"0", "abc", ""}) {
        w.edPlochaMer->setText(text);
        EXPECT_EQ(w.LabKoef->text().toStdString(), "Koef. ploch=0.150000") << text;
        EXPECT_DOUBLE_EQ(w.Xls().KoefPloch, 0.15);
    }
}

TEST_F(PozuXlsFWindowTest, TheCommitteeGridAddsAndDropsMembersAndReturnsWithTheNextWindow) {
    Q->SoupisNemovitosti(1);
    TFPozUprXls* w = Register();
    QTableWidget* g = w->ValEdKomise;
    // With no committee in the settings the grid starts with four rows, the chairman in row 0.
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(g->item(0, 0)->text().toStdString(), "Předseda");
    EXPECT_EQ(g->horizontalHeaderItem(1)->text().toStdString(), "Jméno");
    g->setCurrentCell(0, 1);
    EXPECT_FALSE(w->TBMinus->isEnabled()) << "the chairman stays";
    w->TBPlusClick();
    EXPECT_EQ(g->rowCount(), 5);
    EXPECT_EQ(g->item(4, 0)->text().toStdString(), "Člen");
    EXPECT_EQ(g->currentRow(), 4);
    EXPECT_TRUE(w->TBMinus->isEnabled());
    g->item(4, 1)->setText("Jan Nový");
    // Removing row 1 three times takes the five rows down to two. The chairman stays in row 0 and
    // the member added last, Jan Nový, moves up from row 4 to row 1.
    while (g->rowCount() > 2) {
        g->setCurrentCell(1, 1);
        w->TBMinusClick();
    }
    g->setCurrentCell(1, 1);
    EXPECT_FALSE(w->TBMinus->isEnabled()) << "fewer than three rows";
    // An empty grid gets the chairman back first; the next added row is a member again.
    g->setRowCount(0);
    w->TBPlusClick();
    EXPECT_EQ(g->item(0, 0)->text().toStdString(), "Předseda");
    w->TBPlusClick();
    g->item(1, 1)->setText("Jan Nový");
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Drain();
    // Opened after the window has closed, so that it reads what the window stored. Rows are kept
    // as role=name and numbered from 0, so Item1 is the second row.
    const platform::TMemIniFile ini(IniFileName());
    EXPECT_EQ(ini.ReadString("PUXLS\\", "ValEdKomise.Item1", ""), "Člen=Jan Nový");
    Q->SoupisNemovitosti(1);
    g = Register()->ValEdKomise;
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(1, 1)->text().toStdString(), "Jan Nový");
}

// The register's window goes with its drawing; the next drawing opens one of its own.
TEST_F(PozuXlsFWindowTest, TheRegisterWindowGoesWithItsDrawing) {
    Q->SoupisNemovitosti(1);
    ASSERT_NE(Register(), nullptr);
    // The main window lets go of the drawing before the broker deletes it, and Q is cleared
    // afterwards because it would dangle.
    MainPom().SetwQyd(nullptr);
    Broker().DelGDS(Q, true);
    Q = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Drain();
    EXPECT_EQ(Register(), nullptr);
    // A copy of the first drawing's file under another name, so the second drawing has the same
    // content but is a separate object.
    const std::string second = Root.Write("b.QYD", TTestDir::Read(File));
    Q = static_cast<TGdsPoly*>(Broker().InsertComponent(
        TGdsPoly::CreateObj(&Broker(), second, {}, otEdit, ss_qyd2, true, RecordsCtx().DataLoadPar, true)));
    MainPom().SetwQyd(Q);
    Q->SoupisNemovitosti(1);
    ASSERT_NE(Register(), nullptr);
    EXPECT_EQ(Register()->Xls().FGDS, Q);
    EXPECT_TRUE(Register()->isVisible());
}

// A list window neither takes nor keeps the committee; the settings' count of its rows is not trusted.
TEST_F(PozuXlsFWindowTest, OnlyTheRegistersWindowsKeepTheCommittee) {
    {
        platform::TMemIniFile ini(IniFileName());
        // The count claims two billion rows while two items exist. Reading must stop at the items
        // found, and closing writes the true count, 2, back.
        ini.WriteInteger("PUXLS\\", "ValEdKomise.Count", 2000000000);
        ini.WriteString("PUXLS\\", "ValEdKomise.Item0", "Předseda=Jana Stará");
        ini.WriteString("PUXLS\\", "ValEdKomise.Item1", "Člen=Josef Starý");
        ini.UpdateFile();
    }
    TFPozUprXls& list = List(1);
    Q->SoupisNemovitosti(1);
    TFPozUprXls* w = Register();
    ASSERT_EQ(w->ValEdKomise->rowCount(), 2) << "the rows there are";
    EXPECT_EQ(w->ValEdKomise->item(1, 1)->text().toStdString(), "Josef Starý");
    w->ValEdKomise->item(1, 1)->setText("Josef Nový");
    w->close();
    // The list closes after the register, so a committee written by the list would overwrite the
    // register's and show in the checks below.
    list.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Drain();
    const platform::TMemIniFile ini(IniFileName());
    EXPECT_EQ(ini.ReadString("PUXLS\\", "ValEdKomise.Item1", ""), "Člen=Josef Nový");
    EXPECT_EQ(ini.ReadInteger("PUXLS\\", "ValEdKomise.Count", 0), 2);
}

// "Uložit" of the register waits for an output taken: a cancelled new choice or a workbook that does not open
// leaves it disabled, so an earlier register is never written over by a new one.
TEST_F(PozuXlsFWindowTest, TheRegistersUlozitWaitsForAnOutputTaken) {
    Q->SoupisNemovitosti(1);
    TFPozUprXls& w = *Register();
    THlParCisRec_2 entry{};
    entry.ciV = MakeParCisVfkA(16, 700001, 0, 0, 0, 0, 15, 2);
    entry.ElInd1 = 1;
    THlParCis_N& list = dynamic_cast<TVybParCisWindow*>(Q->VybParCis(false))->FHlParCisN();
    // One entry in the selection, counted again at the end to show that a refused run leaves it
    // alone.
    list.AppendRecord(&entry);
    list.Post();
    platform::TXlsxBook earlier;
    earlier.RenameSheet(1, "N_1");
    const std::string file = Root.Path + "/soupis.xlsx";
    earlier.Save(file);
    // Unlike a list's output, an existing register is opened and kept, so its bytes are compared
    // after the failed choices.
    const std::string bytes = TTestDir::Read(file);
    Dialogs.SaveNames.push_back(file);
    w.SpeedButton1Click();
    w.edNacrt->setText("2");
    EXPECT_TRUE(w.BtnUloz->isEnabled()) << "the opened register";
    Dialogs.SaveNames.push_back(std::nullopt);
    w.SpeedButton1Click();
    EXPECT_FALSE(w.BtnUloz->isEnabled()) << "a cancelled choice takes none";
    const std::string bad = Root.Write("bad.xlsx", "no workbook");
    Dialogs.SaveNames.push_back(bad);
    w.SpeedButton1Click();
    EXPECT_EQ(w.StXlsName->text().toStdString(), "Nelze otevřít " + bad);
    // A changed number makes the window work out the button's state again, and it must stay
    // disabled while no output is taken.
    w.edNacrt->setText("3");
    EXPECT_FALSE(w.BtnUloz->isEnabled()) << "a workbook that does not open takes none";
    EXPECT_EQ(TTestDir::Read(file), bytes);
    EXPECT_EQ(TTestDir::Read(bad), "no workbook");

    // Without a work database the register is refused before the selection is touched.
    const std::string fresh = Root.Path + "/novy.xlsx";
    Dialogs.SaveNames.push_back(fresh);
    w.SpeedButton1Click();
    ASSERT_TRUE(w.BtnUloz->isEnabled());
    // click() does nothing on a disabled button, hence the ASSERT before it: otherwise the refusal
    // would never be reached.
    w.BtnUloz->click();
    EXPECT_EQ(Dialogs.Shown.back(), "Není připojena databáze ISKN");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(std::filesystem::exists(fresh));
}

} // namespace
} // namespace tarvo::test
