#include "printing/EmfProGrid.h"

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Text.h" // TextLines
#include "foundation/FlagScope.h"
#include "foundation/JxDevInf.h" // PrinterResolution
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/ImageFile.h"
#include "platform/Screen.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/xlsx/Xlsx.h"

#include <QImage>
#include <QPainter>

#include <zlib.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <limits>

namespace tarvo {

namespace {

constexpr char ZxlSignature[] = "PRGRID_JX";
constexpr size_t ZxlSignatureField = 12;
constexpr int64_t MaxPictureBytes = int64_t(64) << 20;
constexpr int64_t MaxPicturePixels = int64_t(64) << 20;
constexpr double PictureFileDpi = 96;

int32_t Int32At(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void PutInt32(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(uint32_t(v) >> (8 * i));
}

// The whole zlib stream; false when it inflates past MaxZxlText. Raises EZlibError for a damaged or cut
// stream.
bool Inflate(const std::string& z, std::string& out) {
    z_stream s{};
    if (inflateInit(&s) != Z_OK)
        throw EZlibError("zlib: inflateInit");
    const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&s, inflateEnd);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(z.data()));
    s.avail_in = uInt(z.size());
    out.clear();
    char chunk[65536];
    for (;;) {
        s.next_out = reinterpret_cast<Bytef*>(chunk);
        s.avail_out = sizeof chunk;
        const int rc = inflate(&s, Z_NO_FLUSH);
        const size_t n = sizeof chunk - s.avail_out;
        if (out.size() + n > MaxZxlText)
            return false;
        out.append(chunk, n);
        if (rc == Z_STREAM_END)
            return true;
        // With room for output, a stream that cannot go on is damaged or cut short.
        if (rc != Z_OK)
            throw EZlibError(std::string("zlib: ") + (s.msg               ? s.msg
                                                      : rc == Z_BUF_ERROR ? "unexpected end of data"
                                                                          : "error"));
    }
}

bool KeyLess(const TGridMacroRec& a, const TGridMacroRec& b) {
    return a.TxID < b.TxID; // keys are upper case already
}

} // namespace

bool LoadGridFromZxlStream(TProfGrid& grid, platform::TStream& stream) {
    uint8_t h[ZxlHeaderSize];
    if (stream.Read(h, int32_t(sizeof h)) != int32_t(sizeof h))
        return false;
    const std::string_view head(reinterpret_cast<const char*>(h),
                                strnlen(reinterpret_cast<const char*>(h), ZxlSignatureField));
    const int32_t n = Int32At(h + 16);
    if (!head.starts_with(ZxlSignature) || n <= 0 || n > stream.Size() - stream.Position())
        return false;
    std::string z(size_t(n), '\0');
    if (stream.Read(z.data(), n) != n)
        return false;
    std::string text;
    if (!Inflate(z, text) || text.empty())
        return false;
    return grid.LoadFromIniStrings(TextLines(AnsiToUtf8(text)));
}

void SaveGridToZxlStream(const TProfGrid& grid, platform::TStream& stream) {
    std::string text;
    for (const std::string& line : grid.SaveToIniStrings())
        text += line + "\r\n";
    text = Utf8ToAnsi(text);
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
        const auto [c, r] = at;
        if (c < h || r < h || grid.IsMergedTail(c, r) || !IsMacroText(cell.Value))
            continue;
        found.push_back({MacroKey(cell.Value), c, r});
        grid.CellAt(c, r).Value.clear();
    }
    std::stable_sort(found.begin(), found.end(), KeyLess);
    table = std::move(found);
}

// ---- TFPrintProGrid

int32_t TFPrintProGrid::Load(const std::string& Jm, const std::function<bool()>& Read) {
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
    const TGridMacroRec key{MacroCallKey(TxId, {})};
    const auto it = std::lower_bound(JxGridMacro.begin(), JxGridMacro.end(), key, KeyLess);
    if (it == JxGridMacro.end() || it->TxID != key.TxID)
        return false;
    ACol = it->Col;
    ARow = it->Row;
    return true;
}

void TFPrintProGrid::GetPrintCellSize(int32_t ACol, int32_t ARow, int32_t& AWidth, int32_t& AHeight) const {
    const TGridArea a = PrGrid.Span(ACol, ARow);
    int64_t w = 0, h = 0;
    for (int32_t c = a.Col; c < a.Col + a.Cols && c < PrGrid.ColCount(); ++c)
        w += PrGrid.ColWidth(c);
    for (int32_t r = a.Row; r < a.Row + a.Rows && r < PrGrid.RowCount(); ++r)
        h += PrGrid.RowHeight(r);
    const platform::TPoint printer = PrinterResolution();
    const int64_t screen = std::max(platform::Screen().PixelsPerInch(), 1);
    AWidth = int32_t(w * printer.X / screen);
    AHeight = int32_t(h * printer.Y / screen);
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
    PrGrid.RichText = true;
    cell->Value = *ss;
}

void TFPrintProGrid::AddGra(std::string_view ID, std::string_view Cast, const std::string& TX) {
    TGridCell* cell = MacroCell(ID, Cast);
    if (!cell)
        return;
    if (TX.empty()) {
        cell->Picture.reset();
        return;
    }
    int32_t w = 0, h = 0;
    const std::string bytes = platform::PictureFileBytes(TX, MaxPictureBytes, MaxPicturePixels, &w, &h);
    QImage img;
    if (bytes.empty() || !img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size())))
        throw platform::EInvalidGraphic("Neznámý formát obrázku: " + TX);
    constexpr double mmPerPixel = 25.4 / PictureFileDpi;
    auto pic = std::make_shared<platform::TPictureDevice>(img.width() * mmPerPixel, img.height() * mmPerPixel,
                                                          int32_t(PictureFileDpi));
    pic->RecordPainting(
        [&](QPainter& p) { p.drawImage(QRect(0, 0, pic->PageWidth(), pic->PageHeight()), img); });
    cell->Picture = std::move(pic);
}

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
