// A workbook written row by row, for tables of any length: the formats and each sheet's column widths are
// declared ahead, every row goes at once into a private temporary file of its sheet, so memory stays flat
// whatever the number of rows; Close packs the sheets into the workbook and writes it atomically. A writer
// freed without Close leaves no workbook and no temporary file.
#pragma once

#include "platform/xlsx/Xlsx.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {

// One cell of a row: empty, a text (UTF-8) or a number, in a format declared ahead (0: the default).
struct TXlsxCell {
    enum class TKind : uint8_t { Empty, Text, Number };
    TKind Kind = TKind::Empty;
    std::string_view Text{};
    double Number = 0;
    int32_t Format = 0;
};

class TXlsxSheetWriter {
public:
    explicit TXlsxSheetWriter(std::string fileName);
    ~TXlsxSheetWriter();
    TXlsxSheetWriter(const TXlsxSheetWriter&) = delete;
    TXlsxSheetWriter& operator=(const TXlsxSheetWriter&) = delete;

    // The number of the format for the cells (from 1), before the first sheet; an equal format declared
    // again gets the same number.
    int32_t AddFormat(const TXlsxFormat& format);
    // A new sheet after the last (its name made safe with TXlsxBook::SafeSheetName; a name taken already
    // raises EXlsxError) with the widths of its first columns in characters; rows go to it from row 1.
    void AddSheet(const std::string& name, const std::vector<double>& widths);
    // The next row of the current sheet, its cells from column 1; raises EXlsxError before the first sheet,
    // EFCreateError when the temporary file cannot be written.
    void AddRow(const std::vector<TXlsxCell>& cells);
    int32_t Rows() const;

    // Writes the workbook (at least one sheet: an empty "List1" when none was added); raises EXlsxError or
    // EFCreateError, and the target is then as it was.
    void Close();

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

} // namespace tarvo::platform
