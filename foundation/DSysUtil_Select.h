// Selection records: the identification of a picked object and an object selection with its owner.
#pragma once

#include "foundation/DCisBod.h"          // TCisloBoduKM
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec, TNParCisRec
#include "foundation/DSysUtil_Types.h"   // LoadAt, StoreAt
#include "foundation/SIGLIB.h"

#include <cstddef>
#include <cstdint>

namespace tarvo {

#pragma pack(push, 1)

// The identification of a picked object (66 bytes). The 24-byte variant part holds a point number,
// a parcel identifier, or the position kind and the vertex index.
struct TObjIdent2 {
    int64_t IDO4 = 0; // element number, or the record index of a point
    TDPoint P[2];     // the offered (image) point and a second (position) point
    TKK2Rec KK;       // quality codes of the two points
    uint8_t Variant[24] = {};

    TCisloBoduKM cbN() const { return LoadAt<TCisloBoduKM, VariantAt>(*this); }
    void SetCbN(const TCisloBoduKM& v) { StoreAt<TCisloBoduKM, VariantAt>(*this, v); }
    TNParCisRec ccN() const { return LoadAt<TNParCisRec, VariantAt>(*this); }
    void SetCcN(const TNParCisRec& v) { StoreAt<TNParCisRec, VariantAt>(*this, v); }
    int32_t iPoz() const { return LoadAt<int32_t, VariantAt>(*this); }
    void SetIPoz(int32_t v) { StoreAt<int32_t, VariantAt>(*this, v); }
    int32_t iVert() const { return LoadAt<int32_t, VariantAt + 4>(*this); }
    void SetIVert(int32_t v) { StoreAt<int32_t, VariantAt + 4>(*this, v); }

    static constexpr size_t VariantAt = 42;
};

// An object selection: the owning object and the object's identification.
struct TObjSelect {
    uint32_t Source = 0; // reference to the owning object (a handle its owner resolves)
    TObjIdent2 Data;
};

#pragma pack(pop)

static_assert(sizeof(TObjIdent2) == 66 && offsetof(TObjIdent2, P) == 8 && offsetof(TObjIdent2, KK) == 40);
static_assert(offsetof(TObjIdent2, Variant) == TObjIdent2::VariantAt);
static_assert(sizeof(TObjSelect) == 70 && offsetof(TObjSelect, Data) == 4);

} // namespace tarvo
