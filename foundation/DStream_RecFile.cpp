/*
 * Stores fixed-length records, numbered from 1, behind an optional system header, a user header
 * and an attribute area, on top of a buffered, mapped or in-memory stream. The constructors open
 * the stream and OpenRecords settles FDataStart and the record count, either from the stored
 * system header or from the file's length. Reads and writes then seek by RecOffset, and writes
 * that add records raise FNumRec. Sort remembers its comparator in CmpF, which both searches use.
 * Changes to the system header stay in FHdr until the destructor writes them, after which a file
 * on disk is cut to its last record.
 */
#include "foundation/DStream_RecFile.h"

#include "foundation/DSort.h"
#include "platform/Format.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <exception>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvo {

using platform::EStreamError;
using platform::Format;
using platform::TSeekOrigin;

// THdrFileRec goes to the file as its bytes stand in memory, so the byte order of the machine is
// the byte order of the file.
static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

namespace {

// Part of the file format: a THdrFileRec of another size makes ReadSysHdrAt0 refuse files written
// before.
constexpr int32_t SysHdrLen = static_cast<int32_t>(sizeof(THdrFileRec));
constexpr int32_t MoveChunkBytes = 65535;
constexpr int32_t CopyChunkBytes = 65536;

// 4 × k records, k the smallest count of at least minRecs records that fills a multiple of 2048 bytes.
int32_t WindowSize(int32_t recLen, int32_t minRecs) {
    // For recLen 100 and minRecs 256, 25600 bytes round up to m = 26624, which holds 266 whole
    // records, so the window is 4 * 266 * 100 = 106400 bytes. The sums are 64-bit because a long
    // record would overflow 32 bits before the check below.
    const int64_t m = (int64_t{minRecs} * recLen + 2047) / 2048 * 2048;
    const int64_t bytes = 4 * (m / recLen) * recLen;
    if (bytes > std::numeric_limits<int32_t>::max())
        throw EStreamError(Format("Příliš dlouhý záznam: %d bajtů", {recLen}));
    return static_cast<int32_t>(bytes);
}

// Must run before WindowSize and CountExistingRecords, which both divide by the record length.
void CheckLayout(int32_t headerLen, int32_t recordLen) {
    if (headerLen < 0 || recordLen <= 0)
        throw EStreamError(
            Format("Neplatné rozměry souboru záznamů: hlavička %d, záznam %d", {headerLen, recordLen}));
}

// A typ other than styMemory and styMapped gives a TBufStream; only that one uses window.
std::unique_ptr<TMStream> OpenStream(const std::string& fileName, uint32_t mode, uint8_t typ,
                                     int32_t window) {
    if (typ == styMemory)
        return std::make_unique<TEMemoryStream>(fileName, mode);
    if (typ == styMapped)
        return std::make_unique<TMemMapFStream>(fileName, mode);
    return std::make_unique<TBufStream>(fileName, mode, window);
}

// An empty comparator must stay empty: wrapped in the lambda it would look set, pass the test in
// Sort and throw at the first comparison.
template <class P> TSortComp AsSortComp(const std::function<CompareType(const P*, const P*)>& comp) {
    if (!comp)
        return {};
    return [comp](const void* a, const void* b) {
        return comp(static_cast<const P*>(a), static_cast<const P*>(b));
    };
}

} // namespace

TFile_Rec::TFile_Rec(const std::string& FileName, uint32_t Mode, int32_t HeaderLen, int32_t RecordLen,
                     uint8_t aTyp)
    : TFile_Rec(FileName, Mode, HeaderLen, RecordLen, aTyp, 256, false) {}

TFile_Rec::TFile_Rec(const std::string& FileName, uint32_t Mode, int32_t HeaderLen, int32_t RecordLen,
                     int64_t IniSize, int32_t Krok) {
    CheckLayout(HeaderLen, RecordLen);
    FHdr.UHdrLen = HeaderLen;
    FHdr.FRecLen = RecordLen;
    FS = std::make_unique<TEMemoryStream>(FileName, Mode, IniSize, Krok);
    OpenRecords(false);
}

TFile_Rec::TFile_Rec(const std::string& FileName, uint32_t Mode, int32_t HeaderLen, int32_t RecordLen,
                     uint8_t aTyp, int32_t MinWindowRecs, bool SysHdr) {
    CheckLayout(HeaderLen, RecordLen);
    FHdr.UHdrLen = HeaderLen;
    FHdr.FRecLen = RecordLen;
    const int32_t window = aTyp == styMemory || aTyp == styMapped ? 0 : WindowSize(RecordLen, MinWindowRecs);
    FS = OpenStream(FileName, Mode, aTyp, window);
    OpenRecords(SysHdr);
}

// FHdr must already hold the caller's lengths. For an existing file with a system header,
// ReadSysHdrAt0 replaces them and FDataStart by the stored values. A new file gets its header at
// once, and one byte just before FDataStart so that the header area exists even without records.
void TFile_Rec::OpenRecords(bool sysHdr) {
    if (sysHdr)
        FHdr.SHdrLen = SysHdrLen;
    FDataStart = FHdr.SHdrLen + FHdr.UHdrLen;
    if (!platform::IsCreateMode(FS->Mode())) {
        // The length to which the destructor cuts a mapped file that was not written.
        FOpenSize = FS->Size();
        if (!sysHdr)
            CountExistingRecords();
        else if (!ReadSysHdrAt0())
            throw EStreamError(Format("Soubor %s nemá platnou hlavičku záznamů", {FS->FileName()}));
        return;
    }
    if (sysHdr)
        WriteSysHdrAt0();
    if (FHdr.UHdrLen > 0)
        WriteEofMark();
}

// With no stored count the length decides: FDataStart 10, record length 20 and size 75 give 65 /
// 20 = 3 records, the odd 5 bytes being ignored. A file shorter than its header counts as empty.
void TFile_Rec::CountExistingRecords() {
    const int64_t count = std::max<int64_t>(FS->Size() - FDataStart, 0) / FHdr.FRecLen;
    if (count > std::numeric_limits<int32_t>::max())
        throw platform::ERangeError();
    FHdr.FNumRec = static_cast<int32_t>(count);
}

void TFile_Rec::WriteEofMark() {
    W().Seek(FDataStart - 1, TSeekOrigin::soBeginning);
    W().WriteBuffer(&EofMark, 1);
}

// The order matters: the system header goes out through FS, which CutFile then destroys. A stream
// marked for deletion or read-only is left alone. RecOffset(FNumRec + 1) is the first byte after
// the last record.
TFile_Rec::~TFile_Rec() {
    if (!FS)
        return;
    const bool permanent = !FS->MarkToDel() && !FS->ReadOnly();
    if (permanent && FHdr.SHdrLen > 0 && FSHdrModify) {
        try {
            WriteSysHdrAt0();
        } catch (const std::exception& e) {
            ShowStreamNotice(FS->FileName() + "\r" + e.what());
        }
    }
    // A mapping grows the file even when it is only read: that growth goes again.
    if (permanent && Typ() != styMemory && !FS->FileName().empty() && (FWritten || Typ() == styMapped))
        CutFile(FWritten ? RecOffset(FHdr.FNumRec + 1) : FOpenSize);
}

// Spare bytes left at the end would be counted as records by CountExistingRecords at the next
// open. Called from the destructor, so errors end in a notice.
void TFile_Rec::CutFile(int64_t end) noexcept {
    const std::string name = FS->FileName();
    try {
        // Cut through the stream's own descriptor, which keeps its lock: by its name the file may be gone
        // already, or be another one opened since under the name.
        const platform::TFileHandle f(::dup(FS->Handle()));
        // Kept now, because destroying the stream below may change errno.
        const int dupError = errno;
        // Frees the window or the mapping, whose slack is cut away below.
        FS.reset();
        if (f.Fd() < 0)
            throw EStreamError(platform::OsErrorText(dupError));
        struct stat st {};
        if (::fstat(f.Fd(), &st) == 0 && st.st_size == end)
            return;
        if (::ftruncate(f.Fd(), end) != 0)
            throw EStreamError(platform::OsErrorText(errno));
    } catch (const std::exception& e) {
        ShowStreamNotice(name + "\r" + e.what());
    }
}

// FHdr and FDataStart change only when every check holds. The record length must match the
// caller's, while the user header and attribute lengths are taken from the file. The file may be
// longer than its records need, but not shorter.
bool TFile_Rec::ReadSysHdrAt0() {
    THdrFileRec h;
    const int64_t size = S().Size();
    S().Seek(0, TSeekOrigin::soBeginning);
    if (size < SysHdrLen || S().Read(&h, SysHdrLen) != SysHdrLen)
        return false;
    const int64_t dataStart = int64_t{SysHdrLen} + h.UHdrLen + h.UAtrLen;
    const bool valid = h.SHdrLen == SysHdrLen && h.UHdrLen >= 0 && h.UAtrLen >= 0 &&
                       h.FRecLen == FHdr.FRecLen && h.FNumRec >= 0 &&
                       dataStart + int64_t{h.FNumRec} * h.FRecLen <= size;
    if (!valid)
        return false;
    FHdr = h;
    FDataStart = static_cast<int32_t>(dataStart);
    FSHdrModify = false;
    return true;
}

bool TFile_Rec::WriteSysHdrAt0() {
    W().Seek(0, TSeekOrigin::soBeginning);
    W().WriteBuffer(&FHdr, SysHdrLen);
    FSHdrModify = false;
    return true;
}

// FS is empty after SortInFile failed to open the file again; each later use then ends here with
// an error instead of a null pointer.
TMStream& TFile_Rec::S() const {
    if (!FS)
        throw EStreamError("Soubor záznamů není otevřen");
    return *FS;
}

bool TFile_Rec::InMemory() const {
    return S().Typ() == styMemory || S().Typ() == styMapped;
}

// The record may be returned where it lies in the stream's memory, with Buf untouched, so callers
// must use the result and not Buf. Buf needs room for FRecLen bytes.
const uint8_t* TFile_Rec::RecPtr(int32_t Num, uint8_t* Buf) {
    if (const uint8_t* rec = InMemoryAt(RecOffset(Num)))
        return rec;
    S().Seek(RecOffset(Num), TSeekOrigin::soBeginning);
    S().ReadBuffer(Buf, FHdr.FRecLen);
    return Buf;
}

// A count set from outside adds or drops records that no write has logged, so the change log is
// given up. Writes that have logged their records use SetCount instead.
void TFile_Rec::SetNumRec(int32_t Value) {
    if (std::max(Value, 0) != FHdr.FNumRec)
        LogLost();
    SetCount(Value);
}

void TFile_Rec::SetCount(int32_t Value) {
    FHdr.FNumRec = std::max(Value, 0);
    FSHdrModify = true;
    FWritten = true;
}

// Replaces an earlier log, including a lost one. With Limit 0 the first write already loses it.
void TFile_Rec::StartChangeLog(int32_t Limit) {
    FLog = std::make_unique<TChangeLog>();
    FLog->Limit = std::max(Limit, 0);
}

// False means that the changes are unknown, and the caller must take every record as changed. On
// success the log starts again empty. A record written twice is listed twice.
bool TFile_Rec::TakeChanges(std::vector<int32_t>& Nums) {
    Nums.clear();
    if (!FLog || FLog->Lost)
        return false;
    Nums.swap(FLog->Nums);
    return true;
}

void TFile_Rec::LogWrite(int32_t Num) {
    if (!FLog || FLog->Lost)
        return;
    if (int32_t(FLog->Nums.size()) >= FLog->Limit)
        LogLost();
    else
        FLog->Nums.push_back(Num);
}

void TFile_Rec::LogLost() {
    if (!FLog)
        return;
    FLog->Lost = true;
    FLog->Nums = {};
}

void TFile_Rec::SetHdrID(const T4Char& Value) {
    FHdr.FID = Value;
    FSHdrModify = true;
    FWritten = true;
}

bool TFile_Rec::ReadRecNumByStream(void* Buf, int32_t Num) {
    TMStream& s = S();
    s.Seek(RecOffset(Num), TSeekOrigin::soBeginning);
    s.ReadBuffer(Buf, FHdr.FRecLen);
    FCurrRec = Num;
    return true;
}

// Callers set errno to 0 before the write, so that a value found here comes from it and not from
// an older call. If there is none, EIO stands in.
void TFile_Rec::RaiseWriteError() const {
    const int err = S().ReadOnly() ? EBADF : errno != 0 ? errno : EIO;
    throw platform::EWriteError(S().FileName() + "\r" + platform::OsErrorText(err));
}

// With 5 records, writing number 3 logs it and keeps the count, number 6 logs it and makes the
// count 6, and number 9 makes the count 9 but loses the log. Position, log and count change only
// after the whole record was written.
bool TFile_Rec::WriteRecNum(const void* Buf, int32_t Num) {
    if (Num <= 0)
        throw platform::ERangeError();
    S().Seek(RecOffset(Num), TSeekOrigin::soBeginning);
    int32_t written = 0;
    try {
        errno = 0;
        written = W().Write(Buf, FHdr.FRecLen);
    } catch (const platform::EWriteError&) {
        RaiseWriteError();
    }
    if (written != FHdr.FRecLen)
        RaiseWriteError();
    FCurrRec = Num;
    if (Num > FHdr.FNumRec + 1)
        LogLost(); // the records between came into being unwritten
    else
        LogWrite(Num);
    if (Num > FHdr.FNumRec)
        SetCount(Num);
    return true;
}

int32_t TFile_Rec::AddRec(const void* Buf) {
    WriteRecNum(Buf, FHdr.FNumRec + 1);
    return FHdr.FNumRec;
}

// One write for all the records, so their bytes must fit the 32-bit count of Write. With 10
// records and Count 3, numbers 11 to 13 are logged and 13 is returned. A Count of zero or less
// writes nothing and returns the present count.
int32_t TFile_Rec::AddRecs(const void* Buf, int32_t Count) {
    if (Count <= 0)
        return FHdr.FNumRec;
    const int64_t bytes = int64_t{Count} * FHdr.FRecLen;
    if (bytes > INT32_MAX || Count > INT32_MAX - FHdr.FNumRec)
        throw platform::ERangeError();
    const int32_t first = FHdr.FNumRec + 1;
    S().Seek(RecOffset(first), TSeekOrigin::soBeginning);
    int32_t written = 0;
    try {
        errno = 0;
        written = W().Write(Buf, int32_t(bytes));
    } catch (const platform::EWriteError&) {
        RaiseWriteError();
    }
    if (written != bytes)
        RaiseWriteError();
    for (int32_t k = 0; FLog && k < Count; ++k)
        LogWrite(first + k);
    FCurrRec = first + Count - 1;
    SetCount(FCurrRec);
    return FCurrRec;
}

// Works from front to back, so toNum must be below fromNum when the ranges overlap: a chunk then
// overwrites only records already read. Records of 100 bytes go 655 at a time, and one longer than
// MoveChunkBytes goes alone.
void TFile_Rec::CopyRecords(int32_t fromNum, int32_t toNum, int32_t count) {
    const int32_t recLen = FHdr.FRecLen;
    const int32_t chunk = std::max(1, MoveChunkBytes / recLen);
    std::vector<uint8_t> buf(static_cast<size_t>(chunk) * recLen);
    for (int32_t done = 0; done < count;) {
        const int32_t n = std::min(chunk, count - done);
        S().Seek(RecOffset(fromNum + done), TSeekOrigin::soBeginning);
        S().ReadBuffer(buf.data(), n * recLen);
        W().Seek(RecOffset(toNum + done), TSeekOrigin::soBeginning);
        W().WriteBuffer(buf.data(), n * recLen);
        done += n;
    }
}

bool TFile_Rec::DeleteRecNum(int32_t Num) {
    if (Num < 1 || Num > FHdr.FNumRec)
        return false;
    const int32_t following = FHdr.FNumRec - Num;
    // The records after Num all get new numbers, which a list of written records cannot express.
    LogLost();
    if (following > 0) {
        if (!InMemory()) {
            CopyRecords(Num + 1, Num, following);
        } else {
            // Checked before the move, since memmove past the end of the stream's memory would
            // touch foreign bytes.
            if (RecOffset(FHdr.FNumRec + 1) > S().Size())
                throw platform::EReadError();
            uint8_t* m = W().Memory();
            std::memmove(m + RecOffset(Num), m + RecOffset(Num + 1),
                         static_cast<size_t>(following) * FHdr.FRecLen);
        }
    }
    SetNumRec(FHdr.FNumRec - 1);
    return true;
}

// Num may lie past the last record; only zero and negative numbers are refused.
int32_t TFile_Rec::SeekRec(int32_t Num) {
    if (Num <= 0)
        throw platform::ERangeError();
    S().Seek(RecOffset(Num), TSeekOrigin::soBeginning);
    FCurrRec = Num;
    return Num;
}

// Buf needs UHdrLen bytes, a length that comes from the file itself when it has a system header.
// With no user header Buf stays untouched and the result is still true.
bool TFile_Rec::ReadHdr(void* Buf) {
    if (FHdr.UHdrLen > 0) {
        S().Seek(FHdr.SHdrLen, TSeekOrigin::soBeginning);
        S().ReadBuffer(Buf, FHdr.UHdrLen);
    }
    return true;
}

bool TFile_Rec::WriteHdr(const void* Buf) {
    if (FHdr.UHdrLen > 0) {
        W().Seek(FHdr.SHdrLen, TSeekOrigin::soBeginning);
        W().WriteBuffer(Buf, FHdr.UHdrLen);
    }
    return true;
}

// CmpF is set only after the sort succeeded, so the searches never follow an order that the
// records did not reach. An empty comparator changes nothing, not even CmpF.
void TFile_Rec::Sort(const TSortComp& Value) {
    if (!Value)
        return;
    LogLost();
    if (!InMemory()) {
        SortInFile(Value);
    } else if (FHdr.FNumRec > 1) {
        // A mapped file is sorted in its mapping, which is the file itself.
        if (RecOffset(FHdr.FNumRec + 1) > S().Size())
            throw platform::EReadError();
        QuickSortRec(S().Memory() + FDataStart, FHdr.FRecLen, FHdr.FNumRec, Value);
    }
    CmpF = Value;
}

// Order[i] is the present number of the record that goes to place i + 1: records A, B, C with
// Order {3, 1, 2} become C, A, B. False means that nothing was moved, because the records are not
// in memory or the count differs.
bool TFile_Rec::Reorder(const std::vector<int32_t>& Order) {
    if (!InMemory() || Order.size() != size_t(FHdr.FNumRec))
        return false;
    const size_t n = Order.size();
    if (n == 0)
        return true;
    if (RecOffset(FHdr.FNumRec + 1) > S().Size())
        throw platform::EReadError();
    // First marks the numbers seen, so that a repeated or foreign one is refused before a record
    // moves; later it marks the places already filled.
    std::vector<bool> done(n);
    for (const int32_t k : Order) {
        if (k < 1 || size_t(k) > n || done[size_t(k - 1)])
            throw platform::ERangeError();
        done[size_t(k - 1)] = true;
    }
    LogLost();
    // Each cycle of the permutation moves its records one place along it through one spare record.
    const auto len = size_t(FHdr.FRecLen);
    uint8_t* base = S().Memory() + FDataStart;
    std::vector<uint8_t> spare(len);
    done.assign(n, false);
    for (size_t start = 0; start < n; ++start) {
        if (done[start] || size_t(Order[start] - 1) == start)
            continue;
        // In the example A is put aside, C goes to place 1, B to place 3, and A from the spare to
        // place 2, which closes the cycle.
        std::memcpy(spare.data(), base + start * len, len);
        size_t to = start;
        for (;;) {
            done[to] = true;
            const size_t from = size_t(Order[to] - 1);
            if (from == start) {
                std::memcpy(base + to * len, spare.data(), len);
                break;
            }
            std::memcpy(base + to * len, base + from * len, len);
            to = from;
        }
    }
    // The records no longer follow the old comparator, so BinSearch must not rely on it.
    CmpF = nullptr;
    return true;
}

void TFile_Rec::Sort(const TSortCompK& Value) {
    Sort(AsSortComp(Value));
}

void TFile_Rec::Sort(const TSortCompKM& Value) {
    Sort(AsSortComp(Value));
}

// The sort works on the file by its name, so the stream is closed for it and opened again
// afterwards. Only buffered streams come here.
void TFile_Rec::SortInFile(const TSortComp& Value) {
    if (FHdr.FRecLen > std::numeric_limits<uint16_t>::max())
        throw EStreamError(Format("Soubor %s má příliš dlouhé záznamy pro třídění", {S().FileName()}));
    const std::string name = S().FileName();
    // Opening again with the create mode would empty the file just sorted.
    const uint32_t mode =
        platform::IsCreateMode(S().Mode()) ? fmOpenReadWrite | fmShareExclusive : S().Mode();
    const bool tmp = S().MarkToDel();
    const auto window = static_cast<int32_t>(S().BufSize());
    // Bytes after the last record (a deleted record's old copy) must not be sorted into the records.
    W().SetSize(RecOffset(FHdr.FNumRec + 1));
    // Otherwise closing the stream would delete a temporary file before it is sorted. The mark is
    // put back on the new stream.
    S().SetMarkToDel(false);
    FS.reset();
    std::exception_ptr sortError;
    try {
        SortRecFile(name, name, FDataStart, static_cast<uint16_t>(FHdr.FRecLen), Value);
    } catch (...) {
        // Held back until the stream is open again, so that the object stays usable after a failed
        // sort.
        sortError = std::current_exception();
    }
    try {
        FS = std::make_unique<TBufStream>(name, mode, window);
    } catch (...) {
        // No stream is left to delete the temporary file, so it is removed here.
        if (tmp)
            ::unlink(name.c_str());
        throw;
    }
    FS->SetMarkToDel(tmp);
    if (sortError)
        std::rethrow_exception(sortError);
}

// Needs no sorted order and returns the first match. 0 means not found or no comparator.
int32_t TFile_Rec::SeqSearch(int32_t L, int32_t H, const void* Srec) {
    if (!CmpF)
        return 0;
    std::vector<uint8_t> buf(static_cast<size_t>(FHdr.FRecLen));
    for (int32_t r = std::max(L, 1); r <= std::min(H, FHdr.FNumRec); ++r)
        if (CmpF(Srec, RecPtr(r, buf.data())) == 0)
            return r;
    return 0;
}

// The records must be in the order of CmpF. Halving stops at 10 records or fewer and a scan
// finishes. A hit returns the lowest equal number within the range, and JeDuplicita tells whether
// there is more than one. A miss returns minus the place where Srec belongs: keys 10, 20, 30 give
// -3 for 25 and -4 for 35. Without a comparator the result is 0.
int32_t TFile_Rec::BinSearch(int32_t L, int32_t H, const void* Srec) {
    JeDuplicita = false;
    if (!CmpF)
        return 0;
    const int32_t first = std::max(L, 1);
    const int32_t last = std::min(H, FHdr.FNumRec);
    L = first;
    H = last;
    std::vector<uint8_t> buf(static_cast<size_t>(FHdr.FRecLen));
    auto equal = [&](int32_t r) { return CmpF(Srec, RecPtr(r, buf.data())) == 0; };
    bool found = false;
    while (!found && H - L + 1 > 10) {
        const int32_t m = L + (H - L) / 2;
        const CompareType c = CmpF(Srec, RecPtr(m, buf.data()));
        if (c < 0)
            H = m - 1;
        else if (c > 0)
            L = m + 1;
        else {
            L = m;
            found = true;
        }
    }
    for (; !found && L <= H; ++L) {
        const CompareType c = CmpF(RecPtr(L, buf.data()), Srec);
        if (c > 0)
            break;
        found = c == 0;
        if (found)
            break;
    }
    if (!found)
        return -L;
    if (L < last && equal(L + 1))
        JeDuplicita = true;
    // Bounded by first and not by the 1 of the file: equal records outside the caller's range do
    // not count.
    while (L > first && equal(L - 1)) {
        --L;
        JeDuplicita = true;
    }
    return L;
}

// The attribute area lies between user header and records, so another length moves all the
// records. They go through a side file because their old and new places overlap.
void TFile_Rec::SetUAtrLen(int32_t Value) {
    if (Value == FHdr.UAtrLen)
        return;
    if (!S().Exclusive())
        throw EStreamError(Format("Soubor %s není otevřen exclusivně", {S().FileName()}));
    if (Value < 0 || int64_t{FHdr.SHdrLen} + FHdr.UHdrLen + Value > std::numeric_limits<int32_t>::max())
        throw platform::ERangeError();
    const int64_t bytes = int64_t{FHdr.FNumRec} * FHdr.FRecLen;
    TEFileStream tmp("$.$", fmCreate);
    std::vector<uint8_t> buf(CopyChunkBytes);
    auto copy = [&](platform::TStream& from, platform::TStream& to) {
        for (int64_t done = 0; done < bytes;) {
            const auto n = static_cast<int32_t>(std::min<int64_t>(CopyChunkBytes, bytes - done));
            from.ReadBuffer(buf.data(), n);
            to.WriteBuffer(buf.data(), n);
            done += n;
        }
    };
    S().Seek(FDataStart, TSeekOrigin::soBeginning);
    copy(S(), tmp);
    const int32_t oldDataStart = FDataStart;
    LogLost();
    FHdr.UAtrLen = Value;
    FDataStart = FHdr.SHdrLen + FHdr.UHdrLen + Value;
    FSHdrModify = true;
    // The zeros may overwrite the first old records, which is why the copy to tmp has to be
    // complete by now.
    if (FDataStart > oldDataStart) {
        // The added part of the attribute area starts empty.
        const std::vector<uint8_t> zeros(static_cast<size_t>(FDataStart - oldDataStart), 0);
        W().Seek(oldDataStart, TSeekOrigin::soBeginning);
        W().WriteBuffer(zeros.data(), static_cast<int32_t>(zeros.size()));
    }
    tmp.SetPosition(0);
    W().Seek(FDataStart, TSeekOrigin::soBeginning);
    copy(tmp, W());
}

// Headers are kept, and the stream keeps room for one record. With FNumRec 0 the destructor cuts a
// file on disk back to FDataStart.
void TFile_Rec::Clear() {
    if (!S().Exclusive())
        throw EStreamError(Format("Soubor %s není otevřen exclusivně", {S().FileName()}));
    SetNumRec(0);
    FCurrRec = 0;
    W().SetSize(int64_t{FDataStart} + FHdr.FRecLen);
    S().Seek(FDataStart, TSeekOrigin::soBeginning);
}

void TFile_Rec::Backup(int32_t BackT) {
    // Changes still in the stream's window must reach the file before it is backed up.
    S().Flush();
    S().Backup(BackT);
}

// TFileHdrRec

TFileHdrRec::TFileHdrRec(const std::string& FileName, uint32_t Mode, int32_t HeaderLen, int32_t RecordLen,
                         uint8_t aTyp)
    : TFile_Rec(FileName, Mode, HeaderLen, RecordLen, aTyp, 32, true) {}

// TObjSelectFile

TObjSelectFile::TObjSelectFile(const std::string& FileName, uint32_t Mode, uint8_t aTyp, bool ANParCis)
    : TFile_Rec(FileName, Mode, 0, static_cast<int32_t>(sizeof(TObjSelect)), aTyp), NParCis(ANParCis) {}

} // namespace tarvo
