// What the three picker grids and their picker windows share: selection, mouse, keys and focus over
// the grid rules, and the modal window that accepts on Enter or a left release.
#pragma once

#include "appearance/pickers/PickerRules.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QPainter;

namespace tarvo {

class TPickGrid : public QWidget {
public:
    int32_t Selection() const { return FSelection; }
    // Taken inside the grid's range and when different; then OnChange fires.
    void SetSelection(int32_t cell);
    const TGridGeom& Geom() const { return FGeom; }
    // Squares the grid for the size asked for.
    void SetSize(int32_t w, int32_t h);

    std::function<void()> OnChange;
    // Sees every key first; true when it handled the key.
    std::function<bool(int key, Qt::KeyboardModifiers mods)> OnKeyDown;
    std::function<void(Qt::MouseButton)> OnMouseUp;
    std::function<void()> OnDblClick;

protected:
    TPickGrid(const TGridGeom& geom, QWidget* parent);
    // The cell in its plain or its selected look.
    virtual void PaintCell(QPainter& p, int32_t cell, bool selected) = 0;
    // The background and the frames around the cells.
    virtual void PaintFrame(QPainter& p) = 0;
    int32_t CellCount() const { return FGeom.Count; }

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    TGridGeom FGeom;
    int32_t FSelection = -1;
    bool FButtonDown = false;
};

// A modal picker over a grid: Enter or a left release over the grid accepts, Esc or another
// button's release closes.
class TPickForm : public QDialog {
public:
    bool ano = false;

protected:
    TPickForm(QWidget* owner, const char* name);
    // Selects Value (unless the grid refuses it), runs the window modal and gives the selection when
    // accepted, else Value.
    int32_t Run(TPickGrid& grid, int32_t value);
    void BindGrid(TPickGrid& grid);
};

QColor ToQt(TColor c);
// A frame of Width pixels inside R, top and left in TopLeft, bottom and right in BottomRight; R shrinks
// by it.
void Frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width);
// Hatches or fills R with a fill index's pattern in Color over what is there.
void PaintPattern(QPainter& p, const QRect& r, uint8_t fill, const QColor& color);
// The colour pickers' window background: black, or white when the windows are not black.
TColor WindowBackground();

// Puts a picker window beside the button, flipped at the screen's right and bottom edge.
void PlaceBeside(QWidget& picker, const QWidget& button);

} // namespace tarvo
