/*
 * Decodes a PNG whole in memory through libpng and then hands out its lines from there.
 * LoadFromBytes reads the header and sets the conversions, weighs the claimed size against the
 * data, decodes the rows and last gathers palette and transparent colour. TImportPng feeds it from
 * a file or a stream, and ReadPngHeader must follow each load, since it turns the result into the
 * bitmap header and resets the row counter. GetNextLine and LoadFBits share that counter, so lines
 * taken by one are gone for the other.
 */
#include "raster/RasPngA.h"

#include "foundation/DStream.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <csetjmp>
#include <png.h>

namespace tarvo {
namespace {

// libpng reports a fatal error by jumping back to the frame that set its jump; these frames hold no C++
// objects, and the error becomes an exception only once they have returned.
struct TPngRead {
    // Not owned: it points into the byte vector of LoadFromBytes, which has to stay unchanged
    // while libpng reads. Pos never exceeds Size.
    const uint8_t* Data;
    size_t Size;
    size_t Pos;
    // A plain array, because the jump out of the error handler runs no destructors; longer
    // messages are cut to 159 characters.
    char Message[160];
};

// libpng requires that this handler does not return. The text is kept in TPngRead before the jump,
// and LoadFromBytes makes the exception from it.
void PngErrorFn(png_structp png, png_const_charp message) {
    auto* r = static_cast<TPngRead*>(png_get_error_ptr(png));
    std::snprintf(r->Message, sizeof(r->Message), "%s", message ? message : "");
    png_longjmp(png, 1);
}

// Without a handler of ours libpng would print warnings to the error output; here they are dropped
// and decoding goes on.
void PngWarningFn(png_structp, png_const_charp) {}

void PngReadFn(png_structp png, png_bytep out, size_t count) {
    auto* r = static_cast<TPngRead*>(png_get_io_ptr(png));
    // Comparing with the remainder avoids the overflow that Pos + count could have. png_error does
    // not return, so the copy below never runs past the data.
    if (count > r->Size - r->Pos)
        png_error(png, "Read Error");
    std::memcpy(out, r->Data + r->Pos, count);
    r->Pos += count;
}

// BitDepth and ColorType are those of the file, while RowBytes is measured after the conversions.
// ColorType therefore still shows an alpha channel that the rows no longer have.
struct TPngHeader {
    png_uint_32 Width;
    png_uint_32 Height;
    int BitDepth;
    int ColorType;
    size_t RowBytes;
};

// The conversions have to be requested before png_read_update_info, and the row size asked after
// it. A 16-bit colour image with alpha, 100 pixels wide, has 800 bytes per row in the file and 300
// as delivered.
bool CallReadInfo(png_structp png, png_infop info, TPngHeader* h) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    int interlace = 0;
    png_get_IHDR(png, info, &h->Width, &h->Height, &h->BitDepth, &h->ColorType, &interlace, nullptr, nullptr);
    if (h->BitDepth == 16)
        png_set_strip_16(png);
    if (h->ColorType & PNG_COLOR_MASK_COLOR)
        png_set_bgr(png);
    if (h->ColorType & PNG_COLOR_MASK_ALPHA)
        png_set_strip_alpha(png);
    // Lets png_read_image merge the passes of an interlaced image into full rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    h->RowBytes = png_get_rowbytes(png, info);
    return true;
}

bool CallReadRows(png_structp png, png_bytepp rows) {
    // The jump set in CallReadInfo died with that frame, so this one needs its own before it calls
    // libpng.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    // Reads the chunks after the image data too, so a file cut off behind its last row still
    // counts as an error.
    png_read_end(png, nullptr);
    return true;
}

uint32_t PngGreyColour(uint32_t v) {
    return v | (v << 8) | (v << 16);
}

// Red goes into the lowest byte: 255, 128, 0 becomes 0x0080FF.
uint32_t PngColour(const std::array<uint8_t, 3>& rgb) {
    return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
}

// Deflate codes at most about 1,032 bytes in one; an image that claims more than its data can hold is
// refused before its rows are allocated.
constexpr uint64_t MaxInflateRatio = 1040;

// Frees libpng's structures on each way out of LoadFromBytes, exceptions included. It is built
// before info is checked, hence the case of a null info.
struct TPngReadGuard {
    png_structp png;
    png_infop info;
    ~TPngReadGuard() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Takes everything from the current position to the end of the stream, so the PNG must be the last
// thing in it. The upper limit comes from the 32-bit count of ReadBuffer.
std::vector<uint8_t> ReadPngRest(platform::TStream& s) {
    const int64_t size = s.Size() - s.Position();
    if (size <= 0 || size > INT32_MAX)
        throw EPngError("Invalid PNG size");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    s.ReadBuffer(bytes.data(), static_cast<int32_t>(size));
    return bytes;
}

} // namespace

void TPngImage::LoadFromBytes(std::vector<uint8_t> Bytes) {
    *this = TPngImage{};
    TPngRead r{Bytes.data(), Bytes.size(), 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, PngErrorFn, PngWarningFn);
    if (!png)
        throw EPngError("Out of memory");
    TPngReadGuard guard{png, png_create_info_struct(png)};
    png_infop info = guard.info;
    if (!info)
        throw EPngError("Out of memory");
    png_set_read_fn(png, &r, PngReadFn);

    TPngHeader h{};
    if (!CallReadInfo(png, info, &h))
        throw EPngError(r.Message);
    // Each row carries one filter byte, hence the + 1, and the 4096 leaves room for tiny files. A
    // grey image of 10,000 x 10,000 at 8 bits inflates to 100,010,000 bytes and so needs about 96
    // KB of PNG data.
    if (static_cast<uint64_t>(h.Height) * (h.RowBytes + 1) > MaxInflateRatio * Bytes.size() + 4096)
        throw EPngError("Image size exceeds its data");
    Width = h.Width;
    Height = h.Height;
    ColorType = h.ColorType;
    BitDepth = std::min(h.BitDepth, 8);
    RowBytes = h.RowBytes;
    Rows.assign(RowBytes * Height, 0);
    // libpng writes straight into Rows through these pointers, so Rows must not be resized before
    // the decoding ends.
    std::vector<png_bytep> rows(Height);
    for (uint32_t y = 0; y < Height; ++y)
        rows[y] = Rows.data() + y * RowBytes;
    if (!CallReadRows(png, rows.data()))
        throw EPngError(r.Message);

    // The palette and transparency pointers belong to info, which the guard frees on return; their
    // contents are therefore copied here.
    png_colorp plte = nullptr;
    int nPlte = 0;
    if (png_get_PLTE(png, info, &plte, &nPlte) && plte)
        for (int i = 0; i < std::min(nPlte, 256); ++i)
            Palette.push_back({plte[i].red, plte[i].green, plte[i].blue});
    png_bytep alpha = nullptr;
    int nTrans = 0;
    png_color_16p trans = nullptr;
    if (png_get_tRNS(png, info, &alpha, &nTrans, &trans)) {
        Transparent = true;
        // A palette image has an alpha value per entry, but only one transparent colour can be
        // kept.
        if (ColorType == PNG_COLOR_TYPE_PALETTE && alpha) {
            // The first clear entry, else the first that is partly so.
            int index = -1;
            for (int i = 0; i < nTrans && index < 0; ++i)
                if (alpha[i] == 0)
                    index = i;
            for (int i = 0; i < nTrans && index < 0; ++i)
                if (alpha[i] < 255)
                    index = i;
            // The result is 0 when no entry is transparent or when the chosen index lies beyond
            // the palette.
            TranspColor =
                index >= 0 && index < static_cast<int>(Palette.size()) ? PngColour(Palette[index]) : 0;
        } else if (trans && !(ColorType & PNG_COLOR_MASK_COLOR)) {
            // The transparent grey is stored at the file's own depth and is scaled to 8 bits: grey
            // 5 of a 4-bit image is 5 * 255 / 15 = 85, which gives 0x555555.
            const uint32_t max = (1u << h.BitDepth) - 1;
            TranspColor = PngGreyColour(std::min<uint32_t>(trans->gray, max) * 255 / max);
        } else if (trans) {
            // Of 16-bit values the high byte is kept, as in the samples themselves, so that the
            // colour still matches the delivered pixels.
            const int shift = h.BitDepth == 16 ? 8 : 0;
            TranspColor = (trans->red >> shift & 0xFF) | (trans->green >> shift & 0xFF) << 8 |
                          (trans->blue >> shift & 0xFF) << 16;
        }
    }
    // Comes last because r reads from Bytes until the decoding is done. A failed load thus leaves
    // Data empty, and SaveToFile writes nothing.
    Data = std::move(Bytes);
}

// ---- TImportPng

TImportPng::TImportPng() {
    TImportPng::Clear();
}

TImportPng::~TImportPng() {
    TImportPng::Clear();
}

void TImportPng::Clear() {
    // This alone stops GetNextLine: FPng keeps the former image until the next load replaces it.
    RowIndex = -1;
    RowCount = 0;
    TRasObj_::Clear();
}

void TImportPng::OpenRas(const std::string& FileName) {
    Clear();
    FRasFileName = FileName;
    {
        // The file is open only within this block, as the lines later come from memory.
        TEFileStream f(FileName, fmOpenRead | fmShareDenyNone);
        FSizeFile = f.Size();
        FPng.LoadFromBytes(ReadPngRest(f));
    }
    ReadPngHeader();
    if (LoadTrList())
        return;
    if (ReadWorldFile(platform::SideFileName(FileName, ".PGW")))
        return;
    // The box is turned into a key with the image size, so ReadPngHeader has to run before this.
    if (ReadRjtskFile(static_cast<int32_t>(rVar.Cols), static_cast<int32_t>(rVar.Rows), FileName))
        return;
    if (ReadWorldFile(platform::SideFileName(FileName, ".TFW")))
        return;
    SetDefaultTr();
}

void TImportPng::LoadFromStream(platform::TStream& Stream, const T2DTransf& Key) {
    Clear();
    // The stream is used up here and not kept, so the caller may release it after the call.
    FPng.LoadFromBytes(ReadPngRest(Stream));
    ReadPngHeader();
    SetStreamTr(Key);
}

void TImportPng::SaveToFile(const std::string& FileName) {
    if (!FPng.Data.empty())
        platform::WriteFileAtomic(
            FileName, std::string_view(reinterpret_cast<const char*>(FPng.Data.data()), FPng.Data.size()));
}

void TImportPng::ReadPngHeader() {
    rVar.Rows = FPng.Height;
    rVar.Cols = FPng.Width;
    BMH.Orientace = 18;
    int32_t bits;
    // The palette type contains the colour bit as well and has to be excluded by name. Grey with
    // alpha goes to the other branch, because its rows hold only the grey sample.
    if ((FPng.ColorType & PNG_COLOR_MASK_COLOR) && FPng.ColorType != PNG_COLOR_TYPE_PALETTE) {
        FImageFormat = ifTrueColor;
        bits = 24;
        BilaJeCerna = false;
    } else {
        BMH.TranspMode = FPng.Transparent ? 2 : 1;
        BMH.TranspColor = static_cast<int32_t>(FPng.TranspColor);
        bits = FPng.BitDepth;
        ReadPngPalette();
        BilaJeCerna = bits == 1 && FPng.Transparent && FPng.TranspColor == 0;
    }
    BITMAPINFOHEADER& h = BMH.BMI1.bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = static_cast<int32_t>(FPng.Width);
    h.biHeight = static_cast<int32_t>(FPng.Height);
    h.biPlanes = 1;
    h.biBitCount = static_cast<uint16_t>(bits);
    h.biCompression = 0;
    FScanLineSize = BMH.SizeOfLine = ScanLineBytes(h.biWidth, bits);
    PaletteToBitmapInfo();
    BMH.RGBMap = RgbMp;
    RowIndex = 0;
    RowCount = h.biHeight;
}

void TImportPng::ReadPngPalette() {
    FPalette = TMaxLogPaletteX{};
    FPalette.palVersion = 0x300;
    if (!FPng.Palette.empty()) {
        FPalette.palNumEntries = static_cast<uint16_t>(FPng.Palette.size());
        for (size_t i = 0; i < FPng.Palette.size(); ++i) {
            const auto& c = FPng.Palette[i];
            // RGBQUAD starts with blue, while the PNG palette starts with red.
            FPalette.palPalEntry[i] = RGBQUAD{c[2], c[1], c[0], 0};
        }
    } else if (FPng.ColorType != PNG_COLOR_TYPE_PALETTE) {
        // Grey samples are shown as the greys they are, not through the program's colour table.
        const int32_t n = 1 << FPng.BitDepth;
        FPalette.palNumEntries = static_cast<uint16_t>(n);
        for (int32_t i = 0; i < n; ++i) {
            // Spreads the levels evenly from black to white: 2 bits give 0, 85, 170 and 255.
            const auto v = static_cast<uint8_t>(i * 255 / (n - 1));
            FPalette.palPalEntry[i] = RGBQUAD{v, v, v, 0};
        }
    }
}

bool TImportPng::GetNextLine(uint8_t* Buffer) {
    if (RowIndex < 0 || RowIndex >= RowCount || static_cast<uint32_t>(RowIndex) >= FPng.Height)
        return false;
    // The PNG's row and the scan line may differ in length. The shorter one limits the copy, and
    // the rest of the buffer is cleared: a row of 30 bytes in a scan line of 32 ends with two
    // zeros.
    const size_t n = std::min(FPng.RowBytes, static_cast<size_t>(FScanLineSize));
    std::memcpy(Buffer, FPng.Rows.data() + static_cast<size_t>(RowIndex) * FPng.RowBytes, n);
    std::memset(Buffer + n, 0, static_cast<size_t>(FScanLineSize) - n);
    ++RowIndex;
    return true;
}

bool TImportPng::LoadFBits() {
    ClearFBits();
    const int32_t bits = BMH.BMI1.bmiHeader.biBitCount;
    const size_t height = FPng.Height;
    if (bits >= 8) {
        FBits.assign(height * static_cast<size_t>(FScanLineSize), 0);
        for (size_t y = 0; y < height; ++y)
            if (!GetNextLine(FBits.data() + y * FScanLineSize))
                break;
    } else {
        const int32_t width = Width();
        std::vector<uint8_t> line(static_cast<size_t>(FScanLineSize));
        // Room for the widest case, one bit per pixel, where each byte of the line becomes eight.
        std::vector<uint8_t> wide(8 * static_cast<size_t>(FScanLineSize));
        FBits.assign(height * static_cast<size_t>(width), 0);
        for (size_t y = 0; y < height; ++y) {
            if (!GetNextLine(line.data()))
                break;
            // The last argument keeps the samples from being inverted, so they remain valid
            // indexes into the palette.
            ConvertSampleLine(line.data(), wide.data(), FScanLineSize, 0, bits, false);
            // Only the first width bytes are pixels; what came from the padding at the end of the
            // line is left behind.
            std::memcpy(FBits.data() + y * width, wide.data(), static_cast<size_t>(width));
        }
        // Changed only after the loop, because GetNextLine fills FScanLineSize bytes: with the new
        // size it would write past the end of line. From here on the rows in FBits follow each
        // other without padding.
        BMH.BMI1.bmiHeader.biBitCount = 8;
        FScanLineSize = BMH.SizeOfLine = width;
    }
    FBitsLoaded = true;
    return true;
}

} // namespace tarvo
