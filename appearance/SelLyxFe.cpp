/*
 * Keeps the lists, the selection and the texts of a feature chooser. SetFeaM sorts the catalogue's
 * features into page lists, ShowKind decides which pages a kind shows, and a change of kind, page,
 * row or line item ends in Evaluate. Evaluate turns the current page's selection into FActIDF,
 * makes it the catalogue's active feature and calls BackProcedure last. The catalogue's own active
 * feature therefore moves with the choice made here.
 */
#include "appearance/SelLyxFe.h"

#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "store/DWorkObj_Repos.h"       // IdfIdOpu
#include "store/FeatQyd.h"

#include <algorithm>
#include <initializer_list>

namespace tarvo {

namespace {

// Levels other than "&Zjed.parc" allow the properties 0 to 6 and 9, "&Zjed.parc" 0 to 4 and 7 to 9; the
// coincidence adds 7 and 8; the chooser's own exclusive pairs.
const TBoundaryRules ChooserRules{639,
                                  927,
                                  (1u << BoxZrusenaPK) | (1u << BoxNovaPK),
                                  {{{},
                                    {},
                                    {},
                                    {},
                                    {},
                                    {BoxZrusenaKN, BoxZrusenaPK},
                                    {BoxNovaKN, BoxPuvodni},
                                    {BoxNovaKN, BoxPuvodni},
                                    {BoxZrusenaPK, BoxPuvodni},
                                    {BoxNovaKN, BoxZrusenaKN, BoxZrusenaPK, BoxNovaPK}}}};

// Gives −1 for a group without a list page; SetFeaM takes only pages above 0, so such lines are
// left out of the lists.
int32_t LinePageOf(TLineGroup g) {
    switch (g) {
    case TLineGroup::Dalsi:
        return SpDalsi;
    case TLineGroup::Bremena:
        return SpBremena;
    case TLineGroup::Uziv1:
        return SpUziv1;
    case TLineGroup::Uziv2:
        return SpUziv2;
    case TLineGroup::Site:
        return SpSite;
    case TLineGroup::Zabor:
        return SpZabor;
    default:
        return -1;
    }
}

// The pages filled from line features, which SetFeaM rebuilds only for another catalogue.
constexpr std::array<int32_t, 6> LinePages{SpDalsi, SpSite, SpBremena, SpUziv1, SpUziv2, SpZabor};

TSetByte Groups(std::initializer_list<int> mu1) {
    TSetByte s;
    for (const int g : mu1)
        s.set(size_t(g));
    return s;
}

} // namespace

TSelLyxFeatModel::TSelLyxFeatModel() : TBoundaryChoice(ChooserRules) {
    FRow.fill(-1);
    // FTyp stays −1 here, so a first SetTypFea(2) is not taken for a repeat and still evaluates.
    ShowKind(2);
    SetPolohopis(5);
}

void TSelLyxFeatModel::SetFeaM(TFeatureQYD* feaM) {
    if (!feaM) {
        FPop.SetFeaM(nullptr);
        FFeaM = nullptr;
        return;
    }
    if (feaM != FFeaM) {
        FFeaM = feaM;
        for (const int32_t page : LinePages)
            FRows[size_t(page)].clear();
        FPop.SetFeaM(nullptr);
        FPop.SetFeaM(feaM);
        for (const TFeatureRec& f : feaM->Features())
            if (f.Typ == Fea_Line)
                if (const int32_t page = LinePageOf(LineGroupOf(f.TopN)); page > 0)
                    FRows[size_t(page)].push_back({AnsiToUtf8(f.Hint.Str()), f.IDF});
        for (const int32_t page : LinePages)
            SortRows(FRows[size_t(page)]);
    }
    // The other kinds by their groups, the catalogue's names in its order; the first six pages sorted.
    struct TKindList {
        int32_t Page;
        TFeaTyp Kind;
        TSetByte Mu1; // none: every group
    };
    const TKindList lists[] = {{SpPopis, Fea_Text, Groups({10, 11, 25})},
                               {SpCentr, Fea_Centr, {}},
                               {SpKult, Fea_Point, Groups({6, 7, 8, 9, 28})},
                               {SpZnb, Fea_Point, Groups({4, 5, 10, 21, 22})},
                               {SpOmer, Fea_Dim, Groups({13})},
                               {SpPCB, Fea_Pcb, Groups({14})},
                               {SpPloty, Fea_Plot, Groups({12})}};
    for (const TKindList& k : lists) {
        TFeatNameList names;
        feaM->ToStrList(k.Kind, k.Mu1, &names, true);
        // Taken out before the rows are made, so the feature with this number cannot be picked on
        // the text page.
        if (k.Page == SpPopis && feaM->Own())
            feaM->DelIdfFromList(feaM->Own()->IdfIdOpu, names);
        std::vector<TLyxFeatRow>& rows = FRows[size_t(k.Page)];
        rows.clear();
        for (const auto& [name, idf] : names)
            rows.push_back({name, idf});
        if (k.Page <= SpSite)
            SortRows(rows);
        FRow[size_t(k.Page)] = rows.empty() ? -1 : 0;
    }
    // A single row is not preselected here, unlike in the lists above: one row gives −1, two give
    // 0.
    for (const int32_t page : LinePages)
        FRow[size_t(page)] = FRows[size_t(page)].size() > 1 ? 0 : -1;
    // Set directly, since SetTypFea would return early when the kind is 2 already.
    FTyp = 2;
    ShowKind(2);
    Evaluate();
}

void TSelLyxFeatModel::SetTypFea(int32_t kind) {
    if (kind == FTyp)
        return;
    FTyp = kind;
    ShowKind(kind);
    Evaluate();
}

void TSelLyxFeatModel::ShowKind(int32_t kind) {
    FVisible.fill(false);
    FVisible[SpZabor] = true;
    auto show = [this](std::initializer_list<int32_t> pages, int32_t shown) {
        for (const int32_t p : pages)
            FVisible[size_t(p)] = true;
        FPage = shown;
    };
    switch (kind) {
    case 0:
        show({SpKult, SpZnb}, SpKult);
        break;
    case 1:
        show({SpPopis, SpCentr}, SpPopis);
        break;
    case 3:
        show({SpPopis, SpCentr}, SpCentr);
        break;
    case 7:
        show({SpOmer}, SpOmer);
        break;
    case 8:
        show({SpPCB}, SpPCB);
        break;
    default:
        show({SpParc, SpDalsi, SpSite, SpPloty, SpBremena, SpUziv1, SpUziv2}, SpParc);
        break;
    }
}

void TSelLyxFeatModel::ShowPage(int32_t page) {
    // A number past either end goes to the nearest page; FVisible is not consulted.
    FPage = std::clamp(page, 0, SelLyxFeatPageCount - 1);
    Evaluate();
}

void TSelLyxFeatModel::ClickRow(int32_t page, int32_t row) {
    // SpParc has no rows, its choice comes from BoundaryKey; a click outside the list changes
    // nothing and skips the evaluation.
    if (page <= SpParc || page >= SelLyxFeatPageCount || row < 0 || size_t(row) >= FRows[size_t(page)].size())
        return;
    FRow[size_t(page)] = row;
    Evaluate();
}

void TSelLyxFeatModel::SetLsItem(int32_t item) {
    FLsItem = std::clamp(item, 0, 5);
    Evaluate();
}

void TSelLyxFeatModel::Evaluate() {
    FJeTypLinie = false;
    if (FPage == SpParc) {
        uint16_t idf = 0;
        // A combination the table lacks gives 0, not the previous feature.
        FActIDF = FPop.Find(BoundaryKey(), idf) >= 0 ? idf : 0;
        FJeTypLinie = true;
    } else if (const int32_t row = FRow[size_t(FPage)]; row >= 0) {
        // Without a selected row FActIDF keeps the feature chosen last.
        FActIDF = FRows[size_t(FPage)][size_t(row)].IDF;
    }
    if (!FFeaM)
        return;
    FFeaM->SetIDF(FActIDF);
    const TFeatureRec& f = FFeaM->aFeat();
    // The texts are taken only if the catalogue really stands at the number asked for; otherwise,
    // and for 0, they start out empty.
    const bool found = FFeaM->IDF() == FActIDF && FActIDF != 0;
    FCaption = found ? AnsiToUtf8(f.Hint.Str()) : std::string();
    FEditText = found ? AnsiToUtf8(f.Name.Str()) : std::string();
    // Item 3 turns the name X into X&3; on other pages the item is kept but not shown.
    if (FJeTypLinie && FLsItem != 0)
        FEditText += "&" + std::to_string(FLsItem);
    // Last, so the callback finds ActIDF, Caption and EditText up to date; it runs for a feature
    // not found too.
    if (BackProcedure)
        BackProcedure();
}

} // namespace tarvo
