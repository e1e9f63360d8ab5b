/*
 * Inserts a circle as a line element, from three points or from a centre and radius. The window
 * copies its controls into Kruh.V with SyncKruh before each event, and the event then goes through
 * ToolEvent to Run. The main window's aC.Stat holds the state: 0 waits for the first point, 1 has
 * a circle under edit. Start leads from 0 to 1, and Reset leads back after the element was posted
 * or cancelled. JeKrSr fixes the kind of circle at Start, and the geometry box is disabled until
 * Reset.
 */
#include "tools/VlozKruh.h"

#include "appearance/pickers/Jxbutt.h" // TColButton
#include "display/DGBroker.h"
#include "foundation/DAGeom.h" // DistDP
#include "foundation/SIGLIB_Transf.h"
#include "platform/Sound.h"
#include "pointlists/qt/SkcEditQt.h" // TCisBodEdit
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "tools/LyxFeat.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_ParamValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace tarvo {

namespace {

// The geometry numbers match the window's geometry box: item index + 3.
constexpr uint8_t GeoArc3 = 3, GeoCircle = 4;
} // namespace

int32_t TVlozKruhTool::Vertices() const {
    const TAbstractRepos* r = G ? G->Repos() : nullptr;
    return r && r->EdObj ? r->EdObj->nVertex() : 0;
}

void TVlozKruhTool::VlozKruh(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (G && G->Repos())
            Run(e);
    });
}

void TVlozKruhTool::Run(TEventRec& e) {
    TMainPom& pom = MainPom();
    switch (e.ev) {
    case GDM_MOUSEMOVE:
    case GDM_DIGMOVE:
        if (pom.aC.Stat != 1)
            break;
        // With an unlocked radius the pointer's distance from the centre becomes the radius:
        // centre (100, 100) and pointer (103, 104) give 5. A locked radius ignores the move; a
        // three-point circle drags its last vertex instead.
        if (JeKrSr && !V.Zamcen) {
            V.Polomer = DistDP(Stred, e.evP_id);
            if (Polomer)
                Polomer(V.Polomer);
            ApplyPolomer();
        } else if (!JeKrSr) {
            G->LineParamChange(lc::MoveEnd, e.evP_id);
        }
        break;
    case GDM_MOUSEDOWN:
    case GDM_DIGBUTTON:
        if (LeftPress(e))
            Press(e);
        break;
    case GDM_KEYDOWN:
        // The key's character gives the style number: '3' gives 3.
        if (IsLineStyleKey(e.Key) && SetActLs)
            SetActLs(e.Key - '0');
        break;
    case GDM_UNDOVERT:
        TakeBack();
        break;
    case GDM_CLOSEPOLY:
        G->LineParamChange(lc::Close, {});
        Store(e.evP);
        break;
    // Drops the circle: Cancel without Post, unlike the close and accept events, which store it.
    case GDM_FINISH:
        G->Cancel();
        Reset(e.evP);
        break;
    case GDM_FEATCHANGE:
        FeatChanged(e);
        break;
    case GDM_ACCEPT:
        Store(e.evP);
        break;
    default:
        break;
    }
}

// The first accepted press starts a circle. For a centre circle the second press stores it; with a
// locked radius that press only confirms, wherever it falls. A three-point circle is stored once
// Append answers 2, and a point AcceptPoint refuses is not appended.
void TVlozKruhTool::Press(TEventRec& e) {
    TMainPom& pom = MainPom();
    if (pom.aC.Stat == 0) {
        if (AcceptPoint(*G, e, V.NeTestLineHranice))
            Start();
    } else if (pom.aC.Stat == 1 && JeKrSr) {
        if (!V.Zamcen) {
            V.Polomer = DistDP(Stred, e.evP_id);
            if (Polomer)
                Polomer(V.Polomer);
            ApplyPolomer();
        }
        Store(e.evP);
    } else if (pom.aC.Stat == 1) {
        if (AcceptPoint(*G, e, V.NeTestLineHranice) && G->LineParamChange(lc::Append, G->VertN) == 2)
            Store(e.evP);
    }
}

// Turns metres into the store's units. It does nothing for a three-point circle or when nothing is
// under edit, so the radius field may call it at any time.
void TVlozKruhTool::ApplyPolomer() {
    TAbstractRepos* r = G ? G->Repos() : nullptr;
    if (r && r->EdObj && JeKrSr)
        G->LineParamChange(lc::Radius, r->TrObj->ToLong(V.Polomer));
}

// A circle at the point of the drawing's vertex record: a line element whose first vertex is the centre
// (geometry 4, the radius beside it) or the first of three points.
void TVlozKruhTool::Start() {
    TMainPom& pom = MainPom();
    TAbstractRepos& r = *G->Repos();
    const TSelObjVert_2& bod = G->VertN;
    TObjSelect none;
    none.Source = G->GdsHandle();
    none.Data.P[0] = bod.XY;
    none.Data.P[1] = UndefDPoint;
    // The selection holds just the point and no element, so the edit begins with a new one.
    pom.aC.Obj = none;
    if (G->BRO())
        G->BRO()->SetSnapEdi(false);
    G->New_ElTyp = r.LineElTyp();
    // On failure aC.Stat stays 0 and the geometry box stays enabled, so the next press can try
    // again.
    if (!G->StartEditElem(none) || !r.EdObj)
        return;
    TElemObj& ed = *r.EdObj;
    ed.SetBezCisel(!V.JeCislo);
    if (r.ActFeat) {
        const TFeatureRec fea = r.ActFeat->ActFea();
        ed.eh().IDF = fea.IDF;
        ed.dh() = fea.dh;
        ed.ElFeat = fea;
    }
    if (r.XSezObj)
        r.NewNahCb();
    G->PosAtr1 = 6;
    Stred = bod.XY;
    JeKrSr = V.Stred;
    TLyxVert_2& v = G->wVert;
    r.SelOVeToVert(bod, v, *r.TrObj);
    // The point keeps its number only when it comes from the source that RepXY_2() names;
    // otherwise the vertex gets a default-constructed one.
    v.cbN = r.XSezObj && bod.xxxxx == r.RepXY_2() ? bod.exN.cbN.c12() : TCisloBoduKM().c12();
    if (r.ActFeat) {
        v.PL.Atr = r.ActFeat->LAtr();
        r.ActFeat->SetLGeo(JeKrSr ? GeoCircle : GeoArc3);
    }
    // The low four bits hold the geometry and the high four are kept: 0x21 becomes 0x24 for a
    // centre circle and 0x20 for a three-point one. It must follow the copy of LAtr above, which
    // would overwrite it.
    v.PL.Atr.geo = uint8_t((v.PL.Atr.geo & 0xF0) | (JeKrSr ? GeoCircle : 0));
    ed.AddVertN(v);
    // A centre circle has one vertex and needs only its radius. A three-point one gets the first
    // point a second time, as the end vertex that follows the pointer.
    if (JeKrSr) {
        G->DrawEdElem(&ed, 2);
        ApplyPolomer();
    } else {
        G->LineParamChange(lc::Append, bod);
    }
    pom.aC.Stat = 1;
    if (GeomEnabled)
        GeomEnabled(false);
    G->NewPolyStat(1, bod.XY);
}

void TVlozKruhTool::Store(const TDPoint& at) {
    TAbstractRepos& r = *G->Repos();
    if (r.EdObj) {
        // Both flags have to be on the element before Post stores it.
        r.EdObj->SetBezCisel(!V.JeCislo);
        if (r.ActFeat)
            r.EdObj->SetJenNacrt(r.ActFeat->JenNacrt());
        G->Post();
    }
    Reset(at);
}

// Ends the input but does not touch the element; callers post or cancel it first.
void TVlozKruhTool::Reset(const TDPoint& at) {
    if (GeomEnabled)
        GeomEnabled(true);
    if (G->BRO())
        G->BRO()->SetSnapEdi(false);
    MainPom().aC.Stat = 0;
    JeKrSr = false;
    G->NewPolyStat(3, at);
}

void TVlozKruhTool::TakeBack() {
    if (MainPom().aC.Stat != 1)
        return;
    // Fewer than three vertices means only the first point is fixed, so the whole circle goes; a
    // centre circle always ends this way. With three, index 2 is deleted and the vertex at index 1
    // is reported as the last.
    if (Vertices() < 3) {
        G->Cancel();
        Reset({});
        return;
    }
    G->LineParamChange(lc::Delete, Vertices() - 1);
    if (const TElemObj* ed = G->Repos()->EdObj.get())
        G->NewPolyStat(4, ed->GetXY(ed->nVertex() - 1));
}

// If TakeFeature says so, the circle under edit is stored first, and a new one starts at G->VertN.
void TVlozKruhTool::FeatChanged(const TEventRec& e) {
    if (TakeFeature(*G)) {
        Store(e.evP);
        Start();
    }
}

// The typed counterpart of Press. The point is already confirmed in G->VertN, so AcceptPoint is
// not asked. Nothing may leave a noexcept method, so an error ends in a beep.
void TVlozKruhTool::PridejBod() noexcept {
    try {
        if (!G || !G->Repos())
            return;
        TMainPom& pom = MainPom();
        if (pom.aC.Stat == 0) {
            Start();
        } else if (pom.aC.Stat == 1) {
            if (G->LineParamChange(lc::Append, G->VertN) == 2) {
                G->Post();
                Reset(G->VertN.XY);
            } else {
                G->NewPolyStat(2, G->VertN.XY);
            }
        }
    } catch (...) {
        platform::Beep();
    }
}

TFVlozKruh::TFVlozKruh() : TFVlozLine(781, 131) {
    setObjectName("FVlozKruh");
    AddPointMsg = GDM_KRUHADDPOINT;
    HasDigitPanel = false;
    {
        // Clearing and refilling the box would otherwise signal index changes to the line window's
        // handler in the middle of the exchange.
        const QSignalBlocker block(CbxGeom);
        CbxGeom->clear();
        CbxGeom->addItems({"3 - kruh 3 body", "4 - kruh střed+poloměr"});
        CbxGeom->setCurrentIndex(0);
    }
    LabRadius = new QLabel("&Poloměr", PanelHorni);
    edRadius = new QLineEdit("5.00", PanelHorni);
    edRadius->setMaxLength(10);
    LabRadius->setBuddy(edRadius);
    CbxRadius = new QCheckBox("uzamčen", PanelHorni);
    CbxRadius->setToolTip("Uzamčení poloměru");
    CbxRadius->setChecked(true);
    // The radius row under the geometry, the type and weight beside them.
    TopGrid->addWidget(LabRadius, 2, 0);
    TopGrid->addWidget(edRadius, 2, 1);
    TopGrid->addWidget(CbxRadius, 2, 2);
    oeLvl->setToolTip("Vrstva kruhu");
    ColBtn->setToolTip("Barva kruhu");

    Kruh.SetActLs = Tool.SetActLs;
    Kruh.GeomEnabled = [this](bool on) {
        CbxGeom->setEnabled(on);
        LabGeom->setEnabled(on);
    };
    // setText does not emit editingFinished, so a radius coming from the pointer does not run back
    // through SyncKruh.
    Kruh.Polomer = [this](double r) { edRadius->setText(QString::number(r, 'f', FObj ? FObj->DesMist : 2)); };
    connect(CbxGeom, &QComboBox::currentIndexChanged, this, [this] { ApplyGeom(); });
    connect(CbxRadius, &QCheckBox::toggled, this, [this] { SyncKruh(); });
    connect(edRadius, &QLineEdit::editingFinished, this, [this] {
        SyncKruh();
        Kruh.ApplyPolomer();
    });
    // A decimal comma turns into a point while typing. setText does not emit textEdited, so this
    // does not call itself.
    connect(edRadius, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(','))
            edRadius->setText(QString(t).replace(',', '.'));
    });
    ApplyGeom();
}

void TFVlozKruh::SyncKruh() {
    Kruh.G = FGDS;
    Kruh.V.JeCislo = CbxJeCislo->isChecked();
    Kruh.V.NeTestLineHranice = NeTestLineHranice;
    Kruh.V.Stred = CbxGeom->currentIndex() == 1;
    Kruh.V.Zamcen = CbxRadius->isChecked();
    bool ok = false;
    const double r = edRadius->text().trimmed().replace(',', '.').toDouble(&ok);
    // Text that is no positive number leaves the last good radius in force: after 5, both "abc"
    // and "0" keep 5.
    if (ok && r > 0)
        Kruh.V.Polomer = r;
}

void TFVlozKruh::CmdEvent(TEventRec& e) {
    SyncKruh();
    TFVlozLine::CmdEvent(e);
}

// The active geometry is the item + 3; the radius only for a circle by its centre.
void TFVlozKruh::ApplyGeom() {
    const bool stred = CbxGeom->currentIndex() == 1;
    LabRadius->setEnabled(stred);
    edRadius->setEnabled(stred);
    CbxRadius->setEnabled(stred);
    if (FObj && FObj->ActFeat)
        FObj->ActFeat->SetLGeo(uint8_t(CbxGeom->currentIndex() + 3));
    SyncKruh();
    PisCaption();
}

void TFVlozKruh::FormShow() {
    TFVlozLine::FormShow();
    if (FObj) {
        bool ok = false;
        const double r = edRadius->text().trimmed().replace(',', '.').toDouble(&ok);
        // Shows the radius with the drawing's decimals, so "5" becomes "5.00" at two; unreadable
        // text becomes 5.
        edRadius->setText(QString::number(ok ? r : 5.0, 'f', FObj->JeFeat ? FObj->DesMist : 2));
    }
    ApplyGeom();
}

} // namespace tarvo
