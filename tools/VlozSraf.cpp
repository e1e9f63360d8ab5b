/*
 * Turns pointer events into a four-point hatch element and holds the window that supplies its step
 * and share. aC.Stat counts the points fixed so far: 0 to 3 wait for the next one, 4 waits for
 * confirmation. Once Opravuje is set, a state below 4 means that point Stat + 1 is being picked
 * again. srf0 keeps the fixed points, while SrafParamChange alters the element under edit, so a
 * point moved but not fixed can be restored from srf0. The tool ticks the window's boxes through
 * TSrafaView and unticking a box calls Repick, so the tool disables their panel whenever it
 * unticks boxes itself.
 */
#include "tools/VlozSraf.h"

#include "display/DGBroker.h"
#include "foundation/DLibType_Records.h" // NastavGlobFlags
#include "foundation/DSysUtil_Files.h"   // IniFileName
#include "foundation/DSysUtil_Forms.h"   // ReadFormPlacement, WriteFormPlacement
#include "foundation/SIGLIB_Transf.h"
#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h" // Fea_Sraf
#include "tools/DimHdr.h"        // MakeFeatureCurrent
#include "tools/ToolWidgets.h"   // TNumEdit
#include "tools/VlozLine_Tool.h" // RunToolEvent, LeftPress
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_ParamValue.h"
#include "workdrawing/DWorkGds_DleElem.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr const char* SrafStorage = "LyxPar1\\FVlozSraf";
constexpr uint16_t SrafCmd = 192;
constexpr uint8_t SrafType = 'v';
// Indexed by aC.Stat, so the order must follow the states.
constexpr const char* SrafPrompts[] = {"Zadejte 1.bod", "Zadejte 2.bod", "Zadejte 3.bod", "Zadejte 4.bod",
                                       "Potvrďte/stornujte šrafu"};
// "Krok" is kept in one byte of 0.05 mm: 0.05 to 12.75; "Poměr" in hundredths up to 1.
constexpr double KrokMin = 0.05, KrokMax = 12.75;
constexpr double PomerMin = 0.01, PomerMax = 1.0;
constexpr platform::TCursor CursorInput = 2, CursorConfirm = 9;
constexpr uint8_t NewWhole = 17; // the drawing's edit mode of a new element written as it stands

// n counts from 1 and must be 1 to 4, as there is no range check. The points go pa, pb, pa1, pb1,
// so n = 3 gives pa1, the start of the foot line.
TLPoint& BodySlot(TSrafaRec& h, int n) {
    TLPoint* points[] = {&h.pa, &h.pb, &h.pa1, &h.pb1};
    return *points[n - 1];
}

} // namespace

// The input

void TVlozSrafTool::Prompt() const {
    if (const uint16_t s = MainPom().aC.Stat; s <= 4)
        MainPom().PisStatus(SrafPrompts[s]);
}

// The state is stored before Prompt runs, because Prompt picks its text from it. State 4 also gets
// its own cursor and cancel mode.
void TVlozSrafTool::SetState(uint16_t s) {
    TMainPom& pom = MainPom();
    pom.aC.Stat = s;
    if (G && G->BRO())
        G->BRO()->KrStat = s == 4 ? KrCancelRestart : KrCancel;
    pom.Set_Cursor(s == 4 ? CursorConfirm : CursorInput);
    Prompt();
}

// Run and the methods under it use G and its Repos() without testing them, so both are tested
// here, at every event.
void TVlozSrafTool::VlozSrafu(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (G && G->Repos())
            Run(e);
    });
}

void TVlozSrafTool::Run(TEventRec& e) {
    const uint16_t s = MainPom().aC.Stat;
    switch (e.ev) {
    case GDM_MOUSEMOVE:
    case GDM_DIGMOVE:
        Prompt();
        // Kept even with no hatch under input: Press takes it for point 4 when no vertex is found.
        FLastMove = e.evP_id;
        if (!EdObjOf(G))
            break;
        // A repicked point moves in the element only. srf0 keeps its old place, from which Repick
        // can restore it.
        if (Opravuje && s < 4) {
            SetPoint(s + 1, e.evP_id, false);
        } else if (s == 1) {
            // With one point set only the auxiliary line follows the pointer. In state 2 nothing
            // follows it, since the foot line has no start yet.
            Li1.MoveEnd(e.evP_id);
        } else if (s == 3) {
            // Point 4 is written to srf0 on every move and code 7 hands over the whole record, so
            // the element already follows the pointer before the last press.
            BodySlot(srf0, 4) = G->Repos()->TrObj->DP_LP(e.evP_id);
            G->SrafParamChange(7, srf0);
            Li2.MoveEnd(e.evP_id);
        }
        break;
    case GDM_MOUSEDOWN:
    case GDM_DIGBUTTON:
        if (LeftPress(e))
            Press(e);
        break;
    case GDM_ACCEPT:
        if (s == 4)
            Store();
        break;
    // Works in any state. The element is cancelled first, as Reset clears only the tool's own
    // state.
    case GDM_FINISH:
        G->Cancel();
        Reset();
        break;
    default:
        break;
    }
}

void TVlozSrafTool::Press(TEventRec& e) {
    const uint16_t s = MainPom().aC.Stat;
    // With all points set, a left press anywhere confirms the hatch, just as GDM_ACCEPT does.
    if (s == 4) {
        Store();
        return;
    }
    TDPoint p;
    // A vertex found by TestNewVert wins. Without one the press is ignored, except for point 4,
    // which need not lie on a vertex.
    if (!G->TestNewVert(&e, G->VertN, G).empty())
        p = G->VertN.XY;
    else if (s == 3 && EdObjOf(G))
        p = FLastMove; // the foot line ends where the pointer last was
    else
        return;
    // State 0 with Opravuje set means point 1 is being picked again, so it must not start a new
    // hatch.
    if (s == 0 && !Opravuje) {
        Start(p);
        return;
    }
    if (!EdObjOf(G))
        return;
    // In state 1 the press fixes point 2, in state 3 point 4. The box index counts from 0 and
    // therefore equals the state.
    SetPoint(s + 1, p, true);
    // A repicked point leads straight back to confirmation, whichever of the four it was.
    if (Opravuje) {
        if (View) {
            View->EnableBoxes(false);
            View->SetBox(s, true);
            View->EnableBoxes(true);
        }
        SetState(4);
        return;
    }
    if (View)
        View->SetBox(s, true);
    // The foot line's auxiliary line begins at point 3; the top edge's began in Start.
    if (s == 2) {
        Li2.Start(p);
    } else if (s == 3) {
        // The whole record goes over once more with point 4 as fixed. From here on the boxes are
        // enabled and unticking one picks its point again.
        G->SrafParamChange(7, srf0);
        Opravuje = true;
        if (View)
            View->EnableBoxes(true);
    }
    SetState(uint16_t(s + 1));
}

// Point n of the element and the matching end of its auxiliary line; a fixed one also in srf0.
void TVlozSrafTool::SetPoint(int n, const TDPoint& p, bool fixed) {
    if (fixed)
        BodySlot(srf0, n) = G->Repos()->TrObj->DP_LP(p);
    G->SrafParamChange(uint16_t(n), p);
    // Points 1 and 2 belong to Li1, 3 and 4 to Li2; the odd one is the start. Point 3 therefore
    // moves the start of Li2.
    TRubberLine& li = n <= 2 ? Li1 : Li2;
    if (n % 2 == 1)
        li.MoveStart(p);
    else
        li.MoveEnd(p);
}

void TVlozSrafTool::Start(const TDPoint& p) {
    TMainPom& pom = MainPom();
    TAbstractRepos& r = *G->Repos();
    TObjSelect o;
    o.Source = G->GdsHandle();
    o.Data.P[0] = p;
    o.Data.P[1] = UndefDPoint;
    o.Data.KK.K_O = 8;
    pom.aC.Obj = o;
    G->New_ElTyp = SrafType;
    G->PosAtr1 = NewWhole;
    // Nothing of the previous hatch may remain, since the whole record is handed over below. If
    // the edit cannot start, the state stays 0 and the next press tries again.
    srf0 = {};
    if (!G->StartEditElem(o) || !r.EdObj)
        return;
    TElemObj& ed = *r.EdObj;
    // The new element takes its header, level and IDF from the active feature, when there is one.
    if (r.ActFeat) {
        ed.dh() = r.ActFeat->Dhdr();
        ed.SetLvlEl(r.ActFeat->ELVL());
        ed.SetIdfEl(r.ActFeat->EIDF());
    }
    if (View) {
        srf0.mez = View->Mez();
        srf0.dil = View->Dil();
    }
    const TLPoint lp = r.TrObj->DP_LP(p);
    // All four points begin at the first one, so the record holds a defined place for each before
    // it is picked.
    srf0.pa = srf0.pb = srf0.pa1 = srf0.pb1 = lp;
    G->SrafParamChange(7, srf0);
    Li1.Start(p);
    if (r.ActFeat)
        r.ActFeat->SetLGeo(1);
    G->SrafParamChange(1, p);
    if (View)
        View->SetBox(0, true);
    SetState(1);
}

void TVlozSrafTool::Repick(int n) {
    if (!Opravuje || !EdObjOf(G))
        return;
    G->SrafParamChange(7, srf0); // a point moved but not fixed goes back
    const TDataTransfObj& tr = *G->Repos()->TrObj;
    // Both lines are rebuilt from the fixed points, converted back to drawing coordinates, because
    // a move may have shifted one of them.
    Li1.Start(tr.LP_DP(srf0.pa));
    Li1.MoveEnd(tr.LP_DP(srf0.pb));
    Li2.Start(tr.LP_DP(srf0.pa1));
    Li2.MoveEnd(tr.LP_DP(srf0.pb1));
    if (View) {
        // Unticking a box while the panel is enabled would call Repick again from its own handler.
        View->EnableBoxes(false);
        for (int k = 0; k < 4; ++k)
            View->SetBox(k, k != n - 1);
        View->EnableBoxes(true);
    }
    // The state is one below the point: for n = 3 it becomes 2, and the next press fixes point 2 +
    // 1.
    SetState(uint16_t(n - 1));
}

void TVlozSrafTool::Store() {
    if (EdObjOf(G))
        G->Post();
    Reset();
}

// Neither writes nor cancels the element; Store and GDM_FINISH do that before calling. The panel
// is disabled before the boxes are unticked, so that no box starts a repick, and stays disabled
// until four points are set.
void TVlozSrafTool::Reset() {
    if (View) {
        View->EnableBoxes(false);
        for (int k = 0; k < 4; ++k)
            View->SetBox(k, false);
    }
    Opravuje = false;
    Li1.Remove();
    Li2.Remove();
    if (TMainPom* pom = MainPomPtr()) {
        pom->aC.Stat = 0;
        if (G && G->BRO())
            G->BRO()->KrStat = {};
        pom->Set_Cursor(CursorInput);
    }
}

// The window

TFVlozSraf::TFVlozSraf() : TFVlozXXX_(0) {
    setObjectName("FVlozSraf");
    setWindowTitle(QString::fromUtf8("Svahové šrafy"));
    Tool.View = this;
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* g = new QGridLayout;
    edKrok = new TNumEdit(this, 6, 2);
    edKrok->setObjectName("edKrok");
    edPomer = new TNumEdit(this, 4, 2);
    edPomer->setObjectName("edPomer");
    edKrok->SetValue(FKrok);
    edPomer->SetValue(FPomer);
    g->addWidget(new QLabel("Krok", this), 0, 0);
    g->addWidget(edKrok, 0, 1);
    g->addWidget(new QLabel(QString::fromUtf8("Poměr"), this), 1, 0);
    g->addWidget(edPomer, 1, 1);
    layout->addLayout(g);
    CombTyp = new QComboBox(this);
    CombTyp->setObjectName("CombTyp");
    CombTyp->setToolTip("Typ centroidu");
    layout->addWidget(CombTyp);
    PanPos = new QWidget(this);
    PanPos->setObjectName("PanPos");
    auto* boxes = new QGridLayout(PanPos);
    const char* captions[] = {"1", "2", "3 ", "4"};
    // The picture of the hatch: the top edge 1-2 above, the foot line 3-4 below.
    const int at[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int k = 0; k < 4; ++k) {
        Box[size_t(k)] = new QCheckBox(captions[k], PanPos);
        boxes->addWidget(Box[size_t(k)], at[k][0], at[k][1]);
        // Only unticking in an enabled panel counts. Box k counts from 0, points from 1.
        connect(Box[size_t(k)], &QCheckBox::toggled, this, [this, k](bool on) {
            if (!on && PanPos->isEnabled())
                Tool.Repick(k + 1);
        });
    }
    PanPos->setEnabled(false);
    layout->addWidget(PanPos);
    connect(edKrok, &QLineEdit::textEdited, this, [this] { KrokChanged(false); });
    connect(edKrok, &QLineEdit::editingFinished, this, [this] { KrokChanged(true); });
    connect(edPomer, &QLineEdit::textEdited, this, [this] { PomerChanged(); });
    connect(edPomer, &QLineEdit::editingFinished, this, [this] {
        if (!edPomer->Value(PomerMin, PomerMax)) {
            platform::Beep();
            edPomer->SetValue(FPomer);
        }
    });
    // activated comes only from the user's choice, not from setCurrentIndex.
    connect(CombTyp, &QComboBox::activated, this,
            [this](int i) { SetActIDF(uint16_t(CombTyp->itemData(i).toUInt())); });
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, SrafStorage, {fpLocation});
    }
}

void TFVlozSraf::SetGDS(TGdsPoly* Value) {
    // Compared before the base class takes the new drawing. With the same drawing and repository a
    // hatch under input goes on, and only the feature is applied again.
    const bool same = Value == FGDS && FObj == (Value ? Value->Repos() : nullptr);
    TFVlozXXX_::SetGDS(Value);
    Tool.G = Value;
    if (same) {
        SetActIDF(FActIDF);
        return;
    }
    if (FObj && FillFeatures(*FObj, *CombTyp, Fea_Sraf))
        SetActIDF(uint16_t(CombTyp->itemData(0).toUInt()));
    else
        CombTyp->clear();
    Tool.Reset();
}

void TFVlozSraf::FillFromSample(const TDleElemValues& v) {
    // A value outside the field's range is passed over and the last accepted one stays. The small
    // tolerance admits an upper limit that arithmetic has pushed slightly over.
    if (v.Mez >= KrokMin && v.Mez <= KrokMax + 1e-9) {
        FKrok = v.Mez;
        edKrok->SetValue(v.Mez);
    }
    if (v.Pomer >= PomerMin && v.Pomer <= PomerMax + 1e-9) {
        FPomer = v.Pomer;
        edPomer->SetValue(v.Pomer);
    }
}

void TFVlozSraf::SetActIDF(uint16_t Value) {
    FActIDF = Value;
    TAbstractRepos* r = FObj;
    if (r && MakeFeatureCurrent(*r, Value)) {
        const TFeatureRec& f = r->ActFeat->ActFea();
        // The feature's defaults, when they fit the fields.
        if (const double krok = f.MskK.w1() * 0.05; krok >= KrokMin && krok <= KrokMax + 1e-9) {
            FKrok = krok;
            edKrok->SetValue(krok);
        }
        if (const double pomer = f.MskK.w2() * 0.01; pomer >= PomerMin && pomer <= PomerMax + 1e-9) {
            FPomer = pomer;
            edPomer->SetValue(pomer);
        }
        if (EdObjOf(FGDS))
            FGDS->SrafParamChange(0, {});
        if (const int i = CombTyp->findData(uint(Value)); i >= 0) {
            const QSignalBlocker block(CombTyp);
            CombTyp->setCurrentIndex(i);
        }
    }
    PisCaption();
}

void TFVlozSraf::PisCaption() {
    if (FObj && FObj->ActFeat)
        LvlCaption(*this, *FObj, FObj->ActFeat->LPenS(), FObj->ActFeat->LPenW());
}

void TFVlozSraf::CmdEvent(TEventRec& e) {
    Tool.G = FGDS;
    Tool.VlozSrafu(e);
}

void TFVlozSraf::SetBox(int n, bool checked) {
    Box[size_t(n)]->setChecked(checked);
}

void TFVlozSraf::EnableBoxes(bool on) {
    PanPos->setEnabled(on);
}

// 0.05 gives 1 and 12.75 gives 255, so the accepted range just fits the byte. Rounding keeps a
// product slightly below a whole number from losing a unit.
uint8_t TFVlozSraf::Mez() const {
    return uint8_t(std::lround(FKrok * 20));
}

uint8_t TFVlozSraf::Dil() const {
    return uint8_t(std::lround(FPomer * 100));
}

// A step outside what the element can keep beeps once typed and leaves the step as it was.
void TFVlozSraf::KrokChanged(bool finished) {
    const std::optional<double> v = edKrok->Value(KrokMin, KrokMax);
    if (!v) {
        if (finished) {
            platform::Beep();
            edKrok->SetValue(FKrok);
        }
        return;
    }
    // The value was already applied while it was being typed.
    if (finished && *v == FKrok)
        return;
    FKrok = *v;
    if (isVisible() && *v > KrokMin && EdObjOf(FGDS))
        FGDS->SrafParamChange(5, int32_t(Mez()));
}

void TFVlozSraf::PomerChanged() {
    // An unfinished or out-of-range number is ignored during typing; the editingFinished handler
    // puts FPomer back.
    const std::optional<double> v = edPomer->Value(PomerMin, PomerMax);
    if (!v)
        return;
    FPomer = *v;
    if (isVisible() && EdObjOf(FGDS))
        FGDS->SrafParamChange(6, int32_t(Dil()));
}

void TFVlozSraf::HandleMessage(platform::TMessage& m) {
    TFVlozXXX_::HandleMessage(m);
    // Both tests are needed: state 0 also occurs while point 1 is being picked again.
    if (m.Msg == GDM_SRAFSTART && FGDS && FGDS->Repos() && MainPom().aC.Stat == 0 && !Tool.Opravuje) {
        Tool.G = FGDS;
        RunToolEvent([&] { Tool.Start(FGDS->VertN.XY); });
    }
}

void TFVlozSraf::FormShow() {
    NastavGlobFlags(50);
    MainPom().Set_Cursor(CursorInput);
    Tool.G = FGDS;
    Tool.Reset();
}

// Removes just the auxiliary lines; the state and the element under edit are left alone.
void TFVlozSraf::FormHide() {
    Tool.Li1.Remove();
    Tool.Li2.Remove();
}

void TFVlozSraf::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, SrafStorage);
        f.UpdateFile();
    }
    EndToolCommand(SrafCmd);
}

} // namespace tarvo
