// The centroid list over a copy of the sample's drawing: the rows of the index, the territories and
// evidences offered, the positioning by number, a new centroid and a click that shows its centroid.
#include "areas/CentrInfo.h"
#include "areas/qt/CentrInfo.h"
#include "areas/tests/ExportVseDrawing.h"
#include "display/DisplayMsg.h" // GDM_POINTAT
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Select.h"
#include "platform/Messages.h"
#include "shell/ShellContext.h" // ResetShell
#include "store/DWorkObj_CentrIdx.h"
#include "workdrawing/DWorkGds.h"

#include <QComboBox>
#include <QListView>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class CentrInfoWindow : public ExportVseDrawingTest {
protected:
    void TearDown() override {
        ResetShell();
        ExportVseDrawingTest::TearDown();
    }
};

} // namespace

TEST(CentrInfo, TheRowsNameTheNumberTheElementAndTheIdentifier) {
    TCentrIndex2 c;
    c.ind = 12;
    c.ID_PAR = 3168983306;
    c.ccN = MakeNParCis(0, 693936, 0, 0, 0, 0, 1444, 2);
    EXPECT_EQ(CentrInfoRadek(c), CentrIndexToStr(c) + "     12   3168983306");
    c.ID_PAR = 0;
    EXPECT_EQ(CentrInfoRadek(c), CentrIndexToStr(c) + "     12") << "no identifier";
    // Groups 2 (KN land) and 5 (PK land): KN and PK, series 2 only; group 1 adds series 1 before it.
    EXPECT_EQ(CentrInfoEvidence((1u << 2) | (1u << 5)),
              (std::vector<std::pair<std::string, uint8_t>>{{"KN", 0}, {"PK", 4}}));
    EXPECT_EQ(CentrInfoRady((1u << 2) | (1u << 5)), std::vector<uint8_t>{2});
    EXPECT_EQ(CentrInfoRady((1u << 2) | (1u << 1)), (std::vector<uint8_t>{1, 2}));
    EXPECT_TRUE(CentrInfoEvidence(0).empty());
}

TEST_F(CentrInfoWindow, TheListFollowsTheIndexAndShowsTheClickedCentroid) {
    OpenCopy("centrInfo");
    TAbstractRepos& r = *G->Repos();
    TFCentrInfo w;
    w.SetOwn(G.get());
    ASSERT_TRUE(r.CentrId);
    const int n = r.CentrId->Count();
    EXPECT_GT(n, 600);
    EXPECT_EQ(w.ListBox1->model()->rowCount(), n);
    EXPECT_EQ(w.windowTitle().toStdString(), G->SourceName());
    ASSERT_EQ(w.CBxKU->count(), 1);
    EXPECT_EQ(w.CBxKU->currentText().toStdString(), "693936");
    ASSERT_GT(w.CBxTyp->count(), 0);
    EXPECT_EQ(w.CBxTyp->itemText(0).toStdString(), "KN");

    // Beyond the last parcel of the last evidence and series: the index's last record.
    w.CBxTyp->setCurrentIndex(w.CBxTyp->count() - 1);
    w.TypClick();
    w.CBxSK->setCurrentIndex(w.CBxSK->count() - 1);
    w.Pozice();
    w.edPC->setValue(99999);
    EXPECT_EQ(w.ListBox1->currentIndex().row(), n - 1);

    AddCentroid(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 9999, 2), {-790000, -1050000});
    r.Post();
    w.CentrChanged();
    EXPECT_EQ(w.ListBox1->model()->rowCount(), n + 1);
    EXPECT_EQ(w.CBxKU->currentText().toStdString(), "693936") << "the chosen territory stays";

    TObjSelect ukazany;
    const auto prijemce = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_POINTAT)
            ukazany = std::any_cast<TObjSelect>(m.LParam);
    });
    platform::MessageBus().SetMainWindow(prijemce);
    w.Ukaz(0);
    platform::MessageBus().SetMainWindow(0);
    platform::MessageBus().Unregister(prijemce);
    const int64_t ukazanyPrvek = ukazany.Data.IDO4; // of a packed record
    EXPECT_EQ(ukazanyPrvek, r.CentrId->GetRecPtr(0)->ind);
}

} // namespace tarvo::test
