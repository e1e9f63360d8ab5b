/*
 * Edits one point-number or point-height label at a time, driven by the events of the drawing and
 * by the window's own controls. MainPom().aC.Stat carries the state: 0 waits for a label, 1 has
 * one open, 2 has its position settled so that the next click stores it. A label arrives by a
 * click or by a typed number, and both ways end in Load, which opens the element and fills the
 * controls. The controls then send codes and values through Change to the element under edit,
 * until storing or cancelling leads to Reset and back to state 0.
 */
#include "tools/EditPcb.h"

#include "display/DGBroker.h"
#include "foundation/DLibType_Records.h" // JustifikaceDleSmeru, NastavGlobFlags
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "platform/Format.h"
#include "pointlists/SezObj0.h"
#include "pointlists/qt/SkcEditQt.h" // TCisBodEdit, InitCisBodEdit
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/commands/UActLst_Rows.h" // TSnapMode
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Label.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "tools/DimHdr.h"        // FontWindowChoice, HasFontWindow, MakeFeatureCurrent, ZnSet
#include "tools/ToolWidgets.h"   // CheckTypedPoint, ParseValue
#include "tools/VlozLine_Tool.h" // RunToolEvent, LeftPress
#include "tools/VlozTxt.h"       // TTextTool
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"  // GDM_ENDCMD
#include "workdrawing/DWorkGds_Near.h" // ElemTypes, AllElemTypes

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <numbers>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr double Pi = std::numbers::pi;
// Operation codes for PcbParamChange and PvbParamChange. A number need not mean the same in both:
// 10 sets the appearance of a point-number label, while the point-height editor sends 10 for its
// dot.
constexpr uint16_t CodeRot = 2, CodeMove = 3, CodeCentr = 4, CodeText = 9, CodePre = 7, CodeVzhled = 10,
                   CodeZrus = 11, CodePodtr = 12, CodeNepruhl = 16, CodeJenPoloha = 17;
constexpr uint32_t MsgLoadPcb = 3117, MsgLoadPvb = 3187;
constexpr uint32_t GDM_TXTPARAM = 1245, MsgSezSkupina = 1225;

// Copies the flag word out of the raw element data behind the element head. A record too short to
// hold it gives 0, so Load then reads the bits as clear.
uint16_t Flags(const TElemObj& el) {
    uint16_t v = 0;
    if (ElemHeadLen + offsetof(TAbstLabelHdr, flag) + sizeof v <= size_t(el.FDatLen()))
        std::memcpy(&v, el.ed() + offsetof(TAbstLabelHdr, flag), sizeof v);
    return v;
}

} // namespace

// The move is sent first and the position read back from the element, so that the justification
// and the line follow where the label really is; p stands in without an element under edit. The
// justification is sent when it differs from c0, so c0 must hold the label's current one before
// the first call, as Load arranges.
void FollowLabel(TGdsPoly& g, bool pvb, const TDPoint& p0, uint16_t& c0, const TDPoint& p, TRubberLine& line) {
    if (pvb)
        g.PvbParamChange(CodeMove, p);
    else
        g.PcbParamChange(CodeMove, p);
    const TElemObj* ed = g.Repos() ? g.Repos()->EdObj.get() : nullptr;
    const TDPoint at = ed ? ed->XYD() : p;
    if (const uint16_t c1 = JustifikaceDleSmeru(p0, at); c1 != c0) {
        c0 = c1;
        if (pvb)
            g.PvbParamChange(CodeCentr, int32_t(c1));
        else
            g.PcbParamChange(CodeCentr, int32_t(c1));
    }
    line.MoveEnd(at);
}

// The pointers to the controls of the other kind stay null, so later code has to test them, or
// FPvb, before use.
TFEditPopis::TFEditPopis(int32_t helpContext, uint16_t cmd, bool pvb)
    : TFVlozXXX_(helpContext), FPvb(pvb), FCmd(cmd) {
    setObjectName(pvb ? "FEditPvb" : "FEditPcb");
    setWindowTitle(pvb ? "Pvb" : "Pcb");
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    root->addLayout(g);
    CbxTyp = new QComboBox(this);
    CbxTyp->setToolTip("Typ oměrných");
    g->addWidget(CbxTyp, 0, 0, 1, 3);
    edCb = new TCisBodEdit(this);
    g->addWidget(edCb, 1, 0, 1, 3);
    auto* labRot = new QLabel("&Stoč:", this);
    edRotace = new QLineEdit(this);
    edRotace->setMaxLength(9);
    edRotace->setToolTip("Stočení textu");
    labRot->setBuddy(edRotace);
    CBxFixRot = new QCheckBox(this);
    CBxFixRot->setToolTip("Stočení uzamčeno");
    g->addWidget(labRot, 2, 0);
    g->addWidget(edRotace, 2, 1);
    g->addWidget(CBxFixRot, 2, 2);
    CbxPoloha = new QCheckBox("&Poloha", this);
    CbxPoloha->setToolTip("Zakázána změna polohy");
    CbxNepruhl = new QCheckBox("&Neprůhledně", this);
    g->addWidget(CbxPoloha, 3, 0);
    g->addWidget(CbxNepruhl, 3, 1, 1, 2);
    int row = 4;
    if (pvb) {
        CbxTecka = new QCheckBox("&Pozice tečky =poloha bodu", this);
        g->addWidget(CbxTecka, row++, 0, 1, 3);
    } else {
        auto* labPre = new QLabel("&Předp.", this);
        edPre = new QLineEdit(this);
        edPre->setMaxLength(2);
        edPre->setToolTip("Předpona PČB");
        labPre->setBuddy(edPre);
        g->addWidget(labPre, row, 0);
        g->addWidget(edPre, row++, 1);
        CbxVzhled = new QComboBox(this);
        CbxVzhled->setToolTip("Vzhled popisu");
        CbxVzhled->addItems({"pouze číslo", "náčrt+číslo", "celé číslo"});
        g->addWidget(CbxVzhled, row++, 0, 1, 3);
        CbxZrus = new QCheckBox("Zrušeno", this);
        CbxZrus->setToolTip("Zrušený bod(přeškrtnut)");
        CbxPodtr = new QCheckBox("Podtrženo", this);
        CbxJenPoloha = new QCheckBox("Tisk jen poloha ", this);
        g->addWidget(CbxZrus, row, 0);
        g->addWidget(CbxPodtr, row++, 1);
        g->addWidget(CbxJenPoloha, row++, 0, 1, 3);
    }
    auto* buttons = new QHBoxLayout;
    BtnFont = new QPushButton("&Font", this);
    BtnFont->setEnabled(HasFontWindow());
    BtnOk = new QPushButton("Ok", this);
    BtnStorno = new QPushButton("Storno", this);
    buttons->addWidget(BtnFont);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnStorno);
    root->addLayout(buttons);

    // The buttons register an event with the broker instead of calling Post or Reset, so storing
    // and cancelling go through Run like the events of the drawing.
    auto feed = [this](uint16_t code) {
        if (FGDS && FGDS->BRO())
            FGDS->BRO()->RegisterMessage(code, 0, 0, {}, platform::mbLeft, {}, nullptr, 0);
    };
    connect(BtnOk, &QPushButton::clicked, this, [feed] { feed(GDM_ACCEPT); });
    connect(BtnStorno, &QPushButton::clicked, this, [this, feed] {
        if (FGDS && FGDS->BRO())
            FGDS->BRO()->KrStat = {};
        feed(GDM_FINISH);
    });
    // The field is in gons and FRota in radians: 100 gives 100 * Pi / 200 = Pi / 2. Text that
    // cannot be read as a value from -399.9999 to 399.9999 becomes 0. Without an open label the
    // angle is just kept in FRota.
    connect(edRotace, &QLineEdit::editingFinished, this, [this] {
        const std::optional<double> v = ParseValue(edRotace->text(), -399.9999, 399.9999);
        if (!v)
            edRotace->setText("0.0000");
        FRota = v ? *v * Pi / 200 : 0;
        if (MainPomPtr() && MainPom().aC.Stat != 0 && Showing()) {
            Change(CodeRot, FRota);
            BtnOk->setEnabled(true);
        }
    });
    // Takes the angle from a direction given in the drawing: a p.Y of Pi gives 3 * Pi / 2 - Pi =
    // Pi / 2, shown as 100.0000. setText does not raise editingFinished, so it is raised by hand
    // and the angle goes the way of a typed one.
    new TClickFilter(*labRot, [this] {
        TDPoint p;
        if (MainPomPtr() && MainPom().ZadejSmDel(p, false)) {
            edRotace->setText(QString::number(NormAngle(3 * Pi / 2 - p.Y) * 200 / Pi, 'f', 4));
            Q_EMIT edRotace->editingFinished();
        }
    });
    connect(CBxFixRot, &QCheckBox::toggled, this, [this](bool on) {
        CBxFixRot->setToolTip(on ? "Stočení uzamčeno" : "Stočení neuzamčeno");
        if (!on) {
            edRotace->setText("0.0000");
            Q_EMIT edRotace->editingFinished();
        }
    });
    // Ticking the box after the label was put down takes Stat from 2 back to 1: the label follows
    // the pointer again, and the next click places it instead of storing it.
    connect(CbxPoloha, &QCheckBox::toggled, this, [this](bool on) {
        CbxPoloha->setToolTip(on ? "Povolena změna polohy" : "Zakázána změna polohy");
        if (on && MainPomPtr() && MainPom().aC.Stat == 2)
            MainPom().aC.Stat = 1;
    });
    // The boxes listen to clicked, which setChecked does not raise, so Load and Reset can set them
    // without sending a change. With anyState the code is sent whatever Stat is.
    auto flag = [this](QCheckBox* b, uint16_t code, bool anyState) {
        connect(b, &QCheckBox::clicked, this, [this, code, anyState](bool on) {
            if (!anyState && (!MainPomPtr() || MainPom().aC.Stat == 0))
                return;
            Change(code, int32_t(on));
            BtnOk->setEnabled(true);
        });
    };
    flag(CbxNepruhl, CodeNepruhl, false);
    if (pvb) {
        // Code 10 takes the opposite of the tick: a ticked box sends 0, just as Load ticks it when
        // bit 0x100 is clear. While it is ticked the position is locked, so CbxPoloha is unticked
        // and disabled.
        connect(CbxTecka, &QCheckBox::clicked, this, [this](bool on) {
            if (!FObj || !FObj->EdObj)
                return;
            Change(10, int32_t(on ? 0 : 1));
            BtnOk->setEnabled(true);
            CbxPoloha->setEnabled(!on);
            if (on)
                CbxPoloha->setChecked(false);
        });
    } else {
        flag(CbxZrus, CodeZrus, true);
        flag(CbxPodtr, CodePodtr, true);
        flag(CbxJenPoloha, CodeJenPoloha, false);
        connect(CbxVzhled, &QComboBox::activated, this, [this](int i) {
            Change(CodeVzhled, int32_t(i));
            BtnOk->setEnabled(true);
        });
        // Both characters travel in one number, the first in the low byte: 'A' and 'B' give 0x41 |
        // 0x42 << 8 = 0x4241. The casts to uint8_t keep a negative char from filling the upper
        // bits with its sign.
        connect(edPre, &QLineEdit::editingFinished, this, [this] {
            char z[2] = {};
            ZnSet(z, edPre->text().toStdString());
            Change(CodePre, int32_t(uint8_t(z[0]) | uint8_t(z[1]) << 8));
            BtnOk->setEnabled(true);
        });
    }
    connect(BtnFont, &QPushButton::clicked, this, [this] {
        if (FObj && FontWindowChoice(FObj->DefLyxParMX.aTxtPar)) {
            Change(CodeText, {});
            BtnOk->setEnabled(true);
        }
        PisCaption();
    });
    // SetActIDF has to come first: it makes the chosen feature current, and the level, display
    // header and id copied into the element below are read from ActFeat.
    connect(CbxTyp, &QComboBox::activated, this, [this] {
        SetActIDF(uint16_t(CbxTyp->currentData().toUInt()));
        if (FObj && FObj->EdObj && FObj->ActFeat && MainPom().aC.Stat != 0) {
            TElemObj& ed = *FObj->EdObj;
            ed.SetLvlEl(FObj->ActFeat->ELVL());
            ed.dh() = FObj->ActFeat->Dhdr();
            ed.SetIdfEl(FObj->ActFeat->EIDF());
            Change(0, {});
            BtnOk->setEnabled(true);
        }
    });
}

TElem_Set TFEditPopis::Types() const {
    return FPvb ? ElemTypes({109, 119}) : ElemTypes({108, 125});
}

void TFEditPopis::Change(uint16_t code, const TParamValue& v) {
    if (!FGDS)
        return;
    if (FPvb)
        FGDS->PvbParamChange(code, v);
    else
        FGDS->PcbParamChange(code, v);
}

// The comparison is made before the base call, after which FGDS may already equal Value. For the
// same drawing the type list and the choice in it stay as they are.
void TFEditPopis::SetGDS(TGdsPoly* Value) {
    const bool other = Value != FGDS;
    TFVlozXXX_::SetGDS(Value);
    if (!other || !FObj)
        return;
    if (CbxJenPoloha)
        CbxJenPoloha->setVisible(FObj->FRepXY_2 > ss_qyd);
    {
        const QSignalBlocker b(CbxTyp);
        CbxTyp->clear();
        if (FObj->LFeaM) {
            TFeatNameList names;
            FObj->LFeaM->ToStrList(FPvb ? Fea_Pvb : Fea_Pcb, {}, &names, true);
            for (const auto& [name, idf] : names)
                CbxTyp->addItem(QString::fromStdString(name), uint(idf));
        }
    }
    if (FObj->XSezObj)
        InitCisBodEdit(*FObj->XSezObj, *edCb, Receiver(), "");
    // setCurrentIndex does not raise activated, so SetActIDF is called by hand. The point-number
    // editor starts on the second type, or on the first when there is just one: min(1, 1 - 1) = 0.
    if (CbxTyp->count() > 0) {
        CbxTyp->setCurrentIndex(std::min(FPvb ? 0 : 1, CbxTyp->count() - 1));
        SetActIDF(uint16_t(CbxTyp->currentData().toUInt()));
    }
}

void TFEditPopis::SetActIDF(uint16_t Value) {
    FActIDF = Value;
    if (FObj && FObj->JeFeat)
        MakeFeatureCurrent(*FObj, Value);
    PisCaption();
}

void TFEditPopis::PisCaption() {
    if (!FObj) {
        setWindowTitle(" ????");
        return;
    }
    const TGdsTxParam& t = FObj->DefLyxParMX.aTxtPar;
    const int lvl = FObj->ActFeat ? FObj->ActFeat->ELVL() : 0;
    setWindowTitle(QString::fromStdString(platform::Format(
        "Lvl=%d f=%-3d c=%s V=%0.2f Š=%0.2f", {lvl, int(t.fn), TTextTool::CentrName(t.fc), t.my, t.mx})));
}

// The number field is open while no label is loaded, the editing controls while one is. The type
// can still be changed on a loaded point number, but not on a loaded point height. BtnOk is left
// out, because a change is what enables it.
void TFEditPopis::Controls(bool loaded) {
    CbxTyp->setEnabled(!FPvb || !loaded);
    edCb->setEnabled(!loaded);
    for (QWidget* w : std::initializer_list<QWidget*>{edRotace, CBxFixRot, CbxNepruhl, BtnStorno})
        w->setEnabled(loaded);
    CbxPoloha->setEnabled(loaded && !(FPvb && CbxTecka->isChecked()));
    for (QWidget* w : std::initializer_list<QWidget*>{edPre, CbxVzhled, CbxZrus, CbxPodtr, CbxJenPoloha, CbxTecka})
        if (w)
            w->setEnabled(loaded);
}

// Neither stores nor cancels, so an open edit must be ended with FGDS->Post or FGDS->Cancel before
// the call.
void TFEditPopis::Reset() {
    TMainPom& pom = MainPom();
    pom.aC.Stat = 0;
    SymbXY.Remove();
    if (FGDS && FGDS->BRO())
        FGDS->BRO()->KrStat = {};
    edCb->clear();
    edRotace->clear();
    if (edPre)
        edPre->clear();
    {
        const QSignalBlocker b1(CbxPoloha), b2(CBxFixRot);
        CbxPoloha->setChecked(false);
        CBxFixRot->setChecked(true);
        if (CbxJenPoloha)
            CbxJenPoloha->setChecked(false);
    }
    BtnOk->setEnabled(false);
    Controls(false);
    if (FGDS)
        FGDS->HledETyp = Types();
    NastavGlobFlags(2);
    pom.SetSnap(CmdNo(TSnapMode::fnSnapVert));
    pom.Set_Cursor(4);
    pom.PisStatus(FPvb ? "Vyberte PVB" : "Vyberte PČB");
}

// The picked label under edit: its point, the leader line, the lettering and the controls.
void TFEditPopis::Load() {
    TMainPom& pom = MainPom();
    TAbstractRepos& r = *FObj;
    const TElemObj& st = *r.wSt.ActObj;
    const TCisloBoduKM cb = st.ToPcbCb();
    // The side of the label is judged from the listed coordinates. For a point missing from the
    // list the label's own position stands in, so the leader line starts with no length and the
    // sides are counted from where the label was.
    if (r.XSezObj && r.XSezObj->GetBod(cb)) {
        p0 = r.XSezObj->GetObjVert(cb).XY;
    } else {
        p0 = st.XYD();
        ShellDialogs().ShowMessage("Bod není v seznamu souřadnic");
    }
    SymbXY.Start(p0);
    SymbXY.MoveEnd(st.XYD());
    FGDS->PosAtr1 = FPvb ? 22 : 16;
    // When the element cannot be opened, Stat is not set to 1, which is how LoadByNumber learns of
    // the failure.
    if (!FGDS->StartEditElem(pom.aC.Obj) || !r.EdObj) {
        SymbXY.Remove();
        return;
    }
    const TElemObj& ed = *r.EdObj;
    c0 = ed.ElTxCentr();
    TGdsTxParam& t = r.DefLyxParMX.aTxtPar;
    t.my = ed.Height();
    t.mx = ed.Width();
    t.fn = ed.ElFont();
    t.fc = ed.ElTxCentr();
    const uint16_t f = Flags(ed);
    edCb->setText(QString::fromStdString(r.XSezObj ? r.XSezObj->TiskCisBod(cb) : std::string()));
    {
        const QSignalBlocker b1(edRotace), b2(CbxNepruhl);
        FRota = ed.Rotat();
        edRotace->setText(QString::number(FRota * 200 / Pi, 'f', 4));
        if (r.ActFeat)
            r.ActFeat->SetActUhel(FRota);
        CbxNepruhl->setChecked(f & (FPvb ? 0x200 : 0x8));
    }
    if (FPvb) {
        const QSignalBlocker b(CbxTecka);
        CbxTecka->setChecked(!(f & 0x100));
    } else {
        const QSignalBlocker b1(edPre), b2(CbxVzhled), b3(CbxZrus), b4(CbxPodtr), b5(CbxJenPoloha);
        edPre->setText(QString::fromStdString(ed.PcbPred()));
        // The low two bits hold the appearance, and 3 is shown as the last entry. An f of 0x17
        // gives min(3, 2) = 2, with CbxZrus and CbxPodtr ticked and CbxJenPoloha not.
        CbxVzhled->setCurrentIndex(std::min(f & 3, 2));
        CbxZrus->setChecked(f & 0x4);
        CbxPodtr->setChecked(f & 0x10);
        CbxJenPoloha->setChecked(f & 0x20);
    }
    if (FGDS->BRO())
        FGDS->BRO()->KrStat = TKrStat{kr_LzeStorno, kr_Restart};
    TElem_Set all = AllElemTypes();
    all.reset(0);
    FGDS->HledETyp = all;
    NastavGlobFlags(2);
    pom.SetSnap(CmdNo(TSnapMode::fnSnapNone));
    pom.Set_Cursor(2);
    // The list follows the label's feature without raising activated, so the element is not
    // rewritten as it is when the user picks a type. A feature missing from the list leaves the
    // choice as it was.
    if (const int i = CbxTyp->findData(uint(ed.IdfEl())); i >= 0) {
        CbxTyp->setCurrentIndex(i);
        SetActIDF(ed.IdfEl());
    }
    Controls(true);
    PisCaption();
    // Set last, so that handlers testing Stat stay quiet while the controls are filled.
    pom.aC.Stat = 1;
}

// Walks the labels on the level of the active feature, or on level 1 without one, and takes the
// first whose number equals cb. A label on another level is not found.
bool TFEditPopis::LoadByNumber(const TCisloBoduKM& cb) {
    if (!FObj || !FGDS)
        return false;
    TAbstractRepos& r = *FObj;
    TLvl_Set lvl;
    lvl.set(r.ActFeat ? r.ActFeat->ELVL() : 1);
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, Types(), lvl);
    while (r.NextObjektRO(r.wSt)) {
        if (r.wSt.ActObj->ToPcbCb() != cb)
            continue;
        TObjSelect o;
        o.Source = FGDS->GdsHandle();
        o.Data.IDO4 = r.wSt.ActObj->ElInd;
        o.Data.P[0] = r.wSt.ActObj->XYD();
        MainPom().aC.Obj = o;
        const TDPoint at = r.wSt.ActObj->XYD();
        Load();
        FGDS->PanCenter(at, 0);
        return MainPom().aC.Stat == 1;
    }
    return false;
}

void TFEditPopis::Move(const TDPoint& p) {
    FollowLabel(*FGDS, FPvb, p0, c0, p, SymbXY);
}

void TFEditPopis::Post() {
    SymbXY.Remove();
    FGDS->Post();
    Reset();
}

void TFEditPopis::Edit(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (FGDS && FObj)
            Run(e);
        if (MainPomPtr() && FGDS)
            MainPom().PisStatus(MainPom().aC.Stat == 0 ? (FPvb ? "Vyberte PVB" : "Vyberte PČB")
                                                       : (FPvb ? "Opravte PVB" : "Opravte PČB"));
    });
}

// After loading, the first click ticks CbxPoloha and the label follows the pointer, the second
// puts it down and sets Stat to 2, the third stores it. When CbxPoloha is disabled, as with the
// dot at the point, the first click goes straight to Stat 2 and the second stores.
void TFEditPopis::Run(TEventRec& e) {
    TMainPom& pom = MainPom();
    const int32_t stat = pom.aC.Stat;
    switch (e.ev) {
    case GDM_MOUSEDOWN: {
        const bool press = LeftPress(e) || e.evShift.Contains(platform::ssDouble) ||
                           e.evShift == platform::TShiftState{platform::ssLeft, platform::ssCtrl};
        if (!press || (FGDS->BRO() && FGDS->BRO()->KrStat.Contains(Kr_BlokujEdit)))
            break;
        if (stat == 0) {
            if (FGDS->VybranEdObj(Types()))
                Load();
        } else if (stat == 1) {
            if (CbxPoloha->isEnabled() && !CbxPoloha->isChecked()) {
                CbxPoloha->setChecked(true);
                if (!FPvb)
                    break;
                break;
            }
            if (CbxPoloha->isChecked()) {
                CbxPoloha->setChecked(false);
                Move(e.evP);
                BtnOk->setEnabled(true);
            }
            pom.aC.Stat = 2;
        } else if (stat == 2) {
            Post();
        }
        break;
    }
    case GDM_MOUSEMOVE:
        if (stat == 1 && CbxPoloha->isChecked())
            Move(e.evP);
        break;
    // Ctrl with a digit sets the justification directly. c0 is left alone, so the choice holds
    // until a move yields a justification other than c0.
    case GDM_KEYDOWN:
        if ((stat == 1 || stat == 2) && e.evShift == platform::TShiftState{platform::ssCtrl} && e.Key >= '0' &&
            e.Key <= '9') {
            Change(CodeCentr, int32_t(TTextTool::CentrOfDigit(e.Key - '0')));
            BtnOk->setEnabled(true);
        }
        break;
    case GDM_FINISH:
        if (stat == 1 || stat == 2) {
            SymbXY.Remove();
            FGDS->Cancel();
            Reset();
        }
        break;
    case GDM_ACCEPT:
        if (stat != 0)
            Post();
        break;
    default:
        break;
    }
}

void TFEditPopis::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_SEZCBENTER:
        // A typed number counts while no label is open. Loading is posted rather than called, so
        // it runs after this message is finished, with the number carried inside the new message.
        if (FGDS && MainPom().aC.Stat == 0) {
            TCisloBoduKM cb;
            int32_t index = -1;
            if (CheckTypedPoint(*FGDS, *edCb, cb, index) == TTypedPoint::Found)
                MessageBus().Post(Receiver(), FPvb ? MsgLoadPvb : MsgLoadPcb, 0, cb);
        }
        return;
    case MsgLoadPcb:
    case MsgLoadPvb:
        if (const auto* cb = std::any_cast<TCisloBoduKM>(&m.LParam))
            LoadByNumber(*cb);
        return;
    case GDM_TXTPARAM:
        if (const auto* p = std::any_cast<TGdsTxParam>(&m.LParam); p && FObj) {
            FObj->DefLyxParMX.aTxtPar = *p;
            Change(CodeText, {});
            PisCaption();
            BtnOk->setEnabled(true);
        }
        return;
    case MsgSezSkupina:
        PisCaption();
        return;
    default:
        TFVlozXXX_::HandleMessage(m);
    }
}

// The active feature may have changed while the window was hidden, so the shown type is made
// current again before the wait for a label begins.
void TFEditPopis::FormShow() {
    if (CbxTyp->currentIndex() >= 0)
        SetActIDF(uint16_t(CbxTyp->currentData().toUInt()));
    Reset();
}

void TFEditPopis::FormHide() {
    SymbXY.Remove();
}

// FCmd tells the main window which command the closing window ends.
void TFEditPopis::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
    if (MainPomPtr())
        MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{FCmd});
}

} // namespace tarvo
