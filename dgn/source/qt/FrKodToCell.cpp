/*
 * Edits a table that assigns a DGN cell, with its level, colour, style, weight and size, to each
 * point code, and reads and writes it as a KDD file. The frame owns the rows in MKody; the model
 * keeps no copy but reads and writes them through the frame, so a change made past the model has
 * to be followed by a reset. Cells arrive by typing or by dragging from the picker, onto the grid
 * or onto an open editor, and both drops end in DropCell. The library path and the row count
 * together decide which buttons are enabled. Texts are ANSI in the table and UTF-8 in the
 * controls.
 */
#include "dgn/source/qt/FrKodToCell.h"

#include "dgn/source/qt/FrSelCel.h"
#include "dgn/source/qt/SelCell.h"
#include "foundation/DSysUtil_Forms.h" // TNumEditRule
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/QtFilter.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "shell/ShellDialogs.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <charconv>

namespace tarvo {

namespace {

// The dialogs' filters as the description names them ("text|pattern" pairs).
constexpr const char* FilterKdd = " Bodové kódy DGN (*.KDD)|*.kdd|*.*|*.*";
constexpr const char* DialogTitle = "Popis přiřazení značek  ke kódům";
constexpr const char* SaveTitle = "Překódování bodových značek  DGN";
// Stands in for the level spin box as long as that control does not exist, and is also its first
// value.
constexpr int32_t DefaultLevelValue = 60;
constexpr int CellColumn = 3;

QString Q(const std::string& ansi) {
    return QString::fromStdString(AnsiToUtf8(ansi));
}

// What an editor of the column takes: its characters and its range.
struct TColumnRule {
    const char* Header;
    TNumEditRule Rule;
};
// The index is the column number that the model and the delegate use, so a new or moved column has
// to be changed in all of them. Columns with an empty rule are not editable; of the rule of the
// cell column just the length is used.
const std::array<TColumnRule, 9>& Columns() {
    static const std::array<TColumnRule, 9> c = {{{"N", {}},
                                                  {"", {}},
                                                  {"Kód", {}},
                                                  {"Buňka", {10, 0, 0, 0, false}},
                                                  {"Vrst.", IntEditRule(2, 0, 63)},
                                                  {"Barv.", IntEditRule(3, 0, 254)},
                                                  {"Styl", IntEditRule(1, 0, 7)},
                                                  {"Síla", IntEditRule(2, 0, 31)},
                                                  {"Velikost", FloatEditRule(7, 3, 0.001, 100)}}};
    return c;
}

// The text as a number of the rule: its characters, decimals and range.
bool InRange(const TNumEditRule& r, std::string text, double& v) {
    // A decimal comma is accepted as a point: "12,5" becomes 12.5. A MaxLength of 0 means no
    // limit.
    std::replace(text.begin(), text.end(), ',', '.');
    if (text.empty() || (r.MaxLength > 0 && text.size() > size_t(r.MaxLength)))
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be used up, so "12x" is refused although it starts with a number.
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    const size_t dot = text.find('.');
    // Digits after the point are counted in the text, not in the value: with three decimals
    // allowed, "1.2345" has 6 - 1 - 1 = 4 and is refused. A rule that is not a float allows none.
    const size_t decimals = dot == std::string::npos ? 0 : text.size() - dot - 1;
    if (decimals > size_t(r.IsFloat ? r.Decimals : 0))
        return false;
    // Both limits belong to the range. The text "nan" can be parsed as a number but fails these
    // comparisons, so it is refused here.
    return v >= r.Min && v <= r.Max;
}

} // namespace

// The rows of the table; an empty table shows one empty row.
class TKodCellModel : public QAbstractTableModel {
public:
    TKodCellModel(TFrKodCell& Frame, QObject* Parent) : QAbstractTableModel(Parent), FFrame(Frame) {}

    // Needed after rows were added, removed or replaced directly in the table, because the view
    // otherwise keeps the old row count.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    // False for the single empty row shown when the table has none. The other methods ask this
    // first, so that row has no content, cannot be edited and does not index the table.
    bool IsData(const QModelIndex& i) const { return i.isValid() && i.row() < FFrame.Table().Count(); }
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : std::max(1, FFrame.Table().Count());
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 9; }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < 9)
            return QString::fromUtf8(Columns()[size_t(s)].Header);
        return QAbstractTableModel::headerData(s, o, role);
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!IsData(i))
            return f;
        // Column 1 is the on/off mark, and the columns from the cell name on can be edited; the
        // row number and the code are for reading.
        if (i.column() == 1)
            f |= Qt::ItemIsUserCheckable;
        else if (i.column() >= CellColumn)
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!IsData(i))
            return {};
        const TKodyZapMap r = FFrame.Table().Row(i.row());
        // The mark column answers just the check state, so no text appears beside the box.
        if (i.column() == 1)
            return role == Qt::CheckStateRole ? QVariant(r.zapnut ? Qt::Checked : Qt::Unchecked) : QVariant();
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (i.column()) {
        case 0:
            return i.row() + 1;
        case 2:
            return Q(r.k.Str());
        case 3:
            return Q(r.znb.Str());
        case 4:
            return r.lvl;
        case 5:
            return r.barva;
        case 6:
            return r.styl;
        case 7:
            return r.sila;
        case 8:
            // The display is rounded to two decimals, while the editor starts from the finer
            // value: 1.234 is shown as 1.23 but edited as 1.234, so opening and confirming the
            // editor does not round it.
            return role == Qt::DisplayRole
                       ? QString::fromStdString(platform::Format("%0.2f", {double(r.scale)}))
                       : QString::number(double(r.scale));
        default:
            return {};
        }
    }
    // A value outside the column's range beeps and leaves the row as it was.
    bool setData(const QModelIndex& i, const QVariant& value, int role) override {
        if (!IsData(i))
            return false;
        // This is a copy of the row. A refused value returns before SetRow, which is what leaves
        // the table unchanged.
        TKodyZapMap r = FFrame.Table().Row(i.row());
        if (i.column() == 1 && role == Qt::CheckStateRole) {
            r.zapnut = value.toInt() == Qt::Checked;
        } else if (i.column() == CellColumn && role == Qt::EditRole) {
            r.znb.Assign(Utf8ToAnsi(value.toString().toStdString()));
        } else if (i.column() > CellColumn && role == Qt::EditRole) {
            double v = 0;
            if (!InRange(Columns()[size_t(i.column())].Rule, value.toString().trimmed().toStdString(), v)) {
                QApplication::beep();
                return false;
            }
            // The order has to follow columns 4 to 7, since the index is the column minus 4:
            // column 5 gives fields[1], the colour. The largest limit of these columns is 254, so
            // the cast to a byte does not overflow.
            uint8_t* fields[] = {&r.lvl, &r.barva, &r.styl, &r.sila};
            if (i.column() == 8)
                r.scale = static_cast<float>(v);
            else
                *fields[i.column() - 4] = static_cast<uint8_t>(v);
        } else {
            return false;
        }
        FFrame.Table().SetRow(i.row(), r);
        emit dataChanged(index(i.row(), 0), index(i.row(), 8));
        return true;
    }

private:
    TFrKodCell& FFrame;
};

// The cell editor takes a cell dragged from the picker: the editor closes and the current row gets it.
class TCellEdit : public QLineEdit {
public:
    TCellEdit(TFrKodCell& Frame, QWidget* Parent) : QLineEdit(Parent), FFrame(Frame) {
        setAcceptDrops(true);
        setFrame(false);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override { AcceptCell(e); }
    void dragMoveEvent(QDragMoveEvent* e) override { AcceptCell(e); }
    // Replaces the text drop of QLineEdit, which would insert the name into the typed text. The
    // name is read from the event before DropOnEditor closes this editor; the view deletes an
    // editor later, so the handler can still return.
    void dropEvent(QDropEvent* e) override {
        if (!AcceptCell(e))
            return;
        FFrame.DropOnEditor(TFrSelCel0::DraggedCell(e->mimeData()));
    }

private:
    static bool AcceptCell(QDropEvent* e) {
        if (!TFrSelCel0::DragSource(e->mimeData())) {
            e->ignore();
            return false;
        }
        e->acceptProposedAction();
        return true;
    }

    TFrKodCell& FFrame;
};

class TKodCellDelegate : public QStyledItemDelegate {
public:
    TKodCellDelegate(TFrKodCell& Frame, QObject* Parent) : QStyledItemDelegate(Parent), FFrame(Frame) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& i) const override {
        QLineEdit* e = i.column() == CellColumn ? new TCellEdit(FFrame, parent) : new QLineEdit(parent);
        e->setFrame(false);
        // The length limit acts while typing; the range is checked later, in setData.
        if (const int n = Columns()[size_t(i.column())].Rule.MaxLength; n > 0)
            e->setMaxLength(n);
        FOpen = e;
        return e;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& i) const override {
        // The pointer is cleared just when it still names this editor, so the late end of an old
        // editor does not forget a newer one.
        if (FOpen == editor)
            FOpen = nullptr;
        QStyledItemDelegate::destroyEditor(editor, i);
    }
    // The open editor closed, its value taken when Commit.
    void CloseOpen(bool Commit) {
        if (QWidget* e = FOpen.data()) {
            // The commit has to come before the close: it makes the view write the text through
            // setData, and after closing the typed value would be lost. Without an open editor the
            // call does nothing.
            if (Commit)
                emit commitData(e);
            emit closeEditor(e);
        }
    }

private:
    TFrKodCell& FFrame;
    // Mutable because Qt declares createEditor and destroyEditor const; as a QPointer it also
    // becomes null if the editor is deleted in another way.
    mutable QPointer<QWidget> FOpen;
};

namespace {

// The table, which takes a cell dragged from the picker over the cell column of a data row.
class TKodGrid : public QTableView {
public:
    TKodGrid(TFrKodCell& Frame, QWidget* Parent) : QTableView(Parent), FFrame(Frame) {
        setAcceptDrops(true);
        // Drag events of a scroll area arrive at its viewport, so that has to accept drops too.
        viewport()->setAcceptDrops(true);
    }

protected:
    bool Accepts(QDropEvent* e) {
        const QModelIndex i = indexAt(e->position().toPoint());
        // The position is stored in the frame even when the drop is refused; outside the cells
        // both numbers are -1. The row test also refuses the empty row of an empty table.
        FFrame.DRowNum = i.row();
        FFrame.DColNum = i.column();
        return TFrSelCel0::DragSource(e->mimeData()) && i.column() == CellColumn &&
               i.row() < FFrame.Table().Count() && i.isValid();
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        // The whole grid accepts the entry of a cell, whatever lies under the mouse, because a
        // refused entry would bring no move events. The column is judged on each move and again at
        // the drop.
        if (TFrSelCel0::DragSource(e->mimeData()))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (Accepts(e))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dropEvent(QDropEvent* e) override {
        if (!Accepts(e)) {
            e->ignore();
            return;
        }
        e->acceptProposedAction();
        FFrame.DropCell(FFrame.DRowNum, TFrSelCel0::DraggedCell(e->mimeData()));
    }

private:
    TFrKodCell& FFrame;
};

} // namespace

TFrKodCell::TFrKodCell(QWidget* Parent) : QFrame(Parent) {
    setObjectName("FrKodCell");
    // The order matters: BuildControls attaches the model, which asks the table for its row count
    // at once, so the table has to exist. DoClear comes last because it writes into the controls
    // and resets the model.
    DoCreate();
    BuildControls();
    DoClear();
}

TFrKodCell::~TFrKodCell() {
    // The model is a child of the frame and outlives this body, so the view is taken off it before
    // the table is freed; otherwise it could still ask for rows that are gone.
    LstH->setModel(nullptr);
    DoDestroy();
}

void TFrKodCell::BuildControls() {
    auto* g = new QGridLayout(this);
    // Creates one row of caption, read-only path and button, and stores the controls through the
    // references into the members. As the paths cannot be typed, they change through the choosers
    // and through reading a KDD file.
    const auto fileRow = [&](int row, const char* caption, QLabel*& label, QLineEdit*& edit,
                             QToolButton*& button, const char* name) {
        label = new QLabel(QString::fromUtf8(caption), this);
        edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        label->setBuddy(edit);
        button = new QToolButton(this);
        button->setText("...");
        g->addWidget(label, row, 0);
        g->addWidget(edit, row, 1, 1, 3);
        g->addWidget(button, row, 4);
    };
    fileRow(0, "&Popis překódování značek", LabKodyDgn, JmKodyDgn, BtnKodyDgn, "JmKodyDgn");
    fileRow(1, "&Knihovna buněk (CELL)", LabCell, JmCell, BtnCell, "JmCell");
    connect(BtnKodyDgn, &QToolButton::clicked, this, [this] { ChooseKodyDgn(); });
    connect(BtnCell, &QToolButton::clicked, this, [this] { ChooseCell(); });
    // The library path reacts to every change of its text, whoever sets it. The KDD path has no
    // such connection, so ChooseKodyDgn calls JmKodyDgnChange itself.
    connect(JmCell, &QLineEdit::textChanged, this, [this] { JmCellChange(); });

    BtnCelView = new QPushButton("&Zobraz náhled buněk", this);
    BtnCelView->setObjectName("BtnCelView");
    BtnCelView->setToolTip("Otevře náhled na  zvolenou knihovnu buněk");
    connect(BtnCelView, &QPushButton::clicked, this, [this] { BtnCelViewClick(); });
    g->addWidget(BtnCelView, 2, 1);

    LabScaleCel = new QLabel("Velikost &buněk", this);
    edScaleCel = new QLineEdit(this);
    edScaleCel->setObjectName("edScaleCel");
    edScaleCel->setToolTip("Globální poměr velikosti buněk ");
    LabScaleCel->setBuddy(edScaleCel);
    // This signal comes on Enter and on leaving the field, so a half typed number is not judged.
    connect(edScaleCel, &QLineEdit::editingFinished, this, [this] { ScaleCelExit(); });
    g->addWidget(LabScaleCel, 3, 0);
    g->addWidget(edScaleCel, 3, 1);

    LabLvlD = new QLabel("&Vrstva", this);
    oeLvlD = new QSpinBox(this);
    oeLvlD->setObjectName("oeLvlD");
    oeLvlD->setRange(1, 63);
    oeLvlD->setValue(DefaultLevelValue);
    LabLvlD->setBuddy(oeLvlD);
    g->addWidget(LabLvlD, 3, 2);
    g->addWidget(oeLvlD, 3, 3);

    BtnDgnOut = new QPushButton("Výstup", this);
    BtnDgnOut->setObjectName("BtnDgnOut");
    BtnSaveKDD = new QPushButton("&Uložit popis ", this);
    BtnSaveKDD->setObjectName("BtnSaveKDD");
    connect(BtnSaveKDD, &QPushButton::clicked, this, [this] { BtnSaveKDDClick(); });
    CBxZapnute = new QCheckBox("P&ouze zapnuté řádky", this);
    CBxZapnute->setObjectName("CBxZapnute");
    CBxZapnute->setChecked(true);
    g->addWidget(BtnSaveKDD, 4, 1);
    g->addWidget(CBxZapnute, 4, 2, 1, 2);
    g->addWidget(BtnDgnOut, 4, 4);

    auto* grid = new TKodGrid(*this, this);
    LstH = grid;
    LstH->setObjectName("LstH");
    FModel = new TKodCellModel(*this, this);
    FDelegate = new TKodCellDelegate(*this, this);
    // The view does not own its model or its delegate; the frame does, as their parent.
    LstH->setModel(FModel);
    LstH->setItemDelegate(FDelegate);
    LstH->verticalHeader()->hide();
    LstH->setSelectionMode(QAbstractItemView::SingleSelection);
    LstH->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    g->addWidget(LstH, 5, 0, 1, 5);
    g->setRowStretch(5, 1);
}

void TFrKodCell::DoCreate() {
    FScale = 1;
    MKody = std::make_unique<TKodCellTable>();
    // During construction the spin box does not exist yet, so this is skipped and the level comes
    // from the constant.
    if (oeLvlD)
        oeLvlD->setValue(DefaultLevelValue);
}

void TFrKodCell::DoClear() {
    // KodM is the pattern that AddKod copies for new rows. The level is read from the spin box
    // here and not in AddKod, so changing the box does not alter the pattern by itself. FScale is
    // kept, not reset to 1.
    KodM = {};
    KodM.lvl = static_cast<uint8_t>(DefaultLevel());
    KodM.scale = static_cast<float>(FScale);
    KodM.zapnut = false;
    MKody->Clear();
    edScaleCel->setText(QString::fromStdString(platform::Format("%0.4f", {FScale})));
    TableChanged();
}

void TFrKodCell::DoDestroy() {
    MKody.reset();
}

int32_t TFrKodCell::DefaultLevel() const {
    return oeLvlD ? oeLvlD->value() : DefaultLevelValue;
}

void TFrKodCell::AddKod(const std::string& Code) {
    // The new row starts switched off, as the pattern is after DoClear. The view is not told, so
    // the caller has to call TableChanged once its rows are added.
    TKodyZapMap r = KodM;
    r.k.Assign(Code);
    MKody->Add(r);
}

void TFrKodCell::TableChanged() {
    FModel->Reset();
    UpdateButtons();
}

void TFrKodCell::UpdateButtons() {
    // Both a library and at least one row are needed, so this has to run after a change of either.
    const bool on = !JmCell->text().isEmpty() && MKody->Count() > 0;
    BtnCelView->setEnabled(on);
    BtnDgnOut->setEnabled(on);
    BtnSaveKDD->setEnabled(on);
}

void TFrKodCell::ScaleCelExit() {
    double v = 0;
    // The rule has no length limit and allows four decimals, the same number as the format writes
    // back. A refused text is replaced by the last valid scale, and FScale stays as it was.
    if (!InRange(FloatEditRule(0, 4, 0.0001, 10000), edScaleCel->text().trimmed().toStdString(), v)) {
        QApplication::beep();
        edScaleCel->setText(QString::fromStdString(platform::Format("%0.4f", {FScale})));
        return;
    }
    FScale = v;
}

void TFrKodCell::ChooseKodyDgn() {
    // The path is cleared before the dialog, so cancelling leaves the field empty while the table
    // keeps its rows.
    JmKodyDgn->clear();
    TFileDialogSpec spec{DialogTitle, QtFilter(FilterKdd), {}, {}, "KDD"};
    if (const std::optional<std::string> f = ShellDialogs().OpenFileName(spec)) {
        JmKodyDgn->setText(QString::fromStdString(*f));
        JmKodyDgnChange();
    }
}

bool TFrKodCell::ChooseCell() {
    const std::optional<std::string> f = ChooseCellLibrary(DialogTitle, JmCell->text().toStdString());
    if (!f)
        return false;
    // Changing the text runs JmCellChange through the signal. Choosing the same library again
    // changes nothing and sends no signal, but still counts as a choice.
    JmCell->setText(QString::fromStdString(*f));
    return true;
}

void TFrKodCell::JmCellChange() {
    UpdateButtons();
    if (TFSelCell* p = ReloadCellLibrary(JmCell->text().toStdString()))
        p->show();
}

void TFrKodCell::BtnCelViewClick() {
    ShowCellLibrary(this, JmCell->text().toStdString());
}

void TFrKodCell::JmKodyDgnChange() {
    const std::string name = JmKodyDgn->text().toStdString();
    if (name.empty())
        return;
    // ReadKdd gets this to ask for a library that was not found. The chooser opens just after Yes;
    // No or a cancelled chooser gives no library, otherwise the path just chosen is returned.
    const TKddFindLibrary find = [this](const std::string& named) -> std::optional<std::string> {
        const std::string q = platform::Format("Knihovna buněk \"%s\" nenalezena%s Chcete ji vyhledat ?",
                                               {named, std::string("\n")});
        if (ShellDialogs().MessageDlg(this, "Dotaz", q, TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes ||
            !ChooseCell())
            return std::nullopt;
        return JmCell->text().toStdString();
    };
    try {
        const TKddRead r = ReadKdd(name, *MKody, find);
        if (!r.Library.empty() && r.Library != JmCell->text().toStdString())
            JmCell->setText(QString::fromStdString(r.Library));
        // The scale is taken over just from a reading that came to its end. The buttons are
        // updated here as well, because the row count can change while the library path stays the
        // same.
        if (r.Finished) {
            FScale = r.Scale;
            edScaleCel->setText(QString::fromStdString(platform::Format("%0.4f", {FScale})));
            UpdateButtons();
        }
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
    // Stands after the catch, since the table was handed over for filling and a failed reading may
    // already have changed it.
    FModel->Reset();
}

void TFrKodCell::BtnSaveKDDClick() {
    TFileDialogSpec spec{SaveTitle, QtFilter(FilterKdd), {}, {}, "KDD"};
    const std::optional<std::string> f = ShellDialogs().SaveFileName(spec);
    if (!f || f->empty())
        return;
    // A value still being typed is taken into the table first, or the file would get the old one.
    // This comes after the dialog, so cancelling leaves the editor open.
    FDelegate->CloseOpen(true);
    try {
        WriteKdd(*f, JmCell->text().toStdString(), FScale, *MKody, CBxZapnute->isChecked());
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
}

void TFrKodCell::DropOnEditor(const std::string& Name) {
    // The row is noted before the editor closes. The typed text is dropped, because the dragged
    // cell replaces it.
    const int row = LstH->currentIndex().row();
    FDelegate->CloseOpen(false);
    DropCell(row, Name);
}

void TFrKodCell::DropCell(int Row, const std::string& Name) {
    if (Row < 0 || Row >= MKody->Count())
        return;
    TKodyZapMap r = MKody->Row(Row);
    r.znb.Assign(Utf8ToAnsi(Name));
    // An assigned cell switches the row on; an empty name clears the cell and leaves the switch as
    // it was.
    if (!Name.empty())
        r.zapnut = true;
    MKody->SetRow(Row, r);
    // Moves on to the next row so that codes can be filled one after another, and stays on the
    // last one: with 5 rows, row 1 leads to 2 and row 4 gives min(5, 4) = 4.
    const int next = std::min(Row + 1, std::max(0, MKody->Count() - 1));
    LstH->setCurrentIndex(FModel->index(next, CellColumn));
    FModel->Reset();
    // The reset makes the view forget its current cell, so it is set again; DropOnEditor and the
    // keyboard start from it.
    LstH->setCurrentIndex(FModel->index(next, CellColumn));
}

} // namespace tarvo
