/*
 * Squares the outline of a clicked area and, when accepted, writes the moved vertices into the
 * coordinate list. A click makes Run take the area, Nalezeno copies its vertices to vD, and a
 * posted message starts Compute, which previews the result. Apply writes the new positions and
 * ends in Reset. MainPom().aC.Stat carries the state: 0 waits for a click, 1 holds an area. The
 * arrays vD, ar and ar0 run in step, one entry per vertex, so an index means the same vertex in
 * each.
 */
#include "tools/QydOrtogon.h"

#include "display/ChybyKrok.h"
#include "cadastre/area/PomPloska.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h" // GDM_VIEWCMD
#include "foundation/DClasses.h"    // TEBits
#include "platform/Format.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/UActLst.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Records.h"
#include "tools/LyxPlo1.h"       // ObrazOnly
#include "tools/ToolWidgets.h"   // TClickFilter, VyberTypPloch
#include "tools/BodySeznamu.h"
#include "tools/VlozLine_Tool.h" // RunToolEvent, StillOpen
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"

#include <QCoreApplication>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cmath>

namespace tarvo {

using platform::Format;
using platform::MessageBus;

namespace {

constexpr uint16_t CmdOrtog = 271;
constexpr double MinPosun = 0.005;        // smaller moves are not written
constexpr uint32_t UlozOrtog = 0x8021;    // the list's change flags of a squared point
constexpr const char* PoznOrtog = "_\001P"; // the change note of a squared point
// One of these state bits is enough to keep a point where it is.
constexpr uint16_t NelzePosunout = bsPole | bsBudoucnost | bsVfk;

} // namespace

TFQydOrtogon::TFQydOrtogon() : TFVlozXXX_(0) {
    setObjectName("FQydOrtogon");
    setWindowTitle("Ortogonalizace");
    auto* grid = new QGridLayout(this);
    BtnTypPloch = new QPushButton("Typ ploch", this);
    auto* labMez = new QLabel("Mez=", this);
    edMez = new QLineEdit("0.30", this);
    edMez->setMaxLength(6);
    auto* v = new QDoubleValidator(0, 999.99, 2, edMez);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    edMez->setValidator(v);
    labMez->setBuddy(edMez);
    auto* head = new QLabel(" N     dX     dY", this);
    head->setFont(QFont("Monospace"));
    Lst = new QListWidget(this);
    Lst->setFont(QFont("Monospace"));
    LabVysl = new QLabel(this);
    OkBtn = new QPushButton("OK", this);
    BtnCancel = new QPushButton("Cancel", this);
    BtnCancel->setToolTip("Zpět poslední změnu");
    grid->addWidget(BtnTypPloch, 0, 0, 1, 2);
    grid->addWidget(labMez, 1, 0);
    grid->addWidget(edMez, 1, 1);
    grid->addWidget(head, 2, 0, 1, 2);
    grid->addWidget(Lst, 3, 0, 1, 2);
    grid->addWidget(LabVysl, 4, 0, 1, 2);
    grid->addWidget(OkBtn, 5, 0);
    grid->addWidget(BtnCancel, 5, 1);
    OkBtn->setEnabled(false);

    connect(BtnTypPloch, &QPushButton::clicked, this, [this] { TypPlochClick(); });
    // A new limit recomputes only while an area is held; before that there are no vertices to
    // square.
    connect(edMez, &QLineEdit::editingFinished, this, [this] {
        if (MainPom().aC.Stat == 1)
            Compute();
    });
    connect(OkBtn, &QPushButton::clicked, this, [this] { Apply(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { Reset(); });
    new TClickFilter(*LabVysl, [this] {
        // The vertex that moved most can be looked up only when it has a row; with an empty list
        // imo is 0 and the test fails.
        if (imo < Lst->count())
            Lst->setCurrentRow(imo);
    });
    connect(Lst, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the list reports row -1, which must not reach the arrays.
        if (row < 0 || size_t(row) >= ar.size() || !FGDS)
            return;
        Osel.Data.P[0] = ar[size_t(row)].XY;
        Osel.Data.P[1] = UndefDPoint;
        TChybyKrok::UkazNaMape(Osel);
    });
}

TFQydOrtogon::~TFQydOrtogon() {
    // Child widgets die after this body, and a signal from them would call into a window already
    // half destroyed.
    for (QObject* c : findChildren<QObject*>())
        c->blockSignals(true);
    if (!QCoreApplication::closingDown())
        DropTemps();
    Odemkni();
}

double TFQydOrtogon::Mez() const {
    bool ok = false;
    const double m = edMez->text().replace(',', '.').toDouble(&ok);
    // A comma is accepted as well, so "0,25" reads as 0.25. Empty or unreadable text gives 0.3,
    // and numbers are held within 0 to 999.99.
    return ok ? std::clamp(m, 0.0, 999.99) : 0.3;
}

void TFQydOrtogon::SetRepos(TAbstractRepos* store) {
    TFVlozXXX_::SetGDS(store ? dynamic_cast<TGdsPoly*>(store->FGds) : nullptr);
    Osel = {};
    if (TGDBroker* b = FGDS ? FGDS->BRO() : nullptr) {
        b->KrStat = {};
        // The cursor is remembered here so that Odemkni can put it back when the window goes.
        OldCur = b->GDBCursor;
    }
    Reset();
}

void TFQydOrtogon::OrtogObj(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (FGDS && FObj)
            Run(e);
    });
}

void TFQydOrtogon::Run(TEventRec& e) {
    switch (e.ev) {
    case GDM_MOUSEDOWN:
        // Only a plain left click counts, and only in state 0, so a second area cannot be taken
        // before Reset.
        if (LeftPress(e) && !e.evShift.Contains(platform::ssCtrl) && !e.evShift.Contains(platform::ssShift) &&
            !e.evShift.Contains(platform::ssAlt) && MainPom().aC.Stat == 0) {
            TDPoint p = e.evP;
            if (FGDS->PlochaToEdObj(p, false, pl0) && FObj->EdObj) {
                Nalezeno();
                MainPom().aC.Stat = 1;
                // Posted, not sent, so the computation starts after the handling of this click has
                // finished.
                MessageBus().Post(Receiver(), GDM_ORTCOMPUTE);
            } else {
                MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
            }
        }
        break;
    case GDM_FINISH:
        Reset();
        break;
    case GDM_ACCEPT:
        Apply();
        break;
    default:
        break;
    }
}

// The area under edit becomes the temporary copy whose vertices are squared; the edit is cancelled.
void TFQydOrtogon::Nalezeno() {
    DropTemps();
    TElemObj& ed = *FObj->EdObj;
    pl0 = ed.ComputeArea();
    ed.DeFBod0(DefBPl);
    auto copy = ed.CopyToNew();
    copy->ElStat |= esNoPost;
    copy->dh().PenC = WorkGdsCtx().BarvaPlochy;
    copy->dh().PenW = 1;
    // Everything needed from the edited element is read before FGDS->Cancel() ends the edit.
    // Besides positions, vD keeps the point numbers by which Apply finds the points.
    vD.clear();
    for (int32_t i = 0; i < ed.nVertex(); ++i) {
        TLyxDVert_2N d;
        ed.GetDVertN(d, i);
        vD.push_back(d);
    }
    copy->ComputeLimits();
    // From here the drawing's temporaries hold the copy; it is removed through DelPomObj, not
    // deleted.
    DelenyObj = copy.release();
    FGDS->AddPomObj(DelenyObj);
    FGDS->Cancel();
    MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
}

void TFQydOrtogon::Compute() {
    Lst->clear();
    LabVysl->clear();
    OkBtn->setEnabled(false);
    TChybyKrok::NicNaMape();
    if (NewObj)
        NewObj = FGDS->DelPomObj(NewObj);
    if (!DelenyObj)
        return;
    Osel.Source = FGDS->GdsHandle();
    FnVert = int32_t(vD.size());
    // Each run starts again from the vertices in vD, so changing the limit from 0.30 to 0.10
    // squares the original outline and not the previous result.
    ar.assign(vD.size(), {});
    for (size_t i = 0; i < vD.size(); ++i)
        ar[i] = {vD[i].XYD, 0};
    // Kept from before the squaring, which changes ar in place; the listed shifts and the 5 mm
    // test are differences between the two.
    ar0 = ar;
    imo = 0;
    // A result of 0 means there is nothing to offer: no preview appears and OK stays disabled.
    if (ort.Ortogonalizuj(FnVert, ar, Mez()) != 0) {
        auto el = std::make_unique<TElemObj>(FObj, ToTypElem(FObj->TypVykr(), ObrazOnly(*FObj) ? 121 : 115));
        double maxD = -1;
        // A closed outline repeats its first vertex, which the list does not show again.
        const bool closed = ar.size() > 2 && DPointsNear(ar.front().XY, ar.back().XY, 1e-4);
        // A closed outline with four corners has five entries and shows four rows, numbered 0 to
        // 3.
        const size_t shown = closed ? ar.size() - 1 : ar.size();
        for (size_t i = 0; i < ar.size(); ++i) {
            TLyxDVert_2N v;
            v.XYD = ar[i].XY;
            v.XYDpol = UndefDPoint;
            v.Atr.geo = i == 0 ? 0 : 1;
            el->AddVertN(v);
            const double dx = ar[i].XY.X - ar0[i].XY.X, dy = ar[i].XY.Y - ar0[i].XY.Y;
            if (i < shown)
                Lst->addItem(QString::fromStdString(Format("%3d %6.2f %6.2f", {int(i), dx, dy})));
            // Starting from -1, vertex 0 is taken even when nothing moved. Equal shifts keep the
            // earlier vertex, so a closing vertex that moved just as far as the first does not
            // replace it.
            if (const double d = std::hypot(dx, dy); d > maxD) {
                maxD = d;
                imo = int32_t(i);
            }
        }
        el->dh().PenW = 1;
        el->dh().PenC = 15;
        el->ElStat |= esNoPost;
        el->ComputeLimits();
        plN = el->ComputeArea();
        NewObj = el.release();
        FGDS->AddPomObj(NewObj);
        LabVysl->setText(
            QString::fromStdString(Format("max.och.=%0.2f n=%d  dP=%0.1f m2", {maxD, imo, plN - pl0})));
        if (TGDBroker* b = FGDS->BRO())
            b->KrStat = KrCancelRestart;
        OkBtn->setEnabled(true);
    }
    MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
}

// Each listed vertex that moves by more than 5 mm and may move takes its new position in the list.
void TFQydOrtogon::Apply() {
    TXyzObj0* sez = FObj ? FObj->XSezObj.get() : nullptr;
    // The enabled OK button is the sign that a result exists. GDM_ACCEPT also leads here without
    // the button, and with no result it only resets.
    if (sez && OkBtn->isEnabled())
        for (size_t i = 0; i < vD.size() && i < ar.size(); ++i) {
            TDSezRec_2 b;
            // The order matters: CtiBod fills b, and the two tests after it read b. A vertex moved
            // by 3 mm is skipped before any lookup.
            if (DPointsNear(ar[i].XY, ar0[i].XY, MinPosun) || !CtiBod(*sez, vD[i].cbN, b) || JePevnyBod(b) ||
                (b.BStatS & NelzePosunout))
                continue;
            b.XY = ar[i].XY;
            sez->PutBod1(b, UlozOrtog, PoznOrtog);
        }
    Reset();
}

void TFQydOrtogon::DropTemps() {
    // The temporaries belong to the drawing, so once it is closed these pointers must not be used.
    if (!StillOpen(FGDS))
        return;
    for (TElemObj** e : {&DelenyObj, &NewObj})
        if (*e)
            *e = FGDS->DelPomObj(*e);
}

void TFQydOrtogon::Reset() {
    Lst->clear();
    LabVysl->clear();
    OkBtn->setEnabled(false);
    // The window's own controls are cleared in any case; what follows needs an open drawing.
    if (!StillOpen(FGDS))
        return;
    TChybyKrok::NicNaMape();
    DropTemps();
    FGDS->Cancel();
    MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
    // State 0 lets the next click take another area.
    MainPom().aC.Stat = 0;
    Osel.Source = 0;
    MainPom().Set_Cursor(4);
    MessageBus().Post(MessageBus().MainWindow(), GDM_VIEWCMD, 0, int64_t{-1});
}

void TFQydOrtogon::TypPlochClick() {
    // A choice that is not confirmed leaves the held area and its preview alone.
    if (FGDS && FObj && VyberTypPloch(*FGDS, *BtnTypPloch, TypPloch))
        Reset();
}

void TFQydOrtogon::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_ORTCOMPUTE) {
        Compute();
        return;
    }
    TFVlozXXX_::HandleMessage(m);
}

// Shown, the window takes every command but 3 and 24 until it goes.
void TFQydOrtogon::FormShow() {
    // FLocked guards the saved set: a second show would otherwise store the already restricted
    // commands as the ones to restore.
    if (TFCmdLst* t = CmdLstPtr(); t && !FLocked) {
        OldFn = t->GetEnabledFn();
        t->DisabledAllFn();
        t->SetFnEnabled({3, 24});
        FLocked = true;
    }
    TypPlochClick();
}

void TFQydOrtogon::FormHide() {
    if (QCoreApplication::closingDown())
        return;
    DropTemps();
    if (FGDS && FGDS->PomPloska)
        FGDS->PomPloska->StopPlosky();
    Odemkni();
}

// The commands enabled before, the cursor of before, and the end of command 271.
void TFQydOrtogon::Odemkni() {
    if (!FLocked)
        return;
    // Cleared first, so the release happens once even though both hiding and the destructor call
    // it. The command set is handed back before OldFn is dropped, and the end of the command is
    // announced last, when the other commands are enabled again.
    FLocked = false;
    if (TFCmdLst* t = CmdLstPtr())
        t->SetEnabledFn(OldFn.get());
    OldFn.reset();
    if (TMainPom* pom = MainPomPtr())
        pom->Set_Cursor(OldCur);
    MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 0, int64_t{CmdOrtog});
}

} // namespace tarvo
