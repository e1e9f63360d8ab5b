/*
 * Shows the images of a WMS server as a map layer and fetches them in the background. A redraw
 * works out the size and box of the wanted image, passes them to the active entries, which may
 * call back for a transfer, and paints the images already held. A decoded answer replaces the held
 * image and posts another redraw. Only the view in FGdv0 causes map requests; other views and the
 * printer draw what is held. Map images and feature information have separate transfers, each with
 * a callback that asks and one that takes the answer. OpenWmsiFile finds or makes such a layer
 * from a definition file.
 */
#include "raster/DGdsRas_Wms.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "foundation/DStream.h"        // TEMemoryStream
#include "foundation/DSysUtil_Files.h" // AppDir
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Records.h" // the list separator
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Http.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Utf8.h"
#include "raster/RasTile_Geo.h"
#include "raster/UWmsData.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr uint32_t WmsInfoTestMessage = 1406; // to the main window: whether feature information is possible
constexpr size_t MaxErrorText = 4096;

// Services drawn over others: their paper is dropped instead of being blended.
bool IsOverlayService(const std::string& Title) {
    for (const char* t : {"CUZK_KN", "CUZK_BodPole", "RUIAN", "Ortofoto_hist_roky", "DTM ZPS linie", "DTM ZPS plochy",
                          "DTM TI", "DTM DI"})
        if (Title == t)
            return true;
    return false;
}

// Services whose images are drawn even outside their declared box.
bool IgnoresExtent(const std::string& Title) {
    // The last test is a prefix: Ortofoto_2015 matches, while Ortofoto_hist_roky matches none of
    // the three.
    return Title == "Ortofoto_CIR" || Title == "Ortofoto_hist" || Title.starts_with("Ortofoto_20");
}

bool IsCuzkKn(const std::string& Title) {
    return platform::SameTextUtf8(Title, "CUZK_KN");
}

void Status(const std::string& Text) {
    MainPomPort().PisStatus(Text);
}

// The caller makes sure that the n bytes exist and that n is at most 4. Each byte is made unsigned
// first, since a negative char would set all the higher bits. The bytes 03 20 give 3 * 256 + 32 =
// 800.
uint32_t BigEndian(const std::string& b, size_t at, size_t n) {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i)
        v = v << 8 | static_cast<uint8_t>(b[at + i]);
    return v;
}

} // namespace

// Reads the size from the header alone, so that MapAnswered can turn down an oversized image
// before decoding it. False means that no size was found, also for a header cut short, and the
// caller then shows the bytes as an error text.
bool ImageSizeOfAnswer(const std::string& b, int32_t& Width, int32_t& Height) {
    Width = Height = 0;
    if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0) {
        // The 8-byte signature, the 4-byte chunk length and the chunk name come first, hence the
        // offsets 16 and 20. Larger values are held at INT32_MAX, as the cast could otherwise turn
        // them negative and let them pass the caller's size limit.
        Width = static_cast<int32_t>(std::min<uint32_t>(BigEndian(b, 16, 4), INT32_MAX));
        Height = static_cast<int32_t>(std::min<uint32_t>(BigEndian(b, 20, 4), INT32_MAX));
        return true;
    }
    if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
        // GIF stores the low byte first: the bytes 20 03 give 32 + 3 * 256 = 800.
        Width = static_cast<uint8_t>(b[6]) | static_cast<uint8_t>(b[7]) << 8;
        Height = static_cast<uint8_t>(b[8]) | static_cast<uint8_t>(b[9]) << 8;
        return true;
    }
    if (b.size() < 4 || static_cast<uint8_t>(b[0]) != 0xFF || static_cast<uint8_t>(b[1]) != 0xD8)
        return false;
    // JPEG: the segments up to the first frame header (SOF0..SOF15 but DHT, JPG and DAC).
    for (size_t at = 2; at + 4 <= b.size();) {
        if (static_cast<uint8_t>(b[at]) != 0xFF)
            return false;
        const uint8_t marker = static_cast<uint8_t>(b[at + 1]);
        // A marker may be preceded by several FF fill bytes; moving on by one byte brings the real
        // marker code into place.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const uint32_t len = BigEndian(b, at + 2, 2);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (at + 9 > b.size())
                return false;
            Height = static_cast<int32_t>(BigEndian(b, at + 5, 2));
            Width = static_cast<int32_t>(BigEndian(b, at + 7, 2));
            return true;
        }
        // The length counts its own two bytes but not the two of the marker. A segment at 2 with
        // length 16 therefore leads to 2 + 2 + 16 = 20. A length below 2 is invalid and ends the
        // search.
        if (len < 2)
            return false;
        at += 2 + len;
    }
    return false;
}

// Keeps the text before the first zero byte, at most MaxErrorText bytes of it, and drops control
// characters, line breaks included, so that it fits a single status line. Bytes from 0x80 up stay,
// which preserves UTF-8 letters; without the cast a signed char would put them below 0x20.
std::string ServerErrorText(const std::string& Bytes) {
    std::string t = Bytes.substr(0, std::min(Bytes.find('\0'), MaxErrorText));
    std::erase_if(t, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    return t;
}

// The list of held images.

TGdsRasList::TGdsRasList() = default;
TGdsRasList::~TGdsRasList() = default;

// Entries are told apart by address. The first call for an entry adds an item without an image and
// later calls return that same item, so asking again does not drop the image already held.
TGdsRasList::TItem& TGdsRasList::Of(TWmsLayerData& Entry) {
    for (TItem& i : FItems)
        if (i.Entry == &Entry)
            return i;
    FItems.push_back({&Entry, nullptr});
    return FItems.back();
}

TEditRasWms& EditRasWmsHook() {
    static TEditRasWms hook;
    return hook;
}

// The layer.

TGdsRasWms::TGdsRasWms(TGDBroker* aOwner, bool ADoTbm, const TWmsServerRegRec& Par) : TGdsRast("Bitmap WMS") {
    const THourGlass wait;
    FTitle = Par.FTitle;
    Status("Start WMS");
    FRasA = std::make_unique<TGdsRasList>();
    FWMS = std::make_unique<TWmsData>(ADoTbm);
    TWmsData& wms = *FWMS;
    SetMaxPix(Par.FMaxPixW, Par.FMaxPixH);
    wms.MapCernoBile = platform::SameTextUtf8(Par.FURL, WmsPomCtx().CuzkWmsUrl);
    FTransparent = Par.FTransparent;
    wms.ActSRS = "EPSG:5514";
    wms.SetHost(Par.FTitle, Par.FURL);
    SetSourceName(Par.FURL);
    // An error reported here still leaves a layer, with the text in its title, but the constructor
    // ends before formats, active layers and callbacks are set. A missing coordinate system
    // further down raises instead.
    if (!wms.ErrText.empty()) {
        FTitle += " - " + wms.ErrText;
        Status("");
        return;
    }
    TGDView* active = aOwner ? aOwner->GDVA() : nullptr;
    const TWmsPomPorts& ports = WmsPomCtx().Ports;
    // The paper colour follows the active view. Without one the JeQYDMain port decides, and an
    // unbound port counts as false, which gives white paper.
    FWhite = active ? !active->FCerneOkno : !(ports.JeQYDMain && ports.JeQYDMain());
    TWmsLayerList& layers = wms.Capability().FLayers;
    std::string sys = wms.ActSRS;
    // sys is read back after this call, and the index lookups below use it, so ActSRS and FiJtsk
    // refer to the same code.
    layers.TestBoudings(wms.ActSRS, sys);
    wms.ActSRS = sys;
    TWmsLayer* described = nullptr;
    for (int32_t i = 0; i < layers.Count() && !described; ++i)
        if (layers.Layer(i)->nSRS() > 0 || layers.Layer(i)->nCRS() > 0)
            described = layers.Layer(i);
    if (!described)
        throw platform::Exception("WMS nepodporuje SJTSK");
    // The first layer that lists any SRS or CRS stands for the whole service: its index is the one
    // passed with the requests. The SRS list is searched first and the CRS list only when that
    // fails.
    FiJtsk = described->IndexOfSRS(sys);
    if (FiJtsk < 0)
        FiJtsk = described->IndexOfCRS(sys);
    if (FiJtsk < 0)
        throw platform::Exception("WMS nepodporuje SJTSK");
    const TWmsRequestData& formats = wms.Capability().FRequest.FGetMap;
    const int32_t png = formats.FindFormatIndex(rext_PNG), jpeg = formats.FindFormatIndex(rext_JPG);
    // FPerokresba puts PNG before JPEG, otherwise JPEG comes first, and the other format is the
    // fallback. With png = -1 and jpeg = 2 both orders give 2; with neither found, index 0 is
    // used.
    FiForm = Par.FPerokresba ? (png >= 0 ? png : jpeg) : (jpeg >= 0 ? jpeg : png);
    FiForm = std::max(FiForm, 0);
    TWmsActLayers& act = wms.ActLayers();
    act.SetAllData();
    act.SetParams(0, FiForm, FTransparent, FWhite, FiJtsk);
    if (described->FActiveU && act.IndexOfLayer(described) < 0)
        act.Add(described);
    SetDsfNoSnap(false);
    SetFeatProc([this](TGdsVParam* p, int32_t t) { NastavLvl(p, t); });
    SetLimRas();
    // Both callbacks capture this, as do the transfers they start. The destructor therefore
    // cancels the transfers and releases the entries before the layer is gone.
    act.FCallBack = [this](TWmsLayerData& d, int32_t& w, int32_t& h) { LoadCallBack(d, w, h); };
    act.FCallBackI = [this](TWmsLayerData& d, int32_t& w, int32_t& h) { InfoCallBack(d, w, h); };
    if (IsCuzkKn(FTitle) && ports.CheckKnWMS)
        ports.CheckKnWMS();
    Status("");
}

TGdsRasWms::~TGdsRasWms() {
    SetFeatProc({}); // the views' parameters are made anew without this layer's callback
    platform::HttpQueue().Cancel(FMapTransfer);
    platform::HttpQueue().Cancel(FInfoTransfer);
    FRasA.reset(); // the images before the entries they belong to
    FWMS.reset();
}

const std::string& TGdsRasWms::ErrText() const {
    return FWMS->ErrText;
}

void TGdsRasWms::SetMaxPix(int32_t W, int32_t H) {
    FWMS->Service().FmaxWidth = W;
    FWMS->Service().FMaxHeight = H;
}

bool TGdsRasWms::WmsCernePozadi() const {
    return FWMS->MapCernoBile;
}

int32_t TGdsRasWms::WmsMaxPixW() const {
    return FWMS->MaxPixW();
}

int32_t TGdsRasWms::WmsMaxPixH() const {
    return FWMS->MaxPixH();
}

std::vector<std::string> TGdsRasWms::WmsActiveLayerNames() const {
    std::vector<std::string> names;
    const TWmsActLayers& act = FWMS->ActLayers();
    for (int32_t i = 0; i < act.Count(); ++i)
        if (act.Data(i).Active())
            names.push_back(act.Data(i).Layer()->FName);
    return names;
}

void TGdsRasWms::AddGdv(TGDView* Gdv) {
    // The first view added becomes the one that asks the server. GetFirstElemPrim makes the same
    // choice when the place is empty at a redraw.
    if (!FGdv0)
        FGdv0 = Gdv;
}

void TGdsRasWms::DelGdv(TGDView* Gdv) {
    if (FGdv0 != Gdv)
        return;
    FGdv0 = nullptr;
    StopMap(); // the next view that draws the layer asks anew
}

void TGdsRasWms::AbortRequests() {
    StopMap();
    platform::HttpQueue().Cancel(FInfoTransfer);
    FInfoTransfer = 0;
}

// Cancelling the transfer alone would leave the entries marked as asked. ForgetRequest(false)
// drops the map request of the common entry and of every active one; the feature information has
// its own transfer and is not touched.
void TGdsRasWms::StopMap() {
    if (!FMapTransfer)
        return;
    platform::HttpQueue().Cancel(FMapTransfer);
    FMapTransfer = 0;
    FWMS->ActLayers().AllData().ForgetRequest(false);
    for (int32_t i = 0; i < FWMS->ActLayers().Count(); ++i)
        FWMS->ActLayers().Data(i).ForgetRequest(false);
}

// Compares addresses and never reads through Sender, because the active layers may have changed
// while the transfer ran and the entry may no longer exist.
bool TGdsRasWms::IsEntry(const TWmsLayerData* Sender) const {
    const TWmsActLayers& act = FWMS->ActLayers();
    if (Sender == &act.AllData())
        return true;
    for (int32_t i = 0; i < act.Count(); ++i)
        if (Sender == &act.Data(i))
            return true;
    return false;
}

int32_t TGdsRasWms::CountEnt() {
    TWmsData& wms = *FWMS;
    // Zero until there is an active layer and the server's version is known. GetExtents depends on
    // this and returns an empty box for a zero count.
    return wms.ActLayers().Count() > 0 && !wms.Version().empty() ? wms.Capability().FLayers.Count() : 0;
}

TDRect TGdsRasWms::GetExtents() {
    TDRect r;
    InitDRectEmpty(r);
    return CountEnt() > 0 ? FWMS->ActLayers().LimJtsk() : r;
}

bool TGdsRasWms::TestIsPossible(int32_t Par) {
    if (Par != 1)
        return false;
    FWMS->SetIsWmsInfo();
    return FWMS->IsWmsInfo();
}

bool TGdsRasWms::TestSourceName(const std::string& jm) {
    // Matches the server's address or the definition file the layer was opened from; OpenWmsiFile
    // searches by both.
    return platform::SameTextUtf8(jm, SourceName()) || (!FWmsI.empty() && platform::SameTextUtf8(jm, FWmsI));
}

void TGdsRasWms::NastavLvl(TGdsVParam* Par, int32_t typ) {
    constexpr int32_t PropertiesRequest = 1;
    if (typ != PropertiesRequest || !Par || !EditRasWmsHook())
        return;
    // The copy keeps the callable alive even if the hook is bound anew while the window is open.
    const TEditRasWms edit = EditRasWmsHook(); // the window runs a loop of its own
    edit(*this, FXAlpha);
    Par->Stat |= GdsvLevelsChanged;
    SetLimRas();
}

void TGdsRasWms::Request(TGDView& V, bool White) {
    const platform::TRect& clip = V.VClipRect();
    FSirka = static_cast<int32_t>(std::lround(Vsirka));
    FVyska = static_cast<int32_t>(std::lround(Vvyska));
    TWmsData& wms = *FWMS;
    if (!V.CTRIsPrinter) {
        if (wms.MaxPixW() > 0)
            FSirka = std::min(FSirka, wms.MaxPixW());
        if (wms.MaxPixH() > 0)
            FVyska = std::min(FVyska, wms.MaxPixH());
    }
    // The box about the view's centre at the view's pixel size (world units of a canvas pixel): X down
    // the rows, Y across the columns.
    const TDPoint c = TransformDP(V.CanToWorld, {(clip.Left + clip.Right) / 2.0, (clip.Top + clip.Bottom) / 2.0});
    // fTrViewQ is the number of canvas pixels per world unit. With 2, a pixel is 0.5 units, and an
    // 800 x 600 image reaches 600 * 0.5 / 2 = 150 units in X and 200 in Y to each side of the
    // centre. A size limit applied above thus cuts the area and not the scale.
    const double pixel = fTrStruct.fTrViewQ > 0 ? 1 / fTrStruct.fTrViewQ : 0;
    const double hx = FVyska * pixel / 2, hy = FSirka * pixel / 2;
    FLimA = {c.X - hx, c.Y - hy, c.X + hx, c.Y + hy};
    if (V.CTRIsPrinter || &V != FGdv0 || FSirka <= 0 || FVyska <= 0)
        return;
    TWmsActLayers& act = wms.ActLayers();
    act.SetParams(0, FiForm, FTransparent, White, FiJtsk);
    // FSirka and FVyska must be final by now: LoadCallBack records them as the size asked for.
    act.TestGetAllData(FSirka, FVyska, FVyska, FSirka, FLimA);
}

TEntita* TGdsRasWms::GetFirstElemPrim() {
    TGDView* v = CurrentView;
    if (!v)
        return nullptr;
    if (!FGdv0)
        FGdv0 = v;
    TDRect vis;
    // A layer out of view leaves before Request and FirstOfPass, so it asks for nothing and the
    // clearing stays with the next raster that does show.
    if (!IgnoresExtent(FTitle) && !Shows(*v, vis))
        return nullptr;
    // Colour 255 of the map is the paper of the server's images.
    v->SetMapColor(nullptr);
    const bool black = v->FCerneOkno;
    Request(*v, !black);
    CreateCbmp();
    // The hillshade is never drawn above half opacity.
    if (FTitle == "DMR_5G_stinovani" && FXAlpha > 0.5)
        FXAlpha = 0.5;
    // Opacity as a byte: 0.5 gives 127.5, rounded to 128. The clamp covers values of FXAlpha
    // outside 0 to 1.
    const auto alpha = static_cast<uint8_t>(std::clamp(std::lround(FXAlpha * 255), 0L, 255L));
    // The first raster of the pass owns the view: cleared to the background, or an opaque image drawn
    // straight into the view's back buffer.
    bool cleared = !FirstOfPass(*v);
    const bool first = !cleared;
    const TColor background = black ? platform::clBlack : platform::clWhite;
    for (int32_t i = 0; i < FRasA->Count(); ++i) {
        TGdsRasList::TItem& item = (*FRasA)[i];
        TGeoBitmap* ras = item.DrawRas.get();
        if (!item.Entry->Active() || !ras || !ras->Loaded() || FCBmp.Width <= 0 || FCBmp.Height <= 0)
            continue;
        // Direct drawing is tried only while nothing has been painted in the pass and the image is
        // fully opaque. Where it cannot be done, the view is cleared and the image goes through
        // the drawing bitmap.
        if (!cleared && alpha == 255 && RenderFirstInPlace(*v, black, *ras)) {
            cleared = true;
            continue;
        }
        if (!cleared)
            ClearView(*v, black);
        cleared = true;
        // The bitmap still holds the pixels of an earlier image or redraw, so it is filled unless
        // this image sets every pixel itself.
        if (!ras->FillsTrueColourTarget(background))
            FCBmp.Fill(black ? 0 : 255);
        Render(*ras, *v, black, FCBmp.Width, FCBmp.Height, {FCBmp.Row(FCBmp.Height - 1), -FCBmp.Line, 24});
        // Only the image's own rectangle: a view larger than the largest image shows it in its centre.
        const TDRect world =
            TransformDRect(ras->ToWorld(), {0, 0, double(ras->ImageWidth()), double(ras->ImageHeight())});
        CopyImage(*v, PixelBox(*v, world), black, first, alpha);
    }
    // The layer has taken the first place in this pass, so it clears the view even with no image
    // ready; later rasters will not do it.
    if (!cleared)
        ClearView(*v, black);
    return nullptr;
}

void TGdsRasWms::CopyImage(TGDView& V, const TLRect& Box, bool Black, bool First, uint8_t Alpha) {
    // The box is cut to the drawing bitmap: columns -20 to 300 become 0 to 300. A box wholly
    // outside leaves c1 >= c2 or r1 >= r2.
    const int32_t c1 = std::max(Box.X1, 0), r1 = std::max(Box.Y1, 0);
    const int32_t c2 = std::min(Box.X2, FCBmp.Width), r2 = std::min(Box.Y2, FCBmp.Height);
    // The printer raster bitmap is asked for only with pixels for it.
    if (c1 >= c2 || r1 >= r2)
        return;
    platform::TCanvas* target = TargetCanvas(V);
    if (!target)
        return;
    // Points into FCBmp at the first visible pixel, 3 bytes per column, and keeps the full line
    // step, so no pixels are copied to cut the part out.
    const platform::TBgrRows part{FCBmp.Row(r1) + 3 * ptrdiff_t(c1), FCBmp.Line, c2 - c1, r2 - r1};
    const int32_t x = V.VClipRect().Left + c1, y = V.VClipRect().Top + r1;
    // On the cleared background the combination yields the image itself: 255 AND 200 is 200 on
    // white, 0 OR 200 is 200 on black. In the last branch Alpha plays no part: pixels of the paper
    // colour are left out.
    if (First && Alpha == 255)
        target->BitBltBgr(x, y, part, Black ? platform::SRCPAINT : platform::SRCAND);
    else if (!IsOverlayService(FTitle))
        target->AlphaBlendBgr(x, y, part, Alpha);
    else
        target->TransparentBgr(x, y, part, Black ? platform::clBlack : platform::clWhite);
}

void TGdsRasWms::LoadCallBack(TWmsLayerData& Sender, int32_t& xWidth, int32_t& xHeight) {
    // Both sizes go back as -1, since the image comes later, through MapAnswered.
    xWidth = xHeight = -1;
    FRasA->Of(Sender);
    // A new request makes the one under way useless.
    platform::HttpQueue().Cancel(FMapTransfer);
    Status("WMS - Load:" + Sender.Layer()->FName);
    // Kept apart from FSirka and FVyska, which later redraws overwrite while the transfer runs;
    // the answer has to be measured against what was asked.
    FAskW = FSirka;
    FAskH = FVyska;
    FMapTransfer =
        Sender.GetDataAsync([this, entry = &Sender](std::string& data, const platform::THttpAnswer& a) {
            MapAnswered(entry, data, a);
        });
    if (!FMapTransfer)
        Status("");
}

void TGdsRasWms::MapAnswered(TWmsLayerData* Sender, std::string& Data, const platform::THttpAnswer& Answer) {
    FMapTransfer = 0;
    // Must come before the first use of Sender, which may point to an entry that has been removed
    // since the request.
    if (!IsEntry(Sender))
        return;
    TGdsRasList::TItem& item = FRasA->Of(*Sender);
    std::string status;
    int32_t w = -1, h = -1;
    bool drawn = false;
    if (Sender->Stat() == 2 && !Data.empty()) {
        // An image far larger than asked for is not decoded; the last one stays.
        if (!ImageSizeOfAnswer(Data, w, h)) {
            status = ServerErrorText(Data);
        } else if (w <= 2 * FAskW && h <= 2 * FAskH) {
            // With 800 x 600 asked, answers up to 1600 x 1200 get here. The raster is decoded into
            // a local pointer and moved into the item only when complete, so an exception leaves
            // the previous image in place and its text goes to the status line.
            try {
                auto ras = std::make_unique<TGeoBitmap>(this);
                ras->ExtFileName = Sender->RasFileName();
                TEMemoryStream stream("", fmCreate);
                stream.WriteBuffer(Data.data(), static_cast<int32_t>(Data.size()));
                stream.SetPosition(0);
                ras->DoWmsRas(static_cast<TRasTyp>(Sender->ActExt()), stream, Sender->ActTR(),
                              FWMS->MapCernoBile, false);
                item.DrawRas = std::move(ras);
                SetTrKlicR(item.DrawRas->ToWorld());
                // These values change together with the held image, so a click is converted with
                // the image on display and not with a newer request under way.
                FInfoW = FAskW, FInfoH = FAskH;
                FInfoTr = Sender->ActTR();
                FInfoLim = Sender->ActLim();
                drawn = true;
            } catch (const std::exception& e) {
                status = e.what();
            }
        }
        // A different size is only reported here; an image within the limit above is already held
        // and will be drawn. For 800 asked and 400 returned the text has 800/400.
        if (status.empty() && (w != FAskW || h != FAskH)) {
            status = "WMS chyba:";
            if (w != FAskW)
                status += platform::Format(" Šířka zadaná/vrácená=%d/%d", {FAskW, w});
            if (h != FAskH)
                status += platform::Format(" Výška zadaná/vrácená=%d/%d", {FAskH, h});
        }
    } else if (Sender->Stat() > 2) {
        status = ServerErrorText(Data);
    } else {
        // No answer: the same view asks again when it is drawn next.
        status = NoAnswerText(Answer, FWMS->XHTTP() ? FWMS->XHTTP()->Host() : std::string());
        Sender->ForgetRequest(false);
    }
    Status(status);
    if (drawn)
        AnswerArrived();
}

int32_t TGdsRasWms::FindNearest(const TDPoint& P, uint16_t, double, const TShiftState&) {
    // The layer never offers an object, hence the constant -1. While WmsInfoMode holds, the search
    // serves as a click that asks for feature information, and the result arrives later through
    // InfoAnswered.
    const TWmsPomPorts& ports = WmsPomCtx().Ports;
    if (ports.WmsInfoMode && ports.WmsInfoMode())
        GetFeatureInfo(P);
    return -1;
}

void TGdsRasWms::GetFeatureInfo(const TDPoint& P) {
    // A click counts only in the view the images are asked for, and only once an image has been
    // decoded, because FInfoTr and FInfoLim have no meaning before that.
    if (!CurrentView || CurrentView != FGdv0 || FInfoW <= 0 || FInfoH <= 0)
        return;
    // The pixel of the held image, asked about with the request that gave it.
    const TDPoint px = TransformDP(InvertTransf(FInfoTr), P);
    const auto column = static_cast<int32_t>(std::nearbyint(px.X));
    const auto row = static_cast<int32_t>(std::nearbyint(px.Y));
    FWMS->ActLayers().TestGetAllInfo(FInfoW, FInfoH, FInfoH, FInfoW, row, column, FInfoLim);
}

void TGdsRasWms::InfoCallBack(TWmsLayerData& Sender, int32_t& xWidth, int32_t& xHeight) {
    xWidth = xHeight = -1;
    FRasA->Of(Sender);
    platform::HttpQueue().Cancel(FInfoTransfer);
    Status("WMS - Info:" + Sender.Layer()->FName);
    FInfoTransfer =
        Sender.GetDataFAsync([this, entry = &Sender](std::string& text, const platform::THttpAnswer& a) {
            InfoAnswered(entry, text, a);
        });
    if (!FInfoTransfer)
        Status("");
}

void TGdsRasWms::InfoAnswered(TWmsLayerData* Sender, std::string& Text, const platform::THttpAnswer& Answer) {
    FInfoTransfer = 0;
    if (!IsEntry(Sender))
        return;
    if (Text.empty()) {
        // Without this the entry would still count the pixel as asked, and a repeated click could
        // not bring a new request.
        Sender->ForgetRequest(true);
        Status(NoAnswerText(Answer, FWMS->XHTTP() ? FWMS->XHTTP()->Host() : std::string()));
        return;
    }
    if (Sender->StatF() > 1) {
        std::string folder = AppDir();
        std::replace(folder.begin(), folder.end(), '\\', '/');
        if (!folder.ends_with('/'))
            folder += '/';
        // Each occurrence, 13 characters long, is replaced by the program folder with forward
        // slashes. The search goes on behind the inserted text; otherwise a folder that itself
        // contains DisplayStyle/ would be replaced without end.
        for (size_t at = Text.find("DisplayStyle/"); at != std::string::npos;
             at = Text.find("DisplayStyle/", at))
            Text.replace(at, 13, folder), at += folder.size();
        if (const TWmsPomPorts& ports = WmsPomCtx().Ports; ports.AddWmsInfo)
            ports.AddWmsInfo(std::move(Text), FTitle);
    }
    Status("");
}

// User definitions.

TGdsRasWms* OpenWmsiFile(TGDBroker& Broker, const std::string& FileName) {
    const platform::TMemIniFile ini(FileName);
    const std::string value = ini.ReadString("SERVER", "URL", "");
    const size_t bar = value.find('|');
    TWmsServerRegRec rec(nullptr, 0);
    rec.FMaxPixW = rec.FMaxPixH = 4096;
    rec.FTransparent = false;
    if (bar == std::string::npos)
        return nullptr;
    rec.FURL = value.substr(0, bar);
    rec.FTitle = value.substr(bar + 1);
    // Only the web's own schemes are asked.
    const std::string scheme = platform::UpperCaseUtf8(rec.FURL.substr(0, rec.FURL.find(':') + 1));
    // An address without a colon gives an empty scheme, because npos + 1 wraps to 0, and is
    // refused here. The upper-case copy lets https: and HTTPS: pass alike.
    if (rec.FTitle.empty() || (scheme != "HTTP:" && scheme != "HTTPS:"))
        return nullptr;
    TGdsRasWms* layer = nullptr;
    // Goes from the end, so the layer added last wins. A matching source of another class gives
    // null from the cast and the search continues. A layer found this way is reused and takes the
    // file's settings again below.
    for (size_t i = Broker.GDS_L.size(); i-- > 0 && !layer;)
        if (Broker.GDS_L[i]->TestSourceName(rec.FURL) || Broker.GDS_L[i]->TestSourceName(FileName))
            layer = dynamic_cast<TGdsRasWms*>(Broker.GDS_L[i]);
    if (!layer) {
        std::unique_ptr<TGdsRasWms> made;
        try {
            made = CreateDS<TGdsRasWms>(&Broker, &Broker, false, rec);
        } catch (const platform::Exception& e) {
            Status(e.what());
            return nullptr;
        }
        // The broker takes over ownership here; layer is a plain pointer to the object it now
        // holds.
        layer = static_cast<TGdsRasWms*>(Broker.InsertComponent(std::move(made)));
    }
    TWmsPomContext& ctx = WmsPomCtx();
    if (ctx.WmsOpenList.IndexOfURL(rec.FURL) < 0)
        ctx.WmsOpenList.AddItem(layer);
    layer->SetMaxPix(ini.ReadInteger("LAYERS", "MAXPIX", 4096), ini.ReadInteger("LAYERS", "MAXPIY", 4096));
    const std::string sep(1, ListSeparatorA());
    std::string names;
    const int32_t count = ini.ReadInteger("LAYERS", "COUNT", 0);
    // Gaps in the numbering are allowed, as empty names are skipped. The bound of 65536 keeps a
    // wrong COUNT from running the loop for very long.
    for (int32_t n = 0; n < count && n < 65536; ++n) {
        const std::string name = ini.ReadString("LAYERS", "LVL_" + std::to_string(n), "");
        if (name.empty())
            continue;
        if (!names.empty())
            names += sep;
        names += name;
    }
    layer->WMS().SetActLayers(names);
    // Comes after SetActLayers because GetExtents takes its box from the active layers.
    layer->SetLimRas();
    for (TGDView* v : Broker.GDV)
        v->DS_SetVisible(layer->ID_REG(), true);
    if (IsCuzkKn(rec.FTitle)) {
        if (!ctx.CuzkWmsSource)
            ctx.WmsOpenList.IndexOfWmsCUZK0();
        if (ctx.Ports.CheckKnWMS)
            ctx.Ports.CheckKnWMS();
    }
    // From here on TestSourceName also answers to the file name, so opening the same file again
    // finds this layer.
    layer->SetWmsI(FileName);
    platform::MessageBus().Post(platform::MessageBus().MainWindow(), WmsInfoTestMessage, 0,
                                static_cast<TGDSource*>(layer));
    return layer;
}

} // namespace tarvo
