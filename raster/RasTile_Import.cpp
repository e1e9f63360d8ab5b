// A foreign raster converted into a tiled raster file: the reader's lines taken one strip of a tile's
// height at a time, cut into the finest tiles, and the coarser levels built from them afterwards.
#include "raster/RasTile_Bitmap.h"

#include "foundation/DPomUtil.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "raster/JpegMemA.h"
#include "raster/RasJpgA.h"
#include "raster/RasPngA.h"
#include "raster/RasTiffa.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

namespace tarvo {
namespace {

// The readers a foreign raster is imported through; none for a kind without one.
std::unique_ptr<TRasObjM> ImportReaderOf(TRasTyp Typ) {
    switch (Typ) {
    case rext_PNG:
        return std::make_unique<TImportPng>();
    case rext_JPG:
        return std::make_unique<TImportJpeg>();
    case rext_TIF:
        return std::make_unique<TTifObj>();
    default:
        return nullptr;
    }
}

// A run of the progress list, stopped however the work ends.
class TProgressRun {
public:
    TProgressRun(const std::string& Text, int64_t Steps) {
        ProgressList().Start(Text, static_cast<int32_t>(std::min<int64_t>(Steps, INT32_MAX)), "");
    }
    ~TProgressRun() { ProgressList().Stop(-1); }
    TProgressRun(const TProgressRun&) = delete;
    TProgressRun& operator=(const TProgressRun&) = delete;
    void Step() { ProgressList().IncHotovo(); }
};

// Tiles of the levels above the finest one that cover an image of W x H pixels.
int64_t PreviewTiles(int64_t W, int64_t H, int32_t T, int32_t R, int32_t Levels) {
    int64_t n = 0;
    for (int32_t u = Levels - 1; u >= 0; --u) {
        const int64_t side = int64_t(T) << ((Levels - u) * CeilLog2(static_cast<uint64_t>(R)));
        n += ((W + side - 1) / side) * ((H + side - 1) / side);
    }
    return n;
}

} // namespace

void TiledBitmap::OpenForeign(const std::string& InName, const std::string& OutName, TRasTyp Typ) {
    std::unique_ptr<TRasObjM> reader = ImportReaderOf(Typ);
    if (!reader)
        throw ETbmError("OpenFile:soubor neznameho typu");
    const std::string in = [&] {
        const std::string found = platform::FindFileNoCase(InName);
        return found.empty() ? InName : found;
    }();
    std::error_code ec;
    InputSize = static_cast<int64_t>(std::filesystem::file_size(in, ec));
    if (ec)
        InputSize = 0;
    const std::string out =
        platform::SideFileName(OutName.empty() ? in : platform::ExpandFileName(TrimA(OutName)), ".TBM");
    // A key stored for a former file of that name does not belong to the new one.
    std::filesystem::remove(platform::SideFileName(out, ".TMWX"), ec);
    reader->OpenRas(in);
    FReadOnly = false;
    {
        // An empty raster until the import describes the image.
        TTbmFileHdr h = NewTbmHeader();
        h.Hdr.NRatio = FHDR.NRatio;
        h.Hdr.bmih.biBitCount = 8;
        std::vector<uint8_t> buf(TbmHeaderSize);
        HdrToBuf(h, buf.data());
        TEFileStream created(out, platform::fmCreate);
        created.WriteBuffer(buf.data(), static_cast<int32_t>(buf.size()));
    }
    LoadFromFile(out, platform::fmOpenReadWrite | platform::fmShareExclusive);
    ImpTif = std::move(reader);
    ImportRaster();
}

void TiledBitmap::ImportRaster() {
    // The reader goes when the import ends, however it ends; the file keeps what was written.
    struct TFreeReader {
        std::unique_ptr<TRasObjM>& r;
        ~TFreeReader() { r.reset(); }
    } freeReader{ImpTif};
    if (!ImpTif || !FStream)
        throw ETbmError("ImportRaster: neni otevreno");
    TRasObjM& r = *ImpTif;
    const BITMAPINFOHEADER& src = r.BMH.BMI1.bmiHeader;
    const int32_t w = src.biWidth, h = src.biHeight, bits = src.biBitCount;
    if (w <= 0 || h <= 0 || !(bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 24))
        throw ETbmError("ImportRaster: nepodporovany format rastru");
    WriteCompress = bits == 1 ? tcdGroup4 : bits == 24 ? tcdJpeg : tcdZLib;
    bilajecerna = r.BilaJeCerna;
    FHDR.bmih = src;
    // Samples of 2 bits are held as bytes like those of 4: the file knows depths of 1, 4, 8 and 24.
    if (bits == 2)
        FHDR.bmih.biBitCount = 4;
    FHDR.Palette = r.BMH.BMI1.bmiColors;
    FFile.MapRGB = r.BMH.RGBMap;
    FHDR.TranspMode = static_cast<uint8_t>(r.BMH.TranspMode);
    fPixBytes = (bits + 7) / 8;
    if (FHDR.TranspMode == 2) {
        FHDR.BegColorH = static_cast<uint32_t>(r.BMH.TranspColor);
        CalcBegrIndex();
    } else {
        FHDR.BegColorH = 0xFFFFFFFF; // not determined: the first new tile takes the default
    }
    mjpg->FQuality = 93;
    mjpg->XRes = mjpg->YRes = static_cast<int16_t>(std::lround(src.biXPelsPerMeter * 0.0254));
    FSizeOfBitmap = TileBitmapSize(FHDR.TileWidth, bits);
    SetOrigTr(r.BMH.TR, r.BMH.DscTR);
    FHDR.H = static_cast<uint8_t>(DejHloubku(w, h));
    SaveHDR();
    ReadRoot();

    const int32_t t = FHDR.TileWidth, u = FHDR.H;
    const int32_t tileCols = (w + t - 1) / t, strips = (h + t - 1) / t;
    const size_t lineBytes = size_t(w) * size_t(fPixBytes);
    // The reader's line, and the strip of unpacked lines: row k of it is image row (strip * t + k)
    // counted from the bottom.
    const size_t packed = size_t(std::max<int32_t>(r.ScanLineSize(), (w * bits + 7) / 8));
    std::vector<uint8_t> line(packed + 16);
    std::vector<uint8_t> unpacked(std::max(packed * 8, lineBytes) + 16);
    std::vector<uint8_t> strip(size_t(t) * lineBytes);
    // Lines of a TIFF read through its RGBA interface come as blue, green, red already.
    const int32_t photometric = r.UseReadRGBAImage() ? 0 : r.BMH.PhotometricInterpretation;
    const bool bottomUp = r.BMH.Orientace == 17;
    const bool mirrored = r.BMH.Orientace == 34;
    const int32_t countBytes = bits < 8 ? (w * bits + 7) / 8 : w * fPixBytes;

    TProgressRun progress("Import rastru  ", int64_t(tileCols) * strips);
    auto writeStrip = [&](int32_t s, int32_t rowLo, int32_t rowHi) {
        for (int32_t tx = 0; tx < tileCols; ++tx) {
            if (!LoadTileGlob(u, {tx * t, s * t}))
                throw ETbmError("ImportRaster: mimo rastr");
            std::vector<uint8_t>& tile = WritableBitmap(u);
            const size_t n = size_t(std::min(t, w - tx * t)) * size_t(fPixBytes);
            for (int32_t k = rowLo; k <= rowHi; ++k)
                std::memcpy(tile.data() + size_t(k) * size_t(t) * size_t(fPixBytes),
                            strip.data() + size_t(k) * lineBytes + size_t(tx) * size_t(t) * size_t(fPixBytes), n);
            SetBitmapModified(u);
            progress.Step();
        }
    };
    int32_t current = -1, lo = t, hi = -1;
    for (int32_t i = 0; i < h; ++i) {
        if (!r.GetNextLine(line.data()))
            throw ETbmError("ImportRaster: chyba cteni radku " + std::to_string(i));
        if (mirrored)
            MirrorBitLine(line.data(), std::max(r.rVar.RowMax, 0));
        const int32_t y = bottomUp ? i : h - 1 - i; // from the bottom
        const int32_t s = y / t, k = y % t;
        if (s != current) {
            if (current >= 0)
                writeStrip(current, lo, hi);
            current = s, lo = t, hi = -1;
        }
        ConvertSampleLine(line.data(), unpacked.data(), countBytes, photometric, bits < 8 ? bits : 8,
                          bilajecerna);
        std::memcpy(strip.data() + size_t(k) * lineBytes, unpacked.data(), lineBytes);
        lo = std::min(lo, k), hi = std::max(hi, k);
    }
    if (current >= 0)
        writeStrip(current, lo, hi);

    {
        TProgressRun previews("Tvořím náhledy rastru", PreviewTiles(w, h, t, FHDR.NRatio, u));
        FPreviewStep = [&previews] { previews.Step(); };
        struct TEndSteps {
            std::function<void()>& f;
            ~TEndSteps() { f = nullptr; }
        } endSteps{FPreviewStep};
        LoadTile(0, {0, 0});
        Generalize(0);
        SaveTile(0);
    }
    if (bits == 1)
        FHDR.Palette[1] = {72, 72, 72, 0};
    SaveHDR();
    FSizeFile = FileSize();
    FRasTyp = rext_TBM;
    FlushFile();
}

std::vector<uint8_t>& TiledBitmap::WritableBitmap(int32_t Level) {
    TMemoryTile& m = Urovne[static_cast<size_t>(Level)];
    LoadTileBitmap(Level);
    // A bitmap shared with the decoded tiles is copied before it changes.
    if (m.BitData.use_count() > 1)
        m.BitData = std::make_shared<std::vector<uint8_t>>(*m.BitData);
    m.BitData->resize(static_cast<size_t>(FSizeOfBitmap));
    return *m.BitData;
}

void TiledBitmap::Generalize(int32_t Level) {
    const TRestore<bool> noMap(DoRgbMap, false);
    TMemoryTile& m = Urovne.at(static_cast<size_t>(Level));
    if (!(m.Status & tsLoaded))
        throw ETbmError("Generalize: not loaded");
    if (Level >= FHDR.H)
        return;
    SaveTile(Level);
    if (m.Rec.SubTilesOfset <= 0)
        return; // no children: the tile stays as it is
    std::vector<uint8_t>* bitmap = &WritableBitmap(Level);
    const int32_t t = FHDR.TileWidth, ratio = FHDR.NRatio, part = t / ratio, pb = fPixBytes;
    const TMemoryTile& child = Urovne[static_cast<size_t>(Level + 1)];
    for (int32_t j = 0; j < ratio; ++j)
        for (int32_t i = 0; i < ratio; ++i) {
            const TTile rec = m.SubTilesPtr[static_cast<size_t>(TileIndex(uint8_t(i), uint8_t(j), FHDR.NRatio))];
            if (!(rec.SubTilesOfset > 0 || rec.DataOfset > 0) || !((rec.DataFmt & 1) || DoCompletteGeneralization))
                continue;
            LoadTile(Level + 1, {uint8_t(i), uint8_t(j)});
            if (Level + 1 < FHDR.H)
                Generalize(Level + 1);
            LoadTileBitmap(Level + 1);
            bitmap = &WritableBitmap(Level); // the child's walk may have moved the decoded tiles
            const uint8_t* from = child.BitData->data();
            uint8_t* to = bitmap->data();
            for (int32_t k = 0; k < part; ++k)
                for (int32_t x = 0; x < part; ++x) {
                    uint8_t* d = to + (size_t(j * part + k) * size_t(t) + size_t(i * part + x)) * size_t(pb);
                    const uint8_t* s = from + (size_t(k * ratio) * size_t(t) + size_t(x * ratio)) * size_t(pb);
                    if (FHDR.bmih.biBitCount != 1) {
                        std::memcpy(d, s, size_t(pb));
                        continue;
                    }
                    // A block of a line drawing keeps its foreground when any of its pixels has it.
                    uint8_t v = BegrIndex;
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
            TMemoryTile& c = Urovne[static_cast<size_t>(Level + 1)];
            c.Rec.DataFmt &= static_cast<uint8_t>(~1);
            c.Status |= tsRecChanged;
        }
    SetBitmapModified(Level);
    if (FPreviewStep)
        FPreviewStep();
}

} // namespace tarvo
