// The scale reduction window in the program: its registry entry over the program's distance reduction.
#pragma once

namespace tarvo {

void BindRedKrovWindow();

} // namespace tarvo
