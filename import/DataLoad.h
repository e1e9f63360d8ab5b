// The import engine: one loader per import fills the store of a new work drawing from a foreign file
// through the reader of the open kind. It keeps the translation of the target catalogue's features
// for the readers' keyed look-ups, the symbols collected until the end of the input, the vertex under
// construction and an index of the drawing's list points that imported points are matched against.
#pragma once

#include "display/r_tree.h"              // TRTree
#include "foundation/DCisBod.h"          // TCisloBoduK, TCisloBoduKey
#include "foundation/DLibType_Records.h" // TDispHdr, TGdsTxParam
#include "foundation/DSysUtil_Records.h" // TDataLoadPar
#include "foundation/DSysUtil_Types.h"   // TSezTyp, CompareType
#include "store/DWorkObj_Atr.h"          // TElAtr_hdr
#include "store/DWorkObj_Bodies.h"       // TAbstSymbRec, TAbstSymbRec_N
#include "store/DWorkObj_Vert.h"         // TLyxVert_2
#include "store/FeatQyd.h"               // TFeatureRec
#include "workdrawing/DWorkGds_Ports.h"  // TWorkDataLoadPort

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

namespace platform {
class TDbStatement;
}

class TAbstractRepos;
class TDgnObj;
class TElemObj;
class TFeatureDgn;
class TFeatureDxf;
class TFeatureFyt;
class TFeatureFytSource;
class TFeatureObj0;
class TFeatureQYD;
class IShapeLayer;
struct TArcSelTxt;
class TMemRec;
class TxFile;
struct TDgnArcR;
struct TDgnFeatureRec;
struct TMenuFastFnRec;
struct TFeatureRec;
struct TPartElemRec;
struct TVfkSezRecN;
struct TDSezRec_2;
namespace platform {
class TXmlNode;
}

#pragma pack(push, 1)

// An entry of the feature translation table.
struct TInpLyxFeatRec {
    uint16_t idf = 0;    // the feature in the target catalogue
    uint16_t fea3 = 0;   // its code in the older product line (LyxFea), or a substitute
    uint16_t MFlaD1 = 0; // role flags
    uint8_t lvl = 0;
    uint8_t typ = 0;  // TFeaTyp
    uint8_t fea4 = 0; // variant: 0 plain, 1 the "+" variant, 2 the "Z" variant
    uint8_t fea5 = 0;
};

// A collected symbol: the body is a short one (TAbstSymbRec, 36 bytes) or a long one (TAbstSymbRec_N,
// 60 bytes) by styp.
struct TAbstSymbRec1N {
    uint8_t lvl = 0;
    uint8_t xx1 = 0;
    uint16_t sid = 0;
    uint16_t styp = 0; // 0 short body, 1 long body
    uint8_t s[60] = {};

    template <class T> T Body() const {
        T v;
        std::memcpy(static_cast<void*>(&v), s, sizeof v);
        return v;
    }
    template <class T> void SetBody(const T& v) { std::memcpy(s, static_cast<const void*>(&v), sizeof v); }
    int32_t BodyLen() const {
        return styp == 1 ? int32_t(sizeof(TAbstSymbRec_N)) : int32_t(sizeof(TAbstSymbRec));
    }
};

// A long symbol body without a point number and second position, of quality code 8.
void UnnumberedSymbol(TAbstSymbRec_N& b);

// An attribute record of one 32-bit value.
struct TElAtr {
    TElAtr_hdr h;
    int32_t value = 0;
};

#pragma pack(pop)

static_assert(sizeof(TInpLyxFeatRec) == 10 && sizeof(TAbstSymbRec) == 36 && sizeof(TAbstSymbRec_N) == 60);
static_assert(sizeof(TAbstSymbRec1N) == 66 && sizeof(TElAtr) == 8);

// Role flags of the translation table by the feature's exact name.
constexpr uint16_t rfArrow = 0x8000;

// The rows of a query read by column name (in any letter case), from its first row on. A column the
// query lacks and a value that is no number raise platform::EDbError; NULL reads as 0.
class TDbRowCursor {
public:
    virtual ~TDbRowCursor() = default;
    // The next row, the first one on the first call; false after the last.
    virtual bool Next() = 0;
    virtual int32_t Int(const char* column) const = 0;
    virtual double Dbl(const char* column) const = 0;
};
// A cursor over a prepared statement, which it steps from its start.
std::unique_ptr<TDbRowCursor> NewDbRowCursor(platform::TDbStatement& s);

class TWorkDataLoad : public TWorkDataLoadPort {
public:
    using TransFunctObj = TDPoint (TWorkDataLoad::*)(const TDPoint&);

    explicit TWorkDataLoad(const TDataLoadPar& dlp);
    ~TWorkDataLoad() override;
    TWorkDataLoad(const TWorkDataLoad&) = delete;
    TWorkDataLoad& operator=(const TWorkDataLoad&) = delete;

    // The work drawing's call: the table of the mapping, cast by the kind.
    void InitFeat(TFeatureQYD* catalogue, TImportMapping* mapping, int32_t kind) override;
    // The foreign table aFeaD is a TFeatureDxf for Typ -2, a TFeatureFyt for -1, else a TFeatureDgn or
    // none; the translation table is built from aFeaM.
    void InitFeat(TFeatureQYD* aFeaM, TFeatureObj0* aFeaD, int32_t Typ);
    // The reader of the loader kind.
    void Load(TImportLoader loader, TAbstractRepos& sender, const std::string& jmi,
              const std::string& jmo) override;
    std::vector<std::string> PrnList() const override { return FPrnList; }
    int32_t nErrList() const override { return FnErrList; }
    bool JeShpSpi() const override { return FJeShpSpi; }
    void SetFDm1(TCadastralDb* dm) override { FDm1 = dm; }
    void SetWorkInt(int32_t workInt) override { WorkInt = workInt; }

    // Binds the loader to the target store; every reader calls it first.
    void SetFOwn(TAbstractRepos& r);
    TAbstractRepos* FOwn() const { return XOwn; }

    // Look-ups in the translation table: the index of the entry equal in typ, fea3, lvl and fea4, or in
    // typ and fea3 alone (the first of a run); not found -(insertion point) - 1.
    int32_t FindPFea(const TInpLyxFeatRec& Key) const;
    int32_t FindPFea1(const TInpLyxFeatRec& Key) const;
    CompareType CompFea(const void* p1, const void* p2) const;
    CompareType CompFeaX(const void* p1, const void* p2) const;
    CompareType CompFea1(const void* p1, const void* p2) const;

    TDPoint InTr0(const TDPoint& p) { return p; }
    void ClearVert();
    // The store's current element buffer made an empty element of drawing kind 2 and the type code.
    void NewActObj(uint8_t typ);
    void VertToSym();
    // Writes the collected symbols as symbol elements; readers call it once at the end of their input.
    void FlushZnb();
    // A point number of digits into cb (its three words and the fourth); 0 when a number was read, -1 for
    // a group line, else the position of a bad character, the length of a text that is too long, or 1
    // and 4 for a territory part that no number takes.
    int32_t ParseCisloB(TCisloBoduK& cb, std::string_view text);
    void SetProjKres();
    void IndexSezPoints();
    // The nearest list points to a position (and height) in stored integers: bit 0 an ordinary point, bit
    // 1 a point of the control field within 1.4 × the global tolerance.
    int32_t FindSezBod(const TLPoint& p);
    int32_t FindSezBodZ(const TLPoint& p, int32_t z);
    // The list point of a record in the file (counted from 1) made the current point; false when none.
    bool TakeBest(int32_t id);
    // The list points within dist of a position, nearest first (their records, counted from 1).
    std::vector<int32_t> SezPointsNear(const TDPoint& p, double dist);
    // The list point of a symbol at p made current: for a control-point symbol only a control point,
    // for any other only an ordinary one, within 1.4 × the global tolerance. False when none.
    bool TakeSymbolPoint(const TLPoint& p, bool controlPoint);
    // The current vertex completed from the list (its position kept when asked).
    void VertFromSez(bool keepPosition);
    void VertFromSezZ(TLyxVert_2& v);
    void SymFromSezZ(TAbstSymbRec_N& s);
    // The quality code of the current vertex for the target's point-number form.
    void SetVertKK(uint8_t code);

    // The readers.
    void LoadDxf(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);
    // A VFK work database through FDm1, the territory from WorkInt (DataLoad_Vfk.cpp).
    void LoadVKFADO(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);
    // The definition points of the parcel rows as centroids with their labels, called directly by the
    // cadastral window (DataLoad_VfkDefB.cpp); xKU is the rows' territory.
    void LoadVfkDefB(TAbstractRepos& AOwn, TDbRowCursor& Qwork, int32_t xKU);

    // The drawing's point list created empty when it does not exist yet; Seznam set.
    void ZalozSeznam(TAbstractRepos& Sender);
    // The DGN readers (DataLoad_DgnImport.cpp): DIKAT drawings (kind 4), design files by the conversion
    // table (8) and graphic notes (16).
    void LoadDgn(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);
    void LoadDgnSp(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);
    void LoadDgnPog(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);
    // The DGN file as aDgn and its own list of symbologies as FeaD1.
    void OpenDgnFeat(const std::string& FileName);
    // The arcs of the design file that are parts of circles, grouped, in element order.
    std::vector<TDgnArcR> CirclePass(TDgnObj& d);
    // "Zdroj souřadnic": the coordinate import window on the new point list with the chosen input.
    void AskSezSource(TAbstractRepos& Sender);

    // The parcel-group and point features of the target catalogue by their names; the two features of
    // a shapefile only with the shapefile's name given.
    void FindParcIdf(const std::string& shapeFile = {});
    // A shapefile with its attribute table, after the choice of the dialog (DataLoad_Shp.cpp).
    void LoadArcIShp(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);
    // The dialog's choice; a parcel table always takes parcel labels, confirmed or not.
    bool ShowArcSelTxt(IShapeLayer& layer, TArcSelTxt& choice);

    // Parcel labels merged with their description texts of the same text: the parts sorted by text, role
    // and element, in runs of equal text (at most 1024 at once). firstTwo: only the first two parts of a
    // run decide (text drawings); else every description takes its nearest label (DGN drawings).
    void JoinParcelLabels(std::vector<TPartElemRec>& parts, bool firstTwo);

    // The feature of that name in the target catalogue, 0 when it has none.
    uint16_t IdfByName(std::string_view name);

    // A VFZE land-take file into the drawing and its VFZE work database beside jmo (DataLoad_Vfze.cpp).
    void LoadVfze(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);
    // A technical-map exchange file (or the register's validation report beside one) into the drawing and
    // its JVF work database beside jmo (DataLoad_Jvf.cpp).
    void LoadJvf(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);

    // The object drawings of the older drawing program: OBR drawings and Fyt drawings with their point
    // lists (DataLoad_Obr.cpp).
    void LoadObr(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);
    void LoadFyt3(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);

    // The text and line files of the own product line: Lyx text drawings (DataLoad_Lyx.cpp), VRS contours
    // and DMT point files (DataLoad_Dmt.cpp), TopArc line files (DataLoad_TopArc.cpp) and JMP XML parcel
    // boundaries and labels (DataLoad_Jmp.cpp).
    void LoadLyx(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);
    void LoadVRS(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);
    void LoadDmt1(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);
    void LoadDmt2(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);
    void LoadTopArc(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);
    void LoadJmpXML(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);
    // The store's buffer made a new line element of the catalogue feature idf, at level lvl (-1: the
    // feature's own level); marks takes sketch-only and without-numbers from the feature. A feature the
    // catalogue lacks gives feature 0 with defdh (level 100 for -1), marked without numbers. The result
    // is the feature's pen width for the vertices, 0 without one.
    uint8_t NewFeatureLine(uint16_t idf, int32_t lvl, bool marks);
    // The current vertex V added to the buffer's line: segment kind 0 first, 1 after; style 1.
    void AddLineVertex(bool first, uint8_t width);

    // Any GML file: points, curves and surfaces of three fixed features, coloured by the groups of the
    // document's structure (DataLoad_Gml.cpp).
    void LoadGml(TAbstractRepos& Sender, const std::string& jmi, const std::string& jmo);

    // The GML element builders: one node of GML geometry becomes one element of the target store, which
    // is then the store's current element buffer. The result is the element's number, or -1 for a node
    // without readable geometry, -2 for a line of fewer than 2 positions, -3 for a line the store refused,
    // -10 for an area of more than 3000 positions and the area codes of ArealFromLine. typAtr 0 adds no
    // attribute; upravenyAtribut below 255 replaces the feature's pen and fill colours.
    int64_t gmlPridejZnacku(platform::TXmlNode msElem, uint16_t geomIDF, int64_t hodnotaAtr, uint16_t typAtr,
                            uint8_t upravenyAtribut);
    int64_t gmlPridejLineString(platform::TXmlNode msElem, uint16_t geomIDF, int64_t hodnotaAtr,
                                uint16_t typAtr, uint8_t upravenyAtribut);
    int64_t gmlPridejAreal(platform::TXmlNode msElem, uint16_t geomIDF, int64_t hodnotaAtr, uint16_t typAtr,
                           uint8_t upravenyAtribut);
    // A point of the drawing's point list at the node's GML Point, the record filled but for its position;
    // a record without a point part takes the list's next new number (survey record 50001 at least).
    // The list's index of the saved point, or the list's negative answer (-1 for a node without a point).
    int32_t gmlPridejBodDoSeznamu(platform::TXmlNode msElem, TDSezRec_2& bodSez, const std::string& poznamka);
    // A text at the point of the node's GML Point; -1 for an empty text.
    int64_t gmlPridejText(platform::TXmlNode msElem, uint16_t geomIDF, int64_t hodnotaAtr, uint16_t typAtr,
                          uint8_t uchyt, const std::string& popisek);

    // A best match of the point matching: distance and list index + 1 (-1 none).
    struct TSezMatch {
        double dist = 1e100;
        int32_t id = -1;
    };

    TAbstractRepos* XOwn = nullptr;
    uint8_t EltSym = 120, EltCen = 122, EltLine = 121;
    TRTree r_t;
    TSezMatch r_sr, r_srb, r_srz, r_srzb; // plan and height matches, ordinary and control points
    std::unique_ptr<TMemRec> MznbN;
    TDispHdr defdh;
    TFeatureQYD* FeaM = nullptr;
    TFeatureDgn* FeaD = nullptr;
    TFeatureFyt* FeaK = nullptr;
    TFeatureDxf* FeaX = nullptr;
    double TxMerKoef = 1;
    uint16_t SkupParc = 0;
    TGdsTxParam Txx;
    TLyxVert_2 V;
    int32_t FDesM = 2;
    uint8_t TpDef = 3, TpInp = 3;
    TDataLoadPar FDlp;
    // The object a JVF restore (mode 22) takes from the file: its JVF identifier and type, whether it is
    // a point, and the key of the row and element it replaces.
    std::string obnovaJvfId, obnovaJvfNs;
    bool obnovaJvfJeBod = false;
    int64_t obnovaJvfPuvIdVyk = 0;
    uint8_t FiKK = 3;
    bool JeLyxProjekt = false;
    bool Seznam = false;
    TSezTyp JeXY2 = ss_qyd;
    TElAtr Operator_ID, Geom4Atr, KATUZE_PUV;
    uint16_t IDF_Sk_8 = 0, IDF_Sk_9 = 0;
    TCisloBoduKey Cb4Skup;
    TAbstSymbRec1N syN;
    std::unique_ptr<TElemObj> FDbAtrElem;
    TCadastralDb* FDm1 = nullptr;
    int32_t WorkInt = 0;                              // the broker's work integer of the load
    std::unique_ptr<std::vector<TVfkSezRecN>> VfkSez; // the VFK survey points, built once
    TAbstSymbRec1N s_Inp;
    uint8_t Lvl = 63;
    TransFunctObj InTr = &TWorkDataLoad::InTr0;
    std::vector<TInpLyxFeatRec> PFea; // nFea entries
    TInpLyxFeatRec FKey;
    double GlobScaleCell = 0, GlobScaleTxt = 0;
    // What FindParcIdf finds, 0 for a name the catalogue lacks: the merge symbol's feature "2.18" and
    // its symbol, the parcel-group features 1 to 12 (entry 0 unused) and the point features.
    TFeatureRec SlucFea{};
    uint16_t SlucKod = 0;
    uint16_t IDFParSkup[13] = {};
    uint16_t IDFPa = 0, IDFPk = 0, IDFPopisObj = 0, IDFZnacka = 0, IDFZnacka301 = 0;
    uint16_t LyxIDF = 0; // the feature of the element under conversion, 0 none
    std::unique_ptr<TDgnObj> aDgn;      // the DGN file of a DGN reader, for the call only
    std::unique_ptr<TFeatureDgn> FeaD1; // the DGN file's own symbologies with their counts
    IShapeLayer* FEsri = nullptr; // the shapefile of a running shapefile import
    TDispHdr edh;                 // the display header of the element being made

    int32_t nFea() const { return int32_t(PFea.size()); }

private:
    void StartDgnImport(TAbstractRepos& Sender);
    void StartObjImport(TAbstractRepos& Sender);
    const TDgnFeatureRec* MapDgnFeature(const TDgnFeatureRec& f);
    std::optional<TMenuFastFnRec> ProjectFunction(TAbstractRepos& Sender, const TDgnFeatureRec* row);
    void JoinParcelGroup(TPartElemRec* g, size_t n, bool firstTwo);
    void JoinLabel(int32_t parcel, int32_t label, bool textDrawing);
    int32_t FindSezBodIn(const TLPoint& p, const int32_t* z);
    // The feature made current for a builder; a feature the catalogue lacks reads as the null feature.
    const TFeatureRec& gmlFeature(uint16_t geomIDF);
    // The store's current element buffer replaced by a new empty element of the type code.
    TElemObj& gmlNovyPrvek(uint8_t typ);
    // The current vertex of a GML position (stored integers, height in centimetres) with the feature's
    // pen style, completed from the drawing's list.
    void gmlVrchol(const TDPoint3D& p, uint8_t geo, uint8_t penS);
    int64_t gmlPridat(TElemObj& el, int64_t hodnotaAtr, uint16_t typAtr);

    friend class TShpWalk;
    std::vector<std::string> FPrnList;
    int32_t FnErrList = 0;
    bool FJeShpSpi = false;
};

// The element a reader has waiting in the store's buffer, when one waits, stored with its limits.
void AddOpenElement(TAbstractRepos& r, bool& open);

// The parcel number of a centroid text: "123/4" and "123.004" are 123.004, a first part that is no number
// 99990.
double CentroidNumberOfText(std::string_view text);

// A centroid's label text cut at its first "_", without one leading "(" (which marks the number as
// bracketed) and one trailing ")".
std::string ParcelLabelText(std::string_view text, bool& bracketed);

// The text readers' pieces: the next line of an 8-bit text (a last line without its end included),
// false at the end; the tokens of a line between blanks and tabs (at most maxTokens, the rest dropped);
// a whole token as a number with a decimal point, whatever the locale.
bool NextTextLine(TxFile& f, std::string& line);
std::vector<std::string> SplitBlanks(std::string_view line, size_t maxTokens = SIZE_MAX);
bool ReadNumber(std::string_view s, double& value);

// The program's loader (the work drawing's TWorkImportPorts::NewLoader).
std::unique_ptr<TWorkDataLoadPort> NewWorkDataLoad(const TDataLoadPar& dlp);
// A Fyt or OBR drawing opened for the feature tables of these drawings (FeatureFytPorts().Open). A file
// that is no such drawing is refused with the reader's message.
std::unique_ptr<TFeatureFytSource> OpenFytObrSource(const std::string& file, bool obr);
// A DGN file's ratio of millimetres to units and its global origin in master units, read at the
// import of the file (the work drawing's DgnOrigin).
void DgnOriginOfFile(const std::string& dgnFile, double& mmToE_U, TDPoint& origin);
// The cadastral data module as the database of a VFK import (TWorkImportPorts::NewCadastralDb).
std::unique_ptr<TCadastralDb> NewKnCadastralDb();

} // namespace tarvo
