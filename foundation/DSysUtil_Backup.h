// Numbered backups of drawings: before a drawing is overwritten, its files go into a zip archive in
// the folder "QydZal" beside it, at most 10 per drawing and letter, numbered 0 (oldest) upward.
#pragma once

#include <cstdint>
#include <string>

// libzip's archive handle.
typedef struct zip zip_t;

namespace tarvo {

struct TBackupContext {
    // -1 before the first StartBackup and after CloseBackupZip.
    int32_t BackupMode = -1;
    // The current archive; for mode 0 a marker that is no file name.
    std::string BackupZipName;
    // The open archive of BackupZipName, closed by CloseBackupZip.
    zip_t* BackupZip = nullptr;

    TBackupContext() = default;
    TBackupContext(const TBackupContext&) = delete;
    TBackupContext& operator=(const TBackupContext&) = delete;
    ~TBackupContext();
    // Closes the archive without writing what was added to it.
    void DiscardZip();
    // Closes the archive (discarding what it did not write) and forgets the state.
    void Reset();
};
TBackupContext& BackupCtx();

// Mode 1 letter "Z", 2 "X", others above 0 "U"; below 1 the backups are side-by-side files.
// Throws "ZipName=?" without a file name and "BackupDir=?" when the folder cannot be made.
void StartBackup(int32_t mode, const std::string& fileName);
// With mode above 0: the file goes into the archive under nameInZip; the source is deleted only
// after the archive is written, when asked.
void AddToBackup(const std::string& fileName, const std::string& nameInZip, bool deleteAfter);
// The archive name with mode above 0; otherwise the side-by-side name (drawing.QYD gives
// drawing.~QYD). Throws "BackupStart=?" before StartBackup and "BackupName=?" for an empty name.
std::string BackupTargetName(const std::string& fileName);
void GetBackupZip(int32_t& mode, std::string& name);
void CloseBackupZip();

} // namespace tarvo
