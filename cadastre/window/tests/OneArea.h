// An overview of cadastral areas that knows one area: 693936, serial 7 of district 3703.
#pragma once

#include "foundation/PrehledKU.h"

namespace tarvo::test {

struct TOneArea : TPrehledKUPort {
    bool SetKATUZE(int32_t Kat) override { return Kat == 693936; }
    int32_t BlKOD() const override { return 3703; }
    int32_t PorCis() const override { return 7; }
    int32_t BlizkeKATUZEN(const TDPoint&, int32_t) override { return 0; }
};

} // namespace tarvo::test
