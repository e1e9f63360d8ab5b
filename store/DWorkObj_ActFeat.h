// The active feature of a store: what a newly drawn element becomes (feature record, vertex line
// attributes, rotation and scale, colours, sketch mode). Changes that matter to the user interface are
// announced to the main window (message 1244, sent). Beside it the small shared helpers of the store.
#pragma once

#include "foundation/DAGeom.h"          // TLineAtr
#include "foundation/DSysUtil_Types.h"  // CompareType
#include "foundation/SIGLIB.h"          // TDPoint
#include "store/FeatQyd.h"              // TFeatureRec

#include <cstdint>

namespace tarvo {

class TAbstractRepos;
struct TSelObjVert_2;

constexpr uint32_t GDM_ACTFEATURE = 1244;

class TActFeature {
public:
    explicit TActFeature(TAbstractRepos* aOwn);

    const TFeatureRec& ActFea() const { return Fea; }
    void SetActFea(const TFeatureRec& v);
    uint16_t EIDF() const { return Fea.IDF; }
    void SetEIDF(uint16_t v);
    uint8_t ELVL() const { return Fea.Lvl; }
    void SetELVL(uint8_t v) { Fea.Lvl = v; }
    const TDispHdr& Dhdr() const { return Fea.dh; }
    void SetDhdr(const TDispHdr& v);
    uint8_t EPenC() const { return Fea.dh.PenC; }
    void SetEPenC(uint8_t v) { Change(Fea.dh.PenC, v); }
    uint16_t EPenS() const { return Fea.dh.PenS; }
    void SetEPenS(uint16_t v) { Change(Fea.dh.PenS, v); }
    uint8_t EPenW() const { return Fea.dh.PenW; }
    void SetEPenW(uint8_t v) { Change(Fea.dh.PenW, v); }
    uint8_t EBruC() const { return Fea.dh.BruC; }
    void SetEBruC(uint8_t v) { Change(Fea.dh.BruC, v); }
    uint16_t EBruS() const { return Fea.dh.BruS; }
    void SetEBruS(uint16_t v) { Change(Fea.dh.BruS, v); }
    const TLineAtr& LAtr() const { return FAtr; }
    void SetLAtr(const TLineAtr& v);
    uint8_t LGeo() const { return FAtr.geo; }
    void SetLGeo(uint8_t v) { Change(FAtr.geo, v); }
    // The line type and weight of stc.
    uint8_t LPenS() const { return uint8_t(FAtr.stc & 0xFF); }
    void SetLPenS(uint8_t v);
    uint8_t LPenW() const { return uint8_t(FAtr.stc >> 8); }
    void SetLPenW(uint8_t v);
    double ActUhel() const { return FActUhel; }
    // A NaN on either side counts as a change.
    void SetActUhel(double v);
    double ActScale() const { return FActScaleY; }
    // Sets both scales when either differs.
    void SetActScale(double v);
    bool JenNacrt() const { return FJenNactrt; }
    void SetJenNacrt(bool v) { Change(FJenNactrt, v); }
    uint8_t LineColor() const { return FLineColor; }
    void SetLineColor(uint8_t v) { FLineColor = v; }
    uint8_t TextColor() const { return FTextColor; }
    void SetTextColor(uint8_t v) { FTextColor = v; }

    TAbstractRepos* FOwn;
    TFeatureRec Fea;
    double FActUhel = 0;
    double FActScaleY = 1.0;
    double FActScaleX = 1.0;
    TLineAtr FAtr;
    uint8_t FLineColor = 15;
    uint8_t FTextColor = 15;
    bool FJenNactrt = false;
    // While set, nothing is announced; a caller changing several values sets it around them.
    bool StopUpdate = false;

private:
    template <class T> void Change(T& field, T v) {
        if (field == v)
            return;
        field = v;
        Announce();
    }
    void Announce() const;
};

// The full element type word for a drawing kind: kind × 256 + type.
inline uint16_t ToTypElem(uint8_t kind, uint8_t typ) {
    return uint16_t(kind << 8 | typ);
}
// Symbols of survey-control points.
bool JeZnackaBodPole(uint32_t symbol);
// 0 when the points are not farther apart than the tolerance (or the distance is not a number),
// otherwise by X, then by Y.
CompareType CompDPointTol(const TDPoint& a, const TDPoint& b, double tol);
// A picked vertex made ready for a new line: StatV bits 14 and 15 cleared, no position point or height,
// quality code |K_O| (8 below 4) with K_P 0.
void ClearSelVertPol(TSelObjVert_2& v);
// The point numbers of two work-point records (TWorkSourRec2) by territory part, sketch and point.
CompareType CompCb3Rec(const void* p1, const void* p2);

} // namespace tarvo
