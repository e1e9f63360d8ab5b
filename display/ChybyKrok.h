// Stepping through a list of faults of a check: the current fault, which moves the navigation offers now
// (none that would leave the list, also with a single fault), the position text " %d/%d", and the main
// window's arrow pointed at a fault (message 1346).
#pragma once

#include "foundation/DSysUtil_Select.h" // TObjSelect

#include <cstdint>
#include <string>

namespace tarvo {

// Which of the navigation's controls can be used now.
struct TChybyNavigace {
    bool Prvni = false, Predchozi = false, Dalsi = false, Posledni = false;
    bool Cislo = false;       // the fault number and its button
    int32_t Min = 0, Max = 0; // the fault numbers that can be typed
};

class TChybyKrok {
public:
    // A list of n faults; the first becomes current (none when n is 0).
    void SetPocet(int32_t n);
    int32_t Pocet() const { return FPocet; }
    // The current fault from 0; -1 without faults.
    int32_t Pozice() const { return FPozice; }
    // The fault i (from 0) becomes current; false (nothing changes) outside the list.
    bool Na(int32_t i);
    bool Prvni() { return Na(0); }
    bool Predchozi() { return Na(FPozice - 1); }
    bool Dalsi() { return Na(FPozice + 1); }
    bool Posledni() { return Na(FPocet - 1); }
    TChybyNavigace Navigace() const;
    // " %d/%d" of the current fault's number and the count; " 0/0" without faults.
    std::string Text() const;

    // Points the main window's arrow at the fault (message 1346, the map panned to its first point; with
    // wParam 2 fitted to it).
    static void UkazNaMape(const TObjSelect& o, int64_t wParam = 0);
    // The arrow hidden: the same message without a fault.
    static void NicNaMape();

private:
    int32_t FPocet = 0;
    int32_t FPozice = -1;
};

} // namespace tarvo
