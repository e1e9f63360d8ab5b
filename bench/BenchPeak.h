// The peak resident size that one benchmark's work adds, also when every benchmark runs in one process:
// the kernel's high-water mark is reset to the current size when the measurement starts.
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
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

// Runs child in a forked process, which starts with the benchmark program's pages, so that its peak is its
// own: child writes its result to the pipe's descriptor it is given (false when it could not), parent reads
// it from the other end. R{} when no pipe could be made.
template <class R, class Child, class Parent> R InChildProcess(Child child, Parent parent) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::_Exit(child(fds[1]) ? 0 : 1);
    }
    ::close(fds[1]);
    R r = parent(fds[0]); // without a child, the pipe is at its end at once
    ::close(fds[0]);
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
    return r;
}

struct TPeaks {
    double Total = -1; // the process's peak resident size, MB
    double Added = -1; // what the work added to it
};

// The peaks of work (true when it did what it should) run in a child process; -1 when it failed.
template <class Work> TPeaks PeaksInChild(Work work) {
    return InChildProcess<TPeaks>(
        [&](int fd) {
            const TPeakMemory peak;
            TPeaks p;
            if (work()) {
                p.Added = peak.AddedMegabytes();
                p.Total = StatusMegabytes("VmHWM");
            }
            return ::write(fd, &p, sizeof p) == ssize_t(sizeof p);
        },
        [](int fd) {
            TPeaks p;
            if (::read(fd, &p, sizeof p) != ssize_t(sizeof p))
                p = {};
            return p;
        });
}

// Runs work in a child each iteration and reports the largest peaks as peak_MB and peak_MB_added.
template <class Work> void ReportPeaksInChild(benchmark::State& state, Work work) {
    TPeaks most;
    for (auto _ : state) {
        const TPeaks p = PeaksInChild(work);
        if (p.Total < 0) {
            state.SkipWithError("the child did not do its work");
            return;
        }
        most.Total = std::max(most.Total, p.Total);
        most.Added = std::max(most.Added, p.Added);
    }
    state.counters["peak_MB"] = most.Total;
    state.counters["peak_MB_added"] = most.Added;
}

} // namespace tarvo::bench
