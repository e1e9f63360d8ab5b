/*
 * Collects the elements of a work drawing that go into an export, keeping the selection in FCasti
 * and the buttons and title in step with it. SetGDS binds the drawing and prepares the selection,
 * and the first Show closes the window again if the plan type or the scale does not fit. Elements
 * are chosen automatically or by clicks that reach VybObjGP. The RES points take a detour:
 * VyberRes hides the window and starts a selection in the coordinate list, and KonecVyberuRes
 * stores the answer and brings the window back. Exports are posted to the main window, after which
 * the window closes.
 */
#include "geomplan/qt/LyxCastiGP.h"

#include "cadastre/db/AdoEnLnk.h" // TAdoEnLink
#include "display/DGBroker.h"     // TEventRec, GDM_MOUSEDOWN
#include "display/DGData_S.h"     // TGDSourceS
#include "display/DgContext.h"    // Disp
#include "display/DgData_SelDef.h" // SharedDefM
#include "display/ChybyKrok.h"
#include "foundation/DLibType_Records.h" // NastavGlobFlags
#include "foundation/qt/QtForms.h" // ReadWindowPlacement, WriteWindowPlacement
#include "geomplan/DBgrType.h"     // TGpDataObj
#include "geomplan/LyxCastiGP.h"
#include "geomplan/UGpDataObj.h"
#include "platform/Format.h"
#include "geomplan/qt/KmdParam.h" // ZpravaGp
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"   // TXyzData0
#include "pointlists/qt/SezLst.h"  // TFsezLst, SezLstPorts
#include "pointlists/qt/SezNast.h" // ZobrazTextoveOkno
#include "pointlists/qt/SezVyb4.h" // GDM_SELEND_RES
#include "shell/ShellMessages.h"         // GDM_CMD_LYXDAVKA
#include "shell/commands/UActLst_Rows.h" // CmdRow
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"   // GDM_ENDCMD, GDM_REDRAWALL
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts
#include "workdrawing/MainPomPort.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

namespace tarvo {

namespace {

constexpr int64_t CmdCastiGP = 143, CmdExportVfk = 220, CmdExportLyx = 80;
constexpr const char* CastiStorage = "FLyxCastiGP\\";

// The global selection definition of own drawings: the plan's levels 3 to 8, 11 and 17, and texts, symbols
// and polylines.
void DefiniceVyberu() {
    // Changes the shared definition, not a copy, so whatever was set there before is replaced.
    // Without a shared definition nothing happens.
    TSelDefParam* d = SharedDefM();
    if (!d)
        return;
    d->Clear();
    d->LvlM.reset();
    for (const int lvl : {3, 4, 5, 6, 7, 8, 11, 17})
        d->LvlM.set(size_t(lvl));
    // The flag goes with the level mask filled above, as ssTypes below goes with the type mask.
    d->SelStat |= ssLevels;
    d->TypM.reset();
    for (const uint8_t typ : {uint8_t(17), uint8_t('q'), uint8_t('x'), uint8_t('s'), uint8_t('y')})
        d->TypM.set(typ);
    d->SelStat |= ssTypes;
}

QPushButton* Tlacitko(QWidget* parent, const char* text, const char* hint = nullptr) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    if (hint)
        b->setToolTip(QString::fromUtf8(hint));
    return b;
}

// A command missing from the table and one that nobody receives both count as not available.
bool MaPrikaz(int64_t cmd) {
    const TCmdRow* row = CmdRow(int32_t(cmd));
    return row && row->Recv != TCmdRecv::Nobody;
}

// Gives null for a drawing without a plan or with another kind of object in aGP. The plan remains
// owned by the drawing, so the pointer must not be kept beyond it.
TGpDataObj* PlanGP(TGdsPoly& g) {
    auto* d = dynamic_cast<TUGpDataObj*>(g.aGP);
    return d ? d->FAgp.get() : nullptr;
}

} // namespace

TFLyxCastiGP::TFLyxCastiGP() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FLyxCastiGP");
    setWindowTitle(QString::fromUtf8("Elementy pro export GP"));
    auto* top = new QVBoxLayout(this);
    LabTypGP = new QLabel(this);
    top->addWidget(LabTypGP);
    BtnVyber = Tlacitko(this, "Vyber automaticky", "Vybere zrušené a nové línie a centroidy");
    top->addWidget(BtnVyber);
    auto* metoda = new QGroupBox(QString::fromUtf8("Metoda:"), this);
    auto* ml = new QHBoxLayout(metoda);
    btJeden = Tlacitko(metoda, "Vyber jeden");
    ml->addWidget(btJeden);
    top->addWidget(metoda);
    auto* rezim = new QGroupBox(QString::fromUtf8("Režim:"), this);
    auto* rl = new QHBoxLayout(rezim);
    auto* skupina = new QButtonGroup(rezim);
    int id = 1;
    // The number given to a button is the mode later stored in vMod, and its text sits one place
    // lower: btMinus gets id 2 and Texty[1]. Reordering the buttons changes what a click does to
    // the selection.
    for (QPushButton** b : {&btPlus, &btMinus, &btInvert}) {
        static const char* const Texty[] = {"Přidat do výběru", "Odstranit z výběru", "Invertovat ve výběru"};
        *b = Tlacitko(rezim, Texty[id - 1]);
        (*b)->setCheckable(true);
        // The group is exclusive by default, so exactly one mode stays pressed.
        skupina->addButton(*b, id++);
        rl->addWidget(*b);
    }
    btPlus->setChecked(true);
    top->addWidget(rezim);
    auto* dole = new QHBoxLayout;
    BtnOK = Tlacitko(this, "OK", "Ukončí výběr částí GP");
    BtnExp = Tlacitko(this, "NVF", "Ukončí výběr částí GP, Spustí export do VFK");
    BtnLYX = Tlacitko(this, "SVF", "Ukončí výběr částí GP, Spustí export do LYX");
    BtnZrus = Tlacitko(this, "Zruš výběr");
    for (QPushButton* b : {BtnOK, BtnExp, BtnLYX, BtnZrus})
        dole->addWidget(b);
    top->addLayout(dole);
    PanRes = new QGroupBox(QString::fromUtf8(" Body RES:"), this);
    auto* res = new QHBoxLayout(PanRes);
    ListRes = new QListWidget(PanRes);
    LabCount = new QLabel(PanRes);
    BtnRes = Tlacitko(PanRes, "Vyber");
    res->addWidget(ListRes);
    res->addWidget(LabCount);
    res->addWidget(BtnRes);
    // Stays hidden until SetGDS finds a plan type and the scale 1:1000.
    PanRes->hide();
    top->addWidget(PanRes);
    DefiniceVyberu();
    // The coordinate list answers through this receiver when the choice of RES points ends.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == GDM_SELEND_RES)
            KonecVyberuRes();
    });

    connect(BtnVyber, &QPushButton::clicked, this, [this] {
        if (!FCasti)
            return;
        // FGds and its repository need no test here: SetGDS creates FCasti only when both exist,
        // and ReleaseGds and closeEvent drop FCasti together with the drawing.
        FGds->Repos()->ModEditVFK() ? FCasti->AutoVyberVfk() : FCasti->AutoVyber();
        Prekresli(FCasti->SynchronizujVyber());
        NastavTlacitka();
    });
    connect(btJeden, &QPushButton::clicked, this, [this] {
        // A pick the broker still waits for ends.
        if (TGDBroker* b = FGds ? FGds->BRO() : nullptr)
            b->EndPendingInput();
        // Objects found for an earlier click are forgotten, so that they are not taken as the
        // first pick.
        if (Disp().BlizkeGlob)
            Disp().BlizkeGlob->Clear();
        // From here on VybObjGP accepts clicks.
        vMet = 1;
    });
    // The button ids 1 to 3 are the modes themselves.
    connect(skupina, &QButtonGroup::idClicked, this, [this](int m) { vMod = m; });
    connect(BtnOK, &QPushButton::clicked, this, [this] { close(); });
    connect(BtnExp, &QPushButton::clicked, this, [this] { Spust(CmdExportVfk); });
    connect(BtnLYX, &QPushButton::clicked, this, [this] { Spust(CmdExportLyx); });
    connect(BtnRes, &QPushButton::clicked, this, [this] { VyberRes(); });
    connect(BtnZrus, &QPushButton::clicked, this, [this] {
        if (!FCasti)
            return;
        FCasti->ZrusVyber();
        Prekresli(true);
        NastavTlacitka();
    });
    ReadWindowPlacement(*this, CastiStorage, {fpLocation});
}

// Reports the end of the command by a posted message, which the main window handles once this
// object is gone. Without a main window nothing is posted.
TFLyxCastiGP::~TFLyxCastiGP() {
    platform::TMessageBus& bus = platform::MessageBus();
    bus.Unregister(FReceiver);
    if (bus.MainWindow())
        bus.Post(bus.MainWindow(), GDM_ENDCMD, 0, CmdCastiGP);
}

bool TFLyxCastiGP::JeIskn() const {
    return FGds && dynamic_cast<TAdoEnLink*>(FGds->DbLink()) != nullptr;
}

// Returns 0 without a drawing or repository, which fails the test for 1000 like any wrong scale.
int32_t TFLyxCastiGP::Meritko() const {
    return FGds && FGds->Repos() ? FGds->Repos()->MapScale() : 0;
}

void TFLyxCastiGP::SetGDS(TGdsPoly* drawing) {
    // Binding the same drawing again keeps the current selection.
    if (drawing == FGds)
        return;
    FGds = drawing;
    // The old selection belongs to the previous drawing and goes before anything about the new one
    // is examined.
    FCasti.reset();
    if (!drawing || !drawing->Repos())
        return;
    // Only a notice: selecting goes on without the database, while NastavTlacitka keeps the NVF
    // button disabled.
    if (!JeIskn())
        ZpravaGp("Není připojena databáze ISKN");
    // The plan must exist before its type is read below; if there is still none, the type is 0.
    if (!drawing->aGP)
        drawing->InitGP();
    const TGpDataObj* plan = PlanGP(*drawing);
    FTypGP = plan ? plan->TypGP : 0;
    // Created even for type 0 or a wrong scale, because Show leaves early without FCasti and would
    // not get to close the window.
    FCasti = std::make_unique<TLyxCastiGP>(*drawing, FTypGP);
    if (FTypGP == 0) {
        ZpravaGp("Nastavte v plochování GP typ mapy !");
        return;
    }
    // Nothing is told here; the message about the scale comes from Show.
    if (Meritko() != 1000)
        return;
    static const char* const Typy[] = {"", "GP pro mapy DKM", "GP pro mapy KM-D", "GP pro grafické mapy",
                                       "GP pro grafické mapy s vazbou na DKM", "GP pro mapy KMD"};
    // Type 3 gives the text at index 3; types outside 1 to 5 give an empty label instead of
    // reading past the table.
    LabTypGP->setText(QString::fromUtf8(FTypGP >= 1 && FTypGP <= 5 ? Typy[FTypGP] : ""));
    PanRes->show();
    NaplnRes();
    NastavTlacitka();
}

// Puts the command back only while a choice is running, so it can be called again without effect.
void TFLyxCastiGP::ZrusVyberRes() {
    if (FVyberRes)
        VratPrikaz();
}

// Undoes what VyberRes set up: the waiting flag, the command number, the snap mode and the list's
// text window. The list is looked up anew, as it may have closed during the choice.
void TFLyxCastiGP::VratPrikaz() {
    FVyberRes = false;
    TMainPomPort& pom = MainPomPort();
    pom.Cmd = uint16_t(CmdCastiGP);
    pom.SetSnap(CmdNo(TSnapMode::fnSnapNear));
    if (TXyzObj0* l = Seznam(); l && l->SezGds())
        ZobrazTextoveOkno(*l->SezGds(), false);
}

void TFLyxCastiGP::ReleaseGds(TGdsPoly* drawing) {
    if (!drawing || drawing != FGds)
        return;
    // Must run while FGds is still set, because the list is reached through it.
    ZrusVyberRes();
    FCasti.reset();
    FGds = nullptr;
    close();
}

void TFLyxCastiGP::Show() {
    show();
    raise();
    // The checks and the first synchronisation are done once; later calls only bring the window
    // forward.
    if (FBylStart || !FCasti)
        return;
    FBylStart = true;
    if (FTypGP == 0) {
        // SetGDS has already told the reason. Closing waits for the event loop, so the caller of
        // Show finishes first.
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    if (Meritko() != 1000) {
        ZpravaGp("Nastavte měřítko kresby 1:1000\ra zkontrolujte vzhled mapy !!");
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    Prekresli(FCasti->SynchronizujVyber());
    // The mode variable and the pressed button are set together, since setChecked does not raise
    // idClicked.
    vMod = 1;
    btPlus->setChecked(true);
    NastavTlacitka();
}

void TFLyxCastiGP::PisPocet() {
    setWindowTitle(QString::fromStdString(
        platform::Format("Elementy pro export GP (%d)", {FCasti ? FCasti->Pocet() : 0})));
}

// The count in the title is refreshed on each call, the map only when the selection has really
// changed or the caller insists.
void TFLyxCastiGP::Prekresli(bool nutne) {
    PisPocet();
    platform::TMessageBus& bus = platform::MessageBus();
    if (nutne && bus.MainWindow())
        bus.Send(bus.MainWindow(), GDM_REDRAWALL, 0, 0);
}

void TFLyxCastiGP::NastavTlacitka() {
    // Types 1 and 5 hide the SVF export and require a selection before OK. With nothing selected,
    // type 3 leaves OK enabled and SVF visible but disabled, while type 1 disables OK.
    const bool kmd = FTypGP == 1 || FTypGP == 5;
    const bool vybrano = FCasti && FCasti->Pocet() > 0;
    BtnLYX->setVisible(!kmd);
    BtnZrus->setEnabled(vybrano);
    BtnLYX->setEnabled(vybrano);
    BtnOK->setEnabled(vybrano || !kmd);
    // The VFK export is offered only while the program has it.
    BtnExp->setEnabled(BtnOK->isEnabled() && JeIskn() && MaPrikaz(CmdExportVfk));
    // Handlers of waiting messages may run here, so this stays the last step, after all buttons
    // are set.
    platform::MessageBus().processPendingMessages();
}

TXyzObj0* TFLyxCastiGP::Seznam() const {
    return FGds && FGds->Repos() ? FGds->Repos()->XSezObj.get() : nullptr;
}

// Shows the plan's RES points and selects the same rows in the coordinate list, replacing the
// list's previous selection. The plan itself is not changed.
void TFLyxCastiGP::NaplnRes() {
    ListRes->clear();
    TGpDataObj* plan = FGds ? PlanGP(*FGds) : nullptr;
    TXyzObj0* l = Seznam();
    int32_t n = 0;
    if (plan && l) {
        const TBezZmenVyberu bez(*l);
        l->DeSelectAll();
        for (int32_t i = 0; i < plan->BodyResN.Count(); ++i) {
            TCisloBoduK k;
            // The records are raw copies of TCisloBoduK, written by KonecVyberuRes, so the type
            // must be the same in both places.
            std::memcpy(&k, plan->BodyResN.GetRecPtr(i), sizeof k);
            // A successful search also makes the row current, which the selection below depends
            // on. Numbers no longer in the list are skipped and not counted: five stored with one
            // missing show 4.
            if (!l->GetBod(l->ToCislo(k)))
                continue;
            l->SetSelectRow(l->CurRec(), true);
            ListRes->addItem(QString::fromStdString(l->TiskCisBodK(k)));
            ++n;
        }
    }
    LabCount->setText(QString::number(n));
}

void TFLyxCastiGP::VyberRes() {
    // The RES points are chosen in the drawing's open list, which the drawing may have opened or closed
    // since the buttons were set.
    TXyzObj0* l = Seznam();
    TGDSourceS* src = l ? l->SezGds() : nullptr;
    if (!src) {
        ZpravaGp("Kresba nemá otevřený seznam souřadnic");
        return;
    }
    TMainPomPort& pom = MainPomPort();
    pom.Cmd = 0;
    pom.SetSnap(CmdNo(TSnapMode::fnSnapSeznam));
    hide();
    ZobrazTextoveOkno(*src, true);
    // Marks the stored points in the list first, so the choice starts from the present state.
    NaplnRes();
    // Read after the text window has been asked for. A null or different grid object leads to the
    // return below.
    auto* grid = dynamic_cast<TFsezLst*>(src->GridObj());
    if (grid) {
        grid->show();
        grid->raise();
    }
    const TSezLstPorts& p = SezLstPorts();
    if (!grid || !p.Vyber || !p.Vyber(*l, *grid, GDM_SELEND_RES, FReceiver)) {
        Navrat(); // no selection: nothing will answer
        return;
    }
    // Set only once the selection has started, and before the messages are processed, so an answer
    // among them is accepted.
    FVyberRes = true;
    for (int i = 0; i < 2; ++i)
        platform::MessageBus().processPendingMessages();
}

// The single way back from the list, for success and failure alike. VratPrikaz runs first, so the
// command and snap are in place when the window appears.
void TFLyxCastiGP::Navrat() {
    VratPrikaz();
    NastavGlobFlags(0x12);
    show();
    raise();
}

void TFLyxCastiGP::KonecVyberuRes() {
    // An answer arriving after the choice was cancelled must not overwrite the plan's points.
    if (!FVyberRes)
        return; // no choice is waiting for this answer
    TXyzObj0* l = Seznam();
    TGpDataObj* plan = FGds ? PlanGP(*FGds) : nullptr;
    if (!l || !plan) {
        Navrat(); // the window must not stay hidden
        return;
    }
    // The stored points are replaced as a whole, so an empty selection leaves none.
    plan->BodyResN.Clear();
    for (int32_t i = 0; i < l->GetCount(); ++i) {
        if (!l->GetSelectRow(i))
            continue;
        // ActBod is read from the current record, so the row has to be made current before its
        // number is taken.
        l->SetCurRec(i);
        const TCisloBoduK k = l->ToCisloK(l->XYZData()->ActBod->FBod().CbN);
        plan->BodyResN.AppendRecord(&k);
    }
    NaplnRes();
    Navrat();
}

// Takes a left press once btJeden has been used, and applies the current mode to the first of the
// nearest objects found.
void TFLyxCastiGP::VybObjGP(TEventRec& e) {
    if (e.ev != GDM_MOUSEDOWN || e.evButton != platform::mbLeft || vMet != 1 || !FCasti)
        return;
    TBlizkeGds* b = Disp().BlizkeGlob.get();
    if (!b || b->nBlizObj < 1)
        return;
    if (TGDBroker* bro = FGds->BRO())
        bro->HidePomCur();
    const TObjSelect& o = b->BlizkeObj[0].o;
    // Objects of other drawings are passed over, because the element number means something only
    // in this one. The map is redrawn only if the selection changed.
    if (o.Source == FGds->GdsHandle() && FCasti->Vyber(int32_t(o.Data.IDO4), vMod))
        Prekresli(true);
    // Comes after the last use of o, which refers into this very list.
    b->Clear();
    NastavTlacitka();
}

// The export is posted before closing, so it is queued ahead of the end of command that the
// destructor posts.
void TFLyxCastiGP::Spust(int64_t cmd) {
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Post(bus.MainWindow(), GDM_CMD_LYXDAVKA, cmd, 0);
    close();
}

void TFLyxCastiGP::closeEvent(QCloseEvent* e) {
    WriteWindowPlacement(*this, CastiStorage);
    // A running choice is ended while the drawing is still bound, so that its list can be reached.
    // After ReleaseGds the flag is already down and this does nothing.
    ZrusVyberRes();
    QWidget::closeEvent(e);
    FCasti.reset();
    FGds = nullptr;
    TChybyKrok::NicNaMape();
    WorkFreeWindowOnce(FFreeing, TWinClass::TFLyxCastiGP);
}

} // namespace tarvo
