// Scoped use of the global progress list by the long passes of the store: a step's progress, stopped also
// when the step raises, and the suspension of the progress list's control of the main window's commands.
#pragma once

#include "foundation/DPomUtil.h" // ProgressList

#include <chrono>
#include <cstdint>

namespace tarvo {

// Milliseconds since a tick of the steady clock.
inline uint32_t ElapsedMs(std::chrono::steady_clock::time_point since) {
    return uint32_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}

// Writes the milliseconds since its creation into a pass's time when it goes, also when the pass raises.
class TElapsedInto {
public:
    explicit TElapsedInto(uint32_t& t) : FT(t) {}
    ~TElapsedInto() { FT = ElapsedMs(FStart); }
    TElapsedInto(const TElapsedInto&) = delete;
    TElapsedInto& operator=(const TElapsedInto&) = delete;

private:
    uint32_t& FT;
    std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

class TStoreProgress {
public:
    TStoreProgress(bool on, const char* title, int32_t max) : FOn(on) {
        if (FOn)
            ProgressList().Start(title, max, "");
    }
    ~TStoreProgress() {
        if (FOn)
            ProgressList().Stop(-1);
    }
    TStoreProgress(const TStoreProgress&) = delete;
    TStoreProgress& operator=(const TStoreProgress&) = delete;
    void Step() const {
        if (FOn)
            ProgressList().IncHotovo();
    }

private:
    bool FOn;
};

} // namespace tarvo
