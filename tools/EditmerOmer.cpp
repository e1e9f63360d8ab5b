/*
 * Corrects one measured length inside an existing check measurement. Pick opens the element and
 * remembers the measurement in Index and the kind of element in FKtyp, which decides between
 * Om1ParamChange and Om1RetParamChange. Edits in the window go straight into the element under
 * edit and post GDM_DIMREFRESH, on which Refresh reads the derived values back and enables Ok if
 * something differs from the state at the pick. Store and Abandon end the edit and then call
 * Reset, which clears the shared state and hides the window until the next pick.
 */
#include "tools/EditmerOmer.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h" // HledVztazny
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DMath.h"          // MathCtx
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "tools/DimHdr.h"
#include "tools/DimInput.h"
#include "tools/ToolWidgets.h"
#include "tools/VlozLine_Tool.h" // RunToolEvent, LeftPress
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes
#include "workdrawing/DWorkGds_ParamValue.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <cstring>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr const char* EditStorage = "EdMerOmer";
constexpr int32_t ChainStartHit = -123456; // the start text of a chained measurement: no measurement

} // namespace

TFEditmerOmer::TFEditmerOmer() : TFVlozXXX_(0) {
    setObjectName("FEditmerOmer");
    setWindowTitle("Oměrné");
    auto* g = new QGridLayout(this);
    auto field = [&](int row, const char* label) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        g->addWidget(new QLabel(label, this), row, 0);
        g->addWidget(e, row, 1);
        return e;
    };
    edBod1 = field(0, "1.bod");
    edBod2 = field(1, "2.bod");
    edDelXY = field(2, "Délka XY");
    edRozdil = field(3, "Rozdíl");
    edMezni = field(4, "Mezní");
    edOmer = new TNumEdit(this, 14, 2);
    g->addWidget(new QLabel("Oměrná", this), 5, 0);
    g->addWidget(edOmer, 5, 1);
    edOmer0 = field(6, "Oměrná-orig.");
    CbxTransp = new QCheckBox("Neprůhledně", this);
    CbxZavorka = new QCheckBox("Oměrka v závorce", this);
    CbxJenXY = new QCheckBox("Do protokolu jen ze souřadnic", this);
    g->addWidget(CbxTransp, 7, 0, 1, 2);
    g->addWidget(CbxZavorka, 8, 0, 1, 2);
    g->addWidget(CbxJenXY, 9, 0, 1, 2);
    CombTyp = new QComboBox(this);
    g->addWidget(new QLabel("Typ oměrných", this), 10, 0);
    g->addWidget(CombTyp, 10, 1);
    BtnOk = new QPushButton("Ok", this);
    BtnStorno = new QPushButton("Storno", this);
    g->addWidget(BtnOk, 11, 0);
    g->addWidget(BtnStorno, 11, 1);

    connect(edOmer, &QLineEdit::textEdited, this, [this] { ValueChanged(); });
    // In kind 1 the brackets are signs in the element's header, sent as one packed value by code
    // 7. In kind 2 they are a flag of the single measurement, sent by code 35 together with Index.
    connect(CbxZavorka, &QCheckBox::clicked, this, [this](bool on) {
        if (FKtyp == 1) {
            TDimZn zn;
            if (on) {
                zn.Pre[0] = '(';
                zn.Pri[0] = ')';
            }
            Change(7, 0, ZnValue(zn));
        } else {
            Change(0, 35, on ? 1 : 0);
        }
    });
    connect(CbxTransp, &QCheckBox::clicked, this, [this](bool on) { Change(16, 16, on ? 1 : 0); });
    connect(CbxJenXY, &QCheckBox::clicked, this, [this](bool on) {
        if (Ed())
            FGDS->Om1ParamChange(11, int32_t(on));
        MessageBus().Post(Receiver(), GDM_DIMREFRESH);
    });
    connect(CombTyp, &QComboBox::activated, this,
            [this](int i) { SetActIDF(uint16_t(CombTyp->itemData(i).toUInt())); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BtnStorno, &QPushButton::clicked, this, [this] { StornoClick(); });
    BtnOk->setEnabled(false);
    // Just the location is restored, not the size. Without a settings file the window keeps its
    // default place, and the destructor writes nothing.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, EditStorage, {fpLocation});
    }
}

TFEditmerOmer::~TFEditmerOmer() {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, EditStorage);
        f.UpdateFile();
    }
}

// Index is tested too, so an element under edit that Pick did not open here is not taken for this
// window's own.
TElemObj* TFEditmerOmer::Ed() const {
    return Index >= 0 ? EdObjOf(FGDS) : nullptr;
}

void TFEditmerOmer::SetGDS(TGdsPoly* Value) {
    TFVlozXXX_::SetGDS(Value);
    if (!FObj)
        return;
    // A little above the tolerance itself, so that a difference of exactly one tolerance does not
    // count as a change: a CurRTol of 0.01 gives 0.011, which 0.01 stays under and 0.02 exceeds.
    tola = 1.1 * MathCtx().CurRTol;
    FillDimFeatures(*FObj, *CombTyp);
    EltDim = DimElTyp(*FObj);
}

// Without a measurement under edit the type is just remembered. Otherwise OmHdr takes over the
// feature's settings, and its difference from OmHdr0 is what lets Refresh enable Ok.
void TFEditmerOmer::SetActIDF(uint16_t Value) {
    FActIDF = Value;
    if (TElemObj* ed = Ed(); ed && FObj && MakeFeatureCurrent(*FObj, Value)) {
        DimHdrFeature(*FObj, Value, OmHdr);
        if (FKtyp == 1)
            FGDS->Om1ParamChange(0, OmHdr);
        else
            FGDS->Om1RetParamChange(0, OmHdr);
    }
    MessageBus().Post(Receiver(), GDM_DIMREFRESH);
}

// A change through the kind's operation (code 0: none for that kind), then the refresh.
void TFEditmerOmer::Change(uint16_t code1, uint16_t code2, int32_t value) {
    if (Ed()) {
        if (FKtyp == 1 && code1 != 0)
            FGDS->Om1ParamChange(code1, value);
        else if (FKtyp == 2 && code2 != 0)
            FGDS->Om1RetParamChange(code2, code2 >= 31 ? TParamValue(TIndexValue{Index, value}) : TParamValue(value));
    }
    MessageBus().Post(Receiver(), GDM_DIMREFRESH);
}

// Half-typed or out-of-range text is not passed on, so the element keeps the last valid length. A
// value equal to the stored one is skipped as well.
void TFEditmerOmer::ValueChanged() {
    TElemObj* ed = Ed();
    const std::optional<double> v = edOmer->Value(0, 99999999);
    if (!ed || !v || std::fabs(ed->GetOmerna(Index) - *v) < 1e-9)
        return;
    if (FKtyp == 1)
        FGDS->Om1ParamChange(6, *v);
    else
        FGDS->Om1RetParamChange(32, TIndexDouble{Index, *v});
    MessageBus().Post(Receiver(), GDM_DIMREFRESH);
}

void TFEditmerOmer::CmdEvent(TEventRec& e) {
    RunToolEvent([&] {
        if (FGDS && FObj)
            Run(e);
    });
}

void TFEditmerOmer::Run(TEventRec& e) {
    TMainPom& pom = MainPom();
    switch (e.ev) {
    case GDM_MOUSEMOVE:
    case GDM_DIGMOVE:
        pom.PisStatus(pom.aC.Stat == 0 ? "Vyberte oměrku k opravě" : "Upravte měřenou oměrku");
        break;
    case GDM_MOUSEDOWN:
    case GDM_DIGBUTTON:
        if (!LeftPress(e) || e.evShift.Contains(platform::ssAlt) || e.evShift.Contains(platform::ssShift))
            break;
        // A click stores when Ok is enabled, that is after a change; GDM_ACCEPT below stores
        // without that test.
        if (pom.aC.Stat == 0)
            Pick();
        else if (pom.aC.Stat == 1 && BtnOk->isEnabled() && !(FGDS->BRO() && FGDS->BRO()->KrStat.Contains(Kr_BlokujEdit)))
            Store();
        break;
    case GDM_ACCEPT:
        if (pom.aC.Stat == 1)
            Store();
        else
            Abandon();
        break;
    case GDM_FINISH:
        if (pom.aC.Stat == 1)
            Abandon();
        break;
    default:
        break;
    }
}

void TFEditmerOmer::Pick() {
    TAbstractRepos& r = *FObj;
    if (!FGDS->VybranEdObj(ElemTypes({EltDim})))
        return;
    const TDimElemHdr h = r.wSt.ActObj->DimHdr();
    const int32_t hit = MainPom().aC.Obj.Data.iVert();
    // A measurement is hit as its negative number, from 1 to nDimV - 1. With nDimV = 5 a hit of -3
    // gives Index 3, while 0, 2 and -5 are refused.
    if ((h.ktyp != 1 && h.ktyp != 2) || hit >= 0 || hit == ChainStartHit || -hit >= h.nDimV)
        return; // not one measurement of a check measurement
    FGDS->PosAtr1 = 14;
    if (!FGDS->StartEditElem(MainPom().aC.Obj) || !r.EdObj)
        return;
    Index = -hit;
    FKtyp = h.ktyp;
    const TElemObj& ed = *r.EdObj;
    const int dm = r.DesMist;
    if (const int i = CombTyp->findData(uint(ed.IdfEl())); i >= 0)
        CombTyp->setCurrentIndex(i);
    // OmHdr0 and the values saved below are the state at the pick, against which Refresh looks for
    // changes.
    OmHdr = OmHdr0 = ed.DimHdr();
    FTransp = h.kflag & dk::Opaque;
    FJenXY = h.kflagEx & 1;
    FZn = h.Zn;
    FZavorky = FKtyp == 1 ? ZnValue(h.Zn) != 0 : (ed.GetDim_Flag(Index) & 0x0100) != 0;
    CbxTransp->setChecked(FTransp);
    CbxJenXY->setChecked(FJenXY);
    CbxZavorka->setChecked(FZavorky);
    // Point 0 is the common start of the element's measurements, and point Index is the end of the
    // picked one.
    edBod1->setText(QString::fromStdString(r.TiskCisBod(ed.GetDimCb(0))));
    edBod2->setText(QString::fromStdString(r.TiskCisBod(ed.GetDimCb(Index))));
    FOmer0 = ed.GetOmerna(Index);
    edOmer->Decimals = 2;
    edOmer->SetValue(FOmer0);
    edDelXY->setText(QString::fromStdString(platform::Format("%0.*f", {dm, ed.GetOmerXY(Index)})));
    edOmer0->setText(QString::fromStdString(platform::Format("%0.*f", {dm, FOmer0})));
    Aux.Start(ed.GetDimP1D(0));
    Aux.MoveEnd(ed.GetDimP1D(Index));
    Show();
    MainPom().Set_Cursor(9);
    MainPom().aC.Stat = 1;
    MessageBus().Post(Receiver(), GDM_DIMREFRESH);
}

// The limit and the difference are read from the element, so this has to run after a change has
// been applied to it. The difference turns yellow when TestDimMezO reports it.
void TFEditmerOmer::Refresh() {
    const TElemObj* ed = Ed();
    if (!ed)
        return;
    const int dm = FObj->DesMist;
    edMezni->setText(QString::fromStdString(platform::Format("%0.2f", {ed->GetDimMezO(Index)})));
    edRozdil->setText(QString::fromStdString(platform::Format("%0.*f", {dm, ed->GetDimOdch(Index)})));
    SetColour(*edRozdil, QPalette::Base, ed->TestDimMezO(Index) ? QColor(Qt::yellow) : palette().color(QPalette::Base));
    const std::optional<double> v = edOmer->Value(0, 99999999);
    // Compared with the saved state instead of noting that something was touched, so putting the
    // old values back disables Ok again.
    const bool changed = (v && std::fabs(*v - FOmer0) > tola) || CbxZavorka->isChecked() != FZavorky ||
                         CbxJenXY->isChecked() != FJenXY || CbxTransp->isChecked() != FTransp ||
                         std::memcmp(&OmHdr, &OmHdr0, sizeof OmHdr) != 0;
    BtnOk->setEnabled(changed);
}

void TFEditmerOmer::OkClick() {
    if (MainPom().aC.Stat == 1 && BtnOk->isEnabled())
        Store();
}

void TFEditmerOmer::StornoClick() {
    Abandon();
}

// The element is stored before Reset, because Reset sets Index to -1 and Ed() would then find
// nothing to post.
void TFEditmerOmer::Store() {
    if (Ed())
        FGDS->Post();
    Reset();
}

void TFEditmerOmer::Abandon() {
    if (FObj && FObj->EdObj)
        FGDS->Cancel();
    Reset();
}

void TFEditmerOmer::Reset() {
    TMainPom& pom = MainPom();
    pom.aC.Stat = 0;
    pom.SetSnap(HledVztazny);
    Aux.Remove();
    pom.Set_Cursor(4);
    BtnOk->setEnabled(false);
    for (QLineEdit* e : {edBod1, edBod2, edDelXY, edRozdil, edMezni, static_cast<QLineEdit*>(edOmer), edOmer0})
        e->clear();
    // setChecked does not raise clicked, so clearing the boxes sends no change.
    for (QCheckBox* b : {CbxTransp, CbxZavorka, CbxJenXY})
        b->setChecked(false);
    Index = -1;
    FKtyp = 0;
    FZavorky = FJenXY = FTransp = false;
    FZn = {};
    if (CombTyp->count() > 0)
        CombTyp->setCurrentIndex(0);
    pom.PisStatus("Vyberte oměrku k opravě");
    // Index is already -1 here, so a GDM_DIMREFRESH still waiting finds no element and cannot fill
    // the cleared fields again.
    MessageBus().processPendingMessages();
    Hide();
}

void TFEditmerOmer::HandleMessage(platform::TMessage& m) {
    TFVlozXXX_::HandleMessage(m);
    if (m.Msg == GDM_DIMREFRESH)
        Refresh();
}

// The snap mode kept in FOldSnap is put back, as Reset had set it for picking measurements.
void TFEditmerOmer::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
    if (TMainPom* pom = MainPomPtr())
        pom->SetSnap(uint16_t(FOldSnap));
    EndToolCommand(0);
}

} // namespace tarvo
