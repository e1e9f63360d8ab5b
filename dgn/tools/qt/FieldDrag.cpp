/*
 * Moves a column name from a table's column list into an entry by drag and drop. ShowFieldRecord
 * fills the list, mimeData puts the name of the current row into the drag as plain text, and
 * TColumnDrop, installed as an event filter on an entry, writes that text in. The plain text is
 * the sole link between the two ends, so an entry also takes text dragged from elsewhere.
 */
#include "dgn/tools/qt/FieldDrag.h"

#include "appearance/pickers/Jxbutt.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/qt/DataSetModel.h" // FieldValueText
#include "platform/DataSet.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>

namespace tarvo {

TColumnList::TColumnList(QWidget* parent) : QTableWidget(0, 2, parent) {
    setHorizontalHeaderLabels({QString::fromUtf8("Položka"), QString::fromUtf8("Hodnota")});
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

void ShowFieldRecord(QTableWidget* List, const platform::TDataSet& Data, int32_t Record) {
    List->setRowCount(Data.FieldCount());
    for (int32_t f = 0; f < Data.FieldCount(); ++f) {
        List->setItem(f, 0, new QTableWidgetItem(QString::fromStdString(Data.Field(f).Name)));
        List->setItem(f, 1,
                      new QTableWidgetItem(Record >= 0 && Record < Data.RecordCount()
                                               ? FieldValueText(Data.Value(Record, f))
                                               : QString()));
    }
}

QMimeData* TColumnList::mimeData(const QList<QTableWidgetItem*>&) const {
    auto* m = new QMimeData;
    // Without a current row the drag data stays without text, and the hasText test in eventFilter
    // then refuses the drop.
    if (const QTableWidgetItem* i = item(currentRow(), 0))
        m->setText(i->text());
    return m;
}

bool TColumnDrop::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return false;
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* e = static_cast<QDropEvent*>(event);
        if (e->mimeData()->hasText())
            e->acceptProposedAction();
        // Returning true even for a refused drag keeps QLineEdit's own handling away, which would
        // insert the text at the cursor instead of replacing the whole entry.
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* e = static_cast<QDropEvent*>(event);
        edit->setText(e->mimeData()->text());
        // setText emits textChanged but not textEdited, so handlers that wait for typing have to
        // be woken here.
        emit edit->textEdited(edit->text());
        e->acceptProposedAction();
        return true;
    }
    return false;
}

double EditNumber(const QLineEdit* e, double otherwise) {
    bool ok = false;
    // "12,5" is read as 12.5. An empty entry, or "1,234.5" which turns into "1.234.5", does not
    // parse and gives otherwise.
    const double v = e->text().replace(',', '.').toDouble(&ok);
    return ok ? v : otherwise;
}

TColButton* ColourIndex(QWidget* parent, int index, const char* hint) {
    auto* b = new TColButton(parent);
    b->setFixedSize(22, 22);
    b->SetColPtr(&PaletteCtx().MapColors);
    b->SetColorIndex(uint8_t(index));
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

} // namespace tarvo
