// What the transformation windows share: every view redrawn after a preview key, a point marked in the
// map, and the look of their identical points (the fields, the groups and the grid of rows).
#pragma once

#include <cstdint>

class QGroupBox;
class QLineEdit;
class QString;
class QTableWidget;

namespace tarvo {

class TGDView;
class TListDatKlice;
struct TDPoint;

// A request, not a pass: the views redraw after this event, a newer request cutting the running one
// short, and nothing here draws or pumps.
void PrekresliVse();
// The world point marked in the map through the shared marker, in the view when one is given.
void OznacBod(const TDPoint& P, TGDView* View = nullptr);
// A number field red while its number is refused.
void Cervene(QLineEdit* e, bool Red);
// The group being entered in the info colour, the other in the window's.
void Zvyrazni(QGroupBox* g, bool On);
// A coordinate or a residual with the decimals; empty while undefined.
QString TextSouradnice(double v, int32_t Des);
// The grid of the rows: number, the active mark, Vy and Vx.
void VyplnMrizku(QTableWidget& Lst1, const TListDatKlice& Radky, int32_t Des);

} // namespace tarvo
