/*
 * Builds a 2D transformation key for a point list in one of three ways, one per tab: from pairs of
 * identical points, from two origins with a rotation, or from six typed coefficients. Field edits,
 * grid clicks, drags and map clicks change the rows or origins in S; a new key then fills the
 * result labels, enables OK and goes through PreviewKlic to the list's drawing source. Steps that
 * must wait for the current event are posted to the window's own receiver and arrive in Zprava.
 * S.FStat says which side takes the next point, 1 the old and 2 the new, and FNastavuje is set
 * while code fills number fields, so that their handlers do not take this for typing.
 */
#include "transform/qt/SezTransf.h"

#include "transform/qt/TrKresli.h" // PrekresliVse, the identical points' look

#include "display/DGBroker.h"            // TEventRec, GDM_MOUSEDOWN, GDM_NEXTKEYPT
#include "display/DGData_S.h"            // TGDSourceS
#include "display/DgContext.h"           // Disp().BlizkeGlob
#include "display/DgData.h"              // GDM_GDSCLOSED
#include "pointlists/SezObj0.h"          // MsgSezPreh, GDM_SEZSKUPINA, GDM_MARKPOINT
#include "pointlists/qt/SezLst.h"        // SezLstPorts
#include "foundation/DSysUtil_Numbers.h" // RadZGonu, ReadFloatComma
#include "foundation/SIGLIB_CodePage.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"       // MainPomPtr
#include "shell/UActLst.h"            // TCmdStateGuard
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT
#include "workdrawing/MainPomPort.h"  // the magnifier

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace tarvo {

using platform::MessageBus;

namespace {

QString Qu(const std::string& s) {
    return QString::fromStdString(s);
}

// Holds the one window. The QPointer turns null by itself when the widget is destroyed, so callers
// get null and not a stale address.
QPointer<TFSezTransf>& TransfOkno() {
    static QPointer<TFSezTransf> okno;
    return okno;
}

// The wide range replaces Qt's default of 0 to 99.99, which would clamp coordinates. With keyboard
// tracking off, valueChanged comes when the number is finished and not after each digit. The box
// rounds what it is given: with 2 decimals, 1.239 is held as 1.24.
QDoubleSpinBox* Pole(QWidget* Parent, int Decimals) {
    auto* e = new QDoubleSpinBox(Parent);
    e->setDecimals(Decimals);
    e->setRange(-1e9, 1e9);
    e->setKeyboardTracking(false);
    return e;
}

// A typed coordinate, a decimal comma accepted; false for no number.
bool Souradnice(const QLineEdit* e, double& v) {
    // An unreadable text leaves v as it was, so the caller must test the result before using it.
    const std::optional<double> r = ReadFloatComma(e->text().toStdString());
    if (r)
        v = *r;
    return r.has_value();
}

// Without a main window or a broker there is nobody to offer the key point to, and the call does
// nothing.
void NastavKrStat(TKrStat s) {
    if (TMainPom* pom = MainPomPtr(); pom && pom->GDB)
        pom->GDB->KrStat = s;
}

} // namespace

TFSezTransf* SezTransfOkno() {
    return TransfOkno().data();
}

// Builds the pages first, then the filters and connections, and chooses the tab last. The pages
// must be added in the order of the st... constants, because handlers compare those with the
// current index. VytvorStranku has to run before the fields of the identical points are given
// filters and handlers below.
TFSezTransf::TFSezTransf(QWidget* Owner)
    : QWidget(Owner, Qt::Window), OldECmd(std::make_unique<TCmdStateGuard>(std::vector<uint16_t>{}, false)) {
    setObjectName("SezTransf");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    lay->addWidget(Tabs);

    // "Posun + rotace"
    {
        auto* p = new QWidget(Tabs);
        auto* v = new QVBoxLayout(p);
        auto* poc = new QGroupBox(QString::fromUtf8("Poloha počátku"), p);
        auto* f = new QFormLayout(poc);
        edY0 = Pole(poc, 2);
        edX0 = Pole(poc, 2);
        CBxXY0 = new QCheckBox(QString::fromUtf8("Poloha neuzamčena"), poc);
        f->addRow("Y", edY0);
        f->addRow("X", edX0);
        f->addRow(CBxXY0);
        v->addWidget(poc);
        GBxParam = new QGroupBox(QString::fromUtf8("Parametry transformace"), p);
        auto* g = new QFormLayout(GBxParam);
        edDY = Pole(GBxParam, 2);
        edDX = Pole(GBxParam, 2);
        edRota = Pole(GBxParam, 4);
        g->addRow("D&Y", edDY);
        g->addRow("D&X", edDX);
        g->addRow("&Rotace", edRota);
        GBxParam->setEnabled(false);
        v->addWidget(GBxParam);
        auto* nov = new QGroupBox(QString::fromUtf8("Nová poloha počátku"), p);
        auto* n = new QFormLayout(nov);
        edYN = Pole(nov, 2);
        edXN = Pole(nov, 2);
        n->addRow("Y", edYN);
        n->addRow("X", edXN);
        v->addWidget(nov);
        Tabs->addTab(p, QString::fromUtf8("Posun + rotace"));
    }
    VytvorStranku(Tabs);
    // "Klávesnice"
    {
        auto* p = new QWidget(Tabs);
        auto* g = new QGridLayout(p);
        // Indexes 0 and 3 are the shifts and get 2 decimals; the other four are multipliers of the
        // coordinates and need 8.
        for (size_t i = 0; i < edA.size(); ++i)
            edA[i] = Pole(p, i % 3 == 0 ? 2 : 8);
        const char* const popisky[] = {"Y= ", "+x' * ", "+y' * ", "X= ", "+x' * ", "+y' * "};
        // Two rows of three label and field pairs: i = 4 falls in row 1, its label in column 2 and
        // its field in column 3.
        for (int i = 0; i < 6; ++i) {
            g->addWidget(new QLabel(popisky[i], p), i / 3, (i % 3) * 2);
            g->addWidget(edA[size_t(i)], i / 3, (i % 3) * 2 + 1);
        }
        Tabs->addTab(p, QString::fromUtf8("Klávesnice"));
    }

    PanVysledek = new QWidget(this);
    auto* vys = new QVBoxLayout(PanVysledek);
    for (QLabel*& l : Vysledek) {
        l = new QLabel(PanVysledek);
        l->setFont(QFont("Monospace"));
        vys->addWidget(l);
    }
    PanVysledek->hide();
    lay->addWidget(PanVysledek);
    auto* dole = new QHBoxLayout;
    btnOK = new QPushButton("OK", this);
    btnOK->setEnabled(false);
    BtnRedr = new QPushButton(QString::fromUtf8("&Překresli"), this);
    AutoRedr = new QCheckBox(QString::fromUtf8("&automaticky"), this);
    BitBtn1 = new QPushButton(QString::fromUtf8("Zavřít"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{btnOK, BtnRedr, AutoRedr})
        dole->addWidget(w);
    dole->addStretch();
    dole->addWidget(BitBtn1);
    lay->addLayout(dole);

    // Cleared before the callback is set, so this first clearing cannot call back into a window
    // still being built.
    S.Radky.ClearRadky();
    S.Radky.KlicZmenen = [this](TListDatKlice&) { KlicZmenen(); };
    Protokol = [](const std::string& line) {
        if (TMainPom* pom = MainPomPtr())
            pom->AddPrn(1, line);
    };
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { Zprava(m); });
    for (QLineEdit* e : {oeCisBod1, oeCisBod2})
        e->installEventFilter(this);
    for (QDoubleSpinBox* e : {edY0, edX0, edYN, edXN, edRota, edDY, edDX})
        e->installEventFilter(this);
    // A point dragged from the list's window onto the group being entered.
    for (QGroupBox* g : {GBxStara, GBxNova}) {
        g->setAcceptDrops(true);
        g->installEventFilter(this);
    }

    // Connected after the pages exist: adding the first page already changes the current index,
    // and ZmenaTabu must not run on half-built controls.
    connect(Tabs, &QTabWidget::currentChanged, this, [this] { ZmenaTabu(); });
    // Locking the old origin passes the entry to the new one: FStat becomes 2, the shift and
    // rotation fields open and the old origin's fields close. MapaKlik reads the same two states.
    connect(CBxXY0, &QCheckBox::toggled, this, [this](bool on) {
        CBxXY0->setText(QString::fromUtf8(on ? "Poloha uzamčena" : "Poloha neuzamčena"));
        S.FStat = on ? 2 : 1;
        GBxParam->setEnabled(on);
        edY0->setEnabled(!on);
        edX0->setEnabled(!on);
    });
    // Wraps a handler so that it runs on the user's changes alone; values set while FNastavuje is
    // on are passed over.
    const auto zmena = [this](QDoubleSpinBox* e, const std::function<void()>& f) {
        connect(e, &QDoubleSpinBox::valueChanged, this, [this, f] {
            if (!FNastavuje)
                f();
        });
    };
    zmena(edY0, [this] { SetStaryPocatek({edX0->value(), edY0->value()}); });
    zmena(edX0, [this] { SetStaryPocatek({edX0->value(), edY0->value()}); });
    zmena(edYN, [this] { SetNovyPocatek({edXN->value(), edYN->value()}); });
    zmena(edXN, [this] { SetNovyPocatek({edXN->value(), edYN->value()}); });
    // A shift is turned into a new origin, old plus difference: with edX0 at 100 and edDX typed as
    // 5, the new X is 105.
    zmena(edDY, [this] { SetNovyPocatek({edX0->value() + edDX->value(), edY0->value() + edDY->value()}); });
    zmena(edDX, [this] { SetNovyPocatek({edX0->value() + edDX->value(), edY0->value() + edDY->value()}); });
    zmena(edRota, [this] { SetRotace(edRota->value()); });
    for (QDoubleSpinBox* e : edA)
        zmena(e, [this] { Klavesnice(); });
    const auto souradnice = [this](QLineEdit* e, bool Nova, bool Y) {
        connect(e, &QLineEdit::editingFinished, this, [this, e, Nova, Y] {
            TRadekDatKlice* r = S.Radky.ActRad;
            double v = 0;
            if (FNastavuje || !r || !Souradnice(e, v))
                return;
            // The whole point is read, one coordinate replaced and the point written back, so the
            // other coordinate survives. Typing Y = 200 over X = 100, Y = 150 stores X = 100, Y =
            // 200.
            TDPoint p = Nova ? r->BC() : r->BZ();
            (Y ? p.Y : p.X) = v;
            if (Nova)
                r->SetBC(p);
            else
                r->SetBZ(p);
            ObnovMrizku();
        });
    };
    souradnice(oeY1, false, true);
    souradnice(oeX1, false, false);
    souradnice(oeY2, true, true);
    souradnice(oeX2, true, false);
    connect(oeCisBod1, &QLineEdit::textEdited, this, [this] { Cervene(oeCisBod1, false); });
    connect(oeCisBod2, &QLineEdit::textEdited, this, [this] { Cervene(oeCisBod2, false); });
    connect(cbxTransf, &QComboBox::currentIndexChanged, this, [this](int i) {
        S.Radky.SetTypTransf(i);
        ObnovMrizku();
    });
    connect(BtnNovBodKlc, &QPushButton::clicked, this, [this] { NovyBod(); });
    // Column 1 switches the row's active state; a click elsewhere makes the row current. Columns 2
    // and 3 also choose group 0 or 1, posted so that the row is already current when Aktivuj looks
    // at it.
    connect(Lst1, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == 1)
            PrepniAktivni(row);
        else
            VyberRadek(row);
        if (col == 2 || col == 3)
            Post(GDM_TRSKUPINA, col - 2);
    });
    // With automatic redrawing on, PreviewKlic redraws at each new key and the button has nothing
    // left to do.
    connect(AutoRedr, &QCheckBox::toggled, BtnRedr, [this](bool on) { BtnRedr->setEnabled(!on); });
    connect(BtnRedr, &QPushButton::clicked, this, [this] { Prekresli(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
    // Done after the connections, so that the change of page goes through ZmenaTabu and starts
    // from empty rows.
    Tabs->setCurrentIndex(stIdent);
    Aktivuj(0);
    TransfOkno() = this;
}

// The receiver and the callback both hold this, so they are released before the members go;
// otherwise a late message or row change would reach a destroyed window.
TFSezTransf::~TFSezTransf() {
    NastavKrStat({}); // no "next key point" is offered once the window is gone
    MessageBus().Unregister(FReceiver);
    S.Radky.KlicZmenen = nullptr;
    if (TransfOkno() == this)
        TransfOkno() = nullptr;
}

// A null list does not close at once but posts GDM_TRZAVRI, so the caller's event can finish with
// the window still there; until then S keeps the old list. The number fields are limited to the
// length the new list's numbers may have.
void TFSezTransf::SetXYZ(TXyzObj0* List) {
    if (List == S.XYZ())
        return;
    if (!List) {
        MessageBus().Post(FReceiver, GDM_TRZAVRI);
        return;
    }
    S.SetXYZ(List);
    for (QLineEdit* e : {oeCisBod1, oeCisBod2})
        e->setMaxLength(S.CisDelka());
}

void TFSezTransf::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    setWindowTitle(Qu(SeznamVybrano(S.XYZ())));
}

// Enter in a number field goes on to its Y field and looks the number up; on the shift tab it moves
// along edY0, edX0, the lock box and edYN, edXN, edRota, edDY, edDX, edRota.
bool TFSezTransf::eventFilter(QObject* Object, QEvent* Event) {
    // Gives 1 for the old group and 2 for the new, the same values as S.FStat, and 0 for other
    // objects.
    const auto skupina = [&] { return Object == GBxStara ? 1 : Object == GBxNova ? 2 : 0; };
    if ((Event->type() == QEvent::DragEnter || Event->type() == QEvent::Drop) && skupina()) {
        // The cast fits both events, as Qt derives the drag-enter event from QDropEvent.
        auto* d = static_cast<QDropEvent*>(Event);
        const TDSezMsg* bod = TazenyBodSeznamu(*d->mimeData(), S.XYZ());
        // A point is taken only by the group now being entered; a drag over the other group is
        // refused.
        bool muze = bod && S.FStat == skupina();
        if (muze && Event->type() == QEvent::Drop) {
            // The point as the list holds it now, by its number.
            std::string tisk;
            TDPoint p;
            muze = S.Vyhledej(S.XYZ()->TiskCisBod(bod->Bod.CbN), tisk, p) == TNalez::Nalezen;
            if (muze)
                VezmiBod(skupina(), tisk, p);
        }
        // Accepting on enter is what lets the drop arrive later. On a drop, muze also says whether
        // the number was still found.
        muze ? d->acceptProposedAction() : d->ignore();
        return true;
    }
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (Object == oeCisBod1 || Object == oeCisBod2) {
                // The focus moves on before the posted search runs, so a search that fails can put
                // it back into the number field.
                const bool stara = Object == oeCisBod1;
                (stara ? oeY1 : oeY2)->setFocus();
                Post(stara ? GDM_TRHLEDEJ1 : GDM_TRHLEDEJ2, 0);
                return true;
            }
            // Enter is swallowed here. The typed number is still committed, because a spin box
            // takes over its text when it loses the focus.
            const std::pair<QObject*, QWidget*> dalsi[] = {{edY0, edX0},   {edX0, CBxXY0}, {edYN, edXN},
                                                           {edXN, edRota}, {edRota, edDY}, {edDY, edDX},
                                                           {edDX, edRota}};
            for (const auto& [z, na] : dalsi)
                if (Object == z) {
                    na->setFocus();
                    return true;
                }
        }
    }
    return QWidget::eventFilter(Object, Event);
}

// Serves drags and map clicks alike. When DoStare reports that the row still waits for its new
// point, the entry passes to the new group, so old and new points can be given in turn.
void TFSezTransf::VezmiBod(int32_t Skupina, const std::string& Cislo, const TDPoint& P) {
    if (Skupina == 1) {
        oeCisBod1->setText(Qu(Cislo));
        const bool ceka = S.DoStare(Cislo, P);
        UkazRadek();
        if (ceka)
            Aktivuj(1);
    } else {
        oeCisBod2->setText(Qu(Cislo));
        S.DoNove(Cislo, P);
        UkazRadek();
    }
    ObnovMrizku();
}

void TFSezTransf::Post(uint32_t Msg, int64_t WParam) {
    MessageBus().Post(FReceiver, Msg, WParam);
}

// Handles the window's own posted messages and the broadcasts of the map and the drawings. The
// pointer form of any_cast gives null for a payload of another type, so such a message is dropped
// and does not throw.
void TFSezTransf::Zprava(platform::TMessage& M) {
    switch (M.Msg) {
    case GDM_TRHLEDEJ1:
    case GDM_TRHLEDEJ2:
        HledejCislo(M.Msg == GDM_TRHLEDEJ1 ? 1 : 2);
        break;
    case GDM_TRPOCITEJ:
        Pocitej();
        break;
    case GDM_TRSKUPINA:
        Aktivuj(static_cast<int32_t>(M.WParam));
        break;
    case GDM_TRZAVRI:
        close();
        break;
    case GDM_VIEWEVENT:
        if (const auto* e = std::any_cast<TEventRec*>(&M.LParam); e && *e && isVisible()) {
            if ((*e)->ev == GDM_MOUSEDOWN && (*e)->evButton == platform::mbLeft)
                MapaKlik(**e);
            else if ((*e)->ev == GDM_NEXTKEYPT && Tabs->currentIndex() == stIdent)
                BtnNovBodKlc->click();
        }
        break;
    case GDM_GDSCLOSED:
        // The window keeps no list whose layer is gone.
        // Compared with the rows' source: the list itself is already freed then.
        if (const auto* g = std::any_cast<TGDSource*>(&M.LParam); g && *g && S.XYZ() && S.Radky.Gds() == *g) {
            // The pointer is dropped before closing, because redrawing and OK go through S.XYZ()
            // and would use a freed list.
            S.SetXYZ(nullptr);
            close();
        }
        break;
    default:
        break;
    }
}

// Skupina hands the choice to the other forms and keeps the focus in the field. Chyba leaves the
// text and marks it red, Chybi first writes the number in its printed form. A found number is
// stored in the row, and an old point may open the new group.
void TFSezTransf::HledejCislo(int32_t Skupina) {
    QLineEdit* pole = Skupina == 1 ? oeCisBod1 : oeCisBod2;
    std::string tisk;
    TDPoint p;
    switch (S.Vyhledej(pole->text().toStdString(), tisk, p)) {
    case TNalez::Skupina:
        MessageBus().SendToAllForms(GDM_SEZSKUPINA, 0, S.XYZ());
        pole->setFocus();
        return;
    case TNalez::Chyba:
        Cervene(pole, true);
        pole->setFocus();
        return;
    case TNalez::Chybi:
        pole->setText(Qu(tisk));
        Cervene(pole, true);
        return;
    case TNalez::Nalezen:
        break;
    }
    pole->setText(Qu(tisk));
    Cervene(pole, false);
    if (Skupina == 1) {
        const bool ceka = S.DoStare(tisk, p);
        UkazRadek();
        if (ceka)
            Aktivuj(1);
    } else {
        S.DoNove(tisk, p);
        UkazRadek();
    }
    ObnovMrizku();
}

// On the shift tab FStat and the lock box must agree: 1 and unlocked sets the old origin, 2 and
// locked the new one. On the tab of identical points the click is turned into the number of a
// point near it.
void TFSezTransf::MapaKlik(const TEventRec& e) {
    if (Tabs->currentIndex() == stPosun) {
        if (!MainPomPort().MysPlati())
            return;
        if (S.FStat == 1 && !CBxXY0->isChecked())
            SetStaryPocatek(e.evP);
        else if (S.FStat == 2 && CBxXY0->isChecked())
            SetNovyPocatek(e.evP);
        return;
    }
    // An identical point takes the left button alone or with Ctrl, never a double click's second press.
    const TShiftState levy{platform::ssLeft}, sCtrl{platform::ssLeft, platform::ssCtrl};
    // The button sets are compared for equality, so a click with some further key held is not
    // taken either.
    if (Tabs->currentIndex() != stIdent || (e.evShift != levy && e.evShift != sCtrl) || !Disp().BlizkeGlob)
        return;
    TSelObjVert_2 v;
    const std::string cislo = Disp().BlizkeGlob->GetCisloBodu(&e, v, nullptr);
    if (cislo.empty())
        return;
    // FStat is 1 or 2 here, which is just the group number that VezmiBod expects.
    VezmiBod(S.FStat, cislo, v.XY);
}

// Groups count from 0 here, while FStat and VezmiBod count from 1. Bit 1 of stav means that the
// row has its old point; without it the new group cannot be opened and the call falls back to
// group 0, where the test is skipped and the recursion ends.
void TFSezTransf::Aktivuj(int32_t Skupina) {
    const TRadekDatKlice* r = S.Radky.ActRad;
    if (Skupina == 1 && !(r && (r->stav & 1))) {
        Aktivuj(0);
        return;
    }
    S.FStat = Skupina == 1 ? 2 : 1;
    Zvyrazni(GBxStara, Skupina == 0);
    Zvyrazni(GBxNova, Skupina == 1);
    S.Oznac(Skupina);
}

// Adds a row and empties the fields under FNastavuje. The map's offer of a next point is withdrawn
// until KlicZmenen restores it.
void TFSezTransf::NovyBod() {
    S.Radky.AddRadek();
    FNastavuje = true;
    for (QLineEdit* e : {oeCisBod1, oeY1, oeX1, oeCisBod2, oeY2, oeX2})
        e->clear();
    FNastavuje = false;
    NastavKrStat({});
    Aktivuj(0);
    ObnovMrizku();
}

// Called by the rows when their key changes. No result lines means no key: the panel is hidden and
// OK closed, while the preview key stays as it was. With a key, the centroids of the fit become
// the origins that RedrawCentr and Pocitej work with.
void TFSezTransf::KlicZmenen() {
    TListDatKlice& r = S.Radky;
    const std::vector<std::string> lines = S.VysledekKlice();
    if (lines.empty()) {
        PanVysledek->hide();
        btnOK->setEnabled(false);
    } else {
        r.OldCentr = r.Err.ts;
        r.NewCentr = r.Err.tn;
        UkazVysledek(lines);
        PreviewKlic(r.Klic());
        btnOK->setEnabled(true);
    }
    BtnNovBodKlc->setEnabled(true);
    NastavKrStat({kr_NovyBodKlice});
    ObnovMrizku();
}

// On the tab of identical points the rows are fitted anew, and OK is opened even when the result
// is the identity. On the others the key comes from the two origins and the rotation kept in the
// rows, which SetRotace stores there.
void TFSezTransf::Pocitej() {
    if (Tabs->currentIndex() == stIdent) {
        S.Radky.PocitejKlic();
        // The key the result lines show, the identity while too few rows remain.
        PreviewKlic(S.Radky.Err.ier == 0 ? S.Radky.Klic() : T2DTransf{});
        btnOK->setEnabled(true);
        return;
    }
    const TDPoint stary{edX0->value(), edY0->value()}, novy{edXN->value(), edYN->value()};
    // The origins and the rotation are the identical points' centroids and rotation, which the centroid
    // lines show.
    TListDatKlice& r = S.Radky;
    r.OldCentr = stary;
    r.NewCentr = novy;
    const T2DTransf k = TSezTransfStav::KlicPosunRotace(stary, novy, r.AnalKlic().rot);
    TAnal2DTransf a;
    AnalTransfRec(k, a);
    UkazVysledek(TSezTransfStav::Vysledek(k, a, 0, {novy.X - stary.X, novy.Y - stary.Y}));
    PreviewKlic(k);
    btnOK->setEnabled(true);
}

// While unlocked, the new origin follows the old one, so the shift stays zero. Pocitej is called
// once more because SetNovyPocatek returns early when its fields already agree.
void TFSezTransf::SetStaryPocatek(const TDPoint& P) {
    FNastavuje = true;
    edY0->setValue(P.Y);
    edX0->setValue(P.X);
    FNastavuje = false;
    if (!CBxXY0->isChecked()) {
        SetNovyPocatek(P);
        Pocitej();
    }
}

void TFSezTransf::SetNovyPocatek(const TDPoint& P) {
    // Setting fields that already show this point would only repeat the computation. Both
    // differences are compared too, since they go stale when the old origin alone has changed.
    if (P.X == edXN->value() && P.Y == edYN->value() && edDY->value() == P.Y - edY0->value() &&
        edDX->value() == P.X - edX0->value())
        return;
    FNastavuje = true;
    edYN->setValue(P.Y);
    edXN->setValue(P.X);
    edDY->setValue(P.Y - edY0->value());
    edDX->setValue(P.X - edX0->value());
    FNastavuje = false;
    Pocitej();
}

// The rows keep the angle in radians: 100 gon, a quarter turn, is stored as about 1.5708.
void TFSezTransf::SetRotace(double Gon) {
    S.Radky.SetAnalRot(Gon * RadZGonu);
    Pocitej();
}

// Reads the Y equation first, as the page shows it: fields 0 to 2 are A20 to A22, fields 3 to 5
// are A10 to A12. A typed key has no origins, so the shift between them is passed as zero.
void TFSezTransf::Klavesnice() {
    T2DTransf k;
    k.A20 = edA[0]->value();
    k.A21 = edA[1]->value();
    k.A22 = edA[2]->value();
    k.A10 = edA[3]->value();
    k.A11 = edA[4]->value();
    k.A12 = edA[5]->value();
    TAnal2DTransf a;
    AnalTransfRec(k, a);
    UkazVysledek(TSezTransfStav::Vysledek(k, a, 0, {0, 0}));
    PreviewKlic(k);
    btnOK->setEnabled(true);
}

// Labels beyond the given lines are blanked, so nothing of an earlier result stays on show.
void TFSezTransf::UkazVysledek(const std::vector<std::string>& Lines) {
    for (size_t i = 0; i < Vysledek.size(); ++i)
        Vysledek[i]->setText(i < Lines.size() ? Qu(Lines[i]) : QString());
    PanVysledek->show();
}

// Without a list or its drawing source the key goes nowhere. It is stored in the source in either
// case, but drawn at once only with automatic redrawing on.
void TFSezTransf::PreviewKlic(const T2DTransf& Key) {
    if (TXyzObj0* l = S.XYZ(); l && l->SezGds()) {
        l->SezGds()->SetPomTrKlic(Key);
        if (AutoRedr->isChecked())
            Prekresli();
    }
}

void TFSezTransf::Prekresli() {
    TXyzObj0* l = S.XYZ();
    if (!l || !l->SezGds())
        return;
    platform::TMessageBus& bus = MessageBus();
    bus.Send(bus.MainWindow(), GDM_MARKPOINT, 0);
    S.Radky.RedrawCentr();
    PrekresliVse();
}

// OK is disabled first, so a second click cannot write the protocol twice. The messages are
// addressed to the main window, so they still find their receiver after this window has closed.
void TFSezTransf::BtnOkClick() {
    btnOK->setEnabled(false);
    NastavKrStat({});
    std::vector<std::string> lines;
    // isHidden tells whether the panel itself was hidden; isVisible would also depend on the
    // window around it.
    if (!PanVysledek->isHidden())
        for (const QLabel* l : Vysledek)
            lines.push_back(l->text().toStdString());
    TXyzObj0* l = S.XYZ();
    const TDpTestKrSR kruh = l && l->SezGds() ? l->SezGds()->DpTestKrSR : TDpTestKrSR{UndefDPoint, -1};
    for (const std::string& line : S.Protokol(Tabs->currentIndex(), lines, kruh))
        Protokol(line);
    platform::TMessageBus& bus = MessageBus();
    if (l)
        bus.Post(bus.MainWindow(), MsgSezPreh, 0, l);
    if (PostMsg)
        bus.Post(bus.MainWindow(), PostMsg, 0, Lparam);
    close();
}

// ActIndex and ActRad name the same row and must change together. A row that does not exist
// changes nothing.
void TFSezTransf::VyberRadek(int32_t Row) {
    TListDatKlice& r = S.Radky;
    if (!r.GetRadek(Row))
        return;
    r.ActIndex = Row;
    r.ActRad = r.GetRadek(Row);
    UkazRadek();
}

void TFSezTransf::PrepniAktivni(int32_t Row) {
    TRadekDatKlice* r = S.Radky.GetRadek(Row);
    // Only a row with both points, stav 1 + 2 = 3, can be switched in or out of the fit.
    if (!r || r->stav != 3)
        return;
    // The residual belongs to the fit made before the switch, so it is cleared until the posted
    // computation gives a new one.
    r->Odch = UndefDPoint;
    r->Setakt(!r->akt());
    Post(GDM_TRPOCITEJ, 0);
    ObnovMrizku();
}

// A coordinate or residual in the list's decimals; nothing while undefined.
QString TFSezTransf::Hodnota(double v) const {
    return TextSouradnice(v, S.DesM);
}

// The texts are set under FNastavuje, so that showing a row does not write its rounded coordinates
// back into it.
void TFSezTransf::UkazRadek() {
    const TRadekDatKlice* r = S.Radky.ActRad;
    if (!r)
        return;
    FNastavuje = true;
    oeCisBod1->setText(Qu(AnsiToUtf8(r->cb1.Str())));
    oeY1->setText(Hodnota(r->BZ().Y));
    oeX1->setText(Hodnota(r->BZ().X));
    oeCisBod2->setText(Qu(AnsiToUtf8(r->cb2.Str())));
    oeY2->setText(Hodnota(r->BC().Y));
    oeX2->setText(Hodnota(r->BC().X));
    FNastavuje = false;
}

void TFSezTransf::ObnovMrizku() {
    VyplnMrizku(*Lst1, S.Radky, S.DesM);
}

void TFSezTransf::VymazIdent() {
    S.Radky.ClearRadky();
    FNastavuje = true;
    for (QLineEdit* e : {oeCisBod1, oeY1, oeX1, oeCisBod2, oeY2, oeX2})
        e->clear();
    FNastavuje = false;
    Aktivuj(0);
    ObnovMrizku();
}

void TFSezTransf::ZmenaTabu() {
    FNastavuje = true;
    edRota->setValue(0);
    // The box's own handler is not held back by FNastavuje and reopens the old origin. It runs
    // only when the box was checked, so FStat is also set directly below.
    CBxXY0->setChecked(false); // FStat 1: the origin unlocked
    FNastavuje = false;
    S.FStat = 1;
    VymazIdent();
    // The key of the other tab is gone with its rows: no result, no OK, the identity as the preview.
    PanVysledek->hide();
    btnOK->setEnabled(false);
    PreviewKlic(T2DTransf{});
}

// An open window is reused: it gets the new list, and the message of the earlier caller is
// replaced. A new one enters itself in TransfOkno and is freed when closed, so the reference must
// not be kept past that.
TFSezTransf& OtevriSezTransf(TXyzObj0& List, uint32_t PostMsg, int64_t Lparam) {
    TFSezTransf* w = SezTransfOkno();
    if (!w)
        w = new TFSezTransf(SezLstPorts().Owner ? SezLstPorts().Owner() : nullptr);
    w->SetXYZ(&List);
    w->PostMsg = PostMsg;
    w->Lparam = Lparam;
    w->show();
    w->raise();
    return *w;
}

} // namespace tarvo
