/*
 * Holds a table's row and column sizes, cell attributes and data objects, converts millimetres to
 * pixels, and turns the whole layout into bytes and back. Saving goes through LayoutBytes, whether
 * the target is a stream or a file; loading from either ends in LoadFromBytes, which parses into
 * local variables first and only then rebuilds the table with SetColRowCount and fills it. Sizes
 * are kept in hundredths of a millimetre, so sums stay whole numbers until the final factor 0.01.
 * A cell refers to its data object by a number that has meaning only within the current TCellGrid,
 * which is why it is written as 0 and given out afresh on loading.
 */
#include "geomplan/DGridAtr.h"

#include "foundation/DSysUtil_Files.h" // FindInstallFile
#include "foundation/JxDevInf.h"       // DevInfCtx
#include "foundation/JxGrid.h"         // EInvalidGridOperation
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Stream.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

namespace tarvo {
namespace {

constexpr int32_t BgrMagic = 0x0400BC1A;
constexpr int32_t WriteChunk = 1 << 20;

[[noreturn]] void InvalidImage() {
    throw EInvalidGridOperation("Invalid image");
}

// Reads the layout's bytes; anything that would pass their end is an invalid image.
class TBgrReader {
public:
    explicit TBgrReader(std::string_view b) : FB(b) {}
    size_t Left() const { return FB.size() - FPos; }
    // Compares n with the bytes left instead of adding it to the position, so a huge length cannot
    // wrap; a negative one is refused before the cast to unsigned.
    void Need(int64_t n) const {
        if (n < 0 || static_cast<uint64_t>(n) > Left())
            InvalidImage();
    }
    // T must be trivially copyable. The copy goes through memcpy because a record may start at any
    // offset, for instance after a text of odd length.
    template <class T> T Get() {
        T v;
        Need(sizeof v);
        std::memcpy(&v, FB.data() + FPos, sizeof v);
        FPos += sizeof v;
        return v;
    }
    // The result is a view into the input, not a copy, so the input must outlive it.
    std::string_view Bytes(int64_t n) {
        Need(n);
        std::string_view s = FB.substr(FPos, static_cast<size_t>(n));
        FPos += static_cast<size_t>(n);
        return s;
    }

private:
    std::string_view FB;
    size_t FPos = 0;
};

// Records are copied as they lie in the file, which holds them little-endian.
static_assert(std::endian::native == std::endian::little);

// Copies the object's raw memory, so T must be a plain record without pointers or padding that
// matters; the packed records of the header qualify.
template <class T> void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void Patch(std::string& out, size_t at, int32_t v) {
    std::memcpy(out.data() + at, &v, sizeof v);
}

// A line of width 0 is marked as not drawn.
TCaraBunky PlainLine(uint8_t width) {
    return TBunkyGridu::SetCaraBunky(0, width, 0, width > 0);
}

} // namespace

// TDrawTable

int32_t TDrawTable::Round(double x) {
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(x));
}

void TDrawTable::SetPixSize(double X, double Y) {
    HPix = X;
    FPixPerMw = X / 25.4;
    FPixPerMh = Y / 25.4;
    RecomputeKoef();
}

// Must run after each change of resolution or scale, as the two factors are stored. At 96 pixels
// per inch and scale 1 they are 96 / 25.4 * 0.01, about 0.0378 pixels per unit.
void TDrawTable::RecomputeKoef() {
    VKoefW = FPixPerMw * 0.01 * FScale;
    VKoefH = FPixPerMh * 0.01 * FScale;
}

int32_t TDrawTable::MmToPixH(double mm) const {
    return Round(mm * FPixPerMh * FScale);
}

int32_t TDrawTable::MmToPixW(double mm) const {
    return Round(mm * FPixPerMw * FScale);
}

// TDataBunky

std::string TDataBunky::FontName() const {
    const auto& names = PaletteCtx().FontNames;
    return F.Dsc.iFont < names.size() ? names[F.Dsc.iFont] : std::string("Arial");
}

// Kind 0 is the stored text, kind 1 the stored text followed by the owner's, kind 2 the owner's
// alone. Only the stored text is converted, since the callback already returns UTF-8. With no
// callback set, a placeholder shows the position, such as "C=2,R=3" for kind 2.
std::string TDataBunky::GetStr(int32_t ACol, int32_t ARow) const {
    const bool callback = FOwn != nullptr && FOwn->FGetCellStr;
    char buf[64];
    switch (F.Typ) {
    case 0:
        return AnsiToUtf8(Text);
    case 1:
        if (callback)
            return AnsiToUtf8(Text) + FOwn->FGetCellStr(ACol, ARow);
        std::snprintf(buf, sizeof buf, ", C=%d,R=%d", ACol, ARow);
        return AnsiToUtf8(Text) + buf;
    case 2:
        if (callback)
            return FOwn->FGetCellStr(ACol, ARow);
        std::snprintf(buf, sizeof buf, "C=%d,R=%d", ACol, ARow);
        return buf;
    default:
        return "??? typ";
    }
}

// TCellGrid

TAtrBunky TCellGrid::Cell(int32_t ACol, int32_t ARow) {
    // Returns a copy; a change to it reaches the grid only through SetCell.
    TAtrBunky a;
    GetCell(ACol, ARow, &a);
    return a;
}

void TCellGrid::SetCell(int32_t ACol, int32_t ARow, const TAtrBunky& a) {
    PutCell(ACol, ARow, &a);
    Post();
}

// Numbers are 1-based: 1 means FData[0]. The result is also null for a slot whose object was
// released. The grid keeps ownership.
TDataBunky* TCellGrid::Data(const TAtrBunky& a) const {
    return a.Data == 0 || a.Data > FData.size() ? nullptr : FData[a.Data - 1].get();
}

// The old object is destroyed but its slot stays, because erasing it would shift the numbers other
// cells hold. A new object is always appended, so FData grows with each replacement until the grid
// itself is replaced.
void TCellGrid::SetData(int32_t ACol, int32_t ARow, std::unique_ptr<TDataBunky> d) {
    TAtrBunky a = Cell(ACol, ARow);
    if (a.Data != 0 && a.Data <= FData.size())
        FData[a.Data - 1].reset();
    a.Data = 0;
    if (d) {
        FData.push_back(std::move(d));
        a.Data = static_cast<uint32_t>(FData.size());
    }
    SetCell(ACol, ARow, a);
}

// TBunkyGridu

TBunkyGridu::TBunkyGridu() {
    SetPixSize(DevInfCtx().ScreenPPIX, DevInfCtx().ScreenPPIY);
    SetColRowCount(1, 1);
}

// Rows (columns) of mm each: the first with a leading edge, every one with a trailing edge.
template <class R> std::vector<R> TBunkyGridu::DefaultSizes(int32_t n, double mm) const {
    const auto edge = static_cast<uint8_t>(FDefLineW);
    std::vector<R> out(n);
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t lead = i == 0 ? edge : 0;
        // The borders are taken out of the given size, so each row or column measures mm in full.
        // For 5 mm and an edge of 15 the first row is 15 + 470 + 15 and the next 0 + 485 + 15,
        // both 500.
        out[i] = {lead, edge, static_cast<uint16_t>(Round(mm * 100) - lead - edge)};
    }
    return out;
}

void TBunkyGridu::SetColRowCount(int32_t Col, int32_t Row) {
    FColCount = std::max(Col, 0);
    FRowCount = std::max(Row, 0);
    FVyskaBunek = DefaultSizes<TVyskaBunkyRec>(FRowCount, FDefaultRowHeight);
    FSirkaBunek = DefaultSizes<TSirkaBunkyRec>(FColCount, FDefaultColWidth);
    // The old grid goes together with its data objects, so pointers obtained from Data are invalid
    // after this call.
    FMemCell = std::make_unique<TCellGrid>(FColCount, FRowCount);
    for (int32_t r = 0; r < FRowCount; ++r)
        for (int32_t c = 0; c < FColCount; ++c) {
            TAtrBunky a;
            a.Left = PlainLine(FSirkaBunek[c].Lokraj);
            // Below the first row Hokraj is 0, so the top line is hidden and the bottom line of
            // the row above serves both cells; columns work the same way with their left lines.
            a.Top = PlainLine(FVyskaBunek[r].Hokraj);
            a.Right = PlainLine(FSirkaBunek[c].Pokraj);
            a.Bottom = PlainLine(FVyskaBunek[r].Dokraj);
            FMemCell->SetCell(c, r, a);
        }
}

// An index outside the table yields a default row instead of an exception.
TVyskaBunkyRec TBunkyGridu::GetVyskaBunky(int32_t Index) const {
    TVyskaBunkyRec v;
    if (Index >= 0 && Index < FRowCount)
        v = FVyskaBunek[Index];
    else {
        v.Dokraj = static_cast<uint8_t>(FDefLineW);
        v.Vyska = static_cast<uint16_t>(Round(FDefaultRowHeight * 100));
    }
    // The factor scales the inner height only, not the borders: 470 at 1.5 gives 705. The clamp
    // keeps the result within 16 bits. FVyskaBunek stays unscaled, so storing a value read here
    // through SetVyskaBunky would apply the factor a second time.
    v.Vyska = static_cast<uint16_t>(std::clamp(Round(v.Vyska * FVyskaBunkyKoef), 0, 0xFFFF));
    return v;
}

TSirkaBunkyRec TBunkyGridu::GetSirkaBunky(int32_t Index) const {
    if (Index >= 0 && Index < FColCount)
        return FSirkaBunek[Index];
    TSirkaBunkyRec s;
    s.Pokraj = static_cast<uint8_t>(FDefLineW);
    s.Sirka = static_cast<uint16_t>(Round(FDefaultColWidth * 100));
    return s;
}

void TBunkyGridu::SetVyskaBunky(int32_t Index, const TVyskaBunkyRec& Value) {
    if (Index < 0 || Index >= FRowCount)
        throw EInvalidGridOperation("Grid index out of range");
    FVyskaBunek[Index] = Value;
}

void TBunkyGridu::SetSirkaBunky(int32_t Index, const TSirkaBunkyRec& Value) {
    if (Index < 0 || Index >= FColCount)
        throw EInvalidGridOperation("Grid index out of range");
    FSirkaBunek[Index] = Value;
}

// Takes colour before width, while the record holds width first.
TCaraBunky TBunkyGridu::SetCaraBunky(uint8_t aBarva, uint8_t aSila, uint8_t aStyl, bool aVid) {
    return {aSila, aBarva, aStyl, static_cast<uint8_t>(aVid ? 1 : 0)};
}

void TBunkyGridu::SetScale(double Value) {
    if (Value == FScale)
        return;
    FScale = Value;
    RecomputeKoef();
}

// Sums Row1 up to but not including Row2, with the height factor applied by GetVyskaBunky.
double TBunkyGridu::FullRowsMm(int32_t Row1, int32_t Row2) const {
    int64_t sum = 0;
    for (int32_t r = Row1; r < Row2; ++r)
        sum += GetVyskaBunky(r).Full();
    return sum * 0.01;
}

double TBunkyGridu::GetHdrHeight() {
    // The heading count is stored unchecked, both by its setter and on loading, so it is limited
    // to the existing rows here.
    return FullRowsMm(0, std::clamp(FHdrRowCount, 0, FRowCount));
}

double TBunkyGridu::GetHeight() {
    return FullRowsMm(0, FRowCount);
}

double TBunkyGridu::GetWidth() {
    int64_t sum = 0;
    for (int32_t c = 0; c < FColCount; ++c)
        sum += GetSirkaBunky(c).Full();
    return sum * 0.01;
}

// The layout file

std::string TBunkyGridu::LayoutBytes() {
    std::string out;
    // Magic, length (patched at the end), rows, columns, heading rows and a zero: 24 bytes in the
    // order LoadFromBytes reads them.
    for (int32_t v : {BgrMagic, 0, FRowCount, FColCount, FHdrRowCount, 0})
        Put(out, v);
    for (const auto& v : FVyskaBunek)
        Put(out, v);
    for (const auto& s : FSirkaBunek)
        Put(out, s);
    // A set, so a font used by many cells is named once, in index order.
    std::set<uint8_t> fonts;
    for (int32_t r = 0; r < FRowCount; ++r)
        for (int32_t c = 0; c < FColCount; ++c) {
            TAtrBunky a = FMemCell->Cell(c, r);
            if (const TDataBunky* d = FMemCell->Data(a))
                fonts.insert(d->F.Dsc.iFont);
            // Cleared only after the lookup above, which needs the number.
            a.Data = 0;
            Put(out, a);
        }
    std::string block;
    const auto& names = PaletteCtx().FontNames;
    for (uint8_t i : fonts)
        if (i < names.size())
            block += Utf8ToAnsi(names[i]) + '\0';
    // Each name ends with a zero and an empty name closes the list; without names the block is two
    // zero bytes.
    if (block.empty())
        block += '\0';
    block += '\0';
    Put(out, static_cast<int32_t>(block.size()));
    out += block;
    const size_t nAt = out.size();
    Put(out, int32_t{0});
    int32_t n = 0;
    for (int32_t r = 0; r < FRowCount; ++r)
        for (int32_t c = 0; c < FColCount; ++c) {
            const TDataBunky* d = FMemCell->Data(FMemCell->Cell(c, r));
            if (d == nullptr)
                continue;
            Put(out, c);
            Put(out, r);
            Put(out, d->F);
            Put(out, static_cast<int32_t>(d->Text.size()));
            out += d->Text;
            ++n;
        }
    // The number of data cells is known only after the walk, so its place was reserved at nAt.
    Patch(out, nAt, n);
    // The length leaves out the magic and itself. A 1 by 1 table without data takes 24 + 8 + 24 +
    // 6 + 4 = 66 bytes and stores 58.
    Patch(out, 4, static_cast<int32_t>(out.size() - 8));
    return out;
}

void TBunkyGridu::SaveToStream(platform::TStream& st) {
    const std::string b = LayoutBytes();
    // WriteBuffer takes a 32-bit count, so the bytes go out in pieces of at most 1 MiB.
    for (size_t at = 0; at < b.size(); at += WriteChunk)
        st.WriteBuffer(b.data() + at, static_cast<int32_t>(std::min<size_t>(WriteChunk, b.size() - at)));
}

void TBunkyGridu::SaveToFile(const std::string& jm) {
    platform::WriteFileAtomic(jm, LayoutBytes());
}

void TBunkyGridu::LoadFromBytes(std::string_view b) {
    struct TStoredData {
        int32_t Col, Row;
        TDataBunkyAtr F;
        std::string_view Text;
    };
    // Everything is read and checked before the table changes.
    TBgrReader in(b);
    if (in.Get<int32_t>() != BgrMagic)
        InvalidImage();
    // The stored length is skipped; the bounds come from the bytes actually given.
    in.Get<int32_t>();
    const auto rows = in.Get<int32_t>();
    const auto cols = in.Get<int32_t>();
    const auto hdr = in.Get<int32_t>();
    in.Get<int32_t>();
    if (rows < 0 || cols < 0)
        InvalidImage();
    // Each count against the bytes left before any product, so that no product can wrap.
    const uint64_t cellCount = uint64_t(rows) * uint64_t(cols);
    if (cellCount > in.Left() / sizeof(TAtrBunky))
        InvalidImage();
    // Checked before the vectors are allocated, so a false count cannot request a huge block. Two
    // rows and three columns need 5 * 4 + 6 * 24 = 164 bytes.
    in.Need((int64_t{rows} + cols) * 4 + int64_t(cellCount * sizeof(TAtrBunky)));
    std::vector<TVyskaBunkyRec> heights(rows);
    for (auto& v : heights)
        v = in.Get<TVyskaBunkyRec>();
    std::vector<TSirkaBunkyRec> widths(cols);
    for (auto& s : widths)
        s = in.Get<TSirkaBunkyRec>();
    const std::string_view cells = in.Bytes(int64_t(cellCount * sizeof(TAtrBunky)));
    const std::string_view fontBlock = in.Bytes(in.Get<int32_t>());
    const auto n = in.Get<int32_t>();
    constexpr int64_t minData = 3 * 4 + sizeof(TDataBunkyAtr);
    // Each data record takes at least 24 bytes: column, row, text length and the 12-byte
    // attributes. A negative n is passed as -1 so that Need refuses it.
    in.Need(n < 0 ? -1 : n * minData);
    std::vector<TStoredData> data(n);
    for (auto& d : data) {
        d.Col = in.Get<int32_t>();
        d.Row = in.Get<int32_t>();
        d.F = in.Get<TDataBunkyAtr>();
        d.Text = in.Bytes(in.Get<int32_t>());
        if (d.Col < 0 || d.Col >= cols || d.Row < 0 || d.Row >= rows)
            InvalidImage();
    }

    // Must come before the assignments below, since it resets the sizes and the cells.
    SetColRowCount(cols, rows);
    FHdrRowCount = hdr;
    FVyskaBunek = std::move(heights);
    FSirkaBunek = std::move(widths);
    for (uint64_t i = 0; i < cellCount; ++i) {
        TAtrBunky a;
        std::memcpy(&a, cells.data() + i * sizeof a, sizeof a);
        // A number from the file names no object in the new grid, and SetData would release
        // whatever object it happened to match.
        a.Data = 0;
        // Cells lie row by row: with 3 columns, i = 7 is column 1, row 2.
        const auto col = int32_t(i % uint64_t(cols)), row = int32_t(i / uint64_t(cols));
        // A block reaches no further than the table.
        if (a.nCols > 0)
            a.nCols = int16_t(std::min<int32_t>(a.nCols, cols - 1 - col));
        if (a.nRows > 0)
            a.nRows = int16_t(std::min<int32_t>(a.nRows, rows - 1 - row));
        FMemCell->SetCell(col, row, a);
    }
    for (size_t at = 0; at < fontBlock.size();) {
        const size_t end = std::min(fontBlock.find('\0', at), fontBlock.size());
        if (end == at)
            break;
        FontNameIndex(AnsiToUtf8(fontBlock.substr(at, end - at)));
        at = end + 1;
    }
    // If two records name the same cell, the later one replaces the earlier.
    for (const auto& d : data) {
        auto cell = std::make_unique<TDataBunky>(this, d.F);
        cell->Text = d.Text;
        FMemCell->SetData(d.Col, d.Row, std::move(cell));
    }
}

void TBunkyGridu::LoadFromStream(platform::TStream& mm) {
    // Takes everything from the current position to the end of the stream, so the layout must be
    // the last thing in it.
    const int64_t size = mm.Size() - mm.Position();
    if (size < 0 || size > INT32_MAX)
        InvalidImage();
    std::string b(static_cast<size_t>(size), '\0');
    mm.ReadBuffer(b.data(), static_cast<int32_t>(size));
    LoadFromBytes(b);
}

void TBunkyGridu::LoadFromFile(const std::string& jm) {
    std::string name = platform::ChangeFileExt(jm, ".bgr");
    // Never the current folder.
    if (!std::filesystem::path(name).is_absolute())
        name = FindInstallFile(name);
    if (name.empty())
        throw platform::EFOpenError("Soubor nelze otevřít " + platform::ChangeFileExt(jm, ".bgr"));
    std::error_code ec;
    // The size is tested before ec because the call sets ec. On failure the test is skipped and
    // ReadWholeFile deals with the file.
    if (std::filesystem::file_size(name, ec) > INT32_MAX && !ec)
        InvalidImage();
    LoadFromBytes(platform::ReadWholeFile(name));
}

} // namespace tarvo
