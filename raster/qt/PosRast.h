// "Posun rastru": a local shift, rotation and scale of a raster shown in the map on top of its
// georeference. The user picks an origin on the raster and the place where it should lie, and may add a
// rotation about that place and a scale; every change is applied to the raster at once and the map
// redrawn. OK keeps the result and writes it to the protocol; any other close puts the raster back.
#pragma once

#include "foundation/SIGLIB_Transf.h"
#include "raster/RastrObjA_Base.h" // TPosRotMerDataM
#include "raster/qt/RasToolWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TEBits;
class TGDSpomEl;

class TFPosRast : public TRasToolWindow {
public:
    explicit TFPosRast(QWidget* Parent = nullptr);
    ~TFPosRast() override;

    // The point-input state: 0 origin, 1 new place, 2 rotation and scale, 99 shifted before.
    uint16_t Stat() const;
    const TPosRotMerDataM& Params() const { return KlP; }

    // The current shift as a transformation key's data block: a 64-byte head and the 102-byte
    // parameter record.
    std::vector<uint8_t> GetSaveData() const;

    QGroupBox* GBxXY0 = nullptr;
    QLineEdit* edY0 = nullptr;
    QLineEdit* edX0 = nullptr;
    QCheckBox* ChBx0 = nullptr;
    QGroupBox* GBxXYN = nullptr;
    QLineEdit* edYN = nullptr;
    QLineEdit* edXN = nullptr;
    QCheckBox* ChBxN = nullptr;
    QGroupBox* GBxParam = nullptr;
    QLineEdit* edDY = nullptr;
    QLineEdit* edDX = nullptr;
    QDoubleSpinBox* edRota = nullptr;
    QDoubleSpinBox* edScale = nullptr;
    QPushButton* BtnZrus = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Object, QEvent* Event) override;

    void ViewEvent(const TEventRec& e) override;
    void OwnMessage(platform::TMessage& m) override;

private:
    void SetStat(uint16_t Value);
    // Origin XYold, new place XYnew, rotation and scale into the local transform FKl.
    void Compute();
    // Marks, the transform to the raster, the reset command enabled, the map redrawn.
    void Apply();
    void Reset();
    void ShowValues();
    void ShowPositions(bool Old, bool New);
    void Highlight(QGroupBox* Group);
    void Caption();
    void ZrusPosun();
    void Ok();
    void BackToNewPlace();
    void DeleteMarks();

    std::unique_ptr<TEBits> OldECmd;
    T2DTransf FKl, FKl0;
    TPosRotMerDataM KlP{}, FKlP0{};
    bool Uloz = false;
    bool StartRot = false;
    bool BylPosun = false;
    bool FShown = false;
    bool FSetting = false;
    TGDSpomEl* k1 = nullptr;
    TGDSpomEl* k2 = nullptr;
    std::string kec1, kec2;
};

// The one placement window, none while it is not open.
TFPosRast*& ThePosRast();
// Opens the window for the raster: nothing without a raster or while the window is open.
void ShowPosRast(IRasterOwner* Ras);

} // namespace tarvo
