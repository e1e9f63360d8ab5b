/*
 * Collects the choices for turning line strings into shapes and passes them to PlineShape, which
 * writes the result under the chosen output name. The choices travel by two ways: outline and fill
 * go in a TPlineShapeVolba, while the selection of elements goes through the shared definition,
 * which must be set before the conversion starts. The window works on the caller's drawing by
 * reference, so the drawing must outlive it. ShowPlineShape runs it modally and keeps its position
 * between uses.
 */
#include "dgn/tools/qt/PlinShap.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/source/DgnGds.h"
#include "dgn/tools/PlinShap.h"
#include "dgn/tools/qt/DgnOutName.h"
#include "dgn/tools/qt/ToolSelW.h"
#include "display/DgData_SelDef.h"
#include "foundation/qt/QtForms.h" // window placement
#include "foundation/qt/QtLoops.h"
#include "shell/ShellDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

namespace tarvo {

TFPlineShape::TFPlineShape(TDgnObj& Dgn, QWidget* Owner) : QDialog(Owner), FDgn(Dgn) {
    setWindowTitle("Pline -> Shape");
    auto* lay = new QVBoxLayout(this);
    LabVstup = new QLabel(QString::fromStdString(FDgn.fName), this);
    lay->addWidget(LabVstup);
    QHBoxLayout* out = nullptr;
    OutName = DgnOutRow(this, FDgn.fName, out);
    lay->addLayout(out);
    Vyber = new TDgnToolSelW(this);
    lay->addWidget(Vyber);

    auto* shape = new QGroupBox("Shape", this);
    auto* g = new QGridLayout(shape);
    CbObrys = new QCheckBox("&Obrys", shape);
    LinIndex = new TDgnBarva(shape, 1, "Barva obrysu");
    auto* typ = new QGroupBox("Typ výplně", shape);
    auto* tl = new QVBoxLayout(typ);
    RbNevypl = new QRadioButton("Nevyplněný", typ);
    RbVypl = new QRadioButton("Vyplněný", typ);
    RbObrys = new QRadioButton("S obrysem", typ);
    // Set before the toggled handlers are connected, so the start does not run the colour copying
    // below.
    RbVypl->setChecked(true);
    for (QRadioButton* r : {RbNevypl, RbVypl, RbObrys})
        tl->addWidget(r);
    CbVypln = new QCheckBox("&Výplň", shape);
    FilIndex = new TDgnBarva(shape, 1, "Barva výplně");
    g->addWidget(CbObrys, 0, 0);
    g->addWidget(LinIndex, 0, 1);
    g->addWidget(typ, 1, 0, 1, 2);
    g->addWidget(CbVypln, 2, 0);
    g->addWidget(FilIndex, 2, 1);
    lay->addWidget(shape);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BtnOK = buttons->button(QDialogButtonBox::Ok);
    // OK stays off until the output name changes to a text that is not empty, and goes off again
    // when it is cleared.
    BtnOK->setEnabled(false);
    lay->addWidget(buttons);

    Vyber->SetDgn(FDgn);
    // Both colour fields point at the drawing's own colour table, so an index shows the colour it
    // has in this drawing.
    LinIndex->SetColPtr(&FDgn.MapColor);
    FilIndex->SetColPtr(&FDgn.MapColor);
    connect(OutName, &QLineEdit::textChanged, this,
            [this] { BtnOK->setEnabled(!OutName->text().isEmpty()); });
    // toggled also fires for the button being switched off, hence the test of on. Choosing no fill
    // clears the fill box as well, so the two cannot disagree at that moment.
    connect(RbNevypl, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            CbVypln->setChecked(false);
        Ukaz();
    });
    connect(RbVypl, &QRadioButton::toggled, this, [this](bool on) {
        // Choosing the filled type starts the fill with the outline's colour. It is a single copy:
        // a later change of either colour leaves the other alone.
        if (on)
            FilIndex->setValue(LinIndex->value());
        Ukaz();
    });
    connect(CbVypln, &QCheckBox::toggled, this, [this] { Ukaz(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { BtnOKClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Ukaz();
    ReadWindowPlacement(*this, "PlineShape", {fpLocation});
}

void TFPlineShape::Ukaz() {
    // The fill colour shows only with the fill box ticked and a type other than unfilled; ticking
    // the box under the unfilled type does not bring it up.
    FilIndex->setVisible(CbVypln->isChecked() && !RbNevypl->isChecked());
}

void TFPlineShape::BtnOKClick() {
    const auto out = DgnOutForOK(*OutName, FDgn.fName);
    // Without an accepted output name nothing is converted and the window stays open.
    if (!out)
        return;
    TPlineShapeVolba v;
    v.Obrys = CbObrys->isChecked();
    v.LinIndex = static_cast<uint8_t>(LinIndex->value());
    // The three buttons share one group box and exclude each other, so when neither of the first
    // two is on, the outlined type is the one chosen.
    v.Typ = RbNevypl->isChecked() ? TTypVyplne::Nevyplneny
            : RbVypl->isChecked() ? TTypVyplne::Vyplneny
                                  : TTypVyplne::SObrysem;
    v.Vypln = CbVypln->isChecked();
    v.FilIndex = static_cast<uint8_t>(FilIndex->value());
    // The drawing's source tests its elements by the shared definition, which keeps these values.
    if (TSelDefParam* def = SharedDefD())
        SestavToolSelDef(Vyber->Volba(), "Line String", *def);
    try {
        PlineShape(FDgn, *out, v);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
        return;
    }
    accept();
}

void ShowPlineShape(TGdsDgn* Dgn, QWidget* Owner) {
    if (!Dgn)
        return;
    TFPlineShape f(Dgn->DgnF(), Owner);
    ExecDialog(f);
    // The position is saved after OK and Cancel alike, under the same key the constructor reads.
    WriteWindowPlacement(f, "PlineShape");
}

} // namespace tarvo
