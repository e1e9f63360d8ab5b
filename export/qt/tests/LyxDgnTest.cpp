// The DGN export's window over a drawing built in the test: without a description (the dialog cancelled)
// OK stays disabled, the window says so and holds no command; with one the grid shows the features the
// drawing uses and the typed "Zap" and "DgnFeat" follow the grid's rules; a failed export is told after
// the window closed.
#include "export/qt/LyxDgn.h"

#include "export/qt/DgnOkno.h"

#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Exception.h"
#include "shell/tests/ScriptedDialogs.h"
#include "workdrawing/tests/ExportFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

namespace tarvo::test {
namespace {

class FQydDgnTest : public WorkGdsExportTest {
protected:
    void SetUp() override {
        WorkGdsExportTest::SetUp();
        SetShellDialogs(&Shell);
        OpenPlan({Feat(1, "Hranice", 7), Feat(2, "Jine", 7)});
        AddLine({{1000, 2000}, {1010, 2000}}, 1, 5);
        AddLine({{1000, 2000}, {1010, 2000}}, 2, 5);
    }
    void TearDown() override {
        delete W.data();
        SetShellDialogs(nullptr);
        WorkGdsExportTest::TearDown();
    }
    TFQydDgn& Okno() {
        W = new TFQydDgn;
        W->SetGds(G.get());
        W->Show();
        return *W;
    }
    std::string Text(int row, int col) const { return W->DBGrid1->item(row, col)->text().toStdString(); }
    TScriptedDialogs Shell;
    QPointer<TFQydDgn> W;
};

TEST_F(FQydDgnTest, WithoutADescriptionOkStaysDisabled) {
    Shell.OpenNames = {std::nullopt};
    TFQydDgn& w = Okno();
    EXPECT_EQ(w.windowTitle().toStdString(), "QYD -> DGN");
    EXPECT_FALSE(w.BtnOK->isEnabled());
    EXPECT_EQ(w.LabFed->text().toStdString(), "Není načten popis převodu");
    EXPECT_FALSE(w.DrziPrikazy());
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    w.BtnOKClick();
    EXPECT_TRUE(w.isVisible()) << "nothing to export";
}

TEST_F(FQydDgnTest, TheGridOfADescriptionFollowsItsRules) {
    Shell.OpenNames = {Write("plan/popis.fed", Utf8ToAnsi("[OBJEKTY]\n1;Hranice;;2;10;3;1;0;0;0;0;;\n"))};
    TFQydDgn& w = Okno();
    EXPECT_TRUE(w.BtnOK->isEnabled());
    EXPECT_TRUE(w.DrziPrikazy());
    ASSERT_EQ(w.DBGrid1->rowCount(), 2);
    EXPECT_EQ(Text(0, cZapnuto), "Ano");
    EXPECT_EQ(Text(0, cJMENO), "Hranice");
    EXPECT_EQ(Text(1, cZapnuto), "Ne");
    EXPECT_FALSE(w.DBGrid1->item(1, cZapnuto)->flags() & Qt::ItemIsEditable)
        << "a row without a DGN feature cannot be switched on";
    EXPECT_FALSE(w.DBGrid1->item(0, cIDF)->flags() & Qt::ItemIsEditable);
    w.DBGrid1->item(0, cZapnuto)->setText("ne");
    EXPECT_FALSE(w.F.Radky[0].Zapnuto);
    w.DBGrid1->item(0, cZapnuto)->setText("true");
    EXPECT_TRUE(w.F.Radky[0].Zapnuto);
    w.DBGrid1->item(0, cDgnFeat)->setData(Qt::EditRole, 0);
    EXPECT_EQ(Text(0, cZapnuto), "Ne") << "DGN feature 0 switches the row off";
    EXPECT_EQ(w.CBxStyl->toolTip().toStdString(), "Styl čáry v DGN bude odvozen od stylu čáry ve QYD");
    w.CBxStyl->setChecked(true);
    EXPECT_EQ(w.CBxStyl->toolTip().toStdString(), "Styl čáry v DGN nezávisí na stylu čáry ve QYD");
    // The cell library's file edit takes the existing file its dialog picks.
    const QString pred = w.JmCel->text();
    Shell.OpenNames = {std::string("/nikde/BUNKY.CEL")};
    w.findChild<QPushButton*>("JmCelVyber")->click();
    EXPECT_EQ(w.JmCel->text(), pred) << "a file that is not there";
    const std::string cel = Write("plan/BUNKY.CEL", "cells");
    Shell.OpenNames = {cel};
    w.findChild<QPushButton*>("JmCelVyber")->click();
    EXPECT_EQ(w.JmCel->text().toStdString(), cel);
    ASSERT_FALSE(Shell.OpenSpecs.empty());
    EXPECT_EQ(Shell.OpenSpecs.back().Filter, "Knihovna buněk (*.cel)");
    EXPECT_EQ(Shell.OpenSpecs.back().DefaultExt, "cel");
}

// A seed that is no design file: the export fails after the dialog made the file. The error is told once
// the window has closed and let the commands go, with no wait cursor left on.
TEST_F(FQydDgnTest, AFailedExportIsToldAfterTheWindowClosed) {
    const std::string seed = Write("plan/seed.dgn", "no design file");
    Shell.OpenNames = {Write("plan/popis.fed", Utf8ToAnsi("[INIT]\nSEEDNAME=" + seed +
                                                          "\n[OBJEKTY]\n1;Hranice;;2;10;3;1;0;0;0;0;;\n"))};
    Dialogs.SaveAs = Path("plan/out.dgn");
    TFQydDgn& w = Okno();
    ASSERT_TRUE(w.BtnOK->isEnabled());
    bool viditelne = true, drzi = true, kurzorQt = true;
    int32_t kurzor = -1;
    Shell.WhileShowing = [&](const std::string&) {
        viditelne = w.isVisible();
        drzi = w.DrziPrikazy();
        kurzor = HourGlassCount();
        kurzorQt = QApplication::overrideCursor() != nullptr;
    };
    w.BtnOKClick();
    ASSERT_FALSE(Shell.Shown.empty());
    EXPECT_EQ(Shell.Shown.back(), "Chybný soubor nebo Dgn verze 8");
    EXPECT_FALSE(viditelne);
    EXPECT_FALSE(drzi);
    EXPECT_EQ(kurzor, 0);
    EXPECT_FALSE(kurzorQt);
    EXPECT_TRUE(w.isEnabled());
}

// The run every DGN export window's writing button goes through: a failure that brings no text of its own,
// not an exception or one with an empty text, is told too, once the window has closed.
TEST_F(FQydDgnTest, AFailureWithoutATextIsToldToo) {
    const struct {
        const char* Name;
        std::function<bool()> Click;
    } pripady[] = {{"no exception", []() -> bool { throw 7; }},
                   {"an empty text", []() -> bool { throw platform::Exception(""); }}};
    for (const auto& c : pripady) {
        QDialog okno;
        okno.show();
        bool viditelne = true;
        Shell.Shown.clear();
        Shell.WhileShowing = [&](const std::string&) { viditelne = okno.isVisible(); };
        DgnZapisOknem(okno, c.Click);
        Shell.WhileShowing = {};
        ASSERT_EQ(Shell.Shown.size(), 1u) << c.Name;
        EXPECT_EQ(Shell.Shown[0], "Výstup do DGN se nezdařil") << c.Name;
        EXPECT_FALSE(viditelne) << c.Name;
        EXPECT_TRUE(okno.isEnabled()) << c.Name;
    }
}

} // namespace
} // namespace tarvo::test
