/*
 * Keeps one tiled raster open as a path of loaded tiles, one for each level from the root down,
 * and moves that path over the image. LoadTile replaces the tile of a level after saving the one
 * it held, and SaveTile passes changed records upwards, from child to parent node and at last to
 * the root and header. Bitmaps are decoded only when LoadTileBitmap asks for them, and a bounded
 * store of decoded ones is shared with the path. A walk over a rectangle starts with Podej and
 * goes on with Dalsi. A level can be loaded only while the one above it is loaded.
 */
#include "raster/RasTile_Bitmap.h"

#include "foundation/DLibType_Colors.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "raster/JpegMemA.h"
#include "raster/RasTiffa_G4.h"
#include "raster/TraRast.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace tarvo {
namespace {

// Values below 1 count as 1, so the result is 0 and can be used as a shift.
int32_t Log2Of(int64_t n) {
    return CeilLog2(static_cast<uint64_t>(std::max<int64_t>(n, 1)));
}

// Red goes into the lowest byte, the same order as BegColorH, so that the two can be compared by
// SameRgb.
TColor QuadToColor(const RGBQUAD& q) {
    return static_cast<TColor>(q.Red | (q.Green << 8) | (q.Blue << 16));
}

bool SameRgb(TColor a, uint32_t b) {
    return (a & 0xFFFFFF) == (b & 0xFFFFFF);
}

} // namespace

// The ratio is rounded up to 2, 4, 8 or 16: 5 becomes 8 and 20 becomes 16. Anything below 2 gives
// 8.
TiledBitmap::TiledBitmap(IRasterOwner* AOwn, int32_t Ratio) : TBaseBitmap(AOwn), FFile(NewTbmHeader()) {
    fPixBytes = 1;
    int32_t r = 2;
    while (r < Ratio && r < 16)
        r *= 2;
    FFile.Hdr.NRatio = static_cast<uint8_t>(Ratio < 2 ? 8 : r);
    // FHDR is the working copy that the methods use and change; FFile.Hdr takes it over again only
    // in SaveHDR.
    FHDR = FFile.Hdr;
    LogRatio = Log2Of(FHDR.NRatio);
    LogRowSize = Log2Of(FHDR.TileWidth);
    FSizeOfBitmap = TileBitmapSize(FHDR.TileWidth, 8);
    SizeOfTiles = 16 * FHDR.NRatio * FHDR.NRatio;
    mjpg = std::make_unique<TMemJpeg>();
    SetCoders();
}

TiledBitmap::~TiledBitmap() {
    try {
        // Exceptions must not leave a destructor, and Uklid writes to the file, which can fail.
        Uklid();
    } catch (const std::exception&) {
        // What could not be written is lost with the object; the file keeps its former state.
    }
    if (!ExtFileName.empty()) {
        // The map server's answer was kept for this raster only.
        FStream.reset();
        // The error code form of remove does not throw, so a file that cannot be deleted does no
        // harm here.
        std::error_code ec;
        std::filesystem::remove(ExtFileName, ec);
    }
}

// The coders are built for one tile side, so this has to run again whenever TileWidth changes, as
// LoadFromFile does. It needs mjpg to exist already.
void TiledBitmap::SetCoders() {
    const int32_t t = FHDR.TileWidth;
    itif = std::make_unique<TG4TileEncoder>(t);
    otif = std::make_unique<TG4TileDecoder>(t);
    mjpg->Width = mjpg->Height = static_cast<uint32_t>(t);
    mjpg->Components = 3;
    mjpg->FQuality = 90;
    mjpg->ResUnit = 1;
    mjpg->XRes = mjpg->YRes = 300;
}

// ---- files

void TiledBitmap::OpenFile(const std::string& InName, const std::string& OutName, bool ReadOnly) {
    const std::string name = platform::ExpandFileName(TrimA(InName));
    const TRasTyp typ = RasTypFromExt(name);
    if (typ != rext_TBM) {
        OpenForeign(name, OutName, typ);
        return;
    }
    FReadOnly = ReadOnly;
    // A reader lets others read but not write; a writer takes the file for itself, because offsets
    // held in memory would go stale if somebody else appended blocks.
    LoadFromFile(name, ReadOnly ? platform::fmOpenRead | platform::fmShareDenyWrite
                                : platform::fmOpenReadWrite | platform::fmShareExclusive);
    const int32_t bits = FHDR.bmih.biBitCount;
    // 1-bit tiles are written back as Group 4. Other rasters below 24 bits take their colours from
    // the side file when there is one, in place of the header's palette.
    if (bits == 1)
        WriteCompress = tcdGroup4;
    else if (bits < 24)
        ReadTbcFile(fFileName, FHDR.Palette);
    FSizeFile = FileSize();
}

void TiledBitmap::LoadFromFile(const std::string& FileName, uint32_t Mode) {
    // The old raster is saved and closed before the new file is examined, so a file that is
    // refused leaves the object with no raster open.
    UklidEx();
    auto stream = std::make_unique<TEFileStream>(FileName, Mode);
    std::vector<uint8_t> buf(TbmHeaderSize);
    const int32_t got = stream->Read(buf.data(), static_cast<int32_t>(buf.size()));
    TTbmFileHdr file;
    BufToHdr(buf.data(), static_cast<size_t>(std::max(got, 0)), file);
    const TTiledBitmapHdr& h = file.Hdr;
    // The levels must be those of the image, so that every walk stays inside the path's 16 levels.
    if (h.H > 15 || h.H != ::tarvo::DejHloubku(h.bmih.biWidth, h.bmih.biHeight, h.TileWidth, h.NRatio))
        throw ETbmError("LFF:chybna hlavicka souboru *.TBM");
    // Only now does the object take over the stream and the header; the checks before this point
    // work on local copies.
    FStream = std::move(stream);
    FFile = file;
    FHDR = h;
    FRasTyp = rext_TBM;
    FOrigTR = BitmapToWorld();
    // The derived sizes, the shifts and the coders have to match the new header before ReadRoot
    // loads the first tile with them.
    UpdateDerived();
    LogRatio = Log2Of(FHDR.NRatio);
    LogRowSize = Log2Of(FHDR.TileWidth);
    fPixBytes = (FHDR.bmih.biBitCount + 7) / 8;
    FSizeOfBitmap = TileBitmapSize(FHDR.TileWidth, FHDR.bmih.biBitCount);
    SizeOfTiles = 16 * FHDR.NRatio * FHDR.NRatio;
    SetCoders();
    MapBlackWhite();
    fFileName = FileName;
    ReadRoot();
    T2DTransf tr;
    TDscTransf2D dsc;
    // A key of 0 or more means that a transformation was stored for this raster, and it goes
    // before the one in the header. Without one FTrInd becomes -1.
    const int32_t key = ReadStoredKey(FOwn, tr, dsc);
    if (key >= 0) {
        SetOrigTr(tr, dsc);
    } else {
        const T2DTransf b = BitmapToWorld();
        SetOrigTr(b, {GetTypTransf2D(b), trs_inter});
    }
    FTrInd = key >= 0 ? key : -1;
}

std::string TiledBitmap::GetFileName() {
    return FStream ? fFileName : std::string();
}

int64_t TiledBitmap::FileSize() {
    return FStream ? FStream->GetSize() : 0;
}

void TiledBitmap::FlushFile() {
    if (FStream)
        FStream->Flush();
}

void TiledBitmap::SaveHDR() {
    if (!FStream)
        return;
    // The header is the last write and one whole block, so that it never points at data not yet there.
    FStream->Flush();
    // Only the raster's part is taken from FHDR; the signature, the first reserved bytes and
    // MapRGB go out as FFile holds them.
    FFile.Hdr = FHDR;
    std::vector<uint8_t> buf(TbmHeaderSize);
    HdrToBuf(FFile, buf.data());
    FStream->SetPosition(0);
    FStream->WriteBuffer(buf.data(), static_cast<int32_t>(buf.size()));
    FStream->Flush();
    HDRModified = false;
}

void TiledBitmap::SetHDR(const TTiledBitmapHdr& Hdr) {
    // Only the record is replaced. The shifts, the bitmap size and the coders made from the former
    // header stay, and so does HDRModified.
    FHDR = Hdr;
}

void TiledBitmap::Uklid() {
    SetParamEnabled = true;
    // Saving the root saves the whole path below it first. It must come before the header, because
    // a root record written for the first time changes TileOfset and sets HDRModified.
    if (FStream && (Urovne[0].Status & tsLoaded))
        SaveTile(0);
    if (FStream && HDRModified && !FReadOnly)
        SaveHDR();
    ForgetLevelsFrom(0);
    ForgetDecoded();
}

void TiledBitmap::UklidEx() {
    Uklid();
    FStream.reset();
    // Unlike ForgetDecoded this also releases the memory of the bitmaps, as the next raster may
    // have tiles of another size.
    FDecoded = {};
    fFileName.clear();
    FHDR.H = 0;
}

void TiledBitmap::Savepath() {
    // From the finest level up, each record lands in the node above before that node is written.
    // The root itself is not written: its changes wait in memory for SaveTile(0).
    for (int32_t u = FHDR.H; u >= 1; --u)
        SaveTile(u);
}

void TiledBitmap::WriteXXw() {
    if (FStream)
        WriteWorldFile(platform::SideFileName(fFileName, ".TFW"), FToWorld);
}

int32_t TiledBitmap::DejHloubku(int32_t Width, int32_t Height) const {
    return ::tarvo::DejHloubku(Width, Height, FHDR.TileWidth, FHDR.NRatio);
}

// Nothing is saved here. Changes still held by these levels are lost, so a caller that wants them
// must call SaveTile first, as Uklid does.
void TiledBitmap::ForgetLevelsFrom(int32_t Level) {
    for (size_t u = static_cast<size_t>(std::max(Level, 0)); u < Urovne.size(); ++u) {
        TMemoryTile& m = Urovne[u];
        m.Rec = TTile{0, 0, 0, 0, 0, {0, 0}};
        m.GlobCoord = {};
        m.Status = 0;
        m.SubTilesPtr = {};
        m.BitData.reset();
    }
}

// ---- the path

int64_t TiledBitmap::TileSizeGlob(int32_t Level) const {
    return ::tarvo::TileSizeGlob(FHDR.H, Level, FHDR.TileWidth, FHDR.NRatio);
}

int32_t TiledBitmap::LogTileSizeGlob(int32_t Level) const {
    // The logarithm of the tile side lets coordinates be shifted instead of divided. With H 2, a
    // ratio of 8 and tiles of 256, level 0 gives 2 * 3 + 8 = 14, a side of 16384 pixels.
    return (FHDR.H - Level) * LogRatio + LogRowSize;
}

void TiledBitmap::ReadRoot() {
    // Without this LoadTile would find the old root loaded at the same place and return without
    // reading the new one.
    ForgetLevelsFrom(0);
    LoadTile(0, {0, 0});
}

// Makes c the loaded tile of level u. The record comes from the parent's node in memory, not from
// the file, so changes not written yet are seen. The bitmap is not read.
void TiledBitmap::LoadTile(int32_t u, TBPoint c) {
    if (u < 0 || u > FHDR.H || c.X >= FHDR.NRatio || c.Y >= FHDR.NRatio)
        throw ETbmError("Neexistuje uroven (00).");
    TMemoryTile& m = Urovne[static_cast<size_t>(u)];
    // The tile already there is kept with its unsaved changes, its node and its bitmap.
    if ((m.Status & tsLoaded) && m.Rec.Coord.X == c.X && m.Rec.Coord.Y == c.Y)
        return;
    if (u == 0) {
        // When there is no root record in the file, the zero record stands for an empty pyramid.
        m.Rec = TTile{0, 0, 0, 0, 0, {0, 0}};
        std::vector<uint8_t> rec;
        if (FHDR.TileOfset > 0 && FStream && ReadTbmBlock(*FStream, FHDR.TileOfset, sizeof(TTile), rec))
            std::memcpy(&m.Rec, rec.data(), sizeof(TTile));
        m.Rec.Coord = c;
        m.GlobCoord = {};
    } else {
        // The old tile, and with it the loaded levels below, is saved while its Coord still tells
        // which entry of the parent's node it belongs to.
        if (m.Status & tsLoaded)
            SaveTile(u);
        const TMemoryTile& p = Urovne[static_cast<size_t>(u - 1)];
        if (!(p.Status & tsNode))
            throw ETbmError("Neexistuje uroven (00).");
        m.Rec = p.SubTilesPtr[static_cast<size_t>(TileIndex(c.X, c.Y, FHDR.NRatio))];
        // The place comes from the request and not from the stored record, because SaveTile uses
        // Coord as the index into the parent's node.
        m.Rec.Coord = c;
        m.GlobCoord = TileToGlob(u, c);
    }
    // This drops the bitmap flag but not the memory in BitData, which OwnBitmap can use again.
    m.Status = tsLoaded;
    if (u < FHDR.H) {
        TMemoryTile& below = Urovne[static_cast<size_t>(u + 1)];
        // The level below belonged to the previous tile. Its changes were saved above, and
        // clearing the status makes the next LoadTile there read afresh.
        below.Status = 0;
        below.Rec.Coord = {0, 0};
        below.GlobCoord = {};
        // A tile without children gets an empty node in memory only. It takes space in the file
        // once a child is saved into it and the node is marked changed.
        if (!FStream || !ReadTileNode(*FStream, m.Rec.SubTilesOfset, FHDR.NRatio, m.SubTilesPtr))
            m.SubTilesPtr = NewTileNode(FHDR.NRatio);
        m.Status |= tsNode;
    }
}

// Saves from the bottom up, because each step can change what the next one writes: a child changes
// this node, new data or a newly appended node change this record, and the record changes the
// parent's node.
void TiledBitmap::SaveTile(int32_t u) {
    TMemoryTile& m = Urovne[static_cast<size_t>(u)];
    if (!(m.Status & tsLoaded))
        return;
    if (u < FHDR.H && (Urovne[static_cast<size_t>(u + 1)].Status & tsLoaded))
        SaveTile(u + 1);
    // Tested only after the level below was saved, since that may just have marked this node as
    // changed.
    if (!(m.Status & (tsRecChanged | tsNodeChanged | tsBitChanged)))
        return;
    if (m.Status & tsBitChanged)
        SaveTileBitmap(u);
    if (m.Status & tsNodeChanged) {
        // A node written for the first time gets an offset, which is kept in this tile's record,
        // so the record has to be saved as well.
        if (WriteTileNode(*FStream, m.Rec, m.SubTilesPtr))
            m.Status |= tsRecChanged;
        m.Status &= ~tsNodeChanged;
    }
    if (u > 0) {
        TMemoryTile& p = Urovne[static_cast<size_t>(u - 1)];
        // The record is only copied into the parent's node in memory. It reaches the file when the
        // parent is saved.
        p.SubTilesPtr[static_cast<size_t>(TileIndex(m.Rec.Coord.X, m.Rec.Coord.Y, FHDR.NRatio))] = m.Rec;
        p.Status |= tsNodeChanged;
        // Bit 0 climbs one level with each save, so that every coarser tile above a changed one
        // ends up marked as out of date.
        if (m.Rec.DataFmt & 1) {
            p.Rec.DataFmt |= 1;
            p.Status |= tsRecChanged;
        }
    } else if (WriteRootTile(*FStream, FHDR, m.Rec)) {
        HDRModified = true;
    }
    m.Status &= ~tsRecChanged;
}

// Three outcomes: decoded data give true; a tile without data gives false but has a bitmap filled
// with the background, so that a second call gives true; data that do not decode give false and no
// bitmap.
bool TiledBitmap::LoadTileBitmap(int32_t u) {
    TMemoryTile& m = Urovne[static_cast<size_t>(u)];
    if (m.Status & tsBitmap)
        return true;
    if (!(m.Status & tsLoaded))
        throw ETbmError("LoadTileBitmap - Tile not loaded");
    if (m.Rec.DataOfset <= 0) {
        if (FHDR.BegColorH == BegColorUndetermined)
            CalcBegrColor();
        const uint32_t c = FHDR.BegColorH;
        std::vector<uint8_t>& bits = OwnBitmap(m);
        if (fPixBytes == 1) {
            std::fill(bits.begin(), bits.end(), BegrIndex);
        } else if (fPixBytes == 2) {
            const uint16_t v = ColorToRgb15(c);
            for (size_t i = 0; i + 1 < bits.size(); i += 2)
                std::memcpy(&bits[i], &v, 2);
        } else {
            // BegColorH has red lowest while the tiles hold blue, green, red, so the bytes are
            // taken from the top down.
            const uint8_t bgr[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
            for (size_t i = 0; i + 2 < bits.size(); i += 3)
                std::memcpy(&bits[i], bgr, 3);
        }
        m.Status |= tsBitmap;
        return false;
    }
    // With Do256Map the pixels are changed through FMapInd after decoding, so such bitmaps are
    // neither looked up in the store nor kept there.
    if (!Do256Map && FindDecoded(m)) {
        m.Status |= tsBitmap;
        return true;
    }
    std::vector<uint8_t>& bits = OwnBitmap(m);
    try {
        std::vector<uint8_t> data;
        if (!ReadTbmBlock(*FStream, m.Rec.DataOfset, m.Rec.DataLen, data))
            return false;
        TTileCoders coders{mjpg.get(), otif.get(), itif.get(), FHDR.Invertuj != 0};
        if (!DecodeTileData(m.Rec.Compress, data.data(), data.size(), bits.data(), bits.size(), coders))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // The map is applied before the bitmap is kept, which is why a stored bitmap remembers the
    // state of DoRgbMap.
    if (DoRgbMap && fPixBytes == 3) {
        const TRGBMapCol& map = FFile.MapRGB;
        for (size_t i = 0; i + 2 < bits.size(); i += 3) {
            bits[i] = map.B[bits[i]];
            bits[i + 1] = map.G[bits[i + 1]];
            bits[i + 2] = map.R[bits[i + 2]];
        }
    } else if (Do256Map && fPixBytes != 3) {
        for (uint8_t& b : bits)
            b = FMapInd[b];
    }
    if (!Do256Map)
        KeepDecoded(m);
    m.Status |= tsBitmap;
    return true;
}

// The bitmaps' memory stays for the next ones.
void TiledBitmap::ForgetDecoded() {
    // An offset of 0 matches no tile with data, so the entry can no longer be found, while
    // OwnBitmap can still take its memory.
    for (TDecodedTile& d : FDecoded)
        d.Ofset = 0;
}

// A bitmap of the tile's size that nothing else shares (its content is left to the caller): the one the
// tile holds when it is its only user, else the memory of a forgotten bitmap, or of the one used longest
// ago when no more are kept, else a new one.
std::vector<uint8_t>& TiledBitmap::OwnBitmap(TMemoryTile& m) {
    const auto size = static_cast<size_t>(FSizeOfBitmap);
    // A count above 1 means that the store or another level holds the same bytes, and writing into
    // them would change those too.
    if (!m.BitData || m.BitData.use_count() > 1) {
        auto spare = [](const TDecodedTile& d) { return d.Ofset <= 0 && d.Bits && d.Bits.use_count() == 1; };
        auto d = std::find_if(FDecoded.begin(), FDecoded.end(), spare);
        if (d == FDecoded.end() && !FDecoded.empty() && FDecoded.size() >= MostDecoded()) {
            d = std::min_element(
                FDecoded.begin(), FDecoded.end(),
                [](const TDecodedTile& a, const TDecodedTile& b) { return a.Used < b.Used; });
            // A count other than 1 means that a level of the path still uses the bitmap of this
            // entry, or that its memory is gone; a new one is made then.
            if (d->Bits.use_count() != 1)
                d = FDecoded.end();
        }
        if (d != FDecoded.end()) {
            // Moving the memory out leaves Bits empty, so the offset must go to 0 as well:
            // FindDecoded looks into Bits of every entry whose offset is above 0.
            d->Ofset = 0;
            m.BitData = std::move(d->Bits);
        } else {
            m.BitData = std::make_shared<std::vector<uint8_t>>(size);
        }
    }
    m.BitData->resize(size);
    return *m.BitData;
}

// Some 32 MB of bitmaps.
size_t TiledBitmap::MostDecoded() const {
    // Tiles of 256 pixels give 512 bitmaps at one byte a pixel and 170 at three. Very large tiles
    // still get 8.
    return std::max<size_t>(8, (size_t{32} << 20) / std::max<size_t>(static_cast<size_t>(FSizeOfBitmap), 1));
}

// An entry fits only when place, length, code and colour mapping are all the same. The tile then
// shares the bytes with the store, so whoever wants to change them must go through OwnBitmap.
bool TiledBitmap::FindDecoded(TMemoryTile& m) {
    for (TDecodedTile& d : FDecoded)
        if (d.Ofset > 0 && d.Ofset == m.Rec.DataOfset && d.Len == m.Rec.DataLen && d.Code == m.Rec.Compress &&
            d.RgbMap == DoRgbMap && d.Bits->size() == static_cast<size_t>(FSizeOfBitmap)) {
            m.BitData = d.Bits;
            // The clock grows with each use, so the smallest Used marks the entry that has been
            // idle longest.
            d.Used = ++FDecodedClock;
            return true;
        }
    return false;
}

void TiledBitmap::KeepDecoded(const TMemoryTile& m) {
    // The one used longest ago gives way; a forgotten one whose memory was taken goes first.
    auto free = std::find_if(FDecoded.begin(), FDecoded.end(),
                             [](const TDecodedTile& d) { return d.Ofset <= 0 && !d.Bits; });
    if (free == FDecoded.end())
        free = std::find_if(FDecoded.begin(), FDecoded.end(),
                            [](const TDecodedTile& d) { return d.Ofset <= 0; });
    TDecodedTile* slot = nullptr;
    if (free != FDecoded.end()) {
        slot = &*free;
    } else if (FDecoded.size() < MostDecoded()) {
        slot = &FDecoded.emplace_back();
    } else {
        slot =
            &*std::min_element(FDecoded.begin(), FDecoded.end(),
                               [](const TDecodedTile& a, const TDecodedTile& b) { return a.Used < b.Used; });
    }
    slot->Ofset = m.Rec.DataOfset;
    slot->Len = m.Rec.DataLen;
    slot->Code = m.Rec.Compress;
    slot->RgbMap = DoRgbMap;
    slot->Used = ++FDecodedClock;
    // The tile and the store now hold the same memory; no bytes are copied.
    slot->Bits = m.BitData;
}

void TiledBitmap::SaveTileBitmap(int32_t u) {
    TMemoryTile& m = Urovne[static_cast<size_t>(u)];
    if (!(m.Status & tsBitChanged))
        return;
    // BitData is there, because SetBitmapModified sets tsBitChanged only on a tile that has a
    // bitmap.
    const std::vector<uint8_t>& bits = *m.BitData;
    const bool empty = DoTestEmpty && fPixBytes == 1 &&
                       std::all_of(bits.begin(), bits.end(), [&](uint8_t b) { return b == BegrIndex; });
    // A tile all of background loses its data and is drawn from BegrIndex later on. Its old block
    // stays in the file, as nothing there is freed.
    if (empty) {
        m.Rec.DataOfset = 0;
        m.Rec.DataLen = 0;
        SetBitmapModified(u);
    } else {
        // Group 4 codes only 1-bit tiles, JPEG only colour ones; other tiles go deflated.
        uint8_t code = WriteCompress;
        if ((code == tcdGroup4 && FHDR.bmih.biBitCount != 1) || (code == tcdJpeg && fPixBytes != 3))
            code = tcdZLib;
        TTileCoders coders{mjpg.get(), otif.get(), itif.get(), FHDR.Invertuj != 0};
        std::vector<uint8_t> out;
        // The code that comes back can differ from the one asked for, for instance when deflating
        // does not pay, and it is the one that belongs in the record.
        code = EncodeTileData(code, bits.data(), bits.size(), RecomendedCompression, coders, out);
        WriteData(u, code, out);
    }
    // SetBitmapModified has set this flag again for an empty tile, so it is cleared after both
    // branches.
    m.Status &= ~tsBitChanged;
}

void TiledBitmap::WriteData(int32_t u, uint8_t Code, const std::vector<uint8_t>& Data) {
    TMemoryTile& m = Urovne[static_cast<size_t>(u)];
    // New data can go into the same slot with the same length and code. A kept bitmap would then
    // still match the record and show the old pixels.
    ForgetDecoded();
    if (WriteTileData(*FStream, m.Rec, Code, Data))
        m.Status |= tsRecChanged;
}

void TiledBitmap::SetBitmapModified(int32_t u) {
    // Only this level's bitmap changed; the levels above learn that their previews are out of date.
    TMemoryTile& m = Urovne[static_cast<size_t>(u)];
    // A tile with no bitmap in memory has nothing to code; only its record is marked.
    if (m.Status & tsBitmap)
        m.Status |= tsBitChanged;
    for (int32_t l = u; l >= 0; --l) {
        TMemoryTile& t = Urovne[static_cast<size_t>(l)];
        t.Status |= tsRecChanged;
        t.Rec.DataFmt |= 1;
    }
}

// Bits must hold a whole tile bitmap, FSizeOfBitmap bytes, since all of it is copied.
void TiledBitmap::StoreBitData(int32_t u, const uint8_t* Bits) {
    TMemoryTile& m = Urovne[static_cast<size_t>(u)];
    if (!(m.Status & tsBitmap))
        throw ETbmError("StoreBitData: notloaded");
    // Detached from the store first, so that the copy cannot change a bitmap kept under the old
    // data.
    std::vector<uint8_t>& own = OwnBitmap(m);
    std::memcpy(own.data(), Bits, own.size());
    SetBitmapModified(u);
}

// Looks into the parent's node and loads nothing. On the finest level a tile exists when it has
// data, on the levels between when it has children.
bool TiledBitmap::TileExists(int32_t u, TBPoint c) {
    if (u == 0)
        return Urovne[0].Rec.DataOfset > 0;
    const TMemoryTile& p = Urovne[static_cast<size_t>(u - 1)];
    if (!(p.Status & tsNode) || c.X >= FHDR.NRatio || c.Y >= FHDR.NRatio)
        throw ETbmError("TileExist:nemam nadrazenou kachlicku");
    const TTile& r = p.SubTilesPtr[static_cast<size_t>(TileIndex(c.X, c.Y, FHDR.NRatio))];
    return u == FHDR.H ? r.DataOfset > 0 : r.SubTilesOfset > 0;
}

bool TiledBitmap::LoadTileGlob(int32_t u, TLPoint P) {
    if (P.X < 0 || P.Y < 0 || P.X > FHDR.bmih.biWidth || P.Y > FHDR.bmih.biHeight || u < 0 || u > FHDR.H)
        return false;
    // Tiles already on the path are kept by LoadTile, so a point near the last one costs only the
    // levels that differ.
    LoadTile(0, {0, 0});
    const int32_t last = FHDR.NRatio - 1;
    for (int32_t l = 1; l <= u; ++l) {
        // A point on the raster's far edge belongs to the last child.
        const auto [x, y] = ChildOfParent(l, P);
        // With a width of 2048, tiles of 256 and a ratio of 8, the point X = 2048 gives child 8,
        // which is held to 7.
        LoadTile(l, {static_cast<uint8_t>(std::clamp<int64_t>(x, 0, last)),
                     static_cast<uint8_t>(std::clamp<int64_t>(y, 0, last))});
    }
    return true;
}

std::pair<int64_t, int64_t> TiledBitmap::ChildOfParent(int32_t u, TLPoint P) const {
    const TMemoryTile& p = Urovne[static_cast<size_t>(u - 1)];
    const int32_t k = LogTileSizeGlob(u);
    // The shift rounds down, so a point one pixel left of the parent gives -1 and not 0.
    // GlobToTile needs this to tell that it lies outside.
    return {(int64_t{P.X} - p.GlobCoord.X) >> k, (int64_t{P.Y} - p.GlobCoord.Y) >> k};
}

TLPoint TiledBitmap::TileToGlob(int32_t u, TBPoint c) const {
    if (u < 0 || u > FHDR.H || (u > 0 && !(Urovne[static_cast<size_t>(u - 1)].Status & tsLoaded)))
        throw ETbmError("Neexistuje uroven (02).");
    if (u == 0)
        return {0, 0};
    const TLPoint& o = Urovne[static_cast<size_t>(u - 1)].GlobCoord;
    const int64_t side = TileSizeGlob(u);
    // In a parent that begins at 2048, child 3 with a side of 256 begins at 2048 + 768 = 2816.
    return {static_cast<int32_t>(o.X + c.X * side), static_cast<int32_t>(o.Y + c.Y * side)};
}

TBPoint TiledBitmap::GlobToTile(int32_t u, TLPoint P) const {
    if (u < 0 || u > FHDR.H || (u > 0 && !(Urovne[static_cast<size_t>(u - 1)].Status & tsLoaded)))
        throw ETbmError("Neexistuje uroven (01).");
    if (u == 0)
        return {0, 0};
    const auto [x, y] = ChildOfParent(u, P);
    // LoadTileGlob holds such a point to the nearest child; here a point outside the loaded branch
    // is an error.
    if (x < 0 || y < 0 || x >= FHDR.NRatio || y >= FHDR.NRatio)
        throw ETbmError("GlobToTile: Glob.sour.mimo vetev");
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
}

void TiledBitmap::Verify(int32_t u) {
    // Only the root loads itself; each deeper tile was loaded by the caller before the call.
    if (u == 0)
        LoadTile(0, {0, 0});
    if (u >= FHDR.H)
        return;
    for (int32_t y = 0; y < FHDR.NRatio; ++y)
        for (int32_t x = 0; x < FHDR.NRatio; ++x) {
            // The node is read again each step: loading a child saves the one before into it.
            const TBPoint at = Urovne[static_cast<size_t>(u)].SubTilesPtr[TileIndex(x, y, FHDR.NRatio)].Coord;
            // A child whose record does not carry the coordinates of its own place is passed over
            // with its whole branch.
            if (at.X != x || at.Y != y)
                continue;
            LoadTile(u + 1, at);
            Verify(u + 1);
        }
}

// ---- the walk

void TiledBitmap::ComputeLimits(int32_t u) {
    TMemoryTile& m = Urovne[static_cast<size_t>(u)];
    const TLRect& pl = Urovne[static_cast<size_t>(u - 1)].LL;
    const int64_t side = TileSizeGlob(u);
    m.LL = {std::max<int32_t>(pl.X1, m.GlobCoord.X), std::max<int32_t>(pl.Y1, m.GlobCoord.Y),
            static_cast<int32_t>(std::min<int64_t>(pl.X2, m.GlobCoord.X + side)),
            static_cast<int32_t>(std::min<int64_t>(pl.Y2, m.GlobCoord.Y + side))};
}

void TiledBitmap::ComputeSubLimits(int32_t u) {
    TMemoryTile& m = Urovne[static_cast<size_t>(u)];
    if (u >= FHDR.H) {
        m.LB = {};
        return;
    }
    const int32_t k = LogTileSizeGlob(u + 1);
    const int32_t last = FHDR.NRatio - 1;
    auto child = [&](int64_t v, int32_t origin) {
        // Both ends are child numbers that belong to the range. With children of 256 pixels and an
        // origin of 0, limits from 300 to 1000 give children 1 to 3. The clamp keeps a limit on
        // the far edge inside the node.
        return static_cast<uint8_t>(std::clamp<int64_t>((v - origin) >> k, 0, last));
    };
    m.LB = {child(m.LL.X1, m.GlobCoord.X), child(m.LL.Y1, m.GlobCoord.Y), child(m.LL.X2, m.GlobCoord.X),
            child(m.LL.Y2, m.GlobCoord.Y)};
}

// On false the path is left as it was; on true the tile is loaded with its limits, ready for the
// level below.
bool TiledBitmap::TryChild(int32_t u, int32_t x, int32_t y) {
    const TBPoint c{static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    if (!TileExists(u, c))
        return false;
    LoadTile(u, c);
    ComputeLimits(u);
    ComputeSubLimits(u);
    return true;
}

// Goes to the next existing tile of level u inside the limits, along a row first and then up the
// rows. When the parent's range is used up, the parent itself moves on by the same rule; the walk
// ends when this reaches the root.
bool TiledBitmap::PosunSe(int32_t u) {
    if (u <= 0)
        return false;
    const TMemoryTile& p = Urovne[static_cast<size_t>(u - 1)];
    // Held as copies, because a move of the parent clears the coordinates kept at this level.
    int32_t x = Urovne[static_cast<size_t>(u)].Rec.Coord.X;
    int32_t y = Urovne[static_cast<size_t>(u)].Rec.Coord.Y;
    for (;;) {
        if (++x > p.LB.X2) {
            x = p.LB.X1;
            if (++y > p.LB.Y2) {
                if (!PosunSe(u - 1))
                    return false;
                // The reference p now shows the parent that was just loaded, so these are the
                // limits of the new range.
                x = p.LB.X1;
                y = p.LB.Y1;
            }
        }
        if (TryChild(u, x, y))
            return true;
    }
}

// Starts a walk: the box is brought into raster coordinates, clipped to the image, and followed
// down to the first tile of level u. False means that nothing was found there.
bool TiledBitmap::Podej(const TDRect& Box, const T2DTransf& Tr, int32_t u) {
    const TLRect r = DRectToLRectOut(TransformDRect(Tr, Box));
    TMemoryTile& root = Urovne[0];
    if (!(root.Status & tsLoaded))
        throw ETbmError("Podej:neni uroven 0");
    root.LL = {std::max(r.X1, 0), std::max(r.Y1, 0), std::min(r.X2, TbmWidth()), std::min(r.Y2, TbmHeight())};
    if (root.LL.X1 >= root.LL.X2 || root.LL.Y1 >= root.LL.Y2)
        return false;
    ComputeSubLimits(0);
    if (u == 0)
        return root.Rec.DataOfset > 0;
    for (int32_t l = 1; l <= u; ++l) {
        const TMemoryTile& p = Urovne[static_cast<size_t>(l - 1)];
        if (!TryChild(l, p.LB.X1, p.LB.Y1)) {
            // The first child is not there: the search goes on from it.
            LoadTile(l, {p.LB.X1, p.LB.Y1});
            if (!PosunSe(l))
                return false;
        }
    }
    return true;
}

bool TiledBitmap::Dalsi(int32_t u) {
    // A tile between the levels can exist for its children alone; those without data of their own
    // are passed over.
    while (PosunSe(u))
        if (Urovne[static_cast<size_t>(u)].Rec.DataOfset > 0)
            return true;
    return false;
}

// ---- pixels and palette

int32_t TiledBitmap::GetPixel(const TLPoint& P, TColor& Color) {
    Color = 0;
    const int32_t u = FHDR.H;
    // Tile rows are counted from the bottom, so the row given from the top is turned round first.
    const TLPoint g{P.X, FHDR.bmih.biHeight - P.Y};
    if (!FStream || !LoadTileGlob(u, g))
        return -1;
    TMemoryTile& m = Urovne[static_cast<size_t>(u)];
    const int32_t x = g.X - m.GlobCoord.X, y = g.Y - m.GlobCoord.Y, t = FHDR.TileWidth;
    if (m.Rec.DataOfset <= 0 || x < 0 || y < 0 || x >= t || y >= t || !LoadTileBitmap(u))
        return -1;
    const uint8_t* px = &(*m.BitData)[static_cast<size_t>((y * t + x) * fPixBytes)];
    int32_t result;
    if (fPixBytes == 3) {
        // The bytes lie blue, green, red, and red has to end up lowest.
        Color = static_cast<TColor>(px[2] | (px[1] << 8) | (px[0] << 16));
        result = static_cast<int32_t>(Color);
    } else {
        result = px[0];
        Color = QuadToColor(FHDR.Palette[px[0]]);
    }
    // A pixel of the background colour counts as no pixel: the result is -1 although Color is set.
    return SameRgb(Color, FHDR.BegColorH) ? -1 : result;
}

RGBQUAD TiledBitmap::GetPalItem(int32_t Index) const {
    return Index >= 0 && Index < 256 ? FHDR.Palette[static_cast<size_t>(Index)] : RGBQUAD{};
}

void TiledBitmap::SetPalItem(int32_t Index, RGBQUAD Color) {
    if (Index < 0 || Index > 255)
        return;
    FHDR.Palette[static_cast<size_t>(Index)] = Color;
    HDRModified = true;
}

void TiledBitmap::NastavPaletu(const std::array<RGBQUAD, 256>& Colors) {
    const uint32_t bits = FHDR.bmih.biBitCount;
    const uint32_t used = FHDR.bmih.biClrUsed ? +FHDR.bmih.biClrUsed : bits <= 8 ? 1u << bits : 0u;
    const size_t n = std::min<uint32_t>(used, 255) + 1;
    std::copy(Colors.begin(), Colors.begin() + static_cast<ptrdiff_t>(n), FHDR.Palette.begin());
}

void TiledBitmap::SetInvertuj(bool On) {
    if ((FHDR.Invertuj != 0) == On)
        return;
    FHDR.Invertuj = On ? 1 : 0;
    HDRModified = true;
    // The kept bitmaps were decoded with the other setting and would show the wrong side.
    ForgetDecoded();
}

// Sorts the palette into black (1), nearly white with all three parts at 224 or more (2) and the
// rest (0), and makes sure that both FMapBila and FMapCerna name an entry. The first white and the
// last black entry win.
void TiledBitmap::MapBlackWhite() {
    const int32_t bits = FHDR.bmih.biBitCount;
    if (bits > 8)
        return;
    FMapBilaCerna.fill(0);
    FMapCerna = FMapBila = -1;
    int32_t used =
        FHDR.bmih.biClrUsed ? static_cast<int32_t>(std::min<uint32_t>(+FHDR.bmih.biClrUsed, 256)) : 1 << bits;
    for (int32_t i = 0; i < used; ++i) {
        const RGBQUAD& q = FHDR.Palette[static_cast<size_t>(i)];
        if (q.Red == 0 && q.Green == 0 && q.Blue == 0) {
            FMapBilaCerna[static_cast<size_t>(i)] = 1;
            FMapCerna = i;
        } else if (q.Red >= 224 && q.Green >= 224 && q.Blue >= 224) {
            FMapBilaCerna[static_cast<size_t>(i)] = 2;
            if (FMapBila < 0)
                FMapBila = i;
        }
    }
    auto find = [&](TColor c, uint8_t cls, int32_t& index) {
        if (index >= 0)
            return;
        // With the palette as good as full no entry is added and the nearest existing colour is
        // taken.
        if (used >= 255) {
            std::array<TColor, 256> pal;
            for (size_t i = 0; i < 256; ++i)
                pal[i] = QuadToColor(FHDR.Palette[i]);
            index = NejblizsiBarva(pal, c, 256 - used);
            return;
        }
        // A 1-bit raster with neither white nor black among its 2 colours gets white as entry 2
        // and black as entry 3, and biClrUsed becomes 4.
        index = used++;
        FHDR.Palette[static_cast<size_t>(index)] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0};
        FMapBilaCerna[static_cast<size_t>(index)] = cls;
        FHDR.bmih.biClrUsed = static_cast<uint32_t>(used);
    };
    find(0xFFFFFF, 2, FMapBila);
    find(0, 1, FMapCerna);
}

void TiledBitmap::CalcBegrColor() {
    // The background is black for 1-bit rasters and white for the others. The index depends on
    // this colour, so it is worked out afterwards.
    FHDR.BegColorH = FHDR.bmih.biBitCount == 1 ? 0 : 0xFFFFFF;
    CalcBegrIndex();
}

void TiledBitmap::CalcBegrIndex() {
    if (fPixBytes != 1)
        return;
    // Stays 0 when no entry has the background colour; among equal entries the first one is taken.
    // LoadTileBitmap fills with this index and SaveTileBitmap tests against it.
    BegrIndex = 0;
    for (int32_t i = 0; i < 256; ++i)
        if (SameRgb(QuadToColor(FHDR.Palette[static_cast<size_t>(i)]), FHDR.BegColorH)) {
            BegrIndex = static_cast<uint8_t>(i);
            return;
        }
}

} // namespace tarvo
