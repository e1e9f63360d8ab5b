// The rows of an export window's grid: the features the drawing uses, each switched on when the conversion
// description maps it to one of its features.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TFeatureQYD;
class TGdsPoly;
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

// An export over the grid's rows: the drawing, its rows and the description that maps them.
class TRadkyExportu {
public:
    virtual ~TRadkyExportu() = default;
    // The drawing; a new one empties the rows and drops the description.
    void SetGds(TGdsPoly* drawing);
    TGdsPoly* Gds() const { return FGds; }
    // Grid rules: feature 0 switches the row off, and only a row with a feature of the description can
    // be on.
    void SetDgnFeat(size_t row, uint16_t dgnFeat);
    void SetZapnuto(size_t row, bool on);
    // The typed text of "Zap": a first letter A, T or (with Y) Y switches it on.
    static bool TextZapnuto(const std::string& text, bool Y = true);

    std::vector<TQydDgnRadek> Radky;

protected:
    virtual void ZrusPopis() = 0;
    // The rows of the drawing's features, the description read from File and linked to the drawing's
    // catalogue by Nacti, and the rows it maps switched on (Mapovany told of each such feature). False,
    // with no rows, for an empty name or a drawing without a store; a description that cannot be read
    // raises its error and leaves no rows.
    bool NactiRadky(const std::string& File, const std::function<void(TFeatureQYD* Katalog)>& Nacti,
                    const std::function<void(const TFeatureRec&)>& Mapovany = {});

    TGdsPoly* FGds = nullptr;
};

} // namespace tarvo
