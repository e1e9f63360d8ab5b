/*
 * Reads a print grid from a compressed template or a workbook, turns its macro cells into a lookup
 * table, and fills those cells with texts, rich text or pictures. A load has to come first: it
 * empties each macro cell and records its key and position in JxGridMacro, which the filling
 * methods then search. A key that is not found makes a filling call do nothing to the grid. The
 * grid can also be written back as a compressed template with the same 12-byte signature field and
 * length fields that the reader expects.
 */
#include "printing/EmfProGrid.h"

#include "foundation/DStream.h"
#include "foundation/FlagScope.h"
#include "foundation/JxDevInf.h" // PrinterResolution
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/ImageFile.h"
#include "platform/Inflate.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/xlsx/Xlsx.h"

#include <zlib.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <limits>

namespace tarvo {

namespace {

constexpr char ZxlSignature[] = "PRGRID_JX";
constexpr size_t ZxlSignatureField = 12;
// Pixels of a picture file count as 1/96 inch, so an image 192 pixels wide becomes 50.8 mm.
constexpr double PictureFileDpi = 96;

// Little-endian whatever the host's byte order; the bytes are widened to unsigned first so that
// the top one can be shifted into the sign bit.
int32_t Int32At(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void PutInt32(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(uint32_t(v) >> (8 * i));
}

} // namespace

// False means the stream holds no usable grid, while damaged compressed data throws EZlibError.
// The text length stored at offset 12 is not consulted; only the compressed length at offset 16
// is.
bool LoadGridFromZxlStream(TProfGrid& grid, platform::TStream& stream) {
    uint8_t h[ZxlHeaderSize];
    if (stream.Read(h, int32_t(sizeof h)) != int32_t(sizeof h))
        return false;
    // The signature field may be filled to its last byte without a terminator, hence the bounded
    // length.
    const std::string_view head(reinterpret_cast<const char*>(h),
                                strnlen(reinterpret_cast<const char*>(h), ZxlSignatureField));
    // The length comes from the stream, so it is compared with the bytes remaining before a buffer
    // of that size is allocated.
    const int32_t n = Int32At(h + 16);
    if (!head.starts_with(ZxlSignature) || n <= 0 || n > stream.Size() - stream.Position())
        return false;
    std::string z(size_t(n), '\0');
    if (stream.Read(z.data(), n) != n)
        return false;
    std::string text, why;
    const platform::TInflate r = platform::InflateLimited(
        {reinterpret_cast<const uint8_t*>(z.data()), z.size()}, MaxZxlText, text, &why);
    if (r == platform::TInflate::Damaged)
        throw EZlibError("zlib: " + why);
    if (r == platform::TInflate::TooLarge || text.empty())
        return false;
    return grid.LoadFromIniText(AnsiToUtf8(text));
}

void SaveGridToZxlStream(const TProfGrid& grid, platform::TStream& stream) {
    std::string text;
    for (const std::string& line : grid.SaveToIniStrings())
        text += line + "\r\n";
    // Converted before anything is measured, because the header stores the length of the ANSI
    // text, not of the UTF-8 one.
    text = Utf8ToAnsi(text);
    // Goes in as the buffer's worst-case capacity and comes back from compress2 as the size
    // actually used.
    uLongf len = compressBound(uLong(text.size()));
    std::string z(len, '\0');
    if (compress2(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(text.data()),
                  uLong(text.size()), Z_BEST_COMPRESSION) != Z_OK ||
        len > uLongf(std::numeric_limits<int32_t>::max()))
        throw EZlibError("zlib: compress");
    z.resize(len);
    uint8_t h[ZxlHeaderSize] = {};
    std::memcpy(h, ZxlSignature, sizeof ZxlSignature - 1);
    PutInt32(h + 12, int32_t(text.size()));
    PutInt32(h + 16, int32_t(len));
    stream.WriteBuffer(h, int32_t(sizeof h));
    stream.WriteBuffer(z.data(), int32_t(len));
}

void CollectGridMacros(TProfGrid& grid, std::vector<TGridMacroRec>& table) {
    const int32_t h = grid.Headers ? 1 : 0;
    std::vector<TGridMacroRec> found;
    for (const auto& [at, cell] : grid.Cells()) {
        // Header cells and the covered cells of a merged area are passed over, so a macro is
        // recorded once, at the cell that owns the area.
        const auto [c, r] = at;
        if (c < h || r < h || grid.IsMergedTail(c, r) || !IsMacroText(cell.Value))
            continue;
        // The key has to be taken before the next statement clears the text it is made from.
        found.push_back({MacroKey(cell.Value), c, r});
        grid.CellAt(c, r).Value.clear();
    }
    // FindMacro's binary search relies on this order. Cells with equal keys keep the order they
    // were met in, and the search returns the first of them.
    std::stable_sort(found.begin(), found.end(), MacroKeyLess<TGridMacroRec>);
    table = std::move(found);
}

// ---- TFPrintProGrid

int32_t TFPrintProGrid::Load(const std::string& Jm, const std::function<bool()>& Read) {
    // A load started from within another is refused with -1 and leaves the table alone. Otherwise
    // -1 means failure with an empty table, and 0 a grid loaded without macros.
    if (FLoadedData)
        return -1;
    const TFlagScope loading(FLoadedData);
    JxGridMacro.clear();
    if (!platform::FileExists(Jm) || !Read())
        return -1;
    CollectGridMacros(PrGrid, JxGridMacro);
    PrGrid.StretchPictures = true;
    return int32_t(JxGridMacro.size());
}

int32_t TFPrintProGrid::LoadZxl(const std::string& Jm) {
    return Load(Jm, [&] {
        std::unique_ptr<TEFileStream> f;
        // Only a failure to open becomes false; EZlibError from damaged contents passes through
        // Load to the caller.
        try {
            f = std::make_unique<TEFileStream>(Jm, fmOpenRead | fmShareDenyNone);
        } catch (const platform::EFOpenError&) {
            return false;
        }
        return LoadGridFromZxlStream(PrGrid, *f);
    });
}

int32_t TFPrintProGrid::LoadXls(const std::string& Jm) {
    return Load(Jm, [&] {
        try {
            platform::TXlsxBook book;
            book.Open(Jm);
            if (book.SheetCount() < 1)
                return false;
            PrGrid.ImportFromExcel(book, 1);
        } catch (const platform::EXlsxError&) {
            return false;
        }
        PrGrid.RichText = true;
        return true;
    });
}

bool TFPrintProGrid::FindMacro(const std::string& TxId, int32_t& ACol, int32_t& ARow) const {
    if (FLoadedData)
        return false;
    // MacroCell hands in a key already composed from ID and Cast, so this second pass with an
    // empty cast must leave such a key unchanged.
    const TGridMacroRec key{MacroCallKey(TxId, {})};
    const auto it =
        std::lower_bound(JxGridMacro.begin(), JxGridMacro.end(), key, MacroKeyLess<TGridMacroRec>);
    if (it == JxGridMacro.end() || it->TxID != key.TxID)
        return false;
    ACol = it->Col;
    ARow = it->Row;
    return true;
}

void TFPrintProGrid::GetPrintCellSize(int32_t ACol, int32_t ARow, int32_t& AWidth, int32_t& AHeight) const {
    const TGridArea a = PrGrid.Span(ACol, ARow);
    const platform::TPoint printer = PrinterResolution();
    const std::vector<int32_t> xs = PrGrid.PrintEdges(true, printer.X),
                               ys = PrGrid.PrintEdges(false, printer.Y);
    // Size is the distance between two edges: with edges 0, 100, 250, 400, two columns from column
    // 1 give 400 - 100 = 300. Indexes are clamped to the edge list, so an area wholly beyond it
    // measures 0.
    const auto span = [](const std::vector<int32_t>& e, int32_t from, int32_t n) {
        const size_t last = e.size() - 1;
        return e[std::min(size_t(std::max(from + n, 0)), last)] -
               e[std::min(size_t(std::max(from, 0)), last)];
    };
    AWidth = span(xs, a.Col, a.Cols);
    AHeight = span(ys, a.Row, a.Rows);
}

TGridCell* TFPrintProGrid::MacroCell(std::string_view ID, std::string_view Cast) {
    int32_t c = 0, r = 0;
    return FindMacro(MacroCallKey(ID, Cast), c, r) ? &PrGrid.CellAt(c, r) : nullptr;
}

void TFPrintProGrid::AddStr(std::string_view ID, std::string_view Cast, const std::string& TX) {
    if (TGridCell* cell = MacroCell(ID, Cast))
        cell->Value = TX;
}

void TFPrintProGrid::AddStringList(std::string_view ID, std::string_view Cast,
                                   const std::vector<std::string>& ss) {
    AddStr(ID, Cast, JoinedLines(ss));
}

void TFPrintProGrid::AddRtf(std::string_view ID, std::string_view Cast, const std::string* ss) {
    TGridCell* cell = MacroCell(ID, Cast);
    if (!cell || !ss)
        return;
    // Rich text is a setting of the whole grid, switched on only once there is a cell and a text
    // to put in it.
    PrGrid.RichText = true;
    cell->Value = *ss;
}

// An empty path removes the picture. The cell is assigned last, so an image that cannot be read
// throws and leaves the former picture in place.
void TFPrintProGrid::AddGra(std::string_view ID, std::string_view Cast, const std::string& TX) {
    TGridCell* cell = MacroCell(ID, Cast);
    if (!cell)
        return;
    if (TX.empty()) {
        cell->Picture.reset();
        return;
    }
    platform::TBitmap bmp;
    if (!platform::LoadImageFile(TX, bmp, MaxFillPictureBytes, MaxFillPicturePixels))
        throw platform::EInvalidGraphic("Neznámý formát obrázku: " + TX);
    constexpr double mmPerPixel = 25.4 / PictureFileDpi;
    std::shared_ptr<platform::TPictureDevice> pic = platform::TPictureDevice::Record(
        bmp.Width() * mmPerPixel, bmp.Height() * mmPerPixel, int32_t(PictureFileDpi),
        [&](platform::TCanvas& c) { c.Draw(0, 0, bmp); });
    if (!pic)
        throw platform::EInvalidGraphic("Neznámý formát obrázku: " + TX);
    cell->Picture = std::move(pic);
}

// The cell gets its own copy, so one picture can fill several cells; a null one clears the cell.
// With uvolni the caller's picture is released even when no macro matched.
void TFPrintProGrid::AddGra1(std::string_view ID, std::string_view Cast,
                             std::unique_ptr<platform::TPictureDevice>& MF, bool uvolni) {
    if (TGridCell* cell = MacroCell(ID, Cast)) {
        if (MF)
            cell->Picture = MF->Copy();
        else
            cell->Picture.reset();
    }
    if (uvolni)
        MF.reset();
}

} // namespace tarvo
