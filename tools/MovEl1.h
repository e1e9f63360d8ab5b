// The move tool: the window of command 135 "Posunout" picks an annotation element of the work drawing (a
// text, a check measurement or dimension, a point-number or point-height label, a point symbol without a
// point number, a centroid), moves it with the pointer, then turns it or sets its offset, and stores it
// on the confirming click. Every change goes through the work drawing's parameter changes.
#pragma once

#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/SIGLIB.h"          // TDPoint
#include "tools/DimInput.h"             // TRubberLine
#include "tools/VlozTxt.h"      // TTextTool
#include "tools/VlozXXX_.h"

#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace tarvo {

// The kinds of element the tool moves and the arithmetic of moving them.
class TMoveTool {
public:
    enum class TKind { None, Text, Dim, Pcb, Pvb, Symbol, Centroid };
    static TKind KindOf(uint8_t type);
    // The rotation of an element turned towards the pointer at the bearing from its point.
    static double PointerRotation(TKind kind, double bearing);
    // The centroid change code that moves a centroid of the type with the boxes' states (-1: nothing).
    static int32_t CentroidMoveCode(int32_t centrType, bool lock, bool centr, bool cislo);
    // The centring of the grid cell in column c and row r (row 0 at the top), and the cell of a code.
    static uint16_t GridCentring(int32_t c, int32_t r) { return uint16_t(c * 16 - r * 64 + 128); }
    static std::pair<int32_t, int32_t> GridCell(uint16_t code);
    // The signed distance of p from the line a-b (positive on its left).
    static double SignedOffset(const TDPoint& a, const TDPoint& b, const TDPoint& p);
    // The check measurement's offset change value (× 50), none beyond ±15 m.
    static std::optional<int32_t> OffsetValue(double metres);
    // The edit mode the work drawing opens the kind with.
    static uint8_t EditMode(TKind kind);
};

class TFMovEl1 : public TFVlozXXX_ {
public:
    TFMovEl1();

    void SetGDS(TGdsPoly* Value) override;
    void CmdEvent(TEventRec& e) override { MoveElem(e); }
    // Every event of command 135; nothing leaves it.
    void MoveElem(TEventRec& e) noexcept;

    // The controls (names of the form).
    QCheckBox* CBxLzePosun = nullptr;
    QCheckBox* CbxPoloha = nullptr;
    QStackedWidget* PosunPages = nullptr;
    QStackedWidget* RightPages = nullptr;
    QStackedWidget* LowerPages = nullptr;
    QWidget* GbCentr = nullptr;
    QButtonGroup* CentrGrid = nullptr;
    QLabel* LabNeni = nullptr;
    QToolButton* BtnKartol = nullptr;
    QToolButton* BtnSipka = nullptr;
    QToolButton* BtnDikat = nullptr;
    QCheckBox* CBxMovTxt = nullptr;
    QCheckBox* CbxMovCentr = nullptr;
    QCheckBox* CBxLock = nullptr;
    QCheckBox* CbxDoCary = nullptr;
    QCheckBox* CBxLzeStoc = nullptr;
    QCheckBox* CBxFixRot = nullptr;
    QLineEdit* edRotace = nullptr;
    QCheckBox* CBxLzeOdsaz = nullptr;
    QCheckBox* CBxFixPosun = nullptr;
    QToolButton* BtnZnam = nullptr;
    QLineEdit* edOdsaz = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnZpet = nullptr;
    QPushButton* BtnStorno = nullptr;

    TMoveTool::TKind Kind = TMoveTool::TKind::None;
    double FRota = 0;
    uint16_t fcen = 0;

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildControls();
    void Run(TEventRec& e);
    void Reset();
    void Pick(TEventRec& e);
    void Setup(bool restart);
    void Restart();
    void ApplyPosition(const TDPoint& p);
    void ApplyRotation(double rad);
    void FollowPointer(const TDPoint& p);
    void Centring(uint16_t code);
    void Finish();
    void Cancel();
    void Key(TEventRec& e);
    void CentroidBoxes(bool restart);
    void SetStat(int32_t stat);
    void AuxLine();
    void Smer2Body();
    void SetRotace(double rad);
    int32_t CentrType() const;

    TObjSelect xObj;
    uint8_t xPosAtr1 = 0;
    TDPoint p0, pm0;
    uint16_t c0 = 0;
    bool FMuzeRotovat = false;
    bool FMuzeOdsadit = false;
    bool FEdMod = false;
    bool BylPvb = false, BylPosun = false;
    TTextTool Txt; // the direction pick of the text tool
    TRubberLine SymbXY; // from the element's reference point to its text or label
};

} // namespace tarvo
