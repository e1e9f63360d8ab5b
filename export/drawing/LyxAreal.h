// The area export of the work drawing ("Export plochy"): the line drawing turned into closed areas (the
// parcels of the cadastre, other parcels, buildings, soil-quality units, the cadastral boundary), each area
// with the parcel number of the centroid inside it and an output feature of the drawing's catalogue, written
// with the rest of the drawing into a new object file of the drawing's family. The file is made under a
// unique name beside the target and takes its place only when complete. The window TFExpLyxAreal shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TGdsPoly;

// What "Start" exports, and the fill of the buildings ("Výplň budov": a colour index and a pattern 0-7).
struct TExpArealVolby {
    bool ParcelyKN = true;
    bool ParcelyPK = false;
    bool DalsiKresba = true;
    bool Budovy = false;
    bool HraniceKU = true;
    bool Bonity = false;
    uint8_t VyplnBarva = 0;
    uint8_t VyplnVzor = 0;
};

// What the last export found besides its result lines: the area enclosing each parcel of the cadastre and
// of the other parcels (by their lists' order, smallest area first; -1 none), the distinct soil-quality
// codes ("Kód BPEJ", sorted) and each soil unit's code (its index there, -1 none).
struct TExpArealNalez {
    std::vector<int32_t> VnejsiKN, VnejsiPK;
    std::vector<std::string> KodyBpej;
    std::vector<int32_t> KodBonity;
};

// The output file of the drawing's family: the dialog's title, the default extension and the filter.
struct TExpArealCil {
    std::string Titulek, Pripona, Filtr;
};

class TExpLyxAreal {
public:
    explicit TExpLyxAreal(TGdsPoly& gds);

    TExpArealCil Cil() const;
    // The drawing's file name with the output extension.
    std::string NavrhJmena() const;
    // A name other than the drawing's own file (compared without regard to case).
    bool JmenoPovoleno(const std::string& jmeno) const;
    // "Měřítko výstupu 1 : %d".
    std::string Meritko() const;

    // "Start": the file written, its result lines appended to radky as they come. Raises what fails; no
    // file of that name is then left, or the one there before as it was.
    void Export(const std::string& soubor, const TExpArealVolby& volby, std::vector<std::string>& radky);
    const TExpArealNalez& Nalez() const { return FNalez; }

private:
    TGdsPoly& FGds;
    TExpArealNalez FNalez;
};

} // namespace tarvo
