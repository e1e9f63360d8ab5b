// The area finder of a work drawing (TPomPloska): finds the closed area around a clicked point, makes its
// boundary the drawing's element under edit, reports its area and lists the parcel-number labels inside
// it. The area tools create one per drawing (its PomPloska) and feed it their view events.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TCentrIndex2
#include "foundation/SIGLIB.h"
#include "store/DWorkObj_Plochy.h" // TErrCentrDsc
#include "store/DWorkObj_Repos.h"  // TDefTopoRec
#include "workdrawing/DWorkGds_Windows.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TGdsPoly;
struct TEventRec;

// The entries of the parcel-number combo of an area: text and item index, the one selected, and whether
// the combo drops its list down (more than one entry).
struct TComboAreaPC {
    std::vector<std::pair<std::string, int32_t>> Items;
    int32_t ItemIndex = -1;
    bool DropDownList = false;
};

class TPomPloska : public TAreaFinder {
public:
    explicit TPomPloska(TGdsPoly& drawing);
    ~TPomPloska() override;

    // The boundary features chosen in "Výběr objektů"; false when cancelled. A drawing without a
    // catalogue has nothing to choose and searches its default boundaries.
    bool SetTypPloch() override;
    void StartPlosky();
    void StopPlosky() override;
    // The area around P made the element under edit; false when none. Cisl: 1 the parcel numbers inside,
    // 2 the soil-valuation codes, 3 the centroid associated with the area.
    bool GetPloska(TDPoint P, bool vnitr, int32_t cisl, bool& jePol, double& plochaPol, double& plocha);
    // The mouse front end: 1 an area was found, -1 cancelled, 0 otherwise.
    int32_t BodPlosky(const TEventRec& e, bool vnitr, bool& jePol, double& plochaPol, double& plocha, int32_t cisl);

    // The parcel numbers of the last area, each once, with the database area where the drawing's search
    // window knows one; nothing when asked to stay empty or while stopped.
    TComboAreaPC SetComboAreaPC(bool prazdne) const;

    bool PloskyInit() const { return FPloskyInit; }
    double Plocha() const { return FPlocha; }

    std::vector<TErrCentrDsc> mec; // the items of the last area
    int32_t Count1 = 0;            // the distinct parcel numbers among them
    bool JeBon = false;
    bool JeZabStavba = false;
    int32_t TypPloch = 0; // the topology kind the chooser answered

    // The search structures of the filter built unless they are; false when they cannot be.
    bool Postav();
    // The names of the chosen boundary features, each followed by ";".
    std::string Hint() const;

private:
    void Cisla();
    void KodyBpej();
    void AsocCentr();

    TGdsPoly& FGDS;
    TDefTopoRec WTopo;
    std::unique_ptr<TEBits> WBits;
    bool BylStartPloch = false;
    bool FPloskyInit = false;
    int32_t FJedePlocha = 0;
    double FPlocha = 0;
    bool Vnitr = false;
    int32_t Cisl = 0;
};

} // namespace tarvo
