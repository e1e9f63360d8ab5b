// What the transformation windows share: every view redrawn after a preview key, and the look of their
// identical points (the fields, the groups and the grid of rows).
#pragma once

#include <cstdint>

class QGroupBox;
class QLineEdit;
class QString;
class QTableWidget;

namespace tarvo {

class TListDatKlice;

// A request, not a pass: the views redraw after this event, a newer request cutting the running one
// short, and nothing here draws or pumps.
void PrekresliVse();
// A number field red while its number is refused.
void Cervene(QLineEdit* e, bool Red);
// The group being entered in the info colour, the other in the window's.
void Zvyrazni(QGroupBox* g, bool On);
// A coordinate or a residual with the decimals; empty while undefined.
QString TextSouradnice(double v, int32_t Des);
// The grid of the rows: number, the active mark, Vy and Vx.
void VyplnMrizku(QTableWidget& Lst1, const TListDatKlice& Radky, int32_t Des);

} // namespace tarvo
