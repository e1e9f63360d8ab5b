/*
 * Ties a checkable button to the main object's area input, so that the button's state and the
 * input start and end together. Prepnuto starts or stops the input, Klik receives its events and
 * hands each area found to FNalez. The pair FMereni and FVstup identifies the input this button
 * started; every stop compares them with the main object's current state, so that an input started
 * by someone else is left running.
 */
#include "areas/qt/MereniPloch.h"

#include "cadastre/area/PomPloska.h"
#include "display/DGBroker.h" // TEventRec, GDM_FINISH
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "store/DWorkObj.h"
#include "workdrawing/DWorkGds.h"

#include <QAbstractButton>
#include <QSignalBlocker>

#include <memory>
#include <utility>

namespace tarvo {

TMereniPloch::TMereniPloch(QAbstractButton& Tlacitko, std::function<TGdsPoly*()> Vykres,
                           std::function<void(double, const TPomPloska&)> Nalez)
    : FTlacitko(Tlacitko), FVykres(std::move(Vykres)), FNalez(std::move(Nalez)) {
    FTlacitko.setCheckable(true);
    // The lambda holds this object, while the button can live longer; the destructor therefore
    // cuts the connection.
    FSpoj = QObject::connect(&FTlacitko, &QAbstractButton::toggled, &FTlacitko,
                             [this](bool down) { Prepnuto(down); });
}

TMereniPloch::~TMereniPloch() {
    QObject::disconnect(FSpoj);
}

void TMereniPloch::SetPlosky(bool value) {
    if (!value)
        FTlacitko.setChecked(false);
    FTlacitko.setEnabled(value);
}

void TMereniPloch::KontrolaVstupu() {
    if (FTlacitko.isChecked() && (!MainPomPtr() || MainPomPtr()->Vnorena_Cislo() != FVstup)) {
        // Cleared before the button is released: Prepnuto(false) then only reports the end through
        // Stav and does not touch the input that took over.
        FMereni = nullptr; // the input was ended elsewhere
        FTlacitko.setChecked(false);
    }
}

void TMereniPloch::Uvolni() {
    // With signals blocked the button comes up without a further call of Prepnuto, so Stav is not
    // told of an end for an input that never ran.
    const QSignalBlocker still(FTlacitko);
    FTlacitko.setChecked(false);
}

void TMereniPloch::Prepnuto(bool down) {
    TMainPom* main = MainPomPtr();
    if (!main) {
        Uvolni();
        return;
    }
    TMainPom& pom = *main;
    if (!down) {
        if (Stav)
            Stav(false);
        // Only this button's input: another may have started since, on this drawing too.
        TGdsPoly* mereni = std::exchange(FMereni, nullptr);
        // FMereni is already null here, so a nested release during Cancel or Stop_TopoArea does
        // not stop the input a second time.
        if (mereni && pom.FAGds == mereni && pom.Vnorena_Cislo() == FVstup) {
            if (mereni->Repos() && mereni->Repos()->EdObj)
                mereni->Cancel();
            pom.Stop_TopoArea();
            // The finish event without EndInput's reset to idle: the input that receives it keeps the broker's state.
            if (pom.GDB)
                pom.GDB->RegisterMessage(GDM_FINISH, 0, 0, {}, platform::mbLeft, {}, nullptr, 0);
        }
        return;
    }
    // PredStartem runs only when there is a drawing to measure.
    if (FVykres && FVykres() && PredStartem)
        PredStartem();
    // What ran before the start may have pumped messages: the drawing looked up again, the button still down.
    TGdsPoly* q = FVykres ? FVykres() : nullptr;
    if (q && FTlacitko.isChecked() && q->Repos()) {
        if (!q->PomPloska)
            q->PomPloska = std::make_unique<TPomPloska>(*q);
        if (q->Repos()->EdObj)
            q->Cancel();
        if (pom.Start_TopoArea(*q, [this](TEventRec& e) { return Klik(e); })) {
            FMereni = q;
            // Read after the start, so that it is the number of the input just begun.
            FVstup = pom.Vnorena_Cislo();
            if (Stav)
                Stav(true);
            return;
        }
    }
    // No drawing, no store, a button released meanwhile or a refused start all end here.
    Uvolni();
}

bool TMereniPloch::Klik(TEventRec& e) {
    auto* f = FMereni ? dynamic_cast<TPomPloska*>(FMereni->PomPloska.get()) : nullptr;
    if (!f)
        return false;
    bool jePol = false;
    double plochaPol = 0, plocha = 0;
    // A result of -1 ends the measuring, 1 reports the area; after other results the input simply
    // goes on. In all three cases the event counts as handled.
    const int32_t found = f->BodPlosky(e, true, jePol, plochaPol, plocha, 1);
    if (found == -1)
        FTlacitko.setChecked(false);
    else if (found == 1 && FNalez)
        FNalez(plocha, *f);
    return true;
}

} // namespace tarvo
