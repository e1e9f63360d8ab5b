/*
 * Finds where the drawing letters the value of a dimension and writes it there as a DGN text, with
 * the size, turn and justification the dimension gives.
 */
#include "export/drawing/LyxDgn_Text.h"

#include "workdrawing/DWorkGds_DgnGeom.h" // ZapisTextDgn

#include "dgn/model/DgnObjN.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "store/DWorkObj.h"
#include "store/DWorkObj_Dim.h"

#include <string>

namespace tarvo {

int32_t ZapisKotuDgn(TDgnObj& Dgn, const TElemObj& El, double TxMerKoef, uint8_t Level, uint16_t Symbology) {
    if (El.DimNV() != 2)
        return 0;
    TDimElemHdrM m;
    El.DimToMem(m, TxMerKoef, 1);
    TDimTextPos pos;
    // A dimension that yields no position for its first value also gives 0.
    if (!El.DimTextPos(m, 1, pos))
        return 0;
    return ZapisTextDgn(Dgn, Level, Symbology, TDgnObj::Kt2ToDgnCentr(pos.fc), 1, m.txx.my * Dgn.ScaleText,
                        m.txx.mx * Dgn.ScaleText, NormAngle(pos.Rot - 2 * std::numbers::pi), pos.P,
                        El.GetDimTxt(1));
}

} // namespace tarvo
