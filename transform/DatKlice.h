// Transformation keys from identical points: the similarity and the affine key fitted by least squares,
// with the residual of every pair and the statistics of the fit.
#pragma once

#include "foundation/SIGLIB.h"        // TDPoint
#include "foundation/SIGLIB_Transf.h" // T2DTransf

#include <cstdint>
#include <vector>

namespace tarvo {

class TGDSpomEl;

// A row's mark taken out of the map's auxiliary drawing (while that is there) and forgotten.
void DelMark(TGDSpomEl*& m);

// The statistics of one computed key.
struct TKlicErr {
    int32_t stat = 0; // bit 0: m0 is valid; bit 1: m0r is valid
    int32_t ier = 0;  // 0 the key was computed; 1 no key; -1 the source points have no extent
    int32_t ich = -1; // index of the suspect point (largest standardized residual), -1 when none
    double m0 = 0;    // standard deviation of one coordinate
    double m0r = 0;   // the same without the suspect point
    TDPoint ts;       // centroid of the source points
    TDPoint tn;       // centroid of the target points
};

// Each fits N pairs Src[i] -> Dst[i], writes the residuals Key(Src[i]) - Dst[i] into Res (N points) and
// returns Err.ier. The congruent key (rotation and shift) and the similarity key need two pairs, the affine
// key three; with fewer the affine key is not written.
int32_t PocitejKlicShodny(const TDPoint* Src, const TDPoint* Dst, TDPoint* Res, T2DTransf& Key, TKlicErr& Err,
                          int32_t N);
int32_t PocitejKlicPodobny(const TDPoint* Src, const TDPoint* Dst, TDPoint* Res, T2DTransf& Key,
                           TKlicErr& Err, int32_t N);
int32_t PocitejKlicAfinni(const TDPoint* Src, const TDPoint* Dst, TDPoint* Res, T2DTransf& Key, TKlicErr& Err,
                          int32_t N);

// The same over dynamic arrays: Res is sized to Src; Dst must be as long as Src.
using TDPointArrayD = std::vector<TDPoint>;
int32_t PocitejKlicShodny(const TDPointArrayD& Src, const TDPointArrayD& Dst, TDPointArrayD& Res,
                          T2DTransf& Key, TKlicErr& Err);
int32_t PocitejKlicPodobny(const TDPointArrayD& Src, const TDPointArrayD& Dst, TDPointArrayD& Res,
                           T2DTransf& Key, TKlicErr& Err);
int32_t PocitejKlicAfinni(const TDPointArrayD& Src, const TDPointArrayD& Dst, TDPointArrayD& Res,
                          T2DTransf& Key, TKlicErr& Err);
// The fit of the type: 0 congruent, 1 similarity, 2 affine; any other type fits nothing (Err.ier 1, Key and
// Res as they were).
int32_t PocitejKlicTyp(int32_t Typ, const TDPointArrayD& Src, const TDPointArrayD& Dst, TDPointArrayD& Res,
                       T2DTransf& Key, TKlicErr& Err);

} // namespace tarvo
