// File helpers of the stream and sort tests: whole-file writes, file counts and a TempDir of their own.
#pragma once

#include "TestFolders.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace tarvo::test {

inline void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

inline size_t FileCount(const std::string& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Makes the folders with TempDir inside a fresh folder; forgets them at the end.
struct TTempDirGuard {
    TTestDir Root;
    TTempDirGuard() {
        auto folders = std::make_unique<TTestFolderProvider>();
        folders->Temp = Root.Path;
        InitFolders(std::move(folders));
    }
    ~TTempDirGuard() { ResetFolders(); }
    TTempDirGuard(const TTempDirGuard&) = delete;
    TTempDirGuard& operator=(const TTempDirGuard&) = delete;
};

} // namespace tarvo::test
