// Where the program keeps its settings and work files, file kinds by extension, paths inside the
// program folder in movable form, copying and sizing files, unique temporary files and templates
// along the installation folders. The folders are computed once at start-up (InitFolders).
#pragma once

#include "foundation/DSysUtil_Types.h" // TSezTyp

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The user's folders. The default follows the XDG rules; the program binds one over QStandardPaths,
// tests bind temporary folders. An empty answer means the folder is not known.
class TFolderProvider {
public:
    virtual ~TFolderProvider() = default;
    virtual std::string EnvVar(const std::string& name) const = 0;
    virtual std::string DocumentsDir() const = 0;
    virtual std::string AppDataDir() const = 0;
    virtual std::string ConfigDir() const = 0;
    // The shared folder under which the private temporary folder is made.
    virtual std::string TempRoot() const = 0;
};

// Environment and XDG base folders: documents are $XDG_DOCUMENTS_DIR when set, else the
// XDG_DOCUMENTS_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (the file xdg-user-dirs keeps), else
// $HOME/Documents; application data $XDG_DATA_HOME or $HOME/.local/share; configuration
// $XDG_CONFIG_HOME or $HOME/.config; temporary files $TMPDIR or /tmp. Relative values are ignored.
class TXdgFolderProvider : public TFolderProvider {
public:
    std::string EnvVar(const std::string& name) const override;
    std::string DocumentsDir() const override;
    std::string AppDataDir() const override;
    std::string ConfigDir() const override;
    std::string TempRoot() const override;
};

struct TFilesContext {
    // Bound by InitFolders; without one the XDG folders are used.
    std::unique_ptr<TFolderProvider> Provider;
    TXdgFolderProvider Fallback;
    // Folders with a trailing delimiter, empty when unknown.
    std::string LocusDir; // $LOCUS when that folder exists
    std::string LocwsDir; // $LOCWS when that folder exists
    // The program's private temporary folder (mode 0700, owned by the user), under the provider's
    // temporary root: "tarvo-<uid>", or a new unique folder when that name is taken by someone else.
    std::string TempDir;
    std::string DataDir; // documents + "OrvanCz/"
    std::string CachedIniName;
    // Installation folders searched after the program folder: ';'-separated, starting with ';',
    // names with blanks in double quotes.
    std::string DefaultInstallDirs =
        ";/opt/keldor;/opt/lyx5;/opt/lyxN;/opt/lyx;/opt/tarvo;/usr/share/lyx;/usr/share/tarvo";

    void Reset() { *this = {}; }
};
TFilesContext& FilesCtx();

// Start-up: binds the provider, reads LOCUS and LOCWS, makes TempDir and DataDir. Throws
// "Cannot create <folder>" without a temporary folder. The program folder comes from the start-up's
// ProgramFileName.
void InitFolders(std::unique_ptr<TFolderProvider> provider);
// Forgets every folder and the cached settings name (tests): FilesCtx().Reset().
void ResetFolders();
const TFolderProvider& FolderProvider();

// Shell folder numbers of SpecialFolderPath.
constexpr int32_t CSIDL_PERSONAL = 5;
constexpr int32_t CSIDL_APPDATA = 26;

// "Soubor "name"" and on a new line "nelze uložit !": the message of a file that could not be written.
std::string NelzeUlozit(const std::string& fileName);
std::string AppDir();
// The program's folder of stored queries ("SqlVfk/" in AppDir).
std::string DirSqlVfk();
std::string AppDirNoDelim();
std::string AppNameUpper();
std::string AddPathDelim(std::string_view path);
// "$(APP)" at the start replaced by the program folder (with the rest's '\' as '/'); true when done.
bool ExpandAppMacro(std::string& path);
// "$(APP)\" + name for a file directly in the program folder (compared without regard to case).
std::string MakeAppMacroPath(const std::string& fileName);
// The folder target relative to the folder base (both absolute, '/'), in the form stored files keep:
// "..\" for each step up, then the folder names each with '\'; "" for the same folder.
std::string RelativeFolderStored(const std::string& base, const std::string& target);
// The folder with a trailing delimiter. When the application-data folder is unknown: LocusDir, else
// "orvan/appdata/" in the configuration folder (created with mode 0700); "" for other folders.
std::string SpecialFolderPath(int32_t csidl);
// DataDir + name + "/", created when missing; "" when that fails.
std::string DataSubDir(std::string_view name);
// True when no file can be created in the folder of path (probed with a uniquely named file).
bool IsDirReadOnly(const std::string& path);
// The settings file: $LOCWS, else documents/OrvanCz/<program>/ (seeded from the application-data
// folder), else the configuration folder when the documents folder is read-only, else the program
// folder when it is local; "" when there is none (the caller reports it).
std::string IniFileName();
std::string IniFileNameN();
std::string FindZxlTemplate(std::string_view name);
std::string FindXlsTemplate(std::string_view name);
std::string FindLyxFeatFile();
// A file by its path below the program folder, then below the installation folders, its name and its
// folders' in another case where the exact one is missing; "" when none.
std::string FindInstallFile(const std::string& relative);
// The program folder, then the installation folders, in the order FindInstallFile searches them.
std::vector<std::string> InstallSearchDirs();
// The first of the folders (empty ones skipped) that holds the file, its name and its folders' in another
// case where the exact one is missing; "" when none.
std::string FindInDirs(const std::vector<std::string>& dirs, const std::string& relative);

std::string ExistingFileName(std::string_view name);
int64_t FileSizeByName(const std::string& name); // -1 when nothing is there, 0 for a folder
int64_t FileSize64(const std::string& name);     // -1 when nothing or a folder
// TempDir + prefix + "%-5.5d" + ext for the first free number from 1, created empty and exclusively
// (so that concurrent callers never share a name). Throws "Soubor nelze vytvořit".
std::string UniqueTempFileName(std::string_view prefix = "$_", std::string_view ext = ".TMP");
// Deletes the folder's files that match the name part of mask (without regard to case, "*.*" all);
// nothing when that part has no '*'.
void DeleteFilesMask(const std::string& folder, const std::string& mask);
// Copies in 32768-byte blocks through a temporary file, keeping the file time; a destination that
// is a folder gets the source's name. Throws "Cannot open file %s", "Cannot create file %s",
// "Stream read error", "Stream write error".
void CopyFileToDir(const std::string& source, const std::string& destination);
// Renames without replacing an existing target, copying across file systems; false on failure.
bool MoveFileNoReplace(const std::string& source, const std::string& target);
// Half of the available memory and swap, at most the physical memory, in bytes.
int64_t AvailMemory();

// 1 VFK, 2 own drawing, 3 own object file, 4 coordinate list, 5 DGN family, 6 PZA, else 0; the
// extension is upper-cased.
int32_t FileKindByExt(std::string_view fileName);
// 1, 2 or 3 for the extensions of the own file family (exact case), else 0.
int32_t FileExtVersion(std::string_view ext);
// The family of a drawing or list of the number form: 2 ss_qyd2, 3 ss_qy15, else 1.
int32_t FamilyOfSezTyp(TSezTyp t);
// The family of a store generation or extension version: 2 and 3 their own, any other 1.
int32_t FamilyOfVersion(int32_t version);
// The family of a drawing or list by the extension of its name (any case), else 1.
int32_t FamilyOfName(const std::string& name);
std::string QydFileExt(int32_t version);
std::string PrnFileExt(int32_t version);
std::string XypFileExt(int32_t version);
std::string XyzFileExt(int32_t version);
// The files a drawing of the family is kept in beside its own: the drawing, its coordinate list, point and
// parameter files, its database link descriptor and its table.
std::vector<std::string> DrawingFileExts(int32_t version);

} // namespace tarvo
