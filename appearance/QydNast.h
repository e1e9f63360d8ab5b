// What the drawing-properties dialog keeps of a coordinate list's collision rules: the choices of its page
// and the list's flag word they make, and back.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

struct TKolizeVolby {
    bool Prepisovat = false; // "Přepisovat zadane body": stored points are overwritten
    bool Protokol = false;   // "Kolize do protokolu"
    bool Prumer = false;     // "Uložit průměr do"
    bool KontrolaCisla = false, KontrolaPolohy = false;
    int32_t AkceCisla =
        0; // single coordinates: 0 "Ponechat starý bod", 1 "Uložit nový bod", 2 "Vyvolat dialog"
    bool Dialog2 = false; // double coordinates: "Vyvolat dilalog"
    bool StaryObraz = true, NovyObraz = false, StaraPoloha = false, NovaPoloha = true;
    int32_t AkcePolohy = 0; // 0 "Vyvolat dialog", 1 "Neuložit nový bod"
    int32_t Poznamka = 0;   // 0 "Starou", 1 "Novou", 2 "Žádnou", 3 "Obě"
};

constexpr int32_t AkceDialog = 2, PoznamkaZadna = 2;

// The choices the flag word shows, for a list of single or double coordinates.
TKolizeVolby KolizeVolby(uint32_t flags, bool xyz2);
// The flag word made anew from the choices; in the store's VFK edit mode stored points are never overwritten.
uint32_t KolizeFlags(const TKolizeVolby& v, bool xyz2, bool vfkEdit);

// The parcel table of the area of that order number in the cadastral register: "nyspa007.dbf".
std::string NyspaJmeno(int32_t porCis);

} // namespace tarvo
