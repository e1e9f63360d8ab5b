/*
 * Edits the visibility of object types as rows with a tick each, either one by one, all at once,
 * by group or from a file. FRadky holds the state: the table and the group menu are drawn from it,
 * and a tick in the table is written back to it. The bits given by SetF_Bits become rows at the
 * first show, and the rows become bits again only when the dialog is accepted. SetF_Bits therefore
 * has to come before the first show.
 */
#include "appearance/qt/UVidetObj.h"

#include "foundation/DClasses.h" // TEBits
#include "platform/Files.h"      // SideFileName
#include "platform/Format.h"
#include "platform/Path.h" // ExtractFilePath
#include "shell/ShellDialogs.h"
#include "workdrawing/DWorkGds.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The order must match the header labels and the five columns set in the constructor.
enum TVidetSloupec { colN, colZap, colTyp, colJmeno, colPopis };

// The visibility files' dialog, starting in the drawing's folder.
TFileDialogSpec OvkSpec(const char* title, const std::string& folder) {
    TFileDialogSpec spec;
    spec.Title = title;
    spec.Filter = "*.ovk (*.ovk)";
    spec.InitialDir = folder;
    spec.DefaultExt = "ovk";
    return spec;
}

} // namespace

TFVidetObj::TFVidetObj(QWidget* parent) : QDialog(parent), FBits(std::make_unique<TEBits>()) {
    setObjectName("FVidetObj");
    setWindowTitle(QString::fromUtf8("Viditelnost objektů"));
    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    top->addLayout(bar);
    const auto button = [&](const char* caption, const char* name, std::function<void()> run) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, std::move(run));
        return b;
    };
    button("Zapni vše", "BtnZapni", [this] { ZapniVse(true); });
    button("Vypni vše", "BtnVypni", [this] { ZapniVse(false); });
    BtnSkupiny = new QPushButton(QString::fromUtf8("Skupiny objektů"), this);
    BtnSkupiny->setObjectName("BtnSkupiny");
    bar->addWidget(BtnSkupiny);
    MnSkupiny = new QMenu(this);
    connect(BtnSkupiny, &QPushButton::clicked, this,
            [this] { MnSkupiny->popup(BtnSkupiny->mapToGlobal(QPoint(0, BtnSkupiny->height()))); });
    // UkazSkupiny makes the actions anew each time, so the signal is taken from the menu and the
    // group number travels in the action's data.
    connect(MnSkupiny, &QMenu::triggered, this, [this](QAction* a) { PrepniSkupinu(a->data().toInt()); });
    button("Uložit", "BtnUloz", [this] { Uloz(); });
    button("Načíst nastavení viditelnosti", "BtnNacti", [this] {
        Nacti();
    })->setShortcut(QKeySequence("Ctrl+O"));
    button("&Viditelnost při otevření", "BtnImplicitni", [this] {
        ImplicitniViditelnost();
    })->setShortcut(QKeySequence("Ctrl+D"));
    bar->addStretch();

    Grid = new QTableWidget(0, 5, this);
    Grid->setObjectName("Grid");
    Grid->setHorizontalHeaderLabels({"N", "Zap", "Typ", QString::fromUtf8("Jméno"), "Popis"});
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { MnSkupiny->popup(Grid->viewport()->mapToGlobal(p)); });
    // Only the tick column changes a row. The group menu is rebuilt too, since a group's check is
    // worked out from its rows; the table itself needs no redraw.
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (it->column() == colZap && it->row() < int(FRadky.size())) {
            FRadky[size_t(it->row())].Zap = it->checkState() == Qt::Checked;
            UkazSkupiny();
        }
    });
    top->addWidget(Grid);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText("Storno");
    top->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(640, 480);
}

// Defined here, where TEBits is a complete type, because the owning pointer needs that to delete
// it.
TFVidetObj::~TFVidetObj() = default;

void TFVidetObj::SetF_Bits(const TEBits& bits) {
    *FBits = bits;
}

// The rows are built once; showing the dialog again keeps the ticks the user has made.
void TFVidetObj::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!FVypsano)
        Vypis();
}

// Without a drawing or its store the table is simply empty. The flag is set in that case as well,
// so a later show does not try again.
void TFVidetObj::Vypis() {
    FVypsano = true;
    FRadky = Gds && Gds->Repos() ? VidetRadky(*Gds->Repos(), *FBits) : std::vector<TVidetRow>{};
    UkazRadky();
}

void TFVidetObj::UkazRadky() {
    // Without the blocker, setting the ticks would fire itemChanged, and its handler would rebuild
    // the group menu again and again during the fill.
    const QSignalBlocker quiet(Grid);
    Grid->setRowCount(int(FRadky.size()));
    for (int i = 0; i < int(FRadky.size()); ++i) {
        const TVidetRow& r = FRadky[size_t(i)];
        const auto cell = [&](int col, const QString& text) {
            auto* it = new QTableWidgetItem(text);
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            Grid->setItem(i, col, it);
            return it;
        };
        cell(colN, QString::number(i + 1));
        QTableWidgetItem* zap = cell(colZap, {});
        zap->setFlags(zap->flags() | Qt::ItemIsUserCheckable);
        zap->setCheckState(r.Zap ? Qt::Checked : Qt::Unchecked);
        cell(colTyp, QString::number(r.Typ));
        cell(colJmeno, QString::fromStdString(r.Name));
        cell(colPopis, QString::fromStdString(r.Hint));
    }
    UkazSkupiny();
}

void TFVidetObj::UkazSkupiny() {
    MnSkupiny->clear();
    // Groups run from 1, and one without any row gets no menu item.
    for (int32_t g = 1; g <= VidetSkupiny; ++g) {
        if (std::none_of(FRadky.begin(), FRadky.end(), [g](const TVidetRow& r) { return r.Skupina == g; }))
            continue;
        QAction* a =
            MnSkupiny->addAction(QString::fromStdString(platform::Format("%2d %s", {g, SkupinaJmeno(g)})));
        a->setCheckable(true);
        a->setChecked(SkupinaZapnuta(g));
        a->setData(g);
    }
}

// One visible type is enough: a group of three with a single tick counts as on.
bool TFVidetObj::SkupinaZapnuta(int32_t skupina) const {
    return std::any_of(FRadky.begin(), FRadky.end(),
                       [skupina](const TVidetRow& r) { return r.Skupina == skupina && r.Zap; });
}

// Changes the cell, not the row record; the itemChanged handler carries the new state to FRadky. A
// row outside the table is ignored.
void TFVidetObj::SetZap(int row, bool on) {
    if (QTableWidgetItem* it = Grid->item(row, colZap))
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TFVidetObj::ZapniVse(bool on) {
    for (TVidetRow& r : FRadky)
        r.Zap = on;
    UkazRadky();
}

// With one of three types visible the group counts as on, so the first choice hides all three and
// the next shows all three. The new state is worked out before the loop, which changes the rows it
// depends on.
void TFVidetObj::PrepniSkupinu(int32_t skupina) {
    // The item is checked while a type of the group is visible: choosing it toggles that mark.
    const bool on = !SkupinaZapnuta(skupina);
    for (TVidetRow& r : FRadky)
        if (r.Skupina == skupina)
            r.Zap = on;
    UkazRadky();
}

// The folder of the drawing's source file; without a drawing no starting folder is given.
std::string TFVidetObj::Slozka() const {
    return Gds ? platform::ExtractFilePath(Gds->SourceName()) : std::string();
}

void TFVidetObj::Uloz() {
    const auto name = ShellDialogs().SaveFileName(OvkSpec("Uloží nastavení viditelnosti objektů", Slozka()));
    if (!name)
        return;
    try {
        UlozOvk(*name, FRadky);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

// An error is shown to the user and reported as false, not thrown on. The table is enabled and
// redrawn on both paths, so it stays usable and agrees with FRadky whatever the reading left
// there.
bool TFVidetObj::NactiSoubor(const std::string& fileName) {
    Grid->setEnabled(false);
    bool ok = true;
    try {
        NactiOvk(fileName, FRadky);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
        ok = false;
    }
    Grid->setEnabled(true);
    UkazRadky();
    return ok;
}

void TFVidetObj::Nacti() {
    if (const auto name =
            ShellDialogs().OpenFileName(OvkSpec("Načte nastavení viditelnosti objektů ", Slozka())))
        NactiSoubor(*name);
}

void TFVidetObj::ImplicitniViditelnost() {
    if (!Gds)
        return;
    const auto name =
        ShellDialogs().OpenFileName(OvkSpec("Implicitní nastavení viditelnosti objektů", Slozka()));
    // A file that cannot be read never becomes the drawing's default; no file chosen clears it.
    if (name && !NactiSoubor(*name))
        return;
    // By now a chosen file has been read into the rows, so the table shows what is being set as
    // the default. An error here is only reported; the rows stay as loaded.
    try {
        ZapisOvk(*Gds, name.value_or(""));
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

// Both buttons end here through accept and reject. The bits are written before the base call,
// which ends the dialog and emits its signals, so whoever waits for them finds the new bits. After
// a cancel FBits is unchanged, though FRadky keeps the edited ticks.
void TFVidetObj::done(int r) {
    if (r == Accepted)
        VidetBity(FRadky, *FBits);
    QDialog::done(r);
}

} // namespace tarvo
