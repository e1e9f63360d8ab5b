// The parallel line tool "Paralelní linie": the window of command 126 draws a line of a dedicated line
// feature that carries the offset ("Odstup") at which two properties run side by side.
#pragma once

#include "tools/VlozLineTyp.h"

namespace tarvo {

// The parallel line's input over the work drawing's line input.
class TParLineTool {
public:
    struct TVolby {
        bool JeCislo = true;
        bool NeTestLineHranice = true;
        double Odsazeni = 0.5; // "Odstup", metres
    };
    TGdsPoly* G = nullptr;
    TVolby V;
    std::function<void(int32_t ls)> SetActLs;

    // Every event of command 126; nothing leaves it.
    void ParLine(TEventRec& e) noexcept;
    // A point number confirmed in the field: it starts a line, and adds nothing to one under input.
    void PridejBod() noexcept;
    // The offset of the line under edit.
    void ApplyOdsazeni();

private:
    void Run(TEventRec& e);
    void Start();
    void Store();
};

class TFParLine : public TFVlozLineTyp {
public:
    TFParLine();

    void CmdEvent(TEventRec& e) override;
    void PisCaption() override;
    // A sample line's offset in metres.
    void FillFromSample(const TDleElemValues& v) override;

    TParLineTool Par;
    QLineEdit* oePar = nullptr;

protected:
    void ToolEvent(TEventRec& e) override { Par.ParLine(e); }
    void TypedPoint() override { Par.PridejBod(); }

private:
    void SyncPar();
};

} // namespace tarvo
