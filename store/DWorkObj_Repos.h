// The element store of one drawing (TAbstractRepos): the header in memory and its properties, the
// address table, the cursors with their element buffers, the catalogue and the active feature, the
// indexes, and the state of batch updates and edits. File-bound operations are virtual; calling one on
// the base raises EAbstractError. TLyxRepos implements them for the drawing file.
#pragma once

#include "foundation/DClasses.h"         // TEBits, TMProjSelObj
#include "foundation/DSysUtil_Palette.h" // TColorTable256
#include "foundation/DSysUtil_Select.h"  // TObjIdent2
#include "foundation/DMemRec.h"          // TMemRec
#include "foundation/DMemRec_Idx.h"      // TMemQydDbIndex
#include "foundation/DSysUtil_Parcels.h" // TParCisVFKA, TMemParQydRec
#include "foundation/DSysUtil_Records.h" // TDataLoadPar
#include "foundation/DSysUtil_ScopeEnd.h"
#include "foundation/DSysUtil_Types.h"   // TTiskProt, TSezTyp
#include "foundation/SIGLIB_Transf.h"    // TDataTransfObj
#include "platform/Controls.h"           // TShiftState
#include "store/DWorkObj_FillAtr.h"
#include "store/DWorkObj_Hooks.h"
#include "store/DWorkObj_Records.h"
#include "store/FeatQyd.h"
#include "store/FeatQyd_Pop.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

namespace platform {
class TStream;
}

class TActFeature;
class TArealObj;
class TReposParcelDb;
class TVfpIdList;
struct TMdbParcRec;
struct TCentrKutlRec0;
class TObjSelectMem;
class TPlochyObj;
class TBlizkeGds;
class TCellIndex;
class TCentrIndex;
class TElemObj;
class TGDSource;
class TMemKatuzeKu12;
class TPolygObj;
struct TCestaRec;
class TGDSourceS;
class TXyzObj0;
class TxFile;
struct TBlizObj;
struct TDSezRec_2;
struct THledRec;
struct TLyxVert_2;
struct TObsBodData;
struct TSelObjVert_2;
class TFile_Rec;
class TPolyOci;
class TSelFastFnObj;
class TWorkSour;
class TXyzActPoint;
struct TWorkSourRec2;

// Store state bits (FStat).
constexpr uint16_t rsHdr = 0x0001;        // header to be rewritten
constexpr uint16_t rsData = 0x0002;       // data written since opening
constexpr uint16_t rsInPlace = 0x0004;    // rewrite changed records in place
constexpr uint16_t rsEdit = 0x0008;       // an element is under edit
constexpr uint16_t rsColors = 0x0010;     // colour table allocated
constexpr uint16_t rsNoSez = 0x0020;      // leave the coordinate list alone
constexpr uint16_t rsInPlaceVfk = 0x0040; // rewrite in place also in VFK edit mode
constexpr uint16_t rsNoLimCmp = 0x0100;   // with 0x4 and 0x20: in place without comparing limits

// Open modes of a store (file-open mode words).
constexpr uint16_t omRead = 64;    // read only, shared
constexpr uint16_t omExcl = 18;    // read and write, exclusive
constexpr uint16_t omShared = 66;  // read and write, shared
constexpr uint16_t omNew = 0xFF00; // a new file

// FModOpen.
constexpr uint8_t moReadOnly = 1;
constexpr uint8_t moEdit = 2;

constexpr uint16_t EFlagVfk = 0x0800;     // taken over from VFK data
constexpr uint16_t EFlagVfkZrus = 0x1000; // cancelled in VFK edit mode

constexpr uint16_t VFlagOrient = 0x0010;
constexpr uint16_t VFlagNeprepOmerne = 0x0020;
constexpr uint16_t VFlagEditVfk = 0x0040;
constexpr uint16_t VFlagEditVfkOff = 0x0080;

using TElem_Set = std::bitset<128>; // bit n: element type code n
using TLvl_Set = std::bitset<128>;  // bit n: level n

// Filter bits of StatF.
constexpr uint32_t sfDefined = 0x1;
constexpr uint32_t sfFeat = 0x4;       // feature filter
constexpr uint32_t sfProj = 0x8;       // project filter
constexpr uint32_t sfNoRect = 0x10;    // no rectangle
constexpr uint32_t sfNoGraph = 0x200;  // no-graphics mark, kept for the caller
constexpr uint32_t sfWithFeat = 0x400; // only elements with a feature

// A cursor filter.
struct TDefTopoRec {
    uint32_t StatF = 0; // sf* bits
    uint16_t Ityp = 0;
    TLvl_Set lkat;
    TElem_Set ltyp;
    TDRect Lim;
    TEBits* EBits = nullptr; // the feature filter's set, not owned
    TMProjSelObj* EProj = nullptr;
};

// A cursor's rectangle as ranges of stored coordinates, so that a walk tests the stored limits of an
// element without converting them. Made by the start that gives the rectangle, for the store's
// conversion, and made again when the store has another conversion.
struct TStoredLimTest {
    void Make(const TDRect& lim, const TDataTransfObj* conv);

    const TDataTransfObj* Conv = nullptr; // made for it; null: not made, or the store has none
    bool Separable = false;   // each world axis comes from one stored axis; else the limits are converted
    bool Swapped = false;     // world X comes from stored Y
    int64_t Lo[2]{}, Hi[2]{}; // the ranges of the stored axes that give world X and world Y
};

// A cursor: its filter, the grid cells of its rectangle and its element buffer, whose element number
// is the cursor's position.
struct TRepStatRec {
    TRepStatRec();
    TRepStatRec(TRepStatRec&&) noexcept;
    TRepStatRec& operator=(TRepStatRec&&) noexcept;
    ~TRepStatRec();

    TDefTopoRec TPR;
    TOkoLim SLimO1;
    std::unique_ptr<TElemObj> ActObj;
    TStoredLimTest LimTest;
};

#pragma pack(push, 1)

// A culture of the point features: the land-kind code of a symbol feature.
struct TKultRec {
    uint16_t IDF = 0;
    uint16_t Kult = 0;
    TShortString<19> Name;
};

// An association: the text and the object that share an identity.
struct TAsocIndRec {
    uint32_t AsocID = 0;
    int32_t TxtInd = 0;
    int32_t ObjInd = 0;
};

#pragma pack(pop)

static_assert(sizeof(TAsocIndRec) == 12);

// Sets state bits for a scope and restores those that were clear, also on failure.
class TStatBits {
public:
    TStatBits(uint16_t& stat, uint16_t bits) : FStat(stat), FAdded(uint16_t(bits & ~stat)) { stat |= bits; }
    ~TStatBits() { FStat &= uint16_t(~FAdded); }
    TStatBits(const TStatBits&) = delete;
    TStatBits& operator=(const TStatBits&) = delete;

private:
    uint16_t& FStat;
    uint16_t FAdded;
};

// Blocks the redraws of a store's drawing source for a scope, also on failure.
class TRedrawBlock {
public:
    explicit TRedrawBlock(TReposSource* gds) : FGds(gds) {
        if (FGds)
            FGds->BlockRedraw();
    }
    ~TRedrawBlock() {
        if (FGds)
            FGds->UnblockRedraw();
    }
    TRedrawBlock(const TRedrawBlock&) = delete;
    TRedrawBlock& operator=(const TRedrawBlock&) = delete;

private:
    TReposSource* FGds;
};

#pragma pack(push, 1)
// A parcel boundary line with the parcels on its two sides in the two evidences.
struct THrToParCisRec {
    int32_t elind = 0;
    uint16_t hst = 0;
    uint16_t IDF = 0;
    TFeat2w MskT;
    uint8_t KN[12] = {}; // TLineCentrID
    uint8_t PK[12] = {};
};
#pragma pack(pop)
static_assert(sizeof(THrToParCisRec) == 36);

// The drawing's parcel table (its database settings): the table file jmtb in the folder jmdb.
struct TDbParc1RecN {
    uint16_t flag = 0; // 0x01 the table is open and readable, 0x02 a database link is connected
    uint16_t sk = 0;
    uint16_t podl = 0;
    uint16_t SumSkKN = 0; // the distinct parcel groups below 3 found in the table, summed
    int32_t parc = 0;
    std::string jmdb;
    std::string jmtb;
};

// A cadastral territory of the centroid index: its code as text and the mask of parcel kind codes found
// (bit 1 shl code).
struct TKatuzeItem {
    std::string Ku;
    uint32_t Mask = 0;
};

// A pass over the live elements with the store and its cursor.
using TReposForEachProc = std::function<void(TAbstractRepos&, TRepStatRec&)>;

// A batch update of a store for a scope, ended also on failure. The end writes the store: its failure is the
// scope's error, unless the scope already fails.
class TUpdateBatch {
public:
    explicit TUpdateBatch(TAbstractRepos& r);
    ~TUpdateBatch() noexcept(false);
    TUpdateBatch(const TUpdateBatch&) = delete;
    TUpdateBatch& operator=(const TUpdateBatch&) = delete;

private:
    TAbstractRepos& FR;
    TScopeEnd FKonec;
};

// The loader of an import: fills the store from the input file jmi for the drawing jmo and writes its
// protocol lines through the store's TiskProt.
using TReposLoadData =
    std::function<void(TAbstractRepos& sender, const std::string& jmi, const std::string& jmo)>;

// The levels of the plain starts of a pass, and the empty box of a pass without a rectangle.
TLvl_Set Levels1To127();
TDRect NoLimits();
// The element types of the given codes.
TElem_Set ElemTypes(std::initializer_list<uint8_t> codes);

// Point parts of a numbering series run from 1 to 3999.
constexpr int32_t MaxBoNumbering = 4000;

// The land-kind code of a culture symbol number; 0 for any other.
uint16_t ZnKultToDruhPoz(uint32_t symbol);
// The 12-digit form of a number in the form of a list kind: converted from 15 digits for ss_qy15.
TCisloBoduK ToCisloK(TSezTyp sezTyp, const TCisloBoduKM& value);

// The template file "TmpGds" of the extension in the folder, from which temporary drawings are made.
std::string WorkTemplateName(const std::string& dir, const std::string& ext);

// The most a drawing holds in memory (HoldInMemory): an auxiliary drawing of a few hundred thousand
// elements; a larger one (a whole territory's) is worked windowed, as every drawing is.
constexpr int64_t ReposStropPameti = int64_t{256} << 20;

class TAbstractRepos {
public:
    TAbstractRepos();
    TAbstractRepos(const TAbstractRepos&) = delete;
    TAbstractRepos& operator=(const TAbstractRepos&) = delete;
    virtual ~TAbstractRepos();

    // Header properties: a change marks the header to be rewritten (rsHdr), an equal value does not.
    virtual void SetHint(std::string_view value);
    virtual void SetDbDir(std::string_view value);
    virtual void SetLokalita(std::string_view value);
    virtual void SetMapScale(int32_t value);
    virtual void SetDrawScale(int32_t value);
    virtual void SetLimits(const TDRect& value);

    // The file-bound operations.
    virtual std::string GetFileName() const;
    virtual void HdrToHdrD(uint8_t* hdrD);
    virtual void HdrDToHdr(const uint8_t* hdrD);
    virtual void WriteNewDatF(const uint8_t* hdrD);
    virtual void WriteHdrD(const uint8_t* hdrD);
    virtual void OpenDatF(const std::string& fileName, uint16_t mode);
    virtual int32_t CreateIndex();
    virtual void CloseDatF();
    virtual void PackDatF();
    // The body and attributes after the head; the feature record by mode: 0 cleared, 1 the active
    // feature, 2 from the catalogue. False (ElFeat cleared) when they cannot be read.
    virtual bool LoadElemFeat(TElemObj& el, int32_t mode);
    // Posts the cursor's element and puts it at position 0 (for NextObjektSeq).
    virtual void StartAll(TRepStatRec& c);
    // The next live element in number order, elements under edit too; no posting.
    virtual bool NextObjektSeq(TRepStatRec& c);
    // The first live element in number order whose 64-bit attribute of the kind holds the value, the
    // cursor standing on it; false when none does.
    bool NajdiElemAtr(TRepStatRec& c, int64_t value, uint16_t kind);
    virtual void ChangeOldFeat(std::vector<uint16_t>& table);
    virtual int32_t AnalOldFeat(std::vector<uint16_t>& table);
    virtual int32_t ChangeLyxFeat(const std::string& fileName, std::vector<uint16_t>& table);
    virtual void SetaIDF(uint16_t value);
    virtual bool ReCreate(platform::TStream& source, bool keepBackup);
    virtual void LoadHdrD(uint8_t* hdrD);
    virtual int32_t GetData(void* buffer, int32_t len);
    virtual void CopyToStream(platform::TStream& target, bool systemOnly);
    // The live records of levels 1 to 127 and the system records, selected ones only when any was
    // selected, converted for the target generation (TrElem); no end mark.
    virtual void CopyToStreamEx(platform::TStream& target, bool systemOnly, TMemKatuzeKu12* territories,
                                int32_t targetForm);
    // The live records in file order, each in the work cursor's buffer handed to keep; the ones it keeps written
    // to target (the record, then its attributes) and counted in written, the buffer never posted back.
    void WriteRecords(platform::TStream& target,
                      const std::function<bool(int32_t n, const TObjIndex& e, TElemObj& el)>& keep,
                      int32_t* written = nullptr);
    // The copy in another rounding unit: every live record in file order converted by TrZaokr into target;
    // one without a rule goes to skipped (type code, element number) and is left out. written counts the
    // records written, also when the walk fails.
    void CopyJineZaokr(platform::TStream& target, const TDataTransfObj& to, TRoundType unit, const TDPoint& origin,
                       const std::function<void(uint8_t, int32_t)>& skipped, int32_t& written);
    virtual bool ReadElemHdr(TElemObj& el);
    virtual int32_t AddObj(TElemObj& el);
    virtual bool DeleteElement(TRepStatRec& cursor);
    virtual bool UnDeleteElement(TRepStatRec& cursor);
    virtual bool UndelVFK(TRepStatRec& cursor);
    virtual bool StartEditElem(const TObjIdent2& ident);
    virtual void SaveElement(TElemObj& el, bool ParBool);
    virtual void ReWriteElement_1(TElemObj& el, bool flag);
    virtual void FlushAutoInc() {}
    virtual void FlushData() {}
    // The whole drawing file from offset 0; false without a stream, a file or when the copy fails.
    virtual bool DatFToStream(platform::TStream* /*target*/) { return false; }
    // On: the drawing's file and its address table are held in memory, the file written by FlushData, at
    // the close and when it is turned off; a reopening by packing keeps it. For a drawing that passes
    // work through from end to end and that nothing else reads meanwhile. Best effort: a file of more
    // than ReposStropPameti bytes, or that cannot be read whole, stays windowed, and one that grows past it goes on
    // windowed. Off raises what writing the file raises, after every file was let go that could be.
    virtual void HoldInMemory(bool /*on*/) {}
    virtual void CreateCentrIdx();

    // Starting a pass: the cursor's element is posted, the position is 0. The plain starts admit every
    // type on levels 1 to 127.
    virtual void StartObjekty(const TDRect& lim, bool noRect, TRepStatRec& c, uint16_t ityp = 0,
                              bool noGraph = false);
    virtual void StartObjektyP(const TDRect& lim, bool noRect, TRepStatRec& c, TMProjSelObj* proj);
    // Type and level sets stay as they were; an empty or missing set gives nothing.
    virtual void StartObjektyF(const TDRect& lim, bool noRect, TRepStatRec& c, uint16_t ityp, TEBits* bits);
    virtual void StartObjInKat(const TDRect& lim, bool noRect, TRepStatRec& c, const TLvl_Set& lvls,
                               uint16_t ityp = 0);
    virtual void StartObjInKatTyp(const TDRect& lim, bool noRect, TRepStatRec& c, const TElem_Set& typs,
                                  const TLvl_Set& lvls, uint16_t ityp = 0);
    // A pass of the cursor over the elements of a topology: by features, by project, or by levels and types;
    // its rectangle limits the pass only with StatF 0x40.
    void StartObjektyTopo(const TDefTopoRec& topo, TRepStatRec& c);

    virtual bool ObjToMemObj(TElemObj& el);
    // The drawing's coordinate list, or the points of the selected elements, into a list file of the
    // target's generation; true when the list wrote it.
    virtual bool ExportSezObj(int32_t kind, const std::string& target, TMemKatuzeKu12* territories,
                              const T2DTransf* transf);
    virtual void SplitPolyline(int32_t& piecesIn, int32_t& piecesOut, uint16_t feature, uint32_t& timeMs);
    virtual void ArealToShape(int32_t& in, int32_t& out, uint32_t& timeMs);
    virtual void ArealToLine(int32_t& in, int32_t& out, uint32_t& timeMs);
    virtual int32_t ArealToShapeNovyInd(int32_t elInd, bool selectedOnly);
    virtual int32_t ArealToLineNovyInd(int32_t elInd, bool selectedOnly);
    virtual void TestArc1(bool breakArcs, double threshold, int32_t& count);
    virtual bool FeatGotoName(std::string_view name);
    virtual void Repair();

    // Header properties.
    std::string Hint() const { return FHint; }
    const std::string& DbDir() const { return FDbDir; }
    std::string Lokalita() const;
    uint8_t KvalVyk() const;
    void SetKvalVyk(uint8_t value);
    uint8_t TypParCis() const;
    void SetTypParCis(uint8_t value);
    uint8_t TypCis() const { return Hdr0.hdrM.TypCisl; }
    void SetTypCis(uint8_t value);
    int32_t DelkaCB() const;
    int32_t MapScale() const { return Hdr0.hdrM.MerVyk; }
    int32_t DrawScale() const { return FDrawScale; }
    double TxMerKoef() const { return FTxMerKoef; }
    const TDRect& Limits() const { return Hdr0.hdrM.LimD; }
    TRoundType RoundType() const { return TRoundType(Hdr0.hdrM.RoundType); }
    void SetRoundType(TRoundType value);
    uint32_t MaxAsocID() const { return Hdr0.MaxAsoc_ID; }
    void SetMaxAsocID(uint32_t value);
    uint8_t TypVykr() const { return Hdr0.hdrM.VykTyp; }
    bool NeprepocitatOmerne() const { return FNeprepOmerne; }
    void SetNeprepocitatOmerne(bool value);
    bool ModEditVFK() const { return FModEditVFK; }
    void SetModEditVFK(bool value);
    // The mode without touching the header, while it may still be switched on.
    void SetModEditVFK_tmp(bool value);
    bool UpdateMode() const { return FUpdateCount > 0; }

    uint16_t RepStat() const { return FStat; }
    int32_t Count() const { return FCount; }
    int32_t SelObjCount() const { return FSelObjCount; }
    int32_t LastDelElem() const { return FLastDelElem; }
    // Every change posts message 1381 to the main form.
    void SetLastDelElem(int32_t value);
    uint8_t ModOpen() const { return FModOpen; }
    uint16_t OpenMode() const { return FOpenMode; }
    int32_t PostOpenErr() const { return FPostOpenErr; }
    int32_t KnDbTyp() const { return FKnDbTyp; }
    TSezTyp RepXY_2() const { return FRepXY_2; }
    // The two oldest vertex kinds draw lines as 'y' (121) and areas as 6; the later ones as 's' (115)
    // and 'o' (111).
    bool OldVertexKind() const { return FRepXY_2 == ss_xxx || FRepXY_2 == ss_qyd; }
    uint8_t LineElTyp() const { return OldVertexKind() ? 121 : 115; }
    uint8_t AreaElTyp() const { return OldVertexKind() ? 6 : 111; }
    int64_t PredcisliHdr() const { return FPredcisliHdr; }
    // The prefix taken again from the header once its area, territory part or sketch changed.
    void ObnovPredcisliHdr();
    uint16_t aIDF() const { return FIDF; }
    const TFeatureRec& aFeat() const { return FAFeat; }
    const TColorTable256& MapColor() const { return FMapColor; }
    bool IsWritable() const;
    // Raises "Výkres je otevřen pouze pro čtení" for a store that may not write.
    void CheckWritable() const;

    // The database alias and its password. The password lives in the per-user secret store keyed by
    // drawing and alias; the header keeps only the alias and random fill.
    void SetDbAlias(std::string_view alias, std::string_view heslo);
    void GetDbAlias(std::string& alias, std::string& heslo);
    // The header record rewritten with Hdr0.
    void ReWriteHdr0();

    // Batch updates nest; the outermost end flushes.
    void BeginUpdate();
    void EndUpdate();
    // A new element identity: MaxOID + 1, written at once outside a batch.
    int32_t NewOID();

    // The area identity list of the kind (4204, 4205 or 4206) made anew from the drawing's identifier
    // texts of that kind; true when it holds any.
    bool InitVfpIdList(uint16_t kind);
    TVfpIdList* VfpIdList() const { return FVfpIdList.get(); }
    // The perimeter identifiers of the list (made anew from attribute 4204) as text labels of the areas
    // that hold them, the others with their marker; ordered by the first label. The number of label lists
    // made for identifiers.
    int32_t CislaObvoduPU(TArealObj& P);
    // The centroid index rebuilt for the agricultural parcels.
    void InitLpisParCis();
    // Every centroid of levels 1 to 127 becomes a label of the map (kind 1: a lettered one takes its text
    // position as its point) or a lettered one (any other kind: a label of the map takes the text point of
    // its layout); kind 0 changes nothing.
    void ChangeTypCentr(uint8_t kind);
    // The cultures of the point features of groups 6 and 8.
    void InitKultList(std::vector<TKultRec>& list);
    static uint16_t KultListIDFtoKult(const std::vector<TKultRec>& list, uint16_t idf);
    // Rebuilds the database-link index from the attributes 0x4001 of the live elements.
    void SetDbLnk0();
    bool IsEditLineVFK() const;
    // Removes the feature filter of every cursor that uses the set.
    void TestFreeSEBits(const TEBits* bits);
    // TopoX_1 emptied over a new empty feature set of the catalogue (none without one), the old set handed
    // back by the cursors first; the new set.
    TEBits* ObnovTopoX_1();
    // Adds to list every vertex of a line, or of every ring of an area, whose stored X and Y equal the
    // point; returns the list's count. Raises "prog. Tlist=nil" without a list.
    int32_t FindPlVertPtr(const TElemObj& el, std::vector<int32_t>* list, const TLPoint& p) const;

    // Stock comparators.
    CompareType CompMemParQyd(const void* p1, const void* p2) const;
    CompareType CompMemParQydLV(const void* p1, const void* p2) const;
    CompareType CompMemParEl_Ind(const void* p1, const void* p2) const;
    CompareType CompMemParQYD_ID(const void* p1, const void* p2) const;
    CompareType CompMemParPAR_ID(const void* p1, const void* p2) const;
    // By parcel id, then the rows of one id by bit 0x20000 of their flags (clear first).
    CompareType CompMemParID_PAR(const void* p1, const void* p2) const;
    CompareType CompIDXX1(const void* p1, const void* p2) const;
    CompareType SortIDXX(const void* p1, const void* p2) const;

    // Point numbers between the elements' 12-digit form and the form of the drawing's list.
    TCisloBoduK ToCisloK(const TCisloBoduKM& value) const;
    TCisloBoduK ToCisloK(const TCisloBoduM& value) const;
    TCisloBoduKM ToCislo(const TCisloBoduK& value) const;
    TCisloBoduKM ToCislo(const TCisloBoduM& value) const;
    // From the parts: territory code, territory part (the prefix of a 15-digit number), point, sketch.
    TCisloBoduKM ToCislo(int32_t Kat, uint16_t aKu, uint16_t aCb, int32_t aZpmz) const;
    // A number without its point part: a point without number.
    bool JeBezCb(const TCisloBoduKM& value) const;
    bool TestVcbNotNul(const TCisloBoduKM& value) const;
    // A number of the point field (the geodetic control).
    bool JeBodPole(const TCisloBoduKM& value) const;
    // Completeness: bit 0 point part, bit 1 sketch usable, bit 2 territory; 7 complete.
    int32_t TestCisla(const TCisloBoduKM& value) const;
    bool C3KuJe0(const TDSezRec_2& p) const;
    int64_t Predcisli(const TCisloBoduKM& value) const;
    static int64_t PredcisliK(const TCisloBoduK& value);
    static int64_t PredcisliM(const TCisloBoduM& value);
    // MaxPID + 1, after MaxPID took the list's record count.
    int32_t NewPID();
    static std::string TiskCisBodK(const TCisloBoduK& value);
    static std::string TiskCisBodM(const TCisloBoduM& value);
    std::string TiskCisBod(const TCisloBoduKM& value) const;
    std::string TiskCisBodD(const TCisloBoduK& value) const;
    std::string Tisk_Vcb(const TCisloBoduKM& value) const;
    std::string TiskZpmz_Vcb(const TCisloBoduKM& value) const;
    std::string TiskKU_Zpmz_Vcb(const TCisloBoduKM& value) const;
    // The next free numbers of the internal and the substitute series, in the list's form; the counter
    // keeps the number until a point takes it. The 15-digit internal series runs on the substitute counter.
    TCisloBoduKM NewIntCb();
    TCisloBoduKM NewNahCb();
    TCisloBoduK NewIntCbK();
    TCisloBoduK NewNahCbK();
    TCisloBoduM NewIntCbM();
    TCisloBoduM NewNahCbM();
    // The database point numbers (loaded with the point-list link): state 0x1000, or 0x1200 for data
    // state 1.
    bool TestBodSezVfk(TSezTyp sezTyp, const TCisloBoduK& cb, uint16_t& stat) const;
    bool TestBodSezVfkM(TSezTyp sezTyp, const TCisloBoduM& cb, uint16_t& stat) const;
    bool TestBodSezVfkKM(TSezTyp sezTyp, const TCisloBoduKM& cb, uint16_t& stat) const;
    bool GetBodSezVfk(TSezTyp sezTyp, const TCisloBoduK& cb, TVfkSezRecN& rec);
    bool GetBodSezVfkM(TSezTyp sezTyp, const TCisloBoduM& cb, TVfkSezRecN& rec);
    bool GetBodSezVfkKM(TSezTyp sezTyp, const TCisloBoduKM& cb, TVfkSezRecN& rec);
    // 14-byte records: the number in the list's form and its state word, by the list's number order.
    std::unique_ptr<TMemRec> FMCisloBodu0_S;
    // Bit 0 the table is loaded, bit 1 the drawing's points were read after it.
    uint16_t FBylTestMdbSez = 0;
    // How the list's last building left the use counts for the recount that follows it: without them
    // (the recount sets them all), or counted from the building's own work points, which the recount
    // takes when it would read the same points again (no database marks, no labels or sights).
    enum class TSezPocty : uint8_t { Hotove, Chybi, ZeStavby };
    TSezPocty FSezPocty = TSezPocty::Hotove;

    // Element changes. Post writes the main cursor's element while an edit runs.
    void Post();
    // Outside an element edit the main cursor's element is written when changed and forgotten, so that the
    // next positioning reads it from the store, whatever another cursor or the list wrote meanwhile.
    void InvalidateMainCursor();
    bool EndEditElem();
    bool DelObj(TRepStatRec& c, int64_t n);
    // Elements that must not be deleted: "ID PÚ" outside VFK edit mode; in it VFK elements of a
    // confirmed geometric plan or the orientation map, centroids, and lines of a topology-1 feature.
    bool NelzeZrusit(TElemObj& el);
    // Nothing without StatF 0x1; the count of deletions made.
    int32_t DelObjTopo(const TDefTopoRec& f);
    int32_t DelObjInKatTyp(const TDRect& lim, bool noRect, const TElem_Set& typs, const TLvl_Set& lvls);
    // The count of selected elements it tried.
    int32_t DelSelected();
    int32_t UnDelVeVFKSelected();
    // Batch change of the selection: the outermost end with send posts 1345 to every form.
    void BeginUpdateSelObj();
    void EndUpdateSelObj(bool send);
    // The main cursor over the sets with proc, changes rewritten in place, the list left alone.
    void ModifyAllElem(const TDRect& lim, bool noRect, const TReposForEachProc& proc, const TElem_Set& typs,
                       const TLvl_Set& lvls);
    void ClearAtr_Node();
    // The lines and centroids of the land-register (PK) and the cadastral (KN) parcel features.
    void TestPkStav(int32_t& lines, int32_t& centroids);
    void TestKnStav(int32_t& lines, int32_t& centroids);
    // The exchange-file identifiers of a VFK element; the count.
    int32_t GetVfkID(TRepStatRec& c, std::span<TVfkIdRec> ids);
    void SelOVeToVert(const TSelObjVert_2& sv, TLyxVert_2& v, const TDataTransfObj& tr) const;
    // Only an exclusively opened store packs.
    void Pack();
    int32_t SaveToWorkEl(TElemObj& line);
    // Posts and flushes, then writes the template files "TmpGds" of the drawing's family into the folder:
    // the drawing and the list's data, notes and protocol, each whole and atomically. A part the drawing
    // lacks is not written, and an older template file of its name is removed. True when all is written.
    bool SaveToWorkDir(const std::string& dir);
    // Cancels the culture symbol of a parcel.
    bool DeleteZnKult(int64_t parId);
    // Places the crossed-out symbol and the cancellation mark of a cancelled culture symbol.
    int32_t DokonciDeleteZnKult(const TElemObj& sym, bool cancelledInVfk, bool importCheck);

    // Element flags in the address table.
    void ClearStat(uint16_t mask, const TLvl_Set& lvls, const TElem_Set& typs);
    // The number of elements touched.
    int32_t SetStat(uint16_t mask, const TLvl_Set& lvls, const TElem_Set& typs);
    void ClearStatF(uint16_t mask, TEBits* feats);
    void SelectAll();
    void DeSelectAll();
    void SetVisibleAll();
    // A changed count; outside a batch change of the selection 1345 goes to every form.
    void SetSelObjCount(int32_t n);
    // The entries of the types (all entries for an empty set).
    void Clear_eInd(const TElem_Set& typs);
    void Clear_eFlg(const TElem_Set& typs);
    bool ClearCastiGP();
    // The distinct feature ids of the live elements, ascending, in 2-byte records.
    std::unique_ptr<TMemRec> AnalFeat();
    // The current feature becomes the catalogue's.
    void SynchronIDF();
    // The element takes the feature with its level and display header; it becomes the current feature.
    void PutFeature(TElemObj& el, const TFeatureRec& f);
    int32_t GetTopN(uint16_t idf);
    void InitParcHrany();
    // The grid of lines over the elements of FBits, or of the sets; the number of elements.
    int32_t OciKatF();
    int32_t OciKat(const TLvl_Set& lvls, const TElem_Set& typs);
    int32_t OciKatIDF(const TLvl_Set& lvls, const TElem_Set& typs);
    void StartTopoL(TDefTopoRec& t, const TLvl_Set& lvls, const TElem_Set& typs);
    void StartTopoF(TDefTopoRec& t, const TEBits& feats);
    void SetTopoLim(TDefTopoRec& t, const TDRect& lim);
    void StartMObjInd(TDefTopoRec& t);
    void TestMProj();
    // The project drawing: the file of its list (project mode while it names an existing file), the list of
    // permitted drawing functions, and the project's name while the list is usable.
    std::string ProjKresName() const { return FJeProjKresleni ? FProjKresName : std::string(); }
    void SetProjKresName(const std::string& name);
    bool JeProjKresleni() const { return FJeProjKresleni; }
    TSelFastFnObj& MProj();
    std::string ProjKresHdr;
    // The project entry of an element's feature (FindInProjektBezDH: without the display header, sort first
    // sorts the list by feature): -2 when the list is not usable, -1 when not found, else its index.
    int32_t FindInProjekt(const TAnalFeatRecA& f, TMenuFastFnRec* entry);
    int32_t FindInProjektBezDH(const TAnalFeatRecA& f, bool sort, TMenuFastFnRec* entry);
    // The project menu's entry of the element under edit; false when the list is not usable.
    bool GetProjKresFn(TMenuFastFnRec& entry);
    // Every element not of a confirmed plan or the orientation map takes the display header of its project
    // entry; true when any changed.
    bool OpravDleProjKres();
    THrToParCisRec* PMemHrPar = nullptr;
    std::unique_ptr<TMemRec> mObjIndX; // 4-byte element numbers
    std::unique_ptr<TSelFastFnObj> FmProj;
    int32_t NotVisCount = 0;

    // Drawing defaults.
    void InitDefParams();
    void TestDefParams();
    static void DefTxtPar(TGdsTxParam& p);
    // The feature's lettering, the drawing's default without it (false).
    bool GetTxtPar(uint16_t idf, TGdsTxParam& p);
    // A text element of feature f as the tools letter it: the feature's id, level, display header, font
    // and size, no frame colour, frame kind 128; without the feature in the catalogue the drawing's default
    // lettering on level 1.
    void InitFeatText(TElemObj& el, const TFeatureRec& f);

    // Protocols: the store's outlet, the import's protocol file, the point tables of the list.
    void TiskProt(bool crlf, const std::string& text);
    void PrnWriteLine(bool crlf, const std::string& text);
    int32_t TiskBodHdr();
    void TiskObsBod(const TObsBodData& ob);
    // The list point of the number; 15-digit lists by their own form, others through TiskBodSez_2.
    void TiskBodSez(const TCisloBoduKM& cb);
    void TiskBodSez_2(const TCisloBoduK& cb, const std::string& suffix);
    // The protocol block of a crossing point of two lines: an empty line, "3 - Průsečík přímek", the point
    // header, the defining points, a line of dashes (78 in lists with positions, else 56) and the crossing
    // point followed by suffix.
    void TiskPrusecik(std::span<const TDSezRec_2> body, const TDSezRec_2& bod, const std::string& suffix);
    std::unique_ptr<TxFile> FPrn1;

    // Object listings of the information window, appended to ss: an element with the selected vertex
    // d2 (ObjList_2; ObjList takes the vertex of the picked point number on an areal), or what a
    // selection names, a point of the coordinate list or an element read with dSt.
    void ObjList(TElemObj& el, const TObjSelect& oi, std::vector<std::string>& ss);
    void ObjList_2(TElemObj& el, int32_t d2, std::vector<std::string>& ss);
    void SelObjList(const TObjSelect& oi, std::vector<std::string>& ss);

    // An import with its protocol "<jmo>.QYI": the input and the date, the loader's lines and the time
    // taken, the loader and the work list in one batch update. Nothing without a loader. An exception
    // of the loader or the list passes on with the protocol closed (its lines so far kept), the batch
    // ended and the protocol outlet restored. recountFollows as for CreateWorkSez.
    void ReposLoadData(const TDataLoadPar& dlp, const std::string& jmi, const std::string& jmo,
                       const TReposLoadData& proc, bool recountFollows = false);

    // The link to the coordinate list. The extensions of the list and of the drawing by generation.
    std::string Seznam_Ext() const;
    std::string Vykres_Ext() const;
    // Creates a new empty list file (the extension replaced) and makes it the drawing's list.
    void ZalozXYZ(const std::string& fileName, int32_t NahrSK);
    // Opens the drawing's list, or creates it unless read-only; true only when it created one.
    bool TestOpenSez(bool RO, uint16_t aTypOpen);
    // Fills a newly created list with all points of the drawing and writes PIDs and numbers back, and
    // gives each list point its use count by position. With recountFollows the caller recounts the
    // uses next (TestBodySezN), which sets every count anew: the counts by position are left out, and
    // the uses are counted from the building's work points where these are the points the recount
    // would read, so that it need not walk the drawing again; otherwise that recount runs to its end.
    void CreateWorkSez(const TDataLoadPar& par, bool recountFollows = false);
    // The element's points into the list when it is saved, and out of it when it is deleted.
    void BodyDoSeznamu(TElemObj& ActObj, bool natvrdo);
    void BodyZeSeznamu(TElemObj& ActObj);
    void WorkSourToElem(const TWorkSourRec2& r, TElemObj& el) const;
    static int32_t GetElemPid(const TElemObj& el, int32_t i);
    // The segments, arcs and circles of the line aObj offered to the running snap search through the
    // snap operations of the store's drawing source (none: nothing offered); every hit goes to BlObj.
    void InPolyl(TElemObj& aObj, THledRec& X, TBlizObj& Bl, TBlizkeGds& BlObj,
                 const platform::TShiftState& esh);
    // Recounts the drawing's use of every list point and marks the points the VFK database knows. ESC
    // stops it with every count as it was, unless the list was built without its counts.
    void TestBodySezN();
    void DoplnXYStavDat();
    void SetBodVeVFK(const TFuncBoolCBKU& f);
    // With PostOpenErr bit 0 (cleared): symbols not from VFK become type 113 with the number, quality and
    // position of their nearest list point (15-digit lists only).
    void DoPostOpenErr();
    // Vertices into every segment of the polyline longer than MaxDel (metres); true when any was inserted.
    bool VlozBody(TRepStatRec& c, const TTiskProt& prot, double MaxDel, int32_t elInd);
    // The number check of a work point of an element of type typ (its work flags and quality code).
    bool TestCbWork(TWorkSourRec2& r, uint8_t typ);
    std::unique_ptr<TWorkSour> eSez1;
    TFuncBoolCBKU FBodVeVFK0;
    // Elements without point numbers of any feature give work points.
    bool FTakeBezCisla = false;

    // Element elInd read into el without posting: entry, head, body and attributes; false when it
    // cannot be read.
    bool ReadElInd(int32_t elInd, TElemObj& el);
    // The same with its address-table entry already read.
    bool ReadElInd(int32_t elInd, const TObjIndex& entry, TElemObj& el);

    // Steps: true with the element in the cursor's buffer, false with the position on the last entry.
    // Entries are rejected first (deleted, cells, feature, type, level, under edit); all takes every
    // entry. The entry's feature becomes the active one.
    bool NextElIdx(bool all, TRepStatRec& c);
    bool NextElHdr(bool all, TRepStatRec& c);
    // Then the exact limits (touching counts), the body and the catalogue feature, the project filter.
    bool NextObjekt(TRepStatRec& c);
    // Without posting, for callers that must not write; a missing feature set is dropped, elements
    // without feature pass it, elements under edit never do.
    bool NextObjektRO(TRepStatRec& c);
    // Every entry, deleted ones too.
    bool NextObjektAll(TRepStatRec& c);

    // Positioning by element number. GotoElInd finds deleted elements and elements under edit; past
    // the end the position is number - 1. GotoObj finds deleted elements, GotoObj_ only live ones.
    bool GotoElInd(int32_t n, TRepStatRec& c);
    bool GotoObj(TRepStatRec& c, int64_t n);
    bool GotoObj_(TRepStatRec& c, int64_t n);
    // The stored limits, the empty box when the element cannot be read.
    TLRect GetObjLim(int32_t n);
    // Calls proc for every live element through the work cursor; an empty proc does nothing.
    void ForEach_(const TReposForEachProc& proc);
    // Exchange the main and the saved cursor; in pairs they keep a pass of the main cursor.
    void SaveStat();
    void RestoreStat();

    // Stored box to metres: both corners through the converter.
    TDRect ToLimD(const TLRect& r) const;
    TLRect ToLimL(const TDRect& r) const;
    // Widens the drawing limits by a stored point.
    void LpToLimits(const TLPoint& p);
    // The limits recomputed; the entry's cells follow. True when they changed.
    bool RecomputeLimits(TElemObj& el);
    // Recomputes the limits of every element and the drawing limits; returns how many changed.
    int32_t RecalcLimits();
    // The box of the selected elements.
    TDRect ComputeSelLimits();
    // The current feature from the catalogue (zero record when unknown).
    void SynchronIDF(uint16_t idf, const TFeatureRec& feat);

    // Links to the rest of the system.
    TReposSource* FGds = nullptr;
    // The display source that shows the store, for frames as drawn in its current view; may be none.
    TGDSourceS* WGds = nullptr;
    // The source gets the store's converter and deviation type; a "DKMO" source its fill attributes.
    void SetWGds(TGDSourceS* gds);
    TGDSource* WGdsSource() const;
    // The thematic fills of a "DKMO" source; none for other sources.
    std::unique_ptr<TFillAtrObj> FillAtrObj;
    // The fill record of the element last prepared for drawing (ObjToMemObj).
    TFillAtrRec FFillAtrRec;
    // The drawing's coordinate list, none until the point-list link opens one.
    std::unique_ptr<TXyzObj0> XSezObj;
    TReposEditForm* EditForm = nullptr;
    std::unique_ptr<TDataTransfObj> TrObj;
    TTiskProt FTiskProt;

    // Header in memory.
    TReposHdrM1 Hdr0;
    TAutoIncRec AutoInc;
    std::string FHint;
    std::string FDbDir;
    TDefLyxParamN DefLyxParMX;
    TSezTyp FRepXY_2 = ss_qyd2;
    int64_t FPredcisliHdr = 0;
    int32_t DesMist = 2;
    bool FBodyBudoucnost = false; // new lines may take future points of the list
    int32_t FPlHdrLen = 6;
    int64_t NactenoHlav = 0; // element heads read so far: what a search loads

    // State.
    uint16_t FStat = 0;
    uint16_t FOpenMode = 0;
    uint8_t FModOpen = 0;
    int32_t FCount = 0;
    int32_t FUpdateCount = 0;
    int32_t FUpdateSelObjCount = 0;
    int32_t FSelObjCount = 0;
    int32_t FLastDelElem = -1;
    int32_t EdIndex = 0;
    int32_t LastSaveElInd = 0;
    int32_t FPostOpenErr = 0;
    int32_t FKnDbTyp = 0;

    // Drawing parameters.
    int32_t FDrawScale = -1;
    double FTxMerKoef = 0;
    double FMultFaktSymb = 1.0;
    TColorTable256 FMapColor{};
    uint8_t OneColor = 15;
    TDispHdr DhElem;
    bool FNeprepOmerne = false;
    bool FModEditVFK = false;
    // The user's tolerances (metres) of extending a line to a target: within Tol_Dotah1 of a target
    // vertex the target is split at that vertex, within Tol_Dotah0 the crossing also moves onto it.
    struct TParamUziv {
        float Tol_Dotah0 = 0.01f;
        float Tol_Dotah1 = 0.05f;
    } ParamUziv;

    // Features.
    std::unique_ptr<TFeatureQYD> LFeaM;
    // The catalogue's feature of that name; an empty record without the catalogue or the name.
    TFeatureRec FeatureByName(std::string_view name);
    std::unique_ptr<TActFeature> ActFeat; // what new elements become
    bool JeFeat = false;
    uint16_t FIDF = 0;
    TFeatureRec FAFeat;
    int32_t FeatInd1 = -1;
    TEBits FBits;
    TEBits BLineTets;
    std::array<uint16_t, 13> ZnKultIDF{}; // by land-kind code 2 .. 14
    uint16_t IdfZrus2 = 0, IdfZrus1 = 0, IdfKoleje = 0, IdfPrehBodPol = 0;
    uint16_t IdfIdOpu = 0, IdfIdMdp = 0, IdfIdBpej = 0, IdfBremNov = 0;
    uint16_t symbZrus2 = 0, symbZrus1 = 0;

    // Indexes.
    std::unique_ptr<TFile_Rec> AdrF;     // address table, entry n = element n
    std::unique_ptr<TCellIndex> CellIdx; // its entries by grid cells, for the walks by area
    std::unique_ptr<TCentrIndex> CentrId;
    int32_t CetntrTyp = 0;
    // While set, all centroid-index records of one parcel number compare equal (searches and the rebuild).
    bool VcetneDuplicit = false;
    // The order of the centroid index: parcel number, then (unless VcetneDuplicit) element number.
    CompareType CompCentr(const void* P1, const void* P2) const;
    // The territories of the centroid index, in index order.
    std::vector<TKatuzeItem> KatuzeList;
    std::unique_ptr<TMemRec> FAsocIndA; // TAsocIndRec, by AsocID
    // The association of the identity, null without one.
    const TAsocIndRec* FindAsoc(uint32_t asocId);
    std::unique_ptr<TMemRec> mAsocEl;   // 16-byte records
    std::unique_ptr<TMemQydDbIndex> DbLnk0;
    int32_t ActDbLnk0 = -2;
    std::unique_ptr<TVfpIdList> FVfpIdList;
    std::unique_ptr<TMemRec> MemParQyd;     // TMemParQydRec
    std::unique_ptr<TMemRec> MemHrToParCis; // 36-byte records
    TDbParc1RecN DbParc1R;

    // Cursors.
    TRepStatRec St, sSt, wSt, dSt, x_St, i_St;
    // The element buffers of an edit: the edited part and the unchanged parts before and after it.
    std::unique_ptr<TElemObj> EdObj, PrecObj, SuccObj;

    // The topology graph of a definition: the path stream rewritten with one 36-byte record per edge
    // (edge k at (k - 1) × 36), the node records written to Uzly sorted by node and edge; nHran edges,
    // nUzlu node records, ByloZpres when a refined element took part, T in milliseconds, n2 always 0.
    // Raises "Topologie nezadána" for a missing or undefined topology.
    void Cesty(TDefTopoRec* Topo, int32_t& nHran, bool& ByloZpres, platform::TStream* unused,
               platform::TStream& Uzly, platform::TStream& CestyS, bool BodyDilu, bool Progress, uint32_t& T,
               int32_t& n2, int32_t& nUzlu);

    // Joins the chains of edges through nodes of exactly two edges into their first line; nSpoj the lines
    // appended. With a procedure nothing is deleted or stored: it gets each chain (1) and then every edge
    // left alone (0) in St. GP: with a procedure a chain also ends at a far end without a part point.
    using TSpojHranProc = std::function<void(int32_t)>;
    void SpojHran(TDefTopoRec* Topo, int32_t& nSpoj, const TSpojHranProc& Proc, bool GP, bool BodyDilu,
                  bool Progress, uint32_t& T);

    // Free ends of the lines of type 121 on the levels, each line on its own: marked 0x8000 when it meets
    // another line and 0xC000 when not, or (split) split at its first crossing. nLines the lines taken and
    // the tails added; T in milliseconds, also when a step raises.
    void Pruseciky_0(const TLvl_Set& lvls, int32_t& nLines, bool split, bool progress, uint32_t& T);
    // Every crossing of the lines of types 115 and 121 with a feature on the levels, found through the line
    // grid: a test counts the distinct crossings and lists their points in points (when given); otherwise
    // the lines are split at every crossing, the crossings become points of the coordinate list and the
    // new line ends are linked to them; count the crossings or the splits.
    void PrusOci(const TLvl_Set& lvls, int32_t& count, TObjSelectMem* points, bool test, bool progress,
                 uint32_t& T);
    // The same splitting for the lines whose feature lies in FBits, their marks 0xFF00 cleared first.
    void PrusOciF(int32_t& count, uint32_t& T, bool progress);
    // The crossings of the new easement's lines (feature IdfBremNov, split into segments first) with the
    // parcel boundaries become points of the coordinate list, written to its protocol and inserted into a
    // copy of each easement line in their order along it; count -1 at the start, then the number of
    // easement lines (0 or less: nothing done). The status line shows the number of points inserted.
    void KrizNovBremen(int32_t& count);

    // Segment records (TRozlozRec, DWorkObj_Rozloz.h) of every line of types 115 and 121 appended to f,
    // marked with the drawing number vykN; count the records.
    void RozlozLine(uint8_t vykN, TFile_Rec& f, int32_t& count);
    // One TElVfkIdent per element taken from the exchange file that has an identity there, appended to f;
    // count the records. The parcel label and the proceedings come from the database link when there is one.
    void VybElemVfk(uint8_t vykN, TFile_Rec& f, int32_t& count);
    // A line of four or more vertices with a three-point arc after its first vertex.
    bool IsknTestArc(const TElemObj& el) const;

    // Closed areas of a topology: PloP and Plo_X are made anew (Plo_X keeps the old list's kind), the graph
    // is built (Cesty), its faces become the polygons of PloP and these the areals of Plo_X. WBits, when it
    // holds a bit for every element, gets the bits of the lines used. T in milliseconds; nKat is not used.
    // An exception passes on with the batch ended and the progress controls restored.
    void TvorShape(TDefTopoRec* aTopo, int32_t nKat, std::unique_ptr<TArealObj>& Plo_X, uint32_t& T,
                   bool Progress, bool BodyDilu, TEBits* WBits);
    // Every face of the graph walked once into a closed polygon of PloP with its signed element list.
    void TvorUzavrObj(platform::TStream& Uzly, platform::TStream& CestyS, int32_t nUzlu,
                      const TDefTopoRec& topo, bool BodyDilu, bool Progress, TEBits* WBits);
    // The polygons of PloP into areals of Plo_X: each face with the outlines inside it as holes, and the
    // outlines that lie in no face; PloP is then an empty list, also when a step raises.
    void TvorArealy(TArealObj& Plo_X, bool Progress);
    std::unique_ptr<TPlochyObj> PloP;
    // The area definitions of the project drawing (the project list's file with the extension ".plo"): each
    // section with a name and at least one line and one centroid entry becomes a selection of the project
    // list's indexes. Empty outside project mode or without the file; nothing without a list.
    void TestPloProjekt(std::vector<std::unique_ptr<TMProjSelObj>>* ProjList);
    // The parallel of the line at the signed distance (left positive) as entry 0, and with kontr 1 to 6 the
    // loops cut off from it as further entries (from 2 on those near the line dropped); display-only buffers
    // of the active feature owned by the caller. obloucky: arcs of three points at outer corners.
    std::vector<std::unique_ptr<TElemObj>> Paralela(TElemObj& cara, double Transvers, bool obloucky,
                                                    int32_t kontr, bool JeKK3);
    // The distinct vertex points of the lines of a topology with the number of vertices on each, as a new
    // table of TBodyLineRec in xx sorted by X, then Y; its record count.
    int32_t BodyLine(const TDefTopoRec& aTopo, std::unique_ptr<TMemRec>& xx);

    // Area and parcel numbering (records and the database port in DWorkObj_Cisla.h). Each centroid of the
    // centroid index, in parcel-number order, works on the area of P that holds it. CislaPlochN passes by the
    // list's area kind (KN and PK numbers, primary and secondary), collects conflicting centroids (pairs of
    // TCentrPolohaRec in konfl) and centroids outside every area (mimo), both may be null; sel is set when a
    // selected centroid was used or collected. With ownRegister the secondary pass is left out: the areas of a
    // KN kind take only KN numbers, those of a PK kind only PK numbers. The result is the number of area
    // records written.
    int32_t CislaPlochN(TArealObj& P, int32_t typCis, TMemRec* konfl, TMemRec* mimo, bool pk, bool& sel,
                        bool ownRegister = false);
    // The closed areas of the topology as a new list of the kind: its lines' status bits 0xFF00 cleared, the
    // topology started, the areas built (with progress when asked) and given their limit index; marks, when
    // it holds a bit for every element, gets the bits of the lines used. Without areas the list is empty.
    std::unique_ptr<TArealObj> PlochyTopologie(TDefTopoRec& topo, uint8_t kind, bool progress,
                                               TEBits* marks = nullptr);
    // PlochyTopologie, the areas then numbered by CislaPlochN, whose count goes to pocet.
    std::unique_ptr<TArealObj> CislovanePlochy(TDefTopoRec& topo, uint8_t kind, int32_t typCis, bool pk,
                                               bool progress, int32_t& pocet, TMemRec* konfl = nullptr,
                                               TMemRec* mimo = nullptr, bool ownRegister = false);
    // The centroids of one project selection; 0 at once without one.
    int32_t CislaPlochProj(TArealObj& P, TMProjSelObj* proj, TMemRec* konfl, TMemRec* mimo, bool pk,
                           bool& sel);
    // Geometric-plan areas (types 1, 2, 21, 3), then P ordered by number.
    int32_t CislaPlochGP(TArealObj& P, int32_t typ, bool pk);
    // The older numbering (types 1, 2, 3; others take every centroid), with the label parameters.
    int32_t CislaPloch(TArealObj& P, int32_t typ, bool sort, bool pk);
    // Land-use symbols of the table's features in the numbered areas of P (selection types -1, 1, 99, other).
    void KulturyGP(std::vector<TCentrKutlRec0>& kult, TArealObj& P, int32_t selTyp);
    // Every area without a centroid list gets one with a marker entry at its reference point.
    void DoplnNecentr(TArealObj& P);
    // Land consolidation and soil valuation (DWorkObj_CislaPU.cpp): the identifiers inside the areas of P
    // become text entries of their centroid lists, from the identifier elements of the BPEJ and MDP
    // features (the perimeters: CislaObvoduPU). Each answers the centroid lists it made.
    int32_t CislaBpejPU(TArealObj& P);
    int32_t CislaMdpPU(TArealObj& P);
    // The code texts of "Kód BPEJ" and "Kód ne BPEJ" as text entries of the areas of P: kody the sorted
    // 8-bit codes, mimo (emptied first, may be null) the texts outside every area as TCentrPolohaRec,
    // strany the codes of both sides of every boundary line of an area with one code (TBpejStranaRec).
    // The number of texts placed; 0 when either feature is missing.
    int32_t CislaBonit(TArealObj& P, std::vector<std::string>& kody, TMemRec* mimo,
                       std::unique_ptr<TMemRec>& strany);
    // The side codes onto the lines as attribute 4201 where it is missing or differs; lines taken from the
    // exchange file keep theirs. The number of lines written.
    int32_t SetKodyBpej(TMemRec& strany);
    // The parcel table MemParQyd from the drawing's centroids (only with a cadastral database kind 1 to 3),
    // their index entries numbered by it; true when it holds any record.
    bool Elt_CentrToMemParQyd();
    // The parcel table with the database's parcel data merged in; false when it is empty or nothing matched.
    bool Init_eIndPC();
    // The database's parcels for comparison with the centroids, ordered by parcel number (CentrIndexVfk_PC):
    // Typ 0 every parcel not ended by a proceeding, 1 only those of other territories (with an evidence
    // code and a territory of origin). Empty unless linked to a VFK work database (KnDbTyp 3).
    std::unique_ptr<TMemRec> VfkParToTestMem(int32_t Typ);
    // The fill-in passes of the linking: the former evidence and territory of origin of the centroids
    // from the parcels of other territories, and their land kind, use and parcel flags from the parcels
    // of the database. Centroids deleted, of a confirmed geometric plan or of the orientation map, and
    // text numbers are left alone; nothing happens without a link.
    void Dopln_JineKUzDB();
    void Dopln_PCzDB();
    // The database parcel of the id (KnDbTyp 3 only); false when there is none.
    bool IdToParCisVFKA(TMdbParcRec& rec, int64_t id);
    // The number as the database numbers it: a building parcel (kind 1) of a territory with single
    // numbering is a land parcel (kind 2) there.
    void CentrCisloToDbCislo(int32_t ku, const TCentrCisloX& value, TCentrCisloX& result) const;
    // The drawing's numbering kind of a database parcel by its evidence code, numbering and land kind.
    int32_t DbZdpSkToQydSK(int32_t ZDPAZE_KOD, int32_t DRUH_CISLOVANI_PAR, int32_t DRUPOZ_KOD) const;
    // The land-kind code 2 to 14 of a culture-symbol feature; 0 for any other feature.
    int32_t IdfToKnKultura(uint16_t idf) const;
    // Centroid records: CompCentr, then the parcel flags. Associated elements: their first two Integers.
    CompareType CompCentrFlag(const void* P1, const void* P2) const;
    CompareType CompAsocEl(const void* P1, const void* P2) const;
    // The database id and data state of a parcel number; 0 and -1 without a link or when it is not found.
    int64_t GetPar_IDFromMdb(const TNParCisRec& cc, int32_t& stav);
    int64_t GetPar_IDFromMdb(const TCentrCisloX& cc, int32_t ku, int32_t& stav);
    // Rebuilds the centroid index and brings every centroid's flags into line; bezKu counts those without
    // territory.
    void TestCentrFlag(int32_t& bezKu);
    // Changes the selection of every centroid of the key's parcel number; the number changed.
    int32_t SelParCis(const TCentrIndex2& key, TSelectType selTyp);
    // The element's index in the project list, -1 outside project mode or when it has none.
    int32_t ProjIndexOf(TElemObj& el);
    // The parcel queries of the store's cadastral database link; none until a link binds them.
    TReposParcelDb* AdoLnk = nullptr;
    // The cadastral database link taken (none clears it); the fill-in passes from the database run once
    // per drawing opened for edit without a list of its own.
    void SetAdoLnk(TReposParcelDb* link);
    // KnDbTyp from DbParc1R.flag and the drawing source's database link (65300: the cadastral database).
    void SetKnDBTyp();
    // The database's numbering kind of a parcel of the territory.
    int32_t CentrSkToDbSk(int32_t ku, int32_t sk, int64_t parId);
    // The drawing's set of closed areas: the last run of the area window or the last area search.
    std::unique_ptr<TArealObj> PloA;

    // The polygon that areas are computed with, made on first use.
    TPolygObj& PolygObj();
    std::unique_ptr<TPolygObj> wPolO;

    // Topology: the grid index over lines; TopoHled's set holds the features used in the drawing.
    std::unique_ptr<TPolyOci> Oci;
    TDefTopoRec TopoHled;
    TEBits FUsedFeat;
    // The filter of the walks over named features (the land-take areas, the colouring by values) and
    // the feature set it owns.
    TDefTopoRec TopoX_1;
    std::unique_ptr<TEBits> TopoX_1Bits;
    int32_t nTopF = 0;

protected:
    // Opens the file and runs the opening sequence; the ignore flag is for the store's own paths.
    void OpenStore(const std::string& fileName, uint16_t mode, bool ignorePasswords);
    void OpeningSequence(bool ignorePasswords);
    // Creates a new drawing file from a description and a catalogue file ("$NEFEA": none).
    void CreateNewFile(const std::string& fileName, const TReposHdrM1& hdr, const std::string& featFile);
    void CreateCursors();
    // The filter of the plain starts: rectangle and cells, all types, levels 1 to 127.
    void StartFilter(const TDRect& lim, bool noRect, TRepStatRec& c, uint16_t ityp, bool noGraph);
    int32_t DeleteWalk(TRepStatRec& c);
    void CountNamedFeatures(std::string_view names, uint16_t kind, int32_t& lines, int32_t& centroids);
    int32_t MarkWalk(uint32_t mask, bool set, const TLvl_Set* lvls, const TElem_Set* typs, TEBits* feats);
    void ClearStatMarks(uint32_t mask, const TLvl_Set& lvls, const TElem_Set& typs);
    template <class F> void EachEntry(const TElem_Set& typs, F change);
    int32_t OciPass(const std::function<void()>& start);
    std::vector<std::unique_ptr<TEBits>> TopoBits; // the sets made for topology definitions
    bool FindMdbSez(const TCisloBoduKM& cb, uint16_t& stat) const;
    // The table alone, loaded or not yet confirmed by a pass over the drawing.
    bool LookupMdbSez(const TCisloBoduKM& cb, uint16_t& stat) const;
    TCisloBoduM NextFreeM(bool emptyPartToOne);
    std::string PointLine(const std::string& number, const TDPoint& xy, const TKK2Rec& kk, const TDPoint* pol,
                          int32_t dec, TSezTyp t) const;
    void ListPointLine(const std::string& suffix);
    TFeatPopTable FeatPop;
    // Destroy's order, with the header written unless the opening failed.
    void CloseStore() noexcept;
    // The change of the last deleted element and of the centroid index, told to their windows.
    void CentrIndexChanged(const TElemObj& el, int32_t elInd, bool added);
    void MakeVisible(uint16_t idf);
    void ViewTree(const TDRect& lim, bool add);

    bool ProjUsable();
    int32_t FindProj(const TAnalFeatRecA& f, bool withDh, TMenuFastFnRec* entry);
    bool FJeProjKresleni = false;
    std::string FProjKresName;

    std::string FFileName;    // real path, for I/O
    std::string FFileNameKey; // upper-cased, for comparisons
    bool FOpenFailed = false;
    bool FClosed = false;

    // The store's named features taken from the catalogue.
    void TakeNamedFeatures();

private:
    // The steps of the topology graph.
    bool TopoElemGivesEdges(const TElemObj& el, uint16_t ityp) const;
    void TopoEdges(TDefTopoRec& topo, TFile_Rec& edges, bool& ByloZpres, bool progress);
    void TopoPartPoints(TFile_Rec& in, TFile_Rec& out, bool progress);
    void TopoNodes(TFile_Rec& in, TFile_Rec& out, bool progress);
    int32_t TopoPaths(TFile_Rec& nodes, platform::TStream& Uzly, platform::TStream& CestyS, bool progress,
                      int32_t& nUzlu);
    const TRoundRec& RoundRec() const;
    bool IsThickLine(const TElemObj& el);
    int32_t AppendChain(platform::TStream& cesty, TCestaRec& first, bool reversed, const TSpojHranProc& Proc,
                        bool GP);
    void LoadCatalogue();
    bool LoadCatalogueFromHint(std::vector<uint8_t>& body, std::string& triedHint);
    // NextElIdx without giving the element the active feature.
    bool StepEntry(bool all, TRepStatRec& c);
    // The entries a walk by the cursor's area needs to try, ascending; null for the whole table. Inline:
    // a walk asks at every step, mostly without an area.
    const std::vector<int32_t>* AreaEntries(const TRepStatRec& c) {
        return !AdrF || (c.TPR.StatF & sfNoRect) ? nullptr : CellEntries(c);
    }
    // The cell index's answer for the cursor's area.
    const std::vector<int32_t>* CellEntries(const TRepStatRec& c);
    // The box test that the cursor's start made, made again when the store has another conversion.
    const TStoredLimTest& LimTestOf(TRepStatRec& c) const;
    bool InLimits(const TStoredLimTest& t, const TRepStatRec& c, const TElemObj& el) const;
    void MarkHdr() { FStat |= rsHdr; }
    std::string DbAliasKey(std::string_view alias) const;
};

// Sets the store's flag that makes all records of one parcel number equal, and restores it.
class TDuplicitScope {
public:
    TDuplicitScope(TAbstractRepos& r, bool v) : FR(r), FOld(r.VcetneDuplicit) { r.VcetneDuplicit = v; }
    ~TDuplicitScope() { FR.VcetneDuplicit = FOld; }
    TDuplicitScope(const TDuplicitScope&) = delete;
    TDuplicitScope& operator=(const TDuplicitScope&) = delete;

private:
    TAbstractRepos& FR;
    bool FOld;
};

// A batch change of the store's selection for a scope; its end tells the forms, also on failure.
class TSelObjUpdate {
public:
    explicit TSelObjUpdate(TAbstractRepos& r) : FR(r) { FR.BeginUpdateSelObj(); }
    ~TSelObjUpdate() { FR.EndUpdateSelObj(true); }
    TSelObjUpdate(const TSelObjUpdate&) = delete;
    TSelObjUpdate& operator=(const TSelObjUpdate&) = delete;

private:
    TAbstractRepos& FR;
};

} // namespace tarvo
