// The shape tool "Vlož útvar": the window of command 141 draws a closed area with its fill colour, fill
// pattern and optional outline point by point, with the line tool's fixes and panels.
#pragma once

#include "tools/VlozLine.h"

namespace tarvo {

// The shape's input over the work drawing's line input.
class TVlozShapeTool {
public:
    struct TVolby {
        bool JeCislo = true;
        bool Obvod = true;    // "Kreslit obvod"
        uint8_t ColObvod = 15; // outline colour
        uint8_t ColFill = 15;  // fill colour
        uint8_t Vzor = 4;      // fill pattern
    };
    TGdsPoly* G = nullptr;
    TVolby V;

    // Every event of command 141; nothing leaves it.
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

class TFVlozShape : public TFVlozLine {
public:
    TFVlozShape();

    void CmdEvent(TEventRec& e) override;
    void SetActIDF(uint16_t) override {}

    TVlozShapeTool Shape;
    QCheckBox* CbxObvod = nullptr;
    QToolButton* ColObvod = nullptr;
    QToolButton* FillBtn = nullptr;

protected:
    void ToolEvent(TEventRec& e) override { Shape.VlozShape(e); }
    void TypedPoint() override { Shape.PridejBod(); }
    void FormShow() override;

private:
    void SyncShape();
    void PaintButtons();
};

} // namespace tarvo
