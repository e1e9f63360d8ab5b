/*
 * Lets the user step through the elements of one work drawing by number. The navigation buttons,
 * the number box and the second list end in ShowIe, which describes the element, sets the deleted
 * box, moves the map and draws the highlight. A second list is collected into Sf, opened by
 * SfReady and browsed through ShowIe1, which hands the element number on to ShowIe. The walks
 * share the repository's cursor wSt, so code that needs an element after a walk or a question
 * finds it again by its number. SetGDS binds a drawing and Forget unbinds it; anything that pumps
 * messages is followed by a Bound test.
 */
#include "appearance/qt/LstLyxEl.h"

#include "appearance/qt/MapKeys.h" // ForwardMapKey, ForwardMapWheel

#include "display/ChybyKrok.h" // UkazNaMape
#include "display/DGBroker.h" // TPassHold
#include "display/DGBroker_View.h"
#include "display/DgElem.h"     // GDM_FENCESET, GDM_FENCECHANGED
#include "display/SezElem.h"    // SezElemRadius
#include "display/DisplayMsg.h" // GDM_SHOWELEMLIST
#include "foundation/qt/QtForms.h"
#include "foundation/qt/QtHelp.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr const char* LstStorage = "LstLyxEl";
constexpr uint16_t CmdLstLyxEl = 97;
constexpr uint16_t EFlagNever = 0x8000; // elements neither counted, restored, deleted nor listed

// The types whose stored length, level and length rule are checked; the others are faulty anyway.
bool CheckedType(uint8_t t) {
    // The ranges leave gaps: 118 and 124 fall between them, so an element of type 118 is reported
    // as faulty without its length being looked at.
    return t == 3 || t == 6 || t == 17 || t == 33 || t == 108 || t == 109 || (t >= 111 && t <= 117) ||
           (t >= 119 && t <= 123) || (t >= 125 && t <= 127);
}

// The length that the record should have from its contents. With 60 of data and 20 of attributes
// it gives 60 + 20 + 40 = 120. It may throw on a damaged record, so both callers wrap it in a try.
int32_t ComputedLen(const TElemObj& el) {
    return el.ComputeDataLen1() + el.FAtrLen() + 40;
}

bool Faulty(const TElemObj& el) {
    if (!CheckedType(TypeCode(el.eh().Typ)))
        return true;
    try {
        // Only a stored length above the computed one is a fault here: against 120 computed, 121
        // is faulty and 110 passes. ShowIe is stricter and reports a difference either way.
        return el.ElLen_ > ComputedLen(el) || el.eh().Lvl == 0;
    } catch (const std::exception&) {
        // A record whose length cannot even be computed counts as faulty instead of ending the
        // search.
        return true;
    }
}

QToolButton* Tlacitko(QWidget* parent, const char* text) {
    auto* b = new QToolButton(parent);
    b->setText(QString::fromUtf8(text));
    return b;
}

} // namespace

// Builds the controls first and connects them afterwards, so the initial ranges and values start
// no slot. The message handler is registered last because it works with these controls.
TFLstLyxEl::TFLstLyxEl() {
    setObjectName("FLstLyxEl");
    setWindowFlags(Qt::Tool);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    auto* menu = new QMenuBar(this);
    QMenu* funkce = menu->addMenu("Funkce");
    ActVne = funkce->addAction(QString::fromUtf8("Elementy vně okna"));
    ActChybne = funkce->addAction(QString::fromUtf8("Chybné elementy"));
    ActObnov = funkce->addAction(QString::fromUtf8("Obnov zrušené elementy"));
    box->setMenuBar(menu);
    auto* top = new QHBoxLayout;
    BtnFirst = Tlacitko(this, "|<");
    BtnPrior = Tlacitko(this, "<");
    BtnNext = Tlacitko(this, ">");
    BtnLast = Tlacitko(this, ">|");
    EdIe = new QSpinBox(this);
    EdIe->setObjectName("EdIe");
    EdIe->setRange(1, 1);
    EdIe->setKeyboardTracking(false); // moves on Enter or the spin buttons, not while typing
    LabPocet = new QLabel("/ 0", this);
    CbxZrus = new QCheckBox(QString::fromUtf8("Zrušený"), this);
    EdRadius = new QSpinBox(this);
    EdRadius->setObjectName("EdRadius");
    // Zero turns off the moving of the map in ShowIe.
    EdRadius->setRange(0, 10000);
    EdRadius->setPrefix("R=");
    EdRadius->setToolTip(QString::fromUtf8("Radius zobrazení,0=nenajížděj"));
    for (QWidget* w : std::initializer_list<QWidget*>{BtnFirst, BtnPrior, BtnNext, BtnLast, EdIe, LabPocet,
                                                      CbxZrus, EdRadius})
        top->addWidget(w);
    box->addLayout(top);
    Memo = new QListWidget(this);
    Memo->setObjectName("Memo");
    box->addWidget(Memo, 1);
    PanSf = new QWidget(this);
    auto* bar = new QHBoxLayout(PanSf);
    bar->setContentsMargins(0, 0, 0, 0);
    LabSf = new QLabel(PanSf);
    auto* sfFirst = Tlacitko(PanSf, "|<");
    auto* sfPrior = Tlacitko(PanSf, "<");
    auto* sfNext = Tlacitko(PanSf, ">");
    auto* sfLast = Tlacitko(PanSf, ">|");
    EdIe1 = new QSpinBox(PanSf);
    EdIe1->setRange(1, 1);
    EdIe1->setKeyboardTracking(false);
    LabSfPocet = new QLabel("/ 0", PanSf);
    auto* zrusFiltr = Tlacitko(PanSf, "Zruš filtr");
    for (QWidget* w : std::initializer_list<QWidget*>{LabSf, sfFirst, sfPrior, sfNext, sfLast, EdIe1,
                                                      LabSfPocet, zrusFiltr})
        bar->addWidget(w);
    PanSf->setVisible(false);
    box->addWidget(PanSf);
    resize(360, 300);

    connect(BtnFirst, &QToolButton::clicked, this, [this] { ShowIe(1); });
    connect(BtnPrior, &QToolButton::clicked, this, [this] { ShowIe(std::max(1, Ie - 1)); });
    connect(BtnNext, &QToolButton::clicked, this, [this] { ShowIe(std::min(Count(), Ie + 1)); });
    connect(BtnLast, &QToolButton::clicked, this, [this] { ShowIe(Count()); });
    // A value equal to Ie is already on show, so it does not go through ShowIe again.
    connect(EdIe, &QSpinBox::valueChanged, this, [this](int v) {
        if (v != Ie)
            ShowIe(v);
    });
    // ShowIe also sets this box, with NastZrus raised; without the test each step to a deleted
    // element would ask the user a question.
    connect(CbxZrus, &QCheckBox::toggled, this, [this](bool on) {
        if (!NastZrus)
            ZrusenyClicked(on);
    });
    connect(ActVne, &QAction::triggered, this, [this] { ElementyVneOkna(); });
    connect(ActChybne, &QAction::triggered, this, [this] { ChybneElementy(); });
    connect(ActObnov, &QAction::triggered, this, [this] { ObnovZrusene(); });
    connect(sfFirst, &QToolButton::clicked, this, [this] { ShowIe1(1); });
    connect(sfPrior, &QToolButton::clicked, this, [this] { ShowIe1(std::max(1, Ie1 - 1)); });
    // With an empty list this gives min(0, Ie1 + 1) = 0, which ShowIe1 refuses.
    connect(sfNext, &QToolButton::clicked, this, [this] { ShowIe1(std::min(int32_t(Sf.size()), Ie1 + 1)); });
    connect(sfLast, &QToolButton::clicked, this, [this] { ShowIe1(int32_t(Sf.size())); });
    connect(EdIe1, &QSpinBox::valueChanged, this, [this](int v) {
        if (v != Ie1)
            ShowIe1(v);
    });
    connect(zrusFiltr, &QToolButton::clicked, this, [this] { ZrusFiltr(); });
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    ReadWindowPlacement(*this, LstStorage, {});
    PisCaption();
}

// The registered handler captures this, so it has to leave the bus before the object goes.
TFLstLyxEl::~TFLstLyxEl() {
    MessageBus().Unregister(FReceiver);
}

int32_t TFLstLyxEl::Count() const {
    return FObj ? FObj->Count() : 0;
}

void TFLstLyxEl::Show() {
    show();
    raise();
}

void TFLstLyxEl::Hide() {
    hide();
}

// Takes the highlight off the map whenever the window is hidden, which needs FGDS still set.
void TFLstLyxEl::hideEvent(QHideEvent* e) {
    Unhighlight();
    WriteWindowPlacement(*this, LstStorage);
    QWidget::hideEvent(e);
}

// The event is refused so that Qt does not close the widget itself; Close hides it and also ends
// the command.
void TFLstLyxEl::closeEvent(QCloseEvent* e) {
    e->ignore();
    Close();
}

void TFLstLyxEl::keyPressEvent(QKeyEvent* e) {
    if (HelpKey(*e, HelpContext())) // the window's own help, not the map's
        return;
    ForwardMapKey(*e, true);
    QWidget::keyPressEvent(e);
}

void TFLstLyxEl::keyReleaseEvent(QKeyEvent* e) {
    ForwardMapKey(*e, false);
    QWidget::keyReleaseEvent(e);
}

void TFLstLyxEl::wheelEvent(QWheelEvent* e) {
    ForwardMapWheel(*e);
}

void TFLstLyxEl::Close() {
    // A reopen starts afresh: the drawing counted again, no list left from before.
    Forget();
    // The command is ended only while it is still this window's own and the program is not
    // shutting down; another command started meanwhile stays untouched.
    if (TMainPom* pom = MainPomPtr(); pom && !pom->Koncim && pom->Cmd == CmdLstLyxEl)
        MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{CmdLstLyxEl});
}

void TFLstLyxEl::SetGDS(TGdsPoly* drawing) {
    if (drawing == FGDS)
        return;
    // The old highlight is drawn off through the old drawing, so this must come before FGDS
    // changes.
    Unhighlight();
    FGDS = drawing;
    FObj = drawing ? drawing->Repos() : nullptr;
    Sf.clear();
    PanSf->setVisible(false);
    Spocti();
    ShowIe(1);
}

void TFLstLyxEl::ReleaseGds(TGdsPoly* drawing) {
    if (drawing == FGDS)
        Forget();
}

// Hides first, since hideEvent removes the highlight through FGDS, and drops the pointers only
// then. SfReady with an empty Sf puts the filter bar away and enables both searches again.
void TFLstLyxEl::Forget() {
    Hide();
    FGDS = nullptr;
    FObj = nullptr;
    Sf.clear();
    FWantsFence = false;
    SfReady("");
    Memo->clear();
}

// Counts the deleted elements by a walk over the whole drawing. It moves wSt, so SetGDS and
// ObnovZrusene call ShowIe after it.
void TFLstLyxEl::Spocti() {
    FnZrus = 0;
    if (FObj) {
        TRepStatRec& c = FObj->wSt;
        FObj->StartObjekty(NoLimits(), true, c);
        while (FObj->NextObjektAll(c))
            if (c.ActObj->ElDelete() && !(c.ActObj->eh().EFlag & EFlagNever))
                ++FnZrus;
    }
    PisCaption();
}

void TFLstLyxEl::PisCaption() {
    setWindowTitle(QString::fromStdString(platform::Format("Přehled elementů (%d zrušených)", {FnZrus})));
}

// Mode 0 undoes what mode 2 in ShowIe has drawn. A zero IDO4 means that nothing is highlighted,
// and clearing oii makes a second call harmless.
void TFLstLyxEl::Unhighlight() {
    if (FGDS && oii.Data.IDO4 != 0)
        FGDS->DrawSelObj(oii, 0);
    oii = {};
}

// Shows one element by its number. The old description and highlight go before the first test that
// can fail, so an unreadable element leaves an empty list and not the previous text.
void TFLstLyxEl::ShowIe(int32_t ie) {
    const int32_t n = Count();
    // With 5 elements a request for 9 shows 5. With none the bounds are 0 and 0, Ie becomes 0, the
    // four buttons are disabled and the method returns below.
    Ie = std::clamp(ie, n > 0 ? 1 : 0, n);
    BtnFirst->setEnabled(Ie > 1);
    BtnPrior->setEnabled(Ie > 1);
    BtnNext->setEnabled(Ie < n);
    BtnLast->setEnabled(Ie < n);
    LabPocet->setText(QString("/ %1").arg(n));
    Memo->clear();
    Unhighlight();
    if (!Bound(FGDS) || Ie < 1 || !FObj->GotoObj(FObj->wSt, Ie))
        return;
    // Moving the map pumps: the drawing stays while it is shown.
    TGdsPoly* g = FGDS;
    TPassHold<TGDSource> hold(*g);
    {
        // A new range can change the value by itself, and the signal would enter ShowIe again from
        // within.
        const QSignalBlocker quiet(EdIe);
        EdIe->setRange(1, std::max(1, n));
        EdIe->setValue(Ie);
    }
    TElemObj& el = *FObj->wSt.ActObj;
    TObjSelect o;
    o.Source = FGDS->GdsHandle();
    o.Data.IDO4 = Ie;
    std::vector<std::string> lines;
    FGDS->SelObjList(o, lines);
    int32_t computed = 0;
    try {
        computed = ComputedLen(el);
    } catch (const std::exception&) {
        // Marks a length that could not be computed, so that the line with the lengths appears in
        // the list.
        computed = -1;
    }
    if (computed != el.ElLen_ || el.ErrAtrLen != 0)
        lines.push_back(platform::Format("ElLen_=%d ComputeDataLen=%d (nAtr=%d ElAtr=%d err=%d)",
                                         {el.ElLen_, computed, el.nAtr, el.FAtrLen(), el.ErrAtrLen}));
    for (const std::string& l : lines)
        Memo->addItem(QString::fromStdString(l));
    // Read before the map moves: the messages handled then may put the shared cursor, and with it
    // el, on another element.
    const bool deleted = el.ElDelete();
    // Elements with the flag or with a type above 125 can be viewed but not deleted or restored,
    // and the map is not moved to them.
    const bool mayChange = !(el.eh().EFlag & EFlagNever) && TypeCode(el.eh().Typ) <= 125;
    {
        NastZrus = true;
        CbxZrus->setChecked(deleted);
        CbxZrus->setEnabled(mayChange);
        NastZrus = false;
    }
    if (mayChange && EdRadius->value() > 0) {
        const TDRect lim = el.GetLimits();
        const uint8_t typ = TypeCode(el.eh().Typ);
        // Types 's' and 'y' are shown at their first vertex, the others at the middle of their
        // limits.
        o.Data.P[0] = (typ == 's' || typ == 'y') && el.nVertex() > 0 ? el.GetPDVert(0).XYD : DRectCenter(lim);
        o.Data.P[1] = UndefDPoint;
        if (TGDBroker* b = FGDS->BRO(); b && !b->GDV.empty() && b->GDV.front())
            b->GDV.front()->FitPunkt(o.Data.P[0], SezElemRadius(lim, EdRadius->value()));
        TChybyKrok::UkazNaMape(o, 2);
    }
    // Tested again because the drawing may have been closed or exchanged during the move. A
    // deleted element gets no lasting highlight.
    if (!deleted && Bound(g)) {
        oii = o;
        g->DrawSelObj(oii, 2);
    }
}

// Holds for the window's current drawing while it is not being closed. A null g gives false, so
// the callers need no test of their own.
bool TFLstLyxEl::Bound(const TGdsPoly* g) const {
    return g && g == FGDS && FObj && !g->Leaving();
}

// Bound is evaluated after the dialog returns, so a "Yes" given once the drawing has gone counts
// as a refusal.
bool TFLstLyxEl::Asked(const TGdsPoly* g, const char* question) {
    return ShellDialogs().MessageDlg(this, "Dotaz", question, TMsgDlgType::mtConfirmation, mbYes | mbNo) ==
               mrYes &&
           Bound(g);
}

// The questions pump: the drawing is held over them and the element found again after the answer; a
// drawing closed or changed meanwhile is left alone.
void TFLstLyxEl::ZrusenyClicked(bool deleted) {
    TGdsPoly* g = FGDS;
    const int32_t ie = Ie;
    if (!Bound(g) || !FObj->GotoObj(FObj->wSt, ie))
        return;
    TPassHold<TGDSource> hold(*g);
    if (Asked(g, deleted ? "Zrušit element ?" : "Obnovit element ?") && FObj->GotoObj(FObj->wSt, ie)) {
        // The highlight is removed while the element is still in the state in which it was drawn.
        Unhighlight();
        try {
            // The count follows the repository's answer: an element that was not changed leaves
            // FnZrus as it was.
            if (deleted ? FObj->DeleteElement(FObj->wSt) : FObj->UnDeleteElement(FObj->wSt))
                FnZrus += deleted ? 1 : -1;
        } catch (const std::exception& e) {
            ShellDialogs().ShowError(e.what());
        }
        PisCaption();
        if (TGDBroker* b = g->BRO())
            b->ReDraw();
    }
    // Runs after a refusal too, and sets the box back to the element's real state.
    ShowIe(ie);
}

void TFLstLyxEl::ObnovZrusene() {
    TGdsPoly* g = FGDS;
    if (!Bound(g))
        return;
    TPassHold<TGDSource> hold(*g);
    if (!Asked(g, "Opravdu chcete obnovit všechny zrušené elementy ?\n"
                  "Funkce může vytvořit duplicitní kresbu"))
        return;
    Unhighlight();
    // Without the backup nothing is restored: it is the way back.
    try {
        g->Backup(2);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
        ShowIe(Ie);
        return;
    }
    // By number: a restore moves the cursor.
    try {
        // A failure ends the loop, and the elements restored up to then stay restored. Spocti
        // below therefore counts anew instead of assuming zero.
        for (int32_t n = 1; n <= Count(); ++n)
            if (FObj->GotoObj(FObj->wSt, n) && FObj->wSt.ActObj->ElDelete() &&
                !(FObj->wSt.ActObj->eh().EFlag & EFlagNever))
                FObj->UnDeleteElement(FObj->wSt);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
    Spocti();
    if (TGDBroker* b = g->BRO())
        b->ReDraw();
    ShowIe(Ie);
}

// The common end of each search: shows the bar and the first entry, or hides the bar when Sf is
// empty. While a list stands, both searches are disabled until the filter is cancelled.
void TFLstLyxEl::SfReady(const char* title) {
    LabSf->setText(QString::fromUtf8(title));
    const bool any = !Sf.empty();
    PanSf->setVisible(any);
    ActVne->setEnabled(!any);
    ActChybne->setEnabled(!any);
    LabSfPocet->setText(QString("/ %1").arg(Sf.size()));
    {
        // Narrowing the range may clip the old position, and its signal would call ShowIe1 before
        // Ie1 is reset.
        const QSignalBlocker quiet(EdIe1);
        EdIe1->setRange(1, std::max<int>(1, int(Sf.size())));
    }
    Ie1 = 0;
    if (any)
        ShowIe1(1);
}

// Only asks for the fence. The limits come later as GDM_FENCESET, and FWantsFence tells
// HandleMessage that they are meant for this window.
void TFLstLyxEl::ElementyVneOkna() {
    LabSf->setText(QString::fromUtf8("Elementy vně okna"));
    FWantsFence = true;
    if (TMainPom* pom = MainPomPtr(); pom && pom->Fence.ZadejRectFence)
        pom->Fence.ZadejRectFence();
}

void TFLstLyxEl::VneOkna(const TDRect& fence) {
    Sf.clear();
    if (FObj)
        for (int32_t n = 1; n <= Count(); ++n) {
            if (!FObj->GotoObj(FObj->wSt, n))
                continue;
            TElemObj& el = *FObj->wSt.ActObj;
            if (el.ElDelete() || (el.eh().EFlag & EFlagNever))
                continue;
            const TDRect l = el.GetLimits();
            // An element is listed as soon as it sticks out on one side. With a fence from 0 to
            // 100 in X, limits 90 to 110 are listed, while limits ending exactly at 100 are not.
            if (l.X1 < fence.X1 || l.Y1 < fence.Y1 || l.X2 > fence.X2 || l.Y2 > fence.Y2)
                Sf.push_back(n);
        }
    SfReady("Elementy vně okna");
}

void TFLstLyxEl::ChybneElementy() {
    Sf.clear();
    FWantsFence = false;
    // Deleted elements too, and those whose record cannot be read at all.
    if (FObj)
        for (int32_t n = 1; n <= Count(); ++n)
            if (!FObj->GotoObj(FObj->wSt, n) || Faulty(*FObj->wSt.ActObj))
                Sf.push_back(n);
    SfReady("Chybné elementy");
}

// Collects the numbers from the repository's own walk and returns how many there are, 0 without a
// drawing.
int32_t TFLstLyxEl::VybraneElementy() {
    Sf.clear();
    FWantsFence = false;
    if (FObj) {
        FObj->StartObjekty(NoLimits(), true, FObj->wSt);
        while (FObj->NextObjektRO(FObj->wSt))
            if (FObj->wSt.ActObj->ElSelected())
                Sf.push_back(FObj->wSt.ActObj->ElInd);
    }
    SfReady("Vybrané elementy");
    return int32_t(Sf.size());
}

// Turns a position in the second list into an element number: with Sf = 4, 9, 12 position 2 shows
// element 9. A position out of range is ignored, not clamped.
void TFLstLyxEl::ShowIe1(int32_t ie1) {
    if (ie1 < 1 || ie1 > int32_t(Sf.size()))
        return;
    Ie1 = ie1;
    {
        const QSignalBlocker quiet(EdIe1);
        EdIe1->setValue(Ie1);
    }
    ShowIe(Sf[size_t(Ie1 - 1)]);
}

void TFLstLyxEl::ZrusFiltr() {
    Sf.clear();
    // Cleared before the fence is, so HandleMessage passes over the fence change that may follow.
    FWantsFence = false;
    SfReady("");
    if (TMainPom* pom = MainPomPtr(); pom && pom->Fence.ClearFence)
        pom->Fence.ClearFence();
}

void TFLstLyxEl::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_SHOWELEMLIST) {
        if (FGDS)
            Show();
        return;
    }
    // The fence belongs to the whole program; its messages matter here only after ElementyVneOkna
    // has asked for one.
    if (!isVisible() || !FWantsFence)
        return;
    if (m.Msg == GDM_FENCESET) {
        if (const TDRect* lim = FenceSetRect(m))
            VneOkna(*lim);
    } else if (m.Msg == GDM_FENCECHANGED) {
        // Without a window fence the bar goes.
        Sf.clear();
        // FWantsFence stays set, so the next window fence fills the list again.
        SfReady("");
    }
}

} // namespace tarvo
