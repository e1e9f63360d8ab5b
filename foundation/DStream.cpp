/*
 * Turns a file name and mode into an open stream, and supplies the operations that the stream
 * kinds share. A name first passes through SetFNameRec, which yields a record of full path, flags
 * and perhaps an already open handle; the TEStream constructor copies the flags, and OpenFile then
 * delivers the descriptor. TEHandleStream works on that descriptor by direct system calls, with no
 * buffer of its own, while TMStream does the same work on a memory block and leaves enlarging it
 * to GrowTo. Backup copies through the stream's own virtual calls, so it serves both branches. The
 * temporary folder and the notice handler come from contexts shared by all streams.
 */
#include "foundation/DStream.h"

#include "foundation/DSysUtil_Backup.h"
#include "foundation/DSysUtil_Files.h" // TempDir
#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo {

using platform::EFCreateError;
using platform::EStreamError;
using platform::Format;
using platform::OsErrorText;
using platform::TFileHandle;

namespace {

// Copies the whole stream from its start to the descriptor.
void CopyStreamTo(platform::TStream& stream, int fd, const std::string& targetName) {
    std::vector<uint8_t> buffer(65536);
    stream.SetPosition(0);
    // The size is taken once, before the first read. A stream of 150000 bytes goes over in blocks
    // of 65536, 65536 and 18928.
    for (int64_t left = stream.Size(); left > 0;) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(left, static_cast<int64_t>(buffer.size())));
        stream.ReadBuffer(buffer.data(), n);
        if (!platform::WriteAll(fd, buffer.data(), static_cast<size_t>(n)))
            throw EFCreateError(Format("Cannot create file \"%s\". %s", {targetName, OsErrorText(errno)}));
        left -= n;
    }
}

// A work file of ours that goes with its owner: the work copies of backups hold the user's data.
struct TScratchFile {
    std::string Name;
    TFileHandle Handle;
    // Runs on exceptions too, so a copy that failed halfway does not stay on disk. An empty Name
    // means there is nothing to unlink.
    ~TScratchFile() {
        Handle.Close();
        if (!Name.empty())
            ::unlink(Name.c_str());
    }
};

} // namespace

bool IsTempFileName(const std::string& aFileName) {
    return platform::ExtractFileName(aFileName) == "$.$";
}

TFileHandle CreateTempDirFile(std::string_view prefix, std::string_view suffix, std::string& fileName) {
    int err = 0;
    TFileHandle h;
    if (!FilesCtx().TempDir.empty())
        h = platform::CreateUniqueFile(FilesCtx().TempDir, prefix, suffix, fileName, err);
    // With no temporary folder h keeps its initial invalid state, so both causes end in the same
    // exception.
    if (!h.Valid())
        throw EFCreateError("TempFileName");
    return h;
}

TSetFNameRec SetFNameRec(const std::string& aFileName, uint32_t aMode, uint8_t aTyp) {
    TSetFNameRec r;
    r.wMode = aMode;
    r.wTyp = aTyp;
    std::string name = aFileName;
    const bool create = platform::IsCreateMode(aMode);
    // Only create mode gives "$.$" its special meaning; opened in another mode it is an ordinary
    // file name. CreateUniqueFile puts the real name into the local copy, which is what gets
    // expanded below.
    if (create && IsTempFileName(aFileName)) {
        const std::string folder = platform::ExtractFilePath(aFileName);
        if (folder.empty()) {
            r.wHandle = CreateTempDirFile("T", ".tmp", name);
        } else {
            int err = 0;
            r.wHandle = platform::CreateUniqueFile(folder, "T", ".tmp", name, err);
            if (!r.wHandle.Valid())
                throw EFCreateError("TempFileName");
        }
        r.wTmp = true;
    }
    r.wFileName = platform::ExpandFileName(name);
    r.wReadOnly = !create && platform::AccessBits(aMode) == fmOpenRead;
    const uint32_t share = platform::ShareBits(aMode);
    // Creating always counts as exclusive. Otherwise the share mode decides: full exclusion counts
    // for any access, denying writers only for a read-only stream.
    r.wExclusive = create || share == fmShareExclusive || (r.wReadOnly && (share & fmShareDenyWrite) != 0);
    return r;
}

void SetStreamNotice(TStreamNotice notice) {
    StreamCtx().NoticeHandler = std::move(notice);
}

void ShowStreamNotice(const std::string& message) {
    if (StreamCtx().NoticeHandler)
        StreamCtx().NoticeHandler(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

void WriteFileByStream(const std::string& fileName, const std::function<void(platform::TStream&)>& write) {
    platform::WriteFileAtomic(fileName, [&](const TFileHandle& file) {
        TEHandleStream out(file.Fd());
        write(out);
    });
}

// TEStream

TEStream::TEStream(const TSetFNameRec& r)
    : FFileName(r.wFileName), FMode(r.wMode), FExclusive(r.wExclusive), FReadOnly(r.wReadOnly), FTmp(r.wTmp),
      FTyp(r.wTyp) {}

// A valid wHandle takes precedence over the name, and Rights then plays no part. The handle is
// moved out, so the caller's record no longer owns it.
TFileHandle TEStream::OpenFile(TSetFNameRec& r, uint32_t Rights) {
    if (!r.wHandle.Valid())
        return platform::OpenFileByMode(r.wFileName, r.wMode, Rights);
    // A new temporary file of ours: the lock cannot conflict.
    r.wHandle.ApplyShareLock(platform::ShareLockOfMode(r.wMode), true);
    return std::move(r.wHandle);
}

void TEStream::SetReadOnly(bool value) {
    if (value) {
        // Flushed while the stream still counts as writable, and only on the change from writable
        // to read-only.
        if (!FReadOnly)
            Flush();
        FReadOnly = true;
    } else if (platform::IsCreateMode(FMode) || platform::AccessBits(FMode) != fmOpenRead) {
        // Reached only if the file was created or opened with write access; a stream opened for
        // reading silently stays read-only.
        FReadOnly = false;
    }
}

void TEStream::SetMarkToDel(bool value) {
    if (!FReadOnly)
        FTmp = value;
}

void TEStream::DeleteTmpFile() const {
    // A file that is already gone counts as deleted. Other failures are only reported, because
    // this runs from a destructor.
    if (::unlink(FFileName.c_str()) != 0 && errno != ENOENT)
        ShowStreamNotice(FFileName + "\rNelze zrusit");
}

void TEStream::Backup(int32_t BackT) {
    int32_t mode = 0;
    std::string zipName;
    // A negative mode means that no backup is running. After StartBackup the second call fetches
    // the values of the new one; a positive mode then selects the archive, any other a copy beside
    // the file.
    GetBackupZip(mode, zipName);
    if (mode < 0)
        StartBackup(BackT, FFileName);
    GetBackupZip(mode, zipName);
    Flush();
    if (mode > 0) {
        TScratchFile copy;
        // A unique name of its own, as the archive takes the file under the stream's name.
        copy.Handle = CreateTempDirFile("$zipo", ".tmp", copy.Name);
        CopyStreamTo(*this, copy.Handle.Fd(), copy.Name);
        copy.Handle.Close();
        AddToBackup(copy.Name, platform::ExtractFileName(FFileName), true);
        return;
    }
    const std::string target = BackupTargetName(FFileName);
    if (target.empty())
        return;
    platform::WriteFileAtomic(target,
                              [&](const TFileHandle& file) { CopyStreamTo(*this, file.Fd(), target); });
}

// TEHandleStream

namespace {

TSetFNameRec HandleFNameRec(int handle) {
    TSetFNameRec r;
    // The mask strips status flags such as O_APPEND, leaving just the access mode to compare. No
    // name is known here, so FileName stays empty.
    const int access = fcntl(handle, F_GETFL) & O_ACCMODE;
    r.wMode = access == O_RDONLY ? fmOpenRead : access == O_WRONLY ? fmOpenWrite : fmOpenReadWrite;
    r.wReadOnly = access == O_RDONLY;
    return r;
}

} // namespace

TEHandleStream::TEHandleStream(int AHandle) : TEStream(HandleFNameRec(AHandle)), FHandle(AHandle) {}

TEHandleStream::TEHandleStream(const TSetFNameRec& r, int handle) : TEStream(r), FHandle(handle) {}

int64_t TEHandleStream::GetSize() {
    struct stat st {};
    return ::fstat(FHandle, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

void TEHandleStream::SetSize(int64_t newSize) {
    // ftruncate does not move the file offset, so this seek is what leaves the position at the new
    // end.
    Seek(newSize, TSeekOrigin::soBeginning);
    if (::ftruncate(FHandle, newSize) != 0)
        throw EStreamError(OsErrorText(errno));
}

int32_t TEHandleStream::Read(void* buffer, int32_t count) {
    auto* p = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    // One read call may deliver less than asked, so the loop goes on until count is reached or the
    // file ends. With 60 bytes left and count 100, the first call gives 60, the next 0, and 60 is
    // returned.
    while (done < count) {
        const ssize_t n = ::read(FHandle, p + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return 0;
        if (n == 0)
            break;
        done += static_cast<int32_t>(n);
    }
    return done;
}

int32_t TEHandleStream::Write(const void* buffer, int32_t count) {
    // Also keeps a negative count from becoming a huge size_t below.
    if (count <= 0)
        return 0;
    return platform::WriteAll(FHandle, buffer, static_cast<size_t>(count)) ? count : 0;
}

int64_t TEHandleStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                       : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                          : SEEK_END;
    return ::lseek(FHandle, offset, whence);
}

void TEHandleStream::Flush() {
    if (!platform::SyncFile(FHandle))
        throw EStreamError("Flush");
}

// TEFileStream

TEFileStream::TEFileStream(const std::string& aFileName, uint32_t aMode, uint32_t Rights)
    : TEFileStream(SetFNameRec(aFileName, aMode, styBuffered), Rights) {}

TEFileStream::TEFileStream(const std::string& aFileName, uint32_t aMode, platform::TFileHandle Handle)
    : TEFileStream(
          [&] {
              TSetFNameRec r = SetFNameRec(aFileName, aMode, styBuffered);
              // With the handle set, OpenFile locks and adopts it instead of opening the name, so
              // the 0666 passed below goes unused.
              r.wHandle = std::move(Handle);
              return r;
          }(),
          0666) {}

// The order matters: the base copies name and flags from r before OpenFile moves the handle out.
// FHandle is -1 until the body sets it, as FFile is initialised after the base.
TEFileStream::TEFileStream(TSetFNameRec r, uint32_t Rights) : TEHandleStream(r, -1), FFile(OpenFile(r, Rights)) {
    FHandle = FFile.Fd();
}

TEFileStream::~TEFileStream() {
    // Closed before the unlink, so the name is removed only once this stream has let go of the
    // file.
    FFile.Close();
    if (FTmp)
        DeleteTmpFile();
}

// TMStream

TMStream::TMStream(const TSetFNameRec& r, int32_t memoryDelta) : TEStream(r), FMemoryDelta(memoryDelta) {}

void TMStream::SetMemoryDelta(int32_t value) {
    if (value > 0)
        FMemoryDelta = value;
}

int32_t TMStream::MemRead(void* buffer, int32_t count) {
    // MemSeek accepts positions outside the data, so they are caught here and read as end of data.
    if (FPosition < 0 || count <= 0 || FPosition >= FBufSize)
        return 0;
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, FBufSize - FPosition));
    std::copy_n(FMemory + FPosition, n, static_cast<uint8_t*>(buffer));
    FPosition += n;
    return n;
}

int32_t TMStream::MemWrite(const void* buffer, int32_t count) {
    if (FPosition < 0 || count <= 0)
        return 0;
    const int64_t end = FPosition + count;
    // GrowTo may replace the block, so FMemory must not be kept in a local across this call. With
    // 10 bytes held and the position at 15, writing 4 bytes zeroes 10 to 14, fills 15 to 18 and
    // makes the size 19.
    if (end > FCapacity)
        GrowTo(end);
    // A write past the end leaves no stale gap: the room beyond the data need not be zero.
    if (FPosition > FBufSize)
        std::fill(FMemory + FBufSize, FMemory + FPosition, uint8_t{0});
    std::copy_n(static_cast<const uint8_t*>(buffer), count, FMemory + FPosition);
    // Overwriting in the middle leaves the size alone.
    FBufSize = std::max(FBufSize, end);
    FPosition = end;
    return count;
}

// Nothing is clamped: with 100 bytes held, soEnd and -4 give 96, and soEnd and 20 give 120 without
// changing the size.
int64_t TMStream::MemSeek(int64_t offset, TSeekOrigin origin) {
    switch (origin) {
    case TSeekOrigin::soBeginning:
        FPosition = offset;
        break;
    case TSeekOrigin::soCurrent:
        FPosition += offset;
        break;
    case TSeekOrigin::soEnd:
        FPosition = FBufSize + offset;
        break;
    }
    return FPosition;
}

} // namespace tarvo
