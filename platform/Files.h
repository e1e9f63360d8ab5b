// The one place of the file mechanics: the owning descriptor with its advisory OFD locks, opening by the
// class library's mode word (access, share and create bits), exclusively created unique files, whole
// files written atomically, and the case-insensitive lookup of files and their side files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {

// Mode word: the low two bits are the access, 0xF0 the sharing, 0xFF00 creates.
constexpr uint32_t fmOpenRead = 0x0000;
constexpr uint32_t fmOpenWrite = 0x0001;
constexpr uint32_t fmOpenReadWrite = 0x0002;
constexpr uint32_t fmShareCompat = 0x0000;
constexpr uint32_t fmShareExclusive = 0x0010;
constexpr uint32_t fmShareDenyWrite = 0x0020;
constexpr uint32_t fmShareDenyRead = 0x0030;
constexpr uint32_t fmShareDenyNone = 0x0040;
constexpr uint32_t fmCreate = 0xFF00;

inline bool IsCreateMode(uint32_t mode) {
    return (mode & fmCreate) == fmCreate;
}
inline uint32_t AccessBits(uint32_t mode) {
    return mode & 3;
}
inline uint32_t ShareBits(uint32_t mode) {
    return mode & 0xF0;
}

// The text of an operating-system error number.
std::string OsErrorText(int err);
// Our text for a file that another holder has locked (the same error as a file in use).
extern const char* const FileInUseText;

enum class TShareLock : uint8_t { None, Shared, Exclusive };

// The lock that stands for the share bits: exclusive for create, exclusive and deny-read modes,
// shared for deny-write; a read-only descriptor can only hold a shared lock.
TShareLock ShareLockOfMode(uint32_t mode);

// Owns one descriptor; closes it when destroyed. Its locks are OFD locks of the whole file: they belong
// to the open file (shared by duplicates of the descriptor), conflict with every other open of the file,
// in this process too, and go with the last descriptor of it.
class TFileHandle {
public:
    TFileHandle() = default;
    explicit TFileHandle(int fd) : FFd(fd) {}
    TFileHandle(TFileHandle&& other) noexcept : FFd(other.Release()) {}
    TFileHandle& operator=(TFileHandle&& other) noexcept;
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    ~TFileHandle() { Close(); }

    int Fd() const { return FFd; }
    bool Valid() const { return FFd >= 0; }
    int Release();
    // Returns the error number of a failing close, 0 otherwise.
    int Close();
    // A second descriptor of the same open file (and so of its locks); invalid when the system refuses.
    TFileHandle Duplicate() const;

    // Takes the lock (converting one held already); without one, only checks that no holder's lock
    // denies the access wanted (a writer is denied by any lock, a reader by an exclusive one). Returns
    // false on a conflict.
    bool ApplyShareLock(TShareLock lock, bool writeAccess) const;
    // Waits until the lock is had; false when the system refuses it.
    bool WaitForLock(TShareLock lock) const;

private:
    int FFd = -1;
};

// Forces what was written to the descriptor's file onto the disk; false on failure (errno tells).
bool SyncFile(int fd);
// Starts writing the range's written bytes out to the disk without waiting for it, so that a later
// SyncFile waits only for what is left; a hint, whose failure changes nothing.
void StartWriteOut(int fd, int64_t offset, int64_t length);
// Writes all n bytes, retrying interrupted and short writes; false on failure (errno tells).
bool WriteAll(int fd, const void* data, size_t n);
// Copies everything from the position of one descriptor to the other; 0, or the error number with
// readFailed telling whether reading failed (else writing did).
int CopyAll(int from, int to, bool& readFailed);

// How an open treats a name that outside data chose: NoFollow refuses a symbolic link in place of the
// file (the open fails, the link is not followed); CreateNew creates only a file that does not exist yet.
enum TOpenFlags : uint32_t { ofNone = 0, ofNoFollow = 1, ofCreateNew = 2 };

// Opens or creates (mode 0xFF00, with Rights) and applies the share mode. Raises EFCreateError
// "Cannot create file "%s". %s" or EFOpenError "Cannot open file "%s". %s".
TFileHandle OpenFileByMode(const std::string& fileName, uint32_t mode, uint32_t rights = 0666,
                           uint32_t flags = ofNone);

// A name from outside data (a server's layer name, a feature name, a record key) made into one safe
// component of a file name: separators and control characters replaced, no leading dot (so neither "."
// nor ".." nor a hidden file), at most 200 bytes; the other characters, dots too, stay. When anything was
// changed, "_" and eight hexadecimal digits of a hash of the whole name follow, so that names that differ
// stay apart. Never empty.
std::string SafeFileNameComponent(std::string_view name);

// Creates Folder/Prefix + unique part + Suffix exclusively with Rights (less the umask; 0600 keeps work
// files private). Returns an invalid handle and sets err when it cannot.
TFileHandle CreateUniqueFile(const std::string& folder, std::string_view prefix, std::string_view suffix,
                             std::string& fileName, int& err, uint32_t rights = 0600);

// How a whole file is written: with the usual mode (an existing target's mode, a new one 0666 less the
// umask), or private (0600 always: secrets and personal data).
enum class TFileRights : uint8_t { Usual, Private };

// Writes a whole file atomically: Content writes into a unique file beside the target (created
// exclusively and locked exclusively), which is given the mode, synced, renamed over the target, and the
// folder synced. On any failure the target is as it was and the unique file is gone: an exception of
// Content passes on, failures of the writer raise EFCreateError "Cannot create file "%s". %s".
// Returns the new file still open and locked, for a caller that must keep it from others.
using TWriteContent = std::function<void(const TFileHandle& file)>;
TFileHandle WriteFileAtomic(const std::string& fileName, const TWriteContent& content,
                            TFileRights rights = TFileRights::Usual);
TFileHandle WriteFileAtomic(const std::string& fileName, std::string_view bytes,
                            TFileRights rights = TFileRights::Usual);

// The atomic write for a writer that opens the file itself by name (a database engine): Content gets
// the unique file's name and must have closed it when it returns; the lock is taken only then. Failures
// and the result as with WriteFileAtomic. AroundRename, when given, runs the rename it is handed (which
// returns 0 or the error number) and returns its result, holding what the older target needs held
// meanwhile; an exception of it passes on and leaves the target as it was.
using TWriteNamedContent = std::function<void(const std::string& uniqueName)>;
using TAroundRename = std::function<int(const std::function<int()>& rename)>;
TFileHandle WriteFileAtomicByName(const std::string& fileName, const TWriteNamedContent& content,
                                  TFileRights rights = TFileRights::Usual,
                                  const TAroundRename& aroundRename = {});

// How a whole-file read failed: the file could not be opened, is a folder or another thing that is not a
// file, or a read failed.
enum class TReadFail : uint8_t { None, Open, NotAFile, Read };
// Reads a regular file from its start to its end (at most Limit bytes) into Bytes; Err is the system's
// error number of a failure.
TReadFail ReadFileInto(const std::string& fileName, std::string& bytes, int& err, size_t limit = SIZE_MAX);
// The whole file, or its first limit bytes. Raises EFOpenError "Soubor nelze otevřít %s" (with ": je to
// složka" for a folder, ": není to soubor" for any other thing) or EReadError "Soubor nelze přečíst %s".
std::string ReadWholeFile(const std::string& fileName, size_t limit = SIZE_MAX);

// Makes Backup a second name of FileName's present content, replacing an old backup in one step; where
// the file system has no links, a copy written atomically. Raises EFCreateError "Cannot create file
// "%s". %s" (of Backup) when neither can be made; an old backup then stays.
void KeepBackupOf(const std::string& fileName, const std::string& backup);
// Whether the two names lead to one file: the same absolute path with "." and ".." and links of the
// existing folders resolved, or, where both exist, the same device and inode (links to the file, a
// file system without letter case).
bool SameFile(const std::string& a, const std::string& b);

// Moves Source (a file made elsewhere, perhaps on another file system) over Target atomically. An
// existing target keeps its mode, a new one gets the usual mode. Source is gone afterwards. Returns 0 or
// the error number; on failure the target is as it was.
int ReplaceFile(const std::string& source, const std::string& target);

// The existing files of the folder whose names equal that of FileName without regard to case (letters of
// the Czech and Latin alphabets), in name order; folders are not files.
std::vector<std::string> FindFilesNoCase(const std::string& fileName);
// FileName itself when it exists, else the first file of its folder that matches it in another case;
// "" when there is none.
std::string FindFileNoCase(const std::string& fileName);
// A file named inside a stored file (a list of files, a menu file), which may have been written on
// Windows: either separator; a relative name counts from folder (the folder of the stored file); a
// file missing under that name is found in another case (FindFileNoCase). "" when there is none.
std::string FindStoredFile(const std::string& stored, const std::string& folder);
// Relative (either separator) below Folder, or an absolute path, each folder on the way and the file
// found in another case where the exact name is missing, as on Windows; "" when there is none.
std::string FindPathNoCase(const std::string& folder, const std::string& relative);
// The side file of Base with the extension Ext ("." included): an existing one in any case; else a new
// name whose extension follows the case of Base's own (lower case only after an all-lower-case one).
std::string SideFileName(const std::string& base, std::string_view ext);

} // namespace tarvo::platform
