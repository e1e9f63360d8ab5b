// The print wizard's preview "Náhled tisku": the whole sheet of the composition's output page at the print
// object's zoom, the printable area painted by the print object as it prints, the cursor's position in
// millimetres from the margins in force. Created with the main window as owner, modal, freed by its caller.
#pragma once

#include "printing/qt/PrnPrev0.h"

#include <QImage>

#include <functional>
#include <string>

namespace tarvo {

class TPrnWizObj;

class TFPrnNahled : public TFPrnNahled_ {
public:
    explicit TFPrnNahled(QWidget* parent = nullptr);

    double Zoom() const override;
    TNahledRozmery SpocitejRozmery() const override;
    void UpravOkno() override;
    std::string Poloha(const QPoint& at) const override;

    TPrnWizObj* Own = nullptr; // not owned
    QWidget* PBf;              // the whole sheet, under the printable area
    // A failed painting's message, shown once the paint is over (tests answer it).
    std::function<void(const std::string&)> Message;

protected:
    void SetZoom(double z) override;
    QRect Prostor() const override;
    void Maluj(QPainter& p) override;
    // The wheel over the sheet or its bar scrolls the other way round than usual, a line a notch, while the
    // sheet is higher than the box; sideways turns are left to the box.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Ohlas(const std::string& text);

    QImage FObraz;       // the last painting: kept while the box is dragged
    bool FChyba = false; // the painting failed: not tried again until the zoom changes
    std::string FOhlaseno; // the last painting's map picture failure, reported once
    int FWheel = 0;      // the wheel's turn not yet scrolled, in eighths of a degree
};

} // namespace tarvo
