// The print previews "Náhled tisku": one printer sheet at a zoom, with the cursor's position in millimetres.
// TFPrnNahled_ is what both previews share (the panel with its zoom buttons, the scroll box with the paint
// box of the printable area, the zoom keys, the opening zoom); TFPrnNahled0 previews a sheet of the current
// printer that a caller draws through its procedure. Both are modal and freed by their caller.
#pragma once

#include "printing/PrnPrev.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;

namespace tarvo {

// Draws the page on the paint box (sender) at the zoom, the printable area's offset on the sheet given.
using TDrawPreViewProc =
    std::function<void(QWidget* sender, QPainter& painter, double scale, int32_t l0, int32_t t0)>;

class TFPrnNahled_ : public QDialog {
public:
    explicit TFPrnNahled_(QWidget* parent);

    // The zoom; a new one is applied only when above 0 (the window re-sized and repainted).
    virtual double Zoom() const = 0;
    void Zmen(double z);
    // The six sizes at the zoom; the window and its paint boxes fitted to them.
    virtual TNahledRozmery SpocitejRozmery() const = 0;
    virtual void UpravOkno() = 0;
    // What the cursor over the printable area shows.
    virtual std::string Poloha(const QPoint& at) const = 0;

    QWidget* Panel1;
    QLabel* LabXY;
    QPushButton *Button3, *Button4, *Button1, *Button2; // "+", "-", "x", "/"
    QScrollArea* ScrollBox1;
    QWidget* pbPreView;
    TNahledRozmery R;

protected:
    virtual void SetZoom(double z) = 0;
    // The area the window opens in: the work area or the whole screen.
    virtual QRect Prostor() const = 0;
    // Paints the printable area after the caption and the white fill.
    virtual void Maluj(QPainter& p) = 0;
    // The scroll box placed at the top left, sized to the client area, both positions 0.
    void NastavScrollBox();
    // The window's client size, or where it is capped by the area the window's outer size the area's.
    void Rozmer(int w, int h, bool capW, bool capH, const QRect& area);
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class TNahledPlocha;
    void MalujPlochu(QPainter& p);
    bool FOtevreno = false;
};

class TFPrnNahled0 : public TFPrnNahled_ {
public:
    explicit TFPrnNahled0(QWidget* parent = nullptr);

    double Zoom() const override { return Scale; }
    TNahledRozmery SpocitejRozmery() const override;
    void UpravOkno() override;
    std::string Poloha(const QPoint& at) const override;

    double Scale = 1;
    double MinPgLeft = 0, MinPgTop = 0; // mm added to the cursor's position
    TDrawPreViewProc DrawPreView;       // may be unset
    int32_t Hmax = 0;                   // not 0: the sheet shown Hmax + 10 pixels high

protected:
    void SetZoom(double z) override { Scale = z; }
    QRect Prostor() const override;
    void Maluj(QPainter& p) override;
};

} // namespace tarvo
