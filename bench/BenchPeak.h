// The process's peak resident size, for benchmarks that report the memory their work added.
#pragma once

#include <sys/resource.h>

namespace tarvo::bench {

inline double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024;
}

} // namespace tarvo::bench
