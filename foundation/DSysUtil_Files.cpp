/*
 * Works out where the program keeps its settings, data and temporary files, and offers the path,
 * search, copy, move and file-name helpers built on those places. InitFolders must run first: it
 * resets the shared context, binds a folder provider and fills in the folders that later calls
 * read from FilesCtx. A folder that cannot be found stays an empty string, and the functions that
 * build on it pass the empty string on or try the next place. Template and catalogue lookups go
 * through SearchDirs, which puts the program folder before the installation folders. IniFileName
 * combines most of these parts and caches its answer in the same context.
 */
#include "foundation/DSysUtil_Files.h"

#include "foundation/DSysUtil_Startup.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Stream.h" // EFCreateError
#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace tarvo {

using platform::DirectoryExists;
using platform::ExtractFileExt;
using platform::ExtractFileName;
using platform::ExtractFilePath;
using platform::FileExists;
using platform::ForceDirectories;
using platform::IncludeTrailingPathDelimiter;

namespace {

// Drops a relative path, so that callers go on to their next choice: "docs" gives "", while
// "/srv/docs" comes back unchanged.
std::string AbsoluteOrEmpty(std::string v) {
    return !v.empty() && v.front() == '/' ? v : std::string();
}

// The folder named by an environment variable, with a trailing delimiter, when it exists.
std::string EnvDir(const char* name) {
    // The variable is read through the provider, not directly from the process environment, so a
    // provider bound by tests also decides LOCUS and LOCWS.
    std::string v = FolderProvider().EnvVar(name);
    return !v.empty() && DirectoryExists(v) ? IncludeTrailingPathDelimiter(v) : std::string();
}

// A folder under the configuration folder, its missing parts created with mode 0700.
std::string PrivateConfigDir(const std::string& sub) {
    std::string cfg = FolderProvider().ConfigDir();
    if (cfg.empty())
        return {};
    // sub may have several levels, such as "orvan/appdata". An empty result means that the
    // configuration folder is unknown or the subfolder could not be made, so callers test it
    // before appending a name.
    std::string dir = IncludeTrailingPathDelimiter(cfg) + sub;
    return ForceDirectories(dir, 0700) ? IncludeTrailingPathDelimiter(dir) : std::string();
}

// Judges by the type number that statfs reports. A folder that cannot be queried counts as not
// local, as does a name starting with two backslashes (a network share), while any file system not
// listed counts as local.
bool IsLocalFolder(const std::string& dir) {
    if (dir.starts_with("\\\\"))
        return false;
    struct statfs fs {};
    if (::statfs(dir.c_str(), &fs) != 0)
        return false;
    // The cast lets numbers with the top bit set, such as 0xFF534D42, match also where f_type is a
    // signed 32-bit field.
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x65735546: // FUSE
    case 0x564C:     // NCP
    case 0x5346414F: // AFS
    case 0x73757245: // Coda
        return false;
    default:
        return true;
    }
}

// Both folders must end with a delimiter, because the file names are appended directly. With base
// "tarvo" the first three names are tarvo.ini, tarvo.prs and tarvo.rst.
void CopySettingsSeed(const std::string& from, const std::string& to, const std::string& base) {
    for (const std::string& name : {base + ".ini", base + ".prs", base + ".rst", std::string("Default.krl"),
                                    std::string("Tisk_0.bin")}) {
        // A file already in the target folder is left alone, so seeding does not overwrite
        // settings the user has there. Each file is handled by itself: one that is missing or
        // fails does not stop the others.
        if (!FileExists(from + name) || FileExists(to + name))
            continue;
        try {
            CopyFileToDir(from + name, to + name);
        } catch (const platform::Exception&) {
            // A seed that cannot be copied leaves the default settings.
        }
    }
}

// The program folder is the first element even when it is unknown and therefore empty;
// FindLyxFeatFile relies on that element being there.
std::vector<std::string> SearchDirs() {
    std::vector<std::string> dirs{AppDirNoDelim()};
    std::string cur;
    bool quoted = false;
    // The added ';' closes the last name. Quotes are dropped but protect a ';' between them, and
    // empty pieces, like the one before a leading ';', are skipped: ;/a;"/b c" gives the program
    // folder, /a and /b c.
    for (char c : FilesCtx().DefaultInstallDirs + ";") {
        if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted) {
            if (!cur.empty())
                dirs.push_back(cur);
            cur.clear();
        } else
            cur += c;
    }
    return dirs;
}

} // namespace

std::string FindInDirs(const std::vector<std::string>& dirs, const std::string& relative) {
    for (const std::string& dir : dirs) {
        // The first entry from SearchDirs is empty when the program folder is unknown.
        if (dir.empty())
            continue;
        std::string f = platform::FindPathNoCase(dir, relative);
        if (!f.empty())
            return f;
    }
    return {};
}

namespace {

// The list is built anew for each lookup, so a changed DefaultInstallDirs takes effect at the next
// call.
std::string FindInInstallDirs(const std::string& relative) {
    return FindInDirs(SearchDirs(), relative);
}

} // namespace

// getenv returns null for an unset variable, from which a std::string must not be built. Callers
// therefore cannot tell an unset variable from an empty one.
std::string TXdgFolderProvider::EnvVar(const std::string& name) const {
    const char* v = std::getenv(name.c_str());
    return v ? v : "";
}

namespace {
std::string HomeDir(const TFolderProvider& p) {
    return platform::HomeFolder(p.EnvVar("HOME"));
}
} // namespace

// Three sources are tried in order, and an unusable one leads to the next: the variable, the line
// in user-dirs.dirs, then the Documents folder under home. The last is returned without a check
// that it exists.
std::string TXdgFolderProvider::DocumentsDir() const {
    if (std::string v = AbsoluteOrEmpty(EnvVar("XDG_DOCUMENTS_DIR")); !v.empty())
        return v;
    // The search ends here without a home folder, because both the $HOME form of the file's lines
    // and the final fallback are built on it.
    std::string home = HomeDir(*this);
    if (home.empty())
        return {};
    std::string cfg = ConfigDir();
    // A missing file needs no test: the first getline fails and the loop does not run.
    std::ifstream dirs(cfg + "/user-dirs.dirs");
    for (std::string line; std::getline(dirs, line);) {
        std::string_view l = line;
        if (!l.starts_with("XDG_DOCUMENTS_DIR="))
            continue;
        // 18 is the length of "XDG_DOCUMENTS_DIR=" and 5 below that of "$HOME". With the home
        // folder /home/u, the value "$HOME/Dokumenty" loses its quotes and becomes
        // /home/u/Dokumenty.
        std::string v(l.substr(18));
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        if (v.starts_with("$HOME"))
            v = home + v.substr(5);
        // A relative value does not end the loop, so a later line for the same key can still be
        // used.
        if (!AbsoluteOrEmpty(v).empty())
            return platform::ExcludeTrailingPathDelimiter(v);
    }
    return home + "/Documents";
}

std::string TXdgFolderProvider::AppDataDir() const {
    return platform::XdgBaseFolder(EnvVar("XDG_DATA_HOME"), EnvVar("HOME"), ".local/share");
}

std::string TXdgFolderProvider::ConfigDir() const {
    return platform::XdgBaseFolder(EnvVar("XDG_CONFIG_HOME"), EnvVar("HOME"), ".config");
}

std::string TXdgFolderProvider::TempRoot() const {
    std::string v = AbsoluteOrEmpty(EnvVar("TMPDIR"));
    return v.empty() ? "/tmp" : v;
}

// The reference points into FilesCtx, so it must not be kept across InitFolders or ResetFolders,
// which replace the provider. The cast gives both branches of the conditional one common type.
const TFolderProvider& FolderProvider() {
    const TFilesContext& c = FilesCtx();
    return c.Provider ? *c.Provider : static_cast<const TFolderProvider&>(c.Fallback);
}

// The order matters: the reset would also drop a provider that was already bound, and EnvDir and
// the calls below it ask FolderProvider, so the provider must be stored before them.
void InitFolders(std::unique_ptr<TFolderProvider> provider) {
    ResetFolders();
    TFilesContext& c = FilesCtx();
    c.Provider = std::move(provider);
    c.LocusDir = EnvDir("LOCUS");
    c.LocwsDir = EnvDir("LOCWS");
    c.TempDir = platform::MakePrivateTempDir(FolderProvider().TempRoot());
    std::string docs = FolderProvider().DocumentsDir();
    // DataDir stays empty when the documents folder is unknown or OrvanCz cannot be made there.
    // DataSubDir then answers "" and IniFileName turns to the program folder.
    if (!docs.empty() && ForceDirectories(IncludeTrailingPathDelimiter(docs) + "OrvanCz"))
        c.DataDir = IncludeTrailingPathDelimiter(docs) + "OrvanCz/";
}

// DefaultInstallDirs also returns to its built-in list. As InitFolders calls this, a different
// list has to be set after InitFolders.
void ResetFolders() {
    FilesCtx().Reset();
}

std::string NelzeUlozit(const std::string& fileName) {
    return platform::Format("Soubor \"%s\"%s nelze uložit !", {fileName, "\r"});
}

// Computed from the start-up's program name on each call. Callers append names directly to the
// result, so they depend on its trailing delimiter, and several test it for empty first.
std::string AppDir() {
    return ExtractFilePath(StartupCtx().ProgramFileName);
}

std::string DirSqlVfk() {
    return AppDir() + "SqlVfk/";
}

std::string AppDirNoDelim() {
    std::string d = AppDir();
    return d.empty() ? d : platform::ExcludeTrailingPathDelimiter(d);
}

std::string AppNameUpper() {
    return platform::UpperCaseUtf8(
        platform::ChangeFileExt(ExtractFileName(StartupCtx().ProgramFileName), ""));
}

std::string AddPathDelim(std::string_view path) {
    return path.empty() ? std::string() : IncludeTrailingPathDelimiter(path);
}

// The macro is matched in exact case and only at the start. The rest keeps its own leading
// separator, hence the program folder without a delimiter: with /opt/tarvo, "$(APP)\ZXL\a.zxl"
// becomes "/opt/tarvo/ZXL/a.zxl".
bool ExpandAppMacro(std::string& path) {
    if (!path.starts_with("$(APP)"))
        return false;
    path = AppDirNoDelim() + ReplaceCharA(path.substr(6), '\\', '/');
    return true;
}

// Example: base /a/b/c and target /a/d share one part, so two steps up and one name give
// "..\..\d\". Names are compared in exact case.
std::string RelativeFolderStored(const std::string& base, const std::string& target) {
    namespace fs = std::filesystem;
    const auto parts = [](const std::string& p) {
        std::vector<std::string> v;
        // lexically_normal resolves "." and ".." from the text alone, without following links on
        // disk. A trailing '/' yields an empty last part; dropping it makes /a/b/ and /a/b equal.
        for (const fs::path& part : fs::path(p).lexically_normal())
            if (!part.empty() && part != "/")
                v.push_back(part.string());
        return v;
    };
    const std::vector<std::string> b = parts(base), d = parts(target);
    size_t common = 0;
    while (common < b.size() && common < d.size() && b[common] == d[common])
        ++common;
    std::string r;
    for (size_t i = common; i < b.size(); ++i)
        r += "..\\";
    for (size_t i = common; i < d.size(); ++i)
        r += d[i] + "\\";
    return r;
}

std::string MakeAppMacroPath(const std::string& fileName) {
    std::string app = AppDir();
    // An unknown program folder is ruled out first, or a bare file name, whose folder part is also
    // empty, would match it. A file in a subfolder keeps its full path.
    if (!app.empty() && platform::SameTextUtf8(ExtractFilePath(fileName), app))
        return "$(APP)\\" + ExtractFileName(fileName);
    return fileName;
}

std::string SpecialFolderPath(int32_t csidl) {
    std::string p;
    if (csidl == CSIDL_PERSONAL)
        p = FolderProvider().DocumentsDir();
    else if (csidl == CSIDL_APPDATA)
        p = FolderProvider().AppDataDir();
    else
        return {};
    // Only application data has these substitutes; an unknown documents folder is reported as "".
    // LocusDir comes first, and the private folder is created only when LocusDir is empty.
    if (p.empty() && csidl == CSIDL_APPDATA) {
        p = FilesCtx().LocusDir;
        if (p.empty())
            p = PrivateConfigDir("orvan/appdata");
    }
    return AddPathDelim(p);
}

std::string DataSubDir(std::string_view name) {
    if (FilesCtx().DataDir.empty())
        return {};
    std::string dir = FilesCtx().DataDir + std::string(name);
    return ForceDirectories(dir) ? IncludeTrailingPathDelimiter(dir) : std::string();
}

// Pass a folder with its trailing delimiter, otherwise its last part is taken for a file name and
// the parent is probed. Any failure to create the probe counts as read-only, a missing folder
// included.
bool IsDirReadOnly(const std::string& path) {
    std::string folder = ExtractFilePath(path);
    std::string probe = (folder.empty() ? std::string("./") : folder) + ".tarvo-probe-XXXXXX";
    // mkstemp replaces the X letters inside probe itself, so probe afterwards holds the real name
    // for the removal.
    int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
}

// The first non-empty answer is kept until the folders are reset. An empty answer looks the same
// as no cached one, so the search then runs again at the next call.
std::string IniFileName() {
    if (!FilesCtx().CachedIniName.empty())
        return FilesCtx().CachedIniName;
    // For the program /opt/tarvo/tarvo, n is "tarvo.ini" and b is "tarvo", the name of its
    // subfolder.
    const std::string n = platform::ChangeFileExt(ExtractFileName(StartupCtx().ProgramFileName), ".ini");
    const std::string b = platform::ChangeFileExt(n, "");
    std::string result;
    bool readOnly = false;
    // LOCWS wins outright: neither the presence of the file nor write access is checked.
    if (!FilesCtx().LocwsDir.empty()) {
        result = FilesCtx().LocwsDir + n;
    } else {
        std::string d = DataSubDir(b);
        if (!d.empty()) {
            readOnly = IsDirReadOnly(d);
            result = d + n;
            if (!FileExists(result)) {
                // A read-only documents folder is still used when the settings file already exists
                // in it. Only without that file is the result cleared, which leads to the
                // configuration folder below.
                if (readOnly) {
                    result.clear();
                } else {
                    // Seeding is tried only while the settings file is missing. Since the .ini is
                    // among the copied files, a successful seed is not repeated. The result stands
                    // even when nothing could be copied.
                    std::string seed = SpecialFolderPath(CSIDL_APPDATA);
                    if (!seed.empty() && DirectoryExists(seed + "OrvanCz/" + b))
                        CopySettingsSeed(seed + "OrvanCz/" + b + "/", d, b);
                }
            }
        }
    }
    if (result.empty()) {
        // The two branches exclude each other: a read-only documents folder leads to the
        // configuration folder and does not go on to the program folder. The program folder is
        // used only when no documents subfolder could be had.
        if (readOnly) {
            // Settings hold accounts and server lists: a private folder, never a shared one.
            std::string cfg = PrivateConfigDir("OrvanCz/" + b);
            if (!cfg.empty() && !IsDirReadOnly(cfg))
                result = cfg + n;
        } else if (!AppDir().empty() && IsLocalFolder(AppDir())) {
            result = AppDir() + n;
        }
    }
    FilesCtx().CachedIniName = result;
    return result;
}

std::string IniFileNameN() {
    return IniFileName() + "N";
}

// An extension in name is replaced, not kept: "a.txt" looks for "ZXL/a.zxl".
std::string FindZxlTemplate(std::string_view name) {
    return FindInInstallDirs("ZXL/" + platform::ChangeFileExt(name, ".zxl"));
}

std::string FindXlsTemplate(std::string_view name) {
    return FindInInstallDirs("TemplateXLS/" + platform::ChangeFileExt(name, ".xlsx"));
}

std::vector<std::string> InstallSearchDirs() {
    return SearchDirs();
}

std::string FindInstallFile(const std::string& relative) {
    return FindInInstallDirs(relative);
}

std::string FindLyxFeatFile() {
    // A catalogue of the installation folders replaces the one that ships beside the program.
    std::vector<std::string> dirs = SearchDirs();
    // Moves the program folder from first to last: P, A, B becomes A, B, P. The begin() + 1 is
    // valid because SearchDirs returns at least one element.
    std::rotate(dirs.begin(), dirs.begin() + 1, dirs.end());
    return FindInDirs(dirs, "LyxFeat.bin");
}

// The name comes back trimmed, so callers should go on with the result and not with the text they
// passed.
std::string ExistingFileName(std::string_view name) {
    std::string t = TrimA(name);
    return !t.empty() && FileExists(t) ? t : std::string();
}

// Unlike FileSize64, this expands the name first and reports a folder as 0. Both follow a symbolic
// link and give the size of its target.
int64_t FileSizeByName(const std::string& name) {
    struct stat st {};
    if (name.empty() || ::stat(platform::ExpandFileName(name).c_str(), &st) != 0)
        return -1;
    return S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
}

int64_t FileSize64(const std::string& name) {
    struct stat st {};
    if (name.empty() || ::stat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return -1;
    return static_cast<int64_t>(st.st_size);
}

// The file exists when the name is returned, and the caller has to delete it. With the default
// arguments the first name is "$_00001.TMP"; an ext of "dat" gets its missing dot, and an empty
// one adds nothing.
std::string UniqueTempFileName(std::string_view prefix, std::string_view ext) {
    std::string e(ext);
    if (!e.empty() && e.front() != '.')
        e.insert(0, ".");
    if (!FilesCtx().TempDir.empty()) {
        for (int32_t n = 1; n <= 100000; ++n) {
            std::string name = FilesCtx().TempDir + std::string(prefix) + platform::Format("%-5.5d", {n}) + e;
            // O_EXCL makes creation itself the test for a free number, so two processes cannot
            // both get one. Mode 0600 keeps other users out.
            int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::close(fd);
                return name;
            }
            // Only a taken name is worth another number. Any other error, such as a full disk,
            // would repeat for all of them.
            if (errno != EEXIST)
                break;
        }
    }
    throw platform::Exception("Soubor nelze vytvořit");
}

void DeleteFilesMask(const std::string& folder, const std::string& mask) {
    // A folder part in mask is ignored; only folder says where files are deleted. Requiring '*'
    // keeps a plain file name from deleting anything.
    const std::string namePart = ExtractFileName(mask);
    if (namePart.find('*') == std::string::npos)
        return;
    const std::string dir = folder.empty() ? std::string("./") : IncludeTrailingPathDelimiter(folder);
    const std::string upperMask = platform::UpperCaseUtf8(namePart);
    std::vector<std::string> matches;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            struct stat st {};
            // lstat does not follow links, so a link is removed itself and its target stays.
            // Subfolders are skipped, "." and ".." among them.
            if (::lstat((dir + name).c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
                continue;
            // "*.*" is handled apart so that it also takes names without a dot.
            if (namePart == "*.*" || MatchMask(platform::UpperCaseUtf8(name), upperMask))
                matches.push_back(dir + name);
        }
        ::closedir(d);
    }
    // Deleting starts after the folder has been read to its end, since removing entries during
    // readdir may disturb the listing. A file that cannot be removed is passed over silently.
    for (const std::string& f : matches)
        ::unlink(f.c_str());
}

void CopyFileToDir(const std::string& source, const std::string& destination) {
    const std::string target = DirectoryExists(destination)
                                   ? IncludeTrailingPathDelimiter(destination) + ExtractFileName(source)
                                   : destination;
    const std::string openError = platform::Format("Cannot open file %s", {source});

    platform::TFileHandle in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    // fstat asks the open file, not the name, so the type, mode and times belong to the data being
    // copied even when the name is given to another file meanwhile.
    struct stat st {};
    // Others may read the source meanwhile but not write it.
    if (!in.Valid() || ::fstat(in.Fd(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !in.ApplyShareLock(platform::TShareLock::Shared, false))
        throw platform::Exception(openError);

    // The copy keeps the source's mode and times.
    auto copy = [&](const platform::TFileHandle& out) {
        bool readFailed = false;
        // The mode is set without regard to the umask, and the mask 0777 drops the set-user,
        // set-group and sticky bits.
        if (platform::CopyAll(in.Fd(), out.Fd(), readFailed) != 0)
            throw platform::Exception(readFailed ? "Stream read error" : "Stream write error");
        ::fchmod(out.Fd(), st.st_mode & 0777);
        // The times come last because writing the data would change the modification time again.
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out.Fd(), times);
    };
    // Only a failure to create the target is given a new message. The read and write errors thrown
    // inside copy are plain platform::Exception objects and pass through unchanged.
    try {
        platform::WriteFileAtomic(target, copy);
    } catch (const platform::EFCreateError&) {
        throw platform::Exception(platform::Format("Cannot create file %s", {target}));
    }
}

bool MoveFileNoReplace(const std::string& source, const std::string& target) {
    // With RENAME_NOREPLACE the kernel checks and renames in one step, so a target that appears at
    // the last moment is not overwritten.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // The file system cannot refuse a replacement itself: a hard link can.
        if (::link(source.c_str(), target.c_str()) == 0)
            return ::unlink(source.c_str()) == 0;
    }
    // errno comes from whichever call failed last, the rename or the link. Only a move between
    // file systems goes on to copying. A target folder must be refused here, since CopyFileToDir
    // would put the file inside it.
    if (errno != EXDEV || FileExists(target) || DirectoryExists(target))
        return false;
    try {
        CopyFileToDir(source, target);
    } catch (const platform::Exception&) {
        return false;
    }
    // The source is removed only after the copy is complete, so a failed copy loses nothing.
    return ::unlink(source.c_str()) == 0;
}

// /proc/meminfo counts in kB. With 8000000 total, 4000000 available and 2000000 free swap, half
// the sum is 3000000 kB, or 3072000000 bytes. The limit to total matters when swap is large; an
// unreadable file gives 0.
int64_t AvailMemory() {
    std::ifstream meminfo("/proc/meminfo");
    int64_t total = 0, avail = 0, swapFree = 0;
    for (std::string key; meminfo >> key;) {
        int64_t kb = 0;
        meminfo >> kb;
        // Skips the rest of the line, the unit "kB" included, so that the next word read is a key
        // again.
        meminfo.ignore(INT_MAX, '\n');
        if (key == "MemTotal:")
            total = kb;
        else if (key == "MemAvailable:")
            avail = kb;
        else if (key == "SwapFree:")
            swapFree = kb;
    }
    return std::min(total, (avail + swapFree) / 2) * 1024;
}

// Upper-casing makes "plan.vfk" and "PLAN.VFK" the same kind. FileExtVersion does no such
// conversion, so its callers must do it.
int32_t FileKindByExt(std::string_view fileName) {
    const std::string e = UpperAsciiA(ExtractFileExt(fileName));
    auto in = [&](std::initializer_list<const char*> list) {
        for (const char* x : list)
            if (e == x)
                return true;
        return false;
    };
    if (e == ".VFK")
        return 1;
    if (in({".QYD", ".QYD2", ".QY15", ".POG"}))
        return 2;
    if (in({".QYO", ".QYO2", ".QYO5"}))
        return 3;
    if (in({".SEZ", ".XYZ", ".XYZ2", ".XY15"}))
        return 4;
    if (in({".DGN", ".DGE", ".DGP", ".DMA", ".PCB", ".RDL", ".DKM", ".BPJ"}))
        return 5;
    if (e == ".PZA")
        return 6;
    return 0;
}

int32_t FileExtVersion(std::string_view ext) {
    if (ext == ".QYD2" || ext == ".XYZ2" || ext == ".QYO2")
        return 2;
    if (ext == ".QY15" || ext == ".XY15" || ext == ".QYO5")
        return 3;
    if (ext == ".QYD" || ext == ".POG" || ext == ".SEZ" || ext == ".XYZ" || ext == ".QYO")
        return 1;
    return 0;
}

namespace {
// Any other version gives "" and not the first family's extension. A number that may lie outside 1
// to 3 should go through FamilyOfVersion first.
std::string ByVersion(int32_t version, const char* v1, const char* v2, const char* v3) {
    switch (version) {
    case 1:
        return v1;
    case 2:
        return v2;
    case 3:
        return v3;
    default:
        return {};
    }
}
} // namespace

int32_t FamilyOfSezTyp(TSezTyp t) {
    return t == ss_qyd2 ? 2 : t == ss_qy15 ? 3 : 1;
}

int32_t FamilyOfVersion(int32_t version) {
    return version == 2 || version == 3 ? version : 1;
}

int32_t FamilyOfName(const std::string& name) {
    // "plan.qyd2" becomes ".QYD2" and gives 2. A name without a known extension gives version 0,
    // which FamilyOfVersion turns into 1.
    return FamilyOfVersion(FileExtVersion(platform::UpperCaseUtf8(platform::ExtractFileExt(name))));
}

std::string QydFileExt(int32_t version) {
    return ByVersion(version, ".QYD", ".QYD2", ".QY15");
}
std::string PrnFileExt(int32_t version) {
    return ByVersion(version, ".PRN", ".PRN2", ".PR15");
}
std::string XypFileExt(int32_t version) {
    return ByVersion(version, ".XYP", ".XYP2", ".XYP15");
}
std::string XyzFileExt(int32_t version) {
    return ByVersion(version, ".XYZ", ".XYZ2", ".XY15");
}
std::vector<std::string> DrawingFileExts(int32_t version) {
    return {QydFileExt(version), XyzFileExt(version), XypFileExt(version), PrnFileExt(version), ".dgx", ".dbf"};
}

} // namespace tarvo
