/*
 * Moves the main window's values between the settings file and TMainIniValues, while the password
 * takes its own route through the secret store. ReadMainIni and WriteMainIni share section "main",
 * but the keys set by the site are only read. ConvertOldMruSections has to run before WriteMainIni
 * on the same file, because WriteMainIni sets the version key that marks a file as converted.
 * HesloWSDP works on another file, TARVO.INI, yet reads and replaces the same stored password.
 */
#include "shell/MpMain_Settings.h"

#include "foundation/DSysUtil_Files.h" // AppDir, CopyFileToDir
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Secrets.h"
#include "platform/Utf8.h"
#include "shell/ShellWindows.h" // TUserPasswordWindow

#include <algorithm>

namespace tarvo {

namespace {
constexpr const char* IniVersionKey = "Ini_verze_2011";
constexpr const char* OldMruSections[] = {"MruOpen", "MruPripoj", "MruOblibene"};

// A missing secret and a store that raises ESecretError both give an empty string, so callers
// cannot tell the two apart.
std::string StoredPassword() {
    try {
        return platform::Secrets().Get(WSDPPasswordSecret).value_or("");
    } catch (const platform::ESecretError&) {
        return ""; // a damaged or foreign store reads as no password
    }
}
} // namespace

void ReadMainIni(const platform::TMemIniFile& ini, TMainIniValues& v) {
    const TMainIniValues d;
    const char* s = MainIniSection;
    v.JmSoubList = ini.ReadString(s, "JmSoubList", d.JmSoubList);
    v.DataPath = ini.ReadString(s, "DataPath", d.DataPath);
    v.ProtokolFixH = ini.ReadInteger(s, "ProtokolFixH", d.ProtokolFixH);
    v.ProtokolFloatH = ini.ReadInteger(s, "ProtokolFloatH", d.ProtokolFloatH);
    v.ProtokolFloatW = ini.ReadInteger(s, "ProtokolFloatW", d.ProtokolFloatW);
    // The fallback is the caller's value, not the one in d, so v must already hold a usable
    // ScrKoef before the call.
    v.ScrKoef = ini.ReadFloat(s, "ScrKoef", v.ScrKoef); // a decimal comma reads too
    v.Hillite_pen = ini.ReadInteger(s, "Hillite_pen", d.Hillite_pen);
    v.Edit_pen = ini.ReadInteger(s, "Edit_pen", d.Edit_pen);
    v.Mouse_wheel = ini.ReadInteger(s, "Mouse_wheel", d.Mouse_wheel);
    v.Mouse_wheelS = ini.ReadInteger(s, "Mouse_wheelS", d.Mouse_wheelS);
    v.CernaOkna = ini.ReadBool(s, "CernaOkna", d.CernaOkna);
    v.WSDPAccount = ini.ReadString(s, "WSDPAccount", d.WSDPAccount);
    // The file holds only the marker; the password itself is in the secret store.
    v.WSDPPassword =
        ini.ReadString(s, "WSDPPassword", "") == HesloNeuvedeno ? HesloNeuvedeno : StoredPassword();
    v.MessageId = ini.ReadString(s, "MessageId", d.MessageId);
    v.VersionId = ini.ReadString(s, "VersionId", d.VersionId);
    v.RelayUrl = ini.ReadString(WSDPIniSection, "RelayUrl", d.RelayUrl);
    v.TestovaciData = ini.ReadBool(s, "TestovaciData", d.TestovaciData);
    v.MaxObrazMB = ini.ReadInteger(s, "MaxObrazMB", d.MaxObrazMB);
}

// Changes ini only in memory and leaves UpdateFile to the caller, whereas the secret store is
// called right here. RelayUrl, TestovaciData and MaxObrazMB are not touched, so the site's entries
// survive.
void WriteMainIni(platform::TMemIniFile& ini, const TMainIniValues& v) {
    const char* s = MainIniSection;
    ini.WriteString(s, IniVersionKey, "1");
    ini.WriteString(s, "JmSoubList", v.JmSoubList);
    ini.WriteString(s, "DataPath", v.DataPath);
    ini.WriteFloat(s, "ScrKoef", v.ScrKoef); // always with '.'
    ini.WriteInteger(s, "ProtokolFixH", v.ProtokolFixH);
    ini.WriteInteger(s, "ProtokolFloatH", v.ProtokolFloatH);
    ini.WriteInteger(s, "ProtokolFloatW", v.ProtokolFloatW);
    ini.WriteInteger(s, "Hillite_pen", v.Hillite_pen);
    ini.WriteInteger(s, "Edit_pen", v.Edit_pen);
    ini.WriteInteger(s, "Mouse_wheel", v.Mouse_wheel);
    ini.WriteInteger(s, "Mouse_wheelS", v.Mouse_wheelS);
    ini.WriteBool(s, "CernaOkna", v.CernaOkna);
    ini.WriteString(s, "WSDPAccount", v.WSDPAccount.empty() ? UcetNeuveden : v.WSDPAccount);
    // ReadMainIni can put the marker itself into WSDPPassword, so it counts as no password just as
    // an empty string does; without the second test the marker would be stored as a secret.
    const bool noPassword = v.WSDPPassword.empty() || v.WSDPPassword == HesloNeuvedeno;
    if (noPassword)
        ini.WriteString(s, "WSDPPassword", HesloNeuvedeno);
    else
        ini.DeleteKey(s, "WSDPPassword");
    // The marker is already written or deleted at this point, so a store error does not change
    // what the file will say. After a failed Put the next ReadMainIni finds no marker and takes
    // what the store gives.
    try {
        if (noPassword)
            platform::Secrets().Remove(WSDPPasswordSecret);
        else
            platform::Secrets().Put(WSDPPasswordSecret, v.WSDPPassword);
    } catch (const platform::ESecretError&) {
        // The store cannot be written: the password is kept for this run only, never in the file.
    }
    ini.WriteString(s, "MessageId", v.MessageId);
    ini.WriteString(s, "VersionId", v.VersionId);
}

bool ConvertOldMruSections(platform::TMemIniFile& ini) {
    if (ini.ValueExists(MainIniSection, IniVersionKey))
        return false;
    bool converted = false;
    for (const char* old : OldMruSections) {
        if (!ini.SectionExists(old))
            continue;
        const std::vector<std::string> lines = ini.ReadSectionValues(old);
        // "MruOpen" becomes "main\MruOpen_Items", the same name TMruList::Section builds for a
        // list called "MruOpen".
        const std::string target = std::string(MainIniSection) + "\\" + old + "_Items";
        // Clears items of an earlier, longer list that the new numbering would not overwrite.
        ini.EraseSection(target);
        ini.WriteInteger(target, "Count", static_cast<int32_t>(lines.size()));
        for (size_t i = 0; i < lines.size(); ++i) {
            // Only the first '=' separates key from value, so "File1=/a/b=c.vfk" gives
            // "/a/b=c.vfk". A line without '=' is taken whole.
            const size_t eq = lines[i].find('=');
            ini.WriteString(target, "Item" + std::to_string(i),
                            eq == std::string::npos ? lines[i] : lines[i].substr(eq + 1));
        }
        converted = true;
    }
    return converted;
}

std::string FindSettingsTemplate(const std::string& iniName) {
    // A settings file "Tarvo.ini" gives the stem "Tarvo" and so the template "Tarvo_.ini". An
    // empty stem would otherwise look for a file named just "_.ini".
    const std::string stem = platform::ChangeFileExt(platform::ExtractFileName(iniName), "");
    if (stem.empty())
        return "";
    return platform::FindFileNoCase(AppDir() + stem + "_.ini");
}

bool CopySettingsTemplate(const std::string& iniName) {
    if (iniName.empty() || platform::FileExists(iniName))
        return false;
    const std::string source = FindSettingsTemplate(iniName);
    if (source.empty())
        return false;
    CopyFileToDir(source, iniName);
    return true;
}

bool HesloWSDP(std::string& account, std::string& password, TUserPasswordWindow* dialog) {
    const std::string dir = DataSubDir("TARVO");
    if (dir.empty() || !dialog)
        return false;
    std::string name = platform::FindFileNoCase(dir + "TARVO.INI");
    if (name.empty())
        name = dir + "TARVO.INI";
    platform::TMemIniFile ini(name);
    if (ini.SectionExists("Mainform")) {
        account = ini.ReadString("MainForm", "WSDPAccount", account);
        password = StoredPassword();
    }
    // The dialog works on copies, so after a cancel the caller's variables hold the values loaded
    // above and not what was typed.
    std::string user = account, secret = password;
    if (!dialog->Zadej("pro WSDP", user, secret))
        return false;
    ini.WriteString("MainForm", "WSDPAccount", user);
    ini.DeleteKey("MainForm", "WSDPPassword");
    ini.UpdateFile();
    // ESecretError is not caught here, unlike in WriteMainIni: it reaches the caller after
    // TARVO.INI is updated and before account and password are assigned.
    if (secret.empty())
        platform::Secrets().Remove(WSDPPasswordSecret);
    else
        platform::Secrets().Put(WSDPPasswordSecret, secret);
    account = user;
    password = secret;
    return true;
}

} // namespace tarvo
