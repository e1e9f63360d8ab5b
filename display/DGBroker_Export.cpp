// The print and export target, the print target's raster strips, and the view's outputs onto
// printers and files.
#include "display/DGBroker_Export.h"
#include "display/DGBroker.h"
#include "display/DgContext.h"

#include "display/DGBroker_View.h"
#include "display/DgData.h"
#include "display/GdsPm.h"       // SpomGlob
#include "foundation/JxDevInf.h" // GetDeviceParam1, GetDeviceParam
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/Print.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

using namespace platform;

namespace {
// Ties a view to a printer page: the target reads the device and turns its resolution into the
// view's transform and clip, and the view built on it then paints through its repaint passes.
// Rasters take their own way through one pass object reached by Disp(): Begin, Prepare, the
// sources' draws into its bitmap, then End, which copies or keeps it. Outputs that borrow the view
// put its canvas and state back in a local destructor, so a thrown error restores them too.
constexpr double MMPerInch = 25.4;
// Memory for one raster strip of a device that prints in bands, and of one that does not.
constexpr int64_t BandingStripLimit = 4194304;
constexpr int64_t StripLimit = 15728640;
constexpr int32_t PrintBmpBand = 32;

int32_t RoundPixels(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

} // namespace

// The print view of a rendering

TPrintViewScope::TPrintViewScope(TGDBroker& Broker, TGDExport& Target, TGDView* Source)
    : FBroker(Broker), FView(std::make_unique<TGDView>(&Target)), FSource(Source), FXor(Broker.NotPrintXor) {
    FBroker.AddGDV(FView.get());
    if (FSource)
        FBroker.SetGDVA(FSource);
}

TPrintViewScope::~TPrintViewScope() {
    FBroker.NotPrintXor = FXor;
    FreeGdv(std::move(FView));
    if (FBroker.HasView(FSource))
        FBroker.SetGDVA(FSource);
}

// The raster pass

TPrnRasterPass::TPrnRasterPass() = default;
TPrnRasterPass::~TPrnRasterPass() = default;

void TPrnRasterPass::Begin(TGDView& View) {
    Free();
    // Free leaves FKept alone so that End can call it after storing a bitmap there; a new pass
    // therefore drops an untaken one here.
    FKept.reset();
    FClip = View.VClipRect();
}

int32_t TPrnRasterPass::StripHeight(TGDView& View) const {
    return View.CTRP && View.CTRP->StripHeight > 0 ? View.CTRP->StripHeight : View.VClipRect().Height();
}

void TPrnRasterPass::Prepare(TGDView& View) {
    // Several sources may prepare within one pass; the first call fixes the background, and later
    // ones change nothing until Free.
    if (FActive)
        return;
    FActive = true;
    FBlack = View.FCerneOkno;
}

void TPrnRasterPass::End(TGDView& View, TCopyMode Rop) {
    if (Bmp && FDrawn) {
        if (FKeep)
            FKept = std::move(Bmp);
        else if (View.WCan)
            View.WCan->BitBlt(0, 0, Bmp->Width(), Bmp->Height(), *Bmp, 0, 0, Rop);
    }
    Free();
}

void TPrnRasterPass::Free() {
    Bmp.reset();
    Mask.reset();
    FActive = false;
    FDrawn = false;
}

std::unique_ptr<TBitmap> TPrnRasterPass::TakeBitmap() {
    return std::move(FKept);
}

// The size is the clip's right and bottom edge, not its width and height, so sources draw at
// canvas coordinates without an offset: a clip of (100, 50)-(900, 650) gives 900 x 650 pixels, and
// End copies from (0, 0) to (0, 0).
TBitmap* TPrnRasterPass::Bitmap() {
    if (!Bmp && FActive) {
        Bmp = std::make_unique<TBitmap>();
        Bmp->SetSize(FClip.Right, FClip.Bottom);
        Bmp->FillRect({0, 0, FClip.Right, FClip.Bottom}, FBlack ? clBlack : clWhite);
    }
    FDrawn = FDrawn || Bmp;
    return Bmp.get();
}

// Asking for the mask does not count as drawing, so a pass that made a mask alone copies nothing
// in End.
TBitmap* TPrnRasterPass::MaskBitmap() {
    if (!Mask && FActive) {
        Mask = std::make_unique<TBitmap>();
        Mask->SetSize(FClip.Right, FClip.Bottom);
        Mask->FillRect({0, 0, FClip.Right, FClip.Bottom}, clBlack);
    }
    return Mask.get();
}

TBitmap* PrnRasterBitmap() {
    return Disp().PrnRaster.Bitmap();
}

TBitmap* PrnRasterMask() {
    return Disp().PrnRaster.MaskBitmap();
}

// The target

TGDExport::TGDExport() {
    if (!GetPrinterParameters())
        throw Exception("Printer=???");
}

// The target keeps a bare pointer, so the device must outlive it; FOwnDevice stops
// GetPrinterParameters from replacing it with the printer.
TGDExport::TGDExport(TPrintDevice& Device) : FDevice(&Device), FOwnDevice(true) {
    if (!GetPrinterParameters())
        throw Exception("Printer=???");
}

bool TGDExport::GetPrinterParameters() {
    if (!FOwnDevice)
        FDevice = Printer();
    if (!FDevice)
        return false;
    const TDeviceCaps& caps = FDevice->Caps();
    const TDeviceParam1 p = GetDeviceParam1(&caps);
    // Later conversions divide by the resolution, so zeros are refused here; the fields below are
    // written after this test and keep their former values on a refusal.
    if (p.PageWidth <= 0 || p.PageHeight <= 0 || p.XPixelsPerInchNom <= 0 || p.YPixelsPerInchNom <= 0)
        return false;
    HSize = p.HSize;
    VSize = p.Vsize;
    XPixelsPerInchNom = p.XPixelsPerInchNom;
    YPixelsPerInchNom = p.YPixelsPerInchNom;
    PageWidth = p.PageWidth;
    PageHeight = p.PageHeight;
    OLeft = p.OLeft;
    OTop = p.OTop;
    ORight = p.ORight;
    OBottom = p.OBottom;
    NColors = caps.GetDeviceCaps(NUMCOLORS);
    // Devices of more than 8 bits per pixel report -1 colours: 24 bits.
    BitsPerPix = p.BitsPerPix;

    // A sub-view set for an earlier page is dropped when it no longer fits: offset 100 plus size
    // 100 is beyond a 190 mm page, and GetClipRect then takes the whole page. The tolerance
    // absorbs rounding in the millimetre values.
    constexpr double tol = 1e-9;
    if (SubViewDefined && (SubViewOfsetX > DPageWidth() + tol || SubViewOfsetY > DPageHeight() + tol ||
                           SubViewOfsetX + SubViewSizeX > DPageWidth() + tol ||
                           SubViewOfsetY + SubViewSizeY > DPageHeight() + tol))
        SubViewDefined = false;

    const int64_t limit = (caps.GetDeviceCaps(RASTERCAPS) & RC_BANDING) ? BandingStripLimit : StripLimit;
    // Three bytes a pixel, in 64 bits so that the product with the height cannot overflow. A page
    // of 4960 x 7016 needs 104398080 bytes; under the larger limit 15728640 / 14880 = 1057 rows
    // fit, cut to 1056, a multiple of 8, and under the banding limit 281 become 280.
    const int64_t row = int64_t(PageWidth) * 3;
    StripHeight = PageHeight;
    if (row * PageHeight > limit)
        StripHeight = static_cast<int32_t>(limit / row / 8 * 8);
    return true;
}

T2DTransf TGDExport::GetDeviceTran() const {
    return T2DTransfScale(HPixelsForInch_E() / MetresPerInch, VPixelsForInch_E() / MetresPerInch);
}

TRect TGDExport::GetClipRect() {
    if (!SubViewDefined) {
        SubViewOfsetX = 0;
        SubViewOfsetY = 0;
        SubViewSizeX = double(PageWidth) / XPixelsPerInchNom * MMPerInch;
        SubViewSizeY = double(PageHeight) / YPixelsPerInchNom * MMPerInch;
        SubViewDefined = true;
    }
    // Each edge is rounded from its own millimetre position, so the right edge comes from offset
    // plus size and not from a rounded width.
    return {XMMToPixels(SubViewOfsetX), YMMToPixels(SubViewOfsetY), XMMToPixels(SubViewOfsetX + SubViewSizeX),
            YMMToPixels(SubViewOfsetY + SubViewSizeY)};
}

double TGDExport::XPixelsToMM(int32_t Pixls) const {
    return Pixls / HPixelsForInch_E() * MMPerInch;
}

double TGDExport::YPixelsToMM(int32_t Pixls) const {
    return Pixls / VPixelsForInch_E() * MMPerInch;
}

int32_t TGDExport::XMMToPixels(double MM) const {
    return RoundPixels(HPixelsForInch_E() * MM / MMPerInch);
}

int32_t TGDExport::YMMToPixels(double MM) const {
    return RoundPixels(VPixelsForInch_E() * MM / MMPerInch);
}

// The view on a target: no control and no events; resolution and clip come from the target.

TGDView::TGDView(TGDExport* CTRL) : CTRP(CTRL) {
    if (!CTRP)
        throw Exception("TGDView: a print target needs its target");
    CTRIsPrinter = true;
    OutDevice = CTRP->OutDevice;
    BMP = std::make_unique<TBitmap>();
    BMP1 = std::make_unique<TBitmap>(); // stays empty; the redraw's end clears it
    TPrintDevice* device = CTRP->Device();
    if ((OutDevice == OutPrinter || OutDevice == OutPrinterParams) && device)
        DevPar = GetDeviceParam(&device->Caps());
    SetClipRect(CTRP->GetClipRect());
    // Turns the axes, (x, y) to (-y, x). Composed below, it acts before the scaling to pixels: (3,
    // 5) becomes (-5, 3) metres first.
    TranAxis = {0, 0, -1, 0, 1, 0};
    TranUnits = CTRP->GetDeviceTran();
    TextPixelKoef = 72.0 / CTRP->VPixelsForInch_E();
    PixMM = MMPerInch / CTRP->VPixelsForInch_E();
    PresentToCan = ComposeTransf(TranUnits, TranAxis);
    ComputePresentPoint();
    if (OutDevice == OutPrinter && device && device->Printing())
        Can = device->Canvas();
}

// Outputs

void TGDView::Print(TCanvas* Dest) {
    if (CTRDestroyed || !Dest || (WorldToCan.A11 == 0 && WorldToCan.A21 == 0))
        return;
    TPassHold<TGDView> hold(*this);
    // Declared after the hold, so it runs before the hold ends. A new redraw asked for during
    // printing survives; other states, an abort included, end as DsPainted.
    struct TRestore {
        TGDView& v;
        TCanvas* saved;
        ~TRestore() {
            v.WCan = saved;
            if (v.DrawState != DsMustRedraw)
                v.DrawState = DsPainted;
        }
    } restore{*this, WCan};
    WCan = Dest;
    RePaintPasses(true);
    if (FBRO && !FBRO->NotPrintXor && DrawState != DsAborted && (PrnState & 2))
        PrintXor();
}

void TGDView::PrintBMP() {
    TPrintDevice* device = Printer();
    if (!device || !BMP || !device->BeginDoc())
        return;
    // From here each way out, a missing canvas or an exception included, closes the document that
    // BeginDoc opened.
    struct TEnd {
        TPrintDevice& d;
        ~TEnd() { d.EndDoc(); }
    } end{*device};
    TCanvas* c = device->Canvas();
    if (!c)
        return;
    const int32_t w = BMP->Width(), h = BMP->Height();
    // The last band is cut to the rows that remain: a height of 100 goes out as 32, 32, 32 and 4.
    for (int32_t y = 0; y < h; y += PrintBmpBand)
        c->BitBlt(0, y, w, std::min(PrintBmpBand, h - y), *BMP, 0, y, SRCCOPY);
}

bool TGDView::ExportBMP(const std::string& f) {
    return BMP && SaveBitmapToFile(*BMP, f);
}

void TGDView::RePaintToMFC(TCanvas* WMFC, double k) {
    if (!WMFC)
        return;
    TPassHold<TGDView> hold(*this);
    struct TRestore {
        TGDView& v;
        TCanvas* can;
        double scale;
        T2DTransf worldToCan;
        TDPoint present;
        ~TRestore() {
            v.WCan = can;
            v.FQScale = scale;
            v.WorldToCan = worldToCan;
            v.PresentPoint = present;
            v.ComputeReferLimits();
        }
    } restore{*this, WCan, FQScale, WorldToCan, PresentPoint};
    // A scale that ScaleAllowed refuses is ignored, and the picture is then drawn at the present
    // one. ProcesScale leaves the limits stale, hence the next call.
    ProcesScale(FQScale * k);
    ComputeReferLimits();
    WCan = WMFC;
    DataRePaint();
}

// The grids of the screen view go over the printed map.
void TGDView::S_DataRePaint() {
    if (!(PrnState & 2) || KeyAbort || invalid > 1)
        return;
    PaintBackgroundOnce();
    if (!CTRIsPrinter || !CTRP || !CTRP->v0 || !Disp().SpomGlob)
        return;
    TGDView& screen = *CTRP->v0;
    if (screen.VFlag1 & Vf1PrintCrosses)
        Disp().SpomGlob->TiskKr1(this, screen.KrokKrizku);
    if (screen.VFlag1 & Vf1PrintSheets)
        Disp().SpomGlob->TiskKr1(this, screen.KrokKladu);
}

} // namespace tarvo
