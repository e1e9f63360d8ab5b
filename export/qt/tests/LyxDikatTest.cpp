// The DIKAT export's window over a drawing built in the test with a "zezirez.txt" in the test's program
// folder: ".**()""!!" follows "Parcelní čísla pro POZEM", and "Zap" takes A and T only.
#include "export/qt/LyxDikat.h"

#include "export/qt/DgnOkno.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "shell/tests/ScriptedDialogs.h"
#include "workdrawing/tests/ExportFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace tarvo::test {
namespace {

class FQydDikatTest : public WorkGdsExportTest {
protected:
    void SetUp() override {
        WorkGdsExportTest::SetUp();
        SetShellDialogs(&Shell);
        OpenPlan({Feat(1, "Hranice", 7)});
        AddLine({{1000, 2000}, {1010, 2000}}, 1, 5);
    }
    void TearDown() override {
        delete W.data();
        SetShellDialogs(nullptr);
        WorkGdsExportTest::TearDown();
    }
    TFQydDikat& Okno() {
        W = new TFQydDikat;
        W->SetGds(G.get());
        W->Show();
        return *W;
    }
    TScriptedDialogs Shell;
    QPointer<TFQydDikat> W;
};

TEST_F(FQydDikatTest, PozemSwitchesItsGroupAndZapTakesAOrT) {
    Write("app/zezirez.txt", Utf8ToAnsi("[OBJEKTY]\n1;Hranice;;2;10;3;1;0;0;0;0;;\n"));
    TFQydDikat& w = Okno();
    EXPECT_EQ(w.windowTitle().toStdString(), "QYD -> DIKAT");
    EXPECT_TRUE(w.BtnOK->isEnabled());
    EXPECT_TRUE(w.DrziPrikazy());
    EXPECT_TRUE(w.ChBxSkupPozem->isChecked());
    EXPECT_FALSE(w.ChBxSkupPozem->isEnabled());
    w.ChBxPozem->setChecked(true);
    EXPECT_TRUE(w.ChBxSkupPozem->isEnabled());
    ASSERT_EQ(w.DBGrid1->rowCount(), 1);
    for (const auto& [text, on] :
         std::vector<std::pair<const char*, bool>>{{"n", false}, {"Yes", false}, {"t", true}}) {
        w.DBGrid1->item(0, cZapnuto)->setText(text);
        EXPECT_EQ(w.F.Radky[0].Zapnuto, on) << text;
    }
}

TEST_F(FQydDikatTest, WithoutItsDescriptionOnlyTheLabelsButtonWorks) {
    TFQydDikat& w = Okno();
    EXPECT_FALSE(w.BtnOK->isEnabled());
    EXPECT_TRUE(w.Button1->isEnabled());
    EXPECT_EQ(w.LabChyba->text().toStdString(), "Není načten popis převodu");
    EXPECT_FALSE(Shell.Shown.empty()) << "the file's error was shown";
}

// A "PČB,oměrky" that fails (the new file's folder is not there) is told once the window has closed and let
// the commands go, with no wait cursor left on.
TEST_F(FQydDikatTest, AFailedExportIsToldAfterTheWindowClosed) {
    Write("app/zezirez.txt", Utf8ToAnsi("[OBJEKTY]\n1;Hranice;;2;10;3;1;0;0;0;0;;\n"));
    Dialogs.SaveAs = Path("plan/chybi/out.dgn");
    TFQydDikat& w = Okno();
    ASSERT_TRUE(w.DrziPrikazy());
    bool viditelne = true, drzi = true;
    int32_t kurzor = -1;
    Shell.WhileShowing = [&](const std::string&) {
        viditelne = w.isVisible();
        drzi = w.DrziPrikazy();
        kurzor = HourGlassCount();
    };
    w.Button1->click();
    Shell.WhileShowing = {};
    ASSERT_EQ(Shell.Shown.size(), 1u);
    EXPECT_FALSE(viditelne);
    EXPECT_FALSE(drzi);
    EXPECT_EQ(kurzor, 0);
}

} // namespace
} // namespace tarvo::test
