// The text tool "Texty": the window of commands 67 "Vlož text" (new texts, each following the cursor
// until it is placed) and 71 "Oprav text" (a picked text changed in the window), with the text's size,
// frame, underline, rotation, justification and feature or level and colour.
#pragma once

#include "foundation/DLibType_Records.h" // TGdsTxParam
#include "tools/SmerPick.h"
#include "tools/VlozXXX_.h"

#include <string>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace tarvo {

constexpr uint32_t GDM_TXTSMER = 3401;  // wParam 1 two points, 2 parallel, 3 perpendicular
constexpr uint32_t GDM_TXTSCALE = 3402; // the size box changed

// The text tool's arithmetic and the state of its direction pick.
class TTextTool {
public:
    TTextTool();

    // The caption abbreviation of a justification code ("DL" for an unknown one).
    static const char* CentrName(uint16_t fc);
    // The justification code of Ctrl with a digit key.
    static uint16_t CentrOfDigit(int32_t digit);
    // Radians shown in grads, and a typed grads value read back (outside (-400, 400) it is 0).
    static double ToGrads(double rad);
    static double FromGrads(double grads);
    // The rotation of a text turned towards a point at the bearing.
    static double RotationTo(double bearing);
    // The direction pick's rule: the side of a picked line turns by 200 grads, perpendicular adds 100.
    static TSmerPick::TRule PickRule();

    TGdsTxParam FeatTxtPar; // the active feature's lettering
    double FScale = 0;      // height / the feature's height
    double FRota = 0;       // the rotation box in radians
    double Aspect0 = 1;     // width / height
    bool StartEditMod = false;
    TSmerPick Smer;
};

class TFVlozTxt1 : public TFVlozXXX_, public TOldSnapWindow, public TMemoWindow {
public:
    TFVlozTxt1();
    ~TFVlozTxt1() override;

    void SetGDS(TGdsPoly* Value) override;
    void SetActIDF(uint16_t Value) override;
    void PisCaption() override;
    void SetActBarva(const TVariant& vBarva) override;
    void CmdEvent(TEventRec& e) override;
    // A sample text's feature in the chooser, its frame, underline, transparency, rotation, level,
    // colour and text.
    void FillFromSample(const TDleElemValues& v) override;
    int32_t OldSnap() const override { return FOldSnap; }
    void SetOldSnap(int32_t mode) override { FOldSnap = mode; }
    TFocusControl* Memo1() override;

    // The events of command 67 and of command 71.
    void VlozText1(TEventRec& e) noexcept;
    void EditText1(TEventRec& e) noexcept;
    // The height: rounded to 0.02 within 0.1 .. 1310.7, the width by the aspect (Init forces it).
    void SetScale(bool Init, double value);
    // The rotation box in radians.
    double Rotace();
    void SetRotace(double rad);

    TTextTool Txt;
    uint16_t Cmd = 67;

    QPlainTextEdit* Memo = nullptr;
    QDoubleSpinBox* EdScale = nullptr;
    QLabel* LabVel = nullptr;
    QLabel* LabOrig = nullptr;
    QToolButton* SpObnov = nullptr;
    QPushButton* BitBtn1 = nullptr; // "&Font"
    QComboBox* CbxRam = nullptr;
    QComboBox* CbxPodtr = nullptr;
    QCheckBox* CbxTransp = nullptr;
    QWidget* PanelRot = nullptr;
    QLineEdit* edRotace = nullptr;
    QCheckBox* CBxFixRot = nullptr;
    QCheckBox* CBxPoloha = nullptr;
    QToolButton* sbSmer2 = nullptr;
    QToolButton* sbSmerRovno = nullptr;
    QToolButton* sbSmerKolmo = nullptr;
    QWidget* PanLvl = nullptr;
    QSpinBox* oeLvl = nullptr;
    QSpinBox* oeCol = nullptr;
    TColButton* ColBtn = nullptr;
    QWidget* PanelVyber = nullptr;
    QLabel* ProLabVyber = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnStorno = nullptr;

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    TGdsTxParam& Par() const;
    void StartText(TEventRec& e);
    void PostText();
    void InsertPress(TEventRec& e);
    void EditPress(TEventRec& e);
    void LoadText();
    void Confirm();
    void CancelEdit();
    void ResetEdit();
    void CtrlKey(TEventRec& e, bool edit);
    void SmerEvent(TEventRec& e);
    // A direction button's kind (1 two points, 2 parallel, 3 perpendicular) started.
    void SmerKind(int32_t kind);
    void StartSmer(int32_t kind);
    void Smer2Body();
    void RefreshSizes(bool Init);
    void ChooseFont();
    void ApplyRotation(double rad);
    void ApplyLvl();
    void ApplyCol();
    void FeatureChosen(int32_t wp, const TGdsTxParam& p);
    bool Editing() const;
    class TFeaChooserWindow* Chooser(bool create) const;
    int32_t FOldSnap = 0;
    bool FHiding = false;
};

} // namespace tarvo
