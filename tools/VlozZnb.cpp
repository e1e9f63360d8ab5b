/*
 * Places point symbols in the work drawing, one after another. Mouse events enter through
 * ZnbVloz1, and Run steps the stage in pom.aC.Stat: 0 creates a symbol under the cursor, 1 lets it
 * follow until a click passes Press, 2 and 3 settle its rotation, and Finish posts or cancels it
 * and returns to 0. The symbol comes by message from a chooser window to Chosen, which keeps it in
 * the store's DefLyxParMX for Start to copy. Size and rotation live in the store's ActFeat and are
 * mirrored in the boxes; the two lock boxes decide whether they carry over to the next symbol.
 */
#include "tools/VlozZnb.h"

#include "appearance/pickers/Jxbutt.h" // TColButton
#include "display/DGBroker.h"
#include "display/GdsResFont.h"          // TGdsSymParam1, GdsFontLib
#include "foundation/DLibType.h"         // LibTypeCtx
#include "foundation/DLibType_Records.h" // NastavFlag1001
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB.h"           // AzimuthDP
#include "platform/Format.h"
#include "platform/Sound.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h" // bsPole, bsBudoucnost
#include "pointlists/qt/SkcEditQt.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/commands/UActLst_Rows.h" // TSnapMode
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "tools/LyxFeaChooser.h"
#include "tools/PogZnb.h"
#include "tools/ToolWidgets.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_ParamValue.h"
#include "workdrawing/DWorkGds_DleElem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

namespace tarvo {

using platform::MessageBus;

namespace {

// The kinds of change handed to ZnbParamChange, each with its own value: rotation a double in
// radians, move a point, point the drawing's vertex record, size an int32_t in hundredths, state
// nothing.
constexpr uint16_t ZnState = 0, ZnRot = 2, ZnMove = 3, ZnPoint = 4, ZnSize = 9;
constexpr uint16_t BaseShown = 0x2000; // the global base flag while the tool shows

TSmerPick::TRule SymbolPickRule() {
    TSmerPick::TRule r;
    r.Types = {115, 121};
    r.AtSymbol = true;
    r.BaseBit0 = true;
    r.Candidate = [](double sm, const TDPoint& local, int32_t) { return TSymbolTool::Quadrant(sm, local); };
    r.Result = [](double smx) { return TSymbolTool::FromQuadrant(smx); };
    return r;
}

void BaseFlag(uint16_t bit, bool on) {
    uint16_t& f = LibTypeCtx().HledTypZakl;
    f = uint16_t(on ? f | bit : f & ~bit);
}

std::optional<double> BoxNumber(const QLineEdit& e) {
    QString t = e.text().trimmed();
    t.replace(',', '.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    // An empty or unreadable box gives no value, which the callers treat differently: Rotace falls
    // back to the active rotation, ApplyVel does nothing.
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

TSymbolTool::TSymbolTool() : Smer(SymbolPickRule()) {}

// Codes the side of the symbol on which the point lies into the direction: after a half turn, each
// of the four sides adds its own 45° or 135°, to the left or to the right. With sm 0 and a point
// ahead on the left the sum is 180° + 45° = 225°.
double TSymbolTool::Quadrant(double sm, const TDPoint& local) {
    const bool ahead = local.X >= 0, left = local.Y >= 0;
    const double turn = ahead ? (left ? std::numbers::pi / 4 : -std::numbers::pi / 4)
                              : (left ? std::numbers::pi / 2 + std::numbers::pi / 4
                                      : -std::numbers::pi / 2 - std::numbers::pi / 4);
    return NormAngle(sm + std::numbers::pi + turn);
}

// Turns Quadrant's code back into a rotation as 225° - smx, so the two must change together. The
// sides end a quarter turn apart: before NormAngle, ahead left gives -sm, ahead right 90° - sm,
// behind right 180° - sm and behind left -90° - sm.
double TSymbolTool::FromQuadrant(double smx) {
    return NormAngle(std::numbers::pi / 2 - smx + 3 * std::numbers::pi / 4);
}

// Bearing and symbol rotation run in opposite senses: a bearing of 90° gives a rotation of 90°,
// and one of 120° gives 60°.
double TSymbolTool::RotationTo(double bearing) {
    return NormAngle(std::numbers::pi - bearing);
}

TFVlozZnb1::TFVlozZnb1() : TFVlozLine(714, 85) {
    setObjectName("FVlozZnb1");
    HasDigitPanel = false;
    CBxVektor->hide();
    spCisNovBod->hide();
    LabGeom->hide();
    CbxGeom->hide();
    LabTc->hide();
    edTc->hide();
    SpbZnb = new QToolButton(PanelHorni);
    SpbZnb->setText("Značka");
    auto* labVel = new QLabel("&Vel.", PanelHorni);
    edVel = new QLineEdit("1.00", PanelHorni);
    edVel->setMaxLength(6);
    edVel->setToolTip("Velikost značky");
    labVel->setBuddy(edVel);
    CbxFixVel = new QCheckBox(PanelHorni);
    CbxFixVel->setToolTip("Velikost neuzamčena");
    BtnGpNova = new QToolButton(PanelHorni);
    BtnGpNova->setText("GP nová");
    LabRot = new QLabel("&Stoč:", PanelHorni);
    edRotace = new QLineEdit("0.0000", PanelHorni);
    edRotace->setMaxLength(9);
    edRotace->setToolTip("Stočení značky");
    LabRot->setBuddy(edRotace);
    CBxFixRot = new QCheckBox(PanelHorni);
    // Ticked before its handler is connected, so that building the form does not touch the active
    // rotation.
    CBxFixRot->setChecked(true);
    CBxFixRot->setToolTip("Stočení uzamčeno");
    TopGrid->addWidget(SpbZnb, 1, 0);
    TopGrid->addWidget(labVel, 1, 1);
    TopGrid->addWidget(edVel, 1, 2);
    TopGrid->addWidget(CbxFixVel, 1, 3);
    TopGrid->addWidget(BtnGpNova, 2, 0);
    TopGrid->addWidget(LabRot, 3, 0);
    TopGrid->addWidget(edRotace, 3, 1, 1, 2);
    TopGrid->addWidget(CBxFixRot, 3, 3);

    connect(SpbZnb, &QToolButton::clicked, this, [this] {
        if (auto* p = dynamic_cast<TFPogZnb*>(ShellWindows().AppWindow(TWinClass::TFPogZnb, true))) {
            p->SetEditForm(this);
            p->Show();
        }
    });
    connect(edVel, &QLineEdit::editingFinished, this, [this] { ApplyVel(); });
    connect(edSc, &QSpinBox::valueChanged, this, [this](int v) {
        if (FObj && FObj->ActFeat) {
            FObj->ActFeat->SetEPenW(uint8_t(v));
            PisCaption();
        }
    });
    connect(BtnGpNova, &QToolButton::clicked, this, [this] { edSc->setValue(3); });
    connect(edRotace, &QLineEdit::editingFinished, this, [this] {
        if (FObj && FObj->ActFeat)
            Turn(Rotace());
    });
    connect(CbxFixVel, &QCheckBox::toggled, this, [this](bool on) {
        CbxFixVel->setToolTip(on ? "Velikost uzamčena" : "Velikost neuzamčena");
        // Unlocking drops the typed size and returns to the one that came with the chosen symbol.
        if (!on) {
            edVel->setText(QString::number(Znb.FActScale, 'f', 2));
            ApplyVel();
        }
    });
    connect(CBxFixRot, &QCheckBox::toggled, this, [this](bool on) {
        CBxFixRot->setToolTip(on ? "Stočení uzamčeno" : "Stočení neuzamčeno");
        // Locking keeps the active rotation and shows it, while unlocking turns back to zero. Code
        // that unticks the box without meaning that reset must block its signals, as
        // FeatureDefaults does.
        if (on && FObj && FObj->ActFeat)
            SetRotace(FObj->ActFeat->ActUhel());
        else if (!on)
            Turn(0);
    });
    new TClickFilter(*LabRot, [this] { Smer2Body(); });
    BaseFlag(BaseShown, true);
}

TFeaChooserWindow* TFVlozZnb1::Chooser(bool create) const {
    return dynamic_cast<TFeaChooserWindow*>(ShellWindows().AppWindow(TWinClass::TFLyxFeaZb, create));
}

double TFVlozZnb1::Rotace() {
    const std::optional<double> g = BoxNumber(*edRotace);
    if (!g)
        return FObj && FObj->ActFeat ? FObj->ActFeat->ActUhel() : 0;
    if (!(*g > -400 && *g < 400)) {
        edRotace->setText("0.0000");
        return 0;
    }
    return *g * RadZGonu;
}

void TFVlozZnb1::SetRotace(double rad) {
    edRotace->setText(QString::number(rad * GonyZRad, 'f', 4));
}

// The rotation box and the active rotation take it, and the symbol under edit turns.
void TFVlozZnb1::Turn(double rad) {
    SetRotace(rad);
    if (FObj && FObj->ActFeat)
        FObj->ActFeat->SetActUhel(rad);
    if (FGDS)
        FGDS->ZnbParamChange(ZnRot, rad);
}

void TFVlozZnb1::ApplyVel() {
    const std::optional<double> v = BoxNumber(*edVel);
    // A size of 0.009 or less, or above 100, leaves the active scale and the box as they are.
    if (!v || *v <= 0.009 || *v > 100 || !FObj || !FObj->ActFeat)
        return;
    FObj->ActFeat->SetActScale(*v);
    // Rounded, since 1.15 * 100 falls just short of 115 in a double and a plain cast would give
    // 114.
    if (FGDS)
        FGDS->ZnbParamChange(ZnSize, int32_t(std::lround(*v * 100)));
}

void TFVlozZnb1::SetGDS(TGdsPoly* Value) {
    // Worked out before the base call, which may replace the old FGDS and FObj. The same drawing
    // with another store counts as a change as well.
    const bool other = Value != FGDS || (Value && FObj != Value->Repos());
    TFVlozLine::SetGDS(Value);
    TAbstractRepos* r = FObj;
    if (!other || !r)
        return;
    if (r->JeFeat) {
        if (TFeaChooserWindow* c = Chooser(true)) {
            c->SetEditForm(this);
            r->EditForm = this;
            // The chooser gets its catalogue before the last used feature is looked up in it; a
            // stored 0 is skipped.
            if (auto* f = dynamic_cast<TFeatureWindow*>(c))
                f->SetFeaM(r->LFeaM.get());
            if (const uint16_t last = r->DefLyxParMX.Znb_IDF; last != 0)
                c->SetToIDF(last);
            c->SetActFeat(false);
        }
        SpbZnb->hide();
    } else {
        SpbZnb->show();
        if (auto* p = dynamic_cast<TFPogZnb*>(ShellWindows().AppWindow(TWinClass::TFPogZnb, true))) {
            p->SetEditForm(this);
            p->Announce();
        }
    }
    edVel->setText("1.00");
    PisCaption();
}

void TFVlozZnb1::OpenFeatureChooser() {
    if (TFeaChooserWindow* c = FObj && FObj->JeFeat ? Chooser(true) : nullptr) {
        c->SetEditForm(this);
        c->Open();
    } else {
        TFVlozLine::OpenFeatureChooser();
    }
}

void TFVlozZnb1::SetActIDF(uint16_t Value) {
    FActIDF = Value;
    // Asks without creating, so that a change of feature does not build a chooser window merely to
    // set it.
    if (FObj && FObj->LFeaM)
        if (TFeaChooserWindow* c = Chooser(false))
            c->SetToIDF(Value);
    PisCaption();
}

void TFVlozZnb1::PisCaption() {
    TFVlozLine::PisCaption();
    TAbstractRepos* r = FObj;
    if (!r || !r->ActFeat)
        return;
    TActFeature& a = *r->ActFeat;
    // For these mu1 codes the rotation is held at zero. The reset stands here because a newly
    // chosen feature leads to PisCaption, and it comes before the box is filled from the active
    // rotation.
    if (r->JeFeat)
        switch (a.ActFea().mu1) {
        case 6:
        case 7:
        case 8:
        case 9:
        case 28:
            a.SetActUhel(0);
            break;
        default:
            break;
        }
    setWindowTitle(QString::fromStdString(platform::Format(
        "Lvl=%d Tc=%d Sc=%d Ba=%d", {int(a.ELVL()), int(a.LPenS()), int(a.EPenW()), int(a.EPenC())})));
    if (!edRotace->hasFocus())
        SetRotace(a.ActUhel());
    if (!edVel->hasFocus())
        edVel->setText(QString::number(a.ActScale(), 'f', 2));
    // Without the block setValue would run the edSc handler, which calls PisCaption again.
    const QSignalBlocker b(edSc);
    edSc->setValue(a.EPenW());
}

// Fills just the boxes: setText does not raise editingFinished, so the active scale is unchanged
// until DoDleElem applies the size.
void TFVlozZnb1::FillFromSample(const TDleElemValues& v) {
    SetRotace(v.Rotation);
    edVel->setText(QString::number(v.Vel, 'f', 2));
}

void TFVlozZnb1::DoDleElem() {
    ApplyVel();
    // A sampled size other than 1 locks the size; otherwise Start would replace it with the
    // symbol's own.
    if (FObj && FObj->ActFeat)
        CbxFixVel->setChecked(FObj->ActFeat->ActScale() != 1);
}

void TFVlozZnb1::ZnbVloz1(TEventRec& e) noexcept {
    RunToolEvent([&] {
        // Run relies on both pointers without testing them again. Events are dropped while the
        // display's state holds Kr_BlokujEdit.
        if (FGDS && FObj && !(FGDS->BRO() && FGDS->BRO()->KrStat.Contains(Kr_BlokujEdit)))
            Run(e);
    });
}

void TFVlozZnb1::Run(TEventRec& e) {
    TMainPom& pom = MainPom();
    // A running direction pick takes the events before the stages below see them, and its centre
    // is refreshed from the symbol under edit each time.
    if (Znb.Smer.Running()) {
        if (const TElemObj* ed = FObj->EdObj.get())
            Znb.Smer.Symbol = ed->XYD();
        double rot = 0;
        bool ended = false;
        if (Znb.Smer.Event(*FGDS, e, rot, ended))
            Turn(rot);
        return;
    }
    const bool left = e.evShift.Contains(platform::ssLeft);
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        if (pom.aC.Stat == 0)
            Start(e.evP);
        else if (pom.aC.Stat == 1)
            FGDS->ZnbParamChange(ZnMove, e.evP);
        else if (pom.aC.Stat == 2 && !CBxFixRot->isChecked() && FObj->EdObj)
            Turn(TSymbolTool::RotationTo(AzimuthDP(FObj->EdObj->XYD(), e.evP)));
        break;
    case GDM_MOUSEDOWN:
        if (!left)
            break;
        if (pom.aC.Stat == 1) {
            Press(e);
        } else if (pom.aC.Stat == 2 && FObj->EdObj) {
            // The press aims at evP_id where the moves used evP, and a rotation locked in the
            // meantime wins over both.
            const double rot = CBxFixRot->isChecked()
                                   ? FObj->ActFeat->ActUhel()
                                   : TSymbolTool::RotationTo(AzimuthDP(FObj->EdObj->XYD(), e.evP_id));
            FGDS->ZnbParamChange(ZnRot, rot);
            Finish(true);
        } else if (pom.aC.Stat == 3) {
            // Reached once the pick has ended; the click confirms the rotation that Turn left in
            // the active feature.
            FGDS->ZnbParamChange(ZnRot, FObj->ActFeat->ActUhel());
            Finish(true);
        }
        break;
    case GDM_FINISH:
        if (pom.aC.Stat != 0)
            Finish(false);
        break;
    case GDM_SYMFEATCHANGE:
        FGDS->ZnbParamChange(ZnState, {});
        break;
    default:
        break;
    }
}

// A new symbol at the point from the drawing's symbol and the active state.
void TFVlozZnb1::Start(const TDPoint& at) {
    TMainPom& pom = MainPom();
    TAbstractRepos& r = *FObj;
    Znb.Smer.Stop(nullptr);
    TObjSelect none;
    none.Source = FGDS->GdsHandle();
    none.Data.P[0] = at;
    none.Data.P[1] = UndefDPoint;
    pom.aC.Obj = none;
    FGDS->New_ElTyp = TSymbolTool::ElemType(r.RepXY_2());
    // On failure the stage stays 0, so the next mouse move tries again.
    if (!FGDS->StartEditElem(none) || !r.EdObj || !r.ActFeat)
        return;
    TActFeature& a = *r.ActFeat;
    // Unlocked values start afresh with each symbol, locked ones carry over from the last.
    if (!CBxFixRot->isChecked())
        a.SetActUhel(0);
    if (!CbxFixVel->isChecked())
        a.SetActScale(Znb.FActScale);
    TElemObj& ed = *r.EdObj;
    // The whole header is copied first; in the other order it would overwrite the pen width set
    // below.
    ed.dh() = a.Dhdr();
    ed.SetLvlEl(a.ELVL());
    ed.SetIdfEl(a.EIDF());
    TGdsSymParam1 sp;
    std::memcpy(&sp, r.DefLyxParMX.aSymPar, sizeof sp);
    ed.SetSymPar(sp);
    ed.dh().PenW = a.EPenW();
    ed.SetRotat(a.ActUhel());
    ed.SetSymbVel(a.FActScaleY);
    ed.SetXYD(at);
    FGDS->DrawEdElem(&ed, 2);
    FGDS->PosAtr1 = 11;
    // Set last, so that stage 1 stands for a complete symbol in EdObj, which Press takes for
    // granted.
    pom.aC.Stat = 1;
}

// A click on a point: the point's checks, its record, then the finish or the rotation step.
bool TFVlozZnb1::Press(TEventRec& e) {
    TMainPom& pom = MainPom();
    TAbstractRepos& r = *FObj;
    TElemObj& ed = *r.EdObj;
    ed.SetBezCisel(!CbxJeCislo->isChecked());
    // The checks below read VertN after this call. A false return leaves the stage at 1, so the
    // symbol keeps following the cursor.
    if (FGDS->TestNewVert(&e, FGDS->VertN, FGDS).empty())
        return false;
    const TSelObjVert_2& v = FGDS->VertN;
    const bool pole = v.StatQ & bsPole, znPole = JeZnackaBodPole(ed.Symb());
    auto refuse = [&](const char* text) {
        platform::Beep();
        pom.PisStatus(text);
        return false;
    };
    if ((v.StatQ & bsBudoucnost) && !r.FBodyBudoucnost)
        return refuse("Nepovolený bod z budoucnosti !!");
    // A point flagged bsPole refuses other symbols outright. The reverse pairing below is put to
    // the user, and just for own numbers up to 4000; 4001 passes without a question.
    if (pole && !znPole)
        return refuse("jen 1.01,1.01GPS,1.02,1.07,1.10 !");
    if (!pole && znPole && r.XSezObj) {
        const TCisloBoduKM cb = v.exN.cbN;
        const TCisloBoduK k = cb.c12();
        const TCisloBoduM m = cb.c15();
        const uint16_t own =
            r.RepXY_2() == ss_qy15 ? r.XSezObj->VlastniCislo(&m) : r.XSezObj->VlastniCislo(&k);
        if (own < 4001 &&
            ShellDialogs().MessageDlg(nullptr, "Dotaz", "Vložit značku bodového pole na podrobný bod ?",
                                      TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
            return false;
    }
    FGDS->ZnbParamChange(ZnPoint, v);
    ed.SetJenNacrt(r.ActFeat && r.ActFeat->JenNacrt());
    // Three ways on: a locked rotation finishes at once, the flag 0x20 starts the guided direction
    // pick, and otherwise the symbol turns with the cursor until the next click.
    if (CBxFixRot->isChecked()) {
        Finish(true);
    } else if (r.ActFeat && (r.ActFeat->ActFea().KrAtr & 0x20)) {
        Znb.Smer.Symbol = ed.XYD();
        Znb.Smer.Start(1);
        pom.aC.Stat = 3;
        // Ticking runs the toggled handler, which just shows the active rotation. Finish sets the
        // lock anew through FeatureDefaults.
        CBxFixRot->setChecked(true);
    } else {
        pom.aC.Stat = 2;
    }
    return true;
}

void TFVlozZnb1::Finish(bool post) {
    if (post)
        PostNovy(*FGDS);
    else
        FGDS->Cancel();
    // Back at stage 0, the next mouse move begins another symbol.
    MainPom().aC.Stat = 0;
    FeatureDefaults();
}

// A number typed into the point-number field: a new symbol there, or the one under the cursor put there.
void TFVlozZnb1::TypedPoint() {
    if (!FGDS || !FObj)
        return;
    TMainPom& pom = MainPom();
    if (pom.aC.Stat == 0) {
        Start(FGDS->VertN.XY);
    } else if (FObj->EdObj) {
        // The symbol goes to the given point and is posted directly with the rotation it has,
        // without the rotation stages.
        FGDS->ZnbParamChange(ZnPoint, FGDS->VertN);
        FGDS->Post();
        pom.aC.Stat = 0;
    }
}

void TFVlozZnb1::Smer2Body() {
    Znb.Smer.Stop(FGDS);
    TDPoint p;
    if (MainPom().ZadejSmDel(p, false))
        Turn(TSymbolTool::RotationTo(p.Y));
}

// The rotation lock, snapping and the nearby highlight by the symbol's kind and the feature's flags,
// and with a catalogue the point-number rule of the feature.
void TFVlozZnb1::FeatureDefaults() {
    TAbstractRepos* r = FObj;
    TMainPom* pom = MainPomPtr();
    if (!r || !r->ActFeat || !pom)
        return;
    const TFeatureRec& f = r->ActFeat->ActFea();
    if (r->JeFeat)
        ApplyPointRule(f);
    TGdsSymParam1 sp;
    std::memcpy(&sp, r->DefLyxParMX.aSymPar, sizeof sp);
    // Unticking the lock with signals on would run Turn(0) and lose the active rotation.
    const QSignalBlocker block(CBxFixRot);
    if (sp.symbtyp == 1) {
        NastavFlag1001(false);
        CBxFixRot->setChecked(true);
        pom->SetSnap(CmdNo(TSnapMode::fnSnapNone));
    } else {
        NastavFlag1001(true);
        const bool near = f.KrAtr & 0x10;
        CBxFixRot->setChecked(!near);
        pom->SetSnap(CmdNo(near ? TSnapMode::fnSnapNear : TSnapMode::fnSnapVert));
    }
    // Overrides both branches above. With 0x20 alone, a symbol not of type 1 keeps the vertex snap
    // but is unlocked, so that Press can reach the guided pick.
    if (f.KrAtr & 0x20)
        CBxFixRot->setChecked(false);
}

// A symbol or a symbol feature chosen.
void TFVlozZnb1::Chosen(const TGdsSymParam1& p) {
    TAbstractRepos* r = FObj;
    if (!r || !r->ActFeat)
        return;
    TActFeature& a = *r->ActFeat;
    if (r->JeFeat) {
        FActIDF = a.EIDF();
        r->DefLyxParMX.Znb_IDF = a.EIDF();
        // A w1 of 50 gives the size 1.00. A result below 0.02, such as that of a zero, is replaced
        // by 1.
        const double size = a.ActFea().MskK.w1() * 0.02;
        Znb.FActScale = size < 0.02 ? 1.0 : size;
        edVel->setText(QString::number(Znb.FActScale, 'f', 2));
        a.SetActScale(Znb.FActScale);
    } else {
        Znb.FActScale = 1;
        if (TGdsResFont* lib = GdsFontLib())
            SpbZnb->setText(QString::fromStdString(lib->NameOfMpSymb(p.fn, uint16_t(p.symb - 0x8000))));
    }
    static_assert(sizeof p == sizeof r->DefLyxParMX.aSymPar);
    // Copied before FeatureDefaults, which reads the symbol back from the store.
    std::memcpy(r->DefLyxParMX.aSymPar, &p, sizeof p);
    FeatureDefaults();
    PisCaption();
    if (FGDS && r->EdObj && MainPom().aC.Stat != 0)
        FGDS->ZnbParamChange(ZnState, {});
}

void TFVlozZnb1::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_SYMFEATCHANGE) {
        // The pointer form of any_cast gives null for another type, so such a message is ignored,
        // yet it is not passed on to the base.
        if (m.WParam == 0)
            if (const auto* p = std::any_cast<TGdsSymParam1>(&m.LParam))
                Chosen(*p);
        return;
    }
    TFVlozLine::HandleMessage(m);
}

void TFVlozZnb1::FormShow() {
    TFVlozLine::FormShow();
    TAbstractRepos* r = FObj;
    if (r && r->JeFeat) {
        if (TFeaChooserWindow* c = Chooser(true)) {
            if (auto* f = dynamic_cast<TFeatureWindow*>(c))
                f->SetFeaM(r->LFeaM.get());
            c->SetEditForm(this);
            c->SetActFeat(false);
        }
        ColBtn->hide();
    } else {
        ColBtn->show();
    }
    // A pick left running from the last use would otherwise take the first mouse events.
    Znb.Smer.Stop(nullptr);
    NastavFlag1001(true);
    BaseFlag(BaseShown, true);
    PisCaption();
}

void TFVlozZnb1::FormHide() {
    Znb.Smer.Stop(nullptr);
    if (TAbstractRepos* r = FObj; r && r->ActFeat) {
        // The active feature is the store's and not the window's, so unlocked values are reset
        // here lest they stay behind after the tool hides.
        if (!CBxFixRot->isChecked())
            r->ActFeat->SetActUhel(0);
        if (!CbxFixVel->isChecked())
            r->ActFeat->SetActScale(Znb.FActScale);
    }
    // Asks without creating, so that hiding the tool does not build a chooser merely to hide it.
    if (TFeaChooserWindow* c = Chooser(false))
        if (auto* w = dynamic_cast<TAppWindow*>(c); w && w->Showing())
            w->Hide();
    BaseFlag(BaseShown, false);
    TFVlozLine::FormHide();
}

} // namespace tarvo
