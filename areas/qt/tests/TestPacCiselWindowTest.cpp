// "Test parcelních čísel" over the sample's drawing and over a drawing without a work database.
#include "areas/qt/CentrInfo.h" // RegisterCentrInfoReceiver
#include "areas/qt/TestPacCisel.h"
#include "areas/tests/ExportVseDrawing.h"
#include "display/DisplayMsg.h"          // GDM_POINTAT
#include "foundation/DSysUtil_Parcels.h" // MakeNParCis
#include "platform/Messages.h"
#include "platform/Path.h"
#include "shell/ShellContext.h" // ResetShell
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Hooks.h" // ReposPorts
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h" // AddCentroid

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QListView>
#include <QPushButton>

#include <gtest/gtest.h>

#include <utility>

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
    ShellWindows().Register(TWinClass::TFTestPacCisel, [] { return std::make_unique<TFTestPacCisel>(); });
    TFTestPacCisel& w = *ShellWindows().Get<TFTestPacCisel>(TWinClass::TFTestPacCisel);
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

    // A centroid of a parcel the database holds, added meanwhile without its PAR_ID, is a yellow row once
    // the store's notice reaches the program's receiver.
    const platform::TReceiverId prijemce1374 = RegisterCentrInfoReceiver();
    const platform::TReceiverId predtim = std::exchange(ReposPorts().CentrInfoWindow, prijemce1374);
    const int n = w.VListBox->model()->rowCount();
    AddCentroid(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 1444, 2), {-790000, -1050000});
    r.Post();
    platform::MessageBus().processPendingMessages();
    ReposPorts().CentrInfoWindow = predtim;
    platform::MessageBus().Unregister(prijemce1374);
    ASSERT_EQ(w.VListBox->model()->rowCount(), n + 1);
    int zlute = 0;
    for (int i = 0; i < w.VListBox->model()->rowCount(); ++i)
        zlute += w.VListBox->model()->index(i, 0).data(Qt::BackgroundRole).value<QColor>() == QColor(Qt::yellow);
    EXPECT_EQ(zlute, 2 + 1) << "the sample's two and the new one";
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
