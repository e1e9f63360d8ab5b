// "Záměna  KATUZE  parcelních čísel " over a drawing without centroids and over a copy of the sample's
// drawing: the grid of the codes, the check of the new code with its hint, "Vyber" and the swap.
#include "areas/qt/ParC_KU.h"
#include "areas/ParC_KU.h"
#include "areas/tests/ExportVseDrawing.h"
#include "areas/tests/PetUzemi.h"
#include "platform/Path.h"
#include "shell/ShellContext.h" // ResetShell
#include "workdrawing/DWorkGds.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class ParC_KUWindow : public ExportVseDrawingTest {
protected:
    void TearDown() override {
        SetPrehledKU(nullptr);
        ResetShell();
        ExportVseDrawingTest::TearDown();
    }
    static std::string Bunka(const TFParC_KU& w, int row, int col) {
        const QTableWidgetItem* i = w.DrawGrid1->item(row, col);
        return i ? i->text().toStdString() : std::string();
    }
};

} // namespace

TEST_F(ParC_KUWindow, ADrawingWithoutCentroidsShowsAnEmptyGridAndNoSwap) {
    TPetUzemi prehled;
    SetPrehledKU(&prehled);
    const std::string ext = platform::ExtractFileExt(G->SourceName());
    auto bez = Open(WriteBytes("bez/p" + ext, OneLineDrawing(0, 0, 100, 0)), otEdit);
    ASSERT_TRUE(bez && bez->Repos());
    TFParC_KU w;
    w.SetGDS(bez.get());
    w.Napln();
    EXPECT_EQ(w.DrawGrid1->rowCount(), 0);
    EXPECT_TRUE(w.edOld->text().isEmpty());
    w.edKU->setText("693944");
    EXPECT_FALSE(w.btnZamenit->isEnabled());
    EXPECT_EQ(w.edKU->toolTip().toStdString(), "chybné KATUZE ???");
    EXPECT_FALSE(w.cbJenVybrane->isEnabled()) << "nothing selected";
}

// The sample's code with its count; a code below 600016 or unknown keeps the swap disabled with its hint;
// "Vyber" takes the overview's choice; the swap moves every centroid and the grid shows the new code. Without
// the overview "Vyber" is hidden and no code passes.
TEST_F(ParC_KUWindow, TheNewCodeIsCheckedAndTheSwapMovesTheCentroids) {
    OpenCopy("kuOkno");
    TPetUzemi prehled;
    SetPrehledKU(&prehled);
    TFParC_KU w;
    w.SetGDS(G.get());
    w.Napln();
    EXPECT_FALSE(w.btnVyber->isHidden());
    ASSERT_EQ(w.DrawGrid1->rowCount(), 1);
    EXPECT_EQ(Bunka(w, 0, 1), "693936");
    EXPECT_EQ(Bunka(w, 0, 2), "623");
    EXPECT_EQ(w.edOld->text().toStdString(), "693936");
    EXPECT_EQ(w.edOld->toolTip().toStdString(), "území 693936");
    for (const char* zly : {"600000", "693940", ""}) {
        w.edKU->setText(zly);
        EXPECT_FALSE(w.btnZamenit->isEnabled()) << zly;
        EXPECT_EQ(w.edKU->toolTip().toStdString(), "chybné KATUZE ???") << zly;
    }
    w.btnVyber->click();
    EXPECT_EQ(w.edKU->text().toStdString(), "693952");
    EXPECT_TRUE(w.btnZamenit->isEnabled());
    w.edKU->setText("693944");
    ASSERT_TRUE(w.btnZamenit->isEnabled());
    EXPECT_EQ(w.edKU->toolTip().toStdString(), "území 693944");
    w.btnZamenit->click();
    ASSERT_EQ(w.DrawGrid1->rowCount(), 1);
    EXPECT_EQ(Bunka(w, 0, 1), "693944");
    EXPECT_EQ(Bunka(w, 0, 2), "623");

    SetPrehledKU(nullptr);
    w.Napln();
    EXPECT_TRUE(w.btnVyber->isHidden());
    w.edKU->setText("693936");
    EXPECT_FALSE(w.btnZamenit->isEnabled()) << "no area known without the overview";
}

} // namespace tarvo::test
