// The marking of centroids on the sample's drawing: by group and the work database, by state, and the swap
// and the emptying, each count against the store's own.
#include "areas/SelParCisEx.h"
#include "areas/tests/ExportVseDrawing.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

using SelParCisEx = ExportVseDrawingTest;

} // namespace

// Group 1 (KN building parcels) found in the work database: the sample's building parcels; the swap on a
// mixed set and the emptying keep the count the store has.
TEST_F(SelParCisEx, TheBuildingParcelsOfTheDatabaseAreSelected) {
    OpenCopy("vyberCentr");
    TAbstractRepos& r = *G->Repos();
    ASSERT_EQ(r.KnDbTyp(), 3);
    r.DeSelectAll();
    ASSERT_EQ(PocetVybranych(r), 0);
    TFiltrCentroidu f;
    f.PSS = 1u << 1;
    f.Databaze = 2;
    const int32_t n = OznacCentroidy(r, f, elSelect);
    EXPECT_EQ(n, 61) << "the building parcels of the sample";
    EXPECT_EQ(PocetVybranych(r), n);
    EXPECT_EQ(OznacCentroidy(r, f, elSelect), 0) << "selected already";
    f.Databaze = 1;
    EXPECT_EQ(OznacCentroidy(r, f, elSelect), 0) << "every one is in the database";

    // The land parcels neither new nor ceasing (those of the geometric plans are left out), then the swap
    // of groups 1 and 2.
    TFiltrCentroidu normalni;
    normalni.PSS = 1u << 2;
    normalni.Typ = 1;
    const int32_t n2 = OznacCentroidy(r, normalni, elSelect);
    EXPECT_GT(n2, 400);
    normalni.Typ = 3;
    EXPECT_EQ(OznacCentroidy(r, normalni, elSelect), 0) << "the new parcels are of the geometric plans";
    TFiltrCentroidu vse2;
    vse2.PSS = (1u << 1) | (1u << 2);
    const int32_t zmena = OznacCentroidy(r, vse2, elSwapSelect);
    EXPECT_EQ(n + n2 + zmena, PocetVybranych(r)) << "the swap's count is the store's";
    EXPECT_EQ(OznacCentroidy(r, vse2, elUnSelect), -PocetVybranych(r));
    EXPECT_EQ(PocetVybranych(r), 0);
    OznacCentroidy(r, vse2, elSelect);
    VyprazdniVyber(r);
    EXPECT_EQ(PocetVybranych(r), 0);
}

} // namespace tarvo::test
