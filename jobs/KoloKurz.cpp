/*
 * Edits the two radii, the colour and the visibility of a circle element in a modal dialog.
 * NastavOkoliKurzoru remembers the visibility, opens the dialog, hides the element and runs the
 * dialog; after OK, Prevezmi writes the fields into the element's record and returns the wanted
 * visibility. A local guard then shows or hides the element on leaving the block. The dialog keeps
 * a reference to the element, which therefore has to outlive it.
 */
#include "jobs/KoloKurz.h"

#include "appearance/pickers/Jxbutt.h" // TColButton
#include "display/DgElem.h"
#include "display/DgElem_Entita.h"
#include "display/GdsPm.h"
#include "foundation/DSysUtil_Numbers.h" // ReadFloatComma
#include "foundation/qt/QtForms.h"       // MakeFloatEdit, TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "foundation/qt/QtNumberField.h" // Decimal

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {
namespace {

// The part of the circles, whose record holds the inner radius first, then the outer one; none without
// a record.
TGdsSimpleElem* Kruhy(TGDSpomEl& el) {
    // Both steps may yield null: the element may have no list, and its first part may have no
    // record.
    TGdsSimpleElem* part = el.EList() ? el.EList()->ED() : nullptr;
    return part && part->E() ? part : nullptr;
}

} // namespace

TFKoloKurzor::TFKoloKurzor(TGDSpomEl& el, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint),
      edRad1(MakeFloatEdit(this, 10, 2, 0, 0)), edRad2(MakeFloatEdit(this, 10, 2, 0, 0)),
      ColButton1(new TColButton(this)), CBxKresli(new QCheckBox(QString::fromUtf8("&Kreslit okolí"), this)),
      BtnOK(new QPushButton("OK", this)), BtnCancel(new QPushButton("Storno", this)), FPomKurzor(el) {
    setObjectName("FKoloKurzor");
    setWindowTitle(QString::fromUtf8("Okolí kurzoru"));
    edRad1->setFrame(true);
    edRad2->setFrame(true);
    ColButton1->SetCaption(QString::fromUtf8("&Barva"));
    ColButton1->setMinimumSize(80, 25);
    // Without a record the radius fields get no text here, while the colour and the check box are
    // still filled from the element.
    if (const TGdsSimpleElem* part = Kruhy(el)) {
        const TEntita* e = part->E();
        edRad1->setText(Decimal(e->Radius(), 2));
        edRad2->setText(Decimal(e->Radius2(), 2));
    }
    ColButton1->SetColorIndex(el.ElColor());
    CBxKresli->setChecked(!el.Ehide);
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    auto* l1 = new QLabel(QString::fromUtf8("&Vnitřní poloměr"), this);
    // The label's accelerator moves the focus only through a buddy, and addRow sets none for a
    // label passed as a widget.
    l1->setBuddy(edRad1);
    auto* l2 = new QLabel(QString::fromUtf8("V&nější poloměr"), this);
    l2->setBuddy(edRad2);
    form->addRow(l1, edRad1);
    form->addRow(l2, edRad2);
    form->addRow(ColButton1);
    form->addRow(CBxKresli);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);
}

// Writes radii and colour only when the element has a record; the check is returned in either
// case. Visibility is not applied here, that is left to the caller.
bool TFKoloKurzor::Prevezmi() {
    if (TGdsSimpleElem* part = Kruhy(FPomKurzor)) {
        TEntita* e = part->E();
        const auto text = [](const QLineEdit* f) { return f->text().toStdString(); };
        // Taken as typed, the inner radius may exceed the outer one; an empty field keeps its radius.
        if (auto r2 = ReadFloatComma(text(edRad2)))
            e->Set(TEntita::Radius2Ofs, *r2);
        if (auto r1 = ReadFloatComma(text(edRad1)))
            e->Set(TEntita::RadiusOfs, *r1);
        e->dhdr.PenC = ColButton1->ColorIndex();
        // Comes after both radii are set, so that it works on the new record.
        part->ComputeLim();
    }
    return CBxKresli->isChecked();
}

bool NastavOkoliKurzoru(TGDSpomEl* el) {
    if (!el)
        return false;
    bool result = !el->Ehide;
    {
        // Holds result by reference, so its destructor sees the value after the dialog. If an
        // exception leaves the block, result still has the old visibility and that is restored.
        struct TUkaz {
            TGDSpomEl& El;
            bool& Result;
            ~TUkaz() {
                if (Result)
                    El.ShowEl();
                else
                    El.HideEl();
            }
        } ukaz{*el, result};
        // Built before HideEl, so the check box shows the visibility from before the dialog.
        TFKoloKurzor f(*el, TQtPlacementTarget::MainForm());
        el->HideEl();
        if (ExecDialog(f) == QDialog::Accepted)
            result = f.Prevezmi();
    }
    return result;
}

} // namespace tarvo
