// The program's command line as the main window reads it once the start-up is done: file lists, the
// restart switch, switches of other readers, and file names separated by ";".
#pragma once

#include "shell/DMainPom.h" // TOpenListRec

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// A switch for another reader: "-" and anything, or "/" + a name without "/" + ":" ("/OC:x"). Other
// parameters beginning with "/" are absolute file names.
bool IsProgramSwitch(std::string_view param);

// Each parameter, trimmed: "@name" or a name ending in ".KUK" goes to readFileList; "-r" (any case)
// sets jeRestart and empties the list; switches are used up; everything else is split at ";" into
// names of at most 255 characters, each appended to the list to be attached (open kind 0).
void ReadCommandLine(const std::vector<std::string>& params, std::vector<TOpenListRec>& openList,
                     bool& jeRestart, const std::function<void(const std::string& listFile)>& readFileList);

// What the start posts once the command line is read: the workspace's restore (1253) when automatic
// restoring is on or "-r" was given and no file is to be opened, else the opening of the list (1369).
uint32_t StartOpenMessage(bool autoRestore, bool jeRestart, bool openListEmpty);

} // namespace tarvo
