// The work drawing TGdsPoly: a drawing of the own family (QYD, QYD2, QY15, object files QYO, graphic
// notes POG) shown and edited as a drawing source over one element store, or a foreign file imported
// into a new drawing of that family. The class is spread over files by concern: opening
// (DWorkGds_Open.cpp), the colour-substitution lists (DWorkGds_Colors.cpp), freeing (DWorkGds.cpp),
// selection (DWorkGds_Select.cpp).
#pragma once

#include "display/DGData_S.h"
#include "display/SezElem.h"             // TSezElemGds
#include "foundation/DLibType_Records.h" // TGdsTxParam
#include "foundation/DSysUtil_Types.h"   // TSezTyp
#include "platform/DataSet.h"            // TFieldValue
#include "pointlists/SezObj0_Kresba.h"   // TDokonciZmenuBodu
#include "pointlists/SezXYZ0.h"          // TDSezRec_2
#include "store/DWorkObj_Dim.h"          // TNaznacMerVertN
#include "store/DWorkObj_Hooks.h"        // TReposSource
#include "store/DWorkObj_Hrana.h"        // THranaTop
#include "store/DWorkObj_Kval.h"         // TKvalSouhrnRec
#include "store/DWorkObj_Records.h"      // TReposHdrM1
#include "store/DWorkObj_Vert.h"         // TLyxVert_2
#include "store/FeatQyd_Pop.h"           // TFeatPopTable
#include "workdrawing/DWorkGds_Param.h"  // TGdsPolyParLvl2

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TStream;
}

using TLvl_Set = std::bitset<128>; // bit n: level n

class TAbstractRepos;
class TGpDataPort;
class TGdsPoly;
class THlParCis_N;
class TArealObj;
class TElemObj;
class TFeatureQYD;
class TGDSpomEl;
class THledRas_Tree_;
class TBlBodLTree_0;
struct TRtBodL;
struct TLyxDVert_2N;
class TIntersectObj;
class TMemRec;
class TObjLimIdx_4;
class TObjSelectMem;
class TPlochyObj0;
struct TRepStatRec;
using THranaTopA = std::vector<THranaTop>;
class TAppWindow;
class TAreaFinder;
struct TDataLoadPar;
struct TDimElemHdr;
struct TDimTextPos;
class TCadastralDb;
class TWorkDataLoadPort;
struct TDefTopoRec;
struct TWorkCentrRecM;
struct TSelObjRecN;
class TFQyoObjSelPort;
struct TParcIdentRecN;
struct TParamValue;
struct TCentrIndex2;
struct TWorkSourRec2;
struct TJvfLease;
struct TDleElemValues;
struct TMenuFastFnRec;
struct TListKrovak1;

// The protocol writer of a printout: the text, and whether it ends the line.
using TAddPrn = std::function<void(bool crlf, const std::string& s)>;
// The point pair of a check-measurement line appended to pairs: the two numbers without leading zeros in
// string order, the second with the measured value; nothing when either is not a point number.
void OmerPair(const std::string& line, std::vector<std::string>& pairs);

// The status bit of an index entry of a line or symbol that AsociaceZnacek associated.
constexpr uint32_t eStatAsoc = 0x8;

// Open kinds of the main constructor.
constexpr int32_t otReadOnly = 0;
constexpr int32_t otEdit = 1;
constexpr int32_t otNew = 2;
constexpr int32_t otNewPog = 5;
constexpr int32_t otEditPog = 6;

// The program-wide values of the work drawings: the map-symbol font "ZNAN" and the symbols that the
// element drawing looks up once, the copy of the project drawing's name that GDM_PROJFEAT carries,
// and the feature-type profile.
struct TWorkGdsContext {
    int32_t FnZnan = 0; // font number of "ZNAN"
    int32_t Zn201 = -1; // indexes of "2.01", "2.03", "2.04", "2.05", "2.062" and "6.59" in that font
    int32_t Zn203 = -1;
    int32_t Zn204 = -1;
    int32_t Zn205 = -1;
    int32_t Zn2062 = -1;
    int32_t Zn659 = -1;
    std::string ProjFeatName;
    // The application's one geometric-plan data and the drawing it is bound to.
    std::shared_ptr<TGpDataPort> UGpData;
    TGdsPoly* UGpDataGds = nullptr;
    std::shared_ptr<const TFeatureQYD> FeatProfile; // the feature-type profile; none unless loaded
    uint8_t BarvaPlochy = 15; // the colour of an area found around a point and shown for edit
    void Reset() { *this = {}; }
};
TWorkGdsContext& WorkGdsCtx();

// A colour-substitution record: a feature and the colour that replaces its own.
#pragma pack(push, 1)
struct TAlterColorRec {
    uint16_t IDF = 0;
    uint8_t Color = 0;
};
#pragma pack(pop)
static_assert(sizeof(TAlterColorRec) == 3);

// State records that their tools fill (the area search, the intersection tools, the closing choice of
// line input).
// The area search around a point: the query point, the ray hit being tried (i0, Osel) after the
// nearest one before the point (i0_), the attempts (krok), the edge counter (iVert), the part of the
// found areal holding the point (ipl, -1 none), whether a closed area was found, whether the topology
// kind builds parts with points, and the start edge, the edge being followed and the next ray hit's
// edge.
struct THledejPlochuRec {
    TDPoint P0;
    int32_t i0 = 0;
    int32_t i0_ = 0;
    int32_t krok = 0;
    int32_t iVert = 0;
    int32_t ipl = -1;
    bool JePlocha = false;
    bool BodyDilu = false;
    THranaTop hrS;
    THranaTop HrN;
    THranaTop Hrs1;
    TObjSelect Osel;
};
// An image point and its position point.
struct TDpObrPol {
    TDPoint Obr;
    TDPoint Pol;
};
// A line picked by the crossing and extension commands: the part of the hit and what the tests read.
struct TPrusLineRec {
    int32_t nVert = 0; // vertex count
    int32_t iPart = 0; // the picked part's first vertex
    int32_t nBody = 0; // its points kept: 2 straight, 3 arc or circle
    // Where the hit lies: 1 before the first vertex, 2 on the first part, 3 on an inner part, 4 on the
    // last part, 5 beyond the last vertex; 8, 9, 10 on the first, second or third third of an arc.
    int32_t Poz = 0;
    int32_t Flag = 0;      // set by the crossing tests: the crossing lies on the part
    bool Silna = false;    // drawn with a pen weight class above 1
    bool BezCisel = false; // the element is without point numbers
    int32_t Geo = 0;       // 1 straight, 2 arc and 3 circle through three points, 4 circle by centre
    std::array<TObsBodData, 3> Body{}; // the part's points
    TKvalSouhrnRec Kval;               // their quality summary
    THledRec Hl;                       // the hit
    TBlizObj Bl;                       // the near-list entry; its object number is the line's element
    uint16_t TopN = 0;                 // the topology kind of the line's feature
    TFeat2w MskT;                      // its type mask
};
struct TPrusPomRec {
    TXYpolType PrPol = noXYpol;       // below NoGpu only image coordinates are intersected
    bool PrJinaPol = false;           // the points of the two lines differ in having positions
    bool JenTrhej = false;            // only the target is split; the corrected line stays
    std::array<TPrusLineRec, 2> e{};  // the first (corrected) and the second (target) line
    std::array<TPrusElemRec, 2> Pr{}; // the crossing of the picked parts: image and position
    TDpObrPol Bpr;                    // the crossing point
    TCisloBoduKM cpN;                 // its number
    TKK2Rec KKpr;                     // its quality code
    int32_t IndSymb = -1;             // a symbol standing on the crossing, -1 none
    int32_t PrvniNaJinyBod = -1;      // -1, or the point of the target part (e[1]) the crossing lies on
    int32_t IndexP = -1;              // the chosen crossing of WInter, -1 none
};
// The closing of a nearly rectangular outline: its kind (-1 no line, 0 the user chooses, 1 to 4 the
// correction), the corners A (start, midpoint, foot on the first side) and B (last fixed vertex,
// midpoint, foot on the last side), and the gap along the first side.
struct TClosePolygRec {
    int32_t Typ = 0;
    std::array<TDPoint, 3> A{}, B{};
    double O = 0;
};

// A change of indicated measurements: the vertex index and the vertex, in the long form whatever the
// store's form.
struct TNaznacMerVertKM {
    int32_t IR = 0;
    TNaznacMerVertN DR;
};

// Prepares the header of a new drawing: an existing coordinate list of the family beside it is kept
// or deleted (silent: deleted), and silent use fills the defaults without a dialog (and deletes the
// drawing's ".DGX"). False when the user cancels.
bool ZalozitNovyQyd(const std::string& fileName, TReposHdrM1& hdr, std::string& hint, int32_t defScale,
                    bool silent);

// The appearance colour of a feature name in the 2014 appearances (v 12 and 13): 32 point-field
// features, 171 structures, 12 cancelled and sketch-3 features; 0 when no rule applies.
uint8_t BarvaVzhledu(const std::string& name, int32_t v);

// The area-like element types: polygons and areals.
constexpr bool JePlosnyTyp(int32_t typ) {
    return typ == 6 || typ == 111 || typ == 114 || typ == 123;
}

// Binds what the parameter-file reader asks of the stores of work drawings (DgxHooks); the program's
// start-up calls it.
void BindWorkGdsHooks();

// The drawing is also its store's source (TReposSource): the store asks it about visibility, the view
// tree and appearance; the neutral answers stand until drawing parameters and rendering fill them.

// A new element of the type in the store r with the source's level, flags and appearance, its body and
// attributes converted into the type, in the feature.
std::unique_ptr<TElemObj> NewCopy(TAbstractRepos& r, const TElemObj& src, uint8_t typ, uint16_t idf);

// The work drawings a chooser of other drawings offers, in the broker's order: those with a loaded store,
// Drawing itself only with include, never skip.
std::vector<TGdsPoly*> JineVykresy(const TGDBroker& broker, const TGdsPoly* Drawing, bool include,
                                   const TGDSource* skip);

// The file of the name in any letter case, removed when there.
void RemoveFile(const std::string& name);
// A drawing's files by its name: the drawing, the side files of its point list of the drawing's own family
// (whatever its extension) and its descriptor.
void RemoveDrawingFiles(const std::string& name);
// The side files of its point list alone.
void RemovePointListFiles(const std::string& name);

class TGdsPoly : public TGDSourceS, public TReposSource, public TSezPracKresba, public TSezElemGds {
public:
    // The element list's view of the drawing (DWorkGds_SezElem.cpp): the marked elements (index
    // status bit 1) and where one lies now.
    void ForEachMarked(const std::function<void(const TSezElemItem&)>& Fn) override;
    bool PositionElem(int32_t ElInd, TSezElemPos& Pos) override;
    TGDSource& SezSource() override { return *this; }
    // The main constructor: opens a drawing or imports a foreign file into a new one by the open kind,
    // registered with the broker. Every failure raises and leaves no drawing.
    static std::unique_ptr<TGdsPoly> CreateObj(TGDBroker* aOwner, const std::string& aFileName,
                                               const std::string& FeaLyx, int32_t TypOpen, TSezTyp Qyd_2,
                                               bool JeTarvo, TDataLoadPar& Dlp, bool Ticho);
    // An auxiliary drawing of aOwner's family (source type "XQYD"); an empty name takes the first free
    // "XQYD%5.5d" in the temporary folder. Its files are deleted when it is freed.
    static std::unique_ptr<TGdsPoly> CreateObj(TGdsPoly* aOwner, const std::string& aFileName);
    // A temporary drawing aFileName made from the template files "TmpGds" of the folder WDir (the
    // owner's family), opened for edit; it keeps its files when freed.
    static std::unique_ptr<TGdsPoly> CreateObj(TGdsPoly* aOwner, const std::string& WDir,
                                               const std::string& aFileName);
    // The working copy's file of the extension in the folder WDir (its template file, found without regard
    // to case); empty when there is none.
    static std::string WorkCopyFile(const std::string& WDir, const std::string& ext);
    ~TGdsPoly() override;
    // An auxiliary drawing's files deleted at its close, and no longer when it is freed: a pass may hold
    // it until a new drawing has taken its name. Any other drawing keeps its files.
    void DeleteAuxFiles();
    // Every window bound to the drawing hides and lets go of it, while the drawing still stands.
    void ReleaseWindows();

    TGdsPolyParLvl2* Vlvl() const { return FVlvl; }
    // The level record of the view parameter whose properties dialog is open; none once the view freed it
    // while the dialog waited.
    TGdsPolyParLvl2* LvlOfEdited(const TGdsVParam* p) const { return p && p == FEditedPar ? LvlOf(p) : nullptr; }
    TAbstractRepos* Repos() const { return FObj.get(); }
    TAppWindow* LyxFeat() const { return FLyxFeat.get(); }
    // The rounding and coordinate shift of a DGN file being imported into the header (millimetres and the
    // negated global origin with the axes exchanged when a unit is a millimetre or more), then the
    // mapping's rounding when it has one.
    void DgnOriginToHdr(const std::string& dgnFile, int32_t rounding);
    // Writes the parameter file ".DGX" of the drawing vyk linked to the VFK database db.
    void CreateAdoDgx(const std::string& db, const std::string& vyk, int32_t KU, int32_t En_KU);
    // The work folder "WorkGds" beside the drawing with the template files written into it (wDir with a
    // trailing delimiter); false with an empty wDir when the folder cannot be made.
    bool SaveAsWork(std::string& wDir);
    // Copies the lines of Source that Topo selects (Rozloz: lines and areas in segments) into this
    // drawing, with the source's features (OrigFea) or aFNew's, AOrigID marking each copy with the
    // source element's number. Always -1.
    int32_t CopyFrom(TGdsPoly* Source, const TDefTopoRec& Topo, bool Rozloz, bool AOrigID,
                     const TFeatureRec& aFNew, bool OrigFea);
    // One line or areal of a drawing of this store family copied in segments under aFNew's feature, as
    // CopyFrom copies them, each segment neither sketch-only nor with point numbers.
    void CopySegmentsOf(const TElemObj& src, const TFeatureRec& aFNew);
    // Every vertex within tol of a point of the drawing's list (by image coordinates) takes that point's
    // number and id.
    void CislaZeSeznamu(std::vector<TLyxDVert_2N>& verts, double tol) const;
    // Backs up the drawing and its list (backup kind BackT) and the work databases of the drawing under
    // edit; nothing for a read-only drawing.
    void Backup(int32_t BackT);
    // Shows the drawing's centroid window, made once.
    void ShowCentrInfo();
    // Whether element ox lies in the area element o.
    bool TestElemInElem(TElemObj& ox, TElemObj& o);
    // The default output transform of exports: the point unchanged.
    TDPoint OutTr0(const TDPoint& a) const { return a; }
    // The project drawing named during an import or by the ".dgx"; empty when none.
    const std::string& ProjName() const { return FProjName; }

    // Selection (DWorkGds_Select.cpp) by the shared selection definition DefM.
    // Whether el passes the definition's levels, types and VFK kind.
    bool SelDefPrijme(const TElemObj& el) const;
    // The store's limits recomputed; how many changed.
    int32_t LimRecalc();
    int32_t CountEnt() override;
    int32_t CountSelection() override;
    bool ClearSelection() override;
    using TGDSource::SetSelection;
    // The cursor's element selected, deselected or toggled; true when its mark changed.
    bool SetSelection(TRepStatRec& c, TSelectType SelTyp);
    bool SetSelectionInd(int32_t elInd, TSelectType SelTyp);
    // The picked element, redrawn into the back buffers and on the screens when its mark changed.
    bool SelectObject(const TObjSelect& oi, TSelectType SelTyp) override;
    // The elements reaching into the fence (none: the whole drawing) in one batch change; the
    // caller redraws.
    bool FenceSelectObject(TGdsComplexElem* Fnc, TSelectType SelTyp) override;
    double LengthSelectObj() override;
    // The frame of a point-number label's number as the drawing draws it (the element's sizes and font, the
    // frame kind of its flags, turned against the view without head flag 0x0010); false without text or font
    // library.
    bool RamecPcb(const TElemObj& el, std::array<TDPoint, 10>& ram);
    // The selected parcel-number labels (levels 1 to 127); elem points at a THlParCisRec_2.
    bool FirstSelectCentr(void*& elem) override;
    bool NextSelectCentr(void*& elem) override;
    // After confirmation; the count deleted (in VFK edit mode VFK elements are marked cancelled).
    int32_t DeleteSelection();
    // After two confirmations; the count whose cancelled-in-VFK mark was cleared.
    int32_t UnDeleteVfkSelection();

    // Nearby-object search (DWorkGds_Near.cpp) and the snap candidates of one element by its type
    // (DWorkGds_Snap.cpp).
    // The candidates near P (world) for the running command into BlObj; their count, -1 without a
    // level record or when area picking is refused. A negative distance searches the whole drawing.
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    // The same search on the element under edit alone; -1 without one.
    int32_t FindNearestEdit(const TDPoint& P, uint16_t aPar, double aDist);
    // The candidates of the element aObj (body loaded) added to BlObj; always false.
    bool BlizkyObj(TElemObj& aObj, const TShiftState& esh);
    void InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj,
                    const TShiftState& esh) override;
    bool SmerBlizkyBod(const TObjSelect& oi, TDPoint& P, double& sm) override;
    void SelObjVertData(const TBlizObj& b, const THledRec& hl, TSelObjVert_2& Value,
                        TGDSource* Dest) override;
    void TestSelVert(TGDSource* Source, TSelObjVert_2& Value) override;
    // A line-drawing command runs (62, 227, or 131 with a feature of line geometry 3).
    bool IsEditLine() const;
    // The database-link attributes of the candidate's element; 0 for a list point or a missing one.
    int32_t CountLinkAttrs(const TBlizObj& b);
    // The point id of the candidate: the negative id of a list point, else that of its vertex.
    int32_t CandidatePointId(const TBlizObj& b);
    // Area-pick mode: asked for by the option word or by the ownership-sheet window.
    bool AreaPickMode() const;

    // Object information and searches (DWorkGds_Info.cpp).
    std::string SelObjInfo(const TObjSelect& oi) override;
    std::string HledObjInfo(const TObjSelect& oi) override;
    std::string TextSelObj(const TObjSelect& oi) override;
    // The store's listing of the picked element or list point.
    void SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) override;
    std::string LengthObj(const TObjSelect& oi, double& LO, double& LP, TXYpolType& Typ2) override;
    std::string AreaObj(const TObjSelect& oi, int32_t Typ, double& PO, double& PP, TXYpolType& Typ2) override;
    std::string GdsCbToStr(const TCisloBoduKM* cb) override;
    std::string GdsCbToStrK(const TCisloBoduK* cb) override;
    // The work cursor on element Value; its cursor record, none without the element.
    TEntita* GotoElInd(int32_t Value) override;
    // Makes the list point current or puts the main cursor on the element; always none.
    TEntita* GetSelObj(const TObjSelect& oi) override;
    // The elements of the selection settings matching the pattern into SeF; their count.
    int32_t UserFind(TObjSelectFile* SeF, void* ParObj, const std::string& ParStr) override;
    // The VFK elements with an identifier of that decimal text into SeF; their count.
    int32_t Find_IDvfk(TObjSelectFile* SeF, void* ParObj, const std::string& IDStr);
    // The first element whose attribute of the kind holds the value (read-only walk, or the editing
    // walk of the main cursor); -1 when none.
    int32_t FindElemIndexProAtr(int64_t elAtrI64, uint16_t atrTyp);
    int32_t FindElemIndexProAtr2(int64_t elAtrI64, uint16_t atrTyp);
    // The attribute removed from every element where it holds the value.
    void DeleteAtrAll(int64_t elAtrI64, uint16_t atrTyp);
    // The element's attribute value; -1 when the element or the attribute is missing.
    int64_t FindAtrProElemIndex(int64_t elemIndex, uint16_t typAtr);
    // The attribute set (added when missing) and the element saved; false without the element.
    bool SetAtrProElemIndex(int64_t elemIndex, int64_t atrValue, uint16_t typAtr);
    // The position of the first parcel label matching the pattern; undefined when none.
    TDPoint FindCentroid(const std::string& parStr, int32_t kodKu);
    // The parcel identifier of the last matching label; -1 when none.
    int64_t FindCentroidId(const std::string& parStr, int32_t cisRada, int32_t kodKu);

    // Database links (DWorkGds_DbLink.cpp). The link of the parameter file connected; link errors become
    // protocol lines and a link kept from before stays.
    void TestDbf();
    // The store's fill attributes loaded from the parameter file's fill file; a file that cannot be
    // read becomes a protocol line.
    void LoadFills(const std::string& file);
    // The parcel table of DbParc1R opened (its groups summed) or closed, the main window told.
    void SetDbParc1(bool Active);
    // The drawing linked to a VFK database file of the territory.
    void SetVfkMdb(const std::string& VfkMdb, int32_t Katuze_Kod);
    bool GetMsLink(const TDbLinkMRec* LinkMap, TDbSelRec1A& sel) override;
    bool GetMsLink(const TDbLinkRec& ID, int32_t aMapID, int32_t aKU, TDbSelRec1A& sel, int32_t dil) override;
    bool GetMsLink(const TCentrIndex2& ci, TDbSelRec1A& sel) override;
    // One record per centroid or parcel label of the area (0 the drawing, 1 the rectangle, 2 the fence Par).
    void VyberDbLinky(int32_t Typ, int32_t Entity, void* Par, TObjSelectFile* sf) override;
    void ZobrazDbf(const TObjSelect& oi) override;
    void HideInfoDbf() override;
    // The viewing page on the picked parcel: -1 no parcel, 0 shown, 1 the page's error, -3 nothing came.
    int32_t ZobrazKnCuzak(const TObjSelect& oi) override;
    // From the cadastral database link; 0 (and StavDat -1) without it.
    int64_t Par_IDtoOP_ID(int64_t Par_ID);
    int64_t GetPar_IDFromMdb(const TNParCisRec& ccN, int32_t& StavDat);
    int64_t GetPar_IDFromMdb(const TCentrIndex2& cc, int32_t& StavDat);
    int64_t GetPar_IDFromMdb(const TCentrCisloX& cc, int32_t Katuze_Kod, int32_t& StavDat);
    // The definition point of a centroid or label element.
    bool GetDefBodFn(int32_t ElIndex, double& X, double& Y);
    // The linked database is a registry database with cadastral data.
    bool FRuianIskn = false;

    // Parcel checks against the cadastral database (DWorkGds_Parc.cpp). The check windows of the areas
    // and checks run on the drawing; the ones kept for the application make one run at a time.
    // The territories of the VFK centroids that have none, from the parcels of their parcel ids.
    void DoplnKUzPar_ID();
    // The drawing's feature of a land-use code of the code list; 0 when it has none.
    int32_t GetPOZEMEK_VYUZITI_IFD(const std::string& kod) const;
    // The land-use code of a feature (404 for "4.04 SPI"): 0 for no feature, -1 for none of the list.
    int32_t IDF_POZEMEK_VYUZITI_TYPPPD(int32_t idf) const;
    // The check windows' answer to a drawing without a database link.
    static void NeniDB();
    void NyspaCompare(int32_t ATypPloch);
    void TestZNkultKN(int32_t ATypPloch, int32_t ZnRole);
    int32_t ZNkultzKN(int32_t ZnRole);
    int32_t ZNkultzKN_N(int32_t ZnRole);
    void DuplParCis();
    void TestKN();
    void TestCentrKul13(bool NovyStav);
    void TestPkPodKnBezLV();
    void ZmenaParC_KU();

    // The tools of the parcel selection and the database labels (DWorkGds_VybPar.cpp).
    // The centroid version of every selected parcel's centroid; true when any changed (count).
    bool VybParCisSetProjPriznak(int32_t value, int32_t& count);
    // The parcels listed in the drawing's parcel selection; none without the window.
    THlParCis_N* SelectedParcels() const;
    // The drawing's parcel selection "Výběr centroidů", made and bound to the drawing when asked and missing.
    TAppWindow* VybParCis(bool create);
    // The database areas of the selected parcels (count n), listed by territory and land kind.
    double VybParCisSumDbArea(int32_t& n, std::vector<std::string>* DleDruhPoz) override;
    // The selected parcels' numbers, or their map sheets, onto the clipboard.
    void DotceneProGP();
    void VybParToMapListy();
    // The selected parcels looked up one by one in the web viewing service.
    void VybParNahlizeniKN();
    // The database area, or the ownership-sheet number, as a text beside every parcel centroid.
    void VlozVymerSPI();
    void VlozCislaLV();
    // The ownership-sheet numbers of the parcel index from its title deeds.
    void LvTo_eIndPC();
    // One text of the feature at p (nothing for feature 0); the views are not redrawn.
    void VlozNovyText(uint16_t idf, const TDPoint& p, bool centrForm, double rot, const std::string& text,
                      const TGdsTxParam& par);

    // Parcel selection in object drawings (source type "DKMO", DWorkGds_QyoSel.cpp) into the list
    // "Výběr parcel" (list), each parcel once.
    // The parcels of the centroids reaching over the fence; the caller deletes the fence once every drawing
    // has had it.
    void ObjInFence1();
    // The list entry of a parcel element of this drawing: the centroid index's record of the centroid (its
    // ind) or of the area (its indA); false for other elements and elements the index does not hold.
    bool ParcelEntry(const TElemObj& el, TSelObjRecN& e);
    // The parcel of the identification into list; its area's or centroid's extent.
    bool SelParcIdent(const TParcIdentRecN& id, TFQyoObjSelPort& list, TDRect& ext);
    // The area of a listed parcel of this drawing, highlighted or erased, in every view that shows it,
    // or of every listed parcel in the current view.
    void RedrawSel1AE(const TSelObjRecN& e, bool erase);
    void ZobrazVybraneAE(bool erase);

    // The command machine (DWorkGds_Cmd.cpp): the start of an edit command prepares its filters,
    // snap, construction state, cursor, identification restriction and tool window; its end cancels
    // what is left open, hides or closes the window and resets the command state.
    void StartCmd(uint16_t aCmd);
    void EndCmd(uint16_t aCmd);
    // An event of the running command: to the drawing's own handler of the command, or to the
    // command's window as its row says.
    void CmdEvent(uint16_t aCmd, TEventRec& e);
    // Whether the drawing takes the events of a command whose row leaves them to the drawing itself.
    static bool HandlesOwnEvents(uint16_t aCmd);
    // The event entries that do more than forward (DWorkGds_Events.cpp): the parts of a geometric plan
    // (143) start their command first when another one runs.
    void CastiGP(TEventRec* TER);
    // The export of parcels to VFK in its window, closed again also when the export fails.
    void ExportVfkBDP();
    // The kind the feature-action table gives the feature: 1 without a loaded table, 0 when absent.
    static int32_t GetIdfType(int32_t idf);
    // Hands a centroid-index entry to the centroid tool; raises "FVlozCent=nil" without one.
    void StartCentroid(const TCentrIndex2& pp2, bool StartKnCuzk);

    // Drawing exports (DWorkGds_Export.cpp): all but the last two end the running command and bind the
    // export window of their kind to this drawing, at every call.
    void ExportToDikat();
    // The easement export to DGN; a drawing it cannot take shows the window's reason.
    void DgnZeqBremeno();
    void ExportToVlastMap();
    void ExportToDgn();
    void ExportToAtlasDMT();
    // Always a new DXF, OBR or areal export window; one that cannot start goes again at once.
    void ExportLyxDxf();
    void ExportLyxObr();
    void ExportLyxAreal();
    // The export windows bound to this drawing let it go.
    void DropExportWindows();
    // The drawing and its coordinate list copied in the own format (typ: the target's generation, with
    // a table of territory parts when above 0); raises what writing raises, the files then as they were.
    void ExportToQyd(int32_t typ, const std::string& jm);
    // The Lyx text file of the whole drawing (zpmz 0) or of the selected parts of the plan zpmz,
    // ZrusVse marking every object deleted (DWorkGds_Lyx.cpp).
    void ExportToLyx(const std::string& jm, int32_t zpmz, bool ZrusVse);

    // The check measurements, the JVF links and the line reversal (DWorkGds_Jvf.cpp).
    // The check measurements grouped by dimension feature, then the measured point pairs, through Prn;
    // the count of measurement lines (0 without Prn).
    int32_t TiskOmerek(const TAddPrn& Prn);
    // A new JVF element from the attribute window while it shows: its id, else -1; then its finish.
    int32_t NovyJvfa(int32_t typElem, const std::string& featName);
    void NovyJvfaDokoncit(int32_t noveIdVyk);
    // The JVF work database to use: the attribute window's, else a temporary one of the drawing's file;
    // given back by ReleaseJvfA (secondId -1: none), which refreshes the window when asked.
    TJvfLease GetJvfA();
    void ReleaseJvfA(TJvfLease& db, bool refresh, int32_t secondId, int32_t idVyk);
    // The change or deletion of the element's JVF row; the deletion is false when no database opens,
    // and zachovat tells whether the row stays.
    void ZmenaJvfa(int32_t idVyk);
    bool ZmenaJvfaDel(int32_t idVyk, bool& zachovat);
    // The events of the line reversal (236): pick a line, confirm, and it is reversed in place.
    void LyxOtocLine(TEventRec* TER);

    // Line input (DWorkGds_Line.cpp) on the element under edit, its last vertex the rubber band.
    // A new line at VertN with the line geometry Ageo; false when it cannot be opened.
    // The line family's tools start their elements here too: an area (shape) or fence gives its element
    // type (0: the store's line type) and edit-position kind.
    bool StartVlozLine(uint8_t Ageo, bool aBezCisel, uint8_t aTyp = 0, uint8_t aPosAtr = 6);
    // The point P under the direction and length locks into NP (Nazn: show the perpendicular
    // indicator); 0 unconstrained, 1 direction, 2 length, 3 both.
    int32_t GetFixSmerXY(const TDPoint& P, bool NeShift, TDPoint& NP, bool& Nazn);
    void Line_MoveLast(const TDPoint& P, bool NeShift, int32_t& TypFix, TDPoint& Novy);
    // Writes the line (uloz, with more than two vertices) or abandons it; the input returns to its start.
    void Line_Dokonci(bool uloz);
    // The closing kind of the outline into Cl_Poly.
    void Line_TestUzavri();
    // Closes and writes the line; true when the closing was taken.
    bool Line_Uzavri();
    // The user's choice of the closing kind as the shell's nested input: the prompt, the closing actions
    // offered and the closing segment under the cursor; a click closes by the kind shown. Stop removes
    // the choice and its segment.
    bool Start_VyberClosePoly();
    void Stop_VyberClosePoly();
    // The drawing's own line command (227) in the feature AIDF, and its events.
    void StartSpecLine(int32_t AIDF);
    void LyxSpecLine(TEventRec* TER);
    // The vertex of the element under edit nearest to XY (into x, Bl, nVert its vertex count); -1 without
    // an element under edit or a vertex within the pick distance.
    int32_t BlizkyVertEdObj(const TDPoint& XY, THledRec& x, TBlizObj& Bl, int32_t& nVert);
    // A change of the indicated measurements under edit (DWorkGds_LineVert.cpp): 0 the station := DR,
    // 1 DR added as a target, 2 target IR deleted, 3 its attribute words := DR's, 4 target IR := DR. A
    // target on the station or on another target is refused with a beep, IR naming that one. -1 without
    // an element under edit, else 0.
    int32_t NaznacMerChange(uint16_t wp, TNaznacMerVertKM& km);
    // GDM_EDITFORM to the store's edit form with its answer; -1 without one whose handle exists.
    int32_t SendToEditForm(int32_t wp, int32_t lp);
    // The parcel-number tool window, made once per drawing, bound, given the feature and shown.
    void StartSpecPC(int32_t AIDF);
    // The store's arc test (unless read-only), then the running command ends.
    void TestArc1(int32_t RozlozArc, double Vyska_Usece);
    // Every centroid gets the note "ElIa=" and its element number.
    void TestPoznamky();
    // A check measurement of the feature along every straight segment of the selected lines, the header
    // lettered as the feature letters; nothing for a feature id of 0 or below.
    void NaVybraneVlozOmer(int32_t idf, const TDimElemHdr& hdr);

    // Drawing by a sample element (DWorkGds_DleElem.cpp): command 203 picks the sample and has the main
    // window start the insert command of its type by element; DokonciDleElem starts that command and
    // hands its tool the sample's appearance; DokonciMenuSelFn applies a quick-function menu entry.
    void MalDleElem(TEventRec* TER);
    void DokonciDleElem(uint16_t cmd);
    void DokonciMenuSelFn(const TMenuFastFnRec& R);
    // The insert command of a sample (0 none); what its tool takes over.
    uint16_t DleElemCmd(const TElemObj& s) const;
    TDleElemValues DleElemValues(uint16_t cmd, const TElemObj& s) const;

    // Element editing (DWorkGds_Edit.cpp): pick with VybranEdObj, set the edit mode PosAtr1, open with
    // StartEditElem, change the store's EdObj, end with Post or Cancel.
    // The shell's nearest pick is an element of this drawing of a type in styp; it goes to aC.Obj.
    bool VybranEdObj(const TElem_Set& styp);
    // Opens the element (id 0: a new element of New_ElTyp) in the pieces the edit mode needs.
    bool StartEditElem(const TObjSelect& oi) override;
    // Writes the result rebuilt by the edit mode and ends the edit.
    void Post();
    // Ends the edit without writing and shows the stored element.
    void Cancel();
    // The active feature changed while an element is under edit.
    void FeatUpdate();
    // The last vertices of the line under edit for snapping.
    bool GetSnapEdi(int32_t ATopN, int32_t& n, TDPoint& P0, TDPoint& P1, TDPoint& P2) override;
    THledRec HledR;             // the identification hit the edit opened with
    int32_t LastSaveEdObj = -1; // the element written by the last split

    // Changes of the element under edit (lines, areas and hatches and the state of line input in
    // DWorkGds_ParamChange.cpp, the other kinds in DWorkGds_ParamChangeTx.cpp). A tool window hands a
    // change code and its value; the element's XOR image is erased, the change applied and the image
    // drawn again. Codes an operation does not know only erase and redraw; nothing happens without an
    // element under edit.
    // -1 no element under edit, 0 done, 1 refused (an identical point, or No), 2 the element is complete.
    int32_t LineParamChange(uint16_t code, const TParamValue& value);
    void SrafParamChange(uint16_t code, const TParamValue& value);
    // The broker's construction options and the direction fix by the vertex count of the line under
    // input; the point goes to the magnifier when the mouse is in it. stat is not used.
    void NewPolyStat(int32_t stat, const TDPoint& point);
    void TxtParamChange(uint16_t code, const TParamValue& value);
    void ZnbParamChange(uint16_t code, const TParamValue& value);
    // Check measurements, single and chained (the chained raise "omerka<>zretez !!!" on anything else).
    void Om1ParamChange(uint16_t code, const TParamValue& value);
    void Om1RetParamChange(uint16_t code, const TParamValue& value);
    void DimParamChange(uint16_t code, const TParamValue& value);
    // Point-number and height labels, centroids.
    void PcbParamChange(uint16_t code, const TParamValue& value);
    void PvbParamChange(uint16_t code, const TParamValue& value);
    void CentrParamChange(uint16_t code, const TParamValue& value);

    // Point changes of the coordinate list carried into the elements (DWorkGds_PointEdit.cpp). The list
    // reports a saved point through the record (ctuseznam: while it saves); ZmenaPolohyBodu moves an old
    // point to a new one, as a complete replacement also writing its data, with the old image kept for the
    // refinement of an ownership boundary.
    TDokonciZmenuBodu& DokonciZmenuBoduRec() override;
    void ZmenaPolohyBoduN(TDokonciZmenuBodu& Rec) override;
    void ZmenaPolohyBoduN(TDokonciZmenuBodu& DZR, bool ctuseznam);
    void DokonciZmenuBodu();
    void ZmenaPolohyBodu(const TDSezRec_2& Old, const TDSezRec_2& New) override;
    void ZmenaPolohyBodu(TDSezRec_2 BodS, TDSezRec_2 BodN, bool UplnaZamena, bool PuvodniObraz);
    void ZmenaTpBodu(const TDSezRec_2& BodN) override;
    void ZmenaVyskyBodu(const TDSezRec_2& BodN);
    void ZmenaCislaBodu(int32_t APID, const TDPoint& aXY, const TCisloBoduKM* OldCb,
                        const TCisloBoduKM* NewCb);
    // The old point S replaced by B in element S.OID, left changed in the main cursor; false when the
    // element is missing or nothing in it lies on S.
    bool ZmenaResem(const TWorkSourRec2& S, const TWorkSourRec2& B);
    // The point-number sets of the list's filter: the numbers on selected elements (none without a
    // selection), and the one-ownership-sheet set, which admits every point.
    void InitBodyInSelObj() override;
    void ClearBodyInSelObj() override;
    bool BodInSelObj(const TDSezRec_2& bod) override;
    void InitBodyJednoLvObj() override;
    void ClearBodyJednoLvObj() override;
    bool BodInJednoLV(const TDSezRec_2& bod) override;
    CompareType CompCbKM(const void* p1, const void* p2) const;

    // The vertex commands (DWorkGds_Vertex.cpp): their events, the test of a new vertex's point, the
    // finish of a vertex edit (with the versioning of VFK edit mode) and the feature lookup of that mode.
    void MoveVertex(TEventRec* TER);
    void InsertVert(TEventRec* TER);
    void DeleteVert(TEventRec* TER);
    void NaJinyBod(TEventRec* TER);
    bool TestNewVertPoint(TEventRec& e);
    static bool CanDeleteVertex(const TElemObj& el);
    void PostVertexEdit();
    // -1 unless VFK edit mode applies to el; else by the feature's kind the pair-table index (kind 1),
    // -999 (kind 3) or 99999, with the old feature and the feature found.
    int32_t GetVfkEditIdf(const TElemObj& el, uint16_t& w1, uint16_t& w2, int32_t& oldIdf, int32_t& newIdf);

    // The crossing commands (DWorkGds_Prus.cpp): 188 splits two lines at their crossing, prolonging
    // straight ends that do not reach it; 182 moves an end of a line onto its crossing with a target line
    // and splits the target there. Their work lives in PrusPomR and WInter between events.
    void Prus2line(TEventRec* TER);
    void ProdluzDo(TEventRec* TER);
    // Joining and splitting lines (DWorkGds_Join.cpp): 68 replaces two lines by one through both, 69
    // splits a line at an inner vertex.
    void PlJoin(TEventRec* TER);
    void PlUnJoin(TEventRec* TER);
    // The versions of a split line: the stored line st goes to its old-version feature and the pieces
    // (first the element under edit, then the others) become new elements of the new one; topology kind
    // 1 by the mask pairs (line masks without 0x0040 and 0x0020 and with a low byte), kind 3 (with
    // bonity) "Bonity_Sh" and "Bonity_Nh" for the first piece, the others keeping the old feature. False
    // when no mapping applies (nothing changed); the store's status bits of the rewrite come back.
    bool VerzeDeleni(TElemObj& st, const std::vector<TElemObj*>& kusy, bool bonity);
    // Posts a split (PosAtr1 4): a JVF identifier of the follower is replaced by that of a copy of its
    // row when the work database opens, and dropped otherwise.
    void PostDeleni();
    // A new element of a change, written and drawn.
    void PridejNovy(TElemObj& el);

    // The geometric-plan binding (DWorkGds_Gp.cpp): InitGP binds new plan data of the application to
    // this drawing unless the application has them; GpSetKATUZE_KOD fills the header of the drawing's
    // plan, keeping an area code and a year entered before.
    void InitGP();
    void InitGPN();
    void GpSetKATUZE_KOD();

    // The land-use symbols associated with the boundary lines beside them (DWorkGds_AsocZn.cpp): the
    // store's mAsocEl filled anew in filling order, status bit 8 on every associated line and symbol.
    void ClearAsocZnacek();
    void AsociaceZnacek();
    // The tools of the drawing that open other subsystems' windows bound to it, start store operations or
    // edit the plan's header (DWorkGds_GpTools.cpp), and the plan's spreadsheets beside the drawing
    // (DWorkGds_GpXls.cpp; GPToXLS 0 writes the kinds 0 to 4).
    void LyxNajdiUzly();
    void LyxBodyDiluGP(int32_t typ);
    void KrizLineX();
    void TestLine();
    void TestLineLpis();
    void SezTestMdb();
    void SezTestExecute();
    void GpVyberDotcene();
    void PlochujGP();
    void LyxBonityGP();
    void GPToXLS(int32_t Typ);
    void GPToXLSxx(int32_t Typ);
    // The kinds of the plan's spreadsheets in the order a menu offers them, and the file suffix each
    // writes (none for a kind that does not exist).
    static const std::vector<int32_t>& GpXlsKinds();
    static const char* GpXlsSuffix(int32_t Typ);
    void LyxSplitPoly();
    void LyxArealToShape();
    void LyxArealToLine();
    void LyxHledNvfID();
    void PopiskaGP_ZPMZ();
    // OknoTyp: 0 without a fence, 1 when the fence shape's status bit 0 is set, else 2.
    void UrciOknoTyp();
    void LyxZnToLine();
    void LyxPorovVykr();
    void LyxPorovVykrVFK();
    // Merging other open work drawings into this one (DWorkGds_Merge.cpp): the full merge converting the
    // element types and matching the points, and the plain merge of drawings of one version.
    void ImportQyd();
    void ImportQydPU();
    // The user's choice of one of the other open work drawings but mimo
    // (WorkGdsPorts().Dialogs->VyberGdsPolyList): the only one is taken without asking; none when nothing
    // is chosen.
    TGdsPoly* VyberGdsPoly(const std::string& prompt, const TGDSource* mimo = nullptr);
    // Duplicate elements (DWorkGds_Dupl.cpp): DuplicityKn finds the coinciding parts chosen by the bits of
    // par by one sort of their records, merges or drops them and rewrites the drawing's file without
    // them (Bak keeps the old file as a backup); the rewrite is written into the stream that Rewrite
    // makes (by default a temporary file in the drawing's folder) and replaces the file only once whole.
    // SelDuplNoveLine only selects the coinciding segments and symbols.
    using TDuplStream = std::function<std::unique_ptr<platform::TStream>(const std::string& folder)>;
    void DuplicityKn(bool Bak, int32_t par, const TDuplStream& Rewrite = {});
    void SelDuplNoveLine();
    // The fault queries (DWorkGds_Vyber.cpp): lines of more than nV vertices, symbols of the first
    // version, symbols numbered 0, lines with an inner vertex of geometry 0, two-vertex lines of length
    // 0; and the drawing's texts, sorted, each once, trimmed of blanks on request.
    void LyxPolyGt100(int32_t nV);
    void LyxVybSymb_QYD();
    void LyxVybSymb_0();
    void LyxVybLineGeom0();
    void LyxVyb0Usecky();
    std::vector<std::string> VyberTexty(bool Trim_);
    // The parcel-number labels of the parcels listed in the file, selected.
    void LyxVybCentrCSV(const std::string& FileName);
    // The parcels of the ownership sheets listed in the file into the parcel selection, their labels
    // selected; an unreadable file raises.
    void LyxVybCentrLvCSV(const std::string& FileName);
    // The soil-quality boundaries turned to have their area on the left, the suspicious ones selected
    // and listed.
    void LyxVybBonLine();
    // Insertions in bulk (DWorkGds_Hromad.cpp): the land-use symbol of the feature beside every selected
    // centroid and a symbol of the feature on every selected line (the count inserted, 0 without the
    // feature), loops "2.18" along the boundary lines, the soil-quality numbers "Kód BPEJ" without dots
    // and blanks, and the drawing without any association.
    int32_t NaVybraneCentrZnKult(const std::string& feature);
    int32_t NaVybraneVlozZns(const std::string& feature);
    void GenerujSlucky();
    void OpravCislaBonit();
    void TestAsocID();

    // The passwords, the command locking of a temporary transformation, the small tools and the launchers
    // of other subsystems' windows (DWorkGds_Tools.cpp).
    void ZadejHesla();
    void SetFnLockTr(bool Value);
    void SetTypCentr();
    int32_t ChangeQydFeaFromProj(const std::string& fileName);
    // The areas of the KN and PK drawing numbered; the count of the numbering passes.
    int32_t TestKresbyKnPk();
    // The feature of the 16-bit index made visible in every view that shows the drawing (index 0: none).
    void ZapniVidetObj(void* Par) override;
    void NejakyTest(TEventRec& e);
    // The folder of the land consolidation's tables beside the drawing, made when missing.
    std::string GetDirDbfPozem();
    void ZmenaZaokrouhleni();
    // 1 the quick selection of drawing functions, 2 the project menu: shown or hidden again.
    void ShowFastFn(int32_t Typ);
    void SoupisNemovitosti(int32_t typ);
    void SeznamNeceho(int32_t typ);
    void PuXlsDbf(int32_t Typ);
    void DuplicityDKM();

    // The frame and the designation of a map sheet (DWorkGds_Krovak.cpp): Typ bit 1 the four sides, bit 2
    // the designation, each left out when the drawing has it; the count inserted. VlozListKrov1 takes
    // the sheet and scale of the sheet-layout window and redraws when anything was inserted.
    int32_t VlozListKrov(const TListKrovak1& LK, int32_t Mer, int32_t Typ);
    void VlozListKrov1(int32_t Typ);

    // The land-take areas into a shapefile and the VFZE work database, the technical-map elements into
    // the JVF work database, and the protected areas into a shapefile (DWorkGds_Zabory.cpp). The land-take
    // exports walk with the filter that JeQydZaboryOut sets.
    bool JeQydZaboryOut();
    // The cursor started over the named features (";"-separated, "*" every feature).
    void startProchazeni(const std::string& names, TRepStatRec& cursor);
    void QydZaboryToSHP(const std::string& shpName);
    // Field N of the linked table's current row.
    bool GetDbFieldValue(int32_t field, platform::TFieldValue& value);
    void QydZaboryToVfzeA(const std::string& name);
    void QydDtmToJvfA(const std::string& name, bool zapis);
    void ToShpChran_Uz(const std::string& shpName);

    // Topology steps that the overlay and area tools run on the drawing, and its temporary elements
    // (DWorkGds_Topo.cpp). N and T (milliseconds) are what the store's operation reports.
    void PrusOciF(TDefTopoRec* aTopo, int32_t& N, uint32_t& T, bool Progress);
    void PrusOciF(uint16_t iTopo, uint32_t Msk, int32_t& N, uint32_t& T, bool Progress);
    void SpojLine(TDefTopoRec* aTopo, int32_t& N, uint32_t& T, bool Progress);
    // Free ends of the lines of the levels: split where they meet (VolneKonce) or only marked.
    void VolneKonce(const TLvl_Set& Levels, int32_t& N, uint32_t& T, bool Progress);
    void VolneKonce0(const TLvl_Set& Levels, int32_t& N, uint32_t& T, bool Progress);
    void PrusOci(const TLvl_Set& Levels, int32_t& N, uint32_t& T, bool Progress, bool TestOnly);
    void PrusOci2(const TLvl_Set& Levels, int32_t& N, uint32_t& T, bool Progress, TObjSelectMem& List);
    // Only the clearing of the lines' status marks that the others start with.
    void PrusOci1(const TLvl_Set& Levels);
    // Fits the polylines of TopD to the points of TopS: a vertex one stored unit beside an S point along
    // an axis moves onto it; a line passing within 0.01 m of an S point that no vertex matches is split
    // there into two-vertex lines, N growing by the lines split. T and Progress are not used.
    void DolnBlizkeTopo(TDefTopoRec* TopS, TDefTopoRec* TopD, int32_t& N, uint32_t& T, bool Progress);
    // The point tree trs of the fitting: the unmatched points of pbS entered, and a point given back.
    void MalujTrs();
    void GetTRtBodLRec(int32_t Index, TRtBodL& PBodRec);
    // The elements that take part in the area search; until a tool sets it, the lines and areas of
    // levels 1 to 127.
    TDefTopoRec& Topo0();
    // The area-search index RaH rebuilt as a raster over the drawing's extent or as a tree of element
    // boxes; N the elements it took, T the milliseconds. Progress is not shown.
    void TestPixHled(int32_t& N, uint32_t& T, bool Progress);
    void TestTrHled(int32_t& N, uint32_t& T, bool Progress);
    // The edges meeting at the node C_P (ends within 1 m by the index, within its tolerance of C_P),
    // each oriented away from the node and the fan sorted by SortHranaTopSm; their count, 0 without an
    // index or when an element cannot be read.
    int32_t GetPixUzel(const TDPoint& C_P, THranaTopA& Hra);
    // The closed area that the indexed lines enclose around C_P, traced from the ray's hits; Vnitr also
    // takes the elements inside it. Pl the area of the last trace. True when found: the store's areal
    // PloA holds it and SelPl its boundary edges in order.
    bool HledejPlochu(TDPoint& C_P, bool Vnitr, double& Pl);
    // As HledejPlochu, after the element under edit was cancelled; the found area (the part holding C_P)
    // becomes a new element under edit that is never written, in the area colour, line style 0 and
    // width 3.
    bool PlochaToEdObj(TDPoint& C_P, bool Vnitr, double& Pl);
    // The areas beside vertex iVert of el (probes 0.015 m either side of it, or between the edges meeting
    // at an end vertex) added to PloX, which is cleared first; PloX's area count, 0 without an index.
    int32_t SousedniPlochy(TElemObj& el, int32_t iVert, TArealObj* PloX);
    // Edges by their direction at the start: -1 when the second's is larger (the fan runs
    // counter-clockwise, so the edge before the arriving one turns left and the trace keeps the area
    // on its left).
    static CompareType SortHranaTopSm(const void* p1, const void* p2);
    // The area window "Uzavřené objekty - plochování", one for the program: opened for this drawing
    // unless it exists (the arguments are not used); TvorShapeLpis also builds the areas of the land
    // blocks in it.
    void TvorShapeF(TDefTopoRec* aTopo, uint8_t Elvl, int32_t& N, uint32_t& T, bool Progress);
    void TvorShapeLpis();
    // Every element of the levels and types that the store allows to delete; the count.
    int32_t DeleteElem1(const TLvl_Set& levels, const TElem_Set& types);
    // By the object numbers as signed 64-bit integers.
    int32_t CompSelObj(const TObjSelect& o1, const TObjSelect& o2) override;
    // The index of Value in PomObj; when absent the list takes it over at its end.
    int32_t AddPomObj(TElemObj* Value);
    // Value removed from PomObj and freed (nullptr); one not in the list comes back untouched.
    TElemObj* DelPomObj(TElemObj* Value);

    // Deleting and undeleting (DWorkGds_Delete.cpp): the event handlers of commands 70, 225 and 277,
    // and the undelete of the last deleted element.
    void DeleteEnt(TEventRec* TER);
    void LyxUndelElem(TEventRec* TER);
    void LyxUndelVFK(TEventRec* TER);
    void LyxUndel_ID(TEventRec* TER);
    void SelectPIX(TEventRec*) {}

    // TReposSource
    void MakeFeatureVisible(uint16_t idf) override;
    void UpdateViewTree(const TDRect&, bool) override {}
    void ModEditVFKChanged(bool on) override { SetModEditVFK(on); }
    int32_t FeatMode() const override { return TGDSource::FeatMode; }
    // The entry of the level-colour table being drawn.
    uint8_t LevelColor(int32_t entry) const override;
    void AdjustDispHdr(const TElemObj&, TDispHdr&) override {}

    // The point display the renderer reads.
    using TGDSourceS::DefSezParN;
    using TGDSourceS::MalujBod;
    using TGDSourceS::txxcb;
    using TGDSourceS::VelBodSez;
    using TGDSourceS::VidimPopis;

    // Display parameters per view (DWorkGds_Param.cpp): the parameter callback of the views (0 create,
    // 1 edit, 2 free, 4 copy), the switches of the view about to be drawn, and the pen and brush of
    // an element (false: not drawn).
    void ViewParamProc(TGdsVParam* Par, int32_t Typ);
    TGdsPolyParLvl2* LvlOf(const TGdsVParam* p) const;
    void SetDrawParam(int32_t mode) override;
    using TGDSource::SetDhdr;
    bool SetDhdr(TElemObj& el, bool aPlosny);
    void SetDrawScale(double x) override;
    void SetGds_RO(bool Value) override;
    void TypOdchylekChanged() override;
    void ParLvlToDefPar(const TGdsPolyParLvl2& p);
    TDRect GetExtents() override;
    // The nearby-object search around P: the candidates cleared, the search state and box set; the
    // second also starts the store's walk over the box on aSt (a negative x: no spatial limit).
    void PrepareNearSearch(const TDPoint& P, uint16_t type, double x);
    void StartNearSearch(const TDPoint& P, uint16_t type, TRepStatRec& aSt, double x);
    // The level-settings block of a view in the workspace stream.
    bool LoadLvlFromSvg(TViewSaveGdsRec& svg, TGdsVParam& pp, platform::TStream* mm) override;
    bool SaveLvlToSvg(TViewSaveGdsRec& svg, const TGdsVParam& pp, platform::TStream* mm) override;

    // Element rendering (DWorkGds_Render.cpp): one element of the store in mode aMod (0 normal,
    // 1 erase, 2 highlight, 3 and 4 new or edited). The renderers share the drawing's scratch state
    // and are not reentrant.
    using TGDSource::DrawElement;
    void DrawElement(TElemObj* aObj, uint16_t aMod);
    // The display header of the segments from a vertex on, by its 32-bit line attribute.
    TDispHdr NastavDispVrcholu(const TElemObj& el, uint32_t atr);

    // The redraw pass (DWorkGds_Redraw.cpp): the first-element hook runs Prekresli and answers no
    // element, so the display core's loop neither pumps messages nor checks its abort key.
    TEntita* GetFirstElemPrim() override;
    TEntita* GetNextElemPrim() override;
    void DrawCurrentElem(uint16_t amode) override;
    void Prekresli(uint16_t aMod);
    // Each view's window from its back buffer with the list's points on top; the elements are not drawn.
    void RedrawSource() override;
    // The area loaded into the set (its work element) with its own header in the fill and colour.
    void KresliPlochuVyplni(TPlochyObj0& plochy, uint16_t fill, uint8_t color, uint16_t aMod);
    // The area loaded into the set highlighted on the windows of the views: its own header fixed, filled,
    // the program-wide fill style 0, mode 2; the settings put back also after a failure.
    void ZvyrazniPlochu(TPlochyObj0& plochy);

    // Single-element redraws and the XOR overlay (DWorkGds_RedrawElem.cpp), in every view that shows the
    // drawing. DrawElem_ draws on the windows with XorMod as given, DrawEdElem in XOR, DrawElemToBmp
    // into the back buffers (vertex dots only in mode 0).
    void DrawElem_(TElemObj* el, uint16_t mode, bool xorFlag);
    void DrawEdElem(TElemObj* el, uint16_t mode);
    void DrawElemToBmp(TElemObj* el, uint16_t mode);
    // An element, a picked list point (bod), or with neither the list point in RedrObj; on the window
    // the view is first painted from its back buffer. Areas of plain, area and fill features are drawn
    // again outlined. With vlastniVyplni the element is drawn in its own display header, fixed and filled.
    using TGDSource::RedrawElemMode;
    void RedrawElemMode(TElemObj* el, const TObjSelect* bod, uint16_t mode, bool doBMP,
                        bool vlastniVyplni = false);
    // The element of that number (also one under edit); nothing when not found.
    void RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) override;
    // The first element of every intersection record (TIntersectRecX) on the windows.
    void RedrawPrusObj(TMemRec& prus, uint16_t mode);
    void DrawSelObj(const TObjSelect& oi, uint16_t Mode) override;
    void RedrawEditElem(uint16_t amode) override;
    void ReDrawXorCurrView(bool CanInterrupt) override;
    void ReDrawXor_(bool CanInterrupt) override;
    // The area of a listed parcel highlighted (colour 13, weight 9; colour 0 when erasing).
    void Zobraz1AE(const TSelObjRecN& e, bool erase);

    // Map symbols and point marks (DWorkGds_ZnackyDraw.cpp). Symbols of an element are collected in
    // MZnS and drawn at its end (VyprazdniZnacky); those with a clearance wait in MOchr and the
    // cancelled ones in MPresOchr for KresliOdlozeneZnacky after the pass.
    void KresliZnacku(TElemObj& el);
    // Line symbol k of a fence-like feature on one segment; first starts the element's spacing.
    void ZnackyNaUseku(const TDPoint& a, const TDPoint& b, int32_t k, bool first, uint8_t segCol);
    void ZnackaHraniceUsek(const TDPoint& a, const TDPoint& b, int32_t kind);
    void VyprazdniZnacky();
    void KresliOdlozeneZnacky();
    void KresliLomBody();
    void KresliTecky();
    // The second colour of the appearances.
    static constexpr uint8_t DruhyColor = 12;
    // The effective appearance and the appearance colour of the element being drawn.
    int32_t FVzhled = 0;
    uint8_t FBarvaC = 15;

    // Fields, in declaration order.
    TGdsPolyParLvl2* FVlvl = nullptr;
    const TGdsVParam* FEditedPar = nullptr;
    double RK = 0;
    TDPoint SK;
    uint16_t LastEndCmd = 0;
    TGdsTxParam txx;
    std::unique_ptr<TMemRec> MOchr;
    std::unique_ptr<TMemRec> MPresOchr;
    bool PolohaBodu = false;
    bool VybraneBody = false;
    int32_t KrZnac = 0;
    int32_t TypPos = 0;
    int32_t IndInsArc = 0;
    int32_t DuplPar = 0;
    int32_t iATyp[2] = {};
    std::unique_ptr<TIntersectObj> WInter;
    THledejPlochuRec Hl_PlochuRec;
    std::unique_ptr<TMemRec> FBodyInSelObj;
    std::unique_ptr<TMemRec> FBodyJednoLvObj;
    TGDSpomEl* SymbXY = nullptr; // kept in the auxiliary drawing source
    std::vector<int32_t> FPOZEMEK_VYUZITI_TYPPPD;
    std::vector<int32_t> OdlozeneTexty;
    std::unique_ptr<TMemRec> FAlterBlackColor; // TAlterColorRec, by feature
    std::unique_ptr<TMemRec> FAlterZpmzColor;
    TGdsPoly* xQydBaze = nullptr;
    TDSezRec_2 FwBodS;
    TDSezRec_2 FwBodN;
    std::unique_ptr<TAppWindow> FLpisPCN;
    std::unique_ptr<TAppWindow> FVybParCis; // "Výběr centroidů", one per drawing
    uint8_t PosAtr1 = 0;                    // the edit mode
    TPrusPomRec PrusPomR;
    std::unique_ptr<TAppWindow> FLyxFeat; // "Vlastnosti čáry"; none for a reference
    std::unique_ptr<TAppWindow> FCentrInfo; // the drawing's centroid list
    TGpDataPort* aGP = nullptr; // the drawing's geometric plan, owned by the application's plan data
    std::unique_ptr<TAppWindow> aGPN;
    int32_t OknoTyp = 0;
    std::unique_ptr<THledRas_Tree_> RaH;
    std::unique_ptr<TDefTopoRec> FTopo0;
    std::unique_ptr<TMemRec> pbS, pbD; // the point tables of a fitting run (TBodyLineRec)
    int32_t npbS = 0;
    std::unique_ptr<TBlBodLTree_0> trs; // only while a fitting run splits
    std::unique_ptr<TAppWindow> FPrehledLV;
    std::unique_ptr<TAreaFinder> PomPloska;
    std::vector<std::unique_ptr<TElemObj>> PomObj; // temporary elements drawn in the XOR overlay
    std::unique_ptr<TAbstractRepos> FObj;
    uint8_t New_ElTyp = 0;
    uint8_t New_ElTyp2 = 0;
    uint8_t FCernaB = 0;
    bool JedeEvent = false;
    bool JeEndLine = false;
    bool NeTestTotBod = false;
    bool Zru_VFK = false;
    bool NeprovGP = false;
    bool OrMapa = false;
    TLyxVert_2 wVert;
    uint16_t Dyn_DrawMod = 0;
    TElem_Set HledEKat; // levels admitted by hit-testing
    std::unique_ptr<TObjSelectMem> SelPl;
    std::function<TDPoint(const TDPoint&)> OutTr;
    TDokonciZmenuBodu FDokonciZmenuBoduRec;
    TClosePolygRec Cl_Poly;
    bool VyberCloseRuns = false;      // the closing choice is the nested input
    TGDSpomEl* ClosePolyEl = nullptr; // its closing segment on the auxiliary source
    bool viditelnostPodleVrstev = false;

    // The drawing header prepared before the store exists.
    TReposHdrM1 Hdr;

protected:
    explicit TGdsPoly(std::string aSourceType);

private:
    struct TOpenKind;
    bool FAuxFilesDeleted = false;
    // A land-use symbol of the association: its number, element and point.
    struct TZnacka {
        int32_t Cislo = 0;
        int32_t ElInd = 0;
        TDPoint P;
    };
    void AssociateSymbols(const std::vector<TZnacka>& znacky, TObjLimIdx_4& idx);
    // A fault query: ends the running command, selects the elements of the types on levels 1 to 127
    // that hit, shows the status of the count and, with a hit, opens the object selection on the first.
    int32_t SelectFaulty(std::initializer_list<uint8_t> types, const std::function<bool(TElemObj&)>& hit,
                         const std::function<std::string(int32_t)>& status);
    // Steps of the area search: the next start candidate of the ray (orient: whether the last one was
    // reversed), the trace from it (its area, -1 when it does not enclose the point), the next edge at
    // the far end of the followed one, and an element read as an edge.
    bool DalsiKandidat(int32_t& orient);
    double TrasujPlochu(bool Vnitr);
    bool DalsiHrana();
    bool NactiHranu(int32_t ido, int32_t ihr, THranaTop& h);
    // The steps of the constructors.
    void OpenMain(const std::string& aFileName, const std::string& FeaLyx, int32_t TypOpen, TSezTyp Qyd_2,
                  bool JeTarvo, bool Ticho, TDataLoadPar& Dlp, const TGDBroker* aOwner);
    // The import kinds (DWorkGds_Import.cpp); with recountFollows the opening recounts the uses of the
    // list points afterwards (AfterOpen), so the import's building of the list leaves them out.
    void OpenImport(int32_t kind, const std::string& fileName, const std::string& FeaLyx, bool Ticho,
                    TDataLoadPar& Dlp, int32_t workInt, bool recountFollows);
    void SaveDgnProtocol(TWorkDataLoadPort& loader);
    void PrepareVfkDb(TCadastralDb& dm, const std::string& dbFile, int32_t workInt, bool& iskn, int32_t& ku);
    void DecideVfkEditMode(TCadastralDb& dm, bool iskn, int32_t ku);
    void OpenNewPog(const std::string& fileName, const std::string& FeaLyx);
    std::string HdrLokalita() const;
    void OpenAux(TGdsPoly& aOwner, const std::string& aFileName);
    void OpenTemplate(TGdsPoly& aOwner, const std::string& WDir, const std::string& aFileName);
    void CreateLyxFeat();
    void InitHdrDefaults();
    void OpenStore(uint16_t mode);
    void CreateNewStore(const std::string& FeaLyx, const std::string& lokalita);
    // recountFollows as for OpenImport.
    void AttachPointList(bool list, bool reference, bool isNew, bool JeTarvo, bool recountFollows = false);
    void OpenListProtocol(bool isNew);
    void FinishOpen();
    void AfterOpen(int32_t TypOpen, bool list);
    void CtiQydNast();
    void SezTest1();
    void InitPOZEMEK_VYUZITI_TYPPPD();
    // The land-use codes of the code list, one entry of FPOZEMEK_VYUZITI_TYPPPD each.
    static std::vector<std::string> TYPPPD_LIST();
    // The database area (or the ownership-sheet number, lv) beside every parcel centroid.
    void VlozParcelTexts(bool lv);
    void InitAlterColors();
    void LoadAlterColors(TMemRec& list, const std::string& name, bool black);
    void BindStore();
    void StartSelectionWalk(TGdsComplexElem* Fnc);
    // Steps of the nearby-object search.
    void CommandFilter(uint16_t cmd, bool& skipZrus, bool& featCheck);
    void ListSearch(const TDPoint& P, double aDist);
    void ElementWalk(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh, bool skipZrus,
                     bool featCheck);
    void AfterElementWalk();
    void FootOnLongSegment();
    void MergePointIds(double aDist, bool& endOnLine);
    int32_t ActTopN() const;
    bool DirectionAtBest(TElemObj& line, const TDPoint& P, double& sm) const;
    void SnapPolyline(TElemObj& aObj, const TShiftState& esh);
    void SnapArea(TElemObj& aObj);
    void SnapTextFrame(TElemObj& aObj, int32_t topN);
    void SnapCentroid(TElemObj& aObj, int32_t topN);
    void SnapLabelFrame(TElemObj& aObj);
    void SnapDimension(TElemObj& aObj, int32_t topN);
    void SnapSymbol(TElemObj& aObj, int32_t topN);
    void SnapSights(TElemObj& aObj, int32_t topN);
    void SnapHatch(TElemObj& aObj, int32_t topN);
    std::unique_ptr<TGdsPolyParLvl2> NewLvlRecord();
    void LevelParamsFromDgx(TGdsPolyParLvl2& r);
    void AttachLvl(TGdsVParam& p, std::unique_ptr<TGdsPolyParLvl2> rec);
    void SetViewColors(TGDView& v);
    void DrawByType(TElemObj& el, int32_t typ, uint8_t fill);
    bool TextSwitchOn(int32_t typ) const;
    void StartDrawCursor(TRepStatRec& c, const TDRect& work);
    // The fills that open tool windows ask for, and the list's points over the work rectangle.
    void VyplnPrehleduLV(uint16_t aMod);
    void VyplnPorovnani(uint16_t aMod, const TDRect& work);
    void VyplnPloch(uint16_t aMod);
    bool PlochaDleVyplne(TArealObj& plochy, int32_t mode, const std::string& lv);
    void VyplnPlanu(uint16_t aMod);
    void KresliBodySeznamu(uint16_t aMod, const TDRect& work);
    bool UkazujeKresbu(const TGDView& v) const;
    platform::TPenMode XorPero() const;
    void AktivujPriznak(const TElemObj& el);
    // kresli in each view that shows the drawing, with WCan its window image or (doBMP) back buffer.
    void VPohledech(bool doBMP, const std::function<void(TGDView&)>& kresli);
    void DoPohledu(TElemObj& el, uint16_t mode, bool doBMP, bool xorFlag);
    void XorDocasne();
    void XorSousede();
    void XorEditovany();
    void DrawStoreElem(TElemObj& el, uint16_t aMod);
    void AddToTree(TElemObj& el);
    void KresliAreal(TElemObj& area);
    void KresliBodovyRetezec(TElemObj& el, bool body);
    void KresliPolyline(TElemObj& el);
    void UsekoveZnacky(const TElemObj& el, const TDPoint& a, const TDPoint& b, uint32_t atr);
    void BodyDoTecek(const TElemObj& el);
    void KresliOdsazenou(TElemObj& el);
    void KresliText(TElemObj& el);
    void NastavVyplnTextu(TGdsTxParam& t, const TDispHdr& dh) const;
    class TSberTahu;
    struct TPoloha {
        TDPoint P;
        bool Platna = false;
    };
    void KresliVrcholy(TElemObj& el);
    void KresliKruh3B(const TDPoint& a, const TDPoint& b, const TDPoint& c, const TDispHdr& h);
    bool NactiPolohy(const TElemObj& el, std::vector<TPoloha>& polohy) const;
    TDispHdr HlavickaPoloh(const TElemObj& el, int32_t a, int32_t b);
    void KresliCaruPoloh(const TElemObj& el, const std::vector<TPoloha>& polohy);
    void KresliSebraneTahy(TMemRec& tahy);
    void KresliSrafu(TElemObj& el);
    void KresliCaru(std::initializer_list<TDPoint> pts, TDispHdr h, bool closed);
    void KresliCentroid(TElemObj& el);
    void KresliZaoblenyRam(const TWorkCentrRecM& m, TDispHdr h);
    void KresliSipkuCentroidu(const TElemObj& el, const TWorkCentrRecM& m, int32_t flags);
    // Texts, point labels, dimensions and indicated measurements (DWorkGds_RenderKota.cpp): hidden by the
    // feature's appearance flags; the text parameters txx and the rotation of a text-like element.
    bool SkrytyVzhledem() const;
    void NastavTextTxx(const TElemObj& el);
    void NastavPcbTxx(const TElemObj& el);
    double RotaceTextu(const TElemObj& el) const;
    void KresliPCB(TElemObj& el);
    void KresliPVB(TElemObj& el);
    void KresliNaznacMer(TElemObj& el);
    // The dimension's own header by mode, and the header of a part by its symbology word; the colours of
    // modes 1 to 4 and of a selected element (mode 3 highlights only with noveVeRezimu3), false in mode 0
    // for an element not selected.
    bool BarvaRezimu(TDispHdr& h, bool noveVeRezimu3) const;
    TDispHdr HlavickaKoty(const TElemObj& el) const;
    TDispHdr BarvaCastiKoty(uint16_t slovo, const TDispHdr& kota) const;
    void KresliKotu(TElemObj& el);
    void KresliRozmer(TElemObj& el, const TDimElemHdr& h, const TDispHdr& kota, TGdsTxParam t,
                      const TDimTextPos& pos);
    // A list point in RedrObj, its position mark, and the point mark of either.
    void KresliBodSeznamu(uint16_t aMod);
    void KresliPolohuBodu(const TObjIdent2& o);
    void ZnackaBodu(const TDPoint& P, const TDispHdr& h, double rot);
    bool FFillState = false; // the element is drawn in fill state
    // While the redraw's element pass runs, consecutive lines of one pen share the device's call.
    bool FLineRun = false;
    bool JoinsLineRun(const TElemObj& el) const;
    bool FBarvaZTabulky = false; // FBarvaC came from FAlterZpmzColor
    bool FPrvniUsek = false;     // the next line segment is the element's first
    void AddZnacka(const TGdsSymRec& r);
    bool JeZrusenaZnacka(const TGdsSymRec& r) const;
    // The spacing of repeated line symbols, carried from segment to segment of one element.
    double FZnS = 0;
    bool FZnAlt = false;
    int32_t FZnCount = 0;
    bool FZnSkip = false;
    // The level records of the views, by the address the views hold.
    std::map<const uint8_t*, std::unique_ptr<TGdsPolyParLvl2>> FLvlRecs;
    // Each level record of the drawing in a view other than a printer's.
    void VZaznamechPohledu(const std::function<void(TGdsPolyParLvl2&)>& f);
    // The store's count of the level records that restrict the visible features, which its saves read.
    void PocetOmezeniViditelnosti();
    // A found element into sel; the elements of a centroid-index entry (false when it has none).
    void AddSelRec(TElemObj& el, uint16_t typ, const TDPoint& centr, TDbSelRec1A& sel);
    bool SelCentrRange(const TCentrIndex2& ci, TDbSelRec1A& sel);
    // The frame of the change operations: the auxiliary cursors hidden, the element under edit erased
    // in the draw mode, changed, drawn again, and the cursors shown again when they were (also when the
    // change raises; the element then stays erased).
    void ZmenEdObj(uint16_t mode, const std::function<void(TElemObj&)>& change);
    // Steps of the point changes: the numbers of the elements of the walk's types near P (the whole
    // drawing or its box) that vynech lets through and in which lezi finds an item on the point; a
    // change made element by element where it is found; the old image kept; the deviation protocol.
    std::vector<int32_t> ElementyNaBodu(const TDPoint& P, bool celaKresba,
                                        const std::function<bool(const TElemObj&)>& vynech,
                                        const std::function<bool(TElemObj&)>& lezi);
    void ZmenNaMiste(const TElem_Set& typy, const TDPoint& P,
                     const std::function<bool(TElemObj&, bool test)>& zmen);
    void PrevezmiPuvodniObraz(const TDSezRec_2& BodS, TDSezRec_2& BodN);
    void ProtokolOdchylky(const TDSezRec_2& BodS, const TDSezRec_2& BodN);
    std::unique_ptr<TMemRec> BodySElementu(const std::function<bool(const TElemObj&)>& bere);
    bool VfkEditApplies(const TElemObj& el) const;
    // The saving of a point change of a VFK element in VFK edit mode: the element stays as its old
    // version and the change is added as the new one; false when the element is saved as it is.
    bool NovaVerzeVfk(int32_t id, TElemObj& el);
    // The same for ZmenaPolohyBodu: boundaries (kind 1) by their mask pairs, with a refined copy for a
    // complete replacement; kinds 2 and 14 go on in place under the next feature.
    bool VerzeVfkPosunu(int32_t id, TElemObj& el, bool uplna, const TDSezRec_2& s, const TDSezRec_2& n,
                        bool& protokol);
    // The catalogue's feature of the name; the feature of a new version after f0 (kinds other than 1
    // and 3 in VFK edit mode).
    bool FeatByName(std::string_view name, TFeatureRec& f);
    static uint16_t NovaVerze(const TFeatureQYD& c, uint16_t f0);
    bool PopFeature(uint32_t key, TFeatureRec& f);
    void VersionVfkEdit();
    void DeleteVertexAt(int32_t i);
    TFeatPopTable Pop1; // the parcel-boundary features by their masks, from the catalogue
    // A point-number or height label changed in that frame: past the codes the labels share, its own code
    // for a number, given the label's flag word.
    using TPopisChange = std::function<void(TAbstractRepos&, TElemObj&, int32_t num, uint16_t flag)>;
    void ZmenPopisu(uint16_t code, const TParamValue& value, const TPopisChange& own);
    // The store's conversion of the faults found while opening.
    void DoPostOpenErr();

    bool FVFlag400 = false; // the header's VFlagV bit 0x400 before an opening for edit
    std::string FHint;      // the hint the new-drawing dialog gave
    std::string FProjName;  // project drawing of step 8
    std::vector<std::unique_ptr<TAppWindow>> FSeznamy; // the further land-consolidation documents windows
};

// The element list filled with the drawing's marked elements (with the attribute values of its point
// elements); the window's receiver, 0 without one.
uint32_t ZobrazSezElem(TGdsPoly& Gds);
uint32_t ZobrazSezElemAtr(TGdsPoly& Gds);

} // namespace tarvo
