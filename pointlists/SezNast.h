// The collision rules of a list as its settings window shows them: the word StatKolize taken apart
// into the window's choices and built again from them alone.
#pragma once

#include <cstdint>

namespace tarvo {

struct TSezNastKolize {
    bool Protokol = false;      // "Kolize do protokolu"
    bool KontrolaCisel = false; // numbers checked
    bool Prumer = false;        // "Uložit průměr do"
    // Number collision: 0 "Vyvolat dialog", 1 "Ponechat starý bod", 2 "Uložit nový bod".
    int32_t VolbaCisel = 1;
    bool KontrolaPolohy = false;
    // Position collision: 0 "Vyvolat dialog", 1 "Neuložit nový bod".
    int32_t VolbaPolohy = 1;
    // "Uložení poznámky při kolizi": 0 "Žádnou", 1 "Starou", 2 "Novou", 3 "Obě".
    int32_t Poznamka = 0;

    static TSezNastKolize Z(uint32_t StatKolize);
    // Bits the window has no control for are not kept; the position choice always adds its bit.
    uint32_t StatKolize() const;
};

} // namespace tarvo
