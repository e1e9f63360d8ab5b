/*
 * Opens, locks, reads, finds and replaces files through POSIX calls, with one owning descriptor
 * type that carries whole-file OFD locks. Whole-file writes, the copying fallback of the backup
 * and the move across file systems meet in WriteAtomicOrErr: a unique file beside the target is
 * created, filled, synced and renamed over it, and the folder is synced last. The lower steps
 * report through errno or error numbers, which the throwing entry points turn into exceptions, so
 * errno has to be read or saved before another call can change it. Lookups of a single file prefer
 * the exact name and scan the folder only when that is missing.
 */
#include "platform/Files.h"

#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Stream.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvo::platform {

const char* const FileInUseText = "Proces nemá přístup k souboru, neboť jej právě využívá jiný proces.";

std::string OsErrorText(int err) {
    return std::strerror(err);
}

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept {
    // A self-move is left alone, since Close would lose the very descriptor that is to be kept.
    if (this != &other) {
        Close();
        FFd = other.Release();
    }
    return *this;
}

int TFileHandle::Release() {
    const int fd = FFd;
    FFd = -1;
    return fd;
}

int TFileHandle::Close() {
    if (FFd < 0)
        return 0;
    // Release runs first, so the member is already -1 when close is called. The destructor then
    // cannot close the number again after a failure, when another thread may have been given it.
    const int rc = ::close(Release());
    return rc == 0 ? 0 : errno;
}

// Create wins over the share bits: 0xFF00 has share 0 and still gives Exclusive. Without it 0x0020
// gives Shared, while 0x0040 and the compatibility value 0 give None.
TShareLock ShareLockOfMode(uint32_t mode) {
    const uint32_t share = ShareBits(mode);
    if (IsCreateMode(mode) || share == fmShareExclusive || share == fmShareDenyRead)
        return TShareLock::Exclusive;
    if (share == fmShareDenyWrite)
        return TShareLock::Shared;
    return TShareLock::None;
}

TFileHandle TFileHandle::Duplicate() const {
    // The new descriptor gets close-on-exec in the same call, so a program started by another
    // thread meanwhile cannot inherit it. An empty handle gives an empty one.
    return TFileHandle(FFd < 0 ? -1 : ::fcntl(FFd, F_DUPFD_CLOEXEC, 0));
}

namespace {

// A read lock needs a readable descriptor and a write lock a writable one.
struct flock LockRecord(int fd, TShareLock lock) {
    const int access = fcntl(fd, F_GETFL) & O_ACCMODE;
    // Exclusive on a read-only descriptor weakens to a read lock, which still conflicts with write
    // locks; Shared on a write-only one strengthens to a write lock and so denies more than was
    // asked.
    if (lock == TShareLock::Exclusive && access == O_RDONLY)
        lock = TShareLock::Shared;
    else if (lock == TShareLock::Shared && access == O_WRONLY)
        lock = TShareLock::Exclusive;
    // Zeroed, the record starts at 0 with length 0, which means to the end however far the file
    // grows, and has l_pid 0, which the OFD lock calls require.
    struct flock fl {};
    fl.l_whence = SEEK_SET;
    fl.l_type = lock == TShareLock::Exclusive ? F_WRLCK : F_RDLCK;
    return fl;
}

} // namespace

bool TFileHandle::ApplyShareLock(TShareLock lock, bool writeAccess) const {
    if (lock == TShareLock::None) {
        // Where the probe cannot run (no lock support), no holder is known to deny the access.
        struct flock fl {};
        fl.l_whence = SEEK_SET;
        fl.l_type = writeAccess ? F_WRLCK : F_RDLCK;
        // The query takes no lock: it sets the type to F_UNLCK when such a lock could be placed.
        // The answer holds for that moment only, as another holder may lock right after.
        return fcntl(FFd, F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK;
    }
    struct flock fl = LockRecord(FFd, lock);
    // Does not wait: a conflicting lock of another open file makes it fail at once. A file system
    // without lock support also gives false here, unlike in the probe above.
    return fcntl(FFd, F_OFD_SETLK, &fl) == 0;
}

bool TFileHandle::WaitForLock(TShareLock lock) const {
    // None becomes Shared before LockRecord sees it, so that a write-only descriptor still gets
    // the change to a write lock.
    struct flock fl = LockRecord(FFd, lock == TShareLock::None ? TShareLock::Shared : lock);
    for (;;) {
        if (fcntl(FFd, F_OFD_SETLKW, &fl) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

bool SyncFile(int fd) {
    int r;
    do
        r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

void StartWriteOut(int fd, int64_t offset, int64_t length) {
#ifdef __linux__
    ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd, (void)offset, (void)length;
#endif
}

bool WriteAll(int fd, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            // A zero return sets no errno. CopyAll returns errno as its result, so a leftover 0
            // would pass for success.
            if (w == 0)
                errno = EIO;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

namespace {

[[noreturn]] void RaiseOpenError(bool create, const std::string& fileName, const std::string& reason) {
    if (create)
        throw EFCreateError(Format("Cannot create file \"%s\". %s", {fileName, reason}));
    throw EFOpenError(Format("Cannot open file \"%s\". %s", {fileName, reason}));
}

// Six letters or digits that no other name made at the same time is likely to have.
std::string UniquePart() {
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char raw[6] = {};
    // Without six random bytes from the kernel, the process id and a counter make a seed, and
    // overlapping bytes of it are taken at shifts 0, 4 and so on to 20. A repeated name is caught
    // by the callers, which create exclusively and try again on EEXIST.
    if (getrandom(raw, sizeof raw, 0) != static_cast<ssize_t>(sizeof raw)) {
        static unsigned counter = 0;
        const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter;
        for (size_t i = 0; i < sizeof raw; ++i)
            raw[i] = static_cast<unsigned char>(seed >> (4 * i));
    }
    std::string part;
    // The minus one leaves out the closing null, so 62 characters count: byte 200 gives 200 % 62 =
    // 14, the letter O.
    for (unsigned char c : raw)
        part += Alphabet[c % (sizeof Alphabet - 1)];
    return part;
}

// The process's umask, read without changing it (a change would race with other threads).
mode_t CurrentUmask() {
    // The number in the line is octal: "Umask:" followed by a tab and 0022 gives 022, since stoul
    // skips the leading blank.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    // Fallback where the line is not found: the umask can only be read by setting one, so 022 is
    // in force until the next line puts the old value back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The folder of a file is synced so that a rename into it survives a crash. The rename has happened
// already, so a folder that cannot be synced is no failure of the write.
void SyncFolder(const std::string& folder) {
    TFileHandle dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid())
        ::fsync(dir.Fd());
}

// A failure of the copy in ReplaceFile, carried out of the content callback.
struct TCopyFailure {
    // Thrown only after a failed step, so not 0, which ReplaceFile would return as success.
    int Err;
};

// The atomic write with the writer's own failures as an error number; exceptions of the content pass
// on. The unique file is gone after every failure. A named content writes by the unique file's name
// through descriptors of its own, so the lock waits until it is done (it would deny them).
int WriteAtomicOrErr(const std::string& target, const TWriteContent& content, const TWriteNamedContent& named,
                     TFileRights rights, TFileHandle& result, const TAroundRename& aroundRename = {}) {
    // The unique file goes into the target's own folder because rename cannot cross file systems.
    const std::string folder = ExtractFilePath(target);
    struct stat old {};
    // Private ignores the old mode, so a target at 0644 is replaced by a file at 0600. With Usual
    // a target at 0640 stays at 0640, and a missing one leaves the mode from the creation, 0666
    // less the umask.
    const bool keepMode = rights == TFileRights::Usual && ::stat(target.c_str(), &old) == 0;
    std::string tmpName;
    int err = 0;
    TFileHandle tmp =
        CreateUniqueFile(folder, "~", ".tmp", tmpName, err, rights == TFileRights::Private ? 0600 : 0666);
    if (!tmp.Valid())
        return err;
    auto discard = [&] {
        tmp.Close();
        ::unlink(tmpName.c_str());
    };
    // Nobody else is meant to open it, and the caller may keep it from others after the rename.
    if (!named)
        tmp.ApplyShareLock(TShareLock::Exclusive, true);
    // The target's mode first, so that the content may set another.
    if (keepMode && ::fchmod(tmp.Fd(), old.st_mode & 07777) != 0) {
        // Saved before discard, whose close and unlink may overwrite errno.
        err = errno;
        discard();
        return err;
    }
    try {
        if (named)
            named(tmpName);
        else
            content(tmp);
    } catch (...) {
        discard();
        throw;
    }
    if (named)
        tmp.ApplyShareLock(TShareLock::Exclusive, true);
    // fsync works on the file, not on the descriptor, so it also covers what a named content wrote
    // through its own. It has to come before the rename, or a crash could leave the target's name
    // on a file whose data never reached the disk.
    if (err == 0 && ::fsync(tmp.Fd()) != 0)
        err = errno;
    if (err == 0) {
        // The rename is a callable so that aroundRename can run it between steps of its own. What
        // aroundRename returns decides what follows: anything but 0 discards the unique file, so
        // it has to hand back the result it got.
        const auto rename = [&] { return ::rename(tmpName.c_str(), target.c_str()) == 0 ? 0 : errno; };
        try {
            err = aroundRename ? aroundRename(rename) : rename();
        } catch (...) {
            discard();
            throw;
        }
    }
    if (err != 0) {
        discard();
        return err;
    }
    // The descriptor follows the file, not the name, so after the rename the caller's handle and
    // its lock are those of the target.
    result = std::move(tmp);
    SyncFolder(folder);
    return 0;
}

} // namespace

int CopyAll(int from, int to, bool& readFailed) {
    std::vector<char> buffer(65536);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        // Set again after each completed read, so it is already false when the write below fails.
        readFailed = n < 0;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        if (!WriteAll(to, buffer.data(), static_cast<size_t>(n)))
            return errno;
    }
}

TFileHandle OpenFileByMode(const std::string& fileName, uint32_t mode, uint32_t rights, uint32_t how) {
    const bool create = IsCreateMode(mode);
    const uint32_t access = AccessBits(mode);
    // Write-only modes open read-write where allowed, so that windows can be read back.
    int flags = O_CLOEXEC | (create ? O_RDWR | O_CREAT : access == fmOpenRead ? O_RDONLY : O_RDWR);
    if (how & ofNoFollow)
        flags |= O_NOFOLLOW;
    // ofCreateNew counts only together with a create mode, because O_EXCL has no defined meaning
    // here without O_CREAT.
    if (create && (how & ofCreateNew))
        flags |= O_EXCL;
    TFileHandle h(::open(fileName.c_str(), flags, static_cast<mode_t>(rights)));
    // A file that may be written but not read refuses O_RDWR with EACCES, so writing alone is
    // tried. O_NOFOLLOW is carried over, or the second try would follow a link that the first had
    // to refuse. Read-write mode gets no such try, since its caller needs to read.
    if (!h.Valid() && !create && access == fmOpenWrite && errno == EACCES)
        h = TFileHandle(::open(fileName.c_str(), O_CLOEXEC | O_WRONLY | (flags & O_NOFOLLOW)));
    if (!h.Valid())
        RaiseOpenError(create, fileName, OsErrorText(errno));
    // Opening a folder for reading succeeds, so it is refused here by hand, with the error that an
    // open for writing would give.
    struct stat st {};
    if (fstat(h.Fd(), &st) == 0 && S_ISDIR(st.st_mode))
        RaiseOpenError(create, fileName, OsErrorText(EISDIR));
    const bool writeAccess = create || access != fmOpenRead;
    // Every refusal of the lock is reported as a file in use, whatever errno says.
    if (!h.ApplyShareLock(ShareLockOfMode(mode), writeAccess))
        RaiseOpenError(create, fileName, FileInUseText);
    // Truncated only once the lock is ours, so that a file in use is never emptied.
    if (create && ::ftruncate(h.Fd(), 0) != 0)
        RaiseOpenError(create, fileName, OsErrorText(errno));
    return h;
}

std::string SafeFileNameComponent(std::string_view name) {
    constexpr size_t MaxBytes = 200;
    std::string r;
    bool changed = false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // The dot is bad only while r is empty, so ".." becomes "_." and "a.b" stays. Bytes from
        // 0x80 up pass, which keeps UTF-8 letters whole.
        const bool bad = c == '/' || c == '\\' || u < 0x20 || u == 0x7F || (r.empty() && c == '.');
        r += bad ? '_' : c;
        changed = changed || bad;
    }
    if (r.size() > MaxBytes) {
        // Cut before a UTF-8 sequence, never inside one.
        size_t cut = MaxBytes;
        // r[cut] is the first byte to go. While it is a continuation byte the cut moves back, so a
        // two-byte letter at 199 and 200 is dropped whole and 199 bytes stay.
        while (cut > 0 && (static_cast<unsigned char>(r[cut]) & 0xC0) == 0x80)
            --cut;
        r.resize(cut);
        changed = true;
    }
    if (r.empty()) {
        r = "_";
        changed = true;
    }
    if (!changed)
        return r;
    // Taken over the name as given, not over the cleaned r: "a/b" and "a\b" both become "a_b" and
    // are told apart only by their hashes.
    uint32_t hash = 2166136261u; // FNV-1a of the whole name
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // Underscore, eight digits and the closing null fill the ten bytes. The suffix is added after
    // the cut, so a changed name can reach 209 bytes.
    char suffix[10];
    std::snprintf(suffix, sizeof suffix, "_%08x", hash);
    return r + suffix;
}

TFileHandle CreateUniqueFile(const std::string& folder, std::string_view prefix, std::string_view suffix,
                             std::string& fileName, int& err, uint32_t rights) {
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    base.append(prefix);
    fileName.clear();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = base + UniquePart();
        name.append(suffix);
        TFileHandle h(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                             static_cast<mode_t>(rights)));
        if (h.Valid()) {
            err = 0;
            fileName = std::move(name);
            return h;
        }
        // Only a taken name is worth another try; a missing folder or a lacking right would fail
        // the same way again.
        if (errno != EEXIST)
            break;
    }
    // After a hundred taken names this is EEXIST. WriteAtomicOrErr returns err when the handle is
    // invalid, and a 0 there would read as success.
    err = errno;
    return {};
}

TFileHandle WriteFileAtomic(const std::string& fileName, const TWriteContent& content, TFileRights rights) {
    const std::string target = ExpandFileName(fileName);
    TFileHandle result;
    if (const int err = WriteAtomicOrErr(target, content, {}, rights, result); err != 0)
        throw EFCreateError(Format("Cannot create file \"%s\". %s", {target, OsErrorText(err)}));
    return result;
}

TFileHandle WriteFileAtomicByName(const std::string& fileName, const TWriteNamedContent& content,
                                  TFileRights rights, const TAroundRename& aroundRename) {
    const std::string target = ExpandFileName(fileName);
    TFileHandle result;
    // The empty content and the set named one choose the by-name path. Just one of the two is
    // given, and it must be callable, as calling an empty std::function throws.
    if (const int err = WriteAtomicOrErr(target, {}, content, rights, result, aroundRename); err != 0)
        throw EFCreateError(Format("Cannot create file \"%s\". %s", {target, OsErrorText(err)}));
    return result;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    const std::filesystem::path pa = std::filesystem::weakly_canonical(ExpandFileName(a), ea),
                                pb = std::filesystem::weakly_canonical(ExpandFileName(b), eb);
    // Equal paths are enough even when neither file exists, since weakly_canonical accepts a
    // missing tail. An error there only leaves the question to the stat test below.
    if (!ea && !eb && pa == pb)
        return true;
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void KeepBackupOf(const std::string& fileName, const std::string& backup) {
    const std::string target = ExpandFileName(backup);
    // A link under a unique name first, renamed over the old backup: the old one stays until the new
    // one is complete.
    const std::string base = ExtractFilePath(target) + "~";
    int err = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = base + UniquePart() + ".tmp";
        // A link shares the data instead of copying it: a later write into fileName in place would
        // change the backup too, while replacing fileName by a rename leaves the backup alone.
        if (::link(fileName.c_str(), name.c_str()) == 0) {
            if (::rename(name.c_str(), target.c_str()) == 0) {
                SyncFolder(ExtractFilePath(target));
                return;
            }
            err = errno;
            ::unlink(name.c_str());
            throw EFCreateError(Format("Cannot create file \"%s\". %s", {target, OsErrorText(err)}));
        }
        if (errno != EEXIST)
            break;
    }
    err = errno;
    // These errors can mean that a link is impossible here (no support, another file system, too
    // many links) though a copy may work. Any other error is final, including EEXIST after the
    // last attempt.
    if (err != EPERM && err != EXDEV && err != ENOTSUP && err != EMLINK)
        throw EFCreateError(Format("Cannot create file \"%s\". %s", {target, OsErrorText(err)}));
    TFileHandle in(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.Valid())
        throw EFCreateError(Format("Cannot create file \"%s\". %s", {target, OsErrorText(errno)}));
    // The returned handle is dropped at once, which closes and unlocks the backup. An exception
    // from the copying passes through WriteAtomicOrErr, which removes the unique file first.
    WriteFileAtomic(target, [&](const TFileHandle& out) {
        bool readFailed = false;
        if (const int e = CopyAll(in.Fd(), out.Fd(), readFailed); e != 0)
            throw EFCreateError(Format("Cannot create file \"%s\". %s", {target, OsErrorText(e)}));
    });
}

TFileHandle WriteFileAtomic(const std::string& fileName, std::string_view bytes, TFileRights rights) {
    return WriteFileAtomic(
        fileName,
        [&](const TFileHandle& f) {
            if (!WriteAll(f.Fd(), bytes.data(), bytes.size()))
                throw EWriteError(Format("Cannot create file \"%s\". %s", {fileName, OsErrorText(errno)}));
        },
        rights);
}

int ReplaceFile(const std::string& source, const std::string& target) {
    struct stat st {};
    // Read before the rename, which takes the old target and its mode away. A target at 0600 gives
    // 0600; a missing one under umask 022 gives 0666 & ~022 = 0644.
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? st.st_mode & 07777 : 0666 & ~CurrentUmask();
    ::chmod(source.c_str(), mode);
    {
        // The data has to be on the disk before the name moves. A source that cannot be opened or
        // synced ends the move here, with the target untouched.
        TFileHandle h(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
        if (!h.Valid() || ::fsync(h.Fd()) != 0)
            return errno;
    }
    if (::rename(source.c_str(), target.c_str()) == 0) {
        SyncFolder(ExtractFilePath(ExpandFileName(target)));
        return 0;
    }
    if (errno != EXDEV)
        return errno;

    // Across file systems: a copy written atomically beside the target.
    TFileHandle in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.Valid())
        return errno;
    auto copy = [&](const TFileHandle& out) {
        bool readFailed = false;
        if (const int err = CopyAll(in.Fd(), out.Fd(), readFailed); err != 0)
            throw TCopyFailure{err};
        // The copy starts as Private, so it is 0600 while it fills and gets its final mode only
        // once it is complete.
        if (::fchmod(out.Fd(), mode) != 0)
            throw TCopyFailure{errno};
    };
    TFileHandle written;
    try {
        if (const int err = WriteAtomicOrErr(ExpandFileName(target), copy, {}, TFileRights::Private, written);
            err != 0)
            return err;
    } catch (const TCopyFailure& f) {
        return f.Err;
    }
    ::unlink(source.c_str());
    return 0;
}

TReadFail ReadFileInto(const std::string& fileName, std::string& bytes, int& err, size_t limit) {
    bytes.clear();
    err = 0;
    TFileHandle fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        err = errno;
        return TReadFail::Open;
    }
    struct stat st {};
    if (::fstat(fd.Fd(), &st) != 0) {
        err = errno;
        return TReadFail::Open;
    }
    if (!S_ISREG(st.st_mode)) {
        // ReadWholeFile chooses its text by this number: EISDIR for a folder, ENODEV for a device,
        // pipe or socket.
        err = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
        return TReadFail::NotAFile;
    }
    // Read to the end rather than to the size seen: some files (those of /proc) tell no size.
    bytes.resize(std::min(std::max<size_t>(static_cast<size_t>(st.st_size), 4096), limit));
    size_t done = 0;
    // With limit 0 nothing is read and None is returned with empty bytes. A file longer than limit
    // is cut there, and the result does not tell.
    while (done < limit) {
        // A full buffer must grow before the next read, because a read into no room returns 0 and
        // would pass for the end. A file of 10000 bytes fills its buffer, which grows to 20000;
        // the next read gives 0 and the size goes back to 10000.
        if (done == bytes.size())
            bytes.resize(std::min(bytes.size() * 2, limit));
        const ssize_t n = ::read(fd.Fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno;
            bytes.clear();
            return TReadFail::Read;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return TReadFail::None;
}

std::string ReadWholeFile(const std::string& fileName, size_t limit) {
    std::string bytes;
    int err = 0;
    switch (ReadFileInto(fileName, bytes, err, limit)) {
    case TReadFail::None:
        return bytes;
    case TReadFail::Open:
        throw EFOpenError(Format("Soubor nelze otevřít %s", {fileName}));
    case TReadFail::NotAFile:
        throw EFOpenError(Format(err == EISDIR ? "Soubor nelze otevřít %s: je to složka"
                                               : "Soubor nelze otevřít %s: není to soubor",
                                 {fileName}));
    case TReadFail::Read:
        break;
    }
    throw EReadError(Format("Soubor nelze přečíst %s", {fileName}));
}

namespace {

// The entries of the folder (with a trailing delimiter, "" the current one) whose names equal wanted
// without regard to case, folders or files as asked, in name order.
std::vector<std::string> EntriesNoCase(const std::string& folder, const std::string& wanted, bool folders) {
    std::vector<std::string> found;
    if (wanted.empty())
        return found;
    // A folder that cannot be opened gives the same empty list as one without a match.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return found;
    while (const dirent* e = ::readdir(dir))
        if (SameTextUtf8(e->d_name, wanted) &&
            (folders ? DirectoryExists(folder + e->d_name) : FileExists(folder + e->d_name)))
            found.push_back(folder + e->d_name);
    ::closedir(dir);
    // readdir promises no order, and callers take the first entry. Sorting by bytes makes that
    // choice steady: "A.txt" comes before "a.txt".
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

std::vector<std::string> FindFilesNoCase(const std::string& fileName) {
    return EntriesNoCase(ExtractFilePath(fileName), ExtractFileName(fileName), false);
}

std::string FindFileNoCase(const std::string& fileName) {
    // The exact name wins even when another spelling would sort before it.
    if (FileExists(fileName))
        return fileName;
    const std::vector<std::string> found = FindFilesNoCase(fileName);
    return found.empty() ? std::string() : found.front();
}

std::string FindStoredFile(const std::string& stored, const std::string& folder) {
    std::string name = stored;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty())
        return {};
    // "Data\a.txt" with the folder "/srv/p" becomes "/srv/p/Data/a.txt". Only the last part is
    // then matched without regard to case; the folders have to be spelled as on disk, unlike in
    // FindPathNoCase.
    if (name.front() != '/')
        name = IncludeTrailingPathDelimiter(folder.empty() ? std::string(".") : folder) + name;
    return FindFileNoCase(name);
}

std::string FindPathNoCase(const std::string& folder, const std::string& relative) {
    std::string rest = relative;
    std::replace(rest.begin(), rest.end(), '\\', '/');
    std::string at = !rest.empty() && rest.front() == '/'
                         ? std::string("/")
                         : IncludeTrailingPathDelimiter(folder.empty() ? std::string(".") : folder);
    // Each round moves one part from rest to at: "Data/Maps/a.txt" shrinks to "Maps/a.txt" and
    // then to "a.txt", while at grows by the folder as it is spelled on disk and keeps its closing
    // slash, which EntriesNoCase needs. Empty parts come from a leading or doubled slash and are
    // skipped.
    for (size_t slash; (slash = rest.find('/')) != std::string::npos; rest.erase(0, slash + 1)) {
        const std::string part = rest.substr(0, slash);
        if (part.empty())
            continue;
        if (DirectoryExists(at + part)) {
            at += part + "/";
            continue;
        }
        const std::vector<std::string> found = EntriesNoCase(at, part, true);
        if (found.empty())
            return {};
        // The first match is followed with no return to the others: where "DATA" and "Data" both
        // match "data", only "DATA" is searched.
        at = found.front() + "/";
    }
    return FindFileNoCase(at + rest);
}

std::string SideFileName(const std::string& base, std::string_view ext) {
    const std::string existing = FindFileNoCase(ChangeFileExt(base, ext));
    if (!existing.empty())
        return existing;
    const std::string own = ExtractFileExt(base);
    // The casts matter: a byte above 0x7F may be a negative char, for which the character
    // functions are undefined.
    const bool hasLetter =
        std::any_of(own.begin(), own.end(), [](char c) { return std::isalpha(uint8_t(c)); });
    // With ext ".idx", "plan.dbf" gives "plan.idx", while "plan.Dbf" gives "plan.IDX". An
    // extension without letters, such as ".001", or none at all gives upper case too.
    const bool lower =
        hasLetter && std::none_of(own.begin(), own.end(), [](char c) { return std::isupper(uint8_t(c)); });
    std::string e(ext);
    for (char& c : e)
        c = static_cast<char>(lower ? std::tolower(uint8_t(c)) : std::toupper(uint8_t(c)));
    return ChangeFileExt(base, e);
}

} // namespace tarvo::platform
