/*
 * Edits the table of layer colours or fills in a modal dialog built from three cell grids: the
 * layers, the palette and the patterns. TKatGrid only turns mouse and keys into cell numbers and
 * leaves painting and meaning to its callbacks. The edits go to the working table in Stav, and
 * Vysledek copies it to the caller's table after OK, so cancelling leaves that table alone. The
 * black background is different: it is switched at once and put back on cancel. TfColKat supplies
 * the colours and that background setting to the base class.
 */
#include "appearance/qt/ColKat.h"

#include "appearance/pickers/PickGrid.h" // ToQt, PaintPattern
#include "foundation/DLibType_Colors.h"  // ColorsCtx, KontrastniBarva
#include "foundation/DSysUtil_Files.h"   // FilesCtx
#include "foundation/DSysUtil_Palette.h" // Barvy16
#include "foundation/qt/QtLoops.h"       // ExecDialog
#include "platform/Format.h"
#include "platform/Messages.h"
#include "shell/ShellDialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

TColor Zakladni(uint8_t c) {
    // Only the low four bits choose the colour, so 0x12 gives entry 2 and the index stays inside
    // the sixteen.
    const TRGBQuad& q = Barvy16[c & 0x0F];
    return platform::MakeColor(q.Red, q.Green, q.Blue);
}

QColor Kontrast(uint8_t c) {
    return ToQt(KontrastniBarva(Zakladni(c)));
}

TFileDialogSpec KatSpec(const char* title, const char* filter, const char* ext) {
    TFileDialogSpec spec;
    spec.Title = title;
    spec.Filter = filter;
    spec.DefaultExt = ext;
    spec.InitialDir = FilesCtx().DataDir;
    return spec;
}

} // namespace

// The grid.

TKatGrid::TKatGrid(int32_t cols, int32_t rows, int32_t cellW, int32_t cellH, QWidget* parent)
    : QWidget(parent), FCols(cols), FRows(rows), FCellW(cellW), FCellH(cellH) {
    // One pixel more than the cells need: the palette of 16 by 1 cells of 19 pixels is 305 by 20.
    setFixedSize(cols * cellW + 1, rows * cellH + 1);
    // Without focus the arrow keys would not arrive and the current cell would not be marked.
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held.
    setMouseTracking(false);
}

int32_t TKatGrid::CellAt(const QPoint& p) const {
    // Negative points are refused first, because the division would round -5 / 19 to cell 0. The
    // extra pixel at the right and bottom belongs to no cell.
    if (p.x() < 0 || p.y() < 0 || p.x() >= FCols * FCellW || p.y() >= FRows * FCellH)
        return -1;
    // In the palette x = 40 gives 40 / 19 = 2, so cell 2; each further row adds FCols. CellRect is
    // the inverse.
    return p.y() / FCellH * FCols + p.x() / FCellW;
}

QRect TKatGrid::CellRect(int32_t cell) const {
    return {cell % FCols * FCellW, cell / FCols * FCellH, FCellW, FCellH};
}

// A cell out of range is ignored, which is what stops the arrow keys at the ends. OnSelect runs
// even when the cell was current already, so pressing a layer again paints it again.
void TKatGrid::SetCurrent(int32_t cell) {
    if (cell < 0 || cell >= FCols * FRows)
        return;
    FCur = cell;
    if (OnSelect)
        OnSelect(cell);
    update();
}

void TKatGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int32_t c = 0; c < FCols * FRows; ++c)
        if (OnPaint)
            OnPaint(p, c, CellRect(c));
    if (FCur >= 0 && hasFocus()) {
        p.setPen(QPen(Qt::yellow, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(CellRect(FCur).adjusted(1, 1, -2, -2));
    }
}

void TKatGrid::mousePressEvent(QMouseEvent* e) {
    const int32_t c = CellAt(e->position().toPoint());
    if (c < 0)
        return;
    // Selecting comes before the press callback: on the layer grid Maluj runs first and Stisk
    // after it.
    SetCurrent(c);
    if (OnPress)
        OnPress(c);
}

void TKatGrid::mouseMoveEvent(QMouseEvent* e) {
    const int32_t c = CellAt(e->position().toPoint());
    // A drag reports the cell under the pointer but does not move the current one.
    if (c >= 0 && OnMove)
        OnMove(c, e->buttons() & Qt::LeftButton);
}

void TKatGrid::mouseReleaseEvent(QMouseEvent*) {
    if (OnRelease)
        OnRelease();
}

void TKatGrid::keyPressEvent(QKeyEvent* e) {
    // With no current cell the keys count from cell 0. Left and right run on across row ends,
    // while a step above the first row or below the last is refused by SetCurrent.
    const int32_t c = std::max(FCur, 0);
    switch (e->key()) {
    case Qt::Key_Left:
        SetCurrent(c - 1);
        break;
    case Qt::Key_Right:
        SetCurrent(c + 1);
        break;
    case Qt::Key_Up:
        SetCurrent(c - FCols);
        break;
    case Qt::Key_Down:
        SetCurrent(c + FCols);
        break;
    default:
        QWidget::keyPressEvent(e);
    }
}

// The window.

TColKatBase::TColKatBase(const char* name) : QDialog(nullptr) {
    setObjectName(name);
    setWindowTitle(QString::fromUtf8("Barvy vrstev"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    auto* menu = new QMenuBar(this);
    top->setMenuBar(menu);
    QMenu* soubor = menu->addMenu(QString::fromUtf8("&Soubor"));
    soubor->setToolTip(QString::fromUtf8("Načtení nebo uložení barev do souboru"));
    ActNacist =
        soubor->addAction(QString::fromUtf8("&Načíst"), QKeySequence(Qt::Key_F3), this, [this] { Nacist(); });
    ActUlozit =
        soubor->addAction(QString::fromUtf8("&Uložit"), QKeySequence(Qt::Key_F2), this, [this] { Ulozit(); });
    ActPopis = soubor->addAction(QString::fromUtf8("&Popis vrstev"), this, [this] { PopisVrstev(); });
    ActObnovit = menu->addAction(QString::fromUtf8("&Obnovit"), this, [this] { Obnovit(); });
    ActObnovit->setToolTip(QString::fromUtf8("Obnoví původní nastavení barev"));

    vrstvy = new TKatGrid(KatSloupce, KatRadky, 30, 18, this);
    vrstvy->setObjectName("vrstvy");
    left->addWidget(vrstvy, 0, Qt::AlignHCenter);
    auto* aktivni = new QHBoxLayout;
    aktivni->addWidget(new QLabel(QString::fromUtf8("Paleta možných barev"), this));
    aktivni->addStretch();
    aktivni->addWidget(new QLabel(QString::fromUtf8("Aktivní barva:"), this));
    ActBarva = new QLabel(this);
    ActBarva->setFixedSize(30, 18);
    ActBarva->setAlignment(Qt::AlignCenter);
    ActBarva->setAutoFillBackground(true);
    aktivni->addWidget(ActBarva);
    left->addLayout(aktivni);
    Barvy = new TKatGrid(16, 1, 19, 19, this);
    Barvy->setObjectName("Barvy");
    left->addWidget(Barvy);
    auto* vzory = new QHBoxLayout;
    LbVzory = new QLabel(QString::fromUtf8("Vzory vyplnění"), this);
    vzory->addWidget(LbVzory);
    vzory->addStretch();
    auto* lbAktVypln = new QLabel(QString::fromUtf8("Aktivní výplň:"), this);
    vzory->addWidget(lbAktVypln);
    ActVypln = new QLabel(this);
    ActVypln->setFixedSize(34, 18);
    vzory->addWidget(ActVypln);
    left->addLayout(vzory);
    Vypln = new TKatGrid(12, 1, 25, 19, this);
    Vypln->setObjectName("Vypln");
    left->addWidget(Vypln);
    // Kept together so that BarvyKomplexne can show or hide everything about patterns at once.
    FVyplnPrvky = {LbVzory, lbAktVypln, ActVypln, Vypln};
    auto* buttons = new QHBoxLayout;
    // Kept so that a derived window can add its own control to the button row.
    FTlacitka = buttons;
    TlaUloz = new QPushButton("OK", this);
    TlaStorno = new QPushButton("Storno", this);
    buttons->addStretch();
    buttons->addWidget(TlaUloz);
    buttons->addWidget(TlaStorno);
    left->addLayout(buttons);
    left->addStretch();
    ListKat = new QListWidget(this);
    ListKat->hide();
    top->addWidget(ListKat);

    // The callbacks reach Barva and Cerne, which the derived class supplies. They must not run
    // before its constructor has, so nothing here selects a cell or calls SetColor.
    vrstvy->OnPaint = [this](QPainter& p, int32_t c, const QRect& r) { PaintLevel(p, c, r); };
    // Maluj and Tah tell whether something has to be repainted.
    vrstvy->OnSelect = [this](int32_t c) {
        if (Stav.Maluj(c))
            Prekresli();
    };
    vrstvy->OnPress = [this](int32_t c) { Stav.Stisk(c); };
    vrstvy->OnMove = [this](int32_t c, bool leftDown) {
        if (Stav.Tah(c, leftDown))
            Prekresli();
    };
    vrstvy->OnRelease = [this] { Stav.Pust(); };
    Barvy->OnPaint = [this](QPainter& p, int32_t c, const QRect& r) {
        p.fillRect(r, Barva(uint8_t(c)));
        p.setPen(Kontrast(uint8_t(c)));
        p.drawText(r, Qt::AlignCenter, QString::number(c));
    };
    Barvy->OnSelect = [this](int32_t c) { SetColor(uint8_t(c)); };
    Vypln->OnPaint = [](QPainter& p, int32_t c, const QRect& r) {
        // The twelve cells index VzoryVyplne directly, as does the limit of 11 in SetVzor; the
        // three have to agree.
        p.fillRect(r, Qt::black);
        PaintPattern(p, r.adjusted(1, 1, -1, -1), ColorsCtx().VzoryVyplne[size_t(c)], Qt::white);
    };
    Vypln->OnSelect = [this](int32_t c) {
        // Patterns can be chosen only when fills are edited.
        if (Stav.JeFill)
            SetVzor(uint8_t(c));
    };
    connect(TlaUloz, &QPushButton::clicked, this, &QDialog::accept);
    connect(TlaStorno, &QPushButton::clicked, this, &QDialog::reject);
}

void TColKatBase::PaintLevel(QPainter& p, int32_t cell, const QRect& r) {
    // The grid may hold more cells than there are layers; the rest are grey and must not index the
    // table.
    if (cell >= KatVrstvy) {
        p.fillRect(r, QColor(128, 128, 128));
        return;
    }
    // The table is not read by the cell number itself: KatIndex turns it into the entry's place.
    const uint8_t b = Stav.WorkKat[size_t(KatIndex(cell))];
    const uint8_t c = KatBarva(b, Stav.JeFill) & 0x0F;
    const QRect in = r.adjusted(0, 0, -1, -1);
    p.setPen(Kontrast(c));
    p.setBrush(Qt::black);
    p.drawRect(in);
    if (Stav.JeFill)
        PaintPattern(p, in.adjusted(1, 1, 0, 0), ColorsCtx().VzoryVyplne[KatVzor(b)], Barva(c));
    else
        p.fillRect(in.adjusted(1, 1, 0, 0), Barva(c));
    p.setPen(Kontrast(c));
    // Layers are numbered from one, so cell 0 shows 1.
    p.drawText(in.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
               QString::fromStdString(platform::Format("%3d", {cell + 1})));
}

void TColKatBase::SetColor(uint8_t c) {
    Stav.nColor = uint8_t(c & 0x0F);
    QPalette pal = ActBarva->palette();
    pal.setColor(QPalette::Window, Barva(Stav.nColor));
    pal.setColor(QPalette::WindowText, Kontrast(Stav.nColor));
    ActBarva->setPalette(pal);
    ActBarva->setText(QString::number(Stav.nColor));
    // The pattern preview is drawn in the active colour, so it has to be made anew as well.
    SetVzor(Stav.nVzor);
}

void TColKatBase::SetVzor(uint8_t v) {
    // A higher number is cut to the last pattern: 200 becomes 11.
    Stav.nVzor = uint8_t(std::min<int>(v, 11));
    QPixmap pix(ActVypln->size());
    pix.fill(Qt::black);
    QPainter p(&pix);
    p.setPen(Qt::white);
    p.setBrush(Qt::NoBrush);
    const QRect r = pix.rect().adjusted(2, 2, -3, -3);
    p.drawRect(r);
    PaintPattern(p, r.adjusted(1, 1, 0, 0), ColorsCtx().VzoryVyplne[Stav.nVzor], Barva(Stav.nColor));
    // The painter has to let go of the pixmap before the label takes it.
    p.end();
    ActVypln->setPixmap(pix);
}

void TColKatBase::Prekresli() {
    ActObnovit->setEnabled(Stav.Obnovit);
    vrstvy->update();
    Barvy->update();
}

// The table's address is kept for Vysledek, so the table has to live until this call returns. mrOk
// means that something really changed: OK without a change returns mrCancel.
int32_t TColKatBase::BarvyKomplexne(TKatCol& table, int32_t aTyp, const std::string& suffix) {
    typ = aTyp;
    FOrig = &table;
    // Remembered because the check box switches the setting while the dialog is still open.
    OldCerneOkno = Cerne();
    const bool fill = aTyp == 4;
    const auto [barvy, vyplne] = Titulky();
    setWindowTitle(QString::fromUtf8(fill ? vyplne : barvy) + QString::fromStdString(suffix));
    for (QWidget* w : FVyplnPrvky)
        w->setVisible(fill);
    Stav.Start(table, fill);
    Stav.nColor = Cerne() ? 0 : 15;
    Stav.nVzor = 0;
    SetColor(Stav.nColor);
    Prekresli();
    Aktivuj(fill);
    const int r = ExecDialog(*this);
    if (r != Accepted) {
        // The table needs no undoing, since only the working copy was edited.
        SetCerne(OldCerneOkno);
        return mrCancel;
    }
    return Vysledek() != 0 ? mrOk : mrCancel;
}

// The caller's table is written here and only when the working copy differs; the result is then 1,
// otherwise 0.
int32_t TColKatBase::Vysledek() {
    if (!Stav.Zmeneno())
        return 0;
    *FOrig = Stav.WorkKat;
    return 1;
}

void TColKatBase::done(int r) {
    // Accepting may have changed the background, so the default colour is passed through
    // ViditelnaBarva for the one now set.
    if (r == Accepted)
        ColorsCtx().ImplicitniBarva = ViditelnaBarva(ColorsCtx().ImplicitniBarva, Cerne());
    if (ListKat->isVisible())
        ListKat->hide();
    QDialog::done(r);
}

void TColKatBase::Nacist() {
    const bool fill = typ > 1;
    const auto name =
        ShellDialogs().OpenFileName(fill ? KatSpec("Vyplnění", "Vyplnění (*.FIL)", "FIL")
                                         : KatSpec("Barvy vrstev", "Barvy vrstev (*.COL)", "COL"));
    if (!name)
        return;
    // Read into a copy: a file without a single level line leaves the table as it was.
    TKatCol t = Stav.WorkKat;
    if ((fill ? NactiBarvyLvlEx(*name, t) : NactiBarvyLvl(*name, t, false)) <= 0) {
        ShellDialogs().ShowError("Soubor neobsahuje žádnou vrstvu: " + *name);
        return;
    }
    // Black and white change places when the window's background is not black.
    if (!fill && !Cerne())
        ZamenBarvyLvl(t, 0, 15);
    Stav.WorkKat = t;
    // Lets the user go back from the loaded colours: Prekresli enables the command by this flag.
    Stav.Obnovit = true;
    Prekresli();
}

void TColKatBase::Ulozit() {
    const bool fill = typ > 1;
    const auto name =
        ShellDialogs().SaveFileName(fill ? KatSpec("Výplň vrstev", "Výplň vrstev (*.FIL)", "FIL")
                                         : KatSpec("Barvy vrstev", "Barvy vrstev (*.COL)", "COL"));
    if (!name)
        return;
    try {
        // The working copy is saved, including edits not yet confirmed by OK. A failed write is
        // reported and the dialog goes on.
        UlozBarvyLvl(*name, Stav.WorkKat);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

void TColKatBase::PopisVrstev() {
    const auto name = ShellDialogs().OpenFileName(KatSpec("Popisy vrstev", "Popisy vrstev (*.KAT)", "KAT"));
    if (!name)
        return;
    ListKat->clear();
    try {
        // The qualified name is needed: inside the class the plain one would find this method and
        // not the free function that reads the file.
        for (const std::string& line : tarvo::PopisVrstev(*name))
            ListKat->addItem(QString::fromStdString(line));
    } catch (const std::exception&) {
        // A file that cannot be read shows nothing.
    }
    if (!ListKat->isVisible()) {
        ListKat->setFixedWidth(60 * fontMetrics().averageCharWidth());
        ListKat->show();
    }
}

void TColKatBase::Obnovit() {
    Stav.Obnov();
    Prekresli();
}

// TfColKat

TfColKat::TfColKat() : TColKatBase("fColKat") {
    CkCerneOkno = new QCheckBox(QString::fromUtf8("Černé pozadí oken"), this);
    CkCerneOkno->setObjectName("CkCerneOkno");
    // Position 0 lies before the stretch, so the box stands at the left and the buttons stay at
    // the right.
    FTlacitka->insertWidget(0, CkCerneOkno);
    connect(CkCerneOkno, &QCheckBox::clicked, this, [this](bool on) {
        // PrepniPozadi is given the background as it was, so it has to run before SetCerne changes
        // it.
        Stav.PrepniPozadi(Cerne());
        SetCerne(on);
        // Refreshes the active colour and the pattern preview from the state as PrepniPozadi left
        // it.
        SetColor(Stav.nColor);
        Prekresli();
    });
}

void TfColKat::Aktivuj(bool fill) {
    CkCerneOkno->setVisible(!fill);
    // Setting the box by program does not emit clicked, so opening the dialog does not switch the
    // background.
    CkCerneOkno->setChecked(Cerne());
}

QColor TfColKat::Barva(uint8_t c) const {
    return ToQt(Zakladni(c));
}

bool TfColKat::Cerne() const {
    return ColorsCtx().CernaOkna;
}

// The setting is kept in two places, which have to change together.
void TfColKat::SetCerne(bool black) {
    ColorsCtx().CernaOkna = black;
    LvlColorGlob().CernePozadiOken = black; // the level-colour reader's exchange follows it
}

int32_t TfColKat::Vysledek() {
    // Bit 1 stands for a changed table and bit 2 for a changed background: both give 3, the
    // background alone gives 2 and still counts as a change. The base method runs first, so the
    // message below goes out with the table already updated.
    const int32_t code = TColKatBase::Vysledek() | (Cerne() != OldCerneOkno ? 2 : 0);
    if (code != 0)
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_KATCOLCHANGED, code, *FOrig);
    return code;
}

// Type 0 edits colours, not fills. False means either cancelled or confirmed without a change.
bool BarvyVrstev(TKatCol& table, const std::string& suffix) {
    TfColKat w;
    return w.BarvyKomplexne(table, 0, suffix) == mrOk;
}

} // namespace tarvo
