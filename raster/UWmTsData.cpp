/*
 * Keeps tiles in a pair of files in which a fixed 8-byte slot of the index leads to a record of
 * varying length in the data file. Open creates or reads the pair, checks headers, level records
 * and file sizes against each other, and replaces a damaged pair. A tile key then goes through
 * TileColRowToTransf to a slot position, and LoadTileData or SaveTileData follows that slot to the
 * record. FHdrT and FTiMx hold the layout in memory; the setters change only that memory, and
 * creating a pair writes it out, so address, layer name and tile kind must be set before Open.
 */
#include "raster/UWmTsData.h"

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Numbers.h" // NowDT
#include "platform/AnsiCodec.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace tarvo {

namespace {

// 68 bytes, part of the file layout: with another record size StartDat no longer fits and Sound
// refuses the pairs already on disk.
constexpr int64_t MatrixSize = sizeof(TTileMatrixRec);
// The index of a cache never grows beyond this: limits that would need more are refused.
constexpr int64_t MaxIndexSize = int64_t(1) << 31;

// The limits are inclusive, hence the + 1: columns 10 to 13 and rows 5 to 6 give 4 * 2 = 8 slots.
// Widening comes before the subtraction, so extreme limits do not overflow 32 bits there.
int64_t SlotCount(const TTileMatrixRec& m) {
    return (int64_t(m.TileLim.Bottom) - m.TileLim.Top + 1) * (int64_t(m.TileLim.Right) - m.TileLim.Left + 1);
}

bool ReadAt(TEFileStream& s, int64_t at, void* buf, int32_t n) {
    s.SetPosition(at);
    return s.Read(buf, n) == n;
}

bool WriteAt(TEFileStream& s, int64_t at, const void* buf, int32_t n) {
    s.SetPosition(at);
    return s.Write(buf, n) == n;
}

} // namespace

int32_t WmTsDayNumber(double DateTime) {
    // floor and not a plain cast, so that times before day 0 also go to the earlier day: 2.75
    // gives 693596, -0.25 gives 693593.
    return static_cast<int32_t>(std::floor(DateTime)) + 693594;
}

TWmTsCash::TWmTsCash() : Today(WmTsDayNumber(NowDT())) {
    ClearHdr();
}

// Defined here because the header only declares TEFileStream, and destroying the unique_ptr
// members needs the complete type.
TWmTsCash::~TWmTsCash() = default;

void TWmTsCash::ClearHdr() {
    FFilename.clear();
    FHdrT = TWmTsFileHdr{};
    FHdrT.Mag = WmTsMag;
    FHdrT.Verze = 1;
    FHdrT.DateCreate = NowDT();
    // The index header is a copy of the data header apart from FileType, so the copy must follow
    // the common fields.
    FHdrI = FHdrT;
    FHdrI.FileType = 1;
    FHdrT.FileType = 2;
    FTiMx.clear();
}

std::string TWmTsCash::Get_Tile() const {
    return platform::AnsiCodec().ToUtf8(FHdrT.Get_Tile.Str());
}

void TWmTsCash::SetGet_Tile(const std::string& Value) {
    FHdrT.Get_Tile.Assign(platform::AnsiCodec().FromUtf8(Value));
}

std::string TWmTsCash::LayerName() const {
    return platform::AnsiCodec().ToUtf8(FHdrT.LayerName.Str());
}

void TWmTsCash::SetLayerName(const std::string& Value) {
    FHdrT.LayerName.Assign(platform::AnsiCodec().FromUtf8(Value));
}

// A changed count drops the old levels and leaves blank records; the same count keeps them. A
// negative count keeps no records.
void TWmTsCash::SetLvlCount(int32_t Value) {
    if (Value != FHdrT.LvlCount)
        FTiMx.clear();
    FHdrT.LvlCount = Value;
    FTiMx.resize(size_t(std::max(Value, 0)));
}

bool TWmTsCash::ReadHdr() {
    if (!FStI || !FStT)
        return false;
    // Both reads are done before the results are joined, so a short index file does not keep the
    // data header from being read.
    const bool i = ReadAt(*FStI, 0, &FHdrI, sizeof(FHdrI));
    const bool t = ReadAt(*FStT, 0, &FHdrT, sizeof(FHdrT));
    return i && t;
}

// Both streams must be open. The 362-byte header is padded with zeros to the full 4096-byte block,
// behind which the level records start.
void TWmTsCash::WriteHdr() {
    char block[WmTsHdrBlock] = {};
    std::memcpy(block, &FHdrI, sizeof(FHdrI));
    FStI->SetPosition(0);
    FStI->WriteBuffer(block, sizeof(block));
    std::memset(block, 0, sizeof(block));
    std::memcpy(block, &FHdrT, sizeof(FHdrT));
    FStT->SetPosition(0);
    FStT->WriteBuffer(block, sizeof(block));
}

void TWmTsCash::WriteMatrices() {
    FStI->SetPosition(FHdrI.StartMat);
    FStT->SetPosition(FHdrT.StartMat);
    // The first slot follows the last level record. With 3 levels that is 4096 + 3 * 68 = 4300; if
    // the first level has 8 tiles, the second starts at 4300 + 64 = 4364.
    int64_t slot = FHdrT.StartMat + MatrixSize * FHdrT.LvlCount;
    for (TTileMatrixRec& m : FTiMx) {
        m.LvlStart = slot;
        FStI->WriteBuffer(&m, sizeof(m));
        FStT->WriteBuffer(&m, sizeof(m));
        slot += 8 * SlotCount(m);
    }
}

void TWmTsCash::ReadMatrices() {
    if (FHdrT.LvlCount < 1 || Get_Tile().empty())
        return;
    // No more records than the data file holds.
    const int64_t room = (FStT->Size() - FHdrT.StartMat) / MatrixSize;
    // A damaged count cannot ask for more memory than the file's size justifies. When fewer
    // records fit than the header says, the sizes differ and Sound refuses the pair.
    FTiMx.assign(size_t(std::clamp<int64_t>(std::min<int64_t>(FHdrT.LvlCount, room), 0, FHdrT.LvlCount)), {});
    if (!FTiMx.empty())
        ReadAt(*FStT, FHdrT.StartMat, FTiMx.data(), static_cast<int32_t>(FTiMx.size() * MatrixSize));
}

bool TWmTsCash::Sound() const {
    if (FHdrT.Mag != WmTsMag || FHdrI.Mag != WmTsMag || FHdrT.Verze != 1 || FHdrT.FileType != 2 ||
        FHdrI.FileType != 1 || FHdrT.LvlCount < 1 || FHdrT.StartMat != WmTsHdrBlock ||
        FHdrI.StartMat != FHdrT.StartMat || FHdrT.StartDat != WmTsHdrBlock + MatrixSize * FHdrT.LvlCount ||
        FHdrI.LvlCount != FHdrT.LvlCount || Get_Tile().empty() || int64_t(FTiMx.size()) != FHdrT.LvlCount)
        return false;
    // The level starts are computed again as WriteMatrices lays them out, so a slot position
    // derived from an accepted record lies inside the index.
    int64_t slot = FHdrT.StartDat;
    for (const TTileMatrixRec& m : FTiMx) {
        if (m.TileLim.Right < m.TileLim.Left || m.TileLim.Bottom < m.TileLim.Top || m.LvlStart != slot)
            return false;
        slot += 8 * SlotCount(m);
    }
    return slot <= FStI->Size() && FStT->Size() >= FHdrT.StartDat;
}

namespace {

// The pair's files are named from a server's identifier: a link in their place is never followed and a
// new file never replaces another.
std::unique_ptr<TEFileStream> OpenCacheFile(const std::string& name, bool create) {
    const uint32_t mode = fmOpenReadWrite | fmShareExclusive;
    platform::TFileHandle h =
        platform::OpenFileByMode(name, create ? fmCreate : mode, 0666,
                                 platform::ofNoFollow | (create ? uint32_t(platform::ofCreateNew) : 0u));
    return std::make_unique<TEFileStream>(name, mode, std::move(h));
}

bool IsEntry(const std::string& name) {
    std::error_code ec;
    // The status is that of the link itself, so a link whose target is gone still counts as an
    // entry.
    return std::filesystem::exists(std::filesystem::symlink_status(name, ec));
}

// Whether the file begins with the signature of a cache file; a link raises the error of opening it.
bool IsCacheFile(const std::string& name) {
    const uint32_t mode = fmOpenRead | fmShareDenyNone;
    TEFileStream f(name, mode, platform::OpenFileByMode(name, mode, 0666, platform::ofNoFollow));
    uint32_t mag = 0;
    return f.Read(&mag, 4) == 4 && mag == WmTsMag;
}

// A damaged pair of the program's own (one of its files carries the signature) is kept aside for a
// look; files of the names that are not the program's are left alone, and the cache is not made.
void PutAside(const std::vector<std::string>& names) {
    bool own = false;
    std::string first;
    for (const std::string& n : names)
        if (IsEntry(n)) {
            own = own || IsCacheFile(n);
            first = first.empty() ? n : first;
        }
    if (first.empty())
        return;
    if (!own)
        throw platform::Exception("Soubor není vyrovnávací pamětí WMTS: " + first);
    // A failed rename is not reported here: the name stays taken, and creating the new file then
    // raises. An older ".vadny" file of the same name is replaced.
    std::error_code ec;
    for (const std::string& n : names)
        if (IsEntry(n))
            std::filesystem::rename(n, n + ".vadny", ec);
}

} // namespace

void TWmTsCash::CreatePair(const std::string& index, const std::string& data, const TTileMatrixRecs& levels) {
    int64_t slots = 0;
    for (const TTileMatrixRec& m : levels) {
        if (m.TileLim.Right < m.TileLim.Left || m.TileLim.Bottom < m.TileLim.Top)
            throw platform::Exception("Chybné meze dlaždic úrovně " + std::to_string(m.Lvl));
        slots += 8 * SlotCount(m);
        // Checked before any file is touched. At 8 bytes a slot, 268435456 slots in all still pass
        // and one more is refused.
        if (slots > MaxIndexSize)
            throw platform::Exception("Příliš mnoho dlaždic pro vyrovnávací paměť " + index);
    }
    // A data file left without its index is an old pair's half.
    PutAside({data});
    FStI = OpenCacheFile(index, true);
    FStT = OpenCacheFile(data, true);
    WriteHdr();
    FHdrT.StartMat = WmTsHdrBlock;
    FTiMx = levels;
    FHdrT.LvlCount = static_cast<int32_t>(levels.size());
    FHdrT.StartDat = WmTsHdrBlock + MatrixSize * FHdrT.LvlCount;
    // The index gets its full size at once, as ReadDsc and WriteDsc refuse positions beyond its
    // end and never extend it.
    FStI->SetSize(FHdrT.StartDat + slots);
    FHdrI = FHdrT;
    FHdrI.FileType = 1;
    WriteMatrices();
    // The second writing carries the positions and level count, which were not yet set when the
    // first one reserved the block.
    WriteHdr();
    // Open opens the pair again, so a new pair is read back in the same way as an existing one.
    Close();
}

void TWmTsCash::OpenPair(const std::string& index, const std::string& data) {
    FStI = OpenCacheFile(index, false);
    FStT = OpenCacheFile(data, false);
    FFilename = index;
}

void TWmTsCash::Close() {
    FStI.reset();
    FStT.reset();
}

void TWmTsCash::Open(const std::string& Jm, const TTileMatrixRecs* wTiMx) {
    const std::string index = Jm + ".wmtI";
    const std::string data = Jm + ".wmtT";
    // What the caller prepared for a new pair; an existing one replaces it by what it holds.
    const TWmTsFileHdr prepared = FHdrT;
    auto create = [&] {
        if (!wTiMx)
            throw platform::Exception("wTiMx=nil");
        // Reading a damaged pair has overwritten FHdrT by now, so the caller's address, layer and
        // tile kind are put back before they are written.
        FHdrT = prepared;
        CreatePair(index, data, *wTiMx);
    };
    if (!IsEntry(index)) {
        create();
    } else if (!IsEntry(data)) {
        PutAside({index}); // an index without its data
        create();
    }
    OpenPair(index, data);
    if (ReadHdr() && FHdrT.Mag == WmTsMag && !Get_Tile().empty())
        ReadMatrices();
    if (Sound())
        return;
    // A damaged pair is kept aside for a look, never used with the levels prepared for a new one.
    Close();
    // The streams hold the files exclusively, so they must be closed before PutAside opens the
    // files to look for the signature.
    PutAside({index, data});
    FTiMx.clear();
    create();
    OpenPair(index, data);
    if (ReadHdr())
        ReadMatrices();
}

int32_t TWmTsCash::TestTileColRow(const TWmtsTileKey& Key) const {
    // Z is the position in FTiMx, not the Lvl number of the record.
    if (Key.Z < 0 || Key.Z >= static_cast<int32_t>(FTiMx.size()) || Key.Z >= FHdrT.LvlCount)
        return -1;
    const TTileLim& l = FTiMx[size_t(Key.Z)].TileLim;
    if (Key.Row < l.Top || Key.Row > l.Bottom || Key.Col < l.Left || Key.Col > l.Right)
        return -2;
    return 0;
}

int32_t TWmTsCash::TileColRowToTransf(const TWmtsTileKey& Key, int64_t& SlotPos) const {
    SlotPos = -1;
    const int32_t r = TestTileColRow(Key);
    if (r == 0) {
        const TTileMatrixRec& m = FTiMx[size_t(Key.Z)];
        const int64_t columns = int64_t(m.TileLim.Right) - m.TileLim.Left + 1;
        // Slots run row by row. With LvlStart 4164, columns 10 to 13 and Top 5, the tile at column
        // 12, row 6 has slot 4164 + 8 * (4 * 1 + 2) = 4212.
        SlotPos = m.LvlStart + 8 * (columns * (int64_t(Key.Row) - m.TileLim.Top) + (int64_t(Key.Col) - m.TileLim.Left));
    }
    return r;
}

int32_t TWmTsCash::DpToTileColRow(const TDPoint& P, int32_t Z, int64_t& SlotPos, int32_t& Row,
                                  int32_t& Col) const {
    if (Z < 0 || Z >= static_cast<int32_t>(FTiMx.size()))
        return -1;
    const TTileMatrixRec& m = FTiMx[size_t(Z)];
    if (P.X < m.LT.X || P.Y > m.LT.Y)
        return -2;
    const double w = m.TD.TileWidth * m.sca, h = m.TD.TileHeight * m.sca;
    // With 256-pixel tiles at 2 units a pixel, a tile spans 512 units: 1300 units right of the
    // corner is column 2, 600 below it is row 1. A level without a tile size gives 0 instead of a
    // division by zero.
    const double col = w > 0 ? (P.X - m.LT.X) / w : 0, row = h > 0 ? (m.LT.Y - P.Y) / h : 0;
    // Beyond any whole number a level can have: outside its limits.
    Col = col < 2e9 ? static_cast<int32_t>(col) : INT32_MAX;
    Row = row < 2e9 ? static_cast<int32_t>(row) : INT32_MAX;
    return TileColRowToTransf({Z, Col, Row}, SlotPos);
}

bool TWmTsCash::ReadDsc(int64_t& Offset, int64_t SlotPos) {
    // The lower bound keeps the header and level records from being taken for slots; it also
    // refuses the -1 of a tile outside the limits.
    if (!FStI || SlotPos < FHdrI.StartDat || SlotPos + 8 > FStI->Size())
        return false;
    return ReadAt(*FStI, SlotPos, &Offset, 8);
}

bool TWmTsCash::WriteDsc(int64_t Offset, int64_t SlotPos) {
    if (!FStI || SlotPos < FHdrI.StartDat || SlotPos + 8 > FStI->Size())
        return false;
    return WriteAt(*FStI, SlotPos, &Offset, 8);
}

bool TWmTsCash::LoadTileData(TWmtsDataRecHdr& Hdr, std::string& Stream, int64_t SlotPos) {
    int64_t at = 0;
    if (!ReadDsc(at, SlotPos) || at <= 0)
        return false;
    const int64_t size = FStT->Size();
    if (at < FHdrT.StartDat || at + int64_t(sizeof(Hdr)) > size || !ReadAt(*FStT, at, &Hdr, sizeof(Hdr)))
        return false;
    // The length is checked before Stream is resized, so a damaged record cannot ask for more than
    // the file holds.
    if (Hdr.Len < 0 || at + int64_t(sizeof(Hdr)) + Hdr.Len > size)
        return false;
    Stream.resize(size_t(Hdr.Len));
    // Reads on from where ReadAt left the stream, directly behind the record header.
    return Hdr.Len == 0 || FStT->Read(Stream.data(), Hdr.Len) == Hdr.Len;
}

bool TWmTsCash::SaveTileData(const TWmtsTileKey& Key, const std::string& Stream, int64_t SlotPos) {
    if (Stream.empty() || Stream.size() > size_t(INT32_MAX) - sizeof(TWmtsDataRecHdr))
        return false;
    int64_t at = 0;
    if (!ReadDsc(at, SlotPos))
        return false;
    TWmtsDataRecHdr hdr;
    const int32_t len = static_cast<int32_t>(Stream.size());
    const int64_t size = FStT->Size();
    // A record is reused only when its length is the same, since a different length would run into
    // the next record or leave a gap.
    const bool inPlace = at >= FHdrT.StartDat && at + int64_t(sizeof(hdr)) + len <= size &&
                         ReadAt(*FStT, at, &hdr, sizeof(hdr)) && hdr.Len == len;
    if (!inPlace) {
        // Appended at the end: with a size of 5000 and 300 bytes of tile, the record starts at
        // 5000 and the file grows to 5320. The old record stays in the file with no slot leading
        // to it.
        at = size;
        FStT->SetSize(size + int64_t(sizeof(hdr)) + len);
    }
    hdr.Len = len;
    hdr.Date = Today;
    hdr.Key = Key;
    if (!WriteAt(*FStT, at, &hdr, sizeof(hdr)) || FStT->Write(Stream.data(), len) != len)
        return false;
    // The slot is written last, so a failed write of an appended record leaves it pointing to the
    // former one.
    return WriteDsc(at, SlotPos);
}

} // namespace tarvo
