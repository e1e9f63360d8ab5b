// Points of a drawing's coordinate list for the point tests: numbers 1230-5-bo of the 12-digit form, and the
// drawings that hold them.
#pragma once

#include "foundation/DCisBod.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj_Cisla.h" // TReposParcelDb
#include "store/DWorkObj_Hooks.h" // TVfkSezRecN
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

namespace tarvo::test {

// The database's points as a drawing's work-database link would give them.
class TMdbBody : public TReposParcelDb {
public:
    bool IntitVfkSez(TSezTyp, const TDataTransfObj&, std::vector<TVfkSezRecN>& table) override {
        table = Body;
        return true;
    }
    std::vector<TVfkSezRecN> Body;
};

inline TCisloBoduK CisloBodu(uint16_t bo) {
    return MakeCisloBoduM2(-1, 1230, 5, bo, 0);
}

// The point put into the list (and its position index) as the list's own saving does.
inline void PridejBod(TAbstractRepos& r, const TCisloBoduK& cb, TDPoint xy, TDPoint pol = UndefDPoint,
                      TKK2Rec kk = {8, 0}, double z = 0, double zpol = UndefCoord, uint16_t s1 = 0) {
    TDSezRec_2 b;
    InitBodrs(b);
    b.CbN = r.ToCislo(cb);
    b.XY = xy;
    b.Z = z;
    b.XYpol = pol;
    b.Zpol = zpol;
    b.KK = kk;
    b.BStatS = 6;
    b.BStatS1 = s1;
    ASSERT_GE(r.XSezObj->PutBod(b), 0);
}
inline void PridejBod(TAbstractRepos& r, uint16_t bo, TDPoint xy, TDPoint pol = UndefDPoint,
                      TKK2Rec kk = {8, 0}, double z = 0, double zpol = UndefCoord, uint16_t s1 = 0) {
    PridejBod(r, CisloBodu(bo), xy, pol, kk, z, zpol, s1);
}

// The list's first point that has a position, its position moved by dx in X and rewritten; the point as it
// is now (without a position when the list has none).
inline TDSezRec_2 PosunPolohuPrvnihoBodu(TXyzObj0& list, double dx) {
    TXyzData0& data = *list.XYZData();
    TDSezRec_2 b;
    for (int32_t i = 1; i <= data.GetCount(); ++i)
        if (data.ReadBodA(*data.ActBod, i) && JeDefBod(data.ActBod->FBod().XYpol)) {
            b = data.ActBod->FBod();
            b.XYpol.X += dx;
            list.RewriteBod(b, nullptr);
            break;
        }
    return b;
}

// New drawings of the boundary feature under edit, each with its coordinate list of both image and position.
class ListDrawingTest : public WorkGdsTest {
protected:
    std::unique_ptr<TGdsPoly> OpenListDrawing(const std::string& rel,
                                              const std::vector<TFeatureRec>& fea = {
                                                  Feature(1, Fea_Line, "Hranice", 1, 0x0001)}) {
        Catalogue(fea);
        std::unique_ptr<TGdsPoly> g = Open(WriteBytes(rel, DrawingOf({CatalogueRecordOf(fea)})), otEdit);
        EXPECT_TRUE(g && g->Repos() && g->Repos()->XSezObj) << rel;
        return g;
    }
};

} // namespace tarvo::test
