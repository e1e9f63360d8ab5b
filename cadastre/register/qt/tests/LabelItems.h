// The label composition the query windows' tests answer with: "LV " and the title deed with a carriage
// return, then the area and nothing, 2 mm up and 1 mm left of the centroid.
#pragma once

#include "cadastre/parcel/SelDbCol.h"
#include "foundation/DMemRec.h"

#include <cstdint>

namespace tarvo::test {

inline bool LvAreaLabel(TMemRec& items, TSelDbCollPar& par, uint16_t feature, const char* lvColumn = "LVCIS",
                        const char* areaColumn = "VYMERA") {
    TSelDbCollItem lv, area;
    lv.Text.Assign("LV ");
    lv.Pol.Assign(lvColumn);
    lv.Oddel = 8;
    area.Pol.Assign(areaColumn);
    area.Oddel = 9;
    for (TSelDbCollItem* i : {&lv, &area}) {
        items.AppendRecord(i);
        items.Post();
    }
    par.IDF = feature;
    par.VerPos = 2;
    par.HorPos = -1;
    return true;
}

} // namespace tarvo::test
