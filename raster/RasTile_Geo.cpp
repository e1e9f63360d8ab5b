/*
 * Shows an ordinary image file or a map service reply as a raster held whole in memory. OpenFile
 * and DoWmsRas pick a reader by the image kind, let it parse the header, check the memory limit
 * and then load the pixels; the reader stays in ImpTif and answers for size, name and pixels.
 * CopyReaderHeader runs both before and after loading, since loading can change the pixel depth,
 * and it also prepares the colour map that DejRastr uses. DejRastr reads the reader's rows in
 * place and draws only the part of the image behind the target.
 */
#include "raster/RasTile_Geo.h"

#include "foundation/DLibType_Colors.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "raster/RastrObjA.h"
#include "raster/TraRast.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

// Checked before the pixels are allocated.
void CheckMemoryBudget(const TRasObjM& r, const std::string& name) {
    // An image of exactly the limit still passes.
    if (r.LoadBytes() > RasterCtx().MaxImageBytes)
        throw ERasterTooLarge(platform::Format("Obrázek je příliš velký pro zobrazení v paměti: %s (%d x %d)",
                                               {name, r.Width(), r.Height()}));
}

} // namespace

TGeoBitmap::TGeoBitmap(IRasterOwner* AOwn) : TBaseBitmap(AOwn) {
    fPixBytes = 1;
    FHDR.Verze = 1;
    FHDR.Palette = PaletteCtx().MapPalette;
    FHDR.TileWidth = 0;
    FHDR.BegColorH = 0xFFFFFFFF;
}

TGeoBitmap::~TGeoBitmap() = default;

void TGeoBitmap::OpenFile(std::string& FileName, bool) {
    const std::string full = platform::ExpandFileName(TrimA(FileName));
    // The caller gets the name back in upper case, while the file is opened under the name found
    // on disk, because a file system may distinguish case.
    FileName = UpperAsciiA(full);
    const std::string real = [&] {
        const std::string found = platform::FindFileNoCase(full);
        return found.empty() ? full : found;
    }();
    const std::string shortName = platform::ExtractFileName(real);
    FRasTyp = RasTypFromExt(real);
    // Images shown as they are; the other kinds are converted into tiled rasters.
    const bool shown = FRasTyp == rext_PNG || FRasTyp == rext_GIF || FRasTyp == rext_JPG ||
                       FRasTyp == rext_TIF || FRasTyp == rext_BMP || FRasTyp == rext_CIT;
    // Kinds not listed above give no reader and end in the exception below.
    std::unique_ptr<TRasObjM> reader = shown ? ForeignReaderOf(FRasTyp) : nullptr;
    if (!reader)
        throw platform::Exception(shortName + " - soubor neznameho typu");
    ImpTif = std::move(reader);
    TRasObjM& r = *ImpTif;
    TRasTransfList list(FOwn);
    // Both callbacks refer to the local list, so they are removed on the normal path and in the
    // handler alike; the reader in ImpTif lives on after this method.
    r.FnLoadTrList = [&list] { return list.LoadHdrFromFile(); };
    r.FnSetTr0 = [&list](const T2DTransf& Tr, const TDscTransf2D& Dsc) { list.SetTr0(Tr, Dsc); };
    r.XRasTyp = FRasTyp;
    try {
        r.OpenRas(real);
        FSizeFile = r.FSizeFile;
        CopyReaderHeader();
        list.Hdr.RasTyp = static_cast<uint8_t>(FRasTyp);
        // With state 0 in the list, the key comes from the image's own header.
        if (list.StatF() == 0)
            SetOrigTr(r.BMH.TR, r.BMH.DscTR);
        FHDR.NRatio = 2;
        FHDR.H = 1;
        CheckMemoryBudget(r, shortName);
        if (!r.LoadFBits())
            throw platform::Exception(shortName + " - nelze načíst do paměti");
        // Loading turns pixels of 1, 2 and 4 bits into bytes.
        CopyReaderHeader();
    } catch (...) {
        r.FnLoadTrList = nullptr;
        r.FnSetTr0 = nullptr;
        throw;
    }
    r.FnLoadTrList = nullptr;
    r.FnSetTr0 = nullptr;
    if (list.StatF() == 3)
        list.SaveStat3();
}

void TGeoBitmap::CopyReaderHeader() {
    const TRasObjM& r = *ImpTif;
    FHDR.bmih = r.BMH.BMI1.bmiHeader;
    FHDR.Palette = r.BMH.BMI1.bmiColors;
    fPixBytes = (FHDR.bmih.biBitCount + 7) / 8;
    std::array<uint32_t, 256> pal;
    for (size_t i = 0; i < 256; ++i)
        std::memcpy(&pal[i], &FHDR.Palette[i], 4);
    // FMapInd must follow the palette just copied, as DejRastr uses it for index targets supplied
    // by the layer.
    PaletaNaIndexy2(pal, FMapInd);
}

void TGeoBitmap::DoWmsRas(TRasTyp Kind, platform::TStream& Stream, const T2DTransf& Key, bool BlackWhiteMap,
                          bool KeepPng) {
    // The old image goes first, so an unsupported kind or a failed parse leaves the raster empty
    // and Loaded gives false.
    ImpTif.reset();
    if (Kind != rext_PNG && Kind != rext_GIF && Kind != rext_JPG)
        return;
    std::unique_ptr<TRasObjM> reader = ForeignReaderOf(Kind);
    reader->XRasTyp = Kind;
    reader->LoadFromStream(Stream, Key);
    if (Kind == rext_PNG && KeepPng)
        KeepWmsPng(*reader, ExtFileName, Key);
    ImpTif = std::move(reader);
    FRasTyp = Kind;
    CopyReaderHeader();
    // Set after CopyReaderHeader, together with the placement that UpdateDerived then works from.
    FHDR.TranspMode = BlackWhiteMap ? 2 : 1;
    SetBitmapToWorld(ImpTif->BMH.TR);
    FOrigTR = ImpTif->BMH.TR;
    UpdateDerived();
    CheckMemoryBudget(*ImpTif, "wms data");
    if (!ImpTif->LoadFBits())
        throw platform::Exception("wms data - nelze načíst do paměti");
    CopyReaderHeader();
}

// Writes the image and a .pgw world file under the same base name, so that the pair carries its
// placement.
void KeepWmsPng(TRasObjM& Reader, const std::string& ExtFileName, const T2DTransf& Key) {
    Reader.SaveToFile(platform::SideFileName(ExtFileName, ".png"));
    WriteWorldFile(platform::SideFileName(ExtFileName, ".pgw"), Key);
}

// Size and name are known once a reader exists; this also requires its pixels to be in memory.
bool TGeoBitmap::Loaded() const {
    return ImpTif && ImpTif->BitsLoaded();
}

int32_t TGeoBitmap::ImageWidth() const {
    return ImpTif ? ImpTif->Width() : 0;
}

int32_t TGeoBitmap::ImageHeight() const {
    return ImpTif ? ImpTif->Height() : 0;
}

std::string TGeoBitmap::GetFileName() {
    return ImpTif ? ImpTif->RasFileName() : std::string();
}

int32_t TGeoBitmap::GetPixel(const TLPoint& P, TColor& Color) {
    if (!ImpTif) {
        Color = 0;
        return -1;
    }
    // The reader gives blue in the lowest byte; a colour has red there.
    const uint32_t bgr = ImpTif->GetRGB(P.X, P.Y);
    // Swaps the outer bytes: 0x112233 from the reader becomes 0x332211.
    Color = static_cast<TColor>(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
    return 0;
}

void TGeoBitmap::WriteXXw() {
    WriteWorldFile(platform::ChangeFileExt(GetFileName(), WorldFileExt(FRasTyp)), FToWorld);
}

// The name passed in is ignored; the world file is looked for beside the image, with the extension
// of its kind.
bool TGeoBitmap::ReadXXw(const std::string&, T2DTransf& Tr) {
    const std::string name = platform::SideFileName(GetFileName(), WorldFileExt(FRasTyp));
    return !name.empty() && TBaseBitmap::ReadXXw(name, Tr);
}

// Finds the first palette entry equal to the background colour, comparing 24 bits with red lowest.
// No match, or pixels wider than one byte, gives index 0.
void TGeoBitmap::CalcBegrIndex() {
    BegrIndex = 0;
    if (fPixBytes != 1)
        return;
    for (int32_t i = 0; i < 256; ++i) {
        const RGBQUAD& c = FHDR.Palette[size_t(i)];
        if ((uint32_t(c.Red) | uint32_t(c.Green) << 8 | uint32_t(c.Blue) << 16) == (FHDR.BegColorH & 0xFFFFFF)) {
            BegrIndex = static_cast<uint8_t>(i);
            return;
        }
    }
}

void TGeoBitmap::SetColor255(std::array<RGBQUAD, 256>& Colors, bool White) {
    // Entry 255 is forced to white or black unless the owner is a raster file layer.
    if (!FOwn || !FOwn->IsRasterFileLayer())
        Colors[255] = White ? RGBQUAD{255, 255, 255, 0} : RGBQUAD{0, 0, 0, 0};
}

void TGeoBitmap::DejRastr(TDibBitmap& Target, const TDibBits* Bits, TColor Background,
                          const T2DTransf& WorldToView, int32_t) {
    if (!Loaded() || Target.Width <= 0 || Target.Height <= 0)
        return;
    const TDrawTarget target = PrepareTarget(Target, Bits, Background);
    const int32_t w = Target.Width, h = Target.Height;
    const bool index = DstBitsPerPixel <= 8;
    // A deeper target is cleared to white without a background; one the raster made always is.
    int32_t fill = -1;
    // A value of -1 means no fill. Without Bits the background byte is used; with Bits a deeper
    // target is filled only when White is set, and an index target then takes 15.
    if (!Bits || !index) {
        if (!Bits || target.White)
            fill = target.BgByte;
    } else if (target.White) {
        fill = 15;
    }
    // Index targets given by the layer carry program colours.
    const TRestore<const uint8_t*> map(FIndexMap, index && Bits ? FMapInd.data() : nullptr);
    const int32_t iw = ImageWidth(), ih = ImageHeight();
    const T2DTransf r = TargetToRaster(WorldToView, h);
    TLRect win = DRectToLRectOut(TransformDRect(r, {0, 0, double(w), double(h)}));
    // Limits the work to image pixels behind the target; a target beside the image gives an empty
    // window and gets just the fill.
    win = {std::max(win.X1, 0), std::max(win.Y1, 0), std::min(win.X2, iw), std::min(win.Y2, ih)};
    // The window's rows from the bottom are the reader's rows from the top, read in place.
    const uint8_t* bottom = win.X1 < win.X2 && win.Y1 < win.Y2 ? ImpTif->GetScanLine(ih - 1 - win.Y1) : nullptr;
    if (!bottom) {
        if (fill >= 0)
            FillTarget(target, w, h, uint8_t(fill));
        return;
    }
    // Moves the origin to the window's corner. With an image 100 rows high and win.Y1 = 10, bottom
    // is reader row 89, and the negative line step passed below walks from there towards row 0.
    const T2DTransf toWin{r.A10 - win.X1, r.A11, r.A12, r.A20 - win.Y1, r.A21, r.A22};
    // The fill is left to the transfer, which skips it where the image covers the whole target.
    TransformBits(target.Dst, bottom + ptrdiff_t(win.X1) * fPixBytes, target.Line, -ptrdiff_t(ImpTif->ScanLineSize()),
                  InvertTransf2(toWin), toWin, w, h, win.X2 - win.X1, win.Y2 - win.Y1, fill);
}

} // namespace tarvo
