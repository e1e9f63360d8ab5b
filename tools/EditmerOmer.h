// "Oměrné" of command 258: one measurement of an existing check measurement, single or chained, is
// picked and its measured value, brackets, opacity, feature and protocol switch corrected.
#pragma once

#include "store/DWorkObj_Dim.h" // TDimElemHdr, TDimZn
#include "tools/DimInput.h"
#include "tools/VlozXXX_.h"

#include <cstdint>

// The header keeps nothing but pointers to these controls, so forward declarations are enough; a
// source that calls their members needs the Qt headers itself.
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TNumEdit;

// Two bases meet here: TFVlozXXX_ is the one whose virtual methods bring the drawing, the feature
// and the events, and TOldSnapWindow lets a caller read and write the kept snap mode without
// knowing this window's type.
class TFEditmerOmer : public TFVlozXXX_, public TOldSnapWindow {
public:
    TFEditmerOmer();
    ~TFEditmerOmer() override;

    void SetGDS(TGdsPoly* Value) override;
    void SetActIDF(uint16_t Value) override;
    void CmdEvent(TEventRec& e) override;
    int32_t OldSnap() const override { return FOldSnap; }
    void SetOldSnap(int32_t mode) override { FOldSnap = mode; }

    TDimElemHdr OmHdr, OmHdr0;
    int32_t Index = -1; // the measurement under edit
    double FOmer0 = 0;
    uint8_t FKtyp = 0;
    bool FZavorky = false, FJenXY = false, FTransp = false;
    TDimZn FZn;
    double tola = 0.0055;
    uint8_t EltDim = 'p';
    TRubberLine Aux; // SymbXY

    QLineEdit* edBod1 = nullptr;
    QLineEdit* edBod2 = nullptr;
    QLineEdit* edDelXY = nullptr;
    QLineEdit* edRozdil = nullptr;
    QLineEdit* edMezni = nullptr;
    TNumEdit* edOmer = nullptr;
    QLineEdit* edOmer0 = nullptr;
    QCheckBox* CbxTransp = nullptr;
    QCheckBox* CbxZavorka = nullptr;
    QCheckBox* CbxJenXY = nullptr;
    QComboBox* CombTyp = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnStorno = nullptr;

    void OkClick();
    void StornoClick();

protected:
    void HandleMessage(platform::TMessage& m) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Run(TEventRec& e);
    void Pick();
    void Refresh();
    void Reset();
    void Store();
    void Abandon();
    void ValueChanged();
    // The method is const for the window but returns a plain pointer, so the caller can change the
    // element it gets.
    TElemObj* Ed() const;
    void Change(uint16_t code1, uint16_t code2, int32_t value);
    // OldSnap reports 2 until SetOldSnap stores another mode.
    int32_t FOldSnap = 2;
};

} // namespace tarvo
