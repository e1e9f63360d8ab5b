// The pickers' buttons: the base button, the colour and fill buttons bound to a colour table, the
// level button, and the fill grid of the fill picker.
#pragma once

#include "appearance/pickers/PickGrid.h"

#include <QString>

namespace tarvo {

class TJxButton : public QWidget {
public:
    explicit TJxButton(QWidget* parent = nullptr);
    // OnClick when assigned; the pickers' buttons open their picker otherwise.
    virtual void Click();
    uint8_t State() const { return FPress.State; }

    std::function<void()> OnClick;
    std::function<void()> OnChange;
    std::function<void()> OnMouseEnter;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void changeEvent(QEvent* e) override;
    void Changed() {
        if (OnChange)
            OnChange();
    }
    // The raised or, while pressed, the sunken frame, and the focus mark.
    void PaintFrame(QPainter& p, const QColor& mark);

    TPressTracker FPress;
};

// A button bound to a colour table, never owned (the application's map colours unless set).
class TColFilBtn : public TJxButton {
public:
    using TJxButton::TJxButton;
    const TColorTable256* ColPtr() const { return FVal.ColPtr(); }
    void SetColPtr(const TColorTable256* table);
    uint8_t ColorIndex() const { return FVal.ColorIndex(); }
    void SetColorIndex(uint8_t index);
    TColor Color() const { return FVal.Color(); }
    // The nearest entry of the table; no OnChange.
    void SetColor(TColor c) { FVal.SetColor(c); }

protected:
    // The fill grid's and the fill button's background.
    static QColor Background();
    void PaintDisabledCross(QPainter& p);

    TColFilValue FVal;
};

class TColButton : public TColFilBtn {
public:
    explicit TColButton(QWidget* parent = nullptr);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    void Click() override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString FCaption;
};

class TFillButton : public TColFilBtn {
public:
    using TColFilBtn::TColFilBtn;
    uint8_t FillIndex() const { return FFillInd; }
    // 0..7 only; no OnChange.
    void SetFillIndex(int32_t fill);
    void Click() override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    uint8_t FFillInd = 0;
};

class TLvl127 : public TJxButton {
public:
    explicit TLvl127(QWidget* parent = nullptr);
    uint8_t Lvl() const { return FLvl; }
    void SetLvl(uint8_t lvl);
    QString Caption() const { return FCaption; }
    void Click() override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    uint8_t FLvl = 0;
    QString FCaption = QStringLiteral("0");
};

// The fill picker's grid: the eight fill patterns, cell 8 left for the colour button.
class TFilGrid9 : public TPickGrid {
public:
    explicit TFilGrid9(QWidget* parent = nullptr);
    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor c);
    int32_t SquareFromPos(int32_t x, int32_t y) const { return FGeom.HitTest(x, y); }

protected:
    void PaintCell(QPainter& p, int32_t cell, bool selected) override;
    void PaintFrame(QPainter& p) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    TColor FBrushColor = platform::clWhite;
};

} // namespace tarvo
