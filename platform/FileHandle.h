// Files over POSIX descriptors: opening by the class library's mode word (access, share and create
// bits), share modes as advisory OFD locks, exclusively created unique files and the atomic
// replacement of a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// Owns one descriptor; closes it when destroyed.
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

private:
    int FFd = -1;
};

enum class TShareLock : uint8_t { None, Shared, Exclusive };

// The lock that stands for the share bits: exclusive for create, exclusive and deny-read modes,
// shared for deny-write; a read-only descriptor can only hold a shared lock.
TShareLock ShareLockOfMode(uint32_t mode);
// Takes the lock; without one, only checks that no holder's lock denies the access wanted (a writer
// is denied by any lock, a reader by an exclusive one). Returns false on a conflict.
bool ApplyShareLock(int fd, TShareLock lock, bool writeAccess);

// Opens or creates (mode 0xFF00, with Rights) and applies the share mode. Raises EFCreateError
// "Cannot create file "%s". %s" or EFOpenError "Cannot open file "%s". %s".
TFileHandle OpenFileByMode(const std::string& fileName, uint32_t mode, uint32_t rights = 0666);

// Creates Folder/Prefix + unique part + Suffix exclusively (mode 0600). Returns an invalid handle and
// sets err when it cannot.
TFileHandle CreateUniqueFile(const std::string& folder, std::string_view prefix, std::string_view suffix,
                             std::string& fileName, int& err);

// Replaces Target by Source atomically: a rename, or across file systems a copy into a unique file
// beside the target that is synced and renamed over it. Source is gone afterwards. The target keeps
// its permission bits. Returns 0 or the error number; on failure the target is as it was.
int ReplaceFile(const std::string& source, const std::string& target);

} // namespace tarvo::platform
