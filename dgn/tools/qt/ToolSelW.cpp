/*
 * Builds the controls that say which drawing elements a tool should take, and reads them out as
 * one TDgnToolVyber. The tick boxes drive the display: a toggle calls Ukaz, which shows or hides
 * the parts that belong to them. SetDgn loads a drawing's colour table and used levels into the
 * controls, and Volba collects the current choice. TDgnBarva is the colour control used among
 * them, a number box and a colour button kept in step.
 */
#include "dgn/tools/qt/ToolSelW.h"

#include "dgn/source/SelDgnEl.h"
#include "dgn/source/qt/FSelDgnEl.h"
#include "dgn/tools/qt/FieldDrag.h"
#include "appearance/pickers/Jxbutt.h"
#include "dgn/model/DgnObjN.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvo {

TDgnBarva::TDgnBarva(QWidget* Parent, int Index, const char* Hint) : QWidget(Parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    Box = new QSpinBox(this);
    // The upper limit keeps the value within the uint8_t the button is given.
    Box->setRange(0, 254);
    Box->setValue(Index);
    Box->setToolTip(QString::fromUtf8(Hint));
    Btn = ColourIndex(this, Index, Hint);
    row->addWidget(Box);
    row->addWidget(Btn);
    // Box to button. The opposite direction follows; the pair cannot run in circles, because a
    // spin box set to the value it already has sends no valueChanged.
    connect(Box, &QSpinBox::valueChanged, this, [this](int i) { Btn->SetColorIndex(uint8_t(i)); });
    // Button to box, but not while the box has the focus: the number being typed there is then the
    // source, and writing it back would disturb the typing. Moving the mouse onto the button takes
    // the focus from the box, so a colour picked there does get through.
    Btn->OnChange = [this] {
        if (!Box->hasFocus())
            Box->setValue(Btn->ColorIndex());
    };
    // Entering the button makes it the active control.
    Btn->OnMouseEnter = [this] { Btn->setFocus(); };
}

int TDgnBarva::value() const {
    return Box->value();
}

void TDgnBarva::setValue(int Index) {
    // The spin box limits the index to its range, so 300 is stored as 254; the button follows
    // through valueChanged.
    Box->setValue(Index);
}

void TDgnBarva::SetColPtr(const TColorTable256* Table) {
    Btn->SetColPtr(Table);
}

TDgnToolSelW::TDgnToolSelW(QWidget* Parent) : QWidget(Parent) {
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    GbVrstvy = new QGroupBox("Vrstvy", this);
    LstB = new TDgnLvlGridW(GbVrstvy);
    (new QVBoxLayout(GbVrstvy))->addWidget(LstB);
    lay->addWidget(GbVrstvy);

    auto* right = new QVBoxLayout;
    auto* podle = new QGroupBox("Výběr dle", this);
    auto* pl = new QVBoxLayout(podle);
    CbVrstvy = new QCheckBox("&Vrstvy", podle);
    CbVrstvy->setChecked(true);
    CbVlastnosti = new QCheckBox("Vl&astností", podle);
    pl->addWidget(CbVrstvy);
    pl->addWidget(CbVlastnosti);
    right->addWidget(podle);

    GbVlastnosti = new QGroupBox("Vlastnosti", this);
    auto* g = new QGridLayout(GbVlastnosti);
    CbBarva = new QCheckBox("&Barva", GbVlastnosti);
    EdBarva = new TDgnBarva(GbVlastnosti, 0, "Barva prvků");
    CbStyl = new QCheckBox("S&tyl", GbVlastnosti);
    EdStyl = new QSpinBox(GbVlastnosti);
    EdStyl->setRange(0, 7);
    CbSila = new QCheckBox("&Síla", GbVlastnosti);
    EdSila = new QSpinBox(GbVlastnosti);
    EdSila->setRange(0, 15);
    // Puts each condition and its editor on one grid row; row is raised after the second of the
    // two is placed.
    int row = 0;
    for (auto [cb, ed] :
         {std::pair<QCheckBox*, QWidget*>{CbBarva, EdBarva}, {CbStyl, EdStyl}, {CbSila, EdSila}}) {
        g->addWidget(cb, row, 0);
        g->addWidget(ed, row++, 1);
        connect(cb, &QCheckBox::toggled, this, [this] { Ukaz(); });
    }
    right->addWidget(GbVlastnosti);
    right->addStretch();
    lay->addLayout(right);
    connect(CbVrstvy, &QCheckBox::toggled, this, [this] { Ukaz(); });
    connect(CbVlastnosti, &QCheckBox::toggled, this, [this] { Ukaz(); });
    // Sets the first visible state: CbVrstvy was ticked before its signal was connected, so
    // nothing has called Ukaz yet.
    Ukaz();
}

void TDgnToolSelW::Ukaz() {
    GbVrstvy->setVisible(CbVrstvy->isChecked());
    GbVrstvy->setEnabled(CbVrstvy->isChecked());
    GbVlastnosti->setVisible(CbVlastnosti->isChecked());
    GbVlastnosti->setEnabled(CbVlastnosti->isChecked());
    for (auto [cb, ed] :
         {std::pair<QCheckBox*, QWidget*>{CbBarva, EdBarva}, {CbStyl, EdStyl}, {CbSila, EdSila}}) {
        ed->setVisible(cb->isChecked());
        // An unchecked condition's caption in the grey-text colour.
        QPalette p = cb->palette();
        // A condition's box stays enabled so that it can be ticked again, and is merely coloured
        // as if disabled. Both colours come from this widget's palette, since the box's own
        // WindowText has been overwritten by earlier calls.
        p.setColor(QPalette::WindowText, cb->isChecked()
                                             ? palette().color(QPalette::WindowText)
                                             : palette().color(QPalette::Disabled, QPalette::WindowText));
        cb->setPalette(p);
    }
}

// Replaces the level choice with the levels PouziteVrstvy finds, so levels picked before are lost.
// FLvl is written directly, hence the explicit update to repaint the grid.
void TDgnToolSelW::SetDgn(const TDgnObj& Dgn) {
    EdBarva->SetColPtr(&Dgn.MapColor);
    LstB->Grid.FLvl = PouziteVrstvy(Dgn);
    LstB->update();
}

// An unticked condition leaves its field as TDgnToolVyber initialises it: with colour 3 ticked and
// style unticked, Barva is 3 and Styl is untouched. The three are filled even when CbVlastnosti is
// off, so PodleVlastnosti has to be read along with them.
TDgnToolVyber TDgnToolSelW::Volba() const {
    TDgnToolVyber v;
    v.PodleVrstev = CbVrstvy->isChecked();
    v.FLvl = LstB->Grid.FLvl;
    v.PodleVlastnosti = CbVlastnosti->isChecked();
    if (CbBarva->isChecked())
        v.Barva = EdBarva->value();
    if (CbStyl->isChecked())
        v.Styl = EdStyl->value();
    if (CbSila->isChecked())
        v.Sila = EdSila->value();
    return v;
}

} // namespace tarvo
