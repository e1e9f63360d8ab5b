// One page of the parcel information over a VFK work database: the texts the page shows of a parcel (or
// one of its parts), filled from a parcel row and the data module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::platform {
class TDbDataSet;
}

namespace tarvo {

class TDmKnAdo;
struct TMOpSubRec1;

struct TKnParcPage {
    // Fills the page from the row the dataset stands on; nothing when its ID is empty.
    void Pis(const platform::TDbDataSet& par, TDmKnAdo& Dm1);

    std::string PaID; // the parcel the page shows
    // Values of the parcel row, as the description writes them.
    int32_t Kind = 0;
    std::string KmenoveCislo, Poddeleni, Dil, Vymera, DruPoz, ZpVyPa;

    std::string LabSkParc, LbDruh, LabParCis, LabPodlom, LabDilPA, LabPlocha, LabZpUrVym, LbKvalVym, LabKult,
        lbDruhPoz, LabVyuz, LbVyuz, LabBud, LabCP, LabLV, LabMapl, Lab_OldKU, LabStavDat;
    bool LabDilVisible = false; // the red "2 x" marker of a parcel with parts
    std::vector<std::string> OchrCombo;
    bool OchrDropDown = false; // two or more protections: a drop-down list
    static constexpr const char* Label14 = " Ident   Podíl          Název";
    std::vector<std::string> Memo1; // owners
    std::string Label23;
    std::vector<std::string> ListBox2; // valuation units
    std::string Label25;
    bool TotalsVisible = false;

private:
    void PisBudova(TDmKnAdo& Dm1);
    void PisVlastnici(TDmKnAdo& Dm1);
};

// An owner's name and composed address; empty when the record is not filled.
std::string OwnerNameAddress(const TMOpSubRec1& r);

} // namespace tarvo
