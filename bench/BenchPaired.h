// Paired runs: one piece of work at several sizes, timed in turn inside each iteration, so that the
// ratios between the sizes come from the same minutes of a shared machine. Each size's figure is the
// median of its processor times (of this thread), in milliseconds, or of wall times for work that spreads
// over threads.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tarvo::bench {

inline double ClockMs(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
inline double ThreadMs() {
    return ClockMs(CLOCK_THREAD_CPUTIME_ID);
}
inline double WallMs() {
    return ClockMs(CLOCK_MONOTONIC);
}
// The processor time of all the process's threads.
inline double ProcessMs() {
    return ClockMs(CLOCK_PROCESS_CPUTIME_ID);
}

class TPairedRuns {
public:
    // Runs every work once an iteration, in turn, and reports each one's median as ms_<name> and the
    // ratio of the last to the first as ratio_<last>_<first>; timed by the clock given. Before, untimed,
    // each iteration runs prepare when given (work that changes its input starts again from a copy).
    static void Run(benchmark::State& state, const std::vector<std::string>& names,
                    const std::vector<std::function<void()>>& works, double (*clock)() = ThreadMs,
                    const std::function<void()>& prepare = {}) {
        std::vector<std::vector<double>> ms(works.size());
        for (auto _ : state) {
            if (prepare) {
                state.PauseTiming();
                prepare();
                state.ResumeTiming();
            }
            for (size_t i = 0; i < works.size(); ++i) {
                const double t0 = clock();
                works[i]();
                ms[i].push_back(clock() - t0);
            }
        }
        Report(state, names, ms);
    }

    // The same in steps: each iteration runs step 0 of every work, then step 1, ..., the first work of a
    // step taken in turn from step to step and from iteration to iteration, so that the works share every
    // second of the machine and none always follows the other; a work's figure is the sum of its steps.
    // One untimed round first warms caches and allocations.
    static void RunInSteps(benchmark::State& state, const std::vector<std::string>& names, int32_t steps,
                           const std::function<void(size_t work, int32_t step)>& work) {
        const size_t n = names.size();
        for (int32_t s = 0; s < steps; ++s)
            for (size_t i = 0; i < n; ++i)
                work(i, s);
        std::vector<std::vector<double>> ms(n);
        size_t round = 0;
        for (auto _ : state) {
            std::vector<double> sum(n, 0.0);
            for (int32_t s = 0; s < steps; ++s)
                for (size_t k = 0; k < n; ++k) {
                    const size_t i = (k + size_t(s) + round) % n;
                    const double t0 = ThreadMs();
                    work(i, s);
                    sum[i] += ThreadMs() - t0;
                }
            for (size_t i = 0; i < n; ++i)
                ms[i].push_back(sum[i]);
            ++round;
        }
        Report(state, names, ms);
    }

private:
    static void Report(benchmark::State& state, const std::vector<std::string>& names,
                       std::vector<std::vector<double>>& ms) {
        std::vector<double> med;
        for (size_t i = 0; i < ms.size(); ++i) {
            std::vector<double>& v = ms[i];
            std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
            med.push_back(v.empty() ? 0 : v[v.size() / 2]);
            state.counters["ms_" + names[i]] = med.back();
        }
        if (med.size() > 1 && med.front() > 0)
            state.counters["ratio_" + names.back() + "_" + names.front()] = med.back() / med.front();
    }
};

} // namespace tarvo::bench
