// A walk over the elements of a set of features with the store's work cursor wSt.
#pragma once

#include "foundation/DClasses.h" // TEBits
#include "store/DWorkObj_Repos.h"

#include <initializer_list>
#include <span>

namespace tarvo {

// The cursor wSt over the elements of the features (it tests their feature numbers, so the set holds
// those); the cursor forgets the set when it goes.
class TFeatureCursor {
public:
    template <class Idfs>
    TFeatureCursor(TAbstractRepos& r, const Idfs& idfs) : R(r) {
        for (const uint16_t idf : idfs)
            Bits.SetBit(idf, true);
        TRepStatRec& c = R.wSt;
        c.TPR.ltyp.set();
        c.TPR.lkat = Levels1To127();
        R.StartObjektyF(NoLimits(), true, c, 0, &Bits);
    }
    TFeatureCursor(TAbstractRepos& r, std::initializer_list<uint16_t> idfs)
        : TFeatureCursor(r, std::span<const uint16_t>(idfs.begin(), idfs.size())) {}
    ~TFeatureCursor() { R.TestFreeSEBits(&Bits); }
    TFeatureCursor(const TFeatureCursor&) = delete;
    TFeatureCursor& operator=(const TFeatureCursor&) = delete;

    TElemObj* Next() { return R.NextObjekt(R.wSt) ? R.wSt.ActObj.get() : nullptr; }

private:
    TAbstractRepos& R;
    TEBits Bits;
};

} // namespace tarvo
