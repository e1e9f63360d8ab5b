// The DGN readers' shared conversion: one walk over a DGN V7 design file turns its elements into lines,
// circles, texts, centroids, point-number labels and symbols of the loader's target store, by the
// target feature that the reader found for each element (none: the DGN's own symbology).
#pragma once

#include "import/DataLoad.h"

#include "foundation/DSysUtil_CompareRecs.h" // TDgnFeatureRec
#include "foundation/DSysUtil_Types.h"       // TShortString
#include "store/DWorkObj_Records.h"          // TMenuFastFnRec

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TDgnObj;
class TDgnRaw;
class TElemObj;

#pragma pack(push, 1)

// An arc of the circle pass: element number, group state, the element numbers of the group's second and
// third arc, centre (world), axes (metres), start, sweep and rotation (radians).
struct TDgnArcR {
    int32_t IndEl = 0;
    int32_t Stat = 0;
    int32_t i2 = 0, i3 = 0;
    TDPoint P;
    double PA = 0, PB = 0;
    double ST = 0, SW = 0, ROT = 0;
};

// A parcel or parcel label converted from a text: its number text, the role flags of its feature (1
// parcel, 2 parcel label, 4 PK parcel, 8 PK parcel label) and its element in the target store.
struct TPartElemRec {
    TShortString<11> Txt;
    uint16_t ParcElem = 0;
    uint16_t Flag = 0;
    int32_t ElInd = 0;
};

#pragma pack(pop)

static_assert(sizeof(TDgnArcR) == 72 && sizeof(TPartElemRec) == 20);

// Arcs of radius under this are no circle parts; axes that differ by more are no circle.
constexpr double DgnArcMinRadius = 0.001;
constexpr double DgnArcAxisTol = 0.0007;
constexpr double DgnArcJoint = 0.001; // end points of one circle's arcs that meet

// The start, middle and end of an arc of the table, in world coordinates.
void DgnArcPoints(const TDgnArcR& a, TDPoint& S, TDPoint& M, TDPoint& E);

class TDgnConvert {
public:
    TDgnConvert(TWorkDataLoad& ld, TDgnObj& dgn);
    // A failed import leaves no half-built element in the store's buffer.
    ~TDgnConvert();
    TDgnConvert(const TDgnConvert&) = delete;
    TDgnConvert& operator=(const TDgnConvert&) = delete;

    // The current element of the model: a cell, or any other element.
    void Convert();
    // The current element of the model, a complex chain or shape with its components.
    void ConvertDgnElem();
    void ConvertDgnPrim();
    // A cell as one symbol; its components are skipped.
    void ConvertDgnCell();
    void StartDgnElem();
    void EndDgnElem();
    // The element's database linkages gathered for the element that it becomes.
    void ReadDgnLinks();
    void SetDgnSymbology();

    // The element's mapping row (nullptr none) and its target feature, set by the reader per element.
    void SetFeature(const TDgnFeatureRec* row);

    bool JeSpDgn = false;   // texts keep the DGN's font and size
    bool DikZrus = false;   // the element is a cancelled one
    std::optional<TMenuFastFnRec> PrjFe; // the project's drawing function of the element, set by the reader
    TDispHdr edh;           // display header of the element
    std::vector<TDgnArcR> marc3; // the circle pass's arcs, by IndEl
    std::vector<TPartElemRec> PaEl;

private:
    TElemObj& El();
    const TFeatureRec* Feature() const { return L.LyxIDF != 0 ? &Fa : nullptr; }
    TDPoint World(const TLPoint& p) const;
    TDPoint WorldD(const TDPoint& p) const;
    double Height3D(int32_t z) const;
    void AddDgnVert(const TDPoint& p, double z, uint8_t kind, bool keepPosition = false);
    void AddDgnVerts();
    bool NearLast(const TDPoint& p) const;
    void Line(const TDgnRaw& r, bool d3);
    void Points(const TDgnRaw& r, bool d3, int32_t skipFirst, int32_t skipLast);
    void Ellipse(const TDgnRaw& r, bool d3);
    void Arc(const TDgnRaw& r, bool d3);
    bool ArcOfTable(const TDgnArcR& a);
    void Text(const TDgnRaw& r, bool d3);
    void SharedCell(const TDgnRaw& r, bool d3);
    // A symbol element of the feature with the body s.
    void NewSymbol(TAbstSymbRec1N& s, const TFeatureRec& f);
    // A cell's symbol completed from the list point under it.
    void CellNumber(TAbstSymbRec1N& s);
    // A shared cell's symbol numbered by the list point nearest to it.
    void SharedCellNumber(TAbstSymbRec1N& s, const TDPoint& at);
    // A long body without number and second position, quality code 8.
    static void NoSecondPoint(TAbstSymbRec1N& s);
    // The number of the first list point near a point-number label whose point part is the label's.
    TCisloBoduK LabelNumber(const TDPoint& at, const TCisloBoduK& text);
    void MergeSymbol(const TDPoint& a, const TDPoint& b);
    void AddElement(TElemObj& el);
    void TakeCancelledFeature();

    TWorkDataLoad& L;
    TDgnObj& D;
    TAbstractRepos& R;
    const TDataTransfObj& Tr;
    TFeatureRec Fa;                   // the element's target feature while LyxIDF is set
    const TDgnFeatureRec* DFE = nullptr;
    uint8_t KompStat = 0; // bit 0 inside a complex element
    bool Prvni = true;    // the next component is the first of its complex element
    bool JeElem = false;  // a line element is under construction
    bool JeSluc = false, PisSluc = false;
    TAbstSymbRec1N SySluc;
    uint8_t Lvl = 0;
    uint8_t VStyl = 0, VBr2 = 0; // the vertex's line style byte and weight
    bool HasRadius = false;
    double Radius = 0;
    std::vector<TDPoint3D> DPW; // the element's points, world and height
    int32_t nV = 0;             // vertices of the element under construction
    TDPoint LastV;
    int32_t Decimals = 3;       // of the DGN's positions in metres
    std::vector<std::vector<uint8_t>> FDbAtr; // attribute records from the linkages
};

} // namespace tarvo
