// What the helper keeps beside the program and the settings file: the site options, the proxy
// settings (the password in the per-user secret store) and the printer set-up.
#include "shell/DMainPom.h"

#include "platform/Print.h" // TPrinterChoice

#include "foundation/DSysUtil_Files.h" // AppDir, AppNameUpper, IniFileName
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Secrets.h"

#include <charconv>
#include <fstream>
#include <map>

namespace tarvo {

namespace {
constexpr const char* ProxySection = "SETPROXY";
constexpr const char* PrinterSection = "Printer";

// Trims the end only. The options file is read in binary mode, so a line with Windows ending still
// carries its '\r', which would break the comparisons with "0" and "1".
std::string TrimLine(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}
} // namespace

// The file is searched for without regard to case, and its actual name is returned. When there is
// none the expected name comes back, never an empty one.
std::string SiteOptionsFileName() {
    const std::string name = AppDir() + AppNameUpper() + ".opt";
    const std::string found = platform::FindFileNoCase(name);
    return found.empty() ? name : found;
}

// The printer file lies beside the settings file and differs in extension alone: "a.ini" gives
// "a.prsW".
std::string PrinterSetupFileName(const std::string& iniName) {
    return platform::ChangeFileExt(iniName, ".prsW");
}

// A file that cannot be opened gives the options as TSiteOptions creates them.
TSiteOptions ReadSiteOptions(const std::string& fileName) {
    TSiteOptions o;
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return o;
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(in, line);) {
        // The split is at the first '=', so a value may contain more of them. Lines without one
        // are skipped. Keys are not trimmed, and emplace keeps the first of two equal keys.
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            values.emplace(line.substr(0, eq), TrimLine(line.substr(eq + 1)));
    }
    // Whatever is not exactly "0" switches the option on, even an empty value; a missing key
    // leaves it off. LongPopup is stricter and needs "1".
    auto present = [&](const char* key) {
        const auto it = values.find(key);
        return it != values.end() && it->second != "0";
    };
    o.AboutInHtml = present("AboutInHtml");
    o.AboutMaxim = present("AboutMaxim");
    o.LongPopup = values.count("LongPopup") && values["LongPopup"] == "1";
    if (const auto it = values.find("MessageHost"); it != values.end())
        o.MessageHost = it->second;
    o.AboutDelay = 2200;
    if (const auto it = values.find("AboutDelay"); it != values.end()) {
        const std::string& v = it->second;
        int32_t n = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // The whole value must be a number that fits: "3000" gives 3000, while "3000ms", an empty
        // value or an overflow keeps 2200. A negative number is accepted as it is.
        if (ec == std::errc() && end == v.data() + v.size() && !v.empty())
            o.AboutDelay = n;
    }
    return o;
}

void TMainPom::ReadProxySettings(const std::string& iniName) {
    platform::TMemIniFile ini(iniName);
    TIndyProxyRec& p = FIndyProxy;
    p.UseProxy = ini.ReadBool(ProxySection, "UseProxy", false);
    p.SavePassword = ini.ReadBool(ProxySection, "SavePass", true);
    p.Port = ini.ReadInteger(ProxySection, "Port", 0);
    p.Server = ini.ReadString(ProxySection, "ServerName", "");
    p.Username = ini.ReadString(ProxySection, "UserName", "");
    try {
        // No stored password gives an empty one, the same result as a failed read.
        p.CodePassword = platform::Secrets().Get(ProxyPassSecret).value_or("");
    } catch (const platform::ESecretError&) {
        p.CodePassword.clear(); // a damaged store gives no password; the user types it again
    }
}

// The new settings take effect in memory first. Without a settings file name the file part is
// skipped, but the secret store is still updated. An empty password, or one not to be saved,
// removes the stored one, which ReadProxySettings would otherwise bring back.
void TMainPom::SetProxyRec(const TIndyProxyRec& value) {
    FIndyProxy = value;
    const std::string iniName = IniFileName();
    if (!iniName.empty()) {
        platform::TMemIniFile ini(iniName);
        // The section is rewritten from nothing, so keys that are not written below do not survive
        // in it.
        ini.EraseSection(ProxySection);
        ini.WriteBool(ProxySection, "UseProxy", value.UseProxy);
        ini.WriteBool(ProxySection, "SavePass", value.SavePassword);
        ini.WriteInteger(ProxySection, "Port", value.Port);
        ini.WriteString(ProxySection, "ServerName", value.Server);
        ini.WriteString(ProxySection, "UserName", value.Username);
        ini.UpdateFile();
    }
    // The password never goes to the settings file.
    if (value.SavePassword && !value.CodePassword.empty())
        platform::Secrets().Put(ProxyPassSecret, value.CodePassword);
    else
        platform::Secrets().Remove(ProxyPassSecret);
}

// The values are matched by position, so their order must follow the fields of TPrinterChoice.
platform::TPrinterChoice PrinterChoice(const TPrinterSetup& s) {
    return {s.PrinterName, s.Copies, s.Landscape, s.PaperSize};
}

// A missing file leaves the current set-up alone, whereas a file lacking some keys resets those
// fields to the defaults given here.
void TMainPom::ReadPrinterSetup(const std::string& iniName) {
    const std::string name = PrinterSetupFileName(iniName);
    if (platform::FindFileNoCase(name).empty())
        return;
    platform::TMemIniFile ini(name);
    PrinterSetup.PrinterName = ini.ReadString(PrinterSection, "Name", "");
    PrinterSetup.Copies = ini.ReadInteger(PrinterSection, "Copies", 1);
    PrinterSetup.Landscape = ini.ReadBool(PrinterSection, "Landscape", false);
    PrinterSetup.PaperSize = ini.ReadString(PrinterSection, "PaperSize", "");
}

void TMainPom::PrinterSetupDialog() {
    // The dialog edits a copy, so cancelling it leaves the current set-up as it was.
    TPrinterSetup setup = PrinterSetup;
    if (!ShellDialogs().PrinterSetup(setup))
        return;
    PrinterSetup = setup;
    // The listener is told before the file is written, and also when there is no file name and the
    // set-up lasts for this run only.
    if (PrinterSetupChanged)
        PrinterSetupChanged();
    const std::string iniName = IniFileName();
    if (iniName.empty())
        return;
    platform::TMemIniFile ini(PrinterSetupFileName(iniName));
    ini.WriteString(PrinterSection, "Name", setup.PrinterName);
    ini.WriteInteger(PrinterSection, "Copies", setup.Copies);
    ini.WriteBool(PrinterSection, "Landscape", setup.Landscape);
    ini.WriteString(PrinterSection, "PaperSize", setup.PaperSize);
    ini.UpdateFile();
}

} // namespace tarvo
