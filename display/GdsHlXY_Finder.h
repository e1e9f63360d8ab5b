// The XY search index's finder hook bound to a nearby-object finder: the candidates of one drawing
// source's index are ranked by the finder like every other candidate.
#pragma once

#include "display/DGBroker_Blizke.h"
#include "display/GdsHlXY.h"

namespace tarvo {

class TGDSource;

class TGdsHledBlizke : public TGdsHledFinder {
public:
    // The candidates of HSource, the index's view of Gds, go to Finder; none of them is owned.
    TGdsHledBlizke(TBlizkeGds& Finder, TGDSource& Gds, TGdsHledSource& HSource)
        : FFinder(Finder), FGds(Gds), FHSource(HSource) {}

    void Clear() override { FFinder.Clear(); }
    // -1 for a candidate of another source.
    int32_t AddBlizObj(TGdsHledSource* Source, const TBlizObj& bl, const TGdsHledHlRec& hl) override;
    int32_t DuplBlizke() override { return FFinder.DuplBlizke(); }
    int32_t nBlizObj() const override { return FFinder.nBlizObj; }
    // HSource for a candidate of Gds, none for the others.
    const TGdsHledSource* Source(int32_t Index) const override;

private:
    TBlizkeGds& FFinder;
    TGDSource& FGds;
    TGdsHledSource& FHSource;
};

} // namespace tarvo
