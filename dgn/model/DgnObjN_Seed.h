// Seed design files: the program's own 2D seed in metres (installed as "Zeq\zeq2d.dgn"), and the copy
// of a seed that a new design file is made from.
#pragma once

#include <string>

namespace tarvo {

// The bytes of a 2D V7 design file in metres with a resolution of one millimetre and no elements.
std::string DgnSeed2D();
// The target written whole as a copy of the seed; raises what reading the seed or writing the target
// raises, the target then as it was.
void CopyDgnSeed(const std::string& seed, const std::string& target);

} // namespace tarvo
