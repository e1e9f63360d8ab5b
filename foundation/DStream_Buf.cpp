// TBufStream: one window over the file, written back when it changed.
#include "foundation/DStream.h"

#include "platform/Format.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo {

using platform::EReadError;
using platform::EStreamError;
using platform::EWriteError;

namespace {

int32_t WindowSize(int32_t bufSize) {
    return bufSize <= 0 ? 1024 : (bufSize + 3) / 4 * 4;
}

// The most a load of the window reads once reading goes on from load to load.
constexpr int64_t MaxLoad = int64_t{1} << 18;
// The load of a lookup: one system call, enough for a record's head and a small body.
constexpr int64_t LookupLoad = 512;

} // namespace

TBufStream::TBufStream(const std::string& aFileName, uint32_t aMode, int32_t BufSize)
    : TBufStream(SetFNameRec(aFileName, aMode, styBuffered), BufSize) {}

TBufStream::TBufStream(const std::string& aFileName, uint32_t aMode, int32_t BufSize,
                       platform::TFileHandle Handle)
    : TBufStream(
          [&] {
              TSetFNameRec r = SetFNameRec(aFileName, aMode, styBuffered);
              r.wHandle = std::move(Handle);
              return r;
          }(),
          BufSize) {}

TBufStream::TBufStream(TSetFNameRec r, int32_t BufSize) : TMStream(r, 0) {
    fhandle = OpenFile(r);
    struct stat st {};
    if (::fstat(fhandle.Fd(), &st) != 0)
        throw EStreamError(platform::OsErrorText(errno));
    FFileSize = static_cast<int64_t>(st.st_size);
    FWindow.assign(static_cast<size_t>(WindowSize(BufSize)), 0);
    FMemory = FWindow.data();
    FBufSize = static_cast<int64_t>(FWindow.size());
}

TBufStream::~TBufStream() {
    if (!FTmp) {
        try {
            WriteBack();
        } catch (const std::exception& e) {
            ShowStreamNotice(FFileName + "\r" + e.what());
        }
    }
    fhandle.Close();
    if (FTmp)
        DeleteTmpFile();
}

void TBufStream::WriteBack() {
    if (!Fmodify)
        return;
    // Held whole, only the changed bytes go out.
    const int64_t lo = FWhole ? FDirtyLo : 0, hi = FWhole ? FDirtyHi : FBufEnd;
    const auto* p = FMemory + lo;
    for (int64_t done = 0; done < hi - lo;) {
        const ssize_t n =
            ::pwrite(fhandle.Fd(), p + done, static_cast<size_t>(hi - lo - done), FBufStart + lo + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EWriteError();
        done += n;
    }
    // A full window that made the file longer goes out to the disk while the writer goes on, so that the
    // file's sync waits for little; a temporary file never needs it.
    if (!FTmp && !FWhole && FBufEnd >= MaxLoad && FBufStart + FBufEnd > FFileSize)
        platform::StartWriteOut(fhandle.Fd(), FBufStart, FBufEnd);
    FFileSize = std::max(FFileSize, FBufStart + FBufEnd);
    Fmodify = false;
    FDirtyLo = FDirtyHi = 0;
}

void TBufStream::HoldWhole(bool on, int64_t Strop) {
    if (on == FWhole)
        return;
    WriteBack();
    if (!on) {
        LeaveWhole();
        return;
    }
    if (FFileSize > Strop)
        return;
    // Read aside first: a failure leaves the stream as it was.
    std::vector<uint8_t> whole(static_cast<size_t>(FFileSize));
    int64_t got = 0;
    while (got < FFileSize) {
        const ssize_t n = ::pread(fhandle.Fd(), whole.data() + got, static_cast<size_t>(FFileSize - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EReadError();
        if (n == 0)
            break; // another holder cut the file since this stream last saw its size
        got += n;
    }
    whole.resize(static_cast<size_t>(got));
    const int64_t at = Tell();
    FWindowSize = FBufSize;
    FWindow = std::move(whole);
    FMemory = FWindow.data();
    FCapacity = got;
    FBufSize = FBufEnd = got;
    FBufStart = 0;
    FPosition = at;
    FLoadEnd = -1;
    FJump = false;
    FDirtyLo = FDirtyHi = 0;
    FStrop = Strop;
    FWhole = true;
}

void TBufStream::LeaveWhole() {
    const int64_t at = Tell();
    FWhole = false;
    FBufSize = FWindowSize;
    FWindow.assign(static_cast<size_t>(FBufSize), 0);
    FWindow.shrink_to_fit();
    FMemory = FWindow.data();
    FCapacity = 0;
    FBufStart = at;
    FPosition = 0;
    FBufEnd = 0;
    FLoadEnd = -1;
    FJump = true;
}

void TBufStream::FallBackToWindow() {
    WriteBack();
    LeaveWhole();
}

void TBufStream::Discard() {
    Fmodify = false;
    if (FWhole)
        LeaveWhole();
}

void TBufStream::GrowTo(int64_t needed) {
    if (!FWhole)
        return;
    FWindow.resize(static_cast<size_t>(needed + needed / 4));
    FMemory = FWindow.data();
    FCapacity = static_cast<int64_t>(FWindow.size());
}

// A load that goes on where the last full one ended reads twice as much as that one (up to MaxLoad),
// so that a walk through the file makes few system calls while a lookup reads little.
int64_t TBufStream::OnwardLoad() const {
    return std::min(FLoad * 2, std::max(MaxLoad, FBufSize));
}

int64_t TBufStream::SmallLoad(int64_t count) const {
    return std::min(FBufSize, std::max(count, LookupLoad));
}

void TBufStream::LoadWindow(int64_t start, int64_t load) {
    FLoad = load;
    if (static_cast<int64_t>(FWindow.size()) < FLoad) {
        FWindow.resize(static_cast<size_t>(FLoad));
        FMemory = FWindow.data();
    }
    FBufStart = start;
    FPosition = 0;
    FBufEnd = 0;
    FLoadEnd = -1;
    while (FBufEnd < FLoad) {
        const ssize_t n =
            ::pread(fhandle.Fd(), FMemory + FBufEnd, static_cast<size_t>(FLoad - FBufEnd), start + FBufEnd);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EReadError();
        if (n == 0)
            break;
        FBufEnd += n;
    }
    FFileSize = std::max(FFileSize, start + FBufEnd);
    std::fill(FMemory + FBufEnd, FMemory + FLoad, uint8_t{0});
    if (FBufEnd == FLoad)
        FLoadEnd = start + FBufEnd;
}

void TBufStream::SetSize(int64_t newSize) {
    if (FReadOnly)
        return;
    Flush();
    if (::ftruncate(fhandle.Fd(), std::max<int64_t>(newSize, 0)) != 0)
        throw EStreamError(platform::OsErrorText(errno));
    FFileSize = std::max<int64_t>(newSize, 0);
    bool held = FWhole && FFileSize <= FStrop;
    if (held && FFileSize > FCapacity) {
        try {
            GrowTo(FFileSize);
        } catch (const std::bad_alloc&) {
            held = false; // the room did not grow: the memory still holds what it held
        }
    }
    if (FWhole && !held)
        FallBackToWindow();
    if (FWhole) {
        if (FFileSize > FBufSize)
            std::fill(FMemory + FBufSize, FMemory + FFileSize, uint8_t{0});
        FBufSize = FBufEnd = FPosition = FFileSize;
        return;
    }
    LoadWindow(FFileSize, FFileSize == FLoadEnd ? OnwardLoad() : FBufSize);
}

int32_t TBufStream::ReadPastWindow(uint8_t* out, int32_t count) {
    if (FWhole) {
        // Held whole, all count bytes or the error, as from the file.
        if (MemRead(out, count) < count)
            throw EReadError();
        return std::max(count, 0);
    }
    for (int32_t done = 0; done < count;) {
        const int64_t avail = FBufEnd - FPosition;
        if (avail <= 0) {
            WriteBack();
            // A small read after a jump (one record looked up) does not pay for a whole window.
            const bool jump = FJump;
            FJump = false;
            const int64_t at = FBufStart + FPosition;
            LoadWindow(at, jump && count - done <= FBufSize / 4 ? SmallLoad(count - done)
                           : at == FLoadEnd                     ? OnwardLoad()
                                                                : FBufSize);
            if (FBufEnd == 0)
                throw EReadError();
            continue;
        }
        const auto n = static_cast<int32_t>(std::min<int64_t>(avail, count - done));
        std::copy_n(FMemory + FPosition, n, out + done);
        FPosition += n;
        done += n;
    }
    return std::max(count, 0);
}

// The window moves to ofs. Bytes that run on across the end of a full load (a record that the last
// load cut) go on as a walk does, with the larger load; a lookup elsewhere loads a small window, which a
// walk from there widens.
const uint8_t* TBufStream::SpanPastWindow(int64_t ofs, int32_t count) {
    if (FWhole || ofs < 0 || count <= 0 || count > FBufSize)
        return nullptr;
    const bool onward = FBufEnd > 0 && FBufStart + FBufEnd == FLoadEnd && ofs >= FBufStart && ofs <= FLoadEnd;
    WriteBack();
    // Reading on from a small load may ask for more than twice it: the window holds the bytes asked for.
    LoadWindow(ofs, std::max<int64_t>(onward ? OnwardLoad() : SmallLoad(count), count));
    FJump = false;
    if (count > FBufEnd)
        return nullptr;
    FPosition = count;
    return FMemory;
}

int32_t TBufStream::Write(const void* buffer, int32_t count) {
    if (FReadOnly)
        throw EWriteError();
    const auto* in = static_cast<const uint8_t*>(buffer);
    if (FWhole && FPosition + count <= FStrop) {
        try {
            const int64_t at = FPosition;
            const int32_t n = MemWrite(in, count);
            FBufEnd = FBufSize;
            if (n > 0) {
                FDirtyLo = Fmodify ? std::min(FDirtyLo, at) : at;
                FDirtyHi = Fmodify ? std::max(FDirtyHi, at + n) : at + n;
                Fmodify = true;
            }
            return std::max(count, 0);
        } catch (const std::bad_alloc&) {
            // The room did not grow: nothing was written.
        }
    }
    if (FWhole)
        FallBackToWindow();
    auto room = static_cast<int64_t>(FWindow.size());
    // Bytes written where a seek jumped to make the window a place of work: a read that goes on after
    // them (a walk that rewrites each element where it stands) loads a window instead of reading only
    // what it asks for and leaving the window empty again.
    FJump = false;
    for (int32_t done = 0; done < count;) {
        if (FPosition == room) {
            // A full window moves on to the bytes right after it; they are read only when needed. Writing
            // on doubles it up to the largest load, as reading on does: a file written through from end to
            // end makes few system calls.
            WriteBack();
            FBufStart += room;
            FPosition = 0;
            FBufEnd = 0;
            if (room < MaxLoad) {
                room = std::min(room * 2, MaxLoad);
                FWindow.resize(static_cast<size_t>(room));
                FMemory = FWindow.data();
            }
        }
        const auto n = static_cast<int32_t>(std::min<int64_t>(room - FPosition, count - done));
        std::copy_n(in + done, n, FMemory + FPosition);
        FPosition += n;
        FBufEnd = std::max(FBufEnd, FPosition);
        Fmodify = true;
        done += n;
    }
    return std::max(count, 0);
}

int64_t TBufStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int64_t base = origin == TSeekOrigin::soBeginning ? 0
                         : origin == TSeekOrigin::soCurrent ? FBufStart + FPosition
                                                            : GetSize();
    const int64_t target = base + offset;
    if (target < 0)
        return -1;
    if (FWhole)
        return MemSeek(target, TSeekOrigin::soBeginning);
    if (target >= FBufStart && target <= FBufStart + FBufEnd) {
        FPosition = target - FBufStart;
    } else {
        // The window is read only when needed: a lone small read skips it. A short step on past the
        // window, as a walk makes when it passes over an element, is no jump: the walk's next reads
        // fill a window there instead of reading each element's head on its own.
        const int64_t end = FBufStart + FBufEnd;
        WriteBack();
        FBufStart = target;
        FPosition = 0;
        FBufEnd = 0;
        FJump = target < end || target - end > FBufSize;
    }
    return target;
}

void TBufStream::Flush() {
    if (FReadOnly)
        return;
    WriteBack();
    if (!platform::SyncFile(fhandle.Fd()))
        throw EStreamError("Flush");
}

} // namespace tarvo
