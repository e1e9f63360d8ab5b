// The map-server registry: the configured WMS and WMTS servers with their INI files in the data folder,
// the user definitions (".wmsi") of open WMS layers, and the program's lists of the map-service layers
// open now, with the cadastral office's WMS layer among them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TGDSource;
namespace platform {
class TMemIniFile;
}

class TWmxObjectList;

// One configured server. FIndex is its position in the owning list and the n of its "URL_n" key.
class TWebServerReg {
public:
    TWebServerReg(TWmxObjectList* own, int32_t index) : FOwn(own), FIndex(index) {}
    virtual ~TWebServerReg() = default;

    // Writes the record into its owner's file at once (read, changed, written whole); nothing without an
    // owner or a file name.
    void SaveToIni();
    // The record's keys in a file that the caller writes.
    virtual void SaveToIni(platform::TMemIniFile&) const {}

    TWmxObjectList* FOwn = nullptr; // none for a record made only to open a user definition
    int32_t FIndex = 0;
    int32_t FNumOpen = 0; // open layers of this server; above 0 the row shows as connected
    std::string FURL;     // base address of the service, without query
    std::string FTitle;   // unique in its list without regard to case; names its section
};

class TWmsServerRegRec : public TWebServerReg {
public:
    using TWebServerReg::TWebServerReg;
    using TWebServerReg::SaveToIni;
    void SaveToIni(platform::TMemIniFile& ini) const override;

    std::vector<std::string> FDefLvl; // titles of the layers switched on after connecting
    int32_t FMaxPixW = 4096;          // largest image requested, pixels
    int32_t FMaxPixH = 4096;
    bool FCernePozadi = false; // black background
    bool FTransparent = true;
    bool FPerokresba = true; // line work: PNG is preferred to JPEG
};

class TWmTsServerRegRec : public TWebServerReg {
public:
    using TWebServerReg::TWebServerReg;
    using TWebServerReg::SaveToIni;
    // The password is written sealed ("enc1:" and Base64) under the user's key of the secret store.
    void SaveToIni(platform::TMemIniFile& ini) const override;

    std::string FLayer; // identifier of the layer shown
    std::string FDir;   // tile-cache folder; empty or "<UNDEF>" while not chosen
    std::string FUser;  // account name, empty for none
    std::string FPass;  // the account's password, in clear only in memory
};

// The owning list of records and the INI file they write to.
class TWmxObjectList {
public:
    explicit TWmxObjectList(std::string fileName) : FJmIni(std::move(fileName)) {}

    size_t Count() const { return FItems.size(); }
    TWebServerReg& operator[](size_t i) const { return *FItems[i]; }
    template <class T> T* Item(size_t i) const { return dynamic_cast<T*>(FItems[i].get()); }
    void Add(std::unique_ptr<TWebServerReg> rec) { FItems.push_back(std::move(rec)); }
    // Frees the record and numbers the rest by their positions.
    void Delete(size_t index);
    void Clear() { FItems.clear(); }

    std::string FJmIni;

private:
    std::vector<std::unique_ptr<TWebServerReg>> FItems;
};

// What a user definition takes from an open WMS layer.
class IWmsUserDef {
public:
    virtual ~IWmsUserDef() = default;
    virtual std::string WmsSourceName() const = 0; // the server address
    virtual std::string WmsTitle() const = 0;
    virtual bool WmsTransparent() const = 0;
    virtual bool WmsCernePozadi() const = 0;
    virtual int32_t WmsMaxPixW() const = 0;
    virtual int32_t WmsMaxPixH() const = 0;
    // Names (not titles) of the active layers, in the order of the layer's active list.
    virtual std::vector<std::string> WmsActiveLayerNames() const = 0;
};

// The open WMTS layers, by reference; a layer is known by its source name, the server's address.
class TDSWmxList {
public:
    virtual ~TDSWmxList() = default;

    // Appends; the position.
    virtual int32_t AddItem(TGDSource* source);
    // Forgets the entry; the layer itself is left alone.
    void DeleteItem(size_t index);
    // First position whose source name equals url without regard to case; -1 for none.
    int32_t IndexOfURL(const std::string& url) const;
    // Every source name followed by ";".
    std::string ListOfURL() const;
    int32_t IndexOf(const TGDSource* source) const;

    void Clear() { FItems.clear(); }
    size_t Count() const { return FItems.size(); }
    TGDSource* operator[](size_t i) const { return FItems[i]; }

private:
    std::vector<TGDSource*> FItems;
};

// The open WMS layers.
class TDSWmsList : public TDSWmxList {
public:
    // Appends, then finds the cadastral office's layer again.
    int32_t AddItem(TGDSource* source) override;
    // The position of the cadastral office's layer (the current address first); it becomes CuzkWmsSource
    // and, while the connection is unconfirmed, the connection test starts. None found: CuzkWmsSource is
    // none and "ČÚZK mapy WMS" loses its check mark.
    int32_t IndexOfWmsCUZK0();
    // Writes the whole user definition of an open layer; nothing without one.
    static void SaveUserDef(const IWmsUserDef* source, const std::string& fileName);
};

// What the registry needs of the shell.
struct TWmsPomPorts {
    std::function<bool()> CuzkConfirmed;     // the connection to the cadastral office is known to be up
    std::function<void()> TestInternetCUZK;  // starts the connection test
    std::function<void()> UncheckKnWMS;      // "ČÚZK mapy WMS" loses its check mark
    std::function<void()> CheckKnWMS;        // and gets it
    std::function<bool()> JeQYDMain;         // a work drawing is the main drawing: black without a view
    std::function<bool()> WmsInfoMode;       // "WMS feature info" is checked
    // The feature-information window takes an answer of a layer (its bytes, the layer's title).
    std::function<void(std::string answer, const std::string& caption)> AddWmsInfo;
    // A user definition was saved: the map-service dialog, when it exists, lists them again (1411).
    std::function<void()> UserDefsChanged;
};

class TWmsData;

// The cadastral office's WMS (CuzkWmsUrl) connected for S-JTSK: the index of "EPSG:5514" among the first
// layer's SRS names, else among its CRS names. Raises "WMS nepodporuje SJTSK" for a server that fails or
// lacks it.
int32_t ConnectCuzkWms(TWmsData& wms);

inline constexpr const char* DefaultCuzkWmsUrl = "https://services.cuzk.cz/wms/wms.asp";
inline constexpr const char* DefaultCuzkWmsUrlOld = "http://services.cuzk.cz/wms/wms.asp";

// The program's state of the registry. The lists drop a layer as soon as it announces its end (1359).
struct TWmsPomContext {
    TDSWmsList WmsOpenList;
    TDSWmxList WmTsOpenList;
    TGDSource* CuzkWmsSource = nullptr;
    // The cadastral office's WMS, now and formerly; an installation may change them (settings file).
    std::string CuzkWmsUrl = DefaultCuzkWmsUrl;
    std::string CuzkWmsUrlOld = DefaultCuzkWmsUrlOld;
    TWmsPomPorts Ports;

    TWmsPomContext();
    ~TWmsPomContext();
    TWmsPomContext(const TWmsPomContext&) = delete;
    TWmsPomContext& operator=(const TWmsPomContext&) = delete;
    void Reset();
    // The receiver of the redraws that servers' answers post (GDM_RASANSWER).
    uint32_t Receiver();

private:
    void Listen();
    uint32_t FReceiver = 0; // on the message bus
};
TWmsPomContext& WmsPomCtx();

// The server files in the data folder (bare names when it cannot be made), the user definitions' folder.
std::string WmsServersFileName();
std::string WmTsServersFileName();
std::string WmsUserDefDir();

// Before the first reading: a missing file gets the default content (the cadastral office's server with
// its eight layers); a newer "<name>0" beside it takes its place.
void InitWmsServerFile(const std::string& fileName);
// Reads the WMS records into the list (emptied first) and gives the file's version. A file of version 0,
// or with layer titles of the cadastral office's server that lost their diacritics, is rewritten at once
// (version 1, mended titles). A missing file is an empty list.
int32_t ReadWmsServerList(TWmxObjectList& list);
// Writes the whole file: the version, the count and every record in list order.
void WriteWmsServerList(const TWmxObjectList& list, int32_t version);
// Reads the WMTS records into the list (emptied first).
void ReadWmTsServerList(TWmxObjectList& list);

} // namespace tarvo
