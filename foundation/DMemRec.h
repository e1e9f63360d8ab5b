// In-memory record tables: fixed-length records in one growable block, a dataset-like cursor with a
// private copy of the current record and edit states stored by Post, and an optional comparator that
// keeps the records sorted, serves keyed lookups by binary search and refuses a second equal record.
#pragma once

#include "foundation/DSysUtil_Types.h" // CompareType, TSortComp, TSortCompK

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace tarvo {

namespace platform {
class TStream;
}

// The bytes from the position of S to its end, 0 past the end.
int64_t BytesLeft(platform::TStream& S);

// A comparator method bound to its object. Unlike a lambda it keeps its identity: two made of the same
// method and object are the same comparator (SameComp), so that a table can tell whether the comparator
// it is given is already in force.
class TCompMethod {
public:
    template <class T> TCompMethod(const T& obj, CompareType (T::*method)(const void*, const void*) const) {
        static_assert(sizeof method <= sizeof FMethod);
        std::memcpy(FMethod, &method, sizeof method);
        FObj = &obj;
        FCall = [](const TCompMethod& self, const void* p1, const void* p2) {
            CompareType (T::*m)(const void*, const void*) const;
            std::memcpy(&m, self.FMethod, sizeof m);
            return (static_cast<const T*>(self.FObj)->*m)(p1, p2);
        };
    }
    CompareType operator()(const void* p1, const void* p2) const { return FCall(*this, p1, p2); }
    friend bool operator==(const TCompMethod& a, const TCompMethod& b) {
        return a.FObj == b.FObj && a.FCall == b.FCall &&
               std::memcmp(a.FMethod, b.FMethod, sizeof a.FMethod) == 0;
    }

private:
    const void* FObj = nullptr;
    alignas(void*) unsigned char FMethod[2 * sizeof(void*)] = {};
    CompareType (*FCall)(const TCompMethod&, const void*, const void*) = nullptr;
};

template <class T>
TSortComp MethodComp(const T& obj, CompareType (T::*method)(const void*, const void*) const) {
    return TCompMethod(obj, method);
}

// True when both are empty, the same plain function or the same TCompMethod; other callables are never
// taken as the same.
bool SameComp(const TSortComp& a, const TSortComp& b);

class TMemRec {
public:
    // Records of lenr bytes; the growth step is computed from Delta records; InitNum is not used.
    TMemRec(uint16_t lenr, int32_t InitNum, int32_t Delta);
    // A new unsorted table with Source's record length, growth step and records (Source's pending change
    // is posted first), the cursor on the first record.
    static std::unique_ptr<TMemRec> CreateCopy(TMemRec& Source);
    virtual ~TMemRec();
    TMemRec(const TMemRec&) = delete;
    TMemRec& operator=(const TMemRec&) = delete;

    // Takes Source's growth step, record length and records (not re-sorted), the cursor on the first one.
    void AsignFrom(TMemRec& Source);
    // Releases the block; clears XFlag.
    void Clear();
    // No records and no current record; the block stays.
    void Count0();
    // Pads every record with zero bytes, or keeps its first NewSize bytes.
    void ChangeRecSize(uint16_t NewSize);

    // The stream block: signature, LenRec, MemoryDelta, Count (32-bit little-endian), the records.
    void SaveToStream(platform::TStream& S);
    // False (4 bytes consumed) for another signature. A block whose records are not all there, or whose
    // record length a fixed-layout table cannot take, raises EReadError; the table is left as it was.
    bool LoadFromStream(platform::TStream& S);
    void SaveToFile(const std::string& FileName);
    void LoadFromFile(const std::string& FileName);
    // Count × LenRec raw record bytes; StreamToMemory reads them for the count the caller set.
    void MemoryToStream(platform::TStream& S);
    void StreamToMemory(platform::TStream& S);
    void DataToFile(const std::string& FileName);
    // File size div LenRec records from a raw file; a trailing partial record is ignored.
    void DataFromFile(const std::string& FileName);

    const TSortComp& Comp() const { return Fcomp; }
    // Sorts by Value unless it is the comparator in force; empty makes the table unsorted.
    void SetComp(const TSortComp& Value);
    TSortCompK CompK() const;
    void SetCompK(const TSortCompK& Value);
    // Replaces the comparator without re-sorting when none is set, or when Old is the one in force.
    void ChangeComp(const TSortComp& Old, const TSortComp& New);
    // Called after SetComp has re-sorted the table.
    std::function<void(TMemRec& Sender)> FOnSortChange;

    // Cursor.
    void First();
    void Last();
    void Next();
    void Prior();
    // Before the first record, so that a loop of Next visits every record.
    void Start();
    int32_t CurRec() const { return FWorkInd; }
    void SetCurRec(int32_t Index);
    // Returns the positions actually moved.
    int32_t MoveBy(int32_t Distance);
    bool GetRec(int32_t Index);
    bool ReadRec(void* Rec, int32_t Index);
    // The record inside the block (valid until the block grows), nullptr outside the table; leaves no
    // current index.
    void* GetRecPtr(int32_t Index);

    // Editing: the work record is stored by Post (or by the next operation that posts).
    void GetData(void* Buf) const;
    void PutData(const void* Buf);
    void Edit();
    void Insert();
    void Append();
    void InsertRecord(const void* Rec);
    void AppendRecord(const void* Rec);
    // Insertion at Index in an unsorted table.
    void InsRec(const void* Rec, int32_t Index);
    void Post();
    void Cancel();
    // Drops a pending change and removes the current record.
    void Delete();
    void DelRec(int32_t N, int32_t Pocet);
    void Exchange(int32_t Index1, int32_t Index2);
    // Makes the table unsorted and rotates it so that record Index comes first.
    void Rotuj(int32_t Index);
    // A pending change is posted first.
    int32_t Count() {
        if (FStat != dsBrowse)
            Post();
        return FCount;
    }
    void SetCount(int32_t Value);

    // Keyed search with the comparator; keys are the first argument of every comparison.
    bool BinSearch(const void* key);
    bool BinSearchDupl(const void* key, int32_t& iz, int32_t& ik);
    bool FindObj(const void* Key, int32_t& iz, int32_t& ik);
    bool GotoKey(const void* key);
    bool GotoKeyDupl(const void* key, int32_t& iz, int32_t& ik);
    bool GotoNearest(const void* key);
    bool DelObj(const void* Key);

    // Linear search from record 0 with a caller's comparator.
    void* SearchKey(const void* key, const TSortComp& AComp);
    bool FindKey(const void* key, const TSortComp& AComp);

    int32_t LenRec() const { return FLenRec; }
    uint8_t* Memory() const { return FMemory.get(); }
    void* WorkRec() { return FWorkRec.data(); }
    // The record last probed by a binary search; nullptr while no comparator is set.
    void* FindRec() { return FFindRec.empty() ? nullptr : FFindRec.data(); }
    int32_t FindInd() const { return FFindInd; }
    int64_t Capacity() const { return FCapacity; }
    int64_t Size() const { return FSize; }
    int32_t MemoryDelta() const { return FMemoryDelta; }
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    bool IsDupl() const { return FIsDupl; }
    uint16_t State() const { return FStat; }

    char FilCh = 0;          // fill byte of a new work record
    uint8_t XFlag = 0;       // free for the owner; cleared by Clear
    void* WRecPtr = nullptr; // the current record inside the block

protected:
    // A table whose records have a layout of their own refuses a stream block of another length.
    bool FFixedLenRec = false;

private:
    struct TFree {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    using TBlock = std::unique_ptr<uint8_t, TFree>;

    uint8_t* At(int64_t index) const { return FMemory.get() + index * FLenRec; }
    bool HasCurrent() const;
    void NoCurrent();
    void MoveTo(int32_t index);
    void SetCapacity(int64_t capacity);
    void ReserveOneMore();
    void InsertAt(int32_t index);
    void RemoveAt(int32_t index, int32_t count);
    void PostSorted();
    void PostUnsorted();
    void MoveWorkRecTo(int32_t from, int32_t insertionPoint);
    void StartEdit(uint16_t state, const void* rec);
    void SetLenRec(int32_t lenRec);
    void NoteProbe(int32_t result);
    void TakeBlock(TBlock block, int32_t count, int64_t capacity);

    enum : uint16_t { dsBrowse, dsEdit, dsInsert, dsAppend };

    TBlock FMemory;
    int64_t FSize = 0;
    int64_t FCapacity = 0;
    int32_t FCount = 0;
    int32_t FLenRec = 0;
    int32_t FWorkInd = -1;
    int32_t FFindInd = -1;
    int32_t FInsInd = 0;
    std::vector<uint8_t> FWorkRec;
    std::vector<uint8_t> FFindRec;
    int32_t FMemoryDelta = 0;
    uint16_t FStat = 0;
    bool FBof = true;
    bool FEof = true;
    bool FDupl = false;
    bool JePost = false;
    bool FIsDupl = false;
    TSortComp Fcomp;
};

// A table of records with a layout of their own: a stream block of another record length is refused.
class TFixedMemRec : public TMemRec {
public:
    TFixedMemRec(uint16_t lenr, int32_t Delta) : TMemRec(lenr, 0, Delta) { FFixedLenRec = true; }
};

// Whether two tables hold the same data (the same object, or equal record length, count and bytes);
// pending changes are posted first.
bool SameMemRec(TMemRec* A, TMemRec* B);

} // namespace tarvo
