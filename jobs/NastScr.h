// The screen point-size calibration: a full-screen test picture of circles of 5, 10 and 15 cm that
// the user measures with a ruler while changing the percentage of the pixel size until they are true.
#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QPushButton;

namespace tarvo {

class TFSetMonitor : public QDialog {
public:
    explicit TFSetMonitor(QWidget* owner = nullptr);

    QDoubleSpinBox* edRozmer; // percent of the screen correction factor
    QPushButton* BtnOK;
    QPushButton* btnStorno;
    QPushButton* btnOriginal;

    // The radius of 5 cm in pixels at the factor in force.
    static int32_t Polomer5cm();
    // "Velikost bodu obrazovky je ... mm (PPI ...)." at the factor in force.
    static QString TextVelikosti();

    // Esc and "Storno" bring back the factor of the opening.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void PouzijRozmer();
    void obnovitPuvodni();
    void RozmistiOvladace();

    int32_t x0 = 0, y0 = 0; // centre of the client area
    double ScrPrev;         // the factor when the window opened
};

} // namespace tarvo
