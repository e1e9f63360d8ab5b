// GRE drawing source: a GRE drawing (element file and address file, read by TGre_Obj) as a read-only
// map layer. It draws the elements of the view's window by kind (points, polylines with vertex
// symbols and line patterns, circles, texts, point-number and height labels, hatches, SHX shapes and
// complex elements), finds and snaps to them, describes a picked vertex and a selected element, and
// searches texts by a pattern. The Fyt source makes a second instance over the graphic part of its
// drawing that borrows the Fyt reader's GRE object.
#pragma once

#include "display/DgData_V.h"      // TGDSourceV
#include "display/DgLayerViews.h"  // TViewParBlocks
#include "display/DgLvlColor.h"    // TKatCol
#include "formats/gre/dGreObj.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TZnxObj;

// The display weight of a weight code 0 to 7 (2 for every code while weights are off).
uint8_t GreDisplayWeight(uint8_t code, bool weights);
// The shared style decoding of the older-format sources: a style byte masked and turned into a weight
// code and a line style; false when it equals the last one applied (LastStc, reset to 255 per figure).
struct TGreStyle {
    uint8_t LastStc = 255;
    uint8_t PenW = 0;
    uint16_t PenS = 0;
    bool Apply(uint8_t s, uint8_t mask);
};
// The direction of Q - P in 0 to 2 pi.
double GreSmer(const TDPoint& P, const TDPoint& Q);
// The rotation of a symbol at vertex i (0-based) of V: pi minus the bisector of the incoming and the
// outgoing direction; closed polylines join their ends.
double GreVertexRotation(const std::vector<TDPoint>& V, size_t i, bool closed);
// The level-colour table of a drawing: its ".COL", else "lokalita.col" in its folder, else the
// display core's default table.
TKatCol GreLevelColors(const std::string& drawing);
// The ZNX library of a slot, none for an empty or bad slot.
const TZnxObj* ZnxOfSlot(int32_t slot);
// The font-library number of the symbol font named in a drawing header (203 when none answers).
int32_t GreSymbolFont(const std::string& znx);

// The view switches of the older-format layers from the view's flags and scale, the style mask, and
// the level table of the view made the reader's filter.
void SetGreSwitches(TGDSourceV& G, TGDView& v, const TKatCol* Levels, uint8_t& SilTypM);
// The level table of a view parameter: made from the drawing's colour file, copied, freed, and edited
// (Typ 1) in the level-colour editor, which marks the parameter changed.
void ServeGreLevels(TViewParBlocks<TKatCol>& Blocks, TGdsVParam* Par, int32_t Typ, const std::string& Drawing);
// The collected vertices as dots (marker 5 of 0.7 mm, colour 14 on a black view, else 9) when G draws
// them; the list emptied.
void DrawGreVertexDots(TGDSourceV& G, std::vector<TDPoint>& Tecky);
// A box of source coordinates in integer millimetres.
tLimita GreFileLim(const TDRect& r);
// The level table of a view is the readers' filter only while a layer works with it.
struct TGreLevelsHold {
    ~TGreLevelsHold() { LvlColorGlob().Current = &LvlColorGlob().Default; }
};
// One element redrawn in every view that shows G, the level table held: Draw runs with the view set and
// its drawing parameters taken, and flushes its own drawing. Nothing while the broker or G is going away.
void RedrawGreInViews(TGDSourceV& G, const std::function<void()>& Draw);

// What the layer asks of other windows: the level-colour editor "Barvy vrstev" with the caption's
// suffix (true when the user changed the table). Unbound it does nothing.
struct TGrePorts {
    std::function<bool(TKatCol& Table, const std::string& Suffix)> EditLevelColors;
};
TGrePorts& GrePorts();

class TGreGds : public TGDSourceV {
public:
    // Opens a ".GRN" drawing; the reader's errors pass on and no layer is made.
    static std::unique_ptr<TGreGds> CreateObj(TGDBroker* aOwner, const std::string& aFileName, uint32_t mode);
    // The graphic part of a Fyt drawing, its reader borrowed.
    static std::unique_ptr<TGreGds> CreateFyt(TGDBroker* aOwner, TGre_Obj* aObj);
    TGreGds(std::unique_ptr<TGre_Obj> Owned, TGre_Obj* Borrowed);
    ~TGreGds() override;

    TGre_Obj& Obj() const { return *FObj; }
    // Takes over the reader it borrows (its owner goes first).
    void Adopt(std::unique_ptr<TGre_Obj> Obj) {
        if (Obj && Obj.get() == FObj)
            FOwned = std::move(Obj);
    }
    // The level colours of a view parameter; none for a parameter without them.
    TKatCol* LevelColors(const TGdsVParam* Par) const { return FLvl.Of(Par); }
    // Draws the reader's current element in the mode (1 erase, 2 highlight, else its level colour).
    void DrawGreElement(uint16_t Mode);
    // Hit test of the reader's current element; true when the finder holds a candidate afterwards.
    bool InPolyl(THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder);

    void SetDrawParam(int32_t mode) override;
    TEntita* GetFirstElemPrim() override;
    TEntita* GetNextElemPrim() override { return nullptr; }
    TEntita* GetSelObj(const TObjSelect& oi) override;
    int32_t CompSelObj(const TObjSelect& o1, const TObjSelect& o2) override;
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    int32_t UserFind(TObjSelectFile* SeF, void* ParObj, const std::string& ParStr) override;
    std::string SelObjInfo(const TObjSelect& oi) override;
    std::string HledObjInfo(const TObjSelect& oi) override;
    void SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) override;
    void DrawSelObj(const TObjSelect& oi, uint16_t Mode) override;
    void SelObjVertData(const TBlizObj& b, const THledRec& hl, TSelObjVert_2& Value, TGDSource* Dest) override;
    int32_t CountEnt() override { return FObj->ge0.v.poc; }
    void InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj, const TShiftState& esh) override;
    void RedrawElemMode(TEntita* El, uint16_t mode, bool DoBmp) override;
    void RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) override;
    TDRect GetExtents() override;

    // Scratch state of one pass.
    struct TBodPl {
        TDPoint b;
        GtSpo Atr;
    };
    uint8_t acol = 0;
    uint8_t SilTypM = 255;
    TDispHdr dhds;
    bool ZmenaSTC = false;
    bool kresli = false;
    int32_t nBodPl = 0;
    std::array<TBodPl, GtMaxVrch> BodPl{};
    double rk = 0;
    TDPoint sk;
    TGreStyle Styl;
    tLimita HledLimL = EmptyLimita;
    tLimita LimOkna = EmptyLimita;
    // The symbols of the element being drawn, drawn after its lines.
    std::vector<TGdsSymRec> ZnS;
    // Vertices that get a dot at the end of the pass.
    std::vector<TDPoint> Tecky;

private:
    void FeatProc(TGdsVParam* Par, int32_t Typ);
    bool ReadCurrent();
    void ResetDhd(uint16_t Mode);
    void DrawByKind(uint8_t typ, bool switches);
    void DrawComplex(bool hit, THledRec* X, TBlizObj* Bl, TBlizkeGds* Finder);
    void LoadPolyline(uint8_t typ);
    void LayPolyline();
    void LinePattern(int32_t i, double& q);
    void QueueSymbol(const TDPoint& P, double Rot, const std::string& Name);
    int32_t SymbolNumber(const std::string& Name) const;
    std::string PointSymbolName(uint8_t znb) const;
    double VertexRotation(int32_t i) const;
    void DrawCircle3(int32_t i);
    void DrawText(const TDPoint& P, uint16_t vel, uint16_t fi, uint8_t font, const std::string& text);
    bool TextLabel(const GtTxt& t, std::string& text) const;
    std::string PointLabel(const GtPoCB& p) const;
    // The one or two texts of a height label with their placement codes.
    struct THeightText {
        std::string Tx;
        uint16_t fc;
    };
    std::vector<THeightText> HeightTexts(const Gtpovy& v, TDPoint& P) const;
    std::vector<std::pair<TDPoint, TDPoint>> HatchLines(const GtSrafa& s) const;
    TGdsTxParam TextParam(uint16_t vel, uint8_t font, uint16_t fc) const;
    void DrawPixel(const TDPoint& P);
    void HitByKind(uint8_t typ, bool switches, THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder);
    void HitText(const TDPoint& P, uint16_t vel, uint16_t fi, uint8_t font, uint16_t fc, const std::string& tx,
                 THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder);
    void HitPolyline(THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder);
    template <class F> void ForEachView(F&& Draw);

    std::unique_ptr<TGre_Obj> FOwned;
    TGre_Obj* FObj = nullptr;
    TViewParBlocks<TKatCol> FLvl;
};

} // namespace tarvo
