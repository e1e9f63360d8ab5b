// The request side of a WMS server: the chosen layers' GetMap parameters, the requests for an area and
// size with the image's georeference, the combined requests and the activation in S-JTSK.
#include "raster/UWmsData.h"

#include "display/DgContext.h"        // Disp().Protocol
#include "foundation/DSysUtil_Files.h" // UniqueTempFileName
#include "platform/Utf8.h"                // SameTextUtf8
#include "foundation/DSysUtil_Text.h"  // TrimA, UpperAsciiA, ReplaceAllA
#include "platform/Files.h"            // SafeFileNameComponent
#include "platform/Format.h"

#include <cstdio>
#include <memory>

namespace tarvo {

namespace {

// The layer's system and its box as the ones in use: the system from its SRS entries, else from its
// CRS entries, the box from its boxes of that system. False when either is missing.
bool ActLimFor(TWmsLayer& layer, const std::string& sys) {
    int32_t indSys = layer.IndexOfSRS(sys);
    const bool fromSrs = indSys >= 0;
    if (!fromSrs)
        indSys = layer.IndexOfCRS(sys);
    if (indSys < 0)
        return false;
    const int32_t indBox = layer.FBoundings.IndexOfSRS(sys);
    if (indBox < 0)
        return false;
    if (fromSrs)
        layer.ActLIM_SRS(indBox, indSys);
    else
        layer.ActLIM_CRS(indBox, indSys);
    return true;
}

struct TRequestBox {
    TDRect Req;  // EPSG:5514 form
    TDRect Jtsk; // the same in S-JTSK
    T2DTransf Tr{0, 0, 0, 0, 0, 0};
};

// The request box fitted to W : H about its minimum corner (both sides scaled by one factor), and the
// transform of image pixels to S-JTSK: a column runs along decreasing Y, a row along increasing X, each
// at its own scale, as a server stretches the box over the image whatever their proportions.
TRequestBox FitRequestBox(int32_t W, int32_t H, const TDRect& iLim) {
    TRequestBox b;
    b.Req = DRectSwapNeg(iLim);
    const double w = b.Req.X2 - b.Req.X1, h = b.Req.Y2 - b.Req.Y1;
    if (w > 0 && h > 0 && W > 0 && H > 0) {
        const double k = (double(W) / H) / (w / h);
        if (k != 1) {
            b.Req.X2 = b.Req.X1 + w * k;
            b.Req.Y2 = b.Req.Y1 + h * k;
        }
    }
    b.Jtsk = DRectSwapNeg(b.Req);
    // Pixel (W, 0) is the box's (X1, Y1) and pixel (0, H) its (X2, Y2).
    if (W > 0 && H > 0)
        b.Tr = {b.Jtsk.X1, 0, (b.Jtsk.X2 - b.Jtsk.X1) / H, b.Jtsk.Y2, -(b.Jtsk.Y2 - b.Jtsk.Y1) / W, 0};
    return b;
}

std::string BoxValue(const TRequestBox& b) {
    return platform::Format("%0.9f,%0.9f,%0.9f,%0.9f", {b.Req.X1, b.Req.Y1, b.Req.X2, b.Req.Y2});
}

std::string AreaPart(const TRequestBox& b, int32_t W, int32_t H) {
    return "&BBOX=" + BoxValue(b) + platform::Format("&WIDTH=%d&HEIGHT=%d", {W, H});
}

// The value after Key (up to the next '&') replaced by Value.
void ReplaceValue(std::string& params, const std::string& key, const std::string& value) {
    const size_t at = params.find(key);
    if (at == std::string::npos)
        return;
    const size_t start = at + key.size();
    const size_t end = std::min(params.find('&', start), params.size());
    params.replace(start, end - start, value);
}

void AppendListItem(std::string& list, const std::string& item) {
    if (!list.empty())
        list += ',';
    list += item;
}

// name=value items of a query; a value set replaces the item of that name (any case), name and all, or
// is appended.
class TQueryItems {
public:
    explicit TQueryItems(std::string params) {
        while (!params.empty()) {
            std::string item = CutFirstA(params, "&");
            const size_t eq = item.find('=');
            FItems.emplace_back(item.substr(0, eq), eq == std::string::npos ? std::string() : item.substr(eq + 1));
        }
    }
    void Set(const std::string& name, const std::string& value) {
        for (auto& [n, v] : FItems)
            if (platform::SameTextUtf8(n, name)) {
                n = name;
                v = value;
                return;
            }
        FItems.emplace_back(name, value);
    }
    std::string Join() const {
        std::string r;
        for (const auto& [n, v] : FItems) {
            if (!r.empty())
                r += '&';
            r += n + "=" + v;
        }
        return r;
    }

private:
    std::vector<std::pair<std::string, std::string>> FItems;
};

// The server's information format that comes first in the program's order of preference, else its first.
std::string InfoFormat(const TWmsRequestData& formats) {
    static const char* const Order[] = {"text/html", "text/xml", "text/plain", "gml", "json", "application/json"};
    constexpr int32_t Ranks = static_cast<int32_t>(std::size(Order));
    int32_t best = -1, bestRank = Ranks;
    for (int32_t i = 0; i < formats.Count() && bestRank > 0; ++i)
        for (int32_t r = 0; r < bestRank; ++r)
            if (platform::SameTextUtf8(formats.GetFormat(i), Order[r])) {
                best = i;
                bestRank = r;
                break;
            }
    return formats.GetFormat(best < 0 ? 0 : best);
}

bool HasNameForCombined(const std::string& name) {
    return !name.empty() && name.find(' ') == std::string::npos;
}

} // namespace

// --- one chosen layer ---

TWmsLayerData::TWmsLayerData(TWmsLayer* ALayer, TWmsData* AWms) : FLayer(ALayer), FWms(AWms) {
    if (!ALayer)
        throw platform::Exception("Layer not active");
    // The server's layer name is the prefix of a file in the temporary folder, never a path out of it.
    FRasFileName = UniqueTempFileName(
        ALayer->FLvl == -1 ? "ALayer" : platform::SafeFileNameComponent(ALayer->FName), ".tbm");
    if (!AWms->DoTbm())
        std::remove(FRasFileName.c_str()); // only the name is wanted
    InitDRectEmpty(FActLimA);
    FActive = ActLimFor(*ALayer, AWms->ActSRS);
}

std::string TWmsLayerData::RasFileName() {
    return FGetExtFileName ? FGetExtFileName(*this) : FRasFileName;
}

bool TWmsLayerData::BuildParams() {
    if (!FActive) {
        FParZmena = false;
        FParamStr.clear();
        return false;
    }
    std::string sys = "SRS=EPSG:4326";
    if (FLayer->FBoundings.Count() > 0)
        sys = std::string(FWms->SubVer() == 3 ? "CRS=" : "SRS=") +
              (FLayer->nSRS() > 0 ? FLayer->GetSRSL(xSRS) : FLayer->GetCRSL(xSRS));
    const std::string text = platform::Format(
        "SERVICE=WMS&REQUEST=GetMap&VERSION=%s&LAYERS=%s&STYLES=%s&BGCOLOR=%s&TRANSPARENT=%s&%s&FORMAT=%s",
        {FWms->Version(), FLayer->FName, FLayer->GetStyle(xStyle), xWhiteOrBlack ? "0xFFFFFF" : "0x000000",
         xTransparent ? "TRUE" : "FALSE", sys, FLayer->GetRFormat(xFormat)});
    FParZmena = text != FParamStr;
    FParamStr = text;
    FActExt = FLayer->GetFileExtIndex(xFormat);
    return FParZmena;
}

bool TWmsLayerData::SetParams(int32_t aStyle, int32_t aFormat, bool aTransparent, bool aWhiteOrBlack,
                              int32_t aSRS) {
    xStyle = aStyle;
    xFormat = aFormat;
    xTransparent = aTransparent;
    xWhiteOrBlack = aWhiteOrBlack;
    xSRS = aSRS;
    return BuildParams();
}

bool TWmsLayerData::TestGetData(int32_t aWIDTH, int32_t aHEIGHT, const TDRect& iLim) {
    if (!FActive) {
        FGetStr.clear();
        FStat = 0;
        return false;
    }
    const TRequestBox b = FitRequestBox(aWIDTH, aHEIGHT, iLim);
    FActLimA = b.Jtsk;
    FActTR = b.Tr;
    const std::string request = FParamStr + AreaPart(b, aWIDTH, aHEIGHT);
    if (request == FGetStr)
        return false;
    FGetStr = request;
    FStat = 1;
    return true;
}

// A GetMap answer that is XML or an error page ("Chybn...") is the server's error, and goes to the protocol.
platform::THttpTransfer TWmsLayerData::Fetch(bool IsMap, TGetHttpData::TDataDone Done) {
    int32_t& state = IsMap ? FStat : FStatF;
    const bool ask = FActive && (state == 1 || FParZmena) && FWms->XHTTP();
    FParZmena = false;
    if (!ask)
        return 0;
    return FWms->XHTTP()->GetDataAsync(
        IsMap ? FGetStr : FGetStrF,
        [this, IsMap, Done = std::move(Done)](std::string& ST, const platform::THttpAnswer& a) {
            if (!ST.empty()) {
                const std::string head = ST.substr(0, 127);
                const bool problem = head.find("<?xml") != std::string::npos ||
                                     (IsMap && head.find("Chybn") != std::string::npos);
                (IsMap ? FStat : FStatF) = problem ? 3 : 2;
                if (problem && IsMap)
                    if (const TAddPrn& prn = Disp().Protocol) {
                        prn(true, "WMS problem");
                        prn(true, ST);
                    }
            }
            if (Done)
                Done(ST, a);
        });
}

platform::THttpTransfer TWmsLayerData::GetDataAsync(TGetHttpData::TDataDone Done) {
    return Fetch(true, std::move(Done));
}

platform::THttpTransfer TWmsLayerData::GetDataFAsync(TGetHttpData::TDataDone Done) {
    return Fetch(false, std::move(Done));
}

bool TWmsLayerData::GetData(std::string& ST) {
    ST.clear();
    platform::HttpQueue().Wait(
        GetDataAsync([&ST](std::string& s, const platform::THttpAnswer&) { ST = std::move(s); }));
    return !ST.empty();
}

void TWmsLayerData::ForgetRequest(bool Info) {
    (Info ? FGetStrF : FGetStr).clear();
    (Info ? FStatF : FStat) = 0;
}

void TWmsImageRequests::Ask(TWmsLayerData& Sender, std::function<void(std::string& Data)> Got) {
    auto id = std::make_shared<platform::THttpTransfer>(0);
    *id = Sender.GetDataAsync([this, id, Got = std::move(Got)](std::string& data, const platform::THttpAnswer&) {
        std::erase(FIds, *id);
        Got(data);
        if (FIds.empty() && Finished)
            Finished();
    });
    if (*id)
        FIds.push_back(*id);
}

void TWmsImageRequests::Cancel() {
    for (const platform::THttpTransfer id : FIds)
        platform::HttpQueue().Cancel(id);
    FIds.clear();
}

TDRect TWmsLayerData::LimJtsk() const {
    const std::string& sys = FLayer->FActSRS;
    if (platform::SameTextUtf8(sys, "EPSG:5514"))
        return DRectSwapNeg(FLayer->FActLIM);
    if (platform::SameTextUtf8(sys, "EPSG:2065"))
        return FLayer->FActLIM.X1 >= 0 ? FLayer->FActLIM : DRectSwapNeg(FLayer->FActLIM);
    TDRect r;
    InitDRectEmpty(r);
    return r;
}

// --- the chosen layers ---

namespace {
std::unique_ptr<TWmsLayer> MakePseudoLayer(TWmsData* wms) {
    auto layer = std::make_unique<TWmsLayer>(wms, nullptr);
    layer->FLvl = -1;
    layer->FActiveU = true;
    return layer;
}
} // namespace

TWmsActLayers::TWmsActLayers(TWmsData* AOwn) : FWms(AOwn) {
    std::unique_ptr<TWmsLayer> pseudo = MakePseudoLayer(AOwn);
    FAllData = std::make_unique<TWmsLayerData>(pseudo.get(), AOwn);
    FAllData->FOwnLayer = std::move(pseudo);
}

TWmsActLayers::~TWmsActLayers() = default;

int32_t TWmsActLayers::IndexOfLayer(const TWmsLayer* aLayer) const {
    for (size_t i = FItems.size(); i-- > 0;)
        if (FItems[i]->FLayer == aLayer)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t TWmsActLayers::Add(TWmsLayer* aLayer) {
    FItems.push_back(std::make_unique<TWmsLayerData>(aLayer, FWms));
    return Count() - 1;
}

bool TWmsActLayers::SetParams(int32_t aStyle, int32_t aFormat, bool aTransparent, bool aWhiteOrBlack,
                              int32_t aSRS) {
    if (FWms->MapCernoBile)
        aWhiteOrBlack = false;
    bool changed = FAllData->SetParams(aStyle, aFormat, aTransparent, aWhiteOrBlack, aSRS);
    for (const auto& d : FItems)
        changed = d->SetParams(aStyle, aFormat, aTransparent, aWhiteOrBlack, aSRS) || changed;
    ParZmena = changed;
    return changed;
}

void TWmsActLayers::SetAllData() {
    TWmsLayerList& layers = FWms->Capability().FLayers;
    const bool e = platform::SameTextUtf8(FWms->ActSRS, "EPSG:5514");
    const int32_t n = layers.SetActEPSG(FWms->ActSRS);
    if (layers.Count() == 0)
        return;
    if (n == 0 && e) {
        FWms->ActSRS = "EPSG:2065";
        if (layers.SetActEPSG(FWms->ActSRS) == 0)
            FWms->ActSRS = "EPSG:5514";
    }
    const std::string& sys = FWms->ActSRS;
    TWmsLayer& pseudo = *FAllData->FLayer;
    for (int32_t i = 0; i < layers.Count(); ++i) {
        TWmsLayer& layer = *layers.Layer(i);
        if (layer.nSRS() == 0 && layer.nCRS() == 0)
            continue;
        pseudo.FLatLonBoundingBox = layer.FLatLonBoundingBox;
        const bool asSrs = layer.IndexOfSRS(sys) >= 0;
        if (e && layer.FBoundings.IndexOfSRS(sys) < 0 && (asSrs || layer.IndexOfCRS(sys) >= 0))
            layers.AddGeoBox(i, sys, asSrs);
        pseudo.FBoundings.AssignFrom(layer.FBoundings);
        for (const std::string& s : layer.FSRS)
            pseudo.AddSRS(s);
        for (const std::string& s : layer.FCRS)
            pseudo.AddCRS(s);
        FAllData->FActive = ActLimFor(pseudo, sys);
    }
}

void TWmsActLayers::DeactiveAll() {
    for (const auto& d : FItems) {
        d->FActive = false;
        d->FGetStr.clear();
        d->FStat = 0;
    }
    FAllData->FStat = 0;
    FAllData->FGetStr.clear();
}

bool TWmsActLayers::TestGetData(int32_t aWIDTH, int32_t aHEIGHT, int32_t xHeight, int32_t xWidth,
                                const TDRect& iLim) {
    bool called = false;
    for (int32_t i = 0; i < Count(); ++i) {
        TWmsLayerData& d = *FItems[size_t(i)];
        const bool changed = d.TestGetData(aWIDTH, aHEIGHT, iLim);
        if (d.FActive && (changed || ParZmena) && FCallBack) {
            FCallBack(d, xWidth, xHeight);
            called = true;
        }
    }
    ParZmena = false;
    return called;
}

bool TWmsActLayers::TestGetAllData(int32_t aWIDTH, int32_t aHEIGHT, int32_t xHeight, int32_t xWidth,
                                   const TDRect& iLim) {
    const TRequestBox b = FitRequestBox(aWIDTH, aHEIGHT, iLim);
    std::string names, styles, params, address;
    bool any = false;
    for (const auto& d : FItems) {
        if (!d->FActive || !HasNameForCombined(d->FLayer->FName))
            continue;
        if (!any) {
            params = d->FParamStr;
            address = FWms->Capability().FRequest.FGetMap.FGet.xlink_href;
        }
        // Every contributor adds a place to the style list, an empty one for "default".
        if (any)
            styles += ',';
        styles += d->FLayer->FStyles.GetStyleName(0);
        AppendListItem(names, d->FLayer->FName);
        d->FActLimA = b.Jtsk;
        any = true;
    }
    if (!any || address.empty())
        return false;
    ReplaceValue(params, "LAYERS=", names);
    ReplaceValue(params, "STYLES=", styles);
    if (address.back() == '&' && !params.empty() && params.front() == '&')
        params.erase(0, 1);
    return PutCombined(false, names, params + AreaPart(b, aWIDTH, aHEIGHT), b.Tr, b.Jtsk, xWidth, xHeight);
}

bool TWmsActLayers::TestGetAllInfo(int32_t aWIDTH, int32_t aHEIGHT, int32_t xHeight, int32_t xWidth, int32_t oy,
                                   int32_t ox, const TDRect& iLim) {
    const TRequestBox b = FitRequestBox(aWIDTH, aHEIGHT, iLim);
    const TWmsRequestData& info = FWms->Capability().FRequest.FGetFeatureInfo;
    std::string names, params, address, version;
    for (const auto& d : FItems) {
        const std::string name = TrimA(d->FLayer->FName);
        if (!d->FActive || !d->FLayer->Fqueryable || !HasNameForCombined(name))
            continue;
        if (names.empty()) {
            address = info.FGet.xlink_href;
            version = FWms->Version();
            params = ReplaceAllA(d->FParamStr, "GetMap", "GetFeatureInfo", false);
        }
        AppendListItem(names, name);
        d->FActLimA = b.Jtsk;
    }
    if (names.empty() || address.empty())
        return false;
    TQueryItems items(params);
    items.Set("I", std::to_string(ox));
    items.Set("J", std::to_string(oy));
    if (version <= "1.1.1") {
        items.Set("Y", std::to_string(oy));
        items.Set("X", std::to_string(ox));
    }
    items.Set("INFO_FORMAT", InfoFormat(info));
    items.Set("BBOX", BoxValue(b));
    items.Set("WIDTH", std::to_string(aWIDTH));
    items.Set("HEIGHT", std::to_string(aHEIGHT));
    items.Set("layers", names);
    items.Set("QUERY_LAYERS", names);
    return PutCombined(true, names, items.Join(), b.Tr, b.Jtsk, xWidth, xHeight);
}

bool TWmsActLayers::PutCombined(bool Info, const std::string& Names, const std::string& Request,
                                const T2DTransf& Tr, const TDRect& Jtsk, int32_t xWidth, int32_t xHeight) {
    TWmsLayerData& all = *FAllData;
    all.FLayer->FName = Names;
    std::string& current = Info ? all.FGetStrF : all.FGetStr;
    if (Request == current)
        return false;
    (Info ? all.FStatF : all.FStat) = 1;
    current = Request;
    all.FActTR = Tr;
    all.FActLimA = Jtsk;
    if (const TWmsActLayersCallBack& callBack = Info ? FCallBackI : FCallBack)
        callBack(all, xWidth, xHeight);
    return true;
}

bool TWmsActLayers::HasQueryable() const {
    for (const auto& d : FItems)
        if (d->FActive && d->FLayer->Fqueryable)
            return true;
    return false;
}

TDRect TWmsActLayers::LimJtsk() {
    TDRect limA, lim;
    InitDRectEmpty(limA);
    InitDRectEmpty(lim);
    for (const auto& d : FItems) {
        if (!d->FActive)
            continue;
        if (!IsDRectEmpty(d->FActLimA))
            DRectUnion(d->FActLimA, limA);
        if (const TDRect r = d->LimJtsk(); !IsDRectEmpty(r))
            DRectUnion(r, lim);
    }
    FAllData->FActLimA = limA;
    return lim;
}

} // namespace tarvo
