/*
 * Loads the configured WMS and WMTS servers from INI files into record lists, writes them back,
 * and tracks which map layers are open. A server entry is spread over two places: a numbered
 * "URL|title" key in the common section and a section named by the title. The open-layer lists
 * hold plain pointers, so the shared context listens on the message bus and drops a layer when its
 * closing is announced. InitWmsServerFile has to run before ReadWmsServerList, which may itself
 * rewrite the file through WriteWmsServerList.
 */
#include "raster/UWmsPom.h"

#include "display/DgData.h" // TGDSource, GDM_GDSCLOSED
#include "raster/DGdsRas.h" // GDM_RASANSWER
#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Files.h" // DataSubDir
#include "foundation/DSysUtil_Web.h"   // Base64Encode, Base64Decode
#include "platform/AnsiCodec.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "raster/UWmsData.h"
#include "platform/Path.h" // FileExists
#include "platform/Secrets.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <any>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace tarvo {

namespace {

constexpr const char* ServersSection = "SERVERS";
constexpr const char* WmTsSection = "WMTS";
constexpr const char* SealMark = "enc1:";
constexpr int32_t DefaultMaxPix = 4096;

// Layer titles of the cadastral office's server as older files wrote them, without diacritics: the
// replacements in this order, every occurrence, letter case as written.
constexpr std::pair<const char*, const char*> CuzkTitleMends[] = {
    {"inverzni", "inverzní"},
    {"rehledk", "řehledk"},
    {"uzemi", "územi"},
    {"pracoviste", "pracoviště"},
    {"efinicni", "efiniční"},
    {"nalogove", "nalogové"},
    {"atastr nemovitosti", "atastr nemovitostí"},
    {"tastralni", "tastrální"},
    {"Cesky urad zememericky", "Český úřad zeměměřický"},
    {"kodu", "kódu"},
    {"odrobne", "odrobné"},
    {"olohova", "olohová"},
    {"bodova", "bodová"},
    {"ridruzene", "řidružené"},
    {"ecna bremena", "ěcná břemena"},
};

bool TitleHas(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The search goes on behind the inserted text, so a replacement that contains the searched part
// cannot loop. The searched part must not be empty.
void ReplaceEvery(std::string& s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// "URL|title" split at the first "|"; without one the title is empty.
std::pair<std::string, std::string> SplitUrlTitle(const std::string& value) {
    // Later bars belong to the title: "a|b|c" gives "a" and "b|c".
    const size_t bar = value.find('|');
    if (bar == std::string::npos)
        return {value, {}};
    return {value.substr(0, bar), value.substr(bar + 1)};
}

// A count read from the file, held to the keys the section really has.
int32_t CheckedCount(const platform::TMemIniFile& ini, const std::string& section, const char* key) {
    const int32_t count = ini.ReadInteger(section, key, 0);
    // The section's keys include the count key itself, so the limit is loose: COUNT=1000 beside
    // URL_0 and URL_1 gives 3, not 2. Callers must still expect a missing key within the range. A
    // negative count gives 0.
    const auto keys = static_cast<int32_t>(ini.ReadSection(section).size());
    return std::clamp(count, 0, keys);
}

// Image sizes outside what a request can carry read as the default.
int32_t ReadMaxPix(const platform::TMemIniFile& ini, const std::string& section, const char* key) {
    const int32_t v = ini.ReadInteger(section, key, DefaultMaxPix);
    return v >= 1 && v <= 65535 ? v : DefaultMaxPix;
}

std::string UrlKey(int32_t n) {
    return "URL_" + std::to_string(n);
}

std::string LvlKey(size_t n) {
    return "LVL_" + std::to_string(n);
}

std::string OpenPassword(const std::string& stored) {
    // The mark tells the two stored forms apart, so a plain password that itself began with it
    // would be taken for a sealed one.
    if (!stored.starts_with(SealMark))
        return stored; // written by hand or by an older version: sealed at the next write
    try {
        return platform::Secrets()
            .Open(Base64Decode(std::string_view(stored).substr(std::char_traits<char>::length(SealMark))))
            .value_or("");
    } catch (const platform::ESecretError&) {
        // A password that cannot be opened reads as empty, so one bad entry does not stop the
        // whole server list from loading.
        return {};
    }
}

std::string SealPassword(const std::string& password) {
    return SealMark + Base64Encode(platform::Secrets().Seal(password));
}

void WriteRegistryText(const std::string& fileName, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    // Lines are gathered in UTF-8 and converted to the ANSI code page in one go, just before
    // writing.
    platform::WriteFileAtomic(fileName, platform::AnsiCodec().FromUtf8(text));
}

std::string DataFolderFile(const char* name) {
    // Nothing is put between folder and name: DataSubDir has to supply the separator.
    return DataSubDir("") + name;
}

} // namespace

// Records.

void TWebServerReg::SaveToIni() {
    if (!FOwn || FOwn->FJmIni.empty())
        return;
    // The file is loaded first so that the other servers' sections survive the write. The number
    // of servers in the common section is not changed here; the virtual overload writes just this
    // record's keys.
    platform::TMemIniFile ini(FOwn->FJmIni);
    ini.SetCrLf(true);
    SaveToIni(ini);
    ini.UpdateFile();
}

void TWmsServerRegRec::SaveToIni(platform::TMemIniFile& ini) const {
    ini.WriteString(ServersSection, UrlKey(FIndex), FURL + "|" + FTitle);
    // Erasing first removes leftovers: when a record shrinks from eight layers to three, LVL_3 to
    // LVL_7 would otherwise stay in the file and also raise the limit that CheckedCount takes from
    // the number of keys.
    ini.EraseSection(FTitle);
    ini.WriteInteger(FTitle, "MAXPIX", FMaxPixW);
    ini.WriteInteger(FTitle, "MAXPIY", FMaxPixH);
    ini.WriteBool(FTitle, "TRANSPARENT", FTransparent);
    ini.WriteBool(FTitle, "CernePozadi", FCernePozadi);
    ini.WriteBool(FTitle, "Perokresba", FPerokresba);
    ini.WriteInteger(FTitle, "COUNT", static_cast<int32_t>(FDefLvl.size()));
    for (size_t i = 0; i < FDefLvl.size(); ++i)
        ini.WriteString(FTitle, LvlKey(i), FDefLvl[i]);
}

void TWmTsServerRegRec::SaveToIni(platform::TMemIniFile& ini) const {
    ini.WriteString(WmTsSection, UrlKey(FIndex), FURL + "|" + FTitle);
    ini.EraseSection(FTitle);
    // The section was just erased, so clearing the user name also removes the stored USER and
    // PASS; a password without a user is not kept.
    if (!FUser.empty()) {
        ini.WriteString(FTitle, "USER", FUser);
        ini.WriteString(FTitle, "PASS", SealPassword(FPass));
    }
    ini.WriteString(FTitle, "Layer", FLayer);
    ini.WriteString(FTitle, "DataDir", FDir);
}

void TWmxObjectList::Delete(size_t index) {
    if (index >= FItems.size())
        return;
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
    // FIndex is the n of the URL_n key. Without renumbering, deleting record 1 of 3 would leave
    // the indexes 0 and 2, and a file written with COUNT=2 would lack URL_1.
    for (size_t i = 0; i < FItems.size(); ++i)
        FItems[i]->FIndex = static_cast<int32_t>(i);
}

// Lists of open layers.

int32_t TDSWmxList::AddItem(TGDSource* source) {
    FItems.push_back(source);
    return static_cast<int32_t>(FItems.size()) - 1;
}

void TDSWmxList::DeleteItem(size_t index) {
    if (index < FItems.size())
        FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
}

int32_t TDSWmxList::IndexOfURL(const std::string& url) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (platform::SameTextUtf8(FItems[i]->SourceName(), url))
            return static_cast<int32_t>(i);
    return -1;
}

std::string TDSWmxList::ListOfURL() const {
    std::string out;
    for (const TGDSource* g : FItems)
        out += g->SourceName() + ";";
    return out;
}

int32_t TDSWmxList::IndexOf(const TGDSource* source) const {
    const auto it = std::find(FItems.begin(), FItems.end(), source);
    return it == FItems.end() ? -1 : static_cast<int32_t>(it - FItems.begin());
}

int32_t TDSWmsList::AddItem(TGDSource* source) {
    // The layer is appended before the search so that it can itself be found. The result is the
    // new layer's position, not that of the cadastral layer.
    const int32_t at = TDSWmxList::AddItem(source);
    IndexOfWmsCUZK0();
    return at;
}

int32_t TDSWmsList::IndexOfWmsCUZK0() {
    // The result goes into the shared context whichever list object is asked. Each port may be
    // unset and is tested before use, because calling an empty std::function throws. Without a
    // CuzkConfirmed port the connection counts as unconfirmed.
    TWmsPomContext& ctx = WmsPomCtx();
    int32_t i = IndexOfURL(ctx.CuzkWmsUrl);
    if (i < 0)
        i = IndexOfURL(ctx.CuzkWmsUrlOld);
    if (i >= 0) {
        ctx.CuzkWmsSource = (*this)[static_cast<size_t>(i)];
        const bool confirmed = ctx.Ports.CuzkConfirmed && ctx.Ports.CuzkConfirmed();
        if (!confirmed && ctx.Ports.TestInternetCUZK)
            ctx.Ports.TestInternetCUZK();
    } else {
        ctx.CuzkWmsSource = nullptr;
        if (ctx.Ports.UncheckKnWMS)
            ctx.Ports.UncheckKnWMS();
    }
    return i;
}

void TDSWmsList::SaveUserDef(const IWmsUserDef* source, const std::string& fileName) {
    if (!source)
        return;
    auto trueFalse = [](bool b) { return std::string(b ? "True" : "False"); };
    // The names are fetched once, so COUNT and the LVL_ lines agree: two names give COUNT=2, LVL_0
    // and LVL_1.
    const std::vector<std::string> names = source->WmsActiveLayerNames();
    std::vector<std::string> lines = {
        "[SERVER]",
        "URL=" + source->WmsSourceName() + "|" + source->WmsTitle(),
        "[LAYERS]",
        "TRANSPARENT=" + trueFalse(source->WmsTransparent()),
        "CERNEPOZADI=" + trueFalse(source->WmsCernePozadi()),
        "MAXPIX=" + std::to_string(source->WmsMaxPixW()),
        "MAXPIY=" + std::to_string(source->WmsMaxPixH()),
        "COUNT=" + std::to_string(names.size()),
    };
    for (size_t k = 0; k < names.size(); ++k)
        lines.push_back(LvlKey(k) + "=" + names[k]);
    WriteRegistryText(fileName, lines);
}

// The program's state.

TWmsPomContext::TWmsPomContext() {
    Listen();
}

TWmsPomContext::~TWmsPomContext() {
    // The registered handler captures this, so it must leave the bus before the context is gone.
    platform::MessageBus().Unregister(FReceiver);
}

void TWmsPomContext::Listen() {
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        // The pointer form of any_cast gives null unless LParam holds exactly a TGDSource*. A
        // sender that posts a derived pointer type, such as TGdsRast*, is therefore ignored.
        const auto* g = std::any_cast<TGDSource*>(&m.LParam);
        if (!g || !*g)
            return;
        if (m.Msg == GDM_RASANSWER) {
            // The cast is unchecked: GDM_RASANSWER may be posted only for a source that really is
            // a TGdsRast.
            static_cast<TGdsRast*>(*g)->RedrawAnswered();
            return;
        }
        if (m.Msg != GDM_GDSCLOSED)
            return;
        // The message does not say which kind of layer closed, so both lists are searched, by
        // address alone. The static_cast gives both elements of the braced list one type, which
        // the loop needs.
        for (TDSWmxList* list : {static_cast<TDSWmxList*>(&WmsOpenList), &WmTsOpenList})
            if (const int32_t i = list->IndexOf(*g); i >= 0)
                list->DeleteItem(static_cast<size_t>(i));
        if (CuzkWmsSource == *g) {
            CuzkWmsSource = nullptr;
            if (Ports.UncheckKnWMS)
                Ports.UncheckKnWMS();
        }
    });
}

uint32_t TWmsPomContext::Receiver() {
    // The bus forgets its receivers when the platform's state is reset.
    if (!platform::MessageBus().IsRegistered(FReceiver))
        Listen();
    // The number can change after a bus reset, so a caller should ask for it again rather than
    // keep it.
    return FReceiver;
}

void TWmsPomContext::Reset() {
    // Clearing forgets the layers without closing them. The ports are emptied without being
    // called, and both addresses return to the defaults, replacing values set from outside.
    // Receiver comes last to register again if the bus has lost the handler.
    WmsOpenList.Clear();
    WmTsOpenList.Clear();
    CuzkWmsSource = nullptr;
    CuzkWmsUrl = DefaultCuzkWmsUrl;
    CuzkWmsUrlOld = DefaultCuzkWmsUrlOld;
    Ports = {};
    Receiver();
}

TWmsPomContext& WmsPomCtx() {
    // The comma expression registers the reset handler once, together with the first construction.
    // The handler calls this function again, so it must not run until the context is complete. The
    // object is built in place, being uncopyable, which keeps the this captured by Listen valid.
    static TWmsPomContext context = (RegisterStateReset([] { WmsPomCtx().Reset(); }), TWmsPomContext{});
    return context;
}

// Files.

std::string WmsServersFileName() {
    return DataFolderFile("WmsServers6.def");
}

std::string WmTsServersFileName() {
    return DataFolderFile("WmTs6.def");
}

std::string WmsUserDefDir() {
    return DataSubDir("WmsUziv");
}

void InitWmsServerFile(const std::string& fileName) {
    if (!platform::FileExists(fileName)) {
        // COUNT must match the LVL_ lines, here 0 to 7. The titles already have the spelling that
        // the mends in ReadWmsServerList produce, so reading this file does not trigger a rewrite.
        WriteRegistryText(fileName, {
                                "[SERVERS]",
                                "COUNT=1",
                                "URL_0=" + WmsPomCtx().CuzkWmsUrl + "|CUZK_KN",
                                "[CUZK_KN]",
                                "MAXPIX=4096",
                                "MAXPIY=4096",
                                "TRANSPARENT=1",
                                "CernePozadi=1",
                                "Perokresba=1",
                                "COUNT=8",
                                "LVL_0=Katastr nemovitostí inverzní",
                                "LVL_1=Pozemkový katastr inverzní",
                                "LVL_2=Přehledky",
                                "LVL_3=Přehledka-kat. pracoviště",
                                "LVL_4=Přehledka-kat. územi",
                                "LVL_5=Přehledka-kraje",
                                "LVL_6=Definiční body budov - KN",
                                "LVL_7=Definiční body parcel - KN",
                            });
        return;
    }
    const std::string newer = fileName + "0";
    if (!platform::FileExists(newer))
        return;
    // A file without "Verze" counts as 0 here, though ReadWmsServerList takes it as 1. The default
    // content has no such key, so a neighbour with version 1 replaces it; equal versions leave
    // both files alone.
    const int32_t version = platform::TMemIniFile(fileName).ReadInteger("Init", "Verze", 0);
    const int32_t newerVersion = platform::TMemIniFile(newer).ReadInteger("Init", "Verze", 0);
    if (newerVersion > version && std::rename(newer.c_str(), fileName.c_str()) != 0)
        throw platform::Exception("Soubor " + newer + " nelze přejmenovat: " + platform::OsErrorText(errno));
}

int32_t ReadWmsServerList(TWmxObjectList& list) {
    list.Clear();
    const platform::TMemIniFile ini(list.FJmIni);
    int32_t version = ini.ReadInteger("Init", "Verze", 1);
    bool mended = false;
    const int32_t count = CheckedCount(ini, ServersSection, "COUNT");
    for (int32_t n = 0; n < count; ++n) {
        auto [url, title] = SplitUrlTitle(ini.ReadString(ServersSection, UrlKey(n), ""));
        if (title.empty())
            continue;
        // The index is the place in the list, not n: if URL_1 has no title, the record from URL_2
        // gets index 1.
        auto rec = std::make_unique<TWmsServerRegRec>(&list, static_cast<int32_t>(list.Count()));
        rec->FURL = std::move(url);
        rec->FTitle = std::move(title);
        const std::string& t = rec->FTitle;
        const std::string upper = platform::UpperCaseUtf8(t);
        rec->FMaxPixW = ReadMaxPix(ini, t, "MAXPIX");
        rec->FMaxPixH = ReadMaxPix(ini, t, "MAXPIY");
        rec->FTransparent = ini.ReadBool(t, "TRANSPARENT", true);
        rec->FCernePozadi = ini.ReadBool(t, "CernePozadi", true);
        // The title matters only when the key is missing: in a version 0 file "Ortofoto" contains
        // ORTO in upper case and defaults to false, while other titles default to true.
        rec->FPerokresba = ini.ReadBool(t, "Perokresba", !(version == 0 && TitleHas(upper, "ORTO")));
        const bool cuzk = TitleHas(upper, "CUZK_KN");
        const int32_t layers = CheckedCount(ini, t, "COUNT");
        for (int32_t i = 0; i < layers; ++i) {
            std::string value = ini.ReadString(t, LvlKey(static_cast<size_t>(i)), "");
            if (value.empty())
                continue;
            if (cuzk) {
                // Mended text no longer contains the parts searched for, so the comparison finds a
                // change only once and later readings do not rewrite the file.
                const std::string before = value;
                for (const auto& [from, to] : CuzkTitleMends)
                    ReplaceEvery(value, from, to);
                mended = mended || value != before;
            }
            rec->FDefLvl.push_back(std::move(value));
        }
        list.Add(std::move(rec));
    }
    const bool upgraded = version == 0;
    if (upgraded)
        version = 1;
    // The rewrite waits until every record is loaded, because it builds the file from the list
    // alone. Entries skipped above for lack of a title are gone afterwards.
    if (mended || upgraded)
        WriteWmsServerList(list, version);
    return version;
}

void WriteWmsServerList(const TWmxObjectList& list, int32_t version) {
    platform::TMemIniFile ini(list.FJmIni);
    // Starting from an empty file drops the sections of deleted or renamed servers. COUNT comes
    // from the list but the URL_ keys from each FIndex, so the indexes must run from 0 to Count()
    // - 1.
    ini.Clear();
    ini.SetCrLf(true);
    ini.WriteInteger("Init", "Verze", version);
    ini.WriteInteger(ServersSection, "COUNT", static_cast<int32_t>(list.Count()));
    for (size_t i = 0; i < list.Count(); ++i)
        list[i].SaveToIni(ini);
    ini.UpdateFile();
}

void ReadWmTsServerList(TWmxObjectList& list) {
    list.Clear();
    const platform::TMemIniFile ini(list.FJmIni);
    const int32_t count = CheckedCount(ini, WmTsSection, "count");
    for (int32_t n = 0; n < count; ++n) {
        auto [url, title] = SplitUrlTitle(ini.ReadString(WmTsSection, UrlKey(n), ""));
        // Every entry up to the count becomes a record, even one without a title, so here FIndex
        // equals n.
        auto rec = std::make_unique<TWmTsServerRegRec>(&list, static_cast<int32_t>(list.Count()));
        rec->FURL = std::move(url);
        rec->FTitle = std::move(title);
        const std::string& t = rec->FTitle;
        rec->FDir = ini.ReadString(t, "DataDir", "");
        rec->FLayer = ini.ReadString(t, "Layer", "");
        rec->FUser = ini.ReadString(t, "USER", "");
        rec->FPass = OpenPassword(ini.ReadString(t, "PASS", ""));
        list.Add(std::move(rec));
    }
}

int32_t ConnectCuzkWms(TWmsData& wms) {
    wms.ActSRS = "EPSG:5514";
    wms.SetHost("", WmsPomCtx().CuzkWmsUrl);
    // The empty list has to be ruled out before the first layer is used below. A failed connection
    // and a server without layers raise the same text.
    if (!wms.ErrCode.empty() || wms.Capability().FLayers.Count() == 0)
        throw platform::Exception("WMS nepodporuje SJTSK");
    const TWmsLayer* first = wms.GetLayer(0);
    int32_t i = first->IndexOfSRS("EPSG:5514");
    // WMS 1.3.0 calls the reference system CRS, earlier versions SRS, so both lists are tried. The
    // returned index does not tell which list it belongs to.
    if (i < 0)
        i = first->IndexOfCRS("EPSG:5514");
    if (i < 0)
        throw platform::Exception("WMS nepodporuje SJTSK");
    return i;
}

} // namespace tarvo
