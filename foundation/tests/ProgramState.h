// Test helper: puts the whole program state back as it was made when a test ends, also when it fails.
#pragma once

#include "foundation/DContexts.h"

namespace tarvo::test {

class TFreshProgramState {
public:
    TFreshProgramState() = default;
    ~TFreshProgramState() { ResetProgramState(); }
    TFreshProgramState(const TFreshProgramState&) = delete;
    TFreshProgramState& operator=(const TFreshProgramState&) = delete;
};

} // namespace tarvo::test
