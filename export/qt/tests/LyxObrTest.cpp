// The OBR export's window over a drawing built in the test, with the installation data in the program's
// folder: "Start" writes once and shows "Dokončit"; the check box enables the category; without the
// symbol set the window tells it and does not start.
#include "export/qt/LyxObr.h"

#include "export/drawing/tests/ObrInstalace.h"
#include "formats/shx/Dshx_Znx.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Files.h"
#include "shell/tests/ScriptedDialogs.h"
#include "workdrawing/tests/ExportFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

namespace tarvo::test {
namespace {

// Opens the OBR export window on a drawing of parcel squares and checks its labels, list and
// buttons around a run, and its refusal to start. The symbol set is looked for while the window is
// constructed, so each test writes the installation data first and creates the window after it.
// The lines of a run go to the window's list box, while a failure goes to the scripted dialogs.
// The symbol library slots are shared state that outlives a window, so they are released after
// each test.
class FExpLyxObrTest : public WorkGdsExportTest {
protected:
    void SetUp() override {
        WorkGdsExportTest::SetUp();
        SetShellDialogs(&Shell);
        OpenPlan({Feature(1, Fea_Line, "Hranice", 1, 0x0001), Feature(2, Fea_Line, "Budova", 1, 0x0080)});
        AddParcelSquares();
        R().Post();
    }
    void TearDown() override {
        // The window is deleted first, while the libraries and the dialogs are still in place.
        delete W.data();
        UvolniVseShxZnx();
        SetShellDialogs(nullptr);
        WorkGdsExportTest::TearDown();
    }
    TFExpLyxObr& Okno() {
        W = new TFExpLyxObr;
        W->SetGds(G.get());
        W->Show();
        return *W;
    }

    TScriptedDialogs Shell;
    QPointer<TFExpLyxObr> W;
};

TEST_F(FExpLyxObrTest, StartWritesOnceAndShowsDokoncit) {
    ZapisObrInstalaci(Path("app"));
    TFExpLyxObr& w = Okno();
    EXPECT_FALSE(w.JeChyba());
    EXPECT_EQ(w.windowTitle().toStdString(), "Export Kartol OBR");
    EXPECT_EQ(w.LabScale->text().toStdString(), "Měřítko výstupu 1 : 1000");
    EXPECT_TRUE(w.LabScale->font().bold());
    EXPECT_FALSE(w.edKat2->isEnabled());
    EXPECT_EQ(w.edKat2->value(), -101);
    w.ChBxkAT2->setChecked(true);
    EXPECT_TRUE(w.edKat2->isEnabled() && w.labKat2->isEnabled());
    w.ChBxkAT2->setChecked(false);
    EXPECT_FALSE(w.labKat2->isEnabled());
    const std::string out = w.FilenameEdit1->text().toStdString();
    EXPECT_EQ(out, Path("plan/GP.OBR"));
    EXPECT_FALSE(w.BtnKon->isVisible());
    w.Button1->click();
    EXPECT_TRUE(platform::FileExists(out));
    EXPECT_TRUE(w.BtnKon->isVisible());
    EXPECT_FALSE(w.Button1->isEnabled()) << "Start runs once";
    // The count is asserted because item(-1) of an empty list would be null, and the next line
    // dereferences it.
    ASSERT_GT(w.ListBox1->count(), 0);
    EXPECT_EQ(w.ListBox1->item(w.ListBox1->count() - 1)->text().toStdString(), "Vytvořen " + out);
    EXPECT_TRUE(Shell.Shown.empty());
}

TEST_F(FExpLyxObrTest, AFailedStartListsItsLinesAndTellsTheFailure) {
    ZapisObrInstalaci(Path("app"));
    TFExpLyxObr& w = Okno();
    w.FilenameEdit1->setText(QString::fromStdString(Path("chybi/GP.OBR")));
    w.Button1->click();
    ASSERT_GT(w.ListBox1->count(), 2) << "the lines before the failure";
    // rfind from position 0 can match at the start alone: 0 means the line begins with the word,
    // npos that it does not.
    EXPECT_EQ(w.ListBox1->item(0)->text().toStdString().rfind("Nalezeno", 0), 0u);
    EXPECT_EQ(w.ListBox1->item(w.ListBox1->count() - 1)->text().toStdString().rfind("Vytvořen", 0), std::string::npos);
    EXPECT_EQ(Shell.Shown.size(), 1u) << "the failure told";
    EXPECT_FALSE(w.BtnKon->isVisible());
    EXPECT_FALSE(w.Button1->isEnabled()) << "Start runs once, failed or not";
}

// The set's file missing, or there but with every library slot taken by other libraries.
TEST_F(FExpLyxObrTest, WithoutTheSymbolSetTheWindowDoesNotStart) {
    const std::pair<bool, const char*> pripady[] = {{false, "Nenalezen soubor ZNAN.ZNX"},
                                                     {true, "Není volné místo pro knihovnu značek ZNAN.ZNX"}};
    for (const auto& [plno, zprava] : pripady) {
        ZapisObrInstalaci(Path("app"), plno ? "" : "ZNAN.ZNX");
        // Slots from 1 up get libraries named "JINA1", "JINA2" and so on, none of them the wanted
        // set. Slot 0 is left as it is, and the message is expected all the same.
        if (plno)
            for (size_t s = 1; s < ShxZnxCtx().ZnxSloty.size(); ++s)
                ShxZnxCtx().ZnxSloty[s] = TZnxObj::Create_KD("JINA" + std::to_string(s));
        Shell.Shown.clear();
        // On the second pass this frees the first window, which TearDown could no longer reach
        // once W points to the new one. On the first pass W is null and the delete does nothing.
        delete W.data();
        W = new TFExpLyxObr;
        EXPECT_TRUE(W->JeChyba()) << zprava;
        ASSERT_EQ(Shell.Shown.size(), 1u) << zprava;
        EXPECT_EQ(Shell.Shown[0], zprava);
        W->SetGds(G.get());
        W->Show();
        EXPECT_FALSE(W->isVisible()) << zprava;
    }
}

} // namespace
} // namespace tarvo::test
