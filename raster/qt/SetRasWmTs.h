// "Wmts": the brightness correction of a WMTS layer's tiles, a slider from -255 to 255 with its number
// field; OK stores it into the tile raster, any other close leaves it as it was.
#pragma once

#include "foundation/SIGLIB.h" // TDRect

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSlider;

namespace tarvo {

class TBaseBitmap;
class TJasPanel;

class TFWmtsMap : public QDialog {
public:
    TFWmtsMap(TBaseBitmap* ras, const TDRect& lim, QWidget* Parent = nullptr);
    ~TFWmtsMap() override;

    TDRect FLim;
    TBaseBitmap* FRas = nullptr;

    QSlider* TrackBar1 = nullptr;
    QLineEdit* EdJas = nullptr;
    QPushButton* BtnOK = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TJasPanel* Jas = nullptr;
};

// Shows the window modally over the tile raster; true when it was closed with OK.
bool EditWmTsMap(TBaseBitmap* ras, const TDRect& lim);

} // namespace tarvo
