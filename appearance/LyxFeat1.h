// The state of the feature-type window "Vlastnosti čáry": the catalogue's line features on seven pages,
// the parcel boundary composed from its level and properties, and the active boundary line type. The
// window shows this state and hands every click to it; the model tells of each choice (OnActFeat).
#pragma once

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

// A row of a list page: the feature's description (UTF-8) and number.
struct TLyxFeatRow {
    std::string Hint;
    uint16_t IDF = 0;
};

// Items of the boundary level "Polohopis" and the further properties (check box i: high-word bit i).
constexpr int32_t PolohopisCount = 8;
constexpr int32_t PolZjedParc = 6; // "&Zjed.parc"
constexpr int32_t PropertyCount = 10;
enum : int32_t { BoxNovaKN = 5, BoxZrusenaKN = 6, BoxZrusenaPK = 7, BoxNovaPK = 8, BoxPuvodni = 9 };
constexpr uint32_t SoubehBit = 64; // "Souběh hranice KN a PK"

// The boundary line types of the items of "Atribut spojnice".
constexpr std::array<uint16_t, 6> LsLineTypes{1, 2, 10, 12, 13, 5};
// The item of a line type: 2 → 1, 5 → 5, 10 → 2, 12 → 3, 13 → 4, others 0.
int32_t LsItemOf(int32_t lineType);

class TLyxFeatModel {
public:
    // The window's first state: page "Parcely", "&Parcela", line type item 0.
    TLyxFeatModel();

    // Attaches the catalogue and rebuilds the pages; the same one again only evaluates; none drops all.
    void SetFeaM(TFeatureQYD* feaM);
    TFeatureQYD* FeaM() const { return FFeaM; }

    // The page shown; showing one evaluates.
    int32_t Page() const { return FPage; }
    void ShowPage(int32_t page);

    // "Polohopis": the level item and its rules (RgParcClick).
    int32_t Polohopis() const { return FPolohopis; }
    void SetPolohopis(int32_t item);
    // "Souběh hranice KN a PK".
    bool Soubeh() const { return FSoubeh; }
    bool SoubehEnabled() const { return FSoubehEnabled; }
    void SetSoubeh(bool on);
    // The ten property boxes: ticking one runs its rules; an untick by a rule runs them too.
    bool Box(int32_t i) const { return FBox[size_t(i)]; }
    bool BoxEnabled(int32_t i) const { return FBoxEnabled[size_t(i)]; }
    void SetBox(int32_t i, bool on);
    // "Vypni vše".
    void VypniVse();
    uint16_t MskVn() const { return FMskVn; }

    // "Atribut spojnice": the item selected and the active line type; writing an item sets its type.
    int32_t LsItem() const { return FLsItem; }
    uint16_t ActLs() const { return FActLs; }
    void SetActLs(int32_t item);
    // On page "Parcely" only: the item of the line type selected when it is not.
    void NormActLs(int32_t lineType);
    // "Hranice normální" … for the item.
    static const char* LsCaption(int32_t item);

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
    // Tells of the active feature: the catalogue takes it and OnActFeat runs; nothing without a catalogue.
    void SetActFeat();
    // "%d:%s": the active feature's number and name.
    std::string Caption() const;

    std::function<void()> OnActFeat;

private:
    void PovolVlastnosti();
    void BoxRules(int32_t i, bool on);

    TFeatureQYD* FFeaM = nullptr;
    TFeatPopTable FPop;
    std::array<std::vector<TLyxFeatRow>, LyxFeatPageCount> FRows;
    std::array<int32_t, LyxFeatPageCount> FRow{};
    int32_t FPage = PgParc;
    int32_t FPolohopis = 5;
    bool FSoubeh = false, FSoubehEnabled = true;
    std::array<bool, PropertyCount> FBox{}, FBoxEnabled{};
    uint16_t FMskVn = 1023, FMaskDalsi = 0;
    int32_t FLsItem = 0;
    uint16_t FActLs = 1;
    uint16_t FActIDF = 0;
};

} // namespace tarvo
