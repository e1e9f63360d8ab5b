// The library compiler: every font of the manifest, in its order, into one library file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::fontc {

struct TCompileArgs {
    std::string Manifest;
    std::string Accents;
    std::string FontsDir;  // the stroke fonts (.jhf)
    std::string AssetsDir; // the symbol sources (.sym)
    std::string Output;
};

// The library's bytes; the same inputs always give the same bytes.
std::vector<uint8_t> CompileLibraryBytes(const TCompileArgs& args);
// Writes them to args.Output (a whole-file atomic write).
void CompileLibrary(const TCompileArgs& args);

} // namespace tarvo::fontc
