// Unpacking a downloaded ZIP archive into a folder, guarded: an archive with an entry that could leave
// the folder (an absolute name, a drive letter, a ".." segment, a link) or that does not fit on the disk
// is refused whole before anything is written. Files are written under unique names and renamed over
// their targets, so an existing file is replaced only by a complete one.
#pragma once

#include <string>
#include <vector>

namespace tarvo::platform {

struct TUnzipResult {
    bool Ok = false;
    std::string Error;              // why the archive was refused or unpacking stopped
    std::vector<std::string> Files; // the files written, with the folder
};

TUnzipResult UnzipAll(const std::string& archive, const std::string& folder);

// The entry name's folder-relative path when it stays inside the folder; empty when it does not.
std::string SafeEntryPath(const std::string& name);

} // namespace tarvo::platform
