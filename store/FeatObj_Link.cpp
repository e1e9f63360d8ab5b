// The rows every conversion table shares: deleting and replacing rows, the name index, finding rows by
// symbology, numbering, and the link of the rows to the features of a catalogue by name.
#include "store/FeatObj.h"

#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "platform/Exception.h"
#include "store/FeatQyd.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tarvo {

namespace {

constexpr size_t LyxIdfOfs = 2; // every row: IDF, then LyxIDF
constexpr size_t NameBytes = 20;

std::string_view RowName(const void* row, size_t ofs) {
    const auto* p = static_cast<const char*>(row) + ofs;
    return {p + 1, std::min<size_t>(uint8_t(p[0]), NameBytes - 1)};
}

uint16_t RowWord(const void* row, size_t ofs) {
    return LoadFrom<uint16_t>(row, ofs);
}

void SetRowWord(void* row, size_t ofs, uint16_t v) {
    std::memcpy(static_cast<uint8_t*>(row) + ofs, &v, sizeof v);
}

} // namespace

TFeatureObj0::TFeatureObj0(uint16_t lenRec, size_t nameOfs)
    : JmInd0(std::make_unique<TMemRec>(lenRec, 0, 128)), DFM(std::make_unique<TMemRec>(lenRec, 0, 128)),
      FNameOfs(nameOfs) {}

TFeatureObj0::~TFeatureObj0() = default;

void TFeatureObj0::Clear() {
    DFM->SetComp(nullptr);
    DFM->Clear();
    JmInd0->SetComp(nullptr);
    JmInd0->Clear();
    FNameIndexStale = false;
    MinFea = std::numeric_limits<int32_t>::max();
    MaxFea = 0;
    iDFeat = -1;
}

void TFeatureObj0::Delete(int32_t Index) {
    if (Index < 0 || Index >= Count())
        throw platform::ERangeError("Chyba rozsahu");
    DFM->DelRec(Index, 1);
    FNameIndexStale = true;
}

void* TFeatureObj0::GetFeat(int32_t Index) {
    return Index < 0 || Index >= Count() ? nullptr : DFM->GetRecPtr(Index);
}

void TFeatureObj0::SetFeat(int32_t index, const void* Data) {
    void* row = GetFeat(index);
    if (!row || std::memcmp(row, Data, size_t(DFM->LenRec())) == 0)
        return;
    std::memcpy(row, Data, size_t(DFM->LenRec()));
    FNameIndexStale = true;
}

bool TFeatureObj0::GetByName(const std::string& jm, void* value) {
    const int32_t pos = FindNameIndex(jm);
    if (pos < 0 || !DFM->ReadRec(value, pos)) {
        std::memset(value, 0, size_t(DFM->LenRec()));
        return false;
    }
    DFM->SetCurRec(pos);
    iDFeat = pos;
    return true;
}

CompareType TFeatureObj0::CompRowName(const void* p1, const void* p2) const {
    const int c = RowName(p1, FNameOfs).compare(RowName(p2, FNameOfs)); // unsigned bytes
    return CompareType(c < 0 ? -1 : c > 0 ? 1 : 0);
}

CompareType TFeatureObj0::CompRowIDF(const void* p1, const void* p2) const {
    return Cmp(RowWord(p1, 0), RowWord(p2, 0));
}

void TFeatureObj0::BuildNameIndexBy(const TSortComp& byName) {
    JmInd0->SetComp(nullptr);
    // The position is kept in a Word: rows beyond it cannot be found by name.
    const int32_t n = std::min(Count(), int32_t(std::numeric_limits<uint16_t>::max()) + 1);
    JmInd0->SetCount(n);
    const size_t len = size_t(DFM->LenRec());
    for (int32_t i = 0; i < n; ++i) {
        uint8_t* copy = JmInd0->Memory() + size_t(i) * len;
        std::memcpy(copy, DFM->Memory() + size_t(i) * len, len);
        SetRowWord(copy, LyxIdfOfs, uint16_t(i));
    }
    JmInd0->SetComp(byName);
    FNameIndexStale = false;
}

int32_t TFeatureObj0::FindNameIndexBy(const std::string& name) {
    if (FNameIndexStale)
        BuildNameIndex();
    std::vector<uint8_t> key(size_t(DFM->LenRec()), 0);
    const std::string ansi = Utf8ToAnsi(name).substr(0, NameBytes - 1);
    key[FNameOfs] = uint8_t(ansi.size());
    std::memcpy(key.data() + FNameOfs + 1, ansi.data(), ansi.size());
    if (!JmInd0->Comp() || !JmInd0->BinSearch(key.data()))
        return -1;
    const int32_t pos = RowWord(JmInd0->GetRecPtr(JmInd0->FindInd()), LyxIdfOfs);
    return pos < Count() ? pos : -1;
}

void* TFeatureObj0::FindRow(const void* key, int32_t& index) {
    index = -1;
    DFM->Post();
    // Rows in another order (by number after a link) are scanned: a binary search needs their own order.
    if (SameComp(DFM->Comp(), FExact)) {
        if (DFM->BinSearch(key))
            index = DFM->FindInd();
    } else {
        for (int32_t i = Count() - 1; i >= 0 && index < 0; --i)
            if (FExact(key, DFM->GetRecPtr(i)) == 0)
                index = i;
    }
    return index < 0 ? nullptr : DFM->GetRecPtr(index);
}

void* TFeatureObj0::FindNearRow(const void* key, int32_t& index) {
    const int32_t n = Count();
    for (index = 0; index < n; ++index)
        if (FNear(key, DFM->GetRecPtr(index)) == 0)
            return DFM->GetRecPtr(index);
    index = -1;
    return nullptr;
}

void TFeatureObj0::FinishRows(bool autoNum) {
    if (autoNum)
        NumberRows();
    BuildNameIndex();
}

void TFeatureObj0::NoteRowNumber(int32_t idf) {
    if (idf == 0)
        return;
    MinFea = std::min(MinFea, idf);
    MaxFea = std::max(MaxFea, idf);
}

void TFeatureObj0::NumberRows() {
    const int32_t n = Count();
    for (int32_t i = 0; i < n && MaxFea < std::numeric_limits<uint16_t>::max(); ++i) {
        void* row = DFM->GetRecPtr(i);
        if (RowWord(row, 0) == 0) {
            SetRowWord(row, 0, uint16_t(++MaxFea));
            MinFea = std::min(MinFea, MaxFea);
        }
    }
}

namespace {

// The rows of one key in key order; rows of one key keep their name order.
struct TKeyedRow {
    std::string Key;
    int32_t Pos;
};

int32_t FindFeatureByName(TMemRec& fm, const std::string& name) {
    TFeatureRec key;
    key.Name.Assign(name);
    return fm.BinSearch(&key) ? fm.FindInd() : -1;
}

// Line features without a row of their own take the row of their parent: the feature whose name they
// begin with, or the one the reference's name shortens to two characters at a time.
void InheritLineRows(TMemRec& fm, TFeatureRec* feats, int32_t n) {
    int32_t ref = -1;
    for (int32_t i = 0; i < n; ++i) {
        TFeatureRec& f = feats[i];
        if (f.Typ != Fea_Line)
            continue;
        if (ref < 0) {
            if (f.DgnFea != 0)
                ref = i;
            continue;
        }
        const std::string name = f.Name.Str();
        if (name.empty())
            continue;
        if (f.DgnFea != 0) {
            ref = i;
            continue;
        }
        std::string refName = feats[ref].Name.Str();
        if (name.compare(0, refName.size(), refName) == 0) {
            f.DgnFea = feats[ref].DgnFea;
            continue;
        }
        while (refName.size() > 2) {
            refName.resize(refName.size() - 2);
            if (const int32_t pos = FindFeatureByName(fm, refName); pos >= 0) {
                ref = pos;
                f.DgnFea = feats[pos].DgnFea;
                break;
            }
        }
    }
}

} // namespace

void TFeatureObj0::LinkRows(TFeatureQYD* VFea, const TSortComp& byName, const TSortComp& byIDF,
                            const TRowKey& keyOf) {
    if (!VFea)
        return;
    auto restore = [&] {
        VFea->SetComp(MethodComp(*VFea, &TFeatureQYD::CompIDF));
        VFea->SetIDF(0);
        DFM->SetComp(byIDF);
    };
    try {
        VFea->SetComp(MethodComp(*VFea, &TFeatureQYD::CompName));
        DFM->SetComp(byName);
        // Every row loses its old link, also those after the catalogue's last name.
        std::vector<TKeyedRow> keys;
        const int32_t rows = Count();
        for (int32_t i = 0; i < rows; ++i) {
            void* row = DFM->GetRecPtr(i);
            SetRowWord(row, LyxIdfOfs, 0);
            if (std::string key = keyOf(std::string(RowName(row, FNameOfs))); !key.empty())
                keys.push_back({std::move(key), i});
        }
        // The keys are merged in their own byte order: a name sorts apart from its key where the text
        // before "&" is followed by a character below "&" in another name ("A b" before "A&x").
        std::stable_sort(keys.begin(), keys.end(),
                         [](const TKeyedRow& a, const TKeyedRow& b) { return a.Key < b.Key; });

        TMemRec& fm = VFea->FM_();
        auto* feats = reinterpret_cast<TFeatureRec*>(fm.Memory());
        const int32_t n = fm.Count();
        size_t r = 0;
        for (int32_t i = 0; i < n; ++i) {
            TFeatureRec& f = feats[i];
            f.DgnFea = 0;
            const std::string name = f.Name.Str();
            if (name.empty())
                continue;
            while (r < keys.size() && keys[r].Key < name)
                ++r;
            for (; r < keys.size() && keys[r].Key == name; ++r) {
                void* row = DFM->GetRecPtr(keys[r].Pos);
                SetRowWord(row, LyxIdfOfs, f.IDF);
                if (f.DgnFea == 0)
                    f.DgnFea = RowWord(row, 0);
            }
        }
        InheritLineRows(fm, feats, n);
    } catch (...) {
        restore();
        FNameIndexStale = true;
        throw;
    }
    restore();
    // The rows are in the order of their numbers now: the name index's positions are those of before.
    FNameIndexStale = true;
}

} // namespace tarvo
