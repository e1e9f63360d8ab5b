// The symbol tool: the window of command 85 "Vlož značku" places point symbols that follow the cursor,
// snap to the points of the drawing's coordinate list and take their number, height and quality code,
// turned by the rotation box, by the mouse or along a picked line. It shares the line tool's point-number
// field, group, feature, level and colour panels.
#pragma once

#include "foundation/DSysUtil_Types.h" // TSezTyp
#include "tools/SmerPick.h"
#include "tools/VlozLine.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tarvo {

struct TGdsSymParam1;

// The symbol tool's arithmetic and the state of its line pick.
class TSymbolTool {
public:
    TSymbolTool();

    // The rotation candidate of a pointer at (along, across) a picked line of direction sm.
    static double Quadrant(double sm, const TDPoint& local);
    // The symbol's rotation from the last candidate.
    static double FromQuadrant(double smx);
    // The rotation of a symbol turned towards a point at the bearing.
    static double RotationTo(double bearing);
    // The element type of a new symbol in a drawing of the coordinate kind.
    static uint8_t ElemType(TSezTyp kind) { return kind < ss_qyd2 ? 120 : 113; }

    double FActScale = 1.0; // the active symbol feature's size
    TSmerPick Smer;
};

class TFVlozZnb1 : public TFVlozLine {
public:
    TFVlozZnb1();

    void SetGDS(TGdsPoly* Value) override;
    void SetActIDF(uint16_t Value) override;
    void PisCaption() override;
    void DoDleElem() override;
    // A sample symbol's rotation and size (applied by DoDleElem).
    void FillFromSample(const TDleElemValues& v) override;

    // Every event of command 85; nothing leaves it.
    void ZnbVloz1(TEventRec& e) noexcept;
    double Rotace();
    void SetRotace(double rad);

    TSymbolTool Znb;
    QToolButton* SpbZnb = nullptr;
    QLineEdit* edVel = nullptr;
    QToolButton* BtnGpNova = nullptr;
    QLabel* LabRot = nullptr;
    QLineEdit* edRotace = nullptr;
    QCheckBox* CbxFixVel = nullptr;
    QCheckBox* CBxFixRot = nullptr;

protected:
    void ToolEvent(TEventRec& e) override { ZnbVloz1(e); }
    void TypedPoint() override;
    // The symbol-feature chooser, told of this tool.
    void OpenFeatureChooser() override;
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;

private:
    void Run(TEventRec& e);
    void Start(const TDPoint& at);
    bool Press(TEventRec& e);
    void Finish(bool post);
    void Turn(double rad);
    void FeatureDefaults();
    void Chosen(const TGdsSymParam1& p);
    void ApplyVel();
    void Smer2Body();
    class TFeaChooserWindow* Chooser(bool create) const;
};

} // namespace tarvo
