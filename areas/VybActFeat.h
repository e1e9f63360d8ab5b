// The rules of the active feature chooser "Výběr objektů" of the label test: the features the drawing's
// elements use, grouped by feature kind, and the choice that OK adds to a topology record's bits.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TEBits;
struct TDefTopoRec;

// A feature offered: its name (UTF-8), identifier and node class (2, for a line feature 15 × min(TopN, 8) +
// 3).
struct TAktFeatItem {
    std::string Name;
    uint16_t Idf = 0;
    int32_t Class = 2;
};

// The group of one feature kind: "%s (%d)" with its caption and the number of its features.
struct TAktFeatGroup {
    uint8_t Kind = 0;
    std::string Caption;
    std::vector<TAktFeatItem> Items;
    std::string Text() const;
};

class TVybActFeat {
public:
    TVybActFeat();
    ~TVybActFeat();

    // The feature kinds offered, a set of kinds (bit k kind k); 0 all thirteen.
    void SetXSel(uint16_t kinds);
    // "Gds": the features used by the store's elements, then the groups by "Jen hranice" (checked).
    void SetRepos(TAbstractRepos& r);
    // The groups of the used and offered kinds; with jenHranice a line feature only of the boundary role 1; a
    // symbol feature only when its mask is of the group 3 or 6 of the affected-element types.
    void Build(bool jenHranice);
    // OK: the checked features' bits (classes above 1) added to the record's set, which must exist.
    static void OK(const std::vector<TAktFeatItem>& checked, TDefTopoRec& topo);

    bool LabMer = false; // the drawing's scale is not 1:1000
    std::array<bool, 13> SelFeaTyp{};
    std::array<bool, 9> SelFeaTopo{};
    std::vector<TAktFeatGroup> Groups;

private:
    TAbstractRepos* FRepos = nullptr;
    uint16_t FXSel = 8191;
    std::unique_ptr<TEBits> xxB;
};

// The chooser as the label test asks it (bound by the window): false when the store's catalogue or the
// record's bit set is missing, or when cancelled; aRamecek the margin edited.
bool VyberAktFeat(TAbstractRepos& r, uint16_t aXSel, TDefTopoRec& aTopo, double& aRamecek);

} // namespace tarvo
