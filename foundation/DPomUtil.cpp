/*
 * Reports the progress of long work on a gauge and a label, and locks the main window's commands
 * meanwhile. Start sets the scale and resets the counters, SetHotovo turns a unit count into a
 * percentage and now and then into label text, and Stop forces a last label write before it ends
 * the run. The lock is a counter, so nested locks post one message at the outermost level and one
 * when the last is released.
 */
#include "foundation/DPomUtil.h"

#include "platform/Format.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

TProgressList::TProgressList(TProgressLabel* aStatLine, TProgressGauge* aGauge)
    : FGauge(aGauge), FStatLine(aStatLine) {}

void TProgressList::Start(const std::string& kec, int32_t aMax, const std::string& kecZa) {
    if (!FGauge)
        return;
    Maximum = aMax;
    FKec = kec;
    FKecZa = kecZa;
    FHotovo = 0;
    HotovoMin = 0;
    if (Maximum < 1) {
        MezCekej = 10;
        FGauge->SetVisible(false);
        Procento = 1;
    } else {
        // The label is written on the call that lifts FCekej above this limit: with 1000 units
        // every 101st call, with 50 every 11th, with 49 every 2nd.
        MezCekej = Maximum > 999 ? 100 : Maximum > 49 ? 10 : 1;
        FGauge->SetProgress(0);
        FGauge->SetVisible(true);
        Procento = aMax / 100.0;
    }
    FCekej = MezCekej; // the first label write happens at once
    Aktivni = true;
    DisableControl();
    SetHotovo(0);
}

void TProgressList::SetHotovo(int32_t value) {
    if (!Aktivni)
        return;
    FHotovo = value;
    if (FGauge && FGauge->Visible()) {
        // With 250 units Procento is 2.5, so 5 units give 2 percent. A result outside the int32_t
        // range, where the cast would be undefined, counts as 0.
        double p = std::nearbyint(value / Procento);
        int32_t percent = std::isfinite(p) && std::fabs(p) < 2147483647.0 ? static_cast<int32_t>(p) : 0;
        if (percent > HotovoMin) {
            FGauge->SetProgress(percent);
            HotovoMin = percent;
        }
    }
    if (++FCekej > MezCekej && FStatLine) {
        FCekej = 0;
        FStatLine->SetCaption(platform::Format("%s %d/%d%s", {FKec, value, Maximum, FKecZa}));
        // Showing the label and pumping cost a round trip to the display each: a run of a million
        // units does it a few times a second, which is enough for the eye and for Esc.
        const auto now = std::chrono::steady_clock::now();
        if (now - FShown >= ShowEvery) {
            FShown = now;
            FStatLine->Repaint();
            platform::PumpEvents(); // the user may press Esc
        }
    }
}

void TProgressList::Stop(int32_t skutecnyPocet) {
    if (skutecnyPocet == -1 && Maximum > 0)
        skutecnyPocet = Maximum;
    if (skutecnyPocet > 0) {
        // Puts the counter at its limit so that the final count reaches the label. This has to
        // come before Aktivni is cleared, since SetHotovo ignores an inactive reporter.
        FCekej = MezCekej;
        SetHotovo(skutecnyPocet);
    }
    Aktivni = false;
    Procento = 1;
    EnableControl();
}

std::string TProgressList::StatLine() const {
    return FStatLine ? FStatLine->Caption() : std::string();
}

void TProgressList::SetStatLine(const std::string& value) {
    if (!FStatLine)
        return;
    FStatLine->SetCaption(value);
    platform::MessageBus().processPendingMessages();
}

void TProgressList::DisableControl() {
    if (FDisable++ == 0) {
        auto& bus = platform::MessageBus();
        bus.Post(bus.MainWindow(), GDM_PROGRESSLOCK, 1);
    }
}

void TProgressList::EnableControl() {
    if (FDisable <= 0)
        return;
    if (--FDisable == 0) {
        auto& bus = platform::MessageBus();
        bus.Post(bus.MainWindow(), GDM_PROGRESSLOCK, 2);
    }
}

TProgressList& ProgressList() {
    return *PomUtilCtx().ProgressList;
}

TProgressRun::TProgressRun(const std::string& kec, int64_t aMax, const std::string& kecZa) {
    ProgressList().Start(kec, static_cast<int32_t>(std::min<int64_t>(aMax, INT32_MAX)), kecZa);
}

TProgressRun::~TProgressRun() {
    ProgressList().Stop(-1);
}

void CreateProgressList(TProgressLabel* aStatLine, TProgressGauge* aGauge) {
    PomUtilCtx().ProgressList = std::make_unique<TProgressList>(aStatLine, aGauge);
}

void FreeProgressList() {
    // The assignment destroys the previous reporter, so a reference taken from ProgressList()
    // earlier must not be used afterwards.
    PomUtilCtx().ProgressList = std::make_unique<TProgressList>(nullptr, nullptr);
}

} // namespace tarvo
