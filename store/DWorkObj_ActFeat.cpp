/*
 * Writes values into the active feature and then tells the main window, unless StopUpdate is set;
 * a change made under StopUpdate sends nothing later by itself. The line, angle and scale setters
 * return early when the value stays the same, while SetActFea and SetDhdr store and announce
 * without comparing. The free functions at the end share no state with the class.
 */
#include "store/DWorkObj_ActFeat.h"

#include "display/DGBroker_Blizke.h" // TSelObjVert_2
#include "foundation/DSysUtil_Compare.h"
#include "platform/Messages.h"
#include "store/DWorkObj_WorkSour.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tarvo {

namespace {

// Equal values that are not a change; a NaN on either side always is one.
bool SameNumber(double a, double b) {
    return !std::isnan(a) && !std::isnan(b) && a == b;
}

} // namespace

TActFeature::TActFeature(TAbstractRepos* aOwn) : FOwn(aOwn) {
    Fea.Lvl = 1;
    Fea.dh.PenC = 15;
    Fea.dh.BruS = 1;
    Fea.KrAtr = 1;
}

void TActFeature::Announce() const {
    if (StopUpdate)
        return;
    auto& bus = platform::MessageBus();
    bus.Send(bus.MainWindow(), GDM_ACTFEATURE, 0, int64_t(0));
}

void TActFeature::SetActFea(const TFeatureRec& v) {
    Fea = v;
    Announce();
}

void TActFeature::SetEIDF(uint16_t v) {
    Change(Fea.IDF, v);
}

void TActFeature::SetDhdr(const TDispHdr& v) {
    Fea.dh = v;
    Announce();
}

void TActFeature::SetLAtr(const TLineAtr& v) {
    if (FAtr.G() == v.G())
        return;
    FAtr = v;
    Announce();
}

void TActFeature::SetLPenS(uint8_t v) {
    if (LPenS() == v)
        return;
    // Type and weight share stc, so the other byte has to be masked in unchanged: stc 0x0302 with
    // v 5 becomes 0x0305 and the weight stays 3.
    FAtr.stc = uint16_t((FAtr.stc & 0xFF00) | v);
    Announce();
}

void TActFeature::SetLPenW(uint8_t v) {
    if (LPenW() == v)
        return;
    FAtr.stc = uint16_t((FAtr.stc & 0x00FF) | v << 8);
    Announce();
}

void TActFeature::SetActUhel(double v) {
    if (SameNumber(FActUhel, v))
        return;
    FActUhel = v;
    Announce();
}

void TActFeature::SetActScale(double v) {
    if (SameNumber(FActScaleY, v) && SameNumber(FActScaleX, v))
        return;
    FActScaleY = FActScaleX = v;
    Announce();
}

bool JeZnackaBodPole(uint32_t symbol) {
    switch (symbol) {
    case 101:
    case 102:
    case 107:
    case 110:
    case 1101:
    case 2006:
    case 2101:
        return true;
    default:
        return false;
    }
}

CompareType CompDPointTol(const TDPoint& a, const TDPoint& b, double tol) {
    // The distance is never below either difference, so a far point needs no distance.
    const double dx = std::fabs(a.X - b.X), dy = std::fabs(a.Y - b.Y);
    // Small differences on both axes can still add up: with tol 0.01, the points (0, 0) and
    // (0.008, 0.008) are about 0.0113 apart, so they are not equal and X decides, giving -1.
    if (!(dx > tol || dy > tol) && !(std::hypot(dx, dy) > tol))
        return 0;
    if (a.X != b.X)
        return a.X < b.X ? -1 : 1;
    if (a.Y != b.Y)
        return a.Y < b.Y ? -1 : 1;
    return 0;
}

void ClearSelVertPol(TSelObjVert_2& v) {
    v.StatV &= 0x3FFF;
    v.XYpol = UndefDPoint;
    v.Zpol = UndefCoord;
    // A K_O of -6 gives 6, while -3 gives 3, which is below 4 and becomes 8.
    int32_t k = std::abs(int32_t(v.exN.KK.K_O));
    if (k < 4)
        k = 8;
    v.exN.KK = {int8_t(k), 0};
}

CompareType CompCb3Rec(const void* p1, const void* p2) {
    // The territory part, sketch and point follow the number's 4-byte territory code.
    constexpr size_t parts = offsetof(TWorkSourRec2, exN) + 4;
    static const TCompareObject comp;
    return comp.CompCb3(static_cast<const uint8_t*>(p1) + parts, static_cast<const uint8_t*>(p2) + parts);
}

} // namespace tarvo
