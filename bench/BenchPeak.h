// The peak resident size that one benchmark's work adds, also when every benchmark runs in one process:
// the kernel's high-water mark is reset to the current size when the measurement starts.
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <string>

namespace tarvo::bench {

// A field of /proc/self/status in megabytes ("VmHWM", "VmRSS"); -1 when it cannot be read.
inline double StatusMegabytes(const std::string& field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024; // "  1234 kB"
    return -1;
}

class TPeakMemory {
public:
    // Hands freed memory back first, so that the work's peak is not hidden in pages kept by an earlier one.
    TPeakMemory() {
        ::malloc_trim(0);
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.close();
        FResetOk = bool(clear);
        FStart = StatusMegabytes("VmRSS");
    }

    // The high-water mark above the resident size at the start; -1 when the mark could not be reset.
    double AddedMegabytes() const {
        const double peak = StatusMegabytes("VmHWM");
        return FResetOk && FStart >= 0 && peak >= 0 ? peak - FStart : -1;
    }

    // Sets "peak_MB_added" when it is known.
    void Report(benchmark::State& state) const {
        if (const double added = AddedMegabytes(); added >= 0)
            state.counters["peak_MB_added"] = added;
    }

private:
    bool FResetOk = false;
    double FStart = -1;
};

// Frees what an iteration made and hands the memory back to the system outside the timing, so that the
// next iteration starts as a program's first one does: otherwise the allocator gives the smaller sizes
// their predecessor's pages again, while blocks above its mapping threshold (32 MB) always come fresh
// and pay for every first touch, and growth from size to size looks worse than it is.
template <class T> void FreeUntimed(benchmark::State& state, T& made) {
    state.PauseTiming();
    made.reset();
    ::malloc_trim(0);
    state.ResumeTiming();
}

} // namespace tarvo::bench
