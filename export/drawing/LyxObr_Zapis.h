// The OBR file of the export assembled: the locality block, the line types of "TYPCAR.DEF", the group
// table, the three fonts, the symbol tables of the attached symbol library, the objects group by group
// with their vertex records, and the collected texts moved to their start points. The file is written
// whole under a unique name beside the target and put in its place only when complete.
#pragma once

#include "formats/gre/dKdObj.h" // TTypyCar
#include "pointlists/DGseRoot.h"  // tLimita

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class TFile_Rec;
class TKt2TxElem;
class TShxOldObj;
class TSkCol;
class TSkupCisla;
class TZnxObj;
namespace platform {
class TStream;
}

inline constexpr const char* TypCarSoubor = "TYPCAR.DEF";

// The line types of the text file fn (per line a type number, then its lengths in millimetres). Raises
// "Nenalezen soubor TYPCAR.DEF" when it cannot be read, and "Chybný soubor TYPCAR.DEF" for a type
// outside 1 to 30, a length that is no number or out of range, or more than 300 lengths in all.
TTypyCar NactiTypCar(const std::string& fn);

// What the export hands to the file.
struct TObrVstup {
    std::string Lokalita;  // the store's locality name
    std::string Popis;     // the drawing's name
    double Meritko = 0;    // the drawing's scale
    tLimita LimData;       // the extent of the objects
    const TTypyCar* TypyCar = nullptr;
    TSkupCisla* SkCis = nullptr; // the group table, with the object groups keyed
    const TSkCol* SkCol = nullptr;
    TFile_Rec* Obj = nullptr;         // the objects as the families left them
    platform::TStream* Uz = nullptr;  // their vertex records
    TKt2TxElem* Mtx = nullptr;        // the texts; none without
    std::array<const TShxOldObj*, 3> Shx{}; // "ZNAN", "CES", "COMPLEX"
    const TZnxObj* Znx = nullptr;           // the attached symbol set "ZNAN", in whichever slot it is
    // The objects written of all, from time to time.
    std::function<void(int32_t done, int32_t all)> Progress;
};

// Writes the OBR file; the header written comes back. A failure leaves no file of that name, or the one
// there before as it was, and passes on.
TObrRec ZapisObr(const std::string& FileName, const TObrVstup& v);

} // namespace tarvo
