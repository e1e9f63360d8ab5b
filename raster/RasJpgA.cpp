/*
 * Decodes a JPEG stream line by line into the raster object model. Both ways in, a file or the
 * caller's stream, first drop the previous image, then set MyStream and run StartDecompress, which
 * checks the image, fills the bitmap header and arms RowIndex and RowCount. After that GetNextLine
 * moves the decompressor and RowIndex forward together, and LoadFBits is a loop over it. The
 * decompressor reads from the stream during the whole decoding, so the stream has to live until
 * Clear.
 */
#include "raster/RasJpgA.h"

#include "foundation/DStream.h"
#include "platform/Files.h"
#include "raster/JpegMemA_Glue.h"

#include <string>

namespace tarvo {

TImportJpeg::TImportJpeg() {
    TImportJpeg::Clear();
}

TImportJpeg::~TImportJpeg() {
    TImportJpeg::Clear();
}

void TImportJpeg::Clear() {
    // With -1 here GetNextLine delivers nothing until StartDecompress has run to its end; an
    // exception halfway leaves it so.
    RowIndex = -1;
    RowCount = 0;
    // Before the stream it reads goes.
    if (FJpeg)
        FJpeg->Finish();
    FJpeg.reset();
    TRasObj_::Clear();
}

void TImportJpeg::OpenRas(const std::string& FileName) {
    Clear();
    FOwnStream = std::make_unique<TEFileStream>(FileName, fmOpenRead | fmShareDenyNone);
    MyStream = FOwnStream.get();
    FSizeFile = MyStream->Size();
    FRasFileName = FileName;
    StartDecompress();
    if (LoadTrList())
        return;
    if (ReadWorldFile(platform::SideFileName(FileName, ".JGW")))
        return;
    SetDefaultTr();
}

void TImportJpeg::LoadFromStream(platform::TStream& Stream, const T2DTransf& Key) {
    Clear();
    MyStream = &Stream;
    FExternalMyStream = true;
    StartDecompress();
    SetStreamTr(Key);
}

void TImportJpeg::StartDecompress() {
    FJpeg = std::make_unique<TJpegDecompressor>(*MyStream);
    FJpeg->ReadHeader();
    jpeg_decompress_struct& c = FJpeg->Info();
    // Asked before any colour conversion, so that CMYK data meet this message and not libjpeg's.
    if (c.num_components != 1 && c.num_components != 3)
        throw EJpegError("Invalid number of samples, " + std::to_string(c.num_components));
    // Huffman code gives every 8 x 8 block of the first component a bit at least: data shorter than
    // that cannot hold the image the header claims, which is then not decoded into memory of its size.
    const int64_t blocks = int64_t(c.comp_info[0].width_in_blocks) * c.comp_info[0].height_in_blocks;
    // A grey image of 8000 x 8000 has 1,000,000 blocks and so needs at least 125,000 bytes.
    // Arithmetic coding can spend less than a bit on a block and is left out of the test.
    if (!c.arith_code && MyStream->Size() * 8 < blocks)
        RaiseDamagedImage(FRasFileName.empty() ? std::string("jpeg data") : FRasFileName,
                          int32_t(c.image_width), int32_t(c.image_height));
    const bool grey = c.num_components == 1;
    // Set between reading the header, which fills in libjpeg's default, and the start, which fixes
    // the conversion.
    c.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    FJpeg->Start();

    // libjpeg knows the output size only once decompression has started.
    rVar.Rows = c.output_height;
    rVar.Cols = c.output_width;
    FImageFormat = grey ? ifGray256 : ifTrueColor;
    if (grey)
        FPalette = RasterCtx().PalGray256;
    SetXDotsPerInch(static_cast<uint16_t>(JpegDensityToDpi(c.density_unit, c.X_density)));
    SetYDotsPerInch(static_cast<uint16_t>(JpegDensityToDpi(c.density_unit, c.Y_density)));

    BMH.Orientace = 18;
    BITMAPINFOHEADER& h = BMH.BMI1.bmiHeader;
    const int32_t bits = grey ? 8 : 24;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = static_cast<int32_t>(c.output_width);
    h.biHeight = static_cast<int32_t>(c.output_height);
    h.biPlanes = 1;
    h.biBitCount = static_cast<uint16_t>(bits);
    h.biCompression = 0;
    FScanLineSize = BMH.SizeOfLine = ScanLineBytes(h.biWidth, bits);
    PaletteToBitmapInfo();
    BMH.RGBMap = RgbMp;
    RowIndex = 0;
    RowCount = h.biHeight;
}

bool TImportJpeg::GetNextLine(uint8_t* Buffer) {
    if (!FJpeg || RowIndex < 0 || RowIndex >= RowCount)
        return false;
    FJpeg->ReadLine(Buffer);
    ++RowIndex;
    return true;
}

bool TImportJpeg::LoadFBits() {
    ClearFBits();
    // Both factors are widened first: 30,000 lines of 90,000 bytes would overflow 32 bits. Call
    // this before any GetNextLine, since row 0 receives whichever line comes next.
    FBits.assign(static_cast<size_t>(Height()) * static_cast<size_t>(FScanLineSize), 0);
    for (int32_t y = 0; y < Height(); ++y)
        if (!GetNextLine(FBits.data() + static_cast<size_t>(y) * FScanLineSize))
            break;
    FBitsLoaded = true;
    return true;
}

} // namespace tarvo
