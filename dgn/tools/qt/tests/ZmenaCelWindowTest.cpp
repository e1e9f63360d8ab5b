/*
 * Follows one session of the dialog that assigns library cells to the texts of a drawing and
 * writes a converted copy. The fixture writes a drawing with three texts and a small cell library
 * to a temporary folder, then hands the open drawing to the dialog by reference. The test lists
 * the texts, loads the library, assigns a cell, saves and reloads the assignments as a template,
 * passes the output name check and reads the copy back. The steps build on each other: the file at
 * the end depends on the assignment made in the middle.
 */
#include "dgn/tools/qt/ZmenaCel.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/tests/CellLibraryFixture.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Files.h"
#include "platform/testsupport/TestFiles.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using namespace tarvo::test;

class ZmenaCelWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetShellDialogs(&dialogs);
        TDgnFileBytes f;
        // Two texts on level 5 differ in case alone and the third lies on level 6, so the list has
        // two rows and row 1 is the level-6 text.
        f.Add(DgnTextBytes(5, "A")).Add(DgnTextBytes(5, "a")).Add(DgnTextBytes(6, "A"));
        in = folder.Write("in.dgn", f.Bytes());
        lib = folder.Write("lib.cel", TestLibrary());
        dgn = std::make_unique<TDgnObj>(in, platform::fmOpenRead, nullptr);
        w = std::make_unique<TFZmenaCel>(*dgn);
        w->show();
    }
    void TearDown() override {
        // The dialog goes first because it refers to the drawing, and the scripted dialogs stay
        // installed until both are gone.
        w.reset();
        dgn.reset();
        SetShellDialogs(nullptr);
    }

    TTempDirGuard temp;
    TScriptedDialogs dialogs;
    TTempFolder folder;
    std::string in, lib;
    std::unique_ptr<TDgnObj> dgn;
    std::unique_ptr<TFZmenaCel> w;
};

TEST_F(ZmenaCelWindow, TextsGetCellsAndTheCopyIsWritten) {
    EXPECT_EQ(w->windowTitle().toStdString(), "Buňky");
    EXPECT_EQ(w->LabVstup->text().toStdString(), in);
    EXPECT_EQ(w->CelKoef->text().toStdString(), "1.000");
    EXPECT_FALSE(w->TBuloz->isEnabled());
    EXPECT_FALSE(w->BtnOK->isEnabled());
    w->TBprehled->trigger();
    ASSERT_EQ(w->TextList->count(), 2) << "\"a\" and \"A\" share a row";
    EXPECT_EQ(w->TextList->item(0)->text().toStdString(), "        5   3 0  0 A");
    EXPECT_TRUE(w->TBnacti->isEnabled());

    w->TBnacti->trigger();
    // Without a library the action ends in this message; once the library is set, the same action
    // loads a template.
    EXPECT_EQ(dialogs.Shown.back(), "Zadejte knihovnu buněk(cell)!");
    w->CelName->setText(QString::fromStdString(folder.Dir + "/lib.xyz"));
    // The handler turns lib.xyz into the existing lib.cel, so a wrong extension still finds the
    // library.
    w->CelNameChange();
    ASSERT_EQ(w->ListCell->count(), 2) << "the extension made .cel";
    EXPECT_EQ(w->ListCell->item(0)->text().toStdString().substr(0, 9), "ABC      ");
    w->ListCell->setCurrentRow(0);
    EXPECT_EQ(w->windowTitle().toStdString(), "0 - ABC");
    // The cell selected in ListCell goes to text row 1. Its name fills the first eight characters
    // of the row, which were blank before.
    w->DropCell(1);
    EXPECT_EQ(w->TextList->item(1)->text().toStdString(), "ABC     6   3 0  0 A");

    w->OutName->setText(QString::fromStdString(in));
    EXPECT_FALSE(w->OutNameExit());
    EXPECT_EQ(dialogs.Shown.back(), "Vstup a výstup musí mít různé jméno");
    EXPECT_FALSE(w->BtnOK->isEnabled());
    w->OutName->setText(QString::fromStdString(folder.Dir + "/none/out"));
    EXPECT_FALSE(w->OutNameExit());
    EXPECT_EQ(dialogs.Shown.back(), "Složka '" + folder.Dir + "/none' neexistuje !");

    // A template saved and loaded back onto fresh rows.
    dialogs.SaveNames.push_back(folder.Dir + "/vzor.cet");
    w->TBuloz->trigger();
    EXPECT_EQ(dialogs.SaveSpecs.back().Title, "Vzor pro převod TEXT->CELL");
    // Listing the texts again builds rows without cells, so ABC can come back only from the
    // template file.
    w->TBprehled->trigger();
    EXPECT_EQ(w->TextList->item(1)->text().toStdString(), "        6   3 0  0 A") << "assignments lost";
    dialogs.OpenNames.push_back(folder.Dir + "/vzor.cet");
    w->TBnacti->trigger();
    EXPECT_EQ(w->TextList->item(1)->text().toStdString(), "ABC     6   3 0  0 A");
    w->TextList->setCurrentRow(1);
    w->ActZrusit->trigger();
    EXPECT_EQ(w->TextList->item(1)->text().toStdString(), "        6   3 0  0 A");
    // The template is loaded once more because ActZrusit has just cleared the cell of row 1;
    // without it the copy would have no text to replace.
    dialogs.OpenNames.push_back(folder.Dir + "/vzor.cet");
    w->TBnacti->trigger();

    w->OutName->setText(QString::fromStdString(folder.Dir + "/out"));
    EXPECT_TRUE(w->OutNameExit());
    EXPECT_EQ(w->OutName->text().toStdString(), folder.Dir + "/out.dgn");
    EXPECT_TRUE(w->BtnOK->isEnabled());
    w->BtnOK->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    TDgnObj out(folder.Dir + "/out.dgn", platform::fmOpenRead, nullptr);
    std::vector<int> types;
    // Components are skipped, so a placed cell counts as its header alone. The expected list is
    // the file header 9, the two level-5 texts as 17, and the cell header 2 in place of the third
    // text.
    out.StartElemList();
    while (out.NextElemHdr())
        if (!out.Elem.ElKom)
            types.push_back(out.Elem.ElTyp);
    EXPECT_EQ(types, (std::vector<int>{9, 17, 17, 2})) << "the level-6 text replaced";
}

} // namespace
} // namespace tarvo
