// The filter bar's fields stand over their grid columns and follow them when a column is resized or hidden
// and when the grid scrolls sideways; no field shows over the row numbers or the scroll bar.
#include "foundation/qt/ResultFilterBar.h"

#include "foundation/qt/tests/QtTestApp.h"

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

} // namespace
} // namespace tarvo::test
