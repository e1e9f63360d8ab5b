// Test fixture: a small element store that records what element buffers ask of it.
#pragma once

#include "display/DGBroker_Blizke.h" // TSelObjVert_2
#include "foundation/DCisBod.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "store/DWorkObj.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::test {

// The full type of an element: its kind in the high byte, its code in the low one.
constexpr uint16_t Full(uint8_t code, uint8_t vtyp = 2) {
    return uint16_t(vtyp << 8 | code);
}

class TTestRepos : public TAbstractRepos {
public:
    TTestRepos() {
        AdrF = std::make_unique<TFile_Rec>("$.$", fmCreate, 0, int32_t(sizeof(TObjIndex)), 1024, 1024);
    }

    void SaveElement(TElemObj& el, bool) override {
        if (FailSave)
            throw std::runtime_error("zápis selhal");
        ++Saves;
        el.ElStat &= ~esAll;
    }
    int32_t GetData(void* buffer, int32_t len) override {
        const int32_t n = std::min<int32_t>(len, int32_t(Data.size() - DataPos));
        if (n > 0)
            std::memcpy(buffer, Data.data() + DataPos, size_t(n));
        DataPos += size_t(n);
        return n;
    }
    // A buffer of the main cursor.
    TElemObj& MainObj(uint16_t typ) {
        St.ActObj = std::make_unique<TElemObj>(this, typ);
        return *St.ActObj;
    }

    bool FailSave = false;
    int32_t Saves = 0;
    std::vector<uint8_t> Data; // what GetData reads from
    size_t DataPos = 0;
};

// A dimension vertex at (x, y) with point number bo of territory 6930, sheet 12, quality code 3.
inline TSelObjVert_2 DimVert(double x, double y, uint16_t bo = 0) {
    TSelObjVert_2 v;
    v.XY = {x, y};
    v.XYpol = UndefDPoint;
    v.PID = bo;
    v.exN.cbN = TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 12, bo, 0));
    v.exN.KK = {3, 0};
    return v;
}

} // namespace tarvo::test
