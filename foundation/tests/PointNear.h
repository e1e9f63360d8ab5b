// Comparing points in tests, with the values in the failure message.
#pragma once

#include "foundation/SIGLIB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

namespace tarvo {

inline ::testing::AssertionResult PointNear(const TDPoint& a, const TDPoint& b, double tol = 1e-9) {
    if (std::fabs(a.X - b.X) <= tol && std::fabs(a.Y - b.Y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::setprecision(17) << "(" << a.X << ", " << a.Y
                                         << ") is not within " << tol << " of (" << b.X << ", " << b.Y << ")";
}

} // namespace tarvo
