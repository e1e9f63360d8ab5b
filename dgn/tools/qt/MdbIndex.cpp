/*
 * Edits index definitions as a flat list of rows, one per indexed field, where a row with Flag >=
 * 0 begins an index and rows with a negative Flag continue it. The working copy is R: the
 * constructor loads it from db.md, the cell editors write into it, and BtnOKClick stores it back,
 * so Storno leaves db.md as it was. Fill rebuilds the whole grid from R after a row is inserted or
 * deleted. The flag panel follows the current row and shows the flags of the index that begins
 * there.
 */
#include "dgn/tools/qt/MdbIndex.h"

#include "dgn/tools/MdbCreat.h"
#include "shell/ShellDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Column positions in the grid; they must keep the order of the header labels.
enum : int { colN, colName, colField, colOrder };

const QStringList& Orders() {
    // The position in this list is the value kept in Desc: 0 is ascending, 1 descending.
    // Reordering the texts would turn the sorting round.
    static const QStringList o = {QString::fromUtf8("Vzestupně"), QString::fromUtf8("Sestupně")};
    return o;
}

} // namespace

TFMdbIndex::TFMdbIndex(TSqlTableCreate& Db, QWidget* Parent) : QDialog(Parent), db(Db) {
    setWindowTitle(QString::fromUtf8("Indexy"));
    resize(560, 300);
    auto* top = new QHBoxLayout(this);
    Grid = new QTableWidget(0, 4, this);
    Grid->setHorizontalHeaderLabels({"N", QString::fromUtf8("Jméno indexu"), QString::fromUtf8("Jméno pole"),
                                     QString::fromUtf8("Typ řazení")});
    Grid->verticalHeader()->hide();
    Grid->setColumnWidth(colN, 28);
    Grid->setColumnWidth(colName, 150);
    Grid->setColumnWidth(colField, 150);
    Grid->installEventFilter(this);
    top->addWidget(Grid, 1);
    auto* side = new QVBoxLayout;
    auto* flags = new QGroupBox(this);
    auto* flagLayout = new QVBoxLayout(flags);
    CBxPrimary = new QCheckBox(QString::fromUtf8("Primární"), flags);
    CBxUnique = new QCheckBox(QString::fromUtf8("Jedinečný"), flags);
    CBxIgnoreNull = new QCheckBox(QString::fromUtf8("Ignorovat hodnoty Null"), flags);
    flagLayout->addWidget(CBxPrimary);
    flagLayout->addWidget(CBxUnique);
    flagLayout->addWidget(CBxIgnoreNull);
    side->addWidget(flags);
    side->addStretch();
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Storno", this);
    side->addWidget(ok);
    side->addWidget(cancel);
    top->addLayout(side);

    RowMnu = new QMenu(this);
    connect(RowMnu->addAction(QString::fromUtf8("Vložit řá&dek")), &QAction::triggered, this, &TFMdbIndex::InsertRow);
    connect(RowMnu->addAction(QString::fromUtf8("&Odstranit řádek")), &QAction::triggered, this,
            &TFMdbIndex::DeleteRow);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { RowMnu->popup(Grid->viewport()->mapToGlobal(p)); });
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] { ShowFlags(); });
    // clicked comes from the user alone, whereas toggled would also fire when ShowFlags sets the
    // boxes and would send the shown state back into R.
    connect(CBxPrimary, &QCheckBox::clicked, this, [this](bool on) { FlagClicked(sifPrimary, on); });
    connect(CBxUnique, &QCheckBox::clicked, this, [this](bool on) { FlagClicked(sifUnique, on); });
    connect(CBxIgnoreNull, &QCheckBox::clicked, this, [this](bool on) { FlagClicked(sifIgnoreNulls, on); });
    connect(ok, &QPushButton::clicked, this, &TFMdbIndex::BtnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A row refers to its field by position in R.Fields, so the list must be ready before Fill
    // builds the combo boxes.
    R.Fields = db.IndexableFields();
    R.Load(db.md);
    Fill(0);
}

int TFMdbIndex::CurRow() const {
    // With no current cell the grid reports -1, which is taken as row 0. An empty grid gives 0
    // too, so the result need not be an existing row.
    return std::max(Grid->currentRow(), 0);
}

void TFMdbIndex::Fill(int Row) {
    // Rebuilding moves the current cell, and ShowFlags must not react to the steps in between.
    FFilling = true;
    // Dropping to 0 rows first removes the old cell editors. Their handlers hold fixed row
    // numbers, which are wrong once a row has been inserted or deleted.
    Grid->setRowCount(0);
    Grid->setRowCount(static_cast<int>(R.Rows.size()));
    QStringList fields;
    for (const std::string& f : R.Fields)
        fields << QString::fromStdString(f);
    for (int r = 0; r < Grid->rowCount(); ++r) {
        const TSqlRowRec& rec = R.Rows[static_cast<size_t>(r)];
        auto* n = new QTableWidgetItem(QString::number(r + 1));
        n->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        Grid->setItem(r, colN, n);
        // The name is editable where an index begins. Row 0 gets the entry whatever its Flag,
        // because no index stands above it to continue.
        if (rec.Flag >= 0 || r == 0) {
            auto* name = new QLineEdit(QString::fromStdString(rec.Caption.Str()));
            name->setMaxLength(63);
            name->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9_ ]*"), name));
            // Typing a name makes the row the beginning of an index: a negative Flag becomes 0,
            // flags already set stay. With Flags 0, -1, -1, 0, a new name in row 0 goes to rows 0
            // to 2 and stops at row 3. The test k == at lets the loop pass the starting row, whose
            // own Flag is no longer negative.
            connect(name, &QLineEdit::textEdited, this, [this, r](const QString& t) {
                const auto at = static_cast<size_t>(r);
                R.Rows[at].Caption.Assign(t.toStdString());
                R.Rows[at].Flag = std::max(R.Rows[at].Flag, 0);
                // The rows up to the next index belong to the renamed one.
                for (size_t k = at; k < R.Rows.size() && (k == at || R.Rows[k].Flag < 0); ++k)
                    R.Rows[k].Name = R.Rows[at].Caption;
            });
            Grid->setCellWidget(r, colName, name);
        } else {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            Grid->setItem(r, colName, item);
        }
        auto* field = new QComboBox;
        field->addItems(fields);
        // The index is set before the handler is connected, so filling the grid does not write
        // back into R.
        field->setCurrentIndex(rec.FldInd);
        connect(field, &QComboBox::currentIndexChanged, this,
                [this, r](int i) { R.Rows[static_cast<size_t>(r)].FldInd = i; });
        Grid->setCellWidget(r, colField, field);
        auto* order = new QComboBox;
        order->addItems(Orders());
        order->setCurrentIndex(rec.Desc);
        connect(order, &QComboBox::currentIndexChanged, this,
                [this, r](int i) { R.Rows[static_cast<size_t>(r)].Desc = i; });
        Grid->setCellWidget(r, colOrder, order);
    }
    FFilling = false;
    // After the last of five rows is deleted, Row is 4 but the grid ends at 3, and the cursor goes
    // to 3.
    Grid->setCurrentCell(std::clamp(Row, 0, Grid->rowCount() - 1), colName);
    // Called directly because the cell change above may bring no signal when the current cell
    // stays the same.
    ShowFlags();
}

void TFMdbIndex::ShowFlags() {
    if (FFilling)
        return;
    const int r = CurRow();
    const bool caption = r < static_cast<int>(R.Rows.size()) && R.Rows[static_cast<size_t>(r)].Flag >= 0;
    // Flags belong to a whole index and are kept in its first row, so the panel is hidden on the
    // rows that continue it.
    CBxPrimary->parentWidget()->setVisible(caption);
    if (!caption)
        return;
    const int32_t f = R.Rows[static_cast<size_t>(r)].Flag;
    CBxPrimary->setChecked(f & sifPrimary);
    CBxUnique->setChecked(f & sifUnique);
    CBxIgnoreNull->setChecked(f & sifIgnoreNulls);
    CBxPrimary->setEnabled(R.PrimaryAllowed(r));
}

void TFMdbIndex::FlagClicked(uint16_t Flag, bool On) {
    R.SetFlag(CurRow(), Flag, On);
    // The boxes are read again from R, so they show what SetFlag left there and not merely what
    // was clicked.
    ShowFlags();
}

void TFMdbIndex::InsertRow() {
    if (R.Insert(CurRow()))
        Fill(CurRow());
    else
        QApplication::beep();
}

void TFMdbIndex::DeleteRow() {
    R.Delete(CurRow());
    // CurRow is evaluated before Fill empties the grid, so the cursor stays at the same position,
    // on the row that moved up.
    Fill(CurRow());
}

bool TFMdbIndex::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == Grid && Event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(Event);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        if (ctrl && k->key() == Qt::Key_Insert) {
            InsertRow();
            return true;
        }
        if (ctrl && k->key() == Qt::Key_Delete) {
            DeleteRow();
            return true;
        }
        // Down on the last row appends a row. With three rows the new one has index 3, the old row
        // count, which is read before Fill changes it.
        if (k->key() == Qt::Key_Down && CurRow() == Grid->rowCount() - 1) {
            if (R.Insert(Grid->rowCount()))
                Fill(Grid->rowCount());
            else
                QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TFMdbIndex::BtnOKClick() {
    std::string error;
    // When Store refuses the rows, its text is shown and the window stays open with the edits
    // still in R.
    if (!R.Store(db.md, error)) {
        ShellDialogs().ShowMessage(error);
        return;
    }
    accept();
}

} // namespace tarvo
