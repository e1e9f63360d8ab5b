// Record files: fixed-length records numbered from 1 after an optional header, held in a buffered file,
// in memory or in a mapped file; sorted with a comparator and searched. TFileHdrRec keeps a 32-byte
// system header at the start of the file; TObjSelectFile is a file of object selections.
#pragma once

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/DSysUtil_Types.h"  // TSortComp, TSortCompK, TSortCompKM, T4Char

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace tarvo {

#pragma pack(push, 1)

// The system header of a TFileHdrRec file (little-endian, at offset 0).
struct THdrFileRec {
    T4Char FID{};        // the file kind, set by the owner
    int32_t SHdrLen = 0; // 32 in a TFileHdrRec, 0 in a plain TFile_Rec (kept in memory only)
    int32_t UHdrLen = 0; // user header after the system header
    int32_t UAtrLen = 0; // attribute area after the user header
    int32_t FRecLen = 0;
    int32_t FNumRec = 0;
    uint8_t filler[8] = {};
};

#pragma pack(pop)

static_assert(sizeof(THdrFileRec) == 32);
static_assert(offsetof(THdrFileRec, SHdrLen) == 4 && offsetof(THdrFileRec, UHdrLen) == 8);
static_assert(offsetof(THdrFileRec, UAtrLen) == 12 && offsetof(THdrFileRec, FRecLen) == 16);
static_assert(offsetof(THdrFileRec, FNumRec) == 20 && offsetof(THdrFileRec, filler) == 24);

class TFile_Rec {
public:
    // aTyp 1 a memory stream (growth step 8192), 2 a mapped stream, any other a buffered stream whose
    // window holds several hundred records. A memory stream refuses a write open of an existing
    // permanent file, whose writes it would never store.
    TFile_Rec(const std::string& FileName, uint32_t Mode, int32_t HeaderLen, int32_t RecordLen, uint8_t aTyp);
    // Always a memory stream with IniSize bytes of room and the growth step Krok.
    TFile_Rec(const std::string& FileName, uint32_t Mode, int32_t HeaderLen, int32_t RecordLen,
              int64_t IniSize, int32_t Krok);
    // Cuts a permanent buffered or mapped file that was written to its records (a memory-held file is
    // never written back); one that was only read keeps its bytes.
    virtual ~TFile_Rec();
    TFile_Rec(const TFile_Rec&) = delete;
    TFile_Rec& operator=(const TFile_Rec&) = delete;

    TMStream& FStream() const { return S(); }
    const THdrFileRec& Hdr() const { return FHdr; }
    int32_t DataStart() const { return FDataStart; }
    int32_t CurrRec() const { return FCurrRec; }
    int32_t SHdrLen() const { return FHdr.SHdrLen; }
    int32_t UHdrLen() const { return FHdr.UHdrLen; }
    int32_t UAtrLen() const { return FHdr.UAtrLen; }
    // Moves the records behind an attribute area of Value bytes; the file must be open exclusively.
    void SetUAtrLen(int32_t Value);
    int32_t RecLen() const { return FHdr.FRecLen; }
    int32_t NumRec() const { return FHdr.FNumRec; }
    void SetNumRec(int32_t Value);
    T4Char HdrID() const { return FHdr.FID; }
    void SetHdrID(const T4Char& Value);
    uint8_t Typ() const { return S().Typ(); }
    const std::string& FileName() const { return S().FileName(); }
    bool Exclusive() const { return S().Exclusive(); }
    bool ReadOnly() const { return S().ReadOnly(); }
    bool MarkToDel() const { return S().MarkToDel(); }
    void SetMarkToDel(bool Value) { S().SetMarkToDel(Value); }

    // Record Num where it lies, uncopied: in the block of a memory or mapped file, in the window of a
    // buffered one (loaded there when it does not hold it); the stream stands after it as after a read.
    // Valid until the next call on the file; null outside 1 .. NumRec. The walks read the address table so.
    const uint8_t* RecIn(int32_t Num) { return InBlock(Num); }
    // RecIn as a record of the file's record length; null also for another length.
    template <class T>
        requires(alignof(T) == 1 && std::is_trivially_copyable_v<T>)
    const T* RecIn(int32_t Num) {
        return sizeof(T) == size_t(FHdr.FRecLen) ? reinterpret_cast<const T*>(InBlock(Num)) : nullptr;
    }
    // False when Num is outside 1 .. NumRec. The record is copied here, without a call, from where RecIn
    // finds it: the cursors read the address table record by record.
    bool ReadRecNum(void* Buf, int32_t Num) {
        const uint8_t* rec = InBlock(Num);
        if (!rec)
            return Num >= 1 && Num <= FHdr.FNumRec && ReadRecNumByStream(Buf, Num);
        std::memcpy(Buf, rec, static_cast<size_t>(FHdr.FRecLen));
        return true;
    }
    // ReadRecNum into a record of the file's record length: the copy has a fixed size. A pointer given
    // by name goes to the untyped read, as a pointer given any other way does.
    template <class T>
        requires(!std::is_pointer_v<T>)
    bool ReadRecNum(T& Rec, int32_t Num) {
        const uint8_t* rec = sizeof(T) == size_t(FHdr.FRecLen) ? InBlock(Num) : nullptr;
        if (!rec)
            return ReadRecNum(static_cast<void*>(&Rec), Num);
        std::memcpy(&Rec, rec, sizeof(T));
        return true;
    }
    // Writes record Num (raising the count to Num when it lies beyond); Num <= 0 raises ERangeError.
    bool WriteRecNum(const void* Buf, int32_t Num);
    // Returns the number of the new record.
    int32_t AddRec(const void* Buf);
    // Count records of the file's length from Buf appended by one write, as Count AddRec calls would;
    // returns the number of the last (the count when Count is 0 or less).
    int32_t AddRecs(const void* Buf, int32_t Count);
    bool DeleteRecNum(int32_t Num);
    // Positions the stream at record Num (Num <= 0 raises ERangeError) and returns it.
    int32_t SeekRec(int32_t Num);
    // The user header (UHdrLen bytes); nothing when there is none.
    bool ReadHdr(void* Buf);
    bool WriteHdr(const void* Buf);

    // Sorts the records; nothing for an empty comparator. A file that the external sort cannot sort is
    // left as it was and the error is passed on.
    void Sort(const TSortComp& Value);
    void Sort(const TSortCompK& Value);
    void Sort(const TSortCompKM& Value);
    // Puts the records of a file held in memory or mapped in the order of Order, their numbers each once,
    // as a sort by a comparator of the caller's own would (the searches then have no comparator); false,
    // and nothing moved, for a file of another kind or an Order of another size.
    bool Reorder(const std::vector<int32_t>& Order);
    // With the comparator of the last Sort, both 0 without one. The first record of L .. H equal to Srec,
    // or 0.
    int32_t SeqSearch(int32_t L, int32_t H, const void* Srec);
    // The first record of L .. H equal to Srec (JeDuplicita tells whether there are more), or minus the
    // record number at which Srec would be inserted.
    int32_t BinSearch(int32_t L, int32_t H, const void* Srec);

    // Only for an exclusively opened file: no records, the stream cut to DataStart + RecLen.
    void Clear();
    void SetSize(int64_t NewSize) {
        LogLost();
        W().SetSize(NewSize);
    }
    void Flush() { S().Flush(); }
    void Backup(int32_t BackT);

    // A log of the records written through this object, for an owner that keeps its own index of them:
    // off until StartChangeLog, which empties it and lets it hold up to Limit numbers.
    void StartChangeLog(int32_t Limit);
    // Moves the numbers written since the last call into Nums (in the order written, repeats kept).
    // False when the log is off or lost its track (more than Limit writes, or records renumbered, moved,
    // cut or added past a gap): the owner's index is then out of date as a whole. Writes through
    // FStream() are not seen.
    bool TakeChanges(std::vector<int32_t>& Nums);

    bool JeDuplicita = false; // the last BinSearch met equal records

protected:
    // MinWindowRecs: the buffered window holds 4 × k records, k the smallest count of at least
    // MinWindowRecs records that fills a multiple of 2048 bytes. SysHdr: the file starts with THdrFileRec.
    TFile_Rec(const std::string& FileName, uint32_t Mode, int32_t HeaderLen, int32_t RecordLen, uint8_t aTyp,
              int32_t MinWindowRecs, bool SysHdr);

    bool ReadSysHdrAt0();
    bool WriteSysHdrAt0();

private:
    // The stream; raises when a failed reopen after sorting left the file closed.
    TMStream& S() const;
    // The stream for a change of the file.
    TMStream& W() {
        FWritten = true;
        return S();
    }
    void OpenRecords(bool sysHdr);
    void CountExistingRecords();
    void WriteEofMark();
    int64_t RecOffset(int32_t Num) const { return FDataStart + int64_t{Num - 1} * FHdr.FRecLen; }
    // The record at byte ofs in the block of a memory or mapped file (whose data size is its block's);
    // null for the other kinds and past the data.
    const uint8_t* InMemoryAt(int64_t ofs) const {
        if (!FS || (FS->Typ() != styMemory && FS->Typ() != styMapped) || ofs + FHdr.FRecLen > FS->BufSize())
            return nullptr;
        return FS->Memory() + ofs;
    }
    // The stream when it is a buffered file.
    TBufStream* Buffered() const {
        return FS && FS->Typ() == styBuffered ? static_cast<TBufStream*>(FS.get()) : nullptr;
    }
    // Record Num in the block or the window, the stream standing after it as after a read; null for a
    // record outside 1 .. NumRec and where neither holds it.
    const uint8_t* InBlock(int32_t Num) {
        if (Num < 1 || Num > FHdr.FNumRec)
            return nullptr;
        const int64_t ofs = RecOffset(Num);
        const uint8_t* rec = nullptr;
        if (TBufStream* b = Buffered()) {
            rec = b->Span(ofs, FHdr.FRecLen);
        } else if ((rec = InMemoryAt(ofs))) {
            FS->SetMemPosition(ofs + FHdr.FRecLen);
        }
        if (rec)
            FCurrRec = Num;
        return rec;
    }
    bool ReadRecNumByStream(void* Buf, int32_t Num);
    // Record Num in place for the memory and mapped kinds, else read into Buf.
    const uint8_t* RecPtr(int32_t Num, uint8_t* Buf);
    bool InMemory() const;
    void SortInFile(const TSortComp& Value);
    void CopyRecords(int32_t fromNum, int32_t toNum, int32_t count);
    [[noreturn]] void RaiseWriteError() const;
    void CutFile(int64_t end) noexcept;

    void SetCount(int32_t Value);
    void LogWrite(int32_t Num);
    void LogLost();

    struct TChangeLog {
        std::vector<int32_t> Nums;
        int32_t Limit = 0;
        bool Lost = false;
    };

    std::unique_ptr<TMStream> FS;
    std::unique_ptr<TChangeLog> FLog;
    THdrFileRec FHdr;
    int32_t FDataStart = 0;
    int32_t FCurrRec = 0;
    bool FSHdrModify = false;
    bool FWritten = false;    // the file was created or changed through this object
    int64_t FOpenSize = 0;    // the size of an existing file when opened
    TSortComp CmpF;
};

// A record file that starts with the system header THdrFileRec: an existing file's header gives the
// layout and the count (a header that does not fit the file, or a record length other than a nonzero
// RecordLen, raises EStreamError); the header is written back on closing when it changed.
class TFileHdrRec : public TFile_Rec {
public:
    TFileHdrRec(const std::string& FileName, uint32_t Mode, int32_t HeaderLen, int32_t RecordLen,
                uint8_t aTyp);

    bool ReadSysHdr() { return ReadSysHdrAt0(); }
    bool WriteSysHdr() { return WriteSysHdrAt0(); }
};

// A record file of TObjSelect records without a header.
class TObjSelectFile : public TFile_Rec {
public:
    TObjSelectFile(const std::string& FileName, uint32_t Mode, uint8_t aTyp, bool ANParCis);

    TObjSelect oi; // work record
    bool NParCis = false;
};

} // namespace tarvo
