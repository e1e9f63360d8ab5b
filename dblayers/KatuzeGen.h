// The builder of the area table: reads registry exchange files (municipalities and cadastral areas with
// their definition points and outlines) and writes katuze.sqlite with the tables KATUZE, KUGEOM and the
// lookup tables the overview reads.
#pragma once

#include <string>
#include <vector>

namespace tarvo {

// Writes the table atomically; raises the reader's or the database's error, the target left as it was.
// Returns the number of areas written.
int KatuzeGen(const std::vector<std::string>& sources, const std::string& target);

} // namespace tarvo
