// The DGN commands of the command table: each opens its tool for the active DGN drawing.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace tarvo {

class TGDSource;
class TGdsDgn;

// Whether DgnDavkaCmd opens a tool for the command number.
bool DgnDavkaProvadi(uint16_t Cmd);
// Opens the tool of the command for the drawing, owned by Owner; the cadastral-area code goes to the
// tools that take it. A number without a tool, or no drawing, does nothing.
void DgnDavkaCmd(uint16_t Cmd, TGdsDgn* Dgn, int32_t& AKatuze_Kod, QWidget* Owner);
// The addition of links to a DGN drawing after the element filter of its command ended with OK: the
// linked copy's name, empty when none was written (or the source is no DGN drawing).
std::string DgnDavkaAddMsl(TGDSource& Dgn, QWidget* Owner);
// The copy of the elements that the element filter of command 29 selects: into a new DGN file the user
// chooses ("Výstupní DGN", ".DGN" appended); the drawing's own file is refused.
void DgnDavkaCopySel(TGDSource& Dgn, QWidget* Owner);

} // namespace tarvo
