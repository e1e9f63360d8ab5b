// The temporary result table of the search windows: an in-memory dataset with the structure of a query
// and its empty dBASE file in the private temporary folder, deleted with its companion files.
#pragma once

#include "platform/DataSet.h"

#include <string>

namespace tarvo {

// Tb gets the fields of Source (with JeRecNo an integer "RecNo_" after them), no records, open; the empty
// dBASE file of that structure is written to TbName, a new unique "_Hl" file of the private temporary
// folder when TbName is empty. Raises platform::EDbfError when the file cannot be written (Tb then has
// the fields all the same).
void ThCopyStructure(const platform::TDataSet& Source, bool JeRecNo, platform::TDataSet& Tb, std::string& TbName);
// Closes Tb and deletes its file with its ".mdx" and ".dbt" files; TbName becomes empty.
void SmazTbHl(platform::TDataSet& Tb, std::string& TbName);

} // namespace tarvo
