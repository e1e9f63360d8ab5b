/*
 * Looks a service's address up by its settings key, preferring the value in the settings file to
 * the built-in one in Defaults.
 */
#include "dblayers/KnWeb.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/IniFile.h"

#include <cstring>

namespace tarvo {

namespace {
struct TKnWebDefault {
    const char* Key;
    const char* Url;
};
constexpr TKnWebDefault Defaults[] = {
    {knweb::Geokodovani, "https://ags.cuzk.cz"},
    {knweb::Dokumenty, "https://www.cuzk.cz"},
    {knweb::Stahovani, "https://services.cuzk.cz"},
    {knweb::Vdp, "https://vdp.cuzk.cz"},
    {knweb::Existence, ""},
    {knweb::Oprava, "https://support.microsoft.com/kb/3140245"},
};
} // namespace

std::string KnWebUrl(const char* key) {
    const char* def = "";
    for (const TKnWebDefault& d : Defaults)
        if (std::strcmp(d.Key, key) == 0)
            def = d.Url;
    const std::string ini = IniFileName();
    std::string url =
        ini.empty() ? std::string(def) : platform::TMemIniFile(ini).ReadString("KnWeb", key, def);
    // Callers append paths that begin with "/", as HledAdrUrl does, so "host/base//" must become
    // "host/base" or the slash would double.
    while (url.ends_with('/'))
        url.pop_back();
    return url;
}

} // namespace tarvo
