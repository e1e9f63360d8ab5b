// The collision dialog's results and the record it returns for each: the rules of the dialog that
// saving a point (PutBod1) starts on a collision, free of its window.
#pragma once

#include "pointlists/SezXYZ0.h" // TDSezRec_2

#include <cstdint>

namespace tarvo {

// Modal results: a number collision (protocol outcome = result - 1000), a near point, and cancel.
enum TKolizeVysledek : int32_t {
    kvStorno = 2,
    kvPonechatStary = 1000,
    kvUlozitNovy = 1001,
    kvUlozitPrumer = 1002,
    kvZadanyBod = 1003,
    kvBlizkyPonechat = 11000,  // the existing point stays
    kvBlizkyNaNovy = 11001,    // the existing point takes the new position
    kvBlizkyNaPrumer = 11002,  // the existing point takes the averaged position
    kvBlizkyPrecislovat = 21000, // the existing point is renumbered to the new number
    kvBlizkyZrusit = 21001,    // the existing point goes, the new one is saved
    kvBlizkyZrusitPrumer = 21002, // the existing point goes, the new one takes the averaged position
};

// The old point is a given point (from the cadastral data), which "Zadaný bod" keeps.
bool JeZadanyBod(const TDSezRec_2& S);
// Bod (the new point N as it is to be saved) takes the midpoint of N's and S's image and position
// coordinates; with Vysky also the heights (a missing one from the other side, else their mean).
void PrumerujBod(TDSezRec_2& Bod, const TDSezRec_2& N, const TDSezRec_2& S, bool Vysky, bool VyskyPol);
// The record to save for the result R of the dialog over the new point N and the old point S (saving
// rounds it to the list's unit).
TDSezRec_2 KolizeZaznam(int32_t R, const TDSezRec_2& N, const TDSezRec_2& S);

} // namespace tarvo
