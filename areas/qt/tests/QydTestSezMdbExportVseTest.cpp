// "Porovnání  bodů s MDB" run by the drawing's command on the sample's drawing and its work database.
#include "areas/qt/QydTestSezMdb.h"
#include "areas/tests/SezBody.h"
#include "areas/tests/ExportVseDrawing.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "shell/ShellContext.h" // ResetShell
#include "store/DWorkObj_Repos.h"

#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tarvo::test {
namespace {

// The application's window of the comparison, the real one; no other window.
class TMdbWindows : public TAppWindows {
public:
    TAppWindow* AppWindow(TWinClass c, bool create) override {
        if (c != TWinClass::TFQydTestSezMdb)
            return nullptr;
        if (!W && create)
            W = std::make_unique<TFQydTestSezMdb>();
        return W.get();
    }
    std::unique_ptr<TAppWindow> NewWindow(TWinClass) override { return nullptr; }
    std::unique_ptr<TFQydTestSezMdb> W;
};

class QydTestSezMdbExportVse : public ExportVseDrawingTest {
protected:
    void SetUp() override {
        ExportVseDrawingTest::SetUp();
        if (IsSkipped())
            return;
        WorkGdsPorts().Windows = &Okna;
    }
    void TearDown() override {
        Okna.W.reset();
        ResetShell();
        ExportVseDrawingTest::TearDown();
    }
    TMdbWindows Okna;
};

} // namespace

// The sample's list is its database's points: all found, none differs. A list point moved in its position's
// X is the one row afterwards, marked "----5-" with the database's values.
TEST_F(QydTestSezMdbExportVse, TheSampleListAgreesWithItsDatabase) {
    OpenCopy("mdbTest");
    TAbstractRepos& r = *G->Repos();
    ASSERT_EQ(r.KnDbTyp(), 3) << "linked to its work database";
    G->SezTestMdb();
    ASSERT_TRUE(Okna.W && Okna.W->Showing());
    EXPECT_EQ(Okna.W->windowTitle().toStdString(),
              "5438/5438 Seznam/Mdb bodů  5438 nalezeno v MDB 0 neshoda");
    EXPECT_EQ(Okna.W->SMDBGrid1->rowCount(), 0);

    // The first point that has a position, moved by 7 cm in X.
    const TDSezRec_2 b = PosunPolohuPrvnihoBodu(*r.XSezObj, 0.07);
    ASSERT_TRUE(JeDefBod(b.XYpol));
    G->SezTestMdb();
    ASSERT_TRUE(Okna.W && Okna.W->Showing());
    ASSERT_EQ(Okna.W->SMDBGrid1->rowCount(), 1);
    EXPECT_EQ(Okna.W->SMDBGrid1->item(0, 0)->text().toStdString(), r.XSezObj->TiskCisBod(b.CbN));
    EXPECT_EQ(Okna.W->SMDBGrid1->item(0, 7)->text().toStdString(), "----5-");
    EXPECT_EQ(Okna.W->windowTitle().toStdString(),
              "5438/5438 Seznam/Mdb bodů  5438 nalezeno v MDB 1 neshoda");
}

} // namespace tarvo::test
