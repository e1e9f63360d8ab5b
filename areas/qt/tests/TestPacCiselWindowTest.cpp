// "Test parcelních čísel" over the sample's drawing and over a drawing without a work database.
#include "areas/qt/TestPacCisel.h"
#include "areas/tests/ExportVseDrawing.h"
#include "display/DisplayMsg.h"          // GDM_POINTAT
#include "foundation/DSysUtil_Parcels.h" // MakeNParCis
#include "platform/Messages.h"
#include "platform/Path.h"
#include "shell/ShellContext.h" // ResetShell
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h" // AddCentroid

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QListView>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class TestPacCiselWindow : public ExportVseDrawingTest {
protected:
    void TearDown() override {
        ResetShell();
        ExportVseDrawingTest::TearDown();
    }
};

} // namespace

// The sample's centroids in the index's order, the area's parcels green, nothing to remove.
TEST_F(TestPacCiselWindow, TheSamplesCentroidsAreGreen) {
    OpenCopy("testPacOkno");
    TFTestPacCisel w;
    w.SetGDS(G.get());
    TAbstractRepos& r = *G->Repos();
    ASSERT_EQ(w.VListBox->model()->rowCount(), r.CentrId->Count());
    EXPECT_FALSE(w.btnOdstran->isEnabled());
    EXPECT_EQ(w.CBxKU->currentText().toStdString(), "693936");
    int zelene = 0;
    for (int i = 0; i < w.VListBox->model()->rowCount(); ++i)
        zelene += w.VListBox->model()->index(i, 0).data(Qt::BackgroundRole).value<QColor>() ==
                  QColor(0xC0, 0xDC, 0xC0);
    EXPECT_EQ(zelene, 615);
    EXPECT_TRUE(Dialogs.Messages.empty());

    // A clicked row's centroid is shown in the map.
    TObjSelect ukazany;
    const auto prijemce = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_POINTAT)
            ukazany = std::any_cast<TObjSelect>(m.LParam);
    });
    platform::MessageBus().SetMainWindow(prijemce);
    emit w.VListBox->clicked(w.VListBox->model()->index(2, 0));
    platform::MessageBus().SetMainWindow(0);
    platform::MessageBus().Unregister(prijemce);
    const int64_t ukazanyPrvek = ukazany.Data.IDO4; // of a packed record
    EXPECT_EQ(ukazanyPrvek, r.CentrId->GetRecPtr(2)->ind);

    // A centroid added meanwhile is a row once the store tells of it.
    const int n = w.VListBox->model()->rowCount();
    AddCentroid(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 9999, 2), {-790000, -1050000});
    r.Post();
    w.CentrChanged();
    EXPECT_EQ(w.VListBox->model()->rowCount(), n + 1);
}

TEST_F(TestPacCiselWindow, ADrawingWithoutAWorkDatabaseIsToldAndTheWindowCloses) {
    const std::string ext = platform::ExtractFileExt(G->SourceName());
    auto bez = Open(WriteBytes("bez/p" + ext, OneLineDrawing(0, 0, 100, 0)), otEdit);
    ASSERT_TRUE(bez);
    TFTestPacCisel w;
    w.show();
    w.SetGDS(bez.get());
    for (int i = 0; i < 5 && w.isVisible(); ++i)
        QApplication::processEvents();
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Musí být připojena databáze MDB!!!"});
    EXPECT_FALSE(w.isVisible());
}

} // namespace tarvo::test
