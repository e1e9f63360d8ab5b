// The coordinate import window in the program: its registry entry and the ports it needs.
#pragma once

namespace tarvo {

void BindAscToSez();
void ResetAscToSez();

} // namespace tarvo
