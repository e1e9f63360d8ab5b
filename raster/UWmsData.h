// One attached WMS server (versions 1.1.0, 1.1.1 and 1.3.0): its capabilities read into a model of the
// service, its requests and formats and its tree of layers, the S-JTSK view of it (every layer must offer
// EPSG:5514 or EPSG:2065), and the request side: the chosen layers with their GetMap parameters, the
// requests for an area and size with the image's georeference, and one combined GetMap and GetFeatureInfo
// over all chosen layers. Boxes handed in are S-JTSK (X, Y positive); requests carry the EPSG:5514 form.
#pragma once

#include "foundation/SIGLIB.h"        // TDRect
#include "foundation/SIGLIB_Transf.h" // T2DTransf
#include "raster/RasHdrA.h"           // TListRastrFormat
#include "raster/UGetHttpData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TWmsData;
class TWmsLayerData;

struct TOnlineResourceRec {
    int32_t FEATURE_COUNT = 1;
    std::string xmlns_xlink, xlink_type, xlink_href;
};

// Name and title; the abstract is kept only by the descendants that have one.
class TWmsDataObj1 {
public:
    virtual ~TWmsDataObj1() = default;
    virtual void SetAbstract(const std::string&) {}
    virtual std::string Abstract() const { return {}; }

    std::string FName, FTitle;
};

class TWmsDataObjA : public TWmsDataObj1 {
public:
    void SetAbstract(const std::string& Value) override { FAbstract = Value; }
    std::string Abstract() const override { return FAbstract; }

    std::string FAbstract;
};

struct TContactPersonPrimaryRec {
    std::string ContactPerson, ContactOrganization;
};
struct TContactAddressRec {
    std::string AddressType, Address, City, StateOrProvince, PostCode, Country;
};

class TWmsService : public TWmsDataObjA {
public:
    std::vector<std::string> FKEYWORDLIST;
    TOnlineResourceRec FOnlineResource;
    TContactPersonPrimaryRec FContactPersonPrimary;
    TContactAddressRec FContactAddress;
    std::string FCONTACTELECTRONICMAILADDRESS, FFees, FAccessConstraints;
    int32_t FmaxWidth = 0, FMaxHeight = 0; // the largest image the server delivers, 0 when not given
};

// The formats of one request with their codes, and its GET and POST addresses.
class TWmsRequestData : public TListRastrFormat {
public:
    TOnlineResourceRec FGet, FPost;
};

struct TWmsRequest {
    TWmsRequestData FGetCapabilities, FGetMap, FGetFeatureInfo, FDescribeLayer, FGetLegendGraphic, FGetStyles;
};

struct TWmsBoundingBox {
    std::string FTYP; // "SRS" or "CRS": the attribute that named the system
    std::string FSRS;
    TDRect FBBox; // minx, miny, maxx, maxy as written
    std::string FResX, FResY;
};

class TFWmsBoundings {
public:
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // The last box whose system equals Name without regard to case, or -1.
    int32_t IndexOfSRS(const std::string& Name) const;
    // Empty texts or an all-zero box for an index out of range.
    std::string GetTyp(int32_t Index) const;
    std::string GetSRS(int32_t Index) const;
    TDRect GetBBox(int32_t Index) const;
    std::string GetResX(int32_t Index) const;
    std::string GetResY(int32_t Index) const;
    // Every box of Source with its system upper-cased, in place of these.
    void AssignFrom(const TFWmsBoundings& Source);

    std::vector<TWmsBoundingBox> FItems;
    bool FInheritance = false; // the boxes were copied from the parent layer
};

class TFWmsStyles {
public:
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // "" for "default" (any case) and for an index out of range.
    std::string GetStyleName(int32_t Index) const;
    std::string GetStyleTitle(int32_t Index) const;

    std::vector<TWmsDataObjA> FItems;
};

struct TWmsMetadataURL {
    std::string FType, FFormat;
    TOnlineResourceRec FOnlineResource;
};

struct TWmsDimensionRec {
    std::string name, units, default_;
};

struct TUserDefinedSymbolizationRec {
    bool SupportSLD = false, UserLayer = false, UserStyle = false, RemoteWFS = false;
};

class TWmsLayer : public TWmsDataObj1 {
public:
    // A child takes its parent's attributes, systems, boxes, scales, dimension and styles.
    TWmsLayer(TWmsData* AWms, TWmsLayer* Pred);

    void SetAbstract(const std::string& Value) override { FAbstract = Value; }
    std::string Abstract() const override { return FAbstract; }

    int32_t nSRS() const { return static_cast<int32_t>(FSRS.size()); }
    int32_t nCRS() const { return static_cast<int32_t>(FCRS.size()); }
    // The last entry equal to Name without regard to case, or -1.
    int32_t IndexOfSRS(const std::string& Name) const;
    int32_t IndexOfCRS(const std::string& Name) const;
    std::string GetSRSL(int32_t Index) const;
    std::string GetCRSL(int32_t Index) const;
    // Upper-cased, split at blanks; each part not yet listed is appended.
    void AddSRS(const std::string& Text);
    void AddCRS(const std::string& Text);
    // From this layer's boxes, else from the parent's.
    TDRect GetBBoxL(int32_t Index) const;
    std::string GetResXL(int32_t Index) const;
    std::string GetResYL(int32_t Index) const;
    void ActLIM_SRS(int32_t IndBox, int32_t IndSys);
    void ActLIM_CRS(int32_t IndBox, int32_t IndSys);
    std::string GetStyle(int32_t Index) const { return FStyles.GetStyleName(Index); }
    std::string GetRFormat(int32_t Index) const;
    int32_t GetFileExtIndex(int32_t Index) const;
    std::string WmsVersion() const;
    TWmsData* Wms() const { return FWms; }
    // The layer's data among the server's active layers, appended when it has none, else switched on.
    int32_t AddToActLayers();

    std::string FAbstract;
    int32_t FLvl = 0; // 0 directly in the capability, -1 for the pseudo layer of all chosen layers
    TWmsLayer* FPred = nullptr;
    TWmsLayer* FNext = nullptr; // the child made last
    bool FDoTbm = false;
    bool FActiveU = false; // offered as active by the server
    bool Fqueryable = false, Fopaque = false, FnoSubsets = false;
    int32_t Fcascaded = 0, FfixedWidth = 0, FfixedHeight = 0;
    std::vector<std::string> FSRS, FCRS; // upper-cased, without repetitions
    TDRect FLatLonBoundingBox;           // degrees: X longitude, Y latitude
    TFWmsBoundings FBoundings;
    double FMinScale = 0, FMaxScale = 0;
    std::unique_ptr<TWmsMetadataURL> FMetadataURL;
    TWmsDimensionRec FDimensionRec;
    TFWmsStyles FStyles;
    TWmsData* FWms = nullptr;
    std::string FActSRS; // the system in use
    TDRect FActLIM;      // its box
};

class TWmsLayerList {
public:
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    TWmsLayer* Layer(int32_t Index) const { return FItems[size_t(Index)].get(); }
    // Every layer that lists AName gets it as its system in use; the number of such layers.
    int32_t SetActEPSG(const std::string& AName);
    // Gives the system the program works in (EPSG:5514, else EPSG:2065) in XName, and computes the
    // S-JTSK box of the first layer that lacks one from its geographic box.
    void TestBoudings(const std::string& AName, std::string& XName);
    // A box of Sys in EPSG:5514 form computed from the geographic box of the layer at Index, which then
    // every layer from the second on copies; false for a geographic box without extent or no converter.
    bool AddGeoBox(int32_t Index, const std::string& Sys, bool AsSrs);

    std::vector<std::unique_ptr<TWmsLayer>> FItems; // in document order
};

class TWmsCapability {
public:
    // Every layer below Root among the active layers.
    void ActivateChild(TWmsLayer* Root);
    // Without "active" attributes in the document every layer is offered active.
    void SetIsActiveU(bool Value);
    TWmsLayer* FindLayer(const std::string& Name, int32_t& Index) const;

    TWmsRequest FRequest;
    TWmsRequestData FException;
    TWmsLayerList FLayers;
    TUserDefinedSymbolizationRec UserDefinedSymbolization;
};

// Called with a prepared request's data; the width and height may be changed.
using TWmsActLayersCallBack = std::function<void(TWmsLayerData& Data, int32_t& Width, int32_t& Height)>;
// A raster file name for a layer's data.
using TWmsGetExtFileName = std::function<std::string(TWmsLayerData& Data)>;

class TWmsLayerData {
public:
    // Raises "Layer not active" without a layer; "Soubor nelze vytvořit" without a free file name.
    TWmsLayerData(TWmsLayer* ALayer, TWmsData* AWms);

    TWmsLayer* Layer() const { return FLayer; }
    std::string RasFileName();
    void SetRasFileName(const std::string& Value) { FRasFileName = Value; }
    // Stores the choices and rebuilds the GetMap parameters; true when they changed.
    bool SetParams(int32_t aStyle, int32_t aFormat, bool aTransparent, bool aWhiteOrBlack, int32_t aSRS);
    // Prepares the GetMap request of the S-JTSK box iLim at aWIDTH x aHEIGHT; true when it is new.
    bool TestGetData(int32_t aWIDTH, int32_t aHEIGHT, const TDRect& iLim);
    // Fetches the prepared GetMap request into ST, emptied first, waiting in the event loop; true when
    // ST holds a byte. The windows ask beside the event loop instead.
    bool GetData(std::string& ST);
    // The prepared GetMap (GetFeatureInfo) request beside the event loop: Done gets the answer with Stat
    // (StatF) set as GetData sets it; 0 and no call when there is nothing to fetch.
    platform::THttpTransfer GetDataAsync(TGetHttpData::TDataDone Done);
    platform::THttpTransfer GetDataFAsync(TGetHttpData::TDataDone Done);
    // The GetMap (Info: GetFeatureInfo) request is forgotten, so that the next one is asked even when it
    // is the same: its answer did not come.
    void ForgetRequest(bool Info);
    // The layer's box in S-JTSK.
    TDRect LimJtsk() const;

    int32_t ActExt() const { return FActExt; }
    const std::string& GetStr() const { return FGetStr; }
    const std::string& GetStrF() const { return FGetStrF; }
    const std::string& ParamStr() const { return FParamStr; }
    bool Active() const { return FActive; }
    void SetActive(bool Value) { FActive = Value; }
    const TDRect& ActLim() const { return FActLimA; }
    const T2DTransf& ActTR() const { return FActTR; }
    int32_t Stat() const { return FStat; }
    int32_t StatF() const { return FStatF; }

    TWmsGetExtFileName FGetExtFileName;

private:
    friend class TWmsActLayers;
    bool BuildParams();
    platform::THttpTransfer Fetch(bool IsMap, TGetHttpData::TDataDone Done);

    TWmsLayer* FLayer = nullptr;
    std::unique_ptr<TWmsLayer> FOwnLayer; // the pseudo layer, which this data owns
    TWmsData* FWms = nullptr;
    int32_t FActExt = 0;
    std::string FRasFileName;
    std::string FGetStr, FGetStrF, FParamStr;
    int32_t xStyle = 0, xFormat = -1, xSRS = 0;
    bool FActive = false;
    bool FParZmena = false;
    bool xWhiteOrBlack = false, xTransparent = false;
    TDRect FActLimA;
    T2DTransf FActTR{0, 0, 0, 0, 0, 0};
    int32_t FStat = 0, FStatF = 0; // 0 nothing prepared, 1 prepared, 2 received, 3 the server's error
};

// The images a window asks of a server for one start: each answer comes beside the event loop and is
// handled as it comes, and once all have come Finished runs. It stops what is under way when it goes.
class TWmsImageRequests {
public:
    TWmsImageRequests() = default;
    ~TWmsImageRequests() { Cancel(); }
    TWmsImageRequests(const TWmsImageRequests&) = delete;
    TWmsImageRequests& operator=(const TWmsImageRequests&) = delete;

    // The image of the entry's prepared request; Got receives its data (empty: none came) with the
    // entry's Stat set for it. Nothing is asked when the entry has nothing to fetch.
    void Ask(TWmsLayerData& Sender, std::function<void(std::string& Data)> Got);
    bool Busy() const { return !FIds.empty(); }
    void Cancel();

    std::function<void()> Finished;

private:
    std::vector<platform::THttpTransfer> FIds;
};

class TWmsActLayers {
public:
    explicit TWmsActLayers(TWmsData* AOwn);
    ~TWmsActLayers();

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    TWmsLayerData& Data(int32_t Index) const { return *FItems[size_t(Index)]; }
    TWmsLayerData& AllData() const { return *FAllData; }
    int32_t IndexOfLayer(const TWmsLayer* aLayer) const;
    int32_t Add(TWmsLayer* aLayer);
    bool SetParams(int32_t aStyle, int32_t aFormat, bool aTransparent, bool aWhiteOrBlack, int32_t aSRS);
    // Activation in the server's S-JTSK system.
    void SetAllData();
    void DeactiveAll();
    // One GetMap per layer; true when a callback was called.
    bool TestGetData(int32_t aWIDTH, int32_t aHEIGHT, int32_t xHeight, int32_t xWidth, const TDRect& iLim);
    // One GetMap over all chosen layers.
    bool TestGetAllData(int32_t aWIDTH, int32_t aHEIGHT, int32_t xHeight, int32_t xWidth, const TDRect& iLim);
    // One GetFeatureInfo over the queryable chosen layers for the pixel (ox, oy).
    bool TestGetAllInfo(int32_t aWIDTH, int32_t aHEIGHT, int32_t xHeight, int32_t xWidth, int32_t oy, int32_t ox,
                        const TDRect& iLim);
    bool HasQueryable() const;
    TDRect LimJtsk();

    bool ParZmena = false;
    TWmsActLayersCallBack FCallBack, FCallBackI;

private:
    // A combined GetMap (Info: GetFeatureInfo) request over Names into the pseudo layer's data; the
    // callback runs and true comes back only for a new one.
    bool PutCombined(bool Info, const std::string& Names, const std::string& Request, const T2DTransf& Tr,
                     const TDRect& Jtsk, int32_t xWidth, int32_t xHeight);

    TWmsData* FWms;
    std::vector<std::unique_ptr<TWmsLayerData>> FItems; // in the order chosen
    std::unique_ptr<TWmsLayerData> FAllData;
};

class TWmsData {
public:
    explicit TWmsData(bool ADoTbm);
    ~TWmsData();

    void Clear();
    // Connects to the address Value and reads its capabilities; ErrCode stays empty when they were read.
    // Raises the conversion error for a MaxWidth or MaxHeight that is not a whole number.
    void SetHost(const std::string& aName, const std::string& Value);
    std::string Host() const;
    const std::string& XmlCapabilities() const { return FXmlCapabilities; }
    void SetXmlCapabilities(const std::string& Value);
    // Reads the document into the model (appending without Clear).
    void LoadFromString(const std::string& AXml);
    const std::string& Version() const { return FVersion; }
    void SetVersion(const std::string& Value);
    int32_t SubVer() const { return FSubVer; }
    TWmsLayer* GetLayer(int32_t Index) const { return FCapability->FLayers.Layer(Index); }
    TWmsLayer* LayerByName(const std::string& AName, int32_t& Index) const;
    TWmsService& Service() const { return *FService; }
    TWmsCapability& Capability() const { return *FCapability; }
    TWmsActLayers& ActLayers() const { return *FActLayers; }
    TGetHttpData* XHTTP() const { return FHTTP.get(); }
    bool DoTbm() const { return FDoTbm; }
    int32_t FormatCount() const { return FCapability->FRequest.FGetMap.Count(); }
    int32_t MaxPixW() const { return FService->FmaxWidth; }
    int32_t MaxPixH() const { return FService->FMaxHeight; }
    const std::string& Comment() const { return FComment; }
    // Chooses the layers named in Value (separated by the list separator) and their children.
    void SetActLayers(const std::string& Value);
    void SetIsWmsInfo();
    bool IsWmsInfo() const { return FIsWmsInfo; }

    std::string ActSRS = "EPSG:5514"; // the S-JTSK system in use, EPSG:5514 or EPSG:2065
    std::string ErrCode, ErrText;     // the last failure; empty when the document was read
    bool MapCernoBile = false;        // a black background whatever the layers ask

private:
    friend class TWmsGetCapability;
    std::unique_ptr<TWmsService> FService;
    std::unique_ptr<TWmsCapability> FCapability;
    std::unique_ptr<TWmsActLayers> FActLayers;
    bool FDoTbm = false;
    bool FIsActiveU = false; // some layer carried an "active" attribute
    bool FIsWmsInfo = false;
    int32_t FSubVer = 0;
    std::string FVersion;
    std::string FComment;
    std::string FXmlCapabilities;
    std::unique_ptr<TGetHttpData> FHTTP;
};

// The geographic box (degrees) as an S-JTSK box through the program's ETRF2000 converter (corners at an
// ellipsoidal height of 100 m); false, with an empty box, while no converter is registered.
bool LatLonToJtskBox(const TDRect& LatLon, TDRect& Jtsk);

// The layer attribute rule: a whole number is true when its lowest 8 bits are not all zero, any other
// text when, trimmed and upper-cased, it occurs in ",TRUE,P,PRAVDA,T".
bool StrToBoolWms(const std::string& Value);

} // namespace tarvo
