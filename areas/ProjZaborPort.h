// What the land-take overlays read and write of a land-take project: its folder and drawings, its take slots
// and header, its parcel areas and parcel sums, its change flag and its table of take kinds. The land-take
// project implements it; the overlays know nothing more of the project.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TParCisVFKA

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TGdsPoly;

// A take slot: the take kind it holds (1 to 15, 0 none) and what its overlay found.
struct TZabSlot {
    int32_t Druh = 0;
    int32_t Pocet = 0;     // labelled pieces (buildings: labels)
    int64_t Plocha = 0;    // the pieces' whole square metres
    double Area = 0;       // their areas
    int32_t BezParcely = 0, BezLv = 0; // pieces without a parcel number, without an ownership sheet
};

// The project's header: per slot the count and the state bits (bit 2: overlaid), and whether the takes are
// balanced to the registered areas of the area statement.
struct TZabHdr {
    std::array<int32_t, 16> ZabCount{};
    std::array<uint32_t, 16> ZabSt{};
    bool VyrovNaSpi = false;
};
constexpr uint32_t ZabStPrekryto = 2;

// A parcel's registered area from the plan's exchange data.
struct TZabPloGP {
    TParCisVFKA Ci;
    int32_t Vymera = 0;
};

// The project's sums of a parcel over the cadastral parcel under it: the take total and the area of each take
// kind (1 to 15 by index).
struct TZabSumPC {
    TParCisVFKA Ci, Ci0;
    int32_t Celkem = 0;
    std::array<int32_t, 16> Druhy{};
};

// A take kind of the project: the names of its line features (";" between them) and its file stem.
struct TDruhZaboru {
    std::string Fea;
    std::string Kmen;
};

class TProjZaborPort {
public:
    virtual ~TProjZaborPort() = default;
    // The project folder, ending with a separator.
    virtual std::string FProjDir() const = 0;
    // The parcels, the takes drawn as lines of the take kinds' features, the soil quality and the take
    // areas (areal elements, their rows in the folder's "ZabObj.dbf"); null where the project has none.
    virtual TGdsPoly* FvPar() const = 0;
    virtual TGdsPoly* FvZab() const = 0;
    virtual TGdsPoly* FvBon() const = 0;
    virtual TGdsPoly* zGds() const = 0;
    virtual std::array<TZabSlot, 16>& ZabA() = 0;
    virtual TZabHdr& MHdr() = 0;
    // Parcel areas from the plan's exchange data (CBxPloGP ticked) and their list.
    virtual bool CBxPloGP() const = 0;
    virtual const std::vector<TZabPloGP>& PloGP() const = 0;
    virtual std::vector<TZabSumPC>& mSumPC() = 0;
    virtual void SetFModify(bool v) = 0;
    // The take kind k (1 to 15); empty names where the project has none.
    virtual TDruhZaboru DruhZaboru(int32_t k) const = 0;
};

} // namespace tarvo
