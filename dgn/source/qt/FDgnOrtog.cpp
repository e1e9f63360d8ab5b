/*
 * Runs the orthogonalisation tool: a click in the map picks a line string or shape, Prepocti
 * computes and shows the proposal, and a second click, OK or GDM_ACCEPT writes it through Aplikuj.
 * The state variable stav is 1 while a proposal waits for confirmation and 0 otherwise. WElem
 * holds the proposed element and OldEl the element as read from the drawing, which Zpet writes
 * back. The source draws the proposal through a callback into this window, so Odpoj must remove
 * that callback before the window or the source goes away.
 */
#include "dgn/source/qt/FDgnOrtog.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/source/DgnGds.h"
#include "dgn/source/qt/DgnMapTool.h"
#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h"
#include "display/DGBroker_View.h" // DsfXorOverlay
#include "display/DgContext.h"
#include "display/DgData_SelDef.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/IniFile.h"
#include "shell/ShellContext.h"
#include "shell/UActLst.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* SekceOrtog = "DgnOrtog";
// Set by the constructor and cleared by the destructor, so ShowDgnOrtogon opens no second window
// while one exists.
TFDgnOrtogon* GOrtogon = nullptr;

} // namespace

TFDgnOrtogon* DgnOrtogon() {
    return GOrtogon;
}

TFDgnOrtogon::TFDgnOrtogon(QWidget* Owner)
    : QWidget(Owner, Qt::Tool), WElem(std::make_unique<TDgnElement>()),
      OldEl(std::make_unique<TDgnElement>()) {
    GOrtogon = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Ortogonalizace");
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    TBItem1 = bar->addAction("Zpět");
    TBItem1->setToolTip("Zpět poslední změna");
    TBItem1->setEnabled(false);
    ColEdi = new QSpinBox(bar);
    ColEdi->setRange(0, 255);
    bar->addWidget(ColEdi);
    ColModify = new QCheckBox("Barva", bar);
    bar->addWidget(ColModify);
    lay->addWidget(bar);
    lay->addWidget(new QLabel(" N     dX     dY", this));
    ListBox1 = new QListWidget(this);
    lay->addWidget(ListBox1);
    auto* mez = new QHBoxLayout;
    mez->addWidget(new QLabel("Mez=", this));
    edMez = new QDoubleSpinBox(this);
    edMez->setRange(0, 999.99);
    edMez->setDecimals(2);
    edMez->setValue(0.3);
    mez->addWidget(edMez);
    lay->addLayout(mez);
    Label2 = new QLabel(this);
    lay->addWidget(Label2);
    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton("OK", this);
    BtnOK->setEnabled(false);
    BtnStorno = new QPushButton("Cancel", this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnStorno);
    lay->addLayout(buttons);

    const std::string ini = IniFileName();
    if (!ini.empty()) {
        const platform::TMemIniFile f(ini);
        // The colour falls back to 12 both for a missing key and, below, for a missing ini file.
        ColEdi->setValue(f.ReadInteger(SekceOrtog, "Color", 12));
        ColModify->setChecked(f.ReadBool(SekceOrtog, "ColModify", false));
    } else {
        ColEdi->setValue(12);
    }
    connect(TBItem1, &QAction::triggered, this, [this] { Zpet(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { Aplikuj(); });
    connect(BtnStorno, &QPushButton::clicked, this, [this] { Reset(); });
    // Leaving the field or Enter in it recomputes.
    connect(edMez, &QDoubleSpinBox::editingFinished, this,
            [this] { platform::MessageBus().Post(FReceiver, GDM_ORTOGPREPOCET, 0); });

    // Only actions 3 and 24 stay enabled while the tool is open.
    OldFn = std::make_unique<TCmdStateGuard>(std::vector<uint16_t>{3, 24}, true);
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
}

TFDgnOrtogon::~TFDgnOrtogon() {
    // No message may reach a window under destruction, so the receiver goes first. Odpoj does
    // nothing if closeEvent has already detached the source; the command states and the cursor are
    // given back last.
    platform::MessageBus().Unregister(FReceiver);
    Odpoj();
    OldFn.reset();
    MapCursor(OldCur);
    if (GOrtogon == this)
        GOrtogon = nullptr;
}

void TFDgnOrtogon::SetDgn(TGdsDgn* Dgn) {
    // The previous source is released first; otherwise its callback would still point to this
    // window.
    Odpoj();
    FDgn = Dgn;
    if (!FDgn)
        return;
    if (TSelDefParam* d = SharedDefD()) {
        d->Clear();
        d->SelStat |= ssTypes;
        d->TypD.reset();
        // The types OrtogonTyp accepts, together with their counterparts above 100, so the shared
        // filter offers no other elements.
        for (int t : {4, 6, 104, 106})
            d->TypD.set(size_t(t));
    }
    FDgn->DgnF().JeSelDef = true;
    // The lambda holds a bare this, valid only until Odpoj resets it.
    FDgn->ExReDrawXor = [this](TGdsDgn& g) { ExtraRedraw(g); };
    if (TGDBroker* b = MapBroker()) {
        b->KrStat = {};
        // Saved before Reset switches to the picking cursor; the destructor restores it.
        OldCur = b->GDBCursor;
    }
    Reset();
}

// The source leaves the tool: its selection definition off, the extra redraw and the overlay bit gone.
void TFDgnOrtogon::Odpoj() {
    if (!FDgn)
        return;
    FDgn->DgnF().JeSelDef = false;
    FDgn->ExReDrawXor = nullptr;
    FDgn->DSFlag &= uint16_t(~DsfXorOverlay);
    // A null FDgn makes a further call, such as the destructor's after closeEvent, return at once.
    FDgn = nullptr;
}

void TFDgnOrtogon::ExtraRedraw(TGdsDgn& g) {
    // WElem is drawn only while it holds a valid proposal for the picked element.
    if (stav != 1 || !FMaBo)
        return;
    if (TEntita* cur = g.GetSelObj(bo))
        g.DrawElement(cur, 0);
    g.DrawElement(reinterpret_cast<TEntita*>(WElem.get()), 2);
}

void TFDgnOrtogon::ZrusVysledek() {
    // The overlay bit is cleared before Paint, so the repaint no longer asks for the proposal.
    if (FDgn)
        FDgn->DSFlag &= uint16_t(~DsfXorOverlay);
    ListBox1->clear();
    Label2->clear();
    N = {};
    if (TGDBroker* b = MapBroker())
        b->Paint();
    BtnOK->setEnabled(false);
}

void TFDgnOrtogon::Reset() {
    // Unlike ZrusVysledek alone, Reset also forgets the picked element, so a later change of the
    // tolerance has nothing to recompute.
    ZrusVysledek();
    FMaBo = false;
    bo = {};
    stav = 0;
    MapCursor(CurVyber);
}

void TFDgnOrtogon::Prepocti() {
    // The old proposal goes first, so each early return below leaves an empty list, a disabled OK
    // button and stav 0.
    ZrusVysledek();
    stav = 0;
    if (!FMaBo || !FDgn)
        return;
    // Read from the drawing each time, never from WElem: changing the tolerance from 0.3 to 0.5
    // squares the stored vertices again and does not add to the earlier result.
    auto* el = reinterpret_cast<TDgnElement*>(FDgn->GetSelObj(bo));
    if (!el || !OrtogonTyp(*el))
        return;
    if (!NavrhniOrtogon(FDgn->DgnF(), *el, edMez->value(), *WElem, N))
        return;
    *OldEl = *el;
    for (const std::string& r : N.Radky)
        ListBox1->addItem(QString::fromStdString(r));
    Label2->setText(QString::fromStdString(N.Vysledek()));
    FDgn->DSFlag |= DsfXorOverlay;
    if (TGDBroker* b = MapBroker()) {
        b->KrStat = TKrStat{kr_LzeStorno, kr_Restart};
        b->Paint();
    }
    BtnOK->setEnabled(true);
    stav = 1;
}

void TFDgnOrtogon::Aplikuj() {
    // The click, the OK button and GDM_ACCEPT all end here, and GDM_ACCEPT can come without a
    // proposal, so the state is checked first.
    if (!FDgn || stav != 1 || N.Radky.empty())
        return;
    TDgnObj& d = FDgn->DgnF();
    TDgnElement stored;
    // The element is read anew by its index, because the mode 1 redraw needs the shape as stored,
    // not the proposal.
    if (!d.GetElement(WElem->El_Ind, stored))
        return;
    FDgn->RedrawElemMode(reinterpret_cast<TEntita*>(&stored), 1, false);
    // The colour enters the proposal just before writing. OldEl was copied from the element as
    // read, so it still has the former colour.
    if (ColModify->isChecked())
        OrtogonBarva(*WElem, static_cast<uint8_t>(ColEdi->value()));
    if (!d.RewriteElem(*WElem))
        return;
    TDgnElement neu;
    if (d.GetElement(WElem->El_Ind, neu))
        FDgn->RedrawElemMode(reinterpret_cast<TEntita*>(&neu), 0, false);
    TBItem1->setEnabled(true);
    // Clears N and stav as well, so a repeated confirmation finds nothing to write.
    Reset();
}

void TFDgnOrtogon::Zpet() {
    // An index below 1 means there is nothing to take back.
    if (!FDgn || OldEl->El_Ind < 1)
        return;
    TDgnObj& d = FDgn->DgnF();
    TDgnElement cur;
    // The changed element is redrawn in mode 1 before the rewrite and the old one in mode 0 after
    // it, the same order as in Aplikuj.
    if (d.GetElement(OldEl->El_Ind, cur))
        FDgn->RedrawElemMode(reinterpret_cast<TEntita*>(&cur), 1, false);
    if (d.RewriteElem(*OldEl))
        FDgn->RedrawElemMode(reinterpret_cast<TEntita*>(OldEl.get()), 0, false);
    // Marks the copy as used, so the undo goes one step back and a second call returns at the top.
    OldEl->El_Ind = -1;
    TBItem1->setEnabled(false);
    if (TGDBroker* b = MapBroker())
        b->Paint();
}

void TFDgnOrtogon::ViewEvent(const TEventRec& e) {
    switch (e.ev) {
    case GDM_MOUSEDOWN: {
        if (e.evButton != platform::mbLeft)
            return;
        // With a proposal waiting, a left click anywhere in the map confirms it and picks nothing;
        // the next element takes another click.
        if (stav == 1) {
            Aplikuj();
            return;
        }
        const TBlizkeGds* found = Disp().BlizkeGlob.get();
        // A hit counts only if it comes from this tool's drawing; otherwise the result display is
        // emptied.
        if (FDgn && found && found->nBlizObj > 0 && found->BlizkeObj[0].o.Source == FDgn->GdsHandle()) {
            bo = found->BlizkeObj[0].o;
            // Stays true even if the proposal is refused, so a new tolerance tries the same
            // element again.
            FMaBo = true;
            Prepocti();
            // The confirming cursor appears only for a usable proposal; after a refusal the
            // picking cursor stays.
            if (stav == 1)
                MapCursor(CurPotvrd);
        } else {
            ZrusVysledek();
        }
        break;
    }
    case GDM_FINISH:
        Reset();
        break;
    case GDM_ACCEPT:
        Aplikuj();
        break;
    default:
        break;
    }
}

void TFDgnOrtogon::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_VIEWEVENT) {
        // A payload of another type gives a null pointer here and the message is dropped.
        if (const auto* e = std::any_cast<TEventRec*>(&m.LParam); e && *e)
            ViewEvent(**e);
    } else if (m.Msg == GDM_ORTOGPREPOCET) {
        Prepocti();
    } else if (m.Msg == GDM_GDSCLOSED) {
        if (const auto* g = std::any_cast<TGDSource*>(&m.LParam); g && FDgn && *g == FDgn) {
            FDgn = nullptr; // the source is gone: nothing more is done to it
            close();
        }
    }
}

void TFDgnOrtogon::closeEvent(QCloseEvent* e) {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        f.WriteInteger(SekceOrtog, "Color", ColEdi->value());
        f.WriteBool(SekceOrtog, "ColModify", ColModify->isChecked());
        f.UpdateFile();
    }
    // The deletion after closing is deferred, so the source drops its callback and selection
    // filter now, not in the destructor.
    Odpoj();
    QWidget::closeEvent(e);
}

void ShowDgnOrtogon(TGdsDgn* Dgn, QWidget* Owner) {
    // An open tool is neither raised nor moved to another drawing. A new window deletes itself on
    // closing, so its pointer is not kept here.
    if (GOrtogon || !Dgn)
        return;
    auto* w = new TFDgnOrtogon(Owner);
    w->SetDgn(Dgn);
    w->show();
}

} // namespace tarvo
