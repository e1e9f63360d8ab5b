/*
 * Keeps a row of edits aligned with a grid's header and hides the grid rows that fail the filters.
 * Changes of the header, the scroll bar or the bar's own size all lead to Place, which works out
 * every field's position anew. Typing only reports column and text through the callback; the
 * caller gathers the filters and calls Filtruj.
 */
#include "foundation/qt/ResultFilterBar.h"

#include "platform/DataSetText.h" // ProchaziFiltrem

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

namespace tarvo {

TResultFilterBar::TResultFilterBar(QWidget* parent, QTableView& grid, TEdited edited)
    : QWidget(parent), FGrid(grid), FEdited(std::move(edited)), FFields(new QWidget(this)) {
    setObjectName("FilterBar");
    // A throwaway edit supplies the natural height of one field.
    setFixedHeight(QLineEdit().sizeHint().height());
    setVisible(false);
    QHeaderView* header = grid.horizontalHeader();
    const auto place = [this] { Place(); };
    connect(header, &QHeaderView::sectionResized, this, place);
    connect(header, &QHeaderView::sectionMoved, this, place);
    connect(header, &QHeaderView::geometriesChanged, this, place);
    connect(grid.horizontalScrollBar(), &QScrollBar::valueChanged, this, place);
    // The vertical header or the frame moves the columns too.
    header->installEventFilter(this);
}

bool TResultFilterBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
        Place();
    // The event is only observed, so the header still gets it.
    return QWidget::eventFilter(watched, event);
}

void TResultFilterBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Place();
}

void TResultFilterBar::Empty() {
    // The fields are deleted at once. The edited callback runs inside a field's own signal, so it
    // must not call Empty or Fill.
    qDeleteAll(FFields->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly));
}

void TResultFilterBar::Fill(int columns) {
    Empty();
    for (int c = 0; c < columns; ++c) {
        auto* e = new QLineEdit(FFields);
        // Place reads the column back from this name: "Filtr12" from its sixth character on gives
        // 12.
        e->setObjectName(QString("Filtr%1").arg(c));
        // textEdited fires for the user's typing only, so ClearTexts does not call back.
        connect(e, &QLineEdit::textEdited, this, [this, c](const QString& t) { FEdited(c, t); });
    }
    Place();
}

void TResultFilterBar::ClearTexts() {
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
}

int TResultFilterBar::Filtruj(const platform::TDataSet& d, const std::vector<std::string>& filters,
                              const std::function<int32_t(int row)>& record) const {
    const int rows = FGrid.model() ? FGrid.model()->rowCount() : 0;
    int shown = 0;
    for (int r = 0; r < rows; ++r) {
        const int32_t rec = record ? record(r) : r;
        // The range test comes first, so a row with record -1 or one past the data is hidden
        // without being read.
        const bool pass = rec >= 0 && rec < d.RecordCount() && platform::ProchaziFiltrem(d, rec, filters);
        FGrid.setRowHidden(r, !pass);
        // The bool adds 1 for each row that passes.
        shown += pass;
    }
    return shown;
}

void TResultFilterBar::Place() {
    const QHeaderView& header = *FGrid.horizontalHeader();
    const QWidget& sections = *header.viewport();
    // Going through global coordinates takes in the frame and the row numbers: with sections
    // starting 40 pixels right of the bar's left edge, x is 40.
    FFields->setGeometry(mapFromGlobal(sections.mapToGlobal(QPoint(0, 0))).x(), 0, sections.width(), height());
    for (QLineEdit* e : FFields->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        const int c = e->objectName().mid(5).toInt();
        // A field whose column the header does not have, or shows with no width, is hidden.
        const bool shown = c < header.count() && !header.isSectionHidden(c) && header.sectionSize(c) > 0;
        e->setVisible(shown);
        if (shown)
            e->setGeometry(header.sectionViewportPosition(c), 0, header.sectionSize(c), height());
    }
}

} // namespace tarvo
