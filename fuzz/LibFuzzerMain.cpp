// The libFuzzer form of the fuzz targets: TARVO_FUZZ_TARGET names the target; with TARVO_FUZZ_SEEDS
// set, its seeds are written into that folder first, to start the corpus.
#include "fuzz/FuzzTarget.h"

#include "foundation/DContexts.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const tarvo::fuzz::TFuzzTarget* Current = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("TARVO_FUZZ_TARGET");
    Current = name ? tarvo::fuzz::FindFuzzTarget(name) : nullptr;
    if (Current == nullptr) {
        std::fprintf(stderr, "TARVO_FUZZ_TARGET names no fuzz target; the targets are:\n");
        for (const auto& t : tarvo::fuzz::FuzzTargets())
            std::fprintf(stderr, "  %s\n", t.Name);
        std::exit(2);
    }
    // The program's one-time start-up (its contexts and their tables) comes before the first input,
    // whose time limit is then its own.
    tarvo::ResetProgramState();
    if (const char* dir = std::getenv("TARVO_FUZZ_SEEDS")) {
        int n = 0;
        for (const std::string& seed : Current->Seeds()) {
            std::ofstream out(std::string(dir) + "/seed-" + std::to_string(++n), std::ios::binary);
            out.write(seed.data(), std::streamsize(seed.size()));
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tarvo::fuzz::RunFuzzInput(*Current, data, size);
    return 0;
}
