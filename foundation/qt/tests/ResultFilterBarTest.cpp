// The filter bar's fields stand over their grid columns and follow them when a column is resized or hidden
// and when the grid scrolls sideways; no field shows over the row numbers or the scroll bar. The filter
// hides the rows whose record does not pass or that have none.
#include "foundation/qt/ResultFilterBar.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "platform/DataSet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::test {
namespace {

TEST(ResultFilterBar, TheFieldsFollowTheirColumns) {
    QWidget w;
    auto* grid = new QTableWidget(3, 6, &w);
    std::vector<std::pair<int, QString>> edited;
    auto* bar = new TResultFilterBar(&w, *grid, [&](int c, const QString& t) { edited.emplace_back(c, t); });
    auto* l = new QVBoxLayout(&w);
    l->addWidget(bar);
    l->addWidget(grid);
    w.resize(300, 200);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel); // columns cut at both edges
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnWidth(c, 80);
    bar->Fill(grid->columnCount());
    bar->setVisible(true);
    w.show();
    QApplication::processEvents();
    QHeaderView& h = *grid->horizontalHeader();
    // The field of a column in the grid's own coordinates: it covers the column's section.
    const auto over = [&](int c) {
        auto* e = bar->findChild<QLineEdit*>(QString("Filtr%1").arg(c));
        EXPECT_TRUE(e);
        const int x = grid->mapFromGlobal(e->mapToGlobal(QPoint(0, 0))).x();
        const int section =
            grid->mapFromGlobal(h.viewport()->mapToGlobal(QPoint(0, 0))).x() + h.sectionViewportPosition(c);
        EXPECT_EQ(x, section) << c;
        EXPECT_EQ(e->width(), h.sectionSize(c)) << c;
        const QRect seen = e->visibleRegion().boundingRect().translated(e->mapToGlobal(QPoint(0, 0)));
        const QRect columns(h.viewport()->mapToGlobal(QPoint(0, 0)), h.viewport()->size());
        EXPECT_TRUE(seen.isEmpty() || (seen.left() >= columns.left() && seen.right() <= columns.right()))
            << c << ": " << seen.left() << ".." << seen.right() << " beyond " << columns.left() << ".."
            << columns.right();
        return e;
    };
    for (int c = 0; c < grid->columnCount(); ++c)
        over(c);
    grid->setColumnWidth(1, 150);
    over(1);
    over(2);
    grid->horizontalScrollBar()->setValue(40);
    QApplication::processEvents();
    ASSERT_EQ(grid->horizontalScrollBar()->value(), 40) << "the grid is wider than its window";
    ASSERT_LT(h.sectionViewportPosition(0), 0) << "the first column cut on the left";
    for (int c = 0; c < grid->columnCount(); ++c)
        over(c);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    for (int c = 0; c < grid->columnCount(); ++c)
        over(c);
    grid->setColumnHidden(3, true);
    EXPECT_FALSE(bar->findChild<QLineEdit*>("Filtr3")->isVisible());
    over(4);
    QLineEdit* e = over(2);
    e->setText("12");
    emit e->textEdited("12");
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], std::make_pair(2, QString("12")));
}

// Rows mapped to their records, as a sorted grid's are: a row without a record or past the records is
// hidden and not counted, as is a row whose record the filters refuse.
TEST(ResultFilterBar, TheFilterShowsTheRowsOfRecordsThatPass) {
    platform::TDataSet d;
    d.FieldDefs = {{"PARCIS", platform::TFieldType::ftInteger, 0}};
    d.CreateDataSet();
    for (const int32_t c : {12, 125, 7})
        d.SetValue(d.Append(), 0, c);
    QTableWidget grid(6, 1);
    TResultFilterBar bar(nullptr, grid, [](int, const QString&) {});
    const std::vector<int32_t> records = {2, -1, 1, 3, 0, 7};
    const auto record = [&](int row) { return records[size_t(row)]; };
    const auto hidden = [&] {
        std::vector<bool> h;
        for (int r = 0; r < grid.rowCount(); ++r)
            h.push_back(grid.isRowHidden(r));
        return h;
    };
    EXPECT_EQ(bar.Filtruj(d, {}, record), 3);
    EXPECT_EQ(hidden(), (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_EQ(bar.Filtruj(d, {"12"}, record), 2);
    EXPECT_EQ(hidden(), (std::vector<bool>{true, true, false, true, false, true}));
    EXPECT_EQ(bar.Filtruj(d, {}), 3) << "rows as records: the three past them hidden";
    EXPECT_EQ(hidden(), (std::vector<bool>{false, false, false, true, true, true}));
}

} // namespace
} // namespace tarvo::test
