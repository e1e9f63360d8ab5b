// Comparing and showing points in tests. The point records are packed, so their fields are read
// into locals before a stream takes them by reference.
#pragma once

#include "foundation/SIGLIB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

namespace tarvo {

inline std::string PointText(const TDPoint& p) {
    const double x = p.X, y = p.Y;
    std::ostringstream s;
    s << std::setprecision(17) << "(" << x << ", " << y << ")";
    return s.str();
}

inline ::testing::AssertionResult PointNear(const TDPoint& a, const TDPoint& b, double tol = 1e-9) {
    if (std::fabs(a.X - b.X) <= tol && std::fabs(a.Y - b.Y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << PointText(a) << " is not within " << tol << " of " << PointText(b);
}

} // namespace tarvo
