// Saved view state: the records of a view and of its sources that the workspace file keeps as
// hexadecimal texts, and the shell's answer which views are map windows.
#pragma once

#include "foundation/SIGLIB.h"
#include "foundation/SIGLIB_Transf.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tarvo {

namespace platform {
class TPlacementTarget;
}

class TGDView;

#pragma pack(push, 1)

struct TViewSaveRecEx {
    double FRotation = 0; // radians
    double FQScale = 0;
    TDPoint PresentPoint;
    T2DTransf WorldToCan{0, 0, 0, 0, 0, 0};
    int32_t nGds = 0;    // source records that follow
    int32_t LenLvlD = 0; // bytes of the level blob
    uint16_t VFlag = 0;
    uint16_t VFlag1 = 0;
    uint8_t IsBlackAndWhite = 0;
    uint8_t ForceScale = 0;
    uint8_t FRoundScale = 0;
    uint8_t CerneOkno = 0;
};

struct TViewSaveGdsRec {
    uint32_t Vaha_ = 0;
    uint16_t Vaha_1 = 0;
    uint16_t Vaha2 = 0;
    uint16_t Stat = 0;
    uint16_t iGds = 0;  // index in the saved sources
    int32_t LvlAdr = 0; // offset of the source's level data in the level blob
    int32_t LvlLen = 0;
};

#pragma pack(pop)

static_assert(sizeof(TViewSaveRecEx) == 96 && offsetof(TViewSaveRecEx, FQScale) == 8 &&
              offsetof(TViewSaveRecEx, PresentPoint) == 16 && offsetof(TViewSaveRecEx, WorldToCan) == 32 &&
              offsetof(TViewSaveRecEx, nGds) == 80 && offsetof(TViewSaveRecEx, LenLvlD) == 84 &&
              offsetof(TViewSaveRecEx, VFlag) == 88 && offsetof(TViewSaveRecEx, VFlag1) == 90 &&
              offsetof(TViewSaveRecEx, IsBlackAndWhite) == 92 && offsetof(TViewSaveRecEx, CerneOkno) == 95);
static_assert(sizeof(TViewSaveGdsRec) == 20 && offsetof(TViewSaveGdsRec, Vaha_1) == 4 &&
              offsetof(TViewSaveGdsRec, Vaha2) == 6 && offsetof(TViewSaveGdsRec, Stat) == 8 &&
              offsetof(TViewSaveGdsRec, iGds) == 10 && offsetof(TViewSaveGdsRec, LvlAdr) == 12 &&
              offsetof(TViewSaveGdsRec, LvlLen) == 16);

// The view's record of its present state.
TViewSaveRecEx ViewSaveRec(const TGDView& v);

// The map window a view draws on, as the shell knows it; none for every other view. Bound by the
// shell; until then no view counts as a map window.
using TMapWindowOf = std::function<platform::TPlacementTarget*(const TGDView& v)>;

} // namespace tarvo
