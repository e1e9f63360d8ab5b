// The work drawing exported to an OBR drawing of the older drawing program ("Export Kartol OBR"): the line
// drawing turned into parcels, buildings and the cadastral territory by the topology, with their numbers
// and land-use codes, the remaining lines as line objects of their parcels, point symbols and the line
// symbol "-2.18" on the vertex records, and the texts of nine categories; then ordered into families,
// grouped and written with the fonts, symbol tables and line types the older program needs.
#pragma once

#include "formats/gre/dKdObj.h" // TObrRec, TTypyCar
#include "formats/shx/Dshx.h"   // TShxOldObj

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TGdsPoly;
class TZnxObj;

// "Nestandardní vrstva pro parcely": every parcel of this category (-127 to -1) instead of its own.
struct TExpObrVolby {
    bool Kat2 = false;
    int32_t Kat2Hodnota = -101;
};

// The counts of the last export besides its result lines.
struct TExpObrNalez {
    int32_t Parcel = 0, Budov = 0, Car = 0, Textu = 0, Objektu = 0;
    TObrRec Hlavicka{};
    // For the program's protocol: the point symbols the symbol library lacks, one line a name.
    std::vector<std::string> Protokol;
};

// The land-use code (okul) of a culture feature's name; 0 for a name without one.
uint8_t KodKultury(const std::string& jmeno);
// A text in the program's ANSI code page carried to the older program's code page.
std::string PrekodujText(const std::string& ansi);

// What the export needs of the installation: the symbol set "ZNAN" attached (with the slot of the line
// symbol "-2.18", 0 without it), the three fonts of the file and the line types of "TYPCAR.DEF".
class TObrInstalace {
public:
    // Loads them from the current folder, then the program's installation data; raises the message of
    // what is missing ("Nenalezen soubor ZNAN.ZNX", "Nenalezen nebo chybný soubor CES.SHX", "Nenalezen
    // soubor TYPCAR.DEF").
    TObrInstalace();
    TObrInstalace(const TObrInstalace&) = delete;
    TObrInstalace& operator=(const TObrInstalace&) = delete;

    uint8_t Zn218 = 0;
    std::array<TShxOldObj, 3> Shx0;
    // The attached set: the first free library slot, which need not be slot 1.
    const TZnxObj* Znx() const;
    TTypyCar TypyCar;

private:
    // The symbol set attached (raises "Nenalezen soubor ZNAN.ZNX" when it cannot be, "Není volné místo pro
    // knihovnu značek ZNAN.ZNX" when every library slot is taken), given back with its
    // font when it goes.
    struct TSadaZnacek {
        TSadaZnacek();
        ~TSadaZnacek();
        TSadaZnacek(const TSadaZnacek&) = delete;
        TSadaZnacek& operator=(const TSadaZnacek&) = delete;
        int32_t Shx = 0, Znx = 0;
    };
    TSadaZnacek FSada;
};

class TExpLyxObr {
public:
    TExpLyxObr(TGdsPoly& gds, const TObrInstalace& inst) : FGds(gds), FInst(inst) {}

    // The drawing's file name with the extension ".OBR".
    std::string NavrhJmena() const;
    // A name other than the drawing's own file (compared without regard to case).
    bool JmenoPovoleno(const std::string& jmeno) const;
    // "Měřítko výstupu 1 : %d".
    std::string Meritko() const;

    // "Start": the file written, its result lines appended to radky as they come. Raises what fails; no
    // file of that name is then left, or the one there before as it was.
    void Export(const std::string& soubor, const TExpObrVolby& volby, std::vector<std::string>& radky);
    const TExpObrNalez& Nalez() const { return FNalez; }

private:
    TGdsPoly& FGds;
    const TObrInstalace& FInst;
    TExpObrNalez FNalez;
};

} // namespace tarvo
