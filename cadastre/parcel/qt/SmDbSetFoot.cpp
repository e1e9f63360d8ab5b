/*
 * Lets the user pick a footer aggregate for each eligible grid column and applies the choice when
 * the dialog ends. The constructor turns the columns into records, one per table row, and each
 * row's drop-down writes its index into the matching record. The popup commands go through the
 * same drop-downs, so records and display stay in step. The grid's footer is left alone until
 * Zaver, which NastavAgregaci calls after the dialog on OK and on cancel.
 */
#include "cadastre/parcel/qt/SmDbSetFoot.h"

#include "foundation/qt/DbGridFoot.h"
#include "foundation/qt/QtLoops.h"
#include "platform/DataSet.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace tarvo {

namespace {

// Pairs the shown name with the footer type, so one list serves both for filling a drop-down and
// for reading the choice back.
struct TMethod {
    const char* Name;
    TFooterType Type;
};

// The position in a list is what SelInd stores, so its meaning depends on the row's Typ: index 2
// is "Počet" here but "Minimum" in StrList. Reordering a list changes what the popup commands and
// stored indices select.
constexpr std::array<TMethod, 6> IntList = {{{"Žádná", TFooterType::fvtNon},
                                             {"Součet", TFooterType::fvtSum},
                                             {"Počet", TFooterType::fvtCount},
                                             {"Průměr", TFooterType::fvtAvg},
                                             {"Minimum", TFooterType::fvtMin},
                                             {"Maximum", TFooterType::fvtMax}}};
constexpr std::array<TMethod, 4> StrList = {{{"Žádná", TFooterType::fvtNon},
                                             {"Počet", TFooterType::fvtCount},
                                             {"Minimum", TFooterType::fvtMin},
                                             {"Maximum", TFooterType::fvtMax}}};

// Gives -1 for a type the list lacks: a text column whose footer is a sum starts with nothing
// chosen.
template <size_t N> int32_t IndexOfType(const std::array<TMethod, N>& list, TFooterType t) {
    for (size_t i = 0; i < N; ++i)
        if (list[i].Type == t)
            return static_cast<int32_t>(i);
    return -1;
}

// The reverse of IndexOfType; an index outside the list, -1 included, means no aggregate.
template <size_t N> TFooterType TypeAt(const std::array<TMethod, N>& list, int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(N) ? list[size_t(i)].Type : TFooterType::fvtNon;
}

} // namespace

std::vector<QString> TFSmDbSetFoot::Methods(int32_t typ) {
    std::vector<QString> names;
    if (typ == 0)
        for (const TMethod& m : IntList)
            names.push_back(QString::fromUtf8(m.Name));
    else
        for (const TMethod& m : StrList)
            names.push_back(QString::fromUtf8(m.Name));
    return names;
}

TFSmDbSetFoot::TFSmDbSetFoot(TDbGridFoot& grid, QWidget* parent)
    : QDialog(parent), fgr(grid), FGrid(new QTableWidget(this)), FPopup(new QMenu(this)) {
    setWindowTitle(QString::fromUtf8("Nastavení agregace "));
    const platform::TDataSet* d = grid.DataSet();
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        const int f = grid.FieldOf(c);
        // Columns without a dataset field behind them and memo fields get no row, but Zaver still
        // resets their footers.
        if (!d || f < 0 || f >= d->FieldCount() || d->Field(f).DataType == platform::TFieldType::ftMemo)
            continue;
        TSmDbSetFootRec r;
        // Skipped columns make row and grid column differ: if column 1 of 0 to 2 is a memo, row 1
        // stands for column 2. The grid column is therefore kept in the record.
        r.DbInd = c;
        r.Typ = IsNumericField(d->Field(f).DataType) ? 0 : 1;
        r.SelInd =
            r.Typ == 0 ? IndexOfType(IntList, grid.FooterType(c)) : IndexOfType(StrList, grid.FooterType(c));
        r.Jmeno = d->Field(f).Name.substr(0, 79);
        par.push_back(r);
    }

    FGrid->setColumnCount(2);
    FGrid->setHorizontalHeaderLabels({QString::fromUtf8("Položka DB"), QString::fromUtf8("Metoda agregace")});
    FGrid->setRowCount(static_cast<int>(par.size()));
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FGrid->verticalHeader()->hide();
    for (int row = 0; row < static_cast<int>(par.size()); ++row) {
        auto* name = new QTableWidgetItem(QString::fromStdString(par[size_t(row)].Jmeno));
        name->setFlags(Qt::ItemIsEnabled); // only the method column is chosen
        FGrid->setItem(row, 0, name);
        auto* pick = new QComboBox(FGrid);
        for (const QString& m : Methods(par[size_t(row)].Typ))
            pick->addItem(m);
        pick->setCurrentIndex(par[size_t(row)].SelInd);
        // The row is captured by value and indexes par, so par must neither grow nor be reordered
        // once the drop-downs are connected. The preselection above needs no signal, as the record
        // already holds it.
        connect(pick, &QComboBox::currentIndexChanged, this,
                [this, row](int i) { par[size_t(row)].SelInd = i; });
        FGrid->setCellWidget(row, 1, pick);
        FPick.push_back(pick);
    }

    FPopup->addAction(QString::fromUtf8("Zrušit všechny agregace"), this, [this] { ZrusitVse(); });
    FPopup->addAction(QString::fromUtf8("Součty číselných položek"), this, [this] { SouctyCiselnych(); });
    FPopup->addAction(QString::fromUtf8("Průměry číselných položek"), this, [this] { PrumeryCiselnych(); });
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { FPopup->popup(FGrid->viewport()->mapToGlobal(at)); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* box = new QVBoxLayout(this);
    box->addWidget(FGrid);
    box->addWidget(buttons);
    resize(360, 320);
}

// Goes through the drop-down, whose change signal updates par. A row outside the table is ignored.
void TFSmDbSetFoot::SetSelInd(int row, int32_t selInd) {
    if (row >= 0 && row < static_cast<int>(FPick.size()))
        FPick[size_t(row)]->setCurrentIndex(selInd);
}

// The same index is set whatever the row's list, so textToo suits only an index that means the
// same in both lists.
void TFSmDbSetFoot::SetAll(int32_t numericSel, bool textToo) {
    for (int row = 0; row < static_cast<int>(par.size()); ++row)
        if (par[size_t(row)].Typ == 0 || textToo)
            SetSelInd(row, numericSel);
}

void TFSmDbSetFoot::ZrusitVse() {
    SetAll(IndexOfType(IntList, TFooterType::fvtNon), true); // "Žádná" leads both lists
}

void TFSmDbSetFoot::SouctyCiselnych() {
    // Text rows are left out: the sum has index 1 here, which in their list is "Počet".
    SetAll(IndexOfType(IntList, TFooterType::fvtSum), false);
}

void TFSmDbSetFoot::PrumeryCiselnych() {
    // The average has index 3, which would select "Maximum" in a text row.
    SetAll(IndexOfType(IntList, TFooterType::fvtAvg), false);
}

bool TFSmDbSetFoot::Zaver(bool ok) {
    JeAgregace = false;
    if (ok) {
        // Every column is reset first, those without a row too, so that no old aggregate or value
        // remains in the footer.
        for (int c = 0; c < fgr.ColumnCount(); ++c) {
            fgr.SetFooterType(c, TFooterType::fvtNon);
            fgr.SetFooterValue(c, {});
        }
        for (const TSmDbSetFootRec& r : par) {
            const TFooterType t = r.Typ == 0 ? TypeAt(IntList, r.SelInd) : TypeAt(StrList, r.SelInd);
            fgr.SetFooterType(r.DbInd, t);
            JeAgregace = JeAgregace || t != TFooterType::fvtNon;
        }
    }
    // Cancel arrives here with JeAgregace false: the footer is hidden, while the columns keep
    // their footer types. Totals are calculated last, once the types are set.
    fgr.SetShowFooter(JeAgregace);
    if (JeAgregace)
        fgr.CalculateTotals();
    return JeAgregace;
}

bool NastavAgregaci(TDbGridFoot& grid) {
    TFSmDbSetFoot d(grid, &grid);
    // Zaver runs for either result, and its return value tells the caller whether a footer is now
    // shown.
    return d.Zaver(ExecDialog(d) == QDialog::Accepted);
}

} // namespace tarvo
