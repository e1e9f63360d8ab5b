// The grid template filler: a print template in a grid (a ZXL template or a workbook's first sheet) whose
// macro cells are cleared and found by key, filled with texts, rich text and pictures; the caller renders
// the filled grid into a picture at printer resolution.
//
// A ZXL template: a 28-byte header (the signature "PRGRID_JX" padded with NULs in bytes 0 to 11, the
// text's length at 12, the compressed length N at 16, all little-endian; 20 to 27 unused) and N bytes of
// the grid's settings text in the ANSI code page, compressed as a zlib stream.
#pragma once

#include "platform/Exception.h"
#include "printing/ProfGrid.h"
#include "printing/XlsJxMacro_0.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TStream;
}

// Compressed data that zlib cannot read; the text is zlib's.
class EZlibError : public platform::Exception {
public:
    using Exception::Exception;
};

constexpr size_t ZxlHeaderSize = 28;
// The largest settings text a template may inflate to.
constexpr size_t MaxZxlText = size_t(64) << 20;

// Reads a ZXL template from the stream's position into the grid. False, the grid unchanged, for a header
// without the signature, a compressed length of 0 or beyond the stream, a text that is empty or larger
// than MaxZxlText, or one the grid does not read; raises EZlibError for a damaged compressed stream.
bool LoadGridFromZxlStream(TProfGrid& grid, platform::TStream& stream);
// The grid's settings text as a ZXL template.
void SaveGridToZxlStream(const TProfGrid& grid, platform::TStream& stream);

// Clears the macro cells of the grid from its first template cell (1, 1 with spreadsheet headers, else
// 0, 0), column by column, passing over the cells a merged area covers beyond its first, and replaces
// the table by their records, sorted by key.
void CollectGridMacros(TProfGrid& grid, std::vector<TGridMacroRec>& table);

class TFPrintProGrid : public TFXlsJxMacro_ {
public:
    // The ZXL file Jm loaded and its macros collected: their number; -1 while a load runs or when the
    // file is missing or cannot be loaded (the grid then keeps what the failure left). A damaged
    // compressed stream raises EZlibError after the load has ended.
    int32_t LoadZxl(const std::string& Jm);
    // The same for the first sheet of the workbook Jm, imported with its borders; the grid then reads its
    // values as rich text.
    int32_t LoadXls(const std::string& Jm);

    using TFXlsJxMacro_::FindMacro;
    using TFXlsJxMacro_::GetPrintCellSize;
    // The cell of the key; false (ACol, ARow unchanged) when it is not there or a load runs.
    bool FindMacro(const std::string& TxId, int32_t& ACol, int32_t& ARow) const override;
    // The cell or the merged area it begins, in printer pixels: the screen pixels summed, times the
    // printer's pixels per inch over the screen's, truncated.
    void GetPrintCellSize(int32_t ACol, int32_t ARow, int32_t& AWidth, int32_t& AHeight) const override;

    void AddStr(std::string_view ID, std::string_view Cast, const std::string& TX) override;
    // The lines joined with LF.
    void AddStringList(std::string_view ID, std::string_view Cast,
                       const std::vector<std::string>& ss) override;
    // The RTF text as the cell's value, the grid switched to rich text: rendered with its formatting.
    void AddRtf(std::string_view ID, std::string_view Cast, const std::string* ss) override;
    // The picture of the file TX in the cell; an empty name removes the cell's picture. A file that is
    // not a picture raises platform::EInvalidGraphic.
    void AddGra(std::string_view ID, std::string_view Cast, const std::string& TX) override;
    // A copy of MF in the cell; none removes the cell's picture.
    void AddGra1(std::string_view ID, std::string_view Cast, std::unique_ptr<platform::TPictureDevice>& MF,
                 bool uvolni) override;

    TProfGrid PrGrid;

private:
    // A load of the file Jm by Read, which tells whether it read the grid.
    int32_t Load(const std::string& Jm, const std::function<bool()>& Read);
    // The cell of the key, nullptr when it is not there.
    TGridCell* MacroCell(std::string_view ID, std::string_view Cast);

    std::vector<TGridMacroRec> JxGridMacro; // sorted by key once loaded
};

} // namespace tarvo
