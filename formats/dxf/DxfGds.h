// DXF drawing source: a DXF file as a read-only map layer. The whole file is read once through the
// DXF reader; the source then draws, hit-tests and describes the reader's elements, with the layers
// switched on and off per view.
#pragma once

#include "display/DgData_V.h"
#include "display/DgLayerViews.h" // TViewParBlocks
#include "formats/dxf/DxfObj.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

#pragma pack(push, 1)
struct TDxfLayerRec {
    uint8_t zap = 0; // 1 switched on
    uint8_t col = 0; // the layer's colour, shown only
};
// The layer switches of one view: entry i for layer i of the reader's table.
struct TDxfParLvl {
    TDxfLayerRec Layers[256];
};
#pragma pack(pop)
static_assert(sizeof(TDxfParLvl) == 512);

class TGdsDxf;

// The layer window: edits a copy of a view's switches, true when the user confirmed. Bound at
// start-up by the window's library; unbound, a request to edit changes nothing.
using TDxfLvlEditor = std::function<bool(TGdsDxf& Gds, TDxfParLvl& Copy)>;
void SetDxfLvlEditor(TDxfLvlEditor Editor);
// The names of the hooks above that the start-up has left unbound ("DxfLvlEditor").
std::vector<std::string> UnboundDxfHooks();

class TGdsDxf : public TGDSourceV {
public:
    // Reads aFileName whole under the progress line "Příprava výkresu z DXF"; a failure stops the
    // progress and reaches the caller. The mode is not used: the layer is read-only.
    static std::unique_ptr<TGdsDxf> CreateObj(TGDBroker* aOwner, int32_t aMode, const std::string& aFileName);
    explicit TGdsDxf(const std::string& aFileName);
    ~TGdsDxf() override;

    TDxfObj& Obj() const { return *FObj; }
    // The reader's element N loaded; none when there is none. GotoElInd cannot hand out a reader's
    // element and gives none.
    TDxfElemObj* GotoDxfElem(int32_t N);
    // The switches of a view parameter; none for a parameter without them (all layers on).
    const TDxfParLvl* ParLvl(const TGdsVParam* Par) const;
    bool LayerOn(int32_t Layer) const;

    int32_t GetUserVzor() override;
    void SetDrawParam(int32_t mode) override;
    bool SetDhdr(TDxfElemObj& El);
    TEntita* GotoElInd(int32_t Value) override;
    // Draws the whole pass into the current view and gives none, so the base walk ends there.
    TEntita* GetFirstElemPrim() override;
    TEntita* GetNextElemPrim() override { return nullptr; }
    TEntita* GetSelObj(const TObjSelect& oi) override;
    int32_t CompSelObj(const TObjSelect& o1, const TObjSelect& o2) override;
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    std::string SelObjInfo(const TObjSelect& oi) override;
    void SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) override;
    void DrawElement(TDxfElemObj& El, uint16_t Mode);
    void DrawSelObj(const TObjSelect& oi, uint16_t Mode) override;
    int32_t CountEnt() override;
    void InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj,
                    const TShiftState& esh) override;
    void RedrawElemMode(TDxfElemObj& El, uint16_t mode);
    void RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) override;
    TDRect GetExtents() override;

    bool JeSelBlok = false; // the elements of a selected insertion keep the insertion's header

    // Text frame and anchor as drawn: the parameters, the anchor, the text, the angle and the frame.
    bool TextFrame(const TDxfElemObj& El, TGdsTxParam& Par, TDPoint& P, std::string& Text, double& A,
                   TRectRam& Frame);

private:
    void FeatProc(TGdsVParam* Par, int32_t Typ);
    // Kinds
    void DrawPolyline(const TDxfElemObj& El, const std::vector<TDPoint>& P, const std::vector<float>& Bulge,
                      bool Closed);
    void DrawBulged(const TDxfElemObj& El, const TDPoint& A, const TDPoint& B, double Bulge);
    void DrawArc(const TDxfElemObj& El);
    void DrawCircle(const TDxfElemObj& El);
    void DrawMesh(const TDxfElemObj& El);
    void DrawPolyface(const TDxfElemObj& El);
    void DrawText(const TDxfElemObj& El);
    void DrawShape(const TDxfElemObj& El);
    // The elements of El's block, copy by copy of its array, through a nested element of the next
    // level, each to Visit while the pass's budget lasts; an insert the budget does not reach goes to
    // Frame instead, and so does El when the budget cuts its block short. A block already walked
    // above, and chains deeper than 32 levels, walk nothing.
    using TElemVisit = std::function<void(TDxfElemObj& El)>;
    void WalkInsert(TDxfElemObj& El, uint16_t Mode, const TElemVisit& Visit, const TElemVisit& Frame);
    // The frame of an insert in its colour, and its sides offered to a finder.
    bool InsertFrame(const TDxfElemObj& El, std::vector<TDPoint>& Corners) const;
    void DrawFrame(TDxfElemObj& El, uint16_t Mode);
    // An arc of an inserted block as the image of the block's circle: points in world coordinates
    // from Start over Sweep (degrees).
    std::vector<TDPoint> BlockCurve(const TDxfElemObj& El, const TDPRec3D& S, double R, double Start,
                                    double Sweep);
    void ClosedLine(const TDxfElemObj& El, std::initializer_list<TDPoint> P);
    void AddToTree(const TDxfElemObj& El);
    // Hit-testing of the current element of El into the finder.
    void Offer(TDxfElemObj& El, THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder, const TShiftState& esh);

    std::unique_ptr<TDxfObj> FObj;
    TViewParBlocks<TDxfParLvl> FLvl;
    std::vector<uint16_t> FBlockChain; // names of the blocks being drawn, outermost first
};

} // namespace tarvo
