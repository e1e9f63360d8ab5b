/*
 * Keeps one line feature current, chosen either by boundary properties or as a row of a sorted
 * list page. SetFeaM fills the lists from the catalogue's line features and needs to come first,
 * since without a catalogue nothing is announced. The shown page decides how UrciActIDF finds the
 * number, and SetActFeat then moves the shared catalogue to it and calls the listener.
 */
#include "appearance/LyxFeat1.h"

#include "foundation/DLibType_Styles.h"  // BoundaryKindOf, BoundaryLineTypes
#include "foundation/DSysUtil_Compare.h" // UserCollator (KeyJump)
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "platform/Format.h"
#include "store/FeatQyd.h"

#include <algorithm>

namespace tarvo {

namespace {

// The properties with every level but "&Zjed.parc", which leaves out "&Nová KN"; the pairs of
// "Geometrické plány" exclusive.
const TBoundaryRules WindowRules{1023,
                                 991,
                                 0,
                                 {{{},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {BoxZrusenaKN, BoxPuvodni},
                                   {BoxNovaKN, BoxPuvodni},
                                   {BoxNovaPK, BoxPuvodni},
                                   {BoxZrusenaPK, BoxPuvodni},
                                   {BoxNovaKN, BoxZrusenaKN, BoxZrusenaPK, BoxNovaPK}}}};

// The page of a line group.
int32_t ListPageOf(TLineGroup g) {
    switch (g) {
    case TLineGroup::Dalsi:
        return PgDalsi;
    case TLineGroup::Bremena:
        return PgBremena;
    case TLineGroup::Uziv1:
        return PgUziv;
    case TLineGroup::Uziv2:
        return PgUziv2;
    case TLineGroup::Site:
        return PgSite1;
    case TLineGroup::Zabor:
        return PgZabor;
    default:
        // SetFeaM drops features of such groups through its page > 0 test.
        return -1;
    }
}

} // namespace

int32_t LsItemOf(int32_t lineType) {
    return std::max(BoundaryKindOf(lineType), 0);
}

TLyxFeatModel::TLyxFeatModel() : TBoundaryChoice(WindowRules) {
    SetPolohopis(5);
    SetActLs(0);
}

// Setting the same catalogue again keeps the lists and their remembered rows and only determines
// the feature anew.
void TLyxFeatModel::SetFeaM(TFeatureQYD* feaM) {
    if (feaM && feaM == FFeaM) {
        UrciActIDF();
        return;
    }
    for (auto& rows : FRows)
        rows.clear();
    // UrciActIDF indexes the lists with these rows unchecked, so they go back to 0 whenever the
    // lists are refilled.
    FRow.fill(0);
    FPop.SetFeaM(nullptr);
    FFeaM = feaM;
    if (!feaM)
        return;
    FPop.SetFeaM(feaM);
    for (const TFeatureRec& f : feaM->Features())
        if (f.Typ == Fea_Line)
            if (const int32_t page = ListPageOf(LineGroupOf(f.TopN)); page > 0)
                FRows[size_t(page)].push_back({AnsiToUtf8(f.Hint.Str()), f.IDF});
    for (auto& rows : FRows)
        SortRows(rows);
    UrciActIDF();
}

void TLyxFeatModel::ShowPage(int32_t page) {
    FPage = std::clamp(page, 0, LyxFeatPageCount - 1);
    UrciActIDF();
}

// On the boundary page a key without a feature gives 0; an empty list page leaves the previous
// number standing.
void TLyxFeatModel::UrciActIDF() {
    if (FPage == PgParc) {
        uint16_t idf = 0;
        FActIDF = FPop.Find(BoundaryKey(), idf) >= 0 ? idf : 0;
    } else if (const auto& rows = FRows[size_t(FPage)]; !rows.empty()) {
        FActIDF = rows[size_t(FRow[size_t(FPage)])].IDF;
        SetActFeat();
        FActLs = 0; // a line that is no boundary keeps no boundary line type
    }
    if (FFeaM)
        SetActFeat();
}

void TLyxFeatModel::SetActFeat() {
    if (!FFeaM)
        return;
    // The catalogue moves before the callback, so a listener reading its current feature finds the
    // new one.
    FFeaM->SetIDF(FActIDF);
    if (OnActFeat)
        OnActFeat();
}

std::string TLyxFeatModel::Caption() const {
    // The catalogue is shared and may stand on another feature; the name is then left empty and
    // only the number and colon appear.
    const std::string name =
        FFeaM && FFeaM->IDF() == FActIDF ? AnsiToUtf8(FFeaM->aFeat().Name.Str()) : std::string();
    return platform::Format("%d:%s", {int32_t(FActIDF), name});
}

// Line type 12 does not outlast a change to another level: the choice falls back to the first
// item.
void TLyxFeatModel::LevelChosen() {
    if (Polohopis() == PolZjedParc)
        SetActLs(3);
    else if (FActLs == 12)
        SetActLs(0);
}

void TLyxFeatModel::SetActLs(int32_t item) {
    FLsItem = std::clamp(item, 0, int32_t(BoundaryLineTypes.size()) - 1);
    FActLs = BoundaryLineTypes[size_t(FLsItem)];
    SetActFeat();
}

void TLyxFeatModel::NormActLs(int32_t lineType) {
    if (FPage != PgParc)
        return;
    // An unchanged item is skipped, which spares the listener a needless call.
    if (const int32_t item = LsItemOf(lineType); item != FLsItem)
        SetActLs(item);
}

// Returns 10000 * (page + 1) + row, so row 4 of page 2 gives 30004; boundary features, searched
// first, count as page 0. An unknown number gives -1 and changes nothing.
int32_t TLyxFeatModel::SetToIDF(uint16_t idf) {
    if (!FFeaM)
        return -1;
    int32_t result = -1;
    if (const int32_t p = FPop.FindIdf(idf); p >= 0) {
        FPage = PgParc;
        ShowMask(FPop.Pop1r()[size_t(p)].Msk);
        result = p + 10000;
    } else {
        for (int32_t page = PgDalsi; page < LyxFeatPageCount && result < 0; ++page) {
            const auto& rows = FRows[size_t(page)];
            for (size_t r = 0; r < rows.size(); ++r)
                if (rows[r].IDF == idf) {
                    // Set before ShowPage, which reads the remembered row to determine the
                    // feature.
                    FRow[size_t(page)] = int32_t(r);
                    ShowPage(page);
                    result = int32_t(r) + 10000 * (page + 1);
                    break;
                }
        }
    }
    // The requested number wins even if the properties shown lead to another feature.
    if (result != -1 && FActIDF != idf) {
        FActIDF = idf;
        SetActFeat();
    }
    return result;
}

// The shown page stays as it is, so a later UrciActIDF still goes by that page.
void TLyxFeatModel::ClickRow(int32_t page, int32_t row) {
    if (page <= PgParc || page >= LyxFeatPageCount || row < 0 || size_t(row) >= FRows[size_t(page)].size())
        return;
    FRow[size_t(page)] = row;
    FActIDF = FRows[size_t(page)][size_t(row)].IDF;
    SetActFeat();
}

// Finds the first row not sorting before the typed text and only remembers it; the current feature
// does not change here.
int32_t TLyxFeatModel::KeyJump(int32_t page, const std::string& typed) {
    if (page != PgDalsi && page != PgBremena && page != PgUziv2 && page != PgSite1)
        return -1;
    const auto& rows = FRows[size_t(page)];
    for (size_t r = 0; r < rows.size(); ++r)
        if (UserCollator().CompareW(rows[r].Hint, typed) >= 0) {
            FRow[size_t(page)] = int32_t(r);
            return int32_t(r);
        }
    return -1;
}

} // namespace tarvo
