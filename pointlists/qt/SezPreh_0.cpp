/*
 * Lists a point list's KUs, sketches and free numbers on two pages and lets a pressed row be
 * dragged away as a number range. MinCB and MaxCB hold that range: choosing a KU spans it over the
 * whole KU, and a sketch or free-number row narrows it. The sketch and free-number queries read
 * MinCB, so it has to be set before those boxes are filled. aKat and aZpmz remember what is
 * listed, which lets a repeated choice skip the refill. Showing the window and changes to its list
 * arrive as bus messages that end in ObnovStranku.
 */
#include "pointlists/qt/SezPreh_0.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/DSysUtil_Text.h"  // TrimS
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/IniFile.h"
#include "pointlists/qt/SezPrehK.h"
#include "pointlists/qt/SezPrehM.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

namespace tarvo {

namespace {

constexpr const char* PrehUmisteni = "SezPreh\\";
constexpr int LevyOkraj = 80; // a sketch row pressed this near its left edge offers the sketch from point 1

QListWidget* NovyListBox(QWidget* parent) {
    auto* lb = new QListWidget(parent);
    QFont f("Courier New");
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    lb->setFont(f);
    lb->setSelectionMode(QAbstractItemView::SingleSelection);
    return lb;
}

// Characters from..from+n-1 (counted from 1) of a row as a number; false when they are none.
bool CisloZRadku(const QString& row, int from, int n, int32_t& v) {
    bool ok = false;
    // mid counts from 0, hence from - 1. A row too short for the field gives an empty text, so the
    // conversion fails, v becomes 0 and the result is false.
    v = row.mid(from - 1, n).trimmed().toInt(&ok);
    return ok;
}

} // namespace

// The drag's data: the variant, the list's identity and the two numbers.
QMimeData* NovaPrehData(const TPrehRozsah& r) {
    QByteArray b;
    b.append(r.M ? 'M' : 'K');
    // The list travels as its address, so the data has meaning only inside the running process.
    const auto id = reinterpret_cast<uintptr_t>(r.Sez);
    b.append(reinterpret_cast<const char*>(&id), sizeof id);
    b.append(reinterpret_cast<const char*>(r.Min.Raw), sizeof r.Min.Raw);
    b.append(reinterpret_cast<const char*>(r.Max.Raw), sizeof r.Max.Raw);
    auto* d = new QMimeData;
    d->setData(SezPrehMime, b);
    return d;
}

bool CtiPrehData(const QMimeData* data, TPrehRozsah& r) {
    if (!data || !data->hasFormat(SezPrehMime))
        return false;
    const std::string b = data->data(SezPrehMime).toStdString();
    // The length must match exactly what NovaPrehData writes: one variant letter, the pointer,
    // then both raw numbers. On a 64-bit build the pointer takes bytes 1 to 8 and Min starts at
    // byte 9.
    if (b.size() != 1 + sizeof(uintptr_t) + 2 * sizeof r.Min.Raw || (b[0] != 'M' && b[0] != 'K'))
        return false;
    r.M = b[0] == 'M';
    uintptr_t id = 0;
    std::memcpy(&id, b.data() + 1, sizeof id);
    r.Sez = reinterpret_cast<const TXyzObj0*>(id);
    std::memcpy(r.Min.Raw, b.data() + 1 + sizeof id, sizeof r.Min.Raw);
    std::memcpy(r.Max.Raw, b.data() + 1 + sizeof id + sizeof r.Min.Raw, sizeof r.Max.Raw);
    return true;
}

TFSezPreh::TFSezPreh(QWidget* Owner) : QWidget(Owner, Qt::Tool) {
    setObjectName("FSezPreh");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1);

    auto* p1 = new QWidget;
    auto* g1 = new QGridLayout(p1);
    g1->setContentsMargins(2, 2, 2, 2);
    auto* h1 = new QLabel("  KU     Náčrt Bodů  Max.čislo", p1);
    lbKU = NovyListBox(p1);
    lbNac = NovyListBox(p1);
    h1->setFont(lbKU->font());
    g1->addWidget(h1, 0, 0, 1, 2);
    g1->addWidget(lbKU, 1, 0);
    g1->addWidget(lbNac, 1, 1);
    g1->setColumnStretch(1, 3);
    PageControl1->addTab(p1, "&Přehled bodů");

    auto* p2 = new QWidget;
    auto* g2 = new QGridLayout(p2);
    g2->setContentsMargins(2, 2, 2, 2);
    auto* h2 = new QLabel("  KU    Náčrt   Volná čísla   ", p2);
    lbKU1 = NovyListBox(p2);
    lbNac1 = NovyListBox(p2);
    lbVol = NovyListBox(p2);
    h2->setFont(lbKU1->font());
    g2->addWidget(h2, 0, 0, 1, 3);
    g2->addWidget(lbKU1, 1, 0);
    g2->addWidget(lbNac1, 1, 1);
    g2->addWidget(lbVol, 1, 2);
    g2->setColumnStretch(2, 2);
    PageControl1->addTab(p2, "&Volná čísla");

    // An item view's mouse events reach its viewport, so the filter sits there. lbKU1 and lbNac1
    // are left out: their rows react to clicks but start no drag.
    for (QListWidget* lb : {lbKU, lbNac, lbVol})
        lb->viewport()->installEventFilter(this);
    connect(lbKU, &QListWidget::itemClicked, this, [this] { VyberKU(); });
    connect(lbKU1, &QListWidget::itemClicked, this, [this] { VyberKUVolne(); });
    connect(lbNac1, &QListWidget::itemClicked, this, [this] { NaplnVolna(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (!FMenim)
            ObnovStranku(page);
    });
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { Zprava(m); });
    resize(330, 260);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, platform::TMemIniFile(ini), PrehUmisteni, {fpSize, fpLocation});
    }
}

TFSezPreh::~TFSezPreh() {
    // After Close the placement is already written and XYZ is null, so only the unregistering
    // remains. The other steps matter when the window is destroyed without Close, for example with
    // its owner.
    ZapisUmisteni();
    platform::MessageBus().Unregister(FReceiver);
    // While the program ends the lists go by themselves.
    if (XYZ && !(SezObjHooks().AppDestroying && SezObjHooks().AppDestroying()))
        XYZ->SezPrehZavreno(this);
}

void TFSezPreh::ZapisUmisteni() {
    if (FZapsano)
        return;
    FZapsano = true;
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, PrehUmisteni);
        f.UpdateFile();
    }
}

// Only stores the choice for the next showing. Ena0 counts just when the window opens on page 1,
// where false locks the overview tab until the window hides.
void TFSezPreh::SetPopupParent(void*, bool Volne, bool Ena0) {
    Enab0 = Ena0;
    StPage = Volne ? 1 : 0;
}

void TFSezPreh::Close() {
    ZapisUmisteni();
    // The list is told while XYZ still points to it; SetSez(nullptr) then drops it and hides the
    // window, which empties the boxes. Deletion is deferred because Close can run inside
    // closeEvent.
    if (XYZ)
        XYZ->SezPrehZavreno(this);
    SetSez(nullptr);
    deleteLater();
}

void TFSezPreh::closeEvent(QCloseEvent* e) {
    e->accept();
    Close();
}

void TFSezPreh::SetSez(TXyzObj0* Value) {
    if (Value == XYZ)
        return;
    XYZ = Value;
    if (!XYZ)
        hide();
    else
        ObnovStranku(PageControl1->currentIndex());
}

void TFSezPreh::SetCaptionLokalita() {
    setWindowTitle(XYZ ? QString::fromStdString(TrimS(XYZ->FLokalita)) : QString());
}

void TFSezPreh::Zprava(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_SEZCHANGE:
        if (const auto* l = std::any_cast<TXyzObj0*>(&m.LParam); l && *l && *l == XYZ)
            ObnovStranku(PageControl1->currentIndex());
        break;
    case GDM_POST1: {
        int32_t page = 0;
        if (const auto* p = std::any_cast<int32_t>(&m.LParam))
            page = *p;
        FMenim = true;
        PageControl1->setCurrentIndex(page);
        FMenim = false;
        ObnovStranku(page);
        if (page == 1)
            PageControl1->setTabEnabled(0, Enab0);
        break;
    }
    case GDM_POST2:
        platform::PumpEvents();
        show();
        break;
    default:
        break;
    }
}

void TFSezPreh::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The page switch and its rebuild come after the window is visible.
    FMenim = true;
    // Opens on the opposite page so that the posted message makes a real switch: with StPage 1,
    // page 0 is set here and page 1 by GDM_POST1, which then fills it.
    PageControl1->setCurrentIndex(StPage == 0 ? 1 : 0);
    FMenim = false;
    platform::MessageBus().Post(FReceiver, GDM_POST1, 0, StPage);
}

void TFSezPreh::hideEvent(QHideEvent* e) {
    Vymaz();
    PageControl1->setTabEnabled(0, true);
    QWidget::hideEvent(e);
}

// Filling the pages

void TFSezPreh::Vymaz() {
    for (QListWidget* lb : {lbKU, lbNac, lbKU1, lbNac1, lbVol})
        lb->clear();
    // -1 marks that nothing is listed; without the reset ZvolKU would take the KU as already shown
    // and leave the emptied boxes blank.
    aKat = -1;
    aZpmz = -1;
}

void TFSezPreh::NaplnKU(QListWidget* lb) {
    if (!XYZ)
        return;
    std::vector<std::string> s;
    PrehledKu(s);
    for (const std::string& r : s)
        lb->addItem(QString::fromStdString(r));
    if (lb->count() == 0)
        return;
    lb->setCurrentRow(0);
    if (lb == lbKU)
        VyberKU();
    else
        VyberKUVolne();
}

void TFSezPreh::ZvolKU(QListWidget* lb) {
    QListWidgetItem* i = lb->currentItem();
    const bool volne = lb == lbKU1;
    if (!i) {
        (volne ? lbNac1 : lbNac)->clear();
        aKat = -1;
        aZpmz = -1;
        return;
    }
    bool ok = false;
    const int32_t ku = i->text().trimmed().toInt(&ok);
    if (!ok) {
        aKat = -1;
        return;
    }
    // The range is reset even when the KU is unchanged, so clicking it again widens a range
    // narrowed by a sketch back to the whole KU.
    RozsahKU(ku);
    if (ku == aKat)
        return;
    aZpmz = -1;
    if (volne)
        NaplnNacrtyVolne(ku);
    else
        NaplnNacrty(ku);
}

void TFSezPreh::NaplnNacrty(int32_t Ku) {
    if (Ku == aKat && lbNac->count() > 0)
        return;
    lbNac->clear();
    if (!XYZ)
        return;
    aKat = Ku;
    std::vector<std::string> s;
    PrehledCisel(s);
    lbNac->setUpdatesEnabled(false);
    for (const std::string& r : s)
        lbNac->addItem(QString::fromStdString(r));
    lbNac->setUpdatesEnabled(true);
    if (lbNac->count() > 0)
        lbNac->setCurrentRow(0);
}

void TFSezPreh::NaplnNacrtyVolne(int32_t Ku) {
    if (Ku == aKat && lbNac1->count() > 0)
        return;
    lbNac1->clear();
    lbVol->clear();
    if (!XYZ)
        return;
    aKat = Ku;
    std::vector<std::string> s;
    PrehledNac(s);
    const int32_t prefix = PrefixKU(Ku);
    for (const std::string& r : s) {
        auto* i = new QListWidgetItem(QString::fromStdString(r), lbNac1);
        i->setData(Qt::UserRole, prefix);
    }
    if (lbNac1->count() > 0)
        lbNac1->setCurrentRow(0);
    NaplnVolna();
}

void TFSezPreh::NaplnVolna() {
    QListWidgetItem* i = lbNac1->currentItem();
    if (!i || !XYZ)
        return;
    int32_t nac = 0;
    if (!CisloZRadku(i->text(), 1, DelkaNacrtu(), nac))
        return;
    NastavNacrt(nac, i->data(Qt::UserRole).toInt());
    if (nac == aZpmz)
        return;
    // MinCB is passed to Volna, so it gets point 1 first; a point left by an earlier press would
    // otherwise go into the query.
    NastavBod(MinCB, 1);
    lbVol->clear();
    std::vector<std::string> s;
    Volna(s);
    for (const std::string& r : s)
        lbVol->addItem(QString::fromStdString(r));
    aZpmz = nac;
}

void TFSezPreh::ObnovStranku(int32_t Page) {
    QListWidget* ku = Page == 1 ? lbKU1 : lbKU;
    QListWidget* nac = Page == 1 ? lbNac1 : lbNac;
    // Rows are restored by position, not by number: after rows were added or removed, the same
    // position can hold another KU. A position past the end leaves the first KU, which NaplnKU
    // chose.
    const int32_t kuRow = ku->currentRow();
    const int32_t nacRow = nac->currentRow();
    Vymaz();
    NaplnKU(ku);
    SetCaptionLokalita();
    if (kuRow < 0 || kuRow >= ku->count())
        return;
    ku->setCurrentRow(kuRow);
    if (Page == 1)
        VyberKUVolne();
    else
        VyberKU();
    if (nacRow >= 0 && nacRow < nac->count())
        nac->setCurrentRow(nacRow);
    if (Page == 1) {
        // NaplnKU has already listed the free numbers of a first sketch, and moving the current
        // row does not refill them. -2 differs from that sketch, which makes NaplnVolna run its
        // query again.
        aZpmz = -2;
        NaplnVolna();
    } else {
        lbNac->viewport()->update();
    }
}

// The range of a drag

void TFSezPreh::NastavNacrt(int32_t Nac, int32_t Prefix) {
    // Both ends get the same sketch while their points stay, so a range set for a KU shrinks to
    // one sketch. Prefix is used by 15-digit numbers only.
    for (TCisloBoduKM* c : {&MinCB, &MaxCB}) {
        if (JeM()) {
            TCisloBoduM m = c->c15();
            m.Kup = static_cast<uint16_t>(Prefix);
            m.SetZpmz(Nac);
            c->SetC15(m);
        } else {
            TCisloBoduK k = c->c12();
            k.c3.na = static_cast<uint16_t>(Nac);
            c->SetC12(k);
        }
    }
}

void TFSezPreh::NastavBod(TCisloBoduKM& Cb, int32_t Bo) const {
    if (JeM()) {
        TCisloBoduM m = Cb.c15();
        m.vcb = static_cast<uint16_t>(Bo);
        Cb.SetC15(m);
    } else {
        TCisloBoduK k = Cb.c12();
        k.c3.bo = static_cast<uint16_t>(Bo);
        Cb.SetC12(k);
    }
}

bool TFSezPreh::StiskRadku(QListWidget* lb, int32_t Row, int32_t x) {
    QListWidgetItem* i = lb->item(Row);
    if (!i || !XYZ)
        return false;
    const QString t = i->text();
    if (lb == lbKU)
        return StiskKU(lb, Row);
    if (lb == lbNac) {
        const int32_t n = DelkaNacrtu();
        int32_t nac = 0, bo = 1;
        // With a 4-character sketch the point is read from columns 13 to 16, with 5 characters
        // from 14 to 17. A press at x up to 80 skips that and keeps bo at 1. MaxCB keeps its
        // point, so the drag runs to the end of the range.
        if (!CisloZRadku(t, 1, n, nac) || (x > LevyOkraj && !CisloZRadku(t, n + 9, 4, bo)))
            return false;
        NastavNacrt(nac, PrefixKU(aKat));
        NastavBod(MinCB, bo);
        aZpmz = nac;
        return true;
    }
    if (lb == lbVol) {
        int32_t od = 0, po = 0;
        if (!CisloZRadku(t, 1, 4, od))
            return false;
        // A row with 12 in columns 1 to 4 and 20 in columns 7 to 10 gives 12 to 20. With no second
        // number, or one below the first, the range is the single point 12.
        if (!CisloZRadku(t, 7, 4, po) || po < od)
            po = od;
        NastavBod(MinCB, od);
        NastavBod(MaxCB, po);
        return true;
    }
    return false;
}

// A press arms the drag, a move beyond the platform's drag distance starts it and a release
// disarms it. The events still go on to the list box, so the press is handled here before the box
// changes its selection.
bool TFSezPreh::eventFilter(QObject* o, QEvent* e) {
    QListWidget* lb = nullptr;
    for (QListWidget* l : {lbKU, lbNac, lbVol})
        if (o == l->viewport())
            lb = l;
    if (!lb)
        return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        FTahZ = nullptr;
        const int row = lb->indexAt(me->position().toPoint()).row();
        if (me->button() == Qt::LeftButton && row >= 0 && StiskRadku(lb, row, me->position().toPoint().x())) {
            FTahZ = lb;
            FTahStart = me->position().toPoint();
        }
    } else if (e->type() == QEvent::MouseMove && FTahZ == lb) {
        auto* me = static_cast<QMouseEvent*>(e);
        if ((me->buttons() & Qt::LeftButton) &&
            (me->position().toPoint() - FTahStart).manhattanLength() >= QApplication::startDragDistance())
            Tahni(lb);
    } else if (e->type() == QEvent::MouseButtonRelease) {
        FTahZ = nullptr;
    }
    return QWidget::eventFilter(o, e);
}

void TFSezPreh::Tahni(QListWidget* lb) {
    // Disarmed first: a running drag handles the mouse release itself, so the list box may not see
    // it and a later move would start a second drag.
    FTahZ = nullptr;
    auto* drag = new QDrag(lb);
    drag->setMimeData(NovaPrehData(Rozsah()));
    ExecDrag(*drag, Qt::CopyAction);
}

// The main form becomes the parent, so Qt deletes the window with it unless Close did so earlier.
TFSezPreh* NovySezPreh(TXyzObj0& List) {
    QWidget* owner = TQtPlacementTarget::MainForm();
    if (List.SezTyp() == ss_qy15)
        return new TFSezPrehM(owner);
    return new TFSezPrehK(owner);
}

} // namespace tarvo
