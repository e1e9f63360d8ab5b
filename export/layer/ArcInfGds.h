// A shapefile as a map layer: the source owns the layer object, draws its shapes with the layer's theme
// settings (colours, styles, fills, point symbols, scale range) and answers the display core's questions
// about extent, count and selection.
#pragma once

#include "display/DGBroker_Blizke.h" // THledRec
#include "display/DgData_V.h"
#include "display/DgLayerViews.h" // TViewParBlocks

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class IShpDbLink;
class TArcInfGds;
class TEsriObj;
class TEsriShape;

// What the layer asks of the program's windows: the theme dialogs for the layer's properties in a map
// window (true when the theme changed). None without the program.
struct TShpLayerPorts {
    std::function<bool(TArcInfGds& gds, TGdsVParam* param)> EditTheme;
};
TShpLayerPorts& ShpLayerPorts();

class TArcInfGds : public TGDSourceV {
public:
    // Opens the shapefile with the file mode (64 reference, 18 editing); the layer's own theme file is
    // loaded when readable, else the layer gets the defaults and the next theme colour. The layer's
    // parameter callback opens its theme dialogs. The layer's open error reaches the caller.
    static std::unique_ptr<TArcInfGds> CreateObj(TGDBroker* aOwner, uint32_t mode,
                                                 const std::string& aFileName);
    TArcInfGds(uint32_t mode, const std::string& aFileName);
    ~TArcInfGds() override;
    // A running command that may hold the layer ends; an edited layer asks whether to keep its changes
    // and refuses the close when they cannot be kept.
    bool QueryClose() override;

    TEsriObj& Obj() const { return *FObj; }

    void SetDrawParam(int32_t mode) override;
    // The display header of the current shape for ActMode.
    void SetDhdr();
    bool TestDrawing() override;
    // Draws the whole layer into the current view and gives none.
    TEntita* GetFirstElemPrim() override;
    TEntita* GetNextElemPrim() override { return nullptr; }
    TEntita* GetSelObj(const TObjSelect& oi) override;
    int32_t CompSelObj(const TObjSelect& o1, const TObjSelect& o2) override;
    int32_t UserFind(TObjSelectFile*, void*, const std::string&) override { return 0; }
    std::string SelObjInfo(const TObjSelect& oi) override;
    std::string LengthObj(const TObjSelect& oi, double& LO, double& LP, TXYpolType& Typ2) override;
    std::string AreaObj(const TObjSelect& oi, int32_t Typ, double& PO, double& PP, TXYpolType& Typ2) override;
    // The record's type, defining point, length and area, the hit vertex and its attribute row.
    void SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) override;
    void DrawElement(const TEsriShape& El, uint16_t Mode);
    // The label of the shape from the layer's label texts, at its defining point and rotation.
    void DrawText(const TEsriShape& Ela, uint16_t Mode);
    // The shape of the record in every view that shows the source, with its label.
    void DrawSelObj(const TObjSelect& oi, uint16_t Mode) override;
    // The nearest shapes of the window around P; stops at the first area holding P. The candidates'
    // identities carry the part and the vertex.
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    // The shape's candidates into B; true when the search point lies inside an area shape, which then
    // widens the tolerance for the shape to at least 10 and drops the candidates gathered before.
    bool FindElement(const TEsriShape& Ela, THledRec& X, TBlizkeGds& B, TBlizObj& Bl, const TShiftState& esh);
    void InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj,
                    const TShiftState& esh) override;
    // The direction of the edge the last search hit.
    bool SmerBlizkyBod(const TObjSelect& oi, TDPoint& P, double& sm) override;
    void SelObjVertData(const TBlizObj&, const THledRec&, TSelObjVert_2&, TGDSource*) override {}
    int32_t CountEnt() override;
    bool ClearSelection() override;
    int32_t CountSelection() override;
    // Acts on the working shape's record.
    bool SetSelection(TEntita* el, TSelectType SelTyp) override;
    bool SelectObject(const TObjSelect& oi, TSelectType SelTyp) override;
    // Every shape meeting the fence, or every shape without one; the change is posted once.
    bool FenceSelectObject(TGdsComplexElem* Fnc, TSelectType SelTyp) override;
    // The record redrawn in every view that shows the source (into the views' bitmaps with doBMP).
    void RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) override;
    TDRect GetExtents() override;
    // The record LinkMap.ID.DbLink4: its box and centre (first point, or the defining point of an area).
    bool GetMsLink(const TDbLinkMRec* LinkMap, TDbSelRec1A& sel) override;
    bool GetMsLink(const TDbLinkRec& ID, int32_t aMapID, int32_t aKU, TDbSelRec1A& sel, int32_t dil) override;
    using TGDSourceV::GetMsLink;
    // Shows the linked record's row in the link's information window, or hides it.
    void ZobrazDbf(const TObjSelect& oi) override;
    // Every vertex of the layer to the text file jm.
    void ShpExportXYZ(const std::string& jm);
    // The selected shapes with their rows to the new shapefile jm (nothing for an empty name); raises
    // "Ve výkrese\r…\rnejsou vybrány žádné objekty !" without a selection.
    void ExportSel(const std::string& jm);
    // The per-view level block of the source: made (typ 0), the theme asked for (1), freed (2), copied (4).
    void NastavLvl(TGdsVParam* Par, int32_t typ);
    // The theme dialog for the view parameters Par (none when no view asked); true when closed with OK.
    bool EditTheme(TGdsVParam* Par);

    // Vertex editing (an edited line or area layer). The commands 62, 64, 65, 66 and 70 set the snap
    // action, the search flags, the tool buttons' state, the cursor and, but for 62, keep the search to
    // this layer; others are left alone. Ending one abandons a running edit.
    void StartCmd(uint16_t aCmd);
    void EndCmd(uint16_t aCmd);
    // An input event of the running command to its handler (64, 65, 66; the others take none).
    void CmdEvent(uint16_t aCmd, TEventRec& ter);
    void MoveVertex(TEventRec& ter);
    void InsertVert(TEventRec& ter);
    void DeleteVert(TEventRec& ter);
    // One part of the picked shape into the edit buffers by PosAtr1 (7 move, 255 delete, else insert at
    // the hit edge); false when the layer refuses the shape.
    bool StartEditElem(const TObjSelect& oi) override;
    // The point the nearby-object finder gives for a click, in VertN; empty when none. A snap kind the
    // program does not know (above 9) raises "TestNewVert,HledPar=?".
    std::string TestNewVert(TEventRec& ter, TSelObjVert_2& aVertN, TGDSource* Dest);
    // Changes the edit buffer by code wp (1..11) with the point P (S-JTSK) or, for 5, the vertex Index.
    int32_t LineParamChange(int32_t wp, const TDPoint& P, int32_t Index = 0);
    // The unchanged buffers highlighted in every view, then the edit buffer in XOR.
    void ReDrawXor_(bool CanInterrupt) override;
    void ReDrawXorCurrView(bool CanInterrupt) override;

    uint8_t symbol = 2;        // the point symbol of the current point shape; 1 and 255 a character
    bool MalujTexty = false;   // the theme's render type has labels
    bool PotlacObvody = false; // only the labels are drawn

private:
    // The working shape at the selection's record; none when the layer has no such record.
    const TEsriShape* Record(const TObjSelect& oi);
    void DrawParts(const TEsriShape& S, bool Closed);
    void DrawVertexDots();
    void StartInRect(const TDRect& rect);
    // Step for every shape of the started walk not under edit, the table left unmoved; false stops.
    void WalkShapes(const std::function<bool(const TEsriShape&)>& Step);
    // The link of the attribute table's working copy, writable for an edited layer.
    void CreateDbLink();
    void DrawLabels(const TDRect& rect, TGDView& v);

    // Vertex editing.
    bool TakePickedObject();
    // The new vertex of a click; an unknown snap kind abandons the edit with its message.
    bool NewVertex(TEventRec& ter);
    void MovePrompt();
    void InsertPrompt();
    void DeletePrompt();
    // Deletes vertex i of the edit buffer unless the shape would get too few; false when refused.
    bool DeleteVertex(int32_t i);
    // The vertex of the edit buffer nearest to P (S-JTSK) within Dist; -1 none.
    int32_t FindInEdObj(const TDPoint& P, double Dist) const;
    // The edit buffer's XOR overlay drawn or taken away in every view.
    void ShowXor();
    void HideXor();
    void DrawEdElem(uint16_t Mode);
    void DrawBuffer(const TEsriShape& b, uint16_t Mode);
    int32_t FollowerIndex() const;
    void SaveEdit();
    void CancelEdit();
    void ClearEditBuffers();
    void RedrawEdited(int32_t index, uint16_t mode);
    TDPoint FromRef(const TDPoint& p) const;

    // The parts before the edited one, the unchanged vertices before and after the edit buffer, the
    // edit buffer, the parts after: all in layer coordinates.
    std::unique_ptr<TEsriShape> PrecObj, EdObjP, EdObj, EdObjS, SuccObj;
    THledRec HledR;          // the picked candidate's search record (its edge)
    int32_t FEdInd = 0;      // the vertex of EdObj that follows the pointer
    int32_t ip = 0, iz = 0, ik = 0; // the edited part and its first and last vertex
    bool ModPlosny0 = false; // the moved vertex closes an area ring
    bool FXorShown = false;

    std::unique_ptr<IShpDbLink> FLinkState; // outlives FObj, which asks it when closing
    std::unique_ptr<TEsriObj> FObj;
    TViewParBlocks<std::array<uint8_t, 16>> FLvl; // the views' level blocks
};

} // namespace tarvo
