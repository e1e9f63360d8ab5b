// The Atlas DMT export's window over a drawing built in the test: the page button stays on the first page
// while the classes do not read, and tells why; it moves on to the check and the export otherwise.
#include "export/qt/LyxAtlas.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Path.h" // FileExists
#include "shell/tests/ScriptedDialogs.h"
#include "workdrawing/tests/ExportFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QStackedWidget>

namespace tarvo::test {
namespace {

class FQydAtlDMTTest : public WorkGdsExportTest {
protected:
    void SetUp() override {
        WorkGdsExportTest::SetUp();
        SetShellDialogs(&Shell);
        OpenPlan({Feat(1, "Vn", 7), Feat(2, "VnBr", 7)});
        AddLine({{1000, 2000}, {1010, 2000}}, 1, 5);
        W = new TFQydAtlDMT;
        W->SetGds(G.get());
        W->Show();
    }
    void TearDown() override {
        delete W.data();
        SetShellDialogs(nullptr);
        WorkGdsExportTest::TearDown();
    }
    void Fields(const std::array<const char*, atPocet>& texty) {
        for (int32_t t = 0; t < atPocet; ++t)
            W->edTridy[size_t(t)]->setText(QString::fromUtf8(texty[size_t(t)]));
    }
    TScriptedDialogs Shell;
    QPointer<TFQydAtlDMT> W;
};

TEST_F(FQydAtlDMTTest, ThePageButtonMovesOnOnlyWithClassesThatRead) {
    ASSERT_TRUE(W && W->isVisible());
    EXPECT_EQ(W->BtnNext->text().toStdString(), "Kontrola");
    EXPECT_EQ(W->FilenameEdit1->text().toStdString(), Path("plan/GP.PSP"));
    Fields({"", "", "", "", ""});
    W->BtnNext->click();
    EXPECT_EQ(W->Notebook1->currentIndex(), 0) << "no class in use";
    EXPECT_TRUE(Shell.Shown.empty());
    Fields({"Vn;VnBr", "VnBr", "", "", ""});
    W->BtnNext->click();
    EXPECT_EQ(W->Notebook1->currentIndex(), 0);
    EXPECT_EQ(Shell.Shown, std::vector<std::string>{"VnBr\rDuplicita typu linie !"});
    Fields({"Vn", "VnBr", "", "", ""});
    W->BtnNext->click();
    EXPECT_EQ(W->Notebook1->currentIndex(), 1);
    EXPECT_EQ(W->BtnNext->text().toStdString(), "Export");
    EXPECT_EQ(W->stPocty[atP]->text().toStdString(), "1");
    EXPECT_EQ(W->StErr->text().toStdString(), "1") << "a line without heights";
    W->BtnNext->click();
    EXPECT_EQ(W->Notebook1->currentIndex(), 2);
    EXPECT_TRUE(W->BtnNext->isHidden());
}

// Binding another drawing (or the same one after it was let go) sends the window back to the first page,
// where the classes are read again; the save dialog names the ".PSP".
TEST_F(FQydAtlDMTTest, AnotherDrawingStartsAgainAndTheDialogNamesTheFile) {
    Fields({"Vn", "", "", "", ""});
    W->BtnNext->click();
    W->BtnNext->click();
    ASSERT_EQ(W->Notebook1->currentIndex(), 2);
    W->SetGds(G.get());
    EXPECT_EQ(W->Notebook1->currentIndex(), 2) << "the same drawing keeps the page";
    W->SetGds(nullptr);
    W->SetGds(G.get());
    EXPECT_EQ(W->Notebook1->currentIndex(), 0);
    EXPECT_EQ(W->StErr->text().toStdString(), "0");
    W->Button1->click();
    EXPECT_FALSE(platform::FileExists(Path("plan/GP.PSP"))) << "no export before the check";
    Shell.SaveNames = {Path("plan/dmt.PSP")};
    W->BtnSoubor->click();
    EXPECT_EQ(W->FilenameEdit1->text().toStdString(), Path("plan/dmt.PSP"));
    ASSERT_EQ(Shell.SaveSpecs.size(), 1u);
    EXPECT_EQ(Shell.SaveSpecs[0].Title, "Povinné spojnice ATLAS");
    EXPECT_EQ(Shell.SaveSpecs[0].DefaultExt, "PSP");
}

// A drawing whose store has no feature catalogue is refused as the window shows, and the window goes.
TEST_F(FQydAtlDMTTest, ADrawingWithoutItsCatalogueIsRefused) {
    R().JeFeat = false;
    QPointer<TFQydAtlDMT> w = new TFQydAtlDMT;
    w->SetGds(G.get());
    w->Show();
    R().JeFeat = true;
    EXPECT_EQ(Shell.Shown, std::vector<std::string>{"FEATURE=???"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "closed and freed";
}

// Without a drawing the window is refused as it shows, and goes.
TEST(FQydAtlDMT, WithoutADrawingTheWindowIsRefused) {
    TScriptedDialogs shell;
    SetShellDialogs(&shell);
    QPointer<TFQydAtlDMT> w = new TFQydAtlDMT;
    w->Show();
    EXPECT_EQ(shell.Shown, std::vector<std::string>{"GDS=nil"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "closed and freed";
    SetShellDialogs(nullptr);
}

} // namespace
} // namespace tarvo::test
