// A progress gauge that runs its action at the first progress it shows: what the user does while a long
// run lets events through.
#pragma once

#include "foundation/DPomUtil.h" // TProgressGauge

#include <functional>
#include <utility>

namespace tarvo::test {

class TGaugeAction : public TProgressGauge {
public:
    std::function<void()> Action;
    int32_t Progress() const override { return 0; }
    void SetProgress(int32_t) override {
        if (auto f = std::exchange(Action, nullptr))
            f();
    }
    bool Visible() const override { return true; }
    void SetVisible(bool) override {}
};

} // namespace tarvo::test
