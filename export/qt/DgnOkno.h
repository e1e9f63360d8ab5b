// What the windows of the exports to DGN share: the commands they leave enabled while they hold the
// command table, and the cells of their grids.
#pragma once

#include <cstdint>
#include <vector>

class QTableWidget;
class QTableWidgetItem;
class QVariant;

namespace tarvo {

class TQydDgn;

// The selection by a window (31) and by a fence (32).
const std::vector<uint16_t>& DgnPovolenePrikazy();
// A grid cell of the value, editable or not.
QTableWidgetItem* DgnBunka(const QVariant& v, bool editable);

// The grid "Zap", "IDF", "JMENO", "DgnFeat" of the export's rows: "Zap" editable only with a DGN feature.
enum TDgnSloupec { cZapnuto, cIDF, cJMENO, cDgnFeat, PocetDgnSloupcu };
void DgnMrizka(QTableWidget& grid);
void DgnRadkyDoMrizky(QTableWidget& grid, const TQydDgn& F);
// A typed cell into its row ("Zap" by its first letter, with Y too when asked), and the row's cells shown
// as the row now is.
void DgnBunkaDoRadku(QTableWidgetItem& item, TQydDgn& F, bool Y);

} // namespace tarvo
