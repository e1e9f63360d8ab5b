/*
 * Splits and joins file names as plain text, and asks the file system about files and folders or
 * creates them. The text functions share one search for where the name part starts and do not
 * touch the disk, apart from ExpandFileName, which reads the current folder. The folder functions
 * build on them: ForceDirectories climbs through parents, and the cache folder is derived from the
 * XDG value or else the home folder. Failures come back as false or an empty string, except in
 * MakePrivateTempDir, which throws.
 */
#include "platform/Path.h"

#include "platform/Exception.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

namespace tarvo::platform {

namespace {
// Index just after the last delimiter: 3 for "/a/b.txt", 0 without a delimiter, and the full
// length for "a/", whose name part is then empty.
size_t NameStart(std::string_view f) {
    size_t p = f.rfind(PathDelim);
    return p == std::string_view::npos ? 0 : p + 1;
}
} // namespace

std::string ExtractFilePath(std::string_view fileName) {
    return std::string(fileName.substr(0, NameStart(fileName)));
}

std::string ExtractFileDir(std::string_view fileName) {
    size_t start = NameStart(fileName);
    if (start == 0)
        return {};
    // A start of 1 means the root is the folder, so "/a" gives "/"; "/usr/lib" has start 5 and
    // gives "/usr".
    return std::string(fileName.substr(0, start == 1 ? 1 : start - 1));
}

std::string ExtractFileName(std::string_view fileName) {
    return std::string(fileName.substr(NameStart(fileName)));
}

std::string ExtractFileExt(std::string_view fileName) {
    // Searching the name part alone keeps a dot in a folder name from counting. A name such as
    // ".profile" is all extension.
    std::string_view name = fileName.substr(NameStart(fileName));
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string ChangeFileExt(std::string_view fileName, std::string_view ext) {
    size_t start = NameStart(fileName);
    size_t dot = fileName.substr(start).rfind('.');
    // dot counts from start: for "a.d/f.txt" start is 4 and dot 1, so the stem is "a.d/f". ext
    // must bring its own dot; an empty one strips the extension.
    std::string_view stem = dot == std::string_view::npos ? fileName : fileName.substr(0, start + dot);
    return std::string(stem) + std::string(ext);
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string r(path);
    // An empty path becomes "/", the root, so callers that mean the current folder must check
    // first.
    if (r.empty() || r.back() != PathDelim)
        r += PathDelim;
    return r;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
    std::string r(path);
    // Stops at one character, so "/" and "//" both give "/".
    while (r.size() > 1 && r.back() == PathDelim)
        r.pop_back();
    return r;
}

std::string ExpandFileName(std::string_view fileName) {
    if (fileName.empty() || fileName.front() == PathDelim)
        return std::string(fileName);
    char buf[4096];
    if (!::getcwd(buf, sizeof buf))
        return std::string(fileName);
    // The names are only joined: "." and ".." parts stay as they are.
    return IncludeTrailingPathDelimiter(buf) + std::string(fileName);
}

bool FileExists(const std::string& fileName) {
    struct stat st {};
    return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& dirName) {
    struct stat st {};
    return !dirName.empty() && ::stat(dirName.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string& dirName, unsigned mode) {
    std::string dir = ExcludeTrailingPathDelimiter(dirName);
    if (dir.empty())
        return false;
    if (DirectoryExists(dir))
        return true;
    std::string parent = ExtractFileDir(dir);
    // The recursion ends at an existing folder, at a relative name without a parent, or at the
    // root, which is its own parent.
    if (!parent.empty() && parent != dir && !ForceDirectories(parent, mode))
        return false;
    // Another process may create the folder between the check and mkdir; that counts as success,
    // but a plain file of that name does not.
    return ::mkdir(dir.c_str(), mode) == 0 || (errno == EEXIST && DirectoryExists(dir));
}

namespace {

bool MakePrivate(const std::string& dir) {
    struct stat st {};
    // lstat does not follow a symbolic link, so a link under this name is refused even when it
    // leads to a folder of the user.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // A folder left from earlier may have other permissions, so they are set to 0700 here.
    return (st.st_mode & 0777) == 0700 || ::chmod(dir.c_str(), 0700) == 0;
}

} // namespace

std::string MakePrivateTempDir(std::string root) {
    if (root.empty()) {
        const char* t = std::getenv("TMPDIR");
        root = t && *t && DirectoryExists(t) ? t : "/tmp";
    }
    root = IncludeTrailingPathDelimiter(root);
    std::string dir = root + "tarvo-" + std::to_string(::geteuid());
    // EEXIST is accepted because MakePrivate then checks the type and owner of what is there.
    if ((::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) && MakePrivate(dir))
        return dir + "/";
    // The fixed name belongs to someone else: a fresh unique folder instead.
    std::string unique = root + "tarvo-XXXXXX";
    // mkdtemp replaces the X's in place, so unique holds the real name afterwards.
    if (::mkdtemp(unique.data()))
        return unique + "/";
    throw Exception("Cannot create " + dir);
}

std::string HomeFolder(const std::string& home) {
    if (!home.empty() && home.front() == '/')
        return ExcludeTrailingPathDelimiter(home);
    const passwd* pw = ::getpwuid(::getuid());
    const std::string account = pw && pw->pw_dir ? pw->pw_dir : "";
    return !account.empty() && account.front() == '/' ? ExcludeTrailingPathDelimiter(account) : std::string();
}

std::string XdgBaseFolder(const std::string& value, const std::string& home, const std::string& sub) {
    if (!value.empty() && value.front() == '/')
        return ExcludeTrailingPathDelimiter(value);
    const std::string h = HomeFolder(home);
    return h.empty() ? h : h + "/" + sub;
}

std::string UserCacheDir(const std::string& xdgCacheHome, const std::string& home) {
    const std::string base = XdgBaseFolder(xdgCacheHome, home, ".cache");
    return base.empty() ? base : base + "/tarvo";
}

std::string UserCacheDir() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // getenv gives null for an unset variable, which a std::string cannot be built from; unset is
    // treated like empty.
    return UserCacheDir(cache ? cache : "", home ? home : "");
}

bool IsPrivateDir(const std::string& dir) {
    struct stat st {};
    // Any group or other bit fails the test: 0700 passes, 0750 leaves 050 and does not.
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

} // namespace tarvo::platform
