// TMemMapFStream: a file mapped into memory, growing by remapping.
#include "foundation/DStream.h"

#include "platform/Format.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo {

using platform::EFCreateError;
using platform::EFOpenError;
using platform::EStreamError;
using platform::Format;

namespace {

// An empty name bypasses SetFNameRec and leaves wFileName empty, which is how the constructor
// learns that the memory belongs to no file.
TSetFNameRec MappedFNameRec(const std::string& fileName, uint32_t aMode) {
    if (!fileName.empty())
        return SetFNameRec(fileName, aMode, styMapped);
    TSetFNameRec r;
    r.wMode = aMode;
    r.wTyp = styMapped;
    return r;
}

} // namespace

TMemMapFStream::TMemMapFStream(const std::string& FileName, uint32_t aMode)
    : TMemMapFStream(MappedFNameRec(FileName, aMode), std::string()) {}

TMemMapFStream::TMemMapFStream(const std::string& FileName, const std::string& MapName, uint32_t aMode)
    : TMemMapFStream(MappedFNameRec(FileName, aMode), MapName) {}

TMemMapFStream::TMemMapFStream(TSetFNameRec r, const std::string& MapName)
    : TMStream(r, MapDelta), FMapName(MapName), FAnonymous(r.wFileName.empty()) {
    // A constructor that throws runs no destructor of its own class, so the handle and the
    // temporary file are given up here before the error goes on. Remap sets FMemory only once mmap
    // has succeeded, so no mapping is left to undo.
    try {
        if (FAnonymous)
            FBufSize = MapDelta;
        else
            OpenFile(r);
        // An existing file of zero bytes stays unmapped: the wanted capacity 0 equals FCapacity,
        // Remap returns at once and FMemory remains null.
        Remap(FBufSize);
    } catch (...) {
        fhandle.Close();
        if (FTmp)
            DeleteTmpFile();
        throw;
    }
}

// Both paths throw; a mode without create reports ENOENT for the given MapName.
void TMemMapFStream::Open(const std::string& MapName, uint32_t aMode, bool) {
    if (platform::IsCreateMode(aMode))
        throw EFOpenError("Use \"Create\" constructor with fmCreate mode");
    throw EFOpenError(Format("Error opening file mapping object %s\r\nCode %d", {MapName, ENOENT}));
}

void TMemMapFStream::OpenFile(TSetFNameRec& r) {
    const bool create = platform::IsCreateMode(FMode);
    const char* const failText = create ? "Error creating %s\r\nCode %d" : "Error opening %s\r\nCode %d";
    auto fail = [&](int err) {
        if (create)
            throw EFCreateError(Format(failText, {FFileName, err}));
        throw EFOpenError(Format(failText, {FFileName, err}));
    };
    // Mappings always need a writable descriptor, whatever the mode asks.
    if (r.wHandle.Valid())
        fhandle = std::move(r.wHandle);
    else
        fhandle = platform::TFileHandle(
            ::open(FFileName.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666));
    if (!fhandle.Valid())
        fail(errno);
    // Denying writes lets others read; every other mode keeps the file to itself.
    const auto lock = platform::ShareBits(FMode) == fmShareDenyWrite ? platform::TShareLock::Shared
                                                                     : platform::TShareLock::Exclusive;
    if (!fhandle.ApplyShareLock(lock, true))
        fail(EWOULDBLOCK);
    struct stat st {};
    if (::fstat(fhandle.Fd(), &st) != 0)
        fail(errno);
    // The file is emptied only once the lock is held. O_TRUNC at the open would wipe a file that
    // another holder still uses.
    if (create) {
        if (::ftruncate(fhandle.Fd(), 0) != 0)
            fail(errno);
        FBufSize = MapDelta;
    } else {
        FBufSize = static_cast<int64_t>(st.st_size);
    }
}

// Keeps the file as long as the mapping, so its length on disk includes the spare room. FCapacity
// changes last because munmap and mremap need the old length.
void TMemMapFStream::Remap(int64_t newCapacity) {
    if (newCapacity == FCapacity && (FMemory != nullptr || newCapacity == 0))
        return;
    const int fd = FAnonymous ? -1 : fhandle.Fd();
    auto resizeFile = [&](int64_t size) {
        if (fd >= 0 && ::ftruncate(fd, size) != 0)
            throw EStreamError(
                Format("Error creating file mapping object %s\r\nCode %d", {FFileName, errno}));
    };
    auto mapFailed = [&](int err) {
        return EStreamError(Format("Error mapping file %s\r\nCode %d", {FFileName, err}));
    };
    if (newCapacity == 0) {
        if (FMemory != nullptr)
            ::munmap(FMemory, static_cast<size_t>(FCapacity));
        FMemory = nullptr;
        resizeFile(0);
    } else if (FMemory == nullptr) {
        resizeFile(newCapacity);
        // Anonymous memory is private: nothing is shared with other processes.
        void* p = ::mmap(nullptr, static_cast<size_t>(newCapacity), PROT_READ | PROT_WRITE,
                         FAnonymous ? MAP_PRIVATE | MAP_ANONYMOUS : MAP_SHARED, fd, 0);
        if (p == MAP_FAILED)
            throw mapFailed(errno);
        FMemory = static_cast<uint8_t*>(p);
    } else {
        // When growing, the file is lengthened before the mapping, since touching a mapped page
        // wholly past the end of the file raises SIGBUS. Shrinking goes the other way round: first
        // the mapping, then the file.
        if (newCapacity > FCapacity)
            resizeFile(newCapacity);
        // The block may move, so a pointer taken from the old FMemory is void after this call.
        void* p = ::mremap(FMemory, static_cast<size_t>(FCapacity), static_cast<size_t>(newCapacity),
                           MREMAP_MAYMOVE);
        if (p == MAP_FAILED)
            throw mapFailed(errno);
        FMemory = static_cast<uint8_t*>(p);
        if (newCapacity < FCapacity)
            resizeFile(newCapacity);
    }
    FCapacity = newCapacity;
}

// With FBufSize and FCapacity both 1000, a new size of 990 remaps to 990 + FMemoryDelta and zeroes
// bytes 990 to 999. A size between FBufSize and FCapacity needs no remap: only FBufSize moves,
// over bytes that are already zero.
void TMemMapFStream::SetSize(int64_t newSize) {
    newSize = std::max<int64_t>(newSize, 0);
    if (newSize == 0) {
        Flush();
        Remap(0);
    } else if (newSize > FCapacity || newSize < FBufSize) {
        Remap(newSize + FMemoryDelta);
        // Bytes beyond the data are kept zero, so a write past the end leaves no stale gap.
        if (newSize < FBufSize)
            std::fill(FMemory + newSize, FMemory + std::min(FBufSize, FCapacity), uint8_t{0});
    }
    FBufSize = newSize;
    if (FPosition > newSize)
        FPosition = newSize;
}

// MS_SYNC waits until the pages are written. The whole capacity goes out, not just the data;
// anonymous memory has no file to go to.
void TMemMapFStream::Flush() {
    if (FMemory != nullptr && !FAnonymous && ::msync(FMemory, static_cast<size_t>(FCapacity), MS_SYNC) != 0)
        throw EStreamError(Format("Error flushing\r\nCode %d", {errno}));
}

void TMemMapFStream::Close() {
    if (FClosed)
        return;
    // Set before the work, so that the destructor does not repeat the steps after a Close that
    // threw.
    FClosed = true;
    std::string error;
    // A failed step does not stop the later ones: view, handle and temporary file are still given
    // up, and the first error is the one thrown at the end.
    try {
        Flush();
    } catch (const EStreamError& e) {
        error = e.Message();
    }
    if (FMemory != nullptr && ::munmap(FMemory, static_cast<size_t>(FCapacity)) != 0 && error.empty())
        error = Format("Error unmapping view\r\nCode %d", {errno});
    FMemory = nullptr;
    if (const int err = fhandle.Close(); err != 0 && error.empty())
        error = Format("Error closing file %s\r\nCode %d", {FFileName, err});
    if (FTmp)
        DeleteTmpFile();
    if (!error.empty())
        throw EStreamError(error);
}

// An exception leaving a destructor would end the program, so a failed Close becomes a notice.
TMemMapFStream::~TMemMapFStream() {
    try {
        Close();
    } catch (const std::exception& e) {
        ShowStreamNotice(e.what());
    }
}

} // namespace tarvo
