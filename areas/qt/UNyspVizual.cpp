/*
 * Carries a TNyspaErrFill and a label height into a set of Qt controls and back. SetHodnoty fills
 * the controls, the user edits them, and ErrFil and Vyska read them out again. Kontrola runs when
 * either limit changes and switches the OK button, so a window confirmed with OK holds limits that
 * passed its test.
 */
#include "areas/qt/UNyspVizual.h"

#include "appearance/pickers/Jxbutt.h" // TColButton
#include "foundation/DSysUtil_Palette.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvo {

TFUNyspaViz::TFUNyspaViz(QWidget* parent)
    : QDialog(parent), EdMin(new QSpinBox(this)), EdMax(new QSpinBox(this)), BtnMinus(new TColButton(this)),
      BtnPlus(new TColButton(this)), EdVyska(new QDoubleSpinBox(this)),
      Buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setObjectName("FUNyspaViz");
    setWindowTitle(QString::fromUtf8("Nyspa-vizualizace odchylek"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("Rozsah zobrazených odchylek (0=netestovat)"), this));
    auto* form = new QFormLayout;
    EdMin->setObjectName("EdMin");
    EdMax->setObjectName("EdMax");
    for (QSpinBox* e : {EdMin, EdMax})
        e->setRange(0, 1000000);
    form->addRow("Min", EdMin);
    form->addRow("Max", EdMax);
    for (TColButton* b : {BtnMinus, BtnPlus}) {
        // The address of the context's palette is handed over, so MapColors has to outlive the
        // dialog.
        b->SetColPtr(&PaletteCtx().MapColors);
        b->setFixedSize(40, 22);
    }
    BtnMinus->setObjectName("BtnMinus");
    BtnPlus->setObjectName("BtnPlus");
    form->addRow(QString::fromUtf8("Záporné odchylky"), BtnMinus);
    form->addRow(QString::fromUtf8("Kladné odchylky"), BtnPlus);
    EdVyska->setObjectName("EdVyska");
    EdVyska->setRange(0.1, 1310.7);
    EdVyska->setSingleStep(0.1);
    EdVyska->setDecimals(1);
    form->addRow(QString::fromUtf8("Výška popisu"), EdVyska);
    layout->addLayout(form);
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(EdMin, &QSpinBox::valueChanged, this, [this] { Kontrola(); });
    connect(EdMax, &QSpinBox::valueChanged, this, [this] { Kontrola(); });
}

void TFUNyspaViz::SetHodnoty(const TNyspaErrFill& f, double vyska) {
    EdMin->setValue(f.MinErr);
    EdMax->setValue(f.MaxErr);
    BtnMinus->SetColor(TColor(f.CoMinus));
    BtnPlus->SetColor(TColor(f.CoPlus));
    // The spin box clamps to its range and rounds to one decimal, so a height of 0 comes in as
    // 0.1.
    EdVyska->setValue(vyska);
    // A setValue that changes a limit has already run the check, the first one against the old
    // maximum. This call settles the button once both limits are in, also when neither changed and
    // no signal came.
    Kontrola();
}

TNyspaErrFill TFUNyspaViz::ErrFil() const {
    TNyspaErrFill f;
    f.MinErr = EdMin->value();
    f.MaxErr = EdMax->value();
    f.CoMinus = uint32_t(BtnMinus->Color());
    f.CoPlus = uint32_t(BtnPlus->Color());
    return f;
}

double TFUNyspaViz::Vyska() const {
    return EdVyska->value();
}

void TFUNyspaViz::Kontrola() {
    // With Min 50, a Max of 20 disables OK, while 50 or 0 enables it.
    Buttons->button(QDialogButtonBox::Ok)
        ->setEnabled(EdMax->value() == 0 || EdMax->value() >= EdMin->value());
}

} // namespace tarvo
