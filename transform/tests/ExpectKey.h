// A key compared coefficient by coefficient, within 1e-6.
#pragma once

#include "foundation/SIGLIB_Transf.h"

#include <gtest/gtest.h>

namespace tarvo::test {

inline void ExpectKey(const T2DTransf& k, const T2DTransf& want) {
    EXPECT_NEAR(k.A10, want.A10, 1e-6);
    EXPECT_NEAR(k.A11, want.A11, 1e-6);
    EXPECT_NEAR(k.A12, want.A12, 1e-6);
    EXPECT_NEAR(k.A20, want.A20, 1e-6);
    EXPECT_NEAR(k.A21, want.A21, 1e-6);
    EXPECT_NEAR(k.A22, want.A22, 1e-6);
}

} // namespace tarvo::test
