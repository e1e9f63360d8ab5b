/*
 * Edits the fill table of the open drawing in place and keeps a second table, wFillAtrObj, as the
 * state to go back to. Showing the window takes that copy, the setting methods change the live
 * table and enable "Použít" through Zmeneno, Pouzit moves the copy forward, and done restores from
 * it unless the window closes with OK. The methods reach the live table through Tabulka, which
 * gives null once the drawing's handle no longer leads to it, so SetFGds has to come before the
 * window is shown. The selected areas are read again when a GDM_SELECTIONDONE message arrives,
 * while the overview page regroups the fills when it is opened.
 */
#include "appearance/qt/UVyplneObj.h"

#include "appearance/UVyplneObj.h"
#include "appearance/pickers/Jxbutt.h" // TFillButton
#include "appearance/UVidetObj.h"      // CestaVDgx
#include "platform/IniFile.h"
#include "display/SezElem.h" // UkazSezElem, SezElemRadius
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Canvas_Qt.h" // QtBrushStyle, ToQColor
#include "platform/Format.h"
#include "platform/Path.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h" // GDM_SELECTIONDONE
#include "store/DWorkObj_FillAtr.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo {

using platform::MessageBus;

namespace {

// The order has to match the header labels set in the constructor and the cells array in
// UkazRadky.
enum TVyplnSloupec { vcN, vcStav, vcVypln, vcPocet, vcPopis };
// Follows the order of the addTab calls in the constructor: "Nastavení" is 0, so "Přehled" is 1.
constexpr int StrPrehled = 1; // the pages: "Nastavení", "Přehled"

QString Qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The sample of a fill: a white cell with a rectangle inset by a pixel, outlined red (white without the
// outline), filled with the colour and pattern.
QPixmap Vzorek(const TFillAtrRec& f) {
    QPixmap pix(40, 16);
    pix.fill(Qt::white);
    QPainter p(&pix);
    const QColor col = platform::ToQColor(platform::ToRgb(PaletteCtx().MapColors[f.fCol]));
    // The same bit that KresbaLinii sets and clears for the table: set means no outline.
    p.setPen((f.fStat & 0x04) ? Qt::white : Qt::red);
    // A style above bsDiagCross is shown as bsDiagCross, so the cast never receives a larger
    // number.
    p.setBrush(QBrush(
        col, platform::QtBrushStyle(platform::TBrushStyle(std::min<int>(f.fStyl, platform::bsDiagCross)))));
    // A one-pixel pen draws one pixel beyond the given size: 37 by 13 from (1, 1) ends at (38,
    // 14), which leaves a one-pixel white margin in the 40 by 16 pixmap.
    p.drawRect(1, 1, pix.width() - 3, pix.height() - 3);
    return pix;
}

// The parent owns the button; the layout only places it.
QPushButton* VyplnBtn(const char* caption, const char* name, QWidget* parent, QLayout* into) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    into->addWidget(b);
    return b;
}

} // namespace

TFVyplnObj::TFVyplnObj(platform::TReceiverId owner, QWidget* parent) : QDialog(parent), FOwner(owner) {
    setObjectName("FVyplnObj");
    setWindowTitle(QString::fromUtf8("Výplně objektů"));
    auto* top = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    top->addWidget(bar);
    bar->addAction(QString::fromUtf8("Načti výplně"), this, [this] { NactiVyplne(); });
    bar->addAction(QString::fromUtf8("Ulož výplně"), this, [this] { UlozVyplne(); });
    // Kept in a member because showEvent puts the drawing's own file name into its tool tip.
    ActNactiImpl =
        bar->addAction(QString::fromUtf8("Nastav implicitní výplň"), this, [this] { ImplicitniVypln(); });

    Pages = new QTabWidget(this);
    top->addWidget(Pages, 1);
    auto* nast = new QWidget(Pages);
    auto* nastL = new QVBoxLayout(nast);
    GbVybrane = new QGroupBox(nast);
    auto* vybL = new QHBoxLayout(GbVybrane);
    FillBtn = new TFillButton(GbVybrane);
    FillBtn->setObjectName("FillBtn");
    FillBtn->setFixedSize(48, 24);
    FillBtn->SetColorIndex(10);
    vybL->addWidget(FillBtn);
    BtnNastavit = VyplnBtn("Nastavit", "BtnNastavit", GbVybrane, vybL);
    BtnPotlacit = VyplnBtn("Potlačit vyplňování", "BtnPotlacit", GbVybrane, vybL);
    nastL->addWidget(GbVybrane);
    auto* linie = new QGroupBox(QString::fromUtf8("Kresba linií "), nast);
    auto* linL = new QHBoxLayout(linie);
    BtnLinieNe = VyplnBtn("Potlačit", "BtnLinieNe", linie, linL);
    BtnLinieAno = VyplnBtn("Povolit", "BtnLinieAno", linie, linL);
    nastL->addWidget(linie);
    BtnZrusitVse = VyplnBtn("Zrušit všechna nastavení ", "BtnZrusitVse", nast, nastL);
    nastL->addStretch();
    Pages->addTab(nast, QString::fromUtf8("Nastavení"));

    auto* prehled = new QWidget(Pages);
    auto* prL = new QHBoxLayout(prehled);
    Grid = new QTableWidget(0, 5, prehled);
    Grid->setObjectName("Grid");
    Grid->setHorizontalHeaderLabels(
        {"N", "Stav", QString::fromUtf8("Výplň"), QString::fromUtf8("Počet"), "Popis"});
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this policy the grid's actions form its pop-up menu, so the two actions added below
    // need no menu of their own.
    Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    ActOdstranit = new QAction(QString::fromUtf8("Odstranit vybranou výplň"), Grid);
    ActZmenit = new QAction(QString::fromUtf8("Změnit vybranou výplň"), Grid);
    Grid->addActions({ActOdstranit, ActZmenit});
    prL->addWidget(Grid, 3);
    auto* obj = new QVBoxLayout;
    obj->addWidget(new QLabel("Objekty", prehled));
    LbObjekty = new QListWidget(prehled);
    obj->addWidget(LbObjekty);
    prL->addLayout(obj, 1);
    Pages->addTab(prehled, QString::fromUtf8("Přehled"));

    // This panel and PanelDole take turns at the bottom of the window: ZmenVybranou shows this one
    // and hides the other, and StornoZmeny swaps them back.
    PanelZmena = new QWidget(this);
    auto* zmL = new QHBoxLayout(PanelZmena);
    FillZmena = new TFillButton(PanelZmena);
    FillZmena->setFixedSize(48, 24);
    zmL->addWidget(FillZmena);
    LbPopisZmeny = new QLabel(PanelZmena);
    zmL->addWidget(LbPopisZmeny, 1);
    BtnZmenit = VyplnBtn("Změnit výplň", "BtnZmenit", PanelZmena, zmL);
    BtnStornoZmeny = VyplnBtn("Storno", "BtnStornoZmeny", PanelZmena, zmL);
    PanelZmena->hide();
    top->addWidget(PanelZmena);
    PanelDole = new QWidget(this);
    auto* doleL = new QHBoxLayout(PanelDole);
    ChbZrusVyber = new QCheckBox(QString::fromUtf8("Po OK,Použít zrušit výběr"), PanelDole);
    ChbZrusVyber->setChecked(true);
    doleL->addWidget(ChbZrusVyber);
    doleL->addStretch();
    BtnPouzit = VyplnBtn("Použít", "BtnPouzit", PanelDole, doleL);
    BtnPouzit->setEnabled(false);
    BtnOK = VyplnBtn("OK", "BtnOK", PanelDole, doleL);
    BtnStorno = VyplnBtn("Storno", "BtnStorno", PanelDole, doleL);
    top->addWidget(PanelDole);

    connect(BtnNastavit, &QPushButton::clicked, this, [this] { Nastavit(); });
    connect(BtnPotlacit, &QPushButton::clicked, this, [this] { Potlacit(); });
    connect(BtnLinieNe, &QPushButton::clicked, this, [this] { KresbaLinii(false); });
    connect(BtnLinieAno, &QPushButton::clicked, this, [this] { KresbaLinii(true); });
    connect(BtnZrusitVse, &QPushButton::clicked, this, [this] { ZrusitVse(); });
    connect(Pages, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == StrPrehled)
            Prehled();
    });
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row) { VyberRadek(row); });
    // itemChanged also fires when code fills the grid, so UkazRadky and ZrusitVse block the grid's
    // signals; what arrives here is meant to be the user's edit of a name. The table keeps names
    // in the ANSI code page, hence the conversion here and the reverse one in UkazRadky.
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (it->column() == vcPopis && Tabulka())
            Tabulka()->SetPopFillName(it->row(), Utf8ToAnsi(it->text().toStdString()));
    });
    connect(LbObjekty, &QListWidget::currentRowChanged, this, [this](int i) { UkazPlochu(i); });
    connect(ActOdstranit, &QAction::triggered, this, [this] { OdstranVybranou(); });
    connect(ActZmenit, &QAction::triggered, this, [this] { ZmenVybranou(); });
    FillZmena->OnChange = [this] { BtnZmenit->setEnabled(true); };
    connect(BtnZmenit, &QPushButton::clicked, this, [this] { ZmenitVypln(); });
    connect(BtnStornoZmeny, &QPushButton::clicked, this, [this] { StornoZmeny(); });
    connect(BtnPouzit, &QPushButton::clicked, this, [this] { Pouzit(); });
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnStorno, &QPushButton::clicked, this, &QDialog::reject);
    // The handler captures this, so the destructor has to unregister it before the window is gone.
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    PisVybrane();
}

TFVyplnObj::~TFVyplnObj() {
    MessageBus().Unregister(FReceiver);
}

void TFVyplnObj::HandleMessage(platform::TMessage& m) {
    // A hidden window skips the message without losing anything, since showEvent reads the
    // selection again.
    if (m.Msg == GDM_SELECTIONDONE && isVisible())
        VybranePlochy();
}

TGdsPoly* TFVyplnObj::FGds() const {
    // The stored pointer is only compared, not followed, until the handle is found to lead to the
    // same object. A drawing closed meanwhile therefore gives null instead of a dangling pointer.
    return FGdsPoly && GdsFromHandle(FHandle) == FGdsPoly ? FGdsPoly : nullptr;
}

// Null when there is no drawing, it has been closed, it has no repository or the repository has no
// fill table. Callers test the result each time instead of keeping it.
TFillAtrObj* TFVyplnObj::Tabulka() const {
    return FGds() && FGds()->Repos() ? FGds()->Repos()->FillAtrObj.get() : nullptr;
}

void TFVyplnObj::SetFGds(TGDSource* gds) {
    // A null source or one of another kind becomes null here; the handle is then 0 and the
    // extension falls to "FIO".
    FGdsPoly = dynamic_cast<TGdsPoly*>(gds);
    FHandle = FGdsPoly ? FGdsPoly->GdsHandle() : 0;
    const TAbstractRepos* r = FGdsPoly ? FGdsPoly->Repos() : nullptr;
    // The repository type picks the extension that the file dialogs offer: type 2 gives "Fio2",
    // while a missing repository counts as 0 and gives "FIO".
    switch (r ? r->Hdr0.TypRepository : 0) {
    case 1:
        FExt = "Fio";
        break;
    case 2:
        FExt = "Fio2";
        break;
    case 3:
        FExt = "Fio5";
        break;
    default:
        FExt = "FIO";
        break;
    }
}

// The folder of the fill file the table names, else that of the drawing, else empty when no
// drawing is open.
std::string TFVyplnObj::Slozka() const {
    const TFillAtrObj* t = Tabulka();
    if (t && !t->FName().empty())
        return platform::ExtractFilePath(t->FName());
    return FGds() ? platform::ExtractFilePath(FGds()->SourceName()) : std::string();
}

void TFVyplnObj::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    TFillAtrObj* t = Tabulka();
    if (!t)
        return;
    // Runs before the copy is taken, so Storno goes back to the table as it stands after SetSize.
    if (t->AtrCount() == 0)
        t->SetSize();
    // A new copy on showing, so that Storno does not return to the state of an earlier opening.
    wFillAtrObj = std::make_unique<TFillAtrObj>(*FGds()->Repos());
    wFillAtrObj->CopyFrom(t);
    ActNactiImpl->setToolTip(Qs(platform::Format(
        "Nastaví v %s FIO=zvolený soubor",
        {platform::ExtractFileName(platform::ChangeFileExt(FGds()->SourceName(), ".DGX"))})));
    UkazRadky();
    VybranePlochy();
    VyberRadek(0);
}

void TFVyplnObj::VybranePlochy() {
    // The qualified name is needed: inside the class, the plain one would find this method and not
    // the free function. Without a drawing the previous list stays.
    if (FGds() && FGds()->Repos())
        FSelAreal = tarvo::VybranePlochy(*FGds()->Repos(), FSelAreal);
    PisVybrane();
}

void TFVyplnObj::PisVybrane() {
    const int n = int(FSelAreal.size());
    GbVybrane->setTitle(Qs(platform::Format("Vybrané plochy (%d)", {n})));
    setWindowTitle(Qs(platform::Format("Výplně objektů (%d vybráno)", {n})));
    // With no area selected the whole group is disabled, which keeps "Nastavit" and "Potlačit
    // vyplňování" from being clicked on an empty list. The outline buttons and "Zrušit všechna
    // nastavení" lie outside the group and stay usable.
    GbVybrane->setEnabled(n > 0);
}

void TFVyplnObj::Zmeneno() {
    BtnPouzit->setEnabled(true);
}

// Changes the live table only; no redraw is requested here, Pouzit posts it.
void TFVyplnObj::Nastavit() {
    if (TFillAtrObj* t = Tabulka()) {
        NastavVyplne(*t, FSelAreal, FillBtn->ColorIndex(), FillBtn->FillIndex());
        Zmeneno();
    }
}

void TFVyplnObj::Potlacit() {
    if (TFillAtrObj* t = Tabulka()) {
        PotlacVyplne(*t, FSelAreal);
        Zmeneno();
    }
}

void TFVyplnObj::KresbaLinii(bool draw) {
    if (TFillAtrObj* t = Tabulka()) {
        // The flag means "no outline", so allowing the lines clears it. It is set on the table
        // without a list of areas, so the selection plays no part.
        draw ? t->ClearFlag(0x04) : t->SetFlag(0x04);
        Zmeneno();
    }
}

void TFVyplnObj::ZrusitVse() {
    TFillAtrObj* t = Tabulka();
    if (!t)
        return;
    t->Clear();
    LbObjekty->clear();
    // With -1 the pop-up actions return early instead of using a row that has gone.
    XRowNum = -1;
    // Otherwise the blank items below would reach the itemChanged handler, which would write an
    // empty name into the table.
    const QSignalBlocker quiet(Grid);
    Grid->setRowCount(1);
    for (int c = 0; c < Grid->columnCount(); ++c)
        Grid->setItem(0, c, new QTableWidgetItem);
    Zmeneno();
}

void TFVyplnObj::Prehled() {
    // The grouping of fills has to be built before UkazRadky, which only reads it.
    if (TFillAtrObj* t = Tabulka())
        t->CreatePopFill();
    UkazRadky();
    VyberRadek(0);
}

void TFVyplnObj::UkazRadky() {
    TFillAtrObj* t = Tabulka();
    const int n = t ? t->PopFill().Count() : 0;
    const QSignalBlocker quiet(Grid);
    // An empty overview still shows one row: for n = 0 the count is 1 and row 0 keeps the blank
    // items. For n = 3 the loop replaces them; setItem deletes the item it replaces.
    Grid->setRowCount(std::max(n, 1));
    for (int c = 0; c < Grid->columnCount(); ++c)
        Grid->setItem(0, c, new QTableWidgetItem);
    for (int i = 0; i < n; ++i) {
        const TPopFillRec r = t->PopFillRec(i);
        // One text for each column in the order of TVyplnSloupec; the fill column stays empty
        // because it gets the sample picture instead.
        const QString cells[] = {QString::number(i + 1),
                                 QString::number(r.Atr.fStat),
                                 {},
                                 QString::number(t->PopFillList(i).size()),
                                 Qs(AnsiToUtf8(r.Name.Str()))};
        for (int c = 0; c < 5; ++c) {
            auto* it = new QTableWidgetItem(cells[c]);
            // Only the name can be edited in place.
            if (c != vcPopis)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            if (c == vcVypln)
                it->setData(Qt::DecorationRole, Vzorek(r.Atr));
            Grid->setItem(i, c, it);
        }
    }
    ActOdstranit->setEnabled(n > 0);
    ActZmenit->setEnabled(n > 0);
}

// Sets XRowNum, on which the remove and change actions depend. A row outside the overview, such as
// the -1 of a grid without a current cell or 0 when no fill is in use, gives -1, an empty list and
// disabled actions.
void TFVyplnObj::VyberRadek(int row) {
    TFillAtrObj* t = Tabulka();
    const bool valid = t && row >= 0 && row < t->PopFill().Count();
    XRowNum = valid ? row : -1;
    ActOdstranit->setEnabled(valid);
    ActZmenit->setEnabled(valid);
    // Clearing the list and choosing its first item would each signal a new current row. With
    // signals blocked, the direct call of UkazPlochu below shows the first area just once.
    const QSignalBlocker quiet(LbObjekty);
    LbObjekty->clear();
    if (!valid)
        return;
    for (int32_t n : t->PopFillList(row))
        LbObjekty->addItem(QString::number(n));
    if (LbObjekty->count() > 0) {
        LbObjekty->setCurrentRow(0);
        UkazPlochu(0);
    }
}

void TFVyplnObj::UkazPlochu(int i) {
    // currentRowChanged passes -1 when the list has no current item.
    if (!FGds() || i < 0 || i >= LbObjekty->count())
        return;
    // The area's number is read back from the item text that VyberRadek wrote, so that text has to
    // remain a plain number.
    UkazSezElem(
        *FGds(), LbObjekty->item(i)->text().toInt(), [](const TDRect& b) { return SezElemRadius(b, 10); },
        FSelo);
}

void TFVyplnObj::OdstranVybranou() {
    TFillAtrObj* t = Tabulka();
    if (!t || XRowNum < 0 || XRowNum >= t->PopFill().Count())
        return;
    // The fill is named by its attributes, not by its row, and the overview is then rebuilt with
    // the first row chosen.
    OdstranVypln(*t, t->PopFillRec(XRowNum).Atr);
    Zmeneno();
    Prehled();
}

void TFVyplnObj::ZmenVybranou() {
    TFillAtrObj* t = Tabulka();
    if (!t || XRowNum < 0 || XRowNum >= t->PopFill().Count())
        return;
    const TPopFillRec r = t->PopFillRec(XRowNum);
    FillZmena->SetColorIndex(r.Atr.fCol);
    FillZmena->SetFillIndex(std::min<int>(r.Atr.fStyl, platform::bsDiagCross));
    LbPopisZmeny->setText(Qs(AnsiToUtf8(r.Name.Str())));
    // Comes after the old colour and pattern are loaded, so the button stays off until FillZmena
    // reports a change by the user.
    BtnZmenit->setEnabled(false);
    // Keeps a click from moving XRowNum while the change is open, since ZmenitVypln uses that row.
    Grid->setEnabled(false);
    PanelDole->hide();
    PanelZmena->show();
}

void TFVyplnObj::StornoZmeny() {
    PanelZmena->hide();
    PanelDole->show();
    Grid->setEnabled(true);
}

void TFVyplnObj::ZmenitVypln() {
    TFillAtrObj* t = Tabulka();
    if (t && XRowNum >= 0 && XRowNum < t->PopFill().Count()) {
        const int row = XRowNum;
        ZmenVypln(*t, t->PopFillRec(row).Atr, FillZmena->ColorIndex(), FillZmena->FillIndex());
        Zmeneno();
        t->CreatePopFill();
        UkazRadky();
        // The rebuilt overview may be shorter. With row 2 of 3 changed and two rows left, min(2,
        // 1) chooses row 1; with none left the result is -1, which VyberRadek takes as no row.
        VyberRadek(std::min(row, t->PopFill().Count() - 1));
    }
    // Closes the change panel in either case, also when the row was no longer valid.
    StornoZmeny();
}

// False when there is no table, the file is refused or reading throws; the last two are shown to
// the user. On false the selection list and the grid are left as they were.
bool TFVyplnObj::NactiSoubor(const std::string& fileName) {
    TFillAtrObj* t = Tabulka();
    if (!t)
        return false;
    bool read = false;
    try {
        read = t->LoadFromFile(fileName);
        if (!read)
            ShellDialogs().ShowError("Soubor výplní neodpovídá výkresu: " + fileName);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
    if (!read)
        return false;
    // The list of areas starts empty after a load, which disables the group until the selection is
    // read again. The copy in wFillAtrObj is not touched, so Storno also takes back a loaded file.
    FSelAreal.clear();
    PisVybrane();
    Zmeneno();
    UkazRadky();
    VyberRadek(0);
    MessageBus().Post(MessageBus().MainWindow(), GDM_REDRAWALL);
    return true;
}

namespace {

// The extension serves as both filter and default: "Fio5" gives the filter "*.Fio5 (*.Fio5)".
TFileDialogSpec FioSpec(const char* title, const std::string& folder, const std::string& ext) {
    TFileDialogSpec spec;
    spec.Title = title;
    spec.Filter = "*." + ext + " (*." + ext + ")";
    spec.InitialDir = folder;
    spec.DefaultExt = ext;
    return spec;
}

} // namespace

void TFVyplnObj::NactiVyplne() {
    if (const auto name = ShellDialogs().OpenFileName(FioSpec("Výplně objektů", Slozka(), FExt)))
        NactiSoubor(*name);
}

void TFVyplnObj::UlozVyplne() {
    TFillAtrObj* t = Tabulka();
    if (!t)
        return;
    const auto name = ShellDialogs().SaveFileName(FioSpec("Výplně objektů", Slozka(), FExt));
    if (!name)
        return;
    try {
        t->SaveToFile(*name);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

// A chosen file is loaded and recorded as the default; cancelling the file dialog is a choice too,
// and removes the default and clears the table.
void TFVyplnObj::ImplicitniVypln() {
    TFillAtrObj* t = Tabulka();
    if (!t)
        return;
    const auto name = ShellDialogs().OpenFileName(
        FioSpec("Implicitní soubor výplní - Storno potlačí stávající", Slozka(), FExt));
    // Only a file the drawing takes becomes its default.
    if (name && !NactiSoubor(*name))
        return;
    try {
        // Written to the drawing's settings at once. The window's Storno restores the fill table,
        // not this entry.
        FGds()->ZapisDoDgx([&](platform::TMemIniFile& ini) {
            if (name)
                ini.WriteString("START", "FIO", CestaVDgx(*FGds(), *name));
            else
                ini.DeleteKey("START", "FIO");
        });
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
    if (!name) {
        t->Clear();
        Zmeneno();
    }
}

void TFVyplnObj::ZrusVyber() {
    if (ChbZrusVyber->isChecked() && FGds())
        FGds()->ClearSelection();
}

void TFVyplnObj::Pouzit() {
    ZrusVyber();
    // From here on Storno returns to the state just applied.
    if (TFillAtrObj* t = Tabulka(); t && wFillAtrObj)
        wFillAtrObj->CopyFrom(t);
    BtnPouzit->setEnabled(false);
    MessageBus().Post(MessageBus().MainWindow(), GDM_REDRAWALL);
}

// Anything but OK, including Esc or closing the window, copies the saved state back into the live
// table. ZrusVyber runs only for OK.
void TFVyplnObj::done(int r) {
    if (r == Accepted)
        ZrusVyber();
    else if (TFillAtrObj* t = Tabulka(); t && wFillAtrObj)
        t->RestoreFrom(*wFillAtrObj);
    const bool modal = isModal();
    QDialog::done(r);
    // A modal caller gets the result from exec, so only a modeless window with an owner posts it.
    if (!modal && FOwner)
        MessageBus().Post(FOwner, GDM_FILLSCLOSED, 0, r == Accepted);
}

} // namespace tarvo
