// The VFK reader's shared state: the import context of one run, the columns of a statement by name,
// the buffered rows of one VFK object (row groups) and the named steps of the import sequence. The
// reader's steps live in DataLoad_Vfk*.cpp.
#pragma once

#include "import/DataLoad.h"

#include "platform/Db.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tarvo {

class TDataTransfObj;
class TElemObj;
struct TAbstSymbRec0;
struct TAbstSymbRecX;
struct TFeatureRec;

// A statement's columns by name, resolved once; a column the statement lacks reads as NULL.
class TVfkColumns {
public:
    explicit TVfkColumns(platform::TDbStatement& s);
    bool Has(const char* c) const { return At(c) >= 0; }
    bool Null(const char* c) const;
    int64_t I64(const char* c) const { return Null(c) ? 0 : S.ColumnInt64(At(c)); }
    int32_t I32(const char* c) const { return int32_t(I64(c)); }
    double Dbl(const char* c) const { return Null(c) ? 0 : S.ColumnDouble(At(c)); }
    // Trimmed; empty for NULL.
    std::string Text(const char* c) const;

private:
    int At(const char* c) const {
        const auto it = Index.find(c);
        return it == Index.end() ? -1 : it->second;
    }
    platform::TDbStatement& S;
    std::map<std::string, int, std::less<>> Index;
};

// One buffered row of a VFK object; a column the query lacks gives the default shown.
struct TVfkRadek {
    int32_t SortKey = 0; // set by the parcel step
    int64_t Id = 0;
    std::string Typ;  // the type column, trimmed, up to 7 characters
    int32_t Code = 0; // TYPPPD_KOD
    TDPoint Pos;      // SOURADNICE_X, SOURADNICE_Y
    double Size = 0;  // VELIKOST
    double Angle = 0; // UHEL in radians
    int32_t RefPoint = 0;
    int16_t Stav = 0;
    int16_t Context = 2;
    int32_t Ku = 0;
    int32_t KuPuv = 0;
    int32_t ZpVyPa = 0;
    int32_t DruPoz = 0;
    int32_t DruhCisl = 0;
    bool HasTitle = false;  // TEL_ID is not null
    std::string Text;       // TEXT_, trimmed, up to 79 characters
    std::string FullNumber; // UPLNE_CISLO, trimmed, up to 15 characters
    int32_t Quality = 8;    // KODCHB_KOD
};

// The rows of one VFK object at a time: equal ids with the first row's data state and context. The row
// that ends a group is kept as the first of the next; a row of id 0 starts a group of its own. A group
// holds every row of its object.
class TVfkRowGroup {
public:
    // The id column and the type column (empty: none) of the rows.
    TVfkRowGroup(platform::TDbStatement& s, std::string idColumn, std::string typeColumn);
    // The next group into Rows; false when the query has no more rows.
    bool Next();

    std::vector<TVfkRadek> Rows;
    const TVfkColumns& Columns() const { return Cols; }

private:
    TVfkRadek Read() const;

    platform::TDbStatement& S;
    TVfkColumns Cols;
    std::string IdColumn, TypeColumn;
    bool HasPending = false;
    bool Done = false;
    TVfkRadek Pending;
};

// A step of the import sequence by its name.
struct TVfkStep {
    std::string Name;
    std::function<void()> Run;
};

// An entry of the line features of topology kind 1 by their mask pair.
struct TVfkPopEntry {
    uint16_t Idf = 0;
    uint32_t Mask = 0; // MskT as one value
};

// The line queries: the SBP rows (SBPG for the plan) of boundaries, inner drawing and buildings with
// their object, ordered for the line step; limited to the territory :KU when asked.
std::string VfkBoundaryQuery(int32_t version, bool gp, bool limited);
std::string VfkInnerQuery(int32_t version, bool gp, bool limited);
std::string VfkBuildingQuery(int32_t version, bool gp, bool limited);

// The parcel-image query of OP (OPG for the plan): with the parcel's columns from PAR (PARG) when there
// is one; limited to the territory :KU when asked.
std::string VfkParcelQuery(bool gp, bool withPar, bool limited);

// The feature code of a symbol or text code; -1 for a code without one.
int32_t VfkFeatureCode(int32_t code);
// The text alignment of a reference point.
uint8_t VfkAlignment(int32_t refPoint);
// The style byte of a line vertex by the line style; the SBM lines and the orientation map have no style 9.
uint8_t StyleByte(uint8_t style, bool withNine);
constexpr int32_t UndefRadius = -2147483647;
// A circle of three points closed by a copy of its first with the circle's geometry code.
void CloseCircle(TElemObj& el);

// One import run: the context that all reading steps share.
class TVfkImport {
public:
    TVfkImport(TWorkDataLoad& ld, TCadastralDb& db);

    int32_t Version = 0, VersionMinor = 0;
    bool Office = false; // data of the cadastral office: linked elements
    int32_t Ku = 0;      // the territory of the filter, 0 all

    void BuildPop1();
    void Sequence();
    // The steps in their order: the import sequence after the coordinate list, and the inner drawing.
    std::vector<TVfkStep> Steps();
    std::vector<TVfkStep> InnerSteps();

    // Rows read and vertices written.
    int64_t Rows = 0, Vertices = 0;

private:
    TElemObj& El();
    bool EnsureVfkSez();
    void SortVfkSezById();
    const TVfkSezRecN* FindPoint(int64_t id) const;
    platform::TDbStatement Query(const std::string& sql);

    void CoordinateList();
    void ParcelBoundaries();
    void InnerDrawing();
    void InnerLines(bool gp);
    void Easements(bool gp);
    void Buildings(bool gp);
    void SbmLines(bool gp);
    void BpejBoundaries();

    // Symbols and texts (DataLoad_VfkSym.cpp).
    void BuildingSymbols(bool gp);
    void DpmSymbols(bool gp);
    void Marks(bool gp, bool marks);
    void Descriptions(bool gp);
    void ControlPoints();
    void ControlPointDescriptions();
    void BpejDescriptions();
    void SymbolStep(platform::TDbStatement& s, const std::string& title, uint8_t level,
                    const std::string& typeColumn);
    void PointSymbolStep(platform::TDbStatement& s, const std::string& title, uint8_t level);
    void TextStep(platform::TDbStatement& s, const std::string& title, uint8_t kind,
                  const std::string& typeColumn);
    int32_t SymbolLookup(int32_t code, uint8_t level) const;
    const TFeatureRec& TakeFeature(int32_t at);
    void StartFeatured(uint8_t elt, const TFeatureRec& f);
    uint16_t FontOf(const TFeatureRec& f);
    double WidthRatio(const TFeatureRec& f);
    TAbstSymbRec0 SymbolHead(const TFeatureRec& f, const TLPoint& at, double angle, double size) const;
    void WriteSymbol(const TFeatureRec& f, const TAbstSymbRecX& body);
    // Link attribute, marks and the element added.
    void Finish(int64_t id, bool stavMark, uint16_t more);
    std::string Territory(const char* column, bool needsVersion) const;
    // Parcel images.
    void ParcelImages();
    void ParcelStep(platform::TDbStatement& s, const std::string& title, bool withPar);
    void ParcelGroup(std::vector<TVfkRadek>& rows);
    int32_t CentroidFeature(const TVfkRadek& r) const;
    int32_t LandUseFeature(const TVfkRadek& r) const;
    void PlaceNumberWithNeighbours(std::vector<TVfkRadek>& rows, size_t a);
    void PlaceParcelNumber(const std::vector<TVfkRadek>& rows, size_t a, int32_t nearPpc, int32_t nearZdp);
    void PlaceLandUse(const TVfkRadek& r, const TFeatureRec& f);
    void OtherRows(std::vector<TVfkRadek>& rows, size_t from);
    // Orientation map.
    void OrientationMap();
    void StartMapObject(const TVfkRadek& r);
    void MapParcelNumber(const TVfkRadek& r, const TFeatureRec& f);
    void MapVertex(const TVfkRadek& r);
    void FinishMapObject();

    void StartByCode(int32_t code, int32_t stav, int32_t kontext);
    void Connection(const std::string& text);
    void LineStep(platform::TDbStatement& s, const std::string& title, int32_t idKind);
    void SbmLineStep(platform::TDbStatement& s, const std::string& title);
    void FinishLine();

    TWorkDataLoad& L;
    TAbstractRepos& R;
    TCadastralDb& Db;
    const TDataTransfObj& Tr;
    TCadastralTables T;
    std::vector<TVfkPopEntry> Pop1;

    bool Gp = false;
    // The current object: its VFK id and data state.
    int64_t CurId = 0;
    int32_t CurStav = 0;
    bool ElOpen = false, NoFeat = false, StavMark = false;
    int32_t Conn = 1;
    uint8_t VertGeo = 0;
    double Radius = 0;
    uint8_t Style = 0, Weight = 0;
    uint16_t LinkType = 0;
    double LastWidthRatio = 0; // of the text before, for a feature without a size mask
    bool Arrow = false, DruhCisl = false;
    int64_t MapCurId = -1;
    uint8_t LastGeo = 0;
};

} // namespace tarvo
