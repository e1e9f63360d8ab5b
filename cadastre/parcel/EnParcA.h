// The parcel information over a VFK work database: the parcel current in the data module on the page
// "Parcela" and its parts on the pages "Díl 1" to "Díl 9", the heading of the parcel, the state of the
// two lists of legal relations, and the description written from the active page line by line.
#pragma once

#include "cadastre/parcel/FrEnParcA.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TDmKnAdo;

class TEnParcAdo {
public:
    static constexpr int32_t PageCount = 10;

    // Refreshes the caption, the pages and the relation commands for the data module's current parcel.
    void OnChangeParc(TDmKnAdo& DM1);
    // The next line of the description of the active page; false (s empty) after the last, which
    // starts it over.
    bool Opis0(std::string& s);

    std::string Caption;
    std::string Hla_Parc; // "kind -number/sub"
    std::array<TKnParcPage, PageCount> PaI;
    std::array<bool, PageCount> PageVisible{};
    int32_t ActivePage = 0;
    bool JpvProEnabled = false, JpvKEnabled = false;
    int32_t JpvProCount = 0, JpvKCount = 0;
    int32_t RadOpis = 0; // the next line of the description
    // The names of the place of the active page, as the data module gave them when it was filled.
    std::string OkrNaz, ObecNaz, KuNaz, OkrCis, KuCis;

    std::string JpvProCaption() const;
    std::string JpvKCaption() const;

private:
    std::vector<std::string> Lines() const;
    std::vector<std::string> FLines;
};

} // namespace tarvo
