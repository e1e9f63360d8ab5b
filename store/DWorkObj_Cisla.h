// Area and parcel numbering: the records a numbering hands back to its caller (centroids outside every
// area, pairs of conflicting centroids, the culture table) and the parcel queries of a store's cadastral
// database link, through which the numbering reads parcel ids, areas and ownership sheets.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TNParCisRec, TCentrCisloX
#include "foundation/DSysUtil_Types.h"   // TShortString
#include "foundation/SIGLIB.h"           // TDPoint

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

struct TMemParQydRec;

#pragma pack(push, 1)

// A centroid of a numbering's error tables: its element number, position and the number read from it.
// The table of conflicting centroids holds pairs: the whole parcel number, then its sub-number or part.
struct TCentrPolohaRec {
    int32_t ind = 0;
    TDPoint XY;
    int32_t nic = 0;
    TNParCisRec ccN;
};

// An entry of the culture table: a land-use symbol feature, the count of its symbols found and its
// export parameters (enabled, level, colour, weight, style, fill colour, fill type).
struct TCentrKutlRec0 {
    uint16_t IDF = 0;
    uint16_t Stat = 0;
    uint16_t Count = 0;
    uint8_t Kult = 0;
    uint8_t xxxx = 0;
    TShortString<19> Name;
    uint8_t df[6] = {};
    int32_t FillTyp = 0;
};

#pragma pack(pop)

static_assert(sizeof(TCentrPolohaRec) == 40 && offsetof(TCentrPolohaRec, ccN) == 24);

// The parcel queries of the cadastral database a store is linked to. Every answer defaults to "absent".
class TReposParcelDb {
public:
    virtual ~TReposParcelDb() = default;
    // The parcel query ordered by parcel number; rows are read with GetSelWorkPar until it answers false.
    virtual bool SelWorkPar(bool /*getLV*/) { return false; }
    virtual bool GetSelWorkPar(TMemParQydRec& /*row*/) { return false; }
    virtual bool NextWorkPar() { return false; }
    // The query of the parcels' current number labels, ordered by parcel id.
    virtual bool SelWorkPar_OP() { return false; }
    virtual bool GetSelWorkPar_OP(int64_t& /*parId*/, int64_t& /*labelId*/) { return false; }
    virtual bool NextWorkPar_OP() { return false; }
    // The territory has double numbering (land and building parcels apart).
    virtual bool JeDvojiCis(int32_t /*ku*/, int32_t /*defKu*/, bool defValue) { return defValue; }
    // Positions the parcel query on the number; its columns are then read by name.
    virtual bool GotoCentrCislo(const TNParCisRec& /*value*/, bool /*noShow*/) { return false; }
    virtual bool GotoCentrCislo(const TCentrCisloX& /*value*/, int32_t /*ku*/, int32_t /*kuPuv*/,
                                bool /*noShow*/) {
        return false;
    }
    virtual std::string ColumnText(std::string_view /*column*/) { return {}; }
    // The controls of the query's dataset; the numbering disables them while it reads.
    virtual void DisableControls() {}
    virtual void EnableControls() {}
};

// The controls of a link's query disabled for a scope, re-enabled also on exceptions.
class TParcelDbControlsOff {
public:
    explicit TParcelDbControlsOff(TReposParcelDb* db) : FDb(db) {
        if (FDb)
            FDb->DisableControls();
    }
    ~TParcelDbControlsOff() {
        if (FDb)
            FDb->EnableControls();
    }
    TParcelDbControlsOff(const TParcelDbControlsOff&) = delete;
    TParcelDbControlsOff& operator=(const TParcelDbControlsOff&) = delete;

private:
    TReposParcelDb* FDb;
};

} // namespace tarvo
