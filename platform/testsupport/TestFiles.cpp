#include "platform/testsupport/TestFiles.h"

#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>

namespace tarvo::test {

std::string ReadTestFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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

} // namespace tarvo::test
