/*
 * Condenses the quality codes of several points into one record by keeping counts and the code of
 * greatest magnitude, then lets the signs tell which code applies. Points come singly or as a
 * span, and two records can be merged; every completed path ends in the sign rule, which relies on
 * the counts being up to date.
 */
#include "store/DWorkObj_Kval.h"

#include <cstdlib>

namespace tarvo {

namespace {

// Exactly one code positive: the position code when every point has a positive one.
void SignRule(TKvalSouhrnRec& S) {
    // With counts 3, 3, 3 and codes 8 and 3 the result is -8 and 3; if one of the three points
    // lacks a positive position code it is 8 and -3.
    const bool allPositive = S.Pocet <= S.PocetKP && S.Pocet <= S.PocetKPKlad;
    const int8_t o = int8_t(std::abs(S.KK.K_O)), p = int8_t(std::abs(S.KK.K_P));
    S.KK.K_O = allPositive ? int8_t(-o) : o;
    S.KK.K_P = allPositive ? p : int8_t(-p);
}

void Take(const TObsBodData& P, TKvalSouhrnRec& S, bool clearPosition) {
    ++S.Pocet;
    if (P.obst & obOdlisna)
        ++S.PocetOzn;
    // A missing image code counts as 8.
    const int8_t o = P.KK.K_O == 0 ? 8 : P.KK.K_O;
    if (std::abs(o) > std::abs(S.KK.K_O))
        S.KK.K_O = o;
    if (P.KK.K_P != 0) {
        ++S.PocetKP;
        if (P.KK.K_P > 0)
            ++S.PocetKPKlad;
        if (std::abs(P.KK.K_P) > std::abs(S.KK.K_P))
            S.KK.K_P = P.KK.K_P;
    } else if (clearPosition) {
        S.KK.K_P = 0;
    }
}

} // namespace

void KvalSouhrnClear(TKvalSouhrnRec& S) {
    S = TKvalSouhrnRec{};
}

void KvalSouhrnBodu(const TObsBodData& P, TKvalSouhrnRec& S) {
    if (P.KK.TpObr() == 0)
        return;
    Take(P, S, true);
    SignRule(S);
}

void KvalSouhrnElementu(std::span<const TObsBodData> L, TKvalSouhrnRec& S) {
    for (const TObsBodData& P : L) {
        if (P.KK.TpObr() == 0)
            return;
        Take(P, S, false);
    }
    SignRule(S);
}

void KvalSouhrnSecti(const TKvalSouhrnRec& A, const TKvalSouhrnRec& B, TKvalSouhrnRec& C) {
    // The sum is built apart, so C may be the same record as A or B.
    TKK2Rec kk;
    int32_t t = 0, h = 0;
    KKStatInit(kk, t, h);
    KKStatAdd(A.KK.TpObr(), kk, t, h);
    KKStatAdd(B.KK.TpObr(), kk, t, h);
    C.KK = kk;
    C.Pocet = A.Pocet + B.Pocet;
    C.PocetKP = A.PocetKP + B.PocetKP;
    C.PocetOzn = A.PocetOzn + B.PocetOzn;
    C.PocetKPKlad = A.PocetKPKlad + B.PocetKPKlad;
    SignRule(C);
}

uint8_t KvalStavZPriznaku(uint8_t obst) {
    if (!(obst & obPoloha))
        return 0;
    return (obst & obKpKlad) ? 3 : 2;
}

uint8_t KvalSlucPriznaky(uint8_t first, uint8_t second) {
    if (!(first & obPoloha))
        return (second & obPoloha) ? 1 : 0;
    if (!(second & obPoloha))
        return 1;
    return (first & obKpKlad) && (second & obKpKlad) ? 3 : 2;
}

uint8_t KvalMinByte(uint8_t a, uint8_t b) {
    return a < b ? a : b;
}

} // namespace tarvo
