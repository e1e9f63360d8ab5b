// The check-measurement tool "Kontrolní oměrné": the window of command 89 measures the distance between
// two picked or typed points, places its text and stores the value measured in the field, with the
// deviation from the coordinates and its limit shown while it is typed.
#pragma once

#include "foundation/DCisBod.h"          // TCisloBoduKM
#include "foundation/DLibType_Records.h" // TGdsTxParam
#include "store/DWorkObj_Dim.h"          // TDimElemHdr
#include "tools/DimInput.h"
#include "tools/VlozXXX_.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace tarvo {

class TCisBodEdit;
class TNumEdit;
class TOdchTypBox;

constexpr uint32_t GDM_OMERINPUT = 3101; // continue the input: wParam 0 focus, 1 first, 2 second point typed
constexpr uint32_t GDM_OMERFOCUS = 3102; // lParam 1 "1.bod", 2 "2.bod", 3 "Oměrná"

// What the check-measurement input shows in its window.
class TOmerView {
public:
    virtual ~TOmerView() = default;
    // The picked point's number in "1.bod" (which 1) or "2.bod" (2).
    virtual void PointShown(int which, const std::string& cb) = 0;
    // The second point set: the measured value preset to the distance.
    virtual void SecondSet() = 0;
    // The text placed: storing is allowed.
    virtual void TextPlaced() = 0;
    // The measured value of the field; none when invalid.
    virtual bool Omerka(double& value) = 0;
    virtual void ResetWindow() = 0;
};

// The input of a check measurement over the work drawing: the state machine of its events and the
// template header each new element copies.
class TVlozOmerTool {
public:
    TGdsPoly* G = nullptr;
    TOmerView* View = nullptr;
    TDimElemHdr OmHdr;
    uint8_t EltDim = 'p';
    TRubberLine Aux; // SymbXY

    // Every event of command 89; nothing leaves it.
    void VlozOmer1(TEventRec& e) noexcept;
    // The point of the drawing's vertex record (a click or a typed number) as the first or second point.
    void FirstPoint();
    void SecondPoint();
    // Stores the element under edit with the value.
    void Store(double value);
    void Cancel();
    void Prompt() const;
    TElemObj* Ed() const;

private:
    void Run(TEventRec& e);
    void Press(TEventRec& e);
};

class TFVlozOmer : public TFVlozXXX_, public TOmerView {
public:
    TFVlozOmer();

    void SetGDS(TGdsPoly* Value) override;
    void SetActIDF(uint16_t Value) override;
    void PisCaption() override;
    void CmdEvent(TEventRec& e) override;
    // A sample measurement's header without vertices: its deviation kind and class, prefix and suffix.
    void FillFromSample(const TDleElemValues& v) override;

    TVlozOmerTool Tool;
    TCisloBoduKM BodCb;
    int32_t BodIndex = -1;
    double FMezOdch = 0;
    double FOmerka = 0;
    TGdsTxParam OldTxPar;
    bool JeChange = false;

    QTabWidget* Pages = nullptr;
    QWidget* PageOmer = nullptr;
    QWidget* PageMoznosti = nullptr;
    TCisBodEdit* oeBod1 = nullptr;
    TCisBodEdit* oeBod2 = nullptr;
    QLineEdit* edDelXY = nullptr;
    QLineEdit* edRozdil = nullptr;
    QLineEdit* edMezni = nullptr;
    TNumEdit* edOmer = nullptr;
    QCheckBox* CbxPre = nullptr;
    QLineEdit* edPre = nullptr;
    QCheckBox* CbxPri = nullptr;
    QLineEdit* edPri = nullptr;
    QCheckBox* CbxOd = nullptr;
    TNumEdit* edOds = nullptr;
    QPushButton* BtnFont = nullptr;
    QPushButton* BtnUlozit = nullptr;
    QCheckBox* CbxTransp = nullptr;
    QCheckBox* CbxJenXY = nullptr;
    QWidget* PanelDole = nullptr;
    QLabel* SkupPan = nullptr;
    QComboBox* CombTyp = nullptr;
    TOdchTypBox* Odch = nullptr;
    QRadioButton* RbPole = nullptr;
    QRadioButton* RbPodrobne = nullptr;
    QComboBox* CbKod = nullptr;

    // "Uložit": sends the store event through the broker.
    void UlozitClick();
    // The settings of the window under its section path.
    void SaveSettings();

    // The input's view.
    void PointShown(int which, const std::string& cb) override;
    void SecondSet() override;
    void TextPlaced() override;
    bool Omerka(double& value) override;
    void ResetWindow() override;

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildControls();
    void RestoreSettings();
    void Refresh();
    void ShowDeviation(const TElemObj& ed);
    void TypedPoint(TCisBodEdit& field, int which);
    bool TakesDrop(int which) const;
    void Dropped(TCisBodEdit& field, int which);
    void ApplyOffset();
    void ApplyOd();
    void ApplyPre();
    void ApplyPri();
    void ApplyZn();
    void ApplyFont();
    void ApplyOmer();
    void ShowHdr();
    bool FHiding = false;
};

} // namespace tarvo
