// The main window's values in the settings file: section "main" with its key table, the recent-file
// lists in "main\<list>_Items", the one-time conversion of the older layout, and the settings template
// beside the program. The web-service password lives in the per-user secret store, never in the file.
#pragma once

#include "shell/MruList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TMemIniFile;
}
class TUserPasswordWindow;

inline constexpr const char* MainIniSection = "main";
inline constexpr const char* WSDPIniSection = "WSDP";
inline constexpr const char* WSDPPasswordSecret = "WSDPPassword";
inline constexpr const char* UcetNeuveden = "UNeuveden";    // no account set
inline constexpr const char* HesloNeuvedeno = "HNeuvedeno"; // no password set

// The base address of the office's web viewing, ending with "/": the key "WebUrl" of the settings'
// section "KnWeb".
std::string NahlizeniUrl();
// The base URI of the office's web services, from which their namespaces and actions are made: the key
// "WsdpUrl" of the section "KnWeb" without a closing "/"; empty unless set, as no host is built in.
std::string WsdpBaseUri();

// The keys of section "main" with their defaults.
struct TMainIniValues {
    std::string JmSoubList;
    std::string DataPath;
    double ScrKoef = 1.0;
    int32_t ProtokolFixH = 16, ProtokolFloatH = 128, ProtokolFloatW = 256;
    int32_t Hillite_pen = 13, Edit_pen = 11;
    int32_t Mouse_wheel = 1, Mouse_wheelS = 0;
    bool CernaOkna = false;
    std::string WSDPAccount;
    std::string WSDPPassword;
    // Read only: set by the site in the file, never written by the program.
    std::string RelayUrl;       // section "WSDP"
    bool TestovaciData = false; // the developer's switch of the VFK import
    int32_t MaxObrazMB = 1024;  // the memory an image shown whole may take
    std::string MessageId;
    std::string VersionId;
};

// Reads every key over the values given (missing keys take the table's defaults); an unreadable
// "ScrKoef" keeps the value given. The password comes from the secret store: empty when none is
// stored or the store cannot be read.
void ReadMainIni(const platform::TMemIniFile& ini, TMainIniValues& v);
// "Ini_verze_2011" = "1" first, then every key; an empty account or password is written as its marker.
// The password goes to the secret store (removed from it when empty); the file holds only the marker.
void WriteMainIni(platform::TMemIniFile& ini, const TMainIniValues& v);

// A file of the older layout (no "Ini_verze_2011" in "main") gets the sections "MruOpen", "MruPripoj"
// and "MruOblibene" copied into "main\<list>_Items"; true when it was converted (not yet written).
bool ConvertOldMruSections(platform::TMemIniFile& ini);

// The template of the settings file in the program's folder: the settings file's name without its
// extension followed by "_.ini" (found without regard to case); "" when there is none.
std::string FindSettingsTemplate(const std::string& iniName);
// Copies the template over the settings file when the settings file is missing; true when copied.
bool CopySettingsTemplate(const std::string& iniName);

// "Heslo WSDP": the account of "TARVO.INI" in "OrvanCz/TARVO/" of the documents folder (section
// "MainForm", read when the file has it) in the user-and-password dialog; on OK the account is written
// there and into account and password, the password into the secret store. False when cancelled or
// without dialog.
bool HesloWSDP(std::string& account, std::string& password, TUserPasswordWindow* dialog);

} // namespace tarvo
