// The marking of centroids on the sample's drawing: by group and the work database, by state, and the swap
// and the emptying, each count against the store's own.
#include "areas/SelParCisEx.h"
#include "areas/tests/ExportVseDrawing.h"
#include "display/DgData_DbList.h" // TGdsDbLink
#include "workdrawing/DWorkGds.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

using SelParCisEx = ExportVseDrawingTest;

// The change of the number of selected elements by a marking run.
int32_t Oznac(TAbstractRepos& r, const TFiltrCentroidu& f, TSelectType mode) {
    int32_t n = 0;
    OznacCentroidy(r, f, mode, n);
    return n;
}

} // namespace

// The centroid tools leave alone the type bytes 133 and 139 as stored: deleted records of the codes 5 and 11.
TEST(SelParCisExTyp, TheStoredTypeByteDecides) {
    const struct {
        uint8_t typ;
        bool menitelny;
    } radky[] = {{116, true}, {122, true}, {133, false}, {139, false}, {5, true}, {116 | 0x80, true}};
    for (const auto& r : radky) {
        TElemObj el(nullptr, Full(116));
        el.eh().Typ = r.typ;
        EXPECT_EQ(MenitelnyTyp(el), r.menitelny) << int(r.typ);
    }
}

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
    const int32_t n = Oznac(r, f, elSelect);
    EXPECT_EQ(n, 61) << "the building parcels of the sample";
    EXPECT_EQ(PocetVybranych(r), n);
    // Each selected element is a group-1 centroid that the drawing's database link finds.
    TGdsDbLink* link = G->DbLink();
    ASSERT_TRUE(link);
    int32_t vybrane = 0;
    r.StartObjekty(NoLimits(), true, r.x_St);
    while (r.NextObjekt(r.x_St)) {
        const TElemObj& el = *r.x_St.ActObj;
        if (!el.ElSelected())
            continue;
        ++vybrane;
        TNParCisRec cc;
        el.ToNParCisRec(cc);
        EXPECT_EQ(el.GetParcSkup(), 1) << el.ElInd;
        EXPECT_TRUE(link->GotoCentrCislo(cc, true)) << el.ElInd;
    }
    EXPECT_EQ(vybrane, n);
    EXPECT_EQ(Oznac(r, f, elSelect), 0) << "selected already";
    f.Databaze = 1;
    EXPECT_EQ(Oznac(r, f, elSelect), 0) << "every one is in the database";

    // The land parcels neither new nor ceasing (those of the geometric plans are left out), then the swap
    // of groups 1 and 2.
    TFiltrCentroidu normalni;
    normalni.PSS = 1u << 2;
    normalni.Typ = 1;
    const int32_t n2 = Oznac(r, normalni, elSelect);
    EXPECT_GT(n2, 400);
    normalni.Typ = 3;
    EXPECT_EQ(Oznac(r, normalni, elSelect), 0) << "the new parcels are of the geometric plans";
    TFiltrCentroidu vse2;
    vse2.PSS = (1u << 1) | (1u << 2);
    const int32_t zmena = Oznac(r, vse2, elSwapSelect);
    EXPECT_EQ(n + n2 + zmena, PocetVybranych(r)) << "the swap's count is the store's";
    EXPECT_EQ(Oznac(r, vse2, elUnSelect), -PocetVybranych(r));
    EXPECT_EQ(PocetVybranych(r), 0);
    Oznac(r, vse2, elSelect);
    VyprazdniVyber(r);
    EXPECT_EQ(PocetVybranych(r), 0);
}

} // namespace tarvo::test
