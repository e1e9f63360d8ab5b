// The rows of a grid exported as delimited text through the caller's providers (the in-memory tables'
// exports are printing/DataSetManager's): the header from GetHdr when asked and the grid has fixed rows,
// then every visible row below the fixed ones, made the grid's current row, as GetLine's first line.
#pragma once

#include "foundation/DSysUtil_Types.h" // TGetVarArray

#include <string>

namespace tarvo {

class TKGrid;

// The file is written whole in the ANSI code page, lines ended by CR LF; the grid stays on the last row
// written.
void ExportKGridCSV(TKGrid& Q, const std::string& Fn, char WSep, const TGetVarArray& GetHdr,
                    const TGetVarArray& GetLine, bool IsHeader);

} // namespace tarvo
