// The page "Parcely" of the feature windows: a parcel boundary composed from its level ("Polohopis"), ten
// further properties and the coincidence with the older map, searched by its mask among the catalogue's
// parcel boundaries. The feature-type window and the feature chooser differ in their rule tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// Items of the boundary level "Polohopis" and the further properties (check box i: high-word bit i).
constexpr int32_t PolohopisCount = 8;
constexpr int32_t PolZjedParc = 6; // "&Zjed.parc"
constexpr int32_t PropertyCount = 10;
enum : int32_t { BoxNovaKN = 5, BoxZrusenaKN = 6, BoxZrusenaPK = 7, BoxNovaPK = 8, BoxPuvodni = 9 };
constexpr uint32_t SoubehBit = 64; // "Souběh hranice KN a PK"

// The captions of the levels and the properties, and of the items of "Atribut spojnice".
extern const std::array<const char*, PolohopisCount> PolohopisItems;
extern const std::array<const char*, PropertyCount> PropertyItems;
const char* LsCaption(int32_t item);

// How a window combines the properties with the level.
struct TBoundaryRules {
    uint16_t MskVnLevel; // the properties allowed with levels other than "&Zjed.parc"
    uint16_t MskVnZjed;  // with "&Zjed.parc"
    uint16_t SoubehAdds; // allowed besides while "Souběh hranice KN a PK" is ticked
    std::array<std::vector<int32_t>, PropertyCount> Unticks; // what a ticked property unticks
};

class TBoundaryChoice {
public:
    virtual ~TBoundaryChoice() = default;

    int32_t Polohopis() const { return FPolohopis; }
    // The level and its rules (RgParcClick), then the enabling rule.
    void SetPolohopis(int32_t item);
    bool Soubeh() const { return FSoubeh; }
    bool SoubehEnabled() const { return FSoubehEnabled; }
    void SetSoubeh(bool on);
    // A property ticked or unticked, with the rules of the window; an untick by a rule runs them too.
    bool Box(int32_t i) const { return FBox[size_t(i)]; }
    bool BoxEnabled(int32_t i) const { return FBoxEnabled[size_t(i)]; }
    void SetBox(int32_t i, bool on);
    // "Vypni vše".
    void VypniVse();
    uint16_t MskVn() const { return FMskVn; }
    // The mask of the composed boundary: the level's bit, the allowed ticked properties in the high word,
    // 64 for the coincidence.
    uint32_t BoundaryKey() const;

protected:
    explicit TBoundaryChoice(const TBoundaryRules& Rules);
    // Evaluates the choice after every change.
    virtual void Evaluate() = 0;
    // After a level's properties are set, before the enabling rule.
    virtual void LevelChosen() {}
    // The enabling rule (PovolVlastnosti), then the evaluation.
    void PovolVlastnosti();
    // The controls as the mask of a boundary has them: coincidence, level, properties; then the enabling
    // rule.
    void ShowMask(uint32_t msk);

private:
    const TBoundaryRules& FRules;
    int32_t FPolohopis = 5;
    bool FSoubeh = false, FSoubehEnabled = true;
    std::array<bool, PropertyCount> FBox{}, FBoxEnabled{};
    uint16_t FMskVn = 0, FMaskDalsi = 0;
};

// The line features' lists of the feature windows, by topology kind.
enum class TLineGroup { None, Parcel, Dalsi, Bremena, Uziv1, Uziv2, Site, Zabor };
TLineGroup LineGroupOf(uint16_t topN);

// A row of a list page: the feature's text (UTF-8) and number.
struct TLyxFeatRow {
    std::string Hint;
    uint16_t IDF = 0;
};
// Sorted by text in the user's order.
void SortRows(std::vector<TLyxFeatRow>& rows);

} // namespace tarvo
