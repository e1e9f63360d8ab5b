#include "foundation/qt/JxGrids.h"

#include "QtTestApp.h"

#include <QImage>
#include <QPainter>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace tarvo {
namespace {

// A grid on its own window with 10 rows of the default cells; cells (1..4, 1..9) scroll.
struct TGridWindow {
    QWidget window;
    TDrawJxGrid* grid = new TDrawJxGrid(&window);
    TGridWindow() {
        window.resize(400, 300);
        grid->setGeometry(0, 0, 400, 300);
        grid->SetRowCount(10);
        grid->SetBorderStyle(TDrawJxGrid::bsNone);
        window.show();
        window.activateWindow();
        grid->setFocus();
        QApplication::processEvents();
    }
    QImage Grab() { return grid->viewport()->grab().toImage(); }
    QPoint Mid(int32_t col, int32_t row) const {
        const platform::TRect r = grid->CellRect(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
};

QRgb Rgb(const QImage& img, QPoint p) {
    return img.pixel(p) & 0xFFFFFF;
}

TEST(JxGrids, LinesByOptionAndGridColour) {
    TGridWindow w;
    // Column 1 spans 65..128 and row 1 25..48; the lines lie at x = 129 and y = 49.
    QImage img = w.Grab();
    EXPECT_EQ(Rgb(img, {129, 30}), 0xC0C0C0u) << "a line between scrolling cells";
    EXPECT_EQ(Rgb(img, {100, 49}), 0xC0C0C0u);
    EXPECT_EQ(Rgb(img, {129, 10}), 0x000000u) << "a line between fixed cells";

    w.grid->SetColor(QColor(0xC0, 0xC0, 0xC0));
    img = w.Grab();
    EXPECT_EQ(Rgb(img, {129, 30}), 0x808080u) << "grey over a silver grid";

    w.grid->SetColor(Qt::white);
    w.grid->SetOptions({});
    img = w.Grab();
    EXPECT_EQ(Rgb(img, {129, 30}), 0xFFFFFFu) << "no lines: the cells touch";
    EXPECT_EQ(w.grid->CellRect(2, 1).Left, 128);
}

TEST(JxGrids, CellColoursInTheirOrder) {
    TGridWindow w;
    TDrawJxGrid& g = *w.grid;
    g.SetFixedColor(QColor(0x10, 0x20, 0x30));
    g.SetReadOnlyColor(QColor(0x00, 0x80, 0x00));
    g.SetReadOnlyTextColor(QColor(0x00, 0x00, 0x90));
    g.SetSelectedColor(QColor(0x90, 0x00, 0x00));
    g.SetSelectedTextColor(QColor(0x00, 0x90, 0x90));
    g.SetReadOnly(2, true);
    g.SetSelectRow(3, true);
    g.SetSelectRow(5, true);
    g.SetSelection({1, 5, 4, 6});
    // Each cell shows the text colour it was given as a small square in its corner.
    g.OnDrawCell = [](TDrawJxGrid& grid, int32_t, int32_t, const QRect& r, TGridDrawState) {
        grid.Canvas()->fillRect(QRect(r.topLeft() + QPoint(2, 2), QSize(4, 4)), grid.Canvas()->pen().color());
    };
    const QImage img = w.Grab();
    const auto fill = [&](int c, int r) { return Rgb(img, w.Mid(c, r)); };
    const auto text = [&](int c, int r) {
        const platform::TRect cr = g.CellRect(c, r);
        return Rgb(img, {cr.Left + 3, cr.Top + 3});
    };
    EXPECT_EQ(fill(0, 3), 0x102030u) << "a fixed cell of a selected row";
    EXPECT_EQ(fill(2, 0), 0x102030u) << "a fixed cell of a read-only column";
    EXPECT_EQ(fill(2, 3), 0x008000u) << "read-only over a selected row";
    EXPECT_EQ(text(2, 3), 0x000090u);
    EXPECT_EQ(fill(3, 3), 0x900000u) << "a selected row outside the cell selection";
    EXPECT_EQ(text(3, 3), 0x009090u);
    EXPECT_EQ(fill(3, 5), 0x900000u) << "a selected row inside the cell selection";
    const QRgb highlight = g.palette().color(QPalette::Highlight).rgb() & 0xFFFFFF;
    EXPECT_EQ(fill(3, 6), highlight) << "the cell selection of an unselected row";
    EXPECT_EQ(fill(3, 8), g.Color().rgb() & 0xFFFFFF);
}

TEST(JxGrids, WithoutDefaultDrawingTheOwnerPaintsEveryCellPixel) {
    TGridWindow w;
    TDrawJxGrid& g = *w.grid;
    g.SetDefaultDrawing(false);
    g.SetSelectRow(2, true);
    int drawn = 0;
    g.OnDrawCell = [&](TDrawJxGrid&, int32_t, int32_t, const QRect&, TGridDrawState) { ++drawn; };
    QImage img(g.viewport()->size(), QImage::Format_RGB32);
    img.fill(QColor(0xFF, 0x00, 0xFF));
    g.viewport()->render(&img, {}, {}, QWidget::RenderFlags());
    EXPECT_GT(drawn, 0);
    for (const QPoint p : {w.Mid(0, 0), w.Mid(1, 1), w.Mid(0, 2), w.Mid(2, 2)})
        EXPECT_EQ(Rgb(img, p), 0xFF00FFu) << p.x() << "," << p.y();
}

TEST(JxGrids, TheEditorAndItsTextEvents) {
    TGridWindow w;
    TDrawJxGrid& g = *w.grid;
    ASSERT_EQ(w.window.focusWidget(), &g);
    g.SetOptions(g.Options() + TGridOptions{goEditing});
    g.SetReadOnly(3, true);
    int changes = 0;
    std::vector<std::string> stored;
    int32_t limit = 0;
    g.OnGetEditText = [](TDrawJxGrid&, int32_t c, int32_t r, std::string& v) {
        v = "c" + std::to_string(c) + "r" + std::to_string(r);
    };
    g.OnGetEditMask = [](TDrawJxGrid&, int32_t, int32_t, std::string& v) { v = "xxxxxxxx;_"; };
    g.OnGetEditLimit = [&](TDrawJxGrid&) { return limit; };
    g.OnChange = [&](TCustomJxGrid&) { ++changes; };
    g.OnSetEditText = [&](TDrawJxGrid&, int32_t, int32_t, const std::string& v) { stored.push_back(v); };

    g.SetCol(2);
    g.SetRow(2);
    QTest::keyClick(&g, Qt::Key_F2);
    TInplaceExEdit* e = g.InplaceEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(e->PosEqual(g.CellRect(2, 2)));
    EXPECT_EQ(e->text().toStdString(), "c2r2");
    EXPECT_EQ(e->inputMask().toStdString(), "xxxxxxxx;_");
    EXPECT_EQ(changes, 0);

    // Enter toggles between the whole text selected and the caret at the end.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_FALSE(e->hasSelectedText());
    EXPECT_EQ(e->cursorPosition(), 4);
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(e->selectedText(), "c2r2____");
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClicks(e, "ab");
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1], "c2r2ab");
    g.SetEditorMode(false);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(changes, 3) << "once more on hiding";
    EXPECT_EQ(stored.size(), 3u);

    // A limit of -1 makes the text unchangeable.
    limit = -1;
    g.SetRow(3);
    g.SetCol(2);
    g.SetEditorMode(true);
    ASSERT_TRUE(e->isVisible());
    EXPECT_FALSE(g.CanEditModify());
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClick(e, Qt::Key_Delete);
    QApplication::clipboard()->setText("xy");
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text().toStdString(), "c2r3");

    // A read-only column never shows the editor.
    g.SetEditorMode(false);
    g.SetCol(3);
    QTest::keyClick(&g, Qt::Key_F2);
    EXPECT_FALSE(e->isVisible());
}

TEST(JxGrids, TheEditorPassesNavigationKeysToTheGrid) {
    TGridWindow w;
    TDrawJxGrid& g = *w.grid;
    g.OnGetEditText = [](TDrawJxGrid&, int32_t, int32_t, std::string& v) { v = "abc"; };
    g.SetOptions(g.Options() + TGridOptions{goEditing, goAlwaysShowEditor});
    g.SetCol(2);
    g.SetRow(2);
    TInplaceExEdit* e = g.InplaceEditor();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->isVisible());
    QTest::keyClick(e, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_TRUE(e->PosEqual(g.CellRect(2, 3))) << "the editor follows the current cell";
    e->setCursorPosition(1);
    QTest::keyClick(e, Qt::Key_Left);
    EXPECT_EQ(g.Col(), 2) << "inside the text the caret moves";
    EXPECT_EQ(e->cursorPosition(), 0);
    QTest::keyClick(e, Qt::Key_Left);
    EXPECT_EQ(g.Col(), 1) << "at the left end the grid moves";
}

TEST(JxGrids, ScrollBarsFollowTheView) {
    TGridWindow w;
    TDrawJxGrid& g = *w.grid;
    g.SetRowCount(100);
    QScrollBar* bar = g.verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 127);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(g.TopRow(), g.RowCount() - g.VisibleRowCount());
    EXPECT_EQ(bar->value(), 127);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(g.TopRow(), g.RowCount() - g.VisibleRowCount() - 1);
}

} // namespace
} // namespace tarvo
