#include "foundation/DMemRec.h"

#include "foundation/DSort.h"
#include "foundation/DStream.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <limits>
#include <new>
#include <unistd.h>

namespace tarvo {

using platform::EReadError;
using platform::Format;

namespace {

constexpr uint32_t Signature = 0x0300BC1A;
constexpr uint32_t OldSignature = 0x0100BC1A;
constexpr int32_t BlockHeaderLen = 12; // LenRec, MemoryDelta, Count after the signature
constexpr int32_t MinStep = 4096;
constexpr int64_t MaxStep = int64_t{1} << 30;
constexpr int64_t IoChunk = int64_t{1} << 30;

const char* const DamagedBlockText = "Poškozený blok tabulky záznamů";

// The smallest power of two of at least 4096 bytes that holds Delta records (an even byte count, at
// least 16).
int32_t GrowthStep(int32_t delta, int32_t lenRec) {
    int64_t n = int64_t{delta} * lenRec;
    n = std::max<int64_t>((n + 1) / 2 * 2, 16);
    int64_t step = MinStep;
    while (step < n && step < MaxStep)
        step <<= 1;
    return static_cast<int32_t>(step);
}

bool IsPositivePowerOfTwo(int32_t v) {
    return v > 0 && (v & (v - 1)) == 0;
}

uint32_t GetLE32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void PutLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void WriteBytes(platform::TStream& s, const uint8_t* data, int64_t count) {
    for (int64_t done = 0; done < count;) {
        const auto n = static_cast<int32_t>(std::min(IoChunk, count - done));
        s.WriteBuffer(data + done, n);
        done += n;
    }
}

void ReadBytes(platform::TStream& s, uint8_t* data, int64_t count) {
    for (int64_t done = 0; done < count;) {
        const auto n = static_cast<int32_t>(std::min(IoChunk, count - done));
        s.ReadBuffer(data + done, n);
        done += n;
    }
}

uint8_t* Allocate(int64_t bytes) {
    if (bytes <= 0)
        return nullptr;
    auto* p = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bytes)));
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

int64_t BytesLeft(platform::TStream& s) {
    return std::max<int64_t>(s.Size() - s.Position(), 0);
}

bool SameComp(const TSortComp& a, const TSortComp& b) {
    if (!a || !b)
        return !a && !b;
    if (a.target_type() != b.target_type())
        return false;
    using TFn = CompareType (*)(const void*, const void*);
    if (const auto* fa = a.target<TFn>())
        return *fa == *b.target<TFn>();
    if (const auto* ma = a.target<TCompMethod>())
        return *ma == *b.target<TCompMethod>();
    return false;
}

TMemRec::TMemRec(uint16_t lenr, int32_t, int32_t Delta) {
    if (lenr == 0)
        throw platform::ERangeError();
    SetLenRec(lenr);
    FMemoryDelta = GrowthStep(Delta, lenr);
}

std::unique_ptr<TMemRec> TMemRec::CreateCopy(TMemRec& Source) {
    auto copy = std::make_unique<TMemRec>(static_cast<uint16_t>(Source.FLenRec), 0, 0);
    copy->AsignFrom(Source);
    return copy;
}

TMemRec::~TMemRec() = default;

void TMemRec::SetLenRec(int32_t lenRec) {
    FLenRec = lenRec;
    FWorkRec.assign(static_cast<size_t>(lenRec), 0);
    if (Fcomp)
        FFindRec.assign(static_cast<size_t>(lenRec), 0);
}

// Block

void TMemRec::SetCapacity(int64_t capacity) {
    if (capacity > 0 && capacity != FSize)
        capacity = (capacity + FMemoryDelta - 1) / FMemoryDelta * FMemoryDelta;
    if (capacity == FCapacity)
        return;
    if (capacity <= 0) {
        FMemory.reset();
        FCapacity = 0;
        return;
    }
    auto* p = static_cast<uint8_t*>(std::realloc(FMemory.get(), static_cast<size_t>(capacity)));
    if (p == nullptr)
        throw std::bad_alloc();
    (void)FMemory.release();
    FMemory.reset(p);
    FCapacity = capacity;
}

void TMemRec::ReserveOneMore() {
    const int64_t needed = int64_t{FCount + 1} * FLenRec;
    if (needed <= FCapacity)
        return;
    // One step, or as many as one record needs; the block stays a multiple of the step.
    const int64_t grow = (FLenRec + int64_t{FMemoryDelta} - 1) / FMemoryDelta * FMemoryDelta;
    SetCapacity(std::max(FCapacity + grow, needed));
}

void TMemRec::TakeBlock(TBlock block, int32_t count, int64_t capacity) {
    FMemory = std::move(block);
    FCapacity = capacity;
    FCount = count;
    FSize = int64_t{count} * FLenRec;
}

void TMemRec::InsertAt(int32_t index) {
    index = std::clamp(index, 0, FCount);
    ReserveOneMore();
    std::memmove(At(index + 1), At(index), static_cast<size_t>(FCount - index) * FLenRec);
    std::memcpy(At(index), FWorkRec.data(), static_cast<size_t>(FLenRec));
    ++FCount;
    FSize = std::max(FSize, int64_t{FCount} * FLenRec);
    MoveTo(index);
}

void TMemRec::RemoveAt(int32_t index, int32_t count) {
    std::memmove(At(index), At(index + count), static_cast<size_t>(FCount - index - count) * FLenRec);
    FCount -= count;
}

// Whole table

void TMemRec::AsignFrom(TMemRec& Source) {
    if (&Source == this)
        return;
    const int32_t count = Source.Count();
    const int64_t bytes = int64_t{count} * Source.FLenRec;
    TBlock block(Allocate(bytes));
    if (bytes > 0)
        std::memcpy(block.get(), Source.Memory(), static_cast<size_t>(bytes));
    Clear();
    FMemoryDelta = Source.FMemoryDelta;
    if (Source.FLenRec != FLenRec)
        SetLenRec(Source.FLenRec);
    TakeBlock(std::move(block), count, bytes);
    First();
}

void TMemRec::Clear() {
    SetCapacity(0);
    FSize = 0;
    Count0();
    XFlag = 0;
}

void TMemRec::Count0() {
    FCount = 0;
    FStat = dsBrowse;
    FDupl = false;
    FIsDupl = false;
    NoCurrent();
}

void TMemRec::ChangeRecSize(uint16_t NewSize) {
    Post();
    if (NewSize == FLenRec)
        return;
    if (NewSize == 0)
        throw platform::ERangeError();
    if (FCount == 0) {
        Clear();
        SetLenRec(NewSize);
        return;
    }
    const int64_t bytes = int64_t{FCount} * NewSize;
    TBlock block(Allocate(bytes));
    const auto keep = static_cast<size_t>(std::min<int32_t>(NewSize, FLenRec));
    for (int64_t i = 0; i < FCount; ++i) {
        uint8_t* to = block.get() + i * NewSize;
        std::memcpy(to, At(i), keep);
        std::memset(to + keep, 0, NewSize - keep);
    }
    const int32_t cursor = FWorkInd;
    SetLenRec(NewSize);
    TakeBlock(std::move(block), FCount, bytes);
    if (cursor >= 0 && cursor < FCount)
        MoveTo(cursor);
    else
        WRecPtr = nullptr;
}

bool SameMemRec(TMemRec* A, TMemRec* B) {
    if (A == B)
        return true;
    if (A == nullptr || B == nullptr || A->LenRec() != B->LenRec() || A->Count() != B->Count())
        return false;
    const auto bytes = static_cast<size_t>(A->Count()) * A->LenRec();
    return bytes == 0 || std::memcmp(A->Memory(), B->Memory(), bytes) == 0;
}

// Persistence

void TMemRec::SaveToStream(platform::TStream& S) {
    Post();
    uint8_t head[4 + BlockHeaderLen];
    PutLE32(head, Signature);
    PutLE32(head + 4, static_cast<uint32_t>(FLenRec));
    PutLE32(head + 8, static_cast<uint32_t>(FMemoryDelta));
    PutLE32(head + 12, static_cast<uint32_t>(FCount));
    S.WriteBuffer(head, sizeof head);
    WriteBytes(S, Memory(), int64_t{FCount} * FLenRec);
}

bool TMemRec::LoadFromStream(platform::TStream& S) {
    uint8_t sig[4];
    if (S.Read(sig, 4) != 4)
        return false;
    if (const uint32_t v = GetLE32(sig); v != Signature && v != OldSignature)
        return false;
    uint8_t head[BlockHeaderLen];
    if (S.Read(head, BlockHeaderLen) != BlockHeaderLen)
        throw EReadError(DamagedBlockText);
    const uint32_t lenRec = GetLE32(head);
    const auto delta = static_cast<int32_t>(GetLE32(head + 4));
    const uint32_t count = GetLE32(head + 8);
    if (lenRec == 0 || lenRec > std::numeric_limits<uint16_t>::max() ||
        (FFixedLenRec && static_cast<int32_t>(lenRec) != FLenRec) ||
        count > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        throw EReadError(DamagedBlockText);
    // Both are in range now, so the product fits.
    const int64_t bytes = int64_t{count} * lenRec;
    if (bytes > BytesLeft(S))
        throw EReadError(DamagedBlockText);
    TBlock block(Allocate(bytes));
    ReadBytes(S, block.get(), bytes);
    Clear();
    FMemoryDelta = IsPositivePowerOfTwo(delta) ? delta : MinStep;
    if (static_cast<int32_t>(lenRec) != FLenRec)
        SetLenRec(static_cast<int32_t>(lenRec));
    TakeBlock(std::move(block), static_cast<int32_t>(count), bytes);
    return true;
}

void TMemRec::SaveToFile(const std::string& FileName) {
    Post();
    WriteFileByStream(FileName, [this](platform::TStream& s) { SaveToStream(s); });
}

void TMemRec::LoadFromFile(const std::string& FileName) {
    TEFileStream file(FileName, fmOpenRead | fmShareDenyNone);
    LoadFromStream(file);
}

void TMemRec::MemoryToStream(platform::TStream& S) {
    Post();
    WriteBytes(S, Memory(), int64_t{FCount} * FLenRec);
}

void TMemRec::StreamToMemory(platform::TStream& S) {
    const int64_t bytes = int64_t{FCount} * FLenRec;
    if (bytes > BytesLeft(S))
        throw EReadError();
    ReadBytes(S, Memory(), bytes);
    if (HasCurrent())
        MoveTo(FWorkInd);
}

void TMemRec::DataToFile(const std::string& FileName) {
    Post();
    WriteFileByStream(FileName, [this](platform::TStream& s) { MemoryToStream(s); });
}

void TMemRec::DataFromFile(const std::string& FileName) {
    TEFileStream file(FileName, fmOpenRead | fmShareDenyNone);
    const int64_t count = file.Size() / FLenRec;
    if (count > std::numeric_limits<int32_t>::max())
        throw platform::ERangeError();
    const int64_t bytes = count * FLenRec;
    TBlock block(Allocate(bytes));
    file.SetPosition(0);
    ReadBytes(file, block.get(), bytes);
    Clear();
    TakeBlock(std::move(block), static_cast<int32_t>(count), bytes);
}

// Comparator

void TMemRec::SetComp(const TSortComp& Value) {
    // Posted in every case: the cursor is reset below, which would lose a pending edit.
    Post();
    if (!Value) {
        Fcomp = nullptr;
        FFindRec.clear();
    } else if (!SameComp(Value, Fcomp)) {
        if (FFindRec.empty())
            FFindRec.assign(static_cast<size_t>(FLenRec), 0);
        if (FCount > 1)
            QuickSortRec(Memory(), FLenRec, FCount, Value);
        Fcomp = Value;
        if (FOnSortChange)
            FOnSortChange(*this);
    }
    FWorkInd = -1;
    FFindInd = -1;
    WRecPtr = nullptr;
}

TSortCompK TMemRec::CompK() const {
    if (!Fcomp)
        return nullptr;
    return [comp = Fcomp](const TCisloBoduK* a, const TCisloBoduK* b) { return comp(a, b); };
}

void TMemRec::SetCompK(const TSortCompK& Value) {
    if (!Value) {
        SetComp(nullptr);
        return;
    }
    SetComp([Value](const void* a, const void* b) {
        return Value(static_cast<const TCisloBoduK*>(a), static_cast<const TCisloBoduK*>(b));
    });
}

void TMemRec::ChangeComp(const TSortComp& Old, const TSortComp& New) {
    if (Fcomp && !(Old && SameComp(Fcomp, Old)))
        return;
    Fcomp = New;
    if (!Fcomp)
        FFindRec.clear();
    else if (FFindRec.empty())
        FFindRec.assign(static_cast<size_t>(FLenRec), 0);
}

// Cursor

bool TMemRec::HasCurrent() const {
    return FWorkInd >= 0 && FWorkInd < FCount && !FBof && !FEof;
}

void TMemRec::NoCurrent() {
    FWorkInd = -1;
    FBof = true;
    FEof = true;
    WRecPtr = nullptr;
}

void TMemRec::MoveTo(int32_t index) {
    FWorkInd = index;
    FBof = false;
    FEof = false;
    WRecPtr = At(index);
    std::memcpy(FWorkRec.data(), WRecPtr, static_cast<size_t>(FLenRec));
}

void TMemRec::First() {
    Post();
    if (FCount == 0)
        NoCurrent();
    else
        MoveTo(0);
}

void TMemRec::Last() {
    Post();
    if (FCount == 0)
        NoCurrent();
    else
        MoveTo(FCount - 1);
}

void TMemRec::Next() {
    Post();
    if (FCount == 0)
        NoCurrent();
    else if (FWorkInd < FCount - 1)
        MoveTo(FWorkInd + 1);
    else
        FEof = true;
}

void TMemRec::Prior() {
    Post();
    if (FCount == 0)
        NoCurrent();
    else if (FWorkInd > 0)
        MoveTo(std::min(FWorkInd - 1, FCount - 1));
    else
        FBof = true;
}

void TMemRec::Start() {
    if (FCount == 0) {
        NoCurrent();
        return;
    }
    Post();
    FWorkInd = -1;
    FBof = false;
    FEof = false;
    WRecPtr = nullptr;
}

void TMemRec::SetCurRec(int32_t Index) {
    Post();
    if (Index == FWorkInd && !FBof && !FEof)
        return;
    if (FCount == 0)
        NoCurrent();
    else
        MoveTo(std::clamp(Index, 0, FCount - 1));
}

int32_t TMemRec::MoveBy(int32_t Distance) {
    Post();
    const int32_t old = FWorkInd;
    if (FCount == 0) {
        NoCurrent();
        return 0;
    }
    const int64_t target = std::clamp<int64_t>(int64_t{old} + Distance, 0, FCount - 1);
    SetCurRec(static_cast<int32_t>(target));
    return FWorkInd - old;
}

bool TMemRec::GetRec(int32_t Index) {
    Post();
    if (FCount == 0) {
        NoCurrent();
        return false;
    }
    if (Index < 0) {
        FBof = true;
        return false;
    }
    if (Index >= FCount) {
        FEof = true;
        return false;
    }
    MoveTo(Index);
    return true;
}

bool TMemRec::ReadRec(void* Rec, int32_t Index) {
    const bool bof = FBof;
    if (!GetRec(Index))
        return false;
    FBof = bof;
    std::memcpy(Rec, FWorkRec.data(), static_cast<size_t>(FLenRec));
    return true;
}

void* TMemRec::GetRecPtr(int32_t Index) {
    Post();
    FWorkInd = -1;
    WRecPtr = nullptr;
    if (FCount == 0) {
        FBof = true;
        FEof = true;
    } else if (Index < 0) {
        FBof = true;
    } else if (Index >= FCount) {
        FEof = true;
    } else {
        WRecPtr = At(Index);
    }
    return WRecPtr;
}

// Editing

void TMemRec::GetData(void* Buf) const {
    std::memcpy(Buf, FWorkRec.data(), static_cast<size_t>(FLenRec));
}

void TMemRec::PutData(const void* Buf) {
    Post();
    if (!HasCurrent())
        return;
    std::memcpy(FWorkRec.data(), Buf, static_cast<size_t>(FLenRec));
    FStat = dsEdit;
}

void TMemRec::Edit() {
    if (HasCurrent() && FStat == dsBrowse)
        FStat = dsEdit;
}

void TMemRec::StartEdit(uint16_t state, const void* rec) {
    Post();
    if (rec != nullptr)
        std::memcpy(FWorkRec.data(), rec, static_cast<size_t>(FLenRec));
    else
        std::memset(FWorkRec.data(), static_cast<unsigned char>(FilCh), static_cast<size_t>(FLenRec));
    FInsInd = std::max(FWorkInd, 0);
    FStat = state;
}

void TMemRec::Insert() {
    StartEdit(dsInsert, nullptr);
}

void TMemRec::Append() {
    StartEdit(dsAppend, nullptr);
}

void TMemRec::InsertRecord(const void* Rec) {
    StartEdit(dsInsert, Rec);
}

void TMemRec::AppendRecord(const void* Rec) {
    StartEdit(dsAppend, Rec);
}

void TMemRec::InsRec(const void* Rec, int32_t Index) {
    StartEdit(dsInsert, Rec);
    FInsInd = Index;
}

void TMemRec::Post() {
    if (FStat == dsBrowse || JePost)
        return;
    JePost = true;
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } guard{JePost};
    if (Fcomp)
        PostSorted();
    else
        PostUnsorted();
    FStat = dsBrowse;
}

void TMemRec::PostUnsorted() {
    if (FStat == dsEdit) {
        if (FWorkInd >= 0 && FWorkInd < FCount)
            std::memcpy(At(FWorkInd), FWorkRec.data(), static_cast<size_t>(FLenRec));
    } else {
        InsertAt(FStat == dsInsert ? FInsInd : FCount);
    }
}

void TMemRec::PostSorted() {
    const int32_t r = BinSearchRec(Memory(), FLenRec, FCount, Fcomp, FWorkRec.data());
    FDupl = r >= 0;
    if (FDupl)
        FIsDupl = true;
    if (FStat != dsEdit) {
        if (FDupl)
            MoveTo(r);
        else
            InsertAt(-r - 1);
        return;
    }
    if (FWorkInd < 0 || FWorkInd >= FCount)
        return;
    if (!FDupl)
        MoveWorkRecTo(FWorkInd, -r - 1);
    else if (r == FWorkInd || Fcomp(FWorkRec.data(), At(FWorkInd)) == 0)
        std::memcpy(At(FWorkInd), FWorkRec.data(), static_cast<size_t>(FLenRec));
    else
        MoveTo(FWorkInd); // an equal record exists elsewhere: the change is dropped
}

void TMemRec::MoveWorkRecTo(int32_t from, int32_t insertionPoint) {
    const auto len = static_cast<size_t>(FLenRec);
    int32_t to = insertionPoint;
    if (insertionPoint > from) {
        to = insertionPoint - 1;
        std::memmove(At(from), At(from + 1), static_cast<size_t>(to - from) * len);
    } else {
        std::memmove(At(to + 1), At(to), static_cast<size_t>(from - to) * len);
    }
    std::memcpy(At(to), FWorkRec.data(), len);
    MoveTo(to);
}

void TMemRec::Cancel() {
    FStat = dsBrowse;
    if (FWorkInd >= 0 && FWorkInd < FCount)
        std::memcpy(FWorkRec.data(), At(FWorkInd), static_cast<size_t>(FLenRec));
}

void TMemRec::Delete() {
    FStat = dsBrowse;
    if (!HasCurrent())
        return;
    RemoveAt(FWorkInd, 1);
    if (FCount == 0)
        NoCurrent();
    else
        MoveTo(std::min(FWorkInd, FCount - 1));
}

void TMemRec::DelRec(int32_t N, int32_t Pocet) {
    Post();
    if (Pocet <= 0 || N < 0 || N >= FCount)
        return;
    RemoveAt(N, std::min(Pocet, FCount - N));
    SetCurRec(N - 1);
}

void TMemRec::Exchange(int32_t Index1, int32_t Index2) {
    Post();
    if (Fcomp || Index1 < 0 || Index2 < 0 || Index1 >= FCount || Index2 >= FCount)
        return;
    if (Index1 != Index2)
        std::swap_ranges(At(Index1), At(Index1) + FLenRec, At(Index2));
    MoveTo(Index2);
}

void TMemRec::Rotuj(int32_t Index) {
    SetComp(nullptr);
    if (Index <= 0 || Index >= FCount)
        return;
    const auto len = static_cast<size_t>(FLenRec);
    const auto front = static_cast<size_t>(Index);
    const auto back = static_cast<size_t>(FCount - Index);
    // The smaller part waits in a buffer while the larger one moves to its place.
    if (front <= back) {
        const std::vector<uint8_t> buf(At(0), At(Index));
        std::memmove(At(0), At(Index), back * len);
        std::memcpy(At(static_cast<int64_t>(back)), buf.data(), buf.size());
    } else {
        const std::vector<uint8_t> buf(At(Index), At(FCount));
        std::memmove(At(static_cast<int64_t>(back)), At(0), front * len);
        std::memcpy(At(0), buf.data(), buf.size());
    }
}

void TMemRec::SetCount(int32_t Value) {
    Post();
    Value = std::max(Value, 0);
    SetCapacity(int64_t{Value} * FLenRec);
    if (Value > FCount)
        std::memset(At(FCount), 0, static_cast<size_t>(Value - FCount) * FLenRec);
    FCount = Value;
    if (FWorkInd >= FCount) {
        if (FCount == 0)
            NoCurrent();
        else
            MoveTo(FCount - 1);
    }
}

// Keyed search

void TMemRec::NoteProbe(int32_t result) {
    if (result >= 0) {
        FFindInd = result;
    } else {
        FFindInd = -result - 1;
        // The probes of a search that ends at the insertion point follow from that point alone.
        int32_t lo = 0;
        int32_t hi = FCount - 1;
        result = -1;
        while (lo <= hi) {
            result = lo + (hi - lo) / 2;
            if (result < FFindInd)
                lo = result + 1;
            else
                hi = result - 1;
        }
    }
    if (result >= 0 && !FFindRec.empty())
        std::memcpy(FFindRec.data(), At(result), static_cast<size_t>(FLenRec));
}

bool TMemRec::BinSearch(const void* key) {
    if (!Fcomp) {
        FFindInd = -1;
        return false;
    }
    const int32_t r = BinSearchRec(Memory(), FLenRec, FCount, Fcomp, key);
    NoteProbe(r);
    return r >= 0;
}

bool TMemRec::BinSearchDupl(const void* key, int32_t& iz, int32_t& ik) {
    iz = -1;
    ik = -1;
    if (!Fcomp) {
        FFindInd = -1;
        return false;
    }
    int32_t last = -1;
    const int32_t r = BinSearchRange(Memory(), FLenRec, FCount, Fcomp, key, last);
    NoteProbe(r);
    if (r < 0)
        return false;
    iz = r;
    ik = last;
    return true;
}

bool TMemRec::FindObj(const void* Key, int32_t& iz, int32_t& ik) {
    Post();
    return BinSearchDupl(Key, iz, ik);
}

bool TMemRec::GotoKey(const void* key) {
    Post();
    // The cursor's record may stand there after a failed search left the work copy behind: take it again.
    if (Fcomp && FWorkInd >= 0 && FWorkInd < FCount && Fcomp(key, At(FWorkInd)) == 0) {
        MoveTo(FWorkInd);
        return true;
    }
    if (BinSearch(key)) {
        MoveTo(FFindInd);
        return true;
    }
    // Not found: the cursor stands at the insertion point.
    FWorkInd = std::max(FFindInd, 0);
    FBof = FWorkInd == 0;
    FEof = FWorkInd == FCount;
    WRecPtr = FWorkInd < FCount ? At(FWorkInd) : nullptr;
    return false;
}

bool TMemRec::GotoKeyDupl(const void* key, int32_t& iz, int32_t& ik) {
    Post();
    if (BinSearchDupl(key, iz, ik)) {
        MoveTo(iz);
        return true;
    }
    FWorkInd = std::max(FFindInd, 0);
    FBof = FWorkInd == 0;
    FEof = FWorkInd == FCount;
    WRecPtr = FWorkInd < FCount ? At(FWorkInd) : nullptr;
    return false;
}

bool TMemRec::GotoNearest(const void* key) {
    Post();
    if (FCount == 0) {
        NoCurrent();
        return false;
    }
    int32_t iz = -1;
    int32_t ik = -1;
    if (BinSearchDupl(key, iz, ik)) {
        MoveTo(iz);
        return true;
    }
    if (FFindInd >= 0 && FFindInd < FCount) {
        MoveTo(FFindInd);
        return true;
    }
    FWorkInd = FCount;
    FBof = false;
    FEof = true;
    WRecPtr = nullptr;
    return false;
}

bool TMemRec::DelObj(const void* Key) {
    Post();
    if (!BinSearch(Key))
        return false;
    MoveTo(FFindInd);
    Delete();
    return true;
}

void* TMemRec::SearchKey(const void* key, const TSortComp& AComp) {
    Post();
    for (int32_t i = 0; i < FCount; ++i)
        if (AComp(key, At(i)) == 0)
            return At(i);
    return nullptr;
}

bool TMemRec::FindKey(const void* key, const TSortComp& AComp) {
    First();
    for (int32_t i = 0; i < FCount; ++i) {
        if (AComp(key, At(i)) == 0) {
            MoveTo(i);
            return true;
        }
    }
    if (FCount > 0) {
        MoveTo(FCount - 1);
        FEof = true;
    }
    return false;
}

} // namespace tarvo
