/*
 * Unpacks an archive through libzip in two passes over its entries. The first turns the names into
 * relative paths, turns down links and adds up the declared sizes, which are then weighed against
 * the free space. The second makes the folders and writes the files one after another, so a
 * failure there leaves the earlier files in place, listed in Files. Failures are reported as text
 * in Error, and Ok is set at the very end.
 */
#include "platform/zip/Unzip.h"

#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <zip.h>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <memory>

namespace tarvo::platform {

namespace {

struct TZipCloser {
    // Discard closes the archive without writing anything back to it.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct TEntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

struct TEntry {
    zip_uint64_t Index;
    std::string Path; // relative, '/'-separated
    zip_uint64_t Size;
    bool Folder;
};

bool IsLink(zip_t* z, zip_uint64_t i) {
    zip_uint8_t os = 0;
    zip_uint32_t attr = 0;
    if (zip_file_get_external_attributes(z, i, 0, &os, &attr) != 0 || os != ZIP_OPSYS_UNIX)
        return false;
    // Archives made on Unix keep the file mode in the upper 16 bits of the external attributes, so
    // the shift brings the type bits to where S_ISLNK looks for them. For other systems those bits
    // have no such meaning, hence the check above.
    return S_ISLNK(attr >> 16);
}

uint64_t FreeBytes(const std::string& folder) {
    struct statvfs s {};
    // A failed query counts as no space, so an archive with a total above zero is then refused.
    if (statvfs(folder.c_str(), &s) != 0)
        return 0;
    // Widened before multiplying, so the product is made in 64 bits.
    return uint64_t(s.f_bavail) * s.f_frsize;
}

// Every folder of the path below Folder exists as a real folder (no link followed).
bool MakeFolders(const std::string& folder, const std::string& path) {
    std::string at = ExcludeTrailingPathDelimiter(folder);
    size_t from = 0;
    // Takes the parts that end in a slash: "sub/b.txt" makes "sub" and leaves the file name alone,
    // while the folder entry "sub/" is made by the same rule.
    for (size_t slash; (slash = path.find('/', from)) != std::string::npos; from = slash + 1) {
        at += "/" + path.substr(from, slash - from);
        struct stat st {};
        // lstat looks at the link itself, so a link to a folder fails the S_ISDIR test; stat would
        // follow it and let files land elsewhere.
        if (lstat(at.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return false;
        } else if (mkdir(at.c_str(), 0777) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string SafeEntryPath(const std::string& name) {
    std::string p = name;
    // Backslashes are turned first, so that the checks below see "..\x" as "../x".
    for (char& c : p)
        if (c == '\\')
            c = '/';
    if (p.empty() || p[0] == '/' || (p.size() >= 2 && p[1] == ':'))
        return {};
    size_t from = 0;
    for (;;) {
        const size_t slash = p.find('/', from);
        const std::string seg = p.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        // Compares whole segments: "a/../x" is refused, even though it would stay inside, while
        // "a..b/x" passes.
        if (seg == "..")
            return {};
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    return p;
}

TUnzipResult UnzipAll(const std::string& archive, const std::string& folder) {
    TUnzipResult r;
    int err = 0;
    std::unique_ptr<zip_t, TZipCloser> z(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
    if (!z) {
        // zip_open gives a bare code, which needs an error object to become text. That text
        // belongs to the object, so the message is formatted before zip_error_fini.
        zip_error_t e;
        zip_error_init_with_code(&e, err);
        r.Error = Format("Archiv %s nelze otevřít: %s", {ExtractFileName(archive), zip_error_strerror(&e)});
        zip_error_fini(&e);
        return r;
    }
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    std::vector<TEntry> entries;
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // The size field counts only when its valid bit is set; both the total and the limit while
        // reading rest on it.
        if (zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0 || !st.name ||
            !(st.valid & ZIP_STAT_SIZE)) {
            r.Error = Format("Archiv %s je poškozen", {ExtractFileName(archive)});
            return r;
        }
        const std::string path = SafeEntryPath(st.name);
        if (path.empty() || IsLink(z.get(), zip_uint64_t(i))) {
            r.Error =
                Format("Archiv %s obsahuje nepřípustnou položku %s", {ExtractFileName(archive), st.name});
            return r;
        }
        const bool isFolder = path.back() == '/';
        entries.push_back({zip_uint64_t(i), path, st.size, isFolder});
        total += st.size;
    }
    // The last check before anything is written, with the sizes of the whole archive known.
    if (total > FreeBytes(folder)) {
        r.Error = Format("Pro rozbalení archivu %s není na disku dost místa", {ExtractFileName(archive)});
        return r;
    }
    const std::string base = IncludeTrailingPathDelimiter(folder);
    for (const TEntry& e : entries) {
        if (!MakeFolders(folder, e.Path)) {
            r.Error = Format("Nelze vytvořit adresář pro %s", {e.Path});
            return r;
        }
        if (e.Folder)
            continue;
        const std::string target = base + e.Path;
        try {
            WriteFileAtomic(target, [&](const TFileHandle& f) {
                std::unique_ptr<zip_file_t, TEntryCloser> in(zip_fopen_index(z.get(), e.Index, 0));
                if (!in)
                    throw Exception(Format("Položku %s nelze číst", {e.Path}));
                std::vector<char> buf(size_t(1) << 16);
                uint64_t got = 0;
                for (zip_int64_t n; (n = zip_fread(in.get(), buf.data(), buf.size())) != 0;) {
                    // The declared size bounds what is written: it was checked against the free space.
                    if (n < 0 || got + uint64_t(n) > e.Size)
                        throw Exception(Format("Položku %s nelze číst", {e.Path}));
                    if (!WriteAll(f.Fd(), buf.data(), size_t(n)))
                        throw Exception(Format("Nelze zapsat %s", {target}));
                    got += uint64_t(n);
                }
                // An entry that ends early is an error as well; throwing here, inside the
                // callback, keeps the incomplete file from replacing the target.
                if (got != e.Size)
                    throw Exception(Format("Položku %s nelze číst", {e.Path}));
            });
        } catch (const Exception& x) {
            r.Error = x.what();
            return r;
        }
        r.Files.push_back(target);
    }
    r.Ok = true;
    return r;
}

} // namespace tarvo::platform
