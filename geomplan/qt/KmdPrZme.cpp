/*
 * Pairs points of two drawings, each pair shown as a line on the map and, once stored, as a row in
 * the list. The window starts on the parameters; Pokracuj then settles the two sides, creates FPri
 * and shows the page where pairs are entered. Typed numbers, map clicks and dropped list rows all
 * end in Vezmi, which updates the pair, its line and its deviation, and Uloz turns the pair into a
 * row. Sides are held as open numbers of their lists and looked up before use, because a drawing
 * can close meanwhile. FCary and the rows of FPri share one index.
 */
#include "geomplan/qt/KmdPrZme.h"

#include "appearance/qt/SelGds.h"  // VyberZdrojDat
#include "display/DGBroker.h"      // TEventRec, GDM_MOUSEDOWN
#include "display/DgContext.h"     // Disp
#include "display/DgData.h"        // GdsFromHandle
#include "display/GdsPm.h"         // TGDSpom
#include "foundation/qt/QtForms.h" // ReadWindowPlacement
#include "geomplan/qt/KmdParam.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "shell/DMainPom.h"    // DragBod, NaznacAktBod
#include "shell/ShellContext.h" // MainPom, MainPomPtr
#include "shell/UActLst.h"     // TCmdStateGuard
#include "tools/ToolWidgets.h" // TBodDropFilter
#include "workdrawing/DWorkGds.h"
#include "workdrawing/SeznamZdroje.h"
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts
#include "workdrawing/DWorkGds_Msg.h"   // GDM_VIEWEVENT, GDM_ENDCMD
#include "workdrawing/MainPomPort.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr int64_t CmdKmdPrZme = 136;
// The constructor reads the placement under this key and closeEvent writes it, so both must use
// the same one.
constexpr const char* UmisteniKmdPrZme = "LyxPar2\\";

QString Qs(const char* s) {
    return QString::fromUtf8(s);
}

QString Qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// Builds both pages at once, although FPri is created only in Pokracuj. The handlers wired here
// can therefore run without pairs and test FPri themselves.
TFKmdPrZme::TFKmdPrZme() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FKmdPrZme");
    setWindowTitle(Qs("Přiřazení změny"));
    auto* top = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    top->addWidget(Pages);
    Param = new TKmdParamPage(Pages, true);
    Pages->addWidget(Param);

    Prirazeni = new QWidget(Pages);
    Prirazeni->setObjectName("Prirazeni");
    auto* g = new QGridLayout(Prirazeni);
    oeCisBod1 = new QLineEdit(Prirazeni);
    oeCisBod2 = new QLineEdit(Prirazeni);
    auto* lb1 = new QLabel(Qs("Bod v &databázi"), Prirazeni);
    auto* lb2 = new QLabel(Qs("Bod v &náčrtu"), Prirazeni);
    lb1->setBuddy(oeCisBod1);
    lb2->setBuddy(oeCisBod2);
    g->addWidget(lb1, 0, 0);
    g->addWidget(oeCisBod1, 0, 1);
    g->addWidget(lb2, 1, 0);
    g->addWidget(oeCisBod2, 1, 1);
    CbxIdent = new QCheckBox(Qs("Identický bod"), Prirazeni);
    g->addWidget(CbxIdent, 2, 1);
    stOdch = new QLabel(Prirazeni);
    StMezni = new QLabel(Prirazeni);
    g->addWidget(new QLabel(Qs("Odchylka"), Prirazeni), 3, 0);
    g->addWidget(stOdch, 3, 1);
    g->addWidget(new QLabel(Qs("Mezní odchylka"), Prirazeni), 4, 0);
    g->addWidget(StMezni, 4, 1);
    Button2 = new QPushButton(Qs("Ulož přiřazení"), Prirazeni);
    Button3 = new QPushButton(Qs("Protokol"), Prirazeni);
    g->addWidget(Button2, 5, 0);
    g->addWidget(Button3, 5, 1);
    CbxGrafika = new QCheckBox(Qs("Body z grafiky"), Prirazeni);
    CbxGrafika->setChecked(true);
    CbxGrafika->setToolTip(Qs("Povolen vstup a editace  bodů myší z grafiky"));
    g->addWidget(CbxGrafika, 6, 0, 1, 2);
    VListBox1 = new QListWidget(Prirazeni);
    QFont fixed("Courier New");
    fixed.setStyleHint(QFont::TypeWriter);
    VListBox1->setFont(fixed);
    VListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    g->addWidget(VListBox1, 7, 0, 1, 2);
    PopupMenu = new QMenu(this);
    pmZrusit = PopupMenu->addAction(Qs("Zrušit řádek"));
    pmIdent = PopupMenu->addAction(Qs("ident "));
    Pages->addWidget(Prirazeni);

    connect(Param->Button1, &QPushButton::clicked, this, [this] { Pokracuj(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Uloz(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Protokol(); });
    // The list row serves directly as the index into Radky, which holds because PisRadky adds the
    // rows in that order. A click marks the database point of the pair.
    connect(VListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = VListBox1->row(item);
        if (FPri && row >= 0 && size_t(row) < FPri->Radky().size())
            Oznac(FPri->Radky()[size_t(row)].BoS);
    });
    connect(VListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PripravMenu();
        PopupMenu->popup(VListBox1->mapToGlobal(at));
    });
    // The row is read when the action fires, not when the menu opens. With no current row it is
    // -1, which ZrusRadek and PrepniIdent turn away.
    connect(pmZrusit, &QAction::triggered, this, [this] { ZrusRadek(VListBox1->currentRow()); });
    connect(pmIdent, &QAction::triggered, this, [this] { PrepniIdent(VListBox1->currentRow()); });
    for (QLineEdit* e : {oeCisBod1, oeCisBod2}) {
        e->installEventFilter(this);
        // The side is captured by value in both lambdas, since they outlive the loop variable.
        const bool db = e == oeCisBod1;
        new TBodDropFilter(
            *e, [this, db] { return PrijmeTazeni(db); }, [this, db] { Tazeni(db); });
    }
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        // Both number messages share one handler, and the message itself tells the side. The cast
        // below yields null for a parameter of another type, so such a view event is passed over.
        if (m.Msg == KMD_CISBOD1 || m.Msg == KMD_CISBOD2)
            CisloZadano(m.Msg == KMD_CISBOD1);
        else if (const auto* p = std::any_cast<TEventRec*>(&m.LParam); m.Msg == GDM_VIEWEVENT && p && *p)
            MapEvent(**p);
        else if (m.Msg == GDM_GDSADDED && m.WParam == 0)
            KontrolaStran();
    });
    ReadWindowPlacement(*this, UmisteniKmdPrZme, {fpLocation});
    // Only the point overview, the point search, a new window and the magnifier while the window stands.
    OldECmd = std::make_unique<TCmdStateGuard>(std::vector<uint16_t>{36, 76, 3, 24}, true);
    Pages->setCurrentWidget(Param);
}

// The registered handler captures this window, so it must be gone from the bus before the window
// is.
TFKmdPrZme::~TFKmdPrZme() {
    platform::MessageBus().Unregister(FReceiver);
}

void TFKmdPrZme::SetGDS(TGdsPoly* drawing) {
    FGDS = drawing;
}

void TFKmdPrZme::ReleaseGds(TGdsPoly* drawing) {
    // A side's drawing that goes is told once it has gone (KontrolaStran); the pairs stay.
    if (drawing && drawing == FGDS)
        close();
}

void TFKmdPrZme::Show() {
    show();
    raise();
}

// A plain lookup without any message, for callers that must stay silent. Both pointers are null
// when the work drawing or its broker is missing, and they are meant for immediate use, not for
// keeping.
TFKmdPrZme::TStrana TFKmdPrZme::Najdi(bool db) const {
    TStrana st;
    st.Gds = FGDS && FGDS->BRO() ? ZdrojSeznamu(*FGDS->BRO(), db ? FSezS : FSezN) : nullptr;
    st.Sez = SeznamZdroje(st.Gds);
    return st;
}

// Like Najdi, but a side that has gone is also reported and closed for entry. The result is then
// returned without a list, so callers still have to test it.
TFKmdPrZme::TStrana TFKmdPrZme::Strana(bool db) {
    const TStrana st = Najdi(db);
    if (!st.Sez)
        Zavreno(db);
    return st;
}

// A side whose number is already 0 is skipped, so its closing is not told again. Zavreno may clear
// both numbers in the first pass, and the second then does nothing.
void TFKmdPrZme::KontrolaStran() {
    for (const bool db : {true, false})
        if (db ? FSezS : FSezN)
            Strana(db);
}

// Without FPri the sides are still being chosen and nothing is told; Pokracuj checks them itself
// after the choosers.
void TFKmdPrZme::Zavreno(bool db) {
    uint64_t& sez = db ? FSezS : FSezN;
    if (!sez || !FPri)
        return;
    // One drawing on both sides goes from both, told once.
    // That side takes no more points; the pairs, their list and the protocol stay.
    const bool obe = FSezS == FSezN;
    // The equality was taken before either number is cleared. With both sides at 7, a call for the
    // database side clears both and disables both fields; tested after the first clearing, 0
    // against 7 would leave the sketch side open.
    if (db || obe) {
        FSezS = 0;
        oeCisBod1->setEnabled(false);
    }
    if (!db || obe) {
        FSezN = 0;
        oeCisBod2->setEnabled(false);
    }
    // The message comes last, when the numbers are already 0, so another check of the sides made
    // while it stands does not repeat it.
    if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
        d->ShowMessage(platform::Format("Výkres %s byl zavřen", {db ? FJmenoS : FJmenoN}));
}

// Needs a bound drawing with a broker on entry. The name is written only together with a nonzero
// result; otherwise it keeps its old value.
uint64_t TFKmdPrZme::Vyber(const std::string& caption, std::string& jmeno) {
    const std::vector<TBroGdsDesc> kand = KandidatiZmeny(*FGDS->BRO());
    // Taken before the chooser's loop: the drawings (and this window's own) may be gone when it returns.
    std::vector<uint64_t> cisla;
    // Runs parallel to the candidates, one number for each index. A candidate without a list gets
    // 0 so that the indexes stay aligned.
    for (const TBroGdsDesc& d : kand)
        cisla.push_back(SeznamZdroje(d.gds) ? SeznamZdroje(d.gds)->Otevreni() : 0);
    const TGDSource* g = VyberZdrojDat(kand, caption);
    // After the chooser the candidate pointers are only compared, not followed. FGDS is tested
    // again because closeEvent clears it, and the number is looked up to see that the picked list
    // is still open.
    for (size_t i = 0; g && FGDS && i < kand.size(); ++i)
        if (kand[i].gds == g && FGDS->BRO() && ZdrojSeznamu(*FGDS->BRO(), cisla[i])) {
            jmeno = kand[i].nazev;
            return cisla[i];
        }
    return 0;
}

void TFKmdPrZme::Pokracuj() {
    if (!FGDS || !FGDS->BRO())
        return;
    FPar = Param->Par();
    const TXyzObj0* vlastni = SeznamZdroje(FGDS);
    // With a single candidate and a list in the work drawing itself there is nothing to choose:
    // both sides get the same open number, the case Zavreno treats as one drawing on both sides.
    if (KandidatiZmeny(*FGDS->BRO()).size() == 1 && vlastni) {
        FSezS = FSezN = vlastni->Otevreni();
        FJmenoS = FJmenoN = FGDS->SName();
    } else {
        FSezS = Vyber("Výkres KM-D", FJmenoS);
        // The second chooser opens only if the first gave a number and the window still has its
        // drawing; otherwise the side becomes 0 and the step ends below.
        FSezN = FSezS && FGDS ? Vyber("Výkres ZPMZ", FJmenoN) : 0;
    }
    // Both sides are looked up afresh, since the first drawing may have closed while the second
    // was being chosen.
    const TStrana s = Najdi(true), n = Najdi(false);
    if (!s.Sez || !n.Sez)
        return; // a pick not made or gone: the parameters stay
    FPri = std::make_unique<TKmdPrirazeni>(FPar.Mezni(), s.Sez->DesMist);
    // Each field takes the mask of its own list, because the two lists may differ in DelCB.
    MaskaCisla(*oeCisBod1, s.Sez->DelCB());
    MaskaCisla(*oeCisBod2, n.Sez->DelCB());
    oeCisBod1->setEnabled(true);
    oeCisBod2->setEnabled(true);
    Pages->setCurrentWidget(Prirazeni);
    // Comes after FPri is created, which Reset uses without a test.
    Reset();
}

// Clears the pair being entered and leaves the stored rows alone. The line still held in FCara is
// removed, so a line that should stay must be taken out of FCara first, as Uloz does.
void TFKmdPrZme::Reset() {
    SmazPomEl(FCara);
    FPri->Reset();
    for (QLineEdit* e : {oeCisBod1, oeCisBod2}) {
        e->clear();
        NormalniPole(*e);
    }
    CbxIdent->setChecked(false);
    PisOdch();
    oeCisBod1->setFocus();
}

// Runs from a posted message, after Enter has already moved the focus on. A wrong or unknown
// number therefore turns the field red and calls the focus back; the pair is left as it was.
void TFKmdPrZme::CisloZadano(bool db) {
    const TStrana st = Strana(db);
    if (!st.Sez || !FPri)
        return;
    QLineEdit& e = db ? *oeCisBod1 : *oeCisBod2;
    TCisloBoduKM cb;
    const TZadaneCislo z = PrectiCislo(*st.Sez, e, cb);
    // This result leaves the field, its colour and the pair untouched.
    if (z == TZadaneCislo::Skupina)
        return;
    if (z == TZadaneCislo::Chybne || !st.Sez->GetBod(cb)) {
        BarvaPole(e, Qt::red);
        e.setFocus();
        return;
    }
    // Remembers whether the sketch point was there before. Going from Stat 1 to 3 moves the focus
    // to the check box; replacing a sketch point in Stat 3 does not.
    const bool mel = FPri->Rec().Stat & 2;
    Vezmi(db, e.text().toStdString(), st.Sez->GetObjVert(cb).XY);
    if (db)
        oeCisBod2->setFocus();
    else if (!mel && (FPri->Rec().Stat & 2))
        CbxIdent->setFocus();
}

// The common end of typing, map clicks and drops. It relies on FPri, which the callers have
// tested.
void TFKmdPrZme::Vezmi(bool db, const std::string& cislo, const TDPoint& p) {
    if (FPri->Vezmi(db, cislo, p)) {
        const TKmdPriRec& r = FPri->Rec();
        // An existing line has its two ends moved instead of a second one being added, so the
        // entered pair has one line. Without an auxiliary drawing FCara stays null and the pair is
        // still taken.
        if (FCara) {
            FCara->ChangeVert(0, r.BoS);
            FCara->ChangeVert(1, r.BoN);
        } else if (TGDSpom* spom = Disp().SpomGlob) {
            FCara = spom->AddLine(r.BoS, r.BoN, 15, 0, 0);
        }
    }
    QLineEdit& e = db ? *oeCisBod1 : *oeCisBod2;
    // The field shows the number as the record holds it, so that a point taken from the map or by
    // a drop appears like a typed one.
    e.setText(Qs(db ? FPri->Rec().CbS : FPri->Rec().CbN));
    NormalniPole(e);
    PisOdch();
    // While the sketch point is missing, entry passes to its side, so the next map click is taken
    // for the sketch.
    if (db && !FPri->Obe())
        Klik(false);
}

void TFKmdPrZme::PisOdch() {
    stOdch->setText(Qs(FPri->OdchText()));
    StMezni->setText(Qs(FPri->MezniText()));
    // A pair can be stored only when both its points are in.
    Button2->setEnabled(FPri->Obe());
}

// Makes a side the active one: Fsta 1 is the database, 2 the sketch, and MapEvent reads it to
// decide where a click belongs.
void TFKmdPrZme::Klik(bool db) {
    if (!FPri)
        return;
    // The database point goes first. With Stat 0 a request for the sketch side ends with Fsta 1
    // and the focus in the database field.
    if (!db && !(FPri->Rec().Stat & 1))
        db = true;
    FPri->Fsta = db ? 1 : 2;
    (db ? oeCisBod1 : oeCisBod2)->setFocus();
    // A side that already has its point shows it on the map again, in window 0 or 1.
    if (FPri->Rec().Stat & (db ? 1 : 2))
        Oznac(db ? FPri->Rec().BoS : FPri->Rec().BoN, db ? 0 : 1);
}

void TFKmdPrZme::Oznac(const TDPoint& p, int okno) {
    TMainPom* pom = MainPomPtr();
    if (!pom)
        return;
    // Row clicks come with -1 and get no particular view; so do both sides when fewer than two map
    // windows are open.
    TGDView* v = okno >= 0 && pom->PocetGrOken() >= 2 && pom->MapView ? pom->MapView(size_t(okno)) : nullptr;
    pom->NaznacAktBod(p, v);
}

// Clicks count only on the visible assignment page with the graphics box checked; anywhere else
// the event is left alone.
void TFKmdPrZme::MapEvent(TEventRec& e) {
    if (!FPri || !FGDS || !isVisible() || Pages->currentWidget() != Prirazeni || !CbxGrafika->isChecked())
        return;
    const bool db = FPri->Fsta == 1;
    TGDSource* zdroj = nullptr;
    const std::string text = BodZMapy(*FGDS, e, VertX, zdroj);
    if (text.empty())
        return;
    const TStrana st = Strana(db);
    // A point found in another drawing than that of the active side is ignored, so a click cannot
    // mix up the sides.
    if (!st.Gds || zdroj != st.Gds)
        return;
    // Depending on StatQ the number is formatted by the side's list from the found vertex;
    // otherwise the text from BodZMapy is used.
    Vezmi(db, (VertX.StatQ & 2) ? st.Sez->TiskCisBod(VertX.exN.cbN) : text, VertX.XY);
}

// The dragged row must come from the very list this side uses. Najdi is used here so that merely
// dragging over the field raises no message.
bool TFKmdPrZme::PrijmeTazeni(bool db) const {
    TMainPom* pom = MainPomPtr();
    const TXyzObj0* sez = Najdi(db).Sez;
    return FPri && pom && sez && pom->DragBod().Source == sez;
}

void TFKmdPrZme::Tazeni(bool db) {
    // Asked again at the drop, as the list may have closed since the drag was accepted. It also
    // ensures that the main window exists.
    if (!PrijmeTazeni(db))
        return;
    const TDSezMsg& d = MainPom().DragBod();
    Vezmi(db, d.Source->TiskCisBod(d.Bod.CbN), d.Bod.XY);
}

void TFKmdPrZme::Uloz() {
    if (!FPri)
        return;
    const TKmdPrirazeni::TUlozeni u = FPri->Uloz(CbxIdent->isChecked());
    // Nothing was stored, so the fields and the line stay for further entry.
    if (u.Radek < 0)
        return;
    // A new row takes over the line, even a null one, which keeps FCary in step with the rows.
    // When no row was added, the existing one keeps its own line and the new line goes.
    if (u.Pridan)
        FCary.push_back(FCara);
    else
        SmazPomEl(FCara);
    // Must precede Reset, which would otherwise remove the line just handed to the row.
    FCara = nullptr;
    Reset();
    PisRadky();
    if (u.Pridan)
        VListBox1->setCurrentRow(u.Radek);
}

// Refills the whole list, which loses the current row; Uloz sets it again for a new pair.
void TFKmdPrZme::PisRadky() {
    VListBox1->clear();
    for (size_t i = 0; i < FPri->Radky().size(); ++i)
        VListBox1->addItem(Qs(FPri->Radek(int32_t(i))));
}

void TFKmdPrZme::PripravMenu() {
    const int row = VListBox1->currentRow();
    const bool je = FPri && row >= 0 && size_t(row) < FPri->Radky().size();
    pmZrusit->setEnabled(je);
    pmIdent->setEnabled(je);
    // The action names the change it will make: a row with Stat 7 has bit 4 set, so it offers to
    // drop the identical mark.
    if (je)
        pmIdent->setText(Qs((FPri->Radky()[size_t(row)].Stat & 4) ? "Není ident. bod" : "Je ident. bod"));
}

// The line and the pair go together. Removing row 1 of 0, 1, 2 makes the old row 2 the new row 1
// in FCary, in FPri and in the refilled list.
void TFKmdPrZme::ZrusRadek(int row) {
    if (!FPri || row < 0 || size_t(row) >= FCary.size())
        return;
    SmazPomEl(FCary[size_t(row)]);
    FCary.erase(FCary.begin() + row);
    FPri->Zrus(row);
    PisRadky();
}

void TFKmdPrZme::PrepniIdent(int row) {
    if (!FPri || row < 0 || size_t(row) >= FPri->Radky().size())
        return;
    FPri->PrepniIdent(row);
    // Only this row's text is rewritten, so the current row is kept.
    VListBox1->item(row)->setText(Qs(FPri->Radek(row)));
}

void TFKmdPrZme::Protokol() {
    if (!FPri)
        return;
    // Printed before closing, since closeEvent discards the pairs.
    TiskniPrn(FPri->Protokol(FPar));
    close();
}

// The filter sits on the two number fields only, so whatever is not oeCisBod1 is the sketch field.
bool TFKmdPrZme::eventFilter(QObject* o, QEvent* e) {
    const bool db = o == oeCisBod1;
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (db ? static_cast<QWidget*>(oeCisBod2) : CbxIdent)->setFocus();
            // The number is posted, not handled here, so CisloZadano runs after the focus change
            // and has the last word on the focus. Returning true keeps Enter from the field.
            platform::MessageBus().Post(FReceiver, db ? KMD_CISBOD1 : KMD_CISBOD2);
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonPress) {
        Klik(db);
    }
    return QWidget::eventFilter(o, e);
}

void TFKmdPrZme::keyPressEvent(QKeyEvent* e) {
    if (!HelpKey(*e, HelpContext()))
        QWidget::keyPressEvent(e);
}

// Removes the lines through the stored pointers before the vector is cleared. With FPri gone and
// both numbers 0, messages that still arrive find nothing to do; the command is ended and the
// window given up last.
void TFKmdPrZme::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    WriteWindowPlacement(*this, UmisteniKmdPrZme);
    SmazPomEl(FCara);
    for (TGDSpomEl*& c : FCary)
        SmazPomEl(c);
    FCary.clear();
    FPri.reset();
    OldECmd.reset();
    FGDS = nullptr;
    FSezS = FSezN = 0;
    UkonciPrikazKmd(CmdKmdPrZme);
    WorkFreeWindowOnce(FFreeing, TWinClass::TFKmdPrZme);
}

} // namespace tarvo
