// The mosaic of a WMTS layer's drawing: tiles from the cache, decoded and put together, and the tiles the
// cache lacks asked of the server.
#include "raster/UWmTsFile.h"

#include "foundation/DSysUtil_Numbers.h" // NowDT
#include "platform/Format.h"
#include "raster/JpegMemA.h"
#include "raster/JpegMemA_Glue.h"
#include "raster/RasPngA.h"
#include "raster/RastrObjA.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

// The age is counted against FDateOpen, which is set when the TWmTsFile is made and not at each
// drawing. A tile 179 days old is only drawn, while one of 180 is drawn and asked for again.
constexpr int32_t ReuseDays = 180;
// The first request counts too, because Fetch raises the count before it sends: a failing tile is
// repeated twice at most.
constexpr int32_t Tries = 3;
// The number of leading bytes that are searched for an XML head, and also the most of such an
// answer that is shown as the status.
constexpr size_t ExceptionStart = 127;
// The largest mosaic put together: a range beyond it (a server's limits over a view far outside
// them) draws nothing rather than asking for gigabytes.
constexpr int64_t MaxMosaicSide = 32768;
// Both limits hold together. With tiles of 256 pixels a range of 128 columns reaches the side
// limit of 32768 exactly, and then 8 rows (2048 pixels) are the most the area allows.
constexpr int64_t MaxMosaicPixels = int64_t(64) << 20;

// TileNone has two uses: in TileAnswered it is an answer without bytes, and from
// DecodeJpegIntoCell it means that the tile must go through DecodeWmtsTile.
enum : int32_t { TileNone = 0, TileException = 1, TileOk = 2, TileEmpty = 3, TileBad = 4 };

// The status line of a tile's result; Ok: what it says of a tile that decoded.
const char* ResultText(int32_t result, const char* Ok) {
    switch (result) {
    case TileOk:
        return Ok;
    case TileEmpty:
        return "Prazdna data";
    case TileBad:
        return "Vadny JPEG";
    default:
        return "????";
    }
}

// The PNG's rows as grey or blue, green, red bytes.
bool PngToTile(const TPngImage& png, TWmtsTile& tile) {
    // Colour rows are copied unchanged, so they must already hold blue, green, red triplets.
    // Palette indices and grey samples are unpacked pixel by pixel.
    const int32_t w = static_cast<int32_t>(png.Width), h = static_cast<int32_t>(png.Height);
    const bool colour = png.ColorType == 2 || png.ColorType == 6;
    const bool palette = png.ColorType == 3;
    tile.Width = w;
    tile.Height = h;
    tile.Components = colour || palette ? 3 : 1;
    const size_t need = size_t(w) * size_t(tile.Components);
    // Colour rows are copied whole, so their length is checked once here. The other kinds are
    // checked at each pixel below.
    if (colour && png.RowBytes < need)
        return false;
    tile.Rows.assign(need * size_t(h), 0);
    // A depth outside 1 to 8 is read as 8, which also keeps the divisor (1 << depth) - 1 above
    // zero.
    const int32_t depth = png.BitDepth >= 1 && png.BitDepth <= 8 ? png.BitDepth : 8;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* src = png.Rows.data() + size_t(y) * png.RowBytes;
        uint8_t* dst = tile.Rows.data() + size_t(y) * need;
        if (colour) {
            std::memcpy(dst, src, need);
            continue;
        }
        for (int32_t x = 0; x < w; ++x) {
            const size_t bit = size_t(x) * size_t(depth);
            if (bit / 8 >= png.RowBytes)
                return false;
            // Samples are packed from the high bit down. With depth 2 and x = 5 the bit offset is
            // 10, so byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3.
            const int32_t v = (src[bit / 8] >> (8 - depth - int32_t(bit % 8))) & ((1 << depth) - 1);
            if (!palette) {
                // The sample is stretched to the full range: with depth 2 the value 2 gives 2 *
                // 255 / 3 = 170, and the highest value gives 255 at every depth.
                dst[x] = static_cast<uint8_t>(v * 255 / ((1 << depth) - 1));
            } else if (size_t(v) < png.Palette.size()) {
                // The palette entry is written back to front to get the blue, green, red order. An
                // index beyond the palette leaves the pixel black, as Rows was filled with zeros.
                const std::array<uint8_t, 3>& c = png.Palette[size_t(v)];
                dst[3 * x] = c[2];
                dst[3 * x + 1] = c[1];
                dst[3 * x + 2] = c[0];
            }
        }
    }
    return true;
}

// A colour JPEG of the cell's size decoded as DecodeWmtsTile decodes it, but straight into the cell at
// column X, row Y of the mosaic: TileOk, TileBad for data that fail (the cell then partly written), or
// TileNone for a tile of another kind, which DecodeWmtsTile takes.
int32_t DecodeJpegIntoCell(const std::string& Stream, TRasObjM& Mosaic, int32_t X, int32_t Y, int32_t W, int32_t H) {
    // DecodeWmtsTile then sees the empty stream itself and reports it as TileEmpty.
    if (Stream.empty())
        return TileNone;
    try {
        TJpegDecompressor d(reinterpret_cast<const uint8_t*>(Stream.data()), Stream.size());
        d.ReadHeader();
        jpeg_decompress_struct& c = d.Info();
        // The size must match exactly, because the rows are written with no clipping: a wider tile
        // would run into the neighbouring cell. Grey JPEGs are left to CopyTile, which spreads
        // them over three bytes.
        if ((c.jpeg_color_space != JCS_YCbCr && c.jpeg_color_space != JCS_RGB) || c.image_width != uint32_t(W) ||
            c.image_height != uint32_t(H))
            return TileNone;
        // The output colours are set between the header and the start: reading the header sets
        // libjpeg's defaults, and starting fixes the output format.
        c.out_color_space = JCS_EXT_BGR;
        d.Start();
        // Nothing of the mosaic has been written yet, so the tile can still be handed to the other
        // decoder.
        if (c.output_components != 3 || c.output_width != uint32_t(W) || c.output_height != uint32_t(H))
            return TileNone;
        for (int32_t y = 0; y < H; ++y)
            d.ReadLine(Mosaic.GetScanLine(Y + y) + size_t(X) * 3);
        d.Finish();
        return TileOk;
    } catch (const std::exception&) {
        // An error may come after some rows were written. PutTogether then whitens the whole cell
        // and doesn't decode the stream a second time.
        return TileBad;
    }
}

} // namespace

// Every kind but rext_PNG is decoded as JPEG. Tile may be partly changed when the result is not
// TileOk, so its contents count only with that result.
int32_t DecodeWmtsTile(TRasTyp Kind, const std::string& Stream, TWmtsTile& Tile) {
    if (Stream.empty())
        return TileEmpty;
    try {
        if (Kind == rext_PNG) {
            TPngImage png;
            png.LoadFromBytes(std::vector<uint8_t>(Stream.begin(), Stream.end()));
            return PngToTile(png, Tile) ? TileOk : TileBad;
        }
        TMemJpeg jpeg;
        jpeg.SetDecodeData(Stream.data(), Stream.size());
        jpeg.DecodeMem();
        Tile.Width = static_cast<int32_t>(jpeg.Width);
        Tile.Height = static_cast<int32_t>(jpeg.Height);
        Tile.Components = jpeg.Components;
        if (Tile.Components != 1 && Tile.Components != 3)
            return TileBad;
        // CopyTile reads the rows without checking their length, so a decoder result shorter than
        // its stated size must be turned away here.
        if (jpeg.scanlines.size() < size_t(Tile.Width) * size_t(Tile.Height) * size_t(Tile.Components))
            return TileBad;
        Tile.Rows = std::move(jpeg.scanlines);
        return TileOk;
    } catch (const std::exception&) {
        return TileBad;
    }
}

// --- the mosaic raster ---

TWmTsBitmap::TWmTsBitmap(IRasterOwner* AOwn) : TGeoBitmap(AOwn) {
    // PutTogether and CopyTile dereference ImpTif without a test, so it exists from the start.
    ImpTif = std::make_unique<TRasObjW>();
}

bool TWmTsBitmap::NewMosaic(int32_t W, int32_t H, uint16_t XDpi, uint16_t YDpi) {
    auto* r = dynamic_cast<TRasObjW*>(ImpTif.get());
    if (!r) {
        ImpTif = std::make_unique<TRasObjW>();
        r = static_cast<TRasObjW*>(ImpTif.get());
    }
    // The last drawing's memory serves again unless it is more than twice as large: the pans of a view
    // keep the mosaic's size, and its pixels are all written anew.
    std::vector<uint8_t> memory = std::move(r->RawBits());
    // The old buffer is taken out before NewImage, and its size is judged afterwards, because
    // ScanLineSize must be that of the new image. If the new image needs 10 MB, a buffer of up to
    // 20 MB is kept.
    r->NewImage(W, H, ifTrueColor, nullptr, XDpi, YDpi);
    if (memory.capacity() / 2 > size_t(H) * size_t(r->ScanLineSize()))
        memory = {};
    if (!r->ReuseFBits(std::move(memory)))
        return false;
    // The bytes that pad the rows are white as the tiles' cells are.
    const size_t used = size_t(W) * 3, line = size_t(r->ScanLineSize());
    // When the rows have no padding, used equals line and the loop ends at once.
    for (int32_t y = 0; y < H && used < line; ++y)
        std::memset(r->GetScanLine(y) + used, 255, line - used);
    FRasTyp = rext_None;
    CopyReaderHeader();
    return true;
}

// With White set and a black index of 255 the entry stays as it was, because it is then the black
// one itself.
void TWmTsBitmap::SetColor255(std::array<RGBQUAD, 256>& Colors, bool White) {
    if (!White)
        Colors[255] = RGBQUAD{0, 0, 0, 0};
    else if (FMapCerna < 255)
        Colors[255] = RGBQUAD{255, 255, 255, 0};
}

// --- the file object ---

TWmTsFile::TWmTsFile(TWmTsData& AOwn, IRasterOwner* ARasOwn, const std::string& AUrl)
    : FDateOpen(WmTsDayNumber(NowDT())), FData(AOwn), FHTTP(AUrl),
      FRasM(std::make_unique<TWmTsBitmap>(ARasOwn)) {}

// The callbacks given to the HTTP queue hold this object's pointer, so all transfers are cancelled
// before it goes.
TWmTsFile::~TWmTsFile() {
    CancelTiles();
}

std::string TWmTsFile::Filename() const {
    return FData.Cash.HdrI().Mag == WmTsMag ? FData.Cash.FileName() : std::string();
}

void TWmTsFile::Status(const std::string& Text) const {
    if (FData.FOwn)
        FData.FOwn->TmpStatus(Text);
}

// The callback keeps the key and not the entry: the entry may be erased before the answer comes,
// so TileAnswered looks it up again. Id is replaced at each try, so that a cancel reaches the
// transfer now running.
void TWmTsFile::Fetch(const TWmtsTileKey& Key, TPendingTile& Tile) {
    ++Tile.Tries;
    Tile.Id = FHTTP.GetDataAsync(
        FData.GetTileStr(Key),
        [this, Key](std::string& s, const platform::THttpAnswer& a) { TileAnswered(Key, s, a); });
}

// Wanted must be the asker's whole list, since what is not in it is given up. If view A waits for
// tiles 5 and 6 and view B for 6 and 7, tile 6 has one transfer and two askers. When A then wants
// only 6 and 7, tile 5 is cancelled, 6 goes on and 7 gains A without a second request.
void TWmTsFile::AskTiles(const std::vector<std::pair<TWmtsTileKey, int64_t>>& Wanted, const void* Asker) {
    // A tile listed twice is kept once, with the slot it was first given.
    std::map<TTileId, int64_t> wanted;
    for (const auto& [key, slot] : Wanted)
        wanted.emplace(TTileId{key.Z, key.Col, key.Row}, slot);
    // What the asker no longer needs.
    for (auto it = FPending.begin(); it != FPending.end();) {
        std::vector<const void*>& askers = it->second.Askers;
        if (!wanted.count(it->first))
            std::erase(askers, Asker);
        if (!askers.empty()) {
            ++it;
            continue;
        }
        // The transfer is stopped while its Id can still be read from the entry.
        platform::HttpQueue().Cancel(it->second.Id);
        it = FPending.erase(it);
    }
    for (const auto& [id, slot] : wanted) {
        // An entry that exists keeps its running transfer and its count of tries; only the asker
        // is added.
        const auto [it, added] = FPending.try_emplace(id);
        TPendingTile& tile = it->second;
        if (std::find(tile.Askers.begin(), tile.Askers.end(), Asker) == tile.Askers.end())
            tile.Askers.push_back(Asker);
        if (!added)
            continue;
        tile.Slot = slot;
        Fetch({std::get<0>(id), std::get<1>(id), std::get<2>(id)}, tile);
    }
}

// With an asker, a tile is stopped once that was its last one. With null the askers are not looked
// at and every pending tile goes.
void TWmTsFile::CancelTiles(const void* Asker) {
    for (auto it = FPending.begin(); it != FPending.end();) {
        if (Asker)
            std::erase(it->second.Askers, Asker);
        if (Asker && !it->second.Askers.empty()) {
            ++it;
            continue;
        }
        platform::HttpQueue().Cancel(it->second.Id);
        it = FPending.erase(it);
    }
}

void TWmTsFile::TileAnswered(const TWmtsTileKey& Key, std::string& Stream,
                             const platform::THttpAnswer& Answer) {
    // An answer whose entry is gone is dropped: it is neither stored nor shown.
    const auto it = FPending.find({Key.Z, Key.Col, Key.Row});
    if (it == FPending.end())
        return;
    int32_t result = TileNone;
    std::string text;
    // A server can report an error as an XML text in place of the image, so this is tested before
    // the bytes go to a decoder.
    if (!Stream.empty() && Stream.substr(0, ExceptionStart).find("<?xml") != std::string::npos) {
        result = TileException;
        text = Stream.substr(0, ExceptionStart);
    } else if (!Stream.empty()) {
        // The tile is decoded only to prove that the bytes are an image. The pixels are thrown
        // away and the stream itself is stored, so the cache gets only data that decoded once.
        TWmtsTile tile;
        result = DecodeWmtsTile(FData.ActRasTyp, Stream, tile);
    }
    if (result == TileException)
        Status(text);
    else if (result == TileNone && Answer.NoAnswer())
        Status(NoAnswerText(Answer, FHTTP.Host()));
    else
        Status(ResultText(result, "OK web"));
    if (result == TileOk) {
        FData.Cash.Today = FDateOpen;
        FData.Cash.SaveTileData(Key, Stream, it->second.Slot);
        // The entry goes before AnswerArrived is called, so a redraw started from there finds the
        // tile no longer pending and may change FPending freely.
        FPending.erase(it);
        if (FData.FOwn)
            FData.FOwn->AnswerArrived();
        return;
    }
    // Empty, undecodable and XML answers all use up a try. After the third the entry is erased,
    // and a later drawing that wants the tile starts again from none.
    if (it->second.Tries < Tries)
        Fetch(Key, it->second);
    else
        FPending.erase(it);
}

void TWmTsFile::CopyTile(const TWmtsTile& Tile, int32_t CellCol, int32_t CellRow, int32_t TileWidth,
                         int32_t TileHeight) {
    TRasObjM& m = *FRasM->ImpTif;
    // A tile of another size is clipped to its cell, and the part of the cell it leaves is white; a grey
    // one is spread over the three colours.
    const int32_t w = std::clamp(Tile.Width, 0, TileWidth), h = std::clamp(Tile.Height, 0, TileHeight);
    // The step between source rows is the tile's own width, so a tile wider than its cell is still
    // read from the right places.
    const size_t line = size_t(std::max(Tile.Width, 0)) * size_t(Tile.Components), cell = size_t(TileWidth) * 3;
    for (int32_t j = 0; j < TileHeight; ++j) {
        uint8_t* dst = m.GetScanLine(CellRow * TileHeight + j);
        if (!dst)
            return;
        dst += size_t(CellCol) * cell;
        size_t done = 0;
        // In a cell of 256 x 256 a tile of 200 x 100 fills 600 bytes of rows 0 to 99, the other
        // 168 are white, and so are rows 100 to 255. An empty tile has h = 0 and whitens the cell.
        if (j < h) {
            const uint8_t* src = Tile.Rows.data() + size_t(j) * line;
            done = size_t(w) * 3;
            if (Tile.Components == 3) {
                std::memcpy(dst, src, done);
            } else {
                for (int32_t x = 0; x < w; ++x)
                    std::memset(dst + 3 * x, src[x], 3);
            }
        }
        std::memset(dst + done, 255, cell - done);
    }
}

bool TWmTsFile::LoadTiles(const TWmtsDrawParam& Par, const void* Asker) {
    if (PutTogether(Par, Asker))
        return true;
    // A drawing without a mosaic needs none of the tiles its view asked for before.
    CancelTiles(Asker);
    return false;
}

bool TWmTsFile::PutTogether(const TWmtsDrawParam& Par, const void* Asker) {
    // The counts are cleared before any return, so a refused drawing leaves zeros and not the
    // numbers of the one before.
    Disk = Web = Err = 0;
    const TTileMatrixRecs& levels = FData.Cash.TiMx();
    if (Par.Z < 0 || Par.Z >= static_cast<int32_t>(levels.size()))
        return false;
    const TTileMatrixRec& lvl = levels[size_t(Par.Z)];
    const TTileLim& r = Par.rCR;
    // Both ends belong to the range, so columns 3 to 5 are 3 columns. The sums are done in 64 bits
    // because the limits may lie far apart.
    const int64_t cols = int64_t(r.Right) - r.Left + 1, rows = int64_t(r.Bottom) - r.Top + 1;
    const int64_t tw = lvl.TD.TileWidth, th = lvl.TD.TileHeight;
    // The sides are tested before the area, so the last product multiplies two numbers of at most
    // 32768.
    if (cols <= 0 || rows <= 0 || tw <= 0 || th <= 0 || cols * tw > MaxMosaicSide ||
        rows * th > MaxMosaicSide || cols * tw * rows * th > MaxMosaicPixels)
        return false;
    TWmTsBitmap& ras = *FRasM;
    if (!ras.NewMosaic(int32_t(cols * tw), int32_t(rows * th), 400, 400))
        return false;
    TDPoint lt, br, lt2, br2;
    if (FData.TileColRowToLeftTop({Par.Z, r.Left, r.Top}, lt, br) != 0 ||
        FData.TileColRowToLeftTop({Par.Z, r.Right, r.Bottom}, lt2, br2) != 0)
        return false;
    // The outer edges are matched and not pixel centres: the far point is the full width and
    // height, one past the last pixel, and goes with the bottom right corner of the last tile.
    const TDPoint pix0{0, 0}, pix1{double(cols * tw), double(rows * th)};
    ras.SetOrigTr(TransfFromTwoPts(pix0, pix1, JtskToEpsg5514(lt), JtskToEpsg5514(br2)),
                  {tr_podob, trs_inter});

    const std::string layer = FData.Cash.LayerName();
    const int32_t total = int32_t(cols * rows);
    // Declared outside the loops so that their memory can serve from tile to tile.
    std::string stream;
    TWmtsTile tile;
    std::vector<std::pair<TWmtsTileKey, int64_t>> wanted;
    int32_t n = 0;
    for (int32_t row = r.Top; row <= r.Bottom; ++row) {
        for (int32_t col = r.Left; col <= r.Right; ++col) {
            ++n;
            Status(platform::Format("%s Lvl=%d Col=%d Row=%d  %d/%d", {layer, Par.Z, col, row, n, total}));
            const TWmtsTileKey key{Par.Z, col, row};
            int64_t slot = -1;
            // A position the cache refuses has no slot to be stored in, so it stays white, counts
            // as an error and is not asked for.
            if (FData.Cash.TileColRowToTransf(key, slot) != 0) {
                Status("????");
                CopyTile({}, col - r.Left, row - r.Top, int32_t(tw), int32_t(th));
                ++Err;
                continue;
            }
            // A tile the cache holds is drawn, and one 180 days old is asked for anew meanwhile.
            TWmtsDataRecHdr hdr;
            const bool held = FData.Cash.LoadTileData(hdr, stream, slot);
            if (!held || FDateOpen - hdr.Date >= ReuseDays)
                wanted.push_back({key, slot});
            // A missing tile is not an error: its cell is white until the answer brings a redraw.
            if (!held) {
                CopyTile({}, col - r.Left, row - r.Top, int32_t(tw), int32_t(th));
                continue;
            }
            // A cached JPEG of the cell's size goes straight into its cell.
            int32_t result = FData.ActRasTyp == rext_JPG
                                 ? DecodeJpegIntoCell(stream, *ras.ImpTif, int32_t((col - r.Left) * tw),
                                                      int32_t((row - r.Top) * th), int32_t(tw), int32_t(th))
                                 : TileNone;
            const bool placed = result == TileOk;
            // Only TileNone goes on to the general decoder. After TileBad the tile is not placed,
            // so CopyTile gets an empty one and clears what was half written.
            if (result == TileNone)
                result = DecodeWmtsTile(FData.ActRasTyp, stream, tile);
            if (!placed)
                CopyTile(result == TileOk ? tile : TWmtsTile{}, col - r.Left, row - r.Top, int32_t(tw),
                         int32_t(th));
            Status(ResultText(result, "OK local"));
            ++(result == TileOk ? Disk : Err);
        }
    }
    // Asked once, after the loop, because AskTiles gives up whatever its list lacks. An empty list
    // matters as well: it ends the requests of the view's former range.
    AskTiles(wanted, Asker);
    // Old tiles are in both counts, and so are those already on their way. Of 12 tiles with 7
    // fresh, 3 old and 2 missing, Disk is 10 and Web 5.
    Web = static_cast<int32_t>(wanted.size());
    Status(platform::Format("%s Lvl=%d Celkem=%d Disk=%d  Web=%d Err=%d",
                            {layer, Par.Z, total, Disk, Web, Err}));
    return true;
}

void TWmTsFile::DejRastr(TDibBitmap& Bitmap, const TDibBits* Bits, const TWmtsDrawParam& Par,
                         const T2DTransf& WorldToView, TColor BegColor, const void* Asker) {
    if (LoadTiles(Par, Asker))
        FRasM->DejRastr(Bitmap, Bits, BegColor, WorldToView, 0);
}

} // namespace tarvo
