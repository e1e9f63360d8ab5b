/*
 * Asks the user how to treat an end point that has to move, and hands back the choice as a number.
 * VyberDotazeni builds the dialog, runs it modally and reads the checked radio button only when
 * JeOk says that the OK button closed it. Any other way out yields -1.
 */
#include "tools/VybCisBodF.h"

#include "foundation/qt/QtLoops.h"
#include "platform/Format.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo {

TVybCisBodF::TVybCisBodF(double pol, double obr) {
    setObjectName("VybCisBodF");
    setWindowTitle(QString::fromUtf8("Dotažení entity do křížení"));
    auto* layout = new QVBoxLayout(this);
    LabObr = new QLabel(QString::fromStdString(platform::Format("Dotažení OBR=%0.3f", {obr})), this);
    // A negative shift prints a text instead of a number: -1 shows the warning, while 0 still
    // prints as 0.000.
    LabPol = new QLabel(pol < 0 ? QString::fromUtf8("Poloha nespočítána !")
                                : QString::fromStdString(platform::Format("Dotažení POL=%0.3f", {pol})),
                        this);
    layout->addWidget(LabObr);
    layout->addWidget(LabPol);
    auto* box = new QGroupBox(this);
    auto* options = new QVBoxLayout(box);
    RG1 = new QButtonGroup(this);
    const char* texts[] = {"Přepočítat souřadnice obrazu i polohy ", "Přepočítat jen souřadnice obrazu  ",
                           "Zaměnit koncový bod za  bod s novým číslem"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(texts[i]), box);
        // The loop index is the button's id, and VyberDotazeni returns that id, so the order of
        // the texts fixes the meaning of 0, 1 and 2.
        RG1->addButton(b, i);
        options->addWidget(b);
    }
    RG1->button(0)->setChecked(true);
    layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    BtnOk = new QPushButton("OK", this);
    BtnStorno = new QPushButton("Storno", this);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnStorno);
    layout->addLayout(buttons);
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        JeOk = true;
        accept();
    });
    connect(BtnStorno, &QPushButton::clicked, this, &QDialog::reject);
}

void TVybCisBodF::showEvent(QShowEvent* e) {
    // Cleared at each showing, so an earlier OK cannot count for a later run.
    JeOk = false;
    QDialog::showEvent(e);
}

int32_t VyberDotazeni(double pol, double obr) {
    TVybCisBodF d(pol, obr);
    ExecDialog(d);
    return d.JeOk ? d.RG1->checkedId() : -1;
}

} // namespace tarvo
