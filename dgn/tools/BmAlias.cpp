#include "dgn/tools/BmAlias.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Text.h"  // TrimA
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Utf8.h"

#include <array>
#include <utility>

namespace tarvo {

namespace {

constexpr const char* Section = "Aliasy";
constexpr size_t MaxName = 255;

const std::array<std::pair<tDrivers, const char*>, 6> DriverNames{{{tDrivers::drvPARADOX, "PARADOX"},
                                                                   {tDrivers::drvDBASE, "DBASE"},
                                                                   {tDrivers::drvASCIIDRV, "ASCIIDRV"},
                                                                   {tDrivers::drvNOSUPORTED, "NOSUPORTED"},
                                                                   {tDrivers::drvFOXPRO, "FOXPRO"},
                                                                   {tDrivers::drvAccess, "MSACCESS"}}};

std::string AliasSection(const std::string& alias) {
    return std::string(Section) + "\\" + alias;
}

void CheckLength(const std::string& text) {
    if (platform::Utf8Length(text) > MaxName)
        throw platform::Exception("Text je delší než 255 znaků: " + text.substr(0, 40) + "...");
}

} // namespace

TBmAlias::TBmAlias() : TBmAlias(IniFileName()) {}

TBmAlias::TBmAlias(std::string SettingsFile) : FIni(std::move(SettingsFile)) {}

std::string TBmAlias::GetDriver() const {
    for (const auto& [d, name] : DriverNames)
        if (d == Driver)
            return name;
    return {};
}

void TBmAlias::SetDriver(const std::string& Name) {
    Driver = tDrivers::drvNOSUPORTED;
    for (const auto& [d, name] : DriverNames)
        if (Name == name && d != tDrivers::drvNOSUPORTED)
            Driver = d;
}

void TBmAlias::Add() {
    if (FIni.empty())
        throw platform::Exception("Soubor nastavení nenalezen");
    const std::string driver = Driver == tDrivers::drvNOSUPORTED ? std::string() : GetDriver();
    for (const std::string* t : {&Alias, &Path})
        CheckLength(*t);
    platform::TMemIniFile ini(FIni);
    ini.WriteString(Section, Alias, Path);
    ini.WriteString(AliasSection(Alias), "TYPE", driver);
    ini.WriteString(AliasSection(Alias), "LANGUAGE DRIVER", "FoxPro Czech DOS895");
    ini.UpdateFile();
}

void TBmAlias::Delete() {
    if (FIni.empty())
        return;
    platform::TMemIniFile ini(FIni);
    ini.DeleteKey(Section, Alias);
    ini.EraseSection(AliasSection(Alias));
    ini.UpdateFile();
}

void TBmAlias::ReadLists() {
    fAliasList.clear();
    fPathList.clear();
    if (FIni.empty())
        return;
    const platform::TMemIniFile ini(FIni);
    fAliasList = ini.ReadSection(Section);
    for (const std::string& a : fAliasList)
        fPathList.push_back(ini.ReadString(Section, a, ""));
}

bool TBmAlias::IsAlias(const std::string& Name) {
    ReadLists();
    Path.clear();
    Alias.clear();
    Driver = tDrivers::drvNOSUPORTED;
    const std::string wanted = platform::UpperCaseUtf8(Name);
    for (size_t i = 0; i < fAliasList.size(); ++i)
        if (platform::UpperCaseUtf8(fAliasList[i]) == wanted) {
            Alias = fAliasList[i];
            Path = fPathList[i];
            SetDriver(TrimA(platform::TMemIniFile(FIni).ReadString(AliasSection(Alias), "TYPE", "")));
            return true;
        }
    return false;
}

void TBmAlias::GetAliasLst(std::vector<std::string>& List) {
    ReadLists();
    List = fAliasList;
}

TTempAlias::TTempAlias(const std::string& Folder, int& Next) {
    TBmAlias probe;
    std::string name;
    do
        name = "EnAl" + std::to_string(Next++);
    while (probe.IsAlias(name));
    FAlias.Alias = name;
    FAlias.Path = Folder;
    FAlias.Driver = tDrivers::drvDBASE;
    FAlias.Add();
}

TTempAlias::~TTempAlias() {
    try {
        FAlias.Delete();
    } catch (const platform::Exception&) {
        // the settings file could not be written: the alias stays, harmless beside its name
    }
}

} // namespace tarvo
