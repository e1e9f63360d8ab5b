// Editing one record of a dBASE table in place: new values written into the record's own bytes, each
// formatted as the table writer formats it; a memo text appended to the memo file.
#pragma once

#include "platform/DataSet.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tarvo::platform {

class TDbfTable;

// Writes the values into record rec of the table's file: only the bytes of the given fields of that
// record change, the header stays as it was. A memo text is appended to the memo file (an empty one
// clears the block number). Raises EDbfError for a value that does not fit, for a field type the writer
// does not write and for a damaged memo file ("Poškozený soubor memo: " and its name; nothing is written
// then), and when a file cannot be written. The table object keeps the
// old values: read the file again to see the new ones.
void UpdateDbfRecord(const TDbfTable& table, uint32_t rec, const std::vector<std::pair<int32_t, TFieldValue>>& values);

} // namespace tarvo::platform
