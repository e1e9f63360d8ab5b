/*
 * Gathers the header and the visible rows in one UTF-8 string and converts and writes it in a
 * single step at the end, so the file is untouched until the last row has been read.
 */
#include "printing/qt/KGridCsv.h"

#include "foundation/qt/KGrid.h"
#include "printing/DataSetManager.h" // VarLineText
#include "platform/AnsiCodec.h"
#include "platform/Files.h"

namespace tarvo {

void ExportKGridCSV(TKGrid& Q, const std::string& Fn, char WSep, const TGetVarArray& GetHdr,
                    const TGetVarArray& GetLine, bool IsHeader) {
    std::string out;
    const auto first = [&](const TVarArray& a) {
        if (!a.empty())
            out += VarLineText(a[0], WSep) + "\r\n";
    };
    if (IsHeader && Q.FixedRows > 0 && GetHdr)
        first(GetHdr(&Q));
    for (int r = Q.FixedRows; GetLine && r < Q.RowCount(); ++r) {
        if (Q.isRowHidden(r))
            continue;
        // The provider receives just the grid, so the current row tells it which line is wanted.
        Q.setCurrentIndex(Q.model()->index(r, 0));
        first(GetLine(&Q));
    }
    platform::WriteFileAtomic(Fn, platform::AnsiCodec().FromUtf8(out));
}

} // namespace tarvo
