/*
 * Picks a point of the work drawing and moves it, as a two-state tool whose state lives in the
 * main form's aC.Stat: 0 waits for the pick, 1 for the new position. Events enter through
 * MoveBodem and are sorted by Run. Vyber fills AFBod, Stara and Nova and enters state 1, Sleduj
 * follows the pointer, and Proved writes the move and calls Reset, which returns to 0. Nova keeps
 * full precision while the boxes hold it rounded, so the two must be set together and read through
 * Zadana.
 */
#include "export/qt/PosBod.h"

#include "foundation/DSysUtil_Numbers.h" // GonyZRad
#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"               // TGDSpom
#include "foundation/DLibType_Records.h" // NastavGlobFlags
#include "foundation/DSysUtil_Files.h"   // IniFileName
#include "foundation/DSysUtil_Forms.h"   // ReadFormPlacement, WriteFormPlacement
#include "foundation/SIGLIB_Transf.h"
#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "pointlists/SezObj0.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/commands/UActLst_Rows.h" // TSnapMode
#include "store/DWorkObj_Repos.h"
#include "tools/BodySeznamu.h"   // CtiBod
#include "tools/DimInput.h"      // FeedAccept, EndToolCommand
#include "tools/VlozLine_Tool.h" // RunToolEvent, LeftPress
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

using platform::Format;

namespace {

constexpr uint16_t PosunCmd = 150;
constexpr const char* PosunStorage = "LyxPar1\\FPosBod";
// Marks a picked vertex that has no record in the coordinate list; Proved tests it when the list
// refuses the point.
constexpr uint8_t VolnyVrchol = 4;
// A move must be longer than this for Proved to write anything.
constexpr double NejmensiPosun = 0.0005;

// Shared by Reset and Vyber, so both the pick and the new position search the same element types.
TElem_Set PosunTypy() {
    return ElemTypes({6, 100, 111, 115, 121});
}

// The wide range is needed because a spin box clamps to 99.99 by default. The three decimals hold
// only until SetGDS sets its own.
QDoubleSpinBox* Souradnice(QWidget* parent, const char* name) {
    auto* e = new QDoubleSpinBox(parent);
    e->setObjectName(name);
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setRange(-1e10, 1e10);
    e->setDecimals(3);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(12, '0')));
    return e;
}

} // namespace

TFPosBod::TFPosBod() : TFVlozXXX_(0) {
    setObjectName("FPosBod");
    setWindowTitle("Posun bodu");
    BuildControls();
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, PosunStorage, {fpState, fpLocation});
    }
}

// The button and check box handlers capture this, and the base destructor deletes the children
// only after this class's members are gone. Their signals are therefore silenced first.
TFPosBod::~TFPosBod() {
    for (QObject* c : findChildren<QObject*>())
        c->blockSignals(true);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, PosunStorage);
        f.UpdateFile();
    }
}

void TFPosBod::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(12, '0')));
        return l;
    };
    sty = label("sty");
    stX = label("stX");
    stcb = label("stcb");
    // The row labelled Y holds the X member of a TDPoint and the row labelled X its Y member; this
    // crossing runs through every use of the boxes, labels and locks.
    oeY = Souradnice(this, "oeY");
    oeX = Souradnice(this, "oeX");
    CbxY = new QCheckBox(this);
    CbxY->setObjectName("CbxY");
    CbxY->setToolTip(QString::fromUtf8("Uzamknout souřadnici Y"));
    CbxX = new QCheckBox(this);
    CbxX->setObjectName("CbxX");
    CbxX->setToolTip(QString::fromUtf8("Uzamknout souřadnici X"));
    grid->addWidget(new QLabel("C", this), 0, 0);
    grid->addWidget(stcb, 0, 1);
    grid->addWidget(new QLabel("Y", this), 1, 0);
    grid->addWidget(sty, 1, 1);
    grid->addWidget(oeY, 1, 2);
    grid->addWidget(CbxY, 1, 3);
    grid->addWidget(new QLabel("X", this), 2, 0);
    grid->addWidget(stX, 2, 1);
    grid->addWidget(oeX, 2, 2);
    grid->addWidget(CbxX, 2, 3);

    cbxNajizdet = new QCheckBox(QString::fromUtf8("Najíždět"), this);
    cbxNajizdet->setObjectName("cbxNajizdet");
    cbxNajizdet->setToolTip(QString::fromUtf8("Nová poloha vznikne jako volný bod"));
    root->addWidget(cbxNajizdet);
    LabPos = new QLabel("S=0.00m", this);
    LabPos->setObjectName("LabPos");
    root->addWidget(LabPos);

    auto* buttons = new QHBoxLayout;
    BtnOk = new QPushButton("Ok", this);
    BtnOk->setObjectName("BtnOk");
    BtnStorno = new QPushButton("Storno", this);
    BtnStorno->setObjectName("BtnStorno");
    for (QPushButton* b : {BtnOk, BtnStorno}) {
        // Otherwise Enter pressed in a coordinate box of a dialog could click one of the buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    // The button moves nothing itself; the typed position is written when Run receives GDM_ACCEPT
    // in state 1.
    connect(BtnOk, &QPushButton::clicked, this, [this] { FeedAccept(FGDS); });
    connect(BtnStorno, &QPushButton::clicked, this, [this] {
        if (FGDS && FGDS->BRO())
            FGDS->BRO()->EndInput();
    });
    connect(cbxNajizdet, &QCheckBox::toggled, this, [this](bool on) { Najizdet(on); });
}

void TFPosBod::SetGDS(TGdsPoly* Value) {
    TFVlozXXX_::SetGDS(Value);
    const TXyzObj0* sez = FObj ? FObj->XSezObj.get() : nullptr;
    // The boxes' decimals also set the tolerance by which Typed tells a typed value from a rounded
    // one.
    const int32_t d = sez ? sez->DesMist : 2;
    oeY->setDecimals(d);
    oeX->setDecimals(d);
}

int32_t TFPosBod::Desetiny() const {
    const TXyzObj0* sez = FObj ? FObj->XSezObj.get() : nullptr;
    return sez ? sez->DesMist : FObj ? FObj->DesMist : 2;
}

// Runs when the form is shown, after each Proved and on GDM_FINISH in state 1. It may be called
// without a main form or a drawing, hence the checks.
void TFPosBod::Reset() {
    TMainPom* pom = MainPomPtr();
    if (pom)
        pom->aC.Stat = 0;
    SymbXY.Remove();
    if (FGDS && FGDS->BRO())
        FGDS->BRO()->KrStat = {};
    BtnOk->setEnabled(false);
    if (FGDS)
        FGDS->HledETyp = PosunTypy();
    NastavGlobFlags(0x32);
    // The pick is limited to this drawing, as Vyber refuses a hit from another source.
    Disp().HledGlob.OnlyGds = FGDS;
    if (pom) {
        // Picking snaps to vertices whatever cbxNajizdet says; the check box counts only from
        // state 1 on.
        pom->SetSnap(CmdNo(TSnapMode::fnSnapVert));
        pom->Set_Cursor(4);
    }
    for (QLabel* l : {sty, stX, stcb})
        l->clear();
    oeY->setValue(0);
    oeX->setValue(0);
    // Cleared along with the boxes, since a difference between them would be read as typed input.
    Nova = {};
    CbxY->setChecked(false);
    CbxX->setChecked(false);
    LabPos->setText("S=0.00m");
    AFBod = {};
    Druh = 0;
}

// These checks let Run and the methods below it use FGDS, FObj and the main form without testing
// them again.
void TFPosBod::MoveBodem(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (FGDS && FObj && MainPomPtr())
            Run(e);
    });
}

void TFPosBod::Run(TEventRec& e) {
    TMainPom& pom = MainPom();
    const uint16_t stat = pom.aC.Stat;
    // Blocked editing stops only a new pick; a point already picked can still be placed.
    const bool blocked = FGDS->BRO() && FGDS->BRO()->KrStat.Contains(Kr_BlokujEdit);
    if (e.ev == GDM_MOUSEDOWN && LeftPress(e)) {
        if (stat == 0 && !blocked)
            Vyber();
        else if (stat == 1) {
            const TDPoint p = NovaPoloha(e);
            Proved(&p);
        }
    } else if (e.ev == GDM_MOUSEMOVE) {
        if (stat == 0)
            pom.PisStatus("Vyberte bod pro posunutí");
        else
            Sleduj(e.evP);
    } else if (e.ev == GDM_ACCEPT && stat == 1) {
        Proved(nullptr); // the confirmation carries no point: the typed position stands
    } else if (e.ev == GDM_FINISH && stat == 1) {
        Reset();
    }
}

bool TFPosBod::Chraneny(TXyzObj0& sez, const TDSezRec_2& b) {
    TXyzData0* xd = sez.XYZData();
    return xd && xd->ActBod && xd->ActBod->TestVfkDany(true, &b);
}

// Only the nearest hit is considered. Every early return leaves the state at 0, so the user simply
// picks again; AFBod may already be overwritten by then, but it is not used before a successful
// pick.
void TFPosBod::Vyber() {
    const TBlizkeGds* g = Disp().BlizkeGlob.get();
    if (!g || g->nBlizObj < 1 || g->BlizkeObj[0].o.Source != FGDS->GdsHandle())
        return;
    TMainPom& pom = MainPom();
    TObjSelect o = g->BlizkeObj[0].o;
    TXyzObj0* sez = FObj->XSezObj.get();
    // A negative IDO4 marks a point of the list itself; any other hit is an element and counts
    // only when it was caught at a vertex.
    if (o.Data.IDO4 < 0) {
        if (!sez || !CtiBod(*sez, o.Data.cbN(), AFBod) || Chraneny(*sez, AFBod))
            return;
        Stara = AFBod.XY;
        Druh = 0;
    } else {
        if (!g->HledBliz[0].BlizVrch)
            return;
        TSelObjVert_2 v;
        g->SelObjVert(0, v, FGDS);
        // A vertex whose number is found in the list is moved as that list point, under the same
        // protection. Without a list, a number or a record it becomes a free vertex.
        if (sez && !sez->JeBezCb(v.exN.cbN) && CtiBod(*sez, v.exN.cbN, AFBod)) {
            if (Chraneny(*sez, AFBod))
                return;
            const TXyzData0* xd = sez->XYZData();
            TXyzActPoint::DSezToObjIdent(AFBod, o.Data, xd && xd->ActBod ? -int64_t(xd->ActBod->FDIndex) : 0);
            Stara = AFBod.XY;
            Druh = 0;
        } else {
            AFBod = {};
            Stara = AFBod.XY = v.XY;
            Druh = VolnyVrchol;
        }
    }
    pom.aC.Obj = o;
    // The new position may be snapped to any source, unlike the pick.
    Disp().HledGlob.OnlyGds = nullptr;
    FGDS->HledETyp = PosunTypy();
    pom.SetSnap(CmdNo(cbxNajizdet->isChecked() ? TSnapMode::fnSnapVert : TSnapMode::fnSnapNone));
    if (FGDS->BRO())
        FGDS->BRO()->KrStat = TKrStat{kr_LzeStorno, kr_Restart};
    BtnOk->setEnabled(true);
    pom.Set_Cursor(2);
    pom.aC.Stat = 1;
    stcb->setText(QString::fromStdString(sez ? sez->TiskCisBod(AFBod.CbN) : std::string("Bez čísla")));
    // Nova starts at the old position and is set before the boxes, so confirming at once gives a
    // zero move, which Proved does not write.
    Nova = Stara;
    oeY->setValue(Nova.X);
    oeX->setValue(Nova.Y);
    const int32_t d = Desetiny();
    sty->setText(QString::fromStdString(Format("%0.*f", {d, Stara.X})));
    stX->setText(QString::fromStdString(Format("%0.*f", {d, Stara.Y})));
    if (TGDSpom* aux = Disp().SpomGlob; aux && aux->Bod0El)
        aux->Bod0El->HideEl();
    SymbXY.Start(Stara);
}

namespace {

// A box's value when the user typed another than the one it shows of v, else v itself.
double Typed(const QDoubleSpinBox& box, double v) {
    // Half a step of the last decimal is the largest rounding error. With 2 decimals and v =
    // 12.3456 the box shows 12.35, off by 0.0044, so v is kept; typing 12.36 is off by 0.0144 and
    // is taken.
    return std::abs(box.value() - v) > 0.5 * std::pow(10.0, -box.decimals()) + 1e-9 ? box.value() : v;
}

} // namespace

TDPoint TFPosBod::Zadana() const {
    return {Typed(*oeY, Nova.X), Typed(*oeX, Nova.Y)};
}

// Typed values are taken in first, so a locked coordinate keeps them while an unlocked one is
// overwritten. With CbxY checked and 100.5 typed, p = (7, 8) gives Nova = (100.5, 8).
void TFPosBod::Nastav(const TDPoint& p) {
    Nova = Zadana();
    if (!CbxY->isChecked())
        Nova.X = p.X;
    if (!CbxX->isChecked())
        Nova.Y = p.Y;
    oeY->setValue(Nova.X);
    oeX->setValue(Nova.Y);
}

void TFPosBod::Sleduj(const TDPoint& p) {
    Nastav(p);
    // The line ends at Nova, not at the pointer, so it shows the effect of the locks.
    SymbXY.MoveEnd(Nova);
    double smer = 0, delka = 0;
    AzimDistDP(Stara, Nova, smer, delka);
    LabPos->setText(QString::fromStdString(Format("S=%0.*fm  %0.4fg", {oeY->decimals(), delka, smer * GonyZRad})));
    MainPom().PisStatus("Zadejte novou polohu bodu");
}

TDPoint TFPosBod::NovaPoloha(const TEventRec& e) const {
    return cbxNajizdet->isChecked() ? TMainPom::NalezenyBod(e.evP_id) : e.evP_id;
}

void TFPosBod::Proved(const TDPoint* p) {
    if (p)
        Nastav(*p);
    else
        Nova = Zadana();
    // Both records start as copies of the picked one, so everything but the position is carried
    // over.
    TDSezRec_2 stary = AFBod, novy = AFBod;
    stary.XY = Stara;
    novy.XY = Nova;
    // A reference, so the new position stored below reaches the main form's selection before it is
    // drawn again.
    TObjSelect& obj = MainPom().aC.Obj;
    TXyzObj0* sez = FObj->XSezObj.get();
    if (!sez) {
        if (FObj->TrObj) {
            TDPoint xy = novy.XY; // the record is packed
            double z = novy.Z;
            FObj->TrObj->OrizniDbod(xy, z);
            novy.XY = xy;
            novy.Z = z;
        }
        // Measured after OrizniDbod, which may have changed the position.
        if (DistDP(novy.XY, Stara) > NejmensiPosun)
            FGDS->ZmenaPolohyBodu(stary, novy, false, false);
    } else if (DistDP(novy.XY, Stara) > NejmensiPosun) {
        // Drawn with the old position before the change, and again with mode 0 once P[0] holds the
        // new one.
        FGDS->DrawSelObj(obj, 1);
        // The list keeps its position index with the point it stores (rewritten or appended); a record
        // it refuses moves only a free vertex without a number.
        const int32_t r = sez->PutBod(novy);
        if (r >= 0 || (Druh == VolnyVrchol && sez->JeBezCb(AFBod.CbN)))
            FGDS->ZmenaPolohyBodu(stary, novy, false, false);
        obj.Data.P[0] = novy.XY;
        FGDS->DrawSelObj(obj, 0);
    }
    // Also reached when nothing was written, leaving the tool ready for the next pick.
    Reset();
}

void TFPosBod::Najizdet(bool on) {
    cbxNajizdet->setToolTip(QString::fromUtf8(on ? "Nová poloha vznikne nájezdem na vrchol kresby"
                                                 : "Nová poloha vznikne jako volný bod"));
    TMainPom* pom = MainPomPtr();
    // In state 0 the snap is left alone, because picking needs the vertex snap that Reset set.
    if (pom && pom->aC.Stat == 1)
        pom->SetSnap(CmdNo(on ? TSnapMode::fnSnapVert : TSnapMode::fnSnapNone));
}

// The search limit is lifted only if it still names this drawing, so one set for another drawing
// survives.
void TFPosBod::FormHide() {
    SymbXY.Remove();
    // Later commands search every source again.
    if (FGDS && Disp().HledGlob.OnlyGds == FGDS)
        Disp().HledGlob.OnlyGds = nullptr;
}

// Closing ends the command as well, which FormHide alone does not do.
void TFPosBod::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
    EndToolCommand(PosunCmd);
}

} // namespace tarvo
