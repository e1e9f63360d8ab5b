// SortRecFile: external merge sort of a record file. Runs of up to four sorted heaps go to a work file;
// passes of up to 127-way merges reduce them to one run, and the sorted file replaces the output.
#include "foundation/DSort.h"

#include "foundation/DStream.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace tarvo {

using platform::Format;

namespace {

constexpr int32_t HeapCount = 4;
constexpr int32_t RunOutBytes = 65535;
// Size of the output buffer and of each source's buffer in a merge, so 127 sources take about 4 MB
// together.
constexpr int32_t MergeBufBytes = 32768;
constexpr int32_t InputWindow = 16384;

void Text(const std::string& text) {
    if (SortNotify().Text)
        SortNotify().Text(text);
}

void Count(int32_t kind, int32_t value) {
    if (SortNotify().Count)
        SortNotify().Count(kind, value);
}

// A run of sorted records in a work file, counted in records after the header.
struct TRun {
    int64_t Start = 0;
    int64_t Count = 0;
};

// A unique work file in TempDir, deleted unless handed on: it holds the user's records.
struct TWorkFile {
    // A non-empty name means that this object still owns the file on disk and deletes it; Run
    // clears it once the file has become the output.
    std::string Name;
    platform::TFileHandle Handle;

    TWorkFile() { Handle = CreateTempDirFile("$work", ".srt", Name); }
    ~TWorkFile() {
        Handle.Close();
        if (!Name.empty())
            ::unlink(Name.c_str());
    }
    TWorkFile(const TWorkFile&) = delete;
    TWorkFile& operator=(const TWorkFile&) = delete;

    // pwrite may store fewer bytes than asked, so the loop goes on from where it stopped. A zero
    // result counts as a failure, which keeps the loop from spinning; a count of 0 writes nothing.
    void WriteAt(const uint8_t* data, int64_t count, int64_t offset) const {
        for (int64_t done = 0; done < count;) {
            const ssize_t n =
                ::pwrite(Handle.Fd(), data + done, static_cast<size_t>(count - done), offset + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw ESortRecFile(102, Format("Chyba při zápisu %s", {Name}));
            done += n;
        }
    }
    void ReadAt(uint8_t* data, int64_t count, int64_t offset) const {
        for (int64_t done = 0; done < count;) {
            const ssize_t n =
                ::pread(Handle.Fd(), data + done, static_cast<size_t>(count - done), offset + done);
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means the end of the file. The run counts promise these bytes, so a short file
            // is an error here.
            if (n <= 0)
                throw ESortRecFile(101, Format("Chyba čtení %s", {Name}));
            done += n;
        }
    }
};

// Sorts one file per object: MakeRuns writes sorted runs to the first work file, then each merge
// pass reads one work file and writes the other until a single run is left. The comparator is held
// by reference and must outlive the sorter.
class TRecFileSorter {
public:
    TRecFileSorter(int32_t headerLen, int32_t recLen, const TSortComp& comp, const TSortRecFileSizes& sizes)
        : FHeaderLen(headerLen), FRecLen(recLen), FComp(comp), FSizes(sizes), FLast(static_cast<size_t>(recLen)) {}

    void Run(const std::string& inFile, const std::string& outFile);

private:
    void MakeRuns(const std::string& inFile);
    int32_t FillHeaps(platform::TStream& in, int64_t& left);
    void MergeHeaps();
    void MergePhase();
    void MergeGroup(const TWorkFile& from, const TRun* runs, int32_t count);

    // Output of records to the current target file, joining a run to the previous one when it continues it.
    void StartOutput(const TWorkFile& target, int32_t bufRecs);
    void BeginRun(const uint8_t* first);
    void Emit(const uint8_t* rec);
    void FlushOutput();

    const int32_t FHeaderLen;
    const int32_t FRecLen;
    const TSortComp& FComp;
    const TSortRecFileSizes FSizes;
    TWorkFile FWork[2];
    int32_t FCur = 0; // the work file holding FRuns
    std::vector<TRun> FRuns;

    std::vector<uint8_t> FHeap[HeapCount];
    int32_t FHeapCount[HeapCount] = {};
    int32_t FHeapRecs = 1;
    std::vector<uint8_t> FCarry; // the record that closed the last heap, first of the next

    // Where Emit puts its records and their run counts. StartOutput sets only the file; the caller
    // sets the run list before the first BeginRun.
    const TWorkFile* FTarget = nullptr;
    std::vector<TRun>* FTargetRuns = nullptr;
    std::vector<uint8_t> FOut;
    int32_t FOutCount = 0;
    int32_t FOutRecs = 0;
    int64_t FWritten = 0; // records written to the target
    std::vector<uint8_t> FLast;
    bool FHasLast = false;
};

void TRecFileSorter::Run(const std::string& inFile, const std::string& outFile) {
    MakeRuns(inFile);
    // With no run or one run the work file is already in order, so the record length limit of the
    // merge does not apply.
    if (FRuns.size() > 1)
        MergePhase();
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    for (auto& heap : FHeap)
        std::vector<uint8_t>().swap(heap);
    std::vector<uint8_t>().swap(FOut);
    TWorkFile& result = FWork[FCur];
    FWork[1 - FCur].Handle.Close();
    result.Handle.Close();
    const std::string target = platform::ExpandFileName(outFile);
    if (const int err = platform::ReplaceFile(result.Name, target); err != 0)
        throw ESortRecFile(
            2, Format("Setříděný soubor nelze uložit jako %s. %s", {target, platform::OsErrorText(err)}));
    // Reached only after a successful replacement. On a failure the name is kept and the
    // destructor deletes the work file.
    result.Name.clear();
}

void TRecFileSorter::MakeRuns(const std::string& inFile) {
    TBufStream in(inFile, fmOpenRead | fmShareDenyWrite, InputWindow);
    std::vector<uint8_t> header(static_cast<size_t>(FHeaderLen));
    in.ReadBuffer(header.data(), FHeaderLen);
    // Both files get the header because either can end up as the result: after one merge pass it
    // is the second, after two the first again.
    FWork[0].WriteAt(header.data(), FHeaderLen, 0);
    FWork[1].WriteAt(header.data(), FHeaderLen, 0);
    // A trailing partial record is dropped.
    int64_t left = (in.Size() - FHeaderLen) / FRecLen;

    FHeapRecs = std::max(1, FSizes.HeapBytes / FRecLen);
    for (auto& heap : FHeap)
        heap.resize(static_cast<size_t>(FHeapRecs) * FRecLen);
    StartOutput(FWork[0], RunOutBytes / FRecLen);
    FTargetRuns = &FRuns;
    // The carry counts as input too: when the very last record closes the fourth heap, left is 0
    // but that record still needs a round of its own.
    while (left > 0 || !FCarry.empty()) {
        Text(Format("Ctu %d hald(u/y)", {HeapCount}));
        const int32_t toSort = FillHeaps(in, left);
        Text(Format("Tridim %d hald(u/y)", {toSort}));
        Text("Slucuji haldy");
        MergeHeaps();
        Count(5, static_cast<int32_t>(FRuns.size() / 2));
    }
    FlushOutput();
}

// Fills the heaps and sorts those whose records came out of order; returns how many were sorted.
int32_t TRecFileSorter::FillHeaps(platform::TStream& in, int64_t& left) {
    bool toSort[HeapCount] = {};
    for (int32_t h = 0; h < HeapCount; ++h) {
        uint8_t* heap = FHeap[h].data();
        int32_t n = 0;
        if (!FCarry.empty()) {
            std::copy(FCarry.begin(), FCarry.end(), heap);
            FCarry.clear();
            n = 1;
        }
        while (n < FHeapRecs && left > 0) {
            uint8_t* rec = heap + static_cast<int64_t>(n) * FRecLen;
            in.ReadBuffer(rec, FRecLen);
            --left;
            // After the first descent the heap is marked for sorting and further order checks are
            // skipped. With 10485 records to a heap the mark below is 3495: a descent at index 100
            // lets the heap fill up, one at index 4000 closes it with 4000 records and carries
            // that record over.
            if (n > 0 && !toSort[h] && FComp(rec, rec - FRecLen) < 0) {
                toSort[h] = true;
                // Out of order late in the heap: the heap ends before this record.
                if (n > FHeapRecs / 3) {
                    FCarry.assign(rec, rec + FRecLen);
                    break;
                }
            }
            ++n;
        }
        // Also set to 0 for heaps that got nothing, so MergeHeaps does not see the counts of the
        // previous round.
        FHeapCount[h] = n;
    }
    int32_t sorted = 0;
    for (int32_t h = 0; h < HeapCount; ++h) {
        if (toSort[h]) {
            QuickSortRange(1, FHeapCount[h], FHeap[h].data(), FComp, FRecLen);
            ++sorted;
        }
    }
    return sorted;
}

// Repeatedly emits the smallest of the heads of the four heaps, found by a plain scan, so one
// round of heaps becomes one sorted run or the continuation of the last one.
void TRecFileSorter::MergeHeaps() {
    int32_t pos[HeapCount] = {};
    auto smallest = [&] {
        int32_t best = -1;
        for (int32_t h = 0; h < HeapCount; ++h) {
            if (pos[h] >= FHeapCount[h])
                continue;
            // On equal records the earlier heap goes first.
            if (best < 0 || FComp(&FHeap[h][static_cast<size_t>(pos[h]) * FRecLen],
                                  &FHeap[best][static_cast<size_t>(pos[best]) * FRecLen]) < 0)
                best = h;
        }
        return best;
    };
    int32_t h = smallest();
    if (h < 0)
        return;
    BeginRun(&FHeap[h][static_cast<size_t>(pos[h]) * FRecLen]);
    for (; h >= 0; h = smallest())
        Emit(&FHeap[h][static_cast<size_t>(pos[h]++) * FRecLen]);
}

void TRecFileSorter::MergePhase() {
    // A longer record would make the buffers of MergeGroup hold 0 records, and a source could
    // never be filled.
    if (FRecLen > MergeBufBytes)
        throw ESortRecFile(
            1, Format("Záznam delší než %d bajtů nelze třídit slučováním (%d)", {MergeBufBytes, FRecLen}));
    Text("Setridovaci faze");
    // Each pass joins up to MergeWays neighbouring runs into one. 300 runs with 127 ways form
    // groups of 127, 127 and 46, so at most 3 runs remain and the second pass ends the merge.
    for (int32_t pass = 0; FRuns.size() > 1; ++pass) {
        const int32_t out = 1 - FCur;
        std::vector<TRun> runs;
        StartOutput(FWork[out], MergeBufBytes / FRecLen);
        // The list is local to the pass, so the pointer is good only until the pass ends; the next
        // pass sets its own.
        FTargetRuns = &runs;
        const auto total = static_cast<int32_t>(FRuns.size());
        for (int32_t first = 0; first < total; first += FSizes.MergeWays) {
            const int32_t n = std::min(FSizes.MergeWays, total - first);
            MergeGroup(FWork[FCur], FRuns.data() + first, n);
            Text(Format("Po slucsoub: BehuPoc=%d, PocBehu=%d,pecka=%d",
                        {total, static_cast<int32_t>(runs.size()), pass}));
            Count(total + 5, first + n + 5);
        }
        // The buffered tail must be in the file before the roles change, because the next pass
        // reads it from there.
        FlushOutput();
        FRuns = std::move(runs);
        FCur = out;
    }
}

// Merges count runs, each with at least one record, into the current target. Every source has its
// own buffer, and order keeps the source with the smallest current record in front.
void TRecFileSorter::MergeGroup(const TWorkFile& from, const TRun* runs, int32_t count) {
    struct TSource {
        // What is not emitted yet: Start moves up and Count goes down with each record, so a
        // refill at the end of the buffer continues at the right place. With 100-byte records a
        // buffer holds 327, and a run of 1000 is read as 327, 327, 327 and 19.
        TRun Rest;
        std::vector<uint8_t> Buf;
        int32_t Pos = 0, Filled = 0;
    };
    const int32_t bufRecs = MergeBufBytes / FRecLen;
    std::vector<TSource> src(static_cast<size_t>(count));
    auto fill = [&](TSource& s) {
        s.Filled = static_cast<int32_t>(std::min<int64_t>(bufRecs, s.Rest.Count));
        from.ReadAt(s.Buf.data(), static_cast<int64_t>(s.Filled) * FRecLen,
                    FHeaderLen + s.Rest.Start * FRecLen);
        s.Pos = 0;
    };
    auto current = [&](int32_t i) { return src[i].Buf.data() + static_cast<size_t>(src[i].Pos) * FRecLen; };
    // The sources ordered by their current record; among equal records the one inserted later goes after.
    std::vector<int32_t> order;
    auto insert = [&](int32_t i) {
        auto at = std::upper_bound(order.begin(), order.end(), i,
                                   [&](int32_t a, int32_t b) { return FComp(current(a), current(b)) < 0; });
        order.insert(at, i);
    };
    for (int32_t i = 0; i < count; ++i) {
        src[i].Rest = runs[i];
        src[i].Buf.resize(static_cast<size_t>(bufRecs) * FRecLen);
        fill(src[i]);
        insert(i);
    }
    BeginRun(current(order.front()));
    while (!order.empty()) {
        const int32_t i = order.front();
        // The source leaves the order before its position moves, since the order is only valid
        // while the current records of its members stay the same.
        order.erase(order.begin());
        Emit(current(i));
        TSource& s = src[i];
        ++s.Pos;
        ++s.Rest.Start;
        // A used-up run is not inserted again; it has no current record to compare.
        if (--s.Rest.Count == 0)
            continue;
        if (s.Pos == s.Filled)
            fill(s);
        insert(i);
    }
}

// Starts writing at the first record place again. The file is not shortened, but each pass writes
// all records, so the old contents are fully overwritten. Clearing FHasLast keeps a run from being
// joined to one in the other file.
void TRecFileSorter::StartOutput(const TWorkFile& target, int32_t bufRecs) {
    FTarget = &target;
    FOutRecs = std::max(1, bufRecs);
    FOut.assign(static_cast<size_t>(FOutRecs) * FRecLen, 0);
    FOutCount = 0;
    FWritten = 0;
    FHasLast = false;
}

// Must come before the first Emit of a run, which counts into the last list entry. Input already
// in strictly rising order thus gives a single run and no merge pass; an equal first record opens
// a new run.
void TRecFileSorter::BeginRun(const uint8_t* first) {
    // A run that continues the previous one is joined to it.
    if (FHasLast && FComp(first, FLast.data()) > 0)
        return;
    FTargetRuns->push_back({FWritten, 0});
}

void TRecFileSorter::Emit(const uint8_t* rec) {
    std::memcpy(FOut.data() + static_cast<size_t>(FOutCount) * FRecLen, rec, static_cast<size_t>(FRecLen));
    // A copy is kept because the heap or source buffer behind rec may be refilled before the next
    // BeginRun compares with it.
    std::memcpy(FLast.data(), rec, static_cast<size_t>(FRecLen));
    FHasLast = true;
    ++FTargetRuns->back().Count;
    ++FWritten;
    if (++FOutCount == FOutRecs)
        FlushOutput();
    SortNotify().Step();
}

void TRecFileSorter::FlushOutput() {
    // FWritten already includes the buffered records. With 655 to a buffer and 700 emitted, 45 are
    // waiting and go to record place 655.
    const int64_t firstRec = FWritten - FOutCount;
    FTarget->WriteAt(FOut.data(), static_cast<int64_t>(FOutCount) * FRecLen, FHeaderLen + firstRec * FRecLen);
    FOutCount = 0;
}

} // namespace

void SortRecFile(const std::string& InFile, const std::string& OutFile, int32_t HeaderLen, uint16_t RecLen,
                 const TSortComp& Comp, const TSortRecFileSizes& Sizes) {
    // A zero RecLen would be divided by, and one-way merges would never lower the number of runs,
    // so the passes would not end.
    if (RecLen == 0 || HeaderLen < 0 || Sizes.MergeWays < 2)
        throw platform::Exception(Format("SortRecFile: HeaderLen=%d, RecLen=%d", {HeaderLen, RecLen}));
    TRecFileSorter(HeaderLen, RecLen, Comp, Sizes).Run(InFile, OutFile);
}

} // namespace tarvo
