// A foreign raster converted into a tiled raster file: the reader's lines taken one strip of a tile's
// height at a time, cut into the finest tiles, and the coarser levels built from them afterwards.
#include "raster/RasTile_Bitmap.h"

#include "foundation/DSysUtil_Palette.h"
#include "foundation/DMemRec_Variants.h"
#include "foundation/DPomUtil.h"
#include "foundation/SIGLIB_Transf.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "raster/JpegMemA.h"
#include "raster/RasBmpA.h"
#include "raster/RasGifA.h"
#include "raster/RasIRASA.h"
#include "raster/RasJpgA.h"
#include "raster/RasPcxA.h"
#include "raster/RasPngA.h"
#include "raster/RasRasA.h"
#include "raster/RasTiffa.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

namespace tarvo {

// Gives a fresh, unopened reader owned by the caller, or null for a kind that has none, rext_TBM
// included. Both OpenForeign and DoWmsRas turn the null into ETbmError before they create an
// output file.
std::unique_ptr<TRasObjM> ForeignReaderOf(TRasTyp Typ) {
    switch (Typ) {
    case rext_PNG:
        return std::make_unique<TImportPng>();
    case rext_JPG:
        return std::make_unique<TImportJpeg>();
    case rext_TIF:
        return std::make_unique<TTifObj>();
    case rext_GIF:
        return std::make_unique<TImportGif>();
    case rext_BMP:
        return std::make_unique<TImportBmp>();
    case rext_PCX:
        return std::make_unique<TImportPcx>();
    case rext_RAS:
        return std::make_unique<TImportRas>();
    case rext_COT:
        return std::make_unique<TImportCot>();
    case rext_RLE:
        return std::make_unique<TImportRLE>();
    case rext_CIT:
        return std::make_unique<TImportCIT>();
    default:
        return nullptr;
    }
}

// Opens the source with its reader first and creates the output only then, so an exception from
// OpenRas leaves the target untouched. ImportRaster does the conversion; afterwards the finished
// file is opened again under its final name, and this object goes on with it as an ordinary tiled
// raster.
void TiledBitmap::OpenForeign(const std::string& InName, const std::string& OutName, TRasTyp Typ) {
    std::unique_ptr<TRasObjM> reader = ForeignReaderOf(Typ);
    if (!reader)
        throw ETbmError("OpenFile:soubor neznameho typu");
    // When no file matches without regard to case, the given name is kept and the opening below
    // deals with it.
    const std::string in = [&] {
        const std::string found = platform::FindFileNoCase(InName);
        return found.empty() ? InName : found;
    }();
    std::error_code ec;
    // On an error file_size returns the largest unsigned value, which would become -1 here; hence
    // the reset to 0.
    InputSize = static_cast<int64_t>(std::filesystem::file_size(in, ec));
    if (ec)
        InputSize = 0;
    // Without OutName the target is named after the source as it was found on disk, not as the
    // caller spelled it.
    const std::string out =
        platform::SideFileName(OutName.empty() ? in : platform::ExpandFileName(TrimA(OutName)), ".TBM");
    reader->OpenRas(in);
    // The image goes into a unique file beside the target, which takes the target's place only once the
    // whole image is in: a conversion that fails leaves the target and its key file as they were.
    platform::WriteFileAtomicByName(out, [&](const std::string& unique) {
        try {
            CreateEmptyTbm(unique);
            // ImportRaster takes its input from ImpTif and frees it at the end, so the ownership
            // moves there and reader is empty from here on.
            ImpTif = std::move(reader);
            ImportRaster();
        } catch (...) {
            // The unique file goes with the failure; what closing it writes does not matter.
            try {
                UklidEx();
            } catch (const std::exception&) {
            }
            throw;
        }
        // The file has to be closed before the lambda returns, because the rename to the target
        // name follows it.
        UklidEx();
    });
    // A key stored for the former file of that name does not belong to the new one.
    std::filesystem::remove(platform::SideFileName(out, ".TMWX"), ec);
    // ImportRaster chose the compression from the depth of the source. It is carried over the
    // reopening so that tiles written later use the same one.
    const uint8_t compress = WriteCompress;
    LoadFromFile(out, platform::fmOpenReadWrite | platform::fmShareExclusive);
    FReadOnly = false;
    WriteCompress = compress;
    FSizeFile = FileSize();
}

// An empty raster until the import describes the image.
void TiledBitmap::CreateEmptyTbm(const std::string& FileName) {
    // Only the tile ratio is taken from this object; the 8-bit depth is a placeholder which
    // ImportRaster replaces with the real description. The call also gives ImportRaster the open
    // stream it insists on.
    TTbmFileHdr empty = NewTbmHeader();
    empty.Hdr.NRatio = FHDR.NRatio;
    empty.Hdr.bmih.biBitCount = 8;
    CreateTbm(FileName, empty);
}

// The former raster is closed before the kind is checked, so a kind other than PNG, GIF or JPEG
// throws with no raster open. Unlike OpenForeign, this writes straight to ExtFileName and leaves
// that file open. The unnamed BlackWhiteMap argument has no effect here.
void TiledBitmap::DoWmsRas(TRasTyp Kind, platform::TStream& Stream, const T2DTransf& Key, bool, bool KeepPng) {
    if (FStream)
        UklidEx();
    ImpTif.reset();
    std::unique_ptr<TRasObjM> reader =
        Kind == rext_PNG || Kind == rext_GIF || Kind == rext_JPG ? ForeignReaderOf(Kind) : nullptr;
    if (!reader)
        throw ETbmError("OpenFile:soubor neznameho typu");
    CreateEmptyTbm(ExtFileName);
    reader->XRasTyp = Kind;
    reader->LoadFromStream(Stream, Key);
    // The PNG must be kept before the import: the reader is moved away on the next line and
    // destroyed when ImportRaster ends.
    if (Kind == rext_PNG && KeepPng)
        KeepWmsPng(*reader, ExtFileName, Key);
    ImpTif = std::move(reader);
    ImportRaster();
}

// Builds the coarser levels from the finest tiles, which must be complete by now. Generalize walks
// down from the root and calls FPreviewStep after each tile it has rebuilt.
void TiledBitmap::BuildPreviews(const std::string& Title) {
    TProgressRun previews(Title, PreviewTiles(TbmWidth(), TbmHeight(), FHDR.TileWidth, FHDR.NRatio, FHDR.H));
    FPreviewStep = [&previews] { previews.Step(); };
    // FPreviewStep refers to the local progress run. This guard is declared after it and so
    // destroyed before it, which clears the callback while its target still exists, even when
    // Generalize throws.
    struct TEndSteps {
        std::function<void()>& f;
        ~TEndSteps() { f = nullptr; }
    } endSteps{FPreviewStep};
    // Generalize refuses a level whose tile is not loaded, so the root is fetched first.
    LoadTile(0, {0, 0});
    Generalize(0);
}

// Needs an opened reader in ImpTif and an open output stream. It copies the image's description
// into the header, fixes the depth of the tile tree, cuts the lines into finest tiles strip by
// strip, and then builds the previews. The header is saved twice, because the first save comes
// before the pixels and the palette may still change after them.
void TiledBitmap::ImportRaster() {
    // The reader goes when the import ends, however it ends; the file keeps what was written.
    struct TFreeReader {
        // Holds a reference to ImpTif and is set up before the checks below, so the reader is
        // released even when they throw.
        std::unique_ptr<TRasObjM>& r;
        ~TFreeReader() { r.reset(); }
    } freeReader{ImpTif};
    if (!ImpTif || !FStream)
        throw ETbmError("ImportRaster: neni otevreno");
    TRasObjM& r = *ImpTif;
    const BITMAPINFOHEADER& src = r.BMH.BMI1.bmiHeader;
    const int32_t w = src.biWidth, h = src.biHeight, bits = src.biBitCount;
    // A negative height, which a bitmap header may use for top-down rows, is refused together with
    // zero sizes and with depths such as 16 and 32.
    if (w <= 0 || h <= 0 || !(bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 24))
        throw ETbmError("ImportRaster: nepodporovany format rastru");
    // Depths of 2, 4 and 8 bits hold palette indexes, which a lossy method would turn into other
    // colours, so only 24-bit images get JPEG.
    WriteCompress = bits == 1 ? tcdGroup4 : bits == 24 ? tcdJpeg : tcdZLib;
    bilajecerna = r.BilaJeCerna;
    FHDR.bmih = src;
    // Samples of 2 bits are held as bytes like those of 4: the file knows depths of 1, 4, 8 and 24.
    if (bits == 2)
        FHDR.bmih.biBitCount = 4;
    FHDR.Palette = r.BMH.BMI1.bmiColors;
    FFile.MapRGB = r.BMH.RGBMap;
    FHDR.TranspMode = static_cast<uint8_t>(r.BMH.TranspMode);
    // Bytes per pixel in memory: 1, 2, 4 and 8 bits all give 1, and 24 bits give 3. Pixels of less
    // than a byte are therefore unpacked to a byte each before they enter a tile.
    fPixBytes = (bits + 7) / 8;
    // With TranspMode 2 the image brings its own background colour. Its index matters later:
    // Generalize tells line from background by BegrIndex.
    if (FHDR.TranspMode == 2) {
        FHDR.BegColorH = static_cast<uint32_t>(r.BMH.TranspColor);
        CalcBegrIndex();
    } else {
        FHDR.BegColorH = 0xFFFFFFFF; // not determined: the first new tile takes the default
    }
    mjpg->FQuality = 93;
    // Pixels per metre to pixels per inch: 11811 * 0.0254 = 299.9994, rounded to 300. Truncation
    // would give 299.
    mjpg->XRes = mjpg->YRes = static_cast<int16_t>(std::lround(src.biXPelsPerMeter * 0.0254));
    // WritableBitmap sizes each tile by this value, so it has to be set before the first tile is
    // touched.
    FSizeOfBitmap = TileBitmapSize(FHDR.TileWidth, bits);
    SetOrigTr(r.BMH.TR, r.BMH.DscTR);
    FHDR.H = static_cast<uint8_t>(DejHloubku(w, h));
    SaveHDR();
    ReadRoot();

    // Level 0 is the root and level H holds the finest tiles, so the image's own pixels are
    // written at level u.
    const int32_t t = FHDR.TileWidth, u = FHDR.H;
    // Rounded up, so a partly filled tile counts: a width of 1000 with tiles of 256 gives 4
    // columns, the last holding 232 pixels.
    const int32_t tileCols = (w + t - 1) / t, strips = (h + t - 1) / t;
    const size_t lineBytes = size_t(w) * size_t(fPixBytes);
    // The reader's line, and the strip of unpacked lines: row k of it is image row (strip * t + k)
    // counted from the bottom.
    const size_t packed = size_t(std::max<int32_t>(r.ScanLineSize(), (w * bits + 7) / 8));
    std::vector<uint8_t> line(packed + 16);
    // One packed byte of a 1-bit image becomes 8 bytes, hence the factor: a line of 1000 pixels
    // takes 125 bytes packed and 1000 unpacked.
    std::vector<uint8_t> unpacked(std::max(packed * 8, lineBytes) + 16);
    std::vector<uint8_t> strip(size_t(t) * lineBytes);
    // Lines of a TIFF read through its RGBA interface come as blue, green, red already.
    const int32_t photometric = r.UseReadRGBAImage() ? 0 : r.BMH.PhotometricInterpretation;
    const bool bottomUp = r.BMH.Orientace == 17;
    const bool mirrored = r.BMH.Orientace == 34;
    // The number of bytes to convert in a line, without the reader's padding: packed bytes below 8
    // bits, otherwise whole pixels.
    const int32_t countBytes = bits < 8 ? (w * bits + 7) / 8 : w * fPixBytes;

    TProgressRun progress("Import rastru  ", int64_t(tileCols) * strips);
    // Spreads rows rowLo to rowHi of the strip over the tiles of row s. Rows outside that range
    // are not copied: the strip buffer is not cleared between strips and may still hold lines of
    // the former one there.
    auto writeStrip = [&](int32_t s, int32_t rowLo, int32_t rowHi) {
        for (int32_t tx = 0; tx < tileCols; ++tx) {
            if (!LoadTileGlob(u, {tx * t, s * t}))
                throw ETbmError("ImportRaster: mimo rastr");
            std::vector<uint8_t>& tile = WritableBitmap(u);
            // The last column takes only what is left of the width, 232 pixels in the example
            // above; a full tile's worth would read into the next line of the strip.
            const size_t n = size_t(std::min(t, w - tx * t)) * size_t(fPixBytes);
            for (int32_t k = rowLo; k <= rowHi; ++k)
                std::memcpy(tile.data() + size_t(k) * size_t(t) * size_t(fPixBytes),
                            strip.data() + size_t(k) * lineBytes + size_t(tx) * size_t(t) * size_t(fPixBytes), n);
            SetBitmapModified(u);
            progress.Step();
        }
    };
    // No strip yet, and an empty row range: lo above and hi below every valid row, so the first
    // line sets both.
    int32_t current = -1, lo = t, hi = -1;
    for (int32_t i = 0; i < h; ++i) {
        if (!r.GetNextLine(line.data()))
            throw ETbmError("ImportRaster: chyba cteni radku " + std::to_string(i));
        // Mirrored while the samples are still packed, which is why this comes before
        // ConvertSampleLine.
        if (mirrored)
            MirrorBitLine(line.data(), std::max(r.rVar.RowMax, 0));
        const int32_t y = bottomUp ? i : h - 1 - i; // from the bottom
        const int32_t s = y / t, k = y % t;
        // y moves in one direction by one row a line, so a change of strip means that the former
        // one is complete and will not come back.
        if (s != current) {
            if (current >= 0)
                writeStrip(current, lo, hi);
            current = s, lo = t, hi = -1;
        }
        // Writes one byte per sample. A 24-bit line passes as 8-bit samples, three to a pixel.
        ConvertSampleLine(line.data(), unpacked.data(), countBytes, photometric, bits < 8 ? bits : 8,
                          bilajecerna);
        std::memcpy(strip.data() + size_t(k) * lineBytes, unpacked.data(), lineBytes);
        lo = std::min(lo, k), hi = std::max(hi, k);
    }
    // The last strip has no successor whose first line would flush it.
    if (current >= 0)
        writeStrip(current, lo, hi);

    BuildPreviews("Tvořím náhledy rastru");
    // Generalize only marks the root's new bitmap as modified; it is written here.
    SaveTile(0);
    // The second colour of a 1-bit raster becomes dark grey in the stored palette. This has to
    // precede SaveHDR to get into the file.
    if (bits == 1)
        FHDR.Palette[1] = {72, 72, 72, 0};
    SaveHDR();
    FSizeFile = FileSize();
    FRasTyp = rext_TBM;
    FlushFile();
}

// Gives the decoded pixels of the tile now loaded at Level, in a form that may be written to. The
// caller must call SetBitmapModified after a change. The reference should not be kept across loads
// of other tiles; Generalize fetches it again for that reason.
std::vector<uint8_t>& TiledBitmap::WritableBitmap(int32_t Level) {
    TMemoryTile& m = Urovne[static_cast<size_t>(Level)];
    LoadTileBitmap(Level);
    // A bitmap shared with the decoded tiles is copied before it changes.
    if (m.BitData.use_count() > 1)
        m.BitData = std::make_shared<std::vector<uint8_t>>(*m.BitData);
    // Guarantees a full tile, so callers can address any row and column without a check; bytes
    // added here are zero.
    m.BitData->resize(static_cast<size_t>(FSizeOfBitmap));
    return *m.BitData;
}

// Rebuilds the tile loaded at Level from its children, depth first: each child is brought up to
// date by its own call before it is sampled. Urovne holds one loaded tile per level, so the
// recursion replaces tiles below Level but not the tile at Level itself.
void TiledBitmap::Generalize(int32_t Level) {
    const TRestore<bool> noMap(DoRgbMap, false);
    TMemoryTile& m = Urovne.at(static_cast<size_t>(Level));
    if (!(m.Status & tsLoaded))
        throw ETbmError("Generalize: not loaded");
    // The finest level has nothing below it to be built from.
    if (Level >= FHDR.H)
        return;
    SaveTile(Level);
    if (m.Rec.SubTilesOfset <= 0)
        return; // no children: the tile stays as it is
    std::vector<uint8_t>* bitmap = &WritableBitmap(Level);
    // Each child shrinks to a square of part pixels. With tiles of 256 and a ratio of 4 that is
    // 64, so child i = 1, j = 2 fills columns 64 to 127 and rows 128 to 191.
    const int32_t t = FHDR.TileWidth, ratio = FHDR.NRatio, part = t / ratio, pb = fPixBytes;
    const TMemoryTile& child = Urovne[static_cast<size_t>(Level + 1)];
    for (int32_t j = 0; j < ratio; ++j)
        for (int32_t i = 0; i < ratio; ++i) {
            const TTile rec = m.SubTilesPtr[static_cast<size_t>(TileIndex(uint8_t(i), uint8_t(j), FHDR.NRatio))];
            // Skips children that have neither data nor children of their own. Bit 0 of DataFmt
            // marks a child not yet carried into its parent; without it the child is left out too,
            // unless DoCompletteGeneralization asks for all. A merge into an existing raster can
            // thus leave unchanged branches alone.
            if (!(rec.SubTilesOfset > 0 || rec.DataOfset > 0) || !((rec.DataFmt & 1) || DoCompletteGeneralization))
                continue;
            LoadTile(Level + 1, {uint8_t(i), uint8_t(j)});
            if (Level + 1 < FHDR.H)
                Generalize(Level + 1);
            // The child's pixels are decoded only after its own Generalize, which may have
            // rewritten them.
            LoadTileBitmap(Level + 1);
            bitmap = &WritableBitmap(Level); // the child's walk may have moved the decoded tiles
            const uint8_t* from = child.BitData->data();
            uint8_t* to = bitmap->data();
            for (int32_t k = 0; k < part; ++k)
                for (int32_t x = 0; x < part; ++x) {
                    uint8_t* d = to + (size_t(j * part + k) * size_t(t) + size_t(i * part + x)) * size_t(pb);
                    // The corner pixel of the block that shrinks into d: with a ratio of 4, k = 2
                    // and x = 3 read row 8, column 12 of the child.
                    const uint8_t* s = from + (size_t(k * ratio) * size_t(t) + size_t(x * ratio)) * size_t(pb);
                    // Other depths take that one pixel as it is. Averaging palette indexes would
                    // produce unrelated colours.
                    if (FHDR.bmih.biBitCount != 1) {
                        std::memcpy(d, s, size_t(pb));
                        continue;
                    }
                    // A block of a line drawing keeps its foreground when any of its pixels has it.
                    uint8_t v = BegrIndex;
                    // The break leaves only the inner loop; the test of v ends the outer one. With
                    // a ratio of 4, a single foreground pixel among 16 is enough to keep a thin
                    // line visible.
                    for (int32_t b = 0; b < ratio && v == BegrIndex; ++b)
                        for (int32_t a = 0; a < ratio; ++a) {
                            const uint8_t p = from[size_t(k * ratio + b) * size_t(t) + size_t(x * ratio + a)];
                            if (p != BegrIndex) {
                                v = p;
                                break;
                            }
                        }
                    *d = v;
                }
            // The child is now contained in its parent, so its mark is cleared, and tsRecChanged
            // records that its tile record differs. Both must happen before the next child is
            // loaded into the same slot.
            TMemoryTile& c = Urovne[static_cast<size_t>(Level + 1)];
            c.Rec.DataFmt &= static_cast<uint8_t>(~1);
            c.Status |= tsRecChanged;
        }
    SetBitmapModified(Level);
    if (FPreviewStep)
        FPreviewStep();
}

// ---- merging

namespace {

// The distance of two colours in the merge's sense.
int32_t Nearness(const RGBQUAD& a, const RGBQUAD& b) {
    // A weighted sum in which green counts most and blue least: a difference of 10 costs 60 in
    // green, 30 in red and 10 in blue. The largest result is 2550.
    return 3 * std::abs(int(a.Red) - int(b.Red)) + 6 * std::abs(int(a.Green) - int(b.Green)) +
           std::abs(int(a.Blue) - int(b.Blue));
}

// The fourth byte is left out, since it is no part of the colour.
bool SameQuad(const RGBQUAD& a, const RGBQUAD& b) {
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

bool BlackOrWhite(const RGBQUAD& q) {
    return (q.Red == 0 && q.Green == 0 && q.Blue == 0) || (q.Red == 255 && q.Green == 255 && q.Blue == 255);
}

// The entry of Palette (of Count entries) nearest to C, pure black and pure white left out; -1 when none.
int32_t NearestEntry(const std::array<RGBQUAD, 256>& Palette, int32_t Count, const RGBQUAD& C) {
    int32_t best = -1, bestD = INT32_MAX;
    for (int32_t i = 0; i < Count; ++i) {
        const RGBQUAD& q = Palette[size_t(i)];
        if (BlackOrWhite(q))
            continue;
        const int32_t d = Nearness(q, C);
        // The strict comparison lets the lowest index win among equally near entries.
        if (d < bestD)
            best = i, bestD = d;
    }
    return best;
}

// The entries of a raster's palette; the readers write at most 255 as the count of a full one.
int32_t PaletteCount(const TTiledBitmapHdr& H) {
    const int32_t bits = H.bmih.biBitCount;
    if (bits > 8)
        return 0;
    const uint32_t used = H.bmih.biClrUsed;
    // A count of 0 means a full palette, so 4 bits give 16 entries. A stored 255 at 8 bits is read
    // as 256, so the last entry is not lost.
    return used == 0 || used >= 255 ? 1 << bits : int32_t(used);
}

// TColor keeps red in its lowest byte while the quad starts with blue: 0x0000FF, pure red, gives
// {0, 0, 255, 0}.
RGBQUAD QuadOf(TColor C) {
    return {uint8_t(C >> 16), uint8_t(C >> 8), uint8_t(C), 0};
}

} // namespace

// Draws Source into the finest tiles of this raster. Each affected tile is first rendered into a
// work tile filled with the background C, and then the pixels that differ from the background are
// carried over. K and N serve only the status line. A Level outside the source's range means that
// one is chosen by scale. Previews are not rebuilt here; MergeTBM does that after the last file.
void TiledBitmap::ImportFromTiledBitmap(TiledBitmap& Source, int32_t K, int32_t N, int32_t Level, TColor C) {
    const RGBQUAD c = QuadOf(C);
    const int32_t pb = fPixBytes;
    // Source index to this raster's index, and the source's background index.
    std::array<uint8_t, 256> map{};
    int32_t srcBg = 0;
    if (pb == 1) {
        // A reference, so the entries set below change the palette in Source's header in memory.
        std::array<RGBQUAD, 256>& sp = Source.HDR().Palette;
        if (Source.HDR().bmih.biBitCount == 1) {
            sp[0] = {0, 0, 0, 0};
            sp[1] = c;
            // Indexes of a 1-bit source are kept as they are, and its 0 is the background.
            for (int32_t i = 0; i < 256; ++i)
                map[size_t(i)] = uint8_t(i);
            BegrIndex = 0;
        } else {
            const int32_t n = PaletteCount(Source.HDR());
            if (Source.HDR().TranspMode == 2) {
                srcBg = Source.HDR().BColInd;
            } else {
                // Without a background of its own, the source's background is the first entry that
                // equals C exactly.
                srcBg = -1;
                for (int32_t i = 0; i < n && srcBg < 0; ++i)
                    if (SameQuad(sp[size_t(i)], c))
                        srcBg = i;
                if (srcBg < 0) {
                    // Failing that, the nearest entry is recoloured to C, and pixels with that
                    // index then count as background and are not copied. The lower limit of 0
                    // covers a palette of nothing but black and white, where NearestEntry gives
                    // -1.
                    srcBg = std::max(NearestEntry(sp, n, c), 0);
                    sp[size_t(srcBg)] = c;
                }
            }
            const int32_t own = std::max(PaletteCount(FHDR), 1);
            for (int32_t i = 0; i < n; ++i) {
                int32_t to = -1;
                for (int32_t j = 0; j < own && to < 0; ++j)
                    if (SameQuad(FHDR.Palette[size_t(j)], sp[size_t(i)]))
                        to = j;
                // An exact match comes first, otherwise the nearest colour. A grey of 100 missing
                // from a palette with greys of 96 and 128 goes to 96, at a distance of 40 against
                // 280.
                map[size_t(i)] = uint8_t(to >= 0 ? to : std::max(NearestEntry(FHDR.Palette, own, sp[size_t(i)]), 0));
            }
            BegrIndex = 0;
            for (int32_t j = 0; j < 256; ++j)
                if (SameQuad(FHDR.Palette[size_t(j)], c)) {
                    BegrIndex = uint8_t(j);
                    break;
                }
        }
    }
    // Source pixels to this raster's pixels (both column, row from the top).
    const T2DTransf toHere = ComposeTransf(InvertTransf2(FToWorld), Source.ToWorld());
    TDRect box = TransformDRect(toHere, {-0.5, 0.5, Source.TbmWidth() - 0.5, Source.TbmHeight() + 0.5});
    box.X1 = std::max(box.X1, 0.0), box.Y1 = std::max(box.Y1, 0.0);
    box.X2 = std::min(box.X2, double(TbmWidth())), box.Y2 = std::min(box.Y2, double(TbmHeight()));
    if (Level < 0 || Level > Source.HDR().H) {
        // s1 and s2 are the sides of a source pixel measured in pixels of this raster. If both are
        // 0.25, the level is sought for 2 / 0.5 = 4 source pixels to one pixel here.
        const double s1 = std::hypot(toHere.A11, toHere.A21), s2 = std::hypot(toHere.A12, toHere.A22);
        Level = Source.GetOptUroven(2 / (s1 + s2));
    }
    const int32_t t = FHDR.TileWidth, u = FHDR.H, h = TbmHeight();
    const int32_t x1 = int32_t(std::lround(box.X1 - 0.5)), x2 = int32_t(std::lround(box.X2 - 1.5));
    // The box counts rows from the top and the tiles from the bottom, so the edge Y2 gives the
    // smaller row y1.
    const int32_t y1 = int32_t(std::lround(h - box.Y2 + 1.5)), y2 = int32_t(std::lround(h - box.Y1 + 0.5));
    const int32_t tx1 = std::max(x1 / t - 1, 0), tx2 = x2 / t + 1, ty1 = std::max(y1 / t, 0), ty2 = y2 / t + 1;
    ProgressList().SetStatLine("Slučování rastru  " + UpperAsciiA(Source.GetFileName()) +
                               platform::Format(" [%d z %d]", {K, N}));
    std::vector<uint8_t> work(static_cast<size_t>(FSizeOfBitmap));
    const uint16_t bg15 = ColorToRgb15(C);
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx) {
            const int32_t gx = tx * t, gy = ty * t;
            // The tile ranges may reach past the raster; such tiles are passed over here.
            if (gx >= TbmWidth() || gy >= h || !LoadTileGlob(u, {gx, gy}))
                continue;
            // The work tile of the background, the source drawn into it.
            if (pb == 1)
                std::fill(work.begin(), work.end(), uint8_t(srcBg));
            else if (pb == 2)
                for (size_t i = 0; i + 1 < work.size(); i += 2)
                    std::memcpy(&work[i], &bg15, 2);
            else
                for (size_t i = 0; i + 2 < work.size(); i += 3)
                    work[i] = c.Blue, work[i + 1] = c.Green, work[i + 2] = c.Red;
            Source.DejRastrToBits(work.data(), t, t, C, WorldToTile(gx, gy), Level);
            std::vector<uint8_t>& tile = WritableBitmap(u);
            bool changed = false;
            for (size_t i = 0; i < work.size(); i += size_t(pb)) {
                uint8_t* d = &tile[i];
                const uint8_t* s = &work[i];
                if (pb == 1) {
                    // Background leaves the target's pixel alone, so earlier content shows
                    // through. Equal pixels are not counted as a change.
                    if (*s != srcBg && *d != map[*s])
                        *d = map[*s], changed = true;
                } else if (pb == 2) {
                    if (std::memcmp(s, &bg15, 2) != 0 && std::memcmp(d, s, 2) != 0) {
                        std::memcpy(d, s, 2);
                        changed = true;
                    }
                } else {
                    const bool bg = s[0] == c.Blue && s[1] == c.Green && s[2] == c.Red;
                    const bool black = d[0] == 0 && d[1] == 0 && d[2] == 0;
                    // In true colour a pure black target pixel is replaced even by the source's
                    // background, so black gives way to colour C wherever the work tile has
                    // nothing else.
                    if ((!bg && std::memcmp(d, s, 3) != 0) || (bg && black)) {
                        std::memcpy(d, s, 3);
                        changed = true;
                    }
                }
            }
            // A tile in which no pixel changed is not marked as modified.
            if (changed)
                SetBitmapModified(u);
        }
}

// Takes world coordinates to pixels of the finest tile whose lower left corner is at GX, GY, the
// rows counted from the tile's top.
T2DTransf TiledBitmap::WorldToTile(int32_t GX, int32_t GY) const {
    // The half-pixel shift puts a source pixel's centre on the tile pixel it covers.
    const double top = double(TbmHeight() - GY - FHDR.TileWidth);
    return ComposeTransf(T2DTransf{-double(GX) - 0.5, 1, 0, -top + 0.5, 0, 1}, InvertTransf2(FToWorld));
}

// Goes through the files twice: once to find the common palette and extent, once to draw them. If
// no raster is open, a new one is created in OutName; otherwise the files are drawn into the open
// one, and then a single file is enough.
void TiledBitmap::MergeTBM(const std::string& OutName, const std::vector<std::string>* Files) {
    if (!Files)
        throw ETbmError("MergeTBM Nil !!!");
    if (Files->empty() || (Files->size() < 2 && !FStream))
        throw ETbmError("MergeTBM - Není co slučovat !!!");
    // First pass: the template, the common palette, the box of all in the first file's pixels.
    TTiledBitmapHdr tpl{};
    T2DTransf firstToWorld{};
    std::array<RGBQUAD, 256> colors{};
    int32_t nColors = 0, transparent = 0, pixBytes = 0;
    TDRect box{};
    for (size_t k = 0; k < Files->size(); ++k) {
        TiledBitmap src(nullptr, 4);
        src.OpenFile((*Files)[k], "", true);
        if (k == 0) {
            tpl = src.HDR();
            firstToWorld = src.ToWorld();
            pixBytes = src.PixBytes();
            // Indexed files share one palette that starts with black and white.
            // ImportFromTiledBitmap keeps the indexes of 1-bit sources, so places 0 and 1 have to
            // be these.
            if (pixBytes == 1 && Files->size() > 1) {
                colors[0] = {0, 0, 0, 0};
                colors[1] = {255, 255, 255, 0};
                nColors = 2;
            }
        } else if (src.PixBytes() != pixBytes) {
            // Only bytes per pixel are compared, so a 1-bit file may be merged with an 8-bit one.
            throw ETbmError("MergeTBM - slučovat lze pouze rastry stejného typu!!!");
        }
        if (nColors > 0 && PaletteCount(src.HDR()) > 1)
            for (int32_t i = 0; i < PaletteCount(src.HDR()) && nColors < 256; ++i) {
                const RGBQUAD q = src.HDR().Palette[size_t(i)];
                if (std::none_of(colors.begin(), colors.begin() + nColors, [&](const RGBQUAD& e) { return SameQuad(e, q); }))
                    colors[size_t(nColors++)] = q;
            }
        if (src.HDR().TranspMode == 2)
            ++transparent;
        const TDRect r = TransformDRect(ComposeTransf(InvertTransf2(firstToWorld), src.ToWorld()),
                                        {0, 0, double(src.TbmWidth()), double(src.TbmHeight())});
        // The union of all extents in the first file's pixels, whose grid the result follows. A
        // second file of equal scale and a width of 1000, lying 500 pixels to the right, takes X2
        // to 1500.
        box = k == 0 ? r : TDRect{std::min(box.X1, r.X1), std::min(box.Y1, r.Y1), std::max(box.X2, r.X2),
                                  std::max(box.Y2, r.Y2)};
    }
    if (nColors > 0) {
        tpl.Palette = colors;
        tpl.bmih.biClrUsed = uint32_t(nColors);
    }
    // One transparent file makes the template transparent, with black as the background; in the
    // common palette that is entry 0.
    if (transparent > 0) {
        tpl.TranspMode = 2;
        tpl.BegColorH = 0;
        tpl.BColInd = 0;
    }
    // An open raster keeps its size, palette and placement, and the template goes unused; what
    // lies outside it is clipped by ImportFromTiledBitmap.
    if (!FStream) {
        // A new file of the template's kind over the box.
        const T2DTransf shift{box.X1, 1, 0, box.Y1, 0, 1};
        // Pixel 0, 0 of the new raster lies at X1, Y1 in the first file's pixels, so the shift is
        // applied before the first file's own placement.
        const T2DTransf toWorld = ComposeTransf(firstToWorld, shift);
        TTbmFileHdr h = NewTbmHeader();
        h.Hdr.NRatio = FHDR.NRatio;
        h.Hdr.TileWidth = tpl.TileWidth;
        h.Hdr.bmih = tpl.bmih;
        h.Hdr.bmih.biWidth = int32_t(std::lround(box.X2 - box.X1));
        h.Hdr.bmih.biHeight = int32_t(std::lround(box.Y2 - box.Y1));
        h.Hdr.Palette = tpl.Palette;
        h.Hdr.TranspMode = tpl.TranspMode;
        h.Hdr.BegColorH = tpl.TranspMode == 2 ? tpl.BegColorH : 0xFFFFFFFF;
        h.Hdr.BColInd = tpl.BColInd;
        // The free function is called with the new sizes, because the member would hide it and
        // this object's header does not describe the new raster before CreateTbm.
        h.Hdr.H = uint8_t(::tarvo::DejHloubku(h.Hdr.bmih.biWidth, h.Hdr.bmih.biHeight, h.Hdr.TileWidth, h.Hdr.NRatio));
        std::memcpy(h.Hdr.BitmapToWorld, &toWorld, sizeof toWorld);
        CreateTbm(platform::SideFileName(platform::ExpandFileName(TrimA(OutName)), ".TBM"), h);
        WriteCompress = pixBytes == 3 ? tcdJpeg : h.Hdr.bmih.biBitCount == 1 ? tcdGroup4 : tcdZLib;
    }
    const TColor c = FHDR.TranspMode == 2 ? TColor(FHDR.BegColorH & 0xFFFFFF) : platform::clWhite;
    // Second pass: each file drawn into the tiles.
    const int32_t n = int32_t(Files->size());
    // The order of Files matters: where two of them have foreground in the same place, the later
    // one wins.
    for (int32_t k = 0; k < n; ++k) {
        TiledBitmap src(nullptr, 4);
        src.OpenFile((*Files)[size_t(k)], "", true);
        // Level -1 lets the scale choose the level. A 1-bit source is drawn with black as its
        // colour C, other sources with the common background.
        ImportFromTiledBitmap(src, k + 1, n, -1, src.HDR().bmih.biBitCount == 1 ? platform::clBlack : c);
    }
    HDRModified = true;
    // The previews need all files in place, and the root tile and the header are saved only after
    // them.
    BuildPreviews("Tvorba náhledu");
    Savepath();
    SaveTile(0);
    SaveHDR();
    FlushFile();
    FOrigTR = BitmapToWorld();
    UpdateDerived();
}

// Merges into the .TBM file if it already exists, found without regard to case; otherwise no
// raster is open and MergeTBM creates it.
void TiledBitmap::MergeTbmFiles(const std::string& OutName, const std::vector<std::string>& Files) {
    TiledBitmap merged(nullptr, 4);
    const std::string existing = platform::FindFileNoCase(platform::SideFileName(OutName, ".TBM"));
    if (!existing.empty())
        merged.LoadFromFile(existing, platform::fmOpenReadWrite | platform::fmShareDenyNone);
    merged.FReadOnly = false;
    merged.MergeTBM(OutName, &Files);
}

// Returns the number of different colours and fills Colors with them. The result is -1 without an
// open raster, when Colors is left as it was, and 0 for other than 3-byte pixels, when Colors is
// left empty.
int32_t TiledBitmap::GetColors(std::unique_ptr<TMemColors>& Colors) {
    if (!FStream)
        return -1;
    if (!Colors)
        Colors = std::make_unique<TMemColors>();
    else
        Colors->Clear();
    if (fPixBytes != 3)
        return 0;
    const int32_t t = FHDR.TileWidth, u = FHDR.H, w = TbmWidth(), h = TbmHeight();
    std::vector<uint64_t> seen(size_t(1) << 18); // a bit for each of the 2^24 colours
    TProgressRun progress("Použité barvy", int64_t((w + t - 1) / t) * ((h + t - 1) / t));
    for (int32_t gy = 0; gy < h; gy += t)
        for (int32_t gx = 0; gx < w; gx += t) {
            if (LoadTileGlob(u, {gx, gy})) {
                LoadTileBitmap(u);
                const uint8_t* b = Urovne[size_t(u)].BitData->data();
                // The limits keep the unused part of edge tiles out of the count, since its
                // filling is not a colour of the image.
                for (int32_t k = 0; k < std::min(t, h - gy); ++k)
                    for (int32_t x = 0; x < std::min(t, w - gx); ++x) {
                        const uint8_t* p = b + 3 * (size_t(k) * size_t(t) + size_t(x));
                        const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
                        // The upper bits of v choose the 64-bit word and the low six the bit in
                        // it: v = 200 is bit 8 of word 3. The whole table takes 2 MB however large
                        // the raster is.
                        seen[v >> 6] |= uint64_t(1) << (v & 63);
                    }
            }
            progress.Step();
        }
    // Blue, green, red, 0 in ascending order, as the table sorts them.
    int32_t n = 0;
    // Walking the values upwards yields the records already sorted and free of duplicates.
    for (uint32_t v = 0; v < (1u << 24); ++v)
        if (seen[v >> 6] >> (v & 63) & 1) {
            const uint32_t rec[2] = {v, 0};
            Colors->AppendRecord(rec);
            ++n;
        }
    return n;
}

} // namespace tarvo
