#include "export/drawing/ExportOdsaz.h"

#include "display/PixHled_Offset.h"
#include "foundation/DMemRec.h"
#include "store/DWorkObj.h"
#include "workdrawing/DWorkGds.h" // JePlosnyTyp

#include <algorithm>

namespace tarvo {

bool MaOdsazeni(const TElemObj& El) {
    return El.Own && El.Own->FPlHdrLen > 4 && El.PlOdsaz() != 0;
}

std::vector<TDPoint> OdsazenaLinie(const TElemObj& El, double Faktor) {
    std::vector<TDPoint> pts;
    El.ConvertToPolyPoint(pts, false, TetivaOblouku);
    if (pts.size() >= 2 && DistDP(pts[pts.size() - 2], pts.back()) < 0.01)
        pts.pop_back();
    // A repeated point has no direction to offset along.
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 2)
        return {};
    const bool spojena = pts.front() == pts.back();
    // An area's parallel is closed, as the drawing shows it.
    const bool plosny = JePlosnyTyp(El.TypEl());
    if (plosny && !spojena)
        pts.push_back(pts.front());
    // Two distinct points at least, three when closed, each closed list ending at its first point.
    TMemRec par(sizeof(TDPoint), 0, 256);
    RovnobeznaLinie(pts.data(), int32_t(pts.size()), par, plosny || spojena, El.PlOdsaz() * Faktor);
    std::vector<TDPoint> r(size_t(par.Count()));
    for (int32_t i = 0; i < par.Count(); ++i)
        par.ReadRec(&r[size_t(i)], i);
    return r;
}

} // namespace tarvo
