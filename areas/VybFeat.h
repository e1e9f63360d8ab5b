// The rules of the topology feature chooser "Výběr objektů": which line features its lists offer, and
// the choice that OK makes of a page's boxes (boundary and property masks, the extra features, the
// short text) into the caller's topology record.
#pragma once

#include "store/DWorkObj_Repos.h" // TDefTopoRec

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TEBits;
class TFeatureQYD;

// A list item: the feature's hint (UTF-8) and identifier.
struct TVybFeatItem {
    std::string Text;
    uint16_t Idf = 0;
};

enum TVybFeatPage : uint8_t { vfKN, vfBremena, vfDalsi };

// The boxes of the window as OK reads them.
struct TVybFeatBoxes {
    TVybFeatPage Page = vfKN;
    int32_t Typ = 0; // item of "Typ objektu": 0..3 the kind, 4 kind 21
    // "&Stát", "&Kraj", "&Okres", "Ob&ec", "&Kat.úz.", "&Parcela", "&Zjed.parc", "&Vnitř.kresba".
    std::array<bool, 8> Hranice{true, true, true, true, true, true, false, false};
    bool Pomocna3 = false;
    // "&Budova", "Bo&nita", "O&chr.pásmo", "Chrán.úze&mí", "B&řemeno".
    std::array<bool, 5> Dv{};
    bool Bonity = false;
    std::vector<uint16_t> Checked; // the checked items of the page's list, in list order
};

class TVybFeat {
public:
    TVybFeat();
    ~TVybFeat();

    // Attaches the catalogue and fills both lists, sorted by their text; the same catalogue again
    // changes nothing.
    void SetFeaM(TFeatureQYD* catalogue);
    TFeatureQYD* AFeaM() const { return FFeaM; }
    const std::vector<TVybFeatItem>& ListBremena() const { return FBremena; }
    const std::vector<TVybFeatItem>& ListDalsi() const { return FDalsi; }

    // The OK button: builds the work record from the boxes and copies it into Target, whose EBits
    // must exist.
    void OK(const TVybFeatBoxes& boxes, TDefTopoRec& target);

    bool JeOk = false;
    uint16_t PMask = 0;
    uint16_t DMask = 0;
    bool JeZabStavba = false;
    bool JeBon = false;
    std::string SelHint;
    TDefTopoRec WTopo;

private:
    void OkKN(const TVybFeatBoxes& boxes);
    void OkList(const TVybFeatBoxes& boxes);
    // The identifier of the named feature, 0 when the catalogue has none.
    uint16_t IdfOf(const char* name) const;

    TFeatureQYD* FFeaM = nullptr;
    std::unique_ptr<TEBits> FBits;
    std::vector<TVybFeatItem> FBremena, FDalsi;
};

} // namespace tarvo
