/*
 * Keeps transformation keys in memory and moves them to and from a binary block: a block header,
 * fixed-size key headers, then the point pairs found through each key's offset. Loading sorts the
 * keys, and later insertions rely on that order; in a cleared table they are appended instead. A
 * failed file load leaves an empty table and remembers the file's name, which saving checks before
 * it writes. Making a key current copies its pairs into public fields and computes the key from
 * them.
 */
#include "transform/DatKlice_Res.h"

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Format.h"
#include "platform/Path.h" // FileExists
#include "platform/Stream.h"

#include <algorithm>

namespace tarvo {

int TTrKliceRes::Order(const TTransfHdr& a, const TTransfHdr& b) {
    if (const int c = CompareObjOrStock().CompTextS(&a.Soubor, &b.Soubor); c != 0)
        return c;
    // Both serial numbers are 16-bit and unsigned, so the difference fits an int: 0 against 65535
    // gives -65535.
    return int(a.PorCis) - int(b.PorCis);
}

void TTrKliceRes::Clear() {
    FOrdered = false;
    FKeys.clear();
    FHdr = {0, 0, 0, 0};
    StOffset = 0;
}

void TTrKliceRes::LoadFromStream(platform::TStream* St) {
    Clear();
    if (!St)
        return;
    StOffset = St->Position();
    const int64_t block = St->Size() - StOffset;
    TTrKliceResHdr hdr;
    St->ReadBuffer(&hdr, sizeof hdr);
    const int64_t heads = int64_t(sizeof(TTransfHdr)) * hdr.KlcCount;
    // Tested before the vector is sized, so a negative or huge count raises the error instead of
    // requesting memory. A count of 1000 needs 16 + 320000 bytes.
    if (hdr.KlcCount < 0 || int64_t(sizeof hdr) + heads > block)
        throw platform::EReadError("Poškozený blok transformačních klíčů");
    std::vector<TKey> keys(static_cast<size_t>(hdr.KlcCount));
    for (TKey& k : keys)
        St->ReadBuffer(&k.Hdr, sizeof k.Hdr);
    // Each key's pairs are sought by its offset, so they may lie in the block in another order
    // than the headers.
    for (TKey& k : keys) {
        const int64_t bytes = int64_t(sizeof(TTransfBod)) * k.Hdr.Count;
        if (k.Hdr.Offset < 0 || k.Hdr.Offset + bytes > block)
            throw platform::EReadError("Poškozený blok transformačních klíčů");
        St->SetPosition(StOffset + k.Hdr.Offset);
        k.Pairs.resize(k.Hdr.Count);
        if (bytes > 0)
            St->ReadBuffer(k.Pairs.data(), static_cast<int32_t>(bytes));
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TKey& a, const TKey& b) { return Order(a.Hdr, b.Hdr) < 0; });
    // The table is filled only after every read has succeeded; an exception above leaves it
    // without keys.
    FKeys = std::move(keys);
    FHdr = hdr;
    FOrdered = true;
}

void TTrKliceRes::SaveToStream(platform::TStream& St) {
    FHdr = {1, Count(), 0, 0};
    St.WriteBuffer(&FHdr, sizeof FHdr);
    // With two keys of 3 and 5 pairs, the first offset is 16 + 2 * 320 = 656 and the second 656 +
    // 3 * 80 = 896.
    int64_t offset = int64_t(sizeof FHdr) + int64_t(sizeof(TTransfHdr)) * Count();
    for (const TKey& k : FKeys) {
        TTransfHdr h = k.Hdr;
        h.Count = static_cast<uint16_t>(k.Pairs.size());
        h.Offset = static_cast<int32_t>(offset);
        St.WriteBuffer(&h, sizeof h);
        offset += int64_t(sizeof(TTransfBod)) * h.Count;
    }
    for (const TKey& k : FKeys)
        if (!k.Pairs.empty())
            St.WriteBuffer(k.Pairs.data(), static_cast<int32_t>(sizeof(TTransfBod) * k.Pairs.size()));
}

void TTrKliceRes::LoadFromFile(const std::string& Jm) {
    FNecteny.clear();
    try {
        TEFileStream f(Jm, fmOpenRead | fmShareDenyNone); // others may read and write it meanwhile
        LoadFromStream(&f);
    } catch (const std::exception&) {
        // If opening the file failed, the previous keys are still in the table and have to go.
        Clear();
        if (platform::FileExists(Jm))
            FNecteny = Jm; // its keys are not in the table
    }
}

void TTrKliceRes::SaveToFile(const std::string& Jm) {
    // Loading reads such a file as an empty table; writing the table over it would lose what it holds.
    if (platform::FileExists(Jm) && (Jm == FNecteny || !JeBlokKlicu(Jm)))
        throw platform::EWriteError(
            platform::Format("Soubor %s není soubor transformačních klíčů, nelze jej přepsat", {Jm}));
    // The block is built in memory first, so an error while building it leaves the file on disk
    // untouched.
    TEMemoryStream m("", fmCreate);
    SaveToStream(m);
    m.SaveToFile(Jm);
}

void TTrKliceRes::LoadKey(int32_t i) {
    if (i < 0 || i >= Count())
        return;
    const TKey& k = FKeys[static_cast<size_t>(i)];
    KlHdr = k.Hdr;
    Ra1.clear();
    Ra2.clear();
    for (const TTransfBod& b : k.Pairs) {
        Ra1.push_back({b.BoS[0], b.BoS[1]});
        Ra2.push_back({b.BoN[0], b.BoN[1]});
    }
    Odch.assign(Ra1.size(), TDPoint{});
    PocitejKlicTyp(k.Hdr.Typ, Ra1, Ra2, Odch, Klc, KlErr);
}

bool TTrKliceRes::JeBlokKlicu(const std::string& Jm) {
    try {
        TEFileStream f(Jm, fmOpenRead | fmShareDenyNone);
        if (f.Size() == 0) // nothing to lose
            return true;
        TTrKliceRes t;
        t.LoadFromStream(&f);
        // A key file is the block alone: its mark and exactly its length.
        int64_t pairs = 0;
        for (int32_t i = 0; i < t.Count(); ++i)
            pairs += t.MHdr(i).Count;
        return t.FHdr.ID == 1 && f.Size() == int64_t(sizeof(TTrKliceResHdr)) +
                                                 int64_t(sizeof(TTransfHdr)) * t.Count() +
                                                 int64_t(sizeof(TTransfBod)) * pairs;
    } catch (const std::exception&) {
        return false;
    }
}

uint16_t TTrKliceRes::NewPorCis(const std::string& Jm) const {
    const TShortString<255> file = TShortString<255>::Of(Utf8ToAnsi(Jm));
    int32_t next = 0;
    // Gaps are not filled: serial numbers 0, 1 and 4 give 5.
    for (const TKey& k : FKeys)
        if (CompareObjOrStock().CompTextS(&k.Hdr.Soubor, &file) == 0)
            next = std::max(next, int32_t(k.Hdr.PorCis) + 1);
    return static_cast<uint16_t>(next);
}

int32_t TTrKliceRes::AddKey(const TTransfHdr& Hdr, const std::vector<TTransfBod>& Pairs) {
    // Count has 16 bits, so pairs beyond the first 65535 are dropped.
    TKey k{Hdr,
           std::vector<TTransfBod>(Pairs.begin(), Pairs.begin() + std::min<size_t>(Pairs.size(), 65535))};
    k.Hdr.Count = static_cast<uint16_t>(k.Pairs.size());
    k.Hdr.Offset = 0;
    // An unordered table takes every key at its end, with no search for an equal one.
    if (!FOrdered) {
        FKeys.push_back(std::move(k));
        return Count() - 1;
    }
    const auto at = std::lower_bound(FKeys.begin(), FKeys.end(), k,
                                     [](const TKey& a, const TKey& b) { return Order(a.Hdr, b.Hdr) < 0; });
    if (at != FKeys.end() && Order(at->Hdr, k.Hdr) == 0)
        return static_cast<int32_t>(at - FKeys.begin());
    // Taken before the insertion, which may move the storage and invalidate the iterator.
    const auto index = at - FKeys.begin();
    FKeys.insert(at, std::move(k));
    return static_cast<int32_t>(index);
}

void TTrKliceRes::AddKeyExt() {
    if (AddTrKlic)
        AddTrKlic(*this);
}

} // namespace tarvo
