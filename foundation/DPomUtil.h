// Progress list: the one progress reporter of the program. Long work starts a run, counts units and
// stops; the reporter moves the main window's gauge, writes its progress label now and then, shows it
// and pumps pending messages at most every few hundredths of a second, and locks the main window's
// commands while runs are active.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

// Message to the main window: wParam 1 locks its menu and toolbars, any other value unlocks them.
constexpr uint32_t GDM_PROGRESSLOCK = 1171;

// A percentage gauge (0..100).
class TProgressGauge {
public:
    virtual ~TProgressGauge() = default;
    virtual int32_t Progress() const = 0;
    virtual void SetProgress(int32_t percent) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
};

// A static text control.
class TProgressLabel {
public:
    virtual ~TProgressLabel() = default;
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void Repaint() = 0;
};

class TProgressList {
public:
    // Either control may be absent; the reporter does not own them.
    TProgressList(TProgressLabel* aStatLine, TProgressGauge* aGauge);

    void Start(const std::string& kec, int32_t aMax, const std::string& kecZa);
    void IncHotovo() { SetHotovo(FHotovo + 1); }
    int32_t Hotovo() const { return FHotovo; }
    void SetHotovo(int32_t value);
    // SkutecnyPocet: the real number of units done, -1 to take Maximum.
    void Stop(int32_t skutecnyPocet);

    std::string StatLine() const;
    void SetStatLine(const std::string& value);
    TProgressGauge* Gauge() const { return FGauge; }

    // The counted lock of the main window's commands; an unmatched EnableControl is harmless.
    void DisableControl();
    void EnableControl();
    // How many DisableControl calls are not matched yet; the commands are locked while above 0.
    int32_t DisableCount() const { return FDisable; }

    int32_t Maximum = 0;
    double Procento = 0;    // units per percent
    int32_t HotovoMin = 0;  // highest percentage shown in this run
    int32_t MezCekej = 100; // the label is written when FCekej exceeds it
    bool Aktivni = false;
    // The global abort flag: 1 when the user pressed ESC; a pass that honours it clears it when it ends.
    int32_t Abort = 0;

private:
    static constexpr std::chrono::milliseconds ShowEvery{40};

    int32_t FDisable = 0;
    int32_t FCekej = 0;
    std::chrono::steady_clock::time_point FShown{}; // when the label was last shown
    TProgressGauge* FGauge;
    TProgressLabel* FStatLine;
    std::string FKec;
    std::string FKecZa;
    int32_t FHotovo = 0;
};

struct TPomUtilContext {
    // The program's one reporter. Until the main window creates it with its controls, a reporter
    // without controls stands in, so callers need no test.
    std::unique_ptr<TProgressList> ProgressList = std::make_unique<TProgressList>(nullptr, nullptr);

    void Reset() { *this = {}; }
};
TPomUtilContext& PomUtilCtx();

// PomUtilCtx().ProgressList.
TProgressList& ProgressList();
void CreateProgressList(TProgressLabel* aStatLine, TProgressGauge* aGauge);
// Back to the stand-in without controls (end of the program, tests).
void FreeProgressList();

// A run of the progress list: started with its text and number of units (at most INT32_MAX), stopped
// when the run ends, also by failure.
class TProgressRun {
public:
    TProgressRun(const std::string& kec, int64_t aMax, const std::string& kecZa = "");
    ~TProgressRun();
    TProgressRun(const TProgressRun&) = delete;
    TProgressRun& operator=(const TProgressRun&) = delete;
    void Step() const { ProgressList().IncHotovo(); }
};

// The progress list's control (its commands) locked while the guard lives, also when the work fails.
class TControlsOff {
public:
    explicit TControlsOff(bool on = true) : FOn(on) {
        if (FOn)
            ProgressList().DisableControl();
    }
    ~TControlsOff() {
        if (FOn)
            ProgressList().EnableControl();
    }
    TControlsOff(const TControlsOff&) = delete;
    TControlsOff& operator=(const TControlsOff&) = delete;

private:
    bool FOn;
};

} // namespace tarvo
