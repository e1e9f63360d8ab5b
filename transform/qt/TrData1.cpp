/*
 * Lets the user pick a drawing and then works out a 2D transformation key for it: from six
 * coefficients, a shift with rotation, identical points, a saved key, or pairs of near points
 * found in two lists. The working key is kept in PomTrKlic; it changes the drawing only through
 * Aplikuj, which Prekresli calls on request and OK calls for a key still waiting. Radky holds the
 * point rows, both origins and the fit shared by the tabs, and reports a new fit through
 * KlicZmenen. Drawings may be closed while the window or one of its dialogs is open, so Zavren
 * drops their pointers and code that ran a dialog tests them again.
 */
#include "transform/qt/TrData1.h"

#include "display/DGBroker.h"             // TEventRec, GDM_MOUSEDOWN
#include "display/DGBroker_View.h"        // SetJeFit
#include "display/DgContext.h"            // Disp(): the finder and its filters
#include "display/DgData.h"               // SourceTypeHas, NabizenyZdroj
#include "foundation/DStream_TxFile.h"    // WriteTextLines
#include "foundation/DSysUtil_DateTime.h" // DateToShortStr, DateTimeToStr
#include "foundation/DSysUtil_Numbers.h"  // ReadFloatComma, GonyZRad
#include "foundation/DSysUtil_Records.h"  // the user's decimal separator
#include "foundation/qt/QtFilter.h"
#include "foundation/qt/QtForms.h" // window placement
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/QtLoops.h" // ExecDialog, ExecError
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h" // SameTextUtf8
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"      // TCmdStateGuard
#include "pointlists/SezObj0.h" // GDM_SEZSKUPINA
#include "transform/TrData1.h"
#include "transform/pointexport/SezTransf.h" // KlicPosunRotace, VyhledejBod
#include "transform/qt/TrKresli.h"           // PrekresliVse, the identical points' look
#include "pointlists/qt/SezLst.h"            // SezLstPorts: the application owner
#include "foundation/qt/QtHelp.h"            // HelpKey
#include "workdrawing/DWorkGds.h"            // TGdsPoly
#include "workdrawing/DWorkGds_Msg.h"        // GDM_VIEWEVENT, GDM_REDRAWALL
#include "workdrawing/MainPomPort.h"         // the magnifier
#include "workdrawing/SeznamZdroje.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableWidget>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

using platform::Format;
using platform::MessageBus;

namespace {

QString QText(const std::string& s) {
    return QString::fromStdString(s);
}

// Holds the one window; the QPointer turns null when the widget is destroyed.
QPointer<TFTrKlDat1>& TrOkno() {
    static QPointer<TFTrKlDat1> okno;
    return okno;
}

// A typed number, a decimal comma accepted.
std::optional<double> Hodnota(const QLineEdit* e) {
    // Gives no value for an empty or unreadable text, which callers treat as nothing typed.
    return ReadFloatComma(e->text().trimmed().toStdString());
}

// Setting text from code emits no textEdited, so handlers of the user's typing do not run.
void Nastav(QLineEdit* e, double v, int Decimals) {
    e->setText(QText(Format("%0.*f", {Decimals, v})));
}

// The commands that stay enabled while the window holds the command table: new windows, magnifier,
// point overview and search, the selections and the fences.
const std::vector<uint16_t> PovoleneFn = {3, 4, 24, 31, 32, 36, 76, 117, 127, 175, 176, 177, 178};

constexpr const char* TrDataSection = "TrData";

// Lines are dropped when there is no main window to show them.
void Protokol(const std::string& Line) {
    if (TMainPom* pom = MainPomPtr())
        pom->AddPrn(1, Line);
}

} // namespace

TFTrKlDat1* TrDataOkno() {
    return TrOkno().data();
}

// Builds both pages, then the rows, filters and connections, and last the saved settings. The tabs
// must be added in the order of the td... constants, because ZmenaTabu, MapaKlik and OK compare
// those with the current index.
TFTrKlDat1::TFTrKlDat1(QWidget* Owner) : QWidget(Owner, Qt::Window) {
    setObjectName("TrData");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Transformace");
    auto* lay = new QVBoxLayout(this);
    // Index 0 is the choice of the drawing, index 1 the work on its key; MapaKlik takes clicks
    // only on index 1.
    Notebook1 = new QStackedWidget(this);
    lay->addWidget(Notebook1);

    // Page "Vyber"
    {
        auto* p = new QWidget(Notebook1);
        auto* v = new QVBoxLayout(p);
        auto* hlavicka = new QLabel(
            QString::fromUtf8("   Výkresy             dx          dx        qx      qy  stočení"), p);
        hlavicka->setFont(QFont("Monospace"));
        v->addWidget(hlavicka);
        VListBox = new QListWidget(p);
        VListBox->setFont(QFont("Monospace"));
        v->addWidget(VListBox);
        auto* h = new QHBoxLayout;
        Button3 = new QPushButton("Vypnout transformaci", p);
        Button2 = new QPushButton(QString::fromUtf8("Dále >"), p);
        h->addWidget(Button3);
        h->addStretch();
        h->addWidget(Button2);
        v->addLayout(h);
        Notebook1->addWidget(p);
    }
    // Page "Transf"
    auto* transf = new QWidget(Notebook1);
    auto* tv = new QVBoxLayout(transf);
    PageControl1 = new QTabWidget(transf);
    tv->addWidget(PageControl1);
    {
        auto* p = new QWidget(PageControl1);
        auto* g = new QGridLayout(p);
        // Here the X equation comes first. KoefPole and KlicZPoli work with this same order of the
        // six fields.
        const char* const popisky[] = {"X= ", "+x' * ", "+y' * ", "Y= ", "+x' * ", "+y' * "};
        for (int i = 0; i < 6; ++i) {
            edA[size_t(i)] = new QLineEdit(p);
            // The limits fit the formats used to fill the fields: -1267942.48900 has 14
            // characters, -0.12345678901234 has 17. A line edit cuts longer text off.
            edA[size_t(i)]->setMaxLength(i % 3 == 0 ? 14 : 17);
            g->addWidget(new QLabel(popisky[i], p), i / 3, (i % 3) * 2);
            g->addWidget(edA[size_t(i)], i / 3, (i % 3) * 2 + 1);
        }
        auto* clip = new QGroupBox(QString::fromUtf8("Propojení na schránku       "), p);
        auto* cv = new QVBoxLayout(clip);
        ChBoxClip = new QCheckBox(clip);
        RBClip2 = new QRadioButton(QString::fromUtf8("&Akceptovat klíč ve formátu protokolu \n"
                                                     "  X=1267942,4890+ x* 0,9938220000+y *-0,1104750000\n"
                                                     "  Y= 627313,5640+ x* 0,1104750000+y*0,9938220000"),
                                   clip);
        RBClip2->setChecked(true);
        RBClip1 = new QRadioButton(QString::fromUtf8("&Zachytávat jednotlivé  položky"), clip);
        for (QWidget* w : std::initializer_list<QWidget*>{ChBoxClip, RBClip2, RBClip1})
            cv->addWidget(w);
        RBClip1->setEnabled(false);
        RBClip2->setEnabled(false);
        g->addWidget(clip, 2, 0, 1, 6);
        BtnGroma = new QPushButton(QString::fromUtf8("Načíst klíč  GROMA"), p);
        BitBtn2 = new QPushButton(QString::fromUtf8("Načíst klíč  KARTOL"), p);
        g->addWidget(BtnGroma, 3, 0, 1, 3);
        g->addWidget(BitBtn2, 3, 3, 1, 3);
        PageControl1->addTab(p, QString::fromUtf8("Klávesnice"));
    }
    {
        auto* p = new QWidget(PageControl1);
        auto* v = new QVBoxLayout(p);
        auto* stary = new QGroupBox(QString::fromUtf8("Poloha počátku"), p);
        PanStaryCentr = stary;
        auto* f = new QFormLayout(stary);
        edY0 = new QLineEdit(stary);
        edX0 = new QLineEdit(stary);
        f->addRow("Y", edY0);
        f->addRow("X", edX0);
        v->addWidget(stary);
        CBxXY0 = new QCheckBox(QString::fromUtf8("Poloha uzamčena"), p);
        v->addWidget(CBxXY0);
        auto* param = new QGroupBox(QString::fromUtf8("Parametry transformace"), p);
        GBxParam = param;
        auto* pf = new QFormLayout(param);
        edDY = new QLineEdit(param);
        edDX = new QLineEdit(param);
        edRota = new QLineEdit(param);
        pf->addRow("D&Y", edDY);
        pf->addRow("D&X", edDX);
        pf->addRow("&Rotace", edRota);
        param->setEnabled(false);
        v->addWidget(param);
        auto* nova = new QGroupBox(QString::fromUtf8("Nová poloha počátku"), p);
        auto* nf = new QFormLayout(nova);
        edYN = new QLineEdit(nova);
        edXN = new QLineEdit(nova);
        nf->addRow("Y", edYN);
        nf->addRow("X", edXN);
        v->addWidget(nova);
        PageControl1->addTab(p, QString::fromUtf8("Posun + rotace"));
    }
    // The page of identical points is built by shared code, which calls back with the page and its
    // row of buttons, so this window can add its own two controls.
    VytvorStranku(PageControl1, [this](QWidget* p, QHBoxLayout* radek) {
        BtnRedr = new QPushButton(QString::fromUtf8("&Překresli"), p);
        BtnRedr->setEnabled(false);
        CbxGrafika = new QCheckBox("Body z grafiky", p);
        CbxGrafika->setChecked(true);
        CbxGrafika->setToolTip(QString::fromUtf8("Povolen vstup a editace identických bodů myší z grafiky"));
        radek->addWidget(BtnRedr);
        radek->addWidget(CbxGrafika);
    });
    BtnNovBodKlc->setEnabled(false);
    Lst1->setContextMenuPolicy(Qt::CustomContextMenu);
    {
        auto* p = new QWidget(PageControl1);
        auto* v = new QVBoxLayout(p);
        auto* h = new QHBoxLayout;
        h->addWidget(new QLabel(QString::fromUtf8("Soubor klíčů"), p));
        FilenameEdit1 = new QLineEdit(p);
        FilenameEdit1->setReadOnly(true); // filled only through its dialog
        BtnSoubor = new QPushButton("...", p);
        h->addWidget(FilenameEdit1);
        h->addWidget(BtnSoubor);
        v->addLayout(h);
        ListBox1 = new QListWidget(p);
        ListBox1->setFont(QFont("Monospace"));
        v->addWidget(ListBox1);
        PageControl1->addTab(p, QString::fromUtf8("Uložený klíč"));
    }
    {
        auto* p = new QWidget(PageControl1);
        auto* v = new QVBoxLayout(p);
        PgDvaSez = new QTabWidget(p);
        PgDvaSez->setTabPosition(QTabWidget::South);
        auto* par = new QWidget(PgDvaSez);
        auto* pv = new QVBoxLayout(par);
        auto* g = new QGridLayout;
        // Makes a two-line caption in row 0 and its field below it in row 1 of the given column.
        const auto pole = [&](const char* l1, const char* l2, int col) {
            auto* e = new QLineEdit(par);
            g->addWidget(new QLabel(QString::fromUtf8(l1) + "\n" + QString::fromUtf8(l2), par), 0, col);
            g->addWidget(e, 1, col);
            return e;
        };
        edDvaOkoli = pole("Mez pro výběr ", "blízkých bodů", 0);
        edDvaOkoli->setMaxLength(5);
        edStrXY = pole("Střední ", "chyba", 1);
        // Its caption closes the window as "Storno" does.
        Label10 = qobject_cast<QLabel*>(g->itemAtPosition(0, 1)->widget());
        Label10->installEventFilter(this);
        edMezKoef = pole("", "Násobek", 2);
        StMezni = pole("Mezní", "odchylka", 3);
        StMezni->setReadOnly(true);
        pv->addLayout(g);
        BtnBlizke = new QPushButton(QString::fromUtf8("Vyber blízké body"), par);
        pv->addWidget(BtnBlizke);
        PanVyslDvaSez = new QWidget(par);
        auto* rv = new QVBoxLayout(PanVyslDvaSez);
        for (QLabel*& l : VyslDvaSez) {
            l = new QLabel(PanVyslDvaSez);
            l->setFont(QFont("Monospace"));
            rv->addWidget(l);
        }
        Button4 = new QPushButton(QString::fromUtf8("Blízké -> Identické"), PanVyslDvaSez);
        Button5 = new QPushButton(QString::fromUtf8("Transformace bodů"), PanVyslDvaSez);
        rv->addWidget(Button4);
        rv->addWidget(Button5);
        PanVyslDvaSez->hide();
        pv->addWidget(PanVyslDvaSez);
        PgDvaSez->addTab(par, QString::fromUtf8("Parametry porovnání"));
        auto* odch = new QWidget(PgDvaSez);
        auto* ov = new QVBoxLayout(odch);
        auto* hlav = new QLabel(QString::fromUtf8("X Id  Číslo stará   Číslo nová   Vy    Vx   Vxy"), odch);
        hlav->setFont(QFont("Monospace"));
        ov->addWidget(hlav);
        VListBox1 = new QListWidget(odch);
        VListBox1->setFont(QFont("Monospace"));
        VListBox1->viewport()->installEventFilter(this);
        ov->addWidget(VListBox1);
        PgDvaSez->addTab(odch, QString::fromUtf8("Odchylky na bodech"));
        // Shown when a comparison has found pairs; until then there are no residuals to list.
        PgDvaSez->setTabVisible(1, false);
        v->addWidget(PgDvaSez);
        PageControl1->addTab(p, QString::fromUtf8("Dva seznamy"));
        // Hidden until UkazDvaSez finds two lists and a key that may be taken.
        PageControl1->setTabVisible(tdDvaSez, false);
    }
    VyslPanel = new QWidget(transf);
    auto* vys = new QVBoxLayout(VyslPanel);
    for (QLabel*& l : Vysl) {
        l = new QLabel(VyslPanel);
        l->setFont(QFont("Monospace"));
        vys->addWidget(l);
    }
    tv->addWidget(VyslPanel);
    auto* dole = new QHBoxLayout;
    BtnRedr1 = new QPushButton(QString::fromUtf8("&Překresli"), transf);
    btnOK = new QPushButton("OK", transf);
    BitBtn1 = new QPushButton("Storno", transf);
    BtnExport = new QPushButton("Export TXT", transf);
    BtnTr0 = new QPushButton("Bez transf.", transf);
    for (QPushButton* b : {BtnRedr1, btnOK, BitBtn1, BtnExport, BtnTr0})
        dole->addWidget(b);
    tv->addLayout(dole);
    Notebook1->addWidget(transf);
    // No key exists yet, so there is nothing to draw, save, export or take away.
    for (QPushButton* b : {BtnRedr1, btnOK, BtnExport, BtnTr0})
        b->setEnabled(false);

    Radky.ClearRadky();
    Radky.SetTypTransf(tr_podob);
    // Set after the first clearing, so the callback first comes from a later change of the rows.
    Radky.KlicZmenen = [this](TListDatKlice&) { KlicZmenen(); };
    // The shift tab starts from both origins at zero.
    Radky.OldCentr = Radky.NewCentr = TDPoint{0, 0};
    // The registration holds this and must be given back in the destructor.
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { Zprava(m); });
    for (QLineEdit* e : edA)
        e->installEventFilter(this);
    for (QLineEdit* e : {edY0, edX0, edYN, edXN, edRota, edDY, edDX})
        e->installEventFilter(this);
    // A group is entered by a click on it or by the focus in one of its fields; it takes a point dragged
    // from a list's window while it is the one entered.
    for (QGroupBox* g : {GBxStara, GBxNova}) {
        g->setAcceptDrops(true);
        g->installEventFilter(this);
    }
    for (QLineEdit* e : {oeCisBod1, oeY1, oeX1, oeCisBod2, oeY2, oeX2})
        e->installEventFilter(this);

    // The button is offered only for a drawing that carries a key other than the identity. A
    // selection of nothing, as while the list is being refilled, leaves the window title alone.
    connect(VListBox, &QListWidget::currentRowChanged, this, [this] {
        const TGDSource* g = Vybrany();
        Button3->setEnabled(g && !IsIdentityTransf(g->TrKlic()));
        if (g)
            setWindowTitle(QText(g->SourceName()));
    });
    connect(Button2, &QPushButton::clicked, this, [this] { Dale(); });
    // The list's pop-up: "Vypnout transformaci" while the selected drawing is transformed.
    auto* vypnout = new QAction("Vypnout transformaci", VListBox);
    VListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    // The state is worked out each time the menu opens, since the drawing's key may have changed
    // since the last time.
    connect(VListBox, &QWidget::customContextMenuRequested, this, [this, vypnout](const QPoint& at) {
        const TGDSource* g = Vybrany();
        vypnout->setEnabled(g && !IsIdentityTransf(g->TrKlic()));
        QMenu menu(VListBox);
        menu.addAction(vypnout);
        ExecMenu(menu, VListBox->viewport()->mapToGlobal(at));
    });
    connect(vypnout, &QAction::triggered, this, [this] { VypniTransformaci(); });
    connect(Button3, &QPushButton::clicked, this, [this] { VypniTransformaci(); });
    // The clipboard is watched only while the box is checked and the window visible; showEvent and
    // hideEvent keep to the same rule.
    connect(ChBoxClip, &QCheckBox::toggled, this, [this](bool on) {
        RBClip1->setEnabled(on);
        RBClip2->setEnabled(on);
        PripojSchranku(on && isVisible());
    });
    connect(BtnGroma, &QPushButton::clicked, this, [this] { CtiGroma(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { CtiKartol(); });
    connect(BtnExport, &QPushButton::clicked, this, [this] { ExportTxt(); });
    // Locking closes the old origin's group and opens the shift and rotation. MapaKlik reads the
    // box to decide which origin a click sets.
    connect(CBxXY0, &QCheckBox::toggled, this, [this](bool on) {
        GBxParam->setEnabled(on);
        PanStaryCentr->setEnabled(!on);
    });
    // Passes a finished number to f. An unreadable text is ignored, so the last good value stays
    // in force.
    const auto pri = [this](QLineEdit* e, const std::function<void(double)>& f) {
        connect(e, &QLineEdit::editingFinished, this, [this, e, f] {
            if (const auto v = Hodnota(e); v && !FNastavuje)
                f(*v);
        });
    };
    for (QLineEdit* e : edA)
        pri(e, [this](double) { Klavesnice(); });
    // The other coordinate is taken from Radky and not from its field, because the field shows it
    // rounded to two decimals.
    pri(edY0, [this](double v) { SetOldCentr({Radky.OldCentr.X, v}); });
    pri(edX0, [this](double v) { SetOldCentr({v, Radky.OldCentr.Y}); });
    pri(edYN, [this](double v) { SetNewCentr({Radky.NewCentr.X, v}); });
    pri(edXN, [this](double v) { SetNewCentr({v, Radky.NewCentr.Y}); });
    pri(edRota, [this](double v) {
        // Typed in gon, kept in radians: 50 gon is an eighth of a circle, about 0.7854.
        Radky.SetAnalRot(v * RadZGonu);
        PosunKlic();
    });
    connect(BtnRedr1, &QPushButton::clicked, this, [this] { Prekresli(); });
    connect(BtnTr0, &QPushButton::clicked, this, [this] { BezTransf(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Storno(); });
    const auto souradnice = [this](QLineEdit* e, bool Nova, bool Y) {
        connect(e, &QLineEdit::editingFinished, this, [this, e, Nova, Y] {
            TRadekDatKlice* r = Radky.ActRad;
            const std::optional<double> v = Hodnota(e);
            if (FNastavuje || !r || !v)
                return;
            // One coordinate is replaced in a copy of the point and the copy is stored, so a new X
            // does not lose the row's Y.
            TDPoint p = Nova ? r->BC() : r->BZ();
            (Y ? p.Y : p.X) = *v;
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
        Radky.SetTypTransf(i);
        ObnovMrizku();
        // "Bez transf." enabled means that the drawing now stands under the key, so it is redrawn
        // for the new type. The message is posted, so the rows have taken the type over first.
        if (BtnTr0->isEnabled())
            MessageBus().Post(FReceiver, GDM_TRDREDR);
    });
    connect(BtnNovBodKlc, &QPushButton::clicked, this, [this] { NovyBod(); });
    connect(BtnRedr, &QPushButton::clicked, this, [this] { Prekresli(); });
    // The same side is set again, because the finder's filters depend on this box.
    connect(CbxGrafika, &QCheckBox::toggled, this, [this] { SetSta(FSta); });
    // Column 1 switches the row in or out of the fit, other columns select it. Columns 2 and 3
    // then open group 0 or 1; being posted, that comes after the row was made current.
    connect(Lst1, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == 1)
            PrepniAktivni(row);
        else
            VyberRadek(row);
        if (col == 2 || col == 3)
            MessageBus().Post(FReceiver, GDM_TRDSKUPINA, col - 2);
    });
    auto* vyloucit = new QAction(QString::fromUtf8("Vyloučit bod"), Lst1);
    connect(Lst1, &QWidget::customContextMenuRequested, this, [this, vyloucit](const QPoint& at) {
        if (Lst1->rowCount() == 0)
            return;
        QMenu menu(Lst1);
        menu.addAction(vyloucit);
        ExecMenu(menu, Lst1->viewport()->mapToGlobal(at));
    });
    connect(vyloucit, &QAction::triggered, this, [this] { VyloucitBod(Lst1->currentRow()); });
    connect(BtnSoubor, &QPushButton::clicked, this, [this] { VyberSouborKlicu(); });
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { VezmiUlozeny(ListBox1->row(it)); });
    // Typing a readable value opens the search button again. The two fields with a member pointer
    // change the comparison at once, so the limit shown follows each keystroke; the one with
    // nullptr is read later, by VyberBlizke.
    const auto parametr = [this](QLineEdit* e, double TDvaSez::*f) {
        connect(e, &QLineEdit::textEdited, this, [this, e, f] {
            if (const auto v = Hodnota(e)) {
                BtnBlizke->setEnabled(true);
                if (f) {
                    DvaSez.*f = *v;
                    UkazMez();
                }
            }
        });
    };
    parametr(edDvaOkoli, nullptr);
    parametr(edStrXY, &TDvaSez::StrXY);
    parametr(edMezKoef, &TDvaSez::MezKoef);
    connect(BtnBlizke, &QPushButton::clicked, this, [this] { VyberBlizke(); });
    connect(Button4, &QPushButton::clicked, this, [this] { BlizkeNaIdenticke(); });
    connect(Button5, &QPushButton::clicked, this, [this] { TransformaceBodu(); });
    connect(VListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        if (const int i = VListBox1->row(it); DvaSez.Existuje() && i >= 0 && i < DvaSez.Count())
            OznacBod(DvaSez.Zaznam(i).PS);
    });
    // Only a double click in the first 14 pixels, under the heading's X, switches the pair. The
    // signal gives no position, so eventFilter stores it in mmx at the press.
    connect(VListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        if (mmx >= 1 && mmx <= 14)
            PrepniDvojici(VListBox1->row(it));
    });
    // Connected after the pages were added, so building them does not start ZmenaTabu. The choice
    // of the shift tab below does.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { ZmenaTabu(); });
    PageControl1->setCurrentIndex(tdPosun);
    FTab = tdPosun;
    VyslPanel->hide();
    // The window's own settings are read from the same section as its placement. A missing entry
    // keeps the value the member already has, as that is passed as the default.
    ReadWindowPlacement(*this, TrDataSection, {fpState, fpSize, fpLocation},
                        [this](const platform::TMemIniFile& f) {
                            Kt2KlcDir = f.ReadString(TrDataSection, "Kt2KlcDir", "");
                            GromaKeyDir = f.ReadString(TrDataSection, "GromaKeyDir", "");
                            DvaSez.aTol = f.ReadFloat(TrDataSection, "DvaHledTol", DvaSez.aTol);
                            DvaSez.MezKoef = f.ReadFloat(TrDataSection, "KoefXY", DvaSez.MezKoef);
                            DvaSez.StrXY = f.ReadFloat(TrDataSection, "StrXY", DvaSez.StrXY);
                        });
    // The fields are filled after the reading, so they show the stored parameters and not the
    // built-in ones.
    Nastav(edDvaOkoli, DvaSez.aTol, 2);
    Nastav(edStrXY, DvaSez.StrXY, 2);
    Nastav(edMezKoef, DvaSez.MezKoef, 1);
    UkazMez();
    TrOkno() = this;
}

// Settings are written while the members still live. After that, whatever outside could still call
// the window or use its pointers is released: the clipboard, the rows' callback, the finder's
// filters, the offered key point and the receiver.
TFTrKlDat1::~TFTrKlDat1() {
    WriteWindowPlacement(*this, TrDataSection, [this](platform::TMemIniFile& f) {
        f.WriteFloat(TrDataSection, "DvaHledTol", DvaSez.aTol);
        f.WriteFloat(TrDataSection, "KoefXY", DvaSez.MezKoef);
        f.WriteFloat(TrDataSection, "StrXY", DvaSez.StrXY);
        f.WriteString(TrDataSection, "Kt2KlcDir", Kt2KlcDir);
        f.WriteString(TrDataSection, "GromaKeyDir", GromaKeyDir);
    });
    PripojSchranku(false);
    Radky.KlicZmenen = nullptr;
    // The finder is shared and outlives the window; a filter left behind would go on limiting
    // picks to a drawing chosen here.
    Disp().HledGlob.OnlyGds = Disp().HledGlob.SkipGds = nullptr;
    if (FBro)
        FBro->KrStat = {};
    MessageBus().Unregister(FReceiver);
    if (TrOkno() == this)
        TrOkno() = nullptr;
}

// Collects the drawings on offer, leaving out those whose type has BITMAP or EDIT. The first is
// selected, and a list for the new system is looked for among the others.
void TFTrKlDat1::SetBro(TGDBroker* Value) {
    if (!Value)
        return;
    FBro = Value;
    gdm.clear();
    for (TGDSource* g : Value->GDS_L)
        if (NabizenyZdroj(*g) && !SourceTypeHas(g->SourceType(), "BITMAP") &&
            !SourceTypeHas(g->SourceType(), "EDIT"))
            gdm.push_back(g);
    ObnovSeznam();
    if (!gdm.empty())
        VListBox->setCurrentRow(0);
    NovySystem(Vybrany());
}

// The row number is the index into gdm, so the list box and gdm must be kept in the same order and
// length. Null means nothing is selected.
TGDSource* TFTrKlDat1::Vybrany() const {
    const int i = VListBox->currentRow();
    return i >= 0 && static_cast<size_t>(i) < gdm.size() ? gdm[static_cast<size_t>(i)] : nullptr;
}

// Refills the list with the present keys. The selection is restored by row number, which is right
// only while gdm is unchanged; Zavren, which removes an entry, sets the row again itself.
void TFTrKlDat1::ObnovSeznam() {
    const int vybrany = VListBox->currentRow();
    VListBox->clear();
    for (const TGDSource* g : gdm) {
        TAnal2DTransf a;
        AnalTransfRec(g->TrKlic(), a);
        // The plus sign marks a drawing for which Gds_RO is false. The angle is turned from
        // radians into gon for the last column.
        const std::string druh = (g->Gds_RO() ? " " : "+") + g->SourceType();
        VListBox->addItem(QText(
            Format("%7s %-11s %11.2f %10.2f %6.4f %6.4f %0.4f", {druh.substr(0, 19), g->SName().substr(0, 79),
                                                                 a.PX, a.PY, a.Qx, a.Qy, a.rot * GonyZRad})));
    }
    if (vybrany >= 0 && vybrany < VListBox->count())
        VListBox->setCurrentRow(vybrany);
}

void TFTrKlDat1::Dale() {
    // Set before SetSta, which puts this pointer into the finder's filter.
    FGdsS = Vybrany();
    if (!FGdsS)
        return;
    Radky.SetGds(FGdsS);
    SetSta(1);
    Notebook1->setCurrentIndex(1);
}

// Puts the identity on the selected drawing. Aplikuj writes through the rows, so they must be
// given the drawing first, even when the second page was not opened. Drawings that are not
// TGdsPoly have no lock to lift, and the cast then gives null.
void TFTrKlDat1::VypniTransformaci() {
    TGDSource* g = Vybrany();
    if (!g)
        return;
    Radky.SetGds(g);
    PomTrKlic = T2DTransf{};
    if (auto* poly = dynamic_cast<TGdsPoly*>(g))
        poly->SetFnLockTr(false);
    Aplikuj(PomTrKlic);
    ObnovSeznam();
    Button3->setEnabled(false);
}

// Shows a key that comes from no fit: 0, -1 and 0 stand where KlicZmenen passes m0, ich and m0r.
void TFTrKlDat1::UkazKlic(const T2DTransf& Key, const TDPoint& Posun) {
    const auto l = VysledekKlice(Key, 0, -1, 0, Posun);
    for (size_t i = 0; i < Vysl.size(); ++i)
        Vysl[i]->setText(QText(l[i]));
    VyslPanel->show();
}

// Switches the four buttons that need a key. "Bez transf." is left out, because it depends on
// whether the key has been applied.
void TFTrKlDat1::Povol(bool On) {
    for (QPushButton* b : {btnOK, BtnExport, BtnRedr1, BtnRedr})
        b->setEnabled(On);
}

// Takes the key from the six fields. If KlicZPoli makes none of them, for instance with a field
// not yet filled, the previous key and the buttons stay as they are. The drawing is not touched
// until Prekresli.
void TFTrKlDat1::Klavesnice() {
    TKoefPole p;
    for (size_t i = 0; i < 6; ++i)
        p[i] = Hodnota(edA[i]);
    const std::optional<T2DTransf> k = KlicZPoli(p);
    if (!k)
        return;
    PomTrKlic = *k;
    // A view fitted to its drawings would follow the preview and seem not to move.
    if (FBro && FBro->GDVA())
        FBro->GDVA()->SetJeFit(false);
    UkazKlic(PomTrKlic, {0, 0});
    Povol(true);
}

// Reacts to new clipboard text, but only on the keyboard tab with the box checked. In one mode a
// whole protocol key is split over the six fields, in the other a single number goes to the
// focused field.
void TFTrKlDat1::Schranka(const QString& Text) {
    if (!isVisible() || PageControl1->currentIndex() != tdKlaves || !ChBoxClip->isChecked())
        return;
    const std::string text = Text.trimmed().toStdString();
    if (RBClip2->isChecked()) {
        TKoefPole p;
        const bool ok = CtiKlicProtokolu(text, p);
        // The fields read before a failure keep their new values.
        for (size_t i = 0; i < 6; ++i)
            if (p[i])
                edA[i]->setText(QText(Format(i % 3 == 0 ? "%0.5f" : "%0.14f", {*p[i]})));
        // A complete key is computed through a posted Klavesnice; after a partial one, only the
        // fields read so far have changed.
        if (ok)
            MessageBus().Post(FReceiver, GDM_TRKLAVES, 0, int64_t{0});
        return;
    }
    const std::optional<double> v = CtiPolozku(text);
    auto* pole = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // A single number needs a focused line edit inside this window; without one the clipboard text
    // is ignored.
    if (!v || !pole || !isAncestorOf(pole))
        return;
    pole->setText(QText(Format("%g", {*v})));
    // The payload 1 makes Zprava move the focus to the next field, so items copied one after
    // another fill the fields in turn.
    MessageBus().Post(FReceiver, GDM_TRKLAVES, 0, int64_t{1});
}

// Shows a key read from a file and keeps its source for the protocol. The posted message then runs
// Klavesnice, which reads the key back from the fields, so it ends up with 5 decimals in the
// shifts and 14 in the coefficients.
void TFTrKlDat1::KlicZeSouboru(const T2DTransf& Key, const std::string& Zdroj) {
    const TKoefPole p = KoefPole(Key);
    for (size_t i = 0; i < 6; ++i)
        edA[i]->setText(QText(Format(i % 3 == 0 ? "%0.5f" : "%0.14f", {*p[i]})));
    PomTrKlic = Key;
    KlavZdroj = Zdroj;
    UkazKlic(Key, {0, 0});
    MessageBus().Post(FReceiver, GDM_TRKLAVES, 0, int64_t{0});
}

// An empty folder is returned when there is no main window; it serves as a start for the file
// dialogs.
std::string TFTrKlDat1::DataDir() const {
    const TMainPom* pom = MainPomPtr();
    return pom ? pom->DataPath : std::string();
}

void TFTrKlDat1::CtiGroma() {
    TFileDialogSpec s;
    s.Title = "Uložené transformační klíče GROMA";
    s.DefaultExt = ".KEY";
    s.FileName = "*.KEY";
    s.Filter = "GROMA.KEY (*.KEY)";
    s.InitialDir = GromaKeyDir;
    const auto jm = ShellDialogs().OpenFileName(s);
    if (!jm)
        return;
    // The folder is remembered as soon as a file is chosen, even if no key can be read from it.
    GromaKeyDir = platform::ExtractFilePath(*jm);
    if (const auto k = CtiKlicGroma(*jm))
        KlicZeSouboru(*k, "Groma - " + platform::ExtractFileName(*jm));
}

void TFTrKlDat1::CtiKartol() {
    TFileDialogSpec s;
    s.Title = "Uložené transformační klíče n KARTOL";
    s.DefaultExt = ".KLC";
    s.FileName = "Sez.klc";
    s.Filter = "sez.klc (sez.klc)";
    s.InitialDir = Kt2KlcDir;
    const auto jm = ShellDialogs().OpenFileName(s);
    if (!jm)
        return;
    const auto klice = CtiSouborKartol(*jm);
    if (!klice)
        return;
    // Remembered only after the file could be read, but also when it holds no keys.
    Kt2KlcDir = platform::ExtractFilePath(*jm);
    if (klice->empty())
        return;
    // The list is not empty here, so the dialog starts with row 0 chosen and Vybrany is a valid
    // index when OK is pressed.
    TFKlcKt2 w(*klice, this);
    w.move(pos() + QPoint(18, 18));
    if (ExecDialog(w) == QDialog::Accepted)
        KlicZeSouboru((*klice)[static_cast<size_t>(w.Vybrany)].Klic,
                      "Kartol " + platform::ExtractFileName(*jm));
}

void TFTrKlDat1::ExportTxt() {
    TFileDialogSpec s;
    s.Title = "Export klíče do textového tvaru";
    s.DefaultExt = "TFW";
    s.Filter = "Textový klíč (*.TFW)";
    // The first export starts in the program's data folder, later ones where the last file went.
    s.InitialDir = FExportDir.empty() ? DataDir() : FExportDir;
    const auto jm = ShellDialogs().SaveFileName(s);
    if (!jm)
        return;
    FExportDir = platform::ExtractFilePath(*jm);
    const std::string jmeno = FGdsS ? FGdsS->SourceName() : std::string();
    try {
        // The text takes the working key, applied or not, and the third result line as it is shown
        // now.
        WriteTextLines(*jm, TextKlice(PomTrKlic, jmeno, Radky, Vysl[2]->text().toStdString()));
    } catch (const platform::Exception& e) {
        ExecError(this, "Export TXT", QText(e.what()));
    }
}

// Stores the old origin and shows it. While unlocked the new origin is set to the same point,
// which gives a shift of zero and a rotation about that point.
void TFTrKlDat1::SetOldCentr(const TDPoint& P) {
    Radky.OldCentr = P;
    FNastavuje = true;
    Nastav(edY0, P.Y, 2);
    Nastav(edX0, P.X, 2);
    FNastavuje = false;
    if (!CBxXY0->isChecked())
        SetNewCentr(P);
}

void TFTrKlDat1::SetNewCentr(const TDPoint& P) {
    // An unchanged origin needs no new key. The test for an empty field lets the first call
    // through: both origins start at zero, so setting (0, 0) would otherwise leave the fields
    // blank and no key made.
    if (P.X == Radky.NewCentr.X && P.Y == Radky.NewCentr.Y && !edYN->text().isEmpty())
        return;
    Radky.NewCentr = P;
    FNastavuje = true;
    Nastav(edYN, P.Y, 2);
    Nastav(edXN, P.X, 2);
    // The differences follow from the stored origins: old Y = 100 and new Y = 130 show D Y = 30.
    Nastav(edDY, P.Y - Radky.OldCentr.Y, 2);
    Nastav(edDX, P.X - Radky.OldCentr.X, 2);
    FNastavuje = false;
    PosunKlic();
}

// Makes the key from the two origins and the rows' rotation. The buttons are enabled before
// UkazDvaSez, which reads the state of OK. The key itself is not yet put on the drawing.
void TFTrKlDat1::PosunKlic() {
    PomTrKlic = TSezTransfStav::KlicPosunRotace(Radky.OldCentr, Radky.NewCentr, Radky.AnalKlic().rot);
    UkazKlic(PomTrKlic, {Radky.NewCentr.X - Radky.OldCentr.X, Radky.NewCentr.Y - Radky.OldCentr.Y});
    Povol(true);
    UkazDvaSez();
    Radky.RedrawCentr();
}

// Writes the key into the drawing held by the rows and redraws. Callers pass PomTrKlic or the
// identity; the working key itself is not changed here.
void TFTrKlDat1::Aplikuj(const T2DTransf& Key) {
    Radky.SetGdsKlic(Key);
    // The origins mean something only on the shift tab; elsewhere they would mark (0,0).
    if (PageControl1->currentIndex() == tdPosun)
        Radky.RedrawCentr();
    PrekresliVse();
}

// After this the key stands on the drawing, which the buttons record: both redraw buttons off,
// "Bez transf." on. BtnOkClick and VstupDvaSez read an enabled BtnRedr1 as a key still waiting to
// be applied.
void TFTrKlDat1::Prekresli() {
    Aplikuj(PomTrKlic);
    BtnRedr1->setEnabled(false);
    BtnRedr->setEnabled(false);
    BtnTr0->setEnabled(true);
}

// Shows the drawing without its key. PomTrKlic is kept, so Prekresli or OK can put it back.
void TFTrKlDat1::BezTransf() {
    Aplikuj(T2DTransf{});
    BtnRedr1->setEnabled(true);
    BtnRedr->setEnabled(true);
    BtnTr0->setEnabled(false);
}

// Applies a key still waiting, writes the protocol for the current tab and closes. After "Bez
// transf." the redraw button is enabled, so OK puts the key on again.
void TFTrKlDat1::BtnOkClick() {
    if (BtnRedr1->isEnabled())
        Prekresli();
    btnOK->setEnabled(false);
    const std::string jmeno = FGdsS ? FGdsS->SourceName() : std::string();
    const int32_t tab = PageControl1->currentIndex();
    if (tab == tdPosun) {
        Protokol(Format("Otočení a posunutí %s", {jmeno}));
    } else if (tab == tdKlaves) {
        Protokol(NadpisTypu(GetTypTransf2D(PomTrKlic), jmeno));
        Protokol(KlavZdroj.empty() ? "Transformační klíč byl převzat" : "Transformační klíč : " + KlavZdroj);
    } else {
        ProtokolIdent();
        // A key file not written keeps the window, OK disabled, the key shown.
        if (tab == tdIdent && !UlozKlic())
            return;
    }
    // FGdsS may have become null while the file dialog ran; the cast of a null pointer gives null
    // and the lock is skipped.
    if (auto* poly = dynamic_cast<TGdsPoly*>(FGdsS))
        poly->SetFnLockTr(true);
    Protokol(std::string(70, '-'));
    for (size_t i = 0; i < 4; ++i)
        Protokol(Vysl[i]->text().toStdString());
    close();
}

// Tests the key on the drawing itself, so a key that was computed but not applied needs no
// undoing. The window closes in either case.
void TFTrKlDat1::Storno() {
    if (const TGDSource* g = Vybrany(); g && !IsIdentityTransf(g->TrKlic()))
        VypniTransformaci();
    close();
}

// Takes points from the map while the second page is open, a drawing is chosen and the box for map
// input is checked. Depending on the tab a click sets an origin or fills one side of the current
// row.
void TFTrKlDat1::MapaKlik(const TEventRec& e) {
    if (Notebook1->currentIndex() != 1 || !CbxGrafika->isChecked() || !FGdsS)
        return;
    if (PageControl1->currentIndex() == tdPosun) {
        // Zprava passes on presses of the other buttons too, so the left one is tested here.
        if (!e.evShift.Contains(platform::ssLeft) || !MainPomPort().MysPlati())
            return;
        // Unlocked, a click sets the old origin (and the new one with it); locked, only the new one.
        if (!CBxXY0->isChecked())
            SetOldCentr(TransformDP(FGdsS->TrKlicInv, e.evP));
        else
            SetNewCentr(e.evP);
        return;
    }
    // An identical point takes the left button alone or with Ctrl.
    const TShiftState levy{platform::ssLeft}, sCtrl{platform::ssLeft, platform::ssCtrl};
    if (PageControl1->currentIndex() != tdIdent || (e.evShift != levy && e.evShift != sCtrl) ||
        !Disp().BlizkeGlob)
        return;
    TSelObjVert_2 v;
    std::string cislo = Disp().BlizkeGlob->GetCisloBodu(&e, v, nullptr);
    if (cislo.empty())
        return;
    // The number in its list's print form; the old point in the drawing's own coordinates.
    if (TXyzObj0* l = FSta == 1 ? FxyzS : FxyzN) {
        // The number is read and printed again by its own list, so it gets that list's form. If it
        // cannot be read, the text from the map is used unchanged.
        TCisloBoduKM cb;
        if (l->StrToCb(cb, cislo, false) == 0)
            cislo = l->TiskCisBod(cb);
    }
    // The map shows the drawing under its present key, so an old point goes back through the
    // inverse key. A new point belongs to another drawing and is taken as it stands.
    VezmiBod(FSta, cislo, FSta == 1 ? TransformDP(FGdsS->TrKlicInv, v.XY) : v.XY);
}

// Runs the steps the window posted to itself and reacts to map events and closed drawings. A
// payload of an unexpected type gives null from any_cast and is passed over.
void TFTrKlDat1::Zprava(platform::TMessage& M) {
    switch (M.Msg) {
    case GDM_TRDHLEDEJ1:
    case GDM_TRDHLEDEJ2:
        HledejCislo(M.Msg == GDM_TRDHLEDEJ1 ? 1 : 2);
        break;
    case GDM_TRDIDENT:
        Prepocet();
        break;
    case GDM_TRDSKUPINA:
        Aktivuj(static_cast<int32_t>(M.WParam));
        break;
    case GDM_TRDREDR:
        Prekresli();
        break;
    // The type is tested before the value is read, since the value form of any_cast throws on
    // another type. Payload 1 moves the focus on; other payloads compute the key from the fields.
    case GDM_TRKLAVES:
        if (std::any_cast<int64_t>(&M.LParam) && std::any_cast<int64_t>(M.LParam) == 1)
            focusNextChild();
        else
            Klavesnice();
        break;
    case GDM_VIEWEVENT:
        if (const auto* e = std::any_cast<TEventRec*>(&M.LParam); e && *e && isVisible()) {
            if ((*e)->ev == GDM_MOUSEDOWN)
                MapaKlik(**e);
            else if ((*e)->ev == GDM_NEXTKEYPT && PageControl1->currentIndex() == tdIdent &&
                     CbxGrafika->isChecked() && BtnNovBodKlc->isEnabled())
                BtnNovBodKlc->click();
        }
        break;
    case GDM_GDSCLOSED:
        if (const auto* g = std::any_cast<TGDSource*>(&M.LParam); g && *g)
            Zavren(*g);
        break;
    default:
        break;
    }
}

// A drawing freed while the window shows: the window keeps no pointer to it; when it was the one
// being placed the work ends with it.
void TFTrKlDat1::Zavren(const TGDSource* g) {
    // The entry is erased before the list is refilled, because ObnovSeznam reads the key of each
    // drawing in gdm. The selected drawing is then found again by its address, which is only
    // compared; if it was the one closed, nothing stays selected.
    if (const auto it = std::find(gdm.begin(), gdm.end(), g); it != gdm.end()) {
        TGDSource* vybrany = Vybrany();
        gdm.erase(it);
        ObnovSeznam();
        const auto i = std::find(gdm.begin(), gdm.end(), vybrany);
        VListBox->setCurrentRow(i != gdm.end() ? static_cast<int>(i - gdm.begin()) : -1);
    }
    // The finder's filters are cleared as well, or the next pick on the map would compare with a
    // drawing that is gone.
    THledGlob& h = Disp().HledGlob;
    if (h.OnlyGds == g)
        h.OnlyGds = nullptr;
    if (h.SkipGds == g)
        h.SkipGds = nullptr;
    // Losing the drawing of the new system does not end the work: the old drawing and its key
    // stay, but the new number field and the comparison are switched off.
    if (FGdsN == g) {
        FGdsN = nullptr;
        FxyzN = nullptr;
        JsouDvaSez = false;
        oeCisBod2->setEnabled(false);
        // The comparison's rows name the freed list's points: shown no more, its table gone.
        DvaSez.Zrus();
        VListBox1->clear();
        PanVyslDvaSez->hide();
        PgDvaSez->setTabVisible(1, false);
        UkazDvaSez();
    }
    // The rows are tested too, since switching a transformation off gives them a drawing without
    // setting FGdsS. They let go of it before the window closes.
    if (FGdsS == g || Radky.Gds() == g) {
        FGdsS = nullptr;
        FxyzS = nullptr;
        Radky.SetGds(nullptr);
        close();
    }
}

// The old connection is removed first, so repeated calls cannot leave two of them handling the
// same clipboard change. Removing a connection that was not made does no harm.
void TFTrKlDat1::PripojSchranku(bool On) {
    QObject::disconnect(FSchranka);
    if (On)
        FSchranka = connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
                            [this] { Schranka(QApplication::clipboard()->text()); });
}

// The command guard is made at the first showing and kept when the window is hidden and shown
// again. The clipboard is joined anew because hideEvent left it.
void TFTrKlDat1::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    if (!OldECmd)
        OldECmd = std::make_unique<TCmdStateGuard>(PovoleneFn, true);
    PripojSchranku(ChBoxClip->isChecked());
}

void TFTrKlDat1::hideEvent(QHideEvent* Event) {
    PripojSchranku(false);
    QWidget::hideEvent(Event);
}

// Enter moves along the coefficient fields to "&Překresli" and along the shift tab's fields; D&Y and D&X
// act on Enter only.
void TFTrKlDat1::keyPressEvent(QKeyEvent* Event) {
    // A key that HelpKey uses goes no further.
    if (!HelpKey(*Event, 418))
        QWidget::keyPressEvent(Event);
}

// Offers the event to the groups first, then handles the caption, the press position and at last
// the keys. Returning true swallows the event, so each such branch must itself do what the widget
// would have done.
bool TFTrKlDat1::eventFilter(QObject* Object, QEvent* Event) {
    if (SkupinaUdalost(Object, Event))
        return true;
    if (Object == Label10 && Event->type() == QEvent::MouseButtonPress) {
        Storno();
        return true;
    }
    // The position is noted for the later double-click signal and the event passes on. The null
    // test is there because Label10 gets this filter before VListBox1 is created.
    if (VListBox1 && Object == VListBox1->viewport() &&
        (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick))
        mmx = static_cast<QMouseEvent*>(Event)->position().toPoint().x();
    if (Event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(Object, Event);
    auto* k = static_cast<QKeyEvent*>(Event);
    // Either decimal key types the user's decimal separator.
    if (auto* e = qobject_cast<QLineEdit*>(Object); e && (k->text() == "." || k->text() == ",")) {
        // With a decimal comma set, typing "." inserts ",", while "," itself goes to the field as
        // usual. The same holds the other way round.
        const QString sep(QChar(RecordsCtx().DecimalSepA == ',' ? ',' : '.'));
        if (k->text() != sep) {
            e->insert(sep);
            return true;
        }
    }
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return QWidget::eventFilter(Object, Event);
    // Each Enter tries the key with what is filled so far. The last field leads to the redraw
    // button, which can take the focus only when enabled.
    for (size_t i = 0; i < edA.size(); ++i)
        if (Object == edA[i]) {
            Klavesnice();
            if (i + 1 < edA.size())
                edA[i + 1]->setFocus();
            else if (BtnRedr1->isEnabled())
                BtnRedr1->setFocus();
            return true;
        }
    if (Object == oeCisBod1 || Object == oeCisBod2) {
        // The focus goes to the Y field before the posted search runs; HledejCislo brings it back
        // if the number is not found.
        const bool stara = Object == oeCisBod1;
        (stara ? oeY1 : oeY2)->setFocus();
        MessageBus().Post(FReceiver, stara ? GDM_TRDHLEDEJ1 : GDM_TRDHLEDEJ2);
        return true;
    }
    // The difference is added to the old origin: old Y = 100 and a typed 30 give a new Y of 130.
    // No editingFinished handler is connected to this field, so leaving it otherwise does not move
    // the origin.
    if (Object == edDY) {
        if (const auto v = Hodnota(edDY))
            SetNewCentr({Radky.NewCentr.X, Radky.OldCentr.Y + *v});
        edDX->setFocus();
        return true;
    }
    if (Object == edDX) {
        if (const auto v = Hodnota(edDX))
            SetNewCentr({Radky.OldCentr.X + *v, Radky.NewCentr.Y});
        edRota->setFocus();
        return true;
    }
    // The first of each pair must be a line edit because of the cast below; the lock box stands
    // only as a target.
    const std::pair<QObject*, QWidget*> dalsi[] = {
        {edY0, edX0}, {edX0, CBxXY0}, {edYN, edXN}, {edXN, edRota}, {edRota, edDY}};
    for (const auto& [z, na] : dalsi)
        if (Object == z) {
            // The filter swallows Enter, so the signal the field would have sent is raised here to
            // take the typed value.
            static_cast<QLineEdit*>(z)->editingFinished();
            na->setFocus();
            return true;
        }
    return QWidget::eventFilter(Object, Event);
}

// Finder filters: the old system picks only the drawing's points, the new one only the others'.
void TFTrKlDat1::SetSta(int32_t Sta) {
    FSta = Sta;
    THledGlob& h = Disp().HledGlob;
    // With map input off or no drawing chosen both filters become null and the finder is not
    // limited to either side.
    const bool graf = CbxGrafika->isChecked() && FGdsS;
    h.OnlyGds = graf && Sta == 1 ? FGdsS : nullptr;
    h.SkipGds = graf && Sta != 1 ? FGdsS : nullptr;
}

// Called by the rows after a change of the fit. A fit that failed, ier other than 0, hides the
// result and closes the buttons. One that succeeded supplies the result lines, the working key and
// the origins. In both cases a further point may then be entered.
void TFTrKlDat1::KlicZmenen() {
    const TKlicErr& e = Radky.Err;
    if (e.ier != 0) {
        VyslPanel->hide();
        Povol(false);
    } else {
        // The centroids of the fitted points become the origins; Prepocet builds its key from
        // them, and RedrawCentr is left with them too.
        Radky.OldCentr = e.ts;
        Radky.NewCentr = e.tn;
        const auto l = VysledekKlice(Radky.Klic(), e.m0, e.ich, e.m0r, {e.tn.X - e.ts.X, e.tn.Y - e.ts.Y});
        for (size_t i = 0; i < Vysl.size(); ++i)
            Vysl[i]->setText(QText(l[i]));
        VyslPanel->show();
        Povol(true);
        PomTrKlic = Radky.Klic();
    }
    UkazDvaSez();
    NovyBodPovolen(true);
    ObnovMrizku();
}

// "Dva seznamy" is offered while both lists are there and a key may be taken.
void TFTrKlDat1::UkazDvaSez() {
    // The tab depends on the OK button, so this must be called after Povol whenever both change.
    PageControl1->setTabVisible(tdDvaSez, JsouDvaSez && btnOK->isEnabled());
}

// Runs from the posted message after a row was switched or removed. Povol(true) holds without a
// fit as well, so the identity can be drawn in place of the former key.
void TFTrKlDat1::Prepocet() {
    Radky.PocitejKlic();
    // Without a key the identity; with one its congruent form: the centroids and the rotation, no scale.
    PomTrKlic = Radky.Err.ier != 0
                    ? T2DTransf{}
                    : TSezTransfStav::KlicPosunRotace(Radky.OldCentr, Radky.NewCentr, Radky.AnalKlic().rot);
    Povol(true);
    UkazDvaSez();
    Radky.RedrawCentr();
}

// Keeps the button and the map's offer of a next key point in step; without a broker only the
// button changes.
void TFTrKlDat1::NovyBodPovolen(bool On) {
    BtnNovBodKlc->setEnabled(On);
    if (FBro)
        FBro->KrStat = On ? TKrStat{kr_NovyBodKlice} : TKrStat{};
}

// Entering a tab: a tab left with its key unsaved leaves nothing behind; "Uložený klíč" left with a key
// taken and "Dva seznamy" keep it.
void TFTrKlDat1::ZmenaTabu() {
    const int32_t tab = PageControl1->currentIndex();
    // Worked out before FTab is overwritten and before the buttons change, as it needs the tab
    // being left and whether its key could be taken. Going from the shift tab to the keyboard
    // clears the key; going to "Dva seznamy" does not; leaving "Uložený klíč" clears it only while
    // OK is disabled.
    const bool nuluj = (FTab <= tdIdent || (FTab == tdNacti && !btnOK->isEnabled())) && tab != tdDvaSez;
    FTab = tab;
    if (nuluj) {
        // The rotation is reset both in the field and in the rows, which keep their own value;
        // otherwise the shift tab would show 0 and still turn the drawing.
        PomTrKlic = T2DTransf{};
        Nastav(edRota, 0, 0);
        Radky.SetAnalRot(0);
        VymazIdent();
        Povol(false);
        BtnTr0->setEnabled(false);
        VyslPanel->hide();
    }
    // Each tab starts with the old side, so a map click first gives an old point.
    SetSta(1);
    if (tab == tdIdent)
        VstupIdent();
    else if (tab == tdDvaSez)
        VstupDvaSez();
}

// The new system: the first other offered drawing with a coordinate list, none with one drawing offered.
void TFTrKlDat1::NovySystem(const TGDSource* Stary) {
    // The loop stops at the first drawing with a list, because FxyzN is assigned inside the
    // condition. Both pointers stay null when none is found.
    FGdsN = nullptr;
    FxyzN = nullptr;
    for (size_t i = 0; gdm.size() > 1 && i < gdm.size() && !FxyzN; ++i)
        if (gdm[i] != Stary && (FxyzN = SeznamZdroje(gdm[i])) != nullptr)
            FGdsN = gdm[i];
}

// Takes both lists anew at each entry to the tab, as drawings may have been closed in between. A
// side without a list has its number field disabled and uses 3 decimals; its coordinates can still
// be typed.
void TFTrKlDat1::VstupIdent() {
    FxyzS = SeznamZdroje(FGdsS);
    NovySystem(FGdsS);
    const auto strana = [](TXyzObj0* l, QLineEdit* cb, int32_t& des) {
        cb->setEnabled(l != nullptr);
        if (l)
            cb->setMaxLength(l->CbMaxLength());
        des = l ? l->DesMist : 3;
    };
    strana(FxyzS, oeCisBod1, DesS);
    strana(FxyzN, oeCisBod2, DesN);
    // Checked again at each entry, since "Dva seznamy" turns map input off.
    CbxGrafika->setChecked(true);
    JsouDvaSez = FxyzS && FxyzN;
    UkazDvaSez();
    ObnovMrizku();
    Aktivuj(0);
}

// Drops the rows, the key and the texts together, so no key stays without its points. The group is
// opened only on the tab of identical points, because Aktivuj may move the focus.
void TFTrKlDat1::VymazIdent() {
    Radky.ClearRadky();
    PomTrKlic = T2DTransf{};
    NovyBodPovolen(false);
    FNastavuje = true;
    for (QLineEdit* e : {oeCisBod1, oeY1, oeX1, oeCisBod2, oeY2, oeX2})
        e->clear();
    FNastavuje = false;
    ObnovMrizku();
    if (PageControl1->currentIndex() == tdIdent)
        Aktivuj(0);
}

void TFTrKlDat1::ObnovMrizku() {
    // The grid uses the decimals of the new system.
    VyplnMrizku(*Lst1, Radky, DesN);
}

// Each side is shown with the decimals of its own list. FNastavuse is on meanwhile, so the rounded
// texts are not stored back into the row.
void TFTrKlDat1::UkazRadek() {
    const TRadekDatKlice* r = Radky.ActRad;
    if (!r)
        return;
    FNastavuje = true;
    oeCisBod1->setText(QText(AnsiToUtf8(r->cb1.Str())));
    oeY1->setText(TextSouradnice(r->BZ().Y, DesS));
    oeX1->setText(TextSouradnice(r->BZ().X, DesS));
    oeCisBod2->setText(QText(AnsiToUtf8(r->cb2.Str())));
    oeY2->setText(TextSouradnice(r->BC().Y, DesN));
    oeX2->setText(TextSouradnice(r->BC().X, DesN));
    FNastavuje = false;
}

// Opens group 0 or 1, which is side 1 or 2 in FSta. The new group needs a row that already has its
// old point, bit 1 of stav; otherwise the old one is opened.
void TFTrKlDat1::Aktivuj(int32_t Skupina) {
    const TRadekDatKlice* r = Radky.ActRad;
    if (Skupina == 1 && !(r && (r->stav & 1)))
        Skupina = 0;
    // Must come before the focus is moved: the focus event leads back through SkupinaUdalost,
    // which calls Aktivuj again unless FSta already names this group.
    SetSta(Skupina + 1);
    Zvyrazni(GBxStara, Skupina == 0);
    Zvyrazni(GBxNova, Skupina == 1);
    QLineEdit* cb = Skupina == 0 ? oeCisBod1 : oeCisBod2;
    QGroupBox* g = Skupina == 0 ? GBxStara : GBxNova;
    // A focus already inside the group is left alone, so a click into a coordinate field does not
    // jump to the number.
    if (isVisible() && cb->isEnabled() && !g->isAncestorOf(QApplication::focusWidget()))
        cb->setFocus();
    // An active row's point of the group marked: with two map windows the old in the first, the new in
    // the second.
    if (r && r->akt()) {
        TGDView* v = FBro && FBro->GDV.size() >= 2 ? FBro->GDV[static_cast<size_t>(Skupina)] : nullptr;
        OznacBod(Skupina == 0 ? r->BZ0() : r->BC(), v);
    }
}

// Stores a point in side 1 or 2 of the current row; the number is kept in the ANSI code page.
// After an old point the entry passes to the new side only if that is still missing, so correcting
// a complete row does not move on.
void TFTrKlDat1::VezmiBod(int32_t Skupina, const std::string& Cislo, const TDPoint& P) {
    TRadekDatKlice* r = Radky.ActRad;
    if (!r)
        return;
    if (Skupina == 1) {
        r->SetZdroj(Utf8ToAnsi(Cislo), P);
        UkazRadek();
        if ((r->stav & 2) == 0)
            Aktivuj(1);
    } else {
        r->SetCil(Utf8ToAnsi(Cislo), P);
        UkazRadek();
    }
    ObnovMrizku();
}

// Searches the list of the given side for the typed number. Chybi and Nalezen put the printed form
// into the field, Chyba and Chybi colour it red. Apart from a found number, each result returns
// the focus to the field and leaves the row unchanged.
void TFTrKlDat1::HledejCislo(int32_t Skupina) {
    TXyzObj0* l = Skupina == 1 ? FxyzS : FxyzN;
    QLineEdit* pole = Skupina == 1 ? oeCisBod1 : oeCisBod2;
    if (!l)
        return;
    std::string tisk;
    TDPoint p;
    const TNalez n = VyhledejBod(l, pole->text().toStdString(), tisk, p);
    if (n == TNalez::Skupina) {
        if (Skupina == 2)
            pole->clear();
        MessageBus().SendToAllForms(GDM_SEZSKUPINA, 0, l);
    }
    if (n == TNalez::Chybi || n == TNalez::Nalezen)
        pole->setText(QText(tisk));
    Cervene(pole, n == TNalez::Chyba || n == TNalez::Chybi);
    if (n != TNalez::Nalezen) {
        pole->setFocus();
        return;
    }
    const TRadekDatKlice* r = Radky.ActRad;
    // Noted before the point is stored. When this very number completes the row, stav turning to
    // 3, the focus goes to the button for the next point; in a row already complete it stays.
    const bool byl = r && r->stav == 3;
    VezmiBod(Skupina, tisk, p);
    if (Skupina == 2 && !byl && r && r->stav == 3)
        BtnNovBodKlc->setFocus();
}

// Starts an empty row and closes the offer of another until the next report from the fit. The grid
// is filled before its last row is selected, since that row does not exist in it earlier.
void TFTrKlDat1::NovyBod() {
    Radky.AddRadek();
    NovyBodPovolen(false);
    FNastavuje = true;
    for (QLineEdit* e : {oeCisBod1, oeCisBod2})
        e->clear();
    for (QLineEdit* e : {oeY1, oeX1, oeY2, oeX2})
        e->setText("0");
    FNastavuje = false;
    ObnovMrizku();
    Lst1->setCurrentCell(Radky.Count() - 1, 0);
    if (PageControl1->currentIndex() == tdIdent)
        Aktivuj(0);
}

void TFTrKlDat1::VyberRadek(int32_t Row) {
    // A click on the current row returns here, so its fields are not rewritten.
    if (!Radky.GetRadek(Row) || Row == Radky.ActIndex)
        return;
    Radky.ActIndex = Row;
    Radky.ActRad = Radky.GetRadek(Row);
    UkazRadek();
}

// Only a row with both points can be switched. Its old residual is cleared because it belongs to
// the former fit. The posted message computes the new one after the click has been handled.
void TFTrKlDat1::PrepniAktivni(int32_t Row) {
    if (TRadekDatKlice* r = Radky.GetRadek(Row); r && r->stav == 3) {
        r->Odch = UndefDPoint;
        r->Setakt(!r->akt());
    }
    MessageBus().Post(FReceiver, GDM_TRDIDENT);
    ObnovMrizku();
}

void TFTrKlDat1::VyloucitBod(int32_t Row) {
    if (!Radky.GetRadek(Row))
        return;
    // The grid is redrawn at once without the row; the remaining rows are fitted by the posted
    // message.
    Radky.DelRadek(Row);
    ObnovMrizku();
    MessageBus().Post(FReceiver, GDM_TRDIDENT);
}

// Deals with clicks, focus, drags and drops on the two groups. A click or focus only opens the
// group and returns false, so the field still gets its event; a drag or drop is answered here in
// full.
bool TFTrKlDat1::SkupinaUdalost(QObject* Object, QEvent* Event) {
    const auto skupina = [&]() -> int32_t {
        // The filter sits on the fields as well as on the boxes, so the parents are climbed until
        // a box is met; -1 means the object lies in neither.
        for (QObject* o = Object; o; o = o->parent())
            if (o == GBxStara || o == GBxNova)
                return o == GBxStara ? 0 : 1;
        return -1;
    };
    const QEvent::Type t = Event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::FocusIn && t != QEvent::DragEnter && t != QEvent::Drop)
        return false;
    const int32_t s = skupina();
    if (s < 0)
        return false;
    if (t == QEvent::MouseButtonPress || t == QEvent::FocusIn) {
        if (FSta != s + 1)
            Aktivuj(s);
        return false;
    }
    auto* d = static_cast<QDropEvent*>(Event);
    TXyzObj0* l = s == 0 ? FxyzS : FxyzN;
    const TDSezMsg* bod = l ? TazenyBodSeznamu(*d->mimeData(), l) : nullptr;
    // The drop is taken only by the group being entered, and only if that side has a list. FSta
    // counts from 1 and the groups from 0, hence s + 1.
    bool muze = bod && FSta == s + 1;
    if (muze && t == QEvent::Drop) {
        std::string tisk;
        TDPoint p;
        // The coordinates are read from the list at the drop by the point's number, not from the
        // dragged data. If the number is no longer found, the drop is refused.
        muze = VyhledejBod(l, l->TiskCisBod(bod->Bod.CbN), tisk, p) == TNalez::Nalezen;
        if (muze)
            VezmiBod(s + 1, tisk, p);
    }
    muze ? d->acceptProposedAction() : d->ignore();
    return true;
}

void TFTrKlDat1::ProtokolIdent() {
    for (const std::string& l :
         ProtokolIdentickych(Radky, FGdsS ? FGdsS->SourceName() : std::string(), DesS, DesN))
        Protokol(l);
}

// Adds the keys of the current rows to a chosen file. False means a failed save or a closed
// drawing and keeps the window open. A cancelled dialog returns true, so OK finishes without a
// saved key.
bool TFTrKlDat1::UlozKlic() {
    if (!FGdsS)
        return true;
    TFileDialogSpec s;
    s.Title = "Uložené transformační klíče";
    s.DefaultExt = "TRF";
    s.Filter = QtFilter("Soubor klíčů *.TRF|*.TRF");
    s.NoOverwritePrompt = true; // the keys are added to the file
    const std::string soubor = FilenameEdit1->text().toStdString();
    s.InitialDir = !FKlicDir.empty() ? FKlicDir
                   : !soubor.empty() ? platform::ExtractFilePath(soubor)
                                     : DataDir();
    const auto jm = ShellDialogs().SaveFileName(s);
    if (!jm)
        return true;
    // The dialog ran an event loop, in which Zavren may have dropped the drawing.
    if (!FGdsS)
        return false;
    FKlicDir = platform::ExtractFilePath(*jm);
    // The callback holds this and is needed only while AddKeyExt runs, so it is cleared on the
    // error path as well as after success.
    TrRes.AddTrKlic = [this](TTrKliceRes& r) { PridejKlice(r); };
    try {
        // The file is loaded, extended and then saved whole, so the keys already in it are kept.
        // An exception in any step leads to the message and to false.
        TrRes.LoadFromFile(*jm);
        TrRes.AddKeyExt();
        TrRes.SaveToFile(*jm);
    } catch (const platform::Exception& e) {
        TrRes.AddTrKlic = nullptr;
        ShellDialogs().MessageDlg(this, "Uložené transformační klíče", e.what(), TMsgDlgType::mtError, mbOK);
        return false;
    }
    TrRes.AddTrKlic = nullptr;
    return true;
}

// The drawing's key under its name and, with a drawing of the new system, the reverse key under that
// drawing's name, each with the next serial number of its name.
void TFTrKlDat1::PridejKlice(TTrKliceRes& Res) {
    std::string komentar;
    // A cancelled comment does not stop the saving; the key gets an empty one.
    if (!ShellDialogs().InputQuery("Komentář ke klíči", "Komentář: ", komentar))
        komentar.clear();
    // The box ran the loop: the drawing may be gone, and the file is then not written.
    if (!FGdsS)
        throw platform::Exception("Výkres byl uzavřen");
    TTransfHdr h;
    h.Typ = static_cast<uint8_t>(cbxTransf->currentIndex());
    h.Dt = NowDT();
    std::vector<TTransfBod> pary;
    // Only the active rows go into the key, as only they took part in the fit. The points are
    // flat, so the third coordinate is 0.
    for (int32_t i = 0; i < Radky.Count(); ++i)
        if (const TRadekDatKlice* r = Radky.GetRadek(i); r->akt())
            pary.push_back({r->cb1, {r->BZ().X, r->BZ().Y, 0}, r->cb2, {r->BC().X, r->BC().Y, 0}});
    // The header is shared by both keys; file name, serial number and hint are rewritten for each
    // before it is added.
    const auto pridej = [&](const TGDSource& g, const std::string& hint) {
        h.Soubor.Assign(Utf8ToAnsi(g.SourceName()));
        h.PorCis = Res.NewPorCis(g.SourceName());
        h.Hint.Assign(Utf8ToAnsi(hint));
        Res.AddKey(h, pary);
    };
    pridej(*FGdsS, komentar);
    if (FGdsN) {
        // The reverse key has the same pairs with number and point exchanged: 12 to 501 becomes
        // 501 to 12. Its hint gets "I_" in front, so the comment "sever" is stored as "I_sever".
        for (TTransfBod& b : pary) {
            std::swap(b.CbS, b.CbN);
            std::swap(b.BoS, b.BoN);
        }
        pridej(*FGdsN, "I_" + komentar);
    }
}

void TFTrKlDat1::VyberSouborKlicu() {
    TFileDialogSpec s;
    s.Title = "Transformační klíče";
    s.DefaultExt = "TRF";
    s.Filter = QtFilter("Transformační klíče *.TRF|*.TRF");
    s.InitialDir = DataDir();
    // The name is shown first and the keys then read; a cancelled dialog leaves the earlier file
    // and its keys.
    if (const auto jm = ShellDialogs().OpenFileName(s)) {
        FilenameEdit1->setText(QText(*jm));
        NactiKlice(*jm);
    }
}

namespace {

// The day number's date and time in the user's format.
std::string DatumCas(double Dt) {
    // A day number that gives no valid date is shown as an empty text.
    const std::optional<std::tm> t = DaysToTm(Dt);
    return t ? DateTimeToStr(*t, RecordsCtx().UserFormatSettings) : std::string();
}

} // namespace

// The keys of a drawing of the same file name, those of another folder with a note; the last one taken.
void TFTrKlDat1::NactiKlice(const std::string& FileName) {
    // The old entries go before the loading, so the list does not name keys of the former file.
    // Without a chosen drawing the file is loaded but nothing is listed.
    ListBox1->clear();
    TrRes.LoadFromFile(FileName);
    if (!FGdsS)
        return;
    const std::string vykres = FGdsS->SourceName();
    for (int32_t i = 0; i < TrRes.Count(); ++i) {
        const TTransfHdr& h = TrRes.MHdr(i);
        const std::string soubor = AnsiToUtf8(h.Soubor.Str());
        if (!platform::SameTextUtf8(platform::ExtractFileName(soubor), platform::ExtractFileName(vykres)))
            continue;
        const char* poznamka = !platform::SameTextUtf8(soubor, vykres) ? " ! jiný adresář !" : "";
        auto* it = new QListWidgetItem(
            QText(Format("%3d %3d %s %s %s", {int32_t{h.PorCis}, int32_t{h.Count}, DatumCas(h.Dt),
                                              AnsiToUtf8(h.Hint.Str()), std::string(poznamka)})));
        // The item keeps the key's index in the file, because skipped keys shift the rows: if keys
        // 0 and 2 match, rows 0 and 1 hold 0 and 2.
        it->setData(Qt::UserRole, i);
        ListBox1->addItem(it);
    }
    if (ListBox1->count() > 0) {
        // Making the row current does not send itemClicked, so the key is taken by a direct call.
        ListBox1->setCurrentRow(ListBox1->count() - 1);
        VezmiUlozeny(ListBox1->count() - 1);
    }
}

// A saved key becomes the rows of its points, fitted again.
void TFTrKlDat1::VezmiUlozeny(int32_t Item) {
    // Export and OK are closed first and opened again at the end, so a key that is refused on the
    // way cannot be confirmed.
    const QListWidgetItem* it = ListBox1->item(Item);
    BtnExport->setEnabled(false);
    btnOK->setEnabled(false);
    if (!it)
        return;
    const int32_t i = it->data(Qt::UserRole).toInt();
    // Keys of one pair or of a type the fit does not know are not taken.
    if (i < 0 || i >= TrRes.Count() || TrRes.MHdr(i).Count <= 1 || TrRes.MHdr(i).Typ > tr_afin)
        return;
    // Fills Klc, KlErr and the point arrays Ra1 and Ra2, which the lines below read.
    TrRes.LoadKey(i);
    PomTrKlic = TrRes.Klc;
    const TKlicErr& e = TrRes.KlErr;
    const auto l = VysledekKlice(PomTrKlic, e.m0, e.ich, e.m0r, {e.tn.X - e.ts.X, e.tn.Y - e.ts.Y});
    for (size_t k = 0; k < Vysl.size(); ++k)
        Vysl[k]->setText(QText(l[k]));
    VyslPanel->show();
    BtnRedr1->setEnabled(true);
    BtnRedr->setEnabled(true);
    const TTransfHdr& h = TrRes.MHdr(i);
    const std::vector<TTransfBod>& pary = TrRes.Pairs(i);
    // Set while the rows are rebuilt one by one; the computation is asked for once, at the end,
    // when they are complete.
    Radky.Disabled = true;
    Radky.ClearRadky();
    Radky.SetTypTransf(h.Typ);
    // Each pass fills the current row and adds an empty one for the next, so three pairs leave
    // four rows. The surplus last row is deleted after the loop. The index is held within all
    // three arrays.
    for (size_t j = 0; j < pary.size() && j < TrRes.Ra1.size() && j < TrRes.Ra2.size(); ++j) {
        Radky.ActRad->SetZdroj(pary[j].CbS.Str(), TrRes.Ra1[j]);
        Radky.ActRad->SetCil(pary[j].CbN.Str(), TrRes.Ra2[j]);
        Radky.AddRadek();
    }
    Radky.DelRadek(Radky.Count() - 1);
    Radky.Disabled = false;
    {
        // Blocked, because the box's handler would set the type again and might post a redraw.
        const QSignalBlocker b(cbxTransf);
        cbxTransf->setCurrentIndex(std::clamp<int>(h.Typ, 0, 2));
    }
    BtnExport->setEnabled(true);
    btnOK->setEnabled(true);
    // Comes after Disabled is off and the buttons are on, so the report of this fit has the last
    // word on the result shown.
    Radky.PocitejKlic();
}

// Gives both lists with their drawings or nothing at all, so callers need to test XyzS alone.
TDvaSezStrany TFTrKlDat1::Strany() const {
    if (!FxyzS || !FxyzN || !FGdsS || !FGdsN)
        return {};
    return {FxyzS, FGdsS, FxyzN, FGdsN};
}

void TFTrKlDat1::UkazMez() {
    StMezni->setText(QText(Format("%0.2f", {DvaSez.MezXY()})));
}

// Map input is switched off for this tab, and the results of an earlier comparison are hidden. A
// key still waiting is put on the drawing first.
void TFTrKlDat1::VstupDvaSez() {
    CbxGrafika->setChecked(false);
    PgDvaSez->setCurrentIndex(0);
    BtnBlizke->setEnabled(true);
    PanVyslDvaSez->hide();
    if (BtnRedr1->isEnabled())
        Prekresli();
}

// Reads the three parameters, compares the lists and shows the pairs. The button stays closed
// until a parameter is edited again, as the same values were just used.
void TFTrKlDat1::VyberBlizke() {
    const TDvaSezStrany s = Strany();
    if (!s.XyzS)
        return;
    BtnBlizke->setEnabled(false);
    PgDvaSez->setTabVisible(1, false);
    PanVyslDvaSez->hide();
    // All three are read here, because typing in edDvaOkoli does not store its value. An
    // unreadable field keeps the former one.
    for (const auto& [e, f] : {std::pair{edDvaOkoli, &TDvaSez::aTol}, std::pair{edStrXY, &TDvaSez::StrXY},
                               std::pair{edMezKoef, &TDvaSez::MezKoef}})
        if (const auto v = Hodnota(e))
            DvaSez.*f = *v;
    UkazMez();
    int32_t n = 0;
    try {
        n = DvaSez.Porovnej(s, Radky);
    } catch (const platform::Exception& e) {
        ShellDialogs().MessageDlg(this, "Vyber blízké body", e.what(), TMsgDlgType::mtError, mbOK);
    }
    // Called also after an error or with no pairs, so rows of the previous comparison do not stay
    // in the list.
    ObnovDvojice();
    if (n == 0)
        return;
    PanVyslDvaSez->show();
    PgDvaSez->setTabVisible(1, true);
    const auto l = DvaSez.Vysledky();
    for (size_t i = 0; i < VyslDvaSez.size(); ++i)
        VyslDvaSez[i]->setText(QText(l[i]));
}

// Rebuilds the list in the order of the pairs, so a row number serves directly as the index for
// Zaznam and Prepni. Vlastni leaves the list's own background.
void TFTrKlDat1::ObnovDvojice() {
    const TDvaSezStrany s = Strany();
    VListBox1->clear();
    if (!s.XyzS || !DvaSez.Existuje())
        return;
    for (int32_t i = 0; i < DvaSez.Count(); ++i) {
        auto* it = new QListWidgetItem(QText(DvaSez.Polozka(s, i)));
        switch (DvaSez.Barva(i)) {
        case TBarvaDvojice::Fuchsie:
            it->setBackground(QColor(255, 0, 255));
            break;
        case TBarvaDvojice::Zluta:
            it->setBackground(QColor(255, 255, 0));
            break;
        case TBarvaDvojice::Vlastni:
            break;
        }
        VListBox1->addItem(it);
    }
}

void TFTrKlDat1::PrepniDvojici(int32_t Item) {
    if (!DvaSez.Existuje() || Item < 0 || Item >= DvaSez.Count())
        return;
    DvaSez.Prepni(Item);
    // The list is rebuilt with its texts and colours, which loses the selection, so the row is
    // remembered and set again.
    const int radek = VListBox1->currentRow();
    ObnovDvojice();
    VListBox1->setCurrentRow(radek);
}

// The pairs taken become the identical points; the tab "Identické body" is shown without starting anew.
void TFTrKlDat1::BlizkeNaIdenticke() {
    const TDvaSezStrany s = Strany();
    if (!s.XyzS || !DvaSez.Existuje())
        return;
    try {
        DvaSez.DoIdentickych(s, Radky);
    } catch (const platform::Exception& e) {
        ShellDialogs().MessageDlg(this, "Blízké -> Identické", e.what(), TMsgDlgType::mtError, mbOK);
    }
    VListBox1->clear();
    CbxGrafika->setChecked(false);
    ObnovMrizku();
    PgDvaSez->setTabVisible(1, false);
    // A plain change of tab would run ZmenaTabu, and the blocker prevents that. FTab must then be
    // set by hand, or the next change would judge the wrong tab as the one left.
    const QSignalBlocker b(PageControl1);
    PageControl1->setCurrentIndex(tdIdent);
    FTab = tdIdent;
}

// The dialogs run the loop: a drawing freed meanwhile ends the work (the lists are taken anew after each).
void TFTrKlDat1::TransformaceBodu() {
    // Writes the transformed points to one file and, if wanted, a protocol to another. Cancelling
    // the first dialog ends the work; cancelling the second leaves out only the protocol.
    if (!Strany().XyzS)
        return;
    TFileDialogSpec d;
    d.Title = "Výstup souřadnic";
    d.DefaultExt = "TXT";
    d.Filter = QtFilter("Výstup souřadnic *.TXT|*.TXT");
    const std::string soubor = FilenameEdit1->text().toStdString();
    d.InitialDir = !FKlicDir.empty() ? FKlicDir
                   : !soubor.empty() ? platform::ExtractFilePath(soubor)
                                     : DataDir();
    const auto vystup = ShellDialogs().SaveFileName(d);
    if (!vystup || !Strany().XyzS)
        return;
    FKlicDir = platform::ExtractFilePath(*vystup);
    // body.TXT proposes body_Prot.TXT.
    std::string navrh = platform::ExtractFileName(*vystup);
    const std::string pripona = platform::ExtractFileExt(navrh);
    if (const size_t i = pripona.empty() ? std::string::npos : navrh.find(pripona); i != std::string::npos)
        navrh = navrh.substr(0, i) + "_Prot" + pripona;
    d.Title = "Protokol transformace";
    d.Filter = QtFilter("Protokol transformace *.TXT|*.TXT");
    d.FileName = navrh;
    d.InitialDir = FKlicDir;
    try {
        const auto prot = ShellDialogs().SaveFileName(d);
        // Taken after the second dialog and not before it, since a drawing closed meanwhile would
        // leave these pointers stale.
        const TDvaSezStrany s = Strany();
        if (!s.XyzS)
            return;
        if (prot) {
            const std::string cara(70, '-');
            std::vector<std::string> r = {"Protokol transformace" + std::string(26, ' ') +
                                              DateTimeToStr(LocalNow(), RecordsCtx().UserFormatSettings),
                                          cara,
                                          "Identické body      - " + s.XyzN->FileName(),
                                          "Transformované body - " + s.XyzS->FileName(),
                                          "Výstupní soubor     - " + *vystup,
                                          ""};
            // The rows are printed with 2 decimals on both sides, whatever the lists use, and
            // without a drawing name.
            for (std::string& l : ProtokolIdentickych(Radky, "", 2, 2))
                r.push_back(std::move(l));
            r.push_back(cara);
            for (size_t i = 0; i < 4; ++i)
                r.push_back(Vysl[i]->text().toStdString());
            r.push_back(cara);
            r.push_back("");
            for (std::string& l : DvaSez.ProtokolPorovnani(s))
                r.push_back(std::move(l));
            WriteTextLines(*prot, r);
        }
        // Written after the protocol and within the same try, so an error in writing the protocol
        // also stops the points.
        WriteTextLines(*vystup, TDvaSez::VystupBodu(s));
    } catch (const platform::Exception& e) {
        ShellDialogs().MessageDlg(this, "Transformace bodů", e.what(), TMsgDlgType::mtError, mbOK);
    }
}

// Shows the names of the keys and, for the chosen one, its description. The handler is connected
// before row 0 is selected, so that first selection already sets Vybrany and fills the labels.
TFKlcKt2::TFKlcKt2(const std::vector<TKlicKartol>& Keys, QWidget* Owner) : QDialog(Owner), KlKartol(Keys) {
    setWindowTitle(QString::fromUtf8("Klíče KARTOL"));
    auto* lay = new QVBoxLayout(this);
    OvcVirtualListBox1 = new QListWidget(this);
    for (const TKlicKartol& k : KlKartol)
        OvcVirtualListBox1->addItem(QText(k.Jmeno));
    lay->addWidget(OvcVirtualListBox1);
    for (QLabel*& l : Popis) {
        l = new QLabel(this);
        l->setFont(QFont("Monospace"));
        lay->addWidget(l);
    }
    auto* dole = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    auto* storno = new QPushButton("Cancel", this);
    dole->addStretch();
    dole->addWidget(ok);
    dole->addWidget(storno);
    lay->addLayout(dole);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);
    connect(OvcVirtualListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 comes when nothing is current; Vybrany then keeps its last valid value.
        if (row < 0 || static_cast<size_t>(row) >= KlKartol.size())
            return;
        Vybrany = row;
        const auto l = PopisKliceKartol(KlKartol[static_cast<size_t>(row)].Klic);
        for (size_t i = 0; i < Popis.size(); ++i)
            Popis[i]->setText(QText(l[i]));
    });
    if (!KlKartol.empty())
        OvcVirtualListBox1->setCurrentRow(0);
}

namespace {

// The window made over the helper's broker when there is none, then shown; it frees itself on closing.
class TTrDataShellWindow : public TShellWindow {
public:
    // The new window enters itself in TrOkno, so the next call finds it there. It is given the
    // broker once, when made; showing an existing window does not refresh its drawings.
    void Show() override {
        TFTrKlDat1* w = TrDataOkno();
        if (!w) {
            w = new TFTrKlDat1(SezLstPorts().Owner ? SezLstPorts().Owner() : nullptr);
            if (TMainPom* pom = MainPomPtr())
                w->SetBro(pom->GDB.get());
        }
        w->show();
        w->raise();
    }
    // Closing destroys the window. A key already applied stays on the drawing, because close()
    // does not go through Storno.
    void Hide() override {
        if (TFTrKlDat1* w = TrDataOkno())
            w->close();
    }
    bool Showing() const override { return TrDataOkno() && TrDataOkno()->isVisible(); }
};

} // namespace

// Registers a factory, so the helper object is made when the shell asks for it and the window
// itself only when shown.
void RegisterTrDataWindow(TShellWindows& Windows) {
    Windows.Register(TWinClass::TFTrData, [] { return std::make_unique<TTrDataShellWindow>(); });
}

} // namespace tarvo
