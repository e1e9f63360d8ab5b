// Numbered backups of drawings: before a drawing is overwritten, its files go into a zip archive in
// the folder "QydZal" beside it, at most 10 per drawing and letter, numbered 0 (oldest) upward.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// -1 before the first StartBackup and after CloseBackupZip.
extern int32_t BackupMode;
// The current archive; for mode 0 a marker that is no file name.
extern std::string BackupZipName;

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
