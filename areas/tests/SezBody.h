// Points of a drawing's coordinate list for the point tests: numbers 1230-5-bo of the 12-digit form.
#pragma once

#include "foundation/DCisBod.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj_Repos.h"

#include <gtest/gtest.h>

namespace tarvo::test {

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

} // namespace tarvo::test
