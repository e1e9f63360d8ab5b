// Element editing of the work drawing: ending an edit without writing, and the snapping aid that
// offers the last vertices of the line under edit.
#include "workdrawing/DWorkGds.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"

namespace tarvo {

namespace {

bool IsLineCode(uint8_t t) {
    return t == 6 || t == 111 || t == 115 || t == 121;
}

// Types whose XOR image is erased in draw mode 3; the others are drawn once more in XOR.
bool ErasedInMode3(uint8_t t) {
    switch (t) {
    case 6: case 33: case 110: case 111: case 112: case 114: case 115: case 117: case 121: case 123:
        return true;
    default:
        return false;
    }
}

} // namespace

void TGdsPoly::Cancel() {
    TAbstractRepos* r = FObj.get();
    const bool leaving = Leaving();
    bool hadEdit = false;
    if (r && r->EdObj) {
        hadEdit = true;
        if (!leaving) {
            // The erasure of the image is drawing only; a failure leaves the edit to be closed.
            try {
                if (ErasedInMode3(r->EdObj->TypEl())) {
                    RedrawEditElem(3);
                } else {
                    RedrawEditElem(4);
                    RedrawEditElem(1);
                }
            } catch (const std::exception&) {
            }
        }
        r->EdObj.reset();
        r->PrecObj.reset();
        r->SuccObj.reset();
        if (!leaving)
            r->EndEditElem();
    }
    XorMod = false;
    if (!leaving && BRO()) {
        BRO()->SetSnapEdi(false);
        if (hadEdit && r->St.ActObj && r->St.ActObj->ElInd > 0) {
            RedrawElemMode_ID(r->St.ActObj->ElInd, 0, true);
            RedrawElemMode_ID(r->St.ActObj->ElInd, 0, false);
        }
        if (BRO()->Status == 8)
            BRO()->Status = 0;
    }
    PosAtr1 = 0;
}

bool TGdsPoly::GetSnapEdi(int32_t ATopN, int32_t& n, TDPoint& P0, TDPoint& P1, TDPoint& P2) {
    n = 0;
    TAbstractRepos* r = FObj.get();
    if (!r || !r->EdObj)
        return false;
    if (r->JeFeat && ATopN != 0 && r->ActFeat && ATopN != r->ActFeat->ActFea().TopN) {
        const uint16_t kind = Disp().HledGlob.HledPar;
        if (kind != HledPata && kind != HledDotazeni)
            return false;
    }
    TElemObj& e = *r->EdObj;
    const int32_t nv = e.nVertex();
    if (!IsLineCode(e.TypEl()) || nv < 1)
        return false;
    P0 = e.GetXY(nv - 1);
    n = 1;
    if (nv > 1) {
        P1 = e.GetXY(nv - 2);
        n = 2;
    }
    const uint8_t g = e.GetGeom(nv - 1) & 0x0F;
    if ((g == 2 || g == 3) && nv > 2) {
        P2 = e.GetXY(nv - 3);
        n = 3;
    }
    return true;
}

} // namespace tarvo
