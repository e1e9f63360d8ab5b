// HPGL drawing source: a plot file as a read-only map layer at paper size, in metres. The plot is
// decoded once; every redraw replays the decoder's command stream with the plot's pens, colours, line
// types, fills and labels. It is a picture only: nothing to select, snap to or search.
#pragma once

#include "display/DgData_V.h"
#include "formats/hpgl/HpglObj.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

class THpglGds : public TGDSourceV {
public:
    // Decodes Jm; a file that cannot be read raises its error and no source is made.
    static std::unique_ptr<THpglGds> CreateObj(TGDBroker* aOwner, const std::string& Jm);
    explicit THpglGds(const std::string& Jm);
    ~THpglGds() override;

    THpglObj& Obj() const { return *FObj; }
    // A stored pair in map coordinates: one plotter unit is 0.025 mm, the axes exchanged and turned.
    static TDPoint ToMap(double x, double y) { return {-y * 2.5e-8, -x * 2.5e-8}; }

    void SetDrawParam(int32_t mode) override;
    // Replays the whole stream into the current view and gives none.
    TEntita* GetFirstElemPrim() override;
    TEntita* GetNextElemPrim() override { return nullptr; }
    TEntita* GetSelObj(const TObjSelect&) override { return nullptr; }
    int32_t CompSelObj(const TObjSelect&, const TObjSelect&) override { return 0; }
    int32_t FindNearest(const TDPoint&, uint16_t, double, const TShiftState&) override { return -1; }
    void DrawElement(TEntita*, uint16_t) override {}
    void DrawSelObj(const TObjSelect&, uint16_t) override {}
    int32_t CountEnt() override { return FObj->FCount; }
    void InPolyl_ID(int32_t, THledRec&, TBlizObj&, TBlizkeGds*, const TShiftState&) override {}
    void RedrawElemMode_ID(int32_t, uint16_t, bool) override {}
    TDRect GetExtents() override;

    TDPoint CurXY;
    int32_t Pen = 0; // 0 none
    bool PenDown = false;
    bool JeIW = false;
    TDRect limIW;
    double TxWidth = 2.85;  // mm
    double TxHeight = 3.75; // mm
    double TxSlant = 0;
    double TxRot = 0; // radians
    TGdsTxParam txx;

private:
    class TReplay;
    std::unique_ptr<THpglObj> FObj;
};

} // namespace tarvo
