/*
 * Walks the KN parcels one at a time and lets the user tick the PK parcels that belong to each.
 * The steps run as messages the window posts to itself: the PK list is filled once, then each
 * round fetches the next KN parcel, presents it with its preset ticks and waits for the button,
 * until none is left and the window ends. The ticks in the left list are the only record of the
 * choice; the right list, the counter and the button's state are derived from them. Ticks go to
 * the walk when the button is pressed, so closing the window drops those of the parcel on display.
 */
#include "geomplan/qt/GpIdentPK.h"

#include "foundation/DSysUtil_Parcels.h" // NParCisToStrSt
#include "geomplan/GpIdentPK.h"
#include "geomplan/UGpDataObj.h"
#include "geomplan/qt/TvorGP1.h"
#include "platform/Format.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrIdx.h"
#include "display/DGBroker.h" // TEventRec, GDM_MOUSEDOWN
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT

#include <QCloseEvent>

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The window's own posts: show, next KN parcel, present it, close.
constexpr uint32_t IdUkaz = 1024, IdDalsi = 1025, IdPredstav = 1026, IdZavri = 1027;

// The layout reparents the list to the column, so a list created without a parent gets its owner
// here.
QWidget* Sloupec(QWidget* parent, const char* heading, QListWidget* list) {
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QString::fromUtf8(heading), w));
    l->addWidget(list, 1);
    return w;
}

} // namespace

int32_t RadekObjektu(const QListWidget& list, int32_t obj) {
    for (int32_t i = 0; i < list.count(); ++i)
        if (list.item(i)->data(Qt::UserRole).toInt() == obj)
            return i;
    return -1;
}

TFGpIdentPK::TFGpIdentPK(TFTvorGP1& own, TUGpDataObj& data)
    : ChkListPK(new QListWidget), ListSelPK(new QListWidget), Panel1(new QLabel(this)),
      BnDalsiKn(new QPushButton(QString::fromUtf8("Další KN bez LV"), this)), Splitter1(new QSplitter(this)),
      FOwn(own), D(data) {
    setObjectName("FGpIdentPK");
    setWindowTitle("Identifikace PK");
    ChkListPK->setObjectName("ChkListPK");
    ListSelPK->setObjectName("ListSelPK");
    Panel1->setObjectName("Panel1");
    BnDalsiKn->setObjectName("BnDalsiKn");
    Splitter1->setObjectName("Splitter1");
    Splitter1->addWidget(Sloupec(Splitter1, "Dostupné PK parcely", ChkListPK));
    Splitter1->addWidget(Sloupec(Splitter1, "   Vybrané PK", ListSelPK));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Splitter1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Panel1, 1);
    bottom->addWidget(BnDalsiKn);
    layout->addLayout(bottom);
    resize(420, 480);
    // Runs on a tick change, by the user or by code, and moves the map as well as the selection;
    // code that sets ticks in bulk therefore blocks the list's signals and calls Vybrane itself.
    connect(ChkListPK, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        Vybrane();
        UkazParcelu(item->data(Qt::UserRole).toInt());
    });
    connect(ChkListPK, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { UkazParcelu(item->data(Qt::UserRole).toInt()); });
    connect(BnDalsiKn, &QPushButton::clicked, this, [this] { DalsiKn(); });
    // The handler holds this window's pointer, so the destructor must unregister it. The
    // registration has to exist before SpustIdentPK posts the first message to Receiver().
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { OnMessage(m); });
    // With the list still empty this shows a count of 0 and disables the button.
    Vybrane();
}

TFGpIdentPK::~TFGpIdentPK() {
    platform::MessageBus().Unregister(FReceiver);
}

// A message that arrives after the end is dropped, since Zavri has already handed control back to
// the statement window.
void TFGpIdentPK::OnMessage(platform::TMessage& m) {
    if (FKonec)
        return;
    switch (m.Msg) {
    case IdUkaz:
        Ukaz();
        break;
    case IdDalsi:
        // A negative result means that no KN parcel is left, and the window ends. The walk exists
        // only once Ukaz has run, hence the test for null.
        if (FWalk && FWalk->Dalsi() >= 0)
            platform::MessageBus().Post(FReceiver, IdPredstav);
        else
            Zavri();
        break;
    case IdPredstav:
        Predstav();
        break;
    case IdZavri:
        Zavri();
        break;
    case GDM_VIEWEVENT: {
        // A PK centroid picked in the map selects its item; cadastral ones (evidence 0 to 2) do not.
        const auto* p = std::any_cast<TEventRec*>(&m.LParam);
        if (!p || !*p || (*p)->ev != GDM_MOUSEDOWN || !isVisible() || !D.fGds)
            break;
        TCentrIndex2 c;
        const int32_t entry = VybranyCentroid(*D.fGds);
        // The last two decimal digits decide: a value ending in 29 is passed over, one ending in
        // 30 goes on. The entry is tested first because a negative one means nothing to read.
        if (entry < 0 || !ReadEntry(D, entry, c) || c.ccN.KuZdpSk % 100 < 30)
            break;
        // Only the current row moves. The tick stays as it was and the map is not moved, as
        // neither itemChanged nor itemClicked comes from this call.
        if (const int32_t row = RadekObjektu(*ChkListPK, entry); row >= 0)
            ChkListPK->setCurrentRow(row);
        break;
    }
    default:
        break;
    }
}

// The PK parcels of the drawing's centroid index, as the statement window lists them; the parts so far
// kept for the presets.
void TFGpIdentPK::Ukaz() {
    {
        // Setting an item's data or tick emits itemChanged, which would rebuild the right list and
        // move the map for every row added.
        const QSignalBlocker quiet(ChkListPK);
        ChkListPK->clear();
        // The candidates' listing also sets the plan's PK state; the plan keeps its own.
        const bool pkStav = D.FJePKStav;
        const std::vector<TGpKandidat> pk = D.MoznePlochy(D.PloPk, 0, 0, true, 0);
        D.FJePKStav = pkStav;
        for (const TGpKandidat& k : pk) {
            auto* item = new QListWidgetItem(QString::fromStdString(k.Text), ChkListPK);
            // The centroid entry travels with the item, and later steps identify the parcel by it,
            // not by its text or row.
            item->setData(Qt::UserRole, k.Obj);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // An explicit state is needed even for an empty box: an item without one is drawn with
            // no check box at all.
            item->setCheckState(Qt::Unchecked);
        }
    }
    FWalk = std::make_unique<TGpIdentPK>(D);
    show();
    raise();
    platform::MessageBus().Post(FReceiver, IdDalsi);
}

// Runs only after Dalsi returned an index of zero or more, so Kn() names a parcel that can be
// read.
void TFGpIdentPK::Predstav() {
    const TGpPloMemRecN& kn = D.GplKn->Rec(FWalk->Kn());
    uint8_t typ = 0, dil = 0;
    int32_t ku = 0;
    setWindowTitle(
        QString::fromStdString("Parcely PK pro KN =" + NParCisToStrSt(kn.ci2.ccN, 1, typ, dil, ku)));
    UkazParcelu(kn.ind_);
    {
        // Every row is set, which also removes the previous parcel's ticks. With signals on, each
        // change would pull the map away from the KN parcel just shown.
        const QSignalBlocker quiet(ChkListPK);
        for (int32_t i = 0; i < ChkListPK->count(); ++i) {
            QListWidgetItem* item = ChkListPK->item(i);
            item->setCheckState(FWalk->Predvolen(item->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                                   : Qt::Unchecked);
        }
    }
    Vybrane();
}

// Rebuilds the right list from the ticks and keeps the current row where it can: with row 4
// current and 3 items left, min(4, 2) selects row 2, and an empty list gives -1, no row. The
// button needs at least one tick, so a KN parcel cannot be passed with nothing chosen.
void TFGpIdentPK::Vybrane() {
    const int row = ListSelPK->currentRow();
    ListSelPK->clear();
    for (int32_t i = 0; i < ChkListPK->count(); ++i)
        if (QListWidgetItem* item = ChkListPK->item(i); item->checkState() == Qt::Checked)
            ListSelPK->addItem(item->text());
    ListSelPK->setCurrentRow(std::min(row, ListSelPK->count() - 1));
    Panel1->setText(QString::fromStdString(platform::Format("Vybráno: %d", {ListSelPK->count()})));
    BnDalsiKn->setEnabled(ListSelPK->count() > 0);
}

// "Další KN bez LV": the checked PK parcels become parts of the KN parcel; one taken into the plan's old PK
// parcels is checked in the statement window's PK list too (the same items in the same order).
void TFGpIdentPK::DalsiKn() {
    if (!FWalk)
        return;
    std::vector<int32_t> entries;
    for (int32_t i = 0; i < ChkListPK->count(); ++i)
        if (QListWidgetItem* item = ChkListPK->item(i); item->checkState() == Qt::Checked)
            entries.push_back(item->data(Qt::UserRole).toInt());
    // Only the entries returned here are ticked in the statement window, which may be fewer than
    // those checked.
    const std::vector<int32_t> added = FWalk->Prijmi(entries);
    {
        // The other list is matched by row number, so both must keep the same order. Its signals
        // are held back during the loop and VybranePK brings that window up to date once
        // afterwards.
        const QSignalBlocker quiet(FOwn.CheckListPk);
        for (int32_t i = 0; i < ChkListPK->count(); ++i)
            if (std::find(added.begin(), added.end(), ChkListPK->item(i)->data(Qt::UserRole).toInt()) !=
                added.end())
                if (QListWidgetItem* own = FOwn.CheckListPk->item(i))
                    own->setCheckState(Qt::Checked);
    }
    FOwn.VybranePK();
    platform::MessageBus().Post(FReceiver, IdDalsi);
}

// The parcel of the centroid entry in the map, at its element's point.
void TFGpIdentPK::UkazParcelu(int32_t entry) {
    // The conditions build on each other: the entry gives the element's index, and ActObj is used
    // only after GotoObj_ has found that element. If a step fails, the map stays where it is.
    TAbstractRepos* r = D.fGds ? D.fGds->Repos() : nullptr;
    TCentrIndex2 c;
    if (r && ReadEntry(D, entry, c) && r->GotoObj_(r->dSt, c.ind))
        FOwn.UkazBod(r->dSt.ActObj->XYD());
}

// Reached from the end of the walk, from a message and from the close button. The flag is set
// before KonecIdentPK is called, so a second call on the way does nothing and the statement window
// is told once.
void TFGpIdentPK::Zavri() {
    if (FKonec)
        return;
    FKonec = true;
    hide();
    FOwn.KonecIdentPK();
}

void TFGpIdentPK::closeEvent(QCloseEvent* e) {
    e->accept();
    Zavri();
}

// When the stored parts still hold, the statement window is left untouched. Otherwise the caller
// owns the window returned and must keep it alive for the walk, which the posted message starts.
std::unique_ptr<TFGpIdentPK> SpustIdentPK(TFTvorGP1& own, TUGpDataObj& data) {
    if (UlozeneDilyPlati(data))
        return nullptr;
    auto w = std::make_unique<TFGpIdentPK>(own, data);
    own.JedePkKn = true;
    own.setEnabled(false);
    platform::MessageBus().Post(w->Receiver(), IdUkaz);
    return w;
}

} // namespace tarvo
