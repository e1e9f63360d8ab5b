/*
 * Runs the three windows that give links to a drawing's parcel numbers or export them, against a
 * small drawing with the single text "25/3" on level 18. The tests set fields and click as a user
 * would, then read the error label, the state of the OK button and at last the files written. File
 * and message dialogs are answered by the scripted ones, and the blocking wait of the opener is
 * replaced by a function that plays the user.
 */
#include "dgn/tools/qt/EnMsl1.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/source/DgnGds.h"
#include "dgn/tools/qt/DgnPcFr.h"
#include "dgn/tools/qt/ExParCis.h"
#include "dgn/tools/qt/RadniMsl.h"
#include "platform/Path.h"
#include "display/DGBroker.h"
#include "display/DgData.h"
#include "display/tests/TestShell.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPointer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::test {
namespace {

// Each test gets its own directory, folder provider, broker and drawing. Kod and Stat outlive the
// windows that are given them, as they are members of the fixture.
class EnMsl1Window : public ::testing::Test {
protected:
    EnMsl1Window() {
        platform::MessageBus().Reset();
        ResetDLibType();
        InitDrawingPalette();
        DGBrokerStartup();
        BindDgnSourceHooks();
        SetShellDialogs(&Dialogs);
        auto folders = std::make_unique<TTestFolderProvider>();
        // The provider is filled before InitFolders takes it over, since the pointer is empty
        // after the move. Both folders lie under Root, so each test has its own.
        folders->Temp = Root.Dir("tmp");
        folders->Env["LOCWS"] = Root.Dir("ws");
        InitFolders(std::move(folders));
        Broker = std::make_unique<TGDBroker>();
        Main = std::make_unique<TTestMainWindow>(*Broker);
        In = Root.Write("map/in.dgn", DgnSeed2D());
        {
            // The block closes the drawing before the source opens it; it is held with exclusive
            // sharing while the text is added.
            TDgnObj d(In, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
            d.OutText(0, 18, 0, 0, 0, 0, 1, 0, false, 1, 1, 0, {10, 10}, "25/3", false);
        }
        Src = TGdsDgn::CreateObj(Broker.get(), In, 34, 0);
    }
    // The source goes before the main window and the broker it was created with, and the global
    // hooks are released last, before the members they use are destroyed.
    ~EnMsl1Window() override {
        Src.reset();
        Main.reset();
        Broker.reset();
        ResetFolders();
        SetShellDialogs(nullptr);
        platform::MessageBus().Reset();
    }
    // Gives a window ready for use without showing it. The stored settings are read first and
    // Prepare runs on them afterwards.
    std::unique_ptr<TFEnMsl1> Window() {
        auto w = std::make_unique<TFEnMsl1>(*Src, Kod, Stat, nullptr);
        w->RestoreSettings();
        w->Prepare();
        return w;
    }

    TTestDir Root;
    TScriptedDialogs Dialogs;
    std::string In;
    std::unique_ptr<TGDBroker> Broker;
    std::unique_ptr<TTestMainWindow> Main;
    std::unique_ptr<TGdsDgn> Src;
    int32_t Kod = 0, Stat = 0;
};

TEST_F(EnMsl1Window, ValidationProposalsAndTheAreaCode) {
    auto w = Window();
    EXPECT_EQ(w->windowTitle().toStdString(), "Vytvoření linků pro KN");
    EXPECT_EQ(w->LabVstup->text().toStdString(), In);
    EXPECT_EQ(w->ComboBox1->currentText().toStdString(), "XBASE");
    EXPECT_EQ(w->ComboBox1->itemText(3).toStdString(), "INGRES ");
    EXPECT_EQ(w->cbxMer->currentText().toStdString(), "1 : 1000");
    EXPECT_TRUE(w->RbFunkce[1]->isChecked()) << "the default function";
    EXPECT_TRUE(w->FrDgnPc1->Col[2].Box->isChecked());
    EXPECT_EQ(w->FrDgnPc1->Col[1].Lvl->text().toStdString(), "19");
    EXPECT_FALSE(w->BtnKatuze->isEnabled()) << "no area database";

    // Function 0 turns to the page of texts by itself and locks the other tab. Going back to page
    // 0 brings up the message about the missing file names.
    w->RbFunkce[0]->click();
    EXPECT_EQ(w->NtbTypDB->currentIndex(), 1);
    EXPECT_FALSE(w->PageControl->isTabEnabled(1)) << "the texts' page cannot be left";
    w->NtbTypDB->setCurrentIndex(0);
    EXPECT_EQ(w->Errkec->text().toStdString(), "Zadejte jména souborů");
    EXPECT_FALSE(w->BtnOK->isEnabled());

    w->RbFunkce[1]->click();
    w->NtbTypDB->setCurrentIndex(1);
    w->FilenameEdit1->setText(QString::fromStdString(Root.Path + "/out.dgn"));
    w->MdbFilename->setText("kn.sqlite");
    w->PrnFilename->setText("p.txt");
    // The smallest accepted code has six digits: 99999 is refused although all names are filled
    // in, and 100000 passes below.
    w->edKATUZE_KOD->setText("99999");
    EXPECT_EQ(w->Errkec->text().toStdString(), "Zadejte Kód kat.území");
    EXPECT_FALSE(w->BtnOK->isEnabled());
    w->RbFunkce[5]->click();
    w->edKATUZE_KOD->setText("100000");
    EXPECT_TRUE(w->BtnOK->isEnabled());
    EXPECT_EQ(w->LabNyspa->text().toStdString(), "&Soubor NYSPA???.DBF");
    w->RbFunkce[4]->click();
    EXPECT_EQ(w->LabNyspa->text().toStdString(), "&Soubor NYSPA???,NYSUV???,NYSKATAL,NYSOBORG.DBF");

    // The name is cleared so that leaving the entity field can be seen to propose one. The entity
    // is padded to three digits, 7 to "007", in both names.
    w->PrnFilename->clear();
    w->edEntity->setText("7");
    w->EntityExit();
    EXPECT_EQ(w->PrnFilename->text().toStdString(), "Kont007.txt");
    EXPECT_EQ(w->NYSPAFilename->text().toStdString(), "Nyspa007.dbf");

    // The input under another letter case is refused as the output.
    w->FilenameEdit1->clear();
    std::string upper = In;
    // Only the last six characters, "in.dgn", change to capitals; the folder stays as it is. So
    // the comparison of input and output has to ignore letter case.
    upper.replace(upper.size() - 6, 6, "IN.DGN");
    Dialogs.SaveNames.push_back(upper);
    w->FilenameEdit1->parentWidget()->findChildren<QToolButton*>().front()->click();
    EXPECT_EQ(Dialogs.Shown.back(), "Vstup a výstup musí mít různé jméno");
    EXPECT_TRUE(w->FilenameEdit1->text().isEmpty());

    // The overview's choice counts only after the user asked for it.
    platform::TMessageBus& bus = platform::MessageBus();
    // A posted message waits in the queue until processPendingMessages delivers it. This first one
    // finds no request by the user, so the code stays 100000.
    bus.PostToAllForms(GDM_KATUZE, 0, int32_t{693936});
    bus.processPendingMessages();
    EXPECT_EQ(w->edKATUZE_KOD->text().toStdString(), "100000");
    // The handler is called directly because the button is disabled without an area database, and
    // a disabled Qt button ignores click(). The request serves for one answer: once 693936 has
    // arrived, the flag is down again.
    w->BtnKatuzeClick();
    bus.PostToAllForms(GDM_KATUZE, 0, int32_t{693936});
    bus.processPendingMessages();
    EXPECT_EQ(w->edKATUZE_KOD->text().toStdString(), "693936");
    EXPECT_FALSE(w->GetZadanoKATUZE);
}

TEST_F(EnMsl1Window, TheOpenerWaitsForCancelOrARun) {
    // The user's part while the opener waits; the wait ends as the window leaves it.
    std::function<void(TFEnMsl1&)> user;
    // Instead of waiting for the condition, the hook lets the current user function act once on
    // the open window and returns. It holds user by reference, so each new assignment below takes
    // effect at the next opening.
    platform::EventLoop().WaitUntil = [&](const std::function<bool()>&) {
        ASSERT_NE(OpenEnMsl1(), nullptr);
        user(*OpenEnMsl1());
    };
    // Removes the hook on every way out, also when an ASSERT leaves the test early. The hook
    // refers to the local user, which would be gone by the next wait.
    struct TUnbind {
        ~TUnbind() { platform::EventLoop().WaitUntil = {}; }
    } unbind;

    // The opener hands the code back through Kod. Cancel must leave the 5 untouched, while the run
    // below replaces it with 693936.
    Kod = 5;
    user = [](TFEnMsl1& w) { w.BitBtn2->click(); };
    ShowEnMsl1(Src.get(), Kod, nullptr);
    EXPECT_EQ(OpenEnMsl1(), nullptr);
    EXPECT_EQ(Kod, 5) << "cancelled";

    const std::string out = Root.Path + "/map/out.dgn";
    user = [&](TFEnMsl1& w) {
        w.RbFunkce[0]->click();
        w.FilenameEdit1->setText(QString::fromStdString(out));
        w.edKATUZE_KOD->setText("693936");
        ASSERT_TRUE(w.BtnOK->isEnabled()) << w.Errkec->text().toStdString();
        w.BtnOK->click();
    };
    ShowEnMsl1(Src.get(), Kod, nullptr);
    EXPECT_EQ(Kod, 693936);
    ASSERT_TRUE(std::filesystem::exists(out));
    TDgnObj d(out, platform::fmOpenRead, nullptr);
    d.StartElemList();
    bool linked = false;
    // The element's body is read before its attributes are counted. The flag keeps the state of
    // the last text found, which is enough because the drawing has only one.
    while (d.NextElemHdr())
        if (d.Elem.ElTyp == 17 && d.GetElemTelo())
            linked = d.Elem.nAttrN == 1;
    EXPECT_TRUE(linked);

    // The function is kept for the next opening.
    user = [](TFEnMsl1& w) {
        EXPECT_TRUE(w.RbFunkce[0]->isChecked());
        w.close();
    };
    ShowEnMsl1(Src.get(), Kod, nullptr);
}

// The town-hall tool: the group boxes only let it run, the register's page cannot be reached, and the
// run writes the linked copy and "pok.txt" beside the drawing.
TEST_F(EnMsl1Window, TheTownHallToolLinksTheCopy) {
    TFRadniMsl w(*Src, nullptr);
    w.Validate();
    EXPECT_EQ(w.windowTitle().toStdString(), "Vytvoření linků RADNÍ ");
    EXPECT_EQ(w.ComboBox1->currentText().toStdString(), "XBASE");
    EXPECT_EQ(w.FrDgnPc1->Col[4].Box->text().toStdString(), "4");
    // Levels can be typed in before any box is checked, but a colour cannot.
    EXPECT_TRUE(w.FrDgnPc1->Col[1].Lvl->isEnabled() && !w.FrDgnPc1->Col[1].eCol->isEnabled());
    EXPECT_FALSE(w.PageControl->isTabEnabled(1));
    const std::string out = Root.Path + "/map/radni";
    w.FilenameEdit1->setText(QString::fromStdString(out));
    // A valid output name alone does not enable the run; a checked group with its level is needed
    // too.
    EXPECT_FALSE(w.BtnOK->isEnabled()) << "no group";
    w.FrDgnPc1->Col[2].Box->click();
    w.FrDgnPc1->Col[2].Lvl->setText("18");
    ASSERT_TRUE(w.BtnOK->isEnabled());
    w.BtnOK->click();
    // The name was given without an extension, which the run adds.
    EXPECT_TRUE(platform::FileExists(out + ".DGN"));
    EXPECT_TRUE(platform::FileExists(Root.Path + "/map/pok.txt"));
    EXPECT_TRUE(Dialogs.Shown.empty());
}

// The parcel-number export: its own ambiguity rule, a drawing without repeated texts going straight to
// the save, and the export file written.
TEST_F(EnMsl1Window, TheParcelNumberExportWalksItsThreePages) {
    // Made on the heap because the window frees itself after the last page. The guarded pointer
    // turns null at that moment; w itself must not be used afterwards.
    auto* w = new TFParCisla(*Src, nullptr);
    QPointer<TFParCisla> alive(w);
    w->show();
    EXPECT_EQ(w->windowTitle().toStdString(), "Parcelní čísla");
    EXPECT_EQ(w->ComboBox1->currentText().toStdString(), "ODBC");
    EXPECT_EQ(w->FrDgnPc1->title().toStdString(), " Identifikace parcelních čísel ");
    EXPECT_EQ(w->FrDgnPc1->Col[3].Box, nullptr);
    EXPECT_FALSE(w->BtnOK->isEnabled());
    // The error file is already there when the window opens, and a find limited to position 0
    // checks that it begins with the drawing's name.
    EXPECT_EQ(TTestDir::Read(Root.Path + "/map/ParCis.err").rfind("Soubor " + In + "  ", 0), 0u);
    TFrDgnPc& f = *w->FrDgnPc1;
    f.Col[2].Box->click();
    f.Col[2].Lvl->setText("18");
    // Column 5 asks for level 18 in colour 3, but column 2 takes the same level with no colour
    // given. A text in colour 3 would fit both, so the narrower rule does not separate them;
    // switching column 5 off clears the conflict.
    f.Col[5].Box->click();
    f.Col[5].Lvl->setText("18");
    f.Col[5].CbxCol->click();
    f.Col[5].eCol->setText("3");
    EXPECT_EQ(w->Errkec->text().toStdString(), "Identifikace parcelních čísel je nedostatečná (1x)");
    EXPECT_FALSE(w->BtnOK->isEnabled());
    f.Col[5].Box->click();
    ASSERT_TRUE(w->BtnOK->isEnabled());
    // The same button moves through the pages: the first click searches and reports the count, the
    // second goes on to the save page, where it becomes "&Uložit" and waits for both file names,
    // and the third writes and closes.
    w->BtnOK->click();
    EXPECT_EQ(w->Notebook1->currentIndex(), 1);
    EXPECT_EQ(w->Errkec->text().toStdString(), "Nalezeno 1 parcelních čísel");
    EXPECT_TRUE(w->BtnOK->isEnabled()) << "no repeated texts";
    w->BtnOK->click();
    EXPECT_EQ(w->BtnOK->text().toStdString(), "&Uložit");
    EXPECT_FALSE(w->BtnOK->isEnabled());
    w->JmDgnOut->setText(QString::fromStdString(Root.Path + "/map/cisla"));
    w->jmOut->setText(QString::fromStdString(Root.Path + "/map/cisla.txt"));
    ASSERT_TRUE(w->BtnOK->isEnabled());
    w->BtnOK->click();
    // Delivers the pending deletion, as no event loop runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "closed and freed";
    EXPECT_EQ(OpenParCisla(), nullptr);
    EXPECT_TRUE(platform::FileExists(Root.Path + "/map/cisla.DGN"));
    // The row begins with the group 2 and the parts 25 and 3 of "25/3". The long number joins
    // them: 2 * 100000000 + 25 * 1000 + 3 = 200025003.
    EXPECT_EQ(TTestDir::Read(Root.Path + "/map/cisla.txt").rfind("2;25;3;0;1;1;200025003;", 0), 0u);
}

} // namespace
} // namespace tarvo::test
