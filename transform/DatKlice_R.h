// The control points of a raster's georeference: rows of a raster point and its map target, the key
// fitted from the active rows after every change, and the block the raster's key file keeps of them.
#pragma once

#include "foundation/DSysUtil_Types.h" // TString15
#include "foundation/SIGLIB.h"         // TDPoint
#include "foundation/SIGLIB_Transf.h"  // T2DTransf
#include "transform/DatKlice.h"        // TKlicErr
#include "transform/DatKlice_Rows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace tarvo {

class TGDSpomEl;
class TListDatKliceR;

#pragma pack(push, 1)
// One control point as the key file stores it.
struct TBodDatKliceR {
    TString15 cb1;
    TString15 cb2; // the target's point number
    TDPoint BZ;    // raster point, raster coordinates
    TDPoint BC;    // target, map coordinates
    TDPoint Odch;  // residual
};
#pragma pack(pop)
static_assert(sizeof(TBodDatKliceR) == 80);

class TRadekDatKliceR : public TDatKliceRow<TListDatKliceR> {
public:
    using TOwner = TListDatKliceR;
    explicit TRadekDatKliceR(TListDatKliceR* aOwn) : TDatKliceRow(aOwn) {}
    // Removes both marks from the auxiliary drawing.
    ~TRadekDatKliceR();
    TRadekDatKliceR(const TRadekDatKliceR&) = delete;
    TRadekDatKliceR& operator=(const TRadekDatKliceR&) = delete;

    uint8_t stav = 0;              // bit 0x1 raster point set, 0x2 target set
    alignas(8) TBodDatKliceR ZC{}; // its points are read as doubles
    TGDSpomEl* k1 = nullptr;       // mark at the raster point
    TGDSpomEl* k2 = nullptr;       // line from the raster point to the target
};

using TKlicZmenenR = std::function<void(TListDatKliceR&)>;

// The address of a grid cell's value: the active flag (read only: a change goes through Setakt), a
// coordinate or the point number; none outside.
using TDataPtrR = std::variant<std::monostate, const bool*, double*, TString15*>;

class TListDatKliceR : public TDatKliceRows<TRadekDatKliceR> {
public:
    // One empty row, the similarity type, no key.
    TListDatKliceR();
    ~TListDatKliceR() override;
    TListDatKliceR(const TListDatKliceR&) = delete;
    TListDatKliceR& operator=(const TListDatKliceR&) = delete;

    // The identity key, no statistics (ier 1).
    void ClearResult() override;
    // Columns 0 active flag, 1 BZ.Y, 2 BZ.X, 3 cb2, 4 BC.Y, 5 BC.X, 6 Odch.Y, 7 Odch.X.
    TDataPtrR DataPtr(int32_t Row, int32_t Col) const;
    // The key of the active rows by the type (0 congruent and 1 similarity from two rows, 2 affine from
    // three), the residuals of the active rows, zero in the others; KlicZmenen in every case.
    void PocitejKlic() override;
    // A 64-byte head (byte 4 the type, byte 5 4, bytes 6-7 the active rows) and the active rows' records.
    std::vector<uint8_t> GetSaveData() const;

    TKlicZmenenR KlicZmenen;
    // A SID raster: the fit runs with the target axes swapped and negated and the key is turned back.
    bool jesid = false;
    TKlicErr err;
    T2DTransf klic;
    TDPoint PomBZ;
};

} // namespace tarvo
