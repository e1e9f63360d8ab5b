/*
 * Selects points of a coordinate list by criteria, by a file of point numbers or by marking single
 * points, in a modeless window with four pages. A list is attached by Pripoj, mostly through a bus
 * message, and nearly every action first checks that Fxyz is set. For a selection, Vyber has
 * NastavFiltr check the fields and fill the list's own filter, then the list walks its points. The
 * mode buttons decide whether points are added or removed and which controls can be used. On
 * hiding or closing, a stored answer message is posted once to whoever asked for the selection.
 * SezVybOkno keeps one window for each number form.
 */
#include "pointlists/qt/SezVyb4.h"

#include "display/DGData_S.h"            // TGDSourceS
#include "display/DgElem.h"              // TGdsComplexElem, GDM_FENCESET, GDM_FENCECHANGED
#include "foundation/DLibType_Records.h" // NastavGlobFlags
#include "foundation/DStream_TxFile.h"   // TxFile, WriteTextFile
#include "foundation/DSysUtil_Text.h"    // TrimS
#include "foundation/qt/QtForms.h"       // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "pointlists/SezObj0_Filtr.h"
#include "pointlists/qt/SezLst.h"    // SezLstPorts
#include "pointlists/qt/SezPreh_0.h" // TFSezPreh, CtiPrehData, GDM_POST1
#include "pointlists/qt/SezVybM.h"
#include "pointlists/qt/SkcEditQt.h" // TCisBodEdit, InitCisBodEdit
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace tarvo {

namespace {

constexpr uint16_t FlagBodySeznamu = 0x40; // picks in the map return points of the coordinate list
constexpr int32_t RezimVypis = 3;          // the modes from here on mark single points by clicks

QString VybTxt(const std::string& s) {
    return QString::fromStdString(s);
}

// An error box of the window.
void Chyba(QWidget* owner, const std::string& text) {
    ShellDialogs().MessageDlg(owner, "Chyba", text, TMsgDlgType::mtError, mbOK);
}

// A decimal of a window or limit field ("," taken for "."); none when the text is no number.
std::optional<double> Cislo(const QLineEdit& e, double lo = -1e300, double hi = 1e300) {
    bool ok = false;
    const double v = e.text().trimmed().replace(',', '.').toDouble(&ok);
    if (!ok || v < lo || v > hi)
        return std::nullopt;
    return v;
}

// The length limits the characters of the field, not the value; whether the text is a number is
// decided when Cislo reads it.
QLineEdit* NoveCislo(QWidget* parent, int decimals, int length) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(length);
    e->setProperty("decimals", decimals);
    return e;
}

QGroupBox* Skupina(const char* title, QWidget* parent) {
    return new QGroupBox(QString::fromUtf8(title), parent);
}

} // namespace

// The bit grid

TBitGrid::TBitGrid(int32_t Cols, int32_t Rows, int32_t Cell, bool Cisla, QWidget* parent)
    : QWidget(parent), FCols(Cols), FRows(Rows), FCell(Cell), FCisla(Cisla) {
    // A cell's frame reaches one pixel past the cell, so the widget needs one more pixel than the
    // cells take: 16 columns of 10 pixels give a width of 161.
    setFixedSize(Cols * Cell + 1, Rows * Cell + 1);
    // Without tracking, moves would arrive only while a button is held, and OnNad could not report
    // the cell under the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

// The index i counts row by row from 0 and must lie within the set, since bitset::set throws for a
// position out of range.
void TBitGrid::SetOznacen(int32_t i, bool on) {
    FSet.set(static_cast<size_t>(i), on);
    update();
}

void TBitGrid::OznacVse(bool on) {
    for (int32_t i = 0; i < FCols * FRows; ++i)
        FSet.set(static_cast<size_t>(i), on);
    update();
}

// Turns a pixel into a cell index, counted row by row. With 16 columns of 10 pixels, the point
// (25, 37) is column 2 of row 3, so 2 + 16 * 3 = 50. The extra pixel at the right and bottom edge
// belongs to no cell and gives -1, as does a point outside.
int32_t TBitGrid::Bunka(const QPoint& p) const {
    if (p.x() < 0 || p.y() < 0 || p.x() >= FCols * FCell || p.y() >= FRows * FCell)
        return -1;
    return p.x() / FCell + FCols * (p.y() / FCell);
}

// The drag may run up or to the left of its start, so the corners are put in order. Without a drag
// the rectangle is empty.
QRect TBitGrid::Obdelnik() const {
    return kreslim ? QRect(xs, xk).normalized() : QRect();
}

void TBitGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    for (int32_t r = 0; r < FRows; ++r)
        for (int32_t c = 0; c < FCols; ++c) {
            const QRect cell(c * FCell, r * FCell, FCell, FCell);
            const int32_t i = c + FCols * r;
            if (FSet.test(static_cast<size_t>(i)))
                p.fillRect(cell, palette().highlight());
            p.setPen(palette().mid().color());
            p.drawRect(cell);
            if (FCisla) {
                p.setPen(FSet.test(static_cast<size_t>(i)) ? palette().highlightedText().color()
                                                           : palette().text().color());
                p.drawText(cell, Qt::AlignCenter, QString::number(i));
            }
        }
    // The drag frame is drawn last, or the cells would cover it.
    if (kreslim) {
        p.setPen(QPen(Qt::green, 1));
        p.drawRect(Obdelnik());
    }
}

void TBitGrid::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint at = e->position().toPoint();
    const int32_t i = Bunka(at);
    if (i < 0)
        return;
    // Both corners start at the press, so a frame from an earlier drag does not show up again. The
    // state of the first cell is kept because the release turns the whole rectangle to its
    // opposite.
    xs = xk = at;
    StCol = i % FCols;
    StRow = i / FCols;
    StStat = Oznacen(i);
    kreslim = true;
    update();
}

void TBitGrid::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // The hover report comes before the check for a drag, so it also works with no button held;
    // outside the cells it gets -1.
    if (OnNad)
        OnNad(Bunka(at));
    if (!kreslim)
        return;
    xk = at;
    update();
}

void TBitGrid::mouseReleaseEvent(QMouseEvent* e) {
    if (!kreslim || e->button() != Qt::LeftButton)
        return;
    kreslim = false;
    const QPoint at = e->position().toPoint();
    // A drag may end outside the grid, so its end is pulled back to the nearest edge cell instead
    // of being thrown away as a press out there would be.
    const int32_t KoCol = std::clamp(at.x() / FCell, 0, FCols - 1);
    const int32_t KoRow = std::clamp(at.y() / FCell, 0, FRows - 1);
    // All cells of the rectangle get the opposite of the first cell's old state, they are not
    // flipped one by one: a drag begun on a marked cell clears the rectangle. A plain click is a
    // rectangle of one cell and so toggles it.
    for (int32_t r = std::min(StRow, KoRow); r <= std::max(StRow, KoRow); ++r)
        for (int32_t c = std::min(StCol, KoCol); c <= std::max(StCol, KoCol); ++c)
            FSet.set(static_cast<size_t>(c + FCols * r), !StStat);
    update();
}

void TBitGrid::leaveEvent(QEvent*) {
    // Once the pointer has left no more moves arrive, so the -1 is sent from here to clear the
    // last report.
    if (OnNad)
        OnNad(-1);
}

void TBitGrid::contextMenuEvent(QContextMenuEvent* e) {
    QMenu m(this);
    m.addAction("Označ vše", this, [this] { OznacVse(true); });
    m.addAction("Zruš označení", this, [this] { OznacVse(false); });
    ExecMenu(m, e->globalPos());
}

// The window

TFSezVybN::TFSezVybN(QWidget* Owner) : QDialog(Owner) {
    setObjectName("FSezVyb");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    Lista = new QToolBar(this);
    layout->addWidget(Lista);
    // The fence and window commands of the command table.
    const std::pair<uint16_t, const char*> prikazy[] = {{31, "Výběr oknem"},
                                                        {32, "Výběr ohradou"},
                                                        {175, "Výběr ohradou s otvory"},
                                                        {177, "Načti ohradu"},
                                                        {178, "Ulož ohradu"}};
    for (const auto& [cmd, caption] : prikazy) {
        // The caption serves as a fallback when the command table gives no entry; the button is
        // then shown but disabled.
        TSezLstCmd info{caption, "", false};
        const bool inTable = SezLstPorts().CmdInfo && SezLstPorts().CmdInfo(cmd, info);
        QAction* a = Lista->addAction(VybTxt(info.Caption));
        a->setToolTip(VybTxt(info.Hint.empty() ? info.Caption : info.Hint));
        // The command has to be in the table and built, and a runner has to be bound at this
        // moment. The state is set here once and not brought up to date later.
        a->setEnabled(inTable && info.Built && SezLstPorts().RunCmd);
        // The command number is copied to a plain variable because a structured binding cannot be
        // captured by a lambda before C++20.
        const uint16_t c = cmd;
        connect(a, &QAction::triggered, this, [c] { SezLstPorts().RunCmd(c); });
    }
    Lista->addSeparator();
    TbTextOkno = Lista->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), "Textové okno");
    TbTextOkno->setToolTip("Textové okno seznamu");
    TbLoadSelCB = Lista->addAction("Vyber dle seznamu čísel");
    TbLoadSelCB->setToolTip("Vybere body dle seznamu čísel (nebo txt seznamu)");
    TbSaveSelCB = Lista->addAction("Ulož vybrana čísla");
    TbSaveSelCB->setToolTip("Uloží čísla vybraných bodů");
    // The receiver number is read when the button is pressed, so it does not matter that the
    // window registers further down.
    connect(TbTextOkno, &QAction::triggered, this,
            [this] { platform::MessageBus().Post(FReceiver, GDM_POST1); });
    connect(TbLoadSelCB, &QAction::triggered, this, [this] { NactiSoubor(); });
    connect(TbSaveSelCB, &QAction::triggered, this, [this] { UlozSoubor(); });

    Stranky = new QTabWidget(this);
    layout->addWidget(Stranky);
    auto* zakl = new QWidget;
    FStrKod = new QWidget;
    FStrOkno = new QWidget;
    StrankaXY2 = new QWidget;
    BuildZakl(zakl);
    BuildKod(FStrKod);
    BuildOkno(FStrOkno);
    BuildXY2(StrankaXY2);
    Stranky->addTab(zakl, "&Zákl.podm");
    Stranky->addTab(FStrKod, "&Kód,TP");
    Stranky->addTab(FStrOkno, "&Okno,Met.,Atr.,Poz");
    Stranky->addTab(StrankaXY2, "2  XY");
    Stranky->setCurrentIndex(0);

    // Registered after the pages are built, since Zprava writes into their fields.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { Zprava(m); });
    // Puts every control that depends on a list into its state without one. Both calls need the
    // finished pages and tabs.
    Pripoj(nullptr);
    ZmenaRezimu();
}

TFSezVybN::~TFSezVybN() {
    platform::MessageBus().Unregister(FReceiver);
    // The flags apply to the whole program, so they must not outlive the window that set them.
    NastavGlobFlags(0);
    TSezVybContext& c = SezVybCtx();
    // closeEvent has done this already for a window closed in the usual way; this covers one
    // destroyed by its owner. The pointers are compared, not read through.
    if (c.N == this)
        c.N = nullptr;
    if (static_cast<TFSezVybN*>(c.M) == this)
        c.M = nullptr;
}

void TFSezVybN::BuildZakl(QWidget* page) {
    auto* g = new QGridLayout(page);
    gbTypVFK = Skupina(" Body z VFK ", page);
    auto* v1 = new QVBoxLayout(gbTypVFK);
    rgTypVFK = new QButtonGroup(this);
    const char* vfk[] = {"Vše", "Platné", "Budouc", "Žádné  "};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(vfk[i]), gbTypVFK);
        rgTypVFK->addButton(r, i);
        v1->addWidget(r);
    }
    rgTypVFK->button(0)->setChecked(true);

    auto* gbTyp = Skupina(" Typ výběru bodů ", page);
    auto* v2 = new QVBoxLayout(gbTyp);
    rgTypVyb = new QButtonGroup(this);
    const char* typy[] = {"&Nový výber", "&Přidat do výběru", "&Odebrat z výběru", "Označ ve &výpisu",
                          "O&znač v grafice"};
    for (int i = 0; i < 5; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(typy[i]), gbTyp);
        rgTypVyb->addButton(r, i);
        v2->addWidget(r);
    }
    rgTypVyb->button(0)->setChecked(true);
    // Connected after the first button is checked: ZmenaRezimu uses group boxes and tabs that do
    // not exist yet at this point. A change of mode toggles two buttons, and the one switched on
    // does the work.
    connect(rgTypVyb, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            ZmenaRezimu();
    });

    gbInterval = Skupina("Interval čísel bodů", page);
    auto* h = new QHBoxLayout(gbInterval);
    edMinCb = new TCisBodEdit(gbInterval);
    edMaxCb = new TCisBodEdit(gbInterval);
    btnPrehled = new QPushButton("Přehled bodů", gbInterval);
    for (TCisBodEdit* e : {edMinCb, edMaxCb}) {
        e->setMaxLength(JeM() ? 15 : 12);
        // The fields take drops of a range or a point through the event filter, which also follows
        // their focus.
        e->setAcceptDrops(true);
        e->installEventFilter(this);
        h->addWidget(e);
    }
    h->addWidget(btnPrehled);
    connect(btnPrehled, &QPushButton::clicked, this, [this] {
        if (Fxyz)
            Fxyz->ShowSezPreh(this, false, true);
    });

    gbFiltry = Skupina("Zapnuté filtry", page);
    auto* f = new QGridLayout(gbFiltry);
    // The table holds the addresses of the pointer fields, so the loop below can create each box
    // and store it in its field.
    const std::pair<QCheckBox**, const char*> filtry[] = {
        {&cbxInterval, "Interval čísel bodů"}, {&cbxLimita, "Okno"},      {&cbxOhrada, "Ohrada"},
        {&cbxTrPres, "Kód kvality"},           {&cbxKod, "Kód bodu"},     {&cbxMetoda, "Metoda určení"},
        {&cbxAtribut, "Atribut bodu"},         {&cbxVyska, "Výška bodu"}, {&cbxKresba, "Body s kresbou"},
        {&cbxSelQYD, "Na vybrané kresbě"},     {&cbxSelPozn, "Poznámky"}, {&cbxXY2, "Obraz a poloha bodu"}};
    int i = 0;
    for (const auto& [box, caption] : filtry) {
        *box = new QCheckBox(QString::fromUtf8(caption), gbFiltry);
        // Twelve boxes fill two columns of six from top to bottom: number 7 goes to row 1 of
        // column 1.
        f->addWidget(*box, i % 6, i / 6);
        ++i;
    }
    // These two wait for their condition: cbxXY2 for a list with double coordinates, set in
    // Pripoj, and cbxOhrada for a fence reported by a message.
    cbxXY2->setEnabled(false);
    cbxOhrada->setEnabled(false);
    // Switching a criterion on shows its page; the window and the fence exclude each other.
    connect(cbxLimita, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            // Unchecking the other box fires its handler with false, which does nothing, so the
            // two cannot call each other in a loop.
            cbxOhrada->setChecked(false);
            UkazStranku(FStrOkno);
        }
    });
    connect(cbxOhrada, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            cbxLimita->setChecked(false);
    });
    for (QCheckBox* b : {cbxMetoda, cbxAtribut, cbxSelPozn})
        connect(b, &QCheckBox::toggled, this, [this](bool on) {
            if (on)
                UkazStranku(FStrOkno);
        });
    for (QCheckBox* b : {cbxTrPres, cbxKod, cbxVyska})
        connect(b, &QCheckBox::toggled, this, [this](bool on) {
            if (on)
                UkazStranku(FStrKod);
        });
    connect(cbxXY2, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            UkazStranku(StrankaXY2);
    });

    auto* b = new QGridLayout;
    btnSelectAll = new QPushButton("Označ vše", page);
    btnInvSel = new QPushButton("Otoč označení", page);
    BtnDeSelect = new QPushButton("Zruš označení", page);
    btnVyber = new QPushButton("VYBER", page);
    btnBodPole = new QPushButton("Bodové pole", page);
    BitBtn1 = new QPushButton("OK", page);
    BitBtn2 = new QPushButton("Storno", page);
    BitBtn1->setEnabled(false);
    QPushButton* tlacitka[] = {btnSelectAll, btnInvSel, BtnDeSelect, btnVyber, btnBodPole, BitBtn1, BitBtn2};
    for (int k = 0; k < 7; ++k) {
        // A push button in a dialog is auto-default and can be pressed by Enter from a field; for
        // these seven that is switched off.
        tlacitka[k]->setAutoDefault(false);
        b->addWidget(tlacitka[k], k % 4, k / 4);
    }
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { SelChange(&TXyzObj0::SelectAll); });
    connect(btnInvSel, &QPushButton::clicked, this, [this] { SelChange(&TXyzObj0::InvSelect); });
    connect(BtnDeSelect, &QPushButton::clicked, this, [this] { SelChange(&TXyzObj0::DeSelectAll); });
    connect(btnVyber, &QPushButton::clicked, this, [this] { Vyber(false); });
    connect(btnBodPole, &QPushButton::clicked, this, [this] { Vyber(true); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });

    g->addWidget(gbTypVFK, 0, 0);
    g->addWidget(gbTyp, 0, 1);
    g->addWidget(gbInterval, 1, 0, 1, 2);
    g->addWidget(gbFiltry, 2, 0, 1, 2);
    g->addLayout(b, 3, 0, 1, 2);
}

void TFSezVybN::BuildKod(QWidget* page) {
    auto* g = new QGridLayout(page);
    auto* gbKod = Skupina("Kód bodu", page);
    auto* v = new QVBoxLayout(gbKod);
    // One cell for each of the codes 0 to 255; the cell index is the code itself.
    KodGrid = new TBitGrid(16, 16, 10, false, gbKod);
    lbKod = new QLabel(gbKod);
    v->addWidget(KodGrid);
    v->addWidget(lbKod);
    // Shows the number of the cell under the pointer and whether it is marked; an index of -1
    // empties the label.
    KodGrid->OnNad = [this](int32_t i) {
        lbKod->setText(i < 0 ? QString()
                             : VybTxt(platform::Format("%d %s", {i, KodGrid->Oznacen(i) ? "VYBRÁN" : ""})));
    };

    auto* gbTp = Skupina("Kód kvality", page);
    auto* t = new QGridLayout(gbTp);
    for (int k = 0; k < 8; ++k) {
        cbxT[k] = new QCheckBox(QString::number(k + 1), gbTp);
        // The index k stands for quality code k + 1. With all eight ticked, NastavFiltr sets no
        // limit by quality code.
        cbxT[k]->setChecked(true);
        t->addWidget(cbxT[k], k, 1);
    }
    lbPoloha = new QLabel("P\nO\nL\nO\nH\nA", gbTp);
    lbObraz = new QLabel("O\nB\nR\nA\nZ", gbTp);
    lbPoloha->setObjectName("POLOHA");
    lbObraz->setObjectName("OBRAZ");
    Cara = new QFrame(gbTp);
    Cara->setFrameShape(QFrame::HLine);
    t->addWidget(lbPoloha, 0, 0, 3, 1);
    t->addWidget(Cara, 3, 0, 1, 3);
    t->addWidget(lbObraz, 3, 0, 5, 1);
    auto* vyberP = new QPushButton("Vyber", gbTp);
    auto* vyberO = new QPushButton("Vyber", gbTp);
    auto* nic = new QPushButton("Nic", gbTp);
    nic->setToolTip("Pro kontrolu KK");
    auto* vse = new QPushButton("Vše", gbTp);
    t->addWidget(vyberP, 0, 2, 3, 1);
    t->addWidget(vyberO, 4, 2, 3, 1);
    t->addWidget(nic, 8, 1);
    t->addWidget(vse, 8, 2);
    // Ticks the boxes od to po, both included and counted from 0, and clears the others. The call
    // with 0 and 2 ticks codes 1 to 3, the one with 3 and 7 codes 4 to 8.
    auto zaskrtni = [this](int od, int po) {
        for (int k = 0; k < 8; ++k)
            cbxT[k]->setChecked(k >= od && k <= po);
    };
    connect(vyberP, &QPushButton::clicked, this, [this, zaskrtni] {
        zaskrtni(0, 2);
        rbJeVyska->setFocus();
    });
    connect(vyberO, &QPushButton::clicked, this, [this, zaskrtni] {
        zaskrtni(3, 7);
        rbJeVyska->setFocus();
    });
    // No box has index 8, so this range clears them all.
    connect(nic, &QPushButton::clicked, this, [zaskrtni] { zaskrtni(8, 8); });
    connect(vse, &QPushButton::clicked, this, [zaskrtni] { zaskrtni(0, 7); });

    auto* gbZ = Skupina("Výška bodu", page);
    auto* z = new QVBoxLayout(gbZ);
    rbJeVyska = new QRadioButton("s výškou", gbZ);
    rbNeVyska = new QRadioButton("bez výšky", gbZ);
    rbJeVyska->setChecked(true);
    PanelZ = new QWidget(gbZ);
    auto* pz = new QGridLayout(PanelZ);
    CbxIntVysek = new QCheckBox("&Interval výšek", PanelZ);
    edZmin = new QDoubleSpinBox(PanelZ);
    edZmax = new QDoubleSpinBox(PanelZ);
    for (QDoubleSpinBox* e : {edZmin, edZmax}) {
        e->setDecimals(3);
        e->setRange(-12000, 10000);
    }
    auto* lz1 = new QLabel("&Z.min", PanelZ);
    auto* lz2 = new QLabel("Z.&max", PanelZ);
    lz1->setBuddy(edZmin);
    lz2->setBuddy(edZmax);
    pz->addWidget(CbxIntVysek, 0, 0, 1, 2);
    pz->addWidget(lz1, 1, 0);
    pz->addWidget(edZmin, 1, 1);
    pz->addWidget(lz2, 2, 0);
    pz->addWidget(edZmax, 2, 1);
    z->addWidget(rbJeVyska);
    z->addWidget(rbNeVyska);
    z->addWidget(PanelZ);
    // Connected after the button is checked; the panel is not hidden at the start, so both already
    // agree.
    connect(rbJeVyska, &QRadioButton::toggled, PanelZ, &QWidget::setVisible);

    g->addWidget(gbKod, 0, 0, 2, 1);
    g->addWidget(gbTp, 0, 1);
    g->addWidget(gbZ, 1, 1);
}

void TFSezVybN::BuildOkno(QWidget* page) {
    auto* g = new QGridLayout(page);
    auto* gbOkno = Skupina("Okno", page);
    auto* o = new QGridLayout(gbOkno);
    eMinY = NoveCislo(gbOkno, 2, 12);
    eMaxY = NoveCislo(gbOkno, 2, 12);
    eMinX = NoveCislo(gbOkno, 2, 12);
    eMaxX = NoveCislo(gbOkno, 2, 12);
    const std::pair<QLineEdit*, const char*> okno[] = {
        {eMinY, "Y.min"}, {eMaxY, "Y.max"}, {eMinX, "X.min"}, {eMaxX, "X.max"}};
    int r = 0;
    for (const auto& [e, caption] : okno) {
        o->addWidget(new QLabel(caption, gbOkno), r, 0);
        o->addWidget(e, r++, 1);
        e->installEventFilter(this);
    }

    auto* gbMet = Skupina("Metoda určení", page);
    auto* m = new QVBoxLayout(gbMet);
    const char* metody[] = {"0  neznámá", "1  geodetická",       "2  fotogrammetrická", "3  kartometrická",
                            "4  dopočet", "5  přibližné určení", "6  zadaný bod",       "7 neznámá"};
    for (int k = 0; k < 8; ++k) {
        cbxM[k] = new QCheckBox(QString::fromUtf8(metody[k]), gbMet);
        cbxM[k]->setChecked(true);
        m->addWidget(cbxM[k]);
    }

    auto* gbAtr = Skupina("Atribut bodu", page);
    auto* a = new QVBoxLayout(gbAtr);
    // Sixteen cells with their numbers, one for each bit of the 16-bit attribute mask that
    // NastavFiltr passes on.
    AtrGrid = new TBitGrid(4, 4, 22, true, gbAtr);
    a->addWidget(AtrGrid);

    auto* gbPozn = Skupina(" Poznámky ", page);
    auto* p = new QVBoxLayout(gbPozn);
    rbJePozn = new QRadioButton("s poznámkou", gbPozn);
    edPozn = new QLineEdit("*", gbPozn);
    rbBezPozn = new QRadioButton("bez poznámky", gbPozn);
    rbJePozn->setChecked(true);
    p->addWidget(rbJePozn);
    p->addWidget(edPozn);
    p->addWidget(rbBezPozn);
    connect(rbJePozn, &QRadioButton::toggled, edPozn, &QWidget::setVisible);

    g->addWidget(gbOkno, 0, 0);
    g->addWidget(gbMet, 0, 1, 2, 1);
    g->addWidget(gbAtr, 1, 0);
    g->addWidget(gbPozn, 2, 0, 1, 2);
}

void TFSezVybN::BuildXY2(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* gb = Skupina("Vztah mezi obrazem a polohou bodu", page);
    auto* g = new QGridLayout(gb);
    RgXY2 = new QButtonGroup(this);
    const char* vztahy[] = {"bod &s obrazem i polohou", "bod nemá &polohu ",       "o&braz  = poloha ",
                            "o&braz <> poloha, dS>= ",  "ob&raz <> poloha, dS<= ", "&délka obraz,poloha <=  ",
                            "bod má doplněnou polohu"};
    for (int k = 0; k < 7; ++k) {
        auto* r = new QRadioButton(QString::fromUtf8(vztahy[k]), gb);
        // The ids run from 1 to 7 while the grid rows run from 0 to 6; the id goes unchanged to
        // the filter's SetXY2.
        RgXY2->addButton(r, k + 1);
        g->addWidget(r, k, 0);
    }
    RgXY2->button(1)->setChecked(true);
    edDsXYm = NoveCislo(gb, 2, 8);
    edDsXYv = NoveCislo(gb, 2, 8);
    edDsXYd = NoveCislo(gb, 2, 8);
    // The three limits stand in rows 3 to 5, next to the relations with ids 4 to 6 that name a
    // distance.
    int r = 3;
    for (QLineEdit* e : {edDsXYm, edDsXYv, edDsXYd}) {
        e->setText("0.00");
        e->installEventFilter(this);
        g->addWidget(e, r++, 1);
    }
    v->addWidget(gb);
}

// Attaching a list

void TFSezVybN::Pripoj(TXyzObj0* l) {
    const bool jiny = l != Fxyz;
    Fxyz = l;
    if (jiny) {
        JeMinCb = JeMaxCb = false;
        edMinCb->clear();
        edMaxCb->clear();
    }
    if (l) {
        JeQYD = l->PracKresba() != nullptr;
        // The button offers the text window of the list, so it is shown while the list has a layer
        // and that layer has no such window yet.
        TbTextOkno->setVisible(l->SezGds() && !l->SezGds()->GridObj());
        cbxKresba->setEnabled(SKresbou(*l));
        cbxSelQYD->setEnabled(JeQYD);
        cbxXY2->setEnabled(SXY2(*l));
        InitCisBodEdit(*l, *edMinCb, 0, edMinCb->Text());
        InitCisBodEdit(*l, *edMaxCb, 0, edMaxCb->Text());
    } else {
        TbTextOkno->setVisible(false);
        cbxSelQYD->setEnabled(false);
        JeQYD = false;
        cbxXY2->setChecked(false);
        cbxXY2->setEnabled(false);
    }
    // The line and the two labels divide the quality codes into position and image, which has a
    // meaning just for lists with double coordinates. The page for their relation is hidden for
    // the other lists.
    const bool xy2 = l && SXY2(*l);
    for (QWidget* w :
         {static_cast<QWidget*>(Cara), static_cast<QWidget*>(lbObraz), static_cast<QWidget*>(lbPoloha)})
        w->setVisible(xy2);
    Stranky->setTabVisible(Stranky->indexOf(StrankaXY2), xy2);
    // Both read Fxyz and so come after it has been set.
    Titulek();
    StavTlacitek();
}

// A list without data answers false here, and in SXY2 as well.
bool TFSezVybN::SKresbou(const TXyzObj0& l) const {
    const TXyzData0* d = l.XYZData();
    return d && (d->TypSez == tse_XYZ || d->TypSez == tse_XY2);
}

bool TFSezVybN::SXY2(const TXyzObj0& l) const {
    const TXyzData0* d = l.XYZData();
    return d && d->TypSez == tse_XY2;
}

// The title gives the file name without extension, the locality and the number of selected points,
// such as "plan [Lhota] - 12 bodů vybráno". The buttons OK and save follow the same count: with
// nothing selected they are off.
void TFSezVybN::Titulek() {
    if (!Fxyz) {
        setWindowTitle(QString());
        BitBtn1->setEnabled(false);
        TbSaveSelCB->setEnabled(false);
        return;
    }
    const std::string jm = platform::ChangeFileExt(platform::ExtractFileName(Fxyz->FileName()), "") + " [" +
                           TrimS(Fxyz->FLokalita) + "]";
    setWindowTitle(VybTxt(platform::Format("%s - %d bodů vybráno", {jm, Fxyz->SelCount()})));
    BitBtn1->setEnabled(Fxyz->SelCount() > 0);
    TbSaveSelCB->setEnabled(BitBtn1->isEnabled());
}

// Marking all, inverting and clearing work in every mode once a list is attached. The filter and
// the number file need a mode below RezimVypis, that is new, add or remove.
void TFSezVybN::StavTlacitek() {
    const bool l = Fxyz != nullptr;
    const bool filtrovat = l && Rezim() < RezimVypis;
    Stranky->setEnabled(l);
    for (QWidget* w : {static_cast<QWidget*>(btnPrehled), static_cast<QWidget*>(btnSelectAll),
                       static_cast<QWidget*>(BtnDeSelect), static_cast<QWidget*>(btnInvSel)})
        w->setEnabled(l);
    btnVyber->setEnabled(filtrovat);
    btnBodPole->setEnabled(filtrovat);
    TbLoadSelCB->setEnabled(filtrovat);
}

int32_t TFSezVybN::Rezim() const {
    return rgTypVyb->checkedId();
}

// Mode has to be 0 to 4, because the group returns null for an unknown id. ZmenaRezimu runs
// through the toggle signal, so setting the present mode again does nothing.
void TFSezVybN::SetRezim(int32_t Mode) {
    rgTypVyb->button(Mode)->setChecked(true);
}

void TFSezVybN::ZmenaRezimu() {
    const bool filtrovat = Rezim() < RezimVypis;
    // Mode 4, marking in the graphics, is the one in which map picks must return points of the
    // list; each other mode takes the flag back.
    NastavGlobFlags(Rezim() == 4 ? FlagBodySeznamu : 0);
    for (QGroupBox* g : {gbTypVFK, gbFiltry, gbInterval})
        g->setVisible(filtrovat);
    // With the tab bar disabled the user could not get back to the mode buttons, so the first page
    // is brought up as well.
    Stranky->tabBar()->setEnabled(filtrovat);
    if (!filtrovat)
        Stranky->setCurrentIndex(0);
    StavTlacitek();
}

void TFSezVybN::UkazStranku(QWidget* page) {
    Stranky->setCurrentWidget(page);
}

// Keeps the message and the receiver for one answer; a later request replaces an earlier one that
// is still waiting.
void TFSezVybN::SetSezVybPostMsgX(uint32_t Msg, platform::TReceiverId Hwnd) {
    FSezVybPostMsg = Msg;
    FSezVybPostHwnd = Hwnd;
}

// An empty selection is reported only for GDM_SELEND_RES; other messages are left out when nothing
// is selected. The message is cleared in any case, so a close followed by its hide answers once.
void TFSezVybN::PostniOdpoved() {
    if (Fxyz && FSezVybPostMsg != 0 && (FSezVybPostMsg == GDM_SELEND_RES || Fxyz->SelCount() > 0))
        platform::MessageBus().Post(FSezVybPostHwnd, FSezVybPostMsg, 0, Fxyz);
    FSezVybPostMsg = 0;
}

// Runs a list operation without arguments with the selection count switched off around it. The
// buttons and the new-selection mode share it.
void TFSezVybN::SelChange(void (TXyzObj0::*Op)()) {
    if (!Fxyz)
        return;
    Fxyz->SetSelCountDisable(true);
    (Fxyz->*Op)();
    Fxyz->SetSelCountDisable(false);
}

// Messages and the window's life

void TFSezVybN::Zprava(platform::TMessage& m) {
    switch (m.Msg) {
    case MsgSezPreh: {
        // A message that carries no list leaves l null, which detaches the present one.
        TXyzObj0* l = nullptr;
        if (const auto* p = std::any_cast<TXyzObj0*>(&m.LParam))
            l = *p;
        if (l != Fxyz)
            Pripoj(l);
        break;
    }
    case GDM_SEZSELCOUNT:
        // The program may have several lists open, so a count from another list must not change
        // this title.
        if (const auto* p = std::any_cast<TXyzObj0*>(&m.LParam); p && Fxyz && *p == Fxyz)
            Titulek();
        break;
    case GDM_FENCESET: {
        if (!isVisible())
            break;
        const TDRect* r = FenceSetRect(m);
        if (!r)
            break;
        // The corner Y1, X1 goes to the minimum fields and Y2, X2 to the maximum fields, with two
        // decimals as typed values would have.
        eMinY->setText(QString::number(r->Y1, 'f', 2));
        eMinX->setText(QString::number(r->X1, 'f', 2));
        eMaxY->setText(QString::number(r->Y2, 'f', 2));
        eMaxX->setText(QString::number(r->X2, 'f', 2));
        break;
    }
    case GDM_FENCECHANGED: {
        if (!isVisible())
            break;
        // A message without a fence clears the pointer, and the criterion is then disabled along
        // with it.
        const auto* p = std::any_cast<TGdsComplexElem*>(&m.LParam);
        ohrada = p ? *p : nullptr;
        cbxOhrada->setEnabled(ohrada != nullptr);
        break;
    }
    case GDM_POST1:
        // Checked again at this point, because the list may have been detached or its text window
        // created since the message was posted.
        if (Fxyz && Fxyz->SezGds() && !Fxyz->SezGds()->GridObj()) {
            Fxyz->SezGds()->CreateGridObj();
            TbTextOkno->setVisible(false);
            // The new text window may come up in front, so this one is raised again.
            raise();
        }
        break;
    default:
        break;
    }
}

void TFSezVybN::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    TMainPom* pom = MainPomPtr();
    // A fence drawn before the window was opened sent its messages too early, so they are repeated
    // here. Both handlers ask isVisible(), which Qt already answers with true during showEvent.
    if (TGdsComplexElem* f = pom ? pom->GlobComplexElem.get() : nullptr; f && f->VertCount() > 0) {
        platform::MessageBus().Send(FReceiver, GDM_FENCECHANGED, 0, f);
        platform::MessageBus().Send(FReceiver, GDM_FENCESET, 0, f->GetLimD());
    }
    // Posted and not sent, so the text window is created after this show event has been dealt
    // with.
    platform::MessageBus().Post(FReceiver, GDM_POST1);
}

bool TFSezVybN::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        // A fence that is no longer complete is dropped.
        if (ohrada && !(ohrada->Stat() & fs_Complete))
            ohrada = nullptr;
        // The box follows the fence on each activation, since the fence may have been finished or
        // dropped while another window was in use.
        cbxOhrada->setEnabled(ohrada != nullptr);
        StavTlacitek();
    }
    return QDialog::event(e);
}

void TFSezVybN::hideEvent(QHideEvent* e) {
    if (Fxyz) {
        // The answer carries Fxyz and asks for its count, so it has to go out before the list is
        // detached.
        PostniOdpoved();
        if (auto* p = dynamic_cast<TFSezPreh*>(Fxyz->SezPre()); p && p->isVisible())
            p->hide();
        Pripoj(nullptr);
    }
    // Reached without a list too: a request that got no list must not be answered at a later hide.
    FSezVybPostMsg = 0;
    NastavGlobFlags(0);
    QDialog::hideEvent(e);
}

void TFSezVybN::closeEvent(QCloseEvent* e) {
    // The window frees itself: the next request makes a new one.
    TSezVybContext& c = SezVybCtx();
    // The context lets go of the window first, so a request that comes before the deferred
    // deletion gets a new window and not this one.
    if (c.N == this)
        c.N = nullptr;
    if (static_cast<TFSezVybN*>(c.M) == this)
        c.M = nullptr;
    PostniOdpoved();
    if (Fxyz && Fxyz->SezPre())
        Fxyz->SezPre()->Close();
    e->accept();
    // Qt goes on using the widget after closeEvent, to hide it among other things, so it cannot be
    // deleted on the spot.
    deleteLater();
}

// The number fields

int32_t TFSezVybN::Platnost(TCisBodEdit& e, TCisloBoduKM& cb) {
    return Fxyz ? Fxyz->CisBodValid(&e, cb) : -3;
}

// Checks the lower number when its field is left and keeps the interval in order. If the upper
// number is missing or smaller, it becomes equal to the lower one: 5 entered against an upper 3
// gives 5 to 5. A lower number that is not valid leaves the upper one alone.
void TFSezVybN::OpustMin() {
    if (!Fxyz)
        return;
    int32_t r = Platnost(*edMinCb, MinCb);
    if (r == -1) { // a group: its point 1
        // The completed number is written back and checked once more, so that field, MinCb and the
        // result r agree; the focus goes back for the user to refine it.
        Fxyz->SetVcbKM_1(MinCb);
        edMinCb->setText(VybTxt(Fxyz->TiskCisBod(MinCb)));
        r = Platnost(*edMinCb, MinCb);
        edMinCb->setFocus();
    }
    JeMinCb = r == 0;
    if (!JeMinCb)
        return;
    edMinCb->setText(VybTxt(Fxyz->TiskCisBod(MinCb)));
    if (JeMaxCb && Fxyz->CbCompare(&MinCb, &MaxCb) <= 0)
        return;
    MaxCb = MinCb;
    JeMaxCb = true;
    edMaxCb->setText(edMinCb->text());
    // The text was set from code and copied from a checked number, so the field is marked valid
    // directly.
    edMaxCb->SetValid(true);
}

// The upper number is not corrected; an interval in the wrong order is reported by NastavFiltr.
void TFSezVybN::OpustMax() {
    JeMaxCb = Fxyz && Platnost(*edMaxCb, MaxCb) == 0;
}

bool TFSezVybN::PrijmeTazeni(const QDropEvent& e) const {
    if (!Fxyz)
        return false;
    TPrehRozsah r;
    // A range has to come from the attached list. The window for 15-digit numbers takes ranges of
    // that form alone, the other window takes both. The list in the data is just compared as a
    // pointer.
    if (CtiPrehData(e.mimeData(), r))
        return r.Sez == Fxyz && (r.M || !JeM());
    // Data that is no range may still be a single point dragged from the same list.
    return TazenyBodSeznamu(*e.mimeData(), Fxyz) != nullptr;
}

void TFSezVybN::Upust(TCisBodEdit& target, const QDropEvent& e) {
    TPrehRozsah r;
    if (CtiPrehData(e.mimeData(), r)) {
        edMinCb->setText(VybTxt(Fxyz->TiskCisBod(r.Min)));
        edMaxCb->setText(VybTxt(Fxyz->TiskCisBod(r.Max)));
        OpustMin();
        OpustMax();
        return;
    }
    // A single point fills the field it was dropped on and is then checked as if it had been
    // typed. The list is known to be set, since PrijmeTazeni has accepted the drop.
    target.setText(VybTxt(Fxyz->TiskCisBod(MainPom().DragBod().Bod.CbN)));
    if (&target == edMinCb)
        OpustMin();
    else
        OpustMax();
}

bool TFSezVybN::eventFilter(QObject* o, QEvent* e) {
    // The filter also serves the window and limit fields; for those cis is null, and just the
    // Enter key is of interest.
    auto* cis = o == edMinCb ? edMinCb : o == edMaxCb ? edMaxCb : nullptr;
    switch (e->type()) {
    case QEvent::KeyPress:
        if (EnterMovesFocus(o, e))
            return true;
        break;
    // Not consumed: the field has to handle its own loss of focus as well, so the event goes on to
    // the base class.
    case QEvent::FocusOut:
        if (cis == edMinCb)
            OpustMin();
        else if (cis == edMaxCb)
            OpustMax();
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (cis) {
            // Drag-enter and drag-move events derive from QDropEvent, so one cast fits all three
            // kinds.
            auto* d = static_cast<QDropEvent*>(e);
            if (PrijmeTazeni(*d)) {
                d->acceptProposedAction();
                return true;
            }
        }
        break;
    case QEvent::Drop:
        if (cis) {
            auto* d = static_cast<QDropEvent*>(e);
            if (PrijmeTazeni(*d)) {
                d->acceptProposedAction();
                Upust(*cis, *d);
                // Reporting the event as handled keeps the line edit from inserting the dropped
                // text itself.
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

// Selecting

bool TFSezVybN::NastavFiltr() {
    if (!Fxyz)
        return false;
    TXyzSelFiltr& f = *Fxyz->BodSel;
    // The filter lives with the list and keeps its last values, so criteria of an earlier
    // selection have to be wiped first.
    f.ClearBodSel();
    if (cbxInterval->isChecked()) {
        // The flags come from leaving the fields, so the numbers compared below are the last ones
        // checked.
        if (!JeMinCb) {
            Chyba(this, "Minimální číslo bodu je chybné");
            return false;
        }
        if (!JeMaxCb) {
            Chyba(this, "Maximální číslo bodu je chybné");
            return false;
        }
        if (Fxyz->CbCompare(&MinCb, &MaxCb) > 0) {
            Chyba(this, "Minimální číslo bodu je větsí \r než maximální číslo bodu");
            return false;
        }
    }
    // Code k takes bit k, and bit 0 stays free: ticks at 1, 2 and 3 give 0x0E, all eight give
    // 0x1FE.
    uint16_t tp = 0;
    for (int k = 0; k < 8; ++k)
        if (cbxT[k]->isChecked())
            tp |= static_cast<uint16_t>(1u << (k + 1));
    // Methods count from 0, so here box k is bit k: methods 0 and 1 give 0x03.
    uint16_t MetSet = 0;
    for (int k = 0; k < 8; ++k)
        if (cbxM[k]->isChecked())
            MetSet |= static_cast<uint16_t>(1u << k);
    if (cbxMetoda->isChecked() && MetSet == 0) {
        Chyba(this, "Minimálně jedna metoda určení \r musí být vybrána");
        return false;
    }
    if (cbxKod->isChecked() && KodGrid->Pocet() == 0) {
        Chyba(this, "Minimálně jeden kód musí být vybrán");
        return false;
    }
    if (cbxAtribut->isChecked() && AtrGrid->Pocet() == 0) {
        Chyba(this, "Minimálně jeden atribut musí být vybrán");
        return false;
    }
    // Filled when the window criterion is on, and used further down in that same case.
    TDRect okno;
    if (cbxLimita->isChecked()) {
        const std::pair<QLineEdit*, const char*> pole[] = {{eMinY, "Minimální souřadnice Y je chybná"},
                                                           {eMaxY, "Maximální souřadnice Y je chybná"},
                                                           {eMinX, "Minimální souřadnice X je chybná"},
                                                           {eMaxX, "Maximální souřadnice X je chybná"}};
        double v[4];
        for (int k = 0; k < 4; ++k) {
            const std::optional<double> c = Cislo(*pole[k].first);
            if (!c) {
                Chyba(this, pole[k].second);
                return false;
            }
            v[k] = *c;
        }
        // Equal limits are refused too, as the window would have no width.
        if (v[1] <= v[0]) {
            Chyba(this, "Y.min musí být mensí než Y.max");
            return false;
        }
        if (v[3] <= v[2]) {
            Chyba(this, "X.min musí být mensí než X.max");
            return false;
        }
        // The fields are read as Y.min, Y.max, X.min, X.max, while the rectangle wants X before Y:
        // Y 100 to 200 with X 300 to 400 becomes {300, 100, 400, 200}.
        okno = {v[2], v[0], v[3], v[1]};
    }
    // Tells the list whether the points found are marked or unmarked. New selection clears the old
    // one and then adds, adding just adds, and removing leaves the value false.
    Pridej = false;
    f.SetVfkTyp(rgTypVFK->checkedId());
    if (Rezim() == 0) {
        SelChange(&TXyzObj0::DeSelectAll);
        Pridej = true;
    } else if (Rezim() == 1) {
        Pridej = true;
    }
    if (cbxInterval->isChecked())
        f.SetKeySel(MinCb.Raw, MaxCb.Raw);
    // A fence goes before the window. The box is asked for its enabled state as well, because it
    // can stay ticked after the fence is gone.
    if (cbxOhrada->isEnabled() && cbxOhrada->isChecked() && ohrada)
        f.SetOhrada(ohrada);
    else if (cbxLimita->isChecked())
        f.SetLimSel(okno);
    // All eight codes ticked is the same as no limit, so the criterion is not set. No code ticked
    // is a permitted choice here and passes an empty mask, unlike the methods, codes and
    // attributes above.
    if (cbxTrPres->isChecked() && tp != 0x1FE)
        f.SetTPSel(tp);
    if (cbxKod->isChecked())
        f.SetKodSel(KodGrid->Mnozina());
    if (cbxMetoda->isChecked())
        f.SetMetSel(MetSet);
    if (cbxAtribut->isChecked())
        f.SetAtrSel(static_cast<uint16_t>(AtrGrid->Mnozina().to_ulong() & 0xFFFF));
    if (cbxVyska->isChecked())
        f.SetVysSel(rbJeVyska->isChecked());
    if (rbJeVyska->isChecked())
        f.SetIntVysek(CbxIntVysek->isChecked(), edZmin->value(), edZmax->value());
    // The first argument of SetPoznSel picks the kind: 0 for no condition, 1 for points with a
    // note matching the text, 2 for points without one. The call may throw, and the text of the
    // exception is then shown.
    try {
        if (cbxSelPozn->isChecked())
            f.SetPoznSel(rbBezPozn->isChecked() ? 2 : 1, edPozn->text().toStdString());
        else
            f.SetPoznSel(0, "");
    } catch (const platform::Exception& e) {
        Chyba(this, e.what());
        return false;
    }
    if (cbxXY2->isChecked()) {
        // All three limits must be numbers from 0 to 9999, even if the chosen relation needs none
        // of them.
        const std::optional<double> m = Cislo(*edDsXYm, 0, 9999), v = Cislo(*edDsXYv, 0, 9999),
                                    d = Cislo(*edDsXYd, 0, 9999);
        if (!m || !v || !d) {
            Chyba(this, "Dvojí souřadnice, chybná hodnota meze");
            return false;
        }
        f.SetXY2(RgXY2->checkedId(), *m, *v, *d);
    }
    f.SetJeKresba(cbxKresba->isChecked());
    f.SetQydSelObj(cbxSelQYD->isEnabled() && cbxSelQYD->isChecked());
    f.SetJednoLvObj(false);
    return true;
}

void TFSezVybN::Vyber(bool BodPole) {
    // No check of the mode is needed for the buttons, since StavTlacitek disables them in the
    // marking modes.
    if (Fxyz && NastavFiltr())
        Fxyz->VyberBody(Pridej, BodPole);
}

// Marks or unmarks the points whose numbers stand in a text file, following the mode: new and add
// mark, remove unmarks. The result is false without a list, in a marking mode or when the file
// does not open; true does not mean that a point was found.
bool TFSezVybN::VyberDleSouboru(const std::string& FileName) {
    const int32_t mode = Rezim();
    if (!Fxyz || mode >= RezimVypis)
        return false;
    TXyzObj0& l = *Fxyz;
    if (mode == 0)
        SelChange(&TXyzObj0::DeSelectAll);
    const bool on = mode != 2;
    const TBezZmenVyberu vypnuto(l);
    std::unique_ptr<TxFile> f;
    try {
        f = TxFile::openR(FileName);
    } catch (const std::exception& e) {
        Chyba(this, e.what());
        return false;
    }
    while (!f->eof()) {
        const std::string line = TrimS(f->Readln());
        // Empty lines and lines starting with ; or # are skipped as comments.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        // The number ends at the first tab, space, comma or semicolon, so an exported list can be
        // used as well: "1234 500.10 700.20" gives "1234". Without a separator the whole line is
        // taken.
        const std::string cislo = line.substr(0, line.find_first_of("\t ,;"));
        TCisloBoduKM cb;
        // GetBod makes the point found the current record, which is why CurRec gives the row to
        // mark. Numbers that cannot be read or are not in the list are passed over without a
        // message.
        if (l.StrToCb(cb, cislo, true) == 0 && l.GetBod(cb))
            l.SetSelectRow(l.CurRec(), on);
    }
    return true;
}

// Writes one number per line in the order of the rows. Errors while writing are left to the
// caller; UlozSoubor shows them.
void TFSezVybN::UlozVybrane(const std::string& FileName) {
    if (!Fxyz)
        return;
    TXyzObj0& l = *Fxyz;
    WriteTextFile(FileName, [&l](TxFile& out) {
        for (int32_t i = 0, n = l.Count(); i < n; ++i) {
            if (!l.GetSelectRow(i))
                continue;
            // ActBod reads the current record, so the list has to move to row i first; its current
            // record changes along the way.
            l.SetCurRec(i);
            out.Writeln(l.TiskCisBod(l.XYZData()->ActBod->FBod().CbN));
        }
    });
}

void TFSezVybN::NactiSoubor() {
    if (!Fxyz)
        return;
    TFileDialogSpec spec;
    spec.Title = "Čísla vybraných bodů";
    spec.InitialDir = platform::ExtractFileDir(Fxyz->FileName());
    spec.DefaultExt = ".VYC";
    spec.Filter = "*.VYC;*.TXT (*.VYC *.TXT);;*.TXT (*.TXT);;*.VYC (*.VYC);;*.* (*)";
    // The result is not looked at: a cancelled dialog does nothing, and a file that cannot be
    // opened has been reported by then.
    if (const std::optional<std::string> jm = ShellDialogs().OpenFileName(spec))
        VyberDleSouboru(*jm);
}

void TFSezVybN::UlozSoubor() {
    if (!Fxyz)
        return;
    TFileDialogSpec spec;
    spec.Title = "Čísla vybraných bodů";
    spec.Filter = "Vybraná čísla (*.VYC)";
    spec.DefaultExt = ".VYC";
    // The suggested name is that of the list with another extension, so plan.xyz offers plan.VYC.
    spec.FileName = platform::ChangeFileExt(Fxyz->FileName(), ".VYC");
    spec.InitialDir = platform::ExtractFileDir(Fxyz->FileName());
    if (const std::optional<std::string> jm = ShellDialogs().SaveFileName(spec)) {
        try {
            UlozVybrane(*jm);
        } catch (const std::exception& e) {
            Chyba(this, e.what());
        }
    }
}

// The program's windows

TSezVybContext& SezVybCtx() {
    static TSezVybContext c;
    return c;
}

// Returns the window for the list's number form and creates it if none is open. Later lists of the
// same form share it. The list is not attached here; that happens when its message arrives.
TFSezVybN* SezVybOkno(TXyzObj0& List) {
    TSezVybContext& c = SezVybCtx();
    QWidget* owner = TQtPlacementTarget::MainForm();
    if (List.SezTyp() == ss_qy15) {
        if (!c.M)
            c.M = new TFSezVybM(owner);
        return c.M;
    }
    if (!c.N)
        c.N = new TFSezVybN(owner);
    return c.N;
}

// Puts the windows behind the hooks of the list and the ports of the list window. It has to run
// before a list asks for its overview or selection. The functions capture nothing, so no object
// has to be kept alive for them.
void BindSezPrehVyb() {
    SezObjHooks().SezPreh = [](TXyzObj0& l) -> TSezOkno* {
        TFSezPreh* w = NovySezPreh(l);
        w->SetSez(&l);
        return w;
    };
    SezObjHooks().SelVyb = [](TXyzObj0& l) -> TSezOkno* { return SezVybOkno(l); };
    SezLstPorts().Prehled = [](TXyzObj0& l, TFsezLst& w) { l.ShowSezPreh(&w, false, true); };
    SezLstPorts().Vyber = [](TXyzObj0& l, TFsezLst& w, uint32_t odpoved, platform::TReceiverId komu) {
        TSezOkno* v = l.CreateSelVyb(&w);
        if (!v)
            return false;
        // A window opened before for another answer answers this request only.
        if (auto* n = dynamic_cast<TFSezVybN*>(v))
            n->SetSezVybPostMsgX(odpoved, komu);
        // Shown after the answer has been stored, so whatever ends this showing finds the right
        // receiver.
        v->Ukaz();
        return true;
    };
}

} // namespace tarvo
