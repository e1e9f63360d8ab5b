// What the map-change windows share: the parameter page (the display system, the quality code (S-JTSK) or
// the map scale (the older systems), optionally the map's origin, and "Pokračuj >"), the number fields, the
// points clicked in the map, the protocol pane and the end of their command.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduKM
#include "geomplan/KmdPrZme.h"  // TKmdParam

#include <QWidget>

#include <string>
#include <vector>

class QButtonGroup;
class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

struct TEventRec;
struct TSelObjVert_2;
class TGDSource;
class TGDSpomEl;
class TGdsPoly;
class TXyzObj0;

// A number typed into a field, parsed by the list: a group alone empties the field and keeps the focus there
// (the list tells the forms of its group), a text that is no number stays as it is; a number is written back
// in the list's form, cb holding it.
enum class TZadaneCislo : uint8_t { Skupina, Chybne, Cislo };
TZadaneCislo PrectiCislo(TXyzObj0& s, QLineEdit& e, TCisloBoduKM& cb);

// The lines into the protocol pane, shown at once at the end.
void TiskniPrn(const std::vector<std::string>& lines);
// A field's background: the window's normal one, red for a number refused, yellow for a limit passed.
void BarvaPole(QWidget& w, const QColor& c);
void NormalniPole(QWidget& w);
// A press in the map that enters a point (the left button alone or with Ctrl): the nearest point through
// the work drawing into vert, its label, and the source of the nearest object; an empty label when the
// event is none of these or nothing was found.
std::string BodZMapy(TGdsPoly& g, TEventRec& e, TSelObjVert_2& vert, TGDSource*& zdroj);
// An element of the auxiliary drawing deleted, when it is still there; the variable cleared.
void SmazPomEl(TGDSpomEl*& el);
// A message of the plan's windows through the work drawing's dialogs (none while they are unbound).
void ZpravaGp(const std::string& text);
// The command of a map-change window ends (its window closed); with jenTen 1 only when it is the running one.
void UkonciPrikazKmd(int64_t cmd, int64_t jenTen = 0);

class TKmdParamPage : public QWidget {
public:
    // puvod: the page offers "&Původ KM-D".
    TKmdParamPage(QWidget* parent, bool puvod);

    // The parameters chosen.
    TKmdParam Par() const;
    // The system item chosen (0 Gusterberg, 1 SV. Štěpán, 2 S-JTSK).
    void Soustava(int item);

    QButtonGroup* RadioGroup1 = nullptr;
    QComboBox *CbxTrida = nullptr, *cbxMer = nullptr, *edit1 = nullptr;
    QLabel *LbTrida = nullptr, *LbMer = nullptr;
    QPushButton* Button1 = nullptr;
};

// A point-number field for numbers of DelCB digits: 12 or 15 digits for lists of such numbers, else 10.
void MaskaCisla(QLineEdit& e, int32_t delCB);

} // namespace tarvo
