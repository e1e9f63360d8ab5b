// A parcel database for tests: the parcel queries of the drawing's database link over a list of parcels.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TMemParQydRec
#include "store/DWorkObj_Cisla.h"

#include <cstddef>
#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

namespace tarvo::test {

// The parcel queries of a database that knows some parcels.
class TFakeParcelDb : public TReposParcelDb {
public:
    struct TParcel {
        TNParCisRec cc;
        int64_t id = 0;
        int32_t vymera = 0;
        int32_t lv = 0;
        int64_t tel = 0;
        uint16_t druPoz = 0; // land kind
    };
    bool SelWorkPar(bool) override {
        Row = 0;
        return true;
    }
    bool GetSelWorkPar(TMemParQydRec& row) override {
        if (Row >= Parcels.size())
            return false;
        const TParcel& p = Parcels[Row];
        row = TMemParQydRec{};
        row.ccV = NParCisToVfkA(p.cc);
        row.ID_PAR = p.id;
        row.VYMERA_PARCELY = p.vymera;
        row.LV = p.lv;
        row.TEL_ID = p.tel;
        row.DRUPOZ_KOD = p.druPoz;
        return true;
    }
    bool NextWorkPar() override { return ++Row < Parcels.size(); }
    bool GotoCentrCislo(const TNParCisRec& value, bool) override {
        for (const TParcel& p : Parcels)
            if (p.cc.ParPodDil == value.ParPodDil && p.cc.KuZdpSk == value.KuZdpSk) {
                Found = p;
                return true;
            }
        return false;
    }
    std::string ColumnText(std::string_view column) override {
        if (column == "ID")
            return std::to_string(Found.id);
        return column == "STAV_DAT" ? "0" : "";
    }
    void DisableControls() override { ++Disabled; }
    void EnableControls() override { ++Enabled; }

    std::vector<TParcel> Parcels; // by parcel number
    size_t Row = 0;
    TParcel Found;
    int32_t Disabled = 0, Enabled = 0;
};

} // namespace tarvo::test
