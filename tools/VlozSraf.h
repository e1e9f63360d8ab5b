// The slope hatch tool "Svahové šrafy": the window of command 192 inserts the map sign of an embankment
// or cutting, one element of four points: the top edge (points 1 and 2) and the foot line (3 and 4).
// The work drawing draws its strokes from the top edge towards the foot. Once all four points are set
// each can be picked again by unchecking its box before the hatch is confirmed.
#pragma once

#include "tools/DimInput.h"  // TRubberLine
#include "tools/VlozXXX_.h"
#include "workdrawing/DWorkGds_Srafa.h" // TSrafaRec

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QWidget;

namespace tarvo {

class TNumEdit;

constexpr uint32_t GDM_SRAFSTART = 3101; // start a hatch at the drawing's picked point

// What the hatch input shows in its window.
class TSrafaView {
public:
    virtual ~TSrafaView() = default;
    // Box n (0 to 3) checked or not; the boxes act only while enabled.
    virtual void SetBox(int n, bool checked) = 0;
    virtual void EnableBoxes(bool on) = 0;
    // round("Krok" × 20) and round("Poměr" × 100).
    virtual uint8_t Mez() const = 0;
    virtual uint8_t Dil() const = 0;
};

// The input of a hatch over the work drawing: the state machine of its events.
class TVlozSrafTool {
public:
    TGdsPoly* G = nullptr;
    TSrafaView* View = nullptr;
    TSrafaRec srf0;
    TRubberLine Li1, Li2; // along the top edge and along the foot line
    bool Opravuje = false; // the four points are set: a state below 4 picks one again

    // Every event of command 192; nothing leaves it.
    void VlozSrafu(TEventRec& e) noexcept;
    // A hatch started at the point.
    void Start(const TDPoint& p);
    // Point n (1 to 4) to be picked again.
    void Repick(int n);
    void Reset();
    void Prompt() const;

private:
    void Run(TEventRec& e);
    void Press(TEventRec& e);
    void SetPoint(int n, const TDPoint& p, bool fixed);
    void Store();
    void SetState(uint16_t s);
    TDPoint FLastMove;
};

class TFVlozSraf : public TFVlozXXX_, public TSrafaView {
public:
    TFVlozSraf();

    void SetGDS(TGdsPoly* Value) override;
    void SetActIDF(uint16_t Value) override;
    void PisCaption() override;
    void CmdEvent(TEventRec& e) override;
    // A sample hatch's step and share.
    void FillFromSample(const TDleElemValues& v) override;

    void SetBox(int n, bool checked) override;
    void EnableBoxes(bool on) override;
    uint8_t Mez() const override;
    uint8_t Dil() const override;

    TVlozSrafTool Tool;
    TNumEdit* edKrok = nullptr;
    TNumEdit* edPomer = nullptr;
    QComboBox* CombTyp = nullptr;
    QWidget* PanPos = nullptr;
    std::array<QCheckBox*, 4> Box{};

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void KrokChanged(bool finished);
    void PomerChanged();
    double FKrok = 1;   // the step last accepted
    double FPomer = 0.5;
};

} // namespace tarvo
