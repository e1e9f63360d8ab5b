/*
 * Shows one dataset record as rows of field name and value, and writes edited values back.
 * SetDataSet resets the state and leads through SetHidPol to Rebuild, which chooses the visible
 * fields, and Fill, which creates the cells. FIndPol maps a visible row to its dataset field and
 * is what selection and editing rely on once fields are hidden. An edit travels from the
 * delegate's editor through the table's itemChanged signal to Commit, while FFilling keeps the
 * frame's own cell changes from being taken for edits. The navigator moves the dataset's record
 * and then refreshes the list.
 */
#include "cadastre/parcel/qt/FrDb2Edi.h"

#include "foundation/qt/DataSetModel.h"
#include "foundation/qt/QtHyperlink.h"
#include "platform/DataSet.h"
#include "platform/DataSetText.h"
#include "foundation/qt/QtLoops.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstring>

namespace tarvo {

namespace {

// Pixel height of a list row. The height sums below count RowHeight + 1 for each row, so a change
// here also alters the frame's size and MaxFrHeight.
constexpr int RowHeight = 16;

// The value column's editor, kept so that the navigator's post and cancel can end it.
class TEditDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Qt declares this method const, which is why Editor is mutable. The view still owns the
    // widget; the delegate merely remembers it for End.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        Editor = QStyledItemDelegate::createEditor(parent, option, index);
        return Editor;
    }
    // Ends the open edit, if there is one. Editor is cleared before the signals go out, because
    // committing can run code that calls End again, and that nested call must find nothing to do.
    // commitData goes before closeEditor because the view has to read the text while the editor
    // still exists.
    void End(bool commit) {
        if (!Editor)
            return;
        QWidget* e = Editor;
        Editor = nullptr;
        if (commit)
            emit commitData(e);
        emit closeEditor(e);
    }
    // A QPointer becomes null by itself when the view deletes the editor after an ordinary end of
    // editing, so End does not touch a dead widget.
    mutable QPointer<QWidget> Editor;
};

QToolButton* Button(QWidget* parent, QLayout* box, const char* text, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    box->addWidget(b);
    return b;
}

// Trims the names and drops empty ones: "A; ;B" split at ';' gives "A" and "B". The loop also runs
// with b equal to the size, which covers an empty list or a trailing separator; substr then yields
// an empty piece, and b moves past the end.
std::vector<std::string> SplitNames(const std::string& list, char sep) {
    std::vector<std::string> names;
    size_t b = 0;
    while (b <= list.size()) {
        size_t e = list.find(sep, b);
        if (e == std::string::npos)
            e = list.size();
        const QString name = QString::fromStdString(list.substr(b, e - b)).trimmed();
        if (!name.isEmpty())
            names.push_back(name.toStdString());
        b = e + 1;
    }
    return names;
}

} // namespace

TFrDb2Edit::TFrDb2Edit(QWidget* parent)
    : QWidget(parent), Panel1(new QWidget(this)), FLstB(new QTableWidget(this)), FPopup(new QMenu(this)) {
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(2, 2, 2, 2);
    FNav1 = new QWidget(Panel1);
    auto* nav1 = new QHBoxLayout(FNav1);
    nav1->setContentsMargins(0, 0, 0, 0);
    const char* moves[][2] = {{"|<", "První"}, {"<", "Předchozí"}, {">", "Další"}, {">|", "Poslední"}};
    // The button's index i is also the index into the target table in Move, so both must keep the
    // order first, previous, next, last.
    for (int i = 0; i < 4; ++i)
        connect(Button(FNav1, nav1, moves[i][0], moves[i][1]), &QToolButton::clicked, this,
                [this, i] { Move(i); });
    FNav2 = new QWidget(Panel1);
    auto* nav2 = new QHBoxLayout(FNav2);
    nav2->setContentsMargins(0, 0, 0, 0);
    connect(Button(FNav2, nav2, "+", "Vložit"), &QToolButton::clicked, this, [this] {
        if (FDataSet && FDataSet->Active()) {
            FDataSet->Append();
            Refresh();
        }
    });
    connect(Button(FNav2, nav2, "^", "Upravit"), &QToolButton::clicked, this,
            [this] { EditRow(FLstB->currentRow()); });
    connect(Button(FNav2, nav2, "\u2713", "Uložit"), &QToolButton::clicked, this,
            [this] { static_cast<TEditDelegate*>(FLstB->itemDelegate())->End(true); });
    // Cancel discards the text in the open editor. A value already passed to Commit stays in the
    // dataset.
    connect(Button(FNav2, nav2, "x", "Zrušit"), &QToolButton::clicked, this, [this] { EndEditState(); });
    panel->addWidget(FNav1);
    panel->addWidget(FNav2);
    panel->addStretch();
    SbZobraz = Button(Panel1, panel, "GPS", "Vlož záznam na GPS pozici");
    SbZobraz->setEnabled(false);
    SbZobraz->hide();
    FUrlBtn = Button(Panel1, panel, "URL", "Otevřít odkaz");
    FUrlBtn->hide();
    connect(FUrlBtn, &QToolButton::clicked, this, [this] {
        const QString error = OpenLink();
        if (!error.isEmpty())
            ExecWarning(this, error);
    });

    FLstB->setColumnCount(2);
    FLstB->setHorizontalHeaderLabels({QString::fromUtf8("Položka"), QString::fromUtf8("Hodnota")});
    FLstB->verticalHeader()->hide();
    FLstB->verticalHeader()->setDefaultSectionSize(RowHeight);
    FLstB->horizontalHeader()->setStretchLastSection(true);
    FLstB->setSelectionBehavior(QAbstractItemView::SelectRows);
    FLstB->setSelectionMode(QAbstractItemView::SingleSelection);
    // End is reached through a static_cast of the table's delegate, so the delegate set here must
    // remain a TEditDelegate.
    FLstB->setItemDelegate(new TEditDelegate(FLstB));
    // Tooltip events over the cells arrive at the viewport, not at the table itself.
    FLstB->viewport()->installEventFilter(this);
    connect(FLstB, &QTableWidget::currentCellChanged, this, [this](int row) { SelectRow(row); });
    connect(FLstB, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { Commit(item->row(), item->column()); });

    FPopup->addAction(QString::fromUtf8("Kopírovat"), QKeySequence::Copy, this, [this] { Kopirovat(); });
    FSkryte = FPopup->addAction(QString(), this, [this] { SetIsHide(!FIsHide); });
    // The table shares the menu's actions so that the copy shortcut works while the menu is
    // closed.
    FLstB->addActions(FPopup->actions());
    FLstB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FLstB, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdatePopup();
        FPopup->popup(FLstB->viewport()->mapToGlobal(at));
    });

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(Panel1);
    box->addWidget(FLstB);
    // Must come last: it reaches the delegate, the link button, both navigators and the menu
    // action, which all have to exist by then.
    SetDataSet(nullptr, {}, true);
}

// Any open edit is dropped before the dataset pointer changes, so its text cannot land in the new
// dataset. Setting FColCount to -1 marks the frame as not yet counted, which makes SetHidPol
// rebuild even for an unchanged list and lets Rebuild start with the service fields hidden.
void TFrDb2Edit::SetDataSet(platform::TDataSet* dataSet, const std::string& hidPol, bool readOnly) {
    EndEditState();
    FHidePol.clear();
    FIsHide = false;
    FColCount = -1;
    FDataSet = dataSet;
    Je_RO = readOnly;
    FLstB->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::SelectedClicked);
    SetHidPol(hidPol);
    if (FColCount < 0)
        Rebuild();
    FNav1->setEnabled(FDataSet != nullptr);
    FNav2->setVisible(FDataSet != nullptr && !Je_RO);
    // Room for at least three rows: with 2 fields the list part is 3 * 17 + 2 = 53 pixels, with 10
    // fields 172, plus the button panel.
    if (FDataSet)
        resize(width(), Panel1->sizeHint().height() + std::max(FLstB->rowCount(), 3) * (RowHeight + 1) + 2);
    UpdatePopup();
}

void TFrDb2Edit::SetHidPol(const std::string& value) {
    const std::string v = QString::fromStdString(value).trimmed().toStdString();
    if (v == FHidePol && FColCount >= 0)
        return;
    FHidePol = v;
    // One comma anywhere makes the comma the separator; otherwise it is the semicolon. "A;B" gives
    // two names, but "A,B;C" splits into "A" and "B;C".
    FHidSep = v.find(',') != std::string::npos ? ',' : ';';
    Rebuild();
}

void TFrDb2Edit::SetIsHide(bool value) {
    // With no service fields named there is nothing to hide, so the switch stays off.
    if (FHidePol.empty())
        value = false;
    if (value == FIsHide)
        return;
    FIsHide = value;
    Rebuild();
}

void TFrDb2Edit::Rebuild() {
    EndEditState();
    FIndPol.clear();
    if (!FDataSet || !FDataSet->Active()) {
        // Without an open dataset the list keeps one blank row, and the selection is cleared so
        // that copying and the link button have no stale value.
        FColCount = 0;
        FFilling = true;
        FLstB->setRowCount(1);
        FLstB->clearContents();
        FFilling = false;
        sp1ClientHeight = 2 * (RowHeight + 1) + 2;
        SelectRow(-1);
        return;
    }
    // False just for the first build after SetDataSet, when named service fields are hidden by
    // default. Later builds follow FIsHide, so a refresh keeps the user's choice. With fields 0 to
    // 4 and names matching 0 and 3, FIndPol becomes {1, 2, 4}, and row 1 shows field 2.
    const bool counted = FColCount >= 0;
    for (int f = 0; f < FDataSet->FieldCount(); ++f)
        FIndPol.push_back(f);
    if (!FHidePol.empty() && (FIsHide || !counted)) {
        FIsHide = true;
        for (const std::string& name : SplitNames(FHidePol, FHidSep)) {
            const int f = FDataSet->FindField(name);
            std::erase(FIndPol, f); // an unknown name (-1) is not among them
        }
    }
    FColCount = static_cast<int>(FIndPol.size());
    FLstB->setRowCount(FColCount);
    // The extra row makes room for the header: 3 visible fields give 4 * 17 + 2 = 70.
    sp1ClientHeight = (FColCount + 1) * (RowHeight + 1) + 2;
    Fill();
    UpdatePopup();
}

void TFrDb2Edit::Fill() {
    FFilling = true;
    const bool current = FDataSet && FDataSet->Active() && FDataSet->RecNo() >= 0;
    for (int row = 0; row < static_cast<int>(FIndPol.size()); ++row) {
        const int f = FIndPol[size_t(row)];
        auto* name = new QTableWidgetItem(QString::fromStdString(FDataSet->Field(f).Name));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        FLstB->setItem(row, 0, name);
        QString text;
        if (current) {
            try {
                text = FieldValueText(FDataSet->Value(FDataSet->RecNo(), f)).trimmed();
            } catch (const platform::Exception&) {
                text.clear(); // a value that cannot be read shows an empty cell
            }
        }
        auto* value = new QTableWidgetItem(text);
        // A value is editable when the frame is not read-only, a record is current and FieldIsRO,
        // if set, does not refuse the field. The answer is fixed into the cell's flags here, so a
        // FieldIsRO set later takes effect at the next Refresh.
        const bool editable = !Je_RO && current && !(FieldIsRO && FieldIsRO(f));
        value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                        (editable ? Qt::ItemIsEditable : Qt::NoItemFlags));
        FLstB->setItem(row, 1, value);
    }
    FFilling = false;
    // The cells are new, so the selected field and the copy value are taken again from the current
    // row.
    SelectRow(FLstB->currentRow());
}

void TFrDb2Edit::Refresh() {
    Rebuild();
}

int TFrDb2Edit::GetFIndPol(int row) const {
    return row >= 0 && row < static_cast<int>(FIndPol.size()) ? FIndPol[size_t(row)] : -1;
}

int TFrDb2Edit::MaxFrHeight() const {
    return sp1ClientHeight + Panel1->sizeHint().height() + 4;
}

void TFrDb2Edit::DestroyData() {
    FActField = -1;
    FCopyValue.clear();
    SetDataSet(nullptr, {}, Je_RO);
}

void TFrDb2Edit::EndEditState() {
    static_cast<TEditDelegate*>(FLstB->itemDelegate())->End(false);
}

// setCurrentCell raises currentCellChanged, which calls this method again for the same row; the
// comparison with currentRow ends the recursion. Row -1 clears the selected field, the copy value
// and the link button, but leaves the table's current cell where it is.
void TFrDb2Edit::SelectRow(int row) {
    FActField = FDataSet && FDataSet->Active() ? GetFIndPol(row) : -1;
    FCopyValue = FActField >= 0 && FLstB->item(row, 1) ? FLstB->item(row, 1)->text() : QString();
    FUrlBtn->setVisible(
        FActField >= 0 &&
        QString::fromStdString(FDataSet->Field(FActField).Name).startsWith("URL", Qt::CaseInsensitive));
    if (row != FLstB->currentRow() && row >= 0)
        FLstB->setCurrentCell(row, 1);
}

void TFrDb2Edit::Kopirovat() {
    QApplication::clipboard()->setText(FCopyValue);
}

// With no current row the row is -1, item returns null and nothing is started.
bool TFrDb2Edit::EditRow(int row) {
    QTableWidgetItem* value = FLstB->item(row, 1);
    if (Je_RO || !value || !(value->flags() & Qt::ItemIsEditable))
        return false;
    FLstB->setCurrentCell(row, 1);
    FLstB->editItem(value);
    return true;
}

// Reached for each changed cell, so it first rejects the frame's own filling, the name column and
// a missing record. If SetFieldText throws, the user sees the message and the cell is then
// reloaded from the dataset in place of the typed text.
void TFrDb2Edit::Commit(int row, int column) {
    if (FFilling || column != 1 || !FDataSet || !FDataSet->Active() || FDataSet->RecNo() < 0)
        return;
    const int f = GetFIndPol(row);
    if (f < 0)
        return;
    try {
        platform::SetFieldText(*FDataSet, FDataSet->RecNo(), f, FLstB->item(row, 1)->text().toStdString());
    } catch (const platform::Exception& e) {
        ExecWarning(this, QString::fromStdString(e.what()));
    }
    // The cell shows what the dataset holds now.
    FFilling = true;
    FLstB->item(row, 1)->setText(FieldValueText(FDataSet->Value(FDataSet->RecNo(), f)).trimmed());
    FFilling = false;
    SelectRow(row);
}

// An empty result means either that the link was opened or that there was nothing to open. A
// nonzero code is turned into text as a system error number.
QString TFrDb2Edit::OpenLink() {
    if (FActField < 0 || FCopyValue.isEmpty())
        return {};
    FLstB->setToolTip(FCopyValue);
    const int code = OpenHyperlink(FCopyValue.toStdString(), exPath);
    return code == 0 ? QString() : QString::fromLocal8Bit(std::strerror(code));
}

void TFrDb2Edit::UpdatePopup() {
    FSkryte->setEnabled(!FHidePol.empty());
    // The caption names what the next click will do, not the present state.
    FSkryte->setText(QString::fromUtf8(FIsHide ? "Zobraz služební položky" : "Skryj služební položky"));
}

void TFrDb2Edit::Move(int how) {
    if (!FDataSet || !FDataSet->Active() || FDataSet->RecordCount() == 0)
        return;
    const int last = FDataSet->RecordCount() - 1;
    const int now = FDataSet->RecNo();
    // Steps are clamped to the ends: with 10 records, next from 9 gives min(10, 9) = 9, and
    // previous from 0 stays at 0. An empty dataset has already returned above, as last would be
    // -1.
    const int to[] = {0, std::max(now - 1, 0), std::min(now + 1, last), last};
    FDataSet->SetRecNo(to[how]);
    Refresh();
}

bool TFrDb2Edit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FLstB->viewport() && event->type() == QEvent::ToolTip) {
        // A value wider than its column becomes the hint.
        auto* help = static_cast<QHelpEvent*>(event);
        const QTableWidgetItem* item = FLstB->itemAt(help->pos());
        // The 6 pixels are kept back from the column width: in a column of 100, a text wider than
        // 94 brings up the hint.
        const bool wide = item && item->column() == 1 &&
                          FLstB->fontMetrics().horizontalAdvance(item->text()) > FLstB->columnWidth(1) - 6;
        if (wide)
            QToolTip::showText(help->globalPos(), item->text(), FLstB);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvo
