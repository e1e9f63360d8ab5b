// The Group 4 tile codec over the TIFF layer.
#include "raster/RasTiffa_G4.h"

#include <tiffio.h>

#include <cstring>

namespace tarvo {
namespace {

constexpr uint16_t TagStripByteCounts = 279;
constexpr uint16_t TagXResolution = 282;
constexpr uint16_t TagYResolution = 283;
constexpr uint16_t TypeShort = 3;
constexpr uint16_t TypeLong = 4;

// libtiff writes in the byte order of the machine; the template says which, and only little-endian
// TIFFs are built here.
uint16_t G4Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t G4Get32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void G4Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void G4Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint8_t* G4DirEntry(uint8_t* dir, int32_t i) {
    return dir + 2 + 12 * i;
}

// A count that a 16-bit entry may not hold turns the entry to 32 bits; the value is left-justified
// either way.
void G4SetEntryValue(uint8_t* entry, uint32_t v) {
    if (G4Get16(entry + 2) == TypeShort && v > 0xFFFF)
        G4Put16(entry + 2, TypeLong);
    G4Put32(entry + 8, v);
}

// One all-white or given strip of the tile into m through t: the TIFF is closed, so its directory is
// written.
void G4WriteTileTiff(TTifObj& t, TMemTifData& m, int32_t width, uint8_t* tile, int32_t len) {
    m.Clear();
    t.NewImage(width, width, ifBlackWhite, nullptr, 0, 0);
    t.OpenNewTIFFM(m, omWrite);
    struct TCloser {
        TTifObj& t;
        ~TCloser() { t.CloseTiff(); }
    } closer{t};
    // One strip whatever the tile's side.
    TIFFSetField(t.Tif(), TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(width));
    if (TIFFWriteEncodedStrip(t.Tif(), 0, tile, len) < 0)
        throw ETiffError("TIFFWriteEncodedStrip");
}

int32_t G4BufLen(int32_t width) {
    if (width < 8 || width % 8 != 0 || width > 4096)
        throw ETiffError("TileWidth");
    return width * (width / 8);
}

} // namespace

TG4Tile_::TG4Tile_(int32_t TileWidth)
    : BufLen(G4BufLen(TileWidth)), FTileWidth(TileWidth), FWork(static_cast<size_t>(BufLen), 0) {
    G4WriteTileTiff(t, m, FTileWidth, FWork.data(), BufLen);
    if (m.Size() < 8 || m.Memory()[0] != 'I' || m.Memory()[1] != 'I')
        throw ETiffError("TIFFWriteDirectory");
    std::memcpy(th.data(), m.Memory(), 8);
    const uint32_t d0 = G4Get32(th.data() + 4);
    const int32_t n = DirectoryAt(d0);
    DirLen = m.Size() - static_cast<int32_t>(d0);
    pd.assign(m.Memory() + d0, m.Memory() + m.Size());
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* e = G4DirEntry(pd.data(), i);
        const uint16_t tag = G4Get16(e);
        if (tag == TagStripByteCounts)
            STRIPBYTECOUNTS = i;
        else if (tag == TagXResolution) {
            XRES = i;
            xadr = static_cast<int32_t>(G4Get32(e + 8) - d0);
        } else if (tag == TagYResolution) {
            YRES = i;
            yadr = static_cast<int32_t>(G4Get32(e + 8) - d0);
        }
    }
    if (STRIPBYTECOUNTS < 0 || XRES < 0 || YRES < 0 || xadr < 0 || yadr < 0 || xadr + 8 > DirLen ||
        yadr + 8 > DirLen)
        throw ETiffError("TIFFWriteDirectory");
}

int32_t TG4Tile_::DirectoryAt(uint32_t Offset) const {
    const auto size = static_cast<uint32_t>(m.Size());
    if (Offset < 8 || Offset > size - 2)
        throw ETiffError("TIFFWriteDirectory");
    const uint16_t n = G4Get16(m.Memory() + Offset);
    if (2 + 12u * n + 4 > size - Offset)
        throw ETiffError("TIFFWriteDirectory");
    return n;
}

// ---- encoder

TG4TileEncoder::TG4TileEncoder(int32_t TileWidth) : TG4Tile_(TileWidth) {
    pd = {};
}

void TG4TileEncoder::PackTile(const uint8_t* InBuf, const uint8_t*& OutBuf, int32_t& OutSize) {
    std::memcpy(FWork.data(), InBuf, FWork.size());
    G4WriteTileTiff(t, m, FTileWidth, FWork.data(), BufLen);
    ph = m.Memory();
    const uint32_t d = G4Get32(ph + 4);
    const int32_t n = DirectoryAt(d);
    const uint8_t* dir = ph + d;
    OutSize = -1;
    for (int32_t i = 0; i < n; ++i)
        if (G4Get16(dir + 2 + 12 * i) == TagStripByteCounts)
            OutSize = static_cast<int32_t>(G4Get32(dir + 2 + 12 * i + 8));
    // libtiff puts the strip right after the header, before the directory.
    if (OutSize < 0 || 8 + static_cast<uint32_t>(OutSize) > d)
        throw ETiffError("TIFFWriteEncodedStrip");
    OutBuf = ph + 8;
}

// ---- decoder

bool TG4TileDecoder::UnPackTile(const uint8_t* InBuf, uint8_t* OutBuf, int32_t InSize) {
    if (InSize < 0 || InSize > (1 << 24) || pd.empty())
        return false;
    const int32_t d = ((InSize + 3) & ~3) + 8;
    m.Clear();
    m.SetSize(d + DirLen);
    ph = m.Memory();
    std::memcpy(ph, th.data(), 4);
    G4Put32(ph + 4, static_cast<uint32_t>(d));
    if (InSize > 0)
        std::memcpy(ph + 8, InBuf, static_cast<size_t>(InSize));
    std::memset(ph + 8 + InSize, 0, static_cast<size_t>(d - 8 - InSize));
    uint8_t* dir = ph + d;
    std::memcpy(dir, pd.data(), pd.size());
    G4SetEntryValue(G4DirEntry(dir, STRIPBYTECOUNTS), static_cast<uint32_t>(InSize));
    G4Put32(G4DirEntry(dir, XRES) + 8, static_cast<uint32_t>(xadr + d));
    G4Put32(G4DirEntry(dir, YRES) + 8, static_cast<uint32_t>(yadr + d));
    m.SetPosition(0);
    bool ok = false;
    try {
        t.InitFromStreamM(m);
        // libtiff's fax decoder fills the strip even from bad code; what it said tells.
        ok = TIFFReadEncodedStrip(t.Tif(), 0, OutBuf, BufLen) == BufLen && t.Errors().empty();
    } catch (const ETiffError&) {
    }
    // Also forgets what libtiff said of this code.
    t.Clear();
    return ok;
}

} // namespace tarvo
