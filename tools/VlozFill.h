// The fill tool "Výplň plochy": the window of command 96 draws a filled area of a fill feature point by
// point like the shape tool, or takes the boundary of a closed area that the point-in-area picker found.
// Four fill features, "Výplň uživ. 1" to 4, take the colours and pattern the user chooses, and the
// settings keep them.
#pragma once

#include "tools/VlozLineTyp.h"
#include "tools/VlozShape.h"

#include <array>
#include <memory>
#include <string_view>

class QPushButton;

namespace tarvo {

class TFBodvPlose;

// One user fill: its feature (0 the catalogue has none of that name) and its appearance.
struct TUzFill {
    uint16_t Idf = 0;
    uint8_t ColObvod = 0;
    uint8_t ColFill = 0;
    uint8_t Vzor = 0;
};
// A stored "outline;fill;pattern" value: each part that is an integer replaces its byte.
void ReadUzFill(std::string_view value, TUzFill& slot);

class TFVlozFill : public TFVlozLineTyp {
public:
    TFVlozFill();
    ~TFVlozFill() override;

    void SetGDS(TGdsPoly* Value) override;
    void SetActIDF(uint16_t Value) override;
    void PisCaption() override;
    void CmdEvent(TEventRec& e) override;
    void FillFromSample(const TDleElemValues& v) override;

    // The fill button's choice: fill colour and pattern.
    void SetVypln(uint8_t colour, uint8_t pattern);
    void SetObvod(uint8_t colour);
    // "Bod v ploše>": the picker opened over this window.
    void BodVPlose();
    // The picker's area (message 1180, wParam 6) stored with the fill's appearance.
    void VlozPlochu();

    TVlozShapeTool Fill;
    std::array<TUzFill, 4> Uz;
    QCheckBox* CbxObvod = nullptr;
    TColButton* ColObvod = nullptr;
    TFillButton* FillBtn = nullptr;
    QPushButton* BtnBodVPlose = nullptr;
    std::unique_ptr<TFBodvPlose> Picker;

protected:
    void ToolEvent(TEventRec& e) override { Fill.VlozShape(e); }
    void TypedPoint() override { Fill.PridejBod(); }
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;

private:
    void SyncFill();
    void PaintButtons();
    void KeepUzFill();
    void ReadUzFills();
    void WriteUzFills();
    TUzFill* SlotOf(uint16_t idf);
    bool JeZmenaFID = false;
};

} // namespace tarvo
