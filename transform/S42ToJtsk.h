// The conversion of S-42 coordinates (Gauss-Krüger, the zone number in the millions of Y) to S-JTSK, as
// the windows that take S-42 input call it; unbound while the program has no such conversion.
#pragma once

#include <functional>

namespace tarvo {

using TS42ToJtsk = std::function<void(double Y, double X, double& JtskX, double& JtskY)>;
TS42ToJtsk& S42ToJtskHook();

} // namespace tarvo
