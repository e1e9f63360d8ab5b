// The laid-out label of a centroid: number texts, lettering, frames from the font library, the points
// of a two-line (fraction) label and the distances that decide the centroid's kind. Points in metres.
#pragma once

#include "display/GdsResFont.h"          // TRectRam
#include "foundation/DLibType_Records.h" // TGdsTxParam
#include "foundation/DSysUtil_Parcels.h" // TParCisVFKA
#include "foundation/SIGLIB.h"           // TDPoint

#include <string>

namespace tarvo {

struct TWorkCentrRecM {
    bool JakoText = false; // lettered as one text
    double sC_0 = 10000;   // point to frame point 0 of a one-line label lettered as text
    double sc_9 = 0;       // point to the label centre S_ra
    double sC_T = 0;       // point to the text point
    TGdsTxParam txxm;
    std::string txhm; // number line, at most 15 characters (UTF-8)
    std::string txdm; // sub-number line; empty for a one-line label
    TParCisVFKA ccV;
    double ATxMerKoef = 1;
    double rota = 0;  // lettering rotation relative to the view, 0..2π
    double txpos = 0; // text offset
    double ra = 0;    // radius of the label around S_ra
    double dh = 0;    // two-line: half the fraction bar
    double dd = 0;    // two-line: width of the sub-number frame
    double smer = 0, del = 0;
    double po = 0; // framed one-line label: half the short side of the enlarged frame
    TRectRam txrhm{};
    TRectRam txrdm{};
    TRectRam TxRam{};
    TDPoint ppCen, ppTxt;
    TDPoint trpm; // (cos θ, sin θ), θ = 3π/2 - rotation
    TDPoint pp1m, pp2m;
    TDPoint pu1m, pu2m; // ends of the fraction bar
    TDPoint S_ra;
    TDPoint U; // framed one-line label: unit vector from frame point 5 to frame point 1

    // The whole number as lettered: a two-line label's lines joined by "/".
    std::string Text() const { return txdm.empty() ? txhm : txhm + "/" + txdm; }
};

} // namespace tarvo
