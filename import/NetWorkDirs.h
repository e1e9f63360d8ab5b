// The per-user folders of the geodetic-network units, prepared once at program start: a work folder
// and a folder of project templates under the user's data folder, in a folder named as the program.
#pragma once

#include <string>

namespace tarvo {

// "<dataHome>/<program name>/WorkData/" made with its parents; "Templates/" beside it, when missing,
// made and filled with the "*.GPJ_" files of programDir. A folder or copy that fails is skipped.
void PrepareNetworkDirs(const std::string& dataHome, const std::string& programFile, const std::string& programDir);
// The same for this program: the XDG data home, the program's own file and folder.
void PrepareNetworkDirs();

} // namespace tarvo
