/*
 * Reads uncompressed BMP files line by line or whole into memory. OpenRas checks the headers,
 * normalises them to a 40-byte info header with a positive height, keeps the line direction in
 * Orientace, and leaves the stream at the first line, where GetNextLine goes on. LoadFBits returns
 * to FDataOffset by itself, so it does not depend on lines read before.
 */
#include "raster/RasBmpA.h"

#include "foundation/DStream.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tarvo {
namespace {

// The bytes are joined low byte first, so the result depends neither on alignment nor on the
// machine's byte order.
uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

void TImportBmp::OpenRas(const std::string& FileName) {
    Clear();
    FOwnStream = std::make_unique<TEFileStream>(FileName, fmOpenRead | fmShareDenyNone);
    MyStream = FOwnStream.get();
    FSizeFile = MyStream->Size();
    uint8_t fh[18] = {};
    // 19778 is 0x4D42, the letters "BM" read low byte first.
    if (MyStream->Read(fh, 14) != 14 || U16(fh) != 19778)
        throw EInvalidGraphic("Soubor není BMP!");
    FRasFileName = FileName;
    FDataOffset = U32(fh + 10);
    MyStream->Read(fh + 14, 4);
    const uint32_t infoSize = U32(fh + 14);
    BITMAPINFOHEADER& h = BMH.BMI1.bmiHeader;
    h = {};
    FPalette = TMaxLogPaletteX{};
    FPalette.palVersion = 0x300;
    int32_t colours = 0, entryBytes = 4;
    if (infoSize == 12) {
        // The 12-byte header includes the four size bytes already read, so 8 remain. Its colour
        // entries have three bytes, without the fourth of the longer headers.
        uint8_t core[8];
        MyStream->ReadBuffer(core, 8);
        h.biSize = 40;
        h.biWidth = U16(core);
        h.biHeight = U16(core + 2);
        h.biPlanes = U16(core + 4);
        h.biBitCount = U16(core + 6);
        entryBytes = 3;
    } else if (infoSize >= 40) {
        // Back to the start of the info header, because the structure begins with the size field.
        // Anything beyond 40 bytes is passed over.
        MyStream->SetPosition(14);
        MyStream->ReadBuffer(&h, 40);
        h.biSize = 40;
        colours = int32_t(std::min<uint32_t>(h.biClrUsed, 256));
    } else {
        return; // a header of no known kind: no lines
    }
    const int32_t bits = h.biBitCount;
    // A count of 0 stands for the full table, for example 16 colours at 4 bits. Above 8 bits no
    // table is read, whatever the header says.
    if (bits <= 8 && bits > 0 && colours == 0)
        colours = 1 << bits;
    if (bits > 8)
        colours = 0;
    // The colour table follows the info header, whatever its length.
    MyStream->SetPosition(14 + int64_t(infoSize));
    for (int32_t i = 0; i < colours; ++i) {
        uint8_t e[4] = {};
        // A table cut short ends the reading without an error; palNumEntries still gets the full
        // count.
        if (MyStream->Read(e, entryBytes) != entryBytes)
            break;
        FPalette.palPalEntry[size_t(i)] = {e[0], e[1], e[2], 0};
    }
    FPalette.palNumEntries = uint16_t(colours);
    // A two-colour table is replaced by black and dark grey, whatever colours the file gives.
    if (colours == 2) {
        FPalette.palPalEntry[0] = {0, 0, 0, 0};
        FPalette.palPalEntry[1] = {96, 96, 96, 0};
        BilaJeCerna = true;
    }
    PaletteToBitmapInfo();
    h.biClrUsed = uint32_t(colours);
    if (h.biCompression != 0)
        throw EInvalidGraphic("Omlovám se, ale zatím bez komprese.");
    // An image whose lines the file cannot describe has none.
    const bool known = bits == 1 || bits == 4 || bits == 8 || bits == 24;
    const int32_t height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // The limit of 1 << 24 also keeps the bits of a line within 32 bits: 24 * 16,777,216 is
    // 402,653,184.
    if (!known || h.biWidth <= 0 || h.biWidth > (1 << 24) || height <= 0 || height > (1 << 24))
        h.biWidth = h.biHeight = 0;
    // The sign must be read here, before the next line makes the height positive.
    BMH.Orientace = h.biHeight < 0 ? 18 : 17; // a negative height: the lines run from the top
    h.biHeight = h.biWidth ? height : 0;
    rVar.Cols = uint32_t(h.biWidth);
    rVar.Rows = uint32_t(h.biHeight);
    FImageFormat = bits == 1 ? ifBlackWhite : bits == 4 ? ifColor16 : bits == 24 ? ifTrueColor : ifColor256;
    FScanLineSize = BMH.SizeOfLine = ScanLineBytes(h.biWidth, bits);
    // The lines are not compressed: a file that cannot hold them (the last one may lack its padding) is
    // damaged, and no memory is taken for them.
    if (h.biHeight > 0 && int64_t(FDataOffset) + int64_t(FScanLineSize) * (h.biHeight - 1) +
                                  (int64_t(h.biWidth) * bits + 7) / 8 >
                              FSizeFile)
        RaiseDamagedImage(FileName, h.biWidth, h.biHeight);
    BMH.RGBMap = RgbMp;
    MyStream->SetPosition(FDataOffset);
    RowIndex = 0;
    RowCount = h.biHeight;
    // The first source that yields a key ends the search. The corner file comes after the world
    // files because it needs the image size as well; its result 0 means success.
    if (LoadTrList())
        return;
    if (ReadWorldFile(platform::SideFileName(FileName, ".BPW")) ||
        ReadWorldFile(platform::SideFileName(FileName, ".TFW")))
        return;
    T2DTransf key;
    if (ReadImpCornerFile(FileName, h.biWidth, h.biHeight, key) == 0) {
        BMH.TR = key;
        BMH.DscTR = {GetTypTransf2D(key), trs_exter};
        SetTr0(BMH.TR, BMH.DscTR);
        return;
    }
    SetDefaultTr();
}

bool TImportBmp::GetNextLine(uint8_t* Buffer) {
    return ReadStreamLine(Buffer);
}

// The rows in FBits run from the top. With Orientace 17 the file starts at the bottom, so in an
// image of 100 lines the first one read goes to row 99. If the file ends early, the remaining rows
// stay zero and the result is still true.
bool TImportBmp::LoadFBits() {
    ClearFBits();
    const int32_t bits = BMH.BMI1.bmiHeader.biBitCount, w = Width(), h = Height();
    const size_t line = size_t(FScanLineSize);
    MyStream->SetPosition(FDataOffset);
    RowIndex = 0;
    if (bits >= 8) {
        FBits.assign(size_t(h) * line, 0);
        for (int32_t y = 0; y < h; ++y)
            if (!GetNextLine(FBits.data() + size_t(BMH.Orientace == 17 ? h - 1 - y : y) * line))
                break;
    } else {
        // A whole padded line is converted, padding included, and one byte can hold eight samples,
        // hence 8 * line. A 1-bit line of 10 pixels takes 4 bytes and gives 32 samples, of which
        // the first 10 are copied.
        std::vector<uint8_t> raw(line), wide(std::max<size_t>(8 * line, size_t(w)));
        FBits.assign(size_t(h) * size_t(w), 0);
        for (int32_t y = 0; y < h; ++y) {
            if (!GetNextLine(raw.data()))
                break;
            ConvertSampleLine(raw.data(), wide.data(), int32_t(line), 0, bits, true);
            std::memcpy(FBits.data() + size_t(BMH.Orientace == 17 ? h - 1 - y : y) * size_t(w), wide.data(),
                        size_t(w));
        }
        // From here on the header and the line size describe FBits and no longer the lines in the
        // file.
        BMH.BMI1.bmiHeader.biBitCount = 8;
        FScanLineSize = BMH.SizeOfLine = w;
    }
    FBitsLoaded = true;
    return true;
}

// The lines go into Source's own WLine, sized for the larger of its two line lengths plus 16
// bytes. Source is left at its end.
void TImportBmp::CopyFrom(TRasObj0& Source) {
    std::vector<uint8_t>& buf = Source.rVar.WLine;
    const auto* m = dynamic_cast<TRasObjM*>(&Source);
    buf.resize(size_t(std::max(m ? m->ScanLineSize() : 0, Source.BMH.SizeOfLine)) + 16);
    while (Source.GetNextLine(buf.data())) {
    }
}

} // namespace tarvo
