// TEMemoryStream: a whole file held in memory, never written back.
#include "foundation/DStream.h"

#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace tarvo {

using platform::EFCreateError;
using platform::EFOpenError;
using platform::EStreamError;
using platform::Format;
using platform::OsErrorText;

namespace {

const char* const HeldInMemoryText = "Soubor držený v paměti se nezapisuje zpět; otevřete jej jen pro čtení.";

int32_t GrowthStep(int32_t krok) {
    return krok > 4095 ? krok / 1024 * 1024 : 4096;
}

// A large block is taken fresh from the system at every request and handed back at every free, and the
// system's work on its fresh pages costs about as much as writing them. The largest block freed is kept
// for the next stream that grows past KeptTakenFrom: its pages stay mapped, though the system may take
// them back (their bytes then read as zero) when it runs short of memory.
constexpr int64_t KeptFrom = int64_t{32} << 20; // smaller blocks the allocator reuses itself
constexpr int64_t KeptUpTo = int64_t{1} << 30;
constexpr int64_t KeptTakenFrom = int64_t{1} << 20;

struct TKeptBlock {
    std::mutex Lock;
    uint8_t* Memory = nullptr;
    int64_t Capacity = 0;
};

TKeptBlock& Kept() {
    static TKeptBlock k;
    return k;
}

void FreeBlock(uint8_t* memory, int64_t capacity) {
    if (memory && capacity >= KeptFrom && capacity <= KeptUpTo) {
        const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
        const uintptr_t from = (uintptr_t(memory) + page - 1) & ~(page - 1);
        const uintptr_t to = (uintptr_t(memory) + uintptr_t(capacity)) & ~(page - 1);
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_FREE);
        TKeptBlock& k = Kept();
        const std::lock_guard<std::mutex> lock(k.Lock);
        if (capacity > k.Capacity) {
            std::swap(memory, k.Memory);
            std::swap(capacity, k.Capacity);
        }
    }
    std::free(memory);
}

} // namespace

TSetFNameRec TEMemoryStream::MemoryFNameRec(const std::string& aFileName, uint32_t aMode) {
    if (!aFileName.empty() && !IsTempFileName(aFileName))
        return SetFNameRec(aFileName, aMode, styMemory);
    TSetFNameRec r = SetFNameRec("Memory", aMode, styMemory);
    r.wTmp = true;
    return r;
}

TEMemoryStream::TEMemoryStream(const std::string& aFileName, uint32_t aMode)
    : TEMemoryStream(MemoryFNameRec(aFileName, aMode), 0, 8192) {}

TEMemoryStream::TEMemoryStream(const std::string& aFileName, uint32_t aMode, int64_t IniSize, int32_t Krok)
    : TEMemoryStream(MemoryFNameRec(aFileName, aMode), IniSize, GrowthStep(Krok)) {}

TEMemoryStream::TEMemoryStream(TSetFNameRec r, int64_t IniSize, int32_t Krok) : TMStream(r, Krok) {
    if (IniSize > 0)
        SetCapacity(IniSize);
    if (FTmp)
        return;
    const bool writeMode = platform::IsCreateMode(FMode) || platform::AccessBits(FMode) != fmOpenRead;
    if (writeMode && platform::FileExists(FFileName)) {
        std::free(FMemory);
        throw EFOpenError(Format("Cannot open file \"%s\". %s", {FFileName, HeldInMemoryText}));
    }
    if (platform::IsCreateMode(FMode))
        return;
    try {
        TEFileStream file(FFileName, FMode);
        LoadFromStream(file);
    } catch (...) {
        std::free(FMemory);
        throw;
    }
}

TEMemoryStream::~TEMemoryStream() {
    FreeBlock(FMemory, FCapacity);
}

uint8_t* TEMemoryStream::Realloc(int64_t& NewCapacity) {
    if (NewCapacity > 0)
        NewCapacity = (NewCapacity + FMemoryDelta - 1) / FMemoryDelta * FMemoryDelta;
    if (NewCapacity == FCapacity)
        return FMemory;
    if (NewCapacity <= 0) {
        FreeBlock(FMemory, FCapacity);
        NewCapacity = 0;
        return nullptr;
    }
    auto* p = static_cast<uint8_t*>(std::realloc(FMemory, static_cast<size_t>(NewCapacity)));
    if (p == nullptr) {
        if (FMemory != nullptr)
            throw EStreamError("Out of memory while expanding memory stream");
        throw std::bad_alloc();
    }
    return p;
}

// The room beyond the data is left as it comes: what is written next need not be zeroed first, and pages
// of a large block that are never written are never touched. SetSize and a write past the end zero
// their gaps themselves.
void TEMemoryStream::SetCapacity(int64_t newCapacity) {
    FMemory = Realloc(newCapacity);
    FCapacity = newCapacity;
}

// The kept block in place of the stream's own when it is larger, the data copied over.
void TEMemoryStream::TakeKeptBlock() {
    uint8_t* memory = nullptr;
    int64_t capacity = 0;
    {
        TKeptBlock& k = Kept();
        const std::lock_guard<std::mutex> lock(k.Lock);
        if (k.Capacity <= FCapacity)
            return;
        std::swap(memory, k.Memory);
        std::swap(capacity, k.Capacity);
    }
    if (FBufSize > 0)
        std::memcpy(memory, FMemory, size_t(FBufSize));
    FreeBlock(FMemory, FCapacity);
    FMemory = memory;
    FCapacity = capacity;
}

// By half of the capacity at least: a table written record by record is moved a few times, not at every
// step.
void TEMemoryStream::GrowTo(int64_t needed) {
    const int64_t want = std::max(needed, FCapacity + FCapacity / 2);
    if (want >= KeptTakenFrom)
        TakeKeptBlock();
    if (needed > FCapacity)
        SetCapacity(want);
}

void TEMemoryStream::SetSize(int64_t newSize) {
    newSize = std::max<int64_t>(newSize, 0);
    const int64_t oldSize = FBufSize;
    SetCapacity(newSize);
    if (newSize > oldSize)
        std::fill(FMemory + oldSize, FMemory + newSize, uint8_t{0});
    FBufSize = newSize;
    if (FPosition > newSize)
        FPosition = newSize;
}

void TEMemoryStream::Clear() {
    SetCapacity(0);
    FBufSize = 0;
    FPosition = 0;
}

void TEMemoryStream::SaveToStream(platform::TStream& stream) {
    constexpr int64_t chunk = 1 << 30;
    for (int64_t done = 0; done < FBufSize;) {
        const auto n = static_cast<int32_t>(std::min(chunk, FBufSize - done));
        stream.WriteBuffer(FMemory + done, n);
        done += n;
    }
}

void TEMemoryStream::SaveToFile(const std::string& aFileName) {
    WriteFileByStream(aFileName, [this](platform::TStream& out) { SaveToStream(out); });
}

void TEMemoryStream::LoadFromStream(platform::TStream& stream) {
    stream.SetPosition(0);
    const int64_t size = stream.Size();
    // The bytes are read straight into the block, unzeroed; until they are, the data is at most the old
    // bytes that the block still holds.
    SetCapacity(size);
    FBufSize = std::min(FBufSize, size);
    constexpr int64_t chunk = 1 << 30;
    for (int64_t done = 0; done < size;) {
        const auto n = static_cast<int32_t>(std::min(chunk, size - done));
        stream.ReadBuffer(FMemory + done, n);
        done += n;
    }
    FBufSize = size;
    FPosition = std::min(FPosition, size);
}

void TEMemoryStream::LoadFromFile(const std::string& aFileName) {
    TEFileStream file(aFileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

} // namespace tarvo
