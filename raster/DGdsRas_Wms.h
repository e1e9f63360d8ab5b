// The WMS layer of the map: one GetMap image of the visible part of the map, asked of the server for the
// view that first showed the layer whenever that view's request changes, and drawn from memory into every
// view with the layer's opacity; in the feature-information mode a click asks the server about its pixel.
// The server is asked beside the event loop: a drawing shows the image held until the new one has come
// and redrawn the views, a newer request or Esc stops the one under way.
#pragma once

#include "platform/Http.h" // THttpTransfer
#include "raster/DGdsRas.h"
#include "raster/UWmsPom.h" // IWmsUserDef

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TGDBroker;
class TGeoBitmap;
class TWmsData;
class TWmsLayerData;
class TWmsServerRegRec;

// The layer entries whose images a WMS layer holds: the entries belong to the server data, the images to
// the list.
class TGdsRasList {
public:
    struct TItem {
        TWmsLayerData* Entry = nullptr;
        std::unique_ptr<TGeoBitmap> DrawRas;
    };
    TGdsRasList();
    ~TGdsRasList();
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    TItem& operator[](int32_t Index) { return FItems[size_t(Index)]; }
    // The entry's item, appended when absent.
    TItem& Of(TWmsLayerData& Entry);

private:
    std::vector<TItem> FItems;
};

class TGdsRasWms : public TGdsRast, public IWmsUserDef {
public:
    // The server of the record. A server that does not answer still makes a layer: its title becomes
    // "<title> - <error>" (Title), it has no active layers, draws nothing and has the empty extents.
    // Raises "WMS nepodporuje SJTSK" for a server without the S-JTSK system. aOwner gives the active view
    // for the choice of a white or a black map.
    TGdsRasWms(TGDBroker* aOwner, bool ADoTbm, const TWmsServerRegRec& Par);
    ~TGdsRasWms() override;

    TWmsData& WMS() { return *FWMS; }
    const std::string& WmsName() const { return FTitle; }
    // The error of the server's capabilities, empty when they were read.
    const std::string& ErrText() const;
    int32_t iJtsk() const { return FiJtsk; }
    int32_t iForm() const { return FiForm; }
    const std::string& WmsI() const { return FWmsI; }
    void SetWmsI(const std::string& Name) { FWmsI = Name; }
    TGDView* Gdv0() const { return FGdv0; }
    // The size and box of the last drawing's request.
    int32_t Sirka() const { return FSirka; }
    int32_t Vyska() const { return FVyska; }
    const TDRect& LimA() const { return FLimA; }
    TGdsRasList& RasA() { return *FRasA; }
    // The largest image the layer asks for.
    void SetMaxPix(int32_t W, int32_t H);

    // The source's operations.
    void AddGdv(TGDView* Gdv) override;
    void DelGdv(TGDView* Gdv) override;
    void AbortRequests() override;
    int32_t CountEnt() override;
    TDRect GetExtents() override;
    void SetLimRas() { FLimRas = GetExtents(); }
    bool TestIsPossible(int32_t Par) override;
    bool TestSourceName(const std::string& jm) override;
    TEntita* GetFirstElemPrim() override;
    // In the feature-information mode the server is asked about P; never a candidate.
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    void GetFeatureInfo(const TDPoint& P);

    // What a user definition takes of the layer.
    std::string WmsSourceName() const override { return SourceName(); }
    std::string WmsTitle() const override { return FTitle; }
    bool WmsTransparent() const override { return FTransparent; }
    bool WmsCernePozadi() const override;
    int32_t WmsMaxPixW() const override;
    int32_t WmsMaxPixH() const override;
    std::vector<std::string> WmsActiveLayerNames() const override;

    // The image (information) asked of the server and not yet come; 0 when none.
    platform::THttpTransfer MapTransfer() const { return FMapTransfer; }
    platform::THttpTransfer InfoTransfer() const { return FInfoTransfer; }

private:
    void LoadCallBack(TWmsLayerData& Sender, int32_t& xWidth, int32_t& xHeight);
    void InfoCallBack(TWmsLayerData& Sender, int32_t& xWidth, int32_t& xHeight);
    // The entry's answer, when the entry is still one of the server data's.
    void MapAnswered(TWmsLayerData* Sender, std::string& Data, const platform::THttpAnswer& Answer);
    void InfoAnswered(TWmsLayerData* Sender, std::string& Text, const platform::THttpAnswer& Answer);
    bool IsEntry(const TWmsLayerData* Sender) const;
    // Stops the transfer under way; its request is forgotten so that the next drawing asks again.
    void StopMap();
    // The properties callback: the settings window, then the view redrawn and the extents found again.
    void NastavLvl(TGdsVParam* Par, int32_t typ);
    // The size and box of the request for the view; the request itself in the first view, on screen.
    void Request(TGDView& V, bool White);
    // The image's part of the drawing bitmap combined with the view by the layer's opacity and title.
    void CopyImage(TGDView& V, const TLRect& Box, bool Black, bool First, uint8_t Alpha);

    std::unique_ptr<TWmsData> FWMS;
    std::unique_ptr<TGdsRasList> FRasA;
    TGDView* FGdv0 = nullptr;
    int32_t FSirka = 0, FVyska = 0;
    TDRect FLimA{};
    int32_t FiJtsk = 0, FiForm = 0;
    std::string FWmsI;
    std::string FTitle;
    bool FTransparent = false;
    bool FWhite = true; // the white-or-black choice of the request
    platform::THttpTransfer FMapTransfer = 0, FInfoTransfer = 0;
    // The size of the request under way.
    int32_t FAskW = 0, FAskH = 0;
    // The size, image-to-map transformation and box of the request that gave the held image, which its
    // pixels of feature information need.
    int32_t FInfoW = 0, FInfoH = 0;
    T2DTransf FInfoTr{0, 0, 0, 0, 0, 0};
    TDRect FInfoLim{};
};

// The settings window of a WMS layer (opacity in and out); bound by that window. While it is not, the
// layer has no properties.
using TEditRasWms = std::function<void(TGdsRasWms& Layer, double& XAlpha)>;
TEditRasWms& EditRasWmsHook();

// Opens a user WMS definition (".wmsi") as a layer of the broker, or finds the layer already open for
// its address or file; none when the file names no http or https address and title or the server
// makes no layer.
TGdsRasWms* OpenWmsiFile(TGDBroker& Broker, const std::string& FileName);

// The size of a PNG, GIF or JPEG image from its header; false when it cannot be read.
bool ImageSizeOfAnswer(const std::string& Bytes, int32_t& Width, int32_t& Height);

// A server's error text as the status line shows it: up to its zero, at most 4 KiB, without control
// characters.
std::string ServerErrorText(const std::string& Bytes);

} // namespace tarvo
