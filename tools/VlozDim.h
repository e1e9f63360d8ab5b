// The dimension tool "Kótování": the window of commands 130 (arrows) and 155 (slashes) builds a dimension
// of two measured points, its dimension line at a clicked or fixed offset, extension lines, terminators
// and a text, normally the length.
#pragma once

#include "foundation/DCisBod.h"          // TCisloBoduKM
#include "foundation/DLibType_Records.h" // TGdsTxParam
#include "store/DWorkObj_Dim.h"          // TDimElemHdr
#include "tools/DimInput.h"
#include "tools/VlozXXX_.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;

namespace tarvo {

class TCisBodEdit;
class TNumEdit;

constexpr uint32_t GDM_DIMINPUT = 3101; // continue the input: wParam 0 focus, 1 first, 2 second point typed

class TFVlozDim;

// The input of a dimension over the work drawing: its states, the offset and side arithmetic and the
// template header each new element copies.
class TVlozDimTool {
public:
    TGdsPoly* G = nullptr;
    TFVlozDim* W = nullptr;
    TDimElemHdr OmHdr;
    uint8_t FTypKoty = 10;
    TDPoint pp0, pp1;
    bool Jepp0 = false; // the side of the dimension line is decided
    double OdsFix = 5;  // the fixed offset of the dimension line
    TRubberLine Aux; // SymbXY

    // Every event of commands 130 and 155; nothing leaves it.
    void VlozDim1(TEventRec& e) noexcept;
    // The point of the drawing's vertex record as the first or the second point.
    void FirstPoint();
    void SecondPoint();
    // The offset value of the field into vertex 0 (paper units, signed).
    void SetOffset(double value);
    void Store();
    void Cancel();
    TElemObj* Ed() const;

private:
    void Run(TEventRec& e);
    void Press(TEventRec& e);
    void Move(const TDPoint& p);
};

class TFVlozDim : public TFVlozXXX_, public TDimWindow {
public:
    TFVlozDim();

    void SetGDS(TGdsPoly* Value) override;
    void PisCaption() override;
    void CmdEvent(TEventRec& e) override;
    void SetTypKoty(int32_t kind) override;
    // A sample dimension's header without vertices, its level, its text and end-mark colours and its
    // line type.
    void FillFromSample(const TDleElemValues& v) override;
    // The line type or colour of all four symbologies, into the element under edit too.
    void SelTypcAll(int32_t typ);
    void SelColorAll(int32_t colour);
    // What the work drawing shows through the edit form.
    void SetEdOmer(double length) override;
    void SetEdPozTxt(double metres) override;
    void SetDelXY(const std::string& caption) override;
    const TDimElemHdr* OmHdr() const override { return &Tool.OmHdr; }

    TVlozDimTool Tool;
    TCisloBoduKM BodCb;
    int32_t BodIndex = -1;
    double FOmerka = 0;
    TGdsTxParam OldTxPar;

    QTabWidget* Pages = nullptr;
    // "Kótování"
    TCisBodEdit* oeBod1 = nullptr;
    TCisBodEdit* oeBod2 = nullptr;
    QLabel* delXY = nullptr;
    TNumEdit* edOmer = nullptr;
    TNumEdit* edOdsaz = nullptr;
    QCheckBox* CbxOdsFix = nullptr;
    TNumEdit* edPozTxt = nullptr;
    QSpinBox* oeLvl = nullptr;
    QSpinBox* oeCol = nullptr;
    TColButton* ColBtn = nullptr;
    QLabel* LabTc = nullptr;
    QSpinBox* edTc = nullptr;
    QPushButton* BtnUlozit = nullptr;
    QWidget* PanelSkup = nullptr;
    QLabel* SkupPan = nullptr;
    // "Kótovací čára"
    QCheckBox* CbxKc = nullptr;
    QCheckBox* CbxVne = nullptr;
    QCheckBox* CbxLeva = nullptr;
    QCheckBox* CbxPrava = nullptr;
    TNumEdit* edTeDel = nullptr;
    TNumEdit* edTeVys = nullptr;
    // "Vynášecí čary"
    QCheckBox* CbxVcLeva = nullptr;
    QCheckBox* CbxVcPrava = nullptr;
    TNumEdit* edVcOdsaz = nullptr;
    TNumEdit* edVcPresah = nullptr;
    // "Text"
    TColButton* TxColBtn = nullptr;
    QPushButton* BtnFont = nullptr;
    TNumEdit* edTxOdsKc = nullptr;
    QCheckBox* CbxTxDo = nullptr;

    void UlozitClick();
    void SaveSettings();
    // The controls from the template header.
    void ShowHdr();
    // The value of "Kóta" and "Odsaz.kóty"; none when invalid.
    bool Kota(double& value) const;
    bool Odsaz(double& value) const;
    void ShowOdsaz(double value);
    void PointShown(int which, const std::string& cb);
    void TextPlaced();
    void ResetWindow();

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildControls();
    void RestoreSettings();
    void ApplyKflag();
    void ApplySize(TNumEdit* e, uint16_t TDimElemHdr::*field, uint16_t code);
    void ApplyLvl();
    void ApplyFont();
    void TypedPoint(TCisBodEdit& field, int which);
    bool TakesDrop(int which) const;
    bool FHiding = false;
};

} // namespace tarvo
