/*
 * Shows the settings of one point list in a modal dialog and writes them back on OK. The
 * constructor only builds the pages; Otevri loads the values at the first show, and Ok stores them
 * before the dialog is accepted. Appearance settings are edited in FwPar, a copy of the view's
 * parameters that the controls change at once, while the other settings mostly wait in their
 * widgets until Ok reads them. SezNastGdsPar runs the dialog and tells the open forms about an
 * accepted change, and BindSezNastOkna hooks it into the program.
 */
#include "pointlists/qt/SezNast.h"

#include "appearance/pickers/Jxbutt.h"  // TColButton
#include "display/DGBroker_View.h"     // TGdsVParam
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/Format.h"
#include "pointlists/DGdsSez1.h"
#include "pointlists/SezNast.h"        // TSezNastKolize
#include "pointlists/SezObj0.h"
#include "pointlists/qt/BarvyDleKK.h" // OkStorno, EditBarvyDleKK
#include "pointlists/qt/HledCb4.h"
#include "pointlists/qt/SezKolize.h"
#include "pointlists/qt/SezLst.h"      // SezLstPorts
#include "pointlists/qt/SkcEdit.h"     // EditSkcSez
#include "pointlists/qt/SkcEditQt.h"   // TCisBodEdit

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>

namespace tarvo {

namespace {

QString NastQ(const std::string& s) {
    return QString::fromStdString(s);
}

// A group of radio buttons with the captions as items 0, 1, ...
QButtonGroup* NastVolby(QGroupBox* box, std::initializer_list<const char*> items) {
    // The button ids are the values that Otevri loads and Ok stores, so the order of the captions
    // is part of the data. The group and its buttons belong to the box, which deletes them.
    auto* g = new QButtonGroup(box);
    auto* l = new QVBoxLayout(box);
    int i = 0;
    for (const char* text : items) {
        auto* b = new QRadioButton(text, box);
        g->addButton(b, i++);
        l->addWidget(b);
    }
    return g;
}

void NastVyber(QButtonGroup* g, int index) {
    // An index without a button leaves the choice as it was.
    if (QAbstractButton* b = g->button(index))
        b->setChecked(true);
}

QLineEdit* NastCisloPole(QWidget* parent, int decimals) {
    auto* e = new QLineEdit(parent);
    auto* v = new QDoubleValidator(-1e9, 1e9, decimals, e);
    v->setNotation(QDoubleValidator::StandardNotation);
    // The validator expects a decimal point whatever the system's locale is, which matches the
    // text that Otevri writes with QString::number.
    v->setLocale(QLocale::c());
    e->setValidator(v);
    return e;
}

double NastCislo(const QLineEdit& e) {
    // A decimal comma is read as a point, so "12,5" gives 12.5. Empty or unreadable text gives 0.
    return e.text().trimmed().replace(',', '.').toDouble();
}

const char* const NastZaokrouhleni[4] = {"milimetry", "centimetry", "decimetry", "metry"};

} // namespace

// The list is dereferenced here, so the layer must have one; SezNastGdsPar tests that first. The
// layer and the list are held by reference and must outlive the dialog.
TFSezNast::TFSezNast(TGdsSez0& Layer, TGdsVParam* VParam_, QWidget* Owner)
    : QDialog(Owner), Dsez(Layer), FSezObj(*Layer.XSezObj()), VParam(VParam_) {
    setObjectName("FSezNast");
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    // The order of the tabs is fixed by their numbers: Otevri disables tabs 1 and 2 of a read-only
    // list, and SezNastGdsPar opens a page by its number 0 to 4.
    oNtb = new QTabWidget(this);
    oNtb->addTab(StranaInfo(), "&Info");
    oNtb->addTab(StranaVstup(), "&Vstup");
    oNtb->addTab(new QWidget(oNtb), "Vý&počty");
    oNtb->addTab(StranaKolize(), "&Kolize");
    oNtb->addTab(StranaVzhled(), "&Vzhled");
    layout->addWidget(oNtb);
    // Enter moves on in the fields: no button takes it.
    auto* buttons = OkStorno(this);
    BtnOK = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    // Ok comes before accept, so the list already holds the new values when the dialog's loop
    // returns to the caller.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Ok();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Must come after the pages are built, because only edits that exist now get the filter. The
    // search goes through all levels and so also finds the edits inside the spin boxes.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
}

TFSezNast::~TFSezNast() = default;

QWidget* TFSezNast::StranaInfo() {
    auto* w = new QWidget(oNtb);
    auto* l = new QVBoxLayout(w);
    Info = new QPlainTextEdit(w);
    Info->setReadOnly(true);
    // The labels in NaplnInfo are padded with spaces, so their colons line up only in a
    // fixed-width font. The style hint asks for a similar font when the named one is missing.
    QFont pevny("Courier New");
    pevny.setStyleHint(QFont::TypeWriter);
    Info->setFont(pevny);
    l->addWidget(Info);
    CbTextOkno = new QCheckBox("&Zobrazuj textové okno bodů", w);
    l->addWidget(CbTextOkno);
    return w;
}

QWidget* TFSezNast::StranaVstup() {
    auto* w = new QWidget(oNtb);
    auto* l = new QVBoxLayout(w);
    auto* novy = new QGroupBox("Nový bod", w);
    auto* n = new QHBoxLayout(novy);
    EdNovyBod = new TCisBodEdit(novy);
    EdNovyBod->setObjectName("EdNovyBod");
    BtnPrehled = new QPushButton("&Přehled", novy);
    BtnPrehled->setToolTip("Přehled bodů");
    BtnSkupina = new QPushButton("S&kupina", novy);
    BtnSkupina->setToolTip("Nastavení skupinového čísla bodů");
    n->addWidget(EdNovyBod, 1);
    n->addWidget(BtnPrehled);
    n->addWidget(BtnSkupina);
    l->addWidget(novy);
    auto* red = new QGroupBox("Redukce vstupních souřadnic", w);
    auto* r = new QHBoxLayout(red);
    CbRedVstup = new QCheckBox(red);
    EdRedY = NastCisloPole(red, 3);
    EdRedX = NastCisloPole(red, 3);
    r->addWidget(CbRedVstup);
    r->addWidget(new QLabel("Y", red));
    r->addWidget(EdRedY);
    r->addWidget(new QLabel("X", red));
    r->addWidget(EdRedX);
    l->addWidget(red);
    auto* f = new QFormLayout;
    CbPresnost = new QComboBox(w);
    // The item index is the value less 1; Otevri and Ok convert by the same offset.
    for (int i = 1; i <= 8; ++i)
        CbPresnost->addItem(QString::number(i));
    CbKKVekt = new QComboBox(w);
    // The items start at 6, so index 0 stands for 6 and index 2 for 8.
    for (int i = 6; i <= 8; ++i)
        CbKKVekt->addItem(QString::number(i));
    SpKod = new QSpinBox(w);
    // The range fits the byte to which Ok casts the value.
    SpKod->setRange(0, 255);
    SpAtr = new QSpinBox(w);
    SpAtr->setRange(0, 15);
    f->addRow("Přesnost", CbPresnost);
    f->addRow("KK vektorizace", CbKKVekt);
    f->addRow("Kód ", SpKod);
    f->addRow("Atribut", SpAtr);
    l->addLayout(f);
    CbDigit = new QCheckBox("Digitalizaze", w);
    CbDigit->setToolTip("Povoluje vkládání bodů myší");
    CbAutoInk = new QCheckBox("&Automaticky zvětšuj číslo bodu", w);
    CbPotvrd = new QCheckBox("Potvrzuj bod", w);
    CbJinyOkres = new QCheckBox("Jiný okres", w);
    CbJinyOkres->setToolTip("4 pozice čísla bodu nemusí být 0");
    for (QWidget* c : {static_cast<QWidget*>(CbDigit), static_cast<QWidget*>(CbAutoInk),
                       static_cast<QWidget*>(CbPotvrd), static_cast<QWidget*>(CbJinyOkres)})
        l->addWidget(c);
    l->addStretch(1);

    // Disabling the box keeps its check mark, and Ok stores that mark even while digitising is
    // off.
    connect(CbDigit, &QCheckBox::toggled, this, [this](bool on) { CbPotvrd->setEnabled(on); });
    connect(BtnPrehled, &QPushButton::clicked, this, [this] { FSezObj.ShowSezPreh(this, true, true); });
    connect(BtnSkupina, &QPushButton::clicked, this, [this] {
        // The focus goes back to the control that had it before the group editor opened. The
        // guarded pointer turns null if that control is deleted meanwhile.
        QPointer<QWidget> focus = focusWidget();
        EditSkcSez(&FSezObj, BtnSkupina);
        if (focus)
            focus->setFocus();
    });
    return w;
}

QWidget* TFSezNast::StranaKolize() {
    auto* w = new QWidget(oNtb);
    auto* l = new QVBoxLayout(w);
    CbProtokol = new QCheckBox("Kolize do protokolu", w);
    l->addWidget(CbProtokol);
    KolizeTabs = new QTabWidget(w);
    l->addWidget(KolizeTabs);

    auto* cisla = new QWidget(KolizeTabs);
    auto* c = new QVBoxLayout(cisla);
    CbKontrolaCisel = new QCheckBox(cisla);
    c->addWidget(CbKontrolaCisel);
    GbVolbaCisel = new QGroupBox(" Při kolizi ", cisla);
    VolbaCisel = NastVolby(GbVolbaCisel, {"Vyvolat dialog", "Ponechat starý bod", "Uložit nový bod"});
    c->addWidget(GbVolbaCisel);
    auto* prumer = new QHBoxLayout;
    CbPrumer = new QCheckBox("Uložit průměr do", cisla);
    SpPrumer = new QDoubleSpinBox(cisla);
    // A spin box pulls a loaded value into its range, so a stored coefficient of 0.1 appears as
    // 0.2 and is written back as 0.2 on OK.
    SpPrumer->setRange(0.2, 10.0);
    SpPrumer->setDecimals(1);
    SpPrumer->setSingleStep(0.1);
    LbPrumer = new QLabel("násobku střední chyby", cisla);
    prumer->addWidget(CbPrumer);
    prumer->addWidget(SpPrumer);
    prumer->addWidget(LbPrumer);
    c->addLayout(prumer);
    GbPoznamka = new QGroupBox("Uložení poznámky při kolizi", cisla);
    Poznamka = NastVolby(GbPoznamka, {"Žádnou", "Starou", "Novou", "Obě"});
    c->addWidget(GbPoznamka);
    KolizeTabs->addTab(cisla, "Čísla bodu");

    auto* polohy = new QWidget(KolizeTabs);
    auto* p = new QVBoxLayout(polohy);
    CbKontrolaPolohy = new QCheckBox(polohy);
    p->addWidget(CbKontrolaPolohy);
    auto* polomer = new QHBoxLayout;
    LbPolomer = new QLabel("Poloměr kolize", polohy);
    SpPolomer = new QDoubleSpinBox(polohy);
    SpPolomer->setRange(0, 10000);
    // The loaded radius is rounded to two decimals, and OK stores the rounded value.
    SpPolomer->setDecimals(2);
    polomer->addWidget(LbPolomer);
    polomer->addWidget(SpPolomer);
    p->addLayout(polomer);
    GbVolbaPolohy = new QGroupBox(" Při kolizi ", polohy);
    VolbaPolohy = NastVolby(GbVolbaPolohy, {"Vyvolat dialog", "Neuložit nový bod"});
    p->addWidget(GbVolbaPolohy);
    p->addStretch(1);
    KolizeTabs->addTab(polohy, "Polohy bodu");

    connect(CbKontrolaCisel, &QCheckBox::toggled, this, [this] { KontrolaCiselZmena(); });
    connect(CbKontrolaPolohy, &QCheckBox::toggled, this, [this] { KontrolaPolohyZmena(); });
    for (QButtonGroup* g : {VolbaCisel, VolbaPolohy})
        connect(g, &QButtonGroup::idClicked, this, [this] {
            VolbaZmena();
            NastVyber(Poznamka, VolbaCisel->checkedId());
        });
    return w;
}

QWidget* TFSezNast::StranaVzhled() {
    auto* w = new QWidget(oNtb);
    auto* l = new QVBoxLayout(w);
    auto* popis = new QHBoxLayout;
    CbPopis = new QCheckBox("&Popis čísel bodů", w);
    BtnPopisColor = new TColButton(w);
    BtnPopisColor->setFixedSize(24, 22);
    // The colour goes into the copy only; the view gets it when Ok writes FwPar back.
    BtnPopisColor->OnChange = [this] { FwPar.PopisColor = BtnPopisColor->ColorIndex(); };
    popis->addWidget(CbPopis);
    popis->addWidget(BtnPopisColor);
    popis->addWidget(new QLabel("&Od měřítka 1 :", w));
    EdMerCisla = new QLineEdit(w);
    EdMerCisla->setObjectName("EdMerCisla");
    EdMerCisla->setValidator(new QIntValidator(1, INT_MAX, EdMerCisla));
    popis->addWidget(EdMerCisla);
    l->addLayout(popis);
    auto* barvy = new QHBoxLayout;
    GbBarvaBodu = new QGroupBox("Barva bodů", w);
    // The button ids 0, 1 and 2 are stored as they are in BodyZobraz.
    BarvaBodu = NastVolby(GbBarvaBodu, {"&Dle skupiny ", "&Jednotná", "Dle &kódu kvality(KK)"});
    barvy->addWidget(GbBarvaBodu);
    auto* vpravo = new QVBoxLayout;
    BtnObrColor = new TColButton(w);
    BtnObrColor->setFixedSize(24, 22);
    BtnObrColor->OnChange = [this] { FwPar.ObrColorGpu = BtnObrColor->ColorIndex(); };
    BtnBarvyKK = new QPushButton("barvy dle KK", w);
    BtnBarvyKK->setAutoDefault(false);
    vpravo->addWidget(BtnObrColor);
    vpravo->addWidget(BtnBarvyKK);
    vpravo->addStretch(1);
    barvy->addLayout(vpravo);
    l->addLayout(barvy);
    GbPoloha = new QGroupBox("Zobrazení polohy (XYZ2)", w);
    Poloha = NastVolby(GbPoloha, {"&Ne", "&Pol<>Obr", "&Vždy"});
    l->addWidget(GbPoloha);
    l->addStretch(1);

    connect(CbPopis, &QCheckBox::toggled, this, [this] { PopisZmena(); });
    // A change of choice signals twice, once for the button going off and once for the one going
    // on; the test lets the rule run once. Unlike idClicked, this signal also comes when the
    // program sets a button.
    connect(BarvaBodu, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            BarvaBoduZmena();
    });
    connect(Poloha, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // Only the low four bits hold the choice and the high four are kept: 0x31 with button 2
        // becomes 0x32.
        if (on)
            FwPar.ZobrazPolohu = static_cast<uint8_t>((FwPar.ZobrazPolohu & 0xF0) | (id & 0x0F));
    });
    connect(EdMerCisla, &QLineEdit::textChanged, this, [this] {
        bool ok = false;
        const int v = EdMerCisla->text().toInt(&ok);
        // While the text is empty or below 1 the last valid scale stays in FwPar, so clearing the
        // box before typing a new number does no harm.
        if (ok && v >= 1)
            FwPar.BodyMerCisla = v;
    });
    connect(BtnBarvyKK, &QPushButton::clicked, this, [this] {
        // The editor is given the colours of the copy, so they reach the view only through Ok.
        EditBarvyDleKK(BtnBarvyKK->mapToGlobal(QPoint(0, 0)), FwPar.BarvyDleKK);
    });
    return w;
}

// Change rules

void TFSezNast::KontrolaCiselZmena() {
    const bool on = CbKontrolaCisel->isChecked();
    CbKontrolaCisel->setText(on ? "&Kontrola zapnuta" : "&Kontrola vypnuta (Přepíše stávající body)");
    GbVolbaCisel->setEnabled(on);
    GbPoznamka->setEnabled(on);
    // Averaging depends on this check too, so its controls are set again.
    VolbaZmena();
}

void TFSezNast::VolbaZmena() {
    // Averaging is offered only when the collision is settled without asking: with the check on,
    // choices 1 and 2 enable it, and choice 0 (the dialog) disables it.
    const bool prumer = CbKontrolaCisel->isChecked() && VolbaCisel->checkedId() != 0;
    for (QWidget* c : {static_cast<QWidget*>(CbPrumer), static_cast<QWidget*>(SpPrumer),
                       static_cast<QWidget*>(LbPrumer)})
        c->setEnabled(prumer);
}

// The radius and the choice are only disabled, not cleared, so they come back when the check is
// turned on again.
void TFSezNast::KontrolaPolohyZmena() {
    const bool on = CbKontrolaPolohy->isChecked();
    CbKontrolaPolohy->setText(on ? "&Kontrola zapnuta" : "&Kontrola vypnuta");
    for (QWidget* c : {static_cast<QWidget*>(SpPolomer), static_cast<QWidget*>(LbPolomer),
                       static_cast<QWidget*>(GbVolbaPolohy)})
        c->setEnabled(on);
}

void TFSezNast::PopisZmena() {
    const bool on = CbPopis->isChecked();
    // Only bit 0 is the switch and the other bits are kept: 5 becomes 4 when switched off and 5
    // again when switched on.
    FwPar.PopisZobraz = static_cast<uint8_t>(on ? (FwPar.PopisZobraz | 1) : (FwPar.PopisZobraz & ~1u));
    // Without view parameters these controls stay disabled whatever the check box says.
    EdMerCisla->setEnabled(on && FMaParam);
    BtnPopisColor->setEnabled(on && FMaParam);
}

void TFSezNast::BarvaBoduZmena() {
    // One button must be checked, since checkedId gives -1 for none and the cast would store 255.
    // Otevri therefore chooses a button before it calls this.
    const int i = BarvaBodu->checkedId();
    FwPar.BodyZobraz = static_cast<uint8_t>(i);
    BtnObrColor->setEnabled(i == 1 && FMaParam);
    BtnBarvyKK->setVisible(i == 2);
}

void TFSezNast::NovyBodValid() {
    TCisloBoduKM cb;
    // The qualified name calls the free function; the plain one would find this method. A result
    // of 0 means that the number is accepted. On any other result NewCb keeps its old value, and
    // the cleared flag makes Ok leave the list's next number alone.
    FJeNewCb = tarvo::NovyBodValid(FSezObj, *EdNovyBod, cb) == 0;
    if (FJeNewCb)
        NewCb = cb;
}

// Opening

void TFSezNast::showEvent(QShowEvent* e) {
    // A dialog hidden and shown again gets this event again; loading a second time would discard
    // what the user has entered.
    if (!FOtevreno) {
        FOtevreno = true;
        Otevri();
    }
    QDialog::showEvent(e);
}

void TFSezNast::Otevri() {
    TXyzObj0& l = FSezObj;
    GbPoloha->setVisible(l.JeXY_2());
    // Appearance from the view's parameters.
    const TGdsSezParamN* p = VParam ? Dsez.ParamOf(VParam) : nullptr;
    FMaParam = p != nullptr;
    FwPar = p ? *p : Dsez.DefSezPar();
    // Setting the controls below fires handlers that write into FwPar, so the values are read from
    // this untouched copy.
    const TGdsSezParamN start = FwPar;
    CbPopis->setChecked((start.PopisZobraz & 1) != 0);
    BtnPopisColor->SetColorIndex(start.PopisColor);
    BtnObrColor->SetColorIndex(start.ObrColorGpu);
    // A stored value above 2 has no button and is shown as choice 0. FwPar gets the original value
    // back below, so OK without a new choice keeps it.
    NastVyber(BarvaBodu, start.BodyZobraz <= 2 ? start.BodyZobraz : 0);
    EdMerCisla->setText(QString::number(start.BodyMerCisla));
    // Only the low four bits are the choice, and a value above 2 is shown as 2.
    if (l.JeXY_2())
        NastVyber(Poloha, std::min(start.ZobrazPolohu & 15, 2));
    GbBarvaBodu->setEnabled(FMaParam);
    CbPopis->setEnabled(FMaParam);
    GbPoloha->setEnabled(FMaParam);
    BtnBarvyKK->setEnabled(FMaParam);
    // Called directly, because a control that already had the loaded state sends no signal and its
    // dependent controls would not be set.
    PopisZmena();
    BarvaBoduZmena();
    FwPar = start; // the controls' rules must not change what the view had
    // Input.
    oNtb->setTabEnabled(1, !l.ReadOnly());
    oNtb->setTabEnabled(2, !l.ReadOnly());
    CbTextOkno->setChecked(Dsez.GridObj() != nullptr);
    // The box is offered only for numbers of 12 digits; Ok uses its hidden state to decide whether
    // to store it.
    CbJinyOkres->setVisible(l.DelCB() == 12);
    CbJinyOkres->setChecked(l.XYZData() && l.XYZData()->CB_JinyOkres);
    // Values outside 1 to 8 are shown as the nearest item: 0 selects the item "1", and OK then
    // stores 1.
    CbPresnost->setCurrentIndex(std::clamp<int>(l.iTpPol(), 1, 8) - 1);
    // The combo box has items for 6 to 8 only. Another value is set to 8 in the list itself before
    // the index is computed, so the index stays within 0 to 2.
    if (l.iTpObr() < 6 || l.iTpObr() > 8)
        l.SetiTpObr(8);
    CbKKVekt->setCurrentIndex(l.iTpObr() - 6);
    SpKod->setValue(l.iKod);
    SpAtr->setValue(l.iAtr());
    setWindowTitle(NastQ(l.XYZCaption()));
    NaplnInfo();
    InitCisBodEdit(l, *EdNovyBod, 0, l.TiskCisBod(l.NovCb()));
    // Ok reads the reduction back from this text, so decimals beyond DesMist are not kept.
    EdRedY->setText(QString::number(l.XYRedVstup.Y, 'f', l.DesMist));
    EdRedX->setText(QString::number(l.XYRedVstup.X, 'f', l.DesMist));
    CbRedVstup->setChecked(l.RedVstup);
    CbDigit->setChecked(l.Digitalizace());
    CbAutoInk->setChecked(l.AutoInkrement());
    CbPotvrd->setChecked(l.Potvrd_Bod);
    CbPotvrd->setEnabled(l.Digitalizace());
    // Collisions.
    SpPrumer->setValue(l.KoefPrum);
    SpPolomer->setValue(l.TestBliz);
    // The collision settings are packed in one value; it is unpacked here and packed again by the
    // same type in Ok.
    const TSezNastKolize k = TSezNastKolize::Z(l.StatKolize);
    CbProtokol->setChecked(k.Protokol);
    CbKontrolaCisel->setChecked(k.KontrolaCisel);
    CbPrumer->setChecked(k.Prumer);
    CbKontrolaPolohy->setChecked(k.KontrolaPolohy);
    NastVyber(VolbaCisel, k.VolbaCisel);
    NastVyber(VolbaPolohy, k.VolbaPolohy);
    NastVyber(Poznamka, k.Poznamka);
    // The captions of the two check boxes are set only by these rules, and toggled does not come
    // when the loaded state equals the present one, so both are called here.
    KontrolaCiselZmena();
    KontrolaPolohyZmena();
}

void TFSezNast::NaplnInfo() {
    TXyzObj0& l = FSezObj;
    const TDRect r = Dsez.GetExtents();
    // The locality is cut to 32 characters, and a shorter one is taken whole. A rounding value of
    // 4 or more has no name in the table and leaves its line without one.
    const std::string lines[] = {
        l.FileName(),
        "Lokalita       : " + l.FLokalita.substr(0, 32),
        platform::Format("Čísla bodů     : %d míst", {l.DelCB()}),
        std::string("Zaokrouhlování : ") + (l.OrezSour() < 4 ? NastZaokrouhleni[l.OrezSour()] : ""),
        platform::Format("Počet bodů     : %d", {l.Count()}),
        platform::Format("Ymin=%0.3f  Xmin=%0.3f", {r.Y1, r.X1}),
        platform::Format("Ymax=%0.3f  Xmax=%0.3f", {r.Y2, r.X2}),
    };
    QString text;
    for (const std::string& s : lines)
        text += NastQ(s) + "\n";
    Info->setPlainText(text);
}

// Enter in the fields goes on to the next control; leaving the new-point box validates it.
bool TFSezNast::eventFilter(QObject* o, QEvent* e) {
    // Returning true stops the key here, so it does not get on to the dialog.
    if (EnterMovesFocus(o, e))
        return true;
    // Losing the focus because the dialog is being hidden does not count as leaving the box. The
    // event still goes on below, since the edit needs it as well.
    if (e->type() == QEvent::FocusOut && o == EdNovyBod && isVisible()) {
        NovyBodValid();
    }
    return QDialog::eventFilter(o, e);
}

void TFSezNast::Ok() {
    TXyzObj0& l = FSezObj;
    // The group is enabled only when Otevri found view parameters. They are looked up again
    // instead of keeping the pointer, so the copy is written only if they are still there.
    if (GbBarvaBodu->isEnabled())
        if (TGdsSezParamN* p = Dsez.ParamOf(VParam))
            *p = FwPar;
    l.KoefPrum = SpPrumer->value();
    l.TestBliz = SpPolomer->value();
    TSezNastKolize k;
    k.Protokol = CbProtokol->isChecked();
    k.KontrolaCisel = CbKontrolaCisel->isChecked();
    k.Prumer = CbPrumer->isChecked();
    k.VolbaCisel = VolbaCisel->checkedId();
    k.KontrolaPolohy = CbKontrolaPolohy->isChecked();
    k.VolbaPolohy = VolbaPolohy->checkedId();
    k.Poznamka = Poznamka->checkedId();
    l.StatKolize = k.StatKolize();
    // Turns the index back into the value: the fourth item, index 3, stores 4.
    l.SetiTpPol(static_cast<uint8_t>(CbPresnost->currentIndex() + 1));
    l.SetiTpObr(static_cast<uint8_t>(CbKKVekt->currentIndex() + 6));
    l.iKod = static_cast<uint8_t>(SpKod->value());
    l.SetiAtr(static_cast<uint8_t>(SpAtr->value()));
    // Only a number accepted by NovyBodValid replaces the next point number; otherwise the list
    // keeps its own.
    if (FJeNewCb)
        l.NovCbD = l.ToCisloK(NewCb);
    l.RedVstup = CbRedVstup->isChecked();
    l.XYRedVstup = {NastCislo(*EdRedX), NastCislo(*EdRedY)};
    l.SetDigitalizace(CbDigit->isChecked());
    l.SetAutoInkrement(CbAutoInk->isChecked());
    l.Potvrd_Bod = CbPotvrd->isChecked();
    // isHidden tells whether Otevri hid the box itself. isVisible would not do, because it is also
    // false when another tab is in front.
    if (!CbJinyOkres->isHidden() && l.XYZData())
        l.XYZData()->CB_JinyOkres = CbJinyOkres->isChecked();
    ZobrazTextoveOkno(Dsez, CbTextOkno->isChecked());
}

void ZobrazTextoveOkno(TGDSource& Gds, bool Zobraz) {
    if (Zobraz) {
        // An open window is kept, so asking for it twice does not create a second one.
        if (!Gds.GridObj())
            Gds.CreateGridObj();
    } else if (auto* w = dynamic_cast<QWidget*>(Gds.GridObj())) {
        // Posted: the list window goes once the caller's window has closed.
        QMetaObject::invokeMethod(w, [w] { w->close(); }, Qt::QueuedConnection);
    }
}

bool SezNastGdsPar(TGdsSez0& Layer, int32_t Page, TGdsVParam* VParam) {
    if (!Layer.XSezObj())
        return false;
    QWidget* main = TQtPlacementTarget::MainForm();
    auto f = std::make_unique<TFSezNast>(Layer, VParam, main);
    // The dialog opens 20 pixels right of and below the main window's corner; without a main
    // window its position is left to the system.
    if (main)
        f->move(main->frameGeometry().topLeft() + QPoint(20, 20));
    // A page outside the tabs is moved to the nearest one: -1 opens tab 0 and 9 opens tab 4.
    f->oNtb->setCurrentIndex(std::clamp(Page, 0, 4));
    bool ok = ExecDialog(*f) == QDialog::Accepted;
    // The forms are told only after OK, when the list already has the new values; the list goes
    // along so that a form can tell whether it is concerned.
    if (ok)
        platform::MessageBus().PostToAllForms(GDM_SEZDIGIT, 0, Layer.XSezObj());
    return ok;
}

void BindSezNastOkna() {
    // These bindings must be made before the hooks are used.
    SezNastHook() = SezNastGdsPar;
    SezObjHooks().Kolize = SezKolizeDialog;
    SezLstPorts().Vlastnosti = [](TXyzObj0& l, TFsezLst&) {
        // A list without a layer has no settings to open, so the command does nothing.
        if (TGDSourceS* g = l.SezGds())
            g->SetGdsParam(4, 0);
    };
    SezLstPorts().Hledej = [](TXyzObj0& l, TFsezLst& w) {
        // The owner port may be unbound, and calling an empty function would throw; the search
        // window then gets no owner.
        ShowHledCb4(l, w, SezLstPorts().Owner ? SezLstPorts().Owner() : nullptr);
    };
}

} // namespace tarvo
