/*
 * Reads PCX images and codes lines back into the same run-length form. OpenRas takes the 128-byte
 * header, picks the image format from planes and bits, looks for a palette at the end of the file
 * and returns to the first byte after the header. From there GetNextLine decodes one row of all
 * planes at a time through DecodeLine and NextFileByte, and GetNextLine_ turns such a line into
 * bytes for tracing. Bytes are read ahead in blocks, so the stream position runs ahead of the
 * current line and must not be moved between lines.
 */
#include "raster/RasPcxA.h"

#include "foundation/DStream.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

TImportPcx::TImportPcx() {
    rVar.HdrLen = sizeof(TPcxHeader);
    // Hd points at this object's own PHdr and is no copy, so it shows whatever OpenRas reads into
    // the header later.
    rVar.Hd = reinterpret_cast<uint8_t*>(&PHdr);
}

void TImportPcx::OpenRas(const std::string& FileName) {
    Clear();
    rVar.HdrLen = sizeof(TPcxHeader);
    rVar.Hd = reinterpret_cast<uint8_t*>(&PHdr);
    FRasFileName = FileName;
    FOwnStream = std::make_unique<TEFileStream>(FileName, fmOpenRead | fmShareDenyNone);
    MyStream = FOwnStream.get();
    FSizeFile = MyStream->Size();
    MyStream->ReadBuffer(&PHdr, sizeof PHdr);
    if (PHdr.Version > 5 || PHdr.encoding > 1)
        throw EInvalidGraphic("Format není podporován");
    // Both corners belong to the image: columns 0 to 639 make 640. The int16 corners are
    // subtracted as int, so the difference cannot overflow.
    const int32_t w = PHdr.px2 - PHdr.px1 + 1, h = PHdr.py2 - PHdr.py1 + 1;
    const int32_t planes = std::max<int32_t>(PHdr.Rovin, 1);
    if (w <= 0 || h <= 0)
        throw EInvalidGraphic("Format není podporován");
    rVar.Rows = uint32_t(h);
    rVar.Cols = uint32_t(w);
    // Bytes of one plane's line. Without ByteRad it is the width at one bit per pixel, rounded up:
    // columns 0 to 638 give 646 / 8 = 80.
    rVar.ColMax = PHdr.ByteRad ? PHdr.ByteRad : (PHdr.px2 - PHdr.px1 + 8) / 8;
    rVar.Hres = PHdr.hres;
    rVar.Vres = PHdr.vres;
    rVar.RowMax = h;
    rVar.WLine.assign(size_t(2 * planes * rVar.ColMax), 0);
    FPalette = TMaxLogPaletteX{};
    // Bits per pixel over all planes: four planes of 1 bit make 4 and take the 16 header colours,
    // one plane of 8 bits makes 8 and takes the 256-colour branch.
    const int32_t kind = planes * PHdr.bits;
    // Three planes of 8 bits are the red, green and blue of true colour.
    FTrueColour = planes == 3 && PHdr.bits == 8;
    if (FTrueColour && rVar.ColMax < w)
        throw EInvalidGraphic("Format není podporován"); // a plane's line shorter than the image
    if (FTrueColour) {
        FImageFormat = ifTrueColor;
    } else if (kind == 1) {
        FImageFormat = ifBlackWhite;
        FPalette = RasterCtx().PalBlackWhite;
        BilaJeCerna = true;
    } else if (kind <= 4) {
        FImageFormat = ifColor16;
        FPalette = RasterCtx().PalColor16;
        for (int32_t i = 0; i < 16; ++i)
            FPalette.palPalEntry[size_t(i)] = {PHdr.palette[3 * i + 2], PHdr.palette[3 * i + 1],
                                               PHdr.palette[3 * i], 0};
    } else {
        FImageFormat = ifColor256;
        FPalette = RasterCtx().PalColor256;
        // The palette at the end: the marker 12 and 768 bytes of red, green, blue.
        uint8_t tail[769];
        // The file must hold header and palette side by side, 897 bytes at least. When it is
        // shorter or the marker is missing, the program's 256-colour palette stays.
        if (FSizeFile >= int64_t(sizeof PHdr) + 769) {
            MyStream->SetPosition(FSizeFile - 769);
            MyStream->ReadBuffer(tail, 769);
            if (tail[0] == 12)
                for (int32_t i = 0; i < 256; ++i)
                    FPalette.palPalEntry[size_t(i)] = {tail[1 + 3 * i + 2], tail[1 + 3 * i + 1], tail[1 + 3 * i], 0};
        }
    }
    SetXDotsPerInch(PHdr.hres);
    SetYDotsPerInch(PHdr.vres);
    FScanLineSize = BMH.SizeOfLine = FTrueColour ? 3 * w : rVar.ColMax;
    BMH.Orientace = 18;
    BITMAPINFOHEADER& bh = BMH.BMI1.bmiHeader;
    bh.biSize = 40;
    bh.biWidth = w;
    bh.biHeight = h;
    bh.biCompression = 0;
    bh.biBitCount = FTrueColour ? 24 : PHdr.bits;
    bh.biPlanes = FTrueColour ? 1 : uint16_t(planes);
    PaletteToBitmapInfo();
    BMH.RGBMap = RgbMp;
    // The palette search may have left the stream at its end, and the read-ahead buffer may hold
    // bytes of an earlier file; both are reset so that the first line starts at byte 128.
    MyStream->SetPosition(sizeof PHdr);
    FRead.clear();
    FReadPos = 0;
    RowIndex = 0;
    RowCount = h;
    if (!LoadTrList())
        SetDefaultTr();
}

// Refills the buffer with up to 64 KB when it is used up. A short read shrinks the buffer to the
// bytes received, so FReadPos never reaches stale ones; false means that the stream gave nothing
// more.
bool TImportPcx::NextFileByte(uint8_t& b) {
    if (FReadPos >= FRead.size()) {
        FRead.resize(65536);
        const int32_t n = MyStream->Read(FRead.data(), int32_t(FRead.size()));
        FRead.resize(size_t(std::max(n, 0)));
        FReadPos = 0;
        if (FRead.empty())
            return false;
    }
    b = FRead[FReadPos++];
    return true;
}

// A run never passes the end of the line, nor continues into the next one.
bool TImportPcx::DecodeLine(uint8_t* Target, int32_t Count) {
    // Clearing first leaves zeros in the part of a line that the file no longer covers. The result
    // is false when the data end before the line's first byte.
    std::memset(Target, 0, size_t(Count));
    for (int32_t x = 0; x < Count;) {
        uint8_t b = 0;
        if (!NextFileByte(b))
            return x > 0;
        // A byte from 192 up is a count in its low six bits, followed by the value: 197, 7 gives
        // five bytes of 7. With encoding 0 each byte is taken as it stands.
        if (PHdr.encoding == 1 && b >= 192) {
            int32_t n = b & 63;
            // A count of zero is taken as 256.
            if (n == 0)
                n = 256;
            uint8_t v = 0;
            if (!NextFileByte(v))
                return true;
            // The surplus of a run is dropped: at x = 70 of 80, a run of 20 writes 10 bytes and
            // the next line starts with a fresh code.
            n = std::min(n, Count - x);
            std::memset(Target + x, v, size_t(n));
            x += n;
        } else {
            Target[x++] = b;
        }
    }
    return true;
}

bool TImportPcx::GetNextLine(uint8_t* Buffer) {
    if (!MyStream || RowIndex >= RowCount)
        return false;
    const int32_t planes = std::max<int32_t>(PHdr.Rovin, 1), n = rVar.ColMax;
    std::vector<uint8_t>& all = rVar.WLine;
    all.resize(size_t(2 * planes * n));
    // The planes of a row lie one after another and are decoded as one span, so a run may cross
    // from one plane into the next. With n = 4, pixel 1 has its red at 1, its green at 5 and its
    // blue at 9.
    const bool any = DecodeLine(all.data(), planes * n);
    if (FTrueColour) {
        // The planes' red, green and blue as blue, green, red of each pixel.
        for (int32_t x = 0; x < Width(); ++x) {
            Buffer[3 * x] = all[size_t(2 * n + x)];
            Buffer[3 * x + 1] = all[size_t(n + x)];
            Buffer[3 * x + 2] = all[size_t(x)];
        }
    } else {
        std::memcpy(Buffer, all.data(), size_t(n));
    }
    ++RowIndex;
    return any;
}

bool TImportPcx::LoadFBits() {
    return LoadLinesWhole();
}

// The result points into Fppp, which the next call overwrites. Fppp has eight bytes for each byte
// of the scan line, because one bit per pixel spreads that far: 80 bytes become 640.
uint8_t* TImportPcx::GetNextLine_() {
    const int32_t w = Width();
    FpppX.resize(size_t(std::max(FScanLineSize, 1)) + 16);
    Fppp.resize(size_t(std::max(8 * FScanLineSize, w)) + 16);
    if (!GetNextLine(FpppX.data()))
        return nullptr;
    if (PHdr.bits == 8) {
        for (int32_t x = 0; x < w; ++x) {
            const RGBQUAD& q = FPalette.palPalEntry[FpppX[size_t(x)]];
            Fppp[size_t(x)] = RgbToGray(q.Red, q.Green, q.Blue) < Prah ? 255 : 0;
        }
    } else {
        ConvertSampleLine(FpppX.data(), Fppp.data(), FScanLineSize, 0, std::max<int32_t>(PHdr.bits, 1),
                          BilaJeCerna);
    }
    return Fppp.data();
}

void TImportPcx::LineToPcx(const uint8_t* Line, uint8_t* Out, int32_t& Length) const {
    Length = 0;
    const int32_t n = rVar.ColMax;
    for (int32_t x = 0; x < n;) {
        int32_t run = 1;
        // A run stops at 63, the largest count six bits can hold.
        while (x + run < n && run < 63 && Line[x + run] == Line[x])
            ++run;
        // A single byte from 192 up also needs a count before it, or the decoder would take it for
        // a count itself: 5, 5, 5, 200 becomes 195, 5, 193, 200. That makes two bytes for one at
        // worst.
        if (run > 1 || Line[x] >= 192)
            Out[Length++] = uint8_t(192 + run);
        Out[Length++] = Line[x];
        x += run;
    }
}

void TImportPcx::CopyFrom(TRasObj0& Source) {
    if (!MyStream)
        return;
    std::vector<uint8_t>& line = Source.rVar.WLine;
    const auto* m = dynamic_cast<TRasObjM*>(&Source);
    // The line is as long as the largest of the sizes involved, because Source writes by its own
    // line size while LineToPcx reads this object's ColMax bytes.
    line.resize(size_t(std::max({m ? m->ScanLineSize() : 0, Source.BMH.SizeOfLine, rVar.ColMax})) + 16);
    std::vector<uint8_t> out(2 * line.size() + 2);
    int32_t len = 0;
    // Source is read to its end from wherever it stands. Each line is coded on its own, so no run
    // joins two lines.
    while (Source.GetNextLine(line.data())) {
        LineToPcx(line.data(), out.data(), len);
        MyStream->WriteBuffer(out.data(), len);
    }
}

} // namespace tarvo
