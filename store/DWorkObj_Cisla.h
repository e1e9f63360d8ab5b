// Area and parcel numbering: the records a numbering hands back to its caller (centroids outside every
// area, pairs of conflicting centroids, the culture table) and the parcel queries of a store's cadastral
// database link, through which the numbering reads parcel ids, areas and ownership sheets.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TNParCisRec, TCentrCisloX
#include "foundation/DSysUtil_Types.h"   // TShortString
#include "foundation/SIGLIB.h"           // TDPoint
#include "store/DWorkObj_Atr.h"          // TLineCentrID

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TDataTransfObj;
struct TMemParQydRec;
struct TVfkSezRecN;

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

// An element taken from the exchange file with its identity there: the identity, the parcel label of a
// parcel centroid, the proceedings it came into being in (-1 unknown), its type, drawing number, feature,
// 1 in Stat when it is marked to be cancelled, and its element number.
struct TElVfkIdent {
    // The identity as TVfkIdRec lays it out (kind, 4 bytes of padding, value), packed into the record.
    struct TId {
        uint32_t kind = 0;
        uint32_t pad = 0;
        int64_t value = 0;
    } e;
    int64_t OP_ID = 0;
    int64_t RIZENI_ID_VZNIKU = -1;
    int64_t RIZENI_ID_VZNIKU2 = -1;
    uint8_t etyp = 0;
    uint8_t VykN = 0;
    uint16_t IDF = 0;
    uint16_t Stat = 0;
    int32_t ElInd = 0;
};

#pragma pack(pop)

static_assert(sizeof(TVfkIdRec) == sizeof(TElVfkIdent::TId) && sizeof(TElVfkIdent) == 50 && offsetof(TElVfkIdent, etyp) == 40 &&
              offsetof(TElVfkIdent, ElInd) == 46);

// A parcel of the cadastral database read by its id: its number unpacked, the land-kind, use and
// area-determination codes, the area and the title deed (0 without one).
struct TMdbParcRec {
    int64_t ID = 0;
    TParCisVFKA ciV;
    int32_t DRUPOZ = 0;
    int32_t ZPVYPA = 0;
    int32_t ZPURVY = 0;
    int32_t VYMERA = 0;
    int64_t TEL_ID = 0;
};

static_assert(sizeof(TCentrPolohaRec) == 40 && offsetof(TCentrPolohaRec, ccN) == 24);

// The soil-valuation codes of the two sides of a boundary line (0 where no area with one code lies),
// in the side-code table ordered by the element number; the rest is the line's attribute 4201.
struct TBpejStranaRec {
    int32_t ElInd = 0;
    TLineCentrID kody;
};

static_assert(sizeof(TBpejStranaRec) == 16);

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
    // The parcel table is open; the numbering kind of its row with the id (0 when none).
    virtual bool ParTableOpen() { return false; }
    virtual int32_t DruhCislovaniPar(int64_t /*id*/) { return 0; }
    // The id of the parcel's current number label; 0 when none.
    virtual int64_t Par_IDtoOP_ID(int64_t /*parId*/) { return 0; }
    // The look-ups of the proceedings the elements came into being in prepared, the soil-valuation lines
    // being those of the feature (0 none); then those of an identity, whose fields stay as they are when
    // the database does not know them.
    virtual void InitGetRIZENI_ID_VZNIKU(uint16_t /*errBpej*/) {}
    virtual void GetRIZENI_ID_VZNIKU(TElVfkIdent& /*rec*/) {}
    // The points of this database that have a position, placed through the converter in the list kind's
    // numbers; false without a point table.
    virtual bool IntitVfkSez(TSezTyp /*kind*/, const TDataTransfObj& /*tr*/, std::vector<TVfkSezRecN>& /*table*/) {
        return false;
    }
    // The parcel-number test query over the parcels not ended by a proceeding (JineKU: only those with
    // an evidence code and a territory of origin): the current row is read with GetSelTestParCis, the
    // query moves on with NextTestParCis and ends with CloseTestParCis.
    virtual bool SelTestParCis() { return false; }
    virtual bool SelTestParCisJineKU() { return false; }
    virtual bool GetSelTestParCis(TCentrIndexVfk& /*rec*/) { return false; }
    virtual bool NextTestParCis() { return false; }
    virtual void CloseTestParCis() {}
    // The parcel with the id; false with the record cleared but for its id when there is none.
    virtual bool IdToParCisVFKA(int64_t id, TMdbParcRec& rec) {
        rec = TMdbParcRec{};
        rec.ID = id;
        return false;
    }
    // The current soil-quality parts of the parcel (code and area of each); false without them.
    struct TBdpDil {
        int32_t BPEJ_KOD = 0, VYMERA = 0;
    };
    virtual bool SelBDP(int64_t /*parId*/, std::vector<TBdpDil>& parts) {
        parts.clear();
        return false;
    }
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
