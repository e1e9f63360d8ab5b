// The shape tool "Vlož útvar": the window of command 141 draws a closed area with its fill colour, fill
// pattern and optional outline point by point, with the line tool's fixes and panels.
#pragma once

#include "tools/VlozLine.h"

#include <functional>

namespace tarvo {

// The shape's input over the work drawing's line input.
class TVlozShapeTool {
public:
    struct TVolby {
        bool JeCislo = true;
        bool Obvod = true;     // "Kreslit obvod"
        uint8_t ColObvod = 15; // outline colour
        uint8_t ColFill = 15;  // fill colour
        uint8_t Vzor = 4;      // fill pattern
    };
    TGdsPoly* G = nullptr;
    TVolby V;
    // A tool that takes its area from elsewhere: a left press without an area under input goes here
    // first; true when it took it.
    std::function<bool(TEventRec& e)> Picker;

    // Every event of the shape and fill commands; nothing leaves it.
    void VlozShape(TEventRec& e) noexcept;
    // A point number confirmed in the field: it starts a shape, and adds nothing to one under input.
    void PridejBod() noexcept;

private:
    void Run(TEventRec& e);
    void Press(TEventRec& e);
    void Next(TEventRec& e);
    void Start();
    void TakeBack();
    void Store();
};

// The outline and fill controls of the area tools: "Kreslit obvod", the outline colour and the fill.
struct TShapePanel {
    explicit TShapePanel(QWidget* parent);
    QWidget* Panel = nullptr;
    QCheckBox* CbxObvod = nullptr;
    TColButton* ColObvod = nullptr;
    TFillButton* FillBtn = nullptr;
};

// A sample area's outline colour and box, fill colour and pattern into an area tool's choices.
void ShapeFromSample(TVlozShapeTool::TVolby& V, QCheckBox& obvod, const TDleElemValues& v);

class TFVlozShape : public TFVlozLine {
public:
    TFVlozShape();

    void CmdEvent(TEventRec& e) override;
    void SetActIDF(uint16_t) override {}
    void FillFromSample(const TDleElemValues& v) override;

    TVlozShapeTool Shape;
    QCheckBox* CbxObvod = nullptr;
    TColButton* ColObvod = nullptr;
    TFillButton* FillBtn = nullptr;

protected:
    void ToolEvent(TEventRec& e) override { Shape.VlozShape(e); }
    void TypedPoint() override { Shape.PridejBod(); }
    void FormShow() override;

private:
    void SyncShape();
    void PaintButtons();
};

} // namespace tarvo
