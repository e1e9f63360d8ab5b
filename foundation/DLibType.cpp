/*
 * Manages the shared work arrays of the drawing calls and restores the module's start-up state.
 */
#include "foundation/DLibType.h"

#include <cstddef>
#include <vector>

namespace tarvo {

void AlokujPracPole(int32_t N) {
    TLibTypeContext& c = LibTypeCtx();
    if (N <= PracPoleKapacita())
        return;
    // Growing drops the old contents and may move the storage, so pointers fetched earlier must be
    // fetched again.
    c.PracPoleBody.assign(static_cast<std::size_t>(N), {});
    c.PracPolePocty.assign(static_cast<std::size_t>(N), 0);
}

platform::TPoint* PracPoleBodu() {
    return LibTypeCtx().PracPoleBody.data();
}
int32_t* PracPolePoctu() {
    return LibTypeCtx().PracPolePocty.data();
}
int32_t PracPoleKapacita() {
    return static_cast<int32_t>(LibTypeCtx().PracPoleBody.size());
}

void ResetDLibType() {
    LibTypeCtx() = {};
    InitStylyASrafy();
    NulujTabulkyBarev();
}

} // namespace tarvo
