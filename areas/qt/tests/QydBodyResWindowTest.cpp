// "Import bodů RESu" over a drawing of its own and a second drawing's list.
#include "areas/qt/QydBodyRes.h"

#include "areas/tests/AreaDrawing.h"
#include "areas/tests/SezBody.h"
#include "areas/qt/tests/GaugeAction.h"
#include "foundation/DPomUtil.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "shell/ShellContext.h" // ResetShell
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Repos.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>
#include <functional>
#include <utility>

namespace tarvo::test {
namespace {

class QydBodyResWindow : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        const std::vector<TFeatureRec> fea = {Feature(1, Fea_Line, "Hranice", 1, 0x0001)};
        Catalogue(fea);
        G = Open(WriteBytes("p.QYD2", DrawingOf({CatalogueRecordOf(fea)})), otEdit);
        ASSERT_TRUE(G && G->Repos() && G->Repos()->XSezObj);
        W = std::make_unique<TFQydBodyRes>();
        W->SetGDS(G.get());
    }
    void TearDown() override {
        W.reset();
        Res.reset();
        G.reset();
        ResetShell();
        WorkGdsTest::TearDown();
    }
    static void Bod(TGdsPoly& g, uint16_t bo, TDPoint xy) { PridejBod(*g.Repos(), bo, xy); }
    std::unique_ptr<TGdsPoly> G, Res;
    std::unique_ptr<TFQydBodyRes> W;
};

// Without another list the window says so and closes.
TEST_F(QydBodyResWindow, WithoutAnotherListTheWindowCloses) {
    W->Show();
    EXPECT_FALSE(W->Showing());
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Musí být otevřen další seznam souřadnic"});
}

// "Start hledání" lists the place with its find; "Zaměň (>)" takes it, and closing after the replacement
// runs the point numbering test.
TEST_F(QydBodyResWindow, APlaceIsReplacedAndClosingRunsTheNumberingTest) {
    const std::vector<TFeatureRec> fea = {Feature(1, Fea_Line, "Hranice", 1, 0x0001)};
    Res = Open(WriteBytes("res.QYD2", DrawingOf({CatalogueRecordOf(fea)})), otEdit);
    ASSERT_TRUE(Res && Res->Repos() && Res->Repos()->XSezObj);
    Bod(*G, 1, {100, 100});
    Bod(*Res, 101, {100.1, 100});
    W->Show();
    ASSERT_TRUE(W->Showing());
    W->Button1->click();
    EXPECT_EQ(W->LabPozice->text(), "1/1");
    EXPECT_EQ(W->LstH->rowCount(), 1);
    EXPECT_EQ(W->ListBox1->count(), 1);
    EXPECT_TRUE(W->ListBox1->item(0)->text().endsWith(" - bod seznamu souřadnic"));
    EXPECT_TRUE(W->PanXY0->text().startsWith("Nalezeno 1x  Y=100.00  X=100.00"))
        << W->PanXY0->text().toStdString();
    EXPECT_TRUE(W->windowTitle().startsWith("1  0 - 0/1")) << W->windowTitle().toStdString();
    W->Button4->click();
    EXPECT_EQ(W->Res()->nZmen, 1);
    EXPECT_FALSE(W->Button4->isEnabled());
    Windows.Log.clear();
    W->close();
    EXPECT_NE(WindowLog().find("TFQydTestSez Create"), std::string::npos) << WindowLog();
}

// A close during the search waits until the search returns; then the window goes.
TEST_F(QydBodyResWindow, AClosingDuringTheSearchWaitsForIt) {
    const std::vector<TFeatureRec> fea = {Feature(1, Fea_Line, "Hranice", 1, 0x0001)};
    Res = Open(WriteBytes("res.QYD2", DrawingOf({CatalogueRecordOf(fea)})), otEdit);
    for (uint16_t k = 1; k <= 20; ++k) {
        Bod(*G, k, {100.0 + k, 100});
        Bod(*Res, uint16_t(100 + k), {100.1 + k, 100});
    }
    TGaugeAction gauge;
    CreateProgressList(nullptr, &gauge);
    W->Show();
    bool closedDuring = true;
    gauge.Action = [&] {
        W->close();
        closedDuring = !W->Showing();
    };
    W->Button1->click();
    FreeProgressList();
    EXPECT_FALSE(closedDuring) << "the window stays while the search runs";
    EXPECT_FALSE(W->Showing());
    EXPECT_EQ(W->Res(), nullptr);
}

// A list closed after the window opened is no longer searched: with no other list left the window says so.
TEST_F(QydBodyResWindow, AClosedListIsNotSearched) {
    const std::vector<TFeatureRec> fea = {Feature(1, Fea_Line, "Hranice", 1, 0x0001)};
    Res = Open(WriteBytes("res.QYD2", DrawingOf({CatalogueRecordOf(fea)})), otEdit);
    Bod(*G, 1, {100, 100});
    Bod(*Res, 101, {100.1, 100});
    W->Show();
    ASSERT_TRUE(W->Showing());
    Res.reset();
    W->Button1->click();
    EXPECT_FALSE(W->Showing());
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Musí být otevřen další seznam souřadnic"});
}

// A protocol that cannot be opened is shown as an error and the window goes on.
TEST_F(QydBodyResWindow, AProtocolThatCannotBeOpenedIsShown) {
    const std::vector<TFeatureRec> fea = {Feature(1, Fea_Line, "Hranice", 1, 0x0001)};
    Res = Open(WriteBytes("res.QYD2", DrawingOf({CatalogueRecordOf(fea)})), otEdit);
    std::filesystem::create_directory(Path("p_RES.PRN"));
    W->Show();
    W->Button1->click();
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(W->Showing());
    EXPECT_EQ(W->LabPozice->text(), "0/0");
}

} // namespace
} // namespace tarvo::test
