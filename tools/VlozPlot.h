// The fence tool "Vlož plot": the window of command 98 draws a fence, a line of one of the catalogue's
// fence features with straight segments that are drawn or invisible ("Kreslit čáru"), with the line
// tool's point numbers, fixes and direction and length fields.
#pragma once

#include "tools/VlozLineTyp.h"

namespace tarvo {

// The fence's input over the work drawing's line input.
class TVlozPlotTool {
public:
    struct TVolby {
        bool JeCislo = true;
        bool NeTestLineHranice = true;
        bool Kreslit = true; // "Kreslit čáru": the segments are drawn
    };
    TGdsPoly* G = nullptr;
    TVolby V;

    // Every event of command 98; nothing leaves it.
    void VlozPlot1(TEventRec& e) noexcept;
    // A point number confirmed in the field: it starts a fence, and adds nothing to one under input.
    void PridejBod() noexcept;
    // "Kreslit čáru" on the vertex record and on every vertex of the fence under edit.
    void ApplyKreslit();

private:
    void Run(TEventRec& e);
    void Press(TEventRec& e);
    bool Accept(TEventRec& e);
    void Start();
};

class TFVlozPlot : public TFVlozLineTyp {
public:
    TFVlozPlot();

    void CmdEvent(TEventRec& e) override;
    // A sample fence's "Kreslit čáru" box.
    void FillFromSample(const TDleElemValues& v) override;

    TVlozPlotTool Plot;
    QCheckBox* CbxObvod = nullptr;

protected:
    void ToolEvent(TEventRec& e) override { Plot.VlozPlot1(e); }
    void TypedPoint() override { Plot.PridejBod(); }
    void FeatureApplied(const TFeatureRec& f) override;

private:
    void SyncPlot();
};

} // namespace tarvo
