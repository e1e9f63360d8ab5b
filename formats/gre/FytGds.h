// Fyt drawing source: the objects of a Fyt drawing (parcels and lines built of edges between points of
// its coordinate list) as a read-only map layer: their boundaries, the point symbols on their points,
// the parcel numbers and the land-use symbols. The graphic part of the drawing is a second layer, a GRE
// layer over the reader's GRE object, made and removed with this one. An edge shared by two parcels
// and a point shared by several objects are drawn once per pass through the drawn-marks the reader
// keeps on them.
#pragma once

#include "display/DgData_V.h"     // TGDSourceV
#include "display/DgLayerViews.h" // TViewParBlocks
#include "display/DgLvlColor.h"   // TKatCol
#include "formats/gre/FytObj.h"
#include "formats/gre/GreGds.h"   // TGreStyle

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TFytGds : public TGDSourceV {
public:
    // Opens a ".GMP" drawing. Without its coordinate list it writes "Nelze otevřít seznam souřadnic %s"
    // to the protocol and gives none; the reader's errors pass on.
    static std::unique_ptr<TFytGds> CreateObj(TGDBroker* aOwner, const std::string& aFileName, uint32_t mode);
    TFytGds(std::unique_ptr<TFytObj> Obj, TGDBroker* aOwner);
    ~TFytGds() override;

    TFytObj& Obj() const { return *FObj; }
    TGreGds* Gre() const { return FGre.get(); }
    TKatCol* LevelColors(const TGdsVParam* Par) const { return FLvl.Of(Par); }
    // Draws the reader's current object in the mode (2 highlight).
    void DrawObject(uint16_t Mode);
    // Hit test of the reader's current object; true when the finder gained candidates.
    bool InPolyl(THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder);

    void SetTrKlic(const T2DTransf& Value) override;
    void SetDrawParam(int32_t mode) override;
    TEntita* GetFirstElemPrim() override;
    TEntita* GetNextElemPrim() override { return nullptr; }
    TEntita* GetSelObj(const TObjSelect& oi) override;
    int32_t CompSelObj(const TObjSelect& o1, const TObjSelect& o2) override;
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    std::string SelObjInfo(const TObjSelect& oi) override;
    void SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) override;
    void DrawSelObj(const TObjSelect& oi, uint16_t Mode) override;
    void SelObjVertData(const TBlizObj& b, const THledRec& hl, TSelObjVert_2& Value, TGDSource* Dest) override;
    int32_t CountEnt() override { return int32_t(FObj->obW().size()); }
    void InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj, const TShiftState& esh) override;
    void RedrawElemMode(TEntita* El, uint16_t mode, bool DoBmp) override;
    void RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) override;
    TDRect GetExtents() override;

    // One point of the object part being drawn or tested.
    struct TBod {
        TDPoint P;
        int8_t geo = 0;  // geometry code, negative: not drawn
        uint8_t stc = 0; // style byte
        int16_t znb = 0; // point symbol, negative: drawn already in this pass
    };
    // A symbol queued until all boundaries are drawn, to stand on a clear disc.
    struct TZnak {
        TDPoint P;
        double Rot = 0; // degrees
        double Size = 0;
        uint8_t Col = 0;
        uint8_t znb = 0;
    };
    uint8_t acol = 0;
    uint8_t SilTypM = 255;
    TGreStyle Styl;
    bool Kresli = false;
    bool ZmenaSTC = false;
    bool otocil = false;
    double rk = 0;
    TDPoint Sk;
    tLimita LimOkna = EmptyLimita;
    tLimita HledLimL = EmptyLimita;
    std::vector<TBod> Body;   // the part; grows with it
    std::vector<TZnak> ZnS;   // queued symbols
    std::vector<TDPoint> Tecky;

private:
    void FeatProc(TGdsVParam* Par, int32_t Typ);
    // The parts of the current object: each built into Body and handed to Part with the index of its
    // first node. Marks: the drawn-marks of edges and points are used and set.
    template <class F> void WalkParts(bool Marks, F&& Part);
    void DrawPart();
    void HitPart(int32_t base, THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder);
    void DrawLabel();
    void QueuePartSymbols(int32_t first);
    void DrawQueued();
    void DrawShape(const std::string& Name, const TDPoint& P, double RotDeg);
    double ViewRotDeg() const;
    bool InOkno(int32_t y, int32_t x) const;

    std::unique_ptr<TFytObj> FObj;
    std::unique_ptr<TGreGds> FGre;
    TViewParBlocks<TKatCol> FLvl;
};

} // namespace tarvo
