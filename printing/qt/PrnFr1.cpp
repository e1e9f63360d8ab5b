/*
 * Lets the user set up printer, orientation, print area, copies and margins, and keeps two places
 * in step: the wizard's object FOwn and the main form's PrinterSetup. SetPrnPar reads the device's
 * parameters into FOwn, PisTisk shows sizes and margins from there, and OrientClick runs through
 * both. SetOwn has to supply the object first, since the steps that work on it do nothing without
 * it. A change of print area is also announced to the owner by a message.
 */
#include "printing/qt/PrnFr1.h"

#include "printing/PrnWiz_.h"

#include "display/DGBroker_Export.h"
#include "foundation/DSysUtil_Numbers.h" // ReadFloatComma
#include "foundation/JxDevInf.h"
#include "foundation/qt/QtForms.h" // EnterMovesFocus
#include "foundation/qt/QtNumberField.h"
#include "platform/Format.h"
#include "platform/Print.h"
#include "platform/qtprint/QtPrinter.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

namespace {

QString SizeText(const char* caption, double v) {
    return QString(caption) + " " + QString::fromStdString(platform::Format("%0.1f mm", {v}));
}

// The cast gives null both for no printer and for a device of another kind; these cases and an
// empty name fall back on the name in the stored setup, or on an empty text without a main form.
std::string PrinterName() {
    if (auto* q = dynamic_cast<platform::TQtPrinterDevice*>(platform::Printer()))
        if (const QString n = q->QtPrinter().printerName(); !n.isEmpty())
            return n.toStdString();
    const TMainPom* pom = MainPomPtr();
    return pom ? pom->PrinterSetup.PrinterName : std::string();
}

} // namespace

TFrPrn0::TFrPrn0(QWidget* parent) : QWidget(parent) {
    auto* top = new QVBoxLayout(this);
    Heading = new QLabel("Nastavení tiskárny", this);
    top->addWidget(Heading);

    GroupBox1 = new QGroupBox(" Tiskárna  ", this);
    auto* g = new QGridLayout(GroupBox1);
    Prn_Name = new QLabel(GroupBox1);
    Prn_Name->setObjectName("Prn_Name");
    SBtnSetPrn = new QPushButton("Vlastnosti", GroupBox1);
    LblPrnDPI = new QLabel(GroupBox1);
    g->addWidget(Prn_Name, 0, 0);
    g->addWidget(SBtnSetPrn, 0, 1);
    g->addWidget(LblPrnDPI, 1, 0, 1, 2);
    auto* copies = new QLabel("Počet &kopií", GroupBox1);
    edPrnKopie = new QSpinBox(GroupBox1);
    edPrnKopie->setRange(1, 100);
    copies->setBuddy(edPrnKopie);
    g->addWidget(copies, 2, 0);
    g->addWidget(edPrnKopie, 2, 1);
    top->addWidget(GroupBox1);

    auto* orient = new QGroupBox(" Orientace ", this);
    auto* o = new QHBoxLayout(orient);
    // Radio buttons exclude each other within one parent, so the group box as parent keeps the
    // orientation independent of the print area choice below.
    OrientVyska = new QRadioButton("na výšku", orient);
    OrientSirka = new QRadioButton("na šířku", orient);
    OrientVyska->setChecked(true);
    o->addWidget(OrientVyska);
    o->addWidget(OrientSirka);
    top->addWidget(orient);

    RgTiskPl = new QGroupBox(" Tisková plocha ", this);
    auto* t = new QVBoxLayout(RgTiskPl);
    TiskPlPrizpusobit = new QRadioButton("&Přizpůsobit tiskárně", RgTiskPl);
    TiskPlMapy = new QRadioButton("&Mapové listy", RgTiskPl);
    TiskPlKlad = new QRadioButton("&Klad náčrtů", RgTiskPl);
    TiskPlPrizpusobit->setChecked(true);
    for (QRadioButton* b : {TiskPlPrizpusobit, TiskPlMapy, TiskPlKlad})
        t->addWidget(b);
    top->addWidget(RgTiskPl);

    auto* sizes = new QHBoxLayout;
    auto* paper = new QGroupBox("Papír", this);
    auto* pl = new QVBoxLayout(paper);
    LabFSir = new QLabel(paper);
    LabFvys = new QLabel(paper);
    pl->addWidget(LabFSir);
    pl->addWidget(LabFvys);
    auto* print = new QGroupBox("Rozměr tisku", this);
    auto* rl = new QVBoxLayout(print);
    LabSir = new QLabel(print);
    LabVys = new QLabel(print);
    rl->addWidget(LabSir);
    rl->addWidget(LabVys);
    sizes->addWidget(paper);
    sizes->addWidget(print);
    top->addLayout(sizes);

    auto* m = new QGridLayout;
    // Makes one row of caption, box and unit. The filter is this widget, whose eventFilter looks
    // for Enter in both margin boxes.
    const auto margin = [&](const char* caption, int row) {
        QLineEdit* e = NewOneDecimalEdit(this, 5, 6);
        e->installEventFilter(this);
        m->addWidget(new QLabel(caption, this), row, 0);
        m->addWidget(e, row, 1);
        m->addWidget(new QLabel("mm", this), row, 2);
        return e;
    };
    HorOkr = margin("Horní okraj =", 0);
    LevOkr = margin("Levý okraj =", 1);
    top->addLayout(m);
    CbxCernoBile = new QCheckBox("Černobíla kresba", this);
    top->addWidget(CbxCernoBile);
    top->addStretch();

    Margin(HorOkr, true);
    Margin(LevOkr, false);
    // clicked is emitted for the user's action but not by setChecked, so SetPrnPar, SetTiskPl and
    // FromPrinterSetup can switch the buttons without starting these handlers again.
    connect(OrientVyska, &QRadioButton::clicked, this, [this] { OrientClick(); });
    connect(OrientSirka, &QRadioButton::clicked, this, [this] { OrientClick(); });
    connect(edPrnKopie, &QSpinBox::editingFinished, this, [this] { CopiesChanged(); });
    connect(CbxCernoBile, &QCheckBox::clicked, this, [this](bool c) {
        if (FOwn)
            FOwn->IsBlackAndWhite = c;
    });
    for (QRadioButton* b : {TiskPlPrizpusobit, TiskPlMapy, TiskPlKlad})
        connect(b, &QRadioButton::clicked, this, [this] { TiskPlClick(); });
}

void TFrPrn0::SetOwn(TPrnWizObj* own, platform::TReceiverId owner) {
    FOwn = own;
    FOwner = owner;
    const TMainPom* pom = MainPomPtr();
    TiskPlKlad->setVisible(pom && pom->JeQYDMain());
    // Back to the default area for each new object, so a choice made for the previous one, perhaps
    // on a button now hidden, does not carry over.
    SetTiskPl(TTiskPl::Prizpusobit);
}

TTiskPl TFrPrn0::TiskPl() const {
    return TiskPlMapy->isChecked()   ? TTiskPl::MapoveListy
           : TiskPlKlad->isChecked() ? TTiskPl::KladNacrtu
                                     : TTiskPl::Prizpusobit;
}

void TFrPrn0::SetTiskPl(TTiskPl v) {
    (v == TTiskPl::MapoveListy  ? TiskPlMapy
     : v == TTiskPl::KladNacrtu ? TiskPlKlad
                                : TiskPlPrizpusobit)
        ->setChecked(true);
}

void TFrPrn0::SetPrnPar() {
    if (!FOwn || !FOwn->GDPrinter)
        return;
    TPrnWizObj& w = *FOwn;
    platform::TPrintDevice* printer = platform::Printer();
    // Without a printer the orientation comes from the buttons; with one it comes from
    // PrinterSetup and the buttons follow. A new orientation must therefore be in PrinterSetup
    // before this runs, or the click would be undone here.
    if (!printer) {
        w.PrnPa = GetDeviceParam1(nullptr);
        Prn_Name->setText("Tiskárna není definována");
        w.Prn_Ori = OrientSirka->isChecked() ? 1 : 0;
    } else {
        w.PrnPa = GetDeviceParam1(&printer->Caps());
        Prn_Name->setText(QString::fromStdString(PrinterName()));
        const TMainPom* pom = MainPomPtr();
        w.Prn_Ori = pom && pom->PrinterSetup.Landscape ? 1 : 0;
        (w.Prn_Ori ? OrientSirka : OrientVyska)->setChecked(true);
    }
    w.GDPrinter->GetPrinterParameters();
    LblPrnDPI->setText(QString::fromStdString(
        platform::Format("Rozlišení: %d x %d DPI", {w.PrnPa.XPixelsPerInchNom, w.PrnPa.YPixelsPerInchNom})));
    w.PrnHeight = w.PrnPa.Vsize;
    w.PrnWidth = w.PrnPa.HSize;
    // Pixels to millimetres by 25.4 mm to the inch: 4960 pixels at 600 DPI are 209.97 mm. A
    // resolution of 0 gives a size of 0 instead of a division by zero.
    w.PrnFWidth = w.PrnPa.XPixelsPerInchNom > 0 ? w.PrnPa.FWIDTH * 25.4 / w.PrnPa.XPixelsPerInchNom : 0;
    w.PrnFHeight = w.PrnPa.YPixelsPerInchNom > 0 ? w.PrnPa.FHEIGHT * 25.4 / w.PrnPa.YPixelsPerInchNom : 0;
    w.SetOutPa(w.PrnPa);
    w.SetAvailSpace();
}

void TFrPrn0::PisTisk() {
    if (!FOwn)
        return;
    LabFSir->setText(SizeText("Šířka =", FOwn->PrnFWidth));
    LabFvys->setText(SizeText("Výška =", FOwn->PrnFHeight));
    LabSir->setText(SizeText("Šířka =", FOwn->PrnWidth));
    LabVys->setText(SizeText("Výška =", FOwn->PrnHeight));
    // setText does not emit editingFinished, so the shown value, rounded to one decimal, is not
    // written back over the exact margin.
    HorOkr->setText(OneDecimal(FOwn->MinPgTop));
    LevOkr->setText(OneDecimal(FOwn->MinPgLeft));
}

void TFrPrn0::Margin(QLineEdit* e, bool top) {
    // The lambda outlives this call, so the box and the flag are captured by value; the object is
    // looked up at each edit, as SetOwn may change it.
    connect(e, &QLineEdit::editingFinished, this, [this, e, top] {
        if (!FOwn)
            return;
        // A text that is not a number leaves the margin as it was.
        const auto v = ReadFloatComma(e->text().trimmed().toStdString());
        if (!v)
            return;
        TPrnWizObj& w = *FOwn;
        double& user = top ? w.MinPgTopU : w.MinPgLeftU;
        // A margin cannot go below the HW limit: 2 typed against a limit of 4.2 becomes 4.2. The
        // result goes into the user's value, the value in effect and the box, so the three agree.
        user = std::max(*v, top ? w.MinPgTopHW : w.MinPgLeftHW);
        (top ? w.MinPgTop : w.MinPgLeft) = user;
        e->setText(OneDecimal(user));
    });
}

void TFrPrn0::CopiesChanged() {
    TMainPom* pom = MainPomPtr();
    if (!pom)
        return;
    // An emptied box counts as one copy. The callback after it is optional and is tested before
    // the call.
    pom->PrinterSetup.Copies = edPrnKopie->text().trimmed().isEmpty() ? 1 : edPrnKopie->value();
    if (pom->PrinterSetupChanged)
        pom->PrinterSetupChanged();
}

void TFrPrn0::OrientClick() {
    if (!FOwn)
        return;
    TPrnWizObj& w = *FOwn;
    w.Prn_Ori = OrientSirka->isChecked() ? 1 : 0;
    // The setup is written and announced only on a real change. Landscape is stored before the
    // callback, so if that led back here through FromPrinterSetup, no difference would be found
    // and the notice would not repeat.
    if (TMainPom* pom = MainPomPtr(); pom && pom->PrinterSetup.Landscape != (w.Prn_Ori != 0)) {
        pom->PrinterSetup.Landscape = w.Prn_Ori != 0;
        if (pom->PrinterSetupChanged)
            pom->PrinterSetupChanged();
    }
    // Must follow the update of Landscape, which SetPrnPar reads back. For map sheets and sketch
    // layouts the printer's parameters are not read again.
    if (TiskPl() == TTiskPl::Prizpusobit)
        SetPrnPar();
    // Only the first page takes the available space; the list may still be empty.
    if (!w.PagesList.empty()) {
        w.PagesList.front()->XWidth = w.AvailWidth;
        w.PagesList.front()->YHeight = w.AvailHeight;
    }
    PisTisk();
}

void TFrPrn0::FromPrinterSetup() {
    const TMainPom* pom = MainPomPtr();
    if (!pom)
        return;
    // setValue clips to 1 to 100 and does not emit editingFinished, so loading the copies does not
    // write them back to the setup.
    edPrnKopie->setValue(pom->PrinterSetup.Copies);
    (pom->PrinterSetup.Landscape ? OrientSirka : OrientVyska)->setChecked(true);
    // Called by hand because setChecked does not emit clicked; this is what brings sizes and
    // labels up to the loaded orientation. Without an object only the controls change.
    OrientClick();
}

void TFrPrn0::TiskPlClick() {
    const TTiskPl v = TiskPl();
    if (v == TTiskPl::Prizpusobit)
        SetPrnPar();
    // Posted after SetPrnPar, so FOwn already holds the printer's sizes when the message goes out.
    // The number tells the choice: 1000 for fitting the printer, 0 for map sheets, 100 for the
    // sketch layout.
    if (FOwner && FOwn && FOwn->OwnForm)
        platform::MessageBus().Post(FOwner, GDM_MAPFRAME,
                                    v == TTiskPl::Prizpusobit   ? 1000
                                    : v == TTiskPl::MapoveListy ? 0
                                                                : 100);
}

bool TFrPrn0::eventFilter(QObject* watched, QEvent* e) {
    // True ends the handling of a key that EnterMovesFocus has taken; other events go the normal
    // way.
    if ((watched == HorOkr || watched == LevOkr) && EnterMovesFocus(watched, e))
        return true;
    return QWidget::eventFilter(watched, e);
}

} // namespace tarvo
