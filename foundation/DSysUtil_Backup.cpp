#include "foundation/DSysUtil_Backup.h"

#include "foundation/DSysUtil_Files.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <dirent.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <zip.h>

namespace tarvo {

namespace {

const std::string NoArchiveMarker = "\x07$~`%@";
constexpr size_t MaxBackups = 10;
constexpr size_t MaxListed = 1024;

struct TBackupFile {
    int32_t Number;
    std::string Name;
};

// The numbered backups of zipName in folder, by number; names as L<digits>_<zipName> with any
// case of the ".zip" and of zipName.
std::vector<TBackupFile> ListBackups(const std::string& folder, char letter, const std::string& zipName) {
    std::vector<TBackupFile> found;
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return found;
    while (const dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (found.size() >= MaxListed)
            break;
        if (name.size() < 4 || !platform::SameTextUtf8(name.substr(name.size() - 4), ".zip"))
            continue;
        size_t us = name.find('_');
        if (us == std::string_view::npos || name.front() != letter ||
            !platform::SameTextUtf8(name.substr(us + 1), zipName))
            continue;
        std::string_view digits = name.substr(1, us - 1);
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        found.push_back({std::stoi(std::string(digits)), std::string(name)});
    }
    ::closedir(d);
    std::sort(found.begin(), found.end(), [](const TBackupFile& a, const TBackupFile& b) {
        return std::tie(a.Number, a.Name) < std::tie(b.Number, b.Name);
    });
    return found;
}

std::string BackupName(const std::string& folder, char letter, int32_t number, const std::string& zipName) {
    return platform::Format("%s%s%d_%s", {folder, std::string(1, letter), number, zipName});
}

} // namespace

void StartBackup(int32_t mode, const std::string& fileName) {
    BackupCtx().DiscardZip();
    BackupCtx().BackupMode = mode;
    if (mode < 1) {
        BackupCtx().BackupZipName = NoArchiveMarker;
        return;
    }
    if (fileName.empty())
        throw platform::Exception("ZipName=?");
    const std::string zipName = platform::ChangeFileExt(platform::ExtractFileName(fileName), ".zip");
    std::string dir = platform::ExtractFilePath(fileName);
    const std::string folder = (dir.empty() ? std::string("./") : dir) + "QydZal/";
    if (!platform::ForceDirectories(folder))
        throw platform::Exception("BackupDir=?");
    const char letter = mode == 1 ? 'Z' : mode == 2 ? 'X' : 'U';

    std::vector<TBackupFile> backups = ListBackups(folder, letter, zipName);
    if (backups.size() >= MaxBackups) {
        ::unlink((folder + backups.front().Name).c_str());
        backups.erase(backups.begin());
    }
    // Close the gaps, oldest first; a move that fails leaves that backup where it was.
    for (size_t i = 0; i < backups.size(); ++i) {
        std::string target = BackupName(folder, letter, static_cast<int32_t>(i), zipName);
        if (folder + backups[i].Name != target)
            MoveFileNoReplace(folder + backups[i].Name, target);
    }
    // Past the highest number present, so that no failed move lets the new archive replace an old one.
    backups = ListBackups(folder, letter, zipName);
    int32_t next = backups.empty() ? 0 : backups.back().Number + 1;
    BackupCtx().BackupZipName = BackupName(folder, letter, next, zipName);

    int error = 0;
    BackupCtx().BackupZip = zip_open(BackupCtx().BackupZipName.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!BackupCtx().BackupZip)
        throw platform::Exception(platform::Format("Cannot create file %s", {BackupCtx().BackupZipName}));
}

void AddToBackup(const std::string& fileName, const std::string& nameInZip, bool deleteAfter) {
    if (BackupCtx().BackupMode <= 0)
        return;
    int error = 0;
    if (!BackupCtx().BackupZip)
        BackupCtx().BackupZip = zip_open(BackupCtx().BackupZipName.c_str(), ZIP_CREATE, &error);
    if (!BackupCtx().BackupZip)
        throw platform::Exception(platform::Format("Cannot open file %s", {BackupCtx().BackupZipName}));
    zip_source_t* src = platform::FileExists(fileName)
                            ? zip_source_file(BackupCtx().BackupZip, fileName.c_str(), 0, -1)
                            : nullptr;
    if (!src) {
        BackupCtx().DiscardZip();
        throw platform::Exception(platform::Format("Cannot open file %s", {fileName}));
    }
    if (zip_file_add(BackupCtx().BackupZip, nameInZip.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) <
        0) {
        zip_source_free(src);
        BackupCtx().DiscardZip();
        throw platform::Exception(platform::Format("Cannot create file %s", {BackupCtx().BackupZipName}));
    }
    // Closing writes the archive through a temporary file of its own.
    zip_t* archive = std::exchange(BackupCtx().BackupZip, nullptr);
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw platform::Exception(platform::Format("Cannot create file %s", {BackupCtx().BackupZipName}));
    }
    if (deleteAfter)
        ::unlink(fileName.c_str());
}

std::string BackupTargetName(const std::string& fileName) {
    if (BackupCtx().BackupMode > 0)
        return BackupCtx().BackupZipName;
    if (BackupCtx().BackupZipName.empty())
        throw platform::Exception("BackupStart=?");
    if (fileName.empty())
        throw platform::Exception("BackupName=?");
    std::string ext = platform::ExtractFileExt(fileName);
    return platform::ChangeFileExt(fileName, "") + ".~" + (ext.empty() ? ext : ext.substr(1));
}

void GetBackupZip(int32_t& mode, std::string& name) {
    mode = BackupCtx().BackupMode;
    name = BackupCtx().BackupZipName;
}

void CloseBackupZip() {
    BackupCtx().Reset();
}

TBackupContext::~TBackupContext() {
    Reset();
}

void TBackupContext::DiscardZip() {
    if (BackupZip)
        zip_discard(std::exchange(BackupZip, nullptr));
}

void TBackupContext::Reset() {
    DiscardZip();
    BackupMode = -1;
    BackupZipName.clear();
}

} // namespace tarvo
