// The export of the work drawing's breaklines for the terrain-model program Atlas DMT ("QYD -> Atlas"):
// line features assigned to five classes of mandatory connections, a check of the assigned lines (vertices
// without heights, islands that are not closed) with a way through the faults in the map, and two text
// files: ".PSP" with every assigned line as its class header and the point numbers of its vertices, and
// ".PBD" with the points of the drawing's coordinate list. The window TFQydAtlDMT shows it.
#pragma once

#include "display/ChybyKrok.h"
#include "foundation/DClasses.h"        // TEBits
#include "foundation/DSysUtil_Select.h" // TObjSelect

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TElemObj;
class TGdsPoly;

// The classes of mandatory connections, in the order in which a line's feature is looked for.
enum TAtlasTrida : int32_t { atP, atL, atR, atO, atU, atPocet };

struct TAtlasTridaPopis {
    const char* Popis;    // the field's label
    const char* Vychozi;  // the features the field starts with
    const char* Hlavicka; // the header of a line of the class in ".PSP"
    const char* Otevrena; // an island's header when the line is not closed; none for the other classes
};
extern const std::array<TAtlasTridaPopis, atPocet> AtlasTridy;

// A point number as ".PBD" holds it: a leading space becomes "0".
std::string AtlasCislo(std::string cislo);

class TQydAtlDMT {
public:
    TQydAtlDMT();

    // The drawing exported: the class sets are sized to its features, the check's results and faults
    // emptied and the ".PSP" proposed by the drawing's name. The same drawing again changes nothing;
    // true when the drawing changed.
    bool SetGds(TGdsPoly* drawing);
    TGdsPoly* Gds() const { return FGds; }
    // Raises "GDS=nil" without a drawing and "FEATURE=???" when its store has no feature catalogue.
    void FormShow() const;

    // CtiTridy: the five fields read in class order; false (the message in Chyba) at the first field with
    // an unknown feature, a feature taken already or one that is no line, and when no class has a feature.
    bool CtiTridy();
    // KontrolaLinii: every line of an assigned feature counted by its class, with the height faults and
    // the closure faults of islands; the height faults become the faults shown.
    void KontrolaLinii();

    // The faults shown: 0 the height faults, 1 the closure faults; the first of them becomes current.
    void VyberDruhChyby(int32_t druh);
    int32_t PocetChyb() const { return int32_t(AErr().size()); }
    int32_t Pozice() const { return FKrok.Pozice(); }
    // Moves through the faults shown and points the main window's map at the current one (message 1346).
    void Prvni();
    void Predchozi();
    void Dalsi();
    void Posledni();
    // The fault of that number (from 1); numbers outside the faults change nothing.
    void NaCislo(int32_t cislo);
    TChybyNavigace Navigace() const { return FKrok.Navigace(); }
    // " %d/%d": the current fault's number and the count; empty without faults.
    std::string TextPozice() const;
    const TObjSelect& Selo() const { return FSelo; }

    // ExportAtlas: the ".PSP" of the name and the ".PBD" beside it, each written whole (a failure leaves
    // the file as it was and raises the writer's error). A vertex's number is printed as the drawing's
    // list prints its points, so that both files name a point alike.
    void ExportAtlas(const std::string& psp);
    // The ".PSP" a typed name means: ".PSP" added to a name without an extension, a relative name taken
    // in the drawing's folder.
    std::string CilPsp(const std::string& jmeno) const;

    std::array<std::string, atPocet> Texty; // the five fields
    std::string JmenoPsp;                   // the export's ".PSP"
    std::string Chyba;                      // the message of the last CtiTridy that failed
    std::array<int32_t, atPocet> Pocty{};   // lines found per class by the check
    std::vector<TObjSelect> VysErr;         // lines with vertices without heights
    std::vector<TObjSelect> UzaErr;         // islands that are not closed

private:
    bool CtiSeznam(TAtlasTrida trida);
    // The first class in use that holds the line's feature; atPocet for none.
    TAtlasTrida TridaPrvku(const TElemObj& el) const;
    TObjSelect Chyba1(const TElemObj& el, int32_t hodnota) const;
    const std::vector<TObjSelect>& AErr() const { return FDruh == 0 ? VysErr : UzaErr; }
    void UkazChybu();
    // A vertex's number as the list prints it; empty for a vertex without one.
    std::string CisloVrcholu(const TElemObj& el, int32_t i) const;
    // The elements of the assigned features, in store order.
    template <class F> void ProjdiLinie(F&& f);

    TGdsPoly* FGds = nullptr;
    std::array<TEBits, atPocet> FBits; // the features of each class
    std::array<bool, atPocet> FJe{};   // the class has a feature
    TEBits FVse;                       // the features of all classes
    int32_t FDruh = 0;                 // the kind of the faults shown
    TChybyKrok FKrok;                  // the way through the faults shown
    TObjSelect FSelo;
};

} // namespace tarvo
