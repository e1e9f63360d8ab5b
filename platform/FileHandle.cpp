/*
 * Opens, locks, creates and replaces files over POSIX descriptors, each held by a TFileHandle that
 * closes it. OpenFileByMode splits the mode word, opens the file, refuses directories, takes the
 * lock that stands for the share bits and empties a created file last. The lock belongs to the
 * open descriptor and goes when that is closed, so the returned handle has to live as long as the
 * sharing should hold. CreateUniqueFile and ReplaceFile serve saving: new content is written to a
 * file of its own and then renamed over the target.
 */
#include "platform/FileHandle.h"

#include "platform/FileIo.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Stream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvo::platform {

const char* const FileInUseText = "Proces nemá přístup k souboru, neboť jej právě využívá jiný proces.";

std::string OsErrorText(int err) {
    return std::strerror(err);
}

// The handle's own descriptor is closed before the other is taken over. Without the self check, a
// move onto itself would close the file.
TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept {
    if (this != &other) {
        Close();
        FFd = other.Release();
    }
    return *this;
}

// Hands the descriptor to the caller, who must close it from then on.
int TFileHandle::Release() {
    const int fd = FFd;
    FFd = -1;
    return fd;
}

int TFileHandle::Close() {
    if (FFd < 0)
        return 0;
    // Release clears FFd before the close, so even a failed close is not repeated on a number the
    // system may already have given to another file.
    const int rc = ::close(Release());
    return rc == 0 ? 0 : errno;
}

TShareLock ShareLockOfMode(uint32_t mode) {
    // fmOpenReadWrite | fmShareDenyWrite is 0x22; its share bits are 0x20, which gives Shared.
    // Compat and deny-none give None.
    const uint32_t share = ShareBits(mode);
    if (IsCreateMode(mode) || share == fmShareExclusive || share == fmShareDenyRead)
        return TShareLock::Exclusive;
    if (share == fmShareDenyWrite)
        return TShareLock::Shared;
    return TShareLock::None;
}

bool ApplyShareLock(int fd, TShareLock lock, bool writeAccess) {
    // Zeroed start and length cover the whole file, however far it grows, and OFD locks require
    // l_pid to be 0.
    struct flock fl {};
    fl.l_whence = SEEK_SET;
    if (lock == TShareLock::None) {
        // Where the probe cannot run (no lock support), no holder is known to deny the access.
        fl.l_type = writeAccess ? F_WRLCK : F_RDLCK;
        // F_OFD_GETLK only asks: it sets l_type to F_UNLCK when the lock could be placed. Nothing
        // is held afterwards.
        return fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK;
    }
    // A read lock needs a readable descriptor and a write lock a writable one.
    const int access = fcntl(fd, F_GETFL) & O_ACCMODE;
    // Opening for reading with fmShareExclusive therefore ends with a shared lock: other readers
    // that take one too get in, writers do not.
    if (lock == TShareLock::Exclusive && access == O_RDONLY)
        lock = TShareLock::Shared;
    else if (lock == TShareLock::Shared && access == O_WRONLY)
        lock = TShareLock::Exclusive;
    fl.l_type = lock == TShareLock::Exclusive ? F_WRLCK : F_RDLCK;
    // Does not wait: a conflicting lock gives false at once, and so does any other failure of the
    // call.
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

namespace {

[[noreturn]] void RaiseOpenError(bool create, const std::string& fileName, const std::string& reason) {
    if (create)
        throw EFCreateError(Format("Cannot create file \"%s\". %s", {fileName, reason}));
    throw EFOpenError(Format("Cannot open file \"%s\". %s", {fileName, reason}));
}

// Copies the whole of Source into the descriptor; returns 0 or the error number.
int CopyInto(const std::string& source, int target) {
    TFileHandle in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.Valid())
        return errno;
    std::vector<char> buffer(65536);
    for (;;) {
        const ssize_t n = ::read(in.Fd(), buffer.data(), buffer.size());
        // A read interrupted by a signal has moved no data and is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        if (!WriteAll(target, buffer.data(), static_cast<size_t>(n)))
            return errno;
    }
}

// fsync works on the file, not on the descriptor that wrote it, so opening it again for reading is
// enough.
int SyncFile(const std::string& fileName) {
    TFileHandle h(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (!h.Valid() || ::fsync(h.Fd()) != 0)
        return errno;
    return 0;
}

} // namespace

TFileHandle OpenFileByMode(const std::string& fileName, uint32_t mode, uint32_t rights) {
    const bool create = IsCreateMode(mode);
    const uint32_t access = AccessBits(mode);
    // Write-only modes open read-write where allowed, so that windows can be read back.
    int flags = O_CLOEXEC | (create ? O_RDWR | O_CREAT : access == fmOpenRead ? O_RDONLY : O_RDWR);
    // The rights matter just when the file is created, and the process's umask still reduces them.
    TFileHandle h(::open(fileName.c_str(), flags, static_cast<mode_t>(rights)));
    // A file that may be written but not read refuses O_RDWR with EACCES; the second try then
    // gives a write-only descriptor.
    if (!h.Valid() && !create && access == fmOpenWrite && errno == EACCES)
        h = TFileHandle(::open(fileName.c_str(), O_CLOEXEC | O_WRONLY));
    if (!h.Valid())
        RaiseOpenError(create, fileName, OsErrorText(errno));
    struct stat st {};
    // open accepts a directory for reading, so it has to be turned away here.
    if (fstat(h.Fd(), &st) == 0 && S_ISDIR(st.st_mode))
        RaiseOpenError(create, fileName, OsErrorText(EISDIR));
    const bool writeAccess = create || access != fmOpenRead;
    if (!ApplyShareLock(h.Fd(), ShareLockOfMode(mode), writeAccess))
        RaiseOpenError(create, fileName, FileInUseText);
    // Truncated only once the lock is ours, so that a file in use is never emptied.
    if (create && ::ftruncate(h.Fd(), 0) != 0)
        RaiseOpenError(create, fileName, OsErrorText(errno));
    return h;
}

TFileHandle CreateUniqueFile(const std::string& folder, std::string_view prefix, std::string_view suffix,
                             std::string& fileName, int& err) {
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '/')
        pattern += '/';
    // mkostemps replaces the six X in place, and the suffix length tells it where they end. Folder
    // /data, prefix ~upd and suffix .dbf give /data/~updXXXXXX.dbf as the pattern.
    pattern.append(prefix).append("XXXXXX").append(suffix);
    TFileHandle h(mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC));
    err = h.Valid() ? 0 : errno;
    fileName = h.Valid() ? pattern : std::string();
    return h;
}

int ReplaceFile(const std::string& source, const std::string& target) {
    struct stat st {};
    const bool hadTarget = ::stat(target.c_str(), &st) == 0;
    // A rename brings the source's own permissions along, so the target's bits are put on it
    // first. Otherwise a source made by CreateUniqueFile would leave the target at 0600.
    if (hadTarget)
        ::chmod(source.c_str(), st.st_mode & 07777);
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on incomplete content.
    if (const int err = SyncFile(source); err != 0)
        return err;
    if (::rename(source.c_str(), target.c_str()) == 0)
        return 0;
    // EXDEV means source and target are on different file systems, the one case where copying
    // helps.
    if (errno != EXDEV)
        return errno;

    std::string tmpName;
    int err = 0;
    // The copy is made in the target's folder, so that the final rename stays within one file
    // system.
    TFileHandle tmp = CreateUniqueFile(ExtractFilePath(ExpandFileName(target)), "T", ".tmp", tmpName, err);
    if (!tmp.Valid())
        return err;
    err = CopyInto(source, tmp.Fd());
    if (err == 0 && hadTarget && ::fchmod(tmp.Fd(), st.st_mode & 07777) != 0)
        err = errno;
    if (err == 0 && ::fsync(tmp.Fd()) != 0)
        err = errno;
    // The close runs in any case, but its error counts only when no earlier step failed.
    if (const int closeErr = tmp.Close(); err == 0)
        err = closeErr;
    if (err == 0 && ::rename(tmpName.c_str(), target.c_str()) != 0)
        err = errno;
    // The target has not been touched at this point, so removing the copy is all the cleanup
    // needed.
    if (err != 0) {
        ::unlink(tmpName.c_str());
        return err;
    }
    ::unlink(source.c_str());
    return 0;
}

} // namespace tarvo::platform
