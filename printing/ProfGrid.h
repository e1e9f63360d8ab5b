// The grid that print templates are filled in: cells with a text (RTF in rich-text mode), a picture, a
// font, alignment, fill and border lines, merged areas, column widths and row heights in screen pixels.
// Its settings text is the grid part of ZXL templates; a workbook's sheet can be imported into it, and a
// range of its cells is rendered into a picture at a printer's resolution.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

namespace platform {
class TPictureDevice;
class TXlsxBook;
} // namespace platform

// A border line: its width in screen pixels (0: none) and colour 0xRRGGBB.
struct TGridLine {
    int32_t Width = 0;
    int32_t Color = 0;
    bool operator==(const TGridLine&) const = default;
};

enum class TGridAlign : uint8_t { Left, Center, Right };
enum class TGridVAlign : uint8_t { Top, Center, Bottom };

struct TGridCell {
    std::string Value;
    std::string FontName; // empty: the grid's
    double FontSize = 0;  // points; 0: the grid's
    bool Bold = false, Italic = false;
    int32_t Color = 0; // of the text, 0xRRGGBB
    int32_t Fill = -1; // 0xRRGGBB; -1: none
    TGridAlign Align = TGridAlign::Left;
    TGridVAlign VAlign = TGridVAlign::Center;
    bool WordWrap = true;
    TGridLine Left, Top, Right, Bottom;
    // Shared by copies of the grid; replaced, never changed.
    std::shared_ptr<const platform::TPictureDevice> Picture;
};

// The cells from (Col, Row) over Cols columns and Rows rows.
struct TGridArea {
    int32_t Col = 0, Row = 0, Cols = 1, Rows = 1;
    bool Contains(int32_t c, int32_t r) const {
        return c >= Col && c < Col + Cols && r >= Row && r < Row + Rows;
    }
    bool operator==(const TGridArea&) const = default;
};

// The margins a printed page of the grid keeps, in inches as a workbook's page setup gives them.
struct TGridMargins {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TProfGrid {
public:
    // The largest grid a settings text or a sheet may give: an old workbook's sheet.
    static constexpr int32_t MaxCols = 256;
    static constexpr int32_t MaxRows = 65536;
    static constexpr int32_t MaxExtent = 10000;       // of a column or row, pixels
    static constexpr int64_t MaxTotalExtent = 100000; // of all columns or all rows, pixels
    static constexpr int32_t MaxPrintDpi = 9600;
    static constexpr size_t MaxCells = 262144; // stored
    static constexpr size_t MaxMerges = 4096;

    // Five by five cells with spreadsheet headers, Arial 10.
    TProfGrid();

    int32_t ColCount() const { return int32_t(FColWidths.size()); }
    int32_t RowCount() const { return int32_t(FRowHeights.size()); }
    // Cells, widths and heights outside the new size go; new columns and rows take the default size.
    void SetSize(int32_t cols, int32_t rows);
    int32_t ColWidth(int32_t c) const { return FColWidths.at(size_t(c)); }
    int32_t RowHeight(int32_t r) const { return FRowHeights.at(size_t(r)); }
    // Where each column (Cols) or row begins when the grid is rendered at Dpi (at most MaxPrintDpi), the
    // last element where the last one ends: the screen pixels before it times Dpi over the screen's pixels
    // per inch, truncated. A cell spans the difference of its edges.
    std::vector<int32_t> PrintEdges(bool Cols, int32_t Dpi) const;
    void SetColWidth(int32_t c, int32_t w) { FColWidths.at(size_t(c)) = w; }
    void SetRowHeight(int32_t r, int32_t h) { FRowHeights.at(size_t(r)) = h; }

    // The cell as stored; nullptr for an empty one.
    const TGridCell* Cell(int32_t c, int32_t r) const;
    // The cell, made empty when it is not stored; raises for one outside the grid or past MaxCells.
    TGridCell& CellAt(int32_t c, int32_t r);
    // The stored cells by column, then row.
    const std::map<std::pair<int32_t, int32_t>, TGridCell>& Cells() const { return FCells; }

    // The merged area of the cell, or the cell alone.
    TGridArea Span(int32_t c, int32_t r) const;
    // Whether the cell lies in a merged area that it does not begin.
    bool IsMergedTail(int32_t c, int32_t r) const;
    // Areas that overlap the new one are unmerged first; an area of one cell merges nothing. Raises for an
    // area outside the grid or past MaxMerges.
    void Merge(const TGridArea& a);
    const std::vector<TGridArea>& Merges() const { return FMerges; }

    // The settings text: the size, flags, default font, print margins, widths and heights, merged areas and
    // the stored cells with their values and formats (pictures are not part of it).
    std::vector<std::string> SaveToIniStrings() const;
    // The grid replaced by a settings text; false, the grid unchanged, for a text it does not read or one
    // past the limits above (more cells, merged areas or total extent).
    bool LoadFromIniStrings(const std::vector<std::string>& lines);
    // The same for a whole text, its lines ended by CR LF, LF or CR.
    bool LoadFromIniText(std::string_view text);
    // The grid replaced by the stored cells and merged areas of a workbook's sheet from its first cell (A1
    // at the first template cell): values, fonts, alignment, fills, borders (a merged area's right and
    // bottom lines those of its right and bottom cells), merged areas, widths, heights and the page margins;
    // the flags and the default font stay. Raises EXlsxError for a sheet past the grid's limits.
    void ImportFromExcel(const platform::TXlsxBook& book, int32_t sheet);

    // The cells from (FromCol, FromRow) to (ToCol, ToRow) rendered into a picture at Dpi: screen
    // pixels are scaled by Dpi over the screen's pixels per inch, pictures are stretched to their cells
    // when StretchPictures is set, RTF values of a rich-text grid keep their formatting. An empty range
    // gives an empty picture.
    std::unique_ptr<platform::TPictureDevice> PrintToEMF(int32_t FromCol, int32_t FromRow, int32_t ToCol,
                                                         int32_t ToRow, int32_t Dpi) const;

    // Spreadsheet look: column 0 and row 0 are the headers and the cells begin at 1.
    bool Headers = true;
    // Values are read as RTF (a plain text stays plain).
    bool RichText = false;
    bool StretchPictures = false;
    std::string FontName = "Arial";
    double FontSize = 10;
    TGridMargins PrintMargins;

private:
    template <class Text> bool LoadFrom(const Text& text);

    std::vector<int32_t> FColWidths, FRowHeights;
    // The merged areas by column: their first and end row and index, by first row; made on demand.
    struct TSpanRef {
        int32_t RowFrom, RowTo;
        size_t Index;
    };
    const std::vector<TSpanRef>& MergesOfColumn(int32_t c) const;

    std::vector<TGridArea> FMerges; // never overlapping
    mutable std::vector<std::vector<TSpanRef>> FMergeIndex;
    mutable bool FIndexed = false;
    std::map<std::pair<int32_t, int32_t>, TGridCell> FCells;
};

} // namespace tarvo
