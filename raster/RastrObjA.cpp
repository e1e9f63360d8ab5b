/*
 * Gives raster readers their common base: default palettes, the image's header, resolution and
 * pixel memory, and its georeference key. NewImage describes an image but takes no pixel memory;
 * that comes later from LoadFBits or LoadLinesWhole, and GetScanLine and GetRGB yield nothing
 * until FBitsLoaded is set. A key from a side file passes through SetExterTr, which stores it in
 * BMH and then tells the owner's callback; SetDefaultTr does the same with the header matrix or a
 * made-up key. The default palettes sit in the single context of RasterCtx, from which NewImage
 * copies.
 */
#include "raster/RastrObjA.h"

#include "foundation/DStream.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {
namespace {

// Inches per metre. Header values are rounded to whole pixels per metre, yet whole dpi survive the
// round trip: 72 dpi is stored as 2835, and 2835 / 39.37 = 72.009 reads back as 72.
constexpr double PelsPerMeterPerDpi = 39.370078740157480317;

TMaxLogPaletteX MakePalette(int32_t count) {
    TMaxLogPaletteX p;
    p.palVersion = 0x300;
    p.palNumEntries = static_cast<uint16_t>(count);
    return p;
}

void SetEntry(TMaxLogPaletteX& p, int32_t i, uint8_t b, uint8_t g, uint8_t r) {
    p.palPalEntry[i] = RGBQUAD{b, g, r, 0};
}

// The VGA DAC's 6-bit components widened to 8 bits.
uint8_t Dac8(int32_t v) {
    // The top two bits are repeated at the bottom so that full intensity stays full: 63 gives 252
    // | 3 = 255, and 0 stays 0.
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// The target is wiped before color16 is read, so the two must be different objects.
void BuildColor256(const TMaxLogPaletteX& color16, TMaxLogPaletteX& p) {
    p = MakePalette(256);
    std::copy_n(color16.palPalEntry.begin(), 16, p.palPalEntry.begin());
    constexpr int32_t grey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int32_t i = 0; i < 16; ++i)
        SetEntry(p, 16 + i, Dac8(grey[i]), Dac8(grey[i]), Dac8(grey[i]));
    // Three intensities, each at three saturations: the five levels of a component around the wheel.
    constexpr int32_t levels[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    // Red, green, blue level indexes of the 24 hues, from blue through red, yellow, green and cyan.
    constexpr int32_t hues[24][3] = {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3},
                                     {4, 0, 2}, {4, 0, 1}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0},
                                     {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {0, 4, 0}, {0, 4, 1},
                                     {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
    // 16 base colours and 16 greys come first; 9 level rows of 24 hues then fill 32 to 247. Entry
    // 32 is level row 0 with hue {0, 0, 4}: its 63 becomes 255 in the Red field.
    int32_t i = 32;
    for (const auto& l : levels)
        for (const auto& h : hues) {
            // Exchanged: the red component goes where blue is stored.
            SetEntry(p, i++, Dac8(l[h[0]]), Dac8(l[h[1]]), Dac8(l[h[2]]));
        }
    // Entries 248 to 255 stay black.
}

} // namespace

void TRasterContext::Reset() {
    // Calling Reset again also puts a changed memory limit back to 1 GiB.
    MaxImageBytes = int64_t(1) << 30;
    PalBlackWhite = MakePalette(2);
    SetEntry(PalBlackWhite, 1, 255, 255, 255);
    PalGray16 = MakePalette(16);
    for (int32_t i = 0; i < 16; ++i)
        SetEntry(PalGray16, i, static_cast<uint8_t>(17 * i), static_cast<uint8_t>(17 * i),
                 static_cast<uint8_t>(17 * i));
    PalGray256 = MakePalette(256);
    for (int32_t i = 0; i < 256; ++i)
        SetEntry(PalGray256, i, static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i));
    PalColor16 = MakePalette(16);
    constexpr uint8_t ega[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                    {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                    {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int32_t i = 0; i < 16; ++i)
        SetEntry(PalColor16, i, ega[i][0], ega[i][1], ega[i][2]);
    // Takes its first 16 entries from PalColor16, which must be filled by now.
    BuildColor256(PalColor16, PalColor256);
}

void RaiseDamagedImage(const std::string& FileName, int32_t W, int32_t H) {
    throw EInvalidGraphic(
        platform::Format("Poškozený obrázek: %s (%d x %d)", {platform::ExtractFileName(FileName), W, H}));
}

// The larger of line size and width counts, because packed pixels are expanded to a byte each: a
// 1-bit image 1000 wide has lines of 128 bytes but needs 1000. The RGBA block adds 4 bytes a
// pixel. Negative sizes count as 0.
int64_t TRasObjM::LoadBytes() const {
    const int64_t w = std::max(Width(), 0), h = std::max(Height(), 0);
    return h * std::max<int64_t>(FScanLineSize, w) + (FUseReadRGBAImage ? w * h * 4 : 0);
}

TRasterContext& RasterCtx() {
    static TRasterContext ctx;
    return ctx;
}

// ---- TRasObjM

TRasObjM::TRasObjM() {
    TRasObjM::Clear();
}

void TRasObjM::Clear() {
    BMH = TImportBitmapHeader1{};
    TRN = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ClearFBits();
    FPalette = TMaxLogPaletteX{};
    InitRgbMap(RgbMp);
    // These colours stay in force for an image without a palette, as PaletteToBitmapInfo leaves
    // the header alone when FPalette is empty.
    BMH.BMI1.bmiColors = PaletteCtx().MapPalette;
    FImageFormat = ifColor256;
    rVar.WLine = {};
    rVar.Wlen = 0;
    // The header buffer is kept and only zeroed, so HdrLen must not exceed its real size.
    if (rVar.Hd)
        std::memset(rVar.Hd, 0, rVar.HdrLen);
}

void TRasObjM::NewImage(int32_t Width, int32_t Height, TImageFormat ImageFormat, TMaxLogPaletteX* Palette,
                        uint16_t XDotsPerInch, uint16_t YDotsPerInch) {
    // Clear is virtual and in a TRasObj_ also drops the stream, so NewImage has to come before the
    // stream is opened. It empties FPalette too: Palette must not point to this object's own
    // palette, which would be blank by the time it is copied.
    Clear();
    rVar.Rows = static_cast<uint32_t>(Height);
    rVar.Cols = static_cast<uint32_t>(Width);
    rVar.ColNum = 0;
    FImageFormat = ImageFormat;
    try {
        TRasterContext& ctx = RasterCtx();
        // Indexed by ImageFormat, so the order must match the enumeration. The null slot belongs
        // to true colour, which the test before the lookup excludes.
        const TMaxLogPaletteX* defaults[] = {&ctx.PalBlackWhite, &ctx.PalGray16,   &ctx.PalGray256,
                                             &ctx.PalColor16,    &ctx.PalColor256, nullptr};
        if (ImageFormat > ifTrueColor)
            throw EInvalidGraphic("Invalid ImageFormat");
        TMaxLogPaletteX palette = Palette ? *Palette : TMaxLogPaletteX{};
        if (!Palette && ImageFormat != ifTrueColor)
            palette = *defaults[ImageFormat];
        palette.palVersion = 0x300;
        if (Palette)
            Palette->palVersion = 0x300;
        // Both colour arrays hold 256 entries; a larger count from the caller would make the copy
        // below run past them.
        palette.palNumEntries = std::min<uint16_t>(palette.palNumEntries, 256);

        BITMAPINFOHEADER& h = BMH.BMI1.bmiHeader;
        const int32_t bits = BitsPerPixelOf(ImageFormat);
        h.biSize = sizeof(BITMAPINFOHEADER);
        h.biWidth = Width;
        h.biHeight = Height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<uint16_t>(bits);
        h.biCompression = 0;
        FScanLineSize = ScanLineBytes(Width, bits);
        h.biSizeImage = static_cast<uint32_t>(static_cast<int64_t>(Height) * FScanLineSize);
        h.biClrImportant = 0;
        h.biClrUsed = ImageFormat == ifTrueColor ? 0 : palette.palNumEntries;
        if (ImageFormat != ifTrueColor)
            std::copy_n(palette.palPalEntry.begin(), palette.palNumEntries, BMH.BMI1.bmiColors.begin());
        SetXDotsPerInch(XDotsPerInch ? XDotsPerInch : 72);
        SetYDotsPerInch(YDotsPerInch ? YDotsPerInch : 72);
        FPalette = TMaxLogPaletteX{};
        if (ImageFormat != ifTrueColor)
            FPalette = palette;
    } catch (...) {
        // Leaves no half-described image behind before the error goes on to the caller.
        Clear();
        throw;
    }
}

void TRasObjM::SaveToFile1(const std::string& FileName) {
    WriteFileByStream(FileName, [&](platform::TStream& s) { SaveToStream1(s); });
}

void TRasObjM::SetWidth(int32_t) {
    throw EInvalidGraphic("Use NewImage to change size");
}

void TRasObjM::SetHeight(int32_t) {
    throw EInvalidGraphic("Use NewImage to change size");
}

uint16_t TRasObjM::XDotsPerInch() const {
    return static_cast<uint16_t>(std::lround(BMH.BMI1.bmiHeader.biXPelsPerMeter / PelsPerMeterPerDpi));
}

uint16_t TRasObjM::YDotsPerInch() const {
    return static_cast<uint16_t>(std::lround(BMH.BMI1.bmiHeader.biYPelsPerMeter / PelsPerMeterPerDpi));
}

void TRasObjM::SetXDotsPerInch(uint16_t Value) {
    BMH.BMI1.bmiHeader.biXPelsPerMeter = static_cast<int32_t>(std::lround(Value * PelsPerMeterPerDpi));
    rVar.Vres = Value;
}

void TRasObjM::SetYDotsPerInch(uint16_t Value) {
    BMH.BMI1.bmiHeader.biYPelsPerMeter = static_cast<int32_t>(std::lround(Value * PelsPerMeterPerDpi));
    rVar.Hres = Value;
}

uint8_t* TRasObjM::GetScanLine(int32_t Y) {
    // RawBits hands the vector out for changes, so the flag alone does not prove that the line
    // exists; its end is checked against the real size as well.
    if (!FBitsLoaded || Y < 0 || Y >= Height() || FScanLineSize <= 0)
        return nullptr;
    const size_t start = static_cast<size_t>(Y) * static_cast<size_t>(FScanLineSize);
    return start + FScanLineSize <= FBits.size() ? FBits.data() + start : nullptr;
}

void TRasObjM::ClearFBits() {
    FBits = {};
    FBitsLoaded = false;
}

uint32_t TRasObjM::GetRGB(int32_t X, int32_t Y) {
    const uint8_t* line = GetScanLine(Y);
    if (!line || X < 0 || X >= Width())
        return 0;
    const uint8_t* c;
    if (FImageFormat == ifTrueColor) {
        if (3 * X + 3 > FScanLineSize)
            return 0;
        c = line + 3 * X;
    } else {
        // A line sized for packed pixels has fewer bytes than the image has columns: at 1 bit and
        // width 1000 it has 128, so X = 128 already gives 0.
        if (X >= FScanLineSize)
            return 0;
        // Relies on Blue, Green and Red lying one after another in RGBQUAD, the same order as a
        // true-colour pixel.
        c = &BMH.BMI1.bmiColors[line[X]].Blue;
    }
    return c[0] | (c[1] << 8) | (c[2] << 16);
}

void TRasObjM::PaletteToBitmapInfo() {
    if (FPalette.palNumEntries == 0)
        return;
    const uint16_t n = std::min<uint16_t>(FPalette.palNumEntries, 256);
    BMH.BMI1.bmiColors.fill(RGBQUAD{});
    std::copy_n(FPalette.palPalEntry.begin(), n, BMH.BMI1.bmiColors.begin());
    BMH.BMI1.bmiHeader.biClrUsed = std::min<uint16_t>(n, 255);
}

void TRasObjM::SetTr0(const T2DTransf& Tr, const TDscTransf2D& DscTr) {
    if (FnSetTr0)
        FnSetTr0(Tr, DscTr);
}

bool TRasObjM::LoadTrList() {
    return FnLoadTrList ? FnLoadTrList() : false;
}

// Only stores the key, marked as external; SetExterTr also reports it to the owner.
void TRasObjM::SetStreamTr(const T2DTransf& Tr) {
    BMH.TR = Tr;
    BMH.DscTR = {GetTypTransf2D(Tr), trs_exter};
}

void TRasObjM::SetExterTr(const T2DTransf& Tr) {
    SetStreamTr(Tr);
    SetTr0(BMH.TR, BMH.DscTR);
}

void TRasObjM::SetDefaultTr() {
    // Takes the plane part of the 4 x 4 matrix: columns 0, 1 and 3 of its first two rows, scaled
    // by 1/1000.
    T2DTransf t{-TRN[7] / 1000, TRN[1] / 1000, TRN[0] / 1000, -TRN[3] / 1000, -TRN[5] / 1000, -TRN[4] / 1000};
    TDscTransf2D d{GetTypTransf2D(t), trs_inter};
    if (d.typ == tr_undef) {
        // One millimetre of the scanned sheet per metre of the map, placed far off the national grid.
        const double s = 25.4 / (rVar.Hres ? rVar.Hres : 300);
        // At 300 dpi, also assumed when no resolution is known, s = 25.4 / 300, about 0.085 map
        // units a pixel. The source trs_defklc tells this stand-by key from one found in the
        // header.
        t = MakeTransfRS(1100000, 600000, s, s, -std::numbers::pi / 2);
        d = {tr_podob, trs_defklc};
    }
    BMH.TR = t;
    BMH.DscTR = d;
    SetTr0(t, d);
}

bool TRasObjM::ReadWorldFile(const std::string& FileName) {
    T2DTransf t;
    if (!ReadWorldFileKey(FileName, t))
        return false;
    SetExterTr(t);
    return true;
}

bool TRasObjM::ReadRjtskFile(int32_t Cols, int32_t Rows, const std::string& FileName) {
    // The key is tied to pixels 0 and Cols - 1, 0 and Rows - 1; with a single column or row they
    // coincide and give no scale.
    if (Cols < 2 || Rows < 2)
        return false;
    const std::string name = platform::FindFileNoCase(platform::ChangeFileExt(FileName, ".rjtsk"));
    if (name.empty())
        return false;
    double v[4];
    try {
        const std::string line = TxFile::openR(name)->Readln();
        size_t start = 0;
        for (int i = 0; i < 4; ++i) {
            // The first three numbers must end in a comma, the fourth takes the rest of the line.
            // "1,2,3" fails at the third, and the key stays as it was.
            const size_t comma = i < 3 ? line.find(',', start) : line.size();
            if (comma == std::string::npos ||
                !SideFileNumber(TrimA(std::string_view(line).substr(start, comma - start)), v[i]))
                return false;
            start = comma + 1;
        }
    } catch (const std::exception&) {
        // A side file that cannot be opened or read counts as no key and does not stop the image
        // from opening.
        return false;
    }
    // Signs are dropped, so extents written with negative and with positive coordinates give the
    // same key.
    TDRect r{std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2]), std::fabs(v[3])};
    NormDRect(r);
    // For 101 x 51 pixels, pixel (100, 0) is tied to (X1, Y1) and (0, 50) to (X2, Y2).
    SetExterTr(TransfFromTwoPts({Cols - 1.0, 0}, {0, Rows - 1.0}, {r.X1, r.Y1}, {r.X2, r.Y2}));
    return true;
}

// ---- TRasObjW

bool TRasObjW::LoadFBits() {
    return ReuseFBits({});
}

// Memory comes by value, so the object's own RawBits can be moved in: they have left FBits before
// ClearFBits runs. If memory runs out, the object stays unloaded and Memory's old bytes are gone.
bool TRasObjW::ReuseFBits(std::vector<uint8_t> Memory) {
    ClearFBits();
    try {
        Memory.resize(static_cast<size_t>(std::max(Height(), 0)) * static_cast<size_t>(std::max(FScanLineSize, 0)));
        FBits = std::move(Memory);
        FBitsLoaded = true;
    } catch (const std::bad_alloc&) {
        FBitsLoaded = false;
    }
    return FBitsLoaded;
}

// ---- TRasObj_

TRasObj_::TRasObj_() {
    // The base constructor reaches only TRasObjM::Clear, since virtual calls made there do not get
    // to this class.
    TRasObj_::Clear();
    // Set here and not in Clear, so a threshold chosen by the caller outlives the next image.
    Prah = 128;
}

TRasObj_::~TRasObj_() = default;

// Closes a stream the object owns and merely forgets one that belongs to someone else. RowIndex
// and RowCount are kept, so whoever opens the next stream must set them before ReadStreamLine.
void TRasObj_::Clear() {
    TRasObjM::Clear();
    FOwnStream.reset();
    MyStream = nullptr;
    FExternalMyStream = false;
}

bool TRasObj_::ReadStreamLine(uint8_t* Buffer) {
    // Buffer needs room for SizeOfLine bytes. A short read may have changed part of it, but the
    // row is not counted.
    if (!MyStream || RowIndex >= RowCount || MyStream->Read(Buffer, BMH.SizeOfLine) != BMH.SizeOfLine)
        return false;
    ++RowIndex;
    return true;
}

bool TRasObj_::LoadLinesWhole() {
    ClearFBits();
    FBits.assign(size_t(std::max(Height(), 0)) * size_t(FScanLineSize), 0);
    // GetNextLine writes straight into the block, so it may write at most FScanLineSize bytes, or
    // the last line would run past the end.
    for (int32_t y = 0; y < Height(); ++y)
        if (!GetNextLine(FBits.data() + size_t(y) * size_t(FScanLineSize)))
            break;
    // Counts as loaded even after an early stop; the result does not tell that lines are missing.
    FBitsLoaded = true;
    return true;
}

} // namespace tarvo
