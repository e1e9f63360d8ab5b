// Cell-grid tables: printed forms laid out as rows and columns in hundredths of a millimetre, with
// per-edge border lines, merged cells and cells that carry text or ask their owner for it. A layout is
// stored in a `.bgr` file.
#pragma once

#include "foundation/DMemRec_Variants.h" // TMemCell
#include "foundation/DSysUtil_Palette.h" // TFontDesc
#include "platform/Font.h"
#include "platform/Types.h" // TRect

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::platform {
class TStream;
class TCanvas;
} // namespace tarvo::platform

namespace tarvo {

#pragma pack(push, 1)

struct TSirkaBunkyRec {
    uint8_t Lokraj = 0; // left border width
    uint8_t Pokraj = 0; // right border width
    uint16_t Sirka = 0; // inner width
    int32_t Full() const { return Lokraj + Sirka + Pokraj; }
    friend bool operator==(const TSirkaBunkyRec&, const TSirkaBunkyRec&) = default;
};

struct TVyskaBunkyRec {
    uint8_t Hokraj = 0; // top border
    uint8_t Dokraj = 0; // bottom border
    uint16_t Vyska = 0; // inner height
    int32_t Full() const { return Hokraj + Vyska + Dokraj; }
    friend bool operator==(const TVyskaBunkyRec&, const TVyskaBunkyRec&) = default;
};

struct TCaraBunky {
    uint8_t Sila = 0;  // width, 0.01 mm
    uint8_t Barva = 0; // colour index
    uint8_t Styl = 0;  // line style index
    uint8_t Videt = 0; // non-zero: drawn (a byte, as files may hold any value)
    friend bool operator==(const TCaraBunky&, const TCaraBunky&) = default;
};

struct TAtrBunky {
    TCaraBunky Left, Top, Right, Bottom;
    // Positive: the top-left cell of a block of nCols + 1 columns and nRows + 1 rows; negative: covered.
    int16_t nCols = 0;
    int16_t nRows = 0;
    // The cell's data object: its 1-based number in the table's TCellGrid, 0 for none. Stored as 0.
    uint32_t Data = 0;
    friend bool operator==(const TAtrBunky&, const TAtrBunky&) = default;
};

struct TDataBunkyAtr {
    uint8_t Typ = 0;   // text kind
    uint8_t Alig = 0;  // alignment 1-9
    uint8_t ColTx = 0; // text colour index
    uint8_t dva = 0;   // non-zero: two-line cell
    TFontDesc Dsc;
};

#pragma pack(pop)

static_assert(sizeof(TSirkaBunkyRec) == 4 && sizeof(TVyskaBunkyRec) == 4 && sizeof(TCaraBunky) == 4);
static_assert(sizeof(TAtrBunky) == 24 && offsetof(TAtrBunky, nCols) == 16 && offsetof(TAtrBunky, Data) == 20);
static_assert(sizeof(TDataBunkyAtr) == 12 && offsetof(TDataBunkyAtr, Dsc) == 4);

struct TCellAtr {
    TAtrBunky ram;
    platform::TRect rect;  // from the row's and column's top and left edges to the end of the inner area
    platform::TRect Linky; // border thicknesses in pixels
};

// The owner's text of a data cell (UTF-8).
using TGetCellStr = std::function<std::string(int32_t ACol, int32_t ARow)>;

class TDrawTable {
public:
    virtual ~TDrawTable() = default;
    // X and Y pixels per inch.
    void SetPixSize(double X, double Y);
    int32_t MmToPixH(double mm) const;
    int32_t MmToPixW(double mm) const;
    double PixPerMh() const { return FPixPerMh; }
    double PixPerMw() const { return FPixPerMw; }
    double Scale() const { return FScale; }
    // Pixels per 0.01 mm at the scale.
    double GetVKoefH() const { return VKoefH; }
    double GetVKoefW() const { return VKoefW; }
    virtual void SetScale(double Value) = 0;
    // Millimetres.
    virtual double GetHdrHeight() = 0;
    virtual double GetHeight() = 0;
    virtual double GetWidth() = 0;
    virtual void Draw(int32_t X, int32_t Y, platform::TCanvas& Canv) = 0;

    TGetCellStr FGetCellStr;

protected:
    // To the nearest, ties to even.
    static int32_t Round(double x);
    void RecomputeKoef();

    double FScale = 1.0;
    double FPixPerMh = 96 / 25.4;
    double FPixPerMw = 96 / 25.4;
    double HPix = 96;
    double VKoefH = 0; // pixels per 0.01 mm at the scale
    double VKoefW = 0;
};

class TDataBunky {
public:
    TDataBunky(TDrawTable* aOwn, const TDataBunkyAtr& aF) : F(aF), FOwn(aOwn) {}
    // The global name of the font, "Arial" outside the list (UTF-8).
    std::string FontName() const;
    int32_t FontVel() const { return F.Dsc.Height; }
    // The text shown by kind (UTF-8).
    std::string GetStr(int32_t ACol, int32_t ARow) const;

    std::string Text; // ANSI, as stored
    TDataBunkyAtr F;

private:
    TDrawTable* FOwn;
};

// One TAtrBunky per cell; the cells' data objects live here.
class TCellGrid : public TMemCell {
public:
    TCellGrid(int32_t Cols, int32_t Rows) : TMemCell(sizeof(TAtrBunky), Cols, Rows, 64) {}
    TAtrBunky Cell(int32_t ACol, int32_t ARow);
    void SetCell(int32_t ACol, int32_t ARow, const TAtrBunky& a);
    // None for a cell without data.
    TDataBunky* Data(const TAtrBunky& a) const;
    // Replaces the cell's data object (nullptr: none).
    void SetData(int32_t ACol, int32_t ARow, std::unique_ptr<TDataBunky> d);

private:
    std::vector<std::unique_ptr<TDataBunky>> FData;
};

class TBunkyGridu : public TDrawTable {
public:
    // A table of one row and one column (15 mm by 5 mm) at the screen's pixels per inch.
    TBunkyGridu();

    int32_t ColCount() const { return FColCount; }
    int32_t RowCount() const { return FRowCount; }
    int32_t HdrRowCount() const { return FHdrRowCount; }
    // Heading rows at the top; the row below them is the data template.
    void SetHdrRowCount(int32_t Value) { FHdrRowCount = Value; }
    double VyskaBunkyKoef() const { return FVyskaBunkyKoef; }
    void SetVyskaBunkyKoef(double Value) { FVyskaBunkyKoef = Value; }
    TCellGrid& MemCell() { return *FMemCell; }

    // Rebuilds the sizes from the defaults and replaces every cell by a plain one.
    void SetColRowCount(int32_t Col, int32_t Row);
    TVyskaBunkyRec GetVyskaBunky(int32_t Index) const;
    TSirkaBunkyRec GetSirkaBunky(int32_t Index) const;
    // EInvalidGridOperation "Grid index out of range" outside the table.
    void SetVyskaBunky(int32_t Index, const TVyskaBunkyRec& Value);
    void SetSirkaBunky(int32_t Index, const TSirkaBunkyRec& Value);
    static TCaraBunky SetCaraBunky(uint8_t aBarva, uint8_t aSila, uint8_t aStyl, bool aVid);

    void SetScale(double Value) override;
    double GetHdrHeight() override;
    double GetHeight() override;
    double GetWidth() override;

    // Pixel rectangles relative to the table's origin. GetCellAtr takes a merged block's right and
    // bottom from its bottom-right cell.
    void GetRamAtr(int32_t ACol, int32_t ARow, platform::TRect& Rect, platform::TRect& Linky) const;
    void GetCellAtr0(int32_t ACol, int32_t ARow, TCellAtr& CellAtr) const;
    void GetCellAtr(int32_t ACol, int32_t ARow, TCellAtr& CellAtr) const;
    // A cell font at Kx, Ky pixels per point; strike-out and pitch from F.
    platform::TFont CreateMujFont(const platform::TFont& F, const TFontDesc& aDsc, double Kx,
                                  double Ky) const;
    void NastavFnDsc(const TFontDesc& aDsc, double koefX, double KoefY);

    void Draw(int32_t X, int32_t Y, platform::TCanvas& Canv) override;
    void DrawRows(int32_t Row1, int32_t Row2, int32_t X0, int32_t Y0, platform::TCanvas& Canv);
    // The template row's side lines down through Rows data rows; the bottom y.
    int32_t DrawDataCols(int32_t Rows, int32_t X0, int32_t Y0, platform::TCanvas& Canv);
    // Record Index of a page, Index rows below the first template row, drawn with template row Row below
    // the heading (the row kind); Row 99: a text record.
    void DrawDataRow(int32_t Row, int32_t Index, int32_t X0, int32_t Y0, platform::TCanvas& Canv);
    // The cell's text placed in Area (relative to X0, Y0) as the table's rows place it: by its alignment in
    // its font, a data row's two-line cell with a backslash as a fraction; the canvas's clip, colour and mode
    // are the caller's.
    void PisTextBunky(platform::TCanvas& Canv, const TDataBunky& d, const std::string& text,
                      const platform::TRect& Area, int32_t X0, int32_t Y0, bool DataRow) const;

    platform::TFont AF; // the font cell fonts are realised through

    // The layout file. A bad magic, or counts that do not fit the bytes, raise EInvalidGridOperation
    // "Invalid image" with the table as it was.
    void SaveToStream(platform::TStream& st);
    void SaveToFile(const std::string& jm);
    void LoadFromStream(platform::TStream& mm);
    // The name with ".bgr"; a relative name is looked for in the program's and installation folders.
    void LoadFromFile(const std::string& jm);
    // The layout's bytes as SaveToStream writes them.
    std::string LayoutBytes();
    void LoadFromBytes(std::string_view b);

private:
    enum : uint8_t { sdTop = 1, sdBottom = 2, sdLeft = 4, sdRight = 8 };
    void StartPass();
    // A border line across From..To at At; a non-zero Index makes it grow up (left) from At.
    void Linka(platform::TCanvas& Canv, const TCaraBunky& c, bool horizontal, int32_t At, int32_t From,
               int32_t To, int32_t Index) const;
    void CellLines(platform::TCanvas& Canv, int32_t ACol, int32_t ARow, int32_t X0, int32_t Y0,
                   uint8_t Sides) const;
    void DrawCellText(platform::TCanvas& Canv, const TDataBunky& d, const std::string& text,
                      const TCellAtr& ca, int32_t Shift, int32_t X0, int32_t Y0, bool DataRow);
    void DrawTextRecord(platform::TCanvas& Canv, const TDataBunky& d, const std::string& text,
                        const TCellAtr& ca, int32_t Shift, int32_t X0, int32_t Y0);
    double FullRowsMm(int32_t Row1, int32_t Row2) const;
    template <class R> std::vector<R> DefaultSizes(int32_t n, double mm) const;

    std::vector<TVyskaBunkyRec> FVyskaBunek;
    std::vector<TSirkaBunkyRec> FSirkaBunek;
    std::unique_ptr<TCellGrid> FMemCell;
    int32_t FColCount = 0;
    int32_t FRowCount = 0;
    int32_t FHdrRowCount = 0;
    double FVyskaBunkyKoef = 1.0;
    int32_t FDefLineW = 15;
    double FDefaultRowHeight = 5;
    double FDefaultColWidth = 15;
    TColorTable256 FBarvy{}; // the colour table of the drawing pass
};

} // namespace tarvo
