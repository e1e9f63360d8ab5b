// The DXF export's window over a drawing built in the test, with a description and a header template of
// the test: cancelling the description closes it; the grid lets only a feature with a DXF feature be
// switched on; the drawing's own name is refused; "Start" writes once and shows "Dokončit"; without a
// template it closes and no file is made.
#include "export/qt/LyxDxf.h"

#include "export/qt/DgnOkno.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "shell/tests/ScriptedDialogs.h"
#include "workdrawing/tests/ExportFixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>

namespace tarvo::test {
namespace {

class FExpLyxDxfTest : public WorkGdsExportTest {
protected:
    void SetUp() override {
        WorkGdsExportTest::SetUp();
        SetShellDialogs(&Shell);
        OpenPlan({Feat(1, "Hranice", 7), Feat(2, "Jine", 7)});
        AddLine({{1000, 2000}, {1010, 2000}}, 1, 5);
        AddLine({{1000, 2000}, {1000, 2010}}, 2, 5);
        Fex = Write("plan/popis.fex", Utf8ToAnsi("[LAYERS]\nCOUNT=1\nLvl_0=7;0;HRANICE\n"
                                                 "[LTYPES]\nCOUNT=1\nSty_0=CONTINUOUS\n"
                                                 "[OBJEKTY]\n1;Hranice;;2;0;7;0;0;0;0;0;;0;1\n"));
        // The template's bare name is looked for in the test's folder.
        Cwd = std::filesystem::current_path();
        std::filesystem::current_path(Root.Path);
    }
    void TearDown() override {
        std::filesystem::current_path(Cwd);
        delete W.data();
        SetShellDialogs(nullptr);
        WorkGdsExportTest::TearDown();
    }
    TFExpLyxDXF& Okno() {
        W = new TFExpLyxDXF;
        W->SetGds(G.get());
        W->Show();
        return *W;
    }
    // The template of the program's folder: the entities alone.
    void Sablona() {
        Write("app/ACADQYD.HDR",
              "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n_E\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    }
    // The window's close request, and the window freed.
    static void Probehne() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TScriptedDialogs Shell;
    QPointer<TFExpLyxDXF> W;
    std::string Fex;
    std::filesystem::path Cwd;
};

TEST_F(FExpLyxDxfTest, CancellingTheDescriptionClosesTheWindow) {
    Shell.OpenNames = {std::nullopt};
    Okno();
    ASSERT_FALSE(Shell.Shown.empty());
    EXPECT_EQ(Shell.Shown.front(), "Popis převodu DXF <-> QYD");
    Probehne();
    EXPECT_TRUE(W.isNull());
}

// The grid of the drawing's features: "Hranice" switched on as the description maps it, "Jine" without a
// DXF feature cannot be; the proposed name and the scale; a picked name equal to the drawing's is refused.
TEST_F(FExpLyxDxfTest, TheGridNameAndScaleFollowTheDescription) {
    Shell.OpenNames = {Fex};
    TFExpLyxDXF& w = Okno();
    EXPECT_EQ(w.windowTitle().toStdString(), "Export AutoCAD DXF");
    ASSERT_EQ(w.DBGrid1->rowCount(), 2);
    EXPECT_EQ(w.DBGrid1->item(0, cZapnuto)->text().toStdString(), "Ano");
    EXPECT_EQ(w.DBGrid1->item(1, cZapnuto)->text().toStdString(), "Ne");
    EXPECT_FALSE(w.DBGrid1->item(1, cZapnuto)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(w.DBGrid1->item(0, cDgnFeat)->flags() & Qt::ItemIsEditable);
    w.DBGrid1->item(1, cZapnuto)->setText("Ano");
    EXPECT_FALSE(w.F.Radky[1].Zapnuto);
    w.DBGrid1->item(0, cZapnuto)->setText("Ne");
    EXPECT_FALSE(w.F.Radky[0].Zapnuto);
    EXPECT_EQ(w.FilenameEdit1->text().toStdString(), Path("plan/GP.DXF"));
    EXPECT_EQ(w.LabScale->text().toStdString(), "Měřítko výstupu 1 : 1000");
    EXPECT_EQ(w.RgTypSour->buttons().size(), 3);
    EXPECT_EQ(w.RgTypSour->button(0)->text().toStdString(), "x=-Y;y=-X 3.kvadrant(standardní DXF) ");
    EXPECT_EQ(w.RgTypSour->button(1)->text().toStdString(), "x= Y;y= X 1.kvadrant");
    EXPECT_EQ(w.RgTypSour->button(2)->text().toStdString(), "x= X;y= Y klasický Křovák");
    EXPECT_TRUE(w.RgTypSour->button(0)->isChecked());
    EXPECT_FALSE(w.BtnKon->isVisible());
    Shell.SaveNames = {Path("plan/../plan/GP.QYD")};
    w.FilenameEdit1Dialog();
    EXPECT_EQ(Shell.Shown.back(), TExpLyxDxf::JmenoVykresu);
    EXPECT_EQ(w.FilenameEdit1->text().toStdString(), Path("plan/GP.DXF"));
}

// "Start" writes the file by the orientation chosen, once per window; "Dokončit" then shows and closes.
TEST_F(FExpLyxDxfTest, StartWritesOnceAndDokoncitCloses) {
    Sablona();
    Shell.OpenNames = {Fex};
    TFExpLyxDXF& w = Okno();
    w.RgTypSour->button(2)->setChecked(true);
    w.Button1->click();
    const std::string dxf = platform::ReadWholeFile(Path("plan/GP.DXF"));
    EXPECT_NE(dxf.find("\r\n 10\r\n1000.0000\r\n 20\r\n2000.0000\r\n"), std::string::npos) << dxf;
    EXPECT_EQ(dxf.find("1000.0000\r\n 20\r\n2010.0000"), std::string::npos) << "Jine is not written";
    EXPECT_FALSE(w.Button1->isEnabled());
    EXPECT_TRUE(w.BtnKon->isVisible());
    EXPECT_TRUE(w.DBGrid1->isEnabled());
    w.BtnKon->click();
    Probehne();
    EXPECT_TRUE(W.isNull());
}

TEST_F(FExpLyxDxfTest, WithoutATemplateTheWindowClosesAndWritesNothing) {
    Shell.OpenNames = {Fex};
    TFExpLyxDXF& w = Okno();
    w.Button1->click();
    EXPECT_EQ(Shell.Shown.back(), "nenalezen soubor ACADQYD.HDR");
    EXPECT_FALSE(platform::FileExists(Path("plan/GP.DXF")));
    Probehne();
    EXPECT_TRUE(W.isNull());
}

// A file that cannot be made is told, the window stays with "Start" spent and no "Dokončit".
TEST_F(FExpLyxDxfTest, AFailedExportIsToldAndTheWindowStays) {
    Sablona();
    Shell.OpenNames = {Fex};
    TFExpLyxDXF& w = Okno();
    w.FilenameEdit1->setText(QString::fromStdString(Path("chybi/out.dxf")));
    w.Button1->click();
    ASSERT_GE(Shell.Shown.size(), 2u);
    EXPECT_NE(Shell.Shown.back().find("chybi"), std::string::npos) << Shell.Shown.back();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(w.Button1->isEnabled());
    EXPECT_FALSE(w.BtnKon->isVisible());
    Probehne();
    EXPECT_FALSE(W.isNull());
}

// The drawing closed under the window (its export windows let go of it) closes the window.
TEST_F(FExpLyxDxfTest, TheDrawingGoingClosesTheWindow) {
    Shell.OpenNames = {Fex};
    TFExpLyxDXF& w = Okno();
    ASSERT_TRUE(w.isVisible());
    w.SetGds(nullptr);
    EXPECT_FALSE(w.F.MaPopis());
    Probehne();
    EXPECT_TRUE(W.isNull());
}

} // namespace
} // namespace tarvo::test
