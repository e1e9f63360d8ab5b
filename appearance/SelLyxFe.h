// The state of the feature chooser by kind "QYD Feat DKM": a catalogue's features of one object kind on
// fourteen pages, the parcel boundary composed as on the feature-type window (with the chooser's own
// rules), the chosen feature told to the caller after every evaluation.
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

enum TSelLyxFeatPage : int32_t {
    SpParc = 0,
    SpDalsi,   // "Další kresba"
    SpPopis,   // "Popisy"
    SpCentr,   // "Centroidy"
    SpKult,    // "Kultury"
    SpZnb,     // "Značky"
    SpSite,    // "Sitě"
    SpOmer,    // "Oměrné"
    SpPCB,     // "PČB"
    SpPloty,   // "Ploty"
    SpBremena, // "Břemena"
    SpUziv1,   // "Uživ_1"
    SpUziv2,   // "Uživ_2"
    SpZabor,   // "Zábory"
    SelLyxFeatPageCount
};

class TSelLyxFeatModel : public TBoundaryChoice {
public:
    // Page "Parcely", "&Parcela", line type item 0, no kind yet.
    TSelLyxFeatModel();

    // A catalogue: another one rebuilds the line lists and the boundary table; every time the other lists
    // are filled again, the kind becomes 2 (lines) and the choice is evaluated. None drops everything.
    void SetFeaM(TFeatureQYD* feaM);
    TFeatureQYD* FeaM() const { return FFeaM; }
    // The pages of the object kind (0 symbols, 1 texts, 3 centroids, 7 dimensions, 8 point labels, other
    // lines), then the evaluation; the same kind again does nothing.
    void SetTypFea(int32_t kind);
    int32_t Typ() const { return FTyp; }

    bool PageVisible(int32_t page) const { return FVisible[size_t(page)]; }
    int32_t Page() const { return FPage; }
    void ShowPage(int32_t page);
    const std::vector<TLyxFeatRow>& Rows(int32_t page) const { return FRows[size_t(page)]; }
    // The selected row, −1 for none.
    int32_t Row(int32_t page) const { return FRow[size_t(page)]; }
    void ClickRow(int32_t page, int32_t row);
    // "Atribut spojnice": only the edit box's text carries the item.
    int32_t LsItem() const { return FLsItem; }
    void SetLsItem(int32_t item);

    uint16_t ActIDF() const { return FActIDF; }
    // The window caption (the feature's hint) and the edit box (its name, "&" and the line item on page
    // "Parcely" for an item other than 0).
    const std::string& Caption() const { return FCaption; }
    const std::string& EditText() const { return FEditText; }

    // Called after every evaluation that reached the catalogue.
    std::function<void()> BackProcedure;

private:
    void Evaluate() override;
    void ShowKind(int32_t kind);

    TFeatureQYD* FFeaM = nullptr;
    TFeatPopTable FPop;
    std::array<std::vector<TLyxFeatRow>, SelLyxFeatPageCount> FRows;
    std::array<int32_t, SelLyxFeatPageCount> FRow{};
    std::array<bool, SelLyxFeatPageCount> FVisible{};
    int32_t FPage = SpParc;
    int32_t FTyp = -1;
    int32_t FLsItem = 0;
    bool FJeTypLinie = false;
    uint16_t FActIDF = 0;
    std::string FCaption, FEditText;
};

} // namespace tarvo
