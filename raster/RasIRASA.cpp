/*
 * Reads scanner rasters that begin with a binary header block, as plain or tiled colour images,
 * run-length bilevel lines or Group 4 code, and writes the Group 4 kind. OpenRas loads the header
 * into PHdr, checks its type codes and fills BMH and rVar; GetNextLine then gives the lines in
 * file order, counting RowIndex up to RowCount. Tiled files go through ReadTiles once, and
 * TiledLine then calls LoadTileRow whenever the lines held in LBuf run out. Group 4 code is
 * wrapped in a TIFF in memory and decoded by tif, and saving takes the opposite way.
 */
#include "raster/RasIRASA.h"

#include "foundation/DStream.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {
namespace {

// Copying avoids a misaligned access, as the offsets need not suit T. The bytes are taken in the
// machine's own order, so the little-endian files need a little-endian machine.
template <class T> T At(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> void PutAt(uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

constexpr uint16_t IntergraphType = 2312;
constexpr size_t ColourTableAt = 512 + 20;
constexpr size_t PacketBufSize = 16384;
// Keeps the size of one tile within 32 bits: 8192 * 8192 * 3 is 201,326,592 bytes.
constexpr uint32_t MaxTileSide = 8192;

// A signed control byte c: c > 0 copies the next c bytes, c < 0 repeats the next byte -c times.
void DecodeTileRuns(const uint8_t* Src, size_t Len, uint8_t* Dst, size_t Size) {
    // Whatever the runs don't reach stays 255.
    std::fill(Dst, Dst + Size, uint8_t(255));
    size_t i = 0, o = 0;
    while (i < Len && o < Size) {
        // The bytes 3, a, b, c, -4, x give a b c x x x x. A control byte of 0 writes nothing and
        // is passed over.
        const int8_t c = static_cast<int8_t>(Src[i++]);
        if (c > 0) {
            const size_t n = std::min({size_t(c), Len - i, Size - o});
            std::memcpy(Dst + o, Src + i, n);
            // Moves by the full count even when the copy was cut short; an i past Len ends the
            // loop.
            i += size_t(c), o += n;
        } else if (c < 0 && i < Len) {
            // Widened before the sign is turned, because 128 does not fit in a signed byte.
            const size_t n = std::min(size_t(-int32_t(c)), Size - o);
            std::memset(Dst + o, Src[i++], n);
            o += n;
        }
    }
}

} // namespace

// A positive value is the pixel pitch in micrometres, so 50 gives 25400 / 50 = 508 dots per inch.
// A negative one is the resolution itself, so -300 gives 300, and 0 falls back to 300.
uint16_t DpiFromDrs(int16_t Drs) {
    if (Drs > 0)
        return uint16_t(std::lround(25400.0 / Drs));
    return Drs < 0 ? uint16_t(-Drs) : 300;
}

TImportIRAS::TImportIRAS() {
    rVar.HdrLen = HdrBufSize;
    // Hd only borrows the object's own PHdr; nothing is allocated for it.
    rVar.Hd = PHdr.data();
}

void TImportIRAS::Clear() {
    TRasObj_::Clear();
    LBuf = {}, TileBuf = {}, WTileBuf = {}, TileDir = {};
    td = {};
    iRow = -1;
    // Larger than any tile side allowed, so the first TiledLine loads a tile row; iRow at -1 makes
    // that row 0.
    iRad = 9'999'999;
    nRow = nCol = aCol = LineLen = BufLen = 0;
    MulSl = 1;
    JeBGR = Rle29 = false;
}

bool TImportIRAS::ReadHeader() {
    // Clearing first makes the fields past the end of a short file read as 0.
    PHdr.fill(0);
    MyStream->SetPosition(0);
    const int32_t n = MyStream->Read(PHdr.data(), int32_t(PHdr.size()));
    // The word at 2 counts the 16-bit words that follow the first four bytes: 510 gives 510 * 2 +
    // 4 = 1024.
    HdrSize = At<uint16_t>(&PHdr[2]) * 2 + 4;
    return n >= 512;
}

uint16_t TImportIRAS::TypeCode() const {
    return At<uint16_t>(&PHdr[0]);
}

uint16_t TImportIRAS::DataType() const {
    return At<uint16_t>(&PHdr[4]);
}

int32_t TImportIRAS::PixelsPerLine() const {
    return At<int32_t>(&PHdr[184]);
}

int32_t TImportIRAS::Lines() const {
    return At<int32_t>(&PHdr[188]);
}

void TImportIRAS::CommonHeaderSteps() {
    const uint16_t dpi = DpiFromDrs(At<int16_t>(&PHdr[192]));
    rVar.Hres = rVar.Vres = dpi;
    SetXDotsPerInch(dpi);
    SetYDotsPerInch(dpi);
    rVar.Hres = dpi;
    // A negative size would become a huge unsigned number, hence the limit at 0.
    rVar.Cols = uint32_t(std::max(PixelsPerLine(), 0));
    rVar.Rows = uint32_t(std::max(Lines(), 0));
    // Sixteen doubles fill bytes 56 to 183, right up to the pixel count at 184.
    for (size_t i = 0; i < 16; ++i)
        TRN[i] = At<double>(&PHdr[56 + 8 * i]);
    SetDefaultTr();
    // Takes over the maps from RgbMp, so ReadApplicationPackets has to run before this method to
    // have an effect here.
    BMH.RGBMap = RgbMp;
}

void TImportIRAS::ReadApplicationPackets() {
    const int64_t at = At<uint32_t>(&PHdr[512 + 28]), len = At<uint32_t>(&PHdr[512 + 32]);
    if (at <= 0 || len <= 0 || at > FSizeFile)
        return;
    // A length that points past the end of the file is cut to it.
    const int64_t end = std::min(at + len, FSizeFile);
    std::vector<uint8_t> data;
    for (int64_t p = at; p + 8 <= end;) {
        uint8_t head[8];
        MyStream->SetPosition(p);
        MyStream->ReadBuffer(head, 8);
        const uint16_t code = At<uint16_t>(head), sub = At<uint16_t>(head + 2);
        const uint32_t words = At<uint32_t>(head + 4);
        // The length is in 16-bit words. A length of 0 takes the rest of the block, which ends the
        // loop; in the other cases p grows by at least the 8 bytes of the head, so the loop ends
        // even on damaged lengths.
        const int64_t size = words == 0 ? end - p - 8 : std::min<int64_t>(int64_t(words) * 2, end - p - 8);
        // A packet longer than the buffer is skipped by its length.
        if (code == 1 && sub == 2 && size >= 24 + 768 && size <= int64_t(PacketBufSize)) {
            data.resize(size_t(size));
            MyStream->ReadBuffer(data.data(), int32_t(size));
            // The three maps of 256 bytes follow 24 other bytes, hence the smallest size of 24 +
            // 768 tested above.
            std::memcpy(RgbMp.R.data(), &data[24], 256);
            std::memcpy(RgbMp.G.data(), &data[24 + 256], 256);
            std::memcpy(RgbMp.B.data(), &data[24 + 512], 256);
        }
        // The next position is reckoned from p and not from the stream, so it is right whether or
        // not the packet was read.
        p += 8 + size;
    }
}

// Count matters only for table type 2; type 1 and the grey ramp of the other types fill all 256
// entries.
void TImportIRAS::ReadColorTable(int32_t Count) {
    auto& c = BMH.BMI1.bmiColors;
    switch (At<uint16_t>(&PHdr[ColourTableAt])) {
    case 1: {
        uint8_t t[768] = {};
        MyStream->SetPosition(1046);
        MyStream->Read(t, 768);
        // The file has red, green, blue, while the palette entry begins with blue. Entries missing
        // from a short file stay black because t starts at zero.
        for (size_t i = 0; i < 256; ++i)
            c[i] = {t[3 * i + 2], t[3 * i + 1], t[3 * i], 0};
        break;
    }
    case 2: {
        // Environ-V: index, red, green, blue as words; a component is its swapped word less 1.
        MyStream->SetPosition(1024);
        // The word 0x0001 swaps to 256 and gives 255; 0x8000 swaps to 128 and gives 127. A word of
        // 0 stays 0 instead of wrapping to 255.
        auto comp = [](uint16_t w) { return w == 0 ? uint8_t(0) : uint8_t((((w & 0xFF) << 8 | w >> 8) - 1) & 0xFF); };
        // The limit bounds the work when the header holds a senseless count.
        for (int32_t k = 0; k < std::clamp(Count, 0, 4096); ++k) {
            uint16_t e[4];
            if (MyStream->Read(e, 8) != 8)
                break;
            // Indexes past the 256 palette entries are skipped, which keeps the write below inside
            // the array.
            if (e[0] > 255)
                continue;
            c[e[0]] = {comp(e[3]), comp(e[2]), comp(e[1]), 0};
        }
        break;
    }
    default:
        for (size_t i = 0; i < 256; ++i)
            c[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    }
}

// MulSl has to be set before the call, since the buffer sizes depend on it. The tile directory is
// read straight after td, so nothing may move the stream between the two reads.
void TImportIRAS::ReadTiles() {
    MyStream->SetPosition(HdrSize);
    MyStream->ReadBuffer(&td, sizeof td);
    const int32_t w = PixelsPerLine(), h = Lines();
    if (td.SIZE == 0 || td.SIZE > MaxTileSide || w <= 0 || h <= 0)
        throw EInvalidGraphic("Chybná hlavička rastru");
    const int64_t side = td.SIZE;
    // Rounded up, so a partly filled last tile counts: a width of 1000 with a side of 256 gives
    // 1255 / 256 = 4 columns.
    nCol = int32_t((w + side - 1) / side);
    nRow = int32_t((h + side - 1) / side);
    const int64_t tiles = int64_t(nCol) * nRow;
    // Tested before the directory is allocated, so a damaged size can't ask for more memory than
    // the file could fill.
    if (tiles * int64_t(sizeof(TTileDesc)) > FSizeFile)
        throw EInvalidGraphic("Chybná hlavička rastru");
    TileDir.resize(size_t(tiles));
    MyStream->ReadBuffer(TileDir.data(), int32_t(tiles * int64_t(sizeof(TTileDesc))));
    uint32_t longest = 0;
    for (TTileDesc& d : TileDir) {
        // Start counts from the end of the header, not from the start of the file.
        if (int64_t(d.Start) + HdrSize + d.Used > FSizeFile)
            d.Used = 0; // a tile past the file's end has no data
        longest = std::max(longest, d.Used);
    }
    const size_t tile = size_t(side * side * MulSl);
    // Has room for a decoded tile and for the longest stored one, rounded up to 4096: 5000 bytes
    // take 8192. WTileBuf gets the same size because LoadTileRow reads a tile's whole stored
    // length into it.
    TileBuf.assign(std::max(tile, size_t((longest + 4095) / 4096 * 4096)), 0);
    WTileBuf.assign(TileBuf.size(), 0);
    // Covers whole tiles, so it can exceed the image line: four tiles of 256 make 1024 pixels for
    // a width of 1000.
    LineLen = int32_t(side * MulSl * nCol);
    BufLen = int32_t(int64_t(LineLen) * side);
    LBuf.assign(size_t(BufLen), 0);
}

void TImportIRAS::LoadTileRow() {
    if (PHdr[194] != 4)
        return;
    ++iRow;
    const int32_t side = int32_t(td.SIZE), w = PixelsPerLine();
    const size_t tileLine = size_t(side) * size_t(MulSl);
    for (int32_t b = 0; b < nCol; ++b) {
        // The directory runs row by row, from left to right.
        const size_t k = size_t(iRow) * size_t(nCol) + size_t(b);
        if (iRow >= nRow || k >= TileDir.size())
            break;
        const TTileDesc& d = TileDir[k];
        // A tile without data, or one that is stored short, shows as 255 and not as the tile
        // before it.
        std::fill(TileBuf.begin(), TileBuf.end(), uint8_t(255));
        if (d.Used > 0) {
            MyStream->SetPosition(int64_t(d.Start) + HdrSize);
            if (Rle29) {
                MyStream->ReadBuffer(WTileBuf.data(), int32_t(d.Used));
                DecodeTileRuns(WTileBuf.data(), d.Used, TileBuf.data(), size_t(side) * tileLine);
            } else {
                MyStream->ReadBuffer(TileBuf.data(), int32_t(std::min<size_t>(d.Used, TileBuf.size())));
            }
        }
        // The last column is cut to the image: with a width of 1000 and a side of 256, tile 3
        // gives 1000 - 768 = 232 pixels.
        const int32_t n = std::min(side, w - b * side);
        for (int32_t y = 0; y < side; ++y) {
            const uint8_t* s = TileBuf.data() + size_t(y) * tileLine;
            uint8_t* o = LBuf.data() + size_t(y) * size_t(LineLen) + size_t(b) * tileLine;
            if (MulSl == 1) {
                std::memcpy(o, s, size_t(n));
            } else if (Rle29) {
                // One tile line holds side bytes of red, then green, then blue; they are woven
                // into blue, green, red for the bitmap.
                for (int32_t x = 0; x < n; ++x) // planes of red, green, blue
                    o[3 * x] = s[2 * side + x], o[3 * x + 1] = s[side + x], o[3 * x + 2] = s[x];
            } else {
                // Here the pixels are already interleaved, and only red and blue change places.
                for (int32_t x = 0; x < n; ++x)
                    o[3 * x] = s[3 * x + 2], o[3 * x + 1] = s[3 * x + 1], o[3 * x + 2] = s[3 * x];
            }
        }
    }
}

bool TImportIRAS::TiledLine(uint8_t* Buffer) {
    if (++iRad >= int32_t(td.SIZE)) {
        LoadTileRow();
        iRad = 0;
    }
    // Copies only the image's own bytes and leaves out the padding of the last tile.
    std::memcpy(Buffer, LBuf.data() + size_t(iRad) * size_t(LineLen), size_t(BMH.SizeOfLine));
    ++RowIndex;
    return true;
}

bool TImportIRAS::LoadFBits() {
    ClearFBits();
    const int32_t h = Height(), w = Width();
    const bool bits = FImageFormat == ifBlackWhite;
    // A bilevel line is unpacked to one byte per pixel, so it takes w bytes; other formats keep
    // their line size.
    const size_t out = bits ? size_t(w) : size_t(FScanLineSize);
    std::vector<uint8_t> line(size_t(FScanLineSize) + 16), wide(size_t(8 * FScanLineSize) + 16);
    FBits.assign(size_t(h) * out, 0);
    for (int32_t y = 0; y < h; ++y) {
        // When the lines end early, the rest of FBits stays 0 and the load still counts as done.
        if (!GetNextLine(line.data()))
            break;
        if (bits) {
            std::fill(wide.begin(), wide.end(), uint8_t(0)); // clear bits leave their bytes as they were
            ExpandBitsToBytes(line.data(), wide.data(), FScanLineSize, false);
        }
        std::memcpy(FBits.data() + size_t(y) * out, bits ? wide.data() : line.data(), out);
    }
    if (bits) {
        // From here the sizes describe the unpacked FBits. This has to wait until the loop is
        // over, because the packed line size is needed while lines are read.
        FScanLineSize = BMH.SizeOfLine = w;
        BMH.BMI1.bmiHeader.biBitCount = 8;
    }
    FBitsLoaded = true;
    return true;
}

// ---- COT

void TImportCot::OpenRas(const std::string& FileName) {
    Clear();
    FOwnStream = std::make_unique<TEFileStream>(FileName, fmOpenRead | fmShareDenyNone);
    MyStream = FOwnStream.get();
    FSizeFile = MyStream->Size();
    FRasFileName = FileName;
    if (!ReadHeader() || TypeCode() != IntergraphType || (DataType() != 2 && DataType() != 65))
        throw EInvalidGraphic("Není to Intergraf COT !");
    BITMAPINFOHEADER& h = BMH.BMI1.bmiHeader;
    h.biSize = 40;
    h.biPlanes = 1;
    h.biWidth = PixelsPerLine();
    h.biHeight = Lines();
    // The width limit of 2^24 keeps three bytes per pixel within 32 bits.
    if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > (1 << 24))
        throw EInvalidGraphic("Není to Intergraf COT !");
    ReadApplicationPackets();
    if (DataType() == 65) {
        // td is read here ahead of ReadTiles, because its DTC decides MulSl and Rle29.
        MyStream->SetPosition(HdrSize);
        MyStream->ReadBuffer(&td, sizeof td);
        if (td.DTC >= 30 && td.DTC <= 32)
            throw EInvalidGraphic("Dekomprese Intergraph JPEG není podporována!");
        // 27 is 24-bit in runs, 28 is 24-bit plain and 29 is 8-bit in runs; the other codes
        // accepted are read as 8-bit plain.
        JeBGR = td.DTC == 27 || td.DTC == 28;
        MulSl = JeBGR ? 3 : 1;
        Rle29 = td.DTC == 27 || td.DTC == 29;
        ReadTiles();
    }
    int32_t count = At<int32_t>(&PHdr[512 + 24]);
    if (At<uint16_t>(&PHdr[ColourTableAt]) == 0)
        count = 256;
    if (JeBGR) {
        h.biBitCount = 24;
        FImageFormat = ifTrueColor;
    } else {
        h.biBitCount = 8;
        h.biClrUsed = uint32_t(std::clamp(count, 0, 256));
        FImageFormat = ifColor256;
        ReadColorTable(count);
    }
    FScanLineSize = BMH.SizeOfLine = h.biWidth * MulSl;
    BMH.Orientace = 18;
    CommonHeaderSteps();
    // The colour table and the tile directory have moved the stream; this puts it back to the
    // first byte after the header.
    MyStream->SetPosition(HdrSize);
    RowIndex = 0;
    RowCount = h.biHeight;
}

bool TImportCot::GetNextLine(uint8_t* Buffer) {
    if (!MyStream || RowIndex >= RowCount)
        return false;
    return DataType() == 65 ? TiledLine(Buffer) : ReadStreamLine(Buffer);
}

// ---- RLE

void TImportRLE::OpenRas(const std::string& FileName) {
    FOwnStream = std::make_unique<TEFileStream>(FileName, fmOpenRead | fmShareDenyNone);
    MyStream = FOwnStream.get();
    FSizeFile = MyStream->Size();
    BITMAPINFOHEADER& h = BMH.BMI1.bmiHeader;
    h = {};
    if (!ReadHeader() || TypeCode() != IntergraphType || (DataType() != 9 && DataType() != 65))
        throw EInvalidGraphic("Není to Intergraf RLE !");
    h.biWidth = PixelsPerLine();
    h.biHeight = Lines();
    if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > (1 << 24))
        throw EInvalidGraphic("Není to Intergraf RLE !");
    FTiled = DataType() == 65;
    if (FTiled) {
        MyStream->SetPosition(HdrSize);
        MyStream->ReadBuffer(&td, sizeof td);
        // The rule differs from that of TImportCot: only code 2 means 8 bits per pixel here.
        JeBGR = td.DTC != 2;
        MulSl = JeBGR ? 3 : 1;
        ReadTiles();
        ReadColorTable(At<uint16_t>(&PHdr[ColourTableAt]) == 0 ? 256 : At<int32_t>(&PHdr[512 + 24]));
        h.biBitCount = uint16_t(JeBGR ? 24 : 8);
        FImageFormat = JeBGR ? ifTrueColor : ifColor256;
        // ColMax counts pixels in a tiled file but bytes in a bilevel one, where 1001 pixels take
        // 126.
        rVar.ColMax = h.biWidth;
    } else {
        h.biBitCount = 1;
        FImageFormat = ifBlackWhite;
        FPalette = RasterCtx().PalBlackWhite;
        rVar.ColMax = (h.biWidth + 7) / 8;
        // Room for the 32,767 two-byte runs that GetNextLine keeps of a line.
        LBuf.assign(65535, 0);
        MyStream->SetPosition(HdrSize);
        // Reads the head of the first line ahead, since GetNextLine expects LHdr to be filled
        // already.
        ReadLineHead();
    }
    CommonHeaderSteps();
    FScanLineSize = BMH.SizeOfLine = rVar.ColMax * MulSl;
    BMH.Orientace = 18;
    h.biSize = 40;
    h.biCompression = 0;
    h.biPlanes = 1;
    if (!FTiled)
        PaletteToBitmapInfo();
    RowIndex = 0;
    RowCount = h.biHeight;
}

void TImportRLE::ReadLineHead() {
    // A next of 0 makes the following GetNextLine return false, so a file that ends early stops
    // the reading without an exception.
    if (MyStream->Read(&LHdr, sizeof LHdr) != int32_t(sizeof LHdr))
        LHdr.next = 0;
}

bool TImportRLE::GetNextLine(uint8_t* Buffer) {
    if (!MyStream || RowIndex >= RowCount)
        return false;
    if (FTiled)
        return TiledLine(Buffer);
    // Only the set pixels are written below, so the line has to start clear.
    std::memset(Buffer, 0, size_t(rVar.ColMax));
    if (LHdr.next < 3)
        return false;
    // next counts two words that are not runs: a value of 6 leaves 4 runs, or 8 bytes.
    const int32_t runs = LHdr.next - 2, w = Width();
    // Runs past the buffer's 32,767 are skipped by their length.
    const int32_t kept = std::min(runs, 32767);
    const int32_t got = MyStream->Read(LBuf.data(), kept * 2);
    if (runs > kept)
        MyStream->Seek(int64_t(runs - kept) * 2, platform::TSeekOrigin::soCurrent);
    int32_t x = 0;
    // Runs alternate, beginning with clear pixels. Lengths 3 and 5 leave pixels 0 to 2 clear and
    // set 3 to 7, so the first byte becomes 0x1F. Pixels past the width are not written.
    for (int32_t r = 0; r < std::max(got, 0) / 2; ++r) {
        const uint16_t len = At<uint16_t>(&LBuf[size_t(2 * r)]);
        if (r % 2 == 1)
            for (int32_t p = x; p < std::min(x + len, w); ++p)
                Buffer[p / 8] |= uint8_t(0x80 >> (p % 8));
        x = (x + len) & 0xFFFF; // positions are 16-bit
    }
    // The stream must stand exactly behind the runs of this line, which is why surplus runs are
    // skipped above.
    ReadLineHead();
    ++RowIndex;
    return true;
}

// ---- CIT

TImportCIT::TImportCIT() : tif(std::make_unique<TTifObj>()) {
    rVar.FillOrder = 2;
}

void TImportCIT::OpenRas(const std::string& FileName) {
    tif->Clear();
    Clear();
    FOwnStream = std::make_unique<TEFileStream>(FileName, fmOpenRead | fmShareDenyWrite);
    MyStream = FOwnStream.get();
    FSizeFile = MyStream->Size();
    FRasFileName = FileName;
    ReadCit();
    // World files are tried only when LoadTrList gives nothing and the key's source is still
    // trs_defklc; ".CTW" goes before ".TFW".
    if (LoadTrList() || BMH.DscTR.src != trs_defklc)
        return;
    if (!ReadWorldFile(platform::SideFileName(FileName, ".CTW")))
        ReadWorldFile(platform::SideFileName(FileName, ".TFW"));
}

void TImportCIT::ReadCit() {
    if (!ReadHeader() || TypeCode() != IntergraphType || DataType() != 24)
        throw EInvalidGraphic("Není to CIT !");
    const int32_t w = PixelsPerLine(), h = Lines();
    if (w <= 0 || h <= 0 || w > (1 << 24) || HdrSize > FSizeFile)
        throw EInvalidGraphic("Není to CIT !");
    rVar.ColMax = (w + 7) / 8;
    FPalette = RasterCtx().PalBlackWhite;
    FImageFormat = ifBlackWhite;
    CommonHeaderSteps();
    const uint8_t orientation = PHdr[194];
    if (orientation == 5) {
        // Mirrored left to right: the key's origin moves to the other side.
        const double m = TRN[0];
        // With m = 0.5, w = 2000 and TRN[3] = 100, the origin becomes 1100 and the step -0.5, so
        // column 2000 falls on 100 again.
        TRN[3] = w * m + TRN[3];
        TRN[0] = -m;
        rVar.RowMax = rVar.ColMax;
        SetDefaultTr();
    } else if (orientation != 4) {
        TRN = {};
        SetDefaultTr();
    }
    FScanLineSize = BMH.SizeOfLine = rVar.ColMax;
    BMH.Orientace = orientation == 5 ? 34 : 18;
    BITMAPINFOHEADER& bh = BMH.BMI1.bmiHeader;
    bh.biSize = 40;
    bh.biWidth = w;
    bh.biHeight = h;
    bh.biCompression = 0;
    bh.biBitCount = 1;
    bh.biPlanes = 1;
    PaletteToBitmapInfo();

    // The code wrapped in a TIFF of one strip: header, the code (its bit order reversed), directory.
    const int64_t len = FSizeFile - HdrSize;
    // The margin keeps the code and the TIFF parts around it within the 32-bit lengths used below.
    if (len <= 0 || len > INT32_MAX - 1024)
        throw EInvalidGraphic("Není to CIT !");
    std::vector<uint8_t> code(static_cast<size_t>(len));
    MyStream->SetPosition(HdrSize);
    MyStream->ReadBuffer(code.data(), int32_t(len));
    // The directory names no fill order, so a TIFF reader takes the high bit first; the file has
    // the low bit first.
    ReverseBitsCopy(code.data(), code.data(), int32_t(len));
    const uint32_t dir = uint32_t(8 + len);
    // 8 bytes of header, the code, 2 for the entry count, 13 entries of 12 and 16 for two
    // rationals. The rationals begin at 2 + 156 = 158 from the directory.
    std::vector<uint8_t> t(8 + size_t(len) + 2 + 13 * 12 + 16, 0);
    t[0] = 'I', t[1] = 'I';
    PutAt<uint16_t>(&t[2], 42);
    PutAt<uint32_t>(&t[4], dir);
    std::memcpy(&t[8], code.data(), code.size());
    uint8_t* d = &t[dir];
    PutAt<uint16_t>(d, 13);
    struct TEntry {
        uint16_t Tag, Type;
        uint32_t Value;
    };
    // Offset 8, h rows and len bytes make the whole code a single strip. Values of type 5 are not
    // the numbers themselves but the places of the rationals.
    const TEntry entries[13] = {{256, 4, uint32_t(w)},   {257, 4, uint32_t(h)}, {258, 3, 1},
                                {259, 3, 4},             {262, 3, 0},           {273, 3, 8},
                                {277, 3, 1},             {278, 4, uint32_t(h)}, {279, 4, uint32_t(len)},
                                {284, 3, 1},             {296, 3, 2},           {282, 5, dir + 158},
                                {283, 5, dir + 166}};
    for (size_t i = 0; i < 13; ++i) {
        uint8_t* e = d + 2 + 12 * i;
        PutAt<uint16_t>(e, entries[i].Tag);
        PutAt<uint16_t>(e + 2, entries[i].Type);
        PutAt<uint32_t>(e + 4, 1);
        if (entries[i].Type == 3)
            PutAt<uint16_t>(e + 8, uint16_t(entries[i].Value));
        else
            PutAt<uint32_t>(e + 8, entries[i].Value);
    }
    // Both resolutions as rationals: the value times 8 until either reaches 2^28.
    uint32_t num = rVar.Hres, den = 1;
    // Both grow alike, so the ratio stays: 300 / 1 ends as 629,145,600 / 2,097,152. A number below
    // 2^28 times 8 stays below 2^31, so nothing overflows.
    while (num < (1u << 28) && den < (1u << 28))
        num *= 8, den *= 8;
    for (size_t k = 0; k < 2; ++k) {
        PutAt<uint32_t>(d + 158 + 8 * k, num);
        PutAt<uint32_t>(d + 162 + 8 * k, den);
    }
    // A member, so that the TIFF in memory outlives this method; GetNextLine takes its lines
    // through tif afterwards.
    IStream = std::make_unique<TMemTifData>();
    IStream->Write(t.data(), int32_t(t.size()));
    IStream->SetPosition(0);
    tif->InitFromStreamM(*IStream);
    FScanLineSize = tif->ScanLineSize();
    RowIndex = 0;
    RowCount = h;
}

bool TImportCIT::GetNextLine(uint8_t* Buffer) {
    if (!IStream || RowIndex >= RowCount || !tif->GetNextLine(Buffer))
        return false;
    ++RowIndex;
    return true;
}

// The pointer leads into Fppp, which the object owns; the next call overwrites the line. Null
// means there are no more lines.
uint8_t* TImportCIT::GetNextLine_() {
    const int32_t w = Width();
    mujBuf.resize(size_t(std::max(FScanLineSize, 1)) + 16);
    Fppp.resize(size_t(std::max(8 * FScanLineSize, w)) + 16);
    if (!GetNextLine(mujBuf.data()))
        return nullptr;
    ConvertSampleLine(mujBuf.data(), Fppp.data(), FScanLineSize, 0, 1, BilaJeCerna);
    return Fppp.data();
}

void TImportCIT::SaveToStream1(platform::TStream& Stream) {
    // tif does the compression and takes the lines from this object's callback, which is lent only
    // for the save.
    tif->NewImage(Width(), Height(), ifBlackWhite, nullptr, XDotsPerInch(), YDotsPerInch());
    tif->FCompression = tcGroup4;
    tif->FGetNextLine = FGetNextLine;
    tif->FIncProgres = FIncProgres;
    tif->SaveToStream1(Stream);
    tif->FGetNextLine = nullptr;
    tif->FIncProgres = nullptr;
    // The row counters are kept by tif during the save, so they are copied back.
    rVar.RowMax = tif->rVar.RowMax;
    rVar.RowNum = tif->rVar.RowNum;
}

void TImportCIT::SaveToFile1(const std::string& FileName) {
    TEMemoryStream mem("", fmCreate);
    SaveToStream1(mem);
    const int64_t size = mem.Size();
    // No more than the 8 bytes of a TIFF header means no code was written.
    if (size <= 8)
        throw EInvalidGraphic("CIT: obraz nelze zapsat");
    std::vector<uint8_t> tiff(static_cast<size_t>(size));
    mem.SetPosition(0);
    mem.ReadBuffer(tiff.data(), int32_t(size));
    // The header: 1024 bytes, the matrix of TRN, the size and the resolution; then the code.
    HdrSize = 1024;
    // The code is taken to start right behind the 8-byte TIFF header, so a TIFF of 10,008 bytes
    // gives 1024 + 10,000 bytes.
    std::vector<uint8_t> out(1024 + tiff.size() - 8, 0);
    uint8_t* p = out.data();
    PutAt<uint16_t>(p, IntergraphType);
    // ReadHeader turns this into 510 * 2 + 4 = 1024, the place where the code starts.
    PutAt<uint16_t>(p + 2, 510);
    PutAt<uint16_t>(p + 4, 24);
    for (size_t i = 0; i < 16; ++i)
        PutAt<double>(p + 56 + 8 * i, TRN[i]);
    PutAt<int32_t>(p + 184, BMH.BMI1.bmiHeader.biWidth);
    PutAt<int32_t>(p + 188, BMH.BMI1.bmiHeader.biHeight);
    // Stored negative, which DpiFromDrs reads back as dots per inch: 300 goes out as -300.
    PutAt<int16_t>(p + 192, int16_t(-int32_t(XDotsPerInch())));
    // The orientation for which ReadCit uses TRN unchanged.
    p[194] = 4;
    p[789] = 3;
    // Undoes the bit order of the TIFF, as ReadCit does in the other direction.
    ReverseBitsCopy(tiff.data() + 8, p + 1024, int32_t(tiff.size() - 8));
    platform::WriteFileAtomic(platform::ChangeFileExt(FileName, ".cit"),
                              std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
}

} // namespace tarvo
