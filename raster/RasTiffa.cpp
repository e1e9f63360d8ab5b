/*
 * Opens a TIFF through libtiff on a stream or a memory block, describes its first directory in the
 * shared bitmap header and hands out its lines from the top. Opening runs ReadTags,
 * SetImageFormat, ReadGeoTags, AllocBuffers and FillHeader in that order, because later steps use
 * what earlier ones put into IFD or change in it. GetNextLine serves lines from a buffer that
 * LoadStrip, LoadTileRow or LoadRGBARows refills; RowIndex, BufRowIndex and RowCount carry the
 * position between calls. LoadFBits and GetNextLine_ both draw on GetNextLine, so they move that
 * same position.
 */
#include "raster/RasTiffa.h"

#include "foundation/DStream.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace tarvo {
namespace {

// A colour premultiplied by its alpha as it was before; nothing there (alpha 0) is the map's paper.
void Unpremultiply(uint8_t* Bgr, uint32_t Alpha) {
    // Half of Alpha is added so that the division rounds: 64 at alpha 128 gives (16320 + 64) / 128
    // = 128. A colour larger than its alpha would pass 255 and is held there.
    for (int32_t i = 0; i < 3; ++i)
        Bgr[i] =
            Alpha == 0 ? uint8_t(255) : uint8_t(std::min<uint32_t>(255, (Bgr[i] * 255u + Alpha / 2) / Alpha));
}

// Every buffer sized from header values stays below 2^31 bytes.
constexpr int64_t MaxBuffer = std::numeric_limits<int32_t>::max();
// Starting size of the two line buffers of GetNextLine_, which enlarges them for longer lines.
constexpr size_t WorkLineSize = 131072;

std::string Joined(const std::vector<std::string>& texts) {
    std::string s;
    for (const std::string& t : texts)
        s += (s.empty() ? "" : "; ") + t;
    return s;
}

// The gate for sizes computed in 64 bits: zero, negative and too large values raise ETiffError
// with libtiff's messages, and what passes fits an int32_t. The multiplication must therefore be
// done in int64_t before the call.
int32_t CheckedSize(int64_t n, const TTifObj& t, const char* what) {
    if (n <= 0 || n > MaxBuffer)
        throw ETiffError(what, Joined(t.Errors()));
    return static_cast<int32_t>(n);
}

// Values per centimetre become dots per inch: 118.11 x 2.54 = 299.9994, rounded to 300. The value
// is capped at 65535 before rounding so that it fits the result; negative values and NaN fail the
// comparison and give 0.
uint16_t DpiOf(float value, uint16_t unit) {
    const double d = unit == RESUNIT_INCH ? value : value * 2.54;
    return d >= 0 ? static_cast<uint16_t>(std::lround(std::min(d, 65535.0))) : 0;
}

} // namespace

ETiffError::ETiffError(const std::string& Operation, const std::string& Details)
    : Exception("ETiffError " + Operation + (Details.empty() ? "" : ": " + Details)) {}

// The tags are registered before any file is opened, because libtiff sets up its tag table for a
// handle while opening it.
TTifObj::TTifObj() : Fppp(WorkLineSize), FpppX(WorkLineSize) {
    RegisterGeoTiffTags();
    TTifObj::Clear();
}

// The handle is closed here, while the base class part with the owned stream still exists, since
// TIFFClose may still call the stream's procedures.
TTifObj::~TTifObj() {
    CloseTiff();
}

void TTifObj::AddLibMessage(bool Error, std::string Text) {
    (Error ? FErrors : FWarnings).push_back(std::move(Text));
}

// May be called repeatedly: the handle is nulled after closing, so a second call does nothing.
void TTifObj::CloseTiff() {
    if (FTif)
        TIFFClose(FTif);
    FTif = nullptr;
}

void TTifObj::Clear() {
    CloseTiff(); // before the stream it reads goes
    TRasObj_::Clear();
    PStrip = {};
    PwTil = {};
    FrgbMem = {};
    FErrors.clear();
    FWarnings.clear();
}

// Chooses the compression for a later write: Group 4 for bilevel images, PackBits for formats up
// to true colour. Formats beyond that keep the compression already set.
void TTifObj::NewImage(int32_t Width, int32_t Height, TImageFormat ImageFormat, TMaxLogPaletteX* Palette,
                       uint16_t XDotsPerInch, uint16_t YDotsPerInch) {
    TRasObj_::NewImage(Width, Height, ImageFormat, Palette, XDotsPerInch, YDotsPerInch);
    if (ImageFormat == ifBlackWhite)
        FCompression = tcGroup4;
    else if (ImageFormat <= ifTrueColor)
        FCompression = tcPackbits;
}

// ---- Opening

void TTifObj::OpenRas(const std::string& FileName) {
    // Drops the previous image, its messages and its handle before the old stream is replaced.
    Clear();
    FRasFileName = FileName;
    FOwnStream = std::make_unique<TEFileStream>(FileName, fmOpenRead | fmShareDenyNone);
    MyStream = FOwnStream.get();
    FSizeFile = MyStream->Size();
    InitFromStream(*MyStream);
    // Needs the open handle and FUseReadRGBAImage, which ReadTags sets, so it comes after
    // InitFromStream. Callers that use InitFromStream directly do not get this refusal.
    RefuseUndeliverable(FileName);
    T2DTransf key;
    // The first source of a georeference that succeeds ends the search; the order of these tests
    // is their priority.
    if (LoadTrList())
        return;
    if (ReadWorldFile(platform::SideFileName(FileName, ".TFW")))
        return;
    // Zero means that the corner list gave a key for this image; it needs the pixel size, hence
    // the call after the directory has been read.
    if (ReadCornerFile(FileName, Width(), Height(), key) == 0) {
        SetExterTr(key);
        return;
    }
    SetDefaultTr();
}

// A file of samples that make no picture (a grid of floating-point values, 32-bit integers) is told
// as such before any pixel is asked for; libtiff would only refuse it at the first line, in English.
void TTifObj::RefuseUndeliverable(const std::string& FileName) const {
    // Asked from libtiff again instead of taken from IFD: on the RGBA path AllocBuffers has
    // already overwritten the bits with 8 and the samples with 3, which would make the message
    // wrong. The initial values are what remains if a query gives nothing.
    uint16_t format = SAMPLEFORMAT_UINT, bits = 1, samples = 1; // as the file has them
    TIFFGetFieldDefaulted(FTif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(FTif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(FTif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const std::string name = platform::ExtractFileName(FileName);
    if (format == SAMPLEFORMAT_IEEEFP || format == SAMPLEFORMAT_COMPLEXIEEEFP)
        throw platform::Exception(
            platform::Format("%s - TIFF s hodnotami v plovoucí čárce (%d bitů) nelze zobrazit jako obrázek",
                             {name, int(bits)}));
    // libtiff writes its reason into a buffer that must hold 1024 characters. The text is not
    // shown; the message names bits and samples instead.
    char why[1024] = {};
    if (FUseReadRGBAImage && !TIFFRGBAImageOK(FTif, why))
        throw platform::Exception(
            platform::Format("%s - tento druh TIFF nelze zobrazit (%d bitů, %d vzorků na bod)",
                             {name, int(bits), int(samples)}));
}

void TTifObj::InitFromStream(platform::TStream& Stream) {
    CloseTiff();
    // Passing this object as owner collects the messages even when opening fails and FTif is null,
    // so ReadImageDir can put them into its exception.
    FTif = OpenStreamTiff(Stream, omRead, this);
    ReadImageDir();
}

void TTifObj::InitFromStreamM(TMemTifData& Data) {
    CloseTiff();
    FTif = OpenMemTiff(Data, omRead, this);
    ReadImageDir();
}

void TTifObj::ReadImageDir() {
    // RowIndex is the last line handed out, so -1 stands before the first. With RowCount and
    // BufRowIndex both 0 the buffer counts as used up, and the first GetNextLine loads it.
    RowIndex = -1;
    BufRowIndex = 0;
    RowCount = 0;
    if (!FTif)
        throw ETiffError("TIFFOpen", Joined(FErrors));
    if (!TIFFSetDirectory(FTif, 0))
        throw ETiffError("TIFFSetDirectory", Joined(FErrors));
    // ReadTags decides CCITTCompressed and FUseReadRGBAImage, which SetImageFormat reads. Both
    // must precede AllocBuffers, which replaces the bits per sample on the RGBA path: a 16-bit
    // image would otherwise be classified as an 8-bit one.
    ReadTags();
    SetImageFormat();
    switch (IFD.Compression) {
    case COMPRESSION_NONE:
        FCompression = tcNone;
        break;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
        FCompression = tcGroup3_1d;
        break;
    case COMPRESSION_CCITTFAX3:
        // Group 3 is one tag value for both codings; the option bit tells two-dimensional from
        // one-dimensional.
        FCompression = IFD.group3options & GROUP3OPT_2DENCODING ? tcGroup3_2d : tcGroup3_1d;
        break;
    case COMPRESSION_CCITTFAX4:
        FCompression = tcGroup4;
        break;
    case COMPRESSION_LZW:
        FCompression = tcLZW;
        break;
    case COMPRESSION_JPEG:
        FCompression = tcJPEG;
        break;
    case COMPRESSION_PACKBITS:
        FCompression = tcPackbits;
        break;
    case COMPRESSION_DEFLATE:
        FCompression = tcZLib;
        break;
    default:
        throw ETiffError(platform::Format("Unsupported compression tag, %d", {int(IFD.Compression)}));
    }
    try {
        ReadGeoTags();
    } catch (const std::exception&) {
        // The georeference tags are optional: what they give falls back to the defaults.
    }
    AllocBuffers();
    FillHeader();
}

void TTifObj::ReadTags() {
    // Starting from zeros makes a missing size tag look like a size of 0, which the check below
    // refuses. Sizes that pass fit an int32_t, as the later casts require.
    IFD = TTifImageDir{};
    TIFFGetField(FTif, TIFFTAG_IMAGEWIDTH, &IFD.ImageWidth);
    TIFFGetField(FTif, TIFFTAG_IMAGELENGTH, &IFD.ImageLength);
    if (IFD.ImageWidth == 0 || IFD.ImageLength == 0 || IFD.ImageWidth > MaxBuffer ||
        IFD.ImageLength > MaxBuffer)
        throw ETiffError("TIFFGetField", "image size");
    if (!TIFFGetField(FTif, TIFFTAG_PHOTOMETRIC, &IFD.PhotometricInterpretation))
        IFD.PhotometricInterpretation = 0;
    TIFFGetFieldDefaulted(FTif, TIFFTAG_COMPRESSION, &IFD.Compression);
    TIFFGetFieldDefaulted(FTif, TIFFTAG_ORIENTATION, &IFD.orientation);
    const uint16_t c = IFD.Compression;
    CCITTCompressed = c == COMPRESSION_CCITTRLE || c == COMPRESSION_CCITTFAX3 || c == COMPRESSION_CCITTFAX4 ||
                      c == COMPRESSION_CCITTRLEW;
    TIFFGetFieldDefaulted(FTif, TIFFTAG_BITSPERSAMPLE, &IFD.BitsPerSample);
    // Bilevel LZW is treated like the fax codings from here on, which matters for the black and
    // white sense in SetImageFormat.
    if (IFD.BitsPerSample == 1 && c == COMPRESSION_LZW)
        CCITTCompressed = true;
    if (c == COMPRESSION_CCITTFAX3)
        TIFFGetField(FTif, TIFFTAG_GROUP3OPTIONS, &IFD.group3options);
    TIFFGetFieldDefaulted(FTif, TIFFTAG_PLANARCONFIG, &IFD.PlanarConfig);
    TIFFGetFieldDefaulted(FTif, TIFFTAG_SAMPLESPERPIXEL, &IFD.SamplesPerPixel);
    if (!TIFFGetField(FTif, TIFFTAG_RESOLUTIONUNIT, &IFD.ResolutionUnit))
        IFD.ResolutionUnit = RESUNIT_INCH;
    float res = 0;
    // An absent resolution counts as 72 dots per inch.
    XDpi = TIFFGetField(FTif, TIFFTAG_XRESOLUTION, &res) ? DpiOf(res, IFD.ResolutionUnit) : 72;
    YDpi = TIFFGetField(FTif, TIFFTAG_YRESOLUTION, &res) ? DpiOf(res, IFD.ResolutionUnit) : 72;
    SetXDotsPerInch(XDpi);
    SetYDotsPerInch(YDpi);

    // Images the strip path cannot hand out as bitmap lines go through libtiff's RGBA interface; so does
    // contiguous RGB with an alpha sample, whose lines then stay three bytes a pixel.
    const uint16_t photo = IFD.PhotometricInterpretation;
    // Five cases take the RGBA path: JPEG, a photometric value beyond palette, more than 8 bits a
    // sample, separate planes, and RGB with extra samples. This flag then selects buffer sizes,
    // header values and the loader.
    FUseReadRGBAImage = c == COMPRESSION_JPEG || photo > PHOTOMETRIC_PALETTE || IFD.BitsPerSample > 8 ||
                        IFD.PlanarConfig > PLANARCONFIG_CONTIG ||
                        (photo == PHOTOMETRIC_RGB && IFD.SamplesPerPixel > 3);

    // libtiff's RGBA interface premultiplies the colours by an unassociated alpha; told that the alpha is
    // associated it hands them over as the file has them, the image's own colours.
    FAssociatedAlpha = false;
    uint16_t extras = 0;
    const uint16_t* kinds = nullptr;
    if (FUseReadRGBAImage && TIFFGetField(FTif, TIFFTAG_EXTRASAMPLES, &extras, &kinds) && extras > 0 &&
        kinds) {
        FAssociatedAlpha = kinds[0] == EXTRASAMPLE_ASSOCALPHA;
        // A copy is changed, because kinds points into libtiff's own storage, which the
        // TIFFSetField below replaces. FAssociatedAlpha keeps what the file really says, and
        // GetNextLine divides the alpha out only in that case.
        std::vector<uint16_t> associated(kinds, kinds + extras);
        associated[0] = EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(FTif, TIFFTAG_EXTRASAMPLES, extras, associated.data());
    }

    FScanLineSize = CheckedSize(TIFFScanlineSize64(FTif), *this, "TIFFScanlineSize");
    if (FUseReadRGBAImage) {
        // libtiff converts separated inks to RGB on this path, so the description must say RGB
        // too.
        if (photo == PHOTOMETRIC_SEPARATED)
            IFD.PhotometricInterpretation = PHOTOMETRIC_RGB;
        SamplePerPixel = 3;
        BitCount = 24;
    } else {
        // Bytes per pixel, rounded: a line of 3000 bytes for 1000 pixels gives 3. Packed bits give
        // 125 / 1000, which rounds to 0 and is raised to 1.
        SamplePerPixel =
            std::max(1, static_cast<int32_t>(std::nearbyint(double(FScanLineSize) / IFD.ImageWidth)));
        BitCount = std::min(IFD.BitsPerSample * SamplePerPixel, 24);
    }

    IsTiled = TIFFIsTiled(FTif);
    if (IsTiled) {
        TIFFGetField(FTif, TIFFTAG_TILEWIDTH, &IFD.tilewidth);
        TIFFGetField(FTif, TIFFTAG_TILELENGTH, &IFD.tilelength);
        // Both tile sides are divisors or loop bounds later, so zero must not pass.
        if (IFD.tilewidth == 0 || IFD.tilelength == 0 || IFD.tilewidth > MaxBuffer ||
            IFD.tilelength > MaxBuffer)
            throw ETiffError("TIFFGetField", "tile size");
    } else {
        // Without the tag libtiff reports a huge default; the users of this value cut it down to
        // the image height, which makes the image one strip.
        TIFFGetFieldDefaulted(FTif, TIFFTAG_ROWSPERSTRIP, &IFD.RowsPerStrip);
    }
}

void TTifObj::SetImageFormat() {
    TRasterContext& ctx = RasterCtx();
    // A reference, so the change below is stored in IFD and reaches FillHeader as well.
    uint16_t& photo = IFD.PhotometricInterpretation;
    const uint16_t bps = IFD.BitsPerSample;
    FImageFormat = ifTrueColor;
    Inverted = false;
    // For bilevel images the outcome is that Inverted becomes true when the file says min-is-black
    // and CCITTCompressed was set: the photometric value is turned to min-is-white and the flag
    // stays. A file that says min-is-white loses the flag here and is not inverted.
    if (photo == PHOTOMETRIC_MINISWHITE)
        CCITTCompressed = false;
    else if (photo == PHOTOMETRIC_MINISBLACK && CCITTCompressed)
        photo = PHOTOMETRIC_MINISWHITE;
    const bool black = photo == PHOTOMETRIC_MINISBLACK, white = photo == PHOTOMETRIC_MINISWHITE;
    if (bps == 1 && (black || white)) {
        FPalette = ctx.PalBlackWhite;
        Inverted = white && CCITTCompressed;
        FImageFormat = ifBlackWhite;
    } else if (bps == 4 && (black || white)) {
        FPalette = ctx.PalGray16;
        Inverted = white;
        FImageFormat = ifGray16;
    } else if (bps == 8 && (black || white)) {
        FPalette = ctx.PalGray256;
        // On the RGBA path libtiff has already applied the photometric sense to the pixels.
        Inverted = white && !FUseReadRGBAImage;
        FImageFormat = ifGray256;
    } else if (photo == PHOTOMETRIC_PALETTE) {
        ReadColorMap(FPalette);
        // Up to 4 bits a sample the index fits 16 colours; above that the 256-colour format is
        // used.
        FImageFormat = bps < 5 ? ifColor16 : ifColor256;
    }
    if (white && IFD.Compression == COMPRESSION_JPEG)
        Inverted = true;
}

bool TTifObj::ReadColorMap(TMaxLogPaletteX& Palette) {
    if (IFD.PhotometricInterpretation != PHOTOMETRIC_PALETTE)
        return false;
    // Cleared before the map is fetched, so a file without a colour map leaves the entries black
    // while the entry count is already set.
    Palette = TMaxLogPaletteX{};
    Palette.palVersion = 0x300;
    // The map has one entry for each sample value: 4 bits give 16.
    const int32_t count = IFD.BitsPerSample >= 8 ? 256 : 1 << IFD.BitsPerSample;
    Palette.palNumEntries = static_cast<uint16_t>(count);
    uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
    if (!TIFFGetField(FTif, TIFFTAG_COLORMAP, &r, &g, &b) || !r || !g || !b)
        return false;
    bool sixteen = false;
    // Maps should hold 16-bit values, but some hold 8-bit ones. A single value above 255 in any
    // channel makes the whole map 16-bit: 65535 then becomes 255 and 32768 becomes 127. Otherwise
    // the low byte is taken as it is.
    for (int32_t i = 0; i < count && !sixteen; ++i)
        sixteen = r[i] > 255 || g[i] > 255 || b[i] > 255;
    auto byte = [&](uint16_t v) { return static_cast<uint8_t>(sixteen ? v * 255 / 65535 : v & 0xFF); };
    for (int32_t i = 0; i < count; ++i)
        Palette.palPalEntry[i] = RGBQUAD{byte(b[i]), byte(g[i]), byte(r[i]), 0};
    return true;
}

void TTifObj::ReadGeoTags() {
    // Everything is cleared first, so tags that the file lacks, or that are too short, read as
    // zeros and not as values of the previous image.
    GEOPIXELSCALE = {};
    GEOTIEPOINTS = {};
    GEOTRANSMATRIX = {};
    GEOKEYDIRECTORY = {};
    GEODOUBLEPARAMS = {};
    GEOASCIIPARAMS = {};
    LenGEOASCIIPARAMS = 0;
    nGEOKEYDIRECTORY = 0;
    uint16_t n = 0;
    double* d = nullptr;
    uint16_t* w = nullptr;
    // Copies at most the number of values the target holds and ignores a tag with fewer than
    // least. A file with two tie points gives 12 doubles, of which the first 6 are kept; a
    // transformation matrix must have all 16.
    auto doubles = [&](uint32_t tag, double* to, uint16_t most, uint16_t least) {
        if (TIFFGetField(FTif, tag, &n, &d) && d && n >= least)
            std::copy_n(d, std::min(n, most), to);
    };
    doubles(33550, GEOPIXELSCALE.data(), 3, 0);
    doubles(33922, GEOTIEPOINTS.data(), 6, 0);
    doubles(34264, GEOTRANSMATRIX.data(), 16, 16);
    doubles(34736, GEODOUBLEPARAMS.data(), 6, 0);
    bool matrix = false;
    // The Intergraph packet: words 2 and 10, then the 16 doubles of the matrix from byte 8.
    if (TIFFGetField(FTif, 33918, &n, &w) && w && n >= 4 + 64 && w[0] == 2 && w[1] == 10) {
        std::memcpy(TRN.data(), reinterpret_cast<const uint8_t*>(w) + 8, sizeof(TRN));
        matrix = true;
    }
    if (TIFFGetField(FTif, 34735, &n, &w) && w && n >= 4 && w[0] == 1) {
        // Row 0 is the directory's own header, hence the 1 added to its key count. The count is
        // also limited by the array and by the words really present: a claim of 5 keys in 12 words
        // gives 3 rows.
        nGEOKEYDIRECTORY = std::min({w[3] + 1, 16, n / 4});
        for (int32_t i = 0; i < nGEOKEYDIRECTORY; ++i)
            std::copy_n(w + 4 * i, 4, GEOKEYDIRECTORY[i].begin());
    }
    char* ascii = nullptr;
    if (TIFFGetField(FTif, 34737, &ascii) && ascii) {
        // At most 127 characters are taken into the cleared array of 128, so the text stays
        // zero-terminated.
        LenGEOASCIIPARAMS = static_cast<int32_t>(strnlen(ascii, 127));
        std::copy_n(ascii, LenGEOASCIIPARAMS, GEOASCIIPARAMS.begin());
    }
    // The program's own marker: one private model-type key and a scale-and-shift transformation.
    if (!matrix && nGEOKEYDIRECTORY == 2 && GEOKEYDIRECTORY[1][3] == 63554 && GEOTRANSMATRIX[15] == 1) {
        // A matrix from the packet above takes precedence. Here only the two scales and the two
        // shifts are taken over, the second scale with its sign turned.
        TRN = {};
        TRN[0] = GEOTRANSMATRIX[0];
        TRN[3] = GEOTRANSMATRIX[3];
        TRN[5] = -GEOTRANSMATRIX[5];
        TRN[7] = GEOTRANSMATRIX[7];
        TRN[15] = 1;
    }
}

// Computes and checks sizes without allocating pixels, so an image that is too large is refused at
// opening. The vectors are emptied, and EnsureBuffers later brings them to FStripBytes, FTileBytes
// and FRgbaPixels.
void TTifObj::AllocBuffers() {
    PStrip = {};
    PwTil = {};
    FrgbMem = {};
    FStripBytes = FTileBytes = FRgbaPixels = 0;
    const int64_t w = IFD.ImageWidth, h = IFD.ImageLength;
    // A strip height of 0 or one above the image height means the whole image; LoadStrip and
    // LoadRGBARows repeat this formula and must agree with it.
    const int64_t rps = IFD.RowsPerStrip == 0 ? h : std::min<int64_t>(IFD.RowsPerStrip, h);
    if (IsTiled)
        TiledCol = static_cast<int32_t>((w + IFD.tilewidth - 1) / IFD.tilewidth);
    if (FUseReadRGBAImage) {
        // From here on IFD describes the lines handed out, three 8-bit samples a pixel, and no
        // longer the samples stored in the file.
        IFD.SamplesPerPixel = 3;
        IFD.BitsPerSample = 8;
        FScanLineSize = CheckedSize(w * 3, *this, "ScanLineSize");
        StripSize = -1;
        if (IsTiled) {
            // A buffered line spans whole tiles: 1000 pixels in tiles 256 wide need 4 tiles and
            // 1024 pixels a line. One tile more is reserved behind the row, where LoadRGBARows
            // decodes each tile before placing it.
            FLenLine = static_cast<int32_t>(int64_t(TiledCol) * IFD.tilewidth);
            const int64_t tile = int64_t(IFD.tilewidth) * IFD.tilelength;
            CheckedSize(tile * 4 * (TiledCol + 1), *this, "TIFFReadRGBATile");
            FRgbaPixels = static_cast<size_t>(tile * (TiledCol + 1));
        } else {
            FLenLine = static_cast<int32_t>(w);
            FRgbaPixels = static_cast<size_t>(CheckedSize(w * rps * 4, *this, "TIFFReadRGBAStrip") / 4);
        }
        return;
    }
    if (IsTiled) {
        StripSize = CheckedSize(TIFFTileSize64(FTif), *this, "TIFFTileSize");
        const int64_t tileRow = TIFFTileRowSize64(FTif);
        FBufLineBytes = CheckedSize(tileRow * TiledCol, *this, "TIFFTileRowSize");
        // LoadTileRow copies tilelength rows out of each decoded tile, and GetNextLine copies
        // FScanLineSize bytes out of a joined line. These two conditions keep both copies inside
        // their buffers.
        if (tileRow * IFD.tilelength > StripSize || FScanLineSize > FBufLineBytes)
            throw ETiffError("TIFFTileSize");
        FStripBytes = static_cast<size_t>(CheckedSize(int64_t(StripSize) * TiledCol, *this, "TIFFTileSize"));
        FTileBytes = static_cast<size_t>(StripSize);
    } else {
        int64_t size = TIFFStripSize64(FTif);
        // When libtiff gives no usable strip size, the whole image is declared to be one strip and
        // the size is asked for again.
        if (size <= 0) {
            IFD.RowsPerStrip = IFD.ImageLength;
            TIFFSetField(FTif, TIFFTAG_ROWSPERSTRIP, IFD.RowsPerStrip);
            size = TIFFStripSize64(FTif);
        }
        StripSize = CheckedSize(size, *this, "TIFFStripSize");
        FBufLineBytes = FScanLineSize;
        // The larger of libtiff's size and the computed one, so that the lines LoadStrip asks for
        // fit the buffer.
        FStripBytes =
            static_cast<size_t>(CheckedSize(std::max(size, rps * FScanLineSize), *this, "TIFFStripSize"));
    }
}

void TTifObj::FillHeader() {
    BilaJeCerna = Inverted;
    const int64_t w = IFD.ImageWidth, h = IFD.ImageLength;
    if (FUseReadRGBAImage)
        BMH.SizeOfLine = static_cast<int32_t>(w * 3);
    else if (IFD.BitsPerSample == 1)
        BMH.SizeOfLine = static_cast<int32_t>(4 * ((w + 31) / 32));
    else
        BMH.SizeOfLine = static_cast<int32_t>(
            std::llround(double(w) * IFD.SamplesPerPixel * IFD.BitsPerSample / 8) / 4 * 4 + 4);
    // A bottom-left origin is kept as its own orientation code; the other orientations are
    // described alike.
    BMH.Orientace = IFD.orientation == ORIENTATION_BOTLEFT ? 17 : 18;
    BITMAPINFOHEADER& bh = BMH.BMI1.bmiHeader;
    bh.biSize = sizeof(BITMAPINFOHEADER);
    bh.biWidth = static_cast<int32_t>(w);
    bh.biHeight = static_cast<int32_t>(h);
    bh.biPlanes = 1;
    bh.biBitCount = FUseReadRGBAImage
                        ? 24
                        : static_cast<uint16_t>(std::min(IFD.BitsPerSample * IFD.SamplesPerPixel, 0xFFFF));
    bh.biCompression = 0;
    rVar.Cols = static_cast<uint32_t>(w);
    rVar.Rows = static_cast<uint32_t>(h);
    PaletteToBitmapInfo();
    BMH.RGBMap = RgbMp;
    BMH.PhotometricInterpretation = IFD.PhotometricInterpretation;
}

// ---- Lines

// The buffers are made when the first line is read, so that a description costs no pixel memory.
void TTifObj::EnsureBuffers() {
    // The vectors grow only when too small, so later calls cost nothing. A failed allocation is
    // turned into ETiffError, the same type as the other reading failures.
    try {
        if (PStrip.size() < FStripBytes)
            PStrip.resize(FStripBytes);
        if (PwTil.size() < FTileBytes)
            PwTil.resize(FTileBytes);
        if (FrgbMem.size() < FRgbaPixels)
            FrgbMem.resize(FRgbaPixels);
    } catch (const std::bad_alloc&) {
        throw ETiffError("AllocBuffers", "not enough memory");
    }
}

// Called by GetNextLine with RowIndex at the first line of a strip. With 8 rows a strip and 20
// lines, RowIndex 16 gives strip 2 and a RowCount of 4, so the short last strip is not read past
// the image.
bool TTifObj::LoadStrip() {
    const int64_t h = Height();
    const int64_t rps = IFD.RowsPerStrip == 0 ? h : std::min<int64_t>(IFD.RowsPerStrip, h);
    RowCount = static_cast<int32_t>(std::min(rps, h - RowIndex));
    const uint32_t strip = static_cast<uint32_t>(RowIndex / rps);
    const int64_t need = int64_t(RowCount) * FScanLineSize;
    if (strip >= TIFFNumberOfStrips(FTif) || need > static_cast<int64_t>(PStrip.size()))
        return false;
    // A strip that does not decode ends the lines; what libtiff said stays in Errors().
    if (TIFFReadEncodedStrip(FTif, strip, PStrip.data(), need) < need)
        return false;
    BufRowIndex = 0;
    return true;
}

// Joins one row of tiles into full lines in PStrip, so GetNextLine can read them like a strip.
// RowCount leaves out the padding rows below the image in the last tile row.
bool TTifObj::LoadTileRow() {
    const int32_t tl = static_cast<int32_t>(IFD.tilelength);
    RowCount = std::min(tl, Height() - RowIndex);
    const int64_t tileRow = FBufLineBytes / TiledCol;
    for (int32_t c = 0; c < TiledCol; ++c) {
        const uint32_t x = static_cast<uint32_t>(c) * IFD.tilewidth;
        const uint32_t tile = TIFFComputeTile(FTif, x, static_cast<uint32_t>(RowIndex), 0, 0);
        // A tile that yields fewer bytes than its full rows need fails the whole row.
        if (TIFFReadEncodedTile(FTif, tile, PwTil.data(), StripSize) < tileRow * tl)
            return false;
        for (int32_t l = 0; l < tl; ++l)
            std::memcpy(PStrip.data() + int64_t(l) * FBufLineBytes + c * tileRow, PwTil.data() + l * tileRow,
                        static_cast<size_t>(tileRow));
    }
    BufRowIndex = 0;
    return true;
}

// Fills FrgbMem with pixels top row first. Unlike the other two loaders it raises ETiffError on a
// decoding failure instead of returning false.
bool TTifObj::LoadRGBARows() {
    const int64_t h = Height(), w = Width();
    uint32_t* rgba = FrgbMem.data();
    if (IsTiled) {
        const int32_t tw = static_cast<int32_t>(IFD.tilewidth), tl = static_cast<int32_t>(IFD.tilelength);
        RowCount = static_cast<int32_t>(std::min<int64_t>(tl, h - RowIndex));
        uint32_t* tile = rgba + int64_t(FLenLine) * tl; // the last tile's room, after the row
        for (int32_t c = 0; c < TiledCol; ++c) {
            if (!TIFFReadRGBATile(FTif, static_cast<uint32_t>(c * tw), static_cast<uint32_t>(RowIndex), tile))
                throw ETiffError("TIFFReadRGBATile", Joined(FErrors));
            // The tile comes bottom row first.
            for (int32_t i = 0; i < RowCount; ++i)
                std::copy_n(tile + int64_t(tl - 1 - i) * tw, tw,
                            rgba + int64_t(i) * FLenLine + int64_t(c) * tw);
        }
    } else {
        const int64_t rps = IFD.RowsPerStrip == 0 ? h : std::min<int64_t>(IFD.RowsPerStrip, h);
        RowCount = static_cast<int32_t>(std::min(rps, h - RowIndex));
        if (!TIFFReadRGBAStrip(FTif, static_cast<uint32_t>(RowIndex), rgba))
            throw ETiffError("TIFFReadRGBAStrip", Joined(FErrors));
        // libtiff delivers the strip with its bottom row first; swapping rows from both ends turns
        // it over in place. A middle row of an odd count stays where it is.
        for (int32_t i = 0, j = RowCount - 1; i < j; ++i, --j)
            std::swap_ranges(rgba + int64_t(i) * w, rgba + int64_t(i + 1) * w, rgba + int64_t(j) * w);
    }
    BufRowIndex = 0;
    return true;
}

// Moves forward one line a call; the buffer is refilled when its RowCount lines are used up.
bool TTifObj::GetNextLine(uint8_t* Buffer) {
    if (!FTif || RowIndex + 1 >= Height())
        return false;
    ++RowIndex;
    if (BufRowIndex >= RowCount) {
        EnsureBuffers();
        const bool ok = FUseReadRGBAImage ? LoadRGBARows() : IsTiled ? LoadTileRow() : LoadStrip();
        if (!ok) {
            // The failed line is not counted, and the buffer is marked empty, so another call
            // tries the same line again and does not hand out stale bytes.
            --RowIndex;
            RowCount = 0;
            return false;
        }
    }
    if (FUseReadRGBAImage) {
        // Lines lie FLenLine pixels apart, which on tiled images can exceed the width; the loop
        // stops at the width and leaves the padding out.
        const uint32_t* p = FrgbMem.data() + int64_t(BufRowIndex) * FLenLine;
        for (int32_t x = 0; x < Width(); ++x, Buffer += 3) {
            Buffer[0] = static_cast<uint8_t>(TIFFGetB(p[x]));
            Buffer[1] = static_cast<uint8_t>(TIFFGetG(p[x]));
            Buffer[2] = static_cast<uint8_t>(TIFFGetR(p[x]));
            if (FAssociatedAlpha)
                Unpremultiply(Buffer, TIFFGetA(p[x]));
        }
    } else {
        // Only the bytes of the image line are copied; what the last tile holds beyond them is
        // dropped.
        std::memcpy(Buffer, PStrip.data() + int64_t(BufRowIndex) * FBufLineBytes,
                    static_cast<size_t>(FScanLineSize));
    }
    ++BufRowIndex;
    return true;
}

bool TTifObj::LoadFBits() {
    ClearFBits();
    if (!FTif)
        return false;
    const bool bilevel = FImageFormat == ifBlackWhite;
    // Bilevel images are unpacked to one byte a pixel in memory, the others keep their packed
    // line.
    const int32_t lineLen = bilevel ? Width() : FScanLineSize;
    const int32_t total = CheckedSize(int64_t(lineLen) * Height(), *this, "LoadFBits");
    FBits.assign(static_cast<size_t>(total), 0);
    std::vector<uint8_t> line(static_cast<size_t>(FScanLineSize));
    // Eight bytes for each packed byte, which can exceed the width: 10 pixels occupy 2 bytes and
    // expand to 16, of which 10 are kept.
    std::vector<uint8_t> bytes(bilevel ? static_cast<size_t>(FScanLineSize) * 8 : 0);
    // Strip and tile lines of RGB files come red first, while the RGBA path has already written
    // blue first.
    const bool swap = IFD.PhotometricInterpretation == PHOTOMETRIC_RGB && !FUseReadRGBAImage;
    for (int32_t y = 0; y < Height(); ++y) {
        if (!GetNextLine(line.data())) {
            ClearFBits();
            return false;
        }
        uint8_t* to = FBits.data() + int64_t(y) * lineLen;
        if (bilevel) {
            std::fill(bytes.begin(), bytes.end(), 0);
            ExpandBitsToBytes(line.data(), bytes.data(), FScanLineSize, false);
            std::copy_n(bytes.begin(), lineLen, to);
        } else {
            std::copy(line.begin(), line.end(), to);
            if (swap)
                SwapRedBlue(to, lineLen);
        }
    }
    // Changed only after the loop, because GetNextLine copies FScanLineSize bytes on each call and
    // needs the packed length until then.
    if (bilevel)
        FScanLineSize = Width();
    FBitsLoaded = true;
    return true;
}

// The returned pointer leads into Fppp, so its content lasts until the next call overwrites it.
uint8_t* TTifObj::GetNextLine_() {
    if (FpppX.size() < static_cast<size_t>(FScanLineSize))
        FpppX.resize(static_cast<size_t>(FScanLineSize));
    if (Fppp.size() < static_cast<size_t>(Width()))
        Fppp.resize(static_cast<size_t>(Width()));
    if (!GetNextLine(FpppX.data()))
        return nullptr;
    const uint8_t* in = FpppX.data();
    for (int32_t x = 0; x < Width(); ++x) {
        if (FImageFormat == ifBlackWhite) {
            // The leftmost pixel is the highest bit: pixel 10 is bit 5 of byte 1. BilaJeCerna
            // reverses the sense, so clear bits then give 1.
            const bool set = (in[x / 8] >> (7 - x % 8)) & 1;
            Fppp[x] = set != BilaJeCerna ? 1 : 0;
            continue;
        }
        uint8_t grey;
        if (FUseReadRGBAImage || FImageFormat == ifTrueColor) {
            // A pixel whose three bytes would run past the line counts as 255, the lightest grey.
            grey = 3 * x + 2 < FScanLineSize ? RgbToGray(in[3 * x + 2], in[3 * x + 1], in[3 * x]) : 255;
        } else {
            // With 4 bits a sample the even pixel sits in the upper half of the byte: pixel 5 is
            // the lower half of byte 2. The index is then looked up in the palette to get its
            // grey.
            const uint8_t index = IFD.BitsPerSample == 4 ? (in[x / 2] >> (x % 2 ? 0 : 4)) & 15 : in[x];
            const RGBQUAD& c = BMH.BMI1.bmiColors[index];
            grey = RgbToGray(c.Red, c.Green, c.Blue);
        }
        Fppp[x] = grey < Prah ? 255 : 0;
    }
    return Fppp.data();
}

} // namespace tarvo
