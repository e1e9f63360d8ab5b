/*
 * Keeps one four-byte fill record per element, groups the filled elements into a named legend and
 * stores both in a file. Changing records does not touch the legend; CreatePopFill rebuilds it by
 * sorting the elements by their attributes, and takes the names over from the old legend. The
 * legend table and the lists of element numbers run in parallel, so whatever replaces one has to
 * replace the other. Loading reads the whole file into local tables first and then rebuilds the
 * legend from the records.
 */
#include "store/DWorkObj_FillAtr.h"

#include "foundation/DStream.h"          // TEFileStream, WriteFileByStream
#include "foundation/DSysUtil_Numbers.h" // NowDT
#include "store/DWorkObj_Repos.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace tarvo {

namespace {

static_assert(std::endian::native == std::endian::little, "the fill file is little-endian");

#pragma pack(push, 1)
// The fields take 24 bytes and Zero fills the rest up to 512, so the records start at a fixed
// offset.
struct TFillFileHdr {
    uint32_t Sign = TFillAtrObj::Signature;
    int32_t Verze = 1;
    double Cas = 0; // days since 30 December 1899
    int32_t AtrCount = 0;
    int32_t PopCount = 0;
    uint8_t Zero[TFillAtrObj::HeaderLen - 24] = {};
};
#pragma pack(pop)
static_assert(sizeof(TFillFileHdr) == TFillAtrObj::HeaderLen);

// The four bytes in memory order, the first the most significant: the legend's order.
uint32_t AtrKey(const TFillAtrRec& r) {
    // The two bytes of fStyl are swapped to get memory order on a little-endian machine: fStat
    // 0x01, fCol 5 and fStyl 0x0203 give 0x01050302.
    return uint32_t{r.fStat} << 24 | uint32_t{r.fCol} << 16 | uint32_t(r.fStyl & 0xFF) << 8 | uint32_t(r.fStyl >> 8);
}

// What a group's name is taken by when no old group has the same four bytes.
uint32_t LooseKey(const TFillAtrRec& r) {
    // Drops the state bits other than 0x01, so a group that went from state 0x01 to 0x05 with the
    // same colour and pattern still finds its name.
    return AtrKey({uint8_t(r.fStat & 0x01), r.fCol, r.fStyl});
}

} // namespace

TFillAtrObj::TPopFillTable::TPopFillTable() : TMemRec(uint16_t(sizeof(TPopFillRec)), 128, 128) {
    FFixedLenRec = true;
}

TFillAtrObj::TFillAtrObj(TAbstractRepos& AOwn) : FOwn(AOwn) {}

TFillAtrRec* TFillAtrObj::At(int32_t Index) {
    // Element numbers start at 1, so 0 gives nullptr, as does any number while there is no array.
    return Index >= 1 && Index <= AtrCount() ? &FFillAtr[size_t(Index - 1)] : nullptr;
}

const TFillAtrRec* TFillAtrObj::At(int32_t Index) const {
    return Index >= 1 && Index <= AtrCount() ? &FFillAtr[size_t(Index - 1)] : nullptr;
}

void TFillAtrObj::SetSize() {
    // A changed element count discards the records: going from 10 elements to 12 gives 12 zeroed
    // ones. RestoreFrom is the way to carry old records over.
    if (AtrCount() != FOwn.Count())
        FFillAtr.clear();
    if (FFillAtr.empty() && FOwn.Count() > 0)
        FFillAtr.assign(size_t(FOwn.Count()), TFillAtrRec{});
}

void TFillAtrObj::Clear() {
    // With bit 0x01 gone no element counts as filled, yet the legend keeps its groups until
    // CreatePopFill runs.
    for (TFillAtrRec& r : FFillAtr)
        r.fStat = 0;
}

void TFillAtrObj::SetFlag(uint8_t Value) {
    for (TFillAtrRec& r : FFillAtr)
        r.fStat |= Value;
}

void TFillAtrObj::ClearFlag(uint8_t Value) {
    for (TFillAtrRec& r : FFillAtr)
        r.fStat &= uint8_t(~Value);
}

void TFillAtrObj::ClearFlagI(int32_t Index, uint8_t Value) {
    if (TFillAtrRec* r = At(Index))
        r->fStat &= uint8_t(~Value);
}

uint8_t TFillAtrObj::GetFillStat(int32_t Index) const {
    const TFillAtrRec* r = At(Index);
    return r ? r->fStat : 0;
}

TFillAtrRec TFillAtrObj::GetFillAtrRec(int32_t Index) const {
    const TFillAtrRec* r = At(Index);
    return r ? *r : TFillAtrRec{};
}

void TFillAtrObj::SetFillAtrRec(int32_t Index, const TFillAtrRec& Value) {
    if (TFillAtrRec* r = At(Index))
        *r = Value;
}

TPopFillRec TFillAtrObj::PopFillRec(int32_t i) {
    TPopFillRec r;
    FPopFill.ReadRec(&r, i);
    return r;
}

void TFillAtrObj::SetPopFillName(int32_t i, std::string_view Name) {
    // Writes into the table itself. The name outlives a rebuild because CreatePopFill finds it
    // again by the group's attributes.
    if (i >= 0 && i < FPopFill.Count())
        static_cast<TPopFillRec*>(FPopFill.GetRecPtr(i))->Name.Assign(Name);
}

void TFillAtrObj::TakeLegend(TMemRec& legend) {
    // The own table is emptied first, so legend must be another one. FPopLists is left to the
    // caller.
    FPopFill.Clear();
    for (int32_t i = 0; i < legend.Count(); ++i)
        FPopFill.AppendRecord(legend.GetRecPtr(i));
}

void TFillAtrObj::CopyFrom(TFillAtrObj* Source) {
    FFillAtr.clear();
    ClearPopFill();
    FFName.clear();
    // Brings the array to the owner's size first, so the comparison below tells whether the
    // source's records fit this store. A null source leaves zeroed records and no legend.
    SetSize();
    if (!Source)
        return;
    if (Source->AtrCount() == AtrCount() && AtrCount() != 0) {
        FFName = Source->FFName;
        FFillAtr = Source->FFillAtr;
    }
    TakeLegend(Source->FPopFill);
    FPopLists = Source->FPopLists;
}

void TFillAtrObj::RestoreFrom(TFillAtrObj& Source) {
    FFillAtr.assign(size_t(std::max(FOwn.Count(), 0)), TFillAtrRec{});
    // Copies the shorter of the two lengths: with 10 records kept and 12 elements now, 11 and 12
    // stay zeroed; with 8 elements the last two records are dropped.
    std::copy_n(Source.FFillAtr.begin(), std::min(FFillAtr.size(), Source.FFillAtr.size()), FFillAtr.begin());
    FFName = Source.FFName;
    TakeLegend(Source.FPopFill);
    FPopLists = Source.FPopLists;
}

void TFillAtrObj::ClearPopFill() {
    FPopFill.Clear();
    FPopLists.clear();
}

void TFillAtrObj::CreatePopFill() {
    // The old names by the four bytes and by bit 0, colour and pattern; the first record of a key wins.
    std::unordered_map<uint32_t, TString31> exact, loose;
    for (int32_t i = 0; i < FPopFill.Count(); ++i) {
        const TPopFillRec r = PopFillRec(i);
        exact.try_emplace(AtrKey(r.Atr), r.Name);
        loose.try_emplace(LooseKey(r.Atr), r.Name);
    }
    // (four bytes, element number) in one word: sorting the words sorts by attributes, then number.
    std::vector<uint64_t> order(FFillAtr.size());
    // The key fills the upper 32 bits and the element number, counted from 1, the lower ones.
    // Elements of equal attributes thus end up side by side, in ascending order.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = uint64_t{AtrKey(FFillAtr[i])} << 32 | (i + 1);
    std::sort(order.begin(), order.end());
    const auto keyOf = [&](size_t i) { return uint32_t(order[i] >> 32); };

    TPopFillTable legend;
    std::vector<std::vector<int32_t>> lists;
    int32_t unnamed = 0;
    for (size_t g = 0; g < order.size();) {
        const uint32_t key = keyOf(g);
        size_t end = g;
        while (end < order.size() && keyOf(end) == key)
            ++end;
        // The cast cuts the key off and leaves the element number; less 1 it is the index of the
        // record. The group's first element stands for all of it, since their four bytes are
        // equal.
        const TFillAtrRec atr = FFillAtr[size_t(uint32_t(order[g]) - 1)];
        // Groups without a fill of their own get no legend record, but g still moves past them
        // below.
        if (atr.fStat & 0x01) {
            TPopFillRec r;
            r.Atr = atr;
            // The exact match goes first, so that groups differing just in other state bits keep
            // their separate names.
            if (auto e = exact.find(key); e != exact.end())
                r.Name = e->second;
            else if (auto l = loose.find(LooseKey(atr)); l != loose.end())
                r.Name = l->second;
            else {
                char name[32];
                std::snprintf(name, sizeof name, "Nepopsan\xFD_%d", ++unnamed);
                r.Name.Assign(name);
            }
            legend.AppendRecord(&r);
            // Appended together with the legend record, so that list i belongs to record i.
            std::vector<int32_t>& list = lists.emplace_back();
            list.reserve(end - g);
            for (size_t i = g; i < end; ++i)
                list.push_back(int32_t(uint32_t(order[i])));
        }
        g = end;
    }
    // The old legend is replaced at the end, after its names have been copied into the maps.
    TakeLegend(legend);
    FPopLists = std::move(lists);
}

void TFillAtrObj::SaveToFile(const std::string& Value) {
    TFillFileHdr hdr;
    hdr.Cas = NowDT();
    hdr.AtrCount = AtrCount();
    hdr.PopCount = FPopFill.Count();
    WriteFileByStream(Value, [&](platform::TStream& s) {
        s.WriteBuffer(&hdr, sizeof hdr);
        // Without records the file is the header alone. With 100 elements the records end at byte
        // 912, and the legend, if any, follows.
        if (FFillAtr.empty())
            return;
        s.WriteBuffer(FFillAtr.data(), int32_t(FFillAtr.size() * sizeof(TFillAtrRec)));
        if (FPopFill.Count() > 0)
            FPopFill.SaveToStream(s);
    });
    // Set after the writing, so an error raised there leaves the former file name.
    FFName = Value;
}

bool TFillAtrObj::LoadFromFile(const std::string& Value) {
    TEFileStream file(Value, fmOpenRead | fmShareDenyNone);
    TFillFileHdr hdr;
    file.ReadBuffer(&hdr, sizeof hdr);
    // The count has to match the drawing because records belong to elements by position alone. The
    // check also settles the size of the array allocated below.
    if (hdr.Sign != Signature || hdr.AtrCount == 0 || hdr.AtrCount != FOwn.Count() || hdr.PopCount < 0)
        return false;
    // Everything is read before anything changes, so that a short file leaves the attributes as they were.
    std::vector<TFillAtrRec> atr(size_t(hdr.AtrCount));
    file.ReadBuffer(atr.data(), int32_t(atr.size() * sizeof(TFillAtrRec)));
    TPopFillTable legend;
    if (hdr.PopCount != 0) {
        // The legend the header counts, in full.
        if (file.Position() >= file.Size())
            return false;
        legend.LoadFromStream(file);
        if (legend.Count() != hdr.PopCount)
            return false;
    }

    FFillAtr = std::move(atr);
    TakeLegend(legend);
    FPopLists.assign(size_t(FPopFill.Count()), {});
    for (int32_t i = 0; i < FPopFill.Count(); ++i)
        static_cast<TPopFillRec*>(FPopFill.GetRecPtr(i))->List = 0;
    // The file's legend serves as a source of names; the groups and their element lists come from
    // the records, so their number may differ from the header's count.
    CreatePopFill();
    FFName = Value;
    return true;
}

} // namespace tarvo
