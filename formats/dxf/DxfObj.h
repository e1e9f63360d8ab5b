// DXF reader: reads the ASCII form of a DXF file into the layer, line-type and style tables, the
// block table with the block elements in one memory stream, and an element store of model-space
// elements (47-byte headers in a temporary record file, their bodies in a temporary stream, numbered
// from 1 in file order) that the drawing source, the import engine and the feature table walk.
#pragma once

#include "display/DgBoxCells.h"     // TBoxCells, TBoxWalk
#include "formats/dxf/DxfRecords.h"
#include "foundation/DSysUtil_CompareRecs.h" // TDxfFeatureRec, TDxfTxFeatureRec
#include "foundation/DSysUtil_Palette.h" // TColorTable256
#include "foundation/SIGLIB.h"
#include "foundation/SIGLIB_CodePage.h" // TCodePage
#include "foundation/SIGLIB_Transf.h"   // T2DTransf, TDataTransfObj

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TBufStream;
class TEMemoryStream;
class TFile_Rec;
class TMemPAnsiCharArray;
class TMemRec;
class TxFile;
class TDxfObj;
class TDxfOcs;

// Classes of group codes; codes above 999 are dk_Vetsi999, a pair not read dk_endfile.
enum TDxfKod : uint8_t {
    dk_nula,
    dk_primtx,
    dk_jmeno,
    dk_osttx1,
    dk_osttx2,
    dk_hexa,
    dk_Ltype,
    dk_textstyl,
    dk_layer,
    dk_idvar,
    dk_X,
    dk_Xn,
    dk_Y,
    dk_Yn,
    dk_Z,
    dk_Zn,
    dk_fient,
    dk_vysent,
    dk_rea1,
    dk_rea2,
    dk_rea3,
    dk_rea4,
    dk_rea_,
    dk_rea_1,
    dk_scale,
    dk_ltscale,
    dk_opak,
    dk_uh1,
    dk_uh2,
    dk_uh3,
    dk_uh_,
    dk_color,
    dk_label,
    dk_PaperSpace,
    dk_spe0,
    dk_spe1,
    dk_spe2,
    dk_spe3,
    dk_spe4,
    dk_spe5,
    dk_spe_,
    dk_nVert90,
    dk_vectx,
    dk_vecty,
    dk_vectz,
    dk_pointer,
    dk_koment,
    dk_nedef,
    dk_cele,
    dk_text,
    dk_klic,
    dk_Vetsi999,
    dk_endfile
};

enum TDxfStat : uint8_t { ds_none, ds_header, ds_tables, ds_blocks, ds_Classes, ds_entit, ds_Object };

// The DXF colour index: red, green, blue of colours 0 to 255.
extern const std::array<TRgbTriple, 256> DxfAciColorTable;

// The keyword text of a kind; "?????" for NONE_ and values beyond the table.
std::string DxfElemNazev(uint8_t Kind);
// The keyword of a value, case ignored; NONE_ when it is none.
TDxfKey DxfKeyOf(std::string_view Value);
// The horizontal (0, 16, 32) and vertical (0, 64, 128) justification code of a text.
uint8_t DxfJustCode(uint8_t HJust, uint8_t VJust);

// Block coordinates into the coordinates that hold an insert, for the copy in column Col and row Row
// of its array: scaled (a scale of 0 counts as 1), turned by the rotation, the block's base point put
// on the insertion point; the copies lie along the turned axes at the unscaled spacing.
T2DTransf DxfInsertTransf(const TDxfInsertBody& B, const TDPoint& Base, int32_t Col = 0, int32_t Row = 0);
// The columns and rows of an insert's array, at least one each.
int32_t DxfInsertCols(const TDxfInsertBody& B);
int32_t DxfInsertRows(const TDxfInsertBody& B);

// A block's outline in its own coordinates: the convex hull of what it draws, its nested inserts
// included (curves by polygons around them), and the box of the hull.
struct TDxfBlockOutline {
    std::vector<TDPoint> Hull;
    TDRect Ext;
};

// A file starting with the sentinel of binary DXF is refused by DxfAnal.
constexpr std::string_view DxfBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

// The reader's current element: header, body buffer, and the transformation of the block insertion
// it belongs to.
class TDxfElemObj {
public:
    TDxfElemObj(TDxfObj* AOwn, int32_t aUroven);
    ~TDxfElemObj();
    TDxfElemObj(const TDxfElemObj&) = delete;
    TDxfElemObj& operator=(const TDxfElemObj&) = delete;

    // Zeroes the header: kind, an empty box, line-type scale 1000.
    void InitEh(uint8_t Kind);
    // At least Value bytes of body; growth rounds up to 1024 and keeps the contents. "Málo paměti"
    // when no memory can be had.
    void TstDatSize(int32_t Value);
    // A body point in world coordinates.
    TDPoint ElToWorld(const TDPoint& P) const;

    uint8_t* PElem() { return FPElem.data(); }
    const uint8_t* PElem() const { return FPElem.data(); }
    int32_t LenFPElem() const { return int32_t(FPElem.size()); }
    // The body as a record of type T, when the body holds one.
    template <class T> T Body(int32_t Ofs = 0) const;

    TDxfObj* Own;
    T2DTransf FromWorld; // world to drawing coordinates
    T2DTransf ToWorld;   // drawing (block) coordinates to world, with the insertions above
    T2DTransf kl0;       // block to drawing coordinates; identity at level 0
    double RotTr = 0;    // rotation added by the insertions, radians
    double ScalX = 1;
    double ScalY = 1;
    int32_t Ur = 0; // nesting level
    TAcadElemHdr Eh;

private:
    std::vector<uint8_t> FPElem;
};

// Line-type mapping: Czech and DXF names of the program's line styles.
struct TMapTypCarRec {
    const char* Name; // UTF-8
    uint8_t Style;
};

class TDxfObj {
public:
    static constexpr int32_t MaxLayers = 4096;
    static constexpr int32_t MaxLTypes = 256;
    static constexpr int32_t MaxStyles = 32;
    static constexpr int32_t MaxBlockElems = 65535;
    // Protocol of the reading (the layer fold); the drawing source routes it to the protocol pane.
    using TProtocol = std::function<void(const std::string& Line)>;

    explicit TDxfObj(const std::string& FileName);
    ~TDxfObj();
    TDxfObj(const TDxfObj&) = delete;
    TDxfObj& operator=(const TDxfObj&) = delete;

    // Reads the whole file: Anal only the tables, blocks and extents; Ent false passes ENTITIES over.
    // A binary DXF raises "Binární DXF není podporováno: %s"; the temporary files go on failure too.
    void DxfAnal(bool Anal, bool Ent);

    // Iteration over the stored elements; NoLim false gives only those whose box meets Lim.
    void StartObjekty(const TDRect& Lim, bool NoLim);
    void StartElemList();
    // Loads the next element's header and body into WElem; false at the end.
    bool NextObjekt();
    // Loads element N whatever the window; false past the end.
    bool GotoObjekt(int32_t N);
    int32_t ElInd() const { return FElInd; }
    int32_t ElemCount() const;
    // The text of a TEXT or ATTRIB body of Len bytes, UTF-8.
    std::string GetElText(const uint8_t* Rec, int32_t Len) const;

    // Feature keys of the current element: false for kinds without a feature.
    bool GetFeatId(TDxfFeatureRec& F) const;
    bool GetTxFeatId(TDxfTxFeatureRec& W) const;
    // Proc with Data and the reader for every stored element in order (the current element loaded).
    using TAnalFeatureProc = std::function<void(void* Data, TDxfObj& Dxf)>;
    void AnalFeature(const TAnalFeatureProc& Proc, void* Data);
    // The numbers of the elements whose feature key equals F under the DXF feature comparison.
    bool ListElemFeat(std::vector<int32_t>& L, const TDxfFeatureRec& F);

    // Selection: bit 0 of a header's estat. The end of a batch change posts SelectionMsg to all
    // forms, as a changed count does outside a batch.
    static constexpr uint16_t SelectionMsg = 1345;
    bool SelectElemFromList(const std::vector<int32_t>* L);
    void ClearSelect();
    void BeginUpdateSelObj() { ++FUpdateSelObjCount; }
    void EndUpdateSelObj(bool SendMsg);
    int32_t SelObjCount() const { return FSelObjCount; }
    void SetSelObjCount(int32_t Value);

    std::string GetLTypeName(int32_t I) const;
    // Sorted names of the line-type mapping (Czech and DXF, UTF-8) with their styles.
    static std::vector<TMapTypCarRec> InitMapTypCar();
    void MapTypCar();

    // Tables and pools
    const std::string& FileName() const { return FFileName; }
    bool JeUtf8() const { return FJeUtf8; }
    TCodePage FileCodePage() const { return FCodePage; }
    const TDRect& LimDxf() const { return FLimDxf; }
    const TLayer* TabLayer() const { return FTabLayer.data(); }
    int32_t LayerCount() const { return FLayerCount; }
    int32_t LTypeCount() const { return FLTypeCount; }
    int32_t StyleCount() const { return FStyleCount; }
    int32_t BlockCount() const { return FBlockCount; }
    const std::array<TLType, MaxLTypes>& TabLtype() const { return FTabLtype; }
    const std::array<TStyl, MaxStyles>& TabStyle() const { return FTabStyle; }
    TMemPAnsiCharArray& ShapeName() const { return *FShapeName; }
    TMemPAnsiCharArray& BlockName() const { return *FBlockName; }
    // The descriptor of a block by its name number; none when absent.
    const TAcadBlockDsc* FindBlock(uint16_t iName) const;
    // The outline of a block by its name number, made once the block table is read; none when the
    // block is unknown or draws nothing.
    const TDxfBlockOutline* BlockOutline(uint16_t iName) const;
    // The box of an insert in the coordinates that hold it: its block's outline through every copy of
    // its array; the insertion point alone when the block draws nothing.
    TDRect InsertBox(const TDxfInsertBody& B) const;
    // The corners of an insert's frame in the coordinates that hold it: its block's box, grown over
    // the array, through the insert's transform; false when the block draws nothing.
    bool InsertFrame(const TDxfInsertBody& B, std::array<TDPoint, 4>& Corners) const;
    int32_t Poc_Entit() const { return FPoc_Entit; }
    // The entities of the BLOCKS and ENTITIES sections left unread, by kind (upper case): what the
    // protocol names at the end of the reading.
    const std::map<std::string, int32_t>& Unread() const { return FUnread; }

    TProtocol Protocol;
    std::unique_ptr<TDxfElemObj> WElem;
    std::unique_ptr<TDataTransfObj> TrObj;
    TColorTable256 MapColor{};
    std::unique_ptr<TMemRec> BlMem;              // TAcadBlockDsc by iName
    std::unique_ptr<TEMemoryStream> FBlockMem;   // the elements of all blocks
    int32_t LtByLayer = -1;
    int32_t LtPlna = -1;

private:
    // Pairs: ReadPair gives none at the end of the file and at a code line that is no number
    // (FBadLine); ReadPairOn reads on after such a line.
    bool ReadPair();
    bool ReadPairOn();
    bool IsKey(TDxfKey Key) const;
    int32_t IntValue() const;
    double RealValue() const;
    void PassTo(TDxfKey Key);
    void PassToEntity();
    void PassToGroup0();
    void CountUnread();

    // Sections and tables
    void DetectEncoding();
    void Reset();
    void ReadSections(bool Ent);
    void EndSteps();
    void ReadTables();
    template <class TOpen, class TPair, class TClose>
    void ReadTable(TDxfKey Own, TOpen&& Open, TPair&& Pair, TClose&& Close);
    void ReadLayers();
    void ReadLTypes();
    void ReadStyles();
    TLType NewLType(std::string_view Name);
    void StoreLayer(const TLayer& L);
    void StoreLType(TLType L, const std::vector<double>& Dashes);
    void StoreStyle(TStyl S);
    static uint8_t FontOfStyle(std::string_view Name);

    // Lookups
    std::string LayerNameOf(std::string_view Value) const;
    int32_t LayerLowerBound(std::string_view Name) const;
    void InsertLayer(int32_t At, const TLayer& L);
    void LayerLookup(std::string_view Value);
    void LTypeLookup(std::string_view Value);
    void StyleLookup(std::string_view Value);
    uint8_t LayerRef(int32_t Index);
    void RemapLayers();
    void RemapLayerBytes(const std::function<void(uint8_t&)>& Remap);

    // Blocks and entities
    void ReadBlocks();
    void ReadBlock();
    void ReadEntities();
    void ReadEntity();
    bool CommonGroup(bool Poly, bool& Paper);
    // The body of the current element: a whole record, then Bytes more from Tail (vertices, a text).
    template <class T> void PutBody(const T& Head, const void* Tail = nullptr, size_t Bytes = 0) {
        WElem->Eh.Len = int32_t(sizeof Head + Bytes);
        WElem->TstDatSize(WElem->Eh.Len);
        std::memcpy(WElem->PElem(), &Head, sizeof Head);
        if (Bytes > 0)
            std::memcpy(WElem->PElem() + sizeof Head, Tail, Bytes);
    }
    void ReadTextGroup(TAcadTx1Rec_& Tx, std::string& Text, bool& Style, bool Attrib, TDxfOcs& Ocs);
    void ReadSimpleEntity(TDxfKey Kind);
    void PlaceText(TAcadTx1Rec_& Tx, const TDxfOcs& Ocs);
    void ReadLwPolyline();
    void ReadPolyline();
    void ReadVertex(TAcadVert& V, bool& HasX, bool& Face);
    void ReadFace(TDxfKey Kind);
    void ReadInsert();
    void ReadAttribRun();
    // The body of a TEXT or ATTRIB: its head, the text's bytes and a zero byte.
    void PutText(TAcadTx1Rec_ Tx, const std::string& Text);
    void StoreText(TAcadTx1Rec_ Tx, const std::string& Text);
    void IncludeTextFrame(const TAcadTx1Rec_& Tx, TDRect& Box);

    // Block outlines: the points and inserts of the block being read, made into outlines once the
    // block table is read.
    void AddOutlineOf(const TDxfElemObj& El);
    void CloseOutline(uint16_t iName);
    void ResolveOutlines();
    void ResolveOutline(uint16_t iName, std::vector<uint8_t>& State);
    // Inserts read before their blocks get their boxes at the end.
    void FixLateInsertBoxes();

    // The element store
    void StoreElement();
    void StoreRecord();

    std::unique_ptr<TxFile> f;
    std::string FFileName;
    bool FJeUtf8 = false;
    TCodePage FCodePage = TCodePage::Cp1250; // of an 8-bit file
    bool FUtf8 = false;
    bool NovaEnt = false;
    bool FBadLine = false;
    bool CtuBloky = false;
    bool JenAnal = false;
    TDxfStat DxfStat = ds_none;
    int32_t kod_num = -1;
    TDxfKod DxfKod = dk_endfile;
    TDxfKey DxfTyp = NONE_;
    std::string Udaj;
    int32_t FPoc_Entit = 0;
    bool FCountUnread = false; // while blocks or entities are read
    std::map<std::string, int32_t> FUnread;
    int32_t In_layer = 0, In_Color = 0, In_Ltype = 0, In_Styl = 0;
    std::unique_ptr<TMemPAnsiCharArray> FShapeName;
    std::unique_ptr<TMemPAnsiCharArray> FBlockName;
    TDRect FLimDxf;
    int32_t FLayerCount = 0, FLTypeCount = 0, FStyleCount = 0, FBlockCount = 0;
    std::array<TDxfKod, 1000> TabStat{};
    std::vector<TLayer> FTabLayer;
    std::array<TLType, MaxLTypes> FTabLtype{};
    std::array<TStyl, MaxStyles> FTabStyle{};
    int32_t FElInd = 0;
    TDRect FLim;
    bool BezLimit = true;
    TBoxCells FCells; // the stored elements by their boxes, for the walks by area
    TBoxWalk FWalk;
    std::unique_ptr<TEMemoryStream> WBlkData;
    int32_t FBlkElemCount = 0;
    TAcadBlockDsc dBlk;
    std::unique_ptr<TFile_Rec> FHdrFile;
    std::unique_ptr<TBufStream> FBodyStream;
    int64_t FBodyEnd = 0;
    // The number element headers keep for each table entry while reading. Layers inserted after
    // elements were written get new numbers, and the headers are remapped to indexes at the end.
    std::vector<int32_t> FLayerRefs;
    // Vertex buffers of POLYLINE and LWPOLYLINE, released at the end of reading.
    std::vector<TAcadVert> PolyA;
    std::vector<TAcadLWVert> PolyB;
    bool FElementsWritten = false;
    struct TBlockShape {
        bool Known = false;
        std::vector<TDPoint> Own;         // hull of the block's own elements
        std::vector<TDxfInsertBody> Refs; // its inserts
        TDxfBlockOutline Outline;
    };
    std::vector<TBlockShape> FShapes; // by block-name number
    std::vector<TDPoint> FBlkPoints;
    std::vector<TDxfInsertBody> FBlkRefs;
    bool FOutlinesReady = false;
    bool FLateInserts = false;
    int32_t FSelObjCount = 0;
    int32_t FUpdateSelObjCount = 0;
    bool FNeedRemap = false;
};

template <class T> T TDxfElemObj::Body(int32_t Ofs) const {
    T v{};
    if (Ofs >= 0 && int64_t(Ofs) + int64_t(sizeof(T)) <= int64_t(Eh.Len) &&
        int64_t(Ofs) + int64_t(sizeof(T)) <= int64_t(FPElem.size()))
        std::memcpy(&v, FPElem.data() + Ofs, sizeof v);
    return v;
}

} // namespace tarvo
