// The rows of an export window's grid: the features the drawing uses, each switched on when the conversion
// description maps it to one of its features.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
struct TFeatureRec;

// A row of the grid: a feature the drawing uses, whether it is written and as which feature of the
// description.
struct TQydDgnRadek {
    bool Zapnuto = false;
    uint16_t IDF = 0;
    std::string JMENO; // UTF-8
    uint16_t DgnFeat = 0;
};

// The rows of the features the store's elements use, in their order, all off.
std::vector<TQydDgnRadek> RadkyVykresu(TAbstractRepos& R);
// Each row whose feature a linked description maps (its DgnFea) on as that feature; Mapovany is told of
// each such feature.
void ZapniMapovane(std::vector<TQydDgnRadek>& Radky, TAbstractRepos& R,
                   const std::function<void(const TFeatureRec&)>& Mapovany = {});
// Switches a row on or off: only a row with a feature of the description can be on.
void ZapniRadek(std::vector<TQydDgnRadek>& Radky, size_t Row, bool On);

} // namespace tarvo
