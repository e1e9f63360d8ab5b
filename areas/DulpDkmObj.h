// The removal of duplicate VFK elements from a work drawing: an element of the type and VFK identifiers
// of an earlier one, or a line of its feature through exactly its vertices, goes. The drawing's data file
// is saved beside it first (".DuplQYD"), then the drawing is rebuilt without the duplicates.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvo {

class TAbstractRepos;

// The element numbers of the duplicates, ascending, each once: of every pair the higher number, among
// VFK-marked elements whose extents lie within 1 m of each other.
std::vector<int32_t> NajdiDuplicity(TAbstractRepos& r);

// The drawing rebuilt without the elements (ascending numbers), object ids running from 1; the data file as
// it was is saved as "<name>.DuplQYD" first. Raises "Chyba při vytváření záložního souboru" when that copy
// cannot be written, and leaves the drawing as it was, as it does for an element it cannot read; a refused
// rebuild takes the copy back and says whether it could.
void OdstranPrvky(TAbstractRepos& r, const std::vector<int32_t>& prvky);

// The duplicates of the drawing removed; their count (0: nothing changed, no copy written).
int32_t OdstranDuplicity(TAbstractRepos& r);

} // namespace tarvo
