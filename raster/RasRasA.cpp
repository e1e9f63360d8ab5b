/*
 * Reads the 512-byte header into PHdr, turns it into the bitmap description in BMH and works out
 * the transformation to world coordinates. OpenRas has to run first: it sets the line size, the
 * row count and the palette. GetNextLine and LoadFBits then leave the pixel reading to the base
 * class. Images of kind 0 are bilevel; the other accepted kinds have 8 bits a pixel.
 */
#include "raster/RasRasA.h"

#include "foundation/DStream.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "transform/DatKlice.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {
namespace {

// Little-endian signed word: the bytes FE FF give -2, so a size above 32767 reads as negative and
// OpenRas refuses it.
int16_t I16(const uint8_t* p) {
    return int16_t(p[0] | p[1] << 8);
}

double F64(const uint8_t* p) {
    double d;
    std::memcpy(&d, p, 8);
    return d;
}

// A side file of exactly Size bytes beside the image, else none.
bool ReadSide(const std::string& Image, const char* Ext, std::string& Bytes, size_t Size) {
    // Anything shorter than Size counts as no file, so callers may use Size bytes of Bytes without
    // a check of their own.
    const std::string name = platform::FindFileNoCase(platform::ChangeFileExt(Image, Ext));
    int err = 0;
    return !name.empty() && platform::ReadFileInto(name, Bytes, err, Size + 1) == platform::TReadFail::None &&
           Bytes.size() >= Size;
}

} // namespace

TImportRas::TImportRas() {
    rVar.HdrLen = 512;
    rVar.Hd = PHdr.data();
}

void TImportRas::OpenRas(const std::string& FileName) {
    FOwnStream = std::make_unique<TEFileStream>(FileName, fmOpenRead | fmShareDenyNone);
    MyStream = FOwnStream.get();
    FSizeFile = MyStream->Size();
    BITMAPINFOHEADER& h = BMH.BMI1.bmiHeader;
    h = {};
    MyStream->ReadBuffer(PHdr.data(), 512);
    SetXDotsPerInch(300);
    SetYDotsPerInch(300);
    const uint8_t* p = PHdr.data();
    const int32_t rows = I16(p + 40), cols = I16(p + 42), kind = I16(p + 44);
    if (I16(p + 52) != 0 || kind == -1 || kind == -3 || rows <= 0 || cols <= 0)
        throw EInvalidGraphic("Tento typ RAS není podporován!");
    rVar.Cols = uint32_t(cols);
    rVar.Rows = uint32_t(rows);
    h.biSize = 40;
    h.biWidth = cols;
    h.biHeight = rows;
    h.biPlanes = 1;
    const TDPoint c1{F64(p + 56), F64(p + 64)}, c2{F64(p + 72), F64(p + 80)};
    // The similarity that takes the pixel points (columns, 0) and (0, rows) to the two corners.
    auto cornerKey = [&] {
        const TDPoint src[2] = {{double(cols), 0}, {0, double(rows)}};
        const TDPoint dst[2] = {c1, c2};
        TDPoint res[2];
        T2DTransf key;
        TKlicErr err;
        PocitejKlicPodobny(src, dst, res, key, err, 2);
        return key;
    };
    T2DTransf key;
    if (kind != 0) {
        h.biBitCount = 8;
        h.biClrUsed = 255;
        FImageFormat = ifColor256;
        FScanLineSize = cols;
        std::array<uint8_t, 256> grey;
        for (int32_t i = 0; i < 256; ++i)
            grey[size_t(i)] = uint8_t(i);
        std::string side;
        // Without a complete map the identity stays, and grey i is shown as i.
        if (ReadSide(FileName, ".mez", side, 256))
            std::memcpy(grey.data(), side.data(), 256);
        const bool palette = ReadSide(FileName, ".pal", side, 1 + 255 * 4);
        for (int32_t i = 0; i < 255; ++i) {
            RGBQUAD& q = BMH.BMI1.bmiColors[size_t(i)];
            if (palette) {
                // One leading byte, then four per entry, the first of them skipped: entry 2 starts
                // at byte 9 and has red at 10, green at 11 and blue at 12.
                const auto* e = reinterpret_cast<const uint8_t*>(side.data()) + 1 + 4 * i;
                q = {e[3], e[2], e[1], 0};
            } else {
                q = {grey[size_t(i)], grey[size_t(i)], grey[size_t(i)], 0};
            }
        }
        key = cornerKey();
    } else {
        h.biBitCount = 1;
        h.biClrUsed = 2;
        FImageFormat = ifBlackWhite;
        BMH.BMI1.bmiColors = PaletteCtx().MapPalette;
        BMH.BMI1.bmiColors[1] = {255, 255, 255, 0};
        BilaJeCerna = true;
        // Packed bits rounded up to whole bytes: 1001 columns take 126 bytes.
        FScanLineSize = (cols + 7) / 8;
        // Corners whose X differ by less than 1 give no key of their own; a fixed one with a
        // quarter turn is used instead.
        key = std::fabs(c1.X - c2.X) < 1 ? MakeTransfRS(1100000, 600000, 1, 1, -std::numbers::pi / 2)
                                          : cornerKey();
    }
    BMH.TR = key;
    BMH.DscTR = {GetTypTransf2D(key), trs_exter};
    BMH.SizeOfLine = FScanLineSize;
    BMH.Orientace = 18;
    RowIndex = 0;
    RowCount = rows;
}

bool TImportRas::GetNextLine(uint8_t* Buffer) {
    return ReadStreamLine(Buffer);
}

bool TImportRas::LoadFBits() {
    return LoadLinesWhole();
}

} // namespace tarvo
