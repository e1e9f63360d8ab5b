// Backups of a work drawing: the drawing and its coordinate list into the backup archive, and the
// work databases of the drawing under edit beside them; the work folder of template files.
#include "workdrawing/DWorkGds.h"

#include "foundation/DSysUtil_Backup.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkLyx_Repos.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include <zip.h>

#include <cstdio>

namespace tarvo {

namespace {

// The backup service's archive is closed on every way out.
class TBackupZipClose {
public:
    TBackupZipClose() = default;
    ~TBackupZipClose() { CloseBackupZip(); }
    TBackupZipClose(const TBackupZipClose&) = delete;
    TBackupZipClose& operator=(const TBackupZipClose&) = delete;
};

// Adds the files to the archive under their own names, deflated.
void AddToArchive(const std::string& zipName, const std::vector<std::string>& files) {
    // ZIP_CREATE opens an existing archive or starts a new one. libzip reads the sources only in
    // zip_close, so the files must stay in place and readable until then.
    int err = 0;
    zip_t* z = zip_open(zipName.c_str(), ZIP_CREATE, &err);
    if (!z)
        throw platform::Exception("Nelze otevřít archiv " + zipName);
    for (const std::string& f : files) {
        zip_source_t* src = zip_source_file(z, f.c_str(), 0, -1);
        if (!src)
            continue;
        // An entry of the same name is replaced. A successful add hands the source over to the
        // archive; after a failed one it still belongs to this code and is freed here.
        const zip_int64_t i =
            zip_file_add(z, platform::ExtractFileName(f).c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (i < 0)
            zip_source_free(src);
        else
            zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(z) != 0) {
        // A failed zip_close leaves the archive open. The message is copied before zip_discard,
        // which frees the memory it comes from.
        const std::string msg = zip_strerror(z);
        zip_discard(z);
        throw platform::Exception("Nelze zapsat archiv " + zipName + ". " + msg);
    }
}

} // namespace

void TGdsPoly::Backup(int32_t BackT) {
    if (Gds_RO() || !FObj)
        return;
    THourGlass wait;
    std::string zipName;
    {
        // Declared before StartBackup, so the archive is closed even if the start throws. The
        // block ends before AddToArchive, which opens the same file again by its name.
        TBackupZipClose close;
        StartBackup(BackT, SourceName());
        int32_t mode = 0;
        GetBackupZip(mode, zipName);
        MainPomPort().TmpStatus("Zálohuji do " + zipName);
        if (auto* lyx = dynamic_cast<TLyxRepos*>(FObj.get()))
            lyx->BackupQYD(BackT);
        if (FObj->XSezObj)
            FObj->XSezObj->Backup(BackT);
    }
    // The databases belong to the drawing under edit, which need not be the one being backed up.
    TGdsPoly* edited = MainPomPort().wQyd();
    if (!edited || zipName.empty() || !platform::FileExists(zipName))
        return;
    std::vector<std::string> dbs;
    for (const char* ext : {".jvf_a", ".vfze_a"}) {
        const std::string db = platform::FindFileNoCase(platform::ChangeFileExt(edited->SourceName(), ext));
        if (db.empty())
            continue;
        // The optional hook gets the database before its file is read into the archive.
        if (WorkGdsPorts().ReleaseWorkDb)
            WorkGdsPorts().ReleaseWorkDb(db);
        dbs.push_back(db);
    }
    if (!dbs.empty())
        AddToArchive(zipName, dbs);
}

bool TGdsPoly::SaveAsWork(std::string& wDir) {
    // wDir stays empty unless the work folder exists or could be made; a failed save further down
    // still leaves it filled.
    wDir.clear();
    const std::string dir = AddPathDelim(platform::ExtractFilePath(SourceName()) + "WorkGds");
    if (!platform::DirectoryExists(dir) && !platform::ForceDirectories(dir))
        return false;
    wDir = dir;
    const int32_t family = FObj ? FObj->Hdr0.TypRepository : 1;
    // For a source a/plan.x the base is a/WorkGds/plan. Files with that base and one of the
    // family's extensions are removed before the save, whatever the case of their names.
    const std::string base = dir + platform::ChangeFileExt(platform::ExtractFileName(SourceName()), "");
    for (const std::string& ext : DrawingFileExts(family)) {
        const std::string stale = platform::FindFileNoCase(base + ext);
        if (!stale.empty())
            std::remove(stale.c_str());
    }
    return FObj && FObj->SaveToWorkDir(dir);
}

} // namespace tarvo
