// The raster information window: the header data of a placed raster on "&Rastr", and on the second tab
// how it is coloured: the colour of a two-colour raster, the palette of a 16- or 256-colour raster
// (changed through "Tabulka barev"), or for a true-colour tiled raster the RGB map, the brightness,
// inversion and transparency. OK reports whether the layer must be drawn again.
#pragma once

#include "foundation/SIGLIB.h" // TDRect
#include "raster/RgbMap.h"

#include <QDialog>

#include <QColor>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tarvo {

class TColButton;
class TJasPanel;

// The palette in rows of 16 cells of 16 pixels, each in a sunken frame; the pointer over a cell reports
// its index.
class TRasPalGrid : public QWidget {
public:
    explicit TRasPalGrid(QWidget* parent);
    void SetColours(std::vector<QColor> colours);
    int CellAt(const QPointF& p) const;

    std::vector<QColor> Colours;
    int Focused = 0;
    std::function<void(int)> OnPoint;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

// The RGB map: for every input value i the three outputs at (i + 1, 256 - output).
class TRgbCurves : public QWidget {
public:
    explicit TRgbCurves(QWidget* parent);
    TRGBMapCol Map;

protected:
    void paintEvent(QPaintEvent*) override;
};

class TFRgbMap : public QDialog {
public:
    // The results of the window's close: the layer is drawn again, or it is not.
    static constexpr int Zmeneno = 1;
    static constexpr int Nezmeneno = 2;

    TFRgbMap(TBaseBitmap& Ras, const TDRect& Lim, QWidget* Parent = nullptr);
    ~TFRgbMap() override;

    // "Změna barev": the palette through the colour-table editor.
    void ZmenaBarev();
    // OK: the choices into the raster; the window closes with Zmeneno or Nezmeneno.
    void Ok();
    // Opens the colour-table editor; tests answer it.
    std::function<bool(int32_t NColor, std::array<RGBQUAD, 256>& Pal, const std::string& RasName)>
        EditPalette;

    TBaseBitmap& FRas;
    TDRect FLim;
    TRasDruh Druh;
    TRgbMapStav Stav;
    std::array<RGBQUAD, 256> fpal{};

    QTabWidget* Tabs = nullptr;
    QWidget* TabRastr = nullptr;
    QWidget* TabBarva = nullptr;
    QLabel* LabSirka = nullptr;
    QLabel* LabVyska = nullptr;
    QLabel* LabBarvy = nullptr;
    QLabel* LabUrovne = nullptr;
    std::array<QLabel*, 4> LabLim{}; // Y.min, X.min, Y.max, X.max
    QLabel* LabKomprese = nullptr;
    QLabel* LabDalsi = nullptr;
    TColButton* BtnBarva = nullptr; // "Barva rastru"
    QCheckBox* CbInvert1 = nullptr;
    TRasPalGrid* PalGrid = nullptr;
    QLabel* LabIndex = nullptr;
    std::array<QLabel*, 3> LabRgb{};
    QPushButton* BtnZmenaBarev = nullptr;
    TJasPanel* Jas = nullptr;
    QCheckBox* CbInvert24 = nullptr;
    QCheckBox* CbTransp = nullptr;
    TColButton* BtnLine = nullptr; // "Barva line"
    QLabel* LabOd = nullptr;
    QSpinBox* EdOd = nullptr;
    QCheckBox* CbZapnuto = nullptr;
    TRgbCurves* Curves = nullptr;
    QPushButton* BtnOK = nullptr;

private:
    void Ukaz();
    void UkazTiled();
    void UkazGeo();
    void UkazPaletu();
    void BarvaRastru();
};

// Shows the window modally over the raster and its layer's extent; true when the layer must be drawn
// again.
bool EditRasInfo(TBaseBitmap& Ras, const TDRect& Lim);

} // namespace tarvo
