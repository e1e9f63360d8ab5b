/*
 * Keeps a raster's current transformation and its named keys in a side file: a plain header
 * followed by one compressed run of records. Because the header is not compressed, the free
 * functions can read or patch it without unpacking the keys. TRasTransfList holds header and keys
 * in memory, and its FStatF state steers everything: loading sets it, changes raise it to 2, and
 * the destructor saves in that state only. Most read and write failures end as a state, a return
 * value or a status message rather than an exception.
 */
#include "raster/TraRast.h"

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Numbers.h"
#include "platform/AnsiCodec.h"
#include "platform/Files.h"
#include "platform/Inflate.h"
#include "platform/Path.h"
#include "raster/RastrObjA.h"
#include "raster/RastrObjA_Base.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <zlib.h>

namespace tarvo {
namespace {

// Key files hold a handful of keys; anything larger is not one.
constexpr size_t MaxKeyData = size_t{64} << 20;

// The function-local static is built on first use, so a clock can be set during start-up in any
// order. An empty function means KeyClockNow falls back to NowDT.
TNowDT& KeyClock() {
    static TNowDT clock;
    return clock;
}

class EKeyFile : public platform::Exception {
public:
    using Exception::Exception;
};

// The key file's bytes, at most the header plus MaxKeyData.
std::vector<uint8_t> ReadKeyFile(const std::string& name, size_t limit) {
    TEFileStream f(name, platform::fmOpenRead | platform::fmShareDenyWrite);
    const int64_t size = f.GetSize();
    // The size is checked before the buffer is allocated; the limits passed in also keep the
    // int32_t cast below in range.
    if (size < 0 || static_cast<uint64_t>(size) > limit)
        throw EKeyFile("key file too large");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!bytes.empty())
        f.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

std::vector<uint8_t> Inflate(const uint8_t* data, size_t len) {
    std::string out;
    // The output is bounded too, because a small stream can expand enormously: past 64 MiB it
    // raises instead of filling memory.
    if (platform::InflateLimited({data, len}, MaxKeyData, out) != platform::TInflate::Done)
        throw EKeyFile("key records do not inflate");
    return std::vector<uint8_t>(out.begin(), out.end());
}

std::string AnsiShort(const std::string& text, size_t capacity) {
    std::string a = platform::AnsiCodec().FromUtf8(text);
    // The cut is made after the conversion because the capacity counts bytes of the code page, not
    // of UTF-8.
    if (a.size() > capacity)
        a.resize(capacity);
    return a;
}

} // namespace

void SetKeyClock(TNowDT Clock) {
    KeyClock() = std::move(Clock);
}

double KeyClockNow() {
    return KeyClock() ? KeyClock()() : NowDT();
}

std::string ShortStrToText(const char* Field, size_t Capacity) {
    // The length goes through uint8_t, since a plain char may be signed and 200 would turn
    // negative. The capacity then bounds it: a length of 200 in a 15-character field reads 15.
    const size_t n = std::min<size_t>(static_cast<uint8_t>(Field[0]), Capacity);
    return platform::AnsiCodec().ToUtf8(std::string_view(Field + 1, n));
}

void TextToShortStr(const std::string& Text, char* Field, size_t Capacity) {
    const std::string a = AnsiShort(Text, Capacity);
    // Field must have Capacity + 1 bytes, the first for the length. Clearing them all keeps
    // leftovers of a longer earlier name out of the saved record.
    std::memset(Field, 0, Capacity + 1);
    Field[0] = static_cast<char>(a.size());
    std::memcpy(Field + 1, a.data(), a.size());
}

// ---- one key

TRasTransfObj::TRasTransfObj() {
    std::memset(static_cast<void*>(&dh), 0, sizeof dh);
    dh.DstTr = {tr_undef, trs_none};
}

void TRasTransfObj::SaveToStream(std::vector<uint8_t>& Out) {
    // The length is always taken from ms just before writing, so code that changes ms need not
    // maintain MsLen. A record with 10 data bytes occupies 4 + 82 + 10 = 96 bytes.
    dh.MsLen = static_cast<int32_t>(ms.size());
    const size_t at = Out.size();
    Out.resize(at + 4 + sizeof dh + ms.size());
    std::memcpy(&Out[at], &RasTrDataMagic, 4);
    std::memcpy(&Out[at + 4], &dh, sizeof dh);
    if (!ms.empty())
        std::memcpy(&Out[at + 4 + sizeof dh], ms.data(), ms.size());
}

bool TRasTransfObj::LoadFromStream(const std::vector<uint8_t>& Data, size_t& Pos) {
    // Pos must not exceed the data size, or the unsigned subtraction would wrap. The checks keep
    // this true from record to record, since Pos advances only over bytes known to be there.
    if (Data.size() - Pos < 4 + sizeof dh)
        throw EKeyFile("key record cut short");
    uint32_t magic;
    std::memcpy(&magic, &Data[Pos], 4);
    std::memcpy(&dh, &Data[Pos + 4], sizeof dh);
    Pos += 4 + sizeof dh;
    // The negative test comes first because the cast would turn -1 into a huge size.
    if (dh.MsLen < 0 || static_cast<size_t>(dh.MsLen) > Data.size() - Pos)
        throw EKeyFile("key data cut short");
    ms.assign(Data.begin() + static_cast<ptrdiff_t>(Pos),
              Data.begin() + static_cast<ptrdiff_t>(Pos + dh.MsLen));
    Pos += static_cast<size_t>(dh.MsLen);
    return magic == RasTrDataMagic;
}

// ---- the list of one raster's keys

TRasTransfList::TRasTransfList(IRasterOwner* AOwn) : FOwn(AOwn) {
    InitHdr();
}

TRasTransfList::~TRasTransfList() {
    // Only state 2 writes. The owner must still be alive at this point, as it supplies the file
    // name and receives the failure message.
    if (FStatF == 2)
        SaveToFile();
}

void TRasTransfList::InitHdr() {
    std::memset(static_cast<void*>(&Hdr), 0, sizeof Hdr);
    Hdr.Ident = RasTransfIdent;
    const double s = 25.4 / 300;
    Hdr.TR0 = MakeTransfRS(1100000, 600000, s, s, -M_PI / 2);
    Hdr.DscTr0 = {tr_podob, trs_defklc};
    Hdr.DT0 = KeyClockNow();
    // No key is the source of TR0 yet; FStatF is not touched here.
    Hdr.TrIndex = -1;
}

std::string TRasTransfList::FileName() const {
    return TrFileName(FOwn);
}

// Fills the header only and leaves FItems alone. A list that is to be changed and saved needs
// LoadFromFile, because SaveToFile writes the keys held in FItems.
bool TRasTransfList::LoadHdrFromFile() {
    TRasTransfHdr h;
    try {
        const std::vector<uint8_t> bytes = ReadKeyFile(FileName(), MaxKeyData);
        if (bytes.size() < sizeof h)
            throw EKeyFile("key file cut short");
        std::memcpy(&h, bytes.data(), sizeof h);
    } catch (const std::exception&) {
        FStatF = 3;
        return false;
    }
    // A foreign identifier leaves both Hdr and the state as they were, so it is not taken for a
    // missing file (state 3).
    if (h.Ident != RasTransfIdent)
        return false;
    Hdr = h;
    if (TBaseBitmap* ras = FOwn ? FOwn->Ras() : nullptr) {
        // A raster with an import object gets the transformation there as well, so that both
        // agree.
        if (ras->ImpTif) {
            ras->ImpTif->BMH.TR = Hdr.TR0;
            ras->ImpTif->BMH.DscTR = Hdr.DscTr0;
        }
        ras->SetFromRasHdr(Hdr);
        ras->SetTrInd(Hdr.TrIndex);
    }
    FStatF = 1;
    return true;
}

bool TRasTransfList::LoadFromFile() {
    std::vector<uint8_t> bytes;
    TRasTransfHdr h;
    try {
        bytes = ReadKeyFile(FileName(), MaxKeyData + sizeof h);
        if (bytes.size() < sizeof h)
            throw EKeyFile("key file cut short");
        std::memcpy(&h, bytes.data(), sizeof h);
    } catch (const std::exception&) {
        FStatF = 3;
        return false;
    }
    if (h.Ident != RasTransfIdent)
        return false;
    // The header is accepted before the keys are unpacked. If they fail, the georeference remains
    // in Hdr while the list is empty and the state is 3.
    Hdr = h;
    FItems.clear();
    FStatF = 1;
    try {
        if (Hdr.TrCount < 0)
            throw EKeyFile("negative key count");
        // With a count of 0 nothing is inflated, so a file holding just the header loads
        // successfully.
        if (Hdr.TrCount > 0) {
            const std::vector<uint8_t> data = Inflate(bytes.data() + sizeof h, bytes.size() - sizeof h);
            size_t pos = 0;
            for (int32_t i = 0; i < Hdr.TrCount; ++i) {
                auto item = std::make_unique<TRasTransfObj>();
                item->LoadFromStream(data, pos);
                FItems.push_back(std::move(item));
            }
        }
    } catch (const std::exception&) {
        // Keys load all or none: a bad third record also discards the two read before it.
        FItems.clear();
        FStatF = 3;
        return false;
    }
    return true;
}

void TRasTransfList::SaveToFile() {
    const std::string name = FileName();
    if (name.empty())
        return;
    try {
        Hdr.TrCount = Count();
        std::vector<uint8_t> records;
        for (auto& item : FItems)
            item->SaveToStream(records);
        // compressBound gives the worst-case size; compress2 puts the real one into zlen, and the
        // buffer is cut to it before writing.
        uLongf zlen = compressBound(static_cast<uLong>(records.size()));
        std::string out(sizeof Hdr + zlen, '\0');
        std::memcpy(out.data(), &Hdr, sizeof Hdr);
        if (compress2(reinterpret_cast<Bytef*>(&out[sizeof Hdr]), &zlen, records.data(),
                      static_cast<uLong>(records.size()), 9) != Z_OK)
            throw EKeyFile("zlib");
        out.resize(sizeof Hdr + zlen);
        platform::WriteFileAtomic(name, out);
        // Clearing the changed state stops the destructor from saving again. After a failure it
        // stays 2, so the destructor makes another attempt.
        if (FStatF == 2)
            FStatF = 1;
    } catch (const std::exception&) {
        if (FOwn)
            FOwn->TmpStatus(name + " - nelze uložit !!");
    }
}

void TRasTransfList::SetTr0(const T2DTransf& Tr, const TDscTransf2D& Dsc) {
    Hdr.TR0 = Tr;
    Hdr.DT0 = KeyClockNow();
    Hdr.DscTr0 = Dsc;
    // State 3 is kept on purpose: SaveStat3 recognises by it that no readable file existed. State
    // 0 becomes changed too, so the destructor writes that list.
    if (FStatF == 0 || FStatF == 1)
        FStatF = 2;
    // Without stored keys the raster's original transformation follows TR0; once there is a key,
    // it is left alone.
    if (FItems.empty())
        if (TBaseBitmap* ras = FOwn ? FOwn->Ras() : nullptr)
            ras->SetOrigTr(Tr, Dsc);
}

// Acts only when the file was missing or unreadable: the raster's present transformation becomes a
// first key, and state 2 makes the destructor write the file.
void TRasTransfList::SaveStat3() {
    TBaseBitmap* ras = FOwn ? FOwn->Ras() : nullptr;
    if (FStatF != 3 || !ras)
        return;
    auto item = std::make_unique<TRasTransfObj>();
    item->dh.TR = ras->BitmapToWorld();
    item->dh.DT = KeyClockNow();
    item->dh.DstTr = ras->DscTr();
    item->SetName("Default");
    item->dh.ID = ++Hdr.MaxID;
    FItems.push_back(std::move(item));
    // The index is taken before the count grows: from an empty header, TrIndex becomes 0 and
    // TrCount 1.
    Hdr.TrIndex = Hdr.TrCount;
    ++Hdr.TrCount;
    FStatF = 2;
}

int32_t TRasTransfList::AddFrom(const TRasTransfObj& TrItem) {
    // Names are compared as stored, so two long names sharing their first 15 characters count as
    // the same key.
    if (FindTr(TrItem.Name()) >= 0)
        return -1;
    FStatF = 2;
    ++Hdr.MaxID;
    FItems.push_back(std::make_unique<TRasTransfObj>(TrItem));
    ++Hdr.TrCount;
    Hdr.TrIndex = Count() - 1;
    // The added key also becomes the current one, hence its transformation, date and description
    // are copied into the header.
    Hdr.TR0 = TrItem.dh.TR;
    Hdr.DT0 = TrItem.dh.DT;
    Hdr.DscTr0 = TrItem.dh.DstTr;
    return Hdr.TrIndex;
}

int32_t TRasTransfList::FindTr(uint32_t ID) const {
    // The search runs from the end, so of several equal IDs the latest added wins.
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (FItems[static_cast<size_t>(i)]->dh.ID == ID)
            return i;
    return -1;
}

int32_t TRasTransfList::FindTr(const std::string& Name) const {
    // The wanted name is converted and cut like a stored one; a 20-character name still finds its
    // own key. The comparison is byte by byte and so case-sensitive.
    const std::string key = AnsiShort(Name, 15);
    for (int32_t i = Count() - 1; i >= 0; --i) {
        const TShortName15& n = FItems[static_cast<size_t>(i)]->dh.Name;
        const size_t len = std::min<size_t>(static_cast<uint8_t>(n[0]), 15);
        if (std::string_view(n.data() + 1, len) == key)
            return i;
    }
    return -1;
}

void TRasTransfList::SetActTrInd(int32_t Index) {
    // Choosing the active key again, or an index out of range, changes nothing and causes no save.
    if (Index == Hdr.TrIndex || Index < 0 || Index >= Count())
        return;
    const TRasTransfObj& k = *FItems[static_cast<size_t>(Index)];
    Hdr.TrIndex = Index;
    Hdr.TR0 = k.dh.TR;
    Hdr.DscTr0 = k.dh.DstTr;
    Hdr.DT0 = k.dh.DT;
    FStatF = 2;
}

// ---- free operations

std::string TrFileName(IRasterOwner* Own) {
    const std::string source = Own ? Own->SourceName() : std::string();
    TBaseBitmap* ras = Own ? Own->Ras() : nullptr;
    if (source.empty() || !ras)
        return {};
    const TRasTyp typ = ras->RasTyp();
    return platform::SideFileName(source, typ == rext_TBM ? ".TMWX" : WorldFileExt(typ) + "X");
}

int32_t ReadStoredKey(IRasterOwner* Own, T2DTransf& Tr, TDscTransf2D& Dsc) {
    try {
        const std::vector<uint8_t> bytes = ReadKeyFile(TrFileName(Own), MaxKeyData + sizeof(TRasTransfHdr));
        TRasTransfHdr h;
        if (bytes.size() < sizeof h)
            return -1;
        std::memcpy(&h, bytes.data(), sizeof h);
        if (h.Ident != RasTransfIdent)
            return -1;
        // A header that points at no key still fills both outputs and returns -1, so -1 alone does
        // not mean they are unchanged.
        Tr = h.TR0;
        Dsc = h.DscTr0;
        return h.TrIndex;
    } catch (const std::exception&) {
        return -1;
    }
}

// The order matters: loading sets the state, SetTr0 marks an existing file changed, and SaveStat3
// adds a "Default" key if there was none. The file is written when list goes out of scope: for a
// missing one the state runs 3, 3, 2, then the save.
void StoreOpeningKey(IRasterOwner* Own, const T2DTransf& Tr, const TDscTransf2D& Dsc) {
    TRasTransfList list(Own);
    list.LoadFromFile();
    list.SetTr0(Tr, Dsc);
    list.SaveStat3();
}

namespace {

// Changes the header of an existing key file in place, its keys kept byte for byte; nothing is created,
// and a file that Change leaves as it was is not written. Failures are ignored.
void ChangeKeyFileHdr(IRasterOwner* Own, const std::function<bool(TRasTransfHdr&)>& Change) {
    try {
        const std::string name = platform::FindFileNoCase(TrFileName(Own));
        if (name.empty())
            return;
        std::vector<uint8_t> bytes = ReadKeyFile(name, MaxKeyData + sizeof(TRasTransfHdr));
        TRasTransfHdr h;
        if (bytes.size() < sizeof h)
            return;
        std::memcpy(&h, bytes.data(), sizeof h);
        if (h.Ident != RasTransfIdent || !Change(h))
            return;
        // Only the first 128 bytes are replaced; the compressed keys behind them are never
        // unpacked.
        std::memcpy(bytes.data(), &h, sizeof h);
        platform::WriteFileAtomic(
            name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception&) {
    }
}

} // namespace

void SetTrFileTranspMode(IRasterOwner* Own, int32_t Mode) {
    // The mapping precedes the comparison below, so a mode of 9 counts as 0 and does not rewrite a
    // file already holding 0.
    if (Mode > 2 || Mode < 0)
        Mode = 0;
    ChangeKeyFileHdr(Own, [Mode](TRasTransfHdr& h) {
        if (h.TranspMode == Mode)
            return false;
        h.TranspMode = Mode;
        return true;
    });
}

void SetTrFileOwnGeoref(IRasterOwner* Own, const T2DTransf& Tr) {
    ChangeKeyFileHdr(Own, [&Tr](TRasTransfHdr& h) {
        // Equal bytes alone are not enough: if a stored key is still active, the header must be
        // rewritten to detach it.
        if (h.TrIndex < 0 && std::memcmp(&h.TR0, &Tr, sizeof Tr) == 0)
            return false;
        h.TR0 = Tr;
        h.DT0 = KeyClockNow();
        h.DscTr0 = {GetTypTransf2D(Tr), trs_inter};
        h.TrIndex = -1;
        return true;
    });
}

} // namespace tarvo
