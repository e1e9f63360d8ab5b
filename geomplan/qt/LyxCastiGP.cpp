#include "geomplan/qt/LyxCastiGP.h"

#include "cadastre/db/AdoEnLnk.h" // TAdoEnLink
#include "display/DGBroker.h"     // TEventRec, GDM_MOUSEDOWN
#include "display/DgContext.h"    // Disp
#include "display/DisplayMsg.h"   // GDM_POINTAT
#include "foundation/DCisBod.h"   // CisloBoduToStr
#include "foundation/qt/QtForms.h" // ReadWindowPlacement, WriteWindowPlacement
#include "geomplan/DBgrType.h"     // TGpDataObj
#include "geomplan/LyxCastiGP.h"
#include "geomplan/UGpDataObj.h"
#include "platform/Format.h"
#include "geomplan/qt/KmdParam.h" // ZpravaGp
#include "platform/Messages.h"
#include "shell/ShellMessages.h"         // GDM_CMD_LYXDAVKA
#include "shell/commands/UActLst_Rows.h" // CmdRow
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"   // GDM_ENDCMD, GDM_REDRAWALL
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts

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

QPushButton* Tlacitko(QWidget* parent, const char* text, const char* hint = nullptr) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    if (hint)
        b->setToolTip(QString::fromUtf8(hint));
    return b;
}

bool MaPrikaz(int64_t cmd) {
    const TCmdRow* row = CmdRow(int32_t(cmd));
    return row && row->Recv != TCmdRecv::Nobody;
}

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
    for (QPushButton** b : {&btPlus, &btMinus, &btInvert}) {
        static const char* const Texty[] = {"Přidat do výběru", "Odstranit z výběru", "Invertovat ve výběru"};
        *b = Tlacitko(rezim, Texty[id - 1]);
        (*b)->setCheckable(true);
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
    // The choice of the RES points in the coordinate list is not part of this program.
    BtnRes = Tlacitko(PanRes, "Vyber");
    BtnRes->setEnabled(false);
    res->addWidget(ListRes);
    res->addWidget(LabCount);
    res->addWidget(BtnRes);
    PanRes->hide();
    top->addWidget(PanRes);

    connect(BtnVyber, &QPushButton::clicked, this, [this] {
        if (!FCasti)
            return;
        FGds->Repos()->ModEditVFK() ? FCasti->AutoVyberVfk() : FCasti->AutoVyber();
        Prekresli(FCasti->SynchronizujVyber());
        NastavTlacitka();
    });
    connect(btJeden, &QPushButton::clicked, this, [this] {
        if (Disp().BlizkeGlob)
            Disp().BlizkeGlob->Clear();
        vMet = 1;
    });
    connect(skupina, &QButtonGroup::idClicked, this, [this](int m) { vMod = m; });
    connect(BtnOK, &QPushButton::clicked, this, [this] { close(); });
    connect(BtnExp, &QPushButton::clicked, this, [this] { Spust(CmdExportVfk); });
    connect(BtnLYX, &QPushButton::clicked, this, [this] { Spust(CmdExportLyx); });
    connect(BtnZrus, &QPushButton::clicked, this, [this] {
        if (!FCasti)
            return;
        FCasti->ZrusVyber();
        Prekresli(true);
        NastavTlacitka();
    });
    ReadWindowPlacement(*this, CastiStorage, {fpLocation});
}

TFLyxCastiGP::~TFLyxCastiGP() {
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Post(bus.MainWindow(), GDM_ENDCMD, 0, CmdCastiGP);
}

bool TFLyxCastiGP::JeIskn() const {
    return FGds && dynamic_cast<TAdoEnLink*>(FGds->DbLink()) != nullptr;
}

int32_t TFLyxCastiGP::Meritko() const {
    return FGds && FGds->Repos() ? FGds->Repos()->MapScale() : 0;
}

void TFLyxCastiGP::SetGDS(TGdsPoly* drawing) {
    if (drawing == FGds)
        return;
    FGds = drawing;
    FCasti.reset();
    if (!drawing || !drawing->Repos())
        return;
    if (!JeIskn())
        ZpravaGp("Není připojena databáze ISKN");
    if (!drawing->aGP)
        drawing->InitGP();
    const TGpDataObj* plan = PlanGP(*drawing);
    FTypGP = plan ? plan->TypGP : 0;
    FCasti = std::make_unique<TLyxCastiGP>(*drawing, FTypGP);
    if (FTypGP == 0) {
        ZpravaGp("Nastavte v plochování GP typ mapy !");
        return;
    }
    if (Meritko() != 1000)
        return;
    static const char* const Typy[] = {"", "GP pro mapy DKM", "GP pro mapy KM-D", "GP pro grafické mapy",
                                       "GP pro grafické mapy s vazbou na DKM", "GP pro mapy KMD"};
    LabTypGP->setText(QString::fromUtf8(FTypGP >= 1 && FTypGP <= 5 ? Typy[FTypGP] : ""));
    PanRes->show();
    NaplnRes();
    NastavTlacitka();
}

void TFLyxCastiGP::ReleaseGds(TGdsPoly* drawing) {
    if (!drawing || drawing != FGds)
        return;
    FCasti.reset();
    FGds = nullptr;
    close();
}

void TFLyxCastiGP::Show() {
    show();
    raise();
    if (FBylStart || !FCasti)
        return;
    FBylStart = true;
    if (FTypGP == 0) {
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    if (Meritko() != 1000) {
        ZpravaGp("Nastavte měřítko kresby 1:1000\ra zkontrolujte vzhled mapy !!");
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    Prekresli(FCasti->SynchronizujVyber());
    vMod = 1;
    btPlus->setChecked(true);
    NastavTlacitka();
}

void TFLyxCastiGP::PisPocet() {
    setWindowTitle(QString::fromStdString(
        platform::Format("Elementy pro export GP (%d)", {FCasti ? FCasti->Pocet() : 0})));
}

void TFLyxCastiGP::Prekresli(bool nutne) {
    PisPocet();
    platform::TMessageBus& bus = platform::MessageBus();
    if (nutne && bus.MainWindow())
        bus.Send(bus.MainWindow(), GDM_REDRAWALL, 0, 0);
}

void TFLyxCastiGP::NastavTlacitka() {
    const bool kmd = FTypGP == 1 || FTypGP == 5;
    const bool vybrano = FCasti && FCasti->Pocet() > 0;
    BtnLYX->setVisible(!kmd);
    BtnZrus->setEnabled(vybrano);
    BtnLYX->setEnabled(vybrano);
    BtnOK->setEnabled(vybrano || !kmd);
    // The VFK export is offered only while the program has it.
    BtnExp->setEnabled(BtnOK->isEnabled() && JeIskn() && MaPrikaz(CmdExportVfk));
    platform::MessageBus().processPendingMessages();
}

void TFLyxCastiGP::NaplnRes() {
    ListRes->clear();
    TGpDataObj* plan = FGds ? PlanGP(*FGds) : nullptr;
    const int32_t n = plan ? plan->BodyResN.Count() : 0;
    for (int32_t i = 0; i < n; ++i) {
        TCisloBoduK k;
        std::memcpy(&k, plan->BodyResN.GetRecPtr(i), sizeof k);
        ListRes->addItem(QString::fromStdString(CisloBoduToStr(k.c3)));
    }
    LabCount->setText(QString::number(n));
}

void TFLyxCastiGP::VybObjGP(TEventRec& e) {
    if (e.ev != GDM_MOUSEDOWN || e.evButton != platform::mbLeft || vMet != 1 || !FCasti)
        return;
    TBlizkeGds* b = Disp().BlizkeGlob.get();
    if (!b || b->nBlizObj < 1)
        return;
    const TObjSelect& o = b->BlizkeObj[0].o;
    if (o.Source == FGds->GdsHandle() && FCasti->Vyber(int32_t(o.Data.IDO4), vMod))
        Prekresli(true);
    b->Clear();
    NastavTlacitka();
}

void TFLyxCastiGP::Spust(int64_t cmd) {
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Post(bus.MainWindow(), GDM_CMD_LYXDAVKA, cmd, 0);
    close();
}

void TFLyxCastiGP::closeEvent(QCloseEvent* e) {
    WriteWindowPlacement(*this, CastiStorage);
    QWidget::closeEvent(e);
    FCasti.reset();
    FGds = nullptr;
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Send(bus.MainWindow(), GDM_POINTAT, 0, std::any()); // nothing shown
    WorkFreeWindowOnce(FFreeing, TWinClass::TFLyxCastiGP);
}

} // namespace tarvo
