// The DGN drawing source: one MicroStation V7 design file as a map layer. It owns the file's model,
// applies the drawing's link file (feature file, transformation key, text code page, parcel-text
// masks, the layer's database link), and resolves every element's appearance from its own
// symbology, the user feature table and the per-level overrides of the view before the display
// core draws it.
#pragma once

#include "dgn/v7/DgnObjN_Element.h" // TFeatTstRec
#include "display/DgData_D.h"
#include "foundation/DSysUtil_Palette.h" // TColorTable256

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tarvo {

class TDgnObj;
class TGDBroker;
class TGdsDgn;

#pragma pack(push, 1)
// The level and appearance block of one view parameter of a DGN source.
struct TDgnParLvl {
    std::array<uint16_t, 4> Lvl{}; // levels shown: bit n - 1 of the 64 is level n
    // Bit 4: per-level appearance; then bit 0 style, bit 1 weight, bit 2 colour from the level.
    uint16_t Stat = 0;
    uint16_t CP852 = 0;
    uint8_t JeFill = 0;
    uint8_t OneColor = 0;
    uint16_t FeatMode = 0;          // appearance mode 0..4
    std::array<uint16_t, 63> Sym{}; // symbology of levels 1..63
};
// Feature masks that identify parcel-number texts.
struct TFeatTstRecParcA {
    std::array<TFeatTstRec, 9> Rec{};
};
#pragma pack(pop)
static_assert(sizeof(TDgnParLvl) == 142 && offsetof(TDgnParLvl, Stat) == 8 &&
              offsetof(TDgnParLvl, JeFill) == 12 && offsetof(TDgnParLvl, FeatMode) == 14 &&
              offsetof(TDgnParLvl, Sym) == 16);
static_assert(sizeof(TFeatTstRecParcA) == 36);

// The bits of Maska that a record with this Atr compares (0 for Atr 0 or above 15).
uint32_t DgnAtrMaska(uint8_t Atr);
// A parcel text's record (Atr 15) against a group's: equal under the group's attribute mask. A group
// that is off (Atr 0) or out of range matches nothing.
bool MaskMatches(const TFeatTstRec& m, const TFeatTstRec& e);
// The parcel group 1..9 of the first matching record; 0 when none matches.
int32_t MaskGroup(const TFeatTstRecParcA& Masks, const TFeatTstRec& e);

// The map and category of a drawing that a drawing-registry source owns.
struct TRegMapRec {
    int32_t CatID = 0;
    int32_t LvlV = 0; // the map's level in its category
};
struct TRegCatRec {
    std::array<double, 64> LvlScale{}; // scale thresholds per level
};

// The registry of a drawing-registry source, as a DGN drawing of it asks.
class TDgnRegistry {
public:
    virtual ~TDgnRegistry() = default;
    virtual bool GotoMap(int32_t MapID, TRegMapRec& Map) = 0;
    virtual bool FindCat(int32_t CatID, TRegCatRec& Cat) = 0;
    virtual int32_t Verze() const = 0;
};

// What the source needs of the subsystems above it; they bind it at start-up. Unbound: the appearance
// dialog is not confirmed, no database link is made, no owner is a registry source.
struct TDgnGdsHooks {
    // The DGN appearance dialog on a block; true when confirmed (Scale then holds the new scale).
    std::function<bool(TGdsDgn& Gds, TDgnParLvl& Par, double& Scale, const std::string& FileName,
                       const std::array<int32_t, 64>& LvlArr, const TColorTable256& Colors)>
        EditDgnLvl;
    // The layer's database link as its link file describes it.
    std::function<void(TGdsDgn& Gds)> CreateDbLink;
    // The registry of an owner source that is a drawing-registry source, else nullptr.
    std::function<TDgnRegistry*(TGDSource* Owner)> Registry;
};
TDgnGdsHooks& DgnGdsHooks();

// The lowest level (1-based) of a 2D cell header's level mask, 0 when it has none.
int32_t DgnCellLevel(const TDgnElement& El);

// The parcel number and sub-number of a parcel text ("125/3."): spaces, full stops, quotes, "!" and
// brackets left out, the number without its sign; false for a part that is not a whole number or 0.
bool DgnParcelText(const std::string& Text, int32_t& Par, int32_t& Pod);

// Binds what the display core asks of DGN sources (the linkage index of DgxHooks).
void BindDgnSourceHooks();

class TGdsDgn : public TGDSourceD {
public:
    // fm: the model's open mode (64 read-only and shared, 34 for editing); mo bit 0: the link file's
    // database set-up is skipped. The model's refusal of the file passes to the caller.
    TGdsDgn(const std::string& aFileName, uint32_t fm, uint32_t mo);
    // Made whole, then registered with the broker.
    static std::unique_ptr<TGdsDgn> CreateObj(TGDBroker* aOwner, const std::string& aFileName, uint32_t fm,
                                              uint32_t mo);
    ~TGdsDgn() override;

    TDgnObj& DgnF() const { return *FObj; }
    void SetDbLnk0();
    // SetDrawParam(0), then the model's walk inside lim on the levels of the current view parameter.
    void StartElem(const TDRect& lim);
    // The design range in world coordinates; empty when a low value is not below its high.
    TDRect GetExtentsData();

    void SetMapID(int32_t Value) override;
    void SetDrawParam(int32_t mode) override;
    using TGDSourceD::SetDhdr;
    bool SetDhdr(TDgnElement* El, bool Plosny) override;
    // The whole pass: every element of the view's work rectangle is drawn here; always nullptr.
    TEntita* GetFirstElemPrim() override;
    TEntita* GetNextElemPrim() override;
    // el is a TDgnElement.
    void DrawElement(TEntita* el, uint16_t Mode) override;
    void DrawSelObj(const TObjSelect& oi, uint16_t Mode) override;
    using TGDSourceD::FObjGetElemText;
    std::string FObjGetElemText(TDgnElement* El) override;
    int32_t CountEnt() override;
    void DoElemTelo(void* Elem) override;
    void ReDrawXor_(bool CanInterrupt) override;
    void ReDrawXorCurrView(bool CanInterrupt) override;
    // El is a TDgnElement.
    void RedrawElemMode(TEntita* El, uint16_t mode, bool doBMP) override;
    void RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) override;
    TDRect GetExtents() override;
    int32_t VahaCatID() override;

    // Selection (DgnGds_Sel.cpp): the flag of the elements' address records and the test against the
    // selection definition of DGN drawings, which the model's InSelDef forwards to.
    bool InSelDef_(const TDgnElement& El) const;
    // Of the model's current element; el is not used.
    bool SetSelection(TEntita* el, TSelectType SelTyp) override;
    bool SelectObject(const TObjSelect& oi, TSelectType SelTyp) override;
    // The elements reaching into the fence (without one: all) that pass the definition, on its levels;
    // one notice of the change at the end.
    bool FenceSelectObject(TGdsComplexElem* Fnc, TSelectType SelTyp) override;
    bool ClearSelection() override;
    int32_t CountSelection() override;
    double LengthSelectObj() override;
    // The model's current element after reading element Value (the record's element number); nullptr
    // when it cannot be read.
    TEntita* GotoElInd(int32_t Value) override;
    TEntita* GetSelObj(const TObjSelect& oi) override;
    int32_t CompSelObj(const TObjSelect& o1, const TObjSelect& o2) override;
    bool GetCti_Bez_Limit() override;
    void SetCti_Bez_Limit(bool Value) override;

    // Search (DgnGds_Find.cpp). P in reference coordinates; the candidates go to BlObj, each with the
    // element's index, its component's index and a 64-bit value (an arc's vertex).
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    void InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj,
                    const TShiftState& esh) override;
    bool SmerBlizkyBod(const TObjSelect& oi, TDPoint& P, double& sm) override;
    // Cells, texts and shared cells by name or text mask (";" separates names, "*" takes all).
    int32_t UserFind(TObjSelectFile* SeF, void* ParObj, const std::string& ParStr) override;
    // The origin of the model's current element; the undefined point for a type without one.
    TDPoint GetElemOrigin();

    // Information (DgnGds_Info.cpp): one-line descriptions, measures and the listing of an element.
    std::string SelObjInfo(const TObjSelect& oi) override;
    std::string HledObjInfo(const TObjSelect& oi) override;
    std::string LengthObj(const TObjSelect& oi, double& LO, double& LP, TXYpolType& Typ2) override;
    std::string AreaObj(const TObjSelect& oi, int32_t Typ, double& PO, double& PP, TXYpolType& Typ2) override;
    std::string TextSelObj(const TObjSelect& oi) override;
    void SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) override;
    void SelObjVertData(const TBlizObj& bl, const THledRec& hl, TSelObjVert_2& Value,
                        TGDSource* Dest) override;
    // The elements tied to database records through their linkages.
    using TGDSourceD::GetMsLink;
    bool GetMsLink(const TDbLinkRec& ID, int32_t aMapID, int32_t aKU, TDbSelRec1A& sel, int32_t dil) override;
    bool GetMsLink(const TDbLinkMRec* LinkMap, TDbSelRec1A& sel) override;
    bool GetMsLink(const TCentrIndex2& ci, TDbSelRec1A& sel) override;
    bool StartDbEntity(void* Obj, int32_t typ, int32_t entity) override;
    void VyberSelMsLink(int32_t Entity, void* Par, TObjSelectFile* sf) override;
    // Typ 0 the whole drawing, 1 the world rectangle Par (a TDRect), 2 the fence Par (a TGdsComplexElem).
    void VyberDbLinky(int32_t Typ, int32_t Entity, void* Par, TObjSelectFile* sf) override;
    void ZobrazDbf(const TObjSelect& oi) override;
    // The parcel of the element in the web viewing: 0 shown, 1 the page reports an error, -1 no usable
    // parcel text, -2 parcel texts not enabled, -3 nothing came back.
    int32_t ZobrazKnCuzak(const TObjSelect& oi) override;
    // Places the cells of a symbol list (lines "level;Y;X;-;scale;rotation;code") from the symbol cell
    // library: the setting "DgnGeoCel", else GEO.CEL in the user's data folder or the installation
    // folders. Lines of other shapes and codes without a cell are skipped; without a library nothing
    // is placed and the protocol says so.
    void CtiDxfShape(const std::string& jm);

    TDgnParLvl* PLvl = nullptr; // the block of the view being drawn
    uint8_t BruCol = 0;
    bool LzeKnCuzak = false;
    bool Masky2 = false;
    int32_t FIniFeat = 0;
    int32_t MaxKompl = 0;
    TFeatTstRecParcA PC_Masky;
    TFeatTstRecParcA PC_Masky2;
    std::array<TDPoint, 512> DPW{};
    bool FHasReg = false; // XReg and XCat hold the registry's records
    TRegMapRec XReg;
    TRegCatRec XCat;
    std::function<void(TGdsDgn& Gds)> ExReDrawXor;

private:
    void ApplyDgx();
    void FeatProc(TGdsVParam* Par, int32_t Typ);
    TDgnParLvl* NewParLvl(TGdsVParam* Par);
    // A file named by the link file that is not where it says: by its name in the drawing's folder,
    // then (Wide) in the program folder and the installation folders.
    std::string FindLinkedFile(const std::string& Named, bool Wide) const;
    void DrawVertexDots();
    double Rdiv() const;
    // The first vertices (at most Max) of a line string, shape, curve or point string into DPW, world
    // coordinates; their number.
    int32_t ElemVertices(const TDgnElement& El, int32_t Max);
    // The frame of a text as the font library draws it in the current view; false without labels, a font
    // library or a view.
    bool TextFrame(const TDgnElement& El, std::array<TDPoint, 10>& Frame);
    // The element of a selection record into the model's current element; nullptr when unreadable.
    TDgnElement* ReadSel(const TObjSelect& oi);
    std::string LineStyleName(int32_t Id) const;
    // The listing lines of the element's user attributes.
    void LinkageLines(const TDgnElement& El, std::vector<std::string>& ss) const;
    // A record per linkage of entity Entity of the model's current element.
    void AppendLinked(TObjSelectFile& sf, int32_t Entity);
    // The search's tests that keep an element out.
    bool SearchSkips(const TDgnElement& El) const;
    // One found element (a cell, complex or shared cell with its parts) into BlObj.
    void SnapFound(TDgnElement& El, THledRec& X, TBlizObj& Bl, const TShiftState& esh);
    void SnapCell(TDgnElement& Cell, THledRec& X, TBlizObj& Bl, const TShiftState& esh);
    // The geometry of one element offered to the snap operations; hits go to Finder.
    void SnapElem(const TDgnElement& El, THledRec& X, TBlizObj& Bl, TBlizkeGds& Finder,
                  const TShiftState& esh);
    // One element on the views of the broker that show this source.
    void RedrawOnViews(TDgnElement& El, uint16_t mode, bool doBMP, bool ShrCells);

    std::unique_ptr<TDgnObj> FObj;
    std::map<const uint8_t*, std::unique_ptr<TDgnParLvl>> FParLvl; // the blocks of the view parameters
    TDgnParLvl FDefaultLvl;                                        // for a view without a block
    std::unique_ptr<TBlizkeGds> FCellFinder; // a search's finder of one cell's candidates
    std::unique_ptr<TDgnElement> FCompElem;  // a search's component being read
};

} // namespace tarvo
