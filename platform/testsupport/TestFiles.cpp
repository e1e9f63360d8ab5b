/*
 * Gives tests their view of the outside world: file, gzip and ZIP contents, output of outside
 * tools, sizes of files on disk or held open, and two scope objects that change process or file
 * state and undo it in their destructors. The readers report failure as an empty result and do not
 * throw it. OpenpyxlRows is built on RunTool, so a missing interpreter shows up there as no lines.
 */
#include "platform/testsupport/TestFiles.h"

#include "platform/Path.h" // ExcludeTrailingPathDelimiter

#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/fs.h>
#include <pwd.h>
#include <sstream>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tarvo::test {

std::string ReadTestFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    // The stream was opened at its end, so tellg gives the size here.
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short read sets the stream's fail state, so a partly read file gives an empty string and
    // not one padded with zeros.
    return in ? bytes : std::string();
}

std::string ReadGzTestFile(const std::string& fileName) {
    gzFile in = gzopen(fileName.c_str(), "rb");
    if (!in)
        return {};
    std::string bytes;
    char buf[65536];
    int n = 0;
    while ((n = gzread(in, buf, sizeof buf)) > 0)
        bytes.append(buf, size_t(n));
    gzclose(in);
    // A negative count is a decompression error; what was unpacked before it is dropped.
    return n < 0 ? std::string() : bytes;
}

std::string RunTool(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

bool HasOpenpyxl() {
    return std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0;
}

std::vector<std::string> OpenpyxlRows(const std::string& file, int32_t First, int32_t Last) {
    const std::string script =
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "print(ws.title)\n"
        "for r in ws.iter_rows(min_col=int(sys.argv[2]), max_col=int(sys.argv[3])):\n"
        "    print('|'.join('' if c.value is None else str(c.value) for c in r).rstrip('|'))\n";
    // The script stands in double quotes for the shell, so its own strings use single quotes and
    // it must hold no dollar sign or backquote. A row of "A", nothing, 3 and nothing comes back as
    // "A||3".
    std::istringstream in(RunTool("/usr/bin/python3 -c \"" + script + "\" '" + file + "' " +
                                  std::to_string(First) + " " + std::to_string(Last)));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

std::string ReadZipEntry(const std::string& file, const std::string& name) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err);
    std::string out;
    zip_stat_t st;
    if (z && zip_stat(z, name.c_str(), 0, &st) == 0) {
        out.resize(size_t(st.size));
        if (zip_file_t* f = zip_fopen(z, name.c_str(), 0)) {
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    }
    if (z)
        zip_discard(z);
    return out;
}

std::vector<int64_t> FilesUnder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<int64_t> sizes;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code gone; // the iterator's own descriptor, closed meanwhile
        // The slash keeps "/tmp/ab" from matching the folder "/tmp/a"; the folder must be absolute
        // and without a trailing slash, as the kernel's links are.
        if (fs::read_symlink(e.path(), gone).string().rfind(folder + "/", 0) != 0)
            continue;
        if (const auto size = fs::file_size(e.path(), gone); !gone)
            sizes.push_back(int64_t(size));
    }
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder, ec))
        if (std::error_code gone; e.is_regular_file(gone))
            sizes.push_back(int64_t(e.file_size(gone)));
    return sizes;
}

TEnvironmentScope::TEnvironmentScope(std::string name, const std::string& value) : FName(std::move(name)) {
    // Copied before setenv, which may invalidate getenv's pointer; an unset variable leaves FKept
    // without a value, unlike an empty one.
    if (const char* kept = std::getenv(FName.c_str()))
        FKept = kept;
    ::setenv(FName.c_str(), value.c_str(), 1);
}

TEnvironmentScope::~TEnvironmentScope() {
    if (FKept)
        ::setenv(FName.c_str(), FKept->c_str(), 1);
    else
        ::unsetenv(FName.c_str());
}

std::string AccountHome() {
    const passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir && pw->pw_dir[0] == '/' ? platform::ExcludeTrailingPathDelimiter(pw->pw_dir)
                                                    : std::string();
}

TUndeletableFile::TUndeletableFile(const std::string& fileName) : FFd(::open(fileName.c_str(), O_RDONLY)) {
    int flags = 0;
    if (FFd >= 0 && ::ioctl(FFd, FS_IOC_GETFLAGS, &flags) == 0) {
        // Added to the flags just read, so the file's other flags survive; the descriptor stays
        // open for the destructor to clear this one.
        flags |= FS_IMMUTABLE_FL;
        FMade = ::ioctl(FFd, FS_IOC_SETFLAGS, &flags) == 0;
    }
}

TUndeletableFile::~TUndeletableFile() {
    int flags = 0;
    if (FMade && ::ioctl(FFd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(FFd, FS_IOC_SETFLAGS, &flags);
    }
    if (FFd >= 0)
        ::close(FFd);
}

} // namespace tarvo::test
