/*
 * Builds the tabbed dialog from a model made of a drawing and its switches, and binds it as the
 * layer editor. Ticks stay in the grid's check boxes until OK, when they go into the model, and
 * the bound editor then copies the model's switches to its caller. The two menu commands run the
 * other way: they change the model at once and redraw the grid from it.
 */
#include "formats/dxf/qt/DxfLvl.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {
// Reads the bytes as UTF-8, so the model's texts must be in that encoding.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

void FillList(QListWidget& list, const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        list.addItem(Q(l));
}
} // namespace

TFDxfLvl::TFDxfLvl(const TGdsDxf& Gds, const TDxfParLvl& Switches, QWidget* Parent)
    : QDialog(Parent), Model(Gds, Switches) {
    setWindowTitle(Q(Model.Caption()));
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    LstH = new QTableWidget(this);
    ListBlock = new QListWidget(this);
    ListTxStyl = new QListWidget(this);
    ListLType = new QListWidget(this);
    PageControl1->addTab(LstH, "Vrstvy");
    PageControl1->addTab(ListBlock, "Bloky");
    PageControl1->addTab(ListTxStyl, "TxtStyl");
    PageControl1->addTab(ListLType, "LineType");
    layout->addWidget(PageControl1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);
    // TakeChecks must run before accept() ends the modal loop, since the caller reads the switches
    // right after it.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        TakeChecks();
        accept();
    });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction("&Vypnout vše", this, [this] { VypniAll(); });
    PopupMenu1->addAction("&Zapnout vše", this, [this] { ZapniAll(); });
    LstH->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates; mapping it through the table
    // itself would ignore the header's height.
    connect(LstH, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(LstH->viewport()->mapToGlobal(p)); });

    FillGrid();
    FillList(*ListBlock, Model.BlockLines());
    FillList(*ListTxStyl, Model.StyleLines());
    FillList(*ListLType, Model.LTypeLines());
}

TFDxfLvl::~TFDxfLvl() = default;

// The model's header row is the table's header; its data rows are the table's rows.
void TFDxfLvl::FillGrid() {
    LstH->clear();
    LstH->setColumnCount(TDxfLvlModel::ColCount);
    LstH->setRowCount(Model.RowCount() - 1);
    QStringList header;
    for (int32_t c = 0; c < TDxfLvlModel::ColCount; ++c)
        header << Q(Model.Cell(0, c));
    LstH->setHorizontalHeaderLabels(header);
    LstH->verticalHeader()->hide();
    for (int32_t r = 1; r < Model.RowCount(); ++r)
        for (int32_t c = 0; c < TDxfLvlModel::ColCount; ++c) {
            auto* item = new QTableWidgetItem(Q(Model.Cell(r, c)));
            // Leaving out the editable flag keeps the texts read-only; only column 1 can be
            // ticked.
            item->setFlags(Qt::ItemIsEnabled | (c == 1 ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
            if (c == 1)
                item->setCheckState(Model.Checked(r) ? Qt::Checked : Qt::Unchecked);
            LstH->setItem(r - 1, c, item);
        }
}

void TFDxfLvl::TakeChecks() {
    for (int32_t r = 1; r < Model.RowCount(); ++r)
        if (QTableWidgetItem* item = LstH->item(r - 1, 1))
            Model.SetChecked(r, item->checkState() == Qt::Checked);
}

void TFDxfLvl::VypniAll() {
    Model.SwitchAll(false);
    // The redraw is needed: OK reads the boxes back, so old ticks would undo the switch.
    FillGrid();
}

void TFDxfLvl::ZapniAll() {
    Model.SwitchAll(true);
    FillGrid();
}

void BindDxfLvlWindow() {
    SetDxfLvlEditor([](TGdsDxf& Gds, TDxfParLvl& Copy) {
        TFDxfLvl w(Gds, Copy);
        // Escape ends here with Copy untouched.
        if (ExecDialog(w) != QDialog::Accepted)
            return false;
        Copy = w.Switches();
        return true;
    });
}

} // namespace tarvo
