// Writing TIFF images: the tags of the image, the colour map, the program's GeoTIFF marker and the lines.
#include "raster/RasTiffa.h"

#include "foundation/DStream.h"

#include <tiffio.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace tarvo {
namespace {

bool IsFax(TTiffCompression c) {
    return c == tcGroup3_1d || c == tcGroup3_2d || c == tcGroup4;
}

// A non-zero byte a set bit, most significant first; in place, Width bytes to (Width + 7) / 8.
void PackLineBits(uint8_t* Line, int32_t Width) {
    for (int32_t k = 0; k * 8 < Width; ++k) {
        uint8_t b = 0;
        for (int32_t i = 0; i < 8 && 8 * k + i < Width; ++i)
            if (Line[8 * k + i])
                b |= static_cast<uint8_t>(0x80 >> i);
        Line[k] = b;
    }
}

// The file's tag values of a compression: rows per strip, Compression, Group3Options (-1 none).
struct TStripTags {
    uint32_t Rows;
    uint16_t Compression;
    int32_t Group3Options;
};

// RowsPerStrip of a whole image (WholeImage) and of a TIFF that a caller fills with strips itself.
TStripTags StripTagsOf(TTiffCompression c, uint32_t height, bool wholeImage) {
    switch (c) {
    case tcNone:
        return {wholeImage ? 8u : 16u, COMPRESSION_NONE, -1};
    case tcPackbits:
        return {16, COMPRESSION_PACKBITS, -1};
    case tcGroup3_1d:
        return {256, COMPRESSION_CCITTFAX3, 0};
    case tcGroup3_2d:
        return {256, COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING};
    case tcGroup4:
        return {wholeImage ? height + 1 : 256u, COMPRESSION_CCITTFAX4, -1};
    case tcZLib:
        return {16, COMPRESSION_DEFLATE, -1};
    case tcJPEG:
        return {8, COMPRESSION_JPEG, -1};
    case tcLZW:
        return {16, COMPRESSION_LZW, -1};
    }
    return {16, COMPRESSION_NONE, -1};
}

void SetStripTags(TIFF* t, const TStripTags& s) {
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, s.Rows);
    TIFFSetField(t, TIFFTAG_COMPRESSION, s.Compression);
    if (s.Group3Options >= 0)
        TIFFSetField(t, TIFFTAG_GROUP3OPTIONS, static_cast<uint32_t>(s.Group3Options));
}

} // namespace

void TTifObj::WriteColorMap(const TMaxLogPaletteX& Palette) {
    // libtiff takes 2^BitsPerSample entries of each map; 257 x the byte reads back as the byte.
    const size_t size = FImageFormat == ifColor16 ? 16 : 256;
    std::vector<uint16_t> r(size), g(size), b(size);
    const size_t n = std::min<size_t>(Palette.palNumEntries, size);
    for (size_t i = 0; i < n; ++i) {
        r[i] = static_cast<uint16_t>(257 * Palette.palPalEntry[i].Red);
        g[i] = static_cast<uint16_t>(257 * Palette.palPalEntry[i].Green);
        b[i] = static_cast<uint16_t>(257 * Palette.palPalEntry[i].Blue);
    }
    TIFFSetField(FTif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
}

void TTifObj::WriteGeoTags() {
    // Version 1.1.0 with one key, GTModelTypeGeoKey, whose private value marks the program's own matrix.
    const uint16_t keys[8] = {1, 1, 0, 1, 1024, 0, 1, 63554};
    double m[16] = {};
    m[0] = TRN[0];
    m[3] = TRN[3];
    m[5] = -TRN[5];
    m[7] = TRN[7];
    m[10] = 1;
    m[15] = 1;
    TIFFSetField(FTif, 34735, 8, keys);
    TIFFSetField(FTif, 34264, 16, m);
}

void TTifObj::SetFormatTags() {
    struct TFormatTags {
        uint16_t Bits, Samples, Photometric;
    };
    // A set bit is ink whatever the compression, so that every reader sees the drawing the same way.
    const TFormatTags tags[] = {{1, 1, PHOTOMETRIC_MINISWHITE}, {4, 1, PHOTOMETRIC_MINISBLACK},
                                {8, 1, PHOTOMETRIC_MINISBLACK}, {4, 1, PHOTOMETRIC_PALETTE},
                                {8, 1, PHOTOMETRIC_PALETTE},    {8, 3, PHOTOMETRIC_RGB}};
    if (FImageFormat > ifTrueColor)
        return;
    const TFormatTags& f = tags[FImageFormat];
    TIFFSetField(FTif, TIFFTAG_BITSPERSAMPLE, f.Bits);
    TIFFSetField(FTif, TIFFTAG_SAMPLESPERPIXEL, f.Samples);
    TIFFSetField(FTif, TIFFTAG_PHOTOMETRIC, f.Photometric);
    IFD.PhotometricInterpretation = f.Photometric;
    if (f.Photometric == PHOTOMETRIC_PALETTE)
        WriteColorMap(TMaxLogPaletteX(FPalette));
}

void TTifObj::SetWriteTags(bool WholeImage) {
    SetStripTags(FTif, StripTagsOf(FCompression, static_cast<uint32_t>(Height()), WholeImage));
    if (WholeImage)
        TIFFSetField(FTif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(FTif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (WholeImage || XDotsPerInch() != 0) {
        TIFFSetField(FTif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(FTif, TIFFTAG_XRESOLUTION, double(XDotsPerInch()));
        TIFFSetField(FTif, TIFFTAG_YRESOLUTION, double(YDotsPerInch()));
    }
    TIFFSetField(FTif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(Width()));
    TIFFSetField(FTif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(Height()));
    SetFormatTags();
}

// The open's errors are the new handle's alone: those of the handle closed before it go.
template <class TOpen> void TTifObj::OpenForWriting(TOpen Open) {
    CloseTiff();
    FErrors.clear();
    FTif = Open();
    if (!FTif)
        throw ETiffError("TIFFOpen");
}

void TTifObj::OpenNewTIFF(platform::TStream& Stream, TTiffOpenMode WriteMode) {
    OpenForWriting([&] { return OpenStreamTiff(Stream, WriteMode, this); });
    SetWriteTags(false);
}

void TTifObj::OpenNewTIFFM(TMemTifData& Data, TTiffOpenMode WriteMode) {
    OpenForWriting([&] { return OpenMemTiff(Data, WriteMode, this); });
    SetWriteTags(false);
}

void TTifObj::WriteTiff(platform::TStream& Stream, TTiffOpenMode Mode) {
    OpenForWriting([&] { return OpenStreamTiff(Stream, Mode, this); });
    struct TCloser {
        TTifObj& t;
        ~TCloser() { t.CloseTiff(); }
    } closer{*this};
    SetWriteTags(true);
    WriteGeoTags();
    WriteLines();
    // The data and the directory: a write that fails here fails the whole file.
    if (TIFFFlush(FTif) != 1)
        throw ETiffError("TIFFFlush");
}

void TTifObj::WriteLines() {
    const int64_t scan = TIFFScanlineSize64(FTif);
    if (scan <= 0)
        throw ETiffError("TIFFScanlineSize");
    std::vector<uint8_t> copy(static_cast<size_t>(std::max<int64_t>(scan, Width())));
    for (int32_t i = 0; i < Height(); ++i) {
        uint8_t* line = GetNextLine1();
        if (!line)
            break;
        if (FIncProgres)
            FIncProgres();
        uint8_t* out = line;
        if (FImageFormat == ifBlackWhite) {
            PackLineBits(line, Width());
            if (IsFax(FCompression)) {
                std::copy_n(line, scan, copy.begin());
                out = copy.data();
            }
        } else if (FImageFormat == ifTrueColor) {
            std::copy_n(line, scan, copy.begin());
            SwapRedBlue(copy.data(), static_cast<int32_t>(scan));
            out = copy.data();
        }
        if (TIFFWriteScanline(FTif, out, static_cast<uint32_t>(i), 0) < 0)
            throw ETiffError("TIFFWriteScanLine");
    }
}

void TTifObj::SaveToStream1(platform::TStream& Stream) {
    // A write that fails raises, so that no partial file is taken for the image.
    int64_t size = 0;
    if (Stream.Position() == 0) {
        WriteTiff(Stream, omWrite);
        size = Stream.Size();
    } else {
        // libtiff places its data from offset 0: the TIFF is made in memory and copied in.
        TEMemoryStream mem("", fmCreate);
        WriteTiff(mem, omWrite);
        size = mem.Size();
        mem.SetPosition(0);
        if (size > 0)
            Stream.CopyFrom(mem, size);
    }
    rVar.RowMax = 8;
    rVar.RowNum = static_cast<int32_t>(std::min<int64_t>(size, std::numeric_limits<int32_t>::max()) - 8);
}

} // namespace tarvo
