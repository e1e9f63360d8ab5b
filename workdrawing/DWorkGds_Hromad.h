// Symbols added in bulk at computed places (DWorkGds_Hromad.cpp).
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstdint>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TElemObj;
struct TFeatureRec;

struct TSymbolPlace {
    TDPoint P;
    double Rot = 0;
};

// The symbol element of the feature at the place, as AddSymbols adds it.
void InitSymbol(TElemObj& el, TAbstractRepos& r, const TFeatureRec& f, const TSymbolPlace& p, bool onLine);
// Adds a symbol of the feature (size 50/50) for every place: 'x' of the short body in a drawing of point kinds
// 0 and 1, 'q' of the long one otherwise: an empty point number, quality code 8, no second position, and no
// height (a symbol on a line) or no second height (the others). The count added.
int32_t AddSymbols(TAbstractRepos& r, const TFeatureRec& f, const std::vector<TSymbolPlace>& at, bool onLine);

} // namespace tarvo
