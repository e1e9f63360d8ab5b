/*
 * Keeps a sorted list of parcels picked from the open drawings and shows it in a small tool window
 * that hides instead of closing. The mode buttons start a fence command or a single pick; the
 * results come back as bus messages to HandleMessage, which passes them to FenceDone or
 * VyberJeden. Every change of the shared entry vector runs inside Refresh, so the list model and
 * the count label stay in step with it. Entries hold plain drawing pointers, so a drawing is
 * looked up in the broker before it is used for a fence pass or for showing a parcel.
 */
#include "appearance/qt/QyoObjSel.h"

#include "display/ChybyKrok.h"
#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h"
#include "display/DgContext.h" // Disp
#include "display/DgData.h"    // GdsFromHandle
#include "display/DgElem.h"    // TGdsComplexElem, GDM_FENCESET, GDM_FENCECHANGED
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Forms.h" // SendToAllForms
#include "foundation/qt/QtForms.h"     // ReadWindowPlacement
#include "platform/Format.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellMessages.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QAbstractListModel>
#include <QListView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

using platform::MessageBus;

namespace {

// One key for reading and writing the placement; the constructor and hideEvent must use the same
// one.
constexpr const char* ObjSelStorage = "ObjSel";
// Compared with the main object's current command in PrerusVse, so that Escape goes only to the
// fence command belonging to the pressed button.
constexpr uint16_t CmdRectFence = 31, CmdPolyFence = 32;

// By drawing, then by parcel number, territory and flags: the entries of one parcel stand together.
int Porovnej(const TSelObjRecN& a, const TSelObjRecN& b) {
    // std::less gives a total order even for pointers to unrelated objects, which a plain < does
    // not promise. The order of drawings follows their addresses, so it can differ from run to
    // run.
    if (a.v != b.v)
        return std::less<const TGDSource*>()(a.v, b.v) ? -1 : 1;
    return CompareObjOrStock().CompCentrIndex2_PCEx(&a.o, &b.o);
}

// Adds the object index as the last key. The list is sorted by this order and therefore also by
// the coarser Porovnej, which is what lets Lower search it by Porovnej alone.
bool Pred(const TSelObjRecN& a, const TSelObjRecN& b) {
    const int c = Porovnej(a, b);
    return c != 0 ? c < 0 : a.o.ind < b.o.ind;
}

// Gives null for a null source, another drawing type, or a drawing without a repository or
// centroid index, so callers need just one test.
TGdsPoly* Objektovy(TGDSource* g) {
    auto* p = dynamic_cast<TGdsPoly*>(g);
    return p && p->SourceType() == "DKMO" && p->Repos() && p->Repos()->CentrId ? p : nullptr;
}

// The drawings' parcels as the drawings draw their selection.
void PrekresliVse() {
    if (TMainPom* pom = MainPomPtr(); pom && pom->GDB)
        pom->GDB->ReDraw();
}

} // namespace

// The list's lines over the entries, made only for the rows shown.
class TFQyoObjSel::TLines : public QAbstractListModel {
public:
    // Holds a reference to the dialog's vector, not a copy: a change made outside Reset would
    // leave the view with stale rows.
    TLines(const std::vector<TSelObjRecN>& entries, QObject* parent)
        : QAbstractListModel(parent), F(entries) {}
    // A flat list: a valid parent is a row, and rows have no children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(F.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= int(F.size()))
            return {};
        const TCentrIndex2& o = F[size_t(index.row())].o;
        return QString::fromStdString(platform::Format("%6d %s", {CentrKuCode(o), ParcRecToShortStr(o)}));
    }
    // The entries change between the reset's begin and end, as the views expect.
    void Reset(const std::function<void()>& change) {
        // A full reset rather than row inserts, so one path serves adding, erasing and clearing;
        // the view loses its current row and selection each time.
        beginResetModel();
        if (change)
            change();
        endResetModel();
    }

private:
    const std::vector<TSelObjRecN>& F;
};

TFQyoObjSel::TFQyoObjSel() {
    setObjectName("FQyoObjSel");
    setWindowFlags(Qt::Tool);
    setWindowTitle(QString::fromUtf8("Výběr parcel"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    auto button = [this, bar](const char* name, const char* text, const char* hint, bool checkable) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        b->setCheckable(checkable);
        bar->addWidget(b);
        return b;
    };
    SbVybFence = button("SbVybFence", "Ohrada", "Výběr objektů ohradou", true);
    SBVybJeden = button("SBVybJeden", "Jeden", "Výběr jednoho objektu", true);
    SBVybOknem = button("SBVybOknem", "Okno", "Výběr objektů oknem", true);
    SBDeselect = button("SBDeselect", "Vyprázdni", "Vyprázdni výběr", false);
    Label1 = new QLabel("0", this);
    Label1->setToolTip(QString::fromUtf8("Počet vybraných objektů"));
    bar->addWidget(Label1, 1);
    box->addLayout(bar);
    CbxVyberObj = new QCheckBox(QString::fromUtf8("Svázat s výb. objektů"), this);
    CbxVyberObj->setToolTip(QString::fromUtf8("Svázat s výběrem objektů"));
    box->addWidget(CbxVyberObj);
    ListBox1 = new QListView(this);
    ListBox1->setObjectName("ListBox1");
    // Lets the view measure one row instead of all, which matters for long selections.
    ListBox1->setUniformItemSizes(true);
    FLines = new TLines(FIdentObj, this);
    ListBox1->setModel(FLines);
    box->addWidget(ListBox1, 1);
    resize(220, 300);

    // One mode at a time; all may be up.
    const std::array<QToolButton*, 3> modes{SbVybFence, SBVybJeden, SBVybOknem};
    for (QToolButton* b : modes)
        connect(b, &QToolButton::toggled, this, [this, b, modes](bool down) {
            // Releasing a button by hand ends no running command; that is the work of PrerusVse.
            if (!down)
                return;
            for (QToolButton* o : modes)
                if (o != b) {
                    // Blocked so that the release of the other button does not run toggled
                    // handlers in the middle of this mode change.
                    const QSignalBlocker quiet(o);
                    o->setChecked(false);
                }
            TMainPom* pom = MainPomPtr();
            if (!pom)
                return;
            // The fence starters are optional callbacks and are tested before the call. The single
            // pick posts to this window's own receiver, so its cursor is set after the click has
            // been handled.
            if (b == SbVybFence && pom->Fence.ZadejPolyFence)
                pom->Fence.ZadejPolyFence();
            else if (b == SBVybOknem && pom->Fence.ZadejRectFence)
                pom->Fence.ZadejRectFence();
            else if (b == SBVybJeden)
                MessageBus().Post(FReceiver, GDM_PICKCURSOR);
        });
    connect(SBDeselect, &QToolButton::clicked, this, [this] { Vyprazdni(); });
    connect(ListBox1, &QListView::doubleClicked, this, [this](const QModelIndex& i) { Ukaz(i.row()); });
    // Registered after the controls exist, because the handler reads them.
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    ReadWindowPlacement(*this, ObjSelStorage, {});
}

TFQyoObjSel::~TFQyoObjSel() {
    // The handler captured this, so it must leave the bus before the object goes.
    MessageBus().Unregister(FReceiver);
}

void TFQyoObjSel::Show() {
    show();
    raise();
}

void TFQyoObjSel::Hide() {
    hide();
}

void TFQyoObjSel::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Refresh();
    MessageBus().PostToAllForms(GDM_SELECTIONDONE, PocElement());
}

void TFQyoObjSel::hideEvent(QHideEvent* e) {
    // Running modes are ended first, while the buttons still tell which one is active.
    PrerusVse();
    WriteWindowPlacement(*this, ObjSelStorage);
    if (MainPomPtr())
        MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 0);
    QWidget::hideEvent(e);
}

void TFQyoObjSel::closeEvent(QCloseEvent* e) {
    // The close is refused and turned into a hide, so the entries and the bus registration survive
    // until the window is shown again.
    e->ignore();
    Hide();
}

std::vector<TSelObjRecN>::const_iterator TFQyoObjSel::Lower(const TSelObjRecN& el) const {
    // The first entry that is not before el by drawing and parcel, whatever its object index; end
    // when there is none.
    return std::lower_bound(FIdentObj.begin(), FIdentObj.end(), el,
                            [](const TSelObjRecN& a, const TSelObjRecN& b) { return Porovnej(a, b) < 0; });
}

int32_t TFQyoObjSel::DuplLink(const TSelObjRecN& novy) const {
    // Walks the run of entries of the same parcel and looks for the exact index. With indexes 5, 9
    // and 12 at positions 3 to 5, a search for 9 starts at 3 and returns 4.
    for (auto it = Lower(novy); it != FIdentObj.end() && Porovnej(*it, novy) == 0; ++it)
        if (it->o.ind == novy.o.ind)
            return int32_t(it - FIdentObj.begin());
    return -1;
}

void TFQyoObjSel::SelectInDrawing(const TSelObjRecN& el, bool select) const {
    // The check box is read at each call, so with it off the list changes while the drawing's own
    // selection stays as it was.
    TGdsPoly* g = CbxVyberObj->isChecked() ? dynamic_cast<TGdsPoly*>(el.v) : nullptr;
    if (!g)
        return;
    // An entry can name two objects, and an index of zero or less means none: ind 40 with indA 0
    // touches object 40 alone.
    for (const int32_t ind : {el.o.ind, el.o.indA})
        if (ind > 0) {
            TObjSelect o;
            o.Source = g->GdsHandle();
            o.Data.IDO4 = ind;
            g->SelectObject(o, select ? elSelect : elUnSelect);
        }
}

void TFQyoObjSel::AddElement(const TSelObjRecN& el) {
    // Inserts at the sorted place without looking for a duplicate; the caller asks DuplLink first,
    // as VyberJeden does.
    Refresh([&] { FIdentObj.insert(std::upper_bound(FIdentObj.begin(), FIdentObj.end(), el, Pred), el); });
    SelectInDrawing(el, true);
}

bool TFQyoObjSel::DelElement(int32_t n) {
    if (n < 0 || n >= PocElement())
        return false;
    // Must come before the erase, which invalidates the entry passed here.
    SelectInDrawing(FIdentObj[size_t(n)], false);
    Refresh([&] { FIdentObj.erase(FIdentObj.begin() + n); });
    return true;
}

bool TFQyoObjSel::GetElement(int32_t n, TSelObjRecN& el) const {
    if (n < 0 || n >= PocElement())
        return false;
    el = FIdentObj[size_t(n)];
    return true;
}

void TFQyoObjSel::NullElement() {
    for (const TSelObjRecN& e : FIdentObj)
        SelectInDrawing(e, false);
    Refresh([&] { FIdentObj.clear(); });
}

void TFQyoObjSel::DeselectGds(TGDSource* source) {
    // The pointer is just compared, not followed, and the drawing's own selection is not touched.
    Refresh([&] { std::erase_if(FIdentObj, [source](const TSelObjRecN& e) { return e.v == source; }); });
}

void TFQyoObjSel::Refresh(const std::function<void()>& change) {
    FLines->Reset(change);
    Label1->setText(QString::number(PocElement()));
}

void TFQyoObjSel::Zmeneno() {
    PrekresliVse();
    SendToAllForms(GDM_SELECTIONDONE, PocElement());
}

void TFQyoObjSel::PrerusVse() {
    TMainPom* pom = MainPomPtr();
    // Feeds key 27 (Escape) to the broker and pumps the queue so the command can finish before the
    // caller goes on. It follows pom and GDB unchecked, so both are tested before the call.
    auto escape = [pom] {
        pom->GDB->RegisterMessage(GDM_KEYDOWN, 27, 0, {}, platform::mbLeft, {}, nullptr, 0);
        MessageBus().processPendingMessages();
    };
    if (SBVybJeden->isChecked()) {
        const QSignalBlocker quiet(SBVybJeden);
        SBVybJeden->setChecked(false);
        if (pom)
            pom->Set_Cursor(platform::crDefault);
    }
    for (auto [button, cmd] : {std::pair{SbVybFence, CmdPolyFence}, std::pair{SBVybOknem, CmdRectFence}})
        if (button->isChecked()) {
            // The button goes up before Escape is sent: a fence message arriving during the
            // pumping then finds it unchecked, and HandleMessage does not start FenceDone.
            const QSignalBlocker quiet(button);
            button->setChecked(false);
            if (pom && pom->GDB && pom->Cmd == cmd)
                escape();
        }
}

void TFQyoObjSel::FenceDone(bool rect) {
    TMainPom* pom = MainPomPtr();
    if (!pom || !pom->GDB)
        return;
    // The pass can pump: the drawings are walked over a snapshot that skips those gone meanwhile.
    const std::vector<TGDSource*> drawings = pom->QYOList;
    // Looked up by address first, because Objektovy follows the pointer.
    for (TGDSource* s : drawings)
        if (pom->GDB->IndexOf(s) >= 0)
            if (TGdsPoly* g = Objektovy(s))
                g->ObjInFence1();
    // The fence is deleted after all drawings have been passed through it, and before the redraw.
    pom->DeleteFence();
    Zmeneno();
    // The same command is started again, so further fences can be drawn while the button stays
    // down.
    if (rect && pom->Fence.ZadejRectFence)
        pom->Fence.ZadejRectFence();
    else if (!rect && pom->Fence.ZadejPolyFence)
        pom->Fence.ZadejPolyFence();
}

void TFQyoObjSel::VyberJeden() {
    const TBlizkeGds* found = Disp().BlizkeGlob.get();
    if (!found || found->nBlizObj <= 0)
        return;
    // Copied out, as the search result is cleared at the end; the first of the objects found is
    // the one taken.
    const TObjSelect o = found->BlizkeObj[0].o;
    TGdsPoly* g = Objektovy(GdsFromHandle(o.Source));
    if (!g)
        return;
    TAbstractRepos& r = *g->Repos();
    if (!r.GotoObj_(r.dSt, int32_t(o.Data.IDO4)))
        return;
    TSelObjRecN e;
    if (!g->ParcelEntry(*r.dSt.ActObj, e))
        return;
    // A pick toggles: a listed parcel is removed, another is added. The drawing is repainted
    // before the removal but after the adding, so in both cases the entry is in the list at that
    // moment.
    if (const int32_t n = DuplLink(e); n >= 0) {
        g->RedrawSel1AE(e, true);
        DelElement(n);
    } else {
        AddElement(e);
        g->RedrawSel1AE(e, false);
    }
    // The result is used up, so a later message cannot toggle the same parcel back from it.
    Disp().BlizkeGlob->Clear();
    SendToAllForms(GDM_SELECTIONDONE, PocElement());
}

void TFQyoObjSel::Vyprazdni() {
    PrerusVse();
    // Sent even when the list is empty; the return below skips just the redraw and the count
    // message.
    if (MainPomPtr())
        MessageBus().Send(MessageBus().MainWindow(), GDM_PARCELSCLEARED);
    if (PocElement() == 0)
        return;
    NullElement();
    Zmeneno();
}

void TFQyoObjSel::Ukaz(int32_t n) {
    TSelObjRecN e;
    TMainPom* pom = MainPomPtr();
    // Row -1 from an invalid index is refused by GetElement, and an entry whose drawing has left
    // the broker is dropped before its pointer is followed.
    if (!GetElement(n, e) || !pom || !pom->GDB || pom->GDB->IndexOf(e.v) < 0)
        return;
    auto* g = dynamic_cast<TGdsPoly*>(e.v);
    if (!g || !g->Repos())
        return;
    TAbstractRepos& r = *g->Repos();
    if (e.o.ind <= 0 || !r.GotoObj_(r.St, e.o.ind) || r.St.ActObj->ElDelete())
        return; // the centroid is gone
    TObjSelect o;
    o.Source = g->GdsHandle();
    o.Data.IDO4 = e.o.ind;
    // The centre of the object's limits is the point to show; the second point is left undefined.
    o.Data.P[0] = DRectCenter(r.St.ActObj->GetLimits());
    o.Data.P[1] = UndefDPoint;
    TChybyKrok::UkazNaMape(o);
}

void TFQyoObjSel::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_FENCESET:
        if (SBVybOknem->isChecked())
            FenceDone(true);
        break;
    // The pointer form of any_cast gives null for another payload type instead of throwing.
    case GDM_FENCECHANGED:
        // A cleared fence (none) finishes nothing.
        if (const auto* f = std::any_cast<TGdsComplexElem*>(&m.LParam); SbVybFence->isChecked() && f && *f)
            FenceDone(false);
        break;
    case GDM_SELECTIONDONE:
        // The count comes from this list, not from the message, which other senders may fill.
        if (isVisible())
            Label1->setText(QString::number(PocElement()));
        break;
    case GDM_PARCELPICK:
        if (isVisible())
            VyberJeden();
        break;
    case GDM_PICKCURSOR:
        // Messages already waiting run first, so a cursor they set does not replace this one.
        MessageBus().processPendingMessages();
        if (TMainPom* pom = MainPomPtr())
            pom->Set_Cursor(platform::TCursor(4));
        break;
    default:
        break;
    }
}

} // namespace tarvo
