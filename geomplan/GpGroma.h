// "Do Gromy": the plan's parcels and parts as the parcel list of the geometric-plan module of the outside
// program Groma ("_Groma.gp", sections of key=value lines), from what the window computed.
#pragma once

#include <string>
#include <vector>

namespace tarvo {

class TUGpDataObj;

// The file's lines (UTF-8): [Header], [Settings], [MapSheets], [OldState], [NewState], [KN], [DPE],
// [DPEParts] and [Texts]; the parts in the order of dilyOld. Raises an error when dilyOld does not hold
// every part (the parts changed since they were sorted).
std::vector<std::string> DoGromy(TUGpDataObj& d);
// The drawing's file name without its extension followed by "_Groma.gp".
std::string GromaJmeno(const std::string& drawing);

} // namespace tarvo
