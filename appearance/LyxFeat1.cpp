#include "appearance/LyxFeat1.h"

#include "foundation/DSysUtil_Compare.h" // UserCollator
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "platform/Format.h"
#include "store/FeatQyd.h"

#include <algorithm>
#include <bit>

namespace tarvo {

namespace {

// The list page of a line feature's topology kind; none for the parcel boundaries and the unshown kinds.
int32_t ListPageOf(uint16_t topN) {
    if (topN == 2 || topN == 3)
        return PgDalsi;
    if (topN >= 8 && topN <= 14)
        return PgBremena;
    switch (topN) {
    case 4:
        return PgUziv;
    case 5:
        return PgUziv2;
    case 6:
        return PgSite1;
    case 16:
        return PgZabor;
    default:
        return -1;
    }
}

// The boxes a ticked property of "Geometrické plány" unticks.
std::vector<int32_t> ExcludedBy(int32_t box) {
    switch (box) {
    case BoxNovaKN:
        return {BoxZrusenaKN, BoxPuvodni};
    case BoxZrusenaKN:
        return {BoxNovaKN, BoxPuvodni};
    case BoxZrusenaPK:
        return {BoxNovaPK, BoxPuvodni};
    case BoxNovaPK:
        return {BoxZrusenaPK, BoxPuvodni};
    case BoxPuvodni:
        return {BoxNovaKN, BoxZrusenaKN, BoxZrusenaPK, BoxNovaPK};
    default:
        return {};
    }
}

} // namespace

int32_t LsItemOf(int32_t lineType) {
    switch (lineType) {
    case 2:
        return 1;
    case 5:
        return 5;
    case 10:
        return 2;
    case 12:
        return 3;
    case 13:
        return 4;
    default:
        return 0;
    }
}

TLyxFeatModel::TLyxFeatModel() {
    FBoxEnabled.fill(true);
    SetPolohopis(5);
    SetActLs(0);
}

void TLyxFeatModel::SetFeaM(TFeatureQYD* feaM) {
    if (feaM && feaM == FFeaM) {
        UrciActIDF();
        return;
    }
    for (auto& rows : FRows)
        rows.clear();
    FRow.fill(0);
    FPop.SetFeaM(nullptr);
    FFeaM = feaM;
    if (!feaM)
        return;
    FPop.SetFeaM(feaM);
    for (const TFeatureRec& f : feaM->Features())
        if (f.Typ == Fea_Line)
            if (const int32_t page = ListPageOf(f.TopN); page > 0)
                FRows[size_t(page)].push_back({AnsiToUtf8(f.Hint.Str()), f.IDF});
    for (auto& rows : FRows)
        std::stable_sort(rows.begin(), rows.end(), [](const TLyxFeatRow& a, const TLyxFeatRow& b) {
            return UserCollator().CompareW(a.Hint, b.Hint) < 0;
        });
    UrciActIDF();
}

void TLyxFeatModel::ShowPage(int32_t page) {
    FPage = std::clamp(page, 0, LyxFeatPageCount - 1);
    UrciActIDF();
}

void TLyxFeatModel::UrciActIDF() {
    if (FPage == PgParc) {
        const uint32_t key =
            (1u << FPolohopis) + (uint32_t(FMaskDalsi & FMskVn) << 16) + (FSoubeh ? SoubehBit : 0);
        uint16_t idf = 0;
        FActIDF = FPop.Find(key, idf) >= 0 ? idf : 0;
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
    FFeaM->SetIDF(FActIDF);
    if (OnActFeat)
        OnActFeat();
}

std::string TLyxFeatModel::Caption() const {
    const std::string name =
        FFeaM && FFeaM->IDF() == FActIDF ? AnsiToUtf8(FFeaM->aFeat().Name.Str()) : std::string();
    return platform::Format("%d:%s", {int32_t(FActIDF), name});
}

void TLyxFeatModel::SetPolohopis(int32_t item) {
    FPolohopis = std::clamp(item, 0, PolohopisCount - 1);
    if (FPolohopis == PolZjedParc) {
        FMskVn = 991; // all but "&Nová KN"
        SetActLs(3);
    } else {
        FMskVn = 1023;
        if (FActLs == 12)
            SetActLs(0);
    }
    PovolVlastnosti();
}

void TLyxFeatModel::SetSoubeh(bool on) {
    FSoubeh = on && FSoubehEnabled;
    PovolVlastnosti();
}

void TLyxFeatModel::PovolVlastnosti() {
    FSoubehEnabled = FPolohopis <= 5;
    if (!FSoubehEnabled)
        FSoubeh = false;
    for (int32_t i = 0; i < PropertyCount; ++i) {
        bool en = (FMskVn >> i) & 1;
        if (i == BoxZrusenaKN)
            en = en && FPolohopis != PolZjedParc;
        if (i == BoxZrusenaPK || i == BoxNovaPK)
            en = en && (FPolohopis == PolZjedParc || FSoubeh);
        FBoxEnabled[size_t(i)] = en;
        if (!en && i >= BoxNovaKN && i <= BoxNovaPK)
            SetBox(i, false);
    }
    UrciActIDF();
}

void TLyxFeatModel::SetBox(int32_t i, bool on) {
    if (i < 0 || i >= PropertyCount || FBox[size_t(i)] == on)
        return;
    FBox[size_t(i)] = on;
    BoxRules(i, on);
}

void TLyxFeatModel::BoxRules(int32_t i, bool on) {
    if (on)
        FMaskDalsi = uint16_t(FMaskDalsi | (1u << i));
    else
        FMaskDalsi = uint16_t(FMaskDalsi & ~(1u << i));
    UrciActIDF();
    if (on)
        for (const int32_t other : ExcludedBy(i))
            SetBox(other, false);
}

void TLyxFeatModel::VypniVse() {
    for (int32_t i = 0; i < PropertyCount; ++i)
        SetBox(i, false);
}

void TLyxFeatModel::SetActLs(int32_t item) {
    FLsItem = std::clamp(item, 0, int32_t(LsLineTypes.size()) - 1);
    FActLs = LsLineTypes[size_t(FLsItem)];
    SetActFeat();
}

void TLyxFeatModel::NormActLs(int32_t lineType) {
    if (FPage != PgParc)
        return;
    if (const int32_t item = LsItemOf(lineType); item != FLsItem)
        SetActLs(item);
}

const char* TLyxFeatModel::LsCaption(int32_t item) {
    static constexpr const char* Captions[] = {"Hranice normální",  "Hranice shora neviditelná",
                                               "Hranice pohyblivá", "Hranice neznatelná",
                                               "Hranice sporná",    "Hranice podzemní"};
    return Captions[std::clamp(item, 0, 5)];
}

int32_t TLyxFeatModel::SetToIDF(uint16_t idf) {
    if (!FFeaM)
        return -1;
    int32_t result = -1;
    if (const int32_t p = FPop.FindIdf(idf); p >= 0) {
        const uint32_t msk = FPop.Pop1r()[size_t(p)].Msk;
        FPage = PgParc;
        uint32_t m = msk & 0xFFFF;
        FSoubeh = (m & SoubehBit) && (m & ~SoubehBit);
        if (FSoubeh)
            m &= ~SoubehBit;
        if (m != 0)
            SetPolohopis(int32_t(std::bit_width(m)) - 1);
        // The properties as the mask has them; then the enabling rule and the evaluation.
        FMaskDalsi = uint16_t((msk >> 16) & 1023);
        for (int32_t i = 0; i < PropertyCount; ++i)
            FBox[size_t(i)] = (FMaskDalsi >> i) & 1;
        PovolVlastnosti();
        result = p + 10000;
    } else {
        for (int32_t page = PgDalsi; page < LyxFeatPageCount && result < 0; ++page) {
            const auto& rows = FRows[size_t(page)];
            for (size_t r = 0; r < rows.size(); ++r)
                if (rows[r].IDF == idf) {
                    FRow[size_t(page)] = int32_t(r);
                    ShowPage(page);
                    result = int32_t(r) + 10000 * (page + 1);
                    break;
                }
        }
    }
    if (result != -1 && FActIDF != idf) {
        FActIDF = idf;
        SetActFeat();
    }
    return result;
}

void TLyxFeatModel::ClickRow(int32_t page, int32_t row) {
    if (page <= PgParc || page >= LyxFeatPageCount || row < 0 || size_t(row) >= FRows[size_t(page)].size())
        return;
    FRow[size_t(page)] = row;
    FActIDF = FRows[size_t(page)][size_t(row)].IDF;
    SetActFeat();
}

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
