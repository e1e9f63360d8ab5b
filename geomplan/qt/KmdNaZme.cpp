/*
 * The window collects existing and new points in seven number fields and checks how a map change
 * joins the map. Points arrive as typed numbers, clicks in the map or drags from the list, and
 * they all end in UlozBod, which puts them into FRec and starts the computation of the tab in use.
 * That computation either moves the entry to a field still missing or shows its results and
 * enables BtnOK, so an enabled BtnOK means that the results belong to the current tab. Uloz then
 * writes the protocol, and Reset starts the entry again. Both tabs share FRec, which is why a
 * change of tab has to clear it.
 */
#include "geomplan/qt/KmdNaZme.h"

#include "display/DgContext.h"     // Disp
#include "display/GdsPm.h"         // TGDSpom
#include "foundation/qt/QtForms.h" // ReadWindowPlacement
#include "geomplan/qt/KmdParam.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "shell/DMainPom.h"     // DragBod
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/UActLst.h"      // TCmdStateGuard
#include "store/DWorkObj_Repos.h"
#include "tools/ToolWidgets.h" // TBodDropFilter
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"   // GDM_VIEWEVENT
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts
#include "workdrawing/MainPomPort.h"
#include "workdrawing/SeznamZdroje.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

namespace {

constexpr int64_t CmdKmdNaZme = 137;
constexpr const char* UmisteniKmdNaZme = "LyxPar3\\";
// Set again by every Reset, so each new entry starts with this snap in the map.
constexpr uint16_t SnapVrchol = 2;

QString Txt(const char* s) {
    return QString::fromUtf8(s);
}

// The reverse of KmdNapBit, found by trying the fields 1 to 7; a bit that belongs to none of them
// gives field 1, so the caller can index Pole with the result.
int32_t PoleBitu(int32_t bit) {
    for (int32_t f = 1; f <= 7; ++f)
        if (KmdNapBit(f) == bit)
            return f;
    return 1;
}

} // namespace

// The parameter page must be added first and the connection page second: Pokracuj, Zamer, MapEvent
// and PrijmeTazeni all test or set page index 1.
TFKmdNaZme::TFKmdNaZme() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FKmdNaZme");
    setWindowTitle(Txt("Napojení změny"));
    auto* top = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    top->addWidget(Pages);
    Param = new TKmdParamPage(Pages, false);
    Pages->addWidget(Param);

    auto* napojeni = new QWidget(Pages);
    auto* nl = new QVBoxLayout(napojeni);
    PageControl2 = new QTabWidget(napojeni);
    nl->addWidget(PageControl2);
    // Each edit is filed under its field number, not its place on the page. Slot 0 of Pole stays
    // null, so loops over the fields run from 1.
    const auto pole = [this](QWidget* page, QGridLayout* g, int32_t field, int row, const char* label) {
        Pole[size_t(field)] = new QLineEdit(page);
        Pole[size_t(field)]->setObjectName(QString("Pole%1").arg(field));
        g->addWidget(new QLabel(Txt(label), page), row, 0);
        g->addWidget(Pole[size_t(field)], row, 1);
    };
    const auto vysledek = [](QWidget* page, QGridLayout* g, int row, int col, const char* label) {
        auto* l = new QLabel(page);
        // A label paints no background of its own; without this the yellow of a passed limit would
        // not show.
        l->setAutoFillBackground(true);
        g->addWidget(new QLabel(Txt(label), page), row, col);
        g->addWidget(l, row, col + 1);
        return l;
    };
    auto* prime = new QWidget(PageControl2);
    auto* g0 = new QGridLayout(prime);
    pole(prime, g0, 5, 0, "Dosavadní bod");
    pole(prime, g0, 6, 1, "Dos. bod zaměření");
    pole(prime, g0, 7, 2, "Sousední nový bod ");
    StDelZ = vysledek(prime, g0, 3, 0, "Délka zobrazená");
    StDelM = vysledek(prime, g0, 4, 0, "Délka měřěná");
    StRozD = vysledek(prime, g0, 5, 0, "Rozdíl");
    StMezD = vysledek(prime, g0, 6, 0, "Mezní ");
    StdXY = vysledek(prime, g0, 7, 0, "Odchylka v zobrazení\ndosavadního bodu");
    StmXY = vysledek(prime, g0, 8, 0, "Mezní \nodchylka");
    PageControl2->addTab(prime, Txt("Přímé napojení"));
    PageControl2->setTabToolTip(0, Txt("Přímé napojení dosavadní bod - nový bod"));

    auto* primka = new QWidget(PageControl2);
    auto* g1 = new QGridLayout(primka);
    pole(primka, g1, 1, 0, "Dosavadní bod");
    pole(primka, g1, 2, 1, "Dos. sousední bod");
    pole(primka, g1, 3, 2, "Nový bod");
    pole(primka, g1, 4, 3, "Nový sousední bod");
    StDelS = vysledek(primka, g1, 4, 0, "Délka měřená");
    StAlfa = vysledek(primka, g1, 5, 0, "Úhel napojení");
    // The two buttons share a parent, which is what makes them exclude each other; their rows
    // match the lengths to the crossing and to the foot.
    RbPrus = new QRadioButton(primka);
    RbPata = new QRadioButton(primka);
    g1->addWidget(RbPrus, 6, 2);
    g1->addWidget(RbPata, 7, 2);
    StDelN = vysledek(primka, g1, 6, 0, "Délka do průseč.");
    StDelN1 = vysledek(primka, g1, 7, 0, "Délka do paty");
    StKolm = vysledek(primka, g1, 8, 0, "Kolmice");
    StRozPr = vysledek(primka, g1, 9, 0, "Rozdíl");
    StRozPk = vysledek(primka, g1, 10, 0, "Rozdíl");
    StMezni = vysledek(primka, g1, 11, 0, "Mezní ");
    PageControl2->addTab(primka, Txt("Nový bod do přímky"));
    PageControl2->setTabToolTip(1, Txt("Průsečík spojnic bodů nebo vyrovnání  bodu přímky"));
    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton(Txt("&Uložit"), napojeni);
    BitBtn2 = new QPushButton(Txt("Storno"), napojeni);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BitBtn2);
    nl->addLayout(buttons);
    Pages->addWidget(napojeni);

    connect(Param->Button1, &QPushButton::clicked, this, [this] { Pokracuj(); });
    // Connected only after both tabs exist, because adding the first tab already emits
    // currentChanged and Reset would then reach widgets not yet created.
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] { Reset(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { Uloz(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Reset(); });
    // The signal also comes when RbPrus loses its check, so switching either way between the two
    // buttons puts the focus on BtnOK.
    connect(RbPrus, &QRadioButton::toggled, this, [this] { BtnOK->setFocus(); });
    for (int32_t f = 1; f <= 7; ++f) {
        Pole[size_t(f)]->installEventFilter(this);
        new TBodDropFilter(
            *Pole[size_t(f)], [this] { return PrijmeTazeni(); }, [this, f] { Tazeni(f); });
    }
    // The pointer form of any_cast gives null for another type, so a message whose LParam is not
    // exactly an int32_t or a TEventRec* is ignored.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (const auto* f = std::any_cast<int32_t>(&m.LParam); m.Msg == KMD_NAPCISBOD && f)
            CisloZadano(*f);
        else if (const auto* p = std::any_cast<TEventRec*>(&m.LParam); m.Msg == GDM_VIEWEVENT && p && *p)
            MapEvent(**p);
    });
    ReadWindowPlacement(*this, UmisteniKmdNaZme, {fpLocation});
    // Only the point overview, the point search, a new window and the magnifier while the window stands.
    OldECmd = std::make_unique<TCmdStateGuard>(std::vector<uint16_t>{36, 76, 3, 24}, true);
    Pages->setCurrentWidget(Param);
}

TFKmdNaZme::~TFKmdNaZme() {
    // The registered handler holds this, so it must be gone before the window is.
    platform::MessageBus().Unregister(FReceiver);
}

// The fields of the line page take 12 digits whatever the list uses; without a list the direct
// page falls back to 10.
void TFKmdNaZme::SetGDS(TGdsPoly* drawing) {
    FGDS = drawing;
    const TXyzObj0* s = Seznam();
    const int32_t delka = s ? s->DelCB() : 10;
    for (int32_t f : KmdPolePrime)
        MaskaCisla(*Pole[size_t(f)], delka);
    for (int32_t f : KmdPolePrimky)
        MaskaCisla(*Pole[size_t(f)], 12);
}

// Only the bound drawing closes the window. The null test matters after a close, when FGDS is null
// too and would otherwise match.
void TFKmdNaZme::ReleaseGds(TGdsPoly* drawing) {
    if (drawing && drawing == FGDS)
        close();
}

void TFKmdNaZme::Show() {
    show();
    raise();
}

TXyzObj0* TFKmdNaZme::Seznam() const {
    return SeznamZdroje(FGDS);
}

bool TFKmdNaZme::JePrime() const {
    return PageControl2->currentIndex() == 0;
}

// The parameters are copied here, and the computations use this copy. The page is switched before
// Reset because Zamer sets the focus only while page 1 is shown.
void TFKmdNaZme::Pokracuj() {
    FPar = Param->Par();
    Pages->setCurrentIndex(1);
    Reset();
}

// The slot's former line is deleted first, so a slot holds at most one element; without an
// auxiliary drawing it stays null.
void TFKmdNaZme::Cara(TGDSpomEl*& el, const TDPoint& a, const TDPoint& b) {
    SmazPomEl(el);
    if (TGDSpom* spom = Disp().SpomGlob)
        el = spom->AddLine(a, b, 15, 0, 0);
}

void TFKmdNaZme::Znacka(TGDSpomEl*& el, const TDPoint& p, uint16_t symb, double vel, double rot) {
    SmazPomEl(el);
    if (TGDSpom* spom = Disp().SpomGlob)
        el = spom->AddPunkt(p, symb, vel, rot, 15, 0, 15, 0);
}

void TFKmdNaZme::ZrusPrimku() {
    BtnOK->setEnabled(false);
    FPrimka = {};
    for (QLabel* l : {StDelS, StAlfa, StDelN, StDelN1, StKolm, StRozPr, StRozPk, StMezni}) {
        l->clear();
        NormalniPole(*l);
    }
    for (QRadioButton* b : {RbPrus, RbPata}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusiveness
        // is lifted for the moment and both buttons end up empty.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
        b->setEnabled(false);
    }
    SmazPomEl(kPr);
    SmazPomEl(kPa);
}

// FPrime is left as it was: it is read for the protocol only while BtnOK is enabled, and Pocitej0
// refills it before enabling the button.
void TFKmdNaZme::Reset() {
    ZrusPrimku();
    FRec = {};
    for (int32_t f = 1; f <= 7; ++f) {
        Pole[size_t(f)]->clear();
        NormalniPole(*Pole[size_t(f)]);
    }
    for (QLabel* l : {StDelZ, StDelM, StRozD, StMezD, StdXY, StmXY}) {
        l->clear();
        NormalniPole(*l);
    }
    SmazPomEl(kOld);
    SmazPomEl(kNew);
    MainPomPort().SetSnap(SnapVrchol);
    Zamer(JePrime() ? 5 : 1);
}

void TFKmdNaZme::Zamer(int32_t field) {
    // Set even when the focus is not moved, as Fsta decides which field the next click in the map
    // fills.
    Fsta = KmdNapBit(field);
    if (Pages->currentIndex() == 1)
        Pole[size_t(field)]->setFocus();
}

void TFKmdNaZme::Pis(QLabel& l, double v) {
    const TXyzObj0* s = Seznam();
    // The star takes the number of decimals from the list, or 2 without one: 12.3456 is then shown
    // as 12.35.
    l.setText(QString::fromStdString(platform::Format("%0.*f", {int32_t(s ? s->DesMist : 2), v})));
}

void TFKmdNaZme::Barva(QLabel& l, bool pres) {
    if (pres)
        BarvaPole(l, Qt::yellow);
    else
        NormalniPole(l);
}

// The record is written first and the field then shows the number read back from it. Fields 1 and
// 5 share CbS1, 2 and 6 CbS2, 3 and 7 CbN1, while CbN2 belongs to field 4 alone.
void TFKmdNaZme::UlozBod(int32_t field, const std::string& cislo, const TDPoint& xy) {
    UlozBodNapojeni(FRec, field, cislo, xy);
    QLineEdit& e = *Pole[size_t(field)];
    e.setText(QString::fromStdString(field == 4                 ? FRec.CbN2
                                     : field == 3 || field == 7 ? FRec.CbN1
                                     : field == 2 || field == 6 ? FRec.CbS2
                                                                : FRec.CbS1));
    NormalniPole(e);
    if (field >= 5)
        Pocitej0();
    else
        Pocitej1();
}

void TFKmdNaZme::Pocitej0() {
    // Zero means that nothing is missing. Otherwise the entry moves to the field returned and the
    // results wait for the next point.
    if (const int32_t f = ChybejiciPole(FRec, true)) {
        Zamer(f);
        return;
    }
    // The namespace is needed: the bare name would find this member function, not the free one
    // that computes.
    FPrime = tarvo::Pocitej0(FRec, FPar.OmTrida());
    Pis(*StDelZ, FPrime.DelS);
    Pis(*StDelM, FPrime.DelN1);
    Pis(*StMezD, FPrime.mezd);
    Pis(*StRozD, FPrime.oo1);
    Barva(*StRozD, FPrime.PresDelka());
    Pis(*StdXY, FPrime.oo2);
    Pis(*StmXY, FPrime.mezp);
    Barva(*StdXY, FPrime.PresBod());
    // A passed limit only colours the result; saving stays possible.
    BtnOK->setEnabled(true);
}

void TFKmdNaZme::Pocitej1() {
    // Each line is drawn as soon as its two points are in, before the whole set is complete. With
    // Stat 7, 7 & 3 is 3 and the existing line appears, while 7 & 12 is 4 and the new one waits.
    const int32_t bits = FRec.Stat;
    if ((bits & 3) == 3)
        Cara(kOld, FRec.BoS1, FRec.BoS2);
    if ((bits & 12) == 12)
        Cara(kNew, FRec.BoN1, FRec.BoN2);
    if (const int32_t f = ChybejiciPole(FRec, false)) {
        Zamer(f);
        return;
    }
    const TNapojeniPrimka n = tarvo::Pocitej1(FRec, FPar.OmTrida());
    if (!n.Platne) { // the existing points at one place make no line: nothing to save
        ZrusPrimku();
        // FRec keeps the points entered, so another point in field 2 is enough to compute again,
        // and UlozBod then takes the red away.
        BarvaPole(*Pole[2], Qt::red);
        Zamer(2);
        return;
    }
    FPrimka = n;
    Pis(*StDelS, n.DelS);
    Pis(*StMezni, n.mezd);
    if (n.JeUhel)
        StAlfa->setText(QString::fromStdString(platform::Format("%0.4f", {n.Alfa})));
    else
        StAlfa->clear();
    RbPata->setEnabled(true);
    RbPrus->setEnabled(n.Prusecik);
    // The crossing is preselected whenever there is one, so a recomputation overrides an earlier
    // choice of the foot. Without a crossing only the foot can be chosen, and the results and mark
    // of a previous crossing are removed.
    if (n.Prusecik) {
        RbPrus->setChecked(true);
        Znacka(kPr, n.PruA, 5, 3, 0);
        Pis(*StDelN, n.DelN1);
        Pis(*StRozPr, n.oo1);
        // The difference has a sign, so its size is compared: -0.15 against a limit of 0.14 turns
        // yellow, while a value equal to the limit does not.
        Barva(*StRozPr, std::abs(n.oo1) > n.mezd);
    } else {
        RbPata->setChecked(true);
        SmazPomEl(kPr);
        StDelN->clear();
        StRozPr->clear();
        NormalniPole(*StRozPr);
    }
    Pis(*StDelN1, n.DelN2);
    Pis(*StKolm, n.DelK);
    Pis(*StRozPk, n.oo2);
    Barva(*StRozPk, std::abs(n.oo2) > n.mezd);
    // The mark at the foot is turned towards the new point, in radians: a new point 5 further in Y
    // with the same X gives atan2(5, 0), a quarter turn.
    Znacka(kPa, n.PruB, 2, 2, std::atan2(FRec.BoN1.Y - n.PruB.Y, FRec.BoN1.X - n.PruB.X));
    BtnOK->setEnabled(true);
}

void TFKmdNaZme::CisloZadano(int32_t field) {
    TXyzObj0* s = Seznam();
    if (!s || field < 1 || field > 7)
        return;
    QLineEdit& e = *Pole[size_t(field)];
    TCisloBoduKM cb;
    const TZadaneCislo z = PrectiCislo(*s, e, cb);
    // PrectiCislo has already emptied the field and put the focus there.
    if (z == TZadaneCislo::Skupina)
        return;
    // The number must be in the list before its coordinates are read; a refused one stays in the
    // field, in red, to be corrected.
    if (z == TZadaneCislo::Chybne || !s->GetBod(cb)) {
        BarvaPole(e, Qt::red);
        return;
    }
    // The text is read again because PrectiCislo has rewritten it in the list's form.
    UlozBod(field, e.text().toStdString(), s->GetObjVert(cb).XY);
}

void TFKmdNaZme::MapEvent(TEventRec& e) {
    TXyzObj0* s = Seznam();
    if (!s || !isVisible() || Pages->currentIndex() != 1)
        return;
    TGDSource* zdroj = nullptr;
    const std::string text = BodZMapy(*FGDS, e, VertX, zdroj);
    // A point whose nearest object comes from another source is passed over, as only points of the
    // work drawing itself are taken.
    if (text.empty() || zdroj != FGDS)
        return;
    UlozBod(PoleBitu(Fsta), (VertX.StatQ & 2) ? s->TiskCisBod(VertX.exN.cbN) : text, VertX.XY);
}

bool TFKmdNaZme::PrijmeTazeni() const {
    TMainPom* pom = MainPomPtr();
    const TXyzObj0* s = Seznam();
    // The dragged point must come from this very list, because Tazeni looks up its coordinates
    // here by number alone.
    return pom && s && Pages->currentIndex() == 1 && pom->DragBod().Source == s;
}

void TFKmdNaZme::Tazeni(int32_t field) {
    // Tested again at the drop; the list and the main window are used below without further
    // checks.
    if (!PrijmeTazeni())
        return;
    TXyzObj0& s = *Seznam();
    const TCisloBoduKM cb = MainPom().DragBod().Bod.CbN;
    UlozBod(field, s.TiskCisBod(cb), s.GetObjVert(cb).XY);
}

void TFKmdNaZme::Uloz() {
    TXyzObj0* s = Seznam();
    if (!s || !BtnOK->isEnabled())
        return;
    if (JePrime()) {
        TiskniPrn(ProtokolPrime(FRec, FPrime));
    } else {
        const bool pata = RbPata->isChecked();
        // The protocol and the number are taken before the save, during which the drawing may
        // close.
        const std::vector<std::string> prn = ProtokolPrimky(FRec, FPrimka, pata);
        const std::string cislo = FRec.CbN1;
        // The crossing's table goes before the save, whose own lines follow it.
        for (const std::string& l : ProtokolSeznamuPrimky(FRec, pata))
            s->TiskProt(true, l);
        // The chosen button decides the position written: the foot PruB or the crossing PruA.
        if (!NovyObrazBodu(*s, cislo, pata ? FPrimka.PruB : FPrimka.PruA)) {
            // Nothing saved: told, and the entry stays for another try.
            const std::string text = platform::Format("Obraz bodu %s nebyl uložen", {cislo});
            // The list is asked for anew, since the pointer from before the save may no longer
            // hold.
            if (TXyzObj0* sez = Seznam())
                sez->TiskProt(true, text);
            if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
                d->ShowMessage(text);
            return;
        }
        if (!Seznam())
            return; // the drawing closed while the list saved
        // Printed only after a successful save, so the pane gets no protocol for an image that was
        // not stored.
        TiskniPrn(prn);
    }
    Reset();
}

bool TFKmdNaZme::eventFilter(QObject* o, QEvent* e) {
    int32_t field = 0;
    for (int32_t f = 1; f <= 7; ++f)
        if (o == Pole[size_t(f)])
            field = f;
    if (field && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Posted, so the number is checked after the key event is over. The field must travel
            // as int32_t, the type the receiver looks for.
            platform::MessageBus().Post(FReceiver, KMD_NAPCISBOD, 0, field);
            return true;
        }
    } else if (field && e->type() == QEvent::MouseButtonPress) {
        // The press is not swallowed: the edit still places its caret, and clicks in the map now
        // go to this field.
        Zamer(field);
    }
    return QWidget::eventFilter(o, e);
}

void TFKmdNaZme::keyPressEvent(QKeyEvent* e) {
    if (!HelpKey(*e, HelpContext()))
        QWidget::keyPressEvent(e);
}

// The marks are deleted and the command restriction lifted before the end of the command is
// posted. With FGDS null, a later ReleaseGds no longer matches. Freeing comes last, and FFreeing
// is handed over so that a repeated close does not free the window twice.
void TFKmdNaZme::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    WriteWindowPlacement(*this, UmisteniKmdNaZme);
    for (TGDSpomEl** el : {&kOld, &kNew, &kPa, &kPr})
        SmazPomEl(*el);
    OldECmd.reset();
    FGDS = nullptr;
    UkonciPrikazKmd(CmdKmdNaZme);
    WorkFreeWindowOnce(FFreeing, TWinClass::TFKmdNaZme);
}

} // namespace tarvo
