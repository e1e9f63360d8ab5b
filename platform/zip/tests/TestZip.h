// Test helper: a ZIP archive written with chosen entry names, contents and links.
#pragma once

#include <zip.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace tarvo::test {

struct TZipEntry {
    std::string Name;
    std::string Bytes;
    bool Link = false; // a Unix symbolic link whose target is Bytes
};

// True when the archive was written.
inline bool WriteTestZip(const std::string& fileName, const std::vector<TZipEntry>& entries) {
    int err = 0;
    zip_t* z = zip_open(fileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    for (const TZipEntry& e : entries) {
        zip_source_t* src = zip_source_buffer(z, e.Bytes.data(), e.Bytes.size(), 0);
        const zip_int64_t i = src ? zip_file_add(z, e.Name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
        if (e.Link)
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    return zip_close(z) == 0;
}

} // namespace tarvo::test
