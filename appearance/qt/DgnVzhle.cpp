/*
 * Shows the appearance entries of a DGN drawing in a table and changes them directly in the
 * records the drawing holds; there is no working copy, so OK only closes the window. Ukaz rebuilds
 * the grid from the records, and FPlnim keeps those writes from being taken for the user's edits.
 * A list can also be read from a file or written to one, after which Vychozi offers to record that
 * file in the drawing's parameter file as the default. File steps run through Zkus, which shows a
 * failure and lets the window go on.
 */
#include "appearance/qt/DgnVzhle.h"

#include "appearance/DgnVzhle.h"
#include "appearance/qt/EdDgnVzh.h" // EditVzhledDgn
#include "dgn/model/DgnObjN.h"
#include "dgn/source/DgnGds.h"
#include "display/DgData_Dgx.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Files.h" // MakeAppMacroPath
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "foundation/qt/QtForms.h"      // ReadWindowPlacement
#include "foundation/qt/QtLoops.h"      // ExecDialog, ExecMenu
#include "platform/Path.h"
#include "platform/Utf8.h" // UpperCaseUtf8
#include "shell/ShellDialogs.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace tarvo {

namespace {

constexpr const char* DgnVzhledSekce = "DgnVzhled";
// One width per column, in the order of the headings; a column added without a width here would
// get 0 and not be seen.
constexpr int VzhledSirky[DgnVzhledSloupce] = {20, 23, 22, 24, 22, 23, 33, 25, 22, 45, 178};
constexpr int SlZap = 1, SlNazev = 10;

// Grid rows and records share their index. Null without a list or for a row outside it; otherwise
// the pointer leads into the list, so writing through it changes the drawing's entry at once.
TUserFeatRec* Zaznam(TGdsDgn& g, int row) {
    TMemRec* t = g.DgnF().UserFeat.get();
    return t && row >= 0 && row < t->Count() ? static_cast<TUserFeatRec*>(t->GetRecPtr(row)) : nullptr;
}

// The drawing's parameter file, loaded when it exists.
TDgxObject* Parametry(TGdsDgn& g) {
    // Called for its loading alone; the object asked for next can still be null, which the callers
    // test.
    g.DgxLoaded();
    return g.DgxObj();
}

} // namespace

TFNastVzhled::TFNastVzhled(TGdsDgn& gds) : FGds(gds) {
    setObjectName("FNastVzhled");
    setWindowFlag(Qt::Tool);
    auto* l = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* soubory = bar->addMenu(QString::fromUtf8("Soubory"));
    soubory->setToolTipsVisible(true);
    QAction* a = soubory->addAction(QString::fromUtf8("Načíst"), this, [this] { Nacist(); });
    a->setToolTip(QString::fromUtf8("Načte nastavení vzhledu ze souboru"));
    a = soubory->addAction(QString::fromUtf8("Uložit"), this, [this] { Ulozit(); });
    a->setToolTip(QString::fromUtf8("Uloží nastavení vzhledu do souboru"));
    soubory->addAction(QString::fromUtf8("Názvy z FEA "), this, [this] { NazvyZFea(); });
    soubory->addAction(QString::fromUtf8("Zrušit jako výchozí"), this, [this] { ZrusitVychozi(); });
    l->setMenuBar(bar);

    Grid = new QTableWidget(0, DgnVzhledSloupce, this);
    QStringList header;
    for (int c = 0; c < DgnVzhledSloupce; ++c) {
        header << QString::fromUtf8(DgnVzhledHlavicka(c));
        Grid->setColumnWidth(c, VzhledSirky[c]);
    }
    Grid->setHorizontalHeaderLabels(header);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(18);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    l->addWidget(Grid);
    Panel = new QLabel(this);
    l->addWidget(Panel);
    BtnOK = new QPushButton("OK", this);
    l->addWidget(BtnOK, 0, Qt::AlignRight);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);

    connect(Grid, &QTableWidget::currentCellChanged, this,
            [this](int, int col) { Panel->setText(QString::fromUtf8(DgnVzhledNapoveda(col))); });
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        // itemChanged comes for the program's own writes too; FPlnim tells them apart.
        TUserFeatRec* r = FPlnim ? nullptr : Zaznam(FGds, i->row());
        if (!r)
            return;
        // The lowest bit of Stat is the switch and the other bits stay: 6 becomes 7 when ticked
        // and 6 again when unticked.
        if (i->column() == SlZap)
            r->Stat = i->checkState() == Qt::Checked ? r->Stat | 1 : r->Stat & ~1;
        else if (i->column() == SlNazev) {
            SetUserFeatNameHint(*r, UserFeatName(*r), Utf8ToAnsi(i->text().toStdString()));
            // The cell shows what was kept.
            FPlnim = true;
            i->setText(QString::fromStdString(DgnVzhledText(*r, i->row() + 1, SlNazev)));
            FPlnim = false;
        }
    });
    // Only the switch and the name are edited in place; a double click elsewhere opens the entry's editor.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col != SlNazev)
            Edituj(row);
    });
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu m;
        QAction* zap = m.addAction(QString::fromUtf8("Zapni vše"));
        m.addAction(QString::fromUtf8("Vypni vše"));
        QAction* c = ExecMenu(m, Grid->viewport()->mapToGlobal(at));
        // c is null when the menu is dismissed; with two items, a choice other than zap means
        // switching all off.
        if (c && FGds.DgnF().UserFeat) {
            DgnVzhledVse(*FGds.DgnF().UserFeat, c == zap);
            Ukaz();
        }
    });
    resize(451, 216);
    ReadWindowPlacement(*this, DgnVzhledSekce, {});
    setWindowTitle(QString::fromUtf8("Nastavení vzhledu - ") +
                   QString::fromStdString(platform::ExtractFileName(gds.DgnF().FileName())));
    TMemRec* t = gds.DgnF().UserFeat.get();
    // Set before Ukaz, which shows no rows while this is false.
    JeCo = t && t->Count() > 0;
    Ukaz();
}

void TFNastVzhled::Ukaz() {
    FPlnim = true;
    TMemRec* t = FGds.DgnF().UserFeat.get();
    const int n = JeCo && t ? t->Count() : 0;
    // Surplus rows go with their items; setItem below deletes the item it replaces.
    Grid->setRowCount(n);
    for (int row = 0; row < n; ++row) {
        // Never null here, since row stays below the Count of the same list.
        const TUserFeatRec& r = *Zaznam(FGds, row);
        for (int col = 0; col < DgnVzhledSloupce; ++col) {
            auto* i = new QTableWidgetItem(QString::fromStdString(DgnVzhledText(r, row + 1, col)));
            Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (col == SlZap) {
                // The switch is shown by the tick alone, so the text is cleared.
                i->setText({});
                i->setCheckState(r.Stat & 1 ? Qt::Checked : Qt::Unchecked);
                f |= Qt::ItemIsUserCheckable;
            } else if (col == SlNazev) {
                f |= Qt::ItemIsEditable;
            }
            // The grid's edit triggers apply to the whole table; the flags narrow them to the name
            // column.
            i->setFlags(f);
            Grid->setItem(row, col, i);
        }
    }
    FPlnim = false;
}

void TFNastVzhled::Edituj(int row) {
    if (EditVzhledDgn(FGds.DgnF(), row))
        Ukaz();
}

std::string TFNastVzhled::Slozka() const {
    return platform::ExtractFilePath(FGds.DgnF().FileName());
}

TFileDialogSpec TFNastVzhled::DgvSpec(const char* filter) const {
    TFileDialogSpec s;
    s.Title = "Nastavení vzhledu objektů DGN";
    s.Filter = filter;
    // The last file where there is one, else the drawing's name in its folder.
    s.InitialDir = jmf.empty() ? Slozka() : platform::ExtractFilePath(jmf);
    // For a drawing plan.dgn the first offer is plan.dgv.
    s.FileName = jmf.empty()
                     ? platform::ChangeFileExt(platform::ExtractFileName(FGds.DgnF().FileName()), ".dgv")
                     : platform::ExtractFileName(jmf);
    s.DefaultExt = "DGV";
    return s;
}

namespace {
// A file or parameter-file step; its failure shown, false then.
bool Zkus(const std::function<void()>& krok) {
    // Catches what derives from std::exception; anything else passes on to the caller.
    try {
        krok();
        return true;
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
        return false;
    }
}
} // namespace

void TFNastVzhled::Nacist() {
    const auto name = ShellDialogs().OpenFileName(DgvSpec("Vzhled DGN (*.dgv)"));
    // A cancelled dialog or a failed read ends here, so the grid is not refilled and the file is
    // not offered as the default.
    if (!name || !Zkus([&] { FGds.DgnF().UserFeatFromFile(*name); }))
        return;
    // Asked anew, because the read may have brought the first entries of a drawing that had none.
    JeCo = FGds.DgnF().UserFeat && FGds.DgnF().UserFeat->Count() > 0;
    Ukaz();
    Vychozi(*name);
}

void TFNastVzhled::Ulozit() {
    const auto name = ShellDialogs().SaveFileName(DgvSpec("Natavení vzhledu DGN (*.dgv)"));
    if (name && Zkus([&] { FGds.DgnF().UserFeatToFile(*name); }))
        Vychozi(*name);
}

void TFNastVzhled::Vychozi(const std::string& name) {
    // Kept before the question, so the next file dialog starts at this file even after a No.
    jmf = name;
    if (ShellDialogs().MessageDlg(this, "Dotaz", "Chcete soubor uživatelského vzhledu nastavit jako výchozí?",
                                  TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    Zkus([&] {
        if (TDgxObject* d = Parametry(FGds)) {
            // Upper-cased once made relative to the drawing or the program's folder, whose own names keep
            // their case.
            d->SetJmUseFeat(platform::UpperCaseUtf8(d->RelativniFileName(MakeAppMacroPath(name))));
            // Saved at once, independently of how the window is closed later.
            d->SaveToFile();
        }
    });
}

void TFNastVzhled::NazvyZFea() {
    TFileDialogSpec s;
    s.Title = "Načtení názvů objektů DGN ";
    s.Filter = "Popis objektu DGN (FEA,FED,DGF) (*.FEA *.FED *.DGF)";
    s.InitialDir = Slozka();
    s.DefaultExt = "FEA";
    const auto name = ShellDialogs().OpenFileName(s);
    if (name && Zkus([&] { FGds.DgnF().LoadFromFeaTxt(*name); }))
        Ukaz();
}

void TFNastVzhled::ZrusitVychozi() {
    Zkus([&] {
        if (TDgxObject* d = Parametry(FGds)) {
            // Only the record of the default file is cleared; the entries in the drawing and jmf
            // stay.
            d->ClearDgxk(dgxJmUseFeat);
            d->SaveToFile();
        }
    });
}

void TFNastVzhled::closeEvent(QCloseEvent* e) {
    WriteWindowPlacement(*this, DgnVzhledSekce);
    QDialog::closeEvent(e);
}

void NastavVzhledDgn(TGDSource* gds) {
    // A null or a source of another kind opens nothing. The dialog's result is ignored, since the
    // edits are already in the records.
    if (auto* dgn = dynamic_cast<TGdsDgn*>(gds)) {
        TFNastVzhled d(*dgn);
        ExecDialog(d);
    }
}

} // namespace tarvo
