/*
 * Checks and packs the header of a tiled raster, works out its pyramid of levels, and reads,
 * writes, codes and decodes the blocks of the file. Nothing is kept here between calls: the
 * stream, the records and the coders come from the caller. To store a tile, its bitmap goes
 * through EncodeTileData, the returned code and bytes go to WriteTileData, and the changed record
 * is then written inside its parent's node or as the root. Reading runs from the root's offset in
 * the header through the nodes to the data blocks.
 */
#include "raster/RasTile.h"

#include "raster/RasTiffa_G4.h"

#include "foundation/DSysUtil_Palette.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Stream.h"
#include "raster/CTab256.h" // TbcToPalette
#include "raster/JpegMemA.h"
#include "raster/RastrObjA.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace tarvo {

// NRatio, the image size and the bit count stay zero here. BufToHdr refuses a zero ratio or bit
// count, so the caller has to set them before the header is written.
TTbmFileHdr NewTbmHeader() {
    TTbmFileHdr h{};
    std::memcpy(h.Signature.data(), "TBM1", 4);
    h.Hdr.bmih.biSize = sizeof(BITMAPINFOHEADER);
    h.Hdr.Palette = PaletteCtx().MapPalette;
    h.Hdr.TileWidth = 256;
    h.Hdr.Verze = 1;
    InitRgbMap(h.MapRGB);
    return h;
}

void HdrToBuf(const TTbmFileHdr& Hdr, uint8_t* Buf) {
    std::memcpy(Buf, &Hdr, TbmHeaderSize);
}

void BufToHdr(const uint8_t* Buf, size_t Len, TTbmFileHdr& Hdr) {
    // The length is tested first, so that neither the signature test nor the copy below reads past
    // a short buffer.
    if (Len < TbmHeaderSize || (std::memcmp(Buf, "TBM1", 4) != 0 && std::memcmp(Buf, "TBM ", 4) != 0))
        throw ETbmError("LFF:neodpovida signatura souboru *.TBM");
    TTbmFileHdr h;
    std::memcpy(&h, Buf, TbmHeaderSize);
    const TTiledBitmapHdr& t = h.Hdr;
    const int32_t tile = t.TileWidth, bits = t.bmih.biBitCount;
    // A power of two shares no bit with its predecessor: 256 & 255 is 0, while 300 & 299 is not.
    // The level arithmetic replaces division by shifts and relies on this.
    const bool tileOk = tile >= 16 && tile <= 4096 && (tile & (tile - 1)) == 0;
    const bool bitsOk = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24;
    const bool ratioOk = t.NRatio == 2 || t.NRatio == 4 || t.NRatio == 8 || t.NRatio == 16;
    if (!tileOk || !bitsOk || !ratioOk || t.bmih.biWidth < 0 || t.bmih.biHeight < 0 || t.H > 32)
        throw ETbmError("LFF:chybna hlavicka souboru *.TBM");
    // Assigned only after every test has passed, so a refused header leaves the caller's record as
    // it was.
    Hdr = h;
}

// ---- the pyramid

int32_t CeilLog2(uint64_t n) {
    int32_t l = 0;
    // For 5 the powers 1, 2 and 4 are too small and 8 is not, which gives 3. The bound of 64 is
    // tested first because a 64-bit value cannot be shifted that far.
    while (l < 64 && (uint64_t{1} << l) < n)
        ++l;
    return l;
}

int32_t DejHloubku(int32_t Width, int32_t Height, int32_t T, int32_t R) {
    const int64_t side = std::max<int64_t>(std::max(Width, Height), 0);
    if (T <= 0 || R < 2)
        return 0;
    const int64_t n = (side + T - 1) / T;
    const int32_t r = CeilLog2(static_cast<uint64_t>(R));
    // Both divisions round up. For a side of 5000, T 256 and R 8, n is 20, its logarithm 5, and (5
    // + 3 - 1) / 3 gives level 2. One tile gives (0 + 2) / 3, which is 0.
    return (CeilLog2(static_cast<uint64_t>(n)) + r - 1) / r;
}

namespace {

// 2 to the power, held below the range of the type for levels that no real file has.
int64_t TbmPow2(int64_t e) {
    return int64_t{1} << std::clamp<int64_t>(e, 0, 62);
}

} // namespace

int64_t TileSizeGlob(int32_t H, int32_t Level, int32_t T, int32_t R) {
    // The logarithms are added instead of multiplying the sides. With H 2, Level 1, T 256 and R 8
    // the exponent is 1 * 3 + 8 = 11, a side of 2048 pixels.
    return TbmPow2(static_cast<int64_t>(H - Level) * CeilLog2(static_cast<uint64_t>(std::max(R, 1))) +
                   CeilLog2(static_cast<uint64_t>(std::max(T, 1))));
}

int64_t PreviewTiles(int64_t W, int64_t H, int32_t T, int32_t R, int32_t Levels) {
    int64_t n = 0;
    for (int32_t u = Levels - 1; u >= 0; --u) {
        const int64_t side = int64_t(T) << ((Levels - u) * CeilLog2(static_cast<uint64_t>(R)));
        // Partly covered tiles count as whole ones. An image of 5000 x 3000 with T 256, R 8 and
        // Levels 2 needs 3 * 2 tiles of side 2048 and one of side 16384, 7 in all.
        n += ((W + side - 1) / side) * ((H + side - 1) / side);
    }
    return n;
}

int64_t ChildGlobOffset(int32_t H, int32_t Level, int32_t T, int32_t R, int32_t XorY) {
    return XorY * TileSizeGlob(H, Level + 1, T, R);
}

int32_t ChildBitmapOffset(int32_t T, int32_t R, int32_t XorY) {
    // A child shrinks to T / R pixels in its parent's bitmap, so with T 256 and R 8 child 3 begins
    // at pixel 96.
    return R > 0 ? XorY * (T / R) : 0;
}

bool SquareInImage(int64_t X, int64_t Y, int64_t Side, int32_t Width, int32_t Height) {
    // The square is half open: one that ends exactly at 0 or begins exactly at Width does not
    // touch the image.
    return X < Width && Y < Height && X + Side > 0 && Y + Side > 0;
}

std::vector<TTile> NewTileNode(int32_t NRatio) {
    std::vector<TTile> node(static_cast<size_t>(NRatio) * NRatio, TTile{0, 0, 0, 0, 0, {0, 0}});
    for (int32_t y = 0; y < NRatio; ++y)
        for (int32_t x = 0; x < NRatio; ++x)
            node[TileIndex(x, y, NRatio)].Coord = TBPoint{static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    return node;
}

// ---- blocks of the file

bool ReadTbmBlock(platform::TStream& File, int64_t Offset, int64_t Len, std::vector<uint8_t>& Out) {
    // Len is subtracted from the file size rather than added to Offset, so a huge offset from a
    // damaged record cannot overflow the sum.
    if (Offset <= 0 || Len < 0 || Len > INT32_MAX || Offset > File.Size() - Len)
        return false;
    Out.resize(static_cast<size_t>(Len));
    File.SetPosition(Offset);
    File.ReadBuffer(Out.data(), static_cast<int32_t>(Len));
    return true;
}

bool ReadTileNode(platform::TStream& File, int64_t Offset, int32_t NRatio, std::vector<TTile>& Node) {
    std::vector<uint8_t> bytes;
    // The 16 bytes are the size of one packed TTile, so the raw block can be copied straight over
    // the records. The bound on NRatio keeps a node at 4096 bytes or less.
    if (NRatio < 1 || NRatio > 16 || !ReadTbmBlock(File, Offset, int64_t{16} * NRatio * NRatio, bytes))
        return false;
    Node.resize(static_cast<size_t>(NRatio) * NRatio);
    std::memcpy(Node.data(), bytes.data(), bytes.size());
    return true;
}

namespace {

void TbmWriteAt(platform::TStream& file, int64_t at, const void* data, size_t len) {
    file.SetPosition(at);
    file.WriteBuffer(data, static_cast<int32_t>(len));
}

// A block that lies wholly inside the file, after the header.
bool TbmBlockInFile(platform::TStream& file, int64_t offset, int64_t len) {
    return offset >= static_cast<int64_t>(TbmHeaderSize) && len >= 0 && offset <= file.Size() - len;
}

} // namespace

int32_t AppendTbmBlock(platform::TStream& File, const void* Data, size_t Len) {
    // In a file still shorter than its header the first block goes to offset 2048, which leaves
    // room for the header to be written later.
    const int64_t at = std::max<int64_t>(File.Size(), TbmHeaderSize);
    if (Len > INT32_MAX || at > INT32_MAX - static_cast<int64_t>(Len))
        throw ETbmError("TBM:soubor by prekrocil 2 GB");
    TbmWriteAt(File, at, Data, Len);
    return static_cast<int32_t>(at);
}

bool WriteTileData(platform::TStream& File, TTile& Tile, uint8_t Compress, const std::vector<uint8_t>& Data) {
    const TTile before = Tile;
    // The slot keeps its full length when shorter data go in. A slot of 9000 bytes that takes 5000
    // still has DataLen 9000, so a later 8000 fits there too; the reader then gets the whole slot,
    // old tail included.
    if (Data.size() <= static_cast<size_t>(std::max(Tile.DataLen, 0)) &&
        TbmBlockInFile(File, Tile.DataOfset, Tile.DataLen)) {
        TbmWriteAt(File, Tile.DataOfset, Data.data(), Data.size());
    } else {
        Tile.DataOfset = AppendTbmBlock(File, Data.data(), Data.size());
        Tile.DataLen = static_cast<int32_t>(Data.size());
    }
    Tile.Compress = Compress;
    return before.Compress != Tile.Compress || before.DataOfset != Tile.DataOfset ||
           before.DataLen != Tile.DataLen;
}

bool WriteTileNode(platform::TStream& File, TTile& Owner, const std::vector<TTile>& Node) {
    const size_t len = Node.size() * sizeof(TTile);
    // All nodes of one raster have the same length, so a node that has a place in the file fits it
    // again and Owner stays unchanged.
    if (TbmBlockInFile(File, Owner.SubTilesOfset, static_cast<int64_t>(len))) {
        TbmWriteAt(File, Owner.SubTilesOfset, Node.data(), len);
        return false;
    }
    Owner.SubTilesOfset = AppendTbmBlock(File, Node.data(), len);
    return true;
}

bool WriteRootTile(platform::TStream& File, TTiledBitmapHdr& Hdr, const TTile& Root) {
    if (TbmBlockInFile(File, Hdr.TileOfset, sizeof(TTile))) {
        TbmWriteAt(File, Hdr.TileOfset, &Root, sizeof(TTile));
        return false;
    }
    Hdr.TileOfset = AppendTbmBlock(File, &Root, sizeof(TTile));
    return true;
}

// ---- tile data

int32_t TileBitmapSize(int32_t T, int32_t BitCount) {
    // A 1-bit pixel takes a whole byte like an 8-bit one. With T 256 this gives 65536 bytes for 1
    // to 8 bits and 196608 for 24.
    return T * T * ((BitCount + 7) / 8);
}

namespace {

bool InflateTile(const uint8_t* data, size_t len, uint8_t* bitmap, size_t size) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(std::min<size_t>(len, UINT32_MAX));
    z.next_out = bitmap;
    z.avail_out = static_cast<uInt>(size);
    const int rc = inflate(&z, Z_FINISH);
    // Z_BUF_ERROR with no output space left means that the bitmap is full although the stream goes
    // on; that counts as decoded. With space left the input was cut short.
    const bool ok = rc == Z_STREAM_END || (rc == Z_BUF_ERROR && z.avail_out == 0);
    inflateEnd(&z);
    return ok;
}

// False when the deflated form would not be shorter than the bitmap.
bool DeflateTile(const uint8_t* bitmap, size_t size, int32_t level, std::vector<uint8_t>& out) {
    if (size < 2)
        return false;
    // One byte less than the bitmap is offered, so compress2 itself fails when the deflated form
    // would not be shorter.
    out.resize(size - 1);
    uLongf outLen = out.size();
    if (compress2(out.data(), &outLen, bitmap, size,
                  level < 0 ? Z_DEFAULT_COMPRESSION : std::min(level, 9)) != Z_OK)
        return false;
    out.resize(outLen);
    return true;
}

} // namespace

bool DecodeTileData(uint8_t Compress, const uint8_t* Data, size_t Len, uint8_t* Bitmap, size_t BitmapSize,
                    TTileCoders& Coders) {
    switch (Compress) {
    case tcdNone:
        if (Len < BitmapSize)
            return false;
        std::memcpy(Bitmap, Data, BitmapSize);
        return true;
    case tcdRunLength: {
        if (Len > INT32_MAX || BitmapSize > INT32_MAX)
            return false;
        int32_t capacity = static_cast<int32_t>(BitmapSize);
        DecodeRunLength(Data, Bitmap, static_cast<int32_t>(Len), capacity);
        return true;
    }
    case tcdZLib:
        return InflateTile(Data, Len, Bitmap, BitmapSize);
    case tcdGroup4: {
        TG4TileDecoder* g4 = Coders.G4Decoder;
        // The decoder delivers 8 pixels a byte and the bitmap holds one pixel a byte, so a bitmap
        // of 65536 bytes needs a BufLen of 8192. A decoder made for another tile side is refused.
        if (!g4 || static_cast<size_t>(g4->BufLen) * 8 != BitmapSize || Len > INT32_MAX)
            return false;
        std::vector<uint8_t> bits(static_cast<size_t>(g4->BufLen));
        if (!g4->UnPackTile(Data, bits.data(), static_cast<int32_t>(Len)))
            return false;
        ConvertSampleLine(bits.data(), Bitmap, g4->BufLen, 0, 1, Coders.Invertuj);
        return true;
    }
    case tcdJpeg:
        if (!Coders.Jpeg)
            return false;
        try {
            Coders.Jpeg->SetDecodeData(Data, Len);
            Coders.Jpeg->DecodeMem1(Bitmap, BitmapSize);
            return true;
        } catch (const EJpegError&) {
            return false;
        }
    default:
        return false;
    }
}

uint8_t EncodeTileData(uint8_t Compress, const uint8_t* Bitmap, size_t BitmapSize, int32_t Level,
                       TTileCoders& Coders, std::vector<uint8_t>& Out) {
    switch (Compress) {
    case tcdZLib:
        // Level 0 or an unhelpful deflation leaves the switch and ends in the plain copy at the
        // bottom. The caller must therefore record the returned code, not the one it asked for.
        if (Level != 0 && DeflateTile(Bitmap, BitmapSize, Level, Out))
            return tcdZLib;
        break;
    case tcdGroup4: {
        TG4TileEncoder* g4 = Coders.G4Encoder;
        if (!g4 || static_cast<size_t>(g4->BufLen) * 8 != BitmapSize)
            throw ETbmError("Group 4 tile of another size");
        // A set bit for every byte that is not 0, the most significant first.
        std::vector<uint8_t> bits(static_cast<size_t>(g4->BufLen), 0);
        // Pixel 10 sets bit 0x20 of byte 1, since 10 / 8 is 1 and 0x80 >> 2 is 0x20. With Invertuj
        // the zero bytes give the set bits instead.
        for (size_t i = 0; i < BitmapSize; ++i)
            if ((Bitmap[i] != 0) != Coders.Invertuj)
                bits[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
        const uint8_t* code = nullptr;
        int32_t size = 0;
        g4->PackTile(bits.data(), code, size);
        Out.assign(code, code + size);
        return tcdGroup4;
    }
    case tcdJpeg: {
        TMemJpeg* jpeg = Coders.Jpeg;
        // The encoder takes three bytes a pixel from Bitmap, so its size is checked before it may
        // read.
        if (!jpeg || static_cast<size_t>(jpeg->Width) * jpeg->Height * 3 > BitmapSize)
            throw ETbmError("JPEG tile larger than its bitmap");
        jpeg->EncodeMem(Bitmap);
        Out = jpeg->MemStream;
        return tcdJpeg;
    }
    }
    Out.assign(Bitmap, Bitmap + BitmapSize);
    return tcdNone;
}

// ---- the colour side file

bool ReadTbcFile(const std::string& TbmFileName, std::array<RGBQUAD, 256>& Palette) {
    const std::string name = platform::FindFileNoCase(platform::ChangeFileExt(TbmFileName, ".tbc"));
    if (name.empty())
        return false;
    std::string bytes;
    int err = 0;
    // The length is tested before the table is copied, and Palette is written last, so a failure
    // leaves the caller's colours alone.
    if (platform::ReadFileInto(name, bytes, err, 769) != platform::TReadFail::None || bytes.size() != 768)
        return false;
    TTbcTable table;
    std::memcpy(table.data(), bytes.data(), table.size());
    TbcToPalette(table, Palette);
    return true;
}

} // namespace tarvo
