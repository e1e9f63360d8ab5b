/*
 * Builds the dialog that maps the attributes of POG elements to DGN ones and runs the conversion.
 * F owns the table Mrizka; showEvent and the loading of a file refresh it, and TabulkaDoMrizky
 * copies it to the grid. An edited cell goes back through BunkaZmenena, which limits the value and
 * writes it to the row of the same index. FPlni separates the two directions, so that filling the
 * grid is not taken for an edit. OK, saving and loading all work on F's table and never read the
 * grid.
 */
#include "export/qt/PogDgn.h"

#include "export/qt/DgnOkno.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "platform/IniFile.h"
#include "shell/DMainPom.h"
#include "store/FeatQyd.h"      // Fea_Text
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"
#include "shell/UActLst.h" // TCmdStateGuard

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace tarvo {

namespace {

// One string serves as the object name, the window title and the ini section, so changing it also
// loses the stored placement and file name.
constexpr const char* Sekce = "FPogDgn";
constexpr const char* KlicSouboru = "OpenDialog1.FileName";

// The range a DGN column takes.
std::pair<int, int> Meze(int sloupec) {
    // Meant for the DGN columns. Any other column would fall to the default and get the font
    // range, so callers test for cLvlDgn or above first.
    switch (sloupec) {
    case TFPogDgn::cLvlDgn:
        return {TPogToDgn::LvlMin, TPogToDgn::LvlMax};
    case TFPogDgn::cColDgn:
        return {0, TPogToDgn::ColMax};
    case TFPogDgn::cStylDgn:
        return {0, TPogToDgn::StylMax};
    case TFPogDgn::cTlDgn:
        return {0, TPogToDgn::TlMax};
    default:
        return {0, TPogToDgn::FntMax};
    }
}

// The DGN columns are edited within their ranges.
class TMezeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Columns before the DGN ones keep the standard editor.
        if (index.column() < TFPogDgn::cLvlDgn)
            return QStyledItemDelegate::createEditor(parent, option, index);
        // No other override is needed: the base class moves data to and from the editor through
        // its user property, which for a spin box is the value.
        auto* spin = new QSpinBox(parent);
        const auto [lo, hi] = Meze(index.column());
        spin->setRange(lo, hi);
        return spin;
    }
};

// The DGN value of a row's column.
uint16_t& Hodnota(TPogDgnRow& w, int sloupec) {
    // The style column must not come here: StylDgn is signed and cannot be returned as uint16_t&,
    // and the default branch would hand out the font instead. BunkaZmenena writes it separately.
    switch (sloupec) {
    case TFPogDgn::cLvlDgn:
        return w.LvlDgn;
    case TFPogDgn::cColDgn:
        return w.ColDgn;
    case TFPogDgn::cTlDgn:
        return w.TlDgn;
    default:
        return w.FntDgn;
    }
}

} // namespace

TFPogDgn::TFPogDgn(QWidget* parent) : QDialog(parent) {
    setObjectName(Sekce);
    setWindowTitle(Sekce);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    Uloit1 = menu->addAction(QString::fromUtf8("Uložit do souboru"));
    Uloit1->setObjectName("Uloit1");
    Nastzesouboru1 = menu->addAction(QString::fromUtf8("Načíst ze souboru"));
    Nastzesouboru1->setObjectName("Nastzesouboru1");
    layout->setMenuBar(menu);
    auto* hlavicka = new QHBoxLayout;
    // The stretch factors are the numbers of columns on each side, so the two captions share the
    // width in that proportion: seven parts to five with the twelve headings below.
    hlavicka->addWidget(new QLabel("POG", this), cLvlDgn, Qt::AlignHCenter);
    hlavicka->addWidget(new QLabel("DGN", this), PocetSloupcu - cLvlDgn, Qt::AlignHCenter);
    layout->addLayout(hlavicka);
    DBGrid1 = new QTableWidget(0, PocetSloupcu, this);
    DBGrid1->setObjectName("DBGrid1");
    // The headings go by position and must follow the order of the column constants used when the
    // grid is filled.
    DBGrid1->setHorizontalHeaderLabels(
        {"Zap", "Typ", "Lvl", "Col", "Styl", "Tlou", "Fnt", "LvlD", "ColD", "StylD", "TlD", "FntDgn"});
    DBGrid1->verticalHeader()->hide();
    // The view does not own its delegate, so the grid is made its parent and deletes it.
    DBGrid1->setItemDelegate(new TMezeDelegate(DBGrid1));
    layout->addWidget(DBGrid1);
    auto* tlacitka = new QHBoxLayout;
    BtnOK = new QPushButton("OK", this);
    BtnOK->setObjectName("BtnOK");
    BitBtn1 = new QPushButton("Cancel", this);
    BitBtn1->setObjectName("BitBtn1");
    tlacitka->addStretch();
    tlacitka->addWidget(BtnOK);
    tlacitka->addWidget(BitBtn1);
    layout->addLayout(tlacitka);
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
    connect(Uloit1, &QAction::triggered, this, [this] { Uloit1Click(); });
    connect(Nastzesouboru1, &QAction::triggered, this, [this] { Nastzesouboru1Click(); });
    connect(DBGrid1, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { BunkaZmenena(item); });
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, Sekce, {fpState, fpLocation});
        FOpenFileName = f.ReadString(Sekce, KlicSouboru, "");
    }
}

TFPogDgn::~TFPogDgn() {
    // Covers a window destroyed without closeEvent; otherwise the guard is already gone and this
    // does nothing.
    OldECmd.reset();
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, Sekce);
        f.WriteString(Sekce, KlicSouboru, FOpenFileName);
        f.UpdateFile();
    }
}

void TFPogDgn::Show() {
    show();
    raise();
}

void TFPogDgn::SetGds(TGdsPoly* drawing) {
    // F is told first, so it no longer has the drawing when the window begins to close.
    F.SetGds(drawing);
    if (!drawing && isVisible())
        close();
}

void TFPogDgn::Close() {
    close();
}

void TFPogDgn::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // Run on each show that is not spontaneous, so hiding and showing the window again goes
    // through F.FormShow() once more.
    const bool radky = F.FormShow();
    // The commands are held just when F reports success, and a guard kept over a hide is not
    // replaced. The grid is refilled either way, so it always matches F's table.
    if (radky && !OldECmd)
        OldECmd = std::make_unique<TCmdStateGuard>(DgnPovolenePrikazy(), true);
    TabulkaDoMrizky();
}

void TFPogDgn::closeEvent(QCloseEvent* e) {
    // FormClose: the commands come back at once, the window itself goes when its loop runs again.
    OldECmd.reset();
    QDialog::closeEvent(e);
}

void TFPogDgn::TabulkaDoMrizky() {
    // Each setItem below can send itemChanged. The flag makes BunkaZmenena ignore these, or
    // half-filled rows would be written back into F.
    FPlni = true;
    // Dropping to zero rows first deletes the old items, so nothing of the previous table remains.
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(int(F.Mrizka.size()));
    for (int r = 0; r < int(F.Mrizka.size()); ++r) {
        const TPogDgnRow& w = F.Mrizka[size_t(r)];
        // The last argument of DgnBunka is true for the columns BunkaZmenena takes back and false
        // for the POG ones. The DGN font gets true in text rows alone.
        const bool text = w.Typ == Fea_Text;
        DBGrid1->setItem(r, cZapnuto,
                         DgnBunka(QString::fromStdString(TPogDgn::ZapnutoText(w.Zapnuto)), true));
        // The values stand in column order, starting at cTyp: column cTyp reads pog[0] and cFnt
        // reads pog[5]. The DGN array below works the same way from cLvlDgn, and a new column must
        // be added to both the constants and the array.
        const int pog[] = {w.Typ, w.Lvl, w.Col, w.Styl, w.Tloustka, w.Fnt};
        for (int c = cTyp; c <= cFnt; ++c)
            DBGrid1->setItem(r, c, DgnBunka(pog[c - cTyp], false));
        const int dgn[] = {w.LvlDgn, w.ColDgn, w.StylDgn, w.TlDgn, w.FntDgn};
        for (int c = cLvlDgn; c <= cFntDgn; ++c)
            DBGrid1->setItem(r, c, DgnBunka(dgn[c - cLvlDgn], c != cFntDgn || text));
    }
    // Row -1 leaves no current cell when the table is empty.
    DBGrid1->setCurrentCell(F.Mrizka.empty() ? -1 : 0, 0);
    FPlni = false;
}

void TFPogDgn::BunkaZmenena(QTableWidgetItem* item) {
    // Grid row and table index are the same number, so the grid must not be sorted or have rows
    // moved. The bound check skips an item that has no row in the table.
    if (FPlni || item->row() >= int(F.Mrizka.size()))
        return;
    TPogDgnRow& w = F.Mrizka[size_t(item->row())];
    QVariant shown;
    if (item->column() == cZapnuto) {
        // The text is turned into the value and back, so the cell ends up showing the standard
        // wording whatever was typed.
        w.Zapnuto = TPogDgn::ZapnutoZTextu(item->text().toStdString());
        shown = QString::fromStdString(TPogDgn::ZapnutoText(w.Zapnuto));
    } else if (item->column() >= cLvlDgn) {
        const auto [lo, hi] = Meze(item->column());
        // The editor limits its own input, but a cell can also be changed without it. Text that is
        // no number gives 0, which the clamp then brings into range; a colour above
        // TPogToDgn::ColMax becomes ColMax. The casts below rely on this range.
        const int v = std::clamp(item->data(Qt::EditRole).toInt(), lo, hi);
        if (item->column() == cStylDgn)
            w.StylDgn = int16_t(v);
        else
            Hodnota(w, item->column()) = uint16_t(v);
        shown = v;
    } else {
        return;
    }
    // Writing the accepted value back sends itemChanged again; the flag stops this method from
    // being entered a second time.
    FPlni = true;
    item->setData(Qt::EditRole, shown);
    FPlni = false;
}

void TFPogDgn::BtnOKClick() {
    if (F.Mrizka.empty())
        return;
    const TMainPom* pom = MainPomPtr();
    // Without the main object the path is empty, and the conversion is still started.
    const std::string dataPath = pom ? pom->DataPath : std::string();
    DgnZapisOknem(*this, [&] { return F.BtnOKClick(dataPath); });
}

void TFPogDgn::Uloit1Click() {
    TFileDialogSpec spec;
    spec.Filter = "pof (*.pof)";
    spec.DefaultExt = "pof";
    const std::optional<std::string> name = ShellDialogs().SaveFileName(spec);
    if (!name)
        return;
    // An error from writing is shown and the window stays usable; the table is just read here. The
    // chosen name is not kept, since FOpenFileName belongs to loading.
    try {
        F.Uloz(*name);
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
}

void TFPogDgn::Nastzesouboru1Click() {
    TFileDialogSpec spec;
    spec.Filter = "pof (*.pof)";
    spec.DefaultExt = "pof";
    spec.FileName = FOpenFileName;
    const std::optional<std::string> name = ShellDialogs().OpenFileName(spec);
    if (!name)
        return;
    // Kept before the file is read, so even a file that fails to load is offered next time, and
    // the destructor stores the name in the ini file.
    FOpenFileName = *name;
    try {
        F.Nacti(*name);
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
    // Done after a failure too, because the load may have changed part of the table before it
    // threw.
    TabulkaDoMrizky();
}

} // namespace tarvo
