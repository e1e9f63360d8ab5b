// The progress list's controls for tests: a label and a gauge that remember what they were given, the
// label running the test's hooks where the program would paint (and then let the program breathe).
#pragma once

#include "foundation/DPomUtil.h"

#include <functional>
#include <string>
#include <utility>

namespace tarvo::test {

struct TProgressLabelStub : TProgressLabel {
    std::string Text;
    std::function<void()> OnCaption; // at every write of the label
    std::function<void()> OnRepaint; // once, at the next showing
    std::string Caption() const override { return Text; }
    void SetCaption(const std::string& t) override {
        Text = t;
        if (OnCaption)
            OnCaption();
    }
    void Repaint() override {
        if (const std::function<void()> a = std::exchange(OnRepaint, nullptr))
            a();
    }
};

struct TProgressGaugeStub : TProgressGauge {
    int32_t P = 0;
    bool V = false;
    int32_t Progress() const override { return P; }
    void SetProgress(int32_t p) override { P = p; }
    bool Visible() const override { return V; }
    void SetVisible(bool v) override { V = v; }
};

// A gauge that runs its hook once, at the first progress or showing: where a test closes something while
// the program's progress lets events through.
struct TProgressGaugeOnce : TProgressGauge {
    std::function<void()> OnFirst;
    int32_t Progress() const override { return 0; }
    void SetProgress(int32_t) override { Run(); }
    bool Visible() const override { return true; }
    void SetVisible(bool) override { Run(); }
    void Run() {
        if (const std::function<void()> a = std::exchange(OnFirst, nullptr))
            a();
    }
};

// The program's progress list over the two stubs for the life of the object.
class TProgressStubs {
public:
    TProgressStubs() { CreateProgressList(&Label, &Gauge); }
    ~TProgressStubs() { FreeProgressList(); }
    TProgressStubs(const TProgressStubs&) = delete;
    TProgressStubs& operator=(const TProgressStubs&) = delete;
    TProgressLabelStub Label;
    TProgressGaugeStub Gauge;
};

} // namespace tarvo::test
