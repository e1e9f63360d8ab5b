// Removal of database links: a copy of a DGN drawing whose elements lose the chosen groups of
// linkages (kind, second word, entity).
#pragma once

#include "foundation/DSysUtil_CompareRecs.h" // TDgnDbLnk0

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TDgnObj;

// The 8-character label of a link kind: the database kinds, DMRS, else "?? %4xh".
std::string DelMslLabel(uint16_t DbID);
// The drawing's link index rebuilt, its groups in the index's order.
std::vector<TDgnDbLnk0> DelMslSkupiny(TDgnObj& Dgn);
// "%s %-4d %d": label, entity and greatest link of a group.
std::string DelMslRadek(const TDgnDbLnk0& G);
// The output name as a copy is written: ".DGN" appended without an extension, the input drawing's
// folder put in front without a folder.
std::string DgnVystupniJmeno(const std::string& Name, const std::string& Input);
// The drawing copied into Out with the linkages of every group removed; nothing without a group.
void DelMsl(TDgnObj& Dgn, const std::string& Out, const std::vector<TDgnDbLnk0>& Groups);

} // namespace tarvo
