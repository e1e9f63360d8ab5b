#include "dgn/tools/qt/ToolSelW.h"

#include "dgn/source/SelDgnEl.h"
#include "dgn/source/qt/FSelDgnEl.h"
#include "dgn/tools/qt/FieldDrag.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvo {

QSpinBox* DgnBarva(QWidget* Parent, int Index, const char* Hint) {
    QSpinBox* s = ColourIndex(Parent, Index, Hint);
    s->setMaximum(254);
    return s;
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
    EdBarva = DgnBarva(GbVlastnosti, 0, "Barva prvků");
    CbStyl = new QCheckBox("S&tyl", GbVlastnosti);
    EdStyl = new QSpinBox(GbVlastnosti);
    EdStyl->setRange(0, 7);
    CbSila = new QCheckBox("&Síla", GbVlastnosti);
    EdSila = new QSpinBox(GbVlastnosti);
    EdSila->setRange(0, 15);
    int row = 0;
    for (auto [cb, ed] :
         {std::pair{CbBarva, EdBarva}, std::pair{CbStyl, EdStyl}, std::pair{CbSila, EdSila}}) {
        g->addWidget(cb, row, 0);
        g->addWidget(ed, row++, 1);
        connect(cb, &QCheckBox::toggled, this, [this] { Ukaz(); });
    }
    right->addWidget(GbVlastnosti);
    right->addStretch();
    lay->addLayout(right);
    connect(CbVrstvy, &QCheckBox::toggled, this, [this] { Ukaz(); });
    connect(CbVlastnosti, &QCheckBox::toggled, this, [this] { Ukaz(); });
    Ukaz();
}

void TDgnToolSelW::Ukaz() {
    GbVrstvy->setVisible(CbVrstvy->isChecked());
    GbVrstvy->setEnabled(CbVrstvy->isChecked());
    GbVlastnosti->setVisible(CbVlastnosti->isChecked());
    GbVlastnosti->setEnabled(CbVlastnosti->isChecked());
    for (auto [cb, ed] :
         {std::pair{CbBarva, EdBarva}, std::pair{CbStyl, EdStyl}, std::pair{CbSila, EdSila}}) {
        ed->setVisible(cb->isChecked());
        // An unchecked condition's caption in the grey-text colour.
        QPalette p = cb->palette();
        p.setColor(QPalette::WindowText, cb->isChecked()
                                             ? palette().color(QPalette::WindowText)
                                             : palette().color(QPalette::Disabled, QPalette::WindowText));
        cb->setPalette(p);
    }
}

void TDgnToolSelW::SetDgn(const TDgnObj& Dgn) {
    LstB->Grid.FLvl = PouziteVrstvy(Dgn);
    LstB->update();
}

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
