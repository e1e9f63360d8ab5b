// Small file helpers for the tests: a scratch folder removed afterwards, whole-file reads and writes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tarvo::test {

// Owns its folder: copying is disabled because the first copy destroyed would delete the files of
// the other.
struct TTempDir {
    std::string Path;
    TTempDir() {
        // mkdtemp overwrites the X characters in place, so the pattern must be a modifiable
        // string.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/tarvotest-XXXXXX";
        Path = mkdtemp(pattern.data());
    }
    ~TTempDir() { std::filesystem::remove_all(Path); }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    std::string File(const std::string& name) const { return Path + "/" + name; }
    // Counts direct entries only; a subfolder is one.
    size_t Count() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Path), {}));
    }
};

inline void WriteBytes(const std::string& name, const std::string& bytes) {
    // The temporary stream closes as the statement ends, so the bytes can be read back at once.
    std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace tarvo::test
