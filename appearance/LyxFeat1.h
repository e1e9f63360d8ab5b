// The state of the feature-type window "Vlastnosti čáry": the catalogue's line features on seven pages,
// the parcel boundary composed from its level and properties, and the active boundary line type. The
// window shows this state and hands every click to it; the model tells of each choice (OnActFeat).
#pragma once

#include "appearance/BoundaryChoice.h"
#include "store/FeatQyd_Pop.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

class TFeatureQYD;

// Pages of the window, in their order.
enum TLyxFeatPage : int32_t {
    PgParc = 0, // parcel boundaries, composed
    PgDalsi,    // "Další KN": topology kinds 2 and 3
    PgBremena,  // 8 to 14
    PgUziv,     // 4
    PgUziv2,    // 5
    PgSite1,    // 6
    PgZabor,    // 16
    LyxFeatPageCount
};

// The item of "Atribut spojnice" of a line type (foundation's BoundaryLineTypes): 2 → 1, 5 → 5, 10 → 2,
// 12 → 3, 13 → 4, others 0.
int32_t LsItemOf(int32_t lineType);

class TLyxFeatModel : public TBoundaryChoice {
public:
    // The window's first state: page "Parcely", "&Parcela", line type item 0.
    TLyxFeatModel();

    // Attaches the catalogue and rebuilds the pages; the same one again only evaluates; none drops all.
    void SetFeaM(TFeatureQYD* feaM);
    TFeatureQYD* FeaM() const { return FFeaM; }

    // The page shown; showing one evaluates.
    int32_t Page() const { return FPage; }
    void ShowPage(int32_t page);

    // "Atribut spojnice": the item selected and the active line type; writing an item sets its type.
    int32_t LsItem() const { return FLsItem; }
    uint16_t ActLs() const { return FActLs; }
    void SetActLs(int32_t item);
    // On page "Parcely" only: the item of the line type selected when it is not.
    void NormActLs(int32_t lineType);

    // Shows the feature: 10000 + its position among the parcel boundaries, row + 10000 × (page + 1) on a
    // list page, −1 when it is on none (ActIDF then stays).
    int32_t SetToIDF(uint16_t idf);
    uint16_t ActIDF() const { return FActIDF; }

    // The list pages (1 to 6): rows sorted by text, the selected row.
    const std::vector<TLyxFeatRow>& Rows(int32_t page) const { return FRows[size_t(page)]; }
    int32_t Row(int32_t page) const { return FRow[size_t(page)]; }
    // A click on a row makes its feature active.
    void ClickRow(int32_t page, int32_t row);
    // The first row that sorts at or after the typed character, on the pages that jump; −1 none.
    int32_t KeyJump(int32_t page, const std::string& typed);
    const TFeatPopTable& PopTable() const { return FPop; }

    // Evaluates the choice (UrciActIDF), then tells of it.
    void UrciActIDF();
    void Evaluate() override { UrciActIDF(); }
    // Tells of the active feature: the catalogue takes it and OnActFeat runs; nothing without a catalogue.
    void SetActFeat();
    // "%d:%s": the active feature's number and name.
    std::string Caption() const;

    std::function<void()> OnActFeat;

private:
    // "&Zjed.parc" takes "Hranice neznatelná", another level gives it up.
    void LevelChosen() override;

    TFeatureQYD* FFeaM = nullptr;
    TFeatPopTable FPop;
    std::array<std::vector<TLyxFeatRow>, LyxFeatPageCount> FRows;
    std::array<int32_t, LyxFeatPageCount> FRow{};
    int32_t FPage = PgParc;
    int32_t FLsItem = 0;
    uint16_t FActLs = 1;
    uint16_t FActIDF = 0;
};

} // namespace tarvo
