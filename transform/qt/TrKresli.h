// What the transformation windows share: every view redrawn after a preview key, a point marked in the
// map, and the look of their identical points (the page, the fields, the groups and the grid of rows).
#pragma once

#include <cstdint>
#include <functional>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QString;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace tarvo {

class TGDView;
class TListDatKlice;
struct TDPoint;

// The tab "Identické body": the old and the new system's number and coordinates, the type of the
// transformation, "Nový &bod klíče" and the grid of the rows.
struct TIdentickeBody {
    QGroupBox* GBxStara = nullptr;
    QLineEdit* oeCisBod1 = nullptr;
    QLineEdit* oeY1 = nullptr;
    QLineEdit* oeX1 = nullptr;
    QGroupBox* GBxNova = nullptr;
    QLineEdit* oeCisBod2 = nullptr;
    QLineEdit* oeY2 = nullptr;
    QLineEdit* oeX2 = nullptr;
    QComboBox* cbxTransf = nullptr;
    QPushButton* BtnNovBodKlc = nullptr;
    QTableWidget* Lst1 = nullptr;

    // Adds the tab to Tabs; a window's own widgets of the button row come from Radek, made before the
    // grid so that they stay before it in the tab order.
    void VytvorStranku(QTabWidget* Tabs, const std::function<void(QWidget* Page, QHBoxLayout* Row)>& Radek = {});
};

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
