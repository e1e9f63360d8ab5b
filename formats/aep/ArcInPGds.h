// ArcExplorer project source: a project file (.AEP) as one read-only map layer over its shapefile
// layers. The project reader keeps every layer's shapefile open; the source draws the visible layers
// from the last to the first with their symbols and renderers, hit-tests their shapes and lists a
// picked shape with its attribute record.
#pragma once

#include "display/DgData_V.h"
#include "formats/aep/AepPorts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TEsriObj;
class TEsriShape;

class TArcInPGds : public TGDSourceV {
public:
    // Reads the project through the registered project reader; without one, or when the project or
    // one of its shapefiles cannot be read, the error reaches the caller and no source is made. The
    // mode is not used: the layer is read-only.
    static std::unique_ptr<TArcInPGds> CreateObj(TGDBroker* aOwner, const std::string& aFileName,
                                                 int32_t mode);
    explicit TArcInPGds(const std::string& aFileName);
    ~TArcInPGds() override;

    aep::TEsriAEPobj& Project() const { return *AEP; }
    // The shape of a selection of this source (layer index and index entry), its layer made current; none
    // for another source's.
    const TEsriShape* SelShape(const TObjSelect& oi);

    void SetDrawParam(int32_t mode) override;
    // Colours and styles for a shape of the current layer.
    bool SetDhdr(const TEsriShape& S);
    // Draws all visible layers and gives none.
    TEntita* GetFirstElemPrim() override;
    TEntita* GetNextElemPrim() override { return nullptr; }
    TEntita* GetSelObj(const TObjSelect& oi) override;
    int32_t CompSelObj(const TObjSelect& o1, const TObjSelect& o2) override;
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    int32_t UserFind(TObjSelectFile*, void*, const std::string&) override { return 0; }
    std::string LengthObj(const TObjSelect&, double&, double&, TXYpolType&) override { return {}; }
    void SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) override;
    void DrawElement(const TEsriShape& S, uint16_t Mode);
    void DrawSelObj(const TObjSelect& oi, uint16_t Mode) override;
    void SelObjVertData(const TBlizObj&, const THledRec&, TSelObjVert_2&, TGDSource*) override {}
    int32_t CountEnt() override { return AEP->Mapa.LAYERCOUNT; }
    void InPolyl_ID(int32_t, THledRec&, TBlizObj&, TBlizkeGds*, const TShiftState&) override {}
    void RedrawElemMode_ID(int32_t, uint16_t, bool) override {}
    TDRect GetExtents() override;

    uint8_t symbol = 2;         // the marker kind of the current point symbol; 255 a character
    TEsriObj* FObj = nullptr;   // the layer last drawn or searched
    std::string SymbChar = " "; // the character of a character marker

private:
    platform::TColor ModeColour(platform::TColor c) const;
    platform::TColor BlackOrWhite() const;
    void PointHeader();
    void ApplySymbol(const aep::TAepSymbolRec& Sym);
    void ApplyRange(const aep::TRenderer2_i& R);
    void BuildLayerFont();
    TDPoint Map(const TDPoint& P) const;
    void DrawShape(const TEsriShape& S);
    void StartWalk(const TDRect& R);
    void DrawPoint(const TDPoint& P);
    void DrawParts(const TEsriShape& S, bool Closed);
    void DrawVertexDots();
    // The shape's hits into the finder; true when P lies inside a polygon.
    bool Offer(const TEsriShape& S, const TDPoint& P, const TShiftState& esh);
    void OfferPart(const TEsriShape& S, int32_t From, int32_t To, const TShiftState& esh);

    std::unique_ptr<aep::TEsriAEPobj> AEP;
};

} // namespace tarvo
