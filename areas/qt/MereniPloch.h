// The area measuring of a window's checkable "Plochy" button: while it is down the drawing's area input
// runs and each click in the map measures the closed area around it through the drawing's area object;
// released, or the input given up, the input ends. The comparison windows share it.
#pragma once

#include <QMetaObject>

#include <cstdint>
#include <functional>

class QAbstractButton;

namespace tarvo {

class TGdsPoly;
class TPomPloska;
struct TEventRec;

class TMereniPloch {
public:
    // Vykres: the drawing measured, none when the window has none; Nalez: the area found around a click
    // (m²), with the area object that found it (its parcel captions).
    TMereniPloch(QAbstractButton& Tlacitko, std::function<TGdsPoly*()> Vykres,
                 std::function<void(double Plocha, const TPomPloska& Ploska)> Nalez);
    ~TMereniPloch();
    TMereniPloch(const TMereniPloch&) = delete;
    TMereniPloch& operator=(const TMereniPloch&) = delete;

    // Run before the input starts, and told when the input runs (true) or has ended (false).
    std::function<void()> PredStartem;
    std::function<void(bool Bezi)> Stav;

    // False: released and disabled (the area builder is at work); true: usable again.
    void SetPlosky(bool value);
    // A view event (1365): the button released when another input has taken over from its own.
    void KontrolaVstupu();

private:
    void Prepnuto(bool down);
    bool Klik(TEventRec& e);
    void Uvolni();

    QAbstractButton& FTlacitko;
    QMetaObject::Connection FSpoj;
    std::function<TGdsPoly*()> FVykres;
    std::function<void(double, const TPomPloska&)> FNalez;
    TGdsPoly* FMereni = nullptr; // the drawing whose input this button started
    uint32_t FVstup = 0;         // that input's number (TMainPom::Vnorena_Cislo)
};

} // namespace tarvo
