#include "export/drawing/LyxDgn_Text.h"

#include "dgn/model/DgnObjN.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "store/DWorkObj.h"
#include "store/DWorkObj_Dim.h"

#include <string>

namespace tarvo {

namespace {

constexpr uint8_t VlastnostiTextu = 2; // the properties byte of every text written here

} // namespace

int32_t ZapisTextDgn(TDgnObj& Dgn, uint8_t Level, uint16_t Symbology, uint8_t Centr, uint8_t Font,
                     double Sirka, double Vyska, double Rotace, const TDPoint& P, const std::string& Tx,
                     bool PosCen) {
    if (Dgn.Is3D()) {
        TDPoint3D p;
        Dgn.WorldToDgn3D({P.X, P.Y, 0}, p);
        return Dgn.OutText3D(0, Level, 0, VlastnostiTextu, Symbology, Centr, Font, 0, false, Sirka, Vyska,
                             Rotace * StupneZRad, p, Tx, PosCen);
    }
    return Dgn.OutText(0, Level, 0, VlastnostiTextu, Symbology, Centr, Font, 0, false, Sirka, Vyska,
                       Rotace * StupneZRad, Dgn.WorldToDP(P), Tx, PosCen);
}

int32_t ZapisTextDgn(TDgnObj& Dgn, const TElemObj& El, const std::string& Tx, uint8_t Level,
                     uint16_t Symbology, uint8_t Font, double Faktor) {
    const double k = Dgn.ScaleText * Faktor;
    return ZapisTextDgn(Dgn, Level, Symbology, TDgnObj::Kt2ToDgnCentr(El.ElTxCentr()), Font, El.Width() * k,
                        El.Height() * k, El.Rotat(), El.XYD(), Tx);
}

int32_t ZapisTextDgn(TDgnObj& Dgn, const TElemObj& El, uint8_t Level, uint16_t Symbology, uint8_t Font,
                     double Faktor) {
    return ZapisTextDgn(Dgn, El, El.ElTxt(), Level, Symbology, Font, Faktor);
}

int32_t ZapisKotuDgn(TDgnObj& Dgn, const TElemObj& El, double TxMerKoef, uint8_t Level, uint16_t Symbology) {
    if (El.DimNV() != 2)
        return 0;
    TDimElemHdrM m;
    El.DimToMem(m, TxMerKoef, 1);
    TDimTextPos pos;
    if (!El.DimTextPos(m, 1, pos))
        return 0;
    return ZapisTextDgn(Dgn, Level, Symbology, TDgnObj::Kt2ToDgnCentr(pos.fc), 1, m.txx.my * Dgn.ScaleText,
                        m.txx.mx * Dgn.ScaleText, NormAngle(pos.Rot - 2 * std::numbers::pi), pos.P,
                        El.GetDimTxt(1));
}

} // namespace tarvo
