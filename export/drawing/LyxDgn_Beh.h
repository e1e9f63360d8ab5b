// The state of one run of the DGN exports (the drawing's own and the DIKAT one), shared by their writers.
#pragma once

#include "export/drawing/LyxDgn.h"
#include "export/drawing/LyxDgn_Geom.h" // TDgnGeomWriter

#include <cstdint>
#include <map>

namespace tarvo {

// A row switched on and the record of its DGN feature.
struct TQydDgn::TRadekZaznam {
    const TQydDgnRadek* Radek;
    TDgnFeatureRec Zaznam;
};

// The state of one export run.
struct TQydDgn::TBeh {
    TBeh(TDgnObj& d, const TFeatureDgn& popis) : Dgn(d), Geom(d, popis) {}
    TDgnObj& Dgn;
    TDgnGeomWriter Geom;
    TDgnFeatureRec B;                       // the record of the element being written
    std::map<uint16_t, TRadekZaznam> Radek; // the rows switched on whose DGN feature has a record
    // "Prodl.šipky", "PK prodl.šipky", "PK šipka", "Šipka", "PK parc.popis", "Parcela popis".
    TDgnFeatureRec Prodl, PkProdl, PkSipka, Sipka, PkPopis, Popis;
    uint8_t SkPozem = 0;
    double TxMerKoef = 1;
};

} // namespace tarvo
