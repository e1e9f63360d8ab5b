// Named aliases of dBASE table folders, kept in the settings file: the section [Aliasy] holds one
// key per alias whose value is its folder, and [Aliasy\<alias>] its driver ("TYPE") and language
// driver. Queries of the register check address the folders of its tables through them.
#pragma once

#include <string>
#include <vector>

namespace tarvo {

enum class tDrivers { drvPARADOX, drvDBASE, drvASCIIDRV, drvNOSUPORTED, drvFOXPRO, drvAccess };

class TBmAlias {
public:
    // The registry of the given settings file; IniFileName() by default.
    TBmAlias();
    explicit TBmAlias(std::string SettingsFile);

    std::string Path;
    std::string Alias;
    tDrivers Driver = tDrivers::drvPARADOX;

    // Adds Alias with Path and the driver name of Driver (empty for drvNOSUPORTED). Names, folders
    // and drivers are at most 255 characters; a longer one, or no settings file, throws.
    void Add();
    void Delete();
    std::string GetDriver() const;
    // Exact names only; any other text gives drvNOSUPORTED.
    void SetDriver(const std::string& Name);
    // Found without regard to case: Alias as listed, its Path and Driver. Otherwise Path and Alias are
    // empty and Driver is drvNOSUPORTED.
    bool IsAlias(const std::string& Name);
    // All alias names, replacing List's contents.
    void GetAliasLst(std::vector<std::string>& List);

private:
    void ReadLists();

    std::string FIni;
    std::vector<std::string> fAliasList, fPathList;
};

// A dBASE alias of a folder for the life of the scope: the first name "EnAl" + n, n counting on from
// Next, that is no alias yet; removed on every way out.
class TTempAlias {
public:
    TTempAlias(const std::string& Folder, int& Next);
    ~TTempAlias();
    TTempAlias(const TTempAlias&) = delete;
    TTempAlias& operator=(const TTempAlias&) = delete;
    const std::string& Name() const { return FAlias.Alias; }
    const std::string& Folder() const { return FAlias.Path; }

private:
    TBmAlias FAlias;
};

} // namespace tarvo
