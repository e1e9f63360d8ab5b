// Small helpers of the view's modules: the guards of its state flags and counters (what a block
// raises is put back when it ends, also on failure), the type-text test of the views and the walk
// over a view's sources that the message pump may change.
#pragma once

#include "display/DGBroker_View.h"
#include "display/DgData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// The views test type texts case-sensitively.
inline bool TypeContains(const TGDSource* G, const char* Word) {
    return G->SourceType().find(Word) != std::string::npos;
}

struct TFlagGuard {
    bool& Flag;
    ~TFlagGuard() { Flag = false; }
};

struct TCountGuard {
    int32_t& Count;
    explicit TCountGuard(int32_t& c) : Count(c) { ++Count; }
    ~TCountGuard() { --Count; }
    TCountGuard(const TCountGuard&) = delete;
    TCountGuard& operator=(const TCountGuard&) = delete;
};

// Sources are told apart by their handles, which are never reused, so that a parameter freed
// meanwhile is never taken for one made in its place. Each entry is looked for where it stood first.
template <class F> void TGDView::ForEachParam(F&& f) {
    std::vector<uint32_t> handles;
    handles.reserve(FParView->GDSV.size());
    for (const auto& p : FParView->GDSV)
        handles.push_back(p->GDS->GdsHandle());
    for (size_t k = 0; k < handles.size(); ++k) {
        const auto& list = FParView->GDSV;
        TGdsVParam* found = nullptr;
        if (k < list.size() && list[k]->GDS->GdsHandle() == handles[k])
            found = list[k].get();
        else
            for (const auto& p : list)
                if (p->GDS->GdsHandle() == handles[k]) {
                    found = p.get();
                    break;
                }
        if (found && !f(*found))
            return;
    }
}

} // namespace tarvo
