// The partner channel's switches of the command line: "-IC:name" the partner's channel, "-OC:name"
// the program's own. The start-up reads them before any window exists.
#pragma once

#include "shell/ShellContext.h" // TChannelNames

#include <string>
#include <vector>

namespace tarvo {

// Every parameter with a colon is examined: the name runs from the second character (the first is a
// lead character of any kind) to the first colon, the value is the rest. IC and OC (any case) set the
// names, a later one replacing an earlier one; other names are not channel switches. A name the channel
// cannot carry (outside [A-Za-z0-9_.-], longer than 64) gives the empty name.
TChannelNames ReadChannelSwitches(const std::vector<std::string>& params);

} // namespace tarvo
